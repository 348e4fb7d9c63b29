// Fuzz target of the animation records as the data files hand them over: whatever bytes an entry
// of "anim.idx"/"anim.mul" holds, a frame is either refused or found sound, and drawing it, its
// shadow and its seated picture and walking its runs stay inside the record and the pictures.
//
// Input: byte 0 chooses the frame (bits 0-2), mirroring (bit 3) and the shade and partial flags of
// the hue word (bits 4 and 5); byte 1 the hue number; bytes 2 and 3 place the anchor; the rest is
// the record. The record is entry 0 of the animation files, served by the data file cache from
// the mapping with the rest of the mapping poisoned, and is also read from a heap block of exactly
// its length.
//
// The data files are mapped once for the whole run: each input writes its record again into the
// mapped animation files (a data file of a fixed size, its record at the start), and the cache is
// told that the bytes behind its mappings changed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/app.h"
#include "foundation/filemanager.h"
#include "fuzzsupport.h"
#include "platform/platform.h"
#include "render/animframe.h"
#include "render/graphicmanager.h"
#include "render/sitdrawer.h"
#include "world/dhdcache.h"
#include "world/worldview.h"

namespace {

constexpr std::size_t HEADER_BYTES = 4;
constexpr int SIDE = 64;
// The size of the mapped animation data file; a longer record is not run.
constexpr std::size_t ANIM_FILE_BYTES = 64 * 1024;

const fuzz::ScratchDirectory& Directory()
{
    static const fuzz::ScratchDirectory directory("anim");
    return directory;
}

// The record as entry 0 of the animation files, written into the files the cache has mapped.
void WriteAnimation(const std::uint8_t* record, std::size_t length)
{
    std::uint8_t index[INDEX_ENTRY_BYTES] = {};
    for (int i = 0; i < 4; ++i)
        index[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    Directory().write("anim.idx", index, sizeof index);
    Directory().writeAt("anim.mul", ANIM_FILE_BYTES, 0, record, length);
    CDHDCache::DataChanged();
}

// Every data file exists (a maximum install needs them all); only the animations matter. The
// cache maps them once.
bool Prepare()
{
    for (const CACHE_INFO& info : cacheInfo) {
        const std::vector<std::uint8_t> empty(info.recordSize > 0 ? static_cast<std::size_t>(info.recordSize) : 1);
        Directory().write(info.name, empty.data(), empty.size());
    }
    WriteAnimation(nullptr, 0);
    FileManager::startup();
    FileManager::addSearchPath(Directory().path().c_str(), true, false);
    CApp::hdConfig = 1;
    CDHDCache::startup();
    CDHDCache::Init();
    return true;
}

void Paint(const ANIM_FRAME& frame, const std::uint8_t* place)
{
    std::vector<std::uint16_t> pixels(SIDE * SIDE);
    GraphicManager::pMainBitmap = pixels.data();
    screenWidth = SIDE;
    theScreenX = theScreenY = 0;
    const int mirror = (place[0] >> 3) & 1;
    const int hueWord = (place[0] & 0x30) << 10 | place[1];
    const RECT clip{place[2] % 16, place[3] % 16, SIDE - place[2] % 16, SIDE - place[3] % 16};
    const int x = place[2] % SIDE, y = place[3] % SIDE;
    DrawAnimFrame(mirror, hueWord, x, y, &clip, frame);
    DrawAnimShadow(mirror, x, y, &clip, frame);
    sitDrawer.Begin(clip, 0, 0, mirror, 2 * (place[1] & 3));
    sitDrawer.Draw(hueWord, frame);
    (void)sitDrawer.PixelAt(x, y);
    GraphicManager::pMainBitmap = nullptr;
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);)
        for (int i = 0; i < run.length; ++i)
            (void)PaletteColour(frame.palette, run.pixels[i]);
}

void ThroughTheCache(const std::uint8_t* place, const std::uint8_t* record, std::size_t length, int frameNumber)
{
    WriteAnimation(record, length);
    std::int32_t served = 0;
    const std::uint8_t* item = CDHDCache::GetCacheItem(ANIM_IDX, ANIM_MUL, 0, &served, nullptr);
    std::unique_ptr<fuzz::PoisonedAround> guard;
    if (item != nullptr) {
        if (static_cast<std::size_t>(served) != length)
            fuzz::Fail("the entry served is not the record");
        guard = std::make_unique<fuzz::PoisonedAround>(item, ANIM_FILE_BYTES, item, length);
    }
    (void)AnimFrameCount(0);
    ANIM_FRAME frame;
    if (FindAnimFrame(0, frameNumber, frame))
        Paint(frame, place);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    if (size < HEADER_BYTES || size - HEADER_BYTES > ANIM_FILE_BYTES)
        return 0;
    const std::uint8_t* record = data + HEADER_BYTES;
    const std::size_t length = size - HEADER_BYTES;
    const int frameNumber = data[0] & 7;

    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length == 0 ? 1 : length]);
    if (length != 0)
        std::memcpy(copy.get(), record, length);
    ANIM_FRAME frame;
    (void)ReadAnimFrameCount(copy.get(), length);
    if (ReadAnimFrame(copy.get(), length, frameNumber, frame))
        Paint(frame, data);

    ThroughTheCache(data, record, length, frameNumber);
    return 0;
}
