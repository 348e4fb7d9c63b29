/*
 * Keeps the overhead texts of a server object while it is gone and shows them on the object that
 * returns with its serial. SaveBarks copies the texts into barkInfoList, GetBarks shows the
 * matching ones and takes them out, and AgeBarks drops those not claimed in time.
 */
#include "world/barkinfo.h"

#include "foundation/memorymanager.h"
#include "world/dynamicobj.h"
#include "world/objectmanager.h"
#include "world/objecttexts.h"

std::int32_t rebark = 0;

namespace {

// Saved texts belong to server objects, found again by serial.
const CDynamicObj* ServerObject(const CObj* object)
{
    return object != nullptr && object->IsDynamic() ? static_cast<const CDynamicObj*>(object) : nullptr;
}

}  // namespace

void CObjectManager::SaveBarks(CObj* object)
{
    const CDynamicObj* const owner = ServerObject(object);
    if (owner == nullptr)
        return;
    // Runs from newest to oldest and adds each at the tail, the order GetBarks relies on.
    for (const CBarkGump* text = owner->pBarks; text != nullptr; text = ObjectTexts::Older(text)) {
        CBarkInfo* info = EK_NEW CBarkInfo;
        info->serial = owner->serial;
        ObjectTexts::CopyToSaved(text, *info);
        barkInfoList.AddTail(info);
    }
}

// From the tail, so that an object's texts come back oldest first and the newest ends on top.
void CObjectManager::GetBarks(CObj* object)
{
    const CDynamicObj* const owner = ServerObject(object);
    if (owner == nullptr)
        return;
    CNode<CBarkInfo>* node = barkInfoList.GetTail();
    while (node != nullptr) {
        const CBarkInfo* info = CList<CBarkInfo>::GetAt(node);
        if (info->serial != owner->serial) {
            node = node->previous;
            continue;
        }
        const std::int32_t previous = rebark;
        rebark = 1;
        object->ReduceBarks();
        CBarkGump* text = ObjectTexts::Show(object, info->text, info->hue, info->font, nullptr, 0);
        rebark = previous;
        if (text != nullptr)
            ObjectTexts::TakeSavedTimes(text, *info);
        // The entry goes even when Show returned no text; its times have to be taken over before
        // this.
        node = barkInfoList.Remove(node, 0);
    }
}

void CObjectManager::AgeBarks()
{
    CNode<CBarkInfo>* node = barkInfoList.GetHead();
    while (node != nullptr) {
        CBarkInfo* info = CList<CBarkInfo>::GetAt(node);
        // The age rises before the test, so a text saved at age 0 goes at the fifth call.
        if (++info->age >= CBarkInfo::MAX_AGE)
            node = barkInfoList.Remove(node, 1);
        else
            node = node->next;
    }
}
