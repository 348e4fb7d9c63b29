/*
 * Maps the patch file and spreads its entries over two routes. Patches to single records of a data
 * file go into the verLookup chains, where FindPatch looks them up later; patches to whole groups
 * or fonts are checked and handed at once to the functions in verDataReceivers. LoadVersionFile
 * drives this through ApplyEntries and ApplyEntry, and a bad entry is logged and passed over while
 * the rest still load. The chains hold offsets into the mapping, so they are freed along with it.
 */
#include "world/verdata.h"

#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "platform/mmf.h"
#include "world/dhdcache.h"
#include "foundation/bytecursor.h"

// These must be set before LoadVersionFile runs, because group patches are delivered during the
// load and are not kept for later.
VerDataReceivers verDataReceivers;
CMMF* versionFile = nullptr;
const std::uint8_t* verData = nullptr;
std::int32_t numVerItems = 0;
PATCH_ENTRY* verLookup[NUM_DATA_FILES][VERDATA_BUCKETS] = {};

namespace {

constexpr const char* VERDATA_FILE_NAME = "verdata.mul";
// The patches in the lookup chains: without any, freeing has no chain to walk.
int chainedPatches = 0;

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
    // Subtracting instead of adding avoids overflow: an offset and a length of 2000000000 each
    // would not fit 32 bits as a sum. The length is known to be non-negative by then.
    return entry.offset >= 0 && entry.length >= 0 && entry.offset <= verDataSize - entry.length;
}

// The entry's data block, which InsideFile has checked.
ByteCursor DataOf(const VERDATA_ENTRY& entry)
{
    return ByteCursor(verData + entry.offset, static_cast<std::size_t>(entry.length));
}

void AddPatch(const VERDATA_ENTRY& entry)
{
    const std::int32_t recordSize = cacheInfo[entry.fileId].recordSize;
    if (entry.index < 0)
        return Skipped(entry, "names no record");
    // An empty entry passes even when the file has fixed-size records; only lengths from 1 to
    // recordSize - 1 are refused.
    if (recordSize > 0 && entry.length != 0 && entry.length < recordSize)
        return Skipped(entry, "is shorter than a record of its file");
    // FindPatch must pick the bucket with the same mask. The reference names the head of the
    // chain, so the new patch goes in front and, of two patches for one record, the later entry is
    // found first.
    PATCH_ENTRY*& chain = verLookup[entry.fileId][entry.index & (VERDATA_BUCKETS - 1)];
    chain = EK_NEW PATCH_ENTRY{entry.index, entry.offset, entry.length, entry.extra, chain};
    ++chainedPatches;
}

// Hands a checked block to its table's receiver.
void Deliver(const VERDATA_ENTRY& entry, GroupPatchReceiver receiver)
{
    // Without a receiver the entry is only noted in the log, and loading goes on.
    if (receiver == nullptr) {
        EKReport::rawMessage("LoadVersionFile(): no table takes entry %d (file id %d).\n", entry.number,
                             entry.fileId);
        return;
    }
    if (!receiver(entry.index, verData + entry.offset, static_cast<std::size_t>(entry.length)))
        Skipped(entry, "was refused by its table");
}

// A group patch whose number lies in its table and whose block holds the whole group.
void ApplyGroup(const VERDATA_ENTRY& entry, int groups, std::size_t groupBytes, GroupPatchReceiver receiver)
{
    if (entry.index < 0 || entry.index >= groups)
        return Skipped(entry, "has a group number outside its table");
    // The cast cannot turn a negative length into a huge one, as InsideFile has already refused
    // those.
    if (static_cast<std::size_t>(entry.length) < groupBytes)
        return Skipped(entry, "is shorter than its group");
    Deliver(entry, receiver);
}

void ApplyTileData(const VERDATA_ENTRY& entry)
{
    // A negative index selects the land size here, but ApplyGroup refuses it before looking at the
    // size.
    const std::size_t groupBytes = entry.index < LAND_TILE_GROUPS ? LAND_TILE_GROUP_BYTES : ITEM_TILE_GROUP_BYTES;
    ApplyGroup(entry, TILEDATA_GROUPS, groupBytes, verDataReceivers.tileData);
}

// A font block has no group header: 224 glyphs of {width, height, vertical offset} and their
// pixels, each of which must lie inside the block.
void ApplyFont(const VERDATA_ENTRY& entry)
{
    if (entry.index < 0 || entry.index >= NUM_PATCH_FONTS)
        return Skipped(entry, "has a font number outside the fonts");
    // The cursor only measures the glyphs; the receiver gets the block from its start. A glyph of
    // 10 by 12 pixels takes 3 + 10 * 12 * 2 = 243 bytes, and the loop stops at the first one that
    // overruns.
    ByteCursor glyphs = DataOf(entry);
    for (int glyph = 0; glyph < FONT_GLYPHS && glyphs.Ok(); ++glyph) {
        const std::size_t width = glyphs.U8();
        const std::size_t height = glyphs.U8();
        glyphs.Skip(1);
        glyphs.Skip(width * height * sizeof(std::uint16_t));
    }
    if (!glyphs.Ok())
        return Skipped(entry, "has glyphs that run past its data");
    Deliver(entry, verDataReceivers.font);
}

void ApplyEntry(const VERDATA_ENTRY& entry)
{
    const bool dataFile = entry.fileId >= 0 && entry.fileId < NUM_DATA_FILES;
    const bool groupPatch = entry.fileId >= VERDATA_TILEDATA && entry.fileId <= VERDATA_FONT;
    // Entries for other file ids are passed over without a warning, which is why this test
    // precedes the bounds check.
    if (!dataFile && !groupPatch)
        return;
    if (!InsideFile(entry))
        return Skipped(entry, "lies outside the patch file");
    switch (entry.fileId) {
    case VERDATA_TILEDATA:
        return ApplyTileData(entry);
    case VERDATA_ANIMDATA:
        return ApplyGroup(entry, ANIMDATA_GROUPS, ANIMDATA_GROUP_BYTES, verDataReceivers.animData);
    case VERDATA_HUES:
        return ApplyGroup(entry, HUE_GROUPS, HUE_GROUP_BYTES, verDataReceivers.hues);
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
    // The count has been read by now, so only the bytes after it are divided: a file of 54 bytes
    // has 50 left and holds 2 whole entries, even if it states 5.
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
    // Entries are applied in file order, which lets a later patch win over an earlier one for the
    // same record.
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
    // Drops an earlier load first, so that its chains do not mix offsets into the old mapping with
    // the new ones.
    FreeVersionFile();
    EKReport::rawMessage("LoadVersionFile(): mapping file '%s'.\n", path);
    versionFile = EK_NEW CMMF(path);
    verData = reinterpret_cast<const std::uint8_t*>(versionFile->Open());
    // After a failed mapping the chains are empty and the count is 0; the mapping object stays
    // until the next FreeVersionFile.
    if (verData == nullptr)
        return;
    // The size must be set before the entries are applied, since InsideFile measures against it.
    verDataSize = versionFile->GetSize();
    ApplyEntries();
    // The cache is told once the new patches can be found.
    CDHDCache::DataChanged();
}

const PATCH_ENTRY* FindPatch(FileNumber file, int index)
{
    // Different indexes can share a bucket, so the full index is compared. A negative index finds
    // nothing, because AddPatch stores none.
    for (const PATCH_ENTRY* patch = verLookup[file][index & (VERDATA_BUCKETS - 1)]; patch != nullptr;
         patch = patch->next)
        if (patch->index == index)
            return patch;
    return nullptr;
}

// Removes the chained patches and the mapping, and works when nothing was loaded. Group patches
// that the receivers have already taken are not undone here.
void FreeVersionFile()
{
    for (auto& row : verLookup) {
        // The count falls with each patch deleted, so the walk ends after the row that held the
        // last one.
        if (chainedPatches == 0)
            break;
        // Taken by reference so that the loop leaves the bucket head itself null.
        for (PATCH_ENTRY*& chain : row)
            while (chain != nullptr) {
                PATCH_ENTRY* next = chain->next;
                delete chain;
                chain = next;
                --chainedPatches;
            }
    }
    delete versionFile;
    versionFile = nullptr;
    verData = nullptr;
    verDataSize = 0;
    numVerItems = 0;
    CDHDCache::DataChanged();
}
