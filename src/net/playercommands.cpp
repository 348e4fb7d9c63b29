/*
 * Turns a skill number into the text of a type 36 command, such as "12 0" for skill 12, and
 * repeats lastSkillUsed.
 */
#include "net/playercommands.h"

#include <cstdio>

#include "net/spellcasting.h"

int lastSkillUsed = -1;

namespace {

constexpr int USE_SKILL_COMMAND = 36;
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
