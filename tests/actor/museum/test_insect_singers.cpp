// The insect room's cicadas and grasshoppers on the room's rig: the song
// cycle and its fright, the grasshoppers' headings at the garden's edges,
// their waits, the scare that makes them hop, the crickets' song hours, and
// long runs that keep them in the garden.
#include "insect_room_rig.h"
#include "actor/museum/ac_museum_insect_crawl.h"
#include "services/m_lib.h"

#include <gtest/gtest.h>

namespace {

using insect_room_rig::InsectRoom;

class InsectSingers : public InsectRoom {};

s32 looping_sounds_of(u16 number) {
    s32 n = 0;
    for (const insect_rig::Sound& s : insect_rig::sounds) n += (s.looping && s.number == number) ? 1 : 0;
    return n;
}

TEST_F(InsectSingers, CicadaSingsAtOnceThenRestsAndSingsAgain) {
    show(4, 1);
    at_time(10 * 3600);
    build();
    place_player(137.0f, 60.0f, 0);  // within 200 of the minmin's trunk
    Museum_insect* c = insect(4);
    EXPECT_FLOAT_EQ(c->position.x, 137.0f);
    EXPECT_EQ(c->angle.x, -12743);
    frame();
    EXPECT_EQ(c->swork[4], 1);
    EXPECT_GE(c->timer, 12000 - 1);
    EXPECT_LE(c->timer, 17999);
    // The body lifts to 10 degrees; the song sounds only once it is up.
    frames(40);
    EXPECT_EQ(c->swork[1], -1820);
    EXPECT_GT(looping_sounds_of(155), 0);
    // The song ends when its timer runs out, then a silence of 360-719 frames.
    c->timer = 1;
    frame();
    EXPECT_EQ(c->swork[4], 0);
    EXPECT_GE(c->timer, 360);
    EXPECT_LE(c->timer, 719);
    insect_rig::sounds.clear();
    frames(40);
    EXPECT_EQ(looping_sounds_of(155), 0);
    EXPECT_EQ(c->swork[1], 0);
}

TEST_F(InsectSingers, CicadaFarFromThePlayerSingsUnheardAndOutOfHoursIsStill) {
    show(7, 1);
    at_time(10 * 3600);
    build();
    frames(60);
    EXPECT_EQ(insect(7)->swork[4], 1);
    EXPECT_EQ(looping_sounds_of(151), 0);  // the player stands beyond 200

    at_time(20 * 3600);
    const Museum_insect before = *insect(7);
    frames(100);
    EXPECT_EQ(insect(7)->timer, before.timer);
    EXPECT_EQ(insect(7)->swork[1], before.swork[1]);
    EXPECT_EQ(insect(7)->mind_flag, 0);
}

TEST_F(InsectSingers, FrightenedCicadaFallsSilentUntilTheFrightWearsOff) {
    show(4, 1);
    at_time(10 * 3600);
    build();
    frames(40);
    Museum_insect* c = insect(4);
    ASSERT_EQ(c->swork[4], 1);
    // A runner 110 away adds trunc(8 * 110 / 120) = 7 a frame.
    place_player(137.0f, -18.5f + 110.0f, 0, 85.0f);
    player_speed(3.0f);
    s32 scared_at = -1;
    for (s32 f = 0; f < 200 && scared_at < 0; f++) {
        frame();
        if (c->swork[3] > 500) scared_at = f;
    }
    ASSERT_GT(scared_at, 0);
    EXPECT_EQ(c->swork[2], 0);
    insect_rig::sounds.clear();
    frames(60);
    EXPECT_EQ(looping_sounds_of(155), 0);
    EXPECT_EQ(c->swork[1], 0);
    // The player goes: the fright decays one a frame; the song returns only
    // once the counter is back to 500.
    place_player(137.0f, 150.0f, 0);
    player_speed(0.0f);
    const s32 excess = c->swork[3] - 500;
    frames(excess - 1);
    EXPECT_GT(c->swork[3], 500);
    EXPECT_EQ(c->swork[2], 0);
    frames(2);
    EXPECT_LE(c->swork[3], 500);
    EXPECT_EQ(c->swork[2], -1820);  // still within its song
}

// The heading a grasshopper takes from a spot near the garden's edges.
struct HeadingCase {
    xyz_t at;
    s32 centre;  // the heading it keeps to, or -1 for exactly 0x4000
};

TEST_F(InsectSingers, GrasshopperHeadsBackIntoTheGarden) {
    show(13, 1);
    at_time(10 * 3600);
    build();
    const HeadingCase cases[] = {
        {{139.0f, 45.0f, 440.0f}, -1},        // x ahead below 170: exactly +x
        {{139.0f, 45.0f, 380.0f}, -1},
        {{501.0f, 45.0f, 440.0f}, 0xC000},    // x ahead above 470: -x within 45 degrees
        {{320.0f, 45.0f, 545.0f}, 0x8000},    // z ahead above 510: -z
        {{320.0f, 45.0f, 335.0f}, 0},         // z ahead below 370: +z
    };
    Museum_insect* g = insect(13);
    for (const HeadingCase& c : cases) {
        for (u32 seed = 1; seed <= 60; seed++) {
            sqrand(seed);
            g->position = c.at;
            minsect_batta_normal_process_init(g, play());
            if (c.centre < 0) {
                EXPECT_EQ(g->swork[0], 0x4000) << c.at.x << "," << c.at.z;
            } else {
                const s32 off = static_cast<s16>(g->swork[0] - c.centre);
                EXPECT_LE(off, 8191) << c.at.x << "," << c.at.z;
                EXPECT_GE(off, -8191) << c.at.x << "," << c.at.z;
            }
        }
    }
    // In the middle the random heading stands.
    sqrand(7);
    const s16 h = static_cast<s16>(qrand());
    sqrand(7);
    g->position = {320.0f, 45.0f, 440.0f};
    minsect_batta_normal_process_init(g, play());
    EXPECT_EQ(g->swork[0], h);
}

TEST_F(InsectSingers, LoneGrasshopperTurnsToItsHeadingThenRestsAndHops) {
    show(14, 1);
    at_time(10 * 3600);
    build();
    Museum_insect* g = insect(14);
    g->position = {320.0f, 45.0f, 440.0f};
    g->angle.y = 0;
    g->swork[0] = 0x3000;
    g->swork[2] = 1;  // its one extra look already taken
    g->proc = minsect_batta_normal_process;
    // The turn runs at most 2730 a frame and the rest begins once it is done.
    s32 f = 0;
    while (g->proc == minsect_batta_normal_process && f < 50) {
        const s16 before = g->angle.y;
        frame();
        const s32 turn = static_cast<s16>(g->angle.y - before);
        EXPECT_LE(turn, 2730);
        f++;
    }
    EXPECT_EQ(g->angle.y, 0x3000);
    EXPECT_TRUE(g->proc == minsect_batta_silent_process || g->proc == minsect_batta_jump_wait_process);
    // Left alone it hops within its waits, lands and chooses anew.
    s32 hops = 0, landings = 0;
    for (s32 t = 0; t < 6000; t++) {
        const minsect_proc before = g->proc;
        frame();
        hops += (before != minsect_batta_jump_process && g->proc == minsect_batta_jump_process) ? 1 : 0;
        landings += (before == minsect_batta_jump_process && g->proc == minsect_batta_normal_process) ? 1 : 0;
    }
    EXPECT_GT(hops, 2);
    EXPECT_GE(landings, hops - 1);
}

TEST_F(InsectSingers, WaitsOfGrasshoppersAndTheFlea) {
    show(13, 1);
    show(45, 1);
    at_time(10 * 3600);
    build();
    Museum_insect* g = insect(13);
    Museum_insect* flea = insect(45);
    for (u32 seed = 1; seed <= 200; seed++) {
        sqrand(seed);
        minsect_batta_jump_wait_process_init(flea, play());
        EXPECT_GE(flea->timer, 6);
        EXPECT_LE(flea->timer, 23);
        minsect_batta_silent_process_init(flea, play());
        EXPECT_GE(flea->timer, 6);
        EXPECT_LE(flea->timer, 23);
        g->mind_flag = 1;
        minsect_batta_jump_wait_process_init(g, play());
        EXPECT_GE(g->timer, 120);
        EXPECT_LE(g->timer, 479);
        minsect_batta_silent_process_init(g, play());
        EXPECT_GE(g->timer, 600);
        EXPECT_LE(g->timer, 600 + 5 * 359);
        EXPECT_EQ(g->timer % 5, 0);
        g->mind_flag = 0;
        minsect_batta_jump_wait_process_init(g, play());
        EXPECT_GE(g->timer, 600);
        EXPECT_LE(g->timer, 5 * 479);
        minsect_batta_silent_process_init(g, play());
        EXPECT_GE(g->timer, 240);
        EXPECT_LE(g->timer, 958);
    }
}

TEST_F(InsectSingers, FleaHopsOftenWithItsSoundAndIsAlwaysActive) {
    show(45, 1);
    at_time(2 * 3600);
    build();
    frames(3000);
    EXPECT_EQ(insect(45)->mind_flag, 1);
    // Waits of 6 to 23 frames between hops, its turns and its flight: a hop
    // every minute or so of frames.
    EXPECT_GE(sounds_of(1137), 25);
}

// A runner at distance d from a cricket: whether it hops within the frames.
struct ScareCase {
    s32 seconds;  // the time of day
    f32 distance;
    s32 frames;
    bool hops;
};

TEST_F(InsectSingers, ScaredCricketHopsAwayPastItsThreshold) {
    const ScareCase cases[] = {
        {20 * 3600, 59.0f, 40, true},    // +7 - 1 a frame passes 150 in 26 frames
        {20 * 3600, 59.0f, 20, false},
        {20 * 3600, 14.0f, 400, false},  // +1 - 1: never
        {12 * 3600, 59.0f, 150, false},  // out of its hours the threshold is 1000
        {12 * 3600, 59.0f, 200, true},
    };
    show(15, 1);
    build();
    for (const ScareCase& c : cases) {
        at_time(c.seconds);
        Museum_insect* k = lone(15);
        // Held still where the runner is: its own moves are not under test.
        k->proc = minsect_batta_jump_wait_process;
        k->timer = 30000;
        k->position = {320.0f, 45.0f, 440.0f};
        place_player(320.0f, 440.0f + c.distance, 0, 45.0f);
        player_speed(1.5f);
        bool hopped = false;
        for (s32 f = 0; f < c.frames && !hopped; f++) {
            k->position = {320.0f, 45.0f, 440.0f};
            frame();
            hopped = k->proc == minsect_batta_jump_process;
        }
        EXPECT_EQ(hopped, c.hops) << c.seconds << " " << c.distance << " " << c.frames;
        if (hopped) {
            EXPECT_EQ(k->swork[7], 0);
        }
    }
}

TEST_F(InsectSingers, CricketsSingInTheirHoursAndOutOfThemOnlyWhileSilent) {
    struct Case {
        s32 seconds;
        bool silent;
        bool sings;
    } cases[] = {{20 * 3600, false, true}, {20 * 3600, true, false}, {12 * 3600, false, false}, {12 * 3600, true, true}};
    show(17, 1);
    build();
    for (const Case& c : cases) {
        at_time(c.seconds);
        Museum_insect* k = lone(17);
        k->position = {320.0f, 45.0f, 440.0f};
        place_player(320.0f, 560.0f, 0, 45.0f);  // 120 away, standing
        k->proc = c.silent ? minsect_batta_silent_process : minsect_batta_jump_wait_process;
        k->timer = 1000;
        insect_rig::sounds.clear();
        frames(5);
        EXPECT_EQ(looping_sounds_of(160) == 5, c.sings) << c.seconds << " " << c.silent;
        EXPECT_EQ(looping_sounds_of(160) == 0, !c.sings) << c.seconds << " " << c.silent;
    }
}

TEST_F(InsectSingers, TenThousandFramesInTheGarden) {
    for (s32 k : {13, 14, 15, 16, 17, 18, 45, 33}) show(k, 1);
    at_time(20 * 3600);
    build();
    player_speed(3.0f);
    for (s32 f = 0; f < 10000; f++) {
        const s16 a = static_cast<s16>(f * 300);
        place_player(320.0f + 150.0f * sin_s(a), 440.0f + 70.0f * cos_s(a), static_cast<s16>(a + 0x4000));
        f32 z_before[48];
        for (s32 k : {13, 14, 15, 16, 17, 18}) z_before[k] = insect(k)->position.z;
        frame();
        for (s32 k : {13, 14, 15, 16, 17, 18}) {
            const Museum_insect* g = insect(k);
            // Never through a sign board (a wall between z 500 and 508).
            const bool under = (g->position.x > 162.0f && g->position.x < 195.0f) ||
                               (g->position.x > 325.0f && g->position.x < 358.0f);
            ASSERT_FALSE(under && ((z_before[k] <= 500.0f && g->position.z > 500.0f) ||
                                   (z_before[k] >= 508.0f && g->position.z < 508.0f)))
                << k << " at " << f;
            ASSERT_GE(g->position.x, 170.0f) << k << " at " << f;
            ASSERT_LE(g->position.x, 470.0f) << k << " at " << f;
            ASSERT_GE(g->position.z, 370.0f) << k << " at " << f;
            ASSERT_LE(g->position.z, 510.0f) << k << " at " << f;
            ASSERT_GE(g->position.y, 45.0f) << k << " at " << f;
        }
        const Museum_insect* flea = insect(45);
        ASSERT_GE(flea->position.x, 5.0f);
        ASSERT_LE(flea->position.x, 555.0f);
        ASSERT_GE(flea->position.z, 45.0f);
        ASSERT_LE(flea->position.z, 595.0f);
        ASSERT_GE(flea->position.y, 40.0f);
        ASSERT_TRUE(all_finite()) << f;
    }
}

}  // namespace
