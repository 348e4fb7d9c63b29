/*
 * Draws people sitting on chairs by bending a standing animation frame into a seated figure.
 * CMobile::IsSitting finds the seat and leaves its table row in the shared sitDrawer, which the
 * measuring, drawing and hit-testing code then relies on. The body and worn items are painted into
 * an off-screen picture, and a displacement table chosen by facing says which picture pixel each
 * output pixel shows. Finish copies the result to the main bitmap and may redraw part of the seat
 * over it. Since there is one sitDrawer, one figure must be completed before the next begins.
 */
#include "render/sitdrawer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/mobiledrawing.h"
#include "render/objectdrawing.h"
#include "world/mobile.h"
#include "world/movemanager.h"
#include "world/player.h"
#include "world/tiledata.h"
#include "world/worldview.h"

// The last row's graphic 0 ends the scan in ChairRowOf, so it must stay last, and a new row also
// needs NUM_CHAIRS raised. Where a graphic occurs twice, the first row with a nonzero mask wins.
const CHAIR_ROW chairTable[NUM_CHAIRS + 1] = {
    {2862, 4, 6, 6, 0},    {2863, 2, 6, 6, 0},    {2894, 2, 0, 0, 0},    {2895, 4, 0, 0, 0},
    {2898, 2, 0, 0, 0},    {2899, 4, 0, 0, 0},    {2902, 2, 4, 4, 0},    {2903, 4, 4, 4, 0},
    {2906, 2, 8, 8, 0},    {2907, 4, 8, 8, 0},    {4632, 4, 4, 4, 0},    {4633, 2, 4, 4, 0},
    {2896, 1, 0, 0, 1},    {2897, 8, 0, 0, 1},    {2900, 1, 0, 0, 1},    {2901, 8, 0, 0, 1},
    {2904, 8, 0, 8, 1},    {2905, 1, 0, 8, 1},    {2908, 1, 0, 8, 1},    {2909, 8, 0, 8, 1},
    {4634, 1, 0, 8, 3},    {4635, 8, 0, 8, 3},    {2866, 4, 0, 0, 0},    {2867, 2, 0, 0, 0},
    {5415, 2, 0, 0, 0},    {1113, 5, 2, 2, 0},    {1114, 10, 2, 2, 0},   {1115, 5, 2, 2, 0},
    {1116, 10, 2, 2, 0},   {2860, 10, 2, 2, 0},   {2861, 5, 2, 2, 0},    {15871, 5, 2, 2, 0},
    {15872, 10, 2, 2, 0},  {2911, 10, 3, 14, 0},  {2912, 10, 3, 14, 0},  {2913, 10, 3, 14, 0},
    {2914, 10, 3, 10, 0},  {2915, 10, 3, 10, 0},  {2916, 10, 3, 10, 0},  {2917, 5, 3, 10, 0},
    {2918, 5, 3, 10, 0},   {2919, 5, 3, 10, 0},   {2920, 5, 3, 10, 0},   {2921, 5, 3, 10, 0},
    {2922, 5, 3, 10, 0},   {2961, 4, 6, 6, 0},    {2962, 4, 6, 6, 0},    {2963, 2, 6, 6, 0},
    {2964, 2, 6, 6, 0},    {7623, 10, 3, 10, 0},  {7624, 10, 3, 10, 0},  {7625, 10, 3, 10, 0},
    {7626, 5, 3, 10, 0},   {7627, 5, 3, 10, 0},   {7628, 5, 3, 10, 0},   {7629, 10, 3, 10, 0},
    {7630, 10, 3, 10, 0},  {7631, 10, 3, 10, 0},  {7632, 5, 3, 10, 0},   {7633, 5, 3, 10, 0},
    {7634, 10, 3, 10, 0},  {4604, 15, 2, 7, 0},   {2602, 15, -4, -4, 0}, {2603, 15, -8, -8, 0},
    {3315, 26, 2, 8, 0},   {3316, 26, 2, 8, 0},   {3318, 21, 2, 8, 0},   {3319, 21, 2, 8, 0},
    {6001, 31, 0, 0, 0},   {6006, 31, 0, 0, 0},   {6009, 31, 0, 0, 0},   {0, 0, 0, 0, 0},
};
// The mask bit of each facing. Odd facings have none, so a seat's mask can only select 0, 2, 4 or
// 6, which facing / 2 turns into displacement table 0 to 3.
const int dirThing[8] = {1, 0, 2, 0, 4, 0, 8, 0};

SitDrawer sitDrawer;

namespace {

constexpr int SEAT_MARGIN = 16;
constexpr int SEAT_MARGIN_BELOW = 32;
constexpr int FRONT_ACTION = 25;  // the mounted standing pose, legs apart: facings 0 and 6
constexpr int SIDE_ACTION = 4;    // standing: facings 2 and 4
// Travels in the hue word from PaintSeated to SitDrawer::Draw, above the bits that hold the hue
// number.
constexpr int PARTIAL_BIT = 0x8000;
constexpr int HUE_NUMBER_BITS = 0x3FFF;
constexpr std::uint32_t RED_SHIFT = 10;

int Clamped(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

// The picture index that output pixel (r, c) of table t shows.
int SourceIndex(int t, int r, int c)
{
    int row = r, column = c;
    const int k = r - 56;
    switch (t) {
    case 0:
        row = r - 26;
        column = c - 3;
        break;
    case 3:
        row = r - 26;
        column = c + 3;
        break;
    default: {
        const int side = t == 1 ? -1 : 1;
        if (r < 56) {
            row = r - 12;
        } else if (r < 72) {
            // For table 2, output (64, 40) has k = 8 and reads picture row 54, column 44; table 1
            // reads column 36. At k = 16 the formulas would give r - 8 and 8 columns, just what
            // the last branch uses, so the figure has no break there.
            row = r - 12 + k / 4;
            column = c + side * (k / 2);
        } else {
            row = r - 8;
            column = c + side * 8;
        }
    }
    }
    column = Clamped(column, 0, SitDrawer::WIDTH - 1);
    if (row < 0)
        return 0;
    return std::min(row, SitDrawer::HEIGHT - 1) * SitDrawer::WIDTH + column;
}

bool IsHidden(const CMobile& m)
{
    return (m.status & CDynamicObj::STATUS_HIDDEN) != 0;
}

bool IsGrey(std::uint16_t c)
{
    // The left side holds red and green, the right side green and blue, so they are equal only
    // when all three match: 0x4210 gives 0x210 on both. A set bit 15 makes the pixel count as not
    // grey.
    return (c >> 5) == (c & 0x3FF);
}

// How a sitter is drawn: the seat's facing, its stored direction and mirroring, and the action
// whose standing frame is folded.
struct SEAT_POSE {
    int facing;
    int direction;
    int mirror;
    int action;
};

// Depends on sitDrawer.chair, so the seat must have been found for this same mobile first.
// Measuring and painting both take their pose from here, which keeps the rectangle and the picture
// in step.
SEAT_POSE SeatPose(const CMobile& m)
{
    int facing = m.direction & 7;
    sitDrawer.ConvertDir(facing);
    const int action = facing == 0 || facing == 6 ? FRONT_ACTION : SIDE_ACTION;
    return {facing, weirddir[facing & 7], fMirror[facing & 7], action};
}

// The worn items of a sitter in the drawing order of its own facing, with their animations.
template <typename Visit>
void ForEachSeatedItem(const CMobile& m, Visit visit)
{
    const bool hairCovered = HairIsCovered(m);
    const int* order = drawSort[m.direction & 7];
    for (int entry = 1; entry < DRAW_SORT_LAYERS; ++entry) {
        const int layer = order[entry];
        const CDynamicObj* item = m.equippedItem[layer];
        if (layer == CMobile::LAYER_BACKPACK || item == nullptr || IsWearableHidden(layer, m.equippedItem) ||
            (hairCovered && IsHair(item)))
            continue;
        const int animation = WornAnimation(*item, m.objectType);
        if (animation >= 0)
            visit(*item, animation);
    }
}

// Paints the seated figure of m into sitDrawer's picture, prepared for `clip`; false when m shows
// nothing seated. Other mobiles under the pointer are highlighted when `withHighlight` is set.
bool PaintSeated(CMobile& m, bool player, bool withHighlight, const RECT& clip)
{
    const bool hidden = IsHidden(m);
    if (!player && hidden)
        return false;
    const bool highlighted = !player && withHighlight && &m == mapOnMobile;
    const int highlightHue = highlighted ? NotorietyCompareColor(&m) : 0;
    // The player's own hidden figure is still drawn, but grey. Another mobile is grey when exactly
    // one of it and the player is a ghost.
    const bool greyed = player ? hidden : PlayerIsGhost() != m.IsGhost();
    const SEAT_POSE pose = SeatPose(m);
    const int entry = AnimEntryNumber(m.objectType, pose.action, pose.direction);
    const int count = AnimFrameCount(entry);
    if (count < 0)
        return false;
    m.frameCount = static_cast<std::uint16_t>(count);
    ANIM_FRAME frame;
    if (!FindAnimFrame(entry, 0, frame))
        return false;
    const MOBILE_ANCHOR a = MobileAnchor(m);
    // Places the picture so that its anchor pixel falls on the mobile's anchor, converted from
    // world to view coordinates. The body is drawn next and the worn items over it, so this order
    // decides what covers what.
    sitDrawer.Begin(clip, a.ax - theScreenX - SitDrawer::ANCHOR_X, a.ay - theScreenY - SitDrawer::ANCHOR_Y,
                    pose.mirror, pose.facing);
    sitDrawer.Draw(greyed ? GREY_HUE : (highlighted ? highlightHue : m.hue), frame);
    ForEachSeatedItem(m, [&](const CDynamicObj& item, int animation) {
        ANIM_FRAME worn;
        if (!FindAnimFrame(AnimEntryNumber(animation, pose.action, pose.direction), 0, worn))
            return;
        // Grey wins over the highlight, and the highlight over the item's own hue. The partial bit
        // is added only for the item's own hue, so grey and highlight colour the whole item.
        int hue = highlighted ? highlightHue : item.hue;
        if (greyed)
            hue = GREY_HUE;
        else if (!highlighted && (GetItemTile(item.TileNumber()).flags & TileFlag::PARTIAL_HUE) != 0)
            hue |= PARTIAL_BIT;
        sitDrawer.Draw(hue, worn);
    });
    return true;
}

void Merge(RECT& into, const RECT& r)
{
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

void CalcSeatedRect(CMobile& m, bool player)
{
    const MOBILE_ANCHOR a = MobileAnchor(m);
    m.bandStart = a.bandStart;
    m.rectRaise = 0;
    const auto empty = [&] {
        // A rectangle without area at the anchor, for a mobile that shows nothing.
        m.rect = {a.ax, a.ay, a.ax, a.ay};
        m.cellShift = 0;
    };
    if (!player && IsHidden(m)) {
        empty();
        return;
    }
    const SEAT_POSE pose = SeatPose(m);
    const int entry = AnimEntryNumber(m.objectType, pose.action, pose.direction);
    const int count = AnimFrameCount(entry);
    if (count < 0) {
        empty();
        return;
    }
    m.frameCount = static_cast<std::uint16_t>(count);
    // With no frames the rectangle stays as it was last measured.
    if (count == 0)
        return;
    ANIM_FRAME frame;
    if (!FindAnimFrame(entry, 0, frame)) {
        empty();
        return;
    }
    m.rect = AnimFrameRect(frame, a.ax, a.ay, pose.mirror != 0);
    m.cellShift = 0;
    for (int layer = 1; layer <= CMobile::LAYER_MOUNT; ++layer) {
        const CDynamicObj* item = m.equippedItem[layer];
        // Hidden wearables are left out for the player only; for others they can make the
        // rectangle larger than the figure.
        if (layer == CMobile::LAYER_BACKPACK || item == nullptr || (player && IsWearableHidden(layer, m.equippedItem)))
            continue;
        const int animation = WornAnimation(*item, m.objectType);
        ANIM_FRAME worn;
        if (animation >= 0 && FindAnimFrame(AnimEntryNumber(animation, pose.action, pose.direction), 0, worn))
            Merge(m.rect, AnimFrameRect(worn, a.ax, a.ay, pose.mirror != 0));
    }
    // The rectangle was measured from unbent frames. The margins make room for the bending, which
    // moves pixels down by as much as 26 rows and sideways by up to 8, and for the seat's own
    // shift.
    m.rect.left -= SEAT_MARGIN;
    m.rect.top -= SEAT_MARGIN;
    m.rect.right += SEAT_MARGIN;
    m.rect.bottom += SEAT_MARGIN_BELOW;
}

// The seated picture's pixel at a world point, on the seat the mobile was measured sitting on; 0
// for a mobile measured standing.
std::uint16_t SeatedPixel(CMobile& m, bool player, int x, int y)
{
    // Begin needs a clip, but PixelAt does not look at it, so it has no influence on the answer.
    const RECT whole{0, 0, 640, 480};
    if (!SeatedAsMeasured(m) || !PaintSeated(m, player, false, whole))
        return 0;
    // Finish shifts the figure when drawing; without the same shift here the pixel tested would
    // not be the one on the screen.
    sitDrawer.ApplyChairShift();
    return sitDrawer.PixelAt(x - theScreenX, y - theScreenY);
}

}  // namespace

int ChairRowOf(int graphic)
{
    // Graphic 0 ends the loop at once and gives -1, like any graphic that is not in the table.
    for (int row = 0; chairTable[row].graphic != 0; ++row)
        if (chairTable[row].graphic == graphic && chairTable[row].mask != 0)
            return row;
    return -1;
}

SitDrawer::SitDrawer()
{
    // The tables depend on nothing but the position, so they are worked out once and drawing needs
    // just a lookup per pixel.
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < HEIGHT; ++r)
            for (int c = 0; c < WIDTH; ++c)
                displacement[t][r][c] = SourceIndex(t, r, c);
}

// Takes the nearest facing the seat allows, trying the positive step first. With mask 5 (facings 0
// and 4), facing 2 tries 2, 3 and 1, then takes 4, although 0 is as near.
void SitDrawer::ConvertDir(int& theFacing) const
{
    const int mask = chair >= 0 && chair < NUM_CHAIRS ? chairTable[chair].mask : 0;
    const int f = theFacing & 7;
    constexpr int TRIES[] = {0, 1, -1, 2, -2, 3, -3};
    for (const int step : TRIES) {
        const int candidate = (f + step) & 7;
        if ((dirThing[candidate] & mask) != 0) {
            theFacing = candidate;
            return;
        }
    }
    // Reached when the seat allows only the opposite facing, or when the mask has no facing bit,
    // as with no valid chair.
    theFacing = (f + 4) & 7;
}

void SitDrawer::Begin(const RECT& theClip, int theX, int theY, int theMirror, int theFacing)
{
    clip = theClip;
    x = theX;
    y = theY;
    mirror = theMirror;
    facing = theFacing & 7;
    // A picture pixel of 0 means nothing was drawn there, so the previous figure has to be wiped.
    std::memset(picture, 0, sizeof(picture));
}

void SitDrawer::Draw(int hueWord, const ANIM_FRAME& frame)
{
    // A null ramp leaves the frame in its palette colours.
    const std::uint16_t* ramp = HueManager::Ramp(HueManager::HueIndex(hueWord & HUE_NUMBER_BITS));
    const bool partial = (hueWord & PARTIAL_BIT) != 0;
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);) {
        const int row = ANCHOR_Y + run.y;
        // Ending the whole frame here counts on the runs coming from top to bottom; a row above
        // the picture is merely skipped.
        if (row >= HEIGHT)
            return;
        if (row < 0)
            continue;
        // A run at x 2 with length 3 covers anchor + 2 to anchor + 4. Mirrored, it starts at
        // anchor - 5 and ends at anchor - 3, and its pixels are read backwards.
        const int first = mirror != 0 ? ANCHOR_X - run.x - run.length : ANCHOR_X + run.x;
        for (int i = 0; i < run.length; ++i) {
            const int column = first + i;
            if (column >= WIDTH)
                break;
            if (column < 0)
                continue;
            const std::uint8_t value = mirror != 0 ? run.pixels[run.length - 1 - i] : run.pixels[i];
            const std::uint16_t c = PaletteColour(frame.palette, value);
            const bool hued = ramp != nullptr && (!partial || IsGrey(c));
            picture[row][column] = hued ? ramp[(c >> RED_SHIFT) & 31] : c;
        }
    }
}

// Adds to y each time it is called, so it may run only once after each Begin. Finish calls it
// itself; a caller that uses PixelAt instead must do so first.
void SitDrawer::ApplyChairShift()
{
    if (chair < 0 || chair >= NUM_CHAIRS)
        return;
    y += facing == 0 || facing == 6 ? chairTable[chair].shiftFront : chairTable[chair].shiftSide;
}

std::uint16_t SitDrawer::PixelAt(int viewX, int viewY) const
{
    const int c = viewX - x, r = viewY - y;
    if (c < 0 || c >= WIDTH || r < 0 || r >= HEIGHT)
        return 0;
    return (&picture[0][0])[displacement[facing / 2][r][c]];
}

void SitDrawer::Finish(const CMobile& m)
{
    ApplyChairShift();
    const std::uint16_t* source = &picture[0][0];
    const auto& table = displacement[facing / 2];
    // Limits the loops to picture cells inside the clip: with y = -10 and clip.top = 0, drawing
    // starts at row 10. The clip itself must lie within the bitmap.
    const int firstRow = std::max(0, clip.top - y), lastRow = std::min(HEIGHT, clip.bottom - y);
    const int firstColumn = std::max(0, clip.left - x), lastColumn = std::min(WIDTH, clip.right - x);
    for (int r = firstRow; r < lastRow; ++r) {
        std::uint16_t* line = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(y + r) * screenWidth + x;
        for (int c = firstColumn; c < lastColumn; ++c)
            if (const std::uint16_t v = source[table[r][c]]; v != 0)
                line[c] = v;
    }
    const int overlap = chair >= 0 && chair < NUM_CHAIRS ? chairTable[chair].overlap : 0;
    if ((facing != 0 && facing != 6) || overlap == 0)
        return;
    CObj* seat = FindChair(m);
    if (seat == nullptr)
        return;
    // The seat's near part covers the figure; its drawing stays inside the clip being repainted.
    const int half = (seat->rect.right - seat->rect.left) >> 1;
    RECT cover = clip;
    // Facing 6 lets the seat cover the figure from just left of its middle rightwards, facing 0
    // from just right of it leftwards. A seat from 100 to 144 in view coordinates with overlap 3
    // has half = 22, giving a left limit of 119 or a right limit of 125.
    if (facing == 6)
        cover.left = std::max(cover.left, seat->rect.left + half - theScreenX - overlap);
    else
        cover.right = std::min(cover.right, seat->rect.right - half - theScreenX + overlap);
    if (cover.left < cover.right)
        seat->DrawClip(&cover);
}

// Only the table row is remembered, so the object is searched for again by place, altitude within
// 1 and row. The row must be valid: at -1, objects that are no chairs would match.
CObj* SitDrawer::FindChair(const CMobile& m) const
{
    for (CDrawItem* item = DrawMapThingie::Cell(m.locX, m.locY); item != nullptr; item = item->next) {
        if (!item->IsObj() || item->IsMobile() || item->locX != m.locX || item->locY != m.locY ||
            std::abs(item->locZ - m.locZ) > 1)
            continue;
        CObj* object = static_cast<CObj*>(item);
        if (ChairRowOf(object->objectType) == chair)
            return object;
    }
    return nullptr;
}

bool CMobile::IsSitting() const
{
    // Someone walking, mounted or dead is never seated; the player also counts as walking while
    // MoveOffset is not 0.
    if (inList == 0 || objectType < FIRST_PERSON_BODY || objectType >= NO_ANIMATION_BODY || IsGhost() ||
        framesLeft != 0 || (IsPlayer() && MoveManager::MoveOffset != 0) || equippedItem[LAYER_MOUNT] != nullptr)
        return false;
    for (const CDrawItem* item = DrawMapThingie::Cell(locX, locY); item != nullptr; item = item->next) {
        if (!item->IsObj() || item->IsMobile() || item->locX != locX || item->locY != locY ||
            std::abs(item->locZ - locZ) > 1)
            continue;
        const int row = ChairRowOf(static_cast<const CObj*>(item)->objectType);
        if (row < 0)
            continue;
        // Written even if the test below then rejects the seat, so the row is meaningful only
        // after a true result. A seat marked CHAIR_STILL_ONLY needs idle to be nonzero, and
        // otherwise the search goes on.
        sitDrawer.chair = row;
        if ((chairTable[row].mask & CHAIR_STILL_ONLY) == 0 || idle != 0)
            return true;
    }
    return false;
}

void CMobile::CalcRectSitting()
{
    CalcSeatedRect(*this, false);
}

void CMobile::DrawClipSitting(RECT* clip)
{
    if (PaintSeated(*this, false, true, *clip))
        sitDrawer.Finish(*this);
}

std::uint16_t CMobile::GetSittingPixel(int x, int y)
{
    return SeatedPixel(*this, false, x, y);
}

void CPlayer::CalcRectSitting()
{
    CalcSeatedRect(*this, true);
}

void CPlayer::DrawClipSitting(RECT* clip)
{
    // The player is painted even when hidden and is not highlighted under the pointer.
    if (PaintSeated(*this, true, false, *clip))
        sitDrawer.Finish(*this);
}

std::uint16_t CPlayer::GetSittingPixel(int x, int y)
{
    return SeatedPixel(*this, true, x, y);
}
