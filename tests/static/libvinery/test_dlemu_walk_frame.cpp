// The game's frame hands its root list to the emulator: start-up, the
// microcode table and the first microcode, the walk, then the shut-down, all
// inside the framework's frame; and nothing while a reset is under way.
#include "dl_encode.h"

#include "fake_hub.h"
#include "gx_recording_backend.h"
#include "frame/graph.h"

#include <gtest/gtest.h>

using namespace dlenc;

namespace {

class DlemuFrame : public gx_test::GxRecording {
protected:
    void SetUp() override {
        GxRecording::SetUp();
        saved_reset_ = ResetStatus;
        graph_ct(&graph_class);
        graph_setup_double_buffer(&graph_class);
    }
    void TearDown() override {
        graph_class.callback = nullptr;
        graph_dt(&graph_class);
        ResetStatus = saved_reset_;
        GxRecording::TearDown();
    }
    FakeHub hub_;
    s32 saved_reset_ = 0;
};

// The frame's own set-up hook writes the root list: segment 5 gets a mark
// the walk can only leave by running the list, then the list ends.
void write_root(Graph* graph, void*) {
    Gfx* root = graph->task_root;
    root[0] = segment_raw(5 * 4, 0xA005);
    root[1] = end();
}

TEST_F(DlemuFrame, FrameRunsItsRootListThroughTheEmulator) {
    struct Case {
        s32 reset_status;
        bool walks;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.reset_status);
        dlemu_init();
        dlemu_class.segment_table[5] = 0;
        // A walk leaves colour writes on and alpha writes restored; the
        // start-up alone would leave alpha writes off.
        g_gx.alpha_write = 0;
        ResetStatus = c.reset_status;
        graph_class.callback = write_root;
        const u32 frames = frame;
        graph_task_set00(&graph_class);

        EXPECT_EQ(dlemu_class.segment_table[5] == 0xA005, c.walks);
        EXPECT_EQ(frame, frames + (c.walks ? 1 : 0));
        if (!c.walks) continue;
        EXPECT_EQ(dlemu_class.end_dl, 1u);
        // The table came before the first microcode: the polygon microcode
        // was found in it, so its type is set and no mismatch was counted.
        EXPECT_EQ(dlemu_class.ucode_num, 2);
        EXPECT_EQ(dlemu_class.ucode_type, 1u);
        EXPECT_EQ(dlemu_class.error_count, 0u);
        EXPECT_EQ(dlemu_class.ucode_change_errors, 0u);
        EXPECT_EQ(g_gx.alpha_write, 1);
        EXPECT_EQ(g_gx.color_write, 1);
    }
}

}  // namespace
