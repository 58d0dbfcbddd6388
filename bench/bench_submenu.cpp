// One frame of the open inventory (15 pocket icons, 10 letters, the wallet,
// the names, the hand) as the submenu's move and draw build it, beside a
// frame with no menu open, in the same run; the worst inventory frame (four
// tags open, the hand carrying an item); one put search beside the player on
// a busy field; the text editor's frame over a full letter (the board, the
// keyboard and the three text areas) and one letter stored from its 16-bit
// work copy and read back. Counters: the menu list's commands and the
// texture loads among them per frame. The automatic notices after a year
// away (five dated notices written onto a board that is full, so each write
// moves the board). The town map's frame with fifteen villagers housed
// (the window names the three houses under the cursor), and the map's
// reading of the town at its opening.
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "submenu/m_board_ovl.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_map_ovl.h"
#include "villagers/m_npc_record.h"
#include "submenu/m_notice.h"
#include "submenu/m_submenu.h"
#include "submenu/m_tag_ovl.h"
#include "../tests/game/fixtures/field_builder.h"

#include "bench_play_scene.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

struct Scene : pi_bench::PlayScene {
    Player_actor* player = static_cast<Player_actor*>(std::calloc(1, sizeof(Player_actor)));

    // Ten letters in the mailbox, for the inventory's letter row.
    Scene() {
        for (Mail& m : common_data.now_private->mailbox) {
            std::memset(&m, 0, sizeof(m));
            m.type = 2;
        }
    }
    ~Scene() { std::free(player); }

    void frame(u16 pressed = 0) {
        Pad_input& pad = play->game.pads[0];
        pad.pressed.button = pressed;
        pad.now.button = pressed;
        PlayScene::frame();
    }

    void counters(benchmark::State& state) {
        const Gfx* start = graph_class.overlay_start;
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        s64 loads = 0;
        for (const Gfx* g = start; g < head; g++) {
            const u32 op = static_cast<u32>(g->w0 >> 24);
            if (op == 0xF3 || op == 0xF0) loads++;
        }
        state.counters["commands"] = static_cast<double>(head - start);
        state.counters["texture_loads"] = static_cast<double>(loads);
    }
};

void BM_InventoryFrame(benchmark::State& state) {
    Scene scene;
    mSM_open_submenu(&scene.play->submenu, mSM_OVL_INVENTORY, 0, 0);
    for (int i = 0; i < 30; i++) scene.frame();  // opened, slid in, resting
    for (auto _ : state) scene.frame();
    scene.counters(state);
}
BENCHMARK(BM_InventoryFrame)->Unit(benchmark::kMicrosecond);

void BM_InventoryFrameFourTags(benchmark::State& state) {
    Scene scene;
    Submenu* submenu = &scene.play->submenu;
    mSM_open_submenu(submenu, mSM_OVL_INVENTORY, 0, 0);
    for (int i = 0; i < 30; i++) scene.frame();
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    for (s32 kind : {4, 8, 34}) tag->chg_tag_proc(submenu, mTG_TABLE_ITEM, kind, 0, 0.0f, 0.0f);
    for (Tag_Window& w : tag->tags) w.open_rate = 1.0f;
    hand->item = 0x2201;
    hand->act = mHD_ACT_HOLD;
    hand->next_act = mHD_ACT_HOLD;
    for (auto _ : state) scene.frame();
    scene.counters(state);
}
BENCHMARK(BM_InventoryFrameFourTags)->Unit(benchmark::kMicrosecond);

// Fifteen villagers, three to a block on the top rows, and four residents.
void house_the_town() {
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = static_cast<u16>(0xE000 + i);
        a.id.looks = static_cast<u8>(i % 6);
        std::memcpy(a.id.name, "Villgr", 6);
        a.home_block_x = static_cast<u8>(1 + i / 3);
        a.home_block_z = 1;
        a.home_ut_x = 4;
        a.home_ut_z = 5;
        common_data.npc_list[i].home_pos[1] = 60.0f * (i % 3);
    }
    for (s32 i = 0; i < 4; i++) {
        Personal_id& id = Save_Get(private_info)[i].personal_id;
        std::memcpy(id.player_name, "Player", 6);
        id.land_id = 0x3001;
    }
}

void BM_MapFrame(benchmark::State& state) {
    Scene scene;
    house_the_town();
    mSM_open_submenu(&scene.play->submenu, mSM_OVL_MAP, 1, 0);
    for (int i = 0; i < 30; i++) scene.frame();
    for (auto _ : state) scene.frame();
    scene.counters(state);
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

void BM_MapSetUp(benchmark::State& state) {
    Scene scene;
    house_the_town();
    static Map_Overlay map;
    for (auto _ : state) {
        mMP_set_init_data(&scene.play->submenu, &map);
        benchmark::DoNotOptimize(map.blocks[0].count);
    }
}
BENCHMARK(BM_MapSetUp)->Unit(benchmark::kMicrosecond);

void BM_PutSearchBusyField(benchmark::State& state) {
    Scene scene;
    terrain_test::FieldBuilder field(3, 3);
    // Items on every unit around the player but the one behind to the left.
    for (s32 z = 23; z <= 25; z++)
        for (s32 x = 23; x <= 25; x++) field.item(x, z, 0x2201);
    field.item(23, 23, 0);
    Actor actor{};
    actor.world.position = {20.0f + 40.0f * 24, 0.0f, 20.0f + 40.0f * 24};
    xyz_t out[9];
    for (auto _ : state) benchmark::DoNotOptimize(mTG_search_put_pos2(&actor, out, 0, 0, 9, 0, 1, 0));
}
BENCHMARK(BM_PutSearchBusyField)->Unit(benchmark::kMicrosecond);

// A letter written to the last line: the body's 96 units with pictographs
// every few characters, a header and a footer.
void full_letter(Mail* mail) {
    MailW work;
    mMlW_clear_mail(&work);
    work.type = 1;
    work.paper = 5;
    std::memcpy(work.to.personal_id.player_name, "Bob   ", 6);
    for (s32 i = 0; i < mMlW_HEADER_LEN; i++) work.header[i] = static_cast<u16>('a' + i);
    for (s32 i = 0; i < mMlW_BODY_LEN; i++) work.body[i] = static_cast<u16>(i % 7 == 3 ? 0x100 + i : 'A' + i % 26);
    for (s32 i = 0; i < mMlW_FOOTER_LEN; i++) work.footer[i] = static_cast<u16>('z' - i);
    mMl_conv_MlW2MlP(&work, mail);
}

void BM_EditorFrameFullLetter(benchmark::State& state) {
    Scene scene;
    Submenu* submenu = &scene.play->submenu;
    Mail* mail = &common_data.now_private->mailbox[0];
    full_letter(mail);
    mSM_open_submenu_new(submenu, mSM_OVL_BOARD, mBD_KIND_REWRITE, -1, mail);
    // Through the address book (its name already chosen) into the editor.
    for (int i = 0; i < 200; i++) {
        const bool editing = submenu->overlay != nullptr && submenu->current_menu_kind == mSM_OVL_EDITOR &&
                             submenu->overlay->menu_info[mSM_OVL_EDITOR].proc_status == mSM_OVL_PROC_PLAY;
        if (editing) break;
        scene.frame(i % 2 == 0 && submenu->current_menu_kind == mSM_OVL_ADDRESS ? 0x8000 : 0);
    }
    if (submenu->current_menu_kind != mSM_OVL_EDITOR) {
        state.SkipWithError("the editor did not open");
        return;
    }
    for (auto _ : state) scene.frame();
    scene.counters(state);
}
BENCHMARK(BM_EditorFrameFullLetter)->Unit(benchmark::kMicrosecond);

void BM_LetterRoundTrip(benchmark::State& state) {
    Mail mail;
    full_letter(&mail);
    MailW work;
    for (auto _ : state) {
        mMl_conv_MlP2MlW(&mail, &work);
        benchmark::DoNotOptimize(mMl_conv_MlW2MlP(&work, &mail));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LetterRoundTrip)->Unit(benchmark::kNanosecond);

void BM_NoMenuFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.frame();
    scene.counters(state);
}
BENCHMARK(BM_NoMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoNoticesAfterAYearAway(benchmark::State& state) {
    common_data_init();
    const lbRTC_time away = {0, 0, 12, 10, 0, 6, 2010};
    const lbRTC_time now = {0, 0, 12, 12, 0, 6, 2011};
    mNtc_board_data full;
    std::memset(full.text, 'n', sizeof(full.text));
    full.time = away;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < mNtc_NOTICE_NUM; i++) mNtc_board()[i] = full;
        Save_Get(board_last_run_time) = away;
        common_data.auto_nwrite_ran = 0;
        common_data.treasure_checked = 1;
        common_data.time.now_time = now;
        mNtc_auto_nwrite_time_ct();
        state.ResumeTiming();
        mNtc_set_auto_nwrite_data();
        written += mNtc_notice_write_num();
    }
    state.counters["board"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoNoticesAfterAYearAway)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
