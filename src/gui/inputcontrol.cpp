/*
 * Edits and draws an input field holding text, a number or a list choice. Keys enter at
 * HandleChar, which routes them to the edit, delete, digit or character handlers; these change
 * text or value together with caret and firstVisible, then call RedrawFrame and, when the content
 * changed, tell the owner. RedrawFrame paints into the field's own bitmap, which DrawGump later
 * puts on the screen, so a change stays unseen until it runs. The owner may destroy the field
 * while being told, so code that goes on using the field after such a call checks a GumpWatch
 * first.
 */
#include "gui/inputcontrol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/framedrawing.h"
#include "gui/mousemanager.h"
#include "gui/textediting.h"
#include "gui/windowhooks.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/dynamicobj.h"

// The field waiting for a picked player. TargetPlayer is a callback that gets no field, so it
// finds its field here; the destructor clears the pointer when that field goes.
CInputControl* targCtrl = nullptr;

namespace {

using TextEditing::KEY_BACKSPACE;
constexpr int CARET_HUE = 902;
constexpr int CARET_DROP = 2;
constexpr const char* CARET = "_";
// A fixed string with a capital and a descender, so the measured baseline does not shift with what
// is typed.
constexpr const char* LINE_PROBE = "Aq";
// A field keeps this much of its width free of text before it scrolls or refuses a character.
constexpr int SCROLL_MARGIN = 12;
constexpr int FIT_MARGIN = 6;
// The view jumps back this many characters when the caret leaves it on the left.
constexpr int SCROLL_BACK = 8;
constexpr int SYSTEM_HUE = 0;
constexpr int SYSTEM_FONT = 3;
// The drop-down arrows of the centred list fields, by the field's art.
constexpr int ARROW_ART = 2437;
constexpr int SMALL_ARROW_ART = 5009;
struct DropDownArrow {
    int fieldArt;
    int rightGap;
};
constexpr DropDownArrow DROP_DOWN_ARROWS[] = {{2445, 11}, {2446, 15}};
constexpr int SMALL_ARROW_GAP = 9;
constexpr const char* TARGETED_MOBILE_TEXT = "(mobile)";

// Stores that the compiler may not drop, so that a password leaves no copy in freed memory.
void Wipe(char* bytes, std::size_t count)
{
    volatile char* cleared = bytes;
    for (std::size_t i = 0; i < count; ++i)
        cleared[i] = 0;
}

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

// A field drawn with art. Without an explicit width it takes the art's; the height is the art's
// plus one, so art 20 high gives 21. Giving a width also marks the field stretched, which draws
// the art through DrawField instead of copying it as it is.
CInputControl::CInputControl(int theX, int theY, CGump*, int art, int theReadOnlyArt, unsigned char theMode,
                             int theMaximum, unsigned short theFont, unsigned short theHue, int theEditable,
                             int theCentred, int theWidth)
    : CGump(theX, theY, nullptr, nullptr, 1, theWidth != 0 ? theWidth : ArtWidth(art), ArtHeight(art) + 1),
      editable(theEditable),
      centred(theCentred),
      mode(theMode),
      readOnlyArt(theReadOnlyArt),
      maximum(theMaximum),
      font(theFont),
      hue(theHue)
{
    gumpArt = art;
    stretched = theWidth != 0 ? 1 : 0;
    Init();
}

CInputControl::CInputControl(int theX, int theY, CGump*, unsigned short theWidth, unsigned short theHeight,
                             unsigned char theMode, int theMaximum, unsigned short theFont, unsigned short theHue,
                             int theEditable, int theCentred, int theStretched)
    : CGump(theX, theY, nullptr, nullptr, 1, theWidth, theHeight),
      editable(theEditable),
      centred(theCentred),
      stretched(theStretched),
      plain(1),
      mode(theMode),
      maximum(theMaximum),
      font(theFont),
      hue(theHue)
{
    Init();
}

// Draws the first frame from the members, so the constructors must set art and flags before
// calling it.
void CInputControl::Init()
{
    name = NAME;
    // A printed number has at least one digit, so its caret starts behind that digit; a text's
    // caret starts at 0.
    caret = mode == NUMBER ? 1 : 0;
    AllocateFrameBitmaps(FRAME_TAG);
    RedrawFrame();
}

CInputControl::~CInputControl()
{
    // A target pick may still be pending; its callback then finds null instead of a destroyed
    // field.
    if (targCtrl == this)
        targCtrl = nullptr;
    Wipe(text, sizeof text);
    // The field goes: nothing of it may react to losing the focus.
    if (CGumpManager::pKybdCaptureGump == this)
        CGumpManager::pKybdCaptureGump = nullptr;
}

int CInputControl::EffectiveMaximum() const
{
    // For a number, maximum is the largest value; otherwise it is a character count held between 0
    // and MAX_TEXT_CHARS, so -1 lets nothing be typed.
    return mode == NUMBER ? maximum : std::clamp(maximum, 0, MAX_TEXT_CHARS);
}

bool CInputControl::Focused() const
{
    return CGumpManager::pKybdCaptureGump == this;
}

void CInputControl::PrintedValue(char (&digits)[16]) const
{
    std::snprintf(digits, sizeof digits, "%d", value);
}

int CInputControl::EditedLength() const
{
    if (mode != NUMBER)
        return static_cast<int>(std::strlen(text));
    char digits[16];
    PrintedValue(digits);
    return static_cast<int>(std::strlen(digits));
}

void CInputControl::SetText(const char* newText)
{
    // Longer text is cut to the buffer and null becomes empty. Lowering firstVisible to the new
    // length keeps text + firstVisible inside the string. The caller redraws.
    std::snprintf(text, sizeof text, "%s", newText != nullptr ? newText : "");
    caret = static_cast<int>(std::strlen(text));
    firstVisible = std::min(firstVisible, caret);
}

int CInputControl::BackgroundArt() const
{
    // Highlight beats hover, and hover beats empty. A state whose art is 0 falls through to the
    // next, so a hovered field without hover art looks as it would without the pointer.
    if (highlight != 0 && highlightArt != 0)
        return highlightArt;
    if (hover != 0 && hoverArt != 0)
        return hoverArt;
    if (text[0] == '\0' && emptyArt != 0)
        return emptyArt;
    return readOnly != 0 ? readOnlyArt : gumpArt;
}

// A transparent copy keeps whatever lies under the art's clear pixels, so the frame is cleared
// first in every style.
void CInputControl::DrawBackground(std::uint16_t* frame)
{
    std::uint16_t* pixels = BitmapPixels(frame);
    ClearBitmap(frame);
    if (plain != 0)
        return;
    const int art = BackgroundArt();
    if (stretched != 0)
        DrawField(art, frame);
    else
        CopyGumpToBuf(tp_pixcpy, art, 0, 0, pixels, BitmapWidth(frame), BitmapHeight(frame));
}

void CInputControl::RedrawFrame()
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    const UnfilteredDrawing unfiltered;
    DrawBackground(frame);
    int probeWidth = 0, probeHeight = 0, probeBaseline = 0;
    // The probe is measured instead of the content, so an empty field gets the same baseline as a
    // filled one.
    FontManager::CalcInfo(font, LINE_PROBE, &probeWidth, &probeHeight, &probeBaseline);
    const int baseline = topMargin + probeBaseline;
    const RECT clip{leftMargin, topMargin, width - leftMargin, height - topMargin};
    if (Focused())
        DrawFocusedText(BitmapPixels(frame), clip, baseline);
    else
        DrawUnfocusedText(BitmapPixels(frame), clip, baseline);
}

void CInputControl::DrawFocusedText(std::uint16_t* pixels, const RECT& clip, int baseline)
{
    // Counted from the first visible character: caret 12 with firstVisible 5 measures 7
    // characters. A caret left of the view counts as 0 and is drawn at the left margin.
    const int shownBefore = std::max(0, caret - firstVisible);
    int caretX = 0, caretY = 0;
    if (mode == NUMBER) {
        char digits[16];
        PrintedValue(digits);
        const char* shown = digits + std::min<std::size_t>(static_cast<std::size_t>(firstVisible), std::strlen(digits));
        FontManager::DrawStringBuf(leftMargin, baseline, font, hue, shown, pixels, width, &clip);
        caretX = FontManager::GetStringWidth(font, shownBefore, shown);
    } else if (password != 0) {
        // The count is capped before the subtraction, which is unsigned and would otherwise wrap
        // to a huge length.
        const std::string stars(std::strlen(text) - std::min<std::size_t>(firstVisible, std::strlen(text)), '*');
        FontManager::DrawStringBuf(leftMargin, baseline, font, hue, stars.c_str(), pixels, width, &clip);
        caretX = FontManager::GetStringWidth(font, shownBefore, stars.c_str());
    } else if (multiLine != 0) {
        const char* shown = text + firstVisible;
        FontManager::DrawStringBufWrap(leftMargin, topMargin, font, hue, shown, width - 2 * leftMargin, pixels, width,
                                       &clip, 0, 0);
        FontManager::GetStringWrapEndXY(font, shownBefore, shown, width - 2 * leftMargin, &caretX, &caretY);
    } else {
        const char* shown = text + firstVisible;
        FontManager::DrawStringBuf(leftMargin, baseline, font, hue, shown, pixels, width, &clip);
        caretX = FontManager::GetStringWidth(font, shownBefore, shown);
    }
    DrawCaret(pixels, clip, baseline, caretX, caretY);
}

void CInputControl::DrawCaret(std::uint16_t* pixels, const RECT& clip, int baseline, int caretX, int caretY)
{
    FontManager::DrawStringBuf(leftMargin + caretX, baseline + CARET_DROP + caretY, font, CARET_HUE, CARET, pixels,
                               width, &clip);
}

void CInputControl::DrawUnfocusedText(std::uint16_t* pixels, const RECT& clip, int baseline)
{
    if (mode == NUMBER) {
        char digits[16];
        PrintedValue(digits);
        const int digitsWidth = FontManager::GetStringWidth(font, sizeof digits, digits);
        const int left = centred != 0 ? (width - digitsWidth) / 2 : leftMargin;
        FontManager::DrawStringBuf(left, baseline, font, hue, digits, pixels, width, &clip);
        return;
    }
    const int textWidth = FontManager::GetStringWidth(font, TEXT_BYTES, text);
    const int centredLeft = (width - textWidth) / 2;
    if (password != 0) {
        const std::string stars(std::strlen(text), '*');
        FontManager::DrawStringBuf(leftMargin, baseline, font, hue, stars.c_str(), pixels, width, &clip);
    } else if (centred != 0 && readOnly == 0) {
        // With width 100 and a margin of 4, text up to 91 pixels wide is centred and 92 gets the
        // ellipsis. The read-only branch below switches at the same width but has no arrow.
        if (textWidth + 2 * leftMargin < width)
            FontManager::DrawStringBuf(centredLeft, baseline, font, hue, text, pixels, width, &clip);
        else
            FontManager::DrawStringBufEllips(leftMargin, baseline, font, hue, text, pixels, width, &clip);
        DrawDropDownArrow(pixels);
    } else if (centred != 0) {
        if (textWidth >= width - 2 * leftMargin)
            FontManager::DrawStringBufEllips(leftMargin, baseline, font, hue, text, pixels, width, &clip);
        else
            FontManager::DrawStringBuf(centredLeft, baseline, font, hue, text, pixels, width, &clip);
    } else if (multiLine != 0) {
        FontManager::DrawStringBufWrap(leftMargin, topMargin, font, hue, text + firstVisible, width - 2 * leftMargin,
                                       pixels, width, &clip, 0, 0);
    } else {
        FontManager::DrawStringBuf(leftMargin, baseline, font, hue, text + firstVisible, pixels, width, &clip);
    }
}

void CInputControl::DrawDropDownArrow(std::uint16_t* pixels)
{
    for (const DropDownArrow& arrow : DROP_DOWN_ARROWS)
        if (arrow.fieldArt == gumpArt) {
            CopyGumpToBuf(tp_pixcpy, ARROW_ART, width - leftMargin - arrow.rightGap, topMargin + 2, pixels, width,
                          height);
            return;
        }
    CopyGumpToBuf(tp_pixcpy, SMALL_ARROW_ART, width - leftMargin - SMALL_ARROW_GAP, 1, pixels, width, height);
}

// Scrolls just far enough to bring the caret into view. If ten characters of 8 pixels fit from
// firstVisible 0 and the caret is at 12, the overflow is 16, so two leading characters are dropped
// and firstVisible becomes 2. A fit field returns at once, as TakenBackForFit removes what does
// not fit.
void CInputControl::ScrollLine()
{
    if (fit != 0)
        return;
    char digits[16];
    PrintedValue(digits);
    const char* shown = mode == NUMBER ? digits : text;
    const int length = static_cast<int>(std::strlen(shown));
    firstVisible = std::clamp(firstVisible, 0, length);
    const int p = FontManager::GetPosAtX(font, shown + firstVisible, width - SCROLL_MARGIN);
    if (firstVisible + p > caret)
        return;
    const int end = firstVisible + p;
    int overflow = FontManager::GetStringWidth(font, std::max(0, caret - end), shown + end);
    while (overflow > 0 && firstVisible < length - 1) {
        overflow -= FontManager::GetCharWidth(font, static_cast<unsigned char>(shown[firstVisible]));
        ++firstVisible;
    }
}

void CInputControl::MoveFirstVisibleBack()
{
    // Moving eight at once shows some context: with firstVisible 20 and caret 19 the view starts
    // at 12, leaving 7 characters before the caret.
    if (caret < firstVisible)
        firstVisible = std::max(0, firstVisible - SCROLL_BACK);
}

// False means the owner destroyed the field while handling the update; the caller must then touch
// no member. The watch has to exist before the call to notice this.
bool CInputControl::TellOwnerUpdate()
{
    if (pParent == nullptr)
        return true;
    const GumpWatch self(this);
    pParent->HandleUpdate(this);
    return self.Alive();
}

void CInputControl::HandleChar(int key)
{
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

void CInputControl::HandleEditKey(int key)
{
    const int length = EditedLength();
    if (key == KEY_END) {
        if (caret < length) {
            caret = length;
            ScrollLine();
            RedrawFrame();
        }
        return;
    }
    // Home and the arrows move the caret of a text only.
    if (mode != TEXT)
        return;
    if (key == KEY_HOME && caret > 0) {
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

void CInputControl::HandleDelete(bool forward)
{
    // The direction matters for text only: RemoveDigit is not told it, so Backspace and Delete act
    // alike on a number.
    const bool removed =
        mode == NUMBER ? TextEditing::RemoveDigit(value, caret) : TextEditing::RemoveAtCaret(text, caret, forward);
    if (!removed)
        return;
    MoveFirstVisibleBack();
    RedrawFrame();
    TellOwnerUpdate();
}

void CInputControl::HandleTextChar(int c)
{
    if (c > 255 || !FontManager::ValidChar(font, c))
        return;
    if (alphanumeric != 0 && !TextEditing::IsAlphanumeric(c))
        return;
    if (static_cast<int>(std::strlen(text)) >= EffectiveMaximum())
        return;
    TextEditing::InsertAtCaret(text, caret, static_cast<char>(c));
    ScrollLine();
    // When the character was taken back, the backspace has already redrawn the frame and told the
    // owner, so neither is repeated, and the field may be gone.
    if (TakenBackForFit())
        return;
    RedrawFrame();
    TellOwnerUpdate();
}

// Measures the text with the caret appended, after the insertion, and undoes an overflow by a
// backspace. With width 100 a single line may measure at most 93; a wrapped field is limited by
// its height instead.
bool CInputControl::TakenBackForFit()
{
    if (multiLine == 0 && fit == 0)
        return false;
    char probe[TEXT_BYTES + 1];
    std::snprintf(probe, sizeof probe, "%s%s", text, CARET);
    int w = 0, h = 0, baseline = 0;
    bool overflows = false;
    if (multiLine != 0) {
        FontManager::CalcInfoWrap(font, probe, width - FIT_MARGIN, &w, &h, &baseline, 0);
        overflows = h >= height;
    } else {
        FontManager::CalcInfo(font, probe, &w, &h, &baseline);
        overflows = w >= width - FIT_MARGIN;
    }
    Wipe(probe, sizeof probe);
    if (overflows)
        HandleChar(KEY_BACKSPACE);
    return overflows;
}

// The new value is computed wide, so that no typed number wraps past the maximum.
void CInputControl::HandleDigit(int c)
{
    if (!TextEditing::AppendDigit(value, maximum, c))
        return;
    // Typing 5 after a lone 0 prints 5, still one digit, so the caret stays at 1 rather than
    // moving to 2.
    caret = std::min(caret + 1, EditedLength());
    RedrawFrame();
    TellOwnerUpdate();
}

void CInputControl::PlaceCaretAt(int px, int py)
{
    const int length = static_cast<int>(std::strlen(text));
    firstVisible = std::clamp(firstVisible, 0, length);
    if (mode == NUMBER) {
        caret = EditedLength();
        return;
    }
    const char* shown = text + firstVisible;
    if (password != 0) {
        // Measures the stars that are on screen, since the real letters can have other widths.
        const std::string stars(static_cast<std::size_t>(length - firstVisible), '*');
        caret = firstVisible + FontManager::GetPosAtX(font, stars.c_str(), px - 1);
    } else if (multiLine != 0) {
        caret = firstVisible + FontManager::GetWrapPosAtXY(font, shown, width - FIT_MARGIN, px - 1, py);
    } else {
        caret = firstVisible + FontManager::GetPosAtX(font, shown, px - 1);
    }
    caret = std::clamp(caret, 0, length);
}

void CInputControl::DrawGump(RECT* clip)
{
    if (active != 0)
        DrawFrameAtWindowSize(clip);
}

bool CInputControl::InThisGump(int px, int py)
{
    // Covers the whole rectangle, clear pixels of the art included; right and bottom are
    // exclusive.
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CInputControl::HandleLButtonDown(int px, int py)
{
    // Both owner calls may destroy the field, so it is checked after each; owner is a local copy,
    // so the second call does not read pParent again.
    const GumpWatch self(this);
    if (CGump* owner = pParent) {
        owner->MoveToTop(0);
        if (self.Alive())
            owner->HandleFieldClick(this);
        if (!self.Alive())
            return;
    }
    if (editable != 0 && readOnly == 0) {
        // The old holder is released before this field takes the keyboard. The redraw comes last,
        // because the focus and the caret decide what it paints.
        CGumpManager::ReleaseKybdCapture();
        CGumpManager::EnableKybdCapture(this);
        PlaceCaretAt(px, py);
        RedrawFrame();
    } else if (mode == LIST && editable == 0 && readOnly == 0 && pParent != nullptr) {
        // The owner may destroy the field while opening the list; only a live field records the
        // press.
        pParent->OpenListBox(this);
        if (!self.Alive())
            return;
    }
    buttonDown = 1;
    clicks.Press();
    pressX = px;
    pressY = py;
}

void CInputControl::MouseUpdate()
{
    clicks.SingleClickDue(buttonDown != 0);
}

void CInputControl::HandleLButtonUp(int px, int py)
{
    buttonDown = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK) {
        const GumpWatch self(this);
        HandleDoubleLeftClick(px, py);
        if (!self.Alive())
            return;
    }
    // Only the field's own capture is given up; another window may hold it by now.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CInputControl::HandleDoubleLeftClick(int, int)
{
    // An unset hook counts as not targeting. A pick already under way is not replaced.
    const bool targeting = windowHooks.targeting != nullptr && windowHooks.targeting();
    if (targetPlayer != 0 && !targeting && windowHooks.targetMobile != nullptr) {
        ShowSystemMessage(SYSTEM_HUE, SYSTEM_FONT, "Select a player.");
        targCtrl = this;
        windowHooks.targetMobile(TargetPlayer);
    }
    if (pParent != nullptr)
        pParent->HandleFieldDblClick(this);
}

// Ends a player pick. The field keeps the mobile's serial as its value and shows a fixed text, and
// the name is then requested. The serial is copied first, because telling the owner may destroy
// the field before that request. A mobile picked with no field waiting gets the refusal message
// too, and the target is closed either way.
void CInputControl::TargetPlayer(CDrawItem* item)
{
    CInputControl* const field = targCtrl;
    if (item != nullptr && item->IsMobile() && field != nullptr) {
        const std::uint32_t serial = static_cast<const CDynamicObj*>(item)->serial;
        field->value = static_cast<std::int32_t>(serial);
        field->SetText(TARGETED_MOBILE_TEXT);
        field->RedrawFrame();
        field->TellOwnerUpdate();
        if (windowHooks.requestMobileName != nullptr)
            windowHooks.requestMobileName(serial);
    } else {
        ShowSystemMessage(SYSTEM_HUE, SYSTEM_FONT, "Not a mobile.");
    }
    if (windowHooks.closeTarget != nullptr)
        windowHooks.closeTarget();
}

void CInputControl::HandleRButtonUp(int px, int py)
{
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
    if (pParent != nullptr)
        pParent->HandleRButtonUp(px, py);
}

void CInputControl::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
    if (hover != 0)
        return;
    // The flag limits redrawing to the first move over the field, and then only when there is
    // hover art to show.
    hover = 1;
    if (hoverArt != 0)
        RedrawFrame();
}

void CInputControl::HandleMouseMoveAway()
{
    if (hover == 0)
        return;
    hover = 0;
    if (hoverArt != 0)
        RedrawFrame();
}

void CInputControl::HandleKeyboardRelease()
{
    if (gumpArt == FOCUSED_ART)
        gumpArt = UNFOCUSED_ART;
    // Runs for other art too, because text drawn without focus has no caret and may be centred.
    RedrawFrame();
}
