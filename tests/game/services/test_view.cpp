// Views: the commands written into the graph's buffers, decoded back, and
// the matrices they point at against the projection formulas.
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_view.h"
#include "graphics/sys_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One decoded command; the second word is 64 bits wide because it may hold a host pointer.
struct Cmd {
    u32 w0;
    u64 w1;
};

// Reads from the buffer's start up to its head, where commands are appended, so records allocated
// from the tail are not mistaken for commands.
std::vector<Cmd> written(Graph* g, s32 buffer) {
    THA_GA* ga = graph_buffer(g, buffer);
    std::vector<Cmd> out;
    for (Gfx* p = reinterpret_cast<Gfx*>(ga->tha.start); p < THA_GA_getHeadPtr(ga); p++) {
        out.push_back({static_cast<u32>(p->w0), p->w1});
    }
    return out;
}

// The matrix stack lives inside the fixture, so the global pointers are set for each test and
// cleared again before that memory goes away.
class Views : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        graph_setup_double_buffer(&graph);
        Matrix_stack = stack;
        Matrix_now = stack;
        MtxF_clear(Matrix_now);
    }
    void TearDown() override {
        Matrix_stack = nullptr;
        Matrix_now = nullptr;
        common_data_init();
    }
    Graph graph{};
    MtxF stack[MATRIX_STACK_SLOTS];
};

TEST_F(Views, FreshViewDefaultsAndInteriorNearPlane) {
    View v;
    initView(&v, &graph);
    // The 320 by 240 screen is doubled to 640 by 480. Half of that in quarter pixels is 320 * 4 =
    // 1280 and 240 * 4 = 960, which serves as both scale and centre.
    const s16 want[4] = {1280, 960, 511, 0};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(v.viewport.vscale[i], want[i]);
        EXPECT_EQ(v.viewport.vtrans[i], want[i]);
    }
    EXPECT_EQ(v.flags, 7);
    EXPECT_FLOAT_EQ(v.near, 200.0f);
    EXPECT_FLOAT_EQ(v.fovy, 20.0f);
    EXPECT_FLOAT_EQ(v.far, 1600.0f);
    EXPECT_EQ(v.screen.bottom, 240);
    EXPECT_EQ(v.screen.r, 320);
    // The field type must be set before initView, which picks the near plane from it: 20 here
    // instead of 200.
    common_data.field_type = 3;
    initView(&v, &graph);
    EXPECT_FLOAT_EQ(v.near, 20.0f);

    // The eye is straight above the target, so the view direction is parallel to the up vector and
    // gives no sideways axis. A shift of 0.1 in x avoids that.
    xyz_t eye{10, 50, 20};
    const xyz_t at{10, 0, 20}, up{0, 1, 0};
    v.flags = 0;
    setLookAtView(&v, &eye, &at, &up);
    EXPECT_FLOAT_EQ(eye.x, 10.1f) << "the caller's vector moves too";
    EXPECT_FLOAT_EQ(v.eye.x, 10.1f);
    EXPECT_EQ(v.flags, 1);
}

TEST_F(Views, ScissorDoublesOnlyTheFullScreen) {
    Gfx list[2];
    setScissorX(list, 0, 0, 320, 240);
    // Full screen, the far corner is 640 * 4 = 0xA00 and 480 * 4 = 0x780. One row less turns the
    // doubling off: 320 * 4 = 1280 and 239 * 4 = 956.
    EXPECT_EQ(list[0].w0, 0xED000000u);
    EXPECT_EQ(list[0].w1, 0x00A00780u);
    setScissorX(list, 0, 0, 320, 239);
    EXPECT_EQ(list[0].w1, (1280u << 12) | 956u);
    setScissorX(list, 10, 20, 100, 200);
    EXPECT_EQ(list[0].w0, 0xED000000u | (40u << 12) | 80u);
}

TEST_F(Views, PerspectiveWritesEachPairAndTheMatricesMatchTheFormulas) {
    View v;
    initView(&v, &graph);
    xyz_t eye{0, 100, 300};
    const xyz_t at{0, 0, 0}, up{0, 1, 0};
    setLookAtView(&v, &eye, &at, &up);
    ASSERT_EQ(showView(&v, 8), 1) << "flag 8 on a view without bit 3 is perspective";

    for (s32 b : {3, 4, 8, 9, 1, 2}) {
        std::vector<Cmd> c = written(&graph, b);
        std::vector<u32> words;
        for (const Cmd& x : c) words.push_back(x.w0);
        std::vector<u32> want;
        // These four buffers start with a scissor; buffers 1 and 2 get the same commands without
        // it.
        if (b == 3 || b == 4 || b == 8 || b == 9) want.push_back(0xED000000u);
        want.insert(want.end(), {0xDC080008u, 0xDB0E0000u, 0xDA380007u, 0xDA380005u});
        EXPECT_EQ(words, want) << "buffer " << b;
        // A failed EXPECT does not stop the loop, and with fewer than four commands the
        // subtractions below would wrap around.
        if (c.size() < 4) continue;
        // Indexing from the end works with or without the leading scissor: viewport, perspective
        // norm, projection, then look-at.
        EXPECT_EQ(c[c.size() - 2].w1, reinterpret_cast<uintptr_t>(v.projection_p));
        EXPECT_EQ(c[c.size() - 1].w1, reinterpret_cast<uintptr_t>(v.viewing_p));
        const Vp* vp = reinterpret_cast<const Vp*>(c[c.size() - 4].w1);
        EXPECT_EQ(vp->vscale[0], 1280);
        EXPECT_EQ(c[c.size() - 3].w1, v.persp_norm);
    }
    EXPECT_TRUE(written(&graph, 5).empty());
    EXPECT_EQ(v.flags, 7) << "flags are left as they are";
    // The records lie in the tail of the opaque scene buffer.
    THA_GA* opaque = graph_buffer(&graph, 3);
    const u8* p = reinterpret_cast<const u8*>(v.projection_p);
    EXPECT_GE(p, opaque->tha.tail);
    EXPECT_LT(p, opaque->tha.start + opaque->tha.size);

    MtxF proj;
    Matrix_MtxtoMtxF(v.projection_p, &proj);
    // Half of the 20 degree field of view, in radians, is 20 * pi / 360. The cotangent is about
    // 5.671, and 4.253 after division by the aspect of 4/3.
    const double cot = 1.0 / std::tan(20.0 * M_PI / 360.0);
    const double aspect = 320.0 / 240.0;
    EXPECT_NEAR(proj.m[0], cot / aspect, 1e-4);
    EXPECT_NEAR(proj.m[5], cot, 1e-4);
    EXPECT_NEAR(proj.m[10], (200.0 + 1600.0) / (200.0 - 1600.0), 1e-4);
    EXPECT_NEAR(proj.m[11], -1.0, 1e-4);
    EXPECT_NEAR(proj.m[14], 2.0 * 200 * 1600 / (200.0 - 1600.0), 1e-3);
    // The sum of near and far is 200 + 1600 = 1800; 131072 / 1800 = 72.8 is cut to 72.
    EXPECT_EQ(v.persp_norm, static_cast<u16>(131072 / 1800));

    MtxF look;
    Matrix_MtxtoMtxF(v.viewing_p, &look);
    // The eye maps to the origin and the target onto the -z axis.
    auto apply = [&](double x, double y, double z, int col) {
        return x * look.m[col] + y * look.m[4 + col] + z * look.m[8 + col] + look.m[12 + col];
    };
    EXPECT_NEAR(apply(0, 100, 300, 0), 0.0, 2e-3);
    EXPECT_NEAR(apply(0, 100, 300, 2), 0.0, 2e-2);
    EXPECT_NEAR(apply(0, 0, 0, 2), -std::sqrt(100.0 * 100 + 300.0 * 300), 2e-2);
    EXPECT_NEAR(apply(0, 0, 0, 0), 0.0, 2e-3);
}

TEST_F(Views, OrthoViewportGoesAlsoToTheOverlay) {
    View v;
    initView(&v, &graph);
    ASSERT_EQ(showView(&v, 0x80), 1);
    for (s32 b : {3, 4, 8, 9, 1, 2}) {
        std::vector<Cmd> c = written(&graph, b);
        ASSERT_FALSE(c.empty());
        // The projection comes last here: unlike the perspective case, no look-at command follows
        // it.
        EXPECT_EQ(c.back().w0, 0xDA380007u) << b;
        EXPECT_EQ(c.back().w1, reinterpret_cast<uintptr_t>(v.projection_p));
    }
    std::vector<Cmd> overlay = written(&graph, 5);
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0].w0, 0xDC080008u);
    MtxF proj;
    Matrix_MtxtoMtxF(v.projection_p, &proj);
    EXPECT_NEAR(proj.m[0], 2.0 / 320.0, 1e-4);
    EXPECT_NEAR(proj.m[5], 2.0 / 240.0, 1e-4);
    // Depth is divided by far minus near, 1600 - 200 = 1400, and the offset is -(200 + 1600) /
    // 1400.
    EXPECT_NEAR(proj.m[10], -2.0 / 1400.0, 1e-4);
    EXPECT_NEAR(proj.m[14], -1800.0 / 1400.0, 1e-4);
    v.flags |= 8;
    // Setting the buffers up again keeps the overlay command of the first draw out of the count
    // below.
    graph_setup_double_buffer(&graph);
    showView(&v, 8);
    EXPECT_EQ(written(&graph, 5).size(), 1u) << "flag 8 with the view's bit 3 is orthographic";
}

TEST_F(Views, ShowView1ForcesAndSelectsParts) {
    View v;
    initView(&v, &graph);
    Gfx list[16];
    auto words = [&](Gfx* end) {
        std::vector<u32> out;
        for (Gfx* p = list; p < end; p++) out.push_back(static_cast<u32>(p->w0));
        return out;
    };
    // showView1 advances this pointer past what it wrote, so it is reset to the start of the list
    // before each further call.
    Gfx* cur = list;
    v.flags = 0;
    showView1(&v, 0x40, &cur);
    EXPECT_EQ(words(cur), (std::vector<u32>{0xDB0E0000u, 0xDA380007u})) << "0x40 forces a perspective";
    cur = list;
    v.flags = 7;
    showView1(&v, 0x10, &cur);
    EXPECT_EQ(words(cur), (std::vector<u32>{0xDA380005u})) << "0x10 builds only the look-at";
    // showView1 clears the view's flags, whereas showView left them at 7, so they are set again
    // before the next call.
    EXPECT_EQ(v.flags, 0);
    cur = list;
    v.flags = 7;
    showView1(&v, 0x0F, &cur);
    EXPECT_EQ(words(cur), (std::vector<u32>{0xE7000000u, 0xED000000u, 0xDC080008u, 0xDB0E0000u, 0xDA380007u,
                                            0xDA380005u}));
    cur = list;
    v.flags = 8;
    showView1(&v, 0x08, &cur);
    // With bit 3 set in both the view and the mask the projection is orthographic, and no
    // perspective norm is written.
    EXPECT_EQ(words(cur), (std::vector<u32>{0xDA380007u}));
}

TEST_F(Views, StretchStepOneAppliesOnceAndZeroHeightKeepsTheProjection) {
    View v;
    initView(&v, &graph);
    showView(&v, 0);
    // Copied by value, because projection_p points into graph buffers that are set up afresh
    // before the next draw.
    const TarnMtx plain = v.projection;
    v.stretch_target.scale = {2.0f, 1.0f, 1.0f};
    // A step of 1 applies the whole target scale in one draw, after which the step reads 0.
    v.stretch_step = 1.0f;
    graph_setup_double_buffer(&graph);
    showView(&v, 0);
    EXPECT_EQ(v.stretch_step, 0.0f);
    MtxF a, b;
    Matrix_MtxtoMtxF(v.projection_p, &a);
    Matrix_MtxtoMtxF(&plain, &b);
    EXPECT_NEAR(a.m[0], 2.0f * b.m[0], 1e-3) << "the x scale applied once";
    graph_setup_double_buffer(&graph);
    showView(&v, 0);
    Matrix_MtxtoMtxF(v.projection_p, &a);
    EXPECT_NEAR(a.m[0], b.m[0], 1e-4) << "no stretch after the step returned to 0";

    // A screen of no height keeps the last projection, not an infinite aspect.
    const View_rect flat{100, 100, 0, 320};
    setScissorView(&v, &flat);
    graph_setup_double_buffer(&graph);
    showView(&v, 0);
    EXPECT_EQ(std::memcmp(v.projection_p, &plain, sizeof plain), 0);
}

TEST_F(Views, FullOpaqueBufferWritesNoCommandForAMissingRecord) {
    View v;
    initView(&v, &graph);
    THA_GA* opaque = graph_buffer(&graph, 3);
    // Leave less room than one viewport record.
    opaque->tha.tail = opaque->tha.head + 8;
    showView(&v, 0);
    for (s32 b : {4, 8, 9, 1, 2}) {
        for (const Cmd& c : written(&graph, b)) {
            EXPECT_NE(c.w1, 0u) << "buffer " << b << " command " << std::hex << c.w0 << " points at nothing";
            // When its record cannot be allocated, the viewport command must be left out
            // altogether, not written with a null pointer.
            EXPECT_NE(c.w0, 0xDC080008u);
        }
    }
    EXPECT_TRUE(THA_GA_isCrash(opaque)) << "the frame is marked overrun";
}

}  // namespace
