// The station building: its look from the town's station type, the clock
// hands, and Station_clip for as long as it stands.
#include "building_rig.h"
#include "actor/structures/ac_station.h"
#include "actor/structures/ac_station_master_talk.h"
#include "actor/structures/ac_structure_data.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "graphics/sys_matrix.h"

#include <cstring>
#include <utility>
#include <vector>

extern Actor_profile actor_profile_60;
// The s skeletons are expected outside winter and the w ones in winter. Station 1 belongs to
// design group 0 and station 3 to group 2.
extern cKF_Skeleton_R cKF_bs_r_obj_s_station1, cKF_bs_r_obj_w_station1, cKF_bs_r_obj_s_station3,
    cKF_bs_r_obj_w_station3;

namespace {

// Builds the station through the structure manager and reads the result from the actor. The look
// depends on two globals, the saved station type and the season, so a test sets these before
// build().
class StationBuilding : public structure_bench::StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        actor_dlftbls[aSTA_PROFILE_ID].profile = &actor_profile_60;
        manager();
        // Starts from null, so that a clip found later was put there by the station.
        CLIP(CLIP_STATION) = nullptr;
    }
    void TearDown() override {
        // The type and the season are global, and other tests would otherwise build with them.
        Save_Set(station_kind, 0);
        common_data.time.season = 0;
        StructureBench::TearDown();
    }
};

// Five types share a design group, as types 4 and 5 show at the border, and the palette is 42 plus
// the type: type 14 gives 56. Types from 15 up fall back to the look of type 0.
TEST_F(StationBuilding, TypeChoosesDesignGroupAndPalette) {
    struct Case {
        u8 type;
        s32 group, palette;
    } cases[] = {{0, 0, 42}, {4, 0, 46}, {5, 1, 47}, {10, 2, 52}, {14, 2, 56}, {15, 0, 42}, {255, 0, 42}};
    for (const Case& c : cases) {
        Save_Set(station_kind, c.type);
        // The unit is field-wide: 8 + 16 * 3 = 56 is unit 8 of block 3.
        Structure_actor* s = build(aSTR_STATION_ITEM, 8 + 16 * 3, 4 + 16);
        ASSERT_NE(s, nullptr) << (int)c.type;
        EXPECT_EQ(s->ivalue2, c.group) << (int)c.type;
        EXPECT_EQ(s->ivalue0, c.group + 13) << (int)c.type;
        EXPECT_EQ(s->ivalue1, c.palette) << (int)c.type;
        // The building is drawn half a unit, 20, to the left of its unit's centre, while its home
        // position keeps the centre.
        EXPECT_FLOAT_EQ(s->actor.world.position.x, structure_bench::centre(8 + 16 * 3, 4 + 16).x - 20.0f);
        EXPECT_FLOAT_EQ(s->actor.home.position.x, structure_bench::centre(8 + 16 * 3, 4 + 16).x);
        Actor_delete(&s->actor);
        // One frame completes the removal before the next station is built on the same unit.
        Actor_info_call_actor(play(), info());
    }
}

// Season 2 and season 3 are tried on the same type, so the change of model can come from the
// season alone.
TEST_F(StationBuilding, WinterUsesTheWinterModelOfItsGroup) {
    struct Case {
        u8 type;
        s32 season;
        cKF_Skeleton_R* skeleton;
    } cases[] = {{0, 0, &cKF_bs_r_obj_s_station1},
                 {0, 3, &cKF_bs_r_obj_w_station1},
                 {14, 2, &cKF_bs_r_obj_s_station3},
                 {14, 3, &cKF_bs_r_obj_w_station3}};
    for (const Case& c : cases) {
        Save_Set(station_kind, c.type);
        common_data.time.season = c.season;
        // In place before build() and kept to the end of the pass, so it outlives the station that
        // uses the skeleton.
        building_rig::StoreSkeleton filled(c.skeleton, 5, nullptr);
        Structure_actor* s = build(aSTR_STATION_ITEM, 40, 20);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->keyframe.skeleton, c.skeleton) << (int)c.type << " " << c.season;
        Actor_delete(&s->actor);
        Actor_info_call_actor(play(), info());
    }
}

// The station draws its skeleton from the game data and, under it, its
// design group's low shadow (drawn once) and high shadow (twice), as the
// data gives them: a shadow whose count runs past its vertices' room is
// not drawn.
std::vector<std::pair<const Vtx*, s32>> g_shadows;
// Notes the vertices and the mode instead of drawing. The clip takes a plain function, which is
// why the notes go to a global.
void record_shadow(Game_play*, const bIT_shadow_data* d, s32 mode) { g_shadows.push_back({d->vtx, mode}); }

// Runs the draw for one ordinary and one winter station of different groups, so a shadow taken
// from the wrong group shows up as the wrong vertices.
TEST_F(StationBuilding, DrawsItsSkeletonAndItsGroupsTwoShadows) {
    static Gfx body[2] = {{0xE7000000ull, 0}, {0xDF000000ull, 0}};
    PC_DATA_OBJECT(body);  // where the disc's list would lie
    // Lives in this test alone, so the global clip slot is set back to null at the end.
    bIT_clip items{};
    items.draw_shadow = record_shadow;
    CLIP(CLIP_BG_ITEM) = &items;
    Structure_shadow_data* const low[3] = {&aSTA_shadow_low_data0, &aSTA_shadow_low_data1, &aSTA_shadow_low_data2};
    Structure_shadow_data* const high[3] = {&aSTA_shadow_hi_data0, &aSTA_shadow_hi_data1, &aSTA_shadow_hi_data2};
    // Gives the shadows a count that fits the room; the skip is tested further down by raising it.
    for (Structure_shadow_data* shadow : low) shadow->vtx_num = 4;
    for (Structure_shadow_data* shadow : high) shadow->vtx_num = 4;
    for (cKF_Skeleton_R* skeleton : {&cKF_bs_r_obj_s_station1, &cKF_bs_r_obj_w_station3}) {
        const bool winter = skeleton == &cKF_bs_r_obj_w_station3;
        SCOPED_TRACE(winter);
        const s32 group = winter ? 2 : 0;
        Save_Set(station_kind, winter ? 14 : 0);
        common_data.time.season = winter ? 3 : 0;
        building_rig::StoreSkeleton filled(skeleton, 2, body);
        Structure_actor* s = build(aSTR_STATION_ITEM, 40, 20);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->keyframe.skeleton, skeleton);
        g_shadows.clear();
        const std::vector<u64> called = building_rig::lists_called(s, play());
        EXPECT_TRUE(building_rig::calls(called, body));
        // The order matters as well: the low shadow comes first with mode 0, then the high one
        // with mode 1.
        const std::vector<std::pair<const Vtx*, s32>> want = {{low[group]->vtx, 0}, {high[group]->vtx, 1}};
        EXPECT_EQ(g_shadows, want);
        // The smallest count that no longer fits. The high shadow is dropped while the low one
        // must still be drawn.
        high[group]->vtx_num = aSTR_SHADOW_ROOM + 1;
        g_shadows.clear();
        s->actor.draw(&s->actor, play());
        const std::vector<std::pair<const Vtx*, s32>> low_only = {{low[group]->vtx, 0}};
        EXPECT_EQ(g_shadows, low_only);
        high[group]->vtx_num = 4;
        Actor_delete(&s->actor);
        Actor_info_call_actor(play(), info());
    }
    for (Structure_shadow_data* shadow : low) shadow->vtx_num = 0;
    for (Structure_shadow_data* shadow : high) shadow->vtx_num = 0;
    CLIP(CLIP_BG_ITEM) = nullptr;
}

// Follows one station from creation to removal. The clip is set by creation, but the door item is
// not: the unit reads 0xFFFF until the first move has run, which also switches the actor to its
// regular move function.
TEST_F(StationBuilding, ClipStandsAsLongAsTheStationAndDoorItemOnItsUnit) {
    Structure_actor* s = build(aSTR_STATION_ITEM, 40, 20);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(CLIP(CLIP_STATION), &aSTC_clip);
    EXPECT_EQ(aSTC_clip.change_talk_proc, aSTC_clip_change_talk_proc);
    EXPECT_EQ(item_at(40, 20), 0xFFFF);
    s->actor.move(&s->actor, play());  // the first frame
    EXPECT_EQ(s->actor.move, aSTA_actor_move);
    EXPECT_EQ(item_at(40, 20), aSTA_DOOR_ITEM);
    Actor_delete(&s->actor);
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(CLIP(CLIP_STATION), nullptr);
}

// The accepted indices run from 0 to 21. Any other gives 0 and leaves the master's procedure as it
// was, here still the one of index 21 from the loop above.
TEST_F(StationBuilding, ClipSwitchesTheMastersTalkProcedure) {
    aSTM_talk master{};
    for (s32 index : {0, 2, 14, 20, 21}) {
        EXPECT_EQ(aSTC_clip_change_talk_proc(&master, index), 1);
        EXPECT_EQ(master.talk_proc, aSTM_proc_table[index]);
    }
    // Outside the table nothing is read or changed.
    for (s32 index : {-1, 22}) {
        EXPECT_EQ(aSTC_clip_change_talk_proc(&master, index), 0);
        EXPECT_EQ(master.talk_proc, aSTM_proc_table[21]);
    }
}

// A full turn is 65536. Half an hour is 32768 for the minute hand, and 3.5 / 12 of a turn is 19114
// for the hour hand.
TEST_F(StationBuilding, ClockHandsTurnByMinusTheClockAngles) {
    // 3:30:00: the minute hand half round, the hour hand 3.5 of 12 hours.
    common_data.time.minute_angle = (s16)32768;
    common_data.time.hour_angle = 19114;
    // Joint 2 is the minute hand and joint 4 the hour hand. Half a turn is its own negative in 16
    // bits, so the minute value looks the same with either sign, and the hour hand is the one that
    // shows the minus.
    struct Case {
        int joint;
        s16 turn;
        bool turns;
    } cases[] = {{2, (s16)32768, true}, {4, (s16)-19114, true}, {1, 0, false}, {3, 0, false}};
    for (const Case& c : cases) {
        // Saved and restored around each case, so the matrix stack is left as it was found.
        Matrix_push();
        Matrix_translate(0, 0, 0, 0);
        EXPECT_EQ(aSTA_actor_draw_before(nullptr, nullptr, c.joint, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
        MtxF got;
        Matrix_get(&got);
        // Starts again from the same matrix as before the call, so the two results differ only by
        // what was turned.
        Matrix_translate(0, 0, 0, 0);
        if (c.turns) Matrix_RotateZ(c.turn, 1);
        MtxF want;
        Matrix_get(&want);
        Matrix_pull();
        // Both matrices come from the same operations, so they can be compared byte for byte
        // without a tolerance.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.joint;
    }
}

}  // namespace
