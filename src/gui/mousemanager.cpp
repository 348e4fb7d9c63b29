/*
 * Turns raw mouse events into calls on windows, chooses the cursor picture and times the popup
 * help. The stored position is the cursor picture's top left corner, so GetMousePos adds the
 * current hot spot back. A button press picks a window into pCapture, which then receives releases
 * and moves in its own coordinates wherever the pointer is; Update makes the hovering and leaving
 * calls. Direction and cursor choice read a snapshot, view, which PublishView must refresh first.
 * startup fills the cursor table that LoadCursorArt reads, so it has to run before it.
 */
#include "gui/mousemanager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "gui/windowhooks.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/drawmanager.h"
#include "render/graphicmanager.h"
#include "render/skipdrawhandler.h"
#include "world/dynamicobj.h"
#include "world/player.h"

// Where these locks nest, the order is position, then cursor, then size or interlock. std::mutex
// is not recursive, so code that holds one must not call a method that takes the same one.
std::mutex glb_MouseSetPosSection;
std::mutex glb_MouseSetCursorSection;
std::mutex glb_MouseSetSizeSection;
std::mutex glb_InterlockSection;

std::int32_t MouseManager::mouseX = 0;
std::int32_t MouseManager::mouseY = 0;
// -1 means no cursor is chosen yet; positions are then stored without a hot spot.
std::int32_t MouseManager::curMouse = -1;
std::int32_t MouseManager::ndxTile = 0;
std::int32_t MouseManager::width = 0;
std::int32_t MouseManager::height = 0;
std::int32_t MouseManager::animCtr = 0;
MouseMode MouseManager::m_curMode = MOUSE_NORMAL;
std::int32_t MouseManager::m_drawDirty = 1;
std::int32_t MouseManager::ctWaitCursor = 0;
CGump* MouseManager::pCapture = nullptr;
std::atomic<int> MouseManager::showGraphicalCursor{0};
MOUSE_CURSOR MouseManager::mCursor[NUM_CURSORS];
std::uint16_t* MouseManager::arrCursorArt[NUM_CURSOR_PICTURES] = {};
std::int32_t MouseManager::arrWidths[NUM_CURSOR_PICTURES] = {};
std::int32_t MouseManager::arrHeights[NUM_CURSOR_PICTURES] = {};
MouseManager::SharedView MouseManager::view;

namespace {

using Lock = std::lock_guard<std::mutex>;

// The art ranges of the war cursors 0-22; entry k + 23 is the peace form of entry k, drawn from
// the art 23 numbers further on.
struct CursorRange {
    int firstEntry;
    int lastEntry;
    int firstArt;  // of the first entry; each further entry of the range takes the next art
    int pictures;  // per entry
};
// Running and walking share their pictures: entries 3 and 11 both use art 24662. Only the table
// index tells them apart.
constexpr CursorRange WAR_CURSORS[] = {
    {0, 7, 24659, 1},    // running, one per direction
    {8, 15, 24659, 1},   // walking, one per direction
    {16, 16, 24667, 1},
    {17, 17, 24668, 2},  // the pointer
    {18, 18, 24670, 1},
    {19, 19, 24671, 1},  // the target
    {20, 20, 24672, 1},  // the wait cursor
    {21, 21, 24673, 1},
    {22, 22, 24674, 1},
};
constexpr int PEACE_ART_OFFSET = 23;

// Popup help: a hovered world object is asked about once the pointer rested on it long enough.
enum class HelpState { Idle, Hovering, Due, Requested, Shown };

// The one hover in progress. askedSerial means something only while answerPending is set; together
// they decide whether an answer from the server is still wanted.
struct HelpHover {
    HelpState state = HelpState::Idle;
    CDynamicObj* object = nullptr;
    std::uint32_t hoverStart = 0;
    int lastX = 0;
    int lastY = 0;
    std::uint32_t requestTime = 0;
    std::uint32_t askedSerial = 0;
    bool answerPending = false;
};
HelpHover help;

// A world object that may have gone since it was remembered: asked of the registry before its
// validity word is read.
bool IsLiveObject(const CDynamicObj* object)
{
    // Without a registry the check falls through to the validity word alone.
    if (object != nullptr && PointerManager != nullptr && !PointerManager->PtrExists(object))
        return false;
    return MemoryManager::validateRawPointer(object, object != nullptr ? object->validWord : 0, __FILE__, __LINE__);
}

bool InGame()
{
    return windowHooks.inGame != nullptr && windowHooks.inGame();
}

// Points on the border count as outside: with left at 10, x = 10 fails and x = 11 passes.
bool StrictlyInside(const RECT& rect, int x, int y)
{
    return x > rect.left && x < rect.right && y > rect.top && y < rect.bottom;
}

// The window takes the event in its own coordinates.
void ToGump(CGump* window, int& x, int& y)
{
    window->ScreenToGumpCoords(&x, &y);
}

}  // namespace

void MouseManager::startup()
{
    EKReport::message("MouseManager::startup: begin.\n");
    mouseX = mouseY = 0;
    curMouse = -1;
    ndxTile = width = height = animCtr = 0;
    ctWaitCursor = 0;
    pCapture = nullptr;
    showGraphicalCursor = 0;
    m_curMode = MOUSE_NORMAL;
    m_drawDirty = 1;
    help = HelpHover{};
    std::fill(std::begin(mCursor), std::end(mCursor), MOUSE_CURSOR{});
    for (const CursorRange& range : WAR_CURSORS)
        for (int entry = range.firstEntry; entry <= range.lastEntry; ++entry) {
            // Entry 10 is the third of its range, so it gets art 24659 + 2 = 24661, and its peace
            // form gets 24684. The pointer, entry 17, has two pictures and spans 24668 to 24669.
            const int first = range.firstArt + (entry - range.firstEntry) * range.pictures;
            mCursor[entry].firstArt = first;
            mCursor[entry].lastArt = first + range.pictures - 1;
            mCursor[entry + PEACE_OFFSET].firstArt = first + PEACE_ART_OFFSET;
            mCursor[entry + PEACE_OFFSET].lastArt = first + range.pictures - 1 + PEACE_ART_OFFSET;
        }
    PublishView();
}

void MouseManager::shutdown()
{
    // Pointers are nulled after their delete, so a second call, or a later LoadCursorArt, does not
    // free them twice.
    for (std::uint16_t*& picture : arrCursorArt) {
        delete[] picture;
        picture = nullptr;
    }
    delete[] pGumpBkg;
    delete[] pTempBkg;
    pGumpBkg = pTempBkg = nullptr;
    undrawBufferIsValid = 0;
    pCapture = nullptr;
}

void MouseManager::LoadCursorArt()
{
    for (MOUSE_CURSOR& entry : mCursor)
        LoadCursorEntry(entry);
    // The two save-under buffers must hold the largest picture in each direction, which need not
    // be one picture: 32 by 48 and 44 by 30 together need at least 44 by 48.
    bkWid = bkHei = MIN_SAVE_UNDER;
    for (int k = 0; k < NUM_CURSOR_PICTURES; ++k) {
        PreparePicture(k);
        bkWid = std::max(bkWid, arrWidths[k]);
        bkHei = std::max(bkHei, arrHeights[k]);
    }
    const auto pixels = static_cast<std::size_t>(bkWid) * static_cast<std::size_t>(bkHei);
    delete[] pGumpBkg;
    delete[] pTempBkg;
    pGumpBkg = EK_NEW std::uint16_t[pixels]();
    pTempBkg = EK_NEW std::uint16_t[pixels]();
    undrawBufferIsValid = 0;
}

// The hot spot is marked in the first run of the top row (its column) and as the first pixel of
// the row's first run (its row); where a picture has no mark, an earlier picture's stays.
void MouseManager::LoadCursorEntry(MOUSE_CURSOR& entry)
{
    // An entry without art keeps loaded at 0, so StorePosition and GetMousePos apply no hot spot
    // for it.
    if (entry.firstArt < 0)
        return;
    for (int art = entry.firstArt; art <= entry.lastArt; ++art) {
        const std::uint16_t* record = SkipDrawHandler::GetArtAddress(art);
        if (record == nullptr)
            EKReport::fatal("MouseManager::LoadCursorArt: cursor art %d is missing.\n", art);
        skipdraw::ForEachRun(record, 0, [&](int start, int count, const std::uint16_t* pixels) {
            for (int i = 0; i < count; ++i)
                if (pixels[i] == HOT_SPOT_MARKER) {
                    // The column is counted from the picture's left edge, not from the run: a run
                    // starting at 3 with the marker as its fifth pixel gives 3 + 4 = 7. The field
                    // has 8 bits, so columns up to 255 fit.
                    entry.hotX = static_cast<std::uint8_t>(start + i);
                    break;
                }
            return false;
        });
        for (int row = 0; row < ArtHeight(record); ++row) {
            bool marked = false;
            skipdraw::ForEachRun(record, row, [&](int, int, const std::uint16_t* pixels) {
                marked = pixels[0] == HOT_SPOT_MARKER;
                return false;
            });
            if (marked) {
                entry.hotY = static_cast<std::uint8_t>(row);
                break;
            }
        }
        // An entry with several pictures reports the largest width and the largest height among
        // them.
        entry.width = std::max(entry.width, ArtWidth(record));
        entry.height = std::max(entry.height, ArtHeight(record));
    }
    entry.loaded = 1;
}

// The picture without its marker row and column; war pictures tinted with the combat colour; in
// the display's pixels.
void MouseManager::PreparePicture(int k)
{
    const int art = FIRST_CURSOR_ART + k;
    const std::uint16_t* record = SkipDrawHandler::GetArtAddress(art);
    if (record == nullptr)
        EKReport::fatal("MouseManager::LoadCursorArt: cursor art %d is missing.\n", art);
    // The width is rounded down to an even number, so art 33 wide gives a picture 32 wide.
    const int w = ArtWidth(record) & ~1, h = ArtHeight(record);
    delete[] arrCursorArt[k];
    auto* picture = EK_NEW std::uint16_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]();
    // The clip leaves out row 0, column 0 and the last column. The buffer starts zeroed, so those
    // places stay 0, which the loop below treats as empty.
    const RECT inside{1, 1, w - 1, h};
    SetSkipDest(picture, w);
    DoDrawSkip(pixcpy, record, &inside, 0, 0);
    // Pictures below PEACE_OFFSET are the war forms; a combat colour of 0 leaves them untinted.
    const bool tint = k <= PEACE_OFFSET - 1 && combatHueColor != 0;
    for (int i = 0; i < w * h; ++i) {
        std::uint16_t& pixel = picture[i];
        if (pixel == 0)
            continue;
        if (tint) {
            // The red channel alone serves as the pixel's brightness, and each channel of the
            // combat colour is scaled by it. A colour with red 31 and a pixel of brightness 16
            // give 31 * 16 / 32 = 15.
            const int r = (pixel >> 10) & 31;
            const int red = (combatHueColor >> 10) & 31, green = (combatHueColor >> 5) & 31, blue = combatHueColor & 31;
            pixel = static_cast<std::uint16_t>((red * r / 32) << 10 | (green * r / 32) << 5 | blue * r / 32);
        }
        // Converted last, because the tint takes the pixel apart as 5-5-5.
        if (use565)
            pixel = convert555To565(pixel);
    }
    arrCursorArt[k] = picture;
    arrWidths[k] = w;
    arrHeights[k] = h;
}

void MouseManager::ShowGraphicalMouse(int show)
{
    showGraphicalCursor = show;
}

// Copies the screen geometry and the player's war mode for MouseDirection, MouseIndicatesWalking
// and SetMouseCursor. Having no player counts as peace, so the peace cursors show then.
void MouseManager::PublishView()
{
    view.screenLeft = screenLeft;
    view.screenTop = screenTop;
    view.screenWidth = screenWidth;
    view.screenHeight = screenHeight;
    view.gameWidth = GraphicManager::getGameplayWindowPixelWidth();
    view.gameHeight = GraphicManager::getGameplayWindowPixelHeight();
    view.atPeace = pPlayerObject == nullptr || pPlayerObject->warMode == 0;
}

// With a hot spot of (5, 3), a pointer at (200, 150) is stored as (195, 147), and GetMousePos
// returns (200, 150) as long as the cursor stays the same.
void MouseManager::StorePosition(int x, int y)
{
    const Lock position(glb_MouseSetPosSection);
    const Lock cursor(glb_MouseSetCursorSection);
    const bool loaded = curMouse >= 0 && mCursor[curMouse].loaded != 0;
    mouseX = loaded ? x - mCursor[curMouse].hotX : x;
    mouseY = loaded ? y - mCursor[curMouse].hotY : y;
}

// Takes the position and cursor locks itself, so a caller must hold neither.
void MouseManager::GetMousePos(int* x, int* y)
{
    const Lock position(glb_MouseSetPosSection);
    const Lock cursor(glb_MouseSetCursorSection);
    const bool loaded = curMouse >= 0 && mCursor[curMouse].loaded != 0;
    *x = loaded ? mouseX + mCursor[curMouse].hotX : mouseX;
    *y = loaded ? mouseY + mCursor[curMouse].hotY : mouseY;
}

void MouseManager::GetMouseSize(int* w, int* h)
{
    const Lock size(glb_MouseSetSizeSection);
    *w = width;
    *h = height;
}

// Returns 0 for up and counts clockwise to 7 for up and left, or -1 outside the game area unless
// anywhere is nonzero. Lines of slope 2 and 1/2 through the centre separate the eight sectors,
// with y growing downwards. For dx = 100, dy = -100 the first test fails (-100 < -200) and the
// second holds (-200 < -100), giving 1.
int MouseManager::MouseDirection(int anywhere)
{
    int x = 0, y = 0;
    GetMousePos(&x, &y);
    const int left = view.screenLeft, top = view.screenTop;
    const int gameWidth = view.gameWidth, gameHeight = view.gameHeight;
    if (anywhere == 0 && (x < left || y < top || x >= left + gameWidth || y >= top + gameHeight))
        return -1;
    const int dx = x - (left + GAME_AREA_WIDTH / 2), dy = y - (top + GAME_AREA_HEIGHT / 2);
    if (dx > 0) {
        if (dy < -2 * dx)
            return 0;
        if (2 * dy < -dx)
            return 1;
        if (2 * dy < dx)
            return 2;
        if (dy < 2 * dx)
            return 3;
        return 4;
    }
    // Here dx is zero or negative, so -2 * dx is the downward bound. For dx = -100, dy = 0 the
    // first two tests fail and 0 > -100 gives 6. The exact centre fails all four and gives 0.
    if (dy > -2 * dx)
        return 4;
    if (2 * dy > -dx)
        return 5;
    if (2 * dy > dx)
        return 6;
    if (dy > 2 * dx)
        return 7;
    return 0;
}

bool MouseManager::MouseIndicatesWalking()
{
    // The limit is 640 squared plus one, so with the strict comparison the rim itself still walks.
    // Straight up or down that is 160 pixels (16 * 160 * 160 = 409600); straight sideways 213
    // pixels walk and 214 run.
    constexpr long WALK_ELLIPSE = 409601;
    int x = 0, y = 0;
    GetMousePos(&x, &y);
    const long dx = x - (view.screenLeft + GAME_AREA_WIDTH / 2), dy = y - (view.screenTop + GAME_AREA_HEIGHT / 2);
    return 16 * dy * dy + 9 * dx * dx < WALK_ELLIPSE;
}

void MouseManager::ScreenXY_To_MapXY(int sx, int sy, int* mx, int* my)
{
    // Both results are -1 when no land is drawn at the point, so callers have to test for that
    // before using them as map coordinates.
    const CDrawItem* const land = DrawManager::GetTerrainAtScreenLoc(sx, sy);
    *mx = land != nullptr ? land->locX : -1;
    *my = land != nullptr ? land->locY : -1;
}

// Returns true only when the cursor changed; the caller must then store the position again for the
// new hot spot.
bool MouseManager::SetMouseCursor()
{
    // Both calls read the position through GetMousePos, which takes the cursor lock, so they have
    // to come before the lock below.
    const int direction = MouseDirection(0);
    const bool walking = MouseIndicatesWalking();
    const Lock cursor(glb_MouseSetCursorSection);
    // Apart from MOUSE_NORMAL, the mode's number is itself the table index. Normal mode uses the
    // direction: walking in direction 3 gives entry 11, and at peace entry 34.
    int index = GetCurMode();
    if (index == MOUSE_NORMAL)
        index = direction < 0 ? NO_DIRECTION_CURSOR : direction + (walking ? WALKING_OFFSET : 0);
    if (view.atPeace)
        index += PEACE_OFFSET;
    // An unchanged cursor returns here, so its animation is not restarted by every mouse move.
    if (index < 0 || index >= NUM_CURSORS || index == curMouse)
        return false;
    SetDrawDirty(1);
    {
        // Width and height change under one lock, so GetMouseSize cannot return the width of one
        // cursor with the height of another.
        const Lock size(glb_MouseSetSizeSection);
        width = mCursor[index].width;
        height = mCursor[index].height;
    }
    curMouse = index;
    animCtr = 0;
    ndxTile = mCursor[index].firstArt;
    return true;
}

// Outside the game every request becomes the pointer, yet a wait count above zero still overrides
// it.
void MouseManager::SetMouseMode(MouseMode mode)
{
    MouseMode wanted = InGame() ? mode : MOUSE_POINTER;
    // Asking for the wait cursor repeatedly raises the count once, so a single ReleaseWait undoes
    // it.
    if (wanted == MOUSE_WAIT && ctWaitCursor == 0)
        ++ctWaitCursor;
    if (ctWaitCursor > 0)
        wanted = MOUSE_WAIT;
    SetCurMode(wanted);
}

void MouseManager::SetCurMode(MouseMode mode)
{
    const Lock interlock(glb_InterlockSection);
    if (m_curMode == mode)
        return;
    m_curMode = mode;
    m_drawDirty = 1;
}

MouseMode MouseManager::GetCurMode()
{
    const Lock interlock(glb_InterlockSection);
    return m_curMode;
}

// Only counts. The cursor mode follows at the next SetMouseMode, and the same holds for
// ReleaseWait.
void MouseManager::SetWait()
{
    ++ctWaitCursor;
}

void MouseManager::ReleaseWait()
{
    // Stops at zero, so a surplus release cannot cancel a later SetWait.
    ctWaitCursor = std::max(0, ctWaitCursor - 1);
}

void MouseManager::SetDrawDirty(int dirty)
{
    const Lock interlock(glb_InterlockSection);
    m_drawDirty = dirty;
}

bool MouseManager::IsCursorDirty()
{
    const Lock interlock(glb_InterlockSection);
    return m_drawDirty != 0;
}

// Null ends the capture; a window that fails the liveness check is treated as null.
void MouseManager::SetCapture(CGump* window)
{
    if (window != nullptr && !IsLiveGump(window, __FILE__, __LINE__)) {
        EKReport::error("MouseManager::SetCapture: either pointer 'pCapture' is not valid, or the data it points to is "
                        "not valid. setting 'pCapture = 0'.\n");
        window = nullptr;
    }
    pCapture = window;
}

void MouseManager::NotifyGumpDestroyed(CGump* window)
{
    // Only the addresses are compared, so the window is not read while it is being destroyed.
    if (pCapture == window)
        pCapture = nullptr;
}

// A new cursor has a hot spot of its own, so the position is stored again for it; otherwise the
// cursor would be drawn, and the pointer read back, off by the difference until the next move.
void MouseManager::OnMove(int x, int y)
{
    StorePosition(x, y);
    // With the pointer at x = 100 and an old hot spot of 2, 98 is stored; a new hot spot of 6
    // would read that back as 104, so the second call stores 94.
    if (SetMouseCursor())
        StorePosition(x, y);
}

void MouseManager::OnLButtonDown(int x, int y)
{
    PublishView();
    StorePosition(x, y);
    GetMousePos(&x, &y);
    // A capture that is already held wins over the window under the pointer.
    if (pCapture == nullptr)
        pCapture = CGumpManager::GetGumpAt(x, y, nullptr, 1);
    if (pCapture == nullptr)
        return;
    if (!IsLiveGump(pCapture, __FILE__, __LINE__)) {
        EKReport::error("MouseManager::OnLButtonDown: either pointer 'pCapture' is not valid, or the data it points to "
                        "is not valid. setting 'pCapture = 0'.\n");
        pCapture = nullptr;
        return;
    }
    ToGump(pCapture, x, y);
    // Nothing touches pCapture after this call, since the handler may destroy the window or change
    // the capture.
    pCapture->HandleLButtonDown(x, y);
}

CGump* MouseManager::RightPressTarget(int x, int y)
{
    // While a modal window is open, a press outside it finds no target, and the other windows are
    // not searched.
    if (CGump* modal = CGumpManager::modalGump) {
        int mx = x, my = y;
        ToGump(modal, mx, my);
        return modal->InThisGump(mx, my) ? modal->GetGumpAt(mx, my, nullptr) : nullptr;
    }
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext) {
        if (window->active == 0 || window->IsBarkGump())
            continue;
        int wx = x, wy = y;
        ToGump(window, wx, wy);
        // The first active window in list order that contains the point decides, even when its own
        // GetGumpAt returns null. Bark windows are passed over, so a press goes to what lies
        // beneath them.
        if (window->InThisGump(wx, wy))
            return window->GetGumpAt(wx, wy, nullptr);
    }
    return nullptr;
}

void MouseManager::OnRButtonDown(int x, int y)
{
    PublishView();
    StorePosition(x, y);
    GetMousePos(&x, &y);
    if (pCapture == nullptr)
        pCapture = RightPressTarget(x, y);
    if (pCapture == nullptr)
        return;
    if (!IsLiveGump(pCapture, __FILE__, __LINE__)) {
        EKReport::error("MouseManager::OnRButtonDown: either pointer 'pCapture' is not valid, or the data it points to "
                        "is not valid. setting 'pCapture = 0'.\n");
        pCapture = nullptr;
        return;
    }
    ToGump(pCapture, x, y);
    pCapture->HandleRButtonDown(x, y);
}

void MouseManager::OnLButtonUp(int x, int y)
{
    PublishView();
    StorePosition(x, y);
    GetMousePos(&x, &y);
    if (pCapture == nullptr)
        return;
    if (!IsLiveGump(pCapture, __FILE__, __LINE__)) {
        EKReport::error("MouseManager::OnLButtonUp: either pointer 'pCapture' is not valid, or the data it points to "
                        "is not valid. setting 'pCapture = 0'.\n");
        pCapture = nullptr;
        return;
    }
    CGump* const capture = pCapture;
    if (CGumpManager::helpTextGump != nullptr && capture->pParent == CGumpManager::helpTextGump) {
        // The capture is dropped before the call, so it cannot be left on a child if the handler
        // closes the help window. For other windows the capture stays until something else clears
        // it.
        pCapture = nullptr;
        capture->HandleLButtonUp(x, y);
        return;
    }
    ToGump(capture, x, y);
    capture->HandleLButtonUp(x, y);
}

void MouseManager::OnRButtonUp(int x, int y)
{
    PublishView();
    StorePosition(x, y);
    GetMousePos(&x, &y);
    if (pCapture != nullptr && CGumpManager::helpTextGump != nullptr && pCapture->pParent == CGumpManager::helpTextGump) {
        // A right release on a child of the help window is not passed on; it just ends the
        // capture.
        pCapture = nullptr;
    } else if (pCapture != nullptr) {
        if (!IsLiveGump(pCapture, __FILE__, __LINE__)) {
            EKReport::error("MouseManager::OnRButtonUp: either pointer 'pCapture' is not valid, or the data it points "
                            "to is not valid. setting 'pCapture = 0'.\n");
            pCapture = nullptr;
        } else {
            int cx = x, cy = y;
            ToGump(pCapture, cx, cy);
            pCapture->HandleRButtonUp(cx, cy);
        }
    }
    // Read after the handler above has run, since that handler may have closed or replaced the
    // help window.
    CGump* const helpWindow = CGumpManager::helpTextGump;
    if (helpWindow != nullptr && StrictlyInside(helpWindow->ScreenRect(), x, y))
        delete helpWindow;
}

// The captured window's move comes first, so the search for the window under the pointer already
// sees whatever that handler opened, closed or moved. Then the window left behind is told, and the
// new one gets its move.
void MouseManager::Update()
{
    PublishView();
    UpdateHelpHovering();
    int x = 0, y = 0;
    GetMousePos(&x, &y);
    if (pCapture != nullptr) {
        if (!IsLiveGump(pCapture, __FILE__, __LINE__)) {
            EKReport::error("MouseManager::Update: either pointer 'pCapture' is not valid, or the data it points to is "
                            "not valid. setting 'pCapture = 0'.\n");
            pCapture = nullptr;
        } else {
            int cx = x, cy = y;
            ToGump(pCapture, cx, cy);
            pCapture->HandleCapturedMouseMove(cx, cy);
        }
    }
    CGump* under = CGumpManager::GetGumpAt(x, y, nullptr, 0);
    if (under != nullptr && !IsLiveGump(under, __FILE__, __LINE__)) {
        EKReport::error("MouseManager::Update: either pointer 'pGump' is not valid, or the data it points to is not "
                        "valid. setting 'pGump = 0'.\n");
        under = nullptr;
    }
    if (CGump* previous = CGumpManager::mouseonGump; previous != nullptr && previous != under) {
        if (!IsLiveGump(previous, __FILE__, __LINE__)) {
            EKReport::error("MouseManager::Update: either pointer 'CGumpManager::mouseonGump' is not valid, or the data "
                            "it points to is not valid. setting 'CGumpManager::mouseonGump = 0'.\n");
            CGumpManager::mouseonGump = nullptr;
        } else {
            // The leaving window's handler may destroy the window under the pointer, so a watch
            // tells whether it still exists.
            const GumpWatch underWatch(under);
            previous->HandleMouseMoveAway();
            if (!underWatch.Alive())
                under = nullptr;
        }
    }
    // Set before HandleMouseMove, so that handler already finds its window recorded as the hovered
    // one.
    CGumpManager::mouseonGump = under;
    if (under != nullptr) {
        const GumpWatch watch(under);
        int ux = x, uy = y;
        ToGump(under, ux, uy);
        under->HandleMouseMove(ux, uy);
        // A window that destroyed itself in its move handler gets no MouseUpdate.
        if (watch.Alive())
            under->MouseUpdate();
    }
    if (pCapture != nullptr)
        pCapture->MouseUpdate();
}

void MouseManager::CloseHelpWindow()
{
    delete CGumpManager::helpTextGump;
    CGumpManager::helpTextGump = nullptr;
}

// Advances at most one state per call: Idle, Hovering, Due, Requested, Shown and back to Idle.
// Independently of the state, it ends by closing a help window that the pointer is not inside.
void MouseManager::UpdateHelpHovering()
{
    int x = 0, y = 0;
    GetMousePos(&x, &y);
    CDynamicObj* hovered = windowHooks.objectUnderPoint != nullptr ? windowHooks.objectUnderPoint(x, y) : nullptr;
    // Leaving all objects forgets the last one, so coming back to it can start a new hover.
    // Resting on the same object does not ask again, because Idle requires a different one.
    if (hovered == nullptr)
        help.object = nullptr;
    const std::uint32_t now = GetTickCount();
    switch (help.state) {
    case HelpState::Idle:
        help.hoverStart = now;
        if (hovered != nullptr && hovered != help.object) {
            help.object = hovered;
            help.state = HelpState::Hovering;
        }
        break;
    case HelpState::Hovering:
        // The delay runs from the last Idle call and movement does not restart it; the pointer
        // must also be where it was one call earlier. The unsigned difference survives the tick
        // counter's wrap: start 0xFFFFFFF0 and now 5 give 21 ms.
        if (x == help.lastX && y == help.lastY && now - help.hoverStart >= HelpGump::preDelay)
            help.state = HelpState::Due;
        help.lastX = x;
        help.lastY = y;
        break;
    case HelpState::Due:
        if (help.object != nullptr && HelpGump::enabled) {
            // The object was remembered in an earlier call and may have been released since, so it
            // is checked before its serial is read.
            if (!IsLiveObject(help.object)) {
                EKReport::error("MouseManager::UpdateHelpHovering: either pointer 'hoverObj' is not valid, or the data "
                                "it points to is not valid. forgetting it.\n");
                help.object = nullptr;
            } else if (windowHooks.sendHelpRequest != nullptr) {
                help.askedSerial = help.object->serial;
                help.answerPending = true;
                windowHooks.sendHelpRequest(help.askedSerial);
            }
        }
        // The state moves on even when nothing was sent; the cycle then returns to Idle by way of
        // the timeout.
        help.requestTime = now;
        help.state = HelpState::Requested;
        break;
    case HelpState::Requested:
        if (CGumpManager::helpTextGump != nullptr || now - help.requestTime > HELP_ANSWER_WAIT_MS) {
            help.state = HelpState::Shown;
            // Once the wait has run out, a late answer is refused by AcceptHelpAnswer.
            help.answerPending = false;
        }
        break;
    case HelpState::Shown:
        if (!HelpGump::persistant || CGumpManager::helpTextGump == nullptr)
            help.state = HelpState::Idle;
        break;
    }
    CGump* const helpWindow = CGumpManager::helpTextGump;
    if (helpWindow == nullptr || StrictlyInside(helpWindow->ScreenRect(), x, y) || HelpGump::sticky)
        return;
    // A help window stays open while one of its children holds the capture, even when the pointer
    // leaves it.
    if (pCapture != nullptr && pCapture->pParent == helpWindow)
        return;
    CloseHelpWindow();
}

// Accepts one answer per request: the serial must match the one asked about, and a second answer
// with the same serial is refused because the first cleared the flag.
bool MouseManager::AcceptHelpAnswer(std::uint32_t serial)
{
    if (!help.answerPending || serial != help.askedSerial)
        return false;
    help.answerPending = false;
    return true;
}

// The coordinates are signed, so a point left of or above the origin stays negative: -5 arrives as
// -5.
void HandleMouseLButtonDown(std::int16_t x, std::int16_t y)
{
    MouseManager::OnLButtonDown(x, y);
}

void HandleMouseLButtonUp(std::int16_t x, std::int16_t y)
{
    MouseManager::OnLButtonUp(x, y);
}

void HandleMouseRButtonDown(std::int16_t x, std::int16_t y)
{
    MouseManager::OnRButtonDown(x, y);
}

void HandleMouseRButtonUp(std::int16_t x, std::int16_t y)
{
    MouseManager::OnRButtonUp(x, y);
}

void HandleMouseMove(std::int16_t x, std::int16_t y)
{
    // OnMove does not refresh the snapshot itself, unlike the button methods, and its cursor
    // choice depends on it.
    MouseManager::PublishView();
    MouseManager::OnMove(x, y);
}
