// An actor's shadow walked through the emulator over the recording back
// end: the shadow buffer's records reach the state they mean, and the
// shadow model's list (a synthetic one here) runs with the scroll list on
// segment 8 outdoors.
#include "dlemu_fixture.h"

#include "field_builder.h"
#include "frame/THA_GA.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_actor.h"
#include "collision/m_actor_shadow.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace dlenc;

namespace {

class DlemuShadow : public dlemu_test::DlemuRecording {
protected:
    void SetUp() override {
        DlemuRecording::SetUp();
        play_ = std::make_unique<Game_play>();
        std::memset(play_.get(), 0, sizeof(Game_play));
        arena_.assign(64u << 10, 0);
        THA_ct(&play_->game.tha, arena_.data(), (s32)arena_.size());
        play_->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play_->game);
        // These copies take 32 records from each list, so both model arrays must be at least that
        // long. They have to come before the marks below are written, or TearDown would restore
        // the marks.
        std::memcpy(saved_out_, ef_shadow_out_modelT, sizeof saved_out_);
        std::memcpy(saved_in_, ef_shadow_in_modelT, sizeof saved_in_);
        // Synthetic model lists: each leaves a mark in the environment colour.
        ef_shadow_out_modelT[0] = cmd(G_SETENVCOLOR, 0, 0, 0x0000AA01u);
        ef_shadow_out_modelT[1] = end();
        ef_shadow_in_modelT[0] = cmd(G_SETENVCOLOR, 0, 0, 0x0000BB02u);
        ef_shadow_in_modelT[1] = end();
        std::memset(&actor_, 0, sizeof actor_);
        actor_.world.position = {100, 0, 100};
        Shape_Info_init(&actor_, 0, mAc_ActorShadowCircle, 19, 19);
        play_->kankyo.shadow_alpha = 200;
        play_->kankyo.base_light.shadow_color[0] = 10;
        play_->kankyo.base_light.shadow_color[1] = 20;
        play_->kankyo.base_light.shadow_color[2] = 30;
        common_data.time.now_sec = 12 * 3600;
    }
    void TearDown() override {
        std::memcpy(ef_shadow_out_modelT, saved_out_, sizeof saved_out_);
        std::memcpy(ef_shadow_in_modelT, saved_in_, sizeof saved_in_);
        common_data.time.now_sec = 0;
        DlemuRecording::TearDown();
    }
    // Walks what the shadow draw wrote to the shadow buffer.
    u32 walk_shadow() {
        // The head is read before and after the draw, so only the records this draw appended are
        // walked, not what the buffer already held.
        Graph* g = play_->game.graph;
        Gfx* start = THA_GA_getHeadPtr(gfx_buf_shadow(g));
        mAc_ActorShadowCircle(&actor_, nullptr, play_.get());
        Gfx* stop = THA_GA_getHeadPtr(gfx_buf_shadow(g));
        dlenc::List& l = lists_.emplace_back();
        for (Gfx* p = start; p < stop; p++) l.add({*p});
        // The copied range gets its own end record, without which the walk would run past the last
        // copied record.
        l.add(end());
        return dlemu_class.dlemu_taskstart_r(l.data());
    }

    std::unique_ptr<Game_play> play_;
    std::vector<u8> arena_;
    Actor actor_;
    Gfx saved_out_[32], saved_in_[32];
};

TEST_F(DlemuShadow, OutdoorShadowRunsTheScrolledModel) {
    terrain_test::FieldBuilder field(1, 1);
    EXPECT_EQ(walk_shadow(), 0u);
    // Red 10, green 20 and blue 30 fill the upper three bytes; the alpha is 200 * 0.75 = 150,
    // giving 0x0A141E96.
    EXPECT_EQ(dlemu_class.prim_color, 0x0A141E00u | (u32)(s32)(200 * 0.75f));
    EXPECT_EQ(dlemu_class.env_color, 0x0000AA01u);
    EXPECT_NE(dlemu_class.segment_table[8], 0u);
}

TEST_F(DlemuShadow, IndoorShadowRunsThePlainModelAtSevenTenthsAlpha) {
    terrain_test::FieldBuilder field(1, 1);
    // The id must be set before the walk; it is the only difference in set-up from the outdoor
    // test.
    field.id(0x1000);
    EXPECT_EQ(walk_shadow(), 0u);
    // The mask keeps the alpha byte alone: 150 * 0.7 comes to about 105, cut to an integer after
    // the float product.
    EXPECT_EQ(dlemu_class.prim_color & 0xFF, (u32)(s32)(200 * 0.75f * 0.7f));
    EXPECT_EQ(dlemu_class.env_color, 0x0000BB02u);
}

}  // namespace
