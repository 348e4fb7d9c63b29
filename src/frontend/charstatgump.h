#pragma once
// CCharStatGump: step 1 of character creation: the new character's name and password and its
// strength, dexterity and intelligence, which always total 65 with each from 10 to 45, set with
// three sliders or by one of the 14 profession templates, which also sets the three starting
// skills of step 2. The character list's New opens it (with step 2 made hidden beside it); OK goes
// on to step 2, Cancel ends the whole creation.
//
// There is at most one: CGumpManager::pCharStatGump, set by its creator and cleared by its
// destructor. It owns its side picture and the template holder, a list field that is never
// linked (its value is the chosen template).

#include <cstdint>

#include "frontend/creationgump.h"

class CInputControl;
class CThumbGump;

// A profession template: its chooser number and name, the share of each attribute in percent
// (strength, dexterity, intelligence) and its three starting skills with their values.
struct CHAR_TEMPLATE {
    int number;
    const char* name;
    int strength, dexterity, intelligence;
    std::uint8_t skills[3];
    int values[3];
};
inline constexpr int NUM_TEMPLATES = 14;
extern const CHAR_TEMPLATE charTemplates[NUM_TEMPLATES];
// The templates one of which a new creation starts with.
inline constexpr int defaultTemplates[] = {5, 6, 8, 13, 14};

class CCharStatGump : public CCreationGump {
public:
    static constexpr const char* NAME = "CharStat gump";
    static constexpr int ART = 1200;
    static constexpr int X = 120, Y = 102;
    static constexpr int NAME_CHARS = 16;
    static constexpr int TOTAL = 65;
    static constexpr int LOWEST = 10;
    static constexpr int HIGHEST = 45;
    enum Attribute { STRENGTH, DEXTERITY, INTELLIGENCE, NUM_ATTRIBUTES };

    // The screen with its side picture, attributes 22, 21, 22 and then one of defaultTemplates
    // applied at random. The caller stores and links it.
    CCharStatGump();
    ~CCharStatGump() override;

    // The attributes from a template's shares (scaled to the total 65 when they exceed it, each
    // at least 10), its skills and values put into step 2 when it exists.
    void SetVars(int s1, int s2, int s3, int skill1, int skill2, int skill3, int value1, int value2, int value3);
    // The right-hand column shows strength, intelligence and dexterity again.
    void UpdateStatsLeft();
    int Attribute(int which) const;

    // A press on a slider's track moves that slider there.
    void HandleLButtonDown(int x, int y) override;
    void HandleThumbMove(int offset, int length, CThumbGump* slider) override;
    // The chosen template is applied.
    void HandleUpdate(CGump* control) override;
    // The keyboard moves between the name and the password field.
    void HandleTab() override;
    void HandleFieldClick(CGump* field) override;
    // OK and Cancel.
    void HandleEnter() override;
    void HandleEscape() override;
    bool IsCharStatGump() override { return true; }

    CInputControl* nameField = nullptr;
    CInputControl* passwordField = nullptr;
    CInputControl* attributes[NUM_ATTRIBUTES] = {};
    CThumbGump* sliders[NUM_ATTRIBUTES] = {};
    CInputControl* column[NUM_ATTRIBUTES] = {};
    CInputControl* templateHolder = nullptr;

private:
    void SetAttributes(int strength, int dexterity, int intelligence);
    void PlaceSlider(int which);
};

// Deletes every screen of character creation that exists (steps 1 to 4 with their side pictures,
// and the help pages), clearing their pointers.
void CloseCharacterCreation();
