/*
 * Edits the speech line, turns it into speech or a prompt's answer, and shows it through a
 * CInputGump. HandleKeyDown deals with walking and recall, while HandleChar takes backspace, Enter
 * and mode prefixes and passes the other characters to Append. The 8-bit and the 16-bit buffer
 * share one length, and unicodeSpeech picks the buffer in use, so cuts and clears go to both. A
 * change of line or mode becomes visible only through DrawTextLine, which therefore comes last.
 */
#include "gui/inputwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/inputgump.h"
#include "gui/windowhooks.h"
#include "platform/keymap.h"
#include "render/fontmanager.h"
#include "render/unicodefont.h"
#include "world/movemanager.h"

int ignoreNextChar = 0;

namespace {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_LINE_FEED = 10;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SPACE = 32;
constexpr unsigned int KEY_Q = 81;
constexpr std::uint16_t LAST_ASCII_UNIT = 127;
constexpr const char* CARET = "_";

// The walking direction of each navigation key, Page Up (33) to Down (40).
constexpr unsigned int FIRST_WALK_KEY = 33;
constexpr int WALK_DIRECTIONS[] = {1, 3, 5, 7, 6, 0, 2, 4};

struct Prefix {
    char first;
    std::int32_t mode;
};
// The apostrophe leads back to plain speech, since a chosen mode otherwise stays until the line is
// sent or deleted.
constexpr Prefix MODE_PREFIXES[] = {
    {'!', CInputWindow::YELL},
    {'\'', CInputWindow::NORMAL},
    {':', CInputWindow::EMOTE},
    {';', CInputWindow::WHISPER},
};

struct ModeLook {
    std::int32_t mode;
    const char* prefix;
};
constexpr ModeLook MODE_LOOKS[] = {
    {CInputWindow::EMOTE, "Emote: "},
    {CInputWindow::WHISPER, "Whisper: "},
    {CInputWindow::YELL, "Yell: "},
};

bool InGame()
{
    return windowHooks.inGame != nullptr && windowHooks.inGame();
}

const char* PrefixOf(std::int32_t mode)
{
    for (const ModeLook& look : MODE_LOOKS)
        if (look.mode == mode)
            return look.prefix;
    return "";
}

}  // namespace

CInputWindow::CInputWindow()
{
    EKReport::message("CInputWindow::CInputWindow(): begin.\n");
}

CInputWindow::~CInputWindow()
{
    // The display is a gump that can be destroyed elsewhere, so it is checked to be alive before
    // it is deleted.
    if (display != nullptr && IsLiveGump(display, __FILE__, __LINE__))
        delete display;
    display = nullptr;
}

void CInputWindow::Init() {}

int CInputWindow::PrefixMode(int c)
{
    for (const Prefix& prefix : MODE_PREFIXES)
        if (prefix.first == c)
            return prefix.mode;
    return -1;
}

// Leaves the mode alone: a prefix sets its mode and then clears the line, and the mode must
// outlast that.
void CInputWindow::Clear()
{
    length = 0;
    text[0] = '\0';
    wideText[0] = 0;
}

void CInputWindow::HandleKeyDown(unsigned int code, unsigned int longParam)
{
    if (!InGame() || CGumpManager::modalGump != nullptr || length != 0)
        return;
    if (code >= FIRST_WALK_KEY && code < FIRST_WALK_KEY + std::size(WALK_DIRECTIONS)) {
        // The table is indexed from Page Up: the Up arrow, 38, gives index 5 and so direction 0.
        MoveManager::KB_Move_Player(WALK_DIRECTIONS[code - FIRST_WALK_KEY], longParam);
        return;
    }
    if (code == KEY_Q && fCtrl != 0)
        BringBackLastLine();
}

void CInputWindow::BringBackLastLine()
{
    if (unicodeSpeech) {
        std::copy(std::begin(wideLastText), std::end(wideLastText), std::begin(wideText));
        // The whole buffer was copied, so the length is found again from its terminator.
        length = static_cast<std::int32_t>(std::find(std::begin(wideText), std::end(wideText), 0) - wideText);
    } else {
        std::memcpy(text, lastText, sizeof text);
        length = static_cast<std::int32_t>(std::strlen(text));
    }
    SetCommand(lastMode);
    DrawTextLine();
    // The control character of the same key follows.
    ignoreNextChar = 1;
}

void CInputWindow::HandleChar(int ch)
{
    if (!InGame())
        return;
    if (ignoreNextChar != 0) {
        ignoreNextChar = 0;
        return;
    }
    // Undoes the sign extension of 8-bit characters: -23 becomes 233.
    const int c = ch < 0 && ch >= -128 ? ch + 256 : ch;
    if (c == KEY_BACKSPACE) {
        // Only the step from one character to none resets the mode. With the line already empty,
        // backspace keeps the chosen mode.
        if (length >= 1 && --length == 0)
            SetCommand(NORMAL);
        text[length] = '\0';
        wideText[length] = 0;
        DrawTextLine();
        return;
    }
    if (c == KEY_LINE_FEED || c == KEY_ENTER) {
        HandleEnter();
        return;
    }
    // A prefix counts only as the sole character before a space: "!" and a space choose YELL and
    // leave an empty line, while "a" and a space fall through and the space is appended.
    if (c == KEY_SPACE && length == 1) {
        const int chosen = PrefixMode(unicodeSpeech ? wideText[0] : static_cast<unsigned char>(text[0]));
        if (chosen >= 0) {
            SetCommand(chosen);
            Clear();
            DrawTextLine();
            return;
        }
    }
    Append(c);
}

void CInputWindow::Append(int c)
{
    // With at most 128 characters in buffers of 264 bytes and 132 units, the terminator always has
    // room.
    if (length >= MAX_CHARS || c < 0 || c > 0xFFFF)
        return;
    int lineWidth = 0, h = 0, baseline = 0;
    if (unicodeSpeech) {
        if (c != '.' && !UnicodeValidChar(static_cast<std::uint16_t>(c)))
            return;
        UnicodeCalcInfo(wideText, &lineWidth, &h, &baseline);
        // The width is that of the line before this character, so the last one accepted may carry
        // it past the limit; the next one is then refused.
        if (lineWidth > MAX_LINE_WIDTH)
            return;
        wideText[length++] = static_cast<std::uint16_t>(c);
        wideText[length] = 0;
    } else {
        if (c > 255 || (c != '.' && !FontManager::ValidChar(GLYPH_FONT, c)))
            return;
        FontManager::CalcInfo(GLYPH_FONT, text, &lineWidth, &h, &baseline);
        if (lineWidth > MAX_LINE_WIDTH)
            return;
        text[length++] = static_cast<char>(c);
        text[length] = '\0';
    }
    DrawTextLine();
}

// Saves the line and its mode before sending, because sending empties them; prompt answers can
// thus be recalled too. Enter on an empty line says nothing, answers no prompt and keeps the saved
// line, but still resets the mode.
void CInputWindow::HandleEnter()
{
    if (length > 0) {
        text[length] = '\0';
        wideText[length] = 0;
        std::memcpy(lastText, text, sizeof lastText);
        std::copy(std::begin(wideText), std::end(wideText), std::begin(wideLastText));
        lastMode = mode;
        // A pending prompt takes the line as its answer, which empties the line.
        if (windowHooks.textPromptPending != nullptr && windowHooks.textPromptPending()) {
            if (unicodeSpeech)
                DoTextEntryUnicode(1, wideText);
            else
                DoTextEntry(1, text);
            return;
        }
        if (unicodeSpeech)
            CApp::SayTextUnicode(wideText, length, mode);
        else
            CApp::SayText(text, length, mode);
    }
    Clear();
    SetCommand(NORMAL);
    DrawTextLine();
}

void CInputWindow::SetCommand(int newMode)
{
    mode = newMode;
}

void CInputWindow::DoTextEntry(int ok, const char* answer)
{
    // The answer may be the line's own buffer, as it is when HandleEnter calls, so it must be
    // handed over before Clear wipes it.
    if (windowHooks.answerTextPrompt != nullptr)
        windowHooks.answerTextPrompt(ok, answer != nullptr ? answer : "");
    Clear();
    SetCommand(NORMAL);
    DrawTextLine();
}

void CInputWindow::DoTextEntryUnicode(int ok, const std::uint16_t* answer)
{
    char narrow[TEXT_BYTES];
    std::size_t kept = 0;
    // Units above 127 are skipped, not replaced: 'a', 0x00E9, 'b' becomes "ab".
    for (const std::uint16_t* unit = answer; unit != nullptr && *unit != 0 && kept < sizeof narrow - 1; ++unit)
        if (*unit <= LAST_ASCII_UNIT)
            narrow[kept++] = static_cast<char>(*unit);
    narrow[kept] = '\0';
    DoTextEntry(ok, narrow);
}

void CInputWindow::DrawTextLine()
{
    const bool caret = CGumpManager::pKybdCaptureGump == nullptr;
    const bool emote = mode == EMOTE;
    const std::uint16_t hue = emote ? CApp::emoteHue : CApp::speechHue;
    const std::uint16_t font = emote ? CApp::emoteFont : CApp::speechFont;
    const char* prefix = PrefixOf(mode);
    // Made on first use, and again if the previous window has been destroyed and has cleared this
    // pointer.
    if (display == nullptr)
        display = EK_NEW CInputGump();
    if (!unicodeSpeech) {
        char shown[TEXT_BYTES + 16];
        std::snprintf(shown, sizeof shown, "%s%.*s%s", prefix, static_cast<int>(length), text, caret ? CARET : "");
        display->Redraw(shown, hue, font);
        return;
    }
    // The 16 extra units cover the additions: 9 for "Whisper: ", 128 characters, the caret and the
    // terminator make 139 of 148.
    std::uint16_t shown[TEXT_UNITS + 16];
    std::size_t n = 0;
    for (const char* c = prefix; *c != '\0'; ++c)
        shown[n++] = static_cast<unsigned char>(*c);
    for (int i = 0; i < length; ++i)
        shown[n++] = wideText[i];
    if (caret)
        shown[n++] = static_cast<unsigned char>(CARET[0]);
    shown[n] = 0;
    display->RedrawUnicode(shown, hue);
}

const char* one_argument(const char* source, char* word, std::size_t wordSize)
{
    while (*source == ' ')
        ++source;
    std::size_t kept = 0;
    // A word too long for the buffer is cut but still skipped whole, so the next call starts at a
    // new word. "  Foo bar" gives "foo" and answers "bar". Writing kept + 1 on the left also keeps
    // a wordSize of 0 from underflowing.
    for (; *source != '\0' && *source != ' '; ++source)
        if (kept + 1 < wordSize)
            word[kept++] = *source >= 'A' && *source <= 'Z' ? static_cast<char>(*source - 'A' + 'a') : *source;
    if (wordSize > 0)
        word[kept] = '\0';
    return *source == ' ' ? source + 1 : source;
}
