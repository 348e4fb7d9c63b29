/*
 * Lets the player drag out a new size for a target window. Four edge strips show the outline; the
 * gump takes the mouse capture when constructed, and each captured move is held within the limits
 * and redrawn. The target hears nothing until the left button comes up, when it gets the final
 * size and the gump deletes itself.
 */
#include "gui/resizegump.h"

#include <algorithm>

#include "foundation/memorymanager.h"
#include "gui/mousemanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"

namespace {

constexpr int EDGE_FRAMES = 1;
constexpr const char* EDGE_TAG = "resize gump edge";

// Rounds an odd value up, 101 to 102; here only widths pass through it, heights stay as they are.
int MakeEven(int value)
{
    return value % 2 != 0 ? value + 1 : value;
}

// One side of the outline: a strip as long as the handle's largest size, white where the outline
// runs and see-through elsewhere.
class ResizeEdge : public CGump {
public:
    ResizeEdge(CResizeGump::Edge theEdge, int x, int y, int w, int h)
        : CGump(x, y, nullptr, nullptr, EDGE_FRAMES, w, h), edge(theEdge)
    {
        rowStride = w;
        AllocateFrameBitmaps(EDGE_TAG);
    }

    // Clears the strip and draws `length` pixels of outline along it.
    void Draw(int length)
    {
        std::uint16_t* const frame = CurrentFrame();
        if (frame == nullptr)
            return;
        // The strip keeps its full length while the outline shrinks, so without clearing, the end
        // of a longer outline would stay visible.
        ClearPixels(BitmapPixels(frame), static_cast<std::ptrdiff_t>(width) * height);
        if (length <= 0)
            return;
        const std::uint16_t white = GraphicManager::FromRGB(255, 255, 255);
        const int last = CResizeGump::EDGE_THICKNESS - 1;
        if (edge == CResizeGump::TOP || edge == CResizeGump::BOTTOM)
            FontManager::DrawRect(0, 0, length - 1, last, white, frame);
        else
            FontManager::DrawRect(0, 0, last, length - 1, white, frame);
    }

    const CResizeGump::Edge edge;
};

}  // namespace

// The gump and its strips are made at the largest size once, so a drag only moves and redraws
// them. The children must all be ResizeEdge objects, because DrawEdges casts each child to that
// type without a check.
CResizeGump::CResizeGump(int x, int y, int w, int h, int minWidth, int minHeight, int maxWidth, int maxHeight,
                         CGump* theTarget, int theTag)
    : CGump(x, y, nullptr, nullptr, 0, MakeEven(maxWidth), maxHeight),
      minResizeWidth(MakeEven(minWidth)),
      minResizeHeight(minHeight),
      maxResizeWidth(MakeEven(maxWidth)),
      maxResizeHeight(maxHeight),
      target(theTarget),
      tag(theTag)
{
    name = NAME;
    HoldWithinLimits(w, h);
    const int thickness = EDGE_THICKNESS;
    for (const auto& [edge, ex, ey, ew, eh] :
         {std::tuple{TOP, 0, 0, width, thickness}, std::tuple{RIGHT, outlineWidth - thickness, 0, thickness, height},
          std::tuple{BOTTOM, 0, outlineHeight - thickness, width, thickness}, std::tuple{LEFT, 0, 0, thickness, height}})
        (EK_NEW ResizeEdge(edge, ex, ey, ew, eh))->PutInGump(this);
    // With a target, its press point replaces w and h as the first size, so the outline starts at
    // the pointer.
    if (target != nullptr)
        HandleCapturedMouseMove(target->pressX, target->pressY);
    else
        DrawEdges();
    MouseManager::SetCapture(this);
}

void CResizeGump::HoldWithinLimits(int w, int h)
{
    // Rounding after the clamp cannot pass the maximum, which is even itself: a maximum of 301 is
    // stored as 302, and a width of 301 or 500 becomes 302.
    outlineWidth = MakeEven(std::min(std::max(w, minResizeWidth), maxResizeWidth));
    outlineHeight = std::min(std::max(h, minResizeHeight), maxResizeHeight);
}

void CResizeGump::DrawEdges()
{
    // The top left corner stays fixed, so only the right and bottom strips change place; the other
    // two just change length.
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        auto* edge = static_cast<ResizeEdge*>(child);
        if (edge->edge == RIGHT)
            edge->x = outlineWidth - EDGE_THICKNESS;
        else if (edge->edge == BOTTOM)
            edge->y = outlineHeight - EDGE_THICKNESS;
        edge->Draw(edge->edge == TOP || edge->edge == BOTTOM ? outlineWidth : outlineHeight);
    }
}

void CResizeGump::PreDrawGump(RECT* clip)
{
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        child->PreDrawGump(clip);
}

void CResizeGump::DrawGump(RECT* clip)
{
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        child->DrawGump(clip);
}

// The point is relative to the outline's top left corner, so it serves directly as the wanted
// width and height.
void CResizeGump::HandleCapturedMouseMove(int px, int py)
{
    previousWidth = outlineWidth;
    previousHeight = outlineHeight;
    HoldWithinLimits(px, py);
    DrawEdges();
}

// Keeps the release from calling a target that is gone; the drag itself goes on without one.
void CResizeGump::ForgetOwner(CGump* window)
{
    if (window == target)
        target = nullptr;
}

void CResizeGump::HandleLButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    // HandleResize may lead to the deletion of this gump, so no member may be touched after it
    // until the watch confirms that the gump still lives; a second delete is avoided the same way.
    const GumpWatch self(this);
    if (target != nullptr)
        target->HandleResize(outlineWidth, outlineHeight, tag);
    if (self.Alive())
        delete this;
}
