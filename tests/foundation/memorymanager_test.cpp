/*
 * Checks the bookkeeping behind global new and delete and behind GetMem, GetZeroedMem and
 * ReleaseMem. Scenarios that end in a shutdown or a fatal error run in a child process, whose exit
 * code, stderr and EKReport0.log are examined afterwards. The other tests call the manager
 * directly; those that count blocks take a snapshot with figures() first and compare differences,
 * because the test process holds blocks of its own. Messages logged in the test process are read
 * through a LogWatch, created before the call it is to observe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memorymanager.h"
#include "support/testsupport.h"

namespace {

// Starts the probe with the temporary directory passed along, which is where the tests then look
// for EKReport0.log. A child process is needed because a fatal error or a shutdown of the manager
// would take the test runner with it.
ektest::ProcessResult runProbe(const ektest::TempDir& dir, const std::string& scenario)
{
    return ektest::runProcess({FOUNDATION_PROBE, scenario}, dir.path());
}

// The expected figure is computed because sizeof(MemoryBlock) depends on the platform. With a
// record of 24 bytes, for example, 2 records over 30 bytes give 2 * 24 * 100 / 30 = 160.00%. The
// cast to double comes first so that nothing is cut to an integer, and `total` must not be 0.
std::string overheadLine(std::uint32_t records, std::uint32_t total)
{
    char line[128];
    std::snprintf(line, sizeof line, " total overhead       == %4.2f%%\n",
                  static_cast<double>(records) * sizeof(MemoryBlock) * 100.0 / total);
    return line;
}

TEST(MemoryManager, ReportOfTenAndTwentyBytesWithTheFirstReleased)
{
    const ektest::TempDir dir;
    const ektest::ProcessResult result = runProbe(dir, "heap-report");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = ektest::readFile(dir.file("EKReport0.log"));
    // Blocks of 10 and 20 bytes make 30 allocated; releasing the first leaves 20 leaked, and 20 /
    // 30 is the 66.67%. The report is matched as one string, so the order of its lines and the
    // absence of others between them are checked too.
    const std::string report = "MemoryManager::shutdown: stopping...\n"
                               "MemoryManager::report:\n"
                               " maxAllocatedBlock    == 20\n"
                               " numAllocatedBlocks   == 2\n"
                               " totalAllocatedMemory == 30\n" +
                               overheadLine(2, 30) +
                               " totalFreedMemory     == 10\n"
                               " total memory leaks   == 20\n"
                               " memory leaks ratio   == 66.67% of total allocated\n"
                               "MemoryManager::stopped.\n";
    // The start lines are searched for apart from the report, so other output may stand between
    // the two.
    EXPECT_NE(log.find("MemoryManager::start\nMemoryManager::started\n"), std::string::npos) << log;
    EXPECT_NE(log.find(report), std::string::npos) << log;
}

TEST(MemoryManager, ReleasingWhatWasNotHandedOutIsFatal)
{
    // Each scenario gets a fresh directory, so neither sees files the other left behind.
    for (const char* scenario : {"heap-double-release", "heap-foreign-pointer"}) {
        const ektest::TempDir dir;
        const ektest::ProcessResult result = runProbe(dir, scenario);
        EXPECT_NE(result.exitCode, 0) << scenario;
        // A fatal error has to end the process through a non-zero exit code; death by a signal, as
        // from abort() or a crash, fails here.
        EXPECT_EQ(result.signal, 0) << scenario;
        EXPECT_EQ(result.err, "EKReport::fatal: MemoryManager::free: called for memory that was not allocated.\n")
            << scenario;
    }
}

TEST(MemoryManager, ReleaseAfterShutdownOnlyWarns)
{
    const ektest::TempDir dir;
    const ektest::ProcessResult result = runProbe(dir, "heap-release-after-shutdown");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = ektest::readFile(dir.file("EKReport0.log"));
    // Matching the three warnings as one string requires them to follow each other directly. The
    // exit code of 0 above shows that the late release did not stop the program.
    EXPECT_NE(log.find("EKReport::warning: MemoryManager::free: not started.\n"
                       "EKReport::warning:  MemoryManager has shut down before all calls to global operator 'delete' "
                       "or 'delete[]' have been made.\n"
                       "EKReport::warning:  Memory leaks may have occurred.\n"),
              std::string::npos)
        << log;
}

TEST(MemoryManager, FiguresCountEveryFormOfAllocation)
{
    // An alignment of 64 is above what plain operator new guarantees on common platforms, so `new
    // Wide` goes through the overload that takes an alignment.
    struct alignas(64) Wide {
        char bytes[64];
    };
    // Anything allocated between two snapshots is counted as well, so a statement added in between
    // must not leave a block behind or the differences of 3 no longer hold.
    const MemoryManager::Figures before = MemoryManager::figures();
    int* plain = new int(3);
    auto* sited = new (__FILE__, __LINE__) char[100];
    auto* wide = new Wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    const MemoryManager::Figures during = MemoryManager::figures();
    EXPECT_EQ(during.liveBlocks, before.liveBlocks + 3);
    EXPECT_EQ(during.numAllocatedBlocks - before.numAllocatedBlocks, 3u);
    // The sizes asked for are counted, without headers or rounding: with a 4-byte int, 4 + 100 +
    // 64 = 168.
    EXPECT_EQ(during.totalAllocatedMemory - before.totalAllocatedMemory, sizeof(int) + 100 + sizeof(Wide));
    delete plain;
    delete[] sited;
    delete wide;
    const MemoryManager::Figures after = MemoryManager::figures();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_EQ(after.totalFreedMemory - before.totalFreedMemory, sizeof(int) + 100 + sizeof(Wide));
}

TEST(MemoryManager, AddressOfAReleasedBlockCanBeHandedOutAndReleasedAgain)
{
    const MemoryManager::Figures before = MemoryManager::figures();
    // The allocator may give the same address in every round. The record of a block therefore has
    // to go when the block is released, or an old one would stand beside the new one for that
    // address.
    for (int round = 0; round < 100; ++round) {
        char* block = EK_NEW char[24];
        delete[] block;
    }
    const MemoryManager::Figures after = MemoryManager::figures();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_EQ(after.numFreedBlocks - before.numFreedBlocks, 100u);
}

TEST(MemoryManager, ManyLiveBlocksAreAllFoundOnRelease)
{
    constexpr int COUNT = 20000;
    const MemoryManager::Figures before = MemoryManager::figures();
    // Static storage keeps the 20000 pointers off the stack and off the heap, so the array itself
    // does not show in the figures.
    static char* blocks[COUNT];
    for (int i = 0; i < COUNT; ++i)
        blocks[i] = EK_NEW char[1 + i % 50];
    EXPECT_EQ(MemoryManager::figures().liveBlocks, before.liveBlocks + COUNT);
    // Releasing the even indexes first leaves gaps among the records, and the odd blocks must
    // still be found across them.
    for (int i = 0; i < COUNT; i += 2)
        delete[] blocks[i];
    for (int i = 1; i < COUNT; i += 2)
        delete[] blocks[i];
    EXPECT_EQ(MemoryManager::figures().liveBlocks, before.liveBlocks);
}

TEST(MemoryManager, BlocksReleasedInARandomOrderAmongNewOnesAreAllFound)
{
    // Releases in the middle of runs of the live table's probes, round its end and across its
    // growth: a block the table lost would make its release fatal.
    constexpr int ROUNDS = 60000;
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(20261220);
    std::vector<std::pair<char*, std::size_t>> live;
    live.reserve(ROUNDS);  // its own block taken before the figures are
    std::size_t liveBytes = 0;
    const MemoryManager::Figures before = MemoryManager::figures();
    for (int round = 0; round < ROUNDS; ++round) {
        // In the first half 3 draws of 5 allocate, in the second half 2 of 5. The live set thus
        // grows by about 30000 * (3/5 - 2/5) = 6000 blocks and then shrinks again, taking the
        // table through both directions. An empty list forces an allocation, which also keeps the
        // modulo by live.size() below from dividing by 0.
        if (live.empty() || random() % 5 < (round < ROUNDS / 2 ? 3u : 2u)) {
            const std::size_t size = 1 + random() % 64;
            char* block = EK_NEW char[size];
            // The size, 1 to 64, fits in a char and marks the block; it is compared before the
            // release, so a block that shares its first byte with another one shows up.
            block[0] = static_cast<char>(size);
            live.emplace_back(block, size);
            liveBytes += size;
            continue;
        }
        const std::size_t pick = random() % live.size();
        ASSERT_EQ(live[pick].first[0], static_cast<char>(live[pick].second));
        liveBytes -= live[pick].second;
        delete[] live[pick].first;
        // Moving the last entry into the gap makes removal constant in time, and the order of
        // `live` does not matter here. If the pick is the last entry, it is assigned to itself and
        // then popped.
        live[pick] = live.back();
        live.pop_back();
    }
    const MemoryManager::Figures middle = MemoryManager::figures();
    EXPECT_EQ(middle.liveBlocks, before.liveBlocks + live.size());
    // Bytes allocated less bytes freed since the snapshot must equal the sum kept by hand, which
    // ties the two running totals to the sizes of the blocks still live.
    EXPECT_EQ((middle.totalAllocatedMemory - before.totalAllocatedMemory) -
                  (middle.totalFreedMemory - before.totalFreedMemory),
              liveBytes);
    for (const auto& [block, size] : live)
        delete[] block;
    EXPECT_EQ(MemoryManager::figures().liveBlocks, before.liveBlocks);
}

TEST(MemoryManager, GetMemOfZeroWritesTheSizeErrorAndStillReturnsABlock)
{
    const ektest::LogWatch watch;
    // Stderr is captured only to keep the expected error out of the test output; the check itself
    // reads the log.
    testing::internal::CaptureStderr();
    void* block = MemoryManager::GetMem(0, "test buffer");
    testing::internal::GetCapturedStderr();
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(watch.contains("EKReport::error: MemoryManager::GetMem: size <= 0\n"));
    MemoryManager::ReleaseMem(block, "test buffer");
    // Releasing null has to be accepted and do nothing that fails the test.
    MemoryManager::ReleaseMem(nullptr, "test buffer");
}

// Zeroed buffers are zero even where a released buffer of the same size was written, small ones
// from the allocator's pools as well as large ones from the system, and count as any other block.
TEST(MemoryManager, GetZeroedMemIsZeroOverWrittenMemoryAndIsRecorded)
{
    for (const int size : {1, 40, 4096, 200000, 3 << 20}) {
        SCOPED_TRACE(size);
        for (int round = 0; round < 8; ++round) {
            auto* written = static_cast<unsigned char*>(MemoryManager::GetMem(size, "test buffer"));
            // The fill is non-zero, so any byte that GetZeroedMem leaves uncleared in reused
            // memory is seen by the all_of below.
            std::memset(written, 0xAB, static_cast<std::size_t>(size));
            MemoryManager::ReleaseMem(written, "test buffer");
        }
        const MemoryManager::Figures before = MemoryManager::figures();
        auto* zeroed = static_cast<unsigned char*>(MemoryManager::GetZeroedMem(size, "test buffer"));
        const MemoryManager::Figures during = MemoryManager::figures();
        EXPECT_EQ(during.liveBlocks, before.liveBlocks + 1);
        // The recorded size is the one requested, even if the allocator or the manager sets aside
        // more.
        EXPECT_EQ(during.totalAllocatedMemory - before.totalAllocatedMemory, static_cast<std::uint32_t>(size));
        EXPECT_TRUE(std::all_of(zeroed, zeroed + size, [](unsigned char byte) { return byte == 0; }));
        MemoryManager::ReleaseMem(zeroed, "test buffer");
        EXPECT_EQ(MemoryManager::figures().liveBlocks, before.liveBlocks);
    }
}

// A released buffer of a window's size comes back, cleared, for the next request of its exact
// size, and for no other.
TEST(MemoryManager, AReleasedWindowSizedBufferComesBackClearedForItsOwnSizeOnly)
{
    constexpr int SIZE = 200000;
    auto* first = static_cast<unsigned char*>(MemoryManager::GetZeroedMem(SIZE, "test buffer"));
    std::memset(first, 0xAB, SIZE);
    MemoryManager::ReleaseMem(first, "test buffer");
    const MemoryManager::Figures before = MemoryManager::figures();
    // The slightly smaller request comes first, while the released buffer is still waiting. A
    // search for any buffer that is large enough would hand out `first` here; only an exact match
    // on 200000 leaves it for the next call.
    auto* other = static_cast<unsigned char*>(MemoryManager::GetZeroedMem(SIZE - 2, "test buffer"));
    EXPECT_NE(other, first);
    auto* again = static_cast<unsigned char*>(MemoryManager::GetZeroedMem(SIZE, "test buffer"));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(std::all_of(again, again + SIZE, [](unsigned char byte) { return byte == 0; }));
    // `before` was taken after the release, when the waiting buffer was not live, so `other` and
    // `again` account for the 2.
    EXPECT_EQ(MemoryManager::figures().liveBlocks, before.liveBlocks + 2);
    MemoryManager::ReleaseMem(other, "test buffer");
    MemoryManager::ReleaseMem(again, "test buffer");
    EXPECT_EQ(MemoryManager::figures().liveBlocks, before.liveBlocks);
}

// Buffers of kept and unkept sizes made and released in a random order, more of them than are
// kept: every buffer handed out is cleared and is no other live buffer, and each is written
// whole (a kept buffer released twice over, or given back to the system while kept, shows under
// AddressSanitizer).
TEST(MemoryManager, KeptBuffersAreNeverHandedOutTwice)
{
    const int sizes[] = {4096, 128 << 10, 200000, 200000 + 8, 1 << 20};
    std::mt19937 random(7);
    std::vector<std::pair<unsigned char*, int>> live;
    for (int step = 0; step < 400; ++step) {
        // Above 40 live buffers the step always releases, so at most 41 are held at once; with
        // none it always allocates. Otherwise an even draw releases.
        if (!live.empty() && (live.size() > 40 || random() % 2 == 0)) {
            const std::size_t pick = random() % live.size();
            MemoryManager::ReleaseMem(live[pick].first, "test buffer");
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const int size = sizes[random() % std::size(sizes)];
        auto* block = static_cast<unsigned char*>(MemoryManager::GetZeroedMem(size, "test buffer"));
        ASSERT_TRUE(std::all_of(block, block + size, [](unsigned char byte) { return byte == 0; })) << step;
        // Two ranges are apart when one ends at or before the start of the other. Testing against
        // every held buffer catches partial overlaps as well as equal addresses.
        for (const auto& [held, heldSize] : live)
            ASSERT_TRUE(block + size <= held || held + heldSize <= block) << step;
        std::memset(block, 0xCD, static_cast<std::size_t>(size));
        live.emplace_back(block, size);
    }
    for (const auto& [block, size] : live)
        MemoryManager::ReleaseMem(block, "test buffer");
}

#if defined(__SANITIZE_ADDRESS__)
// A window's bitmap read after its release is still a fault when its block is kept for reuse.
TEST(MemoryManager, AKeptBufferIsOutOfBoundsUntilHandedOutAgain)
{
    // Volatile keeps the compiler from dropping the read whose result is thrown away in the death
    // test.
    auto* block = static_cast<volatile unsigned char*>(MemoryManager::GetZeroedMem(200000, "test buffer"));
    MemoryManager::ReleaseMem(const_cast<unsigned char*>(block), "test buffer");
    // The expected report is use-after-poison, not heap-use-after-free, because the block has not
    // gone back to the system allocator.
    EXPECT_DEATH((void)block[100], "use-after-poison");
}
#endif

TEST(MemoryManager, GetZeroedMemOfANegativeSizeWritesTheSizeErrorAndStillReturnsABlock)
{
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    void* block = MemoryManager::GetZeroedMem(-5, "test buffer");
    testing::internal::GetCapturedStderr();
    // An assertion that stops the test is used because the block is released below.
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(watch.contains("EKReport::error: MemoryManager::GetZeroedMem: size <= 0\n"));
    MemoryManager::ReleaseMem(block, "test buffer");
}

TEST(MemoryManager, ValidateRawPointer)
{
    struct Object {
        std::uint32_t validity;
    };
    const Object live{MemoryManager::VALID_OBJECT_BIT_PATTERN};
    const Object cleared{0};
    struct Case {
        const void* pointer;
        std::uint32_t word;
        bool valid;
        const char* warning;
    };
    // The validity word is passed beside the pointer, so the test never reads through the invalid
    // addresses. The literal 0xDDDDDDDD and FREED_PATTERN_PTR must both give the same message.
    const Case cases[] = {
        {&live, live.validity, true, nullptr},
        {nullptr, 0, false, "MemoryManager::validateRawPointer: p == 0, from file 'caller.cpp', line '12'\n"},
        {reinterpret_cast<const void*>(std::uintptr_t{0xDDDDDDDDu}), 0, false,
         "MemoryManager::validateRawPointer: p == 0xdddddddd, from file 'caller.cpp', line '12'\n"},
        {reinterpret_cast<const void*>(MemoryManager::FREED_PATTERN_PTR), 0, false,
         "MemoryManager::validateRawPointer: p == 0xdddddddd, from file 'caller.cpp', line '12'\n"},
        {&cleared, cleared.validity, false,
         "MemoryManager::validateRawPointer: validation_code != MemoryManager::VALID_OBJECT_BIT_PATTERN, from file "
         "'caller.cpp', line '12'\n"},
    };
    for (const Case& c : cases) {
        const ektest::LogWatch watch;
        EXPECT_EQ(MemoryManager::validateRawPointer(c.pointer, c.word, "caller.cpp", 12), c.valid);
        // The whole log text is compared, so a valid pointer must write nothing and an invalid one
        // exactly its single warning.
        EXPECT_EQ(watch.text(), c.warning != nullptr ? std::string("EKReport::warning: ") + c.warning : "");
    }
}

}  // namespace
