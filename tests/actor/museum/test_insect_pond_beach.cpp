// The firefly and its lights, the mosquito and the pond insects, the ants
// and the dung beetle, and the crabs of the insect room.
#include "insect_room_rig.h"

#include "services/m_lib.h"

#include <algorithm>
#include <cmath>

using insect_room_rig::InsectRoom;

void genji_light_anime(Museum_insect* r);
void genji_light_make(Museum_insect* r, Game_play* play, s32 number);
void mi_genji_check_player(Museum_insect* r, Game_play* play);
void ari_alone_ct(Museum_insect* ant);
extern const xyz_t ari_rail_pos[3];
bool minsect_kani_area_check(s32 kind, f32 x, f32 z);
f32 mi_kani_get_pos_y(f32 x, f32 z);
extern const xyz_t amenbo_center_pos[2];
extern Gfx act_m_mu_kani1_model[], act_m_mu_kani2_model[], act_m_mu_yado_kara_model[], act_m_mu_amenbo_model[];
extern Gfx act_m_mu_gengoro_model[], act_m_mu_gengoro_surface_model[], act_m_mu_gengoro_dive_model[];
extern Gfx ef_shadow_insect_modelT[];

namespace {

// Each number is both the kind given to show and the index into room->insect, so a wrong value
// would quietly test another insect's record.
constexpr s32 FIREFLY = 27, MOSQUITO = 39, SKATER = 34, DIVER = 42, ANTS = 38, DUNG = 41;
constexpr s32 CRAB = 44, HERMIT = 46, COCONUT = 47;

// Counts records that hold a point light. A record without one has light at -1 and slot 0 is a
// real slot, so the test is >= 0. The firefly's own record sits in room->insect and its companions
// in genji_light, hence the two parts.
s32 held(const Museum_insect_actor* room) {
    s32 n = room->insect[FIREFLY].light >= 0 ? 1 : 0;
    for (const Museum_insect& l : room->genji_light) n += l.light >= 0 ? 1 : 0;
    return n;
}

}  // namespace

// ---- the firefly -------------------------------------------------------------------------------

class RoomFirefly : public InsectRoom {};

// swork[0] is the frame in a 180-frame pulse, swork[1] and swork[2] the pair of lists to blend,
// swork[3] the blend. Each stretch of 30 frames moves the blend by 8.5 a frame, cut to a whole
// number: t = 15 gives 255 - 127.5, so 127. From t = 90 on it rises instead and the pairs come
// back in reverse, so t = 119 gives 246.
TEST_F(RoomFirefly, GlowPulseTable) {
    Museum_insect r{};
    // Zeroed storage would leave light at 0, which is a real slot number, so "none" has to be
    // written by hand.
    r.light = -1;
    const struct {
        s16 t, a, b, fade;
    } cases[] = {
        {0, 0, 1, 255},   {15, 0, 1, 127},   {29, 0, 1, 8},     {30, 1, 2, 255}, {59, 1, 2, 8},
        {60, 2, 3, 255},  {90, 2, 3, 0},     {119, 2, 3, 246},  {120, 1, 2, 0},  {150, 0, 1, 0},
        {179, 0, 1, 246},
    };
    for (const auto& c : cases) {
        r.swork[0] = c.t;
        genji_light_anime(&r);
        EXPECT_EQ(r.swork[1], c.a) << c.t;
        EXPECT_EQ(r.swork[2], c.b) << c.t;
        EXPECT_EQ(r.swork[3], c.fade) << c.t;
        EXPECT_EQ(r.swork[0], c.t + 1);
    }
    r.swork[0] = 180;
    // A marker that no case yields: if the wrapping frame chose lists as well, the 9 would be
    // gone.
    r.swork[1] = 9;
    genji_light_anime(&r);
    EXPECT_EQ(r.swork[0], 1) << "back to 0, then one on";
    EXPECT_EQ(r.swork[1], 9) << "the lists untouched";
}

TEST_F(RoomFirefly, PointLightWithin160AndGivenBackOnceDark) {
    build();
    Museum_insect r{};
    r.light = -1;
    r.position = {100.0f, 40.0f, 100.0f};
    // Same z, so the distance is exactly 160. This fixes the limit as inclusive, and the later
    // 160.01 is just past it.
    place_player(100.0f + 160.0f, 100.0f, 0);
    // The player check sets the target power in swork[6]. The anime step then moves swork[5]
    // toward it and takes or frees the slot, so the two run as a pair, in this order, each frame.
    mi_genji_check_player(&r, play());
    genji_light_anime(&r);
    ASSERT_GE(r.light, 0) << "160 is within reach";
    EXPECT_EQ(r.swork[6], 150);
    EXPECT_EQ(r.swork[5], 3) << "the power rises 3 a frame";
    // From 3, another 49 rounds reach 150 at 3 a frame. The remaining 11 would show an overshoot.
    for (s32 i = 0; i < 60; i++) {
        mi_genji_check_player(&r, play());
        genji_light_anime(&r);
    }
    EXPECT_EQ(r.swork[5], 150) << "held at the target";
    place_player(100.0f + 160.01f, 100.0f, 0);
    s32 frames_lit = 0;
    // The cap of 100 turns a light that is never given back into a failed check instead of an
    // endless loop.
    while (r.light >= 0 && frames_lit < 100) {
        mi_genji_check_player(&r, play());
        genji_light_anime(&r);
        frames_lit++;
    }
    EXPECT_EQ(r.light, -1);
    EXPECT_EQ(frames_lit, 51) << "50 frames to run the power down, given back on the next";
    EXPECT_EQ(free_lights(), 4);
}

TEST_F(RoomFirefly, NeverMoreThanFourLightsAndAllGivenBackAfterTheNight) {
    show(FIREFLY, 1);
    at_time(22 * 3600);
    build();
    place_player(306.0f, 202.0f, 0, 60.0f);
    s32 most = 0, companions = 0;
    for (s32 f = 0; f < 6000; f++) {
        frame();
        const s32 n = held(room);
        // Two separate counts are compared each frame, so a slot that is taken and then forgotten,
        // or freed while a record still names it, fails on the frame where it happens.
        ASSERT_EQ(n, 4 - free_lights()) << "frame " << f << ": every light taken is a record's";
        most = std::max(most, n);
        s32 present = 0;
        // Companions are counted apart from lights because there are six of them and four slots:
        // with all six present, at least two must go without a light.
        for (const Museum_insect& l : room->genji_light) present += (l.flags & MINSECT_FLAG_PRESENT) ? 1 : 0;
        companions = std::max(companions, present);
    }
    EXPECT_EQ(most, 4);
    EXPECT_EQ(companions, 6);
    for (const Museum_insect& l : room->genji_light) {
        // A record that is not present has no meaningful place in the room, so its position is
        // left out.
        if (l.flags & MINSECT_FLAG_PRESENT) {
            EXPECT_GE(l.position.x, 10.0f);
            EXPECT_LE(l.position.x, 550.0f);
        }
    }
    at_time(12 * 3600);
    // The companions need time to go after the clock moves to noon. The checks that follow want
    // flags at exactly 0, not just the present bit cleared.
    for (s32 f = 0; f < 12000; f++) frame();
    for (const Museum_insect& l : room->genji_light) EXPECT_EQ(l.flags, 0) << "every light left";
    EXPECT_EQ(insect(FIREFLY)->frame, 0.0f);
    EXPECT_EQ(free_lights(), 4) << "all given back";
    EXPECT_TRUE(all_finite());
}

TEST_F(RoomFirefly, LeavingTheRoomGivesItsLightsBack) {
    show(FIREFLY, 1);
    at_time(22 * 3600);
    build();
    place_player(306.0f, 202.0f, 0, 60.0f);
    // Stops on the first frame with all four slots taken, so the room is ended while its records
    // still hold them.
    for (s32 f = 0; f < 6000 && free_lights() > 0; f++) frame();
    ASSERT_EQ(free_lights(), 0) << "four lights held";
    // Out of the room: its end.
    Museum_Insect_Actor_dt(&room->actor, play());
    const xyz_t at{0, 0, 0};
    // Getting slot 0 shows that it is free again. The reservation is cancelled at once so that
    // nothing stays taken after the test.
    const s32 first = mEnv_ReservePointLight(play(), &at, 0, 0, 0, 0);
    EXPECT_EQ(first, 0) << "the next room reserves slot 0";
    mEnv_CancelReservedPointLight(first, play());
}

TEST_F(RoomFirefly, AllSixOutAndActiveTheCountdownHolds) {
    show(FIREFLY, 1);
    at_time(22 * 3600);
    build();
    // Makes all six by hand, with numbers 1 to 6, instead of waiting for them to come out one by
    // one.
    for (s32 i = 0; i < MINSECT_GENJI_LIGHT_NUM; i++) genji_light_make(&room->genji_light[i], play(), i + 1);
    Museum_insect* f = insect(FIREFLY);
    f->timer = 50;
    // A running countdown would go from 50 to 10 in these 40 frames. It must stand still while no
    // companion is missing.
    frames(40);
    EXPECT_EQ(f->timer, 50);
    for (const Museum_insect& l : room->genji_light) EXPECT_EQ(l.flags & MINSECT_FLAG_FADING, 0);
}

// ---- the mosquito and the pond insects ------------------------------------------------------------

class RoomMosquito : public InsectRoom {};

TEST_F(RoomMosquito, StingsOnlyOutsideATalkAsksEveryFrameUntilStung) {
    show(MOSQUITO, 1);
    show(0, 1);
    at_time(12 * 3600);
    build();
    Museum_insect* m = insect(MOSQUITO);
    m->position = {200.0f, 80.0f, 300.0f};
    // Puts the record straight into the stage before the sting. swork[2] goes from 1 to 2 once the
    // player has been stung.
    m->swork[2] = 1;
    m->timer = 500;
    m->speed = 0.0f;
    place_player(205.0f, 300.0f, 0);
    mPlib_fake_force_speak_actor = &room->actor;
    mDemo_Request(8, &room->actor, nullptr);
    // The request is only taken up when the demo code runs a frame, so the check has to come after
    // this call.
    mDemo_frame(play());
    ASSERT_TRUE(mDemo_Check(8, &room->actor));
    for (s32 i = 0; i < 3; i++) step(m);
    EXPECT_EQ(sounds_of(106), 0) << "no sting while the room's talk runs";
    EXPECT_EQ(insect_rig::player_fake.sting_requests, 0);
    // Ends the talk and changes nothing on the mosquito, so the stings that follow can only come
    // from the talk being over.
    mDemo_Init(play());
    for (s32 i = 0; i < 3; i++) {
        // Put back before each step, 5 units from the player in x, so that its own flight cannot
        // carry it out of reach and spoil the count.
        m->position = {200.0f, 80.0f, 300.0f};
        step(m);
    }
    EXPECT_EQ(sounds_of(106), 3);
    EXPECT_EQ(insect_rig::player_fake.sting_requests, 3) << "asked every frame";
    // The fake player now reports the sting as taken. The next step sees this and finishes without
    // another sound or request, so the count stays at 3.
    insect_rig::player_fake.stung = true;
    m->position = {200.0f, 80.0f, 300.0f};
    step(m);
    EXPECT_EQ(m->swork[2], 2) << "done";
    for (s32 i = 0; i < 20; i++) {
        m->position = {200.0f, 80.0f, 300.0f};
        step(m);
    }
    EXPECT_EQ(sounds_of(106), 3) << "it never stings again";
}

TEST_F(RoomMosquito, StaysOverTheRoom) {
    show(MOSQUITO, 1);
    build();
    place_player(500.0f, 650.0f, 0);
    Museum_insect* m = insect(MOSQUITO);
    for (s32 f = 0; f < 10000; f++) {
        step(m);
        ASSERT_GE(m->position.x, 10.0f);
        ASSERT_LE(m->position.x, 550.0f);
        ASSERT_LE(m->position.z, 600.0f);
        // The wing frame lives in the half-open range from 1 to 3: 1 may occur, 3 may not.
        ASSERT_GE(m->frame, 1.0f);
        ASSERT_LT(m->frame, 3.0f);
    }
    EXPECT_TRUE(all_finite());
}

class RoomPond : public InsectRoom {};

TEST_F(RoomPond, AnEdgeStopsAndMirrorsTheHeading) {
    show(SKATER, 1);
    show(DIVER, 1);
    at_time(12 * 3600);
    build();
    // Both kinds follow the same edge rule, each around its own centre: entry 0 for the skater,
    // entry 1 for the diver.
    for (s32 kind : {SKATER, DIVER}) {
        Museum_insect* r = insect(kind);
        const xyz_t c = amenbo_center_pos[kind == DIVER ? 1 : 0];
        EXPECT_EQ(r->position.x, c.x);
        r->position = {c.x + 16.0f, c.y, c.z};
        // 0x3000 is 67.5 degrees, so a step of 1 adds about 0.92 to x. From 16 that would pass
        // 16.5: the position is held at the edge, the speed drops to 0 and the new heading goes to
        // swork[0]. Negating the angle turns x around and keeps z.
        r->angle.y = 0x3000;
        r->speed = 1.0f;
        step(r);
        EXPECT_EQ(r->position.x, c.x + 16.5f) << kind;
        EXPECT_EQ(r->speed, 0.0f);
        EXPECT_EQ(r->swork[0], static_cast<s16>(-0x3000));
        r->position = {c.x, c.y, c.z - 24.9f};
        // 0x9000 points to negative z, so -24.9 would become about -25.8 and is held at -25. At a
        // z edge the heading is taken from 0x8000, which gives -0x1000: z is turned around and x
        // keeps its sign.
        r->angle.y = static_cast<s16>(0x9000);
        r->speed = 1.0f;
        step(r);
        EXPECT_EQ(r->position.z, c.z - 25.0f) << kind;
        EXPECT_EQ(r->swork[0], static_cast<s16>(0x8000 - 0x9000));
    }
    for (s32 f = 0; f < 10000; f++) {
        frame();
        for (s32 kind : {SKATER, DIVER}) {
            const xyz_t c = amenbo_center_pos[kind == DIVER ? 1 : 0];
            ASSERT_LE(std::fabs(insect(kind)->position.x - c.x), 16.5f);
            ASSERT_LE(std::fabs(insect(kind)->position.z - c.z), 25.0f);
        }
    }
    EXPECT_GT(effects_of(69), 20) << "ripples at the kicks";
    EXPECT_GT(sounds_of(1146), 3) << "the diving beetle surfaces";
}

TEST_F(RoomPond, RestingWaitsUpTo600FramesBetweenKicks) {
    show(SKATER, 1);
    for (s32 hour : {12, 22}) {
        at_time(hour * 3600);
        build();
        Museum_insect* r = insect(SKATER);
        s32 longest = 0, still = 0;
        for (s32 f = 0; f < 20000; f++) {
            step(r);
            // Length of the current run of frames without speed. A single moving frame sets it
            // back to 0, so longest is the longest unbroken wait.
            still = r->speed <= 0.0f ? still + 1 : 0;
            longest = std::max(longest, still);
        }
        if (hour == 12) {
            EXPECT_LT(longest, 90) << "active: up to 60 frames and the turn";
        } else {
            EXPECT_GT(longest, 300) << "resting: up to 600";
            EXPECT_LT(longest, 700);
        }
        // Each hour builds its own room, so this one has to be removed before the next pass builds
        // again.
        Actor_delete(&room->actor);
    }
}

TEST_F(RoomPond, DiverOpaqueOnlyAtTheSurface) {
    show(DIVER, 1);
    build();
    Museum_insect* r = insect(DIVER);
    // Visibility of 100 with phase 0 gives the opaque surface model alone. At 99 the body already
    // moves to the translucent list. The dive model follows the phase and not the visibility: 99
    // gives none in phase 0 and one in phase 1.
    const struct {
        f32 visibility;
        s16 phase;
        s32 opa_surface, xlu_body, xlu_dive;
    } cases[] = {{100.0f, 0, 1, 0, 0}, {99.0f, 0, 0, 1, 0}, {99.0f, 1, 0, 1, 1}, {0.0f, 1, 0, 1, 1}};
    for (const auto& c : cases) {
        r->fwork[0] = c.visibility;
        r->swork[3] = c.phase;
        draw();
        EXPECT_EQ(calls_of(opaque(), act_m_mu_gengoro_surface_model), c.opa_surface) << c.visibility;
        EXPECT_EQ(calls_of(translucent(), act_m_mu_gengoro_model), c.xlu_body) << c.visibility;
        EXPECT_EQ(calls_of(translucent(), act_m_mu_gengoro_dive_model), c.xlu_dive) << c.visibility;
    }
}

// ---- ants and the dung beetle ---------------------------------------------------------------------

class RoomAnts : public InsectRoom {};

TEST_F(RoomAnts, AtMostFifteenOnTheTrail) {
    show(ANTS, 1);
    build();
    s32 most = 0;
    for (s32 f = 0; f < 10000; f++) {
        frame();
        s32 n = 0;
        for (const Museum_insect& a : room->ari) {
            if ((a.flags & MINSECT_FLAG_PRESENT) == 0) continue;
            n++;
            // The trail spans x 217 to 347 and z -14 to 10. An ant may walk up to 2.5 to the side,
            // which is allowed for in z only, while x gets just a rounding margin.
            ASSERT_GE(a.position.x, 217.0f - 0.01f);
            ASSERT_LE(a.position.x, 347.0f + 0.01f);
            ASSERT_GE(a.position.z, -14.0f - 2.5f);
            ASSERT_LE(a.position.z, 10.0f + 2.5f);
            ASSERT_EQ(a.scale, insect(ANTS)->scale);
        }
        most = std::max(most, n);
    }
    // An exact match, so the trail must really fill up as well as stay within its limit.
    EXPECT_EQ(most, 15);
}

TEST_F(RoomAnts, TwoOfThreeStartAtTheFirstPoint) {
    build();
    s32 first = 0;
    constexpr s32 N = 3000;
    for (s32 i = 0; i < N; i++) {
        Museum_insect a{};
        ari_alone_ct(&a);
        // With three rail points the middle one is next from either end, so the target is 1
        // whichever way the ant walks. Only the direction in swork[2] differs: 1 from the first
        // point, -1 from the other end.
        ASSERT_EQ(a.swork[0], 1);
        const bool at0 = a.position.x == ari_rail_pos[0].x;
        EXPECT_EQ(a.swork[2], at0 ? 1 : -1);
        first += at0 ? 1 : 0;
        ASSERT_LE(std::fabs(a.fwork[1]), 2.5f);
        ASSERT_GE(a.timer, 40);
        ASSERT_LT(a.timer, 1200);
    }
    // Over 3000 draws a share of 2/3 has a standard deviation of about 0.0086, so 0.03 leaves some
    // three and a half deviations for chance.
    EXPECT_NEAR(static_cast<f32>(first) / N, 2.0f / 3.0f, 0.03f);
}

TEST_F(RoomAnts, TheDungBeetlesBallRunsOnItsEllipse) {
    show(DUNG, 1);
    at_time(22 * 3600);
    build();
    Museum_insect* r = insect(DUNG);
    f32 first_steps = 0.0f;
    for (s32 f = 0; f < 3000; f++) {
        const s16 orbit = r->swork[4];
        frame();
        // The difference is cut back to s16 before abs, so an orbit angle that wraps past 0x7FFF
        // still counts as a small step.
        if (f < 5) first_steps += std::abs(static_cast<s16>(r->swork[4] - orbit));
        const f32 w = r->swork[8];
        // The ellipse has half axes of 74 and 59 around (320, 200), and its centre itself circles
        // by 2 units at angle swork[8]. That shift has to come off first, or the squares would not
        // add up to 1.
        const f32 ex = (r->sub_position.x - 320.0f - 2.0f * cos_s(static_cast<s16>(w))) / 74.0f;
        const f32 ez = (r->sub_position.z - 200.0f - 2.0f * sin_s(static_cast<s16>(w))) / 59.0f;
        if (f > 0) {
            ASSERT_NEAR(ex * ex + ez * ez, 1.0f, 0.01f) << f;
            // The beetle is kept a fixed 15 units from its ball, so its position follows from the
            // ball's.
            ASSERT_NEAR(search_position_distanceXZ(&r->position, &r->sub_position), 15.0f, 0.01f);
            // Head down by 50 degrees, rocking up to 1536 more.
            ASSERT_LE(r->angle.x, -9102);
            ASSERT_GE(r->angle.x, -9102 - 1536);
        }
    }
    EXPECT_LT(first_steps, 5 * 9) << "the pace eases in";
    EXPECT_TRUE(all_finite());
}

// ---- crabs ----------------------------------------------------------------------------------------

class RoomCrabs : public InsectRoom {};

TEST_F(RoomCrabs, EachInItsAreaTheCoconutCrabNeverReverses) {
    for (s32 k : {CRAB, HERMIT, COCONUT}) show(k, 1);
    at_time(12 * 3600);
    build();
    bool flipped[3] = {false, false, false};
    for (s32 f = 0; f < 10000; f++) {
        frame();
        for (s32 i = 0; i < 3; i++) {
            const Museum_insect* r = insect(i == 0 ? CRAB : (i == 1 ? HERMIT : COCONUT));
            // swork[4] is 1 while a crab goes forward. One frame with another value is remembered
            // for the whole run.
            flipped[i] = flipped[i] || r->swork[4] != 1;
            // Inside, or just out by this frame's step or a push, and back next frame.
            const bool in = minsect_kani_area_check(i == 2 ? 2 : 0, r->sub_position.x, r->sub_position.z);
            ASSERT_TRUE(in) << i << " frame " << f;
            // The coconut crab is left out: its height is not compared with the beach slope.
            if (i != 2) {
                ASSERT_NEAR(r->position.y, mi_kani_get_pos_y(r->position.x, r->position.z), 0.5f);
            }
        }
    }
    EXPECT_TRUE(flipped[0]);
    EXPECT_TRUE(flipped[1]);
    EXPECT_FALSE(flipped[2]);
    EXPECT_GT(effects_of(84), 0) << "the crab dug in";
    EXPECT_TRUE(all_finite());
}

TEST_F(RoomCrabs, AreaCheckAndBeachHeight) {
    // Kind 0 is the beach area shared by the crab and the hermit crab, kind 2 the coconut crab's.
    // The points lie in pairs on both sides of a border, such as z 390 and 380 at x 97.
    const struct {
        s32 kind;
        f32 x, z;
        bool in;
    } cases[] = {{0, 72, 432, true}, {0, 97, 390, true}, {0, 97, 380, false}, {0, 20, 457, false},
                 {2, 10, 400, true}, {2, 4, 400, false},  {2, 60, 440, false}};
    for (const auto& c : cases) EXPECT_EQ(minsect_kani_area_check(c.kind, c.x, c.z), c.in) << c.x << " " << c.z;
    EXPECT_NEAR(mi_kani_get_pos_y(27, 457), 48.0f, 0.001f);
    // Going 20 further along both x and z lowers the beach by 20, from 48 to 28.
    EXPECT_NEAR(mi_kani_get_pos_y(47, 477), 28.0f, 0.001f);
}

TEST_F(RoomCrabs, BuriedCrabsDrawNoBodyOrShadow) {
    show(CRAB, 1);
    build();
    Museum_insect* r = insect(CRAB);
    // Depth is negative below the sand. The shadow is still drawn at exactly -2 and gone just
    // below it, while the body is drawn down to -12.99 and gone at exactly -13.
    const struct {
        f32 depth;
        s32 body, shadow;
    } cases[] = {{0.0f, 1, 1}, {-2.0f, 1, 1}, {-2.01f, 1, 0}, {-13.0f, 0, 0}, {-12.99f, 1, 0}};
    for (const auto& c : cases) {
        r->fwork[0] = c.depth;
        r->swork[2] = 0;
        draw();
        EXPECT_EQ(calls_of(opaque(), act_m_mu_kani1_model), c.body) << c.depth;
        EXPECT_EQ(calls_of(shadow(), ef_shadow_insect_modelT), c.shadow) << c.depth;
    }
}

TEST_F(RoomCrabs, TheHermitCrabLeavesItsWaitOnlyOutOfItsShell) {
    show(HERMIT, 1);
    at_time(12 * 3600);
    build();
    Museum_insect* r = insect(HERMIT);
    r->timer = 10;
    for (s32 i = 0; i < 11; i++) step(r);
    EXPECT_LT(r->fwork[1], 0.5f) << "drawn in while it waits";
    // The state is known only by its function pointer, so the waiting one is kept here to notice
    // when it changes.
    const auto wait = r->proc;
    step(r);
    // Twelve steps from 10 would reach -2 if the count ran on. It stops at -1 and the state stays
    // until the crab is out.
    EXPECT_EQ(r->timer, -1);
    EXPECT_EQ(r->proc, wait) << "still coming out";
    s32 n = 0;
    while (r->proc == wait && n < 200) {
        step(r);
        n++;
    }
    EXPECT_NE(r->proc, wait);
    // fwork[1] is how far the crab is out of its shell, 1 being fully out. The wait ends a little
    // short of 1, hence the tolerance.
    EXPECT_NEAR(r->fwork[1], 1.0f, 0.011f);
    draw();
    EXPECT_EQ(calls_of(opaque(), act_m_mu_yado_kara_model), 1) << "its shell";
}
