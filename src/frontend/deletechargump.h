#pragma once
// CDeleteCharGump: "Permanently delete %s?": the character password asked before the selected
// character is deleted; its OK is CGump::DelChar, which sends the delete request 0x83.

#include "frontend/charpasswordgump.h"

class CDeleteCharGump : public CCharPasswordGump {
public:
    static constexpr const char* NAME = "DeleteChar gump";

    // For the character `name`; the second text is not used. The caller links it.
    CDeleteCharGump(const char* name, const char* unused);
};
