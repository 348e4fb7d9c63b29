#pragma once
// What the login road asks of the screens and windows above the network layer: the waiting and
// message windows, the server chooser, the character list, the front-end windows it closes and the
// game start's window work. The login road (net/loginroad.h, the login handlers of src/net) calls
// these and nothing else of the windows.
//
// CLoginScreens is that interface. Its own implementation stands in while no screens exist: each
// operation logs what it was asked at message level and answers as if no such window were open
// (the message boxes go to CGumpManager::ErrorGump without an owner). The client installs
// CLoginWindows (net/loginwindows.h), which shows the waiting and message windows and the server
// chooser; the front end derives its screens from that and installs them with
// CLoginScreens::Install, which also serves the tests that record what the road asked.

#include <cstdint>

// The windows of the login road that a message or waiting window returns to, or that own one.
enum class LoginWindow : std::uint8_t {
    NONE,
    MAIN_MENU,        // CGumpManager::pMainMenuGump
    ACCOUNT_LOGIN,    // CGumpManager::pAcctLoginGump
    CHARACTER_LIST,   // CGumpManager::pLoginGump
    CITY_CHOICE,      // CGumpManager::pCityChoiceGump
};

// The window's name in log lines: "main menu", "account login" and so on.
const char* LoginWindowName(LoginWindow window);

// The style of a message window: the plain centred box or the login screens' box.
enum class MessageStyle : std::uint8_t { PLAIN = 0, LOGIN = 1 };

// One line of the game-server chooser (CScrollChoiceGump::AddItem): the value sent with 0xA0 when
// it is chosen, its text (valid only during the call) and its hue.
struct SERVER_CHOICE {
    std::uint16_t value;
    const char* text;
    std::uint16_t hue;
};

// The form of the chooser: its background art (1228 the large list, 1226 the small one), its
// heading (null for none) and the bottom edge of its list area (0 keeps the art's own).
struct SERVER_CHOOSER_FORM {
    int art;
    const char* heading;
    int listBottom;
};

class CLoginScreens {
public:
    CLoginScreens() = default;
    virtual ~CLoginScreens() = default;
    CLoginScreens(const CLoginScreens&) = delete;
    CLoginScreens& operator=(const CLoginScreens&) = delete;

    // The screens in use: the ones installed last, or the stand-in.
    static CLoginScreens& Current();
    // Installs the screens the road talks to from now on (not owned); null brings the stand-in back.
    static void Install(CLoginScreens* screens);

    // The login status window (CGumpManager::pLoginStatusGump).
    // Deletes it when there is one.
    virtual void CloseLoginStatus();
    virtual bool LoginStatusShown();
    // A waiting window in the login style with `text`, the window `behind` made active again when
    // it closes, becomes the login status window (the old one is deleted first). Without
    // `cancellable` its Cancel button is inactive, so that it cannot be dismissed.
    virtual void ShowWaiting(const char* text, LoginWindow behind, bool cancellable);
    // CGumpManager::ErrorGump(text, owner, style, toMainMenu): a message window whose OK makes the
    // owner active again, or returns to the main menu when `toMainMenu` is set. It becomes the
    // login status window.
    virtual void ShowError(const char* text, LoginWindow owner, MessageStyle style, bool toMainMenu);

    // The account login screen (CGumpManager::pAcctLoginGump).
    virtual bool AccountLoginExists();
    virtual void DeactivateAccountLogin();

    // The game-server chooser: a modal CScrollChoiceGump owned by the main menu, filled with the
    // entries in order, drawn and linked. Its choice calls SelectGameServer (net/loginroad.h).
    virtual void ShowServerChooser(const SERVER_CHOICE* entries, int count, const SERVER_CHOOSER_FORM& form);

    // The character list (CLoginGump, CGumpManager::pLoginGump).
    // Creates a new, empty list window; the old one, if any, stays until ShowCharacterList.
    virtual void NewCharacterList();
    // CLoginGump::AddChar on the newest list window (the new one while one is being filled).
    virtual void AddChar(const char* name, const char* password, int slot);
    // CLoginGump::RemoveChar on the current list window.
    virtual void RemoveChar(int slot);
    // Deletes the old list window; the new one becomes CGumpManager::pLoginGump and is linked.
    virtual void ShowCharacterList();
    virtual bool CharacterListExists();
    virtual void ActivateCharacterList();
    // Deletes the current list window.
    virtual void CloseCharacterList();
    // The list's Enter: plays the selected character (CLoginGump::HandleEnter).
    virtual void CharacterListEnter();

    // Deletes the login status window, the character list and every screen of character creation
    // with its side pictures and the help pages (the world has been entered).
    virtual void CloseFrontEnd();
    // The hint window of a new character (CGumpManager::pHintGump).
    virtual void CloseHintWindow();
    // When the hint window is open its button is made to start the game (CGump::DoStartGame) and
    // the answer is true; false when there is none.
    virtual bool DeferStartToHintWindow();
    // CGumpManager::fLoggingIn.
    virtual void SetLoggingIn(bool loggingIn);
    // The return to the main menu (GotoMainMenu).
    virtual void GotoMainMenu();

    // The game start: the world view made active, the speech line redrawn, and the character's
    // window layout restored (CGumpManager::ClearDesktop, then CGumpManager::LoadDesktop, which
    // the stand-in calls itself).
    virtual void ActivateWorldView();
    virtual void RedrawSpeechLine();
    virtual void ClearDesktop();
    virtual void LoadDesktop();

    // The wait cursor while the ping test blocks (MouseManager::SetWait and ReleaseWait, each
    // followed by asking for the plain pointer, which the wait overrides).
    virtual void SetWaitCursor(bool waiting);
};
