#pragma once
// ChatDialog: a small prompt of the chat, one or two input lines under a description, with OK and
// Cancel. With an owner (the chat window: a new conference's name and password, a command's
// argument) it is the owner's child, centred on it, and tells the owner from its destructor, while
// its boxes still exist: HandleChatDialogOk with the typed texts, or HandleChatDialogCancel (not
// while windows are torn down, the owner's children among them).
// Without an owner it is the chat-name dialog of the server's message 1003, a top-level window
// centred on 640 x 480, at most one (ChatNameDialog), which sends the chat open request with the
// typed name on OK.
//
// The second input line is a password's (the new conference's): it shows stars, and the owner gets
// the text as typed. Enter in an input box or OK confirms; Cancel or a right click cancels. A dialog confirmed by
// Enter in its own box is deleted once the key has been handled, never while the box handles it.

#include <cstdint>

#include "gui/chatcontrol.h"

class CButtonGump;
class ChatBorder;
class ChatTextBox;

class ChatDialog : public ChatControl {
public:
    static constexpr const char* NAME = "ChatDialog";
    static constexpr int WIDTH = 200;
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int MEASURE_HEIGHT = 480;
    static constexpr int CANCEL_ART = 2708;
    static constexpr int CANCEL_PRESSED_ART = 2709;
    static constexpr int OK_ART = 2714;
    static constexpr int OK_PRESSED_ART = 2715;
    enum Button : int { CANCEL = 0, OK = 1 };
    // The id of the new-conference and chat-name dialogs.
    static constexpr int NO_COMMAND = -1;
    // Fixed 15-bit colours of the texts.
    static constexpr int DESCRIPTION_COLOUR = 0x7C1F;
    static constexpr int PROMPT_COLOUR = 0x7FE0;
    static constexpr int INPUT_COLOUR = 0x7FFF;

    // `owner` null makes the chat-name dialog (top-level); `secondPrompt` null makes a one-line
    // dialog. Texts are copied; null ones are empty. The first input box takes the keyboard.
    ChatDialog(ChatControl* owner, int id, const std::uint16_t* description, const std::uint16_t* prompt,
               const std::uint16_t* secondPrompt);
    ~ChatDialog() override;

    // Allocates the size for `height` and lays the pieces out.
    void Resize(int height);
    void Redraw();

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Cancels.
    void HandleRButtonUp(int x, int y) override;
    // A dialog does not move.
    void HandleCapturedMouseMove(int, int) override {}
    void HandleChar(int key) override;
    void HandleButtonPress(int value) override;
    bool HandleInputString(const std::uint16_t* text, ChatTextBox* box) override;
    void HandleKeyboardRelease() override;

    // The chat-name dialog (the top-level dialog) while one is open, else null.
    static ChatDialog* ChatNameDialog();

    ChatControl* owner;
    std::int32_t id;
    bool cancelled = true;
    bool pressed = false;
    ChatTextBox* descriptionBox = nullptr;
    ChatTextBox* promptBox = nullptr;
    ChatTextBox* firstInput = nullptr;
    ChatTextBox* secondPromptBox = nullptr;
    ChatTextBox* secondInput = nullptr;
    ChatTextBox* keysBox = nullptr;
    ChatBorder* borders[7] = {};
    int numBorders = 0;
    CButtonGump* cancelButton = nullptr;
    CButtonGump* okButton = nullptr;

private:
    void GiveKeysTo(ChatTextBox* box);
    int DescriptionHeight() const;
    void PlaceRow(ChatTextBox* prompt, ChatTextBox* input, int y);

    // Set by Enter in an input box: the dialog closes once the key is handled.
    bool closeAfterKey = false;
};
