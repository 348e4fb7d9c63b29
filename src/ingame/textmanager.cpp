/*
 * Keeps the journal as a doubly linked list capped at 100 lines and feeds it from overhead texts.
 * The hooks that startup installs build a prefixed line and hand it to AddText or AddTextUnicode.
 * Those two first link the line into the list, then append it to the journal file, and last move
 * the open journal windows, which can follow a line only once it is linked. incomingBarkType and
 * incomingSourceName are shared state that describes a single text, so they are set before the
 * text is shown and cleared once it is journalled.
 */
#include "ingame/textmanager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "gui/unicodebarkgump.h"
#include "ingame/textgump.h"
#include "platform/safefile.h"
#include "render/fontmanager.h"
#include "render/unicodefont.h"
#include "world/barkinfo.h"

std::FILE* journalfp = nullptr;

std::int32_t TextManager::incomingBarkType = 1;
char TextManager::incomingSourceName[SOURCE_NAME_BYTES] = {};
JOURNAL_LINE* TextManager::textbuf = nullptr;
JOURNAL_LINE* TextManager::textbufend = nullptr;
std::int32_t TextManager::numLines = 0;
std::uint16_t TextManager::disallowedJournalHueList[MAX_DISALLOWED_HUES] = {};
std::int32_t TextManager::num_disallowedJournalHueList = 0;

namespace {

constexpr int JOURNAL_PLAIN = 1;
constexpr int JOURNAL_SPEAKER = 2;
constexpr int JOURNAL_YOU_SEE = 3;
constexpr std::uint16_t LINE_FEED = 10;

// Falls back to the array size when no terminator is found, so a name that fills all 30 bytes is
// read without running past them.
std::size_t NameLength()
{
    const void* end = std::memchr(TextManager::incomingSourceName, '\0', TextManager::SOURCE_NAME_BYTES);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - TextManager::incomingSourceName)
                          : TextManager::SOURCE_NAME_BYTES;
}

// The prefix that incomingBarkType asks for.
std::string JournalPrefix(int kind)
{
    if (kind == JOURNAL_SPEAKER)
        return std::string(TextManager::incomingSourceName, NameLength()) + ": ";
    if (kind == JOURNAL_YOU_SEE)
        return "You see: ";
    // Any value other than 2 or 3 gives an empty prefix, so an unknown kind is journalled like a
    // plain one.
    return {};
}

// Left in place, the type and name would put one speaker's prefix before the next, unrelated text.
void ForgetSpeaker()
{
    TextManager::incomingBarkType = JOURNAL_PLAIN;
    TextManager::incomingSourceName[0] = '\0';
}

// The list must not be empty, as textbuf is read unchecked; each caller tests it first. When the
// last line goes, both ends become null together.
void DeleteOldestLine()
{
    JOURNAL_LINE* const oldest = TextManager::textbuf;
    TextManager::textbuf = oldest->next;
    if (TextManager::textbuf != nullptr)
        TextManager::textbuf->previous = nullptr;
    else
        TextManager::textbufend = nullptr;
    // One of the two arrays is null, which delete[] accepts.
    delete[] oldest->text;
    delete[] oldest->wideText;
    delete oldest;
    --TextManager::numLines;
}

// At the limit the oldest line goes; a journal window showing it at its top moves to the next.
void MakeRoom()
{
    if (TextManager::numLines < TextManager::JOURNAL_LINES || TextManager::textbuf == nullptr)
        return;
    // The windows are told while the oldest line and its link to the next still exist; told later,
    // they would hold a pointer to freed memory.
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (CTextGump* journal = AsJournal(window))
            journal->LineEvicted(TextManager::textbuf);
    DeleteOldestLine();
}

// Takes over a line whose next is still null, as a fresh JOURNAL_LINE has it; that link is not set
// here. In an empty list the line becomes both ends.
void Append(JOURNAL_LINE* line)
{
    line->previous = TextManager::textbufend;
    if (TextManager::textbufend != nullptr)
        TextManager::textbufend->next = line;
    else
        TextManager::textbuf = line;
    TextManager::textbufend = line;
    ++TextManager::numLines;
}

void MoveJournalWindows()
{
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (CTextGump* journal = AsJournal(window))
            journal->FollowNewLine();
}

// Asked again for each line, so switching the setting off stops the writing even while the file is
// open.
bool JournalFileWanted()
{
    return saveJournal && journalFileName != nullptr && journalFileName[0] != '\0';
}

// The journal path is the player's own setting; the file is opened as written, appended to, and
// created private, never through a link planted at its name.
bool OpenJournalFile()
{
    // An open file is kept, so a changed journalFileName has no effect while journalfp is set. A
    // failed open leaves it null and is tried again at the next line.
    if (journalfp == nullptr)
        journalfp = OpenAppendFile(journalFileName, PRIVATE_FILE_MODE);
    return journalfp != nullptr;
}

// Units low byte first, as the file has always held them, then the line feed unit.
void WriteUnits(const std::uint16_t* units, std::size_t count)
{
    std::string bytes;
    // The loop makes one pass beyond the last unit to add the line feed: the single unit 0x0041 is
    // written as the bytes 41 00 0A 00.
    for (std::size_t i = 0; i <= count; ++i) {
        const std::uint16_t unit = i < count ? units[i] : LINE_FEED;
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), journalfp);
    // The flush hands each line to the system at once instead of leaving it in the stream's
    // buffer.
    std::fflush(journalfp);
}

void WriteNarrow(const char* text)
{
    // The text goes through "%s" so that percent signs in it are not read as formats.
    std::fprintf(journalfp, "%s\n", text);
    std::fflush(journalfp);
}

}  // namespace

void TextManager::startup()
{
    EKReport::message("TextManager::startup: begin.\n");
    while (textbuf != nullptr)
        DeleteOldestLine();
    numLines = 0;
    ForgetSpeaker();
    barkJournalHook = JournalBark;
    barkJournalUnicodeHook = JournalBarkUnicode;
}

// The hooks are cleared before the lines are freed, so that a text shown later no longer adds to
// the list.
void TextManager::shutdown()
{
    barkJournalHook = nullptr;
    barkJournalUnicodeHook = nullptr;
    while (textbuf != nullptr)
        DeleteOldestLine();
}

// The count is capped at the array's size before the scan. The hue is compared as an int, before
// AddLine narrows it to 16 bits, so a value above 65535 matches no entry.
int TextManager::filterDisallowedJournalHues(int hue)
{
    const int count = std::min(num_disallowedJournalHueList, static_cast<std::int32_t>(MAX_DISALLOWED_HUES));
    for (int i = 0; i < count; ++i)
        if (disallowedJournalHueList[i] == hue)
            return 0;
    return hue;
}

void TextManager::AddLine(const char* text, int hue, int kind)
{
    const int shownHue = filterDisallowedJournalHues(hue);
    MakeRoom();
    auto* line = EK_NEW JOURNAL_LINE;
    int width = 0;
    // The width is dropped because the windows wrap the line to their own text width.
    FontManager::CalcInfo(JOURNAL_FONT, text, &width, &line->height, &line->ascent);
    const std::size_t length = std::strlen(text);
    line->text = EK_NEW char[length + 1];
    std::memcpy(line->text, text, length + 1);
    line->hue = static_cast<std::uint16_t>(shownHue);
    line->kind = kind;
    Append(line);
}

void TextManager::AddLineUnicode(const std::uint16_t* text, int hue, int kind)
{
    const int shownHue = filterDisallowedJournalHues(hue);
    MakeRoom();
    auto* line = EK_NEW JOURNAL_LINE;
    int width = 0, baseline = 0;
    UnicodeCalcInfo(text, &width, &line->height, &baseline);
    const int length = UnicodeStrlen(text);
    line->wideText = EK_NEW std::uint16_t[length + 1];
    // The length is in units, so the copy is scaled to bytes and includes the terminator: four
    // units take 10 bytes.
    std::memcpy(line->wideText, text, (length + 1) * sizeof *text);
    line->hue = static_cast<std::uint16_t>(shownHue);
    line->unicode = 1;
    line->kind = kind;
    Append(line);
}

void TextManager::AddText(const char* text, int hue, int)
{
    if (rebark != 0 || text == nullptr)
        return;
    AddLine(text, hue, 0);
    SaveLine(text);
    MoveJournalWindows();
}

void TextManager::AddTextUnicode(const std::uint16_t* text, int hue, int)
{
    if (rebark != 0 || text == nullptr)
        return;
    AddLineUnicode(text, hue, 0);
    SaveLineUnicode(text);
    MoveJournalWindows();
}

// The text must not be null, since it is joined to the prefix before AddText tests it. With kind 2
// and the name "Guard", "Halt" becomes "Guard: Halt". The speaker is forgotten even when rebark
// keeps the line out.
int TextManager::JournalBark(const char* text, int hue)
{
    const int kind = incomingBarkType;
    const std::string line = JournalPrefix(kind) + text;
    AddText(line.c_str(), hue, kind == JOURNAL_PLAIN);
    ForgetSpeaker();
    return kind;
}

int TextManager::JournalBarkUnicode(const std::uint16_t* text, int hue)
{
    const int kind = incomingBarkType;
    std::u16string line;
    // Going through unsigned char keeps high bytes from being sign-extended: 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (const char c : JournalPrefix(kind))
        line += static_cast<char16_t>(static_cast<unsigned char>(c));
    for (const std::uint16_t* unit = text; *unit != 0; ++unit)
        line += static_cast<char16_t>(*unit);
    AddTextUnicode(reinterpret_cast<const std::uint16_t*>(line.c_str()), hue, kind == JOURNAL_PLAIN);
    ForgetSpeaker();
    return kind;
}

void TextManager::ShowTextMessage(int hue, int font, const char* text)
{
    // Tested before the type is touched, so a refused font leaves a pending speaker as it was.
    if (!FontManager::ValidFont(font))
        return;
    incomingBarkType = JOURNAL_PLAIN;
    // The system chain owns the new text.
    ShowSystemMessage(hue, font, text);
}

void TextManager::ShowTextMessageUnicode(int hue, int font, const std::uint16_t* text, const char* language)
{
    incomingBarkType = JOURNAL_PLAIN;
    CUnicodeBarkGump::Create(nullptr, text, hue, font, language, nullptr);
}

// The prefix is part of the shown text itself, which is why the plain type is right for it. Only a
// null name selects "[System]: ".
void TextManager::ShowBroadcastMessageUnicode(int hue, int font, const char* name, const std::uint16_t* text,
                                              const char* language)
{
    std::u16string line;
    const std::string prefix = name != nullptr ? std::string(name) + ": " : "[System]: ";
    for (const char c : prefix)
        line += static_cast<char16_t>(static_cast<unsigned char>(c));
    for (const std::uint16_t* unit = text; *unit != 0; ++unit)
        line += static_cast<char16_t>(*unit);
    ShowTextMessageUnicode(hue, font, reinterpret_cast<const std::uint16_t*>(line.c_str()), language);
}

void SaveLine(const char* text)
{
    if (!JournalFileWanted() || !OpenJournalFile())
        return;
    // The file's encoding follows the setting, not the line's own form, so 8-bit text is widened
    // here and UTF-16 text is narrowed in SaveLineUnicode.
    if (!journalSaveUnicode) {
        WriteNarrow(text);
        return;
    }
    std::u16string wide;
    for (const char* c = text; *c != '\0'; ++c)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
    WriteUnits(reinterpret_cast<const std::uint16_t*>(wide.data()), wide.size());
}

void SaveLineUnicode(const std::uint16_t* text)
{
    if (!JournalFileWanted() || !OpenJournalFile())
        return;
    if (journalSaveUnicode) {
        WriteUnits(text, static_cast<std::size_t>(UnicodeStrlen(text)));
        return;
    }
    // Units of 128 and above are dropped, not replaced: 43 61 66 E9 is written as "Caf".
    std::string narrow;
    for (const std::uint16_t* unit = text; *unit != 0; ++unit)
        if (*unit < 128)
            narrow += static_cast<char>(*unit);
    WriteNarrow(narrow.c_str());
}
