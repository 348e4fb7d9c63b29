#include "ingame/mapgump.h"

#include "world/directions.h"
#include "world/movemanager.h"
#include "world/pathmanager.h"

namespace {

// Steps queued at most while a path is walked.
constexpr int PATH_QUEUE_LIMIT = 3;

// The direction 0-7 of the step between two neighbouring nodes, or -1.
int StepDirection(const NODE& from, const NODE& to)
{
    for (int d = 0; d < NUM_DIRECTIONS; ++d)
        if (dx[d] == to.x - from.x && dy[d] == to.y - from.y)
            return d;
    return -1;
}

}  // namespace

// A step in a new direction first only turns the player; the node is left on the next tick, when
// the facing is that direction. Whether the move manager took a request is not looked at.
void PathFindUpdate()
{
    if (PathManager::isDoingPath == 0 || MoveManager::MoveQueueSize >= PATH_QUEUE_LIMIT)
        return;
    NODE* const from = PathManager::currentPath;
    PathManager::oldX = from->x;
    PathManager::oldY = from->y;
    PathManager::oldDir = from->direction;
    if (from->next == nullptr) {
        PathManager::DeInit();
        return;
    }
    const int d = StepDirection(*from, *from->next);
    if (d == PathManager::oldDir)
        PathManager::currentPath = from->next;
    PathManager::currentPath->direction = d;
    if (d != -1)
        MoveManager::Move_Player((d + 1) & DIRECTION_MASK, -1, 1);
}
