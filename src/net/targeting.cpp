#include "net/targeting.h"

#include "app/app.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "world/bigmobcomponent.h"
#include "world/containerobj.h"

void (*targetFunc)(CDrawItem* target) = nullptr;
std::int32_t targType = 0;
std::uint8_t targMode = 0;
TARGETING_HOOKS targetingHooks;

namespace {

constexpr std::uint8_t TARGET_OBJECT = 0;
constexpr std::uint8_t TARGET_PLACE = 1;

struct TARGET_ANSWER {
    std::uint8_t kind;
    std::uint32_t serial;
    std::int16_t x;
    std::int16_t y;
    std::int16_t z;
    std::uint16_t graphic;
};

void SendTargetAnswer(const TARGET_ANSWER& answer)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_TARGET> packet;
    PacketManager::MakePacket(&packet, answer.kind, static_cast<std::uint32_t>(CApp::targetPgm), targMode,
                              answer.serial, answer.x, answer.y, answer.z, answer.graphic);
    CApp::pSock->SendPacket(&packet);
}

// The answer that names an item: land and static objects as places, server objects by serial.
// A band of a tall mobile stands for its owner.
TARGET_ANSWER AnswerFor(const CDrawItem* item)
{
    if (item->IsBigMobComponent())
        item = static_cast<const CBigMobComponent*>(item)->owner;
    const TARGET_ANSWER place{TARGET_PLACE, 0, item->locX, item->locY, item->locZ, 0};
    if (item->IsTerrain() || !item->IsObj())
        return place;
    const CObj* const object = static_cast<const CObj*>(item);
    if (!object->IsDynamic())
        return {TARGET_PLACE, 0, object->locX, object->locY, object->locZ, object->objectType};
    return {TARGET_OBJECT, static_cast<const CDynamicObj*>(object)->serial, object->locX, object->locY,
            object->locZ, object->objectType};
}

// The fields every server request starts with.
void ReadRequest(PDSTRUCT* packet, int* offset, std::uint8_t* type, std::uint32_t* requestId)
{
    GetFromPacket(packet, offset, type);
    GetFromPacket(packet, offset, requestId);
}

// A server request replaces whatever request was pending.
void BeginServerRequest(std::uint8_t type, std::uint32_t requestId)
{
    Target();
    CApp::targetPgm = static_cast<std::int32_t>(requestId);
    targType = type;
    targetFunc = TargetCallback;
}

}  // namespace

void Target()
{
    isTargeting = 1;
    MouseManager::SetMouseMode(MOUSE_TARGET);
}

void UnTarget()
{
    isTargeting = 0;
    MouseManager::SetMouseMode(MOUSE_POINTER);
}

void TargetCallback(CDrawItem* item)
{
    if (item == nullptr)
        return;
    SendTargetAnswer(AnswerFor(item));
    UnTarget();
    targMode = 0;
}

void CancelTarget()
{
    SendTargetAnswer({TARGET_OBJECT, 0, -1, -1, 0, 0});
    UnTarget();
    targMode = 0;
    targCtrl = nullptr;
}

void PacketManager::HandlePacket(PDSTRUCT_TARGET* packet)
{
    int offset = 0;
    std::uint8_t type = 0, mode = 0;
    std::uint32_t requestId = 0;
    ReadRequest(packet, &offset, &type, &requestId);
    GetFromPacket(packet, &offset, &mode);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_TARGET*)"))
        return;
    BeginServerRequest(type, requestId);
    targMode = mode;
}

// The rest of these two requests describes a placement preview, which this client does not
// have: they are plain target requests that keep the mode of the last one.
void PacketManager::HandlePacket(PDSTRUCT_TARGET_MULTI* packet)
{
    int offset = 0;
    std::uint8_t type = 0;
    std::uint32_t requestId = 0;
    ReadRequest(packet, &offset, &type, &requestId);
    if (!PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_TARGET_MULTI*)"))
        BeginServerRequest(type, requestId);
}

void PacketManager::HandlePacket(PDSTRUCT_TARGET_OBJLIST* packet)
{
    int offset = 0;
    std::uint8_t type = 0;
    std::uint32_t requestId = 0;
    ReadRequest(packet, &offset, &type, &requestId);
    if (!PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_TARGET_OBJLIST*)"))
        BeginServerRequest(type, requestId);
}
