/*
 * Edits and draws a one-line or wrapped UTF-16 field that holds a text or a number. Keys enter
 * through HandleChar, which sorts them into deletions, caret moves and typed characters; a
 * successful edit changes the text or number, adjusts the caret and first shown character, redraws
 * the frame and tells the owner last. RedrawFrame rebuilds the whole picture from the current
 * state and picks its drawing path by mode and by keyboard focus. Mouse clicks go to the owner
 * first, which may delete the field, so the handlers check that it is still alive before touching
 * it again.
 */
#include "gui/unicodeinputcontrol.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/settings.h"
#include "gui/framedrawing.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "gui/textediting.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "render/unicodefont.h"

namespace {

using TextEditing::KEY_BACKSPACE;
using TextEditing::Length;
constexpr int CARET_DROP = 2;
constexpr std::uint16_t CARET[] = {'_', 0};
constexpr std::uint16_t STAR = '*';
constexpr std::uint16_t LINE_PROBE[] = {'A', 'q', 0};
// A field keeps this much of its width free of text before it scrolls or refuses a character.
constexpr int SCROLL_MARGIN = 12;
constexpr int FIT_MARGIN = 6;
// The view jumps back this many characters when the caret leaves it on the left.
constexpr int SCROLL_BACK = 8;
// The entry of a hue table record the text is drawn in.
constexpr int TEXT_RAMP_ENTRY = 1;
// The drop-down arrows of the centred list fields, by the field's art.
constexpr int ARROW_ART = 2437;
constexpr int SMALL_ARROW_ART = 5009;
struct DropDownArrow {
    int fieldArt;
    int rightGap;
};
constexpr DropDownArrow DROP_DOWN_ARROWS[] = {{2445, 11}, {2446, 15}};
constexpr int SMALL_ARROW_GAP = 9;

std::uint16_t TextColour(int hue)
{
    const int index = hue >= 0 && hue < HueManager::MAX_HUES ? hue : 0;
    const std::uint16_t colour = HueManager::HueTables[index].colours[TEXT_RAMP_ENTRY];
    return use565 ? convert555To565(colour) : colour;
}

// A row of stars as long as `count`, 0-terminated.
void Stars(int count, std::uint16_t (&stars)[CUnicodeInputControl::TEXT_UNITS])
{
    // The array has 182 units, so at most 181 stars leave room for the terminating 0.
    const int n = std::clamp(count, 0, CUnicodeInputControl::MAX_TEXT_UNITS);
    std::fill_n(stars, n, STAR);
    stars[n] = 0;
}

}  // namespace

// In number mode the limit is the largest value and is stored as given; in the other modes it is a
// length, so 500 becomes 181.
CUnicodeInputControl::CUnicodeInputControl(int theX, int theY, CGump*, int theWidth, int theHeight,
                                           unsigned char theMode, int theLimit, unsigned short theFont,
                                           unsigned short theHue, int theEditable, int theCentred, int theStretched)
    : CGump(theX, theY, nullptr, nullptr, 1, theWidth, theHeight),
      editable(theEditable),
      centred(theCentred),
      stretched(theStretched),
      mode(theMode),
      limit(theMode == NUMBER ? theLimit : std::clamp(theLimit, 0, MAX_TEXT_UNITS)),
      font(theFont),
      hue(theHue)
{
    name = NAME;
    gumpArt = 0;
    // The number starts at 0, which prints as the single digit "0", so the end of the edited
    // digits is 1.
    caret = mode == NUMBER ? 1 : 0;
    // The bitmaps must exist first, because RedrawFrame returns without drawing when there is no
    // frame.
    AllocateFrameBitmaps(FRAME_TAG);
    RedrawFrame();
}

CUnicodeInputControl::~CUnicodeInputControl()
{
    // The field goes: nothing of it may react to losing the focus.
    if (CGumpManager::pKybdCaptureGump == this)
        CGumpManager::pKybdCaptureGump = nullptr;
}

bool CUnicodeInputControl::Focused() const
{
    return CGumpManager::pKybdCaptureGump == this;
}

int CUnicodeInputControl::TextLength() const
{
    return Length(text);
}

void CUnicodeInputControl::PrintedNumber(std::uint16_t (&digits)[16]) const
{
    // The largest 32-bit value, 4294967295, has ten digits, so 16 places hold any number and its
    // terminator.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%u", number);
    int i = 0;
    for (; printed[i] != '\0'; ++i)
        digits[i] = static_cast<std::uint16_t>(printed[i]);
    digits[i] = 0;
}

int CUnicodeInputControl::EditedLength() const
{
    if (mode != NUMBER)
        return TextLength();
    std::uint16_t digits[16];
    PrintedNumber(digits);
    return Length(digits);
}

void CUnicodeInputControl::SetText(const std::uint16_t* newText)
{
    const int n = newText != nullptr ? std::min(Length(newText), std::min(limit, MAX_TEXT_UNITS)) : 0;
    // A null text makes n 0, so nothing is copied and the null pointer is not read; the next line
    // then empties the field.
    std::copy_n(newText != nullptr ? newText : text, n, text);
    text[n] = 0;
    caret = n;
    // Keeps the first shown index inside the new text: 20 becomes 5 when the new text has five
    // units.
    firstVisible = std::min(firstVisible, caret);
}

int CUnicodeInputControl::BackgroundArt() const
{
    // The states are tried in order of precedence: selected, hovered, empty, then read-only or
    // normal. An art number of 0 means that the state has no picture of its own and the next one
    // is tried.
    if (selected != 0 && selectedArt != 0)
        return selectedArt;
    if (hover != 0 && hoverArt != 0)
        return hoverArt;
    if (text[0] == 0 && emptyArt != 0)
        return emptyArt;
    return readOnly != 0 ? readOnlyArt : gumpArt;
}

void CUnicodeInputControl::DrawBackground(std::uint16_t* frame)
{
    std::uint16_t* pixels = BitmapPixels(frame);
    // The frame still holds the previous picture, so it is cleared even for a plain field, which
    // then stays transparent behind its text.
    ClearBitmap(frame);
    if (plain != 0)
        return;
    const int art = BackgroundArt();
    if (stretched != 0)
        DrawField(art, frame);
    else
        CopyGumpToBuf(tp_pixcpy, art, 0, 0, pixels, BitmapWidth(frame), BitmapHeight(frame));
}

void CUnicodeInputControl::RedrawFrame()
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    const UnfilteredDrawing unfiltered;
    DrawBackground(frame);
    int probeWidth = 0, probeHeight = 0, probeBaseline = 0;
    // The baseline comes from a constant probe and not from the field's text, so the line does not
    // move up or down as characters are typed.
    UnicodeCalcInfo(LINE_PROBE, &probeWidth, &probeHeight, &probeBaseline);
    const int top = yMargin + probeBaseline;
    const RECT clip{xMargin, yMargin, width - xMargin, height - yMargin};
    std::uint16_t* pixels = BitmapPixels(frame);
    if (mode == NUMBER)
        DrawNumber(pixels, clip, top);
    else if (Focused())
        DrawFocusedText(pixels, clip, top);
    else
        DrawUnfocusedText(pixels, clip, top);
}

void CUnicodeInputControl::DrawNumber(std::uint16_t* pixels, const RECT& clip, int top)
{
    std::uint16_t digits[16];
    PrintedNumber(digits);
    // The number is a public field that may have become shorter since the last scroll, so the
    // start is clamped to the digits there are now.
    const int shownFrom = std::clamp(firstVisible, 0, Length(digits));
    if (Focused()) {
        UnicodeDrawText(pixels, width, digits + shownFrom, xMargin, top, TextColour(hue), &clip);
        // The caret stands after the digits between the first shown one and the caret index: for
        // 12345 shown from 1 with the caret at 5, that is the width of "2345".
        DrawCaret(pixels, clip, UnicodeGetStringWidth(std::max(0, caret - shownFrom), digits + shownFrom), 0);
    } else if (centred != 0) {
        int w = 0, h = 0, baseline = 0;
        UnicodeCalcInfo(digits, &w, &h, &baseline);
        // Centring starts from the full number and ignores scrolling: digits 20 wide in a field of
        // 100 start at 40.
        UnicodeDrawText(pixels, width, digits, (width - w) / 2, top, TextColour(hue), &clip);
    } else {
        UnicodeDrawText(pixels, width, digits + shownFrom, xMargin, top, TextColour(hue), &clip);
    }
}

void CUnicodeInputControl::DrawFocusedText(std::uint16_t* pixels, const RECT& clip, int top)
{
    const int length = TextLength();
    const int shownFrom = std::clamp(firstVisible, 0, length);
    // The caret index counts from the start of the text, but the drawing starts at shownFrom: a
    // caret at 7 with four characters scrolled off has three shown before it.
    const int shownBefore = std::max(0, caret - shownFrom);
    int caretX = 0, caretY = 0;
    if (password != 0) {
        std::uint16_t stars[TEXT_UNITS];
        Stars(length - shownFrom, stars);
        UnicodeDrawText(pixels, width, stars, xMargin, top, TextColour(hue), &clip);
        // Measured over the stars, not the hidden text, whose glyph widths would put the caret out
        // of step with what is shown.
        caretX = UnicodeGetStringWidth(shownBefore, stars);
    } else if (wrap != 0) {
        // The drawing and the caret search must get the same wrap width, or the caret could land
        // on another line than its character. A field of 100 with margin 3 wraps at 94.
        const int wrapWidth = width - 2 * xMargin;
        UnicodeDrawTextWrap(pixels, wrapWidth, width, text + shownFrom, xMargin, top, TextColour(hue), &clip);
        UnicodeGetStringWrapEndXY(shownBefore, text + shownFrom, wrapWidth, &caretX, &caretY);
    } else {
        UnicodeDrawText(pixels, width, text + shownFrom, xMargin, top, TextColour(hue), &clip);
        caretX = UnicodeGetStringWidth(shownBefore, text + shownFrom);
    }
    DrawCaret(pixels, clip, caretX, caretY);
}

void CUnicodeInputControl::DrawCaret(std::uint16_t* pixels, const RECT& clip, int caretX, int caretY)
{
    // The caret is placed from yMargin and not from the baseline-adjusted top of the text: with
    // margin 2 it lands at y 4 on the first line.
    UnicodeDrawText(pixels, width, CARET, xMargin + caretX, yMargin + caretY + CARET_DROP, TextColour(CARET_HUE),
                    &clip);
}

void CUnicodeInputControl::DrawUnfocusedText(std::uint16_t* pixels, const RECT& clip, int top)
{
    const int shownFrom = std::clamp(firstVisible, 0, TextLength());
    // Tested first, so that a password stays masked when the field is also centred or wrapped.
    if (password != 0) {
        std::uint16_t stars[TEXT_UNITS];
        Stars(TextLength() - shownFrom, stars);
        UnicodeDrawText(pixels, width, stars, xMargin, top, TextColour(hue), &clip);
    } else if (centred != 0) {
        DrawCentred(pixels, clip, top);
    } else if (wrap != 0) {
        UnicodeDrawTextWrap(pixels, width - 2 * xMargin, width, text + shownFrom, xMargin, top, TextColour(hue),
                            &clip);
    } else {
        UnicodeDrawText(pixels, width, text + shownFrom, xMargin, top, TextColour(hue), &clip);
    }
}

void CUnicodeInputControl::DrawCentred(std::uint16_t* pixels, const RECT& clip, int top)
{
    int textWidth = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(text, &textWidth, &h, &baseline);
    // In a field of 100 with margin 3, a text of 60 is centred at x 20, while one of 94 or more is
    // drawn from the left margin by the shortening routine in the 8-bit font.
    if (textWidth + 2 * xMargin < width)
        UnicodeDrawText(pixels, width, text, (width - textWidth) / 2, top, TextColour(hue), &clip);
    else
        FontManager::DrawStringBufEllips(xMargin, top, font, hue, text, pixels, width, &clip);
    if (readOnly == 0)
        DrawDropDownArrow(pixels);
}

void CUnicodeInputControl::DrawDropDownArrow(std::uint16_t* pixels)
{
    // The first entry that matches the field's art wins, and any other art gets the small arrow
    // below. For art 2445 in a field of 120 with margin 3, the arrow goes to x 120 - 3 - 11 = 106.
    for (const DropDownArrow& arrow : DROP_DOWN_ARROWS)
        if (arrow.fieldArt == gumpArt) {
            CopyGumpToBuf(tp_pixcpy, ARROW_ART, width - xMargin - arrow.rightGap, yMargin + 2, pixels, width, height);
            return;
        }
    CopyGumpToBuf(tp_pixcpy, SMALL_ARROW_ART, width - xMargin - SMALL_ARROW_GAP, 1, pixels, width, height);
}

void CUnicodeInputControl::ScrollLine()
{
    if (fixed != 0)
        return;
    std::uint16_t digits[16];
    PrintedNumber(digits);
    const std::uint16_t* shown = mode == NUMBER ? digits : text;
    const int length = Length(shown);
    firstVisible = std::clamp(firstVisible, 0, length);
    // Counts how many characters fit from the first shown one on; a caret before that end is
    // already in view and needs no scrolling.
    const int fitting = UnicodeGetPosAtX(shown + firstVisible, width - SCROLL_MARGIN);
    if (firstVisible + fitting > caret)
        return;
    const int end = firstVisible + fitting;
    // The overflow is the width of the text between the last fitting place and the caret. A caret
    // exactly at that place gives 0, and nothing moves.
    int overflow = UnicodeGetStringWidth(std::max(0, caret - end), shown + end);
    // Characters are dropped from the left until their widths cover the overflow: 16 pixels too
    // many take two characters of 8. The bound keeps at least the last character shown.
    while (overflow > 0 && firstVisible < length - 1) {
        overflow -= UnicodeCharWidth(shown[firstVisible]);
        ++firstVisible;
    }
}

void CUnicodeInputControl::MoveFirstVisibleBack()
{
    // Jumping several characters shows some text left of the caret instead of scrolling at each
    // step: with 10 as the first shown, a caret at 9 moves it to 2, and a start below 8 stops at
    // 0.
    if (caret < firstVisible)
        firstVisible = std::max(0, firstVisible - SCROLL_BACK);
}

// The owner may delete the field while it hears of the edit: callers return straight after.
void CUnicodeInputControl::TellOwnerUpdate()
{
    if (pParent != nullptr)
        pParent->HandleUpdate(this);
}

void CUnicodeInputControl::HandleChar(int key)
{
    // A read-only field drops every key here, including those that would otherwise be routed to
    // the owner.
    if (readOnly != 0)
        return;
    TextEditing::RouteKey(
        pParent, UnsignedChar(key), [this](bool forward) { HandleDelete(forward); },
        [this](int editKey) { HandleEditKey(editKey); },
        [this](int c) {
            if (mode == NUMBER)
                HandleDigit(c);
            else
                HandleTextChar(c);
        });
}

void CUnicodeInputControl::HandleEditKey(int key)
{
    const int length = EditedLength();
    if (key == KEY_END) {
        // End also works on a number, where the length is that of the printed digits.
        if (caret < length)
            caret = length;
        ScrollLine();
        RedrawFrame();
        return;
    }
    // Home and the arrows move the caret of a text only.
    if (mode != TEXT)
        return;
    if (key == KEY_HOME && caret > 0) {
        // Both go to 0 together, so no scroll calculation is needed.
        caret = firstVisible = 0;
        RedrawFrame();
    } else if (key == KEY_LEFT && caret > 0) {
        --caret;
        MoveFirstVisibleBack();
        RedrawFrame();
    } else if (key == KEY_RIGHT && caret < length) {
        ++caret;
        ScrollLine();
        RedrawFrame();
    }
}

void CUnicodeInputControl::HandleDelete(bool forward)
{
    // The direction matters for a text only; a number loses a digit whichever key asked for it.
    const bool removed =
        mode == NUMBER ? TextEditing::RemoveDigit(number, caret) : TextEditing::RemoveAtCaret(text, caret, forward);
    if (!removed)
        return;
    MoveFirstVisibleBack();
    RedrawFrame();
    TellOwnerUpdate();
}

void CUnicodeInputControl::HandleTextChar(int c)
{
    // The range is checked before the narrowing cast; otherwise 0x10041 would be cut to 0x41 and
    // pass as "A".
    if (c < 0 || c > 0xFFFF || !UnicodeValidChar(static_cast<std::uint16_t>(c)))
        return;
    if (alphanumeric != 0 && !TextEditing::IsAlphanumeric(c))
        return;
    if (TextLength() >= limit)
        return;
    TextEditing::InsertAtCaret(text, caret, static_cast<std::uint16_t>(c));
    ScrollLine();
    // When the character was taken back, the deletion has already redrawn the field and told the
    // owner, which may have deleted it, so nothing may follow.
    if (TakenBackForFit())
        return;
    RedrawFrame();
    TellOwnerUpdate();
}

bool CUnicodeInputControl::TakenBackForFit()
{
    // A field that neither wraps nor is fixed can scroll, so it takes text wider than itself.
    if (wrap == 0 && fixed == 0)
        return false;
    // Room for 181 characters, the caret glyph and the 0. The caret is measured too, so that it
    // still fits after the last character.
    std::uint16_t probe[TEXT_UNITS + 1];
    const int length = TextLength();
    std::copy_n(text, length, probe);
    probe[length] = CARET[0];
    probe[length + 1] = 0;
    int w = 0, h = 0, baseline = 0;
    bool overflows = false;
    // A wrapped text is limited by its height and a fixed line by its width: in a fixed field of
    // 100, text and caret together must stay below 94.
    if (wrap != 0) {
        UnicodeCalcInfoWrap(probe, width - FIT_MARGIN, &w, &h, &baseline);
        overflows = h >= height;
    } else {
        UnicodeCalcInfo(probe, &w, &h, &baseline);
        overflows = w >= width - FIT_MARGIN;
    }
    // Goes the normal way of a Backspace key, owner notice included. The result is kept in a
    // local, so returning it reads nothing from the field.
    if (overflows)
        HandleChar(KEY_BACKSPACE);
    return overflows;
}

// The new value is computed wide, so that no typed number wraps past the limit.
void CUnicodeInputControl::HandleDigit(int c)
{
    if (!TextEditing::AppendDigit(number, limit, c))
        return;
    // Typing 5 over the initial 0 gives "5" and leaves the caret at 1, as the length caps it; a
    // following 3 gives "53" and moves it to 2.
    caret = std::min(caret + 1, EditedLength());
    RedrawFrame();
    TellOwnerUpdate();
}

void CUnicodeInputControl::PlaceCaretAt(int px, int py)
{
    if (mode == NUMBER) {
        // Digits are added at the end, so a click anywhere in a number puts the caret there.
        caret = EditedLength();
        return;
    }
    const int length = TextLength();
    firstVisible = std::clamp(firstVisible, 0, length);
    const std::uint16_t* shown = text + firstVisible;
    if (password != 0) {
        std::uint16_t stars[TEXT_UNITS];
        Stars(length - firstVisible, stars);
        caret = firstVisible + UnicodeGetPosAtX(stars, px - 1);
    } else if (wrap != 0) {
        // With the default margin of 3 this is the same wrap width as in the drawing, so the click
        // is matched against the lines on screen.
        caret = firstVisible + UnicodeGetWrapPosAtXY(shown, width - FIT_MARGIN, px - 1, py);
    } else {
        caret = firstVisible + UnicodeGetPosAtX(shown, px - 1);
    }
    caret = std::clamp(caret, 0, length);
}

void CUnicodeInputControl::DrawGump(RECT* clip)
{
    if (active != 0)
        DrawFrameAtWindowSize(clip);
}

bool CUnicodeInputControl::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CUnicodeInputControl::HandleLButtonDown(int px, int py)
{
    // Both calls to the owner can end in the field's deletion, so the watch is asked after each
    // before any member is used.
    const GumpWatch self(this);
    if (CGump* owner = pParent) {
        owner->MoveToTop(0);
        if (self.Alive())
            owner->HandleFieldClick(this);
        if (!self.Alive())
            return;
    }
    if (editable != 0 && readOnly == 0) {
        // The former holder lets go before this field takes the keyboard. The redraw comes last,
        // since it draws the caret only for a focused field and at the place just set.
        CGumpManager::ReleaseKybdCapture();
        CGumpManager::EnableKybdCapture(this);
        PlaceCaretAt(px, py);
        RedrawFrame();
    } else if (mode == LIST && readOnly == 0 && pParent != nullptr) {
        pParent->OpenListBox(this);
        if (!self.Alive())
            return;
    }
    pressed = 1;
    clicks.Press();
    pressX = px;
    pressY = py;
}

void CUnicodeInputControl::MouseUpdate()
{
    clicks.SingleClickDue(pressed != 0);
}

void CUnicodeInputControl::HandleLButtonUp(int px, int py)
{
    pressed = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK) {
        // The owner may delete the field on a double click, and the capture test below must then
        // be skipped.
        const GumpWatch self(this);
        HandleDoubleLeftClick(px, py);
        if (!self.Alive())
            return;
    }
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CUnicodeInputControl::HandleDoubleLeftClick(int, int)
{
    if (pParent != nullptr)
        pParent->HandleFieldDblClick(this);
}

void CUnicodeInputControl::HandleRButtonUp(int px, int py)
{
    // The capture is given up before the owner hears of the click, as nothing of the field is
    // touched after that call.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
    if (pParent != nullptr)
        pParent->HandleRButtonUp(px, py);
}

void CUnicodeInputControl::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
    // Repeated moves inside the field end here, so the frame is redrawn at most once per entry,
    // and only if a hover picture is set.
    if (hover != 0)
        return;
    hover = 1;
    if (hoverArt != 0)
        RedrawFrame();
}

void CUnicodeInputControl::HandleMouseMoveAway()
{
    if (hover == 0)
        return;
    hover = 0;
    if (hoverArt != 0)
        RedrawFrame();
}

void CUnicodeInputControl::HandleKeyboardRelease()
{
    // The art is switched first because RedrawFrame may take the background from it.
    if (gumpArt == CInputControl::FOCUSED_ART)
        gumpArt = CInputControl::UNFOCUSED_ART;
    RedrawFrame();
}
