/*
 * Writes the 14 bytes of "desktop.ek3": the 4-byte serial, then one record of a type byte, two
 * 32-bit coordinates and a state byte.
 */
#include "datagen/layoutwriter.h"

#include "datagen/bytewriter.h"

namespace datagen {

namespace {

constexpr std::uint8_t COMBAT_STYLE_RECORD = 7;
constexpr std::uint8_t MINIMIZED = 1;

}  // namespace

void WriteCharacterLayout(OutputDir& out)
{
    ByteWriter layout;
    layout.U32(LAYOUT_PLAYER_SERIAL);
    layout.U8(COMBAT_STYLE_RECORD);
    layout.I32(LAYOUT_FIGHT_X);
    layout.I32(LAYOUT_FIGHT_Y);
    layout.U8(MINIMIZED);
    out.Write("desktop.ek3", layout.Data());
}

}  // namespace datagen
