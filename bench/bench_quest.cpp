// The quest manager's frame between talks on a full town: 15 deliveries, 5
// errands, 15 contests and the lost item registered, moved and cleared,
// beside a plain copy of the player record of the same size; the shop's
// daily stock; and the goods picker where it must give up on a list of
// repeats.
#include "actor/quest/ac_quest_manager.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_shop.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"
#include "villagers/m_quest_types.h"

extern u16 mSP_ftr_list_a[113], mSP_ftr_list_b[114], mSP_ftr_list_c[113];
extern u16 mSP_diary_list_a[6];

namespace {

void open(Quest_info* q, u8 type, u8 kind) {
    mQst_set_type(q, type);
    mQst_set_kind(q, kind);
    mQst_set_progress(q, 1);
}

void full_town() {
    common_data_init();
    common_data.time.now_time = {0, 0, 12, 10, 2, 6, 2003};
    Private_info& me = Save_Get(private_info)[0];
    me.personal_id.player_id = 0xF001;
    common_data.now_private = &me;
    for (s32 i = 0; i < 15; i++) open(&me.delivery[i].info, mQst_TYPE_DELIVERY, static_cast<u8>(i % 4));
    for (s32 i = 0; i < 5; i++) open(&me.errand[i].info, mQst_TYPE_ERRAND, static_cast<u8>(i * 2));
    for (s32 i = 0; i < 15; i++) {
        Save_Get(animals)[i].id.npc_id = static_cast<u16>(0xE001 + i);
        open(&Save_Get(animals)[i].contest.info, mQst_TYPE_CONTEST, static_cast<u8>(i % 8));
    }
    open(&me.lost_quest.info, mQst_TYPE_DELIVERY, 4);
}

void BM_QuestModeWaitFrame(benchmark::State& state) {
    full_town();
    std::vector<u8> heap(0x10000);
    brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
    auto* mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
    aQMgr_actor_ct(&mgr->actor, nullptr);
    for (auto _ : state) {
        aQMgr_actor_move_main(&mgr->actor, nullptr);
        benchmark::DoNotOptimize(mgr->regist_num);
    }
    aQMgr_actor_dt(&mgr->actor, nullptr);
    std::free(mgr);
    brevik_CleanupArena();
}
BENCHMARK(BM_QuestModeWaitFrame)->Unit(benchmark::kMicrosecond);

void BM_PrivateInfoCopy(benchmark::State& state) {
    full_town();
    static Private_info copy;
    for (auto _ : state) {
        std::memcpy(&copy, common_data.now_private, sizeof(Private_info));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrivateInfoCopy)->Unit(benchmark::kMicrosecond);

void BM_MakeGoodsList(benchmark::State& state) {
    full_town();
    for (s32 i = 0; i < 112; i++) mSP_ftr_list_a[i] = static_cast<u16>(0x1000 + 4 * i);
    for (s32 i = 0; i < 113; i++) mSP_ftr_list_b[i] = static_cast<u16>(0x1400 + 4 * i);
    for (s32 i = 0; i < 112; i++) mSP_ftr_list_c[i] = static_cast<u16>(0x1800 + 4 * i);
    mSP_set_level(&Save_Get(shop), 3);
    for (auto _ : state) {
        mSP_ExchangeLineUp_BrevikMalloc();
        benchmark::DoNotOptimize(Save_Get(shop).goods[0]);
    }
}
BENCHMARK(BM_MakeGoodsList)->Unit(benchmark::kMicrosecond);

// Five copies of one diary and two asked for: the second slot gives up.
void BM_PickerWorstRedraws(benchmark::State& state) {
    full_town();
    for (s32 i = 0; i < 5; i++) mSP_diary_list_a[i] = 0x2B00;
    u16 out[2];
    for (auto _ : state) {
        mSP_SelectRandomItem_New(nullptr, out, 2, nullptr, 0, mSP_KIND_DIARY, 0, 0);
        benchmark::DoNotOptimize(out[1]);
    }
}
BENCHMARK(BM_PickerWorstRedraws)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
