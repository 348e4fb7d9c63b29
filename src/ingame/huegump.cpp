/*
 * Lets the player pick a hue from a grid of swatches. Presses and drags on the grid go through
 * HueAt, while the slider and the two light buttons change step and shift selectedHue with it, so
 * the same swatch stays chosen. After such a change RedrawFrame repaints the whole frame bitmap.
 * The hue is reported only from the destructor, which answers the server or calls the options
 * hook, so closing and cancelling both end there. The globals onColor and fCanceling are shared by
 * the pickers.
 */
#include "ingame/huegump.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "net/sendpacket.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/tiledata.h"

HUE_PICKER_HOOKS huePickerHooks;
bool onColor = false;
bool fCanceling = false;

namespace {

constexpr int FRAMES = 1;
constexpr int THUMB_X = 38, THUMB_Y = 142, THUMB_END = 186;
constexpr RECT DARKER{26, 142, 39, 158};
constexpr RECT LIGHTER{184, 142, 197, 158};
constexpr int OK_X = 208, OK_Y = 138;
constexpr int COLUMNS = 20;
constexpr int SWATCHES = 200;
constexpr int HUES_PER_ROW = 100;
constexpr int FIRST_HUE = 2;
constexpr int MARK_REACH = 1;
// The options sample's corner lies this far left of the grid's right edge and above its top.
constexpr int ART_SAMPLE_LEFT = 40;
constexpr int ART_SAMPLE_UP = 70;
// The item sample is drawn this far left of the middle of the room right of the grid.
constexpr int ITEM_SAMPLE_SHIFT = 10;
constexpr std::uint16_t WHITE_555 = 0x7FFF;
constexpr std::uint16_t WHITE_565 = 0xFFFF;

// The second remainder keeps the result in 0 to 4 for a hue below FIRST_HUE: hue 0 gives -2, then
// 3, while hue 3 gives 1.
int StepOf(int hue)
{
    return ((hue - FIRST_HUE) % CHueGump::STEPS + CHueGump::STEPS) % CHueGump::STEPS;
}

char* CopyText(const char* text)
{
    // Null becomes an empty string, so the gump owns an array in either case and the destructor
    // can delete it.
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = EK_NEW char[length + 1];
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// A server's graphic names item art through the art lookup alone: its own art, else art 0, else
// none.
const std::uint16_t* SampleItemArt(std::uint16_t graphic)
{
    const std::uint16_t* art = SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + graphic);
    return art != nullptr ? art : SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART);
}

}  // namespace

CHueGump::CHueGump(int theX, int theY, int artId, CGump* owner, const char* text, int hue)
    : CGump(theX, theY, nullptr, nullptr, FRAMES, GumpArtSize(FRAME_ART).width, GumpArtSize(FRAME_ART).height),
      selectedHue(static_cast<std::uint16_t>(hue)),
      step(static_cast<std::uint16_t>(StepOf(hue))),
      artSample(owner == nullptr),
      sampleArt(artId),
      sampleText(CopyText(text))
{
    Build();
}

CHueGump::CHueGump(std::uint32_t theSerial, std::uint16_t theId, std::uint16_t theGraphic)
    : CGump(0, 0, nullptr, nullptr, FRAMES, GumpArtSize(FRAME_ART).width, GumpArtSize(FRAME_ART).height),
      selectedHue(SERVER_START_HUE),
      step(static_cast<std::uint16_t>(StepOf(SERVER_START_HUE))),
      serverPicker(true),
      serial(theSerial),
      id(theId),
      graphic(theGraphic),
      sampleText(CopyText(""))
{
    // The base constructor has already set width and height from the frame art, which the centring
    // needs.
    x = (screenWidth - width) / 2;
    y = (screenHeight - height) / 2;
    Build();
}

void CHueGump::Build()
{
    const int frame_width = width;
    EK_ASSERT(frame_width);
    name = NAME;
    gumpArt = FRAME_ART;
    AllocateFrameBitmaps(FRAME_TAG);
    // ChangeStep repositions this thumb, so it must exist before the light buttons can be pressed.
    thumb = EK_NEW CThumbGump(THUMB_X, THUMB_Y, 0, THUMB_END, this, THUMB_ART);
    thumb->hoverArt = THUMB_HOVER_ART;
    thumb->Reposition(step, LAST_STEP);
    thumb->PutInGump(this);
    (EK_NEW CButtonGump(DARKER.left, DARKER.top, DARKER.right, DARKER.bottom, this, CButtonGump::REPEAT, 0,
                        &CGump::RemoveHueLight, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(LIGHTER.left, LIGHTER.top, LIGHTER.right, LIGHTER.bottom, this, CButtonGump::REPEAT, 0,
                        &CGump::AddHueLight, 0))
        ->PutInGump(this);
    auto* ok =
        EK_NEW CButtonGump(OK_X, OK_Y, this, CButtonGump::PUSH, 0, &CGump::CloseParentGump, OK_ART, OK_ART + 1, 0);
    ok->hoverArt = OK_ART + 2;
    ok->PutInGump(this);
    RedrawFrame();
}

CHueGump::~CHueGump()
{
    if (serverPicker)
        SendPacketOf<PDSTRUCT_HUEPICKER>(serial, id, selectedHue);
    if (optionsPicker && huePickerHooks.optionsHueReturn != nullptr)
        huePickerHooks.optionsHueReturn(fCanceling ? -1 : selectedHue);
    delete[] sampleText;
    // Cleared only after the hook call has read it; left set, it would make the next options
    // picker report -1.
    fCanceling = false;
}

bool CHueGump::InGrid(int px, int py)
{
    return px >= GRID.left && px <= GRID.right && py >= GRID.top && py <= GRID.bottom;
}

int CHueGump::HueAt(int px, int py) const
{
    // The divisions drop the position inside a swatch before scaling. At step 1, point (50, 45)
    // lies in column 2 of row 1, so the hue is 100 + 10 + 2 + 1 = 113. Nothing is clamped, so the
    // point must have passed InGrid.
    return (py - GRID.top) / SWATCH * HUES_PER_ROW + (px - GRID.left) / SWATCH * STEPS + FIRST_HUE + step;
}

void CHueGump::RedrawFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    // Later layers cover earlier ones: the frame art goes over the cleared pixels and the mark
    // over its swatch. An options picker with an owner gets no sample.
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(width) * height);
    CopyGumpToBuf(tp_pixcpy, FRAME_ART, 0, 0, pixels, width, height);
    DrawGrid(pixels);
    DrawMark(pixels);
    if (artSample)
        DrawArtSample(pixels);
    else if (serverPicker)
        DrawItemSample(pixels);
}

void CHueGump::DrawGrid(std::uint16_t* pixels) const
{
    for (int swatch = 0; swatch < SWATCHES; ++swatch) {
        // Table records count from 0, so this is the swatch's hue minus one: swatch 22 at step 1
        // uses record 112 for hue 113.
        const int record = FIRST_HUE - 1 + step + STEPS * swatch;
        std::uint16_t colour = HueManager::HueTables[record].colours[SWATCH_COLOUR];
        if (use565)
            colour = convert555To565(colour);
        const int left = GRID.left + swatch % COLUMNS * SWATCH, top = GRID.top + swatch / COLUMNS * SWATCH;
        for (int row = top; row < top + SWATCH; ++row)
            std::fill(pixels + row * width + left, pixels + row * width + left + SWATCH, colour);
    }
}

void CHueGump::DrawMark(std::uint16_t* pixels) const
{
    // Reverses HueAt: hue 113 gives h 111, so row 1 and column 11 / 5 = 2, with the centre at (54,
    // 46). Hues below FIRST_HUE have no swatch, and one past the last, such as 1002, lands at y
    // 118 and is turned away by InGrid.
    const int h = selectedHue - FIRST_HUE;
    if (h < 0)
        return;
    const int centreX = GRID.left + h % HUES_PER_ROW / STEPS * SWATCH + SWATCH / 2;
    const int centreY = GRID.top + h / HUES_PER_ROW * SWATCH + SWATCH / 2;
    if (!InGrid(centreX, centreY))
        return;
    const std::uint16_t white = use565 ? WHITE_565 : WHITE_555;
    for (int d = -MARK_REACH; d <= MARK_REACH; ++d) {
        pixels[centreY * width + centreX + d] = white;
        pixels[(centreY + d) * width + centreX] = white;
    }
}

void CHueGump::DrawArtSample(std::uint16_t* pixels) const
{
    const RECT whole{0, 0, width, height};
    // The hued copy gets its table record through this global, so it is set before the call. Hue 0
    // has no record and uses the plain copy.
    drawSkipParam = selectedHue - 1;
    CopyGumpToBufClip(selectedHue == 0 ? tp_pixcpy : tp_pixcpy_hue, sampleArt, &whole, GRID.right - ART_SAMPLE_LEFT,
                      GRID.top - ART_SAMPLE_UP, pixels, width, height);
}

// Item pictures are 555: on a 565 display the sample is drawn apart, fully hued, and converted as
// it is laid on.
void CHueGump::DrawItemSample(std::uint16_t* pixels) const
{
    const bool partial = graphic < NUM_TILE_RECORDS && (GetItemTile(graphic).flags & TileFlag::PARTIAL_HUE) != 0;
    // The art's address is good only until the next data lookup: it is taken last.
    const std::uint16_t* art = SampleItemArt(graphic);
    if (art == nullptr)
        return;
    const int artWidth = ArtWidth(art), artHeight = ArtHeight(art);
    const int sampleX = GRID.right + (width - GRID.right - artWidth) / 2;
    const int sampleY = height / 2 - artHeight / 2;
    const RECT whole{0, 0, width, height};
    drawSkipParam = selectedHue - 1;
    if (!use565) {
        SetSkipDest(pixels, width);
        DoDrawSkip(partial ? tp_pixcpy_phue : tp_pixcpy_hue, art, &whole, sampleX - ITEM_SAMPLE_SHIFT, sampleY);
        return;
    }
    std::vector<std::uint16_t> scratch(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    SetSkipDest(scratch.data(), width);
    DoDrawSkip(tp_pixcpy_hue, art, &whole, sampleX, sampleY);
    // Zero marks a pixel the item did not cover, so the face shows through there. The frame itself
    // is already 565 and must not be converted again.
    for (std::size_t i = 0; i < scratch.size(); ++i)
        if (scratch[i] != 0)
            pixels[i] = convert555To565(scratch[i]);
}

void CHueGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    CGump::DrawGump(clip);
}

bool CHueGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CHueGump::Select(int px, int py)
{
    selectedHue = static_cast<std::uint16_t>(HueAt(px, py));
    RedrawFrame();
}

void CHueGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
    // Settled once for the whole press: a press on the grid picks hues until release, one
    // elsewhere drags the window even when the pointer crosses the grid.
    onColor = InGrid(px, py);
    if (onColor)
        Select(px, py);
    else
        MouseManager::SetMouseMode(MOUSE_POINTER);
}

void CHueGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    if (!onColor)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
    else if (InGrid(px, py))
        Select(px, py);
}

void CHueGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
}

void CHueGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    if (serverPicker)
        return;
    // Must be set before the deletion, because the destructor reads it; no member may be used
    // afterwards.
    fCanceling = true;
    delete this;
}

void CHueGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CHueGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    // With a range of 148, pos 75 gives 300 / 148 = 2. A range of 0 gives step 0 and avoids
    // dividing by zero.
    const int newStep = range > 0 ? std::clamp(pos * LAST_STEP / range, 0, LAST_STEP) : 0;
    // Uses the old step, so it must come before step is replaced: hue 113 at step 1 moved to step
    // 3 becomes 115 in the same swatch.
    selectedHue = static_cast<std::uint16_t>(selectedHue + newStep - step);
    step = static_cast<std::uint16_t>(newStep);
    RedrawFrame();
}

void CHueGump::ChangeStep(int by)
{
    const int newStep = step + by;
    // A change past either end is ignored whole, so a repeating button cannot carry the hue into
    // the neighbouring swatch.
    if (newStep < 0 || newStep > LAST_STEP)
        return;
    step = static_cast<std::uint16_t>(newStep);
    selectedHue = static_cast<std::uint16_t>(selectedHue + by);
    RedrawFrame();
    thumb->Reposition(step, LAST_STEP);
}

void CGump::AddHueLight()
{
    if (IsHueGump())
        static_cast<CHueGump*>(this)->ChangeStep(1);
}

void CGump::RemoveHueLight()
{
    if (IsHueGump())
        static_cast<CHueGump*>(this)->ChangeStep(-1);
}
