// Overhead texts: the text over the player (its picture against the reference text), stacking
// with a second one, the lifetime on the test's clock, the system chain's place, a chain taller
// than the view, the journal forms, clicks that target or use the object, re-anchoring after the
// view moved, the half blend of overlapping texts, and the outline routine.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "gui/barkgump.h"
#include "gui/outline.h"
#include "gui/gumpscreen.h"
#include "gumpreference.h"
#include "guitest.h"
#include "ingame/textmanager.h"
#include "reftext.h"
#include "render/fontmanager.h"
#include "world/containerobj.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

using namespace guitest;

// A line in this font is lower than 15 pixels, which the lifetime test relies on and asserts.
constexpr int SPEECH_FONT = 3;
constexpr int TALL_FONT = 7;  // twice the size: a line of at least 15 pixels
constexpr int HUE = 33;

// Each test gets its own player and a started TextManager. The texts a test leaves in the window
// list are deleted by the destructor, but the texts of a test's local objects have to go in the
// test body, because those locals are destroyed before the fixture is.
class Barks : public WindowTest {
protected:
    Barks() : player(0x100, sample::body::HUMAN, 0)
    {
        TextManager::startup();
        // The player's picture in the view; the text floats over its middle.
        player.rect = {300, 200, 340, 280};
        // With the view's origin at zero, anchors equal the coordinates of an object's rect. The
        // re-anchoring test moves the origin away from here.
        theScreenX = theScreenY = 0;
    }
    ~Barks() override
    {
        // The loop ends only because deleting a window takes it off the head of the list. It runs
        // while the player, a member, still exists, and before the TextManager is shut down.
        while (CGumpManager::contains != nullptr)
            delete CGumpManager::contains;
        TextManager::shutdown();
        // These settings are globals that outlive a test, so the values changed by one test are
        // put back for the next.
        barkTimeModifier = 100;
        scaleBarkTimes = true;
        bNotorietyQuery = false;
    }

    // Measures the text at the wrap width the barks use, so a test can work out the line count
    // behind a lifetime. The width and the third measure are discarded.
    static int Height(int font, const char* text)
    {
        int w = 0, h = 0, b = 0;
        FontManager::CalcInfoWrap(font, text, CBarkGump::OBJECT_WRAP_WIDTH, &w, &h, &b, 0);
        return h;
    }

    CPlayer player;
};

// Copies the pixels out of the window's first frame: they follow the header words, row after row
// without padding. Being a copy, the picture stays as it was when the window redraws its text
// later.
rendertest::Picture FramePicture(const CGump* window)
{
    const std::uint16_t* frame = window->frames[0].pBMP;
    rendertest::Picture picture{BitmapWidth(frame), BitmapHeight(frame), {}};
    picture.pixels.assign(frame + BITMAP_HEADER_WORDS,
                          frame + BITMAP_HEADER_WORDS + picture.width * picture.height);
    return picture;
}

// The text as the reference draws one line of it: its size, the baseline on its ascent.
rendertest::Picture ReferenceLine(int font, int hue, const std::string& line)
{
    // The glyphs and the colour ramp are read straight from the sample files and not through
    // FontManager, so an error in the client's drawing cannot appear on both sides of a
    // comparison. Only the fFontPHue flag is taken from the client.
    const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
    const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    const reftext::RefText8 text{reftext::ReadRefFont(fonts, font), reftext::ReadRamp(hues, hue), fFontPHue[font] != 0};
    const auto [ascent, descent] = text.Extent(line);
    int width = 0;
    // The cast keeps characters above 127 from turning into negative glyph numbers where char is
    // signed.
    for (const char c : line)
        width += text.Of(static_cast<unsigned char>(c)).width;
    rendertest::Picture picture{width, ascent + descent, {}};
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
    // Rows count from 0, so the baseline is the last row of the ascent: with an ascent of 10 and a
    // descent of 3 the picture is 13 rows high and the baseline is row 9.
    text.Draw(picture, 0, ascent - 1, line);
    return picture;
}

TEST_F(Barks, ATextAppearsOverThePlayerAsTheReferenceDrawsIt)
{
    CBarkGump* text = CBarkGump::Create(&player, "Hello there!", HUE, SPEECH_FONT, nullptr, 0);
    ASSERT_NE(text, nullptr);
    const rendertest::Picture expected = ReferenceLine(SPEECH_FONT, HUE, "Hello there!");
    EXPECT_TRUE(MatchesGolden(expected, "bark_over_player"));
    EXPECT_TRUE(FramePicture(text) == expected);
    EXPECT_EQ(player.pBarks, text);
    EXPECT_EQ(CGumpManager::contains, text);
    EXPECT_TRUE(text->WantScreenOffset());
    // The rect runs from 300 to 340, so its middle is 320. The anchor lies 4 pixels below the
    // rect's top of 200, and the text is centred on it with its bottom edge there.
    EXPECT_EQ(text->anchorX, 320);
    EXPECT_EQ(text->anchorY, 204);
    EXPECT_EQ(text->x, 320 - text->width / 2);
    EXPECT_EQ(text->y, 204 - text->height);
    // Drawn over the world at its place in the game area.
    RECT screen{0, 0, WIDTH, HEIGHT};
    // The clip is the whole screen, so nothing is cut off. The expected picture holds 0 wherever
    // there is no glyph, so the frame must still be 0 at those places too.
    text->DrawGump(&screen);
    EXPECT_TRUE(Cut(frame, WIDTH, text->x, text->y, text->width, text->height) == expected);
}

TEST_F(Barks, ASecondTextStacksTheFirstAboveIt)
{
    CBarkGump* first = CBarkGump::Create(&player, "first", HUE, SPEECH_FONT, nullptr, 0);
    // Kept now, because creating the second text moves the first one.
    const int firstY = first->y;
    CBarkGump* second = CBarkGump::Create(&player, "second", HUE, SPEECH_FONT, nullptr, 0);
    EXPECT_EQ(player.pBarks, second);
    // The object points to its newest text. From there pNextBark leads to older texts and
    // pPrevBark back to newer ones. A second text 12 pixels high would sit at 192 and push the
    // first up by 12.
    EXPECT_EQ(second->pNextBark, first);
    EXPECT_EQ(first->pPrevBark, second);
    EXPECT_EQ(second->y, 204 - second->height);
    EXPECT_EQ(first->y, firstY - second->height);
    EXPECT_EQ(first->y + first->height, second->y);  // right above it
}

TEST_F(Barks, ATextExpiresAtItsComputedLifetime)
{
    const char* words = "Jolly quips";
    const int height = Height(TALL_FONT, words);
    // Below one line height the division further down would give 0, while the client counts at
    // least one line.
    ASSERT_GE(height, CBarkGump::LIFETIME_LINE_HEIGHT);
    CBarkGump* text = CBarkGump::Create(&player, words, HUE, TALL_FONT, nullptr, 0);
    // 40 times the modifier of 100 gives 4000 milliseconds a line, times the whole lines in the
    // height: a height of 31 counts as 2 lines and gives 8000.
    const std::uint32_t lifetime = 40u * 100u * static_cast<std::uint32_t>(height / 15);
    EXPECT_EQ(text->lifetime, lifetime);
    EXPECT_EQ(text->creationTime, testNow);
    // At exactly its lifetime the text is still there. It goes one millisecond later, from both
    // the player's chain and the window list.
    testNow += lifetime;
    CGumpManager::Update();
    EXPECT_EQ(player.pBarks, text);
    testNow += 1;
    CGumpManager::Update();
    EXPECT_EQ(player.pBarks, nullptr);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(Barks, TheLifetimeScalesWithTheLinesOnlyWhenAsked)
{
    barkTimeModifier = 100;
    scaleBarkTimes = false;
    EXPECT_EQ(CBarkGump::Create(&player, "a", HUE, TALL_FONT, nullptr, 0)->lifetime, 4000u);
    scaleBarkTimes = true;
    // A line lower than 15 pixels lives as long as one line would, not no time at all.
    ASSERT_LT(Height(SPEECH_FONT, "low"), 15);
    CBarkGump* low = CBarkGump::Create(&player, "low", HUE, SPEECH_FONT, nullptr, 0);
    EXPECT_EQ(low->lifetime, 4000u);
    // A lifetime of 0 would already have run out after this one millisecond.
    testNow += 1;
    CGumpManager::UpdateBarks();
    EXPECT_EQ(player.pBarks, low);
    testNow += 4000;
    CGumpManager::UpdateBarks();
    // Only the pointer is compared, since the text it pointed to has expired by now, at 4001
    // milliseconds of age.
    EXPECT_NE(player.pBarks, low);
}

TEST_F(Barks, ASystemTextStartsTwentyPixelsAboveTheBottomAtTheLeft)
{
    // A text without an object joins the chain at pNullBarks instead of an object's own chain. Its
    // bottom edge is at 460 in a view 480 high.
    CBarkGump* text = CBarkGump::Create(nullptr, "System message", 0, SPEECH_FONT, nullptr, 0);
    EXPECT_EQ(CGumpManager::pNullBarks, text);
    EXPECT_EQ(text->x, 0);
    EXPECT_EQ(text->y + text->height, 480 - 20);
}

TEST_F(Barks, AChainTallerThanTheViewLosesItsOldestTextsButNeverTheNewest)
{
    // The clock stands still throughout this test, so texts can drop out only for want of room.
    // Forty texts of at least 15 pixels need 600 or more, which the view cannot hold.
    scaleBarkTimes = false;
    std::vector<CBarkGump*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(CBarkGump::Create(&player, "a line of words that wraps over more lines than one", HUE,
                                         TALL_FONT, nullptr, 0));
    int total = 0, count = 0;
    for (const CBarkGump* text = player.pBarks; text != nullptr; text = text->pNextBark) {
        total += text->height;
        ++count;
        EXPECT_GE(text->y, 0);
        EXPECT_LE(text->y + text->height, 480);
    }
    // Of the pointers in made, those to dropped texts no longer point to a window, so only the
    // last is used.
    EXPECT_EQ(player.pBarks, made.back());
    EXPECT_LT(count, 40);
    EXPECT_LE(total, 479);
    // The one that came up last is laid right below its elder.
    const CBarkGump* newest = player.pBarks;
    EXPECT_EQ(newest->pNextBark->y + newest->pNextBark->height, newest->y);
}

TEST_F(Barks, TheJournalGetsTheSpeakersNameOnceAndThenThePlainText)
{
    // The type and the name are set once for both texts. The first Create uses them up, which is
    // why the second line comes without a name.
    TextManager::incomingBarkType = 2;
    std::snprintf(TextManager::incomingSourceName, TextManager::SOURCE_NAME_BYTES, "%s", "Bob");
    CBarkGump::Create(&player, "hi", HUE, SPEECH_FONT, nullptr, 0);
    CBarkGump::Create(&player, "again", HUE, SPEECH_FONT, nullptr, 0);
    std::vector<std::string> lines;
    for (const JOURNAL_LINE* line = TextManager::textbuf; line != nullptr; line = line->next)
        lines.emplace_back(line->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Bob: hi", "again"}));
}

TEST_F(Barks, ATextOfAnItemInAClosedContainerIsOnlyJournalled)
{
    CContainerObj chest(0x40000001, sample::item::CHEST, 0, 1);
    CDynamicObj* item = NewDynamicObj(0x40000002, sample::item::CHEST, 0);
    item->ToContainer(&chest, Coords(10, 10, 0));
    // No window shows the chest, so there is no place for the text and Create returns null. The
    // words still reach the journal, as checked below.
    EXPECT_EQ(CBarkGump::Create(item, "inside", HUE, SPEECH_FONT, nullptr, 0), nullptr);
    EXPECT_EQ(item->pBarks, nullptr);
    item->Release();
    ASSERT_NE(TextManager::textbuf, nullptr);
    EXPECT_STREQ(TextManager::textbuf->text, "inside");
}

// A window that stands for a container's window.
class ContainerWindow : public RecordingGump {
public:
    ContainerWindow() : RecordingGump(200, 100, 180, 160) {}
    bool IsContainerGump() override { return true; }
};

TEST_F(Barks, ATextOfAnItemInAnOpenContainerSitsWhereItsWindowWasPressed)
{
    CContainerObj chest(0x40000011, sample::item::CHEST, 0, 1);
    CDynamicObj* item = NewDynamicObj(0x40000012, sample::item::CHEST, 0);
    item->ToContainer(&chest, Coords(10, 10, 0));
    auto* window = EK_NEW ContainerWindow();
    // This ties the window to the chest, so the item's text can find the window of the container
    // it lies in.
    window->pObj = &chest;
    window->PutInGump(nullptr);
    window->pressX = 30;
    window->pressY = 50;
    screenLeft = 40;  // the text of a held item is placed on the screen, not in the game area
    CBarkGump* text = CBarkGump::Create(item, "inside", HUE, SPEECH_FONT, nullptr, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->WantScreenOffset());
    // The anchor is the window's corner plus the pressed point inside it: 230 and 150. The
    // screenLeft of 40 must not show up in it.
    EXPECT_EQ(text->anchorX, 200 + 30);
    EXPECT_EQ(text->anchorY, 100 + 50);
    EXPECT_EQ(text->x, 230 - text->width / 2);
    EXPECT_EQ(text->y, 150 - text->height);
    delete text;
    delete window;
    item->Release();
}

// A window that stands for the world view.
class WorldViewWindow : public RecordingGump {
public:
    // At the origin, a pressed point in the window is also the same point on the screen.
    WorldViewWindow() : RecordingGump(0, 0, 640, 480) {}
    bool IsMapGump() override { return true; }
};

TEST_F(Barks, WhatThePlayerLooksAtIsNamedWhereThePlayerClicked)
{
    auto* view = EK_NEW WorldViewWindow();
    view->PutInGump(nullptr);
    view->pressX = 500;
    view->pressY = 300;
    CDynamicObj* item = NewDynamicObj(0x40000021, sample::item::CHEST, 0);
    item->rect = {100, 100, 140, 130};
    // This type puts "You see: " before the journal line and places the text at the pressed point.
    // It serves one text only, so the next one floats over the item again.
    TextManager::incomingBarkType = 3;
    CBarkGump* seen = CBarkGump::Create(item, "a chest", HUE, SPEECH_FONT, nullptr, 0);
    EXPECT_EQ(seen->x, 500 - seen->width / 2);
    EXPECT_EQ(seen->y, 300 - seen->height);
    EXPECT_EQ(seen->anchorX, 120);  // it still follows the item
    EXPECT_STREQ(TextManager::textbuf->text, "You see: a chest");
    // Said plainly, the item's text floats over the item.
    CBarkGump* said = CBarkGump::Create(item, "creak", HUE, SPEECH_FONT, nullptr, 0);
    EXPECT_EQ(said->x, 120 - said->width / 2);
    item->Release();
    delete view;
}

TEST_F(Barks, ReAnchoringMovesTheTextsOfAnObjectButNotThePlayers)
{
    CMobile other(0x55, sample::body::HUMAN, 0);
    other.rect = {100, 100, 140, 180};
    CBarkGump* mine = CBarkGump::Create(&player, "mine", HUE, SPEECH_FONT, nullptr, 0);
    CBarkGump* theirs = CBarkGump::Create(&other, "theirs", HUE, SPEECH_FONT, nullptr, 0);
    const int mineX = mine->x, theirX = theirs->x, theirY = theirs->y;
    // When the view's origin moves by +10 and -6, things in the world shift on screen by -10 and
    // +6. The player's text keeps its place.
    theScreenX = 10;
    theScreenY = -6;
    CGumpManager::ReAnchor();
    EXPECT_EQ(mine->x, mineX);
    EXPECT_EQ(theirs->x, theirX - 10);
    EXPECT_EQ(theirs->y, theirY + 6);
    EXPECT_EQ(theirs->anchorX, 120 - 10);
    // Deleted here, while the mobile it belongs to still exists; the fixture's destructor would
    // come too late for that.
    delete theirs;
}

// The cursor of the test: what was chosen and what was asked.
struct Targets {
    // The hooks are lambdas without captures, so what they record has to be static.
    static inline CDrawItem* chosen = nullptr;
    static inline std::vector<std::uint32_t> asked;
    static inline int kind = 0;
    static inline bool open = false;

    static void Install()
    {
        chosen = nullptr;
        asked.clear();
        open = true;
        windowHooks.targeting = [] { return open; };
        windowHooks.targetKind = [] { return kind; };
        windowHooks.chooseTarget = [](CDrawItem* object) { chosen = object; };
        windowHooks.closeTarget = [] { open = false; };
        windowHooks.queryTarget = [](std::uint32_t serial) { asked.push_back(serial); };
    }
};

TEST_F(Barks, AClickOnAMobilesTextTargetsItOrAsksFirstAboutAnInnocent)
{
    Targets::Install();
    CMobile other(0x55, sample::body::HUMAN, 0);
    other.rect = {100, 100, 140, 180};
    CBarkGump* text = CBarkGump::Create(&other, "hello", HUE, SPEECH_FONT, nullptr, 0);
    text->HandleLButtonDown(2, 2);
    text->HandleLButtonUp(2, 2);
    text->MouseUpdate();
    EXPECT_EQ(Targets::chosen, nullptr);  // not yet: a second press may follow
    // A single click takes effect only once the double-click time has passed without a second
    // press, and MouseUpdate is what notices it.
    testNow += GetDoubleClickTime() + 1;
    text->MouseUpdate();
    EXPECT_EQ(Targets::chosen, &other);
    // Harmful targeting of an innocent asks instead.
    Targets::chosen = nullptr;
    Targets::kind = 1;
    bNotorietyQuery = true;
    // The query needs all of this together: a target of kind 1, the query setting switched on and
    // a mobile of notoriety 1. The serial then goes to queryTarget, nothing is chosen and the
    // cursor is closed.
    other.notoriety = 1;
    text->HandleLButtonDown(2, 2);
    text->HandleLButtonUp(2, 2);
    testNow += GetDoubleClickTime() + 1;
    text->MouseUpdate();
    EXPECT_EQ(Targets::chosen, nullptr);
    EXPECT_EQ(Targets::asked, (std::vector<std::uint32_t>{0x55}));
    EXPECT_FALSE(Targets::open);
    delete text;
}

TEST_F(Barks, ADoubleClickUsesTheObjectAndARightClickDismissesTheText)
{
    static CObj* used = nullptr;
    // The initialiser of a static runs only once, so the value is cleared here for a repeated run.
    used = nullptr;
    windowHooks.worldDoubleClick = [](CObj* object) { used = object; };
    CMobile other(0x56, sample::body::HUMAN, 0);
    other.rect = {100, 100, 140, 180};
    CBarkGump* older = CBarkGump::Create(&other, "older", HUE, SPEECH_FONT, nullptr, 0);
    CBarkGump* text = CBarkGump::Create(&other, "hello", HUE, SPEECH_FONT, nullptr, 0);
    text->HandleLButtonDown(2, 2);
    text->HandleLButtonUp(2, 2);
    // The clock has not moved since the first click, so this press counts as the second half of a
    // double click.
    text->HandleLButtonDown(2, 2);
    text->HandleLButtonUp(2, 2);
    EXPECT_EQ(used, &other);
    // This removes the text, so its pointer is not used afterwards. The older text becomes the
    // head of the chain, with nothing before it.
    text->HandleRButtonUp(2, 2);
    EXPECT_EQ(other.pBarks, older);
    EXPECT_EQ(older->pPrevBark, nullptr);
    // A system text takes no clicks.
    CBarkGump* system = CBarkGump::Create(nullptr, "system", 0, SPEECH_FONT, nullptr, 0);
    used = nullptr;
    system->HandleLButtonDown(2, 2);
    system->HandleLButtonUp(2, 2);
    system->HandleLButtonDown(2, 2);
    system->HandleLButtonUp(2, 2);
    EXPECT_EQ(used, nullptr);
    delete older;
}

TEST_F(Barks, HoveringAClickableTextRaisesItAndShowsItInHue53)
{
    CMobile other(0x57, sample::body::HUMAN, 0);
    other.rect = {100, 100, 140, 180};
    CBarkGump* text = CBarkGump::Create(&other, "hello", HUE, SPEECH_FONT, nullptr, 0);
    // The new window lies above the text, so the text has to be raised to become the head of the
    // list again.
    RecordingGump* top = Window(0, 0, 10, 10);
    const rendertest::Picture plain = FramePicture(text);
    text->HandleMouseMove(1, 1);
    EXPECT_EQ(CGumpManager::contains, text);
    EXPECT_TRUE(FramePicture(text) == ReferenceLine(SPEECH_FONT, CBarkGump::HOVER_HUE, "hello"));
    text->HandleMouseMoveAway();
    EXPECT_TRUE(FramePicture(text) == plain);
    delete text;
    (void)top;
}

TEST_F(Barks, ATextUnderAnotherTextIsBlendedHalfAndHalf)
{
    CMobile other(0x58, sample::body::HUMAN, 0);
    other.rect = {300, 200, 340, 280};
    CBarkGump* lower = CBarkGump::Create(&other, "MMMM", HUE, SPEECH_FONT, nullptr, 0);
    // The background must not be 0, or the half it contributes to the blend could not be told from
    // nothing.
    frame.assign(frame.size(), 0x7C00);
    RECT screen{0, 0, WIDTH, HEIGHT};
    lower->DrawGump(&screen);
    const std::vector<std::uint16_t> alone = frame;
    CBarkGump* upper = CBarkGump::Create(&player, "WWWW", HUE, SPEECH_FONT, nullptr, 0);
    ASSERT_TRUE(RectsMeet(lower->ScreenRect(), upper->ScreenRect()));
    frame.assign(frame.size(), 0x7C00);
    // Only the lower text is drawn again. That a text above it meets its rectangle is enough to
    // blend it; the upper one need not be drawn.
    lower->DrawGump(&screen);
    const std::uint16_t* pixels = BitmapPixels(lower->frames[0].pBMP);
    int blended = 0;
    for (int y = 0; y < lower->height; ++y)
        for (int x = 0; x < lower->width; ++x) {
            const std::uint16_t source = pixels[y * lower->width + x];
            if (source == 0)
                continue;
            const std::uint16_t shown = frame[static_cast<std::size_t>((lower->y + y) * WIDTH + lower->x + x)];
            // The mask 0x7BDE clears the lowest bit of each 5-bit channel, so halving spills
            // nothing into the channel beside it. For a source of 0x7FFF the halves are 0x3C00 and
            // 0x3DEF, together 0x79EF. The set lowest bit keeps the result from ever being 0.
            EXPECT_EQ(shown, (((0x7C00 & 0x7BDE) >> 1) + ((source & 0x7BDE) >> 1)) | 1) << x << ", " << y;
            EXPECT_EQ(alone[static_cast<std::size_t>((lower->y + y) * WIDTH + lower->x + x)], source);
            ++blended;
        }
    // Without this the test would pass even if the loop had met no drawn pixel.
    EXPECT_GT(blended, 20);
    delete upper;
    delete lower;
}

TEST(Outline, EveryDrawnInnerPixelRingsItsEmptyNeighboursOnce)
{
    // A 6 x 5 block with one drawn pixel inside, one on the border and one of the colour itself.
    std::vector<std::uint16_t> pixels(30, 0);
    pixels[2 * 6 + 2] = 0x7FFF;  // inner: rings its neighbours
    pixels[0 * 6 + 5] = 0x1234;  // on the border: spreads nothing
    pixels[3 * 6 + 4] = 1;       // already the colour: spreads nothing
    // The block is changed in place. Pixels of the outline colour spread nothing, so the ring just
    // written does not grow further as the scan reaches it. The border pixel is left out as well,
    // as some of its neighbours would lie outside the block.
    DoOutline(pixels.data(), 6, 5, 1);
    const std::vector<std::uint16_t> expected = {
        0, 0,      0,      0, 0, 0x1234,  //
        0, 1,      1,      1, 0, 0,       //
        0, 1, 0x7FFF,      1, 0, 0,       //
        0, 1,      1,      1, 1, 0,       //
        0, 0,      0,      0, 0, 0,       //
    };
    EXPECT_EQ(pixels, expected);
}

}  // namespace
