#pragma once
// The life of the whole client: the services started in their fixed order (each stop registered
// with atexit right after its start, so that they stop in reverse order), the display, the objects
// that live for the whole run, the main loop and the clean-up after it.

class FrameBuf;

using FrameBufFactory = FrameBuf* (*)();

// Runs the client; the frame buffer comes from `createFrameBuf` (CreateFrameBuf in the program).
// Returns 0 after a normal end and 1 when no display could be opened.
int ClientMain(FrameBufFactory createFrameBuf);
