// The status packets: the vital values of a mobile (0x2D, 0xA1-0xA3) and its full status (0x11)
// into its status windows, the skill table and skill values (0x3A), war and peace (0x72) with the
// player's own requests for them, the current combat target (0xAA), a mobile's death (0xAF) and
// the player's death (0x2C), which starts the death fade or, with action 1, ends the death
// screen.

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/textcopy.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "ingame/mapgump.h"
#include "ingame/paperdollgump.h"
#include "ingame/skillgump.h"
#include "ingame/statusgump.h"
#include "net/combatmode.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/packetserials.h"
#include "net/sendpacket.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "world/combatmanager.h"
#include "world/obj.h"
#include "world/objectmanager.h"
#include "world/objecttexts.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "world/skillgroups.h"

// The war mode last asked for by ToggleCombat, 0 or 1, or -1 when no request is open.
// HandleSetCombat puts it back to -1 once the server sends that same mode.
int combatRequestPending = -1;

namespace {

// Both values are actions of PDSTRUCT_DEATH, but in opposite directions: the server sends 1 to end
// the death screen, and ToggleCombat sends 0.
constexpr std::uint8_t DEATH_SCREEN_ENDS = 1;
constexpr std::uint8_t PLAY_ON = 0;
// 0x11: the fields up to the extended flag must be there; the extended fields end at 66.
constexpr int MOBILESTAT_MIN_LENGTH = 43;
// The extended part is 66 - 43 = 23 bytes long, 14 of them the seven 16-bit values from strength
// to maxMana.
constexpr int MOBILESTAT_EXTENDED_LENGTH = 66;

void DeleteModalWindow()
{
    // The global is cleared before the delete, so code that runs while the window is destroyed
    // does not find it as the modal window. The pointer is deleted only if IsLiveGump still knows
    // it.
    CGump* const modal = CGumpManager::modalGump;
    CGumpManager::modalGump = nullptr;
    if (modal != nullptr && IsLiveGump(modal, __FILE__, __LINE__))
        delete modal;
}

// The fade shows the dying world alone: no overhead text stays up.
void DeleteAllTexts()
{
    for (CObj* object = CObjectManager::masterObjectList; object != nullptr; object = object->pNextObj)
        object->DeleteBarks();
    // These texts hang from the gump manager and not from an object, so the walk over the objects
    // does not reach them.
    ObjectTexts::DeleteChain(CGumpManager::pNullBarks);
}

// Gives the first match in the order of the top-level list, or null if the mobile has no status
// window there.
CStatusGump* FirstStatusWindowOf(const CMobile* mobile)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (CStatusGump* status = AsStatusWindow(window); status != nullptr && status->pObj == mobile)
            return status;
    return nullptr;
}

// Which pair of vital values a health packet carries.
enum class Vital { HitPoints, Mana, Stamina };

// The maximum comes before the current value, as in the health packets, so keep that order when
// adding calls.
void StoreVital(MOBILE_STATUS& status, Vital vital, std::uint16_t maximum, std::uint16_t current)
{
    switch (vital) {
    case Vital::HitPoints: status.maxHitPoints = maximum, status.hitPoints = current; break;
    case Vital::Mana: status.maxMana = maximum, status.mana = current; break;
    case Vital::Stamina: status.maxStamina = maximum, status.stamina = current; break;
    }
}

// pPlayerObject is used without a null test. ApplyVitals calls this only after it has found a
// mobile that says it is the player.
void StorePlayerVital(Vital vital, std::uint16_t maximum, std::uint16_t current)
{
    CPlayer* const player = pPlayerObject;
    switch (vital) {
    case Vital::HitPoints: player->maxHitPoints = maximum, player->hitPoints = current; break;
    case Vital::Mana: player->maxMana = maximum, player->mana = current; break;
    case Vital::Stamina: player->maxStamina = maximum, player->stamina = current; break;
    }
}

// Lets 0x2D with its three pairs and 0xA1-0xA3 with one pair each share ApplyVitals.
struct VitalPair {
    Vital vital;
    std::uint16_t maximum;
    std::uint16_t current;
};

// The player keeps its values; the first status window of the mobile shows them.
void ApplyVitals(std::uint32_t serial, const VitalPair* pairs, int count)
{
    CMobile* const mobile = FindMobile(serial);
    if (mobile == nullptr)
        return;
    // The player's values are stored before the window is looked for, so they are kept even when
    // no status window is open. For other mobiles the values go nowhere but the window.
    if (mobile->IsPlayer())
        for (int i = 0; i < count; ++i)
            StorePlayerVital(pairs[i].vital, pairs[i].maximum, pairs[i].current);
    CStatusGump* const window = FirstStatusWindowOf(mobile);
    if (window == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        StoreVital(window->status, pairs[i].vital, pairs[i].maximum, pairs[i].current);
    // One redraw after the loop is enough for one pair or three.
    window->RedrawFrame();
}

// 0xA1-0xA3: one layout, one pair each.
void HandleOneVital(PDSTRUCT* packet, Vital vital, const char* where)
{
    // The order of reads is the wire layout: serial, maximum, current.
    int offset = 0;
    std::uint32_t serial = 0;
    VitalPair pair{vital, 0, 0};
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &pair.maximum);
    GetFromPacket(packet, &offset, &pair.current);
    if (!PacketIsBad(packet, where))
        ApplyVitals(serial, &pair, 1);
}

// The rename flag is kept beside the status because it is not shown as a value: the handler uses
// it to decide whether the name in the window can be edited.
struct MOBILESTAT_FIELDS {
    std::uint32_t serial = 0;
    std::uint8_t renamable = 0;
    MOBILE_STATUS status;
};

// The fields of a full status packet of `length` bytes: the name cut to its field, the extended
// fields only when the flag is set and the packet holds them (else 0).
MOBILESTAT_FIELDS ReadMobileStat(PDSTRUCT_MOBILESTAT* packet, int length)
{
    MOBILESTAT_FIELDS fields;
    MOBILE_STATUS& s = fields.status;
    int offset = 0;
    // One byte longer than the field and zeroed, so a name that fills all NAME_BYTES still ends
    // with a 0.
    char name[MOBILE_STATUS::NAME_BYTES + 1] = {};
    std::uint8_t extended = 0;
    GetFromPacket(packet, &offset, &fields.serial);
    GetFromPacket(packet, &offset, name, MOBILE_STATUS::NAME_BYTES);
    GetFromPacket(packet, &offset, &s.hitPoints);
    GetFromPacket(packet, &offset, &s.maxHitPoints);
    GetFromPacket(packet, &offset, &fields.renamable);
    GetFromPacket(packet, &offset, &extended);
    CopyBounded(s.name, sizeof s.name, name);
    // Both conditions are needed: a packet of 50 bytes with the flag set is still treated as a
    // short status, because the extended fields end at 66.
    if (extended == 0 || length < MOBILESTAT_EXTENDED_LENGTH)
        return fields;
    GetFromPacket(packet, &offset, &s.sex);
    // The order of this list is the order on the wire. Swapping two names would put each value
    // into the other's field without any error.
    for (std::uint16_t* value : {&s.strength, &s.dexterity, &s.intelligence, &s.stamina, &s.maxStamina, &s.mana,
                                 &s.maxMana})
        GetFromPacket(packet, &offset, value);
    GetFromPacket(packet, &offset, &s.gold);
    GetFromPacket(packet, &offset, &s.armor);
    GetFromPacket(packet, &offset, &s.weight);
    return fields;
}

// Every top-level window is visited: a window the drawing deletes is passed by the walk.
void RepaintPlayerWindows(int war)
{
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next()) {
        // The null test matters when there is no player: a window without an object would
        // otherwise match, since both pointers would be null.
        if (window->pObj != pPlayerObject || pPlayerObject == nullptr)
            continue;
        if (CStatusGump* status = AsStatusWindow(window))
            status->RedrawFrame();
        else if (CPaperdollGump* doll = AsPaperdollWindow(window))
            doll->ShowWarMode(war);
    }
}

// The mobile's draw-list entry follows its war flag.
void SetPlayerWarFlag(int war)
{
    CPlayer* const player = pPlayerObject;
    // The entry is taken out while the old flag still holds and put back under the new one, so the
    // flag must change between the two calls. A player outside the draw list gets the flag alone
    // and is not added. The caller has already checked that there is a player.
    if (player->inList != 0) {
        player->RemoveFromDrawList();
        player->warMode = war;
        player->AddToDrawList();
    } else {
        player->warMode = war;
    }
}

void DirtyMobile(std::uint32_t serial)
{
    // Serial 0 means no mobile, as when there was no earlier target, so no search is made. A
    // serial that finds no mobile is passed over too.
    if (serial == 0)
        return;
    if (CMobile* mobile = FindMobile(serial))
        mobile->Dirty();
}

// ---- 0x3A: the skill table, the player's skill values, one skill, another mobile's skills.

enum SkillsForm : std::uint8_t {
    // The first byte after the header, which tells how the rest of a 0x3A packet is laid out.
    SKILL_LIST = 0x00,
    OTHER_SKILL_LIST = 0x01,
    SKILL_TABLE = 0xFE,
    ONE_SKILL = 0xFF,
};
constexpr const char* SKILLS_WHERE = "PacketManager::HandlePacket(PDSTRUCT_SKILLS*)";
constexpr int VARIABLE_HEADER = 3;
// The largest value a one-byte name length can hold, so a buffer one byte longer takes any name of
// the table.
constexpr int LONGEST_TABLE_NAME = 255;

// The bytes of the packet after `offset` (counted after the header).
int BytesLeft(const PDSTRUCT* packet, int offset)
{
    // Example: a packet of 14 bytes at offset 1 has 14 - 3 - 1 = 10 bytes left. ReadSkillList
    // takes two entries of 4 from them and leaves the last 2 unread.
    return packet->size - VARIABLE_HEADER - offset;
}

// ids in a list count from 1, so users of an entry subtract 1 to index the skill arrays.
struct SKILL_ENTRY {
    std::uint16_t id;
    std::uint16_t value;
};

// A list of {id from 1, value}: it ends at id 0, after MAX_SKILLS entries or where the packet
// ends; ids outside 1-MAX_SKILLS are passed over.
std::vector<SKILL_ENTRY> ReadSkillList(PDSTRUCT_SKILLS* packet, int offset)
{
    std::vector<SKILL_ENTRY> entries;
    constexpr int ENTRY_BYTES = 4;
    // The limit counts entries read, not entries kept, so ids that are passed over use it up as
    // well.
    for (int read = 0; read < MAX_SKILLS && BytesLeft(packet, offset) >= ENTRY_BYTES; ++read) {
        SKILL_ENTRY entry{};
        GetFromPacket(packet, &offset, &entry.id);
        GetFromPacket(packet, &offset, &entry.value);
        if (entry.id == 0)
            break;
        // An id equal to MAX_SKILLS is valid: it becomes index MAX_SKILLS - 1, the last one. The
        // index made from a kept entry is therefore within the arrays.
        if (entry.id > MAX_SKILLS) {
            EKReport::warning("%s: skill id %u is past the %d skills; passed over.\n", SKILLS_WHERE, entry.id,
                              MAX_SKILLS);
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

// The table keeps what fits the packet and the table's MAX_SKILLS entries; names are cut.
void ReadSkillTable(PDSTRUCT_SKILLS* packet, int offset)
{
    std::uint16_t count = 0;
    GetFromPacket(packet, &offset, &count);
    int kept = 0;
    // Two bytes must be left for the flag and the name length; the name itself is tested once its
    // length is known.
    for (; kept < count && kept < MAX_SKILLS && BytesLeft(packet, offset) >= 2; ++kept) {
        std::uint8_t flag = 0, length = 0;
        GetFromPacket(packet, &offset, &flag);
        GetFromPacket(packet, &offset, &length);
        // A name that runs past the packet ends the table. Nothing has been stored for it yet and
        // kept has not moved, so the entries before it stay whole.
        if (BytesLeft(packet, offset) < length)
            break;
        char name[LONGEST_TABLE_NAME + 1];
        GetFromPacket(packet, &offset, name, length);
        skillFlags[kept] = flag;
        CopyBounded(skillNames[kept], SKILL_NAME_BYTES, name);
    }
    if (kept < count)
        EKReport::warning("%s: a table of %u skills keeps the %d that fit.\n", SKILLS_WHERE, count, kept);
    // Slots beyond the new table are emptied so that nothing from a longer, earlier table remains.
    // With 50 kept, clearing starts at index 50.
    for (int rest = kept; rest < MAX_SKILLS; ++rest) {
        skillFlags[rest] = 0;
        skillNames[rest][0] = '\0';
    }
    numSkills = kept;
    // Sorting comes last, when the names, the flags and numSkills all belong to the new table.
    SortSkills();
}

CSkillGump* PlayerSkillWindow()
{
    // Null means that the player's own skill window is not open; windows made by ShowOtherSkills
    // are not recorded in pSkillGump.
    return AsSkillWindow(CGumpManager::pSkillGump);
}

// The player's list replaces every value; it opens the window only when one was asked for.
void TakePlayerSkills(const std::vector<SKILL_ENTRY>& entries)
{
    // Skills that the list does not mention end up at 0 instead of keeping an old value.
    std::fill(std::begin(mySkills), std::end(mySkills), std::uint16_t{0});
    for (const SKILL_ENTRY& entry : entries)
        mySkills[entry.id - 1] = entry.value;
    CSkillGump* window = PlayerSkillWindow();
    if (window != nullptr) {
        // An open window is raised only if the player asked for the list; otherwise it is redrawn
        // where it is.
        if (skillsRequestHack != 0) {
            window->MoveToTop(0);
            window->MaximizeParentGump();
        }
        window->RedrawFrame(-1);
    } else if (skillsRequestHack != 0) {
        window = EK_NEW CSkillGump(100, 100);
        window->PutInGump(nullptr);
        // Recorded so that later lists and single-skill updates redraw this window instead of
        // missing it.
        CGumpManager::pSkillGump = window;
        skillsRequestHack = 0;
    }
}

void ShowOtherSkills(const std::vector<SKILL_ENTRY>& entries)
{
    // Each such packet opens a window of its own. It is switched to internal values before they
    // are filled in, so another mobile's skills do not touch mySkills.
    auto* window = EK_NEW CSkillGump(100, 100);
    window->PutInGump(nullptr);
    window->UseInternalSkillVals(1);
    for (const SKILL_ENTRY& entry : entries)
        window->SetSkillVal(entry.id - 1, entry.value);
    window->RedrawFrame(-1);
}

void TakeOneSkill(PDSTRUCT_SKILLS* packet, int offset)
{
    std::uint16_t index = 0, value = 0;
    GetFromPacket(packet, &offset, &index);
    GetFromPacket(packet, &offset, &value);
    if (PacketIsBad(packet, SKILLS_WHERE))
        return;
    // This form counts from 0, unlike the lists: index 0 here and id 1 there are both mySkills[0].
    // That is why the test is >= here and > in ReadSkillList.
    if (index >= MAX_SKILLS) {
        EKReport::warning("%s: skill index %u is past the %d skills; dropped.\n", SKILLS_WHERE, index, MAX_SKILLS);
        return;
    }
    // The value is kept even when no window is open to show it.
    mySkills[index] = value;
    if (CSkillGump* window = PlayerSkillWindow())
        window->RedrawFrame(-1);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_SKILLS* packet)
{
    int offset = 0;
    std::uint8_t form = 0;
    GetFromPacket(packet, &offset, &form);
    // This covers the form byte alone. After it, ReadSkillList limits itself by the bytes left,
    // and TakeOneSkill asks again after its own reads.
    if (PacketIsBad(packet, SKILLS_WHERE))
        return;
    switch (form) {
    case SKILL_TABLE: ReadSkillTable(packet, offset); break;
    case ONE_SKILL: TakeOneSkill(packet, offset); break;
    case SKILL_LIST: TakePlayerSkills(ReadSkillList(packet, offset)); break;
    case OTHER_SKILL_LIST: ShowOtherSkills(ReadSkillList(packet, offset)); break;
    default: EKReport::warning("%s: skills form 0x%02X is not known; dropped.\n", SKILLS_WHERE, form); break;
    }
}

void PacketManager::HandlePacket(PDSTRUCT_HEALTH* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    // The array is filled in place, so its order must match the packet: hit points, mana, stamina.
    VitalPair pairs[] = {{Vital::HitPoints, 0, 0}, {Vital::Mana, 0, 0}, {Vital::Stamina, 0, 0}};
    GetFromPacket(packet, &offset, &serial);
    for (VitalPair& pair : pairs) {
        GetFromPacket(packet, &offset, &pair.maximum);
        GetFromPacket(packet, &offset, &pair.current);
    }
    if (!PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_HEALTH*)"))
        ApplyVitals(serial, pairs, 3);
}

void PacketManager::HandlePacket(PDSTRUCT_HP_HEALTH* packet)
{
    HandleOneVital(packet, Vital::HitPoints, "PacketManager::HandlePacket(PDSTRUCT_HP_HEALTH*)");
}

void PacketManager::HandlePacket(PDSTRUCT_MANA_HEALTH* packet)
{
    HandleOneVital(packet, Vital::Mana, "PacketManager::HandlePacket(PDSTRUCT_MANA_HEALTH*)");
}

void PacketManager::HandlePacket(PDSTRUCT_FAT_HEALTH* packet)
{
    // What this packet type calls fat is stored as stamina.
    HandleOneVital(packet, Vital::Stamina, "PacketManager::HandlePacket(PDSTRUCT_FAT_HEALTH*)");
}

void PacketManager::HandlePacket(PDSTRUCT_MOBILESTAT* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_MOBILESTAT*)";
    // The length is tested before any field is read: 42 bytes are dropped, 43 are enough for a
    // short status.
    if (packet->size < MOBILESTAT_MIN_LENGTH) {
        EKReport::warning("%s: a status of %d bytes is too short; dropped.\n", WHERE, packet->size);
        return;
    }
    const MOBILESTAT_FIELDS fields = ReadMobileStat(packet, packet->size);
    if (PacketIsBad(packet, WHERE))
        return;
    // Stored before the mobile is looked up, so the latest status is kept here even if its mobile
    // is unknown.
    CGumpManager::newmobileStat = fields.status;
    const CMobile* const mobile = FindMobile(fields.serial);
    if (mobile == nullptr)
        return;
    // Every status window of the mobile is updated, whereas ApplyVitals stops at the first. The
    // mobile object itself is not changed by this packet.
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next()) {
        CStatusGump* const status = AsStatusWindow(window);
        if (status == nullptr || status->pObj != mobile)
            continue;
        // The whole status is replaced, so a short status also sets the extended values in the
        // window to 0.
        status->status = fields.status;
        if (fields.renamable != 0)
            status->MakeNameEditable();
        status->RedrawFrame();
    }
}

void PacketManager::HandlePacket(PDSTRUCT_COMBAT* packet)
{
    int offset = 0;
    std::uint8_t war = 0, value1 = 0, value2 = 0, value3 = 0;
    GetFromPacket(packet, &offset, &war);
    GetFromPacket(packet, &offset, &value1);
    GetFromPacket(packet, &offset, &value2);
    GetFromPacket(packet, &offset, &value3);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_COMBAT*)"))
        return;
    // The three values are kept because ToggleCombat sends them back with its next request.
    CApp::fightVal1 = value1;
    CApp::fightVal2 = value2;
    CApp::fightVal3 = value3;
    HandleSetCombat(war);
}

void PacketManager::HandlePacket(PDSTRUCT_CURRENT_TARGET* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(packet, &offset, &serial);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_CURRENT_TARGET*)"))
        return;
    // The old target is remembered before it is overwritten, since both mobiles need repainting:
    // one stops being the target and the other becomes it. They are marked after combatTarget
    // already holds the new serial.
    const std::uint32_t previous = combatTarget;
    combatTarget = serial;
    DirtyMobile(previous);
    DirtyMobile(serial);
}

void PacketManager::HandlePacket(PDSTRUCT_DEATH_ANIM* packet)
{
    int offset = 0;
    std::uint32_t serial = 0, corpse = 0, value = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &corpse);
    GetFromPacket(packet, &offset, &value);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_DEATH_ANIM*)"))
        return;
    if (CMobile* mobile = FindMobile(serial))
        mobile->HandleDeathAnim(corpse, value == 0 ? 1 : 0);
}

void PacketManager::HandlePacket(PDSTRUCT_DEATH* packet)
{
    int offset = 0;
    std::uint8_t action = 0;
    GetFromPacket(packet, &offset, &action);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_DEATH*)"))
        return;
    // Runs for both actions, before either one removes the modal window.
    CGumpManager::HandleEscape();
    if (action == DEATH_SCREEN_ENDS) {
        DeleteModalWindow();
        return;
    }
    // An item being dragged loses its window, and the pointer is cleared so that nothing goes on
    // using it.
    ObjectWindows::DeleteDragWindow(CObjectManager::pDragGump);
    CObjectManager::pDragGump = nullptr;
    DeleteModalWindow();
    // While this is not 0 the speech handlers drop what arrives, so the texts removed next are not
    // replaced by new ones.
    fadingScreen = 1;
    DeleteAllTexts();
    // This only asks the server for peace. The player's war flag changes when 0x72 comes back.
    if (pPlayerObject != nullptr && pPlayerObject->warMode != 0)
        ToggleCombat(0);
}

void HandleSetCombat(int war)
{
    // Only the mode that was asked for closes the request: after asking for 1, a 0 from the server
    // is applied but leaves the request open. This stands before the player test, so a request is
    // closed even without a player.
    if (combatRequestPending == war)
        combatRequestPending = -1;
    if (pPlayerObject == nullptr)
        return;
    // The flag is set before the windows are repainted, so whatever they draw finds the new mode.
    SetPlayerWarFlag(war);
    RepaintPlayerWindows(war);
}

// Outside the game there is no war to ask for: the login road's Tab moves between fields, and a
// combat packet on a login connection would end the login.
void ToggleCombat(int mode)
{
    CPlayer* const player = pPlayerObject;
    if (player == nullptr || inGame == 0)
        return;
    // For a ghost the death packet goes out first and the combat request still follows it.
    if (player->IsGhost())
        SendPacketOf<PDSTRUCT_DEATH>(PLAY_ON);
    // A mode of -1 means the opposite of the present one: warMode 0 asks for 1, any other warMode
    // asks for 0. Other modes are sent as given.
    const int asked = mode != -1 ? mode : player->warMode == 0 ? 1 : 0;
    combatRequestPending = asked;
    SendPacketOf<PDSTRUCT_COMBAT>(static_cast<std::uint8_t>(asked), static_cast<std::uint8_t>(CApp::fightVal1),
                          static_cast<std::uint8_t>(CApp::fightVal2), static_cast<std::uint8_t>(CApp::fightVal3));
    // Fights and the map's marked mobile are dropped at once, without waiting for the server's
    // answer, while warMode stays as it is until then.
    CombatManager::RemoveAllFights();
    if (GraphicManager::pMapGump != nullptr)
        GraphicManager::pMapGump->ForgetMarkedMobile();
}

void NewFightingStyle(int value1, int value2, int value3)
{
    // The present mode is sent along, so that changing the three values does not ask for war or
    // peace. They are not stored here: CApp takes them over when the server sends 0x72.
    const int war = pPlayerObject != nullptr && pPlayerObject->warMode != 0 ? 1 : 0;
    SendPacketOf<PDSTRUCT_COMBAT>(static_cast<std::uint8_t>(war), static_cast<std::uint8_t>(value1),
                          static_cast<std::uint8_t>(value2), static_cast<std::uint8_t>(value3));
}
