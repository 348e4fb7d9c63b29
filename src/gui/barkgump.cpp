#include "gui/barkgump.h"

#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "gui/gumpmanager.h"
#include "platform/platform.h"
#include "world/obj.h"

std::int32_t Cheesola = 0;
void (*barkJournalHook)(const char* text, int hue) = nullptr;

namespace {

CBarkGump*& ChainHead(CObj* object)
{
    return object != nullptr ? object->pBarks : CGumpManager::pNullBarks;
}

}  // namespace

CBarkGump::CBarkGump(CObj* object, const char* theText, int theHue, int theFont, CGump* owner, int theNonDisposable)
    : validWord(MemoryManager::VALID_OBJECT_BIT_PATTERN),
      nonDisposable(theNonDisposable),
      pOwner(owner),
      pObj(object),
      text(theText != nullptr ? theText : ""),
      hue(static_cast<std::uint16_t>(theHue)),
      font(static_cast<std::uint16_t>(theFont))
{
    if (PointerManager != nullptr)
        PointerManager->PtrAdd(this);
    Journal();
    CBarkGump*& head = ChainHead(pObj);
    pNext = head;
    if (head != nullptr)
        head->pPrev = this;
    head = this;
    creationTime = GetTickCount();
    lifetime = LIFETIME_UNIT_MS * static_cast<std::uint32_t>(barkTimeModifier);
}

CBarkGump::~CBarkGump()
{
    if (pPrev != nullptr)
        pPrev->pNext = pNext;
    else
        ChainHead(pObj) = pNext;
    if (pNext != nullptr)
        pNext->pPrev = pPrev;
    validWord = 0;
    if (PointerManager != nullptr)
        PointerManager->PtrRemove(this);
}

void CBarkGump::Journal() const
{
    if (barkJournalHook != nullptr)
        barkJournalHook(text.chars() != nullptr ? text.chars() : "", hue);
}
