// Picking: the world item under a view pixel. The draw list is walked in the reverse of the
// drawing order (front to back, the top of each cell first) and the first item whose picture
// covers the pixel answers: run-length art pixel by pixel, animation frames run by run (a mobile
// with what it wears), land by its diamond. Every item's rectangle is tested before its picture.

#include <cstdlib>

#include "app/settings.h"
#include "render/animframe.h"
#include "render/circtrans.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/mobiledrawing.h"
#include "render/objectdrawing.h"
#include "render/skipdrawhandler.h"
#include "world/corpse.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

constexpr int SHIFTED_COPY = 5;
constexpr int FAR_AWAY = 9999;

bool Holds(const RECT& r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// The last item of a cell's list (drawn last), or null.
CDrawItem* Tail(CDrawItem* head)
{
    if (head == nullptr)
        return nullptr;
    while (head->next != nullptr)
        head = head->next;
    return head;
}

// The point (px, py) from the top-left of a cell's 44 x 44 diamond lies inside it.
bool InDiamond(int px, int py)
{
    return px + py >= 21 && px + py <= 65 && py + 43 - px >= 21 && py + 43 - px <= 65;
}

// A run of the frame anchored at (ax, ay) covers world pixel (wx, wy).
bool FrameCovers(const ANIM_FRAME& frame, int ax, int ay, bool mirror, int wx, int wy)
{
    AnimRuns runs(frame);
    for (ANIM_RUN run; runs.Next(run);) {
        const int row = ay + run.y;
        if (row > wy)
            return false;
        if (row < wy)
            continue;
        const int first = mirror ? ax - run.x - run.length : ax + run.x;
        if (wx >= first && wx < first + run.length)
            return true;
    }
    return false;
}

bool PieceCovers(const CMobile& m, int body, const MOBILE_ANCHOR& a, bool mirror, int wx, int wy)
{
    const MOBILE_PIECE piece = LookUpPiece(m, body, a);
    return piece.state == PieceLookup::Found && FrameCovers(piece.frame, a.ax, a.ay, mirror, wx, wy);
}

bool MobileCovers(CMobile& m, int wx, int wy)
{
    if (m.objectType >= NO_ANIMATION_BODY)
        return false;
    if (SeatedAsMeasured(m))
        return m.GetSittingPixel(wx, wy) != 0;
    const MOBILE_ANCHOR a = MobileAnchor(m);
    const bool mirror = fMirror[m.direction & 7] != 0;
    if (PieceCovers(m, DrawnBody(m), a, mirror, wx, wy))
        return true;
    if (m.objectType < FIRST_PERSON_BODY)
        return false;
    for (const int layer : drawSort[m.direction & 7]) {
        const CDynamicObj* item = m.equippedItem[layer];
        if (layer == CMobile::LAYER_BACKPACK || item == nullptr || IsWearableHidden(layer, m.equippedItem))
            continue;
        const int animation = WornAnimation(*item, DrawnBody(m));
        if (animation >= 0 && PieceCovers(m, animation, a, mirror, wx, wy))
            return true;
    }
    return false;
}

bool CorpseCovers(const CCorpse& corpse, int wx, int wy)
{
    const int body = corpse.amount;
    if (body >= NO_ANIMATION_BODY)
        return false;
    int entry = 0, number = 0;
    GetCorpseAnimFrame(body, corpse.direction, &entry, &number);
    ANIM_FRAME frame;
    if (!FindAnimFrame(entry, number, frame))
        return false;
    const int ax = corpse.screenColumn * 22 + 1, ay = corpse.screenRow * 22 + 20 - corpse.locZ * 4;
    return FrameCovers(frame, ax, ay, fMirror[corpse.direction & 7] != 0, wx, wy);
}

bool ArtCovers(const CObj& object, int wx, int wy)
{
    const int px = wx - object.rect.left, py = wy - object.rect.top;
    const std::uint16_t* art = object.DrawnArt();
    if (art == nullptr)
        return InDiamond(px, py);
    return SkipDrawHandler::GetPixel(art, px, py) != 0 ||
           (object.DrawShifted() && SkipDrawHandler::GetPixel(art, px - SHIFTED_COPY, py - SHIFTED_COPY) != 0);
}

// Hidden things are picked only by a player whose body sees them (this client has no god mode).
bool IsHiddenFromPlayer(const CObj& object)
{
    if (!object.IsDynamic() || object.IsPlayer() ||
        (static_cast<const CDynamicObj&>(object).status & CDynamicObj::STATUS_HIDDEN) == 0)
        return false;
    return pPlayerObject != nullptr && !PlayerSeesHidden();
}

// The picture of an item whose rectangle holds the world point covers it.
bool Hits(CDrawItem* item, int wx, int wy, int skipLand)
{
    if (item->IsPopped() || item->IsBigMobComponent() || item->IsMissile())
        return false;
    if (item->IsTerrain()) {
        if (skipLand != 0 || (DrawManager::popTerrain != 0 && item->locZ > DrawManager::terrPopAltitude))
            return false;
        return InDiamond(wx - item->rect.left, wy - item->rect.top);
    }
    if (!item->IsObj())
        return false;
    CObj* object = static_cast<CObj*>(item);
    if ((useCircleTrans && IsCircleTransObj(object)) || IsHiddenFromPlayer(*object))
        return false;
    if (object->IsCorpse())
        return CorpseCovers(*static_cast<CCorpse*>(object), wx, wy);
    if (object->IsMobile())
        return MobileCovers(*static_cast<CMobile*>(object), wx, wy);
    if (IsNoDrawObj(object->objectType))
        return false;
    return ArtCovers(*object, wx, wy);
}

// Calls `visit` for every item of the draw list front to back until it answers true.
template <typename Visit>
void FrontToBack(Visit visit)
{
    for (int i = muchevilsize - 1; i >= 0; --i)
        for (CDrawItem* item = Tail(DrawMapThingie::OrderCell(muchevil[i])); item != nullptr; item = item->prev)
            if (visit(item))
                return;
}

}  // namespace

CDrawItem* DrawManager::GetDrawItemAtScreenLoc(int x, int y, int skipLand)
{
    const int wx = x + theScreenX, wy = y + theScreenY;
    CDrawItem* found = nullptr;
    FrontToBack([&](CDrawItem* item) {
        if (!Holds(item->rect, wx, wy) || !Hits(item, wx, wy, skipLand))
            return false;
        found = item;
        return true;
    });
    return found;
}

CDrawItem* DrawManager::GetTerrainAtScreenLoc(int x, int y)
{
    const int wx = x + theScreenX, wy = y + theScreenY;
    CDrawItem* best = nullptr;
    int bestDistance = FAR_AWAY;
    FrontToBack([&](CDrawItem* item) {
        if (!item->IsTerrain() || !Holds(item->rect, wx, wy))
            return false;
        const int cx = (item->rect.left + item->rect.right) >> 1, cy = (item->rect.top + item->rect.bottom) >> 1;
        const int distance = std::abs(wx - cx) + std::abs(wy - cy);
        if (distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
        return false;
    });
    return best;
}

CDrawItem* DrawManager::GetTopItemAt(int mapX, int mapY)
{
    return Tail(DrawMapThingie::Cell(mapX, mapY));
}
