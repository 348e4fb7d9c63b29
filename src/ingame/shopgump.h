#pragma once
// CShopGump: the vendor list of a deal, one of a pair with its bill (CBillGump, at the list's
// position plus (170, 214)). In buy mode it lists what the vendor wears for sale, the contents of
// its layer-26 container and then of its optional layer-27 container, each item priced and named
// by the server's price list beforehand; in sell mode the rows of the server's sell list. The
// player picks rows into the bill (a double click, or the bill's buttons), and accepting the bill
// sends the deal; the server's answer closes the pair or opens it for changes again.
//
// The window owns the bill lines and their arithmetic; the bill only shows them. Items are held by
// serial and looked up in the vendor's containers whenever they are needed, so that an item the
// server deletes leaves no dangling pointer behind. Either window's destruction deletes the other.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/clicktimer.h"
#include "gui/gump.h"
#include "net/shopitem.h"

class CBillGump;
class CContainerObj;
class CMobile;

// The press state that the vendor list and its bill share: the press and its point live in the
// window (pressX, pressY), the rest here.
struct VENDOR_PRESS {
    std::int32_t pressed = 0;
    std::int32_t picked = 0;  // the current press landed on a row
    ClickTimer click;
};

// The step of a quantity change counted by a window's press counter: each call counts one more
// (up to 100); steps of 1 for the first nine calls, 2 up to the 19th, 5 up to the 49th, then 10.
int QuantityStep(std::int32_t& pressCount);

class CShopGump : public CGump {
public:
    static constexpr const char* NAME = "shop gump";
    static constexpr const char* FRAME_TAG = "shop gump frame";
    static constexpr int BUY_ART = 2160;
    static constexpr int SELL_ART = 2162;
    static constexpr int THUMB_ART = 2088;
    static constexpr int SEPARATOR_LEFT_ART = 57;
    static constexpr int SEPARATOR_MIDDLE_ART = 58;
    static constexpr int SEPARATOR_RIGHT_ART = 59;
    // The list, right and bottom exclusive (228 and 236 the last pixels).
    static constexpr RECT LIST{30, 58, 229, 237};
    static constexpr int BILL_OFFSET_X = 170;
    static constexpr int BILL_OFFSET_Y = 214;
    static constexpr int BUY_X = 150, BUY_Y = 5;
    static constexpr int SELL_X = 100, SELL_Y = 0;
    static constexpr std::uint8_t LAYER_SELLS = 26;
    static constexpr std::uint8_t LAYER_SINGLES = 27;
    static constexpr int MAX_QUANTITY = 999;
    static constexpr int FONT = 9;
    static constexpr int TEXT_HUE = 543;
    static constexpr int SELECTED_HUE = 33;
    static constexpr int TEXT_WRAP = 100;
    static constexpr int SEPARATOR_HEIGHT = 18;
    static constexpr int ROW_MIN_HEIGHT = 44;

    // One row of the list as painted and hit: a buy-mode item of one of the vendor's containers
    // or a sell-list row.
    struct ROW {
        std::uint32_t serial = 0;
        std::uint8_t layer = 0;   // buy mode
        std::uint16_t index = 0;  // sell mode
        int art = -1;             // the art number drawn, -1 for none
        std::uint16_t hue = 0;
        std::uint32_t amount = 0;
        std::uint32_t price = 0;
        std::string name;
    };

    // Buy mode: the offers of `vendor`, which must wear a container on layer 26 (CanOpenBuy).
    // Creates its bill. The creator links the list.
    CShopGump(int x, int y, CMobile* vendor);
    // Sell mode: the `count` rows, copied. Creates its bill. The creator links the list.
    CShopGump(int x, int y, CMobile* vendor, int count, const SHOP_SELL_ITEM* rows);
    // Frees the lines, deletes what the vendor's containers offered and deletes the bill.
    ~CShopGump() override;

    // A vendor's buy window can be made: a mobile wearing a container on layer 26, and the art.
    static bool CanOpenBuy(const CDynamicObj* vendor);
    // The sell window's art exists.
    static bool CanOpenSell();

    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the pair.
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    bool ReceivesDraggedObjects() override { return true; }
    bool IsShopGump() override { return true; }
    CGump* PairedGump() override;

    // The bill changes by `delta` for a buy-mode item of the vendor's container on `layer`, or for
    // a sell row; the total is recomputed and the bill repainted.
    void AddShopItem(std::uint8_t layer, std::uint32_t serial, int delta);
    void AddShopItem(int row, int delta);
    // An item of the vendor's containers came or went (buy mode): a line for it is lowered to what
    // is left, or removed when the item is gone, with a system message.
    void FixBill(std::uint32_t serial);
    // The quantity of the item on the bill, 0 when it is not there.
    int GetItemQuantity(std::uint32_t serial) const;
    // Repaints the list.
    void RedrawFrame();
    // The player's gold as the status packet reports it; the bill is repainted.
    void SetGold(std::uint32_t amount);
    // The server answered the deal with "change it": the deal may be sent again; both repaint.
    void ReopenDeal();

    // The rows in painting order, all of them.
    std::vector<ROW> Rows() const;
    // The item of a bill line (buy mode) when it still lies in its container, else null.
    CDynamicObj* LineItem(const SHOPITEM& line) const;
    // The price and the name of a bill line; false when its item has left its container.
    bool DescribeLine(const SHOPITEM& line, std::uint32_t* price, std::string* lineName) const;
    // Removes the lines whose items have left their containers (the world deleted them while the
    // deal was on its way); true when one went.
    bool DropVanishedLines();
    // The vendor, null once the world has released it.
    CMobile* Vendor() const;
    // Sends the deal: 0x3B with flag 2 when buying, 0x9F when selling.
    void SendDeal();
    // A double click on the selected row: its quantity grows by the step of the press counter
    // (nothing while the bill signs).
    void BuyMoreStep();
    // The top row moves by one row down (1) or up (-1) within the rows (nothing while the bill
    // signs).
    void Scroll(int by);
    // The bill's lines changed: its total and its picture follow.
    void BillChanged();
    // Removes every line, head first, through the arithmetic of the lines.
    void ClearLines();

    std::int32_t sellMode;
    std::uint32_t vendorSerial = 0;
    std::uint32_t topSerial = 0;       // buy mode: the first item shown
    std::uint32_t selectedSerial = 0;  // buy mode: the item picked last, 0 for none
    std::uint8_t selectedLayer = LAYER_SELLS;
    std::int32_t dealSent = 0;
    std::uint16_t topSellRow = 0;
    std::uint16_t selectedSellRow = 0;
    std::vector<SHOP_SELL_ITEM> sellRows;
    SHOPITEM* billLines = nullptr;
    std::uint32_t gold = 0;
    CThumbGump* thumb = nullptr;
    CBillGump* bill = nullptr;
    VENDOR_PRESS press;

private:
    void Build(int art, CMobile* vendor);
    void TakeWindowSlot(CMobile* vendor);
    void ForgetWindowSlot();
    CContainerObj* Container(std::uint8_t layer) const;
    int TopIndex(const std::vector<ROW>& rows) const;
    void SetTopIndex(const std::vector<ROW>& rows, int index);
    bool IsSelected(const ROW& row) const;
    int Available(const ROW& row) const;
    void DrawSeparator(std::uint16_t* pixels, const RECT& clip, int y);
    void DrawRow(std::uint16_t* pixels, const RECT& clip, const ROW& row, int y, int band, int rowHeight);
    // The row under a press at window row `py`, or -1.
    int RowAt(const std::vector<ROW>& rows, int py) const;
    void ChangeLine(std::uint32_t serial, std::uint8_t layer, std::uint16_t index, int limit, int delta);
    void RemoveLine(SHOPITEM* line);
    SHOPITEM* FindLine(std::uint32_t serial) const;
    void MovePair(int dx, int dy);
    void PlaceThumb(const std::vector<ROW>& rows);

};

// The vendor list a window is, or null.
CShopGump* AsShopWindow(CGump* window);
