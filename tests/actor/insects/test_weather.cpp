// The weather manager: its start, requests, level steps and kind changes, the
// day's draw at renewal, the rain sound choice and summer thunder; and the
// particles: rain drops and splashes, the falling kinds' timing and wrap.
#include "actor_fixture.h"
#include "scripted_rand.h"
#include "actor/insects/ac_weather.h"
#include "actor/insects/ac_weather_internal.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "graphics/sys_matrix.h"
#include "services/m_time.h"
#include "zaudio/sound.h"
#include "sound/s_audio.h"

#include <memory>
#include <vector>

using namespace actor_test;

void mTM_set_renew_is(void);
void mTM_clear_renew_is(void);
void mEv_SetTitleDemo(s32 number);

namespace {

std::vector<u32> flashes;
// The signature matches the effect clip's light entry. The other arguments should be the same for
// each flash, so they are checked here and only the colour is kept.
void record_flash(u32 colour, s16 rise, s16 end, u32 tag) {
    flashes.push_back(colour);
    EXPECT_EQ(rise, 2);
    EXPECT_EQ(end, 35);
    EXPECT_EQ(tag, 0u);
}

// A slot with number 0 is free, so this lists the numbers of the slots in use, in slot order.
std::vector<u16> taken_sounds() {
    std::vector<u16> v;
    for (const Sou_trg_se_t& t : sou_pc_bss.trg)
        if (t.num) v.push_back(t.num);
    return v;
}

class WeatherTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
        mTM_clear_renew_is();
        mEv_SetTitleDemo(0);
        // Equal values mean that the lighting is idle. While they differ a change of weather is
        // refused, so a test that needs a busy lighting sets them apart itself.
        l_mEnv_electric_light.weather_now = l_mEnv_electric_light.weather_next = 0;
        Save_Set(scene_no, 7);
        common_data.save.save.saved_weather = 0x00;
        common_data.weather = 0;
        common_data.weather_intensity = 0;
        flashes.clear();
    }
    void TearDown() override {
        // The weather_ pointer stays set when a test has run dt itself, so the clip is checked too
        // before dt runs here.
        if (weather_ != nullptr && CLIP(CLIP_WEATHER) != nullptr) Weather_Profile.dt(&weather_->actor, play());
        CLIP(CLIP_EFFECT) = nullptr;
        mEv_SetTitleDemo(0);
        mTM_clear_renew_is();
        PlayFixture::TearDown();
    }
    // The assignment frees the actor made before. A test that calls this twice must run dt on the
    // first one while it still exists.
    Weather_actor* construct() {
        weather_ = std::make_unique<Weather_actor>();
        std::memset(weather_.get(), 0, sizeof(Weather_actor));
        Weather_Profile.ct(&weather_->actor, play());
        return weather_.get();
    }
    void frame() { Weather_Profile.move(&weather_->actor, play()); }
    s32 live_particles() const {
        s32 n = 0;
        // Without a particle array the answer is 0, so the count can be asked for in any state of
        // the actor.
        if (weather_->particles == nullptr) return 0;
        for (s32 i = 0; i < aWeather_PRV_NUM; i++) n += weather_->particles[i].use;
        return n;
    }

    std::unique_ptr<Weather_actor> weather_;
};

TEST_F(WeatherTest, StartFromTheDemoTableOrTheTownByte) {
    struct Case {
        s32 demo;
        u8 saved;
        s16 kind, level;
    } cases[] = {
        {1, 0x00, 3, 1}, {2, 0x00, 1, 2}, {5, 0x00, 2, 1},
        {6, 0x12, 1, 2},   // no demo 6: the town's byte
        {0, 0x23, 2, 3},
        {0, 0x53, 0, 0},   // no kind 5: fine
        {0, 0x14, 0, 0},   // no level 4: fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "demo " << c.demo << " byte " << (int)c.saved);
        mEv_SetTitleDemo(c.demo);
        common_data.save.save.saved_weather = c.saved;
        common_data.weather_intensity = c.level;
        Weather_actor* w = construct();
        EXPECT_EQ(w->now_kind, c.kind);
        EXPECT_EQ(w->now_level, c.level);
        EXPECT_EQ(common_data.weather, c.kind == 4 ? 0 : c.kind);
        Weather_Profile.dt(&w->actor, play());
    }
    // Number 0 means no demo; the answer is false and the two outputs may be null.
    EXPECT_FALSE(aWeather_demo_weather(0, nullptr, nullptr));
    EXPECT_EQ(aWeather_profile(5), &iam_weather_fine);
    EXPECT_EQ(aWeather_profile(-1), &iam_weather_fine);
    EXPECT_EQ(aWeather_profile(1), &iam_weather_rain);
}

TEST_F(WeatherTest, SnowAndPetalsStartWithAFullSky) {
    common_data.save.save.saved_weather = 0x21;
    common_data.weather_intensity = 1;
    // Falling kinds make particles on certain frame counts only, so the counter is set to a known
    // value before construction.
    play_->frame_counter = 0;
    Weather_actor* w = construct();
    EXPECT_GT(live_particles(), 0) << "40 frames were run at construction";
    Weather_Profile.dt(&w->actor, play());
    common_data.save.save.saved_weather = 0x11;
    construct();
    EXPECT_EQ(live_particles(), 0) << "rain starts with an empty sky";
}

TEST_F(WeatherTest, RequestsMoveTheTargetOrStartAChange) {
    Weather_actor* w = construct();
    // The running kind is 0, so asking for kind 0 again is not a change of kind.
    aWeather_RequestChangeWeather(w, 0, 2);
    EXPECT_EQ(w->target_level, 2);
    EXPECT_EQ(w->changing, 0) << "the same kind only moves the target";
    // One request has a bad kind, the other a good kind with a bad level; either is enough to be
    // turned down.
    aWeather_RequestChangeWeather(w, 7, 1);
    aWeather_RequestChangeWeather(w, 1, 9);
    EXPECT_EQ(w->changing, 0) << "no such kind or level";
    l_mEnv_electric_light.weather_next = 3;  // the lighting is busy
    aWeather_RequestChangeWeather(w, 1, 3);
    EXPECT_EQ(w->changing, 0);
    // The request that was just refused is now taken. Only the state of the lighting differs
    // between the two.
    l_mEnv_electric_light.weather_next = l_mEnv_electric_light.weather_now;
    aWeather_RequestChangeWeather(w, 1, 3);
    EXPECT_EQ(w->changing, 1);
    EXPECT_EQ(w->next_kind, 1);
    EXPECT_EQ(w->next_level, 3);
    EXPECT_EQ(w->target_level, 0) << "the current weather dies down first";
}

// Rain at 3 to snow at 2: three steps down, the drops die, snow at level 1,
// then one step up.
TEST_F(WeatherTest, LevelStepsAndAKindChangeWaitForTheParticles) {
    common_data.save.save.saved_weather = 0x13;
    common_data.weather_intensity = 3;
    Weather_actor* w = construct();
    ASSERT_NE(w->particles, nullptr);
    ASSERT_TRUE(aWeather_ChangingWeather() == 0);
    aWeather_RequestChangeWeather(w, 2, 2);
    s32 f = 0;
    for (; f < 2000 && w->now_level != 0; f++) frame();
    // A level step takes 180 frames, so going from 3 to 0 takes 3 x 180 = 540.
    EXPECT_EQ(f, 540);
    EXPECT_EQ(w->now_kind, 1) << "the drops still fall";
    EXPECT_EQ(aWeather_ChangingWeather(), 1);
    // Level 0 is not enough for the change: the kind switches only when the last drops are gone.
    // The upper bound ends the loop if that never happens.
    for (; f < 2000 && w->now_kind != 2; f++) frame();
    // This holds by itself when no particle is live; otherwise it requires that the kind is
    // already 2.
    EXPECT_EQ(live_particles() > 0 && w->now_kind == 2, live_particles() > 0);
    EXPECT_EQ(w->now_level, 1);
    EXPECT_EQ(w->target_level, 2);
    EXPECT_EQ(common_data.weather, 2);
    // The shared intensity already carries the target level 2 while the actor itself is still at
    // level 1.
    EXPECT_EQ(common_data.weather_intensity, 2);
    const s32 changed_at = f;
    for (; f < 3000 && w->now_level != 2; f++) frame();
    EXPECT_EQ(f - changed_at, 180);
}

TEST_F(WeatherTest, LeavesAreRecordedAsFine) {
    Weather_actor* w = construct();
    // The change is made directly, without a request, so neither the lighting nor a wait for
    // particles comes into it.
    aWeather_ChangeWeatherInstance(w, 4, 2);
    EXPECT_EQ(w->now_kind, 4);
    EXPECT_EQ(common_data.weather, 0);
    EXPECT_EQ(common_data.weather_intensity, 2);
    EXPECT_EQ(w->profile, &iam_weather_leaf);
}

// A draw the lighting refuses keeps the renewal flag and is made again the
// next frame; the byte is stored only when the draw is taken.
TEST_F(WeatherTest, TheDaysDrawIsRetriedUntilTaken) {
    Weather_actor* w = construct();
    common_data.save.save.saved_weather = 0x00;
    mTM_set_renew_is();
    l_mEnv_electric_light.weather_now = 0;
    // The two values differ, so whatever is drawn cannot start, and both the flag and the saved
    // byte must stay as they were.
    l_mEnv_electric_light.weather_next = 2;  // a change of light still running
    aWeather_ChangeWeatherTime0(w, play());
    EXPECT_TRUE(mTM_check_renew_time(0));
    EXPECT_EQ(common_data.save.save.saved_weather, 0x00);
    l_mEnv_electric_light.weather_next = 0;
    // The cleared flag is what ends the loop; the limit of 40 stops a draw that is never taken
    // from running on.
    for (s32 n = 0; n < 40 && mTM_check_renew_time(0); n++) aWeather_ChangeWeatherTime0(w, play());
    EXPECT_FALSE(mTM_check_renew_time(0));
    const u8 b = common_data.save.save.saved_weather;
    // A draw of another kind only starts a change, and the byte then names the coming kind. If the
    // kind stays the same, the byte matches the current one.
    EXPECT_EQ(b >> 4, w->changing ? w->next_kind : w->now_kind);
    EXPECT_LE(b & 0xF, 3);
}

TEST_F(WeatherTest, RenewalSkippedInDemosAndKeptForTheIsland) {
    Weather_actor* w = construct();
    mTM_set_renew_is();
    mEv_SetTitleDemo(2);
    aWeather_ChangeWeatherTime0(w, play());
    EXPECT_TRUE(mTM_check_renew_time(0));
    mEv_SetTitleDemo(0);
    // The demo is switched off first, so the scene alone now holds the renewal back. In both cases
    // the flag stays set and the draw is still owed.
    Save_Set(scene_no, 16);
    aWeather_ChangeWeatherTime0(w, play());
    EXPECT_TRUE(mTM_check_renew_time(0));
}

TEST_F(WeatherTest, RainSoundByLevelAndItsSchedule) {
    Weather_actor* w = construct();
    struct Case {
        s16 kind, level;
        s16 se;
    } cases[] = {{1, 1, 7}, {1, 2, 8}, {1, 3, 9}, {1, 0, aWeather_SE_NONE}, {2, 3, aWeather_SE_NONE}};
    // Rain levels 1, 2 and 3 give sounds 7, 8 and 9. Rain at level 0 and snow at any level give
    // none, and then no start is scheduled.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.level);
        // Each case begins with no sound running, so a start can come only from that case's own
        // kind and level.
        w->env_se = aWeather_SE_NONE;
        w->se_start = w->se_stop = 0;
        aWeather_ChangeEnvSE(w, play(), c.kind, c.level);
        EXPECT_EQ(w->env_se, c.se);
        EXPECT_EQ(w->se_start, c.se == aWeather_SE_NONE ? 0 : c.se);
    }
    // A change from 8 to 9 stops 8 and starts 9; a stop of the sound about
    // to start only cancels the start.
    w->env_se = 8;
    w->se_start = 0;
    aWeather_ChangeEnvSE(w, play(), 1, 3);
    EXPECT_EQ(w->se_stop, 8);
    EXPECT_EQ(w->se_start, 9);
    // The stop of 8 is cleared by hand, which leaves only the start of 9 waiting when the event
    // silences the sound.
    w->se_stop = 0;
    ASSERT_EQ(aWeather_StopSysLevSE(), 1);
    EXPECT_EQ(w->se_start, 0) << "the start of 9 is cancelled";
    EXPECT_EQ(w->se_state, 1);
    // A second stop finds the sound already silenced and returns 0.
    EXPECT_EQ(aWeather_StopSysLevSE(), 0);
    aWeather_ChangeEnvSE(w, play(), 1, 1);
    EXPECT_EQ(w->se_start, 0) << "silenced by an event";
    mEv_SetTitleDemo(1);
    // The silenced state is lifted, so the title demo is the only thing left that can hold the
    // sound back.
    w->se_state = 0;
    w->env_se = aWeather_SE_NONE;
    aWeather_ChangeEnvSE(w, play(), 1, 1);
    EXPECT_EQ(w->env_se, aWeather_SE_NONE) << "no rain sound in a title demo";
}

TEST_F(WeatherTest, ThunderInSummerStormsOnly) {
    Effect_clip effect{};
    effect.regist_effect_light = record_flash;
    CLIP(CLIP_EFFECT) = &effect;
    Weather_actor* w = construct();
    // The thunder as the sound layer takes it.
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
    // The sound layer may keep a number other than the one it is called with, so the thunder is
    // played once directly and the stored value becomes the reference for the cases below.
    sAdo_SysTrgStart(1060);
    const std::vector<u16> thunder = taken_sounds();
    ASSERT_EQ(thunder.size(), 1u);
    struct Case {
        // All three conditions must hold: June to August, rain, and level 3. Each of the last four
        // rows breaks one of them.
        u8 month;
        s16 kind, level;
        size_t flashes;
    } cases[] = {{6, 1, 3, 2}, {8, 1, 3, 2}, {5, 1, 3, 0}, {9, 1, 3, 0}, {7, 1, 2, 0}, {7, 2, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "month " << (int)c.month);
        flashes.clear();
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
        common_data.time.now_time.month = c.month;
        w->now_kind = c.kind;
        w->now_level = c.level;
        w->thunder_timer = 0;
        w->thunder_time = 30;
        scripted_rand::Script s({0.5f});
        // The loop is just long enough: with a thunder time of 30 the flashes come at n = 30 and n
        // = 50 and the sound at n = 95, which is the last call.
        for (s32 n = 0; n <= 95; n++) aWeather_MakeKaminari(w, play());
        EXPECT_EQ(flashes.size(), c.flashes);
        if (c.flashes == 0) continue;
        // Lowest byte first, the colour is 70, 70, 160 and 255.
        EXPECT_EQ(flashes[0], 70u | (70u << 8) | (160u << 16) | (255u << 24));
        EXPECT_EQ(taken_sounds(), thunder);
        // The next time is drawn once, from the single scripted value: 100 + 500 x 0.5 = 350.
        EXPECT_EQ(w->thunder_time, 350) << "100 + 500 r";
        EXPECT_EQ(s.left(), 0);
    }
    // The flashes come at thunder_time and 20 later, the sound at +65.
    common_data.time.now_time.month = 7;
    w->now_kind = 1;
    w->now_level = 3;
    w->thunder_timer = 0;
    w->thunder_time = 30;
    flashes.clear();
    // The calls count from timer 0, so thirty of them cover 0 to 29 and the next one flashes.
    for (s32 n = 0; n < 30; n++) aWeather_MakeKaminari(w, play());
    EXPECT_TRUE(flashes.empty());
    aWeather_MakeKaminari(w, play());
    EXPECT_EQ(flashes.size(), 1u);
    for (s32 n = 0; n < 20; n++) aWeather_MakeKaminari(w, play());
    EXPECT_EQ(flashes.size(), 2u);
    w->room = 1;
    // The timer is put back to the moment of the first flash, so only the room can hold it back.
    w->thunder_timer = 30;
    aWeather_MakeKaminari(w, play());
    EXPECT_EQ(flashes.size(), 2u) << "never in a basement";
}

// ---- particles -----------------------------------------------------------------------

TEST_F(WeatherTest, RainDropsFallTenFramesThenSplashEightFrames) {
    common_data.save.save.saved_weather = 0x11;
    common_data.weather_intensity = 1;
    Weather_actor* w = construct();
    ASSERT_NE(w->particles, nullptr);
    w->target_level = 1;
    // The draws of 0.5 put the drop in the middle of its range, which is the camera's x and 20
    // short of its z. The draw of 0.0 leaves the speed at its base of -11.5.
    scripted_rand::Script s({0.5f, 0.5f, 0.0f});
    iam_weather_rain.make(w, play());
    EXPECT_EQ(s.left(), 0) << "x, z and the speed";
    ASSERT_EQ(live_particles(), 1);
    Weather_prv& drop = w->particles[0];
    EXPECT_EQ(drop.speed.y, -11.5f);
    EXPECT_EQ(drop.pos.x, w->camera_pos.x);
    EXPECT_EQ(drop.pos.z, w->camera_pos.z - 20.0f);
    EXPECT_EQ(drop.timer, 1000);
    // Both levels go to 0, because a target left at 1 would raise the level again and bring new
    // drops into the count.
    w->now_level = 0;  // make no more
    w->target_level = 0;
    for (s32 n = 0; n < 10; n++) {
        frame();
        ASSERT_EQ(drop.work0, 0) << "still a drop after " << n + 1 << " frames";
    }
    // The eleventh frame turns the drop into its splash within the same record, so the live count
    // stays 1. That frame and the seven after it are the splash's eight.
    frame();
    ASSERT_EQ(live_particles(), 1);
    EXPECT_EQ(drop.work0, 1) << "the drop's record became its splash";
    for (s32 n = 0; n < 7; n++) frame();
    EXPECT_EQ(live_particles(), 0);
}

TEST_F(WeatherTest, RecordsAreTakenFreeAndBounded) {
    Weather_actor* w = construct();
    ASSERT_NE(w->particles, nullptr);
    for (s32 i = 0; i < aWeather_PRV_NUM; i++) {
        // The search returns the lowest free record, so filling the array gives the indices in
        // order, and a full array gives -1.
        ASSERT_EQ(aWeather_GetWeatherPrvNum(w), i);
        ASSERT_NE(aWeather_GetWeatherPrv(1, 5, nullptr, nullptr, w, i), nullptr);
    }
    EXPECT_EQ(aWeather_GetWeatherPrvNum(w), -1);
    EXPECT_EQ(aWeather_GetWeatherPrv(1, 5, nullptr, nullptr, w, 3), nullptr) << "in use";
    EXPECT_EQ(aWeather_GetWeatherPrv(1, 5, nullptr, nullptr, w, 100), nullptr);
    EXPECT_EQ(aWeather_GetWeatherPrv(1, 5, nullptr, nullptr, w, -1), nullptr);
    w->now_kind = 1;
    w->now_level = 3;
    // An empty script is enough here, since the drop must look for a record before it draws its
    // place and speed.
    scripted_rand::Script s({});
    iam_weather_rain.make(w, play());
    EXPECT_EQ(s.draws(), 0) << "nothing is drawn without a free record";
    // With all the other records still in use, the freed one is the only possible answer.
    aWeather_AbolishPrivate(w, 7);
    EXPECT_EQ(aWeather_GetWeatherPrvNum(w), 7);
}

TEST_F(WeatherTest, FallingKindsMakeOnTheirFrames) {
    Weather_actor* w = construct();
    struct Case {
        const Weather_profile* kind;
        s16 level;
        u32 frame;
        bool makes;
    } cases[] = {
        {&iam_weather_snow, 1, 8, true},    {&iam_weather_snow, 1, 4, false},   {&iam_weather_snow, 2, 4, true},
        {&iam_weather_snow, 3, 3, true},    {&iam_weather_snow, 3, 4, false},   {&iam_weather_sakura, 1, 8, true},
        {&iam_weather_sakura, 1, 4, false}, {&iam_weather_sakura, 3, 4, true},  {&iam_weather_leaf, 1, 16, true},
        {&iam_weather_leaf, 1, 8, false},   {&iam_weather_leaf, 2, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " frame " << c.frame);
        // The array is cleared for each case, so the live count is 0 or 1 and a new particle lands
        // in record 0.
        std::memset(w->particles, 0, sizeof(Weather_prv) * aWeather_PRV_NUM);
        w->now_level = c.level;
        play_->frame_counter = c.frame;
        c.kind->make(w, play());
        EXPECT_EQ(live_particles(), c.makes ? 1 : 0);
        if (c.makes) { EXPECT_EQ(w->particles[0].timer, 280); }
    }
}

TEST_F(WeatherTest, ParticlesWrapAroundTheCentre) {
    const xyz_t centre = {1000.0f, 50.0f, 2000.0f};
    struct Case {
        xyz_t from, to;
    } cases[] = {
        {{899.0f, 0, 2000.0f}, {1099.0f, 0, 2000.0f}},
        {{1101.0f, 0, 2000.0f}, {901.0f, 0, 2000.0f}},
        {{1000.0f, 0, 2181.0f}, {1000.0f, 0, 1801.0f}},
        {{1000.0f, 0, 1799.0f}, {1000.0f, 0, 2179.0f}},
        {{900.0f, 0, 2180.0f}, {900.0f, 0, 2180.0f}},
    };
    for (const Case& c : cases) {
        Weather_prv p{};
        p.pos = c.from;
        aWeather_wrap(&p, centre, false);
        EXPECT_EQ(p.pos.x, c.to.x);
        EXPECT_EQ(p.pos.z, c.to.z);
    }
    Weather_prv p{};
    p.pos = {1000.0f, 30.0f, 2000.0f};
    p.base_y = 200.0f;
    // With the flag set, the height follows the base. The particle was 170 below its old base of
    // 200 and stays 170 below the new one, 280, which gives 110.
    aWeather_wrap(&p, centre, true);
    EXPECT_EQ(p.pos.y, 30.0f - 200.0f + 280.0f);
    EXPECT_EQ(p.base_y, 280.0f);
}

}  // namespace
