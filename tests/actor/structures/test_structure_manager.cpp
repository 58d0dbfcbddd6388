// The structure manager: its clip, the item-number table, the pools, the
// door check after leaving a building and the helicopter sound.
#include "structure_bench.h"

#include "frame/brevik.h"
#include "scripted_rand.h"

#include <set>

using namespace structure_bench;

namespace {

// Both ends belong to the range, so a single item has first equal to last. The profile is an index
// into actor_dlftbls: 0x5826 gives 54, the row the making test empties to refuse that item.
struct Range {
    u16 first, last;
    s16 profile;
};
// The structure rows by item range, as the town's item numbers name them.
const Range kRows[] = {
    {0x5800, 0x5803, 43},  {0x5804, 0x5804, 42},  {0x5805, 0x5805, 95},  {0x5806, 0x5806, 96},
    {0x5807, 0x5807, 97},  {0x5808, 0x5808, 56},  {0x5809, 0x5809, 60},  {0x580A, 0x580A, 72},
    {0x580B, 0x580B, 73},  {0x580C, 0x580C, 77},  {0x580D, 0x580D, 83},  {0x580E, 0x580F, 84},
    {0x5810, 0x5824, 63},  {0x5825, 0x5825, 92},  {0x5826, 0x5826, 54},  {0x5827, 0x5827, 93},
    {0x5828, 0x5828, 99},  {0x5829, 0x5829, 106}, {0x582A, 0x582B, 124}, {0x582C, 0x582C, 125},
    {0x582D, 0x582E, 126}, {0x582F, 0x5830, 130}, {0x5831, 0x5831, 134}, {0x5832, 0x5832, 148},
    {0x5833, 0x5833, 154}, {0x5834, 0x5835, 156}, {0x5836, 0x5837, 157}, {0x5838, 0x5839, 158},
    {0x583A, 0x583A, 163}, {0x583B, 0x583B, 166}, {0x583C, 0x5840, 169}, {0x5841, 0x5841, 170},
    {0x5842, 0x5842, 172}, {0x5843, 0x5843, 173}, {0x5844, 0x5844, 175}, {0x5845, 0x5845, 241},
    {0x5846, 0x5848, 244}, {0x5849, 0x5849, 242}, {0x584A, 0x584A, 182}, {0x584B, 0x584C, 188},
    {0x584D, 0x584D, 143}, {0x584E, 0x584E, 197}, {0x584F, 0x584F, 200}, {0x5850, 0x5850, 202},
    {0x5851, 0x5851, 203}, {0x5852, 0x5852, 63},  {0x5853, 0x5861, 258}, {0x5862, 0x5871, 63},
};

// Works the answer out apart from the table under test: the house numbers 0x5000 to 0x5100 first,
// then the first range that holds the item. For example 0x582E falls in 0x582D to 0x582E and gives
// 126, while 0x5872 lies past the last range and gives -1.
s16 expected_profile(u32 item) {
    if (item >= 0x5000 && item <= 0x5100) return 40;
    for (const Range& r : kRows) {
        if (item >= r.first && item <= r.last) return r.profile;
    }
    return -1;
}

}  // namespace

TEST(StructureTable, EveryItemNumberGivesItsRowOrNone) {
    // Every 16-bit number: the villager houses, the 114 rows (the station
    // answered outside the table), and none for the rest, saved or from a
    // peer, before any table read.
    for (u32 item = 0; item <= 0xFFFF; item++) {
        // The counter is wider than an item number on purpose: a u16 would wrap from 0xFFFF to 0
        // and the loop would never end.
        ASSERT_EQ(aSTR_item_profile((u16)item), expected_profile(item)) << std::hex << item;
    }
    // Reads the table itself rather than the lookup function. Index i stands for item 0x5800 + i,
    // so the ranges above must cover every index without a gap.
    for (s32 i = 0; i < aSTR_TABLE_NUM; i++) {
        EXPECT_EQ(aSTR_setupInfo_table[i], expected_profile(0x5800 + i)) << i;
    }
    // These are held against a plain -1, not against expected_profile, so a slip in the ranges
    // can't hide here. The first four sit just outside the two blocks of valid numbers.
    const u16 refused[] = {0x4FFF, 0x5101, 0x57FF, 0x5872, 0x5FFF, 0xF10A, 0xFFFF, 0x0000};
    for (u16 item : refused) EXPECT_EQ(aSTR_item_profile(item), -1) << std::hex << item;
}

class StructureManager : public StructureBench {};

TEST_F(StructureManager, ConstructionPublishesOneClipAndDestructionWithdrawsIt) {
    EXPECT_EQ(str_clip(), nullptr);
    // Filled in before the manager is made, because the manager takes its own copy of the door
    // while it is constructed.
    common_data.door_data.door_actor = 0x5804;
    common_data.door_data.exit_kind = 1;
    Structure_manager_actor* m = manager();
    ASSERT_NE(m, nullptr);
    Structure_clip* c = str_clip();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(m->door_item, 0x5804);
    EXPECT_EQ(m->door_exit_kind, 1);
    EXPECT_EQ(c->setupActor_proc, aSTR_setupActor_proc);
    EXPECT_EQ(c->get_actor_area_proc, aSTR_get_actor_area_proc);
    EXPECT_EQ(c->get_pal_segment, aSTR_get_pal_segment);
    // Equal pointers would fall together in the set, so 32 entries mean that no two slots name the
    // same area.
    std::set<Structure_actor*> areas(c->actor_area, c->actor_area + aSTR_ACTOR_AREA_NUM);
    EXPECT_EQ(areas.size(), 32u);
    for (s32 used : c->actor_area_used) EXPECT_EQ(used, 0);

    // A second manager finds the slot taken and keeps the first clip.
    Structure_manager_actor* second = manager();
    EXPECT_EQ(str_clip(), c);
    // Deleting a manager empties the slot even when the clip in it was published by another one.
    // The first manager is then deleted with the slot already empty and must leave it so.
    Actor_info_delete(info(), &second->actor, play());
    EXPECT_EQ(str_clip(), nullptr);
    Actor_info_delete(info(), &m->actor, play());
    EXPECT_EQ(str_clip(), nullptr);
}

TEST_F(StructureManager, MakingWritesTheMarkerAndGoesNowhereForUnbuiltRows) {
    manager();
    field_->set(5, 7, terrain_test::flat(7, 3));
    // Measured after the manager exists, so the later comparison covers the making of the
    // structure alone.
    const u32 free_before = brevik_GetTotalFreeSize();
    Structure_actor* s = build(0x5802, 5, 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->actor.id, kBenchRow);
    EXPECT_EQ(s->actor.fg_name, 0x5802);
    EXPECT_EQ(s->actor.arg, -1);
    EXPECT_EQ(s->actor.block_x, 2);
    EXPECT_EQ(s->actor.block_z, 3);
    // The home lies at the centre of its unit: 5 * 40 + 20 = 220 along x and 7 * 40 + 20 = 300
    // along z.
    EXPECT_FLOAT_EQ(s->actor.home.position.x, 220.0f);
    EXPECT_FLOAT_EQ(s->actor.home.position.z, 300.0f);
    EXPECT_FLOAT_EQ(s->actor.home.position.y, mCoBG_GetBgY_OnlyCenter_FromWpos2(centre(5, 7), 0.0f));
    // While the structure stands, the layer holds 0xFFFF in its place and the item number lives on
    // in fg_name.
    EXPECT_EQ(item_at(5, 7), 0xFFFF);
    // The area is one of the static pool's: the arena is not touched.
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    EXPECT_EQ(static_cast<void*>(s), static_cast<void*>(str_clip()->actor_area[0]));
    EXPECT_EQ(str_clip()->actor_area_used[0], 1);

    // Rows of kinds not built here, and numbers that are no structure, make
    // nothing and leave the item where it is (the house row emptied for it).
    // The broker's tent's row (54) is emptied as well, to stand for a kind
    // that is not built.
    Actor_profile* house_row = actor_dlftbls[aSTR_HOUSE_PROFILE].profile;
    // The table is global, so both profiles are kept here and put back below; otherwise the rows
    // would stay empty for whatever runs next.
    Actor_profile* tent_row = actor_dlftbls[54].profile;
    actor_dlftbls[aSTR_HOUSE_PROFILE].profile = nullptr;
    actor_dlftbls[54].profile = nullptr;
    // Two ways to be refused: 0x5826 and 0x5100 have rows, but emptied ones, while 0x5872 and
    // 0x57FF have no row at all.
    for (u16 item : {(u16)0x5826, (u16)0x5100, (u16)0x5872, (u16)0x57FF}) {
        EXPECT_EQ(build(item, 9, 9), nullptr) << std::hex << item;
        EXPECT_EQ(item_at(9, 9), item);
    }
    actor_dlftbls[aSTR_HOUSE_PROFILE].profile = house_row;
    actor_dlftbls[54].profile = tent_row;
    // Starts at 1 because the structure made above still holds area 0. A refused build must not
    // leave an area marked as used.
    for (s32 used = 1; used < aSTR_ACTOR_AREA_NUM; used++) EXPECT_EQ(str_clip()->actor_area_used[used], 0);
}

TEST_F(StructureManager, TheThirtyThirdStructureStaysOnTheLayerAndIsMadeLater) {
    manager();
    std::vector<Structure_actor*> made;
    for (s32 k = 0; k < 32; k++) {
        // Fills two lines of sixteen units, z 16 and 17. The eighth structure, k = 7, stands at
        // (7, 16), which is where its item is looked for after it is deleted.
        Structure_actor* s = build(0x5800, k % 16, 16 + k / 16);
        ASSERT_NE(s, nullptr) << k;
        made.push_back(s);
    }
    std::set<Structure_actor*> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(build(0x5801, 3, 20), nullptr);
    EXPECT_EQ(item_at(3, 20), 0x5801);
    EXPECT_EQ(str_clip()->get_actor_area_proc(), nullptr);

    // One goes: its item is back on the layer, its area free again, and the
    // waiting one is made on the next try, in that area.
    Structure_actor* gone = made[7];
    Actor_info_delete(info(), &gone->actor, play());
    EXPECT_EQ(item_at(7, 16), 0x5800);
    Structure_actor* later = build(0x5801, 3, 20);
    ASSERT_NE(later, nullptr);
    // After the deletion, gone serves only as an address to compare. With 31 areas taken, the one
    // it left is the only one that can be handed out.
    EXPECT_EQ(later, gone);
    EXPECT_EQ(item_at(3, 20), 0xFFFF);
}

TEST_F(StructureManager, FreeingSomethingThatIsNoAreaChangesNothing) {
    manager();
    Structure_actor* s = build(0x5800, 1, 1);
    ASSERT_NE(s, nullptr);
    Actor stranger{};
    str_clip()->free_actor_area_proc(&stranger);
    // An address inside a used area isn't enough: only the exact start of an area frees it, so 16
    // bytes further in must change nothing.
    str_clip()->free_actor_area_proc(reinterpret_cast<Actor*>(reinterpret_cast<u8*>(s) + 16));
    EXPECT_EQ(str_clip()->actor_area_used[0], 1);
}

TEST_F(StructureManager, OverlayAreasComeFromTheirPoolAndGoBack) {
    manager();
    // One row more than there are areas, so the last request meets an empty pool. The procedure
    // both returns the area and stores it in the row.
    std::vector<Actor_dlftbl> rows(33);
    std::set<void*> areas;
    for (s32 i = 0; i < 32; i++) {
        void* a = str_clip()->get_overlay_area_proc(&rows[i]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(rows[i].overlay_area, a);
        areas.insert(a);
    }
    EXPECT_EQ(areas.size(), 32u);
    rows[32].overlay_area = &rows;  // whatever was there is replaced
    EXPECT_EQ(str_clip()->get_overlay_area_proc(&rows[32]), nullptr);
    EXPECT_EQ(rows[32].overlay_area, nullptr);
    // Kept before the call, since freeing clears the row's pointer.
    void* back = rows[5].overlay_area;
    str_clip()->free_overlay_area_proc(&rows[5]);
    EXPECT_EQ(rows[5].overlay_area, nullptr);
    EXPECT_EQ(str_clip()->get_overlay_area_proc(&rows[32]), back);
}

// The scene ends with the buildings first (the lists' order) or with the
// manager first: either way every item goes back on the layer, nothing is
// touched after it is gone, and the next scene's manager has every area.
TEST_F(StructureManager, SceneEndInEitherOrderReturnsItemsAndAreas) {
    for (bool manager_first : {false, true}) {
        SCOPED_TRACE(manager_first ? "manager first" : "buildings first");
        actor_dlftbls_init();
        Structure_manager_actor* m = manager();
        ASSERT_NE(m, nullptr);
        // Fills the whole pool with four different items in turn, so each place must get its own
        // number back: k = 6 has to read 0x5802 again.
        for (s32 k = 0; k < 32; k++) ASSERT_NE(build(0x5800 + k % 4, k, 30), nullptr);
        if (manager_first) {
            // From here the clip is gone while all 32 buildings still stand, so their destruction
            // must put the items back and free the areas without it.
            Actor_info_delete(info(), &m->actor, play());
            EXPECT_EQ(str_clip(), nullptr);
        }
        Actor_info_dt(info(), play());
        EXPECT_EQ(str_clip(), nullptr);
        EXPECT_EQ(info()->total, 0);
        for (s32 k = 0; k < 32; k++) EXPECT_EQ(item_at(k, 30), 0x5800 + k % 4) << k;

        actor_dlftbls_init();
        Structure_manager_actor* next = manager();
        ASSERT_NE(next, nullptr);
        for (s32 used : str_clip()->actor_area_used) EXPECT_EQ(used, 0);
        Actor_info_dt(info(), play());
    }
    actor_dlftbls_init();
}

TEST_F(StructureManager, PalettesFollowTheSeasonAndRefuseNumbersOutsideTheTables) {
    manager();
    // The wanted values are addresses, so the very table entry is checked. Season 3 reads the
    // second table, and 0, 1 and 2 read the first. Palettes 60 and 61 answer with entry 0, 97 is
    // still accepted, and 98 and -1 give null.
    const struct {
        s32 season;
        s16 pal;
        u16* want;
    } cases[] = {
        {0, 37, aSTR_palette_data[0][37]}, {2, 97, aSTR_palette_data[0][97]}, {3, 37, aSTR_palette_data[1][37]},
        {3, 0, aSTR_palette_data[1][0]},   {1, 60, aSTR_palette_data[0][0]},  {3, 61, aSTR_palette_data[1][0]},
        {0, 98, nullptr},                  {3, -1, nullptr},
    };
    for (const auto& c : cases) {
        common_data.time.season = c.season;
        EXPECT_EQ(str_clip()->get_pal_segment(c.pal), c.want) << c.season << " " << c.pal;
    }
}

// ---- the door check ---------------------------------------------------------------

TEST_F(StructureManager, DoorCheckOpensTheBuildingThePlayerLeft) {
    // Exit kind 0 asks for request 4 and kind 1 for request 5. A request other than 0 means the
    // building is busy. The door item is cleared once it is delivered or found to be no structure,
    // and kept when the check has to try again on a later move.
    const struct {
        const char* what;
        u16 door;
        u8 kind;
        s32 request_before;
        bool build_it;
        s32 request_after;
        u16 door_after;
    } cases[] = {
        {"shop door", 0x5801, 0, 0, true, 4, 0},
        {"exit kind 1", 0x5801, 1, 0, true, 5, 0},
        {"busy building waits", 0x5801, 0, 2, true, 2, 0x5801},
        {"building not made yet", 0x5801, 0, 0, false, 0, 0x5801},
        {"not a structure", 0x1234, 0, 0, true, 0, 0},
        {"none", 0, 0, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        actor_dlftbls_init();
        common_data.door_data.door_actor = c.door;
        common_data.door_data.exit_kind = c.kind;
        Structure_manager_actor* m = manager();
        // 0x5800 and 0x5801 share one row, so only the item number can tell the two buildings
        // apart.
        Structure_actor* other = build(0x5800, 2, 2);  // another building is left alone
        Structure_actor* s = c.build_it ? build(0x5801, 4, 4) : nullptr;
        if (s != nullptr) s->request = c.request_before;
        aSTR_actor_move(&m->actor, play());
        if (s != nullptr) { EXPECT_EQ(s->request, c.request_after); }
        EXPECT_EQ(other->request, 0);
        EXPECT_EQ(m->door_item, c.door_after);
        Actor_info_dt(info(), play());
    }
    actor_dlftbls_init();
}

TEST_F(StructureManager, DoorCheckWaitsForTheBuildingThenDeliversOnce) {
    common_data.door_data.door_actor = 0x5801;
    Structure_manager_actor* m = manager();
    for (s32 frame = 0; frame < 3; frame++) aSTR_actor_move(&m->actor, play());
    EXPECT_EQ(m->door_item, 0x5801);
    Structure_actor* s = build(0x5801, 4, 4);
    aSTR_actor_move(&m->actor, play());
    EXPECT_EQ(s->request, 4);
    // Clearing the request makes the building look idle again, so a second delivery would show as
    // 4 after the next move.
    s->request = 0;
    aSTR_actor_move(&m->actor, play());
    EXPECT_EQ(s->request, 0);
}

TEST_F(StructureManager, NothingRunsOutsideTheOutdoorTown) {
    common_data.door_data.door_actor = 0x5801;
    Structure_manager_actor* m = manager();
    Structure_actor* s = build(0x5801, 4, 4);
    common_data.heli_se_flags = aSTR_HELI_REQUEST;
    field_->id(0x3001);
    // Fifty frames outlast the longest run of the sound, which clears its flags by frame 43 (18 +
    // 25), so a countdown running here would be noticed.
    for (s32 frame = 0; frame < 50; frame++) aSTR_actor_move(&m->actor, play());
    EXPECT_EQ(s->request, 0);
    EXPECT_EQ(common_data.heli_se_flags, aSTR_HELI_REQUEST);
    EXPECT_TRUE(rec().sounds.empty());
    // Back outdoors, the door item that was held all along is delivered on the first move.
    field_->id(0);
    aSTR_actor_move(&m->actor, play());
    EXPECT_EQ(s->request, 4);
}

// ---- the helicopter sound ------------------------------------------------------------

TEST_F(StructureManager, HelicopterSoundComesThreeToEighteenFramesAfterTheRequest) {
    // Frames count from 0, and the expected ones fit 3 plus the whole part of draw * 16: 0.5 gives
    // 3 + 8 = 11 and 0.9999 gives 3 + 15 = 18.
    const struct {
        f32 draw;
        s32 sound_frame;
    } cases[] = {{0.0f, 3}, {0.5f, 11}, {0.9999f, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        actor_dlftbls_init();
        Structure_manager_actor* m = manager();
        rec().clear();
        common_data.heli_se_pos = {100.0f, 20.0f, 300.0f};
        common_data.heli_se_flags = aSTR_HELI_REQUEST;
        scripted_rand::Script script({c.draw});
        s32 sound_at = -1, cleared_at = -1;
        // Runs until the flags are cleared; the limit of 80 only keeps a request that never ends
        // from hanging the test.
        for (s32 frame = 0; frame < 80 && cleared_at < 0; frame++) {
            aSTR_actor_move(&m->actor, play());
            if (!rec().sounds.empty() && sound_at < 0) sound_at = frame;
            if (common_data.heli_se_flags == 0) cleared_at = frame;
        }
        // One draw in all: the delay is chosen once for the request, not anew each frame.
        EXPECT_EQ(script.draws(), 1);
        EXPECT_EQ(sound_at, c.sound_frame);
        // The flags outlive the sound by 25 frames, and the sound must not be played again in that
        // time.
        EXPECT_EQ(cleared_at, c.sound_frame + 25);
        ASSERT_EQ(rec().sounds.size(), 1u);
        EXPECT_EQ(rec().sounds[0].num, aSTR_HELI_SE);
        EXPECT_FLOAT_EQ(rec().sounds[0].pos.z, 300.0f);
        Actor_info_dt(info(), play());
    }
    actor_dlftbls_init();
}

TEST_F(StructureManager, SceneEndDropsOnlyACountingHelicopterRequest) {
    // A request whose countdown hasn't begun survives the manager, so a later one can still take
    // it up. Once counting, it is dropped whole, request bit included.
    const struct {
        u8 before;
        u8 after;
    } cases[] = {
        {aSTR_HELI_REQUEST, aSTR_HELI_REQUEST},
        {aSTR_HELI_REQUEST | aSTR_HELI_COUNTING, 0},
        {0, 0},
    };
    for (const auto& c : cases) {
        actor_dlftbls_init();
        Structure_manager_actor* m = manager();
        common_data.heli_se_flags = c.before;
        Actor_info_delete(info(), &m->actor, play());
        EXPECT_EQ(common_data.heli_se_flags, c.after) << (int)c.before;
    }
}

TEST_F(StructureManager, AKindLargerThanAnAreaIsRefused) {
    manager();
    // A copy is enlarged, so the shared bench profile keeps its size for the other tests.
    Actor_profile big = bench_profile;
    big.class_size = sizeof(Structure_actor) + 8;
    actor_dlftbls[kBenchRow].profile = &big;
    EXPECT_EQ(build(0x5800, 6, 6), nullptr);
    EXPECT_EQ(item_at(6, 6), 0x5800);
    for (s32 used : str_clip()->actor_area_used) EXPECT_EQ(used, 0);
    // Put back before the test ends, as the table would otherwise keep a pointer to a local that
    // is gone. The same place then builds, which shows that the size alone was refused.
    actor_dlftbls[kBenchRow].profile = &bench_profile;
    EXPECT_NE(build(0x5800, 6, 6), nullptr);
}
