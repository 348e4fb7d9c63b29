/*
 * Loads the land and item tile tables, answers lookups in them and applies group patches to them.
 * LoadTileData and PatchTileDataGroup share ReadGroup and the two record readers, so a patch is
 * decoded just as the file is. The tables belong to CObjectManager and must exist before
 * LoadTileData runs, since it writes straight into them. Lookups go through GetItemTile and
 * GetLandTile, and GetPluralizedName builds its text from the item record found that way.
 */
#include "world/tiledata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/bytecursor.h"
#include "world/objectmanager.h"

namespace {

constexpr const char* TILE_DATA_FILE = "tiledata.mul";
constexpr int PLURAL_NAME_BYTES = 128;

const ITEM_TILE_DATA zeroItemTile{};
const LAND_TILE_DATA zeroLandTile{};

bool InTable(int index)
{
    return index >= 0 && index < NUM_TILE_RECORDS;
}

void ReadName(ByteCursor& cursor, char (&name)[TILE_NAME_LENGTH + 1])
{
    cursor.Copy(name, TILE_NAME_LENGTH);
    // A name may fill all 20 bytes in the file without a terminator; the extra byte in the record
    // holds one.
    name[TILE_NAME_LENGTH] = '\0';
}

constexpr int NUM_LAND_GROUPS = NUM_TILE_RECORDS / TILE_GROUP_RECORDS;

constexpr std::size_t GroupBytes(int recordBytes)
{
    // Gives 4 + 32 * 26 = 836 bytes for a land group and 4 + 32 * 37 = 1188 for an item group.
    return TILE_GROUP_HEADER_BYTES + TILE_GROUP_RECORDS * static_cast<std::size_t>(recordBytes);
}

// The 32 records of a group as the file holds it (header first) into the table from `first` on.
template <typename Record, typename Reader>
void ReadGroup(const std::uint8_t* group, Record* table, int first, int recordBytes, Reader readRecord)
{
    // Record i starts after the header and i whole records: land record 2 of a group begins at
    // byte 4 + 2 * 26 = 56.
    for (int i = 0; i < TILE_GROUP_RECORDS; ++i)
        table[first + i] = readRecord(group + TILE_GROUP_HEADER_BYTES + i * recordBytes);
}

// Reads a whole section of groups, each a header and 32 records; records past the end of a short
// file stay zero. False when the file ended early.
template <typename Record, typename Reader>
bool ReadSection(std::FILE* file, Record* table, int recordBytes, Reader readRecord)
{
    const std::size_t groupBytes = GroupBytes(recordBytes);
    std::vector<std::uint8_t> group(groupBytes);
    for (int first = 0; first < NUM_TILE_RECORDS; first += TILE_GROUP_RECORDS) {
        const int got = FileManager::read(group.data(), 1, static_cast<int>(groupBytes), file);
        // A group that is cut off is dropped whole, while the groups read before it stay in the
        // table.
        if (got != static_cast<int>(groupBytes))
            return false;
        ReadGroup(group.data(), table, first, recordBytes, readRecord);
    }
    return true;
}

// Both ends belong to the range, so a single number is written with first equal to last.
struct NumberRange {
    int first;
    int last;
};

template <std::size_t N>
bool InRanges(const NumberRange (&ranges)[N], int number)
{
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [number](const NumberRange& range) { return number >= range.first && number <= range.last; });
}

constexpr NumberRange SCROLL_RANGES[] = {{3827, 3833}, {7981, 8044}};
constexpr NumberRange BLOOD_RANGES[] = {{3616, 3616}, {3618, 3619}, {4379, 4385}, {4622, 4630},
                                        {4650, 4656}, {4677, 4685}, {4702, 4705}, {4719, 4722},
                                        {4728, 4731}, {7367, 7388}, {7409, 7442}, {7570, 7582}};
constexpr NumberRange FLESH_RANGES[] = {{6941, 6942}, {7389, 7408}, {7583, 7588}, {7597, 7602}};

const char* ArticleOf(std::uint32_t flags)
{
    // The two article bits together form a third value: 0x4000 gives "a", 0x8000 gives "an" and
    // both give "the".
    switch (flags & TileFlag::ARTICLE_MASK) {
    case TileFlag::ARTICLE_A:
        return "a ";
    case TileFlag::ARTICLE_AN:
        return "an ";
    case TileFlag::ARTICLE_MASK:
        return "the ";
    default:
        return "";
    }
}

}  // namespace

const ITEM_TILE_DATA& GetItemTile(int graphic)
{
    if (!InTable(graphic) || CObjectManager::itemTileData == nullptr)
        return zeroItemTile;
    return CObjectManager::itemTileData[graphic];
}

const LAND_TILE_DATA& GetLandTile(int tile)
{
    if (!InTable(tile) || CObjectManager::terrTileData == nullptr)
        return zeroLandTile;
    return CObjectManager::terrTileData[tile];
}

ITEM_TILE_DATA ReadItemTileRecord(const std::uint8_t* bytes)
{
    ByteCursor cursor(bytes, ITEM_TILE_RECORD_BYTES);
    ITEM_TILE_DATA record{};
    // Each read advances the cursor, so the order of these lines is the file layout. The sizes 4,
    // 1, 1, 4, 2, 2, 2, 1 and 20 add up to the 37 bytes of a record.
    record.flags = cursor.U32();
    record.weight = cursor.U8();
    record.quality = cursor.U8();
    record.amountWord = cursor.U32();
    record.animation = cursor.U16();
    record.hueWord = cursor.U16();
    record.value = cursor.U16();
    record.height = cursor.U8();
    ReadName(cursor, record.name);
    return record;
}

LAND_TILE_DATA ReadLandTileRecord(const std::uint8_t* bytes)
{
    ByteCursor cursor(bytes, LAND_TILE_RECORD_BYTES);
    LAND_TILE_DATA record{};
    // As with items, the order is the layout: 4 + 2 + 20 = 26 bytes.
    record.flags = cursor.U32();
    record.texture = cursor.U16();
    ReadName(cursor, record.name);
    return record;
}

bool PatchTileDataGroup(int group, const std::uint8_t* data, std::size_t length)
{
    // A negative group also counts as land here, but the range check below refuses it before
    // anything is written.
    const bool land = group < NUM_LAND_GROUPS;
    const int recordBytes = land ? LAND_TILE_RECORD_BYTES : ITEM_TILE_RECORD_BYTES;
    if (group < 0 || group >= 2 * NUM_LAND_GROUPS || length < GroupBytes(recordBytes) ||
        CObjectManager::itemTileData == nullptr || CObjectManager::terrTileData == nullptr)
        return false;
    // Item groups are numbered on from the land groups: group 513 is item group 1 and replaces
    // item records 32 to 63.
    if (land)
        ReadGroup(data, CObjectManager::terrTileData, group * TILE_GROUP_RECORDS, recordBytes, ReadLandTileRecord);
    else
        ReadGroup(data, CObjectManager::itemTileData, (group - NUM_LAND_GROUPS) * TILE_GROUP_RECORDS, recordBytes,
                  ReadItemTileRecord);
    return true;
}

void CObjectManager::LoadTileData()
{
    std::FILE* file = FileManager::open(TILE_DATA_FILE, "rb");
    if (file == nullptr) {
        EKReport::error("CObjectManager::SetItemTileData: cannot open '%s'.\n", TILE_DATA_FILE);
        return;
    }
    // The item section follows the land section in the same stream, so the land must be read
    // first. When the land section ends early, the item section is not tried.
    const bool whole = ReadSection(file, terrTileData, LAND_TILE_RECORD_BYTES, ReadLandTileRecord) &&
                       ReadSection(file, itemTileData, ITEM_TILE_RECORD_BYTES, ReadItemTileRecord);
    if (!whole)
        EKReport::warning("CObjectManager::LoadTileData: '%s' ends early; the missing records stay empty.\n",
                          TILE_DATA_FILE);
    FileManager::close(file);
}

const char* GetPluralizedName(int tile, int plural)
{
    static char buffer[PLURAL_NAME_BYTES];
    const ITEM_TILE_DATA& record = GetItemTile(tile);
    std::size_t length = 0;
    const auto append = [&length](char c) {
        // Keeps one byte free for the terminator and drops what does not fit. An article of at
        // most 4 bytes and a name of at most 20 stay well below the limit.
        if (length + 1 < sizeof buffer)
            buffer[length++] = c;
    };
    if (plural == 0)
        for (const char* article = ArticleOf(record.flags); *article != '\0'; ++article)
            append(*article);
    // Inside a %...% section the part before a slash is the plural, the part after it the
    // singular; a section without slash is a plural ending.
    bool inSection = false;
    bool afterSlash = false;
    for (const char* c = record.name; *c != '\0'; ++c) {
        // The percent signs themselves are not copied. "loa%ves/f%" gives "loaves" as plural and
        // "loaf" as singular; "arrow%s%" gives "arrows" and "arrow". Without a closing sign, the
        // section runs to the end of the name.
        if (*c == '%') {
            inSection = !inSection;
            afterSlash = false;
        } else if (inSection && *c == '/') {
            afterSlash = true;
        } else if (!inSection || (plural != 0) != afterSlash) {
            append(*c);
        }
    }
    buffer[length] = '\0';
    return buffer;
}

bool IsScroll(int graphic)
{
    return InRanges(SCROLL_RANGES, graphic);
}

bool IsBloodType(int number)
{
    return InRanges(BLOOD_RANGES, number);
}

bool IsFleshType(int number)
{
    return InRanges(FLESH_RANGES, number);
}
