// The sick villager's record and its daily steps. A dose raises the level by
// one at most once a day; two days without one lower it; the dose that would
// reach the top schedules the recovery, which the next game start carries out.
#include "m_npc_sick.h"

#include "frame/m_common_data.h"
#include "frame/play_neighbours.h"
#include "m_npc_record.h"
#include "m_quest.h"
#include "player_records/m_private.h"

#include <cstring>
#include "villagers/m_npc_record_types.h"

// Keeps one sickness record and moves it along by its level and its recovery_time.
// mNpc_InitSickAnimal starts it at level 1, doses raise the level, and mNpc_GetWorseSickAnimal
// lowers it. Somebody counts as sick while the id is in use and the level is below 5. Recovery
// takes two steps: the last dose only marks recovery_time as scheduled, and a later
// mNpc_HealingSick call replaces the mark with the current time.
const lbRTC_time mNpc_sick_clear_time = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFFFF};
const lbRTC_time mNpc_sick_zero_time = {0, 0, 0, 0, 0, 0, 0};

namespace {

const lbRTC_time& now() { return common_data.time.now_time; }

// Whether t is strictly later than ref, to the second.
bool later(const lbRTC_time& t, const lbRTC_time& ref) {
    // Ordered from the year down, so the first field that differs decides. Equal times give false,
    // which the callers treat like a clock that was set back.
    const s32 a[6] = {t.year, t.month, t.day, t.hour, t.min, t.sec};
    const s32 b[6] = {ref.year, ref.month, ref.day, ref.hour, ref.min, ref.sec};
    for (s32 i = 0; i < 6; i++) {
        if (a[i] != b[i]) return a[i] > b[i];
    }
    return false;
}

// The id alone is not enough: after a recovery the record keeps its id, with the level at 5, until
// it is cleared.
bool active(const Sick_animal* rec) {
    return !mNpc_CheckFreeAnimalPersonalID(&rec->id) && rec->level < mNpc_SICK_WELL;
}

bool scheduled(const Sick_animal* rec) { return mNpc_SickTimeIs(&rec->recovery_time, &mNpc_sick_zero_time); }

}  // namespace

s32 mNpc_SickTimeIs(const lbRTC_time* t, const lbRTC_time* code) {
    return std::memcmp(t, code, sizeof(lbRTC_time)) == 0 ? 1 : 0;
}

void mNpc_ClearSick(Sick_animal* rec) {
    if (rec == nullptr) return;
    // Zero is not the empty state: the level would read as the worst and recovery_time as
    // scheduled, hence the values set below.
    std::memset(rec, 0, sizeof(*rec));
    mNpc_ClearAnimalPersonalID(&rec->id);
    rec->fall_time = mNpc_sick_clear_time;
    rec->medicine_time = mNpc_sick_clear_time;
    rec->recovery_time = mNpc_sick_clear_time;
    mPr_ClearAnyPersonalID(rec->givers, mNpc_SICK_GIVERS);
    rec->recovering = 0;
    rec->given_today = 0;
    rec->level = mNpc_SICK_WELL;
}

void mNpc_HealSick(Sick_animal* rec) {
    mNpc_ClearSick(rec);
    // The medicine quest ends with the sickness.
    const s32 idx = mQst_GetOccuredContestIdx(8);
    if (idx >= 0 && idx < ANIMAL_NUM_MAX) mQst_ClearContest(&Save_Get(animals)[idx].contest);
}

void mNpc_InitSickAnimal(Sick_animal* rec, const Animal_personal_id* villager, const lbRTC_time* now_time) {
    if (rec == nullptr || villager == nullptr || now_time == nullptr) return;
    mNpc_ClearSick(rec);
    mNpc_CopyAnimalPersonalID(&rec->id, villager);
    rec->fall_time = *now_time;
    // No dose was given yet, but the count of days without one needs a start, so it begins when
    // the villager falls sick.
    rec->medicine_time = *now_time;
    // From here four doses without a relapse are needed: to 2, to 3, to 4, and the one that
    // schedules the recovery.
    rec->level = 1;
}

s32 mNpc_GetSickAnimalIdx_com(const Sick_animal* rec) {
    if (rec == nullptr || !active(rec)) return -1;
    return mNpc_SearchAnimalPersonalID_com(&rec->id, Save_Get(animals), ANIMAL_NUM_MAX);
}

s32 mNpc_GetSickAnimalIdx(void) { return mNpc_GetSickAnimalIdx_com(&Save_Get(sick_animal)); }

// Reads 5 when nobody is sick, so it needs no separate check.
s32 mNpc_GetSickLevel(void) { return Save_Get(sick_animal).level; }

s32 mNpc_CheckSickAnimal(const Animal_personal_id* id) {
    const Sick_animal* rec = &Save_Get(sick_animal);
    if (id == nullptr || !active(rec)) return 0;
    return mNpc_CheckCmpAnimalPersonalID(&rec->id, id) ? 1 : 0;
}

// Returns the level after the call even when the dose is refused, so the result alone does not
// tell whether the dose counted.
s32 mNpc_PrescribeForSickAnimal(Sick_animal* rec, const Personal_id* player, const lbRTC_time* now_time) {
    if (rec == nullptr) return mNpc_SICK_WELL;
    if (player == nullptr || now_time == nullptr || mPr_NullCheckPersonalID(player) || rec->given_today ||
        !active(rec) || scheduled(rec)) {
        return rec->level;
    }
    // The slot is the level before the dose; active() keeps it within 0 to 4. After a relapse, a
    // dose at the same level replaces the earlier giver.
    mPr_CopyPersonalID(&rec->givers[rec->level], player);
    rec->medicine_time = *now_time;
    rec->given_today = 1;
    rec->level++;
    // A dose at level 4 makes 5, schedules the recovery and goes back to 4. Left at 5, the record
    // would no longer be active and mNpc_HealingSick would return before carrying the recovery
    // out.
    if (rec->level >= mNpc_SICK_WELL) {
        mNpc_CompleteRecoverySickAnimal(rec);
        rec->level = mNpc_SICK_WELL - 1;
    }
    return rec->level;
}

void mNpc_CompleteRecoverySickAnimal(Sick_animal* rec) {
    if (rec == nullptr) return;
    rec->recovery_time = mNpc_sick_zero_time;
    rec->recovering = 0;
}

// Stays 1 after the recovery has taken place, since only the "none" value is excluded.
s32 mNpc_CheckSoonRecoverySick(const Sick_animal* rec) {
    return rec != nullptr && !mNpc_SickTimeIs(&rec->recovery_time, &mNpc_sick_clear_time) ? 1 : 0;
}

void mNpc_HealingSick(Sick_animal* rec) {
    if (mNpc_GetSickAnimalIdx_com(rec) == -1) return;
    const lbRTC_time& t = now();
    // A clock not past the time of falling sick, or ten days of sickness, clears the whole record,
    // even when a recovery is scheduled.
    if (!later(t, rec->fall_time) || lbRTC_GetIntervalDays(&rec->fall_time, &t) >= 10) {
        mNpc_HealSick(rec);
    } else if (scheduled(rec) && rec->recovering == 0) {
        rec->recovering = 1;
        // Level 5 makes the record inactive, so later calls return at the top. The givers remain
        // readable until the record is cleared.
        rec->level = mNpc_SICK_WELL;
        rec->recovery_time = t;
    }
}

void mNpc_GetWorseSickAnimal(Sick_animal* rec) {
    if (mNpc_GetSickAnimalIdx_com(rec) == -1) return;
    const lbRTC_time& t = now();
    if (mNpc_SickTimeIs(&rec->medicine_time, &mNpc_sick_clear_time) && lbRTC_GetIntervalDays(&rec->fall_time, &t) > 1) {
        rec->level = 0;
        rec->medicine_time = t;
        return;
    }
    if (later(t, rec->medicine_time)) {
        const s32 days = lbRTC_GetIntervalDays(&rec->medicine_time, &t);
        if (days >= 1) rec->given_today = 0;
        // One call takes off one level however long the gap: at level 3, five days after the last
        // dose, it drops to 2, and the next drop needs two more days.
        if (days >= 2) {
            if (rec->level > 0) rec->level--;
            rec->medicine_time = t;
        }
    } else {
        // The clock is not past the reference, so the level falls straight to 0 and counting
        // restarts from the present time.
        rec->level = 0;
        rec->medicine_time = t;
    }
}

s32 mNpc_CheckSickPersonalID(const Sick_animal* rec, const Personal_id* player) {
    // An empty player id is refused first, because unused giver slots are cleared ids too and
    // could match it.
    if (rec == nullptr || player == nullptr || mPr_NullCheckPersonalID(player)) return 0;
    for (const Personal_id& g : rec->givers) {
        if (mPr_CheckCmpPersonalID(&g, player)) return 1;
    }
    return 0;
}

s32 mNpc_CheckCmpSickAnimalName(const u8* name) {
    const Sick_animal* rec = &Save_Get(sick_animal);
    if (name == nullptr || !active(rec)) return 0;
    return mNpc_CheckCmpAnimalNameStr(rec->id.name, name) ? 1 : 0;
}

// Whether villager record `index` is the one sick now.
s32 mNpc_record_is_sick(s32 index) { return index >= 0 && mNpc_GetSickAnimalIdx() == index ? 1 : 0; }
