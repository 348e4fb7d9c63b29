/*
 * Keeps the parallel game-server arrays in CApp, where one index stands for the same server in
 * each, and turns them into sorted orders and chooser lines. The caller first replaces the arrays,
 * then fills in names and fields, then has the time-zone distances computed, since the sort by
 * time zone compares those and not the zones. Sorting moves indexes in a separate vector and
 * leaves the arrays as received. Names are allocated when set and freed when overwritten or when
 * the list is replaced.
 */
#include "net/gameservers.h"

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "platform/platform.h"

namespace {

constexpr std::uint16_t HIGHLIGHT_HUE = 946;
constexpr std::uint16_t NEGATED_NUMBER_BIT = 0x80;
constexpr int HOURS_PER_DAY = 24;

// The trailing () zeroes the new entries. The name array depends on this: SetGameServerName and
// FreeNames hand its entries to delete[], which accepts null but not garbage.
template <typename T>
void Reallocate(T*& array, int entries)
{
    delete[] array;
    array = EK_NEW T[entries]();
}

// Goes one entry past the count because the arrays hold count + 1. The count must still be that of
// the old arrays here.
void FreeNames()
{
    if (CApp::VeylmarchList == nullptr)
        return;
    for (int n = 0; n <= CApp::numVeylmarchs; ++n)
        delete[] CApp::VeylmarchList[n];
}

const char* ShownName(int index)
{
    const char* name = CApp::VeylmarchList[index];
    return name != nullptr ? name : UNKNOWN_SERVER_NAME;
}

std::uint16_t SortKey(ServerSortKey key, int index)
{
    switch (key) {
    case ServerSortKey::TIME_ZONE:
        return CApp::timeZoneDiffs[index];
    case ServerSortKey::FULLNESS:
        return CApp::percentFull[index];
    case ServerSortKey::CONNECTION:
        return CApp::connection[index];
    }
    return 0;
}

}  // namespace

// Example: zone -8 seen from zone 5 is 13 hours away directly and 24 - 8 - 5 = 11 the other way
// round, so the result is 11.
std::uint8_t TimeZoneDistance(std::int8_t zone, int myZone)
{
    const std::uint8_t direct = static_cast<std::uint8_t>(std::abs(zone - myZone));
    const std::uint8_t around =
        static_cast<std::uint8_t>(zone > 0 ? HOURS_PER_DAY + myZone - zone : HOURS_PER_DAY + zone - myZone);
    return direct < around ? direct : around;
}

std::vector<int> SelectionOrder(std::span<const std::uint16_t> keys, std::span<const std::int8_t> timeZones)
{
    const int count = static_cast<int>(keys.size());
    std::vector<int> order(keys.size());
    for (int n = 0; n < count; ++n)
        order[static_cast<std::size_t>(n)] = n;
    for (int position = 0; position + 1 < count; ++position) {
        int best = -1;
        for (int candidate = position; candidate < count; ++candidate) {
            const int server = order[static_cast<std::size_t>(candidate)];
            if (timeZones[static_cast<std::size_t>(server)] == UNKNOWN_TIME_ZONE)
                continue;
            if (best < 0 || keys[static_cast<std::size_t>(server)] <
                                keys[static_cast<std::size_t>(order[static_cast<std::size_t>(best)])])
                best = candidate;
        }
        // The exchange can reverse equal keys: keys 3, 3, 1 give the order 2, 1, 0. When only
        // unknown zones remain, best is still -1 and nothing moves.
        if (best > position)
            std::swap(order[static_cast<std::size_t>(position)], order[static_cast<std::size_t>(best)]);
    }
    return order;
}

SERVER_ORDER SortServers(ServerSortKey key)
{
    const int count = CApp::numVeylmarchs;
    std::vector<std::uint16_t> keys(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
        keys[static_cast<std::size_t>(n)] = SortKey(key, n);
    const std::span<const std::int8_t> zones(CApp::timeZone, static_cast<std::size_t>(count));
    SERVER_ORDER sorted{SelectionOrder(keys, zones), -1};
    if (!sorted.order.empty())
        sorted.mark = CApp::VeylmarchNums[sorted.order.front()];
    return sorted;
}

SERVER_CHOICE ListedServerChoice(int index)
{
    const std::uint16_t number = CApp::VeylmarchNums[index];
    const char* name = CApp::VeylmarchList[index];
    if (name == nullptr)
        return {number, UNKNOWN_SERVER_NAME, 0};
    const std::uint8_t low = static_cast<std::uint8_t>(number);
    if ((low & NEGATED_NUMBER_BIT) == 0)
        return {number, name, 0};
    // A low byte of 0xFE has bit 7 set and is listed as 2; the high byte is dropped.
    return {static_cast<std::uint8_t>(-low), name, HIGHLIGHT_HUE};
}

SERVER_CHOICE SortedServerChoice(int index)
{
    return {CApp::VeylmarchNums[index], ShownName(index), 0};
}

void ReplaceGameServerList(int count)
{
    // Must come before the arrays and the count change, as it needs the old values of both.
    FreeNames();
    const int entries = count + 1;
    Reallocate(CApp::VeylmarchList, entries);
    Reallocate(CApp::VeylmarchNums, entries);
    Reallocate(CApp::percentFull, entries);
    Reallocate(CApp::timeZone, entries);
    Reallocate(CApp::timeZoneDiffs, entries);
    Reallocate(CApp::connection, entries);
    Reallocate(CApp::serverIPs, entries);
    CApp::numVeylmarchs = count;
}

void SetGameServerName(int index, const char* name)
{
    const std::size_t length = strnlen(name, SERVER_NAME_CHARS);
    // Frees an earlier name, so the same index may be set twice.
    delete[] CApp::VeylmarchList[index];
    CApp::VeylmarchList[index] = nullptr;
    if (length == 0)
        return;
    char* copy = EK_NEW char[length + 1];
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    CApp::VeylmarchList[index] = copy;
}

void ComputeTimeZoneDistances()
{
    for (int n = 0; n < CApp::numVeylmarchs; ++n)
        CApp::timeZoneDiffs[n] = TimeZoneDistance(CApp::timeZone[n], myTimeZone);
}
