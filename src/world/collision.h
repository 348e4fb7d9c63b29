#pragma once
// Where a walker can stand. What occupies a map cell (land, static and dynamic objects and, while
// the player is tired, other mobiles) is gathered as a list of height intervals. A step onto a
// cell is possible when the walker, from what it stands on in the cell it leaves, can climb onto
// a surface of the target cell that leaves more than 15 units of room above it; of those surfaces
// the one nearest the walker's height is where it will stand.
//
// Cells are read through the draw list's ring, map cell (x, y) in ring cell (x & 63, y & 63), so
// a position given on the far side of the surface's wrap, or a negative one, finds the cell the
// world holds near the centre.

#include <cstdint>

class CDrawItem;

struct CollisionInfo {
    static constexpr std::int16_t SOLID = 1;    // occupies bottom to top
    static constexpr std::int16_t SURFACE = 2;  // can be stood on
    static constexpr std::int16_t BRIDGE = 4;   // can be stood on and stepped onto from its bottom

    std::int16_t flags;
    std::int16_t bottom;
    std::int16_t top;  // the standing height on it
    std::int16_t height;
    const CDrawItem* object;  // null for the end marker

    bool Is(std::int16_t flag) const { return (flags & flag) != 0; }
};

// A cell's list: at most 255 gathered records and the end marker of the step test.
constexpr int MAX_COLLISION_RECORDS = 256;
// The standing height of "nowhere to stand".
constexpr int NO_STANDING_HEIGHT = -128;

// 0 for a living player; 1 for a ghost or a player of body 987, who pass doors, moveable items
// and mobiles.
int CollisionMode();

// Whether a living player who is not fully rested, in that mode, has to walk round other mobiles:
// only then do a cell's records hold the mobiles standing on it. Otherwise they depend on its ring
// cell alone, the same for every map cell read through it.
bool MobilesBlock(int mode);

// Writes the records of what occupies map cell (x, y) into `list` (room for
// MAX_COLLISION_RECORDS), from the topmost draw item down, then the mobiles standing there; the
// number written, at most MAX_COLLISION_RECORDS - 1.
int GetCollisionInfoArray(CollisionInfo* list, int x, int y, int mode);

// The order of a cell's records in the step test: true when `a` comes first (lower bottom, then
// lower height).
bool CollisionInfoZCompare(const CollisionInfo& a, const CollisionInfo& b);

// Nonzero when a walker at height z can step in direction `dir` (its low three bits) onto cell
// (x, y); `newZ` receives the height it will stand at there, NO_STANDING_HEIGHT when none.
int NewMoveCheck_Hack(int x, int y, int z, int dir, int* newZ);

// The two halves of the step test, for callers that test many steps over the same cells.
// How high a walker at height z can reach when it leaves a cell in direction `dir`: the floor it
// stands on and the highest bottom or surface it can climb to.
struct STEP_REACH {
    int floor;
    int climb;
};
STEP_REACH StepReach(const CollisionInfo* source, int count, int z, int dir);
// Sorts a target cell's `count` records and appends the end marker (the list holds count + 1).
void SortForStep(CollisionInfo* list, int count);
// The standing height a walker at height z with that reach finds on a target cell sorted by
// SortForStep (`count` includes the end marker), or NO_STANDING_HEIGHT.
int StandingHeight(const CollisionInfo* target, int count, int z, STEP_REACH reach);
