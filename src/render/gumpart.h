#pragma once
// Gump art, the pictures windows are drawn from, and the blitters that put it into bitmap
// buffers.
//
// An image is an entry of the gump art index and data files: the index entry's extra word holds
// width << 16 | height; the record starts with u32 rowOffset[height] (in 32-bit words from the
// record's start), and each row is a sequence of u32 runs {count << 16 | 555 colour} covering the
// width; colour 0 is transparent. All fields are little-endian.
//
// Rows are expanded into a row buffer of MAX_GUMP_WIDTH pixels before they are blitted, so an
// image wider than that is refused, as is one whose row table does not fit its record. A run of
// count 0 or less ends its row, runs are cut at the width, and whatever of a row its runs do not
// cover (or that lies past the record) is transparent.
//
// With `use565` on, every destination pixel whose gump pixel is not 0 is converted to 565 right
// after the pixel operation wrote it. Every clip rectangle is cut to the destination buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/pixelops.h"
#include "foundation/rect.h"

constexpr int MAX_GUMP_WIDTH = 1024;

// One image: its record, the record's length in bytes and its size. An empty image (null record)
// is a missing one: it measures 0 x 0 and draws nothing.
struct GumpImage {
    const std::uint8_t* record = nullptr;
    std::size_t length = 0;
    int width = 0;
    int height = 0;
};

// The image of a record of `length` bytes with the index entry's extra word; false, with `image`
// empty, for a missing or refused record (no bytes, a side of 0, a width over MAX_GUMP_WIDTH, a
// row table longer than the record).
[[nodiscard]] bool MakeGumpImage(const void* record, std::size_t length, std::uint32_t extra, GumpImage& image);

// The pixel at (x, y) in the display's format; 0 where it is transparent or outside the image.
std::uint16_t GumpImagePixelAt(const GumpImage& image, int x, int y);

// Draws the image with its top-left corner at (x, y) of a bufW x bufH pixel block.
void CopyGumpImageToBuf(PixelOp op, const GumpImage& image, int x, int y, std::uint16_t* pixels, int bufW, int bufH);
// As CopyGumpImageToBuf, only inside `clip`.
void CopyGumpImageToBufClip(PixelOp op, const GumpImage& image, const RECT* clip, int x, int y,
                            std::uint16_t* pixels, int bufW, int bufH);

// The image of gump art `id` from the data files; empty when it does not exist, and, with a
// warning, when its record is refused. Its record is valid until the next data-file lookup.
GumpImage FetchGumpImage(int id);

// An image decoded once for a piece drawn many times over (a frame's middle tiled down a window, an
// edge or a rule tiled along it): its rows expanded in the display's format, 0 past their runs,
// and the stretches of each row its runs of a colour other than 0 cover. It holds its own pixels,
// so it stays valid across data-file lookups. A missing or refused image decodes to 0 x 0 and
// draws nothing.
class DecodedGumpImage {
public:
    explicit DecodedGumpImage(const GumpImage& image);
    // Gump art `id` from the data files, decoded. Art kept decoded is shared, not copied: the
    // image stays valid as long as the answer is held, whatever art is fetched meanwhile.
    [[nodiscard]] static std::shared_ptr<const DecodedGumpImage> Fetch(int id);

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }

    // Leaves in the buffer exactly what CopyGumpImageToBufClip leaves with pixcpy (`transparent`
    // false) or tp_pixcpy (true) and the undecoded image, in the display format of the decoding.
    void CopyToBufClip(bool transparent, const RECT* clip, int x, int y, std::uint16_t* pixels, int bufW,
                       int bufH) const;
    void CopyToBuf(bool transparent, int x, int y, std::uint16_t* pixels, int bufW, int bufH) const;
    // Copies side by side and row under row from (x, y) on, as far as the clip reaches, each cut to
    // the clip and the buffer: leaves what CopyToBufClip leaves for each copy in turn.
    void TileToBufClip(bool transparent, const RECT* clip, int x, int y, std::uint16_t* pixels, int bufW,
                       int bufH) const;
    // Copies from (x, y) along a row (down a column when `vertical`) for as long as they start
    // before `end`, each cut to the clip and the buffer: the last may reach past `end`.
    void TileRunToBufClip(bool transparent, bool vertical, const RECT* clip, int x, int y, int end,
                          std::uint16_t* pixels, int bufW, int bufH) const;

    // Columns from to to - 1 of a row, drawn by the transparent copy.
    struct Stretch {
        std::int32_t from;
        std::int32_t to;
    };

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> rowPixels;
    std::vector<Stretch> stretches;
    // The stretches of row r are stretches[rowStretches[r]] to stretches[rowStretches[r + 1] - 1].
    std::vector<std::int32_t> rowStretches;
    // Every row one stretch across the whole width: a transparent copy is a plain one.
    bool opaque = false;
};

// The following fetch gump art `id` from the data files and draw or measure it at once; a missing
// or refused image measures 0 x 0, has no opaque pixel and draws nothing.

// Sets the size of the image; returns its height.
int GetGumpDimensions(int id, int* width, int* height);
// The size of the image as a value.
struct GumpSize {
    int width = 0;
    int height = 0;
};
GumpSize GumpArtSize(int id);
std::uint16_t GetGumpPixelAt(int id, int x, int y);
void CopyGumpToBuf(PixelOp op, int id, int x, int y, std::uint16_t* pixels, int bufW, int bufH);
void CopyGumpToBufClip(PixelOp op, int id, const RECT* clip, int x, int y, std::uint16_t* pixels, int bufW, int bufH);

// Tiles image `id` into a bitmap buffer from x to the clip's right edge (transparent copies), the
// piece that reaches the edge cut by the clip.
void DrawBar(int x, int y, int id, std::uint16_t* buffer, const RECT* clip);

// A vertically stretched frame in a bitmap buffer: top piece `id` at (0, y), then middle pieces
// id + 1 to id + middleCount in turn down to the bottom piece id + middleCount + 1, which ends
// `bottomMargin` rows above the buffer's bottom. Nothing is drawn for a middleCount below 1 or
// when a middle piece after the first is missing; a missing first middle piece leaves only the
// top piece.
void DrawVertResized(int id, int middleCount, std::uint16_t* buffer, int y, int bottomMargin);
