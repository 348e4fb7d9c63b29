#pragma once
// The optional thread that draws the software cursor between frames.

// The thread's body; it returns once programShutdown is set.
void* MouseThreadFunc(void* unused);
