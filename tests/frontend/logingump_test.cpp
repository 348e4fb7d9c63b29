// The character list and its play and delete dialogs: lines added and removed, selection by click,
// the double click, the messages of an empty line and a full list, Play with the settings it
// writes (a server's name cannot add a line to "ek.cfg"), the dialogs and what Delete and Cancel
// send.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "frontend/deletechargump.h"
#include "frontend/logingump.h"
#include "frontend/mainmenugump.h"
#include "frontend/playchargump.h"
#include "frontendtest.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/waitinggump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "netfixture.h"
#include "platform/platform.h"

namespace {

using fetest::FrontEndTest;
using fetest::SettingLine;

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
// The loopback address as one number, its first octet in the highest byte.
constexpr std::uint32_t LOOPBACK = 0x7F000001u;
// Screen positions of the five lines, each with its own x. The first test checks them against the
// window, and the click helpers rely on them.
constexpr int LINE_X[] = {205, 217, 224, 216, 202};
constexpr int LINE_Y[] = {181, 200, 218, 238, 257};
// Here and below, the first number is a button's screen corner and the second a step inward, so
// that the click lands on the button.
constexpr int NEW_X = 187 + 20, NEW_Y = 134 + 8;
constexpr int DELETE_X = 181 + 20, DELETE_Y = 287 + 8;
constexpr int PASSWORD_BUTTON_X = 370 + 20, PASSWORD_BUTTON_Y = 287 + 8;
constexpr int PLAY_X = 369 + 20, PLAY_Y = 134 + 8;
constexpr int CANCEL_X = 284 + 20, CANCEL_Y = 117 + 8;
constexpr int DIALOG_OK_X = 238 + 20, DIALOG_OK_Y = 292 + 8;

// Opens an empty character list for each test. The window is owned by the window manager's list,
// which the base destructor empties, so nothing is deleted here.
class CharacterList : public FrontEndTest {
protected:
    CharacterList()
    {
        list = EK_NEW CLoginGump;
        CGumpManager::pLoginGump = list;
        list->PutInGump(nullptr);
    }
    // The character passwords are globals that the base fixture's reset does not touch. One left
    // behind would make Play ask for a password in a later test.
    ~CharacterList() override
    {
        for (char(&password)[CApp::NAME_BYTES] : CApp::characterPasswords)
            password[0] = '\0';
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const CInputControl* line : list->lines)
            lines.emplace_back(line->text);
        return lines;
    }
    // The character slot behind each line, with FREE_SLOT for a line that has none.
    std::vector<int> Slots() const { return {std::begin(list->slots), std::end(list->slots)}; }

    void AddThree()
    {
        list->AddChar("Wanderer", "", 0);
        list->AddChar("Scribe", "", 1);
        list->AddChar("Smith", "", 3);
    }

    static void ClickLine(int line) { ClickAt(LINE_X[line] + 40, LINE_Y[line] + 6); }

    // Gives null unless the front window is a message box; the type is asked before the cast.
    static CWaitingGump* TopBox()
    {
        CGump* top = CGumpManager::contains;
        return top != nullptr && top->IsWaitingGump() ? static_cast<CWaitingGump*>(top) : nullptr;
    }

    CLoginGump* list = nullptr;
};

TEST_F(CharacterList, LinesAndButtonsSitAtTheirScreenPoints)
{
    EXPECT_STREQ(list->name, "Login gump");
    EXPECT_EQ(list->x, 124);
    EXPECT_EQ(list->y, 104);
    for (int n = 0; n < CLoginGump::LINES; ++n) {
        EXPECT_EQ(list->lines[n]->x + list->x, LINE_X[n]) << n;
        EXPECT_EQ(list->lines[n]->y + list->y, LINE_Y[n]) << n;
        EXPECT_EQ(list->lines[n]->readOnly, 1) << n;
        EXPECT_EQ(list->slots[n], CLoginGump::FREE_SLOT) << n;
    }
    EXPECT_EQ(list->lines[0]->highlight, 1);
    EXPECT_EQ(list->lines[1]->highlight, 0);
}

TEST_F(CharacterList, AddCharFillsTheFirstFreeLinesOnly)
{
    // An empty name and slot 7 are both ignored and use up no line, so "Scribe" follows "Wanderer"
    // directly.
    list->AddChar("", "", 2);
    list->AddChar("Wanderer", "", 0);
    list->AddChar("Ghost", "", 7);
    list->AddChar("Scribe", "", 4);
    EXPECT_EQ(list->usedLines, 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Wanderer", "Scribe", "", "", ""}));
    EXPECT_EQ(Slots(), (std::vector<int>{0, 4, -1, -1, -1}));
    // Four names meet three free lines, so "D" is dropped. All four pass slot 1, which shows that
    // a repeated slot is not refused.
    for (const char* name : {"A", "B", "C", "D"})
        list->AddChar(name, "", 1);
    EXPECT_EQ(list->usedLines, 5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Wanderer", "Scribe", "A", "B", "C"}));
}

TEST_F(CharacterList, RemoveCharMovesTheLaterLinesUp)
{
    struct CASE {
        int slot;
        std::vector<std::string> lines;
        std::vector<int> slots;
    };
    const CASE cases[] = {
        {1, {"Wanderer", "Smith", "", "", ""}, {0, 3, -1, -1, -1}},
        {0, {"Scribe", "Smith", "", "", ""}, {1, 3, -1, -1, -1}},
        {3, {"Wanderer", "Scribe", "", "", ""}, {0, 1, -1, -1, -1}},
        {2, {"Wanderer", "Scribe", "Smith", "", ""}, {0, 1, 3, -1, -1}},
    };
    for (const CASE& test : cases) {
        // A new window for each case, so every removal starts from the same three lines.
        delete list;
        list = EK_NEW CLoginGump;
        CGumpManager::pLoginGump = list;
        list->PutInGump(nullptr);
        AddThree();
        ClickLine(2);
        list->RemoveChar(test.slot);
        EXPECT_EQ(Lines(), test.lines) << test.slot;
        EXPECT_EQ(Slots(), test.slots) << test.slot;
        EXPECT_EQ(list->usedLines, std::count_if(test.lines.begin(), test.lines.end(),
                                                 [](const std::string& line) { return !line.empty(); }))
            << test.slot;
        EXPECT_EQ(list->selectedLine, 2) << test.slot;
        EXPECT_EQ(list->lines[2]->readOnly, 1);
    }
}

TEST_F(CharacterList, AClickSelectsItsLine)
{
    AddThree();
    ClickLine(1);
    EXPECT_EQ(list->selectedLine, 1);
    EXPECT_EQ(list->lines[1]->highlight, 1);
    EXPECT_EQ(list->lines[0]->highlight, 0);
    // The lines never take the keyboard.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
}

TEST_F(CharacterList, PlayOnAnEmptyLineSaysThereIsNoCharacter)
{
    ClickAt(PLAY_X, PLAY_Y);
    CWaitingGump* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "No character to login with.");
    // The box has the list as its owner: the list is inactive while the box is up, and Enter gives
    // control back to it.
    EXPECT_EQ(box->pOwner, list);
    EXPECT_EQ(list->active, 0);
    Key(KEY_ENTER);
    EXPECT_EQ(list->active, 1);
}

TEST_F(CharacterList, DeleteOnAnEmptyLineSaysThereIsNoCharacter)
{
    ClickAt(DELETE_X, DELETE_Y);
    CWaitingGump* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "No character to delete.");
    EXPECT_EQ(list->active, 0);
}

TEST_F(CharacterList, NewWithFiveCharactersSaysSoAndTheListStays)
{
    for (int slot = 0; slot < 5; ++slot)
        list->AddChar(("C" + std::to_string(slot)).c_str(), "", slot);
    ClickAt(NEW_X, NEW_Y);
    CWaitingGump* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "You already have 5 characters.");
    EXPECT_EQ(box->loginStyle, 0);
    // Without an owner there is no window to switch off and on again, so the list stays active
    // behind the message.
    EXPECT_EQ(box->pOwner, nullptr);
    EXPECT_EQ(list->active, 1);
}

TEST_F(CharacterList, TheDoubleClickPlaysAUsedLineAndOffersCreationOnAnEmptyOne)
{
    AddThree();
    DoubleClickAt(LINE_X[3] + 40, LINE_Y[3] + 6);
    // An empty line opens creation. Both step windows are made at once, with step two inactive
    // until it is needed, and Escape in step one removes the pair and brings the list back.
    ASSERT_NE(CGumpManager::pCharStatGump, nullptr);
    ASSERT_NE(CGumpManager::pInitSkillGump, nullptr);
    EXPECT_EQ(CGumpManager::pInitSkillGump->active, 0);
    EXPECT_EQ(list->active, 0);
    CGumpManager::pCharStatGump->HandleEscape();
    EXPECT_EQ(CGumpManager::pCharStatGump, nullptr);
    EXPECT_EQ(CGumpManager::pInitSkillGump, nullptr);
    EXPECT_EQ(list->active, 1);
    DoubleClickAt(LINE_X[1] + 40, LINE_Y[1] + 6);
    EXPECT_STREQ(CApp::name, "Scribe");
    EXPECT_EQ(CApp::currentChar, 1);
    EXPECT_EQ(list->active, 0);
    auto* status = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->text, "Entering Veylmarch... ");
}

TEST_F(CharacterList, ThePasswordButtonDoesNothing)
{
    AddThree();
    // Window pointers are compared in order, so a new, closed or raised window would show up.
    const std::vector<CGump*> before = TopLevel();
    ClickAt(PASSWORD_BUTTON_X, PASSWORD_BUTTON_Y);
    EXPECT_EQ(TopLevel(), before);
    EXPECT_EQ(list->active, 1);
}

TEST_F(CharacterList, PlayWritesTheNameAndLineButNoLineFromAServersName)
{
    // The hue lists are indexed by character slot, so entry 3 belongs to the second character
    // added below.
    CApp::speechHueList[3] = 0x35;
    CApp::emoteHueList[3] = 0x22;
    list->AddChar("Wanderer", "", 0);
    // Written as it is, this name would end its own line and start a second one, "AcctPassword=x",
    // in the settings file.
    list->AddChar("Evil\nAcctPassword=x", "", 3);
    ClickLine(0);
    ClickAt(PLAY_X, PLAY_Y);
    EXPECT_EQ(SettingLine("PlayerName"), "PlayerName=Wanderer");
    EXPECT_EQ(SettingLine("DefaultChar"), "DefaultChar=0");

    // The first Play left a status window open and the list inactive. Both are undone by hand so
    // that the next clicks reach the list.
    delete CGumpManager::pLoginStatusGump;
    list->active = 1;
    ClickLine(1);
    // Made before the click, so that the message logged by Play is caught.
    ektest::LogWatch log;
    ClickAt(PLAY_X, PLAY_Y);
    EXPECT_TRUE(log.contains("PlayerName is not written"));
    EXPECT_EQ(SettingLine("PlayerName"), "PlayerName=Wanderer");
    // The name is refused but the line is still written. DefaultChar holds the line, 1, while
    // currentChar below holds the slot, 3.
    EXPECT_EQ(SettingLine("DefaultChar"), "DefaultChar=1");
    EXPECT_NE(SettingLine("AcctPassword"), "AcctPassword=x");
    EXPECT_EQ(CApp::currentChar, 3);
    EXPECT_EQ(CApp::speechHue, 0x35);
    EXPECT_EQ(CApp::emoteHue, 0x22);
    // The whole file is read because SettingLine only finds text at the start of a line.
    std::ifstream file("ek.cfg");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().find("Evil"), std::string::npos);
}

TEST_F(CharacterList, ACharacterPasswordIsAskedAndEscapeClosesTheDialog)
{
    AddThree();
    // Indexed by slot. A stored password that is not empty makes Play open the dialog instead of
    // entering at once.
    std::strcpy(CApp::characterPasswords[1], "stored");
    ClickLine(1);
    ClickAt(PLAY_X, PLAY_Y);
    auto* dialog = static_cast<CPlayCharGump*>(CGumpManager::contains);
    // The cast above is unchecked, so the name is asserted before any member of the dialog's own
    // class is used.
    ASSERT_STREQ(dialog->name, "PlayChar gump");
    EXPECT_EQ(dialog->x, 121);
    EXPECT_EQ(dialog->y, 102);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, dialog->password);
    EXPECT_EQ(dialog->password->password, 1);
    EXPECT_EQ(list->active, 0);
    Key(KEY_ESCAPE);
    EXPECT_EQ(CGumpManager::contains, list);
    EXPECT_EQ(list->active, 1);
}

TEST_F(CharacterList, ThePlayDialogPlaysWithTheTypedPassword)
{
    AddThree();
    std::strcpy(CApp::characterPasswords[3], "stored");
    ClickLine(2);
    ClickAt(PLAY_X, PLAY_Y);
    // No click is needed first, as the password field takes the keyboard when the dialog opens.
    Type("typed");
    Key(KEY_ENTER);
    EXPECT_STREQ(CApp::name, "Smith");
    // The typed text is what gets used, not the stored one, and a difference between them does not
    // stop the login here.
    EXPECT_STREQ(CApp::password, "typed");
    EXPECT_EQ(CApp::currentChar, 3);
    auto* status = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->text, "Entering Veylmarch... ");
    EXPECT_NE(std::strcmp(CGumpManager::contains->name, CPlayCharGump::NAME), 0);
}

TEST_F(CharacterList, DeleteAsksThePasswordAndSendsTheRequestForTheLinesSlot)
{
    // The script plays the server's side: it accepts one login connection, reads the seed, expects
    // packet 83 and then waits for the client to close. Port 0 lets the system pick a free port,
    // which run.Port() reports.
    nettest::ServerRun run("listen login 0\naccept login\nseed\nexpect 83\nwait-close\n");
    ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port()), 1);
    AddThree();
    ClickLine(2);
    ClickAt(DELETE_X, DELETE_Y);
    auto* dialog = static_cast<CDeleteCharGump*>(CGumpManager::contains);
    ASSERT_STREQ(dialog->name, "DeleteChar gump");
    Type("secret");
    ClickAt(DIALOG_OK_X, DIALOG_OK_Y);
    auto* status = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->text, "Deleting character... ");
    EXPECT_EQ(list->active, 0);
    // DoSend is repeated until it returns 0, since no main loop runs here to send the request. The
    // limit of 1000 passes makes a stuck connection fail the test instead of hanging it.
    for (int pass = 0; pass < 1000 && CApp::pSock->DoSend() != 0; ++pass)
        SleepMilliseconds(1);
    // Closing the connection is what the script's last step waits for, so it must come before
    // Finish. The pointer is cleared because the fixture's destructor deletes it as well.
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    const nettest::Bytes& request = run.Server().Packets().at(0).bytes;
    // The password starts right after the packet's first byte. Byte 34 carries slot 3, although
    // the clicked line is 2.
    EXPECT_EQ(std::string(request.begin() + 1, request.begin() + 7), "secret");
    EXPECT_EQ(request[34], 3);
}

TEST_F(CharacterList, CancelSendsTheLogoutAndGoesBackToTheMenu)
{
    nettest::ServerRun run("listen login 0\naccept login\nseed\nexpect 01\nwait-close\n");
    ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port()), 1);
    // Set by hand as if a login had gone through, so that the checks below can see Cancel clear
    // them.
    attemptedLogin = 1;
    gotUserServer = 1;
    ClickAt(CANCEL_X, CANCEL_Y);
    EXPECT_EQ(CGumpManager::pLoginGump, nullptr);
    ASSERT_NE(CGumpManager::pMainMenuGump, nullptr);
    EXPECT_EQ(CGumpManager::pMainMenuGump->active, 1);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_EQ(gotUserServer, 0);
    // Cancel closes the connection itself, so the script can finish without the test deleting the
    // socket.
    EXPECT_FALSE(CApp::pSock->IsOpen());
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    EXPECT_EQ(run.Server().Packets().at(0).bytes, (nettest::Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
