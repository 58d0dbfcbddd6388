// Keyframe animation on a small synthetic skeleton: frame control, channel
// values, morphs, combines, the drawn command words and matrices with their
// callbacks, and root motion.
#include "actor_fixture.h"
#include "graphics/c_keyframe.h"
#include "graphics/m_disc_store.h"
#include "disc_chain.h"
#include "frame/m_gfx_buf.h"

#include <cmath>

using namespace actor_test;

namespace {

TEST(KeyframeFrameControl, StopRepeatAndReverse) {
    cKF_FrameControl fc;
    cKF_FrameControl_ct(&fc);
    cKF_FrameControl_setFrame(&fc, 1, 10, 10, 1, 0.5f, cKF_FRAMECONTROL_STOP);
    for (int i = 0; i < 17; i++) ASSERT_EQ(cKF_FrameControl_play(&fc), 0) << i;
    EXPECT_EQ(fc.current, 9.5f);
    EXPECT_EQ(cKF_FrameControl_play(&fc), 1);
    EXPECT_EQ(fc.current, 10.0f);
    EXPECT_EQ(cKF_FrameControl_play(&fc), 1);
    EXPECT_EQ(fc.current, 10.0f);

    cKF_FrameControl_setFrame(&fc, 1, 10, 10, 9.75f, 0.5f, cKF_FRAMECONTROL_REPEAT);
    EXPECT_EQ(cKF_FrameControl_play(&fc), 2);
    EXPECT_EQ(fc.current, 1.25f);

    cKF_FrameControl_setFrame(&fc, 10, 1, 10, 10, 0.5f, cKF_FRAMECONTROL_STOP);
    EXPECT_EQ(cKF_FrameControl_play(&fc), 0);
    EXPECT_EQ(fc.current, 9.5f);
    // An end below 1 means the frame count.
    cKF_FrameControl_setFrame(&fc, 1, 0, 12, 1, 1, cKF_FRAMECONTROL_STOP);
    EXPECT_EQ(fc.end, 12.0f);
    // Nothing to play: stopped (or looped) at once, on frame 1.
    cKF_FrameControl_setFrame(&fc, 1, 0, 0, 1, 0.5f, cKF_FRAMECONTROL_STOP);
    EXPECT_EQ(cKF_FrameControl_play(&fc), 1);
    EXPECT_EQ(fc.current, 1.0f);
    cKF_FrameControl_setFrame(&fc, 1, 0, 0, 1, 0.5f, cKF_FRAMECONTROL_REPEAT);
    EXPECT_EQ(cKF_FrameControl_play(&fc), 2);
    EXPECT_EQ(fc.current, 1.0f);

    f32 remainder;
    cKF_FrameControl_setFrame(&fc, 1, 10, 10, 4, 1.5f, cKF_FRAMECONTROL_REPEAT);
    EXPECT_EQ(cKF_FrameControl_passCheck(&fc, &remainder, 5), 1);
    EXPECT_EQ(remainder, 0.5f);
    EXPECT_EQ(cKF_FrameControl_passCheck(&fc, &remainder, 4), 0);
    EXPECT_EQ(cKF_FrameControl_passCheck_now(&fc, 3), 1);
    EXPECT_EQ(cKF_FrameControl_passCheck_now(&fc, 2.5f), 0);
}

TEST(KeyframeChannels, KeyValuesAndAngles) {
    const s16 keys[] = {1, 0, 0, 10, 100, 0};
    struct Case {
        f32 frame;
        s16 value;
    } cases[] = {{5.5f, 50}, {1, 0}, {0, 0}, {10, 100}, {12, 100}};
    for (const Case& c : cases) EXPECT_EQ(cKF_KeyCalc(0, 2, keys, c.frame), c.value) << c.frame;
    EXPECT_EQ(cKF_KeyCalc(0, 0, keys, 5), 0);  // a channel without keys
    EXPECT_EQ(cKF_KeyCalc(0, 1, keys, 5), 0);  // one key: its value
    // Tangents: the length is the key gap over 30.
    const s16 tangent_keys[] = {0, 0, 300, 30, 0, 0};
    EXPECT_EQ(cKF_KeyCalc(0, 2, tangent_keys, 15), (s16)(s32)(300.0 * (0.125 - 0.5 + 0.5) * 1.0 + 0.5));

    s16 out;
    cKF_SkeletonInfo_subRotInterpolation(0.5f, &out, 0x7000, (s16)0x9000);
    EXPECT_EQ((u16)out, 0x8000);
    cKF_SkeletonInfo_subRotInterpolation(0.5f, &out, 100, 300);
    EXPECT_EQ(out, 200);
    cKF_SkeletonInfo_subRotInterpolation(0.5f, &out, (s16)0xF000, 0x1000);
    EXPECT_EQ(out, 0);
}

// A four-joint tree: root (A) with children j1 (B, translucent) and j3 (C);
// j1 has the child j2 without a list.
struct Skeleton4 {
    Gfx list_a[1] = {{0xDF000000, 0}}, list_b[1] = {{0xDF000000, 0}}, list_c[1] = {{0xDF000000, 0}};
    cKF_Joint_R joints[4] = {
        {list_a, 2, 0, {0, 0, 0}},
        {list_b, 1, CKF_JOINT_FLAG_XLU, {10, 0, 0}},
        {nullptr, 0, 0, {0, 20, 0}},
        {list_c, 0, 0, {0, 0, 30}},
    };
    cKF_Skeleton_R skeleton = {4, 3, joints};
    // Root translation x keyed, y and z constant; joint 1 rotation y keyed,
    // everything else constant.
    u8 flags[4] = {0x20, 0x02, 0x00, 0x00};
    s16 keys[6] = {1, 0, 0, 10, 90, 0,  // root x: 0 -> 90
    };
    s16 key_rot[6] = {1, 0, 0, 10, 900, 0};
    s16 all_keys[12];
    s16 counts[2] = {2, 2};
    // y, z of the root; joint 0 x y z; joint 1 x z; joints 2 and 3 x y z.
    s16 consts[13] = {5, 6, 900, -3600, 450, 0, 0, 0, 0, 0, 0, 0, 0};
    cKF_Animation_R animation = {flags, all_keys, counts, consts, -1, 10};
    s16 joint_work[15] = {};
    s16 morph_work[15] = {};
    cKF_SkeletonInfo_R info;
    Skeleton4() {
        std::memcpy(all_keys, keys, sizeof(keys));
        std::memcpy(all_keys + 6, key_rot, sizeof(key_rot));
        cKF_SkeletonInfo_R_ct(&info, &skeleton, &animation, joint_work, morph_work);
        cKF_SkeletonInfo_R_init_standard_repeat(&info, &animation, nullptr);
    }
};

TEST(KeyframePlay, KeyedAndConstantChannels) {
    Skeleton4 s;
    s.info.frame_ctrl.current = 5.5f;
    EXPECT_EQ(cKF_SkeletonInfo_R_play(&s.info), 0);
    EXPECT_EQ(s.info.frame_ctrl.current, 6.0f);
    const s16 want[15] = {45, 5, 6, 16384, 0, 8192, 0, 8192, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 15; i++) EXPECT_EQ(s.joint_work[i], want[i]) << i;

    s_xyz diff[4] = {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0x100}};
    s.info.rot_diff = diff;
    s.info.frame_ctrl.current = 5.5f;
    cKF_SkeletonInfo_R_play(&s.info);
    EXPECT_EQ(s.joint_work[3], 16385);
    EXPECT_EQ(s.joint_work[14], 0x100);

    // Missing data: 1 and nothing touched.
    s.animation.const_value_table = nullptr;
    s.joint_work[0] = 77;
    EXPECT_EQ(cKF_SkeletonInfo_R_play(&s.info), 1);
    EXPECT_EQ(s.joint_work[0], 77);
    // A keyed channel whose key counts are missing reads 0.
    s.animation.const_value_table = s.consts;
    s.animation.key_count_table = nullptr;
    cKF_SkeletonInfo_R_play(&s.info);
    EXPECT_EQ(s.joint_work[0], 0);
}

// An animation of the disc whose tables do not hold what its flags and
// counts ask for the skeleton it is set on is not read: the pose holds
// while its frames run, and it is named once. Its record lies in the store of animations, its
// flags and keys at the ends of their stores; the root's translation is
// keyed by `keys` keys, everything else constant.
TEST(KeyframePlay, AnAnimationPastItsTablesIsNotPlayed) {
    cKF_Joint_R joints[2] = {{nullptr, 1, 0, {}}, {nullptr, 0, 0, {}}};
    s16 joint_work[3 + 3 * 2] = {}, morph_work[3 + 3 * 2] = {};
    u8* const flag_end = disc_anime_flag_store + DISC_ANIME_FLAG_STORE;
    s16* const key_end = disc_key_store + DISC_KEY_STORE;
    s16* const counts = disc_key_store + 16;
    s16* const consts = disc_key_store + 32;
    cKF_Animation_R& animation = disc_animation_store[DISC_ANIMATION_STORE - 1];
    const pi_test::KeptBytes kept[] = {{flag_end - 2, 2}, {key_end - 6, 6 * sizeof(s16)}, {counts, sizeof(s16)}};
    struct Case {
        const char* what;
        u8 joints;
        u8 flag_bytes;  // at the flag store's end
        s16 keys;       // of the root's x, at the key store's end (two there)
        bool played;
    } cases[] = {
        {"two joints, two flags, two keys", 2, 2, 2, true},
        {"a third key past the store", 2, 2, 3, false},
        {"a second joint's flag past the store", 2, 1, 2, false},
        {"no joints: the root's one flag", 0, 1, 2, true},
        {"no joints: a third key past the store", 0, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u8* flags = flag_end - c.flag_bytes;
        std::memset(flags, 0, c.flag_bytes);
        flags[0] = 0x20;
        s16* keys = key_end - 6;
        const s16 two_keys[6] = {1, 100, 0, 20, 100, 0};
        std::memcpy(keys, two_keys, sizeof two_keys);
        counts[0] = c.keys;
        animation = {flags, keys, counts, consts, static_cast<s16>(c.joints), 20};
        cKF_Skeleton_R skeleton = {c.joints, 0, joints};
        cKF_SkeletonInfo_R info;
        cKF_SkeletonInfo_R_ct(&info, &skeleton, &animation, joint_work, morph_work);
        cKF_SkeletonInfo_R_init_standard_repeat(&info, &animation, nullptr);
        disc_chain::RefusalLog log;
        for (s32 frame = 0; frame < 2; frame++) {
            joint_work[0] = 77;
            cKF_SkeletonInfo_R_play(&info);
            EXPECT_EQ(joint_work[0], c.played ? 100 : 77);
        }
        EXPECT_EQ(info.frame_ctrl.current, 2.0f) << "the frames run either way";
        EXPECT_EQ(log.refusals().size(), c.played ? 0u : 1u);
    }
    animation = {};
}

TEST(KeyframePlay, MorphHoldsOrRuns) {
    Skeleton4 s;
    cKF_SkeletonInfo_R_init_standard_repeat_morph(&s.info, &s.animation, nullptr, 2.0f);
    for (int step = 0; step < 4; step++) {
        EXPECT_EQ(cKF_SkeletonInfo_R_play(&s.info), 0);
        EXPECT_EQ(s.info.frame_ctrl.current, 1.0f) << step;
    }
    EXPECT_EQ(s.info.morph_counter, 0.0f);
    const s16 want[15] = {0, 5, 6, 16384, 0, 8192, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 15; i++) EXPECT_EQ(s.joint_work[i], want[i]) << i;

    Skeleton4 r;
    cKF_SkeletonInfo_R_init_standard_repeat_morph(&r.info, &r.animation, nullptr, -2.0f);
    cKF_SkeletonInfo_R_play(&r.info);
    EXPECT_EQ(r.info.frame_ctrl.current, 1.5f);
    EXPECT_EQ(r.info.morph_counter, -1.5f);
    EXPECT_EQ(r.joint_work[3], 16384 / 4);
}

TEST(KeyframePlay, MorphTakesTheAlternativeTriple) {
    Skeleton4 s;
    s.info.morph_counter = 1.0f;  // t = 0.5
    s.joint_work[3] = 0;
    s.joint_work[4] = 0;
    s.joint_work[5] = 0;
    s.morph_work[3] = 0x7FFF;
    s.morph_work[4] = 0x7FFF;
    s.morph_work[5] = 0x7FFF;
    cKF_SkeletonInfo_R_morphJoint(&s.info);
    // (0, 0, 0) is also (0x7FFF, 0x7FFF, 0x7FFF): already there.
    EXPECT_EQ(s.joint_work[3], 0x7FFF);
    EXPECT_EQ(s.joint_work[4], 0x7FFF);
    EXPECT_EQ(s.joint_work[5], 0x7FFF);
    // Near the target the direct blend is taken.
    s.joint_work[6] = 0;
    s.morph_work[6] = 100;
    cKF_SkeletonInfo_R_morphJoint(&s.info);
    EXPECT_EQ(s.joint_work[6], 50);
}

TEST(KeyframeCombine, TwoAndMany) {
    Skeleton4 a, b;
    b.consts[0] = 55;  // root y of the second animation
    b.consts[2] = 1800;
    const s8 selection[5] = {1, 1, 0, 0, 0};
    a.info.frame_ctrl.current = 5.5f;
    b.info.frame_ctrl.current = 1.0f;
    EXPECT_EQ(cKF_SkeletonInfo_R_combine_play(&a.info, &b.info, selection), 0);
    EXPECT_EQ(a.joint_work[0], 0);       // root x keyed in b at frame 1
    EXPECT_EQ(a.joint_work[1], 55);      // root y from b
    EXPECT_EQ(a.joint_work[3], -32768);  // joint 0 x from b: 180 degrees
    EXPECT_EQ(a.joint_work[7], 8192);    // joint 1 y from a at 5.5
    EXPECT_EQ(a.info.frame_ctrl.current, 6.0f);
    EXPECT_EQ(b.info.frame_ctrl.current, 1.5f);
    EXPECT_EQ(cKF_SkeletonInfo_R_combine_play(&a.info, nullptr, selection), 0);
    {
    // Without key data the pose holds but the frames run to the end.
    Skeleton4 e, f;
    cKF_Animation_R empty = {nullptr, nullptr, nullptr, nullptr, 0, 3};
    e.info.animation = &empty;
    f.info.animation = &empty;
    e.info.frame_ctrl = {1.0f, 3.0f, 3.0f, 1.0f, 1.0f, cKF_FRAMECONTROL_STOP};
    f.info.frame_ctrl = e.info.frame_ctrl;
    e.joint_work[1] = 77;
    EXPECT_EQ(cKF_SkeletonInfo_R_combine_play(&e.info, &f.info, selection), 0);
    EXPECT_EQ(e.info.frame_ctrl.current, 2.0f);
    EXPECT_EQ(f.info.frame_ctrl.current, 2.0f);
    EXPECT_EQ(cKF_SkeletonInfo_R_combine_play(&e.info, &f.info, selection), cKF_STATE_STOPPED) << "at its end";
    EXPECT_EQ(e.info.frame_ctrl.current, 3.0f);
    EXPECT_EQ(e.joint_work[1], 77) << "the pose holds";
    }
    {
    // An animation without frames ends at once, keyed or not, and so does a
    // missing one: a wait for its end must not hold for ever.
    Skeleton4 e, f;
    cKF_Animation_R empty = {nullptr, nullptr, nullptr, nullptr, 0, 0};
    struct Case {
        const char* name;
        cKF_Animation_R* animation;
        s32 mode;
        int result;
    } cases[] = {
        {"no keys, no frames", &empty, cKF_FRAMECONTROL_STOP, cKF_STATE_STOPPED},
        {"keyed, no frames", &e.animation, cKF_FRAMECONTROL_STOP, cKF_STATE_STOPPED},
        {"keyed, no frames, looping", &e.animation, cKF_FRAMECONTROL_REPEAT, cKF_STATE_CONTINUE},
        {"missing", nullptr, cKF_FRAMECONTROL_STOP, cKF_STATE_STOPPED},
    };
    e.animation.frames = 0;
    for (const Case& c : cases) {
        cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(&e.info, c.animation, nullptr, 1.0f, 0.5f,
                                                                         0.0f, c.mode);
        cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(&f.info, c.animation, nullptr, 1.0f, 0.5f,
                                                                         0.0f, c.mode);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(cKF_SkeletonInfo_R_combine_play(&e.info, &f.info, selection), c.result) << c.name << " " << i;
            EXPECT_EQ(e.info.frame_ctrl.current, 1.0f) << c.name;
        }
    }
    }

    Skeleton4 c;
    c.consts[0] = 66;
    cKF_SkeletonInfo_R* infos[3] = {&a.info, &b.info, &c.info};
    const s8 multi[5] = {2, 0, 1, 0, 0};
    int results[3] = {9, 9, 9};
    EXPECT_EQ(cKF_SkeletonInfo_R_Multi_combine_play_chk(infos, multi, 5), 0);
    EXPECT_EQ(cKF_SkeletonInfo_R_Multi_combine_play_chk(infos, multi, 3), 1);
    cKF_SkeletonInfo_R_Multi_combine_play(results, infos, multi, 3);
    EXPECT_EQ(a.joint_work[1], 66);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(c.info.frame_ctrl.current, 1.5f);
    a.info.morph_counter = 1.0f;
    cKF_SkeletonInfo_R_Multi_combine_play(results, infos, multi, 3);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(c.info.frame_ctrl.current, 1.5f);  // held by the owner's morph
}

class KeyframeDraw : public PlayFixture {
protected:
    std::vector<Gfx> records(THA_GA* buffer, Gfx* start) {
        return std::vector<Gfx>(start, THA_GA_getHeadPtr(buffer));
    }
    xyz_t translation_of(const TarnMtx* m) {
        MtxF f;
        Matrix_MtxtoMtxF(m, &f);
        return {f.mf[3][0], f.mf[3][1], f.mf[3][2]};
    }
};

TEST_F(KeyframeDraw, CommandsMatricesAndCallbacks) {
    Skeleton4 s;
    s.joint_work[0] = 1;
    s.joint_work[1] = 2;
    s.joint_work[2] = 3;
    MtxF_clear(get_Matrix_now());
    TarnMtx mtx[3];
    Gfx* opa = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
    Gfx* xlu = THA_GA_getHeadPtr(&graph_class.polygon_translucent_thaga);
    static std::vector<int> before_calls, after_calls;
    before_calls.clear();
    after_calls.clear();
    cKF_joint_before_proc before = [](Game*, cKF_SkeletonInfo_R*, int j, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
        before_calls.push_back(j);
        return 1;
    };
    cKF_joint_after_proc after = [](Game*, cKF_SkeletonInfo_R*, int j, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
        after_calls.push_back(j);
    };
    cKF_Si3_draw_R_SV(&play()->game, &s.info, mtx, before, after, nullptr);
    EXPECT_EQ(before_calls, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(after_calls, (std::vector<int>{0, 1, 2, 3}));
    auto o = records(&graph_class.polygon_opaque_thaga, opa);
    auto x = records(&graph_class.polygon_translucent_thaga, xlu);
    ASSERT_EQ(o.size(), 5u);
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(o[0].w0, 0xDB060034u);
    EXPECT_EQ(o[0].w1, gfx_addr(mtx));
    EXPECT_EQ(o[1].w0, 0xDA380003u);
    EXPECT_EQ(o[1].w1, gfx_addr(&mtx[0]));
    EXPECT_EQ(o[2].w0, 0xDE000000u);
    EXPECT_EQ(o[2].w1, gfx_addr(s.list_a));
    EXPECT_EQ(o[3].w1, gfx_addr(&mtx[2]));
    EXPECT_EQ(o[4].w1, gfx_addr(s.list_c));
    EXPECT_EQ(x[0].w0, 0xDB060034u);
    EXPECT_EQ(x[1].w1, gfx_addr(&mtx[1]));
    EXPECT_EQ(x[2].w1, gfx_addr(s.list_b));
    xyz_t t0 = translation_of(&mtx[0]), t1 = translation_of(&mtx[1]), t3 = translation_of(&mtx[2]);
    EXPECT_NEAR(t0.x, 1, 1e-3);
    EXPECT_NEAR(t0.z, 3, 1e-3);
    EXPECT_NEAR(t1.x, 11, 1e-3);
    EXPECT_NEAR(t3.z, 33, 1e-3);
}

TEST_F(KeyframeDraw, SkippedAndRemovedLists) {
    Skeleton4 s;
    MtxF_clear(get_Matrix_now());
    TarnMtx mtx[3];
    Gfx* opa = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
    // The root is skipped (its children still drawn, relative to the parent's
    // matrix); joint 3 loses its list but keeps its matrix slot.
    cKF_joint_before_proc before = [](Game*, cKF_SkeletonInfo_R*, int j, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
        if (j == 3) *model = nullptr;
        return j == 0 ? 0 : 1;
    };
    cKF_Si3_draw_R_SV(&play()->game, &s.info, mtx, before, nullptr, nullptr);
    auto o = records(&graph_class.polygon_opaque_thaga, opa);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[1].w0, 0xDA380003u);
    EXPECT_EQ(o[1].w1, gfx_addr(&mtx[1]));
    EXPECT_NEAR(translation_of(&mtx[1]).z, 30, 1e-3);
    EXPECT_NEAR(translation_of(&mtx[0]).x, 10, 1e-3);

    // Nothing at all without matrices.
    Gfx* head = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
    cKF_Si3_draw_R_SV(&play()->game, &s.info, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga), head);
}

TEST_F(KeyframeDraw, BadDataStaysInBounds) {
    Skeleton4 s;
    s.skeleton.num_dl_joints = 1;  // fewer matrices than lists
    s.joints[3].child_count = 5;   // children past the joint count
    MtxF_clear(get_Matrix_now());
    TarnMtx mtx[1];
    Gfx* opa = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
    cKF_Si3_draw_R_SV(&play()->game, &s.info, mtx, nullptr, nullptr, nullptr);
    EXPECT_EQ(records(&graph_class.polygon_opaque_thaga, opa).size(), 3u);
}

TEST_F(KeyframeDraw, RootMotion) {
    Skeleton4 s;
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&s.info, 0, 0, 0, 0, 0, 0);
    xyz_t pos = {100, 0, 50}, base = {90, 0, 40};
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&pos, &base, 0, 0, &s.info, cKF_ANIMATION_TRANS_XZ, 9.0f);
    EXPECT_EQ(s.info.move_offset.x, 10.0f);
    EXPECT_EQ(s.info.move_morph, 9.0f);
    xyz_t scale = {1, 1, 1};
    s.joint_work[0] = 0;
    s.joint_work[2] = 0;
    f32 expect = 10.0f;
    for (int frame = 0; frame < 24; frame++) {
        f32 k = 1.0f + s.info.move_morph;
        expect -= expect * (0.5f / k);
        cKF_SkeletonInfo_R_AnimationMove_base(&pos, nullptr, &scale, 0, &s.info);
        ASSERT_NEAR(s.info.move_offset.x, expect, 1e-4) << frame;
        ASSERT_NEAR(pos.x, 90.0f + expect, 1e-4) << frame;
    }
    EXPECT_EQ(s.info.move_morph, 0.0f);
    f32 before = s.info.move_offset.x;
    cKF_SkeletonInfo_R_AnimationMove_base(&pos, nullptr, &scale, 0, &s.info);
    EXPECT_NEAR(s.info.move_offset.x, before * 0.5f, 1e-6);

    // The root's animated translation moves the actor, turned by the heading.
    s.joint_work[2] = 20;
    cKF_SkeletonInfo_R_AnimationMove_base(&pos, nullptr, &scale, 0x4000, &s.info);
    EXPECT_NEAR(pos.x, 90.0f + s.info.move_offset.x + 20.0f, 1e-3);

    // Ending a heading motion puts the root rotation back.
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&s.info, 100, 200, 300, 7, 8, 9);
    s.info.move_flags = cKF_ANIMATION_ROT_Y | cKF_ANIMATION_TRANS_XZ | cKF_ANIMATION_TRANS_Y;
    cKF_SkeletonInfo_R_AnimationMove_dt(&s.info);
    EXPECT_EQ(s.joint_work[3], 100);
    EXPECT_EQ(s.joint_work[5], 300);
    EXPECT_EQ(s.joint_work[0], 7);
    EXPECT_EQ(s.joint_work[1], 8);
    EXPECT_EQ(s.info.move_flags, 0);

    xyz_t out = {0, 0, 0};
    s.joint_work[0] = 10;
    s.joint_work[2] = 0;
    xyz_t at = {1, 2, 3};
    cKF_SkeletonInfo_R_AnimationMove_CulcTransToWorld(&out, &at, 0x4000, &scale, &s.info, 3, 0, 0, 0);
    EXPECT_NEAR(out.x, 1.0f, 1e-4);
    EXPECT_NEAR(out.z, 3.0f - 10.0f, 1e-4);
}

}  // namespace
