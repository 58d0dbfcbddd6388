// The display-list walk: where it goes (calls, branches, ends, the list
// stack and its limit, segments), when it stops, what its list-control
// commands change, and how it survives a command that faults.
#include "dl_encode.h"

#include "gx_recording_backend.h"
#include "pc_boot_fixup.h"
#include "pc_crash_guard.h"
#include "pc_data_objects.h"
#include "pc_gx_screen.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "sdk/mtx.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>
#include <vector>

using namespace dlenc;

namespace {

// A record that leaves a trace: segment n is set to 0xA000 + n. Host
// pointers never look segmented, so these values change nothing else.
Gfx mark(u32 n) { return segment_raw(static_cast<u16>(n * 4), 0xA000 + n); }
bool marked(u32 n) { return dlemu_class.segment_table[n] == 0xA000 + n; }

// An opcode without a handler: reaching it stops the walk.
const u8 kStop = 0x42;

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

class DlemuWalk : public gx_test::GxRecording {
protected:
    void SetUp() override {
        GxRecording::SetUp();
        saved_verbose_ = g_pc_verbose;
        saved_unexpected_ = unexpected_cmd_count;
        unexpected_cmd_count = 0;
        g_pc_verbose = 1;
        dlemu_init();
    }
    void TearDown() override {
        dlemu_cleanup();
        g_pc_verbose = saved_verbose_;
        unexpected_cmd_count = saved_unexpected_;
        GxRecording::TearDown();
    }

    // Runs a walk and returns what it printed.
    std::string walk(Gfx* root, u32* errors = nullptr) {
        testing::internal::CaptureStdout();
        const u32 e = dlemu_class.dlemu_taskstart_r(root);
        if (errors) *errors = e;
        return testing::internal::GetCapturedStdout();
    }

    static void SetUpTestSuite() {
        // A page that faults on any access; far above 4 GiB, so it never
        // looks like a segmented address.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(page, MAP_FAILED);
        s_bad = static_cast<Gfx*>(page);
    }
    static void TearDownTestSuite() { munmap(s_bad, 4096); }

    static inline Gfx* s_bad = nullptr;
    s32 saved_verbose_ = 0;
    s32 saved_unexpected_ = 0;
};

TEST_F(DlemuWalk, SingleEndFinishesCleanlyAndDrawsNothing) {
    List l;
    Gfx* root = l.add(end());
    u32 errors = 99;
    EXPECT_EQ(walk(root, &errors), "");
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(dlemu_class.end_dl, 1u);
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(dlemu_class.dl_history[0], root);
    EXPECT_EQ(dlemu_class.dl_history_next, 1);
}

// Opcodes with a handler of this group go on to the next record; opcodes
// without a row stop the walk.
TEST_F(DlemuWalk, OpcodesWithoutARowStopTheWalk) {
    struct Case {
        u8 op;
        bool goes_on;
    };
    const Case cases[] = {
        {0x00, true}, {0xD1, true}, {0xD3, true}, {0xD4, true}, {0xD6, true}, {0xE5, true},
        {0xEA, true}, {0xEB, true}, {0xEC, true}, {0xF1, true}, {0x0B, true}, {0x0C, true},
        {0xE0, true}, {0xE1, true}, {0xFE, true}, {0xFF, true}, {0x0D, true}, {0x0E, false}, {0x42, false},
        {0x80, false}, {0xCD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << int(c.op));
        dlemu_init();
        unexpected_cmd_count = 0;
        List l;
        Gfx* root = l.add({cmd(c.op), mark(1), end()});
        const std::string out = walk(root);
        EXPECT_EQ(marked(1), c.goes_on);
        EXPECT_EQ(dlemu_class.end_dl, c.goes_on ? 1u : 0u);
        if (!c.goes_on) {
            char line[96];
            std::snprintf(line, sizeof(line), "予期しないコマンドがありました。中断します。(cmd=%02x)\n", c.op);
            EXPECT_EQ(out, line);
        }
    }
}

TEST_F(DlemuWalk, UnexpectedCommandMessagesStopAfterFiveButEveryFrameStillStops) {
    std::string all;
    for (int frame = 0; frame < 7; frame++) {
        dlemu_init();
        List l;
        Gfx* root = l.add({cmd(0x0E), mark(1), end()});
        all += walk(root);
        EXPECT_FALSE(marked(1)) << "frame " << frame;
    }
    EXPECT_EQ(count_of(all, "(cmd=0e)"), 5u);
    EXPECT_EQ(count_of(all, "[PC] (suppressing further unexpected command messages)\n"), 1u);
    // The notice follows the fifth message.
    EXPECT_EQ(all.rfind("(cmd=0e)"), all.find("[PC] (suppressing") - std::string("(cmd=0e)\n").size());
    EXPECT_EQ(unexpected_cmd_count, 5);
}

TEST_F(DlemuWalk, MessagesAreSilentUnlessVerboseButTheCountingGoesOn) {
    g_pc_verbose = 0;
    List l;
    Gfx* root = l.add({cmd(0x0E), end()});
    EXPECT_EQ(walk(root), "");
    EXPECT_EQ(unexpected_cmd_count, 1);
}

// A chain of nested calls: list i calls list i + 1, then leaves its mark.
// The stack holds 18 return points; the 19th call is refused and the list
// that made it ends there, back into its caller.
TEST_F(DlemuWalk, NestedCallsUpToTheStackLimit) {
    struct Case {
        int calls;
        u32 errors;
        size_t overflow_messages;
    };
    for (const Case c : {Case{18, 0, 0}, Case{19, 1, 1}}) {
        SCOPED_TRACE(c.calls);
        dlemu_init();
        List l(512);
        std::vector<Gfx*> lists(c.calls + 1);
        // Lists are laid out from the deepest up so each call knows its target.
        lists[c.calls] = l.add({mark(15), end()});
        for (int i = c.calls - 1; i >= 0; i--) {
            // The list that made the last call marks segment 14, its caller 13;
            // the root marks 12.
            const u32 n = i == c.calls - 1 ? 14 : i == c.calls - 2 ? 13 : i == 0 ? 12 : 11;
            lists[i] = l.add({call(lists[i + 1]), mark(n), end()});
        }
        u32 errors = 0;
        const std::string out = walk(lists[0], &errors);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(count_of(out, "*** DL stack overflow ***\n"), c.overflow_messages);
        EXPECT_EQ(marked(15), c.errors == 0);  // the refused call's list never runs
        EXPECT_EQ(marked(14), c.errors == 0);  // the list that made it ended
        EXPECT_TRUE(marked(13));
        EXPECT_TRUE(marked(12));
        EXPECT_EQ(dlemu_class.dl_stack_depth, 0);
        EXPECT_EQ(dlemu_class.end_dl, 1u);
    }
}

// A list that calls itself fills the stack and ends; one that branches to
// itself is stopped by the bound of one walk.
TEST_F(DlemuWalk, ListsThatNeverEndAreEnded) {
    List l;
    Gfx* self = l.at(l.size());
    l.add({mark(4), call(self), mark(5), end()});
    Gfx* root = l.add({call(self), mark(6), end()});
    u32 errors = 0;
    const std::string out = walk(root, &errors);
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(count_of(out, "*** DL stack overflow ***\n"), 1u);
    EXPECT_TRUE(marked(4));
    EXPECT_TRUE(marked(5)) << "the calls that were kept return";
    EXPECT_TRUE(marked(6));
    EXPECT_EQ(dlemu_class.dl_stack_depth, 0);

    dlemu_init();
    List loop;
    Gfx* circle = loop.at(loop.size());
    loop.add({mark(7), branch(circle)});
    errors = 0;
    const std::string looped = walk(circle, &errors);
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(count_of(looped, "[PC] display list walk stopped after 4194304 commands\n"), 1u);
    EXPECT_TRUE(marked(7));

    // The bound is exact: a circle of three commands, of which 2^22 run,
    // last runs its first command (2^22 = 3k + 1).
    dlemu_init();
    List three;
    Gfx* first = three.at(three.size());
    three.add({segment_raw(9 * 4, 0xB000), segment_raw(9 * 4, 0xC000), branch(first)});
    errors = 0;
    walk(first, &errors);
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(dlemu_class.segment_table[9], 0xB000u) << "one command too many or too few";
}

TEST_F(DlemuWalk, BranchedListEndsIntoTheCallerOfTheBranchingList) {
    List l;
    Gfx* b = l.add({mark(2), end()});
    Gfx* a = l.add({branch(b), mark(3), end()});
    Gfx* root = l.add({call(a), mark(4), end()});
    walk(root);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    EXPECT_TRUE(marked(4));
    EXPECT_EQ(dlemu_class.end_dl, 1u);
}

// A list inside a registered data object is the disc's: it is walked only
// when it fits its room, its calls and what it points at registered too. A
// call to one that does not is left out, a branch to one ends the list that
// branches; either is named once, however often it is walked.
namespace {
alignas(16) Gfx walk_disc[4];
const PCDataObjectRegistration walk_disc_reg(walk_disc, sizeof walk_disc, PC_DATA_OBJECT_LIST, "walk_disc");
// A trace a list of the disc may leave: segment n based n bytes into it.
Gfx disc_mark(u32 n) { return segment_raw(static_cast<u16>(n * 4), ptr(walk_disc) + n); }
bool disc_marked(u32 n) { return dlemu_class.segment_table[n] == ptr(walk_disc) + n; }
}  // namespace

TEST_F(DlemuWalk, ListsOfTheDiscAreWalkedOnlyWhereTheyFitTheirRoom) {
    walk_disc[0] = disc_mark(2);
    walk_disc[1] = end();
    walk_disc[2] = disc_mark(3);  // runs off its object
    walk_disc[3] = disc_mark(3);
    List l;
    Gfx* branching = l.add({branch(&walk_disc[2]), mark(6), end()});
    Gfx* depth_branching = l.add({rdphalf_1(ptr(&walk_disc[2])), branch_z(), mark(7), end()});
    Gfx* root = l.add({call(&walk_disc[0]), call(&walk_disc[2]), mark(4), call(branching), call(depth_branching),
                       mark(5), end()});
    std::string out;
    for (int i = 0; i < 2; i++) {
        for (u32 n = 2; n <= 7; n++) dlemu_class.segment_table[n] = 0;
        out += walk(root);
        EXPECT_TRUE(disc_marked(2));
        EXPECT_FALSE(disc_marked(3));
        EXPECT_TRUE(marked(4));
        EXPECT_FALSE(marked(6));
        EXPECT_FALSE(marked(7));
        EXPECT_TRUE(marked(5));
    }
    EXPECT_EQ(out, "[PC] display list walk_disc+32 does not fit its tables; not used\n");
}

TEST_F(DlemuWalk, CallsThatAreNoListAreIgnored) {
    List l;
    Gfx* not_a_list = l.add({cmd(kStop), mark(5), end()});
    Gfx* root = l.add({call_addr(0), call(not_a_list), branch_addr(0), mark(6), end()});
    u32 errors = 0;
    const std::string out = walk(root, &errors);
    EXPECT_EQ(out, "");
    EXPECT_EQ(errors, 0u);
    EXPECT_FALSE(marked(5));
    EXPECT_TRUE(marked(6));
}

// Kinds other than call and branch hand the target to GX as a native
// display list of the operand's length; the walk goes on after the command.
TEST_F(DlemuWalk, NativeListCallsReplayThroughGx) {
    // One GX copy-source record: 0x1001, then x, y, width and height.
    alignas(16) static const u32 gx_list[8] = {PC_GX_DL_TEX_COPY_SRC, 12, 34, 56, 78};
    struct Case {
        const char* name;
        u8 kind;
        u16 bytes;
        s32 src_x;  // copy source x afterwards, 0 when nothing was replayed
    };
    const Case cases[] = {
        {"kind 2", 2, 20, 12},
        {"kind 3", 3, 20, 12},
        {"kind 0xFF", 0xFF, 20, 12},
        {"length from the operand, short of the record", 2, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        g_gx.tex_copy_src[0] = 0;
        List l;
        Gfx* root = l.add({cmd(G_DL, c.kind, c.bytes, ptr(gx_list)), mark(1), end()});
        walk(root);
        EXPECT_EQ(g_gx.tex_copy_src[0], c.src_x);
        EXPECT_TRUE(marked(1));
        EXPECT_EQ(dlemu_class.dl_stack_depth, 0);
    }
}

TEST_F(DlemuWalk, SegmentedCallsUseTheSegmentBaseSetBeforeThem) {
    List l;
    Gfx* first = l.add({mark(7), end()});
    Gfx* second = l.add({mark(8), end()});
    // Segment 6 points just before "first"; the call names the list 16 bytes in.
    Gfx* root = l.add({
        segment(6, first - 1), call_addr(0x06000010),
        segment(6, second), call_addr(0x06000000),
        end(),
    });
    walk(root);
    EXPECT_TRUE(marked(7));
    EXPECT_TRUE(marked(8));
    EXPECT_EQ(dlemu_class.seg_conv_count, 2u);
}

// A list that came in the 8-byte form (big-endian words) is registered when
// it is converted; calls and branches to it, or into it, run its widened copy.
TEST_F(DlemuWalk, CallsIntoEightByteListsRunTheirWidenedCopy) {
    static u8 raw[4 * 8];
    const u32 words[8] = {0xDB060024, 0xA009, 0xE0000000, 0, 0xDB060028, 0xA00A, 0xDF000000, 0};
    for (int i = 0; i < 8; i++) {
        raw[i * 4] = static_cast<u8>(words[i] >> 24);
        raw[i * 4 + 1] = static_cast<u8>(words[i] >> 16);
        raw[i * 4 + 2] = static_cast<u8>(words[i] >> 8);
        raw[i * 4 + 3] = static_cast<u8>(words[i]);
    }
    const PCDataFixup fixup = {raw, sizeof(raw), PC_FIXUP_RAW_DL};
    pc_fixup_apply(&fixup);
    ASSERT_NE(pc_raw_dl_host(raw), static_cast<void*>(raw));

    List l;
    Gfx* root = l.add({call(raw), mark(1), end()});
    walk(root);
    EXPECT_TRUE(marked(9));
    EXPECT_TRUE(marked(10));
    EXPECT_TRUE(marked(1));

    // A branch into its third command skips the first mark.
    dlemu_init();
    List l2;
    root = l2.add({branch(raw + 16), end()});
    walk(root);
    EXPECT_FALSE(marked(9));
    EXPECT_TRUE(marked(10));
    EXPECT_EQ(dlemu_class.end_dl, 1u);
}

// A list the disc leaves zero (an object the map does not fill) has no end
// command of its own: its widened copy ends all the same, so a call to it
// runs no-ops and comes back, reading nothing past the copy.
TEST_F(DlemuWalk, ZeroEightByteListCalledFromTheRootEndsWithItsCopy) {
    static u8 raw[5 * 8];
    const PCDataFixup fixup = {raw, sizeof(raw), PC_FIXUP_RAW_DL};
    pc_fixup_apply(&fixup);
    ASSERT_NE(pc_raw_dl_host(raw), static_cast<void*>(raw));

    List l;
    Gfx* root = l.add({call(raw), mark(1), end()});
    u32 errors = 0;
    const std::string out = walk(root, &errors);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(draws().empty());
}

TEST_F(DlemuWalk, SegmentIndicesPastTheTableAreRefused) {
    List l;
    Gfx* root = l.add({segment_raw(15 * 4, 0x1515), segment_raw(16 * 4, 0xBAD), segment_raw(0xFFFC, 0xBAD),
                       mark(1), end()});
    walk(root);
    EXPECT_EQ(dlemu_class.segment_table[15], 0x1515u);
    EXPECT_TRUE(marked(1));
    // Nothing after the table was written.
    for (Gfx* p : dlemu_class.dl_stack) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(dlemu_class.dl_stack_depth, 0);
}

TEST_F(DlemuWalk, MoveWordsThatCarryFollowingRecordsSkipThem) {
    struct Case {
        Gfx word;
        int skipped;
    };
    const Case cases[] = {
        {moveword(G_MW_CLIP, 0, 0), 3},
        {light_color(0, 1, 2, 3), 1},
        {moveword(G_MW_PERSPNORM, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped);
        dlemu_init();
        List l;
        Gfx* root = l.add(c.word);
        for (int i = 0; i < c.skipped; i++) l.add(cmd(kStop));
        l.add({mark(1), end()});
        EXPECT_EQ(walk(root), "");
        EXPECT_TRUE(marked(1));
    }
}

TEST_F(DlemuWalk, MoveWordsSetLightsAndFog) {
    List l;
    Gfx* root = l.add({
        num_lights(2),
        fog_factor(-300, 0x1234),
        light_color(1, 0x11, 0x22, 0x33), cmd(kStop),
        moveword(G_MW_LIGHTCOL, 0x7F, 0xAABBCC00), cmd(kStop),  // (0x7F AND 0xF0) / 32 = light 3
        end(),
    });
    dlemu_class.dirty[dlemu::DIRTY_LIGHTS] = 0;
    dlemu_class.dirty[dlemu::DIRTY_FOG] = 0;
    walk(root);
    EXPECT_EQ(dlemu_class.num_lights, 2);
    EXPECT_EQ(dlemu_class.fog_multiplier, -300);
    EXPECT_EQ(dlemu_class.fog_offset, 0x1234);
    EXPECT_EQ(dlemu_class.lights[1].color[0], 0x11);
    EXPECT_EQ(dlemu_class.lights[1].color[1], 0x22);
    EXPECT_EQ(dlemu_class.lights[1].color[2], 0x33);
    // The colour word is 0xRRGGBB00, red in the highest byte like every
    // colour word of the lists.
    EXPECT_EQ(dlemu_class.lights[3].color[0], 0xAA);
    EXPECT_EQ(dlemu_class.lights[3].color[1], 0xBB);
    EXPECT_EQ(dlemu_class.lights[3].color[2], 0xCC);
    EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_LIGHTS], 1);
    EXPECT_EQ(dlemu_class.dirty[dlemu::DIRTY_FOG], 1);
}

TEST_F(DlemuWalk, UnknownMoveWordKindIsReportedAndIgnored) {
    List l;
    Gfx* root = l.add({moveword(12, 0, 5), mark(1), end()});
    EXPECT_EQ(walk(root), "未知の命令に出くわした\n");
    EXPECT_TRUE(marked(1));
}

TEST_F(DlemuWalk, NoopMarkersSelectWidescreenModeHudPlacementAndTracing) {
    struct Case {
        u8 kind;
        u64 value;
        s32 stretch;
        s32 place;
        u8 verbose_bits;
    };
    const Case cases[] = {
        {0, 0xAC5701, 1, 0, 0},
        {0, 0xAC5700, 2, 0, 0},
        {0, 0xAC5710, 0, 0, 0},
        {0, 0xAC5712, 0, 2, 0},
        {0, 0xAC5714, 0, 4, 0},
        {0, 0xAC5715, 0, 0, 0},
        {0, 0xAC5702, 0, 0, 0},
        {1, 0xAC5701, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " value 0x" << std::hex << c.value);
        g_pc_widescreen_stretch = 0;
        pc_gx_set_ui_place(0);
        dlemu_init();
        List l;
        Gfx* root = l.add({noop(c.kind, c.value), end()});
        walk(root);
        EXPECT_EQ(g_pc_widescreen_stretch, c.stretch);
        EXPECT_EQ(g_ui_place, c.place);
    }
    g_pc_widescreen_stretch = 0;
    pc_gx_set_ui_place(0);

    List l;
    Gfx* root = l.add({cmd(G_NOOP, 5, 0x1234), end()});
    walk(root);
    EXPECT_EQ(dlemu_class.verbose, 0x34);
}

TEST_F(DlemuWalk, BranchZAlwaysJumpsWithoutAReturnPoint) {
    List l;
    Gfx* target = l.add({mark(2), end()});
    Gfx* callee = l.add({rdphalf_1(ptr(target)), branch_z(), mark(3), end()});
    Gfx* root = l.add({call(callee), mark(4), end()});
    const std::string out = walk(root);
    EXPECT_EQ(out, "gsSPBranchLessZrawはまだインプリメントされていません\n");
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    EXPECT_TRUE(marked(4));
}

TEST_F(DlemuWalk, BranchZToNowhereIsDropped) {
    List l;
    Gfx* root = l.add({rdphalf_1(0), branch_z(), mark(1), end()});
    EXPECT_EQ(walk(root), "");
    EXPECT_TRUE(marked(1));
}

TEST_F(DlemuWalk, MicrocodeLoadPicksTheTypeByTextAddress) {
    static const u8 poly[4] = {}, sprite[4] = {}, other[4] = {};
    static const ucode_info_s table[2] = {{1, poly}, {3, sprite}};
    dlemu_set_ucode_info(2, table);
    dlemu_set_first_ucode(poly);
    EXPECT_EQ(dlemu_class.ucode_type, 1u);
    List l;
    Gfx* root = l.add({load_ucode(sprite), end()});
    u32 errors = 0;
    EXPECT_EQ(walk(root, &errors), "");
    EXPECT_EQ(dlemu_class.ucode_type, 3u);
    EXPECT_EQ(errors, 0u);

    List l2;
    root = l2.add({load_ucode(other), mark(1), end()});
    EXPECT_EQ(walk(root, &errors), "### マイクロコードが一致しなかった\n");
    EXPECT_EQ(dlemu_class.ucode_type, 0u);
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(marked(1));
}

// The cull test: positions already in screen space (flag bit 0 clear) go
// straight through an orthographic identity projection, so x, y and z are
// the normalised coordinates themselves.
TEST_F(DlemuWalk, CullEndsTheListOnlyWhenAllVerticesAreOutsideOnePlane) {
    struct P {
        f32 x, y, z;
    };
    struct Case {
        const char* name;
        std::vector<P> points;
        bool culled;
        std::vector<u16> clip;  // expected clip bits per vertex
    };
    const Case cases[] = {
        {"all right of x = 1", {{2, 0, -0.5f}, {3, 0.5f, -0.5f}, {1.5f, -2, -0.5f}}, true, {0x200, 0x200, 0x600}},
        {"all past z = 0 (the far side)", {{0, 0, 0.5f}, {5, 0, 1}}, true, {0x1000, 0x1200}},
        {"all before z = -1 (the near side)", {{0, 0, -2}, {0, 0, -3}}, true, {0x2000, 0x2000}},
        {"one vertex inside", {{2, 0, -0.5f}, {0, 0, -0.5f}, {3, 0, -0.5f}}, false, {0x200, 0, 0x200}},
        {"outside different planes", {{-2, 0, -0.5f}, {2, 0, -0.5f}}, false, {0x100, 0x200}},
        {"below and above", {{0, -2, -0.5f}, {0, 2, -0.5f}}, false, {0x400, 0x800}},
        // A point on a plane of the view is inside it.
        {"on the edges of the view",
         {{1, 0, -0.5f}, {-1, 0, -0.5f}, {0, 1, -0.5f}, {0, -1, -0.5f}, {0, 0, 0}, {0, 0, -1}},
         false,
         {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        std::memset(dlemu_class.projection, 0, sizeof(dlemu_class.projection));
        for (int i = 0; i < 4; i++) dlemu_class.projection[i][i] = 1;
        dlemu_class.proj_type = 1;
        const u32 first = 4;
        for (size_t i = 0; i < c.points.size(); i++) {
            dlemu::dl_vertex& v = dlemu_class.dl_vtx[first + i];
            v.x = c.points[i].x;
            v.y = c.points[i].y;
            v.z = c.points[i].z;
            v.flag = 0xC0FE;  // stale clip bits are replaced, the rest is kept
        }
        List l;
        Gfx* callee = l.add({cull(first, first + static_cast<u32>(c.points.size()) - 1), mark(2), end()});
        Gfx* root = l.add({call(callee), mark(3), end()});
        walk(root);
        EXPECT_EQ(marked(2), !c.culled);
        EXPECT_TRUE(marked(3));  // a culled list returns to its caller
        for (size_t i = 0; i < c.points.size(); i++) {
            EXPECT_EQ(dlemu_class.dl_vtx[first + i].flag, (0xC0FE & ~0x3F00) | c.clip[i]) << "vertex " << i;
        }
    }
}

// The cull test under the game's perspective (30 degrees, 4:3, near 30, far
// 3200) loaded as the game loads it, with points in eye space. A point
// behind the eye lies outside the near plane and the sides it is on in the
// view, never mirrored onto the other side of the screen.
TEST_F(DlemuWalk, PerspectiveCullTestsEachPlaneOnTheSideThePointIsOn) {
    struct P {
        f32 x, y, z;
    };
    struct Case {
        const char* name;
        std::vector<P> points;
        bool culled;
        std::vector<u16> clip;
    };
    const Case cases[] = {
        // A room's floor box seen from above its south edge: the far corners
        // lie above the top of the view, the near ones below the bottom and
        // behind the eye. Its floor fills the view.
        {"a floor from above the top to behind the eye",
         {{-180, 143, -523}, {460, 143, -523}, {460, -221, 3}, {-180, -221, 3},
          {-180, 246, -452}, {460, 246, -452}, {460, -118, 74}, {-180, -118, 74}},
         false,
         {0x800, 0xA00, 0x2600, 0x2500, 0x900, 0xA00, 0x2600, 0x2500}},
        {"all behind the eye", {{0, 0, 50}, {100, -50, 200}, {-100, 80, 10}}, true, {0x2F00, 0x2E00, 0x2900}},
        {"all beyond the far plane", {{0, 0, -4000}, {100, 0, -5000}}, true, {0x1000, 0x1000}},
        {"right of the view, one point behind the eye", {{500, 0, -100}, {500, 0, 50}}, true, {0x200, 0x2E00}},
        {"below the view, one point in the eye's plane", {{0, -300, -100}, {0, -100, 0}}, true, {0x400, 0x2400}},
    };
    TarnMtx persp;
    u16 norm = 0;
    guPerspective(&persp, &norm, 30.0f, 4.0f / 3.0f, 30.0f, 3200.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlemu_init();
        const u32 first = 8;
        for (size_t i = 0; i < c.points.size(); i++) {
            dlemu::dl_vertex& v = dlemu_class.dl_vtx[first + i];
            v.x = c.points[i].x;
            v.y = c.points[i].y;
            v.z = c.points[i].z;
            v.flag = 0;
        }
        List l;
        Gfx* callee = l.add({cull(first, first + static_cast<u32>(c.points.size()) - 1), mark(2), end()});
        Gfx* root = l.add({matrix(&persp, 7), call(callee), mark(3), end()});
        walk(root);
        ASSERT_EQ(dlemu_class.proj_type, 0u);
        EXPECT_EQ(marked(2), !c.culled);
        EXPECT_TRUE(marked(3));
        for (size_t i = 0; i < c.points.size(); i++) {
            EXPECT_EQ(dlemu_class.dl_vtx[first + i].flag, c.clip[i]) << "vertex " << i;
        }
    }
}

TEST_F(DlemuWalk, CullTransformsModelSpaceVerticesByThePositionMatrix) {
    std::memset(dlemu_class.projection, 0, sizeof(dlemu_class.projection));
    for (int i = 0; i < 4; i++) dlemu_class.projection[i][i] = 1;
    dlemu_class.proj_type = 1;
    // The position matrix moves everything 10 to the right.
    f32(*m)[4] = dlemu_class.cur_position_mtx();
    std::memset(m, 0, sizeof(f32) * 12);
    m[0][0] = m[1][1] = m[2][2] = 1;
    m[0][3] = 10;
    dlemu::dl_vertex& v = dlemu_class.dl_vtx[0];
    v.x = 0, v.y = 0, v.z = -0.5f, v.flag = 1;
    List l;
    Gfx* root = l.add({cull(0, 0), mark(1), end()});
    walk(root);
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(v.flag, 0x201);
    EXPECT_EQ(v.x, 0.0f);  // the stored position stays in model space
}

TEST_F(DlemuWalk, CullRangePastTheVertexBufferStopsAtItsEnd) {
    std::memset(dlemu_class.projection, 0, sizeof(dlemu_class.projection));
    for (int i = 0; i < 4; i++) dlemu_class.projection[i][i] = 1;
    dlemu_class.proj_type = 1;
    dlemu::dl_vertex& v = dlemu_class.dl_vtx[127];
    v.x = 5, v.y = 0, v.z = -0.5f, v.flag = 0;
    List l;
    // Indices 127 to 0x7FFF: only the last entry of the buffer exists.
    Gfx* root = l.add({raw(w0(G_CULLDL, 0, 254), 0xFFFF), mark(1), end()});
    walk(root);
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(v.flag, 0x200);
}

// A command that faults abandons the rest of its nested list; the caller's
// list goes on after its call. In the root list only the command is skipped.
TEST_F(DlemuWalk, FaultingCommandIsSurvivedAndTheWalkResumes) {
    const u32 caught_before = pc_crash_get_count();
    List l;
    Gfx* nested = l.add({mark(1), mark(2), call(s_bad), mark(3), end()});
    Gfx* root = l.add({call(nested), mark(4), call(s_bad), mark(5), end()});
    u32 errors = 0;
    walk(root, &errors);
    EXPECT_TRUE(marked(1));
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    EXPECT_TRUE(marked(4));
    EXPECT_TRUE(marked(5));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(dlemu_class.end_dl, 1u);
    EXPECT_EQ(pc_crash_get_count(), caught_before + 2);
    // The guard is down again once the walk is over.
    EXPECT_EQ(pc_active_jmpbuf, nullptr);
}

TEST_F(DlemuWalk, UnreadableListsEndTheirPartOfTheWalk) {
    // A depth branch lands on the bad page without looking at it first, so
    // the fault comes when the next record is fetched. In a nested list the
    // walk returns to the caller.
    List l;
    Gfx* nested = l.add({rdphalf_1(ptr(s_bad)), branch_z(), mark(2), end()});
    Gfx* root = l.add({call(nested), mark(4), end()});
    walk(root);
    EXPECT_FALSE(marked(2));
    EXPECT_TRUE(marked(4));
    EXPECT_EQ(dlemu_class.end_dl, 1u);

    // An unreadable root list ends the walk instead of stepping through the
    // page record by record.
    dlemu_init();
    const u32 caught_before = pc_crash_get_count();
    walk(s_bad);
    EXPECT_EQ(dlemu_class.end_dl, 1u);
    EXPECT_EQ(pc_crash_get_count(), caught_before + 1);
    EXPECT_EQ(pc_active_jmpbuf, nullptr);
}

TEST_F(DlemuWalk, WalkGivesAnOuterGuardBack) {
    sigjmp_buf outer;
    pc_crash_protection_init();
    pc_crash_set_jmpbuf(&outer);
    List l;
    Gfx* root = l.add({call(s_bad), mark(1), end()});
    walk(root);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(pc_active_jmpbuf, &outer);
    pc_crash_set_jmpbuf(nullptr);
}

TEST_F(DlemuWalk, HistoryKeepsTheLastSixteenCommands) {
    List l(64);
    Gfx* root = l.add(spnoop());
    for (int i = 0; i < 19; i++) l.add(spnoop());
    l.add(end());  // record 20
    walk(root);
    // 21 records fetched: the ring's next slot is 21 mod 16 and the newest
    // entry, the end, sits just before it.
    EXPECT_EQ(dlemu_class.dl_history_next, 5);
    EXPECT_EQ(dlemu_class.dl_history[4], root + 20);
    EXPECT_EQ(dlemu_class.dl_history[5], root + 5);
}

}  // namespace
