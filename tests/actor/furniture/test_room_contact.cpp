// The faces of the pieces and the face the player stands against.
#include "room_fixture.h"

#include <cmath>

using namespace room_test;

namespace {

// Places pieces and a player at chosen coordinates and checks which face the room reports as
// touched. The search depends on order: the pieces are marked as pressed, their faces are
// recomputed from the records, and then the contact check fills the actor's two results, the floor
// piece in the first and a piece on the second layer in the other. Faces are numbered 0 to 3 for
// -z, -x, +z and +x. The geometry tests at the end call the helper functions without a room.
class RoomContact : public RoomFixture {
protected:
    // One search as the room's frame runs it; every piece pressed.
    aMR_contact search(Actor* p) {
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i)) rec(i)->move_bg_work.side_count = 1;
        aMR_RewriteFactorInfo(play());
        aMR_AllContactCheck(room_actor_, &room_actor_->contact[0], &room_actor_->contact[1], p);
        return room_actor_->contact[0];
    }
};

}  // namespace

TEST_F(RoomContact, FacesOfAOneUnitPiece) {
    put(ONE, 2, 2);
    make_room();
    aMR_RewriteFactorInfo(play());
    const aMR_corner* f = rec(0)->corners;
    // Index 0 of each pair is x and index 1 is z. The piece on cell (2, 2) covers 80 to 120 both
    // ways, so face 0 runs along z = 80.
    EXPECT_EQ(f[0].start[0], 80.0f);
    EXPECT_EQ(f[0].start[1], 80.0f);
    EXPECT_EQ(f[0].end[0], 120.0f);
    EXPECT_EQ(f[0].end[1], 80.0f);
    EXPECT_EQ(f[0].normal[0], 0.0f);
    EXPECT_EQ(f[0].normal[1], -1.0f);
    // The margin is a fraction of the face's length: 0.1 of 40 is 4.
    EXPECT_FLOAT_EQ(f[0].margin * 40.0f, 4.0f);
    xyz_t c;
    aMR_GetFtrShapeCenter(&c, rec(0));
    EXPECT_EQ(c.x, 100.0f);
    EXPECT_EQ(c.z, 100.0f);
}

TEST_F(RoomContact, FacesTurnWithThePieceAndItsOffset) {
    put(TWO, 5, 5, 1);  // 90 degrees: second unit at z - 1
    make_room();
    aMR_RewriteFactorInfo(play());
    const aMR_corner* f = rec(0)->corners;
    // The unturned face 3 (+x, the long side) now faces -z.
    EXPECT_NEAR(f[3].normal[0], 0.0f, 1e-6f);
    EXPECT_NEAR(f[3].normal[1], -1.0f, 1e-6f);
    // The piece covers rows 4 and 5, so its outer edge is at z = 160, which is 60 from the
    // anchor's middle at 220.
    EXPECT_NEAR(f[3].start[1], 220.0f - 60.0f, 1e-4f);
    // The offset is in the piece's own axes: 40 along its x becomes 40 towards -z after the
    // quarter turn, and the face moves on to 120.
    rec(0)->shape_offset = {40.0f, 0.0f, 0.0f};
    aMR_RewriteFactorInfo(play());
    EXPECT_NEAR(f[3].start[1], 220.0f - 100.0f, 1e-4f);
}

TEST_F(RoomContact, DistanceAngleAndRangeDecideTheContact) {
    put(ONE, 2, 2);
    make_room();
    struct Case {
        f32 x, z;
        s16 facing;
        s32 found, range;
    };
    // The face lies at z = 80, so 59.6 is 20.4 away and still touches. The angle limit is 60
    // degrees, 65536 / 6 = 10922.7, the same to both sides. Range is 1 near the start corner, 0
    // near the end corner and 2 between them.
    const Case cases[] = {
        {100.0f, 65.0f, 0, 1, 2},
        {100.0f, 59.5f, 0, 0, 0},       // 20.5 from the face
        {100.0f, 59.6f, 0, 1, 2},
        {100.0f, 65.0f, 10923, 0, 0},   // facing 60 degrees off
        {100.0f, 65.0f, 10900, 1, 2},
        {100.0f, 65.0f, -10900, 1, 2},
        {83.9f, 65.0f, 0, 1, 1},        // within 4 of the start corner
        {84.1f, 65.0f, 0, 1, 2},
        {116.1f, 65.0f, 0, 1, 0},       // within 4 of the end corner
        {115.9f, 65.0f, 0, 1, 2},
        {121.0f, 65.0f, 0, 0, 0},       // past the end
    };
    for (const Case& c : cases) {
        Actor* p = player(c.x, c.z, c.facing);
        const aMR_contact got = search(p);
        EXPECT_EQ(got.found, c.found) << c.x << "," << c.z << " facing " << c.facing;
        if (c.found) {
            EXPECT_EQ(got.range, c.range) << c.x;
            EXPECT_EQ(got.slot, 0);
            EXPECT_EQ(got.direct, 0);
            EXPECT_EQ(got.part, 0);
            // The ratio is the place along the face from its start: x = 100 gives 20 / 40 = 0.5.
            EXPECT_NEAR(got.ratio, (c.x - 80.0f) / 40.0f, 1e-5f);
        }
        // Each case makes a new player, so the old one is removed first.
        Actor_info_delete(info(), p, play());
    }
}

TEST_F(RoomContact, NoContactOnASlopeOrWithoutPressure) {
    put(ONE, 2, 2);
    make_room();
    Actor* p = player(100.0f, 65.0f);
    EXPECT_EQ(search(p).found, 1);
    // Cell (2, 1) is the one under the player, 100 / 40 and 65 / 40, not the one under the piece.
    field_->set(2, 1, terrain_test::unit(7, 1, 1, 1, 1, 2));
    EXPECT_EQ(search(p).found, 0);
    field_->set(2, 1, terrain_test::flat(7, 1));
    EXPECT_EQ(search(p).found, 1);
    aMR_RewriteFactorInfo(play());
    // Does not go through search(), which would mark the piece as pressed again.
    rec(0)->move_bg_work.side_count = 0;
    aMR_AllContactCheck(room_actor_, &room_actor_->contact[0], &room_actor_->contact[1], p);
    EXPECT_EQ(room_actor_->contact[0].found, 0);
}

TEST_F(RoomContact, TheSeatPassWinsOverAPlainPiece) {
    put(CHAIR, 2, 2);
    put(ONE, 3, 3);
    make_room();
    // Against the chair's front and the other piece's left side at once.
    Actor* p = player(110.0f, 130.0f, 0x6000);
    const aMR_contact got = search(p);
    ASSERT_EQ(got.found, 1);
    EXPECT_EQ(got.slot, 0);
    EXPECT_EQ(got.direct, 2);
    EXPECT_EQ(got.part, 2);
}

TEST_F(RoomContact, SecondLayerIsSearchedOnlyAfterAFloorContact) {
    put(TABLE, 2, 2);
    put(ONE, 2, 2, 0, 1);
    make_room();
    ASSERT_EQ(aMR_CountFurniture(), 2);
    Actor* p = player(100.0f, 65.0f);
    search(p);
    EXPECT_EQ(room_actor_->contact[0].slot, 0);
    EXPECT_EQ(room_actor_->contact[1].found, 1);
    // The first result stays on the table while the second names the piece standing on it.
    EXPECT_EQ(room_actor_->contact[1].slot, 1);
}

TEST(RoomGeometry, DirectionIndices) {
    const f32 n[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const s32 face[4] = {0, 1, 2, 3};
    // The player looks against the face's normal, so his direction is the face number plus 2,
    // modulo 4.
    const s32 player_dir[4] = {2, 3, 0, 1};
    for (s32 i = 0; i < 4; i++) {
        EXPECT_EQ(aMR_Norm2DirectName(n[i]), face[i]);
        EXPECT_EQ(aMR_GetPlayerDirect(n[i]), player_dir[i]);
    }
    EXPECT_EQ(aMR_SearchContactPartName(2, 0.0f), 2);
    // The part is the touched face counted back by the piece's quarter turns: 2 - 1 = 1, and 0 - 1
    // wraps to 3.
    EXPECT_EQ(aMR_SearchContactPartName(2, 90.0f), 1);
    EXPECT_EQ(aMR_SearchContactPartName(0, 90.0f), 3);
    xyz_t o = {1, 0, 1};
    EXPECT_EQ(aMR_GetDustAngle(&o), 0x2000);
    o = {1, 0, 0};
    EXPECT_EQ(aMR_GetDustAngle(&o), 0x6000);
    o = {0, 0, 1};
    EXPECT_EQ((u16)aMR_GetDustAngle(&o), 0xC000);
    o = {-1, 0, -1};
    EXPECT_EQ((u16)aMR_GetDustAngle(&o), 0xA000);
}

TEST(RoomGeometry, LookAtUnitsAheadThenToTheSides) {
    // Facing +z: ahead, then 45 degrees right and left, then 90 ...
    const s32 want[8][2] = {{0, 1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {0, -1}};
    for (s32 k = 0; k < 8; k++) {
        s32 x = 5, z = 5;
        aMR_GetPlayerLookAtUnit(&x, &z, 0, k);
        EXPECT_EQ(x - 5, want[k][0]) << k;
        EXPECT_EQ(z - 5, want[k][1]) << k;
    }
    s32 x = 5, z = 5;
    aMR_GetPlayerLookAtUnit(&x, &z, 0x4000, 0);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(z, 5);
    // There are eight units to look at, 0 to 7; number 8 leaves x and z alone.
    aMR_GetPlayerLookAtUnit(&x, &z, 0, 8);
    EXPECT_EQ(x, 6);
}

TEST(RoomGeometry, NicePositions) {
    aMR_contact c{};
    const f32 n[2] = {0.0f, -1.0f};
    c.normal = n;
    const xyz_t pl = {95.0f, 0.0f, 60.0f};
    const f32 s[2] = {80.0f, 80.0f}, e[2] = {160.0f, 80.0f};
    xyz_t out;
    // On a two-unit face, a player near the middle keeps his own x. Farther along he is moved to
    // the middle of the nearer unit: 160 - 20 = 140 for ratio 0.8, 80 + 20 = 100 for 0.1.
    c.ratio = 0.5f;
    aMR_SetNicePos(&out, s, e, &c, 1, &pl);
    EXPECT_EQ(out.x, 95.0f);
    c.ratio = 0.8f;
    aMR_SetNicePos(&out, s, e, &c, 1, &pl);
    EXPECT_EQ(out.x, 140.0f);
    c.ratio = 0.1f;
    aMR_SetNicePos(&out, s, e, &c, 2, &pl);
    EXPECT_EQ(out.x, 100.0f);
    const f32 e2[2] = {120.0f, 80.0f};
    // A one-unit face has a single good place, its middle at 100; the distance from the face, here
    // z, stays the player's.
    aMR_SetNicePos(&out, s, e2, &c, 1, &pl);
    EXPECT_EQ(out.x, 100.0f);
    aMR_SetNicePos(&out, s, e2, &c, 0, &pl);
    EXPECT_EQ(out.x, 100.0f);
    EXPECT_EQ(out.z, 60.0f);
    EXPECT_EQ(out.z, pl.z);
    // A range outside 0 to 2 leaves the player's x as it is.
    aMR_SetNicePos(&out, s, e2, &c, 3, &pl);
    EXPECT_EQ(out.x, pl.x);
}
