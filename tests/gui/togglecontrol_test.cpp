// The checkbox: its size from its box art and label, the arts it shows for its state, hover and
// lock, the flip on a release wherever it happens, and what its owner hears.

#include <gtest/gtest.h>

#include <vector>

#include "gui/guitest.h"
#include "gui/togglecontrol.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

namespace {

using namespace guitest;

// The sample set's checkbox arts: 16 x 16 boxes.
constexpr int OFF = 1051, OFF_HOVER = 1052, ON = 1053, ON_HOVER = 1054;
constexpr int BOX = 16;

class ToggleControl : public WindowTest {
protected:
    ToggleControl() : owner(Window(100, 100, 200, 100)) {}

    CToggleControl* Box(const char* label, bool state)
    {
        auto* box = EK_NEW CToggleControl(20, 30, owner, OFF, ON, 1, 902, label, state, OFF_HOVER, ON_HOVER);
        box->PutInGump(owner);
        return box;
    }

    // The box part of the control's frame, row by row.
    static std::vector<std::uint16_t> BoxPixels(CToggleControl* box)
    {
        std::uint16_t* frame = box->CurrentFrame();
        std::vector<std::uint16_t> pixels;
        for (int y = 0; y < BOX; ++y)
            for (int x = 0; x < BOX; ++x)
                pixels.push_back(BitmapPixels(frame)[y * BitmapWidth(frame) + x]);
        return pixels;
    }

    // The art as its own 16 x 16 picture, drawn by the gump art reader.
    static std::vector<std::uint16_t> ArtPixels(int art)
    {
        std::vector<std::uint16_t> pixels(BOX * BOX, 0);
        CopyGumpToBuf(tp_pixcpy, art, 0, 0, pixels.data(), BOX, BOX);
        return pixels;
    }

    // A press on the box and a release at a screen point.
    static void PressAndReleaseAt(int x, int y)
    {
        MouseManager::OnLButtonDown(125, 135);
        MouseManager::OnLButtonUp(x, y);
    }

    RecordingGump* owner;
};

TEST_F(ToggleControl, IsItsBoxPlusGapPlusLabelWideAndAnEvenWidth)
{
    CToggleControl* empty = Box("", false);
    EXPECT_EQ(empty->width, BOX + CToggleControl::LABEL_GAP);
    EXPECT_EQ(empty->height, BOX);
    int w = 0, h = 0, baseline = 0;
    ASSERT_TRUE(FontManager::CalcInfo(1, "Remember", &w, &h, &baseline));
    CToggleControl* labelled = Box("Remember", false);
    const int sum = BOX + CToggleControl::LABEL_GAP + w;
    EXPECT_EQ(labelled->width, sum + (sum & 1));
    EXPECT_EQ(labelled->width % 2, 0);
    EXPECT_STREQ(labelled->name, "ToggleControl gump");
    EXPECT_TRUE(labelled->IsToggleControl());
    // The label is drawn right of the box; the box's columns hold only the box art.
    std::uint16_t* frame = labelled->CurrentFrame();
    bool labelDrawn = false;
    for (int y = 0; y < BOX; ++y)
        for (int x = BOX + CToggleControl::LABEL_GAP; x < labelled->width; ++x)
            labelDrawn = labelDrawn || BitmapPixels(frame)[y * BitmapWidth(frame) + x] != 0;
    EXPECT_TRUE(labelDrawn);
}

TEST_F(ToggleControl, ShowsTheArtOfItsStateHoverAndLock)
{
    struct CASE {
        bool state;
        bool hoverArts;
        bool hovered;
        bool locked;
        int art;
    };
    const CASE cases[] = {
        {false, false, false, false, OFF}, {true, false, false, false, ON},
        {false, true, true, false, OFF_HOVER}, {true, true, true, false, ON_HOVER},
        {false, true, false, false, OFF},     {true, false, true, false, ON},
        // Locked: the locked arts (here the hover pair), unless hovering with hover arts.
        {false, false, false, true, OFF_HOVER}, {true, false, false, true, ON_HOVER},
        {true, true, true, true, ON_HOVER},
    };
    for (const CASE& test : cases) {
        auto* box = EK_NEW CToggleControl(0, 0, owner, OFF, ON, 1, 902, "", test.state, OFF_HOVER, ON_HOVER);
        box->PutInGump(owner);
        box->hoverOffArt = test.hoverArts ? OFF_HOVER : 0;
        box->hoverOnArt = test.hoverArts ? ON_HOVER : 0;
        box->hover = test.hovered ? 1 : 0;
        box->locked = test.locked ? 1 : 0;
        box->RedrawFrame();
        EXPECT_EQ(BoxPixels(box), ArtPixels(test.art)) << test.state << test.hoverArts << test.hovered << test.locked;
        delete box;
    }
}

TEST_F(ToggleControl, AReleaseAnywhereFlipsItAndTellsTheOwner)
{
    CToggleControl* box = Box("", false);
    PressAndReleaseAt(125, 135);
    EXPECT_TRUE(box->state);
    EXPECT_EQ(BoxPixels(box), ArtPixels(ON));
    // Far outside the control, even outside its window.
    PressAndReleaseAt(600, 400);
    EXPECT_FALSE(box->state);
    EXPECT_EQ(owner->updates, (std::vector<CGump*>{box, box}));
    EXPECT_EQ(MouseManager::pCapture, nullptr);
}

TEST_F(ToggleControl, ALockedBoxTakesNoClickButShowsItsHover)
{
    CToggleControl* box = Box("", true);
    box->locked = 1;
    box->hoverOffArt = OFF_HOVER;
    box->hoverOnArt = ON_HOVER;
    PressAndReleaseAt(125, 135);
    EXPECT_TRUE(box->state);
    EXPECT_TRUE(owner->updates.empty());
    MouseManager::OnMove(125, 135);
    MouseManager::Update();
    EXPECT_EQ(box->hover, 1);
    EXPECT_EQ(BoxPixels(box), ArtPixels(ON_HOVER));
}

TEST_F(ToggleControl, AStateSetByTheOwnerIsQuietUntilItRedraws)
{
    CToggleControl* box = Box("", false);
    box->state = true;
    EXPECT_EQ(BoxPixels(box), ArtPixels(OFF));
    box->RedrawFrame();
    EXPECT_EQ(BoxPixels(box), ArtPixels(ON));
    EXPECT_TRUE(owner->updates.empty());
}

TEST_F(ToggleControl, HoverComesAndGoesWithThePointer)
{
    CToggleControl* box = Box("", false);
    box->hoverOffArt = OFF_HOVER;
    box->hoverOnArt = ON_HOVER;
    box->HandleMouseMove(3, 3);
    EXPECT_EQ(BoxPixels(box), ArtPixels(OFF_HOVER));
    box->HandleMouseMoveAway();
    EXPECT_EQ(box->hover, 0);
    EXPECT_EQ(BoxPixels(box), ArtPixels(OFF));
}

TEST_F(ToggleControl, ARightClickGoesToItsWindow)
{
    Box("", false);
    MouseManager::OnRButtonDown(125, 135);
    MouseManager::OnRButtonUp(125, 135);
    EXPECT_EQ(owner->rightReleases, 1);
}

}  // namespace
