/*
 * Requests effect kinds 82, 83, 84 and 50 from the effect controller and checks what comes of
 * them. The request log shows which further effects a shovel stroke sets off, the live effect's
 * fields show its motion, scale and timer, and the translucent display list shows what is drawn.
 * The fixture builds the field and starts the log before a test body runs. The log and the
 * controller's effects are reset by separate calls, so a check that reads both has to reset both.
 */
#include "effect_scene.h"
#include "services/m_lib.h"

#include <sstream>
#include <string>

using namespace effect_test;

extern Gfx ef_mogura01_00_modelT[];
extern u8 ef_mogura01_02_tex[];
extern Gfx ef_anahikari01_01_modelT[];
extern Gfx ef_anahikari01_02_modelT[];

namespace {

// Joins kind, arg_a and arg_b in the order requested. Entry 0 is the request the test itself
// makes, so callers pass 1 to keep just what that effect asked for in turn. A start at or past the
// end gives an empty list.
std::vector<std::string> summary(size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < requests().size(); i++) {
        const Request& r = requests()[i];
        std::ostringstream s;
        s << r.kind << "/" << r.arg_a << "/" << r.arg_b;
        out.push_back(s.str());
    }
    return out;
}
std::vector<std::string> rep(const std::string& s, int n) { return std::vector<std::string>(n, s); }

class Digging : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        build();
        // Recording starts last, so nothing asked for while the scene is built shifts the indexes
        // the tests read.
        record_requests();
    }
    void TearDown() override {
        // The base class tears down while the field still exists; field_ is freed only afterwards.
        EffectScene::TearDown();
        field_.reset();
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

}  // namespace

TEST_F(Digging, ShovelStrokeDispatches) {
    // The player stands 30 behind the dig point, facing it: the halfway point
    // is the dig point itself.
    const xyz_t dig = {1300, 0, 1300};
    place_player({1300, 0, 1240});
    struct Case {
        const char* what;
        s16 attr, result, weather;
        bool winter;
        // Order and count both matter in the comparison. "75/7/1" is kind 75 with arg_a 7 and
        // arg_b 1. For kinds 59 and 60, arg_b packs two numbers: 12290 is 0x3002, a 3 in the top
        // hex digit and a 2 below it.
        std::vector<std::string> made;
    } cases[] = {
        {"struck a bush", 9, 1, 0, true, [] {
             auto v = rep("51/9/1", 5);
             auto s = rep("52/9/0", 5);
             v.insert(v.end(), s.begin(), s.end());
             return v;
         }()},
        {"struck low ground", 0, 1, 0, false, {}},
        {"struck rock", 7, 1, 0, false, {"75/7/0", "75/7/1"}},
        {"dug a hole", 0, 0, 0, false, {"84/0/0", "84/0/1", "84/0/2", "84/0/3", "84/0/4", "84/0/5"}},
        {"filled a hole", 22, 3, 0, false, {"84/22/3", "84/22/4", "84/22/5"}},
        {"struck snow", 2, 2, 0, true, {"60/2/12290", "60/2/12291", "60/2/12292", "60/2/12293"}},
        {"struck sand", 22, 2, 0, false, rep("76/3/0", 3)},
        {"struck wet ground", 1, 2, 1, false, {"59/1/12290", "59/1/12291", "59/1/12292", "59/1/12293"}},
        {"struck the surf", 11, 2, 0, false, {"59/11/12290", "59/11/12291", "59/11/12292", "59/11/12293", "58/1/0"}},
        {"struck dry ground", 1, 2, 0, false, {"56/1/0", "56/1/1", "56/1/2"}},
    };
    for (const Case& c : cases) {
        // Weather alone separates two of the cases: attribute 1 with result 2 gives four of kind
        // 59 under weather 1 and three of kind 56 under weather 0.
        weather(c.weather);
        season(c.winter ? mTM_SEASON_WINTER : mTM_SEASON_SUMMER);
        requests().clear();
        // Drops the previous case's effects, so that first_of(83) finds the one made here.
        eEC_InitEffectControlWork();
        eEC_request(83, dig, 2, 0, game(), 65535, c.attr, c.result);
        EXPECT_EQ(summary(1), c.made) << c.what;
        ASSERT_NE(first_of(83), nullptr);
        EXPECT_EQ(first_of(83)->timer, 0);
    }
    // Leaves go to the player, not to the dig point.
    requests().clear();
    eEC_request(83, dig, 2, 0, game(), 65535, 9, 1);
    EXPECT_TRUE(near(requests()[1].pos, {1300, 0, 1240}));
    // Stars where the ground at the halfway point stands 10 above the dig point.
    requests().clear();
    // Same attribute and result as "struck low ground", which made nothing at height 0; only the
    // dig point's height differs.
    eEC_request(83, {1300, -10, 1300}, 2, 0, game(), 65535, 0, 1);
    ASSERT_EQ(summary(1), (std::vector<std::string>{"75/0/0", "75/0/1"}));
    EXPECT_FLOAT_EQ(requests()[1].pos.y, 1.0f);
    EXPECT_EQ(requests()[1].angle, 4096);
}

TEST_F(Digging, HalfwayPointAndUnknownRows) {
    place_player({0, 0, 0});
    // (0, 0, 30) and (100, 0, 100) average to (50, 0, 65), and 5 back along z gives 60.
    eEC_request(82, {100, 0, 100}, 2, 0, game(), 65535, 0, 0);
    eEC_Effect* lump = first_of(82);
    ASSERT_NE(lump, nullptr);
    // Halfway to (0, 0, 30), then 5 along the turned-back heading and 10 up.
    EXPECT_TRUE(near(lump->position, {50, 10, 65 - 5}, 1e-3f));
    EXPECT_EQ(lump->timer, 36);
    // Without a player the requested point is used.
    remove_player();
    eEC_InitEffectControlWork();
    eEC_request(82, {100, 0, 100}, 2, 0, game(), 65535, 0, 1);
    ASSERT_NE(first_of(82), nullptr);
    // Row 1 turns the heading by 10922, a sixth of the 65536 full turn, so x becomes about 100 +
    // 4.33.
    EXPECT_NEAR(first_of(82)->position.x, 100 + 5 * sin_s(10922), 1e-3);
    eEC_InitEffectControlWork();
    eEC_request(83, {100, 0, 100}, 2, 0, game(), 65535, 0, 0);
    EXPECT_TRUE(near(first_of(83)->position, {100, 10, 100}));
    // A row outside the table makes nothing.
    eEC_InitEffectControlWork();
    // One row below zero and two above the range; a single effect from any of them would show in
    // the count after the loop.
    for (s16 row : {(s16)-1, (s16)6, (s16)0x7FFF}) eEC_request(82, {0, 0, 0}, 2, 0, game(), 65535, 0, row);
    EXPECT_EQ(live_count(), 0);
}

TEST_F(Digging, FillingLumpStopsThenShrinks) {
    place_player({0, 0, 0});
    requests().clear();
    eEC_request(82, {0, 0, 0}, 2, 0, game(), 65535, 1, 3);
    eEC_Effect* lump = first_of(82);
    ASSERT_EQ(lump->timer, 58);
    // It pushes one clod into the hole.
    ASSERT_EQ(summary(1), (std::vector<std::string>{"84/1/6"}));
    xyz_t last = lump->position;
    f32 biggest = 0;
    // One frame short of the timer's 58, so the lump is still live when its last scale is read.
    for (s32 f = 0; f < 57; f++) {
        frame();
        biggest = std::max(biggest, lump->scale.x);
        // A tolerance of 0 counts even the smallest step as movement. Frames 8 to 29 are left
        // unchecked.
        const bool moved = !near(lump->position, last, 0);
        last = lump->position;
        // It starts moving 8 frames in and stops 30 frames after its start.
        if (f < 8 || f >= 30) { EXPECT_FALSE(moved) << f; }
    }
    EXPECT_NEAR(biggest, 6 * 0.0010833334f, 1e-6);
    // The scale peaks at six steps and has lost four of them by the last frame, leaving two, about
    // 0.00217. The peak has to be tracked in the loop because it falls in the middle.
    EXPECT_NEAR(lump->scale.x, biggest - 4 * 0.0010833334f, 1e-6);
}

TEST_F(Digging, ClodsAndTheGlow) {
    place_player({0, 0, 0});
    // A small mole clod of row 2.
    eEC_request(84, {0, 0, 0}, 2, 0, game(), 65535, 0, static_cast<s16>(49152 + 2));
    eEC_Effect* clod = first_of(84);
    ASSERT_NE(clod, nullptr);
    EXPECT_EQ(clod->arg_b, 2);
    EXPECT_EQ(clod->timer, 28);
    EXPECT_FLOAT_EQ(clod->scale.x, 0.005f);
    EXPECT_LT(clod->velocity.y, 0.0f + 3.5f);
    frame();
    const auto xlu = translucent();
    // The next to last command binds the texture to segment 8 and the last one calls the model
    // that uses it.
    EXPECT_EQ(xlu[xlu.size() - 2], (Cmd{0xDB060020u, gfx_addr(ef_mogura01_02_tex)}));
    EXPECT_EQ(xlu.back(), (Cmd{0xDE000000u, gfx_addr(ef_mogura01_00_modelT)}));
    // With the frame above this makes 27. The first move saw the timer at 28, so the 27th saw 28 -
    // 26 = 2.
    for (s32 f = 0; f < 26; f++) frame();
    EXPECT_NEAR(clod->scale.x, eEL_CalcAdjust(2, 0, 18, 0.006f, 0.005f), 1e-7);  // its last move saw 2

    // The glow fades in over 60 frames, stays while alive, and fades over
    // the 60 frames of its kill.
    eEC_request(50, {0, 0, 0}, 1, 0, game(), 7, 1, 0);
    eEC_Effect* glow = first_of(50);
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->scale.x, 0.037f);
    EXPECT_FLOAT_EQ(glow->position.z, 4.0f);
    for (s32 f = 0; f < 300; f++) frame();
    EXPECT_EQ(glow->state, 1);
    EXPECT_EQ(translucent().back().w0, 0xDE000000u);
    EXPECT_EQ(translucent()[translucent().size() - 2].w1 & 0xFF, 200u);
    // The kill finds the glow by its kind and by the 7 given when it was requested.
    eEC_Name2EffectKill(50, 7);
    EXPECT_EQ(glow->state, 2);
    EXPECT_EQ(glow->timer, 60);
    for (s32 f = 0; f < 59; f++) frame();
    EXPECT_EQ(live_of(50), 1);
    frame();
    EXPECT_EQ(live_of(50), 0);
}

// The glow's model is the row its arg_a names; an arg_a beyond the two rows
// names none and the glow draws nothing.
TEST_F(Digging, TheGlowsModelIsTheRowOfItsArgA) {
    place_player({0, 0, 0});
    const u64 rows[2] = {gfx_addr(ef_anahikari01_01_modelT), gfx_addr(ef_anahikari01_02_modelT)};
    const struct {
        s16 arg_a;
        s32 row;  // -1: no glow drawn
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg_a);
        eEC_request(50, {0, 0, 0}, 1, 0, game(), 7, c.arg_a, 0);
        // The glow is made even for an arg_a outside the rows; only its drawing is left out.
        ASSERT_NE(first_of(50), nullptr);
        frame();
        std::vector<u64> drawn;
        for (const Cmd& cmd : translucent())
            if (cmd.w0 == 0xDE000000u && (cmd.w1 == rows[0] || cmd.w1 == rows[1])) drawn.push_back(cmd.w1);
        if (c.row < 0) {
            EXPECT_TRUE(drawn.empty());
        } else {
            EXPECT_EQ(drawn, std::vector<u64>{rows[c.row]});
        }
        eEC_Name2EffectKill(50, 7);
        // One frame more than the 60 of the fade, so the next case starts with no glow and
        // first_of(50) finds the new one.
        for (s32 f = 0; f < 61; f++) frame();
        ASSERT_EQ(live_of(50), 0);
    }
}
