#pragma once
// CBarkGump: an overhead text over an object, or a system text without one: a top-level window
// that links itself when made. The texts of one object form a chain from the newest (the
// object's pBarks) to the oldest; the system chain's newest is CGumpManager::pNullBarks.
//
// A text is journalled when it is shown, floats over its object (the screen point over it when it
// was placed or last re-anchored, its anchor), stacks above the newer texts of its chain inside
// the world view (or the screen, for a text of an item held by something), lives for a time that
// grows with its height, and takes clicks when it belongs to a mobile or a corpse: a single click
// chooses the object for a waiting target cursor, a double click uses it, a right click dismisses
// the text. Texts are made only by Create (CUnicodeBarkGump::Create for UTF-16 text), which answers
// null for a text that cannot be shown.
//
// Invariant: a live text is linked in its chain and in the top-level list; its bitmap is its size.

#include <cstdint>

#include "foundation/simstr.h"
#include "gui/clicktimer.h"
#include "gui/gump.h"

class CObj;

class CBarkGump : public CGump {
public:
    static constexpr std::uint32_t LIFETIME_UNIT_MS = 40;
    static constexpr int LIFETIME_LINE_HEIGHT = 15;
    static constexpr const char* NAME = "bark gump";
    static constexpr const char* FRAME_TAG = "bark gump frame";
    static constexpr int OBJECT_WRAP_WIDTH = 200;
    static constexpr int SYSTEM_WRAP_WIDTH = 320;
    // A system text's bottom sits this far above the bottom of the world view.
    static constexpr int SYSTEM_TEXT_LIFT = 20;
    // The anchor lies this far below the top of the object's picture.
    static constexpr int ANCHOR_DROP = 4;
    static constexpr int HOVER_HUE = 53;

    // Journals the text, then places it over its object (null: a system text) as the newest of
    // the object's chain, stacks the chain, starts its lifetime (40 ms x barkTimeModifier, times
    // the text's height / 15 under scaleBarkTimes) and links it as the topmost top-level window.
    // `owner` is the window the text is attached to: it rises and moves with it. Null, the text
    // only journalled, for an object held in a container without a window. A font that is not
    // loaded (any number outside 0-24 among them) gives a text without size, which draws nothing.
    static CBarkGump* Create(CObj* object, const char* text, int hue, int font, CGump* owner, int nonDisposable);
    // Leaves the chain; unless Cheesola is set or windows are torn down, the texts left in the chain
    // are re-anchored and re-laid.
    ~CBarkGump() override;

    void DrawGump(RECT* clip) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Dismisses the text.
    void HandleRButtonUp(int x, int y) override;
    // Raises the text; a clickable one shows in hue 53.
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    // Times the click count: a first press older than the double-click time is a single click, or
    // the start of a drag while the button is held.
    void MouseUpdate() override;
    // True unless the object is a server object held by something.
    bool WantScreenOffset() override;
    bool IsBarkGump() override { return true; }
    // A text whose owner window is deleted stays, attached to nothing.
    void ForgetOwner(CGump* dying) override;
    // Escape does not close texts.
    bool IsDisposable() override { return false; }

    // Draws the text in `drawHue` into the bitmap, inside `area` (bitmap coordinates); the
    // bitmap is not cleared first.
    virtual void DoRedraw(int drawHue, const RECT& area);

    // Follows the object's change of screen position: only texts of objects other than the player
    // and not held by anything.
    void ReAnchor();
    // Re-lays the chain this text belongs to inside the limits: the oldest texts (never this one)
    // are deleted while the chain is too tall, then the stack is laid from the top when it runs off
    // it, or from the bottom when it runs off that.
    void ReshiftBarkList();
    bool IsNonDisposable() const { return nonDisposable != 0; }

    std::uint32_t creationTime = 0;  // GetTickCount milliseconds
    std::uint32_t lifetime = 0;      // milliseconds
    std::int32_t anchorX = 0;
    std::int32_t anchorY = 0;
    std::int32_t unclampedX = 0;
    std::int32_t unclampedY = 0;
    std::int32_t nonDisposable;
    CBarkGump* pNextBark = nullptr;  // older
    CBarkGump* pPrevBark = nullptr;  // newer
    CGump* pOwner;
    CObj* pBarkObj;
    std::int32_t buttonHeld = 0;
    ClickTimer clicks;
    // The 8-bit text (for a UTF-16 text its 8-bit form, which the store of saved texts keeps).
    SimStr text;
    std::uint16_t hue;
    std::uint16_t font;
    char language[4] = "ENU";

protected:
    CBarkGump(CObj* object, const char* text, int hue, int font, CGump* owner, int nonDisposable);

    // The size of the text wrapped at `wrapWidth`.
    struct Size {
        int width = 0;
        int height = 0;
    };
    virtual Size Measure(int wrapWidth) const;
    // Places, draws, stacks and times the new text and links it; `journalKind` is how it was
    // journalled (3: "You see: ", which puts a seen item's text where the player clicked).
    void Settle(int journalKind);
    // Clears the bitmap and draws the text in `drawHue`.
    void Repaint(int drawHue);

    std::int32_t wrapWidth = SYSTEM_WRAP_WIDTH;

private:
    bool Clickable();
    bool HoldsHigherOverlap();
    void PlaceAtAnchor(int journalKind);
    void ClampToLimits();
    void StackOlderTexts();
    void HandleSingleClick();
    void HandleDoubleClick();
    // The right and bottom limits of the text's position (the last pixel of its area).
    int LimitX();
    int LimitY();

    std::int32_t hovered = 0;
};

// Set while texts are deleted in a way that must not re-lay the chain they leave.
extern std::int32_t Cheesola;

// Journals a new text (its characters and hue) in the form the journal asks for the next text,
// readies the journal for the one after, and answers the form used (1 plain, 2 after the speaker's
// name, 3 after "You see: "). Set by the journal's startup (TextManager::startup, src/ingame),
// cleared by its shutdown; while null, texts are not journalled and count as plain.
extern int (*barkJournalHook)(const char* text, int hue);
// The same for a UTF-16 text.
extern int (*barkJournalUnicodeHook)(const std::uint16_t* text, int hue);

// A system message: an overhead text without object in the given hue and 8-bit font.
void ShowSystemMessage(int hue, int font, const char* text);
