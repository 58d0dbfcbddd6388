// The wall clock of the interiors: which scenes have one, the tick of its
// 120-frame cycle, the hands drawn from the game clock's angles, and the
// shop clocks hidden during a renewal.
#include "actor_fixture.h"
#include "disc_block.h"
#include "../insects/insect_rig.h"
#include "actor/field_actors/ac_house_clock.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include "player_records/m_shop_types.h"

namespace {

using insect_rig::player_fake;

// The clocks' joint table, in a registered object as the data's is.
cKF_Joint_R clock_joints[aHC_JOINT_NUM];
// The skeletons built below point at this table, so it has to be registered like the game's own
// data objects.
PC_DATA_OBJECT(clock_joints);

// A chain of seven joints, each 100 units along x from its parent, no models
// of their own but joint 1's: enough for the hands' joints to be visited.
struct ClockSkeleton {
    cKF_Joint_R* const joints = clock_joints;
    pi_test::DiscArray<Gfx> body{1};
    pi_test::DiscArray<Gfx> hand_of_skeleton{1};
    pi_test::DiscArray<u8> flags{aHC_JOINT_NUM + 1};
    // With seven joints this makes 3 + 21 = 24 values. The animation's other two tables are null,
    // so no channel may ask for keys.
    pi_test::DiscArray<s16> values{3 + 3 * aHC_JOINT_NUM};
    cKF_Skeleton_R kept_skeleton[aHC_CLOCK_NUM];
    cKF_Animation_R kept_animation[aHC_CLOCK_NUM];
    // Overwrites the skeletons and animations that aHC_draw_data points at and leaves the table's
    // pointers alone, so the actor code reaches the fake data by its usual path. Each list is a
    // lone 0xDF000000, the end command, so a call to it draws nothing and returns.
    ClockSkeleton() {
        body[0] = {(u64)0xDF000000, 0};
        hand_of_skeleton[0] = {(u64)0xDF000000, 0};
        // The child count is 1 for joints 0 to 5 and 0 for joint 6, which gives one unbranched
        // chain. A 1 on the last joint would send the walk past the end of the table.
        for (s32 i = 0; i < aHC_JOINT_NUM; i++)
            joints[i] = {hand_of_skeleton, static_cast<u8>(i + 1 < aHC_JOINT_NUM ? 1 : 0), 0,
                         {static_cast<s16>(i == 0 ? 0 : 100), 0, 0}};
        // A list of its own lets the whole-draw test tell the body from the other joints, which
        // share one list.
        joints[1].model = body;
        // Each original is copied before it is overwritten. The entries need separate skeleton and
        // animation objects: with a shared one, the second copy would hold the fake data and the
        // destructor would put that back.
        for (s32 i = 0; i < aHC_CLOCK_NUM; i++) {
            kept_skeleton[i] = *aHC_draw_data[i].skeleton;
            kept_animation[i] = *aHC_draw_data[i].animation;
            *aHC_draw_data[i].skeleton = {aHC_JOINT_NUM, aHC_JOINT_NUM, joints};
            *aHC_draw_data[i].animation = {flags, nullptr, nullptr, values, 0, 40};
        }
    }
    // The overwritten objects outlive the fixture, while their new contents point into this
    // struct's arrays. Without the restore, later users of the table would follow pointers to
    // arrays that are gone.
    ~ClockSkeleton() {
        for (s32 i = 0; i < aHC_CLOCK_NUM; i++) {
            *aHC_draw_data[i].skeleton = kept_skeleton[i];
            *aHC_draw_data[i].animation = kept_animation[i];
        }
    }
};

class HouseClock : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aHC_PROFILE_ID].profile = &House_Clock_Profile;
        // The renewal test sets a renewal day and an event. Clearing both here keeps the shops out
        // of a renewal in the other tests.
        std::memset(&Save_Get(shop), 0, sizeof(Shop_info));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // A fixed time, which the renewal test copies into renewal_day so that the two match
        // exactly.
        common_data.time.now_time = lbRTC_time{0, 0, 12, 10, 0, 5, 2010};
        player_fake = insect_rig::PlayerFake{};
        player_fake.active = true;
        insect_rig::sounds.clear();
    }
    void TearDown() override {
        player_fake = insect_rig::PlayerFake{};
        insect_rig::sounds.clear();
        PlayFixture::TearDown();
    }
    // The scene number must be stored before the spawn, because the spawn's arguments are the same
    // for each scene, position zero included. The clock number and the positions that the first
    // test expects are therefore set by the actor itself.
    House_Clock_actor* make_clock(s32 scene) {
        Save_Get(scene_no) = scene;
        return reinterpret_cast<House_Clock_actor*>(
            Actor_info_make_actor(info(), play(), aHC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // The list calls into the opaque buffer since start.
    static std::vector<const Gfx*> calls(const Gfx* start, Graph* g) {
        // 0xDE000000 is the display list call that returns, and its second word is the address of
        // the called list. The whole first word is compared, so a branch without return is not
        // counted, nor are calls nested inside a called list.
        std::vector<const Gfx*> out;
        for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++)
            if ((u32)x->w0 == 0xDE000000u) out.push_back(reinterpret_cast<const Gfx*>(x->w1));
        return out;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the fake data is in
    // place for the whole of each test body.
    ClockSkeleton skeleton_;
};

TEST_F(HouseClock, NineScenesHaveAClockAndOthersAnInertActor) {
    struct Case {
        s32 scene;
        s16 clock;
        xyz_t pos;
    };
    const Case cases[] = {{9, 0, {200, 40, 40}},   {23, 1, {240, 0, 40}}, {24, 2, {160, 0, 40}},
                          {25, 3, {240, 0, 120}},  {29, 4, {240, 0, 120}}, {14, 5, {120, 55, 135}},
                          {17, 6, {200, 0, 30}},   {35, 7, {0, 0, 0}},    {46, 8, {0, 0, 0}}};
    for (const Case& c : cases) {
        House_Clock_actor* a = make_clock(c.scene);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->clock_no, c.clock) << c.scene;
        EXPECT_EQ(a->position.x, c.pos.x);
        EXPECT_EQ(a->position.y, c.pos.y);
        EXPECT_EQ(a->position.z, c.pos.z);
        EXPECT_EQ(a->actor.draw, House_Clock_Actor_draw);
        EXPECT_EQ(a->skeleton.frame_ctrl.speed, 0.5f);
        EXPECT_EQ(a->skeleton.frame_ctrl.mode, cKF_FRAMECONTROL_REPEAT);
        Actor_info_delete(info(), &a->actor, play());
    }
    for (s32 scene : {7, 20, 10}) {
        House_Clock_actor* a = make_clock(scene);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->actor.move, aHC_dummy) << scene;
        EXPECT_EQ(a->actor.draw, aHC_dummy);
        // 130 frames cover a full cycle, including frames 15 and 45 where a working clock ticks.
        for (s32 f = 0; f < 130; f++) {
            play()->frame_counter = f;
            a->actor.move(&a->actor, play());
        }
        EXPECT_TRUE(insect_rig::sounds.empty());
        Actor_info_delete(info(), &a->actor, play());
    }
}

TEST_F(HouseClock, TicksOnFrames15And45AndRestartsOn0OfEach120) {
    House_Clock_actor* a = make_clock(14);
    ASSERT_NE(a, nullptr);
    std::vector<u32> ticks;
    // Two cycles show that the ticks repeat: 120 + 15 = 135 and 120 + 45 = 165.
    for (u32 f = 0; f < 2 * aHC_CYCLE; f++) {
        play()->frame_counter = f;
        // Cleared each frame, so a sound found afterwards belongs to frame f.
        insect_rig::sounds.clear();
        House_Clock_Actor_move(&a->actor, play());
        for (const insect_rig::Sound& s : insect_rig::sounds)
            if (!s.looping && s.number == aHC_TICK_SE) ticks.push_back(f);
        EXPECT_EQ(a->skeleton.frame_ctrl.speed, 0.5f);
        // 1.5 is frame 1 plus one step of 0.5 in the same move. Running on for 120 frames would
        // advance the animation by 60, which is no whole number of its 40-frame loops, so the same
        // value at frame 120 shows a restart.
        if (f % aHC_CYCLE == 0) { EXPECT_EQ(a->skeleton.frame_ctrl.current, 1.5f) << f; }
    }
    EXPECT_EQ(ticks, (std::vector<u32>{15, 45, 135, 165}));
}

TEST_F(HouseClock, HandsAreDrawnTurnedByAQuarterLessTheirAngle) {
    struct Case {
        s32 scene;
        s32 hour_joint, minute_joint;
        s16 hour_angle, minute_angle;
    };
    const Case cases[] = {{9, 5, 6, 16384, 0},  {23, 3, 4, 0x1234, -0x2000}, {24, 3, 4, -1, 0x4000},
                          {25, 5, 6, 100, 200}, {29, 5, 6, 0x7FFF, 1},       {14, 3, 4, 0x1234, -0x2000},
                          {17, 3, 4, 5, 6},     {35, 3, 4, -0x8000, 0},      {46, 5, 6, -1, 0x4000}};
    for (const Case& c : cases) {
        House_Clock_actor* a = make_clock(c.scene);
        ASSERT_NE(a, nullptr);
        common_data.time.hour_angle = c.hour_angle;
        common_data.time.minute_angle = c.minute_angle;
        const aHC_draw_entry& d = aHC_draw_data[a->clock_no];
        for (s32 joint = 0; joint < aHC_JOINT_NUM; joint++) {
            Gfx* model = skeleton_.hand_of_skeleton.get();
            u8 flags = 0;
            s_xyz rot{};
            xyz_t tr{};
            // The hook gets the address of the model pointer and nulls it for the two hands, so
            // the skeleton walk draws nothing there and the after hook can draw the real hand with
            // its own matrix.
            aHC_DrawClockBefore(&play()->game, &a->skeleton, joint, &model, &flags, a, &rot, &tr);
            const bool hand = joint == c.hour_joint || joint == c.minute_joint;
            EXPECT_EQ(model, hand ? nullptr : skeleton_.hand_of_skeleton.get()) << c.scene << " joint " << joint;
            // Stands in for the joint's matrix, which the after hook finds as the current one. The
            // last argument 0 replaces the matrix instead of multiplying it.
            Matrix_translate(7.0f, 8.0f, 9.0f, 0);
            Graph* g = play()->game.graph;
            const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
            aHC_DrawClockAfter(&play()->game, &a->skeleton, joint, &model, &flags, a, &rot, &tr);
            const std::vector<const Gfx*> got = calls(start, g);
            if (!hand) {
                EXPECT_TRUE(got.empty()) << joint;
                continue;
            }
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], joint == c.hour_joint ? d.short_model : d.long_model);
            // The loaded matrix: at the joint, turned about z by 0x4000 less the angle, at 1/100.
            MtxF want;
            const s16 angle = joint == c.hour_joint ? c.hour_angle : c.minute_angle;
            Matrix_translate(7.0f, 8.0f, 9.0f, 0);
            // The subtraction wraps at 16 bits. An angle of 16384 gives no turn, 0 gives 0x4000,
            // -1 gives 0x4001 and -0x8000 gives -0x4000.
            Matrix_RotateZ(static_cast<s16>(static_cast<u16>(0x4000 - static_cast<u16>(angle))), 1);
            Matrix_scale(0.01f, 0.01f, 0.01f, 1);
            Matrix_get(&want);
            // 0xDA380003 loads a modelview matrix without a push. The search does not stop at the
            // first match, so the last load is the one compared.
            const Gfx* load = nullptr;
            for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++)
                if ((u32)x->w0 == 0xDA380003u) load = x;
            ASSERT_NE(load, nullptr);
            MtxF got_m;
            Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(load->w1), &got_m);
            // The matrix has been through the display list's format and back, so it is compared
            // within a tolerance and not for equality.
            for (s32 r = 0; r < 4; r++)
                for (s32 k = 0; k < 4; k++)
                    EXPECT_NEAR(got_m.mf[r][k], want.mf[r][k], 2e-4f) << "joint " << joint << " [" << r << "][" << k << "]";
        }
        Actor_info_delete(info(), &a->actor, play());
    }
}

TEST_F(HouseClock, AWholeDrawCallsEachHandOnceAndTheBody) {
    House_Clock_actor* a = make_clock(35);
    ASSERT_NE(a, nullptr);
    Graph* g = play()->game.graph;
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    House_Clock_Actor_draw(&a->actor, play());
    std::vector<const Gfx*> got = calls(start, g);
    const aHC_draw_entry& d = aHC_draw_data[7];
    EXPECT_EQ(std::count(got.begin(), got.end(), d.short_model), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), d.long_model), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), skeleton_.body.get()), 1);
    // Of the seven joints, joint 1 calls the body, and joints 3 and 4 are this clock's hands with
    // their models nulled, which leaves 7 - 3 = 4.
    EXPECT_EQ(std::count(got.begin(), got.end(), skeleton_.hand_of_skeleton.get()), 4) << "joints 0, 2, 5, 6 keep theirs";
}

TEST_F(HouseClock, DuringARenewalOnlyTheShopClocksAreHiddenAndTheyStillTick) {
    // The event and the day must both be set before any clock is made, since the draw function is
    // checked straight after the spawn, before a move has run.
    mEv_EventON(0x20000000);
    Save_Get(shop).renewal_day = common_data.time.now_time;
    for (s32 scene : {9, 23, 24, 25, 29, 14, 17, 35, 46}) {
        insect_rig::sounds.clear();
        House_Clock_actor* a = make_clock(scene);
        ASSERT_NE(a, nullptr);
        // Clock numbers 0 to 4 belong to scenes 9, 23, 24, 25 and 29.
        const bool shop = a->clock_no <= 4;
        EXPECT_EQ(a->actor.draw, shop ? House_Clock_Actor_no_draw : House_Clock_Actor_draw) << scene;
        Graph* g = play()->game.graph;
        const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
        a->actor.draw(&a->actor, play());
        EXPECT_EQ(calls(start, g).empty(), shop) << scene;
        // Frame 15 is a tick frame, so one move must give exactly one sound even where the clock
        // is hidden.
        play()->frame_counter = 15;
        a->actor.move(&a->actor, play());
        EXPECT_EQ(insect_rig::sounds.size(), 1u) << scene;
        Actor_info_delete(info(), &a->actor, play());
    }
}

}  // namespace
