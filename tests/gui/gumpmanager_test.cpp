// The window manager: hit testing with the modal and overhead-text rules, finding and opening
// windows by object and gump art, keyboard focus, the per-tick walks and Escape with windows
// deleted during the walk, the container tables, and the tool-tip texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/usimstr.h"
#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/yesnogump.h"
#include "guitest.h"
#include "languagetestsupport.h"
#include "render/gumpart.h"
#include "support/testsupport.h"
#include "world/corpse.h"
#include "world/mobile.h"

namespace {

using namespace guitest;

// Adds nothing to WindowTest but a name for the tests of this file, and serves as the base of the
// parameterized walks below.
class Manager : public WindowTest {};

// Windows of the kinds the manager looks for.
class ContainerGump : public RecordingGump {
public:
    // The object is assigned in the body because RecordingGump passes none to CGump. The manager
    // compares pObj when it looks for an open window of an object.
    ContainerGump(int x, int y, CDynamicObj* object, int w, int h) : RecordingGump(x, y, w, h) { pObj = object; }
    bool IsContainerGump() override { return true; }
};

// The kind query is what lets a lookup tell this window from another one showing the same mobile.
class PaperdollGump : public RecordingGump {
public:
    PaperdollGump(CDynamicObj* object) : RecordingGump(0, 0, 50, 50) { pObj = object; }
    bool IsPaperdollGump() override { return true; }
};

// Overrides no kind query. A lookup for a mobile finds it as the window that shows the mobile and
// is not its paperdoll.
class StatusGump : public RecordingGump {
public:
    StatusGump(CDynamicObj* object) : RecordingGump(0, 0, 50, 50) { pObj = object; }
};

// Stands for the window of id 7, which shows no object and so has to be found by its kind.
class JournalGump : public RecordingGump {
public:
    JournalGump() : RecordingGump(0, 0, 50, 50) {}
    bool IsTextGump() override { return true; }
};

class RadarGump : public RecordingGump {
public:
    // Enters itself as the one minimap the manager knows. The id is kept so that a test can see
    // which request made the window.
    explicit RadarGump(int theId) : RecordingGump(0, 0, 30, 30), id(theId) { CGumpManager::pRadarGump = this; }
    ~RadarGump() override
    {
        // Clears the manager's pointer only while it still names this window, so that a later
        // minimap is not forgotten when an earlier one goes.
        if (CGumpManager::pRadarGump == this)
            CGumpManager::pRadarGump = nullptr;
    }
    bool IsRadarGump() override { return true; }
    int id;
};

// A window whose animation deletes windows: itself, the next one, or every window.
class DeletingGump : public RecordingGump {
public:
    enum class What { Itself, Next, Everything };
    DeletingGump(What theWhat) : RecordingGump(0, 0, 10, 10), what(theWhat) {}
    // The count goes up first, as this object may be gone after any of the branches. Nothing
    // follows them that would touch a member, and the last loop reads only the manager's static
    // list head, so it can go on after it has deleted this very window.
    void HandleAnimate() override
    {
        ++animated;
        if (what == What::Itself)
            delete this;
        else if (what == What::Next && pNext != nullptr)
            delete pNext;
        else if (what == What::Everything)
            while (CGumpManager::contains != nullptr)
                delete CGumpManager::contains;
    }
    // Deletes the window from inside the notification that the manager sends it, so the caller
    // must not use the old holder of the focus afterwards.
    void HandleKeyboardRelease() override { delete this; }
    // Shared by all instances, because it is read after the window that counted has been deleted.
    // Each test has to reset it.
    static inline int animated = 0;
    What what;
};

// A disposable window that takes its partner along when it goes.
class PairedGump : public RecordingGump {
public:
    PairedGump() : RecordingGump(0, 0, 10, 10) {}
    // Deleting a null partner does nothing, so a window without one can be closed too. A partner
    // that is set is owned and must not be deleted elsewhere first.
    ~PairedGump() override { delete partner; }
    CGump* partner = nullptr;
};

// Refuses to be disposable, which keeps it open when Escape is pressed. The tests use it as the
// window that must survive.
class FixedGump : public RecordingGump {
public:
    FixedGump() : RecordingGump(0, 0, 10, 10) {}
    bool IsDisposable() override { return false; }
};

TEST_F(Manager, AModalBoxLimitsHitTestsToItselfAndItsButtons)
{
    RecordingGump* under = Window(0, 0, 640, 480);
    auto* box = EK_NEW CYesNoGump("?", &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr);
    box->PutInGump(nullptr);
    // The window below covers the whole screen, yet one pixel left of the box nothing is found: an
    // open modal box ends the search instead of passing it on.
    EXPECT_EQ(CGumpManager::GetGumpAt(box->x - 1, box->y, nullptr, 1), nullptr);
    EXPECT_EQ(CGumpManager::GetGumpAt(box->x + 1, box->y + 1, nullptr, 1), box);
    EXPECT_TRUE(CGumpManager::GetGumpAt(box->x + CYesNoGump::NO_X + 2, box->y + CYesNoGump::BUTTON_Y + 2, nullptr, 1)
                    ->IsButtonGump());
    // The restriction lasts as long as the box does; once it is deleted the window below can be
    // hit again.
    delete box;
    EXPECT_EQ(CGumpManager::GetGumpAt(1, 1, nullptr, 1), under);
}

TEST_F(Manager, OverheadTextsTakeClicksOnlyForMobilesAndCorpses)
{
    RecordingGump* world = Window(0, 0, 640, 480);
    CMobile mobile(0x55, sample::body::HUMAN, 0);
    CDynamicObj* item = NewDynamicObj(0x40000055, sample::item::CHEST, 0);
    // Makes a text for the object, or for none, at one fixed place. All three texts cover (110,
    // 110), so the result depends on the owner and the list order, not on the position.
    const auto textOf = [](CObj* object) {
        auto* text = CBarkGump::Create(object, "words", 0, 3, nullptr, 0);
        text->gumpArt = sample::gump::MESSAGE_BOX;  // a size and opaque pixels to hit
        text->x = 100;
        text->y = 100;
        return text;
    };
    CBarkGump* ofItem = textOf(item);
    // The last argument 1 asks for what can be clicked and skips the text of an item; with 0 the
    // same point finds it.
    EXPECT_EQ(CGumpManager::GetGumpAt(110, 110, nullptr, 1), world);
    EXPECT_EQ(CGumpManager::GetGumpAt(110, 110, nullptr, 0), ofItem);
    CBarkGump* ofMobile = textOf(&mobile);
    EXPECT_EQ(CGumpManager::GetGumpAt(110, 110, nullptr, 1), ofMobile);
    EXPECT_EQ(CGumpManager::ClickableBark(ofMobile), 1);
    EXPECT_EQ(CGumpManager::ClickableBark(ofItem), 0);
    CBarkGump* system = textOf(nullptr);
    EXPECT_EQ(CGumpManager::ClickableBark(system), 0);
    // A right press passes over every overhead text.
    MouseManager::OnRButtonDown(110, 110);
    // The mobile's text is clickable with the left button and lies over the point, but the capture
    // still goes to the window behind it.
    EXPECT_EQ(MouseManager::pCapture, world);
    // The mobile is a local and is destroyed before the fixture deletes the windows left over, so
    // its texts are removed here first.
    mobile.DeleteBarks();
    item->Release();
    delete system;
}

TEST_F(Manager, AnOpenWindowOfTheObjectIsRaisedAndRestoredInsteadOfOpenedAgain)
{
    CContainerObj chest(0x40000010, sample::item::CHEST, 0, 0);
    int made = 0;
    // The opener captures nothing, so it reaches the local count through a static pointer, which
    // is set again on each run.
    static int* counter = nullptr;
    counter = &made;
    gumpOpeners.container = [](int x, int y, CGump*, CDynamicObj* object, int w, int h, int) -> CGump* {
        ++*counter;
        return EK_NEW ContainerGump(x, y, object, w, h);
    };
    CGump* first = CGumpManager::OpenGump(&chest, 60, nullptr, 1);
    ASSERT_NE(first, nullptr);
    // Another window on top and the first one minimized: the second request has to undo both
    // without calling the opener.
    Window(0, 0, 10, 10);
    first->MinimizeParentGump();
    CGump* again = CGumpManager::OpenGump(&chest, 60, nullptr, 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(CGumpManager::contains, first);
    EXPECT_EQ(first->minimized, 0);
}

TEST_F(Manager, AMobileIsShownInItsOwnRoles)
{
    CMobile mobile(0x66, sample::body::HUMAN, 0);
    auto* doll = EK_NEW PaperdollGump(&mobile);
    doll->PutInGump(nullptr);
    RecordingGump* holder = Window(0, 0, 100, 100);
    auto* status = EK_NEW StatusGump(&mobile);
    status->PutInGump(holder);
    // The second argument 1 asks for the paperdoll and 0 for a window that is not one. With the
    // third argument set, neither of the two windows matches.
    EXPECT_EQ(CGumpManager::GumpIsOpen(&mobile, 1, 0, CGumpManager::contains), doll);
    EXPECT_EQ(CGumpManager::GumpIsOpen(&mobile, 0, 0, CGumpManager::contains), status);  // found in a subtree
    EXPECT_EQ(CGumpManager::GumpIsOpen(&mobile, 0, 1, CGumpManager::contains), nullptr);
    CDynamicObj* worn = NewDynamicObj(0x40000066, sample::item::BACKPACK, 0);
    // Puts the item on the mobile by its back link alone. An object without a window of its own is
    // then led to the paperdoll of its wearer.
    worn->containedBy = &mobile;
    EXPECT_EQ(CGumpManager::GetGumpForObj(worn), doll);
    // The link was made by hand and is undone by hand before the item is released. The windows are
    // deleted here as well, as the mobile they show is a local.
    worn->containedBy = nullptr;
    worn->Release();
    delete holder;
    delete doll;
}

TEST_F(Manager, ContainerWindowsCascadeAndWrapOrOpenNearTheTopRightCorner)
{
    gumpOpeners.container = [](int x, int y, CGump*, CDynamicObj* object, int w, int h, int) -> CGump* {
        return EK_NEW ContainerGump(x, y, object, w, h);
    };
    int w = 0, h = 0;
    GetGumpDimensions(60, &w, &h);  // 230 x 200
    offsetGumps = true;
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < 18; ++i) {
        // Without an object there is no open window to raise, so every call opens a new one and
        // moves the cascade one step on.
        CGump* window = CGumpManager::OpenGump(nullptr, 60, nullptr, 1);
        places.emplace_back(window->x, window->y);
    }
    // The first window stands at (32, 32) and each one after it 16 further right and down, so
    // number 14 is at 32 + 14 * 16 = 256. Number 15 would need 272 + 200 = 472 rows, past 464, and
    // its y returns to 16. Its x stays at 272, as 272 + 230 = 502 still fits.
    EXPECT_EQ(places[0], std::make_pair(32, 32));
    EXPECT_EQ(places[1], std::make_pair(48, 48));
    // y wraps first: 16 + 16 k + 200 reaches 480 - 16 at k = 16; x goes on.
    EXPECT_EQ(places[14], std::make_pair(256, 256));
    EXPECT_EQ(places[15], std::make_pair(272, 16));
    EXPECT_EQ(places[16], std::make_pair(288, 32));
    offsetGumps = false;
    CGump* corner = CGumpManager::OpenGump(nullptr, 60, nullptr, 1);
    // Ten pixels from the right edge: 640 - 230 - 10 = 400.
    EXPECT_EQ(corner->x, 640 - w - 10);
    EXPECT_EQ(corner->y, 10);
}

TEST_F(Manager, AnIdOfMissingArtOpensNothingAndAPlainWindowShowsItsArt)
{
    const ektest::LogWatch log;
    // The last argument chooses between a plain window and a container. Missing art must stop both
    // before a window is made, so that nothing is left in the list.
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 4321, nullptr, 0), nullptr);
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 4321, nullptr, 1), nullptr);
    EXPECT_TRUE(log.contains("CGumpManager::OpenGump: gump art 4321 does not exist; no window is opened.\n"));
    EXPECT_EQ(CGumpManager::contains, nullptr);
    CGump* plain = CGumpManager::OpenGump(nullptr, sample::gump::HIGHLIGHT_LEFT, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CGumpManager::contains, plain);
    // The art is 20 wide and the window is placed against the right edge of the screen.
    EXPECT_EQ(plain->x, 640 - 20);
    EXPECT_EQ(plain->gumpArt, -1);
    // Hit only where the art is opaque: its rounded corner lets the click through.
    EXPECT_EQ(CGumpManager::GetGumpAt(plain->x, plain->y, nullptr, 1), nullptr);
    EXPECT_EQ(CGumpManager::GetGumpAt(plain->x + 10, plain->y + 7, nullptr, 1), plain);
}

TEST_F(Manager, TableIdsWithoutTheirWindowsOpenNothing)
{
    CMobile vendor(0x67, sample::body::HUMAN, 0);
    const ektest::LogWatch log;
    // The fixture leaves gumpOpeners empty. An id from the table whose opener is not set gives
    // null, even with an object to show, and links nothing.
    for (const int id : {7, 8, 10, 48, 49, 5000, 5010, 5011})
        EXPECT_EQ(CGumpManager::OpenGump(&vendor, id, nullptr, 0), nullptr) << id;
    // Id 48 needs an object. Without one it logs its own message and returns before any opener is
    // considered.
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 48, nullptr, 0), nullptr);
    EXPECT_TRUE(log.contains("CGumpManager::OpenGump, case '48': Prevented client crash by not calling 'NEW "
                             "CShopGump(150, 5, pObj);' when pObj==NULL. Return value will also be NULL.\n"));
    EXPECT_TRUE(log.contains("CGumpManager::OpenGump: the window of gump 5000 cannot be made yet.\n"));
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(Manager, TheOpenersMakeTheWindowsOfTheTableAndTheManagerLinksThem)
{
    CMobile other(0x68, sample::body::HUMAN, 0);
    // Static so that the lambda can write it without a capture. The -1 would remain if the opener
    // were not called.
    static int statusMinimized = -1;
    gumpOpeners.status = [](CDynamicObj* mobile, int minimized) -> CGump* {
        statusMinimized = minimized;
        return EK_NEW StatusGump(mobile);
    };
    gumpOpeners.journal = []() -> CGump* { return EK_NEW JournalGump(); };
    gumpOpeners.radar = [](int, int, int id) -> CGump* { return EK_NEW RadarGump(id); };
    CGump* status = CGumpManager::OpenGump(&other, 8, nullptr, 0);
    EXPECT_EQ(statusMinimized, 1);
    // The opener returns a window that is not linked yet; OpenGump puts it at the top of the list.
    EXPECT_EQ(CGumpManager::contains, status);
    CGump* journal = CGumpManager::OpenGump(nullptr, 7, nullptr, 0);
    // Leaves the journal minimized and below the status window, so that the second request has
    // both to restore it and to raise it.
    journal->MinimizeParentGump();
    CGumpManager::contains->MoveToTop(0);
    status->MoveToTop(0);
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 7, nullptr, 0), journal);
    EXPECT_EQ(CGumpManager::contains, journal);
    EXPECT_EQ(journal->minimized, 0);
    CGumpManager::OpenGump(nullptr, 5010, nullptr, 0);
    ASSERT_NE(CGumpManager::pRadarGump, nullptr);
    EXPECT_EQ(static_cast<RadarGump*>(CGumpManager::pRadarGump)->id, 5010);
    // Asked for again, in either size, the open minimap is raised: there is one at most.
    CGump* const radar = CGumpManager::pRadarGump;
    status->MoveToTop(0);
    EXPECT_EQ(CGumpManager::OpenGump(nullptr, 5011, nullptr, 0), radar);
    EXPECT_EQ(CGumpManager::contains, radar);
    // Asking for the other size neither replaces nor changes the open minimap; it keeps the id it
    // was made with.
    EXPECT_EQ(static_cast<RadarGump*>(radar)->id, 5010);
    int radars = 0;
    for (CGump* window : TopLevel())
        radars += window->IsRadarGump() ? 1 : 0;
    EXPECT_EQ(radars, 1);
}

TEST_F(Manager, EscapeClosesDisposableWindowsButLeavesBoxesAndFixedWindows)
{
    auto* fixed = EK_NEW FixedGump();
    fixed->PutInGump(nullptr);
    Window(0, 0, 10, 10);
    auto* box = EK_NEW CYesNoGump("?", &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr);
    box->PutInGump(nullptr);
    Window(0, 0, 10, 10);
    auto* text = CBarkGump::Create(nullptr, "stays", 0, 3, nullptr, 0);
    // From the top the list is text, plain window, box, plain window, fixed. The two plain windows
    // go, and the walk has to carry on past the text and the box to reach them.
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{text, box, fixed}));
}

TEST_F(Manager, EscapeSurvivesAWindowThatTakesTheNextOneAlong)
{
    auto* partner = Window(0, 0, 10, 10);
    auto* paired = EK_NEW PairedGump();
    paired->PutInGump(nullptr);
    paired->partner = partner;  // directly below it: the walk's next window
    auto* fixed = EK_NEW FixedGump();
    fixed->PutInGump(nullptr);
    // From the top the list is fixed, paired, partner. Closing the paired window frees the partner
    // as well, so a walk that had stored the next window beforehand would step onto freed memory.
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{fixed}));
}

struct DeletionCase {
    const char* name;
    DeletingGump::What what;
    // How many of the four windows remain after the tick.
    std::size_t left;
};

class DeletingWalks : public Manager, public testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletingWalks, TheTickCompletesWhateverAnAnimationDeletes)
{
    const DeletionCase& c = GetParam();
    // The counter is static and keeps its value from the case before.
    DeletingGump::animated = 0;
    RecordingGump* lowest = Window(0, 0, 10, 10);
    Window(0, 0, 10, 10);
    auto* deleting = EK_NEW DeletingGump(c.what);
    deleting->PutInGump(nullptr);
    // From the top the order is now top, deleting, an unnamed window, lowest. One window is
    // visited before the deletion, and lowest shows whether the walk goes on after it.
    RecordingGump* top = Window(0, 0, 10, 10);
    CGumpManager::Update();
    EXPECT_EQ(TopLevel().size(), c.left);
    EXPECT_EQ(DeletingGump::animated, 1);
    // When everything was deleted, top and lowest point to freed windows and must not be read.
    if (c.left > 0) {
        EXPECT_EQ(top->animations, 1);
        EXPECT_EQ(lowest->animations, 1);
    }
}

// Itself removes the deleting window and Next the unnamed one below it, so three of four remain
// and lowest is among them. Everything leaves none, and the tick must end without a further step.
INSTANTIATE_TEST_SUITE_P(Deletions, DeletingWalks,
                         testing::Values(DeletionCase{"itself", DeletingGump::What::Itself, 3},
                                         DeletionCase{"next", DeletingGump::What::Next, 3},
                                         DeletionCase{"everything", DeletingGump::What::Everything, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Manager, AWindowDeletingItselfWhenItLosesTheFocusIsGoneAndNothingElse)
{
    auto* deleting = EK_NEW DeletingGump(DeletingGump::What::Itself);
    deleting->PutInGump(nullptr);
    RecordingGump* other = Window(0, 0, 10, 10);
    CGumpManager::EnableKybdCapture(deleting);
    // Moving the focus notifies the old holder, which deletes itself during that call. The new
    // holder must be in place afterwards and the old one must not be touched again.
    CGumpManager::EnableKybdCapture(other);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, other);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{other}));
    // Deleting the holder of the focus runs no reaction of the dying window.
    CGumpManager::EnableKybdCapture(other);
    delete other;
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
}

TEST_F(Manager, ExpiredOverheadTextsAreDeletedEvenNextToEachOther)
{
    // The fixture does not restore the two settings of the overhead texts, so the test puts them
    // back at its end.
    const std::int32_t savedModifier = barkTimeModifier;
    barkTimeModifier = 100;  // 4000 ms
    scaleBarkTimes = false;
    CMobile mobile(0x69, sample::body::HUMAN, 0);
    CBarkGump::Create(&mobile, "old one", 0, 3, nullptr, 0);
    CBarkGump::Create(&mobile, "old two", 0, 3, nullptr, 0);
    // The test clock is not reset between tests, so only differences count. The old texts are 4001
    // ms old at the first update, just past their 4000, while the young one is 1001. Another 3000
    // ms bring it to 4001 too.
    testNow += 3000;
    CBarkGump* young = CBarkGump::Create(&mobile, "young", 0, 3, nullptr, 0);
    RecordingGump* window = Window(0, 0, 10, 10);
    testNow += 1001;
    CGumpManager::UpdateBarks();
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{window, young}));
    // The texts of a mobile form a chain of their own besides the window list. Both expired ones
    // must leave it, so that the young text is its head and its end.
    EXPECT_EQ(mobile.pBarks, young);
    EXPECT_EQ(young->pNextBark, nullptr);
    testNow += 3000;
    CGumpManager::Update();
    EXPECT_EQ(mobile.pBarks, nullptr);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{window}));
    barkTimeModifier = savedModifier;
    scaleBarkTimes = true;
}

TEST_F(Manager, ReleasingTheFocusOfATextFieldLetsItReact)
{
    RecordingGump* field = Window(0, 0, 10, 10);
    CGumpManager::EnableKybdCapture(field);
    // Giving the focus to the window that already holds it is no loss of focus, so no release is
    // sent.
    CGumpManager::EnableKybdCapture(field);
    EXPECT_EQ(field->keyboardReleases, 0);
    CGumpManager::ReleaseKybdCapture();
    EXPECT_EQ(field->keyboardReleases, 1);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
}

// A plain TEST without the window fixture: both lookups give their answers with no manager started
// and no art loaded.
TEST(ContainerTables, GraphicsGiveTheirArtAndArtItsItemArea)
{
    struct ArtCase {
        unsigned short graphic;
        int art;
    };
    // Several graphics can share one art. 0x0A3F and 0x0A4B both give 81 while the next graphic,
    // 0x0A4C, gives 78, which pins the end of that range. 0x0001 and 0x0A9F give 9.
    for (const ArtCase& c : {ArtCase{0x09B0, 60}, ArtCase{0x0E76, 61}, ArtCase{0x0E78, 62}, ArtCase{0x1AD7, 62},
                             ArtCase{0x0E3E, 68}, ArtCase{0x0A3F, 81}, ArtCase{0x0A4B, 81}, ArtCase{0x0A4C, 78},
                             ArtCase{0x0FA6, 2330}, ArtCase{0x0FAD, 2350}, ArtCase{0x0E1C, 2350},
                             ArtCase{0x0E7C, 74}, ArtCase{0x3EB9, 76}, ArtCase{0x0001, 9}, ArtCase{0x0A9F, 9}})
        EXPECT_EQ(CGumpManager::GetGumpNum(c.graphic), c.art) << std::hex << c.graphic;
    struct AreaCase {
        int art;
        RECT area;
    };
    // Left, top, right and bottom of the area in which items lie. Art 12345 gets the general area
    // of 200 x 200, and art 80 has the same.
    for (const AreaCase& c : {AreaCase{9, {20, 85, 124, 196}}, AreaCase{7, {30, 30, 270, 170}},
                              AreaCase{82, {0, 0, 110, 62}}, AreaCase{2350, {0, 0, 282, 210}},
                              AreaCase{80, {0, 0, 200, 200}}, AreaCase{12345, {0, 0, 200, 200}}}) {
        // Zeroed for each case, so that a call that wrote nothing would not pass with the area of
        // the case before.
        RECT area{};
        CGumpManager::GetGumpClientRect(c.art, &area);
        EXPECT_EQ(area, c.area) << c.art;
    }
    RECT area{};
    // Chains the two lookups as a caller would: graphic 0x1234 ends at the same area as art 9.
    CGumpManager::GetGumpClientRect(CGumpManager::GetGumpNum(0x1234), &area);
    EXPECT_EQ(area, (RECT{20, 85, 124, 196}));
}

TEST(ToolTipTexts, AnIdPastItsSectionFallsToTheNextLowerOne)
{
    texttest::LanguageScene scene;
    // The number in a section's name is the id of its first text. This one holds a single text, so
    // 5400 is found in it and 5401 already lies past its end.
    scene.writeSection("gt_5400.enu", "enu", {"only"}, "", "gt_5400");
    std::vector<std::string> many;
    // With 450 texts the section starting at 5000 reaches up to 5449, well into the ids that start
    // at 5400.
    for (int i = 0; i < 450; ++i)
        many.push_back("text " + std::to_string(i));
    scene.writeSection("gt_5000.enu", "enu", many, "", "gt_5000");
    scene.writeSection("gt_0000.enu", "enu", {"zero", "one"}, "", "gt_0000");
    // The sections have to be written before the language is started, and the language before the
    // manager. There is no fixture here, so the test also shuts the manager down itself.
    texttest::LanguageScene::start("enu");
    CGumpManager::startup();
    // Turns a missing text into "(none)", so that it cannot be mistaken for an empty one.
    // Narrowing each character to char is enough for the plain ASCII texts written above.
    const auto text = [](int id) {
        const USimStr* found = CGumpManager::GetTranslatedText(id);
        std::string out;
        for (int i = 0; found != nullptr && i < found->getLength(); ++i)
            out.push_back(static_cast<char>((*found)[static_cast<unsigned>(i)]));
        return found != nullptr ? out : std::string("(none)");
    };
    EXPECT_EQ(text(5400), "only");
    // 5401 is past the one text of its own section, so the next lower section answers with index
    // 5401 - 5000 = 401.
    EXPECT_EQ(text(5401), "text 401");
    EXPECT_EQ(text(5449), "text 449");
    EXPECT_EQ(text(5450), "(none)");  // past gt_5000's texts; gt_2400 and the others are missing
    EXPECT_EQ(text(1), "one");
    EXPECT_EQ(text(2), "(none)");
    // A negative id lies below the lowest section and gives no text.
    EXPECT_EQ(text(-1), "(none)");
    CGumpManager::shutdown();
}

}  // namespace
