// The status window and the health bars: the pictures of the full window, of the player's bar in
// war mode and poisoned, of a bar at 37 of 50 and of three docked bars, composed by the tests from
// the art; the dock sides by offset and taken edges; a group dragged past each edge of the screen;
// moving, closing and detaching groups, a ninth bar and bars outliving or outlived by their mobile
// (under the sanitizers); the rename field and its refusal.

#include <gtest/gtest.h>

#include <cstring>

#include "characterwindows.h"
#include "gui/inputcontrol.h"
#include "gui/waitinggump.h"
#include "ingame/statusgump.h"
#include "render/gumpart.h"

namespace {

using namespace charactertest;

// Serial of the first animal; animal i gets ANIMAL + i, so each has its own.
constexpr std::uint32_t ANIMAL = 0x00000202;

// Holds ten mobiles standing side by side and the helpers that open bars on them. The tests fill a
// window's status by hand and call AssembleFrames, so no status has to come from a server.
class StatusWindow : public CharacterWindowTest {
protected:
    StatusWindow()
    {
        for (std::uint32_t i = 0; i < std::size(animals); ++i) {
            animals[i] = EK_NEW CMobile(ANIMAL + i, sample::body::ANIMAL, 0);
            animals[i]->ToWorld(Coords(sample::START_X + 1 + static_cast<int>(i), sample::START_Y, 0));
        }
    }

    // A bar of a mobile with the pointer at (x, y), linked on top.
    CStatusGump* Open(CDynamicObj* mobile, int minimizedForm, int px = 300, int py = 200)
    {
        MouseManager::OnMove(px, py);
        auto* window = EK_NEW CStatusGump(mobile, minimizedForm);
        window->PutInGump(nullptr);
        return window;
    }
    // Opens a small bar, moves it to a known place and gives it 37 of 50 hit points.
    // AssembleFrames comes last because the picture is drawn from the status just filled in;
    // without it the frames would still show the earlier values.
    CStatusGump* Bar(int animal, int left, int top)
    {
        CStatusGump* bar = Open(animals[animal], 1);
        bar->x = left;
        bar->y = top;
        std::snprintf(bar->status.name, sizeof bar->status.name, "Beast %d", animal);
        bar->status.hitPoints = 37;
        bar->status.maxHitPoints = 50;
        bar->AssembleFrames();
        return bar;
    }

    // A press on a bar's opaque middle, moves to (x, y) in steps, a release.
    static void Drag(CStatusGump* bar, int toX, int toY)
    {
        // The grab point is half the width across and 2 pixels down. A bar therefore travels by
        // the target minus this point, which is why callers pass bar->x + width / 2 plus the
        // wanted shift, and likewise bar->y + 2 plus the shift.
        const int fromX = bar->x + bar->minWidth / 2, fromY = bar->y + 2;
        MouseManager::OnMove(fromX, fromY);
        MouseManager::OnLButtonDown(fromX, fromY);
        // Four equal steps, each followed by an Update. Multiplying before dividing makes the
        // fourth step land exactly on the target despite the integer division.
        for (int step = 1; step <= 4; ++step) {
            MouseManager::OnMove(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
            MouseManager::Update();
        }
        MouseManager::OnLButtonUp(toX, toY);
    }

    CMobile* animals[10] = {};
};

// The bar of another mobile as the tests paint it: its art, the hit-point bar filled to n, the name.
Painting OtherBar(const char* name, int hits, int maxHits)
{
    const RefImage art = SampleGump(CStatusGump::OTHER_BAR_ART);
    Painting bar(art.width, art.height);
    bar.Lay(CStatusGump::OTHER_BAR_ART, 0, 0);
    bar.Lay(CStatusGump::BAR_BACK_ART, CStatusGump::BAR_X, CStatusGump::OTHER_HITS_Y);
    // The fill is cut to whole pixels: 109 * 37 / 50 = 80.66 gives 80.
    const int n = static_cast<int>(109.0F * (static_cast<float>(hits) / static_cast<float>(maxHits)));
    // The two last arguments are the right and lower limits of the fill and are themselves not
    // painted. With BAR_X at 34 and n at 80 the right limit is 113, so column 112 is the last one
    // filled.
    bar.Lay(CStatusGump::FILL_ART, CStatusGump::BAR_X, CStatusGump::OTHER_HITS_Y, {}, CStatusGump::BAR_X - 1 + n,
            CStatusGump::OTHER_HITS_Y + 10);
    bar.Text(16, Painting::Baseline() + 14, name, CStatusGump::TEXT_HUE);
    return bar;
}

TEST_F(StatusWindow, TheFullWindowMatchesItsGoldenPicture)
{
    // Form 0 opens the full window, form 1 a bar. The full window's picture is in frames[0], a
    // bar's in frames[1].
    CStatusGump* window = Open(pPlayerObject, 0);
    EXPECT_EQ(window->minimized, 0);
    MOBILE_STATUS& s = window->status;
    std::strcpy(s.name, "Wanderer");
    s.strength = 45, s.dexterity = 35, s.intelligence = 20;
    s.hitPoints = 52, s.maxHitPoints = 60, s.mana = 12, s.maxMana = 20, s.stamina = 30, s.maxStamina = 35;
    s.gold = 1234, s.armor = 8, s.weight = 96;
    window->AssembleFrames();

    const RefImage art = SampleGump(CStatusGump::FULL_ART);
    Painting expected(art.width, art.height);
    expected.Lay(CStatusGump::FULL_ART, 0, 0);
    const int b = Painting::Baseline();
    const int hue = CStatusGump::TEXT_HUE;
    // The values stand in two columns, at x 86 and x 173, on rows 12 pixels apart from b + 62 to b
    // + 110; the name sits above them.
    expected.Text(86, b + 43, "Wanderer", hue);
    expected.Text(86, b + 98, "M", hue);
    expected.Text(86, b + 62, "45", hue);
    expected.Text(86, b + 74, "35", hue);
    expected.Text(86, b + 86, "20", hue);
    expected.Text(173, b + 62, "52/60", hue);
    expected.Text(173, b + 74, "12/20", hue);
    expected.Text(173, b + 86, "30/35", hue);
    expected.Text(173, b + 98, "1234", hue);
    expected.Text(86, b + 110, "8", hue);
    expected.Text(173, b + 110, "96", hue);
    // Two steps: the golden file checks the picture the test painted, then the window's frame is
    // checked against that picture. A failure of the first alone points at the art, the text
    // drawing or the golden file; a failure of the second points at the window.
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "status_window"));
    EXPECT_TRUE(FramePicture(window->frames[0].pBMP, art.width, art.height) == expected.picture);
}

TEST_F(StatusWindow, ThePlayersBarInWarModeAndPoisonedMatchesItsGoldenPicture)
{
    // War mode and poison are set on the mobile, not in the window's status, and before the bar is
    // opened and assembled.
    pPlayerObject->warMode = 1;
    pPlayerObject->status = CStatusGump::POISONED_BIT;
    CStatusGump* bar = Open(pPlayerObject, 1);
    std::strcpy(bar->status.name, "Wanderer");
    bar->status.hitPoints = 30, bar->status.maxHitPoints = 60;
    bar->status.mana = 12, bar->status.maxMana = 20;
    bar->status.stamina = 40, bar->status.maxStamina = 35;  // above the maximum: a full bar
    bar->AssembleFrames();

    const RefImage art = SampleGump(CStatusGump::WAR_BAR_ART);
    Painting expected(art.width, art.height);
    expected.Lay(CStatusGump::WAR_BAR_ART, 0, 0);
    // The expected fills, cut to whole pixels: 109 * 30 / 60 = 54.5 gives 54, 109 * 12 / 20 = 65.4
    // gives 65, and 40 of 35 is held at the full 109. Poison changes the art of the first row
    // only.
    const struct {
        int y, fill, n;
    } rows[] = {{12, CStatusGump::POISONED_FILL_ART, 54}, {25, CStatusGump::FILL_ART, 65}, {38, CStatusGump::FILL_ART, 109}};
    for (const auto& row : rows) {
        // The empty bar goes down first and the fill over it, so the background shows only to the
        // right of the fill.
        expected.Lay(CStatusGump::BAR_BACK_ART, 34, row.y);
        expected.Lay(row.fill, 34, row.y, {}, 33 + row.n, row.y + 10);
    }
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "player_bar_war_poisoned"));
    EXPECT_TRUE(FramePicture(bar->frames[1].pBMP, art.width, art.height) == expected.picture);
}

TEST_F(StatusWindow, ThePlayersHitPointFillFollowsTheStatusBits)
{
    // The last row sets both bits, 0x04 and 0x08, and expects the poisoned art, so poison takes
    // precedence over the other fill.
    const struct {
        std::uint8_t flags;
        int art;
    } cases[] = {{0, CStatusGump::FILL_ART},
                 {0x04, CStatusGump::POISONED_FILL_ART},
                 {0x08, CStatusGump::OTHER_FILL_ART},
                 {0x0C, CStatusGump::POISONED_FILL_ART}};
    CStatusGump* bar = Open(pPlayerObject, 1);
    std::strcpy(bar->status.name, "Wanderer");
    for (const auto& c : cases) {
        pPlayerObject->status = c.flags;
        bar->AssembleFrames();
        const std::uint16_t* frame = bar->frames[1].pBMP;
        const int w = BitmapWidth(frame);
        // Reads the top left pixel of the hit-point row, at column 34 of row 12, past the bitmap's
        // header words. It is compared with the top left pixel of the expected fill art; the flags
        // are printed when a case fails.
        EXPECT_EQ(frame[BITMAP_HEADER_WORDS + 12 * w + 34], GetGumpPixelAt(c.art, 0, 0)) << int{c.flags};
    }
}

TEST_F(StatusWindow, ABarAt37Of50IsFilledUpToX113)
{
    CStatusGump* bar = Bar(0, 10, 10);
    const Painting expected = OtherBar("Beast 0", 37, 50);
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "health_bar_37_of_50"));
    EXPECT_TRUE(FramePicture(bar->frames[1].pBMP, bar->minWidth, bar->minHeight) == expected.picture);
    const std::uint16_t* frame = bar->frames[1].pBMP;
    const int w = BitmapWidth(frame);
    // The edge of the fill seen from both sides. The bar begins at column 34, so column 112 is its
    // pixel 78 and must come from the fill; column 113 is pixel 79 and must come from the empty
    // bar.
    EXPECT_EQ(frame[BITMAP_HEADER_WORDS + 40 * w + 112], GetGumpPixelAt(CStatusGump::FILL_ART, 78, 2));
    EXPECT_EQ(frame[BITMAP_HEADER_WORDS + 40 * w + 113], GetGumpPixelAt(CStatusGump::BAR_BACK_ART, 79, 2));
}

TEST_F(StatusWindow, AnEmptyNameDrawsTheArtAlone)
{
    // Opened with Open, not Bar, because Bar would write a name. Hit points are set all the same,
    // to show that without a name not even the hit-point bar is drawn.
    CStatusGump* bar = Open(animals[0], 1);
    bar->status.hitPoints = 10;
    bar->status.maxHitPoints = 50;
    bar->AssembleFrames();
    Painting expected(bar->minWidth, bar->minHeight);
    expected.Lay(CStatusGump::OTHER_BAR_ART, 0, 0);
    EXPECT_TRUE(FramePicture(bar->frames[1].pBMP, bar->minWidth, bar->minHeight) == expected.picture);
}

TEST_F(StatusWindow, ThreeBarsDockedByDraggingMatchTheirGoldenPicture)
{
    CStatusGump* first = Bar(0, 100, 100);
    CStatusGump* second = Bar(1, 400, 300);
    CStatusGump* third = Bar(2, 400, 400);
    const int w = first->minWidth, h = first->minHeight;
    // Dropped 10 pixels right of the first bar's left edge and 3 lower: docked to its right.
    Drag(second, second->x + second->minWidth / 2 + (110 - 400), second->y + 2 + (103 - 300));
    // The bar was dropped at (110, 103), an offset of (10, 3), and snaps flush to the first bar's
    // right edge and level with its top.
    EXPECT_EQ(second->x, 100 + w);
    EXPECT_EQ(second->y, 100);
    ASSERT_EQ(second->groupHead, first);
    EXPECT_EQ(first->neighbour[CStatusGump::RIGHT], second);
    // Dropped just below the first: docked below it, and beside the second's lower edge.
    Drag(third, third->x + third->minWidth / 2 + (103 - 400), third->y + 2 + (110 - 400));
    // Dropped at (103, 110), an offset of (3, 10): the vertical part is larger, so this one snaps
    // below.
    EXPECT_EQ(third->x, 100);
    EXPECT_EQ(third->y, 100 + h);
    EXPECT_EQ(third->groupHead, first);
    EXPECT_EQ(first->neighbour[CStatusGump::BELOW], third);
    EXPECT_EQ(third->neighbour[CStatusGump::ABOVE], first);
    // The group's head also keeps its outermost members: the second bar reaches furthest right,
    // the third furthest down.
    EXPECT_EQ(first->rightmost, second);
    EXPECT_EQ(first->bottommost, third);

    DrawScreen();
    // Room for two bars by two. No bar covers the lower right quarter, so the screen has to match
    // an unpainted Painting there.
    Painting expected(2 * w, 2 * h);
    const struct {
        const char* name;
        int x, y;
    } bars[] = {{"Beast 0", 0, 0}, {"Beast 1", w, 0}, {"Beast 2", 0, h}};
    for (const auto& bar : bars) {
        const Painting one = OtherBar(bar.name, 37, 50);
        // Pixels of value 0 are skipped as see-through, so laying one bar leaves the others'
        // pixels alone. The target is 2 * w wide, hence the row step of 2 * w beside the source's
        // w.
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
                if (const std::uint16_t p = one.picture.pixels[static_cast<std::size_t>(row * w + column)]; p != 0)
                    expected.picture.pixels[static_cast<std::size_t>((bar.y + row) * 2 * w + bar.x + column)] = p;
    }
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "three_docked_bars"));
    // The cut starts at (100, 100), where the first bar stands, so the positions in the table
    // above count from that corner.
    EXPECT_TRUE(guitest::Cut(frame, WIDTH, 100, 100, 2 * w, 2 * h) == expected.picture);
}

// The offset is the moving bar's position minus the other's; one edge of the other bar can be
// marked as taken.
struct DockCase {
    int dx, dy;
    CStatusGump::Edge taken;  // NUM_EDGES: none
    CStatusGump::Side side;
};

TEST_F(StatusWindow, TheDockSideFollowsTheOffsetAndTheFreeEdges)
{
    CStatusGump* other = Bar(0, 200, 200);
    CStatusGump* blocker = Bar(1, 0, 0);
    CStatusGump* moving = Bar(2, 0, 0);
    const int w = moving->minWidth, h = moving->minHeight;
    using S = CStatusGump;
    // The larger offset picks the axis, its sign the side; equal offsets, (0, 0) included, go
    // below. A taken edge refuses only its own side and offers no other instead: (10, 3) with
    // RIGHT taken gives NO_SIDE, with LEFT taken RIGHT_OF. The bars must also overlap: an offset
    // of w or -h no longer docks, w - 1 and 1 - h still do.
    const DockCase cases[] = {
        {10, 3, S::NUM_EDGES, S::RIGHT_OF},   {-10, 3, S::NUM_EDGES, S::LEFT_OF},
        {3, 10, S::NUM_EDGES, S::BELOW_OF},   {3, -10, S::NUM_EDGES, S::ABOVE_OF},
        {5, 5, S::NUM_EDGES, S::BELOW_OF},    {0, 0, S::NUM_EDGES, S::BELOW_OF},
        {10, 3, S::RIGHT, S::NO_SIDE},        {10, 3, S::LEFT, S::RIGHT_OF},
        {3, -10, S::ABOVE, S::NO_SIDE},       {-10, 3, S::LEFT, S::NO_SIDE},
        {w, 0, S::NUM_EDGES, S::NO_SIDE},     {w - 1, 0, S::NUM_EDGES, S::RIGHT_OF},
        {0, -h, S::NUM_EDGES, S::NO_SIDE},    {0, 1 - h, S::NUM_EDGES, S::ABOVE_OF},
    };
    for (const DockCase& c : cases) {
        // Each case starts with all edges free, so only its own taken edge counts.
        std::fill(std::begin(other->neighbour), std::end(other->neighbour), nullptr);
        if (c.taken != S::NUM_EDGES)
            other->neighbour[c.taken] = blocker;
        moving->x = other->x + c.dx;
        moving->y = other->y + c.dy;
        EXPECT_EQ(moving->AttachesAt(other), c.side) << c.dx << ", " << c.dy << " taken " << c.taken;
    }
    // The link to the blocker is one-sided, as the blocker has none back. It is removed before the
    // windows close, so nothing follows it as though the two were a real group.
    std::fill(std::begin(other->neighbour), std::end(other->neighbour), nullptr);
}

TEST_F(StatusWindow, AGroupDraggedPastAnEdgeKeepsItsOuterBarsOnTheScreen)
{
    CStatusGump* left = Bar(0, 200, 200);
    CStatusGump* right = Bar(1, 0, 0);
    // Sets by hand what a drag would have found, candidate, side and position, and lets the button
    // release do the joining.
    right->dockCandidate = left;
    right->dockSide = CStatusGump::RIGHT_OF;
    right->x = left->x + left->minWidth;
    right->y = left->y;
    right->HandleLButtonUp(0, 0);
    ASSERT_TRUE(right->InGroup());
    const int w = left->minWidth, h = left->minHeight;
    // Pressed near one end of the left bar, the pointer taken straight to the screen's edge (a
    // target of -1 keeps that coordinate of the pointer).
    const struct {
        const char* edge;
        int pressX, pressY;
        int toX, toY;
        int leftX, topY;
    } drags[] = {
        {"right", 5, 2, WIDTH - 1, -1, WIDTH - 51 - w, 200},
        {"left", w - 5, 2, 0, -1, 50 - w, 200},
        {"bottom", w - 5, 2, -1, HEIGHT - 1, 50 - w, HEIGHT - 51},
        {"top", w - 5, h - 3, -1, 0, 50 - w, 50 - h},
    };
    for (const auto& d : drags) {
        const int fromX = left->x + d.pressX, fromY = left->y + d.pressY;
        const int toX = d.toX < 0 ? fromX : d.toX, toY = d.toY < 0 ? fromY : d.toY;
        MouseManager::OnMove(fromX, fromY);
        MouseManager::OnLButtonDown(fromX, fromY);
        // One jump with a single Update, unlike Drag's four steps, so the limit has to hold for a
        // large move as well.
        MouseManager::OnMove(toX, toY);
        MouseManager::Update();
        MouseManager::OnLButtonUp(toX, toY);
        EXPECT_EQ(left->x, d.leftX) << d.edge;
        EXPECT_EQ(left->y, d.topY) << d.edge;
        EXPECT_EQ(right->x, left->x + w) << d.edge << ": the group moves as one";
        EXPECT_EQ(right->y, left->y) << d.edge;
    }
}

TEST_F(StatusWindow, AGroupMovesClosesAndLetsABarGoAsOne)
{
    CStatusGump* a = Bar(0, 100, 100);
    CStatusGump* b = Bar(1, 400, 300);
    CStatusGump* c = Bar(2, 400, 400);
    const int w = a->minWidth, h = a->minHeight;
    // Dropped at an offset of (5, 1), so b docks to the right of a; c below gets (1, 5) and docks
    // under a.
    Drag(b, b->x + w / 2 + (105 - 400), b->y + 2 + (101 - 300));
    Drag(c, c->x + w / 2 + (101 - 400), c->y + 2 + (105 - 400));
    ASSERT_EQ(c->groupHead, a);
    // Dragging the last bar moves all three.
    Drag(c, c->x + w / 2 + 30, c->y + 2 + 20);
    EXPECT_EQ(a->x, 130);
    EXPECT_EQ(a->y, 120);
    EXPECT_EQ(b->x, 130 + w);
    EXPECT_EQ(c->y, 120 + h);
    // A double click takes the head out; the others stay a group under the second.
    guitest::testNow += 1000;
    Click(a->x + w / 2, a->y + 2);
    guitest::testNow += 100;
    Click(a->x + w / 2, a->y + 2);
    MouseManager::OnLButtonUp(a->x + w / 2, a->y + 2);
    EXPECT_FALSE(a->InGroup());
    EXPECT_EQ(b->groupHead, b);
    // c was docked to a and not to b, yet both stay together: membership goes by groupHead and
    // does not need a neighbour link between the two.
    EXPECT_EQ(c->groupHead, b);
    EXPECT_EQ(b->neighbour[CStatusGump::LEFT], nullptr);
    EXPECT_EQ(c->neighbour[CStatusGump::ABOVE], nullptr);
    // A right click on one bar of the group closes the group.
    MouseManager::OnMove(c->x + w / 2, c->y + 2);
    MouseManager::OnRButtonDown(c->x + w / 2, c->y + 2);
    MouseManager::OnRButtonUp(c->x + w / 2, c->y + 2);
    // b and c are gone at this point and their pointers stale; only a, which had left the group,
    // is still open.
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{a});
    EXPECT_EQ(numStatusGumps, 1);
    EXPECT_EQ(animals[1]->windows[0], nullptr);
}

TEST_F(StatusWindow, ANinthBarClosesTheOldest)
{
    std::vector<CStatusGump*> bars;
    for (int i = 0; i < 9; ++i)
        bars.push_back(Bar(i, 10 * i, 10 * i));
    EXPECT_EQ(numStatusGumps, 8);
    // The list is ordered from oldest to newest and moves down by one when the oldest closes.
    // bars[0] points at a closed window and must not be used.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(statusGumps[i], bars[static_cast<std::size_t>(i + 1)]);
    EXPECT_EQ(animals[0]->windows[0], nullptr) << "the closed bar left its mobile's slot";
    EXPECT_EQ(TopLevel().size(), 8u);
    // The player's own window is never counted.
    Open(pPlayerObject, 0);
    EXPECT_EQ(numStatusGumps, 8);
}

TEST_F(StatusWindow, BarsAndTheirMobilesGoInEitherOrder)
{
    // Both bars belong to the same mobile, so they take its window slots 0 and 1 in the order of
    // opening.
    CStatusGump* first = Bar(0, 10, 10);
    CStatusGump* second = Bar(0, 10, 100);
    EXPECT_EQ(animals[0]->windows[0], first);
    EXPECT_EQ(animals[0]->windows[1], second);
    delete first;
    // Deleting a bar empties its own slot only; the second bar is not moved up.
    EXPECT_EQ(animals[0]->windows[0], nullptr);
    EXPECT_EQ(animals[0]->windows[1], second);
    animals[0]->Release();
    EXPECT_EQ(TopLevel().size(), 0u) << "the mobile's bars close with it";
    EXPECT_EQ(numStatusGumps, 0);
}

TEST_F(StatusWindow, TheNameFieldRefusesAnUnacceptableName)
{
    CStatusGump* bar = Bar(0, 10, 10);
    bar->MakeNameEditable();
    ASSERT_NE(bar->nameField, nullptr);
    // The name moves into the field: while it is being edited the status holds an empty name.
    EXPECT_STREQ(bar->nameField->text, "Beast 0");
    EXPECT_STREQ(bar->status.name, "");
    bar->nameField->SetText("Lord Rex");
    bar->HandleEnter();
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    // The cast relies on the refusal being shown in a CWaitingGump, which is the modal window at
    // this point.
    EXPECT_STREQ(static_cast<CWaitingGump*>(CGumpManager::modalGump)->text, "Unacceptable name.");
    EXPECT_NE(bar->nameField, nullptr) << "the field stays for a correction";
}

}  // namespace
