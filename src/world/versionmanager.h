#pragma once
// The version manager: the numbering of versioned data units. Each unit has an id, the first id
// of its kind plus its number within the kind; the kinds follow each other from VERITEM_START, so
// that each first id is the previous first id plus the previous count. The table is fixed at
// start-up; the hooks that are handed changed ids do nothing in this client.

#include <cstdint>

// LoadVersionFile, which the program entry calls beside the version manager, is the patch file's
// loader.
#include "world/verdata.h"

class CVersionManager {
public:
    // Sets the id table.
    static void startup();
    static void shutdown();

    // Hooks of the data editors and the version exchange; they ignore what they are given.
    static void ChangeId(int id, int version);
    static void HandleVerOk(int id);
    static void EditorCreate();
    static void EditorDestroy();
    static void ClearVerList();
    static void EditorRestartVer();
    // The versions a stand-alone server reports (`count` ids), and a recalculation of one kind.
    static void HandleVersions(int count, int* versions);
    static void EditorRecalc(int kind);
};
void EditorSetVersionId(int id, int version);
// The map's version numbers after the view moved; nothing to number in this client.
void RecalcMapVersionInfo();

// The id table: the count and the first id of each kind.
extern std::int32_t VERITEM_START;
extern std::int32_t NUM_ART, OFS_ART;
extern std::int32_t NUM_TILEDATA, OFS_TILEDATA;  // 512 land groups, then 512 item groups
extern std::int32_t NUM_ANIM, OFS_ANIM;
extern std::int32_t NUM_HUES, OFS_HUES;
extern std::int32_t NUM_REGIONS, OFS_REGIONS;
extern std::int32_t NUM_SKILLS, OFS_SKILLS;
extern std::int32_t NUM_MULTIS, OFS_MULTIS;
extern std::int32_t NUM_TERRCHUNKS, OFS_TERRCHUNKS;
extern std::int32_t NUM_OBJCHUNKS, OFS_OBJCHUNKS;
extern std::int32_t NUM_MAX;  // one past the last id
