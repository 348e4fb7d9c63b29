/*
 * Keeps a linked list of measured text lines with a pixel scroll position, and stacks them upwards
 * from the bottom edge when painting. Methods that change lines or view adjust scrollRange by line
 * heights and then call Redraw, which merely records a request with its font state and highlighted
 * line. The request is carried out by PaintIfAsked when the frame is read or drawn. Typed keys and
 * texts handed over by the program edit `last` in place, and Submit offers that line to the
 * parent. Measure relies on its caller to hold a BoxFont, since heights depend on the selected
 * font.
 */
#include "gui/chattextbox.h"

#include <algorithm>
#include <cstring>

#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/unicodefont.h"

namespace {

// The 0xE000 offset keeps navigation keys apart from typed characters: without it Home would be
// 0x24, which is also the character '$'.
constexpr int KEY_HOME = 0xE024;
constexpr int KEY_UP = 0xE026;
constexpr int KEY_END = 0xE023;
constexpr int KEY_DOWN = 0xE028;
constexpr int KEY_LEFT = 0xE025;
constexpr int KEY_RIGHT = 0xE027;
constexpr int KEY_DELETE = 0xE02E;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_TAB = 9;
constexpr std::uint16_t COLOUR_BITS_555 = 0x7FFF;
constexpr std::uint16_t COLOUR_BITS_565 = 0xFFFF;
constexpr std::uint16_t CARET[] = {'_', 0};
constexpr std::uint16_t EMPTY_TEXT[] = {0};

// The box font for the life of the object, and the caller's Unicode font state back after it.
class BoxFont {
public:
    BoxFont() : font(UnicodeGetFontNum()), space(UnicodeGetSpaceWidth()), antiAlias(UnicodeAntiAliasing)
    {
        // Selecting a font before the fonts are mapped would fall back to font 0.
        LoadUnicodeFonts();
        // The help font replaces the font number alone; the space width and anti-aliasing in force
        // at that moment stay as they are.
        if (HelpGump::useHelpTextFontNumber) {
            UnicodeSetFontNum(HelpGump::helpTextFontNumber);
            return;
        }
        UnicodeSetFontNum(chatFontNumber);
        UnicodeSetSpaceWidth(chatSpaceWidth);
        UnicodeSetAntiAliasing(chatAntiAlias);
    }
    ~BoxFont()
    {
        UnicodeSetFontNum(font);
        UnicodeSetSpaceWidth(space);
        UnicodeSetAntiAliasing(antiAlias);
    }
    BoxFont(const BoxFont&) = delete;
    BoxFont& operator=(const BoxFont&) = delete;

private:
    int font;
    int space;
    bool antiAlias;
};

int Length(const std::uint16_t* text)
{
    return text != nullptr ? UnicodeStrlen(text) : 0;
}

// Line colours are 15-bit: a 565 display gets them converted.
int DisplayColour(int colour)
{
    return use565 ? convert555To565(static_cast<std::uint16_t>(colour & COLOUR_BITS_555)) : colour;
}

// A typed character as a UTF-16 unit: the key route hands bytes 0x80-0xFF over as -128 to -1.
std::uint16_t TypedUnit(int key)
{
    // For example, 0xE9 arrives as -23, and -23 + 256 gives 233 again. A plain cast would turn it
    // into 0xFFE9, a different character.
    return static_cast<std::uint16_t>(key < 0 ? key + 256 : key);
}

}  // namespace

ChatTextBox::ChatTextBox(ChatControl* owner, int theWrap, int theSelectable, int theLineLimit, int theId,
                         int theBackground)
    : id(theId),
      wrap(theWrap != 0),
      selectable(theSelectable != 0),
      lineLimit(std::max(theLineLimit, 1)),
      background(theBackground)
{
    PutInGump(owner);
}

ChatTextBox::~ChatTextBox()
{
    // Unlink moves `first` on to the next line, which ends the loop. Unlike Clear, this neither
    // reports to the owner nor asks for a paint.
    while (first != nullptr) {
        Line* const line = first;
        Unlink(line);
        delete[] line->text;
        delete line;
    }
}

// Copies `length` units and adds the terminator. The copy is complete before the old text is
// freed, so `text` may point into the line's own buffer; it may be null when `length` is 0.
void ChatTextBox::SetText(Line& line, const std::uint16_t* text, int length)
{
    auto* copy = EK_NEW std::uint16_t[static_cast<std::size_t>(length) + 1];
    if (length > 0)
        std::memcpy(copy, text, static_cast<std::size_t>(length) * sizeof(std::uint16_t));
    copy[length] = 0;
    delete[] line.text;
    line.text = copy;
    line.length = length;
}

// Joins the neighbours, or moves `first` and `last` when the line stands at an end; taking out a
// sole line leaves both null. Freeing the line and correcting lineCount and scrollRange remain the
// caller's work.
void ChatTextBox::Unlink(Line* line)
{
    (line->prev != nullptr ? line->prev->next : first) = line->next;
    (line->next != nullptr ? line->next->prev : last) = line->prev;
    line->next = line->prev = nullptr;
}

// Changes the line's height but not scrollRange. For a line already counted in the range, the
// caller has to take the old height out first and add the new one afterwards, as RecalcLastLine
// does.
void ChatTextBox::Measure(Line& line) const
{
    const Shown shown(*this, line);
    int w = 0, h = 0;
    if (wrap)
        UnicodeCalcInfoWrap(shown.text, TextWidth(), &w, &h, nullptr);
    else
        UnicodeCalcInfo(shown.text, &w, &h, nullptr);
    line.height = std::max(h, MIN_LINE_HEIGHT);
}

ChatTextBox::Shown::Shown(const ChatTextBox& box, const Line& line) : text(line.text)
{
    if (!box.masked || line.text == nullptr)
        return;
    // `text` then points into this object's own `stars`, so it is valid only as long as the Shown
    // lives. The added 0 ends the string for the font functions, which get no length.
    stars.assign(static_cast<std::size_t>(line.length), MASK_UNIT);
    stars.push_back(0);
    text = stars.data();
}

void ChatTextBox::ReportView()
{
    if (ChatControl* owner = ParentControl())
        owner->SetScrollbarPos(scrollPos, scrollRange, id);
}

void ChatTextBox::SetDimensions(int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    // The bitmap asked for goes with the old size: the new one is painted below.
    paintAsked = false;
    SetSize(newWidth, newHeight, FRAME_TAG);
    frameClear = true;
    // Has to follow SetSize: lines wrap at the new width and the range starts from the new height.
    // It also moves the view to the bottom.
    Recalc();
    Redraw();
}

void ChatTextBox::AddLine(const std::uint16_t* text, int colour, int nameColour, int rangeStart, int rangeEnd,
                          const char* language)
{
    // Read before the range changes: once a height is added or removed, scrollPos no longer equals
    // scrollRange and the view would stop following.
    const bool atBottom = AtBottom();
    // At the limit one line leaves and one arrives, so lineCount stays. A reader who has scrolled
    // up keeps the same text in view because scrollPos drops by the removed height: with an oldest
    // line of 18, position 50 becomes 32, and position 10 stops at 0.
    if (lineCount >= lineLimit && first != nullptr) {
        Line* const oldest = first;
        Unlink(oldest);
        scrollRange -= oldest->height;
        if (!atBottom)
            scrollPos = std::max(scrollPos - oldest->height, 0);
        delete[] oldest->text;
        delete oldest;
    } else {
        ++lineCount;
    }
    auto* line = EK_NEW Line;
    line->colour = colour;
    line->nameColour = nameColour;
    line->rangeStart = rangeStart;
    line->rangeEnd = rangeEnd;
    // Copies at most 3 units into an array that starts zeroed, so the fourth stays as the
    // terminator.
    if (language != nullptr)
        std::strncpy(line->language, language, sizeof line->language - 1);
    SetText(*line, text, Length(text));
    {
        const BoxFont font;
        Measure(*line);
    }
    line->prev = last;
    (last != nullptr ? last->next : first) = line;
    last = line;
    scrollRange += line->height;
    if (atBottom)
        scrollPos = scrollRange;
    ReportView();
    Redraw();
}

void ChatTextBox::AddOrModifyLine(const std::uint16_t* text, int colour, int nameColour, int rangeStart,
                                  int rangeEnd, const char* language)
{
    for (Line* line = first; line != nullptr; line = line->next) {
        if (UnicodeStrcmp(line->text, text != nullptr ? text : EMPTY_TEXT) != 0)
            continue;
        // The text is the same, so the height and the range hold, and a repaint is enough without
        // measuring or reporting.
        line->colour = colour;
        line->nameColour = nameColour;
        line->rangeStart = rangeStart;
        line->rangeEnd = rangeEnd;
        // Clears the former code, which would otherwise survive when `language` is null.
        std::memset(line->language, 0, sizeof line->language);
        if (language != nullptr)
            std::strncpy(line->language, language, sizeof line->language - 1);
        Redraw();
        return;
    }
    AddLine(text, colour, nameColour, rangeStart, rangeEnd, nullptr);
}

void ChatTextBox::RemoveLine(const std::uint16_t* text)
{
    Line* line = first;
    while (line != nullptr && UnicodeStrcmp(line->text, text != nullptr ? text : EMPTY_TEXT) != 0)
        line = line->next;
    if (line == nullptr)
        return;
    const bool atBottom = AtBottom();
    Unlink(line);
    --lineCount;
    scrollRange -= line->height;
    if (atBottom)
        scrollPos = scrollRange;
    delete[] line->text;
    delete line;
    ReportView();
    Redraw();
}

// An empty box shows its view as a new one does: at the bottom of an empty range, so that the
// lines added next are followed again.
void ChatTextBox::Clear()
{
    if (first == nullptr)
        return;
    while (first != nullptr) {
        Line* const line = first;
        Unlink(line);
        delete[] line->text;
        delete line;
    }
    lineCount = 0;
    scrollRange = scrollPos = -height;
    ReportView();
    Redraw();
}

void ChatTextBox::Recalc()
{
    const BoxFont font;
    // Starting below zero makes short content sit at the bottom edge. In a box 100 high, one line
    // of 18 gives a range of -82; with scrollPos equal to it, ViewBottom is 100 and the line's top
    // is 82.
    scrollRange = -height;
    for (Line* line = last; line != nullptr; line = line->prev) {
        Measure(*line);
        scrollRange += line->height;
    }
    scrollPos = scrollRange;
    ReportView();
}

// Swaps the newest line's old height for its new one without measuring the others: input that
// wraps from 18 to 36 pixels raises the range by 18. The view jumps to the bottom so that the
// edited line shows. Callers ask for the paint themselves.
void ChatTextBox::RecalcLastLine()
{
    if (last == nullptr)
        return;
    const BoxFont font;
    scrollRange -= last->height;
    Measure(*last);
    scrollRange += last->height;
    scrollPos = scrollRange;
    ReportView();
}

void ChatTextBox::Redraw()
{
    std::uint16_t* const frame = CGump::CurrentFrame();
    if (frame == nullptr)
        return;
    {
        const BoxFont font;
        paintFont = {UnicodeGetFontNum(), UnicodeGetSpaceWidth(), UnicodeAntiAliasing};
    }
    // A missing background art is black from the request on, as the paint will find it.
    int artWidth = 0, artHeight = 0;
    (void)TiledBackground(artWidth, artHeight);
    // This is a bare pointer into the list, so code that frees a line has to come through here
    // again before the next paint.
    highlighted = selectable ? GetSelectedLine(&highlightTop) : nullptr;
    paintAsked = true;
}

std::uint16_t* ChatTextBox::CurrentFrame()
{
    PaintIfAsked();
    return CGump::CurrentFrame();
}

void ChatTextBox::DrawGump(RECT* clip)
{
    PaintIfAsked();
    CGump::DrawGump(clip);
}

void ChatTextBox::PaintIfAsked()
{
    if (!paintAsked)
        return;
    paintAsked = false;
    // Calls the base class's CurrentFrame, because the box's own one leads back to this method.
    if (std::uint16_t* const frame = CGump::CurrentFrame())
        Paint(frame);
}

void ChatTextBox::Paint(std::uint16_t* frame)
{
    // Uses the font state saved by Redraw, as the settings may have changed between the request
    // and this paint.
    const UnicodeFontScope font(paintFont.number, paintFont.spaceWidth, paintFont.antiAliasing);
    std::uint16_t* const pixels = BitmapPixels(frame);
    const RECT clip{MARGIN, 0, width - MARGIN, height};
    PaintBackground(pixels);
    // Cleared only after PaintBackground has read it; from now on a black background has to wipe
    // the previous picture.
    frameClear = false;
    PaintLines(pixels, clip);
    PaintCaret(pixels, clip);
    // Comes last because it inverts the finished pixels, text and background alike.
    PaintHighlight(pixels, clip);
}

bool ChatTextBox::TiledBackground(int& artWidth, int& artHeight)
{
    if (background >= 0)
        return false;
    GetGumpDimensions(-background, &artWidth, &artHeight);
    // A size of 0 counts as missing art, which also keeps the tiling loops from advancing by 0.
    // Setting `background` to 0 below makes the fallback permanent, so the art is not looked up
    // again.
    if (artWidth > 0 && artHeight > 0)
        return true;
    background = 0;
    return false;
}

void ChatTextBox::PaintBackground(std::uint16_t* pixels)
{
    int artWidth = 0, artHeight = 0;
    if (TiledBackground(artWidth, artHeight)) {
        const RECT whole{0, 0, width, height};
        // Tiles may overhang the right and bottom edges and are cut there: art 64 wide in a box of
        // 100 is drawn at 0 and 64, the second showing 36 columns.
        for (int ty = 0; ty < height; ty += artHeight)
            for (int tx = 0; tx < width; tx += artWidth)
                CopyGumpToBufClip(pixcpy, -background, &whole, tx, ty, pixels, width, height);
        return;
    }
    std::uint16_t colour = static_cast<std::uint16_t>(background & COLOUR_BITS_555);
    if (use565)
        colour = convert555To565(colour);
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
    if (colour == 0) {
        // A bitmap just made is black already.
        if (!frameClear)
            ClearPixels(pixels, count);
    } else {
        std::fill_n(pixels, count, colour);
    }
}

void ChatTextBox::PaintLines(std::uint16_t* pixels, const RECT& clip)
{
    // Walks from the newest line upwards. With height 100, range 80, scrollPos 44 and lines of 18,
    // ViewBottom is 136: tops 118 and 100 lie below the box and are skipped, 82 down to 10 are
    // drawn, and the line at -8 is drawn cut off before the loop ends.
    int top = ViewBottom();
    for (const Line* line = last; line != nullptr; line = line->prev) {
        top -= line->height;
        if (top < height) {
            const int colour = DisplayColour(line->colour), nameColour = DisplayColour(line->nameColour);
            const Shown shown(*this, *line);
            if (wrap)
                UnicodeDrawTextWrapColorRange(pixels, TextWidth(), width, shown.text, MARGIN, top, colour, &clip,
                                              nameColour, line->rangeStart, line->rangeEnd);
            else
                UnicodeDrawTextColorRange(pixels, width, shown.text, MARGIN, top, colour, &clip, nameColour,
                                          line->rangeStart, line->rangeEnd);
        }
        if (top < 0)
            break;
    }
}

void ChatTextBox::PaintCaret(std::uint16_t* pixels, const RECT& clip)
{
    if (cursor < 0 || last == nullptr)
        return;
    const int top = ViewBottom() - last->height;
    if (top >= height || top + last->height <= 0)
        return;
    int endX = 0, endY = 0;
    const Shown shown(*this, *last);
    // The cursor can stand past the end when a shorter line has been appended while the box has
    // the focus, hence the limit to the line's length.
    UnicodeGetStringWrapEndXY(std::min(cursor, last->length), shown.text, TextWidth(), &endX, &endY);
    UnicodeDrawText(pixels, width, CARET, MARGIN + endX, top + endY, DisplayColour(CARET_COLOUR), &clip);
}

void ChatTextBox::PaintHighlight(std::uint16_t* pixels, const RECT& clip)
{
    const Line* const line = highlighted;
    if (line == nullptr)
        return;
    const int top = highlightTop;
    // Limits the inversion to the bits of the pixel format: in 555 white 0x7FFF becomes 0 and
    // black becomes 0x7FFF, with the top bit left clear.
    const std::uint16_t mask = use565 ? COLOUR_BITS_565 : COLOUR_BITS_555;
    for (int row = std::max(top, clip.top); row < std::min(top + line->height, clip.bottom); ++row)
        for (int column = clip.left; column < clip.right; ++column) {
            std::uint16_t& p = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(column)];
            p = static_cast<std::uint16_t>(~p & mask);
        }
}

// Repeats the walk of PaintLines, so a hit matches where lines are drawn. The position comes from
// the mouse manager, not from an event's coordinates, which lets Redraw use it at any time.
ChatTextBox::Line* ChatTextBox::GetSelectedLine(int* topOut)
{
    int px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    ScreenToGumpCoords(&px, &py);
    if (!InThisGump(px, py))
        return nullptr;
    int top = ViewBottom();
    for (Line* line = last; line != nullptr; line = line->prev) {
        top -= line->height;
        if (top < height && py >= top && py < top + line->height) {
            if (topOut != nullptr)
                *topOut = top;
            return line;
        }
        if (top < 0)
            break;
    }
    return nullptr;
}

void ChatTextBox::HandleScrollButton(int direction)
{
    // A negative range means that the lines fit. It would also give std::clamp an upper bound
    // below its lower one, which is undefined.
    if (scrollRange < 0)
        return;
    const int step = direction != 0 ? SCROLL_STEP : -SCROLL_STEP;
    const int target = std::clamp(scrollPos + step, 0, scrollRange);
    if (target == scrollPos)
        return;
    scrollPos = target;
    ReportView();
    Redraw();
}

void ChatTextBox::HandleScrollBarMove(int pos, int total)
{
    if (scrollRange < 1 || total < 1)
        return;
    // Multiplies in 64 bits so that a large position times a large range can't overflow. Position
    // 50 of 200 over a range of 1000 gives 250. Unlike HandleScrollButton, this sends no report
    // back to the owner.
    const auto target = static_cast<int>(static_cast<std::int64_t>(pos) * scrollRange / total);
    if (target == scrollPos)
        return;
    scrollPos = target;
    Redraw();
}

void ChatTextBox::SetScrollPos(int pos)
{
    // Takes the position as given, without limiting it. 0 puts the oldest line at the top edge,
    // and scrollRange makes the view follow new lines again.
    scrollPos = pos;
    ReportView();
    Redraw();
}

void ChatTextBox::HandleKeyboardCapture()
{
    cursor = last != nullptr ? last->length : 0;
    Redraw();
}

void ChatTextBox::HandleKeyboardRelease()
{
    cursor = -1;
    Redraw();
}

const std::uint16_t* ChatTextBox::GetInputText() const
{
    // The text still belongs to the line: the pointer goes stale as soon as the line is edited or
    // removed.
    return last != nullptr ? last->text : nullptr;
}

int ChatTextBox::GetLastLineHeight() const
{
    return last != nullptr ? last->height : 0;
}

int ChatTextBox::GetLastLineWidth()
{
    if (last == nullptr)
        return 0;
    const int w = TextWidthInBoxFont(last->text);
    return w != 0 ? w + 2 * MARGIN : 0;
}

int ChatTextBox::TextWidthInBoxFont(const std::uint16_t* text)
{
    if (text == nullptr)
        return 0;
    const BoxFont font;
    int w = 0;
    UnicodeCalcInfo(text, &w, nullptr, nullptr);
    return w;
}

void ChatTextBox::AppendInput(const std::uint16_t* text, Origin origin)
{
    if (last != nullptr)
        SetInput(last->text, last->length, text, origin);
}

void ChatTextBox::ReplaceInput(const std::uint16_t* text, Origin origin)
{
    if (last != nullptr)
        SetInput(nullptr, 0, text, origin);
}

void ChatTextBox::SetInput(const std::uint16_t* head, int headLength, const std::uint16_t* tail, Origin origin)
{
    int tailLength = Length(tail);
    // Looks at the added text alone, so a '$' already at the end of the line submits nothing.
    const bool submit = origin == Origin::CLIENT && tailLength > 0 && tail[tailLength - 1] == DOLLAR;
    if (submit)
        --tailLength;
    // The head takes precedence when the limit is reached: 1000 units plus 50 keep 23 of the new
    // ones.
    const int length = std::min(headLength + tailLength, MAX_INPUT_UNITS);
    // Joined in a separate buffer because AppendInput passes the line's own text as `head`, which
    // SetText frees.
    auto* joined = EK_NEW std::uint16_t[static_cast<std::size_t>(length) + 1];
    const int fromHead = std::min(headLength, length);
    if (fromHead > 0)
        std::memcpy(joined, head, static_cast<std::size_t>(fromHead) * sizeof(std::uint16_t));
    if (length > fromHead)
        std::memcpy(joined + fromHead, tail, static_cast<std::size_t>(length - fromHead) * sizeof(std::uint16_t));
    joined[length] = 0;
    SetText(*last, joined, length);
    delete[] joined;
    cursor = std::min(cursor, last->length);
    RecalcLastLine();
    if (submit)
        Submit();
    else
        Redraw();
}

// Returns true for a navigation key even when the cursor is already there, so that HandleChar
// doesn't go on to treat it as a character. Needs a newest line.
bool ChatTextBox::MoveCursor(int key)
{
    const int end = last->length;
    int to = cursor;
    switch (key) {
    case KEY_HOME:
    case KEY_UP:
        to = 0;
        break;
    case KEY_END:
    case KEY_DOWN:
        to = end;
        break;
    case KEY_LEFT:
        to = std::max(cursor - 1, 0);
        break;
    case KEY_RIGHT:
        to = std::min(cursor + 1, end);
        break;
    default:
        return false;
    }
    if (to != cursor) {
        cursor = to;
        Redraw();
    }
    return true;
}

void ChatTextBox::InsertAt(int at, std::uint16_t unit)
{
    const int length = last->length;
    // Room for the new unit and the terminator. Inserting 'b' at 1 of "ac" copies one unit, writes
    // 'b', then copies two: 'c' and the terminator.
    auto* text = EK_NEW std::uint16_t[static_cast<std::size_t>(length) + 2];
    std::memcpy(text, last->text, static_cast<std::size_t>(at) * sizeof(std::uint16_t));
    text[at] = unit;
    std::memcpy(text + at + 1, last->text + at, static_cast<std::size_t>(length - at + 1) * sizeof(std::uint16_t));
    delete[] last->text;
    last->text = text;
    last->length = length + 1;
}

void ChatTextBox::DeleteAt(int at)
{
    // The count includes the terminator: deleting at 1 of "abc" moves two units, 'c' and the 0.
    // `at` has to be below the length.
    std::memmove(last->text + at, last->text + at + 1,
                 static_cast<std::size_t>(last->length - at) * sizeof(std::uint16_t));
    --last->length;
}

// The owner may delete the box (or itself with it) while it takes the line: nothing of either is
// touched afterwards.
void ChatTextBox::Submit()
{
    ChatControl* const owner = ParentControl();
    if (last == nullptr || owner == nullptr)
        return;
    // Copied by value because the line may be gone after the owner's call. Its colours and range
    // are used for the next input line; its pointers must not be followed by then.
    const Line style = *last;
    const GumpWatch self(this);
    const GumpWatch ownerWatch(owner);
    const bool taken = owner->HandleInputString(last->text, this);
    // When the owner refuses the line, it stays as it is for further editing.
    if (!self.Alive() || !ownerWatch.Alive() || !taken)
        return;
    if (cursor >= 0)
        cursor = 0;
    // The submitted line stays in the list as an older one and an empty line becomes the input.
    // With a lineLimit of 1, the submitted line itself gives way.
    AddLine(EMPTY_TEXT, style.colour, style.nameColour, style.rangeStart, style.rangeEnd, nullptr);
}

void ChatTextBox::HandleChar(int key)
{
    if (key == KEY_ESCAPE) {
        CGumpManager::ReleaseKybdCapture();
        return;
    }
    // The null test has to precede MoveCursor, which reads `last`.
    if (key == KEY_TAB || last == nullptr || MoveCursor(key))
        return;
    // Without the focus, characters go to the end of the line, while Delete and Backspace do
    // nothing.
    const int at = cursor >= 0 ? std::min(cursor, last->length) : last->length;
    switch (key) {
    case KEY_DELETE:
        if (cursor < 0 || at >= last->length)
            return;
        DeleteAt(at);
        break;
    case KEY_BACKSPACE:
        if (cursor <= 0)
            return;
        cursor = at - 1;
        DeleteAt(cursor);
        break;
    case KEY_ENTER:
        Submit();
        return;
    default: {
        const std::uint16_t unit = TypedUnit(key);
        bool valid = false;
        {
            const BoxFont font;
            valid = UnicodeValidChar(unit);
        }
        if (!valid || last->length >= MAX_INPUT_UNITS)
            return;
        InsertAt(at, unit);
        if (cursor >= 0)
            cursor = at + 1;
        break;
    }
    }
    RecalcLastLine();
    Redraw();
}

void ChatTextBox::HandleLButtonDown(int px, int py)
{
    if (!selectable)
        ChatControl::HandleLButtonDown(px, py);
}

void ChatTextBox::HandleLButtonUp(int px, int py)
{
    if (!selectable) {
        ChatControl::HandleLButtonUp(px, py);
        return;
    }
    MouseManager::SetCapture(nullptr);
    // Tests the pointer again at the release rather than using `highlighted`, so letting go
    // outside the lines chooses nothing.
    const Line* const line = GetSelectedLine(nullptr);
    if (line == nullptr)
        return;
    if (ChatControl* parent = ParentControl())
        parent->HandleTextSelect(line->text, this);
}

void ChatTextBox::HandleMouseMove(int px, int py)
{
    ChatControl::HandleMouseMove(px, py);
    FollowPointer();
}

void ChatTextBox::HandleMouseMoveAway()
{
    ChatControl::HandleMouseMoveAway();
    FollowPointer();
}

void ChatTextBox::HandleCapturedMouseMove(int px, int py)
{
    if (!selectable) {
        ChatControl::HandleCapturedMouseMove(px, py);
        return;
    }
    FollowPointer();
}

void ChatTextBox::FollowPointer()
{
    // Compares lines, not positions, so moving within one line asks for no paint. Outside the box
    // GetSelectedLine gives null, which removes the highlight.
    if (selectable && GetSelectedLine(nullptr) != highlighted)
        Redraw();
}
