#include "render/skipdrawhandler.h"

#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "foundation/ekreport.h"
#include "render/reportfilter.h"
#include "world/dhdcache.h"

static_assert(std::endian::native == std::endian::little, "art records are drawn in place as host words");

std::uint16_t* drawSkipDestPtr = nullptr;
std::int32_t drawSkipDestWidth = 0;

namespace {

// Word positions in a run-length record.
constexpr std::size_t WIDTH_WORD = 2;
constexpr std::size_t HEIGHT_WORD = 3;
constexpr std::size_t ROW_TABLE_WORD = skipdraw::ROW_TABLE_WORD;
constexpr std::size_t RUN_HEADER_WORDS = skipdraw::RUN_HEADER_WORDS;

bool RowIsValid(const std::uint16_t* words, std::size_t numWords, std::size_t position, int width)
{
    int x = 0;
    for (;;) {
        if (position > numWords || numWords - position < RUN_HEADER_WORDS)
            return false;
        const int skip = words[position];
        const int count = words[position + 1];
        if (count == 0)
            return true;
        position += RUN_HEADER_WORDS;
        x += skip;
        if (x + count > width || numWords - position < static_cast<std::size_t>(count))
            return false;
        position += static_cast<std::size_t>(count);
        x += count;
    }
}

ReportFilter refusedArt;

// The generation of the art files, which the records remembered below come from.
std::uint32_t ArtGeneration()
{
    return CDHDCache::Generation(ARTIDX_MUL, ART_MUL);
}

// A record found sound, by art number. While the art files are read straight from their mappings,
// a record stays where it was found until the art files or the patches change (their
// generation) or the patches are switched on or off, so the frame, which looks art up for every
// item it draws, finds it there again without a lookup. Through the disk cache only the check is
// saved: the record is looked up each time and must come back at the same place with the same
// length.
struct SOUND_RECORD {
    const std::uint8_t* record = nullptr;
    std::size_t length = 0;
    std::uint32_t generation = 0;
    bool patched = false;
    // A run-length record's column spans and runs, measured when it was found sound.
    std::vector<COLUMN_SPAN> spans;
    DECODED_RUNS decoded;

    bool Matches(const std::uint8_t* at, std::size_t bytes) const
    {
        return record == at && length == bytes && generation == ArtGeneration();
    }

    bool StillInPlace() const
    {
        return record != nullptr && generation == ArtGeneration() && patched == bUseVerData &&
               CDHDCache::IsHardDiskFile(ARTIDX_MUL) && CDHDCache::IsHardDiskFile(ART_MUL);
    }
};
// The records found sound, by art number, in pages made as numbers in them are met: the numbers
// asked for are few and far between (the cursors lie tens of thousands of numbers above the
// world's art), and one table long enough for the highest cost megabytes of memory touched at
// every start.
class SoundTable {
public:
    const SOUND_RECORD* Find(int n) const
    {
        const auto slot = static_cast<std::size_t>(n);
        const std::size_t page = slot / PAGE_RECORDS;
        if (page >= pages.size() || pages[page].empty())
            return nullptr;
        return &pages[page][slot % PAGE_RECORDS];
    }

    SOUND_RECORD& Slot(int n)
    {
        const auto slot = static_cast<std::size_t>(n);
        const std::size_t page = slot / PAGE_RECORDS;
        if (page >= pages.size())
            pages.resize(page + 1);
        if (pages[page].empty())
            pages[page].resize(PAGE_RECORDS);
        return pages[page][slot % PAGE_RECORDS];
    }

private:
    static constexpr std::size_t PAGE_RECORDS = 256;
    // A page not made yet is empty.
    std::vector<std::vector<SOUND_RECORD>> pages;
};

// By art number: the records found sound as run-length art, and those found sound as land tiles
// (any art number can be asked for as either).
SoundTable soundArt;
SoundTable soundLand;

void RememberSound(SoundTable& sound, int n, const std::uint8_t* record, std::size_t length,
                   std::vector<COLUMN_SPAN> spans = {}, DECODED_RUNS decoded = {})
{
    sound.Slot(n) = {record, length, ArtGeneration(), bUseVerData, std::move(spans), std::move(decoded)};
}

// The art number each record was last handed out for, by a hash of its address, so that the
// drawing of a record just looked up finds its column spans without the number.
constexpr std::size_t HANDED_OUT_SLOTS = 256;
std::array<int, HANDED_OUT_SLOTS> handedOut = [] {
    std::array<int, HANDED_OUT_SLOTS> none{};
    none.fill(-1);
    return none;
}();

std::size_t HandedOutSlot(const void* record)
{
    const auto address = reinterpret_cast<std::uintptr_t>(record);
    return (address >> 4 ^ address >> 12) % HANDED_OUT_SLOTS;
}

const std::uint16_t* HandOut(int n, const std::uint16_t* art)
{
    if (art != nullptr)
        handedOut[HandedOutSlot(art)] = n;
    return art;
}

// The record of art n where it was last found sound, or null when it must be looked up.
const std::uint16_t* RecordInPlace(const SoundTable& sound, int n)
{
    const SOUND_RECORD* known = n >= 0 ? sound.Find(n) : nullptr;
    return known != nullptr && known->StillInPlace() ? reinterpret_cast<const std::uint16_t*>(known->record)
                                                     : nullptr;
}

void ReportRefusedArt(const char* who, int n)
{
    if (refusedArt.IsNew(n))
        EKReport::warning("%s: the record of art %d is damaged; it is not drawn.\n", who, n);
}

// The record of art n with its length in bytes, or null.
const std::uint8_t* FetchArt(int n, std::size_t& length)
{
    length = 0;
    if (n < 0)
        return nullptr;
    std::int32_t itemLength = 0;
    const std::uint8_t* record = CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, n, &itemLength, nullptr);
    if (record == nullptr || itemLength <= 0)
        return nullptr;
    length = static_cast<std::size_t>(itemLength);
    return record;
}

bool IsLandTile(const std::uint8_t* record, std::size_t length)
{
    return reinterpret_cast<std::uintptr_t>(record) % alignof(std::uint16_t) == 0 && length >= LAND_TILE_BYTES;
}

// The record as the words it is drawn from, or null (with a report in the name of `who`) when
// `sound` refused it.
template <typename Check>
const std::uint16_t* CheckedArt(const char* who, int n, Check sound)
{
    std::size_t length = 0;
    const std::uint8_t* record = FetchArt(n, length);
    if (record == nullptr)
        return nullptr;
    if (!sound(record, length)) {
        ReportRefusedArt(who, n);
        return nullptr;
    }
    return reinterpret_cast<const std::uint16_t*>(record);
}

}  // namespace

void SkipDrawHandler::startup()
{
    EKReport::message("SkipDrawHandler::startup: begin.\n");
}

void SkipDrawHandler::shutdown() {}

// A run-length record is checked run by run once (SOUND_RECORD).
const std::uint16_t* SkipDrawHandler::GetArtAddress(int n)
{
    if (n < FIRST_ITEM_ART)
        return GetLandTileAddress(n);
    if (const std::uint16_t* art = RecordInPlace(soundArt, n))
        return HandOut(n, art);
    return HandOut(n, CheckedArt("SkipDrawHandler::GetArtAddress", n, [n](const std::uint8_t* record,
                                                                             std::size_t length) {
        const SOUND_RECORD* known = soundArt.Find(n);
        if (known != nullptr && known->Matches(record, length))
            return true;
        if (!IsValidArtRecord(record, length))
            return false;
        const auto* art = reinterpret_cast<const std::uint16_t*>(record);
        RememberSound(soundArt, n, record, length, MeasureColumnSpans(art), DecodeRuns(art));
        return true;
    }));
}

namespace {

// The sound record a record just handed out was found as, or null.
const SOUND_RECORD* HandedOutRecord(const std::uint16_t* art)
{
    if (art == nullptr)
        return nullptr;
    const int n = handedOut[HandedOutSlot(art)];
    const SOUND_RECORD* known = n >= 0 ? soundArt.Find(n) : nullptr;
    if (known == nullptr || known->record != reinterpret_cast<const std::uint8_t*>(art) ||
        known->generation != ArtGeneration() || known->patched != bUseVerData)
        return nullptr;
    return known;
}

}  // namespace

const COLUMN_SPAN* SkipDrawHandler::GetColumnSpans(const std::uint16_t* art)
{
    const SOUND_RECORD* known = HandedOutRecord(art);
    return known != nullptr ? known->spans.data() : nullptr;
}

DECODED_RUNS DecodeRuns(const std::uint16_t* art)
{
    DECODED_RUNS decoded;
    const int height = ArtHeight(art);
    decoded.rowFirst.reserve(static_cast<std::size_t>(height) + 1);
    for (int row = 0; row < height; ++row) {
        decoded.rowFirst.push_back(static_cast<std::uint32_t>(decoded.runs.size()));
        skipdraw::ForEachRun(art, row, [&](int start, int count, const std::uint16_t* pixels) {
            decoded.runs.push_back({static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(start),
                                    static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(pixels - art)});
            return true;
        });
    }
    decoded.rowFirst.push_back(static_cast<std::uint32_t>(decoded.runs.size()));
    return decoded;
}

std::vector<COLUMN_SPAN> MeasureColumnSpans(const std::uint16_t* art)
{
    std::vector<COLUMN_SPAN> spans(static_cast<std::size_t>(ArtWidth(art)));
    for (int row = 0; row < ArtHeight(art); ++row) {
        skipdraw::ForEachRun(art, row, [&](int start, int count, const std::uint16_t*) {
            for (int column = start; column < start + count; ++column) {
                COLUMN_SPAN& span = spans[static_cast<std::size_t>(column)];
                if (span.first == span.end)
                    span.first = static_cast<std::uint16_t>(row);
                span.end = static_cast<std::uint16_t>(row + 1);
            }
            return true;
        });
    }
    return spans;
}

const std::uint16_t* SkipDrawHandler::GetLandTileAddress(int n)
{
    if (const std::uint16_t* tile = RecordInPlace(soundLand, n))
        return tile;
    return CheckedArt("SkipDrawHandler::GetLandTileAddress", n, [n](const std::uint8_t* record, std::size_t length) {
        if (!IsLandTile(record, length))
            return false;
        RememberSound(soundLand, n, record, length);
        return true;
    });
}

std::uint16_t SkipDrawHandler::GetPixel(const std::uint16_t* art, int x, int y)
{
    if (art == nullptr || x < 0 || y < 0 || y >= ArtHeight(art))
        return 0;
    std::uint16_t pixel = 0;
    skipdraw::ForEachRun(art, y, [&](int start, int count, const std::uint16_t* pixels) {
        if (x < start)
            return false;
        if (x < start + count) {
            pixel = pixels[x - start];
            return false;
        }
        return true;
    });
    return pixel;
}

bool IsValidArtRecord(const void* record, std::size_t length)
{
    if (record == nullptr || reinterpret_cast<std::uintptr_t>(record) % alignof(std::uint16_t) != 0)
        return false;
    const auto* words = static_cast<const std::uint16_t*>(record);
    const std::size_t numWords = length / sizeof(std::uint16_t);
    if (numWords < ROW_TABLE_WORD)
        return false;
    const int width = words[WIDTH_WORD];
    const std::size_t height = words[HEIGHT_WORD];
    const std::size_t runsStart = ROW_TABLE_WORD + height;
    if (runsStart > numWords)
        return false;
    for (std::size_t row = 0; row < height; ++row)
        if (!RowIsValid(words, numWords, runsStart + words[ROW_TABLE_WORD + row], width))
            return false;
    return true;
}

void SetSkipDest(std::uint16_t* dest, int width)
{
    drawSkipDestPtr = dest;
    drawSkipDestWidth = width;
}

namespace {

// The opaque copy, the most common operation of the world's art, is inlined into the run walk.
struct InlineCopy {
    void operator()(std::uint16_t* dst, const std::uint16_t* src, int count) const { CopyPixels(dst, src, count); }
};

// The record's header and the destination's pitch are kept in locals, as in DrawSkipRuns.
template <typename Emit>
void DrawWholeRecord(Emit emit, const std::uint16_t* art, int x, int y)
{
    const int height = ArtHeight(art);
    const std::ptrdiff_t pitch = drawSkipDestWidth;
    const skipdraw::RecordRows rows(art);
    std::uint16_t* row = drawSkipDestPtr + static_cast<std::ptrdiff_t>(y) * pitch + x;
    for (int r = 0; r < height; ++r, row += pitch) {
        skipdraw::ForEachRunFrom(rows.FirstRun(r), [&](int start, int count, const std::uint16_t* pixels) {
            emit(row + start, pixels, count);
            return true;
        });
    }
}

template <typename Emit>
void DrawWholeDecoded(Emit emit, const std::uint16_t* art, const DECODED_RUNS& decoded, int x, int y)
{
    const std::ptrdiff_t pitch = drawSkipDestWidth;
    std::uint16_t* const origin = drawSkipDestPtr + static_cast<std::ptrdiff_t>(y) * pitch + x;
    for (const DECODED_RUN& run : decoded.runs)
        emit(origin + run.row * pitch + run.start, art + run.pixels, run.count);
}

}  // namespace

void DoDrawSkip(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y)
{
    if (op == pixcpy)
        DrawSkipRuns(art, clip, x, y, InlineCopy{});
    else
        DrawSkipRuns(art, clip, x, y, op);
}

// A record handed out is drawn from the runs decoded when it was found sound.
void DoDrawSkipHandedOut(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y)
{
    const SOUND_RECORD* known = HandedOutRecord(art);
    if (known == nullptr)
        DoDrawSkip(op, art, clip, x, y);
    else if (op == pixcpy)
        DrawDecodedRuns(art, known->decoded, known->spans.data(), clip, x, y, InlineCopy{});
    else
        DrawDecodedRuns(art, known->decoded, known->spans.data(), clip, x, y, op);
}

void DoDrawSkipHandedOut_NoClip(PixelOp op, const std::uint16_t* art, int x, int y)
{
    const SOUND_RECORD* known = HandedOutRecord(art);
    if (known == nullptr)
        DoDrawSkip_NoClip(op, art, x, y);
    else if (op == pixcpy)
        DrawWholeDecoded(InlineCopy{}, art, known->decoded, x, y);
    else
        DrawWholeDecoded(op, art, known->decoded, x, y);
}

void DoDrawSkip_NoClip(PixelOp op, const std::uint16_t* art, int x, int y)
{
    if (art == nullptr)
        return;
    if (op == pixcpy)
        DrawWholeRecord(InlineCopy{}, art, x, y);
    else
        DrawWholeRecord(op, art, x, y);
}
