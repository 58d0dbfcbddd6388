// The 8-bit game state with a fake front end of its own: quitting by button
// combination on any controller, load and start failures, the sound wait,
// the heap's fill byte and the handheld-transfer images.
#include "fake_hub.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "pc_port_menus.h"
#include "scenes/ruvex_emu.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The front end's entry points as this state calls them, defined here so
// that the state is tested alone: the game starts, runs and stores nothing,
// with results the tests set.
s32 ruvex_fake_init_result = 0;
s32 ruvex_fake_load_result = 0;
s32 ruvex_fake_cleanup_result = 0;
s32 ruvex_fake_frames = 0;
s32 ruvex_fake_game_no = -1;
s32 ruvex_init(s32 game_no, MY_MALLOC_FUNCS*, s32, MY_MALLOC_FUNCS*) {
    ruvex_fake_game_no = game_no;
    return ruvex_fake_init_result;
}
void ruvex_1frame(void) { ruvex_fake_frames++; }
s32 ruvex_cleanup(void) { return ruvex_fake_cleanup_result; }
s32 ruvex_rom_load_check(void) { return ruvex_fake_load_result; }
void ruvex_setCallback_getSaveChan(s32 (*)(s32*, s32*)) {}
void ruvex_mount_archive(void) {}
s32 ruvex_mount_archive_end_check(void) { return 1; }
// The sound side is not ready for an 8-bit game while a sequence group
// plays: group 0 stands in as one whose enabled bit is set.
static group_ g_playing_group;
static group_* g_saved_group = nullptr;
static bool g_busy = false;
static void set_sound_busy(bool busy) {
    if (busy == g_busy) return;
    if (busy) {
        g_saved_group = AG.groups_p[0];
        g_playing_group.flags = 1;
        AG.groups_p[0] = &g_playing_group;
    } else {
        AG.groups_p[0] = g_saved_group;
    }
    g_busy = busy;
}

namespace {

class RuvexEmu : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        common_data_init();
        common_data.emu_game_no = 5;
        common_data.emu_return.next_scene = 12;
        common_data.emu_return.pos[0] = 300;
        ruvex_fake_init_result = 0;
        ruvex_fake_load_result = 0;
        ruvex_fake_cleanup_result = 0;
        ruvex_fake_frames = 0;
        ruvex_fake_game_no = -1;
        set_sound_busy(false);
        game_ = static_cast<Game*>(std::calloc(1, sizeof(Game)));
    }
    void TearDown() override {
        if (game_ != nullptr) {
            if (constructed_) game_dt(game_);
            std::free(game_);
        }
        HREG(3) = 0;
        HREG(4) = 0;
        set_sound_busy(false);
        ruvex_fake_init_result = 0;
        ruvex_fake_load_result = 0;
        ruvex_fake_cleanup_result = 0;
        common_data_init();
    }
    void construct() {
        game_ct(game_, ruvex_emu_init, &graph_class, GAME_DLF_RUVEX_EMU);
        constructed_ = true;
    }
    // Runs frames with the buttons held on one controller until the state
    // ends (at most limit); returns the frames run.
    int run(int port, u16 held, int limit) {
        int frames = 0;
        while (game_->doing && frames < limit) {
            for (auto& pad : game_->pads) pad = Pad_input{};
            game_->pads[port].now.button = held;
            game_->exec(game_);
            frames++;
        }
        return frames;
    }
    void destroy() {
        game_dt(game_);
        constructed_ = false;
    }
    FakeHub hub_;
    Game* game_ = nullptr;
    bool constructed_ = false;
};

}  // namespace

TEST_F(RuvexEmu, QuitCombinationsOnEveryControllerAfterTheFade) {
    const u16 combos[] = {0x2030, 0x00F0};
    for (int port = 0; port < 4; port++) {
        for (u16 combo : combos) {
            SCOPED_TRACE(testing::Message() << "port " << port << " buttons " << combo);
            std::memset(game_, 0, sizeof(Game));
            common_data.emu_status = 0;
            construct();
            EXPECT_EQ(g_pc_kestro_active, 1);
            EXPECT_EQ(freeXfbSize, static_cast<u32>(RUVEX_HEAP_SIZE));
            EXPECT_EQ(run(port, 0, 3), 3);
            EXPECT_EQ(ruvex_fake_frames, 3);
            EXPECT_EQ(run(port, combo, 200), 60) << "the fade lasts 60 frames";
            EXPECT_EQ(ruvex_fake_frames, 3) << "no emulated frame after the quit";
            EXPECT_EQ(game_->skip_draw, 1);
            EXPECT_EQ(game_->next_game_init, reload_data_init);
            EXPECT_EQ(common_data.door_data.next_scene, 13);
            EXPECT_EQ(common_data.door_data.pos[0], 300);
            EXPECT_EQ(Save_Get(scene_no), 12);
            EXPECT_EQ(common_data.emu_status, 0);
            destroy();
            EXPECT_EQ(g_pc_kestro_active, 0);
            EXPECT_EQ(freeXfbBase, nullptr);
            EXPECT_EQ(freeXfbSize, 0u);
            ruvex_fake_frames = 0;
        }
    }
}

TEST_F(RuvexEmu, OneButtonMoreOrPartsOfACombinationDoNotQuit) {
    construct();
    const u16 not_quitting[] = {0x2030 | 0x8000, 0x00F0 | 0x0001, 0x2020, 0x00B0, 0x2000};
    for (u16 held : not_quitting) {
        SCOPED_TRACE(held);
        EXPECT_EQ(run(1, held, 5), 5);
        EXPECT_EQ(ruvex_done, 0);
    }
    // Pressed this frame counts with held: Z held, L and R newly pressed.
    for (auto& pad : game_->pads) pad = Pad_input{};
    game_->pads[2].now.button = 0x2000;
    game_->pads[2].pressed.button = 0x0030;
    game_->exec(game_);
    EXPECT_EQ(ruvex_done, 1);
    EXPECT_EQ(ruvex_done_countdown, 59);
}

TEST_F(RuvexEmu, FailuresSetTheStatusBits) {
    // The program does not load: status bit 0 and an immediate return.
    // Each start failure also has the returning player tell of it.
    common_data.fail_emu_demo_pending = 0;
    ruvex_fake_load_result = -1;
    construct();
    EXPECT_EQ(run(0, 0, 10), 1);
    EXPECT_EQ(common_data.emu_status, RUVEX_STATUS_START_FAILED);
    EXPECT_EQ(common_data.fail_emu_demo_pending, 1);
    EXPECT_EQ(game_->next_game_init, reload_data_init);
    destroy();

    // The emulator does not start: the state returns from its start.
    std::memset(game_, 0, sizeof(Game));
    common_data.emu_status = 0;
    common_data.fail_emu_demo_pending = 0;
    ruvex_fake_load_result = 0;
    ruvex_fake_init_result = 1;
    construct();
    EXPECT_EQ(game_->doing, 0);
    EXPECT_EQ(game_->next_game_init, reload_data_init);
    EXPECT_EQ(common_data.emu_status, RUVEX_STATUS_START_FAILED);
    EXPECT_EQ(common_data.fail_emu_demo_pending, 1);
    destroy();

    // The clean-up reports damaged save data: bit 1.
    std::memset(game_, 0, sizeof(Game));
    common_data.emu_status = 0;
    common_data.fail_emu_demo_pending = 0;
    ruvex_fake_init_result = 0;
    ruvex_fake_cleanup_result = 1;
    sou_VesmoBootCheck_ok = 0;
    construct();
    run(0, 0x2030, 100);
    destroy();
    EXPECT_EQ(common_data.emu_status, RUVEX_STATUS_CLEANUP_FAILED);
    EXPECT_EQ(common_data.fail_emu_demo_pending, 0) << "the game did run";
    EXPECT_EQ(sou_VesmoBootCheck_ok, 3) << "the sound side was handed back";
}

TEST_F(RuvexEmu, SoundWaitGameNumberAndHeap) {
    // Not ready: the start waits 600 frames, pumping the hub, then starts.
    set_sound_busy(true);
    const int polls = FakeHub::polls;
    construct();
    EXPECT_EQ(FakeHub::polls - polls, 600);
    EXPECT_EQ(game_->doing, 1);
    EXPECT_EQ(ruvex_fake_game_no, 5);

    // The front end's heap: new blocks are filled with 0xFF.
    u8* block = static_cast<u8*>(my_malloc_func.malloc_align(100, 32));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    for (int i = 0; i < 100; i++) ASSERT_EQ(block[i], 0xFF);
    EXPECT_GE(my_malloc_func.getmemblocksize(block), 100);
    EXPECT_GT(my_malloc_func.gettotalfreesize(), 0x300000u);
    my_malloc_func.free(block);
    destroy();

    // HREG 3 replaces a chosen game (negative: the chooser); HREG 4 = 1
    // keeps the game's own save data untouched. A card game (below 0)
    // reaches the emulator with its sign and is never replaced.
    struct Case {
        s8 number;
        s16 hreg3;
        s16 hreg4;
        s32 game;
        u8 keep;
    };
    const Case cases[] = {{5, 0, 0, 5, 0}, {5, 9, 1, 9, 1}, {5, -2, 2, 0, 0}, {0, 9, 0, 0, 0},
                         {-1, 0, 0, -1, 0}, {-3, 9, 0, -3, 0}};
    set_sound_busy(false);
    for (const Case& c : cases) {
        std::memset(game_, 0, sizeof(Game));
        common_data.emu_game_no = c.number;
        HREG(3) = c.hreg3;
        HREG(4) = c.hreg4;
        construct();
        EXPECT_EQ(ruvex_fake_game_no, c.game);
        EXPECT_EQ(save_game_image, c.keep);
        destroy();
    }
}

TEST_F(RuvexEmu, HandheldImagesNeedANameAndANumberInRange) {
    std::vector<u8> heap(0x40000);
    brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
    std::memset(names, 0, sizeof(names));
    u32 size = 77;
    // No names: every image is none.
    for (s32 n : {0, 1, 8, 17}) EXPECT_EQ(ruvex_hbx_getImage(n, &size), nullptr) << n;
    // A synthetic table: numbers out of range or without a name give none;
    // a named image the disc lacks gives none and frees its block.
    std::strcpy(names[0], "alpha");
    std::strcpy(names[16], "last");
    const u32 free_before = brevik_GetTotalFreeSize();
    for (s32 n : {-1, 18, 100, 8, 2}) EXPECT_EQ(ruvex_hbx_getImage(n, &size), nullptr) << n;
    EXPECT_EQ(ruvex_hbx_getImage(1, &size), nullptr);
    EXPECT_EQ(ruvex_hbx_getImage(17, &size), nullptr);
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    EXPECT_EQ(size, 77u);
    ruvex_hbx_removeImage(nullptr);
    std::memset(names, 0, sizeof(names));
    brevik_CleanupArena();
}
