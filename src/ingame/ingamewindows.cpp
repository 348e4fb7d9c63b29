/*
 * Supplies the functions through which the window framework opens in-game windows and passes
 * drags, radar updates and spell icon queries to them. InstallInGameWindows stores them in the
 * framework's tables, so it has to run before any of these windows is wanted. The openers hand the
 * new window back to the caller, and some return null when the object or the art does not fit. The
 * other functions are given a plain gump and check its kind before using it.
 */
#include "ingame/ingamewindows.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/windowhooks.h"
#include "ingame/containergump.h"
#include "ingame/fightinggump.h"
#include "ingame/paperdollgump.h"
#include "ingame/radargump.h"
#include "ingame/spellicongump.h"
#include "ingame/stackgump.h"
#include "ingame/statusgump.h"
#include "ingame/textgump.h"
#include "world/dynamicobj.h"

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
    // The art number alone decides this, so a container drawn with other art gets no minimized
    // picture.
    const int frames = art == CContainerGump::BACKPACK_ART ? FRAMES_WITH_MINIMIZED : 1;
    return EK_NEW CContainerGump(x, y, parent, object, frames, width, height, art);
}

CGump* OpenStatus(CDynamicObj* mobile, int minimized)
{
    // The caller must be ready for null, as CMapGump::PullHealthBar is.
    if (mobile == nullptr || !mobile->IsMobile()) {
        EKReport::warning("InGameWindows::OpenStatus: only a mobile has a status window.\n");
        return nullptr;
    }
    return EK_NEW CStatusGump(mobile, minimized);
}

// The doll's place comes from the art the server named for it; its size from its own art.
CGump* OpenPaperdoll(int x, int y, CGump* parent, CDynamicObj* mobile, int width, int)
{
    if (mobile == nullptr || !mobile->IsMobile()) {
        EKReport::warning("InGameWindows::OpenPaperdoll: only a mobile has a paperdoll; nothing is opened.\n");
        return nullptr;
    }
    // The width passed in only shows whether the named art has a size; it is not handed to the
    // doll.
    if (width <= 0 || !PaperdollArtExists()) {
        EKReport::warning("InGameWindows::OpenPaperdoll: the paperdoll's art is missing; nothing is opened.\n");
        return nullptr;
    }
    return EK_NEW CPaperdollGump(x, y, parent, mobile, "", 0);
}

int PaperdollLayerAt(CGump* window, int x, int y)
{
    CPaperdollGump* const doll = AsPaperdollWindow(window);
    // -1 answers for a window that is not a paperdoll, so callers need not check the kind first.
    return doll != nullptr ? doll->GetPaperdollItem(x, y, 1) : -1;
}

void HighlightPaperdoll(CGump* window, int layer)
{
    if (CPaperdollGump* doll = AsPaperdollWindow(window))
        doll->Highlight(layer);
}

CGump* OpenFighting(int x, int y)
{
    if (!FightingArtExists()) {
        EKReport::warning("InGameWindows::OpenFighting: the combat style window's art is missing.\n");
        return nullptr;
    }
    return EK_NEW CFightingGump(x, y);
}

CGump* OpenRadar(int x, int y, int id)
{
    return EK_NEW CRadarGump(x, y, id);
}

void UpdateRadar(CGump* radar)
{
    // The radar pointer must not be null, as its kind is asked at once; the cast below relies on
    // the answer.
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
    // 0 stands both for no gump and for a gump that is not a spell icon.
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
    gumpOpeners.status = OpenStatus;
    gumpOpeners.paperdoll = OpenPaperdoll;
    dragTargets.paperdollLayerAt = PaperdollLayerAt;
    dragTargets.highlightPaperdoll = HighlightPaperdoll;
    desktopWindows.fighting = OpenFighting;
    desktopWindows.spellIcon = OpenSpellIcon;
    desktopWindows.spellOfIcon = SpellOfIcon;
}
