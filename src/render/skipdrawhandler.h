#pragma once
// Art records and the carriers that walk a run-length record and hand every visible run to a
// pixel operation.
//
// Item art (art numbers 16384 and up) is a run-length record of little-endian 16-bit words:
// u32 data length (not used), u16 width, u16 height, u16 rowOffset[height] counted in words from
// the first word after the table, then per row the runs {u16 skip, u16 count, u16 pixel[count]}.
// A row's first run starts at x = skip, every later one skip pixels after the end of the run
// before; a count of 0 ends the row. Pixels no run covers are transparent.
//
// Land tiles (art numbers 0-16383) are 1012 raw pixels in 44 rows of 2, 4, ..., 44, 44, ..., 2,
// each row centred in a 44 x 44 cell, which makes the tile a diamond.
//
// Records are drawn in place from the data files, so they are read as host words (the host is
// little-endian) and must start on an even address. The carriers and GetPixel trust their record:
// GetArtAddress hands out only records that IsValidArtRecord accepted for the length the data
// files gave.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/pixelops.h"
#include "foundation/rect.h"

constexpr int FIRST_ITEM_ART = 16384;

constexpr int LAND_TILE_SIZE = 44;
constexpr int LAND_TILE_PIXELS = 1012;
constexpr std::size_t LAND_TILE_BYTES = LAND_TILE_PIXELS * sizeof(std::uint16_t);

// Pixels in row `row` (0-43) of a land tile.
constexpr int LandRowWidth(int row)
{
    return row < LAND_TILE_SIZE / 2 ? 2 * (row + 1) : 2 * (LAND_TILE_SIZE - row);
}

// Column of the cell at which row `row` of a land tile begins.
constexpr int LandRowLeft(int row)
{
    return LAND_TILE_SIZE / 2 - LandRowWidth(row) / 2;
}

// Index in the tile of the first pixel of row `row`.
constexpr int LandRowStart(int row)
{
    int start = 0;
    for (int r = 0; r < row; ++r)
        start += LandRowWidth(r);
    return start;
}
static_assert(LandRowStart(LAND_TILE_SIZE) == LAND_TILE_PIXELS);

// Width and height of a run-length record.
inline int ArtWidth(const std::uint16_t* art)
{
    return art[2];
}
inline int ArtHeight(const std::uint16_t* art)
{
    return art[3];
}

// The opaque rows of one column of a run-length record: from `first` to before `end`; an empty
// column has first == end == 0.
struct COLUMN_SPAN {
    std::uint16_t first = 0;
    std::uint16_t end = 0;
    bool operator==(const COLUMN_SPAN&) const = default;
};

// A run of a record decoded once: its row, its first column, its pixel count and the word of the
// record at which its pixels begin.
struct DECODED_RUN {
    std::uint16_t row = 0;
    std::uint16_t start = 0;
    std::uint16_t count = 0;
    std::uint32_t pixels = 0;
    bool operator==(const DECODED_RUN&) const = default;
};

// Every run of a record, row after row, and where each row's runs begin in that list (one entry
// per row and one past the last), so that drawing reads no run header and no row table.
struct DECODED_RUNS {
    std::vector<DECODED_RUN> runs;
    std::vector<std::uint32_t> rowFirst;
};

class SkipDrawHandler {
public:
    static void startup();
    static void shutdown();

    // The record of art number n from the data files: a land tile below FIRST_ITEM_ART, a
    // run-length record from it on. Null when the entry does not exist, and, with a warning, when
    // its record is damaged (a land tile shorter than its pixels, a run-length record that
    // IsValidArtRecord refuses). Valid until the next data-file lookup.
    static const std::uint16_t* GetArtAddress(int n);
    // The record of art number n read as a land tile: null unless it exists and holds
    // LAND_TILE_PIXELS pixels.
    static const std::uint16_t* GetLandTileAddress(int n);

    // The pixel of a run-length record at (x, y); 0 where no run covers it, for a null record, a
    // negative x and a y outside the record.
    static std::uint16_t GetPixel(const std::uint16_t* art, int x, int y);

    // The opaque rows of every column of a record that GetArtAddress has just handed out (ArtWidth
    // of them), or null when the record is not known as one it checked.
    static const COLUMN_SPAN* GetColumnSpans(const std::uint16_t* art);
};

// The opaque rows of every column of a sound run-length record.
[[nodiscard]] std::vector<COLUMN_SPAN> MeasureColumnSpans(const std::uint16_t* art);

// The runs of a sound run-length record.
[[nodiscard]] DECODED_RUNS DecodeRuns(const std::uint16_t* art);

// True when `length` bytes at `record` hold a whole run-length record: its header, its row table,
// and for every row runs that lie inside the record and inside the width, ended by a count of 0.
[[nodiscard]] bool IsValidArtRecord(const void* record, std::size_t length);

// The destination of every later carrier call: pixel (0, 0) and the row length in pixels.
extern std::uint16_t* drawSkipDestPtr;
extern std::int32_t drawSkipDestWidth;

void SetSkipDest(std::uint16_t* dest, int width);

// Draws a run-length record with its top-left pixel at (x, y) of the destination, only inside
// `clip` (destination coordinates; the caller keeps the clip inside the destination). A null
// record draws nothing.
void DoDrawSkip(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y);
// The same for a record GetArtAddress has just handed out: it is drawn from the runs decoded when
// it was found sound, and a clip narrower than it is high visits only the rows where its columns
// have opaque pixels (GetColumnSpans). The picture is the same.
void DoDrawSkipHandedOut(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y);

namespace skipdraw {

constexpr std::size_t ROW_TABLE_WORD = 4;
constexpr std::size_t RUN_HEADER_WORDS = 2;
// A clip is narrow, and worth narrowing to its columns' rows, when it is this many times higher
// than wide.
constexpr int NARROW_CLIP_RATIO = 2;

// The row table and the run data of a record, read once for a walk over many rows: the copies
// may write through any type, so the compiler would read the record's header again after every
// run.
class RecordRows {
public:
    explicit RecordRows(const std::uint16_t* art) : table(art + ROW_TABLE_WORD), runs(table + art[3]) {}
    const std::uint16_t* FirstRun(int row) const { return runs + table[row]; }

private:
    const std::uint16_t* table;
    const std::uint16_t* runs;
};

// Calls visit(start x, count, pixels) for each run of the row that starts at `run` until it
// answers false.
template <typename Visit>
void ForEachRunFrom(const std::uint16_t* run, Visit visit)
{
    int x = 0;
    for (int count = run[1]; count != 0; count = run[1]) {
        x += run[0];
        if (!visit(x, count, run + RUN_HEADER_WORDS))
            return;
        x += count;
        run += RUN_HEADER_WORDS + static_cast<std::size_t>(count);
    }
}

// The same for row `row` of a record.
template <typename Visit>
void ForEachRun(const std::uint16_t* art, int row, Visit visit)
{
    ForEachRunFrom(RecordRows(art).FirstRun(row), visit);
}

// Hands one run of a row to `emit`, cut to the columns [left, right) of the record. One call of
// `emit` for every case, so that the compiler inlines the copy once into the run walk.
template <typename Emit>
void EmitClippedRun(Emit& emit, std::uint16_t* row, int start, int count, const std::uint16_t* pixels, int left,
                    int right)
{
    const int first = std::max(start, left), end = std::min(start + count, right);
    if (end > first)
        emit(row + first, pixels + (first - start), end - first);
}

// Narrows the rows [top, bottom) to those where the columns [left, right) hold opaque pixels.
inline void NarrowToColumns(const COLUMN_SPAN* spans, int left, int right, int& top, int& bottom)
{
    int first = bottom, end = top;
    for (int column = left; column < right; ++column) {
        const COLUMN_SPAN span = spans[column];
        if (span.first == span.end)
            continue;
        first = std::min<int>(first, span.first);
        end = std::max<int>(end, span.end);
    }
    top = std::max(top, first);
    bottom = std::min(bottom, end);
}

// The column spans of a record that has none known.
struct NoColumnSpans {
    const COLUMN_SPAN* operator()() const { return nullptr; }
};

// The columns [left, right) and rows [top, bottom) of a record drawn at (x, y) that lie inside a
// clip; a clip narrower than it is high asks spansOf() for the record's column spans and, given
// them, keeps only the rows its columns need. False when nothing is left.
struct RECORD_CLIP {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

template <typename SpansOf>
bool ClipRecord(const std::uint16_t* art, const RECT& clip, int x, int y, SpansOf spansOf, RECORD_CLIP& out)
{
    const int width = ArtWidth(art), height = ArtHeight(art);
    out.left = clip.left > x ? clip.left - x : 0;
    out.right = clip.right < x + width ? clip.right - x : width;
    if (out.left >= out.right)
        return false;
    out.top = clip.top > y ? clip.top - y : 0;
    out.bottom = clip.bottom < y + height ? clip.bottom - y : height;
    if ((out.right - out.left) * NARROW_CLIP_RATIO < out.bottom - out.top)
        if (const COLUMN_SPAN* spans = spansOf())
            NarrowToColumns(spans, out.left, out.right, out.top, out.bottom);
    return out.top < out.bottom;
}

}  // namespace skipdraw

// The clipping and run walking of DoDrawSkip with every visible piece of a run handed to
// emit(destination, source, count) instead of a pixel operation. A clip narrower than it is high
// (a strip uncovered by a scroll) asks spansOf() for the record's column spans and, given them,
// walks only the rows its columns need.
template <typename Emit, typename SpansOf = skipdraw::NoColumnSpans>
void DrawSkipRuns(const std::uint16_t* art, const RECT* clip, int x, int y, Emit emit, SpansOf spansOf = {})
{
    skipdraw::RECORD_CLIP cut;
    if (art == nullptr || clip == nullptr || !skipdraw::ClipRecord(art, *clip, x, y, spansOf, cut))
        return;
    // The destination's pitch in a local too, for the same reason as RecordRows.
    const std::ptrdiff_t pitch = drawSkipDestWidth;
    const skipdraw::RecordRows rows(art);
    std::uint16_t* row = drawSkipDestPtr + static_cast<std::ptrdiff_t>(y + cut.top) * pitch + x;
    for (int r = cut.top; r < cut.bottom; ++r, row += pitch) {
        skipdraw::ForEachRunFrom(rows.FirstRun(r), [&](int start, int count, const std::uint16_t* pixels) {
            if (start >= cut.right)
                return false;
            skipdraw::EmitClippedRun(emit, row, start, count, pixels, cut.left, cut.right);
            return true;
        });
    }
}

// DrawSkipRuns over the runs `decoded` holds of `art`: the same pieces handed to emit in the same
// order, read from the decoded list instead of the record's row table and run headers.
template <typename Emit>
void DrawDecodedRuns(const std::uint16_t* art, const DECODED_RUNS& decoded, const COLUMN_SPAN* spans,
                     const RECT* clip, int x, int y, Emit emit)
{
    skipdraw::RECORD_CLIP cut;
    if (clip == nullptr || !skipdraw::ClipRecord(art, *clip, x, y, [spans] { return spans; }, cut))
        return;
    const std::ptrdiff_t pitch = drawSkipDestWidth;
    std::uint16_t* const origin = drawSkipDestPtr + static_cast<std::ptrdiff_t>(y) * pitch + x;
    const DECODED_RUN* const runs = decoded.runs.data();
    const DECODED_RUN* const end = runs + decoded.rowFirst[static_cast<std::size_t>(cut.bottom)];
    for (const DECODED_RUN* run = runs + decoded.rowFirst[static_cast<std::size_t>(cut.top)]; run != end; ++run)
        skipdraw::EmitClippedRun(emit, origin + run->row * pitch, run->start, run->count, art + run->pixels,
                                 cut.left, cut.right);
}

// Draws the whole record at (x, y); the caller guarantees that it fits the destination.
void DoDrawSkip_NoClip(PixelOp op, const std::uint16_t* art, int x, int y);
// The same for a record GetArtAddress has just handed out, from its decoded runs.
void DoDrawSkipHandedOut_NoClip(PixelOp op, const std::uint16_t* art, int x, int y);
