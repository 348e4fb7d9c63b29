/*
 * Sends a translated key press along a chain of takers and stops at the first that accepts it. A
 * held Tab may change war mode on the way, but goes on along the route. The modifier flags fCtrl,
 * fShift and fAlt are shared state: a press sets them and the macro search then compares them. The
 * functions here only decide; InputTargets carries out the effects. A release concerns war mode
 * alone.
 */
#include "platform/keydispatch.h"

#include "platform/inputtargets.h"
#include "platform/keymap.h"
#include "platform/macro.h"

bool holdTabForCombat = true;

namespace {

constexpr int NO_COMBAT_REQUEST = -1;
constexpr int PEACE = 0;
constexpr int WAR = 1;
constexpr int EDITING_KEY_BASE = 0xE000;

bool holdsTabForCombat(int code)
{
    return code == VK_TAB && holdTabForCombat;
}

// Pressing Tab asks for war unless war is had or already asked for.
void askForWarOnPress(InputTargets& targets)
{
    // A pending request outweighs the player's flag: with 0 pending, war is asked for even if the
    // flag still shows war. With 1 pending, a repeated press sends nothing.
    const int pending = targets.CombatRequestPending();
    if ((pending == NO_COMBAT_REQUEST && !targets.PlayerInWarMode()) || pending == PEACE)
        targets.ToggleCombat(WAR);
}

// Releasing Tab asks for peace unless peace is had or already asked for.
void askForPeaceOnRelease(InputTargets& targets)
{
    const int pending = targets.CombatRequestPending();
    if ((pending == NO_COMBAT_REQUEST && targets.PlayerInWarMode()) || pending == WAR)
        targets.ToggleCombat(PEACE);
}

bool giveToMacroKeyField(const TranslatedKey& key, InputTargets& targets)
{
    if (!targets.MacroKeyFieldHasFocus())
        return false;
    hack_wParam = key.code;
    hack_lParam = key.longParam;
    targets.MacroKeyFieldChanged();
    return true;
}

bool runMatchingMacro(const TranslatedKey& key, InputTargets& targets)
{
    int index = 0;
    for (const MACRO* macro = targets.Macros(); macro != nullptr; macro = macro->next, ++index) {
        // The flags hold 0 or 1, so a macro's own fields must hold exactly those values to match.
        // The first match in list order wins.
        if (macro->key == key.code && macro->ctrl == fCtrl && macro->alt == fAlt && macro->shift == fShift) {
            targets.ExecuteMacro(index);
            return true;
        }
    }
    return false;
}

bool isEditingKey(int code)
{
    return (code >= VK_PRIOR && code <= VK_DOWN) || code == VK_DELETE;
}

bool giveEditingKeyToFocus(const TranslatedKey& key, InputTargets& targets)
{
    if (!isEditingKey(key.code) || !targets.WindowHasFocus())
        return false;
    // Left, code 37, arrives as 0xE025.
    targets.FocusedWindowChar(EDITING_KEY_BASE + key.code);
    return true;
}

}  // namespace

void DispatchKeyPress(const TranslatedKey& key, InputTargets& targets)
{
    if (holdsTabForCombat(key.code))
        askForWarOnPress(targets);
    if (giveToMacroKeyField(key, targets))
        return;
    // Must be set before runMatchingMacro reads them; a key that the macro-key field took leaves
    // them unchanged.
    fCtrl = key.ctrl ? 1 : 0;
    fShift = key.shift ? 1 : 0;
    fAlt = key.alt ? 1 : 0;
    if (runMatchingMacro(key, targets) || giveEditingKeyToFocus(key, targets))
        return;
    targets.SpeechLineKeyDown(key.code, key.longParam);
    // The cast makes byte 0xE9 arrive as -23 whether or not plain char is signed.
    for (const char byte : key.chars)
        targets.HandleChar(static_cast<signed char>(byte));
}

void DispatchKeyRelease(int code, InputTargets& targets)
{
    if (holdsTabForCombat(code))
        askForPeaceOnRelease(targets);
}
