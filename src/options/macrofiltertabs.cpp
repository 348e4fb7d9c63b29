// The macro and filter pages of the options window (tabs 4 and 9): the macro editor over the
// window's own copy of the keyboard macros, and the filter page with the ignore and obscene-word
// lists, the two switches and the filter password. Nothing reaches the running program before
// Apply but a new filter password, which takes effect at once.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/scramble.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/buttongump.h"
#include "gui/dumbgump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/togglecontrol.h"
#include "options/editlistgump.h"
#include "options/filterlists.h"
#include "options/macrocmdgump.h"
#include "options/macrolistgump.h"
#include "options/optionitem.h"
#include "options/optionsgump.h"
#include "platform/keymap.h"
#include "platform/keynames.h"
#include "platform/macro.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"

namespace {

constexpr int STEP_LIST_X = 130;
constexpr int STEP_LIST_Y = 220;
constexpr int STEP_LIST_WIDTH = 314;
constexpr int STEP_LIST_HEIGHT = 70;
constexpr int STEP_ROW_ARGUMENT = 4;

// PageButton puts id into the button's value; it is the number by which HandleMacroButton and
// HandleFilterButton tell the buttons apart.
struct PAGE_BUTTON {
    int id;
    int x;
    int y;
    int upArt;
    int downArt;
    int hoverArt;
    int kind;
};
constexpr PAGE_BUTTON MACRO_BUTTONS[] = {
    {OptionsGump::NEW_MACRO_BUTTON, 162, 111, 2460, 2461, 2462, CButtonGump::REPEAT},
    {OptionsGump::DELETE_MACRO_BUTTON, 215, 111, 2463, 2464, 2465, CButtonGump::REPEAT},
    {OptionsGump::PREVIOUS_MACRO_BUTTON, 283, 111, 2466, 2467, 2468, CButtonGump::REPEAT},
    {OptionsGump::NEXT_MACRO_BUTTON, 367, 111, 2469, 2470, 2471, CButtonGump::REPEAT},
};
constexpr PAGE_BUTTON PASSWORD_OK{OptionsGump::PASSWORD_OK_BUTTON, 272, 203, 2450, 2451, 2452, CButtonGump::PUSH};
constexpr PAGE_BUTTON CHANGE_PASSWORD{OptionsGump::CHANGE_PASSWORD_BUTTON, 300, 242, 2472, 2473, 2474,
                                      CButtonGump::PUSH};
constexpr PAGE_BUTTON CANCEL_CHANGE{OptionsGump::CANCEL_CHANGE_BUTTON, 234, 227, 2455, 2454, 2453, CButtonGump::PUSH};
constexpr PAGE_BUTTON SET_PASSWORD{OptionsGump::SET_PASSWORD_BUTTON, 305, 226, 2450, 2451, 2452, CButtonGump::PUSH};

struct PLACE {
    int x;
    int y;
};
constexpr int TOGGLE_X = 258;
constexpr int SHIFT_Y = 130;
constexpr int ALT_Y = 158;
constexpr int CTRL_Y = 186;
constexpr int TOGGLE_OFF_ART = 2151;
constexpr int TOGGLE_OFF_HOVER_ART = 2152;
constexpr int TOGGLE_ON_ART = 2153;
constexpr int TOGGLE_ON_HOVER_ART = 2154;
constexpr int FIELD_FONT = 1;
constexpr int FIELD_HUE = 902;
constexpr int FIELD_CHARS = 16;
constexpr PLACE KEY_FIELD{143, 163};
constexpr int KEY_FIELD_ART = 2443;
constexpr int KEY_FIELD_X_INSET = 7;
constexpr int KEY_FIELD_Y_INSET = 5;
constexpr int KEY_NAME_BYTES = 64;

// Where the labels of a page go: row k of the tab at (LABEL_X + x[k], LABEL_Y + y[k]); a page has
// places for so many rows only, and the rows beyond them are not drawn.
constexpr int LABEL_X = 82;
constexpr int LABEL_Y = 30;
// Offsets from the label origin: the first entry puts row 0 at (82 + 65, 30 + 105) = (147, 135).
// The entries have to follow the order in which RowsOf returns the tab's rows.
constexpr PLACE MACRO_LABELS[] = {{65, 105}, {130, 133}, {212, 105}, {212, 133}, {212, 161}, {65, 185}};
constexpr PLACE FILTER_LABELS[] = {{80, 85}, {230, 85}, {80, 217}, {250, 217}};
constexpr const char* LABEL_TAG = "options label";

constexpr int PASSWORD_ART = 2440;
constexpr int PASSWORD_X_INSET = 8;
constexpr int PASSWORD_Y_INSET = 5;
constexpr PLACE PASSWORD_FIELD{210, 171};
constexpr PLACE NEW_PASSWORD_FIELD{213, 145};
constexpr PLACE NEW_PASSWORD_AGAIN_FIELD{212, 193};
constexpr PLACE IGNORE_LIST{291, 141};
constexpr int IGNORE_LIST_ART = 2433;
constexpr int IGNORE_ROWS_X = 4;
constexpr int IGNORE_BUTTONS_LEFT = 6;
constexpr PLACE OBSCENE_LIST{122, 141};
constexpr int OBSCENE_LIST_ART = 2431;
constexpr int OBSCENE_WORD_CHARS = 30;
constexpr PLACE OBSCENITY_SWITCH{128, 110};
constexpr PLACE PASSWORD_SWITCH{128, 242};
constexpr RECT EDIT_LIST_AREA{122, 141, 210, 211};
constexpr PLACE EDIT_LIST_LABEL{132, 160};
constexpr const char* EDIT_LIST_TEXT = "Click to edit Profanity List";
constexpr int EDIT_LIST_WRAP = 152;

// Stores the compiler may not drop, so that a password leaves no copy behind.
void Wipe(char* bytes, std::size_t count)
{
    volatile char* cleared = bytes;
    for (std::size_t i = 0; i < count; ++i)
        cleared[i] = 0;
}

// The controls of all these pages are children of the window at the same time. The page number
// each one gets here is what ties it to a page, and ShowPage changes only the window's own number.
CButtonGump* PageButton(OptionsGump* window, const PAGE_BUTTON& form, std::uint8_t page)
{
    auto* button = EK_NEW CButtonGump(form.x, form.y, window, form.kind, 0, &CGump::GenericButtonFunc, form.upArt,
                                      form.downArt, 0);
    button->hoverArt = form.hoverArt;
    button->value = form.id;
    button->copyValue = 1;
    button->page = page;
    button->PutInGump(window);
    return button;
}

CToggleControl* PageToggle(OptionsGump* window, PLACE place, bool state, std::uint8_t page)
{
    auto* toggle = EK_NEW CToggleControl(place.x, place.y, window, TOGGLE_OFF_ART, TOGGLE_ON_ART, FIELD_FONT,
                                         FIELD_HUE, "", state, TOGGLE_OFF_ART, TOGGLE_ON_ART);
    toggle->hoverOffArt = TOGGLE_OFF_HOVER_ART;
    toggle->hoverOnArt = TOGGLE_ON_HOVER_ART;
    toggle->page = page;
    toggle->PutInGump(window);
    return toggle;
}

// A one-line field of 16 characters in font 1, hue 902, on `art`.
CInputControl* PageField(OptionsGump* window, PLACE place, int art, PLACE inset, std::uint8_t page)
{
    auto* field = EK_NEW CInputControl(place.x, place.y, window, art, 0, CInputControl::TEXT, FIELD_CHARS,
                                       FIELD_FONT, FIELD_HUE, 1, 0, 0);
    // The margins are single bytes, so an inset has to lie within 0 to 255; 260 would become 4.
    field->leftMargin = static_cast<std::uint8_t>(inset.x);
    field->topMargin = static_cast<std::uint8_t>(inset.y);
    field->page = page;
    field->PutInGump(window);
    return field;
}

// A password field: its text drawn as "*".
CInputControl* PasswordField(OptionsGump* window, PLACE place, std::uint8_t page)
{
    CInputControl* field = PageField(window, place, PASSWORD_ART, {PASSWORD_X_INSET, PASSWORD_Y_INSET}, page);
    field->password = 1;
    // Drawn again only after the flag is set, so that the frame is made with the stars.
    field->RedrawFrame();
    return field;
}

// Empties a password field, leaving nothing of what it held.
void ClearPasswordField(CInputControl* field)
{
    // Overwrites the whole buffer, not just the first byte, which holds only while text is an
    // array member that sizeof can measure. The caret and the first visible position go to 0 with
    // it, since they would otherwise point behind the end of the empty text.
    Wipe(field->text, sizeof field->text);
    field->caret = 0;
    field->firstVisible = 0;
    field->RedrawFrame();
}

// A passive picture of a text row's label in the rows' font and colour, as large as the text.
void LabelPicture(OptionsGump* window, const DummyOptionItem& row, PLACE place, std::uint8_t page)
{
    int w = 0, h = 0;
    row.GetDimensions(&w, &h);
    // A label without text measures nothing and gets no picture.
    if (w <= 0 || h <= 0)
        return;
    std::uint16_t* bitmap = CreateBitmapBuffer(w, h, LABEL_TAG);
    row.DrawLabel(bitmap);
    auto* picture = EK_NEW CDumbGump(LABEL_X + place.x, LABEL_Y + place.y, window, w, h, 0, BitmapPixels(bitmap), -1);
    // This function's own hold on the bitmap ends here, under the tag it was created with; the
    // bitmap must not be used below.
    MemoryManager::ReleaseMem(bitmap, LABEL_TAG);
    picture->page = page;
    picture->PutInGump(window);
}

// Null for an empty list, which tells the New button to start the list instead of extending it.
MACRO* LastOf(MACRO* head)
{
    while (head != nullptr && head->next != nullptr)
        head = head->next;
    return head;
}

// Null both for the head and for a macro that is not in the list. The Delete button takes null to
// mean the head, so it may only pass a macro that is linked in.
MACRO* PredecessorOf(MACRO* head, const MACRO* macro)
{
    for (MACRO* m = head; m != nullptr; m = m->next)
        if (m->next == macro)
            return m;
    return nullptr;
}

}  // namespace

void OptionsGump::SetupMacroTab()
{
    // The page edits this copy; CApp::macroList stays as it is until ApplyMacros. The first macro
    // is shown first, and with no macros currentMacro is null.
    editedMacros = CopyMacroList(CApp::macroList);
    currentMacro = editedMacros;
    stepList = EK_NEW CMacroListGump(STEP_LIST_X, STEP_LIST_Y, STEP_LIST_WIDTH, STEP_LIST_HEIGHT, 0,
                                     CMacroListGump::MAX_ROWS);
    stepList->page = MACRO_TAB;
    stepList->PutInGump(this);
    DrawPageLabels(MACRO_TAB);
    for (const PAGE_BUTTON& form : MACRO_BUTTONS)
        PageButton(this, form, MACRO_TAB);
    shiftSwitch = PageToggle(this, {TOGGLE_X, SHIFT_Y}, false, MACRO_TAB);
    altSwitch = PageToggle(this, {TOGGLE_X, ALT_Y}, false, MACRO_TAB);
    ctrlSwitch = PageToggle(this, {TOGGLE_X, CTRL_Y}, false, MACRO_TAB);
    keyField = PageField(this, KEY_FIELD, KEY_FIELD_ART, {KEY_FIELD_X_INSET, KEY_FIELD_Y_INSET}, MACRO_TAB);
    // Has to come last: it writes to the key field, the three switches and the step list without
    // checking that they exist.
    ResetMacroFields();
}

void OptionsGump::DrawPageLabels(int tab)
{
    const bool macros = tab == MACRO_TAB;
    const PLACE* places = macros ? MACRO_LABELS : FILTER_LABELS;
    const std::size_t count = macros ? std::size(MACRO_LABELS) : std::size(FILTER_LABELS);
    const std::vector<OptionItem*> rows = RowsOf(tab);
    // A row that is not a label still uses up its place k, so the labels after it do not move up.
    // The cast relies on the IsLabelRow test.
    for (std::size_t k = 0; k < rows.size() && k < count; ++k)
        if (rows[k]->IsLabelRow())
            LabelPicture(this, *static_cast<const DummyOptionItem*>(rows[k]), places[k],
                         static_cast<std::uint8_t>(tab));
}

// Makes the controls show currentMacro, and has to be called after each change of that pointer.
// With no macro the key name is empty, the switches are off and the step list holds one blank row.
void OptionsGump::ResetMacroFields()
{
    char keyName[KEY_NAME_BYTES] = "";
    // The bit is taken out of the value passed on only; the macro keeps its keysym whole.
    if (currentMacro != nullptr)
        GetKeyNameText(static_cast<int>(static_cast<std::uint32_t>(currentMacro->keysym) & ~KEY_LONG_PARAM_BIT),
                       keyName, sizeof keyName);
    keyField->SetText(keyName);
    keyField->RedrawFrame();
    const std::pair<CToggleControl*, std::int32_t> switches[] = {
        {ctrlSwitch, currentMacro != nullptr ? currentMacro->ctrl : 0},
        {altSwitch, currentMacro != nullptr ? currentMacro->alt : 0},
        {shiftSwitch, currentMacro != nullptr ? currentMacro->shift : 0}};
    for (const auto& [toggle, state] : switches) {
        toggle->state = state != 0;
        toggle->RedrawFrame();
    }
    stepList->RemoveAll();
    // The stored count is clamped because it is used to index items, which has room for
    // MAX_MACRO_ITEMS.
    const int steps = currentMacro != nullptr ? std::clamp(currentMacro->itemCount, 0, MAX_MACRO_ITEMS) : 0;
    for (int n = 0; n < steps; ++n) {
        const MACRO_ITEM& item = currentMacro->items[n];
        stepList->AddCmd(item.command, item.argument, item.text, STEP_ROW_ARGUMENT, CMacroListGump::FIRST_ROW_Y);
    }
    // A blank row at the end is where the next step is entered: three steps make four rows, while
    // ten steps fill the macro and get no blank one.
    if (steps < MAX_MACRO_ITEMS)
        stepList->AddCmd(0, 0, nullptr, STEP_ROW_ARGUMENT, CMacroListGump::FIRST_ROW_Y);
}

bool OptionsGump::HandleMacroButton(int id)
{
    // Needs the four button numbers to be consecutive, with New first and Next last. False leaves
    // the number for another handler; true means it was one of these, even if nothing could be
    // done.
    if (id < NEW_MACRO_BUTTON || id > NEXT_MACRO_BUTTON)
        return false;
    // Done before currentMacro changes, or the key field would go on taking keys, now for a
    // different macro.
    if (KeyFieldHasFocus())
        CGumpManager::ReleaseKybdCapture();
    switch (id) {
    case NEW_MACRO_BUTTON: {
        // The new macro goes to the end of the list and is shown at once, whichever macro was
        // shown before.
        auto* macro = EK_NEW MACRO;
        if (MACRO* last = LastOf(editedMacros))
            last->next = macro;
        else
            editedMacros = macro;
        currentMacro = macro;
        break;
    }
    case DELETE_MACRO_BUTTON: {
        MACRO* const gone = currentMacro;
        if (gone == nullptr)
            return true;
        // The list is linked forwards only, so the predecessor is looked up to close the gap;
        // without one the head itself moves on.
        MACRO* const before = PredecessorOf(editedMacros, gone);
        (before != nullptr ? before->next : editedMacros) = gone->next;
        // The following macro is shown next, or the one before if the last was deleted. From A, B,
        // C, deleting B shows C, and deleting C then shows A. Deleting the only macro leaves null.
        currentMacro = gone->next != nullptr ? gone->next : before;
        // DeleteMacroList frees a whole chain, so the macro is cut off first, or those after it
        // would go too. The fields are reset before the freeing, so that the page has already left
        // this macro.
        gone->next = nullptr;
        ResetMacroFields();
        DeleteMacroList(gone);
        return true;
    }
    case PREVIOUS_MACRO_BUTTON: {
        // On the first macro there is no predecessor and nothing happens; the buttons do not wrap
        // around.
        MACRO* const before = currentMacro != nullptr ? PredecessorOf(editedMacros, currentMacro) : nullptr;
        if (before == nullptr)
            return true;
        currentMacro = before;
        break;
    }
    default:
        // The range test above leaves only Next for this case. It stops at the last macro.
        if (currentMacro == nullptr || currentMacro->next == nullptr)
            return true;
        currentMacro = currentMacro->next;
        break;
    }
    ResetMacroFields();
    return true;
}

void OptionsGump::HandleUpdate(CGump* control)
{
    // Without a macro there is nowhere to store a change, so whatever is entered then is dropped.
    if (currentMacro == nullptr || control == nullptr)
        return;
    if (control == keyField) {
        // The key is taken from the two globals, not from the field's text. ResetMacroFields then
        // replaces that text by the key's name.
        currentMacro->key = hack_wParam;
        currentMacro->keysym = hack_lParam;
        ResetMacroFields();
    } else if (control == ctrlSwitch) {
        currentMacro->ctrl = ctrlSwitch->state ? 1 : 0;
    } else if (control == altSwitch) {
        currentMacro->alt = altSwitch->state ? 1 : 0;
    } else if (control == shiftSwitch) {
        currentMacro->shift = shiftSwitch->state ? 1 : 0;
    } else if (control == stepList) {
        // Unlike for the key, the fields are not reset here: that would remove the list's rows
        // while one of them may still be in its own update.
        StepsFromList();
    }
}

// The steps in the list's order, top to bottom, the empty rows left out, ten at most.
void OptionsGump::StepsFromList()
{
    // The items own their texts, so these are freed before the items are overwritten. The rows are
    // read only afterwards, so a row must hold its own text and not point into an item.
    for (MACRO_ITEM& item : currentMacro->items) {
        delete[] item.text;
        item = MACRO_ITEM{};
    }
    int count = 0;
    for (const CMacroCmdGump* row : stepList->Rows()) {
        // Blank rows close up: Say, blank, Walk become items 0 and 1. Once the macro is full, the
        // remaining rows are passed over.
        if (row->Command() == 0 || count == MAX_MACRO_ITEMS)
            continue;
        MACRO_ITEM& item = currentMacro->items[count++];
        item.command = row->Command();
        item.argument = row->Argument();
        // Only a row with a text field gives its item a text; for the others it stays null. The
        // copy belongs to the item and is released by the delete[] above on the next change.
        if (row->textArgument != nullptr)
            item.text = CopyText(row->Text());
    }
    currentMacro->itemCount = count;
}

void OptionsGump::ApplyMacros()
{
    // The running list is replaced by a second copy, not by the edited list itself, so the page
    // can go on editing and apply again without touching macros in use. The count is taken from
    // the new list before it is saved.
    DeleteMacroList(CApp::macroList);
    CApp::macroList = CopyMacroList(editedMacros);
    CApp::numMacros = CountMacros(CApp::macroList);
    CApp::SaveMacros();
}

bool OptionsGump::KeyFieldHasFocus() const
{
    // The null test matters: before the macro page is set up, a null keyField would equal a null
    // capture and count as having the focus.
    return keyField != nullptr && CGumpManager::pKybdCaptureGump == keyField;
}

void OptionsGump::SetupFilterTab()
{
    // With no password set the page counts as unlocked from the start, and no password field is
    // made; HandleFilterButton therefore tests passwordField for null.
    filterUnlocked = !filterPWOn;
    if (filterPWOn) {
        passwordField = PasswordField(this, PASSWORD_FIELD, PASSWORD_PAGE);
        PageButton(this, PASSWORD_OK, PASSWORD_PAGE);
    }
    ignoreList = EK_NEW CEditListGump(IGNORE_LIST.x, IGNORE_LIST.y, 0, 0, IGNORE_LIST_ART, CApp::MAX_IGNORES);
    ignoreList->fieldX = IGNORE_ROWS_X;
    ignoreList->upButton->x -= IGNORE_BUTTONS_LEFT;
    ignoreList->downButton->x -= IGNORE_BUTTONS_LEFT;
    ignoreList->page = FILTER_TAB;
    ignoreList->PutInGump(this);
    FillIgnoreList(ignoreList);
    obscenitySwitch = PageToggle(this, OBSCENITY_SWITCH, obsceneFilterOn, FILTER_TAB);
    passwordSwitch = PageToggle(this, PASSWORD_SWITCH, filterPWOn, FILTER_TAB);
    obsceneList = EK_NEW CUnicodeEditListGump(OBSCENE_LIST.x, OBSCENE_LIST.y, 0, 0, OBSCENE_LIST_ART,
                                              CApp::MAX_OBSCENE_WORDS, OBSCENE_WORD_CHARS);
    obsceneList->page = HIDDEN_PAGE;
    obsceneList->PutInGump(this);
    // Filled although it starts out hidden, because ApplyFilters reads the rows back whether or
    // not they were ever shown; an unfilled list would erase the words.
    FillObsceneList(obsceneList);
    editListArea = EK_NEW CButtonGump(EDIT_LIST_AREA.left, EDIT_LIST_AREA.top, EDIT_LIST_AREA.right,
                                      EDIT_LIST_AREA.bottom, this, CButtonGump::PUSH, 0, &CGump::GenericButtonFunc, 0);
    editListArea->value = EDIT_LIST_AREA_BUTTON;
    editListArea->copyValue = 1;
    editListArea->page = FILTER_TAB;
    editListArea->PutInGump(this);
    MakeEditListLabel();
    PageButton(this, CHANGE_PASSWORD, FILTER_TAB);
    newPasswordField = PasswordField(this, NEW_PASSWORD_FIELD, CHANGE_PASSWORD_PAGE);
    newPasswordAgainField = PasswordField(this, NEW_PASSWORD_AGAIN_FIELD, CHANGE_PASSWORD_PAGE);
    PageButton(this, CANCEL_CHANGE, CHANGE_PASSWORD_PAGE);
    PageButton(this, SET_PASSWORD, CHANGE_PASSWORD_PAGE);
    DrawPageLabels(FILTER_TAB);
}

// "Click to edit Profanity List" over the hidden obscene-word list, wrapped, on an even width.
void OptionsGump::MakeEditListLabel()
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfoWrap(FIELD_FONT, EDIT_LIST_TEXT, EDIT_LIST_WRAP, &w, &h, &baseline, 0);
    // Rounds an odd width up: 151 becomes 152, 152 stays. A width of 0 stays 0 and is caught by
    // the next test.
    w += w & 1;
    if (w <= 0 || h <= 0)
        return;
    std::uint16_t* bitmap = CreateBitmapBuffer(w, h, LABEL_TAG);
    FontManager::DrawStringBufWrap(0, 0, FIELD_FONT, FIELD_HUE, EDIT_LIST_TEXT, EDIT_LIST_WRAP, BitmapPixels(bitmap), w,
                                   nullptr, 0, 0);
    // Stays null when the text measures nothing, which is why the handler of the click area tests
    // it.
    editListLabel = EK_NEW CDumbGump(EDIT_LIST_LABEL.x, EDIT_LIST_LABEL.y, this, w, h, 0, BitmapPixels(bitmap), -1);
    MemoryManager::ReleaseMem(bitmap, LABEL_TAG);
    editListLabel->page = FILTER_TAB;
    editListLabel->PutInGump(this);
}

bool OptionsGump::HandleFilterButton(int id)
{
    switch (id) {
    case PASSWORD_OK_BUTTON:
        // After a match the typed password is wiped before the page changes. After a mismatch the
        // field is left as it is and the page stays locked.
        if (passwordField != nullptr && std::strcmp(passwordField->text, CApp::filterPassword) == 0) {
            filterUnlocked = true;
            ClearPasswordField(passwordField);
            ShowPage(FILTER_TAB);
        } else {
            CGumpManager::ErrorGump(PASSWORD_INCORRECT);
        }
        return true;
    case EDIT_LIST_AREA_BUTTON:
        // The click area and its label make way for the list. The area starts at the same corner
        // as the list, (122, 141), so it has to go along with the label.
        editListArea->page = HIDDEN_PAGE;
        if (editListLabel != nullptr)
            editListLabel->page = HIDDEN_PAGE;
        obsceneList->page = FILTER_TAB;
        return true;
    case CHANGE_PASSWORD_BUTTON:
        // Both fields start empty, so that text from a cancelled attempt takes no part in the
        // comparison.
        ClearPasswordField(newPasswordField);
        ClearPasswordField(newPasswordAgainField);
        ShowPage(CHANGE_PASSWORD_PAGE);
        return true;
    case CANCEL_CHANGE_BUTTON:
        ShowPage(FILTER_TAB);
        return true;
    case SET_PASSWORD_BUTTON:
        if (std::strcmp(newPasswordField->text, newPasswordAgainField->text) == 0) {
            // The password in use changes here, cut to its buffer if need be. The flag records
            // that it still has to be written, which SaveFilterPassword does.
            CopyBounded(CApp::filterPassword, sizeof CApp::filterPassword, newPasswordField->text);
            filterPasswordChanged = true;
            ClearPasswordField(newPasswordField);
            ClearPasswordField(newPasswordAgainField);
            ShowPage(FILTER_TAB);
        } else {
            CGumpManager::ErrorGump(PASSWORDS_DIFFER);
        }
        return true;
    default:
        return false;
    }
}

void OptionsGump::ShowPage(std::uint8_t shown)
{
    // A field of the page being left would otherwise go on receiving keys unseen. Only a direct
    // child of the window is considered, so another window keeps its capture.
    if (CGumpManager::pKybdCaptureGump != nullptr && CGumpManager::pKybdCaptureGump->pParent == this)
        CGumpManager::ReleaseKybdCapture();
    page = shown;
    Redraw();
}

// Reads the controls even while the page is locked; they then still hold what SetupFilterTab put
// in, so the same settings go back. The lists are saved last, once both have been rewritten.
void OptionsGump::ApplyFilters()
{
    filterPWOn = passwordSwitch->state;
    ApplyIgnoreList(ignoreList);
    obsceneFilterOn = obscenitySwitch->state;
    ApplyObsceneList(obsceneList);
    SaveFilterLists();
}

// The reader unscrambles "FilterPassword"; a password that could begin a line of its own is not
// written.
void OptionsGump::SaveFilterPassword()
{
    // Scrambling works in place, so it is done on a copy; CApp::filterPassword has to stay
    // readable for the comparison in HandleFilterButton.
    char scrambled[CApp::NAME_BYTES];
    CopyBounded(scrambled, sizeof scrambled, CApp::filterPassword);
    // The test looks at the password before it is scrambled. If it is refused,
    // filterPasswordChanged stays set, as nothing was written.
    if (IsSafeSettingValue(scrambled)) {
        EncryptROT13(scrambled);
        saveConfigDirective(CFG_FILTER_PASSWORD, scrambled);
        filterPasswordChanged = false;
    } else {
        EKReport::error("OptionsGump::SaveFilterPassword: the password holds a control character; not saved.\n");
    }
    // Reached on both paths, so the copy is cleared whether or not it was saved.
    Wipe(scrambled, sizeof scrambled);
}

void OptionsGump::FilterDefaults()
{
    // Restoring defaults must not get round the password, so a locked page is left alone. The
    // changes below touch only the controls and count from ApplyFilters on; the ignore list and
    // the password switch keep their state.
    if (!filterUnlocked)
        return;
    obscenitySwitch->state = false;
    obscenitySwitch->RedrawFrame();
    obsceneList->Clear();
}
