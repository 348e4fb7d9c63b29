// Fuzz target of the animation records as the data files hand them over: whatever bytes an entry
// of "anim.idx"/"anim.mul" holds, a frame is either refused or found sound, and drawing it, its
// shadow and its seated picture and walking its runs stay inside the record and the pictures.
//
// Input: byte 0 chooses the frame (bits 0-2), mirroring (bit 3) and the shade and partial flags of
// the hue word (bits 4 and 5); byte 1 the hue number; bytes 2 and 3 place the anchor; the rest is
// the record. The record is written as entry 0 and placed at the end of "anim.mul" on a page
// boundary, so that a read past it faults; the same bytes are also read from a heap block of
// exactly their length (AddressSanitizer sees a read past it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/filemanager.h"
#include "platform/platform.h"
#include "render/animframe.h"
#include "render/graphicmanager.h"
#include "render/sitdrawer.h"
#include "world/dhdcache.h"
#include "world/worldview.h"

namespace {

constexpr std::size_t HEADER_BYTES = 4;
constexpr std::size_t PAGE = 4096;
constexpr int SIDE = 64;

char directory[] = "/tmp/ekfuzz-anim.XXXXXX";

std::string PathOf(const char* name)
{
    return std::string(directory) + "/" + name;
}

void Write(const char* name, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(PathOf(name).c_str(), "wb");
    if (file == nullptr || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()))
        std::abort();
    std::fclose(file);
}

void RemoveDirectory()
{
    for (const CACHE_INFO& info : cacheInfo)
        std::remove(PathOf(info.name).c_str());
    ::rmdir(directory);
}

// Every data file exists (a maximum install needs them all); only the animations matter.
bool Prepare()
{
    if (::mkdtemp(directory) == nullptr)
        std::abort();
    std::atexit(RemoveDirectory);
    for (const CACHE_INFO& info : cacheInfo)
        Write(info.name, std::vector<std::uint8_t>(info.recordSize > 0 ? static_cast<std::size_t>(info.recordSize) : 1));
    FileManager::startup();
    FileManager::addSearchPath(directory, true, false);
    CApp::hdConfig = 1;
    return true;
}

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The record as entry 0, ending on a page boundary of the data file.
void WriteAnimation(const std::uint8_t* record, std::size_t length)
{
    const std::size_t padding = (PAGE - length % PAGE) % PAGE;
    std::vector<std::uint8_t> data(padding, 0);
    data.insert(data.end(), record, record + length);
    std::vector<std::uint8_t> index;
    PutU32(index, static_cast<std::uint32_t>(padding));
    PutU32(index, static_cast<std::uint32_t>(length));
    PutU32(index, 0);
    Write("anim.idx", index);
    Write("anim.mul", data);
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
    sitDrawer.ApplyChairShift();
    (void)sitDrawer.PixelAt(x, y);
    GraphicManager::pMainBitmap = nullptr;
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);)
        for (int i = 0; i < run.length; ++i)
            (void)PaletteColour(frame.palette, run.pixels[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    if (size < HEADER_BYTES)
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

    WriteAnimation(record, length);
    CDHDCache::startup();
    CDHDCache::Init();
    (void)AnimFrameCount(0);
    if (FindAnimFrame(0, frameNumber, frame))
        Paint(frame, data);
    CDHDCache::shutdown();
    return 0;
}
