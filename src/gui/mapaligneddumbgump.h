#pragma once
// CMapAlignedDumbGump: a passive picture placed relative to the game area (the weather's
// particles, pictures of the front-end screens); made with CDumbGump's constructor.

#include "gui/dumbgump.h"

class CMapAlignedDumbGump : public CDumbGump {
public:
    using CDumbGump::CDumbGump;

    bool WantScreenOffset() override { return true; }
};
