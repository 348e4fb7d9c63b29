#pragma once
// Two small player actions beside casting (spellcasting.h): the call for help, and whether a game
// server is one for testing.

// Sends the assistance request (0x9B) of type 0 with an empty text, each time it is called.
void DoHelpRequest();

// True when the game server's name holds "(test)", in exactly that case.
bool CheckTestServer(const char* name);
