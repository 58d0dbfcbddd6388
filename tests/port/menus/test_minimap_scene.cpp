// The minimap's game frame on a small play scene: when it shows and fades in,
// and how M opens the game's map through the submenu record.
#include "pc_minimap_hooks.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "submenu/m_submenu.h"
#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The player library's own check needs a whole player; the scene answers it.
static s32 g_submenu_able = 1;
extern "C" s32 __wrap__Z24mPlib_able_submenu_type1P9Game_play(Game_play*) { return g_submenu_able; }

namespace {

enum { kTalkState = 2 };  // the message window's normal, shown state

struct MinimapScene : testing::Test {
    std::unique_ptr<Game_play> play = std::make_unique<Game_play>();
    Player_actor* player = static_cast<Player_actor*>(std::calloc(1, sizeof(Player_actor)));
    s32 old_minimap = g_pc_settings.minimap;
    s32 old_skip = g_pc_skip_draw;
    s32 old_verbose = g_pc_verbose;

    void SetUp() override {
        std::memset(play.get(), 0, sizeof(Game_play));
        play->game.exec = play_main;
        play->actor_info.list[ACTOR_PART_PLAYER].head = &player->actor;
        common_data_init();
        Save_Set(scene_no, 7);
        common_data.field_type = 0;
        // In the middle of the town's second column, fourth row.
        player->actor.world.position = {2.5f * 640.0f, 0.0f, 3.5f * 640.0f};
        mMsg_Get_base_window_p()->main_index = 0;
        g_pc_settings.minimap = 1;
        g_pc_paused = 0;
        g_pc_skip_draw = 1;  // no window: the fade still moves
        g_submenu_able = 1;
        pc_minimap_reset();
    }
    void TearDown() override {
        mMsg_Get_base_window_p()->main_index = 0;
        Save_Set(scene_no, 0);
        g_pc_settings.minimap = old_minimap;
        g_pc_skip_draw = old_skip;
        g_pc_verbose = old_verbose;
        pc_minimap_reset();
        std::free(player);
    }
    void frame() {
        pc_minimap_game_frame(&play->game);
        pc_minimap_draw();
    }
};

TEST_F(MinimapScene, ShowsOutsideInTownOnlyAndFadesInOverEightFrames) {
    struct Case {
        const char* name;
        void (*set)(MinimapScene*);
        bool shown;
    };
    const Case cases[] = {
        {"outside in the town", [](MinimapScene*) {}, true},
        {"switched off", [](MinimapScene*) { g_pc_settings.minimap = 0; }, false},
        {"a talk", [](MinimapScene*) { mMsg_Get_base_window_p()->main_index = kTalkState; }, false},
        {"the first day's intro", [](MinimapScene*) { mEv_SetFirstIntro(); }, false},
        {"indoors", [](MinimapScene*) { common_data.field_type = 1; }, false},
        {"another scene", [](MinimapScene*) { Save_Set(scene_no, 8); }, false},
        {"on the island", [](MinimapScene*) { Save_Set(scene_no, 47); }, false},
        {"a menu open", [](MinimapScene* s) { s->play->submenu.move_step = 1; }, false},
        {"a scene change", [](MinimapScene* s) { s->play->change_request = 1; }, false},
        {"a wipe", [](MinimapScene* s) { s->play->wipe_state = 1; }, false},
        {"beyond the town's acres", [](MinimapScene* s) { s->player->actor.world.position.x = 6.0f * 640.0f; }, false},
        {"the pause menu", [](MinimapScene*) { g_pc_paused = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set(this);
        for (s32 i = 1; i <= 8; i++) {
            frame();
            EXPECT_FLOAT_EQ(pc_minimap_fade(), c.shown ? 0.125f * static_cast<f32>(i) : 0.0f) << "frame " << i;
        }
        frame();
        EXPECT_FLOAT_EQ(pc_minimap_fade(), c.shown ? 1.0f : 0.0f);
        g_pc_paused = 0;
    }
    // Gone at once when a talk starts.
    SetUp();
    for (s32 i = 0; i < 8; i++) frame();
    ASSERT_FLOAT_EQ(pc_minimap_fade(), 1.0f);
    mMsg_Get_base_window_p()->main_index = kTalkState;
    frame();
    EXPECT_FLOAT_EQ(pc_minimap_fade(), 0.0f);
}

TEST_F(MinimapScene, MOpensTheMapThroughTheSubmenuAndRefusesWhenBusy) {
    struct Case {
        const char* name;
        void (*set)(MinimapScene*);
        bool opens;
    };
    const Case cases[] = {
        {"standing in the town", [](MinimapScene*) {}, true},
        {"the player cannot", [](MinimapScene*) { g_submenu_able = 0; }, false},
        {"the first day's intro", [](MinimapScene*) { mEv_SetFirstIntro(); }, false},
        {"a scold pending", [](MinimapScene*) { common_data.reset_scold_flag = 1; }, false},
        {"a menu kind left", [](MinimapScene* s) { s->play->submenu.menu_kind = mSM_OVL_INVENTORY; }, false},
        {"a menu moving", [](MinimapScene* s) { s->play->submenu.move_step = 1; }, false},
        {"a scene change", [](MinimapScene* s) { s->play->change_request = 1; }, false},
        {"the pause menu", [](MinimapScene*) { g_pc_paused = 1; }, false},
        {"on the island", [](MinimapScene*) { Save_Set(scene_no, 47); }, false},
        {"on the island's other scene", [](MinimapScene*) { Save_Set(scene_no, 48); }, false},
        {"menus locked", [](MinimapScene* s) { s->play->submenu.open_lock = 1; }, false},
        {"a menu just closed", [](MinimapScene* s) { s->play->submenu.reopen_wait = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set(this);
        g_pc_verbose = 1;
        testing::internal::CaptureStdout();
        pc_minimap_request_toggle();
        pc_minimap_game_frame(&play->game);
        const std::string log = testing::internal::GetCapturedStdout();
        g_pc_paused = 0;
        EXPECT_EQ(play->submenu.menu_kind == mSM_OVL_MAP, c.opens);
        EXPECT_EQ(log.find("[MINIMAP] map opened") != std::string::npos, c.opens) << log;
        if (!c.opens) continue;
        EXPECT_EQ(play->submenu.move_step, 1);
        EXPECT_EQ(player->a_consumed, 1);
        // The map counts as open once it rests, and a second press then
        // does not open it again.
        EXPECT_EQ(pc_minimap_map_open(), 0);
        play->submenu.move_step = mSM_MOVE_PLAY;
        g_pc_verbose = 1;
        testing::internal::CaptureStdout();
        pc_minimap_request_toggle();
        pc_minimap_game_frame(&play->game);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(pc_minimap_map_open(), 1);
    }
}

TEST_F(MinimapScene, ASecondPressHoldsBForThreeFramesToCloseTheMap) {
    struct Case {
        const char* name;
        u32 frame;     // the video frame of the game frame that sees the press
        bool by_tap;   // a tap anywhere while the map is open, else the map key
        bool paused;   // the pause menu is open
        bool closes;
    };
    const Case cases[] = {
        {"the map key", 100, false, false, true},
        {"the map key as the frame counter wraps", 0xFFFFFFFEu, false, false, true},
        {"a tap while the map is open", 500, true, false, true},
        {"the map key under the pause menu", 100, false, true, false},
    };
    const u32 old_counter = pc_frame_counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        play->submenu.menu_kind = mSM_OVL_MAP;
        play->submenu.move_step = mSM_MOVE_PLAY;
        pc_frame_counter = c.frame - 1;
        frame();
        ASSERT_EQ(pc_minimap_map_open(), 1);
        g_pc_paused = c.paused ? 1 : 0;
        pc_frame_counter = c.frame;
        u16 buttons = 0;
        if (c.by_tap) {
            EXPECT_EQ(pc_minimap_touch(0.5f, 0.5f), 1);
        } else {
            pc_minimap_pad_read(1, &buttons);
            EXPECT_EQ(buttons, 0);
        }
        pc_minimap_game_frame(&play->game);
        g_pc_paused = 0;
        // The pad reader's next reads, the map key still held: B for the
        // press's frame and the two after it, then let go.
        for (u32 k = 0; k < 5; k++) {
            pc_frame_counter = c.frame + k;
            buttons = 0x0100;
            pc_minimap_pad_read(c.by_tap ? 0 : 1, &buttons);
            const bool b = c.closes && k < 3;
            EXPECT_EQ(buttons, b ? 0x0300 : 0x0100) << "frame +" << k;
        }
        // Holding the key on is no new press: the next game frame asks for
        // nothing more.
        pc_minimap_game_frame(&play->game);
        pc_frame_counter = c.frame + 5;
        buttons = 0;
        pc_minimap_pad_read(c.by_tap ? 0 : 1, &buttons);
        EXPECT_EQ(buttons, 0);
    }
    pc_frame_counter = old_counter;
}

}  // namespace

// The on-screen pad's finger routing, declared here: its header's names
// clash with the key bindings' in a batch with the other menu tests.
void pc_touch_set_clock(u32 (*clock)(void));
void pc_touch_pad_reset(void);
void pc_touch_layout_forget(void);

namespace {

u32 g_touch_ms = 0;
u32 touch_clock(void) { return g_touch_ms; }

// A finger on the minimap with the on-screen pad on: a tap (at most 300 ms,
// moved less than 3 % of the window's smaller side) opens the map once; a
// longer press or a slide is not a tap.
TEST_F(MinimapScene, ATapThroughThePadsFingersOpensTheMapOnce) {
    const s32 old_w = g_pc_window_w, old_h = g_pc_window_h, old_touch = g_pc_settings.touch_controls;
    g_pc_window_w = 1280;
    g_pc_window_h = 720;
    g_pc_settings.touch_controls = 1;
    pc_touch_layout_forget();
    pc_touch_set_clock(touch_clock);
    struct Case {
        const char* name;
        u32 held_ms;
        f32 moved_px;
        bool opens;
    };
    const Case cases[] = {
        {"a tap", 120, 0.0f, true},
        {"a tap of 300 ms", 300, 0.0f, true},
        {"a press of 301 ms", 301, 0.0f, false},
        {"a tap that moved 20 pixels", 100, 20.0f, true},
        {"a slide of 23 pixels", 100, 23.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pc_touch_pad_reset();
        for (s32 i = 0; i < 8; i++) frame();
        // A point of the minimap, found on a grid of the window.
        f32 fx = -1.0f, fy = -1.0f;
        for (s32 gy = 1; gy < 72 && fx < 0.0f; gy++)
            for (s32 gx = 1; gx < 128 && fx < 0.0f; gx++)
                if (pc_minimap_at(gx / 128.0f, gy / 72.0f)) fx = gx / 128.0f, fy = gy / 72.0f;
        ASSERT_GE(fx, 0.0f) << "the minimap shows";
        g_touch_ms = 5000;
        pc_touch_finger_down(3, fx, fy);
        g_touch_ms += c.held_ms;
        pc_touch_finger_move(3, fx + c.moved_px / 1280.0f, fy);
        pc_touch_finger_up(3);
        frame();
        EXPECT_EQ(play->submenu.menu_kind == mSM_OVL_MAP, c.opens);
        // Nothing more is asked of the map by that finger.
        play->submenu.menu_kind = 0;
        frame();
        EXPECT_NE(play->submenu.menu_kind, mSM_OVL_MAP);
    }
    pc_touch_set_clock(nullptr);
    pc_touch_pad_reset();
    g_pc_settings.touch_controls = old_touch;
    g_pc_window_w = old_w;
    g_pc_window_h = old_h;
    pc_touch_layout_forget();
}

}  // namespace
