#pragma once
// CTradeGump: the window of a secure trade between the player and another mobile: two container
// windows, the player's offer and the partner's, each showing one of the two trade containers the
// server made, and two accept boxes, the player's own and the partner's (locked). The player
// offers items by dragging them into the own side; a click on the own box asks the server to
// change the accept state, and the box changes only when the server's answer comes. A right click
// asks the server to cancel; the trade packet's handler sets the boxes and ends the window.
//
// The trade containers are held by serial: the server may delete one before the trade ends, and
// its window goes with it; the window releases only the containers the world still knows.

#include <cstdint>

#include "gui/gump.h"

class CContainerGump;
class CMobile;
class CToggleControl;

class CTradeGump : public CGump {
public:
    static constexpr const char* NAME = "trade gump";
    static constexpr const char* FRAME_TAG = "trade gump frame";
    static constexpr int FRAME_ART = 2150;
    static constexpr int SIDE_ART = 82;
    static constexpr int BOX_OFF_ART = 2151;
    static constexpr int BOX_OFF_HOVER_ART = 2152;
    static constexpr int BOX_ON_ART = 2153;
    static constexpr int BOX_ON_HOVER_ART = 2154;
    static constexpr int FONT = 1;
    static constexpr int HUE = 902;
    static constexpr int OWN_SIDE_X = 46, OWN_SIDE_Y = 88;
    static constexpr int PARTNER_SIDE_X = 192, PARTNER_SIDE_Y = 71;
    static constexpr int OWN_BOX_X = 52, OWN_BOX_Y = 29;
    static constexpr int PARTNER_BOX_X = 266, PARTNER_BOX_Y = 160;
    static constexpr int OWN_NAME_X = 84, OWN_NAME_Y = 40;
    static constexpr int PARTNER_NAME_RIGHT = 260, PARTNER_NAME_Y = 170;
    static constexpr int NAME_BYTES = 32;
    // The trade packet's actions.
    static constexpr std::uint8_t START = 0;
    static constexpr std::uint8_t CANCEL = 1;
    static constexpr std::uint8_t ACCEPT = 2;

    // The trade with `partner` of the containers `ownSerial` (the player's offer) and
    // `partnerSerial`; `partnerName` null for none. A side is made only for a serial that names a
    // container. The creator links it.
    CTradeGump(CMobile* partner, std::uint32_t ownSerial, std::uint32_t partnerSerial, const char* partnerName);
    // Closes both sides, releases the trade containers the world still knows and clears the
    // partner's trade window.
    ~CTradeGump() override;

    // True when the window's art exists: without it no trade window can be made.
    static bool CanOpen();

    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Asks the server to cancel while the own side exists (the window stays until the server ends
    // the trade); else the window closes.
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    // The own box was flipped: the flip is the wish sent to the server, and the box is put back.
    void HandleUpdate(CGump* control) override;
    bool IsDisposable() override { return false; }
    bool IsTradeGump() override { return true; }

    // The server's accept states of the two sides.
    void SetAccepted(bool own, bool partner);
    // Sends the cancel of the trade, when the own side's container exists and a connection does.
    void SendCancel() const;
    // The side windows, found through their containers; null for a side that is gone.
    CContainerGump* OwnSide() const;
    CContainerGump* PartnerSide() const;

    std::int32_t pressed = 0;
    char partnerName[NAME_BYTES] = {};
    std::uint32_t partnerSerial;
    std::uint32_t ownContainer;
    std::uint32_t partnerContainer;
    CToggleControl* ownBox = nullptr;
    CToggleControl* partnerBox = nullptr;

private:
    void MakeSide(std::uint32_t serial, int x, int y);
    CToggleControl* MakeBox(int x, int y, bool locked);
    void DrawNames();
    CContainerGump* Side(std::uint32_t serial) const;
    void SendTrade(std::uint8_t action, std::uint32_t value) const;
};

// The trade window a window is, or null.
CTradeGump* AsTradeWindow(CGump* window);
