#include "render/animframe.h"

#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/lighttables.h"
#include "foundation/littleendian.h"
#include "world/dhdcache.h"
#include "world/worldview.h"

const int weirddir[8] = {3, 2, 1, 0, 1, 2, 3, 4};
const int fMirror[8] = {1, 1, 1, 0, 0, 0, 0, 0};
const int drawSort[8][DRAW_SORT_LAYERS] = {
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 20},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 20, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 20},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 20},
};

namespace {

constexpr std::size_t ANIM_PALETTE_BYTES = 512;
constexpr std::size_t FRAME_HEADER_BYTES = 8;
constexpr std::uint32_t HUE_NUMBER_MASK = 0x3FFF;
constexpr int SHADE_BIT = 0x4000;
constexpr int PARTIAL_BIT = 0x8000;
constexpr int SHADE_BASE_LEVEL = 23;

struct RUN {
    int x;
    int y;
    int length;
};

int Signed10(std::uint32_t bits)
{
    const int value = static_cast<int>(bits & 0x3FF);
    return value >= 0x200 ? value - 0x400 : value;
}

RUN DecodeRun(std::uint32_t header)
{
    return {Signed10(header >> 22), Signed10(header >> 12), static_cast<int>(header & 0xFFF)};
}

// The runs end inside the record.
bool RunsAreWhole(const std::uint8_t* runs, const std::uint8_t* end)
{
    for (;;) {
        if (end - runs < 4)
            return false;
        const std::uint32_t header = LoadU32LE(runs);
        runs += 4;
        if (header == ANIM_FRAME_END)
            return true;
        const int length = DecodeRun(header).length;
        if (end - runs < length)
            return false;
        runs += length;
    }
}

bool IsGrey(std::uint16_t c)
{
    return (c >> 5) == (c & 0x3FF);
}

std::uint16_t Shaded(std::uint16_t beneath, std::uint16_t c)
{
    int level = SHADE_BASE_LEVEL - (c >> 10);
    if (level < 0)
        level = 0;
    const std::uint8_t* l = llight[level].data();
    return static_cast<std::uint16_t>(l[(beneath >> 10) & 31] << 10 | l[(beneath >> 5) & 31] << 5 | l[beneath & 31]);
}

// What lands on `beneath` for a palette colour under the hue word.
std::uint16_t Painted(std::uint16_t beneath, std::uint16_t c, int hueWord, const std::uint16_t* ramp)
{
    if (ramp == nullptr)
        return c;
    const bool shade = (hueWord & SHADE_BIT) != 0, partial = (hueWord & PARTIAL_BIT) != 0;
    if (!shade && !partial)
        return ramp[(c >> 10) & 31];
    if (!shade)
        return IsGrey(c) ? ramp[(c >> 10) & 31] : c;
    if (!partial)
        return Shaded(beneath, c);
    return IsGrey(c) ? Shaded(beneath, c) : c;
}

}  // namespace

bool FindAnimFrame(int entry, int frame, ANIM_FRAME& out)
{
    std::int32_t length = 0;
    const std::uint8_t* record = CDHDCache::GetCacheItem(ANIM_IDX, ANIM_MUL, entry, &length, nullptr);
    if (record == nullptr || frame < 0 || length < static_cast<std::int32_t>(ANIM_PALETTE_BYTES + 4))
        return false;
    const std::uint8_t* const end = record + length;
    const std::uint32_t count = LoadU32LE(record + ANIM_PALETTE_BYTES) & 0xFFFF;
    const std::size_t offsetAt = ANIM_PALETTE_BYTES + 4 + 4 * static_cast<std::size_t>(frame);
    if (static_cast<std::uint32_t>(frame) >= count || offsetAt + 4 > static_cast<std::size_t>(length))
        return false;
    const std::uint32_t offset = LoadU32LE(record + offsetAt);
    if (offset == 0 || ANIM_PALETTE_BYTES + offset + FRAME_HEADER_BYTES > static_cast<std::size_t>(length))
        return false;
    const std::uint8_t* header = record + ANIM_PALETTE_BYTES + offset;
    if (!RunsAreWhole(header + FRAME_HEADER_BYTES, end))
        return false;
    out.palette = record;
    out.runs = header + FRAME_HEADER_BYTES;
    out.centreX = static_cast<std::int16_t>(LoadU16LE(header));
    out.centreY = static_cast<std::int16_t>(LoadU16LE(header + 2));
    out.width = static_cast<std::int16_t>(LoadU16LE(header + 4));
    out.height = static_cast<std::int16_t>(LoadU16LE(header + 6));
    return true;
}

RECT AnimFrameRect(const ANIM_FRAME& frame, int ax, int ay, bool mirror)
{
    const int cx = mirror ? frame.width - frame.centreX : frame.centreX;
    RECT r;
    r.left = ax - cx;
    r.right = r.left + frame.width;
    r.bottom = ay - frame.centreY;
    r.top = r.bottom - frame.height;
    return r;
}

void DrawAnimFrame(int mirror, int hueWord, int x, int y, const RECT* clip, const std::uint8_t* palette,
                   const std::uint8_t* runs)
{
    const int vx = x - theScreenX, vy = y - theScreenY;
    const int hueNumber = static_cast<int>(static_cast<std::uint32_t>(hueWord) & HUE_NUMBER_MASK);
    const std::uint16_t* ramp = hueNumber != 0 ? HueManager::Ramp(hueNumber - 1) : nullptr;
    for (;;) {
        const std::uint32_t header = LoadU32LE(runs);
        runs += 4;
        if (header == ANIM_FRAME_END)
            return;
        const RUN run = DecodeRun(header);
        const std::uint8_t* pixels = runs;
        runs += run.length;
        const int row = vy + run.y;
        if (row >= clip->bottom)
            return;
        if (row < clip->top)
            continue;
        std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(row) * screenWidth;
        const int first = mirror != 0 ? vx - run.x - run.length : vx + run.x;
        for (int i = 0; i < run.length; ++i) {
            const int column = first + i;
            if (column >= clip->right)
                break;
            if (column < clip->left)
                continue;
            const std::uint8_t index = mirror != 0 ? pixels[run.length - 1 - i] : pixels[i];
            line[column] = Painted(line[column], LoadU16LE(palette + 2 * index), hueWord, ramp);
        }
    }
}
