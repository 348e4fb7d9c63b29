/*
 * Shows a vendor's offers as a scrolling list and keeps the chosen quantities as a linked list of
 * lines, which a paired bill window displays. Drawing, hit testing and scrolling each gather the
 * rows anew: from the vendor's containers when buying, from the copied sellRows when selling.
 * Quantity changes go through AddShopItem to ChangeLine, which refreshes the bill, and SendDeal
 * turns the lines into a packet. The vendor and its items are looked up by serial at each use, so
 * one that has gone is found missing instead of being reached through an old pointer.
 */
#include "ingame/shopgump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "ingame/billgump.h"
#include "ingame/textmanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "net/targeting.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/combatmanager.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/tiledata.h"

namespace {

constexpr RECT SCROLL_UP{232, 48, 251, 61};
constexpr RECT SCROLL_DOWN{234, 192, 252, 206};
constexpr int THUMB_X = 236, THUMB_Y = 66, THUMB_END = 188;
// The clip of the list's painting: the list shrunk by 2 on every side.
constexpr RECT LIST_CLIP{CShopGump::LIST.left + 2, CShopGump::LIST.top + 2, CShopGump::LIST.right - 2,
                         CShopGump::LIST.bottom - 2};
constexpr int FIRST_ROW_Y = CShopGump::LIST.top + 8;
constexpr int HIT_TOP = CShopGump::LIST.top + 6;
constexpr int TEXT_INDENT = 50;
constexpr int COUNT_RAISE = 29;
constexpr int TALL_ROW = 43;
// A short row is hit up to offset 62, yet the next row starts 62 further on, so RowAt gives the
// shared pixel to the upper row.
constexpr int SHORT_ROW_REACH = 63;
constexpr int SHORT_ROW_STEP = 62;
constexpr int DRAG_DISTANCE = 5;
constexpr int MAX_LISTED_HUE = 60000;
constexpr std::uint8_t BUY_FLAG = 2;
constexpr std::int32_t MAX_PRESS_COUNT = 100;

CContainerObj* AsContainer(CDynamicObj* object)
{
    return object != nullptr && object->IsContainer() ? static_cast<CContainerObj*>(object) : nullptr;
}

CDynamicObj* NextInContents(const CDynamicObj* item)
{
    return static_cast<CDynamicObj*>(item->pNextObj);
}

CDynamicObj* FindIn(const CContainerObj* container, std::uint32_t serial)
{
    if (container == nullptr)
        return nullptr;
    for (CDynamicObj* item = container->contents; item != nullptr; item = NextInContents(item))
        if (item->serial == serial)
            return item;
    return nullptr;
}

// An offer the price list left unnamed shows the name of its tile, with its article.
std::string OfferName(const char* given, std::uint16_t graphic)
{
    if (given != nullptr && given[0] != '\0')
        return given;
    return GetPluralizedName(graphic, 0);
}

std::string RowText(const CShopGump::ROW& row)
{
    // snprintf cuts a long name to fit the buffer, and both the measuring and the drawing use this
    // same cut text.
    char text[256];
    std::snprintf(text, sizeof text, "%s at %ugp", row.name.c_str(), row.price);
    return text;
}

int TextHeight(const std::string& text)
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfoWrap(CShopGump::FONT, text.c_str(), CShopGump::TEXT_WRAP, &w, &h, &baseline, 0);
    return h;
}

// The height of a row's art, or `none` when it has none.
int ArtHeightOf(const CShopGump::ROW& row, int none)
{
    const std::uint16_t* art = row.art >= 0 ? SkipDrawHandler::GetArtAddress(row.art) : nullptr;
    return art != nullptr ? ArtHeight(art) : none;
}

int HueIndex(std::uint16_t hue)
{
    // Hues count from 1 and the index from 0, so hue 34 gives 33; hues above 60000 share index 1.
    // Hue 0 would give -1, but DrawRow then draws with pixcpy instead of pixcpy_hue.
    return hue <= MAX_LISTED_HUE ? hue - 1 : 1;
}

void ShowSystemMessage(const char* text)
{
    TextManager::ShowTextMessage(0, 0, text);
}

}  // namespace

// The step grows while the caller keeps the same counter. Starting from 0, calls 1 to 9 give 1,
// calls 10 to 19 give 2, calls 20 to 49 give 5 and later ones 10; the counter stops at 100.
int QuantityStep(std::int32_t& pressCount)
{
    if (pressCount < MAX_PRESS_COUNT)
        ++pressCount;
    if (pressCount < 10)
        return 1;
    if (pressCount < 20)
        return 2;
    return pressCount < 50 ? 5 : 10;
}

CShopGump* AsShopWindow(CGump* window)
{
    // The flag alone is not enough for the cast; the window's name has to match as well.
    return window != nullptr && window->IsShopGump() && std::strcmp(window->name, CShopGump::NAME) == 0
               ? static_cast<CShopGump*>(window)
               : nullptr;
}

bool CShopGump::CanOpenBuy(const CDynamicObj* vendor)
{
    // Both pictures are required because opening the shop also opens its bill.
    if (vendor == nullptr || !vendor->IsMobile() || GumpArtSize(BUY_ART).width <= 0 ||
        GumpArtSize(CBillGump::BUY_ART).width <= 0)
        return false;
    const CDynamicObj* const stock = static_cast<const CMobile*>(vendor)->equippedItem[LAYER_SELLS];
    return stock != nullptr && stock->IsContainer();
}

bool CShopGump::CanOpenSell()
{
    return GumpArtSize(SELL_ART).width > 0 && GumpArtSize(CBillGump::SELL_ART).width > 0;
}

CShopGump::CShopGump(int theX, int theY, CMobile* vendor)
    : CGump(theX, theY, nullptr, vendor, 1, GumpArtSize(BUY_ART).width, GumpArtSize(BUY_ART).height),
      sellMode(0),
      vendorSerial(vendor != nullptr ? vendor->serial : 0)
{
    // The list starts at the first stock item and has it selected, so the buy step works before
    // any row is clicked.
    if (CContainerObj* const stock = Container(LAYER_SELLS); stock != nullptr && stock->contents != nullptr)
        topSerial = selectedSerial = stock->contents->serial;
    Build(BUY_ART, vendor);
}

// The rows are copied, so the caller's array need not outlive this call; a negative count gives an
// empty list.
CShopGump::CShopGump(int theX, int theY, CMobile* vendor, int count, const SHOP_SELL_ITEM* rows)
    : CGump(theX, theY, nullptr, vendor, 1, GumpArtSize(SELL_ART).width, GumpArtSize(SELL_ART).height),
      sellMode(1),
      vendorSerial(vendor != nullptr ? vendor->serial : 0),
      sellRows(rows, rows + std::max(count, 0))
{
    Build(SELL_ART, vendor);
}

void CShopGump::Build(int art, CMobile* vendor)
{
    name = NAME;
    gumpArt = art;
    TakeWindowSlot(vendor);
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    thumb = EK_NEW CThumbGump(THUMB_X, THUMB_Y, 1, THUMB_END, this, THUMB_ART);
    thumb->PutInGump(this);
    for (const auto& [area, action] : {std::pair{SCROLL_UP, &CGump::ScrollShopUp},
                                       std::pair{SCROLL_DOWN, &CGump::ScrollShopDown}}) {
        auto* button = EK_NEW CButtonGump(area.left, area.top, area.right, area.bottom, this, CButtonGump::REPEAT, 0,
                                          action, 0);
        button->PutInGump(this);
    }
    // The frame buffer must exist by now. The bill is made last because it is handed this window,
    // already set up and drawn.
    RedrawFrame();
    bill = EK_NEW CBillGump(x + BILL_OFFSET_X, y + BILL_OFFSET_Y, this, sellMode);
    bill->PutInGump(nullptr);
}

CShopGump::~CShopGump()
{
    // The slot is cleared first, so the vendor does not keep a pointer to a deleted window.
    ForgetWindowSlot();
    dealSent = 1;
    // The lines are freed directly and not through RemoveLine, which would also move the bill's
    // top line.
    while (billLines != nullptr) {
        SHOPITEM* const next = billLines->next;
        delete billLines;
        billLines = next;
    }
    // The items on offer last only as long as the window: closing it empties both of the vendor's
    // containers.
    for (const std::uint8_t layer : {LAYER_SELLS, LAYER_SINGLES})
        if (CContainerObj* const container = Container(layer))
            container->DeleteContents();
    // Both links are cut before the deletion, so neither window can reach the other while the bill
    // is being destroyed.
    if (CBillGump* const partner = bill) {
        bill = nullptr;
        partner->shop = nullptr;
        delete partner;
    }
}

void CShopGump::TakeWindowSlot(CMobile* vendor)
{
    if (vendor == nullptr)
        return;
    // The first free slot of the two is taken; when both are in use the window stays open without
    // one.
    for (CGump** slot : {&vendor->windows[0], &vendor->windows[1]})
        if (*slot == nullptr) {
            *slot = this;
            return;
        }
}

void CShopGump::ForgetWindowSlot()
{
    CMobile* const vendor = Vendor();
    if (vendor == nullptr)
        return;
    for (CGump*& slot : vendor->windows)
        if (slot == this)
            slot = nullptr;
}

CMobile* CShopGump::Vendor() const
{
    // When the vendor is gone this gives null, Container then gives null too, and a buy list comes
    // out empty.
    CDynamicObj* const object = vendorSerial != 0 ? CObjectManager::GetDynamicObjById(vendorSerial) : nullptr;
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

CContainerObj* CShopGump::Container(std::uint8_t layer) const
{
    CMobile* const vendor = Vendor();
    return vendor != nullptr ? AsContainer(vendor->equippedItem[layer]) : nullptr;
}

CGump* CShopGump::PairedGump()
{
    return bill;
}

std::vector<CShopGump::ROW> CShopGump::Rows() const
{
    std::vector<ROW> rows;
    if (sellMode != 0) {
        for (std::size_t i = 0; i < sellRows.size(); ++i) {
            const SHOP_SELL_ITEM& sold = sellRows[i];
            // A sell row has layer 0 and is known by its index, which is also its place in
            // sellRows.
            rows.push_back({sold.serial, 0, static_cast<std::uint16_t>(i), FIRST_ITEM_ART + sold.graphic, sold.hue,
                            sold.amount, sold.price, OfferName(sold.name.c_str(), sold.graphic)});
        }
        return rows;
    }
    // The fixed order, stock first and then the single offers, gives the row indices their meaning
    // for TopIndex, SetTopIndex and RowAt.
    for (const std::uint8_t layer : {LAYER_SELLS, LAYER_SINGLES}) {
        const CContainerObj* const container = Container(layer);
        if (container == nullptr)
            continue;
        for (CDynamicObj* item = container->contents; item != nullptr; item = NextInContents(item))
            rows.push_back({item->serial, layer, 0, item->GetArtNumber(), item->hue, item->amount, item->vendorPrice,
                            OfferName(item->vendorName, item->objectType)});
    }
    return rows;
}

int CShopGump::TopIndex(const std::vector<ROW>& rows) const
{
    if (rows.empty())
        return 0;
    if (sellMode != 0)
        return std::min<int>(topSellRow, static_cast<int>(rows.size()) - 1);
    // A buy list remembers its top row by serial, so it stays on the same offer when rows above it
    // disappear. If that offer itself is gone, the list goes back to the start.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].serial == topSerial)
            return static_cast<int>(i);
    return 0;
}

void CShopGump::SetTopIndex(const std::vector<ROW>& rows, int index)
{
    if (rows.empty())
        return;
    // Scrolling past either end stops there: with 5 rows, index 7 becomes 4 and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(rows.size()) - 1);
    if (sellMode != 0)
        topSellRow = static_cast<std::uint16_t>(index);
    else
        topSerial = rows[index].serial;
}

bool CShopGump::IsSelected(const ROW& row) const
{
    return sellMode != 0 ? row.index == selectedSellRow : row.serial == selectedSerial && row.layer == selectedLayer;
}

// What is left to add after the bill's share: 10 in stock with 3 on the bill shows 7. A single
// offer counts as 1 whatever its amount says.
int CShopGump::Available(const ROW& row) const
{
    const int onBill = GetItemQuantity(row.serial);
    if (sellMode == 0 && row.layer == LAYER_SINGLES)
        return 1 - onBill;
    return static_cast<int>(row.amount) - onBill;
}

void CShopGump::RedrawFrame()
{
    if (frames[0].pBMP == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    // The art is copied over the whole frame first, which wipes the rows of the previous drawing.
    CopyGumpToBuf(pixcpy, gumpArt, 0, 0, pixels, rowStride, height);
    const std::vector<ROW> rows = Rows();
    const int first = TopIndex(rows);
    int rowY = FIRST_ROW_Y;
    for (int i = first; i < static_cast<int>(rows.size()) && rowY < LIST_CLIP.bottom; ++i) {
        if (i != first) {
            if (rowY + SEPARATOR_HEIGHT < LIST_CLIP.bottom)
                DrawSeparator(pixels, LIST_CLIP, rowY);
            rowY += SEPARATOR_HEIGHT;
        }
        // rowHeight may be below ROW_MIN_HEIGHT when both art and text are small. The band is what
        // the row takes up in the list; DrawRow needs the smaller figure to centre the art.
        const int rowHeight = std::max(ArtHeightOf(rows[i], ROW_MIN_HEIGHT), TextHeight(RowText(rows[i])));
        const int band = std::max(rowHeight, ROW_MIN_HEIGHT);
        DrawRow(pixels, LIST_CLIP, rows[i], rowY, band, rowHeight);
        rowY += band;
    }
    if (!rows.empty() && rowY < LIST_CLIP.bottom)
        DrawSeparator(pixels, LIST_CLIP, rowY);
}

void CShopGump::DrawSeparator(std::uint16_t* pixels, const RECT& clip, int rowY)
{
    const int left = GumpArtSize(SEPARATOR_LEFT_ART).width;
    const int middle = GumpArtSize(SEPARATOR_MIDDLE_ART).width;
    const int right = GumpArtSize(SEPARATOR_RIGHT_ART).width;
    CopyGumpToBufClip(tp_pixcpy, SEPARATOR_LEFT_ART, &clip, clip.left, rowY, pixels, rowStride, height);
    // A middle piece without width would never advance px, so the loop is skipped for it. The last
    // piece may run past its end, and the right end is drawn afterwards over it.
    if (middle > 0)
        for (int px = clip.left + left; px < clip.right - right; px += middle)
            CopyGumpToBufClip(tp_pixcpy, SEPARATOR_MIDDLE_ART, &clip, px, rowY, pixels, rowStride, height);
    CopyGumpToBufClip(tp_pixcpy, SEPARATOR_RIGHT_ART, &clip, clip.right - right, rowY, pixels, rowStride, height);
}

void CShopGump::DrawRow(std::uint16_t* pixels, const RECT& clip, const ROW& row, int rowY, int band, int rowHeight)
{
    const int hue = IsSelected(row) ? SELECTED_HUE : TEXT_HUE;
    FontManager::DrawStringBufWrap(clip.left + TEXT_INDENT, rowY + 2, FONT, hue, RowText(row).c_str(), TEXT_WRAP,
                                   pixels, rowStride, &clip, 0, 0);
    char count[16];
    std::snprintf(count, sizeof count, "%d", Available(row));
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(FONT, count, &w, &h, &baseline);
    // The measured width sets the count flush with the clip's right edge.
    FontManager::DrawStringBuf(clip.right - w, rowY + band - COUNT_RAISE + baseline, FONT, hue, count, pixels,
                               rowStride, &clip);
    const std::uint16_t* art = row.art >= 0 ? SkipDrawHandler::GetArtAddress(row.art) : nullptr;
    if (art == nullptr)
        return;
    // Art in a row of up to 43 pixels is lowered by half of what the row lacks to ROW_MIN_HEIGHT;
    // in taller rows it starts at the top.
    const int artY = rowHeight > TALL_ROW ? rowY : rowY + (ROW_MIN_HEIGHT - rowHeight) / 2;
    // The hue index and the destination are shared drawing state, so both must be set before
    // DoDrawSkip runs.
    drawSkipParam = HueIndex(row.hue);
    SetSkipDest(pixels, rowStride);
    DoDrawSkip(row.hue != 0 ? pixcpy_hue : pixcpy, art, &clip, clip.left, artY);
}

// Walks down from the top row, taking each row's step off the offset until it falls inside one.
// With short rows, a point 70 below HIT_TOP fails the test against 63, becomes 8 and hits the
// second row. A point below the last row gives -1.
int CShopGump::RowAt(const std::vector<ROW>& rows, int py) const
{
    int offset = py - HIT_TOP;
    for (int i = TopIndex(rows); i < static_cast<int>(rows.size()); ++i) {
        const int rowHeight = std::max(ArtHeightOf(rows[i], 0), TextHeight(RowText(rows[i])));
        const bool tall = rowHeight > TALL_ROW;
        if (tall ? offset <= rowHeight + SEPARATOR_HEIGHT : offset < SHORT_ROW_REACH)
            return i;
        offset -= tall ? rowHeight + SEPARATOR_HEIGHT : SHORT_ROW_STEP;
    }
    return -1;
}

bool CShopGump::InThisGump(int px, int py)
{
    if (InFrame(px, py))
        return true;
    // Children may reach beyond the frame, so each active one is asked in its own coordinates.
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->active != 0 && child->InThisGump(px - child->x, py - child->y))
            return true;
    return false;
}

void CShopGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    // Cleared before the list test, so a press outside the rows counts as unpicked: it can drag
    // the windows, and its double click buys nothing.
    press.picked = 0;
    press.pressed = 1;
    pressX = px;
    pressY = py;
    press.click.Press();
    if (px < LIST.left || px >= LIST.right || py < HIT_TOP || py >= LIST.bottom)
        return;
    const std::vector<ROW> rows = Rows();
    const int hit = RowAt(rows, py);
    if (hit < 0)
        return;
    press.picked = 1;
    if (sellMode != 0) {
        selectedSellRow = rows[hit].index;
    } else {
        selectedSerial = rows[hit].serial;
        selectedLayer = rows[hit].layer;
    }
    RedrawFrame();
}

void CShopGump::MouseUpdate()
{
    // Goes on only for a single click on a picked row of a buy window; the item is then offered to
    // a waiting target cursor.
    if (!press.click.SingleClickDue(press.pressed != 0) || press.picked == 0 || sellMode != 0)
        return;
    if (isTargeting == 0 || targetFunc == nullptr)
        return;
    // The item is looked up again because it may have left the vendor between the press and this
    // tick.
    CDynamicObj* const item = FindIn(Container(selectedLayer), selectedSerial);
    if (item != nullptr)
        targetFunc(item);
}

void CShopGump::HandleCapturedMouseMove(int px, int py)
{
    if (press.pressed == 0)
        return;
    press.click.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE);
    // A press on a row never drags the windows; the movement only counts against the click.
    if (press.picked == 0)
        MovePair(px - pressX, py - pressY);
}

void CShopGump::MovePair(int dx, int dy)
{
    MoveGumpRelative(dx, dy, 1, nullptr, 1);
    if (bill != nullptr) {
        // The bill is placed from the shop's position after the move and not by dx and dy, so the
        // two keep their offset however far the shop really moved.
        bill->x = x + BILL_OFFSET_X;
        bill->y = y + BILL_OFFSET_Y;
    }
}

void CShopGump::HandleLButtonUp(int, int)
{
    press.pressed = 0;
    MouseManager::SetCapture(nullptr);
    // Released has to run for every release, so it is tested before the picked flag.
    if (press.click.Released() == ClickTimer::Release::DOUBLE_CLICK && press.picked != 0)
        BuyMore();
}

void CShopGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CShopGump::BuyMoreStep()
{
    // While the bill is being signed, quantities stay fixed; Scroll keeps to the same rule.
    if (bill != nullptr && bill->signing != 0)
        return;
    if (sellMode != 0) {
        if (!sellRows.empty())
            AddShopItem(selectedSellRow, QuantityStep(pressCount));
    } else if (selectedSerial != 0) {
        AddShopItem(selectedLayer, selectedSerial, QuantityStep(pressCount));
    }
    // The counts in the list show what is left, so a change on the bill needs a redraw here too.
    RedrawFrame();
}

void CShopGump::Scroll(int by)
{
    if (bill != nullptr && bill->signing != 0)
        return;
    const std::vector<ROW> rows = Rows();
    SetTopIndex(rows, TopIndex(rows) + by);
    RedrawFrame();
    PlaceThumb(rows);
}

void CShopGump::PlaceThumb(const std::vector<ROW>& rows)
{
    // The range is at least 1, so an empty list does not hand the thumb a range of zero.
    if (thumb != nullptr)
        thumb->Reposition(TopIndex(rows), std::max<int>(static_cast<int>(rows.size()), 1));
}

void CShopGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    const std::vector<ROW> rows = Rows();
    if (rows.empty())
        return;
    const int count = static_cast<int>(rows.size());
    // Scales the thumb's place to a row: position 50 of 100 with 8 rows gives row 4, and position
    // 100 gives 8, cut to 7. The thumb is not placed again, since it is what moved.
    SetTopIndex(rows, std::min(pos * count / std::max(range, 1), count - 1));
    RedrawFrame();
}

SHOPITEM* CShopGump::FindLine(std::uint32_t serial) const
{
    for (SHOPITEM* line = billLines; line != nullptr; line = line->next)
        if (line->serial == serial)
            return line;
    return nullptr;
}

int CShopGump::GetItemQuantity(std::uint32_t serial) const
{
    const SHOPITEM* const line = FindLine(serial);
    return line != nullptr ? line->quantity : 0;
}

void CShopGump::AddShopItem(std::uint8_t layer, std::uint32_t serial, int delta)
{
    // An item that has left the vendor changes nothing here, even when its line is still on the
    // bill; ClearLines has to allow for that.
    const CDynamicObj* const item = FindIn(Container(layer), serial);
    if (item == nullptr)
        return;
    ChangeLine(serial, layer, 0, item->amount, delta);
}

void CShopGump::AddShopItem(int row, int delta)
{
    if (row < 0 || row >= static_cast<int>(sellRows.size()))
        return;
    ChangeLine(sellRows[row].serial, 0, static_cast<std::uint16_t>(row), sellRows[row].amount, delta);
}

// Layer 27 holds offers sold one at a time; the rest are limited by what there is.
void CShopGump::ChangeLine(std::uint32_t serial, std::uint8_t layer, std::uint16_t index, int limit, int delta)
{
    // A delta of either sign is applied to the line for this serial, which is made when first
    // needed and removed when it falls below 1. The bill is refreshed in either case.
    const bool single = sellMode == 0 && layer == LAYER_SINGLES;
    SHOPITEM* const line = FindLine(serial);
    if (line == nullptr) {
        // Taking away from a line that does not exist does nothing, nor does adding an offer of
        // which none is left.
        if (delta < 1 || (!single && limit < 1))
            return;
        auto* added = EK_NEW SHOPITEM;
        added->layer = layer;
        added->serial = serial;
        added->index = index;
        // The smallest bound wins: a step of 5 with 3 in stock starts the line at 3, and a single
        // offer starts at 1.
        added->quantity = static_cast<std::uint16_t>(std::min({delta, single ? 1 : limit, MAX_QUANTITY}));
        // New lines go to the end, so the bill lists them in the order they were chosen.
        SHOPITEM** tail = &billLines;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = added;
        if (bill != nullptr && bill->topLine == nullptr)
            bill->topLine = added;
    } else {
        // Worked out as a signed int, so 2 with a step of -5 gives -3 and removes the line instead
        // of wrapping round in the 16-bit field.
        int quantity = line->quantity + delta;
        quantity = single ? std::min(quantity, 1) : std::min(quantity, limit);
        quantity = std::min(quantity, MAX_QUANTITY);
        if (quantity < 1)
            RemoveLine(line);
        else
            line->quantity = static_cast<std::uint16_t>(quantity);
    }
    BillChanged();
}

// Unlinks and frees one line but does not refresh the bill, which is left to the caller. A line
// not in the list is left alone.
void CShopGump::RemoveLine(SHOPITEM* line)
{
    SHOPITEM* before = nullptr;
    SHOPITEM** link = &billLines;
    while (*link != nullptr && *link != line) {
        before = *link;
        link = &(*link)->next;
    }
    if (*link == nullptr)
        return;
    *link = line->next;
    // The bill must not keep pointing at the freed line: its top moves to the next line, else to
    // the one before, else to null. This has to happen before the delete.
    if (bill != nullptr && bill->topLine == line)
        bill->topLine = line->next != nullptr ? line->next : before;
    delete line;
}

void CShopGump::ClearLines()
{
    // Every pass has to remove the head or the loop would not end. Adding minus the whole quantity
    // brings it to 0, which removes the line; when the item is gone AddShopItem would return
    // unchanged, so the line is removed directly.
    while (billLines != nullptr) {
        if (sellMode != 0)
            AddShopItem(billLines->index, -billLines->quantity);
        else if (FindIn(Container(billLines->layer), billLines->serial) != nullptr)
            AddShopItem(billLines->layer, billLines->serial, -billLines->quantity);
        else
            RemoveLine(billLines);
    }
    BillChanged();
}

void CShopGump::BillChanged()
{
    // There is no bill while the constructor first draws the list.
    if (bill == nullptr)
        return;
    bill->SetTotal();
    bill->RedrawFrame();
}

CDynamicObj* CShopGump::LineItem(const SHOPITEM& line) const
{
    return FindIn(Container(line.layer), line.serial);
}

// The price and name are written only when the result is true; false means the offer behind the
// line can no longer be found.
bool CShopGump::DescribeLine(const SHOPITEM& line, std::uint32_t* price, std::string* lineName) const
{
    if (sellMode != 0) {
        if (line.index >= sellRows.size())
            return false;
        const SHOP_SELL_ITEM& sold = sellRows[line.index];
        *price = sold.price;
        *lineName = OfferName(sold.name.c_str(), sold.graphic);
        return true;
    }
    const CDynamicObj* const item = LineItem(line);
    if (item == nullptr)
        return false;
    *price = item->vendorPrice;
    *lineName = OfferName(item->vendorName, item->objectType);
    return true;
}

bool CShopGump::DropVanishedLines()
{
    bool dropped = false;
    std::uint32_t price = 0;
    std::string lineName;
    for (SHOPITEM* line = billLines; line != nullptr;) {
        // The next line is read first because RemoveLine frees the current one.
        SHOPITEM* const next = line->next;
        if (!DescribeLine(*line, &price, &lineName)) {
            EKReport::warning("CShopGump::DropVanishedLines: item 0x%08X has left the vendor; its line is dropped.\n",
                              line->serial);
            RemoveLine(line);
            dropped = true;
        }
        line = next;
    }
    return dropped;
}

void CShopGump::FixBill(std::uint32_t serial)
{
    SHOPITEM* const line = sellMode == 0 ? FindLine(serial) : nullptr;
    if (line == nullptr)
        return;
    const CDynamicObj* const item = LineItem(*line);
    char message[128];
    // Only stock lines are checked against the amount; a single offer is dropped only when its
    // item is gone.
    if (item == nullptr || (line->layer == LAYER_SELLS && item->amount == 0)) {
        RemoveLine(line);
        ShowSystemMessage("Item removed from shopping list.");
    } else if (line->layer == LAYER_SELLS && line->quantity > item->amount) {
        // The line is cut to what is left: 8 on the bill with 5 in stock becomes 5.
        line->quantity = item->amount;
        std::snprintf(message, sizeof message, "%s dropped to quantity (%d).",
                      OfferName(item->vendorName, item->objectType).c_str(), line->quantity);
        ShowSystemMessage(message);
    } else {
        // The line still fits the stock, so there is no message and no redraw.
        return;
    }
    BillChanged();
}

void CShopGump::SetGold(std::uint32_t amount)
{
    gold = amount;
    if (bill != nullptr)
        bill->RedrawFrame();
}

void CShopGump::ReopenDeal()
{
    dealSent = 0;
    RedrawFrame();
    if (bill != nullptr)
        bill->RedrawFrame();
}

void CShopGump::SendDeal()
{
    dealSent = 1;
    // Vanished lines go before the packet is built, so the vendor is not sent serials that can no
    // longer be found.
    DropVanishedLines();
    if (CApp::pSock == nullptr)
        return;
    if (sellMode != 0) {
        PacketStorage<PDSTRUCT_SHOP_OFFER> packet;
        PacketManager::MakePacket(&packet, vendorSerial, billLines);
        CApp::pSock->SendPacket(&packet);
    } else {
        PacketStorage<PDSTRUCT_OFFERACCEPT> packet;
        PacketManager::MakePacket(&packet, vendorSerial, BUY_FLAG, billLines);
        CApp::pSock->SendPacket(&packet);
    }
}

// This and the three below are members of CGump so that they can serve as button actions; on a
// window that is not a shop they do nothing.
void CGump::BuyMore()
{
    if (CShopGump* const shop = AsShopWindow(this))
        shop->BuyMoreStep();
}

void CGump::ScrollShopUp()
{
    if (CShopGump* const shop = AsShopWindow(this))
        shop->Scroll(-1);
}

void CGump::ScrollShopDown()
{
    if (CShopGump* const shop = AsShopWindow(this))
        shop->Scroll(1);
}

void CGump::FinishDeal()
{
    if (CShopGump* const shop = AsShopWindow(this))
        shop->SendDeal();
}
