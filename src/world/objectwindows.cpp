#include "world/objectwindows.h"

#include "foundation/memorymanager.h"
#include "gui/draggump.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"

CDynamicObj* pSpellBookObj = nullptr;

void ObjectWindows::ForgetShownObject(CGump*) {}

void ObjectWindows::CloseShownWindow(CGump*, bool) {}

void ObjectWindows::ForgetPressedObject(const CDynamicObj*) {}

void ObjectWindows::DeleteContainerWindow(CGump*) {}

void ObjectWindows::CloseTopLevelWindowsOf(const CDynamicObj*) {}

void ObjectWindows::ContainerGained(CGump*, CContainerObj*, CDynamicObj*) {}

void ObjectWindows::RedrawContainerWindows(const CContainerObj*, const RECT*) {}

void ObjectWindows::RedrawPaperdolls(const CMobile*) {}

void ObjectWindows::RedrawSpellBook(const CContainerObj*) {}

void ObjectWindows::RedrawRadar() {}

void ObjectWindows::ResetMissiles()
{
    CGumpManager::ResetMissiles();
}

void ObjectWindows::ChangeMissiles(int dx, int dy)
{
    CGumpManager::ChangeMissiles(dx, dy);
}

void ObjectWindows::ReAnchorTexts()
{
    CGumpManager::ReAnchor();
}

void ObjectWindows::CloseWindowsOutOfReach() {}

void ObjectWindows::RefreshBuyWindows(const CMobile*, std::uint32_t) {}

void ObjectWindows::DeleteEffectWindows(const CMobile* mobile)
{
    DeleteEffectsOf(mobile);
}

void ObjectWindows::CancelTrade(CMobile*) {}

void ObjectWindows::DeleteMapWindow(CGump*) {}

bool ObjectWindows::RaiseMapWindow(const CMapObj*)
{
    return false;
}

CGump* ObjectWindows::OpenAmountPicker(CDynamicObj*)
{
    return nullptr;
}

CGump* ObjectWindows::OpenDragWindow()
{
    return EK_NEW CDragGump();
}

void ObjectWindows::DeleteDragWindow(CGump* window)
{
    if (window != nullptr && IsLiveGump(window, __FILE__, __LINE__))
        delete window;
}

void ObjectWindows::RedrawStatusWindows(const CMobile*) {}

void ObjectWindows::CloseVendorWindow(const CMobile*) {}

void ObjectWindows::CloseBankBox() {}
