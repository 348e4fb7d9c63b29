#pragma once
// The in-game windows that the window framework makes by id or drops into: installed into its
// tables (gumpOpeners, dragTargets, gui/windowhooks.h) by the composition root at start-up.

void InstallInGameWindows();
