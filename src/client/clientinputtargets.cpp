/*
 * Hands each input event of the frame buffer to whatever part of the program should act on it.
 * Most methods only forward a call; the rest first look at shared state: the player, the speech
 * line, or the window at CGumpManager::pKybdCaptureGump. That pointer is read afresh on each call,
 * because focus may move between two events.
 */
#include "client/clientinputtargets.h"

#include "app/app.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/inputwindow.h"
#include "gui/mousemanager.h"
#include "net/combatmode.h"
#include "options/optionsgump.h"
#include "platform/framebuf.h"
#include "world/player.h"

void ClientInputTargets::MouseLButtonDown(std::int16_t x, std::int16_t y)
{
    HandleMouseLButtonDown(x, y);
}

void ClientInputTargets::MouseLButtonUp(std::int16_t x, std::int16_t y)
{
    HandleMouseLButtonUp(x, y);
}

void ClientInputTargets::MouseRButtonDown(std::int16_t x, std::int16_t y)
{
    HandleMouseRButtonDown(x, y);
}

void ClientInputTargets::MouseRButtonUp(std::int16_t x, std::int16_t y)
{
    HandleMouseRButtonUp(x, y);
}

void ClientInputTargets::MouseMove(std::int16_t x, std::int16_t y)
{
    HandleMouseMove(x, y);
}

int ClientInputTargets::CombatRequestPending()
{
    return combatRequestPending;
}

bool ClientInputTargets::PlayerInWarMode()
{
    // Peace is reported while no player exists, as after DeleteRunObjects has cleared the pointer.
    return pPlayerObject != nullptr && pPlayerObject->warMode != 0;
}

// The leading :: reaches the global function; without it the call would find this method again and
// recurse without end.
void ClientInputTargets::ToggleCombat(int mode)
{
    ::ToggleCombat(mode);
}

namespace {

// The options window whose macro key field holds the keyboard, or null.
OptionsGump* MacroKeyFieldOwner()
{
    CGump* const focus = CGumpManager::pKybdCaptureGump;
    // Focus rests on a control and the options window is its parent, so a focused window without a
    // parent cannot be a key field.
    if (focus == nullptr || focus->pParent == nullptr || !focus->pParent->IsOptionGump())
        return nullptr;
    // The cast relies on the IsOptionGump test above.
    auto* window = static_cast<OptionsGump*>(focus->pParent);
    return window->KeyFieldHasFocus() ? window : nullptr;
}

}  // namespace

bool ClientInputTargets::MacroKeyFieldHasFocus()
{
    return MacroKeyFieldOwner() != nullptr;
}

void ClientInputTargets::MacroKeyFieldChanged()
{
    if (OptionsGump* window = MacroKeyFieldOwner())
        window->HandleUpdate(window->keyField);
}

bool ClientInputTargets::WindowHasFocus()
{
    return CGumpManager::pKybdCaptureGump != nullptr;
}

void ClientInputTargets::FocusedWindowChar(int ch)
{
    if (CGump* focus = CGumpManager::pKybdCaptureGump)
        focus->HandleChar(ch);
}

const MACRO* ClientInputTargets::Macros()
{
    return CApp::macroList;
}

void ClientInputTargets::ExecuteMacro(int index)
{
    CApp::ExecuteMacro(index);
}

void ClientInputTargets::SpeechLineKeyDown(int code, int longParam)
{
    // The intro and the main menu come up before ClientMain creates the speech line, so keys
    // pressed then are dropped here.
    if (CApp::pInputWindow != nullptr)
        CApp::pInputWindow->HandleKeyDown(static_cast<unsigned int>(code), static_cast<unsigned int>(longParam));
}

void ClientInputTargets::HandleChar(int ch)
{
    CApp::HandleChar(ch);
}

void ClientInputTargets::ResizeWindow()
{
    CGumpManager::ResizeWindow();
}

InputTargets& ProgramInputTargets()
{
    // Built on the first call and kept until the program exits, so the reference given to the
    // frame buffer outlives it.
    static ClientInputTargets targets;
    return targets;
}

FrameBuf* CreateProgramFrameBuf()
{
    return CreateFrameBuf(ProgramInputTargets());
}
