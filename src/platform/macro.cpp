/*
 * Walks singly linked macro lists to free, copy or count them; a copy has its own texts, so each
 * list is deleted separately.
 */
#include "platform/macro.h"

#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"

void DeleteMacroList(MACRO* head)
{
    while (head != nullptr) {
        // Read before the delete, after which the node is gone.
        MACRO* next = head->next;
        for (MACRO_ITEM& item : head->items)
            delete[] item.text;
        delete head;
        head = next;
    }
}

MACRO* CopyMacroList(const MACRO* head)
{
    MACRO* first = nullptr;
    // The place where the next copy is hung: first the head, then the last copy's next. This keeps
    // the order without a special first case.
    MACRO** link = &first;
    for (const MACRO* macro = head; macro != nullptr; macro = macro->next) {
        auto* copy = EK_NEW MACRO;
        copy->key = macro->key;
        copy->keysym = macro->keysym;
        copy->ctrl = macro->ctrl;
        copy->alt = macro->alt;
        copy->shift = macro->shift;
        copy->itemCount = macro->itemCount;
        // Copies every slot whatever itemCount says, just as DeleteMacroList frees the text of
        // every slot.
        for (int n = 0; n < MAX_MACRO_ITEMS; ++n) {
            copy->items[n].command = macro->items[n].command;
            copy->items[n].argument = macro->items[n].argument;
            copy->items[n].text = macro->items[n].text != nullptr ? CopyText(macro->items[n].text) : nullptr;
        }
        *link = copy;
        link = &copy->next;
    }
    return first;
}

int CountMacros(const MACRO* head)
{
    int count = 0;
    for (; head != nullptr; head = head->next)
        ++count;
    return count;
}
