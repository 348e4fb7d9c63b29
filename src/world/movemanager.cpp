/*
 * Predicts the player's steps ahead of the server and animates them. Move_Player checks a step
 * from the predicted position, queues it and sends the request; Update plays the entry at
 * MoveQueuePos one frame per call, while Handle_Receive_Move moves the map when the answer comes.
 * Animation and answer may finish in either order, and an entry leaves the queue once both are
 * done. When an answer fits no entry, Resync empties the queue and blocks moves until
 * Handle_Blocked_Move or ResetAll clears fNoMove.
 */
#include "world/movemanager.h"

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "world/collision.h"
#include "world/directions.h"
#include "world/mapmanager.h"
#include "world/movehooks.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "world/worldview.h"

// Entries before MoveQueuePos have been played and still await their answer; those from
// MoveQueuePos on are yet to be finished and may already be acknowledged.
MOVE_QUEUE_ENTRY MoveManager::MoveQueue[MoveManager::MAX_QUEUED] = {};
int MoveManager::MoveQueueSize = 0;
int MoveManager::MoveQueuePos = 0;
int MoveManager::MoveNumber = 0;
int MoveManager::fNoMove = 0;
int MoveManager::m_syncRequested = 0;
int MoveManager::GroupMode = 0;
int MoveManager::MoveOffset = 0;
int MoveManager::MoveFrame = 0;
int MoveManager::fRunning = 0;

int NUMFRAMES = 1;
int fPlyFalling = 0;
int fromZ = 0;
int toZ = 0;
int waitingForMoveResponse = 0;
std::time_t lastMoveTime = 0;

namespace {

constexpr std::uint8_t RUN_BIT = 0x80;
constexpr unsigned int AUTO_REPEAT_BIT = 0x40000000u;
constexpr int LAST_SEQUENCE = 255;
constexpr std::uint32_t LONGEST_ROUND_TRIP_MS = 59999;
constexpr int IDLE_FRAME = 3;
// A fall deeper than this hurts.
constexpr int HURTING_FALL = 21;
// A fall's drawn height is interpolated over the frames after the second, so it needs three.
constexpr int MIN_FALL_FRAMES = 3;
constexpr int HALF_STEP_PIXELS = 22;
constexpr int FULL_STEP_PIXELS = 44;
constexpr int NUM_FALL_VARIANTS = 5;
// The grunts of a hard landing in five variants, alternating between the voices of even and odd
// bodies.
constexpr int fallSounds[2 * NUM_FALL_VARIANTS] = {330, 331, 332, 333, 334, 335, 336, 337, 338, 339};
constexpr int FALL_SOUND_VOLUME = 0;

// The player's pixel offset after a part of a step, in half steps (a) and whole steps (b) by
// direction: x = ax * a + bx * b, y = ay * a + by * b.
struct STEP_OFFSET {
    int ax, bx, ay, by;
};
constexpr STEP_OFFSET STEP_OFFSETS[NUM_DIRECTIONS] = {
    {1, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}, {-1, 0, 1, 0}, {0, -1, 0, 0}, {-1, 0, -1, 0}, {0, 0, 0, -1},
};

using MM = MoveManager;

bool PointerSaysRun()
{
    return moveHooks.pointerIndicatesWalking != nullptr && !moveHooks.pointerIndicatesWalking();
}

void AdvanceMoveNumber()
{
    // After 255 the numbers go on at 1; 0 is used only for the first step after a reset.
    MM::MoveNumber = MM::MoveNumber >= LAST_SEQUENCE ? 1 : MM::MoveNumber + 1;
}

// The direction of the last queued entry, else the player's.
int CurrentFacing()
{
    if (MM::MoveQueueSize > 0)
        return MM::MoveQueue[MM::MoveQueueSize - 1].direction;
    return pPlayerObject->direction & DIRECTION_MASK;
}

// Where the player will stand once the server has acknowledged every queued step: the map centre
// holds the acknowledged ones.
Coords PredictedPosition()
{
    int x = MapManager::mapx, y = MapManager::mapy, z = MapManager::mapz;
    for (int i = 0; i < MM::MoveQueueSize; ++i) {
        const MOVE_QUEUE_ENTRY& entry = MM::MoveQueue[i];
        if (entry.acknowledged != 0 || entry.IsTurn())
            continue;
        x += dx[entry.direction];
        y += dy[entry.direction];
        z = entry.targetZ;
    }
    return Coords(x, y, z);
}

int WrappedInto(int value, int size)
{
    // The remainder keeps the sign of the value: -1 into size 10 leaves -1, which becomes 9.
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

bool StepPasses(Coords from, int direction, int* newZ)
{
    int x = from.x + dx[direction];
    int y = from.y + dy[direction];
    // Coordinates wrap round the edges only while the map centre lies below SURFACE_WIDTH; beyond
    // it they are passed on unchanged.
    if (MapManager::mapx < MapManager::SURFACE_WIDTH) {
        x = WrappedInto(x, MapManager::SURFACE_WIDTH);
        y = WrappedInto(y, MapManager::MAP_HEIGHT);
    }
    return NewMoveCheck_Hack(x, y, from.z, direction, newZ) != 0;
}

// The caller must have made sure that the queue has room. CurrentFacing reads the last entry, so
// the size may grow only at the end.
void QueueEntry(int direction, int newZ, bool running)
{
    MOVE_QUEUE_ENTRY& entry = MM::MoveQueue[MM::MoveQueueSize];
    entry.facingBefore = static_cast<std::uint8_t>(CurrentFacing());
    entry.direction = static_cast<std::uint8_t>(direction);
    entry.sequence = static_cast<std::uint8_t>(MM::MoveNumber);
    entry.acknowledged = 0;
    entry.running = running ? 1 : 0;
    entry.sentTick = GetTickCount();
    entry.targetZ = static_cast<std::int8_t>(newZ);
    entry.falling = !entry.IsTurn() && pPlayerObject->locZ - newZ >= MoveManager::FALL_HEIGHT ? 1 : 0;
    ++MM::MoveQueueSize;
}

void RemoveEntry(int index)
{
    std::copy(MM::MoveQueue + index + 1, MM::MoveQueue + MM::MoveQueueSize, MM::MoveQueue + index);
    --MM::MoveQueueSize;
}

// The queue no longer fits the server's answers: ask once where the player stands, and accept no
// steps until the server says.
void Resync()
{
    if (MM::m_syncRequested == 0) {
        if (moveHooks.sendResyncRequest != nullptr)
            moveHooks.sendResyncRequest();
        MM::m_syncRequested = 1;
    }
    MM::fNoMove = 1;
    MM::MoveQueuePos = MM::MoveQueueSize = 0;
}

// A repeated acknowledgement must not move the map a second time, so it matches only entries not
// yet acknowledged; -1 when none has that sequence.
int UnacknowledgedEntry(int sequence)
{
    for (int i = 0; i < MM::MoveQueueSize; ++i)
        if (MM::MoveQueue[i].sequence == sequence && MM::MoveQueue[i].acknowledged == 0)
            return i;
    return -1;
}

// Moves the map for a step, then settles the entry. One not yet played is only marked, and
// CompleteEntry removes it later. One already played must be the oldest: with MoveQueuePos 2 and
// index 0, the entry goes and the position drops to 1, still naming the same entry. Index 1 would
// mean that an earlier answer was passed over, so the queue is given up.
void Acknowledge(int index)
{
    const MOVE_QUEUE_ENTRY& entry = MM::MoveQueue[index];
    if (!entry.IsTurn())
        MapManager::move(dx[entry.direction], dy[entry.direction], entry.targetZ);
    if (index >= MM::MoveQueuePos) {
        MM::MoveQueue[index].acknowledged = 1;
        return;
    }
    if (index == 0) {
        RemoveEntry(0);
        --MM::MoveQueuePos;
        return;
    }
    Resync();
}

// Standing still makes the player idle; a queued step wakes it.
void UpdateIdle(CPlayer& player)
{
    if (player.inList == 0)
        return;
    const bool queued = MM::MoveQueueSize > 0;
    // Equal means that idle already matches. A played step that awaits its answer is still queued,
    // so it keeps the player awake.
    if (queued == (player.idle == 0))
        return;
    player.RemoveFromDrawList();
    player.idle = queued ? 0 : 1;
    if (!queued)
        MM::MoveFrame = IDLE_FRAME;
    player.AddToDrawList();
}

// fRunning is the pace CompleteEntry took from the last finished entry. On foot, a fall adds two
// frames to the walk for each full FALL_HEIGHT dropped; a mounted fall adds none. Halving a single
// frame gives 0, so the result is raised to at least 1, or 3 in a fall.
int FramesForStep(const CPlayer& player)
{
    const int walk = WorldView::WalkFrames(player.objectType);
    const int run = WorldView::RunFrames(player.objectType);
    int frames = MM::fRunning != 0 ? run : walk;
    if (player.equippedItem[CMobile::LAYER_MOUNT] != nullptr)
        frames /= 2;
    else if (fPlyFalling != 0)
        frames = walk + 2 * ((fromZ - toZ) / MoveManager::FALL_HEIGHT);
    return std::max(frames, fPlyFalling != 0 ? MIN_FALL_FRAMES : 1);
}

void LandFromFall(CPlayer& player)
{
    if (player.IsGhost() || fromZ - toZ <= HURTING_FALL)
        return;
    player.Bark("ouch!", CApp::speechHue, CApp::speechFont, nullptr, 0);
    const int variant = random(NUM_FALL_VARIANTS);
    // Variant 3 with an odd body gives index 3 * 2 + 1 = 7, which is sound 337.
    SoundManager::PlaySound(fallSounds[variant * 2 + (player.objectType & 1)], 0, FALL_SOUND_VOLUME, 0, 0, 1);
}

// The entry's animation is over: the player stands where it leads, facing its way.
void CompleteEntry(CPlayer& player, const MOVE_QUEUE_ENTRY& entry)
{
    if (entry.falling != 0)
        LandFromFall(player);
    fPlyFalling = 0;
    MM::MoveOffset = 0;
    MM::fRunning = entry.running;
    player.direction = entry.direction;
    if (!entry.IsTurn()) {
        player.locX = static_cast<std::int16_t>(player.locX + dx[entry.direction]);
        player.locY = static_cast<std::int16_t>(player.locY + dy[entry.direction]);
        player.locZ = entry.targetZ;
    }
    // Removal brings the next entry into the slot at MoveQueuePos, so the position stays; an
    // unanswered entry is kept and left behind for Acknowledge.
    if (entry.acknowledged != 0)
        RemoveEntry(MM::MoveQueuePos);
    else
        ++MM::MoveQueuePos;
}

// The view follows the player by (dx, dy) pixels: the picture moves the other way.
void ScrollView(int shiftX, int shiftY)
{
    // Rains and missiles are told of a zero shift too, so these calls come ahead of the return.
    WorldView::ChangeRains(shiftX, shiftY);
    ObjectWindows::ChangeMissiles(shiftX, shiftY);
    if (shiftX == 0 && shiftY == 0)
        return;
    if (std::abs(shiftX) < WorldView::ViewWidth() && std::abs(shiftY) < WorldView::ViewHeight() / 2)
        WorldView::ShiftScreen(shiftX, shiftY);
    else
        WorldView::InvalidateScreen();
    ObjectWindows::ReAnchorTexts();
}

// One frame of the entry being animated. The player's lights are repainted where it leaves them
// and where it stands after the scroll, which moved the old light's picture with the world.
void AnimateFrame(CPlayer& player)
{
    // A copy, because CompleteEntry may remove the entry and close the gap in the array, while its
    // direction is still needed afterwards.
    const MOVE_QUEUE_ENTRY entry = MM::MoveQueue[MM::MoveQueuePos];
    player.StopAnimation();
    player.DirtyLights();
    const bool listed = player.inList != 0;
    player.RemoveFromDrawList();
    player.lastUpdate = mainLoopTime;
    const int oldScreenX = theScreenX, oldScreenY = theScreenY;
    const Coords oldCell(player.locX, player.locY, player.locZ);
    ++MM::MoveFrame;
    ++MM::MoveOffset;
    NUMFRAMES = FramesForStep(player);
    // With 4 frames, offsets 1 to 3 are drawn on the way and the fourth completes the step.
    // CompleteEntry sets MoveOffset to 0, so FixDrawOffsets below leaves no offset on the new
    // cell. A turn completes in its first frame.
    if (MM::MoveOffset >= NUMFRAMES || entry.IsTurn())
        CompleteEntry(player, entry);
    MM::FixDrawOffsets(entry.direction, MM::MoveOffset);
    player.FixDrawVals();
    ScrollView(oldScreenX - theScreenX, oldScreenY - theScreenY);
    if (listed)
        player.AddToDrawList();
    player.DirtyLights();
    if (player.locX != oldCell.x || player.locY != oldCell.y || player.locZ != oldCell.z)
        WorldView::CalcPopAltitude();
}

}  // namespace

// dir counts from 1 here, a run of -1 asks the pointer, and a walk of 0 allows only a turn.
// lastMoveTime is renewed even when the step is refused.
void MoveManager::Move_Player(int dir, int run, int walk)
{
    lastMoveTime = mainLoopSecs;
    if (fNoMove != 0)
        return;
    int direction = (dir - 1) & DIRECTION_MASK;
    if (MoveQueueSize >= MAX_QUEUED || CApp::pSock == nullptr || pPlayerObject == nullptr)
        return;
    int newZ = 0;
    if (Is_Legal_Move(&direction, &newZ, walk) == 0)
        return;
    const bool running = run == -1 ? PointerSaysRun() : run != 0;
    // The entry and the request must carry the same number, so MoveNumber advances only after
    // both. Direction 2 at a run is sent as 0x82.
    QueueEntry(direction, newZ, running);
    if (moveHooks.sendWalkRequest != nullptr)
        moveHooks.sendWalkRequest(static_cast<std::uint8_t>(direction | (running ? RUN_BIT : 0)),
                                  static_cast<std::uint8_t>(MoveNumber));
    ++waitingForMoveResponse;
    AdvanceMoveNumber();
    ObjectWindows::CloseWindowsOutOfReach();
}

void MoveManager::KB_Move_Player(int dir, unsigned int keyFlags)
{
    // A fresh press may queue up behind steps in play. A held key adds a step only when all
    // entries have been played; otherwise steps would pile up and run on after its release.
    if ((keyFlags & AUTO_REPEAT_BIT) != 0 && (fNoMove != 0 || MoveQueuePos != MoveQueueSize))
        return;
    Move_Player(dir, fCtrl, 1);
}

void MoveManager::Repeat_Move_Player(int dir, int run)
{
    if (fNoMove == 0 && MoveQueuePos == MoveQueueSize)
        Move_Player(dir, run, 1);
}

// dir counts from 0 and may come back changed. A diagonal needs both neighbouring directions open;
// if one is shut, the step slides into the right one, else the left. For direction 3 these are 4
// and 2, for 7 they are 0 and 6. Where nothing passes, 1 is still returned when the direction
// differs from the facing, with the height unchanged, so that the player can turn.
int MoveManager::Is_Legal_Move(int* dir, int* newZ, int walk)
{
    const int facing = CurrentFacing();
    const int direction = *dir & DIRECTION_MASK;
    const Coords from = PredictedPosition();
    const bool turn = direction != facing;
    if (walk == 0) {
        *newZ = from.z;
        return turn ? 1 : 0;
    }
    if (!IsDiagonal(direction)) {
        if (StepPasses(from, direction, newZ))
            return 1;
        *newZ = from.z;
        return turn ? 1 : 0;
    }
    const int left = direction - 1;
    const int right = (direction + 1) & DIRECTION_MASK;
    int diagonalZ = 0, leftZ = 0, rightZ = 0;
    const bool diagonalPasses = StepPasses(from, direction, &diagonalZ);
    const bool leftPasses = StepPasses(from, left, &leftZ);
    const bool rightPasses = StepPasses(from, right, &rightZ);
    if (diagonalPasses && leftPasses && rightPasses) {
        *newZ = diagonalZ;
        return 1;
    }
    if (rightPasses || leftPasses) {
        *dir = rightPasses ? right : left;
        *newZ = rightPasses ? rightZ : leftZ;
        return 1;
    }
    *newZ = from.z;
    return turn ? 1 : 0;
}

void MoveManager::Handle_Receive_Move(int sequence)
{
    if (waitingForMoveResponse > 0)
        --waitingForMoveResponse;
    const int index = UnacknowledgedEntry(sequence);
    if (index < 0) {
        Resync();
        return;
    }
    // Taken before Acknowledge, which may remove the entry. The unsigned difference survives a
    // wrap of the tick count. An average of 100 and a trip of 60 give 80.
    const std::uint32_t roundTrip = GetTickCount() - MoveQueue[index].sentTick;
    if (roundTrip <= LONGEST_ROUND_TRIP_MS)
        CApp::averageRoundTripTicks =
            static_cast<std::int32_t>((roundTrip + static_cast<std::uint32_t>(CApp::averageRoundTripTicks)) / 2);
    Acknowledge(index);
}

// Puts the player where the server says and starts the sequence again at 0. With sequence -1 the
// given position is ignored and the player goes to the map centre, keeping its height. Clearing
// fNoMove ends the hold that Resync set.
void MoveManager::Handle_Blocked_Move(int sequence, int x, int y, int z)
{
    waitingForMoveResponse = 0;
    MoveOffset = MoveNumber = MoveQueueSize = MoveQueuePos = 0;
    fPlyFalling = 0;
    WorldView::SetStepOffset(0, 0);
    fNoMove = 0;
    CPlayer* player = pPlayerObject;
    if (player == nullptr)
        return;
    player->RemoveFromDrawList();
    if (sequence == -1) {
        player->locX = static_cast<std::int16_t>(MapManager::mapx);
        player->locY = static_cast<std::int16_t>(MapManager::mapy);
    } else {
        MapManager::point_at(x, y, z, MapManager::mapArea);
        player->locX = static_cast<std::int16_t>(x);
        player->locY = static_cast<std::int16_t>(y);
        player->locZ = static_cast<std::int16_t>(z);
    }
    if (player->inVoid == 0)
        player->AddToDrawList();
    WorldView::InvalidateScreen();
    player->FixDrawVals();
    WorldView::CalcPopAltitude();
}

// dir counts from 0 here, unlike in Move_Player. No request is sent: the entry is queued and
// acknowledged at once, so the map moves now and the animation follows. A full queue is emptied by
// Resync first, which makes room for the entry.
void MoveManager::ServerControlledMove(int dir)
{
    lastMoveTime = mainLoopSecs;
    if (fNoMove != 0)
        return;
    if (MoveQueueSize >= MAX_QUEUED)
        Resync();
    if (CApp::pSock == nullptr || pPlayerObject == nullptr)
        return;
    int direction = dir & DIRECTION_MASK;
    int newZ = 0;
    if (Is_Legal_Move(&direction, &newZ, 1) == 0)
        return;
    QueueEntry(direction, newZ, PointerSaysRun());
    AdvanceMoveNumber();
    Acknowledge(MoveQueueSize - 1);
}

void DoPlayerMove(unsigned char dir)
{
    MoveManager::ServerControlledMove(dir);
}

void MoveManager::Update()
{
    CPlayer* player = pPlayerObject;
    if (player == nullptr || WorldView::DeathFadeRuns())
        return;
    const MOVE_QUEUE_ENTRY* animated = AnimatedEntry();
    fPlyFalling = animated != nullptr && animated->falling != 0 ? 1 : 0;
    if (fPlyFalling != 0) {
        // The player still stands at the old height here, since locZ changes only when the entry
        // completes.
        fromZ = player->locZ;
        toZ = animated->targetZ;
    }
    UpdateIdle(*player);
    // In GroupMode an entry is played only after it has been acknowledged.
    if (animated == nullptr || (GroupMode != 0 && animated->acknowledged == 0))
        return;
    AnimateFrame(*player);
}

void MoveManager::ResetAll()
{
    MoveQueueSize = MoveQueuePos = MoveNumber = 0;
    MoveFrame = MoveOffset = fRunning = 0;
    fNoMove = GroupMode = 0;
    waitingForMoveResponse = 0;
    fPlyFalling = 0;
    WorldView::SetStepOffset(0, 0);
}

void MoveManager::FixDrawOffsets(int dir, int frame)
{
    // A NUMFRAMES of 0 would divide by zero. Frame 3 of 6 in direction 1 gives b = 22 and the
    // offset (22, 0); in direction 0, a = 11 gives (11, -11).
    const int frames = std::max(NUMFRAMES, 1);
    const int a = HALF_STEP_PIXELS * frame / frames;
    const int b = FULL_STEP_PIXELS * frame / frames;
    const STEP_OFFSET& offset = STEP_OFFSETS[dir & DIRECTION_MASK];
    WorldView::SetStepOffset(offset.ax * a + offset.bx * b, offset.ay * a + offset.by * b);
}

// Null when everything queued has been played, even if answers are still due. The pointer leads
// into the queue, so it names another entry once RemoveEntry closes a gap.
const MOVE_QUEUE_ENTRY* MoveManager::AnimatedEntry()
{
    return MoveQueuePos < MoveQueueSize ? &MoveQueue[MoveQueuePos] : nullptr;
}
