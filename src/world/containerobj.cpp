/*
 * Builds a container, searches its contents and tears it down. Destruction runs from the world
 * inwards: the container goes to the void, then its bands, its window and its contents are
 * released. The release loops take the head of a list until it is null, so Release must unlink the
 * object it is called on.
 */
#include "world/containerobj.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "platform/platform.h"
#include "world/bigmobcomponent.h"
#include "world/objectwindows.h"

namespace {

constexpr std::uint16_t SPELLBOOK_GRAPHICS[] = {3834, 3643};

bool Registered(const void* pointer)
{
    // Without a PointerManager every pointer passes, so this filters only while one is running.
    return PointerManager == nullptr || PointerManager->PtrExists(pointer);
}

}  // namespace

CContainerObj::CContainerObj() = default;

CContainerObj::CContainerObj(std::uint32_t theSerial, std::uint16_t graphic, std::int8_t theIncrement, int listed)
{
    Identify(theSerial, graphic, theIncrement, listed);
}

CContainerObj::~CContainerObj()
{
    releasing = 1;
    if (programShutdown != 0)
        return;
    // A derived destructor, such as the corpse's, may already have done this.
    if (inVoid == 0)
        ToVoid();
    ReleaseBands();
    if (pContainerGump != nullptr && Registered(pContainerGump))
        ObjectWindows::DeleteContainerWindow(pContainerGump);
    pContainerGump = nullptr;
    while (contents != nullptr && Registered(contents))
        contents->Release();
}

void CContainerObj::Release()
{
    delete this;
}

bool CContainerObj::IsSpellbook() const
{
    for (const std::uint16_t graphic : SPELLBOOK_GRAPHICS)
        if (objectType == graphic)
            return true;
    return false;
}

void CContainerObj::DeleteContents()
{
    while (contents != nullptr)
        contents->Release();
}

bool CContainerObj::Contains(const CObj* object) const
{
    if (object == this)
        return true;
    for (const CObj* member = contents; member != nullptr; member = member->pNextObj) {
        if (member == object)
            return true;
        // IsContainer guards the cast; the search then goes through a nested container before the
        // next sibling.
        if (member->IsContainer() && static_cast<const CContainerObj*>(member)->Contains(object))
            return true;
    }
    return false;
}

void CContainerObj::ReleaseBands(const char* who)
{
    while (bigMobComponents != nullptr) {
        // Tested before Registered, which accepts anything when there is no PointerManager, and
        // before any call through the pointer.
        if (reinterpret_cast<std::uintptr_t>(bigMobComponents) == MemoryManager::FREED_PATTERN_PTR) {
            EKReport::warning("%sbigMobComponents == reinterpret_cast<CBigMobComponent*>(0xdddddddd). code would "
                              "have crashed. continuing...\n",
                              who);
            bigMobComponents = nullptr;
            return;
        }
        if (!Registered(bigMobComponents)) {
            EKReport::warning("CContainerObj::~CContainerObj: either pointer 'bigMobComponents' is not valid, or the "
                              "data it points to is not valid. breaking out of loop.\n");
            bigMobComponents = nullptr;
            return;
        }
        bigMobComponents->Release();
    }
}
