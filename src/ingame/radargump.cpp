/*
 * Draws a minimap of the world around the map position, turned by 45 degrees into the black area
 * of a gump picture. RedrawFrame fills `sample` with lit colours and `heights` with the height of
 * what each cell shows: land first, then statics and multis, which PutItem lets win only where
 * they are not lower. RotateFrame then copies the samples into the full frame, and Blink toggles
 * its centre pixel. CheckRedrawFrame repeats this on request or after a time. The second frame is
 * a plain picture for the minimized form.
 */
#include "ingame/radargump.h"

#include <algorithm>

#include "app/app.h"
#include "foundation/bytecursor.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "world/dhdcache.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

// The darkest grey in the screen's format, one step above 0 so that it differs from an empty
// pixel. RotateFrame paints only over pixels of this value, so the constructor must set it to the
// format in use before the first drawing.
std::uint16_t opaqueBlack = 0x0421;

namespace {

constexpr std::uint16_t OPAQUE_BLACK_555 = 0x0421;
constexpr std::uint16_t OPAQUE_BLACK_565 = 0x0841;
constexpr std::uint16_t WHITE_555 = 0x7FFF;
constexpr std::uint16_t WHITE_565 = 0xFFFF;
constexpr std::uint8_t NEAR_WHITE = 243;
constexpr int FRAMES = 2;
constexpr int BLOCK = 8;
constexpr int WORLD_WIDTH = CRadarGump::DUNGEON_X;
// A map block: a 4-byte header, then 64 cells {u16 tile, i8 height}.
constexpr int BLOCK_HEADER = 4;
constexpr int CELL_BYTES = 3;
constexpr int STATIC_BYTES = 7;
constexpr int MAX_STATIC_HUE = 1024;
// Item colours follow the land colours in one table; an art number below this keeps ITEM_COLOURS +
// art inside it.
constexpr int MAX_ITEM_ART = CRadarGump::NUM_COLOURS - CRadarGump::ITEM_COLOURS;
// Lies above MAX_LAND_TILE, so a cell without map data takes the black branch in SampleLand.
constexpr std::uint16_t VOID_TILE = 0x8001;
constexpr int BLACK_TILE = 2;
constexpr int MAX_LAND_TILE = 0x3FFF;
// Shifts a signed height into a byte: -128 becomes 0, 0 becomes 128 and 127 becomes 255.
constexpr int HEIGHT_BIAS = 128;
constexpr int DRAG_THRESHOLD = 5;
// A dragged minimap keeps this much of itself on the screen.
constexpr int KEPT_ON_SCREEN = 160;

// The % operator keeps the sign of the value, so a negative rest is moved up: -3 modulo 8 gives 5.
// The divisor must be positive.
int Modulo(int value, int divisor)
{
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

struct LandCell {
    std::uint16_t tile = VOID_TILE;
    std::int8_t height = 0;
};

// Cell (x, y) of the map; void for a block outside the map or one the data cache does not give.
LandCell ReadLand(int x, int y)
{
    const int bx = x / BLOCK, by = y / BLOCK;
    // The signs of x and y are tested themselves, because -1 / 8 is 0 and would pass as the first
    // block.
    if (x < 0 || y < 0 || bx >= MapManager::widthChunks || by >= MapManager::heightChunks)
        return {};
    // Blocks are numbered down each column. Cell (19, 10) lies in block column 2, row 1, as cell 2
    // * 8 + 3 = 19 of it, which starts at byte 4 + 19 * 3 = 61.
    const std::uint8_t* block = CDHDCache::GetCacheItem(MAP0_MUL, bx * MapManager::heightChunks + by);
    if (block == nullptr)
        return {};
    ByteCursor cell(block + BLOCK_HEADER + ((y % BLOCK) * BLOCK + x % BLOCK) * CELL_BYTES, CELL_BYTES);
    LandCell land;
    land.tile = cell.U16();
    land.height = cell.I8();
    return land;
}

// Takes pure white out of the map colours before they are lit; the blinking centre uses full
// white.
std::uint16_t NearWhite(std::uint16_t colour)
{
    return colour == WHITE_555 ? GraphicManager::FromRGB(NEAR_WHITE, NEAR_WHITE, NEAR_WHITE) : colour;
}

}  // namespace

// The samples are half the picture's size each way, because a cell covers two pixels after the
// rotation. The frames, `heights` and the colour table must all be ready before RedrawFrame, which
// writes to the first two and indexes the third.
CRadarGump::CRadarGump(int theX, int theY, int artId)
    : CGump(theX, theY, nullptr, nullptr, FRAMES, GumpArtSize(artId).width, GumpArtSize(artId).height),
      sampleWidth(width / 2),
      sampleHeight(height / 2),
      sample(static_cast<std::size_t>(sampleWidth) * static_cast<std::size_t>(sampleHeight), 0)
{
    opaqueBlack = use565 ? OPAQUE_BLACK_565 : OPAQUE_BLACK_555;
    CGumpManager::pRadarGump = this;
    name = NAME;
    gumpArt = artId;
    minWidth = MINIMIZED_WIDTH;
    minHeight = MINIMIZED_HEIGHT;
    frames[0].pBMP = CreateBitmapBuffer(width, height, FRAME_TAG);
    frames[1].pBMP = CreateBitmapBuffer(MINIMIZED_WIDTH, MINIMIZED_HEIGHT, FRAME_TAG);
    if (frames[1].pBMP != nullptr)
        std::fill_n(BitmapPixels(frames[1].pBMP), MINIMIZED_WIDTH * MINIMIZED_HEIGHT, MINIMIZED_PIXEL);
    heights = static_cast<std::uint8_t*>(
        MemoryManager::GetMem(std::max(sampleWidth * sampleHeight, 1), HEIGHTS_TAG));
    ReadColours();
    RedrawFrame();
}

CRadarGump::~CRadarGump()
{
    // Another minimap may have registered itself since; its pointer must not be cleared.
    if (CGumpManager::pRadarGump == this)
        CGumpManager::pRadarGump = nullptr;
    MemoryManager::ReleaseMem(heights, HEIGHTS_TAG);
}

// A file shorter than the table fills what it holds; without the file every colour is 0.
void CRadarGump::ReadColours()
{
    colours.assign(NUM_COLOURS, 0);
    std::FILE* file = FileManager::open(COLOUR_FILE, "rb");
    if (file == nullptr) {
        EKReport::warning("CRadarGump::CRadarGump: cannot open file '%s'.\n", COLOUR_FILE);
        return;
    }
    std::vector<std::uint8_t> bytes(2 * NUM_COLOURS);
    const int read = FileManager::read(bytes.data(), 1, static_cast<int>(bytes.size()), file);
    FileManager::close(file);
    // The cursor covers only the bytes really read, and a negative result counts as none. An odd
    // last byte is ignored.
    ByteCursor table(bytes.data(), static_cast<std::size_t>(std::max(read, 0)));
    for (std::uint16_t& colour : colours) {
        if (table.Remaining() < 2)
            break;
        colour = table.U16();
    }
}

// Takes a 555 colour and looks up each 5-bit channel at lightLevel. Setting the lowest bit keeps
// the result from being 0, which elsewhere means a hole in the picture or no saved centre.
std::uint16_t CRadarGump::Lit(std::uint16_t colour) const
{
    const int r = (colour >> 10) & 31, g = (colour >> 5) & 31, b = colour & 31;
    const auto lit = static_cast<std::uint16_t>(lightr[r][lightLevel] | lightg[g][lightLevel] | lightb[b][lightLevel]);
    return static_cast<std::uint16_t>((use565 ? convert555To565(lit) : lit) | 1);
}

void CRadarGump::RedrawFrame()
{
    const int px = MapManager::mapx, py = MapManager::mapy;
    // A quarter of the picture is half the sample: at width 256 the sample has 128 columns and
    // starts 64 west of the position, which puts it in the middle.
    const int left = px - width / 4, top = py - height / 4;
    const bool dungeon = px >= DUNGEON_X;
    std::fill(sample.begin(), sample.end(), std::uint16_t{0});
    std::fill_n(heights, sampleWidth * sampleHeight, std::uint8_t{0});
    const bool ghost = pPlayerObject != nullptr && pPlayerObject->IsGhost();
    // The clamp keeps the level a valid index into the light tables. A ghost gets level 0 whatever
    // the darkness.
    lightLevel = ghost ? 0 : std::clamp(darkness - ambientLightLevel, 0, NUM_LIGHT_LEVELS - 1);
    SampleLand(left, top, dungeon);
    SampleStatics(left, top, dungeon);
    SampleMultis(left, top);
    lastRedraw = GetTickCount();
    rebuildWanted = false;
    RotateFrame();
}

void CRadarGump::SampleLand(int left, int top, bool dungeon)
{
    for (int row = 0; row < sampleHeight; ++row)
        for (int column = 0; column < sampleWidth; ++column) {
            int x = left + column, y = top + row;
            LandCell land;
            // Outside the dungeons the land wraps round at the edges, so x = -3 reads column
            // WORLD_WIDTH - 3. The dungeon area does not wrap, and cells beyond it stay void.
            if (!dungeon)
                land = ReadLand(Modulo(x, WORLD_WIDTH), Modulo(y, WORLD_HEIGHT));
            else if (x >= DUNGEON_X && x < DUNGEON_X + DUNGEON_WIDTH && y >= 0 && y < WORLD_HEIGHT)
                land = ReadLand(x, y);
            // Also guards the table lookup: the void tile is far beyond the land colours and must
            // not be used as an index.
            const bool black = land.tile > MAX_LAND_TILE || land.tile == BLACK_TILE;
            const std::uint16_t colour = black ? OPAQUE_BLACK_555 : NearWhite(colours[land.tile]);
            const int at = row * sampleWidth + column;
            sample[static_cast<std::size_t>(at)] = Lit(colour);
            heights[at] = static_cast<std::uint8_t>(land.height + HEIGHT_BIAS);
        }
}

void CRadarGump::SampleStatics(int left, int top, bool dungeon)
{
    // Statics do not wrap: blocks west or north of the map's edge are left out.
    const int bx0 = std::max(0, left / BLOCK);
    const int by0 = std::max(0, top / BLOCK);
    // One block more than the sample's width is visited, as the sample may start inside a block:
    // 128 cells from x = 3 touch blocks 0 to 16. PutItem drops what falls outside.
    const int bx1 = std::min(MapManager::widthChunks - 1, bx0 + sampleWidth / BLOCK);
    const int by1 = std::min(MapManager::heightChunks - 1, by0 + sampleHeight / BLOCK);
    for (int bx = bx0; bx <= bx1; ++bx) {
        // Near the border the land shown past it is wrapped, so statics from the other area would
        // lie on the wrong ground.
        if ((bx * BLOCK >= DUNGEON_X) != dungeon)
            continue;
        for (int by = by0; by <= by1; ++by) {
            std::int32_t length = 0;
            const int block = bx * MapManager::heightChunks + by;
            const std::uint8_t* records = CDHDCache::GetCacheItem(STAIDX0_MUL, STATICS0_MUL, block, &length, nullptr);
            ByteCursor statics(records, static_cast<std::size_t>(std::max(length, 0)));
            while (statics.Remaining() >= STATIC_BYTES) {
                // The five reads use up exactly STATIC_BYTES. All must be done before a record is
                // skipped, or the next one would be read from the wrong byte.
                const int art = statics.U16();
                const int x = statics.U8(), y = statics.U8();
                const int z = statics.I8();
                const int hue = statics.U16();
                if (x >= BLOCK || y >= BLOCK || art >= MAX_ITEM_ART)
                    continue;
                PutItem(left, top, bx * BLOCK + x, by * BLOCK + y, z, art, hue > MAX_STATIC_HUE ? 0 : hue);
            }
        }
    }
}

// Parts are taken from the whole list wherever they stand; the bounds test in PutItem leaves those
// in the sample.
void CRadarGump::SampleMultis(int left, int top)
{
    for (CObj* part = CObjectManager::masterMultiCompList; part != nullptr; part = part->pNextMultiComp)
        if (part->objectType < MAX_ITEM_ART)
            PutItem(left, top, part->locX, part->locY, part->locZ, part->objectType, part->hue);
}

void CRadarGump::PutItem(int left, int top, int x, int y, int z, int art, int hue)
{
    const int column = x - left, row = y - top;
    if (column < 0 || row < 0 || column >= sampleWidth || row >= sampleHeight)
        return;
    const int at = row * sampleWidth + column;
    const int raised = std::clamp(z + HEIGHT_BIAS, 0, 255);
    // An item at the same height as the land or an earlier item replaces it. Over land at 0 (128),
    // an item at 5 (133) shows and one at -10 (118) does not.
    if (raised < heights[at])
        return;
    std::uint16_t colour = colours[static_cast<std::size_t>(ITEM_COLOURS + art)];
    // Hues count from 1, so hue 1 is ramp 0, and 0 leaves the colour alone. The ramp is indexed by
    // the colour's red channel, 0 to 31.
    if (const std::uint16_t* ramp = hue > 0 ? HueManager::Ramp(hue - 1) : nullptr)
        colour = ramp[(colour >> 10) & 31];
    sample[static_cast<std::size_t>(at)] = Lit(NearWhite(colour));
    heights[at] = static_cast<std::uint8_t>(raised);
}

void CRadarGump::RotateFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(width) * height);
    // The art is copied anew each time, since the last drawing painted over the black pixels that
    // mark where the map may go.
    CopyGumpToBuf(tp_pixcpy, gumpArt, 0, 0, pixels, width, height);
    // The saved pixel belonged to the old picture; keeping it would make Blink put a stale colour
    // back.
    savedCentre = 0;
    const int x0 = sampleWidth - 1;
    const auto put = [&](int dx, int dy, std::uint16_t colour) {
        if (dx >= 0 && dy >= 0 && dx < width && dy < height && pixels[dy * width + dx] == opaqueBlack)
            pixels[dy * width + dx] = colour;
    };
    // East runs down to the right and south down to the left. Column + row and column - row are
    // both even or both odd, so one pixel per cell would leave a chequered pattern of gaps; the
    // second pixel, one row lower, fills them.
    for (int row = 0; row < sampleHeight; ++row)
        for (int column = 1; column < sampleWidth; ++column) {
            const std::uint16_t colour = sample[static_cast<std::size_t>(row * sampleWidth + column)];
            put(x0 - row + column, row + column, colour);
            put(x0 - row + column, row + 1 + column, colour);
        }
    blinkCounter = 100;
    Blink();
}

void CRadarGump::Blink()
{
    if (++blinkCounter < BLINK_TICKS)
        return;
    blinkCounter = 0;
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t& centre = BitmapPixels(frame)[(height / 2) * width + width / 2];
    // A non-zero savedCentre means the white is showing and holds the colour beneath it. Each turn
    // either puts that colour back or saves it and shows white.
    if (savedCentre != 0) {
        centre = savedCentre;
        savedCentre = 0;
    } else {
        savedCentre = centre;
        centre = use565 ? WHITE_565 : WHITE_555;
    }
}

void CRadarGump::CheckRedrawFrame()
{
    if (rebuildWanted || GetTickCount() - lastRedraw > REFRESH_MS)
        RedrawFrame();
}

void CRadarGump::DrawGump(RECT* clip)
{
    SelectFrameOfForm();
    CGump::DrawGump(clip);
}

bool CRadarGump::InThisGump(int px, int py)
{
    // The width also serves as the row length, so it must belong to the same form as the current
    // frame. Pixels of 0 are holes that don't count as the window.
    const int w = minimized != 0 ? minWidth : width, h = minimized != 0 ? minHeight : height;
    std::uint16_t* frame = CurrentFrame();
    return frame != nullptr && px >= 0 && py >= 0 && px < w && py < h && BitmapPixels(frame)[py * w + px] != 0;
}

void CRadarGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressX = px;
    pressY = py;
    pressed = 1;
    clicks.Press();
}

void CRadarGump::HandleCapturedMouseMove(int px, int py)
{
    CApp::SetCursor(0);
    clicks.MovedFar(px - pressX, py - pressY, DRAG_THRESHOLD);
    if (pressed == 0)
        return;
    const int shownWidth = minimized != 0 ? minWidth : width, shownHeight = minimized != 0 ? minHeight : height;
    // The mouse position is relative to the window, so the distance from the press point is the
    // distance to move. On a screen 800 wide, a picture 256 wide may go from x = -96 to 640, which
    // leaves 160 columns visible at either side.
    const int newX = std::clamp(x + px - pressX, KEPT_ON_SCREEN - shownWidth, screenWidth - KEPT_ON_SCREEN);
    const int newY = std::clamp(y + py - pressY, KEPT_ON_SCREEN - shownHeight, screenHeight - KEPT_ON_SCREEN);
    MoveGumpRelative(newX - x, newY - y, 1, nullptr, 0);
}

void CRadarGump::MouseUpdate()
{
    // Only a held first click expires: it becomes a drag.
    if (pressed != 0 && clicks.Expired())
        clicks.dragging = 1;
}

void CRadarGump::HandleLButtonUp(int px, int py)
{
    pressed = 0;
    // Released is asked on each button release, as it ends the press that HandleLButtonDown began;
    // a single click does nothing more here.
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        HandleDoubleLeftClick(px, py);
    MouseManager::SetCapture(nullptr);
}

void CRadarGump::HandleDoubleLeftClick(int px, int py)
{
    if (IsInGodMode())
        HandleGodDoubleLeftClick(px, py);
}

void CRadarGump::HandleGodDoubleLeftClick(int, int) {}

void CRadarGump::HandleRButtonUp(int, int)
{
    // The capture is dropped first so that the mouse manager does not keep a pointer to a deleted
    // window. Nothing may touch the object after the delete.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CRadarGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}
