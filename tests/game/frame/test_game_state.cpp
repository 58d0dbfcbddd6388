// The game-state machine: the loop over a state table, construction and
// destruction, the next-state look-up, the frame rate and the state arena.
#include "frame/brevik.h"
#include "field/m_field_info.h"
#include "fake_hub.h"
#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "sdk/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;
bool g_log_music = false;

void log_music(const char* what) {
    if (g_log_music) g_log.push_back(std::string("music ") + what);
}

}  // namespace

// The music controller as the loop drives it, logged beside the state's own
// events when a test asks (linker wrappers in this program).
extern "C" void __wrap__Z9mBGM_initv(void) { log_music("init"); }
extern "C" void __wrap__Z9mBGM_mainP4Game(Game*) { log_music("step"); }
extern "C" void __wrap__Z12mBGM_cleanupv(void) { log_music("cleanup"); }

namespace {

void log_event(const char* state, const char* what, Game* game) {
    std::string line = std::string(state) + " " + what;
    if (std::string(what) == "exec") line += " " + std::to_string(game->frame_counter + 1);
    g_log.push_back(line);
}

void c_init(Game* game);
void b_cleanup(Game* game);
void unknown_init(Game*) {}

void a_cleanup(Game* game) { log_event("A", "cleanup", game); }
void b_cleanup(Game* game) { log_event("B", "cleanup", game); }
void c_cleanup(Game* game) { log_event("C", "cleanup", game); }

void b_init(Game* game) {
    log_event("B", "init", game);
    EXPECT_EQ(game->dlftbl_no, 2);
    game->cleanup = b_cleanup;
    // Ends at once: no frame runs.
    game->doing = 0;
    game->next_game_init = c_init;
    game->next_game_class_size = 400;
}

void a_exec(Game* game) {
    log_event("A", "exec", game);
    EXPECT_EQ(graph_class.doing_point, 7) << "exec runs after the game clock";
    if (game->frame_counter + 1 == 3) {
        game->doing = 0;
        game->next_game_init = b_init;
    }
}
void a_init(Game* game) {
    log_event("A", "init", game);
    EXPECT_EQ(gamePT, game);
    EXPECT_EQ(game_class_p, game);
    EXPECT_EQ(game->dlftbl_no, 0);
    EXPECT_EQ(game->doing, 1);
    EXPECT_EQ(game->pad_request, 1u);
    EXPECT_EQ(game->tha.size, 4096u) << "a 4 KiB arena before the init runs";
    EXPECT_EQ(game->graph, &graph_class);
    EXPECT_EQ(graph_class.in_state, 1);
    EXPECT_EQ(graph_class.doing_point, 2) << "the state is being constructed";
    EXPECT_EQ(game_GameFrame, 1);
    game->exec = a_exec;
    game->cleanup = a_cleanup;
}

void c_exec(Game* game) {
    log_event("C", "exec", game);
    game->doing = 0;
    game->next_game_init = unknown_init;  // not in the table: the loop ends
}
void c_init(Game* game) {
    log_event("C", "init", game);
    EXPECT_EQ(game->dlftbl_no, 3);
    // The whole record of the table's size is there and zeroed.
    const u8* extra = reinterpret_cast<const u8*>(game) + sizeof(Game);
    for (size_t i = 0; i < 400 - sizeof(Game); i++) ASSERT_EQ(extra[i], 0) << i;
    game->exec = c_exec;
    game->cleanup = c_cleanup;
}

void forever_exec(Game* game) { log_event("F", "exec", game); }
void forever_cleanup(Game* game) { log_event("F", "cleanup", game); }
void forever_init(Game* game) {
    game->exec = forever_exec;
    game->cleanup = forever_cleanup;
}

// A table with the shape of the real one: entry 1 empty.
Game_dlftbl g_fake_table[] = {
    {{}, a_init, nullptr, {}, sizeof(Game)},
    {{}, nullptr, nullptr, {}, 0},
    {{}, b_init, nullptr, {}, sizeof(Game)},
    {{}, c_init, nullptr, {}, 400},
};

class GameState : public ::testing::Test {
protected:
    void SetUp() override {
        // As at start-up: registers zero and no rate set yet.
        new_Debug_mode();
        game_GameFrame = 0;
        g_log.clear();
        g_log_music = false;
    }
    void TearDown() override {
        game_dlftbls_p = game_dlftbls;
        game_dlftbls_num = GAME_DLFTBL_NUM;
        // A boot into the play scene starts the first title demo, whose
        // number outlives the common data: later tests must see live pads.
        mEv_SetTitleDemo(-1);
        // A state left running by a quit is the caller's to drop.
        if (game_class_p != nullptr) {
            // A play scene's heap lies in the state's memory and its clean-up
            // did not run: the next scene must not find the heap still set
            // up in freed memory.
            brevik_CleanupArena();
            gamealloc_cleanup(&game_class_p->gamealloc);
            std::free(game_class_p);
            game_class_p = nullptr;
        }
        gamePT = nullptr;
        // Nor the field a play scene made there.
        mFI_ClearFieldData();
    }
    void use_table(Game_dlftbl* table, s32 count) {
        game_dlftbls_p = table;
        game_dlftbls_num = count;
    }
    FakeHub hub_;
};

TEST_F(GameState, LoopRunsTheStatesOfTheTableInTurn) {
    use_table(g_fake_table, 4);

    graph_proc(nullptr);

    const std::vector<std::string> expect = {
        "A init", "A exec 1", "A exec 2", "A exec 3", "A cleanup", "B init", "B cleanup", "C init", "C exec 1", "C cleanup",
    };
    EXPECT_EQ(g_log, expect);
    EXPECT_EQ(hub_.polls, 4) << "one hub call per frame, none for the state that ran no frame";
    EXPECT_EQ(game_class_p, nullptr);
    EXPECT_EQ(gamePT, nullptr);
    EXPECT_EQ(graph_class.doing_point, GRAPH_PROGRESS_DESTROYED);
}

void music_init(Game* game);
void reload_init(Game* game);
void music_exec(Game* game) {
    log_event("M", "exec", game);
    game->doing = 0;
    game->next_game_init = reload_init;
}
void music_init(Game* game) {
    log_event("M", "init", game);
    game->exec = music_exec;
}
void reload_exec(Game* game) {
    log_event("R", "exec", game);
    game->doing = 0;
    game->next_game_init = unknown_init;
}
void reload_init(Game* game) {
    log_event("R", "init", game);
    game->exec = reload_exec;
}

TEST_F(GameState, DataReloadStateRunsWithoutTheMusicController) {
    // An ordinary state at entry 0, then the data-reload state at entry 10.
    Game_dlftbl table[GAME_DLFTBL_NUM] = {};
    table[0] = {{}, music_init, nullptr, {}, sizeof(Game)};
    table[GAME_DLF_RELOAD_DATA] = {{}, reload_init, nullptr, {}, sizeof(Game)};
    use_table(table, GAME_DLFTBL_NUM);
    g_log_music = true;

    graph_proc(nullptr);

    const std::vector<std::string> expect = {
        "M init", "music init", "M exec 1", "music step", "music cleanup", "R init", "R exec 1",
    };
    EXPECT_EQ(g_log, expect);
}

TEST_F(GameState, QuitStopsBetweenFramesWithoutDestroyingTheState) {
    Game_dlftbl table[] = {{{}, forever_init, nullptr, {}, sizeof(Game)}};
    use_table(table, 1);
    FakeHub::quit_at_poll = 5;

    graph_proc(nullptr);

    EXPECT_EQ(g_log.size(), 5u);
    EXPECT_EQ(g_log.back(), "F exec 5");
    ASSERT_NE(game_class_p, nullptr) << "the running state is left as it was";
    EXPECT_EQ(game_class_p->frame_counter, 5u);
    EXPECT_EQ(game_class_p->doing, 1);
    EXPECT_EQ(gamePT, game_class_p);
    EXPECT_EQ(graph_class.doing_point, GRAPH_PROGRESS_DESTROYED) << "the graph ends with the loop";
}

TEST_F(GameState, RealTableBootsThroughTheScenesToPlay) {
    std::vector<s32> seen;
    FakeHub::on_poll = [&] {
        const s32 no = game_class_p->dlftbl_no;
        if (seen.empty() || seen.back() != no) seen.push_back(no);
    };
    FakeHub::quit_at_poll = 195;  // the trademark scene lasts 186 frames
    common_data.controller_connected = 1;
    common_data.last_scene_no = 7;

    graph_proc(nullptr);

    const std::vector<s32> expect = {GAME_DLF_SECOND_GAME, GAME_DLF_TRADEMARK, GAME_DLF_RELOAD_DATA, GAME_DLF_PLAY};
    EXPECT_EQ(seen, expect) << "the first game runs no frame";
    EXPECT_EQ(common_data.last_scene_no, -1) << "the first game initialised the common data";
    EXPECT_EQ(common_data.controller_connected, 1);
    ASSERT_NE(game_class_p, nullptr);
    EXPECT_EQ(game_class_p->dlftbl_no, GAME_DLF_PLAY);
    EXPECT_EQ(Save_Get(scene_no), 33) << "the title-demo scene";
    EXPECT_EQ(mEv_CheckTitleDemo(), 1) << "the first demo";
}

TEST_F(GameState, NextStateLookUp) {
    struct Case {
        const char* name;
        GameStateFunc next;
        s32 expect;
    };
    const Case cases[] = {
        {"none chosen", nullptr, -1},
        {"first game", first_game_init, 0},
        {"select", select_init, 1},
        {"play", play_init, 2},
        {"second game", second_game_init, 3},
        {"trademark", trademark_init, 5},
        {"player select", player_select_init, 6},
        {"save menu", save_menu_init, 7},
        {"8-bit game", ruvex_emu_init, 8},
        {"pre-reset", prenmi_init, 9},
        {"data reload", reload_data_init, 10},
        {"not in the table", unknown_init, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game{};
        game.next_game_init = c.next;
        EXPECT_EQ(game_get_next_game_dlf_no(&game), c.expect);
        Game_dlftbl* entry = game_get_next_game_dlftbl(&game);
        if (c.expect < 0) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_EQ(entry, &game_dlftbls[c.expect]);
            EXPECT_EQ(entry->init, c.next);
            EXPECT_GE(entry->alloc_size, sizeof(Game));
        }
    }
    EXPECT_EQ(game_dlftbls[4].init, nullptr);
    EXPECT_EQ(game_dlftbls[4].alloc_size, 0u);
}

TEST_F(GameState, GotoReloadDataEndsTheState) {
    Game game{};
    game.doing = 1;
    game_goto_next_game_reload_data(&game);
    EXPECT_EQ(game.doing, 0);
    EXPECT_EQ(game_get_next_game_dlf_no(&game), GAME_DLF_RELOAD_DATA);
    EXPECT_EQ(game.next_game_class_size, game_dlftbls[GAME_DLF_RELOAD_DATA].alloc_size);
}

TEST_F(GameState, FrameRateSetting) {
    struct Case {
        s32 frames;
        f32 f, half, inverse;
    };
    const Case cases[] = {{2, 2.0f, 1.0f, 0.5f}, {3, 3.0f, 1.5f, 1.0f / 3.0f}, {1, 1.0f, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        SetGameFrame(c.frames);
        EXPECT_EQ(game_GameFrame, c.frames);
        EXPECT_EQ(game_GameFrameF, c.f);
        EXPECT_EQ(game_GameFrame_2F, c.half);
        EXPECT_EQ(game_GameFrame__1F, c.inverse);
        EXPECT_EQ(SREG(30), c.frames);
    }
    SREG(30) = 77;
    SetGameFrame(1);
    EXPECT_EQ(SREG(30), 77) << "the same rate again changes nothing";
    SREG(30) = 1;
}

TEST_F(GameState, DebugRegisterChangesTheRateAtTheNextFrame) {
    Game_dlftbl table[] = {{{}, forever_init, nullptr, {}, sizeof(Game)}};
    use_table(table, 1);
    FakeHub::on_poll = [] {
        // After the second frame the debug screen asks for 20 frames a second.
        if (FakeHub::polls == 2) SREG(30) = 3;
    };
    FakeHub::quit_at_poll = 3;

    graph_proc(nullptr);

    EXPECT_EQ(game_GameFrame, 3);
    EXPECT_EQ(game_GameFrame__1F, 1.0f / 3.0f);
    SetGameFrame(1);
}

TEST_F(GameState, ArenaThatCannotBeHadLeavesTheStateAnEmptyOne) {
    Game game{};
    gamealloc_init(&game.gamealloc);
    game_init_gaspen(&game, ~static_cast<u64>(0) - 8);
    EXPECT_EQ(game.tha.start, nullptr);
    EXPECT_EQ(game.tha.size, 0u);
    EXPECT_EQ(game_getFreeBytes(&game), 0);
    EXPECT_EQ(THA_alloc16(&game.tha, 16), nullptr) << "later arena allocations fail";
    EXPECT_EQ(game.gamealloc.head.next, &game.gamealloc.head) << "nothing was linked";
    // Resizing from an empty arena frees nothing and works as usual.
    MallocInit(nullptr, 0x10000);
    game_resize_gaspen(&game, 256);
    EXPECT_EQ(game.tha.size, 256u);
    gamealloc_cleanup(&game.gamealloc);
    MallocCleanup();
}

TEST_F(GameState, ResizedArenaKeepsTheReserveBack) {
    // The 96 KiB reserve is kept back only until the game's first start has
    // been flagged; the flag is never cleared, so an earlier test of this
    // program may have raised it. The cases run on the side the flag is on,
    // then (once it is raised) on the started side.
    const u64 mib = 1024 * 1024;
    struct Case {
        const char* name;
        u64 free_bytes;
        s64 size;
        u64 before_start, after_start;
    };
    const Case cases[] = {
        {"all that is left", mib, 0, mib - 0x18000 - 80, mib - 80},
        {"all but 1 KiB", mib, -1024, mib - 0x18000 - 80 - 1024, mib - 80 - 1024},
        {"a small arena", mib, 4096, 4096, 4096},
        {"cut to what is left", mib, 8 * static_cast<s64>(mib), mib - 0x18000 - 80, mib - 80},
        {"reserve not kept below 96 KiB", 0x10000, 0, 0x10000 - 80, 0x10000 - 80},
        {"reserve kept at exactly 96 KiB", 0x18000, 0, 0, 0x18000 - 80},
        {"reserve kept just above 96 KiB", 0x18000 + 0x1000, 0, 0x1000 - 80, 0x18000 + 0x1000 - 80},
        {"nothing left", 50, 0, 0, 0},
        {"negative beyond what is left", 0x10000, -0x20000, 0, 0},
    };
    for (s32 pass = 0; pass < 2; pass++) {
        const bool started = mLd_CheckStartFlag() != 0;
        SCOPED_TRACE(started ? "after the first start" : "before the first start");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const u64 expect = started ? c.after_start : c.before_start;
            MallocInit(nullptr, c.free_bytes);
            Game game{};
            gamealloc_init(&game.gamealloc);
            game_init_gaspen(&game, 4096);
            game_resize_gaspen(&game, c.size);
            EXPECT_EQ(game.tha.size, expect);
            EXPECT_EQ(game.gamealloc.head.next, game.gamealloc.last) << "the old arena's block was given back";
            EXPECT_EQ(game_getFreeBytes(&game), static_cast<s32>(expect));
            if (expect > 0) {
                void* p = THA_alloc16(&game.tha, 16);
                EXPECT_NE(p, nullptr);
            }
            gamealloc_cleanup(&game.gamealloc);
        }
        mLd_StartFlagOn();
    }
    MallocCleanup();
}

}  // namespace
