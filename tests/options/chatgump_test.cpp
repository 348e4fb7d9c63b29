// The chat window: its layout from the pieces' measures (golden pictures at the default size and
// at its smallest with a drop-down open; the golden holds the 555 frame, which a 565 display shows
// converted), the splits and their limits, the resize handles, the mouse rules (right clicks
// ignored, minimizing, the private-message picture, a drag), picking conferences, commands and
// users, the dialogs' answers, and closing the window with its drop-down and dialogs open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "chatreference.h"
#include "chattest.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/chatborder.h"
#include "gui/chatscrollbar.h"
#include "gui/resizegump.h"
#include "gui/thumbgump.h"
#include "gui/wirecapture.h"
#include "options/chatpulldown.h"
#include "render/gumpart.h"

namespace {

using namespace chattest;

// Opens ChatGump windows, works them through the mouse, button and dispatch calls, and checks
// positions, pixels, dialogs and sent packets. ReferenceChat repeats the layout arithmetic with
// plain art pieces; its picture is compared with the stored golden and then with the screen, so a
// wrong reference can't pass unnoticed. ChatPicks adds a connected state and helpers to click list
// rows, find the open dialog and build the expected packets. Lists and dialogs close themselves
// when they are answered, so the tests fetch their pointers anew after each pick.
constexpr int H = 16, V = 16, BW = 12, BH = 12;  // the sample set's border and arrow pieces

class ChatWindow : public ChatWindows {
protected:
    // Keeps the pointer in the far corner, so that it isn't resting on a control the tests are
    // about to open.
    ChatWindow() { MouseManager::OnMove(639, 479); }

    // The whole screen drawn, and the window's rectangle of it.
    rendertest::Picture Drawn(const ChatGump* chat, int w, int h)
    {
        RECT screen{0, 0, WIDTH, HEIGHT};
        CGumpManager::DrawAllGumps(&screen, 1);
        return guitest::Cut(capture.shown, WIDTH, chat->x, chat->y, w, h);
    }

    // The window is placed at (0, 0), which makes its own coordinates equal to those of the screen
    // and of the reference picture.
    static ChatGump* OpenAt(int w, int h)
    {
        auto* chat = EK_NEW ChatGump(0, 0, w, h, Units(u"Wanderer").data());
        return chat;
    }

    guitest::RefUnicodeFont font{datatest::SharedSample().path(), 2, 6};
};

// The pieces of a scroll bar of `length` at (x, y) with its thumb at the top of its travel.
void ScrollBar(RefPicture& ref, int x, int y, int length)
{
    // The track goes in first because the arrows and the thumb lie on it, 2 pixels in. For a bar
    // of 316 at y = 44 the thumb is at 56 and the lower arrow at 348.
    ref.Tile(ChatScrollBar::TRACK_ART, x, y, length, true);
    ref.Art(ChatScrollBar::UP_ART, x + 2, y);
    ref.Art(ChatScrollBar::DOWN_ART, x + 2, y + length - BH);
    ref.Art(ChatScrollBar::THUMB_ART, x + 2, y + BH);
}

// The window of w x h at (0, 0) as a new one lays itself out, its first lines shown; with
// `pulldown` the conference list open.
rendertest::Picture ReferenceChat(const guitest::RefUnicodeFont& font, int w, int h, bool pulldown)
{
    RefPicture ref(w + (pulldown ? 0 : 0), h);
    // The splits stay 200 from the right edge and 120 from the bottom until they reach their
    // minimum: 640 x 480 gives 440 and 360, while a height of 200 would give 80 and is held at 90.
    const int splitX = std::max(34, w - 200), splitY = std::max(90, h - 120);
    const auto clamp = [](int size) { return std::max(size, 1); };
    ref.Tile(2700, 0, 0, w, false);
    ref.Tile(2700, 0, h - H, w, false);
    // The border under the top row starts at 12 + 16 = 28 and crosses the whole window, whereas
    // the one over the input line below ends at the split.
    ref.Tile(2700, V, BH + H, w - 2 * V, false);
    ref.Tile(2700, V, splitY, splitX - V, false);
    ref.Tile(2701, 0, H, h - 2 * H, true);
    ref.Tile(2701, w - V, H, h - 2 * H, true);
    ref.Tile(2701, splitX, H, h - 2 * H, true);
    ref.Tile(2712, V, H, BH, true);
    ref.Tile(2712, splitX + V, H, BH, true);
    // The close button stands against the right border and the minimize button 16 to its left: 608
    // and 592 in a window 640 wide.
    const int closeX = w - 16 - V;
    ref.Art(2710, closeX - 16, H);
    ref.Art(2708, closeX, H);
    ref.Art(2706, V + 2, H);
    ref.Art(2706, splitX + V + 2, H);
    // Top border, top row and second border: 16 + 12 + 16 = 44, where both lists and their scroll
    // bars start.
    const int listTop = 2 * H + BH;
    ScrollBar(ref, V, listTop, splitY - listTop);
    ScrollBar(ref, splitX + V, listTop, h - 3 * H - BH);
    const int boxLeft = V + BW + 2, commandLeft = splitX + V + BW + 2;
    // The command box gives up 32 pixels to the two buttons on its right. At a width of 640 that
    // is 640 - 470 - 16 - 32 = 122.
    const int conferenceWidth = clamp(splitX - boxLeft), commandWidth = clamp(w - commandLeft - V - 32);
    ref.Fill(boxLeft, H, conferenceWidth, BH, 0x0C63);
    // A text line is 18 high and the box 12, so the line starts at -6: it rests on the box's lower
    // edge and its top 6 rows are cut off.
    ref.BoxLine(font, boxLeft, H, conferenceWidth, BH, BH - 18, ChatString(1), 0x7FE0);
    ref.Fill(commandLeft, H, commandWidth, BH, 0x0C63);
    ref.BoxLine(font, commandLeft, H, commandWidth, BH, BH - 18, ChatString(2), 0x7FE0);
    ref.Fill(V, splitY + H, clamp(splitX - V), clamp(h - splitY - 2 * H), 0);
    ref.Fill(commandLeft, listTop, clamp(w - commandLeft - V), clamp(h - 3 * H - BH), 0);
    const int paneHeight = clamp(splitY - listTop);
    ref.Fill(boxLeft, listTop, conferenceWidth, paneHeight, 0);
    // The first line of the text pane stands at the bottom, 18 above the pane's lower edge, since
    // later lines push it upwards.
    ref.BoxLine(font, boxLeft, listTop, conferenceWidth, paneHeight, paneHeight - 18, ChatString(89), 0x03E0);
    // The two handles come after the panes because they lie over the panes' lower right corners.
    ref.Art(2703, w - 16 - V, h - 16 - H);
    ref.Art(2703, splitX - 16, splitY - 16);
    if (pulldown) {
        // The conference list at (0, bh + H): as wide as the window allows, as high as its scroll
        // bar needs.
        const int top = BH + H, pw = w, ph = 2 * H + 2 * BH + 10;
        ref.Tile(2700, 0, top, pw, false);
        ref.Tile(2700, 0, top + ph - H, pw, false);
        ref.Tile(2701, 0, top + H, ph - 2 * H, true);
        ref.Tile(2701, pw - V, top + H, ph - 2 * H, true);
        ScrollBar(ref, V, top + H, ph - 2 * H);
        const int textX = V + BW + 2, textWidth = pw - 2 * V - BW - 2;
        ref.Fill(textX, top + H, textWidth, ph - 2 * H, 0x0C63);
        ref.BoxLine(font, textX, top + H, textWidth, ph - 2 * H, 0, ChatString(0), 0x7FE0);
    }
    return ref.picture;
}

TEST_F(ChatWindow, ANewWindowLaysOutItsPiecesAndMatchesItsGoldenPictures)
{
    ChatGump* chat = OpenAt(640, 480);
    EXPECT_EQ(chat->GetLeftRightSplitPos(), 440);
    EXPECT_EQ(chat->GetTopBottomSplitPos(), 360);
    // The numbers are written out and not computed, as a check on the arithmetic shared with the
    // reference. They fit together: the command box at 470 with width 122 ends at 592, where the
    // minimize button begins.
    struct Place {
        const char* what;
        CGump* control;
        int x, y, w, h;
    } const places[] = {
        {"resize handle", chat->resizeHandle, 608, 448, 16, 16},
        {"split handle", chat->splitHandle, 424, 344, 16, 16},
        {"close", chat->closeButton, 608, 16, 16, 16},
        {"minimize", chat->minimizeButton, 592, 16, 16, 16},
        {"conference arrow", chat->conferenceArrow, 18, 16, 12, 12},
        {"command arrow", chat->commandArrow, 458, 16, 12, 12},
        {"text scroll bar", chat->textScrollBar, 16, 44, 12, 316},
        {"user scroll bar", chat->userScrollBar, 456, 44, 12, 420},
        {"conference box", chat->conferenceBox, 30, 16, 410, 12},
        {"command box", chat->commandBox, 470, 16, 122, 12},
        {"text pane", chat->textPane, 30, 44, 410, 316},
        {"input box", chat->inputBox, 16, 376, 424, 88},
        {"user list", chat->userList, 470, 44, 154, 420},
        {"split border", chat->borders[6], 440, 16, 16, 448},
        {"border over the input", chat->borders[3], 16, 360, 424, 16},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        EXPECT_EQ(place.control->x, place.x);
        EXPECT_EQ(place.control->y, place.y);
        EXPECT_EQ(place.control->width, place.w);
        EXPECT_EQ(place.control->height, place.h);
    }
    // The reference is matched with the golden first and the drawn window with the reference
    // second, so a failure shows which of the two has changed.
    const rendertest::Picture expected = ReferenceChat(font, 640, 480, false);
    EXPECT_TRUE(guitest::MatchesGolden(expected, "chat_window"));
    EXPECT_TRUE(Drawn(chat, 640, 480) == expected);
    use565 = true;
    // Resizing to the same size makes the window draw its own pieces again, now in 565; the text
    // boxes keep their pixels and are redrawn one by one.
    chat->Resize(640, 480);
    for (ChatTextBox* box : {chat->conferenceBox, chat->commandBox, chat->textPane, chat->inputBox, chat->userList})
        box->Redraw();
    EXPECT_TRUE(Drawn(chat, 640, 480) == As565(expected));
    use565 = false;
}

TEST_F(ChatWindow, TheSmallestWindowClampsItsBoxesAndItsDropDownAndMatchesItsGoldenPictures)
{
    // At this size the space for the command and input boxes comes out negative, and the row of
    // pieces still has to be laid out without empty or inverted rectangles.
    ChatGump* chat = OpenAt(ChatGump::MIN_WIDTH, ChatGump::MIN_HEIGHT);
    EXPECT_EQ(chat->GetLeftRightSplitPos(), ChatGump::MIN_SPLIT_X);
    EXPECT_EQ(chat->GetTopBottomSplitPos(), ChatGump::MIN_SPLIT_Y);
    // Sizes that come out below 0 are held at 0 (a box is never less than 1 x 1).
    EXPECT_EQ(chat->commandBox->width, 1);
    EXPECT_EQ(chat->inputBox->height, 1);
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    ChatPulldown* pulldown = chat->conferencePulldown;
    ASSERT_NE(pulldown, nullptr);
    EXPECT_EQ(pulldown->x, 0);
    EXPECT_EQ(pulldown->y, BH + H);
    EXPECT_EQ(pulldown->width, ChatGump::MIN_WIDTH);
    EXPECT_EQ(pulldown->height, 2 * H + 2 * BH + 10);
    // The list opens at 28 and is 66 high, so it ends at 94 and must still fit inside the lowest
    // window.
    EXPECT_LE(pulldown->y + pulldown->height, chat->height);
    const rendertest::Picture expected = ReferenceChat(font, ChatGump::MIN_WIDTH, ChatGump::MIN_HEIGHT, true);
    EXPECT_TRUE(guitest::MatchesGolden(expected, "chat_window_smallest"));
    EXPECT_TRUE(Drawn(chat, ChatGump::MIN_WIDTH, ChatGump::MIN_HEIGHT) == expected);
    use565 = true;
    // The list was drawn in 555, so it is removed and opened again after the switch. Deleting it
    // has to clear the window's pointer, as the button press below would otherwise close a list
    // instead of opening one.
    delete pulldown;
    chat->Resize(ChatGump::MIN_WIDTH, ChatGump::MIN_HEIGHT);
    for (ChatTextBox* box : {chat->conferenceBox, chat->commandBox, chat->textPane, chat->inputBox, chat->userList})
        box->Redraw();
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    EXPECT_TRUE(Drawn(chat, ChatGump::MIN_WIDTH, ChatGump::MIN_HEIGHT) == As565(expected));
    use565 = false;
}

TEST_F(ChatWindow, TheSplitsNeverComeNearerTheLeftAndTopEdgesThanTheirMinimum)
{
    ChatGump* chat = OpenAt(640, 480);
    // The cases run in order on one window: the third restores 640 x 480, which the last two rely
    // on.
    struct Case {
        int tag, w, h;
        int width, height, splitX, splitY;
    } const cases[] = {
        {ChatGump::RESIZE_WINDOW, 300, 250, 300, 250, 100, 130},
        {ChatGump::RESIZE_WINDOW, 150, 120, 150, 120, 34, 90},
        {ChatGump::RESIZE_WINDOW, 640, 480, 640, 480, 440, 360},
        {ChatGump::RESIZE_SPLITS, 300, 200, 640, 480, 300, 200},
        {ChatGump::RESIZE_SPLITS, 10, 10, 640, 480, 34, 90},
    };
    for (const Case& c : cases) {
        // The tag decides what the two numbers mean: a new window size, or the place of the splits
        // with the window's size left alone.
        chat->HandleResize(c.w, c.h, c.tag);
        EXPECT_EQ(chat->width, c.width);
        EXPECT_EQ(chat->height, c.height);
        EXPECT_EQ(chat->GetLeftRightSplitPos(), c.splitX) << c.w;
        EXPECT_EQ(chat->GetTopBottomSplitPos(), c.splitY) << c.h;
        EXPECT_EQ(chat->splitHandle->x, c.splitX - 16);
        // The pane starts at 44, so at the lowest split of 90 it is 46 high.
        EXPECT_EQ(chat->textPane->height, std::max(c.splitY - 44, 1));
    }
}

TEST_F(ChatWindow, TheResizeHandlesHoldTheWindowAndItsSplitsWithinTheirLimits)
{
    ChatGump* chat = OpenAt(300, 200);
    chat->x = 100;
    chat->y = 50;
    // The resize handle becomes a gump of its own at the head of the top-level list, which is
    // where the next line picks it up.
    chat->ResizeChat();
    auto* handle = static_cast<CResizeGump*>(CGumpManager::contains);
    // Checked before the other fields are read, because the cast above takes the gump's type on
    // trust.
    ASSERT_STREQ(handle->name, CResizeGump::NAME);
    EXPECT_EQ(handle->minResizeWidth, 94);  // widths are made even
    EXPECT_EQ(handle->minResizeHeight, 98);
    // The window may grow to the edge of the screen from where it stands: 640 - 100 = 540 and 480
    // - 50 = 430.
    EXPECT_EQ(handle->maxResizeWidth, 540);
    EXPECT_EQ(handle->maxResizeHeight, 430);
    EXPECT_EQ(handle->tag, ChatGump::RESIZE_WINDOW);
    // Removed before the next one is made, so that the head of the list is the new handle.
    delete handle;
    chat->ResizeChatInternals();
    handle = static_cast<CResizeGump*>(CGumpManager::contains);
    EXPECT_EQ(handle->width, 240);
    EXPECT_EQ(handle->minResizeWidth, 40);
    EXPECT_EQ(handle->minResizeHeight, 80);
    // The upper limit is 8 less than the window's height: 192 for 200 here, and 90 for 98 further
    // down.
    EXPECT_EQ(handle->maxResizeHeight, 192);
    EXPECT_EQ(handle->tag, ChatGump::RESIZE_SPLITS);
    delete handle;
    // A window narrower than the splits' room: the minimum wins.
    chat->Resize(96, 98);
    chat->ResizeChatInternals();
    handle = static_cast<CResizeGump*>(CGumpManager::contains);
    // The width leaves no room between the limits, so the upper one is raised to the lower. A
    // maximum below the minimum would leave no valid width.
    EXPECT_EQ(handle->minResizeWidth, handle->maxResizeWidth);
    EXPECT_EQ(handle->minResizeHeight, 80);
    EXPECT_EQ(handle->maxResizeHeight, 90);
    delete handle;
}

// Other gumps here, the dialogs and the drop-downs, close on a right click; the chat window must
// survive one.
TEST_F(ChatWindow, ARightClickLeavesTheWindowOpen)
{
    ChatGump* chat = Open();
    MouseManager::OnMove(300, 200);
    MouseManager::OnRButtonDown(300, 200);
    MouseManager::OnRButtonUp(300, 200);
    EXPECT_EQ(TheChatGump(), chat);
}

TEST_F(ChatWindow, MinimizedItShowsItsPictureWhichAPrivateMessageChangesOnceAndADoubleClickRestores)
{
    ChatGump* chat = Open();
    // The button covers 592 to 608 across and 16 to 32 down, so this is its middle.
    guitest::WindowTest::Click(600, 24);  // the minimize button
    ASSERT_EQ(chat->minimized, 1);
    // A frame begins with two words for its size, and the pixels follow from the third. They are
    // copied, so a later change of picture can't alter a value already taken.
    const auto picture = [chat] {
        const std::uint16_t* frame = chat->frames[1].pBMP;
        return std::vector<std::uint16_t>(frame + 2, frame + 2 + BitmapWidth(frame) * BitmapHeight(frame));
    };
    const auto art = [](int id) {
        const guitest::RefImage image = guitest::SampleGump(id);
        return image.pixels;
    };
    EXPECT_EQ(picture(), art(ChatGump::MINIMIZED_ART));
    // The full size is kept while the window is minimized, which is what lets it come back as it
    // was; the picture has its own width.
    EXPECT_EQ(chat->width, 640);
    EXPECT_EQ(chat->minWidth, guitest::SampleGump(ChatGump::MINIMIZED_ART).width);
    // Only the picture takes clicks.
    const int px = chat->x + 5, py = chat->y + 5;
    EXPECT_EQ(CGumpManager::GetGumpAt(px, py, nullptr, 1), chat);
    // This point lies inside the full window but beside the picture, so it must hit nothing.
    EXPECT_EQ(CGumpManager::GetGumpAt(px + 100, py, nullptr, 1), nullptr);
    Dispatch(ChatMessage(39, u"0Tamsin", u"psst"));
    EXPECT_TRUE(chat->privateMessageShown);
    EXPECT_EQ(picture(), art(ChatGump::PRIVATE_MESSAGE_ART));
    // A double click on the picture restores the window and the plain picture.
    MouseManager::OnMove(px, py);
    // Two presses and releases at one spot with no wait between them count as a double click.
    MouseManager::OnLButtonDown(px, py);
    MouseManager::OnLButtonUp(px, py);
    MouseManager::OnLButtonDown(px, py);
    MouseManager::OnLButtonUp(px, py);
    EXPECT_EQ(chat->minimized, 0);
    EXPECT_FALSE(chat->privateMessageShown);
    EXPECT_EQ(picture(), art(ChatGump::MINIMIZED_ART));
    // Open, a private message changes nothing.
    Dispatch(ChatMessage(39, u"0Tamsin", u"psst"));
    EXPECT_FALSE(chat->privateMessageShown);
}

TEST_F(ChatWindow, TheWindowMovesWithThePointerWhilePressed)
{
    ChatGump* chat = OpenAt(300, 200);
    chat->x = 100;
    chat->y = 100;
    MouseManager::OnMove(110, 105);
    // The press takes hold of the window 10 right and 5 below its corner. With the pointer at
    // (140, 125) the corner must then be at (130, 120).
    MouseManager::OnLButtonDown(110, 105);
    MouseManager::OnMove(140, 125);
    // The drag is carried out here, so the position is read after this call and not straight after
    // the move.
    MouseManager::Update();
    EXPECT_EQ(chat->x, 130);
    EXPECT_EQ(chat->y, 120);
    MouseManager::OnLButtonUp(140, 125);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // A release elsewhere gives the window the keyboard.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, chat);
    EXPECT_EQ(chat->inputBox->cursor, 0);
}

// ---- Picking from the lists.

class ChatPicks : public ChatWindow {
protected:
    // Without a connection the picks would have no commands to show on the wire.
    ChatPicks() { isConnected = 1; }

    // The two zeros after the type are places for the length, which Sized fills in. The command
    // letter is joined to the front of the text, and both go out as Unicode after the language.
    static Bytes SentText(char16_t letter, const std::u16string& text)
    {
        Bytes bytes = {0xB3, 0, 0, 'E', 'N', 'U', 0};
        PutUnicode(bytes, letter + text);
        return Sized(bytes);
    }
    static std::vector<Bytes> OfType(const std::vector<Bytes>& packets, std::uint8_t type)
    {
        std::vector<Bytes> found;
        for (const Bytes& packet : packets)
            if (packet[0] == type)
                found.push_back(packet);
        return found;
    }
    // Clicks row `row` of an open drop-down through the mouse manager.
    static void ClickRow(ChatPulldown* pulldown, int row)
    {
        // Rows are 18 high, and adding 9 aims at the middle: row 2 is clicked at y = 45.
        int x = 4, y = 18 * row + 9;
        pulldown->textBox->GumpToScreenCoords(&x, &y);
        MouseManager::OnMove(x, y);
        MouseManager::OnLButtonDown(x, y);
        MouseManager::OnLButtonUp(x, y);
    }
    static ChatDialog* OpenDialog(ChatGump* chat)
    {
        // The window's children are of many kinds, so the dialog is found by its name before it is
        // cast. The result is null when none is open, which the tests use as proof that a dialog
        // has closed.
        for (CGump* child = chat->pChild; child != nullptr; child = child->pNext)
            if (std::string(child->name) == ChatDialog::NAME)
                return static_cast<ChatDialog*>(child);
        return nullptr;
    }
};

TEST_F(ChatPicks, PickingAConferenceSendsItsJoinCommandAndClosesTheList)
{
    guitest::WireCapture wire;
    ChatGump* chat = Open();
    Dispatch(ChatMessage(1000, u"Lobby"));
    // The extra "1" marks a conference that needs a password.
    Dispatch(ChatMessage(1000, u"Guild Hall", u"1"));
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    ASSERT_NE(chat->conferencePulldown, nullptr);
    // The first row is the entry for a new conference, so the conferences themselves start at row
    // 1.
    EXPECT_EQ(Lines(chat->conferencePulldown->textBox),
              (std::vector<std::u16string>{ChatString(0), u"Lobby", u"Guild Hall"}));
    ClickRow(chat->conferencePulldown, 1);
    EXPECT_EQ(chat->conferencePulldown, nullptr);
    EXPECT_EQ(chat->pChild->name, std::string("Button gump"));  // the split handle is topmost again
    // A conference with a password waits for it on the input line.
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    ClickRow(chat->conferencePulldown, 2);
    EXPECT_EQ(Text(chat->inputBox->GetInputText()), ChatString(61) + u"\"Guild Hall\" ");
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, chat);
    // Just the open conference was joined over the wire; the one with a password is still waiting
    // on the input line.
    EXPECT_EQ(OfType(wire.Packets(), 0xB3), std::vector<Bytes>{SentText(u'b', u"\"Lobby\"")});
}

TEST_F(ChatPicks, TheFirstConferenceRowOpensTheNewConferenceDialogWhoseOkCreatesOne)
{
    guitest::WireCapture wire;
    ChatGump* chat = Open();
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    ClickRow(chat->conferencePulldown, 0);
    ChatDialog* dialog = OpenDialog(chat);
    ASSERT_NE(dialog, nullptr);
    // The dialog carries no command number, which is how its answer is told apart from that of a
    // command's dialog.
    EXPECT_EQ(dialog->id, ChatDialog::NO_COMMAND);
    EXPECT_EQ(Lines(dialog->descriptionBox), std::vector<std::u16string>{ChatString(17)});
    EXPECT_EQ(Lines(dialog->promptBox), std::vector<std::u16string>{ChatString(18)});
    EXPECT_EQ(Lines(dialog->secondPromptBox), std::vector<std::u16string>{ChatString(19)});
    EXPECT_TRUE(dialog->secondInput->masked);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, dialog);
    for (const char16_t unit : std::u16string(u"Market"))
        dialog->HandleChar(unit);
    // A click on the second line gives it the keys; Enter there acts as OK.
    int x = 10, y = 5;
    dialog->secondInput->GumpToScreenCoords(&x, &y);
    guitest::WindowTest::Click(x, y);
    EXPECT_EQ(dialog->keysBox, dialog->secondInput);
    for (const char16_t unit : std::u16string(u"open sesame\r"))
        dialog->HandleChar(unit);
    EXPECT_EQ(OpenDialog(chat), nullptr);
    // Without a password there are no braces.
    chat->HandleNewConference();
    // The carriage return is the last character and deletes the dialog, so it is looked up for
    // every character and not used afterwards.
    for (const char16_t unit : std::u16string(u"Square\r"))
        OpenDialog(chat)->HandleChar(unit);
    // The password travels in braces behind the name, and an empty one leaves them out altogether.
    EXPECT_EQ(OfType(wire.Packets(), 0xB3),
              (std::vector<Bytes>{SentText(u'c', u"Market{open sesame}"), SentText(u'c', u"Square")}));
}

TEST_F(ChatPicks, APasswordIsShownAsStars)
{
    ChatGump* chat = Open();
    chat->HandleNewConference();
    ChatDialog* dialog = OpenDialog(chat);
    ChatTextBox* password = dialog->secondInput;
    const auto pixels = [password] {
        const std::uint16_t* frame = password->CurrentFrame();
        return std::vector<std::uint16_t>(frame + 2, frame + 2 + password->width * password->height);
    };
    // The stars affect the picture alone: the text read back is still "abc", and that is what
    // would be sent.
    password->ReplaceInput(Units(u"abc").data(), ChatTextBox::Origin::SERVER);
    const std::vector<std::uint16_t> masked = pixels();
    EXPECT_EQ(Text(password->GetInputText()), u"abc");
    // Three real stars in an unmasked line have to give the same pixels as the masked text did.
    password->masked = false;
    password->ReplaceInput(Units(u"***").data(), ChatTextBox::Origin::SERVER);
    EXPECT_EQ(pixels(), masked);
    password->ReplaceInput(Units(u"abc").data(), ChatTextBox::Origin::SERVER);
    // The counter-check: unmasked, "abc" must look different, or the comparison before it would
    // prove nothing.
    EXPECT_NE(pixels(), masked);
}

TEST_F(ChatPicks, CommandsEndingInDollarAreSentAtOnceAndTheOthersAskForTheirArgument)
{
    guitest::WireCapture wire;
    ChatGump* chat = Open();
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    ASSERT_NE(chat->commandPulldown, nullptr);
    // The command list opens at the split, under its own half of the top row.
    EXPECT_EQ(chat->commandPulldown->x, chat->GetLeftRightSplitPos());
    EXPECT_EQ(Lines(chat->commandPulldown->textBox).size(), 10u);
    EXPECT_EQ(Lines(chat->commandPulldown->textBox)[0], ChatString(3));
    ClickRow(chat->commandPulldown, 4);  // "List the users": /users$
    EXPECT_EQ(chat->commandPulldown, nullptr);
    // The command needs no argument, so it goes out at once and no dialog appears.
    EXPECT_EQ(OpenDialog(chat), nullptr);
    // "Ignore a user": the third command with an argument, prompt 93; its OK sends the line.
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    ClickRow(chat->commandPulldown, 5);
    ChatDialog* dialog = OpenDialog(chat);
    ASSERT_NE(dialog, nullptr);
    // The dialog's number is that of the command, so its answer can be matched with the line to
    // send.
    EXPECT_EQ(dialog->id, 11);
    EXPECT_EQ(Lines(dialog->descriptionBox), std::vector<std::u16string>{ChatString(93)});
    EXPECT_EQ(dialog->secondInput, nullptr);
    for (const char16_t unit : std::u16string(u"Quill"))
        dialog->HandleChar(unit);
    dialog->HandleButtonPress(ChatDialog::OK);
    EXPECT_EQ(OpenDialog(chat), nullptr);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, chat);
    // The first command's line stays open for the message.
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    ClickRow(chat->commandPulldown, 0);
    dialog = OpenDialog(chat);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->id, 1);
    for (const char16_t unit : std::u16string(u"Tamsin\r"))
        dialog->HandleChar(unit);
    // This command is completed in two stages: the dialog supplies the name, and the line then
    // waits with a trailing space for the message.
    EXPECT_EQ(Text(chat->inputBox->GetInputText()), ChatString(64) + u"Tamsin ");
    // The two finished commands were sent in order, the first with an empty text; the private
    // message is still being typed and is absent.
    EXPECT_EQ(OfType(wire.Packets(), 0xB3), (std::vector<Bytes>{SentText(u'q', u""), SentText(u'i', u"Quill")}));
}

TEST_F(ChatPicks, ACancelledDialogChangesNothing)
{
    ChatGump* chat = Open();
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    ClickRow(chat->commandPulldown, 1);
    ChatDialog* dialog = OpenDialog(chat);
    ASSERT_NE(dialog, nullptr);
    // Something is typed first, so that the empty input line below shows the text was discarded.
    dialog->HandleChar('x');
    int x = 20, y = 20;
    dialog->GumpToScreenCoords(&x, &y);
    MouseManager::OnMove(x, y);
    MouseManager::OnRButtonDown(x, y);
    MouseManager::OnRButtonUp(x, y);
    EXPECT_EQ(OpenDialog(chat), nullptr);
    EXPECT_EQ(Text(chat->inputBox->GetInputText()), u"");
    chat->HandleNewConference();
    // The dialog without a command number is cancelled as well, as it takes another path when
    // confirmed.
    OpenDialog(chat)->HandleButtonPress(ChatDialog::CANCEL);
    EXPECT_EQ(OpenDialog(chat), nullptr);
}

TEST_F(ChatPicks, AUserPickedStartsAPrivateLineOrJoinsTheLineTyped)
{
    ChatGump* chat = Open();
    Dispatch(ChatMessage(1006, u"0Tamsin"));
    Dispatch(ChatMessage(1006, u"0Odd$"));
    int x = 10, y = 9;
    chat->userList->GumpToScreenCoords(&x, &y);
    guitest::WindowTest::Click(x, y);
    // A second click on the same name: the first started a private line to Tamsin, and as the line
    // is no longer empty, this one adds the name to it.
    MouseManager::OnMove(x, y);
    MouseManager::OnLButtonDown(x, y);
    MouseManager::OnLButtonUp(x, y);
    EXPECT_EQ(Text(chat->inputBox->GetInputText()), ChatString(64) + u"Tamsin Tamsin");
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, chat);
    // A name ending in '$' is added, never sent.
    chat->inputBox->ReplaceInput(Units(u"hi ").data(), ChatTextBox::Origin::SERVER);
    // One row down, at the second user.
    MouseManager::OnMove(x, y + 18);
    MouseManager::OnLButtonDown(x, y + 18);
    MouseManager::OnLButtonUp(x, y + 18);
    // Typed commands ending in '$' go out at once, so a name with that ending must not set off the
    // same rule when it is inserted.
    EXPECT_EQ(Text(chat->inputBox->GetInputText()), u"hi Odd$");
    EXPECT_EQ(Lines(chat->inputBox).size(), 1u);
}

TEST_F(ChatPicks, ClosingTheWindowWithItsDropDownAndADialogOpenClosesThemFirst)
{
    ChatGump* chat = Open();
    // Both lists and a dialog are open together, so closing has to take down several children, and
    // the window's pointers to the lists with them.
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    chat->HandleNewConference();
    ASSERT_NE(OpenDialog(chat), nullptr);
    guitest::WindowTest::Click(616, 24);  // the close button
    EXPECT_EQ(TheChatGump(), nullptr);
    // No gump is left at the top level, so none of the children outlived the window.
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(ChatPicks, ADropDownOpenTwiceClosesAndARightClickClosesIt)
{
    ChatGump* chat = Open();
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    // The box works as a switch: with its list open, the same press closes it.
    chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
    EXPECT_EQ(chat->conferencePulldown, nullptr);
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    // A point inside the list, so the right click goes to the list and the window behind it stays.
    int x = 40, y = 40;
    chat->commandPulldown->GumpToScreenCoords(&x, &y);
    MouseManager::OnMove(x, y);
    MouseManager::OnRButtonDown(x, y);
    MouseManager::OnRButtonUp(x, y);
    EXPECT_EQ(chat->commandPulldown, nullptr);
    EXPECT_EQ(TheChatGump(), chat);
}

TEST_F(ChatPicks, AReleaseOnABoxOfTheTopRowOpensItsList)
{
    ChatGump* chat = Open();
    // The conference box covers 30 to 440 across and 16 to 28 down.
    guitest::WindowTest::Click(100, 20);
    EXPECT_NE(chat->conferencePulldown, nullptr);
    // The first list is still open but begins at y = 28, so it doesn't cover the command box at y
    // = 20.
    guitest::WindowTest::Click(500, 20);
    EXPECT_NE(chat->commandPulldown, nullptr);
}

}  // namespace
