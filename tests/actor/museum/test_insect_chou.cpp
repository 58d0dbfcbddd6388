// The butterflies: where they start by the hour, the flowers they share out,
// the 32-frame glide onto a place, the rests of a butterfly out of its hours
// and the legs of the heading cycle.
#include "insect_room_rig.h"
#include "player_records/m_house_records_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Adds two lookups to the room rig. The tests share them so that a butterfly's place is worked out
// from its record in a single way, whether the kind uses a tree or a flower.
class Butterflies : public insect_room_rig::InsectRoom {
protected:
    static bool tree(s32 i) { return i == 3 || i == 40; }
    // Turns a record into the point where it should rest. swork[4] == 1 selects the tree table by
    // swork[5], pulled 20 back in z; otherwise swork[2] indexes the flower table. The tests
    // compare with exact equality, so the 20 has to match the offset used by the butterfly's own
    // step.
    static xyz_t place_of(const Museum_insect* r) {
        if (r->swork[4] == 1) {
            xyz_t p = minsect_chou_tree_pos[r->swork[5]];
            p.z -= 20.0f;
            return p;
        }
        return minsect_chou_flower_pos[r->swork[2]];
    }
};

namespace {
// Kinds 0 to 2 start on the flower of their own number. Kinds 3 and 40 use trees 0 and 1 and set
// no bit in flower_bits, which is why five butterflies give a mask of 0x7.
const s32 kButterflies[5] = {0, 1, 2, 3, 40};
}

TEST_F(Butterflies, OutOfHoursTheyStartSettledOnTheirPlaces) {
    at_time(20 * 3600);
    for (s32 i : kButterflies) show(i, 1);
    build();
    EXPECT_EQ(room->flower_bits, 0x7) << "flowers 0, 1 and 2 taken by their own butterflies";
    for (s32 i : kButterflies) {
        Museum_insect* r = insect(i);
        EXPECT_EQ(r->active, 0);
        EXPECT_TRUE(minsect_chou_settled(r)) << i;
        // This is the end of the glide phase: 32 steps of 1024 make 32768, which wraps to -32768
        // in 16 bits. A butterfly that starts settled therefore starts with its glide already
        // over.
        EXPECT_EQ(r->swork[3], -32768);
        EXPECT_EQ(r->speed, 0.0f);
        EXPECT_EQ(r->aim.y, 0.0f) << "no gravity while settled";
        if (tree(i)) {
            EXPECT_EQ(r->swork[4], 1);
            EXPECT_EQ(r->swork[5], i == 3 ? 0 : 1);
            EXPECT_EQ(r->angle.y, static_cast<s16>(0x8000));
        } else {
            EXPECT_EQ(r->swork[2], i);
        }
    }
    // The places are compared after one frame, once the settled step has had a chance to write the
    // position.
    frame();
    for (s32 i : kButterflies) {
        const xyz_t p = place_of(insect(i));
        EXPECT_EQ(insect(i)->position.x, p.x) << i;
        EXPECT_EQ(insect(i)->position.y, p.y) << i;
        EXPECT_EQ(insect(i)->position.z, p.z) << i;
    }
}

TEST_F(Butterflies, InTheirHoursTheyStartInFlightAndMarkTheirOwnFlower) {
    at_time(10 * 3600);
    for (s32 i : kButterflies) show(i, 1);
    build();
    EXPECT_EQ(room->flower_bits, 0x7);
    for (s32 i : kButterflies) {
        Museum_insect* r = insect(i);
        EXPECT_EQ(r->active, 1);
        EXPECT_FALSE(minsect_chou_settled(r));
        EXPECT_EQ(r->speed, 0.75f);
        EXPECT_EQ(r->aim.y, -0.075f);
        // Legs 0 to 4 belong to a running heading cycle. The value 5, which later tests write by
        // hand, stands for a cycle that has finished.
        EXPECT_GE(r->swork[0], 0);
        EXPECT_LE(r->swork[0], 4);
        // The tree centre here is the raw table entry, without the 20 that place_of takes off z.
        // The three flower butterflies share one centre, so their x starts between 255 and 305.
        const xyz_t centre = tree(i) ? minsect_chou_tree_pos[i == 3 ? 0 : 1] : xyz_t{280, 100, 180};
        EXPECT_LE(std::fabs(r->position.x - centre.x), 25.0f) << i;
        EXPECT_LE(std::fabs(r->position.z - centre.z), 20.0f) << i;
        EXPECT_GE(r->position.y, 85.0f);
        EXPECT_LT(r->position.y, 90.0f);
    }
}

TEST_F(Butterflies, NoTwoShareAFlowerAndOwnMarksStay) {
    at_time(9 * 3600);
    show_all(1);
    build();
    s32 landings = 0, takeoffs = 0;
    // All start as false, so a butterfly found settled after the first frame counts as a landing.
    bool was[MINSECT_NUM] = {};
    for (s32 f = 0; f < 4000; f++) {
        frame();
        // Rebuilt from nothing each frame out of the three records, so it is independent of the
        // room's own flower_bits. If butterfly 0 is on flower 4, held is 0x10, and butterfly 1 on
        // flower 4 too would then meet that bit and fail.
        u16 held = 0;
        for (s32 i : {0, 1, 2}) {
            const Museum_insect* r = insect(i);
            // A flower counts as taken from the approach on, not just from the landing; otherwise
            // two butterflies could head for the same one.
            const bool on = minsect_chou_settled(r) || minsect_chou_approaching(r);
            if (on) {
                ASSERT_EQ(held & (1 << r->swork[2]), 0) << "flower " << r->swork[2] << " shared at frame " << f;
                held = static_cast<u16>(held | (1 << r->swork[2]));
            }
            const bool settled = minsect_chou_settled(r);
            landings += settled && !was[i];
            takeoffs += !settled && was[i];
            was[i] = settled;
        }
        // A subset test: flower_bits may hold more than held, because an own flower stays marked
        // while its butterfly is away.
        ASSERT_EQ(room->flower_bits & held, held) << "a flower in use is marked";
        // The own flowers stay marked for as long as the room exists.
        ASSERT_EQ(room->flower_bits & 0x7, 0x7) << "frame " << f;
        // Nine flowers use bits 0 to 8, so a bit above 0x1FF would mean an index past the ninth
        // flower.
        ASSERT_EQ(room->flower_bits & ~0x1FF, 0);
        for (s32 i : kButterflies) {
            const Museum_insect* r = insect(i);
            ASSERT_TRUE(std::isfinite(r->position.x) && std::isfinite(r->position.y) && std::isfinite(r->position.z));
            if (!minsect_chou_settled(r)) {
                ASSERT_GE(r->position.x, 10.0f);
                ASSERT_LE(r->position.x, 550.0f);
            }
        }
    }
    EXPECT_GT(landings, 0) << "the run reaches the flowers";
    EXPECT_GT(takeoffs, 0);
}

TEST_F(Butterflies, TheGlideTakes32FramesAndEndsOnThePlace) {
    at_time(10 * 3600);
    for (s32 i : {1, 40}) {
        // A room of this butterfly alone.
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        show(i, 1);
        build();
        Museum_insect* r = insect(i);
        s32 f = 0;
        // Landing depends on random draws, so the wait is capped at 40000 frames and the assertion
        // after it reports a butterfly that never lands.
        while (!minsect_chou_settled(r) && f < 40000) {
            frame();
            f++;
        }
        ASSERT_TRUE(minsect_chou_settled(r)) << "insect " << i << " never landed";
        const xyz_t start = r->start_pos;
        const xyz_t place = place_of(r);
        EXPECT_EQ(r->swork[3], 0);
        // A glide of 32 frames: 1024 of the phase a frame.
        for (s32 k = 1; k < 32; k++) {
            frame();
            ASSERT_TRUE(minsect_chou_settled(r));
            EXPECT_EQ(r->swork[3], 1024 * k);
        }
        frame();
        EXPECT_EQ(r->swork[3], -32768);
        // The position is compared one frame after the phase reaches its end, not on the frame
        // that ends it.
        frame();
        EXPECT_EQ(r->position.x, place.x) << i;
        EXPECT_EQ(r->position.y, place.y) << i;
        EXPECT_EQ(r->position.z, place.z) << i;
        EXPECT_EQ(r->start_pos.x, start.x) << "the glide keeps its start";
        EXPECT_EQ(r->speed, 0.0f);
    }
}

TEST_F(Butterflies, OutOfHoursOneNeverTakesOffAndFlapsOnceAfterLongRests) {
    at_time(22 * 3600);
    show(2, 1);
    build();
    Museum_insect* r = insect(2);
    s32 flaps = 0, last_start = -1, shortest = 1 << 30, longest = 0;
    bool flapping = r->anime_speed != 0.0f;
    for (s32 f = 0; f < 30000; f++) {
        frame();
        ASSERT_TRUE(minsect_chou_settled(r)) << "took off at frame " << f;
        const bool now = r->anime_speed != 0.0f;
        // Counts only the change from still to flapping, so a flap lasting several frames adds
        // one.
        if (now && !flapping) {
            flaps++;
            // The first flap has no earlier start to measure from and gives no interval. Intervals
            // run from start to start, so they contain the flap as well as the rest; the limits
            // below therefore sit a little above the bare rest lengths.
            if (last_start >= 0) {
                shortest = std::min(shortest, f - last_start);
                longest = std::max(longest, f - last_start);
            }
            last_start = f;
        }
        flapping = now;
    }
    EXPECT_GE(flaps, 10);
    // A flap of 16 frames after a rest of 300 to 2995.
    EXPECT_GE(shortest, 300 + 4);
    EXPECT_LE(longest, 2995 + 30);
    EXPECT_EQ(room->flower_bits, 1 << 2);
}

TEST_F(Butterflies, AFinishedCycleGoesToAFlowerOneTimeInFive) {
    at_time(10 * 3600);
    show(0, 1);
    build();
    Museum_insect* r = insect(0);
    // Each trial is restored from this copy, so the seed is the only thing that differs between
    // trials.
    const Museum_insect keep = *r;
    s32 to_flower = 0, restarted = 0;
    for (u32 seed = 1; seed <= 1000; seed++) {
        *r = keep;
        // Reset for each seed, with only the own flower taken. Without it the flowers chosen in
        // earlier trials would stay marked and soon none would be free.
        room->flower_bits = 0x1;
        r->swork[0] = 5;
        r->timer = 0;
        r->position = {280, 90, 200};
        sqrand(seed);
        step(r);
        if (minsect_chou_approaching(r)) {
            to_flower++;
            EXPECT_EQ(r->swork[0], 0);
            EXPECT_NE(r->swork[2], 0) << "its own flower is taken";
            EXPECT_EQ(room->flower_bits & (1 << r->swork[2]), 1 << r->swork[2]);
        } else {
            restarted++;
            EXPECT_EQ(r->swork[0], 0);
            // A full turn is 65536, so 8192 is 45 degrees and 1821 is about 10. The cast keeps the
            // difference within half a turn either way.
            EXPECT_LE(std::abs(static_cast<s16>(r->swork[1] - 8192)), 1821) << "45 degrees, give or take 10";
            EXPECT_GE(r->timer, 2 * 40 + 10);
            EXPECT_LE(r->timer, 2 * 59 + 10);
        }
    }
    // The tolerance accepts 160 to 240 choices of a flower in 1000 trials, roughly three standard
    // deviations around 200.
    EXPECT_NEAR(to_flower / 1000.0, 0.2, 0.04);
    EXPECT_EQ(to_flower + restarted, 1000);
}

TEST_F(Butterflies, DrawsTheWingFrameAndItsShadow) {
    at_time(10 * 3600);
    show(1, 1);
    build();
    extern Gfx act_m_mu_monki1T_model[], act_m_mu_monki2T_model[], ef_shadow_insect_modelT[];
    // The whole part of anime_frame picks the model: 1.5 gives the second wing frame, and 0.75
    // further down gives the first.
    insect(1)->anime_frame = 1.5f;
    draw();
    EXPECT_EQ(calls_of(opaque(), act_m_mu_monki2T_model), 1);
    EXPECT_EQ(calls_of(opaque(), act_m_mu_monki1T_model), 0);
    EXPECT_EQ(calls_of(shadow(), ef_shadow_insect_modelT), 1);
    insect(1)->anime_frame = 0.75f;
    draw();
    EXPECT_EQ(calls_of(opaque(), act_m_mu_monki1T_model), 1);
    // The table has two frames: nothing past them.
    EXPECT_EQ(minsect_model_count(insect(1)), 2);
    EXPECT_EQ(minsect_model(insect(1), 2), nullptr);
    EXPECT_EQ(minsect_model(insect(1), 3), nullptr);
}

TEST_F(Butterflies, ATakenFlowerPassesTheChoiceToTheNextFreeOne) {
    at_time(10 * 3600);
    show(0, 1);
    build();
    Museum_insect* r = insect(0);
    const Museum_insect keep = *r;
    for (s32 free_one : {0, 5, 8}) {
        for (u32 seed = 1; seed <= 40; seed++) {
            *r = keep;
            // Leaves exactly one flower free: for free_one 5 the mask is 0x1DF. Whatever flower
            // the draw starts from, the search has to end on 5. The value 0 covers the butterfly's
            // own flower being the free one.
            room->flower_bits = static_cast<u16>(0x1FF & ~(1 << free_one));
            r->swork[0] = 5;
            r->timer = 0;
            sqrand(seed);
            step(r);
            // Seeds that restart the heading cycle say nothing about the choice of flower and are
            // passed over.
            if (!minsect_chou_approaching(r)) continue;
            EXPECT_EQ(r->swork[2], free_one) << "seed " << seed;
            EXPECT_EQ(room->flower_bits, 0x1FF);
        }
    }
}
