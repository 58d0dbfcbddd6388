// The island cottages on the structure bench: their raised ground, who
// opens the door and how (the player's knock, the villager's requests, the
// villager who turns the player away by looks), the exit records and room
// owners with and without an island or a villager, and the window lights.
#include "building_rig.h"

#include "actor/structures/ac_cottage.h"
#include "frame/m_common_data.h"
#include "player_records/m_room_type.h"
#include "services/m_controller.h"
#include "villagers/m_npc_schedule.h"

#include <cstring>
#include <memory>
#include "player_records/m_home_info_types.h"
#include "villagers/m_npc_record_types.h"

using namespace structure_bench;
using namespace building_rig;

extern Actor* mPlib_fake_force_speak_actor;
extern cKF_Skeleton_R cKF_bs_r_obj_s_myhome_i, cKF_bs_r_obj_s_house_i;  // the actor the player may be made to listen to
extern Gfx obj_s_myhome_i_window_model[2], obj_s_house_i_window_model[2];

namespace {

constexpr s32 kUx = 20, kUz = 20;
cKF_Animation_R door51 = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 51};

// The fixture works on shared globals: the profile table, the four cottage data entries,
// common_data and the room light switches. SetUp saves the profiles and data entries before
// changing them, and TearDown puts them back, so a later test sees none of these changes.
class Cottage : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        kept_[0] = actor_dlftbls[aCOT_MY_PROFILE].profile;
        kept_[1] = actor_dlftbls[aCOT_NPC_PROFILE].profile;
        actor_dlftbls[aCOT_MY_PROFILE].profile = &Cottage_My_Profile;
        actor_dlftbls[aCOT_NPC_PROFILE].profile = &Cottage_Npc_Profile;
        // The whole entry is saved, but only the skeleton and the two animations are replaced. The
        // other fields, such as the rewrite_door and ctrl_light callbacks, stay the cottage's own
        // and are what the tests run.
        for (s32 k = 0; k < 4; k++) {
            kept_data_[k] = Cottage_data_table[k];
            Cottage_data_table[k].skeleton = &bench_skeleton[0];
            Cottage_data_table[k].anime_in = &door51;
            Cottage_data_table[k].anime_out = &door51;
        }
        home_ = std::make_unique<Home_info>();
        std::memset(home_.get(), 0, sizeof(Home_info));
        // Without a call to island() a test runs with no island at all, as RaiseTheirGround does.
        common_data.island_home = nullptr;
        std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
        common_data.room_owner = 0x1234;
        // Switch 8 + n belongs to house n, so these are the switches of the four possible hosts.
        // They start off so that the player's cottage starts dark.
        for (s32 i = 8; i < 12; i++) mRmTp_IndexLightSwitchOFF(i);
    }
    void TearDown() override {
        // common_data holds a plain pointer into home_, which the fixture frees after this method,
        // so the pointer has to go first.
        common_data.island_home = nullptr;
        std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
        play()->game.pads[0].pressed.button = 0;
        play()->change_request = 0;
        for (s32 i = 8; i < 12; i++) mRmTp_IndexLightSwitchOFF(i);
        // The base teardown runs while the bench's profiles and data entries are still in place;
        // the kept ones go back last.
        BuildingBench::TearDown();
        actor_dlftbls[aCOT_MY_PROFILE].profile = kept_[0];
        actor_dlftbls[aCOT_NPC_PROFILE].profile = kept_[1];
        for (s32 k = 0; k < 4; k++) Cottage_data_table[k] = kept_data_[k];
    }
    // An island hosted by a house, with a villager of some looks (or none).
    Animal_info* island(s32 house, s32 looks) {
        common_data.island_home = home_.get();
        home_->island.host_house = house;
        Animal_info& v = home_->island.animal;
        // Negative looks mean an island without a villager: the id is zeroed, no schedule area is
        // set, and the caller gets null instead of a record.
        if (looks < 0) {
            v.id.npc_id = 0;
            return nullptr;
        }
        v.id.npc_id = 0xE0A1;
        v.id.looks = (u8)looks;
        // Tests write current_kind straight through mNPS_get_schedule_area, with no null check, so
        // the villager must have an area by the time this returns.
        mNPS_set_island_schedule_area(&v);
        return &v;
    }
    // The cottage is returned after one move, so callers see its state after that first move. A
    // failed build is reported here but does not end the test, so null can reach the caller.
    Structure_actor* cottage(bool npc) {
        Structure_actor* s = build(npc ? aCOT_NPC_ITEM : aCOT_MY_ITEM, kUx, kUz);
        EXPECT_NE(s, nullptr);
        if (s != nullptr) move(s);
        return s;
    }
    // This replaces the whole pressed word, and the tests let go of the button by hand with
    // press(false).
    void press(bool a) { play()->game.pads[0].pressed.button = a ? BUTTON_A : 0; }
    std::unique_ptr<Home_info> home_;
    Actor_profile* kept_[2];
    Cottage_data kept_data_[4];
};

TEST_F(Cottage, RaiseTheirGround) {
    rec().clear();
    Structure_actor* my = cottage(false);
    // The player's cottage writes four rows of four units, beginning one unit (40) before the
    // centre on both axes. Record 10 is row 2, column 2, hence +40 and +40, and record 0 is -40
    // and -40.
    ASSERT_EQ(rec().offsets.size(), 16u);
    const xyz_t h = centre(kUx, kUz);
    // Row dz = 1, dx = 1: the one lowered corner.
    const struct mCoBG_unit_offset corner = {100, {10, 10, 10, 0, 10}, 1};
    EXPECT_FLOAT_EQ(rec().offsets[10].pos.x, h.x + 40.0f);
    EXPECT_FLOAT_EQ(rec().offsets[10].pos.z, h.z + 40.0f);
    EXPECT_EQ(rec().offsets[10].value, aSTR_unit_offset_value(&corner));
    const struct mCoBG_unit_offset first = {100, {4, 4, 4, 4, 4}, 0};
    EXPECT_FLOAT_EQ(rec().offsets[0].pos.x, h.x - 40.0f);
    EXPECT_FLOAT_EQ(rec().offsets[0].pos.z, h.z - 40.0f);
    EXPECT_EQ(rec().offsets[0].value, aSTR_unit_offset_value(&first));
    // The actor stands half a unit off the centre of the unit it was built on, which is why the
    // knock and exit positions below are measured from its own position.
    EXPECT_FLOAT_EQ(my->actor.world.position.x, h.x + 20.0f);
    // The villager's cottage goes on the same unit next, so the first one has to be gone.
    Actor_info_delete(info(), &my->actor, play());

    rec().clear();
    cottage(true);
    ASSERT_EQ(rec().offsets.size(), 9u);
    const struct mCoBG_unit_offset raised = {100, {7, 7, 7, 7, 7}, 0};
    const struct mCoBG_unit_offset step = {100, {0, 0, 0, 0, 0}, 0};
    // Nine records make three rows of three. All are raised alike except record 1, the step, one
    // unit toward +z, the same side as this cottage's exit position.
    for (s32 i = 0; i < 9; i++) {
        EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(i == 1 ? &step : &raised)) << i;
    }
    EXPECT_FLOAT_EQ(rec().offsets[1].pos.z, h.z + 40.0f);
    EXPECT_EQ(item_at(kUx, kUz), aCOT_NPC_DOOR_ITEM);
}

TEST_F(Cottage, ThePlayersCottageTakesAKnockFromItsApproach) {
    island(2, 0);
    Structure_actor* s = cottage(false);
    const xyz_t w = s->actor.world.position;
    // Offsets count from the point 20 beyond the actor on both axes. Angles are s16 with 65536 to
    // a turn, so -24576 is -135 degrees. The accepted facings lie strictly between -180 and -90
    // degrees: -32767 and -16385 pass, -32768 and -16384 do not. The reach is no square about the
    // point, for 39.9 along x alone counts while 20 along both axes does not.
    struct Case {
        f32 dx, dz;
        s16 facing;
        bool a;
        s32 action;
    } cases[] = {
        {0, 0, -24576, true, 1},  {0, 0, -32767, true, 1}, {0, 0, -16385, true, 1}, {0, 0, -16384, true, 0},
        {0, 0, -32768, true, 0},  {0, 0, -24576, false, 0}, {39.9f, 0, -24576, true, 1}, {20.0f, 20.0f, -24576, true, 0},
        {-30.0f, -30.0f, -24576, true, 0},
    };
    for (const Case& c : cases) {
        player({w.x + 20.0f + c.dx, 0.0f, w.z + 20.0f + c.dz}, c.facing);
        press(c.a);
        // The request is cleared for each case so that one knock cannot influence the next.
        s->request = aCOT_REQUEST_NONE;
        EXPECT_EQ(Cottage_check_door_action(s, play()), c.action) << c.dx << "," << c.dz << " " << c.facing;
    }
}

TEST_F(Cottage, TheVillagerTurnsThePlayerAwayByLooks) {
    for (s32 looks = 0; looks < 6; looks++) {
        std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
        island(1, looks);
        Structure_actor* s = cottage(true);
        // Kind 2 is a schedule in which the villager does not receive, kind 1 below one in which
        // the door opens; the rest of the setup is the same for both halves.
        mNPS_get_schedule_area(&home_->island.animal)->current_kind = 2;
        // The door is found through the item in front of the player, so his position does not
        // matter here, unlike at the player's own cottage.
        player({0.0f, 0.0f, 0.0f})->forward_item = aCOT_NPC_DOOR_ITEM;
        press(true);
        mPlib_fake_force_speak_actor = &s->actor;
        move(s);
        press(false);
        mPlib_fake_force_speak_actor = nullptr;
        EXPECT_EQ(s->action, aCOT_CLOSED);
        EXPECT_NE(s->request, aCOT_REQUEST_PL_IN) << "the door does not open";
        // The speech is asked for during the move, and the demo system has to run a frame before
        // its kind and message can be read.
        mDemo_frame(play());
        const mDemo_Info* demo = mDemo_Get_info();
        EXPECT_EQ(demo->kind, mDemo_TYPE_SPEAK);
        // The messages lie in a row by looks, so looks 3 gives the base number plus 3.
        EXPECT_EQ(demo->msg_num, aCOT_GO_OUT_MSG + looks);
        // The speech is ended here so that it cannot stand in the way of the door demo asked for
        // next.
        mDemo_Init(play());
        // At home and receiving: the door demo is asked for.
        mNPS_get_schedule_area(&home_->island.animal)->current_kind = 1;
        s->action = aCOT_CLOSED;
        press(true);
        // The check is called directly, not through a move, so that the request it leaves can be
        // read before the cottage acts on it.
        EXPECT_EQ(Cottage_check_door_action(s, play()), 1);
        press(false);
        EXPECT_EQ(s->request, aCOT_REQUEST_PL_IN);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(Cottage, TheVillagersRequestsOpenTheDoorWithItsSounds) {
    island(1, 2);
    Structure_actor* s = cottage(true);
    // Each sound is a pair of the move it was heard on and its number. By the rule below, move 18
    // is animation frame 10, since 2 * (10 - 1) = 18, and move 98 is frame 50.
    struct Case {
        s32 request, action;
        std::vector<std::pair<s32, u16>> sounds;
    } cases[] = {
        // Half a frame a move from frame 1: frame f is passed on move 2 (f - 1).
        {aCOT_REQUEST_NPC_IN, aCOT_OPEN_IN, {{18, 6}, {26, 7}, {68, 8}, {98, 9}}},
        {aCOT_REQUEST_NPC_OUT, aCOT_OPEN_NPC_OUT, {{2, 6}, {14, 7}, {64, 8}, {78, 9}}},
    };
    for (const Case& c : cases) {
        s->request = c.request;
        // This move only takes up the request; counting starts with the one after it.
        move(s);
        EXPECT_EQ(s->action, c.action);
        std::vector<std::pair<s32, u16>> trace;
        // The 51 frames of door51 are through on move 100 by the same rule, so 120 leaves room and
        // still ends the loop if the door were to stay open.
        for (s32 f = 1; f <= 120 && s->action != aCOT_CLOSED; f++) {
            // Clearing before each move ties a sound to the move that made it.
            rec().sounds.clear();
            move(s);
            for (const Sound& snd : rec().sounds) trace.push_back({f, snd.num});
        }
        EXPECT_EQ(s->action, aCOT_CLOSED);
        EXPECT_EQ(s->request, aCOT_REQUEST_NONE);
        EXPECT_EQ(trace, c.sounds) << c.request;
    }
}

TEST_F(Cottage, ExitRecordsAndRoomOwners) {
    // The expected owner differs from one case to the next, and the first differs from the 0x1234
    // set in SetUp, so a callback that left the owner alone would fail in any case. House -1 is an
    // island without a host, which gives owner 0 just as no island does.
    struct Case {
        bool npc;
        s32 house, looks;  // house -2: no island
        u16 owner;
    } cases[] = {
        {false, -2, 0, 0},       {false, 3, 0, 3},    {false, -1, 0, 0},
        {true, -2, 0, 0xFFFF},   {true, 1, 4, 0xE0A1}, {true, 1, -1, 0xFFFF},
    };
    for (const Case& c : cases) {
        common_data.island_home = nullptr;
        if (c.house != -2) island(c.house, c.looks);
        Structure_actor* s = cottage(c.npc);
        Cottage_data_get(s)->rewrite_door(s, play());
        EXPECT_EQ(common_data.room_owner, c.owner) << c.npc << " " << c.house;
        const Door_data& d = common_data.structure_exit_door_data;
        EXPECT_EQ(d.direction, c.npc ? 0 : 1);
        EXPECT_EQ(d.arg, 2);
        EXPECT_EQ(d.door_actor, c.npc ? aCOT_NPC_ITEM : aCOT_MY_ITEM);
        const xyz_t w = s->actor.world.position;
        // The record keeps whole s16 coordinates, and the cast drops the fraction: 888.29 is
        // stored as 888.
        EXPECT_EQ(d.pos[0], (s16)(c.npc ? w.x : w.x + 48.29f));
        EXPECT_EQ(d.pos[2], (s16)(c.npc ? w.z + 60.0f : w.z + 48.29f));
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(Cottage, ACottageWithoutItsVillagerStaysShutAndDark) {
    island(1, -1);
    Structure_actor* s = cottage(true);
    // 70000 is past 64800, when an inhabited cottage lights up, so the darkness can only come from
    // the missing villager.
    common_data.time.now_sec = 70000;
    player({0.0f, 0.0f, 0.0f})->forward_item = aCOT_NPC_DOOR_ITEM;
    press(true);
    EXPECT_EQ(Cottage_check_door_action(s, play()), 0);
    // The light moves by about 0.02 a step, so sixty frames would show clearly if it were rising.
    frames(s, 60);
    EXPECT_FLOAT_EQ(s->fvalue0, 0.0f);
}

TEST_F(Cottage, WindowsByNightAndSwitch) {
    Animal_info* v = island(2, 1);
    Structure_actor* npc = cottage(true);
    // The times are seconds of the day: the windows are lit from 18:00:00 (64800) through 5:00:00
    // (18000), both included. The last two cases are at night but dark, one because the villager's
    // schedule is of kind 2, the other because he is asking to go out.
    struct Case {
        s32 now, kind, request;
        f32 aim;
    } cases[] = {{18000, 1, 0, 1.0f}, {18001, 1, 0, 0.0f}, {64799, 1, 0, 0.0f}, {64800, 1, 0, 1.0f},
                 {70000, 2, 0, 0.0f}, {70000, 1, aCOT_REQUEST_NPC_OUT, 0.0f}};
    for (const Case& c : cases) {
        common_data.time.now_sec = c.now;
        mNPS_get_schedule_area(v)->current_kind = (u8)c.kind;
        npc->request = c.request;
        // Starting at the opposite end makes the direction of the single step visible: up from 0
        // to about 0.0195, or down from 1 to about 0.9805.
        npc->fvalue0 = 1.0f - c.aim;
        Cottage_data_get(npc)->ctrl_light(npc);
        EXPECT_NEAR(npc->fvalue0, c.aim == 1.0f ? 0.019532442f : 1.0f - 0.019532442f, 1e-6f) << c.now;
    }
    npc->request = 0;
    Structure_actor* my = cottage(false);
    EXPECT_FLOAT_EQ(my->fvalue0, 0.0f);
    // The host is house 2, so its switch is 10. This light jumps to full in one move, where the
    // villager's fades.
    mRmTp_IndexLightSwitchON(8 + 2);
    move(my);
    EXPECT_FLOAT_EQ(my->fvalue0, 1.0f);
    // The switch is still on here, yet without an island there is no host to read it for, and the
    // light goes out.
    common_data.island_home = nullptr;
    move(my);
    EXPECT_FLOAT_EQ(my->fvalue0, 0.0f);
}

// Without skeletons of their own from the game data the player's and the
// villager's cottage wear their plain shapes, and their windows (their own
// lists) hang on the skeleton's seventh joint: once the disc fills the
// counts, each draws its own shape and its own windows, and no other. The
// windows go to the shadow list in the light's colour, their strength (the
// colour's level) following the light: none by day, 120 at full light.
TEST_F(Cottage, EachWearsItsShapeAndItsOwnLitWindows) {
    // This undoes the bench skeleton and animations from SetUp, so the cottages draw with their
    // own data.
    for (s32 k = 0; k < 4; k++) Cottage_data_table[k] = kept_data_[k];
    FilledShapes filled({&cKF_bs_r_obj_s_myhome_i, &cKF_bs_r_obj_s_house_i});
    island(0, 1);
    Graph* g = play()->game.graph;
    for (bool npc : {false, true}) {
        for (f32 light : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "npc " << npc << " light " << light);
            Structure_actor* s = cottage(npc);
            ASSERT_NE(s, nullptr);
            s->fvalue0 = light;
            // The head of the shadow list is noted before drawing, so the records read back are
            // just those added by this draw.
            const Gfx* shadow = THA_GA_getHeadPtr(gfx_buf_shadow(g));
            EXPECT_EQ(shapes_drawn(s, play()), (std::vector<s32>{npc ? aSTR_SHAPE_COTTAGE_NPC : aSTR_SHAPE_COTTAGE_MY}));
            // Each window call comes after the light's colour.
            const std::vector<Gfx> list = records(shadow, gfx_buf_shadow(g));
            const Gfx* window = npc ? obj_s_house_i_window_model : obj_s_myhome_i_window_model;
            s32 calls = 0;
            // A masked byte can never be 0xFFFF, so a window call with no colour before it fails
            // for either light.
            u64 level = 0xFFFF;
            for (const Gfx& c : list) {
                // 0xFA is the set-primitive-colour command, whose low byte in the first word is
                // the level, and 0xDE calls another display list by the address in the second
                // word.
                if ((c.w0 & 0xFF000000u) == 0xFA000000u) level = c.w0 & 0xFF;
                if (c.w0 == 0xDE000000u && c.w1 == gfx_addr(window)) {
                    calls++;
                    EXPECT_EQ(level, light > 0.0f ? 120u : 0u);
                }
            }
            // One draw calls the same window list twice.
            EXPECT_EQ(calls, 2);
            const Gfx* other = npc ? obj_s_myhome_i_window_model : obj_s_house_i_window_model;
            for (const Gfx& c : list) EXPECT_FALSE(c.w0 == 0xDE000000u && c.w1 == gfx_addr(other));
            Actor_info_delete(info(), &s->actor, play());
        }
    }
    // A skeleton that stops short of the windows' joint draws none.
    cKF_bs_r_obj_s_myhome_i.num_joints = 6;
    Structure_actor* s = cottage(false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(shapes_drawn(s, play()), std::vector<s32>{aSTR_SHAPE_COTTAGE_MY});
    Actor_info_delete(info(), &s->actor, play());
}

}  // namespace
