// Rewards of finished quests: the pay by the player's money power, the
// rates of errands and of the weeds contest, and handing the reward into the
// wallet or the pockets.
#include "ac_quest_manager.h"

#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "field/m_field_conv.h"
#include "message/m_string.h"
#include "player_records/m_shop.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Picks the reward for a finished quest, hands it over and moves the conversation on. The choosing
// functions fill reward_kind, reward_item and reward_money in m->work, and aQMgr_actor_hand_reward
// then tries to place the result and reports whether there was room. The talk steps turn that
// answer into a message and into changes to the quest record: progress, limit, recorded player and
// the flag for a reward still owed. They find the record through m->regist_idx, so they fetch it
// before setting that index to -1.
s32 mPr_GetMoneyPower(void);

namespace {

// One bag item stands for 30000 bells, and the wallet never ends above 99999 after a money reward
// has been handed over.
enum : u32 { WALLET_MAX = 99999, BAG_AMOUNT = 30000 };
enum : u16 { BAG_30000 = 0x2102, MONEY = 0x2100 };

struct RateRow {
    f32 factor;
    f32 offset;
};
// One straight line for each hundred of money power, the last serving 600 and up. The lines meet
// at their borders: at 200 both 0.7 * 200 - 40 and 2.7 * 200 - 440 give 100. Change one row and
// the neighbours need matching.
const RateRow rate_table[7] = {{0.3f, 0.0f},   {0.7f, -40.0f}, {2.7f, -440.0f}, {1.3f, -20.0f},
                               {1.0f, 100.0f}, {0.6f, 300.0f}, {0.0012f, 660.0f}};
const f32 plus_minus[2] = {1.0f, -1.0f};

struct ErrandReward {
    u8 rates[9];
    s32 pay;
};
// Rows are for errand chains of 1, 2, 3 and 4 or more. The nine rates are percentages by reward
// kind and add up to 100 in each row; pay matters only when kind 5, money, is drawn.
const ErrandReward errand_reward[4] = {
    {{0, 75, 25, 0, 0, 0, 0, 0, 0}, 0},
    {{25, 25, 25, 0, 0, 25, 0, 0, 0}, 500},
    {{50, 0, 25, 0, 0, 25, 0, 0, 0}, 750},
    {{65, 0, 0, 5, 5, 25, 0, 0, 0}, 1000},
};

s32 free_pockets(const Private_info* p) {
    s32 n = 0;
    for (u16 it : p->pockets) n += it == 0 ? 1 : 0;
    return n;
}

}  // namespace

s32 aQMgr_actor_get_rate(s32 power) {
    if (power <= 0) return 0;
    // A power of 250 falls in row 2 and gives 2.7 * 250 - 440 = 235. Zero or negative power gives
    // 0, and the result is capped at 700.
    const s32 row = power / 100 < 6 ? power / 100 : 6;
    const s32 h = static_cast<s32>(static_cast<f32>(power) * rate_table[row].factor + rate_table[row].offset);
    return h > 700 ? 700 : h;
}

// Scales the base by a random 90 to 110 percent and by the money power rate. With base 500, rate
// 100 and no random shift this is 500 * (100 * 200 / 10000) = 1000. A rate of 0 leaves the base
// near its own value, and the cap of 700 gives about eight times as much. The sign lookup needs
// fqrand to stay below 1.
s32 aQMgr_actor_get_pay(s32 base) {
    const f32 s = plus_minus[static_cast<s32>(fqrand() * 2.0f)];
    const f32 t = fqrand();
    const f32 f = 100.0f + 10.0f * s * t;
    const s32 h = aQMgr_actor_get_rate(mPr_GetMoneyPower());
    return static_cast<s32>(static_cast<f32>(base) * (f * static_cast<f32>(h + 100) / 10000.0f));
}

void aQMgr_actor_get_errand_reward(u8* rates, s32* pay, s32 chain_count) {
    u8 row = static_cast<u8>(chain_count - 1);
    if (row > 3) row = 3;
    if (rates != nullptr) std::memcpy(rates, errand_reward[row].rates, 9);
    if (pay != nullptr) *pay = errand_reward[row].pay;
}

// Weeds pulled move the chance of shirts and bells over to furniture.
void aQMgr_actor_get_grass_reward(u8* rates, const u8* definition, s32 weeds) {
    static const s32 idx_table[2] = {2, 5};
    std::memcpy(rates, definition, 9);
    for (s32 k : idx_table) {
        // Each weed shifts two points, but no more than the kind still has, so the unsigned rate
        // cannot wrap. With 10 weeds a rate of 30 drops to 10 and furniture gains 20; a rate of 15
        // drops to 0 and furniture gains 15.
        s32 m = 2 * weeds;
        if (m > rates[k]) m = rates[k];
        rates[k] = static_cast<u8>(rates[k] - m);
        const s32 furniture = rates[0] + m;
        rates[0] = static_cast<u8>(furniture > 100 ? 100 : furniture);
    }
}

// Returns 1 when the reward was placed and 0 when it was not; a 0 leaves money and pockets
// untouched. A reward_kind of -1 means nothing was chosen.
s32 aQMgr_actor_hand_reward(Quest_work* work) {
    Private_info* p = common_data.now_private;
    if (work == nullptr || p == nullptr || work->reward_kind == -1) return 0;
    const s32 idx = work->item_idx;
    // The pocket named by item_idx is preferred when it is empty, so the reward lands where the
    // quest item lay.
    const bool idx_free = idx >= 0 && idx < mPr_POCKETS_NUM && p->pockets[idx] == 0;
    if (work->reward_kind == 5) {
        // The sum is kept in 64 bits so that adding the reward cannot overflow before it is
        // compared with the wallet limit.
        u64 n = static_cast<u64>(p->money) + static_cast<u32>(work->reward_money);
        if (n > WALLET_MAX) {
            // Tests the whole amount before anything is changed, so that no bags are left behind
            // by a refused reward. With 90000 in the wallet and a reward of 20000, one free pocket
            // is needed: a bag takes 30000 and 80000 stays in the wallet. With no free pocket the
            // result is 0.
            if (static_cast<u64>(free_pockets(p)) * BAG_AMOUNT + WALLET_MAX < n) return 0;
            if (idx_free) {
                mPr_SetPossessionItem(p, idx, BAG_30000, 0);
                n -= BAG_AMOUNT;
            }
            while (n > WALLET_MAX) {
                const s32 slot = mPr_GetPossessionItemIdx(p, 0);
                if (slot < 0) {
                    n = WALLET_MAX;
                    break;
                }
                mPr_SetPossessionItem(p, slot, BAG_30000, 0);
                n -= BAG_AMOUNT;
            }
        }
        p->money = static_cast<u32>(n);
        return 1;
    }
    const s32 slot = idx_free ? idx : mPr_GetPossessionItemIdx(p, 0);
    if (slot < 0) return 0;
    mPr_SetPossessionItem(p, slot, work->reward_item, 0);
    return 1;
}

void aQMgr_actor_set_free_str_reward(const Quest_work* work) {
    if (work == nullptr) return;
    // Money is shown as its amount, since reward_item holds just the general MONEY item for this
    // kind; the other kinds show the item's name.
    if (work->reward_kind == 5) {
        u8 buf[66];
        std::memset(buf, ' ', sizeof(buf));
        mFont_UnintToString(buf, sizeof(buf), static_cast<u32>(work->reward_money), 10, 1, 0, 1);
        mMsg_Set_free_str(mMsg_Get_base_window_p(), 9, buf, mMsg_Get_Length_String(buf, sizeof(buf)));
    } else {
        mQst_SetItemNameStr(work->reward_item, 0);
    }
}

// A q014 pay of half to one and a half times the item's price, in tens.
s32 aQMgr_actor_set_reward_shop(Quest_work* work, u32 price) {
    const s32 pay = static_cast<s32>(static_cast<f32>(price) * (0.5f + fqrand()));
    // A price of 1000 and a draw of 0.267 give 767, which is cut to 760.
    work->reward_money = pay - pay % 10;
    work->reward_item = MONEY;
    work->reward_kind = 5;
    // Tells the caller whether the pay is at or below the price;
    // aQMgr_actor_talk_fin_quest_reward_ctt picks its message by this.
    return static_cast<u32>(work->reward_money) <= price ? 1 : 0;
}

// ---- choosing the reward ----

u16 aEGH_not_collect_get(void);

namespace {

enum : u16 { CLIENT_CLOTH_NONE = 0xFE24, SE_REWARD = 303 };

Msg_window* window() { return mMsg_Get_base_window_p(); }
Animal_info* client_info(Quest_manager_actor* m) { return mNpc_NpcAnimalInfo(*m->client); }

// Looks outside 0 to 5 fall back to 0, because the result is multiplied into message numbers and a
// stray value would land in another message group.
s32 looks_of(Quest_manager_actor* m) {
    const s32 l = mNpc_GetNpcLooks(*m->client);
    return l >= 0 && l < 6 ? l : 0;
}

void friendship(Quest_manager_actor* m, s32 delta) {
    const Animal_info* a = client_info(m);
    if (a != nullptr) mNpc_AddFriendshipNowPlayer(&a->id, delta);
}

// Gives null when no entry is selected or the slot is empty, so callers test the result before
// reading the quest.
Quest_regist* current_entry(Quest_manager_actor* m) {
    if (m->regist_idx < 0 || m->regist_idx >= aQMgr_REGIST_NUM) return nullptr;
    return m->regist[m->regist_idx].quest != nullptr ? &m->regist[m->regist_idx] : nullptr;
}

u16 shop_good(const Animal_info* a, s32 goods_kind, s32 selector, const u16* exclude, s32 n) {
    u16 item = 0;
    if (goods_kind == 0) mQst_GetGoods_common(&item, a, 0, exclude, n, selector);
    else mSP_SelectRandomItem_New(nullptr, &item, 1, exclude, n, goods_kind, selector, 0);
    return item;
}

// Thanks messages by reward kind, base of looks 0 (+3 per looks).
struct ByKind {
    // Indexed by reward_kind. A 0 means there is no message for that kind, and by_kind_msg then
    // returns false and leaves the message choice as it was.
    s32 msg[9];
};
const ByKind l_soccer_reward_msg = {{3491, 0, 0, 3509, 3527, 0, 0, 0, 0}};
const ByKind l_flower_reward_msg = {{4057, 0, 0, 4075, 4093, 0, 0, 0, 0}};
const ByKind l_fish_reward_msg = {{5498, 0, 0, 5462, 5480, 0, 0, 0, 0}};
const ByKind l_insect_reward_msg = {{5624, 0, 0, 5588, 5606, 0, 0, 0, 0}};
const ByKind l_grass_reward_msg = {{8039, 0, 8057, 0, 0, 8075, 0, 0, 0}};
const ByKind reward_msg_q004 = {{642, 0, 0, 660, 3743, 0, 0, 0, 0}};
// Indexed by contest kind. Null rows are kinds without thanks of their own here, and fin_reward
// uses null row 4 for a kind out of range.
const ByKind* const reward_table_p[9] = {&l_soccer_reward_msg, &l_flower_reward_msg, &l_fish_reward_msg,
                                         &l_insect_reward_msg, nullptr, nullptr, nullptr, &l_grass_reward_msg,
                                         nullptr};

bool by_kind_msg(Quest_manager_actor* m, const ByKind* table) {
    const s32 k = m->work.reward_kind;
    if (table == nullptr || k < 0 || k > 8 || table->msg[k] == 0) return false;
    m->msg_row = aQMgr_MSG_ROW_NONE;
    // For the soccer table, reward kind 3 and looks 2 give 3509 + 6 = 3515.
    m->base_msg = table->msg[k] + 3 * looks_of(m);
    return true;
}

void set_base(Quest_manager_actor* m, s32 b) {
    m->msg_row = aQMgr_MSG_ROW_NONE;
    m->base_msg = b + 3 * looks_of(m);
}

// Comes after msg_row or base_msg has been set, as the message is set from the manager's current
// state.
void end_step(Quest_manager_actor* m) {
    aQMgr_talk_quest_set_msg(m);
    m->wait_kind = aQMgr_WAIT_MSG;
}

// Lowers the progress by one and pushes the limit on by the days for this contest kind. A contest
// already at 0 is left alone, which also keeps the unsigned progress from wrapping.
void contest_next_round(Quest_contest* c) {
    const u8 p = mQst_progress(&c->info);
    if (p == 0) return;
    mQst_set_progress(&c->info, static_cast<u8>(p - 1));
    lbRTC_Add_DD(&c->info.limit, mQst_GetContestAddDay(mQst_kind(&c->info)));
}

}  // namespace

u16 aQMgr_actor_get_other_pl_cloth(void) {
    const Private_info* p = common_data.now_private;
    // The shirt the player is wearing is excluded, so it cannot come back as the gift.
    u16 exclude = p != nullptr ? p->cloth : 0;
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, &exclude, 1, 2, 8, 0);
    return item;
}

void aQMgr_actor_set_reward(Quest_manager_actor* m) {
    Quest_work& w = m->work;
    u8 rates[9] = {0};
    s32 pay = 0;
    if (w.set_data != nullptr) {
        std::memcpy(rates, w.set_data->reward_rate, 9);
        pay = static_cast<s32>(w.set_data->pay);
    }
    // The set data supplies the default rates and pay. An errand replaces both by its chain
    // length, and contest kind 7 reshapes the rates by the count in sub_data[0]; this has to
    // happen before the draw below.
    Quest_regist* e = current_entry(m);
    if (e != nullptr && mQst_type(e->quest) == mQst_TYPE_ERRAND) {
        aQMgr_actor_get_errand_reward(rates, &pay, reinterpret_cast<Quest_errand*>(e->quest)->chain_num);
    } else if (e != nullptr && mQst_type(e->quest) == mQst_TYPE_CONTEST && mQst_kind(e->quest) == 7 &&
               w.set_data != nullptr) {
        aQMgr_actor_get_grass_reward(rates, w.set_data->reward_rate,
                                     reinterpret_cast<Quest_contest*>(e->quest)->sub_data[0]);
    }
    w.reward_kind = mQst_GetRandom100(rates, 9);
    const Animal_info* a = client_info(m);
    switch (w.reward_kind) {
        case 0: w.reward_item = shop_good(a, 0, 8, nullptr, 0); break;
        case 1:
        case 2:
        case 3:
        case 4: w.reward_item = shop_good(a, w.reward_kind, 8, nullptr, 0); break;
        case 5:
            w.reward_money = aQMgr_actor_get_pay(pay);
            w.reward_item = MONEY;
            break;
        case 6:
            if (a == nullptr) {
                w.reward_item = 0x2401;
            } else if (m->client_cloth == CLIENT_CLOTH_NONE) {
                w.reward_item = aQMgr_actor_get_other_pl_cloth();
                w.reward_kind = 2;
            } else {
                w.reward_item = m->client_cloth;
            }
            break;
        case 8: mSP_RandomHaniwaSelect(&w.reward_item, 1); break;
        default: break;
    }
}

// Rates a delivered present from 0, the best, to 2. For kind 0 the shirt's type is compared with
// the villager's two default attributes, and a type matching neither gives 1. Kinds 1 and 2 go by
// the relation between the villagers: relation 1 gives level 0 for kind 1 but level 1 for kind 2.
// Missing villagers or another quest type give 0.
s32 aQMgr_actor_get_item_level(Quest_manager_actor* m) {
    const Animal_info* receiver = client_info(m);
    const Animal_personal_id* from = m->work.from;
    if (from == nullptr || receiver == nullptr) return 0;
    const u8 kind = mQst_kind(&m->work.info);
    if (mQst_type(&m->work.info) != mQst_TYPE_DELIVERY) return 0;
    if (kind == 0) {
        const s32 type = mNT_get_cloth_type(m->work.item, 0);
        if (type == mNpc_GetDefAnimalClothLAttr(receiver)) return 0;
        if (type == mNpc_GetDefAnimalClothHAttr(receiver)) return 2;
        return 1;
    }
    const s32 r = mNpc_GetRelation(&receiver->id, from);
    if (kind == 1) return r <= 1 ? 0 : r == 2 ? 1 : 2;
    if (kind == 2) return r == 0 ? 0 : r == 1 ? 1 : 2;
    return 0;
}

void aQMgr_actor_set_reward_qbox(Quest_manager_actor* m, s32 level) {
    static const u8 category_table[3] = {0, 2, 1};
    static const u8 reward_kind[3] = {0, 2, 1};
    static const u8 category_table_love[3] = {0, 0, 2};
    static const u8 priority_table_love[3] = {2, 1, 0};
    static const u8 reward_kind_love[3] = {0, 0, 2};
    // The level indexes the three-entry tables below, so a value out of range is treated as 0.
    if (level < 0 || level > 2) level = 0;
    Quest_work& w = m->work;
    s32 goods, selector;
    // Kind 2 varies both goods and selector with the level: level 0 asks for goods 0 with selector
    // 2, level 2 for goods 2 with selector 0. The other kinds always use selector 8.
    if (mQst_kind(&w.info) == 2) {
        goods = category_table_love[level];
        selector = priority_table_love[level];
        w.reward_kind = reward_kind_love[level];
    } else {
        goods = category_table[level];
        selector = 8;
        w.reward_kind = reward_kind[level];
    }
    w.reward_item = 0;
    mSP_SelectRandomItem_New(nullptr, &w.reward_item, 1, nullptr, 0, goods, selector, 0);
}

// ---- the reward steps ----

void aQMgr_actor_talk_think_item(Quest_manager_actor* m) {
    static const s32 relation_add_after[3] = {48, 20, -48};
    static const s32 love_add_table[5] = {2, 28, 12, 12, 12};
    static const s32 think_msg[3][3] = {{37, 55, 73}, {790, 808, 826}, {4422, 4440, 4458}};
    Quest_work& w = m->work;
    Animal_info* receiver = client_info(m);
    u8 k = mQst_kind(&w.info);
    if (k > 2) k = 0;
    // Relation 2 is the middle row and stands in when a villager is missing or the value would
    // fall outside love_add_table.
    s32 r = 2;
    if (receiver != nullptr && w.from != nullptr) {
        r = mNpc_GetRelation(w.from, &receiver->id);
        if (r < 0 || r > 4) r = 2;
    }
    s32 level;
    // The order differs by kind. For a shirt the level is worked out first, because it decides the
    // points: 48, 20 or -48. For the other kinds the level depends on the relation, so the points
    // are added first and the level reflects the new relation.
    if (k == 0) {
        level = aQMgr_actor_get_item_level(m);
        if (receiver != nullptr && w.from != nullptr)
            mNpc_AddRelationPoint_id(w.from, &receiver->id, relation_add_after[level]);
        u8 buf[66];
        std::memset(buf, ' ', sizeof(buf));
        mString_Load_StringFromRom(buf, sizeof(buf), mNT_get_cloth_type(w.item, 0) + 1864);
        mMsg_Set_free_str(window(), 13, buf, mMsg_Get_Length_String(buf, sizeof(buf)));
    } else {
        if (receiver != nullptr && w.from != nullptr) {
            const s32 add = k == 1 ? mNpc_GetNextRelationPoint(w.from, &receiver->id) : love_add_table[r];
            mNpc_AddRelationPoint_id(w.from, &receiver->id, add);
        }
        level = aQMgr_actor_get_item_level(m);
    }
    set_base(m, think_msg[k][level]);
    m->choice_num = 0;
    // Keeps the level for aQMgr_actor_talk_fin_quest_thanks_qbox, which chooses its closing
    // message by it.
    m->work.contest_work[0] = level;
    aQMgr_actor_set_reward_qbox(m, level);
    const s32 handed = aQMgr_actor_hand_reward(&w);
    aQMgr_actor_set_free_str_reward(&w);
    friendship(m, 3);
    Quest_regist* e = current_entry(m);
    if (e != nullptr && mQst_type(e->quest) == mQst_TYPE_DELIVERY) {
        Quest_delivery* d = reinterpret_cast<Quest_delivery*>(e->quest);
        // Turns the record around for the return visit: the receiver becomes former_target, the
        // sender becomes the target, and three days are added to the limit. The level is stored in
        // flag.
        mQst_set_progress(&d->info, 0);
        lbRTC_Add_DD(&d->info.limit, 3);
        if (receiver != nullptr) mNpc_CopyAnimalPersonalID(&d->former_target, &receiver->id);
        if (w.from != nullptr) mNpc_CopyAnimalPersonalID(&d->target, w.from);
        d->flag = static_cast<u8>(level);
        // A present that finds no room is not lost: the villager owes it.
        if (!handed) mQst_set_reward_owed(&d->info, 1);
    }
    // Done last, since current_entry finds nothing once the index is -1.
    m->regist_idx = -1;
    sAdo_SysTrgStart(SE_REWARD);
    mMsg_Unset_LockContinue(window());
    m->talk_step = 30;
    end_step(m);
}

// Locks the window's continue; aQMgr_actor_talk_think_item unlocks it after the present has been
// chosen and handed over.
void aQMgr_actor_talk_msg_lock_qbox(Quest_manager_actor* m) {
    mMsg_Set_LockContinue(window());
    m->talk_step = 30;
    m->wait_kind = aQMgr_WAIT_MSG;
}

void aQMgr_actor_talk_fin_quest_thanks_qbox(Quest_manager_actor* m) {
    static const s32 end_msg[3] = {109, 127, 145};
    // Reads back the level left by aQMgr_actor_talk_think_item and uses 0 if the value does not
    // fit end_msg.
    const s32 level = m->work.contest_work[0] >= 0 && m->work.contest_work[0] <= 2 ? m->work.contest_work[0] : 0;
    mMsg_Set_LockContinue(window());
    set_base(m, end_msg[level]);
    aQMgr_talk_common_proc(m, 7);
    end_step(m);
}

namespace {

// Steps 17 and 32 share the hand-over; they differ in their thanks.
void fin_reward(Quest_manager_actor* m, bool lost) {
    Quest_work& w = m->work;
    // The reward must be chosen before it is handed over, and its text set before end_step puts up
    // the message that uses it.
    aQMgr_actor_set_reward(m);
    Quest_regist* e = current_entry(m);
    Quest_info* q = e != nullptr ? e->quest : nullptr;
    if (aQMgr_actor_hand_reward(&w)) {
        aQMgr_actor_set_free_str_reward(&w);
        if (lost) {
            set_base(m, w.reward_kind == 5 ? 3707 : w.reward_kind == 8 ? 3689 : 3671);
        } else if (q != nullptr && mQst_type(q) == mQst_TYPE_CONTEST) {
            by_kind_msg(m, reward_table_p[mQst_kind(q) < 9 ? mQst_kind(q) : 4]);
            // The contest moves on only when the reward was really placed; otherwise its progress
            // stays and the owed flag is set below.
            contest_next_round(reinterpret_cast<Quest_contest*>(q));
        } else if (q != nullptr && mQst_type(q) == mQst_TYPE_DELIVERY) {
            by_kind_msg(m, &reward_msg_q004);
        }
        m->talk_step = 18;
        if (q != nullptr) mQst_set_reward_owed(q, 0);
        sAdo_SysTrgStart(SE_REWARD);
        friendship(m, 3);
    } else {
        // No room: talk_step is not advanced, and neither the sound nor the friendship points are
        // given.
        m->msg_row = 11;
        if (q != nullptr) mQst_set_reward_owed(q, 1);
    }
    // Recorded whether or not the reward found room, so an owed reward stays tied to the player
    // who earned it.
    if (q != nullptr && mQst_type(q) == mQst_TYPE_CONTEST && common_data.now_private != nullptr) {
        mPr_CopyPersonalID(&reinterpret_cast<Quest_contest*>(q)->player, &common_data.now_private->personal_id);
    }
    // A record that still owes its reward, and a contest, stay for a later talk.
    if ((q != nullptr && mQst_reward_owed(q)) || (q != nullptr && mQst_type(q) == mQst_TYPE_CONTEST)) {
        m->regist_idx = -1;
    }
    end_step(m);
    // Called after the index has been settled, so a record that must stay is no longer selected
    // when the talk finishes.
    aQMgr_actor_talk_finish(m);
}

}  // namespace

void aQMgr_actor_talk_fin_quest_reward(Quest_manager_actor* m) { fin_reward(m, false); }
void aQMgr_actor_talk_fin_quest_reward_lost(Quest_manager_actor* m) { fin_reward(m, true); }

void aQMgr_actor_talk_fin_quest_thanks(Quest_manager_actor* m) {
    m->msg_row = 5;
    aQMgr_talk_common_proc(m, 7);
    end_step(m);
}

// Serves two sorts of contest. Kind 5 gives an item from aEGH_not_collect_get and moves the
// contest to its next round; the others pay money based on the price of the item handed in.
void aQMgr_actor_talk_fin_quest_reward_ctt(Quest_manager_actor* m) {
    Quest_work& w = m->work;
    Quest_regist* e = current_entry(m);
    Quest_contest* c = e != nullptr && mQst_type(e->quest) == mQst_TYPE_CONTEST
                           ? reinterpret_cast<Quest_contest*>(e->quest)
                           : nullptr;
    const bool q013 = mQst_kind(&w.info) == 5;
    if (q013) {
        w.reward_item = aEGH_not_collect_get();
        // Kind 0 sends aQMgr_actor_hand_reward down the item path instead of the money path.
        w.reward_kind = 0;
    } else {
        const u32 price = mSP_ItemNo2ItemPrice(w.item);
        const s32 low = aQMgr_actor_set_reward_shop(&w, price);
        set_base(m, low ? 9427 : 9409);
    }
    const s32 handed = aQMgr_actor_hand_reward(&w);
    aQMgr_actor_set_free_str_reward(&w);
    if (q013) {
        set_base(m, 9283);
        friendship(m, 3);
        // The contest pointer was taken above, so the entry can be released here while the record
        // is still updated. On the paying path the index is kept unless the reward is owed.
        m->regist_idx = -1;
        if (c != nullptr && mQst_progress(&c->info) != 0) {
            contest_next_round(c);
            if (common_data.now_private != nullptr) mPr_CopyPersonalID(&c->player, &common_data.now_private->personal_id);
        }
    } else {
        friendship(m, 10);
    }
    // The pocket just emptied by the quest item normally takes the reward; when
    // it cannot, the villager keeps it owed rather than losing it.
    if (!handed && c != nullptr) {
        mQst_set_reward_owed(&c->info, 1);
        if (common_data.now_private != nullptr) mPr_CopyPersonalID(&c->player, &common_data.now_private->personal_id);
        m->regist_idx = -1;
    }
    m->talk_step = 18;
    sAdo_SysTrgStart(SE_REWARD);
    end_step(m);
    aQMgr_actor_talk_finish(m);
}

void aQMgr_actor_talk_after_reward_select(Quest_manager_actor* m) {
    // Choice 0 goes on to step 19 with message row 9 and moves the window along at once; another
    // choice returns to ordinary talk or a hint.
    if (m->chosen != 0) {
        aQMgr_talk_quest_change_normal_or_hint(m);
        m->wait_kind = aQMgr_WAIT_MSG;
    } else {
        m->msg_row = 9;
        m->talk_step = 19;
        end_step(m);
        mMsg_Set_ForceNext(window());
    }
    // Resets the choice so that an old answer is not taken for the next one.
    m->chosen = -1;
}

void aQMgr_actor_talk_after_reward(Quest_manager_actor* m) {
    Quest_work& w = m->work;
    // An owed reward is drawn afresh here, since the quest record keeps only the flag and not the
    // item or amount.
    aQMgr_actor_set_reward(m);
    Quest_regist* e = current_entry(m);
    Quest_info* q = e != nullptr ? e->quest : nullptr;
    if (aQMgr_actor_hand_reward(&w)) {
        aQMgr_actor_set_free_str_reward(&w);
        m->msg_row = aQMgr_MSG_ROW_NONE;
        if (q != nullptr && mQst_type(q) == mQst_TYPE_CONTEST &&
            (mQst_kind(q) == 0 || mQst_kind(q) == 1 || mQst_kind(q) == 7)) {
            // Contest kinds 0, 1 and 7 now make the move to the next round that was held back when
            // the reward found no room, and are released so that the record stays.
            by_kind_msg(m, reward_table_p[mQst_kind(q)]);
            contest_next_round(reinterpret_cast<Quest_contest*>(q));
            m->regist_idx = -1;
        }
        if (q != nullptr) mQst_set_reward_owed(q, 0);
        m->talk_step = 20;
        sAdo_SysTrgStart(SE_REWARD);
    } else {
        // Still no room: the owed flag, progress and step are left as they are, so the reward can
        // be tried again.
        m->msg_row = 12;
    }
    end_step(m);
}

// The closing message is set before the talk is finished, the same order as in fin_reward.
void aQMgr_actor_talk_after_reward_thanks(Quest_manager_actor* m) {
    m->msg_row = 10;
    aQMgr_talk_common_proc(m, 7);
    end_step(m);
    aQMgr_actor_talk_finish(m);
}
