/*
 * Builds three lookup tables in memory and writes each out whole: a computed palette, frame counts
 * per body, and radar colours averaged from the sample art. The radar colours are taken from the
 * art pictures themselves, so they follow a change to those pictures.
 */
#include "datagen/tablewriters.h"

#include "datagen/artpictures.h"
#include "datagen/bytewriter.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

constexpr std::size_t RADAR_COLOURS = 65536;

// The mean of the picture's opaque pixels, or 0 for a picture without any.
std::uint16_t MeanColour(const Canvas& picture)
{
    long r = 0, g = 0, b = 0, count = 0;
    for (const std::uint16_t pixel : picture.Pixels()) {
        if (pixel == 0)
            continue;
        // The shift binds tighter than the mask, so each channel is moved down first: 0x7C00 >> 10
        // & 31 is 31.
        r += pixel >> 10 & 31;
        g += pixel >> 5 & 31;
        b += pixel & 31;
        ++count;
    }
    if (count == 0)
        return 0;
    return Rgb(static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count));
}

}  // namespace

void WritePalette(OutputDir& out)
{
    ByteWriter palette(768);
    for (int i = 0; i < 256; ++i) {
        // The index is split 3-3-2 bits over the three components: 255 gives 7 * 36 = 252, again
        // 252, and 3 * 85 = 255.
        palette.U8(static_cast<std::uint32_t>((i >> 5) * 36));
        palette.U8(static_cast<std::uint32_t>(((i >> 2) & 7) * 36));
        palette.U8(static_cast<std::uint32_t>((i & 3) * 85));
    }
    out.Write("palette.mul", palette.Data());
}

void WriteAnimInfo(OutputDir& out)
{
    ByteWriter info(2 * ANIMINFO_BODIES);
    for (int body = 0; body < ANIMINFO_BODIES; ++body) {
        const bool special = body == ANIMINFO_SPECIAL_BODY;
        info.U8(special ? SPECIAL_WALK_FRAMES : WALK_FRAMES);
        info.U8(special ? SPECIAL_RUN_FRAMES : RUN_FRAMES);
    }
    out.Write("animinfo.mul", info.Data());
}

void WriteRadarColours(OutputDir& out)
{
    // Starts at 0, which stays for the entries that neither loop fills.
    std::vector<std::uint16_t> colours(RADAR_COLOURS, 0);
    for (const std::uint16_t tile : LandArtTiles())
        colours[tile] = MeanColour(LandTilePicture(tile));
    for (const std::uint16_t graphic : ItemArtGraphics())
        colours[world::ItemArtNumber(graphic)] = MeanColour(ItemPicture(graphic));
    ByteWriter file(2 * RADAR_COLOURS);
    for (const std::uint16_t colour : colours)
        file.U16(colour);
    out.Write("radarcol.mul", file.Data());
}

}  // namespace datagen
