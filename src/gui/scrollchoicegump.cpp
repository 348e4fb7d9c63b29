#include "gui/scrollchoicegump.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "gui/waitinggump.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

int selItem = -1;
SERVER_CHOOSER_HOOKS serverChooserHooks;

namespace {

constexpr int CHOOSER_FRAMES = 1;
constexpr int THUMB_ART = 1227;
constexpr int BOTTOM_ART_X = 57, BOTTOM_ART_Y = 268;
constexpr int HEADER_X = 28, HEADER_LIFT = 88, HEADER_MARGIN = 40, HEADER_LINE = 14;
constexpr int MARK_X = 26, MARK_STEP = 14, MARK_DROP = 10;
constexpr const char* ROW_PROBE = "Aq";
constexpr const char* CONNECTING_TEXT = "Connecting... ";
constexpr int SERVER_NUMBER_MASK = 0xFFFF;
constexpr char NO_GLYPH_CHAR = '?';

struct Rect {
    int left, top, right, bottom;
};

// Where the rows, the thumb and the arrow buttons lie on each chooser art.
struct ChooserLayout {
    int art;
    Rect fieldList;
    Rect serverList;
    int thumbX, thumbY, thumbEnd;
    Rect up;
    Rect down;
};
constexpr ChooserLayout LAYOUTS[] = {
    {CScrollChoiceGump::SMALL_ART, {34, 34, 204, 253}, {34, 34, 204, 253}, 198, 36, 248, {185, 2, 210, 20},
     {178, 264, 204, 284}},
    {CScrollChoiceGump::LARGE_ART, {34, 34, 360, 253}, {74, 34, 360, 253}, 362, 36, 248, {354, 4, 378, 22},
     {350, 264, 372, 286}},
};

struct SortButton {
    int x, y;
    CButtonGump::Action action;
    int up;
    bool largeArtOnly;
};
constexpr SortButton SORT_BUTTONS[] = {
    {108, 264, &CGump::SortByTimeZone, 2363, false},
    {185, 264, &CGump::SortByFullness, 2366, true},
    {250, 264, &CGump::SortByConnection, 2369, true},
};

int ArtWidth(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return w;
}

int ArtHeight(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return h;
}

const ChooserLayout* LayoutOf(int art)
{
    for (const ChooserLayout& layout : LAYOUTS)
        if (layout.art == art)
            return &layout;
    return nullptr;
}

CButtonGump* AddInvisibleButton(CGump* owner, const Rect& area, CButtonGump::Action action)
{
    auto* button = EK_NEW CButtonGump(area.left, area.top, area.right, area.bottom, owner, CButtonGump::REPEAT, 0,
                                      action, 0);
    button->PutInGump(owner);
    return button;
}

std::string EightBitForm(const std::uint16_t* text)
{
    std::string form;
    for (const std::uint16_t* unit = text; *unit != 0; ++unit)
        form += *unit <= 255 ? static_cast<char>(*unit) : NO_GLYPH_CHAR;
    return form;
}

void RunSort(CGump* chooser, ServerSortKind kind)
{
    if (serverChooserHooks.sort != nullptr)
        serverChooserHooks.sort(static_cast<CScrollChoiceGump*>(chooser), kind);
}

}  // namespace

CScrollChoiceGump::CScrollChoiceGump(CGump* owner, CInputControl* field, int art, bool theUnicode)
    : CGump(0, 0, nullptr, nullptr, CHOOSER_FRAMES, ArtWidth(art), ArtHeight(art)),
      pOwner(owner),
      pField(field),
      noChoice(0),
      unicode(theUnicode),
      serverList(false)
{
    Build(art);
}

CScrollChoiceGump::CScrollChoiceGump(CGump* owner, int art, bool theUnicode)
    : CGump(0, 0, nullptr, nullptr, CHOOSER_FRAMES, ArtWidth(art), ArtHeight(art)),
      pOwner(owner),
      pField(nullptr),
      noChoice(1),
      unicode(theUnicode),
      serverList(true)
{
    Build(art);
}

void CScrollChoiceGump::Build(int art)
{
    name = NAME;
    selItem = -1;
    gumpArt = art;
    init();
    const int frame_width = width;
    EK_ASSERT(frame_width);
    x = normalX = minX = CWaitingGump::CENTRE_X - width / 2;
    y = normalY = minY = CWaitingGump::CENTRE_Y - height / 2;
    AllocateFrameBitmaps(FRAME_TAG);
    if (const ChooserLayout* layout = LayoutOf(art)) {
        const Rect& list = serverList ? layout->serverList : layout->fieldList;
        listArea = {list.left, list.top, list.right, list.bottom};
        pThumb = EK_NEW CThumbGump(layout->thumbX, layout->thumbY, 1, layout->thumbEnd, this, THUMB_ART);
        pThumb->PutInGump(this);
        AddInvisibleButton(this, layout->up, &CGump::ScrollChoiceUp);
        AddInvisibleButton(this, layout->down, &CGump::ScrollChoiceDown);
    }
    if (serverList)
        AddSortButtons(art);
    RedrawFrame();
}

void CScrollChoiceGump::AddSortButtons(int art)
{
    if (ArtWidth(SORT_BUTTONS_ART) == 0)
        CGumpManager::ErrorGump("Missing gump!", nullptr, 0, 0, false);
    for (const SortButton& sort : SORT_BUTTONS) {
        if (sort.largeArtOnly && art != LARGE_ART)
            continue;
        auto* button =
            EK_NEW CButtonGump(sort.x, sort.y, this, CButtonGump::REPEAT, 0, sort.action, sort.up, sort.up + 1, 0);
        button->PutInGump(this);
        button->hoverArt = sort.up + 2;
    }
}

CScrollChoiceGump::~CScrollChoiceGump()
{
    if (CGumpManager::modalGump == this)
        CGumpManager::modalGump = nullptr;
    selItem = -1;
    if (GumpTearingDown())
        return;
    if (!serverList) {
        if (pOwner != nullptr)
            pOwner->HandleScrollChoice();
        return;
    }
    if (noChoice != 0)
        AbandonLogin();
    else
        ShowConnecting();
}

void CScrollChoiceGump::AbandonLogin()
{
    if (CGumpManager::pMainMenuGump != nullptr)
        CGumpManager::pMainMenuGump->active = 1;
    if (serverChooserHooks.abandon != nullptr)
        serverChooserHooks.abandon();
    setWindowText("");
}

void CScrollChoiceGump::ShowConnecting()
{
    delete CGumpManager::pLoginStatusGump;
    auto* box = EK_NEW CWaitingGump(-1, -1, CONNECTING_TEXT, nullptr, 1, 1, 0, false);
    CGumpManager::pLoginStatusGump = box;
    if (CButtonGump* cancel = box->Button())
        cancel->active = 0;
    box->PutInGump(nullptr);
}

void CScrollChoiceGump::ForgetOwner(CGump* dying)
{
    if (pOwner == dying)
        pOwner = nullptr;
    if (pField == dying)
        pField = nullptr;
}

void CScrollChoiceGump::init()
{
    for (int i = 0; i < MAX_ENTRIES; ++i) {
        texts[i][0] = '\0';
        wideTexts[i][0] = 0;
    }
}

void CScrollChoiceGump::RemoveAllItems()
{
    count = 0;
    firstVisible = 0;
    init();
}

void CScrollChoiceGump::SetHeader(const char* text)
{
    std::snprintf(header, sizeof header, "%s", text != nullptr ? text : "");
}

bool CScrollChoiceGump::AddItem(int value, const char* text, unsigned short hue)
{
    if (count >= MAX_ENTRIES)
        return false;
    std::snprintf(texts[count], TEXT_BYTES, "%s", text != nullptr ? text : "");
    values[count] = value;
    hues[count] = hue;
    ++count;
    return true;
}

bool CScrollChoiceGump::AddItem(int value, const std::uint16_t* text, unsigned short hue)
{
    if (count >= MAX_ENTRIES)
        return false;
    int n = 0;
    for (; text != nullptr && text[n] != 0 && n < TEXT_BYTES - 1; ++n)
        wideTexts[count][n] = text[n];
    wideTexts[count][n] = 0;
    values[count] = value;
    hues[count] = hue;
    ++count;
    return true;
}

void CScrollChoiceGump::RowMetrics(int* rowHeight, int* baseline) const
{
    int w = 0;
    *rowHeight = 0;
    *baseline = 0;
    FontManager::CalcInfo(ROW_FONT, ROW_PROBE, &w, rowHeight, baseline);
}

void CScrollChoiceGump::RedrawFrame()
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    std::uint16_t* pixels = BitmapPixels(frame);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(width) * height);
    CopyGumpToBuf(tp_pixcpy, gumpArt, 0, 0, pixels, width, height);
    CopyGumpToBuf(tp_pixcpy, BOTTOM_ART, BOTTOM_ART_X, BOTTOM_ART_Y, pixels, width, height);
    if (header[0] != '\0')
        FontManager::DrawStringBufWrap(HEADER_X, height - HEADER_LIFT, HEADER_FONT, 0, header, width - HEADER_MARGIN,
                                       pixels, width, nullptr, 0, HEADER_LINE);
    DrawRows(pixels);
}

// Without the row font no row has a height: nothing is listed (and nothing can be hit).
void CScrollChoiceGump::DrawRows(std::uint16_t* pixels)
{
    int rowHeight = 0, baseline = 0;
    RowMetrics(&rowHeight, &baseline);
    if (rowHeight <= 0)
        return;
    const RECT clip{listArea.left, listArea.top, listArea.right, listArea.bottom};
    const RECT markClip{0, listArea.top, listArea.right, listArea.bottom};
    for (int y = listArea.top, entry = firstVisible; y <= listArea.bottom && entry < count; y += rowHeight, ++entry) {
        for (int mark = 0; mark < NUM_MARKS; ++mark)
            if (values[entry] == marks[mark])
                CopyGumpToBufClip(tp_pixcpy, MARK_ART + mark, &markClip, MARK_X + mark * MARK_STEP, y + MARK_DROP,
                                  pixels, width, height);
        const int rowHue = entry == selItem ? SELECTED_HUE : (hues[entry] != 0 ? hues[entry] : DEFAULT_HUE);
        if (unicode)
            FontManager::DrawStringBufEllips(listArea.left, y + baseline, ROW_FONT, rowHue, wideTexts[entry], pixels,
                                             width, &clip);
        else
            FontManager::DrawStringBufEllips(listArea.left, y + baseline, ROW_FONT, rowHue, texts[entry], pixels,
                                             width, &clip);
    }
}

bool CScrollChoiceGump::InListArea(int px, int py) const
{
    return px >= listArea.left && px <= listArea.right && py >= listArea.top && py <= listArea.bottom;
}

int CScrollChoiceGump::EntryAt(int px, int py)
{
    int rowHeight = 0, baseline = 0;
    RowMetrics(&rowHeight, &baseline);
    if (rowHeight <= 0 || !InListArea(px, py))
        return -1;
    const int entry = (py - listArea.top) / rowHeight + firstVisible;
    return entry < count ? entry : -1;
}

bool CScrollChoiceGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CScrollChoiceGump::HandleMouseMove(int px, int py)
{
    CApp::SetCursor(0);
    const int under = EntryAt(px, py);
    if (under != selItem) {
        selItem = under;
        RedrawFrame();
    }
}

void CScrollChoiceGump::HandleMouseMoveAway()
{
    if (selItem != -1) {
        selItem = -1;
        RedrawFrame();
    }
}

void CScrollChoiceGump::HandleCapturedMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CScrollChoiceGump::HandleLButtonDown(int px, int py)
{
    pressX = px;
    pressY = py;
    buttonDown = 1;
    pendingClick = 1;
    MoveToTop(0);
    clicks.Press();
}

void CScrollChoiceGump::MouseUpdate()
{
    clicks.SingleClickDue(buttonDown != 0);
    if (buttonDown != 0 && pendingClick != 0) {
        pendingClick = 0;
        HandleSingleLeftClick(pressX, pressY);
    }
}

// A click quicker than a mouse tick is taken at its release, so that no choice is lost.
void CScrollChoiceGump::HandleLButtonUp(int, int)
{
    buttonDown = 0;
    if (pendingClick != 0) {
        pendingClick = 0;
        const GumpWatch self(this);
        HandleSingleLeftClick(pressX, pressY);
        if (!self.Alive())
            return;
    }
    clicks.Released();
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CScrollChoiceGump::HandleRButtonUp(int, int)
{
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
    noChoice = 1;
    delete this;
}

void CScrollChoiceGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    firstVisible = range > 0 ? pos * count / range : 0;
    firstVisible = std::clamp(firstVisible, 0, std::max(0, count - 1));
    RedrawFrame();
}

void CScrollChoiceGump::ScrollBy(int rows)
{
    const int moved = std::clamp(firstVisible + rows, 0, std::max(0, count - 1));
    if (moved == firstVisible)
        return;
    firstVisible = moved;
    RedrawFrame();
    if (pThumb != nullptr)
        pThumb->Reposition(firstVisible, count);
}

void CScrollChoiceGump::HandleSingleLeftClick(int px, int py)
{
    const int entry = EntryAt(px, py);
    if (entry < 0)
        return;
    if (serverList) {
        ChooseServer(entry);
    } else if (pField != nullptr) {
        pField->value = values[entry];
        pField->SetText(texts[entry]);
        pField->RedrawFrame();
        const GumpWatch self(this);
        if (pOwner != nullptr)
            pOwner->HandleUpdate(pField);
        if (!self.Alive())
            return;
    }
    delete this;
}

void CScrollChoiceGump::ChooseServer(int entry)
{
    const std::string name = unicode ? EightBitForm(wideTexts[entry]) : std::string(texts[entry]);
    noChoice = 0;
    CApp::veylmarch = values[entry];
    if (serverChooserHooks.select != nullptr)
        serverChooserHooks.select(static_cast<std::uint16_t>(values[entry] & SERVER_NUMBER_MASK), name.c_str());
}

void CGump::ScrollChoiceUp()
{
    static_cast<CScrollChoiceGump*>(this)->ScrollBy(-1);
}

void CGump::ScrollChoiceDown()
{
    static_cast<CScrollChoiceGump*>(this)->ScrollBy(1);
}

void CGump::SortByTimeZone()
{
    RunSort(this, SORT_TIME_ZONE);
}

void CGump::SortByFullness()
{
    RunSort(this, SORT_FULLNESS);
}

void CGump::SortByConnection()
{
    RunSort(this, SORT_CONNECTION);
}
