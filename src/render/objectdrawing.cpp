// The pictures of the world's objects and land: each kind's rectangle (CalcRect, in world
// pixels) and its drawing into one dirty rectangle (DrawClip, view pixels). Mobiles are drawn by
// their own code.

#include "render/objectdrawing.h"

#include <algorithm>

#include "app/settings.h"
#include "foundation/bytecursor.h"
#include "foundation/ekreport.h"
#include "render/animframe.h"
#include "render/circtrans.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/landraster.h"
#include "render/pixelops.h"
#include "render/reportfilter.h"
#include "render/skipdrawhandler.h"
#include "world/bigmobcomponent.h"
#include "world/corpse.h"
#include "world/dhdcache.h"
#include "world/expectedcorpse.h"
#include "world/obj.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/tiledata.h"
#include "world/worldview.h"

// Compared only by address here, in ObjectOp and in CObj::DrawClip, so this code does not read the
// object behind it.
const CObj* mapOnObj = nullptr;
const CMobile* mapOnMobile = nullptr;

namespace {

constexpr int CELL_HALF = 22;
constexpr int CELL_SIZE = 44;
constexpr int ALTITUDE_PIXELS = 4;
// Offset in pixels, right and down, of the second copy of an object drawn twice. Picking tests the
// second copy with an offset of its own, which must stay equal to this one.
constexpr int SHIFTED_COPY = 5;
constexpr int CENSORED_FLESH_ART = 24871;
constexpr int HOLE_TILE = 2;
constexpr int FALLBACK_LAND_TILE = 0;
constexpr std::uint16_t MAX_DRAWN_HUE = 60000;
// Hue indices are one below hue numbers, so hue 53 is index 52.
constexpr int ON_OBJ_HUE_INDEX = 52;
// The tile data bits that take part in choosing a pixel operation. Together with the two modes
// below they form the selectors listed in pixelops.cpp, so a bit added here also needs entries
// there.
constexpr std::uint32_t MODE_FLAGS = TileFlag::TRANSLUCENT | TileFlag::FOLIAGE | TileFlag::PARTIAL_HUE;
constexpr std::int32_t HUED_MODE = 2;
constexpr std::int32_t CENSOR_MODE = 16;
constexpr int MAX_TEXTURE = 4095;
constexpr int TEXTURE_SIDE = 64;
constexpr int NO_BODY = 1000;
constexpr int BACKPACK_LAYER = 21;
constexpr int MOUNT_LAYER = 25;
// Layers 0 to 24 are measured, which leaves out the mount layer 25, just as the drawing does.
constexpr int CORPSE_LAYERS = 25;
constexpr int CORPSE_FRAME = 5;
constexpr std::uint16_t PARTIAL_HUE_WORD = 0x8000;

// The IsDynamic test has to come first, because only a dynamic object may be cast to the type that
// has a status.
bool IsHiddenDynamic(const CObj& object)
{
    return object.IsDynamic() &&
           (static_cast<const CDynamicObj&>(object).status & CDynamicObj::STATUS_HIDDEN) != 0;
}

// Shared edges count as inside, since right and bottom are exclusive in both rectangles.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT ToView(const RECT& world)
{
    return {world.left - theScreenX, world.top - theScreenY, world.right - theScreenX, world.bottom - theScreenY};
}

void DrawLandTile(bool greyed, int tile, int x, int y, const RECT* clip)
{
    if (greyed)
        DrawTerrainTileGreyed(tile, x, y, clip);
    else
        DrawTerrainTile(tile, x, y, clip);
}

// The pixel operation of an object from its tile data, hue and the censoring setting.
PixelOp ObjectOp(const CObj& object, std::uint16_t drawnHue, bool greyed)
{
    // Popped foliage is made translucent here whatever its tile data says. Foliage and translucent
    // together select pixcpy_tl4, the faintest blend.
    std::uint32_t flags = GetItemTile(object.TileNumber()).flags;
    if (drawingPoppedFoliage != 0)
        flags |= TileFlag::TRANSLUCENT;
    // Greyed objects drop their tile flags, so with the grey hue the mode becomes exactly 2: every
    // pixel is hued, even on partially hued or translucent items.
    std::int32_t mode = greyed ? 0 : static_cast<std::int32_t>(flags & MODE_FLAGS);
    if (drawnHue != 0 || &object == mapOnObj)
        mode |= HUED_MODE;
    // Censoring replaces the whole mode instead of adding to it, and applies only to unhued blood.
    // A ghost's blood has the grey hue by now and is not censored.
    if (drawnHue == 0 && censorBlood && object.IsBlood())
        mode = CENSOR_MODE;
    return PixelOpForSelector(mode);
}

// The circle takes precedence over clipping. The unclipped routine gets no rectangle at all, so it
// may be chosen only when the whole picture lies inside the dirty rectangle.
void DrawArt(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y, bool throughCircle,
             bool mustClip)
{
    if (throughCircle)
        DoDrawSkip_CircleTrans(op, art, clip, x, y);
    else if (mustClip)
        DoDrawSkipHandedOut(op, art, clip, x, y);
    else
        DoDrawSkipHandedOut_NoClip(op, art, x, y);
}

// Asked before each warning about a damaged texture, because the same land is drawn again and
// again.
ReportFilter refusedTexture;

// The texture pixels of a land tile's texture and its size (0: 64 x 64, 1: 128 x 128), or null.
const std::uint16_t* TextureOf(int tile, int& texSize)
{
    // Land whose texture number is 0 or above 4095 has no texture, and CTexTerr::DrawClip then
    // draws nothing for it.
    const int number = GetLandTile(tile).texture;
    if (number == 0 || number > MAX_TEXTURE)
        return nullptr;
    std::int32_t length = 0, extra = 0;
    const std::uint8_t* record = CDHDCache::GetCacheItem(TEXIDX_MUL, TEXMAPS_MUL, number, &length, &extra);
    if (record == nullptr || length == 0)
        return nullptr;
    const std::uint16_t* pixels = TextureRecordPixels(record, static_cast<std::size_t>(length), extra, texSize);
    if (pixels == nullptr && refusedTexture.IsNew(number))
        EKReport::warning("CTexTerr::DrawClip: texture %d is damaged; its land is not drawn.\n", number);
    return pixels;
}

// The corpse picture of an animation body (400-999) or null when it has none.
bool WornFrame(const CDynamicObj& item, int direction, ANIM_FRAME& frame)
{
    const int body = GetItemTile(item.TileNumber()).animation;
    if (body < FIRST_HUMAN_BODY || body >= NO_BODY)
        return false;
    int entry = 0, number = 0;
    GetCorpseAnimFrame(body, direction, &entry, &number);
    return FindAnimFrame(entry, number, frame);
}

// A plain union without a special case for empty rectangles: `into` must already hold a real
// rectangle, here that of the corpse's body.
void Merge(RECT& into, const RECT& r)
{
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// The mask keeps the facing only; a corpse's direction byte also carries bit 7, which would index
// past the eight facings.
bool Mirrored(int direction)
{
    return fMirror[direction & 7] != 0;
}

}  // namespace

bool PlayerIsGhost()
{
    return pPlayerObject != nullptr && pPlayerObject->IsGhost();
}

bool PlayerSeesHidden()
{
    return pPlayerObject != nullptr && pPlayerObject->objectType == SEES_HIDDEN_BODY;
}

const CDynamicObj* CorpseLayerItem(const CCorpse& corpse, int layer)
{
    // The range check lets callers pass any layer from drawSort without knowing how many a corpse
    // stores.
    if (layer < 0 || layer >= CCorpse::NUM_LAYERS)
        return nullptr;
    const std::uint32_t serial = corpse.layerSerials[layer];
    // Serial 0 marks an empty layer. A recorded serial alone is not enough either: an item taken
    // out of the corpse is no longer found in the list below and so is no longer shown.
    if (serial == 0)
        return nullptr;
    for (const CDynamicObj* item = corpse.contents; item != nullptr;
         item = static_cast<const CDynamicObj*>(item->pNextObj))
        if (item->serial == serial)
            return item;
    return nullptr;
}

const std::uint16_t* TextureRecordPixels(const std::uint8_t* record, std::size_t length, std::int32_t extra,
                                         int& texSize)
{
    if (extra != 0 && extra != 1)
        return nullptr;
    // 64 << 0 is 64 and 64 << 1 is 128, so a record must supply 8192 or 32768 bytes.
    const std::size_t side = static_cast<std::size_t>(TEXTURE_SIDE) << extra;
    ByteCursor bytes(record, length);
    const std::uint8_t* pixels = bytes.Take(side * side * sizeof(std::uint16_t));
    // The pixels are read in place as 16-bit words.
    if (pixels == nullptr || reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint16_t) != 0)
        return nullptr;
    // Written only on success; callers must not rely on it after a null result.
    texSize = extra;
    return reinterpret_cast<const std::uint16_t*>(pixels);
}

// Measuring, drawing and picking all take their art from here, so a censored item has the size and
// shape of its replacement in all three.
const std::uint16_t* CObj::DrawnArt() const
{
    if (censorFlesh && IsFlesh())
        return WorldView::GetArtAddress(CENSORED_FLESH_ART);
    return GetArt();
}

void CObj::CalcRect()
{
    const std::uint16_t* art = DrawnArt();
    // Without art the object takes one 44 x 44 cell, which DrawClip fills with land tile 0.
    if (art == nullptr) {
        rect.top = screenRow * CELL_HALF - ALTITUDE_PIXELS * locZ;
        rect.bottom = rect.top + CELL_SIZE;
        rect.left = screenColumn * CELL_HALF;
        rect.right = rect.left + CELL_SIZE;
        return;
    }
    int width = ArtWidth(art), height = ArtHeight(art);
    // The rectangle has to hold both copies. As the bottom stays fixed, the first copy moves up by
    // 5 pixels and the second ends on the usual base line.
    if (DrawShifted()) {
        width += SHIFTED_COPY;
        height += SHIFTED_COPY;
    }
    // The art stands on the lower tip of its cell and is centred on the column. Row 10, altitude 5
    // and art of 44 x 60 give bottom 220 + 43 - 20 = 243 and top 183; column 10 gives left 198 and
    // right 242.
    rect.bottom = screenRow * CELL_HALF + 43 - ALTITUDE_PIXELS * locZ;
    rect.top = rect.bottom - height;
    rect.left = screenColumn * CELL_HALF - (width >> 1);
    rect.right = rect.left + width;
}

void CObj::DrawClip(RECT* clip)
{
    if (IsNoDrawObj(objectType))
        return;
    bool greyed = false;
    if (IsHiddenDynamic(*this)) {
        if (!PlayerSeesHidden())
            return;
        greyed = true;
    }
    const std::uint16_t* art = DrawnArt();
    const bool shifted = DrawShifted();
    greyed = greyed || PlayerIsGhost();
    if ((GetItemTile(TileNumber()).flags & TileFlag::NEVER_DRAWN) != 0)
        return;
    const RECT screen = ToView(rect);
    if (art == nullptr) {
        DrawLandTile(greyed, FALLBACK_LAND_TILE, screen.left, screen.top, clip);
        return;
    }
    // Hues above 60000 are not drawn at all. Missing art has already been replaced by a land tile,
    // whatever the hue.
    if (hue > MAX_DRAWN_HUE)
        return;
    const bool mustClip = !Inside(screen, *clip) || shifted;
    const std::uint16_t drawnHue = greyed ? static_cast<std::uint16_t>(GREY_HUE) : hue;
    // Must be set before drawing, as the hued operations read their hue index from this global.
    // Grey hue 946 becomes 945; an unhued object gives -1, which its unhued operation does not
    // read.
    drawSkipParam = this == mapOnObj ? ON_OBJ_HUE_INDEX : drawnHue - 1;
    const PixelOp op = ObjectOp(*this, drawnHue, greyed);
    // Foliage already blended by pixcpy_tl4 shows what is behind it and is not cut by the circle
    // as well.
    const bool throughCircle = useCircleTrans && op != pixcpy_tl4 && IsCircleTransObj(this);
    DrawArt(op, art, clip, screen.left, screen.top, throughCircle, mustClip);
    if (shifted)
        DrawArt(op, art, clip, screen.left + SHIFTED_COPY, screen.top + SHIFTED_COPY, throughCircle, true);
}

void CTerrain::CalcRect()
{
    rect.top = screenRow * CELL_HALF - ALTITUDE_PIXELS * locZ;
    rect.bottom = rect.top + CELL_SIZE;
    rect.left = screenColumn * CELL_HALF - CELL_HALF;
    rect.right = screenColumn * CELL_HALF + CELL_HALF;
}

void CTerrain::DrawClip(RECT* clip)
{
    if (tile == HOLE_TILE)
        return;
    DrawLandTile(PlayerIsGhost(), tile, rect.left - theScreenX, rect.top - theScreenY, clip);
}

void CTexTerr::CalcRect()
{
    rect.left = screenColumn * CELL_HALF - CELL_HALF;
    rect.right = screenColumn * CELL_HALF + CELL_HALF;
    const int row = screenRow * CELL_HALF;
    // The diamond's corners run top, right, bottom, left, each raised by 4 pixels per altitude
    // step. With row 220 and altitudes 0, 10, 0, 0 the lines are 220, 202, 264 and 242, so the
    // rectangle spans 202 to 264.
    const int lines[NUM_CORNERS] = {row - ALTITUDE_PIXELS * corners[0], row + 22 - ALTITUDE_PIXELS * corners[1],
                                    row + 44 - ALTITUDE_PIXELS * corners[2], row + 22 - ALTITUDE_PIXELS * corners[3]};
    rect.top = *std::min_element(lines, lines + NUM_CORNERS);
    rect.bottom = *std::max_element(lines, lines + NUM_CORNERS);
}

void CTexTerr::DrawClip(RECT* clip)
{
    if (facesAway != 0 || tile == HOLE_TILE)
        return;
    int texSize = 0;
    const std::uint16_t* texture = TextureOf(tile, texSize);
    if (texture == nullptr)
        return;
    // The row comes from the cell and not from rect.top, which moves with the highest corner; each
    // corner applies its own altitude below.
    const int sx = rect.left - theScreenX, sy = screenRow * CELL_HALF - theScreenY;
    Point2d points[NUM_CORNERS] = {{sx + 22, sy - ALTITUDE_PIXELS * corners[0] - 1, 1},
                                   {sx + 46, sy + 22 - ALTITUDE_PIXELS * corners[1], 2},
                                   {sx + 23, sy + 45 - ALTITUDE_PIXELS * corners[2], 3},
                                   {sx, sy + 22 - ALTITUDE_PIXELS * corners[3], 4}};
    const auto drawTriangle = PlayerIsGhost() ? DrawTriangleGreyed : DrawTriangle;
    // Captures the points by reference, so the one-pixel shift made between the two triangles
    // affects the second one only.
    const auto draw = [&](const std::int32_t (&t)[3]) {
        drawTriangle(GraphicManager::pMainBitmap, texture, texSize, points[t[0]], points[t[1]], points[t[2]],
                     vertexLight[t[0]], vertexLight[t[1]], vertexLight[t[2]], clip);
    };
    // With terrain popped, each triangle is decided by the altitude of its own top corner, so half
    // a cell may remain visible.
    if (DrawManager::popTerrain != 0) {
        if (corners[topA] <= DrawManager::terrPopAltitude)
            draw(triangleA);
        if (corners[topB] <= DrawManager::terrPopAltitude)
            draw(triangleB);
        return;
    }
    draw(triangleA);
    // A cliff face: the far triangle moves right by a pixel so that no gap shows along the cut.
    if (corners[0] == corners[1] && corners[1] == corners[2] && corners[3] - corners[0] > 20)
        ++points[0].x;
    draw(triangleB);
}

// Bodies below 200 own 110 entries each, those from 200 to 399 own 65, and those from 400 own 175.
// The blocks follow one another: 200 * 110 = 22000, and 22000 + 200 * 65 = 35000. Body 401 with
// bit 7 set gives 35000 + 175 + 110 = 35285 plus the converted facing. Bodies 150 to 199 have a
// single death action and ignore bit 7.
int GetCorpseAnimFrame(int body, int direction, int* index, int* frame)
{
    const int d = weirddir[direction & 7];
    const bool second = (direction & 0x80) != 0;
    if (body < 150) {
        *index = body * 110 + (second ? 15 : 10) + d;
        *frame = 3;
    } else if (body < 200) {
        *index = body * 110 + 40 + d;
        *frame = CORPSE_FRAME;
    } else if (body < FIRST_HUMAN_BODY) {
        *index = 22000 + (body - 200) * 65 + (second ? 60 : 40) + d;
        *frame = CORPSE_FRAME;
    } else {
        *index = 35000 + (body - FIRST_HUMAN_BODY) * 175 + (second ? 110 : 105) + d;
        *frame = CORPSE_FRAME;
    }
    return *index;
}

void CCorpse::CalcRect()
{
    // The same anchor is computed in DrawClip and in picking's CorpseCovers; change all three
    // together or corpses are picked beside their picture.
    const int ax = screenColumn * CELL_HALF + 1;
    const int ay = screenRow * CELL_HALF + 20 - ALTITUDE_PIXELS * locZ;
    bandStart = ay;
    cellShift = 0;
    // An empty rectangle at the anchor is what remains when the body is out of range, hidden from
    // the player or without a frame.
    rect = {ax, ay, ax, ay};
    const int body = amount;
    if (body >= NO_BODY || body < 0 || ((status & STATUS_HIDDEN) != 0 && !PlayerSeesHidden()))
        return;
    int entry = 0, number = 0;
    GetCorpseAnimFrame(body, direction, &entry, &number);
    ANIM_FRAME frame;
    if (!FindAnimFrame(entry, number, frame))
        return;
    const bool mirror = Mirrored(direction);
    rect = AnimFrameRect(frame, ax, ay, mirror);
    if (frame.centreY >= 0)
        rect.bottom = ay;
    // The number of whole cells the body reaches to the right, counted from half a cell left of
    // the anchor: 70 pixels past it give s = 92 and a shift of 2, while 22 give 44 and no shift.
    // Worn items are merged later and do not count.
    const int s = rect.right - ax + 22;
    cellShift = s > CELL_SIZE ? s / CELL_SIZE : 0;
    if (body < FIRST_HUMAN_BODY)
        return;
    for (int layer = 0; layer < CORPSE_LAYERS; ++layer) {
        const CDynamicObj* worn = layer != BACKPACK_LAYER ? CorpseLayerItem(*this, layer) : nullptr;
        ANIM_FRAME wornFrame;
        if (worn != nullptr && WornFrame(*worn, direction, wornFrame)) {
            RECT wornRect = AnimFrameRect(wornFrame, ax, ay, mirror);
            if (wornFrame.centreY >= 0)
                wornRect.bottom = ay;
            Merge(rect, wornRect);
        }
    }
}

void CCorpse::DrawClip(RECT* clip)
{
    const int body = amount;
    if (body >= NO_BODY || body < 0 || CorpseIsExpected(serial, 0))
        return;
    bool greyed = false;
    if ((status & STATUS_HIDDEN) != 0) {
        if (!PlayerSeesHidden())
            return;
        greyed = true;
    }
    const int ax = screenColumn * CELL_HALF + 1;
    const int ay = screenRow * CELL_HALF + 20 - ALTITUDE_PIXELS * locZ;
    // Works on a copy, so the caller's rectangle is unchanged. Unless a component is being drawn,
    // everything below the anchor line is cut off: with ay 500 and theScreenY 300 the bottom is at
    // most 200.
    RECT drawn = *clip;
    if (isComponentDraw == 0)
        drawn.bottom = std::min(drawn.bottom, ay - theScreenY);
    int entry = 0, number = 0;
    GetCorpseAnimFrame(body, direction, &entry, &number);
    ANIM_FRAME frame;
    if (!FindAnimFrame(entry, number, frame))
        return;
    const bool mirror = Mirrored(direction);
    const bool ghost = PlayerIsGhost();
    const int bodyHue = ghost || greyed ? GREY_HUE : hue;
    // The body is drawn before any worn item is looked up, because a frame is valid only until the
    // next lookup.
    DrawAnimFrame(mirror ? 1 : 0, bodyHue, ax, ay, &drawn, frame);
    if (body < FIRST_HUMAN_BODY)
        return;
    // The order depends on the facing: later layers paint over earlier ones.
    for (const int layer : drawSort[direction & 7]) {
        if (layer == BACKPACK_LAYER || layer == MOUNT_LAYER)
            continue;
        const CDynamicObj* worn = CorpseLayerItem(*this, layer);
        ANIM_FRAME wornFrame;
        if (worn == nullptr || !WornFrame(*worn, direction, wornFrame))
            continue;
        int wornHue = ghost ? GREY_HUE : worn->hue;
        // The high bit asks for hueing grey pixels only, so hue 53 becomes 0x8035. A ghost's grey
        // goes without it and covers the whole item.
        if (!ghost && (GetItemTile(worn->TileNumber()).flags & TileFlag::PARTIAL_HUE) != 0)
            wornHue |= PARTIAL_HUE_WORD;
        DrawAnimFrame(mirror ? 1 : 0, wornHue, ax, ay, &drawn, wornFrame);
    }
}

int NotorietyCompareColor(const CMobile* m)
{
    if (m == nullptr)
        return 0;
    const int type = m->GetHighlightType();
    // The type is used directly as an index, so both bounds are checked first.
    return type >= 0 && type < NUM_HIGHLIGHT_COLORS ? HighlightColorArray[type] : 0;
}
