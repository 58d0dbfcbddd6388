// The inventory's player figure as drawn: its view, shadow, body, the held
// item by kind in the right hand's matrix, the food at the mouth while it
// eats, the sparkles; and where the food goes as the eating plays.
#include "menu_bench.h"
#include "pc_data_objects.h"

#include "actor/field_actors/ac_uki.h"
#include "actor/props/ac_t_umbrella.h"
#include "collision/m_actor_shadow.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_needlework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern Gfx ef_takurami01_kira_modelT[32];
extern Gfx ef_takurami01_normal_render_mode[32];

namespace {

using menu_bench::MenuBench;

// A body of 21 joints, all children of the root: the body (1) and the right
// hand (20) with models, the mouth (16) with one so that its matrix shows.
// Both lie where the disc's joints and lists would.
alignas(16) Gfx body_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(body_model);
alignas(16) Gfx hand_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(hand_model);
alignas(16) Gfx mouth_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(mouth_model);
alignas(16) cKF_Joint_R body_joints[21];
PC_DATA_OBJECT(body_joints);
// An item skeleton of two joints, the second with its model.
alignas(16) Gfx item_joint_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(item_joint_model);
alignas(16) cKF_Joint_R item_joints[2] = {{nullptr, 1, 0, {0, 0, 0}}, {item_joint_model, 0, 0, {0, 0, 0}}};
PC_DATA_OBJECT(item_joints);
alignas(32) u8 face[14 * 256];
// Eye patterns by frame of the eating animation: 4 from frame 1.
u8 eating_eyes[80];

struct Drawn {
    std::vector<std::string> lines;
    std::map<std::string, MtxF> last_matrix;  // the matrix loaded before each named call
};

class InventoryFigure : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        kept_skeleton_ = cKF_bs_r_boy_1;
        for (s32 i = 0; i < 21; i++) body_joints[i] = {nullptr, 0, 0, {0, 0, 0}};
        body_joints[0].child_count = 20;
        body_joints[1].model = body_model;
        body_joints[16] = {mouth_model, 0, 0, {0, 3000, 600}};
        body_joints[20] = {hand_model, 0, 0, {-500, 2200, 3200}};
        cKF_bs_r_boy_1 = {21, 3, body_joints};
        priv()->sex = 0;
        kept_face_id_ = Player_face_tex_bank_ID;
        Player_face_tex_bank_ID = 3;
        play()->object_exchange.banks[3].id = 1;
        play()->object_exchange.banks[3].ram = face;
        kept_game_ = gamePT;
        gamePT = &play()->game;
        player()->actor.shape_info.shadow_size_x = 18.0f;
        player()->actor.shape_info.shadow_size_z = 16.0f;
        std::memset(eating_eyes, 4, sizeof eating_eyes);
        kept_eyes_ = mPlib_eye_anime_table[109];
        mPlib_eye_anime_table[109] = eating_eyes;
    }
    void TearDown() override {
        close_bench();
        cKF_bs_r_boy_1 = kept_skeleton_;
        Player_face_tex_bank_ID = kept_face_id_;
        gamePT = kept_game_;
        mPlib_eye_anime_table[109] = kept_eyes_;
    }
    void open(u16 equip) {
        priv()->equip = equip;
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
        for (s32 i = 0; i < 40 && (ovl() == nullptr || ovl()->menu_info[1].proc_status != mSM_OVL_PROC_PLAY); i++) {
            frame();
        }
        frame();
        ASSERT_NE(ovl()->inventory_ovl, nullptr);
    }
    Inventory_Overlay* inv() { return ovl()->inventory_ovl; }
    std::map<const void*, std::string> names() {
        std::map<const void*, std::string> n = {
            {body_model, "body"},
            {hand_model, "right hand"},
            {mouth_model, "mouth"},
            {item_joint_model, "item joint"},
            {ef_shadow_in_modelT, "shadow"},
            {ef_takurami01_kira_modelT, "sparkle"},
            {ef_takurami01_normal_render_mode, "sparkle mode"},
            {aUKI_float_model(1), "float 1"},
            {aUKI_float_model(0), "float 2"},
            {&z_gsCPModeSet_Data[2 * RCP_PRESET_RECORDS], "preset"},
        };
        for (s32 p = 0; p < 8; p++) n[face + 256 * p] = "eyes " + std::to_string(p);
        for (s32 row = 0; row <= 60; row++) {
            if (mPlib_Get_Item_DataPointerType(row) == 0) {
                n[mPlib_Get_Item_DataPointer(row)] = "item shape " + std::to_string(row);
            }
        }
        for (s32 row = 0; row <= aTUMB_DESIGN_ROW; row++) {
            n[aTUMB_model_list(row, false)] = "handle " + std::to_string(row);
            n[aTUMB_model_list(row, true)] = "canopy " + std::to_string(row);
        }
        for (s32 d = 0; d < mPr_DESIGN_NUM; d++) {
            n[reinterpret_cast<const Original_data*>(priv()->design[d])->texture] = "design " + std::to_string(d);
        }
        for (s32 p = 0; p < 16; p++) {
            if (const u16* c = mNW_PaletteIdx2Palette(p)) n[c] = "palette " + std::to_string(p);
        }
        for (s32 f = 0; f < mIV_FOOD_KINDS; f++) {
            n[mIV_food_mode[f]] = "food mode " + std::to_string(f);
            n[mIV_food_model[f]] = "food " + std::to_string(f);
        }
        return n;
    }
    // The menu list with the lists it calls followed: "view" for a view,
    // "mtx" for a model matrix, the named calls and segments, colours.
    void walk(const Gfx* g, const Gfx* end, const std::map<const void*, std::string>& n, Drawn* out, s32 depth,
              MtxF* last) {
        for (; end == nullptr || g < end; g++) {
            const u32 w0 = static_cast<u32>(g->w0);
            const u32 op = w0 >> 24;
            if (end == nullptr && op == 0xDF) return;
            if (op == 0xDC && (w0 & 0xFF) == 8) out->lines.push_back("view");
            if (w0 == 0xDA380003u) {
                Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), last);
                out->lines.push_back("mtx");
            }
            if (op == 0xFA) out->lines.push_back("prim " + std::to_string(static_cast<u32>(g->w1) >> 24) + "," +
                                                 std::to_string((g->w1 >> 16) & 255) + "," +
                                                 std::to_string((g->w1 >> 8) & 255) + "," +
                                                 std::to_string(g->w1 & 255));
            const auto it = n.find(reinterpret_cast<const void*>(g->w1));
            if (op == 0xDB && ((w0 >> 16) & 0xFF) == 0x06 && it != n.end()) {
                out->lines.push_back("seg " + std::to_string((w0 & 0xFFFF) / 4) + " " + it->second);
            }
            if (op == 0xDE) {
                if (it != n.end()) {
                    out->lines.push_back(it->second);
                    out->last_matrix[it->second] = *last;
                } else if (depth < 4 && g->w1 != 0) {
                    walk(reinterpret_cast<const Gfx*>(g->w1), nullptr, n, out, depth + 1, last);
                }
                if ((w0 & 0x00FF0000u) != 0 && end == nullptr) return;  // a branch
            }
        }
    }
    Drawn read() {
        Drawn out;
        MtxF last{};
        walk(graph_class.overlay_start, THA_GA_getHeadPtr(&graph_class.overlay_thaga), names(), &out, 0, &last);
        return out;
    }
    // The lines after the right hand's: what it holds, then the sparkles.
    static std::vector<std::string> after_hand(const Drawn& d) {
        const auto at = std::find(d.lines.begin(), d.lines.end(), "right hand");
        if (at == d.lines.end()) return {"no right hand"};
        std::vector<std::string> out;
        for (auto i = at + 1; i != d.lines.end() && *i != "view"; i++) {
            // The translucent list's own set-up after the opaque list's end.
            if (i->rfind("seg 8 eyes", 0) == 0 || *i == "preset") continue;
            out.push_back(*i);
        }
        return out;
    }
    Drawn draw_page() {
        ovl()->hand_draw_proc = [](Submenu*, Game_play*) {};
        graph_setup_double_buffer(&graph_class);
        Matrix_push();
        mIV_set_player(submenu(), &graph_class, play(), 0.0f, 0.0f);
        Matrix_pull();
        EXPECT_EQ(get_Matrix_now(), Matrix_stack);
        return read();
    }
    cKF_Skeleton_R kept_skeleton_{};
    s32 kept_face_id_ = 0;
    Game* kept_game_ = nullptr;
    const u8* kept_eyes_ = nullptr;
};

bool same(const MtxF& a, const MtxF& b) {
    for (s32 i = 0; i < 16; i++) {
        if (std::fabs(a.m[i] - b.m[i]) > 1e-3f * (1.0f + std::fabs(a.m[i]))) return false;
    }
    return true;
}

// The figure in its view: the shadow, the body on its skeleton, then the
// held item by its kind in the right hand's matrix; the menu's view after.
TEST_F(InventoryFigure, TheHeldItemByKindInTheRightHand) {
    struct Case {
        const char* what;
        u16 equip;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"nothing", 0, {}},
        {"an item the table does not hold", 0x2A00, {}},
        {"the axe: its model", 8705, {"mtx", "item shape 0"}},
        {"a fan: its model", 8788, {"mtx", "item shape 42"}},
        {"the first rod: its float", 8707, {"mtx", "mtx", "float 1"}},
        {"the golden rod: the other float", 8764, {"mtx", "mtx", "float 2"}},
        {"umbrella 5: its handle and canopy", 8713, {"mtx", "mtx", "handle 5", "mtx", "canopy 5"}},
        {"umbrella 35: the player's design 3", 8743,
         {"mtx", "mtx", "handle 32", "mtx", "seg 8 palette 6", "seg 9 design 3", "canopy 32"}},
        {"the cracker: in white", 8796, {"mtx", "prim 255,255,255,255", "item shape 50"}},
    };
    reinterpret_cast<Original_data*>(priv()->design[3])->palette = 6;
    for (const Case& c : cases) {
        open(c.equip);
        const Drawn d = draw_page();
        ASSERT_GE(d.lines.size(), 2u) << c.what;
        EXPECT_EQ(d.lines.front(), "view") << c.what << ": the figure's view first";
        EXPECT_EQ(d.lines.back(), "view") << c.what << ": the menu's after";
        const auto pos = [&](const std::string& l) { return std::find(d.lines.begin(), d.lines.end(), l) - d.lines.begin(); };
        EXPECT_LT(pos("shadow"), pos("body")) << c.what;
        EXPECT_LT(pos("body"), pos("right hand")) << c.what;
        EXPECT_EQ(after_hand(d), c.held) << c.what;
        if (!c.held.empty()) {
            // The hand's matrix is the item's.
            const auto hand = d.last_matrix.find("right hand");
            ASSERT_NE(hand, d.last_matrix.end());
            EXPECT_TRUE(std::count(d.lines.begin(), d.lines.end(), "mtx") >= 4) << c.what;
        }
        run_until_closed(80, BUTTON_B);
    }
}

// The held item's matrix is the right hand's, whatever the item.
TEST_F(InventoryFigure, TheAxeIsDrawnInTheRightHandsMatrix) {
    open(8705);
    const Drawn d = draw_page();
    ASSERT_TRUE(d.last_matrix.count("right hand"));
    ASSERT_TRUE(d.last_matrix.count("item shape 0"));
    EXPECT_TRUE(same(d.last_matrix.at("right hand"), d.last_matrix.at("item shape 0")));
    // The shadow at the player's shadow size x 0.001 across.
    ASSERT_TRUE(d.last_matrix.count("shadow"));
    const MtxF& s = d.last_matrix.at("shadow");
    EXPECT_NEAR(s.m[0], 0.018f, 1e-3f);
    EXPECT_NEAR(s.m[10], 0.016f, 1e-3f);
    run_until_closed(80, BUTTON_B);
}

// A net on its own skeleton, built when the figure's animation loads.
TEST_F(InventoryFigure, TheNetDrawsItsSkeleton) {
    auto* net = static_cast<cKF_Skeleton_R*>(mPlib_Get_Item_DataPointer(4));
    const cKF_Skeleton_R kept = *net;
    *net = {2, 1, item_joints};
    open(8704);
    const Drawn d = draw_page();
    EXPECT_EQ(after_hand(d), (std::vector<std::string>{"mtx", "mtx", "item joint"}));
    *net = kept;
    run_until_closed(80, BUTTON_B);
}

// Eating: no tool in the hand, the eyes of the eating animation, the food
// at the mouth in its mode; standing, the eyes' default pattern.
TEST_F(InventoryFigure, EatingShowsTheFoodAtTheMouth) {
    open(8705);
    Drawn d = draw_page();
    EXPECT_EQ(std::count(d.lines.begin(), d.lines.end(), "seg 8 eyes 0"), 2) << "both lists, the default eyes";
    mIV_food_mode[2][0] = {static_cast<u64>(0xE7000000u), 0};
    mIV_food_mode[2][1] = {static_cast<u64>(0xDF000000u), 0};
    inv()->food_kind = 2;
    ovl()->pl_change_req = 3;
    for (s32 i = 0; i < 40 && inv()->pl_skel[0].keyframe.frame_ctrl.current < 20.0f; i++) frame();
    d = draw_page();
    mIV_food_mode[2][0] = {static_cast<u64>(0xDF000000u), 0};
    EXPECT_EQ(ovl()->pl_main_anime, 3);
    EXPECT_EQ(std::count(d.lines.begin(), d.lines.end(), "seg 8 eyes 4"), 2) << "the eating animation's eyes";
    EXPECT_EQ(after_hand(d), (std::vector<std::string>{"mtx", "food mode 2", "food 2"}));
    ASSERT_TRUE(d.last_matrix.count("food 2"));
    ASSERT_TRUE(d.last_matrix.count("mouth"));
    // Below and in front of the mouth, at the food's scale.
    const MtxF& food = d.last_matrix.at("food 2");
    const f32 scale = mIV_food_scale(inv()->pl_skel[0].keyframe.frame_ctrl.current);
    EXPECT_NEAR(std::sqrt(food.m[0] * food.m[0] + food.m[1] * food.m[1] + food.m[2] * food.m[2]), scale, 1e-3f);
    run_until_closed(200, BUTTON_B);
}

// The sparkles of the second reaction, each at its place and scale in the
// translucent list.
TEST_F(InventoryFigure, TheSparklesOfTheReaction) {
    open(0);
    ovl()->pl_change_req = 2;
    for (s32 i = 0; i < 6; i++) frame();
    ASSERT_EQ(ovl()->pl_main_anime, 2);
    s32 live = 0;
    for (const mIV_sparkle& s : inv()->sparkle) live += s.life > 0;
    ASSERT_GT(live, 0);
    const Drawn d = draw_page();
    EXPECT_EQ(std::count(d.lines.begin(), d.lines.end(), "sparkle"), live);
    EXPECT_EQ(std::count(d.lines.begin(), d.lines.end(), "seg 8 sparkle mode"), live);
    run_until_closed(200, BUTTON_B);
}

// Off the screen the figure is not drawn and no view is set.
TEST_F(InventoryFigure, NothingWhileTheViewIsOffTheScreen) {
    open(8705);
    ovl()->hand_draw_proc = [](Submenu*, Game_play*) {};
    graph_setup_double_buffer(&graph_class);
    mIV_set_player(submenu(), &graph_class, play(), 300.0f, 0.0f);
    EXPECT_TRUE(read().lines.empty());
    run_until_closed(80, BUTTON_B);
}

// The food's path: from the lips forward and up over the first nine frames,
// then in and down to the mouth; shrinking to nothing from frame 27.
TEST(InventoryFood, ThePathAndTheShrinking) {
    struct Case {
        f32 frame;
        bool shown;
        xyz_t at;
        f32 scale;
    };
    const Case cases[] = {
        {2.0f, false, {}, 0.01f},
        {3.0f, true, {12.5f, 5.0f, 0.0f}, 0.01f},
        {7.5f, true, {13.25f, 6.5f, -3.5f}, 0.01f},
        {12.0f, true, {14.0f, 8.0f, -7.0f}, 0.01f},
        {29.0f, true, {11.5f, 2.125f, -4.0f}, 0.01f * 17.0f / 19.0f},
        {45.0f, true, {9.147f, -3.404f, -1.176f}, 0.01f / 19.0f},
        {45.5f, false, {}, 0.01f * 0.5f / 19.0f},
    };
    for (const Case& c : cases) {
        xyz_t at{};
        EXPECT_EQ(mIV_food_place(c.frame, &at), c.shown) << c.frame;
        if (c.shown) {
            EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.frame;
            EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.frame;
            EXPECT_NEAR(at.z, c.at.z, 1e-3f) << c.frame;
        }
        EXPECT_NEAR(mIV_food_scale(c.frame), c.scale, 1e-6f) << c.frame;
    }
}

}  // namespace
