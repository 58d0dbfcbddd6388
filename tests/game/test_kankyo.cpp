// The environment: lighting terms at their boundaries and the blended light
// of the tables for fine and rainy weather, rooms and the player select.
#include "m_common_data.h"
#include "m_kankyo.h"
#include "m_play.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A term leaves out its first second and includes its last: 14400 still closes term 0 with t = 1,
// and 14401 is one second into term 1, which is 7200 long. Second 0 is the exception, as it opens
// term 0 with t = 0.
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
        // One second in a term of 14400 is about 0.00007, so this tolerance still tells
        // neighbouring seconds apart.
        EXPECT_NEAR(t, c.t, 1e-6) << c.now;
    }
}

class KankyoLight : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        Global_light_ct(&play_->global_light);
    }
    void TearDown() override {
        std::free(play_);
        common_data_init();
    }
    // The inputs must be in common_data and the save before Global_kankyo_ct, which starts each
    // case from a rebuilt record. The result refers into play_, so the next call overwrites it.
    const mEnv_base_light& light_at(s32 now, s16 weather, u8 kind, s32 scene) {
        common_data.time.now_sec = now;
        common_data.weather = weather;
        common_data.lighting_kind = kind;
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
        // The room and player select rows need field_type set before the light is built. It goes
        // back to 0 at the end of each case.
        if (c.kind != 0) common_data.field_type = 1;
        const mEnv_base_light& b = light_at(c.now, c.weather, c.kind, c.scene);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(b.ambient[i], c.ambient[i]) << i;
            EXPECT_EQ(b.clear_color[i], c.clear[i]) << i;
        }
        EXPECT_EQ(b.fog_near, c.fog_near);
        EXPECT_EQ(play_->global_light.ambient_color[0], c.ambient[0]);
        // base_light keeps the table's fog, up to 2020 in these rows, while the global light is
        // held to 996 and 1600. The two are therefore checked separately.
        EXPECT_LE(play_->global_light.fog_near, 996);
        EXPECT_LE(play_->global_light.fog_far, 1600);
        common_data.field_type = 0;
    }
}

// At noon the position comes to 200 * 0.5 - 100 = 0, the middle of the range from -100 to 100. The
// rainy alpha is three quarters of 191, 143.25, and the night one 191 * 0.4 = 76.4, both without
// their fraction.
TEST_F(KankyoLight, ShadowsOverTheDay) {
    light_at(43200, 0, 0, 33);
    EXPECT_EQ(play_->kankyo.shadow_alpha, 191);
    EXPECT_FLOAT_EQ(play_->kankyo.shadow_pos, 200.0f * (28800.0f / 57600.0f) - 100.0f);
    light_at(43200, 1, 0, 33);
    EXPECT_EQ(play_->kankyo.shadow_alpha, 143) << "rain weakens shadows";
    light_at(3600, 0, 0, 33);
    EXPECT_EQ(play_->kankyo.shadow_alpha, 76) << "night: factor 0.4";
}

}  // namespace
