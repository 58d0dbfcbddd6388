// The lighthouse on the structure bench: its raised ground and the units in
// front of the door, the lamp's night cycle that always ends on the rest
// frame, the beam's colour over a turn and the door that opens only with
// the lighthouse quest's permission.
#include "building_rig.h"

#include "actor/structures/ac_toudai.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "frame/m_scene.h"

#include <cmath>
#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

// Takes the place of the season's own animation in both slots, so the lamp's frames can be counted
// without the game data.
cKF_Animation_R lamp = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 100};

// The answers the two hooks give. SetUp puts them back to 1 and 0, so a test starts with the
// lamp's switch on and no permission for the door.
s32 g_switch = 1;
s32 g_in = 0;
s32 switch_check() { return g_switch; }
s32 in_check() { return g_in; }

constexpr s32 kUx = 20, kUz = 20;

// Builds the lighthouse on bench data: the tables and hooks the actor reads are swapped in SetUp,
// so they must be in place before lighthouse() is called.
class LighthouseStructure : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        // Both seasons share one bench skeleton, so the season makes no difference until the
        // drawing test puts the real ones in.
        aTOU_skeleton[0] = aTOU_skeleton[1] = &bench_skeleton[0];
        aTOU_anime[0] = aTOU_anime[1] = &lamp;
        // Functions are installed, not values, so a test can change g_switch or g_in after the
        // lighthouse is built and the next call sees it.
        aTOU_switch_check = switch_check;
        aTOU_in_check = in_check;
        g_switch = 1;
        g_in = 0;
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
    }
    void TearDown() override {
        // The tables are globals that outlive the fixture, so the data's own skeletons and
        // animations go back in.
        aTOU_skeleton[0] = &cKF_bs_r_obj_s_toudai;
        aTOU_skeleton[1] = &cKF_bs_r_obj_w_toudai;
        aTOU_anime[0] = &cKF_ba_r_obj_s_toudai;
        aTOU_anime[1] = &cKF_ba_r_obj_w_toudai;
        BuildingBench::TearDown();
    }
    Structure_actor* lighthouse() {
        Structure_actor* s = build(aTOU_ITEM, kUx, kUz);
        // An ASSERT cannot be used in a function that returns a value, so a null result is
        // reported here and still returned. A test that must stop on it asserts again itself.
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(LighthouseStructure, GroundAndTheUnitsInFront) {
    // One of the two units in front holds an item beforehand, which shows that building overwrites
    // it and that deletion leaves 0 there and does not bring 0x2A00 back.
    field_->item(kUx - 1, kUz - 2, 0x2A00);
    Structure_actor* s = lighthouse();
    ASSERT_NE(s, nullptr);
    const xyz_t home = centre(kUx, kUz);
    ASSERT_EQ(rec().offsets.size(), 4u);
    const struct mCoBG_unit_offset raised = {100, {16, 16, 16, 16, 16}, 0};
    // The order of the records is tested too: x changes fastest, so 0 to 3 are (-40, -40), (0,
    // -40), (-40, 0) and (0, 0) from the home unit's centre.
    for (s32 i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x - 40.0f + 40.0f * (i % 2));
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z - 40.0f + 40.0f * (i / 2));
        EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(&raised));
    }
    // The actor stands half a unit back on both axes, on the corner the four raised units share:
    // their centres lie at -40 and 0, and the middle is -20.
    EXPECT_FLOAT_EQ(s->actor.world.position.x, home.x - 20.0f);
    EXPECT_FLOAT_EQ(s->actor.world.position.z, home.z - 20.0f);
    EXPECT_EQ(item_at(kUx - 1, kUz - 2), 0xFFFF);
    EXPECT_EQ(item_at(kUx, kUz - 2), 0xFFFF);
    move(s);
    EXPECT_EQ(item_at(kUx, kUz), aTOU_DOOR_ITEM);
    Actor_info_delete(info(), &s->actor, play());
    EXPECT_EQ(item_at(kUx - 1, kUz - 2), 0);
    EXPECT_EQ(item_at(kUx, kUz - 2), 0);
}

// Checks the hours and the switch with a fresh lighthouse per case, then follows one lamp from
// night into morning, where it may not stop until it is back on the rest frame.
TEST_F(LighthouseStructure, LampTurnsByNightAndStopsOnItsRestFrame) {
    struct Case {
        s32 now_sec;
        s32 switch_on;
        bool turns;
    };
    // 64800 seconds is 18:00 and 18000 is 5:00. The first second of the night counts and the
    // second at its end does not; 70000 is 19:26:40, dark enough, but the switch is off.
    const Case cases[] = {
        {64799, 1, false}, {64800, 1, true}, {0, 1, true}, {17999, 1, true}, {18000, 1, false}, {70000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now_sec);
        common_data.time.now_sec = c.now_sec;
        g_switch = c.switch_on;
        Structure_actor* s = lighthouse();
        EXPECT_EQ(s->keyframe_frame, aTOU_REST_FRAME);
        frames(s, 3);
        EXPECT_EQ(s->action, c.turns ? aTOU_LIGHTING : aTOU_WAIT);
        EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.speed, c.turns ? 0.5f : 0.0f);
        Actor_info_delete(info(), &s->actor, play());
    }
    // A night's turning, then daybreak: the lamp turns on to frame 51 and stops.
    common_data.time.now_sec = 17990;
    g_switch = 1;
    Structure_actor* s = lighthouse();
    // At half a frame a move, 41 moves carry the lamp about 20 frames past the rest frame, so
    // daybreak finds it well away from where it must stop.
    frames(s, 41);
    EXPECT_EQ(s->action, aTOU_LIGHTING);
    EXPECT_NE(s->keyframe_frame, aTOU_REST_FRAME);
    common_data.time.now_sec = 18000;
    s32 n = 0;
    // A turn of 100 frames takes about 200 moves at speed 0.5. The limit of 400 leaves room for
    // two and ends the loop if the lamp never stops.
    while (s->action != aTOU_WAIT && n < 400) {
        move(s);
        n++;
    }
    EXPECT_EQ(s->action, aTOU_WAIT);
    EXPECT_EQ(s->keyframe_frame, aTOU_REST_FRAME);
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.speed, 0.0f);
    EXPECT_EQ(s->pvalue0, nullptr);
    // Compares the running frame itself, so even a half-frame creep after the stop would show.
    const f32 stopped = s->keyframe.frame_ctrl.current;
    frames(s, 10);
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.current, stopped);
}

TEST(LighthouseBeam, ColourOverATurn) {
    struct Step {
        s32 frame, lit;
        f32 blue, alpha;  // before
        f32 want_blue, want_alpha;
    };
    // Frame 51 sets full colour. After it blue and alpha fall by 4.5 and 7 through 60, 1.25 and
    // 2.25 through 80, 4 and 0.5 through 90. Frames 42, 22 and 12 mirror 60, 80 and 90 about 51
    // and add the same amounts.
    const Step steps[] = {
        {51, 1, 0.0f, 0.0f, 220.0f, 240.0f},     {52, 1, 220.0f, 240.0f, 215.5f, 233.0f},
        {60, 1, 100.0f, 100.0f, 95.5f, 93.0f},   {61, 1, 100.0f, 100.0f, 98.75f, 97.75f},
        {80, 1, 100.0f, 100.0f, 98.75f, 97.75f}, {81, 1, 100.0f, 100.0f, 96.0f, 99.5f},
        {90, 1, 100.0f, 100.0f, 96.0f, 99.5f},   {42, 1, 100.0f, 100.0f, 104.5f, 107.0f},
        {22, 1, 100.0f, 100.0f, 101.25f, 102.25f}, {12, 1, 100.0f, 100.0f, 104.0f, 100.5f},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.frame);
        f32 b = st.blue, a = st.alpha, l = 0.0f;
        aTOU_color_ctrl(&b, &a, &l, st.frame, st.lit);
        EXPECT_FLOAT_EQ(b, st.want_blue);
        EXPECT_FLOAT_EQ(a, st.want_alpha);
        EXPECT_GT(l, 0.0f);
    }
    // Far from the rest frame, or unlit, blue and alpha fade and so does the level.
    for (s32 frame : {91, 11, 1}) {
        // 91 and 11 are the first frames outside the range 12 to 90. The lamp is lit here, so the
        // level stays at 255 while the other two fall.
        f32 b = 100.0f, a = 100.0f, l = 255.0f;
        aTOU_color_ctrl(&b, &a, &l, frame, 1);
        EXPECT_LT(b, 100.0f) << frame;
        EXPECT_LT(a, 100.0f) << frame;
        EXPECT_FLOAT_EQ(l, 255.0f);
    }
    // On the rest frame itself, but unlit: the colour falls from full instead of being set to it.
    f32 b = 220.0f, a = 240.0f, l = 255.0f;
    aTOU_color_ctrl(&b, &a, &l, 51, 0);
    EXPECT_LT(b, 220.0f);
    EXPECT_LT(l, 255.0f);
    // The beam's alpha is lowered to the level.
    EXPECT_EQ(aTOU_beam_alpha(240.0f, 100.9f), 100);
    // Both results drop their fraction: 100.9 gives 100 and 30.7 gives 30.
    EXPECT_EQ(aTOU_beam_alpha(30.7f, 100.0f), 30);
}

TEST_F(LighthouseStructure, DoorOnlyWithTheQuestsPermission) {
    Structure_actor* s = lighthouse();
    const xyz_t w = s->actor.world.position;
    // The limits are exclusive: dx 19.9 passes and 20 does not, dz must lie between -65 and 0, and
    // a facing of 8192, an eighth of a turn, is already too far. The last case fails on the
    // permission alone.
    const struct {
        f32 dx, dz;
        s16 facing;
        s32 in;
        bool walks;
    } cases[] = {
        {0.0f, -30.0f, 0, 1, true},      {19.9f, -30.0f, 0, 1, true},  {20.0f, -30.0f, 0, 1, false},
        {0.0f, -64.9f, 8191, 1, true},   {0.0f, -65.0f, 0, 1, false},  {0.0f, 0.0f, 0, 1, false},
        {0.0f, -30.0f, 8192, 1, false},  {0.0f, -30.0f, -8191, 1, true}, {0.0f, -30.0f, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz << " " << c.facing << " " << c.in);
        // One lighthouse serves all the cases, so the walks of the case before must not be
        // counted.
        door_walks().clear();
        g_in = c.in;
        player({w.x + c.dx, w.y, w.z + c.dz}, c.facing);
        move(s);
        ASSERT_EQ(door_walks().size(), c.walks ? 1u : 0u);
        if (c.walks) {
            // The walk ends 60 in front of the actor whether the player began 30 or 64.9 away.
            EXPECT_FLOAT_EQ(door_walks()[0].pos.z, w.z - 60.0f);
            EXPECT_EQ(door_walks()[0].angle, 0);
        }
    }
    // Taken: the exit record in front of the door and the interior.
    door_label() = s;
    move(s);
    const Door_data& d = common_data.structure_exit_door_data;
    EXPECT_EQ(d.door_actor, aTOU_ITEM);
    EXPECT_EQ(d.direction, 4);
    EXPECT_EQ(d.pos[2], (s16)(w.z - 70.0f));
}

}  // namespace

// The lighthouse draws the season's skeleton with its highlight set up in
// both the opaque and the translucent list, its beam (the season's model)
// into the light list while the beam shows, and its shadow twice (flag 1).
std::vector<s32> g_shadow_modes;
// Sits in the item clip in place of the shadow drawing and keeps the mode of each call.
void record_shadow(Game_play*, const bIT_shadow_data* d, s32 mode) {
    EXPECT_EQ(d->dl, aTOU_shadow_data.dl);
    g_shadow_modes.push_back(mode);
}

TEST_F(LighthouseStructure, DrawsTheSeasonsBeamAndHighlightsBothLists) {
    static Gfx body[2] = {{0xE7000000ull, 0}, {0xDF000000ull, 0}};
    PC_DATA_OBJECT(body);  // where the disc's list would lie
    bIT_clip items{};
    items.draw_shadow = record_shadow;
    CLIP(CLIP_BG_ITEM) = &items;
    aTOU_shadow_data.vtx_num = 4;
    cKF_Skeleton_R* const skeletons[2] = {&cKF_bs_r_obj_s_toudai, &cKF_bs_r_obj_w_toudai};
    Gfx* const beams[2] = {obj_s_toudai_light_model, obj_w_toudai_light_model};
    for (s32 w = 0; w < 2; w++) {
        SCOPED_TRACE(w);
        // Must come before lighthouse(), because the check below expects the new actor to hold
        // this skeleton already.
        aTOU_skeleton[w] = skeletons[w];
        common_data.time.season = w ? 3 : 0;
        StoreSkeleton filled(skeletons[w], 6, body);
        Structure_actor* s = lighthouse();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->keyframe.skeleton, skeletons[w]);
        s->fvalue1 = 200.0f;  // the beam shows
        s->fvalue2 = 255.0f;
        Graph* g = play()->game.graph;
        THA_GA* const bufs[3] = {gfx_buf_opaque(g), gfx_buf_translucent(g), gfx_buf_light(g)};
        const Gfx* starts[3];
        // The heads are taken before the draw, so records() returns what this draw added.
        for (s32 i = 0; i < 3; i++) starts[i] = THA_GA_getHeadPtr(bufs[i]);
        g_shadow_modes.clear();
        s->actor.draw(&s->actor, play());
        std::vector<Gfx> lists[3];
        for (s32 i = 0; i < 3; i++) lists[i] = records(starts[i], bufs[i]);
        // The highlight's second word is an address the test cannot know, so any_w1 lets the first
        // word decide alone.
        auto has = [](const std::vector<Gfx>& list, u64 w0, u64 w1, bool any_w1) {
            for (const Gfx& c : list) {
                if (c.w0 == w0 && (any_w1 || c.w1 == w1)) return true;
            }
            return false;
        };
        EXPECT_TRUE(has(lists[0], 0xDC08000Au, 0, true)) << "the opaque list's highlight";
        EXPECT_TRUE(has(lists[1], 0xDC08000Au, 0, true)) << "the translucent list's highlight";
        EXPECT_TRUE(has(lists[0], 0xDE000000u, gfx_addr(body), false));
        EXPECT_TRUE(has(lists[2], 0xDE000000u, gfx_addr(beams[w]), false));
        EXPECT_FALSE(has(lists[2], 0xDE000000u, gfx_addr(beams[1 - w]), false));
        // The actor makes one call with mode 1; the doubling is not a second call.
        EXPECT_EQ(g_shadow_modes, std::vector<s32>{1});
        // A dark beam draws nothing into the light list.
        s->fvalue1 = 0.0f;
        // The first draw's beam is still in the list, so the head is read again and the search
        // starts after it.
        const Gfx* light = THA_GA_getHeadPtr(bufs[2]);
        s->actor.draw(&s->actor, play());
        EXPECT_FALSE(has(records(light, bufs[2]), 0xDE000000u, gfx_addr(beams[w]), false));
        Actor_info_delete(info(), &s->actor, play());
    }
    // These globals outlive the test, and the clip would be left pointing at the local items.
    aTOU_shadow_data.vtx_num = 0;
    CLIP(CLIP_BG_ITEM) = nullptr;
    common_data.time.season = 0;
}
