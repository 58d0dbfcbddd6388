// GX display lists: recording keeps the four texture-copy commands in their
// byte format; replay performs them.
#include "gx_recording_backend.h"

#include <vector>

using gx_test::GxRecording;

namespace {

// Fixture for recording and replaying display lists. Tests build a list either with the GX calls
// or by hand with ListBuilder, then check the stored bytes, the g_gx copy state and the read-backs
// the fake backend logged.
class GxDisplayList : public GxRecording {
protected:
    void TearDown() override {
        // Closes a recording that a failed ASSERT may have left open, so later GX copy calls are
        // not written to a dead stack buffer. With nothing recording it just returns 0.
        GXEndDisplayList();
        pc_gx_efb_capture_cleanup();
        GxRecording::TearDown();
    }
};

// Used for its address, which is the key a capture is found by; no test here looks at its
// contents.
u8 g_target[64];

// Little-endian command builder for hand-made lists.
struct ListBuilder {
    std::vector<u8> bytes;
    // Returns the builder itself so commands can be chained. The chain yields a reference into a
    // temporary, so tests copy it into a ListBuilder by value; a stored reference would dangle.
    ListBuilder& u32le(u32 v) {
        for (int i = 0; i < 4; i++) bytes.push_back((u8)(v >> (8 * i)));
        return *this;
    }
    // Low word first, which keeps all eight bytes little-endian.
    ListBuilder& u64le(u64 v) { return u32le((u32)v).u32le((u32)(v >> 32)); }
    ListBuilder& src(u32 x, u32 y, u32 w, u32 h) { return u32le(0x1001).u32le(x).u32le(y).u32le(w).u32le(h); }
    ListBuilder& dst(u32 w, u32 h, u32 fmt, u32 mip) { return u32le(0x1002).u32le(w).u32le(h).u32le(fmt).u32le(mip); }
    ListBuilder& filter() { return u32le(0x1003); }
    // The destination takes 64 bits, so the command is 4 + 8 + 4 = 16 bytes.
    ListBuilder& copy(const void* dest, u32 clear) { return u32le(0x1004).u64le((u64)(uintptr_t)dest).u32le(clear); }
};

TEST_F(GxDisplayList, RecordsTheFourCopyCommandsInTheirFormat) {
    u8 buf[128] = {};
    const u8 pattern[12][2] = {};
    const u8 vfilter[7] = {};
    // Sets the source before recording starts, so the check for 1 below can tell a stored 8 from
    // an untouched value.
    GXSetTexCopySrc(1, 1, 1, 1);
    GXBeginDisplayList(buf, sizeof(buf));
    GXSetTexCopySrc(8, 16, 32, 48);
    // The mipmap flag 5 here and the clear flag 3 below are both expected as 1 in the list: flags
    // are recorded as 0 or 1.
    GXSetTexCopyDst(16, 24, GX_TF_RGB565, (GXBool)5);
    GXSetCopyFilter(GX_FALSE, pattern, GX_FALSE, vfilter);
    GXCopyTex(g_target, (GXBool)3);
    const u32 size = GXEndDisplayList();

    // 20 for the source, 20 for the destination, 4 for the filter and 16 for the copy.
    ASSERT_EQ(size, 60u);
    const ListBuilder want =
        ListBuilder().src(8, 16, 32, 48).dst(16, 24, GX_TF_RGB565, 1).filter().copy(g_target, 1);
    EXPECT_EQ(pi_test::hex(buf, size), pi_test::hex(want.bytes.data(), want.bytes.size()));

    // Recorded, not performed: no state stored, no read-back, but the frame
    // is still marked as one that copies the screen.
    EXPECT_EQ(g_gx.tex_copy_src[0], 1);
    EXPECT_EQ(g_gx.tex_copy_dst_w, 0);
    EXPECT_TRUE(rec_.reads.empty());
    EXPECT_EQ(pc_gx_efb_capture_find(g_target), 0);
    EXPECT_EQ(g_pc_frame_copies, 1);
}

TEST_F(GxDisplayList, ReplayPerformsTheCopyWithoutMarkingTheFrame) {
    const ListBuilder list = ListBuilder().src(600, 0, 100, 100).dst(64, 64, GX_TF_RGBA8, 0).filter().copy(g_target, 0);
    ASSERT_EQ(list.bytes.size(), 60u);
    g_pc_frame_copies = 0;
    GXCallDisplayList(list.bytes.data(), (u32)list.bytes.size());
    EXPECT_EQ(g_gx.tex_copy_src[0], 600);
    EXPECT_EQ(g_gx.tex_copy_src[3], 100);
    EXPECT_EQ(g_gx.tex_copy_dst_w, 64);
    EXPECT_EQ(g_gx.tex_copy_fmt, (u32)GX_TF_RGBA8);
    ASSERT_EQ(rec_.reads.size(), 1u);
    EXPECT_EQ(rec_.reads[0].x, 600);
    // The source spans x 600 to 700, and clipping at a 640 wide window leaves 40.
    EXPECT_EQ(rec_.reads[0].w, 40);
    EXPECT_NE(pc_gx_efb_capture_find(g_target), 0);
    EXPECT_EQ(g_pc_frame_copies, 0);
}

TEST_F(GxDisplayList, RecordThenReplayRoundTrips) {
    u8 buf[64];
    GXBeginDisplayList(buf, sizeof(buf));
    GXSetTexCopySrc(0, 0, 16, 16);
    GXCopyTex(g_target, GX_FALSE);
    const u32 size = GXEndDisplayList();
    // One source command and one copy: 20 + 16.
    ASSERT_EQ(size, 36u);
    EXPECT_EQ(pc_gx_efb_capture_find(g_target), 0);
    GXCallDisplayList(buf, size);
    EXPECT_NE(pc_gx_efb_capture_find(g_target), 0);
}

TEST_F(GxDisplayList, ReplayStopsAtUnknownOrTruncatedCommands) {
    const struct {
        const char* name;
        ListBuilder list;
        s32 src_x; // the copy source x afterwards (0 when never set)
        size_t reads;
        // Used by the last case: 40 bytes less 1 leave three after the copy, too few for a command
        // word, and the copy before them still counts.
        size_t cut = 0; // bytes taken off the end
    } cases[] = {
        {"unknown command first", ListBuilder().u32le(0x1005).src(5, 0, 8, 8).copy(g_target, 0), 0, 0},
        {"unknown after a source", ListBuilder().src(5, 0, 8, 8).u32le(0).copy(g_target, 0), 5, 0},
        {"truncated source", ListBuilder().u32le(0x1001).u32le(5).u32le(0).u32le(8), 0, 0},
        {"truncated copy", ListBuilder().src(5, 0, 8, 8).u32le(0x1004).u64le((uintptr_t)g_target), 5, 0},
        {"filters are skipped", ListBuilder().filter().filter().src(5, 0, 8, 8).copy(g_target, 0), 5, 1},
        {"trailing bytes below a word", ListBuilder().src(5, 0, 8, 8).copy(g_target, 0).u32le(0x1003), 5, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // State carries over between cases, so without this reset a 5 from an earlier case would
        // hide a source that was never set.
        g_gx.tex_copy_src[0] = 0;
        rec_.reads.clear();
        std::vector<u8> bytes = c.list.bytes;
        bytes.resize(bytes.size() - c.cut);
        GXCallDisplayList(bytes.data(), (u32)bytes.size());
        EXPECT_EQ(g_gx.tex_copy_src[0], c.src_x);
        EXPECT_EQ(rec_.reads.size(), c.reads);
    }
    const ListBuilder ok = ListBuilder().src(5, 0, 8, 8).copy(g_target, 0);
    GXCallDisplayList(nullptr, 40);
    GXCallDisplayList(ok.bytes.data(), 0);
    // The one read is left from the last table case, as the log is not cleared after the loop. A
    // case added at the end must also read once, or this count changes.
    EXPECT_EQ(rec_.reads.size(), 1u) << "null list or size 0 does nothing";
}

TEST_F(GxDisplayList, OverflowReportsZeroAndKeepsWhatFitted) {
    // Four bytes short of the 20 a source command needs.
    u8 small[16];
    std::memset(small, 0xEE, sizeof(small));
    GXBeginDisplayList(small, sizeof(small));
    GXSetTexCopySrc(1, 2, 3, 4);
    EXPECT_EQ(g_pc_gx_dl.overflow, 1);
    EXPECT_EQ(GXEndDisplayList(), 0u);
    EXPECT_EQ(pi_test::hex(small, 4), "eeeeeeee") << "a command that does not fit is not written in part";

    // Holds exactly one source (20) and one filter (4), so the second source is the first command
    // to overflow.
    u8 buf[24];
    GXBeginDisplayList(buf, sizeof(buf));
    GXSetTexCopySrc(1, 2, 3, 4);
    GXSetCopyFilter(GX_FALSE, nullptr, GX_FALSE, nullptr);
    GXSetTexCopySrc(5, 6, 7, 8); // 24 + 20 bytes: no room
    GXSetCopyFilter(GX_FALSE, nullptr, GX_FALSE, nullptr); // after an overflow nothing more is written
    EXPECT_EQ(g_pc_gx_dl.used, 24u);
    // The 24 bytes are valid commands, yet the size returned is 0, so the result alone tells a
    // caller that the list is incomplete.
    EXPECT_EQ(GXEndDisplayList(), 0u);
    EXPECT_EQ(pi_test::hex(buf, 24), pi_test::hex(ListBuilder().src(1, 2, 3, 4).filter().bytes.data(), 24));

    EXPECT_EQ(GXEndDisplayList(), 0u) << "nothing recording";
    GXSetTexCopySrc(9, 9, 9, 9);
    EXPECT_EQ(g_gx.tex_copy_src[0], 9) << "after the recording, calls take effect again";
}

} // namespace
