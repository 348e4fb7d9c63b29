// Fuzz target of the art and gump-art records: whatever bytes a data file holds, a record is
// either refused or drawn, sampled and turned entirely inside its bytes and its destination.
//
// Input: byte 0 chooses the record kind (bit 0 set: gump art) and the operation; bytes 1-4 place
// the picture and its clip (for gump art they are the index entry's extra word); the rest is the
// record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/rotatedart.h"
#include "render/skipdrawhandler.h"

namespace {

constexpr int FRAME_SIDE = 64;
constexpr PixelOp OPS[] = {pixcpy, tp_pixcpy, pixcpy_hue, pixcpy_tl, pixcpy_tl4, tp_pixcpy_tl2, pixcpy_censor};
constexpr std::size_t HEADER_BYTES = 5;

RECT ClipOf(const std::uint8_t* place)
{
    const int left = place[2] % FRAME_SIDE, top = place[3] % FRAME_SIDE;
    return {left, top, left + place[0] % (FRAME_SIDE - left + 1), top + place[1] % (FRAME_SIDE - top + 1)};
}

void DrawArt(PixelOp op, const std::uint8_t* place, const std::uint8_t* record, std::size_t length)
{
    // A heap block of exactly the record's length, on an even address.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length]);
    std::memcpy(copy.get(), record, length);
    if (!IsValidArtRecord(copy.get(), length))
        return;
    const auto* art = reinterpret_cast<const std::uint16_t*>(copy.get());
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(screenWidth) * FRAME_SIDE);
    SetSkipDest(frame.data(), screenWidth);
    const RECT clip = ClipOf(place);
    const int x = static_cast<std::int8_t>(place[0]), y = static_cast<std::int8_t>(place[1]);
    DoDrawSkip(op, art, &clip, x, y);
    if (ArtWidth(art) <= FRAME_SIDE && ArtHeight(art) <= FRAME_SIDE)
        DoDrawSkip_NoClip(op, art, 0, 0);
    GraphicManager::pMainBitmap = frame.data();
    const RECT box = {0, 0, ArtWidth(art) % 128, ArtHeight(art) % 128};
    DrawSkipRotated(art, &box, x, y, place[3], &clip);
    GraphicManager::pMainBitmap = nullptr;
    for (int v = -1; v <= ArtHeight(art) && v < 128; ++v)
        for (int u = -1; u <= ArtWidth(art) && u < 128; ++u)
            (void)SkipDrawHandler::GetPixel(art, u, v);
}

void DrawGump(PixelOp op, const std::uint8_t* place, const std::uint8_t* record, std::size_t length)
{
    const std::uint32_t extra = static_cast<std::uint32_t>(place[0]) << 16 | place[1] | place[2] << 8 |
                                static_cast<std::uint32_t>(place[3] & 7) << 24;
    GumpImage image;
    if (!MakeGumpImage(length == 0 ? nullptr : record, length, extra, image))
        return;
    std::vector<std::uint16_t> buffer(FRAME_SIDE * FRAME_SIDE);
    const RECT clip = ClipOf(place);
    CopyGumpImageToBufClip(op, image, &clip, -static_cast<int>(place[1] % 8), -static_cast<int>(place[2] % 8),
                           buffer.data(), FRAME_SIDE, FRAME_SIDE);
    CopyGumpImageToBuf(op, image, place[0] % FRAME_SIDE, 0, buffer.data(), FRAME_SIDE, FRAME_SIDE);
    for (int y = -1; y <= image.height && y < 64; ++y)
        for (int x = -1; x <= image.width && x < 64; ++x)
            (void)GumpImagePixelAt(image, x, y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HEADER_BYTES)
        return 0;
    const PixelOp op = OPS[(data[0] >> 1) % std::size(OPS)];
    use565 = (data[0] & 0x80) != 0;
    drawSkipParam = data[4];
    if (data[0] & 1)
        DrawGump(op, data + 1, data + HEADER_BYTES, size - HEADER_BYTES);
    else
        DrawArt(op, data + 1, data + HEADER_BYTES, size - HEADER_BYTES);
    return 0;
}
