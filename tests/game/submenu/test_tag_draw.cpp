// The tag windows as drawn: the models, colours and matrices each tag writes
// into the menu list, read back from the list, and the texts beside them.
#include "menu_bench.h"

#include "frame/graph.h"
#include "graphics/sys_matrix.h"
#include "submenu/m_submenu_draw.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Draws tag windows into a fresh display list, turns the commands back into short strings and
// compares them with the order, colours and places expected. The fixture opens the inventory once,
// and the tests then overwrite the tag structs directly, so no stick input or opening animation
// affects the result. Text goes to the recorder instead of the list, which is why font lines are
// checked apart from the models. The last tests need no drawing: they check price digits and the
// table entry chosen for an item's icon.
extern Gfx sen_itemw_wakuT_model[], sen_itemw_kage_model[], sen_itemw_yajirushi_model[], sen_itemw_yajirushi2T_model[],
    sen_qitem_wakuT_model[], sen_qitem_kage_model[], sen_qitem_yajirushiT_model[], sen_qitem_yajirushi2T_model[],
    sen_win_wakuT_model[], sen_win_kageT_model[], sen_win_yajirushiT_model[], sen_win_yajirushi2T_model[],
    sen_qitem_lost_wakuT_model[], sen_qitem_lost_kage_model[], sen_qitem_lost_yajirushiT_model[],
    sen_qitem_lost_yajirushi2T_model[], sen_qitem_yajirushi3_model[], sen_qitem_yajirushi4T_model[],
    sen_qitem_yajirushi5_model[], sen_qitem_yajirushi6T_model[], sen_qitem_lost_yajirushi3_model[],
    sen_qitem_lost_yajirushi4T_model[], sen_item2_DL_mode[], sen_win_cursor_model[];

// Icon tables are compared by the address of an entry, so a test can tell which picture was chosen
// without looking at its texels.
extern mSM_icon_tex present_tex_data[], qbox_tex_data[], haniwa_tex_data[], fossil_tex_data[], unknown_tex_data[],
    furniture_tex_data[], binsen_tex_table[], tool_tex_table[], fish_tex_table[], cloth_tex_table[],
    minidisk_tex_table[], hukuro_tex_table[], insect_tex_table[];

using menu_bench::MenuBench;

namespace {

// Pairs a model's address with its own name as text, so the expected lists below can be written
// and reported by name.
#define NAMED(m) {m, #m}
// The list holds only addresses, and this map leads from an address back to a name. A model that
// is missing here reads as "dl ?", so a new model has to be added before a test can expect it.
const std::map<const void*, std::string> model_names = {
    NAMED(sen_itemw_wakuT_model), NAMED(sen_itemw_kage_model), NAMED(sen_itemw_yajirushi_model),
    NAMED(sen_itemw_yajirushi2T_model), NAMED(sen_qitem_wakuT_model), NAMED(sen_qitem_kage_model),
    NAMED(sen_qitem_yajirushiT_model), NAMED(sen_qitem_yajirushi2T_model), NAMED(sen_win_wakuT_model),
    NAMED(sen_win_kageT_model), NAMED(sen_win_yajirushiT_model), NAMED(sen_win_yajirushi2T_model),
    NAMED(sen_qitem_lost_wakuT_model), NAMED(sen_qitem_lost_kage_model), NAMED(sen_qitem_lost_yajirushiT_model),
    NAMED(sen_qitem_lost_yajirushi2T_model), NAMED(sen_qitem_yajirushi3_model), NAMED(sen_qitem_yajirushi4T_model),
    NAMED(sen_qitem_yajirushi5_model), NAMED(sen_qitem_yajirushi6T_model), NAMED(sen_qitem_lost_yajirushi3_model),
    NAMED(sen_qitem_lost_yajirushi4T_model), NAMED(sen_item2_DL_mode), NAMED(sen_win_cursor_model),
};

// The colour word holds red in its top byte, then green, blue and alpha: 0xD7A53CFF becomes
// "215,165,60,255" after the given label.
std::string colour(const char* what, u64 w1) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%s %u,%u,%u,%u", what, (u32)(w1 >> 24) & 255, (u32)(w1 >> 16) & 255,
                  (u32)(w1 >> 8) & 255, (u32)w1 & 255);
    return buf;
}

// Stands in for the hand's drawing, so the lists read back contain nothing but the tags' commands.
void no_hand(Submenu*, Game_play*) {}

// The inventory is opened for real, because the drawing reads its menu_info and overlay pointers.
// The tests then place their own windows in the chain.
class TagDraw : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
        // The null test comes first, since info() goes through ovl(), which is not there in the
        // first frames. At most 40 frames are run before the assertion reports a menu that was not
        // built.
        for (s32 i = 0; i < 40 && (ovl() == nullptr || info()->proc_status != mSM_OVL_PROC_PLAY); i++) frame();
        ASSERT_NE(ovl(), nullptr);
        // Can be set only once the overlay exists. A test that wants to see the hand's call puts
        // in its own function.
        ovl()->hand_draw_proc = no_hand;
    }
    void TearDown() override { close_bench(); }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_INVENTORY]; }
    Tag_Overlay* tag() { return ovl()->tag_ovl; }

    // A window at a fixed place, fully open.
    Tag_Window window(u8 kind, u8 arrow, u8 style, s32 table, s32 row) {
        // Starts from all zeros and fills in what the drawing uses. The offsets differ from each
        // other in size and sign, so a term that is dropped or used twice changes the matrix
        // checked later.
        Tag_Window t{};
        t.kind = kind;
        t.arrow = arrow;
        t.name_style = style;
        t.table = table;
        t.row = row;
        t.open_rate = 1.0f;
        t.base_pos[0] = 10.0f;
        t.base_pos[1] = 20.0f;
        t.win_scale[0] = t.win_scale[1] = 1.0f;
        t.arrow_scale[0] = t.arrow_scale[1] = 1.0f;
        t.win_ofs[0] = 3.0f;
        t.win_ofs[1] = -5.0f;
        t.text_ofs[0] = 6.0f;
        t.text_ofs[1] = -2.0f;
        t.text_scale = 1.0f;
        // Copies 14 characters and no closing zero, as the line has a fixed width padded with
        // spaces.
        std::memcpy(t.line0, "Net           ", 14);
        return t;
    }

    // Draws the chain and reads the menu list back: models by name, colours,
    // matrices as "mtx".
    std::vector<std::string> draw() {
        // Empties the lists before drawing, so the command at index 0 is the first one of this
        // call and fixed indexes can be used.
        graph_setup_double_buffer(&graph_class);
        mats_.clear();
        recorder_.font_lines.clear();
        mTG_draw_func(submenu(), play());
        std::vector<std::string> out;
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        // Walks from the list's start to the write position. Commands of other kinds are skipped,
        // so the expected lists hold only models, colours, blends and matrices.
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            const u32 op = (u32)(g->w0 >> 24);
            if (op == 0xDE) {
                auto it = model_names.find(reinterpret_cast<const void*>(g->w1));
                out.push_back(it != model_names.end() ? it->second : "dl ?");
            } else if (op == 0xFA) {
                out.push_back(colour("prim", g->w1));
            } else if (op == 0xFB) {
                out.push_back(colour("env", g->w1));
            } else if (op == 0xF9) {
                out.push_back("blend " + std::to_string(g->w1 & 255));
            } else if (op == 0xDA) {
                MtxF m;
                Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &m);
                // Stored in step with the "mtx" entries: the matrix in force at a command is the
                // number of "mtx" strings before it, less one.
                mats_.push_back(m);
                out.push_back("mtx");
            }
        }
        return out;
    }
    // Refilled by each draw() call, so a test has to take what it needs before it draws again.
    std::vector<MtxF> mats_;
};

// One window and its complete command list. menu_kind can change the colours, table and row can
// change the arrow, and chain selects the colour row for a tag's place in the chain.
struct WindowCase {
    const char* what;
    s32 menu_kind;
    u8 kind;
    u8 arrow;
    u8 style;
    s32 table;
    s32 row;
    s32 chain;  // colour row
    std::vector<std::string> expect;
};

TEST_F(TagDraw, EachTagDrawsShadowArrowFrameAndCursorInItsColours) {
    // Each list starts with the mode and blend 40 for the shadow and ends with blend 8. With arrow
    // 0 its matrix, colour and model are left out. The arrow's colour is the frame's edge colour
    // at full alpha: 215,165,60 appears with 255 as prim and with 150 as env. Rows near an edge
    // exchange the side arrow for one pointing up or down.
    const std::vector<WindowCase> cases = {
        {"plain name tag", mSM_OVL_INVENTORY, 0, 1, 0, mTG_TABLE_ITEM, 1, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_itemw_kage_model", "mtx", "prim 215,165,60,255",
          "sen_itemw_yajirushi_model", "prim 255,245,140,255", "env 215,165,60,150", "mtx", "sen_itemw_wakuT_model",
          "blend 8"}},
        {"mirrored arrow", mSM_OVL_INVENTORY, 0, 2, 0, mTG_TABLE_ITEM, 1, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_itemw_kage_model", "mtx", "prim 215,165,60,255",
          "sen_itemw_yajirushi2T_model", "prim 255,245,140,255", "env 215,165,60,150", "mtx",
          "sen_itemw_wakuT_model", "blend 8"}},
        {"letter on the second row points down", mSM_OVL_INVENTORY, 0, 1, 3, mTG_TABLE_MAIL, 1, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_qitem_kage_model", "mtx", "prim 215,165,60,255",
          "sen_qitem_yajirushi5_model", "prim 255,245,140,255", "env 215,165,60,150", "mtx", "sen_qitem_wakuT_model",
          "blend 8"}},
        {"pocket letter of the top row points up", mSM_OVL_INVENTORY, 0, 2, 3, mTG_TABLE_ITEM, 0, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_qitem_kage_model", "mtx", "prim 215,165,60,255",
          "sen_qitem_yajirushi4T_model", "prim 255,245,140,255", "env 215,165,60,150", "mtx", "sen_qitem_wakuT_model",
          "blend 8"}},
        {"delivery elsewhere keeps the plain arrow", mSM_OVL_INVENTORY, 0, 1, 3, mTG_TABLE_ITEM, 2, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_qitem_kage_model", "mtx", "prim 215,165,60,255",
          "sen_qitem_yajirushiT_model", "prim 255,245,140,255", "env 215,165,60,150", "mtx", "sen_qitem_wakuT_model",
          "blend 8"}},
        {"lost item on the top row", mSM_OVL_INVENTORY, 0, 1, 12, mTG_TABLE_ITEM, 0, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_qitem_lost_kage_model", "mtx", "prim 215,165,60,255",
          "sen_qitem_lost_yajirushi3_model", "prim 255,245,140,255", "env 215,165,60,150", "mtx",
          "sen_qitem_lost_wakuT_model", "blend 8"}},
        {"command tag, second in the chain", mSM_OVL_INVENTORY, mTG_KIND_FIELD_DEFAULT, 1, 0, mTG_TABLE_ITEM, 0, 1,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_win_kageT_model", "mtx", "prim 120,120,200,255",
          "sen_win_yajirushiT_model", "prim 190,235,245,255", "env 120,120,200,150", "mtx", "sen_win_wakuT_model",
          "mtx", "prim 215,30,215,255", "sen_win_cursor_model", "blend 8"}},
        {"catalog colours", mSM_OVL_CATALOG, mTG_KIND_FIELD_DEFAULT, 0, 0, mTG_TABLE_ITEM, 0, 2,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_win_kageT_model", "prim 215,215,255,255",
          "env 150,75,250,150", "mtx", "sen_win_wakuT_model", "mtx", "prim 255,0,255,255", "sen_win_cursor_model",
          "blend 8"}},
        {"music list: dark fill, cyan edge", mSM_OVL_MUSIC, mTG_KIND_FIELD_DEFAULT, 0, 0, mTG_TABLE_ITEM, 0, 1,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_win_kageT_model", "prim 20,20,20,255", "env 20,225,225,150",
          "mtx", "sen_win_wakuT_model", "mtx", "prim 0,255,255,255", "sen_win_cursor_model", "blend 8"}},
        {"letter folder tab 2", mSM_OVL_INVENTORY, 0, 1, 0, mTG_TABLE_CPMAIL_WC, 2, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_itemw_kage_model", "mtx", "prim 110,75,90,255",
          "sen_itemw_yajirushi_model", "prim 255,110,255,255", "env 110,75,90,150", "mtx", "sen_itemw_wakuT_model",
          "blend 8"}},
        {"design folder tab 7", mSM_OVL_INVENTORY, 0, 1, 0, mTG_TABLE_CPORIGINAL_WC, 7, 0,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_itemw_kage_model", "mtx", "prim 65,55,50,255",
          "sen_itemw_yajirushi_model", "prim 155,95,40,255", "env 65,55,50,150", "mtx", "sen_itemw_wakuT_model",
          "blend 8"}},
        {"price tag has no cursor", mSM_OVL_INVENTORY, mTG_KIND_HANIWA_PRICE, 0, 0, mTG_TABLE_ITEM, 0, 1,
         {"sen_item2_DL_mode", "blend 40", "mtx", "sen_win_kageT_model", "prim 190,235,245,255",
          "env 120,120,200,150", "mtx", "sen_win_wakuT_model", "blend 8"}},
    };
    for (const WindowCase& c : cases) {
        // The colours are chosen from this field, so the inventory poses as the catalog or the
        // music list without opening either.
        info()->menu_kind = c.menu_kind;
        Tag_Window t = window(c.kind, c.arrow, c.style, c.table, c.row);
        graph_setup_double_buffer(&graph_class);
        mats_.clear();
        // The number picks the frame shape: 2 for command tags, 3 for name style 12, 1 for other
        // styles that are not 0, and 0 for the plain name. Kind is tested first, so a command
        // tag's style has no effect on it.
        mTG_set_win_field(&graph_class, submenu(), info(), &t, c.kind != 0 ? 2 : c.style == 12 ? 3 : c.style ? 1 : 0,
                          c.chain, 0.0f, 0.0f);
        std::vector<std::string> got;
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            const u32 op = (u32)(g->w0 >> 24);
            if (op == 0xDE) {
                auto it = model_names.find(reinterpret_cast<const void*>(g->w1));
                got.push_back(it != model_names.end() ? it->second : "dl ?");
            } else if (op == 0xFA) {
                got.push_back(colour("prim", g->w1));
            } else if (op == 0xFB) {
                got.push_back(colour("env", g->w1));
            } else if (op == 0xF9) {
                got.push_back("blend " + std::to_string(g->w1 & 255));
            } else if (op == 0xDA) {
                // Only the order matters in this test, so the matrix itself is not converted.
                got.push_back("mtx");
            }
        }
        EXPECT_EQ(got, c.expect) << c.what;
    }
}

TEST_F(TagDraw, TheChainDrawsInOrderAndTheCursorStandsBelowHeaderLines) {
    // lines is the number of header lines above the choices plus the chosen row. The delete
    // question has two header lines, so row 0 gives 2; the put question also has two, so row 1
    // gives 3.
    struct CursorCase {
        u8 kind;
        s32 row;
        f32 lines;  // rows from the list's first line
    };
    const CursorCase cases[] = {
        {mTG_KIND_FIELD_DEFAULT, 1, 1}, {mTG_KIND_CP_DELETE2, 0, 2},   {mTG_KIND_PUT_CHK, 1, 3},
        {mTG_KIND_DUMP_MAIL, 0, 1},     {mTG_KIND_DUMP_ITEM, 1, 2},    {mTG_KIND_DUMP_MAIL_MARK_CONF, 0, 1},
    };
    for (const CursorCase& c : cases) {
        // Makes a chain of two: the name tag at index 0, fully open, and the tag under test above
        // it.
        tag()->sel_tag = 1;
        tag()->tags[0] = window(0, 1, 0, mTG_TABLE_ITEM, 0);
        tag()->tags[1] = window(c.kind, 1, 0, mTG_TABLE_ITEM, c.row);
        // Half open and scaled differently in x and y, so a mix-up of the axes or a missing growth
        // factor changes the numbers below.
        tag()->tags[1].open_rate = 0.5f;
        tag()->tags[1].win_scale[0] = 0.75f;
        tag()->tags[1].win_scale[1] = 0.5f;
        info()->position[0] = 2.0f;
        info()->position[1] = -4.0f;
        const std::vector<std::string> got = draw();
        // Stops before the fixed indexes below could read past the end of a short list.
        ASSERT_GE(got.size(), 20u) << (int)c.kind;
        EXPECT_EQ(got[3], "sen_itemw_kage_model");
        // The name tag fills 0 to 11, from its mode to "blend 8". Its text matrix follows at 12,
        // and the next tag's mode, blend and matrix at 13 to 15 put that tag's shadow at 16.
        EXPECT_EQ(got[12], "mtx") << "the name's text matrix";
        EXPECT_EQ(got[16], "sen_win_kageT_model") << "the command tag comes after the name tag";
        const auto cursor = std::find(got.begin(), got.end(), "sen_win_cursor_model");
        ASSERT_NE(cursor, got.end()) << (int)c.kind;
        EXPECT_EQ(*(cursor + 1), "blend 8");
        // The cursor's matrix, in 1/16 units of the screen.
        const size_t before = (size_t)std::count(got.begin(), cursor, std::string("mtx"));
        ASSERT_GE(before, 1u);
        const MtxF& m = mats_[before - 1];
        // The frame's matrix: the window's scale in the tag's growth.
        const auto frame = std::find(got.begin(), got.end(), "sen_win_wakuT_model");
        ASSERT_NE(frame, got.end());
        const MtxF& f = mats_[(size_t)std::count(got.begin(), frame, std::string("mtx")) - 1];
        // In sixteenths of a unit, the width is 16 * 0.5 * 0.75 = 6 and the height 16 * 0.5 * 0.5
        // = 4.
        EXPECT_NEAR(f.m[0], 16.0f * 0.5f * 0.75f, 1e-3f);
        EXPECT_NEAR(f.m[5], 16.0f * 0.5f * 0.5f, 1e-3f);
        if (c.kind == mTG_KIND_CP_DELETE2) {
            bool header = false;
            // The recorder keeps the colour with each text, so the header is found by colour
            // wherever it stands among the lines.
            for (const std::string& l : recorder_.font_lines) header |= l.find("rgb 140,60,255") != std::string::npos;
            EXPECT_TRUE(header) << "the delete confirmation's header colour";
        }
        // e is the tag's open rate and ts its text scale, set to the same values as in the window
        // above.
        const f32 e = 0.5f, ts = 1.0f;
        // The anchor 10 and the menu's own 2 are not scaled, while everything measured from the
        // anchor grows with the tag: 12 + 0.5 * (3 - 4 + 6) = 14.5.
        EXPECT_NEAR(m.m[12] / 16.0f, 10.0f + 2.0f + e * (3.0f - 4.0f * ts + 6.0f), 1e-3f) << (int)c.kind;
        // Each line is 16 units high before scaling. One line down gives 16 + 0.5 * (-5 - 8 - 2 -
        // 16) = 0.5, and three lines down give -15.5.
        EXPECT_NEAR(m.m[13] / 16.0f, 20.0f - 4.0f + e * (-5.0f - 8.0f * ts - 2.0f - 16.0f * c.lines * ts), 1e-3f)
            << (int)c.kind;
    }
}

TEST_F(TagDraw, NothingWhileTheMenuSlidesAndNoTextBeforeTheTagOpens) {
    tag()->sel_tag = 1;
    tag()->tags[0] = window(0, 0, 0, mTG_TABLE_ITEM, 0);
    tag()->tags[1] = window(mTG_KIND_FIELD_DEFAULT, 1, 0, mTG_TABLE_ITEM, 0);
    // The drawing callback is a plain function pointer, so its lambda cannot capture and has to
    // count in a static. It is set to 0 here because a static keeps its value if the test is
    // repeated in one process.
    static s32 hands;
    hands = 0;
    ovl()->hand_draw_proc = [](Submenu*, Game_play*) { hands++; };
    // In both states the list must be empty and the hand must not be called, so neither tags nor
    // hand appear while the window is sliding in or out.
    for (s32 status : {mSM_OVL_PROC_MOVE, mSM_OVL_PROC_END}) {
        info()->proc_status = status;
        EXPECT_TRUE(draw().empty()) << status;
    }
    EXPECT_EQ(hands, 0);
    info()->proc_status = mSM_OVL_PROC_PLAY;
    // The hidden name tag draws nothing; the command tag above it does.
    std::vector<std::string> got = draw();
    EXPECT_EQ(hands, 1);
    ASSERT_FALSE(got.empty());
    // Index 3 is the first tag's shadow. If the name tag had drawn first, its own shadow model
    // would stand here.
    EXPECT_EQ(got[3], "sen_win_kageT_model");
    EXPECT_FALSE(recorder_.font_lines.empty());
    // Nearly closed: the shapes, no text.
    tag()->tags[1].open_rate = 0.007f;
    got = draw();
    EXPECT_EQ(got[3], "sen_win_kageT_model");
    EXPECT_TRUE(recorder_.font_lines.empty());
    // A small negative rate counts as nearly closed too. The limit for text lies between 0.007 and
    // 0.008, so the last draw here brings the lines back.
    tag()->tags[1].open_rate = -0.007f;
    draw();
    EXPECT_TRUE(recorder_.font_lines.empty());
    tag()->tags[1].open_rate = 0.008f;
    draw();
    EXPECT_FALSE(recorder_.font_lines.empty());
}

TEST_F(TagDraw, PriceDigitsAreClampedToFivePlaces) {
    // Prices are held to the range 0 to 99999 before they are split, so -3 gives five zeros and
    // 100000 gives five nines, not its last five digits.
    struct PriceCase {
        s32 price;
        const char* digits;
    };
    const PriceCase cases[] = {{500, "00500"}, {0, "00000"}, {99999, "99999"}, {100000, "99999"},
                               {-3, "00000"},  {1200, "01200"}, {0x7FFFFFFF, "99999"}};
    for (const PriceCase& c : cases) {
        // Exactly five places with leading zeros and no closing zero, which is why the string
        // below is built with a length of 5.
        u8 out[5];
        mTG_price_digits(c.price, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), c.digits) << c.price;
    }
}

TEST(ItemIcons, EachItemTakesThePictureOfItsTable) {
    // wrap is looked at before the item: 1 takes the present pictures and 2 the qbox ones,
    // whatever is inside. texel_offset is how far into the entry's texels the drawn picture
    // begins.
    struct IconCase {
        u16 item;
        s32 wrap, stage;
        const mSM_icon_tex* expect;
        s32 texel_offset;
    };
    // A present's stage is held to the table, so 30 gives entry 11 and -1 gives entry 0. Without
    // wrapping, the item's number picks the entry, as 0x2205 gives tool 5. For fish and insects a
    // stage above 0 keeps the entry but starts 32 bytes later, while for 0x2E00 the stage is the
    // entry itself, and 200 gives none.
    const IconCase cases[] = {
        {0x2201, 1, 5, &present_tex_data[5], 0},    {0x2201, 1, 30, &present_tex_data[11], 0},
        {0x2201, 2, 3, &qbox_tex_data[3], 0},       {0x2201, 1, -1, &present_tex_data[0], 0},
        {0x15B0, 0, 0, haniwa_tex_data, 0},         {0x17AB, 0, 0, haniwa_tex_data, 0},
        {0x1F2C, 0, 0, fossil_tex_data, 0},         {0x1F8F, 0, 0, fossil_tex_data, 0},
        {0x1000, 0, 0, furniture_tex_data, 0},      {0x2081, 0, 0, &binsen_tex_table[2], 0},
        {0x2205, 0, 0, &tool_tex_table[5], 0},      {0x2307, 0, 1, &fish_tex_table[7], 32},
        {0x2307, 0, 0, &fish_tex_table[7], 0},      {0x2D02, 0, 2, &insect_tex_table[2], 32},
        {0x2412, 0, 0, &cloth_tex_table[0], 0},     {0x2A46, 0, 0, &minidisk_tex_table[1], 0},
        {0x2A45, 0, 0, &minidisk_tex_table[0], 0},  {0x2E00, 0, 3, &hukuro_tex_table[3], 0},
        {0x2E00, 0, 200, nullptr, 0},               {0x22F0, 0, 0, unknown_tex_data, 0},
    };
    for (const IconCase& c : cases) {
        // Starts as an address that is not null, so the null expected for a missing icon proves
        // that the function wrote it.
        const u8* texels = reinterpret_cast<const u8*>(1);
        const mSM_icon_tex* got = mSM_item_icon_texture(c.item, c.wrap, c.stage, &texels);
        EXPECT_EQ(got, c.expect) << std::hex << c.item << " wrap " << c.wrap << " stage " << std::dec << c.stage;
        if (c.expect != nullptr) {
            // The texel pointer has to lead into the chosen entry's own data, so a right entry
            // paired with the wrong animation picture still fails.
            EXPECT_EQ(texels, c.expect->tex + c.texel_offset) << std::hex << c.item;
        } else {
            EXPECT_EQ(texels, nullptr);
        }
    }
}

}  // namespace
