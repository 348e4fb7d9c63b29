#include "gui/barkgump.h"

#include <string>

#include "app/settings.h"
#include "gui/gumpmanager.h"
#include "ingame/textmanager.h"
#include "platform/platform.h"
#include "world/obj.h"

std::int32_t Cheesola = 0;

namespace {

constexpr int JOURNAL_PLAIN = 1;
constexpr int JOURNAL_SPEAKER = 2;
constexpr int JOURNAL_YOU_SEE = 3;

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
    std::string line;
    if (TextManager::incomingBarkType == JOURNAL_SPEAKER)
        line = std::string(TextManager::incomingSourceName) + ": ";
    else if (TextManager::incomingBarkType == JOURNAL_YOU_SEE)
        line = "You see: ";
    line += text.chars() != nullptr ? text.chars() : "";
    TextManager::AddText(line.c_str(), hue, TextManager::incomingBarkType == JOURNAL_PLAIN);
    TextManager::incomingBarkType = JOURNAL_PLAIN;
    TextManager::incomingSourceName[0] = '\0';
}
