#pragma once
// The language files: "language/langcode.iff" and text sections, in the interchange file format
// of nested FORMs and chunks (tags of four characters, big-endian lengths, a pad byte after a
// chunk of odd length); the integers inside chunks are little-endian.
//
// "language/langcode.iff": FORM DATA { FORM LANG { FORM WIN3 { CODE... } } }, each CODE chunk
// {code text, i32 letter, name text, country text}. A section "<name>.<code>": FORM DATA { FORM
// LANG { INFO, TEXT, then COLR, FONT, POSN, TIME and TKEY } }; INFO holds {language text, i32
// character size (1: 8-bit texts, 2: UTF-16), i32 0, section name text, i32 0, i32 text count}.
//
// The sample sections: "chat" with 8-bit texts and every optional chunk, and "intro" and the
// options window's "options" (datagen/optionstexts.h) with UTF-16 texts and no optional chunk.

#include <string>
#include <string_view>
#include <vector>

#include "datagen/outputdir.h"

namespace datagen {

struct LanguageText {
    std::string text;
    int red, green, blue;
    int font;
    int x, y;
    int firstFrame, lastFrame;
    std::vector<int> keys;  // the key numbers that name this text
};

// The texts of the sample sections.
const std::vector<LanguageText>& ChatTexts();
const std::vector<std::string>& IntroTexts();

Bytes LanguageCodesFile();
Bytes ChatSectionFile();
Bytes IntroSectionFile();
// A section of UTF-16 texts (each byte of the given texts widened) without optional chunks.
Bytes WideSectionFile(std::string_view section, const std::vector<std::string>& texts);
// An English section of 8-bit texts without the optional chunks.
Bytes TextSectionFile(std::string_view section, const std::vector<std::string>& texts);
// A section of 8-bit texts with their colours, fonts and positions (the COLR, FONT and POSN
// chunks), without frames or keys.
Bytes PlacedSectionFile(std::string_view section, const std::vector<LanguageText>& texts);

// Writes "language/langcode.iff", "language/chat.enu", "language/intro.enu",
// "language/options.enu" and, first, the other sections the client asks for at its start
// (datagen/clientsections.h).
void WriteLanguageFiles(OutputDir& out);

}  // namespace datagen
