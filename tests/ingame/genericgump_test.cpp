// The window the server lays out: layouts become element trees (pages, groups, the flags, words in
// any case, bad blocks refused, groups nested at most 32 deep); the picture is the bounding box of
// what the pages show; presses, releases and typing change the switches, pages and entries; and
// the reply holds the button, the switches that are on and every entry, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framereference.h"
#include "guitest.h"
#include "ingame/genericgump.h"
#include "render/gumpart.h"
#include "sentpackets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds windows from layout strings and checks them at three levels: the element tree, the
// composed pixels and the bytes of the reply. The Layouts tests turn a window's tree into a short
// text with Describe and compare it with a table. The ServerWindow tests open a window, press and
// type through its handlers in window coordinates, and read the packets collected in the fixture's
// sent member. Expected replies are put together by Reply from the fixed SERIAL and WINDOW_ID, so
// they fit windows opened with the default serial.
constexpr std::uint32_t SERIAL = 0x40000801;
constexpr std::uint32_t WINDOW_ID = 0x00010203;
constexpr int CHECK_OFF = 208, CHECK_ON = 209, RADIO_OFF = 210, RADIO_ON = 211;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;

// A short element tree: each element as type@x,y (page p when not 0) and a group's children in
// brackets after its number.
std::string Describe(const GGumpItem* item)
{
    // Walks the siblings through next and calls itself for a group's children, so the text keeps
    // both order and nesting. An empty list gives an empty string, which is why an empty group
    // reads g0[].
    std::string out;
    for (; item != nullptr; item = item->next) {
        if (!out.empty())
            out += ' ';
        if (item->type == GUMP_GROUP)
            out += "g" + std::to_string(item->group) + "[" + Describe(item->firstChild) + "]";
        else
            out += std::to_string(item->type) + "@" + std::to_string(item->x) + "," + std::to_string(item->y);
        if (item->page != 0)
            out += "/p" + std::to_string(item->page);
    }
    return out;
}

// One layout with the tree it must give in Describe's notation. The name becomes part of the
// test's name, so it may hold just letters, digits and underscores and must differ from the
// others.
struct LayoutCase {
    const char* name;
    std::string layout;
    std::string tree;
};

class Layouts : public guitest::WindowTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, BecomeTheirElementTree)
{
    // No texts are passed, a null list with a count of 0, so the table's entries depend on the
    // layout words alone.
    auto* window = EK_NEW GenericGump(0, 0, GetParam().layout.c_str(), nullptr, 0, SERIAL, WINDOW_ID);
    EXPECT_EQ(Describe(window->first), GetParam().tree);
}

// Opens depth groups one inside the other and puts a picture in the innermost, so a limit on depth
// shows both in the groups made and in whether the picture survives.
std::string Nested(int depth)
{
    std::string layout;
    for (int group = 1; group <= depth; ++group)
        layout += "{group " + std::to_string(group) + "}";
    return layout + "{gumppic 1 2 208}";
}

// In the printed trees type 1 is a gumppic, 6 a checkbox, 7 a radio and 8 a textentry. In the
// Groups case {group 0} leaves an empty g0 inside group 4, and the picture after it lands at the
// top level again. A refused block does not stop the parsing: the blocks after it still become
// elements, and a last block without its closing brace counts.
INSTANTIATE_TEST_SUITE_P(
    GenericGump, Layouts,
    testing::Values(
        LayoutCase{"OnlyAPage", "{page 1}", ""},
        LayoutCase{"Pages", "{gumppic 0 0 208}{page 1}{gumppic 5 5 208}{page 2}{checkbox 9 9 208 209 1 4}",
                   "1@0,0 1@5,5/p1 6@9,9/p2"},
        LayoutCase{"Groups", "{group 3}{gumppic 1 1 208}{group 4}{radio 2 2 210 211 0 1}{group 0}{gumppic 7 7 208}",
                   "g3[1@1,1 g4[7@2,2 g0[]]] 1@7,7"},
        LayoutCase{"AnyCase", "{ GumpPic 3 4 208 }{TEXTENTRY 1 1 50 18 0 2 0}", "1@3,4 8@1,1"},
        LayoutCase{"TooFewNumbers", "{gumppic 3 4}{button 1 1 4005 4006 1 0}{gumppic 6 6 208}", "1@6,6"},
        LayoutCase{"NegativePlace", "{gumppic -3 4 208}{tilepic 2 -1 3}{gumppic 0 0 208}", "1@0,0"},
        LayoutCase{"OtherWordsAndTextOutside", "junk{xmfhtmlgump 1 2 3}more{gumppic 2 2 208}", "1@2,2"},
        LayoutCase{"UnclosedLastBlock", "{gumppic 2 2 208}{gumppic 4 4 208", "1@2,2 1@4,4"},
        LayoutCase{"OverlongBlock", "{gumppic 1 1 208 " + std::string(1100, '7') + "}{gumppic 2 2 208}",
                   "1@2,2"},
        LayoutCase{"DeepNesting", Nested(33),
                   [] {
                       // Nested(33) asks for one group more than the limit: 32 groups are made,
                       // and neither the 33rd nor the picture meant for it appears.
                       std::string tree;
                       for (int group = 1; group <= 32; ++group)
                           tree += "g" + std::to_string(group) + "[";
                       return tree + std::string(32, ']');
                   }()}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

class ServerWindow : public guitest::WindowTest {
protected:
    // Closes the windows a test left open while sent still exists, since members are destroyed
    // after this body has run.
    ~ServerWindow() override { CGumpManager::shutdown(); }

    static GenericGump* Open(const std::string& layout, const std::vector<std::u16string>& texts = {},
                             std::uint32_t serial = SERIAL)
    {
        // Pointers into the caller's strings, in the order the layout's text indices count them.
        // The list ends with this call, and so do strings the caller passed as a braced list,
        // while the tests go on using the window.
        std::vector<const std::uint16_t*> list;
        for (const std::u16string& text : texts)
            list.push_back(reinterpret_cast<const std::uint16_t*>(text.c_str()));
        return EK_NEW GenericGump(0, 0, layout.c_str(), list.data(), static_cast<int>(list.size()), serial,
                                  WINDOW_ID);
    }
    // Calls the window's handlers directly, past the mouse manager. A release place of its own
    // lets a press end away from the element it began on. The window may be gone afterwards, as a
    // reply button closes it.
    static void Press(GenericGump* window, int x, int y, int releaseX, int releaseY)
    {
        window->HandleLButtonDown(x, y);
        window->HandleLButtonUp(releaseX, releaseY);
    }
    static void Press(GenericGump* window, int x, int y) { Press(window, x, y, x, y); }
    std::vector<Bytes> Replies()
    {
        // Takes what was sent so far and keeps the packets that begin with 0xB1, so other traffic
        // cannot upset a comparison.
        std::vector<Bytes> replies;
        for (const Bytes& packet : sent.Take())
            if (packet[0] == 0xB1)
                replies.push_back(packet);
        return replies;
    }

    nettest::SentPackets sent;
};

// High byte first, the order of the wire; bits above the low 16 are dropped by the casts.
void PutU16(Bytes& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void PutU32(Bytes& bytes, std::uint32_t value)
{
    PutU16(bytes, value >> 16);
    PutU16(bytes, value & 0xFFFF);
}

// Builds the whole expected packet: serial, window id, button, the counted switches, then the
// counted entries, each with its id, its length in 16-bit units and the units themselves. Switches
// and entries must be given in the order the window reports them, because the comparison is byte
// for byte.
Bytes Reply(std::uint32_t button, const std::vector<std::uint32_t>& switches,
            const std::vector<std::pair<std::uint16_t, std::u16string>>& entries)
{
    Bytes body;
    PutU32(body, SERIAL);
    PutU32(body, WINDOW_ID);
    PutU32(body, button);
    PutU32(body, static_cast<std::uint32_t>(switches.size()));
    for (const std::uint32_t id : switches)
        PutU32(body, id);
    PutU32(body, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [id, text] : entries) {
        PutU16(body, id);
        PutU16(body, static_cast<std::uint32_t>(text.size()));
        for (const char16_t unit : text)
            PutU16(body, unit);
    }
    Bytes packet{0xB1};
    // The length counts the 0xB1 byte and its own two bytes as well. For button 0 with one switch
    // and no entries the body is 24 bytes, so the field holds 27.
    PutU16(packet, static_cast<std::uint32_t>(body.size() + 3));
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

TEST_F(ServerWindow, ItsPictureIsTheBoundingBoxOfWhatThePagesShow)
{
    GenericGump* window = Open("{page 0}{gumppic 10 0 208}{checkbox 40 30 208 209 1 4}{radio 0 30 210 211 0 5}"
                               "{page 2}{gumppic 100 100 208}");
    const GumpSize check = GumpArtSize(CHECK_ON);
    // Measured from the window's origin to the far corner of the checkbox. The picture at (100,
    // 100) belongs to page 2, which is not showing, so it adds nothing to the size.
    const int width = 40 + check.width, height = 30 + check.height;
    rendertest::Picture expected{width, height, std::vector<std::uint16_t>(width * height, 0)};
    framereference::Paste(expected, CHECK_OFF, 10, 0);
    // The checkbox starts with state 1 and shows its second art; the radio starts with 0 and shows
    // its first.
    framereference::Paste(expected, CHECK_ON, 40, 30);
    framereference::Paste(expected, RADIO_OFF, 0, 30);
    EXPECT_TRUE(guitest::MatchesGolden(expected, "generic_window"));
    ASSERT_EQ(window->width, expected.width);
    ASSERT_EQ(window->height, expected.height);
    const std::uint16_t* pixels = window->Pixels();
    EXPECT_EQ(std::vector<std::uint16_t>(pixels, pixels + width * height), expected.pixels);
}

TEST_F(ServerWindow, AnEmptyLayoutGivesAOneByOneWindowTransparentToClicks)
{
    GenericGump* window = Open("{page 1}");
    EXPECT_EQ(window->width, 1);
    EXPECT_EQ(window->height, 1);
    // Even its single pixel does not count as part of the window, so a click there falls through.
    EXPECT_FALSE(window->InThisGump(0, 0));
}

TEST_F(ServerWindow, APageButtonShowsItsPageAndInAGroupOnlyThatGroupsPage)
{
    GenericGump* window = Open("{button 0 0 4005 4006 0 2 0}{group 1}{button 0 40 4005 4006 0 3 0}"
                               "{page 3}{gumppic 0 80 208}{group 0}{page 2}{gumppic 200 0 208}");
    // Just the two buttons count here; the pictures at (0, 80) and (200, 0) wait for page 3 of the
    // group and page 2 of the window.
    EXPECT_EQ(window->width, 30);
    Press(window, 5, 45);
    // The button inside group 1 turns that group's page to 3 and leaves the window on page 1; the
    // window then grows down to the group's picture.
    EXPECT_EQ(window->currentPage, 1);
    EXPECT_EQ(window->first->next->currentPage, 3);
    const GumpSize picture = GumpArtSize(CHECK_OFF);
    EXPECT_EQ(window->height, 80 + picture.height);
    Press(window, 5, 5);
    EXPECT_EQ(window->currentPage, 2);
    EXPECT_EQ(window->width, 200 + picture.width);
}

TEST_F(ServerWindow, ARadioClickLeavesExactlyOneOnInItsGroupAndOthersAlone)
{
    GenericGump* window = Open("{radio 0 0 210 211 1 1}{radio 30 0 210 211 0 2}"
                               "{group 5}{radio 0 40 210 211 1 3}{radio 30 40 210 211 0 4}");
    Press(window, 35, 5);
    EXPECT_EQ(window->first->state, 0);
    EXPECT_EQ(window->first->next->state, 1);
    const GGumpItem* group = window->first->next->next;
    EXPECT_EQ(group->firstChild->state, 1);
    EXPECT_EQ(group->firstChild->next->state, 0);
    // A second press on the radio that is already on must not switch it off, or the group would
    // have none on.
    Press(window, 35, 5);
    EXPECT_EQ(window->first->next->state, 1);
}

TEST_F(ServerWindow, ReleasingOutsideAHeldButtonSendsNothing)
{
    ASSERT_TRUE(sent.Connected());
    GenericGump* window = Open("{button 0 0 4023 4024 1 0 7}{gumppic 0 30 208}");
    window->HandleLButtonDown(5, 5);
    EXPECT_EQ(window->first->state, 1);
    EXPECT_EQ(window->pressedItem, window->first);
    // Row 40 lies on the picture below the button, still in the window: the button springs back,
    // and the window stays open without answering.
    window->HandleLButtonUp(5, 40);
    EXPECT_EQ(window->first->state, 0);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{window});
    EXPECT_TRUE(Replies().empty());
}

TEST_F(ServerWindow, AReplyButtonAnswersWithTheSwitchesThatAreOnAndEveryEntry)
{
    ASSERT_TRUE(sent.Connected());
    GenericGump* window = Open("{button 0 0 4023 4024 1 0 7}{checkbox 50 0 208 209 1 11}{checkbox 80 0 208 209 0 12}"
                               "{group 2}{radio 0 30 210 211 0 21}{textentry 0 60 200 18 0 5 0}{group 0}"
                               "{textentry 0 90 200 18 0 6 1}",
                               {u"Ab", u"kept"});
    // Turns on switch 12, then radio 21 in its group, then gives the typing to entry 5, whose text
    // starts as the list's first, Ab.
    Press(window, 85, 5);
    Press(window, 5, 35);
    Press(window, 5, 65);
    ASSERT_EQ(window->activeEntry, window->first->next->next->next->firstChild->next);
    // Backspace leaves A, and of the 250 characters typed 238 fit, which makes 239 in all; the
    // rest are dropped.
    window->HandleChar(BACKSPACE);
    for (int i = 0; i < 250; ++i)
        window->HandleChar('x');
    // With an entry active, Escape just ends the typing; the window is still there for the button
    // press that follows.
    window->HandleChar(ESCAPE);
    EXPECT_EQ(window->activeEntry, nullptr);
    Press(window, 5, 5);
    EXPECT_TRUE(TopLevel().empty());
    const std::u16string typed = u"A" + std::u16string(238, u'x');
    // Switches from the top level and from the group come in layout order, and the entry nobody
    // touched is sent with its starting text.
    EXPECT_EQ(Replies(), std::vector<Bytes>{Reply(7, {11, 12, 21}, {{5, typed}, {6, u"kept"}})});
}

TEST_F(ServerWindow, ARightClickAnswersButtonZeroUnlessTheWindowMayNotClose)
{
    ASSERT_TRUE(sent.Connected());
    GenericGump* kept = Open("{noclose}{gumppic 0 0 208}");
    kept->HandleRButtonUp(5, 5);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{kept});
    EXPECT_TRUE(Replies().empty());
    // Deleted after its replies were checked, so an answer sent by the deletion itself would show
    // up in the last comparison.
    delete kept;
    GenericGump* window = Open("{checkbox 0 0 208 209 1 3}");
    window->HandleRButtonUp(5, 5);
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(Replies(), std::vector<Bytes>{Reply(0, {3}, {})});
}

TEST_F(ServerWindow, EscapeClosesOnlyADisposableWindowAndAnswersNothing)
{
    ASSERT_TRUE(sent.Connected());
    GenericGump* kept = Open("{nodispose}{gumppic 0 0 208}");
    Open("{gumppic 0 0 208}");
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{kept});
    EXPECT_TRUE(Replies().empty());
}

TEST_F(ServerWindow, AWindowWithoutASerialAnswersNothingAndStillCloses)
{
    ASSERT_TRUE(sent.Connected());
    GenericGump* window = Open("{button 0 0 4023 4024 1 0 7}", {}, 0);
    // Serial 0 silences the reply, but the button still closes the window.
    Press(window, 5, 5);
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_TRUE(Replies().empty());
}

TEST_F(ServerWindow, ATextIndexPastTheListGivesAnEmptyText)
{
    // Index 5 lies past a list of one and -1 before its start; both must give an empty text
    // instead of reading outside the list.
    GenericGump* window = Open("{text 0 0 0 5}{textentry 0 30 100 18 0 1 -1}", {u"only"});
    EXPECT_TRUE(window->first->text.empty());
    EXPECT_TRUE(window->first->next->text.empty());
}

TEST_F(ServerWindow, AnElementOfAGroupThatDoesNotExistIsNotMade)
{
    GenericGump* window = Open("{gumppic 0 0 208}");
    // Group 9 was never opened, so the call gives null and the tree stays as it was.
    EXPECT_EQ(window->AddGumpPic(1, 1, 208, 0, 9), nullptr);
    EXPECT_EQ(Describe(window->first), "1@0,0");
}

TEST_F(ServerWindow, TheFrameStaysWithinItsLargest)
{
    GenericGump* window = Open("{resizepic 0 0 5100 5000 5000}");
    EXPECT_EQ(window->width, GenericGump::MAX_FRAME);
    EXPECT_EQ(window->height, GenericGump::MAX_FRAME);
}

// An element reaching past the largest frame shows the part of it inside the frame, as it would
// be drawn whole: the frame's corner holds the top left of the same element drawn at (0, 0).
TEST_F(ServerWindow, AnElementPastTheLargestFrameShowsItsPartInside)
{
    constexpr int SHOWN = 100;
    // Leaves 100 columns, and for the frame also 100 rows, between the elements' corner and the
    // frame's edge.
    constexpr int AT = GenericGump::MAX_FRAME - SHOWN;
    const std::vector<std::u16string> texts{u"a line long enough to run past the frame's edge"};
    GenericGump* whole = Open("{resizepic 0 0 5100 300 250}{text 0 260 0 0}", texts);
    const int wholeWidth = whole->width;
    // Copied out with its width before the second window opens, so the comparison does not depend
    // on the first window's bitmap.
    const std::vector<std::uint16_t> wholePixels(whole->Pixels(), whole->Pixels() + whole->width * whole->height);
    const std::string place = std::to_string(AT);
    GenericGump* cut = Open("{resizepic " + place + " " + place + " 5100 300 250}{text " + place + " 0 0 0}", texts);
    ASSERT_EQ(cut->width, GenericGump::MAX_FRAME);
    ASSERT_EQ(cut->height, GenericGump::MAX_FRAME);
    const std::uint16_t* pixels = cut->Pixels();
    for (int row = 0; row < SHOWN; ++row)
        for (int column = 0; column < SHOWN; ++column)
            ASSERT_EQ(pixels[(AT + row) * cut->width + AT + column], wholePixels[row * wholeWidth + column])
                << "frame at " << column << "," << row;
    int textPixels = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < SHOWN; ++column) {
            // The text is at row 260 in the whole window, below the 250 rows of the frame, and at
            // row 0 in the cut one.
            const std::uint16_t expected = wholePixels[(260 + row) * wholeWidth + column];
            textPixels += expected != 0;
            ASSERT_EQ(pixels[row * cut->width + AT + column], expected) << "text at " << column << "," << row;
        }
    // Two blank areas would also match; this makes sure that letters were compared.
    EXPECT_GT(textPixels, 0);
}

}  // namespace
