// Roaming-actor lists of the blocks, the scene actor tables and the four
// ground display-list slots chosen around the player.
#include "disc_data.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "field/m_field_actor_bg.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

void mEv_SetFirstJob(void);
void mEv_UnSetFirstJob(void);

// A disc table of one entry whose end mark is missing.
alignas(16) u8 unterminated_actable[24];
PC_DATA_OBJECT(unterminated_actable);

namespace {

using terrain_test::FieldBuilder;

// A scene actor table entry; the table is written as the disc holds it
// (big-endian) and converted as the boot converts the scene tables.
struct TableEntry {
    u16 name;
    s32 bx, bz;
    u8 ux, uz, kind;
    s16 arg;
    u32 flags;
};

std::vector<u8> disc_actor_table(const std::vector<TableEntry>& entries) {
    std::vector<u8> out;
    auto be = [&](u32 v, int n) {
        for (int i = n - 1; i >= 0; i--) out.push_back((u8)(v >> (8 * i)));
    };
    for (const TableEntry& e : entries) {
        be(e.name, 2);
        be(0, 2);
        be((u32)e.bx, 4);
        be((u32)e.bz, 4);
        out.push_back(e.ux);
        out.push_back(e.uz);
        out.push_back(e.kind);
        out.push_back(0);
        be((u16)e.arg, 2);
        be(0, 2);
        be(e.flags, 4);
    }
    be(0xFFFF, 2);
    out.resize(out.size() + 22, 0);
    return out;
}
std::vector<u8> actor_table(const std::vector<TableEntry>& entries) {
    std::vector<u8> out = disc_actor_table(entries);
    pi_test::convert_disc_records(out.data(), out.size(), PC_FIXUP_REC24);
    return out;
}

class FieldActorBg : public ::testing::Test {
protected:
    void SetUp() override {
        field.info().bg_disp_num = 4;
        mFI_InitAreaInfo();
        mFI_InitRegisterBgInfo();
        common_data.new_bg_bit = 0;
    }
    void TearDown() override {
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        mEv_UnSetFirstJob();
        common_data.new_bg_bit = 0;
        mFM_KeepPolicePos(0, 0, 0, 0);
    }
    // The blocks whose slot is taken, loaded or not, as bx + 10 x bz.
    std::vector<s32> taken() {
        std::vector<s32> out;
        for (const mFM_bg_disp& d : field.info().bg_disp)
            if (d.block_x != 255) out.push_back(d.block_x + 10 * d.block_z);
        std::sort(out.begin(), out.end());
        return out;
    }
    FieldBuilder field{3, 3};
};

xyz_t at(s32 bx, s32 bz, f32 lx, f32 lz) { return {640.0f * bx + lx, 0.0f, 640.0f * bz + lz}; }

TEST_F(FieldActorBg, RegistrationFillsFreeEntriesAndRefusesBeyondSixteen) {
    for (s32 i = 0; i < 16; i++) EXPECT_EQ(mFI_RegistMoveActorList((s16)(0x8000 + i), 1, 1, i, 2, 255, (s16)i), 1);
    EXPECT_EQ(mFI_RegistMoveActorList((s16)0x8100, 1, 1, 0, 0, 255, 0), 0);
    EXPECT_EQ(mFI_GetMoveActorBitData(1, 1), 0xFFFF);

    EXPECT_EQ(mFI_UnregistMoveActorList((s16)0x8003, 1, 1), 1);
    EXPECT_EQ(mFI_UnregistMoveActorList((s16)0x8003, 1, 1), 0);
    EXPECT_EQ(mFI_GetMoveActorBitData(1, 1), 0xFFF7);
    // The freed entry is the first free one again.
    EXPECT_EQ(mFI_AddMoveActorList((s16)0x8FFF, 1, 1, 4, 5, 9), 1);
    const mFI_move_actor* list = mFI_MoveActorListDma(1, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(mFI_GetMoveActorListIdx(list, 16, (s16)0x8FFF), 3);
    EXPECT_EQ(list[3].kind, 255);
    EXPECT_EQ(list[3].ut_x, 4);
    EXPECT_EQ(list[3].arg, 9);
    EXPECT_EQ(mFI_GetMoveActorListIdx(list, 16, (s16)0x7000), -1);
}

TEST_F(FieldActorBg, AddAndRegisterRefuseOutOfRangeNamesAndBlocks) {
    field.info().block_info[2].bg_num = mFI_NO_BLOCK_BG;  // block (2, 0)
    struct {
        u16 name;
        s32 bx, bz;
        s32 added;
    } cases[] = {
        {0x7FFF, 0, 0, 0}, {0x9000, 0, 0, 0}, {0x8000, 0, 0, 1}, {0x8000, 2, 0, 0},
        {0x8000, 3, 0, 0}, {0x8000, -1, 0, 0}, {0x8000, 0, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mFI_AddMoveActorList((s16)c.name, c.bx, c.bz, 0, 0, 0), c.added) << std::hex << c.name;
    // Registering directly refuses only blocks outside the field.
    EXPECT_EQ(mFI_RegistMoveActorList(1, 3, 0, 0, 0, 241, 0), 0);
    EXPECT_EQ(mFI_UnregistMoveActorList(1, 0, -1), 0);
    EXPECT_EQ(mFI_RegistMoveActorList(1, 2, 0, 0, 0, 241, 0), 1);
    EXPECT_EQ(mFI_MoveActorListDma(2, 0), nullptr);
    EXPECT_EQ(mFI_GetMoveActorBitData(2, 0), 0);
}

TEST_F(FieldActorBg, BitsAreRebuiltFromLeadingUsedEntries) {
    mFM_block_info& b = field.block_info(0, 1);
    b.move_actor[0].name = 1;
    b.move_actor[1].name = 2;
    b.move_actor[5].name = 6;
    field.block_info(2, 2).move_actor[0].name = 7;
    mFI_InitMoveActorBitData();
    EXPECT_EQ(mFI_GetMoveActorBitData(0, 1), 0x0003);
    EXPECT_EQ(mFI_GetMoveActorBitData(2, 2), 0x0001);
    mFI_SetMoveActorBitData_OFF(0, 0, 1);
    mFI_SetMoveActorBitData_ON(15, 0, 1);
    mFI_SetMoveActorBitData_ON(16, 0, 1);
    EXPECT_EQ(mFI_GetMoveActorBitData(0, 1), 0x8002);
}

TEST_F(FieldActorBg, SceneTablePlacesActorsAndThePoliceBesideTheBox) {
    field.id(0);
    mFI_town_block_kind[1 + 2 * mFI_TOWN_BLOCKS_X] = 0x40;  // block (1, 2)
    field.item(16 + 5, 32 + 7, 0x580C);
    auto table = actor_table({
        {0x1234, 2, 0, 3, 4, 241, 77, 0},
        {0xD00D, 0, 0, 0, 0, 255, 0, 0x40},
        {0x2222, 0, 0, 1, 1, 255, 0, 0x80},  // no block has these flags
        {0xD07F, 0, 0, 1, 1, 255, 0, 0x40},  // no first job running
        {0x3333, 9, 9, 1, 1, 255, 0, 0},     // outside the field
    });
    mFM_SetMoveActorInfo(&field.info(), table.data(), 7);
    const mFI_move_actor& a = field.block_info(2, 0).move_actor[0];
    EXPECT_EQ((u16)a.name, 0x1234);
    EXPECT_EQ(a.kind, 241);
    EXPECT_EQ(a.arg, 77);
    EXPECT_EQ(field.block_info(2, 0).move_actor_bit, 0);
    const mFM_block_info& police = field.block_info(1, 2);
    EXPECT_EQ((u16)police.move_actor[0].name, 0xD00D);
    EXPECT_EQ(police.move_actor[0].ut_x, 7);
    EXPECT_EQ(police.move_actor[0].ut_z, 7);
    EXPECT_EQ(police.move_actor[1].name, 0);
    s32 bx, bz, ux, uz;
    mFM_GetPolicePos(&bx, &bz, &ux, &uz);
    EXPECT_EQ(bx * 1000 + bz * 100 + ux * 10 + uz, 1277);
    EXPECT_EQ(mFI_CheckLapPolice(1, 2, 7, 7), 1);
    EXPECT_EQ(mFI_CheckLapPolice(1, 2, 7, 6), 0);
    field.id(0x2000);
    EXPECT_EQ(mFI_CheckLapPolice(1, 2, 7, 7), 0);

    mEv_SetFirstJob();
    mFM_SetMoveActorInfo(&field.info(), table.data(), 7);
    EXPECT_EQ((u16)police.move_actor[2].name, 0xD07F);
}

TEST_F(FieldActorBg, DiscTableIsReadNoFurtherThanItsEnd) {
    auto one = actor_table({{0x4444, 2, 1, 1, 1, 255, 0, 0}});
    std::memcpy(unterminated_actable, one.data(), sizeof(unterminated_actable));
    mFM_SetMoveActorInfo(&field.info(), unterminated_actable, 0);
    EXPECT_EQ((u16)field.block_info(2, 1).move_actor[0].name, 0x4444);
    std::memset(unterminated_actable, 0, sizeof(unterminated_actable));
    mFM_SetMoveActorInfo(&field.info(), unterminated_actable, 0);
    EXPECT_EQ(field.block_info(0, 0).move_actor[0].name, 0);
}

// A scene table the relocation map loaded in the disc's order reaches the
// field through the boot's conversion: every field wider than a byte keeps
// its value (bytes that differ, so either order mistake shows).
TEST_F(FieldActorBg, SceneTableFromTheDiscIsReadAsTheBootConvertedIt) {
    std::vector<u8> saved(fd_npc_land_actable, fd_npc_land_actable + sizeof(fd_npc_land_actable));
    field.id(0);
    mFI_town_block_kind[1 + 2 * mFI_TOWN_BLOCKS_X] = 0x40;  // block (1, 2)
    pi_test::put_disc_object(fd_npc_land_actable, disc_actor_table({{0x1234, 2, 1, 3, 4, 241, 0x0177, 0},
                                                                    {0x5678, 0, 0, 5, 6, 255, -2, 0x40}}));
    mFM_SetMoveActorInfo(&field.info(), fd_npc_land_actable, 7);
    const mFI_move_actor& a = field.block_info(2, 1).move_actor[0];
    EXPECT_EQ((u16)a.name, 0x1234);
    EXPECT_EQ(a.ut_x * 10 + a.ut_z, 34);
    EXPECT_EQ(a.kind, 241);
    EXPECT_EQ(a.arg, 0x0177);
    const mFI_move_actor& b = field.block_info(1, 2).move_actor[0];
    EXPECT_EQ((u16)b.name, 0x5678) << "placed by its block-kind flags";
    EXPECT_EQ(b.arg, -2);
    std::memcpy(fd_npc_land_actable, saved.data(), saved.size());
}

TEST_F(FieldActorBg, AreasFollowTheAsymmetricBands) {
    struct {
        f32 lx, lz;
        u8 areas;
    } cases[] = {
        {0, 0, mFI_AREA_WEST | mFI_AREA_NORTH},        {279.9f, 379.9f, mFI_AREA_WEST | mFI_AREA_NORTH},
        {280, 380, mFI_AREA_MID_X | mFI_AREA_MID_Z},   {300, 390, mFI_AREA_MID_X | mFI_AREA_MID_Z},
        {360, 400, mFI_AREA_EAST | mFI_AREA_SOUTH},    {639, 639, mFI_AREA_EAST | mFI_AREA_SOUTH},
        {359.9f, 399.9f, mFI_AREA_MID_X | mFI_AREA_MID_Z},
    };
    for (const auto& c : cases) {
        u8 areas = 0xFF;
        EXPECT_EQ(mFI_WhereisInBlock(&areas, at(1, 1, c.lx, c.lz)), 1);
        EXPECT_EQ(areas, c.areas) << c.lx << "," << c.lz;
    }
}

TEST_F(FieldActorBg, SlotsFollowThePlayerAndLoadOnePerFrame) {
    field.info().block_info[1].bg_num = mFI_NO_BLOCK_BG;  // block (1, 0) missing
    struct {
        xyz_t pos;
        std::vector<s32> blocks;
    } cases[] = {
        {at(1, 1, 300, 390), {11}},
        {at(1, 1, 100, 100), {10, 11}},             // north missing: no diagonal either
        {at(1, 1, 100, 500), {10, 11, 20, 21}},     // west, south, south-west
        {at(1, 1, 500, 500), {11, 12, 21, 22}},
        {at(0, 1, 100, 500), {10, 20}},             // no western block beyond the edge
        {at(2, 1, 500, 100), {2, 12}},              // nothing east: the north only
        {at(2, 1, 100, 100), {2, 11, 12}},          // the north-west diagonal missing
        {at(1, 0, 300, 390), {}},                   // the player's block is missing
    };
    for (const auto& c : cases) {
        // Slots left behind are freed only after the choice, so a block
        // waiting for one gets it on the next frame.
        mFI_BGDisplayListRefresh(c.pos);
        mFI_BGDisplayListRefresh(c.pos);
        EXPECT_EQ(taken(), c.blocks) << c.pos.x << "," << c.pos.z;
    }
    mFI_BGDisplayListRefresh(at(1, 1, 100, 500));
    mFI_BGDisplayListRefresh(at(1, 1, 500, 500));
    EXPECT_EQ(taken(), (std::vector<s32>{11, 21}));

    // From nothing, three new blocks load over three frames.
    mFI_BGDisplayListRefresh(at(1, 1, 500, 500));
    mFI_DmaBg();
    mFI_BGDisplayListRefresh(at(1, 1, 500, 500));
    EXPECT_EQ(common_data.new_bg_bit, 0);
    std::vector<s32> loaded_per_frame;
    for (s32 frame = 0; frame < 4; frame++) {
        mFI_DmaBg();
        s32 loaded = 0;
        for (const mFM_bg_disp& d : field.info().bg_disp) loaded += d.loaded;
        loaded_per_frame.push_back(loaded);
        EXPECT_EQ(__builtin_popcount(common_data.new_bg_bit), frame < 3 ? 1 : 0);
        common_data.new_bg_bit = 0;
        mFI_BGDisplayListRefresh(at(1, 1, 500, 500));
    }
    EXPECT_EQ(loaded_per_frame, (std::vector<s32>{2, 3, 4, 4}));
    EXPECT_EQ(mFI_CheckBgDma(2, 2), 1);
    EXPECT_EQ(mFI_ItemisBorn(), 1);
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(mFI_CheckFinishBgDma(i), 1);

    // Moving away frees the slots no longer wanted and their registers.
    mFI_BGDisplayListRefresh(at(1, 1, 300, 390));
    EXPECT_EQ(taken(), (std::vector<s32>{11}));
    EXPECT_EQ(mFI_CheckBgDma(2, 2), 0);
    EXPECT_EQ(mFI_CheckBgDma(1, 1), 1);
    s32 free_registers = 0;
    for (s32 i = 0; i < 4; i++) free_registers += mFI_CheckFreeRegisterBgInfo(i);
    EXPECT_EQ(free_registers, 3);
}

TEST_F(FieldActorBg, FewerSlotsThanBlocksTakeOnlyWhatFits) {
    field.info().bg_disp_num = 1;
    mFI_BGDisplayListRefresh(at(1, 1, 100, 100));
    EXPECT_EQ(taken(), (std::vector<s32>{11}));
}

}  // namespace
