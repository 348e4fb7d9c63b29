/*
 * Runs the last screen of character creation, where the server is shown and the starting city
 * picked before the new character is handed to login. The city field holds only a name, taken from
 * the place list in CApp, and finishing looks that name up again to get the number the server
 * expects. Finishing first secures a free slot, then copies the choices of the earlier screens
 * into CApp, writes the settings and leaves through the help pages or straight to login. The
 * earlier screens are reached through CGumpManager's pointers, so they must still exist at that
 * moment for their choices to count.
 */
#include "frontend/citychoicegump.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/scramble.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "frontend/charcreationgump.h"
#include "frontend/charstatgump.h"
#include "frontend/initskillgump.h"
#include "frontend/logingump.h"
#include "frontend/tutorialgump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "net/loginroad.h"

namespace {

constexpr creation::FIELD_FORM SERVER_FIELD = {224, 171, 180, 16, CInputControl::LIST, 30, 2};
constexpr creation::FIELD_FORM CITY_FIELD = {224, 247, 180, 16, CInputControl::LIST, 30, 2};
// The button's position is given on the game screen; the constructor subtracts the window's own
// position. With the window at 119, 113 it lands at 134, 21 inside it.
constexpr int SERVER_BUTTON_X = 253, SERVER_BUTTON_Y = 134, SERVER_UP_ART = 1307, SERVER_DOWN_ART = 1308;
constexpr int CITY_CHOOSER_ART = 1228;
constexpr int SIDE_1_X = 85, SIDE_1_Y = 121, SIDE_1_ART = 1261;
constexpr int SIDE_2_X = 503, SIDE_2_Y = 116, SIDE_2_ART = 1262;
constexpr std::uint16_t NEW_SPEECH_HUE = 90, NEW_EMOTE_HUE = 549;

using SCREEN_BUTTON = CFrontEndGump::SCREEN_BUTTON;
constexpr SCREEN_BUTTON BUTTONS[] = {
    {274, 208, 1310, &CGump::PickCity},
    {391, 281, 1304, &CGump::FinishCityChoice},
    {180, 281, 1301, &CGump::CancelCityChoice},
};

// Gives 0 unless both place lists exist, and treats a negative count as 0, so a loop bounded by
// this result may index either list without its own null check.
int NumberOfPlaces()
{
    return CApp::PlaceNameList != nullptr && CApp::PlaceNameNum != nullptr ? std::max(CApp::numStartingPlaces, 0) : 0;
}

// A null entry reads as an empty name, which the callers treat as "no place here". The index must
// be below NumberOfPlaces().
const char* PlaceName(int place)
{
    return CApp::PlaceNameList[place] != nullptr ? CApp::PlaceNameList[place] : "";
}

// The first starting place with a name, or -1.
int FirstNamedPlace()
{
    for (int place = 0; place < NumberOfPlaces(); ++place)
        if (PlaceName(place)[0] != '\0')
            return place;
    return -1;
}

// The number the server gave the starting place named `name` (byte for byte), 0 when no place
// has that name.
std::uint8_t StartingCity(const char* name)
{
    // Places without a name are skipped, so an empty city field gives 0 rather than matching one
    // of them. If two places share a name, the number of the first is used.
    for (int place = 0; place < NumberOfPlaces(); ++place)
        if (PlaceName(place)[0] != '\0' && std::strcmp(PlaceName(place), name) == 0)
            return static_cast<std::uint8_t>(CApp::PlaceNameNum[place]);
    return 0;
}

// A setting written from what the player typed, unless it holds a control character.
void SaveTypedSetting(Directive directive, const char* value, const char* what)
{
    // The warning names only the kind of setting, so a rejected password does not end up in the
    // log.
    if (IsSafeSettingValue(value))
        saveConfigDirective(directive, value);
    else
        EKReport::warning("CGump::FinishCityChoice: the %s holds a control character; it is not written.\n", what);
}

void SaveCreationSettings()
{
    SaveTypedSetting(CFG_PLAYER_NAME, CApp::name, "character's name");
    if (CApp::fSavePW == 0)
        return;
    // The buffer starts zeroed and one byte less than its size is copied, so the text stays
    // terminated even when the password fills its field. Scrambling works on this copy because
    // CApp::password must stay as typed for the login.
    char scrambled[CApp::NAME_BYTES] = {};
    std::memcpy(scrambled, CApp::password, sizeof scrambled - 1);
    EncryptROT13(scrambled);
    SaveTypedSetting(CFG_PASSWORD, scrambled, "character's password");
    std::memset(scrambled, 0, sizeof scrambled);
}

// The appearance of step 3, the attributes of step 1 and the skills of step 2 into CApp.
void GatherChoices()
{
    // Each screen is read only when it exists; without it, the CApp values it would have set keep
    // what they held. The hues are stored one higher than the screen keeps them, so a skinHue of 5
    // becomes 6.
    if (const auto* look = static_cast<const CCharCreationGump*>(CGumpManager::pCharCreationGump)) {
        CApp::gender = static_cast<std::uint8_t>(look->Gender());
        CApp::scolor = static_cast<std::uint16_t>(look->skinHue + 1);
        CApp::hstyle = static_cast<std::uint16_t>(look->hairField->value);
        CApp::hcolor = static_cast<std::uint16_t>(look->hairHue + 1);
        CApp::facialhairstyle = static_cast<std::uint16_t>(look->facialHairField->value);
        CApp::facialhaircolor = static_cast<std::uint16_t>(look->facialHairHue + 1);
    }
    if (const auto* stats = static_cast<const CCharStatGump*>(CGumpManager::pCharStatGump)) {
        CApp::s = static_cast<std::uint8_t>(stats->Attribute(CCharStatGump::STRENGTH));
        CApp::d = static_cast<std::uint8_t>(stats->Attribute(CCharStatGump::DEXTERITY));
        CApp::i = static_cast<std::uint8_t>(stats->Attribute(CCharStatGump::INTELLIGENCE));
    }
    if (const auto* skills = static_cast<const CInitSkillGump*>(CGumpManager::pInitSkillGump)) {
        // The tables turn a choice's index into the matching separate CApp field, so they need an
        // entry for each of the NUM_CHOICES choices.
        std::uint8_t* const ids[] = {&CApp::skill1, &CApp::skill2, &CApp::skill3};
        std::uint8_t* const values[] = {&CApp::skill1val, &CApp::skill2val, &CApp::skill3val};
        for (int choice = 0; choice < CInitSkillGump::NUM_CHOICES; ++choice) {
            *ids[choice] = static_cast<std::uint8_t>(skills->Skill(choice));
            *values[choice] = static_cast<std::uint8_t>(skills->Value(choice));
        }
    }
}

// Whether the first help picture is there to be shown.
bool HelpPagesExist()
{
    // The picture is opened just to see whether that works and closed at once. A failure makes
    // Finish skip the help pages.
    char file[32] = {};
    std::snprintf(file, sizeof file, "%s.tga", screenNames[0]);
    std::FILE* picture = FileManager::open(file, "rb");
    if (picture == nullptr)
        return false;
    FileManager::close(picture);
    return true;
}

}  // namespace

const char* GameServerName(int number)
{
    if (CApp::VeylmarchNums == nullptr || CApp::VeylmarchList == nullptr)
        return CCityChoiceGump::UNKNOWN_SERVER;
    for (int n = 0; n < CApp::numVeylmarchs; ++n)
        if (CApp::VeylmarchNums[n] == number)
            return CApp::VeylmarchList[n] != nullptr ? CApp::VeylmarchList[n] : CCityChoiceGump::UNKNOWN_SERVER;
    return CCityChoiceGump::UNKNOWN_SERVER;
}

int FreeCharacterSlot()
{
    // Each used slot sets its bit: with slots 0, 1 and 3 taken the mask is binary 1011 and the
    // search returns 2. Slot numbers out of range are ignored, which also keeps the shift valid.
    // Without a character list the result is 0.
    unsigned used = 0;
    if (const auto* list = static_cast<const CLoginGump*>(CGumpManager::pLoginGump))
        for (const std::int32_t slot : list->slots)
            if (slot >= 0 && slot < CApp::NUM_CHARACTER_SLOTS)
                used |= 1u << slot;
    for (int slot = 0; slot < CApp::NUM_CHARACTER_SLOTS; ++slot)
        if ((used & 1u << slot) == 0)
            return slot;
    return -1;
}

CCityChoiceGump::CCityChoiceGump() : CCreationGump(ART, X, Y, NAME)
{
    serverField = creation::AddField(this, SERVER_FIELD, 0, GameServerName(CApp::veylmarch));
    const int place = FirstNamedPlace();
    cityField = creation::AddField(this, CITY_FIELD, 0, place >= 0 ? PlaceName(place) : "");
    serverButton = EK_NEW CButtonGump(SERVER_BUTTON_X - x, SERVER_BUTTON_Y - y, this, CButtonGump::PUSH, 0, nullptr,
                                      SERVER_UP_ART, SERVER_DOWN_ART, 0);
    serverButton->PutInGump(this);
    // The server is only displayed here: its button has no callback and is disabled.
    serverButton->disabled = 1;
    for (const SCREEN_BUTTON& button : BUTTONS)
        AddButton(button);
    AddSidePicture(0, SIDE_1_X, SIDE_1_Y, SIDE_1_ART);
    AddSidePicture(1, SIDE_2_X, SIDE_2_Y, SIDE_2_ART);
}

CCityChoiceGump::~CCityChoiceGump()
{
    // The pointer is cleared only if it still refers to this screen, so deleting an unregistered
    // one leaves the registered one reachable.
    if (CGumpManager::pCityChoiceGump == this)
        CGumpManager::pCityChoiceGump = nullptr;
}

void CCityChoiceGump::HandleLButtonDown(int, int)
{
    MoveToTop(0);
}

// A member of CGump because the button table holds CGump member pointers; the cast relies on the
// buttons belonging to this screen. Each choice carries its index in the full place list, so when
// place 0 has no name the first choice is numbered 1.
void CGump::PickCity()
{
    auto* screen = static_cast<CCityChoiceGump*>(this);
    screen->ShowSidePicture(1, false);
    std::vector<creation::CHOICE> choices;
    for (int place = 0; place < NumberOfPlaces(); ++place)
        if (PlaceName(place)[0] != '\0')
            choices.push_back({place, PlaceName(place)});
    creation::OpenChooser(screen, screen->cityField, CITY_CHOOSER_ART, choices);
}

// This screen is hidden, not deleted, so its fields are kept.
void CGump::CancelCityChoice()
{
    if (auto* look = static_cast<CCreationGump*>(CGumpManager::pCharCreationGump))
        look->Show(true);
    static_cast<CCityChoiceGump*>(this)->Show(false);
}

void CGump::FinishCityChoice()
{
    auto* screen = static_cast<CCityChoiceGump*>(this);
    // The slot is checked before anything else, so a full list leaves CApp and the settings
    // untouched.
    const int slot = FreeCharacterSlot();
    if (slot < 0) {
        screen->Show(false);
        CGumpManager::ErrorGump(CCityChoiceGump::NO_FREE_SLOT, screen, 1, 0);
        return;
    }
    GatherChoices();
    SaveCreationSettings();
    CApp::city = StartingCity(screen->cityField->text);
    CApp::currentChar = slot;
    CApp::speechHue = NEW_SPEECH_HUE;
    CApp::emoteHue = NEW_EMOTE_HUE;
    // Everything the login needs is in CApp by now, because the else branch starts it at once.
    if (HelpPagesExist()) {
        auto* help = EK_NEW CTutorialGump(0);
        help->PutInGump(nullptr);
    } else {
        Do_Login();
    }
    screen->Show(false);
}
