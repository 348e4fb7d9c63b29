/*
 * Builds, paints and edits the window of one bulletin-board message and sends the packets that
 * post or delete it. Frame 1 holds the still picture and frame 0 a copy with body and caret drawn
 * over it, so new text needs only RedrawFrame while a new height needs both frames made again.
 * Keys enter at HandleChar, change the lines and the caret, then scroll and redraw. Button presses
 * arrive through the CGump members at the end, which check the window's type before forwarding.
 */
#include "ingame/bbmsggump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "gui/resizegump.h"
#include "gui/thumbgump.h"
#include "ingame/bbgump.h"
#include "ingame/bblinegump.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/containerobj.h"
#include "world/mobile.h"

namespace {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_PAGE_UP = CInputControl::KEY_BASE + 33;
constexpr int KEY_PAGE_DOWN = CInputControl::KEY_BASE + 34;

constexpr int RESIZE_ART = 2094, RESIZE_HOVER_ART = 2095;
constexpr int SCROLL_UP_ART = 2084, SCROLL_DOWN_ART = 2085;
constexpr int POST_ART = 2182, REPLY_ART = 2180, DELETE_ART = 2181;
constexpr int EDIT_MARK_ART = 2179, EDIT_MARK_X = 97, EDIT_MARK_Y = 12;
constexpr int DIVIDER_ART = 2091, DIVIDER_X = 30, DIVIDER_TOP_Y = 34, DIVIDER_BOTTOM_GAP = 48;
constexpr int BAR_ART = 2101, BAR_Y = 110;
constexpr int MIDDLE_PIECES = 2;
constexpr int SLIDER_ART = 2088, SLIDER_X = 254;
constexpr int LABEL_FONT = 6, LABEL_HUE = 0, LABEL_X = 30;
constexpr int VALUE_HUE = 902, VALUE_GAP = 4, VALUE_DROP = 6;
constexpr int AUTHOR_Y = 40, TIME_Y = 56, SUBJECT_Y = 72;
constexpr int SUBJECT_FIELD_Y = 76;
constexpr unsigned short SUBJECT_FIELD_HEIGHT = 16, SUBJECT_FIELD_HUE = 8;
// The area is 215 wide (245 - 30), equal to JOIN_WIDTH; its bottom is not fixed but follows the
// window's height.
constexpr int TEXT_LEFT = 30, TEXT_TOP = 120, TEXT_RIGHT = 245, TEXT_BOTTOM_GAP = 50;
constexpr int BODY_HUE = 902, CARET_HUE = 8, CARET_DROP = 4;
constexpr const char* CARET = "_";
// Typing wraps two pixels before the width by which a joined line is judged, so a join may keep a
// line that typing would break.
constexpr int WRAP_WIDTH = 213;
constexpr int JOIN_WIDTH = 215;
constexpr int RESIZE_X = 139, RESIZE_GAP = 3;
constexpr int SCROLL_X = 246, SCROLL_UP_Y = 106, SCROLL_DOWN_GAP = 52;
constexpr int POST_X = 37, DELETE_X = 235, BUTTON_GAP = 24;
constexpr int SCREEN_BOTTOM_GAP = 20;
constexpr std::uint8_t POST_COMMAND = 5;
constexpr std::uint8_t DELETE_COMMAND = 6;
// A tall letter and one with a descender, so the measured height and baseline suit a whole row of
// text.
constexpr const char* MEASURE = "Aq";

int ArtHeight(int art)
{
    return GumpArtSize(art).height;
}

int TextWidth(int font, const char* text)
{
    return FontManager::GetStringWidth(font, static_cast<int>(std::strlen(text)), text);
}

int Baseline(int font, const char* text)
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(font, text, &w, &h, &baseline);
    return baseline;
}

// A negative break from the font means the line fits. The characters are counted separately
// because narrow letters can pass 80 before they fill the width.
bool Overflows(const std::string& line, int wrapWidth)
{
    return static_cast<int>(line.size()) > CBBMsgGump::MAX_LINE_CHARS ||
           FontManager::GetWordWrapBreak(CBBMsgGump::FONT, line.c_str(), wrapWidth) >= 0;
}

// The index of the last character that stays on a line cut at `wrapWidth`; a line longer than its
// storage breaks as if it overflowed, before its last blank that keeps it within, else at its limit.
int BreakOf(const std::string& line, int wrapWidth)
{
    const int lineBreak = FontManager::GetWordWrapBreak(CBBMsgGump::FONT, line.c_str(), wrapWidth);
    const int limit = CBBMsgGump::MAX_LINE_CHARS;
    // A line within the limit takes the font's break as it is, and so does a longer one whose
    // break already keeps 80 characters or fewer. CutAtBreak is reached only after Overflows, so a
    // negative break does not come back to it.
    if (static_cast<int>(line.size()) <= limit || (lineBreak >= 0 && lineBreak < limit))
        return lineBreak;
    // The search starts at index 80 because a blank there can be left out: 81 characters ending in
    // a blank give 79, which keeps exactly 80. Stopping at index 2 leaves at least two characters
    // on the line.
    for (int blank = limit; blank >= 2; --blank)
        if (line[static_cast<std::size_t>(blank)] == ' ')
            return blank - 1;
    return limit - 1;
}

CButtonGump* ArtButton(CGump* owner, int x, int y, int kind, CButtonGump::Action action, int art)
{
    auto* button = EK_NEW CButtonGump(x, y, owner, kind, 0, action, art, art, 0);
    button->PutInGump(owner);
    return button;
}

}  // namespace

POSTER_PICTURE PosterPicture(const CMobile* mobile)
{
    POSTER_PICTURE picture;
    if (mobile == nullptr)
        return picture;
    picture.body = mobile->objectType;
    picture.hue = mobile->hue;
    // Empty layers take no entry, so the filled ones stay packed at the front. The count is tested
    // as well so that worn is not overrun.
    for (int i = 1; i < NUM_SORTED_LAYERS && picture.wornCount < POSTER_PICTURE::MAX_WORN; ++i) {
        const CDynamicObj* const worn = mobile->equippedItem[eqSorted[i]];
        if (worn == nullptr)
            continue;
        picture.worn[picture.wornCount][0] = worn->objectType;
        picture.worn[picture.wornCount][1] = worn->hue;
        ++picture.wornCount;
    }
    return picture;
}

CBBMsgGump::CBBMsgGump(CDynamicObj* object, std::uint32_t theReplyTo, const char* theAuthor, const char* theSubject,
                       const char* theTime, const POSTER_PICTURE& thePoster, int canEdit)
    : CGump(0, 0, nullptr, object, 2, GumpArtSize(ART).width, START_HEIGHT),
      editable(canEdit != 0 ? 1 : 0),
      replyTo(theReplyTo),
      textY(TEXT_TOP),
      lineHeight(1),
      poster(thePoster)
{
    name = NAME;
    gumpArt = ART;
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(FONT, MEASURE, &w, &h, &baseline);
    // HandleLButtonDown divides by the line height, so it must not be 0.
    lineHeight = std::max(h, 1);
    CopyBounded(author, sizeof author, theAuthor != nullptr ? theAuthor : "");
    CopyBounded(subject, sizeof subject, theSubject != nullptr ? theSubject : "");
    CopyBounded(time, sizeof time, theTime != nullptr ? theTime : "");
    if (object != nullptr)
        object->windows[MESSAGE_WINDOW] = this;
    // The order matters: the still picture needs the text area and the buffers, the children are
    // placed by the text area, and the first redraw copies the finished still picture.
    ComputeTextArea();
    MakeFrames();
    DrawStatic();
    MakeChildren();
    RedrawFrame();
}

CBBMsgGump::~CBBMsgGump()
{
    // Another window may have taken the slot in the meantime, so it is cleared only while it still
    // points here.
    if (pObj != nullptr && pObj->windows[MESSAGE_WINDOW] == this)
        pObj->windows[MESSAGE_WINDOW] = nullptr;
}

void CBBMsgGump::ComputeTextArea()
{
    // With a window 300 high and resize art 20 high the bottom is 300 - 20 - 50 = 230. This has to
    // run again after each change of height, before anything reads textArea.
    textArea = {TEXT_LEFT, TEXT_TOP, TEXT_RIGHT, height - ArtHeight(RESIZE_ART) - TEXT_BOTTOM_GAP};
}

// Runs at construction and on each resize, so buffers of the former size are released first. A
// width or height of zero or less leaves null frames, which DrawStatic and RedrawFrame test for.
void CBBMsgGump::MakeFrames()
{
    for (int i = 0; i < numFrames; ++i) {
        if (frames[i].pBMP != nullptr)
            ReleaseBitmapBuffer(frames[i].pBMP, FRAME_TAG);
        frames[i].pBMP = width > 0 && height > 0 ? CreateBitmapBuffer(rowStride, height, FRAME_TAG) : nullptr;
    }
}

// The author, time and read-only subject are painted here and not in RedrawFrame, so a change to
// them shows only after this has run again.
void CBBMsgGump::DrawStatic()
{
    std::uint16_t* const frame = frames[1].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    const int resizeHeight = ArtHeight(RESIZE_ART);
    DrawVertResized(ART, MIDDLE_PIECES, frame, 0, resizeHeight);
    if (editable != 0)
        CopyGumpToBuf(tp_pixcpy, EDIT_MARK_ART, EDIT_MARK_X, EDIT_MARK_Y, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy, DIVIDER_ART, DIVIDER_X, DIVIDER_TOP_Y, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy, DIVIDER_ART, DIVIDER_X, height - resizeHeight - DIVIDER_BOTTOM_GAP, pixels, rowStride,
                  height);
    const RECT clip{0, 0, width, height};
    struct Field {
        const char* label;
        int y;
        const char* value;
    };
    // An editable window draws only the label of the subject; the input field from MakeChildren
    // takes the place of the value.
    const Field fields[] = {
        {"Author:", AUTHOR_Y, author},
        {"Time:", TIME_Y, time},
        {"Subject:", SUBJECT_Y, editable != 0 ? nullptr : subject},
    };
    for (const Field& field : fields) {
        FontManager::DrawStringBuf(LABEL_X, Baseline(LABEL_FONT, field.label) + field.y, LABEL_FONT, LABEL_HUE,
                                   field.label, pixels, rowStride, &clip);
        if (field.value == nullptr)
            continue;
        // Each value starts after the measured width of its own label: a label 40 wide puts it at
        // 30 + 4 + 40 = 74.
        const int valueX = LABEL_X + VALUE_GAP + TextWidth(LABEL_FONT, field.label);
        FontManager::DrawStringBufEllips(valueX, Baseline(FONT, field.value) + field.y + VALUE_DROP, FONT, VALUE_HUE,
                                         field.value, pixels, rowStride, &clip);
    }
    const RECT bar{textArea.left, 0, textArea.right, height};
    DrawBar(textArea.left, BAR_Y, BAR_ART, frame, &bar);
}

// The author must equal the player's name exactly, and the window in the object's slot 0 must be a
// board line that reports no replies. Without such a line the state of the thread is unknown and
// the answer is no.
bool CBBMsgGump::MayDelete() const
{
    if (std::strcmp(author, CApp::name) != 0 || pObj == nullptr)
        return false;
    CGump* const line = pObj->windows[0];
    return line != nullptr && line->IsBBLineGump() &&
           static_cast<const CBBLineGump*>(line)->threadState == CBBLineGump::NO_REPLIES;
}

// The lower controls are placed from the bottom edge here; HandleResize later shifts them by the
// change in height instead of making them again.
void CBBMsgGump::MakeChildren()
{
    const int resizeHeight = ArtHeight(RESIZE_ART);
    if (editable != 0) {
        const int labelWidth = TextWidth(LABEL_FONT, "Subject:");
        // The field gets what the label leaves of the text area's width. The lower bound of 1
        // below keeps a negative result from turning into a huge unsigned short.
        const int fieldWidth = textArea.right - textArea.left - labelWidth - VALUE_GAP;
        subjectField = EK_NEW CInputControl(LABEL_X + VALUE_GAP + labelWidth, SUBJECT_FIELD_Y, this,
                                            static_cast<unsigned short>(std::max(fieldWidth, 1)), SUBJECT_FIELD_HEIGHT,
                                            CInputControl::TEXT, MAX_SUBJECT_CHARS, static_cast<unsigned short>(FONT),
                                            SUBJECT_FIELD_HUE, 1, 0, 0);
        subjectField->PutInGump(this);
        subjectField->SetText(subject);
        // Typing starts in the subject; the body takes the keyboard only when its text area is
        // clicked.
        CGumpManager::EnableKybdCapture(subjectField);
        subjectField->RedrawFrame();
    }
    slider = EK_NEW CThumbGump(SLIDER_X, textArea.top, 1, textArea.bottom, this, SLIDER_ART);
    slider->PutInGump(this);
    CButtonGump* const resize =
        ArtButton(this, RESIZE_X, height - resizeHeight - RESIZE_GAP, CButtonGump::PUSH, &CGump::ResizeBBMsg, RESIZE_ART);
    resize->hoverArt = RESIZE_HOVER_ART;
    ArtButton(this, SCROLL_X, SCROLL_UP_Y, CButtonGump::REPEAT, &CGump::ScrollMsgUp, SCROLL_UP_ART);
    ArtButton(this, SCROLL_X, height - resizeHeight - SCROLL_DOWN_GAP, CButtonGump::REPEAT, &CGump::ScrollMsgDown,
              SCROLL_DOWN_ART);
    const int buttonY = height - resizeHeight - BUTTON_GAP;
    if (editable != 0) {
        postOrReply = ArtButton(this, POST_X, buttonY, CButtonGump::PUSH, &CGump::PostMsg, POST_ART);
        return;
    }
    postOrReply = ArtButton(this, POST_X, buttonY, CButtonGump::PUSH, &CGump::ReplyToMsg, REPLY_ART);
    if (MayDelete())
        deleteButton = ArtButton(this, DELETE_X, buttonY, CButtonGump::PUSH, &CGump::DeleteMsg, DELETE_ART);
}

void CBBMsgGump::RemoveDeleteButton()
{
    // Deleting null does nothing, so a window that never had the button may be asked too, and
    // clearing the pointer allows a second call.
    delete deleteButton;
    deleteButton = nullptr;
}

void CBBMsgGump::AddLine(const char* text)
{
    if (LineCount() < MAX_SHOWN_LINES)
        lines.emplace_back(text != nullptr ? text : "");
}

// Painting.

bool CBBMsgGump::RowFits(int row) const
{
    // The whole row must fit. With textY 120, rows 16 high and a bottom of 230, row 5 ends at 216
    // and fits, while row 6 would end at 232.
    return textY + (row + 1) * lineHeight <= textArea.bottom;
}

void CBBMsgGump::RedrawFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    const std::uint16_t* const still = frames[1].pBMP;
    if (frame == nullptr || still == nullptr)
        return;
    // Both buffers have the same size, so header and pixels go over in one run, which also wipes
    // the former text and caret.
    std::copy(still, still + BITMAP_HEADER_WORDS + static_cast<std::size_t>(rowStride) * height, frame);
    DrawBody(BitmapPixels(frame));
}

void CBBMsgGump::DrawBody(std::uint16_t* pixels)
{
    const RECT clip{textArea.left, textArea.top, textArea.right, textArea.bottom};
    const int baseline = Baseline(FONT, MEASURE);
    for (int row = 0; topLine + row < LineCount() && RowFits(row); ++row)
        FontManager::DrawStringBufEllips(textArea.left, textY + row * lineHeight + baseline, FONT, BODY_HUE,
                                         Line(topLine + row).c_str(), pixels, rowStride, &clip);
    const int caretRow = caretLine - topLine;
    // The caret row is negative when the view was scrolled past the caret, since ScrollBy moves
    // the view and leaves the caret where it is.
    if (CGumpManager::pKybdCaptureGump != this || caretRow < 0 || !RowFits(caretRow))
        return;
    int caretX = textArea.left;
    if (caretLine < LineCount())
        caretX += FontManager::GetStringWidth(FONT, caretColumn, Line(caretLine).c_str());
    // The caret is drawn below the baseline and may reach under the text area, so it is clipped to
    // the whole window instead.
    const RECT frameClip{0, 0, width, height};
    FontManager::DrawStringBuf(caretX, textY + caretRow * lineHeight + baseline + CARET_DROP, FONT, CARET_HUE, CARET,
                               pixels, rowStride, &frameClip);
}

// Scrolling and resizing.

void CBBMsgGump::PlaceSlider()
{
    if (slider != nullptr)
        slider->Reposition(topLine, std::max(LineCount(), 1));
}

void CBBMsgGump::ScrollBy(int delta)
{
    // The last line may scroll up to the top row, but no further: with 10 lines topLine stays
    // within 0 to 9, and with none it is 0.
    topLine = std::clamp(topLine + delta, 0, std::max(LineCount() - 1, 0));
    PlaceSlider();
    RedrawFrame();
}

void CBBMsgGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    if (LineCount() == 0)
        return;
    topLine = std::min(static_cast<int>(static_cast<long long>(pos) * LineCount() / std::max(range, 1)),
                       LineCount() - 1);
    RedrawFrame();
}

// Scrolls no more than needed: straight up to a caret above the view, or down line by line until
// its row fits. The loop also ends once the caret is the top line, so an area too low for even one
// row cannot keep it running.
void CBBMsgGump::KeepCaretVisible()
{
    if (caretLine < topLine)
        topLine = caretLine;
    while (topLine < caretLine && !RowFits(caretLine - topLine))
        ++topLine;
    PlaceSlider();
}

void CBBMsgGump::OpenResizeHandle()
{
    int sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    // The current width is passed for both width limits, so only the height can change. The
    // greatest height ends 20 pixels above the bottom of the screen, counted from the window's y.
    auto* handle = EK_NEW CResizeGump(sx, sy, width, height, width, MIN_HEIGHT, width,
                                      screenHeight - y - SCREEN_BOTTOM_GAP, this, 0);
    handle->PutInGump(nullptr);
}

void CBBMsgGump::HandleResize(int, int newHeight, int)
{
    const int oldHeight = height;
    height = newHeight;
    const int dy = height - oldHeight;
    // Children in the lower half of the old window keep their distance from the bottom edge and
    // the others stay. Growing from 300 to 340 moves a child below y 150 down by 40, while the
    // slider keeps its place and gets 40 more travel.
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        if (child->IsThumbGump())
            static_cast<CThumbGump*>(child)->travelMaxY += dy;
        else if (child->y > oldHeight / 2)
            child->y += dy;
    }
    // From here on the new height counts: the area is computed before the still picture is painted
    // into new buffers, and the scroll position is settled before the body is drawn.
    ComputeTextArea();
    MakeFrames();
    DrawStatic();
    KeepCaretVisible();
    RedrawFrame();
}

// The mouse.

bool CBBMsgGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

bool CBBMsgGump::InTextArea(int px, int py) const
{
    return px >= textArea.left && px <= textArea.right && py >= textArea.top && py <= textArea.bottom;
}

void CBBMsgGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    // The press is noted before the text area is looked at, so the window can be dragged by its
    // body as well.
    pressed = 1;
    pressX = px;
    pressY = py;
    if (editable == 0 || !InTextArea(px, py))
        return;
    CGumpManager::EnableKybdCapture(this);
    caretLine = std::min(topLine + (py - textY) / lineHeight, LineCount());
    caretColumn = caretLine < LineCount() ? FontManager::GetPosAtX(FONT, Line(caretLine).c_str(), px - textArea.left) : 0;
    RedrawFrame();
}

void CBBMsgGump::HandleCapturedMouseMove(int px, int py)
{
    // The press point is kept in window coordinates, so its distance from the pointer is how far
    // the window still has to move.
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CBBMsgGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
}

void CBBMsgGump::HandleRButtonUp(int, int)
{
    // The capture is given up first, so the mouse manager is not left holding a destroyed window.
    // Nothing of this object may be used after the delete.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CBBMsgGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

// Editing.

void CBBMsgGump::LimitColumn()
{
    // The empty position after the last line has no text, so only column 0 is allowed there.
    const int length = caretLine < LineCount() ? static_cast<int>(Line(caretLine).size()) : 0;
    caretColumn = std::clamp(caretColumn, 0, length);
}

void CBBMsgGump::HandleChar(int c)
{
    if (editable == 0 || CGumpManager::pKybdCaptureGump != this)
        return;
    // The key handlers index lines by the caret without checks of their own, so it is brought into
    // range before each key.
    caretLine = std::clamp(caretLine, 0, LineCount());
    LimitColumn();
    switch (c) {
    case KEY_PAGE_UP: caretLine = 0; break;
    case KEY_PAGE_DOWN: caretLine = std::max(LineCount() - 1, 0); break;
    case CInputControl::KEY_END: caretColumn = caretLine < LineCount() ? static_cast<int>(Line(caretLine).size()) : 0; break;
    case CInputControl::KEY_HOME: caretColumn = 0; break;
    case CInputControl::KEY_LEFT:
        if (caretColumn > 0) {
            --caretColumn;
        } else if (caretLine > 0) {
            // At the start of a line the caret goes to the end of the one above.
            --caretLine;
            caretColumn = static_cast<int>(Line(caretLine).size());
        }
        break;
    case CInputControl::KEY_RIGHT: KeyRight(); break;
    case CInputControl::KEY_UP: caretLine = std::max(caretLine - 1, 0); break;
    case CInputControl::KEY_DOWN: KeyDown(); break;
    case KEY_ENTER: KeyEnter(); break;
    case KEY_BACKSPACE: KeyBackspace(); break;
    default: TypeCharacter(UnsignedChar(c)); break;
    }
    // Moves up, down or by page leave the column alone, and it is cut here: from column 12 to a
    // line of 5 characters gives column 5.
    LimitColumn();
    KeepCaretVisible();
    RedrawFrame();
}

void CBBMsgGump::KeyRight()
{
    const int length = caretLine < LineCount() ? static_cast<int>(Line(caretLine).size()) : 0;
    if (caretColumn < length) {
        // Within the line the caret just advances. At its end it goes on to the next line only if
        // that row is already in view, so this key does not scroll down, unlike KeyDown, which
        // leaves the scrolling to KeepCaretVisible.
        ++caretColumn;
    } else if (caretLine < LineCount() && RowFits(caretLine + 1 - topLine)) {
        ++caretLine;
        caretColumn = 0;
    }
}

void CBBMsgGump::KeyDown()
{
    // The last step down reaches the empty position after the text, where typing starts a new
    // line.
    if (caretLine < LineCount())
        ++caretLine;
}

void CBBMsgGump::KeyEnter()
{
    // With 79 lines a split would make one too many, so the key does nothing.
    if (LineCount() >= MAX_EDIT_LINES)
        return;
    const auto at = lines.begin() + caretLine;
    if (caretLine == LineCount()) {
        lines.insert(at, std::string());
    } else {
        // The tail is copied out before the line is shortened. Enter at column 5 of "hello world"
        // leaves "hello" and puts " world" on the new line.
        std::string rest = lines[static_cast<std::size_t>(caretLine)].substr(static_cast<std::size_t>(caretColumn));
        lines[static_cast<std::size_t>(caretLine)].resize(static_cast<std::size_t>(caretColumn));
        lines.insert(at + 1, std::move(rest));
    }
    ++caretLine;
    caretColumn = 0;
}

void CBBMsgGump::KeyBackspace()
{
    if (caretColumn > 0 && caretLine < LineCount()) {
        lines[static_cast<std::size_t>(caretLine)].erase(static_cast<std::size_t>(caretColumn - 1), 1);
        // Column 0 has nothing to its left to erase, so the key joins lines there instead; on the
        // first line it does nothing.
        --caretColumn;
    } else if (caretColumn == 0 && caretLine > 0) {
        JoinWithLineAbove();
    }
    // A body with no text is kept as no lines at all, not as one empty line, so LineCount is 0
    // again.
    if (LineCount() == 1 && lines.front().empty()) {
        lines.clear();
        caretLine = 0;
        caretColumn = 0;
    }
}

std::string CBBMsgGump::CutAtBreak(int line, int wrapWidth, int& kept, int& skipped)
{
    std::string& text = lines[static_cast<std::size_t>(line)];
    // The break is the index of the last kept character, hence the + 1. For "aaaa bbbb" with break
    // 3, kept is 4, the blank at index 4 is skipped, and "bbbb" is returned.
    kept = BreakOf(text, wrapWidth) + 1;
    skipped = kept < static_cast<int>(text.size()) && text[static_cast<std::size_t>(kept)] == ' ' ? 1 : 0;
    std::string rest = text.substr(static_cast<std::size_t>(kept + skipped));
    text.resize(static_cast<std::size_t>(kept));
    return rest;
}

void CBBMsgGump::JoinWithLineAbove()
{
    const int above = caretLine - 1;
    const int joinAt = static_cast<int>(Line(above).size());
    // On the empty position there is no text to bring up, so only the caret moves.
    if (caretLine == LineCount()) {
        caretLine = above;
        caretColumn = joinAt;
        return;
    }
    lines[static_cast<std::size_t>(above)] += Line(caretLine);
    // If everything fits on the upper line, the lower one goes and the caret stands where the two
    // texts met.
    if (!Overflows(Line(above), JOIN_WIDTH)) {
        lines.erase(lines.begin() + caretLine);
        caretLine = above;
        caretColumn = joinAt;
        return;
    }
    int kept = 0, skipped = 0;
    // Otherwise the joined text is split again and the lower line takes the remainder, so the
    // number of lines does not change at this step.
    lines[static_cast<std::size_t>(caretLine)] = CutAtBreak(above, JOIN_WIDTH, kept, skipped);
    // The caret follows the joint. If the upper line had 9 characters and 4 are kept with one
    // blank skipped, the joint lies in the lower line at column 9 - 4 - 1 = 4.
    if (joinAt > kept) {
        caretColumn = std::max(joinAt - kept - skipped, 0);
    } else {
        caretLine = above;
        caretColumn = joinAt;
    }
    // What stays below keeps to a line's limits.
    int lastWrapped = 0;
    // The remainder is tested against the narrower typing width and may push text further down. If
    // the last line has no room, what is cut off there is lost.
    Wrap(above + 1, lastWrapped);
}

void CBBMsgGump::TypeCharacter(int c)
{
    if (!FontManager::ValidChar(FONT, c))
        return;
    // The empty position becomes a real line only when a character is typed on it, and not when 79
    // lines are already used.
    if (caretLine == LineCount()) {
        if (LineCount() >= MAX_EDIT_LINES)
            return;
        lines.emplace_back();
    }
    lines[static_cast<std::size_t>(caretLine)].insert(static_cast<std::size_t>(caretColumn), 1, static_cast<char>(c));
    ++caretColumn;
    int lastWrapped = 0;
    // When text was cut off at the last line and the caret is on it, the caret goes back one
    // column and is held within the shortened line.
    if (Wrap(caretLine, lastWrapped) && caretLine == lastWrapped)
        caretColumn = std::clamp(caretColumn - 1, 0, static_cast<int>(Line(caretLine).size()));
}

bool CBBMsgGump::Wrap(int line, int& lastWrapped)
{
    for (; line < LineCount() && Overflows(Line(line), WRAP_WIDTH); ++line) {
        int kept = 0, skipped = 0;
        std::string rest = CutAtBreak(line, WRAP_WIDTH, kept, skipped);
        // Decided before the texts move: a caret past the cut goes along with its characters. With
        // 10 kept and 1 skipped, column 13 becomes column 2 of the next line; column 10 stays at
        // the end of this one.
        const bool caretMoves = caretLine == line && caretColumn >= kept + skipped;
        if (line == LineCount() - 1) {
            // With no further line allowed, the cut-off remainder is dropped here.
            if (LineCount() >= MAX_EDIT_LINES) {
                lastWrapped = line;
                return true;
            }
            lines.emplace_back();
        }
        // The remainder goes in front of the next line, which may now overflow itself, so the loop
        // goes on to it.
        lines[static_cast<std::size_t>(line + 1)].insert(0, rest);
        if (caretMoves) {
            ++caretLine;
            caretColumn -= kept + skipped;
        }
    }
    return false;
}

// The buttons' actions.

void CBBMsgGump::Post()
{
    if (CApp::pSock != nullptr) {
        std::vector<const char*> body;
        for (const std::string& line : lines)
            body.push_back(line.c_str());
        // Board serial 0 stands for an object that is missing or no container.
        const std::uint32_t board = pObj != nullptr && pObj->IsContainer() ? pObj->serial : 0;
        PacketStorage<PDSTRUCT_BBOARD> post;
        // The body pointers refer to the strings in lines, so the packet is made before those can
        // change. A window without a subject field sends the subject it was made with.
        PacketManager::MakePacket(&post, POST_COMMAND, board, replyTo,
                                  subjectField != nullptr ? subjectField->text : subject, body.data(), LineCount());
        CApp::pSock->SendPacket(&post);
    }
    // The window closes even when there is no connection to send the post on.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CBBMsgGump::Reply()
{
    if (pObj == nullptr || pObj->containedBy == nullptr)
        return;
    CGump* const board = pObj->containedBy->pContainerGump;
    // The stored board pointer is checked to be a living window of the right kind before it is
    // cast.
    if (board == nullptr || !IsLiveGump(board, __FILE__, __LINE__) || !board->IsBBGump())
        return;
    char replySubject[SUBJECT_BYTES];
    // "RE: " takes 4 bytes and the end mark 1, which leaves 75 of the 80 for the old subject; a
    // longer one loses its end.
    std::snprintf(replySubject, sizeof replySubject, "RE: %.*s", SUBJECT_BYTES - 5, subject);
    // A reply to a reply goes under the same message as the one it answers, so threads stay one
    // level deep.
    static_cast<CBBGump*>(board)->PostNewMsg(replyTo != 0 ? replyTo : pObj->serial, replySubject);
}

void CBBMsgGump::Delete()
{
    if (pObj == nullptr || CApp::pSock == nullptr)
        return;
    // The request names the board and the message. The window stays open, as nothing here closes
    // it.
    const std::uint32_t board = pObj->containedBy != nullptr ? pObj->containedBy->serial : 0;
    PacketStorage<PDSTRUCT_BBOARD> request;
    PacketManager::MakePacket(&request, DELETE_COMMAND, board, pObj->serial);
    CApp::pSock->SendPacket(&request);
}

// Buttons hold their action as a pointer to a CGump member, which is why these forwarders belong
// to the base class; on a window of another kind they do nothing.
void CGump::PostMsg()
{
    if (IsBBMsgGump())
        static_cast<CBBMsgGump*>(this)->Post();
}

void CGump::ReplyToMsg()
{
    if (IsBBMsgGump())
        static_cast<CBBMsgGump*>(this)->Reply();
}

void CGump::DeleteMsg()
{
    if (IsBBMsgGump())
        static_cast<CBBMsgGump*>(this)->Delete();
}

void CGump::ScrollMsgUp()
{
    if (IsBBMsgGump())
        static_cast<CBBMsgGump*>(this)->ScrollBy(-1);
}

void CGump::ScrollMsgDown()
{
    if (IsBBMsgGump())
        static_cast<CBBMsgGump*>(this)->ScrollBy(1);
}

void CGump::ResizeBBMsg()
{
    if (IsBBMsgGump())
        static_cast<CBBMsgGump*>(this)->OpenResizeHandle();
}
