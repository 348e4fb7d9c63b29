#include "gui/barkgump.h"

#include "app/settings.h"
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
    : nonDisposable(theNonDisposable),
      pOwner(owner),
      pBarkObj(object),
      text(theText != nullptr ? theText : ""),
      hue(static_cast<std::uint16_t>(theHue)),
      font(static_cast<std::uint16_t>(theFont))
{
    name = NAME;
    Journal();
    CBarkGump*& head = ChainHead(pBarkObj);
    pNextBark = head;
    if (head != nullptr)
        head->pPrevBark = this;
    head = this;
    creationTime = GetTickCount();
    lifetime = LIFETIME_UNIT_MS * static_cast<std::uint32_t>(barkTimeModifier);
    PutInGump(nullptr);
}

CBarkGump::~CBarkGump()
{
    if (programShutdown != 0)
        return;
    if (pPrevBark != nullptr)
        pPrevBark->pNextBark = pNextBark;
    else
        ChainHead(pBarkObj) = pNextBark;
    if (pNextBark != nullptr)
        pNextBark->pPrevBark = pPrevBark;
}

void CBarkGump::Journal() const
{
    if (barkJournalHook != nullptr)
        barkJournalHook(text.chars() != nullptr ? text.chars() : "", hue);
}
