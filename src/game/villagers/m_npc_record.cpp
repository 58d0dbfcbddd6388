// The villager records: identity, memory records, kept letters, whole-record
// clear and copy, and the searches and counts over the town's records.
#include "m_npc_record.h"
#include "frame/m_common_data.h"
#include "save/m_land.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Clears, copies, compares, searches and counts the villager records in the save data. A record
// counts as empty by its villager id: the clear routines set the id to 0, and the searches and
// counts test it through mNpc_CheckFreeAnimalPersonalID. Clearing a whole record is built from the
// smaller clears for identity, memories and kept letters. Index searches answer -1 when nothing
// matches, and the pointer versions answer nullptr. Island villagers are stored inside the homes
// and not in the town's array, so they have their own search and clear.
void mNpc_ClearBufSpace1(u8* buf, s32 len) { std::memset(buf, ' ', len); }

void mNpc_ClearAnimalPersonalID(Animal_personal_id* id) {
    // Runs before the fields are overwritten, because the schedule is looked up by the identity
    // being cleared.
    mNPS_reset_schedule_area(id);
    id->npc_id = 0;
    id->land_id = 0xFFFF;
    // One past the last real looks value, 5, so a cleared identity falls in no looks group.
    id->looks = 6;
    mLd_ClearLandName(id->land_name);
    std::memset(id->name, 0xBF, ANIMAL_NAME_LEN);
    id->name_id = 0;
}

s32 mNpc_CheckFreeAnimalPersonalID(const Animal_personal_id* id) { return !mNpc_IsVillagerId(id->npc_id); }

void mNpc_CopyAnimalPersonalID(Animal_personal_id* dst, const Animal_personal_id* src) {
    // A free source leaves dst as it was, so this copy cannot be used to empty an identity.
    if (dst == nullptr || src == nullptr || !mNpc_IsVillagerId(src->npc_id)) return;
    std::memcpy(dst, src, sizeof(*dst));
}

s32 mNpc_CheckCmpAnimalNameStr(const u8* a, const u8* b) { return std::memcmp(a, b, ANIMAL_NAME_LEN) == 0; }

s32 mNpc_CheckCmpAnimalPersonalID(const Animal_personal_id* a, const Animal_personal_id* b) {
    if (a == nullptr || b == nullptr) return 0;
    if (a->land_id != b->land_id || !mLd_CheckCmpLandName(a->land_name, b->land_name)) return 0;
    const bool added_a = mNpc_IsAddedId(a->npc_id), added_b = mNpc_IsAddedId(b->npc_id);
    // Two added villagers are matched by name and name_id, with npc_id ignored; the same villager
    // held under ids of two different slots still compares equal.
    if (added_a && added_b) return mNpc_CheckCmpAnimalNameStr(a->name, b->name) && a->name_id == b->name_id;
    if (added_a != added_b) return 0;
    return a->npc_id == b->npc_id && mNpc_CheckCmpAnimalNameStr(a->name, b->name);
}

void mNpc_ClearAnimalMail(Animal_mail* mail) {
    mail->type = 0xFF;
    mail->paper = 0;
    mail->present = 0;
    mNpc_ClearBufSpace1(mail->header, MAIL_HEADER_LEN);
    mNpc_ClearBufSpace1(mail->body, MAIL_BODY_LEN);
    mNpc_ClearBufSpace1(mail->footer, MAIL_FOOTER_LEN);
    mail->date.year = 0xFFFF;
    mail->date.month = 0xFF;
    mail->date.day = 0xFF;
}

// Empties one memory. The island variant differs only in the talk town's name, which becomes zero
// bytes and not the cleared town name.
static void mNpc_clear_memory(Animal_memory* m, bool island) {
    mPr_ClearPersonalID(&m->player);
    // All bytes 0xFF mean no talk has taken place; time_cleared in the removal code tests for
    // exactly this pattern.
    std::memset(&m->last_talk, 0xFF, sizeof(m->last_talk));
    if (island) {
        std::memset(m->talk_land_name, 0, sizeof(m->talk_land_name));
    } else {
        mLd_ClearLandName(m->talk_land_name);
    }
    m->talk_land_id = 0;
    m->talk_land_tune = 0;
    m->friendship = 0;
    // Drops the letter, good-letter, reply and sent-shirt bits and keeps the upper four: 0x1B
    // becomes 0x10, so a worn shirt stays marked.
    m->flags &= 0xF0;
    mNpc_ClearAnimalMail(&m->mail);
}

void mNpc_ClearAnimalMemory(Animal_memory* m, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (m != nullptr) mNpc_clear_memory(&m[i], false);
    }
}

void mNpc_ClearIslandAnimalMemory(Animal_memory* m, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (m != nullptr) mNpc_clear_memory(&m[i], true);
    }
}

void mNpc_CopyAnimalMemory(Animal_memory* dst, const Animal_memory* src) { std::memcpy(dst, src, sizeof(*dst)); }

static void mNpc_clear_info(Animal_info* a, bool island) {
    // Zeroing first gives the fields not named below, such as mood and relations, their empty
    // value. It has to come before the other steps, which write empty values that are not zero.
    std::memset(a, 0, sizeof(*a));
    mNpc_ClearAnimalPersonalID(&a->id);
    if (island) {
        mNpc_ClearIslandAnimalMemory(a->memory, ANIMAL_MEMORY_NUM);
    } else {
        mNpc_ClearAnimalMemory(a->memory, ANIMAL_MEMORY_NUM);
    }
    a->cloth = 0;
    a->home_unused = 0;
    // 0xFF in both block fields is part of the test in mNpc_CheckFreeAnimalInfo; leaving them at 0
    // would make a cleared record look taken.
    a->home_block_x = a->home_block_z = a->home_ut_x = a->home_ut_z = 0xFF;
    mNpc_ClearBufSpace1(a->word_ending, ANIMAL_WORD_ENDING_LEN);
    mQst_ClearContest(&a->contest);
    if (!island) {
        mLd_ClearLandName(a->previous_land_name);
        a->previous_land_id = 0;
    }
    a->unused_1500 = 0;
    a->in_house = 1;
    mPr_ClearPersonalID(&a->parent);
}

void mNpc_ClearAnimalInfo(Animal_info* a) { mNpc_clear_info(a, false); }

void mNpc_ClearIslandAnimalInfo(Animal_info* a) { mNpc_clear_info(a, true); }

void mNpc_ClearAnyAnimalInfo(Animal_info* a, s32 count) {
    for (s32 i = 0; i < count; i++) mNpc_ClearAnimalInfo(&a[i]);
}

// Stricter than the identity test: a record that has a house block but no villager id yet still
// counts as taken.
s32 mNpc_CheckFreeAnimalInfo(const Animal_info* a) {
    return a->home_block_x == 0xFF && a->home_block_z == 0xFF && !mNpc_IsVillagerId(a->id.npc_id);
}

s32 mNpc_GetFreeAnimalInfo(const Animal_info* a, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckFreeAnimalInfo(&a[i])) return i;
    }
    return -1;
}

// Clears the slot but does not reserve it. Until the caller writes an id or a house block, a
// second call answers the same index.
s32 mNpc_UseFreeAnimalInfo(Animal_info* a, s32 count) {
    const s32 idx = mNpc_GetFreeAnimalInfo(a, count);
    if (idx >= 0) mNpc_ClearAnimalInfo(&a[idx]);
    return idx;
}

void mNpc_CopyAnimalInfo(Animal_info* dst, const Animal_info* src) {
    if (dst != nullptr && src != nullptr) std::memcpy(dst, src, sizeof(*dst));
}

void mNpc_SetAnimalThisLand(Animal_info* a, s32 count) {
    for (s32 i = 0; i < count; i++) {
        // Free records keep their cleared town id and name.
        if (mNpc_CheckFreeAnimalPersonalID(&a[i].id)) continue;
        a[i].id.land_id = Save_Get(land_id);
        mLd_CopyLandName(a[i].id.land_name, Save_Get(land_name));
    }
}

// The parent is written once: a record that already names one is left alone, as is a free record
// or an empty player identity.
void mNpc_SetParentName(Animal_info* a, const Personal_id* player) {
    if (a == nullptr || player == nullptr || mNpc_CheckFreeAnimalPersonalID(&a->id)) return;
    if (mPr_NullCheckPersonalID(player) || !mPr_NullCheckPersonalID(&a->parent)) return;
    mPr_CopyPersonalID(&a->parent, player);
}

void mNpc_SetParentNameAllAnimal(void) {
    if (common_data.now_private == nullptr) return;
    for (Animal_info& a : Save_Get(animals)) mNpc_SetParentName(&a, &common_data.now_private->personal_id);
}

s32 mNpc_SearchAnimalinfo(const Animal_info* a, u16 npc_id, s32 count) {
    // Runs from the end, so with duplicate ids the highest index wins. An npc_id of 0 matches
    // cleared records, so callers looking for a villager must pass a real id.
    for (s32 i = count - 1; i >= 0; i--) {
        if (a[i].id.npc_id == npc_id) return i;
    }
    return -1;
}

Animal_info* mNpc_GetAnimalInfoP(u16 npc_id) {
    const s32 idx = mNpc_SearchAnimalinfo(Save_Get(animals), npc_id, ANIMAL_NUM_MAX);
    return idx >= 0 ? &Save_Get(animals)[idx] : nullptr;
}

// A free identity is turned away before the loop, and the first match from the front is answered.
s32 mNpc_SearchAnimalPersonalID_com(const Animal_personal_id* id, const Animal_info* a, s32 count) {
    if (id == nullptr || mNpc_CheckFreeAnimalPersonalID(id)) return -1;
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckCmpAnimalPersonalID(id, &a[i].id)) return i;
    }
    return -1;
}

s32 mNpc_SearchAnimalPersonalID(const Animal_personal_id* id) {
    return mNpc_SearchAnimalPersonalID_com(id, Save_Get(animals), ANIMAL_NUM_MAX);
}

// The island villager of house h, as the island record holds it.
static const Animal_info* mNpc_island_animal(s32 house) {
    return &Save_Get(homes)[house].island.animal;
}

// Answers the house number, 0-3. A villager id is compared directly, an npc_id of 0 searches by
// name_id instead, and any other id finds nothing.
s32 mNpc_SearchIslandAnimalinfo(u16 npc_id, u8 name_id) {
    for (s32 h = 0; h < 4; h++) {
        const Animal_info* a = mNpc_island_animal(h);
        if (mNpc_CheckFreeAnimalPersonalID(&a->id)) continue;
        if (mNpc_IsVillagerId(npc_id)) {
            if (a->id.npc_id == npc_id) return h;
        } else if (npc_id == 0 && a->id.name_id == name_id) {
            return h;
        }
    }
    return -1;
}

// Draws one random resident who is neither in the exclusion list nor, when block_test is set, at
// home in the given block. The pool size is counted first, then the second loop walks to the drawn
// rank. Both must apply the same conditions, or the rank could run past the end. The count takes
// each active exclusion to be a different resident.
Animal_info* mNpc_GetOtherAnimalPersonalIDOtherBlock(const Animal_personal_id* exclude, s32 exclude_count,
                                                     s32 block_x, s32 block_z, s32 block_test) {
    // The active array below has room for 14 entries.
    if (exclude_count > 14) return nullptr;
    if (exclude == nullptr) exclude_count = 0;
    Animal_info* animals = Save_Get(animals);
    const s32 living = mNpc_GetAnimalNum();
    // Free records carry 0xFF as their block, so a block of 255 turns the test off and does not
    // match them.
    const bool test = block_test && block_x != 255 && block_z != 255;
    bool active[14] = {};
    s32 excluded = 0;
    for (s32 i = 0; i < exclude_count; i++) {
        active[i] = !mNpc_CheckFreeAnimalPersonalID(&exclude[i]);
        if (active[i]) excluded++;
    }
    s32 in_block = 0;
    if (test) {
        for (s32 r = 0; r < ANIMAL_NUM_MAX; r++) {
            if (animals[r].home_block_x != block_x || animals[r].home_block_z != block_z) continue;
            in_block++;
            for (s32 i = 0; i < exclude_count; i++) {
                if (active[i] && mNpc_CheckCmpAnimalPersonalID(&exclude[i], &animals[r].id)) {
                    // A villager both excluded and in the block is already part of in_block, so
                    // the exclusion is dropped to avoid subtracting it twice. With 10 residents, 2
                    // exclusions and 3 in the block, one of them excluded, the pool is 10 - 1 - 3
                    // = 6.
                    active[i] = false;
                    excluded--;
                    break;
                }
            }
        }
    }
    if (excluded + in_block >= living) return nullptr;
    s32 rank = static_cast<s32>(fqrand() * static_cast<f32>(living - excluded - in_block));
    for (s32 r = 0; r < ANIMAL_NUM_MAX; r++) {
        Animal_info* a = &animals[r];
        if (mNpc_CheckFreeAnimalPersonalID(&a->id)) continue;
        if (test && a->home_block_x == block_x && a->home_block_z == block_z) continue;
        bool skip = false;
        for (s32 i = 0; i < exclude_count && !skip; i++) {
            skip = active[i] && mNpc_CheckCmpAnimalPersonalID(&exclude[i], &a->id);
        }
        if (skip) continue;
        if (rank-- == 0) return a;
    }
    return nullptr;
}

Animal_info* mNpc_GetOtherAnimalPersonalID(const Animal_personal_id* exclude, s32 exclude_count) {
    return mNpc_GetOtherAnimalPersonalIDOtherBlock(exclude, exclude_count, 255, 255, 0);
}

s32 mNpc_GetAnimalNum(void) {
    s32 n = 0;
    for (const Animal_info& a : Save_Get(animals)) {
        if (!mNpc_CheckFreeAnimalPersonalID(&a.id)) n++;
    }
    return n;
}

s32 mNpc_GetSameLooksNum(u8 looks) {
    if (looks > 5) return 0;
    s32 n = 0;
    for (const Animal_info& a : Save_Get(animals)) {
        // No free check is needed here: cleared records have looks 6, which the range test above
        // rejects.
        if (a.id.looks == looks) n++;
    }
    return n;
}

s32 mNpc_GetSameRaceNum(u8 race) {
    if (race >= 32) return 0;
    s32 n = 0;
    for (const Animal_info& a : Save_Get(animals)) {
        // Cleared records have race 0, so without the free check they would be counted as that
        // race.
        if (!mNpc_CheckFreeAnimalPersonalID(&a.id) && a.race == race) n++;
    }
    return n;
}
