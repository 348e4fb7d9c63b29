#pragma once
// CSpellBookGump: the window of a spell-book item, a container holding one item per known spell
// (amount = spell number + 1, the contents sorted by amount). Pages 1 to 8 are the index pages of
// circles 1 to 8, listing the spells the book holds; page 8 + n + 1 shows the book's n-th spell
// with its icon, name, runes and reagents. Spreads are named by their left page, always odd. A
// double click casts a spell; dragging a spell's icon off its page makes (or raises) its spell icon
// window. The server opens it with 0x24 and window id 0xFFFF.
//
// An item whose amount lies outside 1 to 64 holds no spell: it has no circle, an empty page, and
// casts and drags nothing.
//
// Of the book window it uses the spread, the page count and the mouse shell; it keeps no page
// records, fields or requests. Frame 0 is the book (20 rows taller than its art), frame 1 the
// minimized picture.

#include <cstdint>

#include "ingame/bookgump.h"

class CContainerObj;
class CObj;

class CSpellBookGump : public CBookGump {
public:
    static constexpr const char* NAME = "spellbook gump";
    static constexpr const char* FRAME_TAG = "spellbook gump frame";
    static constexpr int ART = 2220;
    static constexpr int MINIMIZED_ART = 2234;
    static constexpr int EXTRA_ROWS = 20;
    static constexpr std::uint16_t INDEX_PAGES = 8;
    // The command that casts a spell from a book: the spell counted from 1 and the book's serial.
    static constexpr int CAST_COMMAND = 39;
    static constexpr RECT rLPageSpBk{62, 10, 182, 194};
    static constexpr RECT rRPageSpBk{225, 10, 348, 194};

    // The window of `book` (a container; required) at (x, y), centred on the screen when x is -1,
    // opened at the circle of the spell cast last when the book holds it; registers itself as the
    // book's container window and as the open spell book, paints and plays the page sound. The
    // creator links it.
    CSpellBookGump(int x, int y, CDynamicObj* book);
    ~CSpellBookGump() override;

    // Minimized: the small picture alone.
    void DrawGump(RECT* clip) override;
    // The shown frame's opaque pixels.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool ReceivesDraggedObjects() override { return true; }
    bool IsSpellBookGump() override { return true; }

    void RedrawFrame() override;
    void NextPage() override;
    void PrevPage() override;
    void HandleSingleLeftClick(int x, int y) override;
    void HandleDoubleLeftClick(int x, int y) override;

    // The spell of the book's n-th item (from 0), -1 when there is no such item or it holds no
    // spell.
    int GetSpellNumber(int n) const;
    // The list position (among all the book's items) of the index entry under a point of an index
    // spread, or -1.
    int GetIndexItemAt(int x, int y) const;

    std::uint16_t spellCount = 0;
    std::uint16_t indexPages = INDEX_PAGES;
    // The spell of the icon under the last press, -1 for none.
    std::int32_t pressedSpell = -1;

private:
    const CContainerObj* Book() const;
    // The spell of an item, -1 when its amount names none.
    static int SpellOf(const CObj* item);
    // The spread that shows a page: odd, the page itself or the one before it.
    static int SpreadOf(int page);
    int IndexSpreadOfLastSpell() const;
    void CountSpells();
    int IndexTextBaseline() const;

    void DrawIndexPage(int circle, bool left, std::uint16_t* pixels);
    void DrawSpellPage(int item, bool left, std::uint16_t* pixels);
    void DrawSpellHeading(int spell, bool left, std::uint16_t* pixels);
    void DrawMarkers(bool left, int secondY, std::uint16_t* pixels);
    // The spell whose icon lies under a point of a spell spread, -1 for none, with the item shown
    // on that page.
    int ItemOfIconAt(int x, int y) const;
    void Cast(int item);
    // The drag of a pressed icon leaves the book: the spell's icon window takes it.
    void DragOutIcon(int x, int y);
    void Turn(int newSpread);
};
