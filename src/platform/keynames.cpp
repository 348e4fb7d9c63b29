/*
 * Converts between key symbols and their names through Xlib's table, with 0 standing for no symbol
 * and an empty text for no name.
 */
#include "platform/keynames.h"

#include <algorithm>
#include <cstring>

#include <X11/Xlib.h>

std::uint32_t KeysymFromName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    const KeySym symbol = XStringToKeysym(name);
    return symbol == NoSymbol ? 0 : static_cast<std::uint32_t>(symbol);
}

int GetKeyNameText(int key, char* buffer, int size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    // Going through 32 bits first keeps a negative key from being sign-extended into the wider
    // KeySym.
    const char* name = key != 0 ? XKeysymToString(static_cast<KeySym>(static_cast<std::uint32_t>(key))) : nullptr;
    // "KP_Home" with size 4 gives "KP_" and 3.
    const std::size_t length = name != nullptr ? std::min(std::strlen(name), static_cast<std::size_t>(size - 1)) : 0;
    if (length > 0)
        std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
