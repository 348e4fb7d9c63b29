#pragma once
// The editable lists of the options window's filter page: a column of one-line text fields over a
// background art, an up and a down scroll button, and one spare row at the end into which a new
// entry goes. Two twins share one implementation:
// - CEditListGump, the player list (the ignore list): 8-bit rows that cannot be typed into; the
//   spare row reads "(new)"; a double click on a row picks a player in the world, whose serial
//   becomes the row's number; Delete removes the selected row;
// - CUnicodeEditListGump, the plain list (the obscene words): UTF-16 rows typed into; the spare
//   row is empty; a row emptied by typing goes.
//
// Invariants: the rows run head to tail in screen order; the spare row, when present, is the tail
// and is known by what it holds (the player list's "(new)" with number 0, the plain list's empty
// text), never by the count: a full list has none, and a removal from a full list gives it back.
// A row emptied by typing is removed after its field's handler has returned (at the next call
// into the list, its drawing or its Entries), so that no field is deleted inside its own handler.

#include <cstdint>
#include <vector>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CButtonGump;
class CInputControl;
class CUnicodeInputControl;

// One row: its field (a child window of the list) and its neighbours.
template <class Field>
struct EditListRow {
    Field* field = nullptr;
    EditListRow* next = nullptr;
    EditListRow* previous = nullptr;
};
using ListItem = EditListRow<CInputControl>;
using UnicodeListItem = EditListRow<CUnicodeInputControl>;

// The twins' differences; y is a row field's y inside the list, h the list's height.
struct ByteRows {
    using Field = CInputControl;
    using Unit = char;
    static constexpr int FIELD_HEIGHT = 17;
    static constexpr int SEPARATOR_OFFSET = 1;
    static int RowStep();
    static int NewRowY(int k);
    static bool NewRowShown(int y, int h);
    static bool ScrolledRowShown(int y, int step, int h);
    static int SeparatorBottom(int rows);
    static Field* MakeField(int x, int y, CGump* list, int textLength, int playerFlag);
    static void SetText(Field* field, const Unit* text, std::uint32_t number);
    static bool Empty(const Field* field);
    static bool Spare(const Field* field, int playerFlag);
    static std::uint16_t& Hue(Field* field);
};
struct UnicodeRows {
    using Field = CUnicodeInputControl;
    using Unit = std::uint16_t;
    static constexpr int FIELD_HEIGHT = 29;
    static constexpr int SEPARATOR_OFFSET = -1;
    static int RowStep();
    static int NewRowY(int k);
    static bool NewRowShown(int y, int h);
    static bool ScrolledRowShown(int y, int step, int h);
    static int SeparatorBottom(int rows);
    static Field* MakeField(int x, int y, CGump* list, int textLength, int playerFlag);
    static void SetText(Field* field, const Unit* text, std::uint32_t number);
    static bool Empty(const Field* field);
    static bool Spare(const Field* field, int playerFlag);
    static std::uint16_t& Hue(Field* field);
};

template <class Rows>
class EditList : public CGump {
public:
    using Field = typename Rows::Field;
    using Unit = typename Rows::Unit;
    using Row = EditListRow<Field>;
    static constexpr int DEFAULT_FIELD_X = 10;
    static constexpr int SELECTED_HUE = 88;
    static constexpr int ROW_HUE = 902;
    static constexpr int FIELD_WIDTH = 136;
    static constexpr int FIELD_FONT = 1;
    static constexpr int KEY_DELETE = 0xE02E;
    static constexpr int KEY_END = 0xE023;

    ~EditList() override;

    // Appends a row with a text and a number; nothing when the list holds its row limit.
    void AddString(const Unit* text, std::uint32_t number);
    // Removes a row; a full list gets its spare row back.
    void RemoveItem(Row* row);
    // Removes every row and adds the spare row (the Defaults of the filter page).
    void Clear();
    // Ends the selection: the selected row gets its own hue back.
    void Unselect();
    // Repaints the background and the separators of the rows.
    void FixLines();
    // One row up or down (the scroll buttons' actions).
    void ScrollUp();
    void ScrollDown();
    // Whether the row is the spare row at the end.
    bool IsSpare(const Row* row) const;
    // The rows that hold entries, in order: all but the spare row and a row just emptied.
    std::vector<const Row*> Entries();

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    void HandleChar(int c) override;
    void HandleUpdate(CGump* control) override;
    void HandleTab() override;
    void HandleFieldClick(CGump* field) override;
    bool UsesSkipDraw() override { return false; }
    // Losing the keyboard ends the selection.
    void HandleKeyboardRelease() override { Unselect(); }

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::int32_t playerFlag;
    Row* head = nullptr;
    Row* tail = nullptr;
    Row* topRow = nullptr;
    Row* selectedRow = nullptr;
    std::uint16_t savedHue = 0;
    std::int16_t fieldX = DEFAULT_FIELD_X;
    std::int32_t rowCount = 0;
    std::int32_t rowLimit;
    std::int32_t firstVisible = 0;
    std::int32_t textLength;

protected:
    EditList(int x, int y, int art, int rowLimit, int textLength, int playerFlag);

private:
    void DeleteRows();
    Row* RowOf(const CGump* field) const;
    // The row under the keyboard among this list's rows, or null.
    Row* FocusedRow() const;
    void AppendSpare();
    void GiveKeyboardTo(Row* row);
    void RemoveEmptiedRow();
    void RemoveRow(Row* row);
    void ShowScrolled(Field* field);
    void MoveRows(Row* from, int dy);
    int RowStep() const;

    // A row emptied by typing, hidden and waiting for its removal.
    Row* emptiedRow = nullptr;
};

class CEditListGump final : public EditList<ByteRows> {
public:
    static constexpr const char* NAME = "edit list gump";
    static constexpr int PLAYER_TEXT_LENGTH = 29;
    // The text of the spare row, into which a picked player goes.
    static constexpr const char* NEW_ROW_TEXT = "(new)";
    // The player list at (x, y) on background art `art` (which gives its size). `a` and `b` are not
    // used. Not linked: the owner calls PutInGump(owner).
    CEditListGump(int x, int y, int a, int b, int art, int rowLimit);
    bool IsEditListGump() override { return true; }
};

class CUnicodeEditListGump final : public EditList<UnicodeRows> {
public:
    static constexpr const char* NAME = "unicode edit list gump";
    // Widening an 8-bit text stops after this many units.
    static constexpr int WIDENED_UNITS = 1023;
    // The plain list with rows of at most `textLength` characters. `a` and `b` are not used.
    CUnicodeEditListGump(int x, int y, int a, int b, int art, int rowLimit, int textLength);
    using EditList<UnicodeRows>::AddString;
    // Widens an 8-bit text (bytes as Latin-1) and adds it.
    void AddString(const char* text, std::uint32_t number);
    bool IsUnicodeEditListGump() override { return true; }
};
