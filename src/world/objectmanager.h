#pragma once
// The owner of every world object.

class CObjectManager {
public:
    static void startup();
    static void shutdown();
    // Empties the world before a new login; the player object stays.
    static void ResetAll();
    // Other mobiles' motion, idle and item animations; once per world tick.
    static void UpdateMovement();
    // Ages the saved overhead texts; once a second.
    static void AgeBarks();
};
