// The train car's door and window: the landscape's brightness and shine
// over the day, the tree palette by date, the scroll steps, the tunnel
// stages in both kinds of scene, and the door's run with its two sounds.
#include "actor_fixture.h"
#include "building_rig.h"
#include "pc_data_objects.h"
#include "actor/structures/ac_train_door.h"
#include "actor/structures/ac_train_window.h"
#include "frame/m_common_data.h"
#include "sound/s_audio.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace actor_test;


namespace {

// Checks the train car's window and door, first the pure rules and then live actors. The rule
// tests feed times, dates and scroll values into the window's helper functions and compare the
// results at the points where they change. The actor tests make a window or door through the actor
// system and step it frame by frame, watching the window's stage pointer move on as the room light
// changes, or the door's animation run once. Scene number, clock and room light are shared state:
// the scene must be set before a window is made, because it decides the first stage.
TEST(TrainWindowRules, BrightnessOverTheDay) {
    // The value falls from 100 to 0 between midnight and 04:00, climbs to 255 at noon, falls to 0
    // at 20:00 and climbs towards 100 again. Fractions are cut off: 08:00 is half of 255, so 127,
    // and one second before midnight gives 99.
    struct Case {
        s32 t, alpha;
    } cases[] = {
        {0, 100},           {7200, 50},        {14399, 0},   {4 * 3600, 0},       {8 * 3600, 127},
        {12 * 3600 - 1, 254}, {12 * 3600, 255}, {16 * 3600, 127}, {20 * 3600 - 1, 0}, {20 * 3600, 0},
        {22 * 3600, 50},    {86399, 99},
    };
    for (const Case& c : cases) EXPECT_EQ(aTW_GetNowAlpha(c.t), c.alpha) << c.t;
}

TEST(TrainWindowRules, ShineOverTheDay) {
    // Shine is zero at night, rises in a straight line from 04:00 to 160 at noon and falls back to
    // zero at 20:00. One second before the end leaves 160 / 28800, about 0.0056, which the
    // tolerance of 0.001 can still tell from zero.
    struct Case {
        s32 t;
        f32 shine;
    } cases[] = {{0, 0.0f}, {14399, 0.0f}, {14400, 0.0f}, {28800, 80.0f}, {43200, 160.0f}, {57600, 80.0f},
                 {71999, 0.0055555f}, {72000, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(aTW_GetNowShine(c.t), c.shine, 1e-3f) << c.t;
}

TEST(TrainWindowRules, TreePaletteByDate) {
    // Several pairs sit on both sides of a change, such as February 3 and 4 or July 22 and 23. The
    // last index, 14, holds from December 18 to the end of the year, and January 1 is back at 0.
    struct Case {
        s32 month, day;
        s16 index;
    } cases[] = {{1, 1, 0},   {2, 3, 0},    {2, 4, 1},    {2, 17, 1},   {2, 18, 2},  {3, 31, 3},
                 {4, 8, 4},   {4, 9, 5},    {7, 22, 5},   {7, 23, 6},   {10, 5, 7},  {11, 29, 12},
                 {12, 17, 13}, {12, 18, 14}, {12, 31, 14}};
    for (const Case& c : cases) EXPECT_EQ(aTW_tree_pal_index(c.month, c.day), c.index) << c.month << "/" << c.day;
}

TEST(TrainWindowRules, ScrollStepStopsAtTheLimit) {
    // The value moves by half the step, rounded down: 30 gives 15, 1 gives 0, but -1 gives -1. The
    // sign of the step decides which side the limit is on: 990 + 15 is cut to 1000, and -10 - 15
    // is cut to -20.
    struct Case {
        s32 value, step, limit, after;
    } cases[] = {{0, 30, 1000, 15},   {990, 30, 1000, 1000}, {1000, 30, 1000, 1000}, {500, 0, 1000, 500},
                 {500, 1, 1000, 500}, {0, -30, -20, -15},    {-10, -30, -20, -20},   {0, -1, -20, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(aTrainWindow_OperateScrollLimit(c.value, c.step, c.limit), c.after) << c.value << " " << c.step;
    }
}

class TrainInteriorTest : public PlayFixture {
protected:
    // February 3 is the last day of palette 0, so moving the clock on by one day is enough to see
    // the palette change. Noon is the brightest point of the day.
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aTW_PROFILE_ID].profile = &actor_profile_104;
        actor_dlftbls[aTRD_PROFILE_ID].profile = &actor_profile_19;
        common_data.room_light_on = 0;
        common_data.time.now_time.month = 2;
        common_data.time.now_time.day = 3;
        common_data.time.now_sec = 12 * 3600;
    }
    // The door test puts its own recorder in the sound hook; it is replaced here so that later
    // tests do not call into it.
    void TearDown() override {
        common_data.room_light_on = 0;
        common_data.save.save.scene_no = 0;
        aTRD_sound_trg = sAdo_OngenTrgStart;
        PlayFixture::TearDown();
    }
    Train_window_actor* make_window(s32 scene) {
        // Has to come before the actor is made, as the constructor reads the scene to choose the
        // first stage, the scroll positions and the light rate.
        common_data.save.save.scene_no = scene;
        return reinterpret_cast<Train_window_actor*>(
            Actor_info_make_actor(info(), play(), aTW_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
};

TEST_F(TrainInteriorTest, SettingOffComesOutOfTheTunnel) {
    for (s32 scene : {15, 49}) {
        Train_window_actor* w = make_window(scene);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->stage, aTrainWindow_NoDraw);
        EXPECT_EQ(w->tree_pal_index, 0);
        EXPECT_FLOAT_EQ(w->light, 254.0f);
        EXPECT_FLOAT_EQ(w->light_rate, 0.07f);
        EXPECT_EQ(w->tree_scroll_x, 500);
        // The first frame draws nothing and goes into the tunnel.
        EXPECT_EQ(w->stage(w, nullptr), 0);
        EXPECT_EQ(w->stage, aTrainWindow_DrawInTunnel);
        // With the room light off the window stays in the tunnel however many frames pass, and the
        // layers do not move.
        for (s32 i = 0; i < 5; i++) EXPECT_EQ(w->stage(w, nullptr), 1);
        EXPECT_EQ(w->scroll0_x, 0);
        // The light goes on (a day later): the tree palette is taken again
        // and the layers move out by 15 a frame.
        common_data.time.now_time.day = 4;
        common_data.room_light_on = 1;
        w->stage(w, nullptr);
        EXPECT_EQ(w->stage, aTrainWindow_DrawGoingOutTunnel);
        EXPECT_EQ(w->tree_pal_index, 1);
        s32 frames = 0;
        // The bound of 200 ends the loop if the stage never changes; the count below would then
        // fail instead of the test hanging.
        while (w->stage == aTrainWindow_DrawGoingOutTunnel && frames < 200) {
            w->stage(w, nullptr);
            frames++;
        }
        // 66 steps of 15 reach 990, and the 67th would give 1005 but is cut to 1000.
        EXPECT_EQ(frames, 67);  // 1000 / 15, the last step cut at the limit
        EXPECT_EQ(w->scroll0_x, 1000);
        EXPECT_EQ(w->scroll1_x, 1000);
        EXPECT_EQ(w->scroll2_x, 0);
        EXPECT_EQ(w->stage, aTrainWindow_DrawGoneOutTunnel);
        // Light and date go back to their starting values, since the second scene of the loop
        // expects a dark car and palette 0 again.
        common_data.room_light_on = 0;
        common_data.time.now_time.day = 3;
        Actor_delete(&w->actor);
    }
}

TEST_F(TrainInteriorTest, ArrivingStartsOutOfTheTunnelAndOtherScenesShowNothing) {
    Train_window_actor* w = make_window(16);
    EXPECT_EQ(w->stage, aTrainWindow_DrawGoneOutTunnel);
    EXPECT_EQ(w->scroll0_x, 1000);
    EXPECT_EQ(w->scroll1_x, 1000);
    EXPECT_FLOAT_EQ(w->light_rate, 1.0f);
    Train_window_actor* other = make_window(7);
    // Without a stage there is nothing to call, so code that steps a window has to allow for a
    // null pointer here.
    EXPECT_EQ(other->stage, nullptr);
}

TEST_F(TrainInteriorTest, LightEasesTowardTheHour) {
    Train_window_actor* w = make_window(16);
    // The light moves towards the value for the hour by at most 50 a frame. From 254 it reaches
    // 255 at noon, drops to 205 on the way to 0 at 04:00, then goes 155, 105 and finally 100,
    // midnight's value, where the last step is only 5.
    struct Case {
        s32 t;
        f32 light;
    } cases[] = {{12 * 3600, 254.0f + 1.0f}, {4 * 3600, 205.0f}, {0, 155.0f}, {0, 105.0f}, {0, 100.0f}};
    for (const Case& c : cases) {
        common_data.time.now_sec = c.t;
        Actor_info_call_actor(play(), info());
        EXPECT_FLOAT_EQ(w->light, c.light) << c.t;
    }
    // The trees scroll by 5 in each of the five frames, whatever the hour.
    EXPECT_EQ(w->tree_scroll_x, 500 + 5 * 5);
}

// Each sound is stored with the frame it was played in. The door test uses g_frame itself as its
// loop counter, so the recorder reads the current frame without being passed it.
std::vector<std::pair<u16, s32>> g_door_sounds;
s32 g_frame = 0;
void rec_door(u16 se, const xyz_t*) { g_door_sounds.push_back({se, g_frame}); }

TEST_F(TrainInteriorTest, DoorRunsOnceAndWaitsShut) {
    // A one-joint door skeleton in place of the game data's.
    static cKF_Joint_R joints[1] = {{nullptr, 0, 0, {0, 0, 0}}};
    PC_DATA_OBJECT(joints);
    static u8 flags[1] = {0};
    PC_DATA_OBJECT(flags);
    static s16 consts[6] = {};
    PC_DATA_OBJECT(consts);
    // The global skeleton and animation are copied before they are replaced, and put back after
    // the door has been deleted and one more pass has run, so no live door is left using the local
    // data.
    const cKF_Skeleton_R keep_s = cKF_bs_r_obj_romtrain_door;
    const cKF_Animation_R keep_a = cKF_ba_r_obj_romtrain_door;
    cKF_bs_r_obj_romtrain_door = {1, 0, joints};
    cKF_ba_r_obj_romtrain_door = {flags, nullptr, nullptr, consts, 0, 51};
    g_door_sounds.clear();
    aTRD_sound_trg = rec_door;
    auto* d = reinterpret_cast<Train_door_actor*>(
        Actor_info_make_actor(info(), play(), aTRD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    ASSERT_NE(d, nullptr);
    // Without a request the door rests on the first frame of its animation and makes no sound.
    for (g_frame = 0; g_frame < 10; g_frame++) Actor_info_call_actor(play(), info());
    EXPECT_FLOAT_EQ(d->keyframe.frame_ctrl.current, 1.0f);
    EXPECT_TRUE(g_door_sounds.empty());
    d->open_request = 1;
    s32 opened = -1;
    for (g_frame = 0; g_frame < 200; g_frame++) {
        // A request made during the run does not queue another one: the flag is 0 at the end and
        // there are still two sounds, although the loop goes on for about 100 frames after the
        // door has stopped.
        if (g_frame == 20) d->open_request = 1;  // a second request while moving
        Actor_info_call_actor(play(), info());
        if (opened < 0 && d->keyframe.frame_ctrl.speed == 0.0f) opened = g_frame;
    }
    // The animation goes from frame 1 to 51, so 50 frames at half speed take 100 moves, and the
    // last of them has index 99.
    EXPECT_EQ(opened, 99);  // 50 frames of animation at 0.5
    EXPECT_FLOAT_EQ(d->keyframe.frame_ctrl.current, 1.0f);
    EXPECT_EQ(d->open_request, 0);
    ASSERT_EQ(g_door_sounds.size(), 2u);
    EXPECT_EQ(g_door_sounds[0].first, 1042);
    EXPECT_EQ(g_door_sounds[1].first, 1043);
    EXPECT_LT(g_door_sounds[0].second, g_door_sounds[1].second);
    Actor_delete(&d->actor);
    Actor_info_call_actor(play(), info());
    cKF_bs_r_obj_romtrain_door = keep_s;
    cKF_ba_r_obj_romtrain_door = keep_a;
}

// The door draws its own skeleton from the game data; the view draws its
// own five lists, the tunnel and the sky in the opaque list and the
// clouds, the trees and the glass in the translucent list.
TEST_F(TrainInteriorTest, TheDoorAndTheViewDrawTheirOwnLists) {
    static Gfx body[2] = {{0xE7000000ull, 0}, {0xDF000000ull, 0}};
    PC_DATA_OBJECT(body);  // where the disc's list would lie
    building_rig::StoreSkeleton door(&cKF_bs_r_obj_romtrain_door, 2, body);
    auto* d = reinterpret_cast<Train_door_actor*>(
        Actor_info_make_actor(info(), play(), aTRD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(building_rig::calls(building_rig::lists_called(&d->actor, play()), body));
    Train_window_actor* w = make_window(16);
    ASSERT_NE(w, nullptr);
    Graph* g = play()->game.graph;
    // Both heads are taken before the draw call, so the lists read back below hold what this one
    // draw added to each buffer.
    const Gfx* o = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    const Gfx* x = THA_GA_getHeadPtr(gfx_buf_translucent(g));
    w->actor.draw(&w->actor, play());
    const u64 own[5] = {gfx_addr(rom_train_out_tunnel_model), gfx_addr(rom_train_out_bgsky_model),
                        gfx_addr(rom_train_out_bgcloud_modelT), gfx_addr(rom_train_out_bgtree_modelT),
                        gfx_addr(rom_train_out_shineglass_modelT)};
    // The calls of the view's own lists (the presets' lists left out).
    auto called = [&](const std::vector<Gfx>& list) {
        // Matches are kept in the order they were recorded and repeats are not dropped, so the
        // comparisons also fail on a wrong order or on a list drawn twice.
        std::vector<u64> out;
        for (const Gfx& c : list) {
            if (c.w0 == 0xDE000000u && std::find(std::begin(own), std::end(own), c.w1) != std::end(own)) {
                out.push_back(c.w1);
            }
        }
        return out;
    };
    const std::vector<u64> opa = called(structure_bench::records(o, gfx_buf_opaque(g)));
    const std::vector<u64> xlu = called(structure_bench::records(x, gfx_buf_translucent(g)));
    EXPECT_EQ(opa, (std::vector<u64>{gfx_addr(rom_train_out_tunnel_model), gfx_addr(rom_train_out_bgsky_model)}));
    EXPECT_EQ(xlu, (std::vector<u64>{gfx_addr(rom_train_out_bgcloud_modelT), gfx_addr(rom_train_out_bgtree_modelT),
                                     gfx_addr(rom_train_out_shineglass_modelT)}));
    Actor_delete(&d->actor);
    Actor_delete(&w->actor);
    Actor_info_call_actor(play(), info());
}

}  // namespace
