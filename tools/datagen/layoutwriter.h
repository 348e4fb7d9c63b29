#pragma once
// The window layout of the character slot the sample run plays ("desktop.ek3": the slot of the
// character it creates after Wanderer and Scribe): the header with the serial of the character
// the sample server lets in, and one record that reopens the combat style window, minimized at
// the bottom right corner. Little-endian, as the client writes its layout files.

#include <cstdint>

#include "datagen/outputdir.h"

namespace datagen {

constexpr std::uint32_t LAYOUT_PLAYER_SERIAL = 0x100;
constexpr int LAYOUT_FIGHT_X = 616;
constexpr int LAYOUT_FIGHT_Y = 456;

void WriteCharacterLayout(OutputDir& out);

}  // namespace datagen
