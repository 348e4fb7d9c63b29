/*
 * Keeps a count for each registered address: PtrAdd raises it, PtrRemove lowers it, and PtrExists
 * only looks for an entry. The objects themselves are never read through these pointers.
 */
#include "foundation/pointermanager.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

CPointerManager* PointerManager = nullptr;

CPointerManager::~CPointerManager()
{
    Cleanup();
}

void CPointerManager::PtrAdd(const void* pointer)
{
    // Null marks an empty slot in the table, so it must never become a key.
    if (pointer == nullptr)
        return;
    if (REGISTRATION* const found = registrations.find(pointer))
        ++found->count;
    else
        registrations.insert({pointer, 1});
}

void CPointerManager::PtrRemove(const void* pointer)
{
    if (pointer == nullptr)
        return;
    REGISTRATION* const found = registrations.find(pointer);
    if (found == nullptr)
        return;
    // After two PtrAdd calls the first removal leaves a count of 1, and the second erases the
    // entry.
    if (--found->count == 0)
        registrations.erase(found);
}

bool CPointerManager::PtrExists(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    if (registrations.contains(pointer))
        return true;
    EKReport::warning("CPointerManager::PtrExists() Could not find pointer.  Possibly already deleted. %s:%d\n",
                      __FILE__, __LINE__);
    return false;
}

void CPointerManager::Cleanup()
{
    registrations.clear();
}

void CreatePointerManager()
{
    PointerManager = EK_NEW CPointerManager;
}

void DeletePointerManager()
{
    delete PointerManager;
    PointerManager = nullptr;
}
