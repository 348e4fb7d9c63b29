#include "world/pathmanager.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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
#include "world/worldview.h"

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

// The cells of a search beyond its grid, by position: an open hash table that keeps the
// positions in its slots and doubles when half full.
class FarCells {
public:
    void Reserve() { slots.reserve(FIRST_SIZE); }

    void Begin()
    {
        slots.assign(FIRST_SIZE, SLOT{});
        used = 0;
    }

    void Release()
    {
        std::vector<SLOT>().swap(slots);
        used = 0;
    }

    // The cell's index, or NO_PLACE.
    int Find(int x, int y) const { return slots[SlotOf(x, y)].index; }

    void Add(int x, int y, int index)
    {
        if (2 * (used + 1) > slots.size())
            Grow();
        slots[SlotOf(x, y)] = SLOT{x, y, index};
        ++used;
    }

private:
    static constexpr std::size_t FIRST_SIZE = 1024;

    struct SLOT {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t index = NO_PLACE;
    };

    // Neighbouring cells must spread over the whole table: the bits of x and y are mixed through.
    static std::size_t Hash(int x, int y)
    {
        std::uint64_t key = std::uint64_t{static_cast<std::uint32_t>(x)} << 32 | static_cast<std::uint32_t>(y);
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        key *= 0xC4CEB9FE1A85EC53ull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    // The slot of the position, or the empty slot where it belongs.
    std::size_t SlotOf(int x, int y) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = Hash(x, y) & mask;
        while (slots[i].index != NO_PLACE && (slots[i].x != x || slots[i].y != y))
            i = (i + 1) & mask;
        return i;
    }

    void Grow()
    {
        std::vector<SLOT> old(2 * slots.size());
        old.swap(slots);
        for (const SLOT& slot : old)
            if (slot.index != NO_PLACE)
                slots[SlotOf(slot.x, slot.y)] = slot;
    }

    std::vector<SLOT> slots;
    std::size_t used = 0;
};

// The nodes of the last search, allocated a block at a time.
class NodeStore {
public:
    NodeStore() = default;
    ~NodeStore() { Clear(); }
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;

    // Room for a new node, its fields not yet set but its order: its number in the store.
    NODE* New()
    {
        if (blocks.empty() || used == NODE_BLOCK) {
            blocks.push_back(EK_NEW NODE[NODE_BLOCK]);
            used = 0;
        }
        NODE* node = &blocks.back()[used++];
        node->order = count++;
        return node;
    }

    // The node of that order.
    NODE* At(std::uint32_t order) const { return &blocks[order / NODE_BLOCK][order % NODE_BLOCK]; }

    void Clear()
    {
        for (NODE* block : blocks)
            delete[] block;
        std::vector<NODE*>().swap(blocks);
        used = 0;
        count = 0;
    }

private:
    std::vector<NODE*> blocks;
    int used = 0;
    std::uint32_t count = 0;
};

// The open nodes: a binary heap of the order keys they were pushed with, the lowest f on top and
// among equal f the newest; a key names its node by the node's order in the store. A node whose f
// drops while open is pushed again; the key it leaves behind is passed over once the node has
// been taken.
class OpenNodes {
public:
    void Reserve() { heap.reserve(FIRST_ROOM); }
    void Clear() { heap.clear(); }
    void Release() { std::vector<std::uint64_t>().swap(heap); }

    // A new open node, or an open node whose f dropped.
    void Push(NODE* node)
    {
        node->open = 1;
        const std::uint64_t entry = KeyOf(*node);
        std::size_t at = heap.size();
        heap.push_back(entry);
        while (at > 0) {
            const std::size_t parent = (at - 1) / 2;
            if (entry >= heap[parent])
                break;
            heap[at] = heap[parent];
            at = parent;
        }
        heap[at] = entry;
    }

    // The best open node of the store, taken out (no longer open); null when none is left.
    NODE* TakeBest(const NodeStore& store)
    {
        while (!heap.empty()) {
            NODE* best = store.At(UINT32_MAX - static_cast<std::uint32_t>(heap.front()));
            const std::uint64_t last = heap.back();
            heap.pop_back();
            if (!heap.empty())
                RefillTop(last);
            if (best->open != 0) {
                best->open = 0;
                return best;
            }
        }
        return nullptr;
    }

private:
    static constexpr std::size_t FIRST_ROOM = 1024;

    // The order of the heap as one number: f is never negative, and the bits of a float that is
    // not negative order as the float does; below them the order counted down, so that among
    // equal f the newest node comes first.
    static std::uint64_t KeyOf(const NODE& node)
    {
        return std::uint64_t{std::bit_cast<std::uint32_t>(node.f)} << 32 | (UINT32_MAX - node.order);
    }

    // Fills the hole the top left with `entry`, which came from the bottom. The hole first goes
    // down to a leaf along the lower children, one comparison a level that the compiler makes
    // without a jump; `entry` then rises from there, mostly not at all. Every key is distinct (a
    // node pushed again has a lower f), so the nodes are taken in the same order as by any other
    // heap.
    void RefillTop(std::uint64_t entry)
    {
        const std::size_t size = heap.size();
        std::size_t at = 0;
        for (std::size_t child = 1; child < size; child = 2 * at + 1) {
            if (child + 1 < size)
                child += heap[child + 1] < heap[child] ? 1 : 0;
            heap[at] = heap[child];
            at = child;
        }
        while (at > 0) {
            const std::size_t parent = (at - 1) / 2;
            if (heap[parent] < entry)
                break;
            heap[at] = heap[parent];
            at = parent;
        }
        heap[at] = entry;
    }

    std::vector<std::uint64_t> heap;
};

// The cells a search meets: what the step test reads of each, gathered once per search (the
// records in gathering order, for a cell a step leaves, followed by the same sorted with the end
// marker, for a cell a step enters), and the search's nodes in it, one per height. The step test
// of a search is NewMoveCheck_Hack made of the same two halves. Cells near the start are found in
// a grid around it, the others in a hash table.
class SearchCells {
public:
    // The last question of a standing height on the cell and its answer: the neighbours of a cell
    // mostly ask it the same.
    struct ASKED {
        std::int32_t z;
        std::int32_t floor;
        std::int32_t climb;
        std::int32_t height;
    };

    struct CELL {
        std::uint32_t first;
        std::int32_t count;
        NODE* nodes;  // chained through sameCell
        // Whether a step's reach from the cell depends on the step's direction: only the edges of
        // stretched land differ by direction.
        bool directional;
        ASKED asked;
    };

    void Begin(int sx, int sy, int limit)
    {
        // A search that takes `limit` nodes meets no cell farther from the start than that.
        side = std::min(GRID_SIDE, 2 * limit + 3);
        originX = sx - side / 2;
        originY = sy - side / 2;
        grid.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), NO_PLACE);
        farCells.Begin();
        cells.clear();
        records.clear();
        mode = CollisionMode();
        shareRing = !MobilesBlock(mode);
        if (shareRing)
            ringCells.assign(RING_CELLS, NO_PLACE);
    }

    void Reserve()
    {
        grid.reserve(static_cast<std::size_t>(GRID_SIDE) * GRID_SIDE);
        farCells.Reserve();
        cells.reserve(FIRST_CELLS);
        records.reserve(FIRST_RECORDS);
        ringCells.reserve(RING_CELLS);
    }

    void Release()
    {
        std::vector<std::int32_t>().swap(grid);
        farCells.Release();
        std::vector<CELL>().swap(cells);
        std::vector<CollisionInfo>().swap(records);
        std::vector<std::int32_t>().swap(ringCells);
    }

    // The cell (x, y), gathered on first use. Gathering moves the other cells and their records,
    // so references to them are taken once every cell of an expansion is known.
    int IndexOf(int x, int y)
    {
        if (std::int32_t* slot = GridSlot(x, y)) {
            if (*slot == NO_PLACE)
                *slot = Gather(x, y);
            return *slot;
        }
        const int known = farCells.Find(x, y);
        if (known != NO_PLACE)
            return known;
        const int index = Gather(x, y);
        farCells.Add(x, y, index);
        return index;
    }

    // The cells around (x, y) in directions 0 to 7 into `around`, then the cell (x, y) itself, which
    // is answered. Away from the grid's edges the nine are found by their places in it.
    int Around(int x, int y, int (&around)[NUM_DIRECTIONS])
    {
        const auto gx = static_cast<unsigned>(x - originX), gy = static_cast<unsigned>(y - originY);
        const auto inner = static_cast<unsigned>(side - 2);
        if (gx - 1 >= inner || gy - 1 >= inner) {
            for (int d = 0; d < NUM_DIRECTIONS; ++d)
                around[d] = IndexOf(x + dx[d], y + dy[d]);
            return IndexOf(x, y);
        }
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(gy) * side + gx;
        const auto inGrid = [&](int ddx, int ddy) {
            std::int32_t& slot = grid[static_cast<std::size_t>(at + static_cast<std::ptrdiff_t>(ddy) * side + ddx)];
            if (slot == NO_PLACE)
                slot = Gather(x + ddx, y + ddy);
            return slot;
        };
        for (int d = 0; d < NUM_DIRECTIONS; ++d)
            around[d] = inGrid(dx[d], dy[d]);
        return inGrid(0, 0);
    }

    CELL& Cell(int index) { return cells[static_cast<std::size_t>(index)]; }
    const CollisionInfo* Gathered(int index) const { return &records[cells[static_cast<std::size_t>(index)].first]; }
    const CollisionInfo* Sorted(int index) const
    {
        const CELL& cell = cells[static_cast<std::size_t>(index)];
        return &records[cell.first + static_cast<std::uint32_t>(cell.count)];
    }

    // The height a walker at height z with that reach stands at on the cell, or NO_STANDING_HEIGHT.
    int StandingHeightOn(int index, int z, STEP_REACH reach)
    {
        CELL& cell = cells[static_cast<std::size_t>(index)];
        ASKED& asked = cell.asked;
        if (asked.z != z || asked.floor != reach.floor || asked.climb != reach.climb)
            asked = {z, reach.floor, reach.climb, StandingHeight(Sorted(index), cell.count + 1, z, reach)};
        return asked.height;
    }

    // The cell's node at height z, or null.
    static NODE* NodeAt(const CELL& cell, int z)
    {
        for (NODE* node = cell.nodes; node != nullptr; node = node->sameCell)
            if (node->z == z)
                return node;
        return nullptr;
    }

private:
    // Cells beyond the grid are found through the hash table: a grid that most searches fill
    // little costs its clearing at every search.
    static constexpr int GRID_SIDE = 128;
    static constexpr std::size_t FIRST_CELLS = 1024;
    static constexpr std::size_t FIRST_RECORDS = 4096;
    static constexpr int RING_MASK = WorldView::RING_SIZE - 1;
    static constexpr std::size_t RING_CELLS = std::size_t{WorldView::RING_SIZE} * WorldView::RING_SIZE;

    std::int32_t* GridSlot(int x, int y)
    {
        const auto gx = static_cast<unsigned>(x - originX), gy = static_cast<unsigned>(y - originY);
        if (gx >= static_cast<unsigned>(side) || gy >= static_cast<unsigned>(side))
            return nullptr;
        return &grid[static_cast<std::size_t>(gy) * static_cast<std::size_t>(side) + gx];
    }

    // A new cell (x, y). A cell whose records depend on its ring cell alone shares them, and its
    // last standing height asked, with the first cell gathered from that ring cell. Kept out of
    // line: once per cell, it would otherwise crowd the registers of the search's inner loop.
    [[gnu::noinline]] int Gather(int x, int y)
    {
        if (!shareRing)
            return GatherRecords(x, y);
        const int place = (y & RING_MASK) * WorldView::RING_SIZE + (x & RING_MASK);
        std::int32_t& ring = ringCells[static_cast<std::size_t>(place)];
        if (ring == NO_PLACE) {
            ring = GatherRecords(x, y);
            return ring;
        }
        CELL same = cells[static_cast<std::size_t>(ring)];
        same.nodes = nullptr;
        cells.push_back(same);
        return static_cast<int>(cells.size() - 1);
    }

    int GatherRecords(int x, int y)
    {
        CollisionInfo list[MAX_COLLISION_RECORDS];
        const int count = GetCollisionInfoArray(list, x, y, mode);
        const bool directional = std::any_of(list, list + count, [](const CollisionInfo& r) {
            return r.object != nullptr && r.object->IsTexTerr();
        });
        // No walker stands below NO_STANDING_HEIGHT, so the first question is always asked.
        constexpr ASKED NOTHING_ASKED{NO_STANDING_HEIGHT - 1, 0, 0, NO_STANDING_HEIGHT};
        cells.push_back({static_cast<std::uint32_t>(records.size()), count, nullptr, directional, NOTHING_ASKED});
        // Cells hold a few records: element by element costs less than a range insert.
        for (int k = 0; k < count; ++k)
            records.push_back(list[k]);
        SortForStep(list, count);
        for (int k = 0; k <= count; ++k)
            records.push_back(list[k]);
        return static_cast<int>(cells.size() - 1);
    }

    int side = 0;
    int originX = 0;
    int originY = 0;
    std::vector<std::int32_t> grid;
    FarCells farCells;
    std::vector<CELL> cells;
    std::vector<CollisionInfo> records;
    // The first cell gathered from each ring cell, by its place in the ring, while shareRing.
    std::vector<std::int32_t> ringCells;
    int mode = 0;
    bool shareRing = false;
};

struct GOAL {
    int x;
    int y;
    int z;
};

NodeStore nodes;
SearchCells searchCells;
OpenNodes openNodes;
std::vector<NODE*> improved;  // the stack of PropagateDown

float DistanceToGoal(int x, int y, int z, const GOAL& goal)
{
    const float ddx = static_cast<float>(x - goal.x), ddy = static_cast<float>(y - goal.y),
                ddz = static_cast<float>(z - goal.z);
    return std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz);
}

NODE* NewNode(int cell, int x, int y, int z, float g, NODE* parent, const GOAL& goal)
{
    // Field by field: a whole NODE{} assigned costs a string store of its 128 bytes.
    NODE* node = nodes.New();
    node->h = DistanceToGoal(x, y, z, goal);
    node->g = g;
    node->f = g + node->h;
    node->x = x;
    node->y = y;
    node->z = z;
    node->direction = 0;
    SearchCells::CELL& home = searchCells.Cell(cell);
    node->sameCell = home.nodes;
    node->parent = parent;
    node->next = nullptr;
    std::fill(std::begin(node->child), std::end(node->child), nullptr);
    home.nodes = node;
    openNodes.Push(node);
    return node;
}

void Improve(NODE* node, float g, NODE* parent)
{
    node->g = g;
    node->f = g + node->h;
    node->parent = parent;
    if (node->open != 0)
        openNodes.Push(node);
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

// The successor of `parent` at (x, y, z) with g steps that is new or reached by a cheaper way
// than before (`known`, null for a new one); a cheaper way to a taken node is passed down to its
// successors.
NODE* GenerateSucc(NODE* parent, NODE* known, int cell, int x, int y, int z, float g, const GOAL& goal)
{
    if (known == nullptr)
        return NewNode(cell, x, y, z, g, parent, goal);
    const bool taken = known->open == 0;
    Improve(known, g, parent);
    if (taken)
        PropagateDown(known);
    return known;
}

// The steps from a node in directions 0 to 7; a diagonal also needs both straight steps beside
// it, which are the straight steps of the node themselves. A node is expanded once, when it is
// taken, so its children are all found here. Mostly a step meets a node again by no cheaper way,
// which the loop answers itself.
void GenerateSuccessors(NODE* node, const GOAL& goal)
{
    int children = 0;
    int around[NUM_DIRECTIONS];
    const int source = searchCells.Around(node->x, node->y, around);
    const SearchCells::CELL& from = searchCells.Cell(source);
    STEP_REACH reach[NUM_DIRECTIONS];
    for (int d = 0; d < NUM_DIRECTIONS; ++d)
        reach[d] = d == 0 || from.directional ? StepReach(searchCells.Gathered(source), from.count, node->z, d)
                                              : reach[0];
    const auto standingHeight = [&](int d) {
        return searchCells.StandingHeightOn(around[d], std::max(node->z, reach[d].floor), reach[d]);
    };
    const auto addChild = [&](int d, int z) {
        // Whole steps, exact in a float.
        const float g = node->g + 1.0f;
        NODE* known = SearchCells::NodeAt(searchCells.Cell(around[d]), z);
        const int x = node->x + dx[d], y = node->y + dy[d];
        node->child[children++] =
            known != nullptr && g >= known->g ? known : GenerateSucc(node, known, around[d], x, y, z, g, goal);
    };
    int straightZ[NUM_DIRECTIONS / 2];
    for (int d = 0; d < NUM_DIRECTIONS; d += 2)
        straightZ[d / 2] = standingHeight(d);
    for (int d = 0; d < NUM_DIRECTIONS; ++d) {
        if (!IsDiagonal(d)) {
            if (straightZ[d / 2] != NO_STANDING_HEIGHT)
                addChild(d, straightZ[d / 2]);
            continue;
        }
        if (straightZ[(d - 1) / 2] == NO_STANDING_HEIGHT ||
            straightZ[((d + 1) & DIRECTION_MASK) / 2] == NO_STANDING_HEIGHT)
            continue;
        const int z = standingHeight(d);
        if (z != NO_STANDING_HEIGHT)
            addChild(d, z);
    }
}

bool AtGoal(const NODE& node, const GOAL& goal, int tolerance)
{
    return std::abs(goal.x - node.x) <= tolerance && std::abs(goal.y - node.y) <= tolerance &&
           std::abs(goal.z - node.z) <= HEIGHT_TOLERANCE;
}

NODE* Search(int sx, int sy, int sz, const GOAL& goal, int limit, int tolerance)
{
    NewNode(searchCells.IndexOf(sx, sy), sx, sy, sz, 0.0f, nullptr, goal);
    while (NODE* best = openNodes.TakeBest(nodes)) {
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
    // The search's scratch lives from here to shutdown, growing to what the searches need.
    openNodes.Reserve();
    searchCells.Reserve();
    improved.reserve(NODE_BLOCK);
}

void PathManager::shutdown()
{
    DeInit();
    openNodes.Release();
    searchCells.Release();
    std::vector<NODE*>().swap(improved);
}

NODE* PathManager::FindPath(int sx, int sy, int sz, int gx, int gy, int gz, int maxNodes, int tolerance)
{
    DeInit();
    const int limit = std::clamp(maxNodes, 0, MAX_NODES);
    // The open nodes, the cells and their records keep their room from one search to the next;
    // the walk needs only the nodes.
    searchCells.Begin(sx, sy, limit);
    openNodes.Clear();
    Nodes = 0;
    NODE* found = Search(sx, sy, sz, GOAL{gx, gy, gz}, limit, tolerance);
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
    oldDir = pPlayerObject != nullptr ? pPlayerObject->direction & DIRECTION_MASK : 0;
    // The walker compares each step with the direction of the node it leaves: the first is the
    // player's facing, so that a path whose first step needs a turn asks for the turn first.
    currentPath->direction = oldDir;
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
