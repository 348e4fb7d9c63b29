/*
 * Paints a row of item pictures into one frame bitmap, lets two buttons slide it, and reports the
 * picked entry from the destructor. The background and the question are painted once, while
 * RedrawFrame repaints the strip from firstShown and the slide offset. A button starts a slide,
 * HandleAnimate advances it a tick at a time, and FinishSlide settles firstShown. EntryAtX takes
 * no account of the offset, so hovering and choosing wait until scrolling is 0.
 */
#include "ingame/objpickergump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"
#include "world/tiledata.h"

namespace {

constexpr int QUESTION_X = 39;
constexpr int QUESTION_Y = 18;
constexpr int NAME_X = 39;
constexpr int NAME_Y = 103;
constexpr int NAME_WIDTH = 218;
constexpr int NAME_HEIGHT = 16;
constexpr int NAME_CHARS = 30;
constexpr RECT LEFT_BUTTON{22, 61, 35, 79};  // inclusive
constexpr RECT RIGHT_BUTTON{261, 61, 274, 79};
// The bottom row is left out, as in the painting loops and the hit tests: 91 - 47 gives 44 rows,
// 47 to 90.
constexpr int STRIP_HEIGHT = CObjPickerGump::STRIP.bottom - CObjPickerGump::STRIP.top;
// The steps of a slide: the last pixels of a picture go by three at a time.
constexpr int SLOW_STEP = 3;
constexpr int SLOW_NEAR_START = 7;
constexpr int SLOW_BEFORE_END = 6;

// The item picture of an entry's graphic: its own art, else item art 0; null for a graphic that
// names no item or when neither exists. Good until the next data lookup.
const std::uint16_t* EntryArt(std::uint16_t graphic)
{
    if (graphic > FIRST_ITEM_ART)
        return nullptr;
    const std::uint16_t* art = SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + graphic);
    return art != nullptr ? art : SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART);
}

// The first steps of a slide over a picture w pixels wide, at least one pixel.
int SlideSpeed(int w)
{
    // The shift divides by 4: a width of 30 gives 24 >> 2 = 6 pixels a tick. A width of 5 gives 2
    // >> 2 = 0, which the lower bound lifts to 1 so that the strip still moves.
    const int speed = (w < 6 ? w - 3 : w - 6) >> 2;
    return std::max(speed, 1);
}

// The cast rests on the name text alone, so no window of another class may carry the same name.
CObjPickerGump* AsObjPicker(CGump* window)
{
    return std::strcmp(window->name, CObjPickerGump::NAME) == 0 ? static_cast<CObjPickerGump*>(window) : nullptr;
}

}  // namespace

// Members are initialised in the order the class declares them, and count stands before graphics
// and hues, so both copies use the clamped count. Moving it behind them in the class would make
// them read it before it is set.
CObjPickerGump::CObjPickerGump(int theX, int theY, const char* theQuestion, std::uint32_t theSerial,
                               std::uint16_t theMenuId, int theCount, const std::uint16_t* theGraphics,
                               const std::uint16_t* theHues, const char* const* theNames)
    : CGump(theX, theY, nullptr, nullptr, 1, GumpArtSize(FRAME_ART).width, GumpArtSize(FRAME_ART).height),
      serial(theSerial),
      count(std::clamp(theCount, 0, MAX_ENTRIES)),
      menuId(theMenuId),
      graphics(theGraphics, theGraphics + count),
      hues(theHues, theHues + count)
{
    name = NAME;
    gumpArt = FRAME_ART;
    EK_ASSERT(width);
    EK_ASSERT(count);
    std::snprintf(question, sizeof question, "%s", theQuestion != nullptr ? theQuestion : "");
    for (int i = 0; i < count; ++i) {
        const char* given = theNames != nullptr ? theNames[i] : nullptr;
        names.emplace_back(given != nullptr && given[0] != '\0' ? given : GetPluralizedName(graphics[i], 0));
    }
    // DrawFace copies the whole background over the bitmap, so it has to run before RedrawFrame or
    // it would wipe the strip.
    AllocateFrameBitmaps(FRAME_TAG);
    DrawFace();
    MakeChildren();
    RedrawFrame();
}

CObjPickerGump::~CObjPickerGump()
{
    if (CApp::pSock == nullptr)
        return;
    // chosen counts from 1 so that 0 can mean no pick: a double click on entry 2 stores 3, sends 3
    // and takes graphics[2].
    const bool picked = chosen >= 1 && chosen <= count;
    PacketStorage<PDSTRUCT_PICKEDOBJ> answer;
    PacketManager::MakePacket(&answer, serial, menuId, static_cast<std::uint16_t>(picked ? chosen : 0),
                              picked ? graphics[chosen - 1] : 0, picked ? hues[chosen - 1] : 0);
    CApp::pSock->SendPacket(&answer);
}

void CObjPickerGump::DrawFace()
{
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    CopyGumpToBuf(tp_pixcpy, FRAME_ART, 0, 0, pixels, width, height);
    int baseline = 0;
    FontManager::CalcInfo(FONT, question, nullptr, nullptr, &baseline);
    FontManager::DrawStringBuf(QUESTION_X, QUESTION_Y + baseline, FONT, HUE, question, pixels, width, nullptr);
}

void CObjPickerGump::MakeChildren()
{
    nameField = EK_NEW CInputControl(NAME_X, NAME_Y, this, NAME_WIDTH, NAME_HEIGHT, CInputControl::TEXT, NAME_CHARS,
                                     FONT, HUE, 0, 0, 0);
    nameField->readOnly = 1;
    nameField->PutInGump(this);
    for (const auto& [area, action] : {std::pair{LEFT_BUTTON, &CGump::ScrollObjPickerLeft},
                                       std::pair{RIGHT_BUTTON, &CGump::ScrollObjPickerRight}})
        (EK_NEW CButtonGump(area.left, area.top, area.right, area.bottom, this, CButtonGump::REPEAT, 0, action, 0))
            ->PutInGump(this);
}

int CObjPickerGump::EntryWidth(int entry) const
{
    const std::uint16_t* art = EntryArt(graphics[entry]);
    return art != nullptr ? ArtWidth(art) : 0;
}

int CObjPickerGump::DrawEntry(int entry, int left, std::uint16_t* pixels)
{
    const std::uint16_t* art = EntryArt(graphics[entry]);
    if (art == nullptr)
        return 0;
    const int artHeight = ArtHeight(art);
    // A picture lower than the strip is centred: 20 pixels high gives 47 + (44 - 20) / 2 = 59. A
    // taller one starts at the strip's top.
    const int top = STRIP.top + (artHeight < STRIP_HEIGHT ? (STRIP_HEIGHT - artHeight) / 2 : 0);
    // Hue numbers of the server go to the hued operation as they are; one outside the table
    // draws the picture unhued.
    drawSkipParam = hues[entry];
    SetSkipDest(pixels, width);
    DoDrawSkip(hues[entry] != 0 ? tp_pixcpy_hue : tp_pixcpy, art, &STRIP, left, top);
    return ArtWidth(art);
}

void CObjPickerGump::RedrawFrame()
{
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    const std::uint16_t background = GraphicManager::FromRGB(8, 8, 8);
    // The refill removes the pictures of the last paint, and so keeps the 565 conversion below
    // from running again over item pixels it has already converted.
    for (int row = STRIP.top; row < STRIP.bottom; ++row)
        std::fill(pixels + row * width + STRIP.left, pixels + row * width + STRIP.right, background);
    // An offset of 10 puts the first picture at 40 - 10 = 30, ten columns left of the strip.
    int left = STRIP.left - (scrolling != 0 ? slide.offset : 0);
    for (int entry = firstShown; entry < count && left < STRIP.right; ++entry)
        left += DrawEntry(entry, left, pixels);
    // The item pictures are 555; the strip becomes the display's format as a whole.
    if (use565)
        for (int row = STRIP.top; row < STRIP.bottom; ++row)
            for (int column = STRIP.left; column < STRIP.right; ++column)
                pixels[row * width + column] = convert555To565(pixels[row * width + column]);
}

STRIP_SLIDE STRIP_SLIDE::Right(int w)
{
    return {1, SlideSpeed(w)};
}

STRIP_SLIDE STRIP_SLIDE::Left(int w)
{
    // The picture being brought in starts shifted out except for its last column.
    return {w - 1, -SlideSpeed(w)};
}

bool STRIP_SLIDE::Tick(int w)
{
    if (w <= 0)
        return true;
    // Width 30, to the right: the offset runs 1, 7, 13, 19, 25, then 28 and 31 at the slow step,
    // and 31 >= 29 ends the slide. To the left it runs 29, 23, 17, 11, 5, 2, -1. The overshoot is
    // not painted, since FinishSlide resets the slide before it redraws.
    if (step < 0 && offset < SLOW_NEAR_START)
        step = -SLOW_STEP;
    else if (step > 0 && offset >= w - SLOW_BEFORE_END)
        step = SLOW_STEP;
    offset += step;
    return step > 0 ? offset >= w - 1 : offset < 1;
}

void CObjPickerGump::SlideRight()
{
    // The last entry can reach the left edge but not pass it, which keeps firstShown below count.
    if (scrolling == 0 && count > firstShown + 1)
        StartSlide(STRIP_SLIDE::Right(EntryWidth(firstShown)), EntryWidth(firstShown));
}

void CObjPickerGump::SlideLeft()
{
    if (scrolling != 0 || firstShown <= 0)
        return;
    // The offset is measured on the first shown picture, so the earlier one has to become the
    // first before the slide starts. That is why FinishSlide changes firstShown only after a slide
    // to the right.
    --firstShown;
    StartSlide(STRIP_SLIDE::Left(EntryWidth(firstShown)), EntryWidth(firstShown));
}

// A picture of no width has nothing to slide over: the slide ends at once.
void CObjPickerGump::StartSlide(STRIP_SLIDE started, int w)
{
    scrolling = 1;
    slide = started;
    if (w <= 0)
        FinishSlide();
}

void CObjPickerGump::HandleAnimate()
{
    if (scrolling == 0)
        return;
    if (slide.Tick(EntryWidth(firstShown)))
        FinishSlide();
    else
        RedrawFrame();
}

void CObjPickerGump::FinishSlide()
{
    if (slide.step > 0)
        ++firstShown;
    scrolling = 0;
    slide = {};
    RedrawFrame();
}

int CObjPickerGump::EntryAtX(int px) const
{
    if (px < STRIP.left || px >= STRIP.right)
        return -1;
    // With widths 44 and 30, x 90 gives d = 50; that is past the first picture, and the remaining
    // 6 lie in the second, so the result is firstShown + 1.
    int d = px - STRIP.left;
    for (int entry = firstShown; entry < count; ++entry) {
        const int w = EntryWidth(entry);
        if (d < w)
            return entry;
        d -= w;
    }
    return -1;
}

bool CObjPickerGump::InThisGump(int px, int py)
{
    return InFrame(px, py);
}

void CObjPickerGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
    clicks.Press();
}

void CObjPickerGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CObjPickerGump::MouseUpdate()
{
    // The result is dropped, as a single click does nothing on this window.
    clicks.SingleClickDue(pressed != 0);
}

void CObjPickerGump::HandleLButtonUp(int px, int py)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
    // A pick deletes the window inside HandleDoubleLeftClick, so no member may be touched after
    // that call.
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        HandleDoubleLeftClick(px, py);
}

void CObjPickerGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CObjPickerGump::HandleMouseMove(int px, int py)
{
    CApp::SetCursor(0);
    // Above or below the strip, or during a slide, the field keeps the last name. Within these
    // rows but beside the pictures EntryAtX gives -1, which empties the field.
    if (scrolling != 0 || py < STRIP.top || py >= STRIP.bottom)
        return;
    const int entry = EntryAtX(px);
    if (entry != hovered)
        ShowHoveredName(entry);
}

void CObjPickerGump::ShowHoveredName(int entry)
{
    hovered = entry;
    nameField->SetText(entry >= 0 ? names[entry].c_str() : "");
    nameField->RedrawFrame();
}

void CObjPickerGump::HandleDoubleLeftClick(int px, int py)
{
    if (scrolling != 0 || py < STRIP.top || py >= STRIP.bottom)
        return;
    const int entry = EntryAtX(px);
    if (entry < 0)
        return;
    // Has to be set before the window closes, because the destructor reads it for the answer.
    chosen = entry + 1;
    HandleRButtonUp(px, py);
}

// Button actions are members of CGump, so the window's class is checked before the call; on
// another kind of window nothing happens.
void CGump::ScrollObjPickerLeft()
{
    if (CObjPickerGump* menu = AsObjPicker(this))
        menu->SlideLeft();
}

void CGump::ScrollObjPickerRight()
{
    if (CObjPickerGump* menu = AsObjPicker(this))
        menu->SlideRight();
}
