// Fuzz target of the index/data file pairs as the world and its drawing read them: textures,
// statics blocks, multis and the skills through the data file cache (straight from their mappings,
// or copied through the disk cache from the CD path), the light files through the lighting pass,
// and the map blocks of the land around the player. The other files are those of the generator's sample data
// set.
//
// Whatever the index and data files hold, every item is refused or used entirely inside its bytes:
// in a maximum install the rest of the data file is poisoned while a texture or multi is read, and
// the bytes after the end of the light maps always are; each light map handed out must lie inside
// its file; the skill tables hold exactly what the records give, cut to their entries, and their
// order by name.
//
// Input: byte 0 chooses the pair (low nibble: 0 textures, 1 statics, 2 multis, 3 lights, 4 the
// map, 5 the skills), bit 4 the disk cache from the CD path (not for lights, drawn in the install
// open now), bit 5 a 565 display, bit 6 a ghost player (who sees the world greyed) and bit 7 the
// maximum install for another pair on the hard disk (else the install open now reads it); then
// the index file (a 16-bit length, then its bytes) and the data file (the rest). For statics,
// index entry k describes block k of the 6 x 6 blocks drawn (column k / 6, row k % 6 of the map's
// corner); for multis, entry k is multi k; for textures, skills and lights the index is the file
// itself. The map has no index: its data holds blocks of 196 bytes, block k of the input being
// block k of the drawn blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "datagen/dataset.h"
#include "datagen/sampleworld.h"
#include "foundation/filemanager.h"
#include "foundation/pointermanager.h"
#include "fuzzsupport.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/skipdrawhandler.h"
#include "render/thelightthingie.h"
#include "world/dhdcache.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/multi.h"
#include "world/mzuderinager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/skilltables.h"
#include "world/texterr.h"
#include "world/tiledata.h"
#include "world/worldview.h"

namespace {

namespace sample = datagen::world;

constexpr int VIEW_WIDTH = 256;
constexpr int VIEW_HEIGHT = 192;
constexpr std::size_t INDEX_ENTRY = INDEX_ENTRY_BYTES;

// The world is drawn around this cell, near the map's corner, so that the 6 x 6 statics blocks
// loaded for it are the blocks of columns 0-5 and rows 0-5.
constexpr int CENTRE = 18;
constexpr int WINDOW_BLOCKS = MapManager::WINDOW_BLOCKS;
constexpr int DARKNESS = 16;
// The records the statics or multis of one input may place. A cell keeps its list sorted, so
// placing a record costs as much as the records already in its cell: a file whose entries all
// point at the same records can put hundreds of thousands into one cell and hold the world's
// loading for minutes. Such inputs are not run.
constexpr std::size_t MAX_PLACED_BYTES = 128 * 1024;
// As many 128 x 128 textures as more than fill the smallest disk cache.
constexpr int MAX_TEXTURES = 32;
constexpr int MAX_MULTIS = 8;
constexpr std::size_t STATIC_RECORD_BYTES = 7;  // {u16 graphic, i8 x, i8 y, i8 height, u16 hue}
constexpr int MAX_LIGHTS = 12;
// A land tile of no use in the sample world, given each texture number in turn.
constexpr int FUZZ_LAND_TILE = 4000;
constexpr std::uint32_t FIRST_SERIAL = 0x40001000;
constexpr std::uint16_t GHOST_BODY = 402;

// The corner heights of the stretched cells each texture is drawn on: a slope, a cliff, a cell
// seen from behind and a twisted one.
constexpr std::int8_t CORNER_SHAPES[][4] = {{0, 2, 4, 2}, {0, 0, 0, 30}, {0, 2, 11, 3}, {10, -4, -10, 6}};

enum Kind { TEXTURES, STATICS, MULTIS, LIGHTS, MAP, SKILLS, NUM_KINDS };

// The pairs served by the data file cache, by kind.
struct CachePair {
    FileNumber index;
    FileNumber data;
    const char* indexName;
    const char* dataName;
};
constexpr CachePair CACHE_PAIRS[] = {
    {TEXIDX_MUL, TEXMAPS_MUL, "texidx.mul", "texmaps.mul"},
    {STAIDX0_MUL, STATICS0_MUL, "staidx0.mul", "statics0.mul"},
    {MULTI_IDX, MULTI_MUL, "multi.idx", "multi.mul"},
};
static_assert(std::size(CACHE_PAIRS) == LIGHTS);
constexpr CachePair SKILL_PAIR = {SKILLS_IDX, SKILLS_MUL, "skills.idx", "skills.mul"};

constexpr const char* MAP_FILE = "map0.mul";
constexpr std::size_t MAP_BLOCK_BYTES = 196;  // a 4-byte header, then 64 cells {u16 tile, i8 height}

constexpr const char* LIGHT_INDEX_FILE = "lightidx.mul";
constexpr const char* LIGHT_MAPS_FILE = "light.mul";

// What a cache pair holds while it is not the input's: one empty index entry and a byte of data.
const std::uint8_t RESTING_INDEX[INDEX_ENTRY] = {0xFF, 0xFF, 0xFF, 0xFF};
const std::uint8_t RESTING_DATA[1] = {};
// The map while it is not the input's: no block, so every cell is tile 0 at height 0.
const std::uint8_t RESTING_MAP[1] = {};

// The sample data set on the hard-disk path; the CD path holds the input's pair when it is to
// come through the disk cache.
const fuzz::ScratchDirectory& HardDisk()
{
    static const fuzz::ScratchDirectory directory("datapairs-hd");
    return directory;
}

const fuzz::ScratchDirectory& Cd()
{
    static const fuzz::ScratchDirectory directory("datapairs-cd");
    return directory;
}

std::vector<std::uint16_t> frame(static_cast<std::size_t>(VIEW_WIDTH * VIEW_HEIGHT));

// The hard disk is the working directory while the target runs, the client's first search path
// ("./"): a second search path naming it would only list it once more for each file the CD path
// alone holds.
void StartFileService()
{
    FileManager::shutdown();
    FileManager::startup();
}

// True while a file was made or removed since the file service last started: the service keeps
// the path it found each name at, which a file written again in its place leaves right.
bool filesMoved = true;

void StartFileServiceIfFilesMoved()
{
    if (!filesMoved)
        return;
    StartFileService();
    filesMoved = false;
}

// The data files inputs wrote or removed since the data file cache last mapped them.
std::vector<FileNumber>& ReplacedFiles()
{
    static std::vector<FileNumber> replaced;
    return replaced;
}

void Replaced(FileNumber file)
{
    if (std::find(ReplacedFiles().begin(), ReplacedFiles().end(), file) == ReplacedFiles().end())
        ReplacedFiles().push_back(file);
}

// What the target last left at each name of the scratch directories: the bytes written, or
// nothing for a file removed. Most inputs give new bytes to one file of one pair; the others are
// written (and their data files mapped again) only when their bytes change.
struct LeftFile {
    bool present = false;
    std::vector<std::uint8_t> bytes;
    // Where the pieces it was last written as lie, none when it was written whole: the rest of
    // its bytes are zero.
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
};

// By path.
std::map<std::string, LeftFile>& LeftFiles()
{
    static std::map<std::string, LeftFile> files;
    return files;
}

// The names are the constants above: each is found by its place and the name's address, its path
// made once.
LeftFile& FileLeftAt(const fuzz::ScratchDirectory& place, const char* name)
{
    static std::map<std::pair<const fuzz::ScratchDirectory*, const char*>, LeftFile*> byName;
    LeftFile*& left = byName[{&place, name}];
    if (left == nullptr)
        left = &LeftFiles()[place.file(name)];
    return *left;
}

std::vector<std::pair<std::size_t, std::size_t>> PlacesOf(std::span<const fuzz::FilePiece> pieces)
{
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (const fuzz::FilePiece& piece : pieces)
        places.emplace_back(piece.offset, piece.size);
    return places;
}

// Whether the bytes differ from those left: only in the pieces when the file was left as the same
// pieces, the rest being zero in both.
bool Differs(const LeftFile& left, const std::uint8_t* bytes, std::size_t size, bool samePieces,
             std::span<const fuzz::FilePiece> nonZero)
{
    if (!left.present || left.bytes.size() != size)
        return true;
    if (!samePieces)
        return size != 0 && std::memcmp(left.bytes.data(), bytes, size) != 0;
    return std::any_of(nonZero.begin(), nonZero.end(), [&left, bytes](const fuzz::FilePiece& piece) {
        return std::memcmp(left.bytes.data() + piece.offset, bytes + piece.offset, piece.size) != 0;
    });
}

// Writes the file unless it holds these bytes already; true when it was written. Bytes that are
// zero but for some pieces of them are written as those pieces.
bool WriteChangedFile(const fuzz::ScratchDirectory& place, const char* name, const std::uint8_t* bytes,
                      std::size_t size, std::span<const fuzz::FilePiece> nonZero = {})
{
    LeftFile& left = FileLeftAt(place, name);
    std::vector<std::pair<std::size_t, std::size_t>> pieces = PlacesOf(nonZero);
    const bool samePieces = left.present && left.bytes.size() == size && !pieces.empty() && pieces == left.pieces;
    if (!Differs(left, bytes, size, samePieces, nonZero))
        return false;
    if (nonZero.empty())
        place.write(name, bytes, size);
    else
        place.writePieces(name, size, nonZero);
    filesMoved = filesMoved || !left.present;
    left.present = true;
    if (samePieces)
        for (const fuzz::FilePiece& piece : nonZero)
            std::memcpy(left.bytes.data() + piece.offset, bytes + piece.offset, piece.size);
    else
        left.bytes.assign(bytes, bytes + size);
    left.pieces = std::move(pieces);
    return true;
}

void WriteDataFile(const fuzz::ScratchDirectory& place, FileNumber file, const char* name, const std::uint8_t* bytes,
                   std::size_t size, std::span<const fuzz::FilePiece> nonZero = {})
{
    if (WriteChangedFile(place, name, bytes, size, nonZero))
        Replaced(file);
}

// Only files the target wrote are removed: those of the pairs and the map.
void RemoveDataFile(FileNumber file, const char* name)
{
    LeftFile& left = FileLeftAt(HardDisk(), name);
    if (!left.present)
        return;
    HardDisk().remove(name);
    left = {};
    filesMoved = true;
    Replaced(file);
}

void WriteResting(const CachePair& pair)
{
    WriteDataFile(HardDisk(), pair.index, pair.indexName, RESTING_INDEX, sizeof RESTING_INDEX);
    WriteDataFile(HardDisk(), pair.data, pair.dataName, RESTING_DATA, sizeof RESTING_DATA);
}

// Every pair and the map but the input's own at rest on the hard disk, whatever the inputs
// before left there.
void RestAllBut(Kind kind)
{
    for (int other = 0; other < LIGHTS; ++other)
        if (other != kind)
            WriteResting(CACHE_PAIRS[other]);
    if (kind != SKILLS)
        WriteResting(SKILL_PAIR);
    if (kind != MAP)
        WriteDataFile(HardDisk(), MAP0_MUL, MAP_FILE, RESTING_MAP, sizeof RESTING_MAP);
}

void UseFrame()
{
    screenWidth = VIEW_WIDTH;
    screenHeight = VIEW_HEIGHT;
    GraphicManager::gameplayWindowPixelWidth = VIEW_WIDTH;
    GraphicManager::gameplayWindowPixelHeight = VIEW_HEIGHT;
    GraphicManager::pMainBitmap = frame.data();
    SetSkipDest(frame.data(), screenWidth);
}

// The files of the sample set that the target reads besides those of the data file cache.
constexpr const char* OTHER_READ_FILES[] = {"tiledata.mul", "hues.mul", "palette.mul", "animinfo.mul",
                                            LIGHT_INDEX_FILE, LIGHT_MAPS_FILE};

bool IsReadFile(const std::string& name)
{
    const auto named = [&name](const char* file) { return name == file; };
    return std::any_of(std::begin(cacheInfo), std::end(cacheInfo),
                       [&named](const CACHE_INFO& info) { return named(info.name); }) ||
           std::any_of(std::begin(OTHER_READ_FILES), std::end(OTHER_READ_FILES), named);
}

// The rest of the sample set is removed: a file that only the CD path holds is looked for on the
// hard disk first, at last ignoring case, which lists the whole directory each time.
void RemoveUnreadFiles()
{
    std::vector<std::filesystem::path> unread;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(HardDisk().path()))
        if (!IsReadFile(entry.path().filename().string()))
            unread.push_back(entry.path());
    for (const std::filesystem::path& path : unread)
        std::filesystem::remove_all(path);
}

bool Prepare()
{
    std::string error;
    if (!datagen::WriteDataSet(HardDisk().path(), {}, error))
        fuzz::Fail("cannot write the sample data set");
    RemoveUnreadFiles();
    RestAllBut(NUM_KINDS);
    StartFileService();
    bUseVerData = false;
    CApp::cacheSize = 1;
    std::snprintf(CApp::CdRomPath, sizeof CApp::CdRomPath, "%s", Cd().path().c_str());
    CreatePointerManager();
    CObjectManager::startup();
    GraphicManager::startup();
    HueManager::startup();
    MapManager::startup();
    DrawMapThingie::startup();
    DrawManager::startup();
    pPlayerObject = EK_NEW CPlayer(0x100, sample::body::HUMAN, 0);
    UseFrame();
    return true;
}

// The player stands on the centre cell (where land kept from the last input left him), the view
// centred on it.
void EnterWorld()
{
    MapManager::mapx = MapManager::mapy = CENTRE;
    MapManager::mapz = 0;
    DrawMapThingie::MoveCorner();
    if (pPlayerObject->inVoid != 0)
        pPlayerObject->ToWorld(Coords(CENTRE, CENTRE, 0));
    theScreenX = MapManager::mapWidth * 22 - VIEW_WIDTH / 2;
    theScreenY = 2 * CENTRE * 22 - VIEW_HEIGHT / 2;
}

// The whole view drawn and lit as a tick draws it.
void DrawView()
{
    fScreenInvalid = 0;
    InvalidateScreen();
    UpdateDirtyRects();
}

// Every view an input draws is drawn whole (DrawView), as after a move to a far place: what the
// input lists, moves and releases on its way is not each added to the dirty rectangles.
void SkipDirtyRectangles()
{
    fScreenInvalid = 1;
}

void LeaveWorld()
{
    SkipDirtyRectangles();
    CObjectManager::ResetAll();
    MapManager::ResetAll();
    num_dirty_rects = 0;
}

// The data file cache over the hard disk (and the CD path) for one input, as a start-up opens
// it. It stays open from input to input while the install (maximum, or the CD through the disk
// cache) stays the same: the files written since are mapped again and the disk cache emptied,
// which leaves the cache as Init made it over today's files.
class OpenDataFiles {
public:
    explicit OpenDataFiles(bool cdInstall)
    {
        StartFileServiceIfFilesMoved();
        const std::int32_t install = cdInstall ? 0 : 1;
        if (!open || CApp::hdConfig != install) {
            CDHDCache::shutdown();
            CApp::hdConfig = install;
            CDHDCache::startup();
            CDHDCache::Init();
            open = true;
        } else {
            CDHDCache::Reopen(ReplacedFiles());
        }
        ReplacedFiles().clear();
    }
    OpenDataFiles(const OpenDataFiles&) = delete;
    OpenDataFiles& operator=(const OpenDataFiles&) = delete;

    // The install open now (the CD one through the disk cache, or the maximum one), the maximum
    // one before any: for an input that reads no file of the cache from the CD path either reads
    // the hard disk's files straight from their mappings, and switching costs a shutdown and a
    // start of the cache.
    static bool OpenFromCd() { return open && CApp::hdConfig == 0; }

private:
    static inline bool open = false;
};

// The input's index and data file in the place of a pair at rest for one input: on the hard disk,
// or only on the CD path. The next input puts the pair to rest again unless it is its own.
class FuzzedPair {
public:
    FuzzedPair(const CachePair& thePair, bool fromCd, const std::uint8_t* index, std::size_t indexSize,
               const std::uint8_t* data, std::size_t dataSize)
        : pair(thePair), cached(fromCd), indexBytes(index), indexLength(indexSize), dataBytes(data),
          dataLength(dataSize)
    {
        const fuzz::ScratchDirectory& place = cached ? Cd() : HardDisk();
        if (cached) {
            RemoveDataFile(pair.index, pair.indexName);
            RemoveDataFile(pair.data, pair.dataName);
        }
        if (pair.index == STAIDX0_MUL)
            WriteStaticsIndex(place);
        else
            WriteDataFile(place, pair.index, pair.indexName, index, indexSize);
        WriteDataFile(place, pair.data, pair.dataName, data, dataSize);
    }
    FuzzedPair(const FuzzedPair&) = delete;
    FuzzedPair& operator=(const FuzzedPair&) = delete;

    int Entries() const { return static_cast<int>(indexLength / INDEX_ENTRY); }

    // The bytes of entry `entry` in the input's data file, or null (size 0) when the entry
    // describes none or bytes outside the file.
    const std::uint8_t* EntryBytes(int entry, std::size_t& size) const
    {
        const std::int64_t offset = EntryOffset(static_cast<std::size_t>(entry));
        const std::int64_t length = EntryLength(static_cast<std::size_t>(entry));
        size = 0;
        if (offset < 0 || length <= 0 || offset + length > static_cast<std::int64_t>(dataLength))
            return nullptr;
        size = static_cast<std::size_t>(length);
        return dataBytes + offset;
    }

    // The bytes of the data file that the first `count` entries describe, counted once per entry.
    std::size_t DescribedBytes(int count) const
    {
        std::size_t total = 0;
        for (int entry = 0; entry < std::min(count, Entries()); ++entry) {
            std::size_t size = 0;
            (void)EntryBytes(entry, size);
            total += size;
        }
        return total;
    }

    // In a maximum install, the item of `number` as the cache serves it is checked to lie inside
    // its data file, and the rest of the file is poisoned for the guard's lifetime.
    void PoisonAround(int number, std::unique_ptr<fuzz::PoisonedAround>& guard) const
    {
        std::int32_t length = 0;
        const std::uint8_t* item = CDHDCache::GetCacheItem(pair.index, pair.data, number, &length, nullptr);
        if (length < 0)
            fuzz::Fail("an item of negative length");
        const std::int64_t offset = EntryOffset(static_cast<std::size_t>(number));
        if (item == nullptr || cached || offset < 0)
            return;
        const std::uint8_t* base = item - offset;
        fuzz::CheckInside(item, static_cast<std::size_t>(length), base, dataLength, "an item outside its file");
        guard = std::make_unique<fuzz::PoisonedAround>(base, dataLength, item, static_cast<std::size_t>(length));
    }

private:
    // The offset and the length of an index entry of the input; -1 past the input's index.
    std::int64_t EntryOffset(std::size_t entry) const { return EntryField(entry, 0); }
    std::int64_t EntryLength(std::size_t entry) const { return EntryField(entry, 4); }

    std::int64_t EntryField(std::size_t entry, std::size_t at) const
    {
        if ((entry + 1) * INDEX_ENTRY > indexLength)
            return -1;
        const std::uint8_t* field = indexBytes + entry * INDEX_ENTRY + at;
        return static_cast<std::int32_t>(field[0] | field[1] << 8 | field[2] << 16 |
                                         static_cast<std::uint32_t>(field[3]) << 24);
    }

    // Entry k of the input at the entry of block k of the drawn blocks; the others empty.
    void WriteStaticsIndex(const fuzz::ScratchDirectory& place) const
    {
        const int lastBlock = (WINDOW_BLOCKS - 1) * MapManager::heightChunks + WINDOW_BLOCKS - 1;
        std::vector<std::uint8_t> index(static_cast<std::size_t>(lastBlock + 1) * INDEX_ENTRY);
        for (int k = 0; k < Entries() && k < WINDOW_BLOCKS * WINDOW_BLOCKS; ++k) {
            const int block = (k / WINDOW_BLOCKS) * MapManager::heightChunks + k % WINDOW_BLOCKS;
            std::memcpy(index.data() + static_cast<std::size_t>(block) * INDEX_ENTRY,
                        indexBytes + static_cast<std::size_t>(k) * INDEX_ENTRY, INDEX_ENTRY);
        }
        WriteDataFile(place, pair.index, pair.indexName, index.data(), index.size());
    }

    const CachePair& pair;
    bool cached;
    const std::uint8_t* indexBytes;
    std::size_t indexLength;
    const std::uint8_t* dataBytes;
    std::size_t dataLength;
};

// Each texture of the index on a stretched cell of the land tile that names it, drawn whole.
void DrawTextures(const FuzzedPair& files)
{
    const int count = std::min(files.Entries(), MAX_TEXTURES);
    LAND_TILE_DATA& tile = CObjectManager::terrTileData[FUZZ_LAND_TILE];
    RECT view{0, 0, VIEW_WIDTH, VIEW_HEIGHT};
    for (int number = 1; number < count; ++number) {
        std::unique_ptr<fuzz::PoisonedAround> guard;
        files.PoisonAround(number, guard);
        tile.texture = static_cast<std::uint16_t>(number);
        const std::int8_t* corners = CORNER_SHAPES[number % std::size(CORNER_SHAPES)];
        CTexTerr* cell = NewTexTerrObj(FUZZ_LAND_TILE, Coords(CENTRE, CENTRE, 0), corners);
        cell->AddToDrawList();
        cell->DrawClip(&view);
        cell->Release();
    }
    tile.texture = 0;
}

// Every whole record of a block's item becomes a static of the world, a graphic beyond the item
// graphics shown as graphic 1; the part of a record at an item's end is never read.
void DrawStatics(const FuzzedPair& files)
{
    MapManager::CacheInStaticObjects();
    std::size_t expected = 0;
    for (int block = 0; block < WINDOW_BLOCKS * WINDOW_BLOCKS; ++block) {
        std::size_t size = 0;
        (void)files.EntryBytes(block, size);
        expected += size / STATIC_RECORD_BYTES;
    }
    std::size_t statics = 0;
    for (const CObj* object = CObjectManager::masterObjectList; object != nullptr; object = object->pNextObj) {
        if (object->IsDynamic())
            continue;
        ++statics;
        if (object->objectType > CObj::GRAPHIC_MASK)
            fuzz::Fail("a static of a graphic beyond the item graphics");
    }
    if (statics != expected)
        fuzz::Fail("statics that are not the whole records of their blocks");
    DrawView();
}

// The shown pieces of a multi's whole records after the first, which names the host.
std::size_t ShownPieces(const std::uint8_t* records, std::size_t size)
{
    std::size_t shown = 0;
    for (std::size_t at = MzudeRinager::RECORD_BYTES; at + MzudeRinager::RECORD_BYTES <= size;
         at += MzudeRinager::RECORD_BYTES) {
        const std::uint8_t* flags = records + at + 8;
        shown += (flags[0] | flags[1] << 8 | flags[2] << 16 | static_cast<std::uint32_t>(flags[3]) << 24) ==
                 MzudeRinager::SHOWN_PIECE;
    }
    return shown;
}

std::size_t Components(const CMulti* multi)
{
    std::size_t count = 0;
    for (const MULTI_COMPONENT* component = multi != nullptr ? multi->firstComponent : nullptr; component != nullptr;
         component = component->next)
        ++count;
    return count;
}

// Each multi of the index on a host of its own, its components checked, then moved with its host;
// the world is drawn at the end.
void DrawMultis(const FuzzedPair& files)
{
    const int count = std::min(files.Entries(), MAX_MULTIS);
    for (int number = 0; number < count; ++number) {
        std::unique_ptr<fuzz::PoisonedAround> guard;
        files.PoisonAround(number, guard);
        CDynamicObj* host = NewDynamicObj(FIRST_SERIAL + static_cast<std::uint32_t>(number), 1, 0);
        MzudeRinager::HandleMultiMove(host, Coords(CENTRE + number % 3, CENTRE + number / 3, 0), number);
        guard.reset();
        std::size_t size = 0;
        const std::uint8_t* records = files.EntryBytes(number, size);
        if (Components(host->pMulti) != (size >= MzudeRinager::RECORD_BYTES ? ShownPieces(records, size) : 0))
            fuzz::Fail("multi components that are not the shown pieces of its records");
        MzudeRinager::HandleMultiMove(host, Coords(CENTRE - 1, CENTRE + 1, 5), number);
    }
    DrawView();
}

// Light sources of every id the index holds around the player, lit at night. The bytes after the
// light maps, up to the end of their mapping's last page, are poisoned.
void DrawLights(std::size_t indexSize)
{
    thelightthingie::startup();
    const std::size_t mapsSize = lightMaps != nullptr ? static_cast<std::size_t>(lightMapsSize) : 0;
    std::unique_ptr<fuzz::PoisonedAround> pastTheMaps;
    if (lightMaps != nullptr)
        pastTheMaps = std::make_unique<fuzz::PoisonedAround>(lightMaps, mapsSize, lightMaps, mapsSize);
    darkness = DARKNESS;
    const int count = std::min(static_cast<int>(indexSize / INDEX_ENTRY), MAX_LIGHTS);
    for (int id = 0; id < count; ++id) {
        CObj* lamp = NewStaticObj(sample::item::LAMP_POST);
        lamp->direction = static_cast<std::uint8_t>(id);
        lamp->ToWorld(Coords(CENTRE + id % 4 - 2, CENTRE + id / 4 - 1, id % 3));
        LIGHT_AREA area;
        if (GetLightArea(lamp, area)) {
            const auto width = static_cast<std::size_t>(area.rect.right - area.rect.left);
            const auto height = static_cast<std::size_t>(area.rect.bottom - area.rect.top);
            fuzz::CheckInside(area.map, width * height, lightMaps, mapsSize, "a light map outside its file");
        }
    }
    DrawView();
    darkness = 0;
    LeaveWorld();
    pastTheMaps.reset();
    thelightthingie::shutdown();
}

constexpr int DRAWN_BLOCKS = WINDOW_BLOCKS * WINDOW_BLOCKS;
constexpr std::size_t MAP_CELL_BYTES = 3;

// The drawn blocks of an input's map: block k of the input (196 bytes each, the last one as long
// as the input, the ones past its end empty), column k / 6 and row k % 6 of the map's corner.
using DrawnBlocks = std::vector<std::uint8_t>;

DrawnBlocks DrawnBlocksOf(const std::uint8_t* blocks, std::size_t size)
{
    DrawnBlocks drawn(DRAWN_BLOCKS * MAP_BLOCK_BYTES);
    std::memcpy(drawn.data(), blocks, std::min(size, drawn.size()));
    return drawn;
}

std::size_t FileBlock(int k)
{
    return static_cast<std::size_t>((k / WINDOW_BLOCKS) * MapManager::heightChunks + k % WINDOW_BLOCKS);
}

// The input's drawn blocks in the place of the map for one input, the other blocks of the file
// empty; on the hard disk, or only on the CD path. The file's image is kept from input to input,
// its drawn blocks emptied again after each write; the file is written as the drawn blocks of
// each column, the empty blocks between them left as holes. The next input puts the map to rest
// again unless it is a map input too.
void WriteMap(bool fromCd, const DrawnBlocks& drawn)
{
    static std::vector<std::uint8_t> image(FileBlock(DRAWN_BLOCKS - 1) * MAP_BLOCK_BYTES + MAP_BLOCK_BYTES);
    for (int k = 0; k < DRAWN_BLOCKS; ++k)
        std::memcpy(image.data() + FileBlock(k) * MAP_BLOCK_BYTES, drawn.data() + k * MAP_BLOCK_BYTES,
                    MAP_BLOCK_BYTES);
    fuzz::FilePiece columns[WINDOW_BLOCKS];
    for (int column = 0; column < WINDOW_BLOCKS; ++column) {
        const std::size_t offset = FileBlock(column * WINDOW_BLOCKS) * MAP_BLOCK_BYTES;
        columns[column] = {offset, image.data() + offset, WINDOW_BLOCKS * MAP_BLOCK_BYTES};
    }
    if (fromCd)
        RemoveDataFile(MAP0_MUL, MAP_FILE);
    WriteDataFile(fromCd ? Cd() : HardDisk(), MAP0_MUL, MAP_FILE, image.data(), image.size(), columns);
    for (int k = 0; k < DRAWN_BLOCKS; ++k)
        std::memset(image.data() + FileBlock(k) * MAP_BLOCK_BYTES, 0, MAP_BLOCK_BYTES);
}

// The land a map input left in the world for the next one, and what it was made of; making the
// land of the 37 x 37 cells around the player is most of a map input's time, and an input grown
// from the last one changes only a few of them. An input of another kind meets an empty world:
// the land is taken out of the draw list while it runs, kept aside for the next map input. The
// land's items hold their tiles, heights and lights alone, the same whichever install served the
// map's bytes: the display and the player are read as the land is drawn, so that a map input of
// another install, display or player keeps the land too.
struct KeptLand {
    bool held = false;
    DrawnBlocks drawn;
    // The land's items out of the draw list, or none while the land is in the world.
    std::vector<CDrawItem*> aside;
};
KeptLand keptLand;

// An empty world for an input of another kind, the kept land set aside.
void ClearWorld()
{
    if (!keptLand.held || !keptLand.aside.empty())
        return;
    const int range = MapManager::LAND_RANGE;
    for (int y = CENTRE - range; y <= CENTRE + range; ++y)
        for (int x = CENTRE - range; x <= CENTRE + range; ++x)
            if (CDrawItem* land = WorldView::LandAt(x, y)) {
                land->RemoveFromDrawList();
                keptLand.aside.push_back(land);
            }
    LeaveWorld();
}

// The land set aside linked into its cells again, as a map input left it.
void PutKeptLandBack()
{
    for (CDrawItem* land : keptLand.aside)
        land->AddToDrawList();
    keptLand.aside.clear();
}

// The cells of the drawn blocks, 48 x 48 from the map's corner.
constexpr int DRAWN_CELLS = WINDOW_BLOCKS * MapManager::BLOCK_SIZE;
static_assert(CENTRE - MapManager::LAND_RANGE >= 0 && CENTRE + MapManager::LAND_RANGE + 2 < DRAWN_CELLS);

const std::uint8_t* CellBytes(const DrawnBlocks& drawn, int x, int y)
{
    const int k = (x / MapManager::BLOCK_SIZE) * WINDOW_BLOCKS + y / MapManager::BLOCK_SIZE;
    const int cell = (y % MapManager::BLOCK_SIZE) * MapManager::BLOCK_SIZE + x % MapManager::BLOCK_SIZE;
    return drawn.data() + static_cast<std::size_t>(k) * MAP_BLOCK_BYTES + 4 + cell * MAP_CELL_BYTES;
}

// By row, a mark for each cell of the drawn blocks, one row and column before them unmarked.
using CellMarks = bool[DRAWN_CELLS + 1][DRAWN_CELLS + 1];

// Marks the cells whose bytes differ from the kept land's; false when none does.
bool MarkChangedCells(const DrawnBlocks& drawn, CellMarks& changed)
{
    static_assert(MAP_CELL_BYTES == 3, "a cell's bytes are compared one by one");
    bool any = false;
    for (int k = 0; k < DRAWN_BLOCKS; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * MAP_BLOCK_BYTES;
        const bool blockChanged = std::memcmp(drawn.data() + at, keptLand.drawn.data() + at, MAP_BLOCK_BYTES) != 0;
        any = any || blockChanged;
        const int left = (k / WINDOW_BLOCKS) * MapManager::BLOCK_SIZE, top = (k % WINDOW_BLOCKS) * MapManager::BLOCK_SIZE;
        const auto differs = [&drawn](int cx, int cy) {
            const std::uint8_t* cell = CellBytes(drawn, cx, cy);
            const std::uint8_t* kept = CellBytes(keptLand.drawn, cx, cy);
            return cell[0] != kept[0] || cell[1] != kept[1] || cell[2] != kept[2];
        };
        for (int cy = top; cy < top + MapManager::BLOCK_SIZE; ++cy)
            for (int cx = left; cx < left + MapManager::BLOCK_SIZE; ++cx)
                changed[cy + 1][cx + 1] = blockChanged && differs(cx, cy);
    }
    return any;
}

// The tile bits of a cell, as the map manager reads them.
constexpr std::uint16_t LAND_TILE_MASK = 0x7FFF;

// Whether the land item of a cell reads the cells around it: the item of a textured tile is
// stretched over (or found flat among) the heights of the 4 x 4 cells from one west and north of
// it to two east and south; any other item is its own tile at its own height.
bool ReadsNeighbours(const DrawnBlocks& drawn, int x, int y)
{
    const std::uint8_t* cell = CellBytes(drawn, x, y);
    return GetLandTile((cell[0] | cell[1] << 8) & LAND_TILE_MASK).texture != 0;
}

// The items of the changed cells, and those of the cells around that read a changed one, are
// released, so that the next move makes them again.
void ReleaseChangedLand(const DrawnBlocks& drawn)
{
    // reachedInRow[y + 1][x + 1]: a changed cell in row y from one west of x to two east.
    static CellMarks changed, reachedInRow;
    if (!MarkChangedCells(drawn, changed))
        return;
    const int first = CENTRE - MapManager::LAND_RANGE, last = CENTRE + MapManager::LAND_RANGE;
    for (int y = first - 1; y <= last + 2; ++y) {
        const bool* row = changed[y + 1] + 1;
        for (int x = first; x <= last; ++x)
            reachedInRow[y + 1][x + 1] = row[x - 1] || row[x] || row[x + 1] || row[x + 2];
    }
    for (int y = first; y <= last; ++y)
        for (int x = first; x <= last; ++x) {
            const int column = x + 1;
            const bool reached = reachedInRow[y][column] || reachedInRow[y + 1][column] ||
                                 reachedInRow[y + 2][column] || reachedInRow[y + 3][column];
            if (!changed[y + 1][column] && !(reached && ReadsNeighbours(keptLand.drawn, x, y)))
                continue;
            if (CDrawItem* land = WorldView::LandAt(x, y))
                land->Release();
        }
}

// The land made where the world lacks it around the player, and the view drawn.
void MakeAndDrawLand()
{
    EnterWorld();
    MapManager::HandleMapMove();
    DrawView();
}

// The file service kept from input to input knows each name at the path a service started now
// would find first: the hard disk, the first search path, where the file still is.
void CheckFoundPaths()
{
    const auto check = [](const char* name) {
        const char* path = FileManager::foundPath(name);
        if (path != nullptr && !std::filesystem::is_regular_file(path))
            fuzz::Fail("the file service keeps a path where the file is no longer");
    };
    for (const CACHE_INFO& info : cacheInfo)
        check(info.name);
    for (const char* name : OTHER_READ_FILES)
        check(name);
}

// With EK_FUZZ_CHECK_RESET set, every file the target wrote or removed holds what it was last
// given, whatever the inputs before left: a file left alone is as if written again; the file
// service finds every file where it is.
void CheckFilesLeft()
{
    if (!fuzz::CheckingResets())
        return;
    CheckFoundPaths();
    for (const auto& [path, left] : LeftFiles()) {
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (file.is_open() != left.present)
            fuzz::Fail("a file of a pair present or absent otherwise than it was last left");
        if (!left.present)
            continue;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.tellg()));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file || bytes != left.bytes)
            fuzz::Fail("a file of a pair that holds other bytes than it was last given");
    }
}

// The land around the player made from the map, flat or stretched over its corners' heights
// (with the sample set's textures), and drawn whole.
void DrawLand(bool fromCd, bool cdInstall, const std::uint8_t* blocks, std::size_t size)
{
    DrawnBlocks drawn = DrawnBlocksOf(blocks, size);
    WriteMap(fromCd, drawn);
    const bool reused = keptLand.held;
    const OpenDataFiles files(cdInstall);
    if (reused) {
        PutKeptLandBack();
        ReleaseChangedLand(drawn);
    }
    MakeAndDrawLand();
    // Checking, the input is drawn again in an empty world: the two pictures must be equal.
    if (reused && fuzz::CheckingResets()) {
        const std::vector<std::uint16_t> overKeptLand = frame;
        LeaveWorld();
        MakeAndDrawLand();
        if (overKeptLand != frame)
            fuzz::Fail("land kept from the last input drawn otherwise than made afresh");
    }
    keptLand = {true, std::move(drawn), {}};
}

// The lights of the input drawn in the install from the CD or the maximum one.
void DrawLightsIn(bool cdInstall, std::size_t indexSize)
{
    const OpenDataFiles files(cdInstall);
    EnterWorld();
    DrawLights(indexSize);
}

// The skill tables loaded from the input's records: each of the first 50 records present with at
// least its flag byte gives its flag and its name up to a 0, at most 79 bytes; the others leave
// their ids empty. The sorted ids are those in use, ordered by name.
void LoadSkills(const FuzzedPair& files)
{
    SetupSkillData();
    int inUse = 0;
    for (int id = 0; id < MAX_SKILLS; ++id) {
        std::size_t size = 0;
        const std::uint8_t* record = files.EntryBytes(id, size);
        const std::size_t nameBytes = size > 0 ? std::min<std::size_t>(size - 1, SKILL_NAME_BYTES - 1) : 0;
        const char* nameStart = record != nullptr ? reinterpret_cast<const char*>(record + 1) : "";
        const std::string name(nameStart, strnlen(nameStart, nameBytes));
        if (record != nullptr)
            inUse = id + 1;
        if (skillFlags[id] != (record != nullptr ? record[0] : 0) || name != skillNames[id])
            fuzz::Fail("a skill entry that is not its record");
    }
    if (numSkills != inUse)
        fuzz::Fail("a skill count that is not one past the last record");
    bool seen[MAX_SKILLS] = {};
    for (int position = 0; position < MAX_SKILLS; ++position) {
        const std::uint8_t id = sortedSkills[position];
        if (position >= numSkills) {
            if (id != 0)
                fuzz::Fail("a sorted skill past the count");
            continue;
        }
        if (id >= numSkills || seen[id])
            fuzz::Fail("sorted skills that are not the ids in use");
        seen[id] = true;
        if (position > 0 && std::strcmp(skillNames[sortedSkills[position - 1]], skillNames[id]) > 0)
            fuzz::Fail("sorted skills out of name order");
    }
}

void RunInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputParts input(data, size);
    const std::uint8_t choice = input.byte();
    const auto kind = static_cast<Kind>((choice & 0x0F) % NUM_KINDS);
    const bool fromCd = (choice & 0x10) != 0;
    use565 = (choice & 0x20) != 0;
    pPlayerObject->objectType = (choice & 0x40) != 0 ? GHOST_BODY : sample::body::HUMAN;
    // A pair on the CD path needs the install from the CD; one on the hard disk is read straight
    // from its mapping in either install, so it keeps the install open now unless it asks for the
    // maximum one: a switch at every other input cost a tenth of the target's time.
    const bool cdInstall = fromCd || ((choice & 0x80) == 0 && OpenDataFiles::OpenFromCd());
    std::size_t indexSize = 0, dataSize = 0;
    const std::uint8_t* index = input.part(indexSize);
    const std::uint8_t* bytes = input.rest(dataSize);
    SkipDirtyRectangles();
    RestAllBut(kind);
    // As in a new process, no land is hidden over the player's head until a drawing finds a roof:
    // what an input before hid stays no longer.
    WorldView::UnpopLand();
    if (kind == MAP) {
        DrawLand(fromCd, cdInstall, bytes, dataSize);
        return;
    }
    // The skill tables touch no world: land kept for the next map input stays.
    if (kind == SKILLS) {
        const FuzzedPair pair(SKILL_PAIR, fromCd, index, indexSize, bytes, dataSize);
        const OpenDataFiles files(cdInstall);
        LoadSkills(pair);
        return;
    }
    ClearWorld();
    if (kind == LIGHTS) {
        WriteChangedFile(HardDisk(), LIGHT_INDEX_FILE, index, indexSize);
        WriteChangedFile(HardDisk(), LIGHT_MAPS_FILE, bytes, dataSize);
        // The light files are read from the hard disk outside the data file cache: the lights
        // are drawn in the install open now.
        const bool fromCdNow = OpenDataFiles::OpenFromCd();
        DrawLightsIn(fromCdNow, indexSize);
        if (fromCdNow && fuzz::CheckingResets()) {
            const std::vector<std::uint16_t> inCdInstall = frame;
            DrawLightsIn(false, indexSize);
            if (frame != inCdInstall)
                fuzz::Fail("lights drawn otherwise in the install from the CD than in the maximum one");
        }
        return;
    }
    const FuzzedPair pair(CACHE_PAIRS[kind], fromCd, index, indexSize, bytes, dataSize);
    const int placing = kind == STATICS ? WINDOW_BLOCKS * WINDOW_BLOCKS : kind == MULTIS ? MAX_MULTIS : 0;
    if (pair.DescribedBytes(placing) > MAX_PLACED_BYTES)
        return;
    const OpenDataFiles files(cdInstall);
    EnterWorld();
    switch (kind) {
    case TEXTURES:
        DrawTextures(pair);
        break;
    case STATICS:
        DrawStatics(pair);
        break;
    default:
        DrawMultis(pair);
        break;
    }
    LeaveWorld();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::InDirectory onTheHardDisk(HardDisk().path());
    static const bool prepared = Prepare();
    (void)prepared;
    RunInput(data, size);
    CheckFilesLeft();
    return 0;
}
