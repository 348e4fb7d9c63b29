#pragma once
// What the keyboard macros do (app/macrofile.h names the commands): speech, walking, opening and
// closing the windows of a kind, commands to the server, the last object, the gestures, quitting
// and the names of what stands around (RequestMobileNames, net/loginroad.h). The application object runs a macro's commands through
// RunMacroCommand (appHooks.runMacroCommand).

#include "platform/macro.h"

class CGump;

// Runs one command; outside the game only Paste does anything.
void RunMacroCommand(const MACRO_ITEM& item);

// The topmost top-level window of a window kind of the macros (0 Configuration to 8 Overview),
// or null.
CGump* GetMacroGump(int kind);
// Opens the window of a kind, or asks the server for it.
void MacroOpenGump(int kind);
