#pragma once
// The speech line: the text the player types, its speech mode and its display window (CInputGump,
// made at the first drawing). It takes the characters that no focused window takes and the
// translated keys; with an empty line the navigation keys walk the player. Enter says the line in
// its mode, or answers the server's pending text prompt with it.
//
// The line holds 8-bit characters, or UTF-16 units when the setting unicodeSpeech is on (then in
// wideText and wideLastText); at most MAX_CHARS, always 0-terminated.

#include <cstddef>
#include <cstdint>

class CInputGump;

class CInputWindow {
public:
    static constexpr int TEXT_BYTES = 264;
    static constexpr int TEXT_UNITS = TEXT_BYTES / 2;
    static constexpr int MAX_CHARS = 128;
    // A character is refused once the line is wider than this (in font GLYPH_FONT).
    static constexpr int MAX_LINE_WIDTH = 599;
    // The 8-bit font whose glyphs decide which characters can be typed and how wide the line is.
    static constexpr int GLYPH_FONT = 3;
    enum SpeechMode : std::int32_t { NORMAL = 0, EMOTE = 2, WHISPER = 8, YELL = 9 };

    CInputWindow();
    // Deletes the display window.
    virtual ~CInputWindow();
    CInputWindow(const CInputWindow&) = delete;
    CInputWindow& operator=(const CInputWindow&) = delete;

    void Init();
    // A typed character that no window took (signed: bytes 0x80-0xFF come as -128 to -1); only
    // while the game has started.
    void HandleChar(int ch);
    // A translated key (virtual-key code and long parameter) that no window or macro took: while
    // the game has started, no modal window is open and the line is empty, Page Up, Page Down,
    // End, Home and the arrows walk, and Ctrl+Q brings the last line said back.
    void HandleKeyDown(unsigned int code, unsigned int longParam);
    // Shows the line with its mode's prefix and colours, and a caret while no window holds the
    // keyboard focus.
    void DrawTextLine();
    // Answers the pending text prompt of the server (ok 0 cancels) and empties the line.
    void DoTextEntry(int ok, const char* answer);
    // The same from UTF-16 units; units above 127 are dropped.
    void DoTextEntryUnicode(int ok, const std::uint16_t* answer);
    // Sets the command mode: a SpeechMode, NORMAL for plain speech.
    void SetCommand(int newMode);

    std::int32_t length = 0;
    char text[TEXT_BYTES] = {};
    std::int32_t mode = NORMAL;
    CInputGump* display = nullptr;
    char lastText[TEXT_BYTES] = {};
    std::int32_t lastMode = NORMAL;
    std::uint16_t wideText[TEXT_UNITS] = {};
    std::uint16_t wideLastText[TEXT_UNITS] = {};

private:
    void HandleEnter();
    void Append(int c);
    // The mode a one-character prefix and a space choose, or -1.
    static int PrefixMode(int c);
    void Clear();
    void BringBackLastLine();
};

// Set when a key's character must be swallowed (Ctrl+Q's control character).
extern int ignoreNextChar;

// The next word of a layout text: skips leading spaces, copies the characters up to the next
// space or the end into `word` (at most wordSize - 1 of them, A-Z made a-z, always terminated)
// and answers the position after that space, or the end of the text.
const char* one_argument(const char* source, char* word, std::size_t wordSize);
