// The drawn height of a walking mobile: on a stair it rises and sinks with the stage of the step
// (the cell the mobile stands on for the first half of the step, the cell it enters for the
// second), and through a fall it follows the fall frame by frame. The player's also fixes the
// view position, which keeps the player in the middle of the view.

#include <algorithm>

#include "world/directions.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/movemanager.h"
#include "world/player.h"
#include "world/tiledata.h"
#include "world/worldview.h"

namespace {

constexpr int HALF_CELL_PIXELS = 22;
constexpr int PIXELS_PER_HEIGHT = 4;
// The view's top-left lies this far above and left of the player's cell's top corner.
constexpr int VIEW_LEFT_MARGIN = 1;
constexpr int VIEW_TOP_MARGIN = 23;
constexpr int STAIR_ORIENTATION_SHIFT = 30;
// How far a stair's orientation turns the facing.
constexpr int STAIR_TURNS[4] = {0, 6, 2, 4};
// After this many frames of its step the player is drawn from the cell it enters, at stage
// STAGE_TURN - frame.
constexpr int FIRST_HALF_FRAMES = 2;
constexpr int STAGE_TURN = 4;
// A fall starts to show after this many frames.
constexpr int FALL_DELAY_FRAMES = 2;

// The cell and height a drawn height is worked out from, the stage of the step there (1 and 2 on
// the way up or down a stair) and the facing that says whether the stair is climbed.
struct DRAWN_REFERENCE {
    int x;
    int y;
    int z;
    int stage;
    int facing;
};

// The first object of the cell whose standing height is the reference height (land cells never
// are), or null.
const CObj* SurfaceObjectAt(int x, int y, int z)
{
    for (const CDrawItem* item = WorldView::CellHead(x, y); item != nullptr; item = item->next)
        if (item->IsObj() && item->GetSurfaceElev() == z)
            return static_cast<const CObj*>(item);
    return nullptr;
}

int StairHeight(const CObj& stair, int stage, int facing)
{
    const int turned = (facing + STAIR_TURNS[stair.GetFlags() >> STAIR_ORIENTATION_SHIFT]) & DIRECTION_MASK;
    const int bottom = stair.locZ;
    const int height = stair.GetHeight();
    switch (turned) {
    case 0:
    case 1:
    case 7:
        if (stage == 1)
            return bottom + height - (height >> 2);
        return stage == 2 ? bottom + height : bottom + (height >> 1);
    case 3:
    case 4:
    case 5:
        if (stage == 1)
            return bottom + (height >> 2);
        return stage == 2 ? bottom : bottom + (height >> 1);
    default:
        return bottom + (height >> 1);
    }
}

// `fallHeight` is asked for only while falling.
template <typename FallHeight>
int DrawnHeight(const DRAWN_REFERENCE& reference, bool falling, FallHeight fallHeight)
{
    const CObj* surface = SurfaceObjectAt(reference.x, reference.y, reference.z);
    if (surface != nullptr && (surface->GetFlags() & TileFlag::BRIDGE) != 0)
        return StairHeight(*surface, reference.stage, reference.facing);
    return falling ? fallHeight() : reference.z;
}

// From `start` to `end` over the frames after the first two of `frames`.
int FallHeightAfter(int framesDone, int frames, int start, int end)
{
    if (framesDone < FALL_DELAY_FRAMES)
        return start;
    return start + ((framesDone - FALL_DELAY_FRAMES) * (end - start)) / std::max(frames - FALL_DELAY_FRAMES, 1);
}

}  // namespace

void CPlayer::FixDrawVals()
{
    const int frame = MoveManager::MoveOffset;
    const int facing = direction & DIRECTION_MASK;
    DRAWN_REFERENCE reference{locX, locY, locZ, frame, facing};
    const MOVE_QUEUE_ENTRY* entry = MoveManager::AnimatedEntry();
    if (frame > FIRST_HALF_FRAMES && entry != nullptr)
        reference = {locX + dx[entry->direction], locY + dy[entry->direction], entry->targetZ,
                     STAGE_TURN - frame, rev_dir[facing]};
    drawZ = DrawnHeight(reference, fPlyFalling != 0, [&] { return FallHeightAfter(frame, NUMFRAMES, fromZ, toZ); });
    theScreenX = HALF_CELL_PIXELS * (locX + MapManager::mapWidth - locY) -
                 (WorldView::ViewWidth() / 2 - VIEW_LEFT_MARGIN) + WorldView::StepOffsetX();
    theScreenY = HALF_CELL_PIXELS * (locX + locY) - (WorldView::ViewHeight() / 2 - VIEW_TOP_MARGIN) +
                 WorldView::StepOffsetY() - PIXELS_PER_HEIGHT * drawZ;
}

void CMobile::FixDrawVals()
{
    const int moves = MovesPerTile();
    const int left = framesLeft;
    const int facing = direction & DIRECTION_MASK;
    DRAWN_REFERENCE reference{locX, locY, locZ, 0, facing};
    if (left > moves / 2)
        reference = {prevX, prevY, prevZ, moves - left, facing};
    else if (left > 0)
        reference = {locX, locY, locZ, left, rev_dir[facing]};
    drawZ = DrawnHeight(reference, falling != 0,
                        [&] { return FallHeightAfter(moves - left, moves, locZ + fallHeight, locZ); });
}
