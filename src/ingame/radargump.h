#pragma once
// CRadarGump: the minimap, one pixel per map cell of the land, the statics and the house and boat
// parts around the view centre, turned 45 degrees to match the world view and laid into the map
// area of its own gump art (5010 or 5011, the pixels of opaqueBlack), with a blinking mark at the
// centre. Colours come from "radarcol.mul": entries 0 to 0x3FFF for land tiles, 0x4000 + n for
// item art n. At most one minimap exists (CGumpManager::pRadarGump).
//
// The sample is (W / 2) x (H / 2) cells for gump art of W x H; a one-byte height buffer keeps the
// highest thing drawn in each cell. The world model asks for a rebuild by marking it
// (MarkForRebuild); the tick rebuilds a marked minimap, and any minimap 500 ms after its last
// rebuild, before the frame is drawn.
//
// Frames: frame 0 is the shown picture (the art with the turned sample in it), frame 1 the
// minimized picture.

#include <cstdint>
#include <vector>

#include "gui/clicktimer.h"
#include "gui/gump.h"

// The mask colour of minimap art, RGB (1, 1, 1) in the display's format; set by the minimap.
extern std::uint16_t opaqueBlack;

class CRadarGump : public CGump {
public:
    static constexpr const char* NAME = "radar gump";
    static constexpr const char* FRAME_TAG = "radar gump frame";
    static constexpr const char* HEIGHTS_TAG = "radar zbuf";
    static constexpr const char* COLOUR_FILE = "radarcol.mul";
    static constexpr int NUM_COLOURS = 65536;
    static constexpr int ITEM_COLOURS = 0x4000;
    static constexpr int MINIMIZED_WIDTH = 40, MINIMIZED_HEIGHT = 20;
    static constexpr std::uint16_t MINIMIZED_PIXEL = 0x1414;
    static constexpr std::uint32_t REFRESH_MS = 499;
    static constexpr int BLINK_TICKS = 5;
    // The first map column of the dungeon area, and its width.
    static constexpr int DUNGEON_X = 5120;
    static constexpr int DUNGEON_WIDTH = 1024;
    static constexpr int WORLD_HEIGHT = 4096;

    // The minimap of gump art `artId` at (x, y), drawn; it becomes CGumpManager::pRadarGump. The
    // caller links it.
    CRadarGump(int x, int y, int artId);
    // Clears CGumpManager::pRadarGump when it holds this window.
    ~CRadarGump() override;

    // The minimized picture when minimized, else the map.
    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool UsesSkipDraw() override { return false; }
    bool IsRadarGump() override { return true; }

    // Samples the map around the view centre and draws the turned picture.
    void RedrawFrame();
    // Lays the sample into the art's map area and shows the mark at once.
    void RotateFrame();
    // Every fifth call toggles the centre mark.
    void Blink();
    // Rebuilds when marked, or when more than REFRESH_MS passed since the last rebuild.
    void CheckRedrawFrame();
    // The world changed: rebuild before the next frame.
    void MarkForRebuild() { rebuildWanted = true; }
    // A double click on the minimap: nothing without god mode.
    void HandleDoubleLeftClick(int x, int y);
    void HandleGodDoubleLeftClick(int x, int y);

    // The sample: (sampleWidth x sampleHeight) pixels, row by row, and their heights + 128.
    std::int32_t sampleWidth;
    std::int32_t sampleHeight;
    std::vector<std::uint16_t> sample;
    std::uint8_t* heights = nullptr;  // recorded heap, HEIGHTS_TAG
    std::vector<std::uint16_t> colours;
    std::uint16_t blinkCounter = 0;
    std::uint16_t savedCentre = 0;  // 0 while the mark is not shown
    std::uint32_t lastRedraw = 0;
    bool rebuildWanted = false;
    std::int32_t pressed = 0;
    ClickTimer clicks;

private:
    void ReadColours();
    // The colour as stored: lit by the world's light level, bit 0 set, in the display's format.
    std::uint16_t Lit(std::uint16_t colour555) const;
    void SampleLand(int left, int top, bool dungeon);
    void SampleStatics(int left, int top, bool dungeon);
    void SampleMultis(int left, int top);
    // An item of art `art` at map cell (x, y) and height z, in hue `hue` (0 none), over the cell
    // when it is at least as high as what the cell holds.
    void PutItem(int left, int top, int x, int y, int z, int art, int hue);
    std::int32_t lightLevel = 0;
};
