#include "world/regionmanager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/bytecursor.h"

CRegion* RegionManager::region[RegionManager::MAX_REGIONS] = {};

namespace {

constexpr const char* REGIONS_FILE_NAME = "regions.mul";

// The layouts, chosen by the file's first u16: 0xFACE, 0xFACF or more (the newest), and below
// 0xFACE the oldest, which has no version word.
constexpr std::uint16_t VERSION_FACE = 0xFACE;
enum class Layout { Oldest, Face, Newest };

// No more is read than the version word and a full table of the largest records: the records
// after those are never taken, and a huge file is not read whole.
constexpr std::size_t VERSION_WORD_BYTES = 2;
constexpr std::size_t NEWEST_RECORD_BYTES = 107;
constexpr std::size_t MAX_READ_BYTES = VERSION_WORD_BYTES + RegionManager::MAX_REGIONS * NEWEST_RECORD_BYTES;

Layout LayoutOf(std::uint16_t firstWord)
{
    if (firstWord == VERSION_FACE)
        return Layout::Face;
    return firstWord > VERSION_FACE ? Layout::Newest : Layout::Oldest;
}

void TakeName(ByteCursor& bytes, char (&name)[CRegion::NAME_BYTES + 1])
{
    bytes.Copy(name, CRegion::NAME_BYTES);
    name[CRegion::NAME_BYTES] = '\0';
}

// Reads one record; its region number goes to `number`.
void ReadRecord(ByteCursor& bytes, Layout layout, CRegion& record, std::uint16_t& number)
{
    TakeName(bytes, record.name);
    number = bytes.U16();
    record.x = bytes.I16();
    record.y = bytes.I16();
    record.width = bytes.I16();
    record.height = bytes.I16();
    record.zMin = bytes.I16();
    record.zMax = bytes.I16();
    bytes.Skip(4);
    if (layout == Layout::Oldest)
        return;
    TakeName(bytes, record.secondName);
    record.a = bytes.U16();
    record.b = bytes.U16();
    if (layout == Layout::Newest)
        record.c = bytes.U16();
    record.d = bytes.U8();
    if (layout == Layout::Newest)
        record.e = bytes.U16();
}

// The whole file, or false when it cannot be opened.
bool LoadFile(std::vector<std::uint8_t>& contents)
{
    std::FILE* fp = FileManager::open(REGIONS_FILE_NAME, "rb");
    if (fp == nullptr)
        return false;
    contents.resize(std::min(static_cast<std::size_t>(std::max(FileManager::getOpenFileSize(fp), 0)), MAX_READ_BYTES));
    const int got = FileManager::read(contents.data(), 1, static_cast<int>(contents.size()), fp);
    contents.resize(static_cast<std::size_t>(std::max(got, 0)));
    FileManager::close(fp);
    return true;
}

}  // namespace

void CRegion::wipe()
{
    std::memset(name, 0, sizeof name);
    x = y = width = height = zMin = zMax = 0;
    std::memset(secondName, 0, sizeof secondName);
    a = b = c = e = 0;
    d = 0;
}

void RegionManager::startup()
{
    EKReport::message("RegionManager::startup: begin.\n");
    clearTable();
    readRegionsIntoMemory();
}

void RegionManager::shutdown()
{
    clearTable();
}

void RegionManager::clearTable()
{
    for (CRegion*& entry : region) {
        delete entry;
        entry = nullptr;
    }
}

void RegionManager::readRegionsIntoMemory()
{
    std::vector<std::uint8_t> contents;
    if (!LoadFile(contents)) {
        EKReport::warning("RegionManager::readRegionsIntoMemory: cannot open file '%s'.\n", REGIONS_FILE_NAME);
        return;
    }
    EKReport::rawMessage("RegionManager::readRegionsIntoMemory: ???.\n");
    ByteCursor bytes(contents.data(), contents.size());
    const Layout layout = LayoutOf(bytes.U16());
    if (layout == Layout::Oldest)
        bytes = ByteCursor(contents.data(), contents.size());
    for (int read = 0; read < MAX_REGIONS; ++read) {
        CRegion record;
        std::uint16_t number = 0;
        ReadRecord(bytes, layout, record, number);
        if (!bytes.Ok())
            return;
        if (number >= MAX_REGIONS) {
            EKReport::warning("RegionManager::readRegionsIntoMemory: region number %u of '%s' is %d or more; "
                              "skipped.\n",
                              number, record.name, MAX_REGIONS);
            continue;
        }
        delete region[number];
        region[number] = EK_NEW CRegion(record);
    }
}
