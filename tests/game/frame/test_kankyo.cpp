// The environment: lighting terms at their boundaries and the blended light
// of the tables for fine and rainy weather, rooms and the player select.
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "frame/game_neighbours.h"
#include "player_records/m_room_type.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A term includes its last second: 14400 is still term 0 with t at 1, and 14401 opens term 1 with
// t at 1/7200. In term 7, 86399 gives (86399 - 72000) / 14400, just short of 1.
TEST(Kankyo, TermsAtTheirBoundaries) {
    struct Case {
        s32 now;
        s32 term;
        f32 t;
    } cases[] = {{0, 0, 0.0f},          {14400, 0, 1.0f},     {14401, 1, 1.0f / 7200}, {43200, 3, 1.0f},
                 {43201, 4, 1.0f / 14400}, {72000, 6, 1.0f}, {72001, 7, 1.0f / 14400}, {86399, 7, 14399.0f / 14400}};
    for (const Case& c : cases) {
        s32 term;
        f32 t;
        mEnv_term_of(c.now, &term, &t);
        EXPECT_EQ(term, c.term) << c.now;
        EXPECT_NEAR(t, c.t, 1e-6) << c.now;
    }
}

// Owns a zeroed play record and runs the environment on it for a chosen time, weather, lighting
// kind and scene.
class KankyoLight : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        Global_light_ct(&play_->global_light);
    }
    // The common data is global and outlives play_, so it is reset here too, or one test's weather
    // and lighting kind would reach the next.
    void TearDown() override {
        std::free(play_);
        common_data_init();
    }
    // Writes the inputs first, then builds the environment and runs one lighting step on them. The
    // result refers into play_, so the next call overwrites it.
    const mEnv_base_light& light_at(s32 now, s16 weather, u8 kind, s32 scene) {
        common_data.time.now_sec = now;
        common_data.weather = weather;
        common_data.lighting_kind = kind;
        // The field command lights every scene; the carriage clears it.
        common_data.room_light_on = 1;
        Save_Set(scene_no, scene);
        Global_kankyo_ct(play_, &play_->kankyo);
        Global_kankyo_set(play_, &play_->kankyo, &play_->global_light);
        return play_->kankyo.base_light;
    }
    Game_play* play_ = nullptr;
};

TEST_F(KankyoLight, TableValuesAtTermStarts) {
    struct Case {
        const char* what;
        s32 now;
        s16 weather;
        u8 kind;
        s32 scene;
        u8 ambient[3];
        u8 clear[3];
        s16 fog_near;
    } cases[] = {
        // 12:00 ends term 3 (its t is 1): term 4's colours.
        {"fine noon", 43200, 0, 0, 33, {80, 80, 150}, {52, 78, 144}, 725},
        {"rainy noon", 43200, 1, 0, 33, {72, 72, 135}, {52, 78, 144}, 725},
        {"fine midnight", 0, 0, 0, 33, {20, 10, 120}, {28, 32, 92}, 775},
        {"player select", 43200, 0, 3, 19, {30, 30, 80}, {22, 27, 94}, 2020},
        {"lighthouse", 43200, 0, 1, 50, {35, 30, 25}, {0, 0, 0}, 2020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be in place before light_at builds the environment. The end of the loop body puts
        // it back to 0 for the next row.
        if (c.kind != 0) common_data.field_type = 1;
        const mEnv_base_light& b = light_at(c.now, c.weather, c.kind, c.scene);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(b.ambient[i], c.ambient[i]) << i;
            EXPECT_EQ(b.clear_color[i], c.clear[i]) << i;
        }
        EXPECT_EQ(b.fog_near, c.fog_near);
        EXPECT_EQ(play_->global_light.ambient_color[0], c.ambient[0]);
        // The base light keeps the table's distance while the global light gets a capped one: the
        // last two rows have a base fog_near of 2020, yet must stay within 996 here.
        EXPECT_LE(play_->global_light.fog_near, 996);
        EXPECT_LE(play_->global_light.fog_far, 1600);
        common_data.field_type = 0;
    }
}

// Every term at its quarter points, for each weather kind, in the town's and
// the insect room's tables, against a reference that derives the rain and
// insect tables from the fine one and blends the terms on its own.
TEST_F(KankyoLight, BlendedLightMatchesTheReference) {
    // The script prints one case per line: time, weather, insect flag, a colon, then the expected
    // numbers.
    const pi_test::CommandResult r =
        pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() + "/kankyo_light_oracle.py'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int cases = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        s32 now = 0, weather = 0, insect = 0;
        char colon = 0;
        in >> now >> weather >> insect >> colon;
        ASSERT_EQ(colon, ':') << line;
        std::vector<int> want;
        // Reading stops at the first thing that is not a number, so a malformed line shows up as a
        // wrong count below.
        for (int v; in >> v;) want.push_back(v);
        // 29 is four colours of 3 bytes, the two fog distances and five more colours of 3 bytes:
        // 12 + 2 + 15.
        ASSERT_EQ(want.size(), 29u) << line;
        const mEnv_base_light& b = light_at(now, (s16)weather, 0, insect ? 38 : 7);
        std::vector<int> got;
        // The values are compared by position, so this order has to match the order in which the
        // script prints them.
        for (const u8* colour : {b.ambient, b.diffuse1_color, b.diffuse2_color, b.fog_color}) {
            got.insert(got.end(), colour, colour + 3);
        }
        got.push_back(b.fog_near);
        got.push_back(b.fog_far);
        for (const u8* colour : {b.shadow_color, b.room_color, b.sunshine_color1, b.sunshine_color2, b.clear_color}) {
            got.insert(got.end(), colour, colour + 3);
        }
        EXPECT_EQ(got, want) << "now " << now << " weather " << weather << (insect ? " insect room" : " town");
        cases++;
    }
    // Without this count, output that is empty or cut short would pass, as the loop would simply
    // compare fewer lines.
    EXPECT_EQ(cases, 248) << "every term, weather and table";
}

TEST_F(KankyoLight, ShadowsOverTheDay) {
    light_at(43200, 0, 0, 33);
    EXPECT_EQ(play_->kankyo.shadow_alpha, 191);
    // The expression comes to 200 x 0.5 - 100 = 0, so at noon the shadow is in the middle of its
    // range.
    EXPECT_FLOAT_EQ(play_->kankyo.shadow_pos, 200.0f * (28800.0f / 57600.0f) - 100.0f);
    light_at(43200, 1, 0, 33);
    EXPECT_EQ(play_->kankyo.shadow_alpha, 143) << "rain weakens shadows";
    light_at(3600, 0, 0, 33);
    // 191 x 0.4 is 76.4, and the fraction is dropped.
    EXPECT_EQ(play_->kankyo.shadow_alpha, 76) << "night: factor 0.4";
}

}  // namespace

namespace {

TEST_F(KankyoLight, ReservedPointLightsAndTheirSlots) {
    light_at(43200, 0, 0, 33);
    const xyz_t at = {10.7f, 20.2f, -30.9f};
    std::vector<s32> slots;
    for (int i = 0; i < 5; i++) slots.push_back(mEnv_ReservePointLight(play_, &at, 1, 2, 3, 100));
    EXPECT_EQ(slots, (std::vector<s32>{0, 1, 2, 3, -1})) << "a fifth reservation finds no slot";
    // Coordinates are cut towards zero, not rounded down: 10.7 becomes 10 and -30.9 becomes -30,
    // where rounding down would give -31.
    EXPECT_EQ(l_mEnv_electric_light.reserved_lights[0].lights.point.x, 10);
    EXPECT_EQ(l_mEnv_electric_light.reserved_lights[0].lights.point.z, -30);
    // The return value is what the caller's slot variable should hold next: an index out of range
    // comes back as it was, a cancelled one becomes -1.
    EXPECT_EQ(mEnv_CancelReservedPointLight(7, play_), 7) << "outside 0-3: unchanged";
    EXPECT_EQ(mEnv_CancelReservedPointLight(1, play_), -1);
    EXPECT_EQ(mEnv_ReservePointLight(play_, &at, 1, 2, 3, 100), 1) << "the freed slot";
    // The slots are in a global that outlives play_, so they are released while play_ is still
    // allocated.
    for (s32 s = 0; s < 4; s++) mEnv_CancelReservedPointLight(s, play_);
}

TEST_F(KankyoLight, WindowLightDipsAroundFourTimesOfDay) {
    common_data.lighting_kind = 1;
    struct Case {
        s32 now;
        f32 alpha;
    } cases[] = {{0, 0.0f},     {20864, 0.0f}, {20864 + 200, 0.5f}, {43200, 0.0f},
                 {43200 + 120, 0.5f}, {65536, 0.0f}, {3600, 0.0f}};
    for (const Case& c : cases) {
        common_data.time.now_sec = c.now;
        // Rows do not build on each other. The 43200 row follows one that ended at 0.5 and still
        // expects 0, which half a step down from 0.5 could not reach.
        mEnv_MakeWindowLightAlpha(0);  // from 0, half the way to the target at most
        EXPECT_FLOAT_EQ(mKK_windowlight_alpha_get(), c.alpha) << c.now;
    }
}

TEST(KankyoMisc, CountdownWeatherAndWind) {
    // The value is the seconds left to midnight, 86400 - 86340 = 60, and it is 0 in another month
    // or when the last argument is 0.
    EXPECT_EQ(mEnv_countdown_value(86340, 12, 1), 60);
    EXPECT_EQ(mEnv_countdown_value(86399, 12, 1), 1);
    EXPECT_EQ(mEnv_countdown_value(86340, 11, 1), 0);
    EXPECT_EQ(mEnv_countdown_value(86340, 12, 0), 0);

    // Neighbouring rows pin the thresholds: at step 9 a draw of 1 stays kind 0 and 2 turns to kind
    // 1; at step 18 a draw of 5 gives intensity 1 and 6 gives 3.
    struct Case {
        s32 step, f;
        s16 kind, intensity;
    } cases[] = {{0, 9, 0, 1}, {9, 1, 0, 1}, {9, 2, 1, 1}, {9, 7, 1, 3}, {4, 3, 3, 1},
                 {5, 0, 3, 3}, {18, 5, 2, 1}, {18, 6, 2, 3}, {16, 0, 2, 3}};
    for (const Case& c : cases) {
        s16 kind, intensity;
        mEnv_weather_from_draw(c.step, c.f, &kind, &intensity);
        EXPECT_EQ(kind, c.kind) << c.step << "/" << c.f;
        EXPECT_EQ(intensity, c.intensity) << c.step << "/" << c.f;
    }

    // The general reading is held between 0 and 1, while the windmill's passes 1.4 through
    // unchanged.
    mEnv_wind_info.power = 1.4f;
    EXPECT_EQ(mEnv_GetWindPowerF(), 1.0f);
    EXPECT_FLOAT_EQ(mEnv_GetWindPowerF_Windmill(), 1.4f);
    mEnv_wind_info.power = -0.2f;
    EXPECT_EQ(mEnv_GetWindPowerF(), 0.0f);
    // Replaces the negative power set above, so the moves below start from a power inside its own
    // limits.
    mEnv_InitWind();
    EXPECT_EQ(mEnv_wind_info.change_timer, 36000);
    EXPECT_GE(mEnv_wind_info.power, mEnv_wind_info.power_min);
    EXPECT_LE(mEnv_wind_info.power, mEnv_wind_info.power_max);
    for (int i = 0; i < 2000; i++) mEnv_WindMove();  // gusts and lulls come and go
    EXPECT_TRUE(std::isfinite(mEnv_wind_info.power));
}

}  // namespace

namespace {

TEST_F(KankyoLight, RoomLightOfARoomWithoutSwitch) {
    common_data.field_type = 2;
    // The expected light mixes two sources: ambient 80 is the outdoor noon value, and fog 2020 is
    // the distance the lighthouse has indoors.
    light_at(43200, 0, 1, 9);  // shop01: the outdoor tables with the indoor fog
    const Light_point& p = play_->kankyo.room_light.lights.point;
    EXPECT_EQ(p.x, 160);
    EXPECT_EQ(p.radius, 1000);
    EXPECT_EQ(l_mEnv_electric_light.power, 1.0f) << "no switch: the light is on";
    EXPECT_EQ(play_->kankyo.base_light.ambient[0], 80) << "outdoor tables";
    EXPECT_EQ(play_->kankyo.base_light.fog_near, 2020) << "indoor fog";
    int lights = 0;
    for (Light_list* n = play_->global_light.list; n != nullptr; n = n->next) lights++;
    EXPECT_EQ(lights, 3) << "the room light and both directional lights";
    common_data.field_type = 0;
}

TEST_F(KankyoLight, WeatherLightChangesAndNowWeather) {
    light_at(43200, 0, 0, 33);
    // The request is accepted, but as both kinds share their tables no change begins. That is why
    // the next request is accepted too, and only the one after it is refused.
    EXPECT_EQ(mEnv_ReqeustChangeWeatherEnviroment(0, 3), 1) << "fine to sakura: same tables";
    EXPECT_EQ(l_mEnv_electric_light.weather_next, l_mEnv_electric_light.weather_now);
    EXPECT_EQ(mEnv_ReqeustChangeWeatherEnviroment(0, 1), 1);
    EXPECT_EQ(mEnv_ReqeustChangeWeatherEnviroment(1, 0), 0) << "one change at a time";
    // The title demo overrides the day's weather, which light_at set to 0. It is set back to -1 so
    // that the demo does not stay on.
    mEv_SetTitleDemo(2);
    EXPECT_EQ(mEnv_NowWeather(), 1);
    mEv_SetTitleDemo(-1);
}

}  // namespace

namespace {

// The directional lights over a frame's steps: a room with a light switch
// takes 0.7 of the tables' colours and 1 + (0.4 - 1) x power of that, so
// they dim as its light comes on; the carriage's lights ease in from dark
// by 0.1 a frame once the train leaves the tunnel; a room without a switch
// keeps the tables' colours. Noon: term 4's light 1 (200, 240, 240) and
// ambient (80, 80, 150).
TEST_F(KankyoLight, DirectionalLightsFollowTheSwitchAndTheTrain) {
    struct Case {
        const char* what;
        u8 kind;
        s32 scene;
        bool light;  // the room's switch, or the carriage out of the tunnel
        s32 frames;
        u8 diffuse[3];
        u8 ambient[3];
    } cases[] = {
        {"her island cottage, its light off", 1, 47, false, 40, {128, 153, 153}, {80, 80, 150}},
        {"her island cottage, its light on", 1, 47, true, 600, {55, 67, 67}, {80, 80, 150}},
        {"the carriage in the tunnel", 2, 15, false, 40, {0, 0, 0}, {35, 30, 40}},
        {"the carriage a frame out of the tunnel", 2, 15, true, 1, {20, 24, 24}, {35, 30, 40}},
        {"the carriage three frames out", 2, 15, true, 3, {60, 72, 72}, {44, 40, 62}},
        {"the carriage long out of the tunnel", 2, 15, true, 40, {200, 240, 240}, {80, 80, 150}},
        {"the shop, no switch", 1, 9, false, 40, {200, 240, 240}, {80, 80, 150}},
        // Scene 51 has a switch (15) and the town's light, but is one of the
        // rooms with a switch (42-45, 50-52) that are not dimmed to 0.7.
        {"scene 51, its light off", 1, 51, false, 40, {183, 219, 219}, {80, 80, 150}},
        {"scene 51, its light on", 1, 51, true, 600, {79, 95, 95}, {80, 80, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switch states are kept outside the environment, so both rooms' switches are cleared
        // before light_at; otherwise a room could start with its light already on.
        mRmTp_IndexLightSwitchOFF(8);
        mRmTp_IndexLightSwitchOFF(15);
        common_data.field_type = 2;
        light_at(43200, 0, c.kind, c.scene);
        if (c.light && c.kind == 1) mEnv_RequestChangeLightON(play_, 1, 0);
        // Has to follow light_at, which sets the flag itself and then builds the carriage, where
        // it is cleared. Set earlier, it would be lost and the train would stay in the tunnel.
        if (c.light && c.kind == 2) common_data.room_light_on = 1;
        for (s32 i = 0; i < c.frames; i++) {
            // One pass is one frame: the light's power moves first, then the colours are worked
            // out from it. The one-frame and three-frame rows depend on the exact number of
            // passes.
            mEnv_ManagePointLight(play_, &play_->kankyo, &play_->global_light);
            Global_kankyo_set(play_, &play_->kankyo, &play_->global_light);
        }
        const mEnv_base_light& b = play_->kankyo.base_light;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(b.diffuse1_color[i], c.diffuse[i]) << i;
            EXPECT_EQ(b.diffuse2_color[i], 0) << i;
            EXPECT_EQ(b.ambient[i], c.ambient[i]) << i;
        }
        common_data.field_type = 0;
    }
    // The last row leaves light 15 on, so the switches are cleared once more for the tests that
    // follow.
    mRmTp_IndexLightSwitchOFF(8);
    mRmTp_IndexLightSwitchOFF(15);
}

}  // namespace
