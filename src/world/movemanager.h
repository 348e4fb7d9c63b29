#pragma once
// The player's own steps.

class MoveManager {
public:
    // Animates the player's steps; once per tick.
    static void Update();
    // Forgets the step queue before a new login.
    static void ResetAll();
    // A step asked for by a key: direction 0-7 as the screen shows it, the key's flags.
    static void KB_Move_Player(int dir, unsigned int keyFlags);

    // Non-zero while the player's own step is animated.
    static int MoveOffset;
};
