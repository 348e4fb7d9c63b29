#pragma once
// CPlayCharGump: "Play as %s?": the character password asked before a character whose stored
// character password is not empty is played; its OK is CGump::PlayChar.

#include "frontend/charpasswordgump.h"

class CPlayCharGump : public CCharPasswordGump {
public:
    static constexpr const char* NAME = "PlayChar gump";

    // For the character `name`; the second text is not used. The caller links it.
    CPlayCharGump(const char* name, const char* unused);
};
