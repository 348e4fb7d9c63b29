#pragma once
// CObjPickerGump: the server's item menu (0x7C whose first entry has a picture): a question over
// a strip of item pictures that slides sideways one picture at a time, and a field that names
// the picture under the pointer. A double click on a picture chooses it and closes the menu; the
// menu answers the server (0x7D) exactly once, as it is deleted, with the chosen entry or with 0.
//
// Invariants: 0 <= firstShown < count (count >= 1); a slide moves the strip at least one pixel a
// tick and ends.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "gui/clicktimer.h"
#include "gui/gump.h"

class CInputControl;

// One slide of the item strip over a picture `w` pixels wide (0: none): the pixels the strip is
// shifted by and the signed pixels a tick. A slide moves at least one pixel a tick, slows to
// three pixels near its end, and always ends.
struct STRIP_SLIDE {
    // A slide that brings the next picture in (the strip moves left) or the one before it.
    static STRIP_SLIDE Right(int w);
    static STRIP_SLIDE Left(int w);
    // One tick; true when the slide has ended.
    bool Tick(int w);

    std::int32_t offset = 0;
    std::int32_t step = 0;
};

class CObjPickerGump : public CGump {
public:
    static constexpr const char* NAME = "objpicker gump";
    static constexpr const char* FRAME_TAG = "objpicker frame0";
    static constexpr int FRAME_ART = 2320;
    static constexpr int QUESTION_BYTES = 80;
    static constexpr int MAX_ENTRIES = 255;
    // The strip of pictures, inclusive, in window coordinates.
    static constexpr RECT STRIP{40, 47, 257, 91};
    static constexpr int FONT = 1;
    static constexpr int HUE = 902;

    // The menu `menuId` of object `serial` with `count` entries (1 to MAX_ENTRIES; more are cut):
    // item graphics, hues and names (null or empty: the item's tile name), all copied. The
    // question is cut to QUESTION_BYTES - 1 characters. Needs FRAME_ART. The caller links it.
    CObjPickerGump(int x, int y, const char* question, std::uint32_t serial, std::uint16_t menuId, int count,
                   const std::uint16_t* graphics, const std::uint16_t* hues, const char* const* names);
    // Answers the server (while a connection exists): the chosen entry, its graphic and hue, or 0.
    ~CObjPickerGump() override;

    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the menu, which answers.
    void HandleRButtonUp(int x, int y) override;
    // The plain cursor, and the name of the picture under the pointer.
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    // One step of a slide.
    void HandleAnimate() override;

    // Paints the strip from the first shown entry, shifted by the slide.
    void RedrawFrame();
    // Start a slide that brings the next (or the previous) picture to the left edge; nothing
    // while one runs or at the end.
    void SlideRight();
    void SlideLeft();
    // Chooses the picture at (x, y) and closes the menu; nothing off the strip or while sliding.
    void HandleDoubleLeftClick(int x, int y);

    // The entry whose picture lies at x of the window, or -1.
    int EntryAtX(int x) const;
    // The width an entry takes in the strip: its item picture's, item art 0's when it has none,
    // 0 when neither exists or its graphic names no item.
    int EntryWidth(int entry) const;

    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::int32_t scrolling = 0;
    std::uint32_t serial;
    std::int32_t count;
    std::int32_t firstShown = 0;
    STRIP_SLIDE slide;
    std::int32_t hovered = -1;
    std::int32_t chosen = 0;
    std::uint16_t menuId;
    std::vector<std::uint16_t> graphics;
    std::vector<std::uint16_t> hues;
    char question[QUESTION_BYTES] = {};
    std::vector<std::string> names;
    CInputControl* nameField = nullptr;

private:
    void DrawFace();
    void MakeChildren();
    // Draws the entry at x of the strip; its width.
    int DrawEntry(int entry, int x, std::uint16_t* pixels);
    void ShowHoveredName(int entry);
    void StartSlide(STRIP_SLIDE started, int w);
    void FinishSlide();
};
