#pragma once
// The player's own steps.

#include <ctime>

class MoveManager {
public:
    // Animates the player's steps; once per tick.
    static void Update();
    // Forgets the step queue before a new login.
    static void ResetAll();
    // A step asked for by a key: direction 0-7 as the screen shows it, the key's flags.
    static void KB_Move_Player(int dir, unsigned int keyFlags);
    // A step in direction dir - 1 (dir 1-8); run 1 or 0, or -1 to let the pointer choose; walk 0
    // asks only to turn.
    static void Move_Player(int dir, int run, int walk);

    // Non-zero while the player's own step is animated.
    static int MoveOffset;
    // The player's walking frame: advanced every animated tick, 3 while the player stands.
    static int MoveFrame;
    // The running flag of the last completed step.
    static int fRunning;
};

// Step requests sent and not yet answered, and the time of the last request (mainLoopSecs).
extern int waitingForMoveResponse;
extern std::time_t lastMoveTime;
