/*
 * Keeps fights in a doubly linked list and mirrors membership in the defender's inCombat flag.
 * AddFight appends at the tail and RemoveFight unlinks without freeing, while RemoveAllFights and
 * EndFightOf also delete what they remove.
 */
#include "world/combatmanager.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "world/mobile.h"

std::uint32_t combatTarget = 0;
std::uint32_t combatSwingFace = 0;
std::int32_t isTargeting = 0;

CFight* CombatManager::fightList = nullptr;
CFight* CombatManager::fightListEnd = nullptr;

void CombatManager::startup()
{
    EKReport::message("CombatManager::startup: begin.\n");
    fightList = nullptr;
    fightListEnd = nullptr;
}

void CombatManager::shutdown() {}

CFight* CombatManager::AddFight(CMobile* defender)
{
    CFight* fight = EK_NEW CFight;
    fight->defender = defender;
    // Taken before fightListEnd moves; in an empty list it is null, and the new fight becomes the
    // head as well.
    fight->prev = fightListEnd;
    if (fightListEnd != nullptr)
        fightListEnd->next = fight;
    else
        fightList = fight;
    fightListEnd = fight;
    defender->inCombat = 1;
    defender->Dirty();
    return fight;
}

void CombatManager::RemoveFight(CFight* fight)
{
    fight->defender->inCombat = 0;
    fight->defender->Dirty();
    // On a side without a neighbour the end of the list moves instead, so removing the sole fight
    // leaves both ends null.
    if (fight->prev != nullptr)
        fight->prev->next = fight->next;
    else
        fightList = fight->next;
    if (fight->next != nullptr)
        fight->next->prev = fight->prev;
    else
        fightListEnd = fight->prev;
    fight->next = fight->prev = nullptr;
}

void CombatManager::RemoveAllFights()
{
    while (CFight* fight = fightList) {
        // Comes before the delete because it reads the fight's links and defender; it also
        // advances fightList, which ends the loop.
        RemoveFight(fight);
        delete fight;
    }
}

CFight* CombatManager::GetFightByDefender(const CMobile* defender)
{
    for (CFight* fight = fightList; fight != nullptr; fight = fight->next)
        if (fight->defender == defender)
            return fight;
    return nullptr;
}

void CombatManager::EndFightOf(const CMobile* defender)
{
    if (CFight* fight = GetFightByDefender(defender)) {
        RemoveFight(fight);
        delete fight;
    }
}
