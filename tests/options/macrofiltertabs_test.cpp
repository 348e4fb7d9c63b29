// The options window's macro page and filter page over the sample set: the macro editor's new,
// delete, previous and next, the key, the switches and the steps reaching the edited macro, Apply
// writing a "macros.txt" that reads back as the same macros; the filter page locked and unlocked,
// a wrong password, new passwords that differ and a new one read back at the next start, the lists
// applied on any tab, Defaults, and what each page shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/macrofile.h"
#include "app/settings.h"
#include "foundation/filemanager.h"
#include "foundation/languagemanager.h"
#include "gui/buttongump.h"
#include "gui/dumbgump.h"
#include "gui/inputcontrol.h"
#include "gui/togglecontrol.h"
#include "gui/waitinggump.h"
#include "guitest.h"
#include "net/macrocommands.h"
#include "optionsnapshot.h"
#include "options/editlistgump.h"
#include "options/macrocmdgump.h"
#include "options/macrolistgump.h"
#include "options/optionitem.h"
#include "options/optionsgump.h"
#include "platform/keymap.h"
#include "platform/keynames.h"
#include "platform/macro.h"
#include "support/testsupport.h"

namespace {

class MacroFilterPages : public guitest::WindowTest {
protected:
    MacroFilterPages()
    {
        optionstest::OptionSnapshot::AllDefaults();
        LanguageManager::startup();
        gumpOpeners.options = [] { return static_cast<CGump*>(OpenOptionsGump()); };
        std::filesystem::remove("ek.cfg");
        for (const char* name : PLAYER_FILES)
            savedFiles.push_back(ektest::readFile(name));
        KeySetup();
        CApp::LoadMacros();
        CApp::readLists();
        filterPWOn = false;
        std::memset(CApp::filterPassword, 0, sizeof CApp::filterPassword);
    }
    ~MacroFilterPages() override
    {
        CGumpManager::shutdown();
        LanguageManager::shutdown();
        CApp::FreeMacros();
        filterPWOn = false;
        std::memset(CApp::filterPassword, 0, sizeof CApp::filterPassword);
        for (std::size_t n = 0; n < std::size(PLAYER_FILES); ++n)
            ektest::writeFile(PLAYER_FILES[n], savedFiles[n]);
        std::filesystem::remove("ek.cfg");
    }

    // The player's files of the sample set that Apply rewrites where they were found; each test
    // starts from the sample's own.
    static constexpr const char* PLAYER_FILES[] = {"macros.txt", "ignore.lst", "ekbscene.lst"};

    static OptionsGump* Open()
    {
        MacroOpenGump(0);
        return CGumpManager::contains != nullptr && CGumpManager::contains->IsOptionGump()
                   ? static_cast<OptionsGump*>(CGumpManager::contains)
                   : nullptr;
    }

    static void ChooseTab(OptionsGump* window, int tab)
    {
        Click(window->x + window->TabX(tab) + 28, window->y + OptionsGump::TabY(tab) + 30);
    }

    static CButtonGump* Button(OptionsGump* window, int id)
    {
        for (CGump* child = window->pChild; child != nullptr; child = child->pNext)
            if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->value == id)
                return static_cast<CButtonGump*>(child);
        return nullptr;
    }

    // A press and release on the middle of a child of the window.
    static void ClickOn(OptionsGump* window, const CGump* child)
    {
        ASSERT_NE(child, nullptr);
        Click(window->x + child->x + child->width / 2, window->y + child->y + child->height / 2);
    }

    static void Press(OptionsGump* window, int id) { ClickOn(window, Button(window, id)); }

    static std::vector<std::string> KeyNames(const MACRO* head)
    {
        std::vector<std::string> names;
        for (const MACRO* m = head; m != nullptr; m = m->next) {
            char name[64] = "";
            GetKeyNameText(static_cast<int>(static_cast<std::uint32_t>(m->keysym) & ~KEY_LONG_PARAM_BIT), name,
                           sizeof name);
            names.emplace_back(name);
        }
        return names;
    }

    // What the message box says, or "" when none is open.
    static std::string Message()
    {
        for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
            if (w->IsWaitingGump())
                return static_cast<CWaitingGump*>(w)->text;
        return "";
    }

    static void CloseMessages()
    {
        for (CGump* w = CGumpManager::contains; w != nullptr;) {
            CGump* const next = w->pNext;
            if (w->IsWaitingGump())
                delete w;
            w = next;
        }
    }

    // Whether a child of the window is drawn: its place on the screen shows its own pixels after
    // the window was drawn.
    bool Drawn(OptionsGump* window, const CGump* child)
    {
        const std::uint16_t* pixels = BitmapPixels(const_cast<CGump*>(child)->CurrentFrame());
        frame.assign(frame.size(), 0x7FFF);
        RECT screen{0, 0, WIDTH, HEIGHT};
        window->DrawGump(&screen);
        const int w = BitmapWidth(const_cast<CGump*>(child)->CurrentFrame());
        int left = 0, top = 0;
        const_cast<CGump*>(child)->GumpToScreenCoords(&left, &top);
        for (int y = 0; y < child->height; ++y)
            for (int x = 0; x < std::min(w, child->width); ++x) {
                const std::uint16_t pixel = pixels[y * w + x];
                const int sx = left + x, sy = top + y;
                if (pixel != 0 && pixel != 0x7FFF && frame[static_cast<std::size_t>(sy * WIDTH + sx)] == pixel)
                    return true;
            }
        return false;
    }

    // The label pictures on a page, in the window's child order.
    static std::vector<CDumbGump*> Labels(OptionsGump* window, int page)
    {
        std::vector<CDumbGump*> labels;
        for (CGump* child = window->pChild; child != nullptr; child = child->pNext)
            if (child->IsDumbGump() && child->page == page)
                labels.push_back(static_cast<CDumbGump*>(child));
        return labels;
    }

    optionstest::OptionSnapshot snapshot;
    std::vector<std::string> savedFiles;
};

TEST_F(MacroFilterPages, TheMacroPageEditsACopyAndWalksItsMacros)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::MACRO_TAB);
    EXPECT_EQ(window->page, OptionsGump::MACRO_TAB);
    ASSERT_NE(window->editedMacros, CApp::macroList);
    EXPECT_EQ(KeyNames(window->editedMacros), KeyNames(CApp::macroList));
    EXPECT_STREQ(window->keyField->text, "F1");
    // Previous at the first macro changes nothing; next walks to the last and stops there.
    Press(window, OptionsGump::PREVIOUS_MACRO_BUTTON);
    EXPECT_EQ(window->currentMacro, window->editedMacros);
    for (int n = 0; n < 10; ++n)
        Press(window, OptionsGump::NEXT_MACRO_BUTTON);
    ASSERT_NE(window->currentMacro, nullptr);
    EXPECT_EQ(window->currentMacro->next, nullptr);
    EXPECT_STREQ(window->keyField->text, "F8");
    EXPECT_TRUE(window->ctrlSwitch->state);
    EXPECT_TRUE(window->shiftSwitch->state);
    EXPECT_FALSE(window->altSwitch->state);
    const std::vector<CMacroCmdGump*> rows = window->stepList->Rows();
    ASSERT_EQ(rows.size(), 8u);  // seven steps and the empty row
    EXPECT_EQ(rows[0]->Command(), CMD_SAY);
    EXPECT_STREQ(rows[0]->Text(), "Guards, to me!");
    EXPECT_EQ(rows[7]->Command(), 0);
    // Deleting the first macro makes the second first and current.
    while (window->currentMacro != window->editedMacros)
        Press(window, OptionsGump::PREVIOUS_MACRO_BUTTON);
    const MACRO* second = window->editedMacros->next;
    Press(window, OptionsGump::DELETE_MACRO_BUTTON);
    EXPECT_EQ(window->editedMacros, second);
    EXPECT_EQ(window->currentMacro, second);
    EXPECT_STREQ(window->keyField->text, "F2");
    // The running program keeps its macros until Apply; closing the window discards the copies.
    EXPECT_EQ(KeyNames(CApp::macroList).front(), "F1");
    Press(window, OptionsGump::CLOSE_BUTTON);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(KeyNames(CApp::macroList).front(), "F1");
}

TEST_F(MacroFilterPages, DeletingTheOnlyMacroLeavesNoneAndANewOneHasNoKey)
{
    CApp::FreeMacros();
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::MACRO_TAB);
    EXPECT_EQ(window->currentMacro, nullptr);
    Press(window, OptionsGump::DELETE_MACRO_BUTTON);  // nothing to delete
    Press(window, OptionsGump::NEXT_MACRO_BUTTON);
    EXPECT_EQ(window->currentMacro, nullptr);
    Press(window, OptionsGump::NEW_MACRO_BUTTON);
    ASSERT_NE(window->currentMacro, nullptr);
    EXPECT_EQ(window->editedMacros, window->currentMacro);
    EXPECT_EQ(window->currentMacro->key, 0);
    EXPECT_STREQ(window->keyField->text, "");
    Press(window, OptionsGump::DELETE_MACRO_BUTTON);
    EXPECT_EQ(window->currentMacro, nullptr);
    EXPECT_EQ(window->editedMacros, nullptr);
    EXPECT_STREQ(window->keyField->text, "");
    EXPECT_FALSE(window->ctrlSwitch->state);
    const std::vector<CMacroCmdGump*> rows = window->stepList->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Command(), 0);
    // Changes without a current macro reach nothing.
    window->altSwitch->state = true;
    window->HandleUpdate(window->altSwitch);
    window->HandleUpdate(window->stepList);
    EXPECT_EQ(window->editedMacros, nullptr);
    // A new macro applied without a key has key code 0 and matches no key press.
    Press(window, OptionsGump::NEW_MACRO_BUTTON);
    Press(window, OptionsGump::APPLY_BUTTON);
    ASSERT_NE(CApp::macroList, nullptr);
    EXPECT_EQ(CApp::macroList->key, 0);
    EXPECT_EQ(CApp::numMacros, 1);
}

TEST_F(MacroFilterPages, TheKeySwitchesAndStepsMakeTheMacroThatApplyWrites)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::MACRO_TAB);
    Press(window, OptionsGump::NEW_MACRO_BUTTON);
    // The key route hands the focused key field the key: F7 with its symbol and bit 30.
    ClickOn(window, window->keyField);
    ASSERT_TRUE(window->KeyFieldHasFocus());
    TranslateKeysym(0xFFC4, &hack_wParam, &hack_lParam);
    window->HandleUpdate(window->keyField);
    EXPECT_STREQ(window->keyField->text, "F7");
    // A macro button first takes the keyboard from the key field.
    ClickOn(window, window->altSwitch);
    EXPECT_TRUE(window->altSwitch->state);
    // Ten steps, in screen order: the last one leaves no empty row.
    for (int step = 0; step < MAX_MACRO_ITEMS; ++step) {
        const std::vector<CMacroCmdGump*> rows = window->stepList->Rows();
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(step + 1));
        CMacroCmdGump* empty = rows.back();
        ASSERT_EQ(empty->Command(), 0);
        empty->commandField->value = step % 2 == 0 ? CMD_BOW : CMD_WALK;
        empty->ResetControls();
        window->stepList->HandleUpdate(empty);
    }
    ASSERT_EQ(window->currentMacro->itemCount, MAX_MACRO_ITEMS);
    EXPECT_EQ(window->stepList->Rows().size(), static_cast<std::size_t>(MAX_MACRO_ITEMS));
    Press(window, OptionsGump::PREVIOUS_MACRO_BUTTON);
    EXPECT_FALSE(window->KeyFieldHasFocus());
    Press(window, OptionsGump::APPLY_BUTTON);
    const std::vector<std::string> applied = KeyNames(CApp::macroList);
    EXPECT_EQ(applied.back(), "F7");
    EXPECT_EQ(CApp::numMacros, static_cast<int>(applied.size()));
    const std::string written = ektest::readFile(std::string(FileManager::getHDPath()) + "macros.txt");
    CApp::LoadMacros();
    EXPECT_EQ(KeyNames(CApp::macroList), applied);
    const MACRO* last = CApp::macroList;
    while (last->next != nullptr)
        last = last->next;
    EXPECT_EQ(last->alt, 1);
    EXPECT_EQ(last->ctrl, 0);
    ASSERT_EQ(last->itemCount, MAX_MACRO_ITEMS);
    EXPECT_EQ(last->items[0].command, CMD_BOW);
    EXPECT_EQ(last->items[1].command, CMD_WALK);
    EXPECT_EQ(MacroFileText(CApp::macroList), written);
    // The seven steps of the sample's last macro but one came back whole.
    const MACRO* edited = CApp::macroList;
    while (edited->next != last)
        edited = edited->next;
    ASSERT_EQ(edited->itemCount, 7);
    EXPECT_STREQ(edited->items[0].text, "Guards, to me!");
}

TEST_F(MacroFilterPages, EachPageShowsItsOwnControlsAndLabels)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    // The sample's tab 4 has six text rows, tab 9 four, one of each empty: a label for each of
    // the others at its place.
    const std::vector<CDumbGump*> macroLabels = Labels(window, OptionsGump::MACRO_TAB);
    ASSERT_EQ(macroLabels.size(), 5u);
    // The last linked is the first drawn: the children run in reverse.
    EXPECT_EQ(macroLabels.back()->x, 82 + 65);
    EXPECT_EQ(macroLabels.back()->y, 30 + 105);
    // The third row, Shift, beside its switch.
    EXPECT_EQ(macroLabels[macroLabels.size() - 2]->x, 82 + 212);
    EXPECT_EQ(macroLabels[macroLabels.size() - 2]->y, 30 + 105);
    EXPECT_EQ(Labels(window, OptionsGump::FILTER_TAB).size(), 4u);  // and the edit-list text
    EXPECT_FALSE(Drawn(window, window->keyField));
    EXPECT_FALSE(Drawn(window, window->ignoreList->head->field));
    ChooseTab(window, OptionsGump::MACRO_TAB);
    EXPECT_TRUE(Drawn(window, window->keyField));
    EXPECT_TRUE(Drawn(window, macroLabels.back()));
    EXPECT_FALSE(Drawn(window, window->ignoreList->head->field));
    ChooseTab(window, OptionsGump::FILTER_TAB);
    EXPECT_FALSE(Drawn(window, window->keyField));
    EXPECT_TRUE(Drawn(window, window->ignoreList->head->field));
    EXPECT_FALSE(Drawn(window, window->newPasswordField));
    // A click where a control of another page lies reaches the window instead.
    ClickOn(window, window->keyField);
    EXPECT_NE(CGumpManager::pKybdCaptureGump, window->keyField);
}

TEST_F(MacroFilterPages, AnOpenFilterPageAppliesItsListsOnAnyTab)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->ignoreList->rowCount, 4);  // the sample's three players and "(new)"
    EXPECT_EQ(window->obsceneList->page, OptionsGump::HIDDEN_PAGE);
    ClickOn(window, window->editListLabel);
    EXPECT_EQ(window->obsceneList->page, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->editListLabel->page, OptionsGump::HIDDEN_PAGE);
    EXPECT_EQ(window->obsceneList->rowCount, 4);  // three words and the empty row
    ChooseTab(window, 0);
    std::filesystem::remove("ignore.lst");
    std::filesystem::remove("ekbscene.lst");
    Press(window, OptionsGump::APPLY_BUTTON);
    EXPECT_EQ(CApp::numIgnores, 3);
    EXPECT_EQ(ektest::readFile("ignore.lst").size(), 3u * 34u);
    EXPECT_EQ(CApp::numUnicodeObscene, 3);
    EXPECT_TRUE(ektest::fileExists("ekbscene.lst"));
    // Defaults on the filter page empties the word list and turns the filter off.
    ChooseTab(window, OptionsGump::FILTER_TAB);
    Press(window, OptionsGump::DEFAULTS_BUTTON);
    EXPECT_FALSE(window->obscenitySwitch->state);
    EXPECT_EQ(window->obsceneList->rowCount, 1);
    EXPECT_EQ(window->ignoreList->rowCount, 4);
    Press(window, OptionsGump::APPLY_BUTTON);
    EXPECT_EQ(CApp::numUnicodeObscene, 0);
    EXPECT_FALSE(obsceneFilterOn);
    EXPECT_EQ(CApp::numIgnores, 3);
}

TEST_F(MacroFilterPages, ALockedPageAsksForThePasswordAndANewOneIsReadBack)
{
    filterPWOn = true;
    std::snprintf(CApp::filterPassword, sizeof CApp::filterPassword, "%s", "opensesame");
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->page, OptionsGump::PASSWORD_PAGE);
    EXPECT_TRUE(Drawn(window, window->passwordField));
    EXPECT_FALSE(Drawn(window, window->ignoreList->head->field));
    Press(window, OptionsGump::DEFAULTS_BUTTON);  // changes nothing while locked
    EXPECT_TRUE(window->obscenitySwitch->state);
    EXPECT_EQ(window->obsceneList->rowCount, 4);
    window->passwordField->SetText("wrong");
    Press(window, OptionsGump::PASSWORD_OK_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::PASSWORD_PAGE);
    EXPECT_EQ(Message(), OptionsGump::PASSWORD_INCORRECT);
    CloseMessages();
    window->passwordField->SetText("opensesame");
    Press(window, OptionsGump::PASSWORD_OK_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
    EXPECT_STREQ(window->passwordField->text, "");
    EXPECT_EQ(Message(), "");
    // Once open, the page stays open on the tab's next choice.
    ChooseTab(window, 0);
    ChooseTab(window, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
    Press(window, OptionsGump::CHANGE_PASSWORD_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::CHANGE_PASSWORD_PAGE);
    window->newPasswordField->SetText("first");
    window->newPasswordAgainField->SetText("other");
    Press(window, OptionsGump::SET_PASSWORD_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::CHANGE_PASSWORD_PAGE);
    EXPECT_EQ(Message(), OptionsGump::PASSWORDS_DIFFER);
    EXPECT_STREQ(CApp::filterPassword, "opensesame");
    CloseMessages();
    // Cancel and change again: both fields start empty, with the caret at their start.
    Press(window, OptionsGump::CANCEL_CHANGE_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
    Press(window, OptionsGump::CHANGE_PASSWORD_BUTTON);
    for (const CInputControl* field : {window->newPasswordField, window->newPasswordAgainField}) {
        EXPECT_STREQ(field->text, "");
        EXPECT_EQ(field->caret, 0);
        EXPECT_EQ(field->firstVisible, 0);
        EXPECT_NE(field->password, 0);
    }
    window->newPasswordField->SetText("first");
    window->newPasswordAgainField->SetText("first");
    Press(window, OptionsGump::SET_PASSWORD_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
    EXPECT_STREQ(CApp::filterPassword, "first");
    EXPECT_STREQ(window->newPasswordField->text, "");
    ektest::LogWatch log;
    Press(window, OptionsGump::OK_BUTTON);
    EXPECT_FALSE(log.contains("first"));
    const std::string config = ektest::readFile("ek.cfg");
    EXPECT_EQ(config.find("first"), std::string::npos) << "the password is written scrambled";
    EXPECT_NE(config.find("FilterPassword="), std::string::npos) << config;
    EXPECT_EQ(std::filesystem::status("ek.cfg").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::memset(CApp::filterPassword, 0, sizeof CApp::filterPassword);
    filterPWOn = false;
    CApp::readConfig("ek.cfg", true);
    EXPECT_STREQ(CApp::filterPassword, "first");
    EXPECT_TRUE(filterPWOn);
}

TEST_F(MacroFilterPages, ThePasswordSwitchAppliedLocksTheNextWindow)
{
    OptionsGump* window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->passwordField, nullptr);
    ClickOn(window, window->passwordSwitch);
    ASSERT_TRUE(window->passwordSwitch->state);
    Press(window, OptionsGump::OK_BUTTON);
    EXPECT_TRUE(filterPWOn);
    window = Open();
    ASSERT_NE(window, nullptr);
    ChooseTab(window, OptionsGump::FILTER_TAB);
    EXPECT_EQ(window->page, OptionsGump::PASSWORD_PAGE);
    // The empty password opens it.
    Press(window, OptionsGump::PASSWORD_OK_BUTTON);
    EXPECT_EQ(window->page, OptionsGump::FILTER_TAB);
}

}  // namespace
