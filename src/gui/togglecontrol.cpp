/*
 * Builds a checkbox as one frame bitmap holding the box and its label, and repaints the box part
 * when its look changes. ShownArt picks the art from state, hover and locked, and RedrawFrame
 * paints it; whoever changes one of these from outside must call RedrawFrame to make it visible. A
 * release of the left button flips the state, repaints and then tells the parent.
 */
#include "gui/togglecontrol.h"

#include "app/app.h"
#include "gui/mousemanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

namespace {

constexpr int TOGGLE_FRAMES = 1;
constexpr int NORMAL_CURSOR = 0;
// The label sits this far below the centred line of its metrics.
constexpr int LABEL_DROP = 2;

struct LabelMetrics {
    int width = 0;
    int height = 0;
    int baseline = 0;
};

// A null text keeps the zero metrics, so it adds no width to the control.
LabelMetrics MeasureLabel(int font, const char* text)
{
    LabelMetrics label;
    if (text != nullptr)
        FontManager::CalcInfo(font, text, &label.width, &label.height, &label.baseline);
    return label;
}

int EvenWidth(int width)
{
    return width + (width & 1);
}

}  // namespace

// The width is fixed here from the off art and label: 20 + 4 + 33 = 57, rounded up to 58. The
// other arts do not enlarge it.
CToggleControl::CToggleControl(int theX, int theY, CGump*, int offArt, int theOnArt, std::uint16_t font,
                               std::uint16_t hue, const char* text, bool theState, int theLockedOffArt,
                               int theLockedOnArt)
    : CGump(theX, theY, nullptr, nullptr, TOGGLE_FRAMES,
            EvenWidth(GumpArtSize(offArt).width + LABEL_GAP + MeasureLabel(font, text).width), GumpArtSize(offArt).height),
      onArt(theOnArt),
      lockedOffArt(theLockedOffArt),
      lockedOnArt(theLockedOnArt),
      state(theState)
{
    name = NAME;
    gumpArt = offArt;
    savedUnder = 0;
    minimized = 0;
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* frame = frames[0].pBMP;
    if (frame != nullptr && text != nullptr && text[0] != '\0') {
        const GumpSize box = GumpArtSize(offArt);
        const LabelMetrics label = MeasureLabel(font, text);
        const RECT whole{0, 0, width, height};
        // With a box 20 high and a label 12 high with baseline 9, the text is placed at 4 + 9 + 2
        // = 15.
        FontManager::DrawStringBuf(box.width + LABEL_GAP, (box.height - label.height) / 2 + label.baseline + LABEL_DROP,
                                   font, hue, text, BitmapPixels(frame), BitmapWidth(frame), &whole);
    }
    RedrawFrame();
}

int CToggleControl::ShownArt() const
{
    // Hover is tested before the lock, so a locked box under the pointer shows its hover art if
    // one is set.
    if (hoverOffArt != 0 && hover != 0)
        return state ? hoverOnArt : hoverOffArt;
    if (locked != 0)
        return state ? lockedOnArt : lockedOffArt;
    return state ? onArt : gumpArt;
}

void CToggleControl::RedrawFrame()
{
    std::uint16_t* frame = frames != nullptr ? frames[0].pBMP : nullptr;
    if (frame == nullptr)
        return;
    const GumpSize box = GumpArtSize(gumpArt);
    // The box is wiped to 0 first, so that nothing of the previous art stays where the new one
    // leaves pixels unpainted. A box 21 wide wipes columns 0 to 21, short of the label that starts
    // at 25.
    if (box.width > 0 && box.height > 0)
        FontManager::DrawRect(0, 0, EvenWidth(box.width) - 1, box.height - 1, 0, frame);
    CopyGumpToBuf(tp_pixcpy, ShownArt(), 0, 0, BitmapPixels(frame), BitmapWidth(frame), BitmapHeight(frame));
}

bool CToggleControl::InThisGump(int px, int py)
{
    return px >= 0 && px < width && py >= 0 && py < height;
}

void CToggleControl::HandleLButtonDown(int px, int py)
{
    if (pParent != nullptr)
        pParent->MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
}

void CToggleControl::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
    // The press and the capture are already cleared here, so a locked box ends its click too, but
    // neither flips nor calls the parent.
    if (locked != 0)
        return;
    state = !state;
    RedrawFrame();
    // The parent is told last, when state and frame already show the new value.
    if (pParent != nullptr)
        pParent->HandleUpdate(this);
}

void CToggleControl::HandleRButtonUp(int px, int py)
{
    MouseManager::SetCapture(nullptr);
    if (pParent != nullptr)
        pParent->HandleRButtonUp(px, py);
}

void CToggleControl::HandleMouseMove(int, int)
{
    if (hover == 0) {
        hover = 1;
        // Without hover arts the look does not depend on hover, so no repaint is needed; with
        // them, just the first move after entering repaints.
        if (hoverOffArt != 0)
            RedrawFrame();
    }
    if (locked == 0)
        CApp::SetCursor(NORMAL_CURSOR);
}

void CToggleControl::HandleMouseMoveAway()
{
    hover = 0;
    if (hoverOffArt != 0)
        RedrawFrame();
}
