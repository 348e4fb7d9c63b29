// The server-laid-out window through the dispatch: a window of the layout, the texts, the place,
// the serial and the window id; a new packet always a new window; hostile forms (text counts and
// lengths past the end, a layout without its 0, an odd last byte) refused or cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/guitest.h"
#include "ingame/genericgump.h"
#include "net/packetmanager.h"
#include "serverwindows.h"

namespace {

using testserver::GenericWindow;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t SERIAL = 0x40000740;
constexpr std::uint32_t WINDOW_ID = 0x00000777;
// The last number of each text tag picks a string of the packet: the label shows string 0 and the
// entry string 1. The 9 before it is the entry's id.
const std::string LAYOUT = "{page 0}{text 0 0 0 0}{textentry 0 30 120 18 0 9 1}";

void Dispatch(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

class GenericWindowPacket : public guitest::WindowTest {
protected:
    ~GenericWindowPacket() override { CGumpManager::shutdown(); }
    // Collects the generic windows in the order of TopLevel, testing the kind before the cast. The
    // pointers are borrowed; the gump manager keeps the windows.
    std::vector<GenericGump*> Windows()
    {
        std::vector<GenericGump*> windows;
        for (CGump* window : TopLevel())
            if (window->IsGenericGump())
                windows.push_back(static_cast<GenericGump*>(window));
        return windows;
    }
};

// Copies the characters one by one, so the text can be compared with a u"" literal whatever string
// type the item uses.
std::u16string TextOf(const GGumpItem* item)
{
    return std::u16string(item->text.begin(), item->text.end());
}

TEST_F(GenericWindowPacket, OpensAWindowOfTheLayoutAndTexts)
{
    Dispatch(GenericWindow(SERIAL, WINDOW_ID, 40, 30, LAYOUT, {u"Hello", u"typed"}));
    // The same bytes a second time: an equal serial and window id must not reuse or replace the
    // first window.
    Dispatch(GenericWindow(SERIAL, WINDOW_ID, 40, 30, LAYOUT, {u"Hello", u"typed"}));
    const std::vector<GenericGump*> windows = Windows();
    ASSERT_EQ(windows.size(), 2u);
    const GenericGump* window = windows[0];
    EXPECT_EQ(window->serial, SERIAL);
    EXPECT_EQ(window->windowId, WINDOW_ID);
    EXPECT_EQ(window->x, 40);
    EXPECT_EQ(window->y, 30);
    ASSERT_NE(window->first, nullptr);
    EXPECT_EQ(TextOf(window->first), u"Hello");
    ASSERT_NE(window->first->next, nullptr);
    EXPECT_EQ(TextOf(window->first->next), u"typed");
    EXPECT_EQ(window->first->next->id, 9u);
}

TEST_F(GenericWindowPacket, ALayoutWithoutItsZeroStillEndsAtItsLength)
{
    Bytes packet = GenericWindow(SERIAL, WINDOW_ID, 0, 0, "{gumppic 0 0 208}{gumppic 9 9 208}", {});
    // The layout starts at byte 21, so its closing 0 lies right behind its text, at 21 + 34 = 55.
    const std::size_t zero = 21 + std::string("{gumppic 0 0 208}{gumppic 9 9 208}").size();
    // This opens a tag that never closes; both pictures before it must still be built.
    packet[zero] = '{';
    Dispatch(packet);
    const std::vector<GenericGump*> windows = Windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->first->next->x, 9);
}

// The name becomes part of the test's name, so each must be unique and made of letters and digits.
struct HostileCase {
    const char* name;
    Bytes packet;
};

// Drops bytes from the end and writes the new size into bytes 1 and 2. The outer length then
// agrees with the buffer, and only the inner counts and lengths reach too far. The drop must leave
// at least three bytes.
Bytes Cut(Bytes packet, std::size_t drop)
{
    packet.resize(packet.size() - drop);
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
    return packet;
}

Bytes WithTextCount(std::uint16_t count)
{
    Bytes packet = GenericWindow(SERIAL, WINDOW_ID, 0, 0, "{page 1}", {u"a"});
    // The layout takes 9 bytes with its 0, so the count sits at bytes 30 and 31. Only one text
    // follows, which makes a count of 2 already one too many.
    packet[21 + 9] = static_cast<std::uint8_t>(count >> 8);
    packet[21 + 10] = static_cast<std::uint8_t>(count);
    return packet;
}

class HostileGenericWindows : public GenericWindowPacket, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileGenericWindows, AreDropped)
{
    Dispatch(GetParam().packet);
    EXPECT_TRUE(Windows().empty());
}

// The cuts are chosen by size. Six characters take 12 bytes, of which 8 are left; two characters
// take 4, of which 3 are left; the 9-byte layout keeps 3 bytes; and the last case ends before byte
// 21, where the layout would start.
INSTANTIATE_TEST_SUITE_P(
    GenericWindowPacket, HostileGenericWindows,
    testing::Values(HostileCase{"TextCountPastTheEnd", WithTextCount(60000)},
                    HostileCase{"TextCountOneTooMany", WithTextCount(2)},
                    HostileCase{"TextLengthPastTheEnd", Cut(GenericWindow(SERIAL, WINDOW_ID, 0, 0, "{page 1}",
                                                                          {u"abcdef"}), 4)},
                    HostileCase{"OddLastByte", Cut(GenericWindow(SERIAL, WINDOW_ID, 0, 0, "{page 1}", {u"ab"}), 1)},
                    HostileCase{"LayoutPastTheEnd", Cut(GenericWindow(SERIAL, WINDOW_ID, 0, 0, "{page 1}", {}), 8)},
                    HostileCase{"Header", Cut(GenericWindow(SERIAL, WINDOW_ID, 0, 0, "", {}), 5)}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
