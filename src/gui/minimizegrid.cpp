/*
 * Hands out screen cells for minimized windows by testing grid positions against two parallel
 * coordinate lists. Cells taken are appended and cells given back are closed up, so one index
 * names the same cell in both lists. The lists are globals, allocated on first use.
 */
#include "gui/minimizegrid.h"

#include <algorithm>

#include "foundation/memorymanager.h"
#include "platform/platform.h"

std::int32_t numMin = 0;
std::int32_t sizMin = 0;
std::int32_t* minPosX = nullptr;
std::int32_t* minPosY = nullptr;

namespace {

// The right and bottom margins that a cell keeps to the screen's edges.
constexpr int GRID_RIGHT_MARGIN = 112;
constexpr int GRID_BOTTOM_MARGIN = 80;

bool CellTaken(int x, int y)
{
    for (int i = 0; i < numMin; ++i)
        if (minPosX[i] == x && minPosY[i] == y)
            return true;
    return false;
}

void Grow()
{
    const int capacity = sizMin + MINIMIZE_GRID_GROWTH;
    auto* xs = EK_NEW std::int32_t[static_cast<std::size_t>(capacity)];
    auto* ys = EK_NEW std::int32_t[static_cast<std::size_t>(capacity)];
    std::copy(minPosX, minPosX + numMin, xs);
    std::copy(minPosY, minPosY + numMin, ys);
    delete[] minPosX;
    delete[] minPosY;
    minPosX = xs;
    minPosY = ys;
    sizMin = capacity;
}

void Append(int x, int y)
{
    if (numMin == sizMin)
        Grow();
    minPosX[numMin] = x;
    minPosY[numMin] = y;
    ++numMin;
}

}  // namespace

// The margins bound a cell's top left corner: on a 640 by 480 screen the columns run from 16 to
// 496 and the rows from 16 to 336, which gives 36 cells.
bool GetMinimizeSlot(int* x, int* y)
{
    for (int cx = MINIMIZE_GRID_FIRST; cx < screenWidth - GRID_RIGHT_MARGIN; cx += MINIMIZE_GRID_STEP_X)
        for (int cy = MINIMIZE_GRID_FIRST; cy < screenHeight - GRID_BOTTOM_MARGIN; cy += MINIMIZE_GRID_STEP_Y)
            if (!CellTaken(cx, cy)) {
                Append(cx, cy);
                *x = cx;
                *y = cy;
                return true;
            }
    return false;
}

void FreeMinimizeSlot(int x, int y)
{
    for (int i = 0; i < numMin; ++i)
        if (minPosX[i] == x && minPosY[i] == y) {
            // Moving the later entries down keeps their order; both lists must move alike.
            std::copy(minPosX + i + 1, minPosX + numMin, minPosX + i);
            std::copy(minPosY + i + 1, minPosY + numMin, minPosY + i);
            --numMin;
            return;
        }
}

void ResetMinimizeSlots()
{
    delete[] minPosX;
    delete[] minPosY;
    // Null lists with a capacity of zero make the next Append allocate afresh.
    minPosX = minPosY = nullptr;
    numMin = sizMin = 0;
}
