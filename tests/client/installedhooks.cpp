/*
 * Finds hooks that are still null by walking tables of function pointers as raw memory, one
 * pointer-sized slot at a time. Each slot is compared with a short list of slots allowed to be
 * empty, and a mismatch either way becomes a line of text. The login screens are no such table, so
 * they are probed by swapping them out and back. The result reflects the moment of the call, so
 * call it once the hooks are installed.
 */
#include "client/installedhooks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "app/app.h"
#include "gui/barkgump.h"
#include "gui/scrollchoicegump.h"
#include "gui/windowhooks.h"
#include "ingame/huegump.h"
#include "net/clientsock.h"
#include "net/loginscreens.h"
#include "net/targeting.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "world/mobileanims.h"
#include "world/movehooks.h"

namespace {

// A table of hooks: a record of function pointers only, read as an array of them.
struct HOOK_TABLE {
    const char* name;
    const void* address;
    std::size_t size;
};

template <typename Table>
constexpr HOOK_TABLE Hooks(const char* name, const Table& table)
{
    static_assert(sizeof(Table) % sizeof(void (*)()) == 0, "a hook table holds function pointers only");
    // Keeps the table's address, not a copy, so slots filled later are seen by the check.
    return {name, &table, sizeof(Table)};
}

// A lone function pointer counts as a table with one slot.
const HOOK_TABLE HOOK_TABLES[] = {
    Hooks("platformHooks", platformHooks),
    Hooks("appHooks", appHooks),
    Hooks("windowHooks", windowHooks),
    Hooks("gumpOpeners", gumpOpeners),
    Hooks("desktopWindows", desktopWindows),
    Hooks("dragTargets", dragTargets),
    Hooks("serverChooserHooks", serverChooserHooks),
    Hooks("linkLossHooks", linkLossHooks),
    Hooks("targetingHooks", targetingHooks),
    Hooks("moveHooks", moveHooks),
    Hooks("SoundManager::world", SoundManager::world),
    Hooks("continueWaitingSequence", continueWaitingSequence),
    Hooks("barkJournalHook", barkJournalHook),
    Hooks("barkJournalUnicodeHook", barkJournalUnicodeHook),
    Hooks("huePickerHooks", huePickerHooks),
};

// A hook left empty on purpose: the windows or commands that will fill it do not exist yet. Take
// a line out when its installer comes.
struct LEFT_EMPTY {
    // Matched by text against the name in HOOK_TABLES; with a different spelling the empty slot is
    // reported as a fault.
    const char* table;
    std::size_t offset;
    const char* until;
};

#define EMPTY(table, type, member, until) {table, offsetof(type, member), until}

const LEFT_EMPTY LEFT_EMPTY_ON_PURPOSE[] = {
    EMPTY("gumpOpeners", GUMP_OPENERS, shop, "the vendor windows"),
};

#undef EMPTY

const LEFT_EMPTY* ListedEmpty(const HOOK_TABLE& table, std::size_t offset)
{
    for (const LEFT_EMPTY& listed : LEFT_EMPTY_ON_PURPOSE)
        if (std::strcmp(listed.table, table.name) == 0 && listed.offset == offset)
            return &listed;
    return nullptr;
}

bool SlotFilled(const HOOK_TABLE& table, std::size_t offset)
{
    void (*hook)() = nullptr;
    // Copies the slot's bytes out, so the record is never accessed through a type it does not
    // have.
    std::memcpy(&hook, static_cast<const std::uint8_t*>(table.address) + offset, sizeof hook);
    return hook != nullptr;
}

std::string SlotName(const HOOK_TABLE& table, std::size_t offset)
{
    // With 8-byte pointers, byte offset 24 gives slot 3, counted from zero.
    return std::string(table.name) + " slot " + std::to_string(offset / sizeof(void (*)()));
}

// The login road talks to the screens installed last; the stand-in answers when none are.
bool LoginScreensInstalled()
{
    CLoginScreens* const installed = &CLoginScreens::Current();
    CLoginScreens::Install(nullptr);
    const bool standIn = installed == &CLoginScreens::Current();
    CLoginScreens::Install(installed);
    return !standIn;
}

}  // namespace

std::vector<std::string> HookInstallationFaults()
{
    std::vector<std::string> faults;
    for (const HOOK_TABLE& table : HOOK_TABLES) {
        for (std::size_t offset = 0; offset < table.size; offset += sizeof(void (*)())) {
            const bool listed = ListedEmpty(table, offset) != nullptr;
            if (!SlotFilled(table, offset) && !listed)
                faults.push_back(SlotName(table, offset));
            // A filled slot that is still listed is a fault too, which keeps the list from going
            // stale.
            if (SlotFilled(table, offset) && listed)
                faults.push_back("listed as empty but filled: " + SlotName(table, offset));
        }
    }
    if (!LoginScreensInstalled())
        faults.emplace_back("the login road talks to its stand-in screens");
    return faults;
}

int HookTablesChecked()
{
    return static_cast<int>(std::size(HOOK_TABLES));
}
