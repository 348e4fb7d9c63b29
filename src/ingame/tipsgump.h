#pragma once
// CTipsGump: a tip of the day or a notice of the server (0xA6), shown as lines of 8-bit text in the
// journal's resizable frame, scrolled by whole lines. A tip has buttons for the previous and the
// next tip, which ask the server for another one and close the window, and a "Don't show again"
// box bound to the setting ShowTips, written back when the window closes. A notice has neither.
//
// Invariant: 0 <= topLine < lineCount, or topLine == 0 without lines.

#include <cstdint>

#include "ingame/scrollframegump.h"

class CToggleControl;

class CTipsGump : public CScrollFrameGump {
public:
    static constexpr const char* NAME = "tips gump";
    static constexpr const char* FRAME_TAG = "tips gump frame";
    static constexpr int MAX_LINES = 100;
    // A line holds at most LINE_BYTES - 1 characters and its 0.
    static constexpr int LINE_BYTES = 80;
    static constexpr int FONT = 6;
    static constexpr int LINE_STEP = 14;
    static constexpr int START_HEIGHT = 300;
    static constexpr int TIP_X = 320, TIP_Y = 180;
    static constexpr int NOTICE_X = 20, NOTICE_Y = 20;
    static constexpr const char* DONT_SHOW_LABEL = "Don't show again";

    // A tip (`isTip`) or a notice of `count` lines (at most MAX_LINES are kept), copied. The place
    // is the kind's own, not (x, y). The caller links it.
    CTipsGump(int x, int y, int count, const char (*lines)[LINE_BYTES], bool isTip);
    // A tip writes ShowTips back: "no" when its box is ticked, else "yes".
    ~CTipsGump() override;

    bool InThisGump(int x, int y) override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    void HandleResize(int width, int height, int flag) override;
    // A held press on the scroll track: ten lines towards the press, the thumb following.
    void HandleSingleLeftClick(int x, int y) override;

    // Draws the frame, the heading and the lines from the top line into frame 0.
    void RedrawFrame();
    // Asks the server for the tip before (flag 0) or after (flag 1) the last one shown (0xA7),
    // then closes the window.
    void RequestTip(std::uint8_t flag);

    bool isTip;
    std::int32_t lineCount;
    std::int32_t topLine = 0;
    char lines[MAX_LINES][LINE_BYTES] = {};
    CToggleControl* dontShow = nullptr;

private:
    void MakeChildren();
    void PlaceThumb();
};
