/*
 * Construction and destruction tie a draw item to the pointer registry and take it off its cell
 * list; the other bodies are defaults for derived kinds.
 */
#include "world/drawitem.h"

#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "foundation/assertion.h"

CDrawItem::CDrawItem() : validWord(MemoryManager::VALID_OBJECT_BIT_PATTERN)
{
    if (PointerManager != nullptr)
        PointerManager->PtrAdd(this);
}

CDrawItem::~CDrawItem()
{
    // Qualified, because parts of derived classes are already destroyed.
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

int CDrawItem::GetDirectionalElev(int) const
{
    return locZ;
}

void CDrawItem::ToVoid()
{
    AssertionFailed("0", __FILE__, __LINE__);
}
