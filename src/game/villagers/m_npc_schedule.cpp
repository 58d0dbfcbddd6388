// The villagers' daily schedules.
#include "m_npc_schedule.h"
#include "m_npc_record.h"
#include "m_npc_sick.h"
#include "camera_events/m_event.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "player_records/m_home_info_types.h"

namespace {

// Turns the time of day into what a villager is doing: out, in the house or asleep. A villager is
// bound to a record and to one of six day tables picked by its looks, and the manager then
// rewrites current_kind in the occupied records. The order is fixed: the table's kind, then a
// forced kind on top, then the sick villager kept in. Two event checks bypass this for the town
// and put everybody out.
constexpr s32 H = 3600, M = 60;

// kind, end of the period (seconds of the day, exclusive), walk-goal table.
constexpr mNPS_schedule_entry futsu_girl_schedule[9] = {
    {0, 30 * M, 1},      {1, 1 * H, 0},           {2, 5 * H, 0},
    {1, 5 * H + 30 * M, 0}, {0, 12 * H + 30 * M, 2}, {1, 13 * H, 0},
    {0, 19 * H + 30 * M, 3}, {1, 20 * H + 30 * M, 0}, {0, 24 * H, 1},
};
// As in the other tables, the first and last periods are one outing cut at midnight, so both name
// the same goal table, here 3.
constexpr mNPS_schedule_entry genki_girl_schedule[9] = {
    {0, 2 * H, 3},  {1, 2 * H + 30 * M, 0},  {2, 7 * H, 0},
    {1, 7 * H + 30 * M, 0}, {0, 13 * H, 3}, {1, 13 * H + 30 * M, 0},
    {0, 20 * H + 30 * M, 3}, {1, 21 * H + 30 * M, 0}, {0, 24 * H, 3},
};
constexpr mNPS_schedule_entry bonyari_boy_schedule[9] = {
    {0, 1 * H, 2},  {1, 1 * H + 30 * M, 0}, {2, 8 * H, 0},
    {1, 8 * H + 30 * M, 0}, {0, 12 * H, 4}, {1, 12 * H + 30 * M, 0},
    {0, 16 * H + 30 * M, 3}, {1, 17 * H + 30 * M, 0}, {0, 24 * H, 2},
};
constexpr mNPS_schedule_entry hakihaki_boy_schedule[9] = {
    {0, 1 * H + 30 * M, 5}, {1, 2 * H, 0},  {2, 6 * H + 30 * M, 0},
    {1, 7 * H, 0},  {0, 13 * H + 30 * M, 6}, {1, 14 * H, 0},
    {0, 17 * H + 30 * M, 7}, {1, 18 * H + 30 * M, 0}, {0, 24 * H, 5},
};
constexpr mNPS_schedule_entry kowai_boy_schedule[9] = {
    {0, 4 * H, 8},  {1, 4 * H + 30 * M, 0}, {2, 10 * H, 0},
    {1, 10 * H + 30 * M, 0}, {0, 14 * H + 30 * M, 8}, {1, 15 * H, 0},
    {0, 18 * H + 30 * M, 8}, {1, 19 * H + 30 * M, 0}, {0, 24 * H, 8},
};
constexpr mNPS_schedule_entry takabi_girl_schedule[9] = {
    {0, 3 * H, 9},  {1, 3 * H + 30 * M, 0}, {2, 9 * H, 0},
    {1, 9 * H + 30 * M, 0}, {0, 14 * H, 1}, {1, 14 * H + 30 * M, 0},
    {0, 21 * H + 30 * M, 7}, {1, 22 * H + 30 * M, 0}, {0, 24 * H, 9},
};

}  // namespace

// Indexed by id.looks, so the order of the rows matters. A looks value above 5 has no row, which
// both set functions check before they take an address.
const mNPS_schedule_table mNPS_schedule[6] = {
    {9, futsu_girl_schedule},   {9, genki_girl_schedule}, {9, bonyari_boy_schedule},
    {9, hakihaki_boy_schedule}, {9, kowai_boy_schedule},  {9, takabi_girl_schedule},
};

// Not a pure read: looking up the sick villager also changes its record and its in_house flag, so
// the caller sees it kept in even before the manager runs again.
Npc_schedule* mNPS_get_schedule_area(const Animal_info* villager) {
    for (Npc_schedule& record : common_data.npc_schedule) {
        if (record.villager != villager) continue;
        // The same two checks make the manager put everybody out; without them a lookup would pull
        // the sick villager back in.
        if (villager != nullptr && !mEv_CheckFirstJob() && !mEv_check_status(49, 1)) {
            const s32 sick = mNpc_GetSickAnimalIdx();
            if (sick >= 0 && sick < ANIMAL_NUM_MAX && villager == &Save_Get(animals)[sick]) {
                mNPS_set_sick_schedule(&record);
            }
        }
        return &record;
    }
    return nullptr;
}

// Takes a free record without looking for one the villager already has, so a second call would
// occupy a second record. mNPS_set_all_schedule_area makes that check first.
void mNPS_set_schedule_area(Animal_info* villager) {
    if (villager == nullptr || villager->id.looks > 5) return;
    Npc_schedule* record = mNPS_get_schedule_area(nullptr);
    if (record == nullptr) return;
    record->villager = villager;
    record->table = &mNPS_schedule[villager->id.looks];
    record->forced_counter = 0;
}

void mNPS_set_island_schedule_area(Animal_info* island_villager) {
    Npc_schedule& record = common_data.npc_schedule[mNPS_ISLAND_RECORD];
    // An occupied island record is left as it is; it has to be reset before another villager can
    // take it.
    if (island_villager == nullptr || record.villager != nullptr || island_villager->id.looks > 5) return;
    record.villager = island_villager;
    record.table = &mNPS_schedule[island_villager->id.looks];
    record.forced_counter = 0;
}

void mNPS_reset_schedule_area(const Animal_personal_id* id) {
    if (id == nullptr) return;
    // The identity is the first field of its villager record.
    const Animal_info* villager = reinterpret_cast<const Animal_info*>(id);
    // The match is by address, not by the contents of the id. The pointer must be to the id inside
    // the villager's own record; a copy of it frees nothing.
    for (Npc_schedule& record : common_data.npc_schedule) {
        if (record.villager == villager) record = Npc_schedule{};
    }
}

void mNPS_set_all_schedule_area(void) {
    for (Animal_info& a : Save_Get(animals)) {
        if (!mNpc_CheckFreeAnimalPersonalID(&a.id) && mNPS_get_schedule_area(&a) == nullptr) mNPS_set_schedule_area(&a);
    }
    // Gives the new records a kind at once instead of at the next regular run.
    mNPS_schedule_manager();
}

void mNPS_schedule_manager_sub(Npc_schedule* record) {
    const mNPS_schedule_table* table = record->table;
    if (table != nullptr && table->count > 0) {
        const s32 s = common_data.time.now_sec;
        // Ends are exclusive. In futsu_girl_schedule 12:30 is second 45000, equal to the fifth
        // entry's end, so the walk moves on to the sixth and gives kind 1. Stopping at count - 1
        // keeps the index inside the table for any time.
        s32 i = 0;
        while (i < table->count - 1 && s >= table->entries[i].end) i++;
        record->table_kind = static_cast<u8>(table->entries[i].kind);
    }
    // A counter of 3 forces the kind for three calls. The fourth goes back to table_kind, which
    // was kept up to date meanwhile.
    if (record->forced_counter > 0) {
        record->current_kind = record->forced_kind;
        record->forced_counter--;
    } else {
        record->current_kind = record->table_kind;
    }
}

void mNPS_set_sick_schedule(Npc_schedule* record) {
    if (record == nullptr || record->villager == nullptr) return;
    // Only being out is changed, so a sick villager still sleeps in its sleeping hours.
    if (record->current_kind == mNPS_KIND_FIELD) record->current_kind = mNPS_KIND_IN_HOUSE;
    record->villager->in_house = 1;
}

void mNPS_schedule_manager_sub0(void) {
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Npc_schedule& record = common_data.npc_schedule[i];
        // The forced counter is not touched, so a forced kind is paused here and later resumes
        // with the calls it had left.
        if (record.villager != nullptr) record.current_kind = mNPS_KIND_FIELD;
    }
}

void mNPS_schedule_manager_sub1(void) {
    const s32 sick = mNpc_GetSickAnimalIdx();
    const Animal_info* sick_villager = sick >= 0 && sick < ANIMAL_NUM_MAX ? &Save_Get(animals)[sick] : nullptr;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Npc_schedule& record = common_data.npc_schedule[i];
        if (record.villager == nullptr) continue;
        mNPS_schedule_manager_sub(&record);
        // Has to follow the call above, which writes current_kind anew and would send the sick
        // villager out again.
        if (record.villager == sick_villager) mNPS_set_sick_schedule(&record);
    }
}

void mNPS_island_schedule_manager(void) {
    Npc_schedule& record = common_data.npc_schedule[mNPS_ISLAND_RECORD];
    if (record.villager == nullptr) return;
    const Home_info* home = common_data.island_home;
    if (home != nullptr && mISL_GetNpcDayType(&home->island) == 2) {
        mNPS_schedule_manager_sub(&record);
    } else {
        record.current_kind = mNPS_KIND_FIELD;
    }
}

void mNPS_schedule_manager(void) {
    if (mEv_CheckFirstJob() == 1 || mEv_check_status(49, 1)) {
        mNPS_schedule_manager_sub0();
    } else {
        mNPS_schedule_manager_sub1();
    }
    // Outside the branch, so the island villager keeps its own rule even while the town's
    // villagers are all put out.
    mNPS_island_schedule_manager();
}
