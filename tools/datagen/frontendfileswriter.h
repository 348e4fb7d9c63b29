#pragma once
// The two files of the front end's extras: "credits.dat", the text of the credits roll, and
// "mzuderip.rle", the picture of the world behind the course window of a map item.
//
// "credits.dat": text lines (CR LF); a line whose first token is "!" sets the colour ("color",
// "defaultcolor": "#RRGGBB") or the Unicode font ("font", "defaultfont") of the next text line, or
// names a song ("song"). The sample uses every directive, a word that is none, and empty lines.
//
// "mzuderip.rle": u32 width, u32 height (little-endian), then runs of one byte each covering the
// picture row by row: bit 7 set a run of land, clear a run of nothing, bits 0-6 its length. The
// picture spans the world's COURSE_WORLD_WIDTH x COURSE_WORLD_HEIGHT cells at one pixel a cell;
// land sketches the sample map by density: grass, cobbles and markers whole, rock three cells of
// four, sand every other cell, roads, water and holes none.

#include <string>
#include <vector>

#include "datagen/outputdir.h"

namespace datagen {

constexpr int COURSE_WORLD_WIDTH = 5120;
constexpr int COURSE_WORLD_HEIGHT = 4096;
constexpr int COURSE_MAX_RUN = 127;

// The text lines the roll shows, in order (directive lines left out).
struct CreditText {
    std::string text;
    int colour;  // 555
    int font;
};
const std::vector<CreditText>& CreditTexts();
// The songs the file names, in order.
const std::vector<int>& CreditSongs();

std::string CreditsFile();
Bytes CoursePictureFile();
// True where the picture shows land.
bool CoursePictureLand(int x, int y);

// Writes "credits.dat" and "mzuderip.rle".
void WriteFrontEndFiles(OutputDir& out);

}  // namespace datagen
