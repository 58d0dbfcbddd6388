// The ride-off demo staging an arrival by train: slot 40 with kind 2 while
// it runs, the train asked for a demo arrival, the player pinned in the car
// until the doors stand open, the greeting waited for, the walk onto the
// platform, and the end once the station master stands still.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/controls/ac_ride_off_demo.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/m_train_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "frame/m_play.h"

#include <cstring>
#include <memory>

extern Actor_profile actor_profile_23;

using namespace actor_test;

namespace {

class RideOffDemo : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        actor_dlftbls[aROD_PROFILE_ID].profile = &actor_profile_23;
        add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        common_data.train_data = Train_data{};
        player_ = make(FAKE_PLAYER);
        // At z 760 the player is short of the point that ends the walk. Nothing here walks him, so
        // the tests set z to 840 or 900 themselves.
        player_->world.position = {1970.0f, 0.0f, 760.0f};
        mDemo_Init(play());
    }
    void TearDown() override {
        mDemo_Init(play());
        gamePT = nullptr;
        PlayFixture::TearDown();
        // The field goes last, after the base teardown, so the ground data outlives the play
        // scene.
        field_.reset();
    }
    Ride_Off_Demo_actor* make_demo() {
        return reinterpret_cast<Ride_Off_Demo_actor*>(
            Actor_info_make_actor(info(), play(), aROD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // The demo system runs before the actors, so what an actor asks of it in one frame is handled
    // in the next.
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) {
            mDemo_Main(play());
            Actor_info_call_actor(play(), info());
        }
    }
    // Compares addresses without reading through the pointer, so it may be given an actor that has
    // already been deleted. It searches the control list only.
    bool alive(const Actor* a) {
        for (Actor* x = info()->list[ACTOR_PART_CONTROL].head; x != nullptr; x = x->next)
            if (x == a) return true;
        return false;
    }
    Structure_actor* make_car(s32 action) {
        auto* car = reinterpret_cast<Structure_actor*>(make(FAKE_ITEM, mTRC_CAR_ITEM));
        car->action = action;
        return car;
    }
    Demo_clip* slot40() { return static_cast<Demo_clip*>(CLIP(CLIP_DEMO)); }
    // World positions are divided by the 40-unit cell size: 2180 and 820 give cell 54, 20.
    u32 doorway_attribute() { return mCoBG_ColAttr(*mFI_UtNum2UtCol(2180 / 40, 820 / 40)); }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    Actor* player_ = nullptr;
};

TEST_F(RideOffDemo, ArrivalTraceToTheEnd) {
    Ride_Off_Demo_actor* d = make_demo();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(slot40(), nullptr);
    EXPECT_EQ(slot40()->actor, &d->actor);
    EXPECT_EQ(slot40()->kind, aROD_DEMO_KIND);

    frames(1);
    EXPECT_EQ(common_data.train_data.request, mTRC_REQUEST_DEMO);
    EXPECT_EQ(d->arrival.step, aROD_STEP_TRAIN_BIRTH_WAIT);

    // No car: the player waits in the train.
    frames(5);
    EXPECT_EQ(d->arrival.step, aROD_STEP_TRAIN_BIRTH_WAIT);

    Structure_actor* car = make_car(mTRC_STATE_BRAKE);
    frames(1);
    EXPECT_EQ(d->arrival.step, aROD_STEP_RIDE_TRAIN);
    // The demo holds the player through the car's ivalue2: 1 while the train brakes, and 0 again
    // once it stands and the walk begins.
    EXPECT_EQ(car->ivalue2, 1) << "the car pins the player in";
    frames(5);
    EXPECT_EQ(d->arrival.step, aROD_STEP_RIDE_TRAIN);

    car->action = mTRC_STATE_STANDING;
    frames(2);
    EXPECT_EQ(d->arrival.step, aROD_STEP_WALK_ONE_UNIT) << "no station master to greet";
    EXPECT_EQ(car->ivalue2, 0);
    EXPECT_EQ(doorway_attribute(), 7u);
    // The master comes out onto the platform while the player walks.
    Actor* master = make(FAKE_NPC, 0xD00E);

    // Still short of the platform, then there but the master still walks.
    frames(3);
    EXPECT_TRUE(alive(&d->actor));
    player_->world.position.z = 840.0f;
    // Reaching the platform is not enough while a station master is moving.
    master->speed = 1.0f;
    frames(3);
    EXPECT_TRUE(alive(&d->actor));
    // Standing still is a threshold, not exactly zero: 0.0079 already counts, 1.0 does not.
    master->speed = 0.0079f;
    frames(2);
    EXPECT_FALSE(alive(&d->actor));
    EXPECT_EQ(slot40(), nullptr);
}

// Unlike the trace above, the master exists before the train stands, so the demo finds him and
// stays in the ride-off step. Nothing here performs the greeting, so greeted remains 0.
TEST_F(RideOffDemo, AStationMasterOnThePlatformIsWaitedForToGreet) {
    Ride_Off_Demo_actor* d = make_demo();
    Actor* master = make(FAKE_NPC, 0xD00E);
    make_car(mTRC_STATE_STANDING);
    frames(10);
    EXPECT_EQ(d->arrival.step, aROD_STEP_RIDE_OFF_PLAYER);
    EXPECT_EQ(d->arrival.station_master, master);
    EXPECT_EQ(d->arrival.greeted, 0);
    EXPECT_TRUE(alive(&d->actor));
}

TEST_F(RideOffDemo, WithoutAStationMasterTheArrivalStillEnds) {
    Ride_Off_Demo_actor* d = make_demo();
    make_car(mTRC_STATE_STANDING);
    frames(4);
    EXPECT_EQ(d->arrival.station_master, nullptr);
    EXPECT_EQ(d->arrival.step, aROD_STEP_WALK_ONE_UNIT);
    // With no master to wait for, the player's position alone ends the demo.
    player_->world.position.z = 900.0f;
    frames(2);
    EXPECT_FALSE(alive(&d->actor));
    EXPECT_EQ(slot40(), nullptr);
}

TEST_F(RideOffDemo, NoPlayerInTheWalkWaits) {
    Ride_Off_Demo_actor* d = make_demo();
    make_car(mTRC_STATE_STANDING);
    frames(4);
    ASSERT_EQ(d->arrival.step, aROD_STEP_WALK_ONE_UNIT);
    // The walk's end depends on the player's position, so without a player the demo neither ends
    // nor gives up its slot. player_ must not be used after this.
    Actor_delete(player_);
    frames(5);
    EXPECT_TRUE(alive(&d->actor));
    EXPECT_EQ(slot40()->kind, aROD_DEMO_KIND);
}

}  // namespace
