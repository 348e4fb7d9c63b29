#pragma once
// The player's own steps. The client predicts: a step the player asks for is tested against the
// local world, put into a queue of at most four entries, sent to the server as a walk request
// with an 8-bit sequence number and animated at once, frame by frame, while the server's answers
// arrive. An acknowledgement moves the confirmed position (the map centre) by one step; a refusal
// puts the player back where the server says; an acknowledgement that fits no entry makes the
// client ask the server where the player stands and freeze until it answers.
//
// The queue: entries 0 .. MoveQueuePos - 1 are animated but not yet acknowledged, the entry at
// MoveQueuePos is being animated, those after it wait; an entry acknowledged while it is still
// animated is marked and leaves the queue when its animation ends. Acknowledged entries are in
// the map centre already; the player's own position (locX, locY, locZ) advances when an entry's
// animation ends.
//
// The movement packets' handlers call Handle_Receive_Move (0x22), Handle_Blocked_Move (0x21 and
// the repositioning 0x20) and DoPlayerMove (0x97); keys, the mouse, macros and the path walker
// call Move_Player and its two forms; the tick calls Update.

#include <cstdint>
#include <ctime>

struct MOVE_QUEUE_ENTRY {
    std::uint8_t direction;      // 0-7
    std::uint8_t facingBefore;   // the direction of the entry before it, else the player's
    std::uint8_t sequence;       // sent with the walk request
    std::uint32_t acknowledged;  // 1 once acknowledged while its animation had not ended
    std::uint8_t running;
    std::uint8_t falling;        // a step 11 or more down from the player's height when queued
    std::uint32_t sentTick;      // GetTickCount when sent
    std::int8_t targetZ;

    // An entry whose direction differs from the facing before it only turns the player.
    bool IsTurn() const { return direction != facingBefore; }
};

class MoveManager {
public:
    static constexpr int MAX_QUEUED = 4;
    // A step this far down or more is a fall.
    static constexpr int FALL_HEIGHT = 11;

    // A step asked for: `dir` 1-8 (direction + 1; 0 counts as 8); `run` 1 or 0, or -1 to run
    // unless the pointer lies in the walking ellipse; `walk` 0 asks only to turn. Nothing happens
    // while frozen, with four entries queued, without a connection or when the step is not legal.
    static void Move_Player(int dir, int run, int walk);
    // A key's step (`dir` as for Move_Player): an auto-repeated key (bit 30 of `keyFlags`) acts
    // only while not frozen and every queued entry is animated; Ctrl runs.
    static void KB_Move_Player(int dir, unsigned int keyFlags);
    // The mouse's repeated step: only while not frozen and every queued entry is animated.
    static void Repeat_Move_Player(int dir, int run);
    // Nonzero when an entry in direction *dir (0-7) may be queued; may turn a diagonal into one
    // of its neighbours (a slide) and sets *newZ to the height of the target cell.
    static int Is_Legal_Move(int* dir, int* newZ, int walk);

    // The server acknowledged the walk request of `sequence`.
    static void Handle_Receive_Move(int sequence);
    // The server refused a step (or, with sequence -1, placed the player at the map centre): the
    // queue empties and the player stands at (x, y, z).
    static void Handle_Blocked_Move(int sequence, int x, int y, int z);
    // The server moves the player one step in direction `dir` (0-7) without being asked.
    static void ServerControlledMove(int dir);

    // Animates the entry in turn by one frame and scrolls the view with it; once per tick.
    static void Update();
    // Forgets the queue before a new login (m_syncRequested keeps its value).
    static void ResetAll();
    // Sets the player's pixel offset after `frame` of NUMFRAMES frames of a step in `dir`.
    static void FixDrawOffsets(int dir, int frame);
    // The entry being animated, or null when every queued entry is animated.
    static const MOVE_QUEUE_ENTRY* AnimatedEntry();

    static MOVE_QUEUE_ENTRY MoveQueue[MAX_QUEUED];
    static int MoveQueueSize;
    static int MoveQueuePos;
    // The sequence of the next request: 1-255, 0 after a reset or a refusal.
    static int MoveNumber;
    // Frozen: no step requests are accepted.
    static int fNoMove;
    // A resync request was sent and not yet answered by a repositioning.
    static int m_syncRequested;
    // While following another object only acknowledged entries are animated.
    static int GroupMode;
    // Frames done of the step being animated; 0 between steps.
    static int MoveOffset;
    // The player's walking animation frame, 3 while idle.
    static int MoveFrame;
    // The running flag of the last entry whose animation ended.
    static int fRunning;
};

// The server's forced step 0x97: ServerControlledMove.
void DoPlayerMove(unsigned char dir);

// Frames of the step being animated, and the fall being animated (heights).
extern int NUMFRAMES;
extern int fPlyFalling;
extern int fromZ;
extern int toZ;
// Walk requests sent and not yet acknowledged, and mainLoopSecs of the last step asked for.
extern int waitingForMoveResponse;
extern std::time_t lastMoveTime;
