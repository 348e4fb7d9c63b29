#pragma once
// The calls up the layers that the composition root wires: the nullable hooks of the platform and
// of the application object, filled with the layers above them, and the tick's work, which runs a
// step of nearly every layer.

#include <span>

#include "app/app.h"

// Fills every nullable hook of the lower layers: the platform's (platformHooks), the application
// object's (appHooks), the window framework's (windowHooks, the openers and drag targets of the
// in-game windows, the front end's screens), the step protocol's pointer (moveHooks) and the
// sound service's view of the world (SoundManager::world). The client's installation test
// (tests/client/installedhooks.cpp) lists those left empty until their windows exist.
void InstallLayerHooks();

// The tick's work as the client runs it, in its fixed order; the keep-alive ping comes last.
std::span<const TickStep> ClientTickWork();
