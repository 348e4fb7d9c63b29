#include "world/verdata.h"

#include <algorithm>
#include <array>

#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "platform/mmf.h"
#include "world/bytecursor.h"

VerDataReceivers verDataReceivers;
CMMF* versionFile = nullptr;
const std::uint8_t* verData = nullptr;
std::int32_t numVerItems = 0;
PATCH_ENTRY* verLookup[NUM_DATA_FILES][VERDATA_BUCKETS] = {};

namespace {

constexpr const char* VERDATA_FILE_NAME = "verdata.mul";
constexpr std::size_t GROUP_HEADER_BYTES = 4;
constexpr std::size_t LAND_RECORD_BYTES = 26;
constexpr std::size_t ITEM_RECORD_BYTES = 37;
constexpr std::size_t ANIMDATA_RECORD_BYTES = 68;
constexpr std::size_t HUE_RECORD_BYTES = 88;
constexpr std::uint8_t MAX_ANIM_FRAMES = ANIM_FRAME_SLOTS;

std::int32_t verDataSize = 0;

// One 20-byte entry of the file, with its position among the entries for the log.
struct VERDATA_ENTRY {
    std::int32_t number;
    std::int32_t fileId;
    std::int32_t index;
    std::int32_t offset;
    std::int32_t length;
    std::int32_t extra;
};

void Skipped(const VERDATA_ENTRY& entry, const char* why)
{
    EKReport::warning("LoadVersionFile(): entry %d (file id %d, number %d) %s; skipped.\n", entry.number,
                      entry.fileId, entry.index, why);
}

bool InsideFile(const VERDATA_ENTRY& entry)
{
    return entry.offset >= 0 && entry.length >= 0 && entry.offset <= verDataSize - entry.length;
}

// The entry's data block, which InsideFile has checked.
ByteCursor DataOf(const VERDATA_ENTRY& entry)
{
    return ByteCursor(verData + entry.offset, static_cast<std::size_t>(entry.length));
}

void TakeName(ByteCursor& bytes, char (&name)[TILE_NAME_BYTES + 1])
{
    bytes.Copy(name, TILE_NAME_BYTES);
    name[TILE_NAME_BYTES] = '\0';
}

void AddPatch(const VERDATA_ENTRY& entry)
{
    const std::int32_t recordSize = cacheInfo[entry.fileId].recordSize;
    if (entry.index < 0)
        return Skipped(entry, "names no record");
    if (recordSize > 0 && entry.length != 0 && entry.length < recordSize)
        return Skipped(entry, "is shorter than a record of its file");
    PATCH_ENTRY*& chain = verLookup[entry.fileId][entry.index & (VERDATA_BUCKETS - 1)];
    chain = EK_NEW PATCH_ENTRY{entry.index, entry.offset, entry.length, entry.extra, chain};
}

// Checks a group entry's number and size; the cursor then stands on its first record.
bool OpenGroup(const VERDATA_ENTRY& entry, int groups, std::size_t groupBytes, ByteCursor& records)
{
    if (entry.index < 0 || entry.index >= groups) {
        Skipped(entry, "has a group number outside its table");
        return false;
    }
    if (static_cast<std::size_t>(entry.length) < groupBytes) {
        Skipped(entry, "is shorter than its group");
        return false;
    }
    records = DataOf(entry);
    records.Skip(GROUP_HEADER_BYTES);
    return true;
}

void NoReceiver(const VERDATA_ENTRY& entry)
{
    EKReport::rawMessage("LoadVersionFile(): no table takes entry %d (file id %d).\n", entry.number, entry.fileId);
}

LAND_TILE_PATCH ReadLandTile(ByteCursor& bytes)
{
    LAND_TILE_PATCH record{};
    record.flags = bytes.U32();
    record.texture = bytes.U16();
    TakeName(bytes, record.name);
    return record;
}

ITEM_TILE_PATCH ReadItemTile(ByteCursor& bytes)
{
    ITEM_TILE_PATCH record{};
    record.flags = bytes.U32();
    record.weight = bytes.U8();
    record.quality = bytes.U8();
    record.amountWord = bytes.U32();
    record.animation = bytes.U16();
    record.hueWord = bytes.U16();
    record.value = bytes.U16();
    record.height = bytes.U8();
    TakeName(bytes, record.name);
    return record;
}

ANIMDATA_PATCH ReadAnimData(ByteCursor& bytes)
{
    ANIMDATA_PATCH record{};
    bytes.Copy(record.frames, sizeof record.frames);
    record.currentFrame = bytes.U8();
    record.frameCount = std::min(bytes.U8(), MAX_ANIM_FRAMES);
    record.interval = bytes.U8();
    record.startDelay = bytes.U8();
    return record;
}

HUE_PATCH ReadHue(ByteCursor& bytes)
{
    HUE_PATCH record{};
    for (std::uint16_t& color : record.colors)
        color = bytes.U16();
    record.tableStart = bytes.U16();
    record.tableEnd = bytes.U16();
    bytes.Copy(record.name, sizeof record.name);
    record.name[TILE_NAME_BYTES - 1] = '\0';
    return record;
}

// Decodes the `count` records of a checked group and hands them to the receiver.
template <typename Record, std::size_t count, typename Receiver>
void DeliverGroup(ByteCursor& records, Record (*read)(ByteCursor&), Receiver receiver, int first)
{
    std::array<Record, count> decoded;
    for (Record& record : decoded)
        record = read(records);
    receiver(first, std::span<const Record, count>(decoded));
}

void ApplyTileData(const VERDATA_ENTRY& entry)
{
    const bool land = entry.index < LAND_TILE_GROUPS;
    const std::size_t recordBytes = land ? LAND_RECORD_BYTES : ITEM_RECORD_BYTES;
    ByteCursor records(nullptr, 0);
    if (!OpenGroup(entry, TILEDATA_GROUPS, GROUP_HEADER_BYTES + TILEDATA_GROUP_RECORDS * recordBytes, records))
        return;
    if (land && verDataReceivers.landTiles != nullptr)
        DeliverGroup<LAND_TILE_PATCH, TILEDATA_GROUP_RECORDS>(records, ReadLandTile, verDataReceivers.landTiles,
                                                               entry.index * TILEDATA_GROUP_RECORDS);
    else if (!land && verDataReceivers.itemTiles != nullptr)
        DeliverGroup<ITEM_TILE_PATCH, TILEDATA_GROUP_RECORDS>(
            records, ReadItemTile, verDataReceivers.itemTiles, (entry.index - LAND_TILE_GROUPS) * TILEDATA_GROUP_RECORDS);
    else
        NoReceiver(entry);
}

void ApplyAnimData(const VERDATA_ENTRY& entry)
{
    ByteCursor records(nullptr, 0);
    if (!OpenGroup(entry, ANIMDATA_GROUPS, GROUP_HEADER_BYTES + ANIMDATA_GROUP_RECORDS * ANIMDATA_RECORD_BYTES,
                   records))
        return;
    if (verDataReceivers.animData == nullptr)
        return NoReceiver(entry);
    DeliverGroup<ANIMDATA_PATCH, ANIMDATA_GROUP_RECORDS>(records, ReadAnimData, verDataReceivers.animData,
                                                         entry.index * ANIMDATA_GROUP_RECORDS);
}

void ApplyHues(const VERDATA_ENTRY& entry)
{
    ByteCursor records(nullptr, 0);
    if (!OpenGroup(entry, HUE_GROUPS, GROUP_HEADER_BYTES + HUE_GROUP_RECORDS * HUE_RECORD_BYTES, records))
        return;
    if (verDataReceivers.hues == nullptr)
        return NoReceiver(entry);
    DeliverGroup<HUE_PATCH, HUE_GROUP_RECORDS>(records, ReadHue, verDataReceivers.hues,
                                               entry.index * HUE_GROUP_RECORDS);
}

// A font block has no group header: 224 glyphs of {width, height, vertical offset} and their
// pixels, each of which must lie inside the block.
void ApplyFont(const VERDATA_ENTRY& entry)
{
    if (entry.index < 0 || entry.index >= NUM_PATCH_FONTS)
        return Skipped(entry, "has a font number outside the fonts");
    ByteCursor bytes = DataOf(entry);
    std::array<FONT_GLYPH_PATCH, FONT_GLYPHS> glyphs{};
    for (FONT_GLYPH_PATCH& glyph : glyphs) {
        glyph.width = bytes.U8();
        glyph.height = bytes.U8();
        glyph.yOffset = bytes.U8();
        glyph.pixels = bytes.Take(std::size_t{glyph.width} * glyph.height * sizeof(std::uint16_t));
    }
    if (!bytes.Ok())
        return Skipped(entry, "has glyphs that run past its data");
    if (verDataReceivers.font == nullptr)
        return NoReceiver(entry);
    verDataReceivers.font(entry.index, std::span<const FONT_GLYPH_PATCH, FONT_GLYPHS>(glyphs));
}

void ApplyEntry(const VERDATA_ENTRY& entry)
{
    const bool dataFile = entry.fileId >= 0 && entry.fileId < NUM_DATA_FILES;
    const bool groupPatch = entry.fileId >= VERDATA_TILEDATA && entry.fileId <= VERDATA_FONT;
    if (!dataFile && !groupPatch)
        return;
    if (!InsideFile(entry))
        return Skipped(entry, "lies outside the patch file");
    switch (entry.fileId) {
    case VERDATA_TILEDATA:
        return ApplyTileData(entry);
    case VERDATA_ANIMDATA:
        return ApplyAnimData(entry);
    case VERDATA_HUES:
        return ApplyHues(entry);
    case VERDATA_FONT:
        return ApplyFont(entry);
    default:
        return AddPatch(entry);
    }
}

// The entry count, cut to the entries that the file holds.
std::int32_t EntryCount(ByteCursor& file)
{
    const std::uint32_t stated = file.U32();
    const std::uint32_t present = file.Remaining() / VERDATA_ENTRY_BYTES;
    if (!file.Ok() || stated > present) {
        EKReport::warning("LoadVersionFile(): '%s' names %u entries but holds %u; reading those.\n",
                          VERDATA_FILE_NAME, stated, present);
        return static_cast<std::int32_t>(present);
    }
    return static_cast<std::int32_t>(stated);
}

void ApplyEntries()
{
    ByteCursor file(verData, static_cast<std::size_t>(verDataSize));
    numVerItems = EntryCount(file);
    for (std::int32_t number = 0; number < numVerItems; ++number) {
        VERDATA_ENTRY entry{};
        entry.number = number;
        entry.fileId = file.I32();
        entry.index = file.I32();
        entry.offset = file.I32();
        entry.length = file.I32();
        entry.extra = file.I32();
        ApplyEntry(entry);
    }
}

}  // namespace

void LoadVersionFile()
{
    EKReport::rawMessage("LoadVersionFile(): begin.\n");
    if (!bUseVerData)
        return;
    const char* path = FindDataFileOnHardDisk(VERDATA_FILE_NAME);
    if (path == nullptr)
        return;
    FreeVersionFile();
    EKReport::rawMessage("LoadVersionFile(): mapping file '%s'.\n", path);
    versionFile = EK_NEW CMMF(path);
    verData = reinterpret_cast<const std::uint8_t*>(versionFile->Open());
    if (verData == nullptr)
        return;
    verDataSize = versionFile->GetSize();
    ApplyEntries();
}

const PATCH_ENTRY* FindPatch(FileNumber file, int index)
{
    for (const PATCH_ENTRY* patch = verLookup[file][index & (VERDATA_BUCKETS - 1)]; patch != nullptr;
         patch = patch->next)
        if (patch->index == index)
            return patch;
    return nullptr;
}

void FreeVersionFile()
{
    for (auto& row : verLookup)
        for (PATCH_ENTRY*& chain : row)
            while (chain != nullptr) {
                PATCH_ENTRY* next = chain->next;
                delete chain;
                chain = next;
            }
    delete versionFile;
    versionFile = nullptr;
    verData = nullptr;
    verDataSize = 0;
    numVerItems = 0;
}
