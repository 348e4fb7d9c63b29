#include "ingame/textmanager.h"

#include <cstring>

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
}

void TextManager::shutdown()
{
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

void TextManager::ShowTextMessage(int hue, int font, const char* text)
{
    // The system chain owns the new text.
    EK_NEW CBarkGump(nullptr, text, hue, font, nullptr, 0);
}
