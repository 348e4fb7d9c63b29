// The pictures of mobiles and of the player: the rectangle (CalcRect, world pixels) and the
// drawing into one dirty rectangle (DrawClip, view pixels) of a stack of animation frames: the
// shadow, the mount, the body and the worn items in the order of the facing, then the effects
// fixed on it. A mobile that sits
// is drawn by the seated drawing instead (sitdrawer.cpp).

#include "render/mobiledrawing.h"

#include <algorithm>
#include <iterator>

#include "render/drawmapthingie.h"
#include "render/effectart.h"
#include "render/graphicmanager.h"
#include "render/objectdrawing.h"
#include "render/renderhooks.h"
#include "render/skipdrawhandler.h"
#include "render/sitdrawer.h"
#include "world/bigmobcomponent.h"
#include "world/combatmanager.h"
#include "world/corpse.h"
#include "world/expectedcorpse.h"
#include "world/mobile.h"
#include "world/movemanager.h"
#include "world/player.h"
#include "world/tiledata.h"
#include "world/worldview.h"

namespace {

constexpr int CELL_HALF = 22;
constexpr int CELL_SIZE = 44;
constexpr int ALTITUDE_PIXELS = 4;
constexpr int BAND_START_BELOW_ROW = 20;
// Set on top of a hue number by WornItemHue, for items whose tile data has the PARTIAL_HUE flag.
constexpr int PARTIAL_HUE_WORD = 0x8000;
constexpr int FEMALE_BODY = 401;
constexpr int MALE_SHIRT_ANIMATION = 538;
constexpr int FEMALE_SHIRT_ANIMATION = 986;
constexpr std::uint16_t HAIR_COVERING_HEAD_ITEM = 8270;
constexpr int HAIR_LAYER = 11;
constexpr int BEARD_LAYER = 16;
constexpr int GHOST_BODY_OFFSET = 2;
constexpr int SHADOWLESS_BODIES[] = {221, 151, 150, 52, 21, 95};

bool IsHidden(const CMobile& m)
{
    return (m.status & CDynamicObj::STATUS_HIDDEN) != 0;
}

// The mobile under the pointer in war mode or while targeting, or the server's combat target.
bool IsHighlighted(const CMobile& m)
{
    // The player object may not exist yet, hence the null test. The mobile under the pointer is
    // only compared by address, and a combat target of 0 means none, so it matches no mobile.
    const bool pointing = isTargeting != 0 || (pPlayerObject != nullptr && pPlayerObject->warMode != 0);
    return (pointing && &m == mapOnMobile) || (combatTarget != 0 && m.serial == combatTarget);
}

// An empty rectangle still counts as a point and can stretch the result, so CalcStandingRect
// merges only pieces that were found.
void Merge(RECT& into, const RECT& r)
{
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

bool Mirrored(const CMobile& m)
{
    return fMirror[m.direction & 7] != 0;
}

// The rectangle of the body frame (widened for its shadow) and of everything worn. A mobile that
// shows nothing has an empty rectangle at its anchor; a frame number past the entry's frames
// leaves the rectangle as it was.
void CalcStandingRect(CMobile& m, bool player)
{
    const MOBILE_ANCHOR a = MobileAnchor(m);
    // Set before the early returns, so that the band start and the raise are fresh even when the
    // mobile shows nothing.
    m.bandStart = a.bandStart;
    m.rectRaise = 0;
    const auto empty = [&] {
        m.rect = {a.ax, a.ay, a.ax, a.ay};
        m.cellShift = 0;
    };
    // The player is measured even while hidden; another hidden mobile only when the player can see
    // hidden ones. DrawStanding applies the same tests.
    if (m.objectType >= NO_ANIMATION_BODY || (!player && IsHidden(m) && !PlayerSeesHidden())) {
        empty();
        return;
    }
    const MOBILE_PIECE body = LookUpPiece(m, DrawnBody(m), a);
    if (body.state == PieceLookup::NoEntry) {
        empty();
        return;
    }
    m.frameCount = static_cast<std::uint16_t>(body.frameCount);
    if (body.state == PieceLookup::PastCount)
        return;
    if (body.state == PieceLookup::EmptyFrame) {
        empty();
        return;
    }
    const bool mirror = Mirrored(m);
    m.rect = AnimFrameRect(body.frame, a.ax, a.ay, mirror);
    int height = body.frame.height;
    // With centreY at 0 or more the bottom is put on the anchor row, and centreY adds to the
    // height that sizes the shadow. A height of 60 with centreY 4 widens the rectangle by 32 when
    // there is a shadow.
    if (body.frame.centreY >= 0) {
        m.rect.bottom = a.ay;
        height += body.frame.centreY;
    }
    // Whole cells that the body reaches to the right, counted from 22 pixels left of the anchor:
    // 70 pixels past the anchor give 92 / 44 = 2, while exactly 44 still gives 0. It is taken
    // before the shadow and the worn items widen the rectangle, so they do not count.
    const int s = m.rect.right - a.ax + CELL_HALF;
    m.cellShift = s > CELL_SIZE ? s / CELL_SIZE : 0;
    // Must stay the same condition as in DrawStanding, or the shadow would be drawn outside the
    // measured rectangle.
    const bool shadow = HasShadow(m.objectType) && (!player || (!IsHidden(m) && !m.IsGhost()));
    if (shadow)
        m.rect.right += height >> 1;
    if (m.objectType < FIRST_PERSON_BODY)
        return;
    for (int layer = 1; layer <= CMobile::LAYER_MOUNT; ++layer) {
        if (layer == CMobile::LAYER_BACKPACK)
            continue;
        const CDynamicObj* item = LayerItem(m, layer, !player);
        // IsWearableHidden is asked here for the player only, while DrawWornItems asks it for
        // every mobile. The rectangle of another mobile can therefore be larger than its picture.
        if (item == nullptr || (player && IsWearableHidden(layer, m.equippedItem)))
            continue;
        const int animation = WornAnimation(*item, DrawnBody(m));
        if (animation < 0)
            continue;
        const MOBILE_PIECE worn = LookUpPiece(m, animation, a);
        if (worn.state != PieceLookup::Found)
            continue;
        RECT r = AnimFrameRect(worn.frame, a.ax, a.ay, mirror);
        if (layer == CMobile::LAYER_MOUNT)
            r.right += worn.frame.width / 2;
        Merge(m.rect, r);
    }
}

// Visits the effects fixed on the mobile whose item art exists, with the art's size.
template <typename Visit>
void ForEachAttachedEffect(const CMobile& m, Visit visit)
{
    // An effect without art is skipped, but the walk still goes on to the next one.
    for (const CGump* at = m.pEffects; at != nullptr;) {
        const ATTACHED_EFFECT effect = RenderHooks::AttachedEffect(at);
        if (const std::uint16_t* art = SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + effect.art))
            visit(effect, ArtWidth(art), ArtHeight(art));
        at = effect.next;
    }
}

// The rectangle grows about its centre to hold each fixed effect; the growth at the top is kept
// for the overhead texts.
void GrowForAttachedEffects(CMobile& m)
{
    // Each effect is compared with the rectangle as already grown by the ones before it, so
    // rectRaise adds up only the extra growth. A width of 40 and art 60 wide give 10 pixels on
    // each side; an odd difference is rounded down, so 5 pixels grow the rectangle by 4.
    ForEachAttachedEffect(m, [&m](const ATTACHED_EFFECT&, int w, int h) {
        const int width = m.rect.right - m.rect.left, height = m.rect.bottom - m.rect.top;
        if (w > width) {
            const int half = (w - width) >> 1;
            m.rect.left -= half;
            m.rect.right += half;
        }
        if (h > height) {
            const int half = (h - height) >> 1;
            m.rect.top -= half;
            m.rect.bottom += half;
            m.rectRaise += half;
        }
    });
}

// Each fixed effect centred on the mobile's rectangle.
void DrawAttachedEffects(const CMobile& m, RECT* clip)
{
    ForEachAttachedEffect(m, [&m, clip](const ATTACHED_EFFECT& effect, int w, int h) {
        // Growing the rectangle equally on both sides left its centre in place, so the effects
        // still sit on the middle of the figure.
        const int left = ((m.rect.left + m.rect.right) >> 1) - (w >> 1);
        const int top = ((m.rect.top + m.rect.bottom) >> 1) - (h >> 1);
        const RECT at{left, top, left + w, top + h};
        DrawMissile(effect.art, effect.angle, &at, clip);
    });
}

void DrawWornItems(const CMobile& m, const MOBILE_ANCHOR& a, const RECT* clip, bool player, bool highlighted,
                   int highlightHue, bool greyed)
{
    const bool hairCovered = HairIsCovered(m);
    const int mirror = fMirror[m.direction & 7];
    const int* order = drawSort[m.direction & 7];
    // Entry 0 of the order is not drawn here. The remaining entries are layer numbers from back to
    // front, and later items cover earlier ones.
    for (int entry = 1; entry < DRAW_SORT_LAYERS; ++entry) {
        const int layer = order[entry];
        if (layer == CMobile::LAYER_BACKPACK)
            continue;
        const CDynamicObj* item = LayerItem(m, layer, !player);
        if (item == nullptr || IsWearableHidden(layer, m.equippedItem) || (hairCovered && IsHair(item)))
            continue;
        const int animation = WornAnimation(*item, DrawnBody(m));
        if (animation < 0)
            continue;
        // Each frame is drawn before the next lookup, because a lookup may move the bytes of a
        // frame found earlier.
        const MOBILE_PIECE worn = LookUpPiece(m, animation, a);
        if (worn.state == PieceLookup::Found)
            DrawAnimFrame(mirror, WornItemHue(*item, highlighted, highlightHue, greyed), a.ax, a.ay, clip,
                          worn.frame);
    }
}

// Draws the mount under the rider; false when the rider's own frame is gone afterwards.
bool DrawMount(CMobile& m, const MOBILE_ANCHOR& a, const RECT* clip, bool greyed, MOBILE_PIECE& body)
{
    // The mount is read from the mobile itself, without the corpse fallback of LayerItem. Without
    // a mount no lookup takes place, so the caller's body frame is still good.
    const CDynamicObj* mount = m.equippedItem[CMobile::LAYER_MOUNT];
    if (mount == nullptr)
        return true;
    const int mirror = fMirror[m.direction & 7];
    const MOBILE_PIECE ride = LookUpPiece(m, GetItemTile(mount->TileNumber()).animation, a);
    if (ride.state == PieceLookup::Found) {
        DrawAnimShadow(mirror, a.ax, a.ay, clip, ride.frame);
        DrawAnimFrame(mirror, greyed ? GREY_HUE : mount->hue, a.ax, a.ay, clip, ride.frame);
    }
    // The mount's lookup may have moved the rider's bytes: the rider is looked up again.
    body = LookUpPiece(m, DrawnBody(m), a);
    if (body.state == PieceLookup::NoEntry || body.state == PieceLookup::PastCount)
        return false;
    // The count is stored for an empty frame too, although the result is then false and the caller
    // stops drawing.
    m.frameCount = static_cast<std::uint16_t>(body.frameCount);
    return body.state == PieceLookup::Found;
}

void DrawStanding(CMobile& m, RECT* clip, bool player)
{
    if (m.objectType >= NO_ANIMATION_BODY)
        return;
    bool highlighted = false;
    int highlightHue = 0;
    if (!player && IsHighlighted(m)) {
        highlighted = true;
        highlightHue = NotorietyCompareColor(&m);
    }
    // Comes after the highlight test, so grey replaces the highlight hue of a hidden mobile.
    if (!player && IsHidden(m)) {
        if (!PlayerSeesHidden())
            return;
        highlighted = true;
        highlightHue = GREY_HUE;
    }
    // Other mobiles are greyed for a ghost; the player only while hidden.
    const bool greyed = player ? IsHidden(m) : PlayerIsGhost();
    const MOBILE_ANCHOR a = MobileAnchor(m);
    // The caller's clip is copied because DrawAttachedEffects still needs it whole. For bodies
    // below FIRST_PERSON_BODY, unless isComponentDraw is set, drawing stops at the band start,
    // turned from world into view pixels: 500 with theScreenY at 300 gives row 200.
    RECT drawn = *clip;
    if (m.objectType < FIRST_PERSON_BODY && isComponentDraw == 0)
        drawn.bottom = std::min(drawn.bottom, a.bandStart - theScreenY);
    MOBILE_PIECE body = LookUpPiece(m, DrawnBody(m), a);
    if (body.state == PieceLookup::NoEntry || body.state == PieceLookup::PastCount)
        return;
    m.frameCount = static_cast<std::uint16_t>(body.frameCount);
    if (body.state == PieceLookup::EmptyFrame) {
        // The rectangle measured earlier no longer fits a frame without pixels, so it shrinks to
        // the anchor and the map is told of the change.
        m.rect = {a.ax, a.ay, a.ax, a.ay};
        DrawMapThingie::RectChanged(&m);
        return;
    }
    const int mirror = fMirror[m.direction & 7];
    const bool shadow = HasShadow(m.objectType) && (!player || (!IsHidden(m) && !m.IsGhost()));
    // The body's shadow has to be drawn before DrawMount, which looks up other frames and then
    // replaces body.
    if (shadow)
        DrawAnimShadow(mirror, a.ax, a.ay, &drawn, body.frame);
    if (!DrawMount(m, a, &drawn, greyed, body))
        return;
    // Grey wins over the highlight, and the highlight over the mobile's own hue. WornItemHue keeps
    // the same order for the items.
    const int bodyHue = greyed ? GREY_HUE : (highlighted ? highlightHue : m.hue);
    DrawAnimFrame(mirror, bodyHue, a.ax, a.ay, &drawn, body.frame);
    if (m.objectType >= FIRST_PERSON_BODY)
        DrawWornItems(m, a, &drawn, player, highlighted, highlightHue, greyed);
}

}  // namespace

// Places the figure from its cell: row 10 at drawZ 5 gives a band start of 220 - 20 + 20 = 220.
// The player adds the view's scroll offsets and takes step frame and running from MoveManager;
// another mobile subtracts its own draw offsets and uses its own fields. The returned band start
// leaves these offsets out, so it stays with the cell during a step.
MOBILE_ANCHOR MobileAnchor(const CMobile& m)
{
    const int bandStart = m.screenRow * CELL_HALF - ALTITUDE_PIXELS * m.drawZ + BAND_START_BELOW_ROW;
    if (m.IsPlayer())
        return {GraphicManager::x_offset + m.screenColumn * CELL_HALF + 1, bandStart + GraphicManager::y_offset,
                bandStart, MoveManager::MoveFrame, MoveManager::fRunning};
    return {m.screenColumn * CELL_HALF - m.drawOffsetX + 1, bandStart - m.drawOffsetY, bandStart, m.walkFrame,
            m.running};
}

// Picks the art for body, direction, step and action, then finds the frame in it. A negative count
// returns the piece as constructed. The count is stored before the frame number is checked, so
// callers can use it even with PastCount, and FindAnimFrame is asked only for numbers from 0 to
// count - 1.
MOBILE_PIECE LookUpPiece(const CMobile& m, int body, const MOBILE_ANCHOR& anchor)
{
    MOBILE_PIECE piece;
    const MOBILE_ART art = GetMobileArtIndex2(static_cast<std::uint16_t>(body), m.direction, anchor.stepFrame,
                                              m.GetCurFrame(), m.action + m.curRepetition, anchor.running, m);
    const int count = AnimFrameCount(art.entry);
    if (count < 0)
        return piece;
    piece.frameCount = count;
    if (art.frame < 0 || art.frame >= count) {
        piece.state = PieceLookup::PastCount;
        return piece;
    }
    piece.state = FindAnimFrame(art.entry, art.frame, piece.frame) ? PieceLookup::Found : PieceLookup::EmptyFrame;
    return piece;
}

// A ghost is drawn with the body two numbers lower, so a ghost of type 403 uses body 401 and its
// worn items are chosen for that body as well.
int DrawnBody(const CMobile& m)
{
    return m.IsGhost() ? m.objectType - GHOST_BODY_OFFSET : m.objectType;
}

// Animation 538 becomes 986 on body 401 and stays 538 on other bodies. The swap comes before the
// range check, so the value returned is the one checked; -1 tells the caller to skip the item.
int WornAnimation(const CDynamicObj& item, int body)
{
    int animation = GetItemTile(item.TileNumber()).animation;
    if (animation == MALE_SHIRT_ANIMATION && body == FEMALE_BODY)
        animation = FEMALE_SHIRT_ANIMATION;
    return animation >= FIRST_PERSON_BODY && animation < NO_ANIMATION_BODY ? animation : -1;
}

// The mobile's own item comes first. The corpse is searched only when the caller allows it and the
// serial has DEAD_SERIAL_BIT set, and IsCorpse has to hold before the cast to CCorpse. The layer
// indexes equippedItem unchecked, so it must be a valid one.
const CDynamicObj* LayerItem(const CMobile& m, int layer, bool corpseFallback)
{
    if (const CDynamicObj* worn = m.equippedItem[layer])
        return worn;
    if (!corpseFallback || (m.serial & CDynamicObj::DEAD_SERIAL_BIT) == 0)
        return nullptr;
    const CDynamicObj* corpse = FindCorpseObj(m.serial);
    return corpse != nullptr && corpse->IsCorpse() ? CorpseLayerItem(*static_cast<const CCorpse*>(corpse), layer)
                                                   : nullptr;
}

bool IsHair(const CObj* object)
{
    if (object == nullptr)
        return false;
    // The quality field of the tile data is read as the layer here; layers 11 and 16 both count as
    // hair.
    const int layer = GetItemTile(object->TileNumber()).quality;
    return layer == HAIR_LAYER || layer == BEARD_LAYER;
}

bool HairIsCovered(const CMobile& m)
{
    const CDynamicObj* head = m.equippedItem[CMobile::LAYER_HEAD];
    // Just this one item type hides hair; other headgear leaves it visible.
    return head != nullptr && head->objectType == HAIR_COVERING_HEAD_ITEM;
}

// Callers pass objectType and not DrawnBody, so a ghost is looked up under its own number.
bool HasShadow(int body)
{
    return std::find(std::begin(SHADOWLESS_BODIES), std::end(SHADOWLESS_BODIES), body) == std::end(SHADOWLESS_BODIES);
}

// Uses the seat stored by CalcRect instead of asking IsSitting again, so the drawing matches the
// measured rectangle. sitDrawer is shared by all mobiles and may hold another one's chair by now,
// so the row is put back before the seated drawing reads it. CalcRect must therefore have run
// before DrawClip.
bool SeatedAsMeasured(const CMobile& m)
{
    if (m.seatRow < 0)
        return false;
    sitDrawer.chair = m.seatRow;
    return true;
}

int WornItemHue(const CDynamicObj& item, bool highlighted, int highlightHue, bool greyed)
{
    // Returns before the partial bit is added, so a greyed item carries plain GREY_HUE. Otherwise
    // hue 33 on a PARTIAL_HUE item becomes 0x8021.
    if (greyed)
        return GREY_HUE;
    int hue = highlighted ? highlightHue : item.hue;
    if ((GetItemTile(item.TileNumber()).flags & TileFlag::PARTIAL_HUE) != 0)
        hue |= PARTIAL_HUE_WORD;
    return hue;
}

void CMobile::CalcRect()
{
    // The chair is read only after IsSitting has returned true; -1 marks a mobile that is not
    // seated.
    seatRow = IsSitting() ? sitDrawer.chair : -1;
    if (seatRow >= 0)
        CalcRectSitting();
    else
        CalcStandingRect(*this, false);
    // Has to come last, because it grows the finished rectangle of either branch.
    GrowForAttachedEffects(*this);
}

void CMobile::DrawClip(RECT* clip)
{
    if (!SeatedAsMeasured(*this))
        DrawStanding(*this, clip, false);
    else
        DrawClipSitting(clip);
    // Drawn after the figure so that the effects lie on top, and with the full clip even where
    // DrawStanding narrowed its own copy.
    DrawAttachedEffects(*this, clip);
}

// Differs from CMobile::CalcRect in passing true: the player is measured even while hidden, has no
// shadow when hidden or a ghost, and gets no items from a corpse.
void CPlayer::CalcRect()
{
    seatRow = IsSitting() ? sitDrawer.chair : -1;
    if (seatRow >= 0)
        CalcRectSitting();
    else
        CalcStandingRect(*this, true);
    GrowForAttachedEffects(*this);
}

// Passing true leaves out the highlight and greys the player only while hidden, not as a ghost.
void CPlayer::DrawClip(RECT* clip)
{
    if (!SeatedAsMeasured(*this))
        DrawStanding(*this, clip, true);
    else
        DrawClipSitting(clip);
    DrawAttachedEffects(*this, clip);
}
