// Step 4 of character creation: the game server's name, the starting city and its chooser, the
// grey Server button, and Finish: the choices of every step gathered, the settings written, the
// lowest free slot, then the help pages or the create request.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/scramble.h"
#include "creationtest.h"
#include "gumpreference.h"
#include "net/loginscreens.h"
#include "reftext.h"

namespace {

using namespace creationtest;
using fetest::SettingLine;

constexpr int FINISH_ART = 1304, CITY_ART = 1310, BACK_ART = 1301, SERVER_ART = 1307;

// The constructor plays through steps one to three, so each test begins with step 4 open. What it
// enters comes back in later checks: the name "Ashby", the password "hidden1", and the skills 4,
// 5, 7 at 33, 33 and 34, which add up to 100.
class CityChoice : public CreationTest {
protected:
    CityChoice()
    {
        OpenCreation();
        TypeInto(Stats()->nameField, "Ashby");
        // Key 9 is Tab: it takes the typing from the name to the password field, so the next text
        // becomes the password.
        Key(9);
        Type("hidden1");
        ClickButton(Stats(), 1215);
        Skills()->SetSkills({4, 5, 7}, {33, 33, 34});
        ClickButton(Skills(), 1232);
        ClickButton(Looks(), 1268);
    }

    // Finish with the help pictures moved out of the way, so that the request goes at once.
    void FinishWithoutHelp()
    {
        // A failed assertion here leaves only this helper, not the test that called it. The
        // picture is put back afterwards because one test may finish several times.
        ASSERT_EQ(std::rename("1gen.tga", "1gen.tga.away"), 0);
        ClickButton(City(), FINISH_ART);
        ASSERT_EQ(std::rename("1gen.tga.away", "1gen.tga"), 0);
    }
    // A fresh step 4 over the places as they are now, the request of an earlier Finish forgotten.
    static void NewCityScreen()
    {
        // The status box goes first, so that StatusText() cannot report an earlier request. The
        // new window picks its first city as it is built, so places have to be set before this
        // call.
        CLoginScreens::Current().CloseLoginStatus();
        delete CGumpManager::pCityChoiceGump;
        auto* city = EK_NEW CCityChoiceGump;
        CGumpManager::pCityChoiceGump = city;
        city->PutInGump(nullptr);
    }
    static std::string StatusText()
    {
        // The cast is unchecked and relies on the status window being a CWaitingGump. Without a
        // status window the text is empty, which the tests read as "no request was made".
        const auto* status = static_cast<const CWaitingGump*>(CGumpManager::pLoginStatusGump);
        return status != nullptr ? status->text : "";
    }
};

TEST_F(CityChoice, ItShowsTheChosenServerAndTheFirstNamedPlace)
{
    ASSERT_NE(City(), nullptr);
    EXPECT_STREQ(City()->name, "CityChoice gump");
    EXPECT_STREQ(City()->serverField->text, "Veylmarch");
    EXPECT_STREQ(City()->cityField->text, "Veylmarch: The Crossroads");
    EXPECT_EQ(City()->serverButton->disabled, 1);
    // The Server button does nothing.
    const std::vector<CGump*> before = TopLevel();
    ClickButton(City(), SERVER_ART);
    EXPECT_EQ(TopLevel(), before);
}

TEST_F(CityChoice, AServerMissingFromTheListOrWithoutANameIsUnknown)
{
    // Server numbers start at 1 while the list starts at 0, so number 2 is VeylmarchList[1], the
    // entry emptied below.
    EXPECT_STREQ(GameServerName(2), "Talvor");
    EXPECT_STREQ(GameServerName(7), CCityChoiceGump::UNKNOWN_SERVER);
    EXPECT_STREQ(GameServerName(-1), "Unknown Server");
    delete[] CApp::VeylmarchList[1];
    // The entry is cleared after its text is freed, so that nothing reads or frees the old pointer
    // again.
    CApp::VeylmarchList[1] = nullptr;
    EXPECT_STREQ(GameServerName(2), "Unknown Server");
    SetServers({});
    EXPECT_STREQ(GameServerName(1), "Unknown Server");
}

TEST_F(CityChoice, TheServerButtonIsGrey)
{
    MouseManager::OnMove(4, 470);
    RECT whole{0, 0, screenWidth, screenHeight};
    CGumpManager::DrawAllGumps(&whole, 1);
    const RECT button = City()->serverButton->ScreenRect();
    const int w = button.right - button.left, h = button.bottom - button.top;
    const guitest::RefImage art = guitest::SampleGump(SERVER_ART);
    ASSERT_EQ(art.width, w);
    const std::vector<std::uint16_t> grey =
        reftext::ReadRamp(ektest::readFile(datatest::SharedSample().file("hues.mul")), CButtonGump::DISABLED_HUE_INDEX + 1);
    // The expected picture starts as a copy of the screen, so pixels where the art is 0
    // (transparent) compare equal to themselves. Only the painted pixels are replaced and so
    // really tested.
    rendertest::Picture expected = guitest::Cut(capture.shown, screenWidth, button.left, button.top, w, h);
    // The top five colour bits of each art pixel choose one of the 32 greys: 0x4210 has 16 there
    // and becomes grey[16].
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const std::uint16_t p = art.At(x, y))
                expected.pixels[static_cast<std::size_t>(y * w + x)] = grey[static_cast<std::size_t>((p >> 10) & 31)];
    EXPECT_EQ(guitest::Cut(capture.shown, screenWidth, button.left, button.top, w, h), expected);
    EXPECT_TRUE(guitest::MatchesGolden(expected, "creation_grey_server_button"));
}

TEST_F(CityChoice, TheCityChooserListsTheNamedPlaces)
{
    // The place in the middle has no name and must be left out of the chooser without shifting the
    // others. "Talvor: The Harbour" is the second entry offered, yet its field value is 2, its
    // index among all three places, and the city number sent is 12.
    SetPlaces({{7, "Veylmarch: The Crossroads"}, {9, ""}, {12, "Talvor: The Harbour"}});
    ClickButton(City(), CITY_ART);
    EXPECT_EQ(City()->sidePictures[1]->active, 0);
    EXPECT_EQ(ChooserTexts(), (std::vector<std::string>{"Veylmarch: The Crossroads", "Talvor: The Harbour"}));
    Choose("Talvor: The Harbour");
    EXPECT_STREQ(City()->cityField->text, "Talvor: The Harbour");
    EXPECT_EQ(City()->cityField->value, 2);
    EXPECT_EQ(City()->sidePictures[1]->active, 1);
    FinishWithoutHelp();
    EXPECT_EQ(CApp::city, 12);
}

TEST_F(CityChoice, PlacesWithoutNamesLeaveTheCityEmptyAndSendCityZero)
{
    struct CASE {
        std::vector<creationtest::PLACE> places;
        const char* shown;
        int city;
    };
    // The 11 characters of "Veylmarch: " and 53 more make exactly 64.
    const std::string longPlace = "Veylmarch: " + std::string(53, 'x');
    // The first named place is shown and its own number sent; with no named place the field is
    // empty and the city 0. The last row has to stay last, because the check after the loop
    // chooses longPlace from the places it leaves behind.
    const CASE cases[] = {
        {{{3, ""}, {4, "Talvor: The Harbour"}}, "Talvor: The Harbour", 4},
        {{{3, ""}, {4, ""}}, "", 0},
        {{}, "", 0},
        {{{3, "Talvor: The Harbour"}, {5, longPlace}}, "Talvor: The Harbour", 3},
    };
    for (const CASE& c : cases) {
        SetPlaces(c.places);
        NewCityScreen();
        EXPECT_STREQ(City()->cityField->text, c.shown);
        FinishWithoutHelp();
        EXPECT_EQ(CApp::city, c.city) << c.shown;
    }
    // A place of 64 characters stays whole in the field, and Finish finds it byte for byte.
    NewCityScreen();
    ClickButton(City(), CITY_ART);
    Choose(longPlace);
    EXPECT_EQ(std::string(City()->cityField->text), longPlace);
    FinishWithoutHelp();
    EXPECT_EQ(CApp::city, 5);
}

TEST_F(CityChoice, FinishTakesTheLowestFreeSlot)
{
    struct CASE {
        std::vector<int> used;
        int slot;
    };
    // The lowest gap wins even when later slots are used: with 0, 1, 3 and 4 taken the answer is
    // 2. A full list gives -1. That case comes last because the rest of the test needs all five
    // slots taken.
    const CASE cases[] = {{{0, 1, 3, 4}, 2}, {{1, 2}, 0}, {{}, 0}, {{0, 1, 2, 3}, 4}, {{0, 1, 2, 3, 4}, -1}};
    for (const CASE& c : cases) {
        // The list is shared by all cases, so every slot is emptied before a case fills its own.
        for (int slot = 0; slot < CApp::NUM_CHARACTER_SLOTS; ++slot)
            list->RemoveChar(slot);
        for (const int slot : c.used)
            list->AddChar(("C" + std::to_string(slot)).c_str(), "", slot);
        EXPECT_EQ(FreeCharacterSlot(), c.slot);
    }
    // With all five used, Finish sends nothing and says so.
    ektest::LogWatch log;
    // Slot 1 is only a marker: finding it unchanged later proves that the refused Finish chose no
    // slot.
    CApp::currentChar = 1;
    FinishWithoutHelp();
    CWaitingGump* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "You already have 5 characters.");
    EXPECT_EQ(CApp::currentChar, 1);
    EXPECT_EQ(StatusText(), "");
    // The city window is inactive while the message is up; Enter (key 13) closes the message and
    // makes it active again.
    EXPECT_EQ(City()->active, 0);
    Key(13);
    EXPECT_EQ(City()->active, 1);
}

TEST_F(CityChoice, FinishGathersTheChoicesAndSendsTheCharacterWithoutHelpPictures)
{
    // Finish stores the skin hue plus one, so 1001 here is expected as 1002 below.
    Looks()->skinHue = 1001;
    list->AddChar("Wanderer", "", 0);
    list->AddChar("Scribe", "", 1);
    FinishWithoutHelp();
    EXPECT_EQ(CApp::gender, 0);
    EXPECT_EQ(CApp::scolor, 1002);
    EXPECT_EQ(CApp::hstyle, 0x203B);
    EXPECT_EQ(CApp::hcolor, 1102);
    EXPECT_EQ(CApp::facialhairstyle, 0);
    EXPECT_EQ(CApp::facialhaircolor, 1102);
    EXPECT_EQ(CApp::s, Stats()->Attribute(CCharStatGump::STRENGTH));
    EXPECT_EQ(CApp::skill2, 5);
    EXPECT_EQ(CApp::skill3val, 34);
    EXPECT_EQ(CApp::city, 0);
    // Slots 0 and 1 were filled above, so the new character gets slot 2.
    EXPECT_EQ(CApp::currentChar, 2);
    EXPECT_EQ(CApp::speechHue, 90);
    EXPECT_EQ(CApp::emoteHue, 549);
    EXPECT_EQ(StatusText(), "Creating character... ");
    EXPECT_EQ(City()->active, 0);
    EXPECT_EQ(CTutorialGump::shown, nullptr);
}

TEST_F(CityChoice, FinishWithTheHelpPicturesOpensThePagesFirst)
{
    // The button is clicked directly, not through FinishWithoutHelp(), because the help pictures
    // have to be in place here. The request then waits, so the status text is still empty.
    ClickButton(City(), FINISH_ART);
    ASSERT_NE(CTutorialGump::shown, nullptr);
    EXPECT_EQ(CTutorialGump::shown->pageIndex, 0);
    EXPECT_EQ(TopLevel().front(), CTutorialGump::shown);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(City()->active, 0);
}

TEST_F(CityChoice, FinishWritesTheNameAndOnlyWithSavePasswordTheScrambledPassword)
{
    // An empty password is stored first, so that the check after the first Finish does not depend
    // on what the settings held before.
    saveConfigDirective(CFG_PASSWORD, "");
    FinishWithoutHelp();
    EXPECT_EQ(SettingLine("PlayerName"), "PlayerName=Ashby");
    EXPECT_EQ(SettingLine("Password"), "Password=");
    struct stat status = {};
    ASSERT_EQ(::stat("ek.cfg", &status), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    NewCityScreen();
    CApp::fSavePW = 1;
    ektest::LogWatch log;
    FinishWithoutHelp();
    // EncryptROT13 changes the text in place, so it needs a writable array. The last check shows
    // that saving leaves the password in memory unscrambled.
    char scrambled[] = "hidden1";
    EncryptROT13(scrambled);
    EXPECT_EQ(SettingLine("Password"), std::string("Password=") + scrambled);
    EXPECT_FALSE(log.contains("hidden1"));
    EXPECT_STREQ(CApp::password, "hidden1");
}

TEST_F(CityChoice, BackShowsStepThreeAgain)
{
    ClickButton(City(), BACK_ART);
    // Back only makes step 4 inactive: the window still exists and can be asked for its state.
    EXPECT_EQ(City()->active, 0);
    EXPECT_EQ(City()->sidePictures[0]->active, 0);
    EXPECT_EQ(Looks()->active, 1);
    EXPECT_EQ(Looks()->sidePictures[0]->active, 1);
}

}  // namespace
