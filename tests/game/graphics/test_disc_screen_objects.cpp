// The disc's pictures of the clock, the title logo, the wipes, the glow,
// the debug markers, the disc-error screens, the held items, the face
// tables, the furniture's push and pull, the console's labels and the
// shaken trees: each is a registered data object of its own, the whole of
// it and no more, so that the map can fill every byte the drawing reads.
#include "actor/furniture/ac_my_room.h"
#include "actor/title/ac_title_logo.h"
#include "effect/ef_effectbg.h"
#include "frame/m_lights.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "scenes/dvderr.h"
#include "services/m_banti.h"
#include "services/m_debug.h"
#include "services/m_fbdemo.h"

#include "pc_data_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

extern const void* fFC_texture_table[20];
extern const void* fFC_palette_table[20];
extern const void* aWenRvd8_disk_texture;
extern const void* fMepKestro_texture;
extern const void* fMepKestro_palette;
extern const u8* mPlib_mouth_anime_table[161];

namespace {

struct Object {
    const char* name;
    const void* addr;
    u64 size;
};

#define OBJ(x) {#x, static_cast<const void*>(&(x)), sizeof(x)}

// The registry holds exactly [addr, addr + size): not a smaller object (the
// disc's bytes past it would be refused) and not part of a larger one.
void expect_own_object(const Object& o) {
    SCOPED_TRACE(o.name);
    PCDataObject found{};
    ASSERT_TRUE(pc_data_object_find(o.addr, o.size, &found)) << "not registered whole";
    EXPECT_EQ(found.addr, static_cast<const u8*>(o.addr)) << "part of another object";
    EXPECT_EQ(found.size, o.size);
    EXPECT_EQ(found.flags & PC_DATA_OBJECT_READONLY, 0u) << "the map cannot write it";
}

TEST(DiscScreenObjects, EachPictureIsAWritableObjectOfItsOwnWithItsRoom) {
    const Object objects[] = {
        // The clock.
        OBJ(clk_win_mode), OBJ(clk_itaT_model), OBJ(clk_etc_model), OBJ(clk_sec_model), OBJ(clk_yobi_aT_model),
        OBJ(clk_yobi_b_model), OBJ(clk_ampm_aT_model), OBJ(clk_ampm_b_model), OBJ(clk_num_aT_model),
        OBJ(clk_num_b_model), OBJ(clk_yobi_a_evw_anime), OBJ(clk_ampm_a_evw_anime), OBJ(clk_num_evw_anime),
        OBJ(num_a_tex_table), OBJ(num_tex_b_table), OBJ(week_tex_table), OBJ(week_tex_b_table), OBJ(tex_table),
        OBJ(tex_b_table),
        // The title logo.
        OBJ(aAL_logo_dl), OBJ(aAL_logo_dl2), OBJ(aAL_marker_model_data), OBJ(aAL_mark_model_data),
        OBJ(aAL_press_start_tex),
        // The wipes and the glow.
        OBJ(ef_wipe1_modelT), OBJ(ef_wipe2_modelT), OBJ(ef_wipe3_modelT), OBJ(wipe1_modelT),
        OBJ(point_light_init_model), OBJ(point_light_model),
        // The debug markers.
        OBJ(no_txt), OBJ(nx_txt), OBJ(np_txt), OBJ(nt_txt), OBJ(RCP_debug_texture_16x16_8), OBJ(darrow_model),
        OBJ(camera_model),
        // The disc-error screens.
        OBJ(keikoku1_dvd_att_winT_model), OBJ(keikoku1_dvd_att_moji_model), OBJ(keikoku2_dvd_att_winT_model),
        OBJ(keikoku2_dvd_att_moji_model), OBJ(keikoku3_dvd_att_winT_model), OBJ(keikoku3_dvd_att_moji_model),
        OBJ(keikoku4_dvd_att_winT_model), OBJ(keikoku4_dvd_att_moji_model), OBJ(keikoku5_dvd_att_winT_model),
        OBJ(keikoku5_dvd_att_moji_model),
        // The player: her skeletons, the sponge, the face tables.
        OBJ(cKF_bs_r_boy_1), OBJ(cKF_bs_r_grl_1), OBJ(tol_sponge_1_model), OBJ(mPlib_eye_anime_table),
        OBJ(mPlib_mouth_anime_table),
        // The furniture's push and pull, the console's labels.
        OBJ(cKF_bs_r_furniture_stop), OBJ(cKF_ba_r_furniture_stop), OBJ(cKF_ba_r_furniture_push),
        OBJ(cKF_ba_r_furniture_pull), OBJ(fFC_texture_table), OBJ(fFC_palette_table), OBJ(aWenRvd8_disk_texture),
        OBJ(fMepKestro_texture), OBJ(fMepKestro_palette),
        // The shaken and struck trees.
        OBJ(cherry_tree_model_tbl), OBJ(cherry_tree_anime_tbl), OBJ(summer_tree_model_tbl),
        OBJ(summer_tree_anime_tbl), OBJ(winter_tree_model_tbl), OBJ(winter_tree_anime_tbl),
        OBJ(summer_palm_model_tbl), OBJ(summer_palm_anime_tbl), OBJ(winter_palm_model_tbl),
        OBJ(winter_palm_anime_tbl), OBJ(summer_cedar_model_tbl), OBJ(summer_cedar_anime_tbl),
        OBJ(winter_cedar_model_tbl), OBJ(winter_cedar_anime_tbl),
    };
    for (const Object& o : objects) expect_own_object(o);
}

// Every row of the held items' data table is an object of its own, of its
// row's kind: a list with its room, a skeleton or an animation; no two rows
// share one.
TEST(DiscScreenObjects, EachHeldItemRowIsAnObjectOfItsKind) {
    static const char* const kinds[] = {"model", "skeleton", "animation"};
    const u64 sizes[] = {sizeof(Gfx) * mPlayer_ITEM_MODEL_GFX, sizeof(cKF_Skeleton_R), sizeof(cKF_Animation_R)};
    std::vector<const void*> seen;
    for (s32 row = 0; row < mPlayer_ITEM_DATA_ROWS; row++) {
        // Types 2 and up are the animations of the net, the rod, the
        // balloon and the windmill.
        const s32 type = std::min(mPlib_Get_Item_DataPointerType(row), 2);
        ASSERT_GE(type, 0);
        const std::string name = "row " + std::to_string(row) + " (" + kinds[type] + ")";
        expect_own_object({name.c_str(), mPlib_Get_Item_DataPointer(row), sizes[type]});
        for (const void* p : seen) EXPECT_NE(p, mPlib_Get_Item_DataPointer(row)) << name;
        seen.push_back(mPlib_Get_Item_DataPointer(row));
    }
    // The table's kinds at its boundaries: the axes, the net's skeleton and
    // first animation, the last flower.
    EXPECT_EQ(mPlib_Get_Item_DataPointerType(0), 0);
    EXPECT_EQ(mPlib_Get_Item_DataPointerType(4), 1);
    EXPECT_EQ(mPlib_Get_Item_DataPointerType(6), 2);
    EXPECT_EQ(mPlib_Get_Item_DataPointerType(41), 5);
    EXPECT_EQ(mPlib_Get_Item_DataPointer(0), static_cast<void*>(tol_axe_1_model));
    EXPECT_EQ(mPlib_Get_Item_DataPointer(60), static_cast<void*>(tol_flower10_model));
    EXPECT_EQ(mPlib_Get_Item_DataPointer(61), nullptr);
    EXPECT_EQ(mPlib_Get_Item_DataPointer(-1), nullptr);
}

// The leaf icons are the shelf's models, which the disc fills: each list
// lies in a registered object.
TEST(DiscScreenObjects, TheLeafIconsLieInRegisteredModels) {
    for (s32 icon = 0; icon < 6; icon++) {
        SCOPED_TRACE(icon);
        for (s32 part = 0; part < 2; part++) {
            ASSERT_NE(aMR_icon_display_data[icon][part], nullptr);
            EXPECT_TRUE(pc_data_object_find(aMR_icon_display_data[icon][part], sizeof(Gfx), nullptr));
        }
    }
}

#undef OBJ

}  // namespace
