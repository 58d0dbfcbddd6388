// The shared icon procs as drawn: a letter's icon by its kind and present,
// its tint and mark; an item's blinking mark in the mark's own picture; the
// menus' default modes after either.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "submenu/m_submenu_draw.h"
#include "villagers/m_mail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern Gfx inv_item_model[];
extern Gfx inv_mark_model[];
extern mSM_icon_tex letter_tex_data_table[6];
extern u8 inv_win_mark_tex[512];
extern mSM_icon_tex tool_tex_table[];

namespace {

using menu_bench::MenuBench;

class LetterIcon : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    menu_dl_trace::Names names() const {
        menu_dl_trace::Names n = {{inv_item_model, "inv_item_model"},
                                  {inv_mark_model, "inv_mark_model"},
                                  {inv_win_mark_tex, "mark"}};
        for (s32 i = 0; i < 6; i++) {
            n[letter_tex_data_table[i].tex] = "letter " + std::to_string(i);
            n[letter_tex_data_table[i].pal] = "letter " + std::to_string(i) + " palette";
        }
        n[tool_tex_table[1].tex] = "tool 1";
        n[tool_tex_table[1].pal] = "tool 1 palette";
        return n;
    }
    // The last commands written: the default modes come back.
    void expect_default_modes(const char* what) {
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        ASSERT_GE(head - graph_class.overlay_start, 3) << what;
        EXPECT_EQ(static_cast<u32>(head[-3].w0), 0xE7000000u) << what;
        EXPECT_EQ(static_cast<u32>(head[-2].w0), 0xE3001001u) << what << ": no palette lookup";
        EXPECT_EQ(head[-2].w1, 0u) << what;
        // The primitive colour alone: (0 - 0) x 0 + primitive, on colour and
        // alpha.
        EXPECT_EQ(static_cast<u32>(head[-1].w0), 0xFCFFFFFFu) << what;
        EXPECT_EQ(static_cast<u32>(head[-1].w1), 0xFFFDF6FBu) << what;
    }
    // The primitive LOD fraction of the first primitive colour.
    s32 first_lod() {
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            if ((g->w0 >> 24) == 0xFA) return static_cast<s32>(g->w0 & 0xFF);
        }
        return -1;
    }
};

// Pair 0 a plain letter, 1 one marked to be sent, 2 a letter of kind 2 or
// 4; the second of the pair when it carries a present. The icon at (10, -6)
// at its scale; unselectable letters tinted red; a marked one has the mark
// over it in the blink's colours (frame 10: half way, 0.5).
TEST_F(LetterIcon, EachKindShowsItsIconTheMarkOverItWhenMarked) {
    play()->game.frame_counter = 10;
    struct Case {
        const char* what;
        u8 type;
        u16 present;
        s32 selectable, marked;
        f32 scale;
        std::vector<std::string> lines;
        s32 lod;
    };
    const Case cases[] = {
        {"a plain letter", 0, 0, 1, 0, 1.0f,
         {"prim 255,255,255,255", "mtx 10,-6", "seg 8 letter 0", "seg 9 letter 0 palette", "inv_item_model"}, 255},
        {"a plain letter with a present", 0, 0x2201, 1, 0, 1.0f,
         {"prim 255,255,255,255", "mtx 10,-6", "seg 8 letter 1", "seg 9 letter 1 palette", "inv_item_model"}, 255},
        {"a letter to send", 1, 0, 1, 0, 0.5f,
         {"prim 255,255,255,255", "mtx 10,-6 scale 0.5,0.5", "seg 8 letter 2", "seg 9 letter 2 palette",
          "inv_item_model"},
         255},
        {"a letter to send with a present, not selectable", 1, 0x2201, 0, 0, 1.0f,
         {"prim 255,110,105,255", "mtx 10,-6", "seg 8 letter 3", "seg 9 letter 3 palette", "inv_item_model"}, 130},
        {"a letter of kind 2, marked", 2, 0, 1, 1, 1.0f,
         {"prim 255,255,255,255", "mtx 10,-6", "seg 8 letter 4", "seg 9 letter 4 palette", "inv_item_model",
          "prim 0,140,0,255", "env 30,232,30,255", "seg 8 mark", "inv_mark_model"},
         255},
        {"a letter of kind 4 with a present", 4, 0x2201, 1, 0, 1.0f,
         {"prim 255,255,255,255", "mtx 10,-6", "seg 8 letter 5", "seg 9 letter 5 palette", "inv_item_model"}, 255},
        {"a letter of kind 3 (a present taken out) is plain", 3, 0, 1, 0, 1.0f,
         {"prim 255,255,255,255", "mtx 10,-6", "seg 8 letter 0", "seg 9 letter 0 palette", "inv_item_model"}, 255},
    };
    for (const Case& c : cases) {
        Mail mail;
        mMl_clear_mail(&mail);
        mail.type = c.type;
        mail.present = c.present;
        graph_setup_double_buffer(&graph_class);
        mSM_draw_mail(play()->game.graph, &mail, c.selectable, 0, c.marked, 10.0f, -6.0f, c.scale);
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what;
        EXPECT_EQ(menu_dl_trace::read(graph_class, names()), c.lines) << c.what;
        EXPECT_EQ(first_lod(), c.lod) << c.what;
        expect_default_modes(c.what);
    }
}

// With no_combine the combine already in force stays: none is written
// before the icon, only the default one after.
TEST_F(LetterIcon, NoCombineKeepsTheCombineInForce) {
    const auto combines = [&]() {
        s32 n = 0;
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) n += (g->w0 >> 24) == 0xFC;
        return n;
    };
    Mail mail;
    mMl_clear_mail(&mail);
    mail.type = 0;
    graph_setup_double_buffer(&graph_class);
    mSM_draw_mail(play()->game.graph, &mail, 1, 0, 0, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(combines(), 2) << "the letter's, then the default";
    graph_setup_double_buffer(&graph_class);
    mSM_draw_mail(play()->game.graph, &mail, 1, 1, 0, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(combines(), 1);
    // A letter model the disc filled with no end is not called.
    Gfx kept[mSM_MODEL_GFX];
    std::memcpy(kept, inv_item_model, sizeof kept);
    std::memset(inv_item_model, 0, sizeof kept);
    graph_setup_double_buffer(&graph_class);
    mSM_draw_mail(play()->game.graph, &mail, 1, 0, 0, 0.0f, 0.0f, 1.0f);
    const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names());
    std::memcpy(inv_item_model, kept, sizeof kept);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "inv_item_model"), 0);
}

// An item's mark: the icon's picture, then the mark's own over the same
// rectangle in the blink's colours (frame 20: brightest), then the default
// modes.
TEST_F(LetterIcon, AnItemsMarkIsDrawnInTheMarksPicture) {
    play()->game.frame_counter = 20;
    graph_setup_double_buffer(&graph_class);
    mSM_draw_item(play()->game.graph, 0x2201, 0, 1, 0, 0, 0.0f, 0.0f, 1.0f, 1);
    EXPECT_EQ(menu_dl_trace::read(graph_class, names()),
              (std::vector<std::string>{"prim 255,255,255,255", "timg tool 1", "tlut tool 1 palette",
                                        "prim 0,185,0,255", "env 60,255,60,255", "timg mark"}));
    expect_default_modes("marked");
    // Both rectangles alike, the mark's over the icon's.
    std::vector<const Gfx*> rects;
    const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
    for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
        if ((g->w0 >> 24) == 0xE4) rects.push_back(g);
    }
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->w0, rects[1]->w0);
    EXPECT_EQ(rects[0]->w1, rects[1]->w1);
    // Unmarked: one rectangle, the icon's picture only, the default modes.
    graph_setup_double_buffer(&graph_class);
    mSM_draw_item(play()->game.graph, 0x2201, 0, 1, 0, 0, 0.0f, 0.0f, 1.0f, 0);
    EXPECT_EQ(menu_dl_trace::read(graph_class, names()),
              (std::vector<std::string>{"prim 255,255,255,255", "timg tool 1", "tlut tool 1 palette"}));
    expect_default_modes("unmarked");
}

}  // namespace
