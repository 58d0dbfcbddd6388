// One frame of the field drawer walked through the emulator over the
// recording back end: a block whose culling box is out of view costs its
// box and never reaches its ground list; a block in view draws it.
#include "dlemu_fixture.h"

#include "field_builder.h"
#include "frame_rig.h"
#include "actor/field_actors/ac_field_draw.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "sdk/mtx.h"

#include <cstdlib>
#include <vector>

using namespace dlenc;

namespace {

class DlemuFieldDraw : public dlemu_test::DlemuRecording {
protected:
    void SetUp() override {
        DlemuRecording::SetUp();
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        arena_.assign(2u << 20, 0);
        state_.assign(64u << 10, 0);
        pi_test::open_frame(play_, arena_, state_);
    }
    void TearDown() override {
        brevik_CleanupArena();
        gamePT = nullptr;
        std::free(play_);
        DlemuRecording::TearDown();
    }

    Game_play* play_ = nullptr;
    std::vector<u8> arena_, state_;
};

TEST_F(DlemuFieldDraw, OnlyBlocksWhoseBoxIsInViewDrawTheirGround) {
    // An orthographic view of the unit box around the origin: of the three
    // blocks in a row only the first one's box (its corner at the origin)
    // reaches into it.
    terrain_test::FieldBuilder field(3, 1);
    static const Vtx tri_v[3] = {{0, 0, 0, 0, 0, 0, {255, 0, 0, 255}},
                                 {16, 0, 0, 0, 0, 0, {255, 0, 0, 255}},
                                 {0, 16, 0, 0, 0, 0, {255, 0, 0, 255}}};
    dlenc::List& ground = lists_.emplace_back();
    ground.add({vtx(tri_v, 3, 0), tri1(0, 1, 2)});
    ground.add(end());
    for (s32 bx = 0; bx < 3; bx++) field.block_info(bx, 0).bg_dl = ground.data();

    Actor player{};
    player.part = ACTOR_PART_PLAYER;
    player.world.position = {660.0f, 0.0f, 20.0f};  // block (1, 0)
    play_->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
    auto* drawer = static_cast<Field_Draw_actor*>(std::calloc(1, sizeof(Field_Draw_actor)));
    Bg_Draw_Actor_ct(&drawer->actor, play_);

    THA_GA* bg = gfx_buf_bg(&graph_class);
    Gfx* start = THA_GA_getHeadPtr(bg);
    Bg_Draw_Actor_draw(&drawer->actor, play_);
    ASSERT_TRUE(gfx_buf_append(bg, 0xDF000000, 0));
    MtxF unit;
    MtxF_clear(&unit);
    TarnMtx view;
    _MtxF_to_Mtx(&unit, &view);
    EXPECT_EQ(walk({raw(0xDA380007, ptr(&view)), call(start)}), 0u);
    EXPECT_EQ(gx_test::g_rec->draws.size(), 1u) << "three boxes loaded, one ground drawn";
    std::free(drawer);
}

TEST_F(DlemuFieldDraw, ARoomsFloorDrawsUnderThePlayCameraNearItsEdge) {
    // A one-block room under the play camera (30 degrees, 4:3, near 30, far
    // 3200), 316 behind and 180 above the point it looks at. Standing near
    // the south edge, some corners of the block's box lie just behind the
    // eye while the floor fills the view: it must be drawn. With the whole
    // room behind the eye it is not.
    struct Case {
        const char* name;
        xyz_t eye, centre;
        size_t draws;
    };
    const Case cases[] = {
        {"looking north from near the south edge", {180, 180, 512}, {180, 0, 252}, 1},
        {"looking north from the middle", {180, 180, 560}, {180, 0, 300}, 1},
        {"south of the room, looking away from it", {180, 180, 700}, {180, 0, 960}, 0},
    };
    terrain_test::FieldBuilder field(1, 1);
    static const Vtx tri_v[3] = {{0, 0, 0, 0, 0, 0, {255, 0, 0, 255}},
                                 {10240, 0, 0, 0, 0, 0, {255, 0, 0, 255}},
                                 {0, 0, 10240, 0, 0, 0, {255, 0, 0, 255}}};
    dlenc::List& ground = lists_.emplace_back();
    ground.add({vtx(tri_v, 3, 0), tri1(0, 1, 2)});
    ground.add(end());
    field.block_info(0, 0).bg_dl = ground.data();
    TarnMtx persp, view;
    u16 norm = 0;
    guPerspective(&persp, &norm, 30.0f, 4.0f / 3.0f, 30.0f, 3200.0f, 1.0f);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor player{};
        player.part = ACTOR_PART_PLAYER;
        player.world.position = {180.0f, 0.0f, 500.0f};  // in the room's block
        play_->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
        auto* drawer = static_cast<Field_Draw_actor*>(std::calloc(1, sizeof(Field_Draw_actor)));
        Bg_Draw_Actor_ct(&drawer->actor, play_);
        THA_GA* bg = gfx_buf_bg(&graph_class);
        Gfx* start = THA_GA_getHeadPtr(bg);
        Bg_Draw_Actor_draw(&drawer->actor, play_);
        ASSERT_TRUE(gfx_buf_append(bg, 0xDF000000, 0));
        guLookAt(&view, c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, 0.0f, 1.0f, 0.0f);
        gx_test::g_rec->draws.clear();
        EXPECT_EQ(walk({raw(0xDA380007, ptr(&persp)), raw(0xDA380005, ptr(&view)), call(start)}), 0u);
        EXPECT_EQ(gx_test::g_rec->draws.size(), c.draws);
        std::free(drawer);
    }
}

}  // namespace
