// Fields made from synthetic game data: the layout files read from the disc's
// archives through ARAM and byte-swapped, the combination table, the ground
// records, the town's save image and its scene actor table
// (tools/make_field_data.py).
#include "../../static/Kervane/heap_arena.h"
#include "../../static/Kervane/map_disc.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/kervwrap.h"
#include "disc_data.h"
#include "frame/data_objects.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_make.h"
#include "field/m_field_repair.h"
#include "frame/game_neighbours.h"
#include "field/m_field_services.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "villagers/m_npc_record_types.h"

void mFM_SetFieldInitData(s32 disp_num, u16 disp_size);
void mFM_FieldInit(Game_play* play);
void mFM_Field_dt(void);
u32* mFM_GetBkNum2Col(s32 bx, s32 bz);

namespace {

using Bytes = std::vector<unsigned char>;

class FieldDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new pi_test::ScratchDir();
        arena = new heap_test::RootArena(0x800000);
        arena->root->becomeSystemHeap();
        ASSERT_NE(ZKRAram::create(0x100000, 0x200000, 8, 8, 8), nullptr);
        ZKRFileLoader::sCurrentVolume = nullptr;
        map_disc::reset_disc();
        ASSERT_EQ(pi_test::run_tool("make_field_data.py", {"."}), 0);
        ASSERT_EQ(pc_disc_init(), 1);
        testing::internal::CaptureStdout();
        ZKRHeap::sCurrentHeap = arena->root;
        ZW_Init2();
        ZW_Init3();
        ZKRHeap::sCurrentHeap = nullptr;
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() {
        ZKRHeap::sCurrentHeap = arena->root;
        ZW_Cleanup();
        ZKRHeap::sCurrentHeap = nullptr;
        delete ZKRAram::sAramObject;
        delete ZKRAramStream::sAramStreamObject;
        delete ZKRDecomp::sDecompObject;
        ZKRDecomp::sDecompObject = nullptr;
        map_disc::close_disc();
        delete arena;
        delete dir;
    }
    void SetUp() override {
        std::memcpy(saved_combi, data_combi_table, sizeof(saved_combi));
        std::memcpy(saved_count, data_combi_table_number, 4);
        std::memcpy(saved_actable, fd_npc_land_actable, sizeof(saved_actable));
        load_disc(data_combi_table, "combi.bin", sizeof(data_combi_table));
        const u8 count[4] = {0, 0, 1, 113};  // 369, big-endian
        pi_test::put_disc_object(data_combi_table_number, count, 4);
        load_disc(fd_npc_land_actable, "actable.bin", sizeof(fd_npc_land_actable));
        load(common_data.save.image, "save.bin", COMMON_DATA_SAVE_IMAGE_SIZE);
        const Bytes bgd = pi_test::read_file("bgd.bin");
        ASSERT_EQ(bgd.size(), 294u * 1028);
        for (s32 r = 0; r < 294; r++) {
            std::memcpy(&data_bgd[r].bg_num, &bgd[r * 1028], 2);
            std::memcpy(data_bgd[r].unit_col, &bgd[r * 1028 + 4], 1024);
        }
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        mFM_SetFieldInitData(4, 64);
    }
    void TearDown() override {
        if (g_fdinfo != nullptr) mFM_Field_dt();
        std::memcpy(data_combi_table, saved_combi, sizeof(saved_combi));
        std::memcpy(data_combi_table_number, saved_count, 4);
        std::memcpy(fd_npc_land_actable, saved_actable, sizeof(saved_actable));
        // Only what SetUp wrote: the records' list pointers are the program's.
        for (mFM_bg_data_c& r : data_bgd) {
            r.bg_num = 0;
            std::memset(r.unit_col, 0, sizeof(r.unit_col));
        }
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_type, 0, sizeof(mFI_town_block_type));
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        common_data.room_owner = 0;
    }
    static void load(u8* dst, const char* name, size_t size) {
        const Bytes b = pi_test::read_file(name);
        ASSERT_EQ(b.size(), size) << name;
        std::memcpy(dst, b.data(), size);
    }
    // A game data object as the disc holds it, converted as the boot does.
    static void load_disc(u8* dst, const char* name, size_t size) {
        const Bytes b = pi_test::read_file(name);
        ASSERT_EQ(b.size(), size) << name;
        pi_test::put_disc_object(dst, b);
    }
    void start(s32 scene, u16 owner = 0xFFFF) {
        Save_Set(scene_no, scene);
        common_data.room_owner = owner;
        mFM_FieldInit(play.get());
        ASSERT_NE(g_fdinfo, nullptr);
    }
    static mFM_block_info& block(s32 bx, s32 bz) { return g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max]; }

    static pi_test::ScratchDir* dir;
    static heap_test::RootArena* arena;
    std::unique_ptr<Game_play> play;
    u8 saved_combi[sizeof(data_combi_table)];
    u8 saved_count[4];
    u8 saved_actable[sizeof(fd_npc_land_actable)];
};
pi_test::ScratchDir* FieldDisc::dir = nullptr;
heap_test::RootArena* FieldDisc::arena = nullptr;

TEST_F(FieldDisc, TownFromTheSaveImageWithDiscLayoutsAndGround) {
    mFM_SetBlockKindLoadCombi(nullptr);
    EXPECT_EQ(mFI_town_block_type[4 * 7 + 3], 11);
    EXPECT_EQ(mFI_town_block_kind[4 * 7 + 3], 0x420u);
    s32 island[2] = {};
    mFI_GetIslandBlockNumX(island);
    EXPECT_EQ(island[0], 2);
    EXPECT_EQ(island[1], 3);

    start(7);
    // Combination word -> ground record, layout record and block type.
    struct {
        s32 bx, bz;
        u16 bg_num;  // with the ground level
        u8 type;
        u32 kind;
        u16 layout;
    } blocks[] = {
        {1, 1, 200, 92, 0x8002C0, 200}, {3, 4, 0x4000 | 11, 11, 0x420, 11}, {0, 0, 0, 0, 0x1000, 0},
        {2, 2, 66, 66, 0x4, 66},        {3, 8, 99, 99, 0x300800, 99},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(testing::Message() << "block " << b.bx << "," << b.bz);
        const mFM_block_info& info = block(b.bx, b.bz);
        EXPECT_EQ(info.bg_num, b.bg_num);
        EXPECT_EQ(info.block_type, b.type);
        EXPECT_EQ(info.block_kind, b.kind);
        EXPECT_EQ(info.fg_num, b.layout);
        const u8 steps[4] = {(u8)(b.layout & 255), (u8)(b.layout >> 8), 0xA5, 0x5A};
        EXPECT_EQ(std::memcmp(info.haniwa_step, steps, 4), 0);
        // Unit (5, 2): attribute of the ground record, kept height of its word.
        EXPECT_EQ(mCoBG_ColAttr(info.unit_col[37]), (b.bg_num & 0x3FFFu) % 64);
        EXPECT_EQ(info.keep_h[37], 37 % 32);
        EXPECT_EQ(mFM_GetBkNum2Col(b.bx, b.bz),
                  b.bx >= 1 && b.bx <= 5 && b.bz >= 1 && b.bz <= 6 ? data_bgd[b.bg_num & 0x3FFF].unit_col : nullptr);
    }
    // The town's items are the saved grids, not the layouts'; the island row
    // takes the host's island grids.
    EXPECT_EQ(block(1, 1).fg_top, Save_Get(fg)[0]);
    EXPECT_EQ(block(1, 1).fg_top[255], 0x1000);
    EXPECT_EQ(block(1, 1).fg_top[2 * 16 + 3], 0) << "no layout tree in a saved grid";
    EXPECT_EQ(block(5, 6).fg_top[255], 0x1000 + 4 * 29);
    EXPECT_EQ(block(2, 8).fg_top[0], 0x0804);
    EXPECT_EQ(block(3, 8).fg_top[1], 0x0063);
    // The police stand two units east of the police box; the other actor
    // where its table entry puts it.
    s32 bx, bz, ux, uz;
    mFM_GetPolicePos(&bx, &bz, &ux, &uz);
    EXPECT_EQ((std::vector<s32>{bx, bz, ux, uz}), (std::vector<s32>{3, 4, 8, 9}));
    const mFI_move_actor* list = mFI_MoveActorListDma(3, 4);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ((u16)list[0].name, 0xD00D);
    EXPECT_EQ(list[0].ut_x, 8);
    list = mFI_MoveActorListDma(4, 5);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].name, 0x0123);
    EXPECT_EQ(list[0].ut_x, 3);
    EXPECT_EQ(list[0].ut_z, 7);
    EXPECT_EQ(list[0].arg, 9);
    // The shrine found in the block of kind 0x4.
    s16 pos[3] = {};
    ASSERT_EQ(mFI_SetOyasiroPos(pos), 1);
    EXPECT_EQ(pos[0], 2 * 640 + 5 * 40 + 20);
    EXPECT_EQ(pos[1], 2 * 640 + 3 * 40 + 20);
    mFM_Field_dt();
    EXPECT_EQ(Save_Get(fg)[0][255], 0x1000) << "saved grids are never freed or cleared";
}

TEST_F(FieldDisc, OtherFieldsCopyTheirLayoutsFromFiles0And4) {
    struct {
        s32 scene;
        u16 owner;
        u16 layout;        // of the block
        s32 layer1_layout;  // -1 none
    } cases[] = {
        {10, 0xFFFF, 29, -1},   // an outdoor stage, word 0x1D: file 0
        {6, 0xE001, 416, 417},  // a villager's room: file 4, both layers
        {9, 0xFFFF, 34, -1},    // the first shop: its own floor (ground 248) and layout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        start(c.scene, c.owner);
        const mFM_block_info& b = block(0, 0);
        EXPECT_EQ(b.fg_num, c.layout);
        ASSERT_NE(b.fg_top, nullptr);
        EXPECT_EQ(b.fg_top[255], c.layout) << "the record's own number, swapped";
        EXPECT_EQ(b.fg_top[2 * 16 + 3], 0x0804);
        EXPECT_EQ(b.fg_top[4 * 16 + 5], 0x0063);
        EXPECT_EQ(b.fg_top[6 * 16 + 6], 0x5800);
        EXPECT_EQ(b.fg_top[9 * 16 + 6], 0x580C);
        EXPECT_EQ(b.fg_top[3 * 16 + 10], 0x5825);
        EXPECT_EQ(b.fg_top[12 * 16 + 12], 0x5810);
        if (c.layer1_layout >= 0) {
            ASSERT_NE(g_fdinfo->layer[0], nullptr);
            EXPECT_EQ(g_fdinfo->layer[0][255], c.layer1_layout);
        }
        mFM_Field_dt();
    }
}

// The ground records are game data the disc fills: without them every
// field block whose ground is not 0 (the shops' floors among them) is left
// without its items, the shop's exit mat too.
TEST_F(FieldDisc, GroundRecordsAreADiscDataObject) {
    PCDataObject found{};
    ASSERT_EQ(pc_data_object_find(data_bgd, sizeof(mFM_bg_data_c) * mFM_BG_DATA_NUM, &found), 1);
    EXPECT_EQ(found.addr, reinterpret_cast<u8*>(data_bgd));
    EXPECT_EQ(found.flags & PC_DATA_OBJECT_READONLY, 0u);
}

// The ground models are a disc data object too, and every record's opaque
// list is its own model, which draws nothing until the disc fills it: a
// disc gives a block its ground through the records' other bytes and the
// models' bytes, never through a pointer of its own.
TEST_F(FieldDisc, GroundRecordsNameTheirOwnModels) {
    PCDataObject found{};
    ASSERT_EQ(pc_data_object_find(mFM_ground_model, sizeof(mFM_ground_model), &found), 1);
    EXPECT_EQ(found.addr, reinterpret_cast<u8*>(mFM_ground_model));
    EXPECT_EQ(found.flags & PC_DATA_OBJECT_READONLY, 0u);
    for (s32 n = 0; n < mFM_BG_DATA_NUM; n++) {
        EXPECT_EQ(data_bgd[n].dl, static_cast<void*>(mFM_ground_model[n])) << "record " << n;
        EXPECT_EQ(data_bgd[n].dl_xlu, nullptr) << "record " << n;
    }
    EXPECT_EQ(mFM_ground_model[0][0].w0, 0xDF000000u);
    EXPECT_EQ(mFM_ground_model[mFM_BG_DATA_NUM - 1][0].w0, 0xDF000000u);
}

// The image builder's markers at the save image's offsets, read back
// through the records.
TEST_F(FieldDisc, SaveImageOffsetsReadThroughTheRecords) {
    EXPECT_EQ(Save_Get(deposit)[7][3], 0xBEEF);
    EXPECT_EQ(Save_Get(town_fruit), 0x2802);
    EXPECT_EQ(Save_Get(ground_tex_set), 2);
    EXPECT_EQ(Save_Get(music_live_offer), 0x8421);
    EXPECT_EQ(Save_Get(homes)[2].size_info, 0x05);
    EXPECT_EQ(Save_Get(homes)[3].room[2].layer[3].items[5], 0x1234);
    EXPECT_EQ(Save_Get(homes)[2].room[0].layer[1].switch_bits[0], 0x81);
    EXPECT_EQ(Save_Get(homes)[0].island.cottage.room.layer[0].items[0], 0x2A85);
    EXPECT_EQ(Save_Get(homes)[0].island.deposit[1][15], 0x4321);
    EXPECT_EQ(Save_Get(homes)[0].island.ground_tex_set, 1);
    EXPECT_EQ(Save_Get(homes)[1].island.host_house, 1);
    EXPECT_EQ(Save_Get(homes)[0].island.host_house, -1);
    EXPECT_EQ(Save_Get(combi_table)[4 * 7 + 3], 0x400B);
    EXPECT_EQ(Save_Get(fg)[29][255], 0x1000 + 4 * 29);
    EXPECT_EQ(mNT_get_org_umb_type(0x2229), 7) << "the town's design 5";
}

}  // namespace

// A new game's town: random words from the new-town table, each saved grid
// filled from its combination's layout (layout n carries n at unit (15, 15)),
// the unassigned island from ground 116/112 + its variant, the assigned one
// left alone; a new player's islands refilled the same way.
TEST_F(FieldDisc, NewTownFillsSavedGridsAndUnassignedIslands) {
    const Bytes table = pi_test::read_file("town_combi.bin");
    pi_test::put_disc_object(data_combi_table, table);
    const u32 n = (u32)(table.size() / 6);
    const u8 count[4] = {0, 0, u8(n >> 8), u8(n)};
    pi_test::put_disc_object(data_combi_table_number, count, 4);
    Home_info* homes = Save_Get(homes);
    homes[0].island.host_house = -1;
    homes[0].island.bg_variant[0] = 2;
    homes[0].island.bg_variant[1] = 1;
    const Item_no hosted = homes[1].island.fg[0][0];
    sqrand(77);
    mFM_InitFgCombiSaveData(nullptr);

    auto entry_of = [&](u16 word, s32 field) { return pc_be16(&table[(word & 0x3FFF) * 6 + field]); };
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            const u16 word = Save_Get(combi_table)[z * 7 + x];
            EXPECT_EQ(Save_Get(fg)[(z - 1) * 5 + x - 1][255], entry_of(word, 2)) << x << "," << z;
            EXPECT_EQ(mFI_town_block_type[z * 7 + x], (u8)table[(word & 0x3FFF) * 6 + 4]);
        }
    }
    s32 west = -1, east = -1;
    for (s32 i = 0; i < (s32)n; i++) {
        if (pc_be16(&table[i * 6]) == 118 && west < 0) west = i;
        if (pc_be16(&table[i * 6]) == 113 && east < 0) east = i;
    }
    EXPECT_EQ(homes[0].island.fg[0][255], west);
    EXPECT_EQ(homes[0].island.fg[1][255], east);
    EXPECT_EQ(homes[1].island.fg[0][0], hosted) << "an assigned island is not refilled";

    std::memset(homes[0].island.fg, 0, sizeof(homes[0].island.fg));
    homes[0].island.bg_variant[0] = 3;
    mFM_RenewalIslandFg(nullptr);
    EXPECT_EQ(homes[0].island.fg[0][255], west + 1) << "ground 119 follows 118 in the table";
    EXPECT_EQ(homes[0].island.fg[1][255], east);
}

// A combination naming a layout the disc lacks (415 here) leaves its own
// grid as it was; the grids after it are still filled from theirs.
TEST_F(FieldDisc, NewTownSkipsOnlyTheBlockWhoseLayoutIsMissing) {
    Bytes table = pi_test::read_file("town_combi.bin");
    pi_test::put_disc_object(data_combi_table, table);
    const u32 n = (u32)(table.size() / 6);
    const u8 count[4] = {0, 0, u8(n >> 8), u8(n)};
    pi_test::put_disc_object(data_combi_table_number, count, 4);
    // The same seed makes the same town: find the first saved block's
    // combination, then take its layout away.
    sqrand(77);
    mFM_InitFgCombiSaveData(nullptr);
    const u16 first = Save_Get(combi_table)[1 * 7 + 1] & 0x3FFF;
    ASSERT_LT(first, n);
    table[first * 6 + 2] = 415 >> 8;
    table[first * 6 + 3] = 415 & 0xFF;
    pi_test::put_disc_object(data_combi_table, table);
    for (s32 g = 0; g < 30; g++) Save_Get(fg)[g][255] = 0xBEEF;
    sqrand(77);
    mFM_InitFgCombiSaveData(nullptr);

    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            const u16 word = Save_Get(combi_table)[z * 7 + x] & 0x3FFF;
            const u16 layout = pc_be16(&table[word * 6 + 2]);
            const Item_no want = layout == 415 ? 0xBEEF : layout;
            EXPECT_EQ(Save_Get(fg)[(z - 1) * 5 + x - 1][255], want) << x << "," << z;
        }
    }
    EXPECT_EQ(Save_Get(fg)[0][255], 0xBEEF);
}

// A town saved with actors holding units: buildings, a villager's house and
// its marker and a reserve sign come back, each logged; nothing in the title
// demo.
TEST_F(FieldDisc, RepairPutsBackWhatActorsHeld) {
    Item_no* acre11 = Save_Get(fg)[0];
    Item_no* acre23 = Save_Get(fg)[(3 - 1) * 5 + 1];
    acre11[6 * 16 + 6] = 0xF0A0;     // the layout's 0x5800
    acre11[12 * 16 + 12] = 0xFFFF;   // the layout's reserve place 0x5810
    acre11[9 * 16 + 6] = 0x0063;     // the layout's 0x580C under a plain item: left alone
    acre23[4 * 16 + 1] = 0xF001;     // villager 5's house unit
    acre23[5 * 16 + 0] = 0xFFFF;     // its marker, one west and one south
    Animal_info& a = Save_Get(animals)[0];
    a.id.npc_id = 0xE005;
    a.home_block_x = 2;
    a.home_block_z = 3;
    a.home_ut_x = 1;
    a.home_ut_z = 5;

    mEv_SetTitleDemo(1);
    mFM_PC_RepairTown();
    mEv_SetTitleDemo(0);
    EXPECT_EQ(acre11[6 * 16 + 6], 0xF0A0) << "nothing in the title demo";

    testing::internal::CaptureStdout();
    mFM_PC_RepairTown();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(acre23[4 * 16 + 1], 0x5005);
    EXPECT_EQ(acre23[5 * 16 + 0], 0xA012);
    EXPECT_EQ(acre11[6 * 16 + 6], 0x5800);
    EXPECT_EQ(acre11[9 * 16 + 6], 0x0063);
    const Item_no sign = acre11[12 * 16 + 12];
    EXPECT_TRUE(sign >= 0x5810 && sign <= 0x5824) << std::hex << sign;
    for (const char* line : {"[PC] town repaired: 5005 back at acre 2,3 unit 1,4 (was F001)\n",
                             "[PC] town repaired: A012 back at acre 2,3 unit 0,5 (was FFFF)\n",
                             "[PC] town repaired: 5800 back at acre 1,1 unit 6,6 (was F0A0)\n",
                             "back at acre 1,1 unit 12,12 (was FFFF)\n", "[PC] town repaired: 4 units\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("[PC] town repaired: lot sign "), std::string::npos);

    // 0x5804-0x5807 count as one: with 0x5806 in town no 0x5804 comes back.
    EXPECT_EQ(mFM_PC_PutBack(&acre11[0], 0x5804, 0, 0, 0, 0), 0) << "unit holds no actor";
    acre11[1] = 0x5806;
    acre11[0] = 0xF000;
    EXPECT_EQ(mFM_PC_PutBack(&acre11[0], 0x5804, 0, 0, 0, 0), 0);
    EXPECT_EQ(acre11[0], 0xF000);
    EXPECT_EQ(mFM_PC_IsBuilding(0x5812), 0);
    EXPECT_EQ(mFM_PC_IsBuilding(0xA011), 1);
}
