/*
 * A flat list pairs corpse serials with mobile serials. Entries hold no object pointers: both
 * objects are looked up by serial when needed, so either may be absent by then. UnexpectCorpse
 * erases an entry before it shows the corpse, so CorpseIsExpected no longer matches that entry
 * while the corpse is listed again.
 */
#include "world/expectedcorpse.h"

#include <algorithm>

#include "world/dynamicobj.h"
#include "world/objectmanager.h"
#include "world/player.h"

std::vector<EXPECTED_CORPSE> expectedCorpses;

namespace {

constexpr int FACING_MASK = 0x07;
constexpr std::uint8_t SECOND_DEATH_PICTURE = 0x80;

void ShowCorpse(const EXPECTED_CORPSE& entry)
{
    CDynamicObj* corpse = CObjectManager::GetDynamicObjById(entry.corpseSerial);
    if (corpse == nullptr)
        return;
    // Facing 10 with form 0 gives 2 | 0x80 = 0x82; with another form it gives 2.
    corpse->direction = static_cast<std::uint8_t>((entry.facing & FACING_MASK) |
                                                  (entry.form == 0 ? SECOND_DEATH_PICTURE : 0));
    if (corpse->inList != 0) {
        corpse->RemoveFromDrawList();
        corpse->AddToDrawList();
    }
}

}  // namespace

void ExpectCorpse(std::uint32_t corpseSerial, std::uint32_t mobileSerial, int facing, int form)
{
    const bool known = std::any_of(expectedCorpses.begin(), expectedCorpses.end(),
                                   [&](const EXPECTED_CORPSE& entry) { return entry.corpseSerial == corpseSerial; });
    // The first entry for a corpse stands; a later call with another mobile or facing changes
    // nothing.
    if (corpseSerial == 0 || known)
        return;
    expectedCorpses.push_back({corpseSerial, mobileSerial, facing, form});
}

bool CorpseIsExpected(std::uint32_t corpseSerial, std::uint32_t mobileSerial)
{
    return std::any_of(expectedCorpses.begin(), expectedCorpses.end(), [&](const EXPECTED_CORPSE& entry) {
        return entry.corpseSerial == corpseSerial || entry.mobileSerial == mobileSerial;
    });
}

CDynamicObj* FindCorpseObj(std::uint32_t mobileSerial)
{
    for (const EXPECTED_CORPSE& entry : expectedCorpses)
        if (entry.mobileSerial == mobileSerial)
            return CObjectManager::GetDynamicObjById(entry.corpseSerial);
    return nullptr;
}

void UnexpectCorpse(std::uint32_t corpseSerial, std::uint32_t mobileSerial, int keepMobile)
{
    bool matched = false;
    for (std::size_t i = 0; i < expectedCorpses.size();) {
        // A copy, because the erase below would invalidate a reference that ShowCorpse still
        // needs.
        const EXPECTED_CORPSE entry = expectedCorpses[i];
        if (entry.corpseSerial != corpseSerial && entry.mobileSerial != mobileSerial) {
            ++i;
            continue;
        }
        // The first match supplies both serials, so a caller that knows only the corpse still gets
        // its mobile released below. Without a match the passed serial is used.
        if (!matched) {
            corpseSerial = entry.corpseSerial;
            mobileSerial = entry.mobileSerial;
            matched = true;
        }
        // The next entry slides into index i, so i is not advanced here.
        expectedCorpses.erase(expectedCorpses.begin() + static_cast<std::ptrdiff_t>(i));
        ShowCorpse(entry);
    }
    if (keepMobile != 0)
        return;
    // The player object lives for the whole run; only its corpse hand-over ends here.
    CDynamicObj* mobile = CObjectManager::GetDynamicObjById(mobileSerial);
    if (mobile != nullptr && mobile != pPlayerObject)
        mobile->Release();
}
