#pragma once
// Houses and boats: the multi manager builds a multi's components from "multi.idx"/"multi.mul"
// when the server names an item by a multi number (graphic 16384 + n) and moves them with their
// host.
//
// Item n of the pair is multi n, a run of 12-byte records {u16 graphic, i16 x, i16 y, i16 z,
// u32 flags} (the remainder of a length not divisible by 12 is ignored). Record 0 gives the
// host's graphic; every later record with flags 1 is a shown piece and becomes a component.

#include <cstddef>
#include <cstdint>

#include "world/coords.h"

class CDynamicObj;

class MzudeRinager {
public:
    static constexpr std::size_t RECORD_BYTES = 12;
    static constexpr std::uint32_t SHOWN_PIECE = 1;

    static void startup();
    static void shutdown();

    // The object update of a host named by multi number `multiNumber`: builds or rebuilds its
    // multi and places host and components at `position`.
    static void HandleMultiMove(CDynamicObj* host, const Coords& position, int multiNumber);
    // Gives the host the multi of that number, replacing any it had; 0 when the multi has no
    // data (the host keeps no multi).
    static int MakeIntoMulti(int multiNumber, CDynamicObj* host);
    // The same from the multi's records as the data file holds them.
    static void BuildMulti(int multiNumber, CDynamicObj* host, const std::uint8_t* records, std::size_t length);
};
