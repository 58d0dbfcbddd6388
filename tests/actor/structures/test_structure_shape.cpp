// The plain building shapes: every house, home, bridge, train, boat, island
// cottage and mailbox skeleton, and each shape's own skeleton, points at its
// shape's joint table until the game data writes its own, the table's body
// joint wears the shape's model, and the model loads its own vertices. The
// other buildings' skeletons are the data's whole, each its own object.
#include "actor/structures/ac_br_shop.h"
#include "actor/structures/ac_bridge_a.h"
#include "actor/structures/ac_buggy.h"
#include "actor/structures/ac_facility.h"
#include "actor/structures/ac_shop.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/ac_toudai.h"
#include "frame/m_gfx_buf.h"
#include "pc_data_objects.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#define SHAPE_SKELETON(season, kind, n) extern cKF_Skeleton_R cKF_bs_r_obj_##season##_##kind##n;
SHAPE_SKELETON(s, house, 1) SHAPE_SKELETON(s, house, 2) SHAPE_SKELETON(s, house, 3) SHAPE_SKELETON(s, house, 4)
SHAPE_SKELETON(s, house, 5) SHAPE_SKELETON(w, house, 1) SHAPE_SKELETON(w, house, 2) SHAPE_SKELETON(w, house, 3)
SHAPE_SKELETON(w, house, 4) SHAPE_SKELETON(w, house, 5) SHAPE_SKELETON(s, myhome, 1) SHAPE_SKELETON(s, myhome, 2)
SHAPE_SKELETON(s, myhome, 3) SHAPE_SKELETON(s, myhome, 4) SHAPE_SKELETON(w, myhome, 1) SHAPE_SKELETON(w, myhome, 2)
SHAPE_SKELETON(w, myhome, 3) SHAPE_SKELETON(w, myhome, 4)
SHAPE_SKELETON(s, shop, 1) SHAPE_SKELETON(w, shop, 1) SHAPE_SKELETON(s, shop, 2) SHAPE_SKELETON(w, shop, 2)
SHAPE_SKELETON(s, shop, 3) SHAPE_SKELETON(w, shop, 3) SHAPE_SKELETON(s, shop, 4) SHAPE_SKELETON(w, shop, 4)
SHAPE_SKELETON(s, station, 1) SHAPE_SKELETON(w, station, 1) SHAPE_SKELETON(s, station, 2)
SHAPE_SKELETON(w, station, 2) SHAPE_SKELETON(s, station, 3) SHAPE_SKELETON(w, station, 3)
#undef SHAPE_SKELETON
extern cKF_Skeleton_R cKF_bs_r_obj_train1_1, cKF_bs_r_obj_train1_3, cKF_bs_r_obj_e_boat;
extern cKF_Skeleton_R cKF_bs_r_obj_s_myhome_i, cKF_bs_r_obj_s_house_i, cKF_bs_r_obj_s_post, cKF_bs_r_obj_w_post;

TEST(StructureShape, HousesAndHomesWearTheirShapes) {
    const cKF_Skeleton_R* houses[] = {&cKF_bs_r_obj_s_house1, &cKF_bs_r_obj_s_house2, &cKF_bs_r_obj_s_house3,
                                      &cKF_bs_r_obj_s_house4, &cKF_bs_r_obj_s_house5, &cKF_bs_r_obj_w_house1,
                                      &cKF_bs_r_obj_w_house2, &cKF_bs_r_obj_w_house3, &cKF_bs_r_obj_w_house4,
                                      &cKF_bs_r_obj_w_house5};
    const cKF_Skeleton_R* homes[] = {&cKF_bs_r_obj_s_myhome1, &cKF_bs_r_obj_s_myhome2, &cKF_bs_r_obj_s_myhome3,
                                     &cKF_bs_r_obj_s_myhome4, &cKF_bs_r_obj_w_myhome1, &cKF_bs_r_obj_w_myhome2,
                                     &cKF_bs_r_obj_w_myhome3, &cKF_bs_r_obj_w_myhome4};
    for (const cKF_Skeleton_R* s : houses) EXPECT_EQ(s->joint_table, aSTR_shape_joints[aSTR_SHAPE_HOUSE]);
    for (const cKF_Skeleton_R* s : homes) EXPECT_EQ(s->joint_table, aSTR_shape_joints[aSTR_SHAPE_MY_HOUSE]);
    // The bridge's skeletons carry no joints until the disc writes them,
    // which it may do over the whole record.
    for (const cKF_Skeleton_R* s : {&cKF_bs_r_obj_s_bridgeA, &cKF_bs_r_obj_w_bridgeA}) {
        EXPECT_EQ(s->joint_table, aSTR_shape_joints[aSTR_SHAPE_BRIDGE]);
        EXPECT_EQ(s->num_joints, 0);
        EXPECT_EQ(s->num_dl_joints, 0);
        PCDataObject object{};
        EXPECT_EQ(pc_data_object_find(s, sizeof(*s), &object), 1);
        EXPECT_EQ(object.flags, 0u);
    }
    // Each shop size has its own summer and winter skeleton, the station's
    // designs theirs; all of them the disc writes whole.
    cKF_Skeleton_R* const shops[aSHOP_SIZE_NUM][2] = {{&cKF_bs_r_obj_s_shop1, &cKF_bs_r_obj_w_shop1},
                                                      {&cKF_bs_r_obj_s_shop2, &cKF_bs_r_obj_w_shop2},
                                                      {&cKF_bs_r_obj_s_shop3, &cKF_bs_r_obj_w_shop3},
                                                      {&cKF_bs_r_obj_s_shop4, &cKF_bs_r_obj_w_shop4}};
    const struct {
        const cKF_Skeleton_R* skeleton;
        s32 shape;
    } worn[] = {{&cKF_bs_r_obj_train1_1, aSTR_SHAPE_TRAIN}, {&cKF_bs_r_obj_train1_3, aSTR_SHAPE_TRAIN_CAR},
                {&cKF_bs_r_obj_e_boat, aSTR_SHAPE_BOAT},     {&cKF_bs_r_obj_s_myhome_i, aSTR_SHAPE_COTTAGE_MY},
                {&cKF_bs_r_obj_s_house_i, aSTR_SHAPE_COTTAGE_NPC}, {&cKF_bs_r_obj_s_post, aSTR_SHAPE_MAILBOX},
                {&cKF_bs_r_obj_w_post, aSTR_SHAPE_MAILBOX}};
    std::vector<std::pair<const cKF_Skeleton_R*, s32>> all;
    for (const auto& w : worn) all.push_back({w.skeleton, w.shape});
    for (s32 i = 0; i < aSTR_SHAPE_NUM; i++) all.push_back({&aSTR_shape_skeleton[i], i});
    for (const auto& [skeleton, shape] : all) {
        const struct {
            const cKF_Skeleton_R* skeleton;
            s32 shape;
        } w = {skeleton, shape};
        EXPECT_EQ(w.skeleton->joint_table, aSTR_shape_joints[w.shape]);
        // Unfilled, a skeleton draws nothing.
        EXPECT_EQ(w.skeleton->num_joints, 0);
        EXPECT_EQ(w.skeleton->num_dl_joints, 0);
        PCDataObject object{};
        EXPECT_EQ(pc_data_object_find(w.skeleton, sizeof(*w.skeleton), &object), 1);
        EXPECT_EQ(object.flags, 0u);
    }
    EXPECT_EQ(aFAC_family[aFAC_POST_OFFICE].skeleton[0], &cKF_bs_r_obj_s_post_office);
    EXPECT_EQ(aFAC_family[aFAC_POST_OFFICE].skeleton[1], &cKF_bs_r_obj_w_post_office);
    EXPECT_EQ(aFAC_family[aFAC_TAILOR].skeleton[0], &cKF_bs_r_obj_s_needlework);
    EXPECT_EQ(aFAC_family[aFAC_TAILOR].skeleton[1], &cKF_bs_r_obj_w_needlework);
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        EXPECT_EQ(aSHOP_family[k].skeleton[0], shops[k][0]) << k;
        EXPECT_EQ(aSHOP_family[k].skeleton[1], shops[k][1]) << k;
    }
    for (s32 i = 0; i < aSTR_SHAPE_NUM; i++) {
        // The root wears nothing; the body wears the shape, whose first
        // command loads the shape's vertices (and only ends until filled).
        // The player's house wears it on joint 2: the house draws its
        // joint 1 only for an owner with the insect collection complete.
        EXPECT_EQ(aSTR_shape_joints[i][0].model, nullptr) << i;
        const s32 body = i == aSTR_SHAPE_MY_HOUSE ? 2 : 1;
        EXPECT_EQ(aSTR_shape_joints[i][body].model, aSTR_shape_model[i]) << i;
        if (body == 2) {
            EXPECT_EQ(aSTR_shape_joints[i][1].model, nullptr) << i;
        }
        EXPECT_EQ(aSTR_shape_model[i][0].w0, (u64)0xDF000000) << i;
        EXPECT_EQ(aSTR_shape_model[i][0].w1, gfx_addr(aSTR_shape_model_v[i])) << i;
    }
}
