// Mannequins and umbrella stands: which cloth or design lands in the kind's
// bank and where, whose designs the design kinds show (the house owner's,
// never the visitor's; in the island cottage the house its record names),
// and the segments and lists each draw appends.
#include "kind_rig.h"
#include "submenu/m_needlework.h"
#include "pi_test.h"

#include <array>
#include "player_records/m_private_types.h"

// Each test calls a furniture kind's dma or dw callback directly and inspects what it leaves in
// the fixture's bank or at the end of a display buffer. Before each test the fixture swaps the
// global cloth loader for a recorder and gives every player recognisable designs, so a wrong owner
// or design number changes the bank's bytes. The callbacks read the room, the player and the
// cottage from common_data, so a test sets those before it calls dma. Whatever the fixture
// replaces is global and is put back or reset in TearDown.
extern Gfx obj_shop_manekin_model[128];
extern Gfx obj_shop_umbmy_model[128];
extern Gfx obj_shop_umb01_model[128];
extern Gfx obj_shop_umb01_modelT[128];
extern Gfx obj_shop_umb32_model[128];
extern Gfx obj_shop_umb32_modelT[128];
extern s32 (*aMR_load_cloth)(u8* tex, u8* pal, s32 cloth);

using namespace room_test;

namespace {

// The log outlives a single test because it is a function-local static, so SetUp and each cloth
// case clear it before counting calls.
std::vector<std::array<s64, 3>>& cloth_loads() {
    static std::vector<std::array<s64, 3>> v;
    return v;
}
// Matches the loader's signature so that it can stand in the function pointer. It only notes its
// arguments and leaves both buffers untouched.
s32 rec_cloth(u8* tex, u8* pal, s32 cloth) {
    cloth_loads().push_back({(s64)(uintptr_t)tex, (s64)(uintptr_t)pal, cloth});
    return 1;
}

class RoomMannequins : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        cloth_loads().clear();
        // Saved before the swap; without the restore in TearDown, later tests in the same process
        // would still call the recorder.
        kept_cloth_ = aMR_load_cloth;
        aMR_load_cloth = rec_cloth;
        // Players 0..3 live in houses 2, 3, 0, 1; each design carries its
        // player and number in its first texture byte and palette entry.
        common_data.save.save.house_arrange = 2 | 3 << 2 | 0 << 4 | 1 << 6;
        for (s32 p = 0; p < 4; p++)
            for (s32 d = 0; d < 8; d++) {
                u8* design = common_data.save.save.private_info[p].design[d];
                std::memset(design, 0, 544);
                auto* od = reinterpret_cast<Original_data*>(design);
                // Player 2's design 7 starts with 0x27. Design numbers stay below 8, so they never
                // spill into the player's digit and all 32 designs differ.
                od->texture[0] = (u8)(0x10 * p + d);
                od->palette = (u8)d;
            }
        kept_island_ = common_data.island_home;
    }
    void TearDown() override {
        aMR_load_cloth = kept_cloth_;
        common_data.island_home = kept_island_;
        common_data.save.save.house_arrange = 0;
        KindRig::TearDown();
    }
    // The bank a design fills, compared with the design copied by itself.
    bool shows(s32 player, s32 design) {
        // The layout is 512 bytes of texture followed by 16 two-byte colours, 544 in all. Building
        // it with the game's own copy routines makes the comparison depend on which design was
        // chosen, not on the pixel format.
        u8 expect[544] = {};
        const auto* od = reinterpret_cast<const Original_data*>(common_data.save.save.private_info[player].design[design]);
        mNW_CopyOriginalTexture(expect, od);
        mNW_CopyOriginalPalette(reinterpret_cast<u16*>(expect + 512), od);
        return std::memcmp(expect, bank_, 544) == 0;
    }
    std::vector<std::pair<u32, u64>> drawn(u16 index, THA_GA* buf) {
        Ftr_record p = piece(index);
        // The head is taken before the draw, so only commands appended by this call are collected,
        // even when earlier draws left others in the buffer.
        const Gfx* start = THA_GA_getHeadPtr(buf);
        func(index)->dw(&p, room_actor_, play(), bank_);
        std::vector<std::pair<u32, u64>> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back({(u32)g->w0, g->w1});
        return out;
    }
    s32 (*kept_cloth_)(u8*, u8*, s32) = nullptr;
    Home_info* kept_island_ = nullptr;
};

}  // namespace

TEST_F(RoomMannequins, ShopMannequinsLoadTheClothOfTheirItemNumberIntoTheBank) {
    // Four consecutive item numbers share a cloth, counted from 6060: 6063 gives 3 / 4 = 0, 6064
    // gives 1 and 7079 gives 1019 / 4 = 254. Numbers on either side of that range fall back to
    // cloth 0.
    const struct {
        u16 item;
        s32 cloth;
    } cases[] = {{6060, 0}, {6063, 0}, {6064, 1}, {7076, 254}, {7079, 254}, {6059, 0}, {7080, 0}, {0, 0}};
    for (const auto& c : cases) {
        cloth_loads().clear();
        func(491)->dma(c.item, bank_);
        ASSERT_EQ(cloth_loads().size(), 1u) << c.item;
        EXPECT_EQ(cloth_loads()[0][2], c.cloth) << c.item;
        EXPECT_EQ(cloth_loads()[0][0], (s64)(uintptr_t)bank_);
        EXPECT_EQ(cloth_loads()[0][1], (s64)(uintptr_t)(bank_ + 512));
    }
    // Kinds 491 and 745 lie 254 apart, the same span as cloths 0 to 254, and share one profile;
    // 746 begins the design kinds.
    EXPECT_EQ(func(745), func(491));
    EXPECT_NE(func(746), func(491));
}

TEST_F(RoomMannequins, DesignKindsShowTheHouseOwnersDesign) {
    // The design is the distance from the first kind of its group: 753 - 746 = 7 and 885 - 882 =
    // 3. The player is found by looking up who lives in the house, so cottage host 1 gives player
    // 3, although field 0x6000 alone would give player 2.
    const struct {
        s32 scene;
        s32 field;
        s32 host;  // the cottage's house, -2 for no cottage record
        u8 visitor;
        u16 index;
        s32 player;
        s32 design;
    } cases[] = {
        {22, 0x6000, -2, 0, 746, 2, 0},  // house 0 is player 2's
        {22, 0x6001, -2, 0, 753, 3, 7},
        {22, 0x6002, -2, 4, 747, 0, 1},  // a visitor sees the owner's design
        {22, 0x6003, -2, 1, 882, 1, 0},
        {22, 0x6003, -2, 1, 889, 1, 7},
        {47, 0x6000, 1, 0, 750, 3, 4},   // the cottage's stored house
        {47, 0x6000, 2, 0, 885, 0, 3},
        {47, 0x6002, -2, 0, 748, 0, 2},  // no cottage record: the field's house
    };
    Home_info cottage{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        common_data.save.save.scene_no = c.scene;
        field_->id((u16)c.field);
        common_data.player_no = c.visitor;
        if (c.host == -2) {
            common_data.island_home = nullptr;
        } else {
            cottage.island.host_house = c.host;
            common_data.island_home = &cottage;
        }
        // The filler makes any byte that dma did not write stand out, including the one just past
        // the palette.
        std::memset(bank_, 0xEE, sizeof(bank_));
        func(c.index)->dma(item_of(c.index, 2), bank_);
        EXPECT_TRUE(shows(c.player, c.design));
        EXPECT_EQ(bank_[544], 0xEE);  // nothing past the palette
    }
}

TEST_F(RoomMannequins, ACottageNamingNoHouseLeavesTheBankAlone) {
    Home_info cottage{};
    common_data.save.save.scene_no = 47;
    common_data.island_home = &cottage;
    // These hosts lie just below, just above and far above houses 0 to 3. Unlike a null cottage
    // record, such a host does not fall back to the field's house.
    for (s32 host : {-1, 4, 100}) {
        cottage.island.host_house = host;
        std::memset(bank_, 0xEE, sizeof(bank_));
        func(746)->dma(item_of(746), bank_);
        func(882)->dma(item_of(882), bank_);
        for (u8 b : bank_) ASSERT_EQ(b, 0xEE) << host;
    }
}

TEST_F(RoomMannequins, DrawsSetTheBankSegmentsAndCallTheirModels) {
    // In these commands 0xDB06 sets a segment, with the low byte being four times its number, and
    // 0xDE000000 calls a list. So 0x20 is segment 8 and 0x24 is segment 9.
    const u64 tex = gfx_addr(bank_), pal = gfx_addr(bank_ + 512);
    using V = std::vector<std::pair<u32, u64>>;
    EXPECT_EQ(drawn(500, opa()),
              (V{{0xDB060020, tex}, {0xDB060024, pal}, {0xDE000000, gfx_addr(obj_shop_manekin_model)}}));
    EXPECT_EQ(drawn(751, opa()),
              (V{{0xDB060020, tex}, {0xDB060024, pal}, {0xDE000000, gfx_addr(obj_shop_manekin_model)}}));
    // The umbrella stand uses the segments the other way round from the mannequins: texture on 9,
    // palette on 8.
    EXPECT_EQ(drawn(884, opa()),
              (V{{0xDB060024, tex}, {0xDB060020, pal}, {0xDE000000, gfx_addr(obj_shop_umbmy_model)}}));
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    EXPECT_EQ(drawn(850, opa()), (V{{0xDE000000, gfx_addr(obj_shop_umb01_model)}}));
    // One draw appends to both buffers, but each call here looks at one of them, so the kind is
    // drawn twice.
    EXPECT_EQ(drawn(850, xlu), (V{{0xDE000000, gfx_addr(obj_shop_umb01_modelT)}}));
    EXPECT_EQ(drawn(881, opa()), (V{{0xDE000000, gfx_addr(obj_shop_umb32_model)}}));
    EXPECT_EQ(drawn(881, xlu), (V{{0xDE000000, gfx_addr(obj_shop_umb32_modelT)}}));
    // This kind draws fixed models and sets no bank segment, so it has no load callback at all.
    EXPECT_EQ(func(850)->dma, nullptr);
}
