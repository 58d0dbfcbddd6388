// Random requests of every kind (and of numbers outside the table), random
// kills and random background-effect makes, frame after frame: the pool
// stays consistent and every number stays finite. Then a long night of
// fireworks and shooting stars: 10,000 frames with the same checks, and the
// same seed giving the same pool and the same display lists.
#include "effect_scene.h"

#include "effect/ef_effectbg.h"
#include "field/m_field_info.h"

#include <random>

using namespace effect_test;

namespace {

Gfx fz_dl[5][1];
cKF_Joint_R fz_joints[5] = {
    {fz_dl[0], 1, 0, {0, 0, 0}},   {fz_dl[1], 1, 0, {0, 100, 0}}, {fz_dl[2], 1, 0, {0, 100, 0}},
    {fz_dl[3], 1, 0, {0, 100, 0}}, {fz_dl[4], 0, 0, {0, 100, 0}},
};
cKF_Skeleton_R fz_skeleton = {5, 5, fz_joints};
u8 fz_flags[5] = {};
// Eighteen zeros: one group of three and then three for each of the five joints. The size has to
// follow the joint count in the skeleton.
s16 fz_const[3 + 5 * 3] = {};
cKF_Animation_R fz_anime = {fz_flags, nullptr, nullptr, fz_const, 0, 40};
// Runs parallel to the animation sets below: the same index means the same kind of tree in both,
// so new entries must go into both at the same position.
cKF_Skeleton_R** const kModelSets[7] = {cherry_tree_model_tbl,  summer_tree_model_tbl, winter_tree_model_tbl,
                                         summer_palm_model_tbl,  winter_palm_model_tbl, summer_cedar_model_tbl,
                                         winter_cedar_model_tbl};
cKF_Animation_R** const kAnimeSets[7] = {cherry_tree_anime_tbl, summer_tree_anime_tbl, winter_tree_anime_tbl,
                                          summer_palm_anime_tbl, winter_palm_anime_tbl, summer_cedar_anime_tbl,
                                          winter_cedar_anime_tbl};

// False for a NaN as well as for an infinity, on any axis.
bool finite(const xyz_t& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// FNV-1a over bytes.
struct Hash {
    u64 h = 1469598103934665603ull;
    // Continues from the current value, so the order of the calls matters and many pieces can be
    // joined into one hash.
    void add(const void* p, size_t n) {
        const u8* b = static_cast<const u8*>(p);
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    }
};

class Fuzz : public PlainFieldScene {
protected:
    void SetUp() override {
        PlainFieldScene::SetUp();
        field_->kind(3, 4, 0x8000);
        std::memcpy(saved_kinds_, mFI_town_block_kind, sizeof(saved_kinds_));
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        mFI_town_block_kind[4 * 7 + 3] = 0x8000;
        for (s32 s = 0; s < 7; s++)
            for (s32 i = 0; i < 15; i++) {
                // Every tree shares the same small skeleton and animation, so the background
                // effects have something to move and draw without the real models.
                kModelSets[s][i] = &fz_skeleton;
                kAnimeSets[s][i] = &fz_anime;
            }
        std::memset(&bg_, 0, sizeof(bg_));
        // The background actor is cleared first and then constructed by hand; it is a member of
        // the fixture and not spawned by the scene.
        actor_profile_119.ct(&bg_.actor, play());
        common_data.spirit_shown = 0;
        eMH_special_point_light_num = -1;
    }
    void TearDown() override {
        for (s32 s = 0; s < 7; s++)
            for (s32 i = 0; i < 16; i++) {
                kModelSets[s][i] = nullptr;
                kAnimeSets[s][i] = nullptr;
            }
        // The start pointer and the clip belong to the background actor, which ends with the
        // fixture, so neither may be left set for the next test.
        efbg_start_p = nullptr;
        CLIP(CLIP_BG_EFFECT) = nullptr;
        std::memcpy(mFI_town_block_kind, saved_kinds_, sizeof(saved_kinds_));
        common_data.spirit_shown = 0;
        eMH_special_point_light_num = -1;
        PlainFieldScene::TearDown();
    }
    // A frame for the pool and the background actor together. Both move before they draw, into
    // buffers that are fresh for this frame, and the counter goes up last.
    void step() {
        new_buffers();
        move();
        actor_profile_119.move(&bg_.actor, play());
        draw();
        actor_profile_119.draw(&bg_.actor, play());
        play_->frame_counter++;
    }
    // Every live slot holds a kind of the table, a known state, its status
    // as its priority, time left and finite numbers.
    void check_pool(s32 frame_no) {
        // A failed assertion here leaves only this function, so the callers ask HasFatalFailure
        // after each check.
        for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
            if (eEC_ctrl_work.status[i] == 0) continue;
            const eEC_Effect& e = eEC_ctrl_work.effects[i];
            ASSERT_GE(e.name, 0) << frame_no;
            ASSERT_LT(e.name, eEC_KIND_NUM) << frame_no;
            ASSERT_LE(e.state, 2) << "kind " << e.name;
            ASSERT_EQ(eEC_ctrl_work.status[i], e.prio) << "kind " << e.name;
            // A slot whose time is up should have been freed by the move step, so 0 must not be
            // seen after a frame.
            ASSERT_GE(e.timer, 1) << "kind " << e.name << " frame " << frame_no;
            ASSERT_TRUE(finite(e.position) && finite(e.velocity) && finite(e.acceleration) && finite(e.scale) &&
                        finite(e.offset))
                << "kind " << e.name << " frame " << frame_no;
        }
        for (const EffectBG_object& o : bg_.objects)
            if (o.flags & EFBG_LIVE) {
                ASSERT_TRUE(finite(o.position)) << frame_no;
            }
    }
    // A frame's display lists, matrices by their contents.
    void trace(Hash& h) const {
        for (const auto& list : {opaque(), translucent()})
            for (const Cmd& c : list) {
                h.add(&c.w0, sizeof(c.w0));
                // A matrix command holds an address, which may differ between two equal runs. The
                // 64 bytes it points to are hashed in its place.
                if (c.w0 == 0xDA380003u) {
                    h.add(reinterpret_cast<const void*>(c.w1), 64);
                } else {
                    h.add(&c.w1, sizeof(c.w1));
                }
            }
    }
    u32 saved_kinds_[mFI_TOWN_BLOCKS] = {};
    Effectbg_actor bg_;
};

// Sixteen values, from small choices to the limits of a signed 16-bit number. The random picks use
// indices 0 to 15, so a change in the count needs a change there.
const s16 kArgs[] = {0, 1, 2, 3, 4, 5, 9, 11, -1, -2, 100, 2119, 4096, 0x4000, 32767, -32768};

}  // namespace

TEST_F(Fuzz, RandomMakesKillsAndTreesKeepThePoolSound) {
    // The clip slot holds the maker function itself, so it is cast to that type and checked before
    // use.
    auto bg_make = reinterpret_cast<void (*)(Game_play*, s32, s32, const xyz_t*)>(CLIP(CLIP_BG_EFFECT));
    ASSERT_NE(bg_make, nullptr);
    for (u32 seed : {3u, 77u, 1234u}) {
        eEC_InitEffectControlWork();
        // The test's choices come from this generator and the game's from sqrand. Both start from
        // the same seed, so a failing run can be repeated.
        std::mt19937 rng(seed);
        // Both bounds are included, so pick(0, 20) == 0 comes up once in 21 draws.
        auto pick = [&](s32 lo, s32 hi) { return std::uniform_int_distribution<s32>(lo, hi)(rng); };
        sqrand(seed);
        for (s32 f = 0; f < 700; f++) {
            time_of_day(pick(0, 86399));
            const s32 asks = pick(0, 4);
            for (s32 i = 0; i < asks; i++) {
                // About one request in 21 takes its number from -3 to 400, which covers numbers
                // outside the table on both sides.
                const s32 kind = pick(0, 20) == 0 ? pick(-3, 400) : pick(0, eEC_KIND_NUM - 1);
                // The field is 7 * 640 = 4480 by 10 * 640 = 6400, so some places lie beyond each
                // edge.
                const xyz_t at = {static_cast<f32>(pick(-200, 4800)), static_cast<f32>(pick(-50, 300)),
                                  static_cast<f32>(pick(-200, 6600))};
                eEC_request(kind, at, pick(0, 4), static_cast<s16>(pick(-32768, 32767)), game(),
                            static_cast<u16>(pick(0, 3) == 0 ? 65535 : 0xD000 + pick(0, 3)),
                            kArgs[pick(0, 15)], kArgs[pick(0, 15)]);
            }
            // 0xD001 is one of the four names given to the requests above, so these kills do find
            // effects with a name.
            if (pick(0, 9) == 0) eEC_Name2EffectKill(pick(0, eEC_KIND_NUM - 1), static_cast<u16>(pick(0, 1) ? 65535 : 0xD001));
            if (pick(0, 49) == 0) eEC_Name2EffectKillAll(0xD002);
            if (pick(0, 14) == 0) {
                // Roughly every 15th frame also asks for a background effect, with numbers that
                // start below zero.
                const xyz_t at = {static_cast<f32>(pick(0, 4400)), 0.0f, static_cast<f32>(pick(0, 6000))};
                bg_make(play(), pick(-2, 6), pick(-3, 20), &at);
            }
            step();
            check_pool(f);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(Fuzz, ALongNightOfFireworksAndShootingStarsStaysSoundAndRepeatsItself) {
    // Plays a whole night from a seed and returns the hash of all its frames. Pool, light and
    // random numbers are reset first, so nothing from the previous night carries over.
    auto night = [&](u32 seed) {
        Hash h;
        eEC_InitEffectControlWork();
        eEL_InitEffectLight();
        sqrand(seed);
        const xyz_t pool = {3 * 640 + 320, 0, 4 * 640 + 320};
        place_player(pool);
        camera(0, pool, {pool.x, 200, pool.z + 400});
        time_of_day(18 * 3600);
        // Four effects that have to last the whole night; their slots are counted at the end.
        eEC_request(43, pool, 3, 0, game(), 65535, 0, 0);
        eEC_request(116, pool, 3, 0, game(), 65535, 0, 0);
        eEC_request(64, pool, 3, 0, game(), 65535, 0, 0);
        eEC_request(65, pool, 3, 0, game(), 65535, 0, 0);
        s32 shells = 0, stars = 0;
        for (s32 f = 0; f < 10000; f++) {
            time_of_day(18 * 3600 + f * 3 / 2);  // 18:00 to about 22:10
            // The player strolls around the pool and the camera follows.
            const xyz_t at = {pool.x + 200.0f * sin_s(static_cast<s16>(f * 40)), 0,
                              pool.z + 200.0f * cos_s(static_cast<s16>(f * 40))};
            // The angle wraps at 65536, so the walk of radius 200 closes a circle about every 1638
            // frames, six times in a night.
            place_player(at);
            camera(0, at, {at.x, 200, at.z + 400});
            // Cleared each frame, so every request is counted once and the list stays short.
            requests().clear();
            step();
            for (const Request& r : requests()) {
                shells += r.kind >= 38 && r.kind <= 41;
                stars += r.kind == 115;
            }
            check_pool(f);
            // Leaves with an unfinished hash; the caller tests for the failure before using it.
            if (HasFatalFailure()) return h.h;
            trace(h);
        }
        // Hashes from the start of the work area over the lengths of three members, so these must
        // stay its first members, one right after another.
        h.add(&eEC_ctrl_work, sizeof(eEC_ctrl_work.effects) + sizeof(eEC_ctrl_work.status) +
                                  sizeof(eEC_ctrl_work.make_cursor));
        // Guards against a quiet night, in which two equal hashes would say little.
        EXPECT_GT(shells, 100);
        EXPECT_GT(stars, 10);
        EXPECT_EQ(live_of(43) + live_of(116) + live_of(64) + live_of(65), 4) << "the long-lived four stay";
        return h.h;
    };
    const u64 a = night(5);
    ASSERT_FALSE(HasFatalFailure());
    const u64 b = night(5);
    EXPECT_EQ(a, b) << "the same seed gives the same night";
}
