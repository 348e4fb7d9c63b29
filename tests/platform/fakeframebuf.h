#pragma once
// A frame buffer that opens at every size and does nothing; tests derive from it and override
// what they watch.

#include <cstdint>

#include "platform/framebuf.h"

class FakeFrameBuf : public FrameBuf {
public:
    int OpenDisplay(int, int, int) override { return 1; }
    void CloseDisplay() override {}
    void BlitFrame() override {}
    void BlitFrame4(int, int) override {}
    void ToggleFullScreen() override {}
    void CreatePalette(unsigned char*) override {}
    void SetPalette() override {}
    void DestroyPalette() override {}
    std::uint16_t* GetFramePtr() override { return nullptr; }
    void HandleEvents() override {}
    int GetWidth() override { return 640; }
    int GetHeight() override { return 480; }
};
