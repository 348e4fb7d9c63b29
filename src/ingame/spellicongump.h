#pragma once
// CSpellIconGump: a small top-level window showing one spell's icon (gump art 2240 + spell) that
// casts the spell on a double click. The player makes one by dragging a spell's icon off its page
// in the spell book; it outlives the book, survives Escape (not disposable) and is kept in the
// character's window layout file. At most one exists per spell: the book raises and drags an
// existing one.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CSpellIconGump : public CGump {
public:
    static constexpr const char* NAME = "spellicon gump";
    static constexpr const char* FRAME_TAG = "spell icon frame";
    static constexpr int FIRST_ICON_ART = 2240;
    // The command that casts a spell by its number counted from 1.
    static constexpr int CAST_COMMAND = 86;

    // The icon of `spell` (held within 0-63) at screen (x, y); its width rounded up to a multiple of
    // 8 (the added columns transparent). The creator links it.
    CSpellIconGump(int x, int y, int spell);

    // Anywhere inside the frame's rectangle.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool IsDisposable() override { return false; }
    bool UsesSkipDraw() override { return false; }
    bool IsSpellIconGump() override { return true; }

    // Casts the spell: the command packet 0x12 of type 86 with the spell's number counted from 1.
    void HandleDoubleLeftClick();
    // The open icon of `spell` among the top-level windows, or null.
    static CSpellIconGump* Find(int spell);
    // The spell book hands over a drag: the icon is pressed at its centre and takes the capture.
    void TakeDrag();

    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::int32_t spell;
};
