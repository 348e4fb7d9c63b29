#pragma once
// War and peace: the player asks the server for one (ToggleCombat) and only the server's answer
// (0x72, HandleSetCombat) changes the player's war flag and the windows that show it. Every
// request carries the three values of the combat style (CApp::fightVal1-3), which the combat
// style window edits and sends on its own (NewFightingStyle). Defined with the status packets'
// handlers (handlestatus.cpp).

// The war state (0 peace, 1 war) asked for last and not yet confirmed, or -1.
extern int combatRequestPending;

// Asks for war (1), peace (0) or the opposite of the player's war flag (-1), only in the game
// (inGame); a ghost first says
// that it plays on (the death packet with choice 0). Records the request, sends it with the fight
// values, ends every fight and forgets the mobile the world view marked under the pointer.
void ToggleCombat(int mode);
// Applies the server's war (non-zero) or peace to the player and repaints its status windows and
// the war button of its paperdoll; ends a pending request for that state.
void HandleSetCombat(int war);
// Sends the three combat style values with the player's present war flag (0x72).
void NewFightingStyle(int value1, int value2, int value3);
