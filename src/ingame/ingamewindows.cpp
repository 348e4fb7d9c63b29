#include "ingame/ingamewindows.h"

#include "foundation/memorymanager.h"
#include "gui/windowhooks.h"
#include "ingame/containergump.h"
#include "ingame/radargump.h"
#include "ingame/spellicongump.h"
#include "ingame/stackgump.h"
#include "ingame/textgump.h"

namespace {

// The backpack's window has a second frame, its minimized picture.
constexpr int FRAMES_WITH_MINIMIZED = 2;

CGump* OpenJournal()
{
    return EK_NEW CTextGump(0, 0);
}

CGump* OpenAmountPicker(int x, int y, CDynamicObj* pile)
{
    return EK_NEW CStackGump(x, y, pile);
}

CGump* OpenContainer(int x, int y, CGump* parent, CDynamicObj* object, int width, int height, int art)
{
    const int frames = art == CContainerGump::BACKPACK_ART ? FRAMES_WITH_MINIMIZED : 1;
    return EK_NEW CContainerGump(x, y, parent, object, frames, width, height, art);
}

CGump* OpenRadar(int x, int y, int id)
{
    return EK_NEW CRadarGump(x, y, id);
}

void UpdateRadar(CGump* radar)
{
    if (!radar->IsRadarGump())
        return;
    auto* minimap = static_cast<CRadarGump*>(radar);
    minimap->CheckRedrawFrame();
    minimap->Blink();
}

bool TakeDraggedObject(CGump* window, int x, int y)
{
    CContainerGump* const container = AsContainerWindow(window);
    return container != nullptr && container->TakeDraggedObject(x, y);
}

CGump* OpenSpellIcon(int x, int y, int spell)
{
    return EK_NEW CSpellIconGump(x, y, spell);
}

int SpellOfIcon(CGump* icon)
{
    return icon != nullptr && icon->IsSpellIconGump() ? static_cast<CSpellIconGump*>(icon)->spell : 0;
}

}  // namespace

void InstallInGameWindows()
{
    gumpOpeners.journal = OpenJournal;
    gumpOpeners.amountPicker = OpenAmountPicker;
    gumpOpeners.container = OpenContainer;
    gumpOpeners.radar = OpenRadar;
    windowHooks.updateRadar = UpdateRadar;
    dragTargets.takeDraggedObject = TakeDraggedObject;
    desktopWindows.spellIcon = OpenSpellIcon;
    desktopWindows.spellOfIcon = SpellOfIcon;
}
