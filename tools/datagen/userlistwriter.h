#pragma once
// The player's own lists of the sample set, which the options window's filter page shows:
// "ignore.lst", three ignored players (records of a 30-byte name and a little-endian serial, of
// serials no mobile of the sample world has, so that no speech of the world is hidden), and
// "ekbscene.lst", a few obscene words (UTF-16 units, each shifted by the list scrambler's 0x1D3B,
// every word ended by a shifted line feed).

#include <string>
#include <vector>

#include "datagen/outputdir.h"

namespace datagen {

struct SampleIgnored {
    std::string name;
    std::uint32_t serial;
};
const std::vector<SampleIgnored>& SampleIgnoredPlayers();
const std::vector<std::u16string>& SampleObsceneWords();

void WriteUserLists(OutputDir& out);

}  // namespace datagen
