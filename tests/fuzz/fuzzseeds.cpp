// fuzz_seeds CORPUS_ROOT: writes the seeds of the data-file, data-pair, language, settings and
// animation frame fuzz targets into CORPUS_ROOT/<target>/ from the files of the generator's sample data set
// and its language files, and the world seeds of the network input target (packets about the
// sample world), in each target's input layout (see the comment atop each target). The same build
// always writes the same bytes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/dataset.h"
#include "datagen/sampleworld.h"
#include "datagen/targawriter.h"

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
constexpr std::uint8_t PATCHES = 0, REGIONS = 1, TILEDATA = 2, ANIMDATA = 3, HUES = 4, ANIMINFO = 5, TARGA = 6,
                       MACROS = 7, CREDITS = 8, COURSE_PICTURE = 9, SKILLGROUPS = 10, WHOLE_FILE = 0x10;
}
namespace datapairs {
constexpr std::uint8_t TEXTURES = 0, STATICS = 1, MULTIS = 2, LIGHTS = 3, MAP = 4, SKILLS = 5, FROM_CD = 0x10,
                       USE_565 = 0x20, GHOST = 0x40, MAXIMUM_INSTALL = 0x80;
constexpr int TEXTURES_DRAWN = 32;
}
namespace language {
constexpr std::uint8_t SECTION = 0, CODES = 1, WALK = 2;
}
namespace animframe {
constexpr std::uint8_t MIRROR = 0x08, SHADE = 0x10, PARTIAL = 0x20;
}
namespace netinput {
// An uncompressed stream in reads of mixed sizes.
constexpr std::uint8_t PLAIN = 0x10;
constexpr std::uint32_t PLAYER = 0x00000100;
constexpr std::uint32_t MOBILE = 0x00001000;
constexpr std::uint32_t ITEM = 0x40000000;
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
    Write(folder, "macros_sample", Seed(datafile::MACROS).Rest(files.Read("macros.txt")));
    const std::string odd = "A 1 0 1\r\nSay   spaced   out\r\nWalk XX\nDance \nCastSpell Heal\n########\n1\nSay lost\n#\n"
                            "KP_Home 0 1 0\nOpen Overview\nUseSkill Nothing\nQuitGame";
    Write(folder, "macros_odd", Seed(datafile::MACROS).Rest(std::vector<std::uint8_t>(odd.begin(), odd.end())));

    for (const datagen::TargaKind& kind : datagen::TargaKinds())
        Write(folder, std::string("targa_") + kind.file, Seed(datafile::TARGA).Rest(files.Read(kind.file)));

    // Three skill groups, the skills spread over them and one listed without a group.
    datagen::ByteWriter groups;
    groups.U32(3);
    for (const char* name : {"Crafts", "Combat"})
        for (int i = 0; i < 17; ++i)
            groups.U8(static_cast<std::uint8_t>(i < static_cast<int>(std::strlen(name)) ? name[i] : 0));
    for (int skill = 0; skill < 50; ++skill)
        groups.I32(skill == 7 ? -1 : skill % 3);
    Write(folder, "skillgroups_sample", Seed(datafile::SKILLGROUPS).Rest(groups.Data()));
}

// The credits file, and the course window's world picture over the painted region: the sample's
// first rows (as much as a fuzz input holds) and a small picture of mixed runs.
void WriteFrontEndFileSeeds(const SampleFiles& files, const fs::path& folder)
{
    Write(folder, "credits_sample", Seed(datafile::CREDITS).Rest(files.Read("credits.dat")));
    const auto course = [](int x1, int y1, int x2, int y2, int width, int height) {
        return Seed(datafile::COURSE_PICTURE).Number(x1).Number(y1).Number(x2).Number(y2).Number(width).Number(height);
    };
    Write(folder, "course_picture_sample",
          course(0, 0, 5120, 4096, 100, 80).Rest(Slice(files.Read("mzuderip.rle"), 0, 60000)));
    datagen::ByteWriter small;
    small.U32(64);
    small.U32(64);
    for (int run = 0; run < 200; ++run)
        small.U8(static_cast<std::uint32_t>((run % 2 == 0 ? 0x80 : 0) | (run % 7 + 3)));
    Write(folder, "course_picture_small", course(800, 600, 2400, 1800, 120, 90).Rest(small.Data()));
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
    const Bytes skillIndex = files.Read("skills.idx");
    const Bytes skills = files.Read("skills.mul");
    for (const std::uint8_t install : {std::uint8_t{0}, datapairs::FROM_CD}) {
        const std::string suffix = install == 0 ? "" : "_cd";
        Write(folder, "textures" + suffix, Seed(datapairs::TEXTURES | install).Part(textureIndex).Rest(textures));
        Write(folder, "statics" + suffix, Seed(datapairs::STATICS | install).Part(staticsIndex).Rest(statics));
        Write(folder, "multis" + suffix, Seed(datapairs::MULTIS | install).Part(multiIndex).Rest(multis));
        Write(folder, "skills" + suffix, Seed(datapairs::SKILLS | install).Part(skillIndex).Rest(skills));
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
    // The other seeds of the hard disk are read in the install open when they run.
    Write(folder, "textures_maximum",
          Seed(datapairs::TEXTURES | datapairs::MAXIMUM_INSTALL).Part(textureIndex).Rest(textures));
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
    Write(folder, "section_options", Seed(language::SECTION).Rest(files.Read("language/options.enu")));
    Write(folder, "codes", Seed(language::CODES).Rest(codes));
    Write(folder, "walk_chat", Seed(language::WALK).Part(WalkControl()).Rest(chat));
    Write(folder, "walk_codes", Seed(language::WALK).Part(WalkControl()).Rest(codes));
}

// The sample "ek.cfg", and files as the options window leaves them: option lines of every form
// below the separator, lines the writer keeps whole above it (a long comment, keys in another
// case, an account password), with the password remembered and not.
void WriteSettingsSeeds(const SampleFiles& files, const fs::path& folder)
{
    constexpr std::uint8_t REMEMBER_PASSWORD = 0x01;
    Write(folder, "sample", Seed(0).Rest(files.Read("ek.cfg")));
    const std::string text = "; kept\r\nsound=on\r\nMouse=slow\r\nAcctPassword=abc\r\n; " + std::string(300, 'x') +
                             "\r\n;------------------------------\r\nMusic=off\r\nMouseThread=off\r\n"
                             "ChatColorText=#f8f8f8\r\nHighlightColorCriminal=-33\r\nSoundVol=100\r\n"
                             "ChatFontNumber=0\r\nLanguage=Deutsch\r\n\r\n";
    const Bytes rewritten(text.begin(), text.end());
    Write(folder, "rewritten", Seed(0).Rest(rewritten));
    Write(folder, "rewritten_password_remembered", Seed(REMEMBER_PASSWORD).Rest(rewritten));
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
// A packet of the protocol: big-endian fields after the type byte; a variable packet gets its
// total length after the type.
class Packet {
public:
    explicit Packet(std::uint8_t type, bool variable = true) : variable(variable), bytes{type} {}
    Packet& U8(std::uint32_t value) { return Put(value, 1); }
    Packet& U16(std::uint32_t value) { return Put(value, 2); }
    Packet& U32(std::uint32_t value) { return Put(value, 4); }
    Packet& Text(const char* text)
    {
        for (; *text != '\0'; ++text)
            bytes.push_back(static_cast<std::uint8_t>(*text));
        return *this;
    }
    Packet& Zeros(std::size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    // The whole packet without its last `cut` bytes.
    Bytes Whole(std::size_t cut = 0) const
    {
        Bytes packet(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut));
        if (variable) {
            packet.insert(packet.begin() + 1, 2, 0);
            packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
            packet[2] = static_cast<std::uint8_t>(packet.size());
        }
        return packet;
    }

private:
    Packet& Put(std::uint32_t value, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }

    bool variable;
    Bytes bytes;
};

Bytes Stream(std::initializer_list<Bytes> packets)
{
    Bytes stream;
    for (const Bytes& packet : packets)
        stream.insert(stream.end(), packet.begin(), packet.end());
    return stream;
}

// 0x1A with the optional fields given (amount, increment, direction, hue, flags; -1: none).
Bytes ObjectReport(std::uint32_t serial, std::uint16_t graphic, int x, int y, int amount = -1, int increment = -1,
                   int direction = -1, int hue = -1, int flags = -1)
{
    Packet packet(0x1A);
    packet.U32(serial | (amount >= 0 ? 0x80000000u : 0u)).U16(graphic | (increment >= 0 ? 0x8000 : 0));
    if (increment >= 0)
        packet.U8(increment);
    if (amount >= 0)
        packet.U16(amount);
    packet.U16(x | (direction >= 0 ? 0x8000 : 0)).U16(y | (hue >= 0 ? 0x8000 : 0) | (flags >= 0 ? 0x4000 : 0));
    if (direction >= 0)
        packet.U8(direction);
    packet.U8(0);
    if (hue >= 0)
        packet.U16(hue);
    if (flags >= 0)
        packet.U8(flags);
    return packet.Whole();
}

struct WornSeed {
    std::uint32_t serial;
    std::uint16_t graphic;
    std::uint8_t layer;
    std::uint16_t hue;
};

Packet DressedMobile(std::uint32_t serial, int x, int y, std::uint8_t direction, std::initializer_list<WornSeed> worn)
{
    Packet packet(0x78);
    packet.U32(serial).U16(world::body::HUMAN).U16(x).U16(y).U8(0).U8(direction).U16(0).U8(0).U8(1);
    for (const WornSeed& item : worn) {
        packet.U32(item.serial).U16(item.graphic | (item.hue != 0 ? 0x8000 : 0)).U8(item.layer);
        if (item.hue != 0)
            packet.U16(item.hue);
    }
    return packet.U32(0);
}

Packet ContentsItem(Packet packet, std::uint32_t serial, std::uint16_t graphic, int x, int y, std::uint32_t container)
{
    return packet.U32(serial).U16(graphic).U8(0).U16(1).U16(x).U16(y).U32(container).U16(0);
}

// The chat's messages (0xB2) of every kind, its texts (0xB3) and the server's 0xB5, with hostile
// ones (no terminator, a long parameter, fewer bytes than the fixed fields, no class digit); a map
// item with its course window, pins, edit mode, a refusal, a fixed chart and the map released.
void WriteChatAndCourseSeeds(const fs::path& folder)
{
    using namespace netinput;
    const auto units = [](Packet packet, const std::u16string& text, bool terminated = true) {
        for (const char16_t unit : text)
            packet.U16(unit);
        if (terminated)
            packet.U16(0);
        return packet;
    };
    const auto message = [&units](int type, const std::u16string& first, const std::u16string& second = u"") {
        return units(units(Packet(0xB2).U16(static_cast<std::uint32_t>(type)).Text("ENU").U8(0), first), second)
            .Whole();
    };
    const auto chatText = [&units](int colourClass, const std::u16string& text) {
        return units(Packet(0xB3).Text("ENU").U8(0).U16(static_cast<std::uint32_t>(colourClass)), text).Whole();
    };
    const Bytes chat = Stream({
        message(1003, u""),
        message(1003, u""),
        message(1005, u"Wanderer"),
        message(1005, u"Scribe"),
        message(1000, u"Lobby"),
        message(1000, u"Guild Hall", u"1"),
        message(1000, u"Lobby", u"1"),
        message(1009, u"Lobby"),
        message(1006, u"0Tamsin"),
        message(1006, u"1Ravenna"),
        message(1006, u"2Quill"),
        message(37, u"0Tamsin", u"well met"),
        message(38, u"1Ravenna", u"waves"),
        message(39, u"2Quill", u"psst"),
        message(37, u"", u"no class"),
        message(41, u"Ann", u"100%"),
        message(3, u"Quill"),
        message(1007, u"Ravenna"),
        message(1001, u"Guild Hall"),
        message(1008, u""),
        message(2000, u"odd"),
        chatText(5, u"The caravan leaves at dawn."),
        chatText(77, u"an odd class"),
        units(Packet(0xB2).U16(37).Text("ENU").U8(0), u"0Endless", false).Whole(),
        message(37, u"0" + std::u16string(1500, u'n'), std::u16string(1500, u'm')),
        Packet(0xB2).U16(1).Text("EN").Whole(),
        Packet(0xB5, false).Zeros(63).Whole(),
        message(1004, u""),
        message(1000, u"after the window"),
    });
    Write(folder, "world_chat", Seed(PLAIN).Rest(chat));

    const int x = world::START_X, y = world::START_Y;
    constexpr std::uint32_t map = ITEM | 60;
    const auto command = [](int what, int pin, int px, int py) {
        return Packet(0x56, false).U32(map).U8(what).U8(pin).U16(px).U16(py).Whole();
    };
    const auto open = [](int art, int width, int height) {
        return Packet(0x90, false).U32(map).U16(art).U16(864).U16(864).U16(1312).U16(1312).U16(width).U16(height)
            .Whole();
    };
    const Bytes course = Stream({
        ObjectReport(map, world::item::MAP_ITEM, x, y + 3),
        open(5021, 224, 224),
        command(1, 0, 40, 60),
        command(1, 0, 100, 90),
        command(2, 1, 70, 70),
        command(3, 9, 10, 10),
        command(3, 0, 0xFFFF, 0x8000),
        command(4, 1, 0, 0),
        command(7, 1, 0, 0),
        command(8, 0, 0, 0),
        command(5, 0, 0, 0),
        command(9, 0, 0, 0),
        open(5025, 60000, 60000),
        open(5000, 10, 10),
        open(60000, 10, 10),
        Packet(0x1D, false).U32(map).Whole(),
        command(1, 0, 1, 1),
    });
    Write(folder, "world_course", Seed(PLAIN).Rest(course));
}

// A text after its length byte, which counts its closing 0.
Packet& Counted(Packet& packet, const char* text)
{
    return packet.U8(static_cast<std::uint32_t>(std::strlen(text) + 1)).Text(text).U8(0);
}

// The books, the board and the spell book: a book opened, renamed and filled, its pages out of
// range and past the packet, a title without its end; a board opened, a message put into it and
// summarised, its body (asked for or not) with too many picture pairs and lines, texts longer
// than their lengths say; a spell book opened for a container and for an item, with spells whose
// amounts name none.
void WriteReadingSeeds(const fs::path& folder)
{
    using namespace netinput;
    namespace item = world::item;
    const int x = world::START_X, y = world::START_Y;
    const std::uint32_t book = ITEM | 60, board = ITEM | 61, message = ITEM | 62, reply = ITEM | 63;
    const std::uint32_t spellbook = ITEM | 64;
    const auto header = [](std::uint32_t serial, int writable, int pages, const char* title) {
        return Packet(0x93, false).U32(serial).U8(writable).U16(pages).Text(title).Zeros(60 - std::strlen(title))
            .Text("Orrin").Zeros(25);
    };
    Packet pages(0x66);
    pages.U32(book).U16(4).U16(1).U16(2).Text("one").U8(0).Text("two").U8(0).U16(0).U16(1).Text("zero").U8(0);
    pages.U16(9).U16(1).Text("nine").U8(0).U16(2).U16(40);
    for (int line = 0; line < 40; ++line)
        pages.Text("a line").U8(0);
    Packet summary(0x71);
    Counted(Counted(Counted(summary.U8(1).U32(board).U32(message).U32(0), "Ann"), "Market"), "Day 3");
    Packet replySummary(0x71);
    Counted(Counted(Counted(replySummary.U8(1).U32(board).U32(reply).U32(message), "Orrin"), "RE: Market"), "Day 4");
    Packet body(0x71);
    Counted(Counted(Counted(body.U8(2).U32(board).U32(message), "Ann"), "Market"), "Day 3");
    body.U16(world::body::HUMAN).U16(0x21).U8(60);
    for (int pair = 0; pair < 60; ++pair)
        body.U16(item::SHIRT).U16(pair);
    body.U8(90);
    for (int line = 0; line < 90; ++line)
        Counted(body, "a line of the body");
    const Bytes reading = Stream({
        ObjectReport(book, item::BOOK, x + 1, y),
        ObjectReport(board, item::BULLETIN_BOARD, x - 1, y),
        ObjectReport(spellbook, item::SPELLBOOK, x, y + 1),
        header(book, 1, 5, "Tales").Whole(),
        header(book, 0, 9, "Other tales").Whole(),
        pages.Whole(),
        pages.Whole(9),
        Packet(0x93, false).U32(book).U8(0).U16(3).Text(std::string(90, 'x').c_str()).Whole(),
        Packet(0x71).U8(0).U32(board).Text("Town board").Zeros(20).Whole(),
        ContentsItem(ContentsItem(Packet(0x3C).U16(2), message, item::BOARD_MESSAGE, 0, 0, board), reply,
                     item::BOARD_MESSAGE, 0, 0, board).Whole(),
        summary.Whole(),
        replySummary.Whole(),
        Packet(0x71).U8(1).U32(board).U32(reply).U32(0).U8(200).Text("short").Whole(),
        body.Whole(),
        body.Whole(40),
        Packet(0x71).U8(9).U32(board).Whole(),
        ContentsItem(ContentsItem(ContentsItem(Packet(0x3C).U16(3), ITEM | 65, item::SPELL, 0, 0, spellbook),
                                  ITEM | 66, item::SPELL, 0, 0, spellbook),
                     ITEM | 67, item::SPELL, 0, 0, spellbook).Whole(),
        Packet(0x24, false).U32(spellbook).U16(0xFFFF).Whole(),
        Packet(0x24, false).U32(spellbook).U16(0xFFFF).Whole(),
        Packet(0x24, false).U32(book).U16(0xFFFF).Whole(),
        header(spellbook, 1, 3, "Spells").Whole(),
        Packet(0x1D, false).U32(reply).Whole(),
        Packet(0x1D, false).U32(board).Whole(),
    });
    Write(folder, "world_reading", Seed(PLAIN).Rest(reading));
}

// The tips and notices, the hue picker and the profile: a tip of carriage returns and a word too
// long for a line, a notice, a text length past the packet; hue pickers of a good graphic and of
// 65535; profiles without terminators, of an odd byte count and with 5,000 units.
void WritePlayerWindowSeeds(const fs::path& folder)
{
    using namespace netinput;
    const auto units = [](Packet packet, std::size_t count, char16_t unit) {
        for (std::size_t i = 0; i < count; ++i)
            packet.U16(unit);
        return packet;
    };
    const Bytes windows = Stream({
        Packet(0xA6).U8(0).U32(1).U16(60).Text("First line\rSecond line\rwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww").Whole(),
        Packet(0xA6).U8(1).U32(5).U16(9).Text("A notice.").Whole(),
        Packet(0xA6).U8(0).U32(2).U16(900).Text("Cut short").Whole(),
        Packet(0x95, false).U32(ITEM | 1).U16(7).U16(world::item::ORB).Whole(),
        Packet(0x95, false).U32(ITEM | 2).U16(8).U16(65535).Whole(),
        Packet(0xB8).U32(PLAYER).Text("Wanderer").U8(0).U16(0x46).U16(0).U16(0x50).U16(0).Whole(),
        Packet(0xB8).U32(MOBILE).Text("No end").Whole(),
        Packet(0xB8).U32(MOBILE + 1).Text("Odd").U8(0).U16(0x41).U8(0x42).Whole(),
        units(Packet(0xB8).U32(MOBILE + 2).Text("Long").U8(0), 5000, u'x').U16(0).Whole(),
    });
    Write(folder, "world_player_windows", Seed(PLAIN).Rest(windows));
}

// The server's own windows and questions: an item menu, a text menu, an empty menu and one whose
// count runs past its end; a text query with a huge limit; a text prompt; a server-laid-out window
// with pages, groups and an entry, one whose text count lies and one without its layout's 0; a
// sign; popup help of an odd byte count; a secure trade started, updated and ended, one without
// its partner's name and one of an unknown action.
void WriteServerWindowSeeds(const fs::path& folder)
{
    using namespace netinput;
    namespace item = world::item;
    const std::string layout = "{page 0}{resizepic 0 0 5100 200 150}{group 1}{radio 10 10 210 211 1 3}"
                               "{group 0}{textentry 10 40 120 18 0 5 0}{button 10 80 4023 4024 1 0 9}"
                               "{page 2}{checkbox 50 50 208 209 0 4}{text 10 110 0 1}";
    const auto generic = [&](std::uint16_t count) {
        Packet window(0xB0);
        window.U32(ITEM | 1).U32(77).U32(20).U32(30).U16(static_cast<std::uint32_t>(layout.size() + 1));
        window.Text(layout.c_str()).U8(0).U16(count);
        window.U16(3).U16('a').U16('b').U16('c').U16(2).U16('h').U16('i');
        return window;
    };
    const Bytes windows = Stream({
        ObjectReport(ITEM | 1, item::CHEST, world::START_X + 1, world::START_Y),
        Packet(0x7C).U32(ITEM | 1).U16(1).U8(4).Text("Pick").U8(2).U16(item::ORB).U16(3).U8(3).Text("orb")
            .U16(item::BREAD).U16(0).U8(0).Whole(),
        Packet(0x7C).U32(ITEM | 1).U16(2).U8(5).Text("Where").U8(2).U16(0).U16(0).U8(5).Text("North").U16(1).U16(0)
            .U8(5).Text("South").Whole(),
        Packet(0x7C).U32(ITEM | 1).U16(3).U8(0).U8(0).Whole(),
        Packet(0x7C).U32(ITEM | 1).U16(4).U8(0).U8(9).U16(item::ORB).U16(0).U8(40).Text("short").Whole(),
        Packet(0xAB).U32(ITEM | 1).U16(5).U16(6).Text("Name?").U8(0).U8(1).U8(1).U32(1000000).U16(3).Text("ab")
            .U8(0).Whole(),
        Packet(0x9A).U32(ITEM | 1).U32(6).U32(0).Text("Say it").U8(0).Whole(),
        generic(2).Whole(),
        generic(40000).Whole(),
        generic(2).Whole(layout.size()),
        Packet(0x8B).U32(ITEM | 1).U16(2320).U16(5).Text("Sign").U8(0).U16(5).Text("text").U8(0).Whole(),
        Packet(0xB7).U32(ITEM | 1).U16('h').U16('e').U8('l').Whole(),
        ObjectReport(MOBILE, world::body::HUMAN, world::START_X + 2, world::START_Y),
        ContentsItem(Packet(0x25, false), ITEM | 60, item::BACKPACK, 0, 0, MOBILE).Whole(),
        ContentsItem(Packet(0x25, false), ITEM | 61, item::BACKPACK, 0, 0, MOBILE).Whole(),
        ContentsItem(Packet(0x25, false), ITEM | 62, item::ORB, 20, 20, ITEM | 61).Whole(),
        Packet(0x6F).U8(0).U32(MOBILE).U32(ITEM | 60).U32(ITEM | 61).U8(1).Text("Tamsin").Zeros(24).Whole(),
        Packet(0x6F).U8(2).U32(ITEM | 60).U32(1).U32(0).U8(0).Whole(),
        Packet(0x6F).U8(9).U32(ITEM | 60).U32(1).U32(0).U8(0).Whole(),
        Packet(0x1D, false).U32(ITEM | 61).Whole(),
        Packet(0x6F).U8(1).U32(ITEM | 60).U32(0).U32(0).U8(0).Whole(),
        Packet(0x6F).U8(0).U32(MOBILE).U32(ITEM | 60).U32(ITEM | 61).U8(1).Text("Cut").Whole(),
    });
    Write(folder, "world_server_windows", Seed(PLAIN).Rest(windows));
}

// A vendor wearing two containers of goods: the goods, a price list of fewer entries, one of
// more, one whose count runs past its end and one whose name has no terminator; the buy window;
// a sell list, one whose count and one whose name runs past its end, an empty one; the deal's
// answers (change it, an unknown flag, close), the player's gold and answers for nobody.
void WriteVendorSeeds(const fs::path& folder)
{
    using namespace netinput;
    namespace item = world::item;
    constexpr std::uint16_t GOODS = item::VENDOR_GOODS;
    const std::uint32_t stock = ITEM | 70, singles = ITEM | 71;
    const Bytes vendors = Stream({
        DressedMobile(MOBILE + 5, world::START_X + 1, world::START_Y + 1, 2,
                      {{stock, GOODS, 26, 0}, {singles, GOODS, 27, 0}}).Whole(),
        ContentsItem(ContentsItem(ContentsItem(Packet(0x3C).U16(3), ITEM | 72, item::ORB, 10, 10, stock), ITEM | 73,
                                  item::ARROW, 20, 10, stock),
                     ITEM | 74, item::STOOL, 10, 10, singles).Whole(),
        Packet(0x74).U32(stock).U8(1).U32(12).U8(4).Text("orb").U8(0).Whole(),
        Packet(0x74).U32(stock).U8(3).U32(12).U8(4).Text("orb").U8(0).U32(3).U8(0).U32(9).U8(2).Text("x").U8(0)
            .Whole(),
        Packet(0x74).U32(singles).U8(250).U32(5).U8(6).Text("stool").U8(0).Whole(),
        Packet(0x74).U32(singles).U8(1).U32(5).U8(5).Text("stool").Whole(),
        Packet(0x74).U32(singles).U8(1).U32(5).U8(200).Text("stool").Whole(),
        Packet(0x24, false).U32(MOBILE + 5).U16(48).Whole(),
        Packet(0x3B).U32(MOBILE + 5).U8(1).Whole(),
        Packet(0x11).U32(PLAYER).Text("Wanderer").Zeros(22).U16(50).U16(50).U8(0).U8(1).U8(0).Zeros(14)
            .U32(70000).U16(5).U16(90).Whole(),
        Packet(0x3B).U32(MOBILE + 5).U8(9).Whole(),
        Packet(0x3B).U32(MOBILE + 5).U8(0).Whole(),
        Packet(0x9E).U32(MOBILE + 5).U16(2).U32(ITEM | 80).U16(item::ORB).U16(0x22).U16(3).U16(40).U16(3).Text("orb")
            .U32(ITEM | 81).U16(item::ARROW).U16(60001).U16(9).U16(1).U16(0).Whole(),
        Packet(0x9E).U32(MOBILE + 5).U16(60000).U32(ITEM | 80).U16(item::ORB).U16(0).U16(3).U16(40).U16(0).Whole(),
        Packet(0x9E).U32(MOBILE + 5).U16(1).U32(ITEM | 80).U16(item::ORB).U16(0).U16(3).U16(40).U16(900)
            .Text("orb").Whole(),
        Packet(0x9E).U32(MOBILE + 5).U16(0).Whole(),
        Packet(0x3B).U32(MOBILE + 5).U8(0).Whole(),
        Packet(0x3B).U32(MOBILE + 9).U8(0).Whole(),
        Packet(0x74).U32(ITEM | 99).U8(0).Whole(),
    });
    Write(folder, "world_vendors", Seed(PLAIN).Rest(vendors));
}

void WriteNetInputSeeds(const fs::path& folder)
{
    using namespace netinput;
    namespace item = world::item;
    const int x = world::START_X, y = world::START_Y;
    const Bytes objects = Stream({
        ObjectReport(ITEM | 1, item::CHEST, x + 2, y),
        ObjectReport(ITEM | 2, item::GOLD_COIN, x + 1, y + 1, 500, -1, -1, 0x21, 0x20),
        ObjectReport(ITEM | 3, item::ORB, x - 1, y, -1, 1, 2),
        ObjectReport(ITEM | 4, 0x2006, x, y + 2, world::body::HUMAN, -1, 0x83),
        ObjectReport(ITEM | 5, 0x4000 + world::multi::HOUSE, x + 6, y + 6),
        ObjectReport(MOBILE, world::body::HUMAN, x + 3, y - 2, -1, -1, 0x84, 0, 0),
        DressedMobile(MOBILE + 1, x - 3, y + 1, 2,
                      {{ITEM | 10, item::BACKPACK, 21, 0}, {ITEM | 11, item::ARROW, 1, 0x22}}).Whole(),
        Packet(0x77, false).U32(MOBILE + 1).U16(world::body::HUMAN).U16(x - 2).U16(y + 1).U8(0).U8(3).U16(0).U8(0)
            .U8(1).Whole(),
        Packet(0x77, false).U32(PLAYER).U16(world::body::HUMAN).U16(x).U16(y).U8(0).U8(2).U16(0).U8(0x40).U8(1)
            .Whole(),
        ContentsItem(ContentsItem(Packet(0x3C).U16(2), ITEM | 20, item::ARROW, 10, 10, ITEM | 1), ITEM | 21,
                     item::ORB, 20, 20, ITEM | 1).Whole(),
        ContentsItem(Packet(0x25, false), ITEM | 22, item::BREAD, 30, 30, ITEM | 10).Whole(),
        Packet(0x2E, false).U32(ITEM | 23).U16(item::ORB).U8(0).U8(6).U32(MOBILE + 1).U16(0x23).Whole(),
        Packet(0x2E, false).U32(ITEM | 24).U16(item::BACKPACK).U8(0).U8(21).U32(PLAYER).U16(0).Whole(),
        Packet(0x89).U32(ITEM | 4).U8(1).U32(ITEM | 30).U8(5).U32(ITEM | 31).U8(0).Whole(),
        Packet(0x1D, false).U32(ITEM | 21).Whole(),
        Packet(0x2F, false).U8(0).U32(PLAYER).U32(MOBILE).Whole(),
        Packet(0x30, false).U32(MOBILE).Whole(),
        Packet(0x31, false).Whole(),
        Packet(0x98).U32(MOBILE).Text("Tamsin").U8(0).Whole(),
        Packet(0x76, false).Zeros(7).U16(0).U16(0).U16(world::MAP_WIDTH).U16(world::MAP_HEIGHT).Whole(),
        Packet(0x28, false).U16(1).U16(2).Whole(),
        Packet(0x29, false).Whole(),
        Packet(0x27, false).U8(2).Whole(),
    });
    Write(folder, "world_objects", Seed(PLAIN).Rest(objects));

    const Bytes targets = Stream({
        Packet(0x6C, false).U8(1).U32(0x01020304).U8(1).Zeros(12).Whole(),
        Packet(0x99, false).U8(1).U32(0x05060708).Zeros(20).Whole(),
        Packet(0xB4).U8(0).U32(0x0A0B0C0D).U16(1).U16(2).U16(3).U16(2).Zeros(20).Whole(),
    });
    Write(folder, "world_targeting", Seed(PLAIN).Rest(targets));

    const Bytes movement = Stream({
        ObjectReport(MOBILE, world::body::HUMAN, x + 1, y),
        Packet(0x20, false).U32(PLAYER).U16(world::body::HUMAN).U8(0).U16(0).U8(0).U16(x + 1).U16(y + 1).U16(0)
            .U8(4).U8(0).Whole(),
        Packet(0x22, false).U8(0).U8(1).Whole(),
        Packet(0x21, false).U8(1).U16(x).U16(y).U8(2).U8(0).Whole(),
        Packet(0x97, false).U8(2).Whole(),
        Packet(0x97, false).U8(0xFF).Whole(),
        Packet(0x38, false).U16(x + 3).U16(y + 2).U16(0).Whole(),
        Packet(0x15, false).U32(0).U32(MOBILE).Whole(),
        Packet(0x39, false).U32(PLAYER).U32(MOBILE).Whole(),
        Packet(0x39, false).U32(0).U32(1).Whole(),
        Packet(0x20, false).U32(MOBILE).U16(world::body::HUMAN).U8(0).U16(0).U8(0).U16(7000).U16(9000).U16(3)
            .U8(0xFF).U8(0).Whole(),
        Packet(0x21, false).U8(9).U16(0xFFFF).U16(0xFFFF).U8(0xFF).U8(0).Whole(),
    });
    Write(folder, "world_movement", Seed(PLAIN).Rest(movement));

    // Fields short of what their flags announce, layers past the last, counts past the packet, the
    // player and the wearer itself as worn items, a name without its end, an unknown reason.
    Packet corpseFlood(0x89);
    corpseFlood.U32(ITEM | 44);
    for (int entry = 0; entry < 45; ++entry)
        corpseFlood.U8(200).U32(1);
    const Bytes hostile = Stream({
        Packet(0x1A).U32(ITEM | 1).U16(item::CHEST).U16(x).U16(y | 0xC000).U8(0).U8(0).Whole(),
        DressedMobile(MOBILE + 2, x, y, 0xFF,
                      {{ITEM | 40, item::ORB, 200, 0}, {PLAYER, item::ORB, 3, 0}, {MOBILE + 2, item::ORB, 4, 0}})
            .Whole(),
        DressedMobile(MOBILE + 3, x, y, 2, {{ITEM | 45, item::ORB, 3, 0x21}}).Whole(6),
        ContentsItem(ContentsItem(Packet(0x3C).U16(2), ITEM | 41, item::ORB, 1, 1, PLAYER), PLAYER,
                     world::body::HUMAN, 1, 1, ITEM | 41).Whole(),
        ContentsItem(Packet(0x3C).U16(0xFFFF), ITEM | 42, item::ORB, 1, 1, ITEM | 1).Whole(),
        Packet(0x2E, false).U32(ITEM | 43).U16(item::ORB).U8(0).U8(200).U32(MOBILE + 2).U16(0).Whole(),
        Packet(0x2E, false).U32(PLAYER).U16(item::ORB).U8(0).U8(3).U32(MOBILE + 2).U16(0).Whole(),
        corpseFlood.Whole(),
        Packet(0x98).U32(MOBILE).Text("NoEnd").Whole(),
        Packet(0x27, false).U8(9).Whole(),
    });
    Write(folder, "world_hostile", Seed(PLAIN).Rest(hostile));

    // The server's texts by mode, from a mobile, the player and nobody, in both forms; texts and
    // names without their end, a UTF-16 text of an odd byte count; a chest opened and filled, its
    // window opened again, the minimap toggled; the death packet and the end of the death screen.
    const auto text = [](std::uint32_t serial, int mode) {
        return Packet(0x1C).U32(serial).U16(world::body::HUMAN).U8(mode).U16(0x35).U16(3);
    };
    const auto unicode = [](std::uint32_t serial, int mode) {
        return Packet(0xAE).U32(serial).U16(world::body::HUMAN).U8(mode).U16(0x35).U16(3).Text("ENU").U8(0);
    };
    const auto name = [](Packet packet, const char* who) {
        packet.Text(who);
        for (std::size_t i = std::string(who).size(); i < 30; ++i)
            packet.U8(0);
        return packet;
    };
    const Bytes speech = Stream({
        ObjectReport(MOBILE, world::body::HUMAN, x + 1, y),
        ObjectReport(ITEM | 1, item::CHEST, x + 1, y + 1),
        name(text(MOBILE, 0), "Tamsin").Text("good day").U8(0).Whole(),
        name(text(0xFFFFFFFF, 1), "").Text("restart").U8(0).Whole(),
        name(text(MOBILE, 6), "Tamsin").Text("a label").U8(0).Whole(),
        name(text(MOBILE, 7), "Tamsin").Text("erase").U8(0).Whole(),
        name(text(MOBILE, 10), "Tamsin").Text("lasting").U8(0).Whole(),
        name(text(PLAYER, 2), "Wanderer").Text("*waves*").U8(0).Whole(),
        text(MOBILE, 0).Text("Tamsin-without-an-end-of-its-name").Text("no end").Whole(),
        name(unicode(MOBILE, 0), "Tamsin").U16(0x67).U16(0xFC).U16(0).Whole(),
        name(unicode(0xFFFFFFFF, 1), "").U16(0x77).U16(0).Whole(),
        name(unicode(MOBILE, 6), "Tamsin").U16(0x61).U8(0x62).Whole(),
        name(unicode(MOBILE, 9), "Tamsin").U16(0x61).U16(0x62).Whole(),
        Packet(0x24, false).U32(ITEM | 1).U16(9).Whole(),
        ContentsItem(Packet(0x3C).U16(1), ITEM | 50, item::GOLD_COIN, 60, 120, ITEM | 1).Whole(),
        Packet(0x24, false).U32(ITEM | 1).U16(9).Whole(),
        Packet(0x24, false).U32(ITEM | 1).U16(60).Whole(),
        Packet(0x24, false).U32(ITEM | 1).U16(12345).Whole(),
        Packet(0x24, false).U32(0xFFFFFFFF).U16(500).Whole(),
        Packet(0x24, false).U32(1).U16(5010).Whole(),
        Packet(0x24, false).U32(0).U16(5010).Whole(),
        Packet(0x2C, false).U8(0).Whole(),
        Packet(0x2C, false).U8(1).Whole(),
    });
    Write(folder, "world_speech", Seed(PLAIN).Rest(speech));

    // The character's windows: vitals, full status (extended, cut at 50 and at 10 bytes, a name
    // without its end), the skill table (a count of 200), one skill past the table, lists with an
    // id past the skills and without their end, another mobile's skills, an unknown form, war mode,
    // the target, a death, and dolls of the player, a mobile and an item.
    const auto status = [](std::uint32_t serial, const char* who, int renamable, int extended) {
        Packet packet(0x11);
        packet.U32(serial).Text(who).Zeros(30 - std::strlen(who)).U16(37).U16(50).U8(renamable).U8(extended);
        return packet;
    };
    Packet table(0x3A);
    table.U8(0xFE).U16(200);
    for (int entry = 0; entry < 60; ++entry)
        table.U8(1).U8(6).Text("Skill").U8(0);
    const Bytes character = Stream({
        ObjectReport(MOBILE, world::body::HUMAN, x + 1, y),
        ObjectReport(ITEM | 1, item::CHEST, x + 2, y),
        Packet(0x2D, false).U32(MOBILE).U16(50).U16(37).U16(20).U16(10).U16(30).U16(15).Whole(),
        Packet(0xA1, false).U32(PLAYER).U16(60).U16(59).Whole(),
        Packet(0xA2, false).U32(MOBILE).U16(0).U16(9).Whole(),
        Packet(0xA3, false).U32(MOBILE).U16(30).U16(31).Whole(),
        status(PLAYER, "Wanderer", 0, 1).U8(0).U16(45).U16(35).U16(20).U16(30).U16(35).U16(12).U16(20).U32(1234)
            .U16(8).U16(96).Whole(),
        status(MOBILE, "Tamsin", 1, 1).U8(1).U16(45).U16(35).U16(20).Whole(),
        status(MOBILE, "Tamsin", 0, 0).Whole(33),
        Packet(0x11).U32(MOBILE).Text("a-name-that-fills-its-thirty-b").U16(37).U16(50).U8(0).U8(0).Whole(),
        table.Whole(),
        Packet(0x3A).U8(0xFF).U16(70).U16(1).Whole(),
        Packet(0x3A).U8(0xFF).U16(0).U16(123).Whole(),
        Packet(0x3A).U8(0x00).U16(99).U16(1).U16(2).U16(222).Whole(),
        Packet(0x3A).U8(0x00).U16(1).U16(505).U16(0).Whole(),
        Packet(0x3A).U8(0x01).U16(3).U16(333).Whole(1),
        Packet(0x3A).U8(0x05).U16(1).Whole(),
        Packet(0x72, false).U8(1).U8(1).U8(70).U8(20).Whole(),
        Packet(0xAA, false).U32(MOBILE).Whole(),
        Packet(0x88, false).U32(PLAYER).Text("Wanderer the Wayfarer").Zeros(39).U8(1).Whole(),
        Packet(0x88, false).U32(MOBILE).Text("Tamsin").Zeros(54).U8(0).Whole(),
        Packet(0x88, false).U32(ITEM | 1).Zeros(60).U8(0).Whole(),
        Packet(0x24, false).U32(MOBILE).U16(10).Whole(),
        Packet(0x72, false).U8(0).U8(1).U8(70).U8(20).Whole(),
        Packet(0xAF, false).U32(MOBILE).U32(ITEM | 60).U32(0).Whole(),
    });
    Write(folder, "world_character", Seed(PLAIN).Rest(character));
    WriteReadingSeeds(folder);
    WritePlayerWindowSeeds(folder);
    WriteChatAndCourseSeeds(folder);
    WriteServerWindowSeeds(folder);
    WriteVendorSeeds(folder);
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
    WriteFrontEndFileSeeds(files, root / "datafile");
    WriteDataPairSeeds(files, root / "datapairs");
    WriteLanguageSeeds(files, root / "language");
    WriteSettingsSeeds(files, root / "settings");
    WriteAnimFrameSeeds(files, root / "anim_frames");

    WriteNetInputSeeds(root / "net_input");
    return 0;
}
