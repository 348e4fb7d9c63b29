#pragma once
// Frames of the animation files, the facing tables, the entry numbering of bodies and the choice
// of the entry and frame that shows a mobile's body in its present state.
//
// An entry of "anim.idx"/"anim.mul" is {u16 palette[256]; u32 frame count (its low 16 bits
// count); u32 frame offset[count] (bytes from offset 512; 0: no frame)}; a frame is {i16 centre
// x, i16 centre y, i16 width, i16 height}, then runs of {u32 header; u8 pixel[n]} until the
// header 0x7FFF7FFF. A header holds the run's x relative to the anchor in bits 22-31 and its y in
// bits 12-21 (both signed 10 bits) and its length in bits 0-11. Every run pixel is opaque.
//
// Facings 0-2 are drawn mirrored from directions 3, 2, 1, facings 3-7 from directions 0-4.
//
// A frame is only ever drawn, sampled or picked after FindAnimFrame found it sound: its header
// and the record's offset table inside the record, every run inside the record and within the
// frame's width on both sides of the anchor (so that a mirrored or plain frame stays inside the
// columns of its rectangle), and the end marker present. Readers of the runs still stop at the
// record's end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/littleendian.h"
#include "foundation/rect.h"

class CMobile;

constexpr std::uint32_t ANIM_FRAME_END = 0x7FFF7FFF;
constexpr int ANIM_DIRECTIONS = 5;
constexpr int MAX_ANIM_ACTION = 34;

// Animation direction and mirroring of each facing (indexed by facing & 7).
extern const int weirddir[8];
extern const int fMirror[8];
// The order in which worn layers are painted, per facing & 7; entry 0 is the mount layer.
constexpr int DRAW_SORT_LAYERS = 25;
extern const int drawSort[8][DRAW_SORT_LAYERS];

// The entry of a body's action in an animation direction: 22 actions per body below 200, 13 for
// bodies 200-399 (from entry 22000), 35 from body 400 on (from entry 35000).
int AnimEntryNumber(int body, int action, int direction);

// One frame found sound in its entry.
struct ANIM_FRAME {
    const std::uint8_t* palette = nullptr;  // the entry's start: 256 little-endian 555 colours
    const std::uint8_t* runs = nullptr;     // the first run
    const std::uint8_t* end = nullptr;      // the end of the record
    int centreX = 0;
    int centreY = 0;
    int width = 0;
    int height = 0;
    int frameCount = 0;  // of the whole entry
    // The entry the frame was found in (FindAnimFrame), so that its drawing can reuse the runs it
    // decoded before; -1 for a frame read from bytes given (ReadAnimFrame), drawn from its runs.
    int entry = -1;
};

// Frame `frame` of animation entry `entry`; false when the entry lies outside the index, is
// missing or damaged, holds no such frame, or has an offset of 0 there, or when the frame is
// damaged. The pointers are valid until the next data-file lookup.
[[nodiscard]] bool FindAnimFrame(int entry, int frame, ANIM_FRAME& out);
// The frame count of an entry (how far its offset table goes), -1 when the entry lies outside the
// index, is missing, or is too short for its header and offset table.
int AnimFrameCount(int entry);
// Both in one lookup of the entry: its frame count as AnimFrameCount gives it, and `found` set as
// FindAnimFrame answers.
int FindAnimFrameAndCount(int entry, int frame, ANIM_FRAME& out, bool& found);

// The same for the bytes of one record (`length` bytes at `record`).
[[nodiscard]] bool ReadAnimFrame(const std::uint8_t* record, std::size_t length, int frame, ANIM_FRAME& out);
int ReadAnimFrameCount(const std::uint8_t* record, std::size_t length);

// The frame's rectangle for an anchor (ax, ay) (world pixels).
RECT AnimFrameRect(const ANIM_FRAME& frame, int ax, int ay, bool mirror);

// One run of a frame: `length` pixel values at `pixels`, the first at (x, y) from the anchor.
struct ANIM_RUN {
    int x;
    int y;
    int length;
    const std::uint8_t* pixels;
};

// The runs of a frame in file order, up to the end marker or the record's end. Inline: the
// drawing of every frame walks its runs.
class AnimRuns {
public:
    explicit AnimRuns(const ANIM_FRAME& frame) : at(frame.runs), end(frame.end) {}

    // The next run; false at the end.
    bool Next(ANIM_RUN& run)
    {
        constexpr std::ptrdiff_t HEADER_BYTES = 4;
        if (end - at < HEADER_BYTES)
            return false;
        const std::uint32_t header = LoadU32LE(at);
        const int length = static_cast<int>(header & 0xFFF);
        if (header == ANIM_FRAME_END || end - at - HEADER_BYTES < length)
            return false;
        // The signed fields taken by arithmetic shifts of the header's bits moved to the top.
        run.x = static_cast<std::int32_t>(header) >> 22;
        run.y = static_cast<std::int32_t>(header << 10) >> 22;
        run.length = length;
        run.pixels = at + HEADER_BYTES;
        at = run.pixels + length;
        return true;
    }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
};

// The palette colour of a pixel value (little-endian, on any address).
inline std::uint16_t PaletteColour(const std::uint8_t* palette, std::uint8_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t colour = 0;
        std::memcpy(&colour, palette + 2 * static_cast<std::size_t>(value), sizeof(colour));
        return colour;
    } else {
        return static_cast<std::uint16_t>(palette[2 * value] | palette[2 * value + 1] << 8);
    }
}

// Draws a frame with its anchor at world pixel (x, y) into GraphicManager::pMainBitmap (rows of
// screenWidth), inside `clip` (view coordinates). hueWord: bits 0-13 the hue number (only 1-3000
// hue; anything else leaves the colours as they are), 0x4000 shade what lies beneath instead of
// covering it, 0x8000 only grey colours.
void DrawAnimFrame(int mirror, int hueWord, int x, int y, const RECT* clip, const ANIM_FRAME& frame);
// Draws the frame's shadow (every even row at half height, sheared to the right) with the same
// anchor and clip: each covered pixel is halved.
void DrawAnimShadow(int mirror, int x, int y, const RECT* clip, const ANIM_FRAME& frame);

// The entry and frame that show `body` (a mobile's body, or a worn item's or mount's animation
// number) for mobile m.
struct MOBILE_ART {
    int entry;
    int frame;
};
// curFrame is -1 unless m plays an explicit animation (action its action plus repetition); then
// the action replaces the state's (above 34: action 0, frame 0). Otherwise the state's action and
// cycle give the frame stepFrame modulo the cycle, never negative.
MOBILE_ART GetMobileArtIndex2(std::uint16_t body, int facing, int stepFrame, int curFrame, int action,
                              int running, const CMobile& m);
