#pragma once
// CBillGump: the bill of a vendor deal, the partner of a vendor list (CShopGump) at the list's
// position plus (170, 214). It shows the list's bill lines with their quantities and prices, a
// pair of buttons on each line shown (more, less), the total and, when buying, the player's gold;
// accepting signs the bill with the character's name, a few pixels a tick, and the finished
// signature has the list send the deal. The list owns the lines; either window's destruction
// deletes the other.

#include <cstdint>
#include <vector>

#include "gui/gump.h"
#include "ingame/shopgump.h"

class CButtonGump;

class CBillGump : public CGump {
public:
    static constexpr const char* NAME = "bill gump";
    static constexpr const char* FRAME_TAG = "bill gump frame";
    static constexpr int BUY_ART = 2161;
    static constexpr int SELL_ART = 2163;
    static constexpr int MORE_ART = 55;
    static constexpr int LESS_ART = 56;
    // The list, right and bottom exclusive (228 and 156 the last pixels).
    static constexpr RECT LIST{32, 66, 229, 157};
    static constexpr int LINE_HEIGHT = 28;
    static constexpr int FONT = 9;
    static constexpr int TEXT_HUE = 543;
    static constexpr int TOTAL_HUE = 902;
    static constexpr int SIGNATURE_FONT = 5;
    static constexpr int SIGNATURE_X = 74, SIGNATURE_Y = 194;
    static constexpr int SIGNATURE_STEP = 6;
    static constexpr int SIGNATURE_MAX_WIDTH = 124;

    // The bill of `shop` in its mode; the creator links it.
    CBillGump(int x, int y, CShopGump* shop, int sellMode);
    // Deletes the vendor list (unless the list is deleting this bill).
    ~CBillGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the pair.
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    // Reveals the signature while signing; its end sends the deal.
    void HandleAnimate() override;
    bool ReceivesDraggedObjects() override { return true; }
    bool IsBillGump() override { return true; }
    CGump* PairedGump() override;

    // Sums quantity times price over the lines (lines whose items are gone dropped first), in 64
    // bits, kept saturated at the largest 32-bit amount.
    void SetTotal();
    // Repaints the lines, the total and the gold, and lays the line buttons out anew.
    void RedrawFrame();
    // The line buttons of the lines from the top line on that lie within the list.
    void ResetButtons();
    // The width the signature of the character's name takes, and the ticks it runs.
    static int SignatureWidth();
    // A line button's action on the line of serial `serial`: its quantity one step up (`more`) or
    // down. Nothing while signing.
    void StepLine(std::uint32_t serial, bool more);
    // The top line moves one line on (1) or back (-1); nothing while signing.
    void Scroll(int by);
    // Every line removed, also while signing.
    void Clear();
    // Starts the signature (nothing while one runs).
    void StartSigning();

    // The line buttons of one line, tagged with its serial.
    struct LINE_BUTTONS {
        std::uint32_t serial;
        CButtonGump* more;
        CButtonGump* less;
    };

    CShopGump* shop;
    std::int32_t sellMode;
    std::int32_t signing = 0;
    std::int32_t progress = 0;
    SHOPITEM* topLine = nullptr;
    std::uint32_t total = 0;
    CThumbGump* thumb = nullptr;
    VENDOR_PRESS press;
    std::vector<LINE_BUTTONS> lineButtons;

private:
    int LineCount() const;
    int TopLineIndex() const;
    void DrawLines(std::uint16_t* pixels);
    void DrawSignature();
    LINE_BUTTONS& ButtonsOf(std::uint32_t serial);
};

// The vendor bill a window is, or null.
CBillGump* AsBillWindow(CGump* window);
