// Dirty rectangles on the ring frame buffer: the disjoint list, its split at the ring's wrap, its
// limit, scrolling, the background picture and the death fade.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "render/deathfade.h"
#include "net/clientsock.h"
#include "render/gumpart.h"
#include "testserver.h"
#include "world/dynamicobj.h"
#include "world/mobile.h"
#include "world/obj.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

// Only the first num_dirty_rects entries of the global array are live; what follows is left over.
std::vector<RECT> Listed()
{
    return std::vector<RECT>(dirty_rects, dirty_rects + num_dirty_rects);
}

// Overlapping parts count twice, so the sum equals the covered area only for a disjoint list. The
// tests use this to detect both gaps and overlaps.
long Area(const std::vector<RECT>& rects)
{
    long area = 0;
    for (const RECT& r : rects)
        area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

// Takes view coordinates with right and bottom exclusive, and goes through the public entry, which
// clips to the view and splits at the ring's wrap.
void Mark(int left, int top, int right, int bottom)
{
    const RECT r{left, top, right, bottom};
    DirtyRect(&r);
}

// Gives each test a 640 x 480 frame of its own. As saved is built before UseFrame runs, it sees
// the state that was in force before the test.
class DirtyRects : public testing::Test {
protected:
    DirtyRects() { UseFrame(frame, 640, 480); }

    std::vector<std::uint16_t> frame;
    SavedFrameState saved;
};

TEST_F(DirtyRects, TheListStaysDisjoint)
{
    Mark(10, 10, 50, 50);
    Mark(10, 10, 50, 50);
    EXPECT_EQ(num_dirty_rects, 1);
    // Together the marks cover columns 10 to 70 and rows 10 to 50, so 60 * 40 pixels must be
    // listed, with the shared 20 columns counted once.
    Mark(30, 10, 70, 50);  // half over the first
    EXPECT_EQ(Area(Listed()), 40L * 60);
    Mark(0, 0, 100, 100);  // over both
    EXPECT_EQ(Area(Listed()), 100L * 100);
    const std::vector<RECT> rects = Listed();
    // Rectangles that merely touch are allowed, since right and bottom are exclusive; hence the
    // strict comparisons.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const RECT& a = rects[i];
            const RECT& b = rects[j];
            EXPECT_FALSE(a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom);
        }
}

TEST_F(DirtyRects, MarksAreClippedToTheViewOrIgnored)
{
    // Only this mark reaches into the view and is cut to its corner. The next two begin exactly at
    // the right and bottom edges, which are already outside.
    Mark(-20, -20, 10, 10);
    Mark(640, 0, 700, 10);
    Mark(0, 480, 10, 500);
    Mark(5, 5, 5, 50);  // empty
    EXPECT_EQ(Listed(), (std::vector<RECT>{{0, 0, 10, 10}}));
}

TEST_F(DirtyRects, ARectangleOverTheRingsWrapIsSplit)
{
    drawOffset = 1000;  // the wrap lies at view index 306200: row 478, column 280
    Mark(0, 470, 640, 480);
    // View pixel (280, 478) is the first one stored at the start of the memory. Left of column 280
    // the break therefore falls between rows 478 and 479, right of it between 477 and 478. Cutting
    // there leaves four pieces, each of which can be walked row by row without wrapping.
    EXPECT_EQ(Listed(), (std::vector<RECT>{{0, 470, 280, 479}, {280, 470, 640, 478}, {280, 478, 640, 480},
                                           {0, 479, 280, 480}}));
    num_dirty_rects = 0;
    // These rows end long before the wrap, so the mark stays in one piece. Setting the count to 0
    // is enough to empty the list.
    Mark(0, 0, 640, 100);
    EXPECT_EQ(Listed(), (std::vector<RECT>{{0, 0, 640, 100}}));
    num_dirty_rects = 0;
    Mark(300, 470, 400, 480);  // right of the wrap's column: two pieces at row 478
    EXPECT_EQ(Listed(), (std::vector<RECT>{{300, 470, 400, 478}, {300, 478, 400, 480}}));
}

TEST_F(DirtyRects, MoreRectanglesThanTheLimitRepaintTheWholeView)
{
    // The marks are single pixels two apart in both directions, so none overlap and each adds
    // exactly one entry.
    for (int i = 0; i < DIRTY_RECT_LIMIT; ++i)
        Mark(2 * (i % 300), 2 * (i / 300), 2 * (i % 300) + 1, 2 * (i / 300) + 1);
    EXPECT_EQ(num_dirty_rects, DIRTY_RECT_LIMIT);
    EXPECT_EQ(fScreenInvalid, 0);
    // A full list is still valid; it is the next mark that replaces it with one rectangle for the
    // whole view and sets fScreenInvalid. Marks after that add nothing, as everything is repainted
    // anyway.
    Mark(0, 100, 1, 101);
    EXPECT_EQ(fScreenInvalid, 1);
    EXPECT_EQ(Listed(), (std::vector<RECT>{{0, 0, 640, 480}}));
    Mark(0, 200, 5, 205);
    EXPECT_EQ(num_dirty_rects, 1);
}

// The disjoint list as a walk of every listed rectangle makes it, each new one searched against all
// listed before it: the reference for the list's own, indexed search.
class ReferenceList {
public:
    // Where r overlaps a listed rectangle, only the parts outside that one are added, each by a
    // further call. For a listed {10, 10, 50, 50} and r {30, 10, 70, 50}, only {50, 10, 70, 50} is
    // new. The order of the pieces matters, because the test compares the lists entry by entry.
    void Add(const RECT& r, std::size_t from = 0)
    {
        // A rectangle wholly outside the view or without area is ignored, but one that is partly
        // outside is kept uncut, unlike a mark made through DirtyRect.
        if (invalid || r.left >= width || r.right < 1 || r.top >= height || r.bottom < 1 || r.right <= r.left ||
            r.bottom <= r.top)
            return;
        // The limit is tested before the search, so a full list turns invalid even for a rectangle
        // that is already covered. Pieces still waiting in outer calls then return at once because
        // invalid is set.
        if (rects.size() >= limit) {
            rects = {RECT{0, 0, width, height}};
            invalid = true;
            return;
        }
        const auto overlaps = [&r](const RECT& e) {
            return r.right > e.left && r.left < e.right && r.bottom > e.top && r.top < e.bottom;
        };
        const auto found = std::find_if(rects.begin() + static_cast<std::ptrdiff_t>(from), rects.end(), overlaps);
        if (found == rects.end()) {
            rects.push_back(r);
            return;
        }
        // This must be a copy: the calls below append to rects, which may move its storage.
        const RECT e = *found;
        // Entries before the found one do not overlap r, so they cannot overlap a part of it
        // either, and the pieces are searched only against later entries.
        const std::size_t next = static_cast<std::size_t>(found - rects.begin()) + 1;
        // The left and right pieces span only the rows shared with e, while the top and bottom
        // pieces take r's full width. The four therefore never overlap each other.
        const int top = std::max(r.top, e.top), bottom = std::min(r.bottom, e.bottom);
        if (e.left > r.left)
            Add({r.left, top, e.left, bottom}, next);
        if (e.right < r.right)
            Add({e.right, top, r.right, bottom}, next);
        if (e.top > r.top)
            Add({r.left, r.top, r.right, e.top}, next);
        if (e.bottom < r.bottom)
            Add({r.left, e.bottom, r.right, r.bottom}, next);
    }

    // Shifts every entry, cuts it to the view and drops what has left it. The remaining order is
    // kept, and a disjoint list stays disjoint.
    void Move(int dx, int dy)
    {
        std::vector<RECT> kept;
        for (const RECT& r : rects) {
            const RECT moved{std::max(r.left + dx, 0), std::max(r.top + dy, 0), std::min(r.right + dx, width),
                             std::min(r.bottom + dy, height)};
            if (moved.right > moved.left && moved.bottom > moved.top)
                kept.push_back(moved);
        }
        rects = kept;
    }

    std::vector<RECT> rects;
    std::size_t limit = DIRTY_RECT_LIMIT;
    bool invalid = false;
    int width = 640;
    int height = 480;
};

// Random marks, most of them small and crowded so that they overlap, some across the whole view
// or reaching past its edges, with moves of the list and the list emptied or cut short from
// outside in between: after every step the list is the reference's, rectangle for rectangle.
TEST_F(DirtyRects, TheIndexedSearchListsWhatAWalkOfTheWholeListLists)
{
    // The fixed seed repeats the same sequence on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(35);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (const bool ghosts : {false, true}) {
        // While ghosts are being removed the list may grow to MAX_DIRTY_RECTS, so the reference
        // gets the same limit.
        removingGhostObjects = ghosts ? 1 : 0;
        num_dirty_rects = 0;
        ReferenceList reference;
        reference.limit = ghosts ? MAX_DIRTY_RECTS : DIRTY_RECT_LIMIT;
        for (int step = 0; step < (ghosts ? 6000 : 20000); ++step) {
            const int what = between(0, 99);
            if (what < 2) {
                const int dx = between(-40, 40), dy = between(-40, 40);
                FixRects(dx, dy);
                if (!reference.invalid)
                    reference.Move(dx, dy);
            } else if (what < 4) {
                // Cuts the list by its count alone, as outside code can, so the indexed search
                // must not find entries beyond the new end.
                num_dirty_rects = between(0, num_dirty_rects);
                reference.rects.resize(static_cast<std::size_t>(num_dirty_rects));
            } else {
                const bool wide = between(0, 19) == 0;
                // The ranges reach past every edge and the sizes may be zero or negative, so
                // ignored and partly outside rectangles occur too.
                const int left = between(-60, 680), top = between(-60, 520);
                const int width = wide ? between(-5, 900) : between(-2, 60);
                const int height = wide ? between(-5, 700) : between(-2, 60);
                const RECT r{left, top, left + width, top + height};
                // Goes below DirtyRect so that the rectangle arrives uncut, just as the reference
                // receives it.
                DirtyRect_Internal(&r);
                reference.Add(r);
            }
            // An assertion that stops the test, since after the first difference every later step
            // would differ as well.
            ASSERT_EQ(Listed(), reference.rects) << "step " << step << (ghosts ? " removing ghosts" : "");
            ASSERT_EQ(fScreenInvalid != 0, reference.invalid) << "step " << step;
            if (reference.invalid) {
                fScreenInvalid = 0;
                num_dirty_rects = 0;
                // Starts again with an empty list and the same limit; the members not named here
                // return to their defaults, so invalid is false.
                reference = ReferenceList{{}, reference.limit};
            }
        }
    }
    removingGhostObjects = 0;
}

TEST_F(DirtyRects, ScrollingMovesTheRingAndDirtiesWhatComesIntoView)
{
    Mark(100, 100, 110, 110);
    frame.assign(frame.size(), 0x1234);
    // The picture moves 5 left and 7 down, which the ring does by moving its start back by 7 * 640
    // - 5 = 4475 pixels. From 0 that wraps to 307200 - 4475 = 302725, which is column 5 of row
    // 473.
    ShiftScreen(-5, 7);
    EXPECT_EQ(drawOffset, 640 * 480 - (7 * 640 - 5));
    EXPECT_EQ(drawOffsetX, drawOffset % 640);
    EXPECT_EQ(drawOffsetY, drawOffset / 640);
    // The moved mark, then the strips that came into view (the right one split at the wrap).
    EXPECT_EQ(Listed().front(), (RECT{95, 107, 105, 117}));
    // The moved mark has 100 pixels, the right strip 5 * 480 and the top strip 635 * 7. The corner
    // shared by the strips is counted once.
    EXPECT_EQ(Area(Listed()), 100 + 5L * 480 + 635L * 7);
    // The memory the new strips show was cleared; everything else kept its pixels.
    int wrong = 0;
    // Reads each view pixel through the ring. The 5 right columns and 7 top rows must be 0, and
    // all the rest must still hold the fill value.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint16_t shown = frame[static_cast<std::size_t>((drawOffset + y * 640 + x) % (640 * 480))];
            wrong += shown != (x >= 635 || y < 7 ? 0 : 0x1234) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    // The opposite scroll adds the 4475 pixels back, and the offset wraps to 0 again.
    ShiftScreen(5, -7);
    EXPECT_EQ(drawOffset, 0);
}

TEST_F(DirtyRects, AfterAnInvalidationScrollingDoesNothingMore)
{
    // The whole view is already due for repainting, so a scroll has no pixels worth keeping and
    // must leave both offset and list alone.
    InvalidateScreen();
    const int offset = drawOffset;
    ShiftScreen(-3, 0);
    EXPECT_EQ(drawOffset, offset);
    EXPECT_EQ(Listed(), (std::vector<RECT>{{0, 0, 640, 480}}));
}

TEST_F(DirtyRects, TheGameAreaIsClearedFromTheRingOffset)
{
    frame.assign(frame.size(), 0x1111);
    // Only ten pixels lie between the offset and the end of the memory, so a clear that did not
    // wrap would miss the rest or run past the end.
    drawOffset = 640 * 480 - 10;
    ClearGameArea();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint16_t p) { return p == 0; }));
}

class DeathFade : public DirtyRects {};

TEST_F(DeathFade, ThirtyOneStepsTurnTheViewBlack)
{
    frame.assign(frame.size(), 0x7FFF);
    fadingScreen = 1;
    // The old pointer is kept to tell when the death text appears: step 15 must replace it, not
    // step 14.
    CBarkGump* const before = CGumpManager::pNullBarks;
    for (int step = 1; step <= 14; ++step)
        DeathFadeStep();
    // 0x421 is one unit in each 5-bit component, so after 14 steps each has gone from 31 to 17.
    EXPECT_EQ(frame[0], 0x7FFF - 14 * 0x421);
    EXPECT_EQ(CGumpManager::pNullBarks, before);
    DeathFadeStep();
    ASSERT_NE(CGumpManager::pNullBarks, before);
    EXPECT_STREQ(CGumpManager::pNullBarks->text.chars(), "You are dead.");
    // fadingScreen starts at 1 and grows by one a step, so it reads 31 after 30 steps. The 31st
    // takes the last unit from each component, resets the counter to 0 and asks for a full
    // repaint.
    for (int step = 16; step < 31; ++step)
        DeathFadeStep();
    EXPECT_EQ(fadingScreen, 31);
    DeathFadeStep();
    EXPECT_EQ(fadingScreen, 0);
    EXPECT_EQ(fScreenInvalid, 1);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint16_t p) { return p == 0; }));
    delete CGumpManager::pNullBarks;
}

TEST_F(DeathFade, ComponentsOf565FadeInTheirOwnPlaces)
{
    use565 = true;
    frame.assign(frame.size(), 0xFFFF);
    fadingScreen = 1;
    DeathFadeStep();
    // In 565 one step takes 0x0800 from red, 0x0040 from green and 1 from blue. Green has six
    // bits, so its step is two of its own units.
    EXPECT_EQ(frame[0], 0xFFFF - 0x0800 - 0x0040 - 1);
    frame.assign(frame.size(), 0x0020);  // the lowest green bit alone is no unit of green
    DeathFadeStep();
    EXPECT_EQ(frame[0], 0x0020);
}

// Runs the fade from its first step to its end; the death text it shows is deleted.
void FadeToTheEnd()
{
    CBarkGump* const before = CGumpManager::pNullBarks;
    fadingScreen = 1;
    while (fadingScreen != 0)
        DeathFadeStep();
    if (CGumpManager::pNullBarks != before)
        delete CGumpManager::pNullBarks;
}

TEST_F(DeathFade, ItsEndAsksToPlayAsAGhostOnlyWhenTheSettingSaysSo)
{
    const bool assumedBefore = assumePlayAsGhost;
    for (const bool assume : {true, false}) {
        testserver::Scenario scenario;
        std::string error;
        // Without the setting the client sends nothing, and the server sees the connection close.
        const std::string expected = assume ? "expect 2c 2c 02\n" : "";
        ASSERT_TRUE(testserver::ParseScenario("listen login\naccept login\nseed\n" + expected + "wait-close\n",
                                              scenario, error))
            << error;
        testserver::TestServer server(std::move(scenario));
        // Listening starts before the thread does, so the port is known and open when the client
        // connects.
        ASSERT_TRUE(server.Listen()) << server.Failure();
        bool played = false;
        // The server needs its own thread because the client side runs here. Its result, played,
        // may be read only after the join.
        std::thread run([&] { played = server.Run(8000); });
        assumePlayAsGhost = assume;
        // The socket must be in place before the fade runs, as the fade's last step queues the
        // request on it.
        CApp::pSock = EK_NEW CClientSock;
        ASSERT_EQ(CApp::pSock->Connect(0x7F000001u, server.Port("login")), 1);
        FadeToTheEnd();
        // The two bytes, 2c 02, are still waiting in the output here; ForceAllSend below hands
        // them on.
        EXPECT_EQ(CApp::pSock->OutputCount(), assume ? 2 : 0) << assume;
        CApp::pSock->ForceAllSend();
        // Deleting the socket closes the connection that the script's wait-close waits for, so it
        // has to come before the join.
        delete CApp::pSock;
        CApp::pSock = nullptr;
        run.join();
        EXPECT_TRUE(played) << assume << ": " << server.Failure();
        EXPECT_EQ(server.Packets().size(), assume ? 1u : 0u) << assume;
    }
    assumePlayAsGhost = assumedBefore;
}

// The whole world view, and what one moving item repaints in it.
class DirtyWorld : public WorldFrame {};

TEST_F(DirtyWorld, MovingAnItemRepaintsOnlyItsOldAndNewRectangles)
{
    EnterAt(sample::START_X, sample::START_Y, 0);
    CDynamicObj* chest = NewDynamicObj(0x40000002, sample::item::CHEST, 0);
    chest->ToWorld(Coords(sample::START_X + 1, sample::START_Y - 1, 0));
    // Paints the new chest and empties the list, so that what is listed later comes from the move
    // alone.
    UpdateDirtyRects();
    const Picture before = View();
    // A copy, since adding the chest again at its new place changes its rectangle.
    const RECT oldRect = chest->rect;
    // The chest leaves the draw list while its position is still the old one and returns after the
    // change, so the old and the new rectangle are both marked.
    chest->RemoveFromDrawList();
    chest->locX = static_cast<std::int16_t>(chest->locX + 1);
    chest->AddToDrawList();
    const RECT newRect = chest->rect;
    // An object's rectangle is in screen coordinates of the world, while the dirty list counts
    // from the view's corner.
    const auto view = [](const RECT& r) {
        return RECT{r.left - theScreenX, r.top - theScreenY, r.right - theScreenX, r.bottom - theScreenY};
    };
    const RECT oldView = view(oldRect), newView = view(newRect);
    // The two rectangles may overlap, and the disjoint list holds the shared part once. The inner
    // max calls give 0 when they are apart.
    const long overlap = std::max(0, std::min(oldView.right, newView.right) - std::max(oldView.left, newView.left)) *
                         static_cast<long>(std::max(0, std::min(oldView.bottom, newView.bottom) -
                                                          std::max(oldView.top, newView.top)));
    EXPECT_EQ(Area(Listed()), Area({oldView}) + Area({newView}) - overlap);
    UpdateDirtyRects();
    const Picture after = View();
    const Difference changed = Compare(before, after);
    EXPECT_GT(changed.count, 0);
    // Pixels may differ only within the box around both rectangles, and the partial repaint must
    // finally match a full one.
    EXPECT_GE(changed.box.left, std::min(oldView.left, newView.left));
    EXPECT_LE(changed.box.right, std::max(oldView.right, newView.right));
    EXPECT_GE(changed.box.top, std::min(oldView.top, newView.top));
    EXPECT_LE(changed.box.bottom, std::max(oldView.bottom, newView.bottom));
    EXPECT_EQ(Compare(after, FullRepaint()).count, 0);
    chest->Release();
}

// A tall post and a person reach up over the cells behind their own. A repaint of a rectangle
// that only those cells' land lies under must still draw them, before and after a walk of the
// draw list has measured the cells' bounds, and after the person moved.
TEST_F(DirtyWorld, ARepaintDrawsWhatReachesInFromANeighbouringCell)
{
    EnterAt(sample::START_X, sample::START_Y, 0);
    CObj* post = NewStaticObj(sample::item::WALL_POST);
    post->ToWorld(Coords(sample::START_X + 2, sample::START_Y + 2, 0));
    auto* person = EK_NEW CMobile(0x2000, sample::body::HUMAN, 0);
    person->ToWorld(Coords(sample::START_X - 2, sample::START_Y + 1, 0));
    // Overwrites the top 8 rows with a false colour and marks only those, so anything the repaint
    // fails to draw remains visible as a difference from the full repaint.
    const auto repaintTopOf = [this](const CDrawItem* tall) {
        // The top rows of the picture, two cells and more above the cell's own diamond.
        const RECT top{tall->rect.left - theScreenX, tall->rect.top - theScreenY, tall->rect.right - theScreenX,
                       tall->rect.top - theScreenY + 8};
        for (int y = top.top; y < top.bottom; ++y)
            for (int x = top.left; x < top.right; ++x)
                frame[static_cast<std::size_t>((drawOffset + y * screenWidth + x) % (screenWidth * screenHeight))] =
                    0x1234;
        DirtyRect(&top);
        UpdateDirtyRects();
    };
    // The first repaint happens before FullRepaint has walked the draw list, the later ones after
    // it, so both states of the cells' bounds are covered.
    for (int round = 0; round < 2; ++round)
        for (const CDrawItem* tall : {static_cast<const CDrawItem*>(post), static_cast<const CDrawItem*>(person)}) {
            repaintTopOf(tall);
            const Picture repainted = View();
            EXPECT_EQ(Compare(repainted, FullRepaint()).count, 0) << round;
        }
    // Confirms that the post is tall enough for its top rows to lie well above its own cell; a
    // shorter picture would prove nothing.
    ASSERT_GE(post->rect.bottom - post->rect.top, 2 * 44);
    person->RemoveFromDrawList();
    person->locY = static_cast<std::int16_t>(person->locY - 1);
    person->AddToDrawList();
    // The move's own marks are painted first, so the next repaint covers nothing but the top rows.
    UpdateDirtyRects();
    repaintTopOf(person);
    const Picture repainted = View();
    EXPECT_EQ(Compare(repainted, FullRepaint()).count, 0);
    delete person;
}

TEST_F(DirtyWorld, UnderABackgroundPictureTheWorldIsNotDrawn)
{
    EnterAt(sample::START_X, sample::START_Y, 0);
    SetBackgroundGump(sample::gump::BACKGROUND);
    UpdateDirtyRects();
    const Picture background = View();
    EXPECT_EQ(background.pixels[0], GetGumpPixelAt(sample::gump::BACKGROUND, 0, 0));
    // With a background picture set, the mark is taken off the list without the world being drawn
    // over the picture.
    Mark(0, 0, 100, 100);
    UpdateDirtyRects();
    EXPECT_EQ(num_dirty_rects, 0);
    EXPECT_EQ(View(), background);
    // Clearing the picture must itself cause a repaint, as no mark is made before the next update.
    ClearBackgroundGump();
    UpdateDirtyRects();
    EXPECT_NE(Compare(View(), background).count, 0);
}

}  // namespace
