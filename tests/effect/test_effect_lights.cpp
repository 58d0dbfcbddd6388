// Vehicle, statue, flash and room lights: the stars' throb, the sparkle
// spiral, the room flashes, the sliding projectile's walls and the tent
// lamp's hours.
#include "effect_scene.h"

using namespace effect_test;

s16 eTL_GetNiceSwitchStat(void);

namespace {

// Copies the matching requests in the order they were made, so front and back are the earliest and
// latest, and the copies outlive a later clear of the list.
std::vector<Request> of(s32 kind) {
    std::vector<Request> out;
    for (const Request& r : requests())
        if (r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace

TEST_F(PlainFieldScene, StarsThrobToTheirPeakAtTwelve) {
    struct Case {
        // For kind 101 the peak drops by 0.001 for each step of arg_a from 0 to 3, and the
        // out-of-range -4 gets the same 0.009 as 3.
        s16 kind, arg_a;
        f32 peak;
    } cases[] = {{92, 0, 0.015f}, {101, 0, 0.012f}, {101, 1, 0.011f}, {101, 2, 0.010f}, {101, 3, 0.009f}, {101, -4, 0.009f}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_Effect* e = make(c.kind, {1300, 40, 1300}, 1, 65535, c.arg_a, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timer, 24);
        frame();  // mv saw timer 24
        EXPECT_FLOAT_EQ(e->scale.x, 0.0f) << c.kind;
        // Twelve more updates after the first bring the timer the move sees from 24 down to 12.
        for (s32 i = 1; i < 13; i++) frame();  // mv saw 12
        EXPECT_FLOAT_EQ(e->scale.x, c.peak) << c.kind << " " << c.arg_a;
        // This makes 23 frames, the last on which the star still exists.
        for (s32 i = 13; i < 23; i++) frame();
        EXPECT_NE(first_of(c.kind), nullptr);
        frame();
        EXPECT_EQ(first_of(c.kind), nullptr) << "24 frames";
    }
}

TEST_F(PlainFieldScene, TheVehicleSpraysTenStarsAroundItsBody) {
    eEC_request(90, {1300, 0, 1300}, 1, 0, game(), 65535, 0, 0);
    for (s32 i = 0; i < 42; i++) frame();
    const auto stars = of(92);
    EXPECT_EQ(stars.size(), 10u);
    for (const Request& r : stars) {
        // The spray starts 50 to the side of the vehicle. Stars may lie from 10 behind that point
        // to 100 past it, always on the plane 50 in front.
        EXPECT_GE(r.pos.x, 1300 - 50 - 10.0f);
        EXPECT_LE(r.pos.x, 1300 - 50 + 100.0f);
        EXPECT_FLOAT_EQ(r.pos.z, 1350.0f);
        EXPECT_GE(r.pos.y, 10.0f);
    }
    EXPECT_EQ(first_of(90), nullptr);
}

TEST_F(PlainFieldScene, TheChangeOfClothesWindsThirtySparklesUp) {
    play_->frame_counter = 0;
    eEC_request(85, {1300, 40, 1300}, 1, 0, game(), 65535, 0, 0);
    for (s32 i = 0; i < 60; i++) frame();
    const auto sparks = of(86);
    // Thirty sparkles in 60 frames come to one every second frame; the counter is zeroed above so
    // that the run starts on a known frame.
    ASSERT_EQ(sparks.size(), 30u);
    EXPECT_NEAR(sparks.front().pos.y, 40.0f - 25.0f, 2.6f) << "from 25 below";
    EXPECT_GT(sparks.back().pos.y, 40.0f + 5.0f) << "climbing to 10 above";
    // The player's sparkle (arg_a 0) sinks; a take-out one (1) stands beside.
    eEC_InitEffectControlWork();
    // The player's sparkle carries a small downward pull. The take-out one below has none, and is
    // moved by (-20, 35, 20) from where it was asked for.
    eEC_Effect* sinking = make(86, {0, 0, 0}, 1, 65535, 0, 0);
    EXPECT_FLOAT_EQ(sinking->acceleration.y, -0.025f);
    eEC_InitEffectControlWork();
    eEC_request(86, {1300, 0, 1300}, 1, 0, game(), 65535, 1, 0);
    ASSERT_NE(first_of(86), nullptr);
    EXPECT_TRUE(near(first_of(86)->position, {1300 - 20, 35, 1320}));
    EXPECT_FLOAT_EQ(first_of(86)->acceleration.y, 0.0f);
}

TEST_F(PlainFieldScene, RoomFlashesComeEveryEighthFrameInARoom) {
    for (s32 room : {20, 7}) {
        eEC_InitEffectControlWork();
        requests().clear();
        scene(room);
        eEC_request(121, {0, 0, 0}, 1, 0, game(), 65535, 0, 0);
        for (s32 i = 0; i < 240; i++) frame();
        const auto flashes = of(120);
        if (room == 7) {
            EXPECT_TRUE(flashes.empty()) << "no room, no flashes";
            continue;
        }
        // 240 frames at one flash every eighth give 30.
        ASSERT_EQ(flashes.size(), 30u);
        for (size_t i = 0; i < flashes.size(); i++) {
            // The argument alternates 0, 1, 0, 1 from the first flash on.
            EXPECT_EQ(flashes[i].arg_a, static_cast<s16>(i & 1));
            EXPECT_GE(flashes[i].pos.x, 40.0f);
            EXPECT_LE(flashes[i].pos.x, 40.0f + 4 * 40.0f);
            EXPECT_FLOAT_EQ(flashes[i].pos.z, 43.0f);
        }
    }
    scene(0);
}

TEST_F(PlainFieldScene, TheProjectileStopsAtTheRoomsWalls) {
    scene(20);  // width 4: x 40-200, z 40-360
    place_player({100, 0, 100});
    // 10 from the max-z wall heading +z: ends at once, silently.
    sounds().clear();
    // Yaw 0 heads along +z. At z 350 the wall at 360 is only 10 away, so the timer is already 0
    // when the effect has been made.
    eEC_Effect* e = make(122, {100, 30, 350}, 1, 65535, 0, 0);
    EXPECT_EQ(e->timer, 0);
    EXPECT_TRUE(sounds().empty());
    frame();
    EXPECT_EQ(first_of(122), nullptr);
    // Heading -x 30 from the min-x wall: its sound, slowed at 16, gone past 40.
    eEC_InitEffectControlWork();
    sounds().clear();
    // 49152 is three quarters of a turn, which heads along -x; as a signed 16-bit value it is
    // -16384.
    eEC_request(122, {70, 30, 100}, 1, static_cast<s16>(49152), game(), 65535, 0, 0);
    e = first_of(122);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 0x44F);
    std::vector<f32> xs;
    // The cap of 40 frames keeps the loop finite if the projectile never ends; the last check then
    // fails instead of hanging.
    while (first_of(122) != nullptr && xs.size() < 40) {
        frame();
        xs.push_back(e->position.x);
    }
    EXPECT_NEAR(xs[0], 68.0f, 1e-3f);
    // Seven steps of 2 from 70 reach 56, exactly 16 from the wall at 40. The next step is still 2,
    // and the halved step of 1 first shows between 54 and 53.
    EXPECT_NEAR(xs[6], 56.0f, 1e-3f) << "2 a frame while far";
    EXPECT_NEAR(xs[7], 54.0f, 1e-3f) << "within 16: halved once";
    EXPECT_NEAR(xs[8], 53.0f, 1e-3f);
    EXPECT_LT(xs.back(), 40.0f);
    EXPECT_EQ(first_of(122), nullptr);
    scene(0);
}

TEST_F(PlainFieldScene, TheTentLampFollowsTheHours) {
    // The lit span runs past midnight, so second 0 is on although it is a smaller number than
    // 18:00. The edges are tested one second apart.
    struct Case {
        s32 sec;
        s16 on;
    } cases[] = {{17 * 3600 + 59 * 60 + 59, 0}, {18 * 3600, 1}, {4 * 3600 + 59 * 60 + 59, 1}, {5 * 3600, 0},
                 {12 * 3600, 0}, {0, 1}};
    for (const Case& c : cases) {
        time_of_day(c.sec);
        EXPECT_EQ(eTL_GetNiceSwitchStat(), c.on) << c.sec;
    }
    time_of_day(18 * 3600);
    eEC_Effect* lamp = make(119, {0, 0, 0}, 3, 65535);
    // A lamp made during lit hours starts at full strength and does not fade in.
    EXPECT_FLOAT_EQ(lamp->offset.x, 1.0f);
    time_of_day(12 * 3600);
    frame();
    EXPECT_NEAR(lamp->offset.x, 1.0f - 0.015f, 1e-6f) << "1.5 % of the gap a frame";
    // After about 500 frames, 0.985 to that power leaves roughly 0.0005 of the light, well under
    // the 0.01 allowed.
    for (s32 i = 0; i < 500; i++) frame();
    EXPECT_EQ(first_of(119), lamp) << "it keeps itself alive";
    EXPECT_LT(lamp->offset.x, 0.01f);
}
