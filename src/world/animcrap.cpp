/*
 * Loads the animation records of item graphics and advances them tick by tick. Start-up fills the
 * table with defaults, registers PatchGroup and then reads the file group by group; file and patch
 * data both pass through LoadGroup and ReadAnimRecord. Update walks the list of animated objects
 * and gives each one that is due the offset of its graphic's current frame. Start-up clears the
 * table, so patches have to come after it.
 */
#include "world/animcrap.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/bytecursor.h"
#include "world/obj.h"
#include "world/objectmanager.h"
#include "world/verdata.h"

ANIMDATA animCrap::animData[NUM_RECORDS];
std::uint32_t animCrap::tick = 0;

namespace {

constexpr const char* ANIM_DATA_FILE = "animdata.mul";
constexpr std::size_t GROUP_BYTES = animCrap::GROUP_HEADER_BYTES + animCrap::GROUP_RECORDS * animCrap::RECORD_BYTES;

void ResetTable()
{
    std::memset(animCrap::animData, 0, sizeof animCrap::animData);
    for (ANIMDATA& record : animCrap::animData)
        record.interval = animCrap::DEFAULT_INTERVAL;
}

// The 8 records of a group, after its header.
void LoadGroup(int number, const std::uint8_t* records)
{
    // Record 3 of group 2 becomes entry 2 * 8 + 3 = 19, read from byte 204 after the header; its
    // lastTick goes back to 0.
    for (int i = 0; i < animCrap::GROUP_RECORDS; ++i)
        animCrap::animData[number * animCrap::GROUP_RECORDS + i] = ReadAnimRecord(records + i * animCrap::RECORD_BYTES);
}

void ReadGroups(std::FILE* file)
{
    std::vector<std::uint8_t> group(GROUP_BYTES);
    for (int number = 0; number < animCrap::NUM_GROUPS; ++number) {
        // A group cut short is dropped whole; the groups before it stay loaded.
        if (FileManager::read(group.data(), 1, static_cast<int>(GROUP_BYTES), file) != static_cast<int>(GROUP_BYTES)) {
            EKReport::warning("animCrap::startup: '%s' ends early; the missing records do not animate.\n",
                              ANIM_DATA_FILE);
            return;
        }
        LoadGroup(number, group.data() + animCrap::GROUP_HEADER_BYTES);
    }
}

}  // namespace

ANIMDATA ReadAnimRecord(const std::uint8_t* bytes)
{
    ByteCursor cursor(bytes, animCrap::RECORD_BYTES);
    ANIMDATA record{};
    cursor.Copy(record.frameOffsets, ANIMDATA::MAX_FRAMES);
    record.curFrame = cursor.U8();
    record.frameCount = cursor.U8();
    record.interval = cursor.U8();
    record.startDelay = cursor.U8();
    // The count is cut first because the current frame is tested against it: count 200 and frame
    // 70 become 64 and 0.
    if (record.frameCount > ANIMDATA::MAX_FRAMES)
        record.frameCount = ANIMDATA::MAX_FRAMES;
    if (record.curFrame >= record.frameCount)
        record.curFrame = 0;
    return record;
}

void animCrap::startup()
{
    EKReport::message("animCrap::startup: begin.\n");
    tick = 0;
    ResetTable();
    verDataReceivers.animData = PatchGroup;
    std::FILE* file = FileManager::open(ANIM_DATA_FILE, "rb");
    if (file == nullptr)
        return;
    ReadGroups(file);
    FileManager::close(file);
}

void animCrap::shutdown()
{
    verDataReceivers.animData = nullptr;
}

bool animCrap::PatchGroup(int group, const std::uint8_t* data, std::size_t length)
{
    if (group < 0 || group >= NUM_GROUPS || length < GROUP_BYTES)
        return false;
    LoadGroup(group, data + GROUP_HEADER_BYTES);
    return true;
}

void animCrap::Update()
{
    ++tick;
    for (CObj* object = CObjectManager::animList; object != nullptr;) {
        if (!MemoryManager::validateRawPointer(object, object->validWord, __FILE__, __LINE__)) {
            EKReport::error("animCrap::Update: either pointer 'pObj' is not valid, or the data it points to is not "
                            "valid. breaking out of loop.\n");
            return;
        }
        CObj* const next = object->pNextAnim;
        ANIMDATA& record = animData[object->objectType & CObj::GRAPHIC_MASK];
        // With interval 8 and start delay 3 the frame changes at ticks 5, 13, 21; the zero test
        // keeps the remainder from dividing by zero.
        const bool due = record.interval != 0 && (record.startDelay + tick) % record.interval == 0;
        if (!object->IsPopped() && due) {
            object->RemoveFromDrawList();
            // The first object due moves the shared frame, later ones in the same tick reuse it.
            // Three frames run 0, 1, 2, 0; a count of 0 stays on frame 0.
            if (record.lastTick != tick) {
                if (++record.curFrame >= record.frameCount)
                    record.curFrame = 0;
                record.lastTick = tick;
            }
            object->increment = record.frameOffsets[record.curFrame];
            object->AddToDrawList();
        }
        object = next;
    }
}

void animCrap::SetAnimData(int, int, char*) {}
