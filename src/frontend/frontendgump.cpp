/*
 * Builds a screen from one piece of gump art and gives derived screens their buttons and text
 * fields. The constructor sizes the window from the art and copies the art into its single frame;
 * children are then placed by screen points that are turned into window points here. For screens
 * with two fields it also moves the selection between them, by Tab or by a press.
 */
#include "frontend/frontendgump.h"

#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int SCREEN_FRAMES = 1;
constexpr int TEXT_HUE = 902;

int ArtWidth(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return w;
}

int ArtHeight(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return h;
}

}  // namespace

CFrontEndGump::CFrontEndGump(int art, int theX, int theY, const char* theName)
    : CGump(theX, theY, nullptr, nullptr, SCREEN_FRAMES, ArtWidth(art), ArtHeight(art))
{
    name = theName;
    gumpArt = art;
    // Art without a width stops here, before a frame is allocated for it.
    const int frame_width = width;
    EK_ASSERT(frame_width);
    normalX = minX = x;
    normalY = minY = y;
    AllocateFrameBitmaps(FRAME_TAG);
    if (std::uint16_t* pixels = FramePixels())
        CopyGumpToBuf(pixcpy, art, 0, 0, pixels, width, height);
}

// The point is relative to the window, so a width of 640 accepts 0 to 639. An inactive screen is
// not hit at all.
bool CFrontEndGump::InThisGump(int px, int py)
{
    return active != 0 && px >= 0 && px < width && py >= 0 && py < height;
}

void CFrontEndGump::HandleLButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

void CFrontEndGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

// Children are positioned relative to their window: in a window at x 98, a button at screen x 190
// is placed at 92.
CButtonGump* CFrontEndGump::AddButton(int screenX, int screenY, int upArt, CButtonGump::Action action)
{
    auto* button = EK_NEW CButtonGump(screenX - x, screenY - y, this, CButtonGump::PUSH, 0, action, upArt, upArt + 1, 0);
    button->PutInGump(this);
    button->hoverArt = upArt + 2;
    return button;
}

CButtonGump* CFrontEndGump::AddButton(const SCREEN_BUTTON& button)
{
    return AddButton(button.screenX, button.screenY, button.upArt, button.action);
}

std::uint16_t* CFrontEndGump::FramePixels()
{
    std::uint16_t* frame = CurrentFrame();
    return frame != nullptr ? BitmapPixels(frame) : nullptr;
}

int CFrontEndGump::FrameWidth()
{
    const std::uint16_t* frame = CurrentFrame();
    return frame != nullptr ? BitmapWidth(frame) : 0;
}

CInputControl* CFrontEndGump::AddTextField(const TEXT_FIELD_FORM& form)
{
    auto* field = EK_NEW CInputControl(form.screenX - x, form.screenY - y, this, form.art, form.art, CInputControl::TEXT,
                                       form.maximum, form.font, TEXT_HUE, 1, 0, 0);
    field->PutInGump(this);
    // These settings come before RedrawFrame so that the frame shows them. Art numbers are
    // narrowed to 16 bits and insets to 8, so an inset has to stay within 0 to 255.
    field->emptyArt = static_cast<std::uint16_t>(form.emptyArt);
    field->hoverArt = static_cast<std::uint16_t>(form.hoverArt);
    field->highlightArt = static_cast<std::uint16_t>(form.selectedArt);
    field->leftMargin = static_cast<std::uint8_t>(form.insetX);
    field->topMargin = static_cast<std::uint8_t>(form.insetY);
    field->password = form.stars ? 1 : 0;
    field->RedrawFrame();
    return field;
}

void CFrontEndGump::TabBetween(CInputControl* first, CInputControl* second)
{
    MoveToTop(0);
    const bool fromFirst = first->Focused();
    if (!fromFirst && !second->Focused())
        return;
    // Who had the keyboard was read into fromFirst above, before this release takes it away. The
    // screen has been raised by now even if neither field had it.
    CGumpManager::ReleaseKybdCapture();
    CInputControl* const from = fromFirst ? first : second;
    CInputControl* const to = fromFirst ? second : first;
    from->highlight = 0;
    from->RedrawFrame();
    to->highlight = 1;
    CGumpManager::EnableKybdCapture(to);
    to->RedrawFrame();
}

// Only the highlight moves here, not the keyboard. A press on anything else, or on the selected
// field, returns before any redraw.
void CFrontEndGump::SelectPressedField(CGump* pressed, CInputControl* first, CInputControl* second)
{
    CInputControl* const field = pressed == first ? first : pressed == second ? second : nullptr;
    if (field == nullptr || field->highlight != 0)
        return;
    CInputControl* const other = field == first ? second : first;
    field->highlight = 1;
    other->highlight = 0;
    field->RedrawFrame();
    other->RedrawFrame();
}
