#pragma once
// CDragGump: the picture of a picked-up item under the mouse pointer. The item does not exist in
// the world while it is carried (CObjectManager's pick-up state describes it); the left release
// decides where it goes (a mobile, a container in the world or in a window, a pile, a worn
// container, the paperdoll to be worn, a spell book, the ground within reach) and sends the drop
// or wear request, after which the window deletes itself. A release where the item cannot go
// plays the refusal sound and the drag goes on; a release over nothing that takes items does
// nothing. While dragging, the right button still walks the player over the world view, and a
// paperdoll on which the item could be worn shows where.

#include <cstdint>

#include "gui/gump.h"

class CDrawItem;
class CObj;

class CDragGump : public CGump {
public:
    static constexpr const char* NAME = "drag gump";
    static constexpr int REFUSAL_SOUND = 81;
    // A pile is shown as two copies, the second this far right and down.
    static constexpr int PILE_OFFSET = 5;
    // Graphics of paperdoll figures, shown as their gump art (graphic - 11369).
    static constexpr int FIRST_FIGURE_GRAPHIC = 13700;
    static constexpr int LAST_FIGURE_GRAPHIC = 13729;
    static constexpr int FIGURE_ART_OFFSET = 11369;
    static constexpr int CENSORED_FLESH_ART = 24871;

    // The picture of the item of the pick-up state, centred on the pointer, linked as the topmost
    // top-level window, holding the mouse capture.
    CDragGump();
    // Clears the drag state, lets the capture go and takes back the paperdoll's highlight.
    ~CDragGump() override;

    // The drop.
    void HandleLButtonUp(int x, int y) override;
    // The right button walks over the world view as it would without the drag.
    void HandleRButtonDown(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    // Takes the capture again and follows the pointer.
    void HandleMouseMove(int x, int y) override;
    // Keeps the picture's centre under the pointer and the paperdoll highlight up to date.
    void HandleCapturedMouseMove(int x, int y) override;
    // The world view's tick of walking by the mouse.
    void MouseUpdate() override;
    bool IsDragGump() override { return true; }
    bool UsesSkipDraw() override { return false; }
    bool IsDisposable() override { return false; }
    // A highlighted paperdoll that closes is forgotten.
    void ForgetOwner(CGump* window) override;

    // The tile-data layer the item is worn on, -1 when it cannot be worn there.
    static int ItemLayer();

    CGump* highlightedPaperdoll = nullptr;
    std::int32_t rightHeld = 0;

private:
    // What a release leads to.
    enum class Drop { SENT, REFUSED, IGNORED };

    void MakePicture();
    void DrawItemPicture(std::uint16_t* pixels, int art, bool pile);
    void SetHighlight(CGump* paperdoll, int layer);
    void UpdateHighlight(CGump* under);
    // The window under a screen point, this one left out, and the world view.
    CGump* WindowAt(int screenX, int screenY);
    static CGump* WorldView();
    // Hands a mouse event at a screen point to the world view when the point lies on it.
    void PassToWorldView(int screenX, int screenY, void (CGump::*event)(int, int));

    Drop DropOnWindow(CGump* window, int screenX, int screenY);
    Drop DropOnPaperdoll(CGump* paperdoll, int screenX, int screenY);
    Drop DropOnWorld(CGump* world, int screenX, int screenY);
    Drop DropOnObject(CObj* object);
    Drop DropOnGround(CGump* world, int screenX, int screenY);
    // The height an item dropped on the cell of `item` comes to rest at; false when a blocking
    // object comes first.
    static bool DropHeight(CDrawItem* item, int& z);
};
