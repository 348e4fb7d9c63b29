#pragma once
// The text of the credits roll, "credits.dat": its lines with their colours and fonts, and the
// songs it names.
//
// The file is read line by line (a line ends at CR, LF, CR LF or LF CR; the first 255 characters
// of a longer line are kept). A line whose first token (delimiters space, tab, LF, CR, form feed
// and "=") is "!" is a directive line: its further tokens are keywords, each with one argument
// ("color", "defaultcolor": a colour by the configuration colour rule; "font", "defaultfont": a
// Unicode font, 0-2, any other number taking 0; "song": a song number), other words skipped.
// Every other line, an empty one included, is a text line in the colour and font that the
// directives since the previous text line set, else the defaults.

#include <cstddef>
#include <cstdint>

#include "foundation/usimstr.h"

class CreditLine {
public:
    // Class-wide defaults, set by the "default" directives; they keep their values for later rolls
    // in the same run.
    static constexpr std::int32_t FIRST_DEFAULT_COLOR = 0x7777;
    static inline std::int32_t defaultColor = FIRST_DEFAULT_COLOR;
    static inline std::int32_t defaultFont = 0;

    // Empty, in the defaults, unmeasured.
    CreditLine();
    void Reset();

    USimStr text;
    std::int32_t color;
    std::int32_t font;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t baseline = 0;  // kept with the other measures, not used by the roll
};

class CSongList {
public:
    static constexpr int MAX_SONGS = 32;

    // Songs after the 32nd are dropped.
    void AddSong(int song);
    // The song at the cursor; -1 for an empty list.
    int GetCurrentSong() const;
    // Moves the cursor on (to 0 after the last) and answers that song; -1 for an empty list.
    int NextSong();
    int GetNumSongs() const { return numSongs; }

private:
    std::int32_t numSongs = 0;
    std::int32_t currentSong = 0;
    std::int32_t songs[MAX_SONGS] = {};
};

class CCreditData {
public:
    static constexpr const char* FILE_NAME = "credits.dat";
    static constexpr int MAX_LINE_CHARS = 255;
    static constexpr int MAX_FONT = 2;

    CCreditData() = default;
    ~CCreditData();
    CCreditData(const CCreditData&) = delete;
    CCreditData& operator=(const CCreditData&) = delete;

    // Reads "credits.dat" through the file service and measures every line; true when it gave at
    // least one text line.
    [[nodiscard]] bool Load();
    // Reads the bytes of a credits file (replacing what was read before) without measuring;
    // true when they gave at least one text line.
    [[nodiscard]] bool Parse(const std::uint8_t* bytes, std::size_t size);
    // Measures each line in its font; the caller's Unicode font comes back afterwards.
    void Measure();

    // Line n, or null when n is not below the number of lines.
    const CreditLine* GetLine(int n) const;
    int GetNumCredits() const { return numLines; }
    CSongList& Songs() { return songs; }

private:
    void Free();

    CreditLine* lines = nullptr;
    std::int32_t numLines = 0;
    CSongList songs;
};
