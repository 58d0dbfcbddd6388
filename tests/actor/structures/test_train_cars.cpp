// The locomotive and the passenger car: the coupling, the smoke, the doors
// with their sound and the platform doorway, and the passenger pinned in.
#include "building_rig.h"
#include "actor/structures/ac_train.h"
#include "actor/structures/m_train_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"

#include <cstring>
#include <vector>

// SetUp puts these in the actor table, 72 for the locomotive and 73 for the car, so the cars can
// be made by their profile numbers.
extern Actor_profile actor_profile_72;
extern Actor_profile actor_profile_73;
extern cKF_Skeleton_R cKF_bs_r_obj_train1_1, cKF_bs_r_obj_train1_3;
extern Gfx obj_train1_2_model[64];

namespace {

using structure_bench::rec;

// What the tests keep of an effect call; the other arguments are dropped.
struct Effect {
    s32 kind;
    xyz_t pos;
    s16 angle;
};
std::vector<Effect> effects;
void record_effect(s32 kind, xyz_t pos, s32, s16 angle, Game*, u16, s16, s16) {
    effects.push_back({kind, pos, angle});
}
struct Forced {
    xyz_t pos;
    s16 angle;
    u8 flags;
};
std::vector<Forced> forced;
// Copies the position, since the pointer belongs to the caller and the tests read it after the
// frame is over.
void record_force(Game_play*, const xyz_t* pos, s16 angle, u8 flags) { forced.push_back({*pos, angle, flags}); }

// The tests play the train control: they write the state, speed and position in
// common_data.train_data, run frames, and see how the two cars follow. Effects and forced player
// positions are recorded through hooks.
class TrainCars : public structure_bench::StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        actor_dlftbls[aTR0_PROFILE_ID].profile = &actor_profile_72;
        actor_dlftbls[aTR1_PROFILE_ID].profile = &actor_profile_73;
        // Cleared here and again in TearDown, so the events one test sets do not reach the next.
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // Kept so that TearDown can put the title demo flag back, whatever a test sets it to.
        saved_title_ = mEv_CheckTitleDemo();
        mEv_SetTitleDemo(0);
        effects.clear();
        forced.clear();
        effect_clip_ = {};
        effect_clip_.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effect_clip_;
        aTR1_force_player = record_force;
        play()->block_table.block_x = 3;
        play()->block_table.block_z = 1;
        Train_data& t = common_data.train_data;
        // Starts from a fresh record, so no speed is left over from the test before; then the
        // state and position are given.
        t = Train_data{};
        t.state = mTRC_STATE_STANDING;
        t.pos = {2367.0f, 180.0f, 740.0f};
    }
    void TearDown() override {
        // The clip points into this fixture, so it must be cleared before the fixture goes.
        CLIP(CLIP_EFFECT) = nullptr;
        aTR1_force_player = nullptr;
        mEv_SetTitleDemo(saved_title_);
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        StructureBench::TearDown();
    }
    // The two cars as the train control makes them.
    void make_train() {
        const Train_data& t = common_data.train_data;
        loco_ = reinterpret_cast<Structure_actor*>(Actor_info_make_actor(
            info(), play(), aTR0_PROFILE_ID, t.pos.x, t.pos.y, 740, 0, 0, 0, -1, -1, -1, mTRC_LOCO_ITEM, -1, -1, -1));
        // The car starts two coupling lengths of 125 behind the locomotive, with the tender's
        // place halfway between.
        car_ = reinterpret_cast<Structure_actor*>(Actor_info_make_actor(info(), play(), aTR1_PROFILE_ID, t.pos.x - 250,
                                                                        t.pos.y, 740, 0, 0, 0, -1, -1, -1,
                                                                        mTRC_CAR_ITEM, -1, -1, -1));
        ASSERT_NE(loco_, nullptr);
        ASSERT_NE(car_, nullptr);
        // The two are made separately, so the link is set by hand in both directions, after both
        // are known to exist.
        loco_->actor.child = &car_->actor;
        car_->actor.parent = &loco_->actor;
    }
    // Runs the whole actor list, not one car, so the order in which the cars move and the removal
    // of deleted ones are part of what is tested.
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) Actor_info_call_actor(play(), info());
    }
    // The division drops the fraction: 2180 / 40 is 54 and 820 / 40 is 20, so this is the unit at
    // (54, 20).
    u32 doorway_attribute() { return mCoBG_ColAttr(*mFI_UtNum2UtCol(2180 / 40, 820 / 40)); }

    Effect_clip effect_clip_;
    Structure_actor* loco_ = nullptr;
    Structure_actor* car_ = nullptr;
    s32 saved_title_ = 0;
};

// The distance may be from 123 up to, but not including, 125. Closer than that, the vehicle is put
// back to 123; at 125 or more it is drawn up to 125. Between the two it rolls on by half its
// speed: 996 + 0.5 * 0.1 = 996.05.
TEST(TrainCoupling, FollowsItsFrontVehicleWithinTwoUnitsOfSlack) {
    struct Case {
        f32 x, speed, front_x, front_speed;
        f32 want_x, want_speed;
    } cases[] = {
        {1000, 0, 1120, 0, 997, -0.23f},        // ran into a standing front: bounces back
        {1000, 0, 1120, 1.5f, 997, 1.5f},       // ran into a moving front: takes its speed
        {990, 0, 1120, 0, 995, 0.8f},           // left behind standing: pulled
        {990, 1, 1120, 2, 995, 2.5f},           // left behind slower: catches up
        {990, 3, 1120, 2, 995, 2},              // left behind faster: front speed
        {996, 0.1f, 1120, 0, 996.05f, 0.0975f}, // in the slack: rolls out
        {997, 0, 1120, 0, 997, 0},              // exactly 2 into the slack
        {995, 0, 1120, 0, 995, 0.8f},           // exactly at the distance: pulled
    };
    for (const Case& c : cases) {
        f32 x = c.x, speed = c.speed;
        aTR_coupling(&x, &speed, c.front_x, c.front_speed);
        EXPECT_FLOAT_EQ(x, c.want_x) << c.x << " " << c.speed;
        EXPECT_FLOAT_EQ(speed, c.want_speed) << c.x << " " << c.speed;
    }
}

// Runs the train, slows it to a stand and lets it settle, then measures both gaps: locomotive to
// tender and tender to car.
TEST_F(TrainCars, CarsSettle125ApartWithinTheSlackAfterARun) {
    make_train();
    Train_data& t = common_data.train_data;
    t.state = mTRC_STATE_START_OFF;
    for (s32 i = 0; i < 200; i++) {
        // The position moves by half the speed each frame, here 1.0 for a speed of 2.0. Both are
        // written because the coupling takes the front vehicle's speed as well as its place.
        t.speed = 2.0f;
        t.pos.x += 1.0f;
        frames(1);
    }
    // 2.0 falls by 0.005 a frame, so 400 frames bring it down to a stand.
    for (s32 i = 0; i < 400; i++) {
        t.speed = t.speed > 0.005f ? t.speed - 0.005f : 0.0f;
        t.pos.x += 0.5f * t.speed;
        frames(1);
    }
    // Removes what rounding may have left, so the cars settle behind a front that truly stands.
    t.speed = 0.0f;
    frames(300);
    // The tender is no actor of its own; the locomotive keeps its x here.
    const f32 tender = loco_->fvalue0;
    EXPECT_GE(t.pos.x - tender, 123.0f);
    EXPECT_LE(t.pos.x - tender, 125.0f);
    EXPECT_GE(tender - car_->actor.world.position.x, 123.0f);
    EXPECT_LE(tender - car_->actor.world.position.x, 125.0f);
}

// Measures the frames between puffs at each speed. 1.0 already has the slow period of 13, and
// 0.0079 is too slow for any smoke.
TEST_F(TrainCars, SmokeEvery3At6Every7At2Every13BelowOne) {
    struct Case {
        f32 speed;
        s32 period;  // 0: none
    } cases[] = {{6.0f, 3}, {2.0f, 7}, {1.0f, 13}, {0.5f, 13}, {0.0079f, 0}};
    for (const Case& c : cases) {
        make_train();
        Train_data& t = common_data.train_data;
        t.state = mTRC_STATE_RUN_OUT;
        t.speed = c.speed;
        effects.clear();
        std::vector<s32> at;
        for (s32 n = 0; n < 60; n++) {
            // The list grows over the whole case, so only the entries added by this frame get its
            // number.
            const size_t before = effects.size();
            frames(1);
            for (size_t i = before; i < effects.size(); i++)
                if (effects[i].kind == aTR_SMOKE_EFFECT) at.push_back(n);
            t.pos.x = 2367.0f;  // stays in the area
        }
        if (c.period == 0) {
            EXPECT_TRUE(effects.empty()) << c.speed;
        } else {
            // Three puffs give at least two gaps to compare. Even at a period of 13, sixty frames
            // have room for four.
            ASSERT_GE(at.size(), 3u) << c.speed;
            for (size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], c.period) << c.speed;
            const Effect& e = effects.front();
            EXPECT_FLOAT_EQ(e.pos.x, 2367.0f + 36.0f);
            EXPECT_FLOAT_EQ(e.pos.z, 740.0f);
        }
        // The frame after the deletion lets it take effect before the next case makes a new train.
        Actor_delete(&loco_->actor);
        frames(1);
    }
}

// At the same speed and state smoke would come every 7 frames, so 30 frames are enough to show
// that the demo holds it back.
TEST_F(TrainCars, NoSmokeInATitleDemo) {
    mEv_SetTitleDemo(1);
    make_train();
    common_data.train_data.speed = 2.0f;
    common_data.train_data.state = mTRC_STATE_RUN_OUT;
    frames(30);
    EXPECT_TRUE(effects.empty());
}

TEST_F(TrainCars, DoorsSoundWhenTheyMoveButNotWhenMadeMidMovement) {
    Train_data& t = common_data.train_data;
    // Set before the train is made, so the car begins in this state and does not change into it.
    t.state = mTRC_STATE_STOPPED;
    make_train();
    frames(1);
    EXPECT_EQ(car_->action, mTRC_STATE_STOPPED);
    EXPECT_FLOAT_EQ(car_->keyframe.frame_ctrl.current, 24.0f) << "made while opening: open at once";
    EXPECT_TRUE(rec().sounds.empty());
    // Of the four changes two move the doors: DOORS_CLOSE shuts them and the second STOPPED opens
    // them. STANDING and START_OFF leave them as they are and add no sound.
    for (u8 state : {mTRC_STATE_STANDING, mTRC_STATE_DOORS_CLOSE, mTRC_STATE_START_OFF, mTRC_STATE_STOPPED}) {
        t.state = state;
        frames(2);  // the car moves before the locomotive: it follows a frame later
        EXPECT_EQ(car_->action, state);
    }
    ASSERT_EQ(rec().sounds.size(), 2u) << "closing and opening again";
    EXPECT_EQ(rec().sounds[0].num, aTR_DOOR_SE);
    EXPECT_EQ(rec().sounds[1].num, aTR_DOOR_SE);
}

TEST_F(TrainCars, CarMadeWhileClosingShowsThemClosedSilently) {
    common_data.train_data.state = mTRC_STATE_DOORS_CLOSE;
    make_train();
    frames(1);
    EXPECT_EQ(car_->action, mTRC_STATE_DOORS_CLOSE);
    // Frame 32 is the closed end of the movement, as 24 is the open one: the car goes straight to
    // it.
    EXPECT_FLOAT_EQ(car_->keyframe.frame_ctrl.current, 32.0f);
    EXPECT_TRUE(rec().sounds.empty());
}

TEST_F(TrainCars, DoorwayAttributeFollowsTheDoorsExceptInTheFirstIntro) {
    make_train();
    Train_data& t = common_data.train_data;
    // No frame has run yet, so it is the making of the car that opens the doorway. 7 is the open
    // attribute and 32 the closed one.
    EXPECT_EQ(doorway_attribute(), 7u) << "a car made at the platform";
    t.state = mTRC_STATE_DOORS_CLOSE;
    frames(2);
    EXPECT_EQ(doorway_attribute(), 32u);
    t.state = mTRC_STATE_START_OFF;
    frames(2);
    EXPECT_EQ(doorway_attribute(), 32u) << "other states leave it";

    // Standing would give 7 again, as it did when the car was made; in the first intro the doorway
    // keeps its 32.
    mEv_SetFirstIntro();
    t.state = mTRC_STATE_STANDING;
    frames(2);
    EXPECT_EQ(doorway_attribute(), 32u);
}

TEST_F(TrainCars, ThePassengerIsPinnedRidingInAndBoarding) {
    make_train();
    frames(1);
    EXPECT_TRUE(forced.empty());
    car_->ivalue2 = 1;
    // A mark that is not null, not an address to follow. It stays set to the end of the test, so
    // the second pin differs from the first by ivalue2 alone.
    car_->pvalue0 = (void*)1;
    frames(1);
    ASSERT_EQ(forced.size(), 1u);
    // Read after the frame, because the pin is measured from where the car stands once it has
    // moved.
    const xyz_t c = car_->actor.world.position;
    EXPECT_FLOAT_EQ(forced[0].pos.x, c.x + 60.0f);
    EXPECT_FLOAT_EQ(forced[0].pos.z, c.z + 20.0f);
    EXPECT_EQ(forced[0].flags, 0x2E);
    car_->ivalue2 = 0;
    frames(1);
    ASSERT_EQ(forced.size(), 2u);
    EXPECT_FLOAT_EQ(forced[1].pos.x, car_->actor.world.position.x + 2.0f);
    EXPECT_FLOAT_EQ(forced[1].pos.y, car_->actor.world.position.y + 16.0f);
    // The two pins differ in bit 0x20, which is set while riding in and clear here.
    EXPECT_EQ(forced[1].flags, 0x0E);
}

// The upper edge is exclusive: 3199 stays and 3200 goes. 1279 is past the lower edge, and state 0
// removes the train even in the middle of the area.
TEST_F(TrainCars, TheTrainGoesWhenItLeavesTheAreaOrStops) {
    struct Case {
        f32 x;
        u8 state;
        bool gone;
    } cases[] = {{2367, 5, false}, {3199, 8, false}, {3200, 8, true}, {1279, 2, true}, {2367, 0, true}};
    for (const Case& c : cases) {
        common_data.train_data.pos.x = 2367;
        // The train is made in a good place and state first, so its going is due to the change
        // that follows.
        common_data.train_data.state = 5;
        make_train();
        common_data.train_data.pos.x = c.x;
        common_data.train_data.state = c.state;
        // The car moves before the locomotive, so it may need the second frame to follow.
        frames(2);
        // Searched by item, since loco_ and car_ may no longer point at living actors.
        const bool loco_there = Actor_info_fgName_search(info(), mTRC_LOCO_ITEM, ACTOR_PART_ITEM) != nullptr;
        const bool car_there = Actor_info_fgName_search(info(), mTRC_CAR_ITEM, ACTOR_PART_ITEM) != nullptr;
        EXPECT_EQ(loco_there, !c.gone) << c.x;
        EXPECT_EQ(car_there, !c.gone) << c.x;
        if (loco_there) Actor_delete(&loco_->actor);
        if (car_there) Actor_delete(&car_->actor);
        frames(1);
    }
}

TEST_F(TrainCars, TheArrivalReadsTheCarAndSetsItsRideInFlag) {
    make_train();
    frames(1);
    EXPECT_EQ(aTRC_car_action(&car_->actor), mTRC_STATE_STANDING);
    EXPECT_EQ(aTRC_car_action(nullptr), -1);
    aTRC_car_set_ride_in(&car_->actor, 1);
    EXPECT_EQ(car_->ivalue2, 1);
    // Passes by returning: without a car there is nothing to set.
    aTRC_car_set_ride_in(nullptr, 1);
}

// Without skeletons of their own from the game data the locomotive and the
// car wear their plain shapes: once the disc fills the counts, each draws
// its own shape and no other.
TEST_F(TrainCars, EachCarWearsItsShapeUntilTheDataGivesItsOwn) {
    // The fill has to last through the drawing: with their counts at 0 the skeletons draw nothing
    // and both lists would be empty.
    building_rig::FilledShapes filled({&cKF_bs_r_obj_train1_1, &cKF_bs_r_obj_train1_3});
    make_train();
    EXPECT_EQ(building_rig::shapes_drawn(loco_, play()), std::vector<s32>{aSTR_SHAPE_TRAIN});
    EXPECT_EQ(building_rig::shapes_drawn(car_, play()), std::vector<s32>{aSTR_SHAPE_TRAIN_CAR});
}

// The locomotive's tender wears a plain shape of its own: once the map
// leads its model there, the locomotive draws both shapes.
TEST_F(TrainCars, TheTenderLeadsIntoItsShape) {
    building_rig::FilledShapes filled({&cKF_bs_r_obj_train1_1, &cKF_bs_r_obj_train1_3});
    make_train();
    {
        // The inner scope ends the lead, so the last check can show that the locomotive is back to
        // its one shape.
        building_rig::BranchModels tender({{obj_train1_2_model, aSTR_SHAPE_TENDER}});
        EXPECT_EQ(building_rig::shapes_drawn(loco_, play()),
                  (std::vector<s32>{aSTR_SHAPE_TRAIN, aSTR_SHAPE_TENDER}));
        EXPECT_EQ(building_rig::shapes_drawn(car_, play()), std::vector<s32>{aSTR_SHAPE_TRAIN_CAR});
    }
    EXPECT_EQ(building_rig::shapes_drawn(loco_, play()), std::vector<s32>{aSTR_SHAPE_TRAIN});
}

// The tender's palette is bound to segment 8 and loaded as the look-up
// table of slot 15 (sixteen colours) before its model is called.
TEST_F(TrainCars, TheTendersPaletteIsItsLookUpTable) {
    building_rig::FilledShapes filled({&cKF_bs_r_obj_train1_1, &cKF_bs_r_obj_train1_3});
    manager();
    // Season 0 selects the first row of the palettes, the one compared below.
    common_data.time.season = 0;
    make_train();
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    const Gfx* start = THA_GA_getHeadPtr(opa);
    loco_->actor.draw(&loco_->actor, play());
    const std::vector<Gfx> drawn = structure_bench::records(start, opa);
    size_t at = 0;
    while (at < drawn.size() && !(drawn[at].w0 == 0xDE000000u && drawn[at].w1 == gfx_addr(obj_train1_2_model))) at++;
    // The search stops at the end of the list when the call is missing, and the index may not be
    // used then.
    ASSERT_LT(at, drawn.size()) << "the tender's model is called";
    // The index is unsigned, so with fewer than three commands before the call, at - 3 would wrap
    // round.
    ASSERT_GE(at, 3u);
    EXPECT_EQ(drawn[at - 3].w0 & 0xFF000000u, 0xDA000000u) << "its matrix";
    // The offset 0x20 is segment 8 times four bytes.
    EXPECT_EQ(drawn[at - 2].w0, 0xDB060020u);
    EXPECT_EQ(drawn[at - 2].w1, gfx_addr(aSTR_palette_data[0][57])) << "palette 57";
    // The low 0x10 is the count of sixteen and the F before it the slot.
    EXPECT_EQ(drawn[at - 1].w0, 0xF08F0010u);
    // The load names the palette's own address, the one just bound, and not an address within the
    // segment.
    EXPECT_EQ(drawn[at - 1].w1, drawn[at - 2].w1);
}

}  // namespace
