/*
 * Keeps the table of hue records in memory and answers lookups on it. startup clears the table,
 * fills it from the hue file, corrects the ramps and then turns the pending highlight fixups into
 * hue numbers, which needs the records already loaded. After that, PatchGroup can replace a whole
 * group in place through the verdata receiver. Hue numbers count from 1 and table indexes from 0,
 * and HueIndex converts one to the other before Ramp is asked.
 */
#include "render/huemanager.h"

#include <cstring>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/littleendian.h"
#include "world/verdata.h"

HUE_RECORD HueManager::HueTables[HueManager::MAX_HUES] = {};

std::int32_t HighlightColorArray[NUM_HIGHLIGHT_COLORS] = {0, 89, 63, 946, 946, 144, 34};

namespace {

constexpr const char* HUES_FILE = "hues.mul";
constexpr std::size_t HUE_RECORD_BYTES = 88;
constexpr std::size_t GROUP_HEADER_BYTES = 4;
constexpr std::size_t GROUP_BYTES = GROUP_HEADER_BYTES + HueManager::HUES_PER_GROUP * HUE_RECORD_BYTES;
constexpr std::size_t HUES_FILE_BYTES = HueManager::NUM_HUE_GROUPS * GROUP_BYTES;

constexpr int HUE_NUMBER_BITS = 0x3FFF;
// Above the largest possible distance, 3 * 31 * 31 = 2883, so the first record that is not empty
// always becomes a candidate.
constexpr int BEST_HUE_START_DISTANCE = 320000;
constexpr int FIRST_BEST_HUE_RECORD = 1;
constexpr int LAST_BEST_HUE_RECORD = 1000;

// Reads field by field at fixed little-endian offsets, so neither the host's byte order nor
// padding in HUE_RECORD matters. The caller guarantees HUE_RECORD_BYTES readable bytes.
void ReadHueRecord(const std::uint8_t* bytes, HUE_RECORD& record)
{
    for (int i = 0; i < HUE_RAMP_SIZE; ++i)
        record.colours[i] = LoadU16LE(bytes + 2 * i);
    record.tableStart = LoadU16LE(bytes + 2 * HUE_RAMP_SIZE);
    record.tableEnd = LoadU16LE(bytes + 2 * HUE_RAMP_SIZE + 2);
    std::memcpy(record.name, bytes + 2 * HUE_RAMP_SIZE + 4, HUE_NAME_LENGTH);
}

// Where record `index` of the table lies in "hues.mul": after its group's header.
std::size_t FileOffsetOf(int index)
{
    const auto group = static_cast<std::size_t>(index / HueManager::HUES_PER_GROUP);
    const auto within = static_cast<std::size_t>(index % HueManager::HUES_PER_GROUP);
    // Index 1 lies at 4 + 88 = 92; the first index of group 1 lies at GROUP_BYTES + 4.
    return group * GROUP_BYTES + GROUP_HEADER_BYTES + within * HUE_RECORD_BYTES;
}

// The records a short file holds in full are taken; the rest stay empty.
void LoadHuesFile()
{
    std::FILE* fp = FileManager::open(HUES_FILE, "rb");
    if (fp == nullptr) {
        EKReport::error("File:%s, Function:HueManager::CHueManager(): cannot open file ''. in-game colours may no be "
                        "correct.\n",
                        __FILE__);
        return;
    }
    std::vector<std::uint8_t> bytes(HUES_FILE_BYTES);
    const int loaded = FileManager::read(bytes.data(), 1, static_cast<int>(bytes.size()), fp);
    FileManager::close(fp);
    const std::size_t size = loaded > 0 ? static_cast<std::size_t>(loaded) : 0;
    // Offsets grow with the index, so the first record that does not fit ends the loop.
    for (int i = 0; i < HueManager::MAX_HUES && FileOffsetOf(i) + HUE_RECORD_BYTES <= size; ++i)
        ReadHueRecord(bytes.data() + FileOffsetOf(i), HueManager::HueTables[i]);
}

// A hued pixel must never become transparent (0), nor carry the bit above the 555 layout.
void CorrectRampColours()
{
    for (HUE_RECORD& record : HueManager::HueTables)
        for (std::uint16_t& colour : record.colours)
            if (colour == 0 || colour >= 0x8000)
                colour = 1;
}

}  // namespace

void HueManager::startup()
{
    EKReport::message("HueManager::startup: begin.");
    // Without this, a second startup with a short or missing file would keep old records.
    std::memset(HueTables, 0, sizeof(HueTables));
    LoadHuesFile();
    CorrectRampColours();
    ResolveHighlightColours();
    verDataReceivers.hues = PatchGroup;
}

void HueManager::shutdown() {}

void HueManager::ResolveHighlightColours()
{
    for (int i = 0; i < NUM_HIGHLIGHT_COLORS; ++i) {
        const std::int32_t fixup = HighlightColorFixup[i];
        if (fixup == 0)
            continue;
        HighlightColorArray[i] = fixup < 0 ? -fixup : FindBestHue(fixup);
        // Clearing the fixup makes a repeated call leave the resolved hue alone.
        HighlightColorFixup[i] = 0;
    }
}

// Finds the nearest record by squared distance between 5-bit components, looking only at tableEnd.
// On a tie the lower record wins; with no usable record the answer is 0.
int HueManager::FindBestHue(int colour)
{
    const int red = (colour >> 10) & 31, green = (colour >> 5) & 31, blue = colour & 31;
    int best = BEST_HUE_START_DISTANCE;
    int result = 0;
    for (int i = FIRST_BEST_HUE_RECORD; i <= LAST_BEST_HUE_RECORD; ++i) {
        const HUE_RECORD& record = HueTables[i];
        if (record.tableStart == 0 && record.tableEnd == 0)
            continue;
        const int dr = ((record.tableEnd >> 10) & 31) - red;
        const int dg = ((record.tableEnd >> 5) & 31) - green;
        const int db = (record.tableEnd & 31) - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            // The answer is a hue number, one above the index: record 1 gives 2.
            result = i + 1;
        }
    }
    return result;
}

int HueManager::HueIndex(int hueNumber)
{
    // Bits 14 and up are dropped first: 0x8001 becomes number 1, index 0.
    const int number = hueNumber & HUE_NUMBER_BITS;
    return number >= 1 && number <= MAX_HUES ? number - 1 : NO_HUE_INDEX;
}

const std::uint16_t* HueManager::Ramp(int hueIndex)
{
    return hueIndex >= 0 && hueIndex < MAX_HUES ? HueTables[hueIndex].colours : nullptr;
}

bool HueManager::PatchGroup(int group, const std::uint8_t* data, std::size_t length)
{
    // Checked before anything is written, so a refused patch leaves the group whole.
    if (group < 0 || group >= NUM_HUE_GROUPS || data == nullptr || length < GROUP_BYTES)
        return false;
    for (int i = 0; i < HUES_PER_GROUP; ++i) {
        HUE_RECORD& record = HueTables[group * HUES_PER_GROUP + i];
        ReadHueRecord(data + GROUP_HEADER_BYTES + static_cast<std::size_t>(i) * HUE_RECORD_BYTES, record);
        record.name[HUE_NAME_LENGTH - 1] = '\0';
    }
    return true;
}
