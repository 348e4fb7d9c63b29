// fuzz_seeds CORPUS_ROOT: writes the seeds of the data-file, data-pair, language and animation
// frame fuzz targets
// into CORPUS_ROOT/<target>/ from the files of the generator's sample data set and its language
// files, in each target's input layout (see the comment atop each target). The same build always
// writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/dataset.h"
#include "datagen/languagewriter.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"

namespace {

using datagen::Bytes;
namespace fs = std::filesystem;
namespace world = datagen::world;

constexpr std::size_t INDEX_ENTRY = 12;
constexpr std::size_t LAND_GROUP_BYTES = 4 + 32 * 26;
constexpr std::size_t ITEM_GROUP_BYTES = 4 + 32 * 37;
constexpr std::size_t LAND_SECTION_BYTES = 512 * LAND_GROUP_BYTES;
constexpr std::size_t ANIMDATA_GROUP_BYTES = 4 + 8 * 68;
constexpr std::size_t HUE_GROUP_BYTES = 4 + 8 * 88;
constexpr int STATICS_WINDOW_BLOCKS = 36;
constexpr int MULTIS_DRAWN = 8;
constexpr std::size_t MAP_BLOCK_BYTES = 196;
constexpr std::size_t STATIC_RECORD_BYTES = 7;
constexpr std::size_t FLOOD_BYTES = 63000;
constexpr int WINDOW_BLOCKS = 6;

// The input kinds of the targets (byte 0 of an input).
namespace datafile {
constexpr std::uint8_t PATCHES = 0, REGIONS = 1, TILEDATA = 2, ANIMDATA = 3, HUES = 4, ANIMINFO = 5, WHOLE_FILE = 0x10;
}
namespace datapairs {
constexpr std::uint8_t TEXTURES = 0, STATICS = 1, MULTIS = 2, LIGHTS = 3, MAP = 4, FROM_CD = 0x10,
                       USE_565 = 0x20, GHOST = 0x40;
constexpr int TEXTURES_DRAWN = 32;
}
namespace language {
constexpr std::uint8_t SECTION = 0, CODES = 1, WALK = 2;
}
namespace animframe {
constexpr std::uint8_t MIRROR = 0x08, SHADE = 0x10, PARTIAL = 0x20;
}

class SampleFiles {
public:
    SampleFiles() : directory(fs::temp_directory_path() / "ekfuzz-seeds")
    {
        fs::remove_all(directory);
        std::string error;
        if (!datagen::WriteDataSet(directory.string(), {}, error)) {
            std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
            std::exit(1);
        }
        datagen::OutputDir out(directory.string());
        datagen::WriteLanguageFiles(out);
    }
    ~SampleFiles() { fs::remove_all(directory); }

    Bytes Read(const std::string& name) const
    {
        std::ifstream in(directory / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    fs::path directory;
};

class Seed {
public:
    explicit Seed(std::uint8_t kind) { bytes.U8(kind); }
    Seed& Byte(std::uint8_t value)
    {
        bytes.U8(value);
        return *this;
    }
    Seed& Number(std::size_t value)
    {
        bytes.U16(static_cast<std::uint32_t>(value));
        return *this;
    }
    Seed& Part(const Bytes& part)
    {
        Number(part.size());
        return Rest(part);
    }
    Seed& Rest(const Bytes& rest)
    {
        bytes.Append(rest);
        return *this;
    }
    const Bytes& Data() const { return bytes.Data(); }

private:
    datagen::ByteWriter bytes;
};

void Write(const fs::path& folder, const std::string& name, const Seed& seed)
{
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.Data().data()), static_cast<std::streamsize>(seed.Data().size()));
}

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t length)
{
    offset = std::min(offset, bytes.size());
    length = std::min(length, bytes.size() - offset);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// The entries of an index that describe an item, in order, at most `count` of them.
Bytes UsedEntries(const Bytes& index, int count)
{
    Bytes used;
    for (std::size_t at = 0; at + INDEX_ENTRY <= index.size() && count > 0; at += INDEX_ENTRY) {
        if (datagen::ReadU32(index, at) == 0xFFFFFFFFu || datagen::ReadU32(index, at + 4) == 0)
            continue;
        used.insert(used.end(), index.begin() + static_cast<std::ptrdiff_t>(at),
                    index.begin() + static_cast<std::ptrdiff_t>(at + INDEX_ENTRY));
        --count;
    }
    return used;
}

void WriteDataFileSeeds(const SampleFiles& files, const fs::path& folder)
{
    Write(folder, "verdata_sample", Seed(datafile::PATCHES).Rest(files.Read("verdata.mul")));
    for (const char* regions : {"face", "facf", "oldest"})
        Write(folder, std::string("regions_") + regions,
              Seed(datafile::REGIONS).Rest(files.Read(std::string("regions_") + regions + ".mul")));
    const Bytes tiledata = files.Read("tiledata.mul");
    const auto itemGroups = [&](int first, int count) {
        return Slice(tiledata, LAND_SECTION_BYTES + static_cast<std::size_t>(first) * ITEM_GROUP_BYTES,
                     static_cast<std::size_t>(count) * ITEM_GROUP_BYTES);
    };
    Write(folder, "tiledata_land",
          Seed(datafile::TILEDATA).Number(0).Rest(Slice(tiledata, 0, 16 * LAND_GROUP_BYTES)));
    const int lampGroup = datagen::world::item::LAMP_POST / 32;
    Write(folder, "tiledata_items_lamp",
          Seed(datafile::TILEDATA).Number(512 + lampGroup).Rest(itemGroups(lampGroup, 10)));
    const int arrowGroup = datagen::world::item::ARROW / 32;
    Write(folder, "tiledata_items_names",
          Seed(datafile::TILEDATA).Number(512 + arrowGroup).Rest(itemGroups(arrowGroup, 9)));
    Write(folder, "tiledata_whole",
          Seed(datafile::TILEDATA | datafile::WHOLE_FILE).Number(0).Rest(Slice(tiledata, 0, 2 * LAND_GROUP_BYTES)));

    const Bytes animdata = files.Read("animdata.mul");
    const int fireGroup = datagen::world::item::CAMPFIRE / 8;
    Write(folder, "animdata_campfire",
          Seed(datafile::ANIMDATA).Number(fireGroup).Rest(Slice(animdata, fireGroup * ANIMDATA_GROUP_BYTES,
                                                                10 * ANIMDATA_GROUP_BYTES)));

    const Bytes hues = files.Read("hues.mul");
    Write(folder, "hues_first", Seed(datafile::HUES).Number(0).Rest(Slice(hues, 0, 20 * HUE_GROUP_BYTES)));
    const int greyGroup = (datagen::world::hue::GREY - 1) / 8;
    Write(folder, "hues_grey_whole",
          Seed(datafile::HUES | datafile::WHOLE_FILE).Number(greyGroup).Rest(Slice(hues, greyGroup * HUE_GROUP_BYTES,
                                                                                   2 * HUE_GROUP_BYTES)));

    Write(folder, "animinfo_sample", Seed(datafile::ANIMINFO).Rest(files.Read("animinfo.mul")));
}

// The 6 x 6 map blocks around a cell, column by column, as the data-pair target lays them out.
Bytes WindowBlocks(const Bytes& map, int x, int y)
{
    Bytes blocks;
    const int firstColumn = (x - 18) / world::BLOCK_SIZE, firstRow = (y - 18) / world::BLOCK_SIZE;
    for (int k = 0; k < WINDOW_BLOCKS * WINDOW_BLOCKS; ++k) {
        const int block = (firstColumn + k / WINDOW_BLOCKS) * world::BLOCK_ROWS + firstRow + k % WINDOW_BLOCKS;
        const Bytes bytes = Slice(map, static_cast<std::size_t>(block) * MAP_BLOCK_BYTES, MAP_BLOCK_BYTES);
        blocks.insert(blocks.end(), bytes.begin(), bytes.end());
    }
    return blocks;
}

void WriteDataPairSeeds(const SampleFiles& files, const fs::path& folder)
{
    const Bytes textureIndex = files.Read("texidx.mul");
    const Bytes textures = files.Read("texmaps.mul");
    const Bytes staticsIndex = UsedEntries(files.Read("staidx0.mul"), STATICS_WINDOW_BLOCKS);
    const Bytes statics = files.Read("statics0.mul");
    const Bytes multiIndex = UsedEntries(files.Read("multi.idx"), MULTIS_DRAWN);
    const Bytes multis = files.Read("multi.mul");
    for (const std::uint8_t install : {std::uint8_t{0}, datapairs::FROM_CD}) {
        const std::string suffix = install == 0 ? "" : "_cd";
        Write(folder, "textures" + suffix, Seed(datapairs::TEXTURES | install).Part(textureIndex).Rest(textures));
        Write(folder, "statics" + suffix, Seed(datapairs::STATICS | install).Part(staticsIndex).Rest(statics));
        Write(folder, "multis" + suffix, Seed(datapairs::MULTIS | install).Part(multiIndex).Rest(multis));
    }
    // Only the grass texture, on a 565 display.
    const std::size_t grass = datagen::world::texture::GRASS * INDEX_ENTRY;
    const std::size_t grassEnd = datagen::ReadU32(textureIndex, grass) + datagen::ReadU32(textureIndex, grass + 4);
    Write(folder, "texture_grass_565",
          Seed(datapairs::TEXTURES | datapairs::USE_565)
              .Part(Slice(textureIndex, 0, grass + INDEX_ENTRY))
              .Rest(Slice(textures, 0, grassEnd)));
    // Every texture number the 128 x 128 rock texture, more than the disk cache holds.
    const std::size_t rock = datagen::world::texture::ROCK * INDEX_ENTRY;
    Bytes rocks;
    for (int number = 0; number < datapairs::TEXTURES_DRAWN; ++number) {
        const Bytes entry = Slice(textureIndex, rock, INDEX_ENTRY);
        rocks.insert(rocks.end(), entry.begin(), entry.end());
    }
    Write(folder, "textures_cd_evicted", Seed(datapairs::TEXTURES | datapairs::FROM_CD).Part(rocks).Rest(textures));
    Write(folder, "textures_ghost", Seed(datapairs::TEXTURES | datapairs::GHOST).Part(textureIndex).Rest(textures));
    Write(folder, "lights", Seed(datapairs::LIGHTS).Part(files.Read("lightidx.mul")).Rest(files.Read("light.mul")));
    // Every block the same thousands of records of one cell: more than the target lets an input
    // place.
    Bytes flood;
    while (flood.size() + STATIC_RECORD_BYTES <= FLOOD_BYTES)
        flood.insert(flood.end(), statics.begin(), statics.begin() + STATIC_RECORD_BYTES);
    Bytes floodIndex;
    for (int block = 0; block < STATICS_WINDOW_BLOCKS; ++block) {
        datagen::ByteWriter entry;
        entry.U32(0);
        entry.U32(static_cast<std::uint32_t>(flood.size()));
        entry.U32(0);
        floodIndex.insert(floodIndex.end(), entry.Data().begin(), entry.Data().end());
    }
    Write(folder, "statics_one_cell_flood", Seed(datapairs::STATICS).Part(floodIndex).Rest(flood));
    const Bytes map = files.Read("map0.mul");
    Write(folder, "map_hill", Seed(datapairs::MAP).Part({}).Rest(WindowBlocks(map, world::HILL_X, world::HILL_Y)));
    Write(folder, "map_cliffs_cd",
          Seed(datapairs::MAP | datapairs::FROM_CD)
              .Part({})
              .Rest(WindowBlocks(map, world::PLATEAU_X0, world::PLATEAU_Y1)));
}

// Control bytes of the IFF walk that read strings, integers and values and leave chunks both ways.
Bytes WalkControl()
{
    const Bytes step = {3, 63, 1, 2, 4, 0, 1, 3, 7, 0, 0, 2, 1, 0};
    Bytes control;
    for (int i = 0; i < 8; ++i)
        control.insert(control.end(), step.begin(), step.end());
    return control;
}

void WriteLanguageSeeds(const SampleFiles& files, const fs::path& folder)
{
    const Bytes chat = files.Read("language/chat.enu");
    const Bytes intro = files.Read("language/intro.enu");
    const Bytes codes = files.Read("language/langcode.iff");
    Write(folder, "section_chat", Seed(language::SECTION).Rest(chat));
    Write(folder, "section_intro", Seed(language::SECTION).Rest(intro));
    Write(folder, "codes", Seed(language::CODES).Rest(codes));
    Write(folder, "walk_chat", Seed(language::WALK).Part(WalkControl()).Rest(chat));
    Write(folder, "walk_codes", Seed(language::WALK).Part(WalkControl()).Rest(codes));
}

// Records of the sample animations (a person, what it wears, a monster, an animal) with a frame,
// a hue word and an anchor each, and a few cut short.
void WriteAnimFrameSeeds(const SampleFiles& files, const fs::path& folder)
{
    const Bytes index = files.Read("anim.idx");
    const Bytes data = files.Read("anim.mul");
    const auto record = [&](int animation, int action, int direction) {
        const std::size_t at = static_cast<std::size_t>(world::AnimEntry(animation, action, direction)) * INDEX_ENTRY;
        return Slice(data, datagen::ReadU32(index, at), datagen::ReadU32(index, at + 4));
    };
    const auto seed = [](std::uint8_t flags, std::uint8_t hue, std::uint8_t x, std::uint8_t y) {
        return Seed(flags).Byte(hue).Byte(x).Byte(y);
    };
    namespace body = world::body;
    const Bytes standing = record(body::HUMAN, body::ACTION_STAND, 0);
    Write(folder, "person_standing", seed(0, 0, 30, 60).Rest(standing));
    Write(folder, "person_standing_mirrored_shaded", seed(animframe::MIRROR | animframe::SHADE, 5, 20, 50).Rest(standing));
    Write(folder, "hat_walking_frame_3", seed(3 | animframe::PARTIAL, 38, 32, 63).Rest(record(body::HAT_ANIM, body::ACTION_WALK, 2)));
    Write(folder, "monster_standing", seed(0, 0, 25, 40).Rest(record(body::MONSTER, body::MONSTER_STAND, 1)));
    Write(folder, "animal_walking_partial",
          seed(2 | animframe::PARTIAL, 60, 28, 36).Rest(record(body::ANIMAL, body::ANIMAL_WALK, 4)));
    Write(folder, "person_truncated", seed(0, 0, 30, 60).Rest(Slice(standing, 0, standing.size() - 9)));
    Write(folder, "person_unended", seed(0, 0, 30, 60).Rest(Slice(standing, 0, standing.size() - 4)));
    Write(folder, "short_header", seed(0, 0, 0, 0).Rest(Slice(standing, 0, 300)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS_ROOT\n");
        return 2;
    }
    const fs::path root = argv[1];
    const SampleFiles files;
    WriteDataFileSeeds(files, root / "datafile");
    WriteDataPairSeeds(files, root / "datapairs");
    WriteLanguageSeeds(files, root / "language");
    WriteAnimFrameSeeds(files, root / "anim_frames");
    return 0;
}
