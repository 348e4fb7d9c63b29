// The journal: 101 lines keep the newest 100 and a journal window showing the oldest at its top
// moves to the next; texts shown again are not journalled; the journal file in both line forms
// equals its golden file, is created private, appends, and is never written through a link; the
// journal window follows new lines unless its scroll lock is on, and its thumb and resize. Over a
// real connection to the sample world's server, "hello" and Enter on the speech line go out as
// 0x03 (0xAD in Unicode mode) and the server's echo shows over the player and in the journal.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/settings.h"
#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/thumbgump.h"
#include "gui/unicodebarkgump.h"
#include "guitest.h"
#include "ingame/textgump.h"
#include "ingame/textmanager.h"
#include "loopbackworld.h"
#include "support/testsupport.h"
#include "world/barkinfo.h"

namespace {

// A missing line, or one without an 8-bit text, reads as an empty string, so a comparison fails
// instead of crashing.
std::string Line(const JOURNAL_LINE* line)
{
    return line != nullptr && line->text != nullptr ? line->text : "";
}

// The journal and its file settings are globals, so the fixture saves them, starts each test with
// an empty journal and no file name, and puts them back afterwards.
class Journal : public guitest::WindowTest {
protected:
    Journal() : savedSave(saveJournal), savedUnicode(journalSaveUnicode), savedName(journalFileName)
    {
        TextManager::startup();
        journalFileName = nullptr;
    }
    // The file is closed before its name is freed, and the windows close before the journal shuts
    // down, because a journal window points into the lines. The test's own file name is deleted;
    // the saved one is only put back.
    ~Journal() override
    {
        if (journalfp != nullptr)
            std::fclose(journalfp);
        journalfp = nullptr;
        delete[] journalFileName;
        journalFileName = savedName;
        saveJournal = savedSave;
        journalSaveUnicode = savedUnicode;
        rebark = 0;
        CGumpManager::shutdown();
        TextManager::shutdown();
    }

    // The journal file at `path` in the given line form.
    void WriteTo(const std::string& path, bool unicode)
    {
        saveJournal = true;
        journalSaveUnicode = unicode;
        journalFileName = new char[path.size() + 1];
        std::copy(path.c_str(), path.c_str() + path.size() + 1, journalFileName);
    }
    static std::string FileBytes(const std::string& path)
    {
        // Written lines may still be in the stream's buffer, so it is flushed before the file is
        // read. At least one line must have opened the file by then.
        std::fflush(journalfp);
        return ektest::readFile(path);
    }
    static void AddLines(int count, int first = 0)
    {
        // Each text carries its number, so a check can tell which lines are left; `first`
        // continues the count of an earlier call.
        for (int i = first; i < first + count; ++i)
            TextManager::AddText(("line " + std::to_string(i)).c_str(), 0, 1);
    }

    ektest::TempDir dir;

private:
    bool savedSave;
    bool savedUnicode;
    char* savedName;
};

TEST_F(Journal, TheHundredAndFirstLineEvictsTheOldestAndMovesAWindowShowingIt)
{
    AddLines(3);
    auto* window = EK_NEW CTextGump(0, 0);
    window->PutInGump(nullptr);
    // Frame 1 of the lock button is the locked state. It stops the window from following new
    // lines, so only the eviction can move its view.
    window->lockButton->curFrame = 1;
    window->topLine = TextManager::textbuf;
    // Numbers 3 to 99 fill the journal to exactly 100 lines, with nothing evicted yet.
    AddLines(97, 3);
    EXPECT_EQ(TextManager::numLines, 100);
    EXPECT_EQ(window->topLine, TextManager::textbuf) << "locked, the view stays";
    AddLines(1, 100);
    EXPECT_EQ(TextManager::numLines, 100);
    EXPECT_EQ(Line(TextManager::textbuf), "line 1");
    EXPECT_EQ(Line(TextManager::textbufend), "line 100");
    EXPECT_EQ(TextManager::textbuf->previous, nullptr);
    EXPECT_EQ(window->topLine, TextManager::textbuf);
    EXPECT_EQ(window->topOffset, 0);
    int counted = 0;
    // Walks back from the newest line, which checks the `previous` links as well as the counter.
    for (const JOURNAL_LINE* line = TextManager::textbufend; line != nullptr; line = line->previous)
        ++counted;
    EXPECT_EQ(counted, 100);
}

TEST_F(Journal, TextsShownAgainAreNotJournalled)
{
    WriteTo(dir.path() + "/journal.txt", false);
    // rebark marks texts as shown again. Both ways in are tried, the journal call itself and a
    // system message.
    rebark = 1;
    TextManager::AddText("again", 0, 1);
    ShowSystemMessage(0, 3, "again");
    rebark = 0;
    EXPECT_EQ(TextManager::numLines, 0);
    EXPECT_EQ(journalfp, nullptr) << "not even the file was opened";
}

TEST_F(Journal, AHueOfTheDisallowedListIsJournalledAsZero)
{
    TextManager::disallowedJournalHueList[0] = 38;
    TextManager::num_disallowedJournalHueList = 1;
    TextManager::AddText("red", 38, 1);
    TextManager::AddText("blue", 99, 1);
    // The list is emptied again through its count, so later tests do not inherit hue 38.
    TextManager::num_disallowedJournalHueList = 0;
    EXPECT_EQ(TextManager::textbuf->hue, 0);
    EXPECT_EQ(TextManager::textbufend->hue, 99);
}

// An 8-bit line, a wide line with letters outside ASCII and one beyond Latin-1, and an empty line.
// Both file forms get the same three, so each has to convert one kind of text.
void WriteGoldenLines()
{
    TextManager::AddText("hello world", 0, 1);
    const std::u16string wide = u"gr\u00fc\u00dfe \u0416";
    TextManager::AddTextUnicode(reinterpret_cast<const std::uint16_t*>(wide.c_str()), 0, 1);
    TextManager::AddText("", 0, 1);
}

struct FileForm {
    const char* name;
    bool unicode;
    const char* golden;
};

class JournalFile : public Journal, public testing::WithParamInterface<FileForm> {};

TEST_P(JournalFile, HoldsEveryLineInItsFormCreatedPrivate)
{
    const std::string path = dir.path() + "/journal";
    WriteTo(path, GetParam().unicode);
    WriteGoldenLines();
    // FileBytes flushes the stream first, so the comparison covers all three lines.
    EXPECT_EQ(FileBytes(path), ektest::readFile(std::string(INGAME_GOLDEN_DIR) + "/" + GetParam().golden));
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Owner read and write only; the mask leaves just the permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_P(JournalFile, AppendsToWhatTheFileHeld)
{
    const std::string path = dir.path() + "/journal";
    ektest::writeFile(path, "kept\n");
    WriteTo(path, GetParam().unicode);
    TextManager::AddText("x", 0, 1);
    const std::string bytes = FileBytes(path);
    EXPECT_EQ(bytes.substr(0, 5), "kept\n");
    // In UTF-16 the low byte comes first, so x and the line end take four bytes. The length 4 is
    // given because the text contains zeros. Nothing else may follow the kept text, not even a
    // byte order mark.
    EXPECT_EQ(bytes.substr(5), GetParam().unicode ? std::string("x\0\n\0", 4) : std::string("x\n"));
}

TEST_P(JournalFile, IsNeverWrittenThroughALinkPlantedAtItsName)
{
    const std::string target = dir.path() + "/target";
    ektest::writeFile(target, "untouched");
    const std::string path = dir.path() + "/journal";
    // The journal's path is a link to another file before anything opens it, so the open has to
    // fail rather than follow it.
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    WriteTo(path, GetParam().unicode);
    TextManager::AddText("secret", 0, 1);
    EXPECT_EQ(journalfp, nullptr);
    EXPECT_EQ(ektest::readFile(target), "untouched");
    EXPECT_EQ(TextManager::numLines, 1) << "the journal itself keeps the line";
}

INSTANTIATE_TEST_SUITE_P(Forms, JournalFile,
                         testing::Values(FileForm{"EightBit", false, "journal-8bit.txt"},
                                         FileForm{"Utf16", true, "journal-utf16.bin"}),
                         [](const testing::TestParamInfo<FileForm>& info) { return std::string(info.param.name); });

TEST_F(Journal, TheWindowFollowsNewLinesUnlessLockedAndJumpsToTheEndWhenUnlocked)
{
    AddLines(40);
    auto* window = EK_NEW CTextGump(0, 0);
    window->PutInGump(nullptr);
    const JOURNAL_LINE* atEnd = window->topLine;
    ASSERT_NE(atEnd, TextManager::textbuf) << "40 lines do not fit";
    AddLines(1, 40);
    // Every line here is one row high, so a single new line moves the view by exactly one.
    EXPECT_EQ(window->topLine, atEnd->next) << "unlocked, the view moves one line on";

    // Scrolling back sets the lock by itself, so the three lines added next must not move the
    // view.
    window->ScrollUp();
    EXPECT_TRUE(window->ScrollLocked());
    const JOURNAL_LINE* held = window->topLine;
    const int heldOffset = window->topOffset;
    AddLines(3, 41);
    EXPECT_EQ(window->topLine, held);
    EXPECT_EQ(window->topOffset, heldOffset);

    // Does by hand what a click on the button would: change its frame, then report the switch.
    window->lockButton->curFrame = 0;
    window->LockSwitched();
    const JOURNAL_LINE* end = window->topLine;
    // Positioning at the end again must change nothing, which shows that unlocking had already
    // gone there.
    window->PositionAtEnd();
    EXPECT_EQ(window->topLine, end);
}

TEST_F(Journal, TheThumbAtItsEndsShowsTheOldestAndTheNewestLine)
{
    AddLines(30);
    auto* window = EK_NEW CTextGump(0, 0);
    window->PutInGump(nullptr);
    window->HandleThumbMove(0, 100, window->thumb);
    EXPECT_EQ(window->topLine, TextManager::textbuf);
    EXPECT_EQ(window->topOffset, 0);
    window->HandleThumbMove(100, 100, window->thumb);
    EXPECT_EQ(window->topLine, TextManager::textbufend);
    // At the far end only the last pixel row of the newest line is left at the top of the view.
    EXPECT_EQ(window->topOffset, window->WrappedHeight(TextManager::textbufend) - 1);
    window->HandleThumbMove(50, 100, window->thumb);
    EXPECT_NE(window->topLine, TextManager::textbuf);
    EXPECT_NE(window->topLine, TextManager::textbufend);
}

TEST_F(Journal, ResizingChangesTheHeightAndMovesTheLowerChildren)
{
    auto* window = EK_NEW CTextGump(0, 0);
    window->PutInGump(nullptr);
    const int width = window->width;
    const int lockY = window->lockButton->y;
    const int travelEnd = window->thumb->travelMaxY;
    window->HandleResize(width, 400, 0);
    EXPECT_EQ(window->width, width);
    EXPECT_EQ(window->height, 400);
    // The lock button and the thumb's travel end keep their distance from the bottom: both move by
    // 100, as the window grows from 300 to 400.
    EXPECT_EQ(window->lockButton->y, lockY + 100);
    EXPECT_EQ(window->thumb->travelMaxY, travelEnd + 100);
    EXPECT_EQ(window->textRect.bottom, 400 - 78);
}

class SpeechLoopback : public loopbacktest::LoopbackWorld {
protected:
    // Unicode speech is a global switch, so it is turned off for the tests that follow.
    ~SpeechLoopback() override { unicodeSpeech = false; }
};

TEST_F(SpeechLoopback, HelloIsSaidAndItsEchoShowsOverThePlayerAndInTheJournal)
{
    ASSERT_TRUE(connected);
    Type("hello");
    CApp::HandleChar(loopbacktest::ENTER);
    // The echo comes over a real connection, so the test polls until the player has a bark instead
    // of expecting one at once.
    ASSERT_TRUE(PollUntil([] { return pPlayerObject->pBarks != nullptr; })) << "no echo";
    EXPECT_STREQ(pPlayerObject->pBarks->text.chars(), "hello");
    EXPECT_EQ(Line(TextManager::textbufend), "Wanderer: hello");
    // The connection is ended before the server's record is read, so what was said has fully
    // arrived.
    ASSERT_TRUE(Disconnect()) << run.Server().Failure();
    const std::vector<loopbacktest::Bytes> said = Received(0x03);
    ASSERT_EQ(said.size(), 1u);
    // Mode 0, hue 946, font 3, the text and its 0.
    EXPECT_EQ(said[0], (loopbacktest::Bytes{0x03, 0x00, 0x0E, 0x00, 0x03, 0xB2, 0x00, 0x03, 'h', 'e', 'l', 'l', 'o', 0}));
}

TEST_F(SpeechLoopback, InUnicodeModeHelloGoesAsUtf16AndComesBackSo)
{
    ASSERT_TRUE(connected);
    unicodeSpeech = true;
    Type("hello");
    CApp::HandleChar(loopbacktest::ENTER);
    ASSERT_TRUE(PollUntil([] { return pPlayerObject->pBarks != nullptr; })) << "no echo";
    // The bark's name tells which kind of window was made, here the Unicode one.
    EXPECT_STREQ(pPlayerObject->pBarks->name, CUnicodeBarkGump::NAME);
    ASSERT_NE(TextManager::textbufend, nullptr);
    // Checked first, because wideText is read only for a line marked as Unicode.
    ASSERT_EQ(TextManager::textbufend->unicode, 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(TextManager::textbufend->wideText)), u"Wanderer: hello");
    ASSERT_TRUE(Disconnect()) << run.Server().Failure();
    const std::vector<loopbacktest::Bytes> said = Received(0xAD);
    ASSERT_EQ(said.size(), 1u);
    // Length 0x18 is 24: 8 bytes, the language "ENU" with its 0, five letters of two bytes and a
    // two-byte 0. On the wire the high byte comes first, unlike in the journal file.
    EXPECT_EQ(said[0], (loopbacktest::Bytes{0xAD, 0x00, 0x18, 0x00, 0x03, 0xB2, 0x00, 0x03, 'E', 'N', 'U', 0, 0, 'h', 0,
                                            'e', 0, 'l', 0, 'l', 0, 'o', 0, 0}));
}

}  // namespace
