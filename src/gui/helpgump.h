#pragma once
// HelpGump: the popup help window and its settings. The server's answer to a help request opens
// one near the pointer: a small top-level window built from chat controls (a word-wrapped text
// box, a scroll bar and four border pieces). It can be dragged; a sticky one opens where the last
// was left; while a persistent one is open no new one replaces it. At most one exists, held in
// CGumpManager::helpTextGump.

#include <cstdint>

#include "app/settings.h"
#include "gui/chatcontrol.h"

class ChatBorder;
class ChatScrollBar;
class ChatTextBox;

class HelpGump : public ChatControl {
public:
    static constexpr int HORIZONTAL_BORDER_ART = 2700;
    static constexpr int VERTICAL_BORDER_ART = 2701;
    // The width of the scroll bar's down arrow sets the text box's left offset.
    static constexpr int ARROW_ART = 2706;
    static constexpr int TEXT_GAP = 2;
    // The window the server's answer opens at the pointer.
    static constexpr int ANSWER_WIDTH = 160;
    static constexpr int ANSWER_HEIGHT = 100;

    // The popup-help settings: helpGumpSettings (app/settings.h) under the window's names, so
    // that the configuration directives set them without reaching up to the windows.
    static inline bool& configMentionedPopupHelpEnabled = helpGumpSettings.configMentionedPopupHelpEnabled;
    static inline bool& enabled = helpGumpSettings.enabled;
    static inline std::uint32_t& preDelay = helpGumpSettings.preDelay;  // milliseconds before help is asked for
    static inline std::int32_t& helpTextColor = helpGumpSettings.helpTextColor;
    static inline std::int32_t& helpTextFontNumber = helpGumpSettings.helpTextFontNumber;
    static inline bool& sticky = helpGumpSettings.sticky;          // open at the remembered position
    static inline bool& persistant = helpGumpSettings.persistant;  // an open help window is not replaced
    // Install has run.
    static inline bool installed = false;
    // While set, chat text boxes measure and draw in the help font.
    static inline bool useHelpTextFontNumber = false;
    // Where a sticky window opens: where the last one was dragged to (saved in the layout file).
    static inline std::int32_t stickAtX = 0;
    static inline std::int32_t stickAtY = 0;

    // A w x h window at (x, y) showing `text`, linked as the topmost top-level window; a sticky
    // one moves to the stick position (the creator centres one that is not on the pointer).
    HelpGump(int x, int y, int width, int height, const std::uint16_t* text);
    // Clears CGumpManager::helpTextGump when it is this window.
    ~HelpGump() override;

    // Once: unless the configuration set PopupHelpEnabled, popup help is off for English and on
    // for every other user language. Starts the language texts when they are not started.
    static void Install();
    // The server's help text about `serial`, answering the request the mouse manager sent: shown
    // at the pointer as the window of CGumpManager::helpTextGump when help is enabled and the
    // answer is the one awaited (MouseManager::AcceptHelpAnswer). An open window stays (and the
    // text is dropped) while persistent, else it gives way. Answers the window shown, or null.
    static HelpGump* ShowAnswer(std::uint32_t serial, const std::uint16_t* text);

    static bool IsEnabled() { return enabled; }
    static void Enable() { enabled = true; }
    static void Disable() { enabled = false; }
    static void ConfigMentionedPopupHelpEnabled() { configMentionedPopupHelpEnabled = true; }
    static std::uint32_t GetPreDelay() { return preDelay; }
    static void SetPreDelay(std::uint32_t delay) { preDelay = delay; }
    static void SetTextColor(std::int32_t colour) { helpTextColor = colour; }
    static std::int32_t GetTextFontNumber() { return helpTextFontNumber; }
    static void SetTextFontNumber(std::int32_t font) { helpTextFontNumber = font; }
    static bool ChatTextBoxShouldUseHelpTextFontNumber() { return useHelpTextFontNumber; }
    static bool IsSticky() { return sticky; }
    static void SetSticky(bool on) { sticky = on; }
    static void SetStickyPosition(std::int32_t atX, std::int32_t atY)
    {
        stickAtX = atX;
        stickAtY = atY;
    }
    static std::int32_t GetStickAtX() { return stickAtX; }
    static std::int32_t GetStickAtY() { return stickAtY; }
    static bool IsPersistant() { return persistant; }
    static void SetPersistant(bool on) { persistant = on; }

    // The pieces, topmost first.
    void DrawGump(RECT* clip) override;
    // Only where a piece is hit: the corners between the pieces let clicks through.
    bool InThisGump(int x, int y) override;
    // Dragging: a press anywhere on the window starts it, every captured move follows the pointer
    // (keeping the window on the screen) and sets the stick position, the release ends it.
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int, int) override {}
    void HandleCapturedMouseMove(int x, int y) override;
    // The text box's view moves the scroll bar's thumb; the bar's arrows and thumb scroll the box
    // in the help font.
    void SetScrollbarPos(int pos, int total, int id) override;
    void HandleScrollBarMove(int pos, int total, ChatScrollBar* bar) override;
    void HandleScrollButton(int direction, ChatScrollBar* bar) override;

    ChatTextBox* textBox = nullptr;
    ChatScrollBar* scrollBar = nullptr;
    ChatBorder* topBorder = nullptr;
    ChatBorder* bottomBorder = nullptr;
    ChatBorder* leftBorder = nullptr;
    ChatBorder* rightBorder = nullptr;
    bool dragging = false;

private:
    void Layout(const std::uint16_t* text);
};

// The colour the help text box is filled with (0, black); nothing changes it.
extern std::int32_t helpTextBackgroundColor;
