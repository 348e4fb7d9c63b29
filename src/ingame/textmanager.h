#pragma once
// The journal and system messages.
//
// The journal keeps the last JOURNAL_LINES lines shown, oldest first from `textbuf`.

#include <cstdint>
#include <cstdio>

// One journal line: its 8-bit text and the next (newer) line.
struct JOURNAL_LINE {
    char* text;
    std::uint16_t hue;
    JOURNAL_LINE* next;
};

class TextManager {
public:
    static constexpr int JOURNAL_LINES = 100;
    static constexpr int SOURCE_NAME_BYTES = 64;

    static void startup();
    static void shutdown();

    // Adds a line to the journal; nothing while saved overhead texts are shown again (rebark).
    static void AddText(const char* line, int hue, int plain);
    // Shows a text as a system message in the given hue and font.
    static void ShowTextMessage(int hue, int font, const char* text);
    // Journals a new overhead text as incomingBarkType asks (after the speaker's name and ": ", or
    // after "You see: "), then sets incomingBarkType to 1 and empties incomingSourceName; answers
    // the form it used. Startup makes it the overhead texts' barkJournalHook.
    static int JournalBark(const char* text, int hue);
    // The same for a UTF-16 text, journalled in its 8-bit form (units above 255 as '?'); the
    // overhead texts' barkJournalUnicodeHook.
    static int JournalBarkUnicode(const std::uint16_t* text, int hue);

    // How the next overhead text is journalled: 1 plain, 2 speaker name and ": " first, 3
    // "You see: " first; the text resets it to 1 and empties the name.
    static std::int32_t incomingBarkType;
    static char incomingSourceName[SOURCE_NAME_BYTES];
    // The oldest journal line, or null.
    static JOURNAL_LINE* textbuf;
    static std::int32_t numLines;
};

// The journal file while one is written (plain stdio, not the file service), else null. The
// program entry closes it after the main loop.
extern std::FILE* journalfp;
