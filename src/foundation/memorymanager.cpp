#include "foundation/memorymanager.h"

#include <cstdlib>
#include <cstring>
#include <array>
#include <atomic>
#include <mutex>
#include <new>

#include <sanitizer/asan_interface.h>

#include "foundation/ekreport.h"

namespace {

// The service's state. The bookkeeping itself comes from malloc, never from operator new.
struct HeapState {
    bool started = false;
    std::uint32_t maxAllocatedBlock = 0;
    std::uint32_t numAllocatedBlocks = 0;
    std::uint32_t totalAllocatedMemory = 0;
    std::uint32_t numFreedBlocks = 0;
    std::uint32_t totalFreedMemory = 0;
};

HeapState state;

// The optional mouse thread and the test framework may allocate beside the main thread. The
// heap is almost never contended, so a spin lock (one exchange to take, one store to give back)
// costs far less than a mutex on this path.
class SpinLock {
public:
    void lock()
    {
        while (flag.test_and_set(std::memory_order_acquire)) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }
    void unlock() { flag.clear(std::memory_order_release); }

private:
    std::atomic_flag flag = ATOMIC_FLAG_INIT;
};

SpinLock heapLock;

[[noreturn]] void outOfBookkeeping()
{
    EKReport::fatal("MemoryManager::rawAlloc: return_value == 0. Cannot allocate memory. Program will probably "
                    "terminate soon. Please free up some system resources before restarting the program.\n");
}

// Records of freed blocks go back to a free list; records come from chunks of malloc.
class RecordPool {
public:
    MemoryBlock* take()
    {
        if (freeList == nullptr && !grow())
            return nullptr;
        MemoryBlock* record = freeList;
        freeList = record->next;
        return record;
    }

    void give(MemoryBlock* record)
    {
        record->next = freeList;
        freeList = record;
    }

    void dropAll()
    {
        while (chunks != nullptr) {
            Chunk* next = chunks->next;
            std::free(chunks);
            chunks = next;
        }
        freeList = nullptr;
    }

private:
    static constexpr std::size_t RECORDS_PER_CHUNK = 1024;
    struct Chunk {
        Chunk* next;
        MemoryBlock records[RECORDS_PER_CHUNK];
    };

    bool grow()
    {
        auto* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
        if (chunk == nullptr)
            return false;
        chunk->next = chunks;
        chunks = chunk;
        for (MemoryBlock& record : chunk->records)
            give(&record);
        return true;
    }

    Chunk* chunks = nullptr;
    MemoryBlock* freeList = nullptr;
};

// Open addressing with linear probing, keyed by block address. A slot holds the address beside
// its record, so that a probe reads the table alone and never the records it passes; erasing
// moves back only the entries of the following run that may take the hole (a backward shift),
// so no tombstones accumulate over a long run.
class LiveTable {
public:
    bool insert(MemoryBlock* record)
    {
        if ((count + 1) * 2 > capacity && !grow())
            return false;
        place({record->address, record});
        ++count;
        return true;
    }

    MemoryBlock* take(const void* address)
    {
        if (capacity == 0)
            return nullptr;
        for (std::size_t slot = home(address); slots[slot].record != nullptr; slot = after(slot))
            if (slots[slot].address == address) {
                MemoryBlock* found = slots[slot].record;
                erase(slot);
                return found;
            }
        return nullptr;
    }

    std::size_t size() const { return count; }

    void dropAll()
    {
        std::free(slots);
        slots = nullptr;
        capacity = 0;
        count = 0;
    }

private:
    struct Slot {
        const void* address;
        MemoryBlock* record;  // null in an empty slot
    };

    std::size_t home(const void* address) const
    {
        const auto key = reinterpret_cast<std::uintptr_t>(address) >> 4;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 16) & (capacity - 1);
    }

    std::size_t after(std::size_t slot) const { return (slot + 1) & (capacity - 1); }

    // The number of steps from slot `from` forward to slot `to`, round the table's end.
    std::size_t stepsBetween(std::size_t from, std::size_t to) const { return (to - from) & (capacity - 1); }

    void place(Slot entry)
    {
        std::size_t slot = home(entry.address);
        while (slots[slot].record != nullptr)
            slot = after(slot);
        slots[slot] = entry;
    }

    // An entry of the run after the hole stays where it is when its home lies after the hole (in
    // the run's order); else it moves into the hole, which moves to where it was.
    void erase(std::size_t hole)
    {
        --count;
        for (std::size_t slot = after(hole); slots[slot].record != nullptr; slot = after(slot)) {
            if (stepsBetween(home(slots[slot].address), slot) < stepsBetween(hole, slot))
                continue;
            slots[hole] = slots[slot];
            hole = slot;
        }
        slots[hole] = {};
    }

    bool grow()
    {
        const std::size_t newCapacity = capacity == 0 ? 1024 : capacity * 2;
        auto* newSlots = static_cast<Slot*>(std::calloc(newCapacity, sizeof(Slot)));
        if (newSlots == nullptr)
            return false;
        Slot* oldSlots = slots;
        const std::size_t oldCapacity = capacity;
        slots = newSlots;
        capacity = newCapacity;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (oldSlots[i].record != nullptr)
                place(oldSlots[i]);
        std::free(oldSlots);
        return true;
    }

    Slot* slots = nullptr;
    std::size_t capacity = 0;
    std::size_t count = 0;
};

RecordPool records;
LiveTable liveBlocks;

// Released pixel buffers of a window's size, kept for the next request of the same size: a
// window's frames are made when it opens and released when it closes, and a block this large is
// mapped from the system, faulted in page by page and unmapped again by an allocator that does
// not hold it (AddressSanitizer's, glibc's before its threshold has grown). The oldest goes
// first when the count or the bytes held would pass their bounds. A kept block is out of bounds to
// the program, as a released one is, in a sanitized build (the poisoning is nothing elsewhere).
class KeptBuffers {
public:
    static constexpr std::size_t MIN_BYTES = std::size_t{128} << 10;
    static constexpr std::size_t MAX_BYTES = std::size_t{8} << 20;
    static constexpr std::size_t MAX_BLOCKS = 32;

    // A kept block of exactly `size` bytes, usable again; null when none is kept.
    void* take(std::size_t size)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].size == size) {
                void* const block = entries[i].block;
                remove(i);
                ASAN_UNPOISON_MEMORY_REGION(block, size);
                return block;
            }
        return nullptr;
    }

    // False for a block of a size that is not kept: the caller releases it.
    bool keep(void* block, std::size_t size)
    {
        if (size < MIN_BYTES || size > MAX_BYTES)
            return false;
        while (count == MAX_BLOCKS || heldBytes + size > MAX_BYTES)
            dropOldest();
        ASAN_POISON_MEMORY_REGION(block, size);
        entries[count++] = {block, size};
        heldBytes += size;
        return true;
    }

    void dropAll()
    {
        while (count > 0)
            dropOldest();
    }

private:
    struct Entry {
        void* block;
        std::size_t size;
    };

    // Entries stay in the order they were kept, the oldest first.
    void remove(std::size_t i)
    {
        heldBytes -= entries[i].size;
        for (std::size_t j = i + 1; j < count; ++j)
            entries[j - 1] = entries[j];
        --count;
    }

    void dropOldest()
    {
        void* const block = entries[0].block;
        ASAN_UNPOISON_MEMORY_REGION(block, entries[0].size);
        remove(0);
        std::free(block);
    }

    std::array<Entry, MAX_BLOCKS> entries{};
    std::size_t count = 0;
    std::size_t heldBytes = 0;
};

KeptBuffers keptBuffers;

void startLocked()
{
    EKReport::rawMessage("MemoryManager::start\n");
    if (!state.started) {
        state.started = true;
        EKReport::rawMessage("MemoryManager::started\n");
    }
}

// A zeroed block, of the default alignment, comes from calloc, which leaves memory fresh from the
// system as it is.
void* rawAlloc(std::size_t size, std::size_t alignment, bool zeroed)
{
    const std::size_t bytes = size == 0 ? 1 : size;
    void* block = nullptr;
    if (zeroed) {
        block = std::calloc(1, bytes);
    } else if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(bytes);
    } else if (posix_memalign(&block, alignment, bytes) != 0) {
        block = nullptr;
    }
    if (block == nullptr)
        EKReport::error("MemoryManager::rawAlloc: return_value == 0. Cannot allocate memory. Program will probably "
                        "terminate soon. Please free up some system resources before restarting the program.\n");
    return block;
}

void fillRecord(MemoryBlock* record, std::size_t size, const char* file, int line, void* block)
{
    record->size = static_cast<std::uint32_t>(size);
    const char* name = file != nullptr ? file : "";
    const std::size_t length = ::strnlen(name, MemoryManager::FILE_NAME_LENGTH - 1);
    std::memcpy(record->file, name, length);
    record->file[length] = '\0';
    record->line = line;
    record->address = block;
    record->next = nullptr;
}

void countAllocation(std::uint32_t size)
{
    if (size > state.maxAllocatedBlock)
        state.maxAllocatedBlock = size;
    ++state.numAllocatedBlocks;
    state.totalAllocatedMemory += size;
}

// The body of every recorded allocation, under the heap's lock.
void* allocLocked(std::size_t size, const char* file, int line, std::size_t alignment, bool zeroed)
{
    if (!state.started) {
        EKReport::warning("MemoryManager::alloc: not started. starting\n");
        EKReport::warning(" Memory is being allocated in the 'init' sequence. To find where, put a breakpoint on "
                          "this line of code and look at the 'backtrace' or 'callstack'.\n");
        startLocked();
    }
    if (size == 0)
        EKReport::warning("MemoryManager::alloc: requested_memory_size == 0!\n");

    MemoryBlock* record = records.take();
    if (record == nullptr) {
        EKReport::error("MemoryManager::rawAlloc: return_value == 0. Cannot allocate memory. Program will probably "
                        "terminate soon. Please free up some system resources before restarting the program.\n");
        EKReport::fatal("MemoryManager::alloc: new_block == NULL. cannot allocate %u bytes at address '%p', "
                        "requested from file '%s', line %d.\n",
                        static_cast<unsigned>(size), static_cast<void*>(nullptr), file, line);
    }
    void* block = zeroed ? keptBuffers.take(size) : nullptr;
    if (block != nullptr)
        std::memset(block, 0, size);
    else
        block = rawAlloc(size, alignment, zeroed);
    if (block == nullptr)
        EKReport::fatal("MemoryManager::alloc: return_value == NULL. cannot allocate %u bytes at address '%p', "
                        "requested from file '%s', line %d.\n",
                        static_cast<unsigned>(size), static_cast<void*>(record), file, line);
    fillRecord(record, size, file, line, block);
    if (!liveBlocks.insert(record))
        outOfBookkeeping();
    countAllocation(record->size);
    return block;
}

// The bytes of a labelled buffer of `size`: a negative size would become a request of nearly the
// whole address space.
std::size_t BufferSize(int size, const char* caller)
{
    if (size >= 1)
        return static_cast<std::size_t>(size);
    EKReport::error("%s: size <= 0\n", caller);
    return 0;
}

}  // namespace

void MemoryManager::startup()
{
    std::lock_guard<SpinLock> guard(heapLock);
    startLocked();
}

void MemoryManager::shutdown()
{
    std::lock_guard<SpinLock> guard(heapLock);
    EKReport::rawMessage("MemoryManager::shutdown: stopping...\n");
    if (state.started) {
        report();
        keptBuffers.dropAll();
        // The records are forgotten, not the blocks: whatever is still live stays allocated.
        liveBlocks.dropAll();
        records.dropAll();
        state.started = false;
    }
    EKReport::rawMessage("MemoryManager::stopped.\n");
}

void* MemoryManager::alloc(std::size_t size, const char* file, int line, std::size_t alignment)
{
    std::lock_guard<SpinLock> guard(heapLock);
    return allocLocked(size, file, line, alignment, false);
}

namespace {

// The body of every recorded release, under the heap's lock; a pixel buffer may be kept for
// reuse instead of going back to the system.
void releaseLocked(void* pointer, bool keepable)
{
    if (!state.started) {
        EKReport::warning("MemoryManager::free: not started.\n");
        EKReport::warning(" MemoryManager has shut down before all calls to global operator 'delete' or 'delete[]' "
                          "have been made.\n");
        EKReport::warning(" Memory leaks may have occurred.\n");
        EKReport::warning(" Memory may have been allocated in the 'init' sequence. To find these, put a breakpoint on "
                          "the code in 'MemoryManager::alloc' where 'MemoryManager::startup' is called.\n");
        return;
    }
    if (pointer == nullptr)
        return;
    MemoryBlock* record = liveBlocks.take(pointer);
    if (record == nullptr)
        EKReport::fatal("MemoryManager::free: called for memory that was not allocated.\n");
    if (!keepable || !keptBuffers.keep(pointer, record->size))
        std::free(pointer);
    state.totalFreedMemory += record->size;
    ++state.numFreedBlocks;
    records.give(record);
}

}  // namespace

void MemoryManager::free(void* pointer)
{
    std::lock_guard<SpinLock> guard(heapLock);
    releaseLocked(pointer, false);
}

void* MemoryManager::GetMem(int size, const char* /*tag*/)
{
    char* m = new (__FILE__, __LINE__) char[BufferSize(size, "MemoryManager::GetMem")];
    if (m == nullptr)
        EKReport::fatal("MemoryManager::GetMem: m == 0\n");
    return m;
}

void* MemoryManager::GetZeroedMem(int size, const char* /*tag*/)
{
    const std::size_t bytes = BufferSize(size, "MemoryManager::GetZeroedMem");
    std::lock_guard<SpinLock> guard(heapLock);
    return allocLocked(bytes, __FILE__, __LINE__, 0, true);
}

void MemoryManager::ReleaseMem(void* pointer, const char* /*tag*/)
{
    if (pointer == nullptr)
        return;
    std::lock_guard<SpinLock> guard(heapLock);
    releaseLocked(pointer, true);
}

bool MemoryManager::validateRawPointer(const void* pointer, std::uint32_t word, const char* file, int line)
{
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    if (pointer == nullptr) {
        EKReport::warning("MemoryManager::validateRawPointer: p == 0, from file '%s', line '%d'\n", file, line);
        return false;
    }
    if (address == FREED_PATTERN_32 || address == FREED_PATTERN_PTR) {
        EKReport::warning("MemoryManager::validateRawPointer: p == 0xdddddddd, from file '%s', line '%d'\n", file,
                          line);
        return false;
    }
    if (word != VALID_OBJECT_BIT_PATTERN) {
        EKReport::warning("MemoryManager::validateRawPointer: validation_code != "
                          "MemoryManager::VALID_OBJECT_BIT_PATTERN, from file '%s', line '%d'\n",
                          file, line);
        return false;
    }
    return true;
}

void MemoryManager::report()
{
    const double total = state.totalAllocatedMemory;
    const double records = static_cast<double>(state.numAllocatedBlocks) * sizeof(MemoryBlock);
    const std::uint32_t leaks = state.totalAllocatedMemory - state.totalFreedMemory;
    EKReport::rawMessage("MemoryManager::report:\n");
    EKReport::rawMessage(" maxAllocatedBlock    == %u\n", state.maxAllocatedBlock);
    EKReport::rawMessage(" numAllocatedBlocks   == %u\n", state.numAllocatedBlocks);
    EKReport::rawMessage(" totalAllocatedMemory == %u\n", state.totalAllocatedMemory);
    EKReport::rawMessage(" total overhead       == %4.2f%%\n", total > 0 ? records * 100.0 / total : 0.0);
    EKReport::rawMessage(" totalFreedMemory     == %u\n", state.totalFreedMemory);
    EKReport::rawMessage(" total memory leaks   == %u\n", leaks);
    EKReport::rawMessage(" memory leaks ratio   == %4.2f%% of total allocated\n",
                         total > 0 ? leaks * 100.0 / total : 0.0);
}

MemoryManager::Figures MemoryManager::figures()
{
    std::lock_guard<SpinLock> guard(heapLock);
    return {state.maxAllocatedBlock, state.numAllocatedBlocks, state.totalAllocatedMemory,
            state.numFreedBlocks,    state.totalFreedMemory,   liveBlocks.size()};
}

bool MemoryManager::isStarted()
{
    std::lock_guard<SpinLock> guard(heapLock);
    return state.started;
}

// The global allocation operators. Every form lands in the one recorded heap, so a block may be
// released by any delete form whatever new form made it.

void* operator new(std::size_t size, const char* file, int line)
{
    return MemoryManager::alloc(size, file, line);
}

void* operator new[](std::size_t size, const char* file, int line)
{
    return MemoryManager::alloc(size, file, line);
}

void operator delete(void* pointer, const char*, int) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer, const char*, int) noexcept
{
    MemoryManager::free(pointer);
}

namespace {
constexpr const char* UNKNOWN_LOCATION = "unknown location";
}

void* operator new(std::size_t size)
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0);
}

void* operator new[](std::size_t size)
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return MemoryManager::alloc(size, UNKNOWN_LOCATION, 0, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    MemoryManager::free(pointer);
}

void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    MemoryManager::free(pointer);
}
