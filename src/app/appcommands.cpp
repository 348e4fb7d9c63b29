// The player's commands that reach the application object: typed characters, macros, speech and
// the speech flood limiter.

#include <algorithm>
#include <cstdint>

#include "app/app.h"
#include "app/macro.h"
#include "app/settings.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/inputwindow.h"
#include "net/netglobals.h"
#include "platform/platform.h"
#include "world/movemanager.h"

namespace {

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_TAB = 9;
constexpr int FIRST_WALK_CHAR = -8;
constexpr std::int64_t MILLISECONDS_PER_SECOND = 1000;

// The direction (0 north-west, clockwise) that each walking value -8 to -1 asks for.
constexpr int WALK_DIRECTIONS[] = {3, 4, 5, 2, 6, 1, 0, 7};

}  // namespace

void DeleteMacroList(MACRO* head)
{
    while (head != nullptr) {
        MACRO* next = head->next;
        for (MACRO_ITEM& item : head->items)
            delete[] item.text;
        delete head;
        head = next;
    }
}

void CApp::HandleChar(int ch)
{
    if (ch >= FIRST_WALK_CHAR && ch < 0) {
        MoveManager::KB_Move_Player(WALK_DIRECTIONS[ch - FIRST_WALK_CHAR], 0);
        return;
    }
    CGump* const focus = CGumpManager::pKybdCaptureGump;
    if (ch == KEY_TAB) {
        if (focus != nullptr)
            focus->HandleChar(ch);
        return;
    }
    // Targeting, which Escape would cancel next, belongs to the player commands still to come.
    if (ch == KEY_ESCAPE) {
        if (bTextEntryHack != 0 && pInputWindow != nullptr)
            pInputWindow->DoTextEntry(0, "");
        else if (focus != nullptr)
            focus->HandleChar(ch);
        else
            CGumpManager::HandleEscape();
        return;
    }
    if (focus != nullptr)
        focus->HandleChar(ch);
    else if (pInputWindow != nullptr)
        pInputWindow->HandleChar(ch);
}

void CApp::ExecuteMacro(int) {}

void CApp::LoadMacros()
{
    numMacros = 0;
    macroList = nullptr;
}

void CApp::SayText(char*, int, int) {}

void CApp::SayTextUnicode(unsigned short*, int, int) {}

void CApp::SpamTick()
{
    const std::uint32_t now = GetTickCount();
    const std::int64_t drained = static_cast<std::int64_t>(now - spamLastTickCount) * spamLimit / MILLISECONDS_PER_SECOND;
    spamAccumulator = static_cast<std::int32_t>(std::max<std::int64_t>(0, spamAccumulator - drained));
    spamLastTickCount = now;
}
