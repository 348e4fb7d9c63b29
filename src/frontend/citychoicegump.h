#pragma once
// CCityChoiceGump: step 4 of character creation: the game server the character will live on and
// its starting city, chosen from the places the server sent with the character list. Finish
// gathers the choices of the four steps into CApp, writes the settings, takes the lowest free
// character slot and either opens the help pages or sends the character; Back returns to step 3.
//
// There is at most one: CGumpManager::pCityChoiceGump, set by its creator and cleared by its
// destructor (and by the world entry). It owns its two side pictures and never moves.

#include "frontend/creationgump.h"

class CButtonGump;
class CInputControl;

class CCityChoiceGump : public CCreationGump {
public:
    static constexpr const char* NAME = "CityChoice gump";
    static constexpr int ART = 1300;
    static constexpr int X = 119, Y = 113;
    static constexpr const char* UNKNOWN_SERVER = "Unknown Server";
    static constexpr const char* NO_FREE_SLOT = "You already have 5 characters.";

    // The screen with the chosen game server and the first named starting place (none when no
    // place has a name). The caller stores and links it.
    CCityChoiceGump();
    ~CCityChoiceGump() override;

    // Raises the screen.
    void HandleLButtonDown(int x, int y) override;
    bool IsCityChoiceGump() override { return true; }

    CInputControl* serverField = nullptr;
    CInputControl* cityField = nullptr;
    CButtonGump* serverButton = nullptr;
};

// The name of game server `number` among the servers of the last list, or "Unknown Server".
const char* GameServerName(int number);
// The lowest character slot that no line of the character list uses, or -1 when all five are.
int FreeCharacterSlot();
