#include "world/pathmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "world/collision.h"
#include "world/directions.h"
#include "world/mapmanager.h"
#include "world/player.h"

int PathManager::Nodes = 0;
int PathManager::isDoingPath = 0;
NODE* PathManager::currentPath = nullptr;
NODE* PathManager::savedPath = nullptr;
int PathManager::oldX = 0;
int PathManager::oldY = 0;
int PathManager::oldZ = 0;
int PathManager::oldDir = 0;
int PathManager::tick = PathManager::START_TICK;

namespace {

constexpr int NODE_BLOCK = 1024;
constexpr int HEIGHT_TOLERANCE = 8;
constexpr int SERVER_WALK_NODES = 500;
constexpr int SERVER_WALK_TOLERANCE = 1;
constexpr int BARK_BYTES = 64;
constexpr int NO_PLACE = -1;

// The nodes of the last search, allocated a block at a time.
class NodeStore {
public:
    NodeStore() = default;
    ~NodeStore() { Clear(); }
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    NODE* New()
    {
        if (blocks.empty() || used == NODE_BLOCK) {
            blocks.push_back(EK_NEW NODE[NODE_BLOCK]);
            used = 0;
        }
        NODE* node = &blocks.back()[used++];
        *node = NODE{};
        return node;
    }

    void Clear()
    {
        for (NODE* block : blocks)
            delete[] block;
        std::vector<NODE*>().swap(blocks);
        used = 0;
    }

private:
    std::vector<NODE*> blocks;
    int used = 0;
};

// The nodes of a search by cell and height, for the question whether one is known there: an open
// hash table, sized at the start of a search for every node it can make (at most 8 per node
// taken, and the start).
class NodeIndex {
public:
    void Begin(int limit)
    {
        const std::size_t most = 8 * static_cast<std::size_t>(limit) + 1;
        std::size_t size = 16;
        while (size < most + most / 2)
            size *= 2;
        slots.assign(size, nullptr);
        mask = size - 1;
    }

    void Release() { std::vector<NODE*>().swap(slots); }

    NODE* Find(int x, int y, int z) const
    {
        for (std::size_t i = Hash(x, y, z);; i = (i + 1) & mask) {
            NODE* node = slots[i];
            if (node == nullptr || (node->x == x && node->y == y && node->z == z))
                return node;
        }
    }

    void Add(NODE* node)
    {
        std::size_t i = Hash(node->x, node->y, node->z);
        while (slots[i] != nullptr)
            i = (i + 1) & mask;
        slots[i] = node;
    }

private:
    std::size_t Hash(int x, int y, int z) const
    {
        const std::uint32_t key = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                                  static_cast<std::uint32_t>(z) * 83492791u;
        return (key ^ (key >> 15)) & mask;
    }

    std::vector<NODE*> slots;
    std::size_t mask = 0;
};

// The open nodes: a binary heap, the lowest f on top and among equal f the newest. A node whose f
// drops while open rises to its new place.
class OpenNodes {
public:
    void Begin(int limit) { heap.reserve(8 * static_cast<std::size_t>(limit) + 1); }
    void Release() { std::vector<NODE*>().swap(heap); }

    void Push(NODE* node)
    {
        heap.push_back(node);
        Place(node, heap.size() - 1);
        Raise(node);
    }

    // The best open node, taken out (its openIndex becomes -1); null when none is left.
    NODE* TakeBest()
    {
        if (heap.empty())
            return nullptr;
        NODE* best = heap.front();
        best->openIndex = NO_PLACE;
        NODE* last = heap.back();
        heap.pop_back();
        if (!heap.empty()) {
            Place(last, 0);
            Lower(last);
        }
        return best;
    }

    void Raise(NODE* node)
    {
        std::size_t at = static_cast<std::size_t>(node->openIndex);
        while (at > 0) {
            const std::size_t parent = (at - 1) / 2;
            if (!Before(node, heap[parent]))
                break;
            Place(heap[parent], at);
            at = parent;
        }
        Place(node, at);
    }

private:
    static bool Before(const NODE* a, const NODE* b) { return a->f < b->f || (a->f == b->f && a->order > b->order); }

    void Place(NODE* node, std::size_t at)
    {
        heap[at] = node;
        node->openIndex = static_cast<std::int32_t>(at);
    }

    void Lower(NODE* node)
    {
        std::size_t at = static_cast<std::size_t>(node->openIndex);
        for (;;) {
            std::size_t best = at;
            for (const std::size_t child : {2 * at + 1, 2 * at + 2})
                if (child < heap.size() && Before(heap[child], best == at ? node : heap[best]))
                    best = child;
            if (best == at)
                break;
            Place(heap[best], at);
            at = best;
        }
        Place(node, at);
    }

    std::vector<NODE*> heap;
};

struct GOAL {
    int x;
    int y;
    int z;
};

NodeStore nodes;
NodeIndex known;
OpenNodes openNodes;
std::vector<NODE*> improved;  // the stack of PropagateDown
std::uint32_t nextOrder = 0;

float DistanceToGoal(int x, int y, int z, const GOAL& goal)
{
    const float ddx = static_cast<float>(x - goal.x), ddy = static_cast<float>(y - goal.y),
                ddz = static_cast<float>(z - goal.z);
    return std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz);
}

NODE* NewNode(int x, int y, int z, float g, NODE* parent, const GOAL& goal)
{
    NODE* node = nodes.New();
    node->x = x;
    node->y = y;
    node->z = z;
    node->g = g;
    node->h = DistanceToGoal(x, y, z, goal);
    node->f = g + node->h;
    node->parent = parent;
    node->openIndex = NO_PLACE;
    node->order = nextOrder++;
    known.Add(node);
    openNodes.Push(node);
    return node;
}

void AddChild(NODE* parent, NODE* child)
{
    for (NODE*& slot : parent->child)
        if (slot == nullptr) {
            slot = child;
            return;
        }
}

void Improve(NODE* node, float g, NODE* parent)
{
    node->g = g;
    node->f = g + node->h;
    node->parent = parent;
    if (node->openIndex != NO_PLACE)
        openNodes.Raise(node);
}

// A cheaper way to a node that was already taken: its successors, and theirs, get cheaper too.
void PropagateDown(NODE* node)
{
    const auto passDown = [](NODE* from) {
        for (NODE* child : from->child) {
            if (child == nullptr)
                return;
            if (child->g > from->g + 1) {
                Improve(child, from->g + 1, from);
                improved.push_back(child);
            }
        }
    };
    improved.clear();
    passDown(node);
    while (!improved.empty()) {
        NODE* next = improved.back();
        improved.pop_back();
        passDown(next);
    }
}

void GenerateSucc(NODE* parent, int x, int y, int z, const GOAL& goal)
{
    const float g = static_cast<float>(static_cast<int>(parent->g) + 1);
    NODE* node = known.Find(x, y, z);
    if (node == nullptr) {
        AddChild(parent, NewNode(x, y, z, g, parent, goal));
        return;
    }
    AddChild(parent, node);
    if (g >= node->g)
        return;
    const bool taken = node->openIndex == NO_PLACE;
    Improve(node, g, parent);
    if (taken)
        PropagateDown(node);
}

// The steps from a node in directions 0 to 7; a diagonal also needs both straight steps beside
// it, which are the straight steps of the node themselves.
void GenerateSuccessors(NODE* node, const GOAL& goal)
{
    bool straightPasses[NUM_DIRECTIONS / 2];
    int straightZ[NUM_DIRECTIONS / 2];
    for (int d = 0; d < NUM_DIRECTIONS; d += 2)
        straightPasses[d / 2] = NewMoveCheck_Hack(node->x + dx[d], node->y + dy[d], node->z, d, &straightZ[d / 2]) != 0;
    for (int d = 0; d < NUM_DIRECTIONS; ++d) {
        const int x = node->x + dx[d], y = node->y + dy[d];
        if (!IsDiagonal(d)) {
            if (straightPasses[d / 2])
                GenerateSucc(node, x, y, straightZ[d / 2], goal);
            continue;
        }
        if (!straightPasses[(d - 1) / 2] || !straightPasses[((d + 1) & DIRECTION_MASK) / 2])
            continue;
        int z = 0;
        if (NewMoveCheck_Hack(x, y, node->z, d, &z) != 0)
            GenerateSucc(node, x, y, z, goal);
    }
}

bool AtGoal(const NODE& node, const GOAL& goal, int tolerance)
{
    return std::abs(goal.x - node.x) <= tolerance && std::abs(goal.y - node.y) <= tolerance &&
           std::abs(goal.z - node.z) <= HEIGHT_TOLERANCE;
}

NODE* Search(int sx, int sy, int sz, const GOAL& goal, int limit, int tolerance)
{
    NewNode(sx, sy, sz, 0.0f, nullptr, goal);
    while (NODE* best = openNodes.TakeBest()) {
        if (++PathManager::Nodes > limit)
            return nullptr;
        if (AtGoal(*best, goal, tolerance))
            return best;
        GenerateSuccessors(best, goal);
    }
    return nullptr;
}

void BarkAtPlayer(const char* text)
{
    if (pPlayerObject != nullptr)
        pPlayerObject->Bark(text, 0, 0, nullptr, 0);
}

}  // namespace

void PathManager::startup()
{
    EKReport::message("PathManager::startup: begin.\n");
    DeInit();
}

void PathManager::shutdown()
{
    DeInit();
}

NODE* PathManager::FindPath(int sx, int sy, int sz, int gx, int gy, int gz, int maxNodes, int tolerance)
{
    DeInit();
    const int limit = std::clamp(maxNodes, 0, MAX_NODES);
    known.Begin(limit);
    openNodes.Begin(limit);
    nextOrder = 0;
    Nodes = 0;
    NODE* found = Search(sx, sy, sz, GOAL{gx, gy, gz}, limit, tolerance);
    // The walk needs only the nodes.
    known.Release();
    openNodes.Release();
    std::vector<NODE*>().swap(improved);
    if (found == nullptr)
        DeInit();
    return found;
}

void PathManager::reverse()
{
    for (NODE* node = currentPath; node != nullptr && node->parent != nullptr; node = node->parent)
        node->parent->next = node;
}

void PathManager::StartWalk(NODE* goal)
{
    currentPath = goal;
    isDoingPath = 1;
    reverse();
    while (currentPath->parent != nullptr)
        currentPath = currentPath->parent;
    savedPath = currentPath;
    oldX = currentPath->x;
    oldY = currentPath->y;
    oldZ = currentPath->z;
    oldDir = pPlayerObject != nullptr ? pPlayerObject->direction : 0;
}

void PathManager::DeInit()
{
    nodes.Clear();
    isDoingPath = 0;
    currentPath = savedPath = nullptr;
}

void PathFindTo(unsigned short x, unsigned short y, unsigned short z)
{
    if (--PathManager::tick >= 2)
        return;
    PathManager::tick = PathManager::START_TICK;
    char text[BARK_BYTES];
    std::snprintf(text, sizeof text, "%d %d %d", x, y, z);
    BarkAtPlayer(text);
    NODE* goal = PathManager::FindPath(MapManager::mapx, MapManager::mapy, MapManager::mapz, x, y, z,
                                       SERVER_WALK_NODES, SERVER_WALK_TOLERANCE);
    if (goal == nullptr) {
        PathManager::isDoingPath = 0;
        return;
    }
    PathManager::StartWalk(goal);
    std::snprintf(text, sizeof text, "Pathfinding to %d, %d, %d.", x, y, z);
    BarkAtPlayer(text);
}
