#pragma once
// CListBoxControl: the drop-down list that opens under a list-mode text field (CInputControl):
// rows of ROW_PITCH pixels on a vertically stretched frame, the row under the mouse highlighted,
// scrolling with arrows when a maximum of visible rows is given. Releasing the mouse button writes
// the highlighted entry into the field (telling the field's owner when it changed) and closes the
// list. Its width follows its art and grows with its texts; it keeps itself on the screen.
//
// At most MAX_ENTRIES entries, each text cut to TEXT_BYTES.

#include <cstdint>

#include "gui/gump.h"

class CInputControl;

class CListBoxControl : public CGump {
public:
    static constexpr const char* NAME = "ListBoxControl gump";
    static constexpr const char* FRAME_TAG = "list box frame0";
    static constexpr int MAX_ENTRIES = 100;
    static constexpr int TEXT_BYTES = 41;
    static constexpr int ROW_PITCH = 15;
    static constexpr int TEXT_INSET = 6;
    static constexpr int ARROW_INSET = 12;
    static constexpr int HIGHLIGHT_ART = 5109;
    static constexpr int UP_ARROW_ART = 2435;
    static constexpr int DOWN_ARROW_ART = 2437;
    static constexpr int SCREEN_BOTTOM = 480;
    static constexpr int SCROLLING_BOTTOM = 460;
    // The frame: top piece art, middle pieces art + 1 to art + MIDDLE_PIECES, bottom piece after.
    static constexpr int MIDDLE_PIECES = 3;

    // A list at (x, y) on frame art `art`, inactive until the opener activates it; `visibleRows`
    // 0 shows every entry. The fourth and fifth arguments are not kept; the opener sets the field,
    // adds the entries, activates and links the list.
    CListBoxControl(int x, int y, unsigned short art, int, CGump*, unsigned short font, unsigned short hue,
                    unsigned char visibleRows);

    // Appends an entry; false, with nothing added, when MAX_ENTRIES are held.
    bool AddItem(unsigned int value, const char* text);
    // Redraws every row (row -1) or only row `row`.
    void RedrawFrame(int row);

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    // Writes the highlighted entry into the field and closes the list.
    void HandleLButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    // Highlights the row under the mouse while the button is held.
    void HandleCapturedMouseMove(int x, int y) override;
    // The press that opened the list lies at (x, y) of the list: until the pointer leaves that
    // point no row is highlighted, so that a list pushed up over its field does not take the row
    // under the pointer when that same press ends.
    void HoldStillAt(int x, int y);
    // A scrolling list scrolls while the mouse is held above or below it.
    void MouseUpdate() override;
    void ForgetOwner(CGump* dying) override;

    CInputControl* pField = nullptr;
    std::int32_t scrolling;
    std::int32_t count = 0;
    std::int32_t highlighted = -1;
    std::int32_t visibleRows;
    std::int32_t firstVisible = 0;
    std::uint32_t values[MAX_ENTRIES] = {};
    char texts[MAX_ENTRIES][TEXT_BYTES] = {};
    std::uint16_t font;
    std::uint16_t hue;
    bool holdingStill = false;
    std::int32_t stillX = 0;
    std::int32_t stillY = 0;

private:
    struct Layout {
        int top;        // height of the top piece: where the rows begin
        int bottom;     // where the bottom piece begins
        int textLeft;
        RECT textClip;
    };
    Layout Measure() const;
    std::uint16_t* FitFrame();
    int ShownRows() const;
    bool RowShown(int entry) const;
    int RowTop(int entry, const Layout& layout) const;
    void DrawEntry(std::uint16_t* frame, int entry, const Layout& layout);
    void DrawHighlight(std::uint16_t* frame, const Layout& layout);
    void DrawArrows(std::uint16_t* frame, const Layout& layout);
    void DrawMiddleBand(std::uint16_t* frame, const RECT& band, const Layout& layout);
    void Highlight(int entry);
};
