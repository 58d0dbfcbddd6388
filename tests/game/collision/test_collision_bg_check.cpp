// The background check of moving actors on laid-out fields: steps, slopes,
// slate units, bridges, holes, columns, trees, decal circles and moving
// collisions.
#include "terrain_fixture.h"
#include "pc_settings.h"

#include <cmath>
#include <random>

using namespace terrain_test;

namespace {

constexpr s16 kPlayer = 0;
constexpr s16 kOther = 50;

struct StepCase {
    const char* name;
    xyz_t from, to;
    s16 facing;
    s16 special;
    f32 x, z;       // expected position after the check
    u32 bits;       // result bits that must be set
};

// Units x >= 5 are one step (10) higher: a wall at x = 200 facing -x.
class StepField : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        field_.fill(5, 0, 15, 15, flat(7, 1));
    }
    FieldBuilder field_{1, 1};
};

TEST_F(StepField, WalkingIntoTheStepStopsAtTheRadiusAndSlidesAlongIt) {
    const StepCase cases[] = {
        {"straight, special", {170, 0, 100}, {195, 0, 100}, 0x4000, 1, 182.0f, 100.0f, 0},
        {"straight, plain", {170, 0, 100}, {195, 0, 100}, 0x4000, 0, 182.0f, 100.0f, 0},
        {"slide, special", {175, 0, 100}, {190, 0, 112}, 0x4000, 1, 182.0f, 112.0f, 0},
        {"slide, plain", {175, 0, 100}, {190, 0, 112}, 0x4000, 0, 182.0f, 112.0f, 0},
        // A thin wall cannot be jumped over by a long step without the flag:
        // the crossing pass puts the actor back R in front.
        {"through, plain", {175, 0, 100}, {215, 0, 100}, 0x4000, 0, 182.0f, 100.0f, 0},
        {"through, special", {175, 0, 100}, {215, 0, 100}, 0x4000, 1, 182.0f, 100.0f, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make_actor(kOther, c.from, c.to, c.facing, true);
        xyz_t rev;
        mCoBG_BgCheckControll(&rev, a.get(), 1, 0, c.special, 18.0f, 0.0f);
        EXPECT_NEAR(a->world.position.x, c.x, 0.01f);
        EXPECT_NEAR(a->world.position.z, c.z, 0.01f);
        EXPECT_EQ(a->world.position.y, 0.0f);
        u32 r = a->bg_check.result;
        EXPECT_TRUE(r & mCoBG_RES_ON_GROUND);
        EXPECT_TRUE(r & (1u << 6)) << "normal wall touched";
        EXPECT_TRUE(r & (2u << 6)) << "in front";
        EXPECT_TRUE(r & mCoBG_RES_FRONT_45);
        EXPECT_EQ(wall_count(a.get()), 1u);
        EXPECT_EQ(a->bg_check.wall_info[0].angleY, (s16)0xC000) << "faces the lower unit";
        EXPECT_EQ(a->bg_check.wall_info[0].type, 0);
        EXPECT_EQ(a->bg_check.wall_top, 10.0f);
        EXPECT_EQ(a->bg_check.wall_bottom, 0.0f);
        EXPECT_EQ(ground_attr(a.get()), 7u);
        EXPECT_NEAR(rev.x, a->world.position.x - c.to.x, 0.001f) << "the push-back is handed out";
    }
}

TEST_F(StepField, AWallMoreThanTwoBelowTheFeetDoesNotStop) {
    // Standing on the high side and stepping down: behind the wall.
    auto down = make_actor(kOther, {215, 10, 100}, {195, 10, 100}, (s16)0xC000, true);
    player_check(down.get());
    EXPECT_NEAR(down->world.position.x, 195.0f, 0.001f);
    EXPECT_EQ(wall_count(down.get()), 0u);
    // In the air 13 above the low side: the top (10) is more than 2 below.
    auto high = make_actor(kOther, {170, 13, 100}, {195, 13, 100}, 0x4000, false);
    player_check(high.get());
    EXPECT_NEAR(high->world.position.x, 195.0f, 0.001f);
    // 11 above: within the threshold, stopped.
    auto low = make_actor(kOther, {170, 11, 100}, {195, 11, 100}, 0x4000, false);
    player_check(low.get());
    EXPECT_NEAR(low->world.position.x, 182.0f, 0.01f);
}

TEST_F(StepField, APlayerMovingMoreThan100IsNotWallChecked) {
    auto p = make_actor(kPlayer, {80, 0, 100}, {195, 0, 100}, 0x4000, true);
    player_check(p.get());
    EXPECT_EQ(p->world.position.x, 195.0f);
    EXPECT_EQ(p->bg_check.result & (0x3FFu << 1), 0u);
    EXPECT_TRUE(p->bg_check.result & mCoBG_RES_ON_GROUND) << "the ground step still runs";
    auto other = make_actor(kOther, {80, 0, 100}, {195, 0, 100}, 0x4000, true);
    player_check(other.get());
    EXPECT_NEAR(other->world.position.x, 182.0f, 0.01f);
}

TEST_F(StepField, NoReverseHandsThePushOutWithoutMovingTheActor) {
    auto a = make_actor(kOther, {170, 0, 100}, {195, 0, 100}, 0x4000, true);
    xyz_t rev;
    mCoBG_BgCheckControll(&rev, a.get(), 1, 1, 1, 18.0f, 0.0f);
    EXPECT_EQ(a->world.position.x, 195.0f);
    EXPECT_NEAR(rev.x, -13.0f, 0.01f);
    EXPECT_TRUE(a->bg_check.result & (2u << 6));
}

TEST_F(StepField, WallCheckOnlyLeavesTheGroundBitsClear) {
    auto a = make_actor(kOther, {170, 0, 100}, {195, 0, 100}, 0x4000, true);
    mCoBG_WallCheckOnly(nullptr, a.get(), 0, 1, 18.0f, 0.0f);
    EXPECT_NEAR(a->world.position.x, 182.0f, 0.01f);
    EXPECT_FALSE(a->bg_check.result & mCoBG_RES_ON_GROUND);
}

TEST_F(TerrainTest, SlopesLiftAndSnapWalkersAndLetRisingActorsGo) {
    FieldBuilder field(1, 1);
    // Unit (5, 2) rises along +x from 0 to 20; (6, 2) is flat at 20.
    field.set(5, 2, unit(7, 1, 0, 0, 2, 2)).set(6, 2, flat(7, 2));
    // Walking up onto the slope: lifted to the plane (0.5 per unit of x).
    auto up = make_actor(kOther, {225, 0, 100}, {230, 0, 100}, 0x4000, true);
    player_check(up.get());
    EXPECT_NEAR(up->world.position.y, 15.0f, 0.001f);
    EXPECT_TRUE(up->bg_check.result & mCoBG_RES_ON_GROUND);
    EXPECT_NEAR(up->bg_check.ground_y, 15.0f, 0.001f);

    // Walking down: 0.5 above the plane after a step of 5 is snapped.
    auto down = make_actor(kOther, {235, 18, 100}, {230, 15.5f, 100}, (s16)0xC000, true);
    player_check(down.get());
    EXPECT_NEAR(down->world.position.y, 15.0f, 0.001f);
    EXPECT_TRUE(down->bg_check.result & mCoBG_RES_ON_GROUND);
    EXPECT_FALSE(down->bg_check.result & mCoBG_RES_JUMP);

    // The same height while rising: left in the air, and it left the ground.
    auto rising = make_actor(kOther, {235, 15, 100}, {230, 15.5f, 100}, (s16)0xC000, true);
    player_check(rising.get());
    EXPECT_NEAR(rising->world.position.y, 15.5f, 0.001f);
    EXPECT_FALSE(rising->bg_check.result & mCoBG_RES_ON_GROUND);
    EXPECT_TRUE(rising->bg_check.result & mCoBG_RES_JUMP);

    // Neither moving down nor on the ground before: no snap either.
    struct {
        const char* what;
        xyz_t from, to;
        bool on_ground;
    } unsnapped[] = {
        {"walking level", {235, 15.5f, 100}, {230, 15.5f, 100}, true},
        {"falling from the air", {235, 18, 100}, {230, 15.5f, 100}, false},
    };
    for (const auto& c : unsnapped) {
        auto a = make_actor(kOther, c.from, c.to, (s16)0xC000, c.on_ground);
        player_check(a.get());
        EXPECT_NEAR(a->world.position.y, 15.5f, 0.001f) << c.what;
        EXPECT_FALSE(a->bg_check.result & mCoBG_RES_ON_GROUND) << c.what;
    }

    // A drop longer than the horizontal step is a fall, not a snap.
    auto fall = make_actor(kOther, {235, 20, 100}, {231, 21, 100}, (s16)0xC000, true);
    fall->last_world_pos.y = 25;
    player_check(fall.get());
    EXPECT_FALSE(fall->bg_check.result & mCoBG_RES_ON_GROUND);
}

TEST_F(TerrainTest, SlateHalvesTakeTheirCornerHeights) {
    FieldBuilder field(1, 1);
    // Type 4 (up-left differs from down-right): split from down-left to up-right.
    field.set(2, 2, unit(7, 0, 2, 1, 0, 1, 1));
    // Type 5 for heights (up-left = down-right), though the wall test says 4
    // because up-right equals down-left.
    field.set(4, 2, unit(7, 0, 0, 1, 0, 1, 1));
    // Type 5 with distinct corners.
    field.set(6, 2, unit(7, 0, 0, 1, 0, 3, 1));
    struct {
        f32 x, z, y;
    } cases[] = {
        {100, 90, 20}, {90, 100, 20}, {100, 110, 0}, {110, 100, 0},   // type 4: areas 0, 1 | 2, 3
        {180, 90, 10}, {180, 110, 10},                               // both halves at 10
        {260, 90, 30}, {250, 100, 10}, {260, 110, 10}, {270, 100, 30}, // type 5: areas 0, 3 | 1, 2
    };
    for (const auto& c : cases) {
        s_xyz angle = {1, 1, 1};
        EXPECT_NEAR(mCoBG_GetBgY_AngleS_FromWpos(&angle, {c.x, 0, c.z}, 0.0f), c.y, 0.001f) << c.x << "," << c.z;
        EXPECT_EQ(angle.x, 0);
        EXPECT_EQ(angle.z, 0);
    }
    EXPECT_EQ(mCoBG_SearchSlateDetail(field.col(4, 2)), 4);
    EXPECT_EQ(mCoBG_SearchSlateDetail(field.col(6, 2)), 5);
}

TEST_F(TerrainTest, BridgesLetSwimmersPassUnderUnlessTheCheckAddsAttributeWalls) {
    FieldBuilder field(1, 1);
    // River at x <= 4, raised bridge units (34: water to the left, an
    // attribute wall on the left border keeping walkers on it) at x = 5, 6
    // and bank at x >= 7.
    field.fill(0, 0, 4, 15, flat(12, 0)).fill(5, 0, 6, 15, flat(34, 2)).fill(7, 0, 15, 15, flat(7, 2));
    // Type 0, in water: no walls at bridge units.
    auto swimmer = make_actor(kOther, {170, 0, 100}, {195, 0, 100}, 0x4000, true, true);
    mCoBG_BgCheckControll(nullptr, swimmer.get(), 0, 0, 1, 18.0f, 0.0f);
    EXPECT_NEAR(swimmer->world.position.x, 195.0f, 0.001f);
    EXPECT_EQ(wall_count(swimmer.get()), 0u);
    // A walker of type 1 is stopped by the bridge's step.
    auto walker = make_actor(kOther, {170, 0, 100}, {195, 0, 100}, 0x4000, true);
    mCoBG_BgCheckControll(nullptr, walker.get(), 1, 0, 1, 18.0f, 0.0f);
    EXPECT_NEAR(walker->world.position.x, 182.0f, 0.01f);
    // On the bridge, its attribute wall keeps a walker from stepping into
    // the river, at any height; a walker in the air gets no attribute walls.
    for (f32 y : {20.0f, 500.0f}) {
        auto keeper = make_actor(kOther, {225, y, 100}, {210, y, 100}, (s16)0xC000, true);
        mCoBG_BgCheckControll(nullptr, keeper.get(), 1, 0, 1, 18.0f, 0.0f);
        EXPECT_NEAR(keeper->world.position.x, 218.0f, 0.01f) << y;
        EXPECT_TRUE(keeper->bg_check.result & (2u << 1)) << "an attribute wall in front";
    }
    auto jumper = make_actor(kOther, {225, 20, 100}, {210, 20, 100}, (s16)0xC000, false);
    mCoBG_BgCheckControll(nullptr, jumper.get(), 1, 0, 1, 18.0f, 0.0f);
    EXPECT_NEAR(jumper->world.position.x, 210.0f, 0.01f);
    // On the bridge, a type-0 swimmer takes the water beside it as ground.
    auto under = make_actor(kOther, {205, 0, 100}, {210, 0, 100}, 0x4000, true, true);
    mCoBG_BgCheckControll(nullptr, under.get(), 0, 0, 1, 18.0f, 0.0f);
    EXPECT_EQ(ground_attr(under.get()), 12u);
}

TEST_F(TerrainTest, HolesStopOnlyActorsOnTheGroundWithAttributeChecks) {
    FieldBuilder field(1, 1);
    field.item(5, 5, 0x0011);  // a hole at (220, 220), radius 19
    struct {
        bool on_ground;
        s16 type;
        bool pushed;
    } cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
    for (const auto& c : cases) {
        auto a = make_actor(kOther, {170, 0, 220}, {185, 0, 220}, 0x4000, c.on_ground);
        mCoBG_BgCheckControll(nullptr, a.get(), c.type, 0, 1, 18.0f, 0.0f);
        if (c.pushed) {
            EXPECT_NEAR(a->world.position.x, 220.0f - 37.0f, 0.01f);
            EXPECT_TRUE(a->bg_check.result & (1u << 1)) << "an attribute hit";
        } else {
            EXPECT_NEAR(a->world.position.x, 185.0f, 0.001f);
        }
    }
    // A reset hole does not stop the player.
    field.item(5, 5, 0x008D);
    auto p = make_actor(kPlayer, {170, 0, 220}, {185, 0, 220}, 0x4000, true);
    player_check(p.get());
    EXPECT_NEAR(p->world.position.x, 185.0f, 0.001f);
    auto v = make_actor(kOther, {170, 0, 220}, {185, 0, 220}, 0x4000, true);
    player_check(v.get());
    EXPECT_NEAR(v->world.position.x, 183.0f, 0.01f);
}

TEST_F(TerrainTest, AnActorAlreadyInsideAHoleOrDecalCircleIsLeftToWalkOut) {
    // Its previous centre within the circle (radius 19 around (220, 220)):
    // no push, whichever way it steps; one step outside it, the push.
    struct {
        const char* name;
        xyz_t from, to;
        bool pushed;
    } cases[] = {
        {"inside, stepping further in", {205, 0, 220}, {210, 0, 220}, false},
        {"inside, stepping out", {215, 0, 220}, {198, 0, 220}, false},
        {"on the rim", {201, 0, 220}, {203, 0, 220}, false},
        {"outside, stepping in", {170, 0, 220}, {185, 0, 220}, true},
    };
    for (bool decal : {false, true}) {
        FieldBuilder field(1, 1);
        if (decal) {
            xyz_t at = {220, 0, 220};
            ASSERT_EQ(mCoBG_RegistDecalCircle(&at, 10, 19.0f, 19.0f), 0);
        } else {
            field.item(5, 5, 0x0011);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(decal ? "decal, " : "hole, ") + c.name);
            auto a = make_actor(kOther, c.from, c.to, 0x4000, true);
            mCoBG_BgCheckControll(nullptr, a.get(), 1, 0, 1, 18.0f, 0.0f);
            if (c.pushed) {
                EXPECT_NEAR(a->world.position.x, 220.0f - 37.0f, 0.01f);
            } else {
                EXPECT_NEAR(a->world.position.x, c.to.x, 0.001f);
                EXPECT_NEAR(a->world.position.z, c.to.z, 0.001f);
            }
        }
    }
}

TEST_F(TerrainTest, ColumnsStopActorsUnlessTheirTopIsWithinThreeOfTheFeet) {
    FieldBuilder field(1, 1);
    field.item(5, 5, 0x0801);  // tree stage 2: radius 19, height 30
    // The feet are the actor's y plus the check's ground offset.
    struct {
        f32 y, offset;
        bool stopped;
    } cases[] = {{0.0f, 0.0f, true},   {26.9f, 0.0f, true},  {27.0f, 0.0f, true},   {27.1f, 0.0f, false},
                 {40.0f, 0.0f, false}, {16.9f, 10.0f, true}, {17.1f, 10.0f, false}};
    for (const auto& c : cases) {
        auto a = make_actor(kOther, {170, c.y, 220}, {185, c.y, 220}, 0x4000, c.y == 0.0f);
        mCoBG_BgCheckControll(nullptr, a.get(), 1, 0, 1, 18.0f, c.offset);
        EXPECT_NEAR(a->world.position.x, c.stopped ? 183.0f : 185.0f, 0.01f) << c.y << " + " << c.offset;
    }
    // A column whose circle holds the previous centre does not push.
    auto inside = make_actor(kOther, {210, 0, 220}, {205, 0, 220}, (s16)0xC000, true);
    player_check(inside.get());
    EXPECT_NEAR(inside->world.position.x, 205.0f, 0.001f);
    // A column is ground: standing on a stump.
    field.item(5, 5, 0x0002);
    auto on = make_actor(kOther, {220, 32, 220}, {220, 29, 220}, 0, false);
    player_check(on.get());
    EXPECT_NEAR(on->world.position.y, 30.0f, 0.001f);
    EXPECT_TRUE(on->bg_check.result & mCoBG_RES_ON_GROUND);
    // Skipping the unit removes its column from walls and ground alike.
    auto skip = make_actor(kOther, {220, 32, 220}, {220, 29, 220}, 0, false);
    mCoBG_BgCheckControll_RemoveDirectedUnitColumn(nullptr, skip.get(), 1, 0, 1, 5, 18.0f, 0.0f, 5);
    EXPECT_NEAR(skip->bg_check.ground_y, 0.0f, 0.001f);
    EXPECT_EQ(l_ActorInf.skip_ut_x, -1);
}

TEST_F(TerrainTest, TreesOnDiagonalNeighboursCannotBePassedBetween) {
    FieldBuilder field(1, 1);
    field.item(5, 5, 0x0801).item(6, 6, 0x0801);  // centres (220, 220) and (260, 260)
    // A small actor crossing the line between the centres at (240, 240).
    struct {
        s16 type;
        bool on_ground;
        bool passes;
    } cases[] = {{1, true, false}, {0, true, true}, {1, false, true}};
    for (const auto& c : cases) {
        auto a = make_actor(kOther, {250, 0, 230}, {234, 0, 246}, (s16)0xE000, c.on_ground);
        mCoBG_BgCheckControll(nullptr, a.get(), c.type, 0, 0, 5.0f, 0.0f);
        bool crossed = a->world.position.x < a->world.position.z;
        EXPECT_EQ(crossed, c.passes) << c.type << c.on_ground;
    }
}

TEST_F(TerrainTest, DecalCirclesPushLikeHolesWhileActive) {
    FieldBuilder field(1, 1);
    xyz_t at = {220, 0, 220};
    ASSERT_EQ(mCoBG_RegistDecalCircle(&at, 10, 19.0f, 19.0f), 0);
    auto a = make_actor(kOther, {170, 0, 220}, {185, 0, 220}, 0x4000, true);
    player_check(a.get());
    EXPECT_NEAR(a->world.position.x, 183.0f, 0.01f);
    for (s32 i = 0; i < 11; i++) mCoBG_CalcTimerDecalCircle();
    EXPECT_EQ(mCoBG_regist_decal_circle_count, 0);
    auto b = make_actor(kOther, {170, 0, 220}, {185, 0, 220}, 0x4000, true);
    player_check(b.get());
    EXPECT_NEAR(b->world.position.x, 185.0f, 0.001f);
}

TEST_F(TerrainTest, ABoatLiftsAnActorAndCarriesItAtItsNextCheck) {
    FieldBuilder field(2, 2);
    xyz_t pos = {300, 0, 300}, last = {300, 0, 300};
    s16 angle = 0x4000;  // the boat's long side (z, 40) now runs along x
    mCoBG_MoveBg boat = {};
    mCoBG_MoveBgContact contact;
    static const f32 size[4] = {20, 20, 40, 40};
    s32 slot = mCoBG_RegistMoveBg(&boat, &pos, &last, &angle, 30.0f, size, nullptr, 120.0f, &contact, nullptr, 6, 22);
    ASSERT_GE(slot, 0);
    f32 h;
    xyz_t probe = {335, 0, 300};
    EXPECT_EQ(mCoBG_GetMoveBgHeight(&h, &probe), slot);
    EXPECT_EQ(h, 30.0f);
    auto a = make_actor(kOther, {335, 28, 300}, {335, 25, 300}, 0, false);
    player_check(a.get());
    EXPECT_NEAR(a->world.position.y, 30.0f, 0.001f);
    EXPECT_TRUE(a->bg_check.result & mCoBG_RES_ON_MOVE_BG);
    EXPECT_TRUE(a->bg_check.result & mCoBG_RES_ON_GROUND);
    EXPECT_EQ(ground_attr(a.get()), 22u);
    EXPECT_EQ(a->shape_info.move_bg_idx, slot);
    EXPECT_EQ(contact.on_count, 1);
    EXPECT_EQ(mCoBG_GetBgY_AngleS_FromWpos(nullptr, {335, 0, 300}, 0.0f), 30.0f);
    // Not rotated, that point lies outside the boat.
    auto b = make_actor(kOther, {300, 28, 335}, {300, 25, 335}, 0, false);
    player_check(b.get());
    EXPECT_LT(b->world.position.y, 30.0f);

    // The boat moves 6 along x: the stander moves with it first.
    pos.x += 6.0f;
    a->last_world_pos = a->world.position;
    player_check(a.get());
    EXPECT_NEAR(a->world.position.x, 341.0f, 0.001f);
    EXPECT_NEAR(a->world.position.y, 30.0f, 0.001f);
    mCoBG_CrossOffMoveBg(slot);
    EXPECT_EQ(mCoBG_Idx2RegistPointer(slot), nullptr);
}

TEST_F(TerrainTest, SideBitsCaughtBitAndWater) {
    FieldBuilder field(1, 1);
    // A corridor one unit wide at x = 200..240 between higher ground.
    field.fill(0, 0, 4, 15, flat(7, 2)).fill(6, 0, 15, 15, flat(7, 2));
    auto a = make_actor(kOther, {220, 0, 100}, {220, 0, 105}, 0, true);
    player_check(a.get());
    u32 r = a->bg_check.result;
    EXPECT_EQ(wall_count(a.get()), 2u);
    EXPECT_TRUE(r & (4u << 6)) << "one side";
    EXPECT_TRUE(r & (8u << 6)) << "the other side";
    EXPECT_FALSE(r & (2u << 6));
    EXPECT_TRUE(r & mCoBG_RES_CAUGHT) << "walls facing each other";
    EXPECT_FALSE(r & mCoBG_RES_FRONT_45);

    // Backing into a step: the wall is behind.
    FieldBuilder step(1, 1);
    step.fill(5, 0, 15, 15, flat(7, 1));
    auto back = make_actor(kOther, {170, 0, 100}, {195, 0, 100}, (s16)0xC000, true);
    player_check(back.get());
    EXPECT_TRUE(back->bg_check.result & (16u << 6));

    // Water: the fishing float rests 20 below the river's surface (at the
    // river bed here); other actors only get the in-water bit, also on dry
    // land at or below height 0.
    FieldBuilder river(1, 1, flat(12, 0));
    river.fill(8, 0, 15, 15, flat(7, 0));
    struct {
        s16 id;
        f32 x, y;
        f32 want_y;
        bool in_water, on_ground;
    } cases[] = {
        {111, 100, -5, 0, true, true}, {111, 100, 10, 10, true, false}, {111, 100, 25, 25, false, false},
        {kOther, 100, 10, 10, true, false}, {kOther, 400, 0, 0, true, true}, {kOther, 400, 5, 5, false, false},
    };
    for (const auto& c : cases) {
        auto w = make_actor(c.id, {c.x, c.y, 100}, {c.x, c.y, 100}, 0, false);
        mCoBG_BgCheckControll(nullptr, w.get(), 0, 0, 0, 10.0f, 0.0f);
        EXPECT_NEAR(w->world.position.y, c.want_y, 0.001f) << c.id << " " << c.x << " " << c.y;
        EXPECT_EQ((w->bg_check.result & mCoBG_RES_IN_WATER) != 0, c.in_water) << c.id << " " << c.x << " " << c.y;
        EXPECT_EQ((w->bg_check.result & mCoBG_RES_ON_GROUND) != 0, c.on_ground) << c.id << " " << c.x << " " << c.y;
    }
}

TEST_F(TerrainTest, RectangleAndBlockChecksOnlyCorrectMovingActors) {
    FieldBuilder field(2, 1);
    // Inside a 160 square at (40, 40): pushed back by the radius.
    auto a = make_actor(kOther, {60, 0, 100}, {50, 0, 100}, 0, true);
    xyz_t p = mCoBG_ScopeWallCheck(a.get(), 40, 40, 160, 160, 18, 0);
    EXPECT_NEAR(p.x, 8.0f, 0.001f);
    EXPECT_NEAR(a->world.position.x, 58.0f, 0.001f);
    // Standing still outside it: nothing.
    auto still = make_actor(kOther, {10, 0, 10}, {10, 0, 10}, 0, true);
    p = mCoBG_ScopeWallCheck(still.get(), 40, 40, 160, 160, 18, 0);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(still->world.position.x, 10.0f);
    // The block check keeps an actor in its block unless the side is open.
    auto edge = make_actor(kOther, {620, 0, 300}, {630, 0, 300}, 0x4000, true);
    mCoBG_UniqueWallCheck(edge.get(), 18, 0);
    EXPECT_NEAR(edge->world.position.x, 622.0f, 0.001f);
    // With seamless crossing on, the east side is open into block (1, 0).
    s32 seamless = g_pc_settings.seamless_blocks;
    g_pc_settings.seamless_blocks = 1;
    EXPECT_EQ(mFI_SeamlessSides(620, 300), 2);
    auto open = make_actor(kOther, {620, 0, 300}, {630, 0, 300}, 0x4000, true);
    mCoBG_UniqueWallCheckOpen(open.get(), 1, 18, 0);
    g_pc_settings.seamless_blocks = seamless;
    EXPECT_NEAR(open->world.position.x, 630.0f, 0.001f);
    // The scroll check refuses a destination closer than the radius less
    // 0.1 to a wall's line, front or back.
    FieldBuilder step(1, 1);
    step.fill(5, 0, 15, 15, flat(7, 1));
    EXPECT_EQ(mCoBG_ScrollCheck(150, 100, 182.15f, 100, 18), 0);
    EXPECT_EQ(mCoBG_ScrollCheck(190, 100, 182.15f, 100, 18), 0) << "even moving away";
    EXPECT_EQ(mCoBG_ScrollCheck(150, 100, 181.0f, 100, 18), 1);
    EXPECT_EQ(mCoBG_ScrollCheck(150, 100, 230.0f, 100, 18), 0) << "crossing the wall";
    EXPECT_EQ(mCoBG_ScrollCheck(150, 100, 150, 100, 18), 0) << "no move";
}

TEST_F(TerrainTest, APointCheckWithoutAnActor) {
    FieldBuilder field(1, 1);
    field.fill(5, 0, 15, 15, flat(7, 1));
    xyz_t prev = {170, 0, 100}, pos = {195, 0, 100};
    mCoBG_Check out;
    xyz_t rev;
    mCoBG_VirtualBGCheck(&rev, &out, &prev, &pos, 0x4000, 0, 10.0f, 0.0f, 1, 1, 0, 0);
    EXPECT_NEAR(rev.x, -5.0f, 0.01f);
    EXPECT_TRUE(out.result & (1u << 6));
    EXPECT_EQ(Virtual_Actor.id, 2000);
}

}  // namespace
