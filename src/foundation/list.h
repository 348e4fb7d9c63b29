#pragma once
// CList: an owning doubly linked list of heap elements. Each node owns its element: removing a
// node deletes both. Used for the saved overhead texts, and meant for queued speech and the
// credit lines.

#include <cstdint>

#include "foundation/assertion.h"
#include "foundation/memorymanager.h"

template <typename T>
class CNode {
public:
    explicit CNode(T* theElement) : element(theElement) {}
    ~CNode() { delete element; }
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    CNode* next = nullptr;
    CNode* previous = nullptr;
    T* element;
};

template <typename T>
class CList {
public:
    CList() = default;
    ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    // Takes ownership of `element` (allocated with EK_NEW).
    CNode<T>* AddTail(T* element)
    {
        CNode<T>* node = EK_NEW CNode<T>(element);
        node->previous = tail;
        if (tail != nullptr)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
        return node;
    }

    // Unlinks and deletes the node and its element; answers the next node when `forward` is 1,
    // else the previous one.
    CNode<T>* Remove(CNode<T>* node, int forward)
    {
        CNode<T>* const following = forward == 1 ? node->next : node->previous;
        if (node->previous != nullptr)
            node->previous->next = node->next;
        else
            head = node->next;
        if (node->next != nullptr)
            node->next->previous = node->previous;
        else
            tail = node->previous;
        --count;
        delete node;
        return following;
    }

    void RemoveAll()
    {
        while (head != nullptr)
            Remove(head, 1);
    }

    // The element of a node; a null node or one without element is a broken invariant.
    static T* GetAt(CNode<T>* node)
    {
        if (node == nullptr || node->element == nullptr)
            AssertionFailed("0", __FILE__, __LINE__);
        return node->element;
    }

    CNode<T>* GetHead() const { return head; }
    CNode<T>* GetTail() const { return tail; }
    std::int32_t GetCount() const { return count; }

private:
    CNode<T>* head = nullptr;
    CNode<T>* tail = nullptr;
    std::int32_t count = 0;
};
