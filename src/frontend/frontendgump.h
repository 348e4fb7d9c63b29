#pragma once
// CFrontEndGump: what the front-end screens share (the main menu, the account login screen, the
// character list and its play and delete dialogs): a top-level window placed on the game area at
// a fixed point, one frame holding the screen's gump art, drawn with the plain copy and hit
// anywhere inside its frame while it is active; Escape never closes it. Each screen builds its
// children at fixed screen points in its constructor.

#include "gui/buttongump.h"
#include "gui/gump.h"

class CInputControl;

class CFrontEndGump : public CGump {
public:
    static constexpr const char* FRAME_TAG = "front-end screen frame";

    // At screen point (x, y) with one frame of gump art `art` copied in; the program stops through
    // the assertion "frame_width" when the art has no width. The caller links the screen.
    CFrontEndGump(int art, int x, int y, const char* name);

    // Inside the frame while the screen is active.
    bool InThisGump(int x, int y) override;
    // Releases the mouse capture.
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void MouseUpdate() override {}
    bool IsTransparent() override { return false; }
    bool WantScreenOffset() override { return true; }
    bool IsDisposable() override { return false; }

    // A push button of a screen, by its screen point, up art and action.
    struct SCREEN_BUTTON {
        int screenX, screenY;
        int upArt;
        CButtonGump::Action action;
    };

    // One text field of a screen that the player types into (hue 902), by its screen point and
    // arts: `art` is also its read-only art; the text starts at (insetX, insetY).
    struct TEXT_FIELD_FORM {
        int screenX, screenY;
        int art, emptyArt, hoverArt, selectedArt;
        int insetX, insetY;
        int maximum;
        unsigned short font;
        bool stars;
    };

protected:
    // The field, linked into this screen and drawn; no field has the keyboard.
    CInputControl* AddTextField(const TEXT_FIELD_FORM& form);
    // Tab between two fields: raises the screen; the keyboard moves from the one that has it to
    // the other, which becomes the selected one; nothing when neither has it.
    void TabBetween(CInputControl* first, CInputControl* second);
    // A press on `pressed`, when it is one of the two and not selected already, selects it.
    void SelectPressedField(CGump* pressed, CInputControl* first, CInputControl* second);
    // A push button whose up art is `upArt`, pressed art upArt + 1 and hover art upArt + 2, at
    // screen point (screenX, screenY), linked into this screen.
    CButtonGump* AddButton(int screenX, int screenY, int upArt, CButtonGump::Action action);
    CButtonGump* AddButton(const SCREEN_BUTTON& button);
    // The frame's pixels and width, for the text a screen draws into it once.
    std::uint16_t* FramePixels();
    int FrameWidth();
};
