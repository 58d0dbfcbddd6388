// The play scene: the frame's call order with its crash-marker trail, the
// pause and submenu freezes, the transition wipe, the debug frame step, the
// scene command lists, doors and the object banks.
#include "frame/brevik.h"
#include "fake_hub.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "scenes/m_reload_data.h"
#include "frame/m_scene.h"
#include "pc_port_menus.h"
#include "frame/play_neighbours.h"
#include "player_records/m_private.h"
#include "gx_recording_backend.h"
#include "libvinery/dlemu/dlemu.h"
#include "zaudio/zaudio.h"

#include "field/m_field_info.h"
#include "villagers/m_npc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "camera_events/m_event_records_types.h"
#include "player_records/m_private_types.h"

// ---- recorders of the neighbours a frame calls ----------------------------------

namespace play_rec {
bool on = false;
std::vector<std::string> calls;
s32 submenu_open = 0;
// The music reports done (1) while neither music group plays.
void set_bgm_fadeout(s32 done) {
    AG.groups_p[1] = &AG.groups[1];
    AG.groups[1].flags = done ? 0 : 1;
}
s32 music_wipes = 0;
void note(const char* name) {
    if (!on) return;
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%s %d/%d", name, gamePT ? gamePT->doing_point : -1,
                  gamePT ? gamePT->doing_point_specific : -1);
    calls.push_back(buf);
}
}  // namespace play_rec

// The submenu control is reached through a linker wrapper: in the play loop
// a menu counts as running (in its first step) when asked, and no button
// opens one; other tests reach the real control.
extern "C" void __real__Z16mSM_submenu_ctrlP9Game_play(Game_play*);
extern "C" void __wrap__Z16mSM_submenu_ctrlP9Game_play(Game_play* play) {
    if (game_class_p == nullptr || play != reinterpret_cast<Game_play*>(game_class_p)) {
        __real__Z16mSM_submenu_ctrlP9Game_play(play);
        return;
    }
    play_rec::note("submenu_ctrl");
    play->submenu.move_step = play_rec::submenu_open;
}
void mDemo_Main(Game_play*) { play_rec::note("demo"); }
// The event manager's step through a linker wrapper, so that its own tests reach it.
extern "C" void __real__Z9mEvMN_runP15Game_play_event(Game_play_event*);
extern "C" void __wrap__Z9mEvMN_runP15Game_play_event(Game_play_event* event) {
    play_rec::on ? play_rec::note("event") : __real__Z9mEvMN_runP15Game_play_event(event);
}
void mMsg_Main(Game_play*) { play_rec::note("msg"); }
extern "C" void __real__Z17mPO_business_procP9Game_play(Game_play*);
extern "C" void __wrap__Z17mPO_business_procP9Game_play(Game_play* play) {
    play_rec::on ? play_rec::note("post_office") : __real__Z17mPO_business_procP9Game_play(play);
}
extern "C" void __real__Z9mTRC_moveP9Game_play(Game_play*);
extern "C" void __wrap__Z9mTRC_moveP9Game_play(Game_play* play) {
    play_rec::on ? play_rec::note("train") : __real__Z9mTRC_moveP9Game_play(play);
}
// The balloon spawner is reached through a linker wrapper, so that its own
// tests still reach it while no play loop records.
extern "C" void __real__Z12Balloon_moveP9Game_play(Game_play*);
extern "C" void __wrap__Z12Balloon_moveP9Game_play(Game_play* play) {
    play_rec::on ? play_rec::note("balloon") : __real__Z12Balloon_moveP9Game_play(play);
}
// The play-scene hints through a linker wrapper, so that their own tests reach them.
extern "C" void __real__Z18watch_my_step_moveP9Game_play(Game_play*);
extern "C" void __wrap__Z18watch_my_step_moveP9Game_play(Game_play* play) {
    play_rec::on ? play_rec::note("watch_my_step") : __real__Z18watch_my_step_moveP9Game_play(play);
}
extern "C" void __wrap__Z23mBGMPsComp_make_ps_wipet(u16) { play_rec::music_wipes++; }  // linker wrapper

namespace {

// A play state run in the game-state loop for a number of frames.
class PlayLoop : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        game_GameFrame = 1;
        common_data_init();
        Save_Set(scene_no, 33);
        game_dlftbls_p = table;
        game_dlftbls_num = 1;
        play_rec::calls.clear();
        play_rec::on = false;
        play_rec::submenu_open = 0;
        g_pc_paused = 0;
    }
    void TearDown() override {
        play_rec::on = false;
        g_pc_paused = 0;
        game_dlftbls_p = game_dlftbls;
        game_dlftbls_num = GAME_DLFTBL_NUM;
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
        // A loop quit by the hub frees the scene without its clean-up: its
        // field must not be left to the next test.
        mFI_ClearFieldData();
        FakeHub::on_poll = nullptr;
        common_data_init();
    }
    static Game_play* play() { return reinterpret_cast<Game_play*>(game_class_p); }
    Game_dlftbl table[1] = {{{}, play_init, play_cleanup, {}, sizeof(Game_play)}};
    FakeHub hub_;
};

TEST_F(PlayLoop, OneFrameCallsItsStepsInOrderWithTheCrashTrail) {
    int polls = 0;
    FakeHub::on_poll = [&] {
        polls++;
        play_rec::on = polls == 1;  // record the second frame only
    };
    FakeHub::quit_at_poll = 3;
    graph_proc(nullptr);

    const std::vector<std::string> expected = {
        "submenu_ctrl 1/143", "demo 2/143", "event 3/143", "msg 2/145",     "post_office 2/146",
        "train 3/146",        "balloon 4/146", "watch_my_step 3/147",
    };
    EXPECT_EQ(play_rec::calls, expected);
}

TEST_F(PlayLoop, PortPauseFreezesTheMoveHalfWhileDrawingGoesOn) {
    u32 frames_drawn_before = 0, counter_before = 0, counter_after = 0;
    int polls = 0;
    FakeHub::on_poll = [&] {
        polls++;
        if (polls == 2) {
            counter_before = play()->frame_counter;
            frames_drawn_before = graph_class.frame_counter;
            g_pc_paused = 1;
            play_rec::on = true;
        }
        if (polls == 4) counter_after = play()->frame_counter;
    };
    FakeHub::quit_at_poll = 5;
    graph_proc(nullptr);
    EXPECT_TRUE(play_rec::calls.empty());
    EXPECT_EQ(counter_after, counter_before);
    EXPECT_GT(graph_class.frame_counter, frames_drawn_before) << "drawing goes on";
}

TEST_F(PlayLoop, AnOpenSubmenuStopsTheFrameCounterAndTheSceneButNotTheHud) {
    u32 counter_before = 0, counter_after = 0;
    int polls = 0;
    FakeHub::on_poll = [&] {
        polls++;
        if (polls == 2) {
            play_rec::submenu_open = 1;
            play_rec::on = true;
            counter_before = play()->frame_counter;
        }
        if (polls == 4) counter_after = play()->frame_counter;
    };
    FakeHub::quit_at_poll = 5;
    graph_proc(nullptr);
    EXPECT_EQ(counter_after, counter_before) << "the menu opens in the submenu control, before the count";
    const std::vector<std::string> frame = {"submenu_ctrl 1/143", "watch_my_step 3/147"};
    ASSERT_GE(play_rec::calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(play_rec::calls.end() - 2, play_rec::calls.end()), frame);
}

// The commands written so far into one of the frame's lists.
static std::vector<Gfx> list_commands(THA_GA* list) {
    const Gfx* start = reinterpret_cast<const Gfx*>(list->tha.start);
    const Gfx* head = THA_GA_getHeadPtr(list);
    return std::vector<Gfx>(start, head);
}

// The screen as the display-list emulator draws a list: the list walked
// over the recording back end in a 640 x 480 window.
class DrawnScreen : public gx_test::GxRecording {
public:
    explicit DrawnScreen(std::vector<Gfx> list) : list_(std::move(list)) {
        SetUp();
        dlemu_init();
        list_.push_back(Gfx{0xDF000000u, 0});
        dlemu_known_region_add(list_.data(), list_.size() * sizeof(Gfx));
        errors_ = dlemu_class.dlemu_taskstart_r(list_.data());
    }
    ~DrawnScreen() override {
        dlemu_known_region_remove(list_.data());
        dlemu_cleanup();
        TearDown();
    }
    void TestBody() override {}
    u32 errors() const { return errors_; }
    const gx_test::Recorder& record() const { return rec_; }

    // The colour window pixel (x, y), counted from the top left, shows
    // through the textured rectangle drawn, as red, green, blue; or why it
    // shows none.
    std::string texel_at(s32 x, s32 y) const {
        const gx_test::Draw* quad = nullptr;
        for (const gx_test::Draw& d : rec_.draws)
            if (d.verts.size() == 4) quad = &d;
        const gx_test::Image* picture = rec_.images.empty() ? nullptr : &rec_.images.back();
        if (quad == nullptr || picture == nullptr || picture->data.empty()) return "no textured rectangle";
        // Corners upper left, upper right, lower right, lower left.
        const PCGXVertex* v = quad->verts.data();
        const f32 nx = (x + 0.5f) / 320.0f - 1.0f, ny = 1.0f - (y + 0.5f) / 240.0f;
        const f32 fx = (nx - v[0].position[0]) / (v[1].position[0] - v[0].position[0]);
        const f32 fy = (ny - v[0].position[1]) / (v[3].position[1] - v[0].position[1]);
        if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return "not covered";
        const f32 u = v[0].texcoord[0] + fx * (v[1].texcoord[0] - v[0].texcoord[0]);
        const f32 t = v[0].texcoord[1] + fy * (v[3].texcoord[1] - v[0].texcoord[1]);
        const s32 tx = (s32)(u * picture->width), ty = (s32)(t * picture->height);
        if (tx < 0 || tx >= picture->width || ty < 0 || ty >= picture->height) return "outside the picture";
        const u8* p = &picture->data[4 * ((size_t)ty * picture->width + tx)];
        return pi_test::hex(p, 3);
    }

private:
    std::vector<Gfx> list_;
    u32 errors_ = 0;
};

// Texel (x, y) of a GX RGB565 picture (4 x 4 tiles, big-endian texels).
void put_rgb565(u8* picture, u32 width, u32 x, u32 y, u16 colour) {
    u8* p = picture + 32 * ((y / 4) * (width / 4) + x / 4) + 2 * (4 * (y % 4) + x % 4);
    p[0] = (u8)(colour >> 8);
    p[1] = (u8)colour;
}

// A submenu's capture: the frame that is asked copies itself into the
// capture buffer through the first capture list; the frame after shows the
// buffer as a full-screen picture in place of the world.
TEST_F(PlayLoop, CapturedFrameIsCopiedThenShownAsAFullScreenPicture) {
    std::vector<Gfx> capture_call, opaque_after_request, opaque_after_show;
    s32 state_after_request = -1, state_after_show = -1;
    int polls = 0;
    FakeHub::on_poll = [&] {
        polls++;
        if (polls == 2) {
            play()->submenu.process_status = 1;
            play()->submenu.capture_last = 0;
        } else if (polls == 3) {
            state_after_request = play()->submenu.process_status;
            // The lists are reused by the next frame: read the nested list now.
            for (const Gfx& g : list_commands(gfx_buf_light(&graph_class))) {
                const Gfx* called = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(g.w1));
                if (g.w0 == 0xDE000000u && (called[0].w0 & 0xFFFF0000u) == 0xDE020000u) {
                    capture_call.assign(called, called + 2);
                }
            }
            opaque_after_request = list_commands(gfx_buf_opaque(&graph_class));
        } else if (polls == 4) {
            state_after_show = play()->submenu.process_status;
            opaque_after_show = list_commands(gfx_buf_opaque(&graph_class));
        }
    };
    FakeHub::quit_at_poll = 5;
    graph_proc(nullptr);

    EXPECT_EQ(state_after_request, 2);
    EXPECT_EQ(state_after_show, 3);
    // The capture: a call in the first capture list of a nested list whose
    // first command runs the recorded GX copy of the frame.
    ASSERT_EQ(capture_call.size(), 2u) << "no call of the copy in the first capture list";
    const Gfx* nested = capture_call.data();
    EXPECT_EQ(nested[0].w0 & 0xFFFF0000u, 0xDE020000u);
    EXPECT_GT(nested[0].w0 & 0xFFFFu, 0u) << "the GX copy list is not empty";
    EXPECT_EQ(nested[1].w0, 0xDF000000u);
    for (const Gfx& g : opaque_after_request) EXPECT_NE(g.w0, 0xFD95DE7Fu) << "not shown while being taken";

    // The picture: tagged full-window, the rectangle set-up, the commands
    // with the buffer's address, tagged back.
    size_t i = 0;
    while (i < opaque_after_show.size() && opaque_after_show[i].w0 != 0xFD95DE7Fu) i++;
    ASSERT_LT(i + 5, opaque_after_show.size()) << "the captured picture is not drawn";
    EXPECT_EQ(opaque_after_show[i].w1, gfx_addr(getP_prbuf()));
    size_t tag = i, back = i;
    while (tag > 0 && !(opaque_after_show[tag].w0 == 0 && opaque_after_show[tag].w1 == 0xAC5701u)) tag--;
    while (back < opaque_after_show.size() && !(opaque_after_show[back].w0 == 0 && opaque_after_show[back].w1 == 0xAC5700u)) back++;
    ASSERT_EQ(opaque_after_show[tag].w1, 0xAC5701u) << "not tagged full-window";
    ASSERT_LT(back, opaque_after_show.size()) << "not tagged back";

    // Drawn as the emulator reads it, the picture fills the screen once: a
    // fixture of four plain quarters shows each in its quarter of the
    // window, up to the corners and from either side of the middle.
    constexpr u32 kW = 640, kH = 480;
    u8* picture = static_cast<u8*>(getP_prbuf());
    const u16 quarter[2][2] = {{0xF800, 0x07E0}, {0x001F, 0xFFE0}};  // red, green / blue, yellow
    for (u32 y = 0; y < kH; y++)
        for (u32 x = 0; x < kW; x++) put_rgb565(picture, kW, x, y, quarter[y >= kH / 2][x >= kW / 2]);
    const DrawnScreen screen(std::vector<Gfx>(opaque_after_show.begin() + (long)tag,
                                              opaque_after_show.begin() + (long)back + 1));
    EXPECT_EQ(screen.errors(), 0u);
    ASSERT_FALSE(screen.record().images.empty()) << "no picture loaded";
    EXPECT_EQ(screen.record().images.back().width, 640);
    EXPECT_EQ(screen.record().images.back().height, 480);
    const struct {
        s32 x, y;
        const char* shows;
    } pixels[] = {
        {0, 0, "ff0000"},     {639, 0, "00ff00"},   {0, 479, "0000ff"},   {639, 479, "ffff00"},
        {319, 239, "ff0000"}, {320, 239, "00ff00"}, {319, 240, "0000ff"}, {320, 240, "ffff00"},
    };
    for (const auto& p : pixels) EXPECT_EQ(screen.texel_at(p.x, p.y), p.shows) << p.x << ", " << p.y;
}

TEST_F(PlayLoop, SceneStartFadesInWithTheStoredWipeAndReportsTheScene) {
    common_data.fade_in_wipe_type = 3;
    s32 type = -2, state = -1, request = -1;
    u8 stored = 0;
    int polls = 0;
    FakeHub::on_poll = [&] {
        if (++polls == 1) {
            type = play()->wipe.type;
            state = play()->wipe_state;
            request = play()->change_request;
            stored = common_data.fade_in_wipe_type;
        }
    };
    FakeHub::quit_at_poll = 2;
    testing::internal::CaptureStdout();
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    graph_proc(nullptr);
    g_pc_verbose = verbose;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(type, 3);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(request, PLAY_REQUEST_FADE_IN);
    EXPECT_EQ(stored, COMMON_DATA_WIPE_NONE);
    EXPECT_NE(out.find("[PC] play_init: scene 33"), std::string::npos) << out;
}

// ---- the wipe machine on a bare record ---------------------------------------------

class PlayWipe : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        Save_Set(scene_no, 33);
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        play_->game.doing = 1;
        game_GameFrame = 1;
        play_rec::set_bgm_fadeout(1);
        play_rec::music_wipes = 0;
    }
    void TearDown() override {
        std::free(play_);
        common_data_init();
        play_rec::set_bgm_fadeout(1);
    }
    // Runs the wipe until it has finished once, then one more frame.
    void run_to_end(int limit = 400) {
        for (int i = 0; i < limit && play_->change_request != 0 && play_->game.doing; i++) {
            Game_play_fbdemo_wipe_proc(play_);
        }
    }
    Game_play* play_ = nullptr;
};

TEST_F(PlayWipe, KindsAboveSixPlayTheKelvashWipe) {
    play_->change_request = PLAY_REQUEST_FADE_IN;
    play_->wipe_type = 9;
    Game_play_fbdemo_wipe_proc(play_);
    EXPECT_EQ(play_->wipe.type, 1);
    EXPECT_EQ(play_->wipe.procs.is_finish, wipe_kelvash_proc.is_finish);
    EXPECT_EQ(play_->wipe_state, 3);
    EXPECT_EQ(common_data.wipe_rate, 28);
    EXPECT_EQ(common_data.fade_rate, 30);
    EXPECT_EQ(S_back_title_timer, 120);
    run_to_end();
    EXPECT_EQ(play_->wipe_state, 0) << "fade-in end destroys the wipe";
    EXPECT_EQ(play_->wipe.type, -1);
    EXPECT_EQ(play_->game.doing, 1);
}

TEST_F(PlayWipe, DoorRequestChangesSceneThroughTheDataReload) {
    play_->change_request = PLAY_REQUEST_DOOR;
    play_->wipe_type = 3;
    play_->next_scene_no = 19;
    run_to_end();
    EXPECT_EQ(play_->game.doing, 0);
    EXPECT_EQ(play_->game.next_game_init, reload_data_init);
    EXPECT_EQ(common_data.last_scene_no, 33);
    EXPECT_EQ(Save_Get(scene_no), 19);
}

TEST_F(PlayWipe, MusicWipeIsPushedOnlyOnTheFirstFinishedFrame) {
    play_rec::set_bgm_fadeout(0);  // the music never reports done: the timer ends the wait
    play_->change_request = PLAY_REQUEST_TITLE_MUSIC;
    play_->wipe_type = 3;
    run_to_end();
    EXPECT_EQ(play_rec::music_wipes, 1);
    EXPECT_EQ(play_->game.doing, 0);
    EXPECT_EQ(play_->game.next_game_init, trademark_init);
    EXPECT_EQ(play_->game.next_game_class_size, game_trademark_class_size);
}

TEST_F(PlayWipe, TitleLogoRequestWithAnEmptySlotClearsWithoutAChange) {
    play_->change_request = PLAY_REQUEST_TITLE_LOGO;
    play_->wipe_type = 3;
    run_to_end();
    EXPECT_EQ(play_->change_request, 0);
    EXPECT_EQ(play_->game.doing, 1);
    EXPECT_EQ(Save_Get(scene_no), 33);
}

void choose_scene_19(Game_play* play) { play->next_scene_no = 19; }

TEST_F(PlayWipe, TitleLogoRequestCallsTheLogoHookThenChangesScene) {
    static void* hook[1] = {reinterpret_cast<void*>(choose_scene_19)};
    common_data.clip.slots[CLIP_TITLE_LOGO] = hook;
    play_->change_request = PLAY_REQUEST_TITLE_LOGO;
    play_->wipe_type = 3;
    run_to_end();
    common_data.clip.slots[CLIP_TITLE_LOGO] = nullptr;
    EXPECT_EQ(play_->game.doing, 0);
    EXPECT_EQ(Save_Get(scene_no), 19);
}

TEST(PlayTables, SoundRoomTypesOfTheScenes) {
    const std::vector<u32> two = {6, 9, 12, 14, 18, 21, 31, 41, 51};
    const std::vector<u32> three = {17, 22, 23, 24, 25, 29, 40, 47};
    for (u32 s = 0; s < 60; s++) {
        u8 expect = 0;
        for (u32 t : two) expect = s == t ? 2 : expect;
        for (u32 t : three) expect = s == t ? 3 : expect;
        if (s == 20) expect = 1;
        EXPECT_EQ(mPl_SceneNo2SoundRoomType(s), expect) << "scene " << s;
    }
}

TEST(PlayTables, DebugFrameStep) {
    Game_play_pause pause;
    Pause_ct(&pause);
    Pad_input pad{};
    EXPECT_EQ(Pause_proc(&pause, &pad), 1);
    pad.now.button = BUTTON_R;
    pad.pressed.button = BUTTON_DDOWN;
    EXPECT_EQ(Pause_proc(&pause, &pad), 0) << "R + down pauses; Z not held";
    pad.pressed.button = 0;
    pad.now.button = BUTTON_Z;
    EXPECT_EQ(Pause_proc(&pause, &pad), 0);
    pad.now.button = BUTTON_Z | BUTTON_R;
    pad.pressed.button = BUTTON_R;
    EXPECT_EQ(Pause_proc(&pause, &pad), 1) << "a newly pressed R steps one frame";
    pad.pressed.button = 0;
    int ran = 0;
    for (int i = 0; i < 18; i++) ran += Pause_proc(&pause, &pad);
    EXPECT_EQ(ran, 2) << "one frame in nine while R is held";
}

// ---- scene lists, doors and banks ----------------------------------------------------

class SceneData : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        arena_.reset(new u8[4 * OBJECT_EXCHANGE_AREA_SIZE]);
        THA_ct(&play_->game.tha, arena_.get(), 4 * OBJECT_EXCHANGE_AREA_SIZE);
    }
    void TearDown() override {
        THA_dt(&play_->game.tha);
        std::free(play_);
        common_data_init();
    }
    Game_play* play_ = nullptr;
    std::unique_ptr<u8[]> arena_;
};

TEST_F(SceneData, CommandListFillsTheSceneAndPlacesThePlayerAtTheDoor) {
    static Scene_player_list player = {1, {0, 10, 0, 20, 0, 0, 0, 0}};
    static Scene_actor_list actors = {};
    actors.count = 2;
    static Scene_door_list doors = {};
    doors.count = 1;
    doors.records[0].next_scene = 6;
    const Scene_command list[] = {
        {SCENE_CMD_SOUND, 0, 0, 0, 0, nullptr},
        {SCENE_CMD_PLAYER, 0, 0, 0, 0, &player},
        {SCENE_CMD_ACTOR, 64, 0, 0, 0, &actors},
        {SCENE_CMD_DOOR, 1, 0, 0, 0, &doors},
        {SCENE_CMD_FIELD, 1, 2, 0, 0x12340502u, nullptr},
        {SCENE_CMD_ARRANGE_FURNITURE, 7, 0, 0, 0, nullptr},
        {SCENE_CMD_END, 0, 0, 0, 0, nullptr},
        {SCENE_CMD_ACTOR, 9, 0, 0, 0, nullptr},  // after the end: never read
    };
    common_data.door_data.next_scene = 34;  // came through a door
    common_data.door_data.direction = 5;
    common_data.door_data.pos[0] = 100;
    common_data.door_data.pos[2] = -50;
    common_data.door_data.arg = 3;
    Scene_ct(play_, list);
    ASSERT_NE(play_->player_data, nullptr);
    EXPECT_EQ(play_->player_data->position.x, 100);
    EXPECT_EQ(play_->player_data->position.z, -50);
    EXPECT_EQ(play_->player_data->angle.y, -24576);
    EXPECT_EQ(play_->player_data->arg, 3);
    EXPECT_EQ(play_->actor_data_count, 2);
    EXPECT_EQ(play_->door_info_count, 1);
    EXPECT_EQ(play_->door_info[0].next_scene, 6);
    EXPECT_EQ(common_data.item_info_kind, 1);
    EXPECT_EQ(common_data.item_info_profile, 180);
    EXPECT_EQ(common_data.bg_item_profile, 180);  // the dummy is what the actor list makes
    EXPECT_EQ(common_data.lighting_kind, 2);
    EXPECT_EQ(common_data.room_light_on, 1);
    EXPECT_EQ(common_data.furniture_count, 7);
}

TEST_F(SceneData, EveryCompiledSceneStartsWithSoundAndEndsAndHasItsDoors) {
    for (s32 s = 0; s < SCENE_NUM; s++) {
        const Scene_command* cmd = scene_data_status[s];
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->code, SCENE_CMD_SOUND);
        s32 doors = 0;
        for (; cmd->code != SCENE_CMD_END; cmd++) {
            if (cmd->code == SCENE_CMD_DOOR) doors = cmd->data1;
        }
        const s32 expect = s == 35 ? 4 : s == 40 ? 2 : (s <= 5 || s == 7 || s == 8 || s == 10 || s == 11 || s == 19 ||
                                                       (s >= 26 && s <= 28) || s == 30 || (s >= 32 && s <= 34))
                                                          ? 0
                                                          : 1;
        EXPECT_EQ(doors, expect) << "scene " << s;
    }
    // Without data every list counts 0: the scene makes nothing.
    Save_Set(scene_no, 33);
    Scene_ct(play_, scene_data_status[33]);
    EXPECT_EQ(play_->player_data, nullptr);
    EXPECT_EQ(play_->actor_data_count, 0);
}

// An outdoor field keeps four background slots (the item layer draws the
// blocks loaded in them); rooms, the train and the select rooms keep none.
TEST_F(SceneData, OutdoorFieldsKeepFourBackgroundSlots) {
    for (s32 s = 0; s < SCENE_NUM; s++) {
        const Scene_command* cmd = scene_data_status[s];
        while (cmd->code != SCENE_CMD_END && cmd->code != SCENE_CMD_FIELD) cmd++;
        ASSERT_EQ(cmd->code, SCENE_CMD_FIELD) << "scene " << s;
        const bool open_air = (cmd->data3 & 0xFF) == 0;
        // The town (7) and the title demo's town (33) are open air; the
        // first house floor (20) is a room.
        if (s == 7 || s == 33) { EXPECT_TRUE(open_air); }
        if (s == 20) { EXPECT_FALSE(open_air); }
        EXPECT_EQ(cmd->data2, open_air ? 4 : 0) << "scene " << s;
    }
}

TEST_F(SceneData, DoorRequestsAndTheirRefusals) {
    Door_data door{};
    door.next_scene = 9;
    door.wipe_type = 0;
    EXPECT_EQ(goto_other_scene(play_, &door, 0), 0) << "no player";
    Actor player{};
    play_->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    EXPECT_EQ(goto_other_scene(play_, &door, 0), 1);
    EXPECT_EQ(play_->wipe_type, 3);
    EXPECT_EQ(common_data.fade_in_wipe_type, 3);
    EXPECT_EQ(common_data.door_data.next_scene, 10);
    EXPECT_EQ(play_->next_scene_no, 9);
    play_->wipe_state = 3;
    EXPECT_EQ(goto_other_scene(play_, &door, 0), 2);
    play_->wipe_state = 0;
    door.wipe_type = 1;
    EXPECT_EQ(goto_other_scene(play_, &door, 0), 1);
    EXPECT_EQ(common_data.fade_in_wipe_type, 3) << "the first request's type stays";
    EXPECT_EQ(goto_next_scene(play_, 0, 0), 0) << "a scene without doors";
}

// The map select's start: the chosen scene through the data reload, with no
// door to come through, the calendar's special-event byte 5 and the town map
// marked as started.
TEST_F(SceneData, TheMapSelectsStartGoesToItsSceneThroughTheDataReload) {
    play_->game.doing = 1;
    common_data.door_data.next_scene = 10;
    common_data.door_data.wipe_type = 2;
    common_data.town_map_flag = 0;
    Save_Get(event_save).calendar.special.flag = 0;
    Save_Set(scene_no, 33);
    game_next_play(play_, 22);
    EXPECT_EQ(Save_Get(scene_no), 22);
    EXPECT_EQ(play_->game.doing, 0);
    EXPECT_EQ(play_->game.next_game_init, reload_data_init);
    const Door_data none{};
    EXPECT_EQ(std::memcmp(&common_data.door_data, &none, sizeof none), 0) << "no door";
    EXPECT_EQ(Save_Get(event_save).calendar.special.flag, 5);
    EXPECT_EQ(common_data.town_map_flag, 1);
}

TEST_F(SceneData, EightBitGameRequestKeepsTheSignOfACardGame) {
    EXPECT_EQ(goto_emu_game(play_, 3), 0) << "no player";
    Actor player{};
    player.world.position = {120.7f, 0.0f, -40.2f};
    play_->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    Save_Set(scene_no, 7);
    // Built-in games count up from 1; card games down from -1 by list position.
    for (s16 game : {1, 19, -1, -2}) {
        SCOPED_TRACE(game);
        EXPECT_EQ(goto_emu_game(play_, game), 1);
        EXPECT_EQ(common_data.emu_game_no, game);
        EXPECT_EQ(play_->change_request, PLAY_REQUEST_EMU);
        EXPECT_EQ(play_->wipe_type, 3);
        EXPECT_EQ(common_data.emu_return.next_scene, 7);
        EXPECT_EQ(common_data.emu_return.pos[0], 120);
        EXPECT_EQ(common_data.emu_return.pos[2], -40);
    }
}

TEST_F(SceneData, NoVillagerInAnyRecordPicksNone) {
    Save_Set(scene_no, 27);
    common_data.title_npc_pick = -7;
    Scene_player_select(27, (s16)0xD01F);  // returns: no record in use
    EXPECT_EQ(common_data.title_npc_pick, -7);
}

TEST_F(SceneData, BanksStayInsideTheAreaAndTheTable) {
    Object_Exchange* ex = &play_->object_exchange;
    mSc_data_bank_ct(play_, ex);
    ASSERT_NE(ex->next_free, nullptr);
    EXPECT_EQ(((uintptr_t)ex->next_free) % 32, 0u);
    EXPECT_EQ(ex->end - ex->next_free, OBJECT_EXCHANGE_AREA_SIZE);
    EXPECT_EQ(ex->exchange_start, -1);
    u8* const area_end = ex->end;

    EXPECT_EQ(mPlib_Object_Exchange_keep_new(ex, 5, 0, OBJECT_EXCHANGE_AREA_SIZE + 1), 0) << "too big: refused";
    EXPECT_EQ(ex->num, 0);
    EXPECT_EQ(mScn_KeepMyRoomBankNew(ex, 6, 40000), 1);
    EXPECT_EQ(mScn_KeepMyRoomBankNew(ex, 7, 1000), 0) << "past the area's end: refused";
    EXPECT_LE(ex->next_free, area_end);

    mSc_data_bank_ct(play_, ex);
    for (int i = 0; i < 80; i++) mScn_KeepMyRoomBankNew(ex, (s16)(i + 1), 16);
    EXPECT_EQ(ex->num, OBJECT_EXCHANGE_BANK_NUM - 1) << "the last slot is reused, never passed";
    EXPECT_EQ(ex->banks[OBJECT_EXCHANGE_BANK_NUM - 1].id, 80);
    EXPECT_NE(mSc_secure_exchange_keep_bank(ex, 99, 16), (void*)nullptr) << "the last slot, for good";
    EXPECT_EQ(mSc_secure_exchange_keep_bank(ex, 98, 16), (void*)nullptr) << "table full";
}

TEST_F(SceneData, HalvesOutdoorsAndIndoorsAndTheReloadPass) {
    Object_Exchange* ex = &play_->object_exchange;
    mSc_data_bank_ct(play_, ex);
    mSc_decide_exchange_bank(ex);
    common_data.field_type = 0;
    mSc_regist_initial_exchange_bank(play_);
    EXPECT_EQ(ex->half_end[0], ex->half_start[1]);
    EXPECT_EQ(ex->half_end[0] - ex->half_start[0], OBJECT_EXCHANGE_AREA_SIZE / 2);

    // A kept bank in use is reloaded, an unused one above keep_start cleared.
    ex->banks[0] = {};
    ex->banks[0].id = -12;
    ex->banks[0].size = 100;
    ex->banks[1] = {};
    ex->banks[1].id = 13;
    ex->banks[1].size = 100;
    ex->banks[2] = {};
    ex->banks[2].id = -14;
    ex->banks[2].size = OBJECT_EXCHANGE_AREA_SIZE / 2 + 64;  // larger than a half: refused
    ex->num = 3;
    mSc_dmacopy_all_exchange_bank(ex);
    EXPECT_EQ(ex->banks[0].id, 12);
    EXPECT_EQ(ex->banks[0].ram, ex->half_start[0]);
    EXPECT_EQ(ex->banks[1].id, 0);
    EXPECT_EQ(ex->banks[2].id, -14) << "never placed past a half";

    mSc_data_bank_ct(play_, ex);
    mSc_decide_exchange_bank(ex);
    common_data.field_type = 1;
    mSc_regist_initial_exchange_bank(play_);
    EXPECT_EQ(ex->half_start[0], ex->half_start[1]);
    EXPECT_EQ(ex->half_end[0], ex->half_end[1]);
}

// After a submenu the villagers' clip reloads its draw data through its own
// entry; the clip record is read by its fields, never past its end.
namespace reload_test {
int g_rebuilt = 0;
void rebuilt(void) { g_rebuilt++; }
}  // namespace reload_test

TEST_F(SceneData, TheReloadPassCallsTheVillagersReloadByName) {
    Object_Exchange* ex = &play_->object_exchange;
    mSc_data_bank_ct(play_, ex);
    mSc_decide_exchange_bank(ex);
    common_data.field_type = 0;
    mSc_regist_initial_exchange_bank(play_);
    auto clip = std::make_unique<Npc_clip>();  // exactly its own size: ASan sees a read past it
    void* saved = CLIP(CLIP_NPC);
    for (auto reload : {static_cast<void (*)(void)>(nullptr), &reload_test::rebuilt}) {
        *clip = {};
        clip->rebuild_dma = reload;
        CLIP(CLIP_NPC) = clip.get();
        reload_test::g_rebuilt = 0;
        mSc_dmacopy_all_exchange_bank(ex);
        EXPECT_EQ(reload_test::g_rebuilt, reload ? 1 : 0);
    }
    CLIP(CLIP_NPC) = saved;

    // The other modules that keep addresses in banks publish tables of
    // functions: each is called at its entry, or the slot itself is the
    // function (entry -1).
    const struct {
        s32 slot, entry;
    } tables[] = {{26, -1}, {24, 1}, {28, 3}, {32, 9}, {39, 3}, {47, 1}, {46, 1}, {53, -1}};
    for (const auto& t : tables) {
        void* table[10] = {};
        void* kept = CLIP(t.slot);
        if (t.entry < 0) {
            CLIP(t.slot) = reinterpret_cast<void*>(&reload_test::rebuilt);
        } else {
            table[t.entry] = reinterpret_cast<void*>(&reload_test::rebuilt);
            CLIP(t.slot) = table;
        }
        reload_test::g_rebuilt = 0;
        mSc_dmacopy_all_exchange_bank(ex);
        EXPECT_EQ(reload_test::g_rebuilt, 1) << "slot " << t.slot;
        CLIP(t.slot) = kept;
    }
}

// A fortune lasts the day it was told on: the next day ends it, and so does
// the same day of another month or year, or a clock put back a day; later
// hours of that day keep it. No fortune, or no player, leaves all alone.
TEST(PlayFortune, EndsWithTheDayItWasToldOn) {
    Private_info player{};
    Private_info* const kept_player = common_data.now_private;
    const lbRTC_time kept_time = common_data.time.now_time;
    common_data.now_private = &player;
    const lbRTC_time told = {10, 30, 20, 31, 4, 12, 2026};  // 20:30 on 31 December 2026
    const struct {
        u8 told;
        lbRTC_time now;
        bool kept;
    } cases[] = {
        {4, told, true},
        {5, {59, 59, 23, 31, 4, 12, 2026}, true},  // the day's last second
        {1, {0, 0, 0, 1, 5, 1, 2027}, false},       // the next day
        {3, {10, 30, 20, 31, 0, 12, 2027}, false},  // that day a year on
        {2, {10, 30, 20, 31, 0, 1, 2026}, false},   // that day of another month
        {4, {10, 30, 20, 30, 3, 12, 2026}, false},  // the clock put back a day
    };
    for (const auto& c : cases) {
        common_data.time.now_time = told;
        mPr_destiny_set(c.told);
        EXPECT_EQ(std::memcmp(&player.destiny, &told, sizeof told), 0) << "told now";
        common_data.time.now_time = c.now;
        Game_play_Reset_destiny();
        EXPECT_EQ(player.destiny_kind, c.kept ? c.told : 0) << c.now.year << "-" << +c.now.month << "-" << +c.now.day;
    }
    s32 y = 0, m = 0, d = 0;
    common_data.time.now_time = told;
    mPr_destiny_set(0);
    EXPECT_EQ(mPr_destiny_get(&y, &m, &d), 0) << "no fortune told";
    mPr_destiny_set(5);
    EXPECT_EQ(mPr_destiny_get(&y, &m, &d), 1);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20261231);
    common_data.now_private = nullptr;
    EXPECT_EQ(mPr_destiny_get(&y, &m, &d), 0);
    mPr_destiny_set(3);
    mPr_destiny_clear();
    common_data.time.now_time = {0, 0, 0, 1, 5, 1, 2027};
    Game_play_Reset_destiny();
    EXPECT_EQ(player.destiny_kind, 5) << "no player: her record is not touched";
    common_data.now_private = kept_player;
    common_data.time.now_time = kept_time;
}

}  // namespace
