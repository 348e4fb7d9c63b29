#pragma once
// The motion of mobiles other than the player, once per world tick (CObjectManager::UpdateMovement
// in mobilemotion.cpp): culling of what went out of range, the queued steps played frame by frame
// with pixel offsets, idling and fidgets, the bodies that animate all the time, and the player
// turning to face its combat target.

#include <cstdint>

class CMobile;

// The fidget a standing mobile may start: an action, its frames and whether it bounces back.
struct FIDGET {
    std::uint16_t action;
    std::uint16_t frames;
    std::uint16_t bounce;
};
// The fidget of a body for a draw of 0 or 1.
FIDGET FidgetOf(std::uint16_t body, int draw);

// A standing mobile (not mounted, with 20 mobiles or fewer about, 15 s after its last update)
// fidgets at random: two draws in 4 x mobileCount + 120 start one.
void IdleChance(CMobile* mobile);
// The player turns to face the mobile it fights, when no step awaits an answer and 3 s passed
// since its last step.
void CombatFace();
// The direction (0-7) whose step goes the way of (x, y): the first of 0-6 whose step has the
// signs of x and y, else 7 (also for 0, 0).
int CombatFaceDirection(int x, int y);
// Bodies whose frames run while they stand: 13, 15, 16 and 574, and people holding a light
// source in the left hand.
bool AnimatesAlways(const CMobile& mobile);
// The pixel offsets of a mobile's step in progress, towards the cell it is leaving: with f
// frames left of m per cell, a = f x 22 / m and b = f x 44 / m by direction.
void StepOffsets(int direction, int framesLeft, int framesPerCell, int& x, int& y);
