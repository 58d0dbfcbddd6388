// The data-reload scene in the game-state loop: one black frame, the worker
// run inside its start, the stack guards, soft reset held off while it runs,
// and the module kind of each scene.
#include "fake_hub.h"
#include "Kervane/kervwrap.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "scenes/m_reload_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Runs the reload scene through the real game-state loop and inspects it from inside the frame.
// The fixture swaps in a one-entry scene table, so graph_proc returns once the scene has asked for
// play, which the table lacks. By then game_class_p is null again, so the loop test takes its
// readings in the FakeHub::on_poll hook and asserts on them afterwards. Another test builds the
// state by hand to break its guards, and the last compares out_data with an expected table.
class ReloadData : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        game_GameFrame = 0;
        common_data_init();
        // Only the reload scene: its next state (play) ends the loop.
        game_dlftbls_p = table;
        game_dlftbls_num = 1;
        keep_soft_reset = SoftResetEnable;
    }
    void TearDown() override {
        game_dlftbls_p = game_dlftbls;
        game_dlftbls_num = GAME_DLFTBL_NUM;
        // A loop that ran to its end leaves this null; only a record left behind is released here.
        if (game_class_p != nullptr) {
            gamealloc_cleanup(&game_class_p->gamealloc);
            std::free(game_class_p);
            game_class_p = nullptr;
        }
        gamePT = nullptr;
        SoftResetEnable = keep_soft_reset;
        // The hook captures locals of the test body by reference, so it must not outlive the test.
        FakeHub::on_poll = nullptr;
        common_data_init();
    }
    Game_dlftbl table[1] = {{{}, reload_data_init, reload_data_cleanup, {}, game_reload_data_class_size}};
    FakeHub hub_;
    u8 keep_soft_reset = 0;
};

TEST_F(ReloadData, OneBlackFrameThenPlayWithSoftResetHeldOff) {
    EXPECT_EQ(game_reload_data_class_size, sizeof(Game_reload_data));
    SoftResetEnable = 1;
    int frames = 0;
    // Starts at neither 0 nor 1, so the check for 0 fails if the hook never runs.
    u8 during = 0xFF;
    bool worker_done = false, guards = false, segment0 = false;
    FakeHub::on_poll = [&] {
        frames++;
        during = SoftResetEnable;
        Game_reload_data* r = reinterpret_cast<Game_reload_data*>(game_class_p);
        worker_done = osIsTerminatedThread(&r->thread) && reload_data_check_thread() == 0;
        guards = r->low_guard == 123456789ULL && r->high_guard == 123456789ULL;
        const Gfx* first = reinterpret_cast<const Gfx*>(graph_class.polygon_opaque_start);
        segment0 = first->w0 == 0xDB060000u && first->w1 == 0;
    };
    // Any non-zero grey will do: the zeros expected later then prove that the scene set black
    // itself.
    clear_color[0] = clear_color[1] = clear_color[2] = 0x55;

    graph_proc(nullptr);

    EXPECT_EQ(frames, 1) << "the scene lasts one frame";
    EXPECT_EQ(during, 0) << "no soft reset while the data loads";
    EXPECT_EQ(SoftResetEnable, 1) << "restored because it was on";
    EXPECT_TRUE(worker_done) << "thread 14 ran inside its start";
    EXPECT_TRUE(guards);
    EXPECT_TRUE(segment0);
    EXPECT_EQ(clear_color[0], 0);
    EXPECT_EQ(clear_color[1], 0);
    EXPECT_EQ(clear_color[2], 0);
    EXPECT_EQ(game_class_p, nullptr);

    // The second run tells restoring the old value apart from simply switching soft reset on at
    // the end.
    SoftResetEnable = 0;
    FakeHub::on_poll = nullptr;
    graph_proc(nullptr);
    EXPECT_EQ(SoftResetEnable, 0) << "left off when it was off";
}

TEST_F(ReloadData, GuardsAreCheckedAndTheNextStateIsPlay) {
    Game_reload_data* r = static_cast<Game_reload_data*>(std::calloc(1, sizeof(Game_reload_data)));
    game_ct(&r->game, reload_data_init, &graph_class, GAME_DLF_RELOAD_DATA);
    EXPECT_EQ(reload_data_check_stack(&r->game), 1);
    // One guard is broken at a time and then mended, so each is shown to fail the check alone.
    r->high_guard = 0;
    EXPECT_EQ(reload_data_check_stack(&r->game), 0);
    r->high_guard = 123456789ULL;
    r->low_guard = 1;
    EXPECT_EQ(reload_data_check_stack(&r->game), 0);
    r->low_guard = 123456789ULL;
    graph_setup_double_buffer(&graph_class);
    reload_data_main(&r->game);
    EXPECT_EQ(r->game.doing, 0);
    EXPECT_EQ(r->game.next_game_init, play_init);
    EXPECT_EQ(r->game.next_game_class_size, game_play_class_size);
    game_dt(&r->game);
    std::free(r);
}

TEST(ReloadDataTable, ModuleKindOfEachScene) {
    const int kind3[] = {19, 27, 28, 34};
    // Scenes in neither list keep the default 2, except scene 7; scene 19, for example, starts as
    // 2 and becomes 3.
    const int kind0[] = {0, 1, 2, 3, 4, 5, 8, 10, 11, 26, 30, 32, 33};
    std::vector<int> want(53, 2);
    want[7] = 1;
    for (int s : kind3) want[s] = 3;
    for (int s : kind0) want[s] = 0;
    for (int s = 0; s < 53; s++) EXPECT_EQ(out_data[s], want[s]) << "scene " << s;
}

}  // namespace
