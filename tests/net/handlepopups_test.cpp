// The sign, popup-help and web-address packets: a sign opens with its art, title and text, once
// for an object; a sign of missing art, one whose title runs past the packet, and one cut short
// open nothing; a text without its 0 is taken to the packet's end; a web address is only reported
// as one this platform cannot open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/guitest.h"
#include "gui/signgump.h"
#include "net/packetmanager.h"
#include "render/gumpart.h"
#include "wirewriter.h"
#include "world/dynamicobj.h"

namespace {

using testserver::Writer;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t SIGN_POST = 0x40000720;
constexpr int SIGN_ART = 2330;

void Dispatch(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

Bytes Sign(std::uint32_t serial, std::uint16_t art, const std::string& title, const std::string& text,
           int titleLength = -1)
{
    Writer sign(0x8B);
    sign.U32(serial).U16(art).U16(titleLength >= 0 ? titleLength : static_cast<int>(title.size()) + 1);
    sign.Text(title.c_str()).U16(static_cast<std::uint32_t>(text.size()) + 1).Text(text.c_str());
    return sign.Variable();
}

class SignPackets : public guitest::WindowTest {
protected:
    ~SignPackets() override { CGumpManager::shutdown(); }

    static std::vector<CSignGump*> Signs()
    {
        std::vector<CSignGump*> signs;
        for (CGump* window : TopLevel())
            if (window->IsSignGump())
                signs.push_back(static_cast<CSignGump*>(window));
        return signs;
    }
};

TEST_F(SignPackets, ASignOpensWithItsArtAndTitleOnceForAnObject)
{
    CDynamicObj* post = NewDynamicObj(SIGN_POST, datagen::world::item::PATCHED_SIGN, 0);
    Dispatch(Sign(SIGN_POST, SIGN_ART, "The Inn", "Rooms to let"));
    Dispatch(Sign(SIGN_POST, SIGN_ART, "The Inn", "Rooms to let"));
    ASSERT_EQ(Signs().size(), 1u);
    CSignGump* sign = Signs()[0];
    EXPECT_EQ(sign->pObj, post);
    EXPECT_EQ(sign->gumpArt, SIGN_ART);
    EXPECT_EQ(std::string(sign->title), "The Inn");
    EXPECT_EQ(sign->x, 100);
    EXPECT_EQ(sign->width, GumpArtSize(SIGN_ART).width);
    // Without an object every sign opens.
    Dispatch(Sign(0, SIGN_ART, "A", "B"));
    Dispatch(Sign(0, SIGN_ART, "A", "B"));
    EXPECT_EQ(Signs().size(), 3u);
    post->Release();
}

TEST_F(SignPackets, HostileSignsOpenNothing)
{
    Dispatch(Sign(0, 12345, "No art", "x"));
    Dispatch(Sign(0, SIGN_ART, "Long", "x", 5000));
    Bytes cut = Sign(0, SIGN_ART, "Title", "");
    cut.resize(12);
    cut[1] = 0;
    cut[2] = 12;
    Dispatch(cut);
    EXPECT_TRUE(Signs().empty());
}

TEST_F(SignPackets, ATitleWithoutItsZeroIsCutAtItsLengthAndATextAtThePacketsEnd)
{
    Bytes sign = Sign(0, SIGN_ART, "Title", "Text");
    sign.pop_back();  // the text's 0
    sign[2] = static_cast<std::uint8_t>(sign.size());
    Dispatch(sign);
    Dispatch(Sign(0, SIGN_ART, "Titles", "Text", 5));
    ASSERT_EQ(Signs().size(), 2u);
    EXPECT_EQ(std::string(Signs()[1]->title), "Title");
    EXPECT_EQ(std::string(Signs()[0]->title), "Title");
}

TEST_F(SignPackets, AWebAddressIsOnlyReportedAsOneThatCannotBeOpened)
{
    static std::vector<std::string> shown;
    shown.clear();
    platformHooks.showMessage = [](const char* text) { shown.emplace_back(text); };
    Writer address(0xA5);
    for (const char c : std::string("http://example.invalid/$(rm -rf /)"))
        address.U8(static_cast<unsigned char>(c));
    Dispatch(address.Variable());
    Dispatch(Writer(0xA5).Variable());
    EXPECT_EQ(shown, (std::vector<std::string>{"Web browser not found!", "Web browser not found!"}));
}

}  // namespace
