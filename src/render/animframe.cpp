#include "render/animframe.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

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

// The generation of the animation files, which the records remembered below come from.
std::uint32_t AnimGeneration()
{
    return CDHDCache::Generation(ANIM_IDX, ANIM_MUL);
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
        return frame >= 0 && frame < FRAMES_KEPT && slot.Holds(entry, record) && (slot.frames >> frame & 1) != 0;
    }

    void Remember(int entry, const ANIM_RECORD& record, int frame)
    {
        if (frame < 0 || frame >= FRAMES_KEPT)
            return;
        SLOT& slot = slots[SlotOf(entry)];
        if (!slot.Holds(entry, record))
            slot = {entry, record.bytes, record.length, AnimGeneration(), 0};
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
                   generation == AnimGeneration();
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

namespace {

bool FindFrameOfRecord(int entry, const ANIM_RECORD& record, int frame, ANIM_FRAME& out)
{
    const bool known = soundFrames.Known(entry, record, frame);
    if (!ReadFrame(record, frame, out, known))
        return false;
    out.entry = entry;
    if (!known)
        soundFrames.Remember(entry, record, frame);
    return true;
}

// Every piece of every mobile is looked up each time the mobile is measured and each time it is
// drawn, and a lookup costs the record's place in the data files and the reading of the frame's
// header. While both animation files are read straight from their mappings a record stays where
// it is until the animation files' generation changes, so the answers of lookups that found their
// record are remembered by entry and frame until then. Through the disk cache a record may move at
// any lookup: nothing is remembered. A failed record lookup is never remembered, so that it is
// tried (and reported) each time as before.
class FoundFrames {
public:
    static bool Lasting() { return CDHDCache::IsHardDiskFile(ANIM_IDX) && CDHDCache::IsHardDiskFile(ANIM_MUL); }

    // The remembered answer of the lookup of (entry, frame): the frame count, with `found` and,
    // when found, `out`; -1 when none is remembered.
    int Recall(int entry, int frame, ANIM_FRAME& out, bool& found) const
    {
        const SLOT& slot = slots[SlotOf(entry, frame)];
        if (slot.entry != entry || slot.frame != frame || slot.generation != AnimGeneration() || !Lasting())
            return -1;
        found = slot.found;
        if (found)
            out = slot.answer;
        return slot.count;
    }

    void Remember(int entry, int frame, const ANIM_FRAME& answer, bool found, int count)
    {
        if (Lasting())
            slots[SlotOf(entry, frame)] = {entry, frame, AnimGeneration(), count, found, answer};
    }

private:
    static constexpr std::size_t NUM_SLOTS = 2048;

    struct SLOT {
        int entry = -1;
        int frame = 0;
        std::uint32_t generation = 0;
        int count = 0;
        bool found = false;
        ANIM_FRAME answer;
    };

    static std::size_t SlotOf(int entry, int frame)
    {
        const std::uint32_t key =
            static_cast<std::uint32_t>(entry) * 0x9E3779B1U ^ static_cast<std::uint32_t>(frame) * 0x85EBCA77U;
        return (key >> 16) % NUM_SLOTS;
    }

    SLOT slots[NUM_SLOTS];
};

FoundFrames foundFrames;

}  // namespace

bool FindAnimFrame(int entry, int frame, ANIM_FRAME& out)
{
    bool found = false;
    FindAnimFrameAndCount(entry, frame, out, found);
    return found;
}

int FindAnimFrameAndCount(int entry, int frame, ANIM_FRAME& out, bool& found)
{
    found = false;
    const int remembered = foundFrames.Recall(entry, frame, out, found);
    if (remembered >= 0)
        return remembered;
    ANIM_RECORD record;
    if (!FindAnimRecord(entry, record))
        return -1;
    found = FindFrameOfRecord(entry, record, frame, out);
    foundFrames.Remember(entry, frame, out, found, record.frameCount);
    return record.frameCount;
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

static_assert(std::endian::native == std::endian::little, "four gathered pixels are stored lowest first");

// Paints `count` pixels from `source` (read backwards when mirrored) into `out`. The colours
// that do not depend on what lies beneath are gathered four at a time and stored as one word, so
// that a run costs a quarter of the stores; the index counts from the span's first pixel, which
// leaves the loop one index and no sign extensions.
template <Paint paint, bool mirrored>
void PaintSpan(std::uint16_t* out, const std::uint8_t* source, std::ptrdiff_t count, const std::uint8_t* palette,
               const std::uint16_t* ramp)
{
    const auto value = [source](std::ptrdiff_t i) { return mirrored ? source[-i] : source[i]; };
    std::ptrdiff_t i = 0;
    if constexpr (paint == Paint::Colour || paint == Paint::Hue || paint == Paint::PartialHue) {
        constexpr std::ptrdiff_t GATHERED = 4;
        for (; i + GATHERED <= count; i += GATHERED) {
            std::uint64_t four = 0;
            for (std::ptrdiff_t k = 0; k < GATHERED; ++k)
                four |= std::uint64_t{PaintedAs<paint>(0, PaletteColour(palette, value(i + k)), ramp)} << (16 * k);
            std::memcpy(out + i, &four, sizeof(four));
        }
    }
    for (; i < count; ++i)
        out[i] = PaintedAs<paint>(out[i], PaletteColour(palette, value(i)), ramp);
}

template <Paint paint, bool mirrored>
void PaintRuns(int vx, int vy, const RECT& clip, const ANIM_FRAME& frame, const std::uint16_t* ramp)
{
    const std::uint8_t* const palette = frame.palette;
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);) {
        const int row = vy + run.y;
        if (row >= clip.bottom)
            return;
        if (row < clip.top)
            continue;
        std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(row) * screenWidth;
        const RUN_SPAN span = ClippedSpan(FirstColumn(mirrored ? 1 : 0, vx, run), run.length, clip);
        PaintSpan<paint, mirrored>(line + span.left,
                                   run.pixels + (mirrored ? run.length - 1 - span.first : span.first),
                                   span.last - span.first, palette, ramp);
    }
}

// A frame's runs decoded once, in file order, with their pixels turned into colours by the entry's
// palette: drawing them reads no run header and looks up no palette.
struct DECODED_ANIM_RUN {
    std::int16_t x;
    std::int16_t y;
    std::uint16_t length;
    std::uint32_t first;  // of its colours
};

struct DECODED_ANIM_FRAME {
    std::vector<DECODED_ANIM_RUN> runs;
    std::vector<std::uint16_t> colours;
    // The runs of the even rows, the only ones that cast a shadow.
    std::vector<DECODED_ANIM_RUN> evenRuns;
    // What the runs cover, from the anchor (empty without runs): a frame whose runs all lie
    // inside the clip is drawn without clipping each run.
    RECT covered{0, 0, 0, 0};

    std::size_t Bytes() const
    {
        return (runs.capacity() + evenRuns.capacity()) * sizeof(DECODED_ANIM_RUN) +
               colours.capacity() * sizeof(std::uint16_t);
    }
};

DECODED_ANIM_FRAME DecodeFrame(const ANIM_FRAME& frame)
{
    DECODED_ANIM_FRAME out;
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);) {
        const DECODED_ANIM_RUN decoded{static_cast<std::int16_t>(run.x), static_cast<std::int16_t>(run.y),
                                       static_cast<std::uint16_t>(run.length),
                                       static_cast<std::uint32_t>(out.colours.size())};
        const RECT r{run.x, run.y, run.x + run.length, run.y + 1};
        out.covered = out.runs.empty() ? r : RECT{std::min(out.covered.left, r.left), std::min(out.covered.top, r.top),
                                                  std::max(out.covered.right, r.right),
                                                  std::max(out.covered.bottom, r.bottom)};
        out.runs.push_back(decoded);
        if ((run.y & 1) == 0)
            out.evenRuns.push_back(decoded);
        for (int i = 0; i < run.length; ++i)
            out.colours.push_back(PaletteColour(frame.palette, run.pixels[i]));
    }
    return out;
}

// Every mobile's frames are drawn again each time the view is, so the frames found in an entry
// are kept decoded while the data files give the same bytes for the entry (same place, same
// mapping of the files). A frame has a set of WAYS places in the table and takes the one used
// longest ago; the table forgets everything once it would hold more than MAX_BYTES.
class DecodedFrames {
public:
    const DECODED_ANIM_FRAME& Of(const ANIM_FRAME& frame)
    {
        ++uses;
        SLOT* const set = slots + SetOf(frame) * WAYS;
        SLOT* oldest = set;
        for (SLOT* slot = set; slot != set + WAYS; ++slot) {
            if (slot->Holds(frame)) {
                slot->used = uses;
                return slot->decoded;
            }
            if (slot->used < oldest->used)
                oldest = slot;
        }
        SLOT decoded{frame.entry, frame.runs, frame.end, AnimGeneration(), uses, DecodeFrame(frame)};
        bytes -= oldest->decoded.Bytes();
        if (bytes + decoded.decoded.Bytes() > MAX_BYTES)
            Forget();
        bytes += decoded.decoded.Bytes();
        *oldest = std::move(decoded);
        return oldest->decoded;
    }

private:
    static constexpr std::size_t NUM_SETS = 1024;
    static constexpr std::size_t WAYS = 4;
    static constexpr std::size_t MAX_BYTES = std::size_t{16} << 20;

    struct SLOT {
        int entry = -1;
        const std::uint8_t* runs = nullptr;
        const std::uint8_t* end = nullptr;
        std::uint32_t generation = 0;
        std::uint64_t used = 0;
        DECODED_ANIM_FRAME decoded;

        bool Holds(const ANIM_FRAME& frame) const
        {
            return entry == frame.entry && runs == frame.runs && end == frame.end &&
                   generation == AnimGeneration();
        }
    };

    static std::size_t SetOf(const ANIM_FRAME& frame)
    {
        const auto place = static_cast<std::uint64_t>(frame.runs - frame.palette);
        const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(frame.entry)) << 32 ^ place;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 54) % NUM_SETS;
    }

    void Forget()
    {
        for (SLOT& slot : slots)
            slot = SLOT{};
        bytes = 0;
    }

    SLOT slots[NUM_SETS * WAYS];
    std::size_t bytes = 0;
    std::uint64_t uses = 0;
};

DecodedFrames decodedFrames;

// Four colours of a run from its pixel `i` on as one word, the lowest first.
template <Paint paint, bool mirrored>
std::uint64_t FourColours(const std::uint16_t* source, std::ptrdiff_t i, const std::uint16_t* ramp)
{
    std::uint64_t four = 0;
    if constexpr (paint == Paint::Colour && !mirrored) {
        // Colours kept as they are, in their order: one load of the four.
        std::memcpy(&four, source + i, sizeof(four));
    } else {
        for (std::ptrdiff_t k = 0; k < 4; ++k)
            four |= std::uint64_t{PaintedAs<paint>(0, mirrored ? source[-(i + k)] : source[i + k], ramp)} << (16 * k);
    }
    return four;
}

// Paints `count` colours from `source` (read backwards when mirrored) into `out`. Colours that do
// not depend on what lies beneath go four to a store, and a run of four or more ends with the four
// that end it, overlapping the store before: runs are short and of every length, and a loop over
// the last one to three pixels costs more in mispredicted branches than it draws.
template <Paint paint, bool mirrored>
void PaintColours(std::uint16_t* out, const std::uint16_t* source, std::ptrdiff_t count, const std::uint16_t* ramp)
{
    constexpr std::ptrdiff_t GATHERED = 4;
    if constexpr (paint == Paint::Colour || paint == Paint::Hue || paint == Paint::PartialHue) {
        if (count >= GATHERED) {
            for (std::ptrdiff_t i = 0; i < count - GATHERED; i += GATHERED) {
                const std::uint64_t four = FourColours<paint, mirrored>(source, i, ramp);
                std::memcpy(out + i, &four, sizeof(four));
            }
            const std::uint64_t last = FourColours<paint, mirrored>(source, count - GATHERED, ramp);
            std::memcpy(out + count - GATHERED, &last, sizeof(last));
            return;
        }
    }
    for (std::ptrdiff_t i = 0; i < count; ++i)
        out[i] = PaintedAs<paint>(out[i], mirrored ? source[-i] : source[i], ramp);
}

// True when every run of the frame lies inside the clip.
bool InsideClip(int mirror, int vx, int vy, const RECT& clip, const DECODED_ANIM_FRAME& frame)
{
    const RECT& c = frame.covered;
    const int left = mirror != 0 ? vx - c.right : vx + c.left, right = mirror != 0 ? vx - c.left : vx + c.right;
    return left >= clip.left && right <= clip.right && vy + c.top >= clip.top && vy + c.bottom <= clip.bottom;
}

// The same picture as PaintRuns, from the decoded runs that all lie inside the clip.
template <Paint paint, bool mirrored>
void PaintDecodedInside(int vx, int vy, const DECODED_ANIM_FRAME& frame, const std::uint16_t* ramp)
{
    const std::uint16_t* const colours = frame.colours.data();
    for (const DECODED_ANIM_RUN& run : frame.runs) {
        // An empty run paints nothing; its source would lie before a frame's first colour.
        if (run.length == 0)
            continue;
        const int start = mirrored ? vx - run.x - run.length : vx + run.x;
        std::uint16_t* out = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(vy + run.y) * screenWidth + start;
        const std::uint16_t* source = colours + run.first + (mirrored ? run.length - 1 : 0);
        PaintColours<paint, mirrored>(out, source, run.length, ramp);
    }
}

// The same picture as PaintRuns, from the decoded runs.
template <Paint paint, bool mirrored>
void PaintDecoded(int vx, int vy, const RECT& clip, const DECODED_ANIM_FRAME& frame, const std::uint16_t* ramp)
{
    if (InsideClip(mirrored ? 1 : 0, vx, vy, clip, frame)) {
        PaintDecodedInside<paint, mirrored>(vx, vy, frame, ramp);
        return;
    }
    const std::uint16_t* const colours = frame.colours.data();
    for (const DECODED_ANIM_RUN& run : frame.runs) {
        const int row = vy + run.y;
        if (row >= clip.bottom)
            return;
        if (row < clip.top)
            continue;
        const int start = mirrored ? vx - run.x - run.length : vx + run.x;
        const RUN_SPAN span = ClippedSpan(start, run.length, clip);
        if (span.last <= span.first)
            continue;
        std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(row) * screenWidth;
        const std::uint16_t* source = colours + run.first + (mirrored ? run.length - 1 - span.first : span.first);
        PaintColours<paint, mirrored>(line + span.left, source, span.last - span.first, ramp);
    }
}

template <Paint paint>
void PaintFrame(int mirror, int vx, int vy, const RECT& clip, const ANIM_FRAME& frame, const std::uint16_t* ramp)
{
    if (frame.entry >= 0) {
        const DECODED_ANIM_FRAME& decoded = decodedFrames.Of(frame);
        if (mirror != 0)
            PaintDecoded<paint, true>(vx, vy, clip, decoded, ramp);
        else
            PaintDecoded<paint, false>(vx, vy, clip, decoded, ramp);
        return;
    }
    if (mirror != 0)
        PaintRuns<paint, true>(vx, vy, clip, frame, ramp);
    else
        PaintRuns<paint, false>(vx, vy, clip, frame, ramp);
}

// Halves the pixels under the shadow of a run of an even row; false once the shadow's row lies
// below the clip, as the rows of every later run then do.
bool ShadeUnder(int mirror, int vx, int vy, const RECT& clip, const ANIM_RUN& run)
{
    const int half = run.y >> 1;
    const int row = vy + half;
    if (row >= clip.bottom)
        return false;
    if (row < clip.top)
        return true;
    std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(row) * screenWidth;
    const int first = FirstColumn(mirror, vx, run) - half;
    const int left = std::max(first, clip.left), right = std::min(first + run.length, clip.right);
    for (int column = left; column < right; ++column)
        line[column] = static_cast<std::uint16_t>((line[column] & 0x7BDE) >> 1);
    return true;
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
    if (frame.entry >= 0) {
        for (const DECODED_ANIM_RUN& even : decodedFrames.Of(frame).evenRuns)
            if (!ShadeUnder(mirror, vx, vy, *clip, {even.x, even.y, even.length, nullptr}))
                return;
        return;
    }
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);)
        if ((run.y & 1) == 0 && !ShadeUnder(mirror, vx, vy, *clip, run))
            return;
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
