#pragma once
// The grid of places for minimized windows: cells 96 pixels apart across and 64 down, from
// (16, 16), filled column by column, top to bottom in the leftmost column first. A cell is known
// only by its coordinates; the lists hold the cells in use in the order they were taken. The
// lists grow by GROWTH entries whenever full and never shrink.

#include <cstdint>

constexpr int MINIMIZE_GRID_FIRST = 16;
constexpr int MINIMIZE_GRID_STEP_X = 96;
constexpr int MINIMIZE_GRID_STEP_Y = 64;
constexpr int MINIMIZE_GRID_GROWTH = 8;

// Takes the first free cell into (x, y) and lists it; with every cell of the screen taken
// nothing is written and false is answered.
bool GetMinimizeSlot(int* x, int* y);
// Removes the first listed cell equal to (x, y); nothing when none is.
void FreeMinimizeSlot(int x, int y);
// Forgets every cell and frees the lists.
void ResetMinimizeSlots();

extern std::int32_t numMin;   // cells in use
extern std::int32_t sizMin;   // capacity of the lists
extern std::int32_t* minPosX;
extern std::int32_t* minPosY;
