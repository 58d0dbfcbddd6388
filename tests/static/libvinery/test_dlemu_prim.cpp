// Vertices, matrices and primitives of the display-list emulator: the
// vertex buffer, the matrix stack, projection and viewport loads, the
// single, double and packed triangle and quad forms, the texture scale,
// texture matrices and generation, and the screen rectangles, each checked
// on the GX state and the vertex batches the recording back end receives.
#include "dlemu_fixture.h"

#include "gx_recording_backend.h"
#include "pc_gx_config.h"
#include "pc_gx_screen.h"
#include "pc_main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace dlenc;

namespace {

// An opcode without a handler: reaching it stops the walk.
const u8 kStop = 0x42;

// Single bits of the geometry mode word, so the tests can OR them with plain numbers such as 0x400
// (back-face culling) or 0x1 (depth buffer).
enum : u32 { G_LIGHTING = 0x20000, G_TEXTURE_GEN = 0x40000 };

// Bits lo.. of a word set to v.
void put(u32& w, int lo, int n, u32 v) { w = (w & ~(((1u << n) - 1) << lo)) | ((v & ((1u << n) - 1)) << lo); }

// The kind goes into the low byte and the offset into the byte above it, counted in units of 8
// bytes. Offset 3 therefore means byte 24, where the second look-at record starts.
Gfx movemem(u8 kind, u8 offset8, const void* src) { return raw(w0_bits(G_MOVEMEM, (offset8 << 8) | kind), ptr(src)); }
// The height must be a multiple of 4 and at least 4, since height / 4 - 1 is unsigned and would
// wrap at 0. A 32 x 16 image gives 3 << 10 | 31 = 0xC1F in the low bits.
Gfx settimg(u32 format, u32 size, u32 width, u32 height, const void* image) {
    // The new console's layout (bit 18), width - 1 and height / 4 - 1.
    return raw(w0_bits(G_SETTIMG, format << 21 | size << 19 | 1 << 18 | ((height / 4 - 1) << 10) | (width - 1)),
               ptr(image));
}
// Each shift is one 4-bit field, so it must stay within 0 to 15. A larger s_shift would run into
// the wrap bits above it.
Gfx settile_selkor(u32 tile, u32 s_shift, u32 t_shift, u32 wrap_s = 1, u32 wrap_t = 1) {
    return raw(w0_bits(G_SETTILE_SELKOR, tile << 16 | wrap_s << 10 | wrap_t << 8 | s_shift << 4 | t_shift), 0);
}
// This command writes both mode words. The zero second word clears the low mode as well, so a
// render mode set earlier in the list does not survive it.
Gfx othermode_h_word(u32 high) { return raw(w0_bits(G_RDPSETOTHERMODE, high), 0); }
// Kind 2 is the texture-coordinate adjustment: value 1 turns the half-texel offset off for the
// rectangles after it.
Gfx special1(u8 kind, u8 value) { return cmd(G_SPECIAL_1, kind, value, 0); }

// A row-vector 4x4 matrix of the earlier console.
FixedMtx translate(f32 x, f32 y, f32 z) {
    // The translation sits in the bottom row here, while the emulator keeps it in the last column.
    // The tests therefore read x back from [0][3] and z from [2][3].
    const f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}};
    return fixed_mtx(m);
}
FixedMtx scale(f32 s) {
    const f32 m[4][4] = {{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, s, 0}, {0, 0, 0, 1}};
    return fixed_mtx(m);
}
FixedMtx perspective(f32 n, f32 f) {
    // The -1 in the third row makes w equal to -z. For n = 10 and f = 1000 the depth terms are
    // -1.0202 and -20.202, which fixed point can only approximate, so near and far are checked
    // with a tolerance.
    const f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, (n + f) / (n - f), -1}, {0, 0, 2 * n * f / (n - f), 0}};
    return fixed_mtx(m);
}
FixedMtx ortho(f32 n, f32 f) {
    // For -128 to 128 the depth scale is -2 / 256, which fixed point holds exactly. That is why
    // near and far can be compared without a tolerance for this projection.
    const f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2 / (f - n), 0}, {0, 0, -(f + n) / (f - n), 1}};
    return fixed_mtx(m);
}

// 127 vertices (as many as one load takes) whose red byte is their index;
// model space when asked.
std::vector<ListVtx> numbered(bool model_space) {
    std::vector<ListVtx> v;
    // Vertex i lies at (i, 2i, 3i), so a position also tells which vertex it came from. The index
    // stays below 127 and fits the red byte.
    for (int i = 0; i < 127; i++)
        v.push_back(vertex((s16)i, (s16)(2 * i), (s16)(3 * i), 0, 0, (u8)i, 0, 0, 255, model_space ? 1 : 0));
    return v;
}

// Turns a recorded batch back into vertex numbers, in the order they were sent. It works for
// vertices made by numbered(), where red holds the index in the source data rather than the slot
// in the vertex buffer.
std::vector<int> reds(const gx_test::Draw& d) {
    std::vector<int> r;
    for (const PCGXVertex& v : d.verts) r.push_back(v.color[0]);
    return r;
}

using DlemuPrim = dlemu_test::DlemuRecording;

TEST_F(DlemuPrim, ModelSpaceBatchGoesThroughTheListMatrix) {
    const auto v = numbered(true);
    const FixedMtx t = translate(10, 20, 30);
    // MTX_LOAD without MTX_NOPUSH pushes first, so the matrix lands on level 1 and the batch has
    // to select that level.
    walk({matrix(&t, MTX_LOAD), vtx(v.data(), 3, 0), tri1(0, 1, 2)});
    ASSERT_EQ(draws().size(), 1u);
    const gx_test::Draw& d = draws()[0];
    EXPECT_EQ(d.prim, pc_gx_prim_code(GX_TRIANGLES));
    ASSERT_EQ(d.verts.size(), 3u);
    EXPECT_FLOAT_EQ(d.verts[1].position[0], 1.0f); // sent as loaded
    EXPECT_FLOAT_EQ(d.verts[1].position[2], 3.0f);
    // Matrix ids go up in steps of 3, so level 1 has id 3 and slot 1.
    EXPECT_EQ(g_gx.cur_mtx, 1); // matrix id 3
    EXPECT_FLOAT_EQ(g_gx.pos_mtx[1][0][3], 10.0f);
    EXPECT_FLOAT_EQ(g_gx.pos_mtx[1][2][3], 30.0f);
    EXPECT_EQ(dlemu_class.mtx_level, 1);
}

TEST_F(DlemuPrim, OtherVerticesAreTransformedWhenLoaded) {
    const auto v = numbered(false);
    const FixedMtx t = translate(10, 20, 30);
    // The vertices go to entries 5 to 7 and the triangle names those entries. The red values are
    // still 0, 1, 2 because they come from the source data.
    walk({matrix(&t, MTX_LOAD | MTX_NOPUSH), vtx(v.data(), 3, 5), tri1(5, 6, 7)});
    ASSERT_EQ(draws().size(), 1u);
    const gx_test::Draw& d = draws()[0];
    // Vertex 1 is (1, 2, 3) in the list and becomes (11, 22, 33) after the translation by (10, 20,
    // 30). The sum is already in the batch, so the back end must not add it again.
    EXPECT_FLOAT_EQ(d.verts[1].position[0], 11.0f);
    EXPECT_FLOAT_EQ(d.verts[1].position[1], 22.0f);
    EXPECT_FLOAT_EQ(d.verts[1].position[2], 33.0f);
    EXPECT_EQ(reds(d), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(g_gx.cur_mtx, 0);
    EXPECT_EQ(dlemu_class.mtx_level, 0);
}

TEST_F(DlemuPrim, MultiplyAppliesTheNewMatrixBeforeTheOldOne) {
    ListVtx one[1] = {vertex(1, 0, 0)};
    const FixedMtx t = translate(1, 0, 0), s = scale(2);
    // Flags of 0 mean multiply and push: the product goes to level 1 and level 0 keeps the plain
    // translation. In the other order the vertex would come out at (1 + 1) * 2 = 4.
    walk({matrix(&t, MTX_LOAD | MTX_NOPUSH), matrix(&s, 0), vtx(one, 1, 0)});
    // Scaled first, then moved: (1 * 2) + 1.
    EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[0].x, 3.0f);
    EXPECT_EQ(dlemu_class.mtx_level, 1);
    // The entry it was pushed from is unchanged.
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][0][0], 1.0f);
    EXPECT_FLOAT_EQ(dlemu_class.model_view[0][0][3], 1.0f);
}

TEST_F(DlemuPrim, MatrixStackOverflowAndPops) {
    const FixedMtx id = fixed_identity();
    // The overflow message is printed only in verbose mode, so without this the captured text
    // would be empty.
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    u32 errors = 0;
    // The matrix level carries over from one walk to the next. Nine pushes go from level 0 to
    // level 9, the last entry of the stack.
    for (int i = 0; i < 9; i++) errors += walk({matrix(&id, MTX_LOAD)});
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(dlemu_class.mtx_level, 9);
    errors = walk({matrix(&id, MTX_LOAD)});
    // The capture began before the nine good pushes, so the exact match also shows that those
    // printed nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "gsSPMatrix StackOverflow.\n");
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(dlemu_class.mtx_level, 9);

    // The second word counts bytes, 64 for each matrix, so two matrices make 128.
    walk({pop_matrix(2)}); // 128 in the second word
    EXPECT_EQ(dlemu_class.mtx_level, 7);
    walk({pop_matrix(7)});
    EXPECT_EQ(dlemu_class.mtx_level, 0);
    // A pop below the bottom entry is refused and counted.
    const u32 before = dlemu_class.error_count;
    // The level is already 0 here. The error count is compared with its earlier value because it
    // still holds the overflow from above.
    walk({pop_matrix(1)});
    EXPECT_EQ(dlemu_class.mtx_level, 0);
    EXPECT_EQ(dlemu_class.error_count, before + 1);
}

TEST_F(DlemuPrim, VertexLoadStartingBeforeTheBufferIsRefused) {
    const auto v = numbered(false);
    // A marker in entry 0: a load that was cut to fit instead of being refused would overwrite it.
    dlemu_class.dl_vtx[0].x = 99.0f;
    // 10 vertices ending at entry 5 would start at -5.
    const u32 errors = walk({raw(w0_bits(G_VTX, (10 << 12) | (5 * 2)), ptr(v.data()))});
    EXPECT_EQ(errors, 1u);
    EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[0].x, 99.0f);
    // A null source does nothing (and counts nothing further).
    EXPECT_EQ(walk({vtx_addr(0, 3, 0)}), 1u);
}

TEST_F(DlemuPrim, ProjectionLoadsKeepNearAndFar) {
    const FixedMtx p = perspective(10, 1000);
    // The temporary vertex array lives until the end of this whole statement, which includes the
    // walk that copies it into the vertex buffer. The triangle is needed because the projection
    // reaches the GX state only when a primitive is drawn.
    walk({matrix(&p, MTX_PROJECTION | MTX_LOAD | MTX_NOPUSH), vtx(numbered(false).data(), 3, 0), tri1(0, 1, 2)});
    EXPECT_EQ(dlemu_class.proj_type, 0u);
    EXPECT_NEAR(dlemu_class.near_z, 10.0f, 0.05);
    EXPECT_NEAR(dlemu_class.far_z, 1000.0f, 2.0);
    EXPECT_EQ(g_gx.proj_type, GX_PERSPECTIVE);
    // The expected values use the near and far the emulator recovered, not 10 and 1000, so the
    // rounding of the fixed-point matrix does not matter here.
    const f32 n = dlemu_class.near_z, f = dlemu_class.far_z;
    EXPECT_FLOAT_EQ(g_gx.proj[2][2], n / (n - f));
    EXPECT_FLOAT_EQ(g_gx.proj[2][3], f * n / (n - f));
    // The depth range of the list's projection is kept: eye depth -near maps
    // to -1, and the far plane sits at the list's far distance, so a point
    // a little beyond it is clipped (depth above 0) and one before it is not.
    auto depth = [&](f32 z) { return (g_gx.proj[2][2] * z + g_gx.proj[2][3]) / -z; };
    // With n = 10 and f = 1000 the two terms are about -0.0101 and -10.101. At z = -10 this gives
    // (0.101 - 10.101) / 10 = -1, and at z = -1000 it gives 0.
    EXPECT_NEAR(depth(-10.0f), -1.0f, 1e-3);
    EXPECT_GT(depth(-1005.0f), 0.0f);
    EXPECT_LT(depth(-995.0f), 0.0f);

    const FixedMtx o = ortho(-128, 128);
    // No vertices are loaded here: the triangle reuses entries 0 to 2 from the previous walk and
    // serves to send the new projection.
    walk({matrix(&o, MTX_PROJECTION | MTX_LOAD | MTX_NOPUSH), tri1(0, 1, 2)});
    EXPECT_EQ(dlemu_class.proj_type, 1u);
    EXPECT_EQ(g_gx.proj_type, GX_ORTHOGRAPHIC);
    EXPECT_FLOAT_EQ(dlemu_class.near_z, -128.0f);
    EXPECT_FLOAT_EQ(dlemu_class.far_z, 128.0f);
    // The orthographic depth scale is 1 / (-128 - 128) = -1 / 256, a range of one unit rather than
    // the two of the list's own matrix.
    EXPECT_FLOAT_EQ(g_gx.proj[2][2], 1.0f / (dlemu_class.near_z - dlemu_class.far_z));
}

TEST_F(DlemuPrim, ProjectionMultiplyBecomesTheViewMatrix) {
    const FixedMtx view = translate(0, 0, -50), model = translate(5, 0, 0);
    ListVtx one[1] = {vertex(1, 1, 1)};
    // A projection matrix without MTX_LOAD is kept apart as the view and applied after the model
    // matrix when vertices are loaded. The vertex goes from (1, 1, 1) to x = 1 + 5 = 6 and z = 1 -
    // 50 = -49.
    walk({matrix(&view, MTX_PROJECTION | MTX_NOPUSH), matrix(&model, MTX_LOAD | MTX_NOPUSH), vtx(one, 1, 0)});
    EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[0].x, 6.0f);
    EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[0].z, -49.0f);
}

TEST_F(DlemuPrim, Tri2AbsorbsFollowingTrianglesAndResumesAtTheNextCommand) {
    const auto v = numbered(false);
    const auto w = numbered(false);
    // Vertices 20 to 22 replace entries 0 to 2 later in the list, so the red values tell whether a
    // triangle was drawn before or after the second load.
    std::vector<ListVtx> later(w.begin() + 20, w.begin() + 23);
    const u32 errors = walk({vtx(v.data(), 12, 0), tri2(0, 1, 2, 3, 4, 5), tri1(6, 7, 8), tri1(9, 10, 11),
                             vtx(later.data(), 3, 0), tri1(0, 1, 2)});
    EXPECT_EQ(errors, 0u);
    ASSERT_EQ(draws().size(), 2u);
    // Two triangles from the double command and one from each of the two single ones make 12
    // vertices in one batch. The batch has to end at the vertex load, since that load overwrites
    // entries it uses.
    EXPECT_EQ(reds(draws()[0]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(reds(draws()[1]), (std::vector<int>{20, 21, 22}));
}

TEST_F(DlemuPrim, QuadDrawsWithoutTheDirtyCheck) {
    const auto v = numbered(false);
    // The first triangle brings the state up to date. The colour change after it is still pending
    // when the quad is drawn, and the last triangle is what picks it up.
    walk({vtx(v.data(), 4, 0), tri1(0, 1, 2), prim_color(9, 9, 9, 9), quad(0, 1, 2, 3), tri1(1, 2, 3)});
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[1].prim, pc_gx_prim_code(GX_QUADS));
    EXPECT_EQ(reds(draws()[1]), (std::vector<int>{0, 1, 2, 3}));
    // The quad still shows the earlier primitive colour, and the change must stay marked so that
    // the next triangle applies it.
    EXPECT_NE(draws()[1].tev_reg[2][0], 9 / 255.0f);
    EXPECT_FLOAT_EQ(draws()[2].tev_reg[2][0], 9 / 255.0f);
}

// Packed records, built field by field.
struct Packed {
    // wide selects 7-bit vertex indices (up to 127) instead of 5-bit ones (up to 31).
    bool quads, wide;
    // The number written into the command. It should equal prims.size(), because the walk relies
    // on it to know how many records belong to the run.
    int count;
    std::vector<std::vector<u32>> prims; // vertex indices per primitive
};

std::vector<Gfx> encode_packed(const Packed& p) {
    std::vector<Gfx> out;
    const int per = p.quads ? 4 : 3;
    // Slots in a continuation record of 64 bits. Triangles take 15 or 21 bits and quads 20 or 28,
    // so 4, 3, 3 and 2 of them fit.
    const int slots = p.quads ? (p.wide ? 2 : 3) : (p.wide ? 3 : 4);
    size_t k = 0;
    for (bool first = true; k < p.prims.size(); first = false) {
        u32 w0 = 0, w1 = 0;
        if (first) {
            put(w0, 24, 8, p.quads ? G_QUADN : G_TRIN);
            // The count is stored less one in 7 bits, so a run has 1 to 128 primitives and cannot
            // be empty.
            put(w0, 17, 7, (u32)(p.count - 1));
            put(w1, 0, 1, p.wide ? 1 : 0);
        }
        // The first record gives up its last slot to the opcode and the count, which fill the top
        // 15 bits of w0. Continuation records use all slots, and k runs on across records.
        for (int s = 0; s < (first ? slots - 1 : slots) && k < p.prims.size(); s++, k++) {
            const auto& ix = p.prims[k];
            for (int j = 0; j < per; j++) {
                const u32 x = ix[j];
                if (!p.quads && p.wide) {
                    // Wide triangles start at bit 1 of w1, after the width flag. The middle index
                    // of the second triangle crosses the word boundary: 97 is split into 97 >> 3 =
                    // 12 in w0 and 97 & 7 = 1 at the top of w1.
                    if (s == 0) put(w1, 1 + 7 * j, 7, x);
                    else if (s == 1 && j == 0) put(w1, 22, 7, x);
                    else if (s == 1 && j == 1) put(w0, 0, 4, x >> 3), put(w1, 29, 3, x & 7);
                    else if (s == 1) put(w0, 4, 7, x);
                    else put(w0, 11 + 7 * j, 7, x);
                } else if (!p.quads) {
                    // Narrow triangles start at bit 4 of w1. Here the last index of the second
                    // triangle crosses into w0: 29 becomes 3 in the low two bits of w0 and 5 in
                    // the top three bits of w1. The third triangle ends at bit 16, just below the
                    // count.
                    if (s == 0) put(w1, 4 + 5 * j, 5, x);
                    else if (s == 1 && j < 2) put(w1, 19 + 5 * j, 5, x);
                    else if (s == 1) put(w0, 0, 2, x >> 3), put(w1, 29, 3, x & 7);
                    else if (s == 2) put(w0, 2 + 5 * j, 5, x);
                    else put(w0, 17 + 5 * j, 5, x);
                } else if (p.wide) {
                    // Two wide quads need no split: each fills bits 4 to 31 of its own word.
                    if (s == 0) put(w1, 4 + 7 * j, 7, x);
                    else put(w0, 4 + 7 * j, 7, x);
                } else {
                    // The second index of the second narrow quad is the split one: 31 becomes 3 in
                    // w0 and 7 in w1. The third quad uses bits 12 to 31 of w0, where the first
                    // record has its opcode and count.
                    if (s == 0) put(w1, 4 + 5 * j, 5, x);
                    else if (s == 1 && j == 0) put(w1, 24, 5, x);
                    else if (s == 1 && j == 1) put(w0, 0, 2, x >> 3), put(w1, 29, 3, x & 7);
                    else if (s == 1) put(w0, 2 + 5 * (j - 2), 5, x);
                    else put(w0, 12 + 5 * j, 5, x);
                }
            }
        }
        // Slots left over in the last record stay zero, which would read as vertex 0. The count
        // has to stop the decoder before them.
        out.push_back(raw(w0, w1));
    }
    return out;
}

TEST_F(DlemuPrim, PackedRunsUseTheirSlotsAndConsumeOnlyTheRecordsTheyNeed) {
    const struct {
        const char* name;
        Packed p;
        // Records the run takes up, the command included. Four narrow triangles need two, since
        // the command itself has room for three.
        size_t records;
    } cases[] = {
        {"TRIN 5-bit, 3 in the command", {false, false, 3, {{0, 1, 2}, {3, 4, 29}, {30, 31, 8}}}, 1},
        {"TRIN 5-bit, 4", {false, false, 4, {{0, 1, 2}, {3, 4, 29}, {30, 31, 8}, {9, 10, 11}}}, 2},
        {"TRIN 5-bit, 7", {false, false, 7, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14},
                                             {15, 16, 17}, {18, 19, 31}}}, 2},
        {"TRIN 7-bit, 2", {false, true, 2, {{0, 1, 2}, {3, 120, 126}}}, 1},
        {"TRIN 7-bit, 5", {false, true, 5, {{0, 1, 2}, {3, 97, 30}, {4, 5, 6}, {7, 8, 9}, {100, 111, 126}}}, 2},
        {"QUADN 7-bit, 1", {true, true, 1, {{1, 2, 3, 4}}}, 1},
        {"QUADN 7-bit, 2", {true, true, 2, {{1, 2, 126, 64}, {31, 100, 29, 120}}}, 2},
        {"QUADN 5-bit, 2", {true, false, 2, {{1, 2, 3, 4}, {5, 31, 7, 8}}}, 1},
        {"QUADN 5-bit, 3", {true, false, 3, {{1, 2, 3, 4}, {5, 31, 7, 8}, {9, 10, 11, 12}}}, 2},
    };
    const auto v = numbered(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the emulator start fresh for each case, so the batch numbers and the
        // error count below belong to this case alone.
        rec_ = gx_test::Recorder{};
        dlemu_init();
        const std::vector<Gfx> run = encode_packed(c.p);
        // Checks the test's own encoder first, so a wrong length is not mistaken for a decoding
        // error.
        ASSERT_EQ(run.size(), c.records);
        List& l = lists_.emplace_back();
        // Loads all 127 vertices, so that indices as high as 126 have data behind them.
        l.add(vtx(v.data(), 127, 0));
        for (const Gfx& g : run) l.add(g);
        // The walk must go on right after the run.
        l.add({tri1(20, 21, 22), end()});
        EXPECT_EQ(dlemu_class.dlemu_taskstart_r(l.data()), 0u);
        // Unlike the double triangle command, a packed run does not take in the single triangle
        // after it. That triangle makes a second batch, which also proves that the walk resumed at
        // the right record.
        ASSERT_EQ(draws().size(), 2u);
        std::vector<int> expected;
        for (const auto& prim : c.p.prims)
            for (u32 x : prim) expected.push_back((int)x);
        EXPECT_EQ(draws()[0].prim, pc_gx_prim_code(c.p.quads ? GX_QUADS : GX_TRIANGLES));
        EXPECT_EQ(reds(draws()[0]), expected);
        EXPECT_EQ(reds(draws()[1]), (std::vector<int>{20, 21, 22}));
    }
}

TEST_F(DlemuPrim, MixingTransformedVerticesIntoAModelSpaceBatchIsReported) {
    std::vector<ListVtx> v = numbered(true);
    // The first vertex decides that the batch is in model space. Vertex 1 was already transformed
    // at load, so one matrix cannot be right for both kinds.
    v[1].flag = 0;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    walk({vtx(v.data(), 3, 0), tri1(0, 1, 2)});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("非シェアードの三角形群にシェアードの頂点が混ざっているので破綻しました!"), std::string::npos);
    EXPECT_EQ(draws().size(), 1u); // still drawn
}

TEST_F(DlemuPrim, ViewportFromScaleAndTranslation) {
    // Four scale values come first, then four translation values. The width is half the first
    // scale value, 1280 / 2 = 640, and equal scale and translation put the corner at 0.
    const s16 vp[8] = {1280, 960, 511, 0, 1280, 960, 511, 0};
    walk({movemem(8, 0, vp)});
    EXPECT_FLOAT_EQ(g_gx.viewport[0], 0.0f);
    EXPECT_FLOAT_EQ(g_gx.viewport[1], 0.0f);
    EXPECT_FLOAT_EQ(g_gx.viewport[2], 640.0f);
    EXPECT_FLOAT_EQ(g_gx.viewport[3], 480.0f);
    EXPECT_FLOAT_EQ(g_gx.viewport[4], 0.0f);
    // The far depth is translation plus scale, 511 + 511 = 1022, over 1023, so it ends slightly
    // below 1.
    EXPECT_FLOAT_EQ(g_gx.viewport[5], 2 * 511 / 1023.0f);

    const s16 half[8] = {320, 240, 511, 0, 960, 720, 511, 0};
    walk({movemem(8, 0, half)});
    EXPECT_FLOAT_EQ(g_gx.viewport[0], 320.0f);
    EXPECT_FLOAT_EQ(g_gx.viewport[1], 240.0f);
    EXPECT_FLOAT_EQ(g_gx.viewport[2], 160.0f);
}

TEST_F(DlemuPrim, UnsupportedMoveMemoryKindsAreReportedAndSkipped) {
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    // The forced matrix carries a second record, which must not run.
    walk({movemem(14, 0, nullptr), raw(w0_bits(kStop, 0), 0), fill_rect(0, 0, 1, 1), movemem(3, 0, nullptr)});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("gsSPForceMatrixはサポートしてません\n"), std::string::npos);
    EXPECT_NE(out.find("未知の命令に出くわした\n"), std::string::npos);
    // The one batch is the rectangle between the two unsupported commands. It shows that the walk
    // skipped exactly one extra record and then went on.
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(DlemuPrim, UnsupportedVertexCommandsAreReportedAndChangeNothing) {
    const struct {
        u8 op;
        const char* message;
    } cases[] = {
        {G_MODIFYVTX, "gsSPModifyVertexはサポートされていません\n"},
        {G_LINE3D, "gsSPLine3Dはサポートされていません"},
    };
    g_pc_verbose = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        rec_ = gx_test::Recorder{};
        ListVtx one[3] = {vertex(1, 2, 3), vertex(4, 5, 6), vertex(7, 8, 9)};
        // The vertices are loaded before the capture starts, so the captured text holds what the
        // unsupported command prints and nothing else.
        walk({vtx(one, 3, 0)});
        testing::internal::CaptureStdout();
        walk({raw(w0_bits(c.op, 0x000204), 0x00060000)});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_TRUE(draws().empty());
        EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[1].x, 4.0f);
    }
}

TEST_F(DlemuPrim, TextureCommandScales) {
    const struct {
        u16 s, t;
        f32 scale_s, scale_t;
    } cases[] = {{0, 0, 32, 32}, {0x8000, 0x4000, 64, 128}, {0xFFFF, 0xFFFF, 2097152.0f / 65535, 2097152.0f / 65535}};
    for (const auto& c : cases) {
        walk({texture(c.s, c.t, 0, 0, true)});
        EXPECT_FLOAT_EQ(dlemu_class.tex_scale_s, c.scale_s) << c.s;
        EXPECT_FLOAT_EQ(dlemu_class.tex_scale_t, c.scale_t) << c.t;
    }
    walk({texture(0x100, 0x200, 3, 5, true)});
    EXPECT_TRUE(dlemu_class.texture_on());
    EXPECT_EQ(dlemu_class.texture_tile(), 5);
    EXPECT_EQ(dlemu_class.texture_levels(), 3);
}

// A native 32 x 16 image in 16-bit texels.
alignas(32) u8 g_image[32 * 16 * 2];

// (s, t) of the vertex data through texture matrix id 30 + 3 * tile.
void tex_apply(int tile, f32 s, f32 t, f32* u, f32* v) {
    // Texture matrix ids go up by 3 for each tile, so tile 2 uses id 36. The results go out
    // through u and v because ASSERT_GE can be used only in a function that returns void.
    const s32 slot = pc_gx_texmtx_slot(GX_TEXMTX0 + 3 * tile);
    ASSERT_GE(slot, 0);
    const auto& m = g_gx.tex_mtx[slot];
    *u = m[0][0] * s + m[0][1] * t + m[0][3];
    *v = m[1][0] * s + m[1][1] * t + m[1][3];
}

TEST_F(DlemuPrim, TextureMatricesMapTheTileOntoTheUnitSquare) {
    const auto v = numbered(false);
    const struct {
        const char* name;
        u32 s_shift, t_shift, othermode_h;
        // hs and ht are the factors that undo the tile shift. A shift of 1 halves the coordinate,
        // so hs is 2. Shifts above 10 go the other way: 11 multiplies by 2 to the power 16 - 11 =
        // 32, so ht is 1 / 32.
        f32 hs, ht, offset; // offset in texels of the bilinear half-texel
    } cases[] = {
        {"no shift", 0, 0, 0, 1, 1, 0},
        {"s shift 1", 1, 0, 0, 2, 1, 0},
        {"t shift 11", 0, 11, 0, 1, 1.0f / 32, 0},
        {"bilinear", 0, 0, 0x2000, 1, 1, 0.5f},
        {"bilinear in copy mode", 0, 0, 0x202000, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        // The triangle at the end matters: the texture matrix is built when a primitive is drawn,
        // not when the tile or texture commands are read.
        walk({othermode_h_word(c.othermode_h), settimg(0, 2, 32, 16, g_image), settile_selkor(0, c.s_shift, c.t_shift),
              texture(0xFFFF, 0xFFFF, 0, 0, true), vtx(v.data(), 3, 0), tri1(0, 1, 2)});
        EXPECT_EQ(g_gx.texgen[0].type, GX_TG_MTX2x4);
        EXPECT_EQ(g_gx.texgen[0].src, GX_TG_TEX0);
        EXPECT_EQ(g_gx.texgen[0].mtx, GX_TEXMTX0);
        const f32 ss = dlemu_class.tex_scale_s, st = dlemu_class.tex_scale_t;
        f32 u, w;
        // With the bilinear offset, texel -0.5 maps to 0 and texel 31.5 to 1. Without it the range
        // is 0 to 32.
        tex_apply(0, -c.offset * c.hs * ss, -c.offset * c.ht * st, &u, &w);
        EXPECT_NEAR(u, 0.0f, 1e-5);
        EXPECT_NEAR(w, 0.0f, 1e-5);
        tex_apply(0, (32 - c.offset) * c.hs * ss, (16 - c.offset) * c.ht * st, &u, &w);
        EXPECT_NEAR(u, 1.0f, 1e-5);
        EXPECT_NEAR(w, 1.0f, 1e-5);
    }
}

TEST_F(DlemuPrim, TextureOffTouchesNoTextureMatrix) {
    const auto v = numbered(false);
    const s32 slot = pc_gx_texmtx_slot(GX_TEXMTX0);
    // A value planted before the walk. It survives only if no texture matrix is written while
    // texturing is off.
    g_gx.tex_mtx[slot][0][0] = 123.0f;
    walk({settimg(0, 2, 32, 16, g_image), settile_selkor(0, 0, 0), texture(0xFFFF, 0xFFFF, 0, 0, false),
          vtx(v.data(), 3, 0), tri1(0, 1, 2)});
    EXPECT_FLOAT_EQ(g_gx.tex_mtx[slot][0][0], 123.0f);
}

TEST_F(DlemuPrim, TextureGenerationUsesNormalsAndTheLookAtDirections) {
    // Look-at records: direction bytes at offset 8.
    u8 look_x[16] = {}, look_y[16] = {};
    // Direction x of the first record and direction y of the second, so u follows the normal's x
    // and v its y.
    look_x[8] = 127;
    look_y[9] = 127;
    // The last argument asks for model space, and the test expects texture generation to override
    // it.
    ListVtx lit[3] = {vertex_n(0, 0, 0, 0, 127, 0, 255, 0, 0, 1), vertex_n(1, 0, 0, 127, 0, 0, 255, 0, 0, 1),
                      vertex_n(0, 1, 0, 0, 0, 0, 255, 0, 0, 1)};
    walk({geometry_mode(0, G_LIGHTING | G_TEXTURE_GEN), movemem(10, 0, look_x), movemem(10, 3, look_y),
          settimg(0, 2, 32, 16, g_image), settile_selkor(0, 0, 0), texture(0xFFFF, 0xFFFF, 0, 0, true),
          vtx(lit, 3, 0), tri1(0, 1, 2)});
    // Generation forces processor-side transformation and unit normals.
    EXPECT_EQ(dlemu_class.dl_vtx[0].flag, 0);
    // The normal byte 127 comes out as length 1 here. Lighting without generation leaves it at
    // 127.
    EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[0].ny, 1.0f);
    EXPECT_FLOAT_EQ(dlemu_class.dl_vtx[2].nx, 0.0f); // a zero normal stays zero
    EXPECT_EQ(g_gx.texgen[0].type, GX_TG_MTX3x4);
    EXPECT_EQ(g_gx.texgen[0].src, GX_TG_NRM);
    EXPECT_EQ(g_gx.texgen[0].mtx, GX_TEXMTX0);
    // u = (0.5 n.look_x + 0.5) * (s scale / 64) / width.
    const s32 slot = pc_gx_texmtx_slot(GX_TEXMTX0);
    const auto& m = g_gx.tex_mtx[slot];
    // The span is about 65535 / 64 = 1024 texels. Over a width of 32 the constant term is 0.5 *
    // 1024 / 32 = 16, and the x term is 127 / 128 of that.
    const f32 span = 2097152.0f / dlemu_class.tex_scale_s / 64.0f;
    EXPECT_NEAR(m[0][3], 0.5f * span / 32, 1e-4);
    EXPECT_NEAR(m[0][0], 0.5f * (127 / 128.0f) * span / 32, 1e-4);
    EXPECT_NEAR(m[1][1], 0.5f * (127 / 128.0f) * span / 16, 1e-4);
    EXPECT_NEAR(m[0][1], 0.0f, 1e-6);
}

TEST_F(DlemuPrim, FillRectanglesCoverTheScreenSpace) {
    const struct {
        const char* name;
        u32 othermode_h, ulx, uly, lrx, lry;
        // Pixels of a 320 x 240 screen become x / 160 - 1 and 1 - y / 120. Fill and copy cycles
        // include the last pixel: 319 counts as 320 and gives 1, and 239 counts as 240 and gives
        // 0.5. One cycle mode adds nothing, so 160 gives 0.
        f32 x0, y0, x1, y1;
    } cases[] = {
        {"fill cycle, whole screen", 0x300000, 0, 0, 319, 239, -1, 1, 1, -1},
        {"one cycle, quarter", 0, 0, 0, 160, 120, -1, 1, 0, 0},
        {"copy cycle adds a pixel", 0x200000, 160, 120, 239, 179, 0, 0, 0.5f, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec_ = gx_test::Recorder{};
        walk({othermode_h_word(c.othermode_h), fill_rect(c.ulx, c.uly, c.lrx, c.lry)});
        ASSERT_EQ(draws().size(), 1u);
        const gx_test::Draw& d = draws()[0];
        EXPECT_EQ(d.prim, pc_gx_prim_code(GX_QUADS));
        ASSERT_EQ(d.verts.size(), 4u);
        const f32 want[4][2] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}};
        for (int i = 0; i < 4; i++) {
            EXPECT_FLOAT_EQ(d.verts[i].position[0], want[i][0]) << i;
            EXPECT_FLOAT_EQ(d.verts[i].position[1], want[i][1]) << i;
        }
        EXPECT_EQ(g_gx.proj_type, GX_ORTHOGRAPHIC);
        EXPECT_EQ(g_gx.cur_mtx, 0);
        EXPECT_EQ(g_gx.cull_mode, GX_CULL_NONE);
    }
}

TEST_F(DlemuPrim, FillCycleDrawsTheFillColourWithoutDepth) {
    walk({othermode_h_word(0x300000), cmd(G_SETFILLCOLOR, 0, 0, 0xF801), fill_rect(0, 0, 10, 10)});
    EXPECT_EQ(g_gx.num_tev_stages, 1);
    EXPECT_EQ(g_gx.tev[0].color_in[3], GX_CC_C0);
    EXPECT_EQ(g_gx.tev[0].alpha_in[3], GX_CA_KONST);
    EXPECT_EQ(g_gx.z_enable, 0);
    EXPECT_EQ(g_gx.z_write, 0);
    ASSERT_EQ(draws().size(), 1u);
    // The fill colour is a 16-bit value with 5 bits of red. 0xF801 has red 31, which is widened by
    // a plain shift to 31 * 8 = 248, not to 255.
    EXPECT_FLOAT_EQ(draws()[0].tev_reg[1][0], 248 / 255.0f);
}

TEST_F(DlemuPrim, RectanglesLeaveNoStateBehindForTheNextTriangle) {
    const auto v = numbered(false);
    // Sets up culling, a texture and a drawn triangle first, so there is a known state for each
    // rectangle to disturb.
    walk({settimg(0, 2, 32, 16, g_image), settile_selkor(0, 0, 0), texture(0xFFFF, 0xFFFF, 0, 0, true),
          geometry_mode(0, 0x400), vtx(v.data(), 3, 0), tri1(0, 1, 2)});
    for (const std::vector<Gfx>& rect : {std::vector<Gfx>{fill_rect(0, 0, 10, 10)},
                                         std::vector<Gfx>{raw(w0_bits(G_TEXRECT, xy12(40, 40)), 0), raw(0, 0),
                                                          raw(0, 0x04000400)}}) {
        List& l = lists_.emplace_back();
        for (const Gfx& g : rect) l.add(g);
        l.add(end());
        dlemu_class.dlemu_taskstart_r(l.data());
        // Stages, orders and generators were replaced: the next primitive
        // translates its combiner again.
        EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_COMBINE], 1);
        EXPECT_EQ(g_gx.proj_type, GX_ORTHOGRAPHIC);
        EXPECT_EQ(g_gx.cull_mode, GX_CULL_NONE);
        // The vertices are still in the buffer from the first walk. This triangle has to rebuild
        // the projection, culling and texture generators that the rectangle replaced.
        walk({tri1(0, 1, 2)});
        EXPECT_EQ(g_gx.num_tex_gens, 2);
        EXPECT_EQ(g_gx.proj_type, GX_PERSPECTIVE);
        EXPECT_EQ(g_gx.cull_mode, GX_CULL_BACK);
        EXPECT_EQ(g_gx.texgen[0].mtx, GX_TEXMTX0);
        EXPECT_EQ(g_gx.texgen[0].src, GX_TG_TEX0);
    }
}

// The three records of a texture rectangle.
std::vector<Gfx> texrect(u32 tile, f32 ulx, f32 uly, f32 lrx, f32 lry, f32 s, f32 t, f32 dsdx, f32 dtdy) {
    // Corners are in quarter pixels, so 42 becomes 168. The lower right corner goes into the first
    // word and the upper left into the second, together with the tile.
    const u32 lr = xy12((u32)(lrx * 4), (u32)(lry * 4));
    const u32 ul = (tile << 24) | xy12((u32)(ulx * 4), (u32)(uly * 4));
    // Texture coordinates have 5 fraction bits, so 4 becomes 128. Going through s16 and u16 keeps
    // the sign bits of a negative s or t out of the other half.
    const u32 st = ((u32)(u16)(s16)(s * 32) << 16) | (u16)(s16)(t * 32);
    const u32 dd = ((u32)(u16)(s16)(dsdx * 1024) << 16) | (u16)(s16)(dtdy * 1024);
    // The half records carry an opcode that would stop the walk if run.
    return {raw(w0_bits(G_TEXRECT, lr), ul), raw(w0_bits(kStop, 0), st), raw(w0_bits(kStop, 0), dd)};
}

TEST_F(DlemuPrim, TextureRectangleMapsItsTexelsAndSkipsItsHalves) {
    const struct {
        const char* name;
        u32 othermode_h;
        f32 lr_extra; // copy mode widens by one pixel
        f32 offset;   // bilinear half-texel
        bool adjust;  // the list asks for no half-texel offset
        f32 dsdx;     // as the list gives it
        f32 step;     // texels per pixel along x
    } cases[] = {
        {"point, one cycle", 0, 0, 0, false, 1, 1},
        {"bilinear", 0x2000, 0, 0.5f, false, 1, 1},
        {"bilinear, adjusted", 0x2000, 0, 0, true, 1, 1},
        {"one cycle, two texels a pixel", 0, 0, 0, false, 2, 2},
        // Copy mode steps four texels at a time: ds/dx 4 is one per pixel.
        {"copy", 0x200000, 1, 0, false, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        rec_ = gx_test::Recorder{};
        const std::vector<Gfx> r = texrect(2, 10, 20, 42, 36, 4, 2, c.dsdx, 1);
        List& l = lists_.emplace_back();
        l.add({othermode_h_word(c.othermode_h), settimg(0, 2, 32, 16, g_image), settile_selkor(2, 0, 0)});
        // The adjustment has to come before the rectangle in the list, as it applies to the
        // rectangles after it.
        if (c.adjust) l.add(special1(2, 1));
        for (const Gfx& g : r) l.add(g);
        l.add({env_color(1, 2, 3, 4), end()});
        EXPECT_EQ(dlemu_class.dlemu_taskstart_r(l.data()), 0u);
        EXPECT_EQ(dlemu_class.env_color, 0x01020304u); // the walk went on after the halves
        ASSERT_EQ(draws().size(), 1u);
        const gx_test::Draw& d = draws()[0];
        ASSERT_EQ(d.verts.size(), 4u);
        const f32 lrx = 42 + c.lr_extra, lry = 36 + c.lr_extra;
        EXPECT_FLOAT_EQ(d.verts[0].position[0], 10 / 160.0f - 1);
        EXPECT_FLOAT_EQ(d.verts[0].position[1], 1 - 20 / 120.0f);
        EXPECT_FLOAT_EQ(d.verts[2].position[0], lrx / 160.0f - 1);
        EXPECT_FLOAT_EQ(d.verts[2].position[1], 1 - lry / 120.0f);
        EXPECT_FLOAT_EQ(d.verts[0].texcoord[0], (4 + c.offset) / 32);
        EXPECT_FLOAT_EQ(d.verts[0].texcoord[1], (2 + c.offset) / 16);
        // For the first case this is (4 + 32) / 32 = 1.125. In copy mode the rectangle is 33
        // pixels wide, so it is (4 + 33) / 32.
        EXPECT_FLOAT_EQ(d.verts[2].texcoord[0], (4 + c.step * (lrx - 10) + c.offset) / 32);
        EXPECT_FLOAT_EQ(d.verts[2].texcoord[1], (2 + (lry - 20) + c.offset) / 16);
        // The rectangle names its own tile, 2, and does not use the one set by the texture
        // command.
        EXPECT_EQ(g_gx.tev[0].tex_map, 2);
    }
}

TEST_F(DlemuPrim, DecalVerticesArePulledTowardTheEye) {
    const FixedMtx p = perspective(10, 1000);
    ListVtx one[3] = {vertex(10, 20, -100), vertex(0, 0, -100), vertex(0, 10, -100)};
    // Decal depth mode, depth buffer on, no special decal bits.
    walk({matrix(&p, MTX_PROJECTION | MTX_LOAD | MTX_NOPUSH), raw(w0_bits(G_RDPSETOTHERMODE, 0), 0xC10),
          geometry_mode(0, 0x1), vtx(one, 3, 0), tri1(0, 1, 2)});
    ASSERT_EQ(draws().size(), 1u);
    const PCGXVertex& v = draws()[0].verts[0];
    // The pull is less than one unit at a distance of 100. It moves x, y and z by the same ratio,
    // so the point stays at the same place on the screen.
    EXPECT_GT(v.position[2], -100.0f);
    EXPECT_LT(v.position[2], -99.0f);
    // Along the ray through the eye.
    EXPECT_NEAR(v.position[0] / v.position[2], 10 / -100.0f, 1e-5);
    EXPECT_NEAR(v.position[1] / v.position[2], 20 / -100.0f, 1e-5);

    // Without the depth-buffer bit the position is sent unchanged.
    rec_ = gx_test::Recorder{};
    // Clears the depth-buffer bit alone. The decal mode and the vertices remain from the walk
    // before, so a position of exactly -100 also shows that the pull was not written back into the
    // vertex buffer.
    walk({geometry_mode(~0x1u, 0), tri1(0, 1, 2)});
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_FLOAT_EQ(draws()[0].verts[0].position[2], -100.0f);
}

} // namespace

namespace {

TEST_F(DlemuPrim, WidescreenMarkersDecideHowRectanglesAndScenesFitAWideWindow) {
    // A window twice as wide as 4:3: fitting halves the horizontal scale of
    // what keeps its shape. Rectangles use the orthographic unit square,
    // triangles here the perspective projection of the walk's start.
    const struct {
        const char* name;
        u64 marker; // 0: none
        f32 rect_scale, scene_scale;
    } cases[] = {
        {"no marker", 0, 0.5f, 0.5f},
        {"stretch", 0xAC5701, 1.0f, 1.0f},
        {"fit 2-D only", 0xAC5700, 0.5f, 1.0f},
    };
    const auto v = numbered(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a marker from the previous case would still decide the scale of the next
        // one.
        pc_gx_begin_frame(); // markers last for one frame
        set_window(1280, 480);
        dlemu_init();
        rec_ = gx_test::Recorder{};
        List& l = lists_.emplace_back();
        if (c.marker) l.add(noop(0, c.marker));
        l.add(fill_rect(0, 0, 10, 10));
        l.add(end());
        dlemu_class.dlemu_taskstart_r(l.data());
        // The rectangle's horizontal scale is 1 before fitting. 1280 / 480 is twice 4 / 3, so
        // fitting makes it 0.5.
        EXPECT_FLOAT_EQ(g_gx.proj[0][0], c.rect_scale);
        // A separate walk without a marker of its own: the marker from the list above must still
        // hold for the scene.
        walk({vtx(v.data(), 3, 0), tri1(0, 1, 2)});
        EXPECT_FLOAT_EQ(g_gx.proj[0][0], c.scene_scale);
    }
}

} // namespace

namespace {

// A 16 x 16 image of 16-bit texels in the earlier console's layout.
alignas(32) u8 g_old_image[16 * 16 * 2];

TEST_F(DlemuPrim, LitTexturedFoggedTrianglesInOneWalk) {
    for (size_t i = 0; i < sizeof(g_old_image); i++) g_old_image[i] = (u8)(i * 7);
    const FixedMtx proj = perspective(10, 1000);
    const FixedMtx model = translate(0, 0, -100);
    // The colour is stored twice and the direction follows at byte 8, here straight along y. The
    // ambient record has no direction.
    u8 sun[16] = {200, 100, 50, 0, 200, 100, 50, 0, 0, 127, 0};
    u8 ambient[16] = {30, 30, 30, 0, 30, 30, 30, 0};
    ListVtx lit[4] = {vertex_n(0, 0, 0, 0, 127, 0, 255, 0, 0), vertex_n(10, 0, 0, 0, 127, 0, 255, 512, 0),
                      vertex_n(0, 10, 0, 0, 127, 0, 255, 0, 512), vertex_n(10, 10, 0, 0, 127, 0, 255, 512, 512)};
    // Order matters in this list. Matrices and lights come before the vertices, which are
    // transformed at load. Tile 7 is described before the block load that uses it. The load covers
    // 256 texels, written as 255, and its step of 512 is 2048 divided by the 4 eight-byte words in
    // a row. With one light, the ambient record follows it at offset 9.
    const u32 errors = walk({
        matrix(&proj, MTX_PROJECTION | MTX_LOAD | MTX_NOPUSH),
        matrix(&model, MTX_LOAD | MTX_NOPUSH),
        raw(w0_bits(G_RDPSETOTHERMODE, 0), 0xC0000000 | 0x30), // fog blender, depth compare and update
        geometry_mode(0, G_LIGHTING | 0x10000 | 0x400 | 0x1),
        fog_factor(0x0A00, (s16)0xF800),
        fog_color(9, 8, 7, 6),
        num_lights(1),
        movemem(10, 6, sun),
        movemem(10, 9, ambient),
        // Texture: block load of the whole image into TMEM 0, tile 0 reads it.
        raw(w0_bits(G_SETTIMG, 0 << 21 | 2 << 19 | 0), ptr(g_old_image)),
        raw(w0_bits(G_SETTILE, 0 << 21 | 2 << 19), 7u << 24),
        raw(w0_bits(G_LOADBLOCK, 0), 7u << 24 | 255u << 12 | 512),
        raw(w0_bits(G_SETTILE, 0 << 21 | 2 << 19 | 4 << 9), 4u << 14 | 4u << 4),
        raw(w0_bits(G_SETTILESIZE, 0), 60u << 12 | 60u),
        texture(0xFFFF, 0xFFFF, 0, 0, true),
        vtx(lit, 4, 0),
        tri2(0, 1, 2, 2, 1, 3),
    });
    EXPECT_EQ(errors, 0u);
    ASSERT_EQ(draws().size(), 1u);
    const gx_test::Draw& d = draws()[0];
    // Two triangles without shared storage make six vertices, and the last one is vertex 3 of the
    // list.
    ASSERT_EQ(d.verts.size(), 6u);
    // Transformed when loaded: the model matrix moved them.
    EXPECT_FLOAT_EQ(d.verts[5].position[0], 10.0f);
    EXPECT_FLOAT_EQ(d.verts[5].position[1], 10.0f);
    EXPECT_FLOAT_EQ(d.verts[5].position[2], -100.0f);
    EXPECT_FLOAT_EQ(d.verts[5].normal[1], 127.0f);
    // The coordinate is sent as the list gives it: 512 is 16 texels times 32. The texture matrix
    // does the scaling, as the check below shows.
    EXPECT_FLOAT_EQ(d.verts[1].texcoord[0], 512.0f);

    EXPECT_EQ(g_gx.texmap[0].width, 16);
    EXPECT_EQ(g_gx.texmap[0].height, 16);
    EXPECT_EQ(g_gx.texmap[0].format, GX_TF_RGB5A3);
    f32 u, w;
    tex_apply(0, 16 * dlemu_class.tex_scale_s, 16 * dlemu_class.tex_scale_t, &u, &w);
    EXPECT_NEAR(u, 1.0f, 1e-5);
    EXPECT_NEAR(w, 1.0f, 1e-5);

    EXPECT_EQ(g_gx.fog_type, GX_FOG_PERSP_LIN);
    EXPECT_EQ(g_gx.chan[0][PC_GX_CHAN_COLOR].enable, 1);
    EXPECT_EQ(g_gx.chan[0][PC_GX_CHAN_COLOR].light_mask, 1);
    // A directional light is placed far out along its direction: 127 * 10000 = 1270000.
    EXPECT_FLOAT_EQ(g_gx.lights[0].pos[1], 1270000.0f);
    EXPECT_EQ(g_gx.z_enable, 1);
    EXPECT_EQ(g_gx.z_func, GX_LESS);
    EXPECT_EQ(g_gx.z_write, 1);
    EXPECT_EQ(g_gx.cull_mode, GX_CULL_BACK);
    EXPECT_EQ(g_gx.proj_type, GX_PERSPECTIVE);
}

} // namespace

namespace {

TEST_F(DlemuPrim, AModelSpaceVertexInATransformedBatchIsTransformedOnce) {
    std::vector<ListVtx> v = numbered(false);
    v[1].flag = 1; // loaded in model space, drawn in a batch that starts transformed
    const FixedMtx t = translate(100, 0, 0);
    // Both triangles use vertex 1. The first has to transform it in place, and the second must
    // find that already done.
    walk({matrix(&t, MTX_LOAD | MTX_NOPUSH), vtx(v.data(), 4, 0), tri1(0, 1, 2), tri1(3, 1, 2)});
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_FLOAT_EQ(draws()[0].verts[1].position[0], 101.0f);
    // A second transformation would give 201 here.
    EXPECT_FLOAT_EQ(draws()[1].verts[1].position[0], 101.0f);
    // The cleared flag is what keeps later batches from applying the matrix again.
    EXPECT_EQ(dlemu_class.dl_vtx[1].flag & 1, 0);
}

} // namespace

namespace {

TEST_F(DlemuPrim, DirtyCheckRefreshesTheTextureTileAndOneMorePerLevelWrappingAtEight) {
    const auto v = numbered(false);
    // Texture tile 6 with one extra level: tiles 6, 7 and (wrapping) 0.
    walk({settimg(0, 2, 32, 16, g_image), settile_selkor(6, 0, 0), settile_selkor(7, 0, 0), settile_selkor(0, 0, 0),
          settile_selkor(1, 0, 0), texture(0xFFFF, 0xFFFF, 1, 6, true), vtx(v.data(), 3, 0), tri1(0, 1, 2)});
    for (int t : {6, 7, 0}) {
        EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_TILE0 + t], 0) << t;
        EXPECT_EQ(g_gx.texmap[t].width, 32) << t;
        EXPECT_EQ(g_gx.texmap[t].format, GX_TF_RGB5A3) << t;
    }
    // Tile 1 was set in the same list but lies outside the levels in use, so it stays marked as
    // changed until a primitive needs it.
    EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_TILE0 + 1], 1);
    EXPECT_NE(g_gx.texmap[1].width, 32);
    // Tile 0 changed, so the texture matrices were made.
    EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_TEXTURE_MATRIX], 0);
    EXPECT_EQ(g_gx.texgen[0].mtx, GX_TEXMTX0);
}

} // namespace
