/*
 * Shows the account's characters on five lines and starts playing, deleting or creating one. Lines
 * fill from the top without gaps, and slots records which character slot each line stands for, so
 * a line number and a slot number are different things. The selection is a line; the actions read
 * its name and slot through SelectedName and SelectedSlot. Most actions set active to 0, leaving
 * the list in place but out of reach while a dialog or the login takes over. Like the other
 * buttons, these are CGump methods that cast the window back to the list.
 */
#include "frontend/logingump.h"

#include <cstdio>
#include <cstring>

#include "app/config.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "frontend/charstatgump.h"
#include "frontend/deletechargump.h"
#include "frontend/initskillgump.h"
#include "frontend/mainmenugump.h"
#include "frontend/playchargump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "net/netglobals.h"
#include "platform/platform.h"

namespace {

constexpr int LINE_FONT = 1;
constexpr int TEXT_HUE = 902;
constexpr int LINE_CHARS = 30;

struct LINE_FORM {
    int screenX, screenY;
    int art;  // normal and read-only; hover art + 1, selected art + 2
    int insetX;
};
// The arts go in threes: the first line uses 1116 normally, 1117 under the mouse and 1118 when
// selected, and the next line begins at 1119.
constexpr LINE_FORM LINE_FORMS[CLoginGump::LINES] = {
    {205, 181, 1116, 22}, {217, 200, 1119, 10}, {224, 218, 1122, 3}, {216, 238, 1125, 11}, {202, 257, 1128, 25},
};

struct LIST_BUTTON {
    int screenX, screenY;
    int upArt;
    CButtonGump::Action action;  // null: the Password button, which never works
};
constexpr LIST_BUTTON LIST_BUTTONS[] = {
    {187, 134, 1107, &CGump::NewChar},
    {181, 287, 1101, &CGump::PreDelChar},
    {370, 287, 1104, nullptr},
    {369, 134, 1113, &CGump::FinishLogin},
    {284, 117, 1110, &CGump::CancelLogin},
};

CInputControl* MakeLine(CGump* list, const LINE_FORM& form)
{
    auto* line = EK_NEW CInputControl(form.screenX - list->x, form.screenY - list->y, list, form.art, form.art,
                                      CInputControl::TEXT, LINE_CHARS, LINE_FONT, TEXT_HUE, 1, 0, 0);
    line->PutInGump(list);
    line->hoverArt = static_cast<std::uint16_t>(form.art + 1);
    line->highlightArt = static_cast<std::uint16_t>(form.art + 2);
    line->leftMargin = static_cast<std::uint8_t>(form.insetX);
    line->topMargin = 0;
    // The lines only display names, so typing into them is turned off.
    line->readOnly = 1;
    return line;
}

// The login-style message box with the list (or no window) behind it.
void ShowListMessage(const char* text, CGump* behind)
{
    CGumpManager::ErrorGump(text, behind, 1, 0, false);
}

}  // namespace

CLoginGump::CLoginGump() : CFrontEndGump(ART, X, Y, NAME)
{
    for (std::int32_t& slot : slots)
        slot = FREE_SLOT;
    // The value is used as an index into lines, so anything outside 0 to 4 selects the first line.
    selectedLine = CApp::currentChar >= 0 && CApp::currentChar < LINES ? CApp::currentChar : 0;
    for (int n = 0; n < LINES; ++n)
        lines[n] = MakeLine(this, LINE_FORMS[n]);
    // The highlight is set before the redraw, so the selected line is drawn as selected from the
    // start.
    lines[selectedLine]->highlight = 1;
    for (CInputControl* line : lines)
        line->RedrawFrame();
    for (const LIST_BUTTON& button : LIST_BUTTONS) {
        CButtonGump* made = AddButton(button.screenX, button.screenY, button.upArt, button.action);
        if (button.action == nullptr)
            made->disabled = 1;
    }
}

CLoginGump::~CLoginGump()
{
    // A list that is still being filled is not the one in pLoginGump, and deleting it must not
    // clear the pointer to the shown list.
    if (CGumpManager::pLoginGump == this)
        CGumpManager::pLoginGump = nullptr;
}

void CLoginGump::AddChar(const char* name, const char*, int slot)
{
    if (name == nullptr || name[0] == '\0')
        return;
    if (usedLines >= LINES || slot < 0 || slot >= CApp::NUM_CHARACTER_SLOTS) {
        EKReport::warning("CLoginGump::AddChar: no line for slot %d; not added.\n", slot);
        return;
    }
    CInputControl* const line = lines[usedLines];
    line->SetText(name);
    line->RedrawFrame();
    if (line->Focused())
        line->HandleChar(CInputControl::KEY_END);
    slots[usedLines] = slot;
    ++usedLines;
}

void CLoginGump::RemoveChar(int slot)
{
    int found = 0;
    while (found < usedLines && slots[found] != slot)
        ++found;
    if (found == usedLines)
        return;
    // The lines below move up to close the gap: with slots 0, 2 and 4, removing 2 leaves 0 and 4
    // on the first two lines and frees the third. The selected line number stays the same, so it
    // may now hold the next character or nothing.
    for (int n = found; n + 1 < usedLines; ++n) {
        lines[n]->SetText(lines[n + 1]->text);
        lines[n]->RedrawFrame();
        slots[n] = slots[n + 1];
    }
    CInputControl* const last = lines[usedLines - 1];
    last->SetText("");
    last->readOnly = 1;
    last->RedrawFrame();
    slots[usedLines - 1] = FREE_SLOT;
    --usedLines;
}

const char* CLoginGump::SelectedName() const
{
    return lines[selectedLine]->text;
}

int CLoginGump::SelectedSlot() const
{
    return slots[selectedLine];
}

// Makes the selected character the current one and remembers it in the settings. A name with a
// control character is still used but not saved. What is saved as the default is the line number,
// not the slot.
void CLoginGump::TakeSelectedCharacter()
{
    const int slot = SelectedSlot();
    CopyBounded(CApp::name, sizeof CApp::name, SelectedName());
    if (IsSafeSettingValue(CApp::name))
        saveConfigDirective(CFG_PLAYER_NAME, CApp::name);
    else
        EKReport::warning("CLoginGump::TakeSelectedCharacter: the character's name holds a control character; "
                          "PlayerName is not written.\n");
    char line[4] = {};
    std::snprintf(line, sizeof line, "%d", static_cast<int>(selectedLine));
    saveConfigDirective(CFG_DEFAULT_CHAR, line);
    // A slot out of range would index past the hue lists, so the current character and its hues
    // then stay as they were.
    if (slot < 0 || slot >= CApp::NUM_CHARACTER_SLOTS)
        return;
    CApp::currentChar = slot;
    CApp::speechHue = CApp::speechHueList[slot];
    CApp::emoteHue = CApp::emoteHueList[slot];
}

void CLoginGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CLoginGump::HandleEnter()
{
    FinishLogin();
}

void CLoginGump::HandleEscape()
{
    CancelLogin();
}

int CLoginGump::LineOf(const CGump* field) const
{
    for (int n = 0; n < LINES; ++n)
        if (lines[n] == field)
            return n;
    return -1;
}

void CLoginGump::Select(int line)
{
    // LineOf gives -1 for a field that is not one of the lines, and the selection then stays as it
    // is.
    if (line < 0 || line == selectedLine)
        return;
    CInputControl* const old = lines[selectedLine];
    selectedLine = line;
    old->highlight = 0;
    lines[line]->highlight = 1;
    old->RedrawFrame();
    lines[line]->RedrawFrame();
}

void CLoginGump::HandleFieldClick(CGump* field)
{
    Select(LineOf(field));
}

void CLoginGump::HandleFieldDblClick(CGump* field)
{
    // The line is selected first because NewChar and FinishLogin work on the selection, not on the
    // field that was clicked.
    HandleFieldClick(field);
    if (SelectedName()[0] == '\0')
        NewChar();
    else
        FinishLogin();
}

void CGump::FinishLogin()
{
    auto* list = static_cast<CLoginGump*>(this);
    if (list->SelectedName()[0] == '\0') {
        active = 0;
        ShowListMessage("No character to login with.", list);
        return;
    }
    const int slot = list->SelectedSlot();
    // A slot with a stored password goes through the password dialog, and nothing is taken over or
    // sent yet. The range test comes first because the slot indexes the password table.
    if (slot >= 0 && slot < CApp::NUM_CHARACTER_SLOTS && CApp::characterPasswords[slot][0] != '\0') {
        auto* dialog = EK_NEW CPlayCharGump(list->SelectedName(), "");
        dialog->PutInGump(nullptr);
        active = 0;
        return;
    }
    // This must precede Do_PreLogin, whose name and slot arguments are read from the values it
    // sets.
    list->TakeSelectedCharacter();
    Do_PreLogin(CApp::name, "", CApp::currentChar);
    active = 0;
}

void CGump::PreDelChar()
{
    auto* list = static_cast<CLoginGump*>(this);
    // The list goes inactive for the message as well as for the dialog. DelChar later reads the
    // selection from the list again.
    active = 0;
    if (list->SelectedName()[0] == '\0') {
        ShowListMessage("No character to delete.", list);
        return;
    }
    auto* dialog = EK_NEW CDeleteCharGump(list->SelectedName(), "");
    dialog->PutInGump(nullptr);
}

void CGump::NewChar()
{
    auto* list = static_cast<CLoginGump*>(this);
    // With all five lines in use the list stays active, and nothing of an earlier creation is
    // closed.
    if (list->usedLines >= CLoginGump::LINES) {
        CGumpManager::ErrorGump("You already have 5 characters.", nullptr, 0, 0, false);
        return;
    }
    // What a refused creation left behind goes first, as the creation's Cancel does.
    CloseCharacterCreation();
    active = 0;
    auto* skills = EK_NEW CInitSkillGump;
    // Step 2 is hidden before it is linked, so only step 1, made below, is visible at first.
    skills->Show(false);
    CGumpManager::pInitSkillGump = skills;
    skills->PutInGump(nullptr);
    auto* attributes = EK_NEW CCharStatGump;
    CGumpManager::pCharStatGump = attributes;
    attributes->PutInGump(nullptr);
}

void CGump::CancelLogin()
{
    // The window deletes itself, which also clears pLoginGump if it is the shown list. None of its
    // members may be touched from here on.
    delete this;
    // The logout is sent while the socket is still open; Close comes further down for that reason.
    SendLogout();
    ReturnToTheMainMenuWindow();
    attemptedLogin = 0;
    gotUserServer = 0;
    if (CApp::pSock != nullptr)
        CApp::pSock->Close();
    setWindowText("");
}
