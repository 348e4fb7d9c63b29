/*
 * Draws the speech line being typed into one static pixel buffer that successive redraws reuse.
 * Redraw and RedrawUnicode follow the same path: raise the window, put the frame rate in front if
 * it is wanted, measure the text, let Resize fit the window and clear the pixels, then draw.
 * Because the buffer is static and the destructor frees it, only one such window may be alive at a
 * time.
 */
#include "gui/inputgump.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "gui/inputwindow.h"
#include "gui/outline.h"
#include "gui/unicodebarkgump.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/unicodefont.h"

std::uint16_t* CInputGump::pixelFrameMemory = nullptr;
std::size_t CInputGump::pixelFrameMemorySize = 0;

namespace {

constexpr int MILLISECONDS_PER_SECOND = 1000;

}  // namespace

CInputGump::CInputGump() : CGump(0, 0, nullptr, nullptr, 1, 0, 0)
{
    name = NAME;
    PutInGump(nullptr);
}

CInputGump::~CInputGump()
{
    // The shared pixels are not one of the frames' own bitmaps.
    frames[0].pBMP = nullptr;
    ReleaseBitmapBuffer(pixelFrameMemory, PIXELS_TAG);
    // Both statics go back to their empty state, so that a later window allocates afresh instead
    // of writing to freed pixels.
    pixelFrameMemory = nullptr;
    pixelFrameMemorySize = 0;
    if (CApp::pInputWindow != nullptr && CApp::pInputWindow->display == this)
        CApp::pInputWindow->display = nullptr;
}

std::uint16_t* CInputGump::Resize(int w, int h)
{
    w = std::max(w, MIN_WIDTH);
    h = std::max(h, MIN_HEIGHT);
    const std::size_t bytes = (BITMAP_HEADER_WORDS + static_cast<std::size_t>(w) * h) * sizeof(std::uint16_t);
    // Sizes are compared in bytes, not by side: a buffer made for 200 x 10 also serves a 100 x 20
    // line.
    if (bytes > pixelFrameMemorySize) {
        std::uint16_t* grown = CreateBitmapBuffer(w, h, PIXELS_TAG);
        // The old buffer is released only after the new one exists, so a failed allocation leaves
        // the window with its previous pixels and size.
        if (grown == nullptr)
            return nullptr;
        ReleaseBitmapBuffer(pixelFrameMemory, PIXELS_TAG);
        pixelFrameMemory = grown;
        pixelFrameMemorySize = bytes;
    }
    pixelFrameMemory[0] = static_cast<std::uint16_t>(w);
    pixelFrameMemory[1] = static_cast<std::uint16_t>(h);
    std::uint16_t* pixels = BitmapPixels(pixelFrameMemory);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(w) * h);
    // Set on each call, because growing has just freed the buffer that the frame pointed to.
    frames[0].pBMP = pixelFrameMemory;
    width = rowStride = w;
    height = h;
    x = 0;
    y = GraphicManager::getGameplayWindowPixelHeight() - h;
    return pixels;
}

int CInputGump::FramesPerSecond()
{
    const std::uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps round. A gap of 40 ms gives 25,
    // and one longer than a second gives 0.
    const std::uint32_t passed = now - lastRedraw;
    const bool first = !redrawnBefore;
    lastRedraw = now;
    redrawnBefore = true;
    return first || passed == 0 ? 0 : static_cast<int>(MILLISECONDS_PER_SECOND / passed);
}

void CInputGump::Redraw(const char* text, std::uint16_t hue, std::uint16_t font)
{
    MoveToTop(1);
    char shown[TEXT_BYTES];
    const char* typed = text != nullptr ? text : "";
    if (frameCounter)
        std::snprintf(shown, sizeof shown, "%3d fps %s", FramesPerSecond(), typed);
    else
        std::snprintf(shown, sizeof shown, "%s", typed);
    int w = 0, h = 0, baseline = 0;
    if (!FontManager::CalcInfo(font, shown, &w, &h, &baseline)) {
        EKReport::warning("CInputGump::Redraw: font %d is not loaded.\n", static_cast<int>(font));
        Resize(0, 0);
        return;
    }
    std::uint16_t* pixels = Resize(w, h);
    if (pixels == nullptr)
        return;
    const UnfilteredDrawing unfiltered;
    FontManager::DrawStringBuf(0, baseline, font, hue, shown, pixels, width, nullptr);
}

void CInputGump::RedrawUnicode(const std::uint16_t* text, std::uint16_t hue)
{
    MoveToTop(1);
    std::uint16_t typed[TEXT_BYTES];
    int length = 0;
    if (frameCounter) {
        char prefix[TEXT_BYTES];
        std::snprintf(prefix, sizeof prefix, "%3d fps ", FramesPerSecond());
        for (const char* c = prefix; *c != '\0'; ++c)
            typed[length++] = static_cast<unsigned char>(*c);
    }
    // Stops one unit early to leave room for the terminator; a null text gives an empty line.
    for (const std::uint16_t* unit = text; unit != nullptr && *unit != 0 && length < TEXT_BYTES - 1; ++unit)
        typed[length++] = *unit;
    typed[length] = 0;
    // The Unicode font number is shared state, so it is put back at the end, also when Resize
    // fails.
    const int savedFont = UnicodeGetFontNum();
    UnicodeSetFontNum(barkFontNumber);
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(typed, &w, &h, &baseline);
    // The border is added on both sides and the text starts one border in, which leaves room for
    // the outline around the glyphs.
    std::uint16_t* pixels = Resize(w + 2 * CUnicodeBarkGump::BORDER, h + 2 * CUnicodeBarkGump::BORDER);
    if (pixels != nullptr) {
        const UnfilteredDrawing unfiltered;
        UnicodeDrawText(pixels, width, typed, CUnicodeBarkGump::BORDER, baseline + CUnicodeBarkGump::BORDER,
                        UnicodeTextColour(hue), nullptr);
        DoOutline(pixels, width, height, CUnicodeBarkGump::OUTLINE_COLOUR);
    }
    UnicodeSetFontNum(savedFont);
}
