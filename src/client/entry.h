#pragma once
// The life of the whole client: the services started in their fixed order (each stop registered
// with atexit right after its start, so that they stop in reverse order), the display, the objects
// that live for the whole run, the main loop and the clean-up after it.

#include <span>

#include "client/layerhooks.h"

class FrameBuf;

using FrameBufFactory = FrameBuf* (*)();

// Runs the client; the frame buffer comes from `createFrameBuf` (CreateProgramFrameBuf in the
// program) and the tick runs `tickWork` (a probe may count ticks instead). First of all it wires
// the hooks of the lower layers (InstallLayerHooks). Returns 0 after a normal end and 1 when no
// display could be opened.
int ClientMain(FrameBufFactory createFrameBuf, std::span<const TickStep> tickWork = ClientTickWork());
