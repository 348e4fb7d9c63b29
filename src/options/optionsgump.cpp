/*
 * Turns the texts of a language section into the window's tabs and setting rows, draws them and
 * routes mouse input to them. The constructor parses the texts, sizes the window from the gump
 * arts and selects tab 0, which causes the first drawing. Drawing and hit testing share currentTab
 * and firstVisibleRow and walk the rows with the same arithmetic, so a change to one walk must be
 * made in the other. A press selects a tab, goes to a row or starts dragging the window. Rows
 * reach the option store only through Apply, which runs before the configuration is saved.
 */
#include "options/optionsgump.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/ekreport.h"
#include "foundation/languagemanager.h"
#include "foundation/languagesection.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "options/configwriter.h"
#include "options/optionhue.h"
#include "options/optionitem.h"
#include "options/optionstore.h"
#include "platform/macro.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/gumpart.h"
#include "render/unicodefont.h"

// Indexed by tab number: entries 0 to 4 stand down the left side, 5 to 9 down the right.
const OPTION_TAB_ART OPTION_TAB_GUMPS[NUM_OPTION_TABS] = {
    {217, 218}, {219, 220}, {221, 222}, {223, 224}, {236, 237},
    {225, 226}, {227, 228}, {229, 230}, {231, 232}, {234, 235},
};

namespace {

constexpr int FRAMES = 1;
constexpr int WINDOW_HEIGHT = 480;
// The window is this much wider than the frame's middle row.
constexpr int TAB_ROOM = 80;
constexpr int TABS_PER_SIDE = 5;
constexpr int TAB_TOP = 45;
constexpr int TAB_STEP = 66;
constexpr int RIGHT_TAB_INSET = 57;
constexpr int NAME_Y = 20;
constexpr int TEXT_X = 70;
constexpr int TEXT_Y = 50;
// The tab's text is wrapped this much narrower than the window.
constexpr int TEXT_MARGINS = 140;
constexpr int TEXT_FONT = 0;
constexpr int TEXT_SPACE_WIDTH = 6;
constexpr int SCROLL_UP = 0;
// The index just behind the four characters of "#TAB".
constexpr int TAB_NUMBER_AT = 4;
// Text 0 is the restart message, so headings and rows start at text 1.
constexpr int FIRST_DESCRIPTION_TEXT = 1;

// The nine pieces of the frame, row by row: left, middle, right.
struct FRAME_ROW {
    int left;
    int middle;
    int right;
};
constexpr FRAME_ROW TOP_ROW{206, 201, 207};
constexpr FRAME_ROW MIDDLE_ROW{202, 200, 203};
constexpr FRAME_ROW BOTTOM_ROW{204, 233, 205};

struct OPTION_BUTTON {
    int id;
    int x, y;
    int upArt, downArt, hoverArt;
};
constexpr OPTION_BUTTON OPTION_BUTTONS[] = {
    {OptionsGump::CLOSE_BUTTON, 138, 415, 243, 241, 242},
    {OptionsGump::APPLY_BUTTON, 213, 415, 239, 240, 238},
    {OptionsGump::DEFAULTS_BUTTON, 300, 415, 246, 244, 245},
    {OptionsGump::OK_BUTTON, 375, 415, 249, 248, 247},
};

// The scroll bar is made only when its track can be drawn.
constexpr int SCROLL_TRACK_ARTS[] = {OptScrollBar::TRACK_BOTTOM_ART, OptScrollBar::TRACK_MIDDLE_ART,
                                     OptScrollBar::TRACK_TOP_ART};

int RowWidth(const FRAME_ROW& row)
{
    return GumpArtSize(row.left).width + GumpArtSize(row.middle).width + GumpArtSize(row.right).width;
}

int TallestOf(const FRAME_ROW& row)
{
    return std::max({GumpArtSize(row.left).height, GumpArtSize(row.middle).height, GumpArtSize(row.right).height});
}

// Serves as the step between repeats of the middle row: stepping by the shortest piece leaves no
// gap under it, and taller pieces are overlapped by the next repeat.
int LowestOf(const FRAME_ROW& row)
{
    return std::min({GumpArtSize(row.left).height, GumpArtSize(row.middle).height, GumpArtSize(row.right).height});
}

// One row of the frame at y: the middle after the left piece, the right piece ending where the
// narrowest row ends.
void DrawFrameRow(const FRAME_ROW& row, int y, int narrowest, std::uint16_t* pixels, int w, int h, const RECT* clip)
{
    // The right piece is placed from its end, not after the middle piece. With a narrowest row of
    // 456 pixels, right pieces end at 40 + 456 = 496 in all three rows, and a wider row has its
    // middle piece partly covered.
    const int left = OptionsGump::FRAME_X;
    CopyGumpToBufClip(tp_pixcpy, row.left, clip, left, y, pixels, w, h);
    CopyGumpToBufClip(tp_pixcpy, row.middle, clip, left + GumpArtSize(row.left).width, y, pixels, w, h);
    CopyGumpToBufClip(tp_pixcpy, row.right, clip, left + narrowest - GumpArtSize(row.right).width, y, pixels, w, h);
}

bool IsText(const USimStr* text, const char* word)
{
    return text != nullptr && *text == USimStr(word);
}

// The tab a "#TAB" form names: its fifth character, a letter counting from 10; -1 when the form
// is no "#TAB" form or the number lies outside the tabs.
int TabNumber(const USimStr* form)
{
    if (form == nullptr || !form->HasPrefix("#TAB") || form->getLength() <= TAB_NUMBER_AT)
        return -1;
    const int c = (*form)[TAB_NUMBER_AT];
    // "#TAB7" gives 55 - 48 = 7. "#TABA" gives 65 - 55 = 10, which is already outside the ten tabs
    // and so yields -1.
    const int number = c > 64 ? c - 55 : c - 48;
    return number >= 0 && number < NUM_OPTION_TABS ? number : -1;
}

// The text after the first "%" of a form, to its end; empty without one.
USimStr FormKey(const USimStr& form)
{
    USimStr key;
    form.GetStringAfter(key, '%');
    return key;
}

// Each kind of row by the prefix of its form; a kind makes its row, or null when it refuses the
// key (a checkbox takes only on/off keys, a colour row only colour keys).
struct ROW_KIND {
    const char* prefix;
    OptionItem* (*make)(int tab, const USimStr& label, const USimStr& key, const USimStr& form, OptionsGump* owner);
};

// KindOf takes the first prefix that matches. None of these prefixes begins another, so their
// order is free; a new one that extends an existing prefix must stand before it.
const ROW_KIND ROW_KINDS[] = {
    {"#CHECKBOX",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr&, OptionsGump* owner) -> OptionItem* {
         return IsValidBoolConfigOption(key.chars()) ? EK_NEW CheckboxOptionItem(tab, label, key, owner) : nullptr;
     }},
    {"#COLOR",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr&, OptionsGump* owner) -> OptionItem* {
         return IsValidColorConfigOption(key.chars()) ? EK_NEW ColorOptionItem(tab, label, key, false, owner) : nullptr;
     }},
    {"#HUE",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr&, OptionsGump* owner) -> OptionItem* {
         return IsValidColorConfigOption(key.chars()) ? EK_NEW ColorOptionItem(tab, label, key, true, owner) : nullptr;
     }},
    {"#RADIO",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr& form, OptionsGump* owner) -> OptionItem* {
         return EK_NEW RadioOptionItem(tab, label, key, form, owner);
     }},
    {"#UNIFONT",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr&, OptionsGump* owner) -> OptionItem* {
         return EK_NEW UnifontOptionItem(tab, label, key, owner);
     }},
    {"#SLIDER",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr& form, OptionsGump* owner) -> OptionItem* {
         // Both ends start at 0, so a form that sets neither gives an empty range, which the
         // slider answers with its minimum.
         int minimum = 0, maximum = 0;
         form.GetRangeSpec(minimum, maximum);
         return EK_NEW SliderOptionItem(tab, label, key, minimum, maximum, owner);
     }},
    {"#DUMMY",
     [](int tab, const USimStr& label, const USimStr& key, const USimStr&, OptionsGump* owner) -> OptionItem* {
         return EK_NEW DummyOptionItem(tab, label, key, owner);
     }},
};

const ROW_KIND* KindOf(const USimStr& form)
{
    for (const ROW_KIND& kind : ROW_KINDS)
        if (form.HasPrefix(kind.prefix))
            return &kind;
    return nullptr;
}

}  // namespace

// The order matters: the size is needed for centring, and the rows, scroll bar and pages must
// exist before the first tab is selected.
OptionsGump::OptionsGump() : OptScrollOwner(0, 0, nullptr, nullptr, FRAMES, 1, 1)
{
    name = NAME;
    LoadDesc(LanguageManager::loadSection(SECTION, LanguageManager::getFileExtension(), SECTION, false, false), this,
             description);
    CalcSize();
    x = (screenWidth - width) / 2;
    y = (screenHeight - height) / 2;
    AllocateFrameBitmaps(FRAME_TAG);
    SetupButtons();
    // One track art with a width is enough. Without any, scrollBar stays null, which is why
    // SetGroupNum tests it.
    if (std::any_of(std::begin(SCROLL_TRACK_ARTS), std::end(SCROLL_TRACK_ARTS),
                    [](int art) { return GumpArtSize(art).width > 0; })) {
        scrollBar = EK_NEW OptScrollBar(this);
        scrollBar->SetDimensions(SCROLL_BAR_X, SCROLL_BAR_Y, ROW_AREA_HEIGHT);
    }
    SetupMacroTab();
    SetupFilterTab();
    // currentTab is still -1 here, so the call passes the same-tab test in SetGroupNum and draws
    // the window for the first time.
    SetGroupNum(0);
}

OptionsGump::~OptionsGump()
{
    // The rows are members of description and are freed only after this body, so the pick ends
    // while the row it may refer to still exists.
    EndOptionsHuePick();
    DeleteMacroList(editedMacros);
}

// Walks the texts with n at the start of an entry. A heading takes four texts ("##", "#TAB2",
// name, text) and sets the tab for the rows after it; a row takes two (label, form such as
// "#CHECKBOX%key"). The step must match the entry's length, or the next label would be read as a
// form.
void OptionsGump::LoadDesc(const LanguageSection* section, OptionsGump* owner, Description& description)
{
    if (section == nullptr)
        return;
    const int count = section->getStringCount();
    // An index past the end gives null, so an entry cut off by the end of the section stops the
    // reading instead of reading beyond it.
    const auto text = [section, count](int n) { return n < count ? section->getStr(n) : nullptr; };
    if (const USimStr* restart = text(0))
        description.restartMessage = *restart;
    int tab = -1;
    for (int n = FIRST_DESCRIPTION_TEXT; n < count;) {
        const USimStr* entry = text(n);
        if (entry == nullptr || IsText(entry, "#END"))
            return;
        if (IsText(entry, "##")) {
            const int number = TabNumber(text(n + 1));
            const USimStr* tabName = text(n + 2);
            const USimStr* tabText = text(n + 3);
            if (number < 0 || tabName == nullptr || tabText == nullptr)
                return;
            tab = number;
            description.tabNames[tab] = *tabName;
            description.tabTexts[tab] = *tabText;
            n += 4;
            continue;
        }
        const USimStr* form = text(n + 1);
        const ROW_KIND* kind = form != nullptr ? KindOf(*form) : nullptr;
        // A row before the first heading, or one with an unknown form, ends the reading.
        if (tab < 0 || kind == nullptr)
            return;
        // A key refused by its kind drops only this row; reading goes on with the next entry.
        if (OptionItem* row = kind->make(tab, *entry, FormKey(*form), *form, owner))
            description.rows.emplace_back(row);
        n += 2;
    }
}

void OptionsGump::CalcSize()
{
    width = RowWidth(MIDDLE_ROW) + TAB_ROOM;
    rowStride = width;
    height = WINDOW_HEIGHT;
    rowAreaHeight = ROW_AREA_HEIGHT;
}

void OptionsGump::SetupButtons()
{
    for (const OPTION_BUTTON& form : OPTION_BUTTONS) {
        auto* button = EK_NEW CButtonGump(form.x, form.y, this, CButtonGump::PUSH, 0, &CGump::GenericButtonFunc,
                                          form.upArt, form.downArt, 0);
        button->hoverArt = form.hoverArt;
        button->value = form.id;
        button->copyValue = 1;
        button->PutInGump(this);
    }
}

// CHANGE_PASSWORD_PAGE is never returned, so leaving the filter tab and coming back shows the
// filter page or the password page, not a half-finished password change.
std::uint8_t OptionsGump::PageOf(int tab) const
{
    if (tab == FILTER_TAB)
        return filterUnlocked ? FILTER_TAB : PASSWORD_PAGE;
    return tab == MACRO_TAB ? MACRO_TAB : 0;
}

// The pointers are borrowed from description.rows and must not be deleted. firstVisibleRow and
// scrollRange count in this filtered list, not in description.rows.
std::vector<OptionItem*> OptionsGump::RowsOf(int tab) const
{
    std::vector<OptionItem*> rows;
    for (const std::unique_ptr<OptionItem>& row : description.rows)
        if (row->group == tab)
            rows.push_back(row.get());
    return rows;
}

void OptionsGump::SetGroupNum(int tab)
{
    // A click on the current tab keeps its scroll position and the page it shows.
    if (tab == currentTab)
        return;
    currentTab = tab;
    firstVisibleRow = 0;
    const int rows = static_cast<int>(RowsOf(tab).size());
    // The range is the index of the last row, so that row can be scrolled to the top: 12 rows give
    // 0 to 11. Tabs with a page of their own do not scroll.
    scrollRange = PageOf(tab) != 0 ? 0 : std::max(rows - 1, 0);
    if (scrollBar != nullptr)
        scrollBar->SetScrollbarPos(0, scrollRange);
    page = PageOf(tab);
    Redraw();
}

int OptionsGump::TabX(int tab) const
{
    return tab < TABS_PER_SIDE ? 0 : width - RIGHT_TAB_INSET;
}

int OptionsGump::TabY(int tab)
{
    // Tab 7 is the third on the right side: 45 + 66 * (7 % 5) = 177.
    return TAB_TOP + TAB_STEP * (tab % TABS_PER_SIDE);
}

int OptionsGump::TabAt(int px, int py) const
{
    for (int tab = 0; tab < NUM_OPTION_TABS; ++tab) {
        // Must choose the same art as DrawTabs, since the hit test reads the pixels of the art on
        // show.
        const int art = tab == currentTab ? OPTION_TAB_GUMPS[tab].current : OPTION_TAB_GUMPS[tab].other;
        if (GetGumpPixelAt(art, px - TabX(tab), py - TabY(tab)) != 0)
            return tab;
    }
    return -1;
}

// Repeats the walk of DrawRows, so only rows that are drawn can be hit. With three rows of 100
// pixels the tops are 104, 204 and 304; a fourth would end at 504, beyond 420, and is not found.
// rowTop is written only on a hit.
OptionItem* OptionsGump::RowAt(int py, int* rowTop) const
{
    const std::vector<OptionItem*> rows = RowsOf(currentTab);
    int top = ROWS_TOP;
    // A negative index cast to size_t would become huge and hide every row, hence the floor of 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(firstVisibleRow, 0)); i < rows.size(); ++i) {
        const int h = rows[i]->CalcVertSize();
        if (top + h > ROWS_BOTTOM)
            return nullptr;
        if (py >= top && py < top + h) {
            *rowTop = top;
            return rows[i];
        }
        top += h;
    }
    return nullptr;
}

void OptionsGump::Redraw()
{
    std::uint16_t* const frame = CurrentFrame();
    if (frame == nullptr)
        return;
    // The art copies take the bare pixels, while the rows take the bitmap buffer itself; the two
    // pointers are not interchangeable.
    std::uint16_t* const pixels = BitmapPixels(frame);
    // Everything is painted over a cleared frame from back to front, so the tabs lie over the
    // background and the texts and rows over both.
    ClearBitmap(frame);
    DrawBackground(pixels);
    DrawTabs(pixels);
    DrawHeading(frame);
    DrawRows(frame);
}

void OptionsGump::DrawBackground(std::uint16_t* pixels)
{
    const int narrowest = std::min({RowWidth(TOP_ROW), RowWidth(MIDDLE_ROW), RowWidth(BOTTOM_ROW)});
    const RECT whole{0, 0, width, height};
    DrawFrameRow(TOP_ROW, 0, narrowest, pixels, width, height, &whole);
    const int middleTop = TallestOf(TOP_ROW);
    const int middleBottom = middleTop + rowAreaHeight;
    // The clip cuts the last repeat at the area's end. With a step of 100, repeats start at 0,
    // 100, 200 and 300 below middleTop, and the last loses its lowest 20 pixels to the 380 limit.
    const RECT middle{0, middleTop, width, middleBottom};
    const int step = LowestOf(MIDDLE_ROW);
    // A piece of height 0 makes the step 0, and without this test the loop would never end.
    for (int rowY = middleTop; step > 0 && rowY < middleBottom; rowY += step)
        DrawFrameRow(MIDDLE_ROW, rowY, narrowest, pixels, width, height, &middle);
    DrawFrameRow(BOTTOM_ROW, middleBottom, narrowest, pixels, width, height, &whole);
}

void OptionsGump::DrawTabs(std::uint16_t* pixels)
{
    for (int tab = 0; tab < NUM_OPTION_TABS; ++tab) {
        const int art = tab == currentTab ? OPTION_TAB_GUMPS[tab].current : OPTION_TAB_GUMPS[tab].other;
        CopyGumpToBuf(tp_pixcpy, art, TabX(tab), TabY(tab), pixels, width, height);
    }
}

void OptionsGump::DrawHeading(std::uint16_t* frame)
{
    // currentTab is -1 until the first SetGroupNum and would index outside the name and text
    // arrays.
    if (currentTab < 0 || currentTab >= NUM_OPTION_TABS)
        return;
    // Set before measuring, because the centring holds only when the name is measured and drawn in
    // the same font.
    const UnicodeFontScope font(TEXT_FONT, TEXT_SPACE_WIDTH, false);
    const USimStr& tabName = description.tabNames[currentTab];
    int nameWidth = 0, nameHeight = 0, baseline = 0;
    UnicodeCalcInfo(tabName.chars(), &nameWidth, &nameHeight, &baseline);
    const RECT whole{0, 0, width, height};
    UnicodeDrawText(BitmapPixels(frame), width, tabName.chars(), (width - nameWidth) / 2, NAME_Y, optionsTextColor,
                    &whole);
    UnicodeDrawTextWrap(BitmapPixels(frame), width - TEXT_MARGINS, width, description.tabTexts[currentTab].chars(),
                        TEXT_X, TEXT_Y, optionsTextColor, &whole);
}

void OptionsGump::DrawRows(std::uint16_t* frame)
{
    RECT whole{0, 0, width, height};
    const std::vector<OptionItem*> rows = RowsOf(currentTab);
    int top = ROWS_TOP;
    for (std::size_t i = static_cast<std::size_t>(std::max(firstVisibleRow, 0)); i < rows.size(); ++i) {
        const int h = rows[i]->CalcVertSize();
        // A row that does not fit whole is left out along with those after it, so no row appears
        // cut off at the bottom.
        if (top + h > ROWS_BOTTOM)
            return;
        rows[i]->Draw(frame, top, &whole);
        top += h;
    }
}

void OptionsGump::Apply()
{
    EKReport::rawMessage("OptionsGump::Apply: begin.\n");
    EKReport::rawMessage("OptionsGump::Apply: handle generic items.\n");
    // Cleared before the rows run, so that the test at the end reflects this Apply and not an
    // earlier one.
    restartApply = false;
    // Rows of all tabs are handed over, not just those on show, and this happens before
    // SaveConfigOptions so that the saved options include them.
    for (const std::unique_ptr<OptionItem>& row : description.rows)
        row->Apply();
    EKReport::rawMessage("OptionsGump::Apply: handle macros.\n");
    ApplyMacros();
    EKReport::rawMessage("OptionsGump::Apply: handle filters.\n");
    ApplyFilters();
    EKReport::rawMessage("OptionsGump::Apply: save config options.\n");
    SaveConfigOptions();
    if (filterPasswordChanged)
        SaveFilterPassword();
    InvalidateScreen();
    if (restartApply)
        ShowRestartApplyMessage();
}

void OptionsGump::ShowRestartApplyMessage()
{
    // The message is 16-bit text; the cast only satisfies the parameter type and converts nothing.
    const std::uint16_t* message = description.restartMessage.chars();
    CGumpManager::ErrorGump(reinterpret_cast<const char*>(message), nullptr, 1, 0, true);
}

void OptionsGump::Defaults()
{
    // The rows raise this flag through MarkChanged. Clearing it first and testing it after the
    // loop gives one redraw however many rows change.
    rowChanged = false;
    for (OptionItem* row : RowsOf(currentTab))
        row->SetToDefault();
    if (rowChanged)
        Redraw();
    if (currentTab == FILTER_TAB)
        FilterDefaults();
}

// The window deletes itself on Close and OK, so nothing may touch a member after those cases, and
// a caller must not use the window afterwards.
void OptionsGump::HandleButtonPress(int id)
{
    EKReport::rawMessage("OptionsGump::HandleButtonPress: begin. param=%d\n", id);
    switch (id) {
    case CLOSE_BUTTON:
        delete this;
        break;
    case OK_BUTTON:
        Apply();
        delete this;
        break;
    case APPLY_BUTTON:
        Apply();
        break;
    case DEFAULTS_BUTTON:
        Defaults();
        break;
    default:
        // The macro ids (10 to 13) and filter ids (1 to 5) do not overlap; the filter handler is
        // asked only when the macro handler declines.
        if (!HandleMacroButton(id))
            HandleFilterButton(id);
        break;
    }
}

void OptionsGump::HandleScrollButton(int direction, OptScrollBar* bar)
{
    // Moves one row at a time and stays within 0 to scrollRange. Any direction other than
    // SCROLL_UP counts as down.
    firstVisibleRow = direction == SCROLL_UP ? std::max(firstVisibleRow - 1, 0) : std::min(firstVisibleRow + 1, scrollRange);
    if (bar != nullptr)
        bar->SetScrollbarPos(firstVisibleRow, scrollRange);
    Redraw();
}

void OptionsGump::HandleScrollBarMove(int position, int trackLength, OptScrollBar*)
{
    if (trackLength <= 0 || position == firstVisibleRow)
        return;
    // Multiplies before dividing to keep the fraction: position 50 on a track of 200 with a range
    // of 11 gives 550 / 200 = row 2, while 50 / 200 alone would be 0.
    firstVisibleRow = position * scrollRange / trackLength;
    Redraw();
}

// Tabs are tested before rows. When the press hits neither, or the row does not ask for the moves,
// capturingRow stays null and the moves that follow drag the window.
void OptionsGump::HandleLButtonDown(int px, int py)
{
    pressX = px;
    pressY = py;
    pressed = true;
    MoveToTop(0);
    const int tab = TabAt(px, py);
    if (tab >= 0) {
        SetGroupNum(tab);
        return;
    }
    int rowTop = 0;
    OptionItem* const row = RowAt(py, &rowTop);
    if (row != nullptr && row->HandleClick(px, py, rowTop)) {
        capturingRow = row;
        capturingRowTop = rowTop;
    }
}

void OptionsGump::HandleCapturedMouseMove(int px, int py)
{
    if (!pressed)
        return;
    // The row keeps the top it had at the press, so a slider goes on following the pointer after
    // it leaves the row. When dragging the window, the press point stays fixed because the
    // coordinates are relative to the window: pressed at 100 and now at 107, the window moves by 7
    // and the pointer is at 100 again.
    if (capturingRow != nullptr)
        capturingRow->HandleClick(px, py, capturingRowTop);
    else
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void OptionsGump::HandleLButtonUp(int, int)
{
    pressed = false;
    // Forgotten on release, or the next drag of the window would still go to this row.
    capturingRow = nullptr;
    MouseManager::SetCapture(nullptr);
}

void OptionsGump::HandleRButtonUp(int, int)
{
    // The capture is given up while the window still exists; after the delete no member may be
    // used.
    MouseManager::SetCapture(nullptr);
    delete this;
}

OptionsGump* OpenOptionsGump()
{
    // Must come from the heap, since the closing paths end in delete this.
    return EK_NEW OptionsGump();
}
