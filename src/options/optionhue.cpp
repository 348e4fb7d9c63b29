/*
 * Ties the one open hue picker to the colour row that asked for it through two globals, set
 * together on opening and cleared both when the picker reports and when the options window goes.
 */
#include "options/optionhue.h"

#include "foundation/memorymanager.h"
#include "ingame/huegump.h"
#include "options/optionitem.h"

CGump* optionHueGump = nullptr;
ColorOptionItem* optionHueItem = nullptr;

namespace {

// The hue the options window's picker starts at.
constexpr int START_HUE = 3;

}  // namespace

void OpenOptionsHuePicker(ColorOptionItem* row)
{
    auto* picker = EK_NEW CHueGump(CHueGump::OPTIONS_X, CHueGump::OPTIONS_Y, CHueGump::OPTIONS_SAMPLE_ART, nullptr, "",
                                   START_HUE);
    picker->optionsPicker = true;
    picker->PutInGump(nullptr);
    optionHueGump = picker;
    optionHueItem = row;
}

void HandleOptionsHueReturn(int hue)
{
    if (optionHueItem != nullptr && hue != -1)
        optionHueItem->TakeHue(hue);
    optionHueItem = nullptr;
    optionHueGump = nullptr;
}

void EndOptionsHuePick()
{
    optionHueItem = nullptr;
    // The picker may already be gone by another path, so the pointer is checked before the delete.
    if (optionHueGump != nullptr && IsLiveGump(optionHueGump, __FILE__, __LINE__))
        delete optionHueGump;
    optionHueGump = nullptr;
}
