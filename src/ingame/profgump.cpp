/*
 * Shows a character's profile in a resizable, scrolling frame and lets an editable one be changed
 * in place. Keys, resizes and thumb moves that change something end in Redraw, which repeats
 * DrawPass until the caret is in view. DrawPass lays the texts out from scrollOffset and hands the
 * measured height to SetScrollMax. Typed keys go through HandleChar, which works on the text only
 * while `editing` is set: a click sets it and losing the keyboard clears it. The destructor
 * compares the edited text with the copy received and sends it back if they differ.
 */
#include "ingame/profgump.h"

#include <algorithm>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/unicode.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "net/sendpacket.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/unicodefont.h"

namespace {

// The editing keys above 0xE000 still lie inside the 16-bit range, so HandleChar must pick them
// out before it treats a value as a typed character.
constexpr int KEY_HOME = 0xE024;
constexpr int KEY_END = 0xE023;
constexpr int KEY_LEFT = 0xE025;
constexpr int KEY_UP = 0xE026;
constexpr int KEY_RIGHT = 0xE027;
constexpr int KEY_DOWN = 0xE028;
constexpr int KEY_DELETE = 0xE02E;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;

constexpr int TEXT_START = 30;
constexpr int TITLE_X = 90;
constexpr int TITLE_DROP = 26;
constexpr int TITLE_RIGHT_GAP = 70;
constexpr int TEXT_X = 40;
constexpr int PROFILE_DROP = 44;
constexpr int FIXED_DROP = 26;
constexpr int TEXT_RIGHT_GAP = 50;
constexpr int CLIP_TOP = 60;
constexpr int CLIP_BOTTOM_GAP = 70;
constexpr int RULE_RIGHT_GAP = 45;
constexpr int SECOND_RULE_DROP = 9;
// Each rule uses three consecutive pictures, left, middle and right: 92 to 94 for the first and 95
// to 97 for the second.
constexpr int FIRST_RULE_ART = 92;
constexpr int SECOND_RULE_ART = 95;
// The content is this much taller than the room it scrolls in.
constexpr int SCROLL_ROOM = 110;
// Drawing starts again at most this often to bring the caret into view.
constexpr int MAX_PASSES = 4;
constexpr std::uint16_t CARET[] = {u'_', 0};

std::uint16_t DisplayColour(std::int32_t colour555)
{
    const auto colour = static_cast<std::uint16_t>(colour555);
    return use565 ? convert555To565(colour) : colour;
}

// `to` must have room for TEXT_UNITS units. A null source gives an empty text, and a longer one is
// cut at 1023 units so that the 0 still fits.
void CopyUnits(std::uint16_t* to, const std::uint16_t* from)
{
    int length = 0;
    for (; from != nullptr && from[length] != 0 && length < ProfGump::TEXT_UNITS - 1; ++length)
        to[length] = from[length];
    to[length] = 0;
}

// Measures in the current font, so it agrees with the drawing only while the caller has FONT
// selected, as Redraw does.
int WrappedHeight(const std::uint16_t* text, int wrapWidth)
{
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfoWrap(text, wrapWidth, &w, &h, &baseline);
    return h;
}

}  // namespace

ProfGump::ProfGump(const char* theTitle, const std::uint16_t* theFixedText, const std::uint16_t* theProfileText,
                   bool theEditable, std::uint32_t theSerial)
    : CScrollFrameGump(X, Y, GumpArtSize(FRAME_ART).width, START_HEIGHT, MINIMIZED_ART),
      editable(theEditable),
      serial(theSerial)
{
    name = NAME;
    int length = 0;
    // The cast keeps bytes above 127 from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    // The array starts zeroed, so the end needs no write.
    for (; theTitle != nullptr && theTitle[length] != '\0' && length < TEXT_UNITS - 1; ++length)
        title[length] = static_cast<unsigned char>(theTitle[length]);
    CopyUnits(fixedText, theFixedText);
    CopyUnits(fixedReceived, theFixedText);
    CopyUnits(profileText, theProfileText);
    CopyUnits(profileReceived, theProfileText);
    if (editable) {
        // An alias, not a copy: typing changes profileText itself, while profileReceived stays as
        // it came for the comparison at closing.
        editedText = profileText;
        caret = UnicodeStrlen(editedText);
    }
    MakeFrameChildren();
    // Makes the frames and draws them.
    HandleResize(width, height, 0);
    PutInGump(nullptr);
}

ProfGump::~ProfGump()
{
    // Compares contents, so text that was typed and then deleted again sends nothing.
    if (editable && UnicodeStrcmp(profileText, profileReceived) != 0)
        SendPacketOf<PDSTRUCT_CHAR_PROFILE>(static_cast<const std::uint16_t*>(profileText), std::uint16_t{1}, serial);
}

bool ProfGump::InThisGump(int px, int py)
{
    return InFrameRect(px, py);
}

void ProfGump::HandleResize(int newWidth, int newHeight, int)
{
    // The old size must be kept before it is overwritten, because the children are moved from the
    // one to the other. The frames are allocated at the new size and hold no picture until Redraw.
    const int oldWidth = width, oldHeight = height;
    width = newWidth;
    height = newHeight;
    MoveChildrenForSize(oldWidth, oldHeight);
    AllocateFrames(FRAME_TAG);
    Redraw();
}

void ProfGump::Redraw()
{
    // A font not mapped yet cannot be made current.
    LoadUnicodeFonts();
    const int savedFont = UnicodeGetFontNum();
    UnicodeSetFontNum(FONT);
    // A pass that scrolls gives up its picture and the next one starts afresh. Normally the second
    // pass succeeds, since the first moved the offset by exactly the missing rows.
    for (int pass = 0; pass < MAX_PASSES && !DrawPass(); ++pass) {
    }
    UnicodeSetFontNum(savedFont);
}

void ProfGump::DrawRule(int firstArt, int y, int drop)
{
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    const RECT clip{TEXT_X, CLIP_TOP, width, height - CLIP_BOTTOM_GAP};
    // The right piece ends RULE_RIGHT_GAP before the window's edge: at width 400 with a piece 20
    // wide it starts at 335. The middle piece fills the space from the left piece to there.
    const int lastX = width - RULE_RIGHT_GAP - GumpArtSize(firstArt + 2).width;
    CopyGumpToBufClip(tp_pixcpy, firstArt, &clip, TEXT_X, y, pixels, rowStride, height);
    DecodedGumpImage::Fetch(firstArt + 1)
        ->TileRunToBufClip(true, false, &clip, TEXT_X + GumpArtSize(firstArt).width, y + drop, lastX, pixels, rowStride,
                           height);
    CopyGumpToBufClip(tp_pixcpy, firstArt + 2, &clip, lastX, y, pixels, rowStride, height);
}

// Draws a text at (TEXT_X, y) and answers the row under it. The caret goes where the edited text
// has it, and the row under the caret's line into *caretBottom.
int ProfGump::DrawText(const std::uint16_t* text, int y, std::uint16_t colour, int* caretBottom)
{
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    const int wrapWidth = width - TEXT_RIGHT_GAP - TEXT_X;
    const RECT clip{TEXT_X, CLIP_TOP, width - TEXT_RIGHT_GAP, height - CLIP_BOTTOM_GAP};
    UnicodeDrawTextWrap(pixels, wrapWidth, rowStride, text, TEXT_X, y, colour, &clip);
    // Compares pointers, not contents, so a fixed text that reads the same as the profile gets no
    // caret.
    if (editing && text == editedText) {
        int caretX = 0, caretY = 0;
        UnicodeGetStringWrapEndXY(caret, text, wrapWidth, &caretX, &caretY);
        UnicodeDrawText(pixels, rowStride, CARET, TEXT_X + caretX, y + caretY, colour, &clip);
        *caretBottom = y + caretY + UNICODE_LINE_HEIGHT;
    }
    return y + WrappedHeight(text, wrapWidth);
}

bool ProfGump::DrawPass()
{
    if (frames[0].pBMP == nullptr)
        return true;
    DrawFrame();
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    int y = TEXT_START - scrollOffset;
    const RECT titleClip{TITLE_X, CLIP_TOP, width - TITLE_RIGHT_GAP, height - CLIP_BOTTOM_GAP};
    UnicodeDrawTextWrap(pixels, width - TITLE_RIGHT_GAP - TITLE_X, rowStride, title, TITLE_X, y + TITLE_DROP,
                        DisplayColour(TITLE_COLOUR), &titleClip);
    y += WrappedHeight(title, width - TITLE_RIGHT_GAP - TITLE_X);
    DrawRule(FIRST_RULE_ART, y, 0);
    int caretBottom = 0;
    int bottom = DrawText(profileText, y + PROFILE_DROP, DisplayColour(profileColor2), &caretBottom);
    // At height 300 the view ends at row 230. A caret line ending at 250 gives an excess of 20,
    // and after scrolling by 20 it ends exactly at 230. Without a caret, caretBottom stays 0 and
    // nothing scrolls.
    const int excess = caretBottom - (height - CLIP_BOTTOM_GAP);
    if (excess > 0) {
        scrollOffset += excess;
        return false;
    }
    if (fixedText[0] != 0) {
        DrawRule(SECOND_RULE_ART, bottom, SECOND_RULE_DROP);
        bottom = DrawText(fixedText, bottom + FIXED_DROP, DisplayColour(profileColor1), &caretBottom);
    }
    // `bottom` was drawn shifted up by scrollOffset; adding it back gives a height that doesn't
    // depend on the scroll position.
    SetScrollMax(bottom + scrollOffset - TEXT_START);
    return true;
}

void ProfGump::SetScrollMax(int contentHeight)
{
    // A content of 400 in a window of 300 gives 400 + 110 - 300 = 210. Scrolled that far, the
    // content ends at height - 80, just above the lower clip edge.
    scrollMax = std::max(contentHeight + SCROLL_ROOM - height, 0);
    // Happens when the content shrinks or the window grows. The nested pass measures the same
    // height, so it finds the offset equal to the maximum and does not recurse again.
    if (scrollOffset > scrollMax) {
        scrollOffset = scrollMax;
        DrawPass();
    }
}

void ProfGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    // Multiplies before dividing to keep the fraction: a maximum of 210 at position 50 of 100
    // gives 105. A range of 0 would divide by zero, so it means the top.
    const int offset = range > 0 ? scrollMax * pos / range : 0;
    if (offset == scrollOffset)
        return;
    scrollOffset = offset;
    Redraw();
}

void ProfGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK) {
        MaximizeParentGump();
    } else if (minimized == 0 && editable) {
        // `editing` is set after the release, because a release that reaches this window runs
        // HandleKeyboardRelease, which clears it.
        CGumpManager::ReleaseKybdCapture();
        CGumpManager::EnableKybdCapture(this);
        editing = true;
        Redraw();
    }
    MouseManager::SetCapture(nullptr);
}

void ProfGump::HandleKeyboardRelease()
{
    editing = false;
    Redraw();
}

void ProfGump::MoveCaret(int to)
{
    // The clamp lets callers pass caret - 1 or caret + 1 without checking the ends of the text.
    const int moved = std::clamp(to, 0, UnicodeStrlen(editedText));
    if (moved == caret)
        return;
    caret = moved;
    Redraw();
}

void ProfGump::Insert(std::uint16_t unit)
{
    const int length = UnicodeStrlen(editedText);
    if (length >= MAX_TYPED_UNITS)
        return;
    // Moves the tail and its 0 up by one, from the back because the ranges overlap: in "abc" with
    // the caret at 1, units 1 to 3 go to 2 to 4.
    std::copy_backward(editedText + caret, editedText + length + 1, editedText + length + 2);
    editedText[caret++] = unit;
    Redraw();
}

void ProfGump::Delete(int at)
{
    // Backspace at the start passes -1 and Delete at the end passes the length; both are refused,
    // so the closing 0 is never removed.
    const int length = UnicodeStrlen(editedText);
    if (at < 0 || at >= length)
        return;
    std::copy(editedText + at + 1, editedText + length + 1, editedText + at);
    caret = at;
    Redraw();
}

void ProfGump::HandleChar(int c)
{
    if (editedText == nullptr || !editing)
        return;
    switch (c) {
    case KEY_HOME:
    case KEY_UP:
        MoveCaret(0);
        return;
    case KEY_END:
    case KEY_DOWN:
        MoveCaret(UnicodeStrlen(editedText));
        return;
    case KEY_LEFT:
        MoveCaret(caret - 1);
        return;
    case KEY_RIGHT:
        MoveCaret(caret + 1);
        return;
    case KEY_BACKSPACE:
        Delete(caret - 1);
        return;
    case KEY_DELETE:
        Delete(caret);
        return;
    case KEY_ESCAPE:
        // Only gives up the keyboard; what was typed stays and still counts as a change at
        // closing.
        CGumpManager::ReleaseKybdCapture();
        return;
    case KEY_TAB:
        return;
    default:
        break;
    }
    if (c < 0 || c > 0xFFFF)
        return;
    LoadUnicodeFonts();
    const int savedFont = UnicodeGetFontNum();
    UnicodeSetFontNum(FONT);
    // Enter is accepted without asking the font, and is stored as unit 13. Other characters must
    // be valid in FONT, which is made current just for the question.
    const bool drawable = c == KEY_ENTER || UnicodeValidChar(static_cast<std::uint16_t>(c));
    UnicodeSetFontNum(savedFont);
    if (drawable)
        Insert(static_cast<std::uint16_t>(c));
}
