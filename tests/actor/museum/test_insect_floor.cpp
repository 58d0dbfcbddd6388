// The insect room's hanging bagworm and spider and its floor crawlers (the
// cockroach, the woodlouse and the mole cricket) on the room's rig: the
// spider's hiding and drop, the bagworm's answer to a runner, the
// cockroach's flight, flee, wall turns and single talk, the woodlouse's rail
// and curl, the mole cricket's burrow, and long runs that keep each in its
// bounds and out of the scenery.
#include "insect_room_rig.h"
#include "actor/museum/ac_museum_insect_crawl.h"
#include "services/m_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

extern Gfx act_m_mu_okera1T_model[];
extern Gfx ef_shadow_insect_modelT[];

namespace {

using insect_room_rig::InsectRoom;

class InsectFloor : public InsectRoom {
protected:
    // The player runs a loop over the whole floor.
    void wander(s32 f, f32 speed) {
        // The angle wraps at 16 bits, so one loop takes about 379 frames (65536 / 173).
        const s16 a = static_cast<s16>(f * 173);
        // x swings between 20 and 540 and z between 60 and 580. z runs at twice the rate of x, so
        // the path crosses the middle of the floor as well as its edges.
        place_player(280.0f + 260.0f * sin_s(a), 320.0f + 260.0f * cos_s(static_cast<s16>(a * 2)),
                     static_cast<s16>(a + 0x4000));
        player_speed(speed);
    }
};

TEST_F(InsectFloor, SpiderHidesFromAFarPlayerAndDropsWhenOneComesNear) {
    show(37, 1);
    build();
    Museum_insect* k = insect(37);
    EXPECT_EQ(minsect_hang_action(k), MI_HANG_HIDE);
    frames(400);  // the player stands beyond 200
    EXPECT_FLOAT_EQ(k->position.y, 100.0f);
    // 100.1 away: still hiding.
    place_player(450.0f, 229.0f + 100.1f, 0, 100.0f);
    // The player shares the spider's x and height, so the z offset alone is the distance. The two
    // positions, 100.1 and 99.9, bracket the limit of 100 closely.
    frame();
    EXPECT_EQ(minsect_hang_action(k), MI_HANG_HIDE);
    // 99.9 away: it drops at once into the band below 80.
    place_player(450.0f, 229.0f + 99.9f, 0, 100.0f);
    frame();
    EXPECT_EQ(minsect_hang_action(k), MI_HANG_DOWN);
    // The spider was at 100 one frame earlier, so this shows the drop is a jump into the lower
    // band and not a gradual descent.
    EXPECT_LE(k->position.y, 80.0f);
    for (s32 f = 0; f < 3000; f++) {
        frame();
        ASSERT_GE(k->position.y, 54.0f);
        ASSERT_LE(k->position.y, 80.0f) << f;
    }
    // Away again beyond 200: back into hiding.
    place_player(450.0f, 229.0f + 250.0f, 0);
    frame();
    EXPECT_EQ(minsect_hang_action(k), MI_HANG_HIDE);
}

TEST_F(InsectFloor, SpiderIsUnseenWhileTheRoomPartsFade) {
    show(37, 1);
    build();
    frame();
    draw();
    // The baseline for the second draw. The test asks only for a shorter list, since other things
    // may still draw into it while the parts fade.
    const size_t seen = opaque().size();
    EXPECT_GT(seen, 0u);
    // The player near the front in the item camera: the parts fade, the spider goes.
    place_player(300.0f, 100.0f, 0);
    play()->camera.main_index = CAMERA2_MODE_ITEM;
    draw();
    EXPECT_LT(opaque().size(), seen);
}

TEST_F(InsectFloor, BagwormAnswersARunnerOnlyOutsideItsClimbAndDrop) {
    show(35, 1);
    build();
    Museum_insect* b = insect(35);
    place_player(30.0f, -6.0f + 50.0f, 0, 64.0f);
    // 6.5 is a speed the bagworm answers and 6.0, used at the end, is one it ignores, so the limit
    // lies between the two.
    player_speed(6.5f);
    struct Case {
        s32 action;
        s16 timer;
        s32 expect;  // -1: either wait or up
    } cases[] = {{MI_HANG_WAIT, 100, MI_HANG_WAIT}, {MI_HANG_MOVE, 100, MI_HANG_WAIT},
                 {MI_HANG_UP, 100, MI_HANG_UP},     {MI_HANG_DOWN, 100, MI_HANG_DOWN},
                 {MI_HANG_MOVE, 5, -1}};
    for (const Case& c : cases) {
        b->position.y = 64.0f;
        // The timer is written after the setup so that no value picked by the setup survives. With
        // 100 frames left, a change of action on the next frame must come from the runner and not
        // from the action running out.
        minsect_mino_setupAction(b, c.action, play());
        b->timer = c.timer;
        if (c.action == MI_HANG_UP) b->timer = 100;
        frame();
        if (c.expect >= 0) {
            EXPECT_EQ(minsect_hang_action(b), c.expect) << c.action;
        } else {
            // With 5 frames left the moving bagworm may either wait or go up, so both results are
            // accepted.
            const s32 a = minsect_hang_action(b);
            EXPECT_TRUE(a == MI_HANG_WAIT || a == MI_HANG_UP) << a;
        }
    }
    // A walking player is ignored.
    player_speed(6.0f);
    minsect_mino_setupAction(b, MI_HANG_MOVE, play());
    b->timer = 100;
    frame();
    EXPECT_EQ(minsect_hang_action(b), MI_HANG_MOVE);
}

TEST_F(InsectFloor, HangingInsectsStayOnTheirThreads) {
    show(35, 1);
    show(37, 1);
    build();
    for (s32 f = 0; f < 10000; f++) {
        // Alternates 350 frames at 7 with 350 at 1, so the run covers both the bagworm's answer to
        // a runner and its undisturbed behaviour.
        wander(f, f % 700 < 350 ? 7.0f : 1.0f);
        // The heights are read before the frame because the thread length in fwork[0] follows the
        // height from before the move. At 60 the thread is 90 - 60 = 30; at 100 the result would
        // be -10 and is held at 1.
        const f32 y35 = insect(35)->position.y, y37 = insect(37)->position.y;
        frame();
        EXPECT_FLOAT_EQ(insect(35)->fwork[0], std::fmax(1.0f, 90.0f - y35));
        EXPECT_FLOAT_EQ(insect(37)->fwork[0], std::fmax(1.0f, 90.0f - y37));
        for (s32 k : {35, 37}) {
            const Museum_insect* r = insect(k);
            ASSERT_GE(r->position.y, 54.0f) << k << " at " << f;
            ASSERT_LE(r->position.y, 100.0f) << k << " at " << f;
            const xyz_t& base = k == 35 ? mino_base_pos : kumo_base_pos;
            ASSERT_FLOAT_EQ(r->position.x, base.x);
            ASSERT_FLOAT_EQ(r->position.z, base.z);
        }
        ASSERT_TRUE(all_finite()) << f;
    }
}

TEST_F(InsectFloor, CockroachFliesFromARunnerAndLandsOnlyOnTheFloor) {
    show(28, 1);
    build();
    Museum_insect* g = insect(28);
    g->position = {280.0f, 40.0f, 200.0f};
    g->speed = 0.0f;
    // The long timer keeps the cockroach's own change of action out of the 50 frames that follow.
    g->timer = 1000;
    // At 17 and speed 7 exactly: never.
    place_player(280.0f, 217.0f, 0);
    player_speed(7.0f);
    frames(50);
    EXPECT_EQ(g->swork[1], 0);
    EXPECT_EQ(sounds_of(306), 0);
    // Above 7 within 20: soon (six times in ten a frame).
    g->position = {280.0f, 40.0f, 200.0f};
    g->speed = 0.0f;
    g->timer = 1000;
    player_speed(7.5f);
    s32 f = 0;
    // At six chances in ten a frame, 30 misses in a row have odds of about one in a million
    // million, so the cap does not make the test flaky.
    while (g->swork[1] == 0 && f < 30) {
        // Put back before each frame; otherwise the cockroach could crawl out of the 20 range
        // while the draw keeps failing.
        g->position = {280.0f, 40.0f, 200.0f};
        frame();
        f++;
    }
    ASSERT_EQ(g->swork[1], 1);
    EXPECT_FLOAT_EQ(g->velocity.y, 3.25f);
    EXPECT_EQ(g->swork[2], 1);
    EXPECT_EQ(sounds_of(306), 1);
    // In flight it rises and falls; it lands on the floor only while falling.
    place_player(280.0f, 700.0f, 0);
    // With the player far away and still, nothing can start a second flight before the first one
    // has landed.
    player_speed(0.0f);
    f32 top = g->position.y;
    s32 t = 0;
    while (g->swork[1] == 1 && t < 200) {
        frame();
        if (g->position.y > top) top = g->position.y;
        t++;
    }
    ASSERT_EQ(g->swork[1], 0);
    EXPECT_GT(top, 50.0f);
    EXPECT_FLOAT_EQ(g->position.y, 40.0f);
    EXPECT_FLOAT_EQ(g->speed, 3.5f);
    EXPECT_EQ(g->swork[2], 0);
}

TEST_F(InsectFloor, CockroachSpeaksOncePerVisit) {
    show(28, 1);
    build();
    Museum_insect* g = insect(28);
    s32 talks = 0;
    for (s32 visit = 0; visit < 3; visit++) {
        // The player walks up slowly (no take-off at this speed is likely) and away.
        for (s32 f = 0; f < 60; f++) {
            place_player(g->position.x, g->position.z + 10.0f, 0);
            player_speed(1.2f);
            // Holds the cockroach on the floor, in case the nearby player makes it take off. A
            // flying one might not start its talk, and the count would then say nothing about the
            // single talk.
            g->swork[1] = 0;
            g->position.y = 40.0f;
            const minsect_proc before = g->proc;
            frame();
            mDemo_frame(play());
            // Counts the entry into the talk process by comparing proc before and after the frame,
            // so a talk that spans many frames counts once.
            talks += (before != goki_talk_process && g->proc == goki_talk_process) ? 1 : 0;
        }
        place_player(280.0f, 700.0f, 0);
        player_speed(0.0f);
        frames(30);
    }
    // Three approaches in the same room give one talk. swork[4] keeps the fact that it has spoken,
    // so it must outlast the player's walk away.
    EXPECT_EQ(talks, 1);
    EXPECT_EQ(g->swork[4], 1);
}

TEST_F(InsectFloor, CockroachNamesItsDonorAndItsTalkEndsAtTheFirstContinue) {
    // Six bytes are copied from a seven-letter literal, so the stored name is its first six
    // letters with no terminator. The comparison below uses the same length.
    std::memcpy(Save_Get(private_info)[1].personal_id.player_name, "Orlaith", 6);
    // The display state decides the message. State 2 goes with the player record at index 1, whose
    // name must be filled in; 5 and 11 give the message without a name.
    struct Case {
        s32 state;
        s32 msg;
        bool named;
    } cases[] = {{2, 12196, true}, {5, 12197, false}, {11, 12197, false}};
    show(28, 1);
    build();
    for (const Case& c : cases) {
        show(28, c.state);
        room->talk_count = 3;  // a sign's list left from before
        room->talk_index = 1;
        Museum_insect* g = lone(28);
        // Fills the name slot with a known pattern, so the cases without a donor can prove that
        // the slot was not written.
        std::memset(win()->free_str[0].str, 'x', 6);
        mPlib_fake_force_speak_actor = &room->actor;
        place_player(g->position.x, g->position.z + 10.0f, 0);
        player_speed(1.2f);
        // Gives the talk request up to five frames to be accepted, holding the cockroach on the
        // floor meanwhile. The assertion after the loop catches a request that was not.
        for (s32 f = 0; f < 5 && !mDemo_Check(8, &room->actor); f++) {
            g->swork[1] = 0;
            g->position.y = 40.0f;
            frame();
            mDemo_frame(play());
        }
        ASSERT_TRUE(mDemo_Check(8, &room->actor)) << c.state;
        EXPECT_EQ(mDemo_Get_info()->msg_num, c.msg);
        EXPECT_EQ(std::memcmp(win()->free_str[0].str, c.named ? "Orlaith" : "xxxxxx", 6), 0);
        EXPECT_EQ(room->talk_count, 0);
        EXPECT_EQ(room->talk_index, 0);
        frame();
        EXPECT_TRUE(mDemo_Get_info()->listen_able);
        // Ends the running talk before the next case, which would otherwise find a demo already
        // active for the same actor.
        mDemo_Init(play());
        mPlib_fake_force_speak_actor = nullptr;
    }
}

// The wall turn: from a contact and a heading, the headings it may take.
struct WallCase {
    // flags holds the contact bit, heading the way the cockroach was going, and away the direction
    // that leads off the wall. The difference of the last two is taken without 16-bit wrapping:
    // heading 0x7000 against away 0x8000 is 28672 + 32768 = 61440, hence kind 2.
    u16 flags;
    s16 heading;
    s16 away;
    s32 kind;  // 0 straight in, 1 heading - away below 1, 2 above
};

TEST_F(InsectFloor, CockroachTurnsAwayFromTheWallItMet) {
    show(28, 1);
    build();
    Museum_insect* g = insect(28);
    const WallCase cases[] = {
        {0x02, static_cast<s16>(0xC000), 0x4000, 0},
        {0x02, 0x2000, 0x4000, 1},
        {0x02, 0x6000, 0x4000, 2},
        {0x04, 0x4000, static_cast<s16>(0xC000), 0},
        {0x04, static_cast<s16>(0x8000), static_cast<s16>(0xC000), 1},
        {0x08, static_cast<s16>(0x8000), 0, 0},
        {0x08, 0x3000, 0, 2},
        {0x10, 0, static_cast<s16>(0x8000), 0},
        {0x10, 0x7000, static_cast<s16>(0x8000), 2},
        {0x06, 0x4000, 0x4000, 1},  // the first contact wins
    };
    for (const WallCase& c : cases) {
        for (u32 seed = 1; seed <= 80; seed++) {
            // The draws the turn makes, replayed.
            sqrand(seed);
            const f32 r = fqrand();
            const f32 second = fqrand();
            // The turn's second draw is plain in kinds 1 and 2 but centred in kind 0, so the
            // sequence is replayed from the same seed with the first draw thrown away.
            sqrand(seed);
            fqrand();
            const f32 centred = fqrand2();
            s32 want;
            if (c.kind == 0) {
                // Straight in, half the draws spread around the away direction in steps of 0x1000:
                // a centred draw of 0.3 gives 2.4, cut to 2, so 0x2000. The other half split
                // evenly between a quarter turn to either side, along the wall.
                want = r >= 0.5f ? static_cast<s32>(8.0f * centred) * 0x1000 : (r >= 0.25f ? 0x4000 : -0x4000);
            } else if (c.kind == 1) {
                // Half the draws turn a quarter to the negative side. The rest start at +0x4000
                // and come back by 0 to 7 steps, so a second draw of 0.6 gives 4 steps and a turn
                // of 0. Kind 2 is the mirror image.
                want = r >= 0.5f ? 0x4000 - static_cast<s32>(8.0f * second) * 0x1000 : -0x4000;
            } else {
                want = r >= 0.5f ? -0x4000 + static_cast<s32>(8.0f * second) * 0x1000 : 0x4000;
            }
            // Seeded once more right before the call, so the function meets the very draws that
            // were used to work out want.
            sqrand(seed);
            g->flags = static_cast<u16>(1 | c.flags);
            g->angle.y = c.heading;
            goki_wall_hit_angle_corect(g);
            // The sum is cut to 16 bits before the comparison: away 0xC000 plus 0x4000 comes out
            // as heading 0.
            EXPECT_EQ(g->angle.y, static_cast<s16>(c.away + want))
                << std::hex << c.flags << " " << c.heading << " seed " << std::dec << seed;
        }
    }
    // With no contact bit set, the heading must come back unchanged.
    g->flags = 1;
    g->angle.y = 0x1234;
    goki_wall_hit_angle_corect(g);
    EXPECT_EQ(g->angle.y, 0x1234);
}

// Whether a crawler went through one of the two sign boards (walls between
// z 500 and 508) this frame.
bool crossed_sign(f32 z_before, const xyz_t& now) {
    // x is tested after the move and z on both sides of it. At x 170, going from z 499.8 to 500.3
    // enters a board from one face; from 508.2 to 507.9 enters from the other. At x 200 neither
    // counts, because that lies between the boards.
    const bool under = (now.x > 162.0f && now.x < 195.0f) || (now.x > 325.0f && now.x < 358.0f);
    return under && ((z_before <= 500.0f && now.z > 500.0f) || (z_before >= 508.0f && now.z < 508.0f));
}

// Whether a floor crawler is inside one of the floor's two blocks.
bool in_block(const xyz_t& p) {
    // The two blocks lean on opposite sides of the floor, and z 320 decides which x limits apply.
    // The point (60, 200) is free because that block starts at x 75, while (60, 400) is inside the
    // other one. Points exactly on an edge count as outside.
    const f32 left = p.z > 320.0f ? 0.0f : 75.0f;
    const f32 right = p.z > 320.0f ? 485.0f : 560.0f;
    if (!(p.x > left && p.x < right)) return false;
    return (p.z > 115.0f && p.z < 285.0f) || (p.z > 355.0f && p.z < 525.0f);
}

TEST_F(InsectFloor, CockroachStaysOnTheFloorAndOutOfTheBlocks) {
    show(28, 1);
    build();
    Museum_insect* g = insect(28);
    for (s32 f = 0; f < 10000; f++) {
        // A third of each 900 frames runs at 8, above the take-off limit of 7, so the bounds are
        // tested in flight as well as on the ground.
        wander(f, f % 900 < 300 ? 8.0f : 2.0f);
        frame();
        mDemo_frame(play());
        ASSERT_GE(g->position.x, 5.0f) << f;
        ASSERT_LE(g->position.x, 555.0f) << f;
        ASSERT_GE(g->position.z, 45.0f) << f;
        ASSERT_LE(g->position.z, 595.0f) << f;
        ASSERT_GE(g->position.y, 40.0f) << f;
        ASSERT_FALSE(in_block(g->position)) << f << " " << g->position.x << "," << g->position.z;
        // The wall turns add multiples of 0x1000, so a heading that starts on one of the sixteen
        // directions must stay on one.
        ASSERT_EQ(g->angle.y & 0x0FFF, 0) << f;  // one of sixteen directions
        ASSERT_TRUE(all_finite()) << f;
    }
}

TEST_F(InsectFloor, WoodlouseKeepsToItsRailAndTurnsBackAtTheEnds) {
    show(36, 1);
    build();
    Museum_insect* d = insect(36);
    // Arriving at an end point on a pass-through: it turns back.
    struct Case {
        s16 from, to, dir;
        s16 expect;
    } ends[] = {{1, 0, -1, 1}, {4, 5, 1, 4}, {2, 1, -1, 0}, {3, 4, 1, 5}};
    for (const Case& c : ends) {
        mi_dango_setupAction(d, 0, play());
        // Put right on its target point, so the next frame counts as an arrival and picks the next
        // target.
        d->position = dango_rail_pos[c.to];
        d->swork[1] = c.to;
        d->swork[3] = c.dir;
        d->swork[4] = static_cast<s16>(c.dir * 455);
        // Bit 0x04 marks the pass-through, in which the woodlouse carries on past a middle point:
        // from 2 to 1, the next target is 0. Only points 0 and 5 send it back.
        d->flags = static_cast<u16>(1 | 0x04);
        d->speed = 0.1f;
        d->timer = 100;
        d->angle.y = search_position_angleY(&dango_rail_pos[c.from], &dango_rail_pos[c.to]);
        frame();
        EXPECT_EQ(d->swork[1], c.expect) << c.from << "->" << c.to;
    }
    // At the ends the rule always leads back onto the rail.
    for (u32 seed = 1; seed <= 50; seed++) {
        for (s16 at : {0, 5}) {
            sqrand(seed);
            mi_dango_setupAction(d, 0, play());
            d->position = dango_rail_pos[at];
            d->swork[1] = at;
            // The direction points off the rail at both ends and the pass-through bit is clear, so
            // this tests the ordinary choice at a point. No seed may produce target -1 or 6.
            d->swork[3] = at == 0 ? -1 : 1;
            d->flags = 1;
            d->speed = 0.1f;
            d->timer = 100;
            frame();
            EXPECT_EQ(d->swork[1], at == 0 ? 1 : 4);
        }
    }
    // A long run: the target never leaves the rail.
    for (s32 f = 0; f < 10000; f++) {
        wander(f, 0.5f);
        frame();
        ASSERT_GE(d->swork[1], 0) << f;
        ASSERT_LE(d->swork[1], 5) << f;
        ASSERT_TRUE(all_finite()) << f;
    }
}

TEST_F(InsectFloor, WoodlouseTurnsInPlaceOnlyWhenItReverses) {
    show(36, 1);
    build();
    Museum_insect* d = insect(36);
    s32 reversals = 0, onward = 0;
    for (s16 dir : {1, -1}) {
        for (u32 n = 1; n <= 40; n++) {
            // The product wraps at 32 bits and spreads the small values of n over the whole seed
            // range. The factor is odd, so different n give different seeds.
            const u32 seed = n * 2654435761u;
            mi_dango_setupAction(d, 0, play());
            d->position = dango_rail_pos[2];
            d->swork[1] = 2;
            d->swork[3] = dir;
            d->swork[4] = static_cast<s16>(dir * 455);
            d->flags = 1;
            d->speed = 0.1f;
            d->timer = 100;
            d->swork[5] = 0;
            // Lines the body up with its wanted heading, so a turn seen after the frame belongs to
            // the new choice.
            d->angle.y = d->swork[2];
            sqrand(seed);
            const f32 r = fqrand();
            // Either way it keeps its direction in about 85 draws of 100, but the comparison is
            // phrased as moving up the rail. For dir -1 a draw of 0.5 is not above 0.85, so it
            // goes on down to point 1, which is no reversal.
            const bool forward = dir > 0 ? r > 0.15f : r > 0.85f;
            sqrand(seed);
            frame();
            EXPECT_EQ(d->swork[1], forward ? 3 : 1) << seed;
            EXPECT_EQ(d->swork[4], forward ? 455 : -455) << seed;
            const bool reversed = (forward ? 1 : -1) != dir;
            EXPECT_EQ(d->flags & 0x06, reversed ? 0x06 : 0) << seed;
            reversals += reversed ? 1 : 0;
            onward += reversed ? 0 : 1;
        }
    }
    EXPECT_GT(reversals, 0);
    EXPECT_GT(onward, 0);
    // Walking, it turns at most 455 a frame.
    for (s32 f = 0; f < 5000; f++) {
        const s16 before = d->angle.y;
        frame();
        // The cast takes the short way across the 16-bit wrap: from 32700 to -32600 is a turn of
        // 236, not -65300.
        const s32 turn = static_cast<s16>(d->angle.y - before);
        ASSERT_LE(turn, 455) << f;
        ASSERT_GE(turn, -455) << f;
    }
}

TEST_F(InsectFloor, ScaredWoodlouseHoldsItsCurl) {
    show(36, 1);
    build();
    Museum_insect* d = insect(36);
    player_speed(2.0f);
    s32 curled_at = -1;
    for (s32 f = 0; f < 3000; f++) {
        // A runner 50 away keeps adding 5 a frame.
        place_player(d->position.x, d->position.z + 50.0f, 0, 45.0f);
        frame();
        if (curled_at < 0 && d->swork[6] == 1) curled_at = f;
        // From the first curled frame on, it has to stay curled for the rest of the run, because
        // the runner keeps renewing the scare.
        if (curled_at >= 0) {
            ASSERT_EQ(mi_dango_action(d), 1) << f;
            ASSERT_EQ(d->swork[6], 1) << f;
            ASSERT_GE(d->timer, 0) << f;
        }
    }
    ASSERT_GE(curled_at, 0);
    // The player leaves: it uncurls and walks again.
    place_player(280.0f, 700.0f, 0);
    player_speed(0.0f);
    s32 f = 0;
    while (mi_dango_action(d) != 0 && f < 3000) {
        frame();
        f++;
    }
    EXPECT_EQ(mi_dango_action(d), 0);
    EXPECT_EQ(d->swork[6], 0);
    EXPECT_EQ(d->swork[5], 0);
    EXPECT_FLOAT_EQ(d->fwork[0], 1.0f);  // its length back after the wobble
    EXPECT_EQ(d->swork[7], -1);
}

TEST_F(InsectFloor, MoleCricketDigsUpRoamsAndDigsInNearItsBurrow) {
    show(33, 1);
    build();
    Museum_insect* o = insect(33);
    EXPECT_EQ(o->proc, okera_dig_wait_process);
    // Unseen and still in its burrow; its sound near a player.
    draw();
    EXPECT_EQ(calls_of(opaque(), act_m_mu_okera1T_model), 0);
    // The same record is drawn again with only its process changed, which shows that the process
    // decides whether it is seen. The waiting process is put back before the run goes on.
    o->proc = okera_normal_process;
    draw();
    EXPECT_EQ(calls_of(opaque(), act_m_mu_okera1T_model), 1);
    o->proc = okera_dig_wait_process;
    place_player(275.0f, 445.0f + 150.0f, 0);
    frame();
    EXPECT_EQ(sounds_of(68), 1);
    place_player(280.0f, 700.0f, 0);
    s32 digs_up = 0, digs_down = 0;
    s16 lowest_nod = 0;
    s32 out_since = -1;
    s16 cooldown = 0;
    for (s32 f = 0; f < 30000; f++) {
        const minsect_proc before = o->proc;
        const f32 y_before = o->position.y;
        const f32 z_before = o->position.z;
        // Effects pile up over the run, so the three muds of a dig-up are measured against the
        // count from just before the frame.
        const s32 muds = effects_of(84);
        frame();
        if (o->proc == okera_dig_wait_process) {
            // In its burrow it keeps still, whatever the checks would say.
            ASSERT_FLOAT_EQ(o->position.x, okera_base_pos.x);
            ASSERT_FLOAT_EQ(o->position.z, okera_base_pos.z);
        }
        if (before != okera_dig_up_process && o->proc == okera_dig_up_process) {
            digs_up++;
            ASSERT_EQ(effects_of(84), muds + 3);
        }
        if (before != okera_normal_process && o->proc == okera_normal_process) {
            out_since = f;
            // The wait before it may dig in again is read on the frame it starts to walk, as the
            // later check needs the full value and swork[2] may change after that.
            cooldown = o->swork[2];
            ASSERT_GE(cooldown, 300);
            ASSERT_LE(cooldown, 1800);
        }
        if (before == okera_normal_process && o->proc == okera_dig_down_process) {
            digs_down++;
            ASSERT_LT(search_position_distanceXZ(&o->position, &okera_base_pos), 35.0f) << f;
            ASSERT_GE(f - out_since, cooldown) << f;
        }
        // Both processes are compared, so the frame that starts the dig is left out and only
        // frames of real sinking are tested. 0x4000 is a quarter turn.
        if (before == okera_dig_down_process && o->proc == okera_dig_down_process && o->position.y != y_before) {
            ASSERT_EQ(o->angle.x, 0x4000) << f;  // it sinks nose down
        }
        if (o->proc == okera_normal_process && o->swork[4] < lowest_nod) lowest_nod = o->swork[4];
        // Sign crossings are checked only between two walking frames, which leaves out the moves
        // made while digging up or in.
        if (before == okera_normal_process && o->proc == okera_normal_process) {
            ASSERT_FALSE(crossed_sign(z_before, o->position)) << f;
        }
        if (o->proc == okera_normal_process || o->proc == okera_dig_up_process) {
            ASSERT_GE(o->position.x, 170.0f) << f;
            ASSERT_LE(o->position.x, 470.0f) << f;
            ASSERT_GE(o->position.z, 370.0f) << f;
            ASSERT_LE(o->position.z, 510.0f) << f;
            ASSERT_GE(o->position.y, 45.0f) << f;
        }
        ASSERT_TRUE(all_finite()) << f;
    }
    // The first dig-up comes from the starting burrow. A second one proves that it has walked, dug
    // in and come out again.
    EXPECT_GT(digs_up, 1);
    EXPECT_GT(digs_down, 0);
    EXPECT_EQ(lowest_nod, -1820);  // it nods as it walks
}

TEST_F(InsectFloor, MoleCricketsDigUpWithThreeMudsAndDigsDownWithOne) {
    show(33, 1);
    build();
    Museum_insect* o = insect(33);
    o->timer = 0;
    frame();
    frame();
    ASSERT_EQ(o->proc, okera_dig_up_process);
    ASSERT_EQ(effects_of(84), 3);
    for (s32 k = 0; k < 3; k++) {
        EXPECT_EQ(insect_room_rig::made[k].arg1, 0x4003 + k);
        EXPECT_EQ(insect_room_rig::made[k].priority, 2);
        EXPECT_EQ(insect_room_rig::made[k].requester, 0xFFFF);
    }
    okera_dig_down_process_init(o, play());
    // Cleared after the init, so made[0] is the first mud thrown by the frames that follow and not
    // one left from the dig-up.
    insect_room_rig::made.clear();
    frames(12);
    ASSERT_GE(effects_of(84), 1);
    EXPECT_FLOAT_EQ(insect_room_rig::made[0].pos.y, 45.0f);
    EXPECT_GE(insect_room_rig::made[0].arg1, 0x4003);
    EXPECT_LE(insect_room_rig::made[0].arg1, 0x4005);
}

}  // namespace

namespace {

// What each of these kinds draws: its body in the opaque list, its wings
// (or thread) where it has them, and a floor shadow where it has one.
class InsectDraws : public insect_room_rig::InsectRoom {};

TEST_F(InsectDraws, EachKindDrawsItsModelsAndShadow) {
    const s32 kinds[] = {4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 45, 19, 20, 22, 23, 43,
                         24, 25, 26, 32, 28, 33, 35, 36, 37};
    for (s32 k : kinds) show(k, 1);
    at_time(10 * 3600);
    build();
    // 71 from the spider in z and level with it in x, which is inside its drop distance of 100, so
    // it hangs in view with its thread.
    place_player(450.0f, 300.0f, 0);  // near the spider
    frames(30);
    Museum_insect* okera = insect(33);
    // The mole cricket is not drawn in its burrow, so it is forced into its walking process before
    // the draw.
    okera->proc = okera_normal_process;
    Museum_insect* goki = insect(28);
    goki->swork[2] = 1;  // wings open
    draw();
    const std::vector<Gfx> opa = opaque(), xlu = translucent();
    s32 shadows = 0;
    for (s32 k : kinds) {
        const Museum_insect* r = insect(k);
        // Index of the body model. The spider's is 1, while the bagworm and the woodlouse swap
        // bodies with their state, so the expected one is read from the record after the frames
        // have run.
        s32 body = 0;
        if (k == 37) body = 1;
        if (k == 35) body = r->swork[8] != 0 ? 1 : 0;
        if (k == 36) body = r->swork[6] != 0 ? 1 : 0;
        EXPECT_EQ(calls_of(opa, minsect_model(r, body)), 1) << k;
        // Kinds 4 to 8, 17 and 28 must show wings here; the others from 13 to 18 do so only while
        // swork[5] is set. Index 1 is the wing model for these kinds, though for others it is a
        // second body.
        const bool wings = (k >= 4 && k <= 8) || k == 17 || k == 28 || (k >= 13 && k <= 18 && r->swork[5] != 0);
        if (wings) {
            EXPECT_EQ(calls_of(xlu, minsect_model(r, 1)), 1) << k;
        }
        if (k == 35 || k == 37) {
            EXPECT_EQ(calls_of(opa, minsect_model(r, 2)), 1) << k;
        }
        // Ten in this set: six from 13 to 18, then 28, 33, 36 and 37. Kind 45 is drawn but adds no
        // shadow.
        shadows += ((k >= 13 && k <= 18) || k == 28 || k == 33 || k == 36 || k == 37) ? 1 : 0;
    }
    EXPECT_EQ(calls_of(shadow(), ef_shadow_insect_modelT), shadows);
    // The body's environment colour and each wing's white one.
    s32 env_body = 0, env_white = 0;
    // The first command word is cut to 32 bits before the comparison, because the field can be
    // wider than the command.
    for (const Gfx& g : opa) env_body += (static_cast<u32>(g.w0) == 0xFB000000u && g.w1 == 0x00FF9BFFu) ? 1 : 0;
    for (const Gfx& g : xlu) env_white += (static_cast<u32>(g.w0) == 0xFB000000u && g.w1 == 0xFFFFFFFFu) ? 1 : 0;
    EXPECT_GE(env_body, 15);
    // Seven is the number of kinds whose wings are certain to be drawn: 4 to 8, 17 and 28. More
    // appear when others have theirs open, so this is a lower limit.
    EXPECT_GE(env_white, 7);
}

}  // namespace
