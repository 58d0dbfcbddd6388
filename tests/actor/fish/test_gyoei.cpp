// The fish-shadow manager: which requests make a fish and in which slot,
// the scare checks, the cull, the switch to the model, and the escaping
// shadow's and the released fish's lives.
#include "fish_rig.h"

#include "actor/fish/ac_gyo_release.h"

#include <cmath>
#include <vector>

using namespace fish_rig;

extern Gfx act_f01_funa_aT_model[32];
extern Gfx act_f01_funa_bT_model[32];
extern Gfx act_f01_funa_cT_model[32];

namespace {

// The middle of a unit at height 0: (20, 20) gives (820, 0, 820). It computes a position and lays
// no water; the terrain there must already be filled.
xyz_t water(s32 ux, s32 uz) { return {ux * 40.0f + 20.0f, 0.0f, uz * 40.0f + 20.0f}; }

class FishManager : public FishTown {};

// The fish stay alive from row to row, so the order of the table counts. The fifth row fills slot
// 0, the sixth finds block (1, 1) taken, the seventh fills slot 1, and the eighth has a free block
// but no slot left.
TEST_F(FishManager, RequestsTakeTheFirstFreeOfTwoSlotsOneFishABlock) {
    // Block (1, 1) is water; blocks (2, 1) and (1, 2) get water too.
    field->fill(32, 16, 47, 31, terrain_test::flat(kRiverWater, 0));
    field->fill(16, 32, 31, 47, terrain_test::flat(kRiverWater, 0));
    struct Case {
        const char* what;
        s32 kind;
        xyz_t at;
        bool made;
    };
    const Case cases[] = {
        {"kind -1 (peer data)", -1, water(20, 20), false},
        {"kind 53", 53, water(20, 20), false},
        {"an item number", 0x2305, water(20, 20), false},
        {"outside the field", 0, {5000.0f, 0.0f, 5000.0f}, false},
        {"first fish", 5, water(20, 20), true},
        {"same block, other kind", 36, water(24, 24), false},
        {"second block", 0, water(36, 20), true},
        {"third block: no third slot", 0, water(20, 36), false},
    };
    for (const Case& c : cases) {
        Gyoei_make_data d{};
        d.type = c.kind;
        d.position = c.at;
        d.game = play();
        EXPECT_EQ(aGYO_make_gyoei(&d), c.made ? 1 : 0) << c.what;
    }
    EXPECT_EQ(manager->fish[0].type, 5);
    EXPECT_EQ(manager->fish[1].type, 0);
    for (s32 i = 2; i < aGYO_SLOT_NUM; i++) EXPECT_EQ(manager->fish[i].exist, 0) << i;

    // Seamless drawing opens all nine.
    g_pc_settings.seamless_blocks = 1;
    // The setting alone does not decide, so the checks wait on the game's own answer. The spot is
    // the one just refused for want of a slot.
    if (mFI_SeamlessActive()) {
        EXPECT_NE(make_fish(0, water(20, 36)), nullptr);
        EXPECT_EQ(manager->fish[2].exist, 1);
    }
}

// No frame runs between making the fish and checking it, so move still holds the program's first
// routine.
TEST_F(FishManager, SetUpByKind) {
    struct Case {
        s32 kind;
        s32 stored;
        mActor_proc program;
        s32 alpha;
        f32 cull;
    };
    // Kind 52 is stored as 22 but gets the sea program, while 22 asked for directly gets the river
    // one. After the request the stored type alone no longer tells which program a fish runs.
    const Case cases[] = {
        {0, 0, aGTT_actor_init, 120, 350.0f},
        {36, 36, aGKK_actor_init, 120, 350.0f},
        {52, 22, aGKK_actor_init, 120, 350.0f},  // the river-mouth salmon runs the sea program
        {22, 22, aGTT_actor_init, 120, 350.0f},
        {48, 48, aGKK_actor_init, 50, 450.0f},
    };
    for (const Case& c : cases) {
        Gyoei_actor* f = make_fish(c.kind, water(20, 20));
        ASSERT_NE(f, nullptr) << c.kind;
        EXPECT_EQ(f->type, c.stored) << c.kind;
        EXPECT_EQ(f->actor.move, c.program) << c.kind;
        EXPECT_EQ(f->alpha, c.alpha) << c.kind;
        EXPECT_FLOAT_EQ(f->actor.cull_width, c.cull) << c.kind;
        EXPECT_FLOAT_EQ(f->actor.cull_radius, c.cull) << c.kind;
        EXPECT_FLOAT_EQ(f->bg_range, 40.0f);
        EXPECT_EQ(f->bg_flag & 1, 1);
        aGYO_destruct(f, play());
    }
    // In the open sea the terrain check is off.
    field->kind(1, 1, 0x800 | 0x400000);
    Gyoei_actor* f = make_fish(36, water(20, 20));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bg_flag & 1, 0);
}

// Calls the checks directly and runs no frame, so the fish stays where it was made. The limits are
// exclusive: 29.9 sets the flag, 30.0 does not.
TEST_F(FishManager, BallCheckSetsAndClearsHitCheckOnlySets) {
    Gyoei_actor* f = make_fish(0, water(20, 20));
    ASSERT_NE(f, nullptr);
    const xyz_t at = f->actor.world.position;
    auto from = [&](f32 d) { return xyz_t{at.x + d, at.y, at.z}; };
    struct Case {
        const char* what;
        bool ball;
        s16 arg;  // mode for the ball, size class for the struggling fish
        f32 distance;
        u8 before;
        u8 after;
    };
    // For the ball, the rows at the limit start from 1 and must end at 0. For the struggling fish
    // the reach goes by size class, 70 for 0, 85 for 1 and 3, 100 for 4 and 7, and the last row
    // shows a set flag surviving at 500.
    const Case cases[] = {
        {"ball moving, inside 30", true, 1, 29.9f, 0, 1},
        {"ball moving, at 30", true, 1, 30.0f, 1, 0},
        {"ball splash, inside 150", true, 0, 149.0f, 0, 1},
        {"ball splash, at 150", true, 0, 150.0f, 1, 0},
        {"class 0 inside 70", false, 0, 69.9f, 0, 1},
        {"class 0 at 70", false, 0, 70.0f, 0, 0},
        {"class 3 inside 85", false, 3, 84.9f, 0, 1},
        {"class 1 at 85", false, 1, 85.0f, 0, 0},
        {"class 4 inside 100", false, 4, 99.9f, 0, 1},
        {"class 7 at 100", false, 7, 100.0f, 0, 0},
        {"never cleared by a struggling fish", false, 0, 500.0f, 1, 1},
    };
    for (const Case& c : cases) {
        f->escape_flag = c.before;
        const xyz_t p = from(c.distance);
        if (c.ball) aGYO_ballcheck(&p, 0.0f, c.arg);
        else aGYO_hitcheck(&p, c.arg);
        EXPECT_EQ(f->escape_flag, c.after) << c.what;
    }
}

// Two things keep a fish: being within 600 of the player or standing in the current block. The
// fish is in block (2, 1), so current_x 1 tests the distance by itself, and 2 shows the block
// winning even at 2000.
TEST_F(FishManager, CullKeepsNearOrCurrentBlockFish) {
    field->fill(32, 16, 47, 31, terrain_test::flat(kRiverWater, 0));
    struct Case {
        const char* what;
        f32 player_dx;
        u8 current_x;
        bool kept;
    };
    const Case cases[] = {
        {"other block, 599 away", 599.0f, 1, true},
        {"other block, 601 away", 601.0f, 1, false},
        {"current block, 2000 away", 2000.0f, 2, true},
    };
    for (const Case& c : cases) {
        Gyoei_actor* f = make_fish(0, water(36, 20));
        ASSERT_NE(f, nullptr) << c.what;
        play()->block_table.block_x = c.current_x;
        player->world.position = {f->actor.world.position.x + c.player_dx, 0.0f, f->actor.world.position.z};
        frame();
        EXPECT_EQ(f->exist == 1, c.kept) << c.what;
        aGYO_destruct(f, play());
        play()->block_table.block_x = 1;
    }
}

// The request is a flag that the next frame trades for aGYO_FLAG_MODEL. The mask keeps both bits,
// so the comparison also proves that the request has been cleared.
TEST_F(FishManager, ModelTheFrameAfterTheRequest) {
    Gyoei_actor* f = make_fish(0, water(20, 20));
    ASSERT_NE(f, nullptr);
    frame();
    f->gyo_flags |= aGYO_FLAG_WANT_MODEL;
    EXPECT_EQ(f->draw_type, 0);
    frame();
    EXPECT_EQ(f->gyo_flags & (aGYO_FLAG_WANT_MODEL | aGYO_FLAG_MODEL), aGYO_FLAG_MODEL);
    EXPECT_EQ(f->draw_type, 1);
}

// The block must count as empty afterwards too, or no new fish could be made there.
TEST_F(FishManager, RemoveFlagEndsTheFishAtTheEndOfTheFrame) {
    Gyoei_actor* f = make_fish(0, water(20, 20));
    ASSERT_NE(f, nullptr);
    frame();
    f->gyo_flags |= aGYO_FLAG_REMOVE;
    frame();
    EXPECT_EQ(f->exist, 0);
    EXPECT_EQ(aGYO_chk_live_gyoei(1, 1, play()), 0);
}

// With fish at x 820 and 1460, a probe one unit to the side of either picks it. The last probe is
// at x -86: 906 from the nearer fish, one past the reach.
TEST_F(FishManager, SearchNearFindsTheClosestWithin905) {
    field->fill(32, 16, 47, 31, terrain_test::flat(kRiverWater, 0));
    Gyoei_actor* a = make_fish(0, water(20, 20));
    Gyoei_actor* b = make_fish(0, water(36, 20));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const xyz_t pa = a->actor.world.position;
    EXPECT_EQ(aGYO_search_near_gyoei(play(), pa.x + 1.0f, pa.z), a);
    EXPECT_EQ(aGYO_search_near_gyoei(play(), b->actor.world.position.x - 1.0f, pa.z), b);
    EXPECT_EQ(aGYO_search_near_gyoei(play(), pa.x - 906.0f, pa.z), nullptr);
}

// SetUp clears the manager to zero before its constructor runs, so the -1 entries come from that
// constructor. They have to differ from 0, which is a real kind.
TEST_F(FishManager, ClipPublishedWhileTheManagerLives) {
    Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->make_gyoei, aGYO_make_gyoei);
    EXPECT_EQ(clip->unused, nullptr);
    EXPECT_EQ(clip->chk_live_gyoei, aGYO_chk_live_gyoei);
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(manager->release_type[i], -1);
}

// ---- the escaping shadow and the released fish

class FishShadows : public FishTown {};

TEST_F(FishShadows, EscapingShadowLivesHundredFramesAndRipplesAt96) {
    struct Case {
        s16 size_class;
        s32 ripple;  // -1 none
    };
    const Case cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, -1}, {7, -1}};
    for (const Case& c : cases) {
        insect_rig::effects.clear();
        Actor* k = Actor_info_make_actor(info(), play(), GYO_KAGE_PROFILE, 660.0f, 0.0f, 660.0f, 0, 0, 0, 1, 1, -1, 0,
                                         c.size_class, -1, -1);
        ASSERT_NE(k, nullptr);
        actors_frame();  // constructed, and its first move
        // The frame above already held the first move, so the count starts at 1.
        s32 moved = 1;
        while (moved < 200) {
            actors_frame();
            moved++;
            // The list is asked first: once the shadow has been dropped from it, k must not be
            // read. A null move means it has been deleted and waits to be let go.
            if (first_listed(GYO_KAGE_PROFILE) != k || k->move == nullptr) break;
        }
        EXPECT_EQ(moved, 100) << "class " << c.size_class << ": gone on its 100th frame";
        for (s32 n = 0; n < 3; n++) actors_frame();
        EXPECT_EQ(listed(GYO_KAGE_PROFILE), 0);
        EXPECT_EQ(static_cast<s32>(insect_rig::effects.size()), c.ripple >= 0 ? 1 : 0) << "class " << c.size_class;
        if (c.ripple >= 0) {
            EXPECT_EQ(effects_of(69, c.ripple), 1) << "class " << c.size_class;
        }
    }
}

// Draw is called alone with the timer written in, so nothing ages between rows. The rows from 100
// to 22 lie on a line of 1.5 a frame: 120 at 100, 120 - 40 * 1.5 = 60 at 60, and 3 at 22. At 21
// the alpha is already 0.
TEST_F(FishShadows, EscapingShadowFadesByTimer) {
    Actor* k = Actor_info_make_actor(info(), play(), GYO_KAGE_PROFILE, 660.0f, 0.0f, 660.0f, 0, 0, 0, 1, 1, -1, 0, 0,
                                     -1, -1);
    ASSERT_NE(k, nullptr);
    actors_frame();
    Gyo_Kage_actor* s = reinterpret_cast<Gyo_Kage_actor*>(k);
    struct Case {
        s32 timer;
        s32 alpha;
    };
    const Case cases[] = {{100, 120}, {60, 60}, {22, 3}, {21, 0}, {1, 0}};
    for (const Case& c : cases) {
        s->timer = c.timer;
        Gyo_Kage_Profile.draw(k, play());
        EXPECT_EQ(s->alpha, c.alpha) << "timer " << c.timer;
    }
}

TEST_F(FishShadows, EscapingShadowGoesWhenThePlayerLeavesItsBlock) {
    Actor* k = Actor_info_make_actor(info(), play(), GYO_KAGE_PROFILE, 660.0f, 0.0f, 660.0f, 0, 0, 0, 1, 1, -1, 0, 0,
                                     -1, -1);
    ASSERT_NE(k, nullptr);
    actors_frame();
    // Stays listed while the player is still in block (1, 1), so what ends it below is the change
    // of block and not its age.
    actors_frame();
    EXPECT_EQ(listed(GYO_KAGE_PROFILE), 1);
    play()->block_table.block_x = 2;
    actors_frame();
    EXPECT_EQ(k->move, nullptr) << "leaves at once";
    for (s32 n = 0; n < 3; n++) actors_frame();
    EXPECT_EQ(listed(GYO_KAGE_PROFILE), 0);
}

// Beyond 40 the speed is distance / 30, so 120 gives 4, and the rise is (20 + 450) / 60, about
// 7.83, in both rows. At 40 or less the speed is a fixed 2.5 and the rise is 0.18 of the distance:
// 10 gives 1.8.
TEST_F(FishShadows, ReleasedFishFlightByDistance) {
    struct Case {
        f32 distance;
        f32 speed;
        f32 rise;
    };
    // From y 0 to the water level 20 at the release point.
    const Case cases[] = {
        {120.0f, 4.0f, (20.0f + 450.0f) / 60.0f},
        {40.1f, 40.1f / 30.0f, (20.0f + 450.0f) / 60.0f},
        {40.0f, 2.5f, 40.0f * 0.18f},
        {10.0f, 2.5f, 10.0f * 0.18f},
    };
    for (const Case& c : cases) {
        play()->submenu.water_pos = {660.0f, 0.0f, 660.0f};
        Actor* r = Actor_info_make_actor(info(), play(), GYO_RELEASE_PROFILE, 660.0f - c.distance, 0.0f, 660.0f, 0, 0,
                                         0, 1, 1, -1, 0, 0x2300, -1, -1);
        ASSERT_NE(r, nullptr);
        actors_frame();  // constructed, and its first step
        EXPECT_NEAR(r->velocity.x, c.speed, 1e-3f) << c.distance;
        // The first step has already taken 0.25 off the rise: 1.8 is read as 1.55.
        EXPECT_NEAR(r->velocity.y, c.rise - 0.25f, 1e-3f) << c.distance;
        Actor_delete(r);
        for (s32 n = 0; n < 3; n++) actors_frame();
    }
}

TEST_F(FishShadows, ReleasedFishOnGroundShrinksFrom141AndGoesAt161) {
    // Dry ground all round: it never reaches the water.
    play()->submenu.water_pos = {100.0f, 0.0f, 100.0f};
    Actor* r = Actor_info_make_actor(info(), play(), GYO_RELEASE_PROFILE, 100.0f, 0.0f, 100.0f, 0, 0, 0, 0, 0, -1, 0,
                                     0x2300 + 5, -1, -1);
    ASSERT_NE(r, nullptr);
    // The actor was made for block (0, 0), so the current block is moved there before its first
    // frame.
    play()->block_table.block_x = 0;
    play()->block_table.block_z = 0;
    Gyo_Release_actor* g = reinterpret_cast<Gyo_Release_actor*>(r);
    // Entry n - 1 belongs to life n. The frame that deletes the fish is not recorded, hence 160
    // entries and an end at 161.
    std::vector<f32> scales;  // by life, from life 1 (its first frame)
    s32 gone_at = -1;
    for (s32 n = 0; n < 200; n++) {
        actors_frame();
        if (first_listed(GYO_RELEASE_PROFILE) != r) break;
        if (r->move == nullptr) {
            gone_at = g->life;
            break;
        }
        scales.push_back(r->scale.x);
    }
    ASSERT_EQ(scales.size(), 160u);
    EXPECT_FLOAT_EQ(scales[139], 0.0126f) << "life 140";
    EXPECT_FLOAT_EQ(scales[140], 0.0126f * 0.89f) << "life 141";
    EXPECT_EQ(gone_at, 161);
    EXPECT_EQ(g->in_water, 0);
}

TEST_F(FishShadows, ReleasedFishIntoWaterLeavesAShadowAndFreesTheFloat) {
    play()->submenu.water_pos = {660.0f, 0.0f, 660.0f};
    Actor* r = Actor_info_make_actor(info(), play(), GYO_RELEASE_PROFILE, 650.0f, 30.0f, 660.0f, 0, 0, 0, 1, 1, -1, 0,
                                     0x2300 + 5, -1, -1);
    ASSERT_NE(r, nullptr);
    // Linked by hand for the check below: the actor has to clear this pointer when it goes.
    uki->fish_actor = r;
    actors_frame();
    EXPECT_EQ(manager->release_type[2], 5);
    for (s32 n = 0; n < 100 && listed(GYO_RELEASE_PROFILE) > 0; n++) actors_frame();
    actors_frame();
    EXPECT_EQ(listed(GYO_RELEASE_PROFILE), 0);
    EXPECT_EQ(listed(GYO_KAGE_PROFILE), 1);
    EXPECT_EQ(effects_of(69, 3), 1);
    bool splashed_in = false;
    for (const auto& s : insect_rig::sounds) splashed_in |= !s.looping && s.number == 1079;
    EXPECT_TRUE(splashed_in);
    EXPECT_EQ(uki->fish_actor, nullptr) << "the float must not point at a freed fish";
    EXPECT_EQ(manager->release_type[2], -1);
}

TEST_F(FishShadows, ReleasedJunkOrStrayItemMakesNothing) {
    // 0x2300 + 53 is one past the last kind, 0x2200 lies below the fish items and -1 is no item.
    // The actor itself is made in all three cases; it has to go within three frames and leave no
    // shadow.
    for (s16 arg : {static_cast<s16>(0x2300 + 53), static_cast<s16>(0x2200), static_cast<s16>(-1)}) {
        Actor* r = Actor_info_make_actor(info(), play(), GYO_RELEASE_PROFILE, 660.0f, 0.0f, 660.0f, 0, 0, 0, 1, 1, -1,
                                         0, arg, -1, -1);
        ASSERT_NE(r, nullptr);
        for (s32 n = 0; n < 3; n++) actors_frame();
        EXPECT_EQ(listed(GYO_RELEASE_PROFILE), 0) << arg;
        EXPECT_EQ(listed(GYO_KAGE_PROFILE), 0) << arg;
    }
}

// The first column of gyoei_type serves as an index, so it must stay within 0 to 7. Classes 6 and
// 7 repeat the offsets of class 5.
TEST(FishTables, ShadowOffsetsCoverEverySizeClass) {
    for (s32 kind = 0; kind < aGYO_KIND_NUM; kind++) {
        const s32 c = gyoei_type[kind][0];
        ASSERT_GE(c, 0) << kind;
        ASSERT_LT(c, 8) << kind;
    }
    for (s32 c : {6, 7}) {
        EXPECT_FLOAT_EQ(aGYR_hoseix[c], aGYR_hoseix[5]);
        EXPECT_FLOAT_EQ(aGYR_hoseiz[c], aGYR_hoseiz[5]);
    }
}

TEST(FishTables, KindsWithoutAModelDrawTheCarp) {
    // Only the crucian carp (three frames) and the junk have models of their
    // own; every other kind, and the hand-over's table, shows the carp
    // rather than nothing.
    for (s32 frame = 0; frame < 3; frame++) {
        const Gfx* carp = aGYO_model(0, frame);
        ASSERT_NE(carp, nullptr);
        for (s32 kind : {1, 22, 48, 52}) {
            EXPECT_EQ(aGYO_model(kind, frame), carp) << kind << " frame " << frame;
        }
    }
    // Without this, one model used for all frames would pass the loop above.
    EXPECT_NE(aGYO_model(0, 0), aGYO_model(0, 1));
    for (s32 kind : {49, 50, 51}) {
        EXPECT_NE(aGYO_model(kind, 0), aGYO_model(0, 0)) << kind;
    }
    for (s32 kind = 0; kind < aGYO_KIND_NUM; kind++) {
        if (kind < 49 || kind > 51) {
            EXPECT_EQ(aGYO_displayList[kind], aGYO_model(0, 0)) << kind;
        }
    }
    // One past the last kind and one past the last frame both give a null model.
    EXPECT_EQ(aGYO_model(aGYO_KIND_NUM, 0), nullptr);
    EXPECT_EQ(aGYO_model(0, 3), nullptr);
}

// Naming the models outright pins their order. The test above compares kinds with aGYO_model's own
// answer for the carp and would pass with two frames swapped.
TEST(FishTables, TheCarpsFramesInTheirOrder) {
    // The swim animation picks frame 0, 1 or 2: each its own carp model, for
    // the carp and for a kind drawn as the carp alike (the dace, kind 5).
    const Gfx* const models[3] = {act_f01_funa_aT_model, act_f01_funa_bT_model, act_f01_funa_cT_model};
    for (s32 kind : {0, 5}) {
        for (s32 frame = 0; frame < 3; frame++) {
            EXPECT_EQ(aGYO_model(kind, frame), models[frame]) << "kind " << kind << " frame " << frame;
        }
    }
}

}  // namespace
