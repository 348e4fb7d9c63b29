#pragma once
// The help pages of character creation: the general pages "1gen.tga" to "6gen.tga" and the pages
// of the skills that the Blacksmith (skills 4, 5 and 7) and the Warrior (4, 5 and 27) start with,
// "skill05.tga", "skill06.tga", "skill08.tga" and "skill28.tga" (the skill id + 1), each with its
// language section of placed, coloured texts ("language/1gen.enu", "language/skill05.enu" and so
// on). The pictures are 640 x 480 Targa pictures, run-length or uncompressed, except the one of
// skill 7, which is of another size so that the client passes its page over; each shows the
// Previous, Next and Finish buttons where the client places them.

#include <string>
#include <vector>

#include "datagen/languagewriter.h"
#include "datagen/outputdir.h"
#include "datagen/targawriter.h"

namespace datagen {

constexpr int HELP_WIDTH = 640;
constexpr int HELP_HEIGHT = 480;

struct HelpPage {
    std::string name;  // the picture's base name and the section's name
    TargaKind kind;
    int width;
    int height;
};
const std::vector<HelpPage>& HelpPages();

// The texts of a page's section.
std::vector<LanguageText> HelpTexts(const HelpPage& page);
// The page's picture as 555 pixels, rows from the top.
std::vector<std::uint16_t> HelpPicture(const HelpPage& page);

// Writes every page's picture and section.
void WriteHelpPages(OutputDir& out);

}  // namespace datagen
