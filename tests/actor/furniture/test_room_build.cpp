// The room manager's construction and tear-down: limits by scene, the build
// order, the banks, the clip, the pieces that are refused, and what is
// written back when the room is left.
#include "room_fixture.h"

#include <cmath>
#include <cstring>

using namespace room_test;

namespace {

// Builds rooms from furniture put on the layers and checks the records, the place table, the banks
// and the layers themselves against each other. A piece is put on a cell, make_room turns what it
// accepts into records in numbered slots, and destroy_room writes the contents back. The place
// table holds the slot number for each covered cell, at index x + 16 * z, while the layer keeps
// the item. Scene number and layer contents must therefore be set before make_room. The last tests
// call the conversion functions directly, mostly at the ends of their ranges.
struct LimitCase {
    s32 scene;
    s32 limit;
};

}  // namespace

TEST(RoomLimits, EachSceneHasItsLimit) {
    const LimitCase cases[] = {{20, 32}, {21, 48}, {41, 48}, {22, 64}, {40, 64}, {42, 64}, {43, 64}, {44, 64},
                               {45, 64}, {47, 64}, {6, 30},  {13, 30}, {48, 30}, {9, 10},  {12, 10}, {23, 10},
                               {24, 10}, {25, 10}, {29, 10}, {31, 10}, {36, 20}, {37, 25}, {19, 3},  {46, 3},
                               {0, 3},   {7, 3}};
    // These tests run without the fixture, so the global scene number is put back by hand; the
    // checks are EXPECTs, so the line that does it is reached after a failure too.
    const s32 kept = common_data.save.save.scene_no;
    for (const LimitCase& c : cases) {
        common_data.save.save.scene_no = c.scene;
        EXPECT_EQ(aMR_GetSceneFurnitureMax(), c.limit) << "scene " << c.scene;
        EXPECT_EQ(aMR_PC_FurnitureMax(), c.limit) << "scene " << c.scene;
    }
    common_data.save.save.scene_no = kept;
}

TEST(RoomAngles, QuarterTurnsAreExactInSinglePrecision) {
    EXPECT_EQ(aMR_AngleS(0.0f), 0);
    // A full turn is 65536 steps, so 90 degrees is 16384. The cast is needed from 180 degrees on,
    // where the signed result is negative.
    EXPECT_EQ((u16)aMR_AngleS(90.0f), 0x4000);
    EXPECT_EQ((u16)aMR_AngleS(180.0f), 0x8000);
    EXPECT_EQ((u16)aMR_AngleS(270.0f), 0xC000);
}

class RoomBuild : public RoomFixture {};

TEST_F(RoomBuild, BuildsLayerZeroThenOneRowsZThenXIntoLowestSlots) {
    // Five pieces are put down against a limit of three, one of them on layer 1, so the order of
    // building decides which are left out.
    common_data.save.save.scene_no = 19;  // limit 3
    field_->id(0x5002);
    put(ONE, 5, 3);
    put(ONE, 2, 4);
    put(ONE, 9, 2);
    put(ONE, 3, 9);
    put(ONE, 7, 7, 0, 1);
    make_room();
    ASSERT_EQ(l_aMR_work.len, 3);
    EXPECT_EQ(aMR_CountFurniture(), 3);
    // Row 2 first, then row 3, then row 4; the rest stays on the layers.
    EXPECT_EQ(rec(0)->position.x, 20.0f + 40.0f * 9);
    EXPECT_EQ(rec(0)->position.z, 20.0f + 40.0f * 2);
    EXPECT_EQ(rec(1)->position.x, 20.0f + 40.0f * 5);
    EXPECT_EQ(rec(2)->position.x, 20.0f + 40.0f * 2);
    EXPECT_EQ(aMR_place_table[0][9 + 16 * 2], 0);
    EXPECT_EQ(aMR_place_table[0][5 + 16 * 3], 1);
    // A piece over the limit takes no place in the table, yet its item is still on the layer, as
    // the cell checks below show.
    EXPECT_EQ(aMR_place_table[0][3 + 16 * 9], aMR_PLACE_FREE);
    EXPECT_EQ(aMR_place_table[1][7 + 16 * 7], aMR_PLACE_FREE);
    EXPECT_EQ(cell(0, 3, 9), item_of(ONE));
    EXPECT_EQ(cell(1, 7, 7), item_of(ONE));
    EXPECT_EQ(room_actor_->weight, 3);
    EXPECT_EQ(common_data.room_built, 1);
}

TEST_F(RoomBuild, ClipLivesInSlot32UntilTeardown) {
    make_room();
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    ASSERT_NE(clip, nullptr);
    // The clip points at the live actor and its clock, so it must not outlast the room.
    EXPECT_EQ(clip->room, room_actor_);
    EXPECT_EQ(clip->clock_info, &room_actor_->clock_on_30);
    EXPECT_EQ(clip->check_danna_kill, aMR_CheckDannaKill);
    EXPECT_EQ(clip->ftrno2bank_address, aMR_FtrNo2BankAddress);
    destroy_room();
    EXPECT_EQ(CLIP(aMR_CLIP_SLOT), nullptr);
    EXPECT_EQ(aMR_Room(), nullptr);
    // With no room the exported query answers 0 and does not fail.
    EXPECT_EQ(aMR_JudgePlace2ndLayer(3, 3), 0);
}

TEST_F(RoomBuild, PiecesOfOneIndexShareABankFreedWithTheLast) {
    put(ONE, 3, 3);
    put(ONE, 5, 3);
    put(TWO, 3, 6);
    make_room();
    ASSERT_EQ(aMR_CountFurniture(), 3);
    const s32 b_one = aMR_GetFtrBankID(ONE);
    const s32 b_two = aMR_GetFtrBankID(TWO);
    EXPECT_EQ(b_one, 0);
    EXPECT_EQ(b_two, 1);
    ASSERT_NE(aMR_FtrNo2BankAddress(ONE), nullptr);
    // Banks lie one after another, so neighbouring numbers are exactly one bank size apart.
    EXPECT_EQ(aMR_FtrNo2BankAddress(TWO) - aMR_FtrNo2BankAddress(ONE), aMR_BANK_SIZE);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aMR_FtrNo2BankAddress(ONE)) % 32, 0u);
    aMR_FtrID2ExtinguishFurniture(0);
    // Removal takes several frames; twelve are enough for the slot to become free.
    for (s32 i = 0; i < 12; i++) frame();
    EXPECT_FALSE(used(0));
    // Slot 1 holds the same index and still needs the bank, so the first removal must not release
    // it.
    EXPECT_EQ(aMR_GetFtrBankID(ONE), b_one);
    aMR_FtrID2ExtinguishFurniture(1);
    for (s32 i = 0; i < 12; i++) frame();
    EXPECT_EQ(aMR_GetFtrBankID(ONE), -1);
    // The freed bank is the lowest free one again.
    EXPECT_EQ(aMR_SearchFreeFurnitureBankIdx(), 0);
}

TEST_F(RoomBuild, RecordOfAPlacedPiece) {
    put(TWO, 6, 6, 1);
    put(BIG, 9, 9, 2);
    make_room();
    const Ftr_record* two = rec(0);
    EXPECT_EQ(two->name, TWO);
    // The stored shape is the turned one: the profile's 3 (second unit at x + 1) becomes 0 with
    // direction 1, and the table below shows the piece on rows 6 and 5.
    EXPECT_EQ(two->shape, 0);  // direction 1: second unit at z - 1
    EXPECT_EQ(two->profile_shape, 3);
    EXPECT_EQ(two->angle_y, 90.0f);
    EXPECT_EQ((u16)two->angle_s, 0x4000);
    EXPECT_EQ(two->scale.x, 1.0f);
    EXPECT_EQ(two->collision_scale, 1.0f);
    EXPECT_NE(two->move_bg_id, -1);
    EXPECT_EQ(aMR_place_table[0][6 + 16 * 6], 0);
    EXPECT_EQ(aMR_place_table[0][6 + 16 * 5], 0);
    EXPECT_EQ(cell(0, 6, 5), aMR_FILLER) << "construction writes the piece back with its filler";
    const Ftr_record* big = rec(1);
    // A two-by-two piece stands at the corner its four cells share, half a cell beyond the middle
    // of its anchor: 20 + 360 + 20 = 400.
    EXPECT_EQ(big->position.x, 20.0f + 40.0f * 9 + 20.0f);
    EXPECT_EQ(big->position.z, 20.0f + 40.0f * 9 + 20.0f);
    for (s32 u : {9 + 16 * 9, 10 + 16 * 9, 9 + 16 * 10, 10 + 16 * 10}) EXPECT_EQ(aMR_place_table[0][u], 1);
    EXPECT_EQ(cell(0, 9, 9), item_of(BIG, 2));
    EXPECT_EQ(cell(0, 10, 10), aMR_FILLER);
}

TEST_F(RoomBuild, PiecesFromBadLayersStayOnTheLayer) {
    put(ONE, 4, 4);
    cell(0, 5, 4) = item_of(ONE);       // good
    cell(0, 6, 4) = item_of(200);       // no profile row: a dummy
    cell(0, 7, 4) = 0x3000 + 4 * 300;   // index 1324: past the table
    put(ONE, 0, 5);                     // on the wall ring
    put(TWO, 14, 6, 0);                 // its second unit on the wall ring
    put(TWO, 3, 8, 3);                  // second unit at z + 1 ...
    put(ONE, 3, 9);                     // ... where this one would go
    put(BIG, 13, 13);                   // reaches row and column 14 only: fine
    make_room();
    // Four are left: the two good ones on row 4 in slots 0 and 1, the one at (3, 9) in slot 2 and
    // the big one in slot 3.
    EXPECT_EQ(aMR_CountFurniture(), 4);
    // The two-unit piece would cover the other one's anchor: it stays unbuilt.
    EXPECT_EQ(aMR_place_table[0][3 + 16 * 9], 2);
    EXPECT_EQ(rec(2)->name, ONE);
    // Row 8 is built before row 9, so the place table was still free at (3, 9) when this piece was
    // refused; the item lying on the layer is what stops it.
    EXPECT_EQ(aMR_place_table[0][3 + 16 * 8], aMR_PLACE_FREE);
    EXPECT_EQ(cell(0, 3, 8), item_of(TWO, 3));
    EXPECT_EQ(cell(0, 6, 4), item_of(200));
    EXPECT_EQ(cell(0, 0, 5), item_of(ONE));
    EXPECT_EQ(cell(0, 3, 9), item_of(ONE));
    EXPECT_EQ(aMR_place_table[0][14 + 16 * 6], aMR_PLACE_FREE);
    for (s32 i = 0; i < 4; i++) EXPECT_TRUE(used(i));
}

TEST_F(RoomBuild, APieceWithoutCollisionIsNotBuilt) {
    static mCoBG_MoveBg others[64];
    // Takes 63 registrations, which leaves one for the room.
    for (s32 i = 0; i < 63; i++)
        ASSERT_NE(mCoBG_RegistMoveBg(&others[i], nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                                     nullptr, 0, 7),
                  -1);
    put(ONE, 3, 3);
    put(TWO, 5, 5);
    put(RUG, 7, 7);
    make_room();
    // The last registration goes to the first piece; the second finds none;
    // the flat piece needs none.
    EXPECT_EQ(aMR_CountFurniture(), 2);
    EXPECT_TRUE(used(0));
    // The refused piece uses up no slot, so the flat one moves into slot 1.
    EXPECT_EQ(rec(1)->name, RUG);
    EXPECT_EQ(aMR_GetFtrBankID(TWO), -1);
    EXPECT_EQ(aMR_place_table[0][5 + 16 * 5], aMR_PLACE_FREE);
    EXPECT_EQ(room_actor_->weight, 2);
    // Relies on the registrations above having received the numbers 0 to 62.
    for (s32 i = 0; i < 63; i++) mCoBG_CrossOffMoveBg(i);
}

TEST_F(RoomBuild, FootprintsNeverLeaveTheGrid) {
    // The -7 values show whether a refused call writes to the array.
    s32 units[4] = {-7, -7, -7, -7};
    // One case for each way out of the grid: shape 3 reaches x + 1, 1 reaches x - 1, 0 reaches z -
    // 1 and 2 reaches z + 1. Then come the square shape 5, an anchor that is outside itself, and a
    // shape number that does not exist.
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 15, 3, 3), 0);
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 0, 3, 1), 0);
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 3, 0, 0), 0);
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 3, 15, 2), 0);
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 15, 15, 5), 0);
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 16, 3, 4), 0);
    EXPECT_EQ(aMR_GetFurniturePoccessUnitNo(units, 3, 3, 6), 0);
    EXPECT_EQ(units[0], -7);
    ASSERT_EQ(aMR_GetFurniturePoccessUnitNo(units, 14, 14, 5), 4);
    // Index 255, the last cell: the wall ring counts as inside here, although building refuses
    // pieces that stand on it.
    EXPECT_EQ(units[3], 15 + 16 * 15);
    ASSERT_EQ(aMR_GetFurniturePoccessUnitNo(units, 4, 4, 0), 2);
    EXPECT_EQ(units[1], 4 + 16 * 3);
    // -30 / 40 cut towards zero would be column 0 and look valid; the position has to be refused
    // as column -1.
    const xyz_t off = {-30.0f, 0.0f, 100.0f};
    EXPECT_EQ(aMR_PosType2FurniturePoccessUnitNo(units, &off, 4), 0);
    const xyz_t edge = {0.0f, 0.0f, 100.0f};
    ASSERT_EQ(aMR_PosType2FurniturePoccessUnitNo(units, &edge, 4), 1);
    EXPECT_EQ(units[0], 16 * 2);
}

TEST_F(RoomBuild, TeardownWritesBackAndKeepsBitThreeOfTheEmuFlags) {
    put(DRAWER, 4, 4);
    cell(1, 4, 4) = 0x2100;
    make_room();
    // Making the room moves the item from the cell into the drawer's own list; tear-down puts it
    // back.
    EXPECT_EQ(cell(1, 4, 4), 0);
    EXPECT_EQ(rec(0)->items[0], 0x2100);
    // With bit 3 set, tear-down leaves 8 alone and even 16 is lost. Without it 16 survives, as the
    // next case shows, and the low three bits are cleared either way.
    common_data.emu_status = 8 | 16 | 1;
    destroy_room();
    EXPECT_EQ(common_data.emu_status, 8);
    EXPECT_EQ(cell(1, 4, 4), 0x2100);
    EXPECT_EQ(l_aMR_work.records, nullptr);
    EXPECT_EQ(l_aMR_work.len, 0);
    EXPECT_EQ(mCoBG_Idx2RegistPointer(0), nullptr);

    make_room();
    common_data.emu_status = 16 | 4;
    destroy_room();
    EXPECT_EQ(common_data.emu_status, 16);
    make_room();
    common_data.emu_status = 7;
    destroy_room();
    EXPECT_EQ(common_data.emu_status, 0);
}

TEST_F(RoomBuild, ExportedConversions) {
    EXPECT_EQ(aMR_GetFurnitureUnit(item_of(ONE)), 0);
    EXPECT_EQ(aMR_GetFurnitureUnit(item_of(BIG)), 2);
    // The answer is the size class, 0 for one unit, 1 for two and 2 for four, whatever the
    // direction; -1 means the item is not furniture.
    EXPECT_EQ(aMR_GetFurnitureUnit(item_of(TWO, 2)), 1);
    EXPECT_EQ(aMR_GetFurnitureUnit(0x2100), -1);
    // Two items correspond when they are the same piece, even if turned differently.
    EXPECT_EQ(aMR_CorrespondFurniture(item_of(TWO, 1), item_of(TWO, 3)), 1);
    EXPECT_EQ(aMR_CorrespondFurniture(item_of(TWO), item_of(ONE)), 0);
    EXPECT_EQ(aMR_CorrespondFurniture(item_of(TWO), 0x2100), 0);
    // The new direction replaces the old one and is taken modulo 4: 6 becomes 2.
    EXPECT_EQ(aMR_FurnitureFg_to_FurnitureFgWithDirect(item_of(ONE, 1), 6), item_of(ONE, 2));
    EXPECT_EQ(aMR_FurnitureFg_to_FurnitureFgWithDirect(0x2101, 2), 0x2101);
    EXPECT_EQ(aMR_check_valid_furniture(item_of(ONE)), 1);
    EXPECT_EQ(aMR_check_valid_furniture(item_of(200)), 0);
    // The 0x3000 items start at index 1024, so this is 1304, the same index that gets the dummy
    // profile below.
    EXPECT_EQ(aMR_check_valid_furniture(0x3000 + 4 * 280), 0);
    EXPECT_EQ(aMR_GetFurnitureProfile(1304), &iam_dummy);
    EXPECT_EQ(aMR_GetFurnitureProfile(-1), &iam_dummy);
    EXPECT_EQ(aMR_GetBirthFurniture(1400, 1), 0x1088);
    // Direction 5 wraps to 1, and the item is the same as 0x3000 + 4 * (1100 - 1024) + 1.
    EXPECT_EQ(aMR_GetBirthFurniture(1100, 5), 0x2000 + 4 * 1100 + 1);
}

TEST_F(RoomBuild, UnitAndPositionConversions) {
    s32 x, z;
    EXPECT_EQ(aMR_Wpos2PlaceNumber(&x, &z, 5, 140.0f, 220.0f), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(z, 5);
    // 16 cells of 40 end at 640, which is already outside; 639 is still in column 15.
    EXPECT_EQ(aMR_Wpos2PlaceNumber(&x, &z, 4, 640.0f, 20.0f), 0);
    EXPECT_EQ(aMR_Wpos2PlaceNumber(&x, &z, 4, 639.0f, 639.0f), 1);
    const s32 dirs[][3] = {{0, 5, 4}, {1, 4, 5}, {2, 5, 6}, {3, 6, 5}};
    for (const auto& d : dirs) {
        x = 5;
        z = 5;
        EXPECT_EQ(aMR_Direct2PlussUnit(&x, &z, d[0]), 1);
        EXPECT_EQ(x, d[1]);
        EXPECT_EQ(z, d[2]);
    }
    x = z = 5;
    // An unknown direction is refused and the unit stays where it was.
    EXPECT_EQ(aMR_Direct2PlussUnit(&x, &z, 4), 0);
    EXPECT_EQ(x + z, 10);
}
