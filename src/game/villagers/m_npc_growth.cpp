// The villagers of a new town and the town's population growth.
#include "m_npc_growth.h"
#include "m_npc_house.h"
#include "m_npc_remove.h"
#include "m_npc_default.h"
#include "m_npc_friendship.h"
#include "m_npc_name.h"

#include "frame/m_common_data.h"
#include "frame/data_objects.h"
#include "field/m_field_assessment.h"
#include "save/m_land.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Sets up a new town's villager records, decides when another villager moves in and who it is, and
// picks and registers the summer-camp visitor. Growth runs from mNpc_Grow: mNpc_CheckGrow gates
// it, a looks value is chosen, and mNpc_SetGrowNpc fills a free record. The camp path shares
// mNpc_GrowLooksNpcIdx and the have-appeared marks, so a visitor picked there is passed over by
// later draws while its mark stands. This table holds percentages, indexed by field rank 0 to 6.
const u8 npc_grow_prob[7] = {40, 50, 60, 70, 80, 90, 100};

namespace {

// An unset stamp has 0xFF in all its bytes; a single differing byte makes it count as a real time.
bool time_cleared(const lbRTC_time& t) {
    const u8* b = reinterpret_cast<const u8*>(&t);
    for (size_t i = 0; i < sizeof t; i++) {
        if (b[i] != 0xFF) return false;
    }
    return true;
}

}  // namespace

void mNpc_InitNpcAllInfo(s32) {
    Save_Set(now_npc_max, 6);
    Save_Set(remove_animal_no, 255);
    mNpc_InitRemoveHistory();
    mNpc_ClearAnimalPersonalID(&Save_Get(last_remove_animal));
    std::memset(Save_Get(last_remove_land_name), ' ', LAND_NAME_LEN);
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    // The records are cleared first, since this fills them for the six starting villagers; names
    // are set last, once the ids are in place.
    mNpc_DecideLivingNpcMax(Save_Get(animals), 6);
    mNpc_SetNpcNameID(Save_Get(animals), ANIMAL_NUM_MAX);
}

s32 mNpc_CheckGrowFieldRank(void) {
    const s32 rank = mFAs_GetFieldRank();
    if (rank < 0 || rank > 6) return 0;
    // The draw is cut to a whole percentage. At rank 2 the limit is 60, so a draw of 0.50 gives 50
    // and passes, while 0.75 gives 75 and fails.
    const s32 r = static_cast<s32>(fqrand() * 100.0f);
    return r < npc_grow_prob[rank] ? 1 : 0;
}

s32 mNpc_CheckGrow(void) {
    if (mNpc_GetAnimalNum() > 14) return 0;
    lbRTC_time& grow = Save_Get(grow_time);
    const lbRTC_time& now = common_data.time.now_time;
    // With no earlier stamp there is nothing to measure from, so the current time becomes the
    // start and nobody moves in on this call.
    if (time_cleared(grow)) {
        grow = now;
        return 0;
    }
    // The draw is made whatever the remaining tests answer.
    if (!mNpc_CheckGrowFieldRank()) return 0;
    s32 minutes = lbRTC_IntervalTime(&now, &grow);
    // A negative gap is measured again the other way round, so a clock set back still yields a
    // length of time to hold against the 1440 minutes of one day.
    if (minutes < 0) minutes = lbRTC_IntervalTime(&grow, &now);
    if (minutes < 1440) return 0;
    if (mLd_PlayerManKindCheck() != 0 || common_data.now_private == nullptr) return 0;
    return mNpc_CheckFriendAllAnimal(&common_data.now_private->personal_id) == 1 ? 1 : 0;
}

// Finds the looks fewest villagers have, among those with somebody left to appear. A single winner
// is returned as 0 to 5; a tie returns 6 and leaves the choice to the caller through the bits.
// With looks 1 and 4 tied, the bits are 0x12 and the count is 2.
s32 mNpc_GetMinLooks(u8* looks_bits, s32* count) {
    s32 min = 15;
    u8 bits = 0;
    s32 n_tied = 0;
    for (s32 l = 0; l < 6; l++) {
        if (mNpc_GetLooks2NotHaveAppearedNum(static_cast<u8>(l)) <= 0) continue;
        const s32 n = mNpc_GetSameLooksNum(static_cast<u8>(l));
        if (n < min) {
            min = n;
            bits = static_cast<u8>(1 << l);
            n_tied = 1;
        } else if (n == min) {
            bits |= static_cast<u8>(1 << l);
            n_tied++;
        }
    }
    // No looks has anyone left, so the marks are rebuilt from the present villagers and all six
    // looks are offered as a tie.
    if (n_tied == 0) {
        mNpc_ResetHaveAppeared_common(Save_Get(npc_have_appeared), Save_Get(animals));
        bits = 0x3F;
        n_tied = 6;
    }
    if (looks_bits != nullptr) *looks_bits = bits;
    if (count != nullptr) *count = n_tied;
    if (n_tied == 1) {
        for (s32 l = 0; l < 6; l++) {
            if ((bits >> l) & 1) return l;
        }
    }
    return 6;
}

s32 mNpc_GrowLooksNpcIdx(u8 looks) {
    if (looks > 5) return -1;
    s32 candidates[mNpc_DEFAULT_NUM];
    s32 count = 0;
    for (s32 n = 0; n < mNpc_DEFAULT_NUM; n++) {
        if (npc_looks_table[n] != looks) continue;
        if (mNpc_SearchAnimalinfo(Save_Get(animals), static_cast<u16>(0xE000 + n), ANIMAL_NUM_MAX) >= 0) continue;
        if (mNpc_GetHaveAppeared_idx(n)) continue;
        const s32 p = mNpc_GetDefGrowPermissionIdx(n);
        if (p != 0 && p != 1) continue;
        candidates[count++] = n;
    }
    if (count == 0) return -1;
    const s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    // The index is held to the last candidate should the scaled draw reach count.
    return candidates[r < count ? r : count - 1];
}

void mNpc_SetAnimalInfoNpcIdx(Animal_info* record, s32 number) {
    if (number < 0 || number >= mNpc_DEFAULT_NUM) return;
    mNpc_SetDefAnimal(record, static_cast<u16>(0xE000 + number), reinterpret_cast<const Npc_def*>(npc_def_list));
}

// Returns the record index, or -1 with no mark set when there is no free record or no candidate.
// The villager is marked only after its record is filled.
s32 mNpc_SetGrowNpc(s32 looks) {
    const s32 i = mNpc_UseFreeAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    if (i < 0) return -1;
    const s32 n = mNpc_GrowLooksNpcIdx(static_cast<u8>(looks));
    if (n < 0) return -1;
    Animal_info* a = &Save_Get(animals)[i];
    mNpc_SetAnimalInfoNpcIdx(a, n);
    mNpc_SetHaveAppeared(static_cast<u16>(0xE000 + n));
    a->arrival = 1;
    return i;
}

void mNpc_Grow(void) {
    if (!mNpc_CheckGrow()) return;
    mNpc_ResetHaveAppeared();
    // Stamped before the villager is placed, so an attempt that finds no record or candidate also
    // waits another day.
    Save_Get(grow_time) = common_data.time.now_time;
    u8 bits = 0;
    s32 n = 0;
    s32 looks = mNpc_GetMinLooks(&bits, &n);
    if (looks == 6) {
        const s32 s = mNpc_GetMinSex();
        if (s != 2) {
            u8 kept = 0;
            for (s32 l = 0; l < 6; l++) {
                if (((bits >> l) & 1) && mNpc_GetLooks2Sex(l) == s) kept |= static_cast<u8>(1 << l);
            }
            // The sex filter applies only if it leaves some looks; otherwise the whole tie stays
            // in the draw.
            if (kept != 0 && kept != bits) bits = kept;
        }
        s32 size = 0;
        for (s32 l = 0; l < 6; l++) size += (bits >> l) & 1;
        looks = 6;
        if (size > 0) {
            // Picks the r-th set bit. For bits 0x15 size is 3, and a draw of 0.5 gives r = 1,
            // which lands on looks 2.
            s32 r = static_cast<s32>(fqrand() * static_cast<f32>(size));
            for (s32 l = 0; l < 6; l++) {
                if (((bits >> l) & 1) && r-- == 0) {
                    looks = l;
                    break;
                }
            }
        }
    }
    if (looks > 5) looks = 0;
    const s32 i = mNpc_SetGrowNpc(looks);
    if (i < 0 || i >= ANIMAL_NUM_MAX) return;
    mNpc_SetNpcNameID(&Save_Get(animals)[i], 1);
    mNpc_AddNowNpcMax(&Save_Get(now_npc_max));
    mNpc_RenewRemoveHistory();
    pc_log("[PC] villagers: villager %04X moves in (record %d, looks %d); %d live here\n",
           static_cast<unsigned>(Save_Get(animals)[i].id.npc_id), static_cast<int>(i), static_cast<int>(looks),
           static_cast<int>(Save_Get(now_npc_max)));
}

s32 mNpc_DecideMaskNpc_summercamp(u16* out) {
    if (out == nullptr) return 0;
    *out = 0;
    mNpc_ResetHaveAppeared();
    s32 order[6];
    // Looks are tried in shuffled order until one yields a candidate, so one exhausted looks does
    // not end the search.
    mNpc_MakeRandTable(order, 6, 236);
    for (s32 k = 0; k < 6; k++) {
        const u8 looks = static_cast<u8>(order[k]);
        if (mNpc_GetLooks2NotHaveAppearedNum(looks) <= 0) continue;
        const s32 n = mNpc_GrowLooksNpcIdx(looks);
        if (n >= 0) {
            *out = static_cast<u16>(0xE000 + n);
            mNpc_SetHaveAppeared(*out);
            return 1;
        }
    }
    return 0;
}

s32 mNpc_RegistMaskNpc_summercamp(s16 npc_id, u16 villager_id, u16 cloth) {
    const s32 slot = mNpc_GetFreeMaskNpcIdx();
    if (slot < 0) return 0;
    // Zero means the villager's own cloth; a value outside the accepted ones becomes 0x2400.
    if (!(cloth == 0 || (cloth >= 0x2400 && cloth <= 0x24FE) || cloth == 0xFE23 || cloth == 0xFE24)) cloth = 0x2400;
    if ((villager_id >> 12) != 0xE) return 0;
    Mask_npc& m = common_data.mask_npc[slot];
    m.npc_id = static_cast<u16>(npc_id);
    m.animal_id = villager_id;
    m.kept = 0;
    m.exist = 1;
    mNpc_ClearAnimalInfo(&m.animal);
    mNpc_SetDefAnimal(&m.animal, villager_id, reinterpret_cast<const Npc_def*>(npc_def_list));
    mNpc_LoadNpcNameString(m.animal.id.name, villager_id & 0xFFF);
    m.cloth = cloth != 0 ? cloth : m.animal.cloth;
    if (cloth != 0) m.animal.cloth = cloth;
    // When the visitor has been met, its first memory is rebuilt for the current player, after the
    // defaults are in, because they would otherwise be written over it.
    if (common_data.summercamp_met == 1 && common_data.now_private != nullptr) {
        mNpc_ClearAnimalMemory(&m.animal.memory[0], 1);
        mNpc_SetAnimalMemory(&common_data.now_private->personal_id, &m.animal.id, &m.animal.memory[0]);
    }
    return 1;
}
