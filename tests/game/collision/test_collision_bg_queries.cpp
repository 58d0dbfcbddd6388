// Terrain queries and setters: attributes and their resolution, beach waves,
// hole shapes, water, layers, offsets, and the moving-collision, item and
// decal tables.
#include "terrain_fixture.h"
#include "collision/m_roll_lib.h"
#include "frame/m_common_data.h"

#include <cmath>

using namespace terrain_test;

namespace {

class TerrainQuery : public TerrainTest {};

const xyz_t* new_pos(f32 x, f32 z) {
    static xyz_t p;
    p = {x, 0, z};
    return &p;
}

TEST_F(TerrainQuery, AttributesResolveByPositionFieldTypeAndArea) {
    FieldBuilder field(1, 1);
    field.set(2, 2, flat(10, 0)).set(3, 2, flat(1, 0)).set(4, 2, flat(27, 0)).set(5, 2, flat(40, 0));
    field.set(6, 2, flat(45, 0)).set(7, 2, flat(33, 0));
    struct {
        f32 x, z;
        u8 field_type;
        u32 want;
    } cases[] = {
        {100, 100, 0, 2},  {100, 100, 1, 8},                      // 10: sand outdoors, floor indoors
        {140, 100, 0, 1},  {140, 100, 3, 8},                      // 0-3 indoors become 8
        {180, 85, 0, 15},  {165, 100, 0, 15}, {180, 115, 0, 23}, {195, 100, 0, 23},  // 27 by area
        {220, 85, 0, 2},   {220, 85, 1, 8},   {220, 115, 1, 17}, {205, 100, 0, 17},  // 40 by area, indoors 8 when below 4
        {260, 100, 0, 2},  {260, 100, 1, 8},  {300, 100, 0, 7},
    };
    for (const auto& c : cases) {
        common_data.field_type = c.field_type;
        EXPECT_EQ(mCoBG_Wpos2Attribute({c.x, 0, c.z}), c.want) << c.x << "," << c.z << " type " << (int)c.field_type;
    }
    common_data.field_type = 0;
    // A position on the diagonal x = z inside a unit is in area 3 or 0.
    mCoBG_UnitInfo info;
    for (f32 d : {-15.0f, 0.0f, 15.0f}) {
        mCoBG_Wpos2UnitInfo(&info, {100 + d, 0, 100 + d});
        s32 area = mCoBG_GetUnitArea(&info);
        EXPECT_TRUE(area == 3 || area == 0) << d;
    }
}

TEST_F(TerrainQuery, Attribute63TakesItsNeighboursAndAChainEnds) {
    FieldBuilder field(1, 1);
    // (3, 2) and (4, 2) are 63; a position in (4, 2)'s left area looks left,
    // lands in (3, 2), looks left again and finds (2, 2).
    field.set(2, 2, flat(5, 0)).set(3, 2, flat(63, 0)).set(4, 2, flat(63, 0));
    EXPECT_EQ(mCoBG_Wpos2Attribute({165, 0, 100}), 5u);
    // A field of nothing but 63, and an edge word of 63: the walk ends and
    // answers 63 instead of recursing without end.
    FieldBuilder all63(1, 1, flat(63, 0));
    all63.edge(flat(63, 0));
    EXPECT_EQ(mCoBG_Wpos2Attribute({100, 0, 100}), 63u);
    EXPECT_EQ(mCoBG_CheckPlant({100, 0, 100}), -1);
}

TEST_F(TerrainQuery, BeachWavesFollowTheStoredPhase) {
    FieldBuilder field(1, 1);
    field.set(2, 2, flat(36, 0));  // wave line from (0, 20) to (0, -20) in the unit
    field.set(3, 2, flat(37, 0));  // wave line from the centre to (-20, -20)
    mCoBG_WaveCos2BgCheck(0.0f);
    EXPECT_EQ(mCoBG_Wpos2Attribute({140, 0, 100}), 24u) << "exactly on the start: sea";
    struct {
        f32 phase, z;  // z inside the unit
        u32 want;
    } cases[] = {
        {0.0f, 10.0f, 11},   // r = 0.275 <= 0.5: wet band
        {0.0f, -10.0f, 22},  // r = 0.825 > 0.5: dry beach
        {1.0f, -10.0f, 11},  // the wave reaches further at phase 1
        {-1.0f, 19.0f, 22},  // at the lowest phase every other point is dry
        {-1.0f, 10.0f, 22},
    };
    for (const auto& c : cases) {
        mCoBG_WaveCos2BgCheck(c.phase);
        EXPECT_EQ(mCoBG_Wpos2Attribute({100, 0, 100 + c.z}), c.want) << c.phase << " " << c.z;
    }
    // Outside the field a wave unit (the edge word) is dry beach.
    field.edge(flat(25, 0));
    EXPECT_EQ(mCoBG_Wpos2Attribute({-100, 0, 100}), 22u);
}

TEST_F(TerrainQuery, TheTwentyFiveHoleShapesAreFoundAtAnyBase) {
    for (u32 base : {0u, 3u, 27u}) {
        for (s32 n = 0; n < 25; n++) {
            const u8* h = mCoBG_hole_data[n];
            if (base + 4 > 31) continue;
            u32 w = unit(7, h[0] + base, h[1] + base, h[2] + base, h[3] + base, h[4] + base);
            EXPECT_EQ(mCoBG_GetHoleNumber_ClData(w), n) << base;
            EXPECT_EQ(mCoBG_GetHoleNumber_ClData(w | 1), -1) << "slate units are no holes";
        }
    }
    EXPECT_EQ(mCoBG_GetHoleNumber_ClData(unit(0, 3, 0, 0, 0, 0)), -1);
}

TEST_F(TerrainQuery, WaterHeightsFlowsAndSearch) {
    FieldBuilder field(1, 1);
    field.level(0, 0, 1);  // base 120
    field.set(2, 2, flat(24, 5)).set(4, 2, flat(32, 0)).set(4, 1, flat(13, 2)).set(3, 2, flat(15, 0));
    field.set(5, 2, flat(32, 0)).set(5, 3, flat(14, 0));  // water only below: not looked at
    EXPECT_EQ(mCoBG_GetWaterHeight_File({100, 0, 100}, "t", 1), 20.0f) << "24 whatever the terrain";
    EXPECT_EQ(mCoBG_GetWaterHeight_File({180, 0, 100}, "t", 1), 120.0f + 20.0f + 20.0f) << "32 looks up";
    EXPECT_EQ(mCoBG_GetWaterHeight_File({220, 0, 100}, "t", 1), -100.0f);
    EXPECT_EQ(mCoBG_GetWaterHeight_File({140, 0, 100}, "t", 1), 140.0f);
    EXPECT_EQ(mCoBG_GetWaterHeight_File({300, 0, 300}, "t", 1), -100.0f);

    struct {
        u32 attr;
        s32 ok;
        xyz_t flow;
    } flows[] = {{12, 1, {0, 0, 0}},   {13, 1, {0, -5, 0}}, {16, 1, {-0.5f, 0, 0}},
                 {24, 1, {0, 0, -1}},  {37, 1, {0, 0, 0}},  {38, 1, {0, 0, 0}},
                 {22, 0, {0, 0, 0}},   {63, 0, {0, 0, 0}}};
    for (const auto& f : flows) {
        xyz_t out = {9, 9, 9};
        EXPECT_EQ(mCoBG_GetWaterFlow(&out, f.attr), f.ok) << f.attr;
        EXPECT_EQ(out.x, f.flow.x);
        EXPECT_EQ(out.y, f.flow.y);
        EXPECT_EQ(out.z, f.flow.z);
    }

    FieldBuilder sea(1, 1);
    sea.fill(0, 8, 15, 15, flat(24, 0));
    xyz_t found;
    // Heading +z from (300, 200): water begins at z = 320; the test points
    // 12 around must be water too, so the first hit is at 340 (n = 4 over
    // 160 tests 200, 240, 280, 320, 360).
    EXPECT_EQ(mCoBG_SearchWaterLimitDistN(&found, 0, 4, 300, 200, 160), 1);
    EXPECT_EQ(found.z, 360.0f);
    EXPECT_EQ(found.y, 20.0f);
    EXPECT_EQ(mCoBG_SearchWaterLimitDistN(&found, 0, 0, 300, 200, 160), 0);
}

TEST_F(TerrainQuery, OffsetsStayInRangeAndKeepTheirShape) {
    EXPECT_EQ(mCoBG_OffsetInRule(32), 31);
    EXPECT_EQ(mCoBG_OffsetInRule(-1), 0);
    FieldBuilder field(1, 1);
    // Raising a unit at 31 never wraps it into a pit; lowering one at 0
    // never wraps it to the top; a sloped unit keeps its shape.
    field.set(2, 2, flat(7, 31)).set(3, 2, flat(7, 0)).set(4, 2, unit(7, 29, 28, 28, 30, 30));
    field.keep(2, 2, 31).keep(3, 2, 0).keep(4, 2, 29);
    mCoBG_SetPlussOffset({100, 0, 100}, 1, 100);
    EXPECT_EQ(field.col(2, 2), flat(7, 31));
    mCoBG_SetPlussOffset({140, 0, 100}, -1, 100);
    EXPECT_EQ(field.col(3, 2), flat(7, 0));
    mCoBG_SetPlussOffset({180, 0, 100}, 3, 9);
    EXPECT_EQ(field.col(4, 2), unit(9, 30, 29, 29, 31, 31)) << "raised by 1 only";
    // The centre shift to the kept height obeys the same limit.
    field.set(5, 2, unit(7, 2, 1, 1, 3, 3)).keep(5, 2, 30);
    mCoBG_SetPlussOffset({220, 0, 100}, 0, 100);
    EXPECT_EQ(field.col(5, 2), unit(7, 30, 29, 29, 31, 31));

    // The five-point set flattens a sloped unit to its kept height only when
    // no change byte is set; attribute 100 keeps the attribute.
    field.set(6, 2, unit(5, 3, 2, 2, 4, 4, 1)).keep(6, 2, 6);
    mCoBG_SetPluss5PointOffset_file({260, 0, 100}, mCoBG_Make5PointValue(100, 0, 1, 0, 0, 0, 0), "t", 1);
    EXPECT_EQ(field.col(6, 2), unit(5, 3, 2, 2, 4, 4, 1));
    mCoBG_Ut2SetDefaultOffset(6, 2);
    EXPECT_EQ(field.col(6, 2), flat(5, 6));
    // On a flat unit each offset is the kept height plus its change, clamped.
    mCoBG_SetPluss5PointOffset_file({260, 0, 100}, mCoBG_Make5PointValue(12, 1, 30, -9, 0, 2, 1), "t", 1);
    EXPECT_EQ(field.col(6, 2), unit(12, 7, 31, 0, 6, 8, 1));
    mCoBG_SetAttribute({260, 0, 100}, 100);
    EXPECT_EQ(mCoBG_ColAttr(field.col(6, 2)), 12u);
}

TEST_F(TerrainQuery, PlacesPlantsLayersAndGaps) {
    FieldBuilder field(1, 1);
    field.set(2, 2, flat(0, 0)).set(3, 2, flat(11, 0)).set(4, 2, flat(63, 0)).set(4, 3, flat(5, 0));
    EXPECT_EQ(mCoBG_CheckPlant({100, 0, 100}), 4);
    EXPECT_EQ(mCoBG_CheckPlant({140, 0, 100}), 0);
    EXPECT_EQ(mCoBG_CheckPlant({180, 0, 100}), 2) << "63 plants as the unit below";
    EXPECT_EQ(mCoBG_CheckPlace({140, 0, 100}), 0);
    EXPECT_EQ(mCoBG_Wpos2CheckNpc({100, 0, 100}), 1);
    field.id(0x1000);
    EXPECT_EQ(mCoBG_CheckPlant({100, 0, 100}), -1) << "nothing is planted in a room";
    field.id(0);

    EXPECT_EQ(mCoBG_UtNum2UtCenterY(3, 112), 40.0f);
    EXPECT_EQ(mCoBG_Height2GetLayer(99.9f), 0);
    EXPECT_EQ(mCoBG_Height2GetLayer(230.0f), 1);
    const u16 corner = Save_Get(combi_table)[0];
    Save_Get(combi_table)[0] = 0x8000;  // a two-cliff town: its corner lies two levels up
    EXPECT_EQ(mCoBG_Height2GetLayer(230.0f), 2);
    Save_Get(combi_table)[0] = corner;

    // A height gap of 0.9 (a column top) is no gap; 10 is.
    field.set(6, 6, flat(7, 1)).keep(6, 6, 1).set(7, 6, flat(7, 2)).keep(7, 6, 1);
    EXPECT_EQ(mCoBG_ExistHeightGap_KeepAndNow({260, 0, 260}), 0);
    EXPECT_EQ(mCoBG_ExistHeightGap_KeepAndNow({300, 0, 260}), 1);
    EXPECT_EQ(mCoBG_ExistHeightGap_KeepAndNow_Detail({300, 0, 260}), 1);

    // Rolling balls: attribute walls give the edge angles; angle -1 is 1.0.
    field.set(8, 8, flat(51, 0));
    s16 angles[2];
    EXPECT_EQ(mCoBG_CheckAttribute_BallRolling(angles, new_pos(340, 340)), 1);
    EXPECT_EQ(angles[0], (s16)0x8000);
    EXPECT_EQ(angles[1], (s16)0xC000);
    EXPECT_EQ(mCoBG_CheckBallRollingArea(-1, new_pos(340, 340)), 1.0f);
    EXPECT_NEAR(mCoBG_CheckBallRollingArea((s16)0x8000, new_pos(340, 330)), 0.25f, 1e-6f);
}

TEST_F(TerrainQuery, MovingCollisionsItemsAndDecalsFollowTheirTables) {
    // 64 slots, then -1.
    static mCoBG_MoveBg records[65];
    static xyz_t pos = {100, 0, 100};
    for (s32 i = 0; i < 64; i++) {
        EXPECT_EQ(mCoBG_RegistMoveBg(&records[i], &pos, &pos, nullptr, 10, nullptr, nullptr, 50, nullptr, nullptr, 0, 7), i);
    }
    EXPECT_EQ(mCoBG_RegistMoveBg(&records[64], &pos, &pos, nullptr, 10, nullptr, nullptr, 50, nullptr, nullptr, 0, 7), -1);
    // The higher slot gives the height; the edge of the block counts as on it.
    f32 h;
    xyz_t edge = {120, 0, 80};
    EXPECT_EQ(mCoBG_GetMoveBgHeight(&h, &edge), 63);
    EXPECT_EQ(h, 10.0f);
    xyz_t far = {151, 0, 100};
    EXPECT_EQ(mCoBG_GetMoveBgHeight(&h, &far), -1);
    EXPECT_EQ(h, -500.0f);
    mCoBG_CrossOffMoveBg(64);
    mCoBG_CrossOffMoveBg(-1);
    EXPECT_EQ(l_mBgMgr.count, 64);
    mCoBG_InitMoveBgData();

    // Two boats fill both records; a third gets none.
    Actor boats[3] = {};
    xyz_t bp = {300, 0, 300};
    s16 ba = 0;
    for (Actor& b : boats) mCoBG_MakeBoatCollision(&b, &bp, &ba);
    EXPECT_EQ(l_mBgMgr.count, 2);
    mCoBG_DeleteBoatCollision(&boats[0]);
    EXPECT_EQ(l_mBgMgr.count, 1);
    mCoBG_InitBoatCollision();
    EXPECT_EQ(l_mBgMgr.count, 0);

    struct {
        u16 item;
        f32 radius, height;
    } items[] = {{0x0001, 10, 30}, {0x0002, 18, 30}, {0x0011, 19, 0},  {0xFE1C, 19, 0},   {0x0801, 19, 30},
                 {0x0802, 19, 40}, {0x0803, 19, 60}, {0x0804, 19, 80}, {0x0063, 19, 31.5f}, {0xF001, 15, 50},
                 {0x0900, 19, 45}, {0xFE25, 10, 45}, {0xF135, 19, 160}};
    for (const auto& it : items) {
        const mCoBG_FgCollision* c = mCoBG_get_fg_collision_data_p(nullptr, it.item);
        ASSERT_NE(c, nullptr) << std::hex << it.item;
        EXPECT_EQ(c->radius, it.radius);
        EXPECT_EQ(c->height, it.height);
    }
    EXPECT_EQ(mCoBG_check_fg_collision(0x0000), 0);
    EXPECT_EQ(mCoBG_check_fg_collision(0x008D), 1) << "a reset hole collides without an actor";
    Actor player = {};
    EXPECT_EQ(mCoBG_get_fg_collision_data_p(&player, 0x008D), nullptr);

    // Decals: a 0-frame circle writes its column once and ends; a fourth is refused.
    xyz_t at = {100, 5, 60};
    EXPECT_EQ(mCoBG_RegistDecalCircle(&at, 0, 7.0f, 19.0f), 0);
    EXPECT_EQ(mCoBG_regist_decal_circle_count, 0);
    EXPECT_EQ(mCoBG_decal_circle[0].radius, 7.0f);
    EXPECT_EQ(mCoBG_decal_circle[0].ut_x, 2);
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(mCoBG_RegistDecalCircle(&at, 12, 0.0f, 12.0f), i);
    EXPECT_EQ(mCoBG_RegistDecalCircle(&at, 12, 0.0f, 12.0f), -1);
    for (s32 i = 0; i < 5; i++) mCoBG_CalcTimerDecalCircle();
    EXPECT_EQ(mCoBG_decal_circle[1].radius, 5.0f);
    EXPECT_EQ(mCoBG_CalcAdjust(5, 5, 5, 1, 2), 1.0f);
}

TEST_F(TerrainQuery, HitWallAnglesAverageOnTheShortSide) {
    Actor a = {};
    struct {
        s16 a0, a1;
        u32 count;
        u16 want;
    } cases[] = {{0x1000, (s16)0xF000, 2, 0x0000}, {0x1000, 0x3000, 2, 0x2000}, {0x4000, 0, 1, 0x4000}};
    for (const auto& c : cases) {
        a.bg_check.wall_info[0].angleY = c.a0;
        a.bg_check.wall_info[1].angleY = c.a1;
        a.bg_check.result = c.count << 11;
        EXPECT_EQ(mRlib_Get_HitWallAngleY(&a), c.want);
    }
}

}  // namespace
