#include "client/entry.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "foundation/configurationmanager.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/performancemanager.h"
#include "foundation/pointermanager.h"
#include "frontend/mainmenugump.h"
#include "gui/gumpmanager.h"
#include "gui/inputwindow.h"
#include "gui/mousemanager.h"
#include "gui/mousethread.h"
#include "gui/sequence.h"
#include "ingame/textmanager.h"
#include "net/clientsock.h"
#include "net/netinfo.h"
#include "net/packetmanager.h"
#include "platform/framebuf.h"
#include "platform/idlewait.h"
#include "platform/musicmanager.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "platform/tickschedule.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/skipdrawhandler.h"
#include "render/thelightthingie.h"
#include "gui/weathermanager.h"
#include "world/animcrap.h"
#include "world/combatmanager.h"
#include "world/dhdcache.h"
#include "world/mapmanager.h"
#include "world/mzuderinager.h"
#include "world/objectmanager.h"
#include "world/pathmanager.h"
#include "world/player.h"
#include "world/regionmanager.h"
#include "world/versionmanager.h"

namespace {

struct Service {
    void (*start)();
    void (*stop)();
};

// The managers in the order they start; each stops in the reverse order through atexit.
constexpr Service MANAGERS[] = {
    {MouseManager::startup, MouseManager::shutdown},
    {GraphicManager::startup, GraphicManager::shutdown},
    {DrawMapThingie::startup, DrawMapThingie::shutdown},
    {DrawManager::startup, DrawManager::shutdown},
    {TextManager::startup, TextManager::shutdown},
    {MapManager::startup, MapManager::shutdown},
    {SkipDrawHandler::startup, SkipDrawHandler::shutdown},
    {CVersionManager::startup, CVersionManager::shutdown},
    {HueManager::startup, HueManager::shutdown},
    {FontManager::startup, FontManager::shutdown},
    {CObjectManager::startup, CObjectManager::shutdown},
    {CGumpManager::startup, CGumpManager::shutdown},
    {PacketManager::startup, PacketManager::shutdown},
    {CApp::startup, CApp::shutdown},
    {CDHDCache::startup, CDHDCache::shutdown},
    {MusicManager::startup, MusicManager::shutdown},
    {SoundManager::startup, SoundManager::shutdown},
    {PathManager::startup, PathManager::shutdown},
    {CombatManager::startup, CombatManager::shutdown},
    {MzudeRinager::startup, MzudeRinager::shutdown},
    {RegionManager::startup, RegionManager::shutdown},
    {WeatherManager::startup, WeatherManager::shutdown},
    {animCrap::startup, animCrap::shutdown},
    {thelightthingie::startup, thelightthingie::shutdown},
};

void StartRuntimeServices()
{
    EKReport::start();
    std::atexit(EKReport::stop);
    EKReport::error("reached main!\n");
    PerformanceManager::start();
    std::atexit(PerformanceManager::stop);
    MemoryManager::startup();
    std::atexit(MemoryManager::shutdown);
    CreatePointerManager();
    std::atexit(DeletePointerManager);
    FileManager::startup();
    std::atexit(FileManager::shutdown);
    ConfigurationManager::start();
    std::atexit(ConfigurationManager::stop);
    ConfigurationManager::loadFromFile("ek.cfg");
}

// Windows point at world objects, the data cache's art and effect sequences, so every window goes
// before any of those: after the main loop, before the run's objects are deleted, and, when the
// quit command ends the program from inside the loop, first in the exit chain. From here on the
// program is shutting down: nothing redraws and no effect plays on.
void CloseEveryWindow()
{
    programShutdown = 1;
    CGumpManager::DeleteAllGumps();
    ResetSequenceRecorder();
}

void StartManagers()
{
    for (const Service& manager : MANAGERS) {
        manager.start();
        std::atexit(manager.stop);
    }
    std::atexit(CloseEveryWindow);
}

void LoadStartData()
{
    // The settings that name highlight colours were read after the hues were loaded.
    HueManager::ResolveHighlightColours();
    CApp::readLists();
    CDHDCache::Init();
    LoadVersionFile();
    CApp::LoadPlayerFile();
}

// Tries the preferred depth, then the other one; on failure reports and deletes the frame buffer.
bool OpenMainDisplay()
{
    const int secondDepth = OtherDepth(PreferredDepth());
    if (OpenAtEitherDepth(*frameBuf, screenWidth, screenHeight) != 0)
        return true;
    std::fprintf(stderr, "linstuff,main: Failed to initialize %dx%dx%d display.\n", screenWidth, screenHeight,
                 secondDepth);
    delete frameBuf;
    frameBuf = nullptr;
    return false;
}

void SetUpWindows()
{
    MouseManager::LoadCursorArt();
    MouseManager::ShowGraphicalMouse(1);
    if (doShowIntro)
        ShowIntroAnim();
    SoundManager::Init();
    CGumpManager::ResizeWindow();
    GraphicManager::Graphic_Setup();
    OpenMainMenu();
}

// The thread that draws the cursor between frames, when the setting asks for it.
class MouseThread {
public:
    void Start()
    {
        if (!mouseThread)
            return;
        const int failure = ::pthread_create(&handle, nullptr, MouseThreadFunc, nullptr);
        if (failure != 0)
            EKReport::error("ClientMain: cannot start the mouse thread: %s\n", std::strerror(failure));
        running = failure == 0;
    }
    // The thread ends by itself once programShutdown is set.
    void Join()
    {
        if (running)
            ::pthread_join(handle, nullptr);
        running = false;
    }

private:
    pthread_t handle{};
    bool running = false;
};

// A pass that left nothing to do sleeps until the window or the connection has input for the next
// one, or the next tick is due; the passes and their order of work stay as they were.
void WaitForNextPass(const TickSchedule& schedule)
{
    const WAIT_DESCRIPTOR sources[] = {frameBuf->WaitDescriptor(), CApp::pSock->WaitDescriptor()};
    WaitForWork(sources, schedule.MillisecondsToNextTick(GetTickCount(), CApp::FrameTime));
}

void RunMainLoop(TickSchedule& schedule)
{
    while (programShutdown == 0) {
        frameBuf->HandleEvents();
        SoundManager::Update();
        CApp::pSock->SelectPoll();
        SoundManager::Update();
        if (schedule.RunDue(GetTickCount(), CApp::FrameTime, frameSkipping, CApp::TimerUpdate))
            PerformanceManager::update();
        if (programShutdown == 0)
            WaitForNextPass(schedule);
    }
}

void DeleteRunObjects(CNetInfo* netInfo)
{
    delete pPlayerObject;
    pPlayerObject = nullptr;
    delete CApp::pInputWindow;
    CApp::pInputWindow = nullptr;
    delete CApp::pSock;
    CApp::pSock = nullptr;
    delete frameBuf;
    frameBuf = nullptr;
    delete netInfo;
}

}  // namespace

int ClientMain(FrameBufFactory createFrameBuf, std::span<const TickStep> tickWork)
{
    InstallLayerHooks();
    TakeStopSignalsAsCloseRequest();
    CApp::tickWork = tickWork;
    StartRuntimeServices();
    StartManagers();
    myTimeZone = LocalTimeZoneHours();
    LoadStartData();

    frameBuf = createFrameBuf();
    if (frameBuf == nullptr)
        return 1;
    if (!OpenMainDisplay())
        return 1;
    SetUpWindows();
    CNetInfo* netInfo = EK_NEW CNetInfo();
    CApp::pInputWindow = EK_NEW CInputWindow();
    CApp::pInputWindow->Init();
    CApp::pSock = EK_NEW CClientSock();

    TickSchedule schedule(GetTickCount());
    MouseThread cursorThread;
    cursorThread.Start();
    LanguageManager::startup();
    EKReport::rawMessage("Main Program Loop. Start.\n");
    // The whole start-up is on disk before play begins.
    EKReport::flush();

    RunMainLoop(schedule);

    EKReport::rawMessage("Main Program Loop. Start.\n");
    LanguageManager::shutdown();
    cursorThread.Join();
    SoundManager::Disable();
    CloseEveryWindow();
    DeleteRunObjects(netInfo);
    if (journalfp != nullptr) {
        std::fclose(journalfp);
        journalfp = nullptr;
    }
    return 0;
}
