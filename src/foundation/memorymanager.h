#pragma once
// The recorded heap. Every allocation of the program, including the plain global operators,
// goes through MemoryManager, which knows each live block with its size and the source file and
// line that asked for it, refuses to release what it never handed out, and reports its figures
// at shut-down. Allocation sites pass their place: EK_NEW CBarkGump(...).
//
// Live blocks are kept in a hash table keyed by address, so a release costs the same however
// many allocations came before it; the report's figures count every allocation ever made.

#include <cstddef>
#include <cstdint>

class MemoryManager {
public:
    static constexpr std::uint32_t VALID_OBJECT_BIT_PATTERN = 0xFEEDBEEFu;
    // The freed-memory pattern in both widths: a stale 32-bit word or a whole stale pointer.
    static constexpr std::uint32_t FREED_PATTERN_32 = 0xDDDDDDDDu;
    static constexpr std::uintptr_t FREED_PATTERN_PTR = static_cast<std::uintptr_t>(0xDDDDDDDDDDDDDDDDull);
    static constexpr int FILE_NAME_LENGTH = 128;

    static void startup();
    static void shutdown();

    // Never null: failure is fatal. Starts the service (with warnings) when it is not started.
    static void* alloc(std::size_t size, const char* file, int line, std::size_t alignment = 0);
    // The release behind every global operator delete; null is ignored.
    static void free(void* pointer);

    // Labelled pixel buffers of windows; the tag names the use and is not stored.
    static void* GetMem(int size, const char* tag);
    // The same, cleared to zero: memory fresh from the system is already zero and is not written
    // again, so the pages of a large buffer are only touched where it is painted. A buffer of
    // 128 KB or more that ReleaseMem kept (up to 32 of them, 8 MB in all) is handed out again,
    // cleared, for a request of its exact size.
    static void* GetZeroedMem(int size, const char* tag);
    static void ReleaseMem(void* pointer, const char* tag);

    // True only for a pointer that is neither null nor the freed-memory pattern and whose
    // validity word (as the caller read it) is VALID_OBJECT_BIT_PATTERN; each false answer
    // writes a warning naming the caller's file and line.
    [[nodiscard]] static bool validateRawPointer(const void* pointer, std::uint32_t word, const char* file,
                                                 int line);

    static void report();

    struct Figures {
        std::uint32_t maxAllocatedBlock;
        std::uint32_t numAllocatedBlocks;
        std::uint32_t totalAllocatedMemory;
        std::uint32_t numFreedBlocks;
        std::uint32_t totalFreedMemory;
        std::size_t liveBlocks;
    };
    static Figures figures();
    static bool isStarted();
};

// One record per allocation; the report counts its size as the bookkeeping overhead.
struct MemoryBlock {
    std::uint32_t size;
    char file[MemoryManager::FILE_NAME_LENGTH];
    std::int32_t line;
    void* address;
    MemoryBlock* next;
};

void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* pointer, const char* file, int line) noexcept;
void operator delete[](void* pointer, const char* file, int line) noexcept;

#define EK_NEW new (__FILE__, __LINE__)
