#pragma once
// CTutorialGump: the help pages shown, when the first help picture exists, between the last step
// of character creation and the sending of the new character: six general pages and one page for
// each of the three chosen skills, each a 640 x 480 Targa picture with the texts of a language
// section drawn over it. Next and Previous move between the pages (passing over pages whose
// picture cannot be used); Finish, or Next on the last page, sends the character; Previous on the
// first page returns to step 4.
//
// There is at most one: CTutorialGump::shown, set by the constructor and cleared by the destructor.

#include <cstdint>

#include "gui/gump.h"

// The pages' picture names and language sections, by page; "" ends the pages. A one-character
// name stands for the skill chosen in that skill field of step 2 ("1" to "3").
inline constexpr int NUM_SCREENS = 10;
extern const char* const screenNames[NUM_SCREENS];
extern const char* const screenLanguageNames[NUM_SCREENS];

class LanguageSection;

class CTutorialGump : public CGump {
public:
    static constexpr const char* NAME = "tutorial gump";
    static constexpr const char* FRAME_TAG = "tutorial frame";
    static constexpr int WIDTH = 640, HEIGHT = 480;
    static constexpr int TEXT_SPACE_WIDTH = 4;
    static constexpr int DEFAULT_FONT = 1;
    static constexpr std::int32_t DEFAULT_COLOUR = 0xFFFFFF;

    // The help window at page `page` with its picture loaded (the frame stays near-black when the
    // picture cannot be used). The caller links it.
    explicit CTutorialGump(int page);
    ~CTutorialGump() override;

    // Loads the current page's picture into the frame: false when it cannot be used.
    bool LoadPage();
    // The page's picture file and language section; false for a skill page without its skill.
    bool PageFiles(char (&picture)[32], char (&section)[32]) const;

    // The frame and its buttons; then the page's texts are drawn into the frame, to show with the
    // next repaint.
    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int, int) override {}
    void HandleMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    bool IsTransparent() override { return false; }
    bool WantScreenOffset() override { return true; }
    bool IsDisposable() override { return false; }

    std::int32_t pageIndex;

    static CTutorialGump* shown;

private:
    // The language section of the current page, or null when it has none.
    const LanguageSection* PageTexts();
    void DrawTexts();

    std::int32_t textsPage = -1;
    const LanguageSection* texts = nullptr;
};
