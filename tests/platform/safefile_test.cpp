/*
 * Tests the functions that replace, append to and read whole files, mainly for what happens when
 * the name already holds something else. Each test works in a fresh folder, with a second one for
 * the files that links lead to. A refusal is checked by its result, by its log message and by what
 * is left on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/safefile.h"
#include "support/testsupport.h"

namespace {

class SafeFileTest : public testing::Test {
protected:
    std::string path(const char* name) const { return dir.file(name); }

    // The names in the folder, so that a temporary file left behind shows.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.push_back(entry.path().filename().string());
        // The directory iterator gives names in no fixed order, so they are sorted before a test
        // compares them.
        std::sort(found.begin(), found.end());
        return found;
    }

    ektest::TempDir dir;
    // Link targets live here so that they do not appear in names().
    ektest::TempDir outside;
};

// lstat describes a symbolic link itself, not its target, so a link still in place fails the
// S_ISREG checks. So does a missing name, which gives 0.
mode_t modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST_F(SafeFileTest, AWholeFileWriteReplacesTheFileAndLeavesNoTemporaryFile)
{
    // Longer than the new text, so writing over it without cutting the file would leave a visible
    // tail.
    ektest::writeFile(path("macros.txt"), "old and longer");
    EXPECT_EQ(WriteWholeFile(path("macros.txt").c_str(), "new", USER_FILE_MODE), FileWriteResult::WRITTEN);
    EXPECT_EQ(ektest::readFile(path("macros.txt")), "new");
    // Empty text must still create a file, not be taken as nothing to write.
    EXPECT_EQ(WriteWholeFile(path("empty.lst").c_str(), "", USER_FILE_MODE), FileWriteResult::WRITTEN);
    EXPECT_EQ(ektest::readFile(path("empty.lst")), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"empty.lst", "macros.txt"}));
}

TEST_F(SafeFileTest, NewFilesTakeTheGivenModeLessTheUmask)
{
    // The umask belongs to the whole process. It is fixed at 022 so that 0666 gives 0644 on any
    // machine, and it is put back before the first ASSERT, which could leave the test early.
    const mode_t previous = ::umask(022);
    EXPECT_EQ(WriteWholeFile(path("ek.cfg").c_str(), "a", PRIVATE_FILE_MODE), FileWriteResult::WRITTEN);
    EXPECT_EQ(WriteWholeFile(path("ignore.lst").c_str(), "b", 0666), FileWriteResult::WRITTEN);
    std::FILE* journal = OpenAppendFile(path("journal.txt").c_str(), USER_FILE_MODE);
    ::umask(previous);
    ASSERT_NE(journal, nullptr);
    std::fclose(journal);
    // st_mode also carries the file type; 0777 keeps only the permission bits.
    EXPECT_EQ(modeOf(path("ek.cfg")) & 0777, 0600u);
    EXPECT_EQ(modeOf(path("ignore.lst")) & 0777, 0644u);
    EXPECT_EQ(modeOf(path("journal.txt")) & 0777, 0644u);
}

// A link at the name is replaced by the new file; the file it named keeps its bytes.
TEST_F(SafeFileTest, ALinkAtTheNameIsReplacedNotFollowed)
{
    ektest::writeFile(outside.file("victim"), "keep me");
    ASSERT_EQ(::symlink(outside.file("victim").c_str(), path("ek.cfg").c_str()), 0);
    // A hard link shares its bytes with the victim, so writing into the existing file would change
    // both; only a new file put at the name keeps them apart.
    ASSERT_EQ(::link(outside.file("victim").c_str(), path("chardata.mul").c_str()), 0);
    // This link's target does not exist; opening through the link with creation would make the
    // file in the other folder.
    ASSERT_EQ(::symlink(outside.file("never-made").c_str(), path("ignore.lst").c_str()), 0);
    for (const char* name : {"ek.cfg", "chardata.mul", "ignore.lst"}) {
        EXPECT_EQ(WriteWholeFile(path(name).c_str(), "mine", USER_FILE_MODE), FileWriteResult::WRITTEN) << name;
        EXPECT_TRUE(S_ISREG(modeOf(path(name)))) << name;
        EXPECT_EQ(ektest::readFile(path(name)), "mine") << name;
    }
    EXPECT_EQ(ektest::readFile(outside.file("victim")), "keep me");
    EXPECT_FALSE(ektest::fileExists(outside.file("never-made")));
}

TEST_F(SafeFileTest, AFolderAtTheNameStaysAndNothingIsLeftBehind)
{
    // A regular file cannot be renamed over a folder, so the write fails at its last step, after
    // the temporary file was made. That gives NOT_WRITTEN and not NOT_CREATED.
    ASSERT_EQ(::mkdir(path("ek.cfg").c_str(), 0700), 0);
    ektest::writeFile(path("ek.cfg") + "/inside", "kept");
    const ektest::LogWatch log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteWholeFile(path("ek.cfg").c_str(), "x", PRIVATE_FILE_MODE), FileWriteResult::NOT_WRITTEN);
    // The captured text is dropped; the capture keeps an expected error out of the test output,
    // and the check reads the log.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.contains("WriteWholeFile: cannot put the new '" + path("ek.cfg") + "' in place: "));
    EXPECT_EQ(ektest::readFile(path("ek.cfg") + "/inside"), "kept");
    // The folder alone remains, so the temporary file was removed after the failure.
    EXPECT_EQ(names(), std::vector<std::string>{"ek.cfg"});
}

TEST_F(SafeFileTest, AFolderThatIsMissingMakesNoFile)
{
    // Without the folder even the temporary file cannot be made, which is reported as NOT_CREATED.
    const std::string missing = path("no/such/folder/ek.cfg");
    const ektest::LogWatch log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteWholeFile(missing.c_str(), "x", PRIVATE_FILE_MODE), FileWriteResult::NOT_CREATED);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.contains("WriteWholeFile: cannot create a temporary file beside '" + missing +
                             "': No such file or directory.\n"));
}

TEST_F(SafeFileTest, AnAppendAddsToTheEndAndCreatesAMissingFile)
{
    for (const char* line : {"first\n", "second\n"}) {
        // Opened anew for each line: the first pass creates the file, and the second must keep
        // what the first wrote.
        std::FILE* journal = OpenAppendFile(path("journal.txt").c_str(), USER_FILE_MODE);
        ASSERT_NE(journal, nullptr);
        std::fputs(line, journal);
        std::fclose(journal);
    }
    EXPECT_EQ(ektest::readFile(path("journal.txt")), "first\nsecond\n");
}

// An append refuses every link and special file at its name, without waiting for a FIFO's reader.
TEST_F(SafeFileTest, AnAppendRefusesLinksAndSpecialFiles)
{
    ektest::writeFile(outside.file("victim"), "keep me");
    std::vector<std::pair<std::string, std::string>> planted;  // what, name
    ASSERT_EQ(::symlink(outside.file("victim").c_str(), path("symlink").c_str()), 0);
    planted.emplace_back("a symbolic link", "symlink");
    ASSERT_EQ(::link(outside.file("victim").c_str(), path("hardlink").c_str()), 0);
    planted.emplace_back("a hard link", "hardlink");
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE) {
        // The loop variable refers into the array, so the pointer difference is its index and
        // gives the names special0, special1 and so on.
        const std::string name = "special" + std::to_string(&entry - ektest::NOT_A_FILE);
        entry.make(path(name.c_str()));
        planted.emplace_back(entry.what, name);
    }
    for (const auto& [what, name] : planted) {
        const ektest::LogWatch log;
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenAppendFile(path(name.c_str()).c_str(), USER_FILE_MODE), nullptr) << what;
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(log.contains("OpenAppendFile: ")) << what;
        EXPECT_TRUE(log.contains(path(name.c_str()))) << what;
    }
    // Both planted links lead to this file, so unchanged bytes show that neither was opened and
    // written through.
    EXPECT_EQ(ektest::readFile(outside.file("victim")), "keep me");
}

TEST_F(SafeFileTest, AWholeFileReadTellsAFileFromNothingAndFromAFault)
{
    // Old content in the output string shows whether a call replaces or empties it. A missing file
    // must leave it empty, with a result of its own apart from REFUSED.
    std::string bytes = "stale";
    ektest::writeFile(path("ek.cfg"), "Sound=on\n");
    EXPECT_EQ(ReadWholeFile(path("ek.cfg").c_str(), 100, bytes), FileReadResult::READ);
    EXPECT_EQ(bytes, "Sound=on\n");
    EXPECT_EQ(ReadWholeFile(path("absent").c_str(), 100, bytes), FileReadResult::MISSING);
    EXPECT_EQ(bytes, "");

    // The reason is the end of the log line, starting at the quote that closes the path.
    struct Fault {
        std::string what;
        std::string name;
        std::string reason;
    };
    std::vector<Fault> faults;
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE) {
        const std::string name = "special" + std::to_string(&entry - ektest::NOT_A_FILE);
        entry.make(path(name.c_str()));
        faults.push_back({entry.what, name, "' is not a regular file; not read.\n"});
    }
    // 1 << 32 bytes is a size whose low 32 bits are all zero, so a size cut to 32 bits would pass
    // the limit of 100. Being sparse, the file takes hardly any disk space.
    ektest::writeSparseFile(path("huge"), std::uintmax_t{1} << 32);
    faults.push_back({"a sparse file of 4 GiB", "huge", "' is larger than 100 bytes; not read.\n"});
    // The smallest size over the limit of 100, which pins the comparison at its edge.
    ektest::writeFile(path("101"), std::string(101, 'x'));
    faults.push_back({"one byte over the limit", "101", "' is larger than 100 bytes; not read.\n"});
    for (const Fault& fault : faults) {
        // Filled again for each fault, because the refusal before it has emptied the string.
        bytes = "stale";
        const ektest::LogWatch log;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadWholeFile(path(fault.name.c_str()).c_str(), 100, bytes), FileReadResult::REFUSED)
            << fault.what;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(bytes, "") << fault.what;
        EXPECT_TRUE(log.contains("ReadWholeFile: '" + path(fault.name.c_str()) + fault.reason)) << fault.what;
    }
}

}  // namespace
