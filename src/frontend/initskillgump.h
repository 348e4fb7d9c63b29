#pragma once
// CInitSkillGump: step 2 of character creation: three different starting skills and their values,
// which always total 100 with each from 0 to 50, set with three sliders or by step 1's templates.
// Made hidden together with step 1 and shown by step 1's OK; OK goes on to step 3, Back returns to
// step 1. The skill choosers offer the skills of the skill tables by name, without those a new
// character may not start with and without the empty entries of missing skills.
//
// There is at most one: CGumpManager::pInitSkillGump, set by its creators and cleared by its
// destructor. It owns its side picture.

#include "frontend/creationgump.h"

class CInputControl;
class CThumbGump;

class CInitSkillGump : public CCreationGump {
public:
    static constexpr const char* NAME = "InitSkill gump";
    static constexpr int ART = 1230;
    static constexpr int X = 98, Y = 101;
    static constexpr int NUM_CHOICES = 3;
    static constexpr int TOTAL = 100;
    static constexpr int HIGHEST = 50;

    // Loads the skill tables, then builds the screen with skills 0, 1, 2 at 34, 33, 33. The
    // caller stores and links it.
    CInitSkillGump();
    ~CInitSkillGump() override;

    // Skill field n takes ids[n] with its name, value field n values[n], and the sliders follow.
    void SetSkills(const int (&ids)[NUM_CHOICES], const int (&values)[NUM_CHOICES]);
    int Skill(int choice) const;
    int Value(int choice) const;

    // A press on a slider's track moves that slider there.
    void HandleLButtonDown(int x, int y) override;
    void HandleThumbMove(int offset, int length, CThumbGump* slider) override;
    // OK and Back.
    void HandleEnter() override;
    void HandleEscape() override;

    CInputControl* skillFields[NUM_CHOICES] = {};
    CInputControl* valueFields[NUM_CHOICES] = {};
    CThumbGump* sliders[NUM_CHOICES] = {};

private:
    void PlaceSlider(int choice);
};

// Whether a new character may start with the skill of that name (ignoring case): not "stealth",
// "remove trap" or "necromancy", and not the empty name of a missing skill.
bool StartingSkillAllowed(const char* name);
