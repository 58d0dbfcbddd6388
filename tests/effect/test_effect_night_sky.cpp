// The night sky over the pool: star intervals by the clock, the star's
// sparkle, and the moon images' drift and visibility.
#include "effect_scene.h"

#include "field/m_field_info.h"

using namespace effect_test;

f32 eShooting_AdjustValue(f32 from, f32 to, s32 now, s32 start, s32 end);
s32 eShootingSet_GetFrame_MakeNextShooting(void);
xyz_t eNight15Moon_GetNowMoonPos(xyz_t p);

namespace {

// Lays out a 7 by 10 block field whose block (3, 4) is the pool, with the camera looking at its
// middle. The block kinds live in a global table, so a copy is kept and put back afterwards.
class NightScene : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        field_->kind(3, 4, 0x8000);
        std::memcpy(saved_kinds_, mFI_town_block_kind, sizeof(saved_kinds_));
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        // The table runs row by row, 7 blocks a row: block (3, 4) is entry 4 * 7 + 3 = 31. It must
        // name the same block as the field builder above.
        mFI_town_block_kind[4 * 7 + 3] = 0x8000;
        place_player(kPool);
        camera(0, kPool, {kPool.x, 200, kPool.z + 400});
        build();
        record_requests();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the base scene is torn down while the field still exists.
        EffectScene::TearDown();
        field_.reset();
        std::memcpy(mFI_town_block_kind, saved_kinds_, sizeof(saved_kinds_));
    }
    // The middle of block (3, 4), each block being 640 wide: x 2240 and z 2880.
    static constexpr xyz_t kPool = {3 * 640 + 320, 0, 4 * 640 + 320};
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    u32 saved_kinds_[mFI_TOWN_BLOCKS] = {};
};

// Counts the matrix commands as a sign that something was drawn; 0 means that the frame showed no
// model.
s32 loads(const std::vector<Cmd>& cmds) {
    s32 n = 0;
    for (const Cmd& c : cmds) n += c.w0 == 0xDA380003u;
    return n;
}

s32 hms(s32 h, s32 m, s32 s) { return h * 3600 + m * 60 + s; }

}  // namespace

TEST(NightSkyRamps, AdjustValueTakesFromToNowStartEnd) {
    // 67500 is half way from 64800 to 70200, so the value is half way from 600 to 120: 360.
    EXPECT_FLOAT_EQ(eShooting_AdjustValue(600, 120, 67500, 64800, 70200), 360.0f);
    EXPECT_FLOAT_EQ(eShooting_AdjustValue(600, 120, 64800, 64800, 70200), 600.0f);
    EXPECT_FLOAT_EQ(eShooting_AdjustValue(600, 120, 70200, 64800, 70200), 120.0f);
    // An empty span gives the starting value and must not divide by zero.
    EXPECT_FLOAT_EQ(eShooting_AdjustValue(600, 120, 5, 5, 5), 600.0f);
}

TEST_F(NightScene, StarIntervalsFollowTheClock) {
    struct Case {
        s32 sec;
        s32 base;
    };
    // The base is 600 until 18:00, falls to 120 at 19:30 and climbs back by 21:00. One second
    // before the end it is 599.9, cut to 599.
    const Case cases[] = {{hms(12, 0, 0), 600}, {hms(18, 0, 0), 600}, {hms(18, 45, 0), 360}, {hms(19, 30, 0), 120},
                          {hms(20, 15, 0), 360}, {hms(21, 0, 0), 600}, {hms(20, 59, 59), 599}};
    for (const Case& c : cases) {
        time_of_day(c.sec);
        sqrand(31);
        const f32 r = fqrand();
        sqrand(31);
        // The random part runs from -60 up to 60 and is cut to a whole number before the base is
        // added; adding first could differ by one.
        EXPECT_EQ(eShootingSet_GetFrame_MakeNextShooting(), static_cast<s32>(r * 120 - 60) + c.base) << c.sec;
    }
}

TEST_F(NightScene, TheControllerSendsStarsOnlyWhileTheCameraLooksAtThePool) {
    time_of_day(hms(19, 30, 0));
    eEC_request(116, {0, 0, 0}, 3, 0, game(), 65535, 0, 0);
    eEC_Effect* set = first_of(116);
    ASSERT_NE(set, nullptr);
    // The request gives the origin, so the controller takes its place from the pool block and not
    // from the caller.
    EXPECT_TRUE(near(set->position, {kPool.x, 20, kPool.z}));
    s32 stars = 0;
    for (s32 f = 0; f < 1000; f++) {
        frame();
        for (const Request& r : requests())
            if (r.kind == 115) {
                stars++;
                // Read as u16, an angle just past the half turn stays next to 32767 and does not
                // jump to the negative end. The limit of 6144 units is 33.75 degrees to either
                // side.
                EXPECT_LE(std::abs(static_cast<s32>(static_cast<u16>(r.angle)) - 32767), 6144);
                EXPECT_LE(std::hypot(r.pos.x - kPool.x, r.pos.z - kPool.z), 80.5f);
            }
        requests().clear();
    }
    // At this hour the gaps lie between 60 and 180 frames, so 1000 frames hold at least 5 stars
    // and about 8 on average.
    EXPECT_GE(stars, 5) << "about every 120 frames at 19:30";
    EXPECT_LE(stars, 9);
    // Away from the pool no stars come.
    camera(0, {320, 0, 320}, {320, 200, 720});
    // The log was emptied on the last frame of the loop above, so a star found below would have
    // come from these frames.
    for (s32 f = 0; f < 1000; f++) frame();
    for (const Request& r : requests()) EXPECT_NE(r.kind, 115);
    EXPECT_EQ(first_of(116), set) << "kept alive";
}

TEST_F(NightScene, AStarMakesItsSparkleAtFrame76AndTheSparkleGlidesAcrossItsLength) {
    eEC_request(115, kPool, 3, 0, game(), 65535, 0, 0);
    eEC_Effect* star = first_of(115);
    ASSERT_NE(star, nullptr);
    const s16 length = *reinterpret_cast<s16*>(star->effect_specific);
    EXPECT_GE(length, 70);
    EXPECT_LE(length, 99);
    // Nothing yet after 76 frames, counted 0 to 75; the next one, frame 76, makes the sparkle.
    for (s32 f = 0; f < 76; f++) frame();
    EXPECT_EQ(first_of(117), nullptr);
    frame();
    eEC_Effect* kira = first_of(117);
    ASSERT_NE(kira, nullptr);
    EXPECT_EQ(kira->arg_a, length);
    // A sparkle of length 70 heading 0 runs from z - 80.5 to z + 80.5.
    eEC_InitEffectControlWork();
    eEC_request(117, kPool, 3, 0, game(), 65535, 70, 0);
    kira = first_of(117);
    // The glide keeps its start point in acceleration and its end point in velocity, so neither
    // field is a speed here.
    EXPECT_NEAR(kira->acceleration.z, kPool.z - 80.5f, 1e-3f);
    EXPECT_NEAR(kira->velocity.z, kPool.z + 80.5f, 1e-3f);
    for (s32 f = 0; f < 36; f++) frame();
    // The second ramp goes from 0.0065 to 0.00975 over frames 29 to 36, and frame 35 is 6/7 of the
    // way, about 0.0093.
    EXPECT_NEAR(kira->scale.x, 0.0065f + 0.00325f * 6 / 7, 1e-6f) << "F 35: the second ramp";
    frame();
    // The last ramp is also measured from 29, so it is already 7/13 spent when it takes over: the
    // size falls from about 0.0093 to 0.0045 in one frame.
    EXPECT_NEAR(kira->scale.x, 0.00975f * (42 - 36) / 13.0f, 1e-6f) << "F 36: the last ramp, anchored at 29";
    for (s32 f = 37; f < 41; f++) frame();
    // 41 frames have run, so F is 40 and the sparkle has covered 40/42 of its 161 units.
    EXPECT_NEAR(kira->position.z, kPool.z - 80.5f + 161.0f * 40 / 42, 1e-2f);
    frame();
    frame();
    EXPECT_EQ(first_of(117), nullptr) << "42 frames";
}

TEST_F(NightScene, MoonsDriftTwoHundredTowardMinusXAndShowOnlyOverThePool) {
    struct Case {
        s32 sec;
        f32 dx;
    };
    // 200 units in the 10800 seconds from 18:00 to 21:00 is 0.0185 a second. Before the start the
    // offset is held at 100.
    const Case cases[] = {{hms(17, 59, 59), 100}, {hms(18, 0, 0), 100},   {hms(18, 45, 0), 50},
                          {hms(19, 30, 0), 0},    {hms(20, 59, 59), -100 + 0.0185f}, {hms(21, 0, 0), -100}};
    for (const Case& c : cases) {
        time_of_day(c.sec);
        EXPECT_NEAR(eNight15Moon_GetNowMoonPos({1000, 5, 7}).x, 1000 + c.dx, 2e-3f) << c.sec;
    }
    time_of_day(hms(19, 30, 0));
    for (s16 kind = 64; kind <= 65; kind++) {
        eEC_InitEffectControlWork();
        eEC_request(kind, {0, 0, 0}, 3, 0, game(), 65535, 0, 0);
        eEC_Effect* m = first_of(kind);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->position.x, kPool.x, 1e-3f);
        EXPECT_FLOAT_EQ(m->position.y, 19.0f);
        // Turned back to the pool for each kind, because the pass before leaves the camera
        // elsewhere.
        camera(0, kPool, {kPool.x, 200, kPool.z + 400});
        frame();
        EXPECT_GT(loads(translucent()), 0);
        camera(0, {320, 0, 320}, {320, 200, 720});
        frame();
        EXPECT_EQ(loads(translucent()), 0) << "the camera is elsewhere";
        eEC_Name2EffectKill(kind, 65535);
        // The camera still looks away here, so the drawing can come only from the ending state.
        frame();
        EXPECT_GT(loads(translucent()), 0) << "an ending moon draws anywhere";
        for (s32 f = 0; f < (kind == 64 ? 60 : 80); f++) frame();
        EXPECT_EQ(first_of(kind), nullptr);
    }
}
