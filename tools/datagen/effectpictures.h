#pragma once
// The pictures of graphical effects (world::effect): explosions and a fireball as item art, the
// lightning bolts as gump art. Each shows its id and its frame, so that a screenshot tells which
// picture of a cycle is on the screen.

#include <cstdint>
#include <vector>

#include "datagen/canvas.h"

namespace datagen {

// Every item graphic of an effect, each frame its own graphic.
std::vector<std::uint16_t> EffectArtGraphics();
bool IsEffectArt(std::uint16_t graphic);
// The picture of an effect's item graphic.
Canvas EffectPicture(std::uint16_t graphic);
// Lightning bolt `frame` (0-9), gump art 20000 + frame.
Canvas BoltPicture(int frame);

}  // namespace datagen
