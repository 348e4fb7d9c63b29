/*
 * Gives out pointers to records and items of the data files, read from memory mappings or through
 * a disk cache. Init maps the files from the hard disk or, except in a maximum install, from the
 * CD path. A lookup tries the version patches first, then the mapping of a hard-disk file, and for
 * a CD file a cached block, copied in on a miss. The cache file holds its own block headers,
 * linked in three lists (used, free, spare), while the lookup entries live in memory. startup has
 * to run before Init because it builds the cache file's name.
 */
#include "world/dhdcache.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "platform/mmf.h"
#include "platform/platform.h"
#include "foundation/bytecursor.h"
#include "world/verdata.h"

static_assert(sizeof(CacheFileHeader) == 24 && sizeof(CacheBlockHeader) == 24,
              "the cache file holds six 32-bit words per header");

namespace {

constexpr bool RowsFollowFileNumbers()
{
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        if (cacheInfo[file].file != file)
            return false;
    return true;
}
static_assert(RowsFollowFileNumbers(), "cacheInfo is indexed by FileNumber");

constexpr const char* CACHE_FILE_NAME = "cache0.ek";
constexpr const char* SUPPORT_ADDRESS = "support@solvan-online.example";
constexpr std::int32_t BYTES_PER_MEGABYTE = 1'000'000;
// This also limits the number of blocks: the 4000 headers of a megabyte serve its used, free and
// spare blocks together, so many small items can exhaust the headers before the space.
constexpr std::int32_t HEADERS_PER_MEGABYTE = 4000;
// The largest cache whose size in bytes still fits the 32-bit sizes of the cache file.
constexpr std::int32_t MAX_CACHE_MEGABYTES = INT32_MAX / BYTES_PER_MEGABYTE;

// The two ends of one of the cache file's lists of block headers.
struct ListEnds {
    // The ends are references into the mapped file header, so relinking a block updates the stored
    // head and tail at once.
    std::int32_t& head;
    std::int32_t& tail;
};

// The block must be in the list whose ends are passed; with another list's ends, removing a first
// or last block would overwrite the wrong head or tail.
void Unlink(CacheBlockHeader* headers, ListEnds list, int block)
{
    CacheBlockHeader& header = headers[block];
    if (header.prev != NO_BLOCK)
        headers[header.prev].next = header.next;
    else
        list.head = header.next;
    if (header.next != NO_BLOCK)
        headers[header.next].prev = header.prev;
    else
        list.tail = header.prev;
    header.next = NO_BLOCK;
    header.prev = NO_BLOCK;
}

// Links `block` before `follower`, or at the tail when `follower` is NO_BLOCK.
void InsertBefore(CacheBlockHeader* headers, ListEnds list, int block, int follower)
{
    // In an empty list the tail is NO_BLOCK, so the block gets no neighbours and becomes both head
    // and tail.
    const int predecessor = follower != NO_BLOCK ? headers[follower].prev : list.tail;
    headers[block].prev = predecessor;
    headers[block].next = follower;
    if (predecessor != NO_BLOCK)
        headers[predecessor].next = block;
    else
        list.head = block;
    if (follower != NO_BLOCK)
        headers[follower].prev = block;
    else
        list.tail = block;
}

void PushFront(CacheBlockHeader* headers, ListEnds list, int block)
{
    InsertBefore(headers, list, block, list.head);
}

std::int32_t End(const CacheBlockHeader& header)
{
    return header.offset + header.size;
}

bool IsKnownFile(FileNumber file)
{
    // As unsigned, a negative number becomes a huge one, so a single comparison refuses both ends:
    // -1 turns into 4294967295.
    return static_cast<std::uint32_t>(file) < static_cast<std::uint32_t>(NUM_DATA_FILES);
}

// The record size tells the kinds of file apart: positive means fixed-size records, negative means
// items found through an index, and zero passes neither test.
bool IsRecordFile(FileNumber file)
{
    return IsKnownFile(file) && cacheInfo[file].recordSize > 0;
}

bool IsIndexFile(FileNumber file)
{
    return IsRecordFile(file) && cacheInfo[file].recordSize == INDEX_ENTRY_BYTES;
}

bool IsItemFile(FileNumber file)
{
    return IsKnownFile(file) && cacheInfo[file].recordSize < 0;
}

const std::uint8_t* PatchedBytes(const PATCH_ENTRY& patch)
{
    return patch.length == 0 ? nullptr : verData + patch.offset;
}

// Puts no separator between the parts, so the directory has to end with one. The caller frees the
// result with delete[].
char* JoinedName(const char* directory, const char* name)
{
    const std::size_t size = std::strlen(directory) + std::strlen(name) + 1;
    char* joined = EK_NEW char[size];
    std::snprintf(joined, size, "%s%s", directory, name);
    return joined;
}

}  // namespace

CMMF* CDHDCache::cdFiles[NUM_DATA_FILES] = {};
const std::uint8_t* CDHDCache::cdData[NUM_DATA_FILES] = {};
bool CDHDCache::IsHDFile[NUM_DATA_FILES] = {};
char* CDHDCache::cacheFileName = nullptr;
std::int32_t CDHDCache::totalCacheSize = 0;
std::int32_t CDHDCache::numBlockHeaders = 0;
std::int32_t CDHDCache::blockHeaderStart = sizeof(CacheFileHeader);
std::int32_t CDHDCache::dataStart = 0;
std::int32_t CDHDCache::dataSpaceSize = 0;
CacheFileHeader* CDHDCache::cacheHeader = nullptr;
CacheBlockHeader* CDHDCache::blockHeader = nullptr;
bool CDHDCache::initialized = false;
std::uint32_t CDHDCache::generations[NUM_DATA_FILES] = {};
std::uint32_t CDHDCache::lastGeneration = 0;
bool CDHDCache::shutdownSequenceStarted = false;
std::int32_t CDHDCache::numRecords[NUM_DATA_FILES] = {};
CMMF_Wr* CDHDCache::cacheFile = nullptr;
std::uint8_t* CDHDCache::cacheBase = nullptr;
CacheItem* CDHDCache::masterCacheItems = nullptr;
CacheItem* CDHDCache::freeCacheItems = nullptr;
CacheItem* CDHDCache::cacheLookup[NUM_DATA_FILES][CACHE_BUCKETS] = {};
bool CDHDCache::cacheLookupUsed = false;
std::int32_t CDHDCache::lowestTaken = 0;
std::int32_t CDHDCache::headersDisturbed = 0;
std::int32_t CDHDCache::itemsDisturbed = 0;

const char* FindDataFileOnHardDisk(const char* name)
{
    std::FILE* fp = FileManager::open(name, "rb");
    if (fp == nullptr)
        return nullptr;
    FileManager::close(fp);
    return CApp::get_HDpath(name);
}

void CDHDCache::startup()
{
    EKReport::message("CDHDCache::startup(): begin.\n");
    ClearCacheLookup();
    std::fill(std::begin(cdFiles), std::end(cdFiles), nullptr);
    std::fill(std::begin(cdData), std::end(cdData), nullptr);
    std::fill(std::begin(IsHDFile), std::end(IsHDFile), false);
    std::fill(std::begin(numRecords), std::end(numRecords), 0);
    if (bUseVerData)
        FreeVersionFile();
    shutdownSequenceStarted = false;
    delete[] cacheFileName;
    cacheFileName = JoinedName(FileManager::getHDPath(), CACHE_FILE_NAME);
}

void CDHDCache::shutdown()
{
    EKReport::message("CDHDCache::shutdown: shutting down...\n");
    // From here on the indexed lookup answers null, so callers that still ask for items during
    // teardown do not reach the mappings.
    shutdownSequenceStarted = true;
    delete[] masterCacheItems;
    masterCacheItems = nullptr;
    freeCacheItems = nullptr;
    // The chains point into masterCacheItems, just freed, so the buckets have to be emptied as
    // well.
    ClearCacheLookup();
    if (cacheFile != nullptr)
        cacheFile->Close();
    cacheBase = nullptr;
    cacheHeader = nullptr;
    blockHeader = nullptr;
    UnmapAll();
    FreeVersionFile();
    // Needs cacheFileName for its messages, so the name is freed after it.
    RemoveCacheFile();
    delete[] cacheFileName;
    cacheFileName = nullptr;
    initialized = false;
    EKReport::message("CDHDCache::shutdown: shut down\n");
}

void CDHDCache::Init()
{
    if (initialized)
        return;
    initialized = true;
    // A maximum install reads the files from their hard-disk mappings and makes no cache, so
    // cacheBase stays null.
    if (CApp::hdConfig == 1) {
        InitMaximum();
        return;
    }
    InitCache(CacheMegabytes(CApp::cacheSize));
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        MapFileFromEitherPath(static_cast<FileNumber>(file));
}

// Clamps the setting to 1..2147: 0 gives 1 and 5000 gives 2147, since 2148 times 1,000,000 would
// pass INT32_MAX.
std::int32_t CDHDCache::CacheMegabytes(std::int32_t setting)
{
    if (setting < 1) {
        EKReport::warning("CDHDCache::Init(): CacheSize %d is below the smallest cache; using 1 megabyte.\n", setting);
        return 1;
    }
    if (setting > MAX_CACHE_MEGABYTES) {
        EKReport::warning("CDHDCache::Init(): CacheSize %d is above the largest cache; using %d megabytes.\n",
                          setting, MAX_CACHE_MEGABYTES);
        return MAX_CACHE_MEGABYTES;
    }
    return setting;
}

void CDHDCache::InitMaximum()
{
    EKReport::rawMessage("CDHDCache::Init(): CApp::hdConfig == MaxHD.\n");
    for (const CACHE_INFO& info : cacheInfo)
        MapFileFromHardDisk(info.file);
}

void CDHDCache::MapFileFromHardDisk(FileNumber file)
{
    const char* name = cacheInfo[file].name;
    const char* path = FindDataFileOnHardDisk(name);
    if (path == nullptr) {
        EKReport::error("CDHDCache::Init(): cannot open file '%s'.\n", name);
        EKReport::fatal("Failed to open '%s' from HD using a maximum install. Either this file is not readable, "
                        "your system needs to be rebooted, or the file does not exist and you either need to "
                        "reinstall or switch to a non-maximum install.\n",
                        name);
    }
    MapFile(file, path, true);
}

// A file missing from the hard-disk paths is looked for on the CD path before giving up.
void CDHDCache::MapFileFromEitherPath(FileNumber file)
{
    const char* name = cacheInfo[file].name;
    EKReport::rawMessage("CDHDCache::Init(): trying to open '%s', with mode 'rb'\n", name);
    if (const char* path = FindDataFileOnHardDisk(name)) {
        MapFile(file, path, true);
        return;
    }
    if (CApp::CdRomPath[0] != '\0') {
        const char* path = CApp::get_CDpath(name);
        if (std::FILE* fp = FileManager::openAbsolute(path, "rb")) {
            FileManager::close(fp);
            // The false sends later reads of this file through the disk cache instead of its
            // mapping.
            MapFile(file, path, false);
            return;
        }
    }
    UnmapAll();
    EKReport::fatal("CDHDCache::Init(): cannot open file '%s' from either HD or CD. Please insert the Solvan Online "
                    "CD and try again. If the problems persist, try a re-installation of the game. For further "
                    "information, write to %s.\n",
                    name, SUPPORT_ADDRESS);
}

// The file's slot must be empty, as after UnmapFile: the pointer to an earlier CMMF is overwritten
// here without being deleted.
void CDHDCache::MapFile(FileNumber file, const char* path, bool fromHardDisk)
{
    cdFiles[file] = EK_NEW CMMF(path);
    cdData[file] = reinterpret_cast<const std::uint8_t*>(cdFiles[file]->Open());
    IsHDFile[file] = fromHardDisk;
    const std::int32_t recordSize = cacheInfo[file].recordSize;
    // Counts whole records: 500 bytes of 12-byte records give 41, and the 8 bytes left over are
    // not counted. Item files and files that did not map get 0.
    numRecords[file] = cdData[file] != nullptr && recordSize > 0 ? cdFiles[file]->GetSize() / recordSize : 0;
    Renew(file);
}

void CDHDCache::UnmapFile(FileNumber file)
{
    delete cdFiles[file];
    cdFiles[file] = nullptr;
    cdData[file] = nullptr;
    IsHDFile[file] = false;
    numRecords[file] = 0;
    Renew(file);
}

void CDHDCache::DataChanged()
{
    for (const CACHE_INFO& info : cacheInfo)
        Renew(info.file);
}

void CDHDCache::UnmapAll()
{
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        UnmapFile(static_cast<FileNumber>(file));
}

void CDHDCache::Reopen(std::span<const FileNumber> files)
{
    if (!initialized)
        return;
    for (const FileNumber file : files) {
        if (!IsKnownFile(file))
            continue;
        UnmapFile(file);
        if (CApp::hdConfig == 1)
            MapFileFromHardDisk(file);
        else
            MapFileFromEitherPath(file);
    }
    // Blocks copied from the old files would still be found under the same keys, so the cache is
    // emptied once the new files are mapped.
    EmptyDiskCache();
}

void CDHDCache::InitCache(int megabytes)
{
    totalCacheSize = megabytes * BYTES_PER_MEGABYTE;
    numBlockHeaders = megabytes * HEADERS_PER_MEGABYTE;
    blockHeaderStart = sizeof(CacheFileHeader);
    // For one megabyte the headers take 4000 * 24 = 96,000 bytes, so the data starts at 24 +
    // 96,000 = 96,024 and has 903,976 bytes.
    dataStart = blockHeaderStart + numBlockHeaders * static_cast<std::int32_t>(sizeof(CacheBlockHeader));
    dataSpaceSize = totalCacheSize - dataStart;
    // One lookup entry for each header: a used block needs a single entry, so a block just taken
    // finds a free one.
    masterCacheItems = EK_NEW CacheItem[numBlockHeaders];

    EKReport::rawMessage("CDHDCache::Init(): making a cache of size %d bytes.\n", totalCacheSize);
    cacheFile = EK_NEW CMMF_Wr(cacheFileName, totalCacheSize);
    cacheBase = reinterpret_cast<std::uint8_t*>(cacheFile->Create());
    if (cacheBase == nullptr)
        EKReport::fatal("CDHDCache::Init(): cannot make the cache file '%s' (see the error before).\n",
                        cacheFileName);
    cacheHeader = reinterpret_cast<CacheFileHeader*>(cacheBase);
    blockHeader = reinterpret_cast<CacheBlockHeader*>(cacheBase + blockHeaderStart);
    // Makes the first LayOutCache write every header and entry; later layouts redo just those
    // touched since.
    headersDisturbed = itemsDisturbed = numBlockHeaders;
    LayOutCache();
}

// Only the file this run made is removed: something else may stand at the name by now.
void CDHDCache::RemoveCacheFile()
{
    if (cacheFile == nullptr)
        return;
    EKReport::message("CDHDCache::shutdown: removing cache file '%s'\n", cacheFileName);
    if (!cacheFile->RemoveCreatedFile())
        EKReport::warning("CDHDCache::shutdown: '%s' is no longer the file this run made; left in place.\n",
                          cacheFileName);
    delete cacheFile;
    cacheFile = nullptr;
}

// Every lookup entry free and one free block over the whole data space; every other header
// spare, in order.
void CDHDCache::LayOutCache()
{
    // Stops at the highest entry handed out since the last layout; those beyond still have the
    // links they were given then.
    for (int i = 0; i < itemsDisturbed; ++i)
        masterCacheItems[i].next = i + 1 < numBlockHeaders ? &masterCacheItems[i + 1] : nullptr;
    freeCacheItems = masterCacheItems;
    *cacheHeader = {NO_BLOCK, NO_BLOCK, 0, 0, 1, numBlockHeaders - 1};
    blockHeader[0] = {dataSpaceSize, 0, dataStart, NO_BLOCK, NO_BLOCK, 0};
    lowestTaken = dataStart + dataSpaceSize;
    for (int block = 1; block < headersDisturbed; ++block) {
        // Block 0 is the free block, so the spare chain begins at 1: block 1 has no predecessor
        // and the last header no follower.
        const int next = block + 1 < numBlockHeaders ? block + 1 : NO_BLOCK;
        const int prev = block > 1 ? block - 1 : NO_BLOCK;
        blockHeader[block] = {0, 0, 0, next, prev, 0};
    }
    headersDisturbed = itemsDisturbed = 0;
}

// The cache as InitCache laid it out, its data space zero as in a new file. Every block taken is
// looked up at once, so a cache nothing was looked up in since is laid out so still; the lookup
// entries are those of the used blocks. Only blocks taken were written, and they lie at or past
// the lowest offset taken since the layout. The records of every file read through the cache
// move: their generations change.
void CDHDCache::EmptyDiskCache()
{
    if (cacheBase == nullptr || !cacheLookupUsed)
        return;
    for (const CACHE_INFO& info : cacheInfo)
        if (!IsHDFile[info.file])
            Renew(info.file);
    // Walks the used list to reach the filled buckets, so it has to run before LayOutCache resets
    // mostRecent. Clearing a bucket twice, when two blocks share it, does no harm.
    for (int block = cacheHeader->mostRecent; block != NO_BLOCK; block = blockHeader[block].next)
        cacheLookup[blockHeader[block].file][blockHeader[block].key & (CACHE_BUCKETS - 1)] = nullptr;
    cacheLookupUsed = false;
    // Uses lowestTaken before LayOutCache moves it back to the end. With data ending at 1,000,000
    // and 999,000 the lowest offset taken, 1000 bytes are cleared.
    std::memset(cacheBase + lowestTaken, 0, static_cast<std::size_t>(dataStart + dataSpaceSize - lowestTaken));
    LayOutCache();
}

int CDHDCache::RecordCount(FileNumber file)
{
    return file >= 0 && file < NUM_DATA_FILES ? numRecords[file] : 0;
}

// The pointer is not the caller's to free, and one into the cache stays valid only until a later
// miss evicts its block or the cache is emptied.
const std::uint8_t* CDHDCache::GetCacheItem(FileNumber file, int index)
{
    if (!IsRecordFile(file)) {
        EKReport::warning("CDHDCache::GetCacheItem: file %d is not a file of fixed-size records.\n", file);
        return nullptr;
    }
    // Patches come before the range check, so a patch can supply a record past the end of the
    // file.
    if (bUseVerData)
        if (const PATCH_ENTRY* patch = FindPatch(file, index))
            return PatchedBytes(*patch);
    if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(numRecords[file])) {
        EKReport::warning("CDHDCache::GetCacheItem: record %d lies outside '%s'.\n", index, cacheInfo[file].name);
        return nullptr;
    }
    const CACHE_INFO& info = cacheInfo[file];
    if (IsHDFile[file])
        return cdData[file] + static_cast<std::ptrdiff_t>(index) * info.recordSize;
    // Rounds down to the first record of the page: with 16 records to a page, index 37 gives key
    // 32.
    const int key = index - index % info.recordsPerPage;
    if (const CacheItem* item = FindCached(file, key))
        return item->GetCacheItem(index);
    return CacheIn(file, index);
}

const std::uint8_t* CDHDCache::GetCacheItem(FileNumber indexFile, FileNumber dataFile, int index,
                                            std::int32_t* length, std::int32_t* extra)
{
    // Lets a caller pass null for extra; length must not be null, as it is written at once.
    std::int32_t ignoredExtra = 0;
    std::int32_t& extraWord = extra != nullptr ? *extra : ignoredExtra;
    *length = 0;
    if (shutdownSequenceStarted) {
        EKReport::error("CDHDCache::GetCacheItem: 'shutdownSequenceStarted'. program would probably crash if we did "
                        "not set '*size = 0' and 'return NULL'!");
        return nullptr;
    }
    if (!IsIndexFile(indexFile) || !IsItemFile(dataFile)) {
        EKReport::warning("CDHDCache::GetCacheItem: files %d and %d are not an index and its data file.\n",
                          indexFile, dataFile);
        return nullptr;
    }
    if (bUseVerData)
        if (const PATCH_ENTRY* patch = FindPatch(dataFile, index)) {
            *length = patch->length;
            extraWord = patch->extra;
            return PatchedBytes(*patch);
        }
    const std::uint8_t* entry = GetCacheItem(indexFile, index);
    if (entry == nullptr) {
        EKReport::warning("CDHDCache::GetCacheItem(2): code would have crashed. returning 0 instead.\n");
        return nullptr;
    }
    // The three fields are copied out before the item is fetched, because that fetch may evict the
    // cached index page that entry points into.
    ByteCursor fields(entry, INDEX_ENTRY_BYTES);
    const std::int32_t offset = fields.I32();
    const std::int32_t itemLength = fields.I32();
    extraWord = fields.I32();
    // An entry with a negative offset or no length marks an absent item: null without a warning,
    // though extra has already been set.
    if (offset < 0 || itemLength == 0)
        return nullptr;
    const std::int32_t fileSize = cdData[dataFile] != nullptr ? cdFiles[dataFile]->GetSize() : 0;
    // Subtracting keeps the test from overflowing, which offset + itemLength could do. In a file
    // of 1000 bytes an item of 100 may start at 900 at the latest; an unmapped file counts as size
    // 0, so no item fits.
    if (itemLength < 0 || offset > fileSize - itemLength) {
        EKReport::warning("CDHDCache::GetCacheItem: item %d of '%s' (%d bytes at %d) lies outside '%s'.\n", index,
                          cacheInfo[indexFile].name, itemLength, offset, cacheInfo[dataFile].name);
        return nullptr;
    }
    *length = itemLength;
    return GetCacheItem(dataFile, index, offset, itemLength);
}

// A data item known to lie inside its file, cached under its index number.
const std::uint8_t* CDHDCache::GetCacheItem(FileNumber file, int key, int offset, int length)
{
    if (IsHDFile[file])
        return cdData[file] + offset;
    if (const CacheItem* item = FindCached(file, key))
        return item->GetCacheItem(key);
    return CacheIn(file, key, offset, length);
}

const std::uint8_t* CacheItem::GetCacheItem(int index) const
{
    if (pinned == 0)
        CDHDCache::SetMRU(block);
    // Item files have a negative record size, taken as 0 here so that the address is the start of
    // the block; for records, index 37 in a page with key 32 lies 5 records in.
    const std::int32_t recordSize = std::max(cacheInfo[file].recordSize, 0);
    return CDHDCache::BlockAddress(block) + static_cast<std::ptrdiff_t>(index - key) * recordSize;
}

// Copies the page of records that holds `index`; the part of a last page beyond the end of its
// file stays zero.
const std::uint8_t* CDHDCache::CacheIn(FileNumber file, int index)
{
    if (cacheBase == nullptr) {
        EKReport::warning("CDHDCache::CacheIn: code would have crashed. returning 0 instead.\n");
        return nullptr;
    }
    const CACHE_INFO& info = cacheInfo[file];
    const int key = index - index % info.recordsPerPage;
    const int size = info.recordsPerPage * info.recordSize;
    const int block = GetCacheSpace(file, key, size);
    std::uint8_t* page = BlockAddress(block);
    const int start = key * info.recordSize;
    // With 12-byte records, 16 to a page, index 37 of a 500-byte file gives start 384: 116 bytes
    // are present and the remaining 76 are zeroed.
    const int present = std::min(size, cdFiles[file]->GetSize() - start);
    std::memset(page + present, 0, static_cast<std::size_t>(size - present));
    // After a failed read the page is zeroed and cached all the same, so the read is not repeated
    // while the block stays cached.
    if (!cdFiles[file]->ReadData(start, present, reinterpret_cast<char*>(page)))
        std::memset(page, 0, static_cast<std::size_t>(present));
    AddToCacheLookup(block, 0);
    return page + static_cast<std::ptrdiff_t>(index - key) * info.recordSize;
}

const std::uint8_t* CDHDCache::CacheIn(FileNumber file, int key, int offset, int length)
{
    if (cacheBase == nullptr) {
        EKReport::warning("CDHDCache::CacheIn: code would have crashed. returning 0 instead.\n");
        return nullptr;
    }
    const int block = GetCacheSpace(file, key, length);
    std::uint8_t* item = BlockAddress(block);
    if (!cdFiles[file]->ReadData(offset, length, reinterpret_cast<char*>(item)))
        std::memset(item, 0, static_cast<std::size_t>(length));
    AddToCacheLookup(block, 0);
    return item;
}

// The mask equals a remainder only while CACHE_BUCKETS is a power of two. Keys that differ by a
// multiple of it share a chain, hence the comparison.
CacheItem* CDHDCache::FindCached(FileNumber file, int key)
{
    for (CacheItem* item = cacheLookup[file][key & (CACHE_BUCKETS - 1)]; item != nullptr; item = item->next)
        if (item->key == key)
            return item;
    return nullptr;
}

std::uint8_t* CDHDCache::BlockAddress(int block)
{
    return cacheBase + blockHeader[block].offset;
}

// A block of `size` bytes at the head of the used list: the first free block that is large
// enough, whole when it fits exactly, else its end; least recently used blocks are evicted until
// one is found and a spare header is at hand.
int CDHDCache::GetCacheSpace(FileNumber file, int key, int size)
{
    // Splitting a free block needs a spare header, and an eviction yields one only when the freed
    // block merges with a neighbour, so this may evict several. Later evictions add spares and
    // take none, so the one found here is still there below.
    while (cacheHeader->firstSpare == NO_BLOCK)
        CacheOut();
    int block = FindFreeBlock(size);
    while (block == NO_BLOCK) {
        CacheOut();
        block = FindFreeBlock(size);
    }
    const ListEnds freeList{cacheHeader->firstFree, cacheHeader->lastFree};
    CacheBlockHeader& found = blockHeader[block];
    if (found.size == size) {
        Unlink(blockHeader, freeList, block);
    } else {
        const int carved = GetUnusedHeader();
        // A free block of 1000 bytes at 5000 asked for 300 keeps 700 at 5000, and the new block
        // starts at 5700. With its offset unchanged, the free block keeps its place in the sorted
        // list.
        found.size -= size;
        blockHeader[carved].offset = End(found);
        blockHeader[carved].size = size;
        block = carved;
    }
    PushFront(blockHeader, {cacheHeader->mostRecent, cacheHeader->leastRecent}, block);
    lowestTaken = std::min(lowestTaken, blockHeader[block].offset);
    blockHeader[block].file = file;
    blockHeader[block].key = key;
    return block;
}

// First fit from the lowest offset up; NO_BLOCK when no single free block is large enough, even if
// their sum would be.
int CDHDCache::FindFreeBlock(int size)
{
    int block = cacheHeader->firstFree;
    while (block != NO_BLOCK && blockHeader[block].size < size)
        block = blockHeader[block].next;
    return block;
}

void CDHDCache::CacheOut()
{
    const int victim = cacheHeader->leastRecent;
    if (victim == NO_BLOCK)
        ErrorMessage("Cache is entirely filled with versioned data.  Please increase your cache size, or buy an "
                     "updated cd.",
                     "Caching Error", 1);
    // The entry is found by the file and key in the header; left in place, it would lead later
    // lookups to a block whose bytes are reused.
    RemoveFromCacheLookup(static_cast<FileNumber>(blockHeader[victim].file), blockHeader[victim].key);
    // A header has one pair of links for all three lists, so it must leave the used list before
    // FreeItem links it elsewhere.
    Unlink(blockHeader, {cacheHeader->mostRecent, cacheHeader->leastRecent}, victim);
    FreeItem(victim);
}

// Returns the space of an unlisted block to the free list, merged with the free blocks it
// touches; answers the free block that now holds it.
int CDHDCache::FreeItem(int block)
{
    const ListEnds freeList{cacheHeader->firstFree, cacheHeader->lastFree};
    const ListEnds spareList{cacheHeader->firstSpare, cacheHeader->lastSpare};
    CacheBlockHeader& freed = blockHeader[block];
    // The free list is kept in order of offset, so the neighbours found here are the only free
    // blocks that can touch the freed one.
    int follower = cacheHeader->firstFree;
    while (follower != NO_BLOCK && blockHeader[follower].offset <= freed.offset)
        follower = blockHeader[follower].next;
    const int predecessor = follower != NO_BLOCK ? blockHeader[follower].prev : cacheHeader->lastFree;

    if (predecessor != NO_BLOCK && End(blockHeader[predecessor]) == freed.offset) {
        blockHeader[predecessor].size += freed.size;
        PushFront(blockHeader, spareList, block);
        // The grown predecessor may now reach the follower: with free blocks of 200 at 1000 and
        // 100 at 1500, freeing 300 at 1200 leaves one block of 600 at 1000 and two spare headers.
        if (follower != NO_BLOCK && End(blockHeader[predecessor]) == blockHeader[follower].offset) {
            blockHeader[predecessor].size += blockHeader[follower].size;
            Unlink(blockHeader, freeList, follower);
            PushFront(blockHeader, spareList, follower);
        }
        return predecessor;
    }
    if (follower != NO_BLOCK && End(freed) == blockHeader[follower].offset) {
        // The follower grows downwards; no free block lies between the two offsets, so the order
        // still holds.
        blockHeader[follower].offset = freed.offset;
        blockHeader[follower].size += freed.size;
        PushFront(blockHeader, spareList, block);
        return follower;
    }
    InsertBefore(blockHeader, freeList, block, follower);
    return block;
}

void CDHDCache::SetMRU(int block)
{
    if (cacheHeader->mostRecent == block)
        return;
    const ListEnds usedList{cacheHeader->mostRecent, cacheHeader->leastRecent};
    Unlink(blockHeader, usedList, block);
    PushFront(blockHeader, usedList, block);
}

int CDHDCache::GetUnusedHeader()
{
    const int block = cacheHeader->firstSpare;
    Unlink(blockHeader, {cacheHeader->firstSpare, cacheHeader->lastSpare}, block);
    // Unlinking the first spare also rewrites the prev of the header after it: taking block 5
    // touches header 6, so the first 7 have to be laid out anew.
    headersDisturbed = std::max(headersDisturbed, std::min(block + 2, numBlockHeaders));
    return block;
}

// Only the disk cache fills the lookups; a run from the mappings alone never clears them again.
void CDHDCache::ClearCacheLookup()
{
    if (!cacheLookupUsed)
        return;
    std::fill(&cacheLookup[0][0], &cacheLookup[0][0] + NUM_DATA_FILES * CACHE_BUCKETS, nullptr);
    cacheLookupUsed = false;
}

void CDHDCache::AddToCacheLookup(int block, int pinned)
{
    // Tells EmptyDiskCache and ClearCacheLookup that there is something to clear.
    cacheLookupUsed = true;
    CacheItem* item = freeCacheItems;
    freeCacheItems = item->next;
    itemsDisturbed = std::max(itemsDisturbed, static_cast<std::int32_t>(item - masterCacheItems) + 1);
    const CacheBlockHeader& header = blockHeader[block];
    item->file = static_cast<FileNumber>(header.file);
    item->key = header.key;
    item->block = block;
    item->pinned = pinned;
    CacheItem*& chain = cacheLookup[header.file][header.key & (CACHE_BUCKETS - 1)];
    item->prev = nullptr;
    item->next = chain;
    if (chain != nullptr)
        chain->prev = item;
    chain = item;
}

void CDHDCache::RemoveFromCacheLookup(FileNumber file, int key)
{
    CacheItem* item = FindCached(file, key);
    if (item == nullptr)
        return;
    if (item->prev != nullptr)
        item->prev->next = item->next;
    else
        cacheLookup[file][key & (CACHE_BUCKETS - 1)] = item->next;
    if (item->next != nullptr)
        item->next->prev = item->prev;
    // The next link serves both the bucket chain and the free list, so it is overwritten only
    // after the neighbours have been joined.
    item->next = freeCacheItems;
    item->prev = nullptr;
    freeCacheItems = item;
}
