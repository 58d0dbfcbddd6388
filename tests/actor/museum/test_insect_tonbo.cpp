// The dragonflies: their start by the hour, the perches they share out (the
// six rocks and the player's head), the fright on the player, the legs and
// their corrections at the room's sides.
#include "insect_room_rig.h"
#include "player_records/m_house_records_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Drives the museum insect room frame by frame and checks the state the dragonflies, insects 9 to
// 12, leave behind. Each test sets the clock and the shown insects before build(), since the hour
// at the build decides whether they start seated or flying. Some tests then run whole frames until
// random flight brings about the wanted state; others write an insect's work fields directly and
// run a single step(). The perches tie the room together: room->rock_bits has to agree with the
// perch each insect reports. Bits 0 to 5 stand for the rocks and bit 6 for the player's head.
class Dragonflies : public insect_room_rig::InsectRoom {
protected:
    // The perches held by the four, as a mask, checking none is held twice.
    u16 held_perches() {
        u16 held = 0;
        // A negative perch means none is held and is skipped before it can be used as a shift
        // count. Perches 0 and 6, for example, give 0x41.
        for (s32 i = 9; i <= 12; i++) {
            const s32 p = minsect_tonbo_held_perch(insect(i));
            if (p < 0) continue;
            // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void.
            EXPECT_EQ(held & (1 << p), 0) << "perch " << p << " held twice";
            held = static_cast<u16>(held | (1 << p));
        }
        return held;
    }
    // Runs until one of the four sits on the player's head.
    Museum_insect* until_on_player(s32 limit) {
        // Returns on the first frame that matches, so the caller sees the insect just after it has
        // sat down. Nothing is reset on a miss: another call carries on from where the flights
        // stand.
        for (s32 f = 0; f < limit; f++) {
            frame();
            for (s32 i = 9; i <= 12; i++) {
                // swork[2] alone is not enough, as it is already 6 while the insect is still
                // gliding down to the head.
                if (minsect_tonbo_perched(insect(i)) && insect(i)->swork[2] == 6) return insect(i);
            }
        }
        return nullptr;
    }
};

TEST_F(Dragonflies, OutOfHoursEachSitsOnItsOwnRock) {
    at_time(5 * 3600);
    for (s32 i = 9; i <= 12; i++) show(i, 1);
    build();
    // Insects 9 to 12 take rocks 0 to 3, so the low four bits are set and rocks 4 and 5 stay free.
    EXPECT_EQ(room->rock_bits, 0xF);
    for (s32 i = 9; i <= 12; i++) {
        Museum_insect* r = insect(i);
        EXPECT_TRUE(minsect_tonbo_perched(r));
        EXPECT_EQ(r->swork[2], i - 9);
        EXPECT_EQ(r->position.x, minsect_tonbo_rock_pos[i - 9].x);
        EXPECT_EQ(r->anime_frame, 0.0f);
        EXPECT_EQ(r->anime_speed, 0.0f);
    }
    // A rest outside their hours has to outlast these frames with no change of rock.
    frames(200);
    for (s32 i = 9; i <= 12; i++) {
        EXPECT_TRUE(minsect_tonbo_perched(insect(i))) << "a resting dragonfly keeps its rock";
        EXPECT_EQ(insect(i)->position.z, minsect_tonbo_rock_pos[i - 9].z);
    }
}

TEST_F(Dragonflies, InTheirHoursTheyStartFlyingInTheUpperRoom) {
    at_time(12 * 3600);
    for (s32 i = 9; i <= 12; i++) show(i, 1);
    build();
    EXPECT_EQ(room->rock_bits, 0);
    for (s32 i = 9; i <= 12; i++) {
        const Museum_insect* r = insect(i);
        EXPECT_EQ(minsect_tonbo_held_perch(r), -1);
        EXPECT_EQ(r->anime_frame, 1.0f);
        EXPECT_EQ(r->anime_speed, 0.5f);
        EXPECT_GE(r->position.y, 100.0f);
        EXPECT_LT(r->position.y, 130.0f);
        EXPECT_GE(r->position.z, 300.0f);
        EXPECT_LE(r->position.z, 580.0f);
    }
}

TEST_F(Dragonflies, OneDragonflyAPerchAndTheMarksFollow) {
    at_time(10 * 3600);
    show_all(1);
    build();
    s32 landed = 0;
    // Last frame's state for each insect, so that a landing is counted once, when it begins, and
    // not on every frame of the rest.
    bool perched[4] = {};
    for (s32 f = 0; f < 6000; f++) {
        // The player wanders and now and then stands still.
        if (f % 600 == 0) {
            // The spot changes every 600 frames and the integer division holds it in between. At f
            // = 4200 the slot is 7, giving x 150 + 2 * 70 = 290, z 380 + 1 * 60 = 440 and, as 7 is
            // odd, speed 1.
            place_player(150.0f + (f / 600 % 5) * 70.0f, 380.0f + (f / 600 % 3) * 60.0f, 0);
            player_speed((f / 600) % 2 == 0 ? 0.0f : 1.0f);
        }
        frame();
        const u16 held = held_perches();
        // Compared on every frame, since a mark set late or left behind after a take-off would be
        // missed by a check at the end.
        ASSERT_EQ(room->rock_bits, held) << "frame " << f;
        for (s32 i = 9; i <= 12; i++) {
            const Museum_insect* r = insect(i);
            ASSERT_TRUE(std::isfinite(r->position.x) && std::isfinite(r->position.y) && std::isfinite(r->position.z));
            ASSERT_GE(r->position.x, 10.0f);
            ASSERT_LE(r->position.x, 550.0f);
            ASSERT_LE(r->position.z, 600.0f);
            const bool p = minsect_tonbo_perched(r);
            landed += p && !perched[i - 9];
            perched[i - 9] = p;
        }
    }
    // Guards against an empty pass: without landings the mask comparison above would only ever
    // compare zeros.
    EXPECT_GT(landed, 2) << "the run reaches the perches";
}

TEST_F(Dragonflies, OnThePlayerItLeavesInAFrightAbove1Point9) {
    at_time(10 * 3600);
    for (s32 i = 9; i <= 12; i++) show(i, 1);
    build();
    place_player(330.0f, 440.0f, 0);
    player_speed(0.0f);
    Museum_insect* r = nullptr;
    // Landing on the head is a matter of chance, so up to 19 seeds get 8000 frames each. The room
    // is not rebuilt between them.
    for (u32 seed = 1; seed < 20 && r == nullptr; seed++) {
        sqrand(seed);
        r = until_on_player(8000);
    }
    ASSERT_NE(r, nullptr) << "no dragonfly came to the player";
    EXPECT_EQ(room->rock_bits & 0x40, 0x40);
    // On the head, tilted with it.
    const xyz_t head = player_actor()->head_pos;
    EXPECT_NEAR(r->position.y, head.y + 22.0f, 1e-3);
    // The limit itself must not scare it. The same insect is then tried just above, so only the
    // speed differs between the two frames.
    player_speed(1.9f);
    frame();
    EXPECT_TRUE(minsect_tonbo_perched(r)) << "1.9 is not fast enough";
    player_speed(1.91f);
    frame();
    EXPECT_FALSE(minsect_tonbo_perched(r));
    EXPECT_EQ(r->swork[5], 1) << "the next flight starts boosted";
    // The head's bit has to be cleared in the same frame as the take-off, or the perch would stay
    // taken.
    EXPECT_EQ(room->rock_bits & 0x40, 0);
    EXPECT_EQ(minsect_tonbo_held_perch(r), -1);
}

TEST_F(Dragonflies, ThePlayerBeyondX500SendsItOffItsHead) {
    at_time(10 * 3600);
    for (s32 i = 9; i <= 12; i++) show(i, 1);
    build();
    place_player(330.0f, 440.0f, 0);
    Museum_insect* r = nullptr;
    for (u32 seed = 1; seed < 20 && r == nullptr; seed++) {
        sqrand(seed);
        r = until_on_player(8000);
    }
    ASSERT_NE(r, nullptr);
    // The limit is exclusive: x 500 keeps the insect seated and 500.5 sends it off.
    place_player(500.0f, 440.0f, 0);
    frame();
    EXPECT_TRUE(minsect_tonbo_perched(r));
    place_player(500.5f, 440.0f, 0);
    frame();
    EXPECT_FALSE(minsect_tonbo_perched(r));
    EXPECT_EQ(r->swork[5], 1);
}

TEST_F(Dragonflies, AnyPlayerMoveDuringTheGlideOntoTheHeadSendsItOff) {
    at_time(10 * 3600);
    for (s32 i = 9; i <= 12; i++) show(i, 1);
    build();
    place_player(330.0f, 440.0f, 0);
    Museum_insect* r = nullptr;
    for (s32 f = 0; f < 40000 && r == nullptr; f++) {
        frame();
        for (s32 i = 9; i <= 12; i++) {
            // Catches the glide itself, before the insect counts as perched. The perch is already
            // held at this point, which is why its release is checked below.
            if (minsect_tonbo_landing(insect(i)) && insect(i)->swork[2] == 6) r = insect(i);
        }
    }
    ASSERT_NE(r, nullptr);
    // Far under the 1.9 that a seated insect puts up with: during the glide even this speed breaks
    // off the landing.
    player_speed(0.01f);
    frame();
    EXPECT_FALSE(minsect_tonbo_landing(r));
    EXPECT_EQ(minsect_tonbo_held_perch(r), -1);
    EXPECT_EQ(r->swork[5], 1);
}

TEST_F(Dragonflies, ALegTowardTheWallIsTurnedBeforeItStarts) {
    at_time(10 * 3600);
    show(10, 1);
    build();
    Museum_insect* r = insect(10);
    // 30 ahead beyond x 40 turns to +x exactly; beyond x 520 or z 560 to
    // within 45 degrees of -x or -z.
    const struct {
        f32 x, z;
        s16 heading;
        s16 mid;
        s32 spread;
    } cases[] = {
        {35, 400, static_cast<s16>(0xC000), 0x4000, 0},
        {530, 400, 0x4000, static_cast<s16>(0xC000), 0x2000},
        {300, 545, 0, static_cast<s16>(0x8000), 0x2000},
    };
    // Headings are 16-bit angles, 0x4000 being a quarter turn and 0 facing +z. In the first case x
    // 35 heading -x looks 30 ahead to x 5, past the limit of 40, so the heading must become 0x4000
    // with no spread.
    for (const auto& c : cases) {
        for (u32 seed = 1; seed <= 50; seed++) {
            sqrand(seed);
            r->position = {c.x, 110, c.z};
            r->aim = r->position;
            // State 1 is where the heading is corrected; the step must hand over to state 2, which
            // picks the leg's target.
            r->swork[4] = 1;
            r->speed = 0.0f;
            r->swork[0] = c.heading;
            r->swork[6] = 0;
            r->flags = MINSECT_FLAG_PRESENT;
            step(r);
            EXPECT_EQ(r->swork[4], 2);
            // The cast wraps the difference, so headings on both sides of 0x8000 compare properly:
            // 0x7000 against -0x8000 gives 0xF000, which becomes -0x1000.
            const s32 off = static_cast<s16>(r->swork[0] - c.mid);
            EXPECT_LE(std::abs(off), c.spread) << c.x << " " << c.z << " " << r->swork[0];
        }
    }
}

TEST_F(Dragonflies, LegLengthsAndSagByKind) {
    at_time(10 * 3600);
    show(10, 1);
    show(12, 1);
    build();
    const struct {
        s32 kind;
        f32 lo, hi, sag;
    } cases[] = {{12, 280.5f, 314.5f, 0.01f}, {10, 110.0f, 130.0f, 0.15f}};
    for (const auto& c : cases) {
        Museum_insect* r = insect(c.kind);
        for (u32 seed = 1; seed <= 100; seed++) {
            sqrand(seed);
            r->position = {100, 110, 400};
            r->swork[4] = 2;
            // With a heading of 0x4000 the leg is laid out along +x from (100, 400), the point its
            // length is measured from below.
            r->angle.y = r->swork[0] = 0x4000;
            r->speed = 0.0f;
            r->flags = MINSECT_FLAG_PRESENT;
            step(r);
            const f32 l = std::hypot(r->aim.x - 100.0f, r->aim.z - 400.0f);
            EXPECT_GE(l, c.lo - 1e-3) << c.kind;
            EXPECT_LE(l, c.hi + 1e-3) << c.kind;
            EXPECT_GE(r->aim.y, 100.0f);
            EXPECT_LE(r->aim.y, 125.0f);
            EXPECT_EQ(r->swork[6], 1);
            EXPECT_EQ(r->swork[4], 0);
        }
        // The flight dips by the sag times the distance left.
        r->position = {100, 110, 400};
        // The target is 200 away at the same height, so the sag alone moves y: insect 12 dips 2 to
        // 108, insect 10 dips 30 to 80.
        r->aim = {300, 110, 400};
        r->speed = 1000.0f;
        r->swork[4] = 0;
        r->fwork[1] = 1000.0f;
        r->flags = MINSECT_FLAG_PRESENT;
        step(r);
        EXPECT_NEAR(r->position.y, 110.0f - c.sag * 200.0f, 1e-3) << c.kind;
    }
}

TEST_F(Dragonflies, CrossingTheFrontLimitAloneKeepsTheLeg) {
    at_time(10 * 3600);
    show(11, 1);
    build();
    Museum_insect* r = insect(11);
    // One unit short of the front limit and heading for -z, so a step at speed 2 crosses z 280.
    r->position = {300, 110, 281};
    r->aim = {300, 110, 150};
    r->angle.y = r->swork[0] = static_cast<s16>(0x8000);
    r->swork[4] = 0;
    r->swork[1] = 0;
    r->speed = 2.0f;
    r->fwork[1] = 2.0f;
    r->flags = MINSECT_FLAG_PRESENT;
    step(r);  // crosses z 280
    EXPECT_EQ(r->flags & MINSECT_FLAG_Z_MIN, MINSECT_FLAG_Z_MIN);
    // The flag set by one step is acted on in the next, so a second step is needed to show that
    // the front limit is ignored.
    step(r);
    EXPECT_EQ(r->swork[4], 0) << "no turn";
    EXPECT_EQ(r->aim.z, 150.0f);
    EXPECT_LT(r->position.z, 282.0f);
    // At a side wall the leg ends: it stops and turns away.
    r->position = {549, 110, 400};
    // The target lies well beyond the wall at x 550, so the leg cannot end by arrival; only the
    // wall flag can stop it.
    r->aim = {700, 110, 400};
    r->swork[4] = 0;
    r->speed = 3.0f;
    r->fwork[1] = 3.0f;
    r->flags = MINSECT_FLAG_PRESENT;
    r->swork[1] = 0;
    step(r);
    EXPECT_EQ(r->flags & MINSECT_FLAG_X_MAX, MINSECT_FLAG_X_MAX);
    step(r);
    EXPECT_EQ(r->speed, 0.0f);
    // Either outcome is allowed, since the insect may take a perch at the end of a leg instead of
    // turning for a new one.
    EXPECT_TRUE(r->swork[4] == 2 || minsect_tonbo_held_perch(r) >= 0);
}

TEST_F(Dragonflies, DrawsWingsTranslucentAndBodyOpaque) {
    at_time(10 * 3600);
    show(9, 1);
    build();
    extern Gfx act_m_mu_shiokara1_1T_model[], act_m_mu_shiokara1_2T_model[], act_m_mu_shiokara2_2T_model[];
    // A frame between 2 and 3 has to draw the second wing list and not the first.
    insect(9)->anime_frame = 2.5f;
    draw();
    EXPECT_EQ(calls_of(translucent(), act_m_mu_shiokara2_2T_model), 1);
    EXPECT_EQ(calls_of(opaque(), act_m_mu_shiokara1_1T_model), 1);
    EXPECT_EQ(calls_of(translucent(), act_m_mu_shiokara1_2T_model), 0);
    // The wing frame runs 1 to 2 and wraps to 1.
    insect(9)->anime_frame = 2.5f;
    insect(9)->anime_speed = 0.5f;
    // 2.5 + 0.5 reaches 3, the end of the range, so this single step has to wrap.
    step(insect(9));
    EXPECT_GE(insect(9)->anime_frame, 1.0f);
    EXPECT_LT(insect(9)->anime_frame, 3.0f);
}

TEST_F(Dragonflies, OnTheHeadItSitsByTheSexAndTiltsWithTheHead) {
    at_time(10 * 3600);
    for (s32 i = 9; i <= 12; i++) show(i, 1);
    build();
    // 0x2000 is 45 degrees, so the offset shows in x and z alike: 1 ahead is about +0.707 in each,
    // 12 behind about -8.485.
    const s16 facing = 0x2000;
    place_player(330.0f, 440.0f, facing);
    Museum_insect* r = nullptr;
    for (u32 seed = 1; seed < 20 && r == nullptr; seed++) {
        sqrand(seed);
        r = until_on_player(8000);
    }
    ASSERT_NE(r, nullptr);
    const xyz_t head = player_actor()->head_pos;
    EXPECT_NEAR(r->position.x, head.x + sinf(facing * 3.14159265f / 32768.0f), 1e-3) << "a boy: 1 ahead";
    EXPECT_NEAR(r->position.y, head.y + 22.0f, 1e-3);
    EXPECT_NEAR(r->position.z, head.z + cosf(facing * 3.14159265f / 32768.0f), 1e-3);
    EXPECT_EQ(r->swork[7], 0) << "upright head, no tilt";
    EXPECT_EQ(r->swork[8], 0);
    // A girl: 12 behind and 27 up.
    priv.sex = 1;
    frame();
    EXPECT_NEAR(r->position.x, head.x - 12.0f * sinf(facing * 3.14159265f / 32768.0f), 1e-3);
    EXPECT_NEAR(r->position.y, head.y + 27.0f, 1e-3);
    EXPECT_NEAR(r->position.z, head.z - 12.0f * cosf(facing * 3.14159265f / 32768.0f), 1e-3);
    // The head bends toward +z: the feel joint ahead of it.
    player_actor()->feel_pos = {head.x + 0.0f, head.y + 10.0f, head.z + 10.0f};
    frame();
    EXPECT_EQ(r->swork[7], 0x2000) << "tilted about x by the head's lean";
    EXPECT_EQ(r->swork[8], 0);
    player_actor()->feel_pos = {head.x + 10.0f, head.y + 10.0f, head.z};
    frame();
    EXPECT_EQ(r->swork[7], 0);
    EXPECT_EQ(r->swork[8], static_cast<s16>(-0x2000)) << "and about z the other way round";
    // It turns with the player's body.
    const s16 heading = r->angle.y;
    player_actor()->angle_step[1] = 1000.0f;
    frame();
    // The cast lets the sum wrap as the 16-bit angle does.
    EXPECT_EQ(r->angle.y, static_cast<s16>(heading + 1000));
}

TEST_F(Dragonflies, InFlightItBobsFourUpAndDownEvery72Frames) {
    at_time(10 * 3600);
    show(10, 1);
    build();
    Museum_insect* r = insect(10);
    r->swork[3] = 0;
    step(r);
    // A full turn of 65536 over 72 frames is 910 after truncation. The phase advances before the
    // sine is taken, so the first step already gives about 0.35.
    EXPECT_EQ(r->swork[3], 910);
    EXPECT_NEAR(r->fwork[0], 4.0f * std::sin(910 * 3.14159265 / 32768.0), 1e-3);
    // 17 more steps make 18 in all: 18 * 910 = 16380, just short of the quarter turn 16384 where
    // the sine peaks.
    for (s32 k = 1; k < 18; k++) step(r);
    EXPECT_NEAR(r->fwork[0], 4.0f, 0.01f) << "a quarter of the bob";
}

TEST_F(Dragonflies, ARunningPlayerScaresOneOffItsRock) {
    const struct {
        s32 now;
        s32 limit;  // the counter must pass it
    } cases[] = {{5 * 3600, 1500}, {10 * 3600, 150}};
    for (const auto& c : cases) {
        at_time(c.now);
        // Clears what the previous case showed, so that each pass starts with insect 9 alone.
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        show(9, 1);
        build();
        Museum_insect* r = insect(9);
        if (!minsect_tonbo_perched(r)) {
            // In its hours it flies: seat it on rock 0.
            at_time(5 * 3600);
            // Building at 5 o'clock seats it. The clock is put back afterwards without another
            // build, so it sits on the rock while the limit for its active hours applies.
            build();
            r = insect(9);
            at_time(c.now);
        }
        ASSERT_TRUE(minsect_tonbo_perched(r));
        r->timer = 30000;  // a long rest: only the scare sends it off
        // Nobody near: the counter stays at 0.
        frame();
        EXPECT_EQ(r->swork[9], 0);
        // Running at 70 from the rock: 7 a frame, less the frame's 1.
        const xyz_t rock = minsect_tonbo_rock_pos[0];
        place_player(rock.x + 70.0f, rock.z, 0, rock.y);
        player_speed(3.0f);
        s32 frames_on = 0;
        // The cap ends the loop if the scare never comes, and is well below the timer of 30000, so
        // the rest cannot run out first.
        while (minsect_tonbo_perched(r) && frames_on < 2000) {
            frame();
            frames_on++;
        }
        // The counter gains 6 a frame and must go past the limit, not just meet it: 1500 / 6 = 250
        // frames reach it exactly and the 251st sends the insect off. With 150 it is the 26th.
        EXPECT_EQ(frames_on, c.limit / 6 + 1) << "at " << c.now;
        EXPECT_EQ(r->swork[9], 0);
        EXPECT_EQ(room->rock_bits & 1, 0);
        // Takes the player away and stops him, so that the next case begins with nobody near the
        // rock.
        place_player(280.0f, 700.0f, 0);
        player_speed(0.0f);
    }
}
