// The upright layout: the choice buttons' rectangles and hits, the camera
// hook, the block list's cap and cache, the UTF-8 writer's cut, and the
// Japanese character pages against Python's shift_jis codec.
#include "menus/pc_touch_full.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/vi.h"
#include "pc_touch_world_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// Gives the tests a 720 x 1280 window with touch mode 2, then restores the globals and drops any
// world table a test has put in.
class Portrait : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_pc_settings;
        saved_w_ = g_pc_window_w;
        saved_h_ = g_pc_window_h;
        g_pc_window_w = 720;
        g_pc_window_h = 1280;
        g_pc_settings.touch_controls = 2;
    }
    void TearDown() override {
        pc_touch_world_set(nullptr);
        g_pc_settings = saved_;
        g_pc_window_w = saved_w_;
        g_pc_window_h = saved_h_;
    }
    PCSettings saved_{};
    s32 saved_w_ = 0, saved_h_ = 0;
};

TEST_F(Portrait, ChoiceButtonRectanglesAndHits) {
    f32 l, t, r, b;
    pc_portrait_button_rect(3, 4, &l, &t, &r, &b);
    EXPECT_FLOAT_EQ(l, 0.08f);
    EXPECT_FLOAT_EQ(r, 0.92f);
    EXPECT_NEAR(t, 0.8653f, 1e-4);
    // Rows count from the top but are stacked up from the bottom edge at 0.93. With four, row 3
    // spans 0.8653 to 0.93 and row 0 spans 0.6122 to 0.6769, a pitch of about 0.0844 with gaps of
    // about 0.0197.
    EXPECT_NEAR(b, 0.93f, 1e-6);
    pc_portrait_button_rect(0, 4, &l, &t, &r, &b);
    EXPECT_NEAR(t, 0.6122f, 1e-4);
    EXPECT_NEAR(b, 0.6769f, 1e-4);
    EXPECT_EQ(pc_portrait_button_at(4, 0.5f, 0.90f), 3);
    EXPECT_EQ(pc_portrait_button_at(4, 0.5f, 0.64f), 0);
    // A hit reaches slightly past the bottom edge, by between 0.0039 and 0.0041 of the height.
    // Sideways there is no such slack: 0.0799 misses, and so does the right edge 0.92 itself.
    EXPECT_EQ(pc_portrait_button_at(4, 0.5f, 0.93f + 0.0039f), 3);
    EXPECT_EQ(pc_portrait_button_at(4, 0.5f, 0.93f + 0.0041f), -1);
    EXPECT_EQ(pc_portrait_button_at(4, 0.0799f, 0.90f), -1);
    EXPECT_EQ(pc_portrait_button_at(4, 0.92f, 0.90f), -1);
    EXPECT_EQ(pc_portrait_choice_buttons(), 1);
    g_pc_window_w = 1280;
    g_pc_window_h = 720;
    EXPECT_EQ(pc_portrait_choice_buttons(), 0);
}

TEST_F(Portrait, CameraHook) {
    // From 400 and 0xA000, indoors gives 400 x 0.92 = 368 and 0xA000 - 0x400, outdoors 400 x 0.86
    // = 344 and 0xA000 - 0x800.
    const struct {
        s32 indoors;
        f32 distance;
        u16 angle;
    } cases[] = {{1, 368.0f, 0x9C00}, {0, 344.0f, 0x9800}};
    for (const auto& c : cases) {
        f32 d = 400.0f;
        s16 a[3] = {static_cast<s16>(0xA000), 7, 9};
        pc_portrait_camera(&d, a, c.indoors);
        EXPECT_FLOAT_EQ(d, c.distance);
        EXPECT_EQ(static_cast<u16>(a[0]), c.angle);
        EXPECT_EQ(a[1], 7);
    }
    // The 16-bit angle wraps.
    s16 a[3] = {static_cast<s16>(0x0200), 0, 0};
    f32 d = 100.0f;
    pc_portrait_camera(&d, a, 0);
    // 0x0200 - 0x0800 is -0x0600, which reads as 0xFA00 in 16 unsigned bits.
    EXPECT_EQ(static_cast<u16>(a[0]), 0xFA00);
}

// A town seen from straight above: every block in the 5 x 7 window exists.
const f32 kTopDown[16] = {1.0f / 2000, 0, 0, 0, 0, 0, 0, 0, 0, -1.0f / 2000, 0, 0, -0.8f, 0.2f, 0, 1.0f};
// Lends its address as a play pointer. The replaced hooks ignore that argument.
int s_play;
// Counts block_exists calls, which is how the test tells a rebuilt list from a reused one.
u32 s_block_queries = 0;
// Copies the real table and replaces the hooks that place the view. The hooks are plain function
// pointers, so their lambdas can't capture and the counter has to be a global.
PCTouchWorld far_town() {
    PCTouchWorld w = *pc_touch_world_real();
    w.field_id = []() -> u32 { return 0x0000; };
    w.player = [](Game_play*, PCTouchPlayerState* p) {
        *p = {1600.0f, 0.0f, 2240.0f, 0, 7, 0, 0};
        return true;
    };
    // With row vectors the player lands at x 1600 / 2000 - 0.8 = 0 and y -2240 / 2000 + 0.2 =
    // -0.92, the bottom middle of the view. The corner of block (0, -2) lands at (-0.8, 0.84),
    // still inside it.
    w.view_proj = [](Game_play*) -> const f32* { return kTopDown; };
    // The player's position gives 1600 / 640 = 2.5 and 2240 / 640 = 3.5, so block (2, 3).
    w.block_of = [](f32 x, f32 z, s32* bx, s32* bz) {
        *bx = static_cast<s32>(x / 640.0f);
        *bz = static_cast<s32>(z / 640.0f);
        return true;
    };
    w.block_exists = [](s32, s32) {
        s_block_queries++;
        return true;
    };
    w.block_base = [](s32 bx, s32 bz, f32* x, f32* z, f32* h) {
        *x = 640.0f * static_cast<f32>(bx);
        *z = 640.0f * static_cast<f32>(bz);
        *h = 0.0f;
        return true;
    };
    return w;
}

TEST_F(Portrait, ViewBlocksCappedAndCachedPerFrame) {
    static PCTouchWorld w = far_town();
    pc_touch_world_set(&w);
    Game_play* play = reinterpret_cast<Game_play*>(&s_play);
    EXPECT_EQ(pc_portrait_far_view(), 1);
    EXPECT_FLOAT_EQ(pc_portrait_cull_scale(), 2.25f);
    // Moves to a new frame so that a list cached earlier can't answer the first call.
    pc_frame_counter += 7;
    s32 x[64], z[64];
    const s32 all = pc_portrait_view_blocks(play, x, z, 64);
    EXPECT_GT(all, 10);
    EXPECT_LE(all, 48);
    // Rows first: the first listed block is the far left one of the nearest-to-far scan.
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(z[0], -2);
    const u32 queries = s_block_queries;
    s32 x10[10], z10[10];
    // A smaller capacity gets the start of the same cached list, not a list of its own.
    EXPECT_EQ(pc_portrait_view_blocks(play, x10, z10, 10), 10);
    EXPECT_EQ(std::memcmp(x10, x, sizeof(x10)), 0);
    EXPECT_EQ(s_block_queries, queries);  // the same frame reuses the list
    pc_frame_counter++;
    pc_portrait_view_blocks(play, x10, z10, 10);
    EXPECT_GT(s_block_queries, queries);
    // Indoors (a house) the far view is off, even upright.
    w.field_id = []() -> u32 { return 0x6000; };
    EXPECT_EQ(pc_portrait_far_view(), 0);
    EXPECT_FLOAT_EQ(pc_portrait_cull_scale(), 1.0f);
    EXPECT_EQ(pc_portrait_view_blocks(play, x, z, 64), 0);
}

TEST(PortraitText, Utf8WriterNeverSplitsACharacter) {
    char buf[6];
    s32 at = 0;
    at = pc_utf8_put(buf, at, sizeof(buf), 'a');
    at = pc_utf8_put(buf, at, sizeof(buf), 0x3042);  // 3 bytes: 4 used
    at = pc_utf8_put(buf, at, sizeof(buf), 0x3044);  // would need 8 with the zero: dropped
    at = pc_utf8_put(buf, at, sizeof(buf), 'b');
    EXPECT_EQ(at, 5);
    // The literal is split because a hex escape takes in all the hex digits after it, and b is
    // one.
    EXPECT_STREQ(buf, "a\xE3\x81\x82" "b");
    at = pc_utf8_put(buf, at, sizeof(buf), 'c');  // no room for the zero
    EXPECT_EQ(at, 5);
}

// Every page entry through Python's shift_jis: page 0 holds kana, Latin and
// marks (no kanji), pages 1 and 2 the kanji (JIS level 1 lead bytes
// 0x88-0x9F) and, on page 1, a few marks.
TEST(PortraitText, PagesAgainstShiftJis) {
    pi_test::ScratchDir dir;
    std::string text;
    for (s32 p = 0; p < 3; p++)
        for (s32 i = 0; i < 256; i++) {
            const u32 cp = pc_jp_charset(p, i);
            // 0 marks an empty cell, which is left out of the list.
            if (cp == 0) continue;
            char u[4] = {};
            pc_utf8_put(u, 0, sizeof(u), cp);
            text += std::to_string(p) + " " + std::to_string(i) + " " + u + "\n";
        }
    pi_test::write_text(dir.file("pages.txt"), text);
    // Prints the lead byte of a two-byte code, 0 for a single byte and -1 for a character the
    // codec lacks. Splitting at most twice and stripping just the newline keeps the space
    // character of page 0, cell 32, intact.
    pi_test::write_text(dir.file("sjis.py"),
                        "import sys\n"
                        "for line in open(sys.argv[1], encoding='utf-8'):\n"
                        "    p, i, ch = line.rstrip('\\n').split(' ', 2)\n"
                        "    try:\n"
                        "        b = ch.encode('shift_jis')\n"
                        "        print(p, i, b[0] if len(b) == 2 else 0)\n"
                        "    except UnicodeEncodeError:\n"
                        "        print(p, i, -1)\n");
    const pi_test::CommandResult r =
        pi_test::run_command(pi_test::python() + " " + dir.file("sjis.py") + " " + dir.file("pages.txt"));
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    s32 p, i, lead, seen = 0, kanji2 = 0;
    while (in >> p >> i >> lead) {
        seen++;
        SCOPED_TRACE(std::to_string(p) + ":" + std::to_string(i));
        if (p == 0) {
            EXPECT_LT(lead, 0x88);
        } else if (p == 2) {
            // The lower bound also refuses 0 and -1, so a page 2 character must encode to two
            // bytes.
            EXPECT_GE(lead, 0x88);
            EXPECT_LE(lead, 0x9F);
            kanji2++;
        } else if (pc_jp_charset(p, i) >= 0x4E00) {
            EXPECT_GE(lead, 0x88);
            EXPECT_LE(lead, 0x9F);
        }
    }
    // Empty cells were skipped, so 256 means page 2 is full.
    EXPECT_EQ(kanji2, 256);
    // Guards against short output, with which the loop would pass having checked little.
    EXPECT_GT(seen, 600);
    EXPECT_EQ(pc_jp_charset(0, 0), 0x3042u);
    EXPECT_EQ(pc_jp_charset(0, 32), 0x20u);
    EXPECT_EQ(pc_jp_charset(0, 34), 0x22u);
    // Cell 59 is empty although its neighbours checked here, such as 34 and 64, hold their own
    // ASCII codes.
    EXPECT_EQ(pc_jp_charset(0, 59), 0u);
    EXPECT_EQ(pc_jp_charset(0, 64), 0x40u);
    EXPECT_EQ(pc_jp_charset(0, 'A'), static_cast<u32>('A'));
    EXPECT_EQ(pc_jp_charset(0, 'z'), static_cast<u32>('z'));
    EXPECT_EQ(pc_jp_charset(0, 255), 0x307Du);
    EXPECT_EQ(pc_jp_charset(2, 255), 0x5FDCu);
    EXPECT_EQ(pc_jp_charset(1, 255), 0u);
    // A page past the last gives 0, as an empty cell does.
    EXPECT_EQ(pc_jp_charset(3, 0), 0u);
}

}  // namespace
