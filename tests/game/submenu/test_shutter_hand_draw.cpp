// The shutter's blades and the hand cursor as drawn: the lists they call, in
// order, with their matrices, colours and views.
#include "menu_bench.h"
#include "pc_data_objects.h"
#include "disc_chain.h"
#include "menu_dl_trace.h"

#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_shutter_ovl.h"
#include "submenu/m_submenu_draw.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

extern Gfx ef_shutter_mode[];
extern Gfx ef_shutter_model[];
extern Gfx inv_item_shadow_mode[];
extern Gfx inv_item_mode[];
extern Gfx inv_item_model[];
extern cKF_Skeleton_R cKF_bs_r_hnd;

namespace {

using menu_bench::MenuBench;

class ShutterDraw : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
};

// The blades about the window's place (0, 0): each at its eighth of the turn
// plus 8192 x sine of the blades' angle, 240 units out along its own x axis
// when open, 240 x (1 - sine) as they close, at the middle once closed.
TEST_F(ShutterDraw, EightBladesTurnAndSlideInWithTheAngle) {
    mSM_open_submenu(submenu(), mSM_OVL_SHUTTER, 0, 0);
    for (s32 i = 0; i < 60 && (ovl() == nullptr || ovl()->shutter_ovl == nullptr); i++) frame();
    ASSERT_NE(ovl()->shutter_ovl, nullptr);
    const menu_dl_trace::Names names = {{ef_shutter_mode, "ef_shutter_mode"}, {ef_shutter_model, "blade"}};
    struct Case {
        const char* what;
        u16 angle;
        f32 x, y;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"open", 0, 0, 0,
         {"ef_shutter_mode", "mtx 240,0", "blade", "mtx 169.7,169.7 turn 45", "blade", "mtx 0,240 turn 90", "blade",
          "mtx -169.7,169.7 turn 135", "blade", "mtx -240,0 turn 180", "blade", "mtx -169.7,-169.7 turn 225", "blade",
          "mtx 0,-240 turn 270", "blade", "mtx 169.7,-169.7 turn 315", "blade"}},
        {"half closed", 0x2000, 0, 0,
         {"ef_shutter_mode", "mtx 59.7,37.1 turn 32", "blade", "mtx 16,68.4 turn 77", "blade",
          "mtx -37.1,59.7 turn 122", "blade", "mtx -68.4,16 turn 167", "blade", "mtx -59.7,-37.1 turn 212", "blade",
          "mtx -16,-68.4 turn 257", "blade", "mtx 37.1,-59.7 turn 302", "blade", "mtx 68.4,-16 turn 347", "blade"}},
        {"closed, the window's place turned with each blade", 0x4000, 4, -2,
         {"ef_shutter_mode", "mtx 4.2,1.4 turn 45", "blade", "mtx 2,4 turn 90", "blade", "mtx -1.4,4.2 turn 135",
          "blade", "mtx -4,2 turn 180", "blade", "mtx -4.2,-1.4 turn 225", "blade", "mtx -2,-4 turn 270", "blade",
          "mtx 1.4,-4.2 turn 315", "blade", "mtx 4,-2", "blade"}},
    };
    Menu_info* info = &ovl()->menu_info[mSM_OVL_SHUTTER];
    for (const Case& c : cases) {
        ovl()->shutter_ovl->blade_angle = c.angle;
        info->position[0] = c.x;
        info->position[1] = c.y;
        graph_setup_double_buffer(&graph_class);
        mST_set_dl(submenu(), play(), info);
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what;
        EXPECT_EQ(menu_dl_trace::read(graph_class, names), c.lines) << c.what;
    }
}

// A blade the disc filled with no end to its list is not called: the
// blades' matrices are still loaded and the list stays whole.
TEST_F(ShutterDraw, ABladeWithNoEndIsNotDrawn) {
    mSM_open_submenu(submenu(), mSM_OVL_SHUTTER, 0, 0);
    for (s32 i = 0; i < 60 && (ovl() == nullptr || ovl()->shutter_ovl == nullptr); i++) frame();
    ASSERT_NE(ovl()->shutter_ovl, nullptr);
    const menu_dl_trace::Names names = {{ef_shutter_mode, "ef_shutter_mode"}, {ef_shutter_model, "blade"}};
    Menu_info* info = &ovl()->menu_info[mSM_OVL_SHUTTER];
    Gfx kept[mSM_MODEL_GFX];
    std::memcpy(kept, ef_shutter_model, sizeof kept);
    std::memset(ef_shutter_model, 0, sizeof kept);
    graph_setup_double_buffer(&graph_class);
    mST_set_dl(submenu(), play(), info);
    const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    std::memcpy(ef_shutter_model, kept, sizeof kept);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "blade"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ef_shutter_mode"), 1);
    EXPECT_EQ(get_Matrix_now(), Matrix_stack);
}

// ---- the hand ----
// A hand of two joints, the second with its model.
// Where the disc's joints and list would lie.
alignas(16) Gfx hand_joint_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(hand_joint_model);
alignas(16) cKF_Joint_R hand_joints[2] = {{nullptr, 1, 0, {0, 0, 0}}, {hand_joint_model, 0, 0, {0, 0, 0}}};
PC_DATA_OBJECT(hand_joints);

struct Drawn {
    std::vector<std::string> lines;
    std::vector<MtxF> joints;  // the matrix of each joint drawn
};

class HandDraw : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        kept_ = cKF_bs_r_hnd;
        cKF_bs_r_hnd.num_joints = 2;
        cKF_bs_r_hnd.num_dl_joints = 1;
        cKF_bs_r_hnd.joint_table = hand_joints;
    }
    void TearDown() override {
        close_bench();
        cKF_bs_r_hnd = kept_;
    }
    void open_inventory() {
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
        for (s32 i = 0; i < 40 && (ovl() == nullptr || ovl()->menu_info[1].proc_status != mSM_OVL_PROC_PLAY); i++) {
            frame();
        }
        frame();
        ASSERT_NE(ovl()->hand_ovl, nullptr);
    }
    // The menu list as views ("view left,top width"), presets, calls,
    // colours, icon rectangles ("rect left,top" in screen pixels) and the
    // joints' matrices.
    Drawn read() {
        Drawn out;
        const Gfx* hand_preset = &z_gsCPModeSet_Data[2 * RCP_PRESET_RECORDS];
        const Gfx* shadow_preset = &z_gsCPModeSet_Data[7 * RCP_PRESET_RECORDS];
        const menu_dl_trace::Names names = {{hand_preset, "hand preset"},       {shadow_preset, "shadow preset"},
                                            {hand_joint_model, "hand joint"},   {inv_item_shadow_mode, "shadow mode"},
                                            {inv_item_mode, "item mode"},       {inv_item_model, "inv_item_model"}};
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            const u32 w0 = static_cast<u32>(g->w0);
            switch (w0 >> 24) {
                case 0xDC: {
                    const Vp* vp = reinterpret_cast<const Vp*>(g->w1);
                    const s32 w = vp->vscale[0] / 4;
                    out.lines.push_back("view " + std::to_string(vp->vtrans[0] / 4 - w) + "," +
                                        std::to_string(vp->vtrans[1] / 4 - vp->vscale[1] / 4) + " " +
                                        std::to_string(w));
                    break;
                }
                case 0xDE: {
                    const auto it = names.find(reinterpret_cast<const void*>(g->w1));
                    if (it != names.end()) out.lines.push_back(it->second);
                    break;
                }
                case 0xDA:
                    if (g + 1 < head && g[1].w1 == reinterpret_cast<uintptr_t>(hand_joint_model)) {
                        MtxF m;
                        Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &m);
                        out.joints.push_back(m);
                        out.lines.push_back("joint");
                    }
                    break;
                case 0xFA: out.lines.push_back("prim " + menu_dl_trace::colour(g->w1)); break;
                case 0xE4:
                    out.lines.push_back("rect " + std::to_string(((g->w1 >> 12) & 0xFFF) / 4) + "," +
                                        std::to_string((g->w1 & 0xFFF) / 4));
                    break;
                default: break;
            }
        }
        return out;
    }
    Hand_Overlay* hand() { return ovl()->hand_ovl; }
    cKF_Skeleton_R kept_{};
};

// The hand at (0, 0) pointing (offset 16, 6): its base point lies at
// (13.4, 9.6); the shadow's 64-pixel view 16 up and left of it, the hand's
// 2.5 further up and left; between them what it holds, shadow first, 4
// right and 4 down. After each view the menu's own comes back (the bench's
// play view is empty).
TEST_F(HandDraw, TheShadowWhatItHoldsThenTheHandEachInItsView) {
    open_inventory();
    const std::vector<std::string> shadow = {"view 157,94 64", "shadow preset", "prim 0,0,0,128", "joint",
                                             "hand joint", "view 0,0 0"};
    const std::vector<std::string> hand_lines = {"view 154,91 64", "hand preset", "prim 255,255,255,255", "joint",
                                                 "hand joint", "view 0,0 0"};
    struct Case {
        const char* what;
        u16 item;
        bool letter;
        std::vector<std::string> between;
    };
    const Case cases[] = {
        {"empty", 0, false, {}},
        {"holding a tool", 0x2201, false,
         {"shadow mode", "prim 255,255,255,255", "rect 164,118", "item mode", "prim 255,255,255,255", "rect 160,114"}},
        {"holding a letter", 0, true,
         {"shadow mode", "prim 255,255,255,255", "inv_item_model", "item mode", "prim 255,255,255,255",
          "inv_item_model"}},
        {"an own-design umbrella is never drawn in the hand", 0x2224, false, {}},
    };
    for (const Case& c : cases) {
        hand()->shown = 1;
        hand()->pos[0] = hand()->pos[1] = 0.0f;
        hand()->ofs[0] = 16.0f;
        hand()->ofs[1] = 6.0f;
        hand()->act = mHD_ACT_SASU;
        hand()->item = c.item;
        mMl_clear_mail(&hand()->mail);
        if (c.letter) hand()->mail.type = 0;
        graph_setup_double_buffer(&graph_class);
        mHD_hand_ovl_draw(submenu(), play());
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what;
        const Drawn d = read();
        std::vector<std::string> want = shadow;
        want.insert(want.end(), c.between.begin(), c.between.end());
        want.insert(want.end(), hand_lines.begin(), hand_lines.end());
        EXPECT_EQ(d.lines, want) << c.what;
        ASSERT_EQ(d.joints.size(), 2u) << c.what;
        // The shadow flattened (nothing of it in depth) and a little
        // behind the hand, at 76.4 against 77.
        const MtxF& sh = d.joints[0];
        const MtxF& h = d.joints[1];
        EXPECT_NEAR(sh.m[14], 76.4f, 1e-3f) << c.what;
        EXPECT_NEAR(h.m[14], 77.0f, 1e-3f) << c.what;
        EXPECT_EQ(sh.m[2], 0.0f) << c.what;
        EXPECT_EQ(sh.m[6], 0.0f) << c.what;
        EXPECT_EQ(sh.m[10], 0.0f) << c.what;
        EXPECT_GT(std::fabs(h.m[2]) + std::fabs(h.m[6]) + std::fabs(h.m[10]), 0.0f) << c.what;
    }
    // Hidden, nothing at all.
    hand()->shown = 0;
    graph_setup_double_buffer(&graph_class);
    mHD_hand_ovl_draw(submenu(), play());
    EXPECT_TRUE(read().lines.empty());
}

// Without the disc's hand the views still switch and nothing is drawn in
// them.
TEST_F(HandDraw, AnEmptyHandModelDrawsNothingInItsViews) {
    open_inventory();
    cKF_bs_r_hnd.num_joints = 0;
    hand()->shown = 1;
    hand()->item = 0;
    mMl_clear_mail(&hand()->mail);
    graph_setup_double_buffer(&graph_class);
    mHD_hand_ovl_draw(submenu(), play());
    const Drawn d = read();
    EXPECT_TRUE(d.joints.empty());
    EXPECT_EQ(std::count(d.lines.begin(), d.lines.end(), "hand joint"), 0);
}

}  // namespace

// The hand takes the disc's skeleton and its animation only when they fit
// its own work tables, the root and 28 joints: a chain of 28 is drawn, each
// joint with its list, in the shadow and the hand; one of 29, a joint past
// them, draws nothing and is named once, however often the hand is built.
TEST_F(HandDraw, ASkeletonPastTheHandsTablesDrawsNothingAndIsNamedOnce) {
    extern cKF_Animation_R cKF_ba_r_hnd_sasu;
    open_inventory();
    for (const u8 joints : {u8(mHD_JOINT_NUM), u8(mHD_JOINT_NUM + 1)}) {
        SCOPED_TRACE(int(joints));
        disc_chain::DiscChain chain(&cKF_bs_r_hnd, &cKF_ba_r_hnd_sasu, joints, 16);
        disc_chain::RefusalLog log;
        for (s32 built = 0; built < 2; built++) {
            mHD_hand_ovl_destruct(submenu());
            mHD_hand_ovl_construct(submenu());
            ASSERT_NE(hand(), nullptr);
            hand()->shown = 1;
            for (s32 f = 0; f < 3; f++) mHD_hand_ovl_move(submenu());
            graph_setup_double_buffer(&graph_class);
            mHD_hand_ovl_draw(submenu(), play());
            const s32 drawn = chain.calls(graph_class.overlay_start, THA_GA_getHeadPtr(&graph_class.overlay_thaga));
            EXPECT_EQ(drawn, joints <= mHD_JOINT_NUM ? 2 * joints : 0) << "the shadow and the hand";
        }
        const std::vector<std::string> refusals = log.refusals();
        if (joints <= mHD_JOINT_NUM) {
            EXPECT_TRUE(refusals.empty());
        } else {
            EXPECT_EQ(refusals, std::vector<std::string>{"[PC] menu hand's skeleton does not fit its tables; not used"});
        }
    }
}
