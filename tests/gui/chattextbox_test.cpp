// The chat text box: its line limit, the view in pixels and the reports of it, colour ranges, the
// background, the hover highlight and the choice of a line, the line editor with its limit, the
// "$" submission of the client's own texts only, and repainting only when something changed;
// a burst of changes painted once shows what painting after each change would have shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "app/settings.h"
#include "chatart.h"
#include "gui/chattextbox.h"
#include "gui/helpgump.h"
#include "render/bitmapbuffer.h"
#include "render/unicodefont.h"
#include "unicodereference.h"

namespace {

using namespace guitest;

// Two 15-bit colours that differ clearly, so that the name range of a line can be told from the
// rest in a picture.
constexpr int TEXT = 0x7FFF;
constexpr int NAME = 0x03E0;
constexpr int BOX_X = 20, BOX_Y = 30;

// Each test makes boxes inside a recording owner and changes them through lines, keys, the scroll
// calls or the mouse. Results are read three ways: from the box's fields, from the reports the
// owner kept, and from the bitmap, which is compared with one drawn by a separate reference font.
// Reading the bitmap through the box also makes it carry out a paint that is due, so when a test
// reads matters.
class TextBoxes : public WindowTest {
protected:
    TextBoxes() : WindowTest(ChatArtSet().path())
    {
        owner = EK_NEW RecordingChatGump(100, 100, 300, 200);
        owner->PutInGump(nullptr);
    }

    ChatTextBox* Box(int w, int h, int lineLimit = 50, int selectable = 0, int background = 0, int wrap = 0)
    {
        // The 7 is the id that comes back as the third number of the owner's recorded views.
        auto* box = EK_NEW ChatTextBox(owner, wrap, selectable, lineLimit, 7, background);
        box->SetDimensions(BOX_X, BOX_Y, w, h);
        // Sizing the box may already report a view; the record starts empty so that tests see
        // their own changes.
        owner->views.clear();
        return box;
    }

    // The range `from` to `to` is inclusive and takes the name colour: 0 to 3 covers the four
    // characters of "Ann:". With -1 and -1 no part of the line is marked.
    static void Add(ChatTextBox* box, const std::u16string& text, int from = -1, int to = -1)
    {
        // The units are a temporary that ends with this statement, while the tests read line->text
        // much later, so the box has to keep its own copy.
        box->AddLine(Units(text).data(), TEXT, NAME, from, to, nullptr);
    }

    static std::u16string Text(const std::uint16_t* units)
    {
        // A null pointer gives an empty string, the same as an empty text.
        std::u16string text;
        for (const std::uint16_t* at = units; at != nullptr && *at != 0; ++at)
            text.push_back(static_cast<char16_t>(*at));
        return text;
    }

    // Follows the list from `first`, so the result is in order from the oldest line to the newest.
    static std::vector<std::u16string> Lines(const ChatTextBox* box)
    {
        std::vector<std::u16string> lines;
        for (const ChatTextBox::Line* line = box->first; line != nullptr; line = line->next)
            lines.push_back(Text(line->text));
        return lines;
    }

    // Answers a reference, so a test can also write a pixel and later see whether a repaint
    // replaced it. Going through the box's CurrentFrame first lets a due paint happen.
    static std::uint16_t& Pixel(ChatTextBox* box, int x, int y)
    {
        return BitmapPixels(box->CurrentFrame())[y * box->width + x];
    }

    static rendertest::Picture Bitmap(ChatTextBox* box)
    {
        // The pixels are copied, so the picture stays as it was when the box changes later.
        const std::uint16_t* pixels = BitmapPixels(box->CurrentFrame());
        return {box->width, box->height, std::vector<std::uint16_t>(pixels, pixels + box->width * box->height)};
    }

    // Feeds the keys straight to the box, whether or not it has the keyboard.
    static void Type(ChatTextBox* box, const std::u16string& text)
    {
        for (const char16_t unit : text)
            box->HandleChar(unit);
    }

    // The pointer over a point of the box.
    static void PointAt(int x, int y)
    {
        MouseManager::OnMove(100 + BOX_X + x, 100 + BOX_Y + y);
    }

    // The reference for the chat font: font 2 with a space width of 6, the same values the
    // wrapping test sets by hand.
    RefUnicodeFont chatFont{ChatArtSet().path(), 2, 6};
    RecordingChatGump* owner;
};

TEST_F(TextBoxes, AtTheLineLimitTheOldestLineGivesWay)
{
    ChatTextBox* box = Box(200, 100, 3);
    for (const char16_t* text : {u"one", u"two", u"three", u"four"})
        Add(box, text);
    EXPECT_EQ(box->lineCount, 3);
    EXPECT_EQ(Lines(box), (std::vector<std::u16string>{u"two", u"three", u"four"}));
    // The input text is that of the last line; there is no separate buffer for it.
    EXPECT_EQ(Text(box->GetInputText()), u"four");
    // A limit below 1 holds one line.
    ChatTextBox* single = Box(200, 100, 0);
    Add(single, u"a");
    Add(single, u"b");
    EXPECT_EQ(Lines(single), std::vector<std::u16string>{u"b"});
}

TEST_F(TextBoxes, ABoxAtTheBottomFollowsNewLinesAndAScrolledBoxKeepsItsView)
{
    ChatTextBox* box = Box(200, 50);
    for (int i = 0; i < 5; ++i)
        Add(box, u"line");
    // Five lines of 18 pixels are 90, of which 50 fit, so 40 can be scrolled.
    EXPECT_EQ(box->scrollRange, 5 * 18 - 50);
    EXPECT_EQ(box->scrollPos, box->scrollRange);
    EXPECT_EQ(owner->views.back(), (RecordingChatGump::View{40, 40, 7}));
    Add(box, u"line");
    // The box stood at the bottom and moves with the new range, 6 * 18 - 50.
    EXPECT_EQ(box->scrollPos, 58);
    box->HandleScrollButton(0);
    EXPECT_EQ(box->scrollPos, 40);
    Add(box, u"line");
    // The range grows to 7 * 18 - 50, but a view that had left the bottom stays at 40.
    EXPECT_EQ(box->scrollRange, 76);
    EXPECT_EQ(box->scrollPos, 40);
    // At the limit the oldest line goes and the view stays on what it showed.
    ChatTextBox* limited = Box(200, 50, 5);
    for (int i = 0; i < 5; ++i)
        Add(limited, u"line");
    limited->HandleScrollButton(0);
    // One button press up from 40, a step of 18.
    ASSERT_EQ(limited->scrollPos, 22);
    Add(limited, u"line");
    EXPECT_EQ(limited->scrollRange, 40);
    // Dropping the oldest line takes 18 pixels off the top of the text, so 22 - 18 = 4 keeps the
    // same lines in view. The range is unchanged, because one line came and one went.
    EXPECT_EQ(limited->scrollPos, 4);
}

TEST_F(TextBoxes, TheScrollButtonsMoveEighteenPixelsAndStayWithinTheRange)
{
    ChatTextBox* box = Box(200, 50);
    for (int i = 0; i < 4; ++i)
        Add(box, u"line");
    // Four lines are 72 pixels, 22 more than the box shows, so the steps of 18 meet both ends of
    // the range.
    ASSERT_EQ(box->scrollRange, 22);
    box->HandleScrollButton(0);
    EXPECT_EQ(box->scrollPos, 4);
    box->HandleScrollButton(0);
    // 4 - 18 would be below 0 and is held there.
    EXPECT_EQ(box->scrollPos, 0);
    // Emptied so that the next press, which cannot move the view, can be shown to report nothing.
    owner->views.clear();
    box->HandleScrollButton(0);
    EXPECT_EQ(box->scrollPos, 0);
    EXPECT_TRUE(owner->views.empty());
    box->HandleScrollButton(1);
    EXPECT_EQ(box->scrollPos, 18);
    box->HandleScrollButton(1);
    // 18 + 18 is 36, held at the range of 22.
    EXPECT_EQ(box->scrollPos, 22);
    EXPECT_EQ(owner->views.back(), (RecordingChatGump::View{22, 22, 7}));
    // Lines that fit: a negative range, and neither button moves the view.
    ChatTextBox* roomy = Box(200, 100);
    Add(roomy, u"line");
    // One line in a box of 100 leaves 82 pixels free, which the range expresses as -82. Clamping
    // to 0 and the range without care for this would make the buttons move such a view.
    ASSERT_EQ(roomy->scrollRange, 18 - 100);
    const int before = roomy->scrollPos;
    roomy->HandleScrollButton(0);
    roomy->HandleScrollButton(1);
    EXPECT_EQ(roomy->scrollPos, before);
}

TEST_F(TextBoxes, TheThumbPlacesTheViewInProportionToTheRange)
{
    ChatTextBox* box = Box(200, 50);
    for (int i = 0; i < 7; ++i)
        Add(box, u"line");
    ASSERT_EQ(box->scrollRange, 76);
    // Half way, 30 of 60, gives half of the range of 76.
    box->HandleScrollBarMove(30, 60);
    EXPECT_EQ(box->scrollPos, 38);
    // A total of 0 has no proportion to compute; the view is left where it was.
    box->HandleScrollBarMove(5, 0);
    EXPECT_EQ(box->scrollPos, 38);
}

TEST_F(TextBoxes, LinesAreDrawnFromTheBottomWithTheirNameRangeInTheSecondColour)
{
    ChatTextBox* box = Box(150, 40);
    Add(box, u"Old words");
    Add(box, u"Ann: hello", 0, 3);
    // The expected picture starts black, as the box's background is 0.
    rendertest::Picture expected{150, 40, std::vector<std::uint16_t>(150 * 40, 0)};
    // The text keeps a margin of 2 pixels at the left and right of the 150-wide box.
    const RECT clip{2, 0, 148, 40};
    // The newest line takes the bottom 18 rows, from 22; the older one sits above it, from 4.
    chatFont.Draw(expected, 2, 40 - 18, u"Ann:", NAME, clip);
    // The rest of the line starts where the name ends, so the change of colour adds no gap.
    chatFont.Draw(expected, 2 + chatFont.Width(u"Ann:"), 40 - 18, u" hello", TEXT, clip);
    chatFont.Draw(expected, 2, 40 - 36, u"Old words", TEXT, clip);
    // Checks the reference itself: without pixels in the name colour the comparison would not
    // prove the second colour.
    ASSERT_GT(std::count(expected.pixels.begin(), expected.pixels.end(), NAME), 10);
    EXPECT_TRUE(Bitmap(box) == expected);
}

TEST_F(TextBoxes, TheBackgroundIsAColourOrATiledArtAndAMissingArtGivesBlack)
{
    // A positive background is a colour, a negative one the negated id of an art to tile.
    ChatTextBox* coloured = Box(20, 20, 50, 0, 0x1234);
    EXPECT_EQ(Pixel(coloured, 10, 10), 0x1234);
    ChatTextBox* tiled = Box(20, 20, 50, 0, -chatart::TILE);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Pixel(tiled, x, y), PiecePixel(chatart::TILE, x % 7, y % 6)) << x << ", " << y;
    // The art set has no piece 2799, and the box then falls back to background 0.
    ChatTextBox* missing = Box(20, 20, 50, 0, -2799);
    EXPECT_EQ(missing->background, 0);
    EXPECT_EQ(Pixel(missing, 10, 10), 0);
}

// A black box is painted into its new bitmap without a clear; a repaint and a resize over
// scribbled pixels give the same picture.
TEST_F(TextBoxes, ARepaintAndAResizeOverScribbledPixelsGiveThePictureOfTheNewBox)
{
    ChatTextBox* box = Box(120, 60);
    Add(box, u"First line");
    Add(box, u"Second line", 0, 6);
    const rendertest::Picture opened = Bitmap(box);
    // Makes sure the text left some marks, as a wholly black picture could match without proving
    // anything.
    ASSERT_NE(std::count(opened.pixels.begin(), opened.pixels.end(), std::uint16_t{0}),
              static_cast<std::ptrdiff_t>(opened.pixels.size()));
    // Fills the box's own bitmap with a foreign colour, so that a pixel the next paint misses
    // would remain visible.
    const auto scribble = [&] {
        std::uint16_t* pixels = BitmapPixels(box->CurrentFrame());
        std::fill(pixels, pixels + box->width * box->height, std::uint16_t{0x7C1F});
    };
    scribble();
    box->Redraw();
    EXPECT_TRUE(Bitmap(box) == opened);
    scribble();
    // The same size again: even then the box has to end up with a fully painted picture.
    box->SetDimensions(BOX_X, BOX_Y, 120, 60);
    EXPECT_TRUE(Bitmap(box) == opened);
}

TEST_F(TextBoxes, TheBoxPutsTheCallersFontStateBack)
{
    // The font settings are shared by all text drawing, so values different from the box's own are
    // set here; if the box failed to restore them, font 2 or width 6 would show below.
    UnicodeSetFontNum(0);
    UnicodeSetSpaceWidth(9);
    UnicodeSetAntiAliasing(true);
    ChatTextBox* box = Box(150, 40);
    Add(box, u"a few words");
    box->HandleChar('x');
    EXPECT_EQ(UnicodeGetFontNum(), 0);
    EXPECT_EQ(UnicodeGetSpaceWidth(), 9);
    EXPECT_TRUE(UnicodeAntiAliasing);
    // Undoes the test's own settings, since they would otherwise outlast it.
    UnicodeSetAntiAliasing(false);
    UnicodeSetSpaceWidth(8);
    // Measured in the chat font with its space width.
    EXPECT_EQ(box->GetLastLineWidth(), chatFont.Width(u"a few wordsx") + 4);
}

TEST_F(TextBoxes, TheEditorTypesMovesAndDeletesAtTheCursor)
{
    ChatTextBox* box = Box(200, 40);
    // The editor works on the last line, so an empty one is added for it.
    Add(box, u"");
    box->HandleKeyboardCapture();
    // Taking the keyboard puts the cursor at the end of the line, which is 0 for an empty text.
    EXPECT_EQ(box->cursor, 0);
    Type(box, u"helo");
    // From 4 back to 3, so the l goes between the l and the o, and the cursor ends at 4.
    box->HandleChar(0xE025);  // left
    Type(box, u"l");
    EXPECT_EQ(Text(box->GetInputText()), u"hello");
    EXPECT_EQ(box->cursor, 4);
    box->HandleChar(0xE024);  // home
    // Delete takes the character after the cursor, the h, while backspace below takes the one
    // before it, the o.
    box->HandleChar(0xE02E);  // delete
    EXPECT_EQ(Text(box->GetInputText()), u"ello");
    box->HandleChar(0xE023);  // end
    box->HandleChar(8);       // backspace
    EXPECT_EQ(Text(box->GetInputText()), u"ell");
    EXPECT_EQ(box->cursor, 3);
    // At the end of the text a further move right leaves the cursor at 3, not past it.
    box->HandleChar(0xE027);  // right, at the end already
    EXPECT_EQ(box->cursor, 3);
    box->HandleChar(9);       // tab
    // Tab is not entered as a character.
    EXPECT_EQ(Text(box->GetInputText()), u"ell");
    box->HandleKeyboardRelease();
    // -1 means that there is no cursor, as the box does not have the keyboard.
    EXPECT_EQ(box->cursor, -1);
    // Without the focus a typed character goes to the end of the line.
    box->HandleChar('s');
    EXPECT_EQ(Text(box->GetInputText()), u"ells");
    EXPECT_EQ(box->cursor, -1);
}

TEST_F(TextBoxes, TheCaretFollowsTheTextWhileTheBoxHasTheFocus)
{
    ChatTextBox* box = Box(150, 40);
    Add(box, u"ab");
    box->HandleKeyboardCapture();
    rendertest::Picture expected{150, 40, std::vector<std::uint16_t>(150 * 40, 0)};
    const RECT clip{2, 0, 148, 40};
    chatFont.Draw(expected, 2, 22, u"ab", TEXT, clip);
    // The caret is an underscore drawn straight after the text, here at the end because taking the
    // focus put the cursor there.
    chatFont.Draw(expected, 2 + chatFont.Width(u"ab"), 22, u"_", 0x7FFF, clip);
    EXPECT_TRUE(Bitmap(box) == expected);
}

TEST_F(TextBoxes, TheInputLineHoldsAtMost1023CharactersHoweverTheTextArrives)
{
    ChatTextBox* box = Box(200, 40);
    Add(box, u"");
    box->HandleKeyboardCapture();
    const std::u16string thousand(1000, u'a');
    // Two appends that together exceed the limit: of the 50 characters 23 still fit after 1000,
    // and the rest is cut.
    box->AppendInput(Units(thousand).data(), ChatTextBox::Origin::CLIENT);
    box->AppendInput(Units(std::u16string(50, u'b')).data(), ChatTextBox::Origin::CLIENT);
    EXPECT_EQ(Text(box->GetInputText()), thousand + std::u16string(23, u'b'));
    box->HandleChar(0xE023);
    box->HandleChar('c');
    // A typed character is refused at the limit just as appended text is cut.
    EXPECT_EQ(Text(box->GetInputText()).size(), 1023u);
    box->ReplaceInput(Units(std::u16string(2000, u'd')).data(), ChatTextBox::Origin::CLIENT);
    // Replacing obeys the same limit: 2000 characters become 1023.
    EXPECT_EQ(Text(box->GetInputText()), std::u16string(1023, u'd'));
    EXPECT_LE(box->cursor, 1023);
    box->ReplaceInput(Units(u"e").data(), ChatTextBox::Origin::CLIENT);
    // The cursor stood near 1023 and is brought back to the length of the new text.
    EXPECT_EQ(box->cursor, 1);  // never past the end of a shorter text
    // 1022 characters take one more typed one.
    box->ReplaceInput(Units(std::u16string(1022, u'f')).data(), ChatTextBox::Origin::CLIENT);
    box->HandleChar(0xE023);
    box->HandleChar('g');
    EXPECT_EQ(Text(box->GetInputText()), std::u16string(1022, u'f') + u"g");
    // Reaching the limit submits nothing; the text simply stops growing.
    EXPECT_TRUE(owner->entered.empty());
}

TEST_F(TextBoxes, ADollarAtTheEndOfTheClientsTextSubmitsTheLineButAServerTextNever)
{
    ChatTextBox* box = Box(200, 40);
    Add(box, u"say ");
    // The text joins what the line already held, and the $ itself is not part of what the owner
    // receives.
    box->AppendInput(Units(u"hello$").data(), ChatTextBox::Origin::CLIENT);
    EXPECT_EQ(owner->entered, std::vector<std::u16string>{u"say hello"});
    // The owner took the text, so the line stays as it was entered and an empty one follows for
    // the next input.
    EXPECT_EQ(Lines(box), (std::vector<std::u16string>{u"say hello", u""}));
    // The same ending from the server remains ordinary text: no submission, and the $ stays in the
    // line. This keeps text sent by the server from entering commands for the player.
    box->AppendInput(Units(u"costs 5$").data(), ChatTextBox::Origin::SERVER);
    box->ReplaceInput(Units(u"price 6$").data(), ChatTextBox::Origin::SERVER);
    EXPECT_EQ(owner->entered.size(), 1u);
    EXPECT_EQ(Text(box->GetInputText()), u"price 6$");
    box->ReplaceInput(Units(u"go$").data(), ChatTextBox::Origin::CLIENT);
    // The replaced line is submitted as a whole, so nothing of the server's text is left in it.
    EXPECT_EQ(owner->entered.back(), u"go");
}

TEST_F(TextBoxes, EnterStartsANewLineOnlyWhenTheOwnerTakesTheText)
{
    ChatTextBox* box = Box(200, 40);
    // Unusual colours, a range and a language, so that the line started by Enter can be checked
    // for what it takes over.
    box->AddLine(Units(u"").data(), 0x1111, 0x2222, 0, 2, "deu");
    box->HandleKeyboardCapture();
    Type(box, u"hi");
    // A refusal must leave the typed line and the cursor alone, so that the player can correct the
    // text.
    owner->takeInput = false;
    box->HandleChar(13);
    EXPECT_EQ(owner->entered, std::vector<std::u16string>{u"hi"});
    EXPECT_EQ(Lines(box), std::vector<std::u16string>{u"hi"});
    EXPECT_EQ(box->cursor, 2);
    owner->takeInput = true;
    box->HandleChar(13);
    EXPECT_EQ(Lines(box), (std::vector<std::u16string>{u"hi", u""}));
    EXPECT_EQ(box->cursor, 0);
    // The new line takes over the colours and the range of the one entered, but not its language,
    // which starts empty.
    EXPECT_EQ(box->last->colour, 0x1111);
    EXPECT_EQ(box->last->nameColour, 0x2222);
    EXPECT_EQ(box->last->rangeEnd, 2);
    EXPECT_STREQ(box->last->language, "");
}

TEST_F(TextBoxes, AnOwnerThatDeletesItselfOnTheEnteredTextIsNotTouchedAfterwards)
{
    ChatTextBox* box = Box(200, 40);
    Add(box, u"bye");
    // The owner deletes itself inside its HandleInputString and takes the box along. It still
    // answers true, which would normally make the box start a new line, so the box must notice the
    // deletion before it touches its own fields.
    owner->deleteOnInput = true;
    box->HandleChar(13);
    // From here `owner` and `box` both point to deleted objects; the test looks only at the window
    // list.
    EXPECT_TRUE(TopLevel().empty());
}

TEST_F(TextBoxes, LinesAreFoundChangedAndRemovedByTheirText)
{
    ChatTextBox* box = Box(200, 100);
    Add(box, u"alpha");
    Add(box, u"beta");
    // The text is found, so the line is changed in place: the count stays 2 and the order is kept.
    box->AddOrModifyLine(Units(u"alpha").data(), 0x0421, 0x0842, 1, 2, "enu");
    EXPECT_EQ(box->lineCount, 2);
    EXPECT_EQ(box->first->colour, 0x0421);
    EXPECT_STREQ(box->first->language, "enu");
    // No line has this text, so one is added at the end. Its language stays empty, unlike that of
    // a changed line.
    box->AddOrModifyLine(Units(u"gamma").data(), 0x0421, 0x0842, -1, -1, "enu");
    EXPECT_EQ(Lines(box), (std::vector<std::u16string>{u"alpha", u"beta", u"gamma"}));
    EXPECT_STREQ(box->last->language, "");
    box->RemoveLine(Units(u"beta").data());
    EXPECT_EQ(Lines(box), (std::vector<std::u16string>{u"alpha", u"gamma"}));
    // Two lines of 18 remain in a box of 100; the position follows the range down to -64.
    EXPECT_EQ(box->scrollRange, 36 - 100);
    EXPECT_EQ(box->scrollPos, box->scrollRange);
    box->Clear();
    // Both ends of the list have to be reset with the count, or the next line would be linked to a
    // deleted one.
    EXPECT_EQ(box->lineCount, 0);
    EXPECT_EQ(box->first, nullptr);
    EXPECT_EQ(box->last, nullptr);
    // A cleared box follows what comes next from the bottom again.
    for (int i = 0; i < 7; ++i)
        Add(box, u"again");
    EXPECT_EQ(box->scrollPos, box->scrollRange);
    // Seven lines are 126 pixels, 26 more than the box holds.
    EXPECT_EQ(box->scrollRange, 7 * 18 - 100);
}

TEST_F(TextBoxes, ASelectableBoxInvertsTheLineUnderThePointerAndReportsTheOneReleasedOn)
{
    ChatTextBox* box = Box(120, 60, 50, 1, 0x0421);
    Add(box, u"first");
    Add(box, u"second");
    Add(box, u"third");
    // Lines from the top: first at 6, second at 24, third at 42.
    const rendertest::Picture plain = Bitmap(box);
    // Sets the manager's pointer as well as calling the handler below, so that the two agree on
    // the place.
    PointAt(30, 30);
    box->HandleMouseMove(30, 30);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const std::uint16_t was = plain.pixels[static_cast<std::size_t>(y * 120 + x)];
            // The band is the second line's 18 rows, 24 to 41, without the 2-pixel margins at the
            // sides.
            const bool inverted = y >= 24 && y < 42 && x >= 2 && x < 118;
            // Flips the 15 colour bits and keeps the top bit clear: the background 0x0421 becomes
            // 0x7BDE.
            ASSERT_EQ(Pixel(box, x, y), inverted ? static_cast<std::uint16_t>(~was & 0x7FFF) : was) << x << ", " << y;
        }
    MouseManager::OnLButtonDown(100 + BOX_X + 30, 100 + BOX_Y + 30);
    EXPECT_EQ(MouseManager::pCapture, box);
    // A selectable box deals with the press itself and does not pass it to the owner.
    EXPECT_TRUE(owner->downs.empty());
    // Released at row 50, in the third line. The press was on the second, so the choice follows
    // the release.
    MouseManager::OnLButtonUp(100 + BOX_X + 30, 100 + BOX_Y + 50);
    EXPECT_EQ(owner->selected, std::vector<std::u16string>{u"third"});
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // Away from the box the highlight goes.
    PointAt(300, 300);
    box->HandleMouseMoveAway();
    // Equal to the picture from before the first move, so the inversion leaves no trace.
    EXPECT_TRUE(Bitmap(box) == plain);
}

TEST_F(TextBoxes, TheBoxRepaintsOnlyWhenWhatItShowsChanges)
{
    ChatTextBox* box = Box(120, 60, 50, 1);
    Add(box, u"first");
    Add(box, u"second");
    // Two lines in 60 rows put the first at 24 to 41 and the second at 42 to 59; row 30 is on the
    // first.
    PointAt(30, 30);
    box->HandleMouseMove(30, 30);
    // A mark in the corner, away from the text, that any repaint would replace with the
    // background.
    Pixel(box, 0, 0) = 0x5555;
    // Moves over the same line, ticks and keys that change nothing leave the bitmap alone.
    PointAt(40, 35);
    box->HandleMouseMove(40, 35);
    box->MouseUpdate();
    // The lines fit, so the button cannot move the view and there is nothing new to paint.
    box->HandleScrollButton(0);
    box->HandleChar(9);
    EXPECT_EQ(Pixel(box, 0, 0), 0x5555);
    // A move onto another line repaints.
    PointAt(40, 50);
    box->HandleMouseMove(40, 50);
    // The highlight moved to the second line, and the repaint put the black background back over
    // the mark.
    EXPECT_EQ(Pixel(box, 0, 0), 0);
}

TEST_F(TextBoxes, ABoxThatIsNotSelectableLeavesClicksToItsOwner)
{
    ChatTextBox* box = Box(120, 60);
    Add(box, u"first");
    MouseManager::OnMove(100 + BOX_X + 10, 100 + BOX_Y + 50);
    MouseManager::OnLButtonDown(100 + BOX_X + 10, 100 + BOX_Y + 50);
    MouseManager::OnLButtonUp(100 + BOX_X + 11, 100 + BOX_Y + 50);
    // Shifted by the box's place, from (10, 50) in the box to (30, 80) in the owner.
    EXPECT_EQ(owner->downs, (std::vector<RecordingChatGump::Press>{{BOX_X + 10, BOX_Y + 50}}));
    EXPECT_EQ(owner->ups, (std::vector<RecordingChatGump::Press>{{BOX_X + 11, BOX_Y + 50}}));
    EXPECT_TRUE(owner->selected.empty());
}

TEST_F(TextBoxes, WrappedLinesTakeTheHeightOfTheirRows)
{
    ChatTextBox* box = Box(60, 100, 50, 0, 0, 1);
    Add(box, u"aaa bbb ccc ddd eee fff");
    int w = 0, h = 0;
    // Measures with the font and space width the box uses itself; the width is put back to 8
    // afterwards, as it is shared.
    UnicodeSetFontNum(2);
    UnicodeSetSpaceWidth(6);
    // The box is 60 wide less a margin of 2 on each side, which leaves 56 for the text.
    UnicodeCalcInfoWrap(Units(u"aaa bbb ccc ddd eee fff").data(), 56, &w, &h, nullptr);
    UnicodeSetSpaceWidth(8);
    // Confirms that the text really wraps; a single row would be 18 high and prove nothing.
    ASSERT_GT(h, 18);
    EXPECT_EQ(box->last->height, h);
    EXPECT_EQ(box->GetLastLineHeight(), h);
    // The range counts the height of the rows, not 18 for each line.
    EXPECT_EQ(box->scrollRange, h - 100);
}

// ---- Painting once for a burst of changes.

// One change of a box, made while the help font is chosen or not.
struct Change {
    bool helpFont;
    // A function run on a box, so that the same change can be made on two boxes and their pictures
    // compared.
    std::function<void(ChatTextBox*)> make;
};

// A kind of box together with the changes made to it, in order. `name` describes the case and also
// yields the name of the test.
struct Burst {
    const char* name;
    int wrap;
    int background;
    int lineLimit;
    bool masked;
    std::vector<Change> changes;
};

// Stands outside the fixture because the list of bursts is built without a test object.
void AddText(ChatTextBox* box, const std::u16string& text, int from = -1, int to = -1)
{
    box->AddLine(Units(text).data(), TEXT, NAME, from, to, nullptr);
}

std::vector<Burst> Bursts()
{
    // The returned function holds its own copy of the text, as it runs long after Bursts has
    // returned.
    const auto add = [](std::u16string text, int from = -1, int to = -1) {
        return [text, from, to](ChatTextBox* box) { AddText(box, text, from, to); };
    };
    // Each case aims at state that changes between paints: lines dropped at the limit (five into a
    // box of three), the scroll position, the caret, the size, the masking and the font. Several
    // end with a different state than they had midway, so a leftover from an earlier paint would
    // show.
    return {
        {"lines past the limit, wrapped, with names",
         1,
         0x1234,
         3,
         false,
         {{false, add(u"Ann: a long line that wraps over rows", 0, 3)},
          {false, add(u"Bob: short", 0, 3)},
          {false, add(u"third")},
          {false, add(u"fourth pushes the first out")},
          {false, add(u"fifth")}}},
        {"a scrolled view, a tiled background",
         0,
         -chatart::TILE,
         50,
         false,
         {{false, add(u"one")},
          {false, add(u"two")},
          {false, add(u"three")},
          {false, add(u"four")},
          {false, [](ChatTextBox* box) { box->HandleScrollButton(0); }},
          {false, add(u"five while scrolled")},
          {false, [](ChatTextBox* box) { box->HandleScrollButton(1); }}}},
        {"the editor with its caret",
         1,
         0,
         50,
         false,
         {{false, add(u"")},
          {false, [](ChatTextBox* box) { box->HandleKeyboardCapture(); }},
          {false, [](ChatTextBox* box) { box->HandleChar('a'); }},
          {false, [](ChatTextBox* box) { box->HandleChar('b'); }},
          {false, [](ChatTextBox* box) { box->HandleChar(8); }},
          {false, [](ChatTextBox* box) { box->AppendInput(Units(u" more").data(), ChatTextBox::Origin::SERVER); }},
          {false, [](ChatTextBox* box) { box->HandleKeyboardRelease(); }}}},
        {"lines changed, removed, cleared and a new size",
         0,
         0x0421,
         50,
         false,
         {{false, add(u"kept")},
          {false, add(u"gone")},
          {false, [](ChatTextBox* box) { box->RemoveLine(Units(u"gone").data()); }},
          {false,
           [](ChatTextBox* box) { box->AddOrModifyLine(Units(u"kept").data(), NAME, TEXT, 0, 2, nullptr); }},
          {false, [](ChatTextBox* box) { box->SetDimensions(BOX_X, BOX_Y, 90, 50); }},
          {false, add(u"after the new size")},
          {false, [](ChatTextBox* box) { box->Clear(); }},
          {false, add(u"after the clear")}}},
        {"a masked input line",
         0,
         0,
         50,
         true,
         {{false, add(u"")},
          {false, [](ChatTextBox* box) { box->ReplaceInput(Units(u"secret").data(), ChatTextBox::Origin::SERVER); }},
          {false, [](ChatTextBox* box) { box->HandleChar('x'); }}}},
        {"the help font for some changes",
         1,
         0,
         50,
         false,
         {{true, add(u"in the help font")},
          {false, add(u"in the chat font")},
          {true, add(u"the help font again, last")}}},
        {"the chat font after the help font",
         1,
         0,
         50,
         false,
         {{true, add(u"in the help font")},
          {false, add(u"in the chat font, last")}}},
    };
}

// Runs each burst on two boxes of the same kind. One is read after every change and so painted
// each time; the other gets all changes first and is painted once at the end. Both must show the
// same picture.
class PaintedBursts : public TextBoxes, public ::testing::WithParamInterface<Burst> {
protected:
    ChatTextBox* BoxFor(const Burst& burst)
    {
        ChatTextBox* box = Box(120, 60, burst.lineLimit, 0, burst.background, burst.wrap);
        // Set before the first line is added, so that no paint shows the input unmasked.
        box->masked = burst.masked;
        return box;
    }

    // Makes the burst's changes; `readEach` reads the picture after every change, as a box
    // painting each change at once would leave it.
    static void Make(ChatTextBox* box, const Burst& burst, bool readEach)
    {
        for (const Change& change : burst.changes) {
            // The flag is shared by all boxes and holds for a single change. It is still set
            // during the read that may follow, but already cleared when an unread box is painted
            // at the end.
            HelpGump::useHelpTextFontNumber = change.helpFont;
            change.make(box);
            if (readEach)
                (void)Bitmap(box);
            HelpGump::useHelpTextFontNumber = false;
        }
    }

    // The picture of a box of the burst read after every change.
    rendertest::Picture PaintedAfterEachChange(const Burst& burst)
    {
        ChatTextBox* box = BoxFor(burst);
        Make(box, burst, true);
        return Bitmap(box);
    }

    // A box of the burst given all its changes unread.
    ChatTextBox* UnreadBox(const Burst& burst)
    {
        ChatTextBox* box = BoxFor(burst);
        Make(box, burst, false);
        return box;
    }
};

TEST_P(PaintedBursts, ThePictureEqualsTheOnePaintedAfterEachChange)
{
    const Burst& burst = GetParam();
    const rendertest::Picture expected = PaintedAfterEachChange(burst);
    ChatTextBox* once = UnreadBox(burst);
    // A picture of a single colour would make the comparison empty, so at least one pixel has to
    // differ from the first.
    ASSERT_NE(std::count(expected.pixels.begin(), expected.pixels.end(), expected.pixels.front()),
              static_cast<std::ptrdiff_t>(expected.pixels.size()));
    EXPECT_TRUE(Bitmap(once) == expected);
}

TEST_P(PaintedBursts, DrawingTheBoxPaintsItFirst)
{
    const Burst& burst = GetParam();
    const rendertest::Picture expected = PaintedAfterEachChange(burst);
    ChatTextBox* drawn = UnreadBox(burst);
    RECT clip{0, 0, WIDTH, HEIGHT};
    // Drawing must carry out the due paint by itself, as nothing has read this box's picture since
    // its changes.
    drawn->DrawGump(&clip);
    // The bitmap as the window's drawing reads it, not through the box's own reader.
    const std::uint16_t* pixels = BitmapPixels(static_cast<CGump*>(drawn)->CurrentFrame());
    const rendertest::Picture painted{drawn->width, drawn->height,
                                      std::vector<std::uint16_t>(pixels, pixels + drawn->width * drawn->height)};
    EXPECT_TRUE(painted == expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, PaintedBursts, ::testing::ValuesIn(Bursts()),
                         [](const ::testing::TestParamInfo<Burst>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so spaces
                             // and commas are dropped. The names have to remain distinct without
                             // them.
                             for (const char* c = info.param.name; *c != 0; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name.push_back(*c);
                             return name;
                         });

// The highlight is the line under the pointer when the paint was asked for, wherever the pointer
// went before the picture is read.
TEST_F(TextBoxes, ASelectableBoxHighlightsTheLineUnderThePointerAtTheLatestChange)
{
    ChatTextBox* eachChange = Box(120, 60, 50, 1);
    ChatTextBox* once = Box(120, 60, 50, 1);
    const auto burst = [this](ChatTextBox* box, bool readEach) {
        const std::u16string lines[] = {u"first", u"second", u"third", u"fourth"};
        // The pointer moves down with the lines, to rows 10, 25, 40 and 55, so the highlighted
        // line can differ from one change to the next.
        int y = 10;
        for (const std::u16string& line : lines) {
            PointAt(30, y);
            Add(box, line);
            if (readEach)
                (void)Bitmap(box);
            y += 15;
        }
        // Moved after the last change and without telling the box. Four lines are 72 pixels in a
        // box of 60, so row 5 belongs to the first line and row 55 to the fourth; a paint that
        // asked for the pointer only when read would invert the wrong one.
        PointAt(30, 5);
    };
    burst(eachChange, true);
    burst(once, false);
    const rendertest::Picture expected = Bitmap(eachChange);
    EXPECT_TRUE(Bitmap(once) == expected);
    // A whole line's band is shown inverted (the black background turns white).
    EXPECT_GT(std::count(expected.pixels.begin(), expected.pixels.end(), std::uint16_t{0x7FFF}), 1500);
}

TEST_F(TextBoxes, ALineKeepsTheFontOfTheChangeThatAskedForItsPaint)
{
    ChatTextBox* help = Box(150, 40);
    ChatTextBox* chat = Box(150, 40);
    // The flag is on only while the first box gets its line. Both pictures are read after it is
    // off, so they can differ only if the box remembered the font from the time of the change.
    HelpGump::useHelpTextFontNumber = true;
    AddText(help, u"Some words");
    HelpGump::useHelpTextFontNumber = false;
    AddText(chat, u"Some words");
    EXPECT_FALSE(Bitmap(help) == Bitmap(chat));
}

}  // namespace
