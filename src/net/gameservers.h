#pragma once
// The game-server list of the last list packet, kept in CApp (numVeylmarchs entries, each array
// holding one more), and the orders in which the server chooser shows it.
//
// Every order is the same selection sort: for each position from the first to the one before
// last, the first of the remaining entries with the smallest key is exchanged into it; entries
// whose time-zone byte is UNKNOWN_TIME_ZONE are never candidates, so they end up after all others.
// The exchanges do not keep equal keys in the order received.

#include <cstdint>
#include <span>
#include <vector>

#include "net/loginscreens.h"

// The time-zone byte of a server whose zone is not known.
inline constexpr std::int8_t UNKNOWN_TIME_ZONE = 50;
// A server name is shown with at most this many characters.
inline constexpr int SERVER_NAME_CHARS = 15;
// The chooser's text for a server without a name.
inline constexpr const char* UNKNOWN_SERVER_NAME = "Unknown Server";

// The hours between a server's time zone and the player's, the shorter way round the day.
std::uint8_t TimeZoneDistance(std::int8_t zone, int myZone);

// The positions 0 .. keys.size() - 1 in the order of the selection sort by `keys`; `timeZones` (as
// many) marks the entries that are never candidates. Fewer than two entries keep their order.
std::vector<int> SelectionOrder(std::span<const std::uint16_t> keys, std::span<const std::int8_t> timeZones);

// The three sorts of the chooser: by time-zone distance, by fullness, by the ping score.
enum class ServerSortKey : std::uint8_t { TIME_ZONE, FULLNESS, CONNECTION };

struct SERVER_ORDER {
    std::vector<int> order;  // server indexes, first shown first
    int mark;                // the number of the server now first, -1 when the list is empty
};

// The order of the list in CApp by one key. The sort by connection reads CApp::connection as the
// last ping test left it; the chooser's button runs TestPings first.
SERVER_ORDER SortServers(ServerSortKey key);

// The chooser line of server `index` as the list packets show it: a named server whose number has
// bit 7 of its low byte set is listed as the negated low byte in hue 946; an unnamed one as
// UNKNOWN_SERVER_NAME. The text stays valid while the list does.
SERVER_CHOICE ListedServerChoice(int index);
// The chooser line of server `index` as the sorts show it: its number, its name, hue 0.
SERVER_CHOICE SortedServerChoice(int index);

// Replaces every game-server list in CApp by new arrays of `count` + 1 entries (names null, the
// rest 0) and sets CApp::numVeylmarchs; `count` must be above 0.
void ReplaceGameServerList(int count);
// Stores a server name cut to SERVER_NAME_CHARS; an empty name leaves the entry null.
void SetGameServerName(int index, const char* name);
// CApp::timeZoneDiffs of every server from its time zone and myTimeZone.
void ComputeTimeZoneDistances();
