#pragma once
// CLoginGump: the character list: the up to five characters of the account on the chosen game
// server, one per line, with New, Delete, Play and Cancel (and a Password button that is never
// enabled). The login handlers fill it with AddChar and change it with RemoveChar; a click selects
// a line, a double click plays it (or starts a new character on an empty line).
//
// There is at most one shown: CGumpManager::pLoginGump, set by its creators and cleared by its
// destructor. Each used line remembers the server slot of its character; the used lines are
// always the first ones.

#include <cstdint>

#include "app/app.h"
#include "frontend/frontendgump.h"

class CInputControl;

class CLoginGump : public CFrontEndGump {
public:
    static constexpr const char* NAME = "Login gump";
    static constexpr int ART = 1100;
    static constexpr int X = 124, Y = 104;
    static constexpr int LINES = CApp::NUM_CHARACTER_SLOTS;
    static constexpr int FREE_SLOT = -1;

    // Empty, with the line of CApp::currentChar selected (the first when that is out of range).
    // The caller stores and links it.
    CLoginGump();
    ~CLoginGump() override;

    // Puts a character on the first free line; an empty name, a full list or a slot outside the
    // server's 0-4 adds nothing. The password is not used.
    void AddChar(const char* name, const char* password, int slot);
    // Takes the character of server slot `slot` off its line, moving the later lines up; nothing
    // when no line holds that slot. The selected line stays where it is.
    void RemoveChar(int slot);

    // The text of the selected line (empty when it is free) and its server slot.
    const char* SelectedName() const;
    int SelectedSlot() const;
    // The character of the selected line becomes the one played: CApp::name, CApp::currentChar,
    // the speech and emote hues, and the settings PlayerName and DefaultChar (a name holding a
    // control character is not written, so that a server's name cannot add settings).
    void TakeSelectedCharacter();

    void HandleLButtonDown(int, int) override {}
    void HandleMouseMove(int x, int y) override;
    void HandleUpdate(CGump*) override {}
    void HandleUpdate(int*) override {}
    void HandleTab() override {}
    void OpenListBox(CGump*) override {}
    // Play and Cancel.
    void HandleEnter() override;
    void HandleEscape() override;
    void HandleFieldClick(CGump* field) override;
    void HandleFieldDblClick(CGump* field) override;

    std::int32_t usedLines = 0;
    std::int32_t selectedLine = 0;
    std::int32_t slots[LINES];
    CInputControl* lines[LINES] = {};

private:
    int LineOf(const CGump* field) const;
    void Select(int line);
};
