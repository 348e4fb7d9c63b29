/*
 * Lays out one continuous run of version ids. startup walks ID_KINDS in order, writes each kind's
 * count and first id through the table's pointers into the globals, and leaves the end of the run
 * in NUM_MAX. The globals hold 0 until startup has run, so ids can be worked out from them only
 * afterwards; the remaining functions have empty bodies.
 */
#include "world/versionmanager.h"

#include "foundation/ekreport.h"

std::int32_t VERITEM_START = 0;
std::int32_t NUM_ART = 0, OFS_ART = 0;
std::int32_t NUM_TILEDATA = 0, OFS_TILEDATA = 0;
std::int32_t NUM_ANIM = 0, OFS_ANIM = 0;
std::int32_t NUM_HUES = 0, OFS_HUES = 0;
std::int32_t NUM_REGIONS = 0, OFS_REGIONS = 0;
std::int32_t NUM_SKILLS = 0, OFS_SKILLS = 0;
std::int32_t NUM_MULTIS = 0, OFS_MULTIS = 0;
std::int32_t NUM_TERRCHUNKS = 0, OFS_TERRCHUNKS = 0;
std::int32_t NUM_OBJCHUNKS = 0, OFS_OBJCHUNKS = 0;
std::int32_t NUM_MAX = 0;

namespace {

constexpr std::int32_t FIRST_VERSION_ID = 299592;

struct IdKind {
    std::int32_t* count;
    std::int32_t* first;
    std::int32_t size;
};

// The kinds in the order their ids follow each other.
const IdKind ID_KINDS[] = {
    {&NUM_ART, &OFS_ART, 65536},
    {&NUM_TILEDATA, &OFS_TILEDATA, 1024},
    {&NUM_ANIM, &OFS_ANIM, 2048},
    {&NUM_HUES, &OFS_HUES, 128},
    {&NUM_REGIONS, &OFS_REGIONS, 8192},
    {&NUM_SKILLS, &OFS_SKILLS, 50},
    {&NUM_MULTIS, &OFS_MULTIS, 4096},
    {&NUM_TERRCHUNKS, &OFS_TERRCHUNKS, 0},
    {&NUM_OBJCHUNKS, &OFS_OBJCHUNKS, 0},
};

}  // namespace

void CVersionManager::startup()
{
    EKReport::message("CVersionManager::startup: begin.\n");
    VERITEM_START = FIRST_VERSION_ID;
    std::int32_t next = VERITEM_START;
    // Each kind starts where the one before ended: OFS_ART is 299592, OFS_TILEDATA 299592 + 65536
    // = 365128, OFS_ANIM 365128 + 1024 = 366152. The last two kinds have size 0, so both start at
    // 380666, which is also NUM_MAX.
    for (const IdKind& kind : ID_KINDS) {
        *kind.count = kind.size;
        *kind.first = next;
        next += kind.size;
    }
    NUM_MAX = next;
}

void CVersionManager::shutdown() {}

void CVersionManager::ChangeId(int, int) {}

void CVersionManager::HandleVerOk(int) {}

void CVersionManager::EditorCreate() {}

void CVersionManager::EditorDestroy() {}

void CVersionManager::ClearVerList() {}

void CVersionManager::EditorRestartVer() {}

void CVersionManager::HandleVersions(int, int*) {}

void CVersionManager::EditorRecalc(int) {}

void EditorSetVersionId(int, int) {}

void RecalcMapVersionInfo() {}
