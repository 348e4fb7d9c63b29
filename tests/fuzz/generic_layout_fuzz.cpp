// Fuzz target of the layout language of the windows the server lays out (0xB0), over the sample
// data set's arts and fonts: the layout becomes a window, which is pressed, typed into, paged and
// closed. Whatever the layout holds, the window's picture keeps within its largest and every
// read and write stays inside what it owns.
//
// Input: a part (16-bit length, then bytes) of three texts for the layout to name, each part of
// two-byte units; four bytes of where the left button goes down and up; a byte of a key to type;
// the rest is the layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "datagen/dataset.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "fuzzsupport.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "ingame/genericgump.h"
#include "render/fontmanager.h"
#include "render/huemanager.h"
#include "render/unicodefont.h"
#include "world/dhdcache.h"

namespace {

constexpr int TEXTS = 3;

const fuzz::ScratchDirectory& Scratch()
{
    static const fuzz::ScratchDirectory scratch("layout");
    return scratch;
}

bool OpenSampleData()
{
    std::string error;
    if (!datagen::WriteDataSet(Scratch().path(), {}, error))
        std::abort();
    const std::filesystem::path corpus = std::filesystem::current_path();
    std::filesystem::current_path(Scratch().path());
    FileManager::startup();
    CApp::hdConfig = 1;
    CDHDCache::startup();
    CDHDCache::Init();
    HueManager::startup();
    FontManager::startup();
    LoadUnicodeFonts();
    MouseManager::startup();
    CGumpManager::startup();
    std::filesystem::current_path(corpus);
    return true;
}

std::vector<std::uint16_t> Units(const std::uint8_t* bytes, std::size_t size)
{
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
    units.push_back(0);
    return units;
}

void Check(const GenericGump* window)
{
    if (window->width < 1 || window->height < 1 || window->width > GenericGump::MAX_FRAME ||
        window->height > GenericGump::MAX_FRAME)
        fuzz::Fail("the window's picture is outside its limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = OpenSampleData();
    (void)ready;
    fuzz::InputParts input(data, size);
    std::vector<std::vector<std::uint16_t>> texts;
    std::vector<const std::uint16_t*> list;
    for (int i = 0; i < TEXTS; ++i) {
        std::size_t length = 0;
        const std::uint8_t* part = input.part(length);
        texts.push_back(Units(part, length));
    }
    for (const std::vector<std::uint16_t>& text : texts)
        list.push_back(text.data());
    const int downX = input.byte(), downY = input.byte(), upX = input.byte(), upY = input.byte();
    const int key = input.byte();
    std::size_t layoutSize = 0;
    const std::uint8_t* layoutBytes = input.rest(layoutSize);
    const std::string layout(reinterpret_cast<const char*>(layoutBytes), layoutSize);

    auto* window = EK_NEW GenericGump(0, 0, layout.c_str(), list.data(), TEXTS, 1, 2);
    Check(window);
    window->HandleLButtonDown(downX, downY);
    if (CGumpManager::contains == window) {
        window->HandleChar(key);
        window->HandleChar(8);
        window->HandleLButtonUp(upX, upY);
    }
    if (CGumpManager::contains == window) {
        Check(window);
        window->HandleKeyboardRelease();
        window->HandleRButtonUp(0, 0);
    }
    while (CGumpManager::contains != nullptr)
        delete CGumpManager::contains;
    CGumpManager::ReleaseKybdCapture();
    MouseManager::SetCapture(nullptr);
    return 0;
}
