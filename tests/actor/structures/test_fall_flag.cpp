// The waterfalls and the island flag on the structure bench: the rainbow's
// turn toward the camera and its strength, the mirrored fall, the flag's
// raising and lowering curves against a single-precision model, the
// owner's design change and the design bytes read from the save data.
#include "building_rig.h"

#include "actor/structures/ac_fall.h"
#include "actor/structures/ac_flag.h"
#include "actor/field_actors/ac_lighthouse_switch.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "pi_test.h"
#include "player_records/m_private_types.h"
#include "services/m_debug.h"
#include "submenu/m_needlework.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include "player_records/m_home_info_types.h"

using namespace structure_bench;
using namespace building_rig;

namespace {

// Keeps the shared values that the falls and the flag read at rest between tests: the rainbow's
// strength, the island's home and the message window. It also offers helpers that draw an actor
// and search its translucent commands.
class FallFlag : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        common_data.rainbow_power = 0.0f;
    }
    void TearDown() override {
        common_data.rainbow_power = 0.0f;
        common_data.island_home = nullptr;
        // The flag tests set this window state by hand, so it is put back even when one of them
        // stops early.
        mMsg_Get_base_window_p()->main_index = 0;
        BuildingBench::TearDown();
    }
    // Draws the actor under its own matrix and returns only the translucent commands added by that
    // draw. The push and pull keep the caller's matrix as it was.
    std::vector<Gfx> draw_xlu(Structure_actor* s) {
        Graph* g = play()->game.graph;
        const Gfx* x = THA_GA_getHeadPtr(gfx_buf_translucent(g));
        Matrix_push();
        Matrix_translate(s->actor.world.position.x, 0.0f, s->actor.world.position.z, 0);
        s->actor.draw(&s->actor, play());
        Matrix_pull();
        return records(x, gfx_buf_translucent(g));
    }
    static bool calls(const std::vector<Gfx>& list, const Gfx* dl) {
        for (const Gfx& g : list) {
            // A model counts as drawn when a display list call carries its address, so the model's
            // own commands needn't be looked at.
            if (g.w0 == 0xDE000000u && g.w1 == gfx_addr(dl)) return true;
        }
        return false;
    }
    // Returns the low byte of the first environment colour command, or -1 when there is none.
    // Since an alpha is 0 to 255, -1 can't be mistaken for a colour with alpha 0.
    static s32 env_alpha(const std::vector<Gfx>& list) {
        for (const Gfx& g : list) {
            if (g.w0 == 0xFB000000u) return (s32)(g.w1 & 0xFF);
        }
        return -1;
    }
    // The falls' own models, straight and diagonal.
    Gfx* const water_[2] = {obj_fallS_model, obj_fallSESW_model};
    Gfx* const rainbow_[2] = {obj_fallS_rainbowT_model, obj_fallSE_rainbowT_model};
};

// Turns the model's normal (0, 0, 1) by the returned axis and angle and expects it to land on the
// view direction.
TEST_F(FallFlag, TheRainbowTurnsItsNormalOntoTheViewDirection) {
    // All of these have length 1, which the comparison needs because a rotation keeps the normal's
    // length. For the last, 0.2304 + 0.36 + 0.4096 = 1.
    const xyz_t views[] = {{1, 0, 0}, {0, 1, 0}, {0.6f, 0, 0.8f}, {0, -0.6f, -0.8f}, {-0.48f, 0.6f, 0.64f}};
    for (const xyz_t& v : views) {
        SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z);
        xyz_t axis;
        s16 angle;
        ASSERT_TRUE(aFL_rainbow_turn(v, &axis, &angle));
        Matrix_push();
        // Starts from a plain matrix, so that the rotation below is the only thing acting on the
        // normal.
        Matrix_translate(0.0f, 0.0f, 0.0f, 0);
        Matrix_RotateVector(angle, &axis, 1);
        const xyz_t z = {0.0f, 0.0f, 1.0f};
        xyz_t n;
        Matrix_Position(&z, &n);
        Matrix_pull();
        // The angle is an s16 with 65536 steps to a full turn, about 0.0001 radian each, so an
        // exact match can't be expected.
        EXPECT_NEAR(n.x, v.x, 2e-3f);
        EXPECT_NEAR(n.y, v.y, 2e-3f);
        EXPECT_NEAR(n.z, v.z, 2e-3f);
    }
    xyz_t axis;
    s16 angle;
    // The normal already points along the view, so no single axis can be chosen. A caller must
    // look at the result before using axis and angle.
    EXPECT_FALSE(aFL_rainbow_turn({0, 0, 1}, &axis, &angle)) << "looking straight along z leaves no axis";
}

TEST(Rainbow, AlphaByStrength) {
    const struct {
        f32 strength;
        // The values fit strength times 256 with the fraction dropped and a cap at 255: 0.99 gives
        // 253.44 and so 253, while 1.0 would give 256 and is held at 255.
        u8 alpha;
    } cases[] = {{0.0f, 0}, {0.5f, 128}, {0.99f, 253}, {0.999f, 255}, {1.0f, 255}};
    for (const auto& c : cases) EXPECT_EQ(aFL_rainbow_alpha(c.strength), c.alpha) << c.strength;
}

TEST_F(FallFlag, WaterAlwaysTheRainbowOnlyWithItsStrength) {
    // The kind picks the models, 0 straight and 1 diagonal. The mirrored item shares both profile
    // and models with the plain diagonal fall.
    struct {
        u16 item;
        s16 profile;
        s32 kind;
    } falls[] = {{aFLS_ITEM, aFLS_PROFILE, 0}, {aFLEW_ITEM, aFLEW_PROFILE, 1}, {aFLEW_MIRROR_ITEM, aFLEW_PROFILE, 1}};
    play()->billboard_mtxf = {};
    // Gives the view direction (0.6, 0, 0.8), which has length 1 and is not along z, so the
    // rainbow has an axis to turn about.
    play()->billboard_mtxf.mf[2][0] = 0.6f;
    play()->billboard_mtxf.mf[2][2] = 0.8f;
    for (const auto& f : falls) {
        SCOPED_TRACE(f.item);
        Structure_actor* s = build(f.item, 20, 20);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->actor.id, f.profile);
        s->actor.move(&s->actor, play());
        common_data.rainbow_power = 0.0f;
        std::vector<Gfx> xlu = draw_xlu(s);
        EXPECT_TRUE(calls(xlu, water_[f.kind]));
        EXPECT_FALSE(calls(xlu, rainbow_[f.kind]));
        // At zero strength the rainbow's colour isn't set either, so the list must hold no
        // environment colour command at all.
        EXPECT_EQ(env_alpha(xlu), -1);
        common_data.rainbow_power = 0.5f;
        xlu = draw_xlu(s);
        EXPECT_TRUE(calls(xlu, water_[f.kind]));
        EXPECT_TRUE(calls(xlu, rainbow_[f.kind]));
        EXPECT_EQ(env_alpha(xlu), 128);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(FallFlag, TheMirroredFallTurnsItsRainbowTheMirroredWay) {
    // The view's x is negated for the mirrored form, then the whole model
    // is mirrored: its rainbow's normal ends on the same view direction.
    const xyz_t v = {0.6f, 0.0f, 0.8f};
    xyz_t axis, maxis;
    s16 angle, mangle;
    ASSERT_TRUE(aFL_rainbow_turn(v, &axis, &angle));
    ASSERT_TRUE(aFL_rainbow_turn({-v.x, v.y, v.z}, &maxis, &mangle));
    EXPECT_EQ(angle, mangle);
    // The axis perpendicular to both z and this view runs along y. Negating the view's x turns the
    // same angle the other way, which shows as the opposite sign of y.
    EXPECT_FLOAT_EQ(maxis.y, -axis.y);
    Matrix_push();
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    // The mirror is set before the rotation, so the normal is rotated first to (-0.6, 0, 0.8) and
    // then mirrored to (0.6, 0, 0.8).
    Matrix_scale(-1.0f, 1.0f, 1.0f, 1);
    Matrix_RotateVector(mangle, &maxis, 1);
    const xyz_t z = {0.0f, 0.0f, 1.0f};
    xyz_t n;
    Matrix_Position(&z, &n);
    Matrix_pull();
    EXPECT_NEAR(n.x, v.x, 2e-3f);
    EXPECT_NEAR(n.z, v.z, 2e-3f);
}

// ---- island flag ----

TEST(FlagCurves, PassTheirMarks) {
    const struct {
        bool raise;
        s32 n;
        f32 height;
    } cases[] = {{true, 0, 72.5f},    {true, 15, 82.727f}, {true, 55, 110.0f}, {true, 70, 117.5f},
                 {true, 100, 132.5f}, {false, 0, 132.5f},  {false, 16, 108.5f}, {false, 40, 72.5f}};
    for (const auto& c : cases) {
        const f32 h = c.raise ? aFLAG_up_height(c.n) : aFLAG_down_height(c.n);
        EXPECT_NEAR(h, c.height, 1e-3f) << (c.raise ? "up " : "down ") << c.n;
    }
    // Each piece meets the next where they join, and the raise never falls.
    for (s32 n = 1; n <= 100; n++) EXPECT_GE(aFLAG_up_height(n), aFLAG_up_height(n - 1) - 1e-4f) << n;
    // Lowering must likewise never rise from one step to the next. The small allowance is for
    // rounding.
    for (s32 n = 1; n <= 40; n++) EXPECT_LE(aFLAG_down_height(n), aFLAG_down_height(n - 1) + 1e-4f) << n;
}

TEST(FlagCurves, MatchTheSinglePrecisionModelBitForBit) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("flag_pole_oracle.py", {dir.file("curves.txt")}), 0);
    const std::vector<unsigned char> raw = pi_test::read_file(dir.file("curves.txt"));
    std::string want;
    // The loop keeps the returned vector alive until it ends. A line is stored only when its
    // newline is reached, so text after the last newline is dropped.
    for (const std::string& line : [&] {
             std::vector<std::string> lines;
             std::string cur;
             for (unsigned char c : raw) {
                 if (c == '\n') {
                     lines.push_back(cur);
                     cur.clear();
                 } else {
                     cur += (char)c;
                 }
             }
             return lines;
         }()) {
        // The tool's output also holds the pole rows, which PoleSpeed checks.
        if (line.rfind("up ", 0) == 0 || line.rfind("down ", 0) == 0) want += line + "\n";
    }
    std::string got;
    char line[64];
    for (s32 n = 0; n <= 100; n++) {
        const f32 h = aFLAG_up_height(n);
        u32 b;
        // Copies the float's bits into an integer, so even a difference in the last bit shows. A
        // height of exactly 72.5 is written as 42910000.
        std::memcpy(&b, &h, 4);
        std::snprintf(line, sizeof(line), "up %d %08x\n", (int)n, b);
        got += line;
    }
    for (s32 n = 0; n <= 40; n++) {
        const f32 h = aFLAG_down_height(n);
        u32 b;
        std::memcpy(&b, &h, 4);
        std::snprintf(line, sizeof(line), "down %d %08x\n", (int)n, b);
        got += line;
    }
    // Compared as one text, so the tool must also write its rows in this order, up 0 to 100 and
    // then down 0 to 40.
    EXPECT_EQ(got, want);
}

// A register holding zero leaves the built-in constant in force, and any other value tried here
// replaces it. A low height of 60 therefore shows at both the start of the raise and the end of
// the lowering.
TEST(FlagCurves, DebugRegistersReplaceTheirConstants) {
    new_Debug_mode();
    ASSERT_NE(debug_mode, nullptr);
    debug_mode->r[2890] = 60;   // low height
    debug_mode->r[2893] = 120;  // raise length
    EXPECT_FLOAT_EQ(aFLAG_up_height(0), 60.0f);
    EXPECT_FLOAT_EQ(aFLAG_down_height(40), 60.0f);
    EXPECT_NEAR(aFLAG_up_height(120), 132.5f, 1e-3f);
    debug_mode->r[2897] = 16;  // a lower length equal to its push: no division by zero
    EXPECT_TRUE(std::isfinite(aFLAG_down_height(30)));
    // The registers are global, so they go back to zero for the tests that expect the built-in
    // curves.
    debug_mode->r[2890] = debug_mode->r[2893] = debug_mode->r[2897] = 0;
    EXPECT_FLOAT_EQ(aFLAG_up_height(0), 72.5f);
}

TEST(FlagDesign, NumbersWrapAndBadPalettesDrawBlank) {
    const struct {
        // There are eight designs and higher numbers wrap round, so 9 becomes 1 and 255 becomes 7.
        s32 image, design;
    } wraps[] = {{0, 0}, {7, 7}, {8, 0}, {9, 1}, {15, 7}, {255, 7}};
    for (const auto& w : wraps) EXPECT_EQ(aFLAG_design_no(w.image), w.design) << w.image;
    aFLAG_design d{};
    EXPECT_EQ(aFLAG_palette(nullptr), aFLAG_blank_palette);
    d.palette = 3;
    // The palette number 3 is valid in itself, so the blank palette here comes only from
    // design_set being 0.
    EXPECT_EQ(aFLAG_palette(&d), aFLAG_blank_palette) << "no design set yet";
    d.design_set = 1;
    EXPECT_EQ(aFLAG_palette(&d), mNW_PaletteIdx2Palette(3));
    d.palette = 16;
    EXPECT_EQ(aFLAG_palette(&d), aFLAG_blank_palette) << "a palette byte out of range";
    d.palette = 0xFF;
    EXPECT_EQ(aFLAG_palette(&d), aFLAG_blank_palette);
}

TEST_F(FallFlag, OnlyTheIslandsOwnerIsOwner) {
    // Home 1 is paired with player 0 on purpose: ownership goes by the personal id, not by
    // matching positions in the save data.
    Home_info& home = Save_Get(homes)[1];
    Private_info& me = Save_Get(private_info)[0];
    Private_info* kept = common_data.now_private;
    common_data.now_private = &me;
    // Clears the whole id first, so that the bytes after the six-letter name are known.
    std::memset(&me.personal_id, 0, sizeof(me.personal_id));
    std::memcpy(&me.personal_id, "ANNA  ", 6);
    common_data.island_home = nullptr;
    EXPECT_EQ(aFLAG_is_owner(), 0) << "no island loaded";
    common_data.island_home = &home;
    home.personal_id = me.personal_id;
    EXPECT_EQ(aFLAG_is_owner(), 1);
    // One differing letter in the name is enough to lose ownership.
    home.personal_id.player_name[0] = 'B';
    EXPECT_EQ(aFLAG_is_owner(), 0);
    common_data.now_private = kept;
}

TEST_F(FallFlag, OnlyTheOwnerTalksAndChoosesToChangeTheFlag) {
    Home_info& home = Save_Get(homes)[0];
    Private_info& me = Save_Get(private_info)[0];
    Private_info* kept = common_data.now_private;
    common_data.now_private = &me;
    common_data.island_home = &home;
    std::memcpy(&me.personal_id, "ANNA  PINE  ", 12);
    home.personal_id = me.personal_id;
    Structure_actor* s = build(aFLAG_ITEM, 20, 20);
    ASSERT_NE(s, nullptr);
    move(s);
    const xyz_t w = s->actor.world.position;
    Player_actor* p = player({w.x, w.y, w.z + 30.0f});
    // Turns the player toward the pole from where they stand, so that the press is made facing it.
    p->actor.shape_info.rot.y = search_position_angleY(&p->actor.world.position, &w);
    struct {
        s32 choice;
        s32 then;
    } cases[] = {{0, aFLAG_ACTION_DOWN}, {1, aFLAG_ACTION_TALK_END}, {-1, aFLAG_ACTION_TALK}};
    // Choice 0 starts the lowering, 1 ends the talk, and -1, where nothing has been chosen yet,
    // keeps the talk running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each case starts with no demo running and the pole waiting, so the talk of the case
        // before can't answer this press.
        mDemo_Init(play());
        aFLAG_setup_action(s, aFLAG_ACTION_WAIT);
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        // Takes up the talk asked for by the press. Only the move after it finds the pole in its
        // talk action.
        mDemo_frame(play());
        move(s);
        ASSERT_EQ(s->action, aFLAG_ACTION_TALK) << "the owner's talk runs";
        Msg_window* win = mMsg_Get_base_window_p();
        win->main_index = 2;  // showing text, at a continue point
        win->at_continue = 1;
        mChoice_Get_base_window_p()->chose_num = c.choice;
        move(s);
        EXPECT_EQ(s->action, c.then);
        win->main_index = 0;
        win->at_continue = 0;
    }
    // Once the talk has ended the pole waits again.
    mDemo_Init(play());
    aFLAG_setup_action(s, aFLAG_ACTION_TALK);
    move(s);
    EXPECT_EQ(s->action, aFLAG_ACTION_WAIT);
    // Anyone else is not asked.
    home.personal_id.player_id ^= 1;
    play()->game.pads[0].pressed.button = BUTTON_A;
    move(s);
    play()->game.pads[0].pressed.button = 0;
    EXPECT_EQ(chosen_talk(&s->actor), -1);
    common_data.now_private = kept;
}

TEST_F(FallFlag, LoweringChoosingAndRaisingTheFlag) {
    Home_info& home = Save_Get(homes)[0];
    Private_info& me = Save_Get(private_info)[0];
    Private_info* kept = common_data.now_private;
    common_data.now_private = &me;
    common_data.island_home = &home;
    common_data.player_no = 0;
    // The chosen place 2 holds her design 5.
    for (u8 i = 0; i < 8; i++) me.design_order[i] = i;
    me.design_order[2] = 5;
    me.design_order[5] = 2;
    auto* design = reinterpret_cast<Original_data*>(me.design[5]);
    design->palette = 5;
    // A pattern that isn't uniform, so a blank or partly copied texture fails the comparison
    // below.
    for (s32 i = 0; i < 512; i++) design->texture[i] = (u8)(i * 7);
    aFLAG_design* d = aFLAG_design_of(&home);
    std::memset(d, 0, sizeof(*d));

    Structure_actor* s = build(aFLAG_ITEM, 20, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->actor.id, aFLAG_PROFILE);
    EXPECT_FLOAT_EQ(s->fvalue1, 132.5f);
    move(s);
    EXPECT_EQ(item_at(20, 20), aFLAG_DOOR_ITEM);
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.speed, aFLAG_wave_speed(mEnv_GetWindPowerF()));

    Msg_window* w = mMsg_Get_base_window_p();
    aFLAG_setup_action(s, aFLAG_ACTION_DOWN);
    // With the window at 0 the move changes nothing. The lowering starts only once the window is
    // in its waiting state, set below.
    w->main_index = 0;
    move(s);
    EXPECT_FLOAT_EQ(s->fvalue1, 132.5f) << "the flag waits for the window to close";
    w->main_index = 6;  // waiting
    rec().sounds.clear();
    // Forty moves show steps 0 to 39, and the last one also changes the action, so step 40 is not
    // seen as a height here.
    for (s32 n = 0; n < 40; n++) {
        move(s);
        EXPECT_FLOAT_EQ(s->fvalue1, aFLAG_down_height(n)) << n;
    }
    ASSERT_EQ(rec().sounds.size(), 1u);
    EXPECT_EQ(rec().sounds[0].num, aFLAG_SE_DOWN);
    EXPECT_EQ(s->action, aFLAG_ACTION_MENU_OPEN_WAIT);
    move(s);
    EXPECT_EQ(play()->submenu.menu_kind, aFLAG_DESIGN_MENU);
    EXPECT_EQ(s->action, aFLAG_ACTION_MENU_END_WAIT);
    play()->submenu.open_flag = 1;
    move(s);
    EXPECT_EQ(s->action, aFLAG_ACTION_MENU_END_WAIT) << "waits while the design screen is open";
    play()->submenu.open_flag = 0;
    // The second number is the chosen place, 2, which the design order turns into design 5.
    play()->submenu.selected_list[0] = {0xFFFF, 2};
    rec().sounds.clear();
    move(s);
    EXPECT_EQ(d->design_set, 1);
    EXPECT_EQ(d->palette, 5);
    EXPECT_EQ(std::memcmp(d->texture, design->texture, 512), 0);
    // The move that takes the choice plays both the design sound and the raising sound, in that
    // order.
    ASSERT_EQ(rec().sounds.size(), 2u);
    EXPECT_EQ(rec().sounds[0].num, aFLAG_SE_DESIGN);
    EXPECT_EQ(rec().sounds[1].num, aFLAG_SE_UP);
    EXPECT_EQ(s->action, aFLAG_ACTION_UP);
    rec().sounds.clear();
    for (s32 n = 0; n < 100; n++) {
        move(s);
        EXPECT_FLOAT_EQ(s->fvalue1, aFLAG_up_height(n)) << n;
        // The raise's single sound must have been heard by step 55. The count is checked again
        // after the last step to show that no second one follows.
        if (n == 55) {
            EXPECT_EQ(rec().sounds.size(), 1u);
        }
    }
    EXPECT_EQ(s->action, aFLAG_ACTION_WAIT);
    EXPECT_EQ(rec().sounds.size(), 1u);
    EXPECT_EQ(w->main_index, 0) << "the window is put away once the flag is up";

    // A cancelled design screen raises the old design again.
    std::memset(design->texture, 0, 512);
    aFLAG_setup_action(s, aFLAG_ACTION_MENU_END_WAIT);
    play()->submenu.selected_list[0] = {0, 15};
    move(s);
    EXPECT_EQ(s->action, aFLAG_ACTION_UP);
    EXPECT_NE(std::memcmp(d->texture, design->texture, 512), 0);
    common_data.now_private = kept;
}

// The pole's speed over a start and a stop, against the same model.
TEST(PoleSpeed, MatchesTheSinglePrecisionModelBitForBit) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("flag_pole_oracle.py", {dir.file("curves.txt")}), 0);
    const std::vector<unsigned char> raw = pi_test::read_file(dir.file("curves.txt"));
    const std::string text(raw.begin(), raw.end());
    std::string want;
    // Picks out the pole rows with their newlines, leaving the curve rows to the other test.
    for (size_t at = text.find("pole "); at != std::string::npos; at = text.find("pole ", at + 1)) {
        want += text.substr(at, text.find('\n', at) - at + 1);
    }
    static Lighthouse_Switch_actor ls;
    // The actor is static, so it is reset here to start from a cleared state on every run.
    ls = Lighthouse_Switch_actor{};
    ls.pole.moving = 1;
    std::string got;
    char line[64];
    for (s32 frame = 0; frame < 550; frame++) {
        // The first 150 frames speed the pole up and the other 400 let it stop. The phase goes
        // back to 0 because the stop counts its own phases, and the change is made before the call
        // so that frame 150 is already a stopping frame.
        if (frame == 150) {
            ls.pole.moving = 0;
            ls.pole.phase = 0;
        }
        aLS_GetNowPoleAnimeSpeed(&ls);
        u32 b;
        std::memcpy(&b, &ls.pole.speed, 4);
        std::snprintf(line, sizeof(line), "pole %d %d %08x\n", (int)frame, (int)ls.pole.phase, b);
        got += line;
    }
    // Reports a tool that wrote no pole rows as its own failure, ahead of the long text
    // comparison.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(got, want);
}

}  // namespace
