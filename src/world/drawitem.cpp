#include "world/drawitem.h"

#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "world/worldassert.h"

CDrawItem::CDrawItem() : validWord(MemoryManager::VALID_OBJECT_BIT_PATTERN)
{
    if (PointerManager != nullptr)
        PointerManager->PtrAdd(this);
}

CDrawItem::~CDrawItem()
{
    if (inList != 0)
        CDrawItem::RemoveFromDrawList();
    validWord = 0;
    if (PointerManager != nullptr)
        PointerManager->PtrRemove(this);
}

void CDrawItem::Release()
{
    delete this;
}

void CDrawItem::DrawClip(RECT*) {}

void CDrawItem::CalcRect() {}

void CDrawItem::AddToDrawList()
{
    if (inList != 0)
        RemoveFromDrawList();
    WORLD_ASSERT(!inList);
    inList = 1;
    CalcRect();
    if (!IsPopped())
        Dirty();
}

void CDrawItem::RemoveFromDrawList()
{
    WORLD_ASSERT(inList);
    if (!IsPopped())
        Dirty();
    inList = 0;
    next = nullptr;
    prev = nullptr;
}

int CDrawItem::GetDirectionalElev(int) const
{
    return locZ;
}

void CDrawItem::ToVoid()
{
    WorldAssertionFailed("0", __FILE__, __LINE__);
}

void CDrawItem::Dirty() {}
