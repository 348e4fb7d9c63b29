/*
 * Shows a text in a box built from nine square art pieces. The constructor fixes the order: check
 * the art, let Size choose the dimensions, allocate the frame, draw the border and filling, lay
 * the text over them and link the tip into the gumps. Size and DrawText each hold a TipFont while
 * they work, so both use the same font and the caller's font comes back afterwards. The tip
 * deletes itself on a right click or when the mouse leaves it.
 */
#include "gui/tooltipgump.h"

#include <algorithm>

#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "foundation/usimstr.h"
#include "gui/outline.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/unicodefont.h"

namespace {

constexpr int TIP_FRAMES = 1;
constexpr int FRAME_PIECES = 9;
// The pieces by their place in the frame.
constexpr int TOP_LEFT = ToolTipGump::FIRST_FRAME_ART;
constexpr int TOP = TOP_LEFT + 1;
constexpr int TOP_RIGHT = TOP_LEFT + 2;
constexpr int LEFT = TOP_LEFT + 3;
constexpr int FILL = TOP_LEFT + 4;
constexpr int RIGHT = TOP_LEFT + 5;
constexpr int BOTTOM_LEFT = TOP_LEFT + 6;
constexpr int BOTTOM = TOP_LEFT + 7;
constexpr int BOTTOM_RIGHT = TOP_LEFT + 8;
// The box is wide enough once its width holds its height at least twice (W / h > 1.6).
constexpr int LANDSCAPE_RATIO = 2;
constexpr int TEXT_PADDING = 2;
constexpr const char* WORK_TAG = "TooltipGump text";

// The tip's font for the life of the object; the caller's font number back after it.
class TipFont {
public:
    // The old number is saved before the body sets the tip's own font; the destructor relies on
    // it.
    TipFont() : saved(UnicodeGetFontNum())
    {
        LoadUnicodeFonts();
        UnicodeSetFontNum(ToolTipGump::fontNumber);
    }
    ~TipFont() { UnicodeSetFontNum(saved); }
    // A copy would set the saved font number a second time when it ends, so copying is ruled out.
    TipFont(const TipFont&) = delete;
    TipFont& operator=(const TipFont&) = delete;

private:
    int saved;
};

// `value` rounded up to a multiple of the tile.
int RoundUp(int value)
{
    // With a tile of 16, 33 becomes 48 and 32 stays 32.
    return (value + ToolTipGump::TILE - 1) / ToolTipGump::TILE * ToolTipGump::TILE;
}

int WidestWord(const std::uint16_t* text)
{
    int widest = 0;
    // Measures from each unit of the text, not just from the starts of words, and keeps the
    // largest width found.
    for (const std::uint16_t* at = text; *at != 0; ++at)
        widest = std::max(widest, UnicodeWordWidth(at));
    return widest;
}

}  // namespace

bool ToolTipGump::TestGraphicData()
{
    // DrawFrame places the pieces in steps of TILE, so a piece of another size would leave gaps or
    // overlap its neighbours.
    for (int art = FIRST_FRAME_ART; art < FIRST_FRAME_ART + FRAME_PIECES; ++art) {
        int w = 0, h = 0;
        GetGumpDimensions(art, &w, &h);
        if (w != TILE || h != TILE)
            return false;
    }
    return true;
}

ToolTipGump* ToolTipGump::Open(const USimStr* text)
{
    if (text == nullptr || text->chars() == nullptr)
        return nullptr;
    // The caller must not keep using the pointer once the tip has handled a right click or the
    // mouse moving away, as both delete it.
    return EK_NEW ToolTipGump(0, 0, text->chars());
}

ToolTipGump::ToolTipGump(int x, int y, const std::uint16_t* text) : CGump(x, y, nullptr, nullptr, TIP_FRAMES, 0, 0)
{
    if (!TestGraphicData())
        ErrorMessage("Gump Tooltip art is wrong size!", "ToolTipGump::ToolTipGump:", 1);
    {
        // The base was built with size 0 by 0. Size sets the real width and height, so it must run
        // before the frame bitmap is allocated.
        const TipFont font;
        Size(text);
    }
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* const frame = CurrentFrame();
    DrawFrame(frame);
    DrawText(frame, text);
    PutInGump(nullptr);
}

// Wider and wider until the box lies in landscape; a text without height is as wide as it gets.
void ToolTipGump::Size(const std::uint16_t* text)
{
    // Starting from the widest word gives each word room on a line of its own.
    int wrapWidth = WidestWord(text);
    int w = 0, h = 0;
    for (;;) {
        w = h = 0;
        UnicodeCalcInfoWrap(text, wrapWidth, &w, &h, nullptr);
        // The test for no height comes first, as it guards the division. The division drops the
        // remainder: width 95 and height 50 give 1 and another try, while 100 and 50 give 2 and
        // stop.
        if (h <= 0 || wrapWidth / h >= LANDSCAPE_RATIO)
            break;
        wrapWidth += TILE;
    }
    // The inner size is a whole number of tiles, which lets the loops in DrawFrame fill it
    // exactly.
    innerWidth = RoundUp(w + TEXT_PADDING);
    innerHeight = RoundUp(h + TEXT_PADDING);
    // Half of the space won by rounding goes before the text: w 37 with a tile of 16 gives an
    // inner width of 48, leaves 48 - 39 = 9 and shifts the text by 4.
    textX = frameLeft + (innerWidth - (w + TEXT_PADDING)) / 2;
    textY = frameTop + (innerHeight - (h + TEXT_PADDING)) / 2;
    width = innerWidth + 2 * TILE;
    height = innerHeight + 2 * TILE;
    rowStride = width;
}

void ToolTipGump::DrawFrame(std::uint16_t* frame)
{
    std::uint16_t* const pixels = BitmapPixels(frame);
    const auto piece = [&](int art, int px, int py) { CopyGumpToBuf(tp_pixcpy, art, px, py, pixels, width, height); };
    for (int i = 0; i < innerWidth; i += TILE)
        for (int j = 0; j < innerHeight; j += TILE)
            piece(FILL, TILE + i, TILE + j);
    for (int i = 0; i < innerWidth; i += TILE) {
        piece(TOP, TILE + i, 0);
        piece(BOTTOM, TILE + i, TILE + innerHeight);
    }
    for (int j = 0; j < innerHeight; j += TILE) {
        piece(LEFT, 0, TILE + j);
        piece(RIGHT, TILE + innerWidth, TILE + j);
    }
    piece(TOP_LEFT, 0, 0);
    piece(TOP_RIGHT, TILE + innerWidth, 0);
    piece(BOTTOM_LEFT, 0, TILE + innerHeight);
    piece(BOTTOM_RIGHT, TILE + innerWidth, TILE + innerHeight);
}

// The text goes into a work buffer of the text area first, so that its outline stays inside it.
void ToolTipGump::DrawText(std::uint16_t* frame, const std::uint16_t* text)
{
    std::uint16_t* const work = CreateBitmapBuffer(innerWidth, innerHeight, WORK_TAG);
    // Without a work buffer the tip still appears, as an empty frame.
    if (work == nullptr)
        return;
    std::uint16_t* const workPixels = BitmapPixels(work);
    // Text is kept one pixel away from each edge, which leaves room for the outline around its
    // outermost pixels.
    const RECT clip{1, 1, innerWidth - 1, innerHeight - 1};
    {
        const TipFont font;
        // The inner width is at least w + 2, so the wrap width is no smaller than the text width
        // Size measured.
        UnicodeDrawTextWrap(workPixels, innerWidth - TEXT_PADDING, innerWidth, text, 1, 1, toolTipTextColor, &clip);
    }
    // The outline is drawn around the finished text, before the copy, so text and outline pass
    // through the same colour conversion below.
    DoOutline(workPixels, innerWidth, innerHeight, OUTLINE_COLOUR);
    std::uint16_t* const pixels = BitmapPixels(frame);
    for (int row = 0; row < innerHeight; ++row)
        for (int column = 0; column < innerWidth; ++column) {
            const std::uint16_t p = workPixels[row * innerWidth + column];
            // Pixels of 0 are empty in the work buffer; skipping them keeps the filling visible
            // around the letters.
            if (p != 0)
                pixels[(textY + row) * width + textX + column] = use565 ? convert555To565(p) : p;
        }
    ReleaseBitmapBuffer(work, WORK_TAG);
}

void ToolTipGump::SetPosition(int newX, int newY)
{
    x = newX;
    y = newY;
}

void ToolTipGump::HandleLButtonDown(int, int)
{
    MoveToTop(0);
}

void ToolTipGump::HandleRButtonUp(int, int)
{
    // Nothing may touch the object after this, here or in the caller.
    delete this;
}

void ToolTipGump::HandleMouseMoveAway()
{
    delete this;
}
