/*
 * Checks the file service that looks names up along a list of search paths, ignoring case where
 * the exact name is missing, and keeps a record of each file it has opened. The tests share one
 * process-wide service, so the fixture restarts it for each test inside a temporary folder, and
 * files are written there before they are opened through the service. Most results are read back
 * from the log. Misuse that ends the program is run in a child process, and the last tests cover
 * special files, a file swapped during the open, and size limits.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "foundation/filemanager.h"
#include "support/testsupport.h"

namespace {

// Each test starts the service afresh inside a directory of its own, which "./" then names.
class FileManagerTest : public testing::Test {
protected:
    // The shutdown first drops whatever an earlier user of the service left behind: its records
    // and added search paths would change what the tests see.
    FileManagerTest() : cwd(dir.path())
    {
        FileManager::shutdown();
        FileManager::startup();
    }
    // The body of a destructor runs before the members are destroyed, so the service is down
    // before the working folder and the temporary folder go.
    ~FileManagerTest() override { FileManager::shutdown(); }

    // The order of these two members matters: cwd is built from dir.path(), so dir must come
    // first, and it is destroyed last.
    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
};

// Meant for short files: at most 255 bytes are read, in one call. An answer below 0 counts as
// nothing read, since converting it to size_t would give a huge length.
std::string readAll(std::FILE* fp)
{
    char buffer[256] = {};
    const int got = FileManager::read(buffer, 1, sizeof buffer - 1, fp);
    return std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0));
}

// A found path, or "(null)" for none, so that a table's expectations compare as texts.
std::string shown(const char* path)
{
    return path != nullptr ? path : "(null)";
}

TEST_F(FileManagerTest, SearchOrderStartsWithTheHardDiskPath)
{
    // These four are set up by the start itself. Tests that add paths rely on this, as the first
    // one added gets index 4.
    const char* expected[] = {"./", "/mnt/cdrom/Client/", "/usr/games/EK/", "/home/ek/"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(FileManager::getSearchPath(i), expected[i]);
    EXPECT_EQ(FileManager::getSearchPath(-1), nullptr);
    EXPECT_EQ(FileManager::getSearchPath(4), nullptr);
    EXPECT_STREQ(FileManager::getHDPath(), "./");
}

TEST_F(FileManagerTest, NameInOtherCaseIsFoundAndReopenedFromTheTable)
{
    ektest::writeFile(dir.file("TileData.MUL"), "tiles");
    const ektest::LogWatch watch;
    std::FILE* fp = FileManager::open("tiledata.mul", "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(readAll(fp), "tiles");
    FileManager::close(fp);
    EXPECT_TRUE(watch.contains("FileManager::fuzzyFind: 'tiledata.mul' matches 'TileData.MUL'.\n"));

    // A third spelling still leads to the same record. The count is of all opens so far, not of
    // streams open now: the first stream is already closed.
    fp = FileManager::open("TILEDATA.mul", "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_TRUE(watch.contains("FileManager::open: file './TileData.MUL' now open 2 times.\n"));
    EXPECT_EQ(readAll(fp), "tiles");
    FileManager::close(fp);
}

TEST_F(FileManagerTest, OpeningAnOpenNameClosesTheFirstStream)
{
    ektest::writeFile(dir.file("art.mul"), "abc");
    std::FILE* first = FileManager::open("art.mul", "rb");
    ASSERT_NE(first, nullptr);
    const ektest::LogWatch watch;
    // The second open closes the first stream, so "first" must not be used or closed from here on.
    // Closing it again would be fatal.
    std::FILE* second = FileManager::open("art.mul", "rb");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(watch.contains("EKReport::warning: FileManager::open: file './art.mul' currently open. closing.\n"));
    EXPECT_EQ(readAll(second), "abc");
    FileManager::close(second);
}

TEST_F(FileManagerTest, MissingFileAnswersNullWithWarnings)
{
    const ektest::LogWatch watch;
    EXPECT_EQ(FileManager::open("nothing.mul", "rb"), nullptr);
    EXPECT_TRUE(watch.contains("EKReport::warning: FileManager::open: failed to open 'nothing.mul' with given mode "
                               "'rb' on any of paths in searchPaths, even by ignoring case.\n"));
}

TEST_F(FileManagerTest, WriteModeCreatesTheFileInTheFirstSearchPath)
{
    std::FILE* fp = FileManager::open("made.txt", "w");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(FileManager::write("hello", 1, 5, fp), 5);
    FileManager::close(fp);
    // The file is read only after the close, because until then the bytes may still sit in the
    // stream's buffer.
    EXPECT_EQ(ektest::readFile(dir.file("made.txt")), "hello");
}

TEST_F(FileManagerTest, ClosingAClosedStreamIsFatal)
{
    ektest::writeFile(dir.file("once.txt"), "x");
    std::FILE* fp = FileManager::open("once.txt", "rb");
    ASSERT_NE(fp, nullptr);
    FileManager::close(fp);
    // EXPECT_EXIT runs the statement in a child process, so the exit ends only the child and the
    // test goes on.
    EXPECT_EXIT(FileManager::close(fp), testing::ExitedWithCode(1),
                "FileManager::close: trying to close unopened or unknown file!");
}

TEST_F(FileManagerTest, SeekingAnUnknownStreamIsFatal)
{
    // This stream was opened behind the service's back and has no record there, which is also why
    // it is closed with fclose and not with FileManager::close.
    std::FILE* foreign = std::tmpfile();
    ASSERT_NE(foreign, nullptr);
    EXPECT_EXIT(FileManager::seek(foreign, 0, SEEK_SET), testing::ExitedWithCode(1),
                "FileManager::seek: trying to seek into unopened or unknown file!");
    std::fclose(foreign);
}

TEST_F(FileManagerTest, NineSearchPathsAreAcceptedAndTheTenthIsFatal)
{
    // The start has filled indexes 0 to 3, and this loop adds five more, 4 to 8, which makes nine.
    // A missing slash at the end is added, as the check of index 8 shows.
    for (int i = 4; i < 9; ++i)
        FileManager::addSearchPath(("/extra" + std::to_string(i)).c_str(), true, false);
    EXPECT_STREQ(FileManager::getSearchPath(8), "/extra8/");
    EXPECT_EXIT(FileManager::addSearchPath("/one-too-many/", true, false), testing::ExitedWithCode(1),
                "FileManager::addSearchPath: numSearchPaths >= MAX_SEARCH_PATHS");
}

TEST_F(FileManagerTest, TooLongASearchPathIsFatal)
{
    // Exactly the maximum length is already too long, since the limit has to leave room for what
    // ends the path.
    const std::string path(FileManager::MAX_PATH_LENGTH, 'p');
    EXPECT_EXIT(FileManager::addSearchPath(path.c_str(), true, false), testing::ExitedWithCode(1),
                "FileManager::addSearchPath: strlen\\(new_path\\) >= SearchPathInfo::MAX_PATH_LENGTH");
}

TEST_F(FileManagerTest, ANameThatCannotBeJoinedIsRefusedBeforeItIsBuilt)
{
    const std::string name(FileManager::MAX_RECORD_NAME_LENGTH, 'n');
    EXPECT_EXIT(FileManager::open(name.c_str(), "rb"), testing::ExitedWithCode(1),
                "FileManager::addFile: strlen\\(actual_filename\\)");
}

TEST_F(FileManagerTest, ExistsOfAMissingFileWritesItsSearchAndAnswersNull)
{
    const ektest::LogWatch watch;
    EXPECT_EQ(FileManager::exists("./", "absent.txt"), nullptr);
    // The whole text is compared, so the order is fixed as well: the exact name is tried first,
    // and the folder is read only after that fails.
    EXPECT_EQ(watch.text(),
              "FileManager::exists: searching for file 'absent.txt' in path './'.\n"
              "FileManager::exists: currentFileName = './absent.txt'.\n"
              "FileManager::fuzzyFind: opened directory './'.\n");
}

TEST_F(FileManagerTest, ExistsFindsExactAndOtherCaseNames)
{
    ektest::writeFile(dir.file("Verdata.mul"), "v");
    EXPECT_STREQ(FileManager::exists("./", "Verdata.mul"), "./Verdata.mul");
    // The answer carries the spelling found on the disk, not the one asked for.
    EXPECT_STREQ(FileManager::exists("./", "VERDATA.MUL"), "./Verdata.mul");
}

TEST_F(FileManagerTest, LoadReadsAWholeFile)
{
    ektest::writeFile(dir.file("hues.mul"), std::string("\x01\x02\x00\x03", 4));
    // With a null buffer, load allocates one of the file's size and the caller must free it with
    // delete[]. With a buffer given, its size is passed too and nothing is allocated.
    char* buffer = nullptr;
    EXPECT_EQ(FileManager::load("hues.mul", buffer), 4);
    ASSERT_NE(buffer, nullptr);
    // The content holds a zero byte, so the length is given each time; a plain C string would end
    // after two bytes.
    EXPECT_EQ(std::string(buffer, 4), std::string("\x01\x02\x00\x03", 4));
    delete[] buffer;

    char fixed[4];
    char* given = fixed;
    EXPECT_EQ(FileManager::load("hues.mul", given, sizeof fixed), 4);
    EXPECT_EQ(std::memcmp(fixed, "\x01\x02\x00\x03", 4), 0);
}

TEST_F(FileManagerTest, LoadRefusesAFileLargerThanTheGivenBuffer)
{
    ektest::writeFile(dir.file("big.mul"), "0123456789");
    // The buffer starts with known bytes, so the last check shows that the refusal comes before
    // anything is copied, not after the first 4 of the 10 bytes.
    char fixed[4] = {'k', 'e', 'e', 'p'};
    char* given = fixed;
    EXPECT_EQ(FileManager::load("big.mul", given, sizeof fixed), 0);
    EXPECT_EQ(std::string(fixed, 4), "keep");
}

TEST_F(FileManagerTest, LoadOfAnEmptyFileFailsAndLeavesNoRecordOpen)
{
    ektest::writeFile(dir.file("empty.mul"), "");
    char* buffer = nullptr;
    const ektest::LogWatch watch;
    // The capture keeps the expected error line out of the test's own output; its text is not
    // needed, as the log is checked instead.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileManager::load("empty.mul", buffer), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(watch.contains("EKReport::error: FileManager::load: len=0.\n"));
    EXPECT_TRUE(watch.contains("EKReport::warning: FileManager::load: failed to load 'empty.mul'.\n"));

    const ektest::LogWatch report;
    FileManager::reportOpenFiles();
    // The record stays in the table after the failure but is marked "no": opened once, size 0,
    // nothing read and the stream closed.
    EXPECT_TRUE(report.contains("   no           1            0        0            empty.mul ./empty.mul\n"));
}

TEST_F(FileManagerTest, ReportMarksOpenAndClosedRecords)
{
    ektest::writeFile(dir.file("open.txt"), "12");
    ektest::writeFile(dir.file("shut.txt"), "123");
    std::FILE* open = FileManager::open("open.txt", "rb");
    std::FILE* shut = FileManager::open("shut.txt", "rb");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(shut, nullptr);
    FileManager::close(shut);
    const ektest::LogWatch watch;
    FileManager::reportOpenFiles();
    // Rows stand in the order of the first open, and a closed file keeps its row.
    EXPECT_EQ(watch.text(),
              "FileManager::reportOpenFiles:\n"
              " open timesOpened         size numreads            givenName actualName\n"
              "  yes           1            2        0             open.txt ./open.txt\n"
              "   no           1            3        0             shut.txt ./shut.txt\n");
    FileManager::close(open);
}

TEST_F(FileManagerTest, FuzzyFindFoldsOnlyTheCaseOfTheName)
{
    ektest::writeFile(dir.file("MultI.IDX"), "");
    EXPECT_STREQ(FileManager::fuzzyFind("./", "multi.idx"), "./MultI.IDX");
    // The whole name must match; the beginning of a longer name is not enough.
    EXPECT_EQ(FileManager::fuzzyFind("./", "multi.id"), nullptr);
    EXPECT_EQ(FileManager::fuzzyFind("./no-such-directory/", "multi.idx"), nullptr);
}

// What the case-blind search of the working folder finds for each name (null: nothing).
struct FuzzyCase {
    // A null found value is turned into "(null)" by shown(), because building a std::string from a
    // null pointer is undefined.
    const char* name;
    const char* found;
};

void ExpectFuzzyFinds(std::initializer_list<FuzzyCase> cases)
{
    for (const FuzzyCase& c : cases)
        EXPECT_EQ(shown(FileManager::fuzzyFind("./", c.name)), shown(c.found)) << c.name;
}

TEST_F(FileManagerTest, FuzzyFindReadsAFolderOfManyEntriesToItsEnd)
{
    // Enough entries that the folder is read in several batches.
    constexpr int ENTRIES = 1500;
    for (int i = 0; i < ENTRIES; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Entry-%04d.Data", i);
        ektest::writeFile(dir.file(name), "");
    }
    // The first, a middle and the last name made are looked up, so a search that stops after the
    // first batch fails. The names run from 0000 to 1499, so 1500 is one past the end, and
    // "entry-0001.dat" is only the start of a real name.
    ExpectFuzzyFinds({
        {"entry-0000.data", "./Entry-0000.Data"},
        {"ENTRY-0750.DATA", "./Entry-0750.Data"},
        {"eNTRY-1499.dATA", "./Entry-1499.Data"},
        {"entry-1500.data", nullptr},
        {"entry-0001.dat", nullptr},
    });
}

TEST_F(FileManagerTest, FuzzyFindMatchesFoldersAndLinksButNeverTheDotEntries)
{
    ektest::makeFolder(dir.file("Maps"));
    ektest::makeLink("absent-target", dir.file("Gone.mul"));
    // Listing a folder also yields "." and "..", which would match these two names exactly if they
    // were not passed over.
    ExpectFuzzyFinds({
        {"MAPS", "./Maps"},
        {"gone.MUL", "./Gone.mul"},
        {".", nullptr},
        {"..", nullptr},
    });
    // A dangling link is an entry of the folder, but nothing exists at it.
    EXPECT_EQ(shown(FileManager::exists("./", "maps")), "./Maps");
    EXPECT_EQ(shown(FileManager::exists("./", "gone.mul")), "(null)");
}

TEST_F(FileManagerTest, FuzzyFindInAFolderThatCannotBeOpenedAnswersNullWithoutALogLine)
{
    ektest::writeFile(dir.file("plain.txt"), "not a folder");
    // The cases are a folder that does not exist, a regular file used as a folder, and an empty
    // folder name.
    for (const char* directory : {"./no-such-directory/", "./plain.txt/", ""}) {
        const ektest::LogWatch watch;
        EXPECT_EQ(FileManager::fuzzyFind(directory, "plain.txt"), nullptr) << directory;
        EXPECT_EQ(watch.text(), "") << directory;
    }
}

TEST_F(FileManagerTest, OnlyRegularFilesAreOpened)
{
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE) {
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the entry's index. Each entry thus gets a name of its own and never meets an earlier
        // one's record.
        const std::string name = std::string("special-") + std::to_string(&entry - ektest::NOT_A_FILE) + ".txt";
        entry.make(dir.file(name));
        const ektest::LogWatch watch;
        // Both ways of opening must refuse. The one that searches names the joined path "./name"
        // in its warning, the absolute one the name as it was given.
        EXPECT_EQ(FileManager::open(name.c_str(), "rb"), nullptr) << entry.what;
        EXPECT_EQ(FileManager::openAbsolute(name.c_str(), "rb"), nullptr) << entry.what;
        EXPECT_TRUE(watch.contains("EKReport::warning: FileManager::open: './" + name +
                                   "' is not a regular file; not opened.\n"))
            << entry.what;
        EXPECT_TRUE(watch.contains("EKReport::warning: FileManager::openAbsolute: '" + name +
                                   "' is not a regular file; not opened.\n"))
            << entry.what;
    }
}

// A name is swapped between a file and a FIFO while the service opens it (a new name for each
// open, as the service opens a name once): whatever stands there at the moment of the open, the
// open never waits for a writer. An open that did is let go after ten seconds by writing to
// every FIFO made, and the test fails.
TEST_F(FileManagerTest, ANameSwappedForAFifoNeverHoldsTheOpen)
{
    constexpr int ATTEMPTS = 300;
    const auto nameOf = [](int attempt) { return "swapped" + std::to_string(attempt) + ".cfg"; };
    // The main thread advances this counter and the swapper follows it to the current name.
    // Reaching ATTEMPTS also ends the swapper's loop.
    std::atomic<int> attempt{0};
    std::atomic<bool> heldOpen{false};
    std::thread swapper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each FIFO keeps a name of its own here, so it can still be reached for writing after the
        // swapped name has been given to another file.
        std::vector<std::string> fifos;
        for (int round = 0; attempt < ATTEMPTS; ++round) {
            const std::string name = dir.file(nameOf(attempt));
            const std::string next = name + ".next";
            // Even rounds prepare a regular file and odd rounds a hard link to a new FIFO, both
            // under a side name first.
            if (round % 2 == 0) {
                ektest::writeFile(next, "Sound=on\n");
            } else {
                fifos.push_back(dir.file("fifo" + std::to_string(round)));
                ::mkfifo(fifos.back().c_str(), 0600);
                ::link(fifos.back().c_str(), next.c_str());
            }
            // A rename replaces the name in one step, so the service meets either the old thing or
            // the new one and never a half-written file.
            std::rename(next.c_str(), name.c_str());
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            for (const std::string& fifo : fifos) {
                // A nonblocking open for writing fails on a FIFO that nobody has open for reading.
                // If it succeeds, a reader was there: that marks the test as failed and also
                // releases the waiting open, so the main thread can finish.
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                heldOpen = heldOpen || writer >= 0;
                if (writer >= 0)
                    ::close(writer);
            }
        }
    });
    // The answer is not checked, since the name may stand for a file, a FIFO or nothing yet. What
    // counts is that the call returns.
    for (; attempt < ATTEMPTS; ++attempt)
        if (std::FILE* fp = FileManager::open(nameOf(attempt).c_str(), "rb"))
            FileManager::close(fp);
    // The flag is read only after the join, when the swapper can no longer change it.
    swapper.join();
    EXPECT_FALSE(heldOpen);
}

TEST_F(FileManagerTest, AFolderAtTheFirstPathLeavesTheFileOnALaterPathToBeFound)
{
    const ektest::TempDir later;
    ektest::writeFile(later.file("login.cfg"), "LoginServer=1.2.3.4,7775\n");
    FileManager::addSearchPath(later.path().c_str(), true, false);
    // The folder has the wanted name on the first search path, so the open must pass over it and
    // go on instead of giving up.
    ASSERT_EQ(::mkdir(dir.file("login.cfg").c_str(), 0700), 0);
    std::FILE* fp = FileManager::open("login.cfg", "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(readAll(fp), "LoginServer=1.2.3.4,7775\n");
    FileManager::close(fp);
}

// Sizes of 2 GiB and more are recorded as the largest int, never wrapped to a small number.
TEST_F(FileManagerTest, HugeFilesKeepAHugeRecordedSize)
{
    // Cut to 32 bits, 2^31 would turn negative, 2^32 would become 0 and 2^32 + 1 would become 1,
    // so the last two would pass for tiny files in any later size check.
    for (const std::uintmax_t size : {std::uintmax_t{1} << 31, std::uintmax_t{1} << 32, (std::uintmax_t{1} << 32) + 1}) {
        ektest::writeSparseFile(dir.file("sparse.mul"), size);
        std::FILE* fp = FileManager::open("sparse.mul", "rb");
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(FileManager::getOpenFileSize(fp), INT_MAX) << size;
        FileManager::close(fp);
    }
}

TEST_F(FileManagerTest, TextFilesAboveTheLimitAreRefusedByName)
{
    ektest::writeSparseFile(dir.file("ek.cfg"), std::uintmax_t{1} << 32);
    // This file is exactly as long as the limit and must still open: only larger ones are refused.
    ektest::writeFile(dir.file("login.cfg"), std::string(FileManager::MAX_TEXT_FILE_BYTES, '\n'));
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileManager::openText("ek.cfg", "rb"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("FileManager::openText: './ek.cfg' is larger than 1048576 bytes"), std::string::npos) << err;

    std::FILE* atTheLimit = FileManager::openText("login.cfg", "rb");
    ASSERT_NE(atTheLimit, nullptr);
    FileManager::close(atTheLimit);

    const ektest::LogWatch report;
    FileManager::reportOpenFiles();
    // The size is known only once the file is open, so a refused file leaves a record too. It must
    // read "no", as the caller got null and has no stream to close.
    EXPECT_TRUE(report.contains("   no           1   2147483647        0               ek.cfg ./ek.cfg\n"));
}

TEST_F(FileManagerTest, LoadRefusesAFileAboveItsLimit)
{
    // One byte above the limit of 67108864 is the smallest size refused. The file is sparse, so it
    // takes up almost no disk space.
    ektest::writeSparseFile(dir.file("huge.iff"), FileManager::MAX_LOAD_BYTES + 1);
    char* buffer = nullptr;
    const ektest::LogWatch watch;
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileManager::load("huge.iff", buffer), 0);
    testing::internal::GetCapturedStderr();
    // The buffer is still null, so a refused load leaves the caller nothing to free.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(watch.contains("FileManager::load: file 'huge.iff' is larger than 67108864 bytes; not loaded.\n"));
}

}  // namespace
