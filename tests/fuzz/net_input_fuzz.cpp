// Fuzz target of the input stage: Huffman decoding, framing, groups and dispatch, on bytes as a
// server could send them, in reads of varying sizes, and the handlers they reach: the login road
// (server lists, account answers, relays, character lists, world entry), the packets that create,
// move, dress, fill, destroy and target objects and that move the player, acting on the sample
// world, the effects and the environment (effects, moving objects, actions, the sequence
// recorder, sounds, weather, light, the game clock), whose effects then run a few ticks, and the
// server's texts, the windows it opens for objects (the minimap among them), the tips and
// notices, the hue picker, the profile and the death packet, the chat (its window, drop-down lists
// and dialogs in the sample "chat" texts) and the course window of a map item, with the sample
// world's fonts, the journal and the in-game windows.
//
// Input: byte 0 chooses the stream (bit 0: compressed, as from a game server; bit 1: the relay's
// connections succeed without reaching the network, else they fail) and the sizes of the reads
// (the other bits seed them); the rest is the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "datagen/dataset.h"
#include "datagen/sampleworld.h"
#include "foundation/filemanager.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "fuzzsupport.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "gui/sequence.h"
#include "gui/weathermanager.h"
#include "ingame/ingamewindows.h"
#include "ingame/textmanager.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "net/loginscreens.h"
#include "net/loginwindows.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "world/worldview.h"
#include "net/targeting.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/dirtyrects.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/unicodefont.h"
#include "world/animcrap.h"
#include "world/combatmanager.h"
#include "world/dhdcache.h"
#include "world/dynamicobj.h"
#include "world/expectedcorpse.h"
#include "world/mapmanager.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/pathmanager.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/verdata.h"

namespace {

namespace world = datagen::world;

// The player's serial of the seeds.
constexpr std::uint32_t PLAYER_SERIAL = 0x00000100;

// The login road's windows of the running program (one status or message box at a time, the game
// server chooser), with an account login and a character list always open: a refusal then never
// ends the process.
class FuzzScreens : public CLoginWindows {
public:
    bool AccountLoginExists() override { return true; }
    bool CharacterListExists() override { return true; }
};

bool relaysConnect = false;

// Ticks the effects and the weather of an input run, so that flights, explosions, sequences and
// particles advance and end.
constexpr int EFFECT_TICKS = 16;

// Never the network: a relay's connection either fails or counts as made on a closed socket.
int PretendToConnect(CClientSock*, std::uint32_t, std::uint16_t)
{
    return relaysConnect ? 1 : 0;
}

void ResetTheRoad()
{
    attemptedLogin = 0;
    gotUserServer = 0;
    connectedToUserserv = 0;
    isConnected = 0;
    inGame = 0;
    connectionSeed = 0;
    while (CGumpManager::pNullBarks != nullptr)
        delete CGumpManager::pNullBarks;
    ResetSequenceRecorder();
    CGumpManager::ResetMissiles();
    WeatherManager::StopAllWeather();
    WeatherManager::currentIntensity = 0;
    darkness = 0;
    // The windows an input opened (containers, the death menu) go with it.
    CGumpManager::modalGump = nullptr;
    while (CGumpManager::contains != nullptr)
        delete CGumpManager::contains;
    fadingScreen = 0;
}

void RunEffects()
{
    for (int tick = 0; tick < EFFECT_TICKS; ++tick) {
        WeatherManager::UpdateWeather();
        CGumpManager::Update();
    }
}

// The windows an input left, drawn as the next frame draws them (over the whole screen, which
// this process has none of, so no pixel reaches one): what a window paints only when it is shown,
// such as the chat boxes' lines, is painted once for the input.
void DrawWindows()
{
    RECT screen{0, 0, screenWidth, screenHeight};
    GumpWalk walk(CGumpManager::lastcontent, GumpWalk::Direction::Up);
    while (CGump* window = walk.Next())
        window->DrawGump(&screen);
}

// Every packet handed on must be whole by the packet table.
void CheckDispatched(const PDSTRUCT* packet)
{
    const std::uint8_t type = packet->Type();
    if (!IsKnownPacketType(type))
        std::abort();
    const int length = IsVariablePacket(type) ? (packet->data[1] << 8) | packet->data[2] : FixedPacketLength(type);
    if (length != packet->size || packet->size < PacketHeaderSize(type))
        std::abort();
}

// The sample data set is written once into a directory of its own, in memory where the system
// has it (fuzzsupport.h).
const fuzz::ScratchDirectory& DataDirectory()
{
    static const fuzz::ScratchDirectory directory("net");
    return directory;
}

// The folder every input runs in: the files the handlers write (the settings file of the login
// key and the tips) go there, in memory, not into libFuzzer's folder on the disk.
const fuzz::ScratchDirectory& InputDirectory()
{
    static const fuzz::ScratchDirectory directory("net-input");
    return directory;
}

// The data files open, the object manager started over the sample world's tile data and the
// draw list ready for the land around the player.
bool OpenSampleWorld()
{
    const std::string& dataDirectory = DataDirectory().path();
    std::string error;
    if (!datagen::WriteDataSet(dataDirectory, {}, error))
        std::abort();
    const fuzz::InDirectory inData(dataDirectory);
    FileManager::startup();
    CApp::hdConfig = 1;
    CDHDCache::startup();
    CDHDCache::Init();
    LoadVersionFile();
    CreatePointerManager();
    CObjectManager::startup();
    MapManager::startup();
    LoadAnimInfoFile();
    DrawMapThingie::startup();
    DrawManager::startup();
    animCrap::startup();
    CombatManager::startup();
    FontManager::startup();
    // The Unicode fonts are mapped while the data set's directory is the working directory.
    LoadUnicodeFonts();
    TextManager::startup();
    LanguageManager::startup();
    InstallInGameWindows();
    return true;
}

// Releases every object the server reported (what they hold goes with them); the land and the
// statics stay.
void ReleaseReportedObjects()
{
    for (;;) {
        CDynamicObj* object = CObjectManager::masterDynamicObjectList;
        while (object != nullptr && object == pPlayerObject)
            object = object->pNextDynamic;
        if (object == nullptr)
            return;
        object->Release();
    }
}

// Calls visit(item) for the land item of each cell within reach of the start position that has
// one, row by row.
template <typename Visit>
void ForEachStartLand(Visit visit)
{
    const int range = MapManager::LAND_RANGE;
    for (int y = world::START_Y - range; y <= world::START_Y + range; ++y)
        for (int x = world::START_X - range; x <= world::START_X + range; ++x)
            if (CDrawItem* land = WorldView::LandAt(x, y))
                visit(land);
}

// Calls visit(x, y) for each cell of the ring around the start position, row by row.
template <typename Visit>
void ForEachStartRingCell(Visit visit)
{
    const int west = world::START_X - DrawMapThingie::CORNER_DISTANCE;
    const int north = world::START_Y - DrawMapThingie::CORNER_DISTANCE;
    for (int y = north; y < north + DrawMapThingie::RING_SIZE; ++y)
        for (int x = west; x < west + DrawMapThingie::RING_SIZE; ++x)
            visit(x, y);
}

// Land is made from the map alone, which no input changes, and the start position lies far from
// the surface's edges and the dungeons: a land item of a cell within reach of the start is the
// same whenever it was made. An input that moved the map leaves what is still in reach of the
// start in the world, and it stays listed where it is: a cell's list orders land before the
// statics of its key and after those of lower keys however they came, so the statics loaded
// again list around it as around land made after them. Everything else leaves the ring the way
// its clearing takes it; a cell whose start land is not alone in it (an effect's item, the land
// of another place the map wrapped onto it) is emptied whole and its land listed again. The land
// the input took away is made again from what the first input's land was (flat or stretched, its
// tile, altitude and corners), without reading the map again to find it.
void ClearRingButStartLand()
{
    ForEachStartRingCell([](int x, int y) {
        constexpr int range = MapManager::LAND_RANGE;
        const CDrawItem* const head = WorldView::CellHead(x, y);
        if (head == nullptr)
            return;
        const bool inReach = std::abs(x - world::START_X) <= range && std::abs(y - world::START_Y) <= range;
        CDrawItem* const land = inReach ? WorldView::LandAt(x, y) : nullptr;
        if (head == land && land->next == nullptr)
            return;
        if (land != nullptr)
            land->RemoveFromDrawList();
        DrawMapThingie::ClearLoc(x & DrawMapThingie::RING_MASK, y & DrawMapThingie::RING_MASK);
        if (land != nullptr)
            land->AddToDrawList();
    });
}

struct StartCell {
    std::int16_t x = 0, y = 0, z = 0;
    std::int32_t tile = 0;
    bool stretched = false;
    std::int8_t corners[CTexTerr::NUM_CORNERS] = {};
};

// The start position's land as the first input met it, made afresh; empty until then.
std::vector<StartCell> startCells;

std::vector<StartCell> RecordStartCells()
{
    std::vector<StartCell> cells;
    ForEachStartLand([&](CDrawItem* item) {
        StartCell cell{item->locX, item->locY, item->locZ};
        if (item->IsTexTerr()) {
            const auto* land = static_cast<CTexTerr*>(item);
            cell.tile = land->tile;
            cell.stretched = true;
            std::copy(std::begin(land->corners), std::end(land->corners), cell.corners);
        } else {
            cell.tile = static_cast<CTerrain*>(item)->tile;
        }
        cells.push_back(cell);
    });
    return cells;
}

// The land of the recorded cells that have none, listed as making it from the map lists it.
void MakeStartLandAgain()
{
    for (const StartCell& cell : startCells) {
        if (WorldView::LandAt(cell.x, cell.y) != nullptr)
            continue;
        const Coords position(cell.x, cell.y, cell.z);
        CDrawItem* const land = cell.stretched ? static_cast<CDrawItem*>(NewTexTerrObj(cell.tile, position, cell.corners))
                                               : NewTerrainObj(cell.tile, position);
        land->AddToDrawList();
    }
}

// What a drawing reads of the start position's land, each item with its place in its cell's list.
std::vector<std::int32_t> StartLandPicture()
{
    std::vector<std::int32_t> picture;
    ForEachStartLand([&](CDrawItem* item) {
        int place = 0;
        for (const CDrawItem* before = WorldView::CellHead(item->locX, item->locY); before != item; before = before->next)
            ++place;
        picture.insert(picture.end(), {place, item->locX, item->locY, item->locZ, item->sortKey, item->rect.left,
                                       item->rect.top, item->rect.right, item->rect.bottom, item->screenColumn,
                                       item->screenRow, item->cellX, item->cellY, item->IsTexTerr() ? 1 : 0});
        if (!item->IsTexTerr()) {
            picture.push_back(static_cast<CTerrain*>(item)->tile);
            return;
        }
        const auto* land = static_cast<CTexTerr*>(item);
        picture.push_back(land->tile);
        picture.insert(picture.end(), std::begin(land->vertexLight), std::end(land->vertexLight));
        picture.insert(picture.end(), std::begin(land->triangleA), std::end(land->triangleA));
        picture.insert(picture.end(), std::begin(land->triangleB), std::end(land->triangleB));
        picture.insert(picture.end(), std::begin(land->corners), std::end(land->corners));
        picture.insert(picture.end(), {land->topA, land->topB, land->facesAway});
    });
    return picture;
}

// What a drawing reads of every cell of the start position's ring: each item's kind, place,
// sort key and rectangle, and the art of each object, in the order of its cell's list.
std::vector<std::int32_t> StartRingPicture()
{
    std::vector<std::int32_t> picture;
    ForEachStartRingCell([&picture](int x, int y) {
        for (const CDrawItem* item = WorldView::CellHead(x, y); item != nullptr; item = item->next) {
            const int kind = (item->IsTerrain() ? 1 : 0) | (item->IsObj() ? 2 : 0) | (item->IsDynamic() ? 4 : 0) |
                             (item->IsPlayer() ? 8 : 0);
            picture.insert(picture.end(), {x, y, kind, item->locX, item->locY, item->locZ, item->sortKey,
                                           item->rect.left, item->rect.top, item->rect.right, item->rect.bottom});
            if (item->IsObj())
                picture.push_back(static_cast<const CObj*>(item)->GetArtNumber());
        }
    });
    return picture;
}

// With EK_FUZZ_CHECK_RESET set, the start position's land each input meets must be the land the
// first input met, made afresh, and a world emptied and filled again after an input that moved
// the map must list in every cell of the ring what the first input's did.
void CheckStartWorld(bool filledAgain)
{
    if (!fuzz::CheckingResets())
        return;
    static const std::vector<std::int32_t> made = StartLandPicture();
    if (StartLandPicture() != made)
        fuzz::Fail("the start position's land kept from the last input differs from the land made afresh");
    static const std::vector<std::int32_t> ring = StartRingPicture();
    if (filledAgain && StartRingPicture() != ring)
        fuzz::Fail("the start position's ring filled again differs from the ring the first input met");
}

// Each input meets a world of nothing but the land and statics around the start position, a new
// player standing there, no queued step and no pending request. The world is emptied and filled
// again only when an input moved the map's centre.
void ResetWorld()
{
    MoveManager::ResetAll();
    MoveManager::m_syncRequested = 0;
    PathManager::DeInit();
    ReleaseReportedObjects();
    delete pPlayerObject;
    expectedCorpses.clear();
    CObjectManager::inDrag = 0;
    isTargeting = 0;
    targetFunc = nullptr;
    targMode = 0;
    targCtrl = nullptr;
    CApp::UserID = PLAYER_SERIAL;
    const bool moved = MapManager::mapx != world::START_X || MapManager::mapy != world::START_Y ||
                       MapManager::mapz != world::START_Z || MapManager::lastChunkX == MapManager::NO_WINDOW;
    if (moved) {
        CObjectManager::ResetAll();
        MapManager::ForgetLoadedBlocks();
        MapManager::mapx = world::START_X;
        MapManager::mapy = world::START_Y;
        MapManager::mapz = world::START_Z;
        WorldView::FollowPlayerCell();
        ClearRingButStartLand();
    }
    pPlayerObject = EK_NEW CPlayer(PLAYER_SERIAL, world::body::HUMAN, 0);
    pPlayerObject->ToWorld(Coords(world::START_X, world::START_Y, world::START_Z));
    if (moved) {
        MapManager::CacheInStaticObjects();
        MakeStartLandAgain();
        MapManager::point_at(world::START_X, world::START_Y, world::START_Z, 0);
    }
    if (startCells.empty())
        startCells = RecordStartCells();
    CheckStartWorld(moved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static FuzzScreens screens;
    static const bool prepared = (PacketManager::SetDispatchObserver(&CheckDispatched),
                                  CLoginScreens::Install(&screens), loginConnector = PretendToConnect,
                                  OpenSampleWorld());
    (void)prepared;
    const fuzz::InDirectory inScratch(InputDirectory().path());
    // Each input meets a new connection, with nothing left of the input before; a relay may
    // replace it in CApp::pSock while the input runs.
    ResetTheRoad();
    ResetWorld();
    CApp::pSock = EK_NEW CClientSock;
    connectedToUserserv = data[0] & 1;
    relaysConnect = (data[0] & 2) != 0;
    std::uint32_t split = data[0] | 1u;
    const std::uint8_t* stream = data + 1;
    std::size_t left = size - 1;
    while (left > 0) {
        split = split * 1103515245u + 12345u;
        std::size_t read = 1 + (split >> 16) % 4096;
        if (read > left)
            read = left;
        const int taken = CApp::pSock->AcceptInput(stream, static_cast<int>(read));
        if (taken == 0)
            break;
        stream += taken;
        left -= static_cast<std::size_t>(taken);
    }
    RunEffects();
    DrawWindows();
    delete CApp::pSock;
    CApp::pSock = nullptr;
    CClientSock::DeleteRetired();
    ResetTheRoad();
    return 0;
}
