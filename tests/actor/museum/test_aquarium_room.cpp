// The aquarium room: its construction, the player's area, the bubbles, the
// lights, the talk at the signs and the draw order.
#include "aquarium_rig.h"
#include "player_records/m_house_records_types.h"

#include "camera_events/m_demo.h"
#include "frame/m_gfx_buf.h"
#include "message/m_msg.h"

#include <gtest/gtest.h>

#include <cmath>
#include "player_records/m_private_types.h"

using aquarium_rig::Aquarium;
using aquarium_rig::made;

TEST_F(Aquarium, ProfileAndConstruction) {
    EXPECT_EQ(actor_profile_186.id, 186);
    EXPECT_EQ(actor_profile_186.part, 5);
    EXPECT_EQ(actor_profile_186.flags, 0x20000030u);
    EXPECT_EQ(actor_profile_186.bank, 407);
    EXPECT_EQ(actor_profile_186.save, nullptr);

    // Five fish are shown with value 1, and fish 3 with 5 on the next line. Both values must count
    // as shown, which gives the total of 6 checked after the loop.
    for (s32 f : {0, 2, 11, 31, 37}) show(f, 1);
    show(3, 5);
    build();
    EXPECT_EQ(MF_Control_Actor, aq);
    EXPECT_EQ(aq->area_timer, 30);
    s32 shown = 0;
    for (s32 i = 0; i < MFISH_NUM; i++) {
        const bool on = (fish(i)->flags & MFISH_FLAG_SHOWN) != 0;
        shown += on ? 1 : 0;
        // A slot that is not shown must keep a null process, so code that walks the fish has to
        // test MFISH_FLAG_SHOWN before calling it.
        if (!on) {
            EXPECT_EQ(fish(i)->process, nullptr) << "fish " << i << " is never set up";
            continue;
        }
        EXPECT_EQ(fish(i)->kind, i);
        EXPECT_EQ(fish(i)->tank, mfish_init_data[i].tank);
        EXPECT_NE(fish(i)->process, nullptr);
    }
    EXPECT_EQ(shown, 6);
    for (s32 i = 0; i < MFISH_AWA_NUM; i++) {
        EXPECT_GE(aq->awa_timer[i], 40);
        EXPECT_LT(aq->awa_timer[i], 120);
        // The stored count is one less than the bubbles that come out: 2 to 4 here gives the 3 to
        // 5 per burst that the 2000-frame test measures.
        EXPECT_GE(aq->awa_count[i], 2);
        EXPECT_LE(aq->awa_count[i], 4);
    }
}

TEST_F(Aquarium, WeedsPlayFromTheirStartFrames) {
    aquarium_rig::FakeSkeleton s(4);
    extern cKF_Skeleton_R cKF_bs_r_obj_museum5_kusa1;
    extern cKF_Animation_R cKF_ba_r_obj_museum5_kusa1;
    // The skeleton and animation records are globals shared with other tests, so they are copied
    // here and put back at the end. The checks in this body are EXPECTs: a failing ASSERT would
    // return before the restore and leave the fake in place.
    const cKF_Skeleton_R keep_s = cKF_bs_r_obj_museum5_kusa1;
    const cKF_Animation_R keep_a = cKF_ba_r_obj_museum5_kusa1;
    cKF_bs_r_obj_museum5_kusa1 = s.skeleton;
    cKF_ba_r_obj_museum5_kusa1 = s.animation;
    cKF_ba_r_obj_museum5_kusa1.frames = 100;
    build();
    // Speeds and start frames are read straight after build(), before a frame runs, so they are
    // the values construction gave and not ones that playback has moved on.
    EXPECT_FLOAT_EQ(aq->kusa[0].skeleton_info.frame_ctrl.speed, 0.5f);
    EXPECT_FLOAT_EQ(aq->kusa[1].skeleton_info.frame_ctrl.speed, 1.5f);
    EXPECT_FLOAT_EQ(aq->kusa[0].skeleton_info.frame_ctrl.current, 25.0f);
    EXPECT_FLOAT_EQ(aq->kusa[4].skeleton_info.frame_ctrl.current, 50.0f);
    frames(40);
    // The current of tank 2 bends its weeds' tips toward -x.
    EXPECT_LT(aq->kusa[1].tip_x, -3.0f);
    // Weed 0 has run the same 40 frames and must stand exactly straight, so the bend belongs to
    // the current and not to the playing animation.
    EXPECT_FLOAT_EQ(aq->kusa[0].tip_x, 0.0f);
    cKF_bs_r_obj_museum5_kusa1 = keep_s;
    cKF_ba_r_obj_museum5_kusa1 = keep_a;
}

// The rows pin which side owns each edge. Below z 80 is area 4. Between 120 and 320, both
// excluded, x 320 splits area 0 from 1. Between 360 and 560, both excluded, area 2 spans x above
// 120 and below 320, with area 3 on both sides of it. The strips between, and z from 560 on, give
// -1.
TEST_F(Aquarium, AreaAtTheBounds) {
    const struct {
        f32 x, z;
        s32 area;
    } cases[] = {
        {300, 79.9f, 4},  {300, 80, -1},   {300, 100, -1},  {300, 120, -1},  {300, 120.1f, 0}, {319.9f, 200, 0},
        {320, 200, 1},    {300, 319.9f, 0}, {300, 320, -1},  {300, 340, -1},  {300, 360, -1},   {200, 360.1f, 2},
        {120, 400, 3},    {120.1f, 400, 2}, {319.9f, 400, 2}, {320, 400, 3},  {500, 559.9f, 3},  {200, 560, -1},
        {200, 900, -1},   {-50, -200, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(mfish_area_of(c.x, c.z), c.area) << c.x << ", " << c.z;
}

// Construction sets area_timer to 30, and the other tests force a reading by setting it to -1.
// Counting from 30 down to -1 takes 31 frames, so the 32nd is the first to look at where the
// player stands.
TEST_F(Aquarium, AreaIsZeroForTheFirst31FramesThenEvery32nd) {
    place_player(420.0f, 460.0f, 0);  // at tank 3
    build();
    for (s32 i = 0; i < 31; i++) {
        frame();
        ASSERT_EQ(aq->player_area, 0) << "frame " << i + 1;
    }
    frame();
    EXPECT_EQ(aq->player_area, 3);
    place_player(420.0f, 220.0f, 0);  // tank 1
    // The player already stands at tank 1, but the old area holds until the timer runs out.
    // player_area can therefore lag behind her position by up to 31 frames.
    frames(31);
    EXPECT_EQ(aq->player_area, 3);
    frame();
    EXPECT_EQ(aq->player_area, 1);
}

TEST_F(Aquarium, EnteringAnAreaWakesItsFish) {
    for (s32 f : {2, 3, 23, 24, 30}) show(f, 1);
    build();
    // Entering area 3 wakes 23, 24 and 30 at once (all records, shown or not).
    place_player(520.0f, 555.0f, 0);
    for (s32 f : {23, 24, 30}) fish(f)->timer = 99;
    frames(31);
    // The 31 frames have counted the timers down, so they are set again. A fish that decides anew
    // in the next move then does so because the area changed, not because its own timer ended.
    fish(23)->timer = fish(24)->timer = fish(30)->timer = 99;
    // The piranha is put back to the normal process so that the peck found below can only come
    // from the move under test.
    fish(24)->process = mfish_normal_process;
    // A timer of -1 makes the very next move read the area, with no wait of 31 frames.
    aq->area_timer = -1;
    // The room's move is called directly, so exactly one update lies between the values set above
    // and the checks.
    Museum_Fish_Actor_move(&aq->actor, play());
    EXPECT_EQ(aq->player_area, 3);
    EXPECT_EQ(fish(24)->process, mfish_peck_process) << "decided again at once: the piranha swims at the player";
    // Entering area 0 re-times fish 2 and 3 to 20; those within 60 of the
    // player get a random timer below 60.
    place_player(220.0f, 220.0f, 0);
    // Fish 2 lies 10 from the player and falls under the random case. Fish 3 is 120 away on both x
    // and z, about 170 in all, so it takes the fixed 20.
    fish(2)->position = {220.0f, 80.0f, 230.0f};
    fish(3)->position = {100.0f, 80.0f, 100.0f};
    aq->area_timer = -1;
    Museum_Fish_Actor_move(&aq->actor, play());
    EXPECT_EQ(aq->player_area, 0);
    EXPECT_EQ(fish(3)->timer, 19) << "20, then its own move counted once";
    EXPECT_LT(fish(2)->timer, 60);
}

TEST_F(Aquarium, BubbleBurstsOver2000Frames) {
    build();
    for (s32 i = 0; i < 2000; i++) frame();
    ASSERT_FALSE(made.empty());
    for (const auto& m : made) {
        EXPECT_EQ(m.kind, 110);
        EXPECT_EQ(m.priority, 2);
        EXPECT_EQ(m.requester, 0xFFFF);
        EXPECT_EQ(m.arg1, 0);
    }
    // Bursts of different emitters overlap in time, so the bubbles are sorted out by emitter
    // before gaps are measured.
    for (s32 e = 0; e < MFISH_AWA_NUM; e++) {
        std::vector<u32> at;
        for (const auto& m : made) {
            // A bubble is traced to its emitter by exact x and z, which works because the position
            // is handed on unchanged in those two. Two emitters with the same x and z would have
            // their bubbles pooled and their gaps mixed.
            if (m.pos.x == suisou_awa_pos[e].x && m.pos.z == suisou_awa_pos[e].z) {
                EXPECT_EQ(m.arg0, suisou_awa_group[e]);
                EXPECT_FLOAT_EQ(m.pos.y, 60.0f);
                at.push_back(m.frame);
            }
        }
        // A burst has at most 5 bubbles, so 6 prove that a second burst began and that a long gap
        // is really measured.
        ASSERT_GE(at.size(), 6u) << "emitter " << e;
        // Gaps inside a burst are 2-9 frames (+1 for the count-down past 0);
        // between bursts 80-239 (+1); a burst has 3-5 bubbles.
        s32 run = 1;
        for (size_t k = 1; k < at.size(); k++) {
            const u32 gap = at[k] - at[k - 1];
            // A gap of 10 or less continues the burst and a larger one must be a pause. A gap from
            // 11 to 80 fits neither range and fails the lower bound of the pause.
            if (gap <= 10) {
                EXPECT_GE(gap, 3u);
                run++;
            } else {
                EXPECT_GE(gap, 81u);
                EXPECT_LE(gap, 240u);
                // At the first bubble of a new burst, k counts all earlier bubbles and run those
                // of the burst just ended. They are equal only for the first burst, which is left
                // out: with 4 bubbles in it, k and run are both 4. The last burst may be cut off
                // by the end of the run and never gets here.
                if (static_cast<s32>(k) > run) {
                    EXPECT_TRUE(run >= 3 && run <= 5) << "burst of " << run << " at emitter " << e;
                }
                run = 1;
            }
        }
    }
}

TEST_F(Aquarium, EveryBubbleEmitterSitsInItsTank) {
    for (s32 e = 0; e < MFISH_AWA_NUM; e++) {
        const s16 t = suisou_awa_group[e];
        // The bounds are ASSERTs because t is used as an index into suisou_pos just below.
        ASSERT_GE(t, 0);
        ASSERT_LE(t, 4);
        const xyz_t& c = suisou_pos[t];
        // Tank 4 is the long one: its half extents are 229 by 70, against 54 by 54 for the others.
        EXPECT_LT(std::fabs(suisou_awa_pos[e].x - c.x), t == 4 ? 229.0f : 54.0f) << "emitter " << e;
        EXPECT_LT(std::fabs(suisou_awa_pos[e].z - c.z), t == 4 ? 70.0f : 54.0f) << "emitter " << e;
    }
    for (s32 w = 0; w < MFISH_KUSA_NUM; w++) {
        const xyz_t& c = suisou_pos[kusa_group_tbl[w]];
        EXPECT_LT(std::fabs(kusa_pos[w].x - c.x), kusa_group_tbl[w] == 4 ? 229.0f : 54.0f) << "weed " << w;
        EXPECT_LT(std::fabs(kusa_pos[w].z - c.z), 60.0f) << "weed " << w;
    }
}

TEST_F(Aquarium, LightPowerFollowsThePlayer) {
    build();
    const struct {
        f32 x, z;
        s32 which;
        // The power is 55 scaled by (60 - distance) / 60 and cut to an integer, where distance
        // runs from the player to the light's place. At 30 that is 27.5, so 27; at 20 it is 36.67,
        // so 36; from 60 on it is 0.
        s32 power;
        // The light stands at the player while she is inside the box and at the nearest edge
        // otherwise. Tank 0's box reaches 60 from its centre at x 220, so a player at 130 or at 40
        // leaves the light at 160, even where its power is 0.
        f32 lx, lz;
    } cases[] = {
        {220, 220, 0, 55, 220, 220},   // inside tank 0's box
        {130, 220, 0, 27, 160, 220},   // 30 outside: (int)(55 * 30 / 60)
        {100, 220, 0, 0, 160, 220},    // 60 outside
        {40, 220, 0, 0, 160, 220},     // beyond
        {420, 460, 1, 55, 420, 460},   // tank 3 for light 1
        {320, 50, 0, 36, 300, 50},     // sea tank: 20 to the side
        {320, 50, 1, 36, 340, 50},
    };
    for (const auto& c : cases) {
        place_player(c.x, c.z, 0);
        mfish_point_ligh_pos_get(aq, play(), c.which);
        EXPECT_EQ(aq->light_power[c.which], c.power) << c.x << ", " << c.z;
        EXPECT_FLOAT_EQ(aq->light_pos[c.which].x, c.lx);
        EXPECT_FLOAT_EQ(aq->light_pos[c.which].z, c.lz);
    }
    // At z exactly 100 or 340 the lights keep what they had.
    for (f32 z : {100.0f, 340.0f}) {
        // These values differ from what a player at x 220 would produce elsewhere, so finding them
        // afterwards shows that the call wrote nothing.
        aq->light_power[0] = 7;
        aq->light_pos[0] = {1, 2, 3};
        place_player(220.0f, z, 0);
        mfish_point_ligh_pos_get(aq, play(), 0);
        EXPECT_EQ(aq->light_power[0], 7);
        EXPECT_FLOAT_EQ(aq->light_pos[0].x, 1.0f);
    }
}

// The sea tank's box reaches 20 south of its centre and 35 north: the lights
// stop at those bounds, 20 to either side of the player.
TEST_F(Aquarium, TheSeaTanksLightsStopAtItsBox) {
    build();
    const xyz_t& c = suisou_pos[4];
    for (const auto& [dz, lz] : {std::pair<f32, f32>{-30.0f, -20.0f}, {-19.0f, -19.0f}, {30.0f, 30.0f}}) {
        SCOPED_TRACE(dz);
        // The sea tank serves the lights only below z 100. A place beyond that would test another
        // rule, so the case stops here.
        ASSERT_LT(c.z + dz, 100.0f);
        place_player(c.x, c.z + dz, 0);
        for (s32 k = 0; k < 2; k++) mfish_point_ligh_pos_get(aq, play(), k);
        EXPECT_FLOAT_EQ(aq->light_pos[0].z, c.z + lz);
        EXPECT_FLOAT_EQ(aq->light_pos[0].x, c.x - 20.0f);
        EXPECT_FLOAT_EQ(aq->light_pos[1].x, c.x + 20.0f);
    }
    // The northern bound can be tested only if a point 40 north of the centre is still below z
    // 100; otherwise this part is skipped.
    if (c.z + 40.0f < 100.0f) {
        place_player(c.x, c.z + 40.0f, 0);
        mfish_point_ligh_pos_get(aq, play(), 0);
        EXPECT_FLOAT_EQ(aq->light_pos[0].z, c.z + 35.0f);
    }
}

// The lights' actor circles the room: 200 around, bobbing by 10, a step of
// 273 a frame.
TEST_F(Aquarium, TheLightsCircleByTheirPhase) {
    build();
    place_player(220.0f, 220.0f, 0);
    mfish_point_light_ct(aq, play());
    // The first move places the actor from phase 0, x being 200 * sin(0) and z 200 * cos(0), and
    // only then adds 273. The position is thus one step behind the stored phase. With 65536 to a
    // full turn, a circle takes about 240 frames.
    mfish_point_light_mv(aq, play());
    EXPECT_FLOAT_EQ(aq->actor.world.position.x, 0.0f);
    EXPECT_FLOAT_EQ(aq->actor.world.position.z, 200.0f);
    EXPECT_EQ(aq->circle_phase, 273);
    mfish_point_light_mv(aq, play());
    EXPECT_FLOAT_EQ(aq->actor.world.position.x, 200.0f * sin_s(273));
    EXPECT_FLOAT_EQ(aq->actor.world.position.y, 10.0f * sin_s(546));
    EXPECT_FLOAT_EQ(aq->actor.world.position.z, 200.0f * cos_s(273));
    EXPECT_EQ(aq->circle_phase, 546);
    mfish_point_light_dt(aq, play());
}

TEST_F(Aquarium, EverySignListsFishOfItsTank) {
    // There are six signs for five tanks: signs 4 and 5 both stand at the sea tank.
    const s32 tank_of_sign[6] = {0, 1, 2, 3, 4, 4};
    s32 listed[MFISH_NUM] = {};
    for (s32 s = 0; s < 6; s++) {
        for (s32 i = 0; i < group_max_num[s]; i++) {
            const s32 f = group_fish_name[s][i];
            EXPECT_EQ(mfish_init_data[f].tank, tank_of_sign[s]) << "sign " << s << " fish " << f;
            listed[f]++;
        }
    }
    // A count of exactly 1 rules out both a fish that no sign names and one that two signs name.
    for (s32 f = 0; f < MFISH_NUM; f++) EXPECT_EQ(listed[f], 1) << "fish " << f;
    EXPECT_EQ(group_fish_name[1][8], 33) << "sign 1 lists the frog";
    EXPECT_EQ(group_fish_name[5][1], 35) << "sign 5 lists the jellyfish";
}

// ---- talk -------------------------------------------------------------------------------------

extern Actor* mPlib_fake_force_speak_actor;

// This fixture adds a clean demo state, a known donor name and a way to put the message window at
// a stop, so that the talk can be stepped without running the window itself.
class AquariumTalk : public Aquarium {
protected:
    // The force-speak pointer is a global and would carry over into the next test. The demo is
    // reset before the base fixture is taken down because it still needs play().
    void TearDown() override {
        mPlib_fake_force_speak_actor = nullptr;
        mDemo_Init(play());
        Aquarium::TearDown();
    }
    void SetUp() override {
        Aquarium::SetUp();
        mDemo_Init(play());
        // The name goes to player index 1, which display value 2 refers to: the value is the index
        // plus one. Six bytes are copied without a terminator, and the tests compare just those
        // six.
        std::memcpy(Save_Get(private_info)[1].personal_id.player_name, "Mirela", 6);
    }
    Msg_window* win() { return mMsg_Get_base_window_p(); }
    // Sets the window as it stands at a stop, with the given answer: -1 for none yet, 0 to read
    // on, 1 to finish. The output fields are reset too, so a continue_msg_num other than -1
    // afterwards was written by the talk.
    void at_continue(s32 choice) {
        win()->main_index = 2;
        win()->at_continue = 1;
        win()->continue_msg_num = -1;
        win()->lock_continue = 1;
        win()->cancel_normal_continue = 0;
        win()->force_next = 0;
        mChoice_Get_base_window_p()->chose_num = choice;
    }
};

TEST_F(AquariumTalk, MessagesByDonorAndPlace) {
    build();
    const struct {
        s32 state24, state39;
        // The last fish on the list has its own message, and a donor who is no longer there adds
        // one to either number: 12194 or 12195 while more follow, 12191 or 12192 at the end. The
        // third row mixes the two.
        s32 first, last;
    } cases[] = {{2, 2, 12194, 12191}, {5, 5, 12195, 12192}, {2, 5, 12194, 12192}, {11, 2, 12195, 12191}};
    for (const auto& c : cases) {
        // The whole display is cleared so that a fish from the previous case cannot lengthen the
        // list.
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        show(24, c.state24);
        show(39, c.state39);
        Museum_Fish_Set_MsgFishInfo(aq, 3);
        ASSERT_EQ(aq->talk_count, 2);
        EXPECT_EQ(aq->talk_list[0].fish, 24) << "in the sign's order";
        EXPECT_EQ(aq->talk_list[1].fish, 39);
        EXPECT_LE(aq->talk_list[0].donor, 5) << "a card's nibble beyond 5 reads as a removed player";
        // Filling the string with x shows whether the call writes a name. For a removed donor it
        // must leave the buffer alone.
        std::memset(win()->free_str[0].str, 'x', 6);
        EXPECT_EQ(Museum_Fish_GetMsgNo(aq), c.first);
        EXPECT_EQ(std::memcmp(win()->free_str[0].str, c.state24 == 2 ? "Mirela" : "xxxxxx", 6), 0);
        EXPECT_EQ(aq->talk_index, 0) << "telling does not advance";
        aq->talk_index = 1;
        EXPECT_EQ(Museum_Fish_GetMsgNo(aq), c.last);
    }
    std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
    Museum_Fish_Set_MsgFishInfo(aq, 3);
    EXPECT_EQ(aq->talk_count, 0);
}

TEST_F(AquariumTalk, DistanceAndFacing) {
    build();
    const struct {
        f32 dx, dz;
        s16 facing;
        s32 ok;
    } cases[] = {
        {0, 0, static_cast<s16>(0x8000), 1}, {19.9f, -19.9f, static_cast<s16>(0x8000), 1},
        {20, 0, static_cast<s16>(0x8000), 0}, {0, -20, static_cast<s16>(0x8000), 0},
        {0, 0, static_cast<s16>(0x8000 + 0x2FFF), 1}, {0, 0, static_cast<s16>(0x8000 - 0x2FFF), 1},
        {0, 0, static_cast<s16>(0x8000 + 0x3000), 0}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        place_player(kanban_pos[2].x + c.dx, kanban_pos[2].z + c.dz, c.facing);
        EXPECT_EQ(Museum_Fish_Check_Talk_Distance(play(), 2), c.ok) << c.dx << " " << c.dz << " " << c.facing;
    }
}

TEST_F(AquariumTalk, ATalkRunsThroughTheListAndEndsAtItsEnd) {
    for (s32 f : {0, 2, 3}) show(f, 2);
    build();
    mPlib_fake_force_speak_actor = &aq->actor;
    place_player(kanban_pos[0].x, kanban_pos[0].z, static_cast<s16>(0x8000));
    play()->game.pads[0].pressed.button = 0x8000;
    // The process only asks for the talk; mDemo_frame then grants it. The check for a running demo
    // has to come after both.
    Museum_Fish_Talk_process(aq, play());
    mDemo_frame(play());
    ASSERT_TRUE(mDemo_Check(8, &aq->actor));
    EXPECT_EQ(aq->talk_count, 3);
    // talk_index names the next message to tell, not the one on show, so it is 1 as soon as the
    // talk has opened.
    EXPECT_EQ(aq->talk_index, 1) << "the first message was set up";
    play()->game.pads[0].pressed.button = 0;

    at_continue(-1);
    Museum_Fish_Talk_process(aq, play());
    EXPECT_EQ(win()->continue_msg_num, -1) << "no choice yet";
    at_continue(0);
    Museum_Fish_Talk_process(aq, play());
    // The second of three fish is not the last, so it takes 12194; the third takes 12191 further
    // down.
    EXPECT_EQ(win()->continue_msg_num, 12194);
    EXPECT_EQ(win()->lock_continue, 0);
    EXPECT_EQ(win()->force_next, 1) << "the window leaves the stop once the answers have closed";
    // While the answers close the window still stands at that stop: the
    // same answer is not read again.
    for (s32 frame = 0; frame < 3; frame++) Museum_Fish_Talk_process(aq, play());
    // at_continue was not called again, so the window kept the fields the talk had just written.
    // Had the old answer 0 counted again, the index would have moved past 2 and the number changed
    // to 12191.
    EXPECT_EQ(win()->continue_msg_num, 12194);
    EXPECT_EQ(aq->talk_index, 2);
    at_continue(0);
    Museum_Fish_Talk_process(aq, play());
    EXPECT_EQ(win()->continue_msg_num, 12191);
    EXPECT_EQ(aq->talk_index, 3);
    // A continue code on the last message ends the talk instead of reading on.
    at_continue(0);
    // The index now equals the count of 3, so there is no entry left to read. Answer 0 must end
    // the talk here just as another choice does earlier.
    Museum_Fish_Talk_process(aq, play());
    EXPECT_EQ(win()->continue_msg_num, -1);
    EXPECT_EQ(win()->cancel_normal_continue, 1);
    EXPECT_EQ(aq->talk_index, 3);
    // The player was turned toward the tanks.
    auto* p = reinterpret_cast<Player_actor*>(player);
    EXPECT_EQ(p->force_flags & 0x20, 0x20);
    EXPECT_EQ(p->force_angle[1], static_cast<s16>(0x8000));
    // Turned from aside, by 0.3 of the way at most 0x1000 a frame.
    player->shape_info.rot.y = 0x6000;
    Museum_Fish_Talk_process(aq, play());
    // The way left is 0x2000, or 8192, and 0.3 of it is 2457 after truncation, below the cap of
    // 4096. The second case has 0x800 left and moves by 614, so the turn slows as it nears 0x8000.
    EXPECT_EQ(p->force_angle[1], static_cast<s16>(0x6000 + static_cast<s32>(0x2000 * 0.3f)));
    player->shape_info.rot.y = static_cast<s16>(0x7800);
    Museum_Fish_Talk_process(aq, play());
    EXPECT_EQ(p->force_angle[1], static_cast<s16>(0x7800 + static_cast<s32>(0x800 * 0.3f)));
}

TEST_F(AquariumTalk, AnotherChoiceEndsTheTalkEarly) {
    for (s32 f : {0, 2, 3}) show(f, 2);
    build();
    mPlib_fake_force_speak_actor = &aq->actor;
    place_player(kanban_pos[0].x, kanban_pos[0].z, static_cast<s16>(0x8000));
    play()->game.pads[0].pressed.button = 0x8000;
    Museum_Fish_Talk_process(aq, play());
    mDemo_frame(play());
    ASSERT_TRUE(mDemo_Check(8, &aq->actor));
    at_continue(1);
    Museum_Fish_Talk_process(aq, play());
    EXPECT_EQ(win()->cancel_normal_continue, 1);
    EXPECT_EQ(win()->lock_continue, 0);
    // Two fish are still untold, and the index staying at 1 shows that the answer ended the talk
    // without setting up another message.
    EXPECT_EQ(aq->talk_index, 1);
}

TEST_F(AquariumTalk, NoTalkFacingAwayOrWithoutThePress) {
    show(0, 1);
    build();
    mPlib_fake_force_speak_actor = &aq->actor;
    // One condition is broken at a time: first the press is there but the facing is wrong, then
    // the facing is right but the press is missing. mDemo_frame runs after both, so a request made
    // by mistake would show.
    place_player(kanban_pos[0].x, kanban_pos[0].z, 0);
    play()->game.pads[0].pressed.button = 0x8000;
    Museum_Fish_Talk_process(aq, play());
    mDemo_frame(play());
    EXPECT_FALSE(mDemo_Check(8, &aq->actor));
    place_player(kanban_pos[0].x, kanban_pos[0].z, static_cast<s16>(0x8000));
    play()->game.pads[0].pressed.button = 0;
    Museum_Fish_Talk_process(aq, play());
    mDemo_frame(play());
    EXPECT_FALSE(mDemo_Check(8, &aq->actor));
}

// ---- drawing -----------------------------------------------------------------------------------

TEST_F(Aquarium, CullCheckRefusesPointsBehindTheCamera) {
    build();
    MtxF& m = play()->projection_view_mtx;
    std::memset(&m, 0, sizeof(m));
    // w = z: points with z <= 0 lie at or behind the camera plane.
    m.mf[0][0] = 1.0f;
    m.mf[1][1] = 1.0f;
    m.mf[2][3] = 1.0f;
    const xyz_t ahead = {0.0f, 0.0f, 10.0f}, on_plane = {0.0f, 0.0f, 0.0f}, behind = {0.0f, 0.0f, -10.0f};
    EXPECT_EQ(mfish_cull_check(play(), &ahead, 0, 0, 0), 1);
    // On the camera plane w is 0 and a projection would divide by it. Margins of 1000 show that
    // the refusal comes from w and not from the screen bounds.
    EXPECT_EQ(mfish_cull_check(play(), &on_plane, 1000, 1000, 1000), 0);
    EXPECT_EQ(mfish_cull_check(play(), &behind, 1000, 1000, 1000), 0);
    // The margins widen the screen strictly.
    const xyz_t left = {-1.0f - 20.0f / 160.0f, 0.0f, 1.0f};  // sx = -20
    // The point projects to -1.125 * 160 + 160 = -20. A margin of exactly 20 does not let it in,
    // while 20.5 does. The numbers are exact in floating point, so the edge can be tested for
    // equality.
    EXPECT_EQ(mfish_cull_check(play(), &left, 20, 0, 0), 0);
    EXPECT_EQ(mfish_cull_check(play(), &left, 20.5f, 0, 0), 1);
}

TEST_F(Aquarium, DrawOrderPutsTheLightSetBeforeTheFrogAndTanks) {
    aquarium_rig::FakeSkeleton s(6);
    skeletons(s);
    for (s32 f : {0, 2, 31}) show(f, 1);
    build();
    frames(3);
    MtxF& m = play()->projection_view_mtx;
    std::memset(&m, 0, sizeof(m));
    // Every point of the room projects onto the screen's middle.
    m.mf[3][3] = 1.0f;
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    // The heads of the opaque list before and after the draw enclose just the commands this draw
    // added.
    Gfx* before = THA_GA_getHeadPtr(opa);
    Museum_Fish_Actor_draw(&aq->actor, play());
    Gfx* after = THA_GA_getHeadPtr(opa);
    // -1 stands for not found, so a missing command at either end of the sea tank's pair fails the
    // checks below.
    s32 sea_on = -1, sea_off = -1, fish_mtx = 0;
    s32 idx = 0;
    for (Gfx* g = before; g < after; g++, idx++) {
        const u32 w0 = static_cast<u32>(g->w0);
        if (w0 == 0xD5020001u) sea_on = idx;
        if (w0 == 0xD5020000u) sea_off = idx;
        if (w0 == 0xDB060034u) fish_mtx++;
    }
    EXPECT_EQ(fish_mtx, 3) << "each shown fish draws its skeleton (the weeds have none here)";
    EXPECT_GT(sea_on, 0);
    EXPECT_GT(sea_off, sea_on) << "the sea tank's model is wrapped in the special command";
}

// The plain shapes the table's own skeletons wear: empty until the data
// fills their counts, then drawn with the shape's model on the body joint;
// an animation whose keys outgrow the shape's tables leaves the fish inert.
extern cKF_Skeleton_R cKF_bs_r_act_mus_funa_a1;
extern cKF_Animation_R cKF_ba_r_act_mus_funa_a1;

// These tests write into the global tables of shape 0. The fixture saves them after the base is
// set up and puts them back before it is taken down, also when a test stops at an ASSERT.
class AquariumShapes : public aquarium_rig::Aquarium {
protected:
    void SetUp() override {
        Aquarium::SetUp();
        save(&keep);
    }
    void TearDown() override {
        restore(keep);
        Aquarium::TearDown();
    }
    // Shape 0's tables (fish 0's) and its skeleton and animation records.
    struct Saved {
        cKF_Joint_R joints[MFISH_JOINT_MAX];
        u8 flags[MFISH_JOINT_MAX + 1];
        s16 keys[MFISH_SHAPE_KEYS];
        s16 counts[MFISH_SHAPE_CHANNELS];
        cKF_Skeleton_R skeleton;
        cKF_Animation_R animation;
    };
    static void save(Saved* s) {
        std::memcpy(s->joints, mfish_shape_joints[0], sizeof(s->joints));
        std::memcpy(s->flags, mfish_shape_anime_flags[0], sizeof(s->flags));
        std::memcpy(s->keys, mfish_shape_anime_keys[0], sizeof(s->keys));
        std::memcpy(s->counts, mfish_shape_anime_key_counts[0], sizeof(s->counts));
        s->skeleton = cKF_bs_r_act_mus_funa_a1;
        s->animation = cKF_ba_r_act_mus_funa_a1;
    }
    static void restore(const Saved& s) {
        std::memcpy(mfish_shape_joints[0], s.joints, sizeof(s.joints));
        std::memcpy(mfish_shape_anime_flags[0], s.flags, sizeof(s.flags));
        std::memcpy(mfish_shape_anime_keys[0], s.keys, sizeof(s.keys));
        std::memcpy(mfish_shape_anime_key_counts[0], s.counts, sizeof(s.counts));
        cKF_bs_r_act_mus_funa_a1 = s.skeleton;
        cKF_ba_r_act_mus_funa_a1 = s.animation;
    }
    // Shape 0's tables as the disc writes them: a chain of `joints`, joint
    // 1's y rotation keyed with `keys` keys.
    static void fill(u8 joints, s16 keys) {
        // The loop is bounded by the table, not by `joints`, so a count that is too large reaches
        // num_joints without writing past the end. With 7 joints, 0 to 5 have one child and 6 ends
        // the chain.
        for (u8 i = 0; i < MFISH_JOINT_MAX; i++) {
            mfish_shape_joints[0][i].child_count = static_cast<u8>(i + 1 < joints ? 1 : 0);
            mfish_shape_joints[0][i].translation = {0, 0, static_cast<s16>(i > 1 ? -100 : 0)};
        }
        mfish_shape_anime_flags[0][1] = 0x02;
        // A key takes three values, of which the frame and the value are set here: (1, -100), (11,
        // 100), (21, -100) and so on. The table is always filled to its end; `keys` only decides
        // how many are claimed.
        for (s16 k = 0; k < MFISH_SHAPE_KEYS / 3; k++) {
            mfish_shape_anime_keys[0][3 * k] = static_cast<s16>(1 + 10 * k);
            mfish_shape_anime_keys[0][3 * k + 1] = static_cast<s16>(k % 2 == 0 ? -100 : 100);
        }
        mfish_shape_anime_key_counts[0][0] = keys;
        cKF_bs_r_act_mus_funa_a1.num_joints = joints;
        // One joint carries a model, and it is joint 1, whose model pointer leads to the shape's
        // own list.
        cKF_bs_r_act_mus_funa_a1.num_dl_joints = 1;
        cKF_ba_r_act_mus_funa_a1.frames = 31;
    }
    // Calls of shape 0's model in the opaque list of one draw of the room.
    s32 shape_calls() {
        MtxF& m = play()->projection_view_mtx;
        std::memset(&m, 0, sizeof(m));
        m.mf[3][3] = 1.0f;  // every point of the room on the screen's middle
        THA_GA* opa = gfx_buf_opaque(play()->game.graph);
        Gfx* before = THA_GA_getHeadPtr(opa);
        Museum_Fish_Actor_draw(&aq->actor, play());
        s32 calls = 0;
        for (Gfx* g = before; g < THA_GA_getHeadPtr(opa); g++) {
            // Both the command and the address must match, so calls to other models in the room
            // are not counted.
            calls += static_cast<u32>(g->w0) == 0xDE000000u && g->w1 == gfx_addr(mfish_shape_model[0]) ? 1 : 0;
        }
        return calls;
    }
    Saved keep{};
};

TEST_F(AquariumShapes, TheTablesSkeletonsWearTheirShapes) {
    // Each fish's skeleton and animation point at its own shape's tables.
    EXPECT_EQ(cKF_bs_r_act_mus_funa_a1.joint_table, mfish_shape_joints[0]);
    EXPECT_EQ(cKF_ba_r_act_mus_funa_a1.key_table, mfish_shape_anime_keys[0]);
    for (s32 k = 0; k < MFISH_NUM; k++) {
        if (mfish_init_data[k].skeleton == nullptr) continue;
        EXPECT_EQ(mfish_init_data[k].skeleton->joint_table, mfish_shape_joints[k]) << k;
        EXPECT_EQ(mfish_init_data[k].animation->flag_table, mfish_shape_anime_flags[k]) << k;
        EXPECT_EQ(mfish_shape_joints[k][1].model, mfish_shape_model[k]) << k;
        // The first command already holds the address of the vertex table in w1, although its w0
        // ends the list.
        EXPECT_EQ(mfish_shape_model[k][0].w1, reinterpret_cast<uintptr_t>(mfish_shape_model_v[k])) << k;
        // A model the disc leaves empty ends at once.
        EXPECT_EQ(mfish_shape_model[k][0].w0, static_cast<u64>(0xDF000000u)) << k;
    }
    EXPECT_EQ(mfish_init_data[35].skeleton, nullptr) << "the jellyfish wears none";
}

TEST_F(AquariumShapes, UnfilledDrawsNothingFilledDrawsTheBody) {
    show(0, 1);
    build();
    frames(2);
    // An empty skeleton leaves the fish shown but with nothing to draw. This differs from tables
    // that are too large, where the shown flag itself is off.
    EXPECT_NE(fish(0)->flags & MFISH_FLAG_SHOWN, 0);
    EXPECT_EQ(shape_calls(), 0) << "a skeleton the disc leaves empty draws nothing";
    fill(7, 2);
    // The filled tables take effect through a new build(), since the fish is set up from them at
    // construction.
    build();
    frames(2);
    ASSERT_NE(fish(0)->flags & MFISH_FLAG_SHOWN, 0);
    EXPECT_EQ(shape_calls(), 1) << "the body joint wears the shape's model";
    // The key swings joint 1's y rotation between its two keys.
    const s16 y = fish(0)->keyframe.joint[2].y;
    // Joint 1's rotation is read at index 2, as keyframe.joint runs one ahead of the joint number.
    EXPECT_NE(y, 0);
}

// The limits themselves are accepted, 9 joints and MFISH_SHAPE_KEYS / 3 keys, since a key takes
// three entries. One more of either is refused at build(), before playback could read past the
// tables.
TEST_F(AquariumShapes, KeysBeyondTheShapesTablesLeaveTheFishInert) {
    const struct {
        u8 joints;
        s16 keys;
        bool shown;
    } cases[] = {{6, 2, true}, {9, MFISH_SHAPE_KEYS / 3, true}, {6, MFISH_SHAPE_KEYS / 3 + 1, false},
                 {10, 2, false}};
    for (const auto& c : cases) {
        fill(c.joints, c.keys);
        show(0, 1);
        build();
        EXPECT_EQ((fish(0)->flags & MFISH_FLAG_SHOWN) != 0, c.shown) << int(c.joints) << " joints " << c.keys;
        frames(2);
        if (!c.shown) {
            EXPECT_EQ(shape_calls(), 0);
        }
    }
    // An animation that mixes the shape's tables with others' is not played
    // from the shape's: the fish stays inert.
    fill(6, 2);
    // Two well-formed keys, at frames 1 and 31, fit the animation's length, so the refusal comes
    // from whose table it is and not from its contents.
    s16 other_keys[6] = {1, 0, 0, 31, 0, 0};
    // The global record points at a local array from here on. TearDown copies the saved record
    // back and with it the proper key_table.
    cKF_ba_r_act_mus_funa_a1.key_table = other_keys;
    show(0, 1);
    build();
    EXPECT_EQ(fish(0)->flags & MFISH_FLAG_SHOWN, 0);
}
