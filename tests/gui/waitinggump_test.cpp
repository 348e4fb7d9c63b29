// The message box: the error box of ErrorGump (centred, modal, OK at its place, Enter like OK), its
// picture against a golden one composed from the art and the reference text, the focus it takes
// and gives back (never to a window that died), the login style's wait cursor and fixed place,
// the owner made active again, and texts longer than the box keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/waitinggump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "reftext.h"
#include "render/unicodefont.h"
#include "support/testsupport.h"

namespace {

using namespace guitest;

// Adds nothing to WindowTest; the fixture only gives these tests a suite name of their own.
class MessageBox : public WindowTest {};

constexpr int PLAIN_W = 180, PLAIN_H = 110;  // the sample's gump art 2070

TEST_F(MessageBox, AnErrorBoxIsACentredModalBoxWithOK)
{
    CWaitingGump* box = CGumpManager::ErrorGump("Password incorrect!");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CGumpManager::modalGump, box);
    EXPECT_EQ(CGumpManager::contains, box);
    EXPECT_EQ(box->width, PLAIN_W);
    // Centred on the point (320, 240): a box of 180 x 110 has its corner at 320 - 90 = 230 and 240
    // - 55 = 185.
    EXPECT_EQ(box->x, 320 - PLAIN_W / 2);
    EXPECT_EQ(box->y, 240 - PLAIN_H / 2);
    EXPECT_TRUE(box->WantScreenOffset());
    EXPECT_FALSE(box->IsDisposable());
    CButtonGump* ok = box->Button();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->x, 65);
    EXPECT_EQ(ok->y, 75);
    EXPECT_EQ(ok->gumpArt, 2074);
    EXPECT_STREQ(box->text, "Password incorrect!");
    // Escape must leave a box that is not disposable in place; only its button, or Enter in the
    // button's stead, ends it.
    CGumpManager::HandleEscape();
    EXPECT_EQ(CGumpManager::contains, box);
    // Enter is the button.
    box->HandleChar(13);
    // The box has left the window list by now, so only the manager's own pointers are read from
    // here on, never `box`.
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
}

TEST_F(MessageBox, TheOKButtonClosesTheBoxAndMakesItsOwnerActive)
{
    RecordingGump* owner = Window(0, 0, 50, 50);
    // Cleared by hand, so that the 1 expected at the end can't be a value the window already
    // opened with.
    owner->active = 0;
    CWaitingGump* box = CGumpManager::ErrorGump("Gone.", owner);
    // The rectangle is copied before the click, since the box and its button are gone once the
    // click is handled.
    const RECT button = box->Button()->ScreenRect();
    Click(button.left + 5, button.top + 5);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
    EXPECT_EQ(owner->active, 1);
}

// The box composed from its art, its OK button's art and the reference drawing of its text.
rendertest::Picture ReferenceBox(const std::string& line)
{
    const RefImage art = SampleGump(CWaitingGump::PLAIN_ART);
    // The picture starts as a copy of the whole box art; text and button are then laid over it in
    // that order.
    rendertest::Picture picture{art.width, art.height, art.pixels};
    const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
    const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    reftext::RefText8 text{reftext::ReadRefFont(fonts, CWaitingGump::PLAIN_FONT),
                           reftext::ReadRamp(hues, CWaitingGump::TEXT_HUE), true};
    const int ascent = text.Extent(line).first;
    // The text's top row is 30, but Draw is given the last row of the ascent: with an ascent of 10
    // that is 30 + 10 - 1 = 39.
    text.Draw(picture, 33, 30 + ascent - 1, line);
    const RefImage ok = SampleGump(CWaitingGump::PLAIN_OK);
    // The button goes in at (65, 75), the place the first test expects of it. Pixels of value 0
    // are transparent and keep what lies below. There is no bounds check, so the button's art has
    // to fit inside the box art from that corner.
    for (int y = 0; y < ok.height; ++y)
        for (int x = 0; x < ok.width; ++x)
            if (ok.At(x, y) != 0)
                picture.pixels[static_cast<std::size_t>((75 + y) * art.width + 65 + x)] = ok.At(x, y);
    return picture;
}

TEST_F(MessageBox, TheBoxShowsItsTextInItsPlaceOverTheArt)
{
    const rendertest::Picture expected = ReferenceBox("Wrong password.");
    // The reference is itself held to the stored picture first, so a mistake in composing it shows
    // up apart from a mistake in the box.
    EXPECT_TRUE(MatchesGolden(expected, "message_box"));
    CWaitingGump* box = CGumpManager::ErrorGump("Wrong password.");
    RECT screen{0, 0, WIDTH, HEIGHT};
    CGumpManager::DrawAllGumps(&screen, 1);
    ASSERT_EQ(capture.blits, 1);
    // The whole rectangle is compared, not just the opaque part: where the art is 0 and nothing is
    // laid over it, the screen has to show 0 as well.
    EXPECT_TRUE(Cut(capture.shown, WIDTH, box->x, box->y, box->width, box->height) == expected);
}

// The box is painted into its new frame without a clear; a repaint over scribbled pixels gives the
// same picture.
TEST_F(MessageBox, ARepaintOverScribbledPixelsGivesThePictureTheBoxOpenedWith)
{
    CWaitingGump* box = CGumpManager::ErrorGump("Wrong password.");
    std::uint16_t* pixels = BitmapPixels(box->Face());
    const std::size_t count = static_cast<std::size_t>(box->width) * static_cast<std::size_t>(box->height);
    // A copy, because `pixels` points into the box's live frame, which is overwritten next.
    const std::vector<std::uint16_t> opened(pixels, pixels + count);
    // Without this check two blank frames would compare equal and the test would prove nothing.
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](std::uint16_t p) { return p != 0; }));
    std::fill(pixels, pixels + count, std::uint16_t{0x7C1F});
    // The repaint has to write every pixel, including the transparent ones, and into the same
    // bitmap, as `pixels` is read again below.
    box->RedrawFrame();
    EXPECT_EQ(std::vector<std::uint16_t>(pixels, pixels + count), opened);
}

// A box is painted when it is first needed: a click on it before any drawing meets its art.
TEST_F(MessageBox, ABoxNotYetDrawnIsHitOnItsArt)
{
    const RefImage art = SampleGump(CWaitingGump::PLAIN_ART);
    CWaitingGump* box = CGumpManager::ErrorGump("Wrong password.");
    int misses = 0, hits = 0;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            // Nothing has been drawn at this point, so the first of these calls already depends on
            // the box painting itself on demand. The coordinates count from the box's own corner,
            // like those of the art.
            const bool hit = box->InThisGump(x, y);
            // Counts disagreement both ways: a hit on a transparent pixel and a pass through an
            // opaque one.
            misses += hit != (art.At(x, y) != 0) ? 1 : 0;
            hits += hit ? 1 : 0;
        }
    EXPECT_EQ(misses, 0);
    EXPECT_GT(hits, 0);
}

TEST_F(MessageBox, AnOverlongTextStaysInsideTheBoxAndItsText)
{
    const std::string longText(3000, 'w');
    CWaitingGump* box = CGumpManager::ErrorGump(longText.c_str());
    // The last byte is kept for the terminating zero, so 3000 characters are cut to TEXT_BYTES -
    // 1.
    EXPECT_EQ(std::strlen(box->text), static_cast<std::size_t>(CWaitingGump::TEXT_BYTES - 1));
    const RefImage art = SampleGump(CWaitingGump::PLAIN_ART);
    const std::uint16_t* shown = BitmapPixels(box->Face());
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const RECT& area = CWaitingGump::PLAIN_TEXT_AREA;
            // Right and bottom are exclusive. Inside the area the text may change anything; every
            // pixel outside it must still be the art's.
            if (x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                continue;
            EXPECT_EQ(shown[y * art.width + x], art.At(x, y)) << x << ", " << y;
        }
}

TEST_F(MessageBox, AUtf16TextIsCutToItsUnitsAndDrawnInside)
{
    std::vector<std::uint16_t> units(400, u'x');
    // The vector has no terminator of its own, so the zero that ends the text is added explicitly.
    units.push_back(0);
    CWaitingGump* box =
        CGumpManager::ErrorGump(reinterpret_cast<const char*>(units.data()), nullptr, 0, 0, true);
    // The cut text fills every unit but the last: an x just before the end, then the terminating
    // zero.
    EXPECT_EQ(box->wideText[CWaitingGump::TEXT_UNITS - 2], u'x');
    EXPECT_EQ(box->wideText[CWaitingGump::TEXT_UNITS - 1], 0);
    // The Unicode settings are put back.
    EXPECT_EQ(UnicodeGetSpaceWidth(), 8);
    int drawn = 0;
    const RefImage art = SampleGump(CWaitingGump::PLAIN_ART);
    const std::uint16_t* shown = BitmapPixels(box->Face());
    for (int i = 0; i < art.width * art.height; ++i)
        drawn += shown[i] != art.pixels[static_cast<std::size_t>(i)] ? 1 : 0;
    // Only asks that a fair amount of text is visible; the exact glyph pixels are not checked
    // here.
    EXPECT_GT(drawn, 100);
}

TEST_F(MessageBox, AnErrorOverAFocusedFieldGivesTheFocusBack)
{
    RecordingGump* window = Window(20, 20, 300, 100);
    auto* field = EK_NEW CInputControl(5, 5, window, static_cast<unsigned short>(200), static_cast<unsigned short>(20),
                                       CInputControl::TEXT, 20, 1, 0, 1, 0, 0);
    field->PutInGump(window);
    CGumpManager::EnableKybdCapture(field);
    field->SetText("name");
    field->RedrawFrame();
    // Snapshot of the field's full 200 x 20 frame while it holds the focus, copied because the
    // later repaints change the bitmap.
    const std::vector<std::uint16_t> withCaret(BitmapPixels(field->frames[0].pBMP),
                                               BitmapPixels(field->frames[0].pBMP) + 200 * 20);
    CWaitingGump* box = CGumpManager::ErrorGump("Name refused.");
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, box);
    EXPECT_EQ(box->pPreviousFocus, field);
    // The test itself asks for no repaint here: losing the focus to the box must be enough to
    // redraw the field without its caret.
    const std::vector<std::uint16_t> withoutCaret(BitmapPixels(field->frames[0].pBMP),
                                                  BitmapPixels(field->frames[0].pBMP) + 200 * 20);
    EXPECT_NE(withoutCaret, withCaret);
    // Keys reach the box now: Enter closes it.
    CGumpManager::pKybdCaptureGump->HandleChar(13);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, field);
    const std::vector<std::uint16_t> after(BitmapPixels(field->frames[0].pBMP),
                                           BitmapPixels(field->frames[0].pBMP) + 200 * 20);
    EXPECT_EQ(after, withCaret);  // the caret is drawn again
}

TEST_F(MessageBox, TheFocusGoesBackOnlyToAWindowThatStillExists)
{
    RecordingGump* window = Window(20, 20, 300, 100);
    CGumpManager::EnableKybdCapture(window);
    CWaitingGump* box = CGumpManager::ErrorGump("The window behind goes.");
    delete window;
    // The dying window has to clear itself from the box; otherwise closing the box would give the
    // focus to a deleted object.
    EXPECT_EQ(box->pPreviousFocus, nullptr);
    delete box;
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
}

TEST_F(MessageBox, ALoginStyleBoxWithCancelShowsTheWaitCursorAndStaysPut)
{
    auto* box = EK_NEW CWaitingGump(-1, -1, "Connecting... ", nullptr, 1, 1, 0, false);
    box->PutInGump(nullptr);
    // The -1, -1 passed in are not used as a position: this style takes its fixed place instead.
    EXPECT_EQ(box->x, CWaitingGump::LOGIN_X);
    EXPECT_EQ(box->y, CWaitingGump::LOGIN_Y);
    EXPECT_EQ(box->gumpArt, CWaitingGump::LOGIN_ART);
    CButtonGump* cancel = box->Button();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->gumpArt, CWaitingGump::LOGIN_CANCEL);
    // The button's position is relative to the box, so the sum is its place on the screen.
    EXPECT_EQ(box->x + cancel->x, 282);
    EXPECT_EQ(box->y + cancel->y, 292);
    // A count rather than a flag: the box adds one while it lives, and its deletion below must
    // bring it back to 0.
    EXPECT_EQ(MouseManager::ctWaitCursor, 1);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_WAIT);
    // Pressing and moving drags a plain box, never a login-style one.
    MouseManager::SetCapture(box);
    box->HandleLButtonDown(10, 10);
    box->HandleCapturedMouseMove(40, 30);
    EXPECT_EQ(box->x, CWaitingGump::LOGIN_X);
    box->HandleLButtonUp(40, 30);
    delete box;
    EXPECT_EQ(MouseManager::ctWaitCursor, 0);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_POINTER);
    CWaitingGump* plain = CGumpManager::ErrorGump("Move me.");
    const int x0 = plain->x;
    plain->HandleLButtonDown(10, 10);
    plain->HandleCapturedMouseMove(40, 30);
    // The drag follows the difference between the two points, 40 - 10 = 30, and not the pointer's
    // own position.
    EXPECT_EQ(plain->x, x0 + 30);
}

TEST_F(MessageBox, AReturnToTheMenuRunsTheHookAndTheBoxIsGone)
{
    // Static so that the lambda can use it without a capture; it is set to 0 again below because
    // it would keep its value if the test ran twice in one process.
    static int returns = 0;
    returns = 0;
    windowHooks.returnToMainMenu = [] {
        ++returns;
        // The loop ends only because each deleted window takes itself out of the list.
        while (CGumpManager::contains != nullptr)  // as the desktop's clearing does
            delete CGumpManager::contains;
    };
    CWaitingGump* box = CGumpManager::ErrorGump("Lost.", nullptr, 1, 1);
    // Registered by hand to check that the pointer is cleared when the box goes, rather than left
    // on a deleted window.
    CGumpManager::pLoginStatusGump = box;
    box->HandleChar(13);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
}

}  // namespace
