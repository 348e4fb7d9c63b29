#pragma once
// The path search: an A* search over map cells whose moves are the single steps the step test
// allows (a diagonal only where the steps to both its sides are allowed too), and the found path
// that the path walker then follows step by step through the step protocol.
//
// Every step costs 1, diagonals too; the estimate is the straight-line distance to the goal over
// x, y and height. The best open node is taken first (lowest estimate, the newest among equals).
// A search takes at most its node limit from the open nodes, never more than MAX_NODES. Its nodes
// live until the next search or DeInit: the walker holds the path through them.

#include <cstdint>

// One cell and height reached by the search. What the search reads of a node it meets again
// comes first, within the first 64 bytes.
struct NODE {
    float f;  // g + h
    float h;  // straight-line distance to the goal
    float g;  // steps from the start
    std::uint32_t order;     // the order of creation, which breaks ties among open nodes
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
    std::int32_t direction;  // the direction the walker last asked for toward this node
    std::int32_t open;       // 1 while among the open nodes, 0 once taken
    NODE* sameCell;          // the search's next node of the same cell, at another height
    NODE* parent;            // the node it was reached from; null for the start
    NODE* next;              // the following node of the found path (set by reverse)
    NODE* child[8];          // the successors found from it, in the order found
};

class PathManager {
public:
    static constexpr int MAX_NODES = 5000;
    static constexpr int START_TICK = 20;

    static void startup();
    // Frees the nodes of the last search.
    static void shutdown();

    // The goal node, whose parent chain leads back to the start node, or null when no node within
    // `tolerance` cells in x and y and 8 in height of the goal is found before `maxNodes` nodes
    // were taken. The nodes of the previous search are freed first (ending a walk on them), those
    // of a failed search at once.
    static NODE* FindPath(int sx, int sy, int sz, int gx, int gy, int gz, int maxNodes, int tolerance);
    // Sets `next` along the path that ends in currentPath, so that it can be walked from its start.
    static void reverse();
    // The walker starts on the path found to `goal`: reversed, currentPath and savedPath at its
    // first node, the old position at that node, the old direction and the first node's
    // direction the player's facing (0-7).
    static void StartWalk(NODE* goal);
    // Frees every node of the last search and ends the walk on them.
    static void DeInit();

    // Nodes taken from the open nodes in the last search.
    static int Nodes;
    // A found path is being walked.
    static int isDoingPath;
    // The path node being walked, and the first node of the last path.
    static NODE* currentPath;
    static NODE* savedPath;
    // The walker's place on the path and its last direction.
    static int oldX;
    static int oldY;
    static int oldZ;
    static int oldDir;
    // Paces the server's orders to walk: PathFindTo searches on one call in 19.
    static int tick;
};

// The server's order to walk to a place (packet 0x38): on one call in 19 the player says where it
// was sent, a path of at most 500 nodes is searched from the map centre, and the walker starts on
// it.
void PathFindTo(unsigned short x, unsigned short y, unsigned short z);
