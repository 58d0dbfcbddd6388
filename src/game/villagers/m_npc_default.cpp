// Default villagers: fixed data by number, the villagers of a new town, the
// have-appeared bits, word endings, and the event and masked registrations.
#include "m_npc_default.h"
#include "frame/m_common_data.h"
#include "frame/data_objects.h"
#include "save/m_land.h"
#include "message/m_string.h"
#include "pc_data_objects.h"
#include "pc_port_services.h"
#include "m_npc.h"
#include "m_npc_added.h"
#include "libcq/qrand.h"

#include <cstring>

// The villagers' own data, as the disc image supplies it.
alignas(16) u8 npc_def_list[2056];
PC_DATA_OBJECT(npc_def_list);
alignas(16) u8 npc_md_list[472];
PC_DATA_OBJECT(npc_md_list);
// How freely each default villager appears: 0 may live in a new town or come later, 1 may only
// come later, and -1 is kept out of both.
alignas(16) s8 npc_grow_list[257];
PC_DATA_OBJECT(npc_grow_list);

// Looks by villager number, each from 0 to 5. mNpc_DecideLivingNpcMax uses the value directly as
// an index into an array of six, so a larger entry would write past its end.
const u8 npc_looks_table[257] = {
    2, 5, 0, 0, 1, 4, 1, 5, 3, 5, 5, 4, 1, 0, 0, 1,
    4, 5, 3, 4, 2, 2, 4, 1, 5, 4, 1, 3, 1, 2, 1, 4,
    2, 5, 0, 3, 4, 4, 2, 3, 0, 3, 2, 0, 3, 1, 5, 4,
    4, 5, 3, 0, 2, 0, 3, 1, 1, 5, 0, 1, 2, 3, 0, 2,
    0, 0, 2, 5, 1, 4, 3, 1, 2, 3, 2, 1, 2, 2, 3, 0,
    3, 4, 3, 1, 0, 2, 2, 4, 3, 2, 0, 3, 0, 3, 4, 2,
    5, 5, 4, 3, 4, 2, 1, 0, 2, 1, 0, 3, 5, 0, 3, 0,
    5, 1, 0, 5, 5, 0, 4, 2, 5, 1, 2, 3, 3, 3, 1, 0,
    2, 1, 4, 1, 4, 5, 4, 0, 3, 1, 5, 4, 4, 3, 5, 3,
    3, 0, 4, 2, 2, 5, 5, 3, 1, 2, 2, 4, 5, 3, 0, 3,
    4, 1, 2, 4, 0, 1, 1, 3, 3, 2, 3, 4, 5, 0, 2, 0,
    1, 5, 4, 4, 5, 1, 3, 4, 1, 4, 5, 4, 2, 5, 4, 2,
    4, 2, 3, 5, 2, 0, 5, 4, 1, 5, 0, 0, 5, 5, 1, 0,
    5, 4, 0, 1, 0, 5, 3, 1, 5, 4, 0, 3, 3, 2, 1, 4,
    2, 1, 5, 1, 0, 2, 4, 0, 1, 3, 5, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    1,
};

static const u8 l_no_ending_npc_ending[ANIMAL_WORD_ENDING_LEN] = {0xD3, 0xAF, 0x9D, 0x20};

// Lays Npc_def rows over the raw bytes without checking the number; callers limit it first. The
// 16-bit fields are still in the data's byte order and have to pass through pc_host16 on each
// read.
static const Npc_def* npc_def(s32 number) { return reinterpret_cast<const Npc_def*>(npc_def_list) + number; }

const u8* mNpc_GetDefaultWordEnding(void) { return l_no_ending_npc_ending; }

// A villager with a flea on it speaks one of these sixteen endings instead.
static u8 l_nomi_npc_ending[ANIMAL_WORD_ENDING_LEN];
// The endings are consecutive strings, 1848 to 1863.
enum { mNpc_FLEA_ENDING_STR = 1848, mNpc_FLEA_ENDING_NUM = 16 };

// 32 is one past the last race and stands for "no race", so a caller has to test for it before
// indexing a table of 32 rows.
s32 mNpc_GetRace(const Actor* npc) {
    const Animal_info* a = mNpc_NpcAnimalInfo(npc);
    if (a == nullptr || !mNpc_IsVillagerId(npc->fg_name)) return 32;
    return a->race;
}

// The insect is tested before the villager's own ending, so it wins while it is there. An actor
// with neither gets the default ending.
const u8* mNpc_GetWordEnding(const Actor* npc) {
    const u8* ending = l_no_ending_npc_ending;
    const Npc_actor* n = mNpc_NpcActor(npc);
    if (n != nullptr && n->insect != nullptr) {
        // Picks 0 to 15 and relies on fqrand staying below 1. The draw is repeated on each call,
        // so the ending can change from one line to the next. The string lands in one shared
        // buffer, which the next such call overwrites.
        const s32 pick = static_cast<s32>(fqrand() * static_cast<f32>(mNpc_FLEA_ENDING_NUM));
        mString_Load_StringFromRom(l_nomi_npc_ending, ANIMAL_WORD_ENDING_LEN, mNpc_FLEA_ENDING_STR + pick);
        ending = l_nomi_npc_ending;
    } else if (n != nullptr && n->animal_info != nullptr) {
        ending = n->animal_info->word_ending;
    }
    return pc_ko_word_ending(ending);
}

// Leaves the insect out, so a tag shows the villager's own ending and the call takes no random
// number.
const u8* mNpc_GetWordEnding_forTag(const Actor* npc) {
    const Animal_info* a = mNpc_NpcAnimalInfo(npc);
    return pc_ko_word_ending(a != nullptr ? a->word_ending : l_no_ending_npc_ending);
}

// Loads the ending again from its source instead of trusting the stored copy. Numbers above 256
// have no row in the default data and keep what they have.
void mNpc_ResetWordEnding(Actor* npc) {
    Animal_info* a = mNpc_NpcAnimalInfo(npc);
    if (a == nullptr || !mNpc_IsVillagerId(a->id.npc_id)) return;
    // An added villager's ending comes with its decoded record; without one
    // it stays as it is.
    if (mNpc_IsAddedId(a->id.npc_id)) {
        if (const Add_animal_info* rec = mAN_getP_animalInfo(a->id.npc_id))
            std::memcpy(a->word_ending, rec->word_ending, ANIMAL_WORD_ENDING_LEN);
        return;
    }
    const s32 number = a->id.npc_id & 0xFFF;
    if (number > 256) return;
    mString_Load_StringFromRom(a->word_ending, ANIMAL_WORD_ENDING_LEN, pc_host16(npc_def(number)->ending_str));
}

s32 mNpc_GetLooks(u16 npc_id) {
    if (!mNpc_IsVillagerId(npc_id)) return 0;
    // An added villager's looks come with its decoded record; until it is
    // decoded they read 0.
    if (mNpc_IsAddedId(npc_id)) {
        const Add_animal_info* rec = mAN_getP_animalInfo(npc_id);
        return rec != nullptr ? rec->looks : 0;
    }
    return npc_looks_table[npc_id & 0xFF];
}

// For an added id, looks and def are not used; those values come from the decoded record. The name
// is not written for either kind, so a caller that needs it loads it separately, as
// mNpc_RegistMaskNpc does.
void mNpc_SetDefAnimalInfo(Animal_info* a, u16 npc_id, u8 looks, const Npc_def* def) {
    if (!mNpc_IsVillagerId(npc_id)) return;
    if (mNpc_IsAddedId(npc_id)) {
        mAN_set_def_animalInfo(a, npc_id);
    } else {
        a->id.npc_id = npc_id;
        a->id.looks = looks;
        a->cloth = pc_host16(def->cloth);
        a->umbrella = def->umbrella;
        a->race = def->race;
        mString_Load_StringFromRom(a->word_ending, ANIMAL_WORD_ENDING_LEN, pc_host16(def->ending_str));
    }
    a->id.land_id = Save_Get(land_id);
    mLd_CopyLandName(a->id.land_name, Save_Get(land_name));
}

// Number 256 is the last with an entry in the looks table. A higher one leaves the record
// untouched, without any sign to the caller.
void mNpc_SetDefAnimal(Animal_info* a, u16 npc_id, const Npc_def* table) {
    const s32 number = npc_id & 0xFFF;
    if (number > 256) return;
    mNpc_SetDefAnimalInfo(a, npc_id, npc_looks_table[number], &table[number]);
}

void mNpc_SetDefAnimal_name(Animal_info* a, u16 npc_id) {
    mNpc_SetDefAnimal(a, npc_id, reinterpret_cast<const Npc_def*>(npc_def_list));
}

// True for a default villager whose number is below mNpc_DEFAULT_NUM. The number may be written
// even when the answer is false, so callers use it only after true.
static bool mNpc_default_number(const Animal_info* a, s32* number) {
    if (!mNpc_IsVillagerId(a->id.npc_id) || mNpc_IsAddedId(a->id.npc_id)) return false;
    *number = a->id.npc_id & 0xFFF;
    return *number < mNpc_DEFAULT_NUM;
}

// The decoded record of an added villager's record, or null.
static const Add_animal_info* mNpc_added_record(const Animal_info* a) {
    return mNpc_IsAddedId(a->id.npc_id) ? mAN_getP_animalInfo(a->id.npc_id) : nullptr;
}

// Default villagers are answered from the fixed rows and added ones from their decoded record. 0
// is also the answer when neither exists.
u8 mNpc_GetDefAnimalClothLAttr(const Animal_info* a) {
    s32 n;
    if (mNpc_default_number(a, &n)) return npc_def(n)->cloth_taste_low;
    const Add_animal_info* rec = mNpc_added_record(a);
    return rec != nullptr ? rec->cloth_taste_l : 0;
}

u8 mNpc_GetDefAnimalClothHAttr(const Animal_info* a) {
    s32 n;
    if (mNpc_default_number(a, &n)) return npc_def(n)->cloth_taste_high;
    const Add_animal_info* rec = mNpc_added_record(a);
    return rec != nullptr ? rec->cloth_taste_h : 0;
}

void mNpc_SetDefAnimalCloth(Animal_info* a) {
    s32 n;
    if (mNpc_default_number(a, &n)) {
        a->cloth = pc_host16(npc_def(n)->cloth);
    } else if (const Add_animal_info* rec = mNpc_added_record(a)) {
        a->cloth = static_cast<u16>(0x2400 + rec->cloth_no);
    } else {
        return;
    }
    // Reached only when a shirt was set, so the design resets along with it; a villager without a
    // source keeps both as they were.
    a->cloth_design = 0xFF;
}

void mNpc_SetDefAnimalUmbrella(Animal_info* a) {
    s32 n;
    if (mNpc_default_number(a, &n)) {
        a->umbrella = npc_def(n)->umbrella;
    } else if (const Add_animal_info* rec = mNpc_added_record(a)) {
        a->umbrella = rec->umbrella;
    }
}

// A position outside the list reads as 1, which mNpc_may_come accepts, so callers that walk
// villagers have to stay within the list themselves.
s32 mNpc_GetDefGrowPermission(s32 pos, const s8* list, s32 len) { return pos >= 0 && pos < len ? list[pos] : 1; }

s32 mNpc_GetDefGrowPermissionIdx(s32 number) {
    return mNpc_GetDefGrowPermission(number, npc_grow_list, mNpc_DEFAULT_NUM);
}

s32 mNpc_GetDefGrowPermissionName(u16 npc_id) {
    if (!mNpc_IsVillagerId(npc_id)) return -1;
    return mNpc_GetDefGrowPermissionIdx(npc_id & 0xFFF);
}

void mNpc_SetHaveAppeared(u16 npc_id) {
    if (!mNpc_IsVillagerId(npc_id)) return;
    const s32 n = npc_id & 0xFFF;
    // One bit per villager, eight to a byte: number 21 is bit 5 of byte 2, since 21 >> 3 = 2 and
    // 21 & 7 = 5. The 32 bytes cover numbers 0 to 255, and higher ones are not recorded.
    if (n < 256) Save_Get(npc_have_appeared)[n >> 3] |= static_cast<u8>(1 << (n & 7));
}

s32 mNpc_GetHaveAppeared_idx(s32 number) {
    // Numbers without a bit count as having appeared, so they are not taken for villagers still to
    // come.
    if (number < 0 || number >= 256) return 1;
    return (Save_Get(npc_have_appeared)[number >> 3] >> (number & 7)) & 1;
}

static bool mNpc_may_come(s32 number) {
    const s32 p = mNpc_GetDefGrowPermissionIdx(number);
    return p == 0 || p == 1;
}

// Counts the default villagers of one looks who have not yet appeared and whose permission is 0 or
// 1. Zero means that kind is used up until the bits are reset.
s32 mNpc_GetLooks2NotHaveAppearedNum(u8 looks) {
    if (looks > 5) return 0;
    s32 n = 0;
    for (s32 i = 0; i < mNpc_DEFAULT_NUM; i++) {
        if (npc_looks_table[i] == looks && !mNpc_GetHaveAppeared_idx(i) && mNpc_may_come(i)) n++;
    }
    return n;
}

// After emptying the 32 bytes it marks the present residents again; without that step a villager
// still living in town would count as one yet to come.
void mNpc_ResetHaveAppeared_common(u8* bits, const Animal_info* a) {
    std::memset(bits, 0, 32);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (mNpc_CheckFreeAnimalInfo(&a[i])) continue;
        const s32 n = a[i].id.npc_id & 0xFFF;
        if (mNpc_IsVillagerId(a[i].id.npc_id) && n < 256) bits[n >> 3] |= static_cast<u8>(1 << (n & 7));
    }
}

// Starts a new round once each villager that may come has appeared. While even one is left,
// nothing changes. Those with other permissions are ignored here, as they would hold the round
// open for good.
void mNpc_ResetHaveAppeared(void) {
    for (s32 i = 0; i < mNpc_DEFAULT_NUM; i++) {
        if (mNpc_may_come(i) && !mNpc_GetHaveAppeared_idx(i)) return;
    }
    mNpc_ResetHaveAppeared_common(Save_Get(npc_have_appeared), Save_Get(animals));
}

// Starts from 0, 1, 2 and so on and only swaps, so each number stays in the table exactly once;
// drawing the same place twice changes nothing. When swaps are asked for, count must be above 0.
void mNpc_MakeRandTable(s32* values, s32 count, s32 swaps) {
    for (s32 i = 0; i < count; i++) values[i] = i;
    for (s32 k = 0; k < swaps; k++) {
        const s32 a = static_cast<s32>(fqrand() * static_cast<f32>(count));
        const s32 b = static_cast<s32>(fqrand() * static_cast<f32>(count));
        const s32 t = values[a];
        values[a] = values[b];
        values[b] = t;
    }
}

// Fills a new town from a shuffled list, giving each looks at most once among those it picks; that
// is why the count is held to 6. Numbers 2 and 3 both have looks 0, so if 2 is drawn first, 3 is
// passed over.
void mNpc_DecideLivingNpcMax(Animal_info* a, u8 count) {
    if (count > 6) count = 6;
    s32 numbers[mNpc_DEFAULT_NUM];
    mNpc_MakeRandTable(numbers, mNpc_DEFAULT_NUM, mNpc_DEFAULT_NUM);
    bool used[6] = {};
    s32 record = 0;
    for (s32 i = 0; i < mNpc_DEFAULT_NUM && count != 0; i++) {
        // A record already taken is stepped over and still uses up one of the count, so count is
        // the total wanted and not the number of additions.
        if (a[record].id.npc_id != 0) {
            record++;
            count--;
            continue;
        }
        const s32 n = numbers[i];
        const s32 permission = mNpc_GetDefGrowPermissionIdx(n);
        const u8 looks = npc_looks_table[n];
        if (permission == 0 && !used[looks]) {
            // 0xE000 with the number in the low 12 bits is a default villager's id: number 21
            // gives 0xE015.
            mNpc_SetDefAnimal_name(&a[record], static_cast<u16>(0xE000 | n));
            used[looks] = true;
            mNpc_SetHaveAppeared(static_cast<u16>(0xE000 | n));
            record++;
            count--;
        } else if (permission == -1) {
            // Villagers kept out of town that the walk meets are marked as having appeared,
            // although they were not placed.
            mNpc_SetHaveAppeared(static_cast<u16>(0xE000 | n));
        }
    }
}

// The list must hold ANIMAL_NUM_MAX entries. Each record is cleared first, so an entry that is not
// a villager leaves an empty record and nothing of the previous resident.
void mNpc_SetAnimalTitleDemo(const mNpc_title_demo_entry* list, Animal_info* a) {
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        mNpc_ClearAnimalInfo(&a[i]);
        if (!mNpc_IsVillagerId(list[i].npc_id)) continue;
        mNpc_SetDefAnimal_name(&a[i], list[i].npc_id);
        a[i].home_unused = 0;
        a[i].home_block_x = static_cast<u8>(list[i].block_x);
        a[i].home_block_z = static_cast<u8>(list[i].block_z);
        a[i].home_ut_x = static_cast<u8>(list[i].unit_x);
        a[i].home_ut_z = static_cast<u8>(list[i].unit_z);
    }
}

// ---- event and masked NPCs ----

static u16 mNpc_valid_cloth(u16 cloth) {
    // 0 passes through unchanged because mNpc_RegistMaskNpc reads it as "wear the villager's own
    // shirt". Anything else outside the accepted ids becomes 0x2400; 0x24FF, for example, is one
    // past the range.
    if (cloth == 0 || (cloth >= 0x2400 && cloth <= 0x24FE) || cloth == 0xFE23 || cloth == 0xFE24) return cloth;
    return 0x2400;
}

s32 mNpc_GetFreeEventNpcIdx(void) {
    for (s32 i = 0; i < mNpc_EVENT_NPC_NUM; i++) {
        if (!common_data.event_npc[i].exist) return i;
    }
    return -1;
}

// Returns 0 when the table is full. The same id can be registered twice, since nothing looks for
// it first; mNpc_GetSameEventNpc then finds the earlier place in the table.
s32 mNpc_RegistEventNpc(u16 npc_id, u16 looks_id, u16 animal_id, u16 cloth) {
    const s32 idx = mNpc_GetFreeEventNpcIdx();
    if (idx < 0) return 0;
    Event_npc& e = common_data.event_npc[idx];
    e.npc_id = npc_id;
    e.looks_id = looks_id;
    e.animal_id = animal_id;
    e.cloth = mNpc_valid_cloth(cloth);
    e.kept = 0;
    e.exist = 1;
    return 1;
}

// The pointer is compared with the table's own entries before anything is written, so null or a
// pointer from elsewhere does nothing. Zeroing also clears exist, which makes the place free
// again.
void mNpc_UnRegistEventNpc(Event_npc* e) {
    for (Event_npc& own : common_data.event_npc) {
        if (&own == e) std::memset(e, 0, sizeof(*e));
    }
}

void mNpc_ClearEventNpc(void) { std::memset(common_data.event_npc, 0, sizeof(common_data.event_npc)); }

Event_npc* mNpc_GetSameEventNpc(u16 npc_id) {
    for (Event_npc& e : common_data.event_npc) {
        if (e.exist && e.npc_id == npc_id) return &e;
    }
    return nullptr;
}

s32 mNpc_GetFreeMaskNpcIdx(void) {
    for (s32 i = 0; i < mNpc_MASK_NPC_NUM; i++) {
        if (!common_data.mask_npc[i].exist) return i;
    }
    return -1;
}

// When animal_id is a villager, the entry carries its own animal record, taken from the resident
// if there is one and otherwise built from the default data. For other ids the animal record is
// left as it was.
s32 mNpc_RegistMaskNpc(u16 npc_id, u16 animal_id, u16 cloth) {
    const s32 idx = mNpc_GetFreeMaskNpcIdx();
    if (idx < 0) return 0;
    Mask_npc& m = common_data.mask_npc[idx];
    const u16 valid = mNpc_valid_cloth(cloth);
    m.npc_id = npc_id;
    m.animal_id = animal_id;
    m.kept = 0;
    m.exist = 1;
    if (mNpc_IsVillagerId(animal_id)) {
        const Animal_info* resident = mNpc_GetAnimalInfoP(animal_id);
        if (resident != nullptr) {
            mNpc_CopyAnimalInfo(&m.animal, resident);
        } else {
            mNpc_ClearAnimalInfo(&m.animal);
            mNpc_SetDefAnimal_name(&m.animal, animal_id);
            // The name needs a step of its own, because mNpc_SetDefAnimal_name does not write it.
            mNpc_LoadNpcNameString(m.animal.id.name, animal_id & 0xFFF);
        }
        // The test uses the shirt as it was passed in: 0 takes the one from the animal record,
        // which is why that record has to be filled first.
        m.cloth = cloth == 0 ? m.animal.cloth : valid;
    } else {
        m.cloth = valid;
    }
    return 1;
}

// As with event entries, only a pointer into the table itself has an effect, and the zeroed entry
// can be handed out again.
void mNpc_UnRegistMaskNpc(Mask_npc* m) {
    for (Mask_npc& own : common_data.mask_npc) {
        if (&own == m) std::memset(m, 0, sizeof(*m));
    }
}

void mNpc_ClearMaskNpc(void) { std::memset(common_data.mask_npc, 0, sizeof(common_data.mask_npc)); }

Mask_npc* mNpc_GetSameMaskNpc(u16 npc_id) {
    for (Mask_npc& m : common_data.mask_npc) {
        if (m.exist && m.npc_id == npc_id) return &m;
    }
    return nullptr;
}
