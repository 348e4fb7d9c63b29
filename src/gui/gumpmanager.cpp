/*
 * Keeps the list of top-level windows and answers which window is under a point, which one shows
 * an object, and which window to raise or make for a gump id. OpenGump looks for an open window
 * first, then makes one through a table of openers or from bare gump art, and links the result if
 * it has not linked itself. Update runs once per tick, expiring overhead texts before it animates
 * the windows left. Loops that may delete windows go through GumpWalk, whose walks on the stack
 * form a chain that a dying window can correct. startup must run before windows are made, and
 * shutdown deletes them before it frees the drawing buffers.
 */
#include "gui/gumpmanager.h"

#include <iterator>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "gui/gump.h"
#include "gui/inputwindow.h"
#include "gui/minimizegrid.h"
#include "gui/mousemanager.h"
#include "gui/waitinggump.h"
#include "gui/windowhooks.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "world/containerobj.h"
#include "world/skillgroups.h"

CGump* CGumpManager::contains = nullptr;
CGump* CGumpManager::lastcontent = nullptr;
CGump* CGumpManager::modalGump = nullptr;
CGump* CGumpManager::pKybdCaptureGump = nullptr;
CGump* CGumpManager::mouseonGump = nullptr;
std::int32_t CGumpManager::nextGumpX = FIRST_CASCADE;
std::int32_t CGumpManager::nextGumpY = FIRST_CASCADE;
// 1 while no main bitmap has been allocated; ResizeWindow reads it to know whether there is an old
// one to free first.
std::int32_t CGumpManager::fNoBitmap = 1;
std::int32_t CGumpManager::fLoggingIn = 1;
std::int32_t CGumpManager::fPprdollFix = 0;
CBarkGump* CGumpManager::pNullBarks = nullptr;
CGump* CGumpManager::helpTextGump = nullptr;
CGump* CGumpManager::toolTipTranslation = nullptr;
CGump* CGumpManager::pRadarGump = nullptr;
CGump* CGumpManager::pLoginGump = nullptr;
CGump* CGumpManager::pCharCreationGump = nullptr;
CGump* CGumpManager::pSkillGump = nullptr;
CGump* CGumpManager::pFightGump = nullptr;
CGump* CGumpManager::pChatGump = nullptr;
CGump* CGumpManager::pLoginStatusGump = nullptr;
CGump* CGumpManager::pCityChoiceGump = nullptr;
CGump* CGumpManager::pHintGump = nullptr;
CGump* CGumpManager::pSafetyDepositBox = nullptr;
CGump* CGumpManager::pMainMenuGump = nullptr;
CGump* CGumpManager::pAcctLoginGump = nullptr;
CGump* CGumpManager::pCourseGump = nullptr;
CGump* CGumpManager::pCharStatGump = nullptr;
CGump* CGumpManager::pInitSkillGump = nullptr;
MOBILE_STATUS CGumpManager::newmobileStat;
// Head of the chain of running walks, linked through `outer`; null when no walk is running.
GumpWalk* GumpWalk::innermost = nullptr;

std::uint16_t waitingFontHack = 2;

WINDOW_HOOKS windowHooks;
// Functions that make the particular kinds of window. An entry may be null, so each is tested
// before it is called, and a null one ends in NoOpener.
GUMP_OPENERS gumpOpeners;

namespace {

constexpr int ID_JOURNAL = 7;
constexpr int ID_STATUS = 8;
constexpr int ID_PAPERDOLL = 10;
constexpr int ID_SHOP = 48;
constexpr int ID_AMOUNT_PICKER = 49;
constexpr int ID_OPTIONS = 5000;
constexpr int ID_OPTIONS_BUTTONS = 5001;
constexpr int ID_RADAR_SMALL = 5010;
constexpr int ID_RADAR_LARGE = 5011;
constexpr int DEFAULT_CONTAINER_ART = 9;
constexpr RECT DEFAULT_CLIENT_RECT = {0, 0, 200, 200};
// The amount picker opens with the pointer this far into it.
constexpr int PICKER_OFFSET_X = 50;
constexpr int PICKER_OFFSET_Y = 37;
// Without cascading, container windows open this far from the top right corner.
constexpr int CORNER_GAP = 10;
constexpr const char* PLAIN_FRAME_TAG = "plain gump frame";

// Container graphics by range, to the gump art of their window.
struct ContainerArt {
    // Both ends belong to the range, so a single graphic is written with first equal to last.
    unsigned short first;
    unsigned short last;
    int art;
};
// The ranges do not overlap, so their order does not matter. Every art named here also has a row
// in CLIENT_RECTS; a new art without one would get DEFAULT_CLIENT_RECT as its item area.
constexpr ContainerArt CONTAINER_ARTS[] = {
    {0x09B0, 0x09B0, 60}, {0x09B2, 0x09B2, 60}, {0x0E75, 0x0E75, 60}, {0x0E79, 0x0E79, 60},
    {0x0E76, 0x0E76, 61},
    {0x0E77, 0x0E78, 62}, {0x0E7B, 0x0E7B, 62}, {0x0E7F, 0x0E7F, 62}, {0x0E83, 0x0E83, 62},
    {0x0FAB, 0x0FAB, 62}, {0x0FAE, 0x0FAE, 62}, {0x1008, 0x1008, 62}, {0x154D, 0x154D, 62},
    {0x1940, 0x1940, 62}, {0x1AD6, 0x1AD7, 62},
    {0x0E7A, 0x0E7A, 63},
    {0x0990, 0x0990, 65}, {0x09AC, 0x09AC, 65}, {0x09B1, 0x09B1, 65},
    {0x0E40, 0x0E41, 66},
    {0x09AA, 0x09AA, 67}, {0x0E7D, 0x0E7D, 67},
    {0x09A9, 0x09A9, 68}, {0x0E3C, 0x0E3F, 68}, {0x0E7E, 0x0E7E, 68},
    {0x2AF8, 0x2AF8, 71},
    {0x0A30, 0x0A33, 72}, {0x0A38, 0x0A3B, 72},
    {0x0E42, 0x0E43, 73},
    {0x09AB, 0x09AB, 74}, {0x0E7C, 0x0E7C, 74},
    {0x09A8, 0x09A8, 75}, {0x0E80, 0x0E80, 75},
    {0x3E65, 0x3E65, 76}, {0x3E93, 0x3E93, 76}, {0x3EAE, 0x3EAE, 76}, {0x3EB9, 0x3EB9, 76},
    {0x0A97, 0x0A9E, 77},
    {0x0A4C, 0x0A4D, 78}, {0x0A50, 0x0A51, 78},
    {0x0A4E, 0x0A4F, 79}, {0x0A52, 0x0A53, 79},
    {0x0A2C, 0x0A2F, 81}, {0x0A34, 0x0A37, 81}, {0x0A3C, 0x0A4B, 81},
    {0x1E5E, 0x1E5E, 82},
    {0x0FA6, 0x0FA6, 2330},
    {0x0E1C, 0x0E1C, 2350}, {0x0FAD, 0x0FAD, 2350},
};

// The item area of a container window by its gump art.
struct ClientRect {
    int art;
    RECT area;
};
constexpr ClientRect CLIENT_RECTS[] = {
    {7, {30, 30, 270, 170}},    {9, {20, 85, 124, 196}},    {60, {44, 65, 186, 159}},   {61, {29, 34, 137, 128}},
    {62, {33, 36, 142, 148}},   {63, {19, 47, 182, 123}},   {64, {16, 38, 152, 125}},   {65, {35, 38, 145, 116}},
    {66, {18, 105, 162, 178}},  {67, {16, 51, 184, 124}},   {68, {20, 10, 170, 100}},   {71, {16, 10, 148, 138}},
    {72, {16, 10, 154, 94}},    {73, {18, 105, 162, 178}},  {74, {18, 105, 162, 178}},  {75, {16, 51, 184, 124}},
    {76, {46, 74, 196, 184}},   {77, {76, 12, 140, 68}},    {78, {24, 96, 196, 152}},   {79, {24, 96, 196, 152}},
    {81, {16, 10, 154, 94}},    {82, {0, 0, 110, 62}},      {2330, {0, 0, 282, 230}},   {2350, {0, 0, 282, 210}},
};
// Adding or removing a row above means changing this count too, or the build stops.
static_assert(std::size(CLIENT_RECTS) == 24);

// A lone top-level window has no parent and no siblings, so the links alone cannot tell it from an
// unlinked one; the comparison with `contains` settles that case.
bool IsLinkedSomewhere(const CGump* window)
{
    return window->pParent != nullptr || window->pPrev != nullptr || window->pNext != nullptr ||
           CGumpManager::contains == window;
}

// Decides whether a window already answers a request for the object. Course and stack windows
// match whatever the flags say. For a mobile, `paperdoll` is tested before `shop`, and with
// neither flag any window of the mobile except its paperdoll and shop windows matches, so a status
// request finds an open status window.
bool ShowsObjectAs(CGump* window, CDynamicObj* object, int paperdoll, int shop)
{
    if (window->pObj != object)
        return false;
    if (window->IsCourseGump() || window->IsStackGump())
        return true;
    if (object->IsContainer() && paperdoll == 0 && shop == 0 && window->IsContainerGump())
        return true;
    if (!object->IsMobile())
        return false;
    if (paperdoll != 0)
        return window->IsPaperdollGump();
    if (shop != 0)
        return window->IsShopGump();
    return !window->IsPaperdollGump() && !window->IsShopGump();
}

bool InGame()
{
    return windowHooks.inGame != nullptr && windowHooks.inGame();
}

// What OpenGump knows of a request when it comes to make the window.
struct OpenRequest {
    CDynamicObj* object;
    int id;
    CGump* parent;
    int width;
    int height;
};

// Common way out for a missing opener: logs the id and returns null, which OpenGump hands on to
// its caller without linking anything.
CGump* NoOpener(const OpenRequest& request)
{
    EKReport::warning("CGumpManager::OpenGump: the window of gump %d cannot be made yet.\n", request.id);
    return nullptr;
}

CGump* OpenJournal(const OpenRequest& request)
{
    return gumpOpeners.journal != nullptr ? gumpOpeners.journal() : NoOpener(request);
}

CGump* OpenStatus(const OpenRequest& request)
{
    if (request.object == nullptr) {
        EKReport::warning("CGumpManager::OpenGump: a status window needs a mobile.\n");
        return nullptr;
    }
    // The player's own status window opens in full, that of any other mobile minimized.
    const int minimized = request.object->IsPlayer() ? 0 : 1;
    return gumpOpeners.status != nullptr ? gumpOpeners.status(request.object, minimized) : NoOpener(request);
}

CGump* OpenPaperdoll(const OpenRequest& r)
{
    if (gumpOpeners.paperdoll == nullptr)
        return NoOpener(r);
    // Puts the window flush with the right edge of the screen: on a screen 800 wide, art 260 wide
    // gives x = 540.
    return gumpOpeners.paperdoll(screenWidth - r.width, 0, r.parent, r.object, r.width, r.height);
}

CGump* OpenShop(const OpenRequest& request)
{
    if (request.object == nullptr) {
        EKReport::warning("CGumpManager::OpenGump, case '48': Prevented client crash by not calling 'NEW "
                          "CShopGump(150, 5, pObj);' when pObj==NULL. Return value will also be NULL.\n");
        return nullptr;
    }
    return gumpOpeners.shop != nullptr ? gumpOpeners.shop(150, 5, request.object) : NoOpener(request);
}

CGump* OpenAmountPicker(const OpenRequest& request)
{
    if (gumpOpeners.amountPicker == nullptr)
        return NoOpener(request);
    int x = 0, y = 0;
    MouseManager::GetMousePos(&x, &y);
    // With the pointer at (300, 200) the window opens at (250, 163), so the pointer already lies
    // inside it.
    return gumpOpeners.amountPicker(x - PICKER_OFFSET_X, y - PICKER_OFFSET_Y, request.object);
}

CGump* OpenOptions(const OpenRequest& request)
{
    int w = 0, h = 0, buttonsWidth = 0;
    GetGumpDimensions(ID_OPTIONS, &w, &h);
    // Overwrites the height from the first call; only the two widths are tested below.
    GetGumpDimensions(ID_OPTIONS_BUTTONS, &buttonsWidth, &h);
    if (w == 0 || buttonsWidth == 0) {
        ErrorMessage("Missing ClientCfg GUMP art!", "Error", 0);
        return nullptr;
    }
    return gumpOpeners.options != nullptr ? gumpOpeners.options() : NoOpener(request);
}

CGump* OpenRadar(const OpenRequest& request)
{
    return gumpOpeners.radar != nullptr ? gumpOpeners.radar(0, 0, request.id) : NoOpener(request);
}

// Ties a gump id to the function that makes its window.
struct ListedGump {
    int id;
    CGump* (*open)(const OpenRequest&);
};
// Ids listed here bypass OpenArtGump, so they ignore `cascade` and are not refused when their art
// has no size; an opener that depends on art must check it itself, as OpenOptions does.
constexpr ListedGump LISTED_GUMPS[] = {
    {ID_JOURNAL, OpenJournal},          {ID_STATUS, OpenStatus},   {ID_PAPERDOLL, OpenPaperdoll},
    {ID_SHOP, OpenShop},                {ID_AMOUNT_PICKER, OpenAmountPicker}, {ID_OPTIONS, OpenOptions},
    {ID_RADAR_SMALL, OpenRadar},        {ID_RADAR_LARGE, OpenRadar},
};

// The next cascade place of a window of w x h.
void NextCascadePlace(int w, int h, int& x, int& y)
{
    if (!offsetGumps) {
        x = screenWidth - w - CORNER_GAP;
        y = CORNER_GAP;
        return;
    }
    // The step is taken before the place is used, so the first window after startup opens at (32,
    // 32) if it fits, not at (16, 16).
    CGumpManager::nextGumpX += CGumpManager::CASCADE_STEP;
    CGumpManager::nextGumpY += CGumpManager::CASCADE_STEP;
    // Each axis wraps on its own. On a screen 800 wide with a window 230 wide, x = 544 is kept
    // because 774 is below 784, while the next step to 560 reaches 790 and goes back to 16.
    if (CGumpManager::nextGumpX + w >= screenWidth - CGumpManager::FIRST_CASCADE)
        CGumpManager::nextGumpX = CGumpManager::FIRST_CASCADE;
    if (CGumpManager::nextGumpY + h >= screenHeight - CGumpManager::FIRST_CASCADE)
        CGumpManager::nextGumpY = CGumpManager::FIRST_CASCADE;
    x = CGumpManager::nextGumpX;
    y = CGumpManager::nextGumpY;
}

}  // namespace

// Pushes the walk on the chain, so that Forget can reach it from the moment it has a window to
// visit.
GumpWalk::GumpWalk(CGump* first, Direction theDirection) : next(first), direction(theDirection), outer(innermost)
{
    innermost = this;
}

GumpWalk::~GumpWalk()
{
    // Correct only when walks end in the reverse order of their start, which walks held as local
    // variables guarantee.
    innermost = outer;
}

CGump* GumpWalk::Next()
{
    CGump* const current = next;
    // Steps on before the current window is handed out, so the caller may delete that window at
    // once. A window put on top during a downward walk is not visited by it.
    if (current != nullptr)
        next = direction == Direction::Down ? current->pNext : current->pPrev;
    return current;
}

// Corrects every running walk, not just the innermost, because an outer loop may be waiting on the
// same window. With A, B, C in the list and A being visited, `next` is B; if B dies, `next`
// becomes C. The dying window must still have its sibling links when this is called.
void GumpWalk::Forget(const CGump* dying)
{
    for (GumpWalk* walk = innermost; walk != nullptr; walk = walk->outer)
        if (walk->next == dying)
            walk->next = walk->direction == Direction::Down ? dying->pNext : dying->pPrev;
}

void CGumpManager::startup()
{
    EKReport::message("CGumpManager::startup(): begin.\n");
    // The pointers are dropped without deleting anything, so no window may be left from an earlier
    // run.
    contains = lastcontent = nullptr;
    modalGump = pKybdCaptureGump = mouseonGump = nullptr;
    nextGumpX = nextGumpY = FIRST_CASCADE;
    fNoBitmap = 1;
    fPprdollFix = 0;
    fLoggingIn = 1;
    pNullBarks = nullptr;
    helpTextGump = toolTipTranslation = nullptr;
    newmobileStat = MOBILE_STATUS{};
    fLoadingDesktop = 0;
    LoadSkillGroups();
    for (CGump** single : {&pRadarGump, &pLoginGump, &pCharCreationGump, &pSkillGump, &pFightGump, &pChatGump,
                           &pLoginStatusGump, &pCityChoiceGump, &pHintGump, &pSafetyDepositBox, &pMainMenuGump,
                           &pAcctLoginGump, &pCourseGump, &pCharStatGump, &pInitSkillGump})
        *single = nullptr;
    ResetDrawing();
    AllocateSaveUnder();
}

void CGumpManager::shutdown()
{
    EKReport::message("CGumpManager::shutdown(): begin.\n");
    // Goes first, while the bitmap and the save-under buffer that the windows are drawn with still
    // exist.
    DeleteAllGumps();
    helpTextGump = nullptr;
    ResetMinimizeSlots();
    FreeMainBitmap();
    FreeSaveUnder();
    ResetDrawing();
}

void CGumpManager::DeleteAllGumps()
{
    // Ends only if destroying the top window moves `contains` on to the next one. Taking the head
    // afresh each time also copes with a destructor that deletes further windows.
    while (contains != nullptr)
        delete contains;
    delete toolTipTranslation;
    // Cleared so that a second call does not delete the same window again.
    toolTipTranslation = nullptr;
}

// A new frame also needs a save-under buffer of its size.
void CGumpManager::ResizeWindow()
{
    // On the first call after startup the flag is still 1 and there is nothing to free; later
    // calls release the old bitmap before a new one is allocated.
    if (fNoBitmap == 0)
        FreeMainBitmap();
    AllocateMainBitmap();
    fNoBitmap = 0;
    AllocateSaveUnder();
}

CGump* CGumpManager::GetGumpAt(int x, int y, CGump* exclude, int forClick)
{
    // While a modal window is up, a point outside it yields null even when another window lies
    // there, which keeps input from the rest.
    if (modalGump != nullptr)
        return ModalGumpAt(x, y, exclude);
    // The list runs from the topmost window down, so the first window that contains the point is
    // the one the player sees there.
    for (CGump* window = contains; window != nullptr; window = window->pNext) {
        if (window == exclude || window->active == 0)
            continue;
        // Fresh copies for each window, because the conversion to the window's own coordinates is
        // done in place.
        int wx = x, wy = y;
        window->ScreenToGumpCoords(&wx, &wy);
        if (!window->InThisGump(wx, wy))
            continue;
        // Passing over such a text lets the click reach whatever lies beneath it.
        if (forClick != 0 && window->IsBarkGump() && ClickableBark(static_cast<CBarkGump*>(window)) == 0)
            continue;
        return window->GetGumpAt(wx, wy, exclude);
    }
    return nullptr;
}

CGump* CGumpManager::ModalGumpAt(int x, int y, CGump* exclude)
{
    int mx = x, my = y;
    modalGump->ScreenToGumpCoords(&mx, &my);
    if (!modalGump->InThisGump(mx, my))
        return nullptr;
    return modalGump->GetGumpAt(mx, my, exclude);
}

// A null text, or a text without an object, counts as not clickable.
int CGumpManager::ClickableBark(CBarkGump* text)
{
    const CObj* object = text != nullptr ? text->pBarkObj : nullptr;
    return object != nullptr && (object->IsMobile() || object->IsCorpse()) ? 1 : 0;
}

// Searches depth first: a window, then its children, then its next sibling. Pass `contains` to
// search every linked window; a null list or a null object gives null.
CGump* CGumpManager::GumpIsOpen(CDynamicObj* object, int paperdoll, int shop, CGump* list)
{
    if (object == nullptr)
        return nullptr;
    for (CGump* window = list; window != nullptr; window = window->pNext) {
        if (ShowsObjectAs(window, object, paperdoll, shop))
            return window;
        if (CGump* found = GumpIsOpen(object, paperdoll, shop, window->pChild))
            return found;
    }
    return nullptr;
}

CGump* CGumpManager::GetGumpForObj(CDynamicObj* object)
{
    // Only the direct holder counts: for an item in a bag inside a backpack this is the bag's
    // window, not the backpack's.
    CContainerObj* holder = object != nullptr ? object->containedBy : nullptr;
    if (holder == nullptr)
        return nullptr;
    // The paperdoll is looked for among child windows too, whereas the loop below looks at
    // top-level container windows only.
    if (holder->IsMobile())
        return GumpIsOpen(holder, 1, 0, contains);
    for (CGump* window = contains; window != nullptr; window = window->pNext)
        if (window->IsContainerGump() && window->pObj == holder)
            return window;
    return nullptr;
}

CGump* CGumpManager::RaiseJournal()
{
    for (CGump* window = contains; window != nullptr; window = window->pNext)
        if (window->IsTextGump()) {
            window->MoveToTop(0);
            window->MaximizeParentGump();
            return window;
        }
    return nullptr;
}

// `kind` is one of CGump's own type tests. Children are not tested themselves.
void CGumpManager::DeleteTopLevelWindows(bool (CGump::*kind)())
{
    GumpWalk walk(contains);
    while (CGump* window = walk.Next())
        if ((window->*kind)())
            delete window;
}

CGump* CGumpManager::OpenGump(CDynamicObj* object, int id, CGump* parent, int cascade)
{
    if (object != nullptr) {
        // This comes before the special cases below, so asking again for a vendor whose window is
        // open raises that window instead of deleting and remaking it.
        if (CGump* open = GumpIsOpen(object, id == ID_PAPERDOLL, id == ID_SHOP, contains)) {
            open->MoveToTop(0);
            open->MaximizeParentGump();
            return open;
        }
    }
    // One minimap at most: asking again shows the open one.
    if ((id == ID_RADAR_SMALL || id == ID_RADAR_LARGE) && pRadarGump != nullptr) {
        pRadarGump->MoveToTop(0);
        pRadarGump->MaximizeParentGump();
        return pRadarGump;
    }
    if (id == ID_JOURNAL)
        if (CGump* journal = RaiseJournal())
            return journal;
    // Windows of other vendors go first, so top-level shop windows do not pile up.
    if (id == ID_SHOP)
        DeleteTopLevelWindows(&CGump::IsShopGump);
    int w = 0, h = 0;
    // Both sizes start at 0, and OpenArtGump takes 0 to mean that the art does not exist.
    GetGumpDimensions(id, &w, &h);
    CGump* const window = OpenListedGump(object, id, parent, cascade, w, h);
    if (window != nullptr)
        LinkCreated(window, parent);
    return window;
}

CGump* CGumpManager::OpenListedGump(CDynamicObj* object, int id, CGump* parent, int cascade, int w, int h)
{
    for (const ListedGump& listed : LISTED_GUMPS)
        if (listed.id == id)
            return listed.open({object, id, parent, w, h});
    return OpenArtGump(object, id, parent, cascade, w, h);
}

// Ids the server names: a window is made only for art that exists.
CGump* CGumpManager::OpenArtGump(CDynamicObj* object, int id, CGump* parent, int cascade, int w, int h)
{
    if (w <= 0 || h <= 0) {
        EKReport::warning("CGumpManager::OpenGump: gump art %d does not exist; no window is opened.\n", id);
        return nullptr;
    }
    // Requests with `cascade` become container windows at the next cascade place; the others
    // become plain windows at the top right.
    if (cascade != 0) {
        if (gumpOpeners.container == nullptr)
            return NoOpener({object, id, parent, w, h});
        int x = 0, y = 0;
        // Called only once the opener is known to exist, so a refused request does not use up a
        // cascade place.
        NextCascadePlace(w, h, x, y);
        return gumpOpeners.container(x, y, parent, object, w, h, id);
    }
    // The plain window shows its art and takes clicks on the art's pixels.
    auto* window = EK_NEW CGump(screenWidth - w, 0, parent, object, 1, w, h);
    window->frames[0].pBMP = CreateBitmapBuffer(w, h, PLAIN_FRAME_TAG);
    // The frame bitmap is made w x h, the size of the art, so the copy starts at (0, 0) and fills
    // it exactly.
    CopyGumpToBuf(tp_pixcpy, id, 0, 0, BitmapPixels(window->frames[0].pBMP), w, h);
    return window;
}

// A window that linked itself while it was made stays where it is.
void CGumpManager::LinkCreated(CGump* window, CGump* parent)
{
    if (!IsLinkedSomewhere(window))
        window->PutInGump(parent);
}

void CGumpManager::EnableKybdCapture(CGump* window)
{
    // Asking for the focus again does nothing; without this test the holder would be told that it
    // lost the keys it still has.
    if (window == pKybdCaptureGump)
        return;
    // The former holder reacts before the new one is recorded, so whatever its handler does to the
    // focus, `window` ends up with it.
    ReleaseKybdCapture();
    pKybdCaptureGump = window;
    if (CApp::pInputWindow != nullptr)
        CApp::pInputWindow->DrawTextLine();
}

void CGumpManager::ReleaseKybdCapture()
{
    CGump* const former = pKybdCaptureGump;
    if (former == nullptr)
        return;
    // Cleared before the handler runs: a handler that releases the focus again then returns at the
    // null test above instead of calling itself without end.
    pKybdCaptureGump = nullptr;
    // During teardown the former holder is not called, only forgotten.
    if (!GumpTearingDown())
        former->HandleKeyboardRelease();
    if (InGame() && CApp::pInputWindow != nullptr)
        CApp::pInputWindow->DrawTextLine();
}

void CGumpManager::Update()
{
    // Runs first, so that texts whose time is up are deleted and not animated once more.
    UpdateBarks();
    if (pRadarGump != nullptr && windowHooks.updateRadar != nullptr)
        windowHooks.updateRadar(pRadarGump);
    // A plain loop would not do here, since HandleAnimate may delete the window itself or its
    // neighbours.
    GumpWalk walk(contains);
    while (CGump* window = walk.Next()) {
        if (!IsLiveGump(window, __FILE__, __LINE__)) {
            EKReport::error("CGumpManager::Update: either pointer 'pGump' is not valid, or the data it points to is "
                            "not valid. the program may crash!\n");
            continue;
        }
        window->HandleAnimate();
    }
}

void CGumpManager::UpdateBarks()
{
    // Read once, so that all texts in this pass are measured against the same moment.
    const std::uint32_t now = GetTickCount();
    GumpWalk walk(contains);
    while (CGump* window = walk.Next()) {
        if (!IsLiveGump(window, __FILE__, __LINE__)) {
            EKReport::error("CGumpManager::UpdateBarks: either pointer 'pGump' is not valid, or the data it points to "
                            "is not valid. the program may crash!\n");
            continue;
        }
        if (!window->IsBarkGump())
            continue;
        const auto* text = static_cast<const CBarkGump*>(window);
        // The age is an unsigned difference, so it stays right when the tick count wraps: created
        // at 0xFFFFFF00 and now at 0x100 gives 512 ms. A text exactly as old as its lifetime stays
        // until a later tick.
        if (text->lifetime < now - text->creationTime)
            delete window;
    }
}

void CGumpManager::HandleEscape()
{
    GumpWalk walk(contains);
    while (CGump* window = walk.Next())
        if (window->IsDisposable())
            delete window;
}

// Without its art no box can be drawn; the player reads the message on standard error instead.
CWaitingGump* CGumpManager::ErrorGump(const char* text, CGump* owner, int loginStyle, int toMainMenu, bool unicode)
{
    int artWidth = 0, artHeight = 0;
    GetGumpDimensions(loginStyle != 0 ? CWaitingGump::LOGIN_ART : CWaitingGump::PLAIN_ART, &artWidth, &artHeight);
    if (artWidth == 0) {
        // UTF-16 units cannot be printed through %s, so a unicode text is left out of both
        // messages; a null text is replaced as well.
        const char* shown = text != nullptr && !unicode ? text : "";
        EKReport::error("CGumpManager::ErrorGump: no message box art: %s\n", shown);
        ErrorMessage(shown, "Error", 0);
        return nullptr;
    }
    auto* box = EK_NEW CWaitingGump(-1, -1, text, owner, 0, loginStyle, toMainMenu, unicode);
    // From here on GetGumpAt finds only this box and its children.
    modalGump = box;
    box->PutInGump(nullptr);
    return box;
}

void CGumpManager::ReAnchor()
{
    GumpWalk walk(contains);
    while (CGump* window = walk.Next()) {
        if (!window->IsBarkGump())
            continue;
        auto* newest = static_cast<CBarkGump*>(window);
        // Starts only at the head of a chain, so each chain is handled once: of three linked
        // texts, the walk skips the two that have a predecessor and the inner loop reaches them
        // from the first.
        if (newest->pPrevBark != nullptr)
            continue;
        for (CBarkGump* text = newest; text != nullptr; text = text->pNextBark)
            text->ReAnchor();
        // Comes after the whole chain has been re-anchored, since the new layout covers all its
        // texts. Texts without an object are not laid out again.
        if (newest->pBarkObj != nullptr)
            newest->ReshiftBarkList();
    }
}

// The first matching range wins: 0x0E78 lies in 0x0E77 to 0x0E78 and gives 62, while 0x0E81 lies
// in none and gives 9.
int CGumpManager::GetGumpNum(unsigned short graphic)
{
    for (const ContainerArt& entry : CONTAINER_ARTS)
        if (graphic >= entry.first && graphic <= entry.last)
            return entry.art;
    return DEFAULT_CONTAINER_ART;
}

void CGumpManager::GetGumpClientRect(int art, RECT* area)
{
    *area = DEFAULT_CLIENT_RECT;
    // The default was written first, so `area` is always filled, even for unlisted art. `area`
    // must not be null.
    for (const ClientRect& entry : CLIENT_RECTS)
        if (entry.art == art)
            *area = entry.area;
}

// Right and bottom edges are exclusive: rectangles that only touch, one ending at x = 10 and the
// other starting there, do not overlap.
int CGumpManager::RectIntersects(const RECT* a, const RECT* b)
{
    return a->right > b->left && a->left < b->right && a->bottom > b->top && a->top < b->bottom ? 1 : 0;
}
