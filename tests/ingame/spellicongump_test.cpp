// The spell icon: its picture (the spell's art, the window widened to a multiple of 8), the cast of
// a double click as the server receives it, nothing for a single click, a right click that closes
// it, Escape that leaves it, and the character's window layout that brings it back where it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "gumpreference.h"
#include "guitest.h"
#include "ingame/ingamewindows.h"
#include "ingame/spellicongump.h"
#include "sentpackets.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counted from zero, as the icon keeps it; the cast sends 4.
constexpr int HEAL = 3;

class SpellIcon : public guitest::WindowTest {
protected:
    // The icon joins the manager's list, and shutdown disposes of it if the test has not closed
    // it. After a close the `icon` pointer must not be used.
    SpellIcon() : icon(EK_NEW CSpellIconGump(100, 120, HEAL)) { icon->PutInGump(nullptr); }
    ~SpellIcon() override { CGumpManager::shutdown(); }

    // One press and release in the icon's own coordinates. The clock stands still, so two calls in
    // a row make a double click.
    void Click(int x, int y)
    {
        icon->HandleLButtonDown(x, y);
        icon->HandleLButtonUp(x, y);
    }

    nettest::SentPackets sent;
    CSpellIconGump* icon;
};

TEST_F(SpellIcon, ShowsItsSpellsArtInAWindowWidenedToAMultipleOfEight)
{
    const guitest::RefImage art = guitest::SampleGump(CSpellIconGump::FIRST_ICON_ART + HEAL);
    // The widening shows only if the art's width is not already a multiple of 8, here 20 rounded
    // up to 24, so the test stops if the sample art changes.
    ASSERT_EQ(art.width, 20);
    EXPECT_EQ(icon->width, 24);
    EXPECT_EQ(icon->height, art.height);
    EXPECT_EQ(icon->gumpArt, CSpellIconGump::FIRST_ICON_ART + HEAL);
    rendertest::Picture expected{24, art.height, {}};
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < 24; ++x)
            expected.pixels.push_back(art.At(x, y));
    EXPECT_TRUE(guitest::MatchesGolden(expected, "spell_icon"));
    const std::uint16_t* frame = icon->frames[0].pBMP;
    // The pixels follow a header of BITMAP_HEADER_WORDS words, row after row, 24 to a row.
    const rendertest::Picture shown{BitmapWidth(frame), BitmapHeight(frame),
                                    std::vector<std::uint16_t>(frame + BITMAP_HEADER_WORDS,
                                                               frame + BITMAP_HEADER_WORDS + 24 * art.height)};
    EXPECT_TRUE(shown == expected);
    EXPECT_TRUE(icon->InThisGump(22, 1)) << "the added columns are hit too";
    EXPECT_FALSE(icon->InThisGump(24, 1));
}

TEST_F(SpellIcon, ADoubleClickCastsTheSpellByItsNumberFromOne)
{
    ASSERT_TRUE(sent.Connected());
    Click(5, 5);
    EXPECT_TRUE(sent.Take().empty()) << "one click casts nothing";
    Click(5, 5);
    // Six bytes in all: 0x12, the length in two bytes, the type 86, the digit and the closing
    // zero. Unlike a cast from the book, no serial follows the number.
    EXPECT_EQ(sent.Take(), (std::vector<Bytes>{{0x12, 0x00, 0x06, 86, '4', 0x00}}));
    Click(5, 5);
    // The clock passes the double-click time and MouseUpdate gives the icon its tick, so the click
    // after it starts afresh instead of completing a pair.
    guitest::testNow += 300;
    icon->MouseUpdate();
    Click(5, 5);
    EXPECT_TRUE(sent.Take().empty()) << "presses further apart than the double-click time are two clicks";
}

TEST_F(SpellIcon, ADragMovesItAndARightClickClosesIt)
{
    icon->HandleLButtonDown(4, 4);
    // The pointer moved by (30, 10), which takes the icon from (100, 120) to (130, 130). Handler
    // coordinates are relative to the icon, so the release is again at (4, 4).
    icon->HandleCapturedMouseMove(34, 14);
    EXPECT_EQ(icon->x, 130);
    EXPECT_EQ(icon->y, 130);
    icon->HandleLButtonUp(4, 4);
    icon->HandleRButtonUp(4, 4);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(SpellIcon, EscapeLeavesItWhileClosingWhatIsDisposable)
{
    // A plain window put in after the icon, so Escape has something to close and the icon's
    // survival is not just a matter of nothing happening.
    auto* other = EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10);
    other->PutInGump(nullptr);
    CGumpManager::HandleEscape();
    EXPECT_EQ(CGumpManager::contains, icon);
    EXPECT_EQ(icon->pNext, nullptr);
}

class SpellIconLayout : public SpellIcon {
protected:
    SpellIconLayout() : savedChar(CApp::currentChar)
    {
        // Removes a layout left by an earlier run, which would otherwise add its windows to this
        // one's.
        std::remove(File().c_str());
        CApp::currentChar = 0;
        player = EK_NEW CPlayer(PLAYER, guitest::sample::body::HUMAN, 0);
        pPlayerObject = player;
        windowHooks.inWorld = [] { return true; };
        InstallInGameWindows();
    }
    ~SpellIconLayout() override
    {
        // Windows are closed while the player still exists. The base destructor calls shutdown
        // again and finds the list empty.
        CGumpManager::shutdown();
        pPlayerObject = nullptr;
        delete player;
        // InstallInGameWindows fills global tables, which are emptied again for the tests that
        // follow.
        desktopWindows = DESKTOP_WINDOWS{};
        gumpOpeners = GUMP_OPENERS{};
        dragTargets = DRAG_TARGETS{};
        std::remove(File().c_str());
        CApp::currentChar = savedChar;
    }
    static std::string File() { return std::string(FileManager::getHDPath()) + "desktop.ek1"; }

    static constexpr std::uint32_t PLAYER = 0x00012345;
    CPlayer* player;
    int savedChar;
};

TEST_F(SpellIconLayout, TheLayoutFileBringsTheIconBackWhereItWas)
{
    // Differs from the position the icon was created at, so the check proves that the saved place
    // is what comes back.
    icon->x = 300;
    icon->y = 40;
    auto* fireball = EK_NEW CSpellIconGump(200, 60, 17);
    fireball->PutInGump(nullptr);
    CGumpManager::SaveDesktop();
    CGumpManager::ClearDesktop();
    // Ends because deleting a window also takes it off the list. Both earlier icon pointers are
    // invalid from here on, and whatever is found later came from the file.
    while (CGumpManager::contains != nullptr)
        delete CGumpManager::contains;
    CGumpManager::LoadDesktop();
    std::vector<CSpellIconGump*> icons;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsSpellIconGump())
            icons.push_back(static_cast<CSpellIconGump*>(window));
    ASSERT_EQ(icons.size(), 2u);
    // Fireball was put in last and lay on top before saving; after loading Heal does, so the
    // stacking order is turned round while the positions are kept.
    EXPECT_EQ(icons[0]->spell, HEAL) << "each opens on top of the one read before it";
    EXPECT_EQ(icons[0]->x, 300);
    EXPECT_EQ(icons[0]->y, 40);
    EXPECT_EQ(icons[1]->spell, 17);
    EXPECT_EQ(icons[1]->x, 200);
    EXPECT_EQ(icons[1]->y, 60);
}

}  // namespace
