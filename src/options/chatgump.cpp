/*
 * Runs the chat window: it makes borders, boxes, bars and buttons as its children, places them
 * from two split distances and routes input to them. Pull-down choices and user names are put into
 * the input box beside what is typed, and HandleInputString sends the finished line to the server.
 * Conference changes, user changes and incoming lines arrive through the Handle and Add methods
 * and fill the lists and boxes. DrawFrames and SetControlLocations compute from the same measures
 * and splits, so a change to one layout usually needs the other changed too.
 */
#include "options/chatgump.h"

#include <algorithm>
#include <cstring>

#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "gui/buttongump.h"
#include "gui/chatborder.h"
#include "gui/chatscrollbar.h"
#include "gui/chattextbox.h"
#include "gui/desktop.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "gui/resizegump.h"
#include "net/chatprotocol.h"
#include "net/netglobals.h"
#include "options/chatdialog.h"
#include "options/chatpulldown.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int FRAMES = 2;
constexpr int OPEN_FRAME = 0;
constexpr int MINIMIZED_FRAME = 1;
// The chat window's own frames, told apart from its controls' in the heap's records.
constexpr const char* WINDOW_FRAME_TAG = "ChatGump frame";
constexpr int ARROW_GAP = 2;
// At the end of a command text '$' means that it can be sent as it stands; a listed command
// without it needs an argument and opens a dialog.
constexpr std::uint16_t DOLLAR = '$';
constexpr std::uint16_t SPACE = ' ';
constexpr std::uint16_t QUOTE = '"';
constexpr std::uint16_t OPEN_BRACE = '{';
constexpr std::uint16_t CLOSE_BRACE = '}';
constexpr std::uint16_t CLOSE_LETTER = 'X';
constexpr std::uint16_t NEW_CONFERENCE_LETTER = 'c';
constexpr std::uint16_t EMPTY[] = {0};
constexpr std::uint16_t DOLLAR_TEXT[] = {DOLLAR, 0};
constexpr std::uint16_t SPACE_TEXT[] = {SPACE, 0};

// The "chat" texts of the window.
enum ChatText : int {
    NEW_CONFERENCE_ROW = 0,
    CONFERENCE_HEADING = 1,
    COMMAND_HEADING = 2,
    NEW_CONFERENCE_DESCRIPTION = 17,
    NEW_CONFERENCE_NAME = 18,
    NEW_CONFERENCE_PASSWORD = 19,
    JOIN_COMMAND = 61,
    PRIVATE_COMMAND = 64,
    FIRST_LINE = 89,
    ENTERED_CONFERENCE = 90,
    // The prompts stand in a row from here, one for each command that needs an argument;
    // SelectCommand counts its way to the right one.
    FIRST_COMMAND_PROMPT = 91,
};

// The command list: the "chat" texts of each label and its command word.
struct COMMAND_TEXTS {
    // The label is what the pull-down shows, the word is what goes into the input box.
    int label;
    int word;
};
constexpr COMMAND_TEXTS COMMAND_LIST[ChatGump::NUM_COMMANDS] = {
    {3, 64}, {4, 67}, {5, 80}, {6, 79}, {7, 76}, {9, 68}, {10, 69}, {11, 71}, {12, 72}, {14, 81},
};

// The border pieces of the layout table, in order.
enum BorderPiece : int {
    TOP,
    BOTTOM,
    UNDER_TOP_ROW,
    OVER_INPUT,
    LEFT,
    RIGHT,
    SPLIT,
    LEFT_OF_CONFERENCE,
    LEFT_OF_COMMAND,
};

struct MEASURES {
    int h;   // horizontal border height
    int v;   // vertical border width
    int bw;  // arrow art
    int bh;
};

MEASURES Measures()
{
    return {GumpArtSize(ChatGump::HORIZONTAL_BORDER_ART).height, GumpArtSize(ChatGump::VERTICAL_BORDER_ART).width,
            GumpArtSize(ChatGump::ARROW_ART).width, GumpArtSize(ChatGump::ARROW_ART).height};
}

// A window smaller than its fixed parts gives negative lengths; they become 0 here.
int Clamped(int size)
{
    return std::max(size, 0);
}

int Length(const std::uint16_t* text)
{
    return text != nullptr ? UnicodeStrlen(text) : 0;
}

const std::uint16_t* OrEmpty(const std::uint16_t* text)
{
    return text != nullptr ? text : EMPTY;
}

// The copy belongs to the caller, who frees it with delete[]; a null text is copied as an empty
// one.
std::uint16_t* Copy(const std::uint16_t* text)
{
    return UnicodeStrdup(OrEmpty(text));
}

bool EndsWith(const std::uint16_t* text, std::uint16_t unit)
{
    const int length = Length(text);
    return length > 0 && text[length - 1] == unit;
}

// Null matches nothing, not even another null.
bool SameText(const std::uint16_t* a, const std::uint16_t* b)
{
    return a != nullptr && b != nullptr && UnicodeStrcmp(a, b) == 0;
}

// A text made of pieces, cut to `capacity` units with its 0.
class Joined {
public:
    explicit Joined(int theCapacity) : capacity(theCapacity), units(EK_NEW std::uint16_t[static_cast<std::size_t>(theCapacity)]) {}
    ~Joined() { delete[] units; }
    Joined(const Joined&) = delete;
    Joined& operator=(const Joined&) = delete;

    // Null and empty texts add nothing. What does not fit is dropped without notice, and the last
    // unit stays free for the terminator.
    Joined& Add(const std::uint16_t* text)
    {
        for (const std::uint16_t* at = text; at != nullptr && *at != 0 && length < capacity - 1; ++at)
            units[length++] = *at;
        return *this;
    }
    Joined& Add(std::uint16_t unit)
    {
        const std::uint16_t text[] = {unit, 0};
        return Add(text);
    }
    // Room left, the terminator kept.
    int Left() const { return capacity - 1 - length; }
    // The terminator is written only here, so the buffer must be read through this method. The
    // pointer dies with the object; a text that has to last is copied, as JoinCommand does.
    const std::uint16_t* Text()
    {
        units[length] = 0;
        return units;
    }

private:
    int capacity;
    int length = 0;
    std::uint16_t* units;
};

// The join command of a conference: the join word, the name in double quotes, and a space (a
// password follows) or '$' (sent at once). The name is cut so that the command fits.
std::uint16_t* JoinCommand(const std::uint16_t* name, bool hasPassword)
{
    Joined command(CHAT_PARAMETER_UNITS);
    command.Add(GetTranslatedString(JOIN_COMMAND)).Add(QUOTE);
    // Two units are kept back for the closing quote and the ending, so a long name cannot push
    // them out. With a capacity of 100 and a join word of 6 units, 100 - 1 - 7 = 92 are left after
    // the opening quote, and the name gets at most 90.
    const int room = std::max(command.Left() - 2, 0);
    const int units = std::min(Length(name), room);
    for (int i = 0; i < units; ++i)
        command.Add(name[i]);
    command.Add(QUOTE).Add(hasPassword ? SPACE : DOLLAR);
    return UnicodeStrdup(command.Text());
}

CButtonGump* AddButton(ChatGump* window, int art, int pressedArt, CButtonGump::Action action)
{
    auto* button = EK_NEW CButtonGump(0, 0, window, CButtonGump::PUSH, 0, action, art, pressedArt, 0);
    button->PutInGump(window);
    return button;
}

CButtonGump* AddArrow(ChatGump* window, int value)
{
    CButtonGump* arrow = AddButton(window, ChatGump::ARROW_ART, ChatGump::ARROW_PRESSED_ART, &CGump::GenericButtonFunc);
    // The value is the id of the box beside the arrow; HandleButtonPress chooses the pull-down by
    // it.
    arrow->value = value;
    arrow->copyValue = 1;
    return arrow;
}

}  // namespace

ChatGump* TheChatGump()
{
    CGump* const window = CGumpManager::pChatGump;
    // The type is checked before the cast, so callers get null both without a window and with one
    // of another kind.
    return window != nullptr && window->IsChatGump() ? static_cast<ChatGump*>(window) : nullptr;
}

ChatGump::ChatGump(int theX, int theY, int theWidth, int theHeight, const std::uint16_t* theChatName)
    : ChatControl(theX, theY, theWidth, theHeight, FRAMES)
{
    name = NAME;
    CGumpManager::pChatGump = this;
    chatName = Copy(theChatName);
    // With chatDefaultX at -1 the two split distances keep the values the class gives them.
    if (chatDefaultX != -1) {
        topBottomDistance = chatDefaultTB;
        leftRightDistance = chatDefaultLR;
    }
    // The open window is drawn by its children alone, so its own frame is only 1 by 1; the second
    // frame holds the picture shown while minimized.
    frames[OPEN_FRAME].pBMP = CreateBitmapBuffer(1, 1, WINDOW_FRAME_TAG);
    const GumpSize minimizedSize = GumpArtSize(MINIMIZED_ART);
    minWidth = minimizedSize.width;
    minHeight = minimizedSize.height;
    frames[MINIMIZED_FRAME].pBMP = CreateBitmapBuffer(minimizedSize.width, minimizedSize.height, WINDOW_FRAME_TAG);
    DrawMinimizedPicture(MINIMIZED_ART);
    // The controls must exist before AddFirstLines writes into the boxes and Resize places them.
    CreateControls();
    conferences = EK_NEW CHAT_PAIR[1];
    // Row 0 is the fixed row that starts a new conference. It has no join command, and the loops
    // that look for a real conference begin at 1.
    conferences[0] = {Copy(GetTranslatedString(NEW_CONFERENCE_ROW)), nullptr};
    numConferences = 1;
    InitCommands();
    AddFirstLines();
    resizeHandle = AddButton(this, RESIZE_ART, RESIZE_ART, &CGump::ResizeChat);
    splitHandle = AddButton(this, RESIZE_ART, RESIZE_ART, &CGump::ResizeChatInternals);
    // Comes after both handles are made, because the layout places them too.
    Resize(theWidth, theHeight);
    PutInGump(nullptr);
}

void ChatGump::CreateControls()
{
    for (ChatBorder*& border : borders)
        border = EK_NEW ChatBorder(this);
    minimizeButton = AddButton(this, MINIMIZE_ART, MINIMIZE_PRESSED_ART, &CGump::MinimizeParentGump);
    closeButton = AddButton(this, CLOSE_ART, CLOSE_PRESSED_ART, &CGump::CloseParentGump);
    conferenceArrow = AddArrow(this, CONFERENCE_BOX);
    commandArrow = AddArrow(this, COMMAND_BOX);
    // TEXT_PANE and USER_LIST, the ids given to the two boxes below, are what SetScrollbarPos
    // chooses between these two bars by.
    textScrollBar = EK_NEW ChatScrollBar(this);
    userScrollBar = EK_NEW ChatScrollBar(this);
    conferenceBox = EK_NEW ChatTextBox(this, 0, 0, 1, CONFERENCE_BOX, chatColorConferenceMenuBackground);
    commandBox = EK_NEW ChatTextBox(this, 0, 0, 1, COMMAND_BOX, chatColorCommandMenuBackground);
    inputBox = EK_NEW ChatTextBox(this, 1, 0, INPUT_LINES, INPUT_BOX, chatColorInputBackground);
    userList = EK_NEW ChatTextBox(this, 0, 1, USER_LINES, USER_LIST, chatColorUserListBackground);
    textPane = EK_NEW ChatTextBox(this, 1, 0, TEXT_SCROLLBACK_LINES, TEXT_PANE, chatColorTextBackground);
}

// The order of the rows matters: a command's position gives the id of its dialog, and the rows
// before it decide which prompt it gets.
void ChatGump::InitCommands()
{
    for (const COMMAND_TEXTS& texts : COMMAND_LIST)
        commands[numCommands++] = {Copy(GetTranslatedString(texts.label)), Copy(GetTranslatedString(texts.word))};
}

void ChatGump::AddFirstLines()
{
    textPane->AddLine(OrEmpty(GetTranslatedString(FIRST_LINE)), chatColorSystemMessage, chatColorSystemMessage, -1,
                      -1, nullptr);
    inputBox->AddLine(EMPTY, chatColorInput, chatColorInput, -1, -1, nullptr);
    conferenceBox->AddLine(OrEmpty(GetTranslatedString(CONFERENCE_HEADING)), chatColorMenuOption,
                           chatColorMenuOption, -1, -1, nullptr);
    commandBox->AddLine(OrEmpty(GetTranslatedString(COMMAND_HEADING)), chatColorMenuOption, chatColorMenuOption, -1,
                        -1, nullptr);
}

ChatGump::~ChatGump()
{
    // Has to come before FreeLists: a dialog reports to this window from its destructor, and a
    // confirmed one reads the commands and writes to the input box.
    CloseOwnedWindows();
    // The global pointer is cleared only while it still names this window, so another one that has
    // registered itself stays known.
    if (CGumpManager::pChatGump == this)
        CGumpManager::pChatGump = nullptr;
    FreeLists();
    if (inGame != 0)
        SendChatText(CLOSE_LETTER, EMPTY);
    delete[] chatName;
}

// Pull-downs and dialogs go while this window is whole: they talk to it as they close.
void ChatGump::CloseOwnedWindows()
{
    // Nothing here clears the two slots; that is the work of HandlePulldownDelete.
    delete conferencePulldown;
    delete commandPulldown;
    // Children are deleted during the loop, so it goes through GumpWalk instead of following pNext
    // of a deleted child.
    GumpWalk walk(pChild);
    while (CGump* child = walk.Next())
        if (std::strcmp(child->name, ChatDialog::NAME) == 0)
            delete child;
}

// Frees the texts of both lists but only the conference array itself, as the command rows are part
// of the window. The counts go to 0 so that later loops find nothing.
void ChatGump::FreeLists()
{
    for (int i = 0; i < numConferences; ++i) {
        delete[] conferences[i].shown;
        delete[] conferences[i].command;
    }
    delete[] conferences;
    conferences = nullptr;
    numConferences = 0;
    for (int i = 0; i < numCommands; ++i) {
        delete[] commands[i].shown;
        delete[] commands[i].command;
        commands[i] = {};
    }
    numCommands = 0;
}

// The distance is stored from the right edge, so the user column keeps its width when the window
// grows: with a distance of 150, widths of 400 and 500 put the split at 250 and 350. When the
// result falls below MIN_SPLIT_X the minimum is used and the stored distance stays as it is.
int ChatGump::GetLeftRightSplitPos() const
{
    return std::max(MIN_SPLIT_X, width - leftRightDistance);
}

// Measured from the bottom in the same way, which keeps the height of the input area while the
// text pane takes up the change.
int ChatGump::GetTopBottomSplitPos() const
{
    return std::max(MIN_SPLIT_Y, height - topBottomDistance);
}

// The new size is stored first because both layout steps read width and height.
void ChatGump::Resize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    rowStride = newWidth;
    DrawFrames();
    SetControlLocations();
}

void ChatGump::DrawFrames()
{
    const MEASURES m = Measures();
    const int splitX = GetLeftRightSplitPos(), splitY = GetTopBottomSplitPos();
    struct PLACE {
        int vertical, art, x, y, length;
    };
    // Row i describes borders[i]. The assertion below catches a row too many or too few, but not
    // two rows that have changed places.
    const PLACE places[] = {
        {0, HORIZONTAL_BORDER_ART, 0, 0, width},
        {0, HORIZONTAL_BORDER_ART, 0, height - m.h, width},
        {0, HORIZONTAL_BORDER_ART, m.v, m.bh + m.h, width - 2 * m.v},
        {0, HORIZONTAL_BORDER_ART, m.v, splitY, splitX - m.v},
        {1, VERTICAL_BORDER_ART, 0, m.h, height - 2 * m.h},
        {1, VERTICAL_BORDER_ART, width - m.v, m.h, height - 2 * m.h},
        {1, VERTICAL_BORDER_ART, splitX, m.h, height - 2 * m.h},
        {1, BOX_EDGE_ART, m.v, m.h, m.bh},
        {1, BOX_EDGE_ART, splitX + m.v, m.h, m.bh},
    };
    static_assert(std::size(places) == std::size(decltype(borders){}));
    for (std::size_t i = 0; i < std::size(places); ++i)
        borders[i]->Redraw(places[i].vertical, places[i].art, places[i].x, places[i].y, Clamped(places[i].length));
}

void ChatGump::SetControlLocations()
{
    const MEASURES m = Measures();
    const int splitX = GetLeftRightSplitPos(), splitY = GetTopBottomSplitPos();
    resizeHandle->x = width - resizeHandle->width - m.v;
    resizeHandle->y = height - resizeHandle->height - m.h;
    splitHandle->x = splitX - splitHandle->width;
    splitHandle->y = splitY - splitHandle->height;
    // The close button is placed before the minimize button, which takes its position from it.
    closeButton->x = width - closeButton->width - m.v;
    closeButton->y = m.h;
    minimizeButton->x = closeButton->x - minimizeButton->width;
    minimizeButton->y = m.h;
    conferenceArrow->x = m.v + ARROW_GAP;
    conferenceArrow->y = m.h;
    commandArrow->x = splitX + m.v + ARROW_GAP;
    commandArrow->y = m.h;
    // The lists start under the top border, the row of boxes and the border below that row: with
    // m.h 4 and m.bh 16 that is 8 + 16 = 24.
    const int listTop = 2 * m.h + m.bh;
    textScrollBar->SetDimensions(m.v, listTop, Clamped(splitY - listTop));
    // Reaches from listTop to the bottom border: with m.h 4, m.bh 16 and a height of 300 the bar
    // is 300 - 12 - 16 = 272 long and ends at 296, where the border begins.
    userScrollBar->SetDimensions(splitX + m.v, listTop, Clamped(height - 3 * m.h - m.bh));
    // The arrow and the scroll bar below it share the column at the left, so the heading box and
    // the text pane both start to the right of it.
    const int boxLeft = m.v + m.bw + ARROW_GAP;
    conferenceBox->SetDimensions(boxLeft, m.h, Clamped(splitX - boxLeft), m.bh);
    const int commandLeft = splitX + m.v + m.bw + ARROW_GAP;
    // Leaves room at the right for the minimize and close buttons, which stand in the same row.
    commandBox->SetDimensions(commandLeft, m.h,
                              Clamped(width - commandLeft - m.v - closeButton->width - minimizeButton->width), m.bh);
    textPane->SetDimensions(boxLeft, listTop, Clamped(splitX - boxLeft), Clamped(splitY - listTop));
    inputBox->SetDimensions(m.v, splitY + m.h, Clamped(splitX - m.v), Clamped(height - splitY - 2 * m.h));
    userList->SetDimensions(commandLeft, listTop, Clamped(width - commandLeft - m.v), Clamped(height - 3 * m.h - m.bh));
    // Each new layout takes the user list back to scroll position 0.
    userList->SetScrollPos(0);
    // An open command pull-down has to follow the split; the conference one is opened at 0 and
    // needs no move.
    if (commandPulldown != nullptr)
        commandPulldown->x = splitX;
}

void ChatGump::DrawMinimizedPicture(int art)
{
    std::uint16_t* const picture = frames[MINIMIZED_FRAME].pBMP;
    if (picture == nullptr)
        return;
    // Both pictures share this one buffer, sized for MINIMIZED_ART. It is cleared first so that
    // nothing of the earlier picture shows through or takes part in the hit test of InThisGump.
    ClearBitmap(picture);
    CopyGumpToBuf(pixcpy, art, 0, 0, BitmapPixels(picture), BitmapWidth(picture), BitmapHeight(picture));
}

void ChatGump::HandleResize(int w, int h, int tag)
{
    // For the splits, w and h are the new split position and are turned into distances from the
    // right and bottom edges: w 250 in a window 400 wide stores 150. The window keeps its size and
    // is only laid out again.
    if (tag == RESIZE_SPLITS) {
        leftRightDistance = width - w;
        topBottomDistance = height - h;
        Resize(width, height);
    } else {
        Resize(w, h);
    }
    for (ChatPulldown* pulldown : {conferencePulldown, commandPulldown})
        if (pulldown != nullptr)
            pulldown->ResizeIfNeeded();
}

void ChatGump::OpenResizeHandle()
{
    int sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    // The largest size ends at the screen's edge as seen from the window's position: at x 100 on a
    // screen 640 wide that is 540. Near the edge the minimum takes over, so the upper limit never
    // lies below the lower one.
    auto* handle = EK_NEW CResizeGump(sx, sy, width, height, MIN_WIDTH, MIN_HEIGHT,
                                      std::max(screenWidth - x, MIN_WIDTH), std::max(screenHeight - y, MIN_HEIGHT), this,
                                      RESIZE_WINDOW);
    handle->PutInGump(nullptr);
}

// Narrow windows leave the splits less room than their minimum: the minimum wins.
void ChatGump::OpenSplitHandle()
{
    int sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    auto* handle = EK_NEW CResizeGump(sx, sy, GetLeftRightSplitPos() + 5, GetTopBottomSplitPos() + 4, MIN_SPLIT_WIDTH,
                                      MIN_SPLIT_HEIGHT, std::max(width - SPLIT_MARGIN_X, MIN_SPLIT_WIDTH),
                                      std::max(height - SPLIT_MARGIN_Y, MIN_SPLIT_HEIGHT), this, RESIZE_SPLITS);
    handle->PutInGump(nullptr);
}

// Button actions are members of CGump, so the two resize actions are defined there and check the
// window's type before the cast.
void CGump::ResizeChat()
{
    if (IsChatGump())
        static_cast<ChatGump*>(this)->OpenResizeHandle();
}

void CGump::ResizeChatInternals()
{
    if (IsChatGump())
        static_cast<ChatGump*>(this)->OpenSplitHandle();
}

// ---- Lists.

void ChatGump::AddConference(const std::uint16_t* conference, bool hasPassword)
{
    // A conference already listed keeps its row. Only the last unit of its join command changes,
    // which JoinCommand has made a space or '$' according to the password.
    for (int i = 1; i < numConferences; ++i) {
        if (!SameText(conferences[i].shown, conference))
            continue;
        const int length = Length(conferences[i].command);
        if (length > 0)
            conferences[i].command[length - 1] = hasPassword ? SPACE : DOLLAR;
        return;
    }
    // A full list ignores further conferences.
    if (numConferences >= MAX_CONFERENCES)
        return;
    auto* grown = EK_NEW CHAT_PAIR[static_cast<std::size_t>(numConferences) + 1];
    // The rows are copied with their pointers, so the texts move to the new array and only the old
    // array is freed.
    std::copy(conferences, conferences + numConferences, grown);
    grown[numConferences] = {Copy(conference), JoinCommand(conference, hasPassword)};
    delete[] conferences;
    conferences = grown;
    ++numConferences;
}

// Starts at row 1, so the new-conference row cannot be removed; an unknown name changes nothing.
void ChatGump::RemoveConference(const std::uint16_t* conference)
{
    for (int i = 1; i < numConferences; ++i) {
        if (!SameText(conferences[i].shown, conference))
            continue;
        delete[] conferences[i].shown;
        delete[] conferences[i].command;
        std::copy(conferences + i + 1, conferences + numConferences, conferences + i);
        --numConferences;
        // After the shift the last row's pointers also stand in the row before it (or were just
        // freed), so this slot is emptied and each text keeps one holder.
        conferences[numConferences] = {};
        return;
    }
}

void ChatGump::HandleConferenceEnter(const std::uint16_t* conference)
{
    // The entered conference's name now goes where AddFirstLines and HandlePlayerClear put the
    // heading.
    conferenceBox->AddLine(OrEmpty(conference), chatColorMenuOption, chatColorMenuOption, -1, -1, nullptr);
    std::uint16_t line[CHAT_LINE_UNITS];
    BuildChatLine(GetTranslatedString(ENTERED_CONFERENCE), conference, nullptr, line);
    textPane->AddLine(line, chatColorSystemMessage, chatColorSystemMessage, -1, -1, nullptr);
}

void ChatGump::HandlePlayerEnter(const std::uint16_t* user, int colourClass)
{
    const int colour = UserColour(colourClass);
    userList->AddOrModifyLine(OrEmpty(user), colour, colour, -1, -1, nullptr);
}

void ChatGump::HandlePlayerLeave(const std::uint16_t* user)
{
    userList->RemoveLine(OrEmpty(user));
}

void ChatGump::HandlePlayerClear()
{
    // The user list and the heading go together: once the users are cleared, the box shows the
    // general heading instead of a conference name.
    userList->Clear();
    conferenceBox->AddLine(OrEmpty(GetTranslatedString(CONFERENCE_HEADING)), chatColorMenuOption,
                           chatColorMenuOption, -1, -1, nullptr);
}

void ChatGump::HandleIncomingString(const std::uint16_t* text, int colourClass, int nameStart, int nameEnd,
                                    const char* language)
{
    textPane->AddLine(OrEmpty(text), TextColour(colourClass), NameColour(colourClass), nameStart, nameEnd, language);
}

void ChatGump::HandleSpeech(const char* language, int colourClass, int type, std::uint16_t* lineBuffer,
                            const std::uint16_t* speaker, const std::uint16_t* text)
{
    constexpr int FIRST_MESSAGE_TEXT = 19;
    // The message type selects the text that frames the line: type 40 uses text 59. The returned
    // range marks the name inside the built line, so that it can have its own colour.
    const CHAT_LINE_RANGE range = BuildChatLine(GetTranslatedString(type + FIRST_MESSAGE_TEXT), speaker, text,
                                                lineBuffer);
    HandleIncomingString(lineBuffer, colourClass, range.first, range.last, language);
}

void ChatGump::PrivateMessageNotify()
{
    // Only a minimized window shows the notice, and the flag keeps further messages from redrawing
    // it until the window is restored by a double click.
    if (minimized == 0 || privateMessageShown)
        return;
    privateMessageShown = true;
    DrawMinimizedPicture(PRIVATE_MESSAGE_ART);
}

const std::uint16_t* ChatGump::GetAccountName() const
{
    // Never null; the pointer holds only until the next SetAccountName or the end of the window.
    return OrEmpty(chatName);
}

void ChatGump::SetAccountName(const std::uint16_t* newName)
{
    delete[] chatName;
    chatName = Copy(newName);
}

// ---- Colours.

int ChatGump::TextColour(int colourClass)
{
    // Classes 1 and 3 share one colour, and a class outside 1 to 5 gets the plain one. NameColour
    // is divided the same way.
    switch (colourClass) {
    case 1:
    case 3: return chatColorOpsText;
    case 2: return chatColorMutedText;
    case 4: return chatColorSelfText;
    case 5: return chatColorSystemMessage;
    default: return chatColorText;
    }
}

int ChatGump::NameColour(int colourClass)
{
    switch (colourClass) {
    case 1:
    case 3: return chatColorOpsName;
    case 2: return chatColorMutedName;
    case 4: return chatColorSelfName;
    case 5: return chatColorSystemMessage;
    default: return chatColorName;
    }
}

int ChatGump::UserColour(int colourClass)
{
    // Unlike NameColour this has no cases for 4 and 5, so in the user list these classes look like
    // ordinary names.
    switch (colourClass) {
    case 1:
    case 3: return chatColorOpsName;
    case 2: return chatColorMutedName;
    default: return chatColorName;
    }
}

// ---- Pull-downs and dialogs.

void ChatGump::HandleButtonPress(int value)
{
    // Reached from the arrows and also from HandleLButtonUp, when the click falls on the box
    // itself.
    if (value == CONFERENCE_BOX)
        OpenPulldown(conferencePulldown, conferences, numConferences, chatColorConferenceMenuBackground, 0);
    else if (value == COMMAND_BOX)
        OpenPulldown(commandPulldown, commands, numCommands, chatColorCommandMenuBackground, GetLeftRightSplitPos());
}

void ChatGump::OpenPulldown(ChatPulldown*& slot, const CHAT_PAIR* pairs, int count, int background, int atX)
{
    // The slot is the window's own pointer, taken by reference: a filled one means the list is
    // open, so the same press that opens it also closes it.
    if (slot != nullptr) {
        ClosePulldown(slot);
        return;
    }
    const MEASURES m = Measures();
    slot = EK_NEW ChatPulldown(this, pairs, count, background);
    slot->x = atX;
    slot->y = m.bh + m.h;
}

void ChatGump::ClosePulldown(ChatPulldown* pulldown)
{
    // When CloseAfterSelection answers true the deletion is left to the pull-down.
    // HandleTextSelect depends on this, since the selection it handles comes from the pull-down
    // being closed.
    if (pulldown != nullptr && !pulldown->CloseAfterSelection())
        delete pulldown;
}

// Empties the slot of a pull-down that is going away; otherwise the next press would try to close
// a deleted object instead of opening a new list.
void ChatGump::HandlePulldownDelete(ChatPulldown* pulldown)
{
    if (conferencePulldown == pulldown)
        conferencePulldown = nullptr;
    if (commandPulldown == pulldown)
        commandPulldown = nullptr;
}

// The dialog becomes a child of this window and answers through HandleChatDialogOk, so no pointer
// to it is kept.
void ChatGump::HandleNewConference()
{
    (void)EK_NEW ChatDialog(this, ChatDialog::NO_COMMAND, GetTranslatedString(NEW_CONFERENCE_DESCRIPTION),
                            GetTranslatedString(NEW_CONFERENCE_NAME), GetTranslatedString(NEW_CONFERENCE_PASSWORD));
}

void ChatGump::HandleTextSelect(const std::uint16_t* text, ChatControl* from)
{
    // A new dialog has taken the keyboard in its constructor; without this flag TakeKeyboard would
    // take it away again.
    bool dialogOpened = false;
    // The null test is needed because an unopened pull-down's slot is null too and would match a
    // null sender.
    if (from != nullptr && from == conferencePulldown) {
        SelectConference(text);
        // Compared before the pull-down closes, as the text comes from it.
        dialogOpened = SameText(text, conferences[0].shown);
        ClosePulldown(conferencePulldown);
    } else if (from != nullptr && from == commandPulldown) {
        dialogOpened = SelectCommand(text);
        ClosePulldown(commandPulldown);
    } else if (from == userList) {
        SelectUser(text);
    }
    if (!dialogOpened)
        TakeKeyboard();
}

void ChatGump::SelectConference(const std::uint16_t* text)
{
    // Row 0 is tested first, so a conference that has exactly this row's text opens the dialog and
    // is not joined.
    if (SameText(text, conferences[0].shown)) {
        HandleNewConference();
        return;
    }
    for (int i = 1; i < numConferences; ++i)
        if (SameText(text, conferences[i].shown)) {
            // The CLIENT origin lets a closing '$' send the command at once; a command ending in a
            // space waits for the password.
            inputBox->ReplaceInput(conferences[i].command, ChatTextBox::Origin::CLIENT);
            return;
        }
}

bool ChatGump::SelectCommand(const std::uint16_t* text)
{
    // Prompt texts exist only for commands that need an argument, so only those are counted. If
    // rows 0 and 1 need one and row 2 ends in '$', row 3 gets text 91 + 2 = 93.
    int prompts = 0;
    for (int k = 0; k < numCommands; ++k) {
        const bool immediate = EndsWith(commands[k].command, DOLLAR);
        if (SameText(text, commands[k].shown)) {
            // A command ending in '$' is complete: it goes straight into the input box, and false
            // tells the caller that no dialog took the keyboard.
            if (immediate) {
                inputBox->ReplaceInput(commands[k].command, ChatTextBox::Origin::CLIENT);
                return false;
            }
            (void)EK_NEW ChatDialog(this, 2 * k + 1, GetTranslatedString(FIRST_COMMAND_PROMPT + prompts), EMPTY,
                                    nullptr);
            return true;
        }
        if (!immediate)
            ++prompts;
    }
    return false;
}

// A name from the user list never sends the line, whatever it ends in.
void ChatGump::SelectUser(const std::uint16_t* user)
{
    const std::uint16_t* const typed = inputBox->GetInputText();
    // If something is typed already, the name is added to it; an empty line becomes a private
    // message to that user, with a space before the text still to be typed.
    if (Length(typed) > 0) {
        inputBox->AppendInput(user, ChatTextBox::Origin::SERVER);
        return;
    }
    Joined line(ChatTextBox::MAX_INPUT_UNITS + 1);
    line.Add(GetTranslatedString(PRIVATE_COMMAND)).Add(user).Add(SPACE);
    inputBox->AppendInput(line.Text(), ChatTextBox::Origin::SERVER);
}

void ChatGump::HandleChatDialogOk(ChatDialog* dialog, const std::uint16_t* first, const std::uint16_t* second)
{
    if (dialog == nullptr)
        return;
    if (dialog->id == ChatDialog::NO_COMMAND) {
        Joined text(CHAT_LINE_UNITS);
        text.Add(first);
        // The password follows the name in braces: the name Tea with the password x1 is sent as
        // Tea{x1}, and without a password as Tea alone.
        if (Length(second) > 0)
            text.Add(OPEN_BRACE).Add(second).Add(CLOSE_BRACE);
        SendChatText(NEW_CONFERENCE_LETTER, text.Text());
    } else {
        // Undoes the id that SelectCommand gave, 2 * k + 1: id 7 is row 3. Such ids are odd and
        // positive, so they never meet NO_COMMAND.
        const int k = (dialog->id - 1) / 2;
        if (dialog->id > 0 && k < numCommands) {
            inputBox->ReplaceInput(commands[k].command, ChatTextBox::Origin::CLIENT);
            // The typed argument is added with the SERVER origin, so a '$' at its end does not
            // send the line early; only the ending added next can.
            inputBox->AppendInput(first, ChatTextBox::Origin::SERVER);
            // Id 1 is row 0, whose word is the private-message command: its argument is the user,
            // so a space follows and the line waits for the message. The other commands are
            // complete and get '$'.
            inputBox->AppendInput(dialog->id == 1 ? SPACE_TEXT : DOLLAR_TEXT, ChatTextBox::Origin::CLIENT);
        }
    }
    TakeKeyboard();
}

// ---- Keyboard.

void ChatGump::TakeKeyboard()
{
    // The window holds the capture and the input box only shows it; HandleChar passes the keys on.
    CGumpManager::EnableKybdCapture(this);
    inputBox->HandleKeyboardCapture();
}

void ChatGump::HandleChar(int key)
{
    inputBox->HandleChar(key);
}

void ChatGump::HandleKeyboardRelease()
{
    inputBox->HandleKeyboardRelease();
}

bool ChatGump::HandleInputString(const std::uint16_t* text, ChatTextBox* box)
{
    // A text from another box is sent whole as an ordinary line, without looking for a command.
    if (box != inputBox) {
        SendChatText(ORDINARY_LINE_LETTER, text);
        return true;
    }
    const CHAT_COMMAND command = MatchChatCommand(text);
    // The matched command's letter is sent with the text from textStart on. The limit keeps the
    // pointer inside the text: a start of 4 in a text of 3 units sends the empty text at its
    // terminator.
    SendChatText(command.letter, OrEmpty(text) + std::min(command.textStart, Length(text)));
    return true;
}

// ---- Scrolling.

void ChatGump::SetScrollbarPos(int pos, int total, int id)
{
    // Carries a box's position to its bar; HandleScrollButton and HandleScrollBarMove go the other
    // way, from the bar to its box.
    if (id == TEXT_PANE && textScrollBar != nullptr)
        textScrollBar->SetScrollbarPos(pos, total);
    else if (id == USER_LIST && userScrollBar != nullptr)
        userScrollBar->SetScrollbarPos(pos, total);
}

void ChatGump::HandleScrollButton(int direction, ChatScrollBar* bar)
{
    if (bar == textScrollBar)
        textPane->HandleScrollButton(direction);
    else if (bar == userScrollBar)
        userList->HandleScrollButton(direction);
}

void ChatGump::HandleScrollBarMove(int pos, int total, ChatScrollBar* bar)
{
    if (bar == textScrollBar)
        textPane->HandleScrollBarMove(pos, total);
    else if (bar == userScrollBar)
        userList->HandleScrollBarMove(pos, total);
}

// ---- Hit testing and drawing.

bool ChatGump::InThisGump(int px, int py)
{
    if (minimized != 0) {
        // Pixels of value 0 are outside the window, so a click there misses it. In a picture 50
        // wide the point (3, 2) is word 2 * 50 + 3 = 103 after the header.
        const std::uint16_t* const picture = frames[MINIMIZED_FRAME].pBMP;
        return picture != nullptr && px >= 0 && py >= 0 && px < BitmapWidth(picture) && py < BitmapHeight(picture) &&
               picture[BITMAP_HEADER_WORDS + py * BitmapWidth(picture) + px] != 0;
    }
    // An open window consists of its active children: a gap between them is outside, and a
    // pull-down that reaches past the edge is inside. Points pass through screen coordinates to
    // get from the window's system to the child's.
    int sx = px, sy = py;
    GumpToScreenCoords(&sx, &sy);
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        if (child->active == 0)
            continue;
        int cx = sx, cy = sy;
        child->ScreenToGumpCoords(&cx, &cy);
        if (child->InThisGump(cx, cy))
            return true;
    }
    return false;
}

CGump* ChatGump::GetGumpAt(int px, int py, CGump* exclude)
{
    if (!InThisGump(px, py))
        return nullptr;
    if (minimized != 0)
        return this;
    int sx = px, sy = py;
    GumpToScreenCoords(&sx, &sy);
    // Searches from the first child, the one DrawGump paints last, so the topmost piece under the
    // point answers.
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        if (child->active == 0 || child == exclude)
            continue;
        int cx = sx, cy = sy;
        child->ScreenToGumpCoords(&cx, &cy);
        if (child->InThisGump(cx, cy))
            return child->GetGumpAt(cx, cy, nullptr);
    }
    // Reached when the point lies only on the excluded child, since InThisGump has already found
    // some child there.
    return this;
}

// The pull-downs may reach past the window's edge: the area saved covers every child.
void ChatGump::PreDrawGump(RECT* clip)
{
    if (active == 0)
        return;
    RECT covered = ScreenRect();
    if (minimized != 0) {
        // A minimized window keeps its open width and height, so the area is taken from the
        // picture's size.
        covered.right = covered.left + minWidth;
        covered.bottom = covered.top + minHeight;
    } else {
        for (CGump* child = pChild; child != nullptr; child = child->pNext) {
            const RECT rect = child->ScreenRect();
            covered = {std::min(covered.left, rect.left), std::min(covered.top, rect.top),
                       std::max(covered.right, rect.right), std::max(covered.bottom, rect.bottom)};
        }
    }
    // After the cut to the screen the area can be empty or reversed, which the next test catches
    // before it is compared with the clip.
    covered = {std::max(covered.left, 0), std::max(covered.top, 0), std::min(covered.right, screenWidth),
               std::min(covered.bottom, screenHeight)};
    if (covered.right <= covered.left || covered.bottom <= covered.top || !RectsMeet(covered, *clip))
        return;
    RECT area;
    GetRectIntersection(&covered, clip, &area);
    savedUnder = 1;
    CGumpManager::SaveUnder(area);
}

void ChatGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    if (minimized != 0) {
        const std::uint16_t* const picture = frames[MINIMIZED_FRAME].pBMP;
        const RECT rect = ScreenRect();
        if (picture != nullptr)
            GumpScreen::CopyPixels(tp_pixcpy, picture + BITMAP_HEADER_WORDS, BitmapWidth(picture),
                                   BitmapWidth(picture), BitmapHeight(picture), clip, rect.left, rect.top);
        return;
    }
    // Runs from the last child to the first, so the first one ends up on top, matching the search
    // order of GetGumpAt.
    for (CGump* child = pLastChild; child != nullptr; child = child->pPrev)
        child->DrawGump(clip);
}

// ---- Mouse.

bool ChatGump::InBox(const ChatTextBox* box, int px, int py) const
{
    // The left and top edges belong to the box, the right and bottom ones do not; the point is
    // relative to the window.
    return box != nullptr && px >= box->x && py >= box->y && px < box->x + box->width && py < box->y + box->height;
}

void ChatGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(CGumpManager::pKybdCaptureGump == this ? 1 : 0);
    pressed = true;
    pressX = px;
    pressY = py;
    // Only presses on the minimized picture are counted, because a double click has a meaning
    // there alone.
    if (minimized != 0)
        clicks.Press();
}

void ChatGump::MouseUpdate()
{
    clicks.SingleClickDue(pressed);
}

void ChatGump::HandleCapturedMouseMove(int px, int py)
{
    // The point is relative to the window, which moves with the mouse, so the press position stays
    // valid: pressed at 10 and dragged to 14, the window moves by 4 and the mouse is over 10
    // again.
    if (pressed)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

// A window restored by this release goes on as an open one.
void ChatGump::HandleLButtonUp(int px, int py)
{
    pressed = false;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK) {
        if (minimized != 0) {
            MaximizeParentGump();
            // Resets the private-message notice, so that the next minimizing starts with the plain
            // picture and a new message can change it again.
            privateMessageShown = false;
            DrawMinimizedPicture(MINIMIZED_ART);
        }
    }
    MouseManager::SetCapture(nullptr);
    if (minimized != 0)
        return;
    // A click on either heading box works like its arrow; anywhere else in the open window it
    // returns the keyboard to the input box.
    if (InBox(conferenceBox, px, py))
        HandleButtonPress(CONFERENCE_BOX);
    else if (InBox(commandBox, px, py))
        HandleButtonPress(COMMAND_BOX);
    else
        TakeKeyboard();
}

// A right click does nothing here, while in a ChatDialog it cancels.
void ChatGump::HandleRButtonUp(int, int) {}
