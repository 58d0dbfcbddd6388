// One frame of effects through the display-list emulator on the recording
// GX back end: a dust puff's sprite lands where the play scene's projection
// puts the puff.
#include "../static/libvinery/dlemu_fixture.h"
#include "effect_scene.h"

#include "disc_block.h"
#include "pc_data_objects.h"

extern Gfx ef_dust01_modelT[];

using namespace dlenc;

namespace {

class EffectFrame : public dlemu_test::DlemuRecording {
protected:
    void SetUp() override {
        DlemuRecording::SetUp();
        play_ = std::make_unique<Game_play>();
        std::memset(play_.get(), 0, sizeof(Game_play));
        state_arena_.assign(64u << 10, 0);
        THA_ct(&play_->game.tha, state_arena_.data(), state_arena_.size());
        play_->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play_->game);
        gamePT = &play_->game;
        clip_clear();
        Global_light_ct(&play_->global_light);
        MtxF_clear(&play_->billboard_mtxf);
        _MtxF_to_Mtx(&play_->billboard_mtxf, &billboard_);
        play_->billboard_mtx = &billboard_;
        std::memset(&player_, 0, sizeof(player_));
        play_->actor_info.list[ACTOR_PART_PLAYER].head = &player_;
        std::memset(&eEC_ctrl_work, 0, sizeof(eEC_ctrl_work));
        std::memset(&control_, 0, sizeof(control_));
        eEC_actor_ct(&control_.actor, play_.get());
        std::memcpy(saved_model_, ef_dust01_modelT, sizeof(saved_model_));
        dlemu_known_region_add(&billboard_, sizeof(billboard_));
        vertices_[0] = vertex(0, 0, 0);
        vertices_[1] = vertex(100, 0, 0);
        vertices_[2] = vertex(0, 100, 0);
        dlemu_known_region_add(vertices_.get(), 3 * sizeof(ListVtx));
        dlemu_known_region_add(ef_dust01_modelT, sizeof(saved_model_));
    }
    void TearDown() override {
        eEC_actor_dt(&control_.actor, play_.get());
        std::memcpy(ef_dust01_modelT, saved_model_, sizeof(saved_model_));
        dlemu_known_region_clear();
        clip_clear();
        gamePT = nullptr;
        DlemuRecording::TearDown();
    }

    std::unique_ptr<Game_play> play_;
    std::vector<u8> state_arena_;
    TarnMtx billboard_{};
    Actor player_{};
    Effect_Control control_{};
    Gfx saved_model_[32];
    // The model's vertices, where the disc's lie: a list of the disc
    // points into the disc's data only.
    pi_test::DiscArray<ListVtx> vertices_{3};
};

}  // namespace

TEST_F(EffectFrame, DustSpriteLandsWhereTheProjectionPutsIt) {
    // The puff's model: one triangle with a corner at the model's origin.
    ef_dust01_modelT[0] = vtx(vertices_, 3, 0);
    ef_dust01_modelT[1] = tri1(0, 1, 2);
    ef_dust01_modelT[2] = end();
    // A camera at the origin looking down -z; view and billboard identity.
    const f32 n = 10.0f, f = 1000.0f;
    const f32 p[4][4] = {{1.5f, 0, 0, 0}, {0, 2.0f, 0, 0}, {0, 0, (n + f) / (n - f), -1}, {0, 0, 2 * n * f / (n - f), 0}};
    for (s32 r = 0; r < 4; r++)
        for (s32 c = 0; c < 4; c++) play_->projection_view_mtx.mf[r][c] = p[r][c];
    const FixedMtx projection = fixed_mtx(p);

    const xyz_t at = {30, 20, -200};
    eEC_Name2EffectMake(1, at, 2, 0, &play_->game, 65535, 0, 3);
    graph_setup_double_buffer(&graph_class);
    eEC_actor_draw(&control_.actor, play_.get());
    THA_GA* xlu = gfx_buf_translucent(&graph_class);
    dlemu_known_region_add(xlu->tha.start, static_cast<u64>(xlu->tha.size));
    Gfx* tail = reinterpret_cast<Gfx*>(xlu->tha.head);
    *tail = end();
    walk({matrix(&projection, MTX_LOAD | MTX_PROJECTION | MTX_NOPUSH), call(xlu->tha.start)});

    ASSERT_FALSE(draws().empty());
    const gx_test::Draw& d = draws().back();
    ASSERT_EQ(d.verts.size(), 3u);
    // The corner at the model's origin is the puff's place in view space.
    const f32* v = d.verts[0].position;
    EXPECT_NEAR(v[0], at.x, 1e-2);
    EXPECT_NEAR(v[1], at.y, 1e-2);
    EXPECT_NEAR(v[2], at.z, 1e-2);
    // Through the projection it lands where the play scene projects the puff.
    const f32 cx = v[0] * p[0][0] + v[1] * p[1][0] + v[2] * p[2][0] + p[3][0];
    const f32 cy = v[0] * p[0][1] + v[1] * p[1][1] + v[2] * p[2][1] + p[3][1];
    const f32 w = v[0] * p[0][3] + v[1] * p[1][3] + v[2] * p[2][3] + p[3][3];
    xyz_t screen;
    Game_play_Projection_Trans(play_.get(), &at, &screen);
    EXPECT_NEAR(160.0f + cx / w * 160.0f, screen.x, 1e-2);
    EXPECT_NEAR(120.0f - cy / w * 120.0f, screen.y, 1e-2);
    // The puff's scale (0.01) shrinks the model's 100-unit edge to 1.
    EXPECT_NEAR(d.verts[1].position[0] - v[0], 1.0f, 1e-3);
}
