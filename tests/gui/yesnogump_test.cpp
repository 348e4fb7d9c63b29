// The yes/no box's picture: its golden picture composed by the test from the art, its question
// kept inside its place, and drawing clipped to the repaint rectangle.

#include <gtest/gtest.h>

#include "gui/yesnogump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "render/fontmanager.h"

namespace {

using namespace guitest;

// Adds nothing to the fixture it derives from; the tests share its `frame`, the screen buffer that
// DrawGump paints into and that is indexed by rows of WIDTH pixels.
class YesNoPicture : public WindowTest {};

// The box at (x, y) as its art and its buttons' up art make it, composed pixel by pixel.
rendertest::Picture ReferenceBox()
{
    // The box art fills the picture first, so the buttons laid later cover it.
    const RefImage box = SampleGump(CYesNoGump::ART);
    rendertest::Picture picture{box.width, box.height, box.pixels};
    // A button pixel of 0 is transparent and leaves the box art showing. Pixels past the right or
    // bottom edge are dropped, since x0 + x at box.width would land at the start of the next row.
    // There is no check to the left or above, so x0 and y0 must not be negative.
    const auto lay = [&](int art, int x0, int y0) {
        const RefImage button = SampleGump(art);
        for (int y = 0; y < button.height; ++y)
            for (int x = 0; x < button.width; ++x)
                if (button.At(x, y) != 0 && x0 + x < box.width && y0 + y < box.height)
                    picture.pixels[static_cast<std::size_t>((y0 + y) * box.width + x0 + x)] = button.At(x, y);
    };
    lay(CYesNoGump::YES_UP, CYesNoGump::YES_X, CYesNoGump::BUTTON_Y);
    lay(CYesNoGump::NO_UP, CYesNoGump::NO_X, CYesNoGump::BUTTON_Y);
    return picture;
}

TEST_F(YesNoPicture, TheBoxMatchesItsGoldenPicture)
{
    const rendertest::Picture expected = ReferenceBox();
    // The composed picture is held against the stored one before the window draws, so a failure
    // here points to the art or the composition, and one further down to the window's own drawing.
    EXPECT_TRUE(MatchesGolden(expected, "yes_no_box"));
    auto* box = EK_NEW CYesNoGump("", &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr);
    box->PutInGump(nullptr);
    RECT screen{0, 0, WIDTH, HEIGHT};
    box->DrawGump(&screen);
    EXPECT_TRUE(Cut(frame, WIDTH, box->x, box->y, box->width, box->height) == expected);
    // Nothing outside the box.
    EXPECT_EQ(frame[static_cast<std::size_t>((box->y - 1) * WIDTH + box->x)], 0);
    // The two samples touch the box: one directly above its top left corner, one directly right of
    // its top right corner. Both must still be blank.
    EXPECT_EQ(frame[static_cast<std::size_t>(box->y * WIDTH + box->x + box->width)], 0);
}

TEST_F(YesNoPicture, TheQuestionIsWrittenInsideItsPlaceOfTheFrame)
{
    auto* box = EK_NEW CYesNoGump("Do you really want to attack this rather long-named fellow over there?",
                                  &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr);
    box->PutInGump(nullptr);
    const RefImage art = SampleGump(CYesNoGump::ART);
    // Reads the window's own bitmap, not the screen, so the sole difference from the plain art
    // should be the text.
    const std::uint16_t* pixels = BitmapPixels(box->frames[0].pBMP);
    int inside = 0, outside = 0;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const RECT& q = CYesNoGump::QUESTION_CLIP;
            // Right and bottom are exclusive, as usual for a RECT.
            const bool inQuestion = x >= q.left && x < q.right && y >= q.top && y < q.bottom;
            const bool changed = pixels[y * art.width + x] != art.At(x, y);
            (inQuestion ? inside : outside) += changed ? 1 : 0;
        }
    // A loose lower bound: it proves that text was drawn without fixing its exact shape.
    EXPECT_GT(inside, 50);  // the words, in font 1
    EXPECT_EQ(outside, 0);
    const std::vector<std::uint16_t> shown(pixels, pixels + art.width * art.height);
    rendertest::WritePng(std::string(GUI_ARTIFACT_DIR) + "/yes_no_question.png",
                         Cut(shown, art.width, 0, 0, art.width, art.height));
    delete box;
}

TEST_F(YesNoPicture, DrawingIsClippedToTheRepaintRectangleButtonsIncluded)
{
    auto* box = EK_NEW CYesNoGump("", &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr);
    box->PutInGump(nullptr);
    // A strip 70 pixels wide and 10 high, in screen coordinates and wholly off the box's own
    // corner.
    RECT clip{box->x + 50, box->y + 80, box->x + 120, box->y + 90};
    box->DrawGump(&clip);
    const rendertest::Picture expected = ReferenceBox();
    for (int y = 0; y < box->height; ++y)
        for (int x = 0; x < box->width; ++x) {
            const int sx = box->x + x, sy = box->y + y;
            const bool inside = sx >= clip.left && sx < clip.right && sy >= clip.top && sy < clip.bottom;
            const std::uint16_t shown = frame[static_cast<std::size_t>(sy * WIDTH + sx)];
            // Within the strip the full picture must appear, buttons included; elsewhere the frame
            // must keep its initial 0.
            EXPECT_EQ(shown, inside ? expected.pixels[static_cast<std::size_t>(y * box->width + x)] : 0)
                << x << ", " << y;
        }
}

}  // namespace
