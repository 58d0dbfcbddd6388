// The axe strokes frame by frame: the tree's last hit turns it into its
// stump at frame 15 of the stroke with the cut rumble and the side's tree
// effect, earlier hits leave it standing, the axe wears at frame 15 only, a
// bee from a bee tree sends the player into the fright (quiet at 12, fright
// at 60, Wait at 104), a bounce off a cracked reset stone leaves its hole,
// and the shaken tree's bee and drops.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/m_common_data.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// Each call to cutcount takes the next entry. Past the end the answer is 3, so a test that leaves
// the script empty gets a tree that stays up.
std::vector<s32> counts;  // hits left the tree counter answers, in turn
// Doubles as a signal: for a tree that stays standing, the first call is the sign that the stroke
// has reached its hit.
s32 count_calls = 0;
s32 cutcount(Game_play*, s32, s32) {
    const s32 i = count_calls++;
    return i < static_cast<s32>(counts.size()) ? counts[i] : 3;
}
std::vector<u16> drops;
// What fruit_drop hands back as the landing place. All -1 stands for no bee; a real position makes
// the player take fright.
xyz_t bee_drop = {-1.0f, -1.0f, -1.0f};
void fruit_drop(u16 tree, s32, s32, xyz_t* out) {
    drops.push_back(tree);
    *out = bee_drop;
}
struct TreeEffect {
    s32 mode;
};
std::vector<TreeEffect> tree_effects;
// The clip slot holds a plain void pointer, so the compiler can't check this signature against the
// one the game calls through. Change the two together.
void bg_effect(Game_play*, s32 mode, s32, const xyz_t*) { tree_effects.push_back({mode}); }
std::vector<s32> effects;
void make_effect(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16) { effects.push_back(kind); }

class PlayerAxeStroke : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        const std::pair<s32, s16> lengths[] = {{31, 30}, {60, 38}, {61, 41}, {141, 61}, {142, 33}, {96, 40},
                                               {110, 20}, {111, 30}, {0, 30}};
        // The tests below assert exact frame counts, so the animation lengths are pinned here,
        // before a player is made.
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
        counts.clear();
        count_calls = 0;
        drops.clear();
        tree_effects.clear();
        effects.clear();
        bee_drop = {-1.0f, -1.0f, -1.0f};
        // Cleared first, so every entry but the two set below is null.
        clip_ = {};
        clip_.tree_cutcount_check = cutcount;
        clip_.tree_fruit_drop = fruit_drop;
        CLIP(CLIP_BG_ITEM) = &clip_;
        CLIP(CLIP_BG_EFFECT) = reinterpret_cast<void*>(bg_effect);
        effect_ = {};
        effect_.effect_make_proc = make_effect;
        CLIP(CLIP_EFFECT) = &effect_;
        common_data.axe_damage = 0;
        common_data.bee_out = 0;
        Player_actor_Set_ItemNoSubmenu(0x2201);
    }
    void TearDown() override {
        // The slots point into this fixture, which gtest destroys after TearDown, so they are
        // emptied while the members still exist.
        CLIP(CLIP_BG_ITEM) = nullptr;
        CLIP(CLIP_BG_EFFECT) = nullptr;
        CLIP(CLIP_EFFECT) = nullptr;
        Player_actor_Set_ItemNoSubmenu(0);
        gamePT->pads[0].now.button = 0;
        gamePT->pads[0].pressed.button = 0;
        field_.reset();
        Rig::TearDown();
    }
    // The wait for the idle action may move or turn the player, so place and facing are set again
    // afterwards. 220 is the centre of unit 5: 5 x 40 + 20.
    Player_actor* waiting(s16 facing) {
        Player_actor* p = make_player(0, {220.0f, 0.0f, 220.0f});
        for (s32 f = 0; f < 8 && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        p->actor.world.position = {220.0f, 0.0f, 220.0f};
        p->actor.world.angle.y = p->actor.shape_info.rot.y = facing;
        return p;
    }
    // Presses A in Wait and runs the frame in which the stroke starts.
    void press(Player_actor* p) {
        // An action is filed in one frame and taken up in the next. The first frame files the
        // stroke with the button down; the second, with it released, starts the stroke without
        // seeing another press.
        gamePT->pads[0].pressed.button = 0x8000;
        gamePT->pads[0].now.button = 0x8000;
        frame(p);
        gamePT->pads[0].pressed.button = 0;
        gamePT->pads[0].now.button = 0;
        frame(p);
    }
    std::unique_ptr<FieldBuilder> field_;
    bIT_clip clip_{};
    Effect_clip effect_{};
};

TEST_F(PlayerAxeStroke, TheLastHitLeavesTheStumpAtFrameFifteen) {
    struct Case {
        const char* name;
        s32 ux, uz;
        s16 facing;
        s32 left;  // hits the tree still takes after this one
        s32 mode;  // the tree effect
    };
    const Case cases[] = {
        {"felled, tree at a greater x", 6, 5, 0x4000, 0, 1},
        {"felled, tree ahead on the same x", 5, 6, 0, 0, 2},
        {"standing", 5, 6, 0, 2, 0},
    };
    std::vector<s32> rumble_cut, rumble_hard;
    rumbles.clear();
    Player_actor_set_viblation_Axe_cut();
    // The cut rumble is played once directly and its sustain kept as the reference, so the test
    // doesn't repeat the number.
    const s32 cut_strength = rumbles.back().sustain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both units are emptied, because the case before leaves a stump or a tree in one of them.
        field_->item(5, 6, 0);
        field_->item(6, 5, 0);
        field_->item(c.ux, c.uz, 2052);
        counts = {c.left};
        count_calls = 0;
        tree_effects.clear();
        drops.clear();
        Player_actor* p = waiting(c.facing);
        press(p);
        ASSERT_EQ(p->main_index, 38) << "Swing_axe";
        rumbles.clear();
        const u16 stump = bg_item_fg_sub(2052, 0);
        ASSERT_TRUE(mNT_ItIsStump(stump));
        // Starts at 1 because press has already run the stroke's first frame.
        s32 game_frame = 1;
        while (*mFI_GetUnitFG({20.0f + 40.0f * c.ux, 0.0f, 20.0f + 40.0f * c.uz}) == 2052 && game_frame < 60) {
            // A standing tree doesn't change its unit, so the counter's call ends the loop in that
            // case. For a felled tree the changed unit ends it.
            if (count_calls == 1) break;
            frame(p);
            game_frame++;
        }
        // Half an animation frame passes per game frame, counted from 1: 1 + 28 x 0.5 = 15. The
        // bee test's pair fits the same rate: 1 + 32 x 0.5 = 17.
        EXPECT_EQ(game_frame, 28) << "frame 15 of the stroke is 28 frames after its start";
        EXPECT_EQ(count_calls, 1);
        const u16 now = *mFI_GetUnitFG({20.0f + 40.0f * c.ux, 0.0f, 20.0f + 40.0f * c.uz});
        EXPECT_EQ(now, c.left == 0 ? stump : 2052);
        ASSERT_EQ(tree_effects.size(), 1u);
        EXPECT_EQ(tree_effects[0].mode, c.mode);
        EXPECT_EQ(drops.size(), 1u) << "what the tree holds falls";
        ASSERT_FALSE(rumbles.empty());
        // Compares two truth values, so it also fails if a tree left standing gives the cut
        // rumble.
        EXPECT_EQ(rumbles[0].sustain == cut_strength, c.left == 0) << "cut rumble only when felled";
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

TEST_F(PlayerAxeStroke, WithoutTheClipTheTreeStandsAndStillShakes) {
    CLIP(CLIP_BG_ITEM) = nullptr;
    field_->item(5, 6, 2052);
    Player_actor* p = waiting(0);
    press(p);
    // 40 frames go well past the hit at 28, so a late change to the tree would still show.
    for (s32 f = 0; f < 40; f++) frame(p);
    EXPECT_EQ(*mFI_GetUnitFG({220.0f, 0.0f, 260.0f}), 2052);
    ASSERT_EQ(tree_effects.size(), 1u);
    EXPECT_EQ(tree_effects[0].mode, 0);
}

TEST_F(PlayerAxeStroke, TheAxeWearsAtFrameFifteenOnly) {
    field_->item(5, 6, 2052);
    // The request already carries the worn axe from the press on, but the item in the hand must
    // stay 0x2201 until the hit. The wear calculation leaves the counter at 9; it is the stroke
    // that puts it back to 0.
    common_data.axe_damage = 8;  // this cut is the ninth
    Player_actor* p = waiting(0);
    press(p);
    ASSERT_EQ(p->main_index, 38);
    s32 f = 1;
    for (; f < 60 && Player_actor_Get_ItemNoSubmenu() == 0x2201; f++) frame(p);
    EXPECT_EQ(f, 28);
    EXPECT_EQ(Player_actor_Get_ItemNoSubmenu(), 0x223D);
    EXPECT_EQ(common_data.axe_damage, 0) << "the counter starts again with the new stage";
}

TEST_F(PlayerAxeStroke, ABeeTreeSendsThePlayerIntoTheFright) {
    field_->item(5, 6, 94);
    // A landing place one unit beyond the tree, which stands at z 260. The cut counter has no
    // script here, so it answers 3 and the tree isn't felled.
    bee_drop = {220.0f, 0.0f, 300.0f};
    Player_actor* p = waiting(0);
    press(p);
    ASSERT_EQ(p->main_index, 38);
    s32 f = 1;
    for (; f < 60 && p->main_index == 38; f++) frame(p);
    EXPECT_TRUE(drops.size() == 1u && drops[0] == 94) << "the bee's try, no fruit";
    EXPECT_EQ(f, 33) << "Shock filed at frame 17 of the stroke (32 frames in)";
    ASSERT_EQ(p->main_index, 100);
    // Shock: the fright at 60, Wait at 104.
    s32 fright = 0, wait = 0;
    // The state is read before each frame runs, and Shock's first frame ran in the loop above. So
    // s is the number of Shock frames already run, and a request first seen at s was filed in
    // frame s.
    for (s32 s = 1; s <= 120 && p->main_index == 100; s++) {
        if (p->body_anime_index == 110 && fright == 0) fright = s;
        if (p->request_pending && p->requested_main_index == 7 && wait == 0) wait = s;
        frame(p);
    }
    EXPECT_EQ(fright, 61) << "the fright shows from the frame after the 60 of standing";
    EXPECT_EQ(wait, 104) << "Wait filed in Shock's 104th frame";
    EXPECT_EQ(p->bee_chase, 1) << "the chase starts when Shock is left";
}

TEST_F(PlayerAxeStroke, AFurnitureStartleHasNoChase) {
    Player_actor* p = waiting(0);
    // The 20 is the time stood before the fright. Wait follows 44 frames after it, 20 + 44 = 64,
    // as in the bee tree's 60 + 44 = 104.
    mPlib_request_main_shock_type1(play(), 0x4000, 0, 20.0f);
    frame(p);
    ASSERT_EQ(p->main_index, 100);
    s32 s = 1;
    while (p->main_index != 7 && s < 100) {
        frame(p);
        s++;
    }
    EXPECT_EQ(s, 65) << "Wait filed in Shock's 64th frame, taken up in the next";
    EXPECT_EQ(p->bee_chase, 0);
}

TEST_F(PlayerAxeStroke, ABounceOffACrackedResetStoneLeavesItsHole) {
    field_->item(5, 6, 137);
    Player_actor* p = waiting(0);
    press(p);
    ASSERT_EQ(p->main_index, 40) << "Reflect_axe";
    // Stops in the very frame the stone changes, so the speed and angle below are read before
    // another frame can alter them.
    for (s32 f = 0; f < 30 && *mFI_GetUnitFG({220.0f, 0.0f, 260.0f}) == 137; f++) frame(p);
    EXPECT_EQ(*mFI_GetUnitFG({220.0f, 0.0f, 260.0f}), 142);
    EXPECT_EQ(p->actor.speed, 4.8f - 0.0f) << "bounced back";
    // The player faced 0, so bouncing back is a half turn; the cast wraps it to -32768, the s16
    // form of that angle.
    EXPECT_EQ(p->actor.world.angle.y, static_cast<s16>(0 - 0x8000));
}

// Shaking: the big shake at frame 10 drops what the tree holds, a bee tree
// tries five frames for a bee, and the shaken bee leads into Shock at 30.
TEST_F(PlayerAxeStroke, ShakingATree) {
    struct Case {
        u16 tree;
        bool bee_lands;
        u8 bee_out;
        size_t drops;
        s32 next;
    };
    const Case cases[] = {
        {2052, false, 0, 1, 7}, {94, true, 0, 1, 100}, {94, false, 0, 5, 7}, {94, true, 1, 0, 7},
    };
    Player_actor_Set_ItemNoSubmenu(0);  // empty hands shake
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tree << " bee lands " << c.bee_lands << " bee out " << (int)c.bee_out);
        field_->item(5, 6, c.tree);
        bee_drop = c.bee_lands ? xyz_t{220.0f, 0.0f, 300.0f} : xyz_t{-1.0f, -1.0f, -1.0f};
        common_data.bee_out = c.bee_out;
        drops.clear();
        Player_actor* p = waiting(0);
        p->actor.world.position.z = 221.0f;
        for (auto& t : p->shake_tree_table) t = {0.0f, -1, -1, 0};
        const xyz_t tree = {220.0f, 0.0f, 260.0f};
        // Filed directly instead of by button, so the case doesn't depend on how a press picks its
        // tree. The frame after takes it up as action 90.
        ASSERT_TRUE(Player_actor_request_main_shake_tree_all(play(), &tree, c.tree, 5, 6, 5));
        frame(p);
        ASSERT_EQ(p->main_index, 90);
        s32 f = 1;
        while (p->main_index != 7 && p->main_index != 100 && f < 120) {
            frame(p);
            f++;
        }
        EXPECT_EQ(drops.size(), c.drops);
        EXPECT_EQ(p->main_index, c.next);
        // Read from Shock's own copy of the request. A shaken bee gives the player 24 frames,
        // against the 60 that follow an axe stroke.
        if (c.next == 100) { EXPECT_EQ(p->main_data.shock.req.delay, 24.0f); }
        Actor_info_delete(&play_->actor_info, &p->actor, play());
        common_data.bee_out = 0;
    }
}

}  // namespace
