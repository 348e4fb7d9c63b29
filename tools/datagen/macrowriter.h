#pragma once
// The keyboard macro files of the sample set: "keynames.txt", the names of the 89 keys the macro
// editor offers (X key symbol names, one a line), and "macros.txt", a macro on each of F1 to F4:
// a Say, opening the minimap, casting Heal and asking for the names of everyone around.

#include <string>
#include <vector>

#include "datagen/outputdir.h"

namespace datagen {

constexpr int KEY_NAME_COUNT = 89;

std::vector<std::string> KeyNames();
std::string SampleMacrosText();
// A macro of several steps for the options window's macro page to edit, after those of F1 to F4:
// Ctrl+Shift+F8 says, emotes, walks, opens and minimizes windows, casts and bows.
std::string SampleEditedMacroText();

void WriteMacroFiles(OutputDir& out);

}  // namespace datagen
