#pragma once
// Requests the player makes of the server beside speech, spells and war mode: using a skill (the
// command packet 0x12 of type 36) and the call for help (0x9B). Without a connection object
// nothing is sent.

// The skill the skills window used last, -1 before any; the macro LastSkill uses it again.
extern int lastSkillUsed;

// Asks the server to use skill `skill` (0-49) ("%d %d": the skill and 0). Does not change
// lastSkillUsed.
void UseSkill(int skill);
// Uses lastSkillUsed again; nothing while it is -1.
void LastSkill();
// The assistance request: type 0, an empty text.
void DoHelpRequest();
