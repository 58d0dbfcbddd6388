// The sewing machine and its dust cloth: the cloth's 138-frame sides, the
// needle standing around the turns, the machine slowing to a stop, the
// tailor's stop and start requests, and the cloth's pattern.
#include "actor_fixture.h"
#include "disc_chain.h"
#include "disc_block.h"
#include "scripted_rand.h"
#include "../insects/insect_rig.h"
#include "actor/field_actors/ac_misin.h"
#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "submenu/m_needlework.h"
#include "graphics/sys_matrix.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <vector>

// Builds a sewing machine in a play scene and steps it by hand, through its whole move function or
// through aMSN_MoveMisin alone, then checks its fields against formulas and tables. The cloth's
// frame counter sets its place, its turn and whether the needle rests, while the machine's speed
// paces needle and belt. The request functions take no actor and work on the machine registered in
// CLIP(CLIP_MISIN). The draw tests scan the display list written after a saved head pointer.
extern cKF_Skeleton_R cKF_bs_r_obj_misin;
extern cKF_Animation_R cKF_ba_r_obj_misin;
extern Gfx obj_misin_hari_model[128];

namespace {

using insect_rig::player_fake;

class Misin : public actor_test::PlayFixture {
protected:
    // The profile has to be in the actor table before make_misin asks for the machine by its
    // number. The fake player and the sound log are shared between tests, so both start fresh
    // here.
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aMSN_PROFILE_ID].profile = &Misin_Profile;
        player_fake = insect_rig::PlayerFake{};
        player_fake.active = true;
        insect_rig::sounds.clear();
    }
    void TearDown() override {
        player_fake = insect_rig::PlayerFake{};
        insect_rig::sounds.clear();
        PlayFixture::TearDown();
    }
    Misin_actor* make_misin() {
        return reinterpret_cast<Misin_actor*>(
            Actor_info_make_actor(info(), play(), aMSN_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // Answers for the sounds logged since the last clear, so a caller that wants one frame's
    // answer empties the log before moving.
    bool sewing_sound() const {
        for (const insect_rig::Sound& s : insect_rig::sounds)
            if (s.looping && s.number == aMSN_SEW_SE) return true;
        return false;
    }
};

TEST_F(Misin, TheClothGoesRoundInSidesOf138FramesAndTheNeedleStandsAtTheirEnds) {
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->cloth.side, 1);
    EXPECT_EQ(a->cloth.moving, 1);
    EXPECT_EQ(a->machine.belt_scroll, 0);
    EXPECT_EQ(a->machine.speed, 1.0f);
    EXPECT_EQ(a->machine.status, 1);
    EXPECT_EQ(static_cast<Misin_clip*>(CLIP(CLIP_MISIN))->owner, a);
    // Four sides of 138 frames make a round of 552, and ten more frames show the cloth beginning
    // again: at frame 552 the expected side is (1 + 4) & 3 = 1 with the counter at 0.
    for (s32 f = 0; f < 4 * aMSN_SIDE_FRAMES + 10; f++) {
        // Counter and side are read before the move because the move advances them, and the checks
        // below concern the frame just handled.
        const s32 c = a->cloth.counter;
        const s32 s = a->cloth.side;
        // The side is the index of the corner being approached, so the corner left behind is one
        // less, wrapped to 0..3: side 0 gives -1 & 3 = 3.
        const s32 p = (s - 1) & 3;
        ASSERT_EQ(c, f % aMSN_SIDE_FRAMES);
        ASSERT_EQ(s, (1 + f / aMSN_SIDE_FRAMES) & 3);
        const f32 phase = a->machine.needle_phase;
        insect_rig::sounds.clear();
        Misin_Actor_move(&a->actor, play());
        // The needle rests on counters 0 to 4 and 118 to 137, which covers the turn at 120 to 137
        // with a small margin on both sides.
        const bool still = c < 5 || c > 117;
        EXPECT_EQ(a->cloth.still, still ? 1u : 0u) << "frame " << c;
        EXPECT_EQ(a->machine.needle_phase == phase, still) << "frame " << c;
        EXPECT_EQ(sewing_sound(), c >= 22 && c <= 97) << "frame " << c;
        const xyz_t& from = aMSN_dustcloth_target_table[p];
        const xyz_t& to = aMSN_dustcloth_target_table[s];
        // The cloth slides evenly between corners in 97 frames: counter 0 is at the old corner,
        // counter 97 adds the full difference, and the new corner then holds exactly to the end of
        // the side.
        if (c <= 97) {
            EXPECT_FLOAT_EQ(a->cloth.offset.x, from.x + (to.x - from.x) * c / 97.0f) << c;
            EXPECT_FLOAT_EQ(a->cloth.offset.z, from.z + (to.z - from.z) * c / 97.0f) << c;
            EXPECT_EQ(a->cloth.angle, aMSN_dustcloth_angle_table[p]) << c;
        } else {
            EXPECT_EQ(a->cloth.offset.x, to.x) << c;
            EXPECT_EQ(a->cloth.offset.z, to.z) << c;
        }
        // The quarter turn, 16384 of 65536 angle units, is spread over 18 frames in whole-number
        // division: counter 129 adds 8192 and counter 137 adds 15473. The last step, to the next
        // side's table angle, comes with that side's counter 0.
        if (c >= 120)
            EXPECT_EQ(a->cloth.angle, static_cast<s16>(aMSN_dustcloth_angle_table[p] + 16384 * (c - 120) / 18)) << c;
        else if (c > 97) {
            EXPECT_EQ(a->cloth.angle, aMSN_dustcloth_angle_table[p]) << "resting " << c;
        }
    }
}

TEST_F(Misin, TheNeedleBobsOverNineteenPhases) {
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    a->cloth.moving = 0;  // never still
    // The height falls 0.3 a phase to -3 at phase 10, climbs 3/7 a phase to 0 at phase 17 and
    // stays there. Phase 10.5, for instance, gives -3 + 0.5 * 3/7 = -2.7857.
    const struct {
        f32 phase;
        f32 y;
    } cases[] = {{0.0f, 0.0f}, {5.0f, -1.5f}, {9.9f, -2.97f}, {10.0f, -3.0f}, {10.5f, -2.7857143f}, {13.5f, -1.5f}, {16.9f, -0.042857f},
                 {17.0f, 0.0f}, {18.99f, 0.0f}};
    for (const auto& c : cases) {
        a->machine.needle_phase = c.phase;
        a->machine.needle_offset = {5.0f, 5.0f, 5.0f};
        a->machine.speed = 1.0f;
        aMSN_MoveMisin(a);
        EXPECT_NEAR(a->machine.needle_offset.y, c.y, 1e-4f) << c.phase;
        if (c.phase >= 17.0f) { EXPECT_EQ(a->machine.needle_offset.x, 0.0f) << "the whole offset clears"; }
        // The height checked above belongs to the phase before this step. The phase then gains the
        // speed of 1.0 and wraps once it is over 19: 17.0 becomes 18.0 and 18.99 becomes 0.99.
        const f32 next = c.phase + 1.0f > 19.0f ? c.phase + 1.0f - 19.0f : c.phase + 1.0f;
        EXPECT_FLOAT_EQ(a->machine.needle_phase, next) << c.phase;
    }
}

TEST_F(Misin, StoppingTheMachineSlowsItToRestIn100FramesAndStartingBringsItBack) {
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    a->cloth.moving = 0;
    aMSN_MoveMisin(a);
    EXPECT_FLOAT_EQ(a->machine.speed, 0.99f) << "at full speed it alternates";
    EXPECT_EQ(a->machine.belt_scroll, -6) << "the belt turns 6 a frame at full speed";
    aMSN_MoveMisin(a);
    EXPECT_FLOAT_EQ(a->machine.speed, 1.0f);
    aMSN_RequestMisinStop();
    EXPECT_EQ(a->machine.status, 0);
    s32 frames = 0;
    // From 1.0 in steps of 0.01 this takes about 100 calls, give or take one for float rounding.
    // The limit of 200 ends the loop if the speed never reaches zero.
    while (a->machine.speed > 0.0f && frames < 200) {
        aMSN_MoveMisin(a);
        frames++;
        EXPECT_FLOAT_EQ(a->machine.skeleton.frame_ctrl.speed, a->machine.speed);
    }
    EXPECT_NEAR(frames, 100, 1);
    const f32 phase = a->machine.needle_phase;
    const s16 belt = a->machine.belt_scroll;
    for (s32 i = 0; i < 5; i++) aMSN_MoveMisin(a);
    EXPECT_EQ(a->machine.speed, 0.0f);
    EXPECT_EQ(a->machine.needle_phase, phase) << "the needle stops with it";
    EXPECT_EQ(a->machine.belt_scroll, belt);
    aMSN_ReqeustMisinMove();
    for (s32 i = 0; i < 50; i++) aMSN_MoveMisin(a);
    EXPECT_NEAR(a->machine.speed, 0.5f, 0.011f);
}

TEST_F(Misin, AStoppedClothStaysWhereItIsAndTheNeedleKeepsBobbing) {
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    // Two moves leave the counter at 2, where a moving cloth would hold the needle still. The
    // stopped cloth keeps that counter, so the checks below show that the stop itself frees the
    // needle.
    for (s32 f = 0; f < 2; f++) Misin_Actor_move(&a->actor, play());
    aMSN_RequestDustclothStop();
    const aMSN_dustcloth kept = a->cloth;
    for (s32 f = 0; f < 20; f++) {
        const f32 phase = a->machine.needle_phase;
        Misin_Actor_move(&a->actor, play());
        EXPECT_EQ(a->cloth.still, 0u);
        EXPECT_NE(a->machine.needle_phase, phase) << f;
    }
    EXPECT_EQ(a->cloth.counter, kept.counter);
    EXPECT_EQ(a->cloth.offset.x, kept.offset.x);
    aMSN_RequestDustclothMove();
    Misin_Actor_move(&a->actor, play());
    EXPECT_EQ(a->cloth.counter, kept.counter + 1);
}

TEST_F(Misin, RequestsWithoutTheMachineDoNothing) {
    // The requests find no machine registered, both before one is made and after its deletion has
    // emptied the clip, and have to return without using one.
    aMSN_RequestMisinStop();
    aMSN_ReqeustMisinMove();
    aMSN_RequestDustclothStop();
    aMSN_RequestDustclothMove();
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    Actor_info_delete(info(), &a->actor, play());
    EXPECT_EQ(CLIP(CLIP_MISIN), nullptr);
    aMSN_RequestMisinStop();
}

TEST_F(Misin, OneTimeInThreeTheClothShowsATownDesignWithItsPalette) {
    Original_data* town = mNW_town_designs();
    std::vector<Original_data> kept(town, town + 8);
    for (s32 i = 0; i < 8; i++) {
        // The fill covers the whole record, so the palette is written after it. Each design gets
        // its own fill byte and a palette of its number plus 3: design 5 holds bytes of 0x25 and
        // names palette 8.
        std::memset(&town[i], 0x20 + i, sizeof(Original_data));
        town[i].palette = static_cast<u8>(i + 3);
    }
    Misin_actor* a;
    {
        scripted_rand::Script script({0.34f, 0.0139f});  // 1 of 3; 13 & 7 = 5
        a = make_misin();
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->cloth.texture, nullptr);
    EXPECT_EQ(a->cloth.palette, nullptr);
    EXPECT_EQ(std::memcmp(a->cloth.texture, &town[5], sizeof(Original_data)), 0);
    Graph* g = play()->game.graph;
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    Misin_Actor_draw(&a->actor, play());
    u64 seg8 = 0, seg9 = 0;
    // 0xDB06 sets a segment base, and the low half is four times the segment number, so 0x20 means
    // segment 8 and 0x24 segment 9. The first setting of each is kept even if the list sets the
    // segment again.
    for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++) {
        if ((u32)x->w0 == 0xDB060020u && seg8 == 0) seg8 = x->w1;
        if ((u32)x->w0 == 0xDB060024u && seg9 == 0) seg9 = x->w1;
    }
    EXPECT_EQ(seg8, gfx_addr(a->cloth.texture + 32));
    EXPECT_EQ(seg9, gfx_addr(mNW_PaletteIdx2Palette(8)));
    // The cloth at its centre, moved back by its offset (-4, 0, 4) at angle 0.
    const Gfx* cloth_load = nullptr;
    for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)) && cloth_load == nullptr; x++)
        if ((u32)x->w0 == 0xDA380003u) cloth_load = x;
    ASSERT_NE(cloth_load, nullptr);
    MtxF cm;
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(cloth_load->w1), &cm);
    EXPECT_NEAR(cm.mf[3][0], 95.0f, 1e-3f);
    EXPECT_NEAR(cm.mf[3][2], 132.0f, 1e-3f);
    EXPECT_NEAR(cm.mf[0][0], 0.01f, 1e-5f);
    Actor_info_delete(info(), &a->actor, play());
    {
        scripted_rand::Script script({0.2f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
        a = make_misin();
    }
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->cloth.palette, nullptr) << "a shop cloth brings its own palette";
    start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    Misin_Actor_draw(&a->actor, play());
    seg9 = 0;
    for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++)
        if ((u32)x->w0 == 0xDB060024u && seg9 == 0) seg9 = x->w1;
    EXPECT_EQ(seg9, gfx_addr(a->cloth.palette));
    std::copy(kept.begin(), kept.end(), town);
}

TEST_F(Misin, TheNeedleIsDrawnInPlaceOfJointThreeAtItsHeight) {
    // A chain of four joints, each with a body model of its own, where the
    // disc's data would lie.
    pi_test::DiscArray<Gfx> body(1);
    body[0] = {(u64)0xDF000000, 0};
    pi_test::DiscArray<cKF_Joint_R> joints(4);
    for (s32 i = 0; i < 4; i++) joints[i] = {body, static_cast<u8>(i < 3 ? 1 : 0), 0, {0, 0, 0}};
    pi_test::DiscArray<u8> flags(5);
    pi_test::DiscArray<s16> values(3 + 12);
    // The skeleton and animation are global records, so copies are kept and put back at the end.
    // The replacements go in before the machine is made, so that it is built from them.
    const cKF_Skeleton_R kept_s = cKF_bs_r_obj_misin;
    const cKF_Animation_R kept_a = cKF_ba_r_obj_misin;
    cKF_bs_r_obj_misin = {4, 4, joints};
    cKF_ba_r_obj_misin = {flags, nullptr, nullptr, values, 0, 20};
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    a->machine.needle_offset.y = -1.5f;
    Graph* g = play()->game.graph;
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    Misin_Actor_draw(&a->actor, play());
    s32 bodies = 0, needles = 0;
    const Gfx* needle_load = nullptr;
    const Gfx* last_load = nullptr;
    for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++) {
        // The latest matrix load is remembered, so that at the call to the needle's list it is the
        // matrix the needle is drawn with.
        if ((u32)x->w0 == 0xDA380003u) last_load = x;
        if ((u32)x->w0 != 0xDE000000u) continue;
        bodies += x->w1 == gfx_addr(body.get());
        if (x->w1 == gfx_addr(obj_misin_hari_model)) {
            needles++;
            needle_load = last_load;
        }
    }
    EXPECT_EQ(bodies, 3) << "joint 3 has no model of its own";
    EXPECT_EQ(needles, 1);
    ASSERT_NE(needle_load, nullptr);
    MtxF m;
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(needle_load->w1), &m);
    EXPECT_NEAR(m.mf[3][0], 87.0f, 1e-3f);
    EXPECT_NEAR(m.mf[3][1], 60.5f, 1e-3f);
    EXPECT_NEAR(m.mf[3][2], 141.0f, 1e-3f);
    // Angle 0xC000 is three quarters of a turn, whose sine is -1; times the scale of 0.01 this
    // entry becomes -0.01.
    EXPECT_NEAR(m.mf[0][1], -0.01f, 1e-5f) << "turned 0xC000 about z";
    Actor_info_delete(info(), &a->actor, play());
    cKF_bs_r_obj_misin = kept_s;
    cKF_ba_r_obj_misin = kept_a;
}

TEST_F(Misin, WithoutATextureTheClothIsNotDrawnButStillMovesAndStopsTheNeedle) {
    Misin_actor* a = make_misin();
    ASSERT_NE(a, nullptr);
    brevik_free(a->cloth.texture);
    if (a->cloth.palette != nullptr) brevik_free(a->cloth.palette);
    // The freed pointers are nulled so that nothing later in the test uses or frees that memory
    // again.
    a->cloth.texture = a->cloth.palette = nullptr;
    Graph* g = play()->game.graph;
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    Misin_Actor_draw(&a->actor, play());
    for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++)
        EXPECT_NE((u32)x->w0, 0xDB060020u) << "no cloth texture loaded";
    const f32 phase = a->machine.needle_phase;
    Misin_Actor_move(&a->actor, play());
    EXPECT_EQ(a->cloth.still, 1u);
    EXPECT_EQ(a->machine.needle_phase, phase);
    EXPECT_EQ(a->cloth.counter, 1);
}

}  // namespace

// The machine takes its skeleton only when it fits its own work tables, the
// root and 16 joints: a chain of 16 is built and drawn; one of 17, a joint
// past them, is neither and is named once.
TEST_F(Misin, ASkeletonPastTheMachinesTablesIsNotBuiltAndNamedOnce) {
    for (const u8 joints : {u8(aMSN_WORK_JOINTS - 1), u8(aMSN_WORK_JOINTS)}) {
        SCOPED_TRACE(int(joints));
        const bool fits = joints < aMSN_WORK_JOINTS;
        disc_chain::DiscChain chain(&cKF_bs_r_obj_misin, &cKF_ba_r_obj_misin, joints);
        disc_chain::RefusalLog log;
        Misin_actor* a = make_misin();
        ASSERT_NE(a, nullptr);
        Graph* g = play()->game.graph;
        const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
        // Two frames of moving and drawing give the refusal a second chance to be reported, yet
        // the log has to hold it once.
        for (s32 f = 0; f < 2; f++) {
            Actor_info_call_actor(play(), info());
            Misin_Actor_draw(&a->actor, play());
        }
        EXPECT_EQ(a->machine.skeleton.skeleton, fits ? &cKF_bs_r_obj_misin : nullptr);
        EXPECT_EQ(chain.calls(start, THA_GA_getHeadPtr(gfx_buf_opaque(g))) > 0, fits);
        EXPECT_EQ(log.refusals(), fits ? std::vector<std::string>{}
                                       : std::vector<std::string>{
                                             "[PC] sewing machine's skeleton does not fit its tables; not used"});
        Actor_info_delete(info(), &a->actor, play());
    }
}
