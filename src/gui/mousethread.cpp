// The software cursor. The X cursor of the window is invisible; the cursor the player sees is one
// of the pictures LoadCursorArt prepared, drawn by the client on two roads. Every blit of the frame
// paints the cursor into the frame just before the copy to the window and puts the frame's own
// pixels back just after (HandleMainDrawStart, HandleMainDrawEnd). Between blits, when the setting
// MouseThread is on, the mouse thread polls the pointer every 25 ms and, when it moved or the
// cursor changed, restores the window pixels under the old cursor and paints the cursor at its new
// place straight on the window. Both roads share one save-under buffer, which always holds the
// pixels that lie under the cursor as last drawn.

#include "gui/mousethread.h"

#include <algorithm>
#include <mutex>

#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "platform/windowpixels.h"
#include "render/graphicmanager.h"
#include "render/pixelops.h"

std::int32_t MouseManager::snapShotX = 0;
std::int32_t MouseManager::snapShotY = 0;
std::int32_t MouseManager::snapShotNumCursor = -1;
std::int32_t MouseManager::snapShotCursorTile = 0;
std::int32_t MouseManager::snapShotWidth = 0;
std::int32_t MouseManager::snapShotHeight = 0;
std::int32_t MouseManager::undrawX = 0;
std::int32_t MouseManager::undrawY = 0;
std::int32_t MouseManager::undrawWidth = 0;
std::int32_t MouseManager::undrawHeight = 0;
std::int32_t MouseManager::undrawBufferIsValid = 0;
std::uint16_t* MouseManager::pGumpBkg = nullptr;
std::uint16_t* MouseManager::pTempBkg = nullptr;
std::int32_t MouseManager::bkWid = 0;
std::int32_t MouseManager::bkHei = 0;

namespace {

using Lock = std::lock_guard<std::mutex>;

constexpr std::uint32_t POLL_MILLISECONDS = 25;

// A rectangle of the cursor's size at a corner, and the part of it that lies on the screen.
struct CursorRect {
    int x;
    int y;
    int width;
    int height;
};

CursorRect OnScreen(const CursorRect& r, int screenW, int screenH)
{
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    const int right = std::min(r.x + r.width, screenW), bottom = std::min(r.y + r.height, screenH);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

void* MouseThreadFunc(void*)
{
    while (programShutdown == 0) {
        int x = 0, y = 0;
        bool found = false;
        {
            const Lock redraw(glb_MouseRedrawSection);
            found = windowPixels != nullptr && windowPixels->QueryPointer(&x, &y);
        }
        if (found) {
            int storedX = 0, storedY = 0;
            MouseManager::GetMousePos(&storedX, &storedY);
            if (storedX != x || storedY != y || MouseManager::IsCursorDirty()) {
                MouseManager::OnMove(x, y);
                MouseManager::RedrawMouseFrame(1);
            }
        }
        SleepMilliseconds(POLL_MILLISECONDS);
    }
    return nullptr;
}

void MouseManager::TakeSnapshot()
{
    const Lock position(glb_MouseSetPosSection);
    const Lock cursor(glb_MouseSetCursorSection);
    const Lock size(glb_MouseSetSizeSection);
    snapShotX = mouseX;
    snapShotY = mouseY;
    snapShotNumCursor = curMouse;
    snapShotCursorTile = ndxTile;
    const int k = ndxTile - FIRST_CURSOR_ART;
    const bool prepared = k >= 0 && k < NUM_CURSOR_PICTURES && arrCursorArt[k] != nullptr;
    snapShotWidth = std::min(prepared ? arrWidths[k] : width, bkWid);
    snapShotHeight = std::min(prepared ? arrHeights[k] : height, bkHei);
}

bool MouseManager::SnapshotOnScreen()
{
    const CursorRect shown =
        OnScreen({snapShotX, snapShotY, snapShotWidth, snapShotHeight}, view.screenWidth, view.screenHeight);
    return shown.width > 0 && shown.height > 0;
}

void MouseManager::RedrawMouseFrame(int takeRedrawLock)
{
    if (programShutdown != 0 || showGraphicalCursor == 0 || pGumpBkg == nullptr)
        return;
    {
        const Lock cursor(glb_MouseSetCursorSection);
        if (curMouse == -1)
            return;
    }
    std::unique_lock<std::mutex> redraw(glb_MouseRedrawSection, std::defer_lock);
    if (takeRedrawLock != 0)
        redraw.lock();
    TakeSnapshot();
    if (!mouseThread || windowPixels == nullptr)
        return;
    if (undrawBufferIsValid != 0)
        UnDrawMouse();
    PreDrawMouse();
    if (undrawBufferIsValid != 0) {
        DrawMouse();
        SetDrawDirty(0);
    }
    windowPixels->Flush();
}

void MouseManager::UnDrawMouse()
{
    const CursorRect shown =
        OnScreen({undrawX, undrawY, undrawWidth, undrawHeight}, view.screenWidth, view.screenHeight);
    if (shown.width <= 0 || shown.height <= 0)
        return;
    const int offset = (shown.y - undrawY) * bkWid + (shown.x - undrawX);
    windowPixels->Put(shown.x, shown.y, shown.width, shown.height, pGumpBkg + offset, bkWid);
}

// A refused read leaves the buffer invalid, so that nothing is drawn until a read succeeds.
void MouseManager::PreDrawMouse()
{
    const CursorRect shown =
        OnScreen({snapShotX, snapShotY, snapShotWidth, snapShotHeight}, view.screenWidth, view.screenHeight);
    undrawBufferIsValid = 0;
    if (shown.width <= 0 || shown.height <= 0)
        return;
    const int offset = (shown.y - snapShotY) * bkWid + (shown.x - snapShotX);
    if (!windowPixels->Read(shown.x, shown.y, shown.width, shown.height, pGumpBkg + offset, bkWid))
        return;
    undrawX = snapShotX;
    undrawY = snapShotY;
    undrawWidth = snapShotWidth;
    undrawHeight = snapShotHeight;
    undrawBufferIsValid = 1;
}

void MouseManager::DrawMouse()
{
    const int k = snapShotCursorTile - FIRST_CURSOR_ART;
    if (k < 0 || k >= NUM_CURSOR_PICTURES || arrCursorArt[k] == nullptr)
        return;
    const CursorRect shown =
        OnScreen({snapShotX, snapShotY, snapShotWidth, snapShotHeight}, view.screenWidth, view.screenHeight);
    if (shown.width <= 0 || shown.height <= 0)
        return;
    const int pictureWidth = arrWidths[k];
    for (int row = 0; row < snapShotHeight; ++row) {
        std::uint16_t* work = pTempBkg + static_cast<std::ptrdiff_t>(row) * bkWid;
        std::copy_n(pGumpBkg + static_cast<std::ptrdiff_t>(row) * bkWid, snapShotWidth, work);
        tp_pixcpy(work, arrCursorArt[k] + static_cast<std::ptrdiff_t>(row) * pictureWidth,
                  std::min(snapShotWidth, pictureWidth));
    }
    const int offset = (shown.y - snapShotY) * bkWid + (shown.x - snapShotX);
    windowPixels->Put(shown.x, shown.y, shown.width, shown.height, pTempBkg + offset, bkWid);
}

void MouseManager::HandleMainDrawStart()
{
    if (showGraphicalCursor == 0 || pGumpBkg == nullptr)
        return;
    PublishView();
    int x = 0, y = 0, storedX = 0, storedY = 0;
    GetMousePos(&storedX, &storedY);
    if (windowPixels != nullptr && windowPixels->QueryPointer(&x, &y) && (x != storedX || y != storedY)) {
        OnMove(x, y);
        RedrawMouseFrame(0);
    }
    TakeSnapshot();
    if (!SnapshotOnScreen())
        return;
    CopyMainToBuf();
    const int k = snapShotCursorTile - FIRST_CURSOR_ART;
    if (k >= 0 && k < NUM_CURSOR_PICTURES && arrCursorArt[k] != nullptr)
        CopyBufToMain(arrCursorArt[k], arrWidths[k], 1);
}

void MouseManager::HandleMainDrawEnd()
{
    if (undrawBufferIsValid == 0 || pGumpBkg == nullptr)
        return;
    CopyBufToMain(pGumpBkg, bkWid, 0);
    undrawX = snapShotX;
    undrawY = snapShotY;
    undrawWidth = snapShotWidth;
    undrawHeight = snapShotHeight;
    SetDrawDirty(0);
}

namespace {

// The frame as the blit shows it: screen pixel (x, y) lives at ring index
// (o + y * W + x) mod (W * H), o being the ring offset moved back by the game area's place.
struct RingView {
    std::uint16_t* frame;
    int w;
    int h;
    long long origin;

    std::uint16_t& At(int x, int y) const
    {
        const long long size = static_cast<long long>(w) * h;
        const long long index = (origin + static_cast<long long>(y) * w + x) % size;
        return frame[index];
    }
};

RingView MainRing()
{
    const int w = screenWidth, h = screenHeight;
    const long long size = static_cast<long long>(w) * h;
    long long origin = (static_cast<long long>(drawOffset) - screenLeft - static_cast<long long>(screenTop) * w) % size;
    if (origin < 0)
        origin += size;
    return {GraphicManager::pMainBitmap, w, h, origin};
}

}  // namespace

void MouseManager::CopyMainToBuf()
{
    const RingView ring = MainRing();
    if (ring.frame == nullptr)
        return;
    const CursorRect shown = OnScreen({snapShotX, snapShotY, snapShotWidth, snapShotHeight}, ring.w, ring.h);
    for (int row = 0; row < shown.height; ++row)
        for (int column = 0; column < shown.width; ++column) {
            const int x = shown.x + column, y = shown.y + row;
            pGumpBkg[(y - snapShotY) * bkWid + (x - snapShotX)] = ring.At(x, y);
        }
    undrawBufferIsValid = 1;
}

void MouseManager::CopyBufToMain(const std::uint16_t* pixels, int stride, int transparent)
{
    const RingView ring = MainRing();
    if (ring.frame == nullptr)
        return;
    const CursorRect shown = OnScreen({snapShotX, snapShotY, snapShotWidth, snapShotHeight}, ring.w, ring.h);
    for (int row = 0; row < shown.height; ++row)
        for (int column = 0; column < shown.width; ++column) {
            const int x = shown.x + column, y = shown.y + row;
            const std::uint16_t pixel = pixels[(y - snapShotY) * stride + (x - snapShotX)];
            if (transparent == 0 || pixel != 0)
                ring.At(x, y) = pixel;
        }
}
