#pragma once
// CStringPickerGump: the server's text menu (0x7C whose first entry has no picture), a modal
// window centred on the screen: the question over a column of choices, each with a radio box, and
// Cancel and OK. Exactly one box is on once any is; OK answers the server (0x7D) with the chosen
// choice, Cancel and a right click with 0, and each closes the menu.

#include <cstdint>
#include <vector>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CToggleControl;

class CStringPickerGump : public CGump {
public:
    static constexpr const char* NAME = "stringpicker gump";
    static constexpr const char* FRAME_TAG = "stringpicker frame0";
    static constexpr int FRAME_ART = 5100;
    static constexpr int MAX_CHOICES = 255;
    static constexpr int WIDTH = 400;
    static constexpr int FONT = 1;
    static constexpr int HUE = 902;
    static constexpr const char* NO_CHOICE = "Must choose one to continue.";

    // The menu `menuId` of object `serial`: `count` choices (1 to MAX_CHOICES; more are cut),
    // each a text (null for none) and the value its answer carries. The caller links it and makes
    // it the modal window.
    CStringPickerGump(const char* question, std::uint32_t serial, std::uint16_t menuId, int count,
                      const std::uint16_t* values, const char* const* texts);
    // Clears CGumpManager::modalGump when it is this window.
    ~CStringPickerGump() override;

    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // As Cancel.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int, int) override {}
    void MouseUpdate() override;
    // The radio rule, after a box flipped itself: a box turned off goes back on, a box turned on
    // turns the others off.
    void HandleUpdate(CGump* control) override;

    // The 0-based choice whose box is on (the first in creation order), or -1.
    int ChosenIndex() const;
    // OK: the answer with the choice, and the window closes; without one a message box asks for
    // it and the menu stays.
    void Finish();
    // Cancel: the answer with 0, and the window closes.
    void Cancel();

    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::vector<std::uint16_t> values;
    std::uint32_t serial;
    std::uint16_t menuId;
    // The radio boxes in creation order, choice 1 first; children of the window.
    std::vector<CToggleControl*> boxes;

private:
    void Answer(int chosen, std::uint16_t value);
};
