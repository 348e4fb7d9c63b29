#pragma once
// Directions on the map: 0 to 7 clockwise from north (0 is y - 1, 2 is x + 1), with the cell step
// of each. Entries 8 and 9 of the step tables repeat 0 and 1, so that the neighbour direction
// + 1 of direction 7 needs no wrap.

constexpr int NUM_DIRECTIONS = 8;
constexpr int DIRECTION_MASK = NUM_DIRECTIONS - 1;

constexpr int dx[NUM_DIRECTIONS + 2] = {0, 1, 1, 1, 0, -1, -1, -1, 0, 1};
constexpr int dy[NUM_DIRECTIONS + 2] = {-1, -1, 0, 1, 1, 1, 0, -1, -1, -1};
// The opposite of each direction.
constexpr int rev_dir[NUM_DIRECTIONS] = {4, 5, 6, 7, 0, 1, 2, 3};

// Diagonal steps have odd numbers.
constexpr bool IsDiagonal(int direction)
{
    return (direction & 1) != 0;
}
