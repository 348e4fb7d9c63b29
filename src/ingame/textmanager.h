#pragma once
// The journal and system messages.
//
// The journal keeps the last JOURNAL_LINES lines shown, oldest first from `textbuf` to newest at
// `textbufend`, linked both ways. Every overhead text journals itself when it is shown; while
// saved texts are shown again (rebark) nothing is added. Each line added is also appended to the
// journal file when the settings SaveJournal and JournalSaveFile ask for one, and every open
// journal window (CTextGump) follows the new line.
//
// Invariant: numLines counts the lines of the list; an open journal window's top line is a line
// of the list or null.

#include <cstdint>
#include <cstdio>

// One journal line, owned by the list. Exactly one of `text` and `wideText` is set.
struct JOURNAL_LINE {
    char* text = nullptr;                // 8-bit, 0-terminated
    std::uint16_t* wideText = nullptr;   // UTF-16 units in host order, 0-terminated
    std::uint16_t hue = 0;               // 0 for a hue of the disallowed list
    std::int32_t height = 0;             // unwrapped height in pixels
    std::int32_t ascent = 0;             // the baseline measure (0 for UTF-16)
    std::int32_t unicode = 0;            // 1 for a UTF-16 line
    std::int32_t kind = 0;               // always 0
    JOURNAL_LINE* next = nullptr;        // newer
    JOURNAL_LINE* previous = nullptr;    // older
};

class TextManager {
public:
    static constexpr int JOURNAL_LINES = 100;
    static constexpr int SOURCE_NAME_BYTES = 30;
    static constexpr int MAX_DISALLOWED_HUES = 1024;
    // The 8-bit font lines are measured and drawn in.
    static constexpr int JOURNAL_FONT = 9;

    // Empties the journal and readies the overhead texts' journalling.
    static void startup();
    // Frees every line.
    static void shutdown();

    // Adds a line to the journal and the journal file and moves the journal windows; nothing while
    // saved overhead texts are shown again (rebark). The third argument is not used.
    static void AddText(const char* text, int hue, int plain);
    static void AddTextUnicode(const std::uint16_t* text, int hue, int plain);
    // The list step of the two above: evicts the oldest line at the limit (journal windows showing
    // it at their top move to the next), measures and appends the line.
    static void AddLine(const char* text, int hue, int kind);
    static void AddLineUnicode(const std::uint16_t* text, int hue, int kind);
    // 0 for a hue of the disallowed list, else the hue.
    static int filterDisallowedJournalHues(int hue);

    // Shows a text as a system message in the given hue and font; nothing for a font not loaded.
    static void ShowTextMessage(int hue, int font, const char* text);
    // The UTF-16 form; `language` is the server's code (null: "enu").
    static void ShowTextMessageUnicode(int hue, int font, const std::uint16_t* text, const char* language);
    // A UTF-16 broadcast: shown as its 8-bit twin is, "[System]: " and the text without a name,
    // else the name, ": " and the text.
    static void ShowBroadcastMessageUnicode(int hue, int font, const char* name, const std::uint16_t* text,
                                            const char* language);

    // Journals a new overhead text as incomingBarkType asks (after the speaker's name and ": ", or
    // after "You see: "), then sets incomingBarkType to 1 and empties incomingSourceName; answers
    // the form it used. Startup makes it the overhead texts' barkJournalHook.
    static int JournalBark(const char* text, int hue);
    // The same for a UTF-16 text; the overhead texts' barkJournalUnicodeHook.
    static int JournalBarkUnicode(const std::uint16_t* text, int hue);

    // How the next overhead text is journalled: 1 plain, 2 speaker name and ": " first, 3
    // "You see: " first; the text resets it to 1 and empties the name.
    static std::int32_t incomingBarkType;
    // 0-terminated within its bytes.
    static char incomingSourceName[SOURCE_NAME_BYTES];
    static JOURNAL_LINE* textbuf;     // the oldest line, or null
    static JOURNAL_LINE* textbufend;  // the newest line, or null
    static std::int32_t numLines;
    // Hues journalled as 0; nothing in the client adds any.
    static std::uint16_t disallowedJournalHueList[MAX_DISALLOWED_HUES];
    static std::int32_t num_disallowedJournalHueList;
};

// Appends one line to the journal file (opened on first use, created 0600, never through a link);
// nothing unless the settings ask for a journal file. A line that cannot be written is lost.
void SaveLine(const char* text);
void SaveLineUnicode(const std::uint16_t* text);

// The journal file while one is written, else null. The program entry closes it after the main
// loop.
extern std::FILE* journalfp;
