#pragma once
// The character creation tests' fixture: the front-end fixture with a character list on the screen
// whose New has opened creation (step 1, with step 2 hidden beside it), and the ways a player uses
// the steps: choosers picked by the text of an entry, sliders dragged with the mouse, buttons
// clicked at their screen points. The starting places and game servers of a character list are
// set as the login road sets them, and forgotten at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/textcopy.h"
#include "frontend/charcreationgump.h"
#include "frontend/charstatgump.h"
#include "frontend/citychoicegump.h"
#include "frontend/initskillgump.h"
#include "frontend/logingump.h"
#include "frontend/tutorialgump.h"
#include "frontendtest.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/mapaligneddumbgump.h"
#include "gui/scrollchoicegump.h"
#include "gui/thumbgump.h"
#include "gui/waitinggump.h"
#include "world/skilltables.h"

namespace creationtest {

// The places and servers of the sample scenario's lists.
struct PLACE {
    std::uint32_t number;
    std::string name;
};

// The creation screens that exist, or null.
inline CCharStatGump* Stats()
{
    return static_cast<CCharStatGump*>(CGumpManager::pCharStatGump);
}
inline CInitSkillGump* Skills()
{
    return static_cast<CInitSkillGump*>(CGumpManager::pInitSkillGump);
}
inline CCharCreationGump* Looks()
{
    return static_cast<CCharCreationGump*>(CGumpManager::pCharCreationGump);
}
inline CCityChoiceGump* City()
{
    return static_cast<CCityChoiceGump*>(CGumpManager::pCityChoiceGump);
}

// The ways a player uses the creation screens.
// The open chooser, or null.
inline CScrollChoiceGump* Chooser()
{
    CGump* modal = CGumpManager::modalGump;
    return modal != nullptr && std::string(modal->name) == CScrollChoiceGump::NAME
               ? static_cast<CScrollChoiceGump*>(modal)
               : nullptr;
}
inline std::vector<std::string> ChooserTexts()
{
    std::vector<std::string> texts;
    if (const CScrollChoiceGump* chooser = Chooser())
        for (int n = 0; n < chooser->count; ++n)
            texts.emplace_back(chooser->texts[n]);
    return texts;
}
// Clicks the entry of the open chooser with that text, scrolling it into view first.
inline void Choose(const std::string& text)
{
    CScrollChoiceGump* chooser = Chooser();
    ASSERT_NE(chooser, nullptr) << "no chooser for " << text;
    int entry = -1;
    for (int n = 0; n < chooser->count; ++n)
        if (text == chooser->texts[n])
            entry = n;
    ASSERT_GE(entry, 0) << text << " is not offered";
    while (chooser->firstVisible > entry)
        chooser->ScrollBy(-1);
    for (int scrolled = 0; scrolled < CScrollChoiceGump::MAX_ENTRIES; ++scrolled) {
        for (int y = chooser->listArea.top; y <= chooser->listArea.bottom; ++y)
            if (chooser->EntryAt(chooser->listArea.left + 10, y) == entry) {
                int sx = chooser->listArea.left + 10, sy = y + 2;
                chooser->GumpToScreenCoords(&sx, &sy);
                fetest::FrontEndTest::ClickAt(sx, sy);
                return;
            }
        chooser->ScrollBy(1);
    }
    ADD_FAILURE() << text << " cannot be scrolled into view";
}
// A press on the middle of a button of `screen` with that up art.
inline void ClickButton(CGump* screen, int upArt)
{
    for (CGump* child = screen->pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump() && child->gumpArt == upArt) {
            const RECT rect = child->ScreenRect();
            fetest::FrontEndTest::ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            return;
        }
    ADD_FAILURE() << "no button " << upArt << " on " << screen->name;
}
// Drags a slider with the mouse so that its left edge ends at screen x `toX`.
inline void Drag(CThumbGump* slider, int toX)
{
    const RECT rect = slider->ScreenRect();
    const int grabX = rect.left + 3, grabY = rect.top + 3;
    guitest::testNow += 1000;
    MouseManager::OnMove(grabX, grabY);
    MouseManager::OnLButtonDown(grabX, grabY);
    MouseManager::OnMove(toX + 3, grabY);
    fetest::FrontEndTest::Tick();
    MouseManager::OnLButtonUp(toX + 3, grabY);
    fetest::FrontEndTest::Tick();
}
// The message box on top, or null.
inline CWaitingGump* TopBox()
{
    CGump* top = CGumpManager::contains;
    return top != nullptr && top->IsWaitingGump() ? static_cast<CWaitingGump*>(top) : nullptr;
}
// Types into a field of a screen: a click on it, then the keys.
inline void TypeInto(CInputControl* field, const std::string& text)
{
    const RECT rect = field->ScreenRect();
    fetest::FrontEndTest::ClickAt(rect.left + 10, (rect.top + rect.bottom) / 2);
    fetest::FrontEndTest::Key(CInputControl::KEY_END);
    for (int n = 0; n < 20; ++n)
        fetest::FrontEndTest::Key(8);
    fetest::FrontEndTest::Type(text);
}

class CreationTest : public fetest::FrontEndTest {
protected:
    CreationTest()
    {
        list = EK_NEW CLoginGump;
        CGumpManager::pLoginGump = list;
        list->PutInGump(nullptr);
        SetPlaces({{0, "Veylmarch: The Crossroads"}, {1, "Veylmarch: The Old House"}});
        SetServers({{1, "Veylmarch"}, {2, "Talvor"}});
        CApp::veylmarch = 1;
    }
    ~CreationTest() override
    {
        CloseCharacterCreation();
        SetPlaces({});
        SetServers({});
        CApp::fSavePW = 0;
        CApp::name[0] = CApp::password[0] = '\0';
    }

    // Opens creation through the list's New.
    void OpenCreation() { list->NewChar(); }

    // The places as the character list packet leaves them: one more entry than places, a null name
    // for an empty one.
    static void SetPlaces(const std::vector<PLACE>& places)
    {
        if (CApp::PlaceNameList != nullptr)
            for (int n = 0; n <= CApp::numStartingPlaces; ++n)
                delete[] CApp::PlaceNameList[n];
        delete[] CApp::PlaceNameList;
        delete[] CApp::PlaceNameNum;
        CApp::PlaceNameList = nullptr;
        CApp::PlaceNameNum = nullptr;
        CApp::numStartingPlaces = static_cast<std::int32_t>(places.size());
        if (places.empty())
            return;
        CApp::PlaceNameList = EK_NEW char*[places.size() + 1]();
        CApp::PlaceNameNum = EK_NEW std::uint32_t[places.size() + 1]();
        for (std::size_t n = 0; n < places.size(); ++n) {
            CApp::PlaceNameList[n] = places[n].name.empty() ? nullptr : CopyText(places[n].name.c_str());
            CApp::PlaceNameNum[n] = places[n].number;
        }
    }

    static void SetServers(const std::vector<PLACE>& servers)
    {
        if (CApp::VeylmarchList != nullptr)
            for (int n = 0; n < CApp::numVeylmarchs; ++n)
                delete[] CApp::VeylmarchList[n];
        delete[] CApp::VeylmarchList;
        delete[] CApp::VeylmarchNums;
        CApp::VeylmarchList = nullptr;
        CApp::VeylmarchNums = nullptr;
        CApp::numVeylmarchs = static_cast<std::int32_t>(servers.size());
        if (servers.empty())
            return;
        CApp::VeylmarchList = EK_NEW char*[servers.size() + 1]();
        CApp::VeylmarchNums = EK_NEW std::uint16_t[servers.size() + 1]();
        for (std::size_t n = 0; n < servers.size(); ++n) {
            CApp::VeylmarchList[n] = CopyText(servers[n].name.c_str());
            CApp::VeylmarchNums[n] = static_cast<std::uint16_t>(servers[n].number);
        }
    }

    CLoginGump* list = nullptr;
};

}  // namespace creationtest
