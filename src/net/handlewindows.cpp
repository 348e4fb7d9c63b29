// The windows the server opens for an object: containers, the spell book and the other windows of
// the window manager by window id (0x24), a mobile's paperdoll (0x88), and the course window of a
// map item (0x90) with the pin commands that keep it current (0x56).

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "frontend/coursegump.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "ingame/paperdollgump.h"
#include "ingame/spellbookgump.h"
#include "ingame/textmanager.h"
#include "net/packetmanager.h"
#include "net/packetserials.h"
#include "platform/platform.h"
#include "render/gumpart.h"
#include "world/containerobj.h"
#include "world/mapobj.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/player.h"

namespace {

// Turns the server's window requests into windows that are opened, raised, repainted or deleted.
// Every handler reads its fields first and returns on a bad packet before using them. The general
// request is split by window id: the spell book and the two maps have helpers of their own, and
// other ids go to CGumpManager::OpenGump. The course window ties two handlers together: one opens
// it for a map object, and the map commands later reach it through that object's pMapGump, so they
// do nothing while no course is shown.
constexpr std::uint32_t NO_OBJECT = 0xFFFFFFFFu;
constexpr std::uint16_t SPELL_BOOK = 0xFFFF;
constexpr std::uint16_t PAPERDOLL = 10;
constexpr std::uint16_t BUY_WINDOW = 48;
constexpr std::uint16_t SMALL_MAP = 5010;
constexpr std::uint16_t LARGE_MAP = 5011;
constexpr std::uint16_t PLAIN_ART = 500;
constexpr std::uint16_t PLAIN_ART_2 = 501;
constexpr std::uint32_t MAP_OPEN = 1;
constexpr std::uint32_t MAP_CLOSE = 0;
// The course window's commands of 0x56 beyond the pin commands.
constexpr std::uint8_t EDIT_MODE = 7;
constexpr std::uint8_t EDIT_DENIED = 8;
constexpr int MESSAGE_FONT = 3;

// The player's own serial is answered from pPlayerObject once that is set; any other serial goes
// to the object manager, and the result can be null.
CDynamicObj* FindObject(std::uint32_t serial)
{
    if (serial == CApp::UserID && pPlayerObject != nullptr)
        return pPlayerObject;
    return CObjectManager::GetDynamicObjById(serial);
}

// A spell book is a container: its open window repaints, else one opens. A container shown by
// another kind of window keeps that window.
void OpenSpellBook(CDynamicObj* object, std::uint32_t serial)
{
    // This test also guards the cast below, which is valid only for a container.
    if (object == nullptr || !object->IsContainer()) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP*): 0x%08X is no container, so no spell "
                          "book opens.\n",
                          serial);
        return;
    }
    CGump* const open = static_cast<CContainerObj*>(object)->pContainerGump;
    if (open == nullptr) {
        (EK_NEW CSpellBookGump(-1, -1, object))->PutInGump(nullptr);
    } else if (!IsLiveGump(open, __FILE__, __LINE__) || !open->IsSpellBookGump()) {
        // The pointer is checked for being live before IsSpellBookGump is called on it, so the
        // order of the two tests matters. Only a window that passes both reaches the cast in the
        // last branch.
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP*): 0x%08X is shown by another window, so "
                          "no spell book opens.\n",
                          serial);
    } else {
        static_cast<CSpellBookGump*>(open)->RedrawFrame();
    }
}

// For the map ids the serial field is a switch and not an object: 1 opens the map, 0 closes the
// radar window if there is one, and other values do nothing. Opening passes on whatever object was
// found for that number, null included.
void ToggleMap(CDynamicObj* object, std::uint32_t serial, std::uint16_t id)
{
    if (serial == MAP_OPEN) {
        CGumpManager::OpenGump(object, id, nullptr, 0);
    } else if (serial == MAP_CLOSE && CGumpManager::pRadarGump != nullptr) {
        delete CGumpManager::pRadarGump;
        // Cleared after the delete, so that a second close finds null and does not delete the
        // window again.
        CGumpManager::pRadarGump = nullptr;
    }
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t id = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &id);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP*)"))
        return;
    // This comes before the lookup and the split by id, so with this serial even the spell book
    // and map ids go straight to OpenGump with a null object.
    if (serial == NO_OBJECT) {
        CGumpManager::OpenGump(nullptr, id, nullptr, 0);
        return;
    }
    // A null result is not refused here, because the map ids work without an object; each branch
    // below deals with null in its own way.
    CDynamicObj* const object = FindObject(serial);
    if (id == SPELL_BOOK) {
        OpenSpellBook(object, serial);
        return;
    }
    if (id == SMALL_MAP || id == LARGE_MAP) {
        ToggleMap(object, serial, id);
        return;
    }
    if (id == PAPERDOLL || id == BUY_WINDOW)
        CGumpManager::OpenGump(object, id, nullptr, 0);
    // The two plain art ids open even for a null object, whereas the branch after them insists on
    // a container.
    if (id == PLAIN_ART || id == PLAIN_ART_2)
        CGumpManager::OpenGump(object, id, nullptr, 0);
    else if (object != nullptr && object->IsContainer())
        CGumpManager::OpenGump(object, id, nullptr, 1);
}

// A mobile's doll opens at the top right corner, sized by the art the server names for it (the
// player's, or another mobile's); an open one is raised.
void PacketManager::HandlePacket(PDSTRUCT_OPEN_PAPERDOLL* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_OPEN_PAPERDOLL*)";
    int offset = 0;
    std::uint32_t serial = 0;
    // One byte more than the field, left at 0, ends a title that uses its full width.
    char title[CPaperdollGump::TITLE_BYTES + 1] = {};
    std::uint8_t flags = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, title, CPaperdollGump::TITLE_BYTES);
    GetFromPacket(packet, &offset, &flags);
    if (PacketIsBad(packet, WHERE))
        return;
    CMobile* const mobile = FindMobile(serial);
    if (mobile == nullptr)
        return;
    // For a doll already open, the packet's title and flags are not used; they only reach a newly
    // made window.
    if (CGump* open = CGumpManager::GumpIsOpen(mobile, 1, 0, CGumpManager::contains)) {
        open->MaximizeParentGump();
        open->MoveToTop(0);
        return;
    }
    const int art = mobile->IsPlayer() ? CPaperdollGump::OWN_WINDOW_ART : CPaperdollGump::OTHER_WINDOW_ART;
    // The width is needed before the window exists, since it sets the left edge: on a screen 800
    // wide, art 260 wide starts at x 540. A width of 0 or less is treated as missing art.
    const GumpSize size = GumpArtSize(art);
    if (size.width <= 0 || !PaperdollArtExists()) {
        EKReport::warning("%s: the paperdoll's art is missing; nothing is opened.\n", WHERE);
        return;
    }
    (EK_NEW CPaperdollGump(screenWidth - size.width, 0, nullptr, mobile, title, flags))->PutInGump(nullptr);
}

// All the checks come before the old window is deleted, so a refused packet leaves the course that
// is shown in place.
void PacketManager::HandlePacket(PDSTRUCT_OPEN_COURSEGUMP* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t art = 0;
    std::uint16_t area[4] = {};
    std::uint16_t mapWidth = 0, mapHeight = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &art);
    for (std::uint16_t& corner : area)
        GetFromPacket(packet, &offset, &corner);
    GetFromPacket(packet, &offset, &mapWidth);
    GetFromPacket(packet, &offset, &mapHeight);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_OPEN_COURSEGUMP*)"))
        return;
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    // IsMap must hold for the cast that follows; art numbers below RESIZABLE_ART and art without a
    // width are refused as well.
    if (object == nullptr || !object->IsMap() || art < CCourseGump::RESIZABLE_ART || GumpArtSize(art).width == 0)
        return;
    auto* const map = static_cast<CMapObj*>(object);
    // One window a map: a new course replaces the one shown.
    if (map->pMapGump != nullptr)
        ObjectWindows::DeleteMapWindow(map->pMapGump);
    auto* window = EK_NEW CCourseGump(0, 0, art, map, area[0], area[1], area[2], area[3], mapWidth, mapHeight);
    window->PutInGump(nullptr);
}

void PacketManager::HandlePacket(PDSTRUCT_MAP_COMMAND* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint8_t command = 0, value = 0;
    // Signed, so a position can also be negative before the map's offset is added.
    std::int16_t x = 0, y = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &command);
    GetFromPacket(packet, &offset, &value);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_MAP_COMMAND*)"))
        return;
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    if (object == nullptr || !object->IsMap())
        return;
    auto* const map = static_cast<CMapObj*>(object);
    CGump* const shown = map->pMapGump;
    // The map's window may be absent, no longer live or of another kind; the tests run in that
    // order, so that IsCourseGump is called only on a live window.
    if (shown == nullptr || !IsLiveGump(shown, __FILE__, __LINE__) || !shown->IsCourseGump())
        return;
    auto* const course = static_cast<CCourseGump*>(shown);
    // The range test relies on the pin commands being numbered without gaps from PIN_APPEND to
    // PIN_CLEAR.
    if (command >= CMapObj::PIN_APPEND && command <= CMapObj::PIN_CLEAR) {
        // Positions are shifted by MAP_LEFT and MAP_TOP on the way in, so an x of 10 reaches the
        // map object as 10 + MAP_LEFT. The map object takes the change first and the window is
        // redrawn after it.
        map->HandleCommand(command, value, x + CCourseGump::MAP_LEFT, y + CCourseGump::MAP_TOP);
        course->RedrawFrame();
    } else if (command == EDIT_MODE) {
        // Only a value of 1 turns editing on; 0 turns it off, and so does any other number, such
        // as 2.
        course->SetEditMode(value == 1);
    } else if (command == EDIT_DENIED) {
        // A denial only shows this text; the window's edit mode is left as it was.
        TextManager::ShowTextMessage(0, MESSAGE_FONT, "Request to edit denied.");
    }
}
