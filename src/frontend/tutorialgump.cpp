/*
 * Runs the help window: one frame bitmap holds the page's picture, and the page's texts are drawn
 * into that same frame. The button actions change pageIndex and load the new picture; the next
 * repaint notices the change and looks up the matching texts. Skill pages read the chosen skills
 * from the step 2 window and are passed over without it. Both ways out delete the window before
 * control passes on.
 */
#include "frontend/tutorialgump.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "frontend/citychoicegump.h"
#include "frontend/initskillgump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/targatobuf.h"
#include "net/loginroad.h"
#include "render/bitmapbuffer.h"
#include "render/graphicmanager.h"
#include "render/unicodefont.h"

// The last entry is the empty name NextTutorialScreen stops at; without it the index would run off
// the table.
const char* const screenNames[NUM_SCREENS] = {"1gen", "2gen", "3gen", "4gen", "5gen", "6gen", "1", "2", "3", ""};
const char* const screenLanguageNames[NUM_SCREENS] = {"1gen", "2gen", "3gen", "4gen", "5gen", "6gen",
                                                      "1",    "2",    "3",    ""};

CTutorialGump* CTutorialGump::shown = nullptr;

namespace {

constexpr int TUTORIAL_FRAMES = 1;
constexpr int NUM_UNICODE_FONTS_SHOWN = 3;

struct PAGE_BUTTON {
    int left, top, right, bottom;
    CButtonGump::Action action;
};
constexpr PAGE_BUTTON PAGE_BUTTONS[] = {
    {590, 405, 633, 439, &CGump::NextTutorialScreen},
    {538, 405, 581, 439, &CGump::PrevTutorialScreen},
    {539, 446, 632, 470, &CGump::FinishTutorialScreen},
};

// A 0xRRGGBB colour as the display's pixel.
std::uint16_t DisplayColour(std::int32_t rgb)
{
    const std::uint16_t pixel = GraphicManager::FromRGB(static_cast<unsigned char>(rgb >> 16),
                                                        static_cast<unsigned char>(rgb >> 8),
                                                        static_cast<unsigned char>(rgb));
    return use565 ? convert555To565(pixel) : pixel;
}

// The skill chosen in skill field `field` (0 to 2) of step 2, or -1 without step 2.
int ChosenSkill(int field)
{
    const auto* skills = static_cast<const CInitSkillGump*>(CGumpManager::pInitSkillGump);
    return skills != nullptr ? skills->Skill(field) : -1;
}

bool IsSkillPage(const char* name)
{
    // The length test keeps the general pages out, since "1gen" also begins with a digit from 1 to
    // 3.
    return name[0] >= '1' && name[0] <= '3' && name[1] == '\0';
}

}  // namespace

// A page outside the table is brought to its nearest end: 12 becomes 9 and -1 becomes 0.
CTutorialGump::CTutorialGump(int page)
    : CGump(0, 0, nullptr, nullptr, TUTORIAL_FRAMES, WIDTH, HEIGHT), pageIndex(std::clamp(page, 0, NUM_SCREENS - 1))
{
    name = NAME;
    AllocateFrameBitmaps(FRAME_TAG);
    // Filled before LoadPage, because this colour is what shows when the picture cannot be used.
    if (std::uint16_t* frame = CurrentFrame())
        std::fill_n(BitmapPixels(frame), static_cast<std::size_t>(BitmapWidth(frame)) * BitmapHeight(frame),
                    DisplayColour(0x080808));
    LoadPage();
    for (const PAGE_BUTTON& button : PAGE_BUTTONS) {
        auto* made = EK_NEW CButtonGump(button.left, button.top, button.right, button.bottom, this, CButtonGump::PUSH,
                                        0, button.action, 0);
        made->PutInGump(this);
    }
    shown = this;
}

CTutorialGump::~CTutorialGump()
{
    if (shown == this)
        shown = nullptr;
}

bool CTutorialGump::PageFiles(char (&picture)[32], char (&section)[32]) const
{
    const char* page = screenNames[pageIndex];
    if (!IsSkillPage(page)) {
        std::snprintf(picture, sizeof picture, "%s.tga", page);
        std::snprintf(section, sizeof section, "%s", screenLanguageNames[pageIndex]);
        return true;
    }
    // Page "2" gives field 1. The file names count skills from one, so skill 7 reads skill08.tga
    // and section skill08.
    const int skill = ChosenSkill(page[0] - '1');
    if (skill < 0)
        return false;
    std::snprintf(picture, sizeof picture, "skill%02d.tga", skill + 1);
    std::snprintf(section, sizeof section, "skill%02d", skill + 1);
    return true;
}

bool CTutorialGump::LoadPage()
{
    char picture[32] = {}, section[32] = {};
    std::uint16_t* frame = CurrentFrame();
    // The order matters: PageFiles writes the file name that TargaToBuf then reads, and neither
    // runs without a frame.
    return frame != nullptr && PageFiles(picture, section) && TargaToBuf(picture, frame) != 0;
}

void CTutorialGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    CGump::DrawGump(clip);
    DrawTexts();
}

const LanguageSection* CTutorialGump::PageTexts()
{
    // textsPage starts at -1, which is no page, so the first call does look up; a null result is
    // remembered as well.
    if (textsPage == pageIndex)
        return texts;
    // Looked up once a page, so that a page without texts is not searched for at every repaint.
    textsPage = pageIndex;
    texts = nullptr;
    char picture[32] = {}, section[32] = {};
    if (PageFiles(picture, section))
        texts = LanguageManager::loadSection(section, LanguageManager::getFileExtension(), section, false, false);
    return texts;
}

void CTutorialGump::DrawTexts()
{
    std::uint16_t* frame = CurrentFrame();
    const LanguageSection* section = PageTexts();
    if (frame == nullptr || section == nullptr)
        return;
    // The fonts are chosen before anything is drawn: they must be there to be chosen.
    LoadUnicodeFonts();
    // These settings outlive the call, so the old values are kept here and put back after the
    // loop; the early return above comes before any change.
    const bool antiAliasing = UnicodeAntiAliasing;
    const int spaceWidth = UnicodeGetSpaceWidth();
    UnicodeSetAntiAliasing(false);
    UnicodeSetSpaceWidth(TEXT_SPACE_WIDTH);
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    const RECT within{0, 0, w - 1, h - 1};
    for (int n = 0; n < section->getStringCount(); ++n) {
        const USimStr* text = section->getStr(n);
        if (text == nullptr)
            continue;
        int colour = DEFAULT_COLOUR, font = DEFAULT_FONT;
        (void)section->getStringColour(n, colour);
        (void)section->getFontNumber(n, font);
        const int previousFont = UnicodeGetFontNum();
        // A font number outside 0 to 2 falls back to DEFAULT_FONT, so 3 is drawn in font 1.
        UnicodeSetFontNum(font >= 0 && font < NUM_UNICODE_FONTS_SHOWN ? font : DEFAULT_FONT);
        UnicodeDrawText(BitmapPixels(frame), w, *text, section->getXPixelPosition(n), section->getYPixelPosition(n),
                        DisplayColour(colour), &within);
        UnicodeSetFontNum(previousFont);
    }
    UnicodeSetSpaceWidth(spaceWidth);
    UnicodeSetAntiAliasing(antiAliasing);
}

bool CTutorialGump::InThisGump(int px, int py)
{
    return px >= 0 && px < width && py >= 0 && py < height;
}

void CTutorialGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressX = px;
    pressY = py;
}

void CTutorialGump::HandleLButtonUp(int, int)
{
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CTutorialGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CGump::NextTutorialScreen()
{
    auto* help = static_cast<CTutorialGump*>(this);
    // Unusable pages are stepped over until one loads or the empty name is met. From page 8 the
    // index becomes 9, the empty name, and the window is finished and deleted, so help must not be
    // touched after that call.
    do {
        ++help->pageIndex;
        if (screenNames[help->pageIndex][0] == '\0') {
            FinishTutorialScreen();
            return;
        }
    } while (!help->LoadPage());
}

void CGump::PrevTutorialScreen()
{
    auto* help = static_cast<CTutorialGump*>(this);
    do {
        // Going back from page 0, also when every earlier page failed to load, closes the help.
        // The city window is found through CGumpManager, so nothing of the deleted window is read.
        if (help->pageIndex == 0) {
            delete help;
            if (auto* city = static_cast<CCityChoiceGump*>(CGumpManager::pCityChoiceGump))
                city->Show(true);
            return;
        }
        --help->pageIndex;
    } while (!help->LoadPage());
}

void CGump::FinishTutorialScreen()
{
    // Do_Login is a free function, so it can run once this window is gone.
    delete this;
    Do_Login();
}
