// Insect cages and singing pieces: each kind's insect number as a
// room-insect source, the chirp animation replayed at each reported chirp,
// and nothing at all while a piece is being born or removed.
#include "kind_rig.h"
#include "pi_test.h"
#include "pc_data_objects.h"

extern cKF_Skeleton_R cKF_bs_r_int_dov_abura;
extern cKF_Animation_R cKF_ba_r_int_dov_abura;
extern cKF_Skeleton_R cKF_bs_r_int_dov_minmin;
extern cKF_Animation_R cKF_ba_r_int_dov_minmin;
extern cKF_Skeleton_R cKF_bs_r_int_tix_kaeru, cKF_bs_r_int_tix_kera, cKF_bs_r_int_tix_ka;
extern cKF_Animation_R cKF_ba_r_int_tix_kaeru, cKF_ba_r_int_tix_kera, cKF_ba_r_int_tix_ka;

using namespace room_test;

namespace {
class RoomInsects : public KindRig {};
}  // namespace

TEST_F(RoomInsects, EveryKindSingsAsItsInsectOutsideTheQuietStates) {
    const struct {
        u16 index;
        s32 insect;
    } cases[] = {{772, 54}, {770, 55}, {769, 56}, {771, 57}, {767, 58}, {768, 59}, {761, 60},
                 {760, 61}, {759, 63}, {758, 64}, {835, 65}, {787, 66}, {793, 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        clear_records();
        Ftr_record p = piece(c.index);
        ct(&p);
        for (s16 state : {0, 1, 12, 13, 14, 15, 11}) {
            p.state = state;
            step(&p);
        }
        EXPECT_EQ(kind_script().calls, (std::vector<KindCall>{{"insect", key(&p), c.insect, 0},
                                                              {"insect", key(&p), c.insect, 0},
                                                              {"insect", key(&p), c.insect, 0}}));
    }
}

TEST_F(RoomInsects, ACageReplaysItsChirpAtEachReportedStartAndStandsStillWhenQuiet) {
    KindSkeleton skel(&cKF_bs_r_int_dov_abura, &cKF_ba_r_int_dov_abura, 6);
    KindSkeleton other(&cKF_bs_r_int_dov_minmin, &cKF_ba_r_int_dov_minmin, 6);
    Ftr_record p = piece(761);
    ct(&p);
    const f32 first = p.keyframe.frame_ctrl.current;
    for (s32 i = 0; i < 5; i++) step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, first);  // holds until its first chirp
    kind_script().chirp.insert(key(&p));
    step(&p);
    kind_script().chirp.clear();
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
    step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 2.0f);
    // Being removed: the chirp stands where it is, and goes on afterwards.
    p.state = 14;
    kind_script().chirp.insert(key(&p));
    for (s32 i = 0; i < 4; i++) step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 2.0f);
    kind_script().chirp.clear();
    p.state = 0;
    for (s32 i = 0; i < 20; i++) step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 6.0f);
    // A chirp of another source does not move this one.
    Ftr_record q = piece(758);
    ct(&q);
    kind_script().chirp.insert(key(&q));
    step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 6.0f);
    step(&q);
    EXPECT_EQ(q.keyframe.frame_ctrl.current, 1.5f);
}

TEST_F(RoomInsects, ACageDrawsItsSkeletonWithoutAMatrixOfItsOwn) {
    KindSkeleton skel(&cKF_bs_r_int_dov_abura, &cKF_ba_r_int_dov_abura, 6);
    Ftr_record p = piece(761);
    ct(&p);
    const Gfx* start = THA_GA_getHeadPtr(opa());
    func(761)->dw(&p, room_actor_, play(), bank_);
    const Gfx* mid = THA_GA_getHeadPtr(opa());
    aMR_KindSkeletonDraw(&p, play(), nullptr, nullptr);
    const Gfx* end = THA_GA_getHeadPtr(opa());
    ASSERT_GT(mid - start, 0);
    EXPECT_EQ(mid - start, end - mid);
    EXPECT_EQ((u32)start->w0, (u32)mid->w0);
    // The singing pieces are drawn by the manager alone, from the skeleton
    // and looping animation their profiles carry.
    const struct {
        u16 index;
        const cKF_Skeleton_R* skeleton;
        const cKF_Animation_R* animation;
    } singers[] = {{835, &cKF_bs_r_int_tix_kaeru, &cKF_ba_r_int_tix_kaeru},
                   {787, &cKF_bs_r_int_tix_kera, &cKF_ba_r_int_tix_kera},
                   {793, &cKF_bs_r_int_tix_ka, &cKF_ba_r_int_tix_ka}};
    for (const auto& c : singers) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(func(c.index)->dw, nullptr);
        EXPECT_EQ(func(c.index)->ct, nullptr);
        const Ftr_key_anime* k = aMR_profile_part_table[c.index].key_anime;
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->skeleton, c.skeleton);
        EXPECT_EQ(k->animation, c.animation);
        PCDataObject o;
        ASSERT_TRUE(pc_data_object_find(c.skeleton, sizeof(cKF_Skeleton_R), &o));
        EXPECT_EQ(o.addr, reinterpret_cast<const u8*>(c.skeleton)) << "a registered object of its own";
        ASSERT_TRUE(pc_data_object_find(c.animation, sizeof(cKF_Animation_R), &o));
        EXPECT_EQ(o.addr, reinterpret_cast<const u8*>(c.animation));
    }
}
