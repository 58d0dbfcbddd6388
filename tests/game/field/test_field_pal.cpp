// Field palettes by calendar term, season and the cast-off look, and the
// common ground textures by variant and season.
#include "frame/m_common_data.h"
#include "field/m_field_pal.h"
#include "field/m_field_make.h"
#include "services/m_time.h"
#include "libcq/qrand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"


namespace {

// Every source palette gets a colour naming it: tag x 100 + index.
void fill(mFM_pal16& p, u16 v) {
    for (u16& c : p.c) c = v;
}
template <size_t N>
void fill_all(mFM_pal16 (&a)[N], u16 tag) {
    for (size_t i = 0; i < N; i++) fill(a[i], (u16)(tag * 100 + i));
}
void fill_table(u8* table, u16 tag) {
    for (s32 i = 0; i < 14; i++) {
        const u16 v = (u16)(tag * 100 + i);
        for (s32 k = 0; k < 16; k++) std::memcpy(table + 32 * i + 2 * k, &v, 2);
    }
}

class FieldPal : public ::testing::Test {
protected:
    void SetUp() override {
        mFM_field_pal_source& s = mFM_field_pal_src;
        fill_all(s.earth, 1);
        fill_all(s.cliff, 2);
        fill_all(s.bush, 3);
        fill_all(s.flower, 4);
        fill_all(s.grass, 5);
        fill_all(s.tree2, 7);
        fill_all(s.palm, 8);
        fill_all(s.cast_earth, 11);
        fill_all(s.cast_cliff, 12);
        fill_all(s.cast_bush, 13);
        fill_all(s.cast_flower, 14);
        fill(s.cast_grass, 1500);
        fill_all(s.cast_tree, 16);
        std::memcpy(tree_saved, mFM_obj_tree_01_pal_slr, sizeof(tree_saved));
        std::memcpy(gold_saved, mFM_obj_gold_01_pal_slr, sizeof(gold_saved));
        fill_table(mFM_obj_tree_01_pal_slr, 6);
        fill_table(mFM_obj_gold_01_pal_slr, 9);
        mFM_set_pal_p(&field);
    }
    void TearDown() override {
        std::memcpy(mFM_obj_tree_01_pal_slr, tree_saved, sizeof(tree_saved));
        std::memcpy(mFM_obj_gold_01_pal_slr, gold_saved, sizeof(gold_saved));
        mFM_field_pal_src = {};
        Save_Set(castoff_flag, 0);
        common_data.time.term_idx = 0;
        common_data.time.season = 0;
        Save_Set(scene_no, 0);
    }
    // The colour each slot was given.
    std::vector<u16> slots() {
        std::vector<u16> out;
        for (s32 i = 0; i < mFM_PAL_NUM; i++) out.push_back(field.pal[i][15]);
        return out;
    }
    mFM_field_info field{};
    u8 tree_saved[448], gold_saved[448];
};

TEST_F(FieldPal, TermTables) {
    struct {
        s32 term;
        s32 field, flower, tree;
    } cases[] = {{3, 0, 0, 0}, {2, 11, 8, 13}, {0, 9, 8, 10}, {16, 9, 8, 11}, {17, 9, 8, 10}, {18, 9, 8, 10},
                 {-1, 9, 8, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(mFM_GetFieldPalIdx(c.term), c.field) << c.term;
        EXPECT_EQ(mFM_GetFlowerPalIdx(c.term), c.flower) << c.term;
        EXPECT_EQ(mFM_GetTreePalIdx(c.term), c.tree) << c.term;
    }
}

TEST_F(FieldPal, SlotsByTermSeasonSceneAndCastOff) {
    struct {
        s32 term, season, scene, cast_off;
        std::vector<u16> want;  // earth .. golden tree
    } cases[] = {
        // Term 2: field 11, flower 8, tree 13.
        {2, 3, 7, 0, {111, 211, 311, 408, 417, 426, 435, 508, 613, 713, 813, 913}},
        // The insect room reads term 4 (field 1, flower 1, tree 1) in any season.
        {2, 3, 38, 0, {101, 201, 301, 401, 410, 419, 428, 501, 601, 701, 801, 901}},
        // Cast off in summer and in winter: the golden tree keeps the term's palette.
        {2, 1, 7, 1, {1100, 1200, 1300, 1400, 1401, 1402, 1403, 1500, 1600, 1600, 1600, 913}},
        {3, 3, 7, 1, {1101, 1201, 1301, 1400, 1401, 1402, 1403, 1500, 1601, 1601, 1601, 900}},
    };
    for (const auto& c : cases) {
        common_data.time.term_idx = c.term;
        common_data.time.season = c.season;
        Save_Set(scene_no, c.scene);
        Save_Set(castoff_flag, static_cast<u8>(c.cast_off));
        mFM_SetFieldPal();
        EXPECT_EQ(slots(), c.want) << "term " << c.term << " scene " << c.scene << " cast " << c.cast_off;
    }
    EXPECT_EQ(mFM_get_pal_p(mFM_PAL_GOLD), field.pal[mFM_PAL_GOLD]);
    EXPECT_EQ(mFM_get_pal_p(mFM_PAL_NUM), nullptr);
}

class GroundTex : public FieldPal {
protected:
    // Each source set is filled with its own byte: 1 + set x 3 + variant.
    void SetUp() override {
        FieldPal::SetUp();
        for (s32 set = 0; set < 2; set++)
            for (s32 v = 0; v < 3; v++) std::memset(mFM_bg_tex_src[set][v], 1 + set * 3 + v, mFM_BG_TEX_SET_SIZE);
        std::memset(mFM_bg_common_tex, 0, mFM_BG_TEX_SET_SIZE);
        for (s32 i = 0; i < mFM_BG_COMMON_PAL_NUM; i++) fill_all(mFM_bg_common_pal_src[i], (u16)(20 + i));
    }
    void TearDown() override {
        std::memset(mFM_bg_tex_src, 0, sizeof(mFM_bg_tex_src));
        std::memset(mFM_bg_common_tex, 0, mFM_BG_TEX_SET_SIZE);
        std::memset(mFM_bg_common_pal_src, 0, sizeof(mFM_bg_common_pal_src));
        FieldPal::TearDown();
    }
    // The source byte each texture now holds (first and last byte agree).
    std::vector<u8> textures() {
        std::vector<u8> out;
        for (s32 i = 0; i < mFM_BG_TEX_NUM; i++) {
            const u8* t = mFM_bg_common_tex + mFM_bg_tex_offset[i];
            EXPECT_EQ(t[0], t[mFM_bg_tex_size[i] - 1]) << i;
            out.push_back(t[0]);
        }
        return out;
    }
};

TEST_F(GroundTex, SetsByVariantSeasonAndScene) {
    struct {
        s32 season, scene, variant;
        u8 byte;
    } cases[] = {{0, 7, 0, 1}, {0, 7, 2, 3}, {0, 7, 3, 1}, {3, 7, 1, 5}, {3, 38, 1, 2}, {2, 7, -4, 1}};
    for (const auto& c : cases) {
        common_data.time.season = c.season;
        Save_Set(scene_no, c.scene);
        mFM_LoadBGCommonTex(1, c.variant);
        EXPECT_EQ(textures(), std::vector<u8>(mFM_BG_TEX_NUM, c.byte)) << c.season << " " << c.scene << " " << c.variant;
    }
    EXPECT_EQ(mFM_bg_tex_offset[26] + mFM_bg_tex_size[26], mFM_BG_TEX_SET_SIZE);
}

TEST_F(GroundTex, ReloadWithoutAllKeepsTheWaterTextures) {
    mFM_LoadBGCommonTex(1, 0);
    common_data.time.season = 3;
    mFM_LoadBGCommonTex(0, 0);
    std::vector<u8> want(mFM_BG_TEX_NUM, 4);
    for (s32 water : {8, 9, 10, 22, 23, 24}) want[water] = 1;
    EXPECT_EQ(textures(), want);
}

TEST_F(GroundTex, TitleDemoDrawsTheVariant) {
    Save_Set(scene_no, 33);
    sqrand(12345);
    s32 expected;
    mFM_DecideBgTexIdx(&expected);
    ASSERT_GE(expected, 0);
    ASSERT_LE(expected, 2);
    sqrand(12345);
    mFM_LoadBGCommonTex(1, (expected + 1) % 3);
    EXPECT_EQ(textures(), std::vector<u8>(mFM_BG_TEX_NUM, (u8)(1 + expected)));
}

TEST_F(GroundTex, MonthlyPalettesFollowTheTermOrTheCastOffForm) {
    struct {
        s32 term, season, cast_off;
        u16 form;
    } cases[] = {{2, 0, 0, 11}, {3, 3, 0, 0}, {5, 1, 1, 12}, {5, 3, 1, 13}};
    for (const auto& c : cases) {
        common_data.time.term_idx = c.term;
        common_data.time.season = c.season;
        Save_Set(castoff_flag, static_cast<u8>(c.cast_off));
        mFM_LoadBGCommonMonthlyPal();
        EXPECT_EQ(mFM_GetBgPalIdx(), mFM_GetFieldPalIdx(c.term));
        for (s32 i = 0; i < mFM_BG_COMMON_PAL_NUM; i++) EXPECT_EQ(mFM_bg_common_pal[i].c[0], (20 + i) * 100 + c.form);
    }
}

// The boat trip: the island's term and the island's ground textures on the
// way out, today's term and the town's textures on the way back; the water
// textures stay, the palette slots follow the term; without a field or an
// island host only the season changes.
TEST_F(GroundTex, BoatTripSwitchesSeasonTexturesAndPalettes) {
    Save_Set(scene_no, 7);
    Save_Set(ground_tex_set, 0);
    for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
    Save_Get(homes)[2].island.host_house = 2;
    Save_Get(homes)[2].island.ground_tex_set = 2;
    const lbRTC_time kept_time = common_data.time.now_time;
    common_data.time.now_time = {0, 0, 12, 15, 0, 1, 2026};  // mid-January: winter
    mTM_set_season();
    const s32 winter_term = common_data.time.term_idx;
    ASSERT_EQ(common_data.time.season, 3);
    mFM_LoadBGCommonTex(1, 0);
    std::vector<u8> water_kept(mFM_BG_TEX_NUM, 0);

    g_fdinfo = &field;
    mFM_toSummer();
    EXPECT_EQ(common_data.time.term_idx, 7);
    EXPECT_NE(common_data.time.season, 3);
    water_kept.assign(mFM_BG_TEX_NUM, 3);  // summer set, island variant 2
    for (s32 water : {8, 9, 10, 22, 23, 24}) water_kept[water] = 4;
    EXPECT_EQ(textures(), water_kept);
    EXPECT_EQ(slots()[mFM_PAL_EARTH], 100 + mFM_GetFieldPalIdx(7));

    mFM_returnSeason();
    EXPECT_EQ(common_data.time.term_idx, winter_term);
    water_kept.assign(mFM_BG_TEX_NUM, 4);  // winter set, town variant 0
    EXPECT_EQ(textures(), water_kept);
    EXPECT_EQ(slots()[mFM_PAL_EARTH], 100 + mFM_GetFieldPalIdx(winter_term));

    // No island host: the season changes, nothing is reloaded.
    Save_Get(homes)[2].island.host_house = -1;
    mFM_toSummer();
    EXPECT_EQ(common_data.time.term_idx, 7);
    EXPECT_EQ(textures(), water_kept);
    // No field: likewise on the way back.
    g_fdinfo = nullptr;
    mFM_returnSeason();
    EXPECT_EQ(common_data.time.term_idx, winter_term);
    EXPECT_EQ(textures(), water_kept);
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    common_data.time.now_time = kept_time;
}

}  // namespace
