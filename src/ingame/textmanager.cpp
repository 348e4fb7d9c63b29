#include "ingame/textmanager.h"

#include <cstring>
#include <string>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "world/barkinfo.h"

std::FILE* journalfp = nullptr;

std::int32_t TextManager::incomingBarkType = 1;
char TextManager::incomingSourceName[SOURCE_NAME_BYTES] = {};
JOURNAL_LINE* TextManager::textbuf = nullptr;
std::int32_t TextManager::numLines = 0;

namespace {

constexpr int JOURNAL_PLAIN = 1;
constexpr int JOURNAL_SPEAKER = 2;
constexpr int JOURNAL_YOU_SEE = 3;
constexpr std::uint16_t LAST_8_BIT_UNIT = 255;
constexpr char NO_GLYPH_CHAR = '?';

// The speaker's name is set by the speech handlers; it may fill its buffer without a terminator.
std::size_t NameLength()
{
    const void* end = std::memchr(TextManager::incomingSourceName, '\0', TextManager::SOURCE_NAME_BYTES);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - TextManager::incomingSourceName)
                          : TextManager::SOURCE_NAME_BYTES;
}

void DeleteLine(JOURNAL_LINE* line)
{
    delete[] line->text;
    delete line;
}

void DeleteOldestLine()
{
    JOURNAL_LINE* oldest = TextManager::textbuf;
    TextManager::textbuf = oldest->next;
    DeleteLine(oldest);
    --TextManager::numLines;
}

}  // namespace

void TextManager::startup()
{
    EKReport::message("TextManager::startup: begin.\n");
    while (textbuf != nullptr)
        DeleteOldestLine();
    barkJournalHook = JournalBark;
    barkJournalUnicodeHook = JournalBarkUnicode;
}

void TextManager::shutdown()
{
    barkJournalHook = nullptr;
    barkJournalUnicodeHook = nullptr;
    while (textbuf != nullptr)
        DeleteOldestLine();
}

void TextManager::AddText(const char* line, int hue, int)
{
    if (rebark != 0 || line == nullptr)
        return;
    const std::size_t length = std::strlen(line);
    auto* added = EK_NEW JOURNAL_LINE{EK_NEW char[length + 1], static_cast<std::uint16_t>(hue), nullptr};
    std::memcpy(added->text, line, length + 1);
    JOURNAL_LINE** end = &textbuf;
    while (*end != nullptr)
        end = &(*end)->next;
    *end = added;
    if (++numLines > JOURNAL_LINES)
        DeleteOldestLine();
}

int TextManager::JournalBark(const char* text, int hue)
{
    const int kind = incomingBarkType;
    std::string line;
    if (kind == JOURNAL_SPEAKER)
        line.assign(incomingSourceName, NameLength()).append(": ");
    else if (kind == JOURNAL_YOU_SEE)
        line = "You see: ";
    line += text;
    AddText(line.c_str(), hue, kind == JOURNAL_PLAIN);
    incomingBarkType = JOURNAL_PLAIN;
    incomingSourceName[0] = '\0';
    return kind;
}

int TextManager::JournalBarkUnicode(const std::uint16_t* text, int hue)
{
    std::string form;
    for (const std::uint16_t* unit = text; *unit != 0; ++unit)
        form += *unit <= LAST_8_BIT_UNIT ? static_cast<char>(*unit) : NO_GLYPH_CHAR;
    return JournalBark(form.c_str(), hue);
}

void TextManager::ShowTextMessage(int hue, int font, const char* text)
{
    // The system chain owns the new text.
    ShowSystemMessage(hue, font, text);
}
