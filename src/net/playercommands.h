#pragma once
// Using a skill: the command packet 0x12 of type 36, beside speech, spells, war mode
// (combatmode.h) and the call for help (playeractions.h). Without a connection object nothing is
// sent.

// The skill the skills window used last, -1 before any; the macro LastSkill uses it again.
extern int lastSkillUsed;

// Asks the server to use skill `skill` (0-49) ("%d %d": the skill and 0). Does not change
// lastSkillUsed.
void UseSkill(int skill);
// Uses lastSkillUsed again; nothing while it is -1.
void LastSkill();
