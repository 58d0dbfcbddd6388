// The environment's switch, weather, countdown and rainbow: the light-switch
// requests and their status, the room's primitive colour, the weather light's
// ten-second change, the New Year's Eve countdown sounds, the rainbow and the
// weather decided at game start.
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "field/m_field_info.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "services/m_time.h"
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "actors/m_clip.h"
#include "villagers/m_npc_schedule.h"
#include "effect/ef_effect_control.h"
#include "zaudio/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "actor/insects/ac_weather.h"
void mEv_SetFirstJob(void);
void mEv_UnSetFirstJob(void);

// System sounds as the environment plays them: the one-shots that took the
// sound state machine's slots, in slot order.
static std::vector<u16> taken_sounds() {
    std::vector<u16> v;
    for (const Sou_trg_se_t& t : sou_pc_bss.trg)
        if (t.num) v.push_back(t.num);
    return v;
}
static void clear_sounds() {
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
}

namespace {

class KankyoScene : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        clear_sounds();
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        Global_light_ct(&play_->global_light);
    }
    void TearDown() override {
        std::free(play_);
        for (s32 light = 0; light < 16; light++) mRmTp_IndexLightSwitchOFF(light);
        CLIP(CLIP_WEATHER) = nullptr;
        mEv_UnSetFirstJob();
        mTM_clear_renew_is();
        common_data_init();
    }
    void start(s32 now, u8 kind, s32 scene) {
        common_data.time.now_sec = now;
        common_data.lighting_kind = kind;
        Save_Set(scene_no, scene);
        Global_kankyo_ct(play_, &play_->kankyo);
    }
    void frame() {
        mEnv_ManagePointLight(play_, &play_->kankyo, &play_->global_light);
        Global_kankyo_set(play_, &play_->kankyo, &play_->global_light);
    }
    Game_play* play_ = nullptr;
};

TEST_F(KankyoScene, LightSwitchRequestsAndStatus) {
    start(43200, 1, 33);
    EXPECT_EQ(mEnv_RequestChangeLightON(play_, 0, 1), 0) << "no switch in the scene";
    EXPECT_TRUE(taken_sounds().empty());

    // The lighthouse has light 14, a switch that is not drawn.
    mRmTp_IndexLightSwitchOFF(14);
    start(43200, 1, 50);
    mEnv_electric_light& e = l_mEnv_electric_light;
    EXPECT_FLOAT_EQ(e.power, e.power_min) << "a switched-off room starts dim";
    EXPECT_EQ(e.switch_status, 3);
    EXPECT_TRUE(mEnv_PointLightMin());

    EXPECT_EQ(mEnv_RequestChangeLightON(play_, 0, 1), 1);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(14), 1);
    EXPECT_EQ(taken_sounds(), std::vector<u16>({22}));
    EXPECT_EQ(e.switch_anim, 1);
    frame();
    EXPECT_EQ(e.switch_status, 0) << "just switched on";
    EXPECT_FLOAT_EQ(e.power, e.power_min) << "the flicker's first level is 0";
    frame();
    EXPECT_EQ(e.switch_status, 2);
    EXPECT_NEAR(e.power, 0.05f * (1.0f - e.power_min) + e.power_min, 1e-6);
    for (int i = 0; i < 19; i++) frame();
    EXPECT_EQ(e.switch_anim, 0) << "the flicker ends after 20 levels";
    for (int i = 0; i < 400; i++) frame();
    EXPECT_FLOAT_EQ(e.power, 1.0f);
    EXPECT_TRUE(mEnv_Pointlight_on_check());

    EXPECT_EQ(mEnv_RequestChangeLightOFF(play_, 0, 0.0f), 1);
    EXPECT_EQ(taken_sounds(), std::vector<u16>({22, 23}));
    frame();
    EXPECT_EQ(e.switch_status, 1) << "just switched off";
    frame();
    EXPECT_EQ(e.switch_status, 3);
    for (int i = 0; i < 200; i++) frame();
    EXPECT_FLOAT_EQ(e.power, e.power_min);

    // A stepped switch-off is silent and takes |step| each frame.
    EXPECT_EQ(mEnv_RequestChangeLightON(play_, 1, 0), 1);
    EXPECT_EQ(e.switch_anim, 0) << "at once: no flicker";
    for (int i = 0; i < 400; i++) frame();
    clear_sounds();
    EXPECT_EQ(mEnv_RequestChangeLightOFF(play_, 1, -0.25f), 1);
    EXPECT_TRUE(taken_sounds().empty());
    frame();
    EXPECT_FLOAT_EQ(e.power, 0.75f);
    for (int i = 0; i < 4; i++) frame();
    EXPECT_FLOAT_EQ(e.power, e.power_min) << "never below the switched-off level";
}

TEST_F(KankyoScene, RoomPrimitiveColourGoesIntoThreeLists) {
    Graph graph{};
    Gfx opa[8], xlu[8], bg[8];
    THA_GA_ct(&graph.polygon_opaque_thaga, opa, sizeof(opa));
    THA_GA_ct(&graph.polygon_translucent_thaga, xlu, sizeof(xlu));
    THA_GA_ct(&graph.bg_opaque_thaga, bg, sizeof(bg));
    play_->game.graph = &graph;
    start(43200, 1, 33);
    u8 r, g, b;
    mEnv_GetRoomPrimColor(&r, &g, &b, play_);
    Global_kankyo_set_room_prim(play_);
    const u64 colour = ((u64)r << 24) | ((u64)g << 16) | ((u64)b << 8) | 255u;
    for (THA_GA* list : {&graph.polygon_opaque_thaga, &graph.polygon_translucent_thaga, &graph.bg_opaque_thaga}) {
        const Gfx* start = THA_GA_getHeadPtr(list) - 2;
        EXPECT_EQ(start[0].w0, 0xE7000000u);
        EXPECT_EQ(start[0].w1, 0u);
        EXPECT_EQ(start[1].w0, 0xFA000080u);
        EXPECT_EQ(start[1].w1, colour);
    }
    // A full list takes nothing.
    Gfx tiny[1];
    THA_GA_ct(&graph.bg_opaque_thaga, tiny, sizeof(tiny));
    Global_kankyo_set_room_prim(play_);
    play_->game.graph = nullptr;
}

TEST_F(KankyoScene, WeatherLightChangesOverTenSeconds) {
    common_data.weather = 0;
    start(43200, 0, 33);
    mEnv_electric_light& e = l_mEnv_electric_light;
    ASSERT_EQ(mEnv_ReqeustChangeWeatherEnviroment(0, 1), 1);
    // A weather manager whose change to rain waits for a particle still falling.
    Weather_actor weather{};
    Weather_prv particles[aWeather_PRV_NUM]{};
    weather.clip.owner = &weather;
    weather.particles = particles;
    particles[0].use = 1;
    CLIP(CLIP_WEATHER) = &weather.clip;
    aWeather_ChangeWeatherInstance(&weather, 1, 2);
    ASSERT_EQ(aWeather_ChangingWeather(), 1);
    for (int i = 0; i < 300; i++) frame();
    EXPECT_NEAR(e.weather_rate, 0.5f, 1e-3);
    for (int i = 0; i < 400; i++) frame();
    EXPECT_EQ(e.weather_rate, 1.0f) << "held at 1 while the weather actor is busy";
    EXPECT_EQ(e.weather_now, 0);
    particles[0].use = 0;
    aWeather_ChangeWeatherInstance(&weather, 1, 2);
    ASSERT_EQ(aWeather_ChangingWeather(), 0);
    EXPECT_EQ(common_data.weather, 1) << "the finished change writes the weather record";
    frame();
    EXPECT_EQ(e.weather_now, 1);
    EXPECT_EQ(e.weather_next, 1);
    EXPECT_EQ(e.weather_rate, 0.0f);
    // While steady the light follows the day's weather.
    common_data.weather = 2;
    frame();
    EXPECT_EQ(e.weather_now, 2);
    EXPECT_EQ(e.weather_next, 2);
}

TEST_F(KankyoScene, CountdownPlaysItsSounds) {
    common_data.time.now_time.month = 12;
    start(86339, 0, 33);
    frame();
    EXPECT_EQ(play_->kankyo.countdown, 0) << "the event is not on";
    mEv_set_status(64, 1);
    EXPECT_FALSE(mEv_check_status(64, 1)) << "not on today's list";
    common_data.event.today[0].type = 64;
    common_data.event.today_count = 1;
    mEv_set_status(64, 1);
    frame();
    EXPECT_EQ(play_->kankyo.countdown, 0) << "not before the last minute";
    EXPECT_FALSE(mEv_check_status(64, 8));
    struct Step {
        s32 now;
        u8 month;
        u8 value;
        std::vector<u16> sounds;
    } steps[] = {{86340, 12, 60, {0x431}}, {86340, 12, 60, {}},        {86389, 12, 11, {0x431}},
                 {86390, 12, 10, {0x150}}, {86399, 12, 1, {0x150}},    {0, 1, 0, {0x151}}};
    for (const Step& s : steps) {
        clear_sounds();
        common_data.time.now_sec = s.now;
        common_data.time.now_time.month = s.month;
        frame();
        EXPECT_EQ(play_->kankyo.countdown, s.value) << s.now;
        EXPECT_EQ(taken_sounds(), s.sounds) << s.now;
    }
    EXPECT_TRUE(mEv_check_status(64, 8)) << "the countdown has started";
    // The train has no countdown.
    common_data.time.now_sec = 86340;
    common_data.time.now_time.month = 12;
    start(86340, 2, 49);
    EXPECT_EQ(play_->kankyo.countdown, 0);
}

TEST_F(KankyoScene, RainbowReservationAndPower) {
    common_data.time.now_time.month = 7;
    common_data.time.now_time.day = 20;
    mEnv_PreRainNowFine_Init();
    EXPECT_EQ(common_data.rainbow_reserved, 1);
    EXPECT_EQ(common_data.rainbow_month, 7);
    EXPECT_EQ(common_data.rainbow_day, 20);
    // Without the town's field data nothing rises; a power fades slowly.
    // The scene makes its field now, so the title demo stands for the town
    // being absent while the scene starts, and the field is then forgotten.
    common_data.time.season = 1;
    common_data.rainbow_power = 0.5f;
    s32 demo = mEv_CheckTitleDemo();
    mEv_SetTitleDemo(1);
    start(40000, 0, 33);
    mEv_SetTitleDemo(demo);
    mFI_ClearFieldData();
    EXPECT_EQ(common_data.rainbow_reserved, 1);
    frame();
    EXPECT_NEAR(common_data.rainbow_power, 0.5f - 1.0f / 108000.0f, 1e-7);
}

TEST_F(KankyoScene, WeatherAtGameStart) {
    common_data.time.now_time = {0, 0, 9, 3, 1, 1, 2002};  // 3 January: always fine
    mTM_set_renew_is();
    mEnv_DecideWeather_FirstGameStart();
    EXPECT_EQ(common_data.weather, 0);
    EXPECT_EQ(common_data.weather_intensity, 1);
    EXPECT_EQ(common_data.save.save.saved_weather, 0x01);
    EXPECT_EQ(common_data.weather_time.day, 3);
    EXPECT_FALSE(mTM_check_renew_time(0));

    // A new day after rain: fine, with clay figures and a rainbow reserved.
    common_data.save.save.saved_weather = 0x13;
    mTM_set_renew_is();
    mEnv_DecideWeather_NormalGameStart();
    EXPECT_EQ(common_data.weather, 0);
    EXPECT_EQ(common_data.save.save.saved_weather, 0x01);
    EXPECT_EQ(common_data.rainbow_reserved, 1);
    EXPECT_FALSE(mTM_check_renew_time(0));

    // The same day: the saved byte holds, except rain during the part-time job.
    struct Case {
        u8 saved;
        s32 job;
        s16 kind, intensity;
        u8 saved_after;
    } cases[] = {{0x23, 0, 2, 3, 0x23}, {0x13, 0, 1, 3, 0x13}, {0x13, 1, 0, 0, 0x00}, {0x31, 1, 3, 1, 0x31}};
    for (const Case& c : cases) {
        common_data.save.save.saved_weather = c.saved;
        if (c.job) mEv_SetFirstJob();
        else mEv_UnSetFirstJob();
        mEnv_DecideWeather_NormalGameStart();
        EXPECT_EQ(common_data.weather, c.kind) << int(c.saved);
        EXPECT_EQ(common_data.weather_intensity, c.intensity) << int(c.saved);
        EXPECT_EQ(common_data.save.save.saved_weather, c.saved_after) << int(c.saved);
        const bool island_fine = common_data.island_weather == 0 && common_data.island_weather_intensity == 0;
        const bool island_rain = common_data.island_weather == 1 && common_data.island_weather_intensity == 3;
        EXPECT_TRUE(island_fine || island_rain);
    }
}

// Which light each room has, and the switch word's bounds.
TEST_F(KankyoScene, RoomLightSwitchesByScene) {
    struct Case {
        s32 scene;
        s32 light;
        s32 drawn;
    } cases[] = {{6, 13, 0}, {48, 13, 0}, {47, 8, 1}, {50, 14, 0}, {51, 15, 0}, {7, -1, 0}, {33, -1, 0}};
    for (const Case& c : cases) {
        Save_Set(scene_no, c.scene);
        EXPECT_EQ(mRmTp_GetNowSceneLightSwitchIndex(), c.light) << c.scene;
        EXPECT_EQ(mRmTp_PleaseDrawLightSwitch(), c.drawn) << c.scene;
    }
    EXPECT_EQ(mRmTp_IndexLightSwitchON(15), 1);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(15), 1);
    EXPECT_EQ(mRmTp_IndexLightSwitchOFF(15), 1);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(15), 0);
    // Light 16 (or -1) reads as on and cannot be switched.
    EXPECT_EQ(mRmTp_IndexLightSwitchOFF(16), 0);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(16), 1);
    EXPECT_EQ(mRmTp_IndexLightSwitchON(-1), 0);
    Save_Set(scene_no, 7);
    EXPECT_EQ(mRmTp_NowSceneLightSwitchON(), 0) << "the town has no switch";
    EXPECT_EQ(mRmTp_SetDefaultLightSwitchData(4), 0);
}

// The title demo's town lights the houses' main floors at night; 18:00:00 is
// night and 05:00:00 day. Without owners the other modes light nothing.
TEST_F(KankyoScene, TitleDemoTownSetsTheDefaultLights) {
    struct Case {
        s32 now;
        bool night;
    } cases[] = {{64800, true}, {64799, false}, {17999, true}, {18000, false}, {0, true}, {43200, false}};
    for (const Case& c : cases) {
        for (s32 light = 0; light < 16; light++) mRmTp_IndexLightSwitchON(light);
        start(c.now, 0, 33);
        for (s32 light = 0; light < 16; light++) {
            const bool on = c.night && (light == 0 || light == 2 || light == 4 || light == 6);
            EXPECT_EQ(mRmTp_Index2LightSwitchStatus(light), on ? 1 : 0) << c.now << " light " << light;
        }
    }
    for (s32 mode = 1; mode <= 3; mode++) {
        mRmTp_IndexLightSwitchON(0);
        EXPECT_EQ(mRmTp_SetDefaultLightSwitchData(mode), 1);
        EXPECT_EQ(mRmTp_Index2LightSwitchStatus(0), 0) << mode;
    }
    // A visitor's arrival leaves the lights alone.
    common_data.player_no = 4;
    mRmTp_IndexLightSwitchON(3);
    EXPECT_EQ(mRmTp_SetDefaultLightSwitchData(3), 1);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(3), 1);
}

// A villager's room is lit while the villager is at home at night, and goes
// dark by itself, with the switch-off sound, once it goes to bed.
TEST_F(KankyoScene, VillagerRoomLightFollowsTheSchedule) {
    static char island_villager;  // stands for the island villager's record
    Npc_schedule& island = common_data.npc_schedule[mNPS_ISLAND_RECORD];
    // The island villager lives in its cottage, on a one-period schedule
    // whose kind each case sets.
    static mNPS_schedule_entry period = {mNPS_KIND_IN_HOUSE, 86400, 0};
    static const mNPS_schedule_table day = {1, &period};
    static Home_info host;
    host.island.npc_day = {0xFFFF, 0xFF, 0xFF};
    common_data.island_home = &host;
    island.table = &day;
    struct Case {
        s32 now;
        bool has_villager;
        u8 kind;
        bool lit;
    } cases[] = {{72000, true, mNPS_KIND_IN_HOUSE, true}, {3600, true, mNPS_KIND_IN_HOUSE, true},
                 {43200, true, mNPS_KIND_IN_HOUSE, false}, {72000, true, mNPS_KIND_SLEEP, false},
                 {72000, true, mNPS_KIND_FIELD, false},    {72000, false, mNPS_KIND_IN_HOUSE, false}};
    for (const Case& c : cases) {
        island.villager = c.has_villager ? reinterpret_cast<Animal_info*>(&island_villager) : nullptr;
        island.current_kind = c.kind;
        period.kind = c.kind;
        start(c.now, 1, 48);
        EXPECT_EQ(mEnv_CheckNpcRoomPointLightNiceStatus(), c.lit ? 1 : 0) << c.now << " " << int(c.kind);
        EXPECT_EQ(mRmTp_Index2LightSwitchStatus(13), c.lit ? 1 : 0) << c.now << " " << int(c.kind);
        EXPECT_FLOAT_EQ(l_mEnv_electric_light.power, c.lit ? 1.0f : l_mEnv_electric_light.power_min);
    }
    // A town villager's room: no record holds the owner's id, so it stays dark.
    common_data.room_owner = 0xE001;
    start(72000, 1, 6);
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(13), 0);

    island.villager = reinterpret_cast<Animal_info*>(&island_villager);
    island.current_kind = mNPS_KIND_IN_HOUSE;
    period.kind = mNPS_KIND_IN_HOUSE;
    start(72000, 1, 48);
    clear_sounds();
    for (int i = 0; i < 5; i++) frame();
    EXPECT_TRUE(taken_sounds().empty()) << "stays on while the villager is up";
    island.current_kind = mNPS_KIND_SLEEP;
    period.kind = mNPS_KIND_SLEEP;
    frame();
    EXPECT_EQ(taken_sounds(), std::vector<u16>({23}));
    EXPECT_EQ(mRmTp_Index2LightSwitchStatus(13), 0);
    for (int i = 0; i < 100; i++) frame();
    EXPECT_FLOAT_EQ(l_mEnv_electric_light.power, l_mEnv_electric_light.power_min);
    EXPECT_EQ(taken_sounds().size(), 1u) << "switched off once";
    island = Npc_schedule{};
    common_data.island_home = nullptr;
}

// An effect's light (a firework, a flash) lightens the outdoor shadows while
// its caller's tag is 1.
static u8 g_effect_light[3];
static u32 g_effect_tag;
static s32 effect_light_status(u8* out, u32* tag) {
    out[0] = g_effect_light[0];
    out[1] = g_effect_light[1];
    out[2] = g_effect_light[2];
    out[3] = 0;
    *tag = g_effect_tag;
    return 2;
}

TEST_F(KankyoScene, EffectLightLightensTheShadows) {
    start(43200, 0, 7);
    frame();
    const s32 base = play_->kankyo.shadow_alpha;
    ASSERT_GT(base + 110, 255) << "the noon shadow is strong enough to show the clamp";
    Effect_clip clip{};
    clip.effect_light_status = effect_light_status;
    CLIP(CLIP_EFFECT) = &clip;
    struct Case {
        u8 r, g, b;
        u32 tag;
        s32 expected;
    } cases[] = {{0, 0, 0, 1, base},
                 {20, 20, 20, 1, base + 33},                        // 60 / 200 x 110
                 {100, 100, 100, 1, 255},     // the sum is held at 200, the alpha at 255
                 {255, 255, 255, 0, base},                          // another caller's light
                 {255, 255, 255, 2, base}};
    for (const Case& c : cases) {
        g_effect_light[0] = c.r;
        g_effect_light[1] = c.g;
        g_effect_light[2] = c.b;
        g_effect_tag = c.tag;
        frame();
        EXPECT_EQ(play_->kankyo.shadow_alpha, c.expected) << int(c.r) << " tag " << c.tag;
    }
    CLIP(CLIP_EFFECT) = nullptr;
}

}  // namespace
