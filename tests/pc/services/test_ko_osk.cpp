// The Korean on-screen keyboard: its layout and cursor, keys composed
// through the typing layer, the pad and fingers it takes while shown, and
// its drawing.
#include "pc_ko_osk.h"
#include "pc_gx_screen.h"
#include "pc_ko_charset.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pc_typing_internal.h"
#include "menus/pc_touch_pad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/THA_GA.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "message/m_font.h"
#include "scenes/scene_neighbours.h"
#include "sdk/vi.h"

namespace {

u8 s_no_keys[512];
const u8* fake_state(int* count) {
    *count = 512;
    return s_no_keys;
}
void fake_none(void) {}
s32 fake_key(s32 sc) { return sc; }
const PCTypingHooks kHooks = {fake_state, fake_none, fake_none, fake_none, fake_key};

std::string label(s32 row, s32 index, bool hangul, u32 shift) {
    char out[16];
    ko_osk_label(ko_osk_row_key(row, index), hangul, shift, out, sizeof out);
    return out;
}

s32 glyph(const char16_t* s) { return 0x10000 + ko_charset_glyph(s[0]); }

TEST(KoOskLayout, FortyFourKeysInFiveRowsCoveringTheGrid) {
    s32 total = 0;
    std::string chars;
    for (s32 row = 0; row < KO_OSK_ROWS; row++) {
        total += ko_osk_row_len(row);
        s32 next_column = 0;
        for (s32 i = 0; i < ko_osk_row_len(row); i++) {
            const KoOskKey* k = ko_osk_row_key(row, i);
            EXPECT_EQ(k->column, next_column) << row << "," << i;
            next_column += k->width;
            if (k->type == KO_OSK_CHAR) chars += static_cast<char>(k->character);
        }
        EXPECT_EQ(next_column, KO_OSK_COLUMNS) << "row " << row << " spans the grid";
        EXPECT_EQ(ko_osk_row_key(row, ko_osk_row_len(row)), nullptr);
        EXPECT_EQ(ko_osk_row_key(row, -1), nullptr);
    }
    EXPECT_EQ(total, 44);
    EXPECT_EQ(chars, "1234567890qwertyuiopasdfghjkl?zxcvbnm,.");
    EXPECT_EQ(ko_osk_row_len(5), 0);
    EXPECT_EQ(ko_osk_row_len(-1), 0);
    EXPECT_EQ(ko_osk_key_at(5, 0), nullptr);
    EXPECT_EQ(ko_osk_key_at(-1, 0), nullptr);
    // Columns clamp to the grid; a wide key covers all its columns.
    EXPECT_EQ(ko_osk_key_at(0, -3)->character, '1');
    EXPECT_EQ(ko_osk_key_at(0, 40)->character, '0');
    EXPECT_EQ(ko_osk_key_at(4, 5)->type, KO_OSK_SPACE);
    EXPECT_EQ(ko_osk_key_at(4, 6)->type, KO_OSK_BACKSPACE);
    EXPECT_EQ(ko_osk_key_at(4, 9)->type, KO_OSK_DONE);
    EXPECT_EQ(ko_osk_key_at(3, 0)->type, KO_OSK_SHIFT);
    KoOsk osk;
    ko_osk_init(&osk);
    EXPECT_EQ(ko_osk_current(&osk)->character, 'q') << "the cursor starts on row 1, column 0";
}

TEST(KoOskLayout, CursorMovesWrapAndKeepTheColumn) {
    struct Case {
        s32 row;
        u32 column;
        s32 dx, dy;
        s32 want_row;
        u32 want_column;
    };
    const Case cases[] = {
        {0, 9, 1, 0, 0, 0},   // right from "0" wraps to "1"
        {0, 0, -1, 0, 0, 9},  // left from "1" wraps to "0"
        {4, 4, 0, 1, 0, 2},   // down from the space: row 0 at the space's first column
        {4, 9, 1, 0, 4, 0},   // right from done wraps to the toggle
        {4, 0, -1, 0, 4, 8},  // left from the toggle to done
        {4, 2, 1, 0, 4, 6},   // right from the space to backspace
        {4, 4, 0, -1, 3, 2},  // up from the space (column 4) lands on "x"
        {3, 4, 0, 1, 4, 4},   // down from "v": the space, the column kept
        {0, 5, 0, -1, 4, 5},  // up from row 0 wraps to row 4
        {2, 3, 1, 1, 3, 4},   // both: along the row first, then down
    };
    for (const Case& c : cases) {
        KoOsk osk{c.row, c.column, 0};
        ko_osk_move(&osk, c.dx, c.dy);
        EXPECT_EQ(osk.row, c.want_row) << c.row << "," << c.column << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(osk.column, c.want_column) << c.row << "," << c.column << " by " << c.dx << "," << c.dy;
    }
}

TEST(KoOskLayout, CharactersShiftAndLabels) {
    const struct {
        s32 row, index;
        u8 plain, shifted;
    } chars[] = {{0, 0, '1', '!'}, {0, 8, '9', '('}, {0, 9, '0', ')'}, {1, 2, 'e', 'E'}, {2, 9, '?', '/'},
                 {3, 8, ',', '<'}, {3, 9, '.', '>'}, {4, 1, ' ', ' '},   {4, 0, 0, 0},     {4, 3, 0, 0}};
    for (const auto& c : chars) {
        EXPECT_EQ(ko_osk_char(ko_osk_row_key(c.row, c.index), 0), c.plain) << c.row << "," << c.index;
        EXPECT_EQ(ko_osk_char(ko_osk_row_key(c.row, c.index), 1), c.shifted) << c.row << "," << c.index;
    }
    EXPECT_EQ(label(1, 2, true, 0), "ㄷ");
    EXPECT_EQ(label(1, 2, true, 1), "ㄸ");
    EXPECT_EQ(label(1, 2, false, 0), "e");
    EXPECT_EQ(label(1, 2, false, 1), "E");
    EXPECT_EQ(label(1, 0, true, 1), "ㅃ");
    EXPECT_EQ(label(2, 7, true, 0), "ㅏ");
    EXPECT_EQ(label(0, 0, true, 1), "!") << "no jamo: the character";
    EXPECT_EQ(label(3, 0, true, 0), "^");
    EXPECT_EQ(label(4, 0, false, 0), "한/영");
    EXPECT_EQ(label(4, 1, true, 0), "");
    EXPECT_EQ(label(4, 2, true, 0), "<-");
    EXPECT_EQ(label(4, 3, true, 0), "확정");
    char tiny[2];
    ko_osk_label(ko_osk_row_key(1, 2), true, 0, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "") << "a label that does not fit is left empty, never cut inside a character";

    // Shift flips on the shift key, a character turns it off, the space keeps it.
    KoOsk osk{3, 0, 0};
    u8 c = 1;
    ko_osk_press(&osk, nullptr, &c);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(osk.shift, 1u);
    ko_osk_press(&osk, ko_osk_row_key(4, 1), &c);
    EXPECT_EQ(c, ' ');
    EXPECT_EQ(osk.shift, 1u);
    ko_osk_press(&osk, ko_osk_row_key(1, 0), &c);
    EXPECT_EQ(c, 'Q');
    EXPECT_EQ(osk.shift, 0u);
    ko_osk_press(&osk, ko_osk_row_key(3, 0), nullptr);
    ko_osk_press(&osk, ko_osk_row_key(3, 0), nullptr);
    EXPECT_EQ(osk.shift, 0u) << "shift pressed twice is off";
}

// The keyboard as the game drives it: each frame the pad is read, then the
// open editor polls the typing ring and draws the keyboard in its place.
class KoOskDrive : public ::testing::Test {
protected:
    void SetUp() override {
        saved_frame_ = pc_frame_counter;
        pc_frame_counter = 1000;
        pc_typing_set_hooks(&kHooks);
        pc_typing_reset();
        pc_ko_osk_forget();
        g_pc_settings.text_input = 0;
        g_pc_ko_mode = 1;
        pc_typing_editor_open(0);
        frame();  // shown: from the next frame on it takes the pad
    }
    void TearDown() override {
        pc_typing_reset();
        pc_typing_set_hooks(nullptr);
        pc_ko_osk_forget();
        g_pc_ko_mode = 0;
        pc_frame_counter = saved_frame_;
    }
    std::vector<s32> frame(u16 buttons = 0, s8 sx = 0, s8 sy = 0, bool draw = true) {
        s8 x = sx, y = sy;
        seen_ = buttons;
        pc_ko_osk_pad_read(&seen_, &x, &y);
        seen_x_ = x;
        seen_y_ = y;
        std::vector<s32> units;
        s32 u;
        while (pc_typing_pop(&u))
            if (u < 0x20000 && u != 263) units.push_back(u);  // what is written, not what is shown meanwhile
        if (draw) pc_ko_editor_draw(nullptr, 0.0f, 0.0f);
        pc_frame_counter++;
        return units;
    }
    // A finger on the key at (row, column) of the grid as drawn with no
    // offsets, in window fractions.
    static s32 touch_key(s32 row, s32 column, f32 dx = 10.0f, f32 dy = 8.0f) {
        const f32 ui_x = 2.0f * (55.5f + 21.0f * static_cast<f32>(column) + dx);
        const f32 ui_y = 2.0f * (147.0f + 17.0f * static_cast<f32>(row) + dy);
        f32 fx = 0.0f, fy = 0.0f;
        pc_gx_ui_to_window(PC_UI_PLACE_FULL, &fx, &fy, ui_x, ui_y);
        return pc_ko_osk_touch(1, fx, fy);
    }
    std::vector<s32> tap(s32 row, s32 column) {
        EXPECT_EQ(touch_key(row, column), 1) << row << "," << column;
        pc_ko_osk_touch(0, 0.0f, 0.0f);
        return frame();
    }
    u32 saved_frame_ = 0;
    u16 seen_ = 0;
    s8 seen_x_ = 0, seen_y_ = 0;
};

TEST_F(KoOskDrive, TouchedKeysComposeHangulAndDoneEndsTheLine) {
    // r k f r k: 갈 is written, 가 held until done flushes it.
    std::vector<s32> written;
    const s32 keys[][2] = {{1, 3}, {2, 7}, {2, 3}, {1, 3}, {2, 7}};
    for (const auto& rc : keys)
        for (s32 u : tap(rc[0], rc[1])) written.push_back(u);
    EXPECT_EQ(written, std::vector<s32>{glyph(u"갈")});
    EXPECT_EQ(tap(4, 9), (std::vector<s32>{glyph(u"가"), 261}));
    // Shift then q types ㅃ, and shift is off again.
    tap(3, 0);
    EXPECT_EQ(pc_ko_osk_state()->shift, 1u);
    tap(1, 0);
    EXPECT_EQ(pc_ko_osk_state()->shift, 0u);
    EXPECT_EQ(tap(4, 6), std::vector<s32>{}) << "backspace takes the held jamo back";
    EXPECT_EQ(tap(1, 0), std::vector<s32>{});
    EXPECT_EQ(tap(4, 2), (std::vector<s32>{glyph(u"ㅂ"), ' '}));
    // The toggle: Latin letters pass as they are.
    tap(4, 0);
    EXPECT_FALSE(pc_typing_ime_korean());
    EXPECT_EQ(tap(1, 3), std::vector<s32>{'r'});
}

TEST_F(KoOskDrive, FingersLandOnlyOnTheGridWhileShown) {
    EXPECT_EQ(touch_key(0, 0, -2.0f, 8.0f), 0) << "left of the grid";
    EXPECT_EQ(touch_key(0, 0, 10.0f, -2.0f), 0) << "above the grid";
    EXPECT_EQ(touch_key(5, 0), 0) << "below row 4";
    EXPECT_EQ(touch_key(0, 10), 0) << "right of column 9";
    EXPECT_EQ(pc_ko_osk_touch(1, NAN, NAN), 0);
    EXPECT_EQ(touch_key(4, 4), 1);
    EXPECT_EQ(pc_ko_osk_state()->row, 4);
    EXPECT_EQ(pc_ko_osk_state()->column, 2u) << "the cursor goes to the touched key's first column";
    EXPECT_EQ(pc_ko_osk_touch(0, 0.0f, 0.0f), 0) << "a finger up is never taken";
    // Not drawn for three frames: the keyboard is gone and takes nothing.
    frame(0, 0, 0, false);
    EXPECT_EQ(touch_key(1, 1), 1) << "drawn two frames ago";
    frame(0, 0, 0, false);
    EXPECT_EQ(touch_key(1, 1), 0) << "drawn three frames ago";
    frame();
    EXPECT_EQ(touch_key(1, 1), 1);
    g_pc_ko_mode = 0;
    EXPECT_EQ(touch_key(1, 1), 0) << "outside Korean mode";
}

// The event pump's fingers: one on a key is the keyboard's, never the
// on-screen pad's; with the keyboard gone the pad has it.
TEST_F(KoOskDrive, AFingerOnAKeyNeverReachesThePad) {
    const PCSettings saved = g_pc_settings;
    const s32 saved_w = g_pc_window_w, saved_h = g_pc_window_h;
    g_pc_window_w = 1280;
    g_pc_window_h = 720;
    g_pc_settings.touch_controls = 1;
    pc_touch_layout_forget();
    pc_touch_pad_reset();
    auto fingers_down = [] {
        s32 n = 0;
        for (s32 i = 0; i < PC_TOUCH_FINGERS; i++) n += pc_touch_fingers()[i].in_use ? 1 : 0;
        return n;
    };
    f32 fx = 0.0f, fy = 0.0f;
    pc_gx_ui_to_window(PC_UI_PLACE_FULL, &fx, &fy, 2.0f * (55.5f + 21.0f * 3 + 10.0f), 2.0f * (147.0f + 17.0f + 8.0f));
    pc_touch_finger_down(7, fx, fy);
    EXPECT_EQ(fingers_down(), 0);
    EXPECT_EQ(pc_ko_osk_state()->column, 3u);
    pc_touch_finger_up(7);
    EXPECT_EQ(frame(), std::vector<s32>{});
    EXPECT_EQ(frame(0, 0, 0, false), std::vector<s32>{});
    frame(0, 0, 0, false);
    frame(0, 0, 0, false);
    pc_touch_finger_down(8, fx, fy);
    EXPECT_EQ(fingers_down(), 1) << "the keyboard no longer shown";
    pc_touch_finger_up(8);
    pc_touch_pad_reset();
    g_pc_settings = saved;
    g_pc_window_w = saved_w;
    g_pc_window_h = saved_h;
    pc_touch_layout_forget();
}

TEST_F(KoOskDrive, OnlyStartAndTheHighBitsReachTheGame) {
    const u16 all = 0xFFFF;
    frame(all, 100, -100);
    EXPECT_EQ(seen_, 0xF080);
    EXPECT_EQ(seen_x_, 0);
    EXPECT_EQ(seen_y_, 0);
    // Every later call of the same frame masks too, but acts once.
    pc_frame_counter--;
    const KoOsk before = *pc_ko_osk_state();
    u16 b = 0x0100;
    s8 x = 100, y = 0;
    pc_ko_osk_pad_read(&b, &x, &y);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(pc_ko_osk_state()->column, before.column) << "the stick moved once per frame";
    pc_frame_counter++;
    // The editor gone: the pad passes untouched.
    pc_typing_editor_close();
    frame(all, 100, -100);
    EXPECT_EQ(seen_, all);
    EXPECT_EQ(seen_x_, 100);
}

TEST_F(KoOskDrive, StickRepeatsAfterFifteenFramesThenEveryFive) {
    std::vector<s32> moved_at;
    u32 column = pc_ko_osk_state()->column;
    for (s32 f = 0; f < 27; f++) {
        frame(0, 60, 0);
        if (pc_ko_osk_state()->column != column) moved_at.push_back(f);
        column = pc_ko_osk_state()->column;
    }
    EXPECT_EQ(moved_at, (std::vector<s32>{0, 15, 20, 25}));
    EXPECT_EQ(pc_ko_osk_state()->column, 4u) << "right, four keys from q";
    frame();
    frame(0, -60, 0);
    EXPECT_EQ(pc_ko_osk_state()->column, 3u) << "left";
    frame(0, -39, 0);
    EXPECT_EQ(pc_ko_osk_state()->column, 3u) << "within the dead zone";
    // Down on the stick is down a row; let go and push again moves at once.
    frame();
    frame(0, 0, -60);
    EXPECT_EQ(pc_ko_osk_state()->row, 2);
    frame(0, 0, 39);
    frame(0, 0, 40);
    EXPECT_EQ(pc_ko_osk_state()->row, 1);
}

TEST_F(KoOskDrive, PadButtonsEditAndTheDpadMovesTheEditorsCursor) {
    // The D-pad's cursor key at once, after 15 frames, then every 5.
    std::vector<s32> lefts;
    for (s32 f = 0; f < 21; f++)
        for (s32 u : frame(0x0001)) lefts.push_back(f * 1000 + u);
    EXPECT_EQ(lefts, (std::vector<s32>{257, 15257, 20257}));
    // Left held with right: left comes first; up, down on their own.
    EXPECT_EQ(frame(0x0003), std::vector<s32>{});
    EXPECT_EQ(frame(0x0008), std::vector<s32>{259});
    EXPECT_EQ(frame(0x0004), std::vector<s32>{260});
    frame();
    // A presses the current key (q: ㅂ held); B takes it back; Y shifts; A
    // again types ㅃ; Z is Enter; L and R move the editor's cursor.
    EXPECT_EQ(frame(0x0100), std::vector<s32>{});
    EXPECT_EQ(frame(0x0100), std::vector<s32>{}) << "held A presses once";
    frame();
    EXPECT_EQ(frame(0x0200), std::vector<s32>{});
    frame();
    frame(0x0800);
    EXPECT_EQ(pc_ko_osk_state()->shift, 1u);
    frame();
    frame(0x0100);
    EXPECT_EQ(frame(0x0010), (std::vector<s32>{glyph(u"ㅃ"), 261}));
    EXPECT_EQ(frame(0x0040), std::vector<s32>{257});
    EXPECT_EQ(frame(0x0020), std::vector<s32>{258});
    // X toggles Hangul and Latin.
    EXPECT_TRUE(pc_typing_ime_korean());
    frame(0x0400);
    EXPECT_FALSE(pc_typing_ime_korean());
    // A button held while the keyboard was hidden does not press on showing.
    pc_ko_osk_forget();
    frame(0x0100);
    EXPECT_EQ(frame(0x0100), std::vector<s32>{});
    frame();
    EXPECT_EQ(frame(0x0100), std::vector<s32>{'q'}) << "Latin mode: the key's letter";
}

TEST_F(KoOskDrive, DrawsThePanelAndOneRectanglePerKey) {
    static Graph graph;
    static Gfx list[4096];
    graph = Graph{};
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    Game game{};
    game.graph = &graph;
    pc_ko_editor_draw(&game, 10.0f, 20.0f);
    struct Rect {
        u32 rgba;
        u32 ulx, uly, lrx, lry;
    };
    std::vector<Rect> rects;
    u32 prim = 0;
    bool flat = false;
    for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++) {
        const u32 op = static_cast<u32>(g->w0 >> 24);
        if (op == 0xEF) {
            EXPECT_EQ(g->w0, 0xEF000C30u);
            EXPECT_EQ(g->w1, 0x00504244u);
        }
        if (op == 0xFC) flat = g->w0 == 0xFCFFFFFFu && g->w1 == 0xFFFDF6FBu;
        if (op == 0xFA) prim = static_cast<u32>(g->w1);
        if (op == 0xE4 && flat)
            rects.push_back({prim, static_cast<u32>(g->w1 >> 12) & 0xFFF, static_cast<u32>(g->w1) & 0xFFF,
                             static_cast<u32>(g->w0 >> 12) & 0xFFF, static_cast<u32>(g->w0) & 0xFFF});
    }
    ASSERT_EQ(rects.size(), 45u);
    // The panel at (51.5 + 10, 130 - 20), 217 x 105, in quarter pixels.
    EXPECT_EQ(rects[0].rgba, 0x283C6EC8u);
    EXPECT_EQ(rects[0].ulx, 246u);
    EXPECT_EQ(rects[0].uly, 440u);
    EXPECT_EQ(rects[0].lrx, 246u + 868u);
    EXPECT_EQ(rects[0].lry, 440u + 420u);
    // Key "1" (row 0, column 0) at the grid's corner, 20 x 16; the current
    // key "q" lit; the space four columns wide.
    EXPECT_EQ(rects[1].rgba, 0x556EAFF0u);
    EXPECT_EQ(rects[1].ulx, 262u);
    EXPECT_EQ(rects[1].uly, 508u);
    EXPECT_EQ(rects[1].lrx - rects[1].ulx, 80u);
    EXPECT_EQ(rects[1].lry - rects[1].uly, 64u);
    EXPECT_EQ(rects[11].rgba, 0xFFDC5AFFu);
    EXPECT_EQ(rects[11].uly, 576u);
    EXPECT_EQ(rects[31].rgba, 0x37508CF0u) << "shift off";
    EXPECT_EQ(rects[42].lrx - rects[42].ulx, 332u);
    // The last text is done's pad button, small, at the key's corner.
    const mFont_recent_line& last = mFont_recent_lines[(mFont_recent_line_count - 1) % MFONT_RECENT_LINES];
    ASSERT_EQ(last.count, 1);
    EXPECT_EQ(last.text[0], 'Z');
    EXPECT_FLOAT_EQ(last.x, 65.5f + 21.0f * 8.0f + 1.0f);
    EXPECT_FLOAT_EQ(last.scale, 0.42f);
    // Backspace's label "<-" (three texts before the last) centred on its key.
    const mFont_recent_line& back = mFont_recent_lines[(mFont_recent_line_count - 4) % MFONT_RECENT_LINES];
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back.text[0], '<');
    const f32 back_mid = 65.5f + 21.0f * 6.0f + 41.0f * 0.5f;
    EXPECT_FLOAT_EQ(back.x, back_mid - static_cast<f32>(mFont_GetStringWidth(back.text, 2, 1)) * 0.6f * 0.5f);
    EXPECT_FLOAT_EQ(back.y, 110.0f + 17.0f + 17.0f * 4.0f + 2.0f);
    // Shift on: its key shows it.
    u16 b = 0x0800;
    s8 x = 0, y = 0;
    pc_ko_osk_pad_read(&b, &x, &y);
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    pc_ko_editor_draw(&game, 10.0f, 20.0f);
    bool shift_lit = false;
    for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++)
        if ((g->w0 >> 24) == 0xFA && g->w1 == 0x78AAFAF0u) shift_lit = true;
    EXPECT_TRUE(shift_lit);
}

}  // namespace
