/*
 * Shows a map as a window with its course, a chain of numbered pins joined by lines, and lets the
 * player edit it. The pins live in the map object and are read afresh for each drawing or hit
 * test; an edit is sent to the server and also applied to the map at once, followed by a redraw.
 * The mouse handlers tell a click, which adds a pin, from a drag, which moves a pin or the whole
 * window. During a pin drag, a saved copy of the frame lets the rubber bands be erased without
 * redrawing everything, so it must be refreshed after each redraw made while dragging.
 */
#include "frontend/coursegump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "foundation/bytecursor.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/framedrawing.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "platform/mmf.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "world/mapobj.h"

namespace {

constexpr int FRAMES = 2;
constexpr int MINIMIZED_FRAME = 1;
constexpr const char* FRAME_TAG = "course frame";
constexpr const char* SAVED_FRAME_TAG = "course saved frame";
// The largest value a cell's 8-bit count can hold; counting stops there instead of wrapping to 0.
constexpr int MAX_COUNT = 255;
constexpr int RAMP_TOP = HUE_RAMP_SIZE - 1;
// One byte describes a run: the top bit marks land and the low seven bits give the length. 0x85 is
// five land pixels, 0x05 five pixels to skip.
constexpr std::uint8_t LAND_RUN = 0x80;
constexpr std::uint8_t RUN_LENGTH = 0x7F;
// The picture's scale factors are 8-bit fixed point.
constexpr int FIXED_ONE = 256;
// A number is drawn this far left of its pin for each of its digits.
constexpr int NUMBER_DIGIT_SHIFT = 16;
constexpr int NUMBER_RAISE = 5;
constexpr int CLEAR_BUTTON_LEFT = 55;
constexpr int CLEAR_BUTTON_BOTTOM = 24;
constexpr int EDIT_BUTTON_LEFT = 70;
constexpr int EDIT_BUTTON_TOP = 5;
constexpr int CORNER_RIGHT = 26;
constexpr int CORNER_BOTTOM = 34;
constexpr int EDIT_OFF_FRAME = 0;
constexpr int EDIT_ON_FRAME = 1;

// Colours are kept in 555 form and converted only when the display uses 565, so each colour
// written straight into a frame has to pass through here.
std::uint16_t DisplayColour(std::uint16_t colour)
{
    return use565 ? convert555To565(colour) : colour;
}

void FillBitmap(std::uint16_t* bitmap, std::uint16_t colour)
{
    if (bitmap != nullptr)
        std::fill_n(BitmapPixels(bitmap),
                    static_cast<std::size_t>(BitmapWidth(bitmap)) * static_cast<std::size_t>(BitmapHeight(bitmap)),
                    colour);
}

// Counts decimal digits by repeated division: 9 gives 1, 10 gives 2, and 0 still gives 1.
int Digits(int number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

// The window art's frame is held within the screen.
int FittedSide(int side, int margin, int screen)
{
    // With a screen of 640 and a margin of 100, a side of 600 becomes 540 and one of -5 becomes 0.
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    return std::clamp(side, 0, std::max(screen - margin, 0));
}

}  // namespace

CCourseGump::CCourseGump(int theX, int theY, int theArt, CMapObj* theMap, int x1, int y1, int x2, int y2,
                         int theMapWidth, int theMapHeight)
    : CGump(theX, theY, nullptr, theMap, FRAMES, 1, 1),
      map(theMap),
      worldX1(x1),
      worldY1(y1),
      worldX2(x2),
      worldY2(y2),
      mapWidth(FittedSide(theMapWidth, MARGIN_WIDTH, screenWidth)),
      mapHeight(FittedSide(theMapHeight, MARGIN_HEIGHT, screenHeight))
{
    name = NAME;
    gumpArt = theArt;
    // The map learns of its window here; the destructor takes the link back.
    if (map != nullptr && map->IsMap())
        map->pMapGump = this;
    // The resizable window grows from the picture plus its margins, while any other art dictates
    // the window's size itself.
    if (theArt == RESIZABLE_ART) {
        width = mapWidth + MARGIN_WIDTH;
        height = mapHeight + MARGIN_HEIGHT;
    } else {
        const GumpSize size = GumpArtSize(theArt);
        width = size.width;
        height = size.height;
    }
    rowStride = width;
    minWidth = MINIMIZED_WIDTH;
    minHeight = MINIMIZED_HEIGHT;
    frames[0].pBMP = CreateBitmapBuffer(width, height, FRAME_TAG);
    frames[MINIMIZED_FRAME].pBMP = CreateBitmapBuffer(MINIMIZED_WIDTH, MINIMIZED_HEIGHT, FRAME_TAG);
    FillBitmap(frames[MINIMIZED_FRAME].pBMP, DisplayColour(MINIMIZED_COLOUR));
    // This has to be the same size as frame 0, because SaveFrame copies header and pixels as one
    // block.
    savedFrame = CreateBitmapBuffer(width, height, SAVED_FRAME_TAG);
    // Drawing needs the final size and the buffers, so it comes after them.
    RedrawFrame();
    clearButton = EK_NEW CButtonGump(width / 2 - CLEAR_BUTTON_LEFT, height - CLEAR_BUTTON_BOTTOM, this,
                                     CButtonGump::PUSH, 0, &CGump::ClearPath, CLEAR_ART, CLEAR_ART, 0);
    clearButton->PutInGump(this);
    // Clearing is offered only while editing; SetEditMode switches this button on and off.
    clearButton->active = 0;
    editButton = EK_NEW CButtonGump(width / 2 - EDIT_BUTTON_LEFT, EDIT_BUTTON_TOP, this, CButtonGump::TOGGLE,
                                    EDIT_OFF_FRAME, &CGump::ToggleEdit, EDIT_OFF_ART, EDIT_ON_ART, 0);
    editButton->PutInGump(this);
}

CCourseGump::~CCourseGump()
{
    // Closing the window while editing also ends the editing on the server, except when the whole
    // program is shutting down.
    if (programShutdown == 0 && editMode)
        Send(TOGGLE_EDIT, 0, 0, 0);
    // The link is cleared only if it still points here, since another window may have registered
    // with the map since.
    if (map != nullptr && map->IsMap() && map->pMapGump == this)
        map->pMapGump = nullptr;
    if (savedFrame != nullptr)
        ReleaseBitmapBuffer(savedFrame, SAVED_FRAME_TAG);
}

// Cuts both references to the map. Afterwards the window has no pins, Send does nothing and the
// destructor leaves the map alone.
void CCourseGump::ForgetMap()
{
    map = nullptr;
    pObj = nullptr;
}

int CCourseGump::PinCount() const
{
    return map != nullptr ? map->numPins : 0;
}

// Without a map, or when the map has no pin at this index, a default point comes back, so callers
// may ask without checking first.
CCourseGump::POINT16 CCourseGump::Pin(int index) const
{
    const MAP_PIN* const pin = map != nullptr ? map->PinAt(index) : nullptr;
    if (pin == nullptr)
        return {};
    return {static_cast<std::int16_t>(pin->x), static_cast<std::int16_t>(pin->y)};
}

// Commands go to the server only over an open connection to its world.
void CCourseGump::Send(int command, int index, int px, int py) const
{
    if (map == nullptr || isConnected == 0 || CApp::pSock == nullptr || !CApp::pSock->IsOpen())
        return;
    PacketStorage<PDSTRUCT_MAP_COMMAND> packet;
    // The index travels as 8 bits and the position as 16; positions are in the window's own
    // pixels, as the pins are.
    PacketManager::MakePacket(&packet, map->serial, static_cast<std::uint8_t>(command),
                              static_cast<std::uint8_t>(index), static_cast<std::int16_t>(px),
                              static_cast<std::int16_t>(py));
    CApp::pSock->SendPacket(&packet);
}

// ---- Drawing.

void CCourseGump::RedrawFrame()
{
    // The redraw wipes any rubber bands, so there is nothing left for EraseDragLines to restore.
    linesDrawn = false;
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    ClearBitmap(frame);
    if (gumpArt != RESIZABLE_ART) {
        CopyGumpToBuf(pixcpy, gumpArt, 0, 0, BitmapPixels(frame), width, height);
    } else {
        DrawResized(FRAME_ART, frame, 0);
        DrawPicture(frame);
    }
    // The course goes over the background, and the corner art after it, so that the corner stays
    // visible where a pin or line crosses it.
    DrawCourse(frame);
    const GumpSize corner = GumpArtSize(RESIZABLE_ART);
    CopyGumpToBuf(tp_pixcpy, RESIZABLE_ART, width - corner.width - CORNER_RIGHT, height - corner.height - CORNER_BOTTOM,
                  BitmapPixels(frame), width, height);
}

// The picture counts the land pixels of the world rectangle that fall into each cell of the map
// area; the densest cells take the ramp's first colour. Every product with the picture's size is
// 64-bit, and nothing past the file's end or its last row is read.
void CCourseGump::DrawPicture(std::uint16_t* frame)
{
    if (mapWidth <= 0 || mapHeight <= 0)
        return;
    const char* const path = CApp::find_HDpath(PICTURE_FILE);
    if (path == nullptr)
        return;
    CMMF file(path);
    const char* const data = file.Open();
    if (data == nullptr)
        return;
    // The file starts with two 32-bit numbers, the picture's width and height, followed by the
    // runs. A file too short for them, or a zero size, leaves the area without a picture.
    ByteCursor in(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(file.GetSize()));
    const std::int64_t w = in.U32(), h = in.U32();
    if (!in.Ok() || w == 0 || h == 0)
        return;
    // The world rectangle becomes picture pixels: if the picture is half as wide as the world, a
    // worldX1 of 200 gives px1 = 100.
    const std::int64_t px1 = worldX1 * w / WORLD_WIDTH, px2 = worldX2 * w / WORLD_WIDTH;
    const std::int64_t py1 = worldY1 * h / WORLD_HEIGHT, py2 = worldY2 * h / WORLD_HEIGHT;
    // Cells per picture pixel, times 256. For 200 cells over 100 pixels sx is 512, so the pixel 10
    // past px1 falls into column 10 * 512 / 256 = 20. A span of 0 counts as 1 to avoid dividing by
    // zero.
    const std::int64_t sx = static_cast<std::int64_t>(mapWidth) * FIXED_ONE / std::max<std::int64_t>(px2 - px1, 1);
    const std::int64_t sy = static_cast<std::int64_t>(mapHeight) * FIXED_ONE / std::max<std::int64_t>(py2 - py1, 1);
    std::vector<std::uint8_t> counts(static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight), 0);
    // Starting at 1 keeps the division in the shade table valid when no land was counted.
    int highest = 1;
    // The land pixels of a run on one row of the picture, from `from` to `to`, each into its cell.
    const auto countRow = [&](std::int64_t from, std::int64_t to, std::int64_t y) {
        if (y < py1 || y >= py2)
            return;
        const std::int64_t row = (y - py1) * sy / FIXED_ONE;
        if (row >= mapHeight)
            return;
        std::uint8_t* const rowCounts = counts.data() + static_cast<std::size_t>(row * mapWidth);
        // The run is cut to the rectangle, whose right edge px2 is excluded. Columns never
        // decrease as x grows, so the first one past the area ends the run.
        for (std::int64_t x = std::max(from, px1); x < std::min(to, px2); ++x) {
            const std::int64_t column = (x - px1) * sx / FIXED_ONE;
            if (column >= mapWidth)
                return;
            std::uint8_t& count = rowCounts[column];
            if (count < MAX_COUNT)
                highest = std::max<int>(highest, ++count);
        }
    };
    std::int64_t x = 0, y = 0;
    while (y < h && in.Remaining() > 0) {
        const std::uint8_t run = in.U8();
        std::int64_t length = run & RUN_LENGTH;
        // A skip only moves the position. In a row of 100, skipping 20 from column 90 leads to
        // column 10 of the next row.
        if ((run & LAND_RUN) == 0) {
            x += length;
            if (x >= w) {
                x -= w;
                ++y;
            }
            continue;
        }
        // A land run goes on across the end of a row to the start of the next; a skip run may have
        // left the column past the end, where one pixel is counted before the row ends.
        while (length > 0 && y < h) {
            // A land run is split at the row's end: 20 pixels from column 90 of a 100-wide row
            // count 10 there and 10 at the start of the next.
            const std::int64_t pixels = x < w ? std::min(length, w - x) : 1;
            countRow(x, x + pixels, y);
            length -= pixels;
            x += pixels;
            if (x >= w) {
                x = 0;
                ++y;
            }
        }
    }
    const HUE_RECORD& hue = HueManager::HueTables[PICTURE_HUE_INDEX];
    std::uint16_t shades[MAX_COUNT + 1] = {};
    // The ramp is spread over the counts that occur: with a highest of 4, a count of 4 takes entry
    // 0 and a count of 1 the entry three quarters of the way to RAMP_TOP.
    for (int c = 1; c <= highest; ++c)
        shades[c] = DisplayColour(hue.colours[(highest - c) * RAMP_TOP / highest]);
    const int frameWidth = BitmapWidth(frame), frameHeight = BitmapHeight(frame);
    std::uint16_t* const pixels = BitmapPixels(frame);
    // Cells without land are left alone, so the frame art shows through. The bitmap's own size
    // bounds the writing as well as the map area's.
    for (int row = 0; row < mapHeight && MAP_TOP + row < frameHeight; ++row)
        for (int column = 0; column < mapWidth && MAP_LEFT + column < frameWidth; ++column)
            if (const std::uint8_t count = counts[static_cast<std::size_t>(row) * mapWidth + column]; count != 0)
                pixels[static_cast<std::size_t>(MAP_TOP + row) * frameWidth + MAP_LEFT + column] = shades[count];
}

void CCourseGump::DrawCourse(std::uint16_t* frame)
{
    const int count = PinCount();
    const std::uint16_t white = DisplayColour(LINE_COLOUR);
    // With the dragged pin out of the list, its two neighbours are adjacent, and the segment
    // between them is number draggedIndex - 1. Lifting pin 2 makes pins 1 and 3 the new 1 and 2,
    // so segment 1 is left out.
    const int hidden = segmentHidden ? draggedIndex - 1 : -1;
    for (int i = 0; i + 1 < count; ++i) {
        if (i == hidden)
            continue;
        const POINT16 from = Pin(i), to = Pin(i + 1);
        FontManager::DrawLine(from.x, from.y, to.x, to.y, white, frame);
    }
    // Pins follow the lines so that they cover the line ends. Their numbers start at 1, their
    // indexes at 0.
    for (int i = 0; i < count; ++i)
        DrawPin(frame, Pin(i), i + 1);
    if (hintShown) {
        const GumpSize pin = GumpArtSize(PIN_ART);
        CopyGumpToBuf(tp_pixcpy_tl, PIN_ART, hint.x - (pin.width >> 1), hint.y - (pin.height >> 1),
                      BitmapPixels(frame), width, height);
    }
}

// The pin is centred on its point and the number placed to its left: number 12 has two digits, so
// it starts 32 pixels left of the point and 5 above it. Text beyond the window is clipped.
void CCourseGump::DrawPin(std::uint16_t* frame, POINT16 at, int number)
{
    const GumpSize pin = GumpArtSize(PIN_ART);
    CopyGumpToBuf(tp_pixcpy, PIN_ART, at.x - (pin.width >> 1), at.y - (pin.height >> 1), BitmapPixels(frame), width,
                  height);
    char text[12];
    std::snprintf(text, sizeof text, "%d", number);
    const RECT clip{0, 0, width, height};
    FontManager::DrawStringBuf(at.x - NUMBER_DIGIT_SHIFT * Digits(number), at.y - NUMBER_RAISE, NUMBER_FONT, 0, text,
                               BitmapPixels(frame), width, &clip);
}

// Must run while no rubber bands are in the frame, as right after RedrawFrame; otherwise erasing
// would bring old lines back.
void CCourseGump::SaveFrame()
{
    const std::uint16_t* const frame = frames[0].pBMP;
    if (frame != nullptr && savedFrame != nullptr)
        std::copy_n(frame, BITMAP_HEADER_WORDS + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    savedFrame);
}

void CCourseGump::DrawDragLines(int px, int py)
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    for (int i = 0; i < numNeighbours; ++i)
        FontManager::DrawWhiteLine_TL(px, py, neighbours[i].x, neighbours[i].y, frame);
    // The neighbours' pins are drawn again because the lines just ran over them.
    for (int i = 0; i < numNeighbours; ++i)
        DrawPin(frame, neighbours[i], neighbourNumbers[i]);
    linesDrawn = true;
    // The pointer's place is kept because EraseDragLines has to retrace these same lines.
    lastX = px;
    lastY = py;
}

void CCourseGump::EraseDragLines()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (!linesDrawn || frame == nullptr || savedFrame == nullptr)
        return;
    // Only the pixels along the old lines are taken back from the saved frame. The neighbours must
    // not have changed since the lines were drawn.
    for (int i = 0; i < numNeighbours; ++i)
        FontManager::DrawLineFromBuf(lastX, lastY, neighbours[i].x, neighbours[i].y, frame, savedFrame);
    linesDrawn = false;
}

// Brings the flag and both buttons into line and sends nothing. The edit button is centred again
// because its two arts may differ in width.
void CCourseGump::SetEditMode(bool on)
{
    editMode = on;
    editButton->curFrame = on ? EDIT_ON_FRAME : EDIT_OFF_FRAME;
    editButton->x = width / 2 - GumpArtSize(editButton->ShownArt()).width / 2;
    clearButton->active = on ? 1 : 0;
}

void CCourseGump::SetHint(bool shown, POINT16 at)
{
    // Mouse moves call this constantly, so the full redraw is skipped when the hint stays as it
    // is; two hidden hints count as equal wherever they are.
    if (shown == hintShown && (!shown || (at.x == hint.x && at.y == hint.y)))
        return;
    hintShown = shown;
    hint = at;
    RedrawFrame();
}

// ---- Hit tests.

bool CCourseGump::InThisGump(int px, int py)
{
    return InFrame(px, py);
}

// Tests the plain rectangle; a drag uses it to decide whether the pin is kept or dropped.
bool CCourseGump::Inside(int px, int py) const
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

int CCourseGump::PinAt(int px, int py) const
{
    const GumpSize pin = GumpArtSize(PIN_ART);
    int found = -1;
    // The search runs to the end, so of overlapping pins the last wins, which is the one drawn on
    // top.
    for (int i = 0; i < PinCount(); ++i) {
        const POINT16 at = Pin(i);
        if (std::abs(px - at.x) <= pin.width / 2 && std::abs(py - at.y) <= pin.height / 2)
            found = i;
    }
    return found;
}

// The segment from pin i to pin i + 1 takes a point whose projection falls inside it and whose
// distance from its line is below the best so far (SEGMENT_REACH at first; the earlier of two
// equal ones wins). Hovering also asks the point to lie in the segment's box widened by
// HOVER_BOX_MARGIN and compares the projections as they are. All arithmetic is 64-bit, every
// division truncated toward 0.
CCourseGump::SEGMENT CCourseGump::NearestSegment(int px, int py, bool hovering) const
{
    SEGMENT best;
    std::int64_t bestDistance = SEGMENT_REACH;
    const std::int64_t x = px, y = py;
    for (int i = 0; i + 1 < PinCount(); ++i) {
        const POINT16 p = Pin(i), q = Pin(i + 1);
        const std::int64_t x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y;
        const auto length = static_cast<std::int64_t>(
            std::sqrt(static_cast<double>((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1))));
        // Two pins on the same spot form no line, and their length of 0 would be divided by below.
        if (length == 0)
            continue;
        if (hovering && (x < std::min(x1, x2) - HOVER_BOX_MARGIN || x > std::max(x1, x2) + HOVER_BOX_MARGIN ||
                         y < std::min(y1, y2) - HOVER_BOX_MARGIN || y > std::max(y1, y2) + HOVER_BOX_MARGIN))
            continue;
        // For pins at 0, 0 and 100, 0 and a point at 30, 4 the length is 100, the projections are
        // 30 and 70 and the distance is 4. A point at -30, 4 is refused because its projection
        // from the second pin is 130.
        std::int64_t fromFirst = ((x1 - x) * (x1 - x2) + (y1 - y) * (y1 - y2)) / length;
        std::int64_t fromSecond = ((x2 - x) * (x2 - x1) + (y2 - y) * (y2 - y1)) / length;
        if (!hovering) {
            fromFirst = std::abs(fromFirst);
            fromSecond = std::abs(fromSecond);
        }
        if (fromFirst >= length || fromSecond >= length)
            continue;
        const std::int64_t distance = std::abs(((y1 - y) * (x2 - x1) - (x1 - x) * (y2 - y1)) / length);
        if (distance >= bestDistance)
            continue;
        bestDistance = distance;
        // The index of the segment's second pin is also where a new pin must be inserted to land
        // between the two.
        best.second = i + 1;
        best.middle = {static_cast<std::int16_t>((x1 + x2) / 2), static_cast<std::int16_t>((y1 + y2) / 2)};
    }
    return best;
}

// ---- Mouse.

void CCourseGump::HandleLButtonDown(int px, int py)
{
    // The press position is remembered for whatever the press turns out to be: a delayed click, a
    // pin drag or a move of the window. A pin is looked up only while editing.
    pressed = true;
    pressX = px;
    pressY = py;
    MoveToTop(0);
    clicks.Press();
    if (editMode)
        pressedPin = PinAt(px, py);
}

void CCourseGump::MouseUpdate()
{
    // Nothing is decided until the click time has run out. A button still held then means a drag;
    // one already released means a single click at the place of the press.
    if (!clicks.Expired())
        return;
    if (pressed) {
        clicks.dragging = 1;
        StartPinDrag(pressX, pressY);
    } else {
        SingleClick(pressX, pressY);
    }
}

void CCourseGump::HandleLButtonUp(int px, int py)
{
    pressed = false;
    const GumpWatch self(this);
    if (clicks.Released() == ClickTimer::Release::NONE)
        SingleClick(px, py);
    // The click may have led to this window being deleted, so no member may be touched before this
    // check.
    if (!self.Alive())
        return;
    if (draggedIndex >= 0)
        EndPinDrag(px, py);
    pressedPin = -1;
    MouseManager::SetCapture(nullptr);
}

void CCourseGump::HandleRButtonUp(int, int)
{
    // Capture is released first so that the mouse manager does not keep a deleted window; nothing
    // may follow the delete.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CCourseGump::SingleClick(int px, int py)
{
    if (!editMode || map == nullptr || PinCount() >= MAX_PINS)
        return;
    // A click near a segment puts the new pin at that segment's middle, not at the pointer; any
    // other click appends one where it fell. A full list takes neither.
    const SEGMENT segment = NearestSegment(px, py, false);
    if (segment.second >= 0) {
        Send(INSERT, segment.second, segment.middle.x, segment.middle.y);
        map->HandleCommand(INSERT, segment.second, segment.middle.x, segment.middle.y);
    } else {
        Send(APPEND, 0, px, py);
        map->HandleCommand(APPEND, 0, px, py);
    }
    RedrawFrame();
}

void CCourseGump::HandleMouseMove(int px, int py)
{
    CApp::SetCursor(0);
    if (!editMode || PinCount() >= MAX_PINS)
        return;
    // Over a pin a press would grab it, so no new pin is hinted at. The old hint position is
    // passed along unchanged when hiding.
    if (PinAt(px, py) >= 0) {
        SetHint(false, hint);
        return;
    }
    const SEGMENT segment = NearestSegment(px, py, true);
    SetHint(segment.second >= 0, segment.second >= 0 ? segment.middle : hint);
}

// The pressed pin leaves the list; its neighbours are joined to the pointer by rubber bands until
// the release puts it back or drops it.
void CCourseGump::StartPinDrag(int px, int py)
{
    // The pressed index is checked again because the list may have become shorter since the press.
    if (!editMode || map == nullptr || pressedPin < 0 || pressedPin >= PinCount())
        return;
    const int index = pressedPin;
    numNeighbours = 0;
    // The neighbours are copied before the removal shifts the indexes, with the numbers they have
    // after it: lifting index 2 gives numbers 2 and 3.
    if (index > 0) {
        neighbours[numNeighbours] = Pin(index - 1);
        neighbourNumbers[numNeighbours++] = index;
    }
    if (index + 1 < PinCount()) {
        neighbours[numNeighbours] = Pin(index + 1);
        neighbourNumbers[numNeighbours++] = index + 1;
    }
    // The pin is removed only from the local list; the server hears nothing until the release.
    map->HandleCommand(REMOVE, index, 0, 0);
    draggedIndex = index;
    segmentHidden = numNeighbours == 2;
    hintShown = false;
    RedrawFrame();
    SaveFrame();
    if (Inside(px, py))
        DrawDragLines(px, py);
}

void CCourseGump::FollowDrag(int px, int py)
{
    EraseDragLines();
    if (Inside(px, py)) {
        // Inside the window the direct line between the neighbours gives way to the rubber bands;
        // outside it returns, showing the course without the pin. The frame is redrawn and saved
        // again only when the pointer crosses the border.
        if (numNeighbours == 2 && !segmentHidden) {
            segmentHidden = true;
            RedrawFrame();
            SaveFrame();
        }
        DrawDragLines(px, py);
    } else if (segmentHidden) {
        segmentHidden = false;
        RedrawFrame();
        SaveFrame();
    }
}

// The dragged pin's place is a position checked against the list as it is now: the server may
// have changed the list meanwhile.
void CCourseGump::EndPinDrag(int px, int py)
{
    // If the list has shrunk to 2 pins while index 4 was dragged, the pin goes back at position 2,
    // the end.
    const int index = std::min(draggedIndex, PinCount());
    if (Inside(px, py)) {
        // The server still has the pin and is told to move it, while the local list lost it at the
        // start of the drag and gets it inserted again.
        Send(MOVE, index, px, py);
        if (map != nullptr)
            map->HandleCommand(INSERT, index, px, py);
    } else {
        Send(REMOVE, index, 0, 0);
    }
    // Reset before the redraw, so that the hidden segment is drawn again.
    draggedIndex = -1;
    segmentHidden = false;
    RedrawFrame();
    numNeighbours = 0;
}

void CCourseGump::HandleCapturedMouseMove(int px, int py)
{
    if (draggedIndex >= 0) {
        FollowDrag(px, py);
        return;
    }
    // With no pin under the press, the movement drags the whole window by its distance from the
    // press point.
    if (pressedPin < 0) {
        CApp::SetCursor(0);
        if (pressed)
            MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    // A pressed pin starts to move only once the pointer has gone far enough, so a slight shake
    // remains a click.
    if (pressed && clicks.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE))
        StartPinDrag(px, py);
}

// ---- Buttons.

void CCourseGump::RequestEditToggle()
{
    // Only the button's frame and the server are touched; editMode and the clear button stay as
    // they are until SetEditMode is called.
    editButton->curFrame = editButton->curFrame == EDIT_ON_FRAME ? EDIT_OFF_FRAME : EDIT_ON_FRAME;
    Send(TOGGLE_EDIT, 0, 0, 0);
}

void CCourseGump::ClearAllPins()
{
    // The local pins are cleared even when Send finds no open connection.
    Send(CLEAR, 0, 0, 0);
    if (map != nullptr)
        map->HandleCommand(CLEAR, 0, 0, 0);
    RedrawFrame();
}

// Button callbacks are CGump members, so the window's kind is checked before the cast.
void CGump::ToggleEdit()
{
    if (IsCourseGump())
        static_cast<CCourseGump*>(this)->RequestEditToggle();
}

void CGump::ClearPath()
{
    if (IsCourseGump())
        static_cast<CCourseGump*>(this)->ClearAllPins();
}
