// The mouse manager: the cursor table and the pictures prepared from the sample cursor art, the
// cursor chosen by mode, direction, distance and war, the wait count, the popup-help hovering and
// its answer, and invalid capture windows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "datagen/artpictures.h"
#include "gui/helpgump.h"
#include "guitest.h"
#include "render/bitmapbuffer.h"
#include "render/drawmanager.h"
#include "render/skipdrawhandler.h"
#include "support/testsupport.h"
#include "worldframe.h"
#include "world/dynamicobj.h"
#include "world/player.h"

namespace {

using namespace guitest;

// Feeds pointer positions, buttons and modes to the static MouseManager and checks the cursor it
// picks, the pictures it prepares and the windows or objects it notifies. OnMove stores the
// position and picks the cursor at once, while hovering and help windows are worked on in Update,
// so those tests call Update after moving. Hooks stand in for the running game, for the object
// under the pointer and for the sending of help requests. The manager, the hooks and the colour
// settings are shared by the whole program, so the fixture saves the two colour settings and
// removes the player after a test.
class Mouse : public WindowTest {
protected:
    Mouse() : savedCombatHue(combatHueColor), saved565(use565) {}
    ~Mouse() override
    {
        combatHueColor = savedCombatHue;
        use565 = saved565;
        // Deleting here also covers a test that stops early at a failed assertion; without a
        // player the pointer is null and the delete does nothing.
        delete pPlayerObject;
        pPlayerObject = nullptr;
    }

    // Outside the game a requested mode such as MOUSE_TARGET turns into MOUSE_POINTER, so tests of
    // the other modes call this first.
    static void InGame(bool in)
    {
        if (in)
            windowHooks.inGame = [] { return true; };
        else
            windowHooks.inGame = nullptr;
    }

    // The cursor chosen with the pointer at an offset from the game area's centre.
    static int CursorAt(int dx, int dy)
    {
        // The centre is (320, 240), so an offset of 400 to the right gives x 720, which lies
        // outside the game area.
        MouseManager::OnMove(320 + dx, 240 + dy);
        return MouseManager::curMouse;
    }

private:
    std::int32_t savedCombatHue;
    bool saved565;
};

TEST_F(Mouse, TheTableGivesEveryCursorItsArtAndEachPeaceFormTheArtTwentyThreeOn)
{
    EXPECT_EQ(MouseManager::mCursor[0].firstArt, 24659);
    EXPECT_EQ(MouseManager::mCursor[7].firstArt, 24666);
    // Entries 0 and 8 share their art: the running and the walking cursor of one direction look
    // alike and differ only in their index.
    EXPECT_EQ(MouseManager::mCursor[8].firstArt, 24659);
    EXPECT_EQ(MouseManager::mCursor[17].firstArt, 24668);
    EXPECT_EQ(MouseManager::mCursor[17].lastArt, 24669);
    EXPECT_EQ(MouseManager::mCursor[22].lastArt, 24674);
    // The peace forms start at entry 23, both index and art moved by 23: 24659 + 23 = 24682, and
    // entry 17 with art 24668 becomes entry 40 with art 24691.
    EXPECT_EQ(MouseManager::mCursor[23].firstArt, 24682);
    EXPECT_EQ(MouseManager::mCursor[40].firstArt, 24691);
    EXPECT_EQ(MouseManager::mCursor[40].lastArt, 24692);
    EXPECT_EQ(MouseManager::mCursor[45].firstArt, 24697);
    // No cursor is chosen until the pointer first moves.
    EXPECT_EQ(MouseManager::curMouse, -1);
}

TEST_F(Mouse, HotSpotsComeFromTheMarkersAndThePicturesLoseTheirMarkerRowAndColumn)
{
    MouseManager::LoadCursorArt();
    for (int entry = 0; entry < MouseManager::NUM_CURSORS; ++entry) {
        const MOUSE_CURSOR& cursor = MouseManager::mCursor[entry];
        // The expected values come from the last art of an entry, so for a range such as 24668 to
        // 24669 the second picture decides the hot spot and the width.
        const datagen::CursorArt art = datagen::CursorPicture(cursor.lastArt - MouseManager::FIRST_CURSOR_ART);
        EXPECT_EQ(cursor.hotX, art.hotX) << entry;
        EXPECT_EQ(cursor.hotY, art.hotY) << entry;
        EXPECT_EQ(cursor.width, art.picture.Width()) << entry;
        EXPECT_EQ(cursor.loaded, 1) << entry;
    }
    for (int k = 0; k < MouseManager::NUM_CURSOR_PICTURES; ++k) {
        const datagen::CursorArt art = datagen::CursorPicture(k);
        const int w = MouseManager::arrWidths[k];
        // The stored width is rounded down to an even number: 29 would become 28. It is also the
        // row stride used below.
        EXPECT_EQ(w, art.picture.Width() & ~1) << k;
        const std::uint16_t* picture = MouseManager::arrCursorArt[k];
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(picture[x], 0) << k;
        for (int y = 0; y < MouseManager::arrHeights[k]; ++y) {
            EXPECT_EQ(picture[y * w], 0) << k;
            EXPECT_EQ(picture[y * w + w - 1], 0) << k;  // the last column is cut too
        }
        // Only the top row and the two outer columns are blanked, so the comparison starts at 1,
        // stops before the last column and includes the bottom row.
        for (int y = 1; y < MouseManager::arrHeights[k]; ++y)
            for (int x = 1; x < w - 1; ++x)
                ASSERT_EQ(picture[y * w + x], art.picture.At(x, y)) << k << " at " << x << ", " << y;
    }
    EXPECT_EQ(MouseManager::bkWid, 28);
    EXPECT_EQ(MouseManager::bkHei, 28);
}

TEST_F(Mouse, WarPicturesTakeTheCombatColourAndAllBecome565OnA565Display)
{
    // Both settings must be in place before LoadCursorArt, because tinting and conversion happen
    // while the pictures are prepared.
    combatHueColor = 0x001F;  // blue
    use565 = true;
    MouseManager::LoadCursorArt();
    const datagen::CursorArt war = datagen::CursorPicture(0), peace = datagen::CursorPicture(30);
    for (int y = 1; y < 28; ++y)
        for (int x = 1; x < 27; ++x) {
            const std::uint16_t source = war.picture.At(x, y);
            // The red channel serves as the brightness of the combat colour. That colour has only
            // blue, at 31, so red 31 gives 31 * 31 / 32 = 30 and red 16 gives 15. Pixels of value
            // 0 stay 0.
            const int r = (source >> 10) & 31;
            const std::uint16_t tinted = static_cast<std::uint16_t>(31 * r / 32);
            ASSERT_EQ(MouseManager::arrCursorArt[0][y * 28 + x], source == 0 ? 0 : convert555To565(tinted));
            ASSERT_EQ(MouseManager::arrCursorArt[30][y * 28 + x], convert555To565(peace.picture.At(x, y)));
        }
}

TEST_F(Mouse, ThePositionIsStoredAsTheCursorsCornerAndReadBackAsThePointer)
{
    // The hot spots are read from the art, so it has to be loaded before a position can be
    // corrected by them.
    MouseManager::LoadCursorArt();
    MouseManager::OnMove(320, 240);  // the first cursor is chosen: the position takes its hot spot
    const MOUSE_CURSOR& cursor = MouseManager::mCursor[MouseManager::curMouse];
    EXPECT_EQ(MouseManager::mouseX, 320 - cursor.hotX);
    int x = 0, y = 0;
    MouseManager::OnMove(100, 50);
    // GetMousePos adds the hot spot back to the stored corner, so the caller gets the pointer
    // position it passed in.
    MouseManager::GetMousePos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

// One pointer position as an offset from the centre of the game area, with the war flag and the
// index in mCursor that must be chosen.
struct CursorCase {
    const char* name;
    int dx;
    int dy;
    bool war;
    int cursor;
};

class Cursors : public Mouse, public testing::WithParamInterface<CursorCase> {};

TEST_P(Cursors, TheDirectionTheDistanceAndTheWarFlagChooseTheCursor)
{
    const CursorCase& c = GetParam();
    InGame(true);
    pPlayerObject = EK_NEW CPlayer(0x80, sample::body::HUMAN, 0);
    // The player and its war flag are set before the view is published, and the move that picks
    // the cursor comes last.
    pPlayerObject->warMode = c.war ? 1 : 0;
    MouseManager::PublishView();
    EXPECT_EQ(CursorAt(c.dx, c.dy), c.cursor);
}

// The expected index is a sum: 23 in peace or 0 in war, 8 more when walking, then the direction
// clockwise from 0 for up. Walking east in peace is 23 + 8 + 2 = 33, running north-west in war is
// 7. Outside the game area entry 17 replaces walking and direction.
INSTANTIATE_TEST_SUITE_P(Pointer, Cursors,
                         testing::Values(CursorCase{"walkingEast", 100, 0, false, 23 + 8 + 2},
                                         CursorCase{"runningEast", 300, 0, false, 23 + 2},
                                         CursorCase{"centre", 0, 0, false, 23 + 8 + 0},
                                         CursorCase{"runningNorth", 0, -230, false, 23 + 0},
                                         CursorCase{"walkingSouthWest", -40, 60, false, 23 + 8 + 5},
                                         CursorCase{"warWalkingWest", -50, 0, true, 8 + 6},
                                         CursorCase{"warRunningNorthWest", -300, -200, true, 7},
                                         CursorCase{"outsideTheGameArea", 400, 0, false, 23 + 17}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Mouse, DirectionsRunClockwiseFromUp)
{
    struct Case {
        int dx, dy, direction;
    };
    // The last two cases are off the axes: ten across for thirty up still counts as up, and thirty
    // across for ten up as right. The centre itself has no direction and answers 0.
    for (const Case& c : {Case{0, -100, 0}, Case{100, -100, 1}, Case{100, 0, 2}, Case{100, 100, 3}, Case{0, 100, 4},
                          Case{-100, 100, 5}, Case{-100, 0, 6}, Case{-100, -100, 7}, Case{0, 0, 0},
                          Case{10, -30, 0}, Case{30, -10, 2}}) {
        MouseManager::OnMove(320 + c.dx, 240 + c.dy);
        EXPECT_EQ(MouseManager::MouseDirection(0), c.direction) << c.dx << ", " << c.dy;
    }
    // x 700 is outside the game area: with argument 0 the answer is -1, with argument 1 the
    // direction is still worked out, here 2 for right.
    MouseManager::OnMove(700, 240);
    EXPECT_EQ(MouseManager::MouseDirection(0), -1);
    EXPECT_EQ(MouseManager::MouseDirection(1), 2);
}

TEST_F(Mouse, WalkingEndsAtTheEllipse)
{
    MouseManager::OnMove(320 + 213, 240);
    EXPECT_TRUE(MouseManager::MouseIndicatesWalking());  // 9 x 213^2 = 408321
    // Walking holds while 9 * dx^2 + 16 * dy^2 is at most 409600; 9 * 214^2 = 412164 is beyond it.
    MouseManager::OnMove(320 + 214, 240);
    EXPECT_FALSE(MouseManager::MouseIndicatesWalking());
    MouseManager::OnMove(320, 240 + 160);
    EXPECT_TRUE(MouseManager::MouseIndicatesWalking());  // 16 x 160^2 = 409600
    // At 160 the sum was exactly the limit, which still counts as walking; 16 * 161^2 = 414736
    // does not.
    MouseManager::OnMove(320, 240 + 161);
    EXPECT_FALSE(MouseManager::MouseIndicatesWalking());
}

TEST_F(Mouse, OutsideTheGameThePointerAndWhileWaitingTheWaitCursorWin)
{
    MouseManager::SetMouseMode(MOUSE_TARGET);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_POINTER);
    InGame(true);
    MouseManager::SetMouseMode(MOUSE_TARGET);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_TARGET);
    // Setting the wait mode twice and calling SetWait once is undone by two releases, so repeating
    // the mode needs no release of its own. After the first release a request for the normal mode
    // still leaves the wait cursor.
    MouseManager::SetMouseMode(MOUSE_WAIT);
    MouseManager::SetMouseMode(MOUSE_WAIT);
    MouseManager::SetWait();
    MouseManager::ReleaseWait();
    MouseManager::SetMouseMode(MOUSE_NORMAL);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_WAIT);
    MouseManager::ReleaseWait();
    MouseManager::SetMouseMode(MOUSE_NORMAL);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_NORMAL);
    MouseManager::ReleaseWait();  // never below 0
    EXPECT_EQ(MouseManager::ctWaitCursor, 0);
}

TEST_F(Mouse, AChangedModeMarksTheCursorDirty)
{
    InGame(true);
    // The flag is cleared first, so that only the mode calls below can set it; asking for the mode
    // already in force leaves it clear.
    MouseManager::SetDrawDirty(0);
    MouseManager::SetMouseMode(MOUSE_NORMAL);
    EXPECT_FALSE(MouseManager::IsCursorDirty());
    MouseManager::SetMouseMode(MOUSE_TARGET);
    EXPECT_TRUE(MouseManager::IsCursorDirty());
}

// The help requests the hovering sends.
std::vector<std::uint32_t> requests;

// Puts an object under the left half of the view, x below 320, and collects the serials of the
// help requests. The request list is shared between tests, so the constructor empties it.
class Help : public Mouse {
protected:
    Help()
    {
        requests.clear();
        hovered = NewDynamicObj(0x40000123, sample::item::CHEST, 0);
        windowHooks.objectUnderPoint = [](int x, int) -> CDynamicObj* { return x < 320 ? hovered : nullptr; };
        windowHooks.sendHelpRequest = [](std::uint32_t serial) { requests.push_back(serial); };
    }
    ~Help() override { hovered->Release(); }

    // The clock advances before Update runs, so the manager sees the new time in the same call.
    static void Tick(std::uint32_t milliseconds)
    {
        testNow += milliseconds;
        MouseManager::Update();
    }

    // Static, so that the hook's lambda can reach it without a capture.
    static inline CDynamicObj* hovered = nullptr;
};

TEST_F(Help, Resting1000MillisecondsOnAnObjectSendsOneRequest)
{
    MouseManager::OnMove(100, 100);
    // Twenty ticks are 2000 ms, twice the delay, yet only one request may go out.
    for (int i = 0; i < 20; ++i)
        Tick(100);
    EXPECT_EQ(requests, (std::vector<std::uint32_t>{0x40000123}));
    // No answer: after two seconds the hover is over, and the same object is not asked again.
    for (int i = 0; i < 40; ++i)
        Tick(100);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Help, MovingDuringTheDelayWaitsForTheNextRest)
{
    MouseManager::OnMove(100, 100);
    Tick(100);
    // The position alternates between x 100 and 101, so from the second round on it changes before
    // each tick. The 1200 ms are longer than the delay, but no request may be sent while the
    // pointer moves.
    for (int i = 0; i < 12; ++i) {
        MouseManager::OnMove(100 + (i % 2), 100);
        Tick(100);
    }
    EXPECT_TRUE(requests.empty());
    // The delay has already run out, so two ticks at rest, 200 ms, are enough; a second full delay
    // is not needed.
    Tick(100);
    Tick(100);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Help, AnAnswerIsTakenOnlyWhileItsRequestWaitsAndForTheObjectAskedAbout)
{
    // No request is waiting yet, so even the right serial is refused.
    EXPECT_FALSE(MouseManager::AcceptHelpAnswer(0x40000123));
    MouseManager::OnMove(100, 100);
    // 1300 ms lie past the 1000 ms delay but well before the hover ends for lack of an answer.
    for (int i = 0; i < 13; ++i)
        Tick(100);
    ASSERT_EQ(requests.size(), 1u);
    // An answer about another object is refused without using up the waiting request, which the
    // next call still answers.
    EXPECT_FALSE(MouseManager::AcceptHelpAnswer(0x40000999));
    EXPECT_TRUE(MouseManager::AcceptHelpAnswer(0x40000123));
    EXPECT_FALSE(MouseManager::AcceptHelpAnswer(0x40000123));  // answered once
}

TEST_F(Help, DisabledHelpAsksNothing)
{
    const bool saved = HelpGump::enabled;
    HelpGump::enabled = false;
    MouseManager::OnMove(100, 100);
    // The same 2000 ms of rest send one request when help is enabled.
    for (int i = 0; i < 20; ++i)
        Tick(100);
    EXPECT_TRUE(requests.empty());
    HelpGump::enabled = saved;
}

TEST_F(Mouse, AHelpWindowClosesWhenThePointerLeavesItOrOnARightReleaseInsideIt)
{
    RecordingGump* help = Window(100, 100, 50, 50);
    CGumpManager::helpTextGump = help;
    // The window covers 100 to 150 both ways, so this position is inside and Update keeps it open;
    // 300, 300 is outside and closes it.
    MouseManager::OnMove(120, 120);
    MouseManager::Update();
    EXPECT_EQ(CGumpManager::helpTextGump, help);
    MouseManager::OnMove(300, 300);
    MouseManager::Update();
    EXPECT_EQ(CGumpManager::helpTextGump, nullptr);
    // The window has also left the list of windows, so closing does more than clear the help
    // pointer.
    EXPECT_EQ(CGumpManager::contains, nullptr);
    RecordingGump* again = Window(100, 100, 50, 50);
    CGumpManager::helpTextGump = again;
    MouseManager::OnRButtonDown(120, 120);
    // The release closes the window directly, with no Update in between.
    MouseManager::OnRButtonUp(120, 120);
    EXPECT_EQ(CGumpManager::helpTextGump, nullptr);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(Mouse, AStaleCaptureIsDroppedWithAnError)
{
    RecordingGump* window = Window(0, 0, 50, 50);
    MouseManager::SetCapture(window);
    // Clearing the word makes the window look invalid while its memory is still there, so the
    // check can be tested without a dangling pointer.
    window->validWord = 0;
    const ektest::LogWatch log;
    MouseManager::OnLButtonUp(10, 10);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(log.contains("MouseManager::OnLButtonUp: either pointer 'pCapture' is not valid, or the data it "
                             "points to is not valid. setting 'pCapture = 0'.\n"));
    // An invalid window is refused when it is set as well, and the capture stays null.
    MouseManager::SetCapture(window);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(log.contains("MouseManager::SetCapture: either pointer 'pCapture' is not valid"));
    // The pattern is put back so that later checks of this window find it valid again.
    window->validWord = MemoryManager::VALID_OBJECT_BIT_PATTERN;
}

TEST_F(Mouse, TheWindowUnderThePointerHearsMovesAndWhenThePointerLeaves)
{
    // Counts the calls it receives and keeps the positions, which arrive relative to the window's
    // corner: pointer (110, 120) over a window at (100, 100) gives (10, 20).
    class HoverGump : public RecordingGump {
    public:
        using RecordingGump::RecordingGump;
        void HandleMouseMove(int x, int y) override { moves.push_back({x, y}); }
        void HandleMouseMoveAway() override { ++aways; }
        void MouseUpdate() override { ++updates; }
        std::vector<Position> moves;
        int aways = 0;
        int updates = 0;
    };
    auto* window = EK_NEW HoverGump(100, 100, 50, 50);
    window->PutInGump(nullptr);
    MouseManager::OnMove(110, 120);
    MouseManager::Update();
    EXPECT_EQ(CGumpManager::mouseonGump, window);
    // The move and the Update together deliver one position, not two.
    ASSERT_EQ(window->moves.size(), 1u);
    EXPECT_EQ(window->moves[0], (RecordingGump::Position{10, 20}));
    EXPECT_EQ(window->updates, 1);
    // This point is outside the window, so the next Update tells it once that the pointer left and
    // clears mouseonGump.
    MouseManager::OnMove(10, 10);
    MouseManager::Update();
    EXPECT_EQ(window->aways, 1);
    EXPECT_EQ(CGumpManager::mouseonGump, nullptr);
}

// A view position turns into the map cell of the land drawn there.
class PointerOverTheLand : public rendertest::WorldFrame {
protected:
    static constexpr int WIDTH = rendertest::WorldFrame::WIDTH, HEIGHT = rendertest::WorldFrame::HEIGHT;
};

TEST_F(PointerOverTheLand, AViewPixelAnswersTheCellOfTheLandUnderIt)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    struct Case {
        int x, y;
    };
    for (const Case& c : {Case{WIDTH / 2, HEIGHT / 2}, Case{30, 40}, Case{WIDTH - 20, HEIGHT - 30}}) {
        // The expected cell comes from the land item drawn at the same pixel, so the test needs no
        // fixed map coordinates; a null item must stop it before locX is read.
        const CDrawItem* const land = DrawManager::GetTerrainAtScreenLoc(c.x, c.y);
        ASSERT_NE(land, nullptr) << c.x << "," << c.y;
        int mx = 0, my = 0;
        MouseManager::ScreenXY_To_MapXY(c.x, c.y, &mx, &my);
        EXPECT_EQ(mx, land->locX) << c.x << "," << c.y;
        EXPECT_EQ(my, land->locY) << c.x << "," << c.y;
    }
    // The player's own cell lies under the middle of the view, near its feet.
    int mx = 0, my = 0;
    MouseManager::ScreenXY_To_MapXY(WIDTH / 2, HEIGHT / 2, &mx, &my);
    EXPECT_LE(std::abs(mx - sample::START_X) + std::abs(my - sample::START_Y), 2);
    // Where no land is drawn both outputs become -1, overwriting the cell left by the call before.
    MouseManager::ScreenXY_To_MapXY(-5000, -5000, &mx, &my);
    EXPECT_EQ(mx, -1);
    EXPECT_EQ(my, -1);
}

}  // namespace
