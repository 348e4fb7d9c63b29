/*
 * Builds small tagged byte strings in memory, walks an Iff reader over them and checks its
 * position, lengths, tags and diagnostics. A walk enters a form, then its chunk, reads, and exits
 * in reverse order, and each step depends on the position the one before it left. Fatal cases run
 * inside EXPECT_EXIT, whose statement runs in a child process, so the parent's reader stays where
 * it was. Their expected text comes mostly from fatalText, which combines the path of open
 * elements with the four bytes at the current position.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/iff.h"
#include "support/testsupport.h"
#include "texttestsupport.h"

namespace {

using namespace texttest::iff;
using texttest::literal;

constexpr IffTag DATA = makeIffTag("DATA");
constexpr IffTag LANG = makeIffTag("LANG");
constexpr IffTag INFO = makeIffTag("INFO");
constexpr IffTag COLR = makeIffTag("COLR");
constexpr IffTag TEXT = makeIffTag("TEXT");

// A reader over a copy of the bytes that lives as long as the reader.
struct Reader {
    // The reader is handed a pointer into bytes, so bytes must be declared, and thus initialised,
    // before iff. Copying or moving a Reader would leave iff pointing at the old string's storage.
    explicit Reader(std::string data) : bytes(std::move(data)), iff(bytes.data(), static_cast<std::uint32_t>(bytes.size()))
    {
        iff.setCurrentFilename("test.iff");
    }
    std::ptrdiff_t offset() const { return iff.getDataCurrent() - bytes.data(); }

    std::string bytes;
    Iff iff;
};

// EXPECT_EXIT matches a regular expression, while these messages hold characters such as '(' and
// '?', hence the pass through literal(). In the tag argument a dot stands for a byte that does not
// print, such as a terminator.
std::string fatalText(const std::string& path, const std::string& message, const std::string& tag,
                      const std::string& function)
{
    return literal("EKReport::fatal: File:test.iff, Path:" + path + ": " + message + " Tag at current position = '" +
                   tag + "'. " + function + "\n");
}

TEST(Iff, TagsAreBigEndianCharacters)
{
    // The first character lands in the highest byte: 'D' is 0x44, 'A' 0x41 and 'T' 0x54.
    EXPECT_EQ(makeIffTag("DATA"), 0x44415441u);
    Reader reader(form("DATA", ""));
    EXPECT_EQ(reader.iff.getCurrentTag(), makeIffTag("FORM"));
    EXPECT_TRUE(reader.iff.isForm(DATA));
    // Zero matches a form of any type, but isChunk below gives it no such meaning. isChunk
    // compares only the tag itself, so it also accepts "FORM".
    EXPECT_TRUE(reader.iff.isForm(0));
    EXPECT_FALSE(reader.iff.isForm(LANG));
    EXPECT_TRUE(reader.iff.isChunk(makeIffTag("FORM")));
    EXPECT_FALSE(reader.iff.isChunk(0));
}

TEST(Iff, EnteringMovesToTheFirstChildAndRecordsLengths)
{
    Reader reader(form("DATA", chunk("INFO", "abcd")));
    EXPECT_TRUE(reader.iff.enterForm(DATA));
    // The form header takes 12 bytes: tag, length and type, four each. Its length of 16 counts the
    // type (4), the chunk header (8) and the data (4), but not its own first 8 bytes.
    EXPECT_EQ(reader.offset(), 12);
    EXPECT_EQ(reader.iff.getLastFormLength(), 16u);
    EXPECT_TRUE(reader.iff.isChunk(INFO));
    EXPECT_TRUE(reader.iff.enterChunk(INFO));
    EXPECT_EQ(reader.offset(), 20);
    EXPECT_EQ(reader.iff.getLastChunkLength(), 4u);
    EXPECT_EQ(reader.iff.charsLeft(), 4u);
    EXPECT_FALSE(reader.iff.endOfForm());
}

TEST(Iff, IntegersInBothByteOrders)
{
    Reader reader(form("DATA", chunk("INFO", "\x01\x02\x03\x04\xff\xff\xff\xff")));
    reader.iff.enterForm(DATA);
    reader.iff.enterChunk(INFO);
    // getAsInt peeks without moving, so both calls see the same four bytes and the first readInt32
    // starts on them again.
    EXPECT_EQ(reader.iff.getAsInt(Iff::ENDIAN_BIG), 0x01020304);
    EXPECT_EQ(reader.iff.getAsInt(Iff::ENDIAN_LITTLE), 0x04030201);
    EXPECT_EQ(reader.iff.readInt32(Iff::ENDIAN_LITTLE), 0x04030201);
    EXPECT_EQ(reader.iff.readInt32(Iff::ENDIAN_BIG), -1);
    EXPECT_TRUE(reader.iff.endOfForm());
}

TEST(Iff, ReadingAStringNeedsFourBytesLeft)
{
    // FORM, length 16, "DATA", chunk "INFO", length 3, "ab" and its terminator, one pad byte.
    const std::string bytes = form("DATA", chunk("INFO", text8("ab")));
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(4, 4), be32(16));
    Reader reader(bytes);
    reader.iff.enterForm(DATA);
    reader.iff.enterChunk(INFO);
    // The form's length counts the pad byte but the chunk's does not, so 3 remain. "ab" with its
    // terminator would fit in them, yet readString refuses to start with fewer than four bytes
    // left.
    EXPECT_EQ(reader.iff.charsLeft(), 3u);
    char text[16];
    EXPECT_EXIT(reader.iff.readString(text, sizeof text), testing::ExitedWithCode(1),
                fatalText("/DATA/INFO", "At end of CHUNK. Not enough data ?", "ab..", "void Iff::readString"));
}

TEST(Iff, ReadStringCopiesTheTextWithItsTerminator)
{
    Reader reader(form("DATA", chunk("INFO", text8("hello") + le32(5))));
    reader.iff.enterForm(DATA);
    reader.iff.enterChunk(INFO);
    // Filled with 'x' so that a terminator left uncopied would show up as trailing characters in
    // the comparison.
    char text[16] = "xxxxxxxxxxxxxxx";
    reader.iff.readString(text, sizeof text);
    EXPECT_STREQ(text, "hello");
    // The string used six of the chunk's ten bytes. Nothing is skipped for alignment inside a
    // chunk, so the integer follows directly.
    EXPECT_EQ(reader.iff.charsLeft(), 4u);
    EXPECT_EQ(reader.iff.readInt32(Iff::ENDIAN_LITTLE), 5);
}

TEST(Iff, ExitChunkSkipsDataAndPad)
{
    Reader reader(form("DATA", chunk("INFO", "abcde") + chunk("TEXT", "xy")));
    reader.iff.enterForm(DATA);
    const std::ptrdiff_t chunkStart = reader.offset();
    reader.iff.enterChunk(INFO);
    EXPECT_TRUE(reader.iff.exitChunk(INFO, Iff::EXIT_SKIP_REST));
    // Header 8, data 5 and one pad byte that brings the odd length to an even one. Without the pad
    // step the next tag would be read one byte early.
    EXPECT_EQ(reader.offset() - chunkStart, 14);
    EXPECT_TRUE(reader.iff.isChunk(TEXT));
}

TEST(Iff, ExitChunkAtEndRefusesDataLeftAndNamesThePath)
{
    Reader reader(form("DATA", form("LANG", chunk("COLR", ints({1, 2, 3})))));
    reader.iff.enterForm(DATA);
    reader.iff.enterForm(LANG);
    reader.iff.enterChunk(COLR);
    reader.iff.readInt32(Iff::ENDIAN_LITTLE);
    // One integer of three has been read, so eight bytes remain and EXIT_AT_END refuses them.
    // EXIT_SKIP_REST would step over them.
    EXPECT_EXIT(reader.iff.exitChunk(COLR, Iff::EXIT_AT_END), testing::ExitedWithCode(1),
                fatalText("/DATA/LANG/COLR", "extra data in CHUNK", "....", "bool Iff::exitChunk (IffTag tag)"));
}

TEST(Iff, ExitFormOfTheLastChildEndsTheParent)
{
    Reader reader(form("DATA", chunk("INFO", "ab") + form("LANG", chunk("TEXT", "x"))));
    reader.iff.enterForm(DATA);
    reader.iff.enterChunk(INFO);
    reader.iff.exitChunk(INFO, Iff::EXIT_SKIP_REST);
    EXPECT_FALSE(reader.iff.endOfForm());
    reader.iff.enterForm(LANG);
    reader.iff.enterChunk(TEXT);
    reader.iff.exitChunk(TEXT, Iff::EXIT_SKIP_REST);
    EXPECT_TRUE(reader.iff.endOfForm());
    reader.iff.exitForm(LANG);
    // LANG is the last child, so leaving it puts the position at the end of DATA too. Once DATA is
    // left nothing is open, and endOfForm answers false even at the end of the bytes.
    EXPECT_TRUE(reader.iff.endOfForm());
    reader.iff.exitForm(DATA);
    EXPECT_EQ(reader.offset(), static_cast<std::ptrdiff_t>(reader.bytes.size()));
    EXPECT_FALSE(reader.iff.endOfForm());
}

TEST(Iff, FormOfAnyTypeAndChunkTagZero)
{
    Reader reader(form("ABCD", chunk("INFO", "")));
    // Entering with 0 records the type actually found, which is why the path below reads "/ABCD".
    EXPECT_TRUE(reader.iff.enterForm(0));
    EXPECT_EXIT(reader.iff.enterChunk(0), testing::ExitedWithCode(1),
                fatalText("/ABCD", "Cannot enter CHUNK '....'", "INFO", "bool Iff::enterChunk (IffTag tag)"));
    EXPECT_EXIT(reader.iff.enterChunk(TEXT), testing::ExitedWithCode(1),
                fatalText("/ABCD", "Cannot enter CHUNK 'TEXT'", "INFO", "bool Iff::enterChunk (IffTag tag)"));
}

TEST(Iff, WrongFormTypeIsFatal)
{
    Reader reader(form("DATA", ""));
    EXPECT_EXIT(reader.iff.enterForm(LANG), testing::ExitedWithCode(1),
                fatalText("", "Cannot enter FORM 'LANG'", "FORM", "bool Iff::enterForm (IffTag tag)"));
}

TEST(Iff, DeepNestingGrowsTheStack)
{
    constexpr int LEVELS = 150;
    // Built from the inside out: the chunk takes 12 bytes and each form adds 12 in front, 1812 in
    // all. Every form therefore ends at the same byte, and endOfForm holds before each exit.
    std::string bytes = chunk("TEXT", "deep");
    for (int i = 0; i < LEVELS; ++i)
        bytes = form("DATA", bytes);
    Reader reader(bytes);
    for (int i = 0; i < LEVELS; ++i)
        reader.iff.enterForm(DATA);
    reader.iff.enterChunk(TEXT);
    EXPECT_EQ(std::string(reader.iff.getDataCurrent(), 4), "deep");
    reader.iff.exitChunk(TEXT, Iff::EXIT_SKIP_REST);
    for (int i = 0; i < LEVELS; ++i) {
        EXPECT_TRUE(reader.iff.endOfForm());
        reader.iff.exitForm(DATA);
    }
    EXPECT_EQ(reader.offset(), static_cast<std::ptrdiff_t>(reader.bytes.size()));
}

TEST(Iff, ExitsAndCountsWithNothingOpenAreFatal)
{
    Reader reader(form("DATA", ""));
    // The path is empty because nothing has been entered. With tag 0 the exit messages leave out
    // the quoted name, unlike those of enterChunk.
    EXPECT_EXIT(reader.iff.exitChunk(INFO, Iff::EXIT_SKIP_REST), testing::ExitedWithCode(1),
                fatalText("", "depth <= 0. Cannot exit CHUNK 'INFO'", "FORM", "bool Iff::exitChunk (IffTag tag)"));
    EXPECT_EXIT(reader.iff.exitChunk(0, Iff::EXIT_SKIP_REST), testing::ExitedWithCode(1),
                fatalText("", "depth <= 0. Cannot exit CHUNK", "FORM", "bool Iff::exitChunk (IffTag tag)"));
    EXPECT_EXIT(reader.iff.exitForm(0), testing::ExitedWithCode(1),
                fatalText("", "depth <= 0. Cannot exit FORM", "FORM", "bool Iff::exitForm (IffTag tag)"));
    EXPECT_EXIT(reader.iff.charsLeft(), testing::ExitedWithCode(1),
                fatalText("", "depth <= 0", "FORM", "unsigned int Iff::charsLeft (void)"));
    EXPECT_FALSE(reader.iff.endOfForm());
}

TEST(Iff, NoDataIsFatal)
{
    Iff iff(nullptr, 0);
    // The message names isForm because enterForm asks it first. The pattern is written by hand, as
    // the source path before iff.cpp can vary.
    EXPECT_EXIT(iff.enterForm(DATA), testing::ExitedWithCode(1),
                "EKReport::fatal: FILE:.*iff\\.cpp, Function:Iff::isForm: no current data!");
}

TEST(Iff, WarningDiagnosticCarriesThePathAndGoesOn)
{
    Reader reader(form("DATA", form("LANG", chunk("COLR", ""))));
    reader.iff.enterForm(DATA);
    reader.iff.enterForm(LANG);
    const ektest::LogWatch watch;
    // The false argument makes this a warning, so the walk can continue and skipElement then
    // passes the empty COLR chunk without entering it.
    reader.iff.error("Reader::read:", "Ignoring Unexpected FORM or CHUNK.", false);
    EXPECT_EQ(watch.text(), "EKReport::warning: File:test.iff, Path:/DATA/LANG: Ignoring Unexpected FORM or CHUNK. "
                            "Tag at current position = 'COLR'. Reader::read:\n");
    reader.iff.skipElement();
    EXPECT_TRUE(reader.iff.endOfForm());
}

TEST(Iff, MissingPadAtTheEndOfTheParentIsForgiven)
{
    // A FORM whose length leaves out the pad byte of its last chunk.
    std::string bytes = "FORM" + be32(4 + 8 + 3) + "DATA" + "INFO" + be32(3) + "abc";
    Reader reader(bytes);
    reader.iff.enterForm(DATA);
    reader.iff.enterChunk(INFO);
    // The chunk's data ends at offset 23, as does the form (8 + 15). Stepping over a pad would
    // land on 24, outside the parent.
    reader.iff.exitChunk(INFO, Iff::EXIT_SKIP_REST);
    EXPECT_TRUE(reader.iff.endOfForm());
}

// Malformed bytes stop the program with the diagnostic instead of being read past their end.
TEST(Iff, MalformedBytesAreFatal)
{
    struct Case {
        const char* name;
        std::string bytes;
        // Captureless lambdas convert to this plain function pointer. Each one does the valid
        // steps first, so that only its last call is fatal.
        void (*walk)(Iff&);
        std::string expected;
    };
    const Case cases[] = {
        {"form longer than the bytes", "FORM" + be32(100) + "DATA", [](Iff& iff) { iff.enterForm(DATA); },
         fatalText("", "Cannot enter FORM 'DATA'", "FORM", "bool Iff::enterForm (IffTag tag)")},
        {"form length below its type", "FORM" + be32(2) + "DATA", [](Iff& iff) { iff.enterForm(DATA); },
         fatalText("", "Cannot enter FORM 'DATA'", "FORM", "bool Iff::enterForm (IffTag tag)")},
        {"form header cut short", "FORM" + be32(4), [](Iff& iff) { iff.enterForm(0); },
         fatalText("", "Cannot enter FORM '....'", "FORM", "bool Iff::enterForm (IffTag tag)")},
        {"chunk longer than its form", form("DATA", chunk("INFO", "abcd")).replace(16, 4, be32(5)),
         [](Iff& iff) {
             // Offset 16 is the chunk's length field, after the 12-byte form header and the
             // chunk's tag. It now claims 5 bytes where the form holds 4.
             iff.enterForm(DATA);
             iff.enterChunk(INFO);
         },
         fatalText("/DATA", "Cannot enter CHUNK 'INFO'", "INFO", "bool Iff::enterChunk (IffTag tag)")},
        {"chunk header cut short", "FORM" + be32(10) + "DATA" + "INFO" + "ab",
         [](Iff& iff) {
             // A form length of 10 leaves 6 bytes after the type, two short of a chunk header.
             iff.enterForm(DATA);
             iff.enterChunk(INFO);
         },
         fatalText("/DATA", "Cannot enter CHUNK 'INFO'", "INFO", "bool Iff::enterChunk (IffTag tag)")},
        {"string without terminator", form("DATA", chunk("INFO", "abcdef")),
         [](Iff& iff) {
             iff.enterForm(DATA);
             iff.enterChunk(INFO);
             char text[16];
             // The buffer has room to spare, so it is the chunk's end that stops the search for a
             // terminator.
             iff.readString(text, sizeof text);
         },
         fatalText("/DATA/INFO", "At end of CHUNK. Not enough data ?", "abcd", "void Iff::readString")},
        {"string longer than its buffer", form("DATA", chunk("INFO", text8("abcdefgh"))),
         [](Iff& iff) {
             iff.enterForm(DATA);
             iff.enterChunk(INFO);
             char text[8];
             // Eight characters and the terminator need nine bytes, one more than the buffer has.
             iff.readString(text, sizeof text);
         },
         fatalText("/DATA/INFO", "String too long for its buffer.", "abcd", "void Iff::readString")},
        {"integer past the chunk", form("DATA", chunk("INFO", "abc") + chunk("TEXT", "abcd")),
         [](Iff& iff) {
             iff.enterForm(DATA);
             iff.enterChunk(INFO);
             // Four bytes do follow in memory, counting the pad, but the limit is the chunk's
             // three.
             iff.readInt32(Iff::ENDIAN_LITTLE);
         },
         fatalText("/DATA/INFO", "At end of CHUNK. Not enough data ?", "abc.", "int Iff::readInt32")},
        {"peek past the chunk", form("DATA", chunk("INFO", "ab")),
         [](Iff& iff) {
             iff.enterForm(DATA);
             iff.enterChunk(INFO);
             iff.getAsInt(Iff::ENDIAN_BIG);
         },
         fatalText("/DATA/INFO", "At end of CHUNK. Not enough data ?", "ab..", "int Iff::getAsInt")},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case, over its own copy of the bytes.
        Reader reader(c.bytes);
        EXPECT_EXIT(c.walk(reader.iff), testing::ExitedWithCode(1), c.expected) << c.name;
    }
}

TEST(Iff, TagBeyondTheInnermostElementReadsAsNone)
{
    Reader reader(form("DATA", chunk("INFO", "ab")) + chunk("TEXT", "abcd"));
    reader.iff.enterForm(DATA);
    reader.iff.enterChunk(INFO);
    // Only two bytes are left in INFO, too few for a tag. The TEXT chunk behind them lies outside
    // the open elements, so the answer is 0, and even the any-type isForm(0) fails.
    EXPECT_EQ(reader.iff.getCurrentTag(), 0u);
    EXPECT_FALSE(reader.iff.isChunk(TEXT));
    EXPECT_FALSE(reader.iff.isForm(0));
}

}  // namespace
