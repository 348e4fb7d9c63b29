#pragma once
// The fight list: each fight names a defending mobile, whose in-combat flag is 1 while it is in
// the list. Nothing in this client adds a fight yet, so the list stays empty.
//
// Beside it, the player's fight and target state that the server's packets and the player's
// commands set and that the world model and the renderer read.

#include <cstdint>

class CMobile;

// The serial of the mobile the server names as the player's current target (drawn highlighted).
extern std::uint32_t combatTarget;
// The serial of the mobile the player fights (the player turns to face it).
extern std::uint32_t combatSwingFace;
// 1 while the target cursor is shown.
extern std::int32_t isTargeting;

class CFight {
public:
    CFight* next = nullptr;
    CFight* prev = nullptr;
    CMobile* defender = nullptr;
};

class CombatManager {
public:
    static void startup();
    static void shutdown();

    // Appends a fight of the defender and marks it in combat.
    static CFight* AddFight(CMobile* defender);
    // Unlinks a fight and clears its defender's flag; the caller owns the fight afterwards.
    static void RemoveFight(CFight* fight);
    // Removes and frees every fight (when combat mode is toggled).
    static void RemoveAllFights();
    // The fight of a defender, or null.
    static CFight* GetFightByDefender(const CMobile* defender);
    // Removes and frees the fight of a defender, when there is one (a mobile that dies).
    static void EndFightOf(const CMobile* defender);

    static CFight* fightList;
    static CFight* fightListEnd;
};
