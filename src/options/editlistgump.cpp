/*
 * Runs a scrolling column of text fields, written once as a template and varied by the rule sets
 * ByteRows and UnicodeRows for position, visibility and text. Rows form a doubly linked list that
 * owns its fields; topRow and firstVisible name the same row, by pointer and by index, and have to
 * change together. A field's change arrives in HandleUpdate, which may add a spare row or hide an
 * emptied one, then tells the parent. The hidden row waits in emptiedRow, and many methods begin
 * by calling RemoveEmptiedRow. A new list holds no rows, not even a spare.
 */
#include "options/editlistgump.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "gui/unicodeinputcontrol.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int UP_ART = 2435;
constexpr int UP_HOVER_ART = 2436;
constexpr int DOWN_ART = 2437;
constexpr int DOWN_HOVER_ART = 2438;
constexpr int BUTTON_RIGHT_GAP = 14;
constexpr int UP_BUTTON_Y = 8;
constexpr int DOWN_BUTTON_BOTTOM_GAP = 20;
constexpr int DRAG_DISTANCE = 5;
constexpr const char* FRAME_TAG = "edit list frame";
// The art whose height (plus one) is the player list's row step.
constexpr int ROW_STEP_ART = 5031;
// A row above the list's top by this much brings the list up one row when it takes the keyboard.
constexpr int SCROLL_UP_BELOW_Y = 8;

int ArtHeight(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return h;
}

int ArtWidth(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return w;
}

// The button starts inactive because a new list has nothing to scroll; AddString and the scroll
// methods switch it on.
CButtonGump* ScrollButton(CGump* list, int x, int y, CButtonGump::Action action, int art, int hoverArt)
{
    auto* button = new (__FILE__, __LINE__) CButtonGump(x, y, list, CButtonGump::REPEAT, 0, action, art, art, 0);
    button->hoverArt = hoverArt;
    button->active = 0;
    button->PutInGump(list);
    return button;
}

}  // namespace

int ByteRows::RowStep()
{
    return ArtHeight(ROW_STEP_ART) + 1;
}

// The player list's rows sit 17 apart, but three of them one or two pixels lower, so that they
// line up with the background art's ruling.
int ByteRows::NewRowY(int k)
{
    // Slots 2, 3 and 4 come out at 37, 54 and 71 and move to 38, 55 and 73; slot 5 is back on the
    // formula at 88, so the shifts do not add up.
    const int y = FIELD_HEIGHT * k + 3;
    switch (y) {
    case 37:
        return 38;
    case 54:
        return 55;
    case 71:
        return 73;
    default:
        return y;
    }
}

bool ByteRows::NewRowShown(int y, int h)
{
    return y > 2 && y + FIELD_HEIGHT <= h;
}

bool ByteRows::ScrolledRowShown(int y, int step, int h)
{
    // The top bound is that of NewRowShown, 3 being the first slot, but the room needed is the
    // scrolling step, not FIELD_HEIGHT.
    return y >= 3 && y + step <= h;
}

int ByteRows::SeparatorBottom(int rows)
{
    // For three rows this is 17 * 3 + 9 = 60, the edge at which FixLines stops copying the
    // separator art.
    return FIELD_HEIGHT * rows + 9;
}

CInputControl* ByteRows::MakeField(int x, int y, CGump* list, int textLength, int playerFlag)
{
    auto* field = new (__FILE__, __LINE__)
        CInputControl(x, y, list, static_cast<unsigned short>(EditList<ByteRows>::FIELD_WIDTH),
                      static_cast<unsigned short>(FIELD_HEIGHT), CInputControl::TEXT, textLength,
                      EditList<ByteRows>::FIELD_FONT, EditList<ByteRows>::ROW_HUE, 1, 0, 0);
    if (playerFlag != 0) {
        field->editable = 0;
        field->targetPlayer = 1;
    }
    return field;
}

void ByteRows::SetText(CInputControl* field, const char* text, std::uint32_t number)
{
    field->SetText(text);
    // The signed cast keeps all 32 bits: 0x80000001 becomes -2147483647, and a cast back to
    // unsigned restores it.
    field->value = static_cast<std::int32_t>(number);
}

bool ByteRows::Empty(const CInputControl* field)
{
    return field->text[0] == '\0';
}

bool ByteRows::Spare(const CInputControl* field, int playerFlag)
{
    if (playerFlag == 0)
        return Empty(field);
    // Both tests are needed: a row with a number is an entry even if it reads "(new)", and so is a
    // row with other text and number 0.
    return field->value == 0 && std::strcmp(field->text, CEditListGump::NEW_ROW_TEXT) == 0;
}

std::uint16_t& ByteRows::Hue(CInputControl* field)
{
    return field->hue;
}

int UnicodeRows::RowStep()
{
    return FIELD_HEIGHT;
}

int UnicodeRows::NewRowY(int k)
{
    return FIELD_HEIGHT * k + 7;
}

bool UnicodeRows::NewRowShown(int y, int h)
{
    // With h at 100, slot 2 at y 65 ends at 94 and is shown, while slot 3 at y 94 would end at 123
    // and is not.
    return y >= 7 && y + FIELD_HEIGHT <= h;
}

bool UnicodeRows::ScrolledRowShown(int y, int, int h)
{
    // The step is ignored because it equals FIELD_HEIGHT here, so new and scrolled rows pass the
    // same test.
    return NewRowShown(y, h);
}

int UnicodeRows::SeparatorBottom(int rows)
{
    return FIELD_HEIGHT * rows + 13;
}

CUnicodeInputControl* UnicodeRows::MakeField(int x, int y, CGump* list, int textLength, int)
{
    return new (__FILE__, __LINE__)
        CUnicodeInputControl(x, y, list, EditList<UnicodeRows>::FIELD_WIDTH, FIELD_HEIGHT, CUnicodeInputControl::TEXT,
                             textLength, EditList<UnicodeRows>::FIELD_FONT, EditList<UnicodeRows>::ROW_HUE, 1, 0, 0);
}

void UnicodeRows::SetText(CUnicodeInputControl* field, const std::uint16_t* text, std::uint32_t number)
{
    field->SetText(text);
    field->number = number;
}

bool UnicodeRows::Empty(const CUnicodeInputControl* field)
{
    return field->text[0] == 0;
}

bool UnicodeRows::Spare(const CUnicodeInputControl* field, int)
{
    return Empty(field);
}

std::uint16_t& UnicodeRows::Hue(CUnicodeInputControl* field)
{
    return field->hue;
}

template <class Rows>
EditList<Rows>::EditList(int theX, int theY, int art, int theRowLimit, int theTextLength, int thePlayerFlag)
    : CGump(theX, theY, nullptr, nullptr, 1, ArtWidth(art), ArtHeight(art)),
      playerFlag(thePlayerFlag),
      rowLimit(theRowLimit),
      textLength(theTextLength)
{
    // FixLines below draws from gumpArt, so it has to be set first.
    gumpArt = art;
    // A missing background draws nothing; the rows are kept all the same, so that nothing the
    // owner applies from them is lost.
    if (width > 0 && height > 0)
        AllocateFrameBitmaps(FRAME_TAG);
    FixLines();
    const int buttonX = width - BUTTON_RIGHT_GAP;
    // The sign of SEPARATOR_OFFSET tells the twins apart, 1 for ByteRows and -1 for UnicodeRows.
    // It picks the action whose type check fits this list; the other would do nothing.
    upButton = ScrollButton(this, buttonX, UP_BUTTON_Y, Rows::SEPARATOR_OFFSET > 0 ? &CGump::ScrollEditListUp
                                                                                  : &CGump::ScrollUnicodeEditListUp,
                            UP_ART, UP_HOVER_ART);
    downButton = ScrollButton(this, buttonX, height - DOWN_BUTTON_BOTTOM_GAP,
                              Rows::SEPARATOR_OFFSET > 0 ? &CGump::ScrollEditListDown
                                                         : &CGump::ScrollUnicodeEditListDown,
                              DOWN_ART, DOWN_HOVER_ART);
}

// This body runs before the CGump part is destroyed, so the fields go while their parent window
// still exists.
template <class Rows>
EditList<Rows>::~EditList()
{
    DeleteRows();
}

// Resets the pointers along with the rows, so that neither the selection nor a waiting removal
// refers to a freed row. The buttons are left to the caller.
template <class Rows>
void EditList<Rows>::DeleteRows()
{
    Row* row = head;
    while (row != nullptr) {
        Row* const next = row->next;
        delete row->field;
        delete row;
        row = next;
    }
    head = tail = topRow = selectedRow = emptiedRow = nullptr;
    rowCount = firstVisible = 0;
}

template <class Rows>
int EditList<Rows>::RowStep() const
{
    return Rows::RowStep();
}

// A waiting row is removed before the limit is tested, since it still counts in rowCount. The new
// row's slot is counted from the top of the view: with 5 rows and firstVisible 2 it is slot 3, at
// y 55 in the player list.
template <class Rows>
void EditList<Rows>::AddString(const Unit* text, std::uint32_t number)
{
    RemoveEmptiedRow();
    if (rowCount >= rowLimit)
        return;
    const int y = Rows::NewRowY(rowCount - firstVisible);
    ++rowCount;
    // This mirrors the guard in ScrollDown: the list may scroll until its last row is at the top,
    // so one row below the top one is enough, even if both fit.
    if (firstVisible + 1 < rowCount)
        downButton->active = 1;
    Field* field = Rows::MakeField(fieldX, y, this, textLength, playerFlag);
    field->active = Rows::NewRowShown(y, height) ? 1 : 0;
    field->PutInGump(this);
    Rows::SetText(field, text, number);
    field->RedrawFrame();
    Row* row = new (__FILE__, __LINE__) Row;
    row->field = field;
    row->previous = tail;
    if (tail != nullptr)
        tail->next = row;
    else
        head = topRow = row;
    tail = row;
    FixLines();
}

// At the row limit AddString adds nothing, which is how a full list comes to have no spare. The
// constexpr test is there because the 8-bit "(new)" would not compile as UTF-16 units.
template <class Rows>
void EditList<Rows>::AppendSpare()
{
    if (playerFlag != 0) {
        if constexpr (std::is_same_v<Unit, char>)
            AddString(CEditListGump::NEW_ROW_TEXT, 0);
    } else {
        const Unit empty[1] = {0};
        AddString(empty, 0);
    }
}

// Only the tail qualifies, so an empty row further up is not a spare. Null gives false, which lets
// RemoveRow ask about the tail without a check.
template <class Rows>
bool EditList<Rows>::IsSpare(const Row* row) const
{
    return row != nullptr && row == tail && Rows::Spare(row->field, playerFlag);
}

// The pointers lead to the list's own rows and hold only until a row is removed.
template <class Rows>
std::vector<const typename EditList<Rows>::Row*> EditList<Rows>::Entries()
{
    RemoveEmptiedRow();
    std::vector<const Row*> entries;
    for (const Row* row = head; row != nullptr; row = row->next)
        if (!IsSpare(row))
            entries.push_back(row);
    return entries;
}

template <class Rows>
void EditList<Rows>::FixLines()
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    std::uint16_t* pixels = BitmapPixels(frame);
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    ClearBitmap(frame);
    CopyGumpToBuf(tp_pixcpy, gumpArt, 0, 0, pixels, w, h);
    if (rowCount == 0)
        return;
    // The neighbouring art is copied over the background only as far down as the last row. Rows
    // scrolled off the top do not count: 5 rows with firstVisible 2 give a bottom for three.
    const RECT clip{0, 0, width, Rows::SeparatorBottom(rowCount - firstVisible)};
    CopyGumpToBufClip(tp_pixcpy, gumpArt + Rows::SEPARATOR_OFFSET, &clip, 0, 0, pixels, w, h);
}

// Rows out of view stay in the list with a y outside the window and are hidden by active alone, so
// the opposite shift can bring them back.
template <class Rows>
void EditList<Rows>::MoveRows(Row* from, int dy)
{
    for (Row* row = from; row != nullptr; row = row->next) {
        row->field->y += dy;
        row->field->active = Rows::ScrolledRowShown(row->field->y, RowStep(), height) ? 1 : 0;
    }
}

template <class Rows>
void EditList<Rows>::ScrollDown()
{
    RemoveEmptiedRow();
    // Keeps the last row from leaving the top: with 5 rows firstVisible stops at 4. Past this
    // guard topRow->next is not null.
    if (firstVisible + 1 >= rowCount)
        return;
    ++firstVisible;
    topRow = topRow->next;
    MoveRows(head, -RowStep());
    if (firstVisible >= rowCount - 1)
        downButton->active = 0;
    upButton->active = 1;
    FixLines();
}

template <class Rows>
void EditList<Rows>::ScrollUp()
{
    RemoveEmptiedRow();
    if (firstVisible < 1)
        return;
    --firstVisible;
    topRow = topRow->previous;
    MoveRows(head, RowStep());
    if (firstVisible == 0)
        upButton->active = 0;
    // The old top row is now below the new one, so there is something to scroll down to.
    downButton->active = 1;
    FixLines();
}

// Compares addresses only, so a control that is not a field of this list gives null.
template <class Rows>
typename EditList<Rows>::Row* EditList<Rows>::RowOf(const CGump* field) const
{
    for (Row* row = head; row != nullptr; row = row->next)
        if (row->field == field)
            return row;
    return nullptr;
}

template <class Rows>
typename EditList<Rows>::Row* EditList<Rows>::FocusedRow() const
{
    const CGump* holder = CGumpManager::pKybdCaptureGump;
    return holder != nullptr ? RowOf(holder) : nullptr;
}

template <class Rows>
void EditList<Rows>::GiveKeyboardTo(Row* row)
{
    CGumpManager::ReleaseKybdCapture();
    CGumpManager::EnableKybdCapture(row->field);
    row->field->HandleChar(KEY_END);
    row->field->RedrawFrame();
}

// Text in the tail makes it an entry, so a new spare follows. An emptied row elsewhere passes the
// keyboard on, is hidden and is removed later; an emptied tail stays. The parent is handed the
// list, not the field that changed.
template <class Rows>
void EditList<Rows>::HandleUpdate(CGump* control)
{
    RemoveEmptiedRow();
    Row* const row = RowOf(control);
    if (row == nullptr)
        return;
    const bool empty = Rows::Empty(row->field);
    if (row == tail && !empty) {
        AppendSpare();
    } else if (row != tail && empty) {
        // The row goes once its field's handler has returned; the keyboard moves on now.
        if (row->previous != nullptr) {
            GiveKeyboardTo(row->previous);
            // The first slot, at 3 or 7, is also below this limit, so the list comes down even
            // when the previous row is the top one in view. At the start of the list ScrollUp does
            // nothing.
            if (row->previous->field->y < SCROLL_UP_BELOW_Y)
                ScrollUp();
        } else {
            // Without a previous row this is the head, and since it is not the tail, a next row
            // exists.
            GiveKeyboardTo(row->next);
        }
        // This has to follow ScrollUp, which would otherwise remove the row while its field's
        // handler is still running, and whose MoveRows can make the field active again.
        row->field->active = 0;
        emptiedRow = row;
    }
    // A changed row goes back to the plain hue, even if it is selected. A row waiting for removal
    // is hidden and needs no repaint.
    if (emptiedRow != row && Rows::Hue(row->field) != ROW_HUE) {
        Rows::Hue(row->field) = ROW_HUE;
        row->field->RedrawFrame();
    }
    if (pParent != nullptr)
        pParent->HandleUpdate(this);
}

template <class Rows>
void EditList<Rows>::RemoveEmptiedRow()
{
    Row* const row = emptiedRow;
    if (row == nullptr)
        return;
    // RemoveRow can come back here through AppendSpare and AddString; with the pointer cleared
    // that inner call returns at once.
    emptiedRow = nullptr;
    // The owner heard of the change when the row was emptied.
    RemoveRow(row);
}

// Unlike RemoveEmptiedRow, this reports to the parent, because nothing has told it of the change
// yet.
template <class Rows>
void EditList<Rows>::RemoveItem(Row* row)
{
    if (row == nullptr)
        return;
    RemoveRow(row);
    if (pParent != nullptr)
        pParent->HandleUpdate(this);
}

template <class Rows>
void EditList<Rows>::RemoveRow(Row* row)
{
    // RemoveItem may name the very row that is waiting; left set, the pointer would have it
    // removed a second time after it was freed.
    if (emptiedRow == row)
        emptiedRow = nullptr;
    // Asked before the unlinking, while the tail is still the old one.
    const bool hadSpare = IsSpare(tail);
    if (selectedRow == row)
        selectedRow = nullptr;
    int index = 0;
    for (const Row* r = head; r != row; r = r->next)
        ++index;
    const bool aboveView = index < firstVisible;
    if (aboveView) {
        // The top row stays the same but is now one place nearer the head, so only the index
        // changes.
        --firstVisible;
    } else if (row == topRow && row->next != nullptr) {
        // The next row takes over both the slot and the index, so firstVisible stays as it is.
        topRow = row->next;
    } else if (row == topRow) {
        // The last row was the only one in view: the list comes down one row.
        topRow = row->previous;
        // With 4 rows and firstVisible 3, the index drops to 2 and the rows move down one step.
        // For the only row of a list the index stays 0 and topRow becomes null.
        firstVisible = std::max(0, firstVisible - 1);
        MoveRows(head, RowStep());
        upButton->active = firstVisible > 0 ? 1 : 0;
    }
    // Only the field goes here; the row's links are still needed for the relinking and the loop
    // below.
    delete row->field;
    (row->previous != nullptr ? row->previous->next : head) = row->next;
    (row->next != nullptr ? row->next->previous : tail) = row->previous;
    if (!aboveView)
        for (Row* below = row->next; below != nullptr; below = below->next) {
            below->field->y -= RowStep();
            if (below->field->y + RowStep() < height)
                below->field->active = 1;
        }
    delete row;
    --rowCount;
    // If a spare is added below, AddString switches the button on again where needed.
    if (firstVisible + 1 >= rowCount)
        downButton->active = 0;
    FixLines();
    // A full list had no spare row: it gets one back.
    if (!hadSpare)
        AppendSpare();
}

// DeleteRows has set the counts to zero, so the spare lands in the first slot. The last FixLines
// matters when AddString adds nothing and so paints nothing.
template <class Rows>
void EditList<Rows>::Clear()
{
    DeleteRows();
    upButton->active = downButton->active = 0;
    AppendSpare();
    FixLines();
}

template <class Rows>
void EditList<Rows>::Unselect()
{
    if (selectedRow == nullptr)
        return;
    Rows::Hue(selectedRow->field) = savedHue;
    selectedRow->field->RedrawFrame();
    selectedRow = nullptr;
}

template <class Rows>
void EditList<Rows>::HandleFieldClick(CGump* field)
{
    RemoveEmptiedRow();
    // The old hue is put back before the new one is saved; otherwise a second click on the same
    // row would save SELECTED_HUE as its own hue.
    if (selectedRow != nullptr) {
        Rows::Hue(selectedRow->field) = savedHue;
        selectedRow->field->RedrawFrame();
        selectedRow = nullptr;
    }
    for (Row* row = topRow; row != nullptr; row = row->next)
        if (row->field == field) {
            selectedRow = row;
            savedHue = Rows::Hue(row->field);
            Rows::Hue(row->field) = SELECTED_HUE;
            row->field->RedrawFrame();
            // The list itself takes the keyboard, so that Delete arrives in its HandleChar; losing
            // it again ends the selection through HandleKeyboardRelease.
            CGumpManager::EnableKybdCapture(this);
            return;
        }
}

template <class Rows>
void EditList<Rows>::HandleChar(int c)
{
    RemoveEmptiedRow();
    // The spare row is exempt: RemoveRow adds a spare only where there was none, so deleting it
    // would leave the list without one.
    if (playerFlag != 0 && c == KEY_DELETE && selectedRow != nullptr && !IsSpare(selectedRow))
        RemoveItem(selectedRow);
}

template <class Rows>
void EditList<Rows>::HandleTab()
{
    RemoveEmptiedRow();
    Row* const row = FocusedRow();
    if (row == nullptr || row->next == nullptr)
        return;
    Field* const next = row->next->field;
    CGumpManager::ReleaseKybdCapture();
    CGumpManager::EnableKybdCapture(next);
    next->RedrawFrame();
    // The keyboard has already moved, so scrolling only shifts the focused field into view. On the
    // last row Tab does nothing.
    if (next->y + RowStep() > height)
        ScrollDown();
}

// The removal comes first, so that the base class draws the rows already closed up.
template <class Rows>
void EditList<Rows>::DrawGump(RECT* clip)
{
    RemoveEmptiedRow();
    CGump::DrawGump(clip);
}

// The whole rectangle counts, whatever the art shows there; a list whose art gave no size contains
// no point.
template <class Rows>
bool EditList<Rows>::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

template <class Rows>
void EditList<Rows>::HandleLButtonDown(int px, int py)
{
    pressed = 1;
    pressX = px;
    pressY = py;
    MoveToTop(0);
    clicks.Press();
}

template <class Rows>
void EditList<Rows>::MouseUpdate()
{
    clicks.SingleClickDue(pressed != 0);
}

template <class Rows>
void EditList<Rows>::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    // The distance is taken from the press point, which stays fixed during the drag. It is the
    // parent that moves, not the list within it.
    const int dx = px - pressX, dy = py - pressY;
    clicks.MovedFar(dx, dy, DRAG_DISTANCE);
    if (clicks.dragging != 0 && pParent != nullptr)
        pParent->MoveGumpRelative(dx, dy, 1, nullptr, 1);
}

template <class Rows>
void EditList<Rows>::HandleLButtonUp(int, int)
{
    pressed = 0;
    clicks.Released();
    // A capture held by another window is left alone.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

template <class Rows>
void EditList<Rows>::HandleRButtonUp(int, int)
{
    if (pParent != nullptr)
        pParent->HandleRButtonUp(0, 0);
}

template <class Rows>
void EditList<Rows>::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

// The member definitions live in this source file, so a further rule set would need its own line
// here to link.
template class EditList<ByteRows>;
template class EditList<UnicodeRows>;

CEditListGump::CEditListGump(int theX, int theY, int, int, int art, int theRowLimit)
    : EditList<ByteRows>(theX, theY, art, theRowLimit, PLAYER_TEXT_LENGTH, 1)
{
    name = NAME;
}

CUnicodeEditListGump::CUnicodeEditListGump(int theX, int theY, int, int, int art, int theRowLimit, int theTextLength)
    : EditList<UnicodeRows>(theX, theY, art, theRowLimit, theTextLength, 0)
{
    name = NAME;
}

void CUnicodeEditListGump::AddString(const char* text, std::uint32_t number)
{
    std::uint16_t wide[WIDENED_UNITS + 1] = {};
    // The cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9. The array starts zeroed
    // with one unit to spare, so the text stays terminated when cut, and null text gives an empty
    // row.
    for (int i = 0; text != nullptr && i < WIDENED_UNITS && text[i] != '\0'; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    // The 16-bit argument selects the base overload, visible here through the using declaration in
    // the class.
    AddString(wide, number);
}

// A button action is a CGump member, so these four forwarders belong to the base class and check
// the type before the cast; on another kind of window they do nothing.
void CGump::ScrollEditListUp()
{
    if (IsEditListGump())
        static_cast<CEditListGump*>(this)->ScrollUp();
}

void CGump::ScrollEditListDown()
{
    if (IsEditListGump())
        static_cast<CEditListGump*>(this)->ScrollDown();
}

void CGump::ScrollUnicodeEditListUp()
{
    if (IsUnicodeEditListGump())
        static_cast<CUnicodeEditListGump*>(this)->ScrollUp();
}

void CGump::ScrollUnicodeEditListDown()
{
    if (IsUnicodeEditListGump())
        static_cast<CUnicodeEditListGump*>(this)->ScrollDown();
}
