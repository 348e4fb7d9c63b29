#pragma once
// The starting places of the last character packet, kept in CApp: CApp::numStartingPlaces
// entries of CApp::PlaceNameList ("city: place", one more entry than places, the last null) and
// CApp::PlaceNameNum (the place's number as the server gave it), which the city window of
// character creation shows.
//
// Rows with the same city as the row before form one group; the groups are listed in a random
// order, each keeping its rows together and in their order. A row without a city keeps an empty
// text.

#include <cstdint>
#include <span>
#include <vector>

// The width of a city or place text in the packets.
inline constexpr int PLACE_TEXT_CHARS = 31;

struct PLACE_ROW {
    std::uint32_t number;
    char city[PLACE_TEXT_CHARS + 1];
    char place[PLACE_TEXT_CHARS + 1];
};

// Answers a number from 0 to n - 1.
using RandomPick = int (*)(int n);

// The positions of `rows` in the new order: the city groups in the order that `pick` draws them
// (for the k-th of G groups, pick(G - k) chooses among those not drawn yet).
std::vector<int> CityGroupOrder(std::span<const PLACE_ROW> rows, RandomPick pick);

// Replaces the place lists of CApp by `rows` in the order of CityGroupOrder; `pick` by default
// the standard generator (random, app/app.h).
void StoreStartingPlaces(std::span<const PLACE_ROW> rows, RandomPick pick = nullptr);
