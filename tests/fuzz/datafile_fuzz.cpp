// Fuzz target of the data files read whole at start-up, as a damaged or hostile installation could
// hold them: the patch file (applied through the real receivers of the tile data, the animation
// data, the hues and the fonts), the regions file, the tile data, the animation data, the hues and the
// animation info; the Targa pictures of character creation; the keyboard macros; the credits
// roll's "credits.dat", the course window's world picture "mzuderip.rle" and the user's skill
// groups.
//
// Input: byte 0 chooses the file (low nibble: 0 "verdata.mul", 1 "regions.mul", 2 "tiledata.mul",
// 3 "animdata.mul", 4 "hues.mul", 5 "animinfo.mul", 6 a Targa picture, read into a bitmap of the
// size its header gives when both sides are at most 64, else of 8 x 8, 7 "macros.txt", 8
// "credits.dat", 9 "mzuderip.rle", drawn by a course window whose world rectangle and map size
// are the next six 16-bit numbers, 10 "skillgrp.mul"); for the three files of
// groups a 16-bit group number follows, and the rest of the input is written from that group on
// (zeros before it), the file ending there unless bit 4 of byte 0 asks for the file's whole size.
// For the others the rest is the file. Every patch entry kept and every block handed to a table lies inside the patch
// file, and every table holds only what its readers promise: frame counts of at most 64 with the
// current frame below them, hue ramps without transparent or out-of-format colours, item names
// terminated and formatted into their buffer, and the animation info of the file's bytes; a picture
// read has no transparent pixel, one refused leaves its bitmap as it was; macros of at most ten
// commands of the table, texts of at most 127 characters, which the writer writes and the reader
// reads back the same; credit lines of at most 255 units in a font of 0-2, with at most 32 songs;
// the skill groups number 1 to 12 with names that end within their field and skills only in
// groups that exist, and a file refused leaves them as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/macrofile.h"
#include "app/settings.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "frontend/coursegump.h"
#include "frontend/creditdata.h"
#include "fuzzsupport.h"
#include "gui/targatobuf.h"
#include "platform/keymap.h"
#include "platform/mmf.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "world/animcrap.h"
#include "world/objectmanager.h"
#include "world/regionmanager.h"
#include "world/skillgroups.h"
#include "world/tiledata.h"
#include "world/verdata.h"

namespace {

constexpr std::size_t LAND_GROUP_BYTES = TILE_GROUP_HEADER_BYTES + TILE_GROUP_RECORDS * LAND_TILE_RECORD_BYTES;
constexpr std::size_t ITEM_GROUP_BYTES = TILE_GROUP_HEADER_BYTES + TILE_GROUP_RECORDS * ITEM_TILE_RECORD_BYTES;
constexpr int LAND_GROUPS = NUM_TILE_RECORDS / TILE_GROUP_RECORDS;
constexpr std::size_t LAND_SECTION_BYTES = LAND_GROUPS * LAND_GROUP_BYTES;
constexpr std::size_t ANIMDATA_GROUP_BYTES =
    animCrap::GROUP_HEADER_BYTES + animCrap::GROUP_RECORDS * animCrap::RECORD_BYTES;
constexpr std::size_t HUE_RECORD_BYTES = sizeof(HUE_RECORD);
constexpr std::size_t HUE_GROUP_BYTES = 4 + HueManager::HUES_PER_GROUP * HUE_RECORD_BYTES;
constexpr std::size_t ANIM_INFO_BYTES = NUM_ANIM_INFO_BODIES * 2;
constexpr int PLURAL_NAME_BYTES = 128;
// What a body that the animation info does not hold walks and runs with.
constexpr ANIM_INFO DEFAULT_ANIM_INFO = {4, 2};

enum Kind {
    PATCH_FILE,
    REGIONS_FILE,
    TILE_DATA_FILE,
    ANIM_DATA_FILE,
    HUES_FILE,
    ANIM_INFO_FILE,
    TARGA_FILE,
    MACRO_FILE_KIND,
    CREDITS_FILE,
    COURSE_PICTURE,
    SKILL_GROUP_KIND,
    NUM_KINDS
};
constexpr std::uint8_t WHOLE_FILE = 0x10;

const fuzz::ScratchDirectory& Scratch()
{
    static const fuzz::ScratchDirectory scratch("datafile");
    return scratch;
}

// Bytes that must lie inside the mapped patch file.
void CheckInsidePatchFile(const std::uint8_t* bytes, std::size_t length)
{
    fuzz::CheckInside(bytes, length, verData, static_cast<std::size_t>(versionFile->GetSize()),
                      "a patch outside the patch file");
}

// A table's receiver, behind a check that its block lies inside the patch file.
template <GroupPatchReceiver receive>
bool Checked(int number, const std::uint8_t* data, std::size_t length)
{
    CheckInsidePatchFile(data, length);
    return receive(number, data, length);
}

// The tile data groups the patch file of an input replaced: only their records can have changed.
std::vector<int> patchedTileGroups;

bool CheckedTileGroup(int number, const std::uint8_t* data, std::size_t length)
{
    const bool taken = Checked<PatchTileDataGroup>(number, data, length);
    if (taken)
        patchedTileGroups.push_back(number);
    return taken;
}

void CheckAnimRecords()
{
    for (const ANIMDATA& record : animCrap::animData)
        if (record.frameCount > ANIMDATA::MAX_FRAMES || (record.curFrame != 0 && record.curFrame >= record.frameCount))
            fuzz::Fail("an animation record with frames outside its offsets");
}

// The colours of the records read from the file (`patched` false) are never transparent nor out
// of format; a patched record is taken as it comes, so only its name is checked.
void CheckHues(bool patched)
{
    for (const HUE_RECORD& record : HueManager::HueTables) {
        if (patched)
            continue;
        for (const std::uint16_t colour : record.colours)
            if (colour == 0 || colour >= 0x8000)
                fuzz::Fail("a hue colour that would draw transparent");
    }
    const int best = HueManager::FindBestHue(0x7FFF);
    if (best < 0 || best > HueManager::MAX_HUES)
        fuzz::Fail("a best hue outside the table");
}

void CheckTileName(int tile)
{
    if (std::memchr(GetItemTile(tile).name, '\0', TILE_NAME_LENGTH + 1) == nullptr ||
        std::memchr(GetLandTile(tile).name, '\0', TILE_NAME_LENGTH + 1) == nullptr)
        fuzz::Fail("a tile name without its terminator");
}

void CheckTileRecords(int first, int last)
{
    for (int tile = first; tile < last; ++tile) {
        CheckTileName(tile);
        for (const int plural : {0, 1})
            if (std::strlen(GetPluralizedName(tile, plural)) >= PLURAL_NAME_BYTES)
                fuzz::Fail("a formatted name longer than its buffer");
    }
}

bool Prepare()
{
    FileManager::startup();
    FileManager::addSearchPath(Scratch().path().c_str(), true, false);
    bUseVerData = true;
    CObjectManager::startup();
    animCrap::startup();
    HueManager::startup();
    KeySetup();
    screenWidth = GAME_AREA_WIDTH;
    screenHeight = GAME_AREA_HEIGHT;
    verDataReceivers = {CheckedTileGroup, Checked<animCrap::PatchGroup>, Checked<HueManager::PatchGroup>,
                        Checked<FontManager::PatchFont>};
    return true;
}

void LoadPatches(const std::uint8_t* file, std::size_t size)
{
    Scratch().write("verdata.mul", file, size);
    patchedTileGroups.clear();
    LoadVersionFile();
    if (verData != nullptr) {
        for (const auto& row : verLookup)
            for (const PATCH_ENTRY* chain : row)
                for (const PATCH_ENTRY* patch = chain; patch != nullptr; patch = patch->next)
                    CheckInsidePatchFile(verData + patch->offset, static_cast<std::size_t>(patch->length));
    }
    FreeVersionFile();
    for (const int group : patchedTileGroups) {
        const int first = (group % LAND_GROUPS) * TILE_GROUP_RECORDS;
        for (int tile = first; tile < first + TILE_GROUP_RECORDS; ++tile)
            CheckTileName(tile);
    }
    CheckAnimRecords();
    CheckHues(true);
}

void LoadRegions(const std::uint8_t* file, std::size_t size)
{
    Scratch().write("regions.mul", file, size);
    RegionManager::startup();
    RegionManager::shutdown();
}

// Where a group of a file of groups lies, and the file's whole size.
struct GroupLayout {
    const char* name;
    std::size_t wholeSize;
    std::size_t (*offsetOf)(int group);
};

std::size_t TileDataGroupOffset(int group)
{
    group %= 2 * LAND_GROUPS;
    if (group < LAND_GROUPS)
        return static_cast<std::size_t>(group) * LAND_GROUP_BYTES;
    return LAND_SECTION_BYTES + static_cast<std::size_t>(group - LAND_GROUPS) * ITEM_GROUP_BYTES;
}

std::size_t AnimDataGroupOffset(int group)
{
    return static_cast<std::size_t>(group % animCrap::NUM_GROUPS) * ANIMDATA_GROUP_BYTES;
}

std::size_t HueGroupOffset(int group)
{
    return static_cast<std::size_t>(group % HueManager::NUM_HUE_GROUPS) * HUE_GROUP_BYTES;
}

constexpr GroupLayout TILE_DATA_LAYOUT = {"tiledata.mul", LAND_SECTION_BYTES + LAND_GROUPS * ITEM_GROUP_BYTES,
                                          TileDataGroupOffset};
constexpr GroupLayout ANIM_DATA_LAYOUT = {"animdata.mul", animCrap::NUM_GROUPS * ANIMDATA_GROUP_BYTES,
                                          AnimDataGroupOffset};
constexpr GroupLayout HUES_LAYOUT = {"hues.mul", HueManager::NUM_HUE_GROUPS * HUE_GROUP_BYTES, HueGroupOffset};

void WriteGroups(const GroupLayout& layout, int group, bool whole, const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t offset = layout.offsetOf(group);
    Scratch().writeAt(layout.name, whole ? layout.wholeSize : 0, offset, bytes, size);
}

// The records of a section of the tile data file (its groups of `groupBytes` from `sectionStart`)
// that the file's bytes [from, to) reach, as a first and an end record.
std::pair<int, int> RecordsReached(std::size_t from, std::size_t to, std::size_t sectionStart, std::size_t groupBytes)
{
    from = std::max(from, sectionStart);
    to = std::min(to, sectionStart + LAND_GROUPS * groupBytes);
    if (from >= to)
        return {0, 0};
    const auto firstGroup = static_cast<int>((from - sectionStart) / groupBytes);
    const auto endGroup = static_cast<int>((to - sectionStart + groupBytes - 1) / groupBytes);
    return {firstGroup * TILE_GROUP_RECORDS, endGroup * TILE_GROUP_RECORDS};
}

// The records whose bytes the input gave, in the land section and in the item section they may
// run on into: every other record is as an earlier input left it, or zero.
void LoadTileData(int group, bool whole, const std::uint8_t* bytes, std::size_t size)
{
    WriteGroups(TILE_DATA_LAYOUT, group, whole, bytes, size);
    CObjectManager::LoadTileData();
    const std::size_t from = TileDataGroupOffset(group), to = from + size;
    for (const auto& [first, end] : {RecordsReached(from, to, 0, LAND_GROUP_BYTES),
                                     RecordsReached(from, to, LAND_SECTION_BYTES, ITEM_GROUP_BYTES)})
        CheckTileRecords(first, end);
}

void LoadAnimData(int group, bool whole, const std::uint8_t* bytes, std::size_t size)
{
    WriteGroups(ANIM_DATA_LAYOUT, group, whole, bytes, size);
    animCrap::startup();
    CheckAnimRecords();
}

void LoadHues(int group, bool whole, const std::uint8_t* bytes, std::size_t size)
{
    WriteGroups(HUES_LAYOUT, group, whole, bytes, size);
    HueManager::startup();
    CheckHues(false);
}

// Every body the file holds walks and runs as its two bytes say; the others as the default.
void LoadAnimInfo(const std::uint8_t* file, std::size_t size)
{
    Scratch().write("animinfo.mul", file, size);
    LoadAnimInfoFile();
    for (std::size_t body = 0; body < NUM_ANIM_INFO_BODIES; ++body) {
        const bool inFile = 2 * body + 1 < size && 2 * body + 1 < ANIM_INFO_BYTES;
        const ANIM_INFO expected =
            inFile ? ANIM_INFO{static_cast<std::int8_t>(file[2 * body]), static_cast<std::int8_t>(file[2 * body + 1])}
                   : DEFAULT_ANIM_INFO;
        if (std::memcmp(&AnimInfo[body], &expected, sizeof expected) != 0)
            fuzz::Fail("an animation info entry that the file does not give");
    }
}

std::uint16_t HeaderSide(const std::uint8_t* file, std::size_t size, std::size_t at)
{
    return at + 1 < size ? static_cast<std::uint16_t>(file[at] | file[at + 1] << 8) : 0;
}

void LoadTarga(const std::uint8_t* file, std::size_t size)
{
    constexpr int MAX_SIDE = 64, OTHER_SIDE = 8;
    constexpr std::uint16_t UNTOUCHED = 0x5A5A;
    constexpr const char* TAG = "fuzz picture";
    Scratch().write("picture.tga", file, size);
    const int w = HeaderSide(file, size, 12), h = HeaderSide(file, size, 14);
    const bool fits = w <= MAX_SIDE && h <= MAX_SIDE;
    std::uint16_t* bitmap = CreateBitmapBuffer(fits ? w : OTHER_SIDE, fits ? h : OTHER_SIDE, TAG);
    const std::size_t pixels = static_cast<std::size_t>(BitmapWidth(bitmap)) * BitmapHeight(bitmap);
    std::fill_n(BitmapPixels(bitmap), pixels, UNTOUCHED);
    const int read = TargaToBuf("picture.tga", bitmap);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint16_t p = BitmapPixels(bitmap)[i];
        if (read != 0 && p == 0)
            fuzz::Fail("a picture read with a transparent pixel");
        if (read == 0 && p != UNTOUCHED)
            fuzz::Fail("a refused picture that changed its bitmap");
    }
    ReleaseBitmapBuffer(bitmap, TAG);
}

// The macros as text: each key and its states, then every command with its argument and text.
std::string Described(const MACRO* macros)
{
    std::string described;
    for (const MACRO* macro = macros; macro != nullptr; macro = macro->next) {
        described += std::to_string(macro->key) + " " + std::to_string(macro->ctrl) + std::to_string(macro->alt) +
                     std::to_string(macro->shift) + ":";
        if (macro->key == 0 || macro->itemCount < 0 || macro->itemCount > MAX_MACRO_ITEMS)
            fuzz::Fail("a macro without a key or with too many commands");
        for (int i = 0; i < macro->itemCount; ++i) {
            const MACRO_ITEM& item = macro->items[i];
            if (item.command < 0 || item.command > NUM_CMDS ||
                (item.text != nullptr && std::strlen(item.text) > MACRO_TEXT_CHARS))
                fuzz::Fail("a macro command outside the table or with too long a text");
            described += " " + std::to_string(item.command) + "/" + std::to_string(item.argument) + "/" +
                         (item.text != nullptr ? item.text : "");
        }
        described += "\n";
    }
    return described;
}

void LoadMacroFile(const std::uint8_t* file, std::size_t size)
{
    Scratch().write(MACRO_FILE, file, size);
    CApp::LoadMacros();
    const std::string first = Described(CApp::macroList);
    const std::string written = MacroFileText(CApp::macroList);
    Scratch().write(MACRO_FILE, reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    CApp::LoadMacros();
    if (Described(CApp::macroList) != first)
        fuzz::Fail("macros that read back otherwise than they were written");
    CApp::FreeMacros();
}

void LoadSkillGroupFile(const std::uint8_t* file, std::size_t size)
{
    const std::string before = SkillGroupBytes();
    const bool read = ReadSkillGroups(file, size);
    if (!read && SkillGroupBytes() != before)
        fuzz::Fail("a refused skill-group file that changed the groups");
    if (numGroups < 1 || numGroups > MAX_SKILL_GROUPS)
        fuzz::Fail("a number of skill groups outside 1 to 12");
    for (int group = 0; group < numGroups; ++group)
        if (std::memchr(groupNames[group], 0, GROUP_NAME_BYTES) == nullptr)
            fuzz::Fail("a skill group's name without its end");
    for (const std::int32_t group : skillGroup)
        if (group < NO_SKILL_GROUP || group >= numGroups)
            fuzz::Fail("a skill in a group that does not exist");
}

void LoadCredits(const std::uint8_t* file, std::size_t size)
{
    CCreditData credits;
    if (!credits.Parse(file, size))
        return;
    for (int i = 0; i < credits.GetNumCredits(); ++i) {
        const CreditLine* line = credits.GetLine(i);
        if (line->text.getLength() > CCreditData::MAX_LINE_CHARS)
            fuzz::Fail("a credit line longer than a line of the file");
        if (line->font < 0 || line->font > CCreditData::MAX_FONT)
            fuzz::Fail("a credit line in a font that does not exist");
    }
    if (credits.Songs().GetNumSongs() > CSongList::MAX_SONGS)
        fuzz::Fail("more songs than the list holds");
}

// The map size is held small enough that a run stays quick.
void DrawCoursePicture(fuzz::InputParts& input)
{
    constexpr int MAX_MAP_SIDE = 300;
    int area[4] = {};
    for (int& corner : area)
        corner = input.number();
    const int mapWidth = input.number() % MAX_MAP_SIDE, mapHeight = input.number() % MAX_MAP_SIDE;
    std::size_t size = 0;
    const std::uint8_t* file = input.rest(size);
    Scratch().write(CCourseGump::PICTURE_FILE, file, size);
    auto* course = EK_NEW CCourseGump(0, 0, CCourseGump::RESIZABLE_ART, nullptr, area[0], area[1], area[2], area[3],
                                      mapWidth, mapHeight);
    delete course;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    fuzz::InputParts input(data, size);
    const std::uint8_t choice = input.byte();
    const auto kind = static_cast<Kind>((choice & 0x0F) % NUM_KINDS);
    const bool whole = (choice & WHOLE_FILE) != 0;
    if (kind == COURSE_PICTURE) {
        DrawCoursePicture(input);
        return 0;
    }
    const int group = kind == TILE_DATA_FILE || kind == ANIM_DATA_FILE || kind == HUES_FILE ? input.number() : 0;
    std::size_t fileSize = 0;
    const std::uint8_t* file = input.rest(fileSize);
    switch (kind) {
    case PATCH_FILE:
        LoadPatches(file, fileSize);
        break;
    case REGIONS_FILE:
        LoadRegions(file, fileSize);
        break;
    case TILE_DATA_FILE:
        LoadTileData(group, whole, file, fileSize);
        break;
    case ANIM_DATA_FILE:
        LoadAnimData(group, whole, file, fileSize);
        break;
    case HUES_FILE:
        LoadHues(group, whole, file, fileSize);
        break;
    case TARGA_FILE:
        LoadTarga(file, fileSize);
        break;
    case MACRO_FILE_KIND:
        LoadMacroFile(file, fileSize);
        break;
    case CREDITS_FILE:
        LoadCredits(file, fileSize);
        break;
    case SKILL_GROUP_KIND:
        LoadSkillGroupFile(file, fileSize);
        break;
    default:
        LoadAnimInfo(file, fileSize);
        break;
    }
    return 0;
}
