// Fuzz target of the window layout file ("desktop.ek1"), as a damaged or planted file could hold
// it, read into a window manager whose openers make plain windows for every kind the file names.
// Whatever the file holds, the queue never holds more than its records, and everything the
// reading leaves (the windows' places, the queued records, the chat defaults, the stick position
// and the game area) lies within the limits that the windows take.
//
// Input: byte 0, bit 0 set: the file is the player's serial followed by the rest of the input
// (so that the records are read); clear: the rest of the input is the whole file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/app.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "fuzzsupport.h"
#include "gui/desktop.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "gui/windowhooks.h"
#include "platform/platform.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace {

constexpr std::uint32_t PLAYER = 0x00012345;
constexpr std::int32_t EXTENT = 65535;
constexpr std::uint8_t PLAYER_HEADER = 0x01;

const fuzz::ScratchDirectory& Scratch()
{
    static const fuzz::ScratchDirectory scratch("desktop");
    return scratch;
}

CGump* PlainWindow(int x, int y)
{
    return EK_NEW CGump(x, y, nullptr, nullptr, 0, 100, 100);
}

bool Prepare()
{
    CreatePointerManager();
    CObjectManager::startup();
    CGumpManager::startup();
    pPlayerObject = EK_NEW CPlayer(PLAYER, 400, 0);
    CApp::currentChar = 0;
    gumpOpeners.journal = [] { return PlainWindow(0, 0); };
    gumpOpeners.status = [](CDynamicObj*, int) { return PlainWindow(0, 0); };
    desktopWindows.spellIcon = [](int x, int y, int) { return PlainWindow(x, y); };
    desktopWindows.fighting = [](int x, int y) { return PlainWindow(x, y); };
    windowHooks.sendChatOpen = [] {};
    return true;
}

void StartFileService()
{
    FileManager::shutdown();
    FileManager::startup();
    FileManager::addSearchPath(Scratch().path().c_str(), true, false);
}

bool Within(std::int32_t value)
{
    return value >= -EXTENT && value <= EXTENT;
}

void CheckWhatWasRead()
{
    if (CGumpManager::numDesktopItems < 0 || CGumpManager::numDesktopItems > MAX_DESKTOP_ITEMS)
        fuzz::Fail("a queue of waiting records beyond its size");
    for (int i = 0; i < CGumpManager::numDesktopItems; ++i) {
        const DESKTOP_ITEM& item = CGumpManager::desktopItems[i];
        if ((item.type != DSK_PAPERDOLL && item.type != DSK_SKILLS) || !Within(item.x) || !Within(item.y) ||
            (item.minimized != 0 && item.minimized != 1))
            fuzz::Fail("a queued record that no window takes");
    }
    if ((CGumpManager::fLoadingDesktop != 0) != (CGumpManager::numDesktopItems > 0))
        fuzz::Fail("a layout still loading with nothing queued");
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (!Within(window->x) || !Within(window->y))
            fuzz::Fail("a window placed beyond the screen's reach");
    if (!Within(HelpGump::stickAtX) || !Within(HelpGump::stickAtY) || !Within(chatDefaultX) || !Within(chatDefaultY))
        fuzz::Fail("a remembered place beyond the screen's reach");
    if (chatDefaultW < 0 || chatDefaultW > EXTENT || chatDefaultH < 0 || chatDefaultH > EXTENT ||
        chatDefaultLR < 0 || chatDefaultLR > chatDefaultW || chatDefaultTB < 0 || chatDefaultTB > chatDefaultH)
        fuzz::Fail("chat defaults outside the chat window's sizes");
    if (screenLeft < 0 || screenTop < 0 || screenLeft + GAME_AREA_WIDTH > std::max(screenWidth, GAME_AREA_WIDTH) ||
        screenTop + GAME_AREA_HEIGHT > std::max(screenHeight, GAME_AREA_HEIGHT))
        fuzz::Fail("a game area outside the window");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    StartFileService();
    fuzz::InputParts input(data, size);
    const std::uint8_t kind = input.byte();
    std::size_t restSize = 0;
    const std::uint8_t* rest = input.rest(restSize);
    std::vector<std::uint8_t> file;
    if ((kind & PLAYER_HEADER) != 0)
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<std::uint8_t>(PLAYER >> shift));
    if (rest != nullptr)
        file.insert(file.end(), rest, rest + restSize);
    Scratch().write("desktop.ek1", file.data(), file.size());
    CGumpManager::LoadDesktop();
    CheckWhatWasRead();
    DESKTOP_ITEM item;
    while (CGumpManager::TakeDesktopItem(DSK_PAPERDOLL, &item) || CGumpManager::TakeDesktopItem(DSK_SKILLS, &item)) {
    }
    if (CGumpManager::numDesktopItems != 0 || CGumpManager::fLoadingDesktop != 0)
        fuzz::Fail("a queue that its windows cannot empty");
    CGumpManager::ClearDesktop();
    return 0;
}
