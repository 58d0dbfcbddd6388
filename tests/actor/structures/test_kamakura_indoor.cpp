// The snow hut's room: the half-cosine ease, the candles' halos and flames
// in their first frames (the unsigned cycle), the two candles out of step,
// the brazier's smoke every eight play frames and its collision.
#include "actor_fixture.h"

#include "actor/structures/ac_kamakura_indoor.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"

#include <cstring>
#include <vector>

namespace {

struct Made {
    s16 kind;
    xyz_t at;
};
std::vector<Made> g_made;
eEC_Effect* fake_make(s16 kind, xyz_t position, const xyz_t*, Game*, const void*, u16, s32, s16, s16) {
    g_made.push_back({kind, position});
    return nullptr;
}

class KamakuraIndoor : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_made.clear();
        clip_ = Effect_clip{};
        clip_.make_effect_proc = fake_make;
    }
    void TearDown() override {
        if (CLIP(CLIP_EFFECT) == &clip_) CLIP(CLIP_EFFECT) = nullptr;
        PlayFixture::TearDown();
    }
    Kamakura_Indoor_actor* room() {
        return reinterpret_cast<Kamakura_Indoor_actor*>(make(aKI_PROFILE, 0, -1, -1, 0.0f, 0.0f));
    }
    Effect_clip clip_;
};

}  // namespace

TEST(KamakuraIndoorEase, HalfCosineBetweenKeyframes) {
    const struct {
        s32 a, b, n;
        f32 u, w, want;
    } cases[] = {
        {0, 9, 0, 230, 250, 230},    {0, 9, -3, 230, 250, 230}, {0, 9, 9, 230, 250, 250},
        {0, 9, 12, 230, 250, 250},   {9, 9, 9, 1, 2, 1},        {9, 5, 7, 1, 2, 1},
        // the middle is the mean, a quarter in is a quarter of the way by the cosine
        {0, 8, 4, 100, 60, 80},      {0, 8, 4, 60, 100, 80},    {0, 8, 2, 100, 60, 94.14f},
        {0, 8, 2, 60, 100, 65.86f},  {0, 8, 6, 100, 60, 65.86f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(aKI_MakeSinPointHalf(c.a, c.b, c.n, c.u, c.w), c.want, 0.05f)
            << c.a << " " << c.b << " " << c.n << " " << c.u << " " << c.w;
    }
}

TEST_F(KamakuraIndoor, CandlesInTheirFirstFramesAndOutOfStep) {
    static const u8 fire[3] = {1, 2, 3};
    for (s32 i = 0; i < 3; i++) aKI_fire_texture[i] = &fire[i];
    Kamakura_Indoor_actor* k = room();
    ASSERT_NE(k, nullptr);
    aKI_candles_at(k, 0);
    // Candle 0 at its first keyframe and flame.
    EXPECT_EQ(k->halo[0].g, 230);
    EXPECT_EQ(k->halo[0].a, 100);
    EXPECT_FLOAT_EQ(k->halo[0].size, 95.0f);
    EXPECT_EQ(k->halo[0].r, 255);
    EXPECT_EQ(k->halo[0].b, 0);
    EXPECT_EQ(k->flame[0].texture, &fire[1]);
    EXPECT_EQ(k->flame[0].rgba, 0xFFDC00B4u);
    // Candle 1, 7 and 6 frames behind, lands in the cycle as an unsigned
    // count: halo frame 11 (between 9 and 17), flame frame 10.
    EXPECT_EQ(k->halo[1].g, 247);
    EXPECT_EQ(k->halo[1].a, 62);
    EXPECT_NEAR(k->halo[1].size, 104.27f, 0.02f);
    EXPECT_EQ(k->flame[1].texture, &fire[1]);
    EXPECT_EQ(k->flame[1].rgba, 0xFFD700CAu);
    // Candle 1 shows at frame F what candle 0 showed at F - 7 (halo) and F - 6 (flame).
    for (u32 f = 100; f < 100 + 34 * 24; f++) {
        aKI_candles_at(k, f - 7);
        const aKI_halo halo0 = k->halo[0];
        aKI_candles_at(k, f - 6);
        const aKI_flame flame0 = k->flame[0];
        aKI_candles_at(k, f);
        ASSERT_EQ(k->halo[1].g, halo0.g) << f;
        ASSERT_EQ(k->halo[1].a, halo0.a) << f;
        ASSERT_FLOAT_EQ(k->halo[1].size, halo0.size) << f;
        ASSERT_EQ(k->flame[1].rgba, flame0.rgba) << f;
        ASSERT_EQ(k->flame[1].texture, flame0.texture) << f;
        // and never the same flame colour as candle 0 at the same time
        ASSERT_NE(k->flame[1].rgba, k->flame[0].rgba) << f;
    }
    for (s32 i = 0; i < 3; i++) aKI_fire_texture[i] = nullptr;
}

TEST_F(KamakuraIndoor, SmokeEveryEighthPlayFrameAndTheBrazierCollision) {
    Kamakura_Indoor_actor* k = room();
    ASSERT_NE(k, nullptr);
    EXPECT_GE(k->move_bg_idx, 0);
    EXPECT_FLOAT_EQ(k->brazier.x, 160.0f);
    EXPECT_FLOAT_EQ(k->brazier.y, 40.0f);
    EXPECT_FLOAT_EQ(k->brazier.z, 160.0f);
    EXPECT_EQ(mCoBG_Idx2RegistPointer(k->move_bg_idx), &k->move_bg);
    CLIP(CLIP_EFFECT) = &clip_;
    for (u32 f : {7u, 8u, 9u, 15u, 16u, 0u}) {
        play()->frame_counter = f;
        k->actor.move(&k->actor, play());
    }
    ASSERT_EQ(g_made.size(), 3u);
    for (const Made& m : g_made) {
        EXPECT_EQ(m.kind, aKI_EFFECT_SMOKE);
        EXPECT_FLOAT_EQ(m.at.x, 160.0f);
        EXPECT_FLOAT_EQ(m.at.y, 82.0f);
        EXPECT_FLOAT_EQ(m.at.z, 160.0f);
    }
    // No effect manager: no smoke, no fault.
    CLIP(CLIP_EFFECT) = nullptr;
    play()->frame_counter = 24;
    k->actor.move(&k->actor, play());
    EXPECT_EQ(g_made.size(), 3u);
    const s32 slot = k->move_bg_idx;
    Actor_info_delete(info(), &k->actor, play());
    EXPECT_NE(mCoBG_Idx2RegistPointer(slot), &k->move_bg);
}

// Each halo is drawn under the translucent preset and the room's colour of
// its own, as the room's translucent list begins: the modes the room's list
// leaves behind do not carry into the halos.
TEST_F(KamakuraIndoor, EachHaloStartsFromThePresetAndTheRoomColour) {
    Kamakura_Indoor_actor* k = room();
    ASSERT_NE(k, nullptr);
    // A room colour of three different channels, read from the running play scene.
    const auto exec = play()->game.exec;
    play()->game.exec = play_main;
    Global_kankyo_ct(play(), &play()->kankyo);
    const u8 colour[3] = {40, 90, 160};
    std::memcpy(play()->kankyo.base_light.room_color, colour, 3);
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    const Gfx* start = THA_GA_getHeadPtr(xlu);
    k->actor.draw(&k->actor, play());
    const std::vector<Gfx> list(start, static_cast<const Gfx*>(THA_GA_getHeadPtr(xlu)));
    // The room's list starts with the preset's call, a pipe sync and the room's colour.
    ASSERT_GE(list.size(), 3u);
    ASSERT_EQ(list[0].w0, 0xDE000000u);
    ASSERT_EQ(list[1].w0, 0xE7000000u);
    ASSERT_EQ(list[2].w0, 0xFA000080u);
    EXPECT_NE(list[2].w1 >> 24, (list[2].w1 >> 16) & 0xFF) << "the room's own colour";
    // Each halo: the same three, then a pipe sync and its matrix.
    std::vector<size_t> halos;
    for (size_t i = 4; i < list.size(); i++)
        if (list[i].w0 == 0xDA380003u && list[i - 1].w0 == 0xE7000000u && i > 5) halos.push_back(i);
    ASSERT_EQ(halos.size(), 2u);
    for (size_t at : halos) {
        for (size_t j = 0; j < 3; j++) {
            EXPECT_EQ(list[at - 4 + j].w0, list[j].w0) << at << " " << j;
            EXPECT_EQ(list[at - 4 + j].w1, list[j].w1) << at << " " << j;
        }
    }
    EXPECT_EQ(list.back().w0, 0xDE000000u) << "the last halo's model";
    play()->game.exec = exec;
}
