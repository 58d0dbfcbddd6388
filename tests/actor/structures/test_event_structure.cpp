// The site structures (summer camp tent, fortune-teller's wagon, snow hut)
// on the structure bench: raised ground, the unit in front of the door,
// their life bound to the player's block, night, the walk-in doors, the
// wagon's door and shut-door talk, and their exit records.
#include "building_rig.h"

#include "actor/structures/ac_buggy.h"
#include "actor/structures/ac_kamakura.h"
#include "actor/structures/ac_tent.h"
#include "camera_events/m_event.h"
#include "pc_settings.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "villagers/m_post_office.h"

#include <cstring>

namespace play_rec {
// A running count, so ExitRecords reads it before an exit and expects exactly one more afterwards.
extern s32 music_wipes;
}

using namespace structure_bench;
using namespace building_rig;

namespace {

// The kinds index the item, door item, expected ground, glow and walk angle tables below, so those
// tables must keep this order and length.
enum { TENT = 0, WAGON = 1, HUT = 2, KINDS = 3 };
const u16 kItem[KINDS] = {0x5849, 0x5827, 0x5829};
// What the home unit holds after the structure's first move. Each value is the structure's own
// item plus 0x98F1, as in 0x5849 + 0x98F1 = 0xF13A.
const u16 kDoorItem[KINDS] = {0xF13A, 0xF118, 0xF11A};
// Blocks are 16 units wide, so unit 20 lies in block 1 (20 / 16 = 1). SetUp puts the player in
// that same block; a home unit outside it would make the structures go on their first move.
constexpr s32 kUx = 20;
constexpr s32 kUz = 20;

s32 g_open = 1;
// Stands in for mEv_CheckEvent through the wagon's hook, so a test opens or shuts the wagon by
// g_open alone. Other event codes read as not running.
s32 fake_event(u32 code) { return code == aBGY_OPEN_EVENT ? g_open : 0; }

// The door animation the wagon plays on the bench. The 32 frame counts in
// WagonDoorCycleAndShutTalk are measured with it and depend on its length.
cKF_Animation_R door17 = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 17};

// Lends the wagon bench data for one test at a time. The wagon's family record and its event hook
// are globals, so SetUp replaces them and TearDown puts them back; otherwise later tests in the
// same program would run with the bench skeleton and the fake event.
class SiteStructure : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        // The copy must be taken before the next lines overwrite the family, or TearDown would
        // restore the bench data.
        saved_ = aBGY_family;
        aBGY_family.skeleton[0] = aBGY_family.skeleton[1] = &bench_skeleton[0];
        aBGY_family.door_anime[0] = aBGY_family.door_anime[1] = &door17;
        aBGY_check_event = fake_event;
        g_open = 1;
        // The tests read the first lost and found slots directly, so they have to start empty.
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        // The structures stand in block (1, 1); so does the player.
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
    }
    void TearDown() override {
        aBGY_family = saved_;
        aBGY_check_event = mEv_CheckEvent;
        BuildingBench::TearDown();
    }
    // Builds one structure by kind, on the common home unit unless told otherwise. It uses EXPECT
    // because gtest's ASSERT macros need a function returning void, so after a failed build the
    // caller still gets the null.
    Structure_actor* site(s32 kind, s32 ux = kUx, s32 uz = kUz) {
        Structure_actor* s = build(kItem[kind], ux, uz);
        EXPECT_NE(s, nullptr);
        return s;
    }
    Structure_family saved_;
};

// One expected ground unit: its offset from the home unit's centre (neighbouring units are 40
// apart) and its five heights. The tables fit the order centre, (-x,-z), (-x,+z), (+x,+z),
// (+x,-z): the wagon's unit at (-40, 40) has its 0 in h[2], its outer corner. The slate flag is 1
// just for units with such a cut corner.
struct GroundUnit {
    s16 x, z;
    s8 h[5];
    u8 slate;
};
// Packs through the structures' own function, so a mismatch points to the heights or the slate
// flag and not to the layout of the packed value.
u64 packed(const GroundUnit& u) {
    const struct mCoBG_unit_offset r = {100, {u.h[0], u.h[1], u.h[2], u.h[3], u.h[4]}, u.slate};
    return aSTR_unit_offset_value(&r);
}

}  // namespace

// Offsets are compared by index, so the order in which a structure sets its ground counts as well.
// The wagon goes from the front row (z + 40) to the back, the tent and the hut from back to front.
TEST_F(SiteStructure, RaisedGroundAndDoorMarker) {
    const std::vector<GroundUnit> tent = {
        {-40, -40, {3, 1, 1, 7, 7}, 0}, {0, -40, {10, 10, 10, 10, 10}, 0}, {40, -40, {3, 7, 7, 1, 1}, 0},
        {-40, 0, {3, 1, 1, 7, 7}, 0},   {0, 0, {10, 10, 10, 10, 10}, 0},   {40, 0, {3, 7, 7, 1, 1}, 0},
        {-40, 40, {3, 3, 3, 3, 3}, 0},  {0, 40, {10, 10, 10, 10, 10}, 0},  {40, 40, {3, 3, 3, 3, 3}, 0},
    };
    const std::vector<GroundUnit> wagon = {
        {-40, 40, {8, 8, 0, 8, 8}, 1},  {0, 40, {8, 8, 8, 8, 8}, 0},  {40, 40, {8, 8, 8, 0, 8}, 1},
        {-40, 0, {8, 8, 8, 8, 8}, 0},   {0, 0, {8, 8, 8, 8, 8}, 0},   {40, 0, {8, 8, 8, 8, 8}, 0},
        {-40, -40, {8, 0, 8, 8, 8}, 1}, {0, -40, {8, 8, 8, 8, 8}, 0}, {40, -40, {8, 8, 8, 8, 0}, 1},
    };
    const std::vector<GroundUnit> hut = {
        {-40, -40, {6, 0, 6, 6, 6}, 1}, {0, -40, {6, 6, 6, 6, 6}, 0}, {40, -40, {6, 6, 6, 6, 0}, 1},
        {-40, 0, {6, 6, 6, 6, 6}, 0},   {0, 0, {8, 8, 8, 8, 8}, 0},   {40, 0, {6, 6, 6, 6, 6}, 0},
        {-40, 40, {6, 6, 0, 6, 6}, 1},  {0, 40, {6, 6, 6, 6, 6}, 0},  {40, 40, {6, 6, 6, 0, 6}, 1},
    };
    const std::vector<GroundUnit>* want[KINDS] = {&tent, &wagon, &hut};
    const xyz_t home = centre(kUx, kUz);
    for (s32 k = 0; k < KINDS; k++) {
        SCOPED_TRACE(k);
        // The recorder keeps adding up, so the previous kind's nine units must go before the build
        // that records this kind's.
        rec().clear();
        Structure_actor* s = site(k);
        ASSERT_EQ(rec().offsets.size(), want[k]->size());
        for (size_t i = 0; i < want[k]->size(); i++) {
            const GroundUnit& u = (*want[k])[i];
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x + u.x);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z + u.z);
            EXPECT_EQ(rec().offsets[i].value, packed(u));
        }
        EXPECT_FLOAT_EQ(s->actor.world.position.x, home.x);
        EXPECT_FLOAT_EQ(s->actor.world.position.z, home.z);
        move(s);
        EXPECT_EQ(item_at(kUx, kUz), kDoorItem[k]);
        Actor_info_delete(info(), &s->actor, play());
    }
}

// The unit two rows in front of home is taken when the structure is built, with no move needed. It
// reads 0xFFFF while the structure stands and 0 once it is deleted; the old item does not come
// back to the field.
TEST_F(SiteStructure, UnitInFrontIsClearedWhileItStands) {
    const u16 dig = 42;
    const struct {
        u16 item;
        u16 kept;  // what the lost and found holds afterwards (0 nothing)
    } cases[] = {
        {0x2100, 0x2100},                              // an item lying there
        {dig, bg_item_fg_sub_dig2take_conv(dig)},      // a dig spot: what digging it yields
        {92, bg_item_fg_sub_dig2take_conv(92)},
        {0xA008, 0},                                   // a snowman just goes
        {0, 0},                                        // nothing there
    };
    for (s32 k = 0; k < KINDS; k++) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << k << " item " << c.item);
            // Emptied for each case, since an item kept from the case before would still be in
            // slot 0.
            std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
            field_->item(kUx, kUz + 2, c.item);
            Structure_actor* s = site(k);
            EXPECT_EQ(item_at(kUx, kUz + 2), 0xFFFF);
            EXPECT_EQ(Save_Get(police_box)[0], c.kept);
            // The second slot stays empty, so the item was handed in once and not twice.
            EXPECT_EQ(Save_Get(police_box)[1], 0);
            Actor_info_delete(info(), &s->actor, play());
            EXPECT_EQ(item_at(kUx, kUz + 2), 0);
        }
    }
    // At the field's edge there is no unit in front: nothing taken, no fault.
    for (s32 k = 0; k < KINDS; k++) {
        // Home is the field's last row, so two rows on is outside the field. Slot 0 is already
        // empty here because the last case above clears the box and lays nothing.
        Structure_actor* s = site(k, kUx, kBlocksZ * 16 - 1);
        EXPECT_EQ(Save_Get(police_box)[0], 0);
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Leaving the block by x or by z removes the structure, except while one of the three scroll demos
// runs or blocks are drawn seamlessly. A door demo does not hold it.
TEST_F(SiteStructure, GoesWhenThePlayerLeavesItsBlock) {
    const struct {
        s32 px, pz;     // the player's block
        s32 demo;       // a demo of the player's, 0 none
        s32 seamless;   // seamless block drawing
        bool stays;
    } cases[] = {
        {1, 1, 0, 0, true},  {2, 1, 0, 0, false}, {1, 2, 0, 0, false}, {2, 1, mDemo_TYPE_SCROLL, 0, true},
        {2, 1, mDemo_TYPE_SCROLL2, 0, true}, {2, 1, mDemo_TYPE_SCROLL3, 0, true}, {2, 1, mDemo_TYPE_DOOR, 0, false},
        {2, 1, 0, 1, true},
    };
    // The setting is global to the program, so its value is kept here and put back right after the
    // one move that needs the change.
    const s32 seamless = g_pc_settings.seamless_blocks;
    for (s32 k = 0; k < KINDS; k++) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << k << " block " << c.px << "," << c.pz << " demo " << c.demo);
            Structure_actor* s = site(k);
            ASSERT_EQ(s->actor.block_x, 1);
            ASSERT_EQ(s->actor.block_z, 1);
            Player_actor* p = player({0, 0, 0}, 0);
            if (c.demo != 0) {
                mDemo_Request(c.demo, &p->actor, nullptr);
                // A requested demo is taken up by the demo frame, so the frame has to run before
                // the structure looks for it.
                mDemo_frame(play());
                ASSERT_TRUE(mDemo_Check(c.demo, &p->actor));
            }
            play()->block_table.block_x = c.px;
            play()->block_table.block_z = c.pz;
            g_pc_settings.seamless_blocks = c.seamless;
            // Makes sure the setting really took effect; without this a row could pass or fail for
            // the wrong reason.
            ASSERT_EQ(mFI_SeamlessActive(), c.seamless);
            move(s);
            g_pc_settings.seamless_blocks = seamless;
            // A structure that has gone is known by its cleared move procedure.
            EXPECT_EQ(s->actor.move != nullptr, c.stays);
            mDemo_Init(play());
            play()->block_table.block_x = 1;
            play()->block_table.block_z = 1;
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

TEST_F(SiteStructure, GlowByNight) {
    // The seconds sit on either side of 5:00 (18000), 6:00 (21600) and 18:00 (64800). The tent and
    // the wagon go dark at 5:00, the hut an hour later, and they light up at 18:00.
    const s32 secs[] = {17999, 18000, 21599, 21600, 64799, 64800};
    const s32 want[KINDS][6] = {{1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {1, 1, 1, 0, 0, 1}};
    for (s32 k = 0; k < KINDS; k++) {
        for (size_t i = 0; i < 6; i++) {
            SCOPED_TRACE(testing::Message() << k << " t " << secs[i]);
            // The clock is set before the build because the starting light is chosen there: fully
            // on or fully off, with no fade.
            common_data.time.now_sec = secs[i];
            Structure_actor* s = site(k);
            EXPECT_FLOAT_EQ(s->fvalue0, want[k][i] ? 1.0f : 0.0f);
            // The light follows the clock by its steps.
            common_data.time.now_sec = want[k][i] ? 43200 : 0;
            // The clock has just jumped to noon for a lit structure or to midnight for a dark one.
            // One move shifts the light by a single step, so 1.0 becomes about 0.98047 instead of
            // dropping to 0.
            move(s);
            EXPECT_NEAR(s->fvalue0, want[k][i] ? 1.0f - 0.019532442f : 0.019532442f, 1e-6f);
            Actor_info_delete(info(), &s->actor, play());
        }
    }
    EXPECT_EQ(aKKR_night(21599), 1);
    EXPECT_EQ(aKKR_night(21600), 0);
}

// The player must be less than 40 from the point in front of the door (39.9 walks, 40.0 does not)
// and turned less than 0x2000, or 45 degrees, from 0x8000. Both limits are exclusive: 0x6001 and
// 0x9FFF walk, 0x6000 and 0xA000 do not.
TEST_F(SiteStructure, WalkInDoorsOfTentAndHut) {
    const struct {
        s32 kind;
        f32 dx, dz;  // from (x, z + 40)
        s32 facing;
        s32 walks;
    } cases[] = {
        {TENT, 0, 0, (s16)0x8000, 1},   {TENT, 0, 0, 0x6001, 1},      {TENT, 0, 0, (s16)0x9FFF, 1},
        {TENT, 0, 0, 0x6000, 0},        {TENT, 0, 0, (s16)0xA000, 0}, {TENT, 39.9f, 0, (s16)0x8000, 1},
        {TENT, 0, 40.0f, (s16)0x8000, 0}, {HUT, 0, 0, (s16)0x8000, 1}, {HUT, 0, 0, 0x6000, 0},
        {HUT, 0, 0, (s16)0xA000, 0},    {HUT, -39.9f, 0, 0x6001, 1},  {HUT, 0, -40.0f, (s16)0x8000, 0},
    };
    // The hut's walk angle is one step off the tent's. The wagon's 0 only fills its place, as no
    // case here uses it.
    const s16 angle[KINDS] = {(s16)0x8000, 0, (s16)0x8001};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.dx << "," << c.dz << " facing " << c.facing);
        Structure_actor* s = site(c.kind);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x + c.dx, 5.0f, w.z + 40.0f + c.dz}, (s16)c.facing);
        door_walks().clear();
        move(s);
        // An ASSERT, because the checks below read the first entry.
        ASSERT_EQ((s32)door_walks().size(), c.walks);
        if (c.walks) {
            // The walk is lined up on the structure's x even when the player stands 39.9 to the
            // side, while its height is the player's own 5.
            EXPECT_FLOAT_EQ(door_walks()[0].pos.x, w.x);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.y, 5.0f);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.z, w.z + 68.0f);
            EXPECT_EQ(door_walks()[0].angle, angle[c.kind]);
            EXPECT_EQ(door_walks()[0].type, 1);
        }
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(SiteStructure, ExitRecords) {
    const struct {
        s32 kind;
        f32 ez;
        s32 scene;
        s16 entry_x, entry_z;
    } cases[] = {{TENT, 86, 51, 120, 220}, {HUT, 86, 31, 160, 300}, {WAGON, 100, 18, 160, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A change already requested would keep the exit from being written, as the end of this
        // loop shows.
        play()->change_request = 0;
        const s32 wipes = play_rec::music_wipes;
        Structure_actor* s = site(c.kind);
        // The wagon takes a player in while its door stands open, so it is put in that state
        // first.
        if (c.kind == WAGON) aSTR_setup_action(s, &aBGY_family, aBGY_OPEN_WAIT);
        // A height other than the ground's 0 tells the two sources of the exit height apart.
        s->actor.world.position.y = 12.0f;
        player({0, 0, 0}, 0);
        // Names this structure as the door the player is going through, for one move only.
        door_label() = s;
        move(s);
        door_label() = nullptr;
        const xyz_t w = s->actor.world.position;
        // A reference, so the last check of d.pos[0] reads the record as it is after the second
        // door.
        const Door_data& d = common_data.structure_exit_door_data;
        EXPECT_EQ(d.next_scene, play()->scene_no);
        EXPECT_EQ(d.direction, 0);
        EXPECT_EQ(d.exit_kind, 0);
        EXPECT_EQ(d.arg, 3);
        EXPECT_EQ(d.pos[0], (s16)w.x);
        EXPECT_EQ(d.pos[2], (s16)(w.z + c.ez));
        // The wagon's exit is at its own height; the others' at the ground.
        EXPECT_EQ(d.pos[1], c.kind == WAGON ? 12 : 0);
        EXPECT_EQ(d.door_actor, kItem[c.kind]);
        EXPECT_EQ(d.wipe_type, 1);
        EXPECT_EQ(play_rec::music_wipes, wipes + 1);
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
        // The door data holds the scene number plus one: the tent's 51 is stored as 52.
        EXPECT_EQ(common_data.door_data.next_scene, c.scene + 1);
        EXPECT_EQ(common_data.door_data.pos[0], c.entry_x);
        EXPECT_EQ(common_data.door_data.pos[2], c.entry_z);
        // A second door during the change leaves the first exit in force.
        s->actor.world.position.x += 40.0f;
        // The structure has been moved by 40, so an exit written again would show a different x.
        door_label() = s;
        move(s);
        door_label() = nullptr;
        EXPECT_EQ(d.pos[0], (s16)w.x);
        play()->change_request = 0;
        Actor_info_delete(info(), &s->actor, play());
    }
}

// ---- the wagon's door ---------------------------------------------------------------------------

TEST_F(SiteStructure, WagonNearChecks) {
    // The answer is 2 for a player close to the door and facing it, 1 for one merely near, 0
    // otherwise. The close limit is 22 (21.9 gives 2, 22.0 gives 1) and the near limit lies
    // between 34.6 and 34.7. Facing counts only for the 2.
    const struct {
        f32 dx, dz;  // from (x, z + 60)
        s32 facing;
        s32 want;
    } cases[] = {
        {0, 0, (s16)0x8000, 2},  {21.9f, 0, 0x6001, 2},   {0, 22.0f, (s16)0x8000, 1}, {0, 0, 0x6000, 1},
        {0, 0, (s16)0xA000, 1},  {34.6f, 0, 0, 1},        {0, 34.7f, 0, 0},
    };
    Structure_actor* s = site(WAGON);
    const xyz_t w = s->actor.world.position;
    for (const auto& c : cases) {
        player({w.x + c.dx, 0.0f, w.z + 60.0f + c.dz}, (s16)c.facing);
        EXPECT_EQ(aBGY_check_player(s, play()), c.want) << c.dx << "," << c.dz << " facing " << c.facing;
    }
    common_data.player_present = 0;
    EXPECT_EQ(aBGY_check_player(s, play()), 0);
}

// Each row forces a door state and looks at the state after one move. Being near keeps the door
// open or opens it; walking in also takes facing, heading and speed. With the event off the open
// door shuts even on a player about to enter, but not while his main_index is 0.
TEST_F(SiteStructure, WagonDoorTable) {
    const struct {
        s32 action;
        s32 open;          // event flag 5
        f32 dz;            // the player from (x, z + 60) along z
        // Where the player looks and where he moves are separate: facing 0x8000 but heading 0x6000
        // does not walk in.
        s32 facing, heading;
        f32 speed;
        s32 main_index;
        s32 want_action;
        s32 want_walks;
    } cases[] = {
        {aBGY_CLOSE_WAIT, 1, 0, (s16)0x8000, (s16)0x8000, 1, kWalking, aBGY_OPEN_DOOR, 0},
        {aBGY_CLOSE_WAIT, 1, 30, 0, 0, 0, kWalking, aBGY_OPEN_DOOR, 0},
        {aBGY_CLOSE_WAIT, 1, 40, 0, 0, 0, kWalking, aBGY_CLOSE_WAIT, 0},
        {aBGY_CLOSE_WAIT, 0, 0, (s16)0x8000, (s16)0x8000, 1, kWalking, aBGY_CLOSE_WAIT, 0},
        {aBGY_OPEN_WAIT, 1, 0, (s16)0x8000, (s16)0x8000, 1, kWalking, aBGY_OPEN_WAIT, 1},
        {aBGY_OPEN_WAIT, 1, 0, (s16)0x8000, (s16)0x8000, 0, kWalking, aBGY_OPEN_WAIT, 0},
        {aBGY_OPEN_WAIT, 1, 0, (s16)0x8000, 0x6000, 1, kWalking, aBGY_OPEN_WAIT, 0},
        {aBGY_OPEN_WAIT, 1, 30, 0, 0, 0, kWalking, aBGY_OPEN_WAIT, 0},
        {aBGY_OPEN_WAIT, 1, 40, 0, 0, 0, kWalking, aBGY_CLOSE_DOOR, 0},
        {aBGY_OPEN_WAIT, 0, 0, (s16)0x8000, (s16)0x8000, 1, kWalking, aBGY_CLOSE_DOOR, 0},
        {aBGY_OPEN_WAIT, 0, 0, (s16)0x8000, (s16)0x8000, 1, 0, aBGY_OPEN_WAIT, 0},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        Structure_actor* s = site(WAGON);
        move(s);
        const xyz_t w = s->actor.world.position;
        player({w.x, 4.0f, w.z + 60.0f + c.dz}, (s16)c.facing, (s16)c.heading, c.speed);
        player_->main_index = c.main_index;
        // Forced after the first move and after the player is placed, so the next move is the
        // first one made in this state.
        aSTR_setup_action(s, &aBGY_family, c.action);
        g_open = c.open;
        door_walks().clear();
        move(s);
        EXPECT_EQ(s->action, c.want_action);
        ASSERT_EQ((s32)door_walks().size(), c.want_walks);
        if (c.want_walks) {
            EXPECT_FLOAT_EQ(door_walks()[0].pos.x, w.x);
            EXPECT_FLOAT_EQ(door_walks()[0].pos.z, w.z + 64.0f);
            EXPECT_EQ(door_walks()[0].angle, (s16)-32767);
        }
        Actor_info_delete(info(), &s->actor, play());
    }
}

// At z + 80 the player is 20 from the door point at z + 60, near enough to open the door although
// he faces away. At z + 200 he is 140 from it and it shuts.
TEST_F(SiteStructure, WagonDoorCycleAndShutTalk) {
    Structure_actor* s = site(WAGON);
    move(s);
    const xyz_t w = s->actor.world.position;
    // Open: the door opens in 32 frames as the player comes near and shuts in 32 as he leaves.
    player({w.x, 0.0f, w.z + 80.0f}, 0);
    move(s);
    EXPECT_EQ(s->action, aBGY_OPEN_DOOR);
    // Counting starts after the move that set the door going, so that move is not among the 32.
    // The limit of 100 ends the loop if the door never arrives.
    s32 n = 0;
    while (s->action != aBGY_OPEN_WAIT && n < 100) move(s), n++;
    EXPECT_EQ(n, 32);
    player({w.x, 0.0f, w.z + 200.0f}, 0);
    move(s);
    EXPECT_EQ(s->action, aBGY_CLOSE_DOOR);
    n = 0;
    while (s->action != aBGY_CLOSE_WAIT && n < 100) move(s), n++;
    EXPECT_EQ(n, 32);
    // Shut: a player before it, facing it and pressing A, hears 2005; the door stays shut.
    g_open = 0;
    // The talk needs an angle under 8192 (0x2000, 45 degrees) to either side: 8191 and -8191 are
    // heard, 8192 is not.
    for (s32 angle : {0, 8191, -8191, 8192}) {
        SCOPED_TRACE(angle);
        player({w.x, 0.0f, w.z + 60.0f}, (s16)0x8000);
        // Set by hand so that the angle varies while the player stays in one place.
        s->actor.player_angle_y = (s16)angle;
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(chosen_talk(&s->actor), angle == 8192 ? -1 : aBGY_SHUT_MESSAGE);
        EXPECT_EQ(s->action, aBGY_CLOSE_WAIT);
    }
}

// The door state is chosen during the build, so the player is placed first. Standing exactly at z
// + 100, the spot ExitRecords finds in the wagon's exit record, gives an open door even with the
// event off; 1 to the side gives a shut one.
TEST_F(SiteStructure, WagonOpenForAPlayerComingOut) {
    g_open = 0;
    const xyz_t home = centre(kUx, kUz);
    for (f32 off : {0.0f, 1.0f}) {
        player({home.x + off, 0.0f, home.z + 100.0f}, 0);
        Structure_actor* s = site(WAGON);
        EXPECT_EQ(s->action, off == 0.0f ? aBGY_OPEN_WAIT : aBGY_CLOSE_WAIT);
        EXPECT_FLOAT_EQ(s->actor.talk_distance, 80.0f);
        Actor_info_delete(info(), &s->actor, play());
    }
}
