// One frame of the item layer walked through the emulator over the
// recording back end: every unit in view draws its model once, and the
// texture-coordinate half-texel shift is off only while the layer draws.
#include "dlemu_fixture.h"

#include "disc_block.h"
#include "field_builder.h"
#include "frame_rig.h"
#include "bg_item/bg_item.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "sound/s_audio.h"
#include "graphics/sys_matrix.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace dlenc;

namespace {

void quiet_sound(u16, const xyz_t*) {}
void quiet_loop(s32, u8, const xyz_t*) {}

class DlemuFieldItems : public dlemu_test::DlemuRecording {
protected:
    void SetUp() override {
        DlemuRecording::SetUp();
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        arena_.assign(2u << 20, 0);
        state_.assign(64u << 10, 0);
        pi_test::open_frame(play_, arena_, state_);
        MtxF_clear(&play_->projection_view_mtx);  // units up to x = 350 are in view
        bIT_sound_trg = quiet_sound;
        bIT_sound_pos = quiet_loop;
        clip_clear();
    }
    void TearDown() override {
        bIT_sound_trg = sAdo_OngenTrgStart;
        bIT_sound_pos = sAdo_OngenPos;
        clip_clear();
        brevik_CleanupArena();
        gamePT = nullptr;
        std::free(play_);
        DlemuRecording::TearDown();
    }

    Game_play* play_ = nullptr;
    std::vector<u8> arena_, state_;
};

TEST_F(DlemuFieldItems, EachUnitInViewDrawsOnceWithTheHalfTexelShiftOff) {
    terrain_test::FieldBuilder field(1, 1);
    static u16 palette[16];
    for (auto& p : field.info().pal) p = palette;
    field.info().bg_disp[0] = {0, 0, 1};
    field.item(1, 0, 0x0008).item(2, 3, 0x0008).item(4, 5, 0x0008);  // three weeds in view
    field.item(12, 6, 0x0008);                                        // one at x = 500: culled
    field.item(7, 7, 0x0804);                                         // a tree: its own model
    Actor player{};
    player.part = ACTOR_PART_PLAYER;
    player.world.position = {20.0f, 0.0f, 20.0f};
    play_->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
    Actor* a = static_cast<Actor*>(std::calloc(1, sizeof(bIT_actor)));
    a->id = 1;
    a->cull_width = 350.0f;
    a->cull_height = 700.0f;
    a->cull_distance = 1000.0f;
    a->cull_radius = 350.0f;
    bIT_actor_ct(a, play_);
    bIT_actor_move(a, play_);

    // The weed's first model draws one triangle; every other list only ends.
    // The disc's list and vertices lie in the disc's data, where the
    // layer's table may lead.
    pi_test::DiscArray<Vtx> tri_v(3);
    tri_v[0] = {0, 0, 0, 0, 0, 0, {255, 0, 0, 255}};
    tri_v[1] = {100, 0, 0, 0, 0, 0, {255, 0, 0, 255}};
    tri_v[2] = {0, 100, 0, 0, 0, 0, {255, 0, 0, 255}};
    pi_test::DiscArray<Gfx> weed(3);
    weed[0] = vtx(tri_v.get(), 3, 0);
    weed[1] = tri1(0, 1, 2);
    weed[2] = end();
    Gfx (*weed_lists)[2] = bIT_type_part(&bIT_variant_normal, 6)->dl_table;
    const Gfx saved = weed_lists[1][0];
    weed_lists[1][0] = branch(weed.get());

    THA_GA* opa = gfx_buf_opaque(&graph_class);
    Gfx* start = THA_GA_getHeadPtr(opa);
    bIT_actor_draw(a, play_);
    Gfx* stop = THA_GA_getHeadPtr(opa);
    ASSERT_EQ((stop - 1)->w0, 0xD5020000u);
    // The buffer is walked in place (its nested shadow list is jumped over).
    // Up to the layer's last record: the shift is off.
    (stop - 1)->w0 = 0xDF000000;
    EXPECT_EQ(dlemu_class.dlemu_taskstart_r(start), 0u);
    EXPECT_EQ(dlemu_class.texrect_adjust, 1);
    EXPECT_EQ(gx_test::g_rec->draws.size(), 3u);
    // With the layer's closing record it is back on.
    gx_test::g_rec->draws.clear();
    (stop - 1)->w0 = 0xD5020000;
    ASSERT_TRUE(gfx_buf_append(opa, 0xDF000000, 0));
    EXPECT_EQ(dlemu_class.dlemu_taskstart_r(start), 0u);
    EXPECT_EQ(dlemu_class.texrect_adjust, 0);
    EXPECT_EQ(gx_test::g_rec->draws.size(), 3u);

    weed_lists[1][0] = saved;
    bIT_actor_dt(a, play_);
    std::free(a);
}

}  // namespace
