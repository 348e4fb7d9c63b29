/*
 * Builds section files byte by byte with the iff helpers, loads them through
 * LanguageManager::loadSection and checks the LanguageSection that comes back. The first tests
 * cover lookup, reuse, forced reading and unloading; the next ones take one kind of chunk each,
 * mostly through the Loaded helper; the last ones feed malformed and randomly damaged files. A
 * malformed file ends the process, so such loads run in the child of an EXPECT_EXIT. Sections
 * belong to the manager and are released by its shutdown, so a section pointer must not outlive
 * its scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "foundation/languagemanager.h"
#include "foundation/languagesection.h"
#include "languagetestsupport.h"

namespace {

using namespace texttest;
using iff::chunk;
using iff::ints;
using iff::sectionFile;
using iff::textChunk;
using namespace std::string_literals;

TEST(LanguageSection, FilesAreLookedUpUserLanguageFirstThenTheDefault)
{
    // The files to create, and the one among them that must be read.
    struct Case {
        std::vector<std::string> present;
        std::string loaded;
    };
    // Each row leaves out the winner of the row before, so every place in the search order wins
    // once: user language at the top, then in the language folder, then the same two places for
    // the default.
    const std::vector<Case> cases = {
        {{"chat.deu", "language/chat.deu", "chat.enu", "language/chat.enu"}, "chat.deu"},
        {{"language/chat.deu", "chat.enu", "language/chat.enu"}, "language/chat.deu"},
        {{"chat.enu", "language/chat.enu"}, "chat.enu"},
        {{"language/chat.enu"}, "language/chat.enu"},
    };
    // A new scene for each row; a section kept from the row before would be answered without
    // looking at the files.
    for (const Case& c : cases) {
        LanguageScene scene;
        scene.writeLanguageCodes();
        // Each file's single text is its own name, so the text read back tells which file was
        // loaded. The last three letters of the name serve as its language.
        for (const std::string& name : c.present)
            scene.writeSection(name, name.substr(name.size() - 3), {name});
        LanguageScene::start("deu");
        EXPECT_EQ(firstText(LanguageManager::loadSection("chat", "deu", "chat", false, false)), c.loaded);
    }
}

// A section found only in the default language lists under "enu" (its INFO chunk); asking again
// under the user language finds it instead of reading and listing it once more.
TEST(LanguageSection, SectionOfTheDefaultLanguageIsFoundAgainUnderTheLanguageAskedFor)
{
    LanguageScene scene;
    scene.writeLanguageCodes();
    scene.writeSection("language/chat.enu", "enu", {"Hello"});
    LanguageScene::start("deu");
    LanguageSection* first = LanguageManager::loadSection("chat", "deu", "chat", false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getLanguage(), "enu");

    const ektest::LogWatch watch;
    EXPECT_EQ(LanguageManager::loadSection("chat", "deu", "chat", false, false), first);
    // Section name, language and file name are all compared without regard to case.
    EXPECT_EQ(LanguageManager::loadSection("CHAT", "DEU", "Chat", false, false), first);
    EXPECT_EQ(LanguageManager::loadSection("chat", "enu", "chat", false, false), first);
    // Getting the same pointer is not enough: no file may be opened on the way either.
    EXPECT_EQ(watch.text().find("FileManager::open"), std::string::npos);
}

// The last argument of loadSection decides: false gives null for an absent section, true ends the
// process with exit code 1, which therefore has to happen in a child.
TEST(LanguageSection, MissingSectionAnswersNullOrIsFatalWhenRequired)
{
    LanguageScene scene;
    scene.writeLanguageCodes();
    LanguageScene::start("deu");
    const ektest::LogWatch watch;
    EXPECT_EQ(LanguageManager::loadSection("chat", "deu", "chat", false, false), nullptr);
    EXPECT_TRUE(watch.contains("EKReport::warning: LanguageSection::load: cannot load from file 'chat'.\n"));
    EXPECT_EXIT(LanguageManager::loadSection("chat", "deu", "chat", false, true), testing::ExitedWithCode(1),
                literal("EKReport::fatal: LanguageManager::loadSection: no section <chat> found for language <deu> in "
                        "file <chat>.\n\n"));
}

// Three stages: a plain request keeps answering from memory although the file has changed, the
// fourth argument forces a new read, and unloading makes the next plain request read the file
// again.
TEST(LanguageSection, ForcedLoadReadsTheFileAgain)
{
    LanguageScene scene;
    scene.writeSection("chat.enu", "enu", {"old"});
    LanguageScene::start("enu");
    ASSERT_EQ(firstText(LanguageManager::loadSection("chat", "enu", "chat", false, false)), "old");
    scene.writeSection("chat.enu", "enu", {"new"});
    EXPECT_EQ(firstText(LanguageManager::loadSection("chat", "enu", "chat", false, false)), "old");
    const ektest::LogWatch watch;
    EXPECT_EQ(firstText(LanguageManager::loadSection("chat", "enu", "chat", true, false)), "new");
    EXPECT_TRUE(watch.contains("EKReport::warning: LanguageManager::loadSection: forcing load of section 'chat' from "
                               "file 'chat'\n"));

    scene.writeSection("chat.enu", "enu", {"newer"});
    // Unloading takes the same three names as loading; afterwards no forcing is needed to see
    // "newer".
    LanguageManager::unloadSection("chat", "enu", "chat");
    EXPECT_EQ(firstText(LanguageManager::loadSection("chat", "enu", "chat", false, false)), "newer");
}

// Keeps the scene alive as long as the section is used, since the scene's destructor shuts down
// the manager that owns it. The scene cannot be copied, so neither can this, and loadSection fills
// one by reference instead of returning it.
struct Loaded {
    LanguageScene scene;
    LanguageSection* section = nullptr;
};

// One section file "test.enu" with the given INFO count and chunks, loaded.
void loadSection(Loaded& loaded, int charSize, int count, const std::string& chunks)
{
    // The language and section name written here match the request below. The count goes into INFO
    // as given and is not derived from the chunks.
    loaded.scene.write("test.enu", sectionFile("enu", charSize, "test", count, chunks));
    LanguageScene::start("enu");
    // Loaded as required: a failure ends the process with a diagnostic, so the tests can use the
    // pointer without a null check.
    loaded.section = LanguageManager::loadSection("test", "enu", "test", false, true);
}

TEST(LanguageSection, InfoAndTexts)
{
    Loaded loaded;
    loadSection(loaded, 1, 3, textChunk({"first", "", "caf\xe9"}));
    const LanguageSection& section = *loaded.section;
    EXPECT_TRUE(section.isLoaded());
    EXPECT_STREQ(section.getLanguage(), "enu");
    EXPECT_STREQ(section.getSectionName(), "test");
    EXPECT_EQ(section.getCharSize(), 1);
    // Neither number is passed in by this test, so 7 and 9 are what sectionFile itself puts into
    // the INFO chunk.
    EXPECT_EQ(section.getInfo2(), 7);
    EXPECT_EQ(section.getInfo3(), 9);
    EXPECT_EQ(section.getStringCount(), 3);
    EXPECT_EQ(text16(section.getStr(0)->chars()), u"first");
    // An empty text still takes up an index and answers an object, not null; the text after it
    // stays at 2.
    EXPECT_EQ(text16(section.getStr(1)->chars()), u"");
    // As a signed char, byte e9 is -23 and would widen to ffe9 instead of 00e9.
    EXPECT_EQ(text16(section.getStr(2)->chars()), u"caf\u00e9");  // widened as unsigned bytes
}

TEST(LanguageSection, Utf16TextsAreLittleEndianInTheFile)
{
    Loaded loaded;
    loadSection(loaded, 2, 3,
                chunk("TEXT", iff::text16le(u"Gr\u00fc\u00dfe") + iff::text16le(u"") + iff::text16le(u"\u3042\u0100")));
    EXPECT_EQ(text16(loaded.section->getStr(0)->chars()), u"Gr\u00fc\u00dfe");
    EXPECT_EQ(text16(loaded.section->getStr(1)->chars()), u"");
    // U+0100 is stored as the bytes 00 01. A reader that took one zero byte for the end of the
    // text would stop in the middle of it; the end is a whole zero unit. In the wrong byte order
    // U+3042 would come out as U+4230.
    EXPECT_EQ(text16(loaded.section->getStr(2)->chars()), u"\u3042\u0100");
}

// Each chunk holds a fixed number of values per text, in text order: three for COLR, one for FONT,
// two each for POSN and TIME.
TEST(LanguageSection, ColoursFontsPositionsAndFrames)
{
    Loaded loaded;
    loadSection(loaded, 1, 2,
                textChunk({"a", "b"}) + chunk("COLR", ints({255, 128, 0, 0, 0, 1})) + chunk("FONT", ints({3, 9})) +
                    chunk("POSN", ints({10, 20, -5, 640})) + chunk("TIME", ints({1, 4, 5, 9})));
    const LanguageSection& section = *loaded.section;
    int value = -1;
    EXPECT_TRUE(section.getStringColour(0, value));
    // Red, green and blue are packed from the high byte down: 255 * 65536 + 128 * 256 + 0 =
    // 16744448. The second text's 0, 0, 1 gives 1.
    EXPECT_EQ(value, 16744448);
    EXPECT_TRUE(section.getStringColour(1, value));
    EXPECT_EQ(value, 1);
    // Valid numbers run from 0 to count - 1, so with two texts 2 is already outside; -1 below
    // tests the other end.
    EXPECT_FALSE(section.getStringColour(2, value));
    EXPECT_TRUE(section.getFontNumber(1, value));
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(section.getFontNumber(-1, value));
    EXPECT_EQ(section.getXPixelPosition(0), 10);
    EXPECT_EQ(section.getYPixelPosition(0), 20);
    EXPECT_EQ(section.getXPixelPosition(1), -5);
    EXPECT_EQ(section.getYPixelPosition(1), 640);
    // Positions have no success flag: an index out of range answers 0, which looks the same as a
    // real position of 0.
    EXPECT_EQ(section.getXPixelPosition(2), 0);
    int first = 0;
    int last = 0;
    EXPECT_TRUE(section.getFrameRange(1, first, last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
}

TEST(LanguageSection, ChunksNotGivenAnswerNothing)
{
    Loaded loaded;
    loadSection(loaded, 1, 1, textChunk({"a"}));
    // A value that no chunk supplies, so finding it unchanged proves that a false answer leaves
    // the output arguments alone. That is also why one variable can stand for both ends of the
    // frame range.
    int value = 42;
    EXPECT_FALSE(loaded.section->getStringColour(0, value));
    EXPECT_FALSE(loaded.section->getFontNumber(0, value));
    EXPECT_FALSE(loaded.section->getFrameRange(0, value, value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(loaded.section->getXPixelPosition(0), 0);
    EXPECT_EQ(loaded.section->getYPixelPosition(0), 0);
}

// Without a key table the number is a plain index, and a bad one is reported in three lines. With
// a key table there is one line, as KeyTableMapsKeysToTexts shows.
TEST(LanguageSection, NumberOutOfRangeWritesThreeErrorLines)
{
    Loaded loaded;
    loadSection(loaded, 1, 2, textChunk({"a", "b"}));
    const ektest::LogWatch watch;
    EXPECT_EQ(loaded.section->getStr(2), nullptr);
    const std::vector<std::string> lines = ektest::splitLines(watch.text());
    // An ASSERT, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u) << watch.text();
    // The pattern leaves the directory before the file name open, as it depends on where the
    // sources are built.
    EXPECT_THAT(lines[0], testing::MatchesRegex("EKReport::error: FILE:.*languagesection\\.cpp, "
                                                "Function:LanguageSection::getStr: given string number \\(2\\) out "
                                                "of range \\(0-1\\)\n"));
    EXPECT_THAT(lines[1], testing::MatchesRegex("EKReport::error: FILE:.*languagesection\\.cpp, "
                                                "Function:LanguageSection::getStr: string number \\(2\\) is NULL "
                                                "!\n"));
    EXPECT_EQ(lines[2], "EKReport::error: LanguageSection::getStr:string number (2) is NULL !\n");
    // Comes after the lines were taken from the log, so its own errors do not disturb the count of
    // three.
    EXPECT_EQ(loaded.section->getStr(-1), nullptr);
}

TEST(LanguageSection, KeyTableMapsKeysToTexts)
{
    Loaded loaded;
    // Each record is a text index, a number of keys, then the keys. Keys 5 and 7 lead to text 2,
    // key 8 to index 9, which three texts do not have, and key 7 appears again for text 0 to test
    // duplicates.
    const std::string keys = ints({2, 2, 5, 7}) + ints({9, 1, 8}) + ints({0, 1, 7});
    loadSection(loaded, 1, 3, textChunk({"zero", "one", "two"}) + chunk("TKEY", keys));
    EXPECT_EQ(text16(loaded.section->getStr(7)->chars()), u"two");  // the first record holding 7 decides
    EXPECT_EQ(text16(loaded.section->getStr(5)->chars()), u"two");
    const ektest::LogWatch watch;
    // Once there is a key table, numbers are keys and not indexes: 6 is in no record, so it
    // answers null.
    EXPECT_EQ(loaded.section->getStr(6), nullptr);
    EXPECT_EQ(loaded.section->getStr(8), nullptr);  // its text index is not a text of the section
    EXPECT_EQ(watch.text(), "EKReport::error: LanguageSection::getStr:string number (6) is NULL !\n"
                            "EKReport::error: LanguageSection::getStr:string number (8) is NULL !\n");
}

TEST(LanguageSection, UnexpectedElementsAreSkipped)
{
    Loaded loaded;
    const ektest::LogWatch watch;
    // The unknown FORM contains a TEXT chunk of its own. It must be skipped as a whole, or "q"
    // would take the place of the section's one text.
    loadSection(loaded, 1, 1, chunk("JUNK", "xyz") + iff::form("MORE", chunk("TEXT", "q")) + textChunk({"kept"}));
    EXPECT_EQ(text16(loaded.section->getStr(0)->chars()), u"kept");
    EXPECT_TRUE(watch.contains("EKReport::warning: File:test.enu, Path:/DATA/LANG: Ignoring Unexpected FORM or CHUNK. "
                               "Tag at current position = 'JUNK'. LanguageSection::load:\n"));
    EXPECT_TRUE(watch.contains("Ignoring Unexpected FORM or CHUNK. Tag at current position = 'FORM'."));
}

TEST(LanguageSection, PositionWithoutATagEndsTheSection)
{
    Loaded loaded;
    const ektest::LogWatch watch;
    // Four zero bytes stand where a tag should be. Loading ends there with a warning but still
    // succeeds, and the text promised by INFO is then empty rather than null.
    loadSection(loaded, 1, 1, chunk(std::string(4, '\0'), "") + textChunk({"never read"}));
    EXPECT_EQ(text16(loaded.section->getStr(0)->chars()), u"");
    EXPECT_TRUE(watch.contains("Path:/DATA/LANG: Very Strange Error. Maybe Premature EOF? Tag at current position = "
                               "'....'. LanguageSection::load:\n"));
}

// Malformed section files stop the program with the diagnostic of the reader.
TEST(LanguageSection, MalformedFilesAreFatal)
{
    // Paths as the reader reports them, telling how deep it was when it stopped. Errors inside
    // INFO carry its name; an illegal character size or text count is reported under LANG, so it
    // is judged after INFO has been left.
    const std::string info = "Path:/DATA/LANG/INFO: ";
    const std::string lang = "Path:/DATA/LANG: ";
    const std::string text = "Path:/DATA/LANG/TEXT: ";
    const std::string tkey = "Path:/DATA/LANG/TKEY: ";
    // A label for the failure output, the whole file, and the diagnostic that must follow the file
    // name.
    struct Case {
        const char* name;
        std::string file;
        std::string message;
    };
    // Writes INFO by hand, so that single fields can take illegal values and bytes can follow the
    // last one. The fields are the language, character size, a number, the section name, another
    // number and the text count; no other chunk follows.
    const auto infoWith = [](const std::string& language, int charSize, int count, const std::string& extra) {
        const std::string data = iff::text8(language) + iff::le32(charSize) + iff::le32(0) + iff::text8("test") +
                                 iff::le32(0) + iff::le32(count) + extra;
        return iff::form("DATA", iff::form("LANG", chunk("INFO", data)));
    };
    // Overwrites the four length bytes right after the TEXT tag, big-endian, and leaves the
    // lengths of the enclosing forms as they were. The file must contain the tag.
    const auto withTextLength = [](std::string file, std::uint32_t length) {
        return file.replace(file.find("TEXT") + 4, 4, iff::be32(length));
    };
    // The rows sit just beyond a limit where they can: two texts need 6 colour values and get 4,
    // one text needs 1 font and gets 2, 1001 keys stand against 1000, and 512 bytes of language
    // leave no room for the terminator. The "s" suffix on "b\0" keeps the zero byte, which a plain
    // literal would lose; it makes one whole UTF-16 unit too many.
    const std::vector<Case> cases = {
        {"one text too many", sectionFile("enu", 1, "test", 1, textChunk({"a", "b"})),
         text + "TOO MUCH DATA! Check string count."},
        {"one text too few", sectionFile("enu", 1, "test", 3, textChunk({"a", "b"})),
         text + "NOT ENOUGH DATA! Check string count."},
        {"utf-16 text too few", sectionFile("enu", 2, "test", 2, chunk("TEXT", iff::text16le(u"a"))),
         text + "NOT ENOUGH DATA! Check string count."},
        {"utf-16 text too many", sectionFile("enu", 2, "test", 1, chunk("TEXT", iff::text16le(u"a") + "b\0"s)),
         text + "TOO MUCH DATA! Check string count."},
        {"extra data in info", infoWith("enu", 1, 1, "junk"), info + "Extra data in CHUNK INFO."},
        {"illegal character size", infoWith("enu", 3, 1, ""), lang + "Illegal character size."},
        {"no texts", infoWith("enu", 1, 0, ""), lang + "stringCount <= 0."},
        {"more texts than the file has bytes", infoWith("enu", 1, 100000000, ""),
         lang + "stringCount larger than the file."},
        {"language of 512 bytes", infoWith(std::string(512, 'e'), 1, 1, ""), info + "String too long for its buffer."},
        {"short colour chunk", sectionFile("enu", 1, "test", 2, chunk("COLR", ints({1, 2, 3, 4}))),
         "Path:/DATA/LANG/COLR: At end of CHUNK. Not enough data ?"},
        {"long font chunk", sectionFile("enu", 1, "test", 1, chunk("FONT", ints({1, 2}))),
         "Path:/DATA/LANG/FONT: extra data in CHUNK"},
        {"more than 1000 keys", sectionFile("enu", 1, "test", 1, chunk("TKEY", ints({0, 1001}))),
         tkey + "key count out of range (0-1000)."},
        {"negative key count", sectionFile("enu", 1, "test", 1, chunk("TKEY", ints({0, -1}))),
         tkey + "key count out of range (0-1000)."},
        {"text chunk longer than its form", withTextLength(sectionFile("enu", 1, "test", 1, textChunk({"a"})), 1000),
         "Path:/DATA/LANG: Cannot enter CHUNK 'TEXT'"},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        loaded.scene.write("test.enu", c.file);
        LanguageScene::start("enu");
        // The section is not required here, yet the process must still end: a malformed file is
        // fatal even where an absent one would give null.
        EXPECT_EXIT(LanguageManager::loadSection("test", "enu", "test", false, false), testing::ExitedWithCode(1),
                    literal("EKReport::fatal: File:test.enu, " + c.message))
            << c.name;
    }
}

// The accepted side of the limit: 511 bytes and their terminator fill 512, and the malformed files
// above fail with one byte more.
TEST(LanguageSection, InfoTextsOf511BytesAreAccepted)
{
    Loaded loaded;
    loaded.scene.write("test.enu", sectionFile(std::string(511, 'e'), 1, std::string(511, 's'), 1, textChunk({"a"})));
    LanguageScene::start("enu");
    // Neither INFO text matches the "test" and "enu" asked for, and the load still has to answer
    // the section it has just read.
    const LanguageSection* section = LanguageManager::loadSection("test", "enu", "test", false, true);
    EXPECT_EQ(std::string(section->getLanguage()), std::string(511, 'e'));
    EXPECT_EQ(std::string(section->getSectionName()), std::string(511, 's'));
}

// The limit of 1000 keys is inclusive. The keys run from 5000 to 5999, and asking for the last one
// shows that the whole record was kept.
TEST(LanguageSection, KeyRecordOf1000KeysIsAccepted)
{
    Loaded loaded;
    std::vector<std::int32_t> record = {0, 1000};
    for (int key = 0; key < 1000; ++key)
        record.push_back(5000 + key);
    loadSection(loaded, 1, 1, textChunk({"many"}) + chunk("TKEY", ints(record)));
    EXPECT_EQ(text16(loaded.section->getStr(5999)->chars()), u"many");
}

}  // namespace

namespace {

// Damages a file at random: a few bytes overwritten, a length field made huge, or the end cut off.
std::string damaged(std::string file, std::mt19937& random)
{
    // The file arrives by value, so the caller's copy stays whole, and the generator by reference,
    // so each call continues the sequence. The file must be longer than four bytes for the
    // arithmetic below.
    switch (random() % 3) {
    case 0:
        // One to three bytes. Positions may repeat and a new byte may equal the old one, so a file
        // can come out unchanged; the tests therefore accept a successful load too.
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
            file[random() % file.size()] = static_cast<char>(random());
        break;
    case 1: {
        // Any position that leaves room for four bytes, not just a real length field, so tags,
        // numbers and texts are hit as well.
        const std::size_t at = random() % (file.size() - 4);
        // Values from FFFFFF00 to FFFFFFFF: huge as unsigned lengths, and -256 to -1 if the bytes
        // are read as a signed number.
        file.replace(at, 4, iff::be32(0xFFFFFF00u | random() % 256));
        break;
    }
    default:
        // The new size is between 0 and one less than the old, so at least one byte goes and the
        // file may end up empty.
        file.resize(random() % file.size());
        break;
    }
    return file;
}

// Each damaged file either loads or stops with the reader's diagnostic; nothing reads past the
// bytes (the sanitizers would end the child otherwise).
TEST(LanguageSection, DamagedFilesLoadOrStopWithADiagnostic)
{
    const std::string keys = ints({0, 2, 5, 7}) + ints({1, 1, 9});
    // Contains every kind of chunk the tests above use, so that damage can reach the reading of
    // each.
    const std::string whole =
        sectionFile("enu", 1, "test", 2,
                    textChunk({"first", "second"}) + chunk("COLR", ints({1, 2, 3, 4, 5, 6})) +
                        chunk("FONT", ints({1, 2})) + chunk("POSN", ints({1, 2, 3, 4})) +
                        chunk("TIME", ints({1, 2, 3, 4})) + chunk("TKEY", keys));
    // A fixed seed makes each round repeatable, and the round number printed on failure identifies
    // the file. The standard defines the output of mt19937, and damaged uses plain remainders
    // rather than library distributions, whose results may differ between implementations.
    std::mt19937 random(1105);
    for (int round = 0; round < 60; ++round) {
        LanguageScene scene;
        scene.write("test.enu", damaged(whole, random));
        LanguageScene::start("enu");
        const auto load = [] {
            // Not required, so a null answer skips the loop and counts as a harmless outcome.
            const LanguageSection* section = LanguageManager::loadSection("test", "enu", "test", false, false);
            // Runs from one below the first index to one past the last, so the range checks of
            // getStr are exercised on damaged counts and key tables too.
            for (int n = -1; section != nullptr && n <= section->getStringCount(); ++n)
                section->getStr(n);
            std::fputs("loaded\n", stderr);
            // The same exit code as a fatal diagnostic, so one expectation covers both outcomes. A
            // crash or a sanitizer report does not give the expected text and fails the round.
            std::_Exit(1);
        };
        EXPECT_EXIT(load(), testing::ExitedWithCode(1), "EKReport::fatal: File:test\\.enu, Path:|loaded\n$")
            << round;
    }
}

// The same approach for the codes file. It is read during startup, so start itself runs in the
// child; in the parent a fatal diagnostic would end the whole test program.
TEST(LanguageManager, DamagedCodesFilesLoadOrStopWithADiagnostic)
{
    const std::string whole = iff::languageCodesFile(iff::codeChunk("deu", 'd', "Deutsch", "Deutschland") +
                                                     iff::codeChunk("fra", 'f', "Francais", "France"));
    // A generator of its own, so changing the number of section rounds does not alter the files
    // tried here.
    std::mt19937 random(1106);
    for (int round = 0; round < 30; ++round) {
        LanguageScene scene;
        scene.write("language/langcode.iff", damaged(whole, random));
        const auto start = [] {
            LanguageScene::start("deu");
            std::fputs("loaded\n", stderr);
            std::_Exit(1);
        };
        EXPECT_EXIT(start(), testing::ExitedWithCode(1), "EKReport::fatal: File:langcode\\.iff, Path:|loaded\n$")
            << round;
    }
}

}  // namespace
