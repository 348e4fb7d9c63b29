#pragma once
// Assertions on the program's own invariants. A broken one is fatal in every build: the log
// names the expression, the source file and the line. Never used on outside data.

[[noreturn]] void AssertionFailed(const char* expression, const char* file, int line);

#define EK_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : AssertionFailed(#condition, __FILE__, __LINE__))
