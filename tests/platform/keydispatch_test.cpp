/*
 * Feeds translated keys to the dispatcher and compares the calls recorded by the targets with the
 * expected list, so both the receiver and the order count. Together the tests fix the order of
 * precedence: the Tab request for combat comes first, then the macro key field, macros, the
 * focused window's editing keys, and last the speech line with the typed characters. Modifier and
 * key globals are checked beside the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keydispatch.h"
#include "platform/keymap.h"
#include "platform/macro.h"
#include "recordingtargets.h"

namespace {

using Calls = std::vector<std::string>;

// The full stop's code 0x2E with bit 30 set. 0x2E is 46, which is also VK_DELETE.
constexpr int LONG_PERIOD = 0x4000002E;

TranslatedKey key(int code, std::string_view chars = {}, int longParam = 0)
{
    TranslatedKey pressed;
    pressed.code = code;
    pressed.longParam = longParam;
    pressed.chars = chars;
    return pressed;
}

// Tab handling is off unless a test turns it on, and the global's former value comes back
// afterwards.
class KeyDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHoldTab = holdTabForCombat;
        holdTabForCombat = false;
    }
    void TearDown() override { holdTabForCombat = savedHoldTab; }

    RecordingTargets targets;
    bool savedHoldTab = false;
};

TEST_F(KeyDispatch, AnUntakenKeyGoesToTheSpeechLineThenTypesItsCharactersAsSignedValues)
{
    // Characters are passed on as signed values: 0xE9 is 233, and 233 - 256 gives -23. The long
    // parameter 0x40000061 is logged in decimal as 1073741921.
    DispatchKeyPress(key('A', "a\xE9", 0x40000061), targets);
    EXPECT_EQ(targets.calls, (Calls{"KeyDown 65 1073741921", "Char 97", "Char -23"}));
}

TEST_F(KeyDispatch, TheMacroKeyFieldTakesTheKeyBeforeAnythingElseAndLeavesTheModifiersAlone)
{
    targets.macroFieldFocused = true;
    targets.windowFocused = true;
    // Cleared first, because the key is pressed with ctrl and the check at the end is that the
    // dispatcher did not copy it.
    fCtrl = 0;
    TranslatedKey pressed = key(VK_DELETE, ".", LONG_PERIOD);
    pressed.ctrl = true;
    DispatchKeyPress(pressed, targets);
    EXPECT_EQ(targets.calls, (Calls{"MacroField"}));
    EXPECT_EQ(hack_wParam, VK_DELETE);
    EXPECT_EQ(hack_lParam, LONG_PERIOD);
    EXPECT_EQ(fCtrl, 0);
}

TEST_F(KeyDispatch, AMatchingMacroRunsByItsPlaceInTheListAndTheKeyGoesNoFurther)
{
    // Both macros want K, but the first wants shift and the second ctrl. The first is passed over
    // yet still counted, so the one that runs is number 1, counting from 0.
    MACRO wrongShift;
    wrongShift.key = 'K';
    wrongShift.shift = 1;
    MACRO matching;
    matching.key = 'K';
    matching.ctrl = 1;
    wrongShift.next = &matching;
    targets.macros = &wrongShift;

    TranslatedKey pressed = key('K', "\x0B");
    pressed.ctrl = true;
    DispatchKeyPress(pressed, targets);
    EXPECT_EQ(targets.calls, (Calls{"Macro 1"}));
    EXPECT_EQ(fCtrl, 1);
    EXPECT_EQ(fShift, 0);
    EXPECT_EQ(fAlt, 0);
}

TEST_F(KeyDispatch, AMacroMustMatchEveryModifier)
{
    MACRO altMacro;
    altMacro.key = 'K';
    altMacro.alt = 1;
    targets.macros = &altMacro;
    DispatchKeyPress(key('K', "k"), targets);
    EXPECT_EQ(targets.calls, (Calls{"KeyDown 75 0", "Char 107"}));
}

// The period shares its code with Delete: a focused window gets it as an editing key, untyped.
TEST_F(KeyDispatch, EditingKeysGoToTheFocusedWindowAsE000PlusTheirCode)
{
    targets.windowFocused = true;
    const int codes[] = {33, 34, 35, 36, 37, 38, 39, 40, 46};
    for (const int code : codes)
        DispatchKeyPress(key(code, "."), targets);
    Calls expected;
    for (const int code : codes)
        expected.push_back("Focus " + std::to_string(0xE000 + code));
    // For example, code 33 arrives as 0xE000 + 33 = 57377. No KeyDown or Char may stand between
    // these entries.
    EXPECT_EQ(targets.calls, expected);
}

TEST_F(KeyDispatch, OtherKeysPassAFocusedWindowAndAnEditingKeyWithoutFocusIsTyped)
{
    targets.windowFocused = true;
    // 45 lies between the editing codes 40 and 46 but is not one of them, so focus does not hold
    // it back.
    DispatchKeyPress(key(45, "-"), targets);
    targets.windowFocused = false;
    DispatchKeyPress(key(46, "."), targets);
    EXPECT_EQ(targets.calls, (Calls{"KeyDown 45 0", "Char 45", "KeyDown 46 0", "Char 46"}));
}

// pending is -1 when nothing has been asked, 0 when peace and 1 when war has been asked. A pending
// request counts for more than warMode.
struct TabCase {
    int pending;
    bool warMode;
    bool pressAsks;    // pressing asks for war
    bool releaseAsks;  // releasing asks for peace
};

void PrintTo(const TabCase& tab, std::ostream* out)
{
    *out << "pending " << tab.pending << (tab.warMode ? ", at war" : ", at peace");
}

class HoldTab : public KeyDispatch, public ::testing::WithParamInterface<TabCase> {};

TEST_P(HoldTab, PressingAsksForWarAndReleasingForPeaceUnlessAlreadyThereOrAsked)
{
    holdTabForCombat = true;
    targets.combatPending = GetParam().pending;
    targets.warMode = GetParam().warMode;
    // The request does not use up the key: Tab still goes on to the speech line and is typed.
    DispatchKeyPress(key(VK_TAB, "\t"), targets);
    Calls expected;
    if (GetParam().pressAsks)
        expected.push_back("Toggle 1");
    expected.push_back("KeyDown 9 0");
    expected.push_back("Char 9");
    EXPECT_EQ(targets.calls, expected);

    targets.calls.clear();
    // The targets keep the pending and warMode set above even after Toggle 1, so the release is
    // judged from the same state as the press.
    DispatchKeyRelease(VK_TAB, targets);
    EXPECT_EQ(targets.calls, GetParam().releaseAsks ? Calls{"Toggle 0"} : Calls{});
}

// The last two cases set pending against warMode. At war with peace asked, a press asks for war
// again and the release asks for nothing; at peace with war asked, it is the other way round.
INSTANTIATE_TEST_SUITE_P(Cases, HoldTab,
                         ::testing::Values(TabCase{-1, false, true, false}, TabCase{-1, true, false, true},
                                           TabCase{0, true, true, false}, TabCase{1, false, false, true}));

TEST_F(KeyDispatch, WithoutHoldingTabForCombatTabIsAnOrdinaryKey)
{
    DispatchKeyPress(key(VK_TAB, "\t"), targets);
    DispatchKeyRelease(VK_TAB, targets);
    EXPECT_EQ(targets.calls, (Calls{"KeyDown 9 0", "Char 9"}));
}

TEST_F(KeyDispatch, TheTabRequestComesEvenWhenTheMacroKeyFieldTakesTheKey)
{
    holdTabForCombat = true;
    targets.macroFieldFocused = true;
    DispatchKeyPress(key(VK_TAB, "\t"), targets);
    EXPECT_EQ(targets.calls, (Calls{"Toggle 1", "MacroField"}));
}

}  // namespace
