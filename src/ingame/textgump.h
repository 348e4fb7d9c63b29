#pragma once
// CTextGump: the journal window. It shows the journal's lines word-wrapped in a resizable,
// scrollable frame, from its top line (`topLine`, `topOffset` pixels of whose wrapped height lie
// above the text area) down. While its scroll lock is off it follows every new line to the end.
//
// Invariant: topLine is null or a line of the journal; 0 <= topOffset < the top line's wrapped
// height (0 for an empty journal).

#include <cstdint>

#include "ingame/scrollframegump.h"

class CButtonGump;
struct JOURNAL_LINE;

class CTextGump : public CScrollFrameGump {
public:
    static constexpr const char* NAME = "text gump";
    static constexpr const char* FRAME_TAG = "text gump frame";
    static constexpr int MINIMIZED_ART = 2096;
    static constexpr int START_HEIGHT = 300;
    static constexpr int SCROLL_STEP = 6;
    static constexpr int TRACK_STEP_LINES = 10;
    // Continuation rows of a wrapped 8-bit line are indented by this many characters.
    static constexpr int WRAP_INDENT = 2;

    // The window at screen (x, y), positioned at the newest line; the caller links it.
    CTextGump(int x, int y);
    ~CTextGump() override;

    bool InThisGump(int x, int y) override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    void HandleResize(int width, int height, int flag) override;
    bool IsTextGump() override { return true; }

    // A press on the scroll track at (x, y): ten lines towards the press, the thumb following.
    void HandleSingleLeftClick(int x, int y) override;
    // The newest line's last row at the bottom of the text area.
    void PositionAtEnd();
    // Draws the frame and the lines into frame 0.
    void RedrawFrame();

    // The journal's hooks (textmanager.cpp): a line was added; `oldest` is about to be freed.
    void FollowNewLine();
    void LineEvicted(const JOURNAL_LINE* oldest);
    // The scroll lock's button is down.
    bool ScrollLocked() const;
    // Moves by one scroll step and redraws; the lock turns on.
    void ScrollUp();
    void ScrollDown();
    // The lock was switched: turned off, the view jumps to the end.
    void LockSwitched();
    // The line's height wrapped at the text width, as it is drawn.
    int WrappedHeight(const JOURNAL_LINE* line) const;

    JOURNAL_LINE* topLine = nullptr;
    std::int32_t topOffset = 0;
    CButtonGump* lockButton = nullptr;

private:
    void PlaceThumb();
    void MakeChildren();
    void StepTowardsOldest(int lines);
    void StepTowardsNewest(int lines);
};

// The journal window a window is, or null: other windows that answer IsTextGump (the tips window,
// stand-ins) are not journal windows.
CTextGump* AsJournal(CGump* window);
