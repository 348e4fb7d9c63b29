#include "platform/framebuf.h"

#include "foundation/memorymanager.h"

FrameBuf* frameBuf = nullptr;

namespace {

// The frame buffer of a build without a window system: no display can be opened, so the program
// entry reports that it cannot initialize the display and ends.
class ClosedFrameBuf final : public FrameBuf {
public:
    int OpenDisplay(int, int, int) override { return 0; }
    void CloseDisplay() override {}
    void BlitFrame() override {}
    void BlitFrame4(int, int) override {}
    void ToggleFullScreen() override {}
    void CreatePalette(unsigned char*) override {}
    void SetPalette() override {}
    void DestroyPalette() override {}
    std::uint16_t* GetFramePtr() override { return nullptr; }
    void HandleEvents() override {}
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
};

}  // namespace

FrameBuf* CreateFrameBuf()
{
    return EK_NEW ClosedFrameBuf();
}
