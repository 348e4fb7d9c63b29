#pragma once
// Assertions on the world model's own invariants. A broken one is fatal in every build: the log
// names the expression, the source file and the line. Never used on outside data.

[[noreturn]] void WorldAssertionFailed(const char* expression, const char* file, int line);

#define WORLD_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : WorldAssertionFailed(#condition, __FILE__, __LINE__))
