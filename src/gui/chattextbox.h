#pragma once
// ChatTextBox: a chat control showing a list of UTF-16 lines, oldest first, each in its own
// colour with an optional second colour over a range of its characters (a speaker's name),
// word-wrapped or not, scrolled by pixels, with a hover highlight of the line under the pointer
// that a click chooses (a selectable box), and a one-line editor on its newest line.
//
// The view: scrollRange is the height of all lines less the box's height (negative while they
// fit); scrollPos is the view's offset from the top of the first line, and a position equal to
// the range shows the newest line at the bottom edge. Every change of the view is reported to the
// owner (the parent chat control) as SetScrollbarPos(pos, range, id).
//
// The box paints its bitmap only when what it shows changes (lines, view, caret, focus or the
// highlighted line), never on a tick. Every measurement and drawing runs in the box font (the
// chat font, or the help font while HelpGump::useHelpTextFontNumber is set) and puts the
// caller's Unicode font state back.
//
// A change asks for a paint, which happens when the picture is next read (CurrentFrame) or drawn,
// in the font of the latest request: a burst of lines (a server's speech, a user list) paints the
// box once with the picture the last line's paint would have left. A selectable box highlights
// the line that was under the pointer at the latest request. Every change of what the box shows
// ends in such a request; a change of `masked` shows with the next one.

#include <cstdint>
#include <vector>

#include "gui/chatcontrol.h"

class ChatTextBox : public ChatControl {
public:
    static constexpr const char* FRAME_TAG = "ChatTextBox frame0";
    static constexpr int MIN_LINE_HEIGHT = 18;
    static constexpr int SCROLL_STEP = 18;
    static constexpr int MARGIN = 2;  // on the left and the right of the text
    // The input line holds at most this many characters.
    static constexpr int MAX_INPUT_UNITS = 1023;
    static constexpr int CARET_COLOUR = 0x7FFF;
    static constexpr std::uint16_t DOLLAR = '$';

    // Who built a text handed to the input line: only the client's own texts may submit it.
    enum class Origin { CLIENT, SERVER };

    // One line; the box owns its text.
    struct Line {
        std::uint16_t* text = nullptr;
        int length = 0;
        int colour = 0;
        int nameColour = 0;
        int rangeStart = -1;  // character indexes drawn in nameColour; -1 for none
        int rangeEnd = -1;
        int height = MIN_LINE_HEIGHT;
        Line* next = nullptr;  // newer
        Line* prev = nullptr;  // older
        char language[4] = {};
    };

    // An empty 1 x 1 box at (0, 0) without focus, linked as the owner's topmost child. A line
    // limit below 1 is taken as 1. `background`: 0 or more a 555 colour, below 0 the gump art of
    // its negation tiled.
    ChatTextBox(ChatControl* owner, int wrap, int selectable, int lineLimit, int id, int background);
    ~ChatTextBox() override;

    // Places the box, gives it a bitmap of that size, measures every line again and paints.
    void SetDimensions(int x, int y, int width, int height);

    // Appends a line (at the limit the oldest gives way); the view follows when it was at the
    // bottom. `language` is a 3-letter code or null.
    void AddLine(const std::uint16_t* text, int colour, int nameColour, int rangeStart, int rangeEnd,
                 const char* language);
    // The oldest line whose text equals `text` takes the new colours, range and language; without
    // one the text is appended with no language.
    void AddOrModifyLine(const std::uint16_t* text, int colour, int nameColour, int rangeStart, int rangeEnd,
                         const char* language);
    // Removes the oldest line whose text equals `text`; nothing when there is none.
    void RemoveLine(const std::uint16_t* text);
    // Removes every line.
    void Clear();
    // Measures every line (or only the newest) again and puts the view at the bottom.
    void Recalc();
    void RecalcLastLine();
    // Asks for a paint of the whole box (see above).
    void Redraw();
    // The frame shown, painted first when a paint was asked for. It hides CGump::CurrentFrame,
    // which this box's own code reads only through here.
    std::uint16_t* CurrentFrame();
    void DrawGump(RECT* clip) override;

    // The view 18 pixels down (a non-zero direction) or up, held within 0 and the range; while the
    // lines fit, the view stays.
    void HandleScrollButton(int direction);
    using ChatControl::HandleScrollButton;
    // The view at `pos` of `total` of the range.
    void HandleScrollBarMove(int pos, int total);
    using ChatControl::HandleScrollBarMove;
    void SetScrollPos(int pos);

    // The focus: the caret at the end of the newest line; released, no caret.
    void HandleKeyboardCapture();
    void HandleKeyboardRelease() override;

    // The newest line's text (null without lines), its height, and its width on one line plus
    // the margins (0 for an empty line).
    const std::uint16_t* GetInputText() const;
    int GetLastLineHeight() const;
    int GetLastLineWidth();
    // The width of `text` on one line in the box font (0 for null).
    static int TextWidthInBoxFont(const std::uint16_t* text);
    // Append `text` to the newest line, or replace its text, keeping the input limit. A client
    // text ending in "$" submits the line without it, as Enter does; a server text never does.
    void AppendInput(const std::uint16_t* text, Origin origin);
    void ReplaceInput(const std::uint16_t* text, Origin origin);
    // The line editor: navigation keys arrive as 0xE000 plus the key code.
    void HandleChar(int key) override;

    // A box that is not selectable leaves clicks to its owner; a selectable one highlights the
    // line under the pointer and reports the line released on to its parent (HandleTextSelect).
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void HandleCapturedMouseMove(int x, int y) override;

    // The line under the pointer, or null; its top in box pixels goes to `top` when not null.
    Line* GetSelectedLine(int* top);

    std::int32_t id;
    bool wrap;
    bool selectable;
    std::int32_t lineLimit;
    std::int32_t lineCount = 0;
    std::int32_t scrollRange = -1;
    std::int32_t scrollPos = -1;
    std::int32_t cursor = -1;  // edit position in the newest line; -1 without the focus
    std::int32_t background;
    Line* last = nullptr;   // the newest line
    Line* first = nullptr;  // the oldest line
    // A masked box shows and measures every unit of its lines as MASK_UNIT (a password's box);
    // the texts themselves are kept and reported as they are.
    bool masked = false;
    static constexpr std::uint16_t MASK_UNIT = '*';

private:
    // The units a line is drawn and measured as: its text, or as many MASK_UNIT in a masked box.
    struct Shown {
        Shown(const ChatTextBox& box, const Line& line);
        const std::uint16_t* text;
        std::vector<std::uint16_t> stars;
    };

    int TextWidth() const { return width - 2 * MARGIN; }
    bool AtBottom() const { return scrollPos == scrollRange; }
    // Measures a line in the box font (the font already selected).
    void Measure(Line& line) const;
    void ReportView();
    void Unlink(Line* line);
    static void SetText(Line& line, const std::uint16_t* text, int length);
    // The Unicode font state a paint runs in, as the latest request found it.
    struct PaintFont {
        int number = 0;
        int spaceWidth = 0;
        bool antiAliasing = false;
    };
    void PaintIfAsked();
    void Paint(std::uint16_t* frame);
    // True for a background art that exists, with its size; a missing one turns the background
    // black.
    bool TiledBackground(int& artWidth, int& artHeight);
    void PaintBackground(std::uint16_t* pixels);
    void PaintLines(std::uint16_t* pixels, const RECT& clip);
    void PaintCaret(std::uint16_t* pixels, const RECT& clip);
    void PaintHighlight(std::uint16_t* pixels, const RECT& clip);
    // Where the newest line ends, in box pixels: the lines stack upwards from there.
    int ViewBottom() const { return height + scrollRange - scrollPos; }
    // The line editor's steps.
    bool MoveCursor(int key);
    void InsertAt(int at, std::uint16_t unit);
    void DeleteAt(int at);
    void Submit();
    void SetInput(const std::uint16_t* head, int headLength, const std::uint16_t* tail, Origin origin);
    // A selectable box repaints when the line under the pointer changed.
    void FollowPointer();

    // The line highlighted by the paint asked for (or shown), and its top in box pixels.
    const Line* highlighted = nullptr;
    int highlightTop = 0;
    bool paintAsked = false;
    // The bitmap is as SetDimensions made it, clear, and nothing is painted into it yet.
    bool frameClear = false;
    PaintFont paintFont;
};
