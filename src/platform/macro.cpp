#include "platform/macro.h"

void DeleteMacroList(MACRO* head)
{
    while (head != nullptr) {
        MACRO* next = head->next;
        for (MACRO_ITEM& item : head->items)
            delete[] item.text;
        delete head;
        head = next;
    }
}
