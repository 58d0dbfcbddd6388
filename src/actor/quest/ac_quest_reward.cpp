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

#include <cstring>

s32 mPr_GetMoneyPower(void);

namespace {

enum : u32 { WALLET_MAX = 99999, BAG_AMOUNT = 30000 };
enum : u16 { BAG_30000 = 0x2102, MONEY = 0x2100 };

struct RateRow {
    f32 factor;
    f32 offset;
};
const RateRow rate_table[7] = {{0.3f, 0.0f},   {0.7f, -40.0f}, {2.7f, -440.0f}, {1.3f, -20.0f},
                               {1.0f, 100.0f}, {0.6f, 300.0f}, {0.0012f, 660.0f}};
const f32 plus_minus[2] = {1.0f, -1.0f};

struct ErrandReward {
    u8 rates[9];
    s32 pay;
};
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
    const s32 row = power / 100 < 6 ? power / 100 : 6;
    const s32 h = static_cast<s32>(static_cast<f32>(power) * rate_table[row].factor + rate_table[row].offset);
    return h > 700 ? 700 : h;
}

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
        s32 m = 2 * weeds;
        if (m > rates[k]) m = rates[k];
        rates[k] = static_cast<u8>(rates[k] - m);
        const s32 furniture = rates[0] + m;
        rates[0] = static_cast<u8>(furniture > 100 ? 100 : furniture);
    }
}

s32 aQMgr_actor_hand_reward(Quest_work* work) {
    Private_info* p = common_data.now_private;
    if (work == nullptr || p == nullptr || work->reward_kind == -1) return 0;
    const s32 idx = work->item_idx;
    const bool idx_free = idx >= 0 && idx < mPr_POCKETS_NUM && p->pockets[idx] == 0;
    if (work->reward_kind == 5) {
        u64 n = static_cast<u64>(p->money) + static_cast<u32>(work->reward_money);
        if (n > WALLET_MAX) {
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
    if (work->reward_kind == 5) {
        u8 buf[66];
        std::memset(buf, ' ', sizeof(buf));
        mFont_UnintToString(buf, sizeof(buf), static_cast<u32>(work->reward_money), 10, 1, 0, 1);
        mMsg_Set_free_str(mMsg_Get_base_window_p(), 9, buf, sizeof(buf));
    } else {
        mQst_SetItemNameStr(work->reward_item, 0);
    }
}

// A q014 pay of half to one and a half times the item's price, in tens.
s32 aQMgr_actor_set_reward_shop(Quest_work* work, u32 price) {
    const s32 pay = static_cast<s32>(static_cast<f32>(price) * (0.5f + fqrand()));
    work->reward_money = pay - pay % 10;
    work->reward_item = MONEY;
    work->reward_kind = 5;
    return static_cast<u32>(work->reward_money) <= price ? 1 : 0;
}
