#include "net/playercommands.h"

#include <cstdio>

#include "app/app.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "net/spellcasting.h"

int lastSkillUsed = -1;

namespace {

constexpr int USE_SKILL_COMMAND = 36;
constexpr std::uint8_t HELP_REQUEST_TYPE = 0;
constexpr int SKILL_TEXT_BYTES = 24;

}  // namespace

void UseSkill(int skill)
{
    char text[SKILL_TEXT_BYTES];
    std::snprintf(text, sizeof text, "%d %d", skill, 0);
    SendGodCommand(USE_SKILL_COMMAND, text);
}

void LastSkill()
{
    if (lastSkillUsed != -1)
        UseSkill(lastSkillUsed);
}

void DoHelpRequest()
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQUEST_ASSIST> request;
    PacketManager::MakePacket(&request, HELP_REQUEST_TYPE, "");
    CApp::pSock->SendPacket(&request);
}
