#pragma once
// The registry of live objects: every draw item and window registers itself when constructed
// and unregisters when destroyed; code holding a pointer to another object asks PtrExists
// before touching it. A pointer registered twice needs two removals. The registrations sit in a
// flat table that allocates only as it grows: one map move makes and releases some thousand land
// items.

#include <cstdint>

#include "foundation/flathash.h"

class CPointerManager {
public:
    CPointerManager() = default;
    ~CPointerManager();
    CPointerManager(const CPointerManager&) = delete;
    CPointerManager& operator=(const CPointerManager&) = delete;

    // Null is ignored.
    void PtrAdd(const void* pointer);
    // Null, and a pointer not registered, are ignored.
    void PtrRemove(const void* pointer);
    // Null answers false silently; an unknown pointer answers false with a warning.
    [[nodiscard]] bool PtrExists(const void* pointer) const;
    // Forgets every registration; the objects are not touched.
    void Cleanup();

private:
    struct REGISTRATION {
        using Key = const void*;
        const void* pointer = nullptr;  // null in an empty slot
        std::uint32_t count = 0;
        Key key() const { return pointer; }
        bool empty() const { return pointer == nullptr; }
    };

    FlatHash<REGISTRATION> registrations;
};

// The one registry, made by main right after the memory service starts and deleted in the
// shut-down chain. Null outside that span.
extern CPointerManager* PointerManager;

// Creation and deletion of the one registry, as main does it.
void CreatePointerManager();
void DeletePointerManager();
