#pragma once
// Effect sequences: while the server records one (fSequencing), effects, mobile actions and
// sounds are appended to curSeq instead of being played; when the recording ends, the sequence
// plays its records one after another, each effect or action continuing the sequence when it
// ends, and repeats the whole list its repetition count of times before it frees itself.
//
// A sequence names its mobiles by serial and looks them up when a record plays: a mobile that
// left the world meanwhile makes its record be skipped. A playing sequence is referred to by
// exactly one effect window or mobile at a time (the one it waits for), and is known to the list
// of playing sequences until it ends or is reset.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/coords.h"

class CMobile;

// The record types of a sequence.
enum SequenceRecordType : std::int32_t {
    SEQ_AT_PLACE = 0,
    SEQ_ON_MOBILE = 1,
    SEQ_LIGHTNING = 2,
    SEQ_PLACE_TO_PLACE = 3,
    SEQ_PLACE_TO_MOBILE = 4,
    SEQ_MOBILE_TO_PLACE = 5,
    SEQ_MOBILE_TO_MOBILE = 6,
    SEQ_MOBILE_ANIMATION = 7,
    SEQ_SOUND = 8,
};

// One record: its type and the fields that type uses (the others stay 0).
struct animListType {
    std::int32_t type = SEQ_AT_PLACE;
    Coords from;              // the place of types 0, 3, 4 and of a sound
    Coords to;                // the target place of types 3 and 5
    std::uint32_t source = 0; // the mobile of types 1, 2, 5, 6, 7
    std::uint32_t target = 0; // the target mobile of types 4 and 6
    std::uint16_t graphic = 0;
    std::uint8_t speed = 0;
    std::uint8_t duration = 0;
    std::uint8_t backwards = 0;
    std::uint8_t bounce = 0;
    std::uint8_t fixedDirection = 0;
    std::uint8_t explode = 0;
    std::uint16_t action = 0;
    std::uint16_t frameCount = 0;
    std::uint16_t delay = 0;
    std::uint16_t repeatCount = 0;
    std::uint16_t animBackwards = 0;
    std::uint16_t animRepeat = 0;
    std::uint16_t sound = 0;
};

class CSequence {
public:
    // A sequence holds at most this many records; later ones are dropped with a warning.
    static constexpr std::size_t MAX_RECORDS = 1024;

    CSequence();
    virtual ~CSequence();
    CSequence(const CSequence&) = delete;
    CSequence& operator=(const CSequence&) = delete;

    // Appends a copy of the record; false (and nothing stored) once the sequence is full.
    bool AddAnimation(const animListType& record);
    // Starts playing at record `first`: the sequence joins the playing ones and frees itself
    // when its repetitions are played out (possibly before this returns: nothing may touch it
    // afterwards).
    void StartAnimation(std::size_t first);
    // The record that was waited for has ended: plays on from the next one. May free the
    // sequence.
    void ContinueSequence();

    bool Empty() const { return records.empty(); }
    std::size_t NumRecords() const { return records.size(); }

    std::uint8_t repetitions = 1;

private:
    // Plays records from `current` until one waits for its effect or animation; frees the
    // sequence at its end.
    void PlayOn();
    // True when the record started something that continues the sequence when it ends.
    bool StartRecord(const animListType& record);
    bool StartMobileAnimation(const animListType& record);

    std::vector<animListType> records;
    std::size_t current = 0;
    bool warnedFull = false;
};

// 1 while a sequence is recorded into curSeq.
extern std::int32_t fSequencing;
// The sequence being recorded, or null.
extern CSequence* curSeq;

// An effect as the effect packet names it, for recording (see CGumpManager::DoEffect).
struct EFFECT_REQUEST {
    std::uint8_t kind;
    CMobile* source;
    CMobile* target;
    std::uint16_t graphic;
    Coords sourcePos;
    Coords targetPos;
    std::uint8_t speed;
    std::uint8_t duration;
    std::uint8_t backwards;
    std::uint8_t bounce;
    std::uint8_t fixedDirection;
    std::uint8_t explode;
};
// Appends the effect to curSeq as the record type its kind and mobiles call for; an effect that
// needs a mobile it lacks, or of an unknown kind, is not recorded.
void RecordEffect(const EFFECT_REQUEST& effect);
// Appends a mobile action to curSeq.
void RecordMobileAnimation(const CMobile* mobile, std::uint16_t action, std::uint16_t frames, std::uint16_t delay,
                           std::uint16_t repeatCount, std::uint16_t backwards, std::uint16_t repeat);
// Appends a sound at a place to curSeq.
void RecordSound(std::uint16_t sound, Coords at);

// The mobile action a sequence waited for has ended (the mobiles' hook continueWaitingSequence):
// the sequence plays on at the next tick, away from the mobile's own code, which may be releasing
// the mobile.
void ContinueWaitingSequence(CSequence* sequence);
// Once per tick, before the windows animate: every sequence whose action ended plays on.
void ContinueDueSequences();

// Frees a sequence, first making the effect window or mobile that waits for it forget it.
void DeleteSequence(CSequence* sequence);
// Ends any recording and frees the sequence being recorded and every playing one (the world is
// left: a reset of the application or the return to the main menu).
void ResetSequenceRecorder();
