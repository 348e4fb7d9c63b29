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
}

void TextManager::shutdown()
{
    barkJournalHook = nullptr;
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

void TextManager::JournalBark(const char* text, int hue)
{
    std::string line;
    if (incomingBarkType == JOURNAL_SPEAKER)
        line = std::string(incomingSourceName) + ": ";
    else if (incomingBarkType == JOURNAL_YOU_SEE)
        line = "You see: ";
    line += text;
    AddText(line.c_str(), hue, incomingBarkType == JOURNAL_PLAIN);
    incomingBarkType = JOURNAL_PLAIN;
    incomingSourceName[0] = '\0';
}

void TextManager::ShowTextMessage(int hue, int font, const char* text)
{
    // The system chain owns the new text.
    EK_NEW CBarkGump(nullptr, text, hue, font, nullptr, 0);
}
