/*
 * Checks the text line readers, the two scramblers, the user's lists on disk and the rules for
 * character names. The list tests put bytes into files in a working folder, call the CApp loaders
 * and compare the static arrays and counts, or fill those arrays, save and compare the file's
 * bytes. Small helpers build the expected bytes independently of the code that saves them. The
 * CApp lists are static and outlive a test, so each test sets the counts or files it depends on
 * before it loads or saves.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/charname.h"
#include "app/scramble.h"
#include "app/textlines.h"
#include "appfixture.h"

namespace {

// The lines ReadLine gives until the end of the file.
std::vector<std::string> readLines(const std::string& bytes)
{
    // The const_cast is harmless because a stream opened with "rb" never writes to the buffer.
    std::FILE* file = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    std::vector<std::string> lines;
    if (file == nullptr)
        return lines;
    // The end flag is set by a read that meets the end, not by arriving there. For "a\rb\r" to
    // give two lines and no empty third, ReadLine must already have looked past the last '\r' when
    // it returns "b".
    while (!std::feof(file))
        lines.emplace_back(ReadLine(file));
    std::fclose(file);
    return lines;
}

// PrintTo shows the input bytes in escaped form, so a failing case can be told by its line ends.
struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
    friend void PrintTo(const LineCase& line, std::ostream* out) { *out << testing::PrintToString(line.bytes); }
};

class ReadLineCases : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLineCases, EndsLinesAtEveryLineEndAndPair)
{
    EXPECT_EQ(readLines(GetParam().bytes), GetParam().lines);
}

// The same lines from the same bytes held in memory, each followed where the next one begins.
TEST_P(ReadLineCases, LinesInMemoryAreTheLinesOfTheFile)
{
    const std::string& bytes = GetParam().bytes;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const TextLine line = ReadLineAt(bytes, start);
        // A line that did not move forward would repeat this loop forever, so the test stops at
        // the first one.
        ASSERT_GT(line.next, start);
        lines.emplace_back(line.text);
        start = line.next;
    }
    EXPECT_EQ(lines, GetParam().lines);
}

// Two different line-end characters in a row close one line, while two equal ones close two, so
// "a\n\nb" has an empty line in the middle and "a\n\rb" has none. Of the 300 characters 255 are
// kept and 45 are dropped up to the line end. The line of exactly 255 must still take its own
// "\r\n", or an empty line would follow it.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLineCases,
    testing::Values(LineCase{"a\r\nb", {"a", "b"}}, LineCase{"a\rb\r", {"a", "b"}}, LineCase{"a\n\rb", {"a", "b"}},
                    LineCase{"a\n\nb\n", {"a", "", "b"}}, LineCase{"a\r\rb", {"a", "", "b"}},
                    LineCase{"a\r\n\r\nb", {"a", "", "b"}},
                    // An over-long line keeps 255 characters; the rest is no line of its own.
                    LineCase{std::string(300, 'x') + "\nend", {std::string(255, 'x'), "end"}},
                    LineCase{std::string(255, 'y') + "\r\nz", {std::string(255, 'y'), "z"}}));

// A loop that tests feof before each read therefore sees one empty line in an empty file, and its
// body has to cope with that.
TEST(ReadLine, AnEmptyFileGivesOneEmptyLine)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(ReadLine(file), "");
    EXPECT_TRUE(std::feof(file));
    std::fclose(file);
}

// A folder opened as a stream fails every read without ever reaching an end: the loops over the
// line readers must stop there.
TEST(MoreToRead, StopsAtAReadErrorThatNeverSetsTheEnd)
{
    const ektest::TempDir folder;
    std::FILE* file = std::fopen(folder.path().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(MoreToRead(file));
    EXPECT_STREQ(ReadLine(file), "");
    // The end flag is still clear after the failed read, so a loop on feof alone would go on
    // forever; MoreToRead has to look at the error as well.
    EXPECT_EQ(std::feof(file), 0);
    EXPECT_FALSE(MoreToRead(file));
    ReadLineUnicode(file);
    EXPECT_FALSE(MoreToRead(file));
    std::fclose(file);
}

// The bytes of a scrambled UTF-16 list file.
std::string scrambledUnits(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const unsigned short scrambled = EncryptROT13(static_cast<unsigned short>(unit));
        bytes += static_cast<char>(scrambled & 0xFF);
        bytes += static_cast<char>(scrambled >> 8);
    }
    return bytes;
}

// The word must end in a zero unit, since the loop has no other bound.
std::u16string unitsOf(const std::uint16_t* word)
{
    std::u16string text;
    for (; *word != 0; ++word)
        text += static_cast<char16_t>(*word);
    return text;
}

// Byte value c sits at index c - 1, because a zero at the front would end the string before
// anything was scrambled. The char* overload works in place, hence the copy.
TEST(Scramblers, ThePasswordScramblerIsReversibleAndStaysPrintable)
{
    char text[256];
    for (int c = 1; c < 256; ++c)
        text[c - 1] = static_cast<char>(c);
    text[255] = '\0';
    char scrambled[256];
    std::memcpy(scrambled, text, sizeof text);
    EncryptROT13(scrambled);
    EXPECT_STRNE(scrambled, text);
    // The printable characters 33 to 126 must map into their own range. The other values are held
    // only to the round trip below.
    for (int c = 33; c <= 126; ++c) {
        const int shifted = static_cast<unsigned char>(scrambled[c - 1]);
        EXPECT_GE(shifted, 33);
        EXPECT_LE(shifted, 126);
    }
    UnEncryptROT13(scrambled);
    EXPECT_STREQ(scrambled, text);
}

TEST(Scramblers, TheListScramblerIsReversibleForEveryUnit)
{
    // The counter is wider than a unit: an unsigned short would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (unsigned int unit = 0; unit <= 0xFFFF; ++unit) {
        const auto value = static_cast<unsigned short>(unit);
        ASSERT_EQ(UnEncryptROT13(EncryptROT13(value)), value);
    }
    // Line feeds are scrambled like other units, so a list has to be unscrambled before it can be
    // split into words.
    EXPECT_NE(EncryptROT13(static_cast<unsigned short>('\n')), '\n');
}

// The lists are opened by bare name in the working directory, which is why the tests place their
// files in the fixture's folder first.
class UserListsTest : public InDirectoryTest {};

// Four line feeds and one '\r' leave three words: the empty line is skipped, "\r\n" adds neither a
// character nor a word, and the 40 letters are cut to 29, with a zero unit after them.
TEST_F(UserListsTest, ObsceneWordsSkipEmptyWordsAndKeepTheirLimits)
{
    std::u16string text = u"dark\n\nword\r\n";
    text += std::u16string(40, u'z') + u"\n";
    write("ekbscene.lst", scrambledUnits(text) + "\x07");  // a lone last byte is no unit
    CApp::readLists();
    ASSERT_EQ(CApp::numUnicodeObscene, 3);
    EXPECT_EQ(unitsOf(CApp::ObsceneListUnicode[0]), u"dark");
    EXPECT_EQ(unitsOf(CApp::ObsceneListUnicode[1]), u"word");
    EXPECT_EQ(unitsOf(CApp::ObsceneListUnicode[2]), std::u16string(29, u'z'));
}

TEST_F(UserListsTest, AtMostEightyObsceneWordsAreKept)
{
    std::u16string text;
    // The letter repeats after 26 words, so the 80 kept words include duplicates: the limit counts
    // entries, not distinct words.
    for (int n = 0; n < 85; ++n)
        text += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)) + u"\n";
    write("ekbscene.lst", scrambledUnits(text));
    CApp::readLists();
    EXPECT_EQ(CApp::numUnicodeObscene, 80);
}

// A record is 34 bytes: the name padded with zeros to 30, then the serial with its low byte first,
// so 0x12345678 ends the record as 78 56 34 12. A name of 30 characters fills its field and leaves
// no terminator.
std::string ignoreRecord(const std::string& name, std::uint32_t serial)
{
    std::string record = name;
    record.resize(30, '\0');
    for (int n = 0; n < 4; ++n)
        record += static_cast<char>(serial >> (8 * n) & 0xFF);
    return record;
}

// Two records take 68 bytes; the four bytes of "half" are too few for a third and must not raise
// the count.
TEST_F(UserListsTest, IgnoreListHoldsWholeRecordsOnly)
{
    write("ignore.lst", ignoreRecord("Grumpy", 0x40000001) + ignoreRecord("Loud", 0x12345678) + "half");
    CApp::readLists();
    ASSERT_EQ(CApp::numIgnores, 2);
    EXPECT_STREQ(CApp::IgnoreList[0], "Grumpy");
    EXPECT_EQ(CApp::IgnoreIdList[0], 0x40000001u);
    EXPECT_STREQ(CApp::IgnoreList[1], "Loud");
    EXPECT_EQ(CApp::IgnoreIdList[1], 0x12345678u);
}

TEST_F(UserListsTest, IgnoreNamesAreTerminatedAndTwentyAreKept)
{
    // The first name fills all 30 bytes, so the loader has to give up its last character for the
    // terminator. With it 25 records are written, and index 19 is the last one kept, "p19" with
    // serial 19.
    std::string bytes = ignoreRecord(std::string(30, 'N'), 7);
    for (int n = 1; n < 25; ++n)
        bytes += ignoreRecord("p" + std::to_string(n), static_cast<std::uint32_t>(n));
    write("ignore.lst", bytes);
    CApp::readLists();
    EXPECT_EQ(CApp::numIgnores, 20);
    EXPECT_EQ(std::string(CApp::IgnoreList[0]), std::string(29, 'N'));
    EXPECT_EQ(CApp::IgnoreIdList[19], 19u);
}

TEST_F(UserListsTest, MissingListsAreEmpty)
{
    // The counts start at 5 so that the zeros below can come only from readLists.
    CApp::numIgnores = 5;
    CApp::numUnicodeObscene = 5;
    CApp::readLists();
    EXPECT_EQ(CApp::numIgnores, 0);
    EXPECT_EQ(CApp::numUnicodeObscene, 0);
}

TEST_F(UserListsTest, SavedListsAreWrittenInTheirFormatsAndReadBack)
{
    CApp::numIgnores = 2;
    std::strcpy(CApp::IgnoreList[0], "Grumpy");
    CApp::IgnoreIdList[0] = 0x01020304;
    std::strcpy(CApp::IgnoreList[1], "Loud");
    CApp::IgnoreIdList[1] = 5;
    CApp::numUnicodeObscene = 2;
    const std::u16string words[] = {u"dark", u"w\u00f6rd"};
    for (int n = 0; n < 2; ++n) {
        // The copy below brings no terminator, so the row is cleared first and the zeros behind
        // the word end it.
        std::memset(CApp::ObsceneListUnicode[n], 0, sizeof CApp::ObsceneListUnicode[n]);
        std::copy(words[n].begin(), words[n].end(), CApp::ObsceneListUnicode[n]);
    }
    CApp::saveList(LIST_IGNORE);
    CApp::saveList(LIST_OBSCENE);
    // strcpy sets no bytes behind the terminator, yet the expected record has zeros up to byte 30:
    // leftovers of a longer, earlier name must not reach the file.
    EXPECT_EQ(read("ignore.lst"), ignoreRecord("Grumpy", 0x01020304) + ignoreRecord("Loud", 5));
    EXPECT_EQ(read("ekbscene.lst"), scrambledUnits(u"dark\nw\u00f6rd\n"));

    // With the counts cleared, the values checked below must come from the files just saved.
    CApp::numIgnores = 0;
    CApp::numUnicodeObscene = 0;
    CApp::readLists();
    ASSERT_EQ(CApp::numIgnores, 2);
    EXPECT_STREQ(CApp::IgnoreList[1], "Loud");
    ASSERT_EQ(CApp::numUnicodeObscene, 2);
    EXPECT_EQ(unitsOf(CApp::ObsceneListUnicode[1]), u"w\u00f6rd");
}

// Each hue is two bytes, low byte first, whatever the byte order of the machine.
std::string hueBytes(const std::vector<std::uint16_t>& hues)
{
    std::string bytes;
    for (const std::uint16_t hue : hues) {
        bytes += static_cast<char>(hue & 0xFF);
        bytes += static_cast<char>(hue >> 8);
    }
    return bytes;
}

// Speech hues come before emote hues, the same order as in the file, so the result compares
// directly with the list given to hueBytes.
std::vector<std::uint16_t> loadedHues()
{
    std::vector<std::uint16_t> hues(CApp::speechHueList, CApp::speechHueList + 5);
    hues.insert(hues.end(), CApp::emoteHueList, CApp::emoteHueList + 5);
    return hues;
}

TEST_F(UserListsTest, CharacterHuesDefaultWithoutTheirFile)
{
    // The watch has to exist before the load to see its message.
    const ektest::LogWatch watch;
    CApp::LoadCharData();
    EXPECT_EQ(loadedHues(), (std::vector<std::uint16_t>{690, 690, 690, 690, 690, 549, 549, 549, 549, 549}));
    EXPECT_TRUE(watch.contains("CApp::LoadCharData: cannot open file 'chardata.mul'.\n"));
}

TEST_F(UserListsTest, CharacterHuesAreReadAndSavedAsTwentyBytes)
{
    // Values such as 0x0400 and 0x1234 would show swapped bytes, and 0xFFFF shows that a hue is
    // loaded as it stands, with no range applied.
    const std::vector<std::uint16_t> hues = {1, 2, 3, 0x0400, 0xFFFF, 6, 7, 8, 9, 0x1234};
    write("chardata.mul", hueBytes(hues));
    CApp::LoadCharData();
    EXPECT_EQ(loadedHues(), hues);
    CApp::speechHueList[0] = 946;
    CApp::SaveCharData();
    std::vector<std::uint16_t> saved = hues;
    // 946 is 0x03B2, so the file now starts with B2 03 and its other 18 bytes stay as they were.
    saved[0] = 946;
    EXPECT_EQ(read("chardata.mul"), hueBytes(saved));
}

TEST_F(UserListsTest, AShortHueFileReplacesOnlyTheHuesItHolds)
{
    // Thirteen bytes hold six whole hues: the five for speech and the first for emotes. The odd
    // last byte is dropped, and the four remaining emote hues keep the default 549.
    write("chardata.mul", hueBytes({11, 12, 13, 14, 15, 16}) + "\x01");
    CApp::LoadCharData();
    EXPECT_EQ(loadedHues(), (std::vector<std::uint16_t>{11, 12, 13, 14, 15, 16, 549, 549, 549, 549}));
}

// Every list the client writes replaces a link or a hard link planted at its name; the file the
// link named, outside the working folder, keeps its bytes.
TEST_F(UserListsTest, SavedListsReplaceLinksAtTheirNames)
{
    const ektest::TempDir outside;
    CApp::numIgnores = 1;
    std::strcpy(CApp::IgnoreList[0], "Grumpy");
    CApp::IgnoreIdList[0] = 7;
    CApp::numUnicodeObscene = 1;
    std::memset(CApp::ObsceneListUnicode[0], 0, sizeof CApp::ObsceneListUnicode[0]);
    CApp::ObsceneListUnicode[0][0] = u'x';
    for (int n = 0; n < 5; ++n) {
        CApp::speechHueList[n] = 1;
        CApp::emoteHueList[n] = 2;
    }
    // The save step is a plain function pointer, which works for the lambdas because they capture
    // nothing.
    struct Case {
        const char* name;
        void (*save)();
        std::string bytes;
    };
    const Case cases[] = {
        {"ignore.lst", [] { CApp::saveList(LIST_IGNORE); }, ignoreRecord("Grumpy", 7)},
        {"ekbscene.lst", [] { CApp::saveList(LIST_OBSCENE); }, scrambledUnits(u"x\n")},
        {"chardata.mul", CApp::SaveCharData, hueBytes({1, 1, 1, 1, 1, 2, 2, 2, 2, 2})},
    };
    for (const Case& c : cases)
        for (const bool hardLink : {false, true}) {
            // The file is written anew each round, so damage done in one round cannot hide or
            // cause a failure in the next.
            ektest::writeFile(outside.file("victim"), "keep me");
            // The name is still taken by the file saved in the round before, and both link and
            // symlink fail on an existing name. In the first round there may be nothing to remove,
            // so the result is not checked.
            std::remove(dir.file(c.name).c_str());
            // A hard link cannot cross file systems, so both folders have to be on the same one.
            const int planted = hardLink ? ::link(outside.file("victim").c_str(), dir.file(c.name).c_str())
                                         : ::symlink(outside.file("victim").c_str(), dir.file(c.name).c_str());
            ASSERT_EQ(planted, 0);
            c.save();
            EXPECT_EQ(ektest::readFile(outside.file("victim")), "keep me") << c.name << hardLink;
            struct stat status {};
            // lstat looks at the name itself; stat would follow a symbolic link and report the
            // regular file behind it.
            ASSERT_EQ(::lstat(dir.file(c.name).c_str(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode)) << c.name;
            // A count of 1 proves that the name has a file of its own: if the hard link were still
            // in place, the count would be 2.
            EXPECT_EQ(status.st_nlink, 1u) << c.name;
            EXPECT_EQ(read(c.name), c.bytes) << c.name;
        }
}

// Lists that are no files read as missing ones, at once: no spinning, waiting or endless read.
TEST_F(UserListsTest, ListsThatAreNoFilesReadAsMissing)
{
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE) {
        for (const char* name : {"ekbscene.lst", "ignore.lst", "chardata.mul"}) {
            // Clears what the previous kind of entry left at this name before the next kind is
            // made there.
            std::filesystem::remove(dir.file(name));
            entry.make(dir.file(name));
        }
        CApp::numIgnores = 5;
        CApp::numUnicodeObscene = 5;
        // A new watch for each kind means that the message found below belongs to this round.
        const ektest::LogWatch log;
        CApp::readLists();
        CApp::LoadCharData();
        EXPECT_EQ(CApp::numUnicodeObscene, 0) << entry.what;
        EXPECT_EQ(CApp::numIgnores, 0) << entry.what;
        EXPECT_EQ(loadedHues(), (std::vector<std::uint16_t>{690, 690, 690, 690, 690, 549, 549, 549, 549, 549}))
            << entry.what;
        EXPECT_TRUE(log.contains("FileManager::open: './ekbscene.lst' is not a regular file; not opened.\n"))
            << entry.what;
    }
}

// The obscene-word list is text: one of gigabytes is refused, not read a unit at a time.
TEST_F(UserListsTest, AHugeWordListIsRefusedByName)
{
    // The size is 4 GiB, but a sparse file takes hardly any disk space.
    ektest::writeSparseFile(dir.file("ekbscene.lst"), std::uintmax_t{1} << 32);
    CApp::numUnicodeObscene = 5;
    const ektest::LogWatch log;
    // Whatever the load prints to standard error is captured and dropped; the message is checked
    // through the log watch instead.
    testing::internal::CaptureStderr();
    CApp::readLists();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(CApp::numUnicodeObscene, 0);
    EXPECT_TRUE(log.contains("FileManager::openText: './ekbscene.lst' is larger than 1048576 bytes"));
}

// The expected result is 1 for a refused name and 0 for an accepted one, and it is compared
// exactly. The quotes in PrintTo keep the empty name visible.
struct NameCase {
    const char* name;
    int refused;
    friend void PrintTo(const NameCase& name, std::ostream* out) { *out << '"' << name.name << '"'; }
};

class CharacterName : public testing::TestWithParam<NameCase> {};

TEST_P(CharacterName, FollowsTheNameRules)
{
    EXPECT_EQ(InvalidCharName(GetParam().name), GetParam().refused);
}

// Some words are refused only when they stand alone: "Tom Bard" fails in either case of the letter
// and "Bard-Tom" fails because a hyphen also ends a word, but "Tom Bardolph" passes. Others are
// refused already as the start of a longer word, as in "Lordan". A mark may end a name ("Tom.")
// but not begin it or stand next to another mark or a space ("Mary--Ann", "O' Brien"). In "Bardic
// Bard" the first occurrence lies inside a longer word, so the second is never looked at.
INSTANTIATE_TEST_SUITE_P(
    Names, CharacterName,
    testing::Values(NameCase{"Aldric", 0}, NameCase{"Mary-Ann", 0}, NameCase{"O'Brien", 0}, NameCase{"Smithers", 0}, NameCase{"J. Smithers", 1},
                    NameCase{"Tom Bard", 1}, NameCase{"Tom bard", 1}, NameCase{"Tom Bardolph", 0},
                    NameCase{"Bard-Tom", 1}, NameCase{"Lordan", 1}, NameCase{"Lord Tom", 1}, NameCase{"gmhelper", 1},
                    NameCase{"Seeress", 1}, NameCase{"Mary--Ann", 1}, NameCase{"O' Brien", 1}, NameCase{"Tom.", 0},
                    NameCase{"-Tom", 1}, NameCase{"'Tom", 1}, NameCase{"", 1}, NameCase{"Tom3", 1},
                    NameCase{"Tom_Lee", 1}, NameCase{"Zo\xeb", 1}, NameCase{"Ann the Healer", 1},
                    NameCase{"Healerman", 0}, NameCase{"Bob Frozen", 1}, NameCase{"Tlv", 1},
                    NameCase{"Mastery Mage", 1},
                    // Only a word's first occurrence is tested.
                    NameCase{"Bardic Bard", 0}));

}  // namespace
