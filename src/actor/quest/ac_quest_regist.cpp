// The registry of the player's open quests, rebuilt every frame outside a
// talk, and each quest's own check of whether the world has moved it on.
#include "ac_quest_manager.h"

#include "field/m_field_actor_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_sick.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_lost.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Gathers the player's deliveries, errands and lost quest and the villagers' contests into the
// slots of m->regist, so that other code can treat them alike. aQMgr_actor_init_quest walks the
// records, aQMgr_actor_regist_quest fills one slot for each and picks its procs from tables by
// type and kind, and aQMgr_actor_regist_quest_move runs the move procs. A slot points at its quest
// record rather than copying it, so a move proc changes the record itself. Slots have to be
// cleared before they are filled, because a null quest pointer marks a free slot and registration
// does not set every field.
s32 mSC_check_ArbeitPlayer(void);

namespace {

// Indexed by quest type in the order delivery, errand, contest. Registration tests the kind
// against this limit before it indexes the proc tables, so a new kind needs both the limit and a
// table row.
constexpr s32 l_proc_max[3] = {mQst_DELIVERY_KINDS, mQst_ERRAND_KINDS, mQst_CONTEST_KINDS};

Private_info* now_private() { return common_data.now_private; }
const lbRTC_time& now() { return common_data.time.now_time; }

// An entry holds just a Quest_info pointer, so these casts rely on info lying at the very start of
// each quest record. They do not test the type; the caller must know it already.
Quest_delivery* delivery_of(Quest_regist* e) { return reinterpret_cast<Quest_delivery*>(e->quest); }
Quest_errand* errand_of(Quest_regist* e) { return reinterpret_cast<Quest_errand*>(e->quest); }
Quest_contest* contest_of(Quest_regist* e) { return reinterpret_cast<Quest_contest*>(e->quest); }

void none_proc(Quest_manager_actor*, Quest_regist*) {}

// Running past the limit is not enough to drop the delivery: the search for its client must also
// give -1. At progress 2 the record is left alone, since check_fin_qbox then counts it as
// finished.
void move_own_delivery_qbox(Quest_manager_actor*, Quest_regist* e) {
    Quest_delivery* d = delivery_of(e);
    const u8 p = mQst_progress(&d->info);
    if ((p == 0 || p == 1) && !mLd_PlayerManKindCheck() && mQst_CheckLimitOver(&d->info) &&
        mNpc_SearchAnimalPersonalID(&d->client) == -1) {
        mQst_ClearDelivery(d, 1);
    }
}

void move_own_delivery_lost(Quest_manager_actor*, Quest_regist* e) {
    Quest_delivery* d = delivery_of(e);
    const u8 p = mQst_progress(&d->info);
    if (p == 1 && mQst_CheckLimitOver(&d->info)) {
        mQst_ClearDelivery(d, 1);
        return;
    }
    s32 bx = 0, bz = 0;
    // At progress 3 the lost quest goes once its clear time has come, but not while its block is
    // loaded on a field whose id has a zero top digit. On other fields the block need not be
    // tested.
    if (p == 3 && mQst_CheckLostClearTime(&d->info.limit, &now()) && mQst_GetLostBkNum(&bx, &bz) &&
        ((mFI_GetFieldId() >> 12) != 0 || !mFI_CheckBgDma(bx, bz))) {
        mQst_ClearLostQuest();
    }
}

// Progress follows the worn shirt both ways: 0 while the player wears the requested item, back to
// 2 when it is taken off before the errand is settled.
void move_own_errand_cloth(Quest_manager_actor*, Quest_regist* e) {
    Private_info* p = now_private();
    if (p == nullptr || p->converted == 1) return;
    Quest_errand* q = errand_of(e);
    const u8 progress = mQst_progress(&q->info);
    const bool wears = p->cloth == q->item;
    if (progress == 0 && !wears) mQst_set_progress(&q->info, 2);
    else if (progress == 2 && wears) mQst_set_progress(&q->info, 0);
}

void move_own_errand_seed(Quest_manager_actor*, Quest_regist* e) {
    Private_info* p = now_private();
    Quest_errand* q = errand_of(e);
    if (p == nullptr || mQst_progress(&q->info) != 2) return;
    for (u16 item : p->pockets) {
        // Matches items 0x2900 to 0x29FF: 0x2905 gives 2 from the top digit and 9 from the next.
        // One such item left in the pockets keeps the errand open.
        if ((item >> 12) == 2 && ((item >> 8) & 0xF) == 9) return;
    }
    mQst_set_progress(&q->info, 0);
}

// Finished once the target villager's memory of this player has bit 0 of its flags set. A villager
// without a memory of the player gives a negative index, which must be tested before the array is
// read.
void move_own_errand_letter(Quest_manager_actor*, Quest_regist* e) {
    Private_info* p = now_private();
    Quest_errand* q = errand_of(e);
    const u8 progress = mQst_progress(&q->info);
    if (p == nullptr || (progress != 2 && progress != 3)) return;
    for (const Animal_info& a : Save_Get(animals)) {
        if (!mNpc_CheckCmpAnimalPersonalID(&a.id, &q->target)) continue;
        const s32 m = mNpc_GetAnimalMemoryIdx(&p->personal_id, a.memory, ANIMAL_MEMORY_NUM);
        if (m >= 0 && (a.memory[m].flags & 1)) {
            mQst_set_progress(&q->info, 0);
            return;
        }
    }
}

void move_own_errand_hello(Quest_manager_actor*, Quest_regist* e) {
    Private_info* p = now_private();
    Quest_errand* q = errand_of(e);
    if (p == nullptr || mQst_progress(&q->info) != 2) return;
    if (mNpc_CheckFriendAllAnimal(&p->personal_id) && mSC_check_ArbeitPlayer()) mQst_set_progress(&q->info, 0);
}

void contest_check_limit(Quest_manager_actor*, Quest_regist* e) {
    Quest_contest* c = contest_of(e);
    if (mQst_CheckLimitOver(&c->info)) mQst_ClearContest(c);
}

void contest_flower_clear(Quest_manager_actor*, Quest_regist* e) {
    Quest_contest* c = contest_of(e);
    const u8 month = now().month, day = now().day;
    // The contest survives from 25 February to 31 August. On 24 February the day test still clears
    // it, whatever limit the record holds.
    if (month == 1 || (month == 2 && day <= 24) || month >= 9 || mQst_CheckLimitOver(&c->info)) mQst_ClearContest(c);
}

void contest_insect_clear(Quest_manager_actor*, Quest_regist* e) {
    Quest_contest* c = contest_of(e);
    const u8 month = now().month, day = now().day;
    // Here the surviving span is 1 March to 28 November, again cut short if the record's own limit
    // runs out first.
    if (month <= 2 || (month == 11 && day >= 29) || month == 12 || mQst_CheckLimitOver(&c->info)) mQst_ClearContest(c);
}

// ---- finish checks ----

const Personal_id* player_id() { return now_private() != nullptr ? &now_private()->personal_id : nullptr; }

s32 carries(u16 item) {
    return now_private() != nullptr && mPr_GetPossessionItemIdxWithCond(now_private(), item, 0) >= 0 ? 1 : 0;
}

s32 check_fin_qbox(Quest_info* q, const Animal_info*) { return mQst_progress(q) == 2 ? 1 : 0; }

s32 check_fin_own_player(Quest_info* q, const Animal_info*) {
    const Quest_contest* c = reinterpret_cast<Quest_contest*>(q);
    return mQst_progress(q) == 1 && player_id() != nullptr && mPr_CheckCmpPersonalID(&c->player, player_id()) ? 1 : 0;
}

// Carrying the item counts only while no player is recorded on the contest; check_fin_have_item
// below leaves that condition out.
s32 check_fin_have_item_free(Quest_info* q, const Animal_info*) {
    const Quest_contest* c = reinterpret_cast<Quest_contest*>(q);
    return mQst_progress(q) == 1 && mPr_NullCheckPersonalID(&c->player) && carries(c->item) ? 1 : 0;
}

s32 check_fin_have_item(Quest_info* q, const Animal_info*) {
    const Quest_contest* c = reinterpret_cast<Quest_contest*>(q);
    return mQst_progress(q) == 1 && carries(c->item) ? 1 : 0;
}

s32 check_fin_grass(Quest_info* q, const Animal_info* a) {
    const Quest_contest* c = reinterpret_cast<Quest_contest*>(q);
    if (a == nullptr || mQst_progress(q) != 1) return 0;
    // Weeds are counted in the block of the villager's home, so the caller has to pass the
    // villager, and a null one means not finished.
    return mQst_GetGrassNum(a->home_block_x, a->home_block_z) == 0 && mPr_NullCheckPersonalID(&c->player) ? 1 : 0;
}

// Besides answering, this can change the contest. With enough flowers it gives 1 if no player is
// recorded or the recorded one is the current player, so another player's claim blocks it.
s32 check_flower(Quest_contest* c, s32 block_x, s32 block_z) {
    const s32 n = mQst_GetFlowerSeedNum(block_x, block_z);
    if (mQst_progress(&c->info) != 1) return 0;
    if (n >= c->sub_data[0]) {
        return mPr_NullCheckPersonalID(&c->player) ||
                       (player_id() != nullptr && mPr_CheckCmpPersonalID(&c->player, player_id()))
                   ? 1
                   : 0;
    }
    // The flowers have fallen below the required count in sub_data[0], so the recorded claim
    // lapses and whoever restores them can finish the contest.
    mPr_ClearPersonalID(&c->player);
    return 0;
}

s32 check_fin_flower(Quest_info* q, const Animal_info* a) {
    if (a == nullptr) return 0;
    return check_flower(reinterpret_cast<Quest_contest*>(q), a->home_block_x, a->home_block_z);
}

typedef void (*move_fn)(Quest_manager_actor*, Quest_regist*);
typedef s32 (*check_fn)(Quest_info*, const Animal_info*);

// Rows are indexed by kind. A null move proc is skipped by aQMgr_actor_regist_quest_move, so kind
// 3 has no per-frame check.
const move_fn l_delivery_proc[mQst_DELIVERY_KINDS] = {move_own_delivery_qbox, move_own_delivery_qbox,
                                                       move_own_delivery_qbox, nullptr, move_own_delivery_lost};
const check_fn l_delivery_check[mQst_DELIVERY_KINDS] = {check_fin_qbox, check_fin_qbox, check_fin_qbox, nullptr,
                                                         nullptr};
const move_fn l_errand_proc[mQst_ERRAND_KINDS] = {
    none_proc, move_own_errand_cloth, move_own_errand_seed, none_proc, move_own_errand_letter, none_proc,
    none_proc, none_proc, move_own_errand_letter, none_proc, move_own_errand_hello, none_proc,
};
// The last kind, 8, has no move proc; its limit is looked at in aQMgr_actor_contest_sick_clear.
const move_fn l_contest_proc[mQst_CONTEST_KINDS] = {
    contest_check_limit, contest_flower_clear, contest_check_limit, contest_insect_clear, contest_check_limit,
    contest_check_limit, contest_check_limit, contest_check_limit, nullptr,
};
const check_fn l_contest_check[mQst_CONTEST_KINDS] = {
    check_fin_own_player, check_fin_flower,    check_fin_have_item_free, check_fin_have_item_free, check_fin_own_player,
    check_fin_have_item,  check_fin_have_item, check_fin_grass,          check_fin_own_player,
};

}  // namespace

s32 aQMgr_actor_check_flower(Quest_contest* contest, s32 block_x, s32 block_z) {
    return contest != nullptr ? check_flower(contest, block_x, block_z) : 0;
}

// Sets up the state that registration relies on. Errand entries, for example, never get a
// finish_check of their own and keep the null written here.
void aQMgr_actor_clear_regist(Quest_regist* first, s32 count) {
    if (first == nullptr) return;
    for (s32 i = 0; i < count; i++) {
        Quest_regist& e = first[i];
        e.move_proc = none_proc;
        e.finish_check = nullptr;
        e.quest = nullptr;
        e.player = nullptr;
        mNpc_ClearAnimalPersonalID(&e.client);
        mNpc_ClearAnimalPersonalID(&e.target);
        e.item = 0;
        e.index = -1;
    }
}

// Gives the first free slot at or after start, or -1 when the registry is full or start is already
// -1 from an earlier failure.
s32 aQMgr_actor_free_regist(Quest_manager_actor* m, s32 start) {
    if (m->regist_num >= aQMgr_REGIST_NUM || start < 0) return -1;
    for (s32 i = start; i < aQMgr_REGIST_NUM; i++) {
        if (m->regist[i].quest == nullptr) return i;
    }
    return -1;
}

// The start argument is updated to the slot found, and to -1 when there is none, which tells the
// caller to stop. A record of no type leaves it unchanged. A kind out of range returns before the
// slot is filled, so the next record can use that slot.
void aQMgr_actor_regist_quest(Quest_manager_actor* m, s32* start, Quest_info* quest, s32 index) {
    if (m == nullptr || start == nullptr || quest == nullptr) return;
    const u8 type = mQst_type(quest);
    if (type == mQst_TYPE_NONE) return;
    const s32 slot = aQMgr_actor_free_regist(m, *start);
    *start = slot;
    if (slot == -1) return;
    const u8 kind = mQst_kind(quest);
    if (kind >= l_proc_max[type]) return;
    Quest_regist& e = m->regist[slot];
    Private_info* p = now_private();
    if (type == mQst_TYPE_CONTEST) {
        const Quest_contest* c = reinterpret_cast<Quest_contest*>(quest);
        e.move_proc = l_contest_proc[kind];
        e.finish_check = l_contest_check[kind];
        // Points into the contest record, so a later change of its player shows through the entry.
        // Deliveries and errands point at the current player's id instead.
        e.player = &c->player;
        if (index >= 0 && index < ANIMAL_NUM_MAX) {
            e.client = Save_Get(animals)[index].id;
            e.target = Save_Get(animals)[index].id;
        }
        e.item = c->item;
    } else {
        if (type == mQst_TYPE_ERRAND) {
            const Quest_errand* q = reinterpret_cast<Quest_errand*>(quest);
            e.move_proc = l_errand_proc[kind];
            e.client = q->client;
            e.target = q->target;
            e.item = q->item;
        } else {
            const Quest_delivery* d = reinterpret_cast<Quest_delivery*>(quest);
            e.move_proc = l_delivery_proc[kind];
            e.finish_check = l_delivery_check[kind];
            e.client = d->client;
            e.target = d->target;
            // Delivery record i takes its item from pocket i, so the two arrays must stay in step.
            // The lost quest, kind 4, passes -1 when no matching pocket was found and falls back
            // on the item in its record.
            if (index >= 0 && index < mPr_POCKETS_NUM && p != nullptr) e.item = p->pockets[index];
            else if (index == -1 && kind == 4) e.item = d->item;
        }
        e.player = p != nullptr ? &p->personal_id : nullptr;
    }
    e.quest = quest;
    e.index = index;
    m->regist_num++;
}

void aQMgr_actor_init_quest(Quest_manager_actor* m) {
    Private_info* p = now_private();
    if (m == nullptr || p == nullptr) return;
    s32 start = 0;
    for (s32 i = 0; i < mPr_DELIVERY_NUM; i++) {
        aQMgr_actor_regist_quest(m, &start, &p->delivery[i].info, i);
        if (start == -1) return;
    }
    for (s32 i = 0; i < mPr_ERRAND_NUM; i++) {
        aQMgr_actor_regist_quest(m, &start, &p->errand[i].info, i);
        if (start == -1) return;
    }
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        aQMgr_actor_regist_quest(m, &start, &Save_Get(animals)[i].contest.info, i);
        if (start == -1) return;
    }
    s32 index = -1;
    if (mQst_progress(&p->lost_quest.info) == 0) {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
            // Looks for the lost item itself: one of 0x2501 to 0x2508 whose condition has 8 in its
            // low four bits. The first match wins, and its pocket number becomes the entry's
            // index.
            if (p->pockets[i] >= 0x2501 && p->pockets[i] <= 0x2508 && (p->pocket_cond[i] & 0xF) == 8) {
                index = i;
                break;
            }
        }
    }
    aQMgr_actor_regist_quest(m, &start, &p->lost_quest.info, index);
}

void aQMgr_actor_regist_quest_move(Quest_manager_actor* m) {
    for (Quest_regist& e : m->regist) {
        if (e.quest != nullptr && e.move_proc != nullptr) e.move_proc(m, &e);
    }
}

// Heals the sick villager when the limit of the kind 8 contest has passed; an index outside the
// villager array means there is nothing to do.
void aQMgr_actor_contest_sick_clear(void) {
    const s32 idx = mQst_GetOccuredContestIdx(8);
    if (idx < 0 || idx >= ANIMAL_NUM_MAX) return;
    if (mQst_CheckLimitOver(&Save_Get(animals)[idx].contest.info)) {
        mNpc_HealSick(&Save_Get(sick_animal));
    }
}

// Builds the registry for one pass so that flower contests fulfilled at this moment are credited
// to the current player in the contest record.
void aQMgr_actor_save(Actor* actor, Game_play*) {
    auto* m = reinterpret_cast<Quest_manager_actor*>(actor);
    aQMgr_actor_init_quest(m);
    for (Quest_regist& e : m->regist) {
        if (e.quest == nullptr || mQst_type(e.quest) != mQst_TYPE_CONTEST) continue;
        if (mQst_kind(e.quest) != 1 || e.index < 0 || e.index >= ANIMAL_NUM_MAX) continue;
        const Animal_info& a = Save_Get(animals)[e.index];
        Quest_contest* c = contest_of(&e);
        if (check_flower(c, a.home_block_x, a.home_block_z) == 1 && player_id() != nullptr) {
            mPr_ClearPersonalID(&c->player);
            mPr_CopyPersonalID(&c->player, player_id());
        }
    }
    // Empties the registry again and resets the count and the current index with it, since free
    // slots are judged by both the count and the null quest pointers.
    aQMgr_actor_clear_regist(m->regist, aQMgr_REGIST_NUM);
    m->regist_idx = -1;
    m->regist_num = 0;
}
