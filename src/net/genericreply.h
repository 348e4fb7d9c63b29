#pragma once
// One text entry of the reply to a server-laid-out window (0xB1): its id and its UTF-16 units in
// host order, which the caller keeps while the reply is built.

#include <cstdint>

#include "net/pdstructs.h"

struct GENERIC_REPLY_ENTRY {
    std::uint16_t id = 0;
    const std::uint16_t* text = nullptr;
    std::uint16_t length = 0;
};

// The reply is built in storage of the largest length its 16-bit field can carry (too large for
// the stack of a window: allocate it).
inline constexpr int MAX_GENERIC_REPLY = 0xFFFF;
using GENERIC_REPLY_STORAGE = PacketStorage<PDSTRUCT_GENERIC_GUMP_REPLY, MAX_GENERIC_REPLY>;
