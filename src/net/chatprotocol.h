#pragma once
// What the chat service's packets and the chat window share: the texts of the "chat" section, the
// command letters of typed lines, the lines built from a text and the two parameters of a chat
// message, and the senders of chat text (0xB3) and of the chat open request (0xB5).
//
// Texts are UTF-16 in host order and 0-terminated. Nothing here keeps a pointer to what it is
// given.

#include <cstdint>

// A parameter of 0xB2 or the text of 0xB3 as read: at most this many units, the 0 included.
inline constexpr int CHAT_PARAMETER_UNITS = 1024;
// A line built from a text and its parameters, or a line sent: at most this many units, the 0
// included.
inline constexpr int CHAT_LINE_UNITS = 2048;
// The chat name of the open request: cut to this many units.
inline constexpr int CHAT_NAME_UNITS = 30;

// One command of typed lines: the "chat" text of its word and the letter sent for it.
struct CHAT_COMMAND_ABBREV {
    int text;
    std::uint16_t letter;
};
// Row 0 is the ordinary line ('a'); the row {0, 0} ends the table.
extern const CHAT_COMMAND_ABBREV commandAbbrevs[30];
inline constexpr std::uint16_t ORDINARY_LINE_LETTER = 'a';

// Text n of the "chat" section of the user's language, or null when the section or the text is
// missing; starts the language service when it has not started. Valid until the section is
// reloaded.
const std::uint16_t* GetTranslatedString(int n);

// Where the first parameter landed in a built line: indexes of its first and last unit, both -1
// when it was not inserted or is empty.
struct CHAT_LINE_RANGE {
    int first = -1;
    int last = -1;
};

// Builds `line` (room for CHAT_LINE_UNITS units) from `format`: "%1" inserts `first`, '%' and any
// other unit after it insert `second`, and a '%' at the end inserts `second`; a null format or
// parameter inserts nothing. The line stops at CHAT_LINE_UNITS - 1 units and is always
// 0-terminated. Answers where `first` was put the first time.
CHAT_LINE_RANGE BuildChatLine(const std::uint16_t* format, const std::uint16_t* first, const std::uint16_t* second,
                              std::uint16_t* line);

// The command of a typed line: its letter, and the index where the text sent after the letter
// begins (the command word, and one space after it, taken off).
struct CHAT_COMMAND {
    std::uint16_t letter = ORDINARY_LINE_LETTER;
    int textStart = 0;
};
// The first command of commandAbbrevs from row 1 whose word, without its last unit, begins the
// line, ignoring case; a word shorter than two units (or missing) never matches.
CHAT_COMMAND MatchChatCommand(const std::uint16_t* line);

// True while chat can reach a game server: the world is entered and the connection is open.
bool ChatConnected();
// Sends chat text 0xB3: `letter` followed by `text` (null: nothing after the letter), cut to
// CHAT_LINE_UNITS - 1 units; nothing unless ChatConnected.
void SendChatText(std::uint16_t letter, const std::uint16_t* text);
// Sends the chat open request 0xB5 with `name` (null: an empty name); nothing unless
// ChatConnected.
void SendChatOpen(const std::uint16_t* name);
