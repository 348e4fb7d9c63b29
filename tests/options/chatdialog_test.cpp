// The chat's dialogs: a one-line dialog's layout under its description (a golden picture), the
// keys it takes, and what its owner or the server hears when it is confirmed or cancelled.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chatreference.h"
#include "chattest.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/chatborder.h"
#include "gui/wirecapture.h"
#include "platform/platform.h"

namespace {

using namespace chattest;

// Builds ChatDialog objects with and without an owner, drives them with characters, clicks and
// button presses, and checks layout, pixels and reports. The expected picture is put together from
// the art pieces and a reference font, so it doesn't depend on the dialog's own drawing.
// RecordingOwner copies what a dialog reports, because the dialog is gone once it has answered;
// after that the tests look at the owner and create a new dialog for the next case. The two
// constants are the thickness of the horizontal and vertical borders.
constexpr int H = 16, V = 16;

// An owner that records what its dialogs answer.
class RecordingOwner : public ChatControl {
public:
    // Covers the 640 x 480 area and is placed at the top level, so dialogs centred in it sit where
    // they would on the bare screen.
    RecordingOwner() : ChatControl(0, 0, 640, 480) { PutInGump(nullptr); }
    bool InThisGump(int x, int y) override { return x >= 0 && y >= 0 && x < width && y < height; }
    void HandleChatDialogOk(ChatDialog* dialog, const std::uint16_t* first, const std::uint16_t* second) override
    {
        answers.push_back({dialog->id, Text(first), second != nullptr ? Text(second) : u"<none>"});
    }
    void HandleChatDialogCancel(ChatDialog* dialog) override { cancels.push_back(dialog->id); }

    struct Answer {
        int id;
        std::u16string first;
        std::u16string second;
        // Lets EXPECT_EQ compare single answers and whole lists of them.
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> answers;
    std::vector<int> cancels;
};

class ChatDialogs : public ChatWindows {
protected:
    // Parks the pointer in the bottom right corner, away from the centred dialogs, so that it
    // doesn't hover over one that opens.
    ChatDialogs() { MouseManager::OnMove(639, 479); }

    guitest::RefUnicodeFont font{datatest::SharedSample().path(), 2, 6};
};

TEST_F(ChatDialogs, AOneLineDialogLaysItsPiecesUnderItsDescriptionAndMatchesItsGoldenPicture)
{
    const std::u16string description = u"Whom to ignore?", prompt = u"Name:";
    auto* dialog = EK_NEW ChatDialog(nullptr, 11, Units(description).data(), Units(prompt).data(), nullptr);
    // Two text rows of 18, four horizontal borders of 16 and a button row of 16 make 116, so on a
    // 480-high screen the dialog's top is at 182.
    const int w = ChatDialog::WIDTH, h = 18 + 4 * H + 16 + 18;
    ASSERT_EQ(dialog->width, w);
    ASSERT_EQ(dialog->height, h);
    EXPECT_EQ(dialog->x, (640 - w) / 2);
    EXPECT_EQ(dialog->y, (480 - h) / 2);
    // Four horizontal borders and the two at the sides.
    EXPECT_EQ(dialog->numBorders, 6);
    // A new dialog takes the keyboard at once, and its first line takes the characters, so typing
    // works without a click.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, dialog);
    EXPECT_EQ(dialog->keysBox, dialog->firstInput);
    // The prompt's box is 4 pixels wider than its text, and the input line gets what is left of
    // the row.
    const int promptWidth = font.Width(prompt) + 4;
    EXPECT_EQ(dialog->promptBox->width, promptWidth);
    EXPECT_EQ(dialog->firstInput->x, V + promptWidth);
    EXPECT_EQ(dialog->okButton->x, w - V - 16 - 32);
    EXPECT_EQ(dialog->cancelButton->y, h - H - 16);

    // Later pieces cover earlier ones, so the borders go in first, then the buttons and the text
    // boxes. The side borders start below the top one and end above the bottom one, which leaves
    // the corners to the horizontal pieces.
    RefPicture ref(w, h);
    ref.Tile(2700, 0, 0, w, false);
    ref.Tile(2700, 0, h - H, w, false);
    ref.Tile(2701, 0, H, h - 2 * H, true);
    ref.Tile(2701, w - V, H, h - 2 * H, true);
    ref.Tile(2700, V, 18 + H, w - 2 * V, false);
    ref.Tile(2700, V, 18 + 2 * H + 18, w - 2 * V, false);
    ref.Art(ChatDialog::CANCEL_ART, w - V - 16, h - H - 16);
    ref.Art(ChatDialog::OK_ART, w - V - 16 - 32, h - H - 16);
    ref.Fill(V, H, w - 2 * V, 18, 0);
    ref.BoxLine(font, V, H, w - 2 * V, 18, 0, description, ChatDialog::DESCRIPTION_COLOUR);
    // 2 * 16 + 18 puts the row at 50, and its 18 pixels end at 68, exactly where the third
    // horizontal border begins.
    const int rowY = 2 * H + 18;
    ref.Fill(V, rowY, promptWidth, 18, 0);
    ref.BoxLine(font, V, rowY, promptWidth, 18, 0, prompt, ChatDialog::PROMPT_COLOUR);
    ref.Fill(V + promptWidth, rowY, w - 2 * V - promptWidth, 18, 0);
    // The line is empty but has the keys, so its caret is part of the expected picture.
    ref.BoxLine(font, V + promptWidth, rowY, w - 2 * V - promptWidth, 18, 0, u"_", ChatTextBox::CARET_COLOUR);
    EXPECT_TRUE(guitest::MatchesGolden(ref.picture, "chat_dialog"));
    RECT screen{0, 0, WIDTH, HEIGHT};
    CGumpManager::DrawAllGumps(&screen, 1);
    EXPECT_TRUE(guitest::Cut(capture.shown, WIDTH, dialog->x, dialog->y, w, h) == ref.picture);
    use565 = true;
    // The boxes still hold pixels drawn in the 555 format, so they are redrawn along with the
    // dialog before the second comparison.
    for (ChatTextBox* box : {dialog->descriptionBox, dialog->promptBox, dialog->firstInput})
        box->Redraw();
    dialog->Redraw();
    CGumpManager::DrawAllGumps(&screen, 1);
    EXPECT_TRUE(guitest::Cut(capture.shown, WIDTH, dialog->x, dialog->y, w, h) == As565(ref.picture));
    // The flag is global; left set, it would change the pixels of the tests that follow.
    use565 = false;
}

TEST_F(ChatDialogs, ATwoLineDialogHasASeventhBorderAndItsSecondRowAboveTheButtons)
{
    auto* owner = EK_NEW RecordingOwner;
    auto* dialog = EK_NEW ChatDialog(owner, -1, Units(u"New").data(), Units(u"Name:").data(),
                                     Units(u"Password:").data());
    // A second row adds 18 and its border 16 to the one-line height: 116 + 34 = 150.
    const int h = 18 + 5 * H + 16 + 36;
    EXPECT_EQ(dialog->height, h);
    EXPECT_EQ(dialog->pParent, owner);
    EXPECT_EQ(dialog->x, (640 - 200) / 2);
    EXPECT_EQ(dialog->numBorders, 7);
    // With a height of 150 the seventh border is at 102 and the second row at 84, so the row ends
    // where that border starts and the buttons follow at 118.
    EXPECT_EQ(dialog->borders[6]->y, h - 2 * H - 16);
    EXPECT_EQ(dialog->secondInput->y, h - 2 * H - 16 - 18);
    EXPECT_EQ(dialog->secondPromptBox->y, dialog->secondInput->y);
}

// Every way of ending a dialog must take it off its owner and report exactly once, either the
// texts or a cancel.
TEST_F(ChatDialogs, TheOwnerHearsTheTextsOnOkOrEnterAndACancelOtherwise)
{
    auto* owner = EK_NEW RecordingOwner;
    struct Case {
        const char* what;
        std::function<void(ChatDialog*)> act;
        bool ok;
    } const cases[] = {
        {"Enter in the first box", [](ChatDialog* d) { d->HandleChar('\r'); }, true},
        {"Enter in the second box",
         [](ChatDialog* d) {
             // The point is given within the second box and turned into screen coordinates,
             // because the click goes through the mouse. The characters are still handed to the
             // dialog, which passes them to the box that was clicked.
             int x = 5, y = 5;
             d->secondInput->GumpToScreenCoords(&x, &y);
             guitest::WindowTest::Click(x, y);
             for (const char c : std::string("pw\r"))
                 d->HandleChar(c);
         },
         true},
        {"OK", [](ChatDialog* d) { d->HandleButtonPress(ChatDialog::OK); }, true},
        {"Cancel", [](ChatDialog* d) { d->HandleButtonPress(ChatDialog::CANCEL); }, false},
        {"a right click", [](ChatDialog* d) { d->HandleRButtonUp(5, 5); }, false},
        {"the owner's closing", [owner](ChatDialog*) { delete owner->pChild; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a size of 1 below also proves that nothing was reported
        // twice.
        owner->answers.clear();
        owner->cancels.clear();
        auto* dialog = EK_NEW ChatDialog(owner, 7, Units(u"d").data(), Units(u"p").data(), Units(u"q").data());
        for (const char ch : std::string("Guild"))
            dialog->HandleChar(ch);
        c.act(dialog);
        // The action has deleted the dialog, so from here on its pointer must not be used and the
        // owner is asked instead.
        EXPECT_EQ(owner->pChild, nullptr);
        if (c.ok) {
            ASSERT_EQ(owner->answers.size(), 1u);
            EXPECT_EQ(owner->answers[0].id, 7);
            EXPECT_EQ(owner->answers[0].first, u"Guild");
            EXPECT_TRUE(owner->cancels.empty());
        } else {
            EXPECT_TRUE(owner->answers.empty());
            // Deleting the dialog directly counts as a cancel too, and the Cancel button must not
            // add a second one when its dialog is destroyed.
            EXPECT_EQ(owner->cancels, std::vector<int>{7});
        }
    }
    auto* dialog = EK_NEW ChatDialog(owner, 3, Units(u"d").data(), Units(u"p").data(), Units(u"q").data());
    int x = 5, y = 5;
    dialog->secondInput->GumpToScreenCoords(&x, &y);
    guitest::WindowTest::Click(x, y);
    for (const char ch : std::string("secret\r"))
        dialog->HandleChar(ch);
    // The last case of the loop recorded no answer, so the whole list can be compared. The first
    // line was not typed in and comes as an empty text.
    EXPECT_EQ(owner->answers, (std::vector<RecordingOwner::Answer>{{3, u"", u"secret"}}));
    dialog = EK_NEW ChatDialog(owner, 5, Units(u"d").data(), Units(u"p").data(), nullptr);
    dialog->HandleButtonPress(ChatDialog::OK);
    EXPECT_EQ(owner->answers.back(), (RecordingOwner::Answer{5, u"", u"<none>"}));
}

TEST_F(ChatDialogs, TheChatNameDialogSendsNothingWhileNotConnectedOrShuttingDown)
{
    guitest::WireCapture wire;
    // With no owner and no command number, the dialog's answer is meant for the server, so the
    // wire is what has to be watched.
    auto* dialog = EK_NEW ChatDialog(nullptr, -1, nullptr, nullptr, nullptr);
    dialog->HandleChar('A');
    dialog->HandleButtonPress(ChatDialog::OK);
    isConnected = 1;
    programShutdown = 1;
    // OK has ended the first dialog, so the second condition, connected but shutting down, needs a
    // new one.
    dialog = EK_NEW ChatDialog(nullptr, -1, nullptr, nullptr, nullptr);
    dialog->HandleButtonPress(ChatDialog::OK);
    programShutdown = 0;
    // Checks for the 0xB5 packet alone; other traffic is no failure here.
    for (const Bytes& packet : wire.Packets())
        EXPECT_NE(packet[0], 0xB5);
}

}  // namespace
