// The background-effect actor: which model a shaken or struck tree gets,
// its leaves by count, the young tree's effect, taking over the oldest of
// three, the decoration's colours and the numbers it refuses.
#include "effect_scene.h"

#include "effect/ef_effectbg.h"
#include "graphics/m_disc_store.h"
#include "pc_main.h"
#include "actors/actor_neighbours.h"

#include <algorithm>

using namespace effect_test;

namespace {

// Five joints (the decoration joint 4 among them), all channels constant.
Gfx tree_dl[5][1];
// A single chain: each joint has one child except the last, which has none.
cKF_Joint_R tree_joints[5] = {
    {tree_dl[0], 1, 0, {0, 0, 0}},   {tree_dl[1], 1, 0, {0, 100, 0}}, {tree_dl[2], 1, 0, {0, 100, 0}},
    {tree_dl[3], 1, 0, {0, 100, 0}}, {tree_dl[4], 0, 0, {0, 100, 0}},
};
cKF_Skeleton_R tree_skeleton = {5, 5, tree_joints};
// Claims more joints than tree_joints holds, so it has to be refused on its count alone, before
// the table is walked. Trees of 5 joints are accepted, so the cap is at least 5 and this count at
// least 6.
cKF_Skeleton_R huge_skeleton = {EFBG_JOINT_CAP + 1, 5, tree_joints};
u8 tree_flags[5] = {};
// Three values for the root's position and three angles for each of the 5 joints, 18 in all.
s16 tree_const[3 + 5 * 3] = {};
cKF_Animation_R tree_anime = {tree_flags, nullptr, nullptr, tree_const, 0, 40};

// Must stay in the same order as kAnimeSets: SetUp and TearDown walk both with one index.
cKF_Skeleton_R** const kModelSets[7] = {cherry_tree_model_tbl,  summer_tree_model_tbl, winter_tree_model_tbl,
                                         summer_palm_model_tbl,  winter_palm_model_tbl, summer_cedar_model_tbl,
                                         winter_cedar_model_tbl};
cKF_Animation_R** const kAnimeSets[7] = {cherry_tree_anime_tbl, summer_tree_anime_tbl, winter_tree_anime_tbl,
                                          summer_palm_anime_tbl, winter_palm_anime_tbl, summer_cedar_anime_tbl,
                                          winter_cedar_anime_tbl};

class BgTrees : public PlainFieldScene {
protected:
    // Every set gets the same skeleton and animation, so a made tree alone doesn't tell which set
    // it came from; tests that care swap in huge_skeleton. The actor's memory is cleared before
    // its constructor, so all tree slots start free.
    void SetUp() override {
        PlainFieldScene::SetUp();
        for (s32 s = 0; s < 7; s++)
            for (s32 i = 0; i < 15; i++) {
                kModelSets[s][i] = &tree_skeleton;
                kAnimeSets[s][i] = &tree_anime;
            }
        std::memset(&bg_, 0, sizeof(bg_));
        actor_profile_119.ct(&bg_.actor, play());
    }
    void TearDown() override {
        for (s32 s = 0; s < 7; s++)
            for (s32 i = 0; i < 16; i++) {
                kModelSets[s][i] = nullptr;
                kAnimeSets[s][i] = nullptr;
            }
        // These globals outlive the fixture while bg_ is part of it, so they are reset before the
        // next test can reach a dead actor.
        efbg_start_p = nullptr;
        CLIP(CLIP_BG_EFFECT) = nullptr;
        PlainFieldScene::TearDown();
    }
    void shake(s32 type, s32 kind, xyz_t at = {1300, 0, 1300}) {
        // The clip entry holds the make function itself, not a table of functions, so it is cast
        // and called directly.
        auto make = reinterpret_cast<void (*)(Game_play*, s32, s32, const xyz_t*)>(CLIP(CLIP_BG_EFFECT));
        ASSERT_NE(make, nullptr);
        make(play(), type, kind, &at);
    }
    // One game frame: fresh command buffers, the effects' move, then the tree actor's move and
    // draw. The counter rises last, so a frame_counter set before a step is the value that step
    // sees.
    void step() {
        new_buffers();
        move();
        actor_profile_119.move(&bg_.actor, play());
        actor_profile_119.draw(&bg_.actor, play());
        play_->frame_counter++;
    }
    // Returns copies in the order they were recorded, so back() is the latest request and the
    // result survives a later clear().
    std::vector<Request> of(s32 kind) const {
        std::vector<Request> out;
        for (const Request& r : requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    // A slot counts as used by its EFBG_LIVE bit alone, so tests free slots by setting flags to 0.
    s32 live() const {
        s32 n = 0;
        for (const EffectBG_object& o : bg_.objects) n += (o.flags & EFBG_LIVE) != 0;
        return n;
    }
    Effectbg_actor bg_;
};

}  // namespace

TEST_F(BgTrees, AFullSummerTreeShakesDropsItsLeavesAndEnds) {
    shake(0, 2);
    ASSERT_EQ(live(), 1);
    const EffectBG_object& o = bg_.objects[0];
    EXPECT_EQ(o.skeleton.skeleton, &tree_skeleton);
    EXPECT_EQ(o.life, 22);
    EXPECT_FLOAT_EQ(o.position.y, 1.0f);
    std::vector<size_t> leaves;
    for (s32 i = 0; i < 22; i++) {
        step();
        // A running total after i + 1 steps. A new tree's count is 0 in its first step, so index 2
        // is the step that sees count 2.
        leaves.push_back(of(51).size());
    }
    EXPECT_EQ(leaves[1], 0u);
    EXPECT_EQ(leaves[2], 3u) << "3 leaves at count 2";
    EXPECT_EQ(leaves[15], 3u);
    EXPECT_EQ(leaves[16], 4u) << "1 at count 16";
    EXPECT_EQ(live(), 1);
    // Saved and put back before the checks, so that the other tests keep their own setting.
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    step();
    const std::string told = testing::internal::GetCapturedStdout();
    g_pc_verbose = verbose;
    EXPECT_EQ(live(), 0) << "gone at count 22";
    // The 3 leaves at count 2 and the 1 at count 16.
    EXPECT_NE(told.find(" shed 4 leaves\n"), std::string::npos) << told;
    for (const Request& r : of(51)) {
        EXPECT_EQ(r.arg_b, 4) << "summer leaf code";
        EXPECT_EQ(r.item_name, 65535);
        EXPECT_EQ(r.prio, 2);
    }
    EXPECT_TRUE(of(52).empty());
}

TEST_F(BgTrees, SeasonsPickTheSetAndTheLeaves) {
    struct Case {
        s32 season, term, kind;
        cKF_Skeleton_R** set;
        // In these cases the low digit follows the season, 6 in spring and 4 otherwise, and the
        // high one the family: 0x2000 for the palm, 0x4000 for the cedar, 0x6000 for kind 16.
        s16 code;
        bool snow;
    } cases[] = {
        {mTM_SEASON_SPRING, 4, 2, cherry_tree_model_tbl, 6, false},
        {mTM_SEASON_SUMMER, 6, 2, summer_tree_model_tbl, 4, false},
        {mTM_SEASON_WINTER, 14, 2, winter_tree_model_tbl, 4, true},
        {mTM_SEASON_SUMMER, 6, 7, summer_palm_model_tbl, 0x2004, false},
        {mTM_SEASON_WINTER, 14, 11, winter_cedar_model_tbl, 0x4004, true},
        {mTM_SEASON_SUMMER, 6, 16, summer_tree_model_tbl, 0x6004, false},
        {mTM_SEASON_SPRING, 4, 16, cherry_tree_model_tbl, 0x6006, false},
    };
    for (const Case& c : cases) {
        season(c.season);
        term(c.term);
        for (EffectBG_object& o : bg_.objects) o.flags = 0;
        // Entry stage * 5 + type: 10 is stage 2, type 0. Blocking just this entry must stop the
        // tree; if another set were read, its good skeleton would still make one.
        c.set[2 * 5] = &huge_skeleton;
        requests().clear();
        shake(0, c.kind);
        EXPECT_EQ(live(), 0) << c.kind << ": the set's own entry is used";
        c.set[2 * 5] = &tree_skeleton;
        shake(0, c.kind);
        ASSERT_EQ(live(), 1) << c.kind;
        // The third step sees count 2, when the first 3 leaves fall; in winter each brings one
        // snow request.
        for (s32 i = 0; i < 3; i++) step();
        const auto leaves = of(51);
        ASSERT_EQ(leaves.size(), 3u) << c.kind;
        EXPECT_EQ(static_cast<u16>(leaves[0].arg_b), static_cast<u16>(c.code)) << c.kind;
        const auto snow = of(52);
        EXPECT_EQ(snow.size(), c.snow ? 3u : 0u) << c.kind;
        if (c.snow) {
            EXPECT_EQ(snow[0].arg_b, 1);
        }
    }
}

TEST_F(BgTrees, AYoungTreeBecomesOneEffect) {
    sounds().clear();
    shake(1, 4, {1300, 10, 1300});
    EXPECT_EQ(live(), 0);
    const auto leaves = of(51);
    ASSERT_EQ(leaves.size(), 4u);
    for (const Request& r : leaves) {
        EXPECT_EQ(static_cast<u16>(r.arg_b), 0x2004);
        // The leaves start 60 above the given point, 10 + 60, while the young tree's own effect
        // stands 19 above it and 2 towards -z.
        EXPECT_TRUE(near(r.pos, {1300, 70, 1300}));
    }
    // A young tree takes no slot, so the sound and the requests are the only traces of it.
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 97);
    const auto young = of(77);
    ASSERT_EQ(young.size(), 1u);
    EXPECT_EQ(young[0].arg_a, 1);
    EXPECT_EQ(young[0].arg_b, 1);
    EXPECT_TRUE(near(young[0].pos, {1300, 29, 1298}));
    // A plain shake of a young tree drops nothing, the effect still comes.
    requests().clear();
    shake(0, -1, {1300, 0, 1300});
    EXPECT_TRUE(of(51).empty());
    ASSERT_EQ(of(77).size(), 1u);
    EXPECT_EQ(of(77)[0].arg_b, 0);
    EXPECT_FLOAT_EQ(of(77)[0].pos.y, 26.8f);
}

TEST_F(BgTrees, AFourthTreeRestartsTheOldest) {
    shake(0, 2, {1300, 0, 1300});
    step();
    step();
    shake(0, 2, {1340, 0, 1300});
    step();
    shake(0, 2, {1380, 0, 1300});
    step();
    EXPECT_EQ(live(), 3);
    // The counts are now 4, 2 and 1, so slot 0 is taken over. It starts afresh with the new type's
    // life, 98 in place of 22.
    shake(1, 1, {1420, 0, 1300});
    EXPECT_EQ(bg_.objects[0].count, 0) << "the one with the highest count";
    EXPECT_FLOAT_EQ(bg_.objects[0].position.x, 1420.0f);
    EXPECT_EQ(bg_.objects[0].type, 1);
    EXPECT_EQ(bg_.objects[0].life, 98);
    // On a tie the later one.
    for (EffectBG_object& o : bg_.objects) o.count = 5;
    shake(0, 2, {1460, 0, 1300});
    EXPECT_FLOAT_EQ(bg_.objects[2].position.x, 1460.0f);
}

TEST_F(BgTrees, NumbersOutsideTheTablesMakeNothing) {
    struct Case {
        // Kinds 17 and -2 lie just past the ends: 16 and -1 are both accepted elsewhere in these
        // tests.
        s32 type, kind;
    } cases[] = {{5, 2}, {-1, 2}, {0, 17}, {0, -2}, {0, 1000}, {70000, 2}};
    for (const Case& c : cases) {
        shake(c.type, c.kind);
        EXPECT_EQ(live(), 0) << c.type << " " << c.kind;
        EXPECT_TRUE(requests().empty()) << c.type << " " << c.kind;
    }
    // A model with more joints than the pose tables hold makes no tree.
    summer_tree_model_tbl[2 * 5] = &huge_skeleton;
    shake(0, 2);
    EXPECT_EQ(live(), 0);
}

TEST_F(BgTrees, StruckTreesBurstAtSeventyAndFade) {
    sounds().clear();
    shake(2, 1);  // struck from the left, stage 1
    ASSERT_EQ(live(), 1);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 101);
    EXPECT_FLOAT_EQ(bg_.objects[0].position.y, 2.0f);
    // 71 steps bring the tree through count 70, where the burst comes.
    for (s32 i = 0; i < 71; i++) step();
    // 3 at count 2, 1 at 16, 32, 48 and 64, then 7 leaves of type 1 at 70.
    EXPECT_EQ(of(51).size(), 3u + 4u + 7u);
    // The burst is the latest set of leaves, so back() is one of its own: summer's 4 plus leaf
    // type 1.
    EXPECT_EQ(of(51).back().arg_b, 5) << "leaf type 1 in summer";
    // 27 more steps make 98, the last of which sees count 97. The step after sees 98, the tree's
    // life, and ends it.
    for (s32 i = 71; i < 98; i++) step();
    EXPECT_EQ(live(), 1);
    step();
    EXPECT_EQ(live(), 0) << "98 frames";
}

TEST_F(BgTrees, AStruckTreeUnderACliffBurstsAndWobblesOnce) {
    // The tree stands far below the flat ground beside it: its top is under
    // the cliff's edge, so the first step bursts it and starts the wobble.
    sounds().clear();
    shake(2, 1, {1300, -500, 1300});
    ASSERT_EQ(live(), 1);
    step();
    const EffectBG_object& o = bg_.objects[0];
    EXPECT_NE(o.flags & EFBG_WOBBLE, 0);
    // The first sound came from the strike in shake(), the second from this burst.
    ASSERT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[1].num, 264);
    EXPECT_EQ(of(51).size(), 7u) << "the stage-1 burst";
    EXPECT_LT(o.amplitude, 700);
    EXPECT_GT(o.amplitude, 600) << "700, easing back";
    // Only once: it keeps wobbling without another burst or sound.
    step();
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_EQ(of(51).size(), 7u);
    // On level ground the struck tree never wobbles.
    for (EffectBG_object& b : bg_.objects) b.flags = 0;
    sounds().clear();
    requests().clear();
    shake(2, 1, {1300, 0, 1300});
    step();
    EXPECT_EQ(bg_.objects[0].flags & EFBG_WOBBLE, 0);
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(BgTrees, DecorationsBlinkThroughThreeColours) {
    season(mTM_SEASON_WINTER);
    term(15);
    // Moved two units of 40 along x. The starting colour depends on the unit, so the expected one
    // is worked out from the tree's own unit numbers and not fixed here.
    shake(0, 3, {1300 + 40 * 2, 0, 1300});  // the decorated tree
    ASSERT_EQ(live(), 1);
    const EffectBG_object& o = bg_.objects[0];
    EXPECT_TRUE(o.flags & EFBG_DECORATED);
    // Gives the first primitive colour with alpha 1 that isn't white, without its alpha:
    // 0xFFFF6401 becomes 0xFFFF64. 0 means that no such colour was drawn.
    auto colour = [this]() -> u64 {
        for (const Cmd& c : opaque())
            if (c.w0 == 0xFA0000FFu && (c.w1 & 0xFF) == 1 && c.w1 != 0xFFFFFF01u) return c.w1 >> 8;
        return 0;
    };
    const u64 yellow = 0xFFFF64, cyan = 0x64FFFF, magenta = 0xFF64FF;
    const u64 order[3] = {yellow, cyan, magenta};
    play_->frame_counter = 0;
    step();
    const s32 base = (o.unit_x + o.unit_z) % 3;
    EXPECT_EQ(colour(), order[base]);
    // The counter must be set again before each step, as step() raises it. 31 is the last frame of
    // the first colour.
    play_->frame_counter = 31;
    step();
    EXPECT_EQ(colour(), order[base]);
    play_->frame_counter = 32;
    step();
    // The phase moves by 32 and not by 1 at each change, and 32 % 3 is 2: a tree that began with
    // yellow turns magenta, then cyan.
    EXPECT_EQ(colour(), order[(base + 32) % 3]);
    // Outside the decoration terms the decoration is not drawn.
    for (EffectBG_object& b : bg_.objects) b.flags = 0;
    term(14);
    shake(0, 3);
    step();
    EXPECT_EQ(colour(), 0u);
}

TEST_F(BgTrees, FamiliesStandOnTheirOwnLifts) {
    struct Case {
        s32 kind;
        // Offsets from the given point: dy is the height itself, since the point's y is 0, and dz
        // is added to 1300.
        f32 dy, dz;
    } cases[] = {{2, 1.0f, 0.0f}, {7, 1.0f, -2.0f}, {6, 1.0f, 0.0f}, {11, 1.5f, 0.5f}, {9, 1.5f, 0.5f}, {16, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        // Without this the fourth case would have to take over a live slot, and slot 0 would no
        // longer be sure to hold the newest tree.
        for (EffectBG_object& o : bg_.objects) o.flags = 0;
        shake(0, c.kind, {1300, 0, 1300});
        ASSERT_EQ(live(), 1) << c.kind;
        EXPECT_FLOAT_EQ(bg_.objects[0].position.y, c.dy) << c.kind;
        EXPECT_FLOAT_EQ(bg_.objects[0].position.z, 1300.0f + c.dz) << c.kind;
    }
}

TEST_F(BgTrees, TreesAndStumpsAreKnownByTheirItems) {
    // Each run of tree items is tested at its edges: 1 and 4 count as trees, 5 doesn't; 93
    // doesn't, 94 and 105 do, 106 doesn't.
    struct Case {
        u16 item;
        s32 tree;
    } cases[] = {{1, 1},      {4, 1},      {5, 0},      {93, 0},     {94, 1},     {105, 1},    {106, 0},
                 {112, 1},    {130, 1},    {131, 0},    {2049, 1},   {2053, 0},   {2054, 1},   {2060, 1},
                 {2061, 0},   {2062, 1},   {2068, 1},   {2069, 0},   {2097, 1},   {2098, 0},   {2099, 1},
                 {2103, 0},   {2128, 1},   {2132, 0},   {2139, 1},   {2140, 0},   {2142, 1},   {2147, 0},
                 {2148, 1},   {2152, 1},   {2153, 0},   {0, 0}};
    const xyz_t at = {1300, 0, 1300};
    for (const Case& c : cases) {
        // The item is laid in the field itself, because the check takes only x and z and looks the
        // item up there.
        mFI_SetFG_common(c.item, at, 1);
        EXPECT_EQ(EfbgBgitemTreeCheck(at.x, at.z), c.tree) << c.item;
    }
    EXPECT_EQ(EfbgBgitemTreeCheck(-5000.0f, -5000.0f), 0) << "no layer there";
}

// A tree the disc gives lies in the shared stores: its skeleton, joint
// table, lists and animation tables. One whose table, list or animation runs
// past its room makes no tree; an entry the disc left empty neither.
TEST_F(BgTrees, ATreeOfTheStoresIsMadeOnlyWhenItsDataFits) {
    cKF_Skeleton_R* const skeleton = disc_skeleton_store + 7;
    cKF_Joint_R* const joints = disc_joint_store + 40;
    // Two joints from here fill the store exactly, so the same start serves the case that just
    // fits and, with a count of 3, the one that runs one joint over.
    cKF_Joint_R* const last = disc_joint_store + DISC_JOINT_STORE - 2;
    Gfx* const list = disc_gfx_store + 300;
    list[0] = {0xE7000000u, 0};
    // 0xDF ends a display list. The endless list below has only a sync command in the store's last
    // slot, so a walk looking for its end would leave the store.
    list[1] = {0xDF000000u, 0};
    Gfx* const endless = disc_gfx_store + DISC_GFX_STORE - 1;
    *endless = {0xE7000000u, 0};
    cKF_Animation_R* const anime = disc_animation_store + 3;
    u8* const flags = disc_anime_flag_store + 64;
    s16* const consts = disc_key_store + 128;
    // No bit set means that every channel of both joints is constant, so the animation needs 3 + 2
    // * 3 = 9 values. In the last case only 4 are left in the store.
    flags[0] = flags[1] = 0;
    struct Case {
        const char* what;
        cKF_Joint_R* table;
        u8 joints;
        Gfx* body;
        s16* consts;
        bool made;
    } cases[] = {
        {"a root and a body in the stores", joints, 2, list, consts, true},
        {"the table's last joints at the store's end", last, 2, list, consts, true},
        {"a table past the store's end", last, 3, list, consts, false},
        {"a body list that never ends", joints, 2, endless, consts, false},
        {"constants past the key store's end", joints, 2, list, disc_key_store + DISC_KEY_STORE - 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only two joints are written even when the skeleton claims three; the third would lie
        // outside the store.
        c.table[0] = {nullptr, 1, 0, {}};
        c.table[1] = {c.body, 0, 0, {}};
        *skeleton = {c.joints, 1, c.table};
        *anime = {flags, nullptr, nullptr, c.consts, 0, 20};
        // Entry 2 * 5 + 4, the one that shake(4, 2) reads.
        summer_tree_model_tbl[14] = skeleton;
        summer_tree_anime_tbl[14] = anime;
        // Clearing whole slots also drops the last case's pointers, so a tree found afterwards was
        // made by this case.
        std::memset(&bg_.objects, 0, sizeof(bg_.objects));
        shake(4, 2);
        ASSERT_EQ(live(), c.made ? 1 : 0);
        if (!c.made) continue;
        EXPECT_EQ(bg_.objects[0].skeleton.skeleton, skeleton);
        step();
        const std::vector<Cmd> opa = opaque();
        // 0xDE calls another list. The root joint has none, so exactly one call to the body's list
        // is expected.
        EXPECT_EQ(std::count(opa.begin(), opa.end(), Cmd{0xDE000000u, gfx_addr(c.body)}), 1)
            << "the body joint's list drawn";
    }
    // The stores outlive the test, so the entries pointing into them are emptied; that also sets
    // up the last check.
    summer_tree_model_tbl[14] = nullptr;
    summer_tree_anime_tbl[14] = nullptr;
    std::memset(&bg_.objects, 0, sizeof(bg_.objects));
    shake(4, 2);
    EXPECT_EQ(live(), 0) << "an entry the disc left empty makes no tree";
}
