#pragma once
// A pool of objects of one class that grows in blocks of BLOCK_SIZE and never shrinks. Free
// objects wait on a singly linked list threaded through one link member of the object itself
// (FREE_LINK), so taking and giving back cost O(1) and never allocate outside a growth.
//
// While a block is being built the pool's building flag is set; the constructors of the pooled
// class skip their Init then, and Take leaves initialising to the caller.

#include <cstdint>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

template <typename T, int BLOCK_SIZE, auto FREE_LINK>
class ObjectPool {
public:
    // `validationFailure`: logged for every object of a new block that fails validation (null
    // for none).
    ObjectPool(bool& building, std::int32_t& inUse, std::int32_t& capacity, const char* validationFailure)
        : building(building), inUse(inUse), capacity(capacity), validationFailure(validationFailure)
    {
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A free object, counted as in use; the caller initialises it.
    [[nodiscard]] T* Take()
    {
        T* object = freeList;
        if (object == nullptr)
            object = Grow();
        else
            freeList = static_cast<T*>(object->*FREE_LINK);
        ++inUse;
        return object;
    }

    // Puts an object back on the free list; the caller has already counted it out of use.
    void Give(T* object)
    {
        object->*FREE_LINK = freeList;
        freeList = object;
    }

    // The blocks built so far, in order.
    const std::vector<T*>& Blocks() const { return blocks; }

private:
    // Builds a block, keeps objects 1 to N-1 free (handed out later in address order) and answers
    // object 0.
    T* Grow()
    {
        building = true;
        T* block = EK_NEW T[BLOCK_SIZE];
        capacity += BLOCK_SIZE;
        building = false;
        blocks.push_back(block);
        for (int i = BLOCK_SIZE - 1; i >= 1; --i) {
            if (validationFailure != nullptr &&
                !MemoryManager::validateRawPointer(&block[i], block[i].validWord, __FILE__, __LINE__))
                EKReport::error("%s", validationFailure);
            Give(&block[i]);
        }
        return &block[0];
    }

    bool& building;
    std::int32_t& inUse;
    std::int32_t& capacity;
    const char* validationFailure;
    T* freeList = nullptr;
    std::vector<T*> blocks;
};
