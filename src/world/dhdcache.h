#pragma once
// The one road to the game's data files. CDHDCache serves the 17 files of FileNumber: fixed-size
// records (map blocks, index entries) and the variable-size items of index/data pairs (art,
// animations, sounds, textures, gump art, multis, skills, statics). Every file is mapped
// read-only. A file found on the hard-disk search paths is read straight from its mapping; in a
// non-maximum install (HdUsage other than "max") a file found only on the CD path is copied
// through the disk cache "cache0.ek", a heap of blocks in a file this run creates in the
// hard-disk path, maps read-write and removes at shut-down. Patches from "verdata.mul" are
// served before either.
//
// Every record number, index entry, offset and length is checked against the size of its
// mapping: a request outside it answers null (length 0) with a warning.
//
// Disk cache invariant: each block header is on exactly one of three lists (used, most recently
// used first; free, ordered by offset; spare, describing nothing), and the used and free blocks
// together tile the data space.
//
// A returned pointer points into a file mapping, the disk cache or the patch file and is valid
// only until the next lookup, which may evict its block: use or copy the bytes at once.

#include <algorithm>
#include <cstdint>
#include <span>

class CMMF;
class CMMF_Wr;

enum FileNumber : std::int32_t {
    MAP0_MUL = 0,
    STAIDX0_MUL = 1,
    STATICS0_MUL = 2,
    ARTIDX_MUL = 3,
    ART_MUL = 4,
    ANIM_IDX = 5,
    ANIM_MUL = 6,
    SOUNDIDX_MUL = 7,
    SOUND_MUL = 8,
    TEXIDX_MUL = 9,
    TEXMAPS_MUL = 10,
    GUMPIDX_MUL = 11,
    GUMPART_MUL = 12,
    MULTI_IDX = 13,
    MULTI_MUL = 14,
    SKILLS_IDX = 15,
    SKILLS_MUL = 16,
};
constexpr int NUM_DATA_FILES = 17;

// One row of cacheInfo: records per cached page, the record size in bytes (-1: items of
// variable size, reached through an index file) and the file name.
struct CACHE_INFO {
    FileNumber file;
    std::int32_t recordsPerPage;
    std::int32_t recordSize;
    const char* name;
};
inline constexpr CACHE_INFO cacheInfo[NUM_DATA_FILES] = {
    {MAP0_MUL, 1, 196, "map0.mul"},
    {STAIDX0_MUL, 4096, 12, "staidx0.mul"},
    {STATICS0_MUL, 1, -1, "statics0.mul"},
    {ARTIDX_MUL, 4096, 12, "artidx.mul"},
    {ART_MUL, 1, -1, "art.mul"},
    {ANIM_IDX, 4096, 12, "anim.idx"},
    {ANIM_MUL, 1, -1, "anim.mul"},
    {SOUNDIDX_MUL, 4096, 12, "soundidx.mul"},
    {SOUND_MUL, 1, -1, "sound.mul"},
    {TEXIDX_MUL, 4096, 12, "texidx.mul"},
    {TEXMAPS_MUL, 1, -1, "texmaps.mul"},
    {GUMPIDX_MUL, 4096, 12, "gumpidx.mul"},
    {GUMPART_MUL, 1, -1, "gumpart.mul"},
    {MULTI_IDX, 4096, 12, "multi.idx"},
    {MULTI_MUL, 1, -1, "multi.mul"},
    {SKILLS_IDX, 256, 12, "skills.idx"},
    {SKILLS_MUL, 1, -1, "skills.mul"},
};

constexpr int INDEX_ENTRY_BYTES = 12;  // {i32 offset, i32 length, i32 extra}, little-endian
constexpr int CACHE_BUCKETS = 4096;
constexpr int NO_BLOCK = -1;

// The header and the block headers of "cache0.ek", six i32 each in the host's order: the file is
// this run's own scratch space, made new at every start and read by nothing else.
struct CacheFileHeader {
    std::int32_t mostRecent;  // the used list, most recently used first
    std::int32_t leastRecent;
    std::int32_t firstFree;   // the free list, by offset
    std::int32_t lastFree;
    std::int32_t firstSpare;  // headers that describe nothing
    std::int32_t lastSpare;
};

struct CacheBlockHeader {
    std::int32_t size;
    std::int32_t file;    // the FileNumber of the contents
    std::int32_t offset;  // from the start of the cache file
    std::int32_t next;    // on the block's list; NO_BLOCK at an end
    std::int32_t prev;
    std::int32_t key;     // a page's first record number, or a data item's index number
};

// The lookup entry of one used block, on the chain of its (file, key) bucket.
struct CacheItem {
    FileNumber file;
    std::int32_t key;
    std::int32_t block;
    std::int32_t pinned;  // a pinned block keeps its place in the used list; nothing pins one
    CacheItem* next;
    CacheItem* prev;

    // Record `index` of the cached page; marks the block most recently used.
    const std::uint8_t* GetCacheItem(int index) const;
};

// The layout of the disk cache, as its invariant checks read it: sizes in bytes, and its header
// and block headers inside the mapping; zero sizes and null pointers while there is no cache.
struct DISK_CACHE_LAYOUT {
    std::int32_t totalSize;
    std::int32_t numBlockHeaders;
    std::int32_t dataStart;  // offset of the data space in the file
    std::int32_t dataSpaceSize;
    const CacheFileHeader* header;
    const CacheBlockHeader* blocks;
};

// The path of a data file on the hard-disk search paths (in a buffer valid until the next path
// lookup), or null when none of them holds it.
const char* FindDataFileOnHardDisk(const char* name);

class CDHDCache {
public:
    // Empties the lookups and the patch state and names the cache file.
    static void startup();
    // Frees the lookups, unmaps every file and the patches, and removes the cache file when this
    // run created it.
    static void shutdown();
    // Opens and maps the data files (a missing one is fatal) and, in a non-maximum install,
    // makes the disk cache. Once, after the managers and the user lists; again only after a
    // shutdown.
    static void Init();
    // Data files replaced on the disk while the files are open: each is mapped again (from the
    // hard disk in a maximum install, else from either path, a missing file fatal as in Init)
    // and the disk cache is emptied as Init made it, so that nothing of an old file is served.
    // With no file named the mappings stay, and the disk cache is still emptied: the cache then
    // answers as one opened afresh over the same files.
    static void Reopen(std::span<const FileNumber> files);

    // Record `index` of a file of fixed-size records: a map block, an index entry. Null when the
    // record is hidden by a patch or lies outside the file.
    [[nodiscard]] static const std::uint8_t* GetCacheItem(FileNumber file, int index);
    // Item `index` of an index/data pair, with the length and extra word of its index entry (or
    // of its patch, looked up under the data file). Null with length 0 for an empty entry, a
    // hidden item, or one outside the files. `extra` may be null.
    [[nodiscard]] static const std::uint8_t* GetCacheItem(FileNumber indexFile, FileNumber dataFile, int index,
                                                          std::int32_t* length, std::int32_t* extra);

    // The number of records of a file of fixed-size records (entries of an index file); 0 for an
    // item file and while the files are not mapped.
    static int RecordCount(FileNumber file);

    // The size of the disk cache in megabytes for a CacheSize setting: at least 1, and no more
    // than keeps its size in bytes a 32-bit number (a setting outside is brought inside, with a
    // warning).
    static std::int32_t CacheMegabytes(std::int32_t setting);

    // The generation of a file: changes whenever the file is mapped or unmapped, whenever the
    // disk cache is emptied while the file is read through it (its records then move), and
    // whenever DataChanged is called, so that what was learnt about the bytes behind one of its
    // records' addresses, or about where its records lie, can be forgotten. What was learnt from
    // other files stays. Each change gives a number above every one given before, so that the
    // larger of two files' generations changes whenever either does.
    static std::uint32_t Generation(FileNumber file) { return generations[file]; }
    // The generation of an index/data pair: changes whenever that of either file does.
    static std::uint32_t Generation(FileNumber indexFile, FileNumber dataFile)
    {
        return std::max(generations[indexFile], generations[dataFile]);
    }
    // The records served changed without a new mapping: the patch file's records, which any file
    // may have, were taken in or dropped, or the bytes of a mapped file were written again.
    static void DataChanged();
    // The file is read straight from its hard-disk mapping (else through the disk cache).
    static bool IsHardDiskFile(FileNumber file) { return IsHDFile[file]; }
    static DISK_CACHE_LAYOUT DiskCacheLayout()
    {
        return {totalCacheSize, numBlockHeaders, dataStart, dataSpaceSize, cacheHeader, blockHeader};
    }

private:
    friend struct CacheItem;

    // Per file: the mapping, its base (null while unmapped) and whether it is read straight from
    // the hard disk.
    static CMMF* cdFiles[NUM_DATA_FILES];
    static std::uint32_t generations[NUM_DATA_FILES];
    // The last generation given to a file.
    static std::uint32_t lastGeneration;
    // Whether a cached item was looked up since the lookups were last cleared.
    static bool cacheLookupUsed;
    // The lowest offset in the cache file of a block taken since the cache was laid out: the
    // bytes below it are still zero.
    static std::int32_t lowestTaken;
    // How many block headers and lookup entries from the first may differ from their layout:
    // spare headers and free entries are taken from the front of their lists and given back to
    // it, so those past the highest ever taken (and the spare after it, whose link back changed)
    // are still as laid out.
    static std::int32_t headersDisturbed;
    static std::int32_t itemsDisturbed;
    static const std::uint8_t* cdData[NUM_DATA_FILES];
    static bool IsHDFile[NUM_DATA_FILES];

    // The disk cache (non-maximum install only): the file's path, sizes in bytes, and its header
    // and block headers inside the mapping; null pointers while there is no cache.
    static char* cacheFileName;
    static std::int32_t totalCacheSize;
    static std::int32_t numBlockHeaders;
    static std::int32_t blockHeaderStart;
    static std::int32_t dataStart;
    static std::int32_t dataSpaceSize;
    static CacheFileHeader* cacheHeader;
    static CacheBlockHeader* blockHeader;

    static void InitMaximum();
    static void InitCache(int megabytes);
    static void MapFileFromHardDisk(FileNumber file);
    static void MapFileFromEitherPath(FileNumber file);
    static void MapFile(FileNumber file, const char* path, bool fromHardDisk);
    static void RemoveCacheFile();
    static void LayOutCache();
    static void EmptyDiskCache();
    static void UnmapFile(FileNumber file);
    static void UnmapAll();
    static void Renew(FileNumber file) { generations[file] = ++lastGeneration; }

    static const std::uint8_t* GetCacheItem(FileNumber file, int key, int offset, int length);
    static const std::uint8_t* CacheIn(FileNumber file, int index);
    static const std::uint8_t* CacheIn(FileNumber file, int key, int offset, int length);
    static CacheItem* FindCached(FileNumber file, int key);
    static int GetCacheSpace(FileNumber file, int key, int size);
    static int FindFreeBlock(int size);
    static void CacheOut();
    static int FreeItem(int block);
    static void SetMRU(int block);
    static int GetUnusedHeader();
    static void AddToCacheLookup(int block, int pinned);
    static void ClearCacheLookup();
    static void RemoveFromCacheLookup(FileNumber file, int key);
    static std::uint8_t* BlockAddress(int block);

    static bool initialized;
    static bool shutdownSequenceStarted;
    // Records of each file of fixed-size records (0 for item files and unmapped files).
    static std::int32_t numRecords[NUM_DATA_FILES];
    // The cache file's mapping, from Init until shutdown has removed the file this run made.
    static CMMF_Wr* cacheFile;
    static std::uint8_t* cacheBase;
    static CacheItem* masterCacheItems;
    static CacheItem* freeCacheItems;
    static CacheItem* cacheLookup[NUM_DATA_FILES][CACHE_BUCKETS];
};
