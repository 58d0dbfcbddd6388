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

}  // namespace
