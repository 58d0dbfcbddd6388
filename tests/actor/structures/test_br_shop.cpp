// The broker's tent on the structure bench: its door at construction by the
// sale and its end, the door through the scene (open to the end, or shut
// once over when the player came out of it), the shut-door talk, the walk
// in, the night glow, the raised ground and the sold-out mark.
#include "building_rig.h"

#include "actor/event_ctrl/ac_broker_design.h"
#include "actor/structures/ac_br_shop.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"

#include <cstring>

using namespace structure_bench;
using namespace building_rig;

extern Actor_profile actor_profile_54;

namespace {

constexpr s32 kUx = 20;
constexpr s32 kUz = 20;
// The ends of a sale already over and of one still running, on either side of the 2050 that SetUp
// puts on the clock.
const lbRTC_time kPast = {0, 0, 18, 1, 0, 1, 2001};
const lbRTC_time kFuture = {0, 0, 18, 1, 0, 1, 2099};

s32 g_sale = 1;
// Answers for the sale's event alone; any other event code reads as not running.
s32 fake_event(u32 code) { return code == aBRS_SALE_EVENT ? g_sale : 0; }

cKF_Animation_R door17 = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 17};

// By default the sale is running and its end lies ahead. A test changes g_sale, the record's end
// or the player's place, then makes the tent; the order matters, since the tent looks at all three
// while it is being made.
class BrokerTent : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        actor_dlftbls[aBRS_PROFILE].profile = &actor_profile_54;
        // The family is a shared global, so a whole copy is kept before its skeletons and door
        // animations are swapped for the bench's, and TearDown writes it back.
        saved_ = aBRS_family;
        aBRS_family.skeleton[0] = aBRS_family.skeleton[1] = &bench_skeleton[0];
        aBRS_family.door_anime[0] = aBRS_family.door_anime[1] = &door17;
        aBRS_check_event = fake_event;
        g_sale = 1;
        std::memset(aBRD_record(), 0, sizeof(Broker_record));
        aBRD_record()->end = kFuture;
        common_data.time.now_time = {0, 0, 12, 1, 0, 1, 2050};
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
    }
    void TearDown() override {
        aBRS_family = saved_;
        aBRS_check_event = mEv_CheckEvent;
        std::memset(aBRD_record(), 0, sizeof(Broker_record));
        BuildingBench::TearDown();
    }
    Structure_actor* tent() {
        Structure_actor* s = build(aBRS_ITEM, kUx, kUz);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The player on the exit point, or well away from the tent.
    void on_exit(bool yes) {
        const xyz_t c = centre(kUx, kUz);
        // The exit point is 100 in front of the tent's centre, the same distance the tent writes
        // into its exit data when the player goes in.
        player(yes ? xyz_t{c.x, 0.0f, c.z + 100.0f} : xyz_t{c.x + 300.0f, 0.0f, c.z + 300.0f});
    }
    Structure_family saved_;
};

TEST_F(BrokerTent, TheDoorAtConstructionFollowsTheSale) {
    struct Case {
        bool exit, sale, over;
        // The flag is 0 only for a tent made open with the player elsewhere. A player on the exit
        // point finds the door open even with the sale over. The open check gives 2 while the sale
        // runs and its end is ahead, otherwise 1.
        s32 action, flag, open;
    } cases[] = {
        {false, true, false, aBRS_OPEN_WAIT, 0, 2},   {false, true, true, aBRS_CLOSE_WAIT, 1, 1},
        {false, false, false, aBRS_CLOSE_WAIT, 1, 1}, {true, true, false, aBRS_OPEN_WAIT, 1, 2},
        {true, true, true, aBRS_OPEN_WAIT, 1, 1},      {true, false, false, aBRS_OPEN_WAIT, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exit << c.sale << c.over);
        on_exit(c.exit);
        g_sale = c.sale;
        aBRD_record()->end = c.over ? kPast : kFuture;
        Structure_actor* s = tent();
        EXPECT_EQ(s->action, c.action);
        EXPECT_EQ(s->ivalue2, c.flag);
        EXPECT_EQ(aBRS_open_check(s), c.open);
        EXPECT_FLOAT_EQ(s->actor.talk_distance, 80.0f);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(BrokerTent, OpenForTheSceneOrShutOnceOverWhenComingOut) {
    // Made during the sale: stays open after the end passes.
    on_exit(false);
    Structure_actor* s = tent();
    move(s);
    aBRD_record()->end = kPast;
    // This tent was made with flag 0, so the passing of the end does not shut it. The one made
    // below with the player on the exit point has flag 1 and does shut.
    frames(s, 3);
    EXPECT_EQ(s->action, aBRS_OPEN_WAIT);
    Actor_info_delete(info(), &s->actor, play());
    // Coming out: open, then shut once the end has passed.
    aBRD_record()->end = kFuture;
    on_exit(true);
    s = tent();
    move(s);
    // The player leaves the exit point while the end is still ahead, which shows that stepping
    // away does not shut the door by itself.
    on_exit(false);
    move(s);
    EXPECT_EQ(s->action, aBRS_OPEN_WAIT);
    aBRD_record()->end = kPast;
    move(s);
    EXPECT_EQ(s->action, aBRS_CLOSE_DOOR);
    frames(s, 40);
    EXPECT_EQ(s->action, aBRS_CLOSE_WAIT);
    // A sale running again before its end opens the shut door.
    aBRD_record()->end = kFuture;
    s->ivalue2 = 0;
    move(s);
    EXPECT_EQ(s->action, aBRS_OPEN_DOOR);
}

TEST_F(BrokerTent, TheShutDoorTalksWithinItsAngle) {
    g_sale = 0;
    on_exit(false);
    Structure_actor* s = tent();
    move(s);
    struct Case {
        s16 angle;
        s32 msg;
    } cases[] = {{0, aBRS_SHUT_MESSAGE}, {0x1FFF, aBRS_SHUT_MESSAGE}, {-0x1FFF, aBRS_SHUT_MESSAGE}, {0x2000, -1},
                 {-0x2000, -1}};
    const xyz_t w = s->actor.world.position;
    for (const Case& c : cases) {
        // He stands 60 in front, inside the talk distance of 80, and faces the tent. Only the
        // angle set next varies: 0x2000 is 45 degrees and is refused, 0x1FFF is accepted.
        player({w.x, 0.0f, w.z + 60.0f}, (s16)0x8000);
        s->actor.player_angle_y = c.angle;
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(chosen_talk(&s->actor), c.msg) << c.angle;
    }
}

TEST_F(BrokerTent, TheWalkInTakesAPlayerFacingTheDoorNearItsFront) {
    on_exit(false);
    Structure_actor* s = tent();
    move(s);
    const xyz_t w = s->actor.world.position;
    struct Case {
        f32 dx, dz;
        s32 facing;
        s32 walks;
    } cases[] = {
        {0, 0, (s16)0x8000, 1}, {0, 0, 0x6001, 1},      {0, 0, (s16)0x9FFF, 1}, {0, 0, 0x6000, 0},
        {0, 0, (s16)0xA000, 0}, {28.2f, 0, (s16)0x8000, 1}, {0, 28.3f, (s16)0x8000, 0},
    };
    for (const Case& c : cases) {
        player({w.x + c.dx, 5.0f, w.z + 60.0f + c.dz}, (s16)c.facing);
        // Emptied before each move, so the count is that of one frame.
        door_walks().clear();
        move(s);
        ASSERT_EQ((s32)door_walks().size(), c.walks) << c.dx << "," << c.dz << " " << c.facing;
        if (c.walks) {
            EXPECT_FLOAT_EQ(door_walks()[0].pos.x, w.x);
            // The height is the player's own, while x and z are the tent's door point, wherever he
            // stood.
            EXPECT_FLOAT_EQ(door_walks()[0].pos.y, 5.0f);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.z, w.z + 64.0f);
            EXPECT_EQ(door_walks()[0].angle, (s16)0x8000);
            EXPECT_EQ(door_walks()[0].type, 1);
        }
        EXPECT_EQ(s->action, aBRS_OPEN_WAIT);
    }
}

TEST_F(BrokerTent, GoingInWritesTheExitAndChangesScene) {
    on_exit(false);
    Structure_actor* s = tent();
    move(s);
    const xyz_t w = s->actor.world.position;
    player({w.x, 0.0f, w.z + 64.0f}, (s16)0x8000);
    // Naming the tent as the door being used makes its next move do the scene change; the label is
    // set for that one move only.
    door_label() = s;
    move(s);
    door_label() = nullptr;
    const Door_data& d = common_data.structure_exit_door_data;
    // The way out leads back to the scene the player is leaving now, to the point 100 in front of
    // the tent.
    EXPECT_EQ(d.next_scene, play()->scene_no);
    EXPECT_EQ(d.direction, 0);
    EXPECT_EQ(d.arg, 3);
    EXPECT_EQ(d.pos[0], (s16)w.x);
    EXPECT_EQ(d.pos[1], (s16)w.y);
    EXPECT_EQ(d.pos[2], (s16)(w.z + 100.0f));
    EXPECT_EQ(d.door_actor, aBRS_ITEM);
    EXPECT_EQ(d.wipe_type, 1);
    // The scene is stored one higher than in the tent's own door table.
    EXPECT_EQ(common_data.door_data.next_scene, aBRS_br_shop_door_data.next_scene + 1);
    play()->change_request = 0;
}

TEST_F(BrokerTent, GlowsByNightUnlessShut) {
    struct Case {
        s32 now;
        bool sale;
        // Times are seconds of the day: 64800 is 18:00 and 18000 is 05:00. Night runs over
        // midnight, from 18:00 on or before 05:00, and a shut tent stays dark even at 70000.
        bool lit;
    } cases[] = {{64799, true, false}, {64800, true, true}, {17999, true, true}, {18000, true, false},
                 {70000, false, false}};
    for (const Case& c : cases) {
        common_data.time.now_sec = c.now;
        g_sale = c.sale;
        on_exit(false);
        Structure_actor* s = tent();
        EXPECT_FLOAT_EQ(s->fvalue0, c.lit ? 1.0f : 0.0f) << c.now << " " << c.sale;
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(BrokerTent, RaisesItsGroundFlat) {
    rec().clear();
    on_exit(false);
    tent();
    ASSERT_EQ(rec().offsets.size(), 9u);
    const struct mCoBG_unit_offset flat = {100, {9, 9, 9, 9, 9}, 0};
    const xyz_t home = centre(kUx, kUz);
    // Units are laid row by row from +z to -z, with x running fastest: entry 5 is x +40, z 0.
    const s16 xs[3] = {-40, 0, 40}, zs[3] = {40, 0, -40};
    for (s32 i = 0; i < 9; i++) {
        EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(&flat));
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x + xs[i % 3]);
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z + zs[i / 3]);
    }
}

}  // namespace
