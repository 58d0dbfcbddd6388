// The post office on a full town: its per-frame check between deliveries
// and at a delivery (five kept letters into four houses), and the start of
// play's mail steps (savings letters, the post office's first work, the
// villagers' replies) with fifteen villagers each owing the player a reply;
// beside the mailbox send of the same letters.
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_post_office.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include "save/m_flashrom_types.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

Personal_id player_id(s32 p) {
    Personal_id id;
    std::memcpy(id.player_name, "Ann   ", 6);
    id.player_name[3] = static_cast<u8>('0' + p);
    std::memcpy(id.land_name, "Ivra  ", 6);
    id.player_id = static_cast<u16>(0x10 + p);
    id.land_id = 0x3042;
    return id;
}

void full_town() {
    common_data_init();
    std::memcpy(Save_Get(land_name), "Ivra  ", 6);
    Save_Set(land_id, 0x3042);
    Save_Set(scene_no, 8);
    std::memset(Save_Get(save_check).save_time, 0xFF, 8);
    common_data.time.now_time = {0, 0, 10, 20, 4, 5, 2004};
    mHS_house_init();
    mHm_ClearAllHomeInfo();
    for (s32 p = 0; p < 4; p++) {
        Private_info& priv = Save_Get(private_info)[p];
        mPr_ClearPrivateInfo(&priv);
        priv.personal_id = player_id(p);
        Save_Get(homes)[mHS_get_arrange_idx(p)].personal_id = priv.personal_id;
    }
    common_data.player_no = 0;
    common_data.now_private = &Save_Get(private_info)[0];
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = static_cast<u16>(0xE001 + i);
        a.id.land_id = 0x3042;
        std::memcpy(a.id.land_name, "Ivra  ", 6);
        std::memcpy(a.id.name, "Vill  ", 6);
        a.id.name[4] = static_cast<u8>('a' + i);
        a.id.looks = static_cast<u8>(i % 6);
    }
    mPO_post_office_init();
}

// Five letters waiting, one for each of the houses in turn.
void fill_post_office() {
    Mail m;
    for (s32 k = 0; k < mPO_KEEP_MAIL_NUM; k++) {
        mMl_clear_mail(&m);
        m.type = 0;
        const Personal_id to = player_id(k % 4);
        mMl_set_to_plname(&m.to, &to);
        mPO_receipt_proc(&m, mPO_RECEIPT_MAIL);
    }
}

void empty_mailboxes() {
    for (s32 h = 0; h < 4; h++) mMl_clear_mail_box(Save_Get(homes)[h].mailbox, MAIL_BOX_NUM);
}

void BM_PostOfficeFrameNotDue(benchmark::State& state) {
    full_town();
    fill_post_office();
    lbRTC_time next = common_data.time.now_time;
    mPO_set_next_delivery_time(&next);
    for (auto _ : state) {
        mPO_business_proc(nullptr);
        benchmark::DoNotOptimize(Save_Get(post_office).keep_mail_sum);
    }
}
BENCHMARK(BM_PostOfficeFrameNotDue);

void BM_PostOfficeFrameDelivering(benchmark::State& state) {
    full_town();
    for (auto _ : state) {
        state.PauseTiming();
        empty_mailboxes();
        fill_post_office();
        common_data.post_deliver_now = 1;
        state.ResumeTiming();
        mPO_business_proc(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * mPO_KEEP_MAIL_NUM);
}
BENCHMARK(BM_PostOfficeFrameDelivering);

// The same five letters sent straight into the mailboxes.
void BM_MailboxSendFive(benchmark::State& state) {
    full_town();
    Mail work;
    static const u8 sender[6] = {'S', 'h', 'o', 'p', ' ', ' '};
    for (auto _ : state) {
        state.PauseTiming();
        empty_mailboxes();
        state.ResumeTiming();
        for (s32 k = 0; k < mPO_KEEP_MAIL_NUM; k++) {
            const Personal_id to = player_id(k % 4);
            benchmark::DoNotOptimize(mMl_send_mail_box(&to, k % 4, &work, 0, 0x2000, 1, sender, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * mPO_KEEP_MAIL_NUM);
}
BENCHMARK(BM_MailboxSendFive);

// The start of play's mail steps: fifteen replies due, five of them taken.
void BM_StartOfPlayMail(benchmark::State& state) {
    full_town();
    const Personal_id me = player_id(0);
    for (auto _ : state) {
        state.PauseTiming();
        mPO_post_office_init();
        empty_mailboxes();
        for (Animal_info& a : Save_Get(animals)) {
            mNpc_ClearAnimalMemory(a.memory, ANIMAL_MEMORY_NUM);
            a.memory[0].player = me;
            a.memory[0].friendship = 40;
            a.memory[0].flags = 0x7;
            a.memory[0].mail.date = {2004, 5, 19};
        }
        state.ResumeTiming();
        mMl_start_send_mail();
        mPO_first_work();
        mNpc_Remail();
    }
}
BENCHMARK(BM_StartOfPlayMail);

}  // namespace

PI_BENCH_MAIN();
