// The emulator's services: start-up and shut-down as GX sees them, the
// segmented-address conversion against the known regions, the fixed-point
// matrix conversion, the point transforms and their inverses, the format
// table, the microcode choice and the message printing.
#include "dl_encode.h"

#include "frame/graph.h"
#include "gx_recording_backend.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "sdk/os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace dlenc;

namespace {

// The integer passes through uintptr_t so that it converts to a pointer at its full width. The
// results are for comparing and for range limits; most name memory this program does not own, so
// nothing here reads through them.
void* addr(u64 a) { return reinterpret_cast<void*>(static_cast<uintptr_t>(a)); }

// ---- Segmented addresses ----------------------------------------------------------------

class Seg2k0 : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing the whole object leaves each segment entry at 0, which stands for an unset
        // segment, and seg_conv_count at 0. The case for segment 3 and the counts checked further
        // down start from this.
        std::memset(static_cast<void*>(&emu_), 0, sizeof(emu_));
        // The limits are globals of the whole program, so the real ones must be saved before the
        // fake ones overwrite them; TearDown puts them back for the tests that run later.
        saved_arena_ = {pc_arena_base, pc_arena_end};
        saved_image_ = {pc_image_base, pc_image_end};
        saved_exe_image_ = {pc_exe_image_base, pc_exe_image_end};
        // Fake regions: the conversion only compares addresses.
        pc_arena_base = static_cast<u8*>(addr(0x04000000));
        // The fake arena spans all of segment 4 and half of segment 5, so 0x04000010 can be read
        // both as a segmented address and as a host address inside the arena.
        pc_arena_end = static_cast<u8*>(addr(0x05800000));
        pc_image_base = static_cast<u8*>(addr(0x0A000000));
        pc_image_end = static_cast<u8*>(addr(0x0A100000));
        // The executable's part of a program whose code is a shared library.
        pc_exe_image_base = static_cast<u8*>(addr(0x0B000000));
        // The end is exclusive: 0x0B0FFFFF still belongs to the executable, while 0x0B100000 is
        // open to translation through segment 11.
        pc_exe_image_end = static_cast<u8*>(addr(0x0B100000));
    }
    // The known regions are shared with other tests as well and their table is small, so regions
    // added by one test are dropped here; otherwise they would change what the next one sees as
    // known and use up its slots.
    void TearDown() override {
        pc_arena_base = saved_arena_.first;
        pc_arena_end = saved_arena_.second;
        pc_image_base = saved_image_.first;
        pc_image_end = saved_image_.second;
        pc_exe_image_base = saved_exe_image_.first;
        pc_exe_image_end = saved_exe_image_.second;
        dlemu_known_region_clear();
    }
    // A private instance, so the segment bases set here do not touch the global dlemu_class.
    dlemu emu_;
    std::pair<u8*, u8*> saved_arena_, saved_image_, saved_exe_image_;
};

TEST_F(Seg2k0, TranslatesOnlySegmentedAddressesOfSetSegments) {
    // Base of segment 6 is a known host block; segment 9 points nowhere known.
    static u8 block[0x100000];
    // With the block known, a translation that lands inside it counts as known memory. Its size is
    // 0x100000, so offset 0x80000 falls inside and offset 0x100000 is the first byte past it.
    dlemu_known_region_add(block, sizeof(block));
    // An address of segment 7 that is itself known (mapped program memory
    // in the low range) with a large offset.
    dlemu_known_region_add(addr(0x07100000), 0x1000);
    // Segment 2 gets a base on purpose: 0x02000010 must come back unchanged even though a
    // translation would be possible.
    emu_.segment_table[2] = 0x1234000;
    // Bits 24 to 27 pick the segment and the low 24 bits are the offset: 0x06080000 is segment 6,
    // offset 0x80000, and becomes block + 0x80000.
    emu_.segment_table[6] = ptr(block);
    // Same base as segment 6, so 0x07100000 and 0x06100000 would both translate to block +
    // 0x100000, just outside the block. Only the first is itself a known address, and that alone
    // makes it stay as it is.
    emu_.segment_table[7] = ptr(block);
    emu_.segment_table[9] = 0x7000000000ull;
    // Segments 10 and 11 have usable bases so that the addresses inside the two images are kept
    // because of the image ranges and not because the segment is unset.
    emu_.segment_table[10] = ptr(block);
    emu_.segment_table[11] = ptr(block);
    struct Case {
        const char* name;
        u64 in;
        u64 out;
    };
    // Expected values are whole host addresses. An input that must not be translated has the same
    // number in both columns.
    const Case cases[] = {
        {"segment 2 is never translated", 0x02000010, 0x02000010},
        {"below the segmented range", 0x00400000, 0x00400000},
        {"segment 6", 0x06000010, ptr(block) + 0x10},
        {"segment 6, offset 0x80000", 0x06080000, ptr(block) + 0x80000},
        {"segment 3 unset", 0x03000040, 0x03000040},
        {"inside the arena", 0x04000010, 0x04000010},
        {"inside the program image", 0x0A000010, 0x0A000010},
        {"inside the executable's part of the image", 0x0B000010, 0x0B000010},
        {"just past the executable's part", 0x0B100000, ptr(block) + 0x100000},
        {"large offset, the address itself is known", 0x07100000, 0x07100000},
        {"large offset, the address is unknown", 0x06100000, ptr(block) + 0x100000},
        // Neither the translation nor the address is known: the translation
        // is still the better guess.
        {"translation unknown, address unknown", 0x09000020, 0x7000000020ull},
        {"host pointer above the range", 0x7F0012345678ull, 0x7F0012345678ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ptr(emu_.seg2k0(c.in)), c.out) << c.name;
    }
}

TEST_F(Seg2k0, KnownAddressIsKeptWhenItsTranslationIsUnknown) {
    // The region covers 0x09000000 to 0x09000FFF, while the base given to segment 9 next points at
    // memory that is not known. For 0x09000020 the address is known and its translation is not, so
    // the address wins.
    dlemu_known_region_add(addr(0x09000000), 0x1000);
    emu_.segment_table[9] = 0x7000000000ull;
    EXPECT_EQ(ptr(emu_.seg2k0(0x09000020)), 0x09000020u);
    // The counter tells the two outcomes apart: keeping the address leaves it at 0, and the
    // translation of 0x09001000 below raises it to 1.
    EXPECT_EQ(emu_.seg_conv_count, 0u);
    EXPECT_EQ(ptr(emu_.seg2k0(0x09001000)), 0x7000001000ull);  // just past the region
    EXPECT_EQ(emu_.seg_conv_count, 1u);
}

// An object that leads to a copy in a store (the disc's data is longer than
// it) is found in the copy: through a segment and as a host address alike,
// over the led room and no further.
TEST_F(Seg2k0, AddressesInsideALedObjectResolveIntoItsCopy) {
    alignas(16) static u8 tex[32];
    // Registers the 32 bytes of tex as a data object, which the lead below refers to. Being
    // static, the registration is made once and lasts as long as the static array it describes.
    static const PCDataObjectRegistration tex_reg(tex, sizeof tex, 0, "tex");
    alignas(16) static u8 copy[64];
    // Only the first 16 of the 32 bytes are led to the copy, which leaves a second half to show
    // where the redirection stops. An ASSERT, since the cases below mean nothing without the lead.
    ASSERT_EQ(pc_data_object_lead(tex, 16, copy), 1);
    emu_.segment_table[8] = ptr(tex);
    struct Case {
        const char* name;
        u64 in;
        const void* out;
    };
    // The led room is half open: byte 15 resolves to copy + 15, byte 16 stays at tex + 16. For
    // segment 8 the base is added first, so 0x08000004 becomes tex + 4 and then copy + 4.
    const Case cases[] = {
        {"segment 8, its start", 0x08000000, copy},
        {"segment 8, inside", 0x08000004, copy + 4},
        {"segment 8, past the led room", 0x08000010, tex + 16},
        {"host address, inside", ptr(tex + 15), copy + 15},
        {"host address, past the led room", ptr(tex + 16), tex + 16},
        {"host address before it", ptr(tex) - 1, addr(ptr(tex) - 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(emu_.seg2k0(c.in), c.out) << c.name;
    // The leads outlive the fixture's object and its TearDown does not clear them, so the test has
    // to do so itself; the same call lets it check that the address falls back to tex.
    pc_data_object_clear_leads();
    EXPECT_EQ(emu_.seg2k0(0x08000004), tex + 4) << "no lead once cleared";
}

// The counterpart of the case "inside the arena": the same address 0x04000010, kept there, is
// translated here because null limits must not count as a range that contains it.
TEST_F(Seg2k0, ArenaCountsOnlyOnceItExists) {
    static u8 block[0x100];
    emu_.segment_table[4] = ptr(block);
    pc_arena_base = nullptr;
    pc_arena_end = nullptr;
    EXPECT_EQ(ptr(emu_.seg2k0(0x04000010)), ptr(block) + 0x10);
}

// The game's frame block, which the frame's display lists are carved from,
// is known memory from its first byte to its last, and no further.
TEST_F(Seg2k0, TheFramesBlockIsKnown) {
    // No region is added in this test: the block is known without registration. The four probes
    // sit on both sides of each limit, so a range one byte too long or too short fails.
    const u64 start = ptr(sys_dynamic);
    EXPECT_TRUE(seg2k0_is_committed(start));
    EXPECT_TRUE(seg2k0_is_committed(start + SYS_DYNAMIC_SIZE - 1));
    EXPECT_FALSE(seg2k0_is_committed(start + SYS_DYNAMIC_SIZE));
    EXPECT_FALSE(seg2k0_is_committed(start - 1));
}

TEST(DlemuKnownRegions, AddRemoveAndLimit) {
    // This test uses no fixture, so it empties the shared table itself, before and after; the
    // count of free slots below depends on starting from none.
    dlemu_known_region_clear();
    static u8 a[64], b[64];
    EXPECT_FALSE(seg2k0_is_committed(ptr(a)));
    EXPECT_EQ(dlemu_known_region_add(a, sizeof(a)), 1);
    EXPECT_EQ(dlemu_known_region_add(b, sizeof(b)), 1);
    EXPECT_TRUE(seg2k0_is_committed(ptr(a) + 63));
    // A region is removed by its start address alone, and b must survive the removal of a.
    dlemu_known_region_remove(a);
    EXPECT_FALSE(seg2k0_is_committed(ptr(a)));
    EXPECT_TRUE(seg2k0_is_committed(ptr(b)));
    // A null start or a size of 0 is refused with 0 and takes no slot, which the count of
    // additions below also relies on.
    EXPECT_EQ(dlemu_known_region_add(nullptr, 16), 0);
    EXPECT_EQ(dlemu_known_region_add(a, 0), 0);
    static u8 many[16][8];
    int added = 0;
    // Each call returns 1 when the region was taken and 0 when the table is full, so the sum is
    // the number accepted: of the sixteen tries seven succeed and nine are refused. The slot that
    // a gave up is among those used again.
    for (auto& m : many) added += dlemu_known_region_add(m, sizeof(m));
    EXPECT_EQ(added, 7);  // eight at most, one taken by b
    dlemu_known_region_clear();
    EXPECT_FALSE(seg2k0_is_committed(ptr(b)));
}

// ---- Matrices -------------------------------------------------------------------------------

TEST(DlemuMatrix, FixedPointIdentityBecomesThe3x4Identity) {
    const FixedMtx id = fixed_identity();
    f32 out[3][4];
    // Fills the output with a pattern that reads as a huge float, about 3.4e38, so an element the
    // conversion failed to write would match neither 0 nor 1.
    std::memset(out, 0x7F, sizeof(out));
    TarnMtx_to_SLRMtx(&id, out);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(out[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
}

// The row-vector 4x4 matrix comes back transposed into the column-vector
// 3x4 form (translation in column 3), each element within 1/65536.
TEST(DlemuMatrix, FixedPointRoundTripIsTransposedAndExact) {
    // The values reach the limits of the format with 16 integer and 16 fraction bits: -32768 and
    // 32767 are the outermost whole numbers, and -0.00001 is smaller than one step of 1/65536, so
    // it cannot be held exactly.
    const f32 cases[][4][4] = {
        {{0.5f, -0.25f, 2.0f, 0}, {-1.5f, 3.75f, -0.125f, 0}, {100.0f, -200.5f, 0.0001f, 0}, {12.5f, -7.25f, 3000.0f, 1}},
        {{-32768.0f, 32767.0f, -0.00001f, 0}, {1.0f / 3, -2.0f / 3, 0.999f, 0}, {0, 0, -1, 0}, {-1000.75f, 0.5f, 0, 1}},
    };
    for (const auto& m : cases) {
        const FixedMtx fx = fixed_mtx(m);
        f32 out[3][4];
        TarnMtx_to_SLRMtx(&fx, out);
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 4; c++) {
                // The indices are swapped on purpose: m[3][0], the x translation 12.5 of the first
                // case, must arrive in out[0][3]. The fourth column of m has no place in the 3x4
                // result.
                EXPECT_NEAR(out[r][c], m[c][r], 1.0 / 65536) << "row " << r << " column " << c;
                // The conversion reads exactly what the fixed-point form holds.
                EXPECT_EQ(out[r][c], fixed_element(fx, c, r));
            }
        }
    }
}

// One projection for the transform tests. The kind is passed to the routines beside the matrix and
// selects the form of the calculation: 0 for perspective, 1 for orthographic.
struct Projection {
    const char* name;
    f32 p[4][4];
    u32 kind;
};

// A perspective projection in the new console's layout (p22, p23 the depth
// terms, row 3 (0, 0, -1, 0)) and an orthographic one.
const Projection kProjections[] = {
    {"perspective", {{1.2f, 0, 0.1f, 0}, {0, 1.6f, -0.2f, 0}, {0, 0, -1.02f, -20.2f}, {0, 0, -1, 0}}, 0},
    {"orthographic", {{0.01f, 0, 0, -0.5f}, {0, 0.02f, 0, 0.25f}, {0, 0, -0.001f, -1.1f}, {0, 0, 0, 1}}, 1},
};

// At z = -1 the perspective divisor -z is 1, so the results are the plain sums. For (3, -4, -1) x
// is 1.2 * 3 - 0.1 = 3.5, y is 1.6 * -4 + 0.2 = -6.2 and z is -20.2 + 1.02 = -19.18.
TEST(DlemuTransforms, PerspectiveProjectionAtUnitDepth) {
    const Projection& pr = kProjections[0];
    f32 x, y, z;
    guMtxXFM1F_slr2(pr.p, 0, 3, -4, -1, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, pr.p[0][0] * 3 - pr.p[0][2]);
    EXPECT_FLOAT_EQ(y, pr.p[1][1] * -4 - pr.p[1][2]);
    EXPECT_FLOAT_EQ(z, pr.p[2][3] - pr.p[2][2]);
}

// Each projecting transform has its inverse among the routines; points go
// there and back.
TEST(DlemuTransforms, ProjectionsAndTheirInversesRoundTrip) {
    // Each z is negative, in front of the eye, which keeps the perspective divisor -z positive and
    // away from 0.
    const f32 points[][3] = {{1, 2, -5}, {-30, 12.5f, -100}, {0.25f, -0.5f, -1}};
    for (const Projection& pr : kProjections) {
        for (const auto& pt : points) {
            SCOPED_TRACE(testing::Message() << pr.name << " (" << pt[0] << ", " << pt[1] << ", " << pt[2] << ")");
            f32 x, y, z;
            guMtxXFM1F_slr2(pr.p, pr.kind, pt[0], pt[1], pt[2], &x, &y, &z);
            // Recovers the eye depth from the projected depth alone. In the perspective case -5
            // projects to (5.1 - 20.2) / 5 = -3.02 and must come back as -5. The tolerance is
            // loose because the orthographic inverse divides by 0.001, which magnifies rounding
            // errors a thousandfold.
            EXPECT_NEAR(guMtxXFM1F_slr3(pr.p, pr.kind, z), pt[2], 1e-3f * std::fabs(pt[2]));

            f32 cx, cy, cz, cw;
            // This form also returns w, and all four values feed both inverses below: one returns
            // a plain point, the other a point with its own w.
            guMtxXFM1F_slr2w(pr.p, pr.kind, pt[0], pt[1], pt[2], &cx, &cy, &cz, &cw);
            f32 bx, by, bz;
            guMtxXFM1F_slr6w1(pr.p, pr.kind, cx, cy, cz, cw, &bx, &by, &bz);
            // The 1 added to the magnitude gives small coordinates a fixed margin: for 0.25 the
            // tolerance is 0.00125, where a purely relative one would be tighter than the float
            // round trip needs.
            EXPECT_NEAR(bx, pt[0], 1e-3f * (1 + std::fabs(pt[0])));
            EXPECT_NEAR(by, pt[1], 1e-3f * (1 + std::fabs(pt[1])));
            EXPECT_NEAR(bz, pt[2], 1e-3f * (1 + std::fabs(pt[2])));

            f32 hx, hy, hz, hw;
            guMtxXFM1F_slr6w(pr.p, pr.kind, cx, cy, cz, cw, &hx, &hy, &hz, &hw);
            // The branches differ in w alone: for an orthographic projection it must be exactly 1,
            // while in perspective it is itself computed and may be off by rounding.
            if (pr.kind != 0) {
                EXPECT_NEAR(hx, pt[0], 1e-3f * (1 + std::fabs(pt[0])));
                EXPECT_NEAR(hy, pt[1], 1e-3f * (1 + std::fabs(pt[1])));
                EXPECT_NEAR(hz, pt[2], 1e-3f * (1 + std::fabs(pt[2])));
                EXPECT_EQ(hw, 1.0f);
            } else {
                // Homogeneous: (x, y, z) with w 1 once divided out.
                EXPECT_NEAR(hx, pt[0], 1e-3f * (1 + std::fabs(pt[0])));
                EXPECT_NEAR(hy, pt[1], 1e-3f * (1 + std::fabs(pt[1])));
                EXPECT_NEAR(hz, pt[2], 1e-3f * (1 + std::fabs(pt[2])));
                EXPECT_NEAR(hw, 1.0f, 1e-4f);
            }
        }
    }
}

TEST(DlemuTransforms, InverseTransformUndoesTheMatrix) {
    // A quarter turn about z with scale 2, depth scaled by 0.5, and a translation. Because of the
    // scaling, a mere transposition would not undo it. The point (1.5, -2.5, 4) goes to x = 5 + 5
    // = 10, y = 3 - 3 = 0, z = 2 + 7 = 9.
    const f32 m[3][4] = {{0, -2, 0, 5}, {2, 0, 0, -3}, {0, 0, 0.5f, 7}};
    f32 x, y, z, bx, by, bz;
    guMtxXFM1F_slr(m, 1.5f, -2.5f, 4, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, 9.0f);
    guMtxXFM1F_slr7(m, x, y, z, &bx, &by, &bz);
    EXPECT_NEAR(bx, 1.5f, 1e-5f);
    EXPECT_NEAR(by, -2.5f, 1e-5f);
    EXPECT_NEAR(bz, 4.0f, 1e-5f);

    // A flattened matrix has no inverse: the point stays finite.
    const f32 flat[3][4] = {{1, 0, 0, 5}, {0, 1, 0, -3}, {0, 0, 0, 7}};
    // The third row has no x, y or z part, so the determinant is 0. The test fixes no particular
    // result, only that no infinity or NaN comes out.
    guMtxXFM1F_slr7(flat, 1, 2, 3, &bx, &by, &bz);
    EXPECT_TRUE(std::isfinite(bx) && std::isfinite(by) && std::isfinite(bz));
}

TEST(DlemuTransforms, NormalizeScalesRowsButKeepsTranslationAndZeroRows) {
    f32 m[3][4] = {{3, 0, 4, 9}, {0, 0, 0, 8}, {0, -2, 0, 7}};
    // Works in place. The first row has length 5 from (3, 0, 4) and becomes (0.6, 0, 0.8); the
    // translation 9 neither enters the length nor is scaled. In the third row -2 becomes -1, so
    // the sign is kept.
    guMtxNormalize(m);
    EXPECT_FLOAT_EQ(m[0][0], 0.6f);
    EXPECT_FLOAT_EQ(m[0][2], 0.8f);
    EXPECT_EQ(m[0][3], 9.0f);
    // A zero row has no length: it stays zero rather than becoming NaN.
    EXPECT_EQ(m[1][0], 0.0f);
    EXPECT_EQ(m[1][1], 0.0f);
    EXPECT_EQ(m[1][3], 8.0f);
    EXPECT_FLOAT_EQ(m[2][1], -1.0f);
}

TEST(DlemuFormats, TableLookups) {
    struct Case {
        s32 format, size;
        u16 gx;
    };
    // The last cases step outside formats 0 to 7 and sizes 0 to 3: format -1, format 8 and size 4
    // all give 0. That is also the answer for pairs such as (4, 0), so a result of 0 does not tell
    // a caller that the pair was out of range.
    const Case cases[] = {
        {2, 0, 8},   {2, 1, 9},    {2, 2, 10},   {2, 3, 0},    {1, 2, 0},    {3, 0, 0},   {3, 1, 2},
        {3, 2, 3},   {4, 0, 0},    {4, 1, 1},    {4, 2, 4},    {0, 0, 0xE},  {0, 1, 0},   {0, 2, 5},
        {0, 3, 6},   {5, 1, 0x27}, {6, 1, 0x11}, {6, 2, 0x13}, {6, 3, 0x16}, {7, 3, 0},   {8, 0, 0},
        {-1, 0, 0},  {0, 4, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(cvtTarnToSlr(c.format, c.size), c.gx) << c.format << "/" << c.size;
}

TEST(DlemuFlags, FlagBytesHaveNoStorage) {
    // The write is accepted and dropped: reading the same index gives 0, not 1, and the array
    // reports a length of 0. Code that sets a flag cannot count on reading it back.
    dlemu_set_aflags(5, 1);
    EXPECT_EQ(dlemu_get_aflags(5), 0);
    EXPECT_EQ(dlemu_get_aflags(0), 0);
    EXPECT_EQ(aflags.getMaxArray(), 0u);
}

// ---- Start-up, microcode, printing ----------------------------------------------------------

class DlemuSetup : public gx_test::GxRecording {
protected:
    // The base fixture is set up first and torn down last, so the saved switch is put back while
    // the recording backend's fixture is still in place.
    void SetUp() override {
        GxRecording::SetUp();
        saved_verbose_ = g_pc_verbose;
    }
    void TearDown() override {
        g_pc_verbose = saved_verbose_;
        GxRecording::TearDown();
    }
    s32 saved_verbose_ = 0;
};

TEST_F(DlemuSetup, StartUpClearsTheWalkAndPutsGxIntoItsBaseState) {
    // Each field gets a value that start-up must replace, so the checks below cannot pass merely
    // because the field already held the expected value.
    dlemu_class.error_count = 7;
    dlemu_class.segment_table[3] = 0x1234;
    dlemu_class.dl_stack_depth = 4;
    dlemu_class.verbose = 3;
    g_gx.color_write = 0;
    dlemu_init();
    EXPECT_EQ(dlemu_class.error_count, 0u);
    EXPECT_EQ(dlemu_class.segment_table[3], 0u);
    EXPECT_EQ(dlemu_class.dl_stack_depth, 0);
    EXPECT_EQ(dlemu_class.verbose, 0);

    EXPECT_EQ(g_gx.num_tev_stages, 2);
    EXPECT_EQ(g_gx.num_tex_gens, 2);
    EXPECT_EQ(g_gx.num_chans, 1);
    EXPECT_EQ(g_gx.alpha_write, 0);
    EXPECT_EQ(g_gx.color_write, 1);
    EXPECT_EQ(g_gx.z_enable, 1);
    EXPECT_EQ(g_gx.z_func, 3);
    EXPECT_EQ(g_gx.cull_mode, 2);
    EXPECT_EQ(g_gx.cur_mtx, 0);
    EXPECT_EQ(g_gx.proj_type, 1);
    // The zero render mode leaves an empty viewport and scissor.
    EXPECT_EQ(g_gx.viewport[2], 0.0f);
    EXPECT_EQ(g_gx.scissor[2], 0);

    // Start-up left alpha writes off; shut-down turns them on again and leaves colour writes on.
    dlemu_cleanup();
    EXPECT_EQ(g_gx.alpha_write, 1);
    EXPECT_EQ(g_gx.color_write, 1);
}

// The base state the handlers rely on: a wrong constant here shows up as a
// wrong colour, blend or texture coordinate in every list that does not set
// it itself.
TEST_F(DlemuSetup, StartUpGxStateTable) {
    dlemu_init();
    struct Row {
        const char* name;
        double actual;
        double expected;
    };
    // Both columns are doubles so that integer and float fields fit one table; the expected values
    // are small whole numbers, which a double holds exactly, so plain equality works. Generator 1
    // reads texture coordinate 0 (source 4), whereas generator 5 reads its own coordinate (4 + 5 =
    // 9).
    std::vector<Row> rows = {
        {"stage 0 colour d (one)", double(g_gx.tev[0].color_in[3]), 12},
        {"stage 0 alpha d (constant)", double(g_gx.tev[0].alpha_in[3]), 6},
        {"stage 0 coordinate", double(g_gx.tev[0].tex_coord), 0},
        {"stage 0 map", double(g_gx.tev[0].tex_map), 0},
        {"stage 0 channel", double(g_gx.tev[0].channel), 4},
        {"stage 1 colour d (previous)", double(g_gx.tev[1].color_in[3]), 0},
        {"stage 1 alpha d (previous)", double(g_gx.tev[1].alpha_in[3]), 0},
        {"stage 1 coordinate", double(g_gx.tev[1].tex_coord), 0},
        {"stage 1 map", double(g_gx.tev[1].tex_map), 1},
        {"stage 1 channel", double(g_gx.tev[1].channel), 4},
        {"texture generators", double(g_gx.num_tex_gens), 2},
        {"generator 1 source (texture coordinate 0)", double(g_gx.texgen[1].src), 4},
        {"generator 1 matrix (identity)", double(g_gx.texgen[1].mtx), 60},
        {"generator 1 type (2x4)", double(g_gx.texgen[1].type), 1},
        {"generator 5 source (texture coordinate 5)", double(g_gx.texgen[5].src), 9},
        {"channel 0 colour lighting", double(g_gx.chan[0][PC_GX_CHAN_COLOR].enable), 0},
        {"channel 0 colour material from the register", double(g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src), 0},
        {"channel 1 colour material from the vertex", double(g_gx.chan[1][PC_GX_CHAN_COLOR].mat_src), 1},
        {"channel 1 material white", double(g_gx.mat_color[1][0]), 1},
        {"channel 1 ambient black", double(g_gx.amb_color[1][0]), 0},
        {"blend type", double(g_gx.blend_type), 0},
        {"blend source factor", double(g_gx.blend_src), 4},
        {"blend destination factor", double(g_gx.blend_dst), 5},
        {"alpha compare 0", double(g_gx.alpha_comp0), 7},
        {"alpha compare 1", double(g_gx.alpha_comp1), 7},
        {"alpha combine", double(g_gx.alpha_op), 0},
        {"fog", double(g_gx.fog_type), 0},
        {"fog end", double(g_gx.fog_end), 1},
        {"depth writes", double(g_gx.z_write), 1},
        {"indirect stages", double(g_gx.num_ind_stages), 0},
        {"swap table 1, green", double(g_gx.swap_table[1][1]), 0},
        {"swap table 2, red", double(g_gx.swap_table[2][0]), 1},
        {"swap table 3, blue", double(g_gx.swap_table[3][2]), 2},
        {"swap table 3, alpha", double(g_gx.swap_table[3][3]), 3},
        {"projection kind", double(g_gx.proj_type), 1},
        {"projection x scale", double(g_gx.proj[0][0]), 1},
    };
    for (int i = 0; i < 8; i++) {
        rows.push_back({"stage colour a (zero)", double(g_gx.tev[i].color_in[0]), 15});
        rows.push_back({"stage alpha a (zero)", double(g_gx.tev[i].alpha_in[0]), 7});
        rows.push_back({"stage colour clamp", double(g_gx.tev[i].color_clamp), 1});
        rows.push_back({"stage alpha output (previous)", double(g_gx.tev[i].alpha_out), 0});
        // Stages 0 and 1 are set up with coordinate 0 and have their own rows above; only the
        // stages from 2 on must have no coordinate.
        if (i >= 2) {
            rows.push_back({"stage 2-7 coordinate (none)", double(g_gx.tev[i].tex_coord), 0xFF});
            rows.push_back({"stage 2-7 channel", double(g_gx.tev[i].channel), 4});
        }
    }
    // The constant selections are checked for all sixteen stages, not just the eight covered by
    // the loop above.
    for (int i = 0; i < 16; i++) {
        rows.push_back({"constant colour selection (one quarter)", double(g_gx.tev[i].kcolor_sel), 6});
        rows.push_back({"constant alpha selection (one)", double(g_gx.tev[i].kalpha_sel), 0});
    }
    // EXPECT lets the loop go on after a mismatch, so one run reports each setting that differs.
    for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << r.name;
}

TEST_F(DlemuSetup, MicrocodeChangeFindsTheTypeOrCountsAMismatch) {
    // The three arrays have equal contents and differ only in address, so finding type 3 for b
    // shows that the lookup goes by address and not by the bytes.
    static const u8 a[1] = {}, b[1] = {}, c[1] = {};
    static const ucode_info_s table[2] = {{1, a}, {3, b}};
    g_pc_verbose = 1;
    dlemu_init();
    // Without a table nothing is chosen and nothing is counted.
    dlemu_class.dlemu_change_ucode(c);
    EXPECT_EQ(dlemu_class.error_count, 0u);

    dlemu_set_ucode_info(2, table);
    dlemu_class.dlemu_change_ucode(b);
    // The second table entry matches. The type is now 3, so the 0 expected after the failed lookup
    // is a real change and not a leftover from dlemu_init.
    EXPECT_EQ(dlemu_class.ucode_type, 3u);
    testing::internal::CaptureStdout();
    // c is not in the table: the message is printed, the type falls back to 0, and both the
    // general error count and the microcode count rise by one.
    dlemu_class.dlemu_change_ucode(c);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "### マイクロコードが一致しなかった\n");
    EXPECT_EQ(dlemu_class.ucode_type, 0u);
    EXPECT_EQ(dlemu_class.error_count, 1u);
    EXPECT_EQ(dlemu_class.ucode_change_errors, 1u);
}

TEST_F(DlemuSetup, PrintsFollowTheVerboseSwitchAndThePrintFlag) {
    struct Case {
        s32 verbose;
        u8 print_flags;
        const char* printf0;
        const char* printf;
    };
    // Printf0 needs the verbose switch alone, Printf needs the switch and the print flag; the
    // second row shows that the flag by itself prints nothing.
    const Case cases[] = {
        {0, 0, "", ""},
        {0, 1, "", ""},
        {1, 0, "a1", ""},
        {1, 1, "a1", "b2"},
    };
    for (const Case& c : cases) {
        g_pc_verbose = c.verbose;
        dlemu_class.print_flags = c.print_flags;
        testing::internal::CaptureStdout();
        dlemu_class.Printf0("a%d", 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printf0);
        testing::internal::CaptureStdout();
        dlemu_class.Printf("b%d", 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printf);
    }
    // dlemu_class is a global and DlemuSetup itself saves only g_pc_verbose, so the flag is reset
    // here.
    dlemu_class.print_flags = 0;
}

TEST_F(DlemuSetup, PanicPrintsTheStateOfAShortWalkAndReturns) {
    g_pc_verbose = 1;
    dlemu_init();
    List l;
    // A list of two commands: set the base of segment 5, then end. The segment is given as a byte
    // offset into the table, 5 * 4 = 20 = 0x14, which shows up again in the printed word db060014.
    Gfx* root = l.add({segment_raw(5 * 4, 0x00ABCDEF), end()});
    dlemu_class.dlemu_taskstart_r(root);
    // The capture begins after the walk, so it holds the output of panic alone. Reaching the next
    // statements also proves that panic returns to its caller.
    testing::internal::CaptureStdout();
    dlemu_class.panic("broken\n", "file.cpp", 12);
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the very start, so this checks that the output
    // begins with the text: place, message, a stack depth of 0 and the heading of the command
    // list.
    EXPECT_EQ(out.rfind("\033[41;37mdlemu PANIC!! in file.cpp line 12\033[m\nbroken\nDLスタック表示 0 level\n最終16DL表示\n", 0),
              0u);
    // Only the two commands fetched are listed.
    EXPECT_NE(out.find("00000000db060014  00abcdef\n00000000df000000  00000000\nセグメントテーブル表示\n"),
              std::string::npos);
    // The segment table printout must show the base that the walked list stored for segment 5.
    EXPECT_NE(out.find(" 5 00abcdef 00abcdef\n"), std::string::npos);
}

// The combiner prints name every field from its own bits; distinct codes in
// every field show each is read from the right place.
TEST_F(DlemuSetup, CombinerPrintsNameEveryField) {
    g_pc_verbose = 1;
    // Earlier form: cycle 0 (TEXEL0 - 0) x PRIMITIVE + 0 for colour and alpha;
    // cycle 1 colour (COMBINED - K4) x SHADE_ALPHA + SHADE, alpha
    // (ENVIRONMENT - TEXEL1) x LOD_FRACTION + 1.
    const u32 w0 = (G_SETCOMBINE << 24) | (1u << 20) | (3u << 15) | (1u << 12) | (3u << 9) | (0u << 5) | 11u;
    // The same code means different things in different fields: 7 prints as K4 in the second
    // cycle's colour field at bit 24 but as 0 at bits 15, 12 and 9, and 0 prints as COMBINED at
    // bit 5 of the first word but as LOD_FRACTION at bit 18 here. A field read with another
    // field's name table would therefore be noticed.
    const u32 w1 = (8u << 28) | (7u << 24) | (5u << 21) | (0u << 18) | (7u << 15) | (7u << 12) | (7u << 9) |
                   (4u << 6) | (2u << 3) | 6u;
    // Each array element carries one 32-bit command word in its low half; the two words are not
    // packed into a single element.
    const u64 combine[2] = {w0, w1};
    testing::internal::CaptureStdout();
    dlemu_class.print_combine(combine);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "gsDPSetCombineLERP(TEXEL0,0,PRIMITIVE,0, TEXEL0,0,PRIMITIVE,0, COMBINED,K4,SHADE_ALPHA,SHADE, "
              "ENVIRONMENT,TEXEL1,LOD_FRACTION,1),");

    // TEV form: stage 0 colour (TEXEL0, 0, PRIMITIVE, (FILL)), alpha
    // (TEXEL0, 0, PRIMITIVE, 1); stage 1 colour (COMBINED, ENVIRONMENT,
    // SHADE_ALPHA, (HALF)), alpha (COMBINED, ENVIRONMENT, SHADE, PRIM_LOD_FRAC).
    const u32 t0 = (G_SETCOMBINE_TEV << 24) | (4u << 21) | (7u << 18) | (2u << 15) | (6u << 12) | (0u << 9) |
                   (3u << 6) | (5u << 3) | 1u;
    // This word holds eight 4-bit colour codes, four per stage: 8, 15, 4, 2 print as TEXEL0, 0,
    // PRIMITIVE, (FILL) and 0, 6, 11, 13 as COMBINED, ENVIRONMENT, SHADE_ALPHA, (HALF). The word
    // before it holds the alpha codes in 3-bit fields with their own numbering, where TEXEL0 is 4
    // and zero is 7.
    const u32 t1 = (8u << 28) | (15u << 24) | (4u << 20) | (2u << 16) | (0u << 12) | (6u << 8) | (11u << 4) | 13u;
    const u64 tev[2] = {t0, t1};
    testing::internal::CaptureStdout();
    dlemu_class.print_combine_tev(tev);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "gsDPSetCombineTev(TEXEL0,0,PRIMITIVE,(FILL), TEXEL0,0,PRIMITIVE,1, "
              "COMBINED,ENVIRONMENT,SHADE_ALPHA,(HALF), COMBINED,ENVIRONMENT,SHADE,PRIM_LOD_FRAC),");
}

TEST_F(DlemuSetup, SegchkNamesAddresses) {
    dlemu_init();
    static u8 block[0x1000];
    dlemu_class.segment_table[8] = ptr(block);
    dlemu_class.segment_table[0xB] = ptr(block);
    // The text shows host addresses with eight hex digits, so only the low 32 bits of the block's
    // address are compared.
    const u32 low = static_cast<u32>(ptr(block));
    char expect[64];
    EXPECT_STREQ(dlemu_class.segchk(0x01000010), "0x01000010");
    std::snprintf(expect, sizeof(expect), "anime_1_txt /* 0x%08x */", low);
    // At offset 0 the name stands alone; the next case, offset 0x10 in segment 0xB, adds the
    // offset in decimal, padded to four places.
    EXPECT_STREQ(dlemu_class.segchk(0x08000000), expect);
    std::snprintf(expect, sizeof(expect), "anime_4_txt+  16 /* 0x%08x */", low + 16);
    EXPECT_STREQ(dlemu_class.segchk(0x0B000010), expect);
    std::snprintf(expect, sizeof(expect), "0x08000040 /* ### 0x%08x */", low + 0x40);
    // Offset 0x40 in segment 8 gets no name: the segmented address is printed instead, with the
    // translated address behind the ### mark.
    EXPECT_STREQ(dlemu_class.segchk(0x08000040), expect);
}

}  // namespace
