// The tip of the day and the server's notices (0xA6): the text is cut into the tips window's lines
// at the width of its font, and the numbers of the last tip and the last notice shown are kept in
// the settings, so that a notice is shown once.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/config.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "ingame/tipsgump.h"
#include "net/packetmanager.h"
#include "render/fontmanager.h"

namespace {

constexpr std::uint8_t KIND_TIP = 0;
constexpr std::uint8_t KIND_NOTICE = 1;
constexpr int CUT_FONT = 6;
constexpr int CUT_WIDTH = 214;
constexpr int LONGEST_LINE = CTipsGump::LINE_BYTES - 1;
constexpr char CARRIAGE_RETURN = 13;

using TipLine = char[CTipsGump::LINE_BYTES];

// The length of the next line of `rest` and how much of `rest` it uses up. A line ends where the
// font's break or the text's 0 says; the space at a break is dropped (any other character there
// begins the next line, so an overlong word loses nothing); a line longer than the window's line
// is cut there and goes on in the next one.
struct NextLine {
    int length;
    int consumed;
};
NextLine CutLine(const char* rest)
{
    const int brk = FontManager::GetWordWrapBreak(CUT_FONT, rest, CUT_WIDTH);
    NextLine line{};
    if (brk >= 0) {
        line.length = brk + 1;
        line.consumed = line.length + (rest[line.length] == ' ' ? 1 : 0);
    } else {
        line.length = static_cast<int>(std::strlen(rest));
        line.consumed = line.length + 1;
    }
    if (line.length > LONGEST_LINE)
        line = {LONGEST_LINE, LONGEST_LINE};
    return line;
}

// Cuts a text of `length` bytes (a 0 after it) into at most MAX_LINES lines; the number of lines.
int CutIntoLines(const char* text, int length, TipLine* lines)
{
    int count = 0;
    for (int consumed = 0; consumed + 1 < length && count < CTipsGump::MAX_LINES; ++count) {
        const NextLine line = CutLine(text + consumed);
        std::memcpy(lines[count], text + consumed, static_cast<std::size_t>(line.length));
        lines[count][line.length] = '\0';
        consumed += line.consumed;
    }
    return count;
}

void SaveNumber(Directive directive, std::int32_t number)
{
    char value[16];
    std::snprintf(value, sizeof value, "%d", number);
    saveConfigDirective(directive, value);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_MESSAGE* packet)
{
    int offset = 0;
    std::uint8_t kind = 0;
    std::uint32_t number = 0;
    std::uint16_t declared = 0;
    GetFromPacket(packet, &offset, &kind);
    GetFromPacket(packet, &offset, &number);
    GetFromPacket(packet, &offset, &declared);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_MESSAGE*)"))
        return;
    const int start = PacketHeaderSize(packet->Type()) + offset;
    const int length = std::min<int>(declared, packet->size - start);
    if (length < declared)
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_MESSAGE*): the text of %u bytes ends after %d, with "
                          "the packet.\n",
                          declared, length);
    const std::int32_t shownNumber = static_cast<std::int32_t>(number);
    if (kind == KIND_NOTICE && shownNumber <= glb_CurrentVer)
        return;
    std::vector<char> text(packet->data + start, packet->data + start + length);
    text.push_back('\0');
    std::replace(text.begin(), text.end(), CARRIAGE_RETURN, '\0');
    const auto lines = std::make_unique<TipLine[]>(CTipsGump::MAX_LINES);
    const int count = length > 1 ? CutIntoLines(text.data(), length, lines.get()) : 0;
    (EK_NEW CTipsGump(100, 100, count, lines.get(), kind == KIND_TIP))->PutInGump(nullptr, 1);
    if (kind == KIND_TIP) {
        glb_LastTip = shownNumber;
        SaveNumber(CFG_LAST_TIP, shownNumber);
    } else if (kind == KIND_NOTICE) {
        glb_CurrentVer = shownNumber;
        SaveNumber(CFG_CURRENT_VER, shownNumber);
    }
}
