/*
 * Exercises the two file mappings on real files in a temporary folder: the read-only one for data
 * files and the writable one for the cache. The tests look at the outcome from outside as well,
 * through the process's map list, the file's bytes and mode, and descriptors that must stay open.
 * Open maps a file by its name, while Create makes a new cache file, which RemoveCreatedFile may
 * later delete. Failures that return null are checked by their log lines, fatal ones by the exit
 * code of a child process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/mmf.h"
#include "support/testsupport.h"

namespace {

// Reading the descriptor's flags changes nothing and fails with -1 when the number is not open.
bool descriptorIsOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// Whether the process still maps the file (its map list has no size, so it is read by stream).
bool isMapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(path) != std::string::npos;
}

class MmfTest : public testing::Test {
protected:
    ektest::TempDir dir;
};

TEST_F(MmfTest, MapsTheWholeFileReadOnly)
{
    const std::string path = dir.file("art.mul");
    ektest::writeFile(path, "0123456789");
    CMMF file(path.c_str());
    const char* data = file.Open();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_EQ(std::string(data, 10), "0123456789");
    EXPECT_TRUE(isMapped(path));

    // Close sets the object back to its unopened state: no data, and a size of -1 rather than 0.
    file.Close();
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_FALSE(isMapped(path));
}

// A range in a ten-byte file and whether it may be read.
struct ReadCase {
    int offset;
    int length;
    bool accepted;
    friend void PrintTo(const ReadCase& read, std::ostream* out)
    {
        *out << read.length << " bytes at " << read.offset;
    }
};

class MmfRead : public MmfTest, public testing::WithParamInterface<ReadCase> {};

// Only ranges wholly inside the mapping are copied; the sums are made in 64 bits.
TEST_P(MmfRead, CopiesOnlyRangesInsideTheFile)
{
    const std::string path = dir.file("map0.mul");
    ektest::writeFile(path, "abcdefghij");
    CMMF file(path.c_str());
    ASSERT_NE(file.Open(), nullptr);
    char out[16] = {};
    const ReadCase& read = GetParam();
    // Created before the read so that it sees the line a refusal logs.
    const ektest::LogWatch watch;
    EXPECT_EQ(file.ReadData(read.offset, read.length, out), read.accepted);
    if (read.accepted)
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(read.length)),
                  std::string("abcdefghij").substr(static_cast<std::size_t>(read.offset),
                                                   static_cast<std::size_t>(read.length)));
    else
        EXPECT_TRUE(watch.contains("CMMF::ReadData:"));
}

// The limit is offset + length <= 10. Reading nothing at offset 10 is allowed, but 8 + 3 = 11 is
// past the end, and offset 11 is refused even for no bytes. Negative values are refused on either
// side. INT_MAX + 10 would overflow an int and could pass for a small sum.
INSTANTIATE_TEST_SUITE_P(Ranges, MmfRead,
                         testing::Values(ReadCase{0, 10, true}, ReadCase{3, 4, true}, ReadCase{10, 0, true},
                                         ReadCase{8, 3, false}, ReadCase{11, 0, false}, ReadCase{-1, 2, false},
                                         ReadCase{2, -1, false}, ReadCase{INT_MAX, 10, false}));

// A mapping of length 0 is refused by the system, so an empty file ends in the same way as a
// failed mapping: null, a log line and a size of -1.
TEST_F(MmfTest, AnEmptyFileCannotBeMapped)
{
    const std::string path = dir.file("empty.mul");
    ektest::writeFile(path, "");
    CMMF file(path.c_str());
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.Open(), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(watch.contains("Function:CMMF::Open(): cannot map file '" + path + "'.\n"));
    EXPECT_EQ(file.GetSize(), -1);
}

// Even a read of no bytes at offset 0, which an open file would allow, fails when nothing is
// mapped.
TEST_F(MmfTest, ReadingWithoutAMappingIsRefused)
{
    CMMF file;
    char out[4];
    EXPECT_FALSE(file.ReadData(0, 0, out));
}

TEST_F(MmfTest, AMissingFileLogsAndLeavesOtherDescriptorsAlone)
{
    // The pipe's ends stand in for descriptors used elsewhere in the process. A failed Open has
    // none of its own, so a Close that used a stale or default number could hit one of them.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string path = dir.file("missing.mul");
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    {
        // The inner block makes the destructor run as well, after the explicit Close, before the
        // pipe is checked.
        CMMF file(path.c_str());
        EXPECT_EQ(file.Open(), nullptr);
        file.Close();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(watch.contains("EKReport::error: File:ar_unix/base/linmmap, Function:CMMF::Open(): cannot open file '" +
                               path + "'.\n"));
    EXPECT_NE(err.find("CMMF::Open - open: No such file or directory"), std::string::npos);
    EXPECT_TRUE(descriptorIsOpen(pipeEnds[0]));
    EXPECT_TRUE(descriptorIsOpen(pipeEnds[1]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// Covers the destructor alone, for a file that was named but never opened and for one without a
// name.
TEST_F(MmfTest, AnUnopenedFileClosesNothing)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    { CMMF file(dir.file("never.mul").c_str()); }
    { CMMF unnamed; }
    EXPECT_TRUE(descriptorIsOpen(pipeEnds[0]));
    EXPECT_TRUE(descriptorIsOpen(pipeEnds[1]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(MmfTest, SetNameReusesTheBufferForAShorterPath)
{
    CMMF file("/data/statics0.mul");
    // The pointer is kept to compare addresses. The new name has 14 characters and the old one 18,
    // so it fits where the old one was.
    const char* buffer = file.GetName();
    file.setName("/data/map0.mul");
    EXPECT_EQ(file.GetName(), buffer);
    EXPECT_STREQ(file.GetName(), "/data/map0.mul");
    file.setName("/a/much/longer/path/to/statics0.mul");
    // Only the text is compared here, since a longer name may need another buffer.
    EXPECT_STREQ(file.GetName(), "/a/much/longer/path/to/statics0.mul");
}

// The fatal exit happens in a child process, so the test program itself goes on.
TEST(MmfDeathTest, ANullNameIsFatal)
{
    EXPECT_EXIT(
        {
            CMMF file;
            file.setName(nullptr);
        },
        testing::ExitedWithCode(1), "CMMF::setName: new_name == NULL");
}

TEST_F(MmfTest, WritesThroughTheCacheMappingReachTheFile)
{
    const std::string path = dir.file("cache0.ek");
    // The file gets its full 8192 bytes beforehand, since writing to a mapped page that lies past
    // the end of a file raises a signal.
    ektest::writeFile(path, std::string(8192, '\0'));
    {
        CMMF_Wr cache(path.c_str(), 8192);
        char* data = cache.Open();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(cache.GetFileSize(), 8192);
        // The inner block ends after this write, so the mapping has been closed by its destructor
        // when the file is read.
        std::memcpy(data + 100, "cached", 6);
    }
    EXPECT_EQ(ektest::readFile(path).substr(100, 6), "cached");
}

TEST_F(MmfTest, ANewCacheFileHasModeSixHundred)
{
    const std::string path = dir.file("new.ek");
    {
        CMMF_Wr cache(path.c_str(), 4096);
        ASSERT_NE(cache.Open(), nullptr);
        // The size is the one found at opening: Open has just made the file, so it is 0 although
        // 4096 bytes are mapped.
        EXPECT_EQ(cache.GetFileSize(), 0);
    }
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Closing unmaps what was mapped (the cache size), not the file's size at opening.
TEST_F(MmfTest, CloseUnmapsTheWholeCacheMapping)
{
    const std::string path = dir.file("short.ek");
    ektest::writeFile(path, std::string(4096, 'x'));
    // One page of file under a mapping of three. If Close unmapped by the file size, two pages
    // would stay in the map list under this path.
    CMMF_Wr cache(path.c_str(), 3 * 4096);
    ASSERT_NE(cache.Open(), nullptr);
    EXPECT_EQ(cache.GetFileSize(), 4096);
    EXPECT_TRUE(isMapped(path));
    cache.Close();
    EXPECT_FALSE(isMapped(path));
    EXPECT_EQ(cache.GetData(), nullptr);
    EXPECT_EQ(cache.GetFileSize(), -1);
}

TEST_F(MmfTest, ACacheFileThatCannotBeOpenedAnswersNull)
{
    const std::string path = dir.file("no/such/dir/cache0.ek");
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    CMMF_Wr cache(path.c_str(), 4096);
    EXPECT_EQ(cache.Open(), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(watch.contains("Function:CMMF_Wr::Open(): cannot open file '" + path + "'.\n"));
    EXPECT_EQ(cache.GetFileSize(), -1);
}

// A length of 0 makes the mapping fail with errno 22, EINVAL on Linux. A failed open returns null,
// but a failed mapping ends the program.
TEST(MmfDeathTest, AFailedCacheMappingIsFatal)
{
    const ektest::TempDir dir;
    const std::string path = dir.file("cache0.ek");
    EXPECT_EXIT(
        {
            CMMF_Wr cache(path.c_str(), 0);
            cache.Open();
        },
        testing::ExitedWithCode(1), "CMMF_Wr::Open: cannot map file '.*cache0.ek'. errno=22");
}

// A data file's name that holds no regular file is refused at once (a FIFO without waiting for
// a writer), with a line naming it.
TEST_F(MmfTest, OnlyRegularFilesAreMapped)
{
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE) {
        // The entry's place in the array, taken from its address, gives each kind a name of its
        // own.
        const std::string path = dir.file("light" + std::to_string(&entry - ektest::NOT_A_FILE) + ".mul");
        entry.make(path);
        const ektest::LogWatch watch;
        testing::internal::CaptureStderr();
        CMMF file(path.c_str());
        EXPECT_EQ(file.Open(), nullptr) << entry.what;
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(watch.contains("Function:CMMF::Open(): file '" + path + "' is not a regular file.\n"))
            << entry.what;
    }
}

TEST_F(MmfTest, ACreatedCacheFileIsNewZeroFilledPrivateAndMapped)
{
    const std::string path = dir.file("cache0.ek");
    ektest::writeFile(path, "stale bytes of an earlier run");
    const ektest::LogWatch watch;
    CMMF_Wr cache(path.c_str(), 3 * 4096);
    // Unlike Open, Create does not reuse what stands at the name: the old file is removed with a
    // log line and a new one made at full size, so the reported size is 12288 at once.
    char* data = cache.Create();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(watch.contains("CMMF_Wr::Create(): removing '" + path + "' left by an earlier run.\n"));
    EXPECT_EQ(cache.GetFileSize(), 3 * 4096);
    EXPECT_EQ(std::string(data, 3 * 4096), std::string(3 * 4096, '\0'));
    // Offset 5000 lies in the second page, beyond the old file's few bytes.
    std::memcpy(data + 5000, "cached", 6);
    cache.Close();
    struct stat status {};
    // lstat does not follow a link, so the mode is that of the entry at the path itself.
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(ektest::readFile(path).substr(5000, 6), "cached");
    // Removing works after Close, so the object still knows which file it created.
    EXPECT_TRUE(cache.RemoveCreatedFile());
    EXPECT_FALSE(ektest::fileExists(path));
}

// A link at the cache file's name is removed, not followed: its target keeps its bytes.
TEST_F(MmfTest, ALinkAtTheCacheFilesNameIsNotWrittenThrough)
{
    const ektest::TempDir outside;
    ektest::writeFile(outside.file("precious"), "keep me");
    const std::string path = dir.file("cache0.ek");
    ASSERT_EQ(::symlink(outside.file("precious").c_str(), path.c_str()), 0);
    {
        // Open refuses the link and leaves it in place, so the Create below still meets it.
        CMMF_Wr viaOpen(path.c_str(), 4096);
        testing::internal::CaptureStderr();
        EXPECT_EQ(viaOpen.Open(), nullptr);
        testing::internal::GetCapturedStderr();
    }
    CMMF_Wr cache(path.c_str(), 4096);
    char* data = cache.Create();
    ASSERT_NE(data, nullptr);
    // Fills the whole mapping, so a write through the link would show in the target. The bytes
    // have to turn up in the new file at the path instead.
    std::memset(data, 'x', 4096);
    cache.Close();
    EXPECT_EQ(ektest::readFile(outside.file("precious")), "keep me");
    EXPECT_EQ(ektest::readFile(path), std::string(4096, 'x'));
}

// The mapping is of the file that was created, whatever is put at the name afterwards; and only
// that file is ever removed.
TEST_F(MmfTest, TheCreatedFileIsMappedAndRemovedByItsIdentityNotByItsName)
{
    const std::string path = dir.file("cache0.ek");
    CMMF_Wr cache(path.c_str(), 4096);
    char* data = cache.Create();
    ASSERT_NE(data, nullptr);
    // The file moves away under the open mapping and another takes its name. The bytes written
    // next must follow the file to its new name.
    ASSERT_EQ(::rename(path.c_str(), dir.file("moved").c_str()), 0);
    ektest::writeFile(path, "another program's file");
    std::memcpy(data, "ours", 4);
    cache.Close();
    EXPECT_EQ(ektest::readFile(dir.file("moved")).substr(0, 4), "ours");
    // The name now holds a file that this object did not create, so the removal is refused and
    // that file keeps its bytes.
    EXPECT_FALSE(cache.RemoveCreatedFile());
    EXPECT_EQ(ektest::readFile(path), "another program's file");
    // Asking again gives the same refusal.
    EXPECT_FALSE(cache.RemoveCreatedFile());
}

TEST_F(MmfTest, ACacheFileInAMissingFolderIsNotCreated)
{
    const std::string path = dir.file("no/such/dir/cache0.ek");
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    CMMF_Wr cache(path.c_str(), 4096);
    EXPECT_EQ(cache.Create(), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(watch.contains("CMMF_Wr::Create(): cannot create file '" + path + "': No such file or directory.\n"));
    // Create failed, so there is no created file to remove and the answer is false.
    EXPECT_FALSE(cache.RemoveCreatedFile());
}

}  // namespace
