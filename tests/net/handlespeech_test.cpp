// The server's texts: 0x1C and 0xAE by mode (over the speaker, a label, a lasting text, a
// broadcast, nothing), the ignore list, the death fade, and hostile packets: texts and names
// without their terminator, a packet shorter than its header, a UTF-16 text of an odd byte count
// and one of 5000 units, each refused or cut inside the packet.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "gui/unicodebarkgump.h"
#include "ingame/textmanager.h"
#include "render/dirtyrects.h"
#include "world/mobile.h"
#include "world/objecttexts.h"
#include "worldpackets.h"

namespace {

using namespace nettest;

constexpr std::uint32_t SPEAKER = 0x00000444;
// Used as the serial of texts that no object speaks.
constexpr std::uint32_t NOBODY = 0xFFFFFFFFu;
constexpr std::uint16_t HUE = 0x0035;
constexpr std::uint16_t FONT = 3;

// High byte first. The casts drop the higher bits, which lets Add32 pass its whole value for the
// low half.
void Add16(Bytes& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// SPEAKER, 0x00000444, becomes 00 00 04 44.
void Add32(Bytes& bytes, std::uint32_t value)
{
    Add16(bytes, value >> 16);
    Add16(bytes, value);
}

// Pads with zeros up to width and cuts what is longer. A text of width characters or more
// therefore leaves no terminator, which the test with a name of 30 letters relies on.
void AddField(Bytes& bytes, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// Writes the total size into bytes 1 and 2, high byte first. The packet must already hold these
// two bytes, and any change of size afterwards needs another call.
Bytes WithLength(Bytes bytes)
{
    bytes[1] = static_cast<std::uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    return bytes;
}

// 0x1C with the text's bytes as given (a terminator only when `terminated`).
Bytes Text(std::uint32_t serial, std::uint8_t mode, const std::string& name, const std::string& text,
           bool terminated = true)
{
    // The two zeros hold the place of the length that WithLength fills in at the end. The fixed
    // fields take 44 bytes before the text.
    Bytes bytes{0x1C, 0, 0};
    Add32(bytes, serial);
    Add16(bytes, 0x190);
    bytes.push_back(mode);
    Add16(bytes, HUE);
    Add16(bytes, FONT);
    AddField(bytes, name, 30);
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (terminated)
        bytes.push_back(0);
    return WithLength(bytes);
}

// 0xAE with the units big-endian, then the 0 unit when `terminated`.
Bytes UnicodeText(std::uint32_t serial, std::uint8_t mode, const std::string& name, const std::u16string& text,
                  bool terminated = true)
{
    // Four bytes of language make the fixed part 48 bytes, against 44 in the 8-bit form.
    Bytes bytes{0xAE, 0, 0};
    Add32(bytes, serial);
    Add16(bytes, 0x190);
    bytes.push_back(mode);
    Add16(bytes, HUE);
    Add16(bytes, FONT);
    AddField(bytes, "DEU", 4);
    AddField(bytes, name, 30);
    for (const char16_t unit : text)
        Add16(bytes, unit);
    if (terminated)
        Add16(bytes, 0);
    return WithLength(bytes);
}

// Reads the last journal line in either form, or "" when there is none. Units from 128 up become
// '?', so use NewestJournalUnits to check other letters.
std::string NewestJournalLine()
{
    const JOURNAL_LINE* line = TextManager::textbufend;
    if (line == nullptr)
        return "";
    if (line->unicode == 0)
        return line->text;
    std::string narrow;
    for (const std::uint16_t* unit = line->wideText; *unit != 0; ++unit)
        narrow += *unit < 128 ? static_cast<char>(*unit) : '?';
    return narrow;
}

// Also empty when the newest line is an 8-bit one, so a match proves that the line was stored as
// UTF-16.
std::u16string NewestJournalUnits()
{
    const JOURNAL_LINE* line = TextManager::textbufend;
    return line != nullptr && line->unicode != 0 ? std::u16string(reinterpret_cast<const char16_t*>(line->wideText))
                                                 : u"";
}

class SpeechPackets : public WorldPackets {
protected:
    SpeechPackets()
    {
        speaker = EK_NEW CMobile(SPEAKER, datagen::world::body::HUMAN, 0);
        speaker->ToWorld(Coords(CENTRE_X + 1, CENTRE_Y, 0));
    }
    ~SpeechPackets() override
    {
        // These are globals and statics that a test may have changed; left as they are, they would
        // silence or add texts in the next test.
        fadingScreen = 0;
        CApp::numIgnores = 0;
        ObjectTexts::DeleteChain(CGumpManager::pNullBarks);
    }

    // The text at the head of the chain of barks that belong to no object, or "" when the chain is
    // empty.
    static std::string SystemText()
    {
        return CGumpManager::pNullBarks != nullptr ? CGumpManager::pNullBarks->text.chars() : "";
    }
    std::string SpeakerText() const { return speaker->pBarks != nullptr ? speaker->pBarks->text.chars() : ""; }

    CMobile* speaker = nullptr;
};

TEST_F(SpeechPackets, SpeechGoesOverItsSpeakerAndIntoTheJournalAfterTheName)
{
    Dispatch(Text(SPEAKER, 0, "Tamsin", "good day"));
    EXPECT_EQ(SpeakerText(), "good day");
    EXPECT_EQ(speaker->pBarks->hue, HUE);
    EXPECT_EQ(NewestJournalLine(), "Tamsin: good day");
    Dispatch(UnicodeText(SPEAKER, 9, "Tamsin", u"gr\u00fc\u00df dich"));
    ASSERT_NE(speaker->pBarks, nullptr);
    // The cast holds because the UTF-16 text just dispatched is now at the head of the speaker's
    // chain.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(
                  static_cast<CUnicodeBarkGump*>(speaker->pBarks)->wideText.chars())),
              u"gr\u00fc\u00df dich");
    EXPECT_STREQ(speaker->pBarks->language, "DEU");
    EXPECT_EQ(NewestJournalUnits(), u"Tamsin: gr\u00fc\u00df dich");
}

TEST_F(SpeechPackets, BroadcastsReadAsSystemTextsInBothForms)
{
    Dispatch(Text(NOBODY, 1, "", "the server restarts"));
    // An empty name is replaced by "[System]"; the broadcast further down keeps the name it came
    // with.
    EXPECT_EQ(SystemText(), "[System]: the server restarts");
    EXPECT_EQ(NewestJournalLine(), "[System]: the server restarts");
    Dispatch(Text(SPEAKER, 1, "Gamemaster", "hello all"));
    EXPECT_EQ(SystemText(), "Gamemaster: hello all");
    EXPECT_EQ(SpeakerText(), "") << "a broadcast is never over its speaker";
    // The UTF-16 broadcast is shown like its 8-bit twin.
    Dispatch(UnicodeText(NOBODY, 1, "", u"w\u00e4rtung"));
    EXPECT_EQ(NewestJournalUnits(), u"[System]: w\u00e4rtung");
}

TEST_F(SpeechPackets, ModesMakeLabelsLastingTextsOrNothing)
{
    Dispatch(Text(SPEAKER, 6, "Tamsin", "a label"));
    EXPECT_EQ(NewestJournalLine(), "You see: a label");
    Dispatch(Text(SPEAKER, 10, "Tamsin", "lasting"));
    ASSERT_NE(speaker->pBarks, nullptr);
    EXPECT_TRUE(speaker->pBarks->IsNonDisposable());
    // Mode 7 removes the disposable texts before it adds its own, so the lasting one is the next
    // older in the chain.
    Dispatch(Text(SPEAKER, 7, "Tamsin", "erasing"));
    EXPECT_EQ(SpeakerText(), "erasing");
    EXPECT_EQ(ObjectTexts::Older(speaker->pBarks)->text.chars(), std::string("lasting"))
        << "only the disposable texts go";
    // Taken here so that the four packets below can be shown to add no line. Mode 10 lasts in the
    // 8-bit form only; as UTF-16 it is dropped.
    const int lines = TextManager::numLines;
    Dispatch(Text(SPEAKER, 5, "Tamsin", "nothing"));
    Dispatch(Text(SPEAKER, 11, "Tamsin", "nothing"));
    Dispatch(UnicodeText(SPEAKER, 10, "Tamsin", u"nothing"));
    Dispatch(UnicodeText(SPEAKER, 5, "Tamsin", u"nothing"));
    EXPECT_EQ(TextManager::numLines, lines);
}

TEST_F(SpeechPackets, AnIgnoredSpeakerIsDroppedAndAnUnknownOneShownAsASystemText)
{
    CApp::IgnoreIdList[0] = SPEAKER;
    // The list is read up to this count, so the entry and the count have to be set together.
    CApp::numIgnores = 1;
    const int lines = TextManager::numLines;
    Dispatch(Text(SPEAKER, 0, "Tamsin", "ignored"));
    Dispatch(UnicodeText(SPEAKER, 0, "Tamsin", u"ignored"));
    EXPECT_EQ(SpeakerText(), "");
    EXPECT_EQ(TextManager::numLines, lines);
    // No object has this serial, so the text goes to the system chain, and there without the
    // speaker's name.
    Dispatch(Text(0x00000999, 0, "Stranger", "who am I"));
    EXPECT_EQ(SystemText(), "who am I");
}

TEST_F(SpeechPackets, NothingIsShownWhileTheScreenFadesToDeath)
{
    // Set by hand in place of a real death; the destructor clears it again.
    fadingScreen = 5;
    Dispatch(Text(SPEAKER, 0, "Tamsin", "unheard"));
    Dispatch(UnicodeText(NOBODY, 0, "", u"unheard"));
    EXPECT_EQ(TextManager::numLines, 0);
}

TEST_F(SpeechPackets, TextsAndNamesWithoutTerminatorAreCutAtTheirEnds)
{
    // The name fills all 30 bytes and the text follows directly, so a reader looking for a 0 would
    // run from one into the other. The journal keeps 29 letters.
    Dispatch(Text(SPEAKER, 0, std::string(30, 'N'), "no end", false));
    EXPECT_EQ(SpeakerText(), "no end");
    EXPECT_EQ(NewestJournalLine(), std::string(29, 'N') + ": no end") << "the name is cut to the journal's field";
    Dispatch(UnicodeText(SPEAKER, 0, "Tamsin", u"open", false));
    EXPECT_EQ(NewestJournalUnits(), u"Tamsin: open");
}

TEST_F(SpeechPackets, APacketShorterThanItsHeaderIsRefused)
{
    const int lines = TextManager::numLines;
    // Of 45 bytes 25 are left, which ends inside the name. The UTF-16 packet below keeps 40 of 50
    // and ends inside its name too.
    Dispatch(CutShort(Text(SPEAKER, 0, "Tamsin", ""), 20));
    Dispatch(CutShort(UnicodeText(SPEAKER, 0, "Tamsin", u""), 10));
    EXPECT_EQ(TextManager::numLines, lines);
    EXPECT_EQ(SpeakerText(), "");
}

TEST_F(SpeechPackets, AUnicodeTextOfAnOddByteCountOrTooLongIsCut)
{
    Bytes odd = UnicodeText(SPEAKER, 0, "Tamsin", u"half", false);
    // The extra byte is half a unit and is ignored. The length must be fitted again after it, or
    // the packet would not claim the byte at all.
    odd.push_back('x');
    Dispatch(WithLength(odd));
    EXPECT_EQ(NewestJournalUnits(), u"Tamsin: half");

    // The packet is 10050 bytes long, which its 16-bit length can still hold; the text is cut to
    // 2048 units.
    Dispatch(UnicodeText(NOBODY, 0, "", std::u16string(5000, u'w')));
    const std::u16string shown = NewestJournalUnits();
    EXPECT_EQ(shown, std::u16string(2048, u'w'));
}

}  // namespace
