// Reserved quests of the day, first-job tasks, q-boxes, the weighted draw and
// the talk bits.
#include "m_quest_reserve.h"
#include "frame/m_common_data.h"
#include "m_npc_friendship.h"
#include "player_records/m_pockets.h"
#include "m_quest_items.h"
#include "actors/m_clip.h"
#include "m_npc.h"
#include "m_npc_name.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Plans which villager offers which quest and keeps the small states around it. The reservation
// table runs parallel to the saved villagers: mQst_SetReverveAll visits them in random order,
// gives each one without a reservation a number nobody else holds, and picks a target for some
// deliveries. The first-job setters rewrite one errand record of the current player from task to
// task, with chain value 2 as its mark. The talk functions keep two sets of bits, one for offers
// made and one for entries already drawn, so that a draw does not repeat an entry before its range
// is used up.
void mEv_EventON(u32 flag);
void mSP_RandomUmbSelect(u16* out, s32 count);

enum { mQst_RESERVABLE = 13, mQst_TALK_TABLES = 6, mQst_TALK_WORDS = 10 };

// Type in bits 0-1 and kind in bits 2-7, as in Quest_info. Numbers 0-4 are deliveries of kinds 0-4
// and numbers 5-12 are contests of kinds 0-7; 0x1E, for example, is type 2, kind 7.
static const u8 l_mqst_res_table[mQst_RESERVABLE] = {0x00, 0x04, 0x08, 0x0C, 0x10, 0x02, 0x06,
                                                      0x0A, 0x0E, 0x12, 0x16, 0x1A, 0x1E};
static const u8 l_mqst_qbox_prob_table[5] = {20, 20, 20, 20, 20};
// Item category for draws 0-3; draw 4 is an umbrella and never reads this table.
static const u8 category_table[4] = {0, 3, 4, 1};

// Entry i belongs to saved villager i. The table starts zero-filled, and quest 0 is a real
// reservation, so it has to be initialised to -1 before an entry counts as empty.
static mQst_reserve_c l_mqst_reserve[ANIMAL_NUM_MAX];
static u16 l_mqst_offer;
// A set bit is an entry already drawn. Ten words give 320 bits per table.
static u32 l_mqst_talk_select[mQst_TALK_TABLES][mQst_TALK_WORDS];
static u8 target_table[100];

// Gives 0 to n - 1 as long as fqrand stays below 1; the cast drops the fraction.
static s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

// ---- reservations ----

void mQst_InitReserve(mQst_reserve_c* entries, s32 count) {
    for (s32 i = 0; i < count; i++) {
        entries[i].quest = -1;
        mNpc_ClearAnimalPersonalID(&entries[i].target);
    }
}

void mQst_InitReserveAll(void) { mQst_InitReserve(l_mqst_reserve, ANIMAL_NUM_MAX); }

mQst_reserve_c* mQst_GetReserveEntry(s32 index) {
    return index >= 0 && index < ANIMAL_NUM_MAX ? &l_mqst_reserve[index] : nullptr;
}

// The index found here serves both the saved villagers and l_mqst_reserve. It is -1 for an id that
// is no villager's or is not in town.
static s32 mQst_first_villager(u16 npc_id) {
    if (!mNpc_IsVillagerId(npc_id)) return -1;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (Save_Get(animals)[i].id.npc_id == npc_id) return i;
    }
    return -1;
}

void mQst_Id2InitReserve(u16 npc_id) {
    const s32 i = mQst_first_villager(npc_id);
    if (i >= 0) mQst_InitReserve(&l_mqst_reserve[i], 1);
}

// Draws evenly among the numbers no entry holds, by counting down over the free ones. With 0 and 2
// held, n runs from 0 to 10, and n = 1 passes over number 1 and lands on 3. Returns 0 with the
// entry left at -1 when all 13 are taken.
s32 mQst_SetReserveIdx(mQst_reserve_c* entry) {
    // Emptied before the scan, so that an entry of the table does not block its own old number.
    entry->quest = -1;
    bool held[mQst_RESERVABLE] = {};
    s32 used = 0;
    for (const mQst_reserve_c& e : l_mqst_reserve) {
        if (e.quest >= 0 && e.quest < mQst_RESERVABLE) {
            held[e.quest] = true;
            used++;
        }
    }
    if (used > 12) return 0;
    s32 n = draw(mQst_RESERVABLE - used);
    for (s32 q = 0; q < mQst_RESERVABLE; q++) {
        if (held[q]) continue;
        if (n-- == 0) {
            entry->quest = q;
            return 1;
        }
    }
    return 0;
}

// Leaves the target as it was when there is no candidate or the slot is empty.
static void mQst_take_target(Animal_personal_id* target, s32 idx) {
    if (idx >= 0 && !mNpc_CheckFreeAnimalPersonalID(&Save_Get(animals)[idx].id)) {
        mNpc_CopyAnimalPersonalID(target, &Save_Get(animals)[idx].id);
    }
}

// The relation is tried first; the search by points is the fallback for when nobody has it.
void mQst_GetTarget_common(Animal_personal_id* target, const Animal_info* villager, s32 relation, s32 points) {
    s32 idx = mNpc_GetAnimal_relation(villager, relation);
    if (idx < 0) idx = mNpc_GetAnimal_relation_point(villager, points);
    mQst_take_target(target, idx);
}

void mQst_GetTarget001(Animal_personal_id* target, const Animal_info* villager) {
    mQst_GetTarget_common(target, villager, 2, 0);
}

void mQst_GetTarget002(Animal_personal_id* target, const Animal_info* villager) {
    s32 idx = mNpc_GetAnimal_relation(villager, 4);
    if (idx < 0) idx = mNpc_GetAnimal_relation(villager, 3);
    if (idx < 0) idx = mNpc_GetAnimal_relation_point(villager, -120);
    mQst_take_target(target, idx);
}

void mQst_GetTarget003(Animal_personal_id* target, const Animal_info* villager) {
    mQst_GetTarget_common(target, villager, 1, 120);
}

typedef void (*mQst_target_proc)(Animal_personal_id*, const Animal_info*);
// Indexed by delivery kind. Kinds 3 and 4 have no entry and get no target here.
static const mQst_target_proc get_proc[5] = {mQst_GetTarget001, mQst_GetTarget002, mQst_GetTarget003, nullptr,
                                             nullptr};

void mQst_SetReserveTarget(Animal_personal_id* target, const Animal_info* villager, s32 number) {
    if (number < 0 || number >= mQst_RESERVABLE) return;
    const u8 byte = l_mqst_res_table[number];
    // Contests share the kind numbers with deliveries and reach 7, past the end of get_proc, so
    // they must leave before the lookup.
    if ((byte & 3) != mQst_TYPE_DELIVERY) return;
    const s32 kind = byte >> 2;
    if (get_proc[kind] != nullptr) get_proc[kind](target, villager);
}

void mQst_SetReverveAll(void) {
    bool visited[ANIMAL_NUM_MAX] = {};
    s32 left = ANIMAL_NUM_MAX;
    for (s32 k = 0; k < ANIMAL_NUM_MAX; k++) {
        // Takes the r-th villager slot not visited yet, so each slot comes up once in a random
        // order. That order decides who goes without when the numbers run out.
        s32 r = draw(left);
        s32 j = -1;
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
            if (visited[i]) continue;
            if (r-- == 0) {
                j = i;
                break;
            }
        }
        if (j < 0) return;
        visited[j] = true;
        left--;
        const Animal_info* a = &Save_Get(animals)[j];
        // A reservation made earlier is kept; only empty entries of living slots are filled.
        if (mNpc_CheckFreeAnimalPersonalID(&a->id) || l_mqst_reserve[j].quest != -1) continue;
        if (!mQst_SetReserveIdx(&l_mqst_reserve[j])) return;
        mQst_SetReserveTarget(&l_mqst_reserve[j].target, a, l_mqst_reserve[j].quest);
    }
}

// -1 stands both for a villager not in town and for one with nothing reserved. In the first case
// the target is not written.
s32 mQst_GetReserve(Animal_personal_id* target, u16 npc_id) {
    const s32 i = mQst_first_villager(npc_id);
    if (i < 0) return -1;
    if (target != nullptr) std::memcpy(target, &l_mqst_reserve[i].target, sizeof(*target));
    return l_mqst_reserve[i].quest;
}

s32 mQst_GetReserveQuest(s32* type, s32* kind, s32 number) {
    if (number < 0 || number >= mQst_RESERVABLE) return 0;
    *type = l_mqst_res_table[number] & 3;
    *kind = l_mqst_res_table[number] >> 2;
    return 1;
}

// True from five villagers without a reservation upward; empty villager slots do not count.
s32 mQst_CheckRenewalReserve(void) {
    s32 n = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (!mNpc_CheckFreeAnimalPersonalID(&Save_Get(animals)[i].id) && l_mqst_reserve[i].quest == -1) n++;
    }
    return n > 4;
}

// ---- first-job tasks ----

Quest_errand* mQst_GetFirstJobData(void) {
    // Two passes, so that a running first-job errand is found even when a free slot lies before
    // it. A single pass could return the free slot and start a second record.
    Private_info* p = common_data.now_private;
    if (p == nullptr) return nullptr;
    for (Quest_errand& e : p->errand) {
        if (mQst_CheckFirstJobQuest(&e)) return &e;
    }
    for (Quest_errand& e : p->errand) {
        if (mQst_CheckFreeQuest(&e.info)) return &e;
    }
    return nullptr;
}

s32 mQst_CheckFirstJobQuest(const Quest_errand* e) {
    return e != nullptr && mQst_type(&e->info) == mQst_TYPE_ERRAND && mQst_errand_chain(e) == 2;
}

s32 mQst_CheckFirstJobQuestbyItemIdx(s32 slot) {
    const s32 idx = mQst_GetErrandIdxbyItemIdx(slot);
    return idx < 0 ? 0 : mQst_CheckFirstJobQuest(&common_data.now_private->errand[idx]);
}

// Progress 0 is the finished state, and mQst_SetFirstJobStart leaves the record in it, so a fresh
// record reads as ready for its first task. The errand must not be null.
s32 mQst_CheckFirstJobFin(const Quest_errand* e) { return mQst_progress(&e->info) == 0; }

// True when the errand's target is no longer among the town's villagers; a null errand gives 0.
s32 mQst_CheckRemoveTarget(const Quest_errand* e) {
    return e != nullptr && mNpc_SearchAnimalPersonalID_com(&e->target, Save_Get(animals), ANIMAL_NUM_MAX) < 0;
}

// The task marker: bits 0-6 of byte 96 of the errand record.
static u8* mQst_marker(Quest_errand* e) { return reinterpret_cast<u8*>(e) + 96; }

// Byte 96 is the first byte of chain_id[2] (56 + 2 * 20), so that id cannot hold a villager while
// the marker is in use. Bit 7 is masked off here and preserved by the setters.
u8 mQst_GetFirstJobMarker(const Quest_errand* e) { return reinterpret_cast<const u8*>(e)[96] & 0x7F; }

// Writes the header and the chain mark only. Item, target, pocket and chain ids keep their values
// from the task before unless the caller sets them.
static void mQst_first_job(Quest_errand* e, u8 kind) {
    mQst_set_type(&e->info, mQst_TYPE_ERRAND);
    mQst_set_kind(&e->info, kind);
    mQst_set_errand_chain(e, 2);
    mQst_set_progress(&e->info, 2);
    mQst_set_use_limit(&e->info, 0);
    mQst_set_reward_owed(&e->info, 0);
}

void mQst_SetFirstJobStart(Quest_errand* e) {
    if (e == nullptr) return;
    mQst_ClearErrand(e, 1);
    mQst_first_job(e, 0);
    // Overrides the 2 that mQst_first_job has just set, so this must come after it.
    mQst_set_progress(&e->info, 0);
    mNpc_ClearAnimalPersonalID(&e->chain_id[0]);
    mNpc_ClearAnimalPersonalID(&e->chain_id[1]);
}

void mQst_SetFirstJobChangeCloth(Quest_errand* e, u16 cloth) {
    if (e == nullptr) return;
    mQst_first_job(e, 1);
    e->item = cloth;
}

void mQst_SetFirstJobSeed(Quest_errand* e) {
    if (e != nullptr) mQst_first_job(e, 2);
}

void mQst_SetFirstJobFurniture(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot) {
    if (e == nullptr) return;
    mQst_first_job(e, 3);
    e->target = *villager;
    // The furniture task uses chain_id[0] and the letter tasks chain_id[1], so the first villager
    // is still on record after a later task has replaced the target.
    e->chain_id[0] = *villager;
    *mQst_marker(e) = static_cast<u8>((*mQst_marker(e) & 0x80) | 1);
    mQst_set_errand_pocket(e, slot);
    e->item = item;
}

// Kinds 4 and 8 differ in nothing but the kind number.
static void mQst_SetFirstJobLetter_common(Quest_errand* e, const Animal_personal_id* villager, u8 kind) {
    if (e == nullptr) return;
    mQst_first_job(e, kind);
    e->target = *villager;
    e->chain_id[1] = *villager;
    *mQst_marker(e) = static_cast<u8>((*mQst_marker(e) & 0x80) | 2);
}

void mQst_SetFirstJobLetter(Quest_errand* e, const Animal_personal_id* villager) {
    mQst_SetFirstJobLetter_common(e, villager, 4);
}

void mQst_SetFirstJobLetter2(Quest_errand* e, const Animal_personal_id* villager) {
    mQst_SetFirstJobLetter_common(e, villager, 8);
}

// Shared by kinds 5, 6 and 9. The chain ids and the marker are left from the earlier tasks.
static void mQst_SetFirstJobItem(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot, u8 kind) {
    if (e == nullptr) return;
    mQst_first_job(e, kind);
    e->target = *villager;
    mQst_set_errand_pocket(e, slot);
    e->item = item;
}

void mQst_SetFirstJobCarpet(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot) {
    mQst_SetFirstJobItem(e, villager, item, slot, 5);
}

void mQst_SetFirstJobAxe(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot) {
    mQst_SetFirstJobItem(e, villager, item, slot, 6);
}

void mQst_SetFirstJobAxe2(Quest_errand* e, const Animal_personal_id* villager, u16 item, s32 slot) {
    mQst_SetFirstJobItem(e, villager, item, slot, 9);
}

void mQst_SetFirstJobNotice(Quest_errand* e) {
    if (e == nullptr) return;
    mQst_first_job(e, 7);
    mNpc_ClearAnimalPersonalID(&e->target);
}

void mQst_SetFirstJobHello(Quest_errand* e) {
    if (e != nullptr) mQst_first_job(e, 10);
}

void mQst_SetFirstJobOpenQuest(Quest_errand* e) {
    if (e == nullptr) return;
    mQst_first_job(e, 11);
    mNpc_ClearAnimalPersonalID(&e->target);
    // One event flag per player: player 2 raises 0x20000014.
    mEv_EventON(0x20000012u + common_data.player_no);
}

// ---- q-boxes and the weighted draw ----

s32 mQst_GetRandom100(const u8* weights, s32 n) {
    // Spreads the weights over 100 cells, shuffles them and reads one at random. Cells past the
    // sum stay 0 and so add to index 0: weights {50, 30} give index 0 seventy cells. Weights
    // beyond a sum of 100 are cut off. The shuffle moves cells but does not change how many each
    // index has.
    std::memset(target_table, 0, sizeof(target_table));
    s32 j = 0;
    for (s32 i = 0; i < n && j < 100; i++) {
        for (s32 k = 0; k < weights[i] && j < 100; k++) target_table[j++] = static_cast<u8>(i);
    }
    for (s32 k = 0; k < 40; k++) {
        const s32 a = draw(100);
        const s32 b = draw(100);
        const u8 t = target_table[a];
        target_table[a] = target_table[b];
        target_table[b] = t;
    }
    return target_table[draw(100)];
}

s32 mQst_GetQBoxItemIdx(void) { return mQst_GetRandom100(l_mqst_qbox_prob_table, 5); }

u16 mQst_GetQBoxItem(void) {
    const s32 idx = mQst_GetQBoxItemIdx();
    u16 item = 0;
    if (idx == 4) {
        mSP_RandomUmbSelect(&item, 1);
    } else {
        mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, category_table[idx], 8, 0);
    }
    // Replaces an empty result, so the caller gets an item number other than 0.
    return item != 0 ? item : 0x2000;
}

// Opening the package costs 60 points twice, between client and target and between client and
// player. Pockets without a delivery, and delivery kinds above 2, change nothing.
void mQst_OpenQBox(s32 slot) {
    const s32 idx = mQst_GetDeliveryIdxbyItemIdx(slot);
    if (idx < 0) return;
    Quest_delivery& d = common_data.now_private->delivery[idx];
    if (mQst_type(&d.info) != mQst_TYPE_DELIVERY || mQst_kind(&d.info) > 2) return;
    mQst_set_progress(&d.info, 1);
    mNpc_AddRelationPoint_id(&d.client, &d.target, -60);
    mNpc_AddFriendshipNowPlayer(&d.client, -60);
    // The target is copied before it is cleared, and the relation change above also needs it, so
    // the clearing comes last of the three.
    d.former_target = d.target;
    mNpc_ClearAnimalPersonalID(&d.target);
    lbRTC_Add_DD(&d.info.limit, 7);
}

enum { mQst_CONTEST_SOCCER = 0 };

// The villager running the soccer contest while it waits for the ball.
static Animal_info* mQst_soccer_villager(void) {
    // Progress 2 is the waiting state; once mQst_NextSoccer sets it to 1, this returns null and a
    // further ball has no effect.
    const s32 idx = mQst_GetOccuredContestIdx(mQst_CONTEST_SOCCER);
    if (idx < 0) return nullptr;
    Animal_info* a = &Save_Get(animals)[idx];
    return mQst_progress(&a->contest.info) == 2 ? a : nullptr;
}

s32 mQst_CheckSoccerTarget(const Actor* actor) {
    const Animal_info* record = mNpc_NpcAnimalInfo(actor);
    const Animal_info* soccer = mQst_soccer_villager();
    return record != nullptr && soccer != nullptr && record->id.npc_id == soccer->id.npc_id;
}

enum { mQst_SOCCER_MSG = 3467 };

void mQst_NextSoccer(Actor* villager) {
    Animal_info* soccer = mQst_soccer_villager();
    if (soccer == nullptr || villager == nullptr) return;
    const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->force_call_req_proc == nullptr) return;
    // The contest is handed to the current player, so it needs one.
    if (common_data.now_private == nullptr) return;
    // The message follows the villager's looks: looks 3 asks for 3470. Unless the request is
    // accepted with 1, the contest stays at progress 2 and can be tried again.
    if (clip->force_call_req_proc(villager, mQst_SOCCER_MSG + mNpc_GetNpcLooks(villager)) != 1) return;
    mQst_set_progress(&soccer->contest.info, 1);
    soccer->contest.player = common_data.now_private->personal_id;
}

void mQst_NextSnowman(void) {}
void mQst_BackSnowman(void) {}

// ---- talk bits ----

void mQst_ClearOfferTalk(void) { l_mqst_offer = 0; }

void mQst_SetOfferTalk(s32 bit) {
    if (bit >= 0 && bit <= 8) l_mqst_offer |= static_cast<u16>(1 << bit);
}

s32 mQst_CheckOfferTalk(s32 bit) { return bit >= 0 && bit <= 8 ? (l_mqst_offer >> bit) & 1 : 0; }

void mQst_ClearTalkSelect(void) { std::memset(l_mqst_talk_select, 0, sizeof(l_mqst_talk_select)); }

// Bit 70 is bit 6 of word 2. The caller keeps the bit number within the array.
static bool bit_of(const u32* words, s32 bit) { return (words[bit >> 5] >> (bit & 31)) & 1; }

s32 mQst_GetUnusedTalkSelect(const u32* words, s32 first, s32 count) {
    s32 n = 0;
    for (s32 b = first; b < first + count && b < 320; b++) n += bit_of(words, b) ? 0 : 1;
    return n;
}

void mQst_BitOnTalkSelect(u32* words, s32 bit) {
    // The highest bit is 288 because mQst_GetIdxTalkSelect accepts an exclusive end of at most
    // 289.
    if (bit >= 0 && bit <= 288) words[bit >> 5] |= 1u << (bit & 31);
}

void mQst_BitClearTalkSelect(u32* words, s32 first, s32 count) {
    for (s32 b = first; b < first + count && b < 320; b++) words[b >> 5] &= ~(1u << (b & 31));
}

// Finds the unused bit with the given rank and returns its distance from first. With first 10, bit
// 10 used and rank 1, bit 11 is passed over and bit 12 gives 2.
s32 mQst_GetIdxTalkSelect_sub(const u32* words, s32 first, s32 count, s32 rank) {
    for (s32 b = first; b < first + count && b < 320; b++) {
        if (!bit_of(words, b) && rank-- == 0) return b - first;
    }
    return -1;
}

// Draws from start up to but not including end and returns the offset from the lower bound. Bounds
// outside 0-289 fall back to the range 0 to 1, and reversed bounds are swapped.
s32 mQst_GetIdxTalkSelect(s32 start, s32 end, s32 table) {
    if (table < 0 || table >= mQst_TALK_TABLES) table = 0;
    if (start < 0 || start > 289 || end < 0 || end > 289) {
        start = 0;
        end = 1;
    }
    if (start > end) {
        const s32 t = start;
        start = end;
        end = t;
    }
    if (start == end) return 0;
    u32* words = l_mqst_talk_select[table];
    const s32 n = end - start;
    const s32 unused = mQst_GetUnusedTalkSelect(words, start, n);
    if (unused == 0) return 0;
    const s32 g = mQst_GetIdxTalkSelect_sub(words, start, n, draw(unused));
    if (g < 0) return 0;
    if (n > 1) {
        // Taking the last unused entry opens a new round: the range is cleared, then this entry is
        // marked again so it cannot come up twice in a row. For 3 to 6 with 3 and 5 used, the draw
        // returns 1, and bit 4 alone stays set.
        if (unused == 1) mQst_BitClearTalkSelect(words, start, n);
        mQst_BitOnTalkSelect(words, start + g);
    }
    return g;
}
