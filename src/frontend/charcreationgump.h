#pragma once
// CCharCreationGump: step 3 of character creation: the gender, the skin hue, the hair and the
// facial hair with their hues, shown as a live portrait inside the window. Step 2's OK opens it;
// OK goes on to step 4, Back returns to step 2. Step 4 reads its values when the character is
// sent.
//
// Hues: skin 1001 + the first hue of the skin row + the shade; hair and facial hair 1101 + 8 x row
// + shade. The skin hues form one row of the 56 hues 1001 to 1056. A female has no facial hair and
// may wear "Buns".
//
// There is at most one: CGumpManager::pCharCreationGump, set by its creators and cleared by its
// destructor. It owns its two side pictures and never moves.

#include <cstdint>
#include <span>

#include "frontend/creationgump.h"

class CButtonGump;
class CInputControl;
class CThumbGump;

class CCharCreationGump : public CCreationGump {
public:
    static constexpr const char* NAME = "CharCreation gump";
    static constexpr int ART = 1260;
    static constexpr int X = 108, Y = 0;
    static constexpr int FIRST_SKIN_HUE = 1001;
    static constexpr int FIRST_HAIR_HUE = 1101;
    static constexpr int HAIR_SHADES = 8;
    static constexpr int MALE = 0, FEMALE = 1;
    static constexpr std::uint16_t SHORT_HAIR = 0x203B;
    enum Slider { SKIN_ROW, SKIN_SHADE, HAIR_SHADE, FACIAL_HAIR_SHADE, HAIR_ROW, FACIAL_HAIR_ROW, NUM_SLIDERS };

    // The screen as a male with short hair and no facial hair in the first hues, its portrait
    // drawn. The caller stores and links it.
    CCharCreationGump();
    ~CCharCreationGump() override;

    // Draws the portrait into the frame: the body in the skin hue, what is worn, the hair and the
    // facial hair in their hues.
    void DrawPortrait();
    int Gender() const;

    // A press on a shown slider's track moves that slider there.
    void HandleLButtonDown(int x, int y) override;
    // The slider's index and its hue change; the portrait is drawn again when the index did.
    void HandleThumbMove(int offset, int length, CThumbGump* slider) override;
    // The gender, the hair or the facial hair changed.
    void HandleUpdate(CGump* control) override;
    // OK and Back.
    void HandleEnter() override;
    void HandleEscape() override;
    bool IsCharCreationGump() override { return true; }

    CButtonGump* hairButton = nullptr;
    CButtonGump* facialHairButton = nullptr;
    CInputControl* hairField = nullptr;
    CInputControl* facialHairField = nullptr;
    CInputControl* genderHolder = nullptr;
    CThumbGump* sliders[NUM_SLIDERS] = {};
    // The index each slider chose, by Slider.
    std::int32_t indices[NUM_SLIDERS] = {};
    std::int32_t skinHue = FIRST_SKIN_HUE;
    std::int32_t hairHue = FIRST_HAIR_HUE;
    std::int32_t facialHairHue = FIRST_HAIR_HUE;

private:
    // The highest index of a slider's scale.
    int Span(int slider) const;
    void UpdateHues();
    void ShowSliders(int rowSlider, int shadeSlider, bool shown);
    void ApplyGender();
};

// The hair and facial hair styles of the choosers (value: the item id, 0 for none).
struct HAIR_STYLE {
    std::uint16_t item;
    const char* name;
    bool femaleOnly;
};
extern const HAIR_STYLE hairStyles[11];
extern const HAIR_STYLE facialHairStyles[8];
