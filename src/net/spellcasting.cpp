/*
 * Carries a spell from the request to the command packet. StartCastingSpell stores the source and
 * target kind in globals, then either casts at once or starts targeting with CastSpellNow as the
 * callback. CastSpellNow has CastText build the text from those globals and the target, so they
 * must stay unchanged until the target is chosen.
 */
#include "net/spellcasting.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "world/dynamicobj.h"

char spellName[SPELL_NAME_BYTES] = {};
std::uint32_t spellObjId = 0;

namespace {

constexpr int CAST_BY_NAME = 39;
constexpr int CAST_FROM_OBJECT = 47;
constexpr int TARGET_NONE = 0;
constexpr int TARGET_PLACE = 1;
constexpr int TARGET_MOBILE = 2;
constexpr int COMMAND_TEXT_BYTES = 128;

// The command text of a cast: the source (serial or name), then the target's details. Serials go
// as signed numbers, as the server reads them: one with bit 31 set is negative.
bool CastText(const CDrawItem* target, char (&text)[COMMAND_TEXT_BYTES])
{
    const bool fromObject = spellObjId != 0;
    // Serial 0x80000000, for example, is written as -2147483648.
    const auto source = static_cast<std::int32_t>(spellObjId);
    switch (targType) {
    case TARGET_NONE:
        if (fromObject)
            std::snprintf(text, sizeof text, "%d", source);
        else
            std::snprintf(text, sizeof text, "%s", spellName);
        return true;
    case TARGET_PLACE:
        if (target == nullptr)
            return false;
        if (fromObject)
            std::snprintf(text, sizeof text, "%d %d %d %d", source, target->locX, target->locY, target->locZ);
        else
            std::snprintf(text, sizeof text, "%s %d %d %d", spellName, target->locX, target->locY, target->locZ);
        return true;
    case TARGET_MOBILE: {
        // The mobile check must come before the cast below, which reads the serial as a
        // CDynamicObj's.
        if (target == nullptr || !target->IsMobile())
            return false;
        const auto mobile = static_cast<std::int32_t>(static_cast<const CDynamicObj*>(target)->serial);
        if (fromObject)
            std::snprintf(text, sizeof text, "%d %d", source, mobile);
        else
            std::snprintf(text, sizeof text, "%s %d", spellName, mobile);
        return true;
    }
    // An unknown target kind yields no text, so nothing is sent.
    default:
        return false;
    }
}

}  // namespace

void StartCastingSpell(const char* name, int targetType, std::uint32_t objectId)
{
    // A null name becomes empty text; a longer one is cut to 63 characters.
    std::snprintf(spellName, sizeof spellName, "%s", name != nullptr ? name : "");
    targType = targetType;
    spellObjId = objectId;
    if (targetType == TARGET_NONE) {
        CastSpellNow(nullptr);
    } else if (targetType == TARGET_PLACE || targetType == TARGET_MOBILE) {
        Target();
        targetFunc = CastSpellNow;
    }
}

void CastSpellNow(CDrawItem* target)
{
    // Cleared first, so one choice of target casts only once.
    targetFunc = nullptr;
    char text[COMMAND_TEXT_BYTES];
    if (CastText(target, text))
        SendGodCommand(spellObjId != 0 ? CAST_FROM_OBJECT : CAST_BY_NAME, text);
    // Targeting ends even when the target did not fit and nothing was sent.
    UnTarget();
}

void SendGodCommand(int type, const char* text)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_GODCOMMAND> packet;
    PacketManager::MakePacket(&packet, static_cast<std::uint8_t>(type), text, static_cast<int>(std::strlen(text)));
    CApp::pSock->SendPacket(&packet);
}
