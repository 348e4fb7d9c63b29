// The handlers of the packets that move the player or answer its step requests, that make the
// server walk the player along a path, and that report following and grouping. The step protocol
// itself is the world model's (world/movemanager.h); these handlers unpack and check.
//
// Direction bytes keep only their facing and run bit before anything uses them; positions must
// lie on the map.

#include "app/app.h"
#include "foundation/ekreport.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "gui/weathermanager.h"
#include "world/mapmanager.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/pathmanager.h"
#include "world/player.h"

namespace {

// Keeps bits 0-2 and bit 7: 0xCB becomes 0x83, facing 3 with the run bit, so a masked byte is
// 0x00-0x07 or 0x80-0x87.
constexpr std::uint8_t DIRECTION_BITS = 0x87;
constexpr int MESSAGE_HUE = 0;
constexpr int MESSAGE_FONT = 3;
// These two values are codes only while the packet's first field is 0; otherwise the same field
// carries the serial of a group member.
constexpr std::uint32_t ILLEGAL_GROUP = 0;
constexpr std::uint32_t REMOVED_FROM_GROUP = 1;

// The limits are exclusive: x == MAP_WIDTH or y == MAP_HEIGHT is already off the map.
bool OnTheMap(int x, int y)
{
    return x >= 0 && x < MapManager::MAP_WIDTH && y >= 0 && y < MapManager::MAP_HEIGHT;
}

// False, with a warning, for a position off the map.
bool PositionOnTheMap(int x, int y, const char* where)
{
    if (OnTheMap(x, y))
        return true;
    EKReport::warning("%s: position %d,%d is off the map; ignored.\n", where, x, y);
    return false;
}

// A map number this client has no data for becomes map 0, with a warning.
int MapThatExists(int area, const char* where)
{
    // Only the upper end is tested, so a caller must not pass a negative number; the one caller
    // here widens an unsigned 16-bit field.
    if (area < MapManager::NUM_MAPS)
        return area;
    EKReport::warning("%s: map %d does not exist; map 0 is used.\n", where, area);
    return 0;
}

// Shows the text over the player's own object; without a player object the text is dropped.
void PlayerSays(const char* text)
{
    if (pPlayerObject != nullptr)
        pPlayerObject->Bark(text, MESSAGE_HUE, MESSAGE_FONT, nullptr, 0);
}

}  // namespace

// Places the player where the server says, with a new body, hue, status and map. Everything is
// read and checked before any state changes, so a dropped packet leaves the player, the map and
// the pending steps as they were.
void PacketManager::HandlePacket(PDSTRUCT_ZMOVE* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_ZMOVE*)";
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t body = 0, hue = 0, x = 0, y = 0, area = 0;
    std::uint8_t unused = 0, flags = 0, direction = 0;
    std::int8_t z = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &body);
    GetFromPacket(packet, &offset, &unused);
    GetFromPacket(packet, &offset, &hue);
    GetFromPacket(packet, &offset, &flags);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &area);
    GetFromPacket(packet, &offset, &direction);
    GetFromPacket(packet, &offset, &z);
    if (PacketIsBad(packet, WHERE))
        return;
    if (serial != CApp::UserID) {
        ErrorMessage("Z change received for non-player object", "Error", 0);
        return;
    }
    CPlayer* const player = pPlayerObject;
    // The player is tested first, so a position off the map is reported only when there is a
    // player to move.
    if (player == nullptr || !PositionOnTheMap(x, y, WHERE))
        return;
    ObjectWindows::CloseBankBox();
    MoveManager::fNoMove = 0;
    MapManager::point_at(x, y, z, MapThatExists(area, WHERE));
    // Remembered before anything changes, so that the removal and the re-adding below stay paired:
    // a player in the void is neither taken off the draw list nor put on it.
    const bool listed = player->inVoid == 0;
    if (listed)
        player->RemoveFromDrawList();
    player->locX = static_cast<std::int16_t>(x);
    player->locY = static_cast<std::int16_t>(y);
    player->locZ = z;
    player->objectType = body & CObj::GRAPHIC_MASK;
    player->direction = direction & DIRECTION_BITS;
    // Must follow the new position, body and direction, and come before the player is listed
    // again, so that the list receives the player with its drawing values brought up to date.
    player->FixDrawVals();
    if (listed)
        player->AddToDrawList();
    player->hue = MakeHueValid(hue);
    // Kept for the comparison below: the status windows are redrawn only when the byte differs.
    const std::uint8_t oldStatus = player->status;
    player->status = flags;
    // No step was refused here: -1 lies outside both a sequence byte (0-255) and the map positions
    // that the handler of a refused step passes.
    MoveManager::Handle_Blocked_Move(-1, -1, -1, -1);
    WeatherManager::StopAllWeather();
    if (flags != oldStatus)
        ObjectWindows::RedrawStatusWindows(player);
    // Reached only by an accepted packet; one that is dropped above leaves the flag as it was.
    MoveManager::m_syncRequested = 0;
}

void PacketManager::HandlePacket(PDSTRUCT_OK_MOVE* packet)
{
    int offset = 0;
    std::uint8_t sequence = 0;
    std::int8_t notoriety = 0;
    GetFromPacket(packet, &offset, &sequence);
    GetFromPacket(packet, &offset, &notoriety);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_OK_MOVE*)"))
        return;
    if (pPlayerObject != nullptr)
        pPlayerObject->SetNotoriety(notoriety);
    // The step is confirmed even when there is no player object to take the notoriety.
    MoveManager::Handle_Receive_Move(sequence);
}

// A refused step: the world model gets the sequence number of the step and the position the server
// holds the player at.
void PacketManager::HandlePacket(PDSTRUCT_BLOCKED_MOVE* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_BLOCKED_MOVE*)";
    int offset = 0;
    std::uint8_t sequence = 0, direction = 0;
    std::uint16_t x = 0, y = 0;
    std::int8_t z = 0;
    GetFromPacket(packet, &offset, &sequence);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &direction);
    GetFromPacket(packet, &offset, &z);
    if (PacketIsBad(packet, WHERE) || !PositionOnTheMap(x, y, WHERE))
        return;
    MoveManager::Handle_Blocked_Move(sequence, x, y, z);
    // Set after the world model has handled the refusal, so the facing sent by the server is the
    // one that stands.
    if (pPlayerObject != nullptr)
        pPlayerObject->direction = direction & DIRECTION_BITS;
}

void PacketManager::HandlePacket(PDSTRUCT_PLAYERMOVE* packet)
{
    int offset = 0;
    std::uint8_t direction = 0;
    GetFromPacket(packet, &offset, &direction);
    if (!PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_PLAYERMOVE*)"))
        DoPlayerMove(direction & DIRECTION_BITS);
}

void PacketManager::HandlePacket(PDSTRUCT_FOLLOWMOVE* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_FOLLOWMOVE*)";
    int offset = 0;
    std::uint16_t x = 0, y = 0, z = 0;
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &z);
    // Only x and y are checked against the map; z is passed on as read. A short packet fails the
    // first test, so its partly filled position is never reported as off the map.
    if (!PacketIsBad(packet, WHERE) && PositionOnTheMap(x, y, WHERE))
        PathFindTo(x, y, z);
}

void PacketManager::HandlePacket(PDSTRUCT_FOLLOW* packet)
{
    int offset = 0;
    std::uint32_t follower = 0, followed = 0;
    GetFromPacket(packet, &offset, &follower);
    GetFromPacket(packet, &offset, &followed);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_FOLLOW*)"))
        return;
    // A zero in either serial ends the following.
    if (follower == 0 || followed == 0) {
        PlayerSays("No longer following.");
        MoveManager::GroupMode = 0;
    }
    // A zero serial is not looked up. When the serial names no known object, nothing is announced
    // and GroupMode is not set to 1.
    CDynamicObj* const object = followed != 0 ? CObjectManager::GetDynamicObjById(followed) : nullptr;
    if (object != nullptr) {
        object->Bark("Now following.", MESSAGE_HUE, MESSAGE_FONT, nullptr, 0);
        MoveManager::GroupMode = 1;
    }
}

// The first field decides how the second is read: after 0 it is a reason code, after the player's
// own serial it is the new member. Other combinations, such as 0 with 5, do nothing.
void PacketManager::HandlePacket(PDSTRUCT_GROUPS* packet)
{
    int offset = 0;
    std::uint32_t first = 0, second = 0;
    GetFromPacket(packet, &offset, &first);
    GetFromPacket(packet, &offset, &second);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_GROUPS*)"))
        return;
    if (first == 0 && second == ILLEGAL_GROUP) {
        PlayerSays("Illegal group.");
    } else if (first == 0 && second == REMOVED_FROM_GROUP) {
        PlayerSays("Removed from group.");
    } else if (first != 0 && first == CApp::UserID) {
        if (CDynamicObj* member = CObjectManager::GetDynamicObjById(second))
            member->Bark("Now grouped.", MESSAGE_HUE, MESSAGE_FONT, nullptr, 0);
    }
}
