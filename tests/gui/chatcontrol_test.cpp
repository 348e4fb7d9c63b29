// The chat control family: the tiled border pieces, the scroll bar (its arrows, its track presses
// that repeat like the arrows, its thumb), the forwarding of clicks to the owner and a golden
// picture of a border over a scroll bar.

#include <gtest/gtest.h>

#include "chatart.h"
#include "gui/buttongump.h"
#include "gui/chatborder.h"
#include "gui/chatscrollbar.h"
#include "gui/thumbgump.h"
#include "gumpreference.h"
#include "render/bitmapbuffer.h"

namespace {

using namespace guitest;

// The tests build controls from art pieces of known, mutually different sizes and compare their
// bitmaps, their layout and the reports their owner records. PiecePixel gives the expected colour
// of a piece at a point, so a tiled picture can be computed from coordinates alone.
class ChatControls : public WindowTest {
protected:
    ChatControls() : WindowTest(ChatArtSet().path()) {}

    // Putting the window in no parent makes it top level, where the mouse manager and the screen
    // drawing can find it.
    static RecordingChatGump* Owner(int x, int y, int w, int h)
    {
        auto* owner = EK_NEW RecordingChatGump(x, y, w, h);
        owner->PutInGump(nullptr);
        return owner;
    }

    // Reads row by row with the control's width as the stride and without a bounds check, so the
    // tests assert the size before they loop over pixels.
    static std::uint16_t BitmapAt(CGump* control, int x, int y)
    {
        return BitmapPixels(control->CurrentFrame())[y * control->width + x];
    }

    // Draws the windows over the whole screen; the result is then read from capture.shown.
    void DrawScreen()
    {
        RECT screen{0, 0, screenWidth, screenHeight};
        CGumpManager::DrawAllGumps(&screen, 1);
    }

    // Presses (x, y), runs the mouse manager `ticks` times with the button held, releases, and
    // answers what the owner heard.
    static std::vector<int> Hold(RecordingChatGump* owner, int x, int y, int ticks)
    {
        // Starts from an empty record, so that two holds on the same owner can be compared.
        owner->buttons.clear();
        // Tells the manager what is under the pointer before the press, as the ticks call that
        // control as well as the capture.
        MouseManager::OnMove(x, y);
        MouseManager::OnLButtonDown(x, y);
        for (int i = 0; i < ticks; ++i)
            MouseManager::Update();
        MouseManager::OnLButtonUp(x, y);
        // Ticks after the release: if a button went on repeating, the extra reports would appear
        // in the answer.
        for (int i = 0; i < 3; ++i)
            MouseManager::Update();
        return owner->buttons;
    }
};

TEST_F(ChatControls, AHorizontalBorderHoldsWholeCopiesAndTheLastCutAtTheEnd)
{
    RecordingChatGump* owner = Owner(0, 0, 200, 100);
    // Nothing is drawn yet, and the border begins as a single pixel.
    auto* border = EK_NEW ChatBorder(owner);
    EXPECT_EQ(border->width, 1);
    EXPECT_EQ(border->height, 1);
    // A first argument of 0 lays the art out horizontally. A length of 100 takes three whole
    // copies of 30 and the first 10 columns of a fourth; the height of 5 comes from the art.
    border->Redraw(0, chatart::HORIZONTAL, 3, 4, 100);
    EXPECT_EQ(border->x, 3);
    EXPECT_EQ(border->y, 4);
    ASSERT_EQ(border->width, 100);
    ASSERT_EQ(border->height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(BitmapAt(border, x, y), PiecePixel(chatart::HORIZONTAL, x % 30, y)) << x << ", " << y;
}

TEST_F(ChatControls, AVerticalBorderRepeatsItsArtDownTheEdge)
{
    RecordingChatGump* owner = Owner(0, 0, 200, 100);
    auto* border = EK_NEW ChatBorder(owner);
    // A first argument of 1 runs the art downwards: 20 rows are two copies of 7 and 6 rows of a
    // third, and the width of 6 comes from the art.
    border->Redraw(1, chatart::VERTICAL, 0, 5, 20);
    ASSERT_EQ(border->width, 6);
    ASSERT_EQ(border->height, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(BitmapAt(border, x, y), PiecePixel(chatart::VERTICAL, x, y % 7)) << x << ", " << y;
}

// A run tiled into a bitmap over other pixels: the art repeated from the run's start, cut at the
// run's end and at the bitmap's edges, starting inside, at an edge or before one, and nothing
// outside the run changed.
TEST_F(ChatControls, ATiledRunRepeatsItsArtFromItsStartAndLeavesTheRestOfTheBitmap)
{
    // The art's size is written beside its id, so the expected picture does not depend on the
    // drawing code's own lookup.
    struct Art {
        int id, width, height;
    };
    constexpr Art HORIZONTAL{chatart::HORIZONTAL, 30, 5}, VERTICAL{chatart::VERTICAL, 6, 7},
        TRACK{chatart::TRACK, 12, 9};
    struct Run {
        bool vertical;
        Art art;
        int x, y, length;
    };
    // The runs cover a start before an edge, an end past one, a length of 0 that draws nothing,
    // and starts near the far edge. The run at x -12 with length 100 shows art column 12 in the
    // bitmap's first column and would go on to 87, past the last column, 80.
    const Run runs[] = {{false, HORIZONTAL, 0, 0, 37},   {false, HORIZONTAL, 5, 3, 200}, {false, HORIZONTAL, 41, 9, 29},
                        {false, HORIZONTAL, -12, 2, 100}, {false, HORIZONTAL, 3, -2, 61}, {false, HORIZONTAL, 80, 12, 30},
                        {false, HORIZONTAL, 7, 4, 0},     {false, HORIZONTAL, 2, 14, 300}, {true, VERTICAL, 0, 0, 13},
                        {true, VERTICAL, 4, 1, 100},      {true, VERTICAL, 77, 2, 9},     {true, VERTICAL, -3, 0, 40},
                        {true, VERTICAL, 2, -5, 30},      {true, TRACK, 0, 0, 16},        {true, TRACK, 71, 3, 2}};
    constexpr int W = 81, H = 16;
    // Fills the bitmap beforehand, so a pixel written outside the run shows as a difference.
    constexpr std::uint16_t BEFORE = 0x5A5A;
    for (const Run& run : runs) {
        // The test owns this buffer and hands it back at the end of each round under the same
        // label.
        std::uint16_t* bitmap = CreateBitmapBuffer(W, H, "test");
        std::uint16_t* pixels = BitmapPixels(bitmap);
        std::fill(pixels, pixels + W * H, BEFORE);
        if (run.vertical)
            ChatControl::DrawVertLine(bitmap, run.art.id, run.x, run.y, run.length);
        else
            ChatControl::DrawHorzLine(bitmap, run.art.id, run.x, run.y, run.length);
        const int step = run.vertical ? run.art.height : run.art.width;
        const int thickness = run.vertical ? run.art.width : run.art.height;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Position measured from the run's start: along is the direction of repetition,
                // across the art's thickness. For the run at x -12 the bitmap's column 0 is 12
                // along.
                const int along = run.vertical ? y - run.y : x - run.x;
                const int across = run.vertical ? x - run.x : y - run.y;
                const bool inRun = along >= 0 && along < run.length && across >= 0 && across < thickness;
                // Only meaningful inside the run; the comparison below uses BEFORE for the rest,
                // where along or across may be negative.
                const std::uint16_t art = run.vertical ? PiecePixel(run.art.id, across, along % step)
                                                       : PiecePixel(run.art.id, along % step, across);
                ASSERT_EQ(pixels[y * W + x], inRun ? art : BEFORE)
                    << (run.vertical ? "down from " : "along from ") << run.x << ", " << run.y << " for "
                    << run.length << ": pixel " << x << ", " << y;
            }
        ReleaseBitmapBuffer(bitmap, "test");
    }
}

TEST_F(ChatControls, ChatControlsAreOpaqueSoTheWorldDoesNotShowThroughThem)
{
    // Stands for the world drawn earlier, in a colour that a see-through control would leave
    // visible.
    std::fill(frame.begin(), frame.end(), 0x1234);
    RecordingChatGump* owner = Owner(10, 10, 50, 50);
    auto* border = EK_NEW ChatBorder(owner);
    EXPECT_FALSE(border->IsTransparent());
    EXPECT_TRUE(border->IsChatControl());
    // The bar is handed its owner as it is built and becomes its child, so no PutInGump call is
    // needed.
    EXPECT_FALSE((EK_NEW ChatScrollBar(owner))->IsTransparent());
    DrawScreen();
    // The owner's corner is at (10, 10) and the border lies at its origin. Its pixel of value 0 is
    // drawn as black and not skipped as transparent.
    EXPECT_EQ(capture.shown[10 * 640 + 10], 0);  // the border's one cleared pixel
    // Column 30 is 20 into the owner. The owner has no picture and no control covers this point,
    // so the world stays.
    EXPECT_EQ(capture.shown[10 * 640 + 30], 0x1234);
}

TEST_F(ChatControls, AClickAChatControlDoesNotHandleReachesItsParentAtTheSameScreenPoint)
{
    RecordingChatGump* owner = Owner(100, 50, 200, 100);
    auto* border = EK_NEW ChatBorder(owner);
    // The border covers x 120 to 179 and y 80 to 84 on the screen.
    border->Redraw(0, chatart::HORIZONTAL, 20, 30, 60);
    MouseManager::OnMove(125, 82);
    MouseManager::OnLButtonDown(125, 82);
    // The border holds the capture although the owner gets the click, so the release takes the
    // same way to the owner.
    EXPECT_EQ(MouseManager::pCapture, border);
    MouseManager::OnLButtonUp(127, 83);
    // In the owner's coordinates: 125 - 100 and 82 - 50. Within the border the same point is (5,
    // 2), so its place (20, 30) has been added back.
    EXPECT_EQ(owner->downs, (std::vector<RecordingChatGump::Press>{{25, 32}}));
    EXPECT_EQ(owner->ups, (std::vector<RecordingChatGump::Press>{{27, 33}}));
}

TEST_F(ChatControls, TheScrollBarSpansItsLengthWithTheArrowsAtItsEnds)
{
    RecordingChatGump* owner = Owner(0, 0, 200, 200);
    auto* bar = EK_NEW ChatScrollBar(owner);
    EXPECT_EQ(bar->pParent, owner);
    bar->SetDimensions(5, 7, 80);
    // The width is that of the track art; the height is the length asked for.
    EXPECT_EQ(bar->width, 12);
    EXPECT_EQ(bar->height, 80);
    // The track is 12 wide and the arrow 10, so x 2 sets the arrow against the right edge. The
    // thumb, also 10 wide, gets the same x.
    EXPECT_EQ(bar->upButton->x, 2);
    EXPECT_EQ(bar->upButton->y, 0);
    EXPECT_EQ(bar->downButton->y, 80 - 11);
    EXPECT_EQ(bar->thumb->x, 2);
    // The thumb starts right below the up arrow, which is 10 high.
    EXPECT_EQ(bar->thumb->travelMinY, 10);
    // At 61 the thumb's 8 rows end where the down arrow begins, at row 69.
    EXPECT_EQ(bar->thumb->travelMaxY, 80 - 11 - 8);
    EXPECT_EQ(BitmapAt(bar, 4, 20), PiecePixel(chatart::TRACK, 4, 20 % 9));
    // A total of 0 places the thumb as a total of 1 does: at the end of its travel.
    bar->SetScrollbarPos(5, 0);
    EXPECT_EQ(bar->thumb->y, bar->thumb->travelMaxY);
    bar->SetScrollbarPos(0, 60);
    EXPECT_EQ(bar->thumb->y, 10);
}

TEST_F(ChatControls, ATrackPressBelowTheThumbScrollsAndRepeatsExactlyAsTheDownArrow)
{
    RecordingChatGump* owner = Owner(100, 100, 200, 200);
    auto* bar = EK_NEW ChatScrollBar(owner);
    bar->SetDimensions(0, 0, 120);
    // Three times the delay, so that the hold outlasts the countdown and real repeats are
    // compared.
    const int ticks = 3 * CButtonGump::REPEAT_DELAY;
    // The bar is 120 high and its down arrow takes the last 11 rows, so 5 from the end is on the
    // arrow.
    const std::vector<int> byArrow = Hold(owner, 105, 100 + 120 - 5, ticks);
    // Guards the comparison below, which two empty records would also pass.
    ASSERT_GE(byArrow.size(), 3u);
    EXPECT_EQ(byArrow, std::vector<int>(byArrow.size(), 1));
    // Column 1 of the bar is left of the arrows and the thumb, which begin at column 2, so the
    // press lands on the bare track. Row 60 is below the thumb.
    EXPECT_EQ(Hold(owner, 101, 100 + 60, ticks), byArrow);
    EXPECT_EQ(bar->pressed, false);
    EXPECT_EQ(bar->downButton->curFrame, 0);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // Above the thumb the up arrow acts.
    bar->SetScrollbarPos(1, 1);
    // At 1 of 1 the thumb is at the end of its travel, 120 - 11 - 8 = 101, so row 40 is above it.
    // With no ticks the press alone reports, and 0 is the up direction.
    EXPECT_EQ(Hold(owner, 101, 100 + 40, 0), std::vector<int>{0});
}

TEST_F(ChatControls, AReleaseWithNoPressedArrowOnlyLetsTheCaptureGo)
{
    RecordingChatGump* owner = Owner(0, 0, 200, 200);
    auto* bar = EK_NEW ChatScrollBar(owner);
    bar->SetDimensions(0, 0, 100);
    // Sets up a capture without a press, so the bar has no arrow to let go of when the release
    // comes.
    MouseManager::SetCapture(bar);
    bar->HandleLButtonUp(3, 50);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(owner->buttons.empty());
    EXPECT_EQ(bar->upButton->curFrame, 0);
    EXPECT_EQ(bar->downButton->curFrame, 0);
}

TEST_F(ChatControls, DraggingTheThumbReportsItsPlaceToTheOwner)
{
    RecordingChatGump* owner = Owner(100, 100, 200, 200);
    auto* bar = EK_NEW ChatScrollBar(owner);
    bar->SetDimensions(0, 0, 100);
    // The thumb begins at (2, 10) in the bar, so this grabs it 2 down and 2 across.
    MouseManager::OnMove(104, 112);
    MouseManager::OnLButtonDown(104, 112);
    ASSERT_EQ(MouseManager::pCapture, bar->thumb);
    MouseManager::OnMove(104, 142);
    MouseManager::Update();
    MouseManager::OnLButtonUp(104, 142);
    // back() on an empty vector is undefined, so the test stops here if nothing was reported.
    ASSERT_FALSE(owner->thumbMoves.empty());
    // Moving down 30 puts the thumb 30 below the top of its travel. The total is the length of
    // that travel, 61... less its start: 81 - 10 = 71. The 0 is what the recording window stores
    // for a thumb move.
    EXPECT_EQ(owner->thumbMoves.back(), (RecordingChatGump::View{30, 100 - 11 - 8 - 10, 0}));
}

// The window as its pieces lay out: a border along the top and a scroll bar below it, the thumb
// 25 of 50 down its travel; the rest shows the world (0).
rendertest::Picture ReferenceBorderAndBar(int thumbY)
{
    // The bar's 85 rows and the border's 5 make up the height of 90.
    constexpr int W = 60, H = 90, LENGTH = 85;
    rendertest::Picture picture{W, H, std::vector<std::uint16_t>(W * H, 0)};
    const auto put = [&](int x, int y, std::uint16_t p) { picture.pixels[static_cast<std::size_t>(y * W + x)] = p; };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < W; ++x)
            put(x, y, PiecePixel(chatart::HORIZONTAL, x % 30, y));
    // The track goes down first, since the arrows and the thumb painted after it replace its
    // pixels.
    for (int y = 0; y < LENGTH; ++y)
        for (int x = 0; x < 12; ++x)
            put(x, 5 + y, PiecePixel(chatart::TRACK, x, y % 9));
    const auto piece = [&](int art, int px, int py, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                put(px + x, py + y, PiecePixel(art, x, y));
    };
    // Places are those of the bar's children, moved down by 5 because the bar starts under the
    // border.
    piece(chatart::UP, 2, 5, 10, 10);
    piece(chatart::DOWN, 2, 5 + LENGTH - 11, 10, 11);
    piece(chatart::THUMB, 2, 5 + thumbY, 10, 8);
    return picture;
}

TEST_F(ChatControls, ABorderOverAScrollBarMatchesItsGoldenPicture)
{
    RecordingChatGump* owner = Owner(200, 150, 60, 90);
    auto* bar = EK_NEW ChatScrollBar(owner);
    bar->SetDimensions(0, 5, 85);
    auto* border = EK_NEW ChatBorder(owner);
    border->Redraw(0, chatart::HORIZONTAL, 0, 0, 60);
    bar->SetScrollbarPos(25, 50);
    // Travel from 10 to 85 - 11 - 8 = 66: 57 places, half way down is 10 + 28.
    const rendertest::Picture expected = ReferenceBorderAndBar(38);
    // The golden file is held against the computed picture, and the drawn screen is then held
    // against the same picture, so both have to agree with it.
    EXPECT_TRUE(MatchesGolden(expected, "chat_border_scroll_bar"));
    DrawScreen();
    // Cuts the owner's rectangle out of the 640-wide screen.
    EXPECT_TRUE(Cut(capture.shown, 640, 200, 150, 60, 90) == expected);
}

}  // namespace
