/*
 * Builds a window from a layout text, lets the player work its elements, and sends the outcome
 * back as one reply. ParseLayout runs each braced block through a command table, whose entries add
 * elements to a tree: a top-level list, with group elements holding lists of their own. Page
 * numbers decide which elements are drawn and hit, for the window and separately inside each
 * group. Mouse and key events go from the window to the element concerned, which changes its state
 * and has the whole picture redrawn. Closing by a reply button or a right click collects switches
 * and texts from the tree before the window is deleted.
 */
#include "ingame/genericgump.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <memory>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/framedrawing.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/outline.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "render/skipdrawhandler.h"
#include "render/unicodefont.h"

namespace {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_FIRST_MOVE = 0xE023;  // End, Home and the arrows
constexpr int KEY_LAST_MOVE = 0xE028;
constexpr int KEY_DELETE = 0xE02E;
constexpr std::uint16_t CARET = '_';
constexpr int TEXT_MARGIN = 2;
constexpr int TEXT_HEIGHT = 18;
// The largest number count in LAYOUT_COMMANDS (textentry and button take 7). RunCommand's array
// has this size, so a command with more numbers needs it raised.
constexpr int MAX_NUMBERS = 7;
constexpr const char* SCRATCH_TAG = "generic gump element";
constexpr const std::uint16_t EMPTY_TEXT[1] = {0};
// The highest gump art number an element may name, and the highest item graphic.
constexpr std::int64_t MAX_ART = 0xFFFF;
// Keeps FIRST_ITEM_ART + graphic at 0xFFFF or below.
constexpr std::int64_t MAX_ITEM_GRAPHIC = 0xFFFF - FIRST_ITEM_ART;

bool IsSwitch(const GGumpItem& item)
{
    return item.type == GUMP_CHECKBOX || item.type == GUMP_RADIO;
}

// Right and bottom edges lie outside: x = 10 with width 20 covers 10 to 29. An element of zero
// size is therefore not hit.
bool Inside(const GGumpItem& item, int px, int py)
{
    return px >= item.x && px < item.x + item.width && py >= item.y && py < item.y + item.height;
}

// The limits are applied while the value is still 64 bits wide, so a huge number in a layout ends
// at the limit instead of wrapping when narrowed.
int Clamped(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return static_cast<int>(std::clamp(value, low, high));
}

GumpSize ItemArtSize(int graphic)
{
    const std::uint16_t* art = SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + graphic);
    return art != nullptr ? GumpSize{ArtWidth(art), ArtHeight(art)} : GumpSize{};
}

// Lays the opaque pixels of a w x h picture over the window's picture at (x, y), converted to
// 565 when the display is. Only the part of the picture inside the window is visited: a layout
// may place a large element mostly outside its window.
void LayOver(GenericGump* window, const std::uint16_t* picture, int w, int h, int x, int y, bool convert)
{
    // Rows are counted within the picture: with y = -5 the first one drawn is row 5, and a picture
    // 30 high at y = 90 in a window 100 high ends before row 10. The subtraction is done in 64
    // bits so that a far negative place cannot overflow it.
    const int firstRow = std::max(0, -y);
    const int endRow = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{window->height} - y, 0, h));
    const int firstColumn = std::max(0, -x);
    const int endColumn = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{window->width} - x, 0, w));
    const bool to565 = convert && use565;
    std::uint16_t* const pixels = window->Pixels();
    for (int row = firstRow; row < endRow; ++row) {
        const std::uint16_t* source = picture + static_cast<std::ptrdiff_t>(row) * w;
        std::uint16_t* dest = pixels + static_cast<std::ptrdiff_t>(y + row) * window->width;
        for (int column = firstColumn; column < endColumn; ++column) {
            const std::uint16_t pixel = source[column];
            // A zero pixel is transparent: what earlier elements drew there stays visible.
            if (pixel != 0)
                dest[x + column] = to565 ? convert555To565(pixel) : pixel;
        }
    }
}

// The colour a text of hue number-index `hue` is drawn in; a hue outside the table draws white.
std::uint16_t TextColour(int hue)
{
    // The colour stays in 555 form here, white being 0x7FFF; DrawText has LayOver convert it
    // together with the rest of the picture.
    const std::uint16_t* ramp = HueManager::Ramp(hue);
    return ramp != nullptr ? ramp[GenericGump::TEXT_RAMP_COLOUR] : std::uint16_t{0x7FFF};
}

// A cleared bitmap buffer of one element's size, drawn into before it is laid over the window.
class ScratchPicture {
public:
    ScratchPicture(int w, int h) : buffer(CreateBitmapBuffer(w, h, SCRATCH_TAG)) {}
    ~ScratchPicture()
    {
        // The buffer is null when it could not be made, which callers test with Made() before they
        // draw.
        if (buffer != nullptr)
            ReleaseBitmapBuffer(buffer, SCRATCH_TAG);
    }
    // A copy would release the same buffer a second time.
    ScratchPicture(const ScratchPicture&) = delete;
    ScratchPicture& operator=(const ScratchPicture&) = delete;

    bool Made() const { return buffer != nullptr; }
    std::uint16_t* Buffer() { return buffer; }
    std::uint16_t* Pixels() { return BitmapPixels(buffer); }

private:
    std::uint16_t* buffer;
};

// Deletes a list of siblings without recursing along it.
void DeleteList(GGumpItem* item)
{
    while (item != nullptr) {
        GGumpItem* const next = item->next;
        delete item;
        item = next;
    }
}

// Walking the links themselves rather than the items makes an empty list no special case. New
// items go to the end because list order is drawing order: later ones lie on top.
void Append(GGumpItem*& list, GGumpItem* item)
{
    GGumpItem** end = &list;
    while (*end != nullptr)
        end = &(*end)->next;
    *end = item;
}

// The item itself counts, so a top-level group has depth 1 and a group inside it depth 2.
int Depth(const GGumpItem* item)
{
    int depth = 0;
    for (; item != nullptr; item = item->parent)
        ++depth;
    return depth;
}

// The copy has no terminating zero, and a null text gives an empty copy; Terminated adds the zero
// when a drawing or measuring call needs one.
std::vector<std::uint16_t> CopyText(const std::uint16_t* text)
{
    std::vector<std::uint16_t> copy;
    for (; text != nullptr && *text != 0; ++text)
        copy.push_back(*text);
    return copy;
}

std::string_view Trimmed(std::string_view text)
{
    // std::isspace is undefined for negative values, which a plain char above 127 may have, hence
    // the cast.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The decimal numbers at the start of `text`, separated by white space, up to `wanted` of them;
// how many were read.
int ReadNumbers(std::string_view text, std::int64_t* numbers, int wanted)
{
    int read = 0;
    while (read < wanted) {
        text = Trimmed(text);
        if (text.empty())
            break;
        // A word that is no number, or a number too large for 64 bits, ends the reading: "10 20 x"
        // with three wanted gives 2. RunCommand compares this count with what the command needs.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), numbers[read]);
        if (error != std::errc{})
            break;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        ++read;
    }
    return read;
}

const std::uint16_t* LayoutText(const GenericGump::LAYOUT_STATE& state, std::int64_t index)
{
    // The index comes from the layout, so it is checked against the table; a bad index or a
    // missing text yields an empty string rather than dropping the element.
    if (index < 0 || index >= state.textCount || state.texts[index] == nullptr)
        return EMPTY_TEXT;
    return state.texts[index];
}

// One command of the layout language: its word, the numbers it takes, and what it makes of them.
struct LAYOUT_COMMAND {
    const char* word;
    int numbers;
    // RunCommand calls this once all the numbers have been read, so n holds at least that many
    // values.
    void (*run)(GenericGump& window, const std::int64_t* n, GenericGump::LAYOUT_STATE& state);
};

// Places and sizes come first among an element's numbers; a negative place drops it.
bool PlaceIsGood(const std::int64_t* n)
{
    return n[0] >= 0 && n[1] >= 0;
}

int Place(std::int64_t value)
{
    // Held to MAX_FRAME, the same limit that Redraw puts on the window's own size.
    return Clamped(value, 0, GenericGump::MAX_FRAME);
}

int Art(std::int64_t value)
{
    return Clamped(value, 0, MAX_ART);
}

int Number(std::int64_t value)
{
    return Clamped(value, INT32_MIN, INT32_MAX);
}

std::uint32_t Id(std::int64_t value)
{
    // Unlike the other conversions this keeps the low 32 bits instead of clamping, so 4294967295
    // stays as it is and -1 becomes the same id.
    return static_cast<std::uint32_t>(value);
}

// The commands page and group draw nothing themselves but change the state that later blocks are
// placed with, so the order of blocks matters. Words here must be lower case, since SameWord
// lowers just the layout's letters.
const LAYOUT_COMMAND LAYOUT_COMMANDS[] = {
    {"page", 1, [](GenericGump&, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) { s.page = Number(n[0]); }},
    {"nodispose", 0, [](GenericGump& w, const std::int64_t*, GenericGump::LAYOUT_STATE&) { w.disposable = 0; }},
    {"nomove", 0, [](GenericGump& w, const std::int64_t*, GenericGump::LAYOUT_STATE&) { w.movable = 0; }},
    {"noclose", 0, [](GenericGump& w, const std::int64_t*, GenericGump::LAYOUT_STATE&) { w.closable = 0; }},
    {"group", 1,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         // The new group is placed in the group current until now, so this must come before
         // s.group changes: after group 1, a group 2 is nested inside 1. With group 0 the elements
         // that follow go to the top level again.
         w.AddNodraw(s.page, s.group, Number(n[0]));
         s.group = Number(n[0]);
     }},
    {"gumppic", 3,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddGumpPic(Place(n[0]), Place(n[1]), Art(n[2]), s.page, s.group);
     }},
    {"tilepic", 3,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddTilePic(Place(n[0]), Place(n[1]), Clamped(n[2], 0, MAX_ITEM_GRAPHIC), s.page, s.group);
     }},
    {"resizepic", 5,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddGumpResizePic(Place(n[0]), Place(n[1]), Art(n[2]), Place(n[3]), Place(n[4]), s.page, s.group);
     }},
    {"text", 4,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddText(Place(n[0]), Place(n[1]), Number(n[2]), LayoutText(s, n[3]), s.page, s.group);
     }},
    {"textentry", 7,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddTextEntry(Place(n[0]), Place(n[1]), Place(n[2]), Place(n[3]), Number(n[4]), Id(n[5]),
                            LayoutText(s, n[6]), s.page, s.group);
     }},
    {"button", 7,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddButton(Place(n[0]), Place(n[1]), Art(n[2]), Art(n[3]), Number(n[4]), Number(n[5]), Id(n[6]),
                         s.page, s.group);
     }},
    {"checkbox", 6,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddCheckbox(Place(n[0]), Place(n[1]), Art(n[2]), Art(n[3]), Number(n[4]), Id(n[5]), s.page, s.group);
     }},
    {"radio", 6,
     [](GenericGump& w, const std::int64_t* n, GenericGump::LAYOUT_STATE& s) {
         if (PlaceIsGood(n))
             w.AddRadioButton(Place(n[0]), Place(n[1]), Art(n[2]), Art(n[3]), Number(n[4]), Id(n[5]), s.page,
                              s.group);
     }},
};
static_assert(std::size(LAYOUT_COMMANDS) == 13);

bool SameWord(std::string_view word, const char* command)
{
    const std::string_view wanted(command);
    if (word.size() != wanted.size())
        return false;
    // Letter case in the layout does not matter: "GumpPic" matches gumppic.
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != wanted[i])
            return false;
    return true;
}

// The bounding box of what the element shows, merged into (right, bottom).
void Extent(const GGumpItem* item, int holderPage, int& right, int& bottom)
{
    for (; item != nullptr; item = item->next) {
        if (!item->OnPage(holderPage))
            continue;
        if (item->type == GUMP_GROUP) {
            // Elements in a group carry window coordinates, so no offset is added. The group's own
            // page, not the window's, decides which of them count.
            Extent(item->firstChild, item->currentPage, right, bottom);
            continue;
        }
        right = std::max(right, item->x + item->width);
        bottom = std::max(bottom, item->y + item->height);
    }
}

}  // namespace

GGumpItem::~GGumpItem()
{
    // Children go with their group, but siblings do not: they belong to whoever owns the list, and
    // DeleteList walks them in a loop.
    DeleteList(firstChild);
}

std::vector<std::uint16_t> GGumpItem::Terminated(bool withCaret) const
{
    // Works on a copy, so the caret is for show and does not get into the reply: the text "Hi"
    // becomes H, i, _ and 0 for the active entry.
    std::vector<std::uint16_t> shown(text);
    if (withCaret)
        shown.push_back(CARET);
    shown.push_back(0);
    return shown;
}

void GGumpItem::Draw(GenericGump* window) const
{
    switch (type) {
    case GUMP_GROUP:
        // The caller has already checked this element's own page; a group repeats the check for
        // its children against the page it shows itself.
        for (const GGumpItem* child = firstChild; child != nullptr; child = child->next)
            if (child->OnPage(currentPage))
                child->Draw(window);
        return;
    case GUMP_PICTURE:
    case GUMP_BUTTON:
    case GUMP_CHECKBOX:
    case GUMP_RADIO:
        DrawPicture(window);
        return;
    case GUMP_TILE_PICTURE:
        DrawTilePicture(window);
        return;
    case GUMP_RESIZE_PICTURE:
        DrawResizePicture(window);
        return;
    case GUMP_TEXT:
    case GUMP_TEXT_ENTRY:
        DrawText(window);
        return;
    }
}

void GGumpItem::DrawPicture(GenericGump* window) const
{
    // A pressed button or a switch that is on shows its second art. A plain picture stays on the
    // first whatever its state.
    const bool alternate = (type == GUMP_BUTTON || IsSwitch(*this)) && state != 0;
    CopyGumpToBuf(tp_pixcpy, alternate ? secondArt : art, x, y, window->Pixels(), window->width, window->height);
}

void GGumpItem::DrawTilePicture(GenericGump* window) const
{
    if (width <= 0 || height <= 0)
        return;
    ScratchPicture picture(width, height);
    // The art's address is good only until the next data lookup: it is taken last.
    const std::uint16_t* itemArt = SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + art);
    // The scratch buffer was made for the size AddTilePic read from the art. The drawing below
    // does not clip, so art that is now of another size must not be drawn into it.
    if (!picture.Made() || itemArt == nullptr || ArtWidth(itemArt) != width || ArtHeight(itemArt) != height)
        return;
    SetSkipDest(picture.Pixels(), width);
    DoDrawSkip_NoClip(tp_pixcpy, itemArt, 0, 0);
    LayOver(window, picture.Pixels(), width, height, x, y, true);
}

void GGumpItem::DrawResizePicture(GenericGump* window) const
{
    if (width <= 0 || height <= 0)
        return;
    ScratchPicture picture(width, height);
    if (!picture.Made())
        return;
    // This picture is laid over without conversion, unlike the tile and text pictures.
    DrawResized(art, picture.Buffer(), 1);
    LayOver(window, picture.Pixels(), width, height, x, y, false);
}

void GGumpItem::DrawText(GenericGump* window) const
{
    if (width <= 0 || height <= 0)
        return;
    ScratchPicture picture(width, height);
    if (!picture.Made())
        return;
    // The caret marks the one entry that has the keyboard, whose state is 1.
    const std::vector<std::uint16_t> shown = Terminated(type == GUMP_TEXT_ENTRY && state != 0);
    const RECT whole{0, 0, width, height};
    // Text starts at (1, 1), and TEXT_MARGIN made the element 2 larger than the text, which leaves
    // one pixel on each side for the outline. The outline is made from the drawn letters, so it
    // has to come second.
    UnicodeDrawText(picture.Pixels(), width, shown.data(), 1, 1, TextColour(art), &whole);
    DoOutline(picture.Pixels(), width, height, GenericGump::TEXT_OUTLINE_COLOUR);
    LayOver(window, picture.Pixels(), width, height, x, y, true);
}

GGumpItem* GGumpItem::InThisGump(int px, int py)
{
    GGumpItem* found = nullptr;
    for (GGumpItem* child = firstChild; child != nullptr; child = child->next)
        if (child->OnPage(currentPage))
            if (GGumpItem* hit = child->InThisGump(px, py))
                found = hit;
    // A group has no area of its own: a point between its children hits nothing.
    if (found != nullptr || type == GUMP_GROUP)
        return found;
    return Inside(*this, px, py) ? this : nullptr;
}

void GGumpItem::HandleLButtonDown(int, int, GenericGump* window)
{
    switch (type) {
    case GUMP_BUTTON:
        state = 1;
        // A set pressedItem keeps HandleCapturedMouseMove from dragging the window while a button
        // or switch is held.
        window->pressedItem = this;
        window->Redraw();
        return;
    case GUMP_CHECKBOX:
    case GUMP_RADIO:
        window->pressedItem = this;
        return;
    case GUMP_TEXT_ENTRY:
        // The old capture is let go before the new entry is recorded: HandleKeyboardRelease clears
        // activeEntry and the old entry's state, so running after the lines below it would undo
        // them.
        CGumpManager::ReleaseKybdCapture();
        CGumpManager::EnableKybdCapture(window);
        state = 1;
        window->activeEntry = this;
        window->Redraw();
        return;
    default:
        return;
    }
}

// Returns false when the window, and this element with it, has been deleted; the caller must then
// stop at once and touch neither.
bool GGumpItem::HandleLButtonUp(int px, int py, GenericGump* window)
{
    switch (type) {
    case GUMP_RADIO:
        if (Inside(*this, px, py))
            ReleaseRadio(window);
        return true;
    case GUMP_CHECKBOX:
        if (Inside(*this, px, py)) {
            // The exclusive or works as a toggle because NewSwitch reduces the starting state to 0
            // or 1.
            state ^= 1;
            window->Redraw();
        }
        return true;
    case GUMP_BUTTON:
        return ReleaseButton(px, py, window);
    default:
        return true;
    }
}

void GGumpItem::ReleaseRadio(GenericGump* window)
{
    // A radio button that is on stays on; it goes off when another in its list is chosen.
    if (state != 0)
        return;
    // The radios of one list form a set, within a group or at the top level, whatever page they
    // are on; radios in another group keep their state.
    for (GGumpItem* sibling = parent != nullptr ? parent->firstChild : window->first; sibling != nullptr;
         sibling = sibling->next)
        if (sibling->type == GUMP_RADIO)
            sibling->state = 0;
    state = 1;
    window->Redraw();
}

bool GGumpItem::ReleaseButton(int px, int py, GenericGump* window)
{
    if (Inside(*this, px, py)) {
        // A reply wins over a page change: with both flags set the window closes and the page
        // target goes unused. The reply reads the elements, so it is sent before the deletion.
        if ((flags & REPLY) != 0) {
            window->HandleCloseTrigger(id);
            MouseManager::SetCapture(nullptr);
            delete window;
            return false;
        }
        // The button turns the page of the group that holds it, or the window's page when it
        // stands at the top level. A button in a group thus leaves the elements outside that group
        // as they are.
        if ((flags & GO_TO_PAGE) != 0)
            (parent != nullptr ? parent->currentPage : window->currentPage) = pageTarget;
    }
    // Reached after a release outside the button too, so it does not stay drawn as pressed.
    state = 0;
    window->Redraw();
    return true;
}

void GGumpItem::HandleChar(int ch, GenericGump* window)
{
    // Ends the typing but keeps the text, which still goes into the reply.
    if (ch == KEY_ESCAPE || ch == KEY_ENTER) {
        CGumpManager::ReleaseKybdCapture();
        return;
    }
    if (ch == KEY_TAB || (ch >= KEY_FIRST_MOVE && ch <= KEY_LAST_MOVE))
        return;
    // There is no movable cursor: the caret stands at the end, so both keys take off the last
    // character.
    if (ch == KEY_BACKSPACE || ch == KEY_DELETE) {
        if (!text.empty()) {
            text.pop_back();
            window->Redraw();
        }
        return;
    }
    // The range test comes first, since the cast to 16 bits would turn a larger key code into some
    // other character.
    if (ch <= 0 || ch > 0xFFFF || !UnicodeValidChar(static_cast<std::uint16_t>(ch)) ||
        static_cast<int>(text.size()) >= MAX_ENTRY_CHARS)
        return;
    text.push_back(static_cast<std::uint16_t>(ch));
    window->Redraw();
}

void GGumpItem::HandleKeyboardRelease(GenericGump* window)
{
    // With state 0 the caret is no longer added, so the redraw removes it from the picture.
    state = 0;
    window->Redraw();
}

GGumpItem* GGumpItem::FindGroupItem(int wanted)
{
    // Looks at this item, then inside it, then at the siblings that follow, so the first group
    // with the number in depth-first order wins when two share it.
    for (GGumpItem* item = this; item != nullptr; item = item->next) {
        if (item->type == GUMP_GROUP && item->group == wanted)
            return item;
        if (item->firstChild != nullptr)
            if (GGumpItem* found = item->firstChild->FindGroupItem(wanted))
                return found;
    }
    return nullptr;
}

int GGumpItem::CountSelections() const
{
    std::vector<std::uint32_t> ids;
    AddSelectedInfo(ids);
    return static_cast<int>(ids.size());
}

// Covers this item and its later siblings, with a group's children before the siblings after it.
// Pages are not checked, so a switch that is on counts even on a page not shown now.
void GGumpItem::AddSelectedInfo(std::vector<std::uint32_t>& ids) const
{
    for (const GGumpItem* item = this; item != nullptr; item = item->next) {
        if (item->firstChild != nullptr)
            item->firstChild->AddSelectedInfo(ids);
        if (IsSwitch(*item) && item->state != 0)
            ids.push_back(item->id);
    }
}

int GGumpItem::CountEntries() const
{
    std::vector<GENERIC_REPLY_ENTRY> entries;
    AddEntryInfo(entries);
    return static_cast<int>(entries.size());
}

void GGumpItem::AddEntryInfo(std::vector<GENERIC_REPLY_ENTRY>& entries) const
{
    for (const GGumpItem* item = this; item != nullptr; item = item->next) {
        if (item->firstChild != nullptr)
            item->firstChild->AddEntryInfo(entries);
        if (item->type == GUMP_TEXT_ENTRY)
            entries.push_back({static_cast<std::uint16_t>(item->id), item->text.data(),
                               static_cast<std::uint16_t>(std::min<std::size_t>(item->text.size(), MAX_ENTRY_CHARS))});
    }
}

GenericGump::GenericGump(int theX, int theY, const char* layout, const std::uint16_t* const* texts, int textCount,
                         std::uint32_t theSerial, std::uint32_t theWindowId)
    : CGump(theX, theY, nullptr, nullptr, 1, 1, 1), serial(theSerial), windowId(theWindowId)
{
    name = NAME;
    // The base starts as a 1 x 1 window because the size is known only once the elements exist;
    // Redraw below sets the real one. Without a text table the count is taken as 0, so LayoutText
    // does not read through the null pointer.
    ParseLayout(layout != nullptr ? layout : "", texts, texts != nullptr ? textCount : 0);
    Redraw();
    PutInGump(nullptr);
}

GenericGump::~GenericGump()
{
    // Frees the top-level elements; each group frees its own children as it goes.
    DeleteList(first);
    first = nullptr;
}

void GenericGump::ParseLayout(const char* layout, const std::uint16_t* const* texts, int textCount)
{
    LAYOUT_STATE state{0, 0, texts, textCount};
    std::string_view rest(layout);
    // Text outside braces is skipped. In "{page 1}{gumppic 10 20 100}" the first round runs page 1
    // and leaves the second block in rest; a last block without a closing brace reaches to the end
    // of the layout.
    for (std::size_t open = rest.find('{'); open != std::string_view::npos; open = rest.find('{')) {
        rest.remove_prefix(open + 1);
        const std::size_t close = rest.find('}');
        const std::string_view block = Trimmed(rest.substr(0, close));
        rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
        if (block.size() > MAX_BLOCK) {
            EKReport::warning("GenericGump::GenericGump: a layout block of %zu characters is skipped.\n", block.size());
            continue;
        }
        RunCommand(block, state);
    }
}

void GenericGump::RunCommand(std::string_view block, LAYOUT_STATE& state)
{
    const std::size_t space = block.find(' ');
    const std::string_view word = block.substr(0, space);
    const std::string_view arguments = space == std::string_view::npos ? std::string_view{} : block.substr(space + 1);
    // An unknown word matches nothing and is passed over without a message, while a known word
    // with too few numbers is reported. Surplus numbers are not read.
    for (const LAYOUT_COMMAND& command : LAYOUT_COMMANDS) {
        if (!SameWord(word, command.word))
            continue;
        std::int64_t numbers[MAX_NUMBERS] = {};
        if (ReadNumbers(arguments, numbers, command.numbers) < command.numbers) {
            EKReport::warning("GenericGump::GenericGump: \"%s\" takes %d numbers; the block is skipped.\n", command.word,
                              command.numbers);
            return;
        }
        command.run(*this, numbers, state);
        return;
    }
}

// Takes over the item: it ends up in a list of the window, or is deleted when its group is missing
// or nested too deep. After false the caller must not use it, which is why the Add methods return
// null then.
bool GenericGump::Place(GGumpItem* item, int page, int group)
{
    item->page = page;
    if (group == 0) {
        Append(first, item);
        return true;
    }
    GGumpItem* const holder = first != nullptr ? first->FindGroupItem(group) : nullptr;
    // Drawing, hit tests, measuring and deletion recurse into groups, so limiting the depth bounds
    // that recursion whatever the layout asks for.
    if (holder == nullptr || Depth(holder) >= MAX_GROUP_DEPTH) {
        delete item;
        return false;
    }
    item->parent = holder;
    Append(holder->firstChild, item);
    return true;
}

GGumpItem* GenericGump::AddNodraw(int page, int parentGroup, int group)
{
    auto* item = EK_NEW GGumpItem;
    item->type = GUMP_GROUP;
    item->group = group;
    return Place(item, page, parentGroup) ? item : nullptr;
}

namespace {

GGumpItem* NewItem(GumpItemType type, int x, int y, int group)
{
    // The item belongs to the caller until Place takes it.
    auto* item = EK_NEW GGumpItem;
    item->type = type;
    item->x = x;
    item->y = y;
    item->group = group;
    return item;
}

}  // namespace

GGumpItem* GenericGump::AddGumpPic(int px, int py, int art, int page, int group)
{
    GGumpItem* const item = NewItem(GUMP_PICTURE, px, py, group);
    item->art = art;
    GetGumpDimensions(art, &item->width, &item->height);
    return Place(item, page, group) ? item : nullptr;
}

GGumpItem* GenericGump::AddTilePic(int px, int py, int art, int page, int group)
{
    GGumpItem* const item = NewItem(GUMP_TILE_PICTURE, px, py, group);
    item->art = art;
    const GumpSize size = ItemArtSize(art);
    item->width = size.width;
    item->height = size.height;
    return Place(item, page, group) ? item : nullptr;
}

GGumpItem* GenericGump::AddGumpResizePic(int px, int py, int art, int w, int h, int page, int group)
{
    GGumpItem* const item = NewItem(GUMP_RESIZE_PICTURE, px, py, group);
    item->art = art;
    item->width = w;
    item->height = h;
    return Place(item, page, group) ? item : nullptr;
}

GGumpItem* GenericGump::AddText(int px, int py, int hue, const std::uint16_t* text, int page, int group)
{
    GGumpItem* const item = NewItem(GUMP_TEXT, px, py, group);
    // For texts and text entries the art field holds the hue, which DrawText hands to TextColour.
    item->art = hue;
    item->text = CopyText(text);
    int w = 0;
    UnicodeCalcInfo(item->Terminated(false).data(), &w, nullptr, nullptr);
    // The margin is added to the measured width: text 50 wide makes an element of 52 x 20.
    item->width = w + TEXT_MARGIN;
    item->height = TEXT_HEIGHT + TEXT_MARGIN;
    return Place(item, page, group) ? item : nullptr;
}

GGumpItem* GenericGump::AddTextEntry(int px, int py, int w, int h, int hue, std::uint32_t id,
                                     const std::uint16_t* text, int page, int group)
{
    GGumpItem* const item = NewItem(GUMP_TEXT_ENTRY, px, py, group);
    item->art = hue;
    item->id = id;
    item->text = CopyText(text);
    // A starting text is cut to the same length at which HandleChar stops taking characters.
    if (item->text.size() > static_cast<std::size_t>(GGumpItem::MAX_ENTRY_CHARS))
        item->text.resize(GGumpItem::MAX_ENTRY_CHARS);
    item->width = w + TEXT_MARGIN;
    item->height = h + TEXT_MARGIN;
    return Place(item, page, group) ? item : nullptr;
}

GGumpItem* GenericGump::AddButton(int px, int py, int upArt, int downArt, int reply, int target, std::uint32_t id,
                                  int page, int group)
{
    GGumpItem* const item = NewItem(GUMP_BUTTON, px, py, group);
    item->art = upArt;
    item->secondArt = downArt;
    item->id = id;
    if (reply != 0)
        item->flags |= GGumpItem::REPLY;
    // A target of 0 means no page change, so a button cannot lead to page 0.
    if (target != 0) {
        item->flags |= GGumpItem::GO_TO_PAGE;
        item->pageTarget = target;
    }
    // The released art alone sets the size and so the hit area; the pressed art is drawn at the
    // same corner.
    GetGumpDimensions(upArt, &item->width, &item->height);
    return Place(item, page, group) ? item : nullptr;
}

namespace {

GGumpItem* NewSwitch(GumpItemType type, int x, int y, int offArt, int onArt, int state, std::uint32_t id, int group)
{
    GGumpItem* const item = NewItem(type, x, y, group);
    item->art = offArt;
    item->secondArt = onArt;
    item->pageTarget = state;
    // A starting value of 5 counts as on and becomes 1.
    item->state = state != 0 ? 1 : 0;
    item->id = id;
    GetGumpDimensions(offArt, &item->width, &item->height);
    return item;
}

}  // namespace

GGumpItem* GenericGump::AddCheckbox(int px, int py, int offArt, int onArt, int state, std::uint32_t id, int page,
                                    int group)
{
    GGumpItem* const item = NewSwitch(GUMP_CHECKBOX, px, py, offArt, onArt, state, id, group);
    return Place(item, page, group) ? item : nullptr;
}

GGumpItem* GenericGump::AddRadioButton(int px, int py, int offArt, int onArt, int state, std::uint32_t id, int page,
                                       int group)
{
    GGumpItem* const item = NewSwitch(GUMP_RADIO, px, py, offArt, onArt, state, id, group);
    return Place(item, page, group) ? item : nullptr;
}

// The address changes whenever ResizeFrame makes a new buffer, so it must not be kept across a
// Redraw.
std::uint16_t* GenericGump::Pixels()
{
    return BitmapPixels(frames[0].pBMP);
}

void GenericGump::ResizeFrame(int w, int h)
{
    if (frames[0].pBMP != nullptr)
        ReleaseBitmapBuffer(frames[0].pBMP, FRAME_TAG);
    // Width and row length are kept equal because LayOver steps through the window's rows by
    // width. The old picture is gone after this, so the caller has to draw everything again.
    width = rowStride = w;
    height = h;
    frames[0].pBMP = CreateBitmapBuffer(w, h, FRAME_TAG);
}

void GenericGump::Redraw()
{
    // Starting from 1 gives the window a frame of at least 1 x 1 even when the page shows nothing.
    int right = 1, bottom = 1;
    Extent(first, currentPage, right, bottom);
    ResizeFrame(std::min(right, MAX_FRAME), std::min(bottom, MAX_FRAME));
    // Draws in list order, after the frame has its new size, since the elements draw straight into
    // that frame.
    for (const GGumpItem* item = first; item != nullptr; item = item->next)
        if (item->OnPage(currentPage))
            item->Draw(this);
}

bool GenericGump::InThisGump(int px, int py)
{
    // The window is hit where one of its shown elements is; a gap between elements does not belong
    // to it, though the frame spans it.
    for (GGumpItem* item = first; item != nullptr; item = item->next)
        if (item->OnPage(currentPage) && item->InThisGump(px, py) != nullptr)
            return true;
    return false;
}

void GenericGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
    // Elements that overlap at the top level each get the press, while a group passes it to its
    // topmost hit alone.
    for (GGumpItem* item = first; item != nullptr; item = item->next)
        if (item->OnPage(currentPage))
            if (GGumpItem* hit = item->InThisGump(px, py))
                hit->HandleLButtonDown(px, py, this);
}

void GenericGump::HandleCapturedMouseMove(int px, int py)
{
    // Dragging needs a press on something other than a button or switch, and a layout without
    // nomove.
    if (pressed != 0 && movable != 0 && pressedItem == nullptr)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

// The elements under the press point are found before any of them acts: a page that one shows
// changes what the others would find.
void GenericGump::HandleLButtonUp(int px, int py)
{
    pressed = 0;
    pressedItem = nullptr;
    std::vector<GGumpItem*> pressedHere;
    for (GGumpItem* item = first; item != nullptr; item = item->next)
        if (item->OnPage(currentPage))
            if (GGumpItem* hit = item->InThisGump(pressX, pressY))
                pressedHere.push_back(hit);
    // After false the window no longer exists; ReleaseButton has already let the capture go, so
    // nothing more is done here.
    for (GGumpItem* hit : pressedHere)
        if (!hit->HandleLButtonUp(px, py, this))
            return;
    MouseManager::SetCapture(nullptr);
}

void GenericGump::HandleRButtonUp(int, int)
{
    // The capture is released even when noclose keeps the window open.
    MouseManager::SetCapture(nullptr);
    if (closable == 0)
        return;
    // Button id 0 stands for closing without a button; the switches and texts go along all the
    // same.
    HandleCloseTrigger(0);
    delete this;
}

void GenericGump::HandleChar(int ch)
{
    if (activeEntry != nullptr)
        activeEntry->HandleChar(ch, this);
}

void GenericGump::HandleKeyboardRelease()
{
    GGumpItem* const entry = activeEntry;
    // Cleared first, so that characters arriving from now on find no entry to go to.
    activeEntry = nullptr;
    if (entry != nullptr)
        entry->HandleKeyboardRelease(this);
}

void GenericGump::HandleCloseTrigger(std::uint32_t buttonId)
{
    // A window with serial 0 sends no reply, and neither does one without a connection; the
    // callers close it in either case.
    if (serial != 0 && CApp::pSock != nullptr)
        SendReply(buttonId);
}

void GenericGump::SendReply(std::uint32_t buttonId)
{
    std::vector<std::uint32_t> switches;
    std::vector<GENERIC_REPLY_ENTRY> entries;
    if (first != nullptr) {
        // Both calls start at the first element and go through its siblings and groups themselves,
        // so an empty window just needs the null test and replies with empty lists.
        first->AddSelectedInfo(switches);
        first->AddEntryInfo(entries);
    }
    const std::unique_ptr<GENERIC_REPLY_STORAGE> reply(EK_NEW GENERIC_REPLY_STORAGE);
    PacketManager::MakePacket(reply.get(), serial, windowId, buttonId, switches, entries);
    CApp::pSock->SendPacket(reply.get());
}
