#include "render/animframe.h"

#include <algorithm>
#include <iterator>

#include "foundation/bytecursor.h"
#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/lighttables.h"
#include "world/dhdcache.h"
#include "world/mobile.h"
#include "world/tiledata.h"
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
constexpr std::uint32_t FRAME_COUNT_MASK = 0xFFFF;
constexpr int SHADE_BIT = 0x4000;
constexpr int PARTIAL_BIT = 0x8000;
constexpr int SHADE_BASE_LEVEL = 23;

// The three families of bodies: where their entries start and how many a body has.
struct BODY_RANGE {
    int firstBody;
    int base;
    int stride;
};
constexpr BODY_RANGE BODY_RANGES[] = {{0, 0, 110}, {200, 22000, 65}, {400, 35000, 175}};

const BODY_RANGE& RangeOf(int body)
{
    return body >= 400 ? BODY_RANGES[2] : (body >= 200 ? BODY_RANGES[1] : BODY_RANGES[0]);
}

int Signed10(std::uint32_t bits)
{
    const int value = static_cast<int>(bits & 0x3FF);
    return value >= 0x200 ? value - 0x400 : value;
}

// A record whose header and offset table it holds.
struct ANIM_RECORD {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    int frameCount = 0;
};

bool ReadAnimRecord(const std::uint8_t* bytes, std::size_t length, ANIM_RECORD& out)
{
    ByteCursor header(bytes, length);
    header.Skip(ANIM_PALETTE_BYTES);
    const int count = static_cast<int>(header.U32() & FRAME_COUNT_MASK);
    header.Skip(4 * static_cast<std::size_t>(count));
    if (bytes == nullptr || !header.Ok())
        return false;
    out = {bytes, length, count};
    return true;
}

// The entry's record, or false when the entry lies outside the index, is missing or is too short
// for its header and offset table.
bool FindAnimRecord(int entry, ANIM_RECORD& out)
{
    if (entry < 0 || entry >= CDHDCache::RecordCount(ANIM_IDX))
        return false;
    std::int32_t length = 0;
    const std::uint8_t* record = CDHDCache::GetCacheItem(ANIM_IDX, ANIM_MUL, entry, &length, nullptr);
    return record != nullptr && length > 0 && ReadAnimRecord(record, static_cast<std::size_t>(length), out);
}

// Every run ends inside the record and lies within the frame's width, and the end marker comes.
bool RunsAreSound(ByteCursor runs, int centreX, int width)
{
    for (;;) {
        const std::uint32_t header = runs.U32();
        if (!runs.Ok())
            return false;
        if (header == ANIM_FRAME_END)
            return true;
        const int x = Signed10(header >> 22), length = static_cast<int>(header & 0xFFF);
        if (x < -centreX || x + length > width - centreX)
            return false;
        runs.Skip(static_cast<std::size_t>(length));
    }
}

bool IsGrey(std::uint16_t c)
{
    return (c >> 5) == (c & 0x3FF);
}

std::uint16_t Shaded(std::uint16_t beneath, std::uint16_t c)
{
    int level = SHADE_BASE_LEVEL - ((c >> 10) & 31);
    if (level < 0)
        level = 0;
    const auto& l = llight[static_cast<std::size_t>(level)];
    return static_cast<std::uint16_t>(l[(beneath >> 10) & 31] << 10 | l[(beneath >> 5) & 31] << 5 | l[beneath & 31]);
}

// The first column of a run in view coordinates.
int FirstColumn(int mirror, int vx, const ANIM_RUN& run)
{
    return mirror != 0 ? vx - run.x - run.length : vx + run.x;
}

}  // namespace

int AnimEntryNumber(int body, int action, int direction)
{
    const BODY_RANGE& range = RangeOf(body);
    return range.base + range.stride * (body - range.firstBody) + action * ANIM_DIRECTIONS + direction;
}

namespace {

// Checks the frame's runs unless `checked` says they were found sound before.
bool ReadFrame(const ANIM_RECORD& record, int frame, ANIM_FRAME& out, bool checked = false)
{
    if (frame < 0 || frame >= record.frameCount)
        return false;
    ByteCursor table(record.bytes, record.length);
    table.Skip(ANIM_PALETTE_BYTES + 4 + 4 * static_cast<std::size_t>(frame));
    const std::uint32_t offset = table.U32();
    if (offset == 0)
        return false;
    ByteCursor frameBytes(record.bytes, record.length);
    frameBytes.Skip(ANIM_PALETTE_BYTES);
    frameBytes.Skip(offset);
    const int centreX = frameBytes.I16(), centreY = frameBytes.I16();
    const int width = frameBytes.I16(), height = frameBytes.I16();
    if (!frameBytes.Ok() || (!checked && !RunsAreSound(frameBytes, centreX, width)))
        return false;
    out = {record.bytes, frameBytes.Position(), record.bytes + record.length, centreX, centreY, width, height,
           record.frameCount};
    return true;
}

// The frame draws every mobile's frames again each time, and checking a frame's runs costs as
// much as drawing them: frames found sound are remembered by entry (the first 64 of each) while
// the data files give the same bytes for the entry (same place, same length, same mapping of the
// files), in a table that an entry shares with the entries of its slot.
class SoundFrames {
public:
    bool Known(int entry, const ANIM_RECORD& record, int frame) const
    {
        const SLOT& slot = slots[SlotOf(entry)];
        return frame < FRAMES_KEPT && slot.Holds(entry, record) && (slot.frames >> frame & 1) != 0;
    }

    void Remember(int entry, const ANIM_RECORD& record, int frame)
    {
        if (frame >= FRAMES_KEPT)
            return;
        SLOT& slot = slots[SlotOf(entry)];
        if (!slot.Holds(entry, record))
            slot = {entry, record.bytes, record.length, CDHDCache::Generation(), 0};
        slot.frames |= std::uint64_t{1} << frame;
    }

private:
    static constexpr int FRAMES_KEPT = 64;
    static constexpr std::size_t NUM_SLOTS = 4096;

    struct SLOT {
        int entry = -1;
        const std::uint8_t* bytes = nullptr;
        std::size_t length = 0;
        std::uint32_t generation = 0;
        std::uint64_t frames = 0;

        bool Holds(int theEntry, const ANIM_RECORD& record) const
        {
            return entry == theEntry && bytes == record.bytes && length == record.length &&
                   generation == CDHDCache::Generation();
        }
    };

    static std::size_t SlotOf(int entry) { return static_cast<std::size_t>(entry) % NUM_SLOTS; }

    SLOT slots[NUM_SLOTS];
};

SoundFrames soundFrames;

}  // namespace

bool ReadAnimFrame(const std::uint8_t* record, std::size_t length, int frame, ANIM_FRAME& out)
{
    ANIM_RECORD read;
    return ReadAnimRecord(record, length, read) && ReadFrame(read, frame, out);
}

int ReadAnimFrameCount(const std::uint8_t* record, std::size_t length)
{
    ANIM_RECORD read;
    return ReadAnimRecord(record, length, read) ? read.frameCount : -1;
}

bool FindAnimFrame(int entry, int frame, ANIM_FRAME& out)
{
    ANIM_RECORD record;
    if (!FindAnimRecord(entry, record))
        return false;
    const bool known = soundFrames.Known(entry, record, frame);
    if (!ReadFrame(record, frame, out, known))
        return false;
    if (!known)
        soundFrames.Remember(entry, record, frame);
    return true;
}

int AnimFrameCount(int entry)
{
    ANIM_RECORD record;
    return FindAnimRecord(entry, record) ? record.frameCount : -1;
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

namespace {

// How the pixels of a frame land, decided once per frame rather than per pixel (Painted).
enum class Paint { Colour, Hue, PartialHue, Shade, PartialShade };

Paint PaintOf(int hueWord, const std::uint16_t* ramp)
{
    if (ramp == nullptr)
        return Paint::Colour;
    const bool shade = (hueWord & SHADE_BIT) != 0, partial = (hueWord & PARTIAL_BIT) != 0;
    if (shade)
        return partial ? Paint::PartialShade : Paint::Shade;
    return partial ? Paint::PartialHue : Paint::Hue;
}

template <Paint paint>
std::uint16_t PaintedAs(std::uint16_t beneath, std::uint16_t c, const std::uint16_t* ramp)
{
    if constexpr (paint == Paint::Colour)
        return c;
    else if constexpr (paint == Paint::Hue)
        return ramp[(c >> 10) & 31];
    else if constexpr (paint == Paint::PartialHue)
        return IsGrey(c) ? ramp[(c >> 10) & 31] : c;
    else if constexpr (paint == Paint::Shade)
        return Shaded(beneath, c);
    else
        return IsGrey(c) ? Shaded(beneath, c) : c;
}

// The part of a run inside the clip's columns: run pixels [first, last) land from column `left`.
struct RUN_SPAN {
    int first;
    int last;
    int left;
};

RUN_SPAN ClippedSpan(int start, int length, const RECT& clip)
{
    const int first = std::max(0, clip.left - start);
    const int last = std::min(length, clip.right - start);
    return {first, last, start + first};
}

template <Paint paint, bool mirrored>
void PaintRuns(int vx, int vy, const RECT& clip, const ANIM_FRAME& frame, const std::uint16_t* ramp)
{
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);) {
        const int row = vy + run.y;
        if (row >= clip.bottom)
            return;
        if (row < clip.top)
            continue;
        std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(row) * screenWidth;
        const RUN_SPAN span = ClippedSpan(FirstColumn(mirrored ? 1 : 0, vx, run), run.length, clip);
        std::uint16_t* out = line + span.left;
        for (int i = span.first; i < span.last; ++i, ++out) {
            const std::uint8_t value = mirrored ? run.pixels[run.length - 1 - i] : run.pixels[i];
            *out = PaintedAs<paint>(*out, PaletteColour(frame.palette, value), ramp);
        }
    }
}

template <Paint paint>
void PaintFrame(int mirror, int vx, int vy, const RECT& clip, const ANIM_FRAME& frame, const std::uint16_t* ramp)
{
    if (mirror != 0)
        PaintRuns<paint, true>(vx, vy, clip, frame, ramp);
    else
        PaintRuns<paint, false>(vx, vy, clip, frame, ramp);
}

}  // namespace

void DrawAnimFrame(int mirror, int hueWord, int x, int y, const RECT* clip, const ANIM_FRAME& frame)
{
    const int vx = x - theScreenX, vy = y - theScreenY;
    const std::uint16_t* ramp = HueManager::Ramp(HueManager::HueIndex(hueWord));
    switch (PaintOf(hueWord, ramp)) {
    case Paint::Colour:
        PaintFrame<Paint::Colour>(mirror, vx, vy, *clip, frame, ramp);
        break;
    case Paint::Hue:
        PaintFrame<Paint::Hue>(mirror, vx, vy, *clip, frame, ramp);
        break;
    case Paint::PartialHue:
        PaintFrame<Paint::PartialHue>(mirror, vx, vy, *clip, frame, ramp);
        break;
    case Paint::Shade:
        PaintFrame<Paint::Shade>(mirror, vx, vy, *clip, frame, ramp);
        break;
    case Paint::PartialShade:
        PaintFrame<Paint::PartialShade>(mirror, vx, vy, *clip, frame, ramp);
        break;
    }
}

void DrawAnimShadow(int mirror, int x, int y, const RECT* clip, const ANIM_FRAME& frame)
{
    const int vx = x - theScreenX, vy = y - theScreenY;
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);) {
        if ((run.y & 1) != 0)
            continue;
        const int half = run.y >> 1;
        const int row = vy + half;
        if (row >= clip->bottom)
            return;
        if (row < clip->top)
            continue;
        std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(row) * screenWidth;
        const int first = FirstColumn(mirror, vx, run) - half;
        const int left = std::max(first, clip->left), right = std::min(first + run.length, clip->right);
        for (int column = left; column < right; ++column)
            line[column] = static_cast<std::uint16_t>((line[column] & 0x7BDE) >> 1);
    }
}

namespace {

constexpr int TWO_HANDED_FIRST = 611, TWO_HANDED_LAST = 651;
constexpr int SHIELD_FIRST = 576, SHIELD_LAST = 993;
constexpr int appear2Hand[] = {611, 612, 613, 614, 615, 616, 617, 621, 624, 626,
                               628, 634, 636, 639, 641, 646, 648, 649, 651};
constexpr int appearShield[] = {576, 577, 578, 579, 580, 581, 582, 992, 993};

constexpr std::uint16_t SPECIAL_STANDING_BODY = 574;
constexpr std::uint16_t ANIMATED_STANDING_BODIES[] = {13, 15, 16};
constexpr std::uint16_t RUNNING_MONSTERS[] = {4, 5, 6, 9, 10, 12, 30, 39, 59, 60, 61};

template <std::size_t N>
bool Contains(const std::uint16_t (&list)[N], std::uint16_t value)
{
    for (const std::uint16_t entry : list)
        if (entry == value)
            return true;
    return false;
}

template <std::size_t N>
bool InTable(const int (&table)[N], int first, int last, int value)
{
    if (value < first || value > last)
        return false;
    for (const int entry : table)
        if (entry == value)
            return true;
    return false;
}

// The tile data animation number of what m wears on a layer, or -1.
int WornAnimation(const CMobile& m, int layer)
{
    const CDynamicObj* worn = m.equippedItem[layer];
    return worn != nullptr ? GetItemTile(worn->TileNumber()).animation : -1;
}

struct ACTION_CYCLE {
    int action;
    int cycle;
};

ACTION_CYCLE MonsterState(std::uint16_t body, bool standing, bool running)
{
    if (standing)
        return Contains(ANIMATED_STANDING_BODIES, body) ? ACTION_CYCLE{8, 5} : ACTION_CYCLE{1, 0};
    if (running && Contains(RUNNING_MONSTERS, body))
        return {19, 9};
    return {0, 9};
}

ACTION_CYCLE PersonState(std::uint16_t body, bool standing, bool running, const CMobile& m)
{
    const CDynamicObj* leftHand = m.equippedItem[CMobile::LAYER_LEFT_HAND];
    const bool mounted = m.objectType >= 400 && m.equippedItem[CMobile::LAYER_MOUNT] != nullptr;
    const bool light = leftHand != nullptr && WornAnimation(m, CMobile::LAYER_LEFT_HAND) == body &&
                       (leftHand->GetFlags() & TileFlag::LIGHT_SOURCE) != 0;
    const bool twoHanded =
        InTable(appear2Hand, TWO_HANDED_FIRST, TWO_HANDED_LAST, WornAnimation(m, CMobile::LAYER_RIGHT_HAND)) ||
        InTable(appear2Hand, TWO_HANDED_FIRST, TWO_HANDED_LAST, WornAnimation(m, CMobile::LAYER_LEFT_HAND));
    const bool freeHand =
        leftHand == nullptr || InTable(appearShield, SHIELD_FIRST, SHIELD_LAST, WornAnimation(m, CMobile::LAYER_LEFT_HAND));
    const bool war = m.warMode != 0 && !m.IsGhost();
    if (standing) {
        if (body == SPECIAL_STANDING_BODY)
            return {0, 9};
        if (mounted)
            return light ? ACTION_CYCLE{28, 6} : ACTION_CYCLE{25, 0};
        if (war)
            return light ? ACTION_CYCLE{2, 9} : (twoHanded ? ACTION_CYCLE{8, 0} : ACTION_CYCLE{7, 0});
        return light ? ACTION_CYCLE{0, 9} : ACTION_CYCLE{4, 0};
    }
    if (mounted)
        return running ? ACTION_CYCLE{24, 4} : ACTION_CYCLE{23, 4};
    if (running)
        return freeHand ? ACTION_CYCLE{2, 9} : ACTION_CYCLE{3, 9};
    if (war)
        return {15, 9};
    return freeHand ? ACTION_CYCLE{0, 9} : ACTION_CYCLE{1, 9};
}

ACTION_CYCLE StateOf(std::uint16_t body, bool standing, bool running, const CMobile& m)
{
    if (body < 150)
        return MonsterState(body, standing, running);
    if (body < 400)
        return standing ? ACTION_CYCLE{2, 0} : (running ? ACTION_CYCLE{1, body < 200 ? 9 : 4} : ACTION_CYCLE{0, body < 200 ? 9 : 4});
    return PersonState(body, standing, running, m);
}

}  // namespace

MOBILE_ART GetMobileArtIndex2(std::uint16_t body, int facing, int stepFrame, int curFrame, int action,
                              int running, const CMobile& m)
{
    const int direction = weirddir[facing & 7];
    if (curFrame != -1) {
        const int a = action & 127;
        if (a > MAX_ANIM_ACTION)
            return {AnimEntryNumber(body, 0, direction), 0};
        return {AnimEntryNumber(body, a, direction), curFrame};
    }
    const ACTION_CYCLE state = StateOf(body, m.idle != 0, running != 0, m);
    // A step frame can be negative; the frame stays inside the cycle.
    const int frame = state.cycle == 0 ? 0 : ((stepFrame % state.cycle) + state.cycle) % state.cycle;
    return {AnimEntryNumber(body, state.action, direction), frame};
}
