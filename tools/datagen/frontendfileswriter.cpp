#include "datagen/frontendfileswriter.h"

#include <algorithm>

#include "datagen/bytewriter.h"
#include "datagen/canvas.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

constexpr int HEADING = Rgb(28, 28, 31);  // "#e0e0ff", the default from the first line on
constexpr int TITLE = Rgb(31, 26, 8);     // "#ffd040"
constexpr int THANKS = Rgb(16, 31, 16);   // "#80ff80"

// The file, line by line: directives, and the text lines of CreditTexts in order.
constexpr const char* CREDIT_LINES[] = {
    "! defaultcolor #e0e0ff defaultfont 1",
    "Solvan Online",
    "",
    "! color #ffd040 font 2",
    "The Client",
    "Windows, world and wire",
    "Drawn frame by frame",
    "",
    "!=color #ffd040",
    "! font 2",
    "The Sample World",
    "A crossroads, a house and a pond",
    "",
    "! font 0 song 3",
    "Every picture made by its own generator",
    "No data of any other game",
    "",
    "! color #80ff80 shimmer song 7",
    "Thanks for playing",
};

// The land's density by its kind, so that the picture's shades sketch it: grass, cobbles and the
// markers whole, rock three cells of four, sand every other cell, the roads, water and holes not.
bool IsLand(std::uint16_t tile, int x, int y)
{
    namespace land = world::land;
    switch (tile) {
    case land::GRASS:
    case land::COBBLE:
    case land::MARKER:
        return true;
    case land::ROCK:
        return x % 2 != 0 || y % 2 != 0;
    case land::SAND:
        return (x + y) % 2 == 0;
    default:
        return false;
    }
}

void AddRuns(ByteWriter& out, bool land, int length)
{
    for (; length > 0; length -= COURSE_MAX_RUN)
        out.U8((land ? 0x80u : 0u) | static_cast<std::uint32_t>(std::min(length, COURSE_MAX_RUN)));
}

}  // namespace

const std::vector<CreditText>& CreditTexts()
{
    static const std::vector<CreditText> texts = {
        {"Solvan Online", HEADING, 1},
        {"", HEADING, 1},
        {"The Client", TITLE, 2},
        {"Windows, world and wire", HEADING, 1},
        {"Drawn frame by frame", HEADING, 1},
        {"", HEADING, 1},
        {"The Sample World", TITLE, 2},
        {"A crossroads, a house and a pond", HEADING, 1},
        {"", HEADING, 1},
        {"Every picture made by its own generator", HEADING, 0},
        {"No data of any other game", HEADING, 1},
        {"", HEADING, 1},
        {"Thanks for playing", THANKS, 1},
    };
    return texts;
}

const std::vector<int>& CreditSongs()
{
    static const std::vector<int> songs = {3, 7};
    return songs;
}

std::string CreditsFile()
{
    std::string file;
    for (const char* line : CREDIT_LINES)
        file += std::string(line) + "\r\n";
    return file;
}

bool CoursePictureLand(int x, int y)
{
    return IsLand(world::LandAt(x, y).tile, x, y);
}

// Land lies only in the painted region and the marker blocks: each row is built from those alone.
Bytes CoursePictureFile()
{
    ByteWriter out;
    out.U32(COURSE_WORLD_WIDTH);
    out.U32(COURSE_WORLD_HEIGHT);
    std::vector<std::uint8_t> row(COURSE_WORLD_WIDTH);
    for (int y = 0; y < COURSE_WORLD_HEIGHT; ++y) {
        std::fill(row.begin(), row.end(), 0);
        if (y >= world::REGION_Y && y < world::REGION_Y + world::REGION_SIZE)
            for (int x = world::REGION_X; x < world::REGION_X + world::REGION_SIZE; ++x)
                row[static_cast<std::size_t>(x)] = CoursePictureLand(x, y) ? 1 : 0;
        for (const world::MarkerBlock& block : world::MARKER_BLOCKS)
            if (y / world::BLOCK_SIZE == block.row && (block.column + 1) * world::BLOCK_SIZE <= COURSE_WORLD_WIDTH)
                std::fill_n(row.begin() + block.column * world::BLOCK_SIZE, world::BLOCK_SIZE, 1);
        int x = 0;
        while (x < COURSE_WORLD_WIDTH) {
            const std::uint8_t land = row[static_cast<std::size_t>(x)];
            int end = x + 1;
            while (end < COURSE_WORLD_WIDTH && row[static_cast<std::size_t>(end)] == land)
                ++end;
            AddRuns(out, land != 0, end - x);
            x = end;
        }
    }
    return out.Take();
}

void WriteFrontEndFiles(OutputDir& out)
{
    out.WriteText("credits.dat", CreditsFile());
    out.Write("mzuderip.rle", CoursePictureFile());
}

}  // namespace datagen
