// Impatience, talk flags and action-talk bits of the villagers.
#include "m_npc_talk_info.h"
#include "m_npc.h"
#include "m_npc_record.h"
#include "m_npc_friendship.h"
#include "frame/m_common_data.h"
#include "field/m_field_move.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Tracks how often a villager has been talked to and how long it stays impatient, and keeps flags
// for single talk topics. mNpc_TalkEndMove counts a talk; at the temper's first threshold an
// unlock timer starts, which mNpc_TalkInfoMove counts down until the talk count is cleared. These
// counts live in this table by villager index. The bee, fish and insect flags sit in the npc list
// entries, and the action-talk bits in a villager's memory of one player. The debug pages at the
// end only read game data.
mNpc_TalkInfo_c l_npc_talk_info[mNpc_TALK_INFO_NUM];

// One row per looks value: the unlock time in frames, the talk count that makes the villager
// impatient, and the count at which it is over-impatient.
const mNpc_Temper_c l_npc_temper[6] = {
    {4000, 12, 15}, {3000, 10, 13}, {4000, 12, 15}, {4000, 10, 13}, {5000, 9, 12}, {5000, 9, 12},
};

namespace {
// Guards two tables at once: index for the talk info, looks for the tempers.
bool valid(s32 index, s32 looks) { return index >= 0 && index < mNpc_TALK_INFO_NUM && looks >= 0 && looks < 6; }

// Bits of talk_flags. The getters for fish and insects shift by 1 and 2, so a changed value here
// needs a changed shift there.
enum { TALK_BEE = 1, TALK_FISH = 2, TALK_INSECT = 4 };
}  // namespace

void mNpc_ClearTalkInfo(void) {
    for (mNpc_TalkInfo_c& e : l_npc_talk_info) e = {};
}

void mNpc_TimerCountDown(mNpc_TalkInfo_c* entry) {
    if (entry != nullptr && entry->talk_timer != 0) entry->talk_timer--;
}

// The unlock timer only runs within 1,000 frames of its reference, so a
// villager forgets its impatience only while the player moves about.
void mNpc_UnlockTimerCountDown(mNpc_TalkInfo_c* entry) {
    if (entry == nullptr) return;
    // With timer and reference at 4000 it runs down to 3000 and stops. Once mNpc_TalkInfoMove
    // moves the reference to 3000, it can run on to 2000.
    if (entry->unlock_timer != 0 && static_cast<s32>(entry->unlock_timer) > entry->unlock_ref - mNpc_TALK_TIMER) {
        entry->unlock_timer--;
    }
    // Has to follow the countdown in the same call. Otherwise the reference could be set to the
    // timer's 0 first, and the talk count would stay. A count below the impatience threshold has a
    // reference of 0 and is not cleared here.
    if (entry->unlock_timer == 0 && entry->unlock_ref != 0) {
        entry->talk_num = 0;
        entry->unlock_ref = 0;
    }
}

void mNpc_TalkInfoMove(void) {
    // Moving the reference before the countdown lets a stopped timer run again in this same frame.
    if (mFI_CheckPlayerWade(1)) {
        for (mNpc_TalkInfo_c& e : l_npc_talk_info) e.unlock_ref = e.unlock_timer;
    }
    for (mNpc_TalkInfo_c& e : l_npc_talk_info) {
        mNpc_TimerCountDown(&e);
        mNpc_UnlockTimerCountDown(&e);
    }
}

// Both values start equal, which opens the first stretch of 1,000 frames. Bad arguments leave both
// unchanged.
void mNpc_SetUnlockTimer(u16* unlock, u16* reference, s32 looks) {
    if (unlock == nullptr || reference == nullptr || looks < 0 || looks >= 6) return;
    *unlock = l_npc_temper[looks].unlock_time;
    *reference = l_npc_temper[looks].unlock_time;
}

void mNpc_CountTalkNum(s32 index, s32 looks) {
    if (!valid(index, looks)) return;
    mNpc_TalkInfo_c& e = l_npc_talk_info[index];
    if (e.talk_num >= l_npc_temper[looks].over_impatient || e.talk_timer == 0) return;
    e.talk_num++;
    // Every counted talk from the threshold on restarts the full time. For looks 0, talks 12 to 15
    // each set 4000 again; a 16th is not counted and leaves the timer running.
    if (e.talk_num >= l_npc_temper[looks].impatient) mNpc_SetUnlockTimer(&e.unlock_timer, &e.unlock_ref, looks);
}

// The timer is set before the talk is counted, so every talk counts: the
// count only stops at the over-impatience threshold.
void mNpc_TalkEndMove(s32 index, s32 looks) {
    if (!valid(index, looks)) return;
    l_npc_talk_info[index].talk_timer = mNpc_TALK_TIMER;
    mNpc_CountTalkNum(index, looks);
}

// Gives 1 from the first threshold on, so it does not separate impatient from over-impatient;
// mNpc_GetOverImpatient does.
s32 mNpc_CheckOverImpatient(s32 index, s32 looks) {
    if (!valid(index, looks)) return 0;
    return l_npc_talk_info[index].talk_num >= l_npc_temper[looks].impatient ? 1 : 0;
}

// Returns 2 for patient, 0 for impatient and 1 for over-impatient, so it cannot be used as a plain
// yes or no. For looks 1, 9 talks give 2, 10 give 0 and 13 give 1.
s32 mNpc_GetOverImpatient(s32 index, s32 looks) {
    if (!valid(index, looks)) return 2;
    const u8 n = l_npc_talk_info[index].talk_num;
    if (n < l_npc_temper[looks].impatient) return 2;
    return n >= l_npc_temper[looks].over_impatient ? 1 : 0;
}

// -128 stands for "no friendship to report": no actor, no current player, not a town villager, or
// a villager with no memory of this player.
s32 mNpc_GetActor2NowPlayerFriendship(const Actor* npc) {
    if (npc == nullptr || common_data.now_private == nullptr) return -128;
    const s32 idx = mNpc_SearchAnimalinfo(common_data.save.save.animals, npc->fg_name, ANIMAL_NUM_MAX);
    if (idx < 0) return -128;
    const Animal_info& a = common_data.save.save.animals[idx];
    const s32 m = mNpc_GetAnimalMemoryIdx(&common_data.now_private->personal_id, a.memory, ANIMAL_MEMORY_NUM);
    return m < 0 ? -128 : a.memory[m].friendship;
}

void mNpc_SetTalkBee(void) {
    // While the swelling is already there no flag is raised, so flags cleared in the meantime stay
    // cleared.
    if (common_data.player_bee_swell == 1) return;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (!mNpc_CheckFreeAnimalInfo(&common_data.save.save.animals[i])) common_data.npc_list[i].talk_flags |= TALK_BEE;
    }
    common_data.island_npc_list.talk_flags |= TALK_BEE;
}

void mNpc_ClearTalkBee(void) {
    // Free slots are cleared as well, and only the bee bit goes; the fish and insect bits stay.
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) common_data.npc_list[i].talk_flags &= ~TALK_BEE;
    common_data.island_npc_list.talk_flags &= ~TALK_BEE;
}

// A missing entry reads as 1, the same as a talk already done.
s32 mNpc_GetFishCompleteTalk(const Npc_list* entry) { return entry == nullptr ? 1 : (entry->talk_flags >> 1) & 1; }
s32 mNpc_GetInsectCompleteTalk(const Npc_list* entry) { return entry == nullptr ? 1 : (entry->talk_flags >> 2) & 1; }
void mNpc_SetFishCompleteTalk(Npc_list* entry) {
    if (entry != nullptr) entry->talk_flags |= TALK_FISH;
}
void mNpc_SetInsectCompleteTalk(Npc_list* entry) {
    if (entry != nullptr) entry->talk_flags |= TALK_INSECT;
}

// Returns 1 when the bit was stored. The range check also keeps the shift within the 32 bits of
// the mask.
s32 mNpc_SetActionTalkMemory(Animal_memory* memory, s32 n) {
    if (memory == nullptr || n < 0 || n > 31) return 0;
    memory->action_talk |= 1u << n;
    return 1;
}

void mNpc_UnsetActionTalkMemory(Animal_memory* memory, s32 n) {
    if (memory != nullptr && n >= 0 && n <= 31) memory->action_talk &= ~(1u << n);
}

s32 mNpc_CheckActionTalk(const Animal_memory* memory, s32 n) {
    if (memory == nullptr || n < 0 || n > 31) return 0;
    return (memory->action_talk >> n) & 1;
}

s32 mNpc_GetActionTalkNum(const Animal_memory* memory) {
    if (memory == nullptr) return 0;
    // Only the lowest mNpc_ACTION_TALK_BITS bits count. Higher ones, up to 31, can be set and
    // checked but do not add to the number.
    return __builtin_popcount(memory->action_talk & ((1u << mNpc_ACTION_TALK_BITS) - 1));
}

s32 mNpc_SetActionTalk(Animal_memory* memories, const Personal_id* player, s32 n) {
    if (memories == nullptr || player == nullptr) return 0;
    const s32 idx = mNpc_GetAnimalMemoryIdx(player, memories, ANIMAL_MEMORY_NUM);
    // A player the villager has no memory of gets 0; no memory is created for it.
    if (idx < 0) return 0;
    return mNpc_SetActionTalkMemory(&memories[idx], n);
}

// ---- debug pages: the villager last talked to ----

#include "services/gfxprint.h"

namespace {
s32 l_mnpc_animal_idx = -1;

const Animal_info* talked_animal(void) {
    if (l_mnpc_animal_idx >= 0 && l_mnpc_animal_idx < ANIMAL_NUM_MAX) return &common_data.save.save.animals[l_mnpc_animal_idx];
    return nullptr;
}
}  // namespace

// Only town villagers are noted; the pages show nothing for the island's.
void mNpc_SetTalkAnimalIdx_fdebug(const Animal_personal_id* id) {
    if (id == nullptr) return;
    // The search result is stored even when nobody was found. The range check in talked_animal
    // then gives null, so the page does not go on showing the previous villager.
    l_mnpc_animal_idx = mNpc_SearchAnimalPersonalID(id);
}

// Reduced to the player and the talked villager's seven memories.
void mNpc_PrintFriendship_fdebug(gfxprint* p) {
    if (p == nullptr) return;
    gfxprint_color(p, 250, 100, 170, 255);
    gfxprint_locate8x8(p, 3, 18);
    if (common_data.now_private != nullptr) {
        gfxprint_printf(p, "%4x ", common_data.now_private->personal_id.player_id);
    } else {
        gfxprint_printf(p, "**** ");
    }
    const Animal_info* a = talked_animal();
    if (a == nullptr) return;
    gfxprint_color(p, 50, 150, 50, 255);
    for (s32 i = 0; i < ANIMAL_MEMORY_NUM; i++) {
        // Four cells to a row, each nine characters wide like the printed text. Memory 5 lands at
        // column 12, row 20.
        gfxprint_locate8x8(p, 3 + (i % 4) * 9, 19 + i / 4);
        const Animal_memory& m = a->memory[i];
        if (mNpc_CheckFreeAnimalMemory(&m)) {
            gfxprint_printf(p, "**** *** ");
        } else {
            gfxprint_printf(p, "%4x %3d ", m.player.player_id, m.friendship);
        }
    }
}

// Reduced to the talked villager's relations with the others.
void mNpc_PrintRelation_fdebug(gfxprint* p) {
    if (p == nullptr) return;
    const Animal_info* a = talked_animal();
    gfxprint_color(p, 250, 250, 250, 255);
    if (a == nullptr) {
        gfxprint_locate8x8(p, 2, 14);
        gfxprint_printf(p, "no information -");
        return;
    }
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        // Two villagers to a row: number 7 goes to column 21, row 17.
        gfxprint_locate8x8(p, (i % 2) ? 21 : 2, 14 + i / 2);
        gfxprint_printf(p, "%2d %3d", i, a->relations[i]);
    }
}
