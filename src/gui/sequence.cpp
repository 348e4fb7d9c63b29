#include "gui/sequence.h"

#include <algorithm>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "platform/soundmanager.h"
#include "world/mobile.h"
#include "world/objectmanager.h"

std::int32_t fSequencing = 0;
CSequence* curSeq = nullptr;

namespace {

constexpr float FULL_VOLUME = 1.0f;

// The sequences that play; each is freed when it ends or by ResetSequenceRecorder. Both lists are
// made before the program starts, so that they outlive every window of the exit chain whose
// effect still holds a sequence.
std::vector<CSequence*> playingSequences;
// The sequences whose awaited action has ended, to play on at the next tick.
std::vector<CSequence*> dueSequences;

std::vector<CSequence*>& PlayingSequences()
{
    return playingSequences;
}

std::vector<CSequence*>& DueSequences()
{
    return dueSequences;
}

void Forget(std::vector<CSequence*>& list, const CSequence* sequence)
{
    list.erase(std::remove(list.begin(), list.end(), sequence), list.end());
}

void ForgetPlaying(CSequence* sequence)
{
    Forget(PlayingSequences(), sequence);
    Forget(DueSequences(), sequence);
}

// The mobile a record names, or null when it has left the world (or is being released).
CMobile* SequenceMobile(std::uint32_t serial)
{
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    if (object == nullptr || !object->IsMobile() || object == DyingEffectMobile())
        return nullptr;
    return static_cast<CMobile*>(object);
}

std::uint32_t SerialOf(const CMobile* mobile)
{
    return mobile != nullptr ? mobile->serial : 0;
}

void Record(const animListType& record)
{
    if (curSeq != nullptr)
        curSeq->AddAnimation(record);
}

}  // namespace

CSequence::CSequence()
{
    EKReport::message("CSequence::CSequence(): begin.\n");
}

CSequence::~CSequence()
{
    ForgetPlaying(this);
}

bool CSequence::AddAnimation(const animListType& record)
{
    if (records.size() >= MAX_RECORDS) {
        if (!warnedFull)
            EKReport::warning("CSequence::AddAnimation: the sequence holds %zu records; later ones are dropped\n",
                              MAX_RECORDS);
        warnedFull = true;
        return false;
    }
    records.push_back(record);
    return true;
}

void CSequence::StartAnimation(std::size_t first)
{
    std::vector<CSequence*>& playing = PlayingSequences();
    if (std::find(playing.begin(), playing.end(), this) == playing.end())
        playing.push_back(this);
    current = first;
    PlayOn();
}

void CSequence::ContinueSequence()
{
    ++current;
    PlayOn();
}

// A loop, not a recursion: records that end at once (sounds, records whose mobile has left) are
// passed in place, and the sequence is touched no more once it has freed itself.
void CSequence::PlayOn()
{
    for (;;) {
        if (current >= records.size()) {
            if (repetitions <= 1 || records.empty()) {
                DeleteSequence(this);
                return;
            }
            --repetitions;
            current = 0;
        }
        if (StartRecord(records[current]))
            return;
        ++current;
    }
}

bool CSequence::StartRecord(const animListType& r)
{
    CMissileGump* effect = nullptr;
    switch (r.type) {
    case SEQ_AT_PLACE:
        effect = EK_NEW CMissileGump(r.from, r.graphic, r.speed, r.duration, r.backwards, r.bounce);
        effect->PutInGump(nullptr, 1);
        break;
    case SEQ_ON_MOBILE:
        if (CMobile* const on = SequenceMobile(r.source)) {
            effect = EK_NEW CMissileGump(on, r.graphic, r.speed, r.duration, r.backwards, r.bounce);
            effect->PutInGump(nullptr, 1);
        }
        break;
    case SEQ_LIGHTNING:
        if (CMobile* const on = SequenceMobile(r.source)) {
            effect = EK_NEW CMissileGump(on);
            effect->PutInGump(nullptr, 1);
        }
        break;
    case SEQ_PLACE_TO_PLACE:
        effect = CGumpManager::DoMissile(r.graphic, r.from, r.to, r.speed, r.fixedDirection, r.explode);
        break;
    case SEQ_PLACE_TO_MOBILE:
        if (CMobile* const to = SequenceMobile(r.target))
            effect = CGumpManager::DoMissile(r.graphic, r.from, to, r.speed, r.fixedDirection, r.explode);
        break;
    case SEQ_MOBILE_TO_PLACE:
        if (CMobile* const from = SequenceMobile(r.source))
            effect = CGumpManager::DoMissile(r.graphic, from, r.to, r.speed, r.fixedDirection, r.explode);
        break;
    case SEQ_MOBILE_TO_MOBILE: {
        CMobile* const from = SequenceMobile(r.source);
        CMobile* const to = SequenceMobile(r.target);
        if (from != nullptr && to != nullptr)
            effect = CGumpManager::DoMissile(r.graphic, from, to, r.speed, r.fixedDirection, r.explode);
        break;
    }
    case SEQ_MOBILE_ANIMATION:
        return StartMobileAnimation(r);
    case SEQ_SOUND:
        SoundManager::PlayLocalizedSound(r.sound, r.from.x, r.from.y, FULL_VOLUME, 0, 0, 0);
        return false;
    default:
        return false;
    }
    if (effect == nullptr)
        return false;
    effect->pSequence = this;
    return true;
}

// The action plays once, forwards, whatever the record carries: a sequence waits for its end.
// A mobile that gets no animating slot would never end it, so its record is passed.
bool CSequence::StartMobileAnimation(const animListType& r)
{
    CMobile* const mobile = SequenceMobile(r.source);
    if (mobile == nullptr)
        return false;
    mobile->StartAnimation(r.action, r.frameCount, r.delay, 1, 0, 0);
    if (mobile->animSlot < 0)
        return false;
    mobile->pWaitingSequence = this;
    return true;
}

void RecordEffect(const EFFECT_REQUEST& e)
{
    animListType r;
    r.graphic = e.graphic;
    r.speed = e.speed;
    r.duration = e.duration;
    r.backwards = e.backwards;
    r.bounce = e.bounce;
    r.fixedDirection = e.fixedDirection;
    r.explode = e.explode;
    r.source = SerialOf(e.source);
    r.target = SerialOf(e.target);
    r.from = e.sourcePos;
    r.to = e.targetPos;
    switch (e.kind) {
    case EFFECT_FLIGHT:
        if (e.source != nullptr)
            r.type = e.target != nullptr ? SEQ_MOBILE_TO_MOBILE : SEQ_MOBILE_TO_PLACE;
        else
            r.type = e.target != nullptr ? SEQ_PLACE_TO_MOBILE : SEQ_PLACE_TO_PLACE;
        break;
    case EFFECT_LIGHTNING:
        if (e.source == nullptr)
            return;
        r.type = SEQ_LIGHTNING;
        break;
    case EFFECT_AT_PLACE:
        r.type = SEQ_AT_PLACE;
        break;
    case EFFECT_ON_MOBILE:
        if (e.source == nullptr)
            return;
        r.type = SEQ_ON_MOBILE;
        break;
    default:
        return;
    }
    Record(r);
}

void RecordMobileAnimation(const CMobile* mobile, std::uint16_t action, std::uint16_t frames, std::uint16_t delay,
                           std::uint16_t repeatCount, std::uint16_t backwards, std::uint16_t repeat)
{
    animListType r;
    r.type = SEQ_MOBILE_ANIMATION;
    r.source = SerialOf(mobile);
    r.action = action;
    r.frameCount = frames;
    r.delay = delay;
    r.repeatCount = repeatCount;
    r.animBackwards = backwards;
    r.animRepeat = repeat;
    Record(r);
}

void RecordSound(std::uint16_t sound, Coords at)
{
    animListType r;
    r.type = SEQ_SOUND;
    r.sound = sound;
    r.from = at;
    Record(r);
}

void ContinueWaitingSequence(CSequence* sequence)
{
    std::vector<CSequence*>& due = DueSequences();
    if (sequence != nullptr && std::find(due.begin(), due.end(), sequence) == due.end())
        due.push_back(sequence);
}

void ContinueDueSequences()
{
    std::vector<CSequence*>& due = DueSequences();
    // Taken one at a time: playing on may free the sequence, or end another's wait.
    while (!due.empty()) {
        CSequence* const sequence = due.front();
        due.erase(due.begin());
        sequence->ContinueSequence();
    }
}

void DeleteSequence(CSequence* sequence)
{
    if (sequence == nullptr)
        return;
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (window->IsMissileGump() && static_cast<CMissileGump*>(window)->pSequence == sequence)
            static_cast<CMissileGump*>(window)->pSequence = nullptr;
    for (CMobile* m = CObjectManager::masterMobileList; m != nullptr; m = m->pNextMobile)
        if (m->pWaitingSequence == sequence)
            m->pWaitingSequence = nullptr;
    if (curSeq == sequence)
        curSeq = nullptr;
    delete sequence;
}

void ResetSequenceRecorder()
{
    fSequencing = 0;
    DeleteSequence(curSeq);
    // Each deletion leaves the list; take the last one each time.
    std::vector<CSequence*>& playing = PlayingSequences();
    while (!playing.empty())
        DeleteSequence(playing.back());
}
