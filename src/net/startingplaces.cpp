/*
 * Stores the starting places for the application, with the cities in random order but each city's
 * rows together. CityGroupOrder works out the order as row indices, and StoreStartingPlaces then
 * frees the old lists and fills new ones. Names and numbers share a position, and
 * numStartingPlaces must match the name list, because FreePlaces deletes by it.
 */
#include "net/startingplaces.h"

#include <cstdio>
#include <cstring>
#include <numeric>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"

namespace {

// "city: place", or the empty text for a row without a city.
char* PlaceText(const PLACE_ROW& row)
{
    // Even the empty text is a copy, since FreePlaces deletes each entry.
    if (row.city[0] == '\0')
        return CopyText("");
    char text[2 * PLACE_TEXT_CHARS + 3];
    std::snprintf(text, sizeof text, "%s: %s", row.city, row.place);
    return CopyText(text);
}

void FreePlaces()
{
    if (CApp::PlaceNameList != nullptr)
        for (int n = 0; n < CApp::numStartingPlaces; ++n)
            delete[] CApp::PlaceNameList[n];
    delete[] CApp::PlaceNameList;
    delete[] CApp::PlaceNameNum;
    CApp::PlaceNameList = nullptr;
    CApp::PlaceNameNum = nullptr;
    CApp::numStartingPlaces = 0;
}

}  // namespace

std::vector<int> CityGroupOrder(std::span<const PLACE_ROW> rows, RandomPick pick)
{
    // The first row of every group.
    std::vector<int> groupStarts;
    // Only neighbouring rows form a group: cities A, A, B, A give three groups starting at 0, 2
    // and 3.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (row == 0 || std::strcmp(rows[row].city, rows[row - 1].city) != 0)
            groupStarts.push_back(static_cast<int>(row));
    const int groups = static_cast<int>(groupStarts.size());
    // An end mark, so the last group also finds its end at the next start.
    groupStarts.push_back(static_cast<int>(rows.size()));

    std::vector<int> undrawn(static_cast<std::size_t>(groups));
    std::iota(undrawn.begin(), undrawn.end(), 0);
    std::vector<int> order;
    order.reserve(rows.size());
    for (int k = 0; k < groups; ++k) {
        const int left = groups - k;
        int r = pick(left);
        // A pick outside the range falls back to the first undrawn group.
        if (r < 0 || r >= left)
            r = 0;
        const int group = undrawn[static_cast<std::size_t>(r)];
        // The last undrawn group fills the gap, so none is drawn twice: from 0, 1, 2 a pick of 0
        // leaves 2, 1.
        undrawn[static_cast<std::size_t>(r)] = undrawn[static_cast<std::size_t>(left - 1)];
        for (int row = groupStarts[static_cast<std::size_t>(group)];
             row < groupStarts[static_cast<std::size_t>(group) + 1]; ++row)
            order.push_back(row);
    }
    return order;
}

void StoreStartingPlaces(std::span<const PLACE_ROW> rows, RandomPick pick)
{
    const std::vector<int> order = CityGroupOrder(rows, pick != nullptr ? pick : random);
    FreePlaces();
    const int count = static_cast<int>(rows.size());
    // The extra zeroed entry leaves a null after the last name, and an empty list still gets an
    // array.
    CApp::PlaceNameList = EK_NEW char*[static_cast<std::size_t>(count) + 1]();
    CApp::PlaceNameNum = EK_NEW std::uint32_t[static_cast<std::size_t>(count) + 1]();
    for (int position = 0; position < count; ++position) {
        const PLACE_ROW& row = rows[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])];
        CApp::PlaceNameList[position] = PlaceText(row);
        CApp::PlaceNameNum[position] = row.number;
    }
    CApp::numStartingPlaces = count;
}
