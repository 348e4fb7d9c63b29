#pragma once
// CCourseGump: the course window of a map item, a numbered chain of pins joined by lines over a
// picture of a rectangle of the world ("mzuderip.rle"). The pins belong to the map item
// (CMapObj::pins, in window coordinates: the map area starts at MAP_LEFT, MAP_TOP); the window
// draws them and, in the edit mode the server grants, edits them with the mouse, applying every
// change at once and sending it as a map command (0x56).
//
// The window keeps pins by their position in the list, never by pointer, and checks every
// position against the pin count before use: the server may change the list at any moment,
// a drag under way included. Pin coordinates are read as signed 16-bit values.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CButtonGump;
class CMapObj;

class CCourseGump : public CGump {
public:
    static constexpr const char* NAME = "Course gump";
    // The resizable parchment: the window takes the map's size plus the margins.
    static constexpr int RESIZABLE_ART = 5021;
    static constexpr int FRAME_ART = 5170;
    static constexpr int PIN_ART = 5020;
    static constexpr int CLEAR_ART = 5018;
    static constexpr int EDIT_OFF_ART = 5016;
    static constexpr int EDIT_ON_ART = 5017;
    static constexpr int MAP_LEFT = 24;
    static constexpr int MAP_TOP = 31;
    static constexpr int MARGIN_WIDTH = 44;
    static constexpr int MARGIN_HEIGHT = 61;
    static constexpr int MINIMIZED_WIDTH = 40;
    static constexpr int MINIMIZED_HEIGHT = 20;
    static constexpr std::uint16_t MINIMIZED_COLOUR = 0x1414;
    static constexpr int MAX_PINS = 50;
    // The picture spans the world's surface.
    static constexpr int WORLD_WIDTH = 5120;
    static constexpr int WORLD_HEIGHT = 4096;
    static constexpr const char* PICTURE_FILE = "mzuderip.rle";
    // The picture's shades: the ramp of hue entry 348, counted from 0.
    static constexpr int PICTURE_HUE_INDEX = 348;
    static constexpr std::uint16_t LINE_COLOUR = 0x7FFF;
    static constexpr int NUMBER_FONT = 3;
    // A segment nearer than this takes a click or shows the insertion hint.
    static constexpr int SEGMENT_REACH = 10;
    static constexpr int HOVER_BOX_MARGIN = 9;
    static constexpr int DRAG_DISTANCE = 5;
    // Map commands (packet 0x56).
    enum Command : int { APPEND = 1, INSERT = 2, MOVE = 3, REMOVE = 4, CLEAR = 5, TOGGLE_EDIT = 6 };

    // A window of `art` showing the world rectangle x1, y1 to x2, y2 of a map item in a map area of
    // mapWidth x mapHeight (held to what fits on the screen); registered with the map item. The
    // caller links it.
    CCourseGump(int x, int y, int art, CMapObj* map, int x1, int y1, int x2, int y2, int mapWidth, int mapHeight);
    // Leaves edit mode on the server (while connected and not shutting down), unregisters from
    // the map item.
    ~CCourseGump() override;

    // Repaints the whole window from the picture and the map item's pins.
    void RedrawFrame();
    // The server's command 7: edit mode, the Edit button's look and place, the Clear button.
    void SetEditMode(bool on);
    // The map item is going: the window forgets it and never touches it again.
    void ForgetMap();

    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the window.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool UsesSkipDraw() override { return false; }
    bool IsCourseGump() override { return true; }

    // The button actions' work.
    void RequestEditToggle();
    void ClearAllPins();

    // The pin under a point (the last in list order when several), or -1.
    int PinAt(int x, int y) const;

    struct POINT16 {
        std::int16_t x;
        std::int16_t y;
    };

    CMapObj* map;
    bool pressed = false;
    ClickTimer clicks;
    std::int32_t pressedPin = -1;
    // While a pin is dragged: the place it was taken from (the position of the pin after it).
    std::int32_t draggedIndex = -1;
    bool linesDrawn = false;
    bool segmentHidden = false;
    bool hintShown = false;
    bool editMode = false;
    POINT16 hint{};
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    std::int32_t numNeighbours = 0;
    POINT16 neighbours[2] = {};
    std::int32_t neighbourNumbers[2] = {};
    std::uint16_t* savedFrame = nullptr;
    CButtonGump* clearButton = nullptr;
    CButtonGump* editButton = nullptr;
    std::int32_t worldX1, worldY1, worldX2, worldY2;
    std::int32_t mapWidth;
    std::int32_t mapHeight;

private:
    // A found segment: the position of its second pin and its midpoint.
    struct SEGMENT {
        int second = -1;
        POINT16 middle{};
    };
    SEGMENT NearestSegment(int x, int y, bool hovering) const;
    int PinCount() const;
    POINT16 Pin(int index) const;
    void DrawPicture(std::uint16_t* frame);
    void DrawCourse(std::uint16_t* frame);
    void DrawPin(std::uint16_t* frame, POINT16 at, int number);
    void SingleClick(int x, int y);
    void StartPinDrag(int x, int y);
    void FollowDrag(int x, int y);
    void EndPinDrag(int x, int y);
    void DrawDragLines(int x, int y);
    void EraseDragLines();
    void SaveFrame();
    bool Inside(int x, int y) const;
    void Send(int command, int index, int x, int y) const;
    void SetHint(bool shown, POINT16 at);
};
