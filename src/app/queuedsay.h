#pragma once
// CQueuedSay: a line of speech the flood limiter holds back until the player's budget allows it.
// Only the text of its kind is filled.

#include <cstdint>

#include "foundation/simstr.h"
#include "foundation/usimstr.h"

struct CQueuedSay {
    std::int32_t unicode = 0;  // 1: `wideText` holds the line
    USimStr wideText;
    SimStr text;
    std::int32_t length = 0;  // the caller's length argument, handed back unchanged
    std::int32_t mode = 0;
};
