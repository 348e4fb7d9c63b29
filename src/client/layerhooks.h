#pragma once
// The calls up the layers that the composition root wires: the nullable hooks of the platform and
// of the application object, filled with the layers above them, and the tick's work, which runs a
// step of nearly every layer.

#include <span>

#include "app/app.h"

// Sets the platform's blit, message and repaint hooks (platformHooks) and the application
// object's hooks (appHooks).
void InstallLayerHooks();

// The tick's work as the client runs it, in its fixed order; the keep-alive ping comes last.
std::span<const TickStep> ClientTickWork();
