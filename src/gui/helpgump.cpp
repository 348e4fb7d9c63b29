/*
 * Builds, shows and drags the popup window that answers a help request. ShowAnswer checks that the
 * answer is still wanted, settles the settings through Install, removes an open window and makes a
 * new one, whose constructor creates the pieces and lays them out. Text layout and scrolling run
 * under HelpFont, a scoped flag meant for the chat text boxes. Dragging writes the stick position
 * that the next sticky window reads.
 */
#include "gui/helpgump.h"

#include "foundation/languagemanager.h"
#include "foundation/textcase.h"
#include "foundation/memorymanager.h"
#include "gui/chatborder.h"
#include "gui/chatscrollbar.h"
#include "gui/chattextbox.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "render/gumpart.h"
#include "world/objectmanager.h"

std::int32_t helpTextBackgroundColor = 0;

namespace {

constexpr int HELP_LINE_LIMIT = 1;
constexpr int HELP_BOX_ID = 0;
constexpr const char* ENGLISH = "english";

// The help font for the life of the object.
class HelpFont {
public:
    // Scopes must not nest: the end of an inner one clears the flag while the outer still runs.
    HelpFont() { HelpGump::useHelpTextFontNumber = true; }
    ~HelpFont() { HelpGump::useHelpTextFontNumber = false; }
    HelpFont(const HelpFont&) = delete;
    HelpFont& operator=(const HelpFont&) = delete;
};

}  // namespace

HelpGump::HelpGump(int x, int y, int w, int h, const std::uint16_t* text) : ChatControl(x, y, w, h)
{
    textBox = EK_NEW ChatTextBox(this, 1, 0, HELP_LINE_LIMIT, HELP_BOX_ID, helpTextBackgroundColor);
    scrollBar = EK_NEW ChatScrollBar(this);
    topBorder = EK_NEW ChatBorder(this);
    bottomBorder = EK_NEW ChatBorder(this);
    leftBorder = EK_NEW ChatBorder(this);
    rightBorder = EK_NEW ChatBorder(this);
    {
        const HelpFont font;
        Layout(text);
        PutInGump(nullptr);
        dragging = false;
    }
    if (sticky) {
        this->x = stickAtX;
        this->y = stickAtY;
    }
}

void HelpGump::Layout(const std::uint16_t* text)
{
    textBox->AddLine(text, helpTextColor, 0, -1, -1, nullptr);
    const int t = GumpArtSize(HORIZONTAL_BORDER_ART).height;
    const int s = GumpArtSize(VERTICAL_BORDER_ART).width;
    const int b = GumpArtSize(ARROW_ART).width;
    topBorder->Redraw(0, HORIZONTAL_BORDER_ART, 0, 0, width);
    bottomBorder->Redraw(0, HORIZONTAL_BORDER_ART, 0, height - t, width);
    leftBorder->Redraw(1, VERTICAL_BORDER_ART, 0, t, height - 2 * t);
    rightBorder->Redraw(1, VERTICAL_BORDER_ART, width - s, t, height - 2 * t);
    scrollBar->SetDimensions(s, t, height - 2 * t);
    // With s = 4, b = 12 and a window 160 wide, the box starts at 12 + 4 + 2 = 18 and is 160 - 8 -
    // 12 - 2 = 138 wide, so it ends at 156, where the right border begins.
    textBox->SetDimensions(b + s + TEXT_GAP, t, width - 2 * s - b - TEXT_GAP, height - 2 * t);
    textBox->SetScrollPos(0);
}

HelpGump::~HelpGump()
{
    if (CGumpManager::helpTextGump == this)
        CGumpManager::helpTextGump = nullptr;
}

void HelpGump::Install()
{
    if (installed)
        return;
    LanguageManager::startup();
    const char* const language = LanguageManager::getLanguageName();
    const bool english = language != nullptr && equalsIgnoringCase(language, ENGLISH);
    // A null language name counts as not English, so help is then on. A configured choice is left
    // alone.
    if (!configMentionedPopupHelpEnabled)
        enabled = !english;
    installed = true;
}

HelpGump* HelpGump::ShowAnswer(std::uint32_t serial, const std::uint16_t* text)
{
    if (!MouseManager::AcceptHelpAnswer(serial) || CObjectManager::GetDynamicObjById(serial) == nullptr)
        return nullptr;
    // Must precede the test of enabled, which its first run may set.
    Install();
    if (!enabled)
        return nullptr;
    if (CGumpManager::helpTextGump != nullptr) {
        if (persistant)
            return nullptr;
        delete CGumpManager::helpTextGump;
    }
    int x = 0, y = 0;
    MouseManager::GetMousePos(&x, &y);
    auto* window = EK_NEW HelpGump(x, y, ANSWER_WIDTH, ANSWER_HEIGHT, text);
    CGumpManager::helpTextGump = window;
    // A 160 x 100 window opened with the pointer at (400, 300) moves by (-80, -50), to (320, 250).
    if (!sticky)
        window->MoveGumpRelative(-window->width / 2, -window->height / 2, 1, nullptr, 0);
    return window;
}

void HelpGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    for (CGump* piece = pChild; piece != nullptr; piece = piece->pNext)
        piece->DrawGump(clip);
}

bool HelpGump::InThisGump(int px, int py)
{
    int sx = px, sy = py;
    GumpToScreenCoords(&sx, &sy);
    for (CGump* piece = pChild; piece != nullptr; piece = piece->pNext) {
        // The conversion changes its arguments in place, so each piece starts from a fresh copy of
        // the screen point.
        int cx = sx, cy = sy;
        piece->ScreenToGumpCoords(&cx, &cy);
        if (piece->InThisGump(cx, cy))
            return true;
    }
    return false;
}

void HelpGump::HandleLButtonDown(int px, int py)
{
    dragging = true;
    pressX = px;
    pressY = py;
}

void HelpGump::HandleLButtonUp(int, int)
{
    dragging = false;
}

void HelpGump::HandleCapturedMouseMove(int px, int py)
{
    if (dragging)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
    // Stored even when sticky is off, so switching it on later uses the last place.
    SetStickyPosition(x, y);
}

void HelpGump::SetScrollbarPos(int pos, int total, int)
{
    // The text box is built before the bar, so a report made during its construction would find no
    // bar yet.
    if (scrollBar != nullptr)
        scrollBar->SetScrollbarPos(pos, total);
}

void HelpGump::HandleScrollBarMove(int pos, int total, ChatScrollBar*)
{
    const HelpFont font;
    textBox->HandleScrollBarMove(pos, total);
}

void HelpGump::HandleScrollButton(int direction, ChatScrollBar*)
{
    const HelpFont font;
    textBox->HandleScrollButton(direction);
}
