// The card folders: the design folders' services (patterns, folders, marks,
// hidden bits, swaps and the origin table), the change flag of the worn
// design, the letters folders' cancel that puts everything back, and card
// files of random bytes through opening, swaps and closing.
#include "menu_bench.h"
#include "menu_models.h"

#include "actor/special_npcs/ac_post_office_clerk.h"
#include "message/m_font.h"
#include "submenu/m_cpmail_ovl.h"
#include "submenu/m_editor_ovl.h"
#include "submenu/m_cporiginal_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_needlework.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

// The editor's cursor as a folder asks for it: where, and how often.
std::vector<std::pair<f32, f32>> cursor_places;
void record_cursor(Submenu*, Game_play*, f32 x, f32 y) { cursor_places.emplace_back(x, y); }

// An editor whose cursor stands `cursor_x` units into the text, in place of
// the submenu's own while it lives.
struct EditorCursor {
    Submenu_Overlay* ovl;
    Edit_Overlay* kept;
    Edit_Overlay ed{};
    EditorCursor(Submenu_Overlay* o, s16 cursor_x) : ovl(o), kept(o->editor_ovl) {
        ed.cursor_x = cursor_x;
        ed.cursor_draw = record_cursor;
        ovl->editor_ovl = &ed;
        cursor_places.clear();
    }
    ~EditorCursor() { ovl->editor_ovl = kept; }
};

u8* card() { return static_cast<u8*>(mCO_get_card_data()); }
Original_data* card_design(s32 folder, s32 place) {
    return reinterpret_cast<Original_data*>(card() + 96 + 6528 * folder + 544 * place);
}

class CardFolders : public menu_bench::MenuBench {
protected:
    void SetUp() override {
        open_bench();
        std::memset(card(), 0, mCD_DESIGN_RECORD_SIZE);
        for (s32 f = 0; f < 8; f++) {
            std::memcpy(card() + 4 + 10 * f, ("FOLDER " + std::to_string(f) + "  ").c_str(), 10);
            for (s32 i = 0; i < 12; i++) {
                card_design(f, i)->palette = static_cast<u8>((f + i) & 15);
                card_design(f, i)->texture[0] = static_cast<u8>(0x80 + f * 12 + i);
            }
        }
        Original_data* own = reinterpret_cast<Original_data*>(priv()->design);
        for (s32 i = 0; i < 8; i++) {
            own[i].texture[0] = static_cast<u8>(i);
            own[i].palette = static_cast<u8>(i);
            priv()->design_order[i] = static_cast<u8>(i);
        }
    }
    void TearDown() override { close_bench(); }

    // The needlework window in card mode, with the card designs on top.
    Cporiginal_Overlay* open_designs() {
        mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, 2, 0, nullptr);
        for (s32 i = 0; i < 40 && !(ovl() != nullptr && ovl()->cporiginal_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_CPORIGINAL].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        frame();
        return ovl() != nullptr ? ovl()->cporiginal_ovl : nullptr;
    }
    // B, then the edit-end check answered with the cursor moved down `downs`
    // times; runs until the submenu is idle unless the answer goes on.
    void answer(s32 downs, bool to_close = true) {
        frame(BUTTON_B);
        for (s32 i = 0; i < 30; i++) frame();
        frame(BUTTON_A);
        for (s32 i = 0; i < 10; i++) frame();
        for (s32 i = 0; i < downs; i++) {
            frame(mSM_TRIG_DOWN);
            frame();
        }
        frame(BUTTON_A);
        for (s32 i = 0; i < 60; i++) frame();
        if (to_close) run_until_closed(200);
    }
    u8 own_tex(s32 place) { return mNW_get_image_data(submenu(), place)->texture[0]; }
};

TEST_F(CardFolders, PatternIndicesFoldersAndPlaces) {
    struct Case {
        s32 pattern, ok, folder, place;
    } cases[] = {{7, 0, -1, -1}, {8, 1, 0, 0}, {19, 1, 0, 11}, {20, 1, 1, 0}, {103, 1, 7, 11}, {104, 0, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(mCO_check_pat_idx(c.pattern), c.ok) << c.pattern;
        if (c.ok) {
            EXPECT_EQ(mCO_pat_idx_to_folder(c.pattern), c.folder) << c.pattern;
            EXPECT_EQ(mCO_pat_idx_to_idx(c.pattern), c.place) << c.pattern;
            EXPECT_EQ(mCO_get_texture_pat_idx(submenu(), c.pattern)[0], 0x80 + c.pattern - 8);
        } else {
            EXPECT_EQ(mCO_get_pallet_no_pat_idx(submenu(), c.pattern), 0) << c.pattern;
            EXPECT_EQ(mCO_get_texture_pat_idx(submenu(), c.pattern)[0], 0) << "the blank texture";
        }
    }
    EXPECT_EQ(mCO_itemNo_to_data(submenu(), 0xFE2D), nullptr) << "an own design is not a card design";
    EXPECT_EQ(mCO_itemNo_to_data(submenu(), 0xFE2E), card_design(0, 0));
    EXPECT_EQ(mCO_itemNo_to_data(submenu(), 0xFE8D), card_design(7, 11));
    EXPECT_EQ(mCO_itemNo_to_data(submenu(), 0xFE8E), nullptr);
}

TEST_F(CardFolders, OpeningThroughNeedleworkShowsTheFrontFoldersName) {
    card_design(3, 4)->palette = 0xF7;  // from a file: only the low four bits count
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    EXPECT_EQ(co->cancel_flag, 1);
    EXPECT_EQ(co->worn_image, mCO_NO_WORN);
    EXPECT_EQ(mCO_get_pallet_no(submenu(), 3, 4), 7);
    EXPECT_EQ(card_design(3, 4)->palette, 7);
    rec().font_lines.clear();
    frame();
    for (s32 f = 0; f < 8; f++) {
        const std::string name = "FOLDER " + std::to_string(f);
        EXPECT_EQ(std::any_of(rec().font_lines.begin(), rec().font_lines.end(),
                              [&](const std::string& l) { return l.rfind(name + " @", 0) == 0; }),
                  f == 0)
            << name << ": only the front folder is named; the others show their tabs";
    }
}

// What the design folders draw for two fixed states: folder 0 in front at
// rest with its fifth design in flight, and a change to folder 3 before the
// swap, folder 3 over folder 0 sliding the other way. Places in menu units,
// the window at (6, y).
TEST_F(CardFolders, FoldersTabsAndDesignsFromTheDiscsModels) {
    using menu_models::Drawn;
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    std::map<const void*, std::string> names = {
        {cpo_win_mode, "mode"},    {cpo_win_model, "window"},   {cpo_win_maeT_model, "front"},
        {cpo_win_tagT_model, "tab"}, {cpo_win_tag_kage_model, "shadow"}, {cpo_win_ueT_model, "bar"},
        {cpo_win_nameT_model, "plate"}, {cpo_win_tag2T_model, "chosen"}, {cpo_win_tex, "tex"}};
    for (s32 f = 0; f < 8; f++) {
        names[cpo_win_pal[f]] = "pal" + std::to_string(f);
        for (s32 i = 0; i < 12; i++) names[card_design(f, i)->texture] = "d" + std::to_string(f) + "." + std::to_string(i);
    }
    auto window = [&](s32 f, f32 y, u16 hidden) {
        std::vector<Drawn> out = {{"mode", 6, y, 1, 1, 0, 0}, {"seg 9 pal" + std::to_string(f), 6, y, 1, 1, 0, 0},
                                  {"seg 11 tex", 6, y, 1, 1, 0, 0}, {"window", 6, y, 1, 1, 0, 0}};
        for (s32 i = 0; i < 12; i++) {
            if (hidden >> i & 1) continue;
            out.push_back({"seg 8 d" + std::to_string(f) + "." + std::to_string(i), 6.0f + 32 * (i % 3),
                           y + 44 - 29.0f * (i / 3), 1, 1, 0, 0});
        }
        out.push_back({"front", 6, y, 1, 1, 0, 0});
        return out;
    };
    auto tabs = [&](s32 given, f32 y) {
        std::vector<Drawn> out;
        for (s32 f = 0; f < 8; f++) {
            if (f == given) continue;
            const u32 prim = (u32)(205 - 110 * f / 7) << 24 | (u32)(195 - 150 * f / 7) << 16 |
                             (u32)(110 - 90 * f / 7) << 8 | 255;
            const u32 env = (u32)(195 - 110 * f / 7) << 24 | (u32)(185 - 140 * f / 7) << 16 |
                            (u32)(100 - 90 * f / 7) << 8 | 255;
            out.push_back({"tab", 6, y - 14.5f * f, 1, 1, prim, env});
        }
        out.push_back({"shadow", 6, y, 1, 1, 0, 0});
        return out;
    };
    auto bar = [&](f32 y) { return std::vector<Drawn>{{"bar", 6, y, 1, 1, 0, 0}, {"plate", 6, y, 1, 1, 0, 0}}; };
    auto chosen = [&](s32 f, f32 y) { return std::vector<Drawn>{{"chosen", 111, y + 52 - 14.5f * f, 1, 1, 0, 0}}; };
    auto join = [](std::vector<std::vector<Drawn>> parts) {
        std::vector<Drawn> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    auto drawn = [&]() {
        graph_setup_double_buffer(&graph_class);
        rec().font_lines.clear();
        mCO_cporiginal_ovl_draw(submenu(), play());
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << "the matrix stack back at its bottom";
        std::vector<Drawn> d = menu_models::read_overlay(names);
        for (Drawn& x : d) {
            if (x.name != "tab" && x.name != "space") x.prim = 0;
            if (x.name != "tab") x.env = 0;
        }
        return d;
    };
    Menu_info* info = &ovl()->menu_info[mSM_OVL_CPORIGINAL];
    info->position[0] = 6.0f;
    info->position[1] = 0.0f;
    mCO_on_hide_flg(submenu(), 0, 4);
    co->marks = 1u << 1 | 1u << 11;
    std::vector<Drawn> want = join({window(0, 0, 1 << 4), tabs(0, 0), bar(0), chosen(0, 0)});
    ovl()->bg_scroll[0] = -2.0f;
    ovl()->bg_scroll[1] = 6.0f;
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "at rest";
    // The background's tile drifts against the menus' scroll, 32 texels square.
    const Gfx* tile = menu_models::bound_at_call(8, cpo_win_model);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile[1].w0, 0xF2000000u | 8u << 12 | (static_cast<u32>(-24) & 0x7FF));
    EXPECT_EQ(tile[1].w1, (8u + 124) << 12 | ((static_cast<u32>(-24) & 0x7FF) + 124));
    ovl()->bg_scroll[0] = ovl()->bg_scroll[1] = 0.0f;
    // The marks of the marked designs, after the front, each at its design's
    // place: the matrices loaded between the front and the first tab.
    std::vector<std::pair<f32, f32>> marks;
    bool after_front = false;
    for (const Gfx* g = graph_class.overlay_start; g < THA_GA_getHeadPtr(&graph_class.overlay_thaga); g++) {
        const u32 op = static_cast<u32>(g->w0 >> 24);
        const void* target = reinterpret_cast<const void*>(static_cast<uintptr_t>(g->w1));
        if (op == 0xDE && target == cpo_win_maeT_model) after_front = true;
        if (op == 0xDE && target == cpo_win_tagT_model) break;
        if (after_front && op == 0xDA) {
            MtxF m;
            Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(static_cast<uintptr_t>(g->w1)), &m);
            marks.emplace_back(m.m[12] / 16.0f, m.m[13] / 16.0f);
        }
    }
    // The last matrix is the first tab's own.
    ASSERT_FALSE(marks.empty());
    marks.pop_back();
    EXPECT_EQ(marks, (std::vector<std::pair<f32, f32>>{{6 + 32, 44}, {6 + 64, 44 - 87}}));
    co->marks = 0;
    // The front folder's name, in its dark ink at 0.875, centred on its plate.
    char line[64];
    std::snprintf(line, sizeof line, "FOLDER 0 @%g,39 rgb 80,50,50 s0.875",
                  6.0f + 194.0f - 0.875f * static_cast<f32>(mFont_GetStringWidth(card() + 4, 8, 1)) * 0.5f);
    EXPECT_EQ(std::count(rec().font_lines.begin(), rec().font_lines.end(), std::string(line)), 1) << line;
    // Mid-change before the swap: the chosen folder with its bar and tab at
    // y, then the one it replaces (still in front) at -y with the others' tabs.
    co->folder = 3;
    co->change_timer = 30;
    info->position[1] = 5.0f;
    want = join({window(3, 5, 0), bar(5), chosen(3, 5), window(0, -5, 1 << 4), tabs(3, -5), bar(-5)});
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "before the swap";
    // Both names, each moving with its folder, in its folder's ink.
    for (auto [folder, top, ink] : {std::tuple<s32, s32, const char*>{3, 34, "70,50,50"}, {0, 44, "80,50,50"}}) {
        char name[64];
        std::snprintf(name, sizeof name, "FOLDER %d @%g,%d rgb %s s0.875", folder,
                      6.0f + 194.0f - 0.875f * static_cast<f32>(mFont_GetStringWidth(card() + 4 + 10 * folder, 8, 1)) *
                                          0.5f,
                      top, ink);
        EXPECT_EQ(std::count(rec().font_lines.begin(), rec().font_lines.end(), std::string(name)), 1) << name;
    }
    // Past it the replaced folder (now second) goes under the chosen one.
    co->change_timer = 10;
    const u8 swapped[8] = {3, 0, 1, 2, 4, 5, 6, 7};
    std::memcpy(co->order, swapped, 8);
    want = join({window(0, -5, 1 << 4), tabs(3, -5), bar(-5), window(3, 5, 0), bar(5), chosen(3, 5)});
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "after the swap";
    // Renaming the front folder in the editor: all ten characters from the
    // editor's left edge, and under each space a mark in the name's ink, at
    // the name's narrower pitch.
    names[cpm_win_spaceT_model] = "space";
    co->change_timer = 0;
    for (s32 i = 0; i < 8; i++) co->order[i] = static_cast<u8>(i);
    co->folder = 0;
    info->position[1] = 2.0f;
    const s32 status = info->proc_status;
    info->proc_status = mSM_OVL_PROC_WAIT;
    info->next_kind = mSM_OVL_EDITOR;
    auto spaces = [&]() {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn()) {
            if (d.name == "space") out.push_back(d);
        }
        return out;
    };
    const u32 ink = 80u << 24 | 50u << 16 | 50u << 8 | 255;
    std::vector<Drawn> marks_want;
    for (s32 i : {6, 8, 9}) marks_want.push_back({"space", 6 + 10.5f * i - 13, 2 + 74, 0.546875f, 0.875f, ink, 0});
    EXPECT_EQ(menu_models::mismatch(spaces(), marks_want), "") << "under the spaces of \"FOLDER 0  \"";
    std::snprintf(line, sizeof line, "FOLDER 0   @%g,39 rgb 80,50,50 s0.875", 6.0f + 194.0f - 60.0f);
    EXPECT_EQ(std::count(rec().font_lines.begin(), rec().font_lines.end(), std::string(line)), 1) << line;
    {
        // The editor's cursor after the name, at the name's scale.
        EditorCursor editor(ovl(), 24);
        (void)drawn();
        EXPECT_EQ(cursor_places, (std::vector<std::pair<f32, f32>>{{6.0f + 194.0f - 60.0f + 24 * 0.875f - 7, 39}}));
    }
    // The last folder in front, renamed: its own name's spaces, its ink.
    co->order[0] = 7;
    co->order[7] = 0;
    std::memcpy(card() + 4 + 10 * 7, " F7 F 7   ", 10);
    marks_want.clear();
    const u32 ink7 = 50u << 24 | 30u << 16 | 30u << 8 | 255;
    for (s32 i : {0, 3, 5, 7, 8, 9}) marks_want.push_back({"space", 6 + 10.5f * i - 13, 2 + 74, 0.546875f, 0.875f, ink7, 0});
    EXPECT_EQ(menu_models::mismatch(spaces(), marks_want), "") << "folder 7 in front";
    // Not renaming: no marks, no cursor.
    info->proc_status = status;
    EXPECT_EQ(menu_models::mismatch(spaces(), {}), "") << "no marks while the name is not being edited";
    {
        EditorCursor editor(ovl(), 24);
        (void)drawn();
        EXPECT_TRUE(cursor_places.empty());
    }
    info->position[1] = 0.0f;
}

TEST_F(CardFolders, FolderChangesRefuseTheFrontAndNumbersAboveSeven) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    EXPECT_EQ(mCO_change_up_folder(submenu(), 0), 0);
    EXPECT_EQ(mCO_change_up_folder(submenu(), 8), 0);
    EXPECT_EQ(mCO_change_up_folder(submenu(), -1), 0);
    ASSERT_EQ(mCO_change_up_folder(submenu(), 5), 1);
    std::vector<s32> fronts;
    for (s32 f = 0; f < 40; f++) {
        frame();
        fronts.push_back(mCO_top_folder(submenu()));
    }
    EXPECT_EQ(fronts[18], 0) << "frame 19 of the change";
    EXPECT_EQ(fronts[19], 5) << "frame 20 brings the folder in front";
    EXPECT_EQ(co->change_timer, 0);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_CPORIGINAL].position[1], 0.0f);
    EXPECT_EQ(std::vector<u8>(co->order, co->order + 8), (std::vector<u8>{5, 0, 1, 2, 3, 4, 6, 7}));
}

TEST_F(CardFolders, MarksAndHiddenBits) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    co->marks = 0x0801;
    EXPECT_EQ(mCO_check_mark_flg(submenu(), 0), 1);
    EXPECT_EQ(mCO_check_mark_flg(submenu(), 11), 1);
    EXPECT_EQ(mCO_check_mark_flg(submenu(), 12), 0);
    EXPECT_EQ(mCO_check_mark_flg(submenu(), -1), 0);
    mCO_clear_mark_flg(submenu());
    EXPECT_EQ(mCO_check_mark_flg(submenu(), 0), 0);
    mCO_on_hide_flg(submenu(), 2, 3);
    mCO_on_hide_flg(submenu(), 8, 3);  // no such folder
    EXPECT_EQ(mCO_check_hide_flg(submenu(), 2, 3), 1);
    EXPECT_EQ(mCO_check_hide_flg(submenu(), 2 * 12 + 3), 1);
    EXPECT_EQ(mCO_check_hide_flg(submenu(), 3, 3), 0);
    mCO_clear_hide_flg(submenu());
    EXPECT_EQ(mCO_check_hide_flg(submenu(), 2, 3), 0);
}

TEST_F(CardFolders, SwapsByKindAndTheOriginTable) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    struct Case {
        const char* what;
        u16 a, b;
        s32 pa, pb;  // pattern indices whose origin bytes trade
    } cases[] = {
        {"two own", 0xFE26, 0xFE28, 0, 2},
        {"two card", 0xFE2E, 0xFE3B, 8, 21},
        {"own and card", 0xFE27, 0xFE2F, 1, 9},
        {"card and own", 0xFE30, 0xFE29, 10, 3},
    };
    for (const auto& c : cases) {
        const u8 oa = co->origin[c.pa], ob = co->origin[c.pb];
        mCO_swap_image(c.a, c.b);
        EXPECT_EQ(co->origin[c.pa], ob) << c.what;
        EXPECT_EQ(co->origin[c.pb], oa) << c.what;
    }
    EXPECT_EQ(own_tex(0), 2) << "own designs trade places";
    EXPECT_EQ(own_tex(2), 0);
    EXPECT_EQ(card_design(0, 0)->texture[0], 0x80 + 13);
    EXPECT_EQ(card_design(1, 1)->texture[0], 0x80);
    EXPECT_EQ(own_tex(1), 0x81) << "an own design and a card design trade records";
    EXPECT_EQ(card_design(0, 1)->texture[0], 1);
    EXPECT_EQ(own_tex(3), 0x82);
    EXPECT_EQ(card_design(0, 2)->texture[0], 3);
    // Anything else swaps nothing.
    const std::vector<u8> before(card(), card() + mCD_DESIGN_RECORD_SIZE);
    mCO_swap_image(0x2200, 0xFE2E);
    EXPECT_EQ(std::vector<u8>(card(), card() + mCD_DESIGN_RECORD_SIZE), before);
}

TEST_F(CardFolders, ChangeFlagOnlyForAKeptExchangeOfTheWornDesign) {
    struct Case {
        const char* what;
        std::vector<std::pair<u16, u16>> swaps;
        s32 downs;  // edit-end answer
        s32 change, cancel;
    } cases[] = {
        {"worn design exchanged and kept", {{0xFE28, 0xFE2E}}, 0, 1, 0},
        {"worn design moved between own slots", {{0xFE28, 0xFE26}}, 0, 0, 0},
        {"exchanged and put back", {{0xFE28, 0xFE2E}, {0xFE28, 0xFE2E}}, 0, 0, 0},
        {"another design exchanged", {{0xFE27, 0xFE2E}}, 0, 0, 0},
        {"worn design exchanged, then dropped", {{0xFE28, 0xFE2E}}, 2, 0, 1},
    };
    for (const auto& c : cases) {
        priv()->cloth_idx = 256 + 2;  // wears own image 2, in slot 2
        Cporiginal_Overlay* co = open_designs();
        ASSERT_NE(co, nullptr) << c.what;
        EXPECT_EQ(co->worn_image, 2) << c.what;
        EXPECT_EQ(co->worn_slot, 2) << c.what;
        for (const auto& s : c.swaps) mCO_swap_image(s.first, s.second);
        answer(c.downs);
        EXPECT_EQ(mCO_get_change_flg(), c.change) << c.what;
        EXPECT_EQ(mCO_get_cancel_flg(), c.cancel) << c.what;
    }
}

TEST_F(CardFolders, GoingOnKeepsTheWindowAndReportsCancelUntilKept) {
    Cporiginal_Overlay* co = open_designs();
    ASSERT_NE(co, nullptr);
    answer(1, false);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_CPORIGINAL].proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(mCO_get_cancel_flg(), 1);
    answer(0);
    EXPECT_EQ(mCO_get_cancel_flg(), 0);
}

// ---- letters ----
class CardLetters : public menu_bench::MenuBench {
protected:
    void SetUp() override {
        open_bench();
        reset();
    }
    void reset() {
        save_ = std::vector<u8>(sizeof(mCD_letter_save), 0);
        letters()->folder[0][0].type = 2;
        letters()->folder[0][0].present = 0x2201;
        letters()->folder[2][7].paper = 200;  // out of the stationery table
        letters()->folder[2][8].header_name_pos = MAIL_HEADER_LEN;      // the name after the header: kept
        letters()->folder[2][9].header_name_pos = MAIL_HEADER_LEN + 1;  // past it
        std::memcpy(letters()->folder_name[0], "LETTERS A ", 10);
        priv()->mailbox[0].type = 2;
        priv()->mailbox[0].present = 0x2202;
    }
    void TearDown() override { close_bench(); }
    mCD_letter_save* letters() { return reinterpret_cast<mCD_letter_save*>(save_.data()); }
    Cpmail_Overlay* open_letters() {
        mSM_open_submenu_new(submenu(), mSM_OVL_CPMAIL, 0, 0, letters());
        for (s32 i = 0; i < 40 && !(ovl() != nullptr && ovl()->cpmail_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_CPMAIL].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        frame();
        return ovl() != nullptr ? ovl()->cpmail_ovl : nullptr;
    }
    void answer(s32 downs) {
        frame(BUTTON_B);
        for (s32 i = 0; i < 30; i++) frame();
        frame(BUTTON_A);
        for (s32 i = 0; i < 10; i++) frame();
        for (s32 i = 0; i < downs; i++) {
            frame(mSM_TRIG_DOWN);
            frame();
        }
        frame(BUTTON_A);
        run_until_closed(200);
    }
    std::vector<u8> save_;
};

TEST_F(CardLetters, CancelPutsBackTheCarriedLettersAndTheFile) {
    struct Case {
        const char* what;
        s32 downs;
        u64 cancel;
        u16 carried, filed;  // presents after closing
    } cases[] = {{"kept", 0, 0, 0x2201, 0x2202}, {"dropped", 2, 1, 0x2202, 0x2201}};
    for (const auto& c : cases) {
        reset();
        Cpmail_Overlay* cm = open_letters();
        ASSERT_NE(cm, nullptr) << c.what;
        EXPECT_EQ(submenu()->selected_list[0].slot, 1);
        EXPECT_EQ(letters()->folder[2][7].paper, 200 & 63) << "paper from a file is kept in the table";
        EXPECT_EQ(letters()->folder[2][8].header_name_pos, MAIL_HEADER_LEN);
        EXPECT_EQ(letters()->folder[2][9].header_name_pos, 0);
        // An exchange the hand made: the carried letter goes into the folder
        // and the folder's letter into the pockets.
        std::swap(priv()->mailbox[0], letters()->folder[0][0]);
        answer(c.downs);
        EXPECT_EQ(submenu()->param3, c.cancel) << c.what;
        EXPECT_EQ(priv()->mailbox[0].present, c.carried) << c.what;
        EXPECT_EQ(letters()->folder[0][0].present, c.filed) << c.what;
    }
}

// The letters the folders hand to the menus' letter drawer, with where,
// whether marked and how large.
struct DrawnLetter {
    const Mail* mail;
    f32 x, y;
    s32 marked;
    f32 scale;
};
std::vector<DrawnLetter> drawn_letters;
void record_letter(Graph*, Mail* mail, s32, s32, s32 marked, f32 x, f32 y, f32 scale) {
    drawn_letters.push_back({mail, x, y, marked, scale});
}

// What the letter folders draw for two fixed states: folder 0 in front at
// rest (its first letter in flight, its fourth marked), and a change to
// folder 2 past the swap, the old front folder going under it the other way.
TEST_F(CardLetters, FoldersTabsAndLettersFromTheDiscsModels) {
    using menu_models::Drawn;
    for (auto& folder : letters()->folder) {
        for (Mail& m : folder) m.type = mMl_TYPE_FREE;
    }
    letters()->folder[0][0].type = 2;
    letters()->folder[0][3].type = 2;
    letters()->folder[1][2].type = 2;
    letters()->folder[2][5].type = 2;
    Cpmail_Overlay* cm = open_letters();
    ASSERT_NE(cm, nullptr);
    std::map<const void*, std::string> names = {{cpm_win_mode, "mode"}, {cpm_win_model, "window"},
                                                {cpm_win_markT_model, "mark"}};
    for (s32 f = 0; f < 8; f++) {
        const std::string n = std::to_string(f);
        names[mCM_disp_data[f].tab] = "tab" + n;
        names[mCM_disp_data[f].shadow] = "shadow" + n;
        names[mCM_disp_data[f].palette] = "pal" + n;
        names[mCM_disp_data[f].texture] = "tex" + n;
    }
    auto colour = [](const u8* c) { return (u32)c[0] << 24 | (u32)c[1] << 16 | (u32)c[2] << 8 | 255; };
    auto tab = [&](s32 f, f32 y) {
        const mCM_disp& d = mCM_disp_data[f];
        return Drawn{"tab" + std::to_string(f), 8, y, 1, 1, colour(d.prim), colour(d.env)};
    };
    auto full = [&](s32 f, f32 y, bool chosen) {
        const std::string n = std::to_string(f);
        std::vector<Drawn> out = {{"mode", 8, y, 1, 1, 0, 0}, {"seg 9 pal" + n, 8, y, 1, 1, 0, 0},
                                  {"seg 11 tex" + n, 8, y, 1, 1, 0, 0}, {"window", 8, y, 1, 1, 0, 0}, tab(f, y),
                                  {"shadow" + n, 8, y, 1, 1, 0, 0}};
        if (chosen) out.push_back({"mark", 8 + 97, y + 51 - 15.0f * f, 1, 1, 0, 0});
        return out;
    };
    auto drawn = [&]() {
        graph_setup_double_buffer(&graph_class);
        drawn_letters.clear();
        rec().font_lines.clear();
        mCM_cpmail_ovl_draw(submenu(), play());
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << "the matrix stack back at its bottom";
        std::vector<Drawn> d = menu_models::read_overlay(names);
        for (Drawn& x : d) {
            if (x.name.rfind("tab", 0) != 0 && x.name != "space") x.prim = x.env = 0;
            if (x.name == "space") x.env = 0;
        }
        return d;
    };
    auto place = [&](s32 i, f32 y) {
        f32 pos[2] = {0.0f, 0.0f};
        ovl()->tag_ovl->set_hand_pos_proc(submenu(), pos, mTG_TABLE_CPMAIL, i);
        return std::pair<f32, f32>(pos[0] + 8, pos[1] + y);
    };
    ovl()->draw_mail_proc = record_letter;
    Menu_info* info = &ovl()->menu_info[mSM_OVL_CPMAIL];
    info->position[0] = 8.0f;
    info->position[1] = 0.0f;
    cm->hidden = 1u << 0;
    cm->marks = 1u << 3;
    std::vector<Drawn> want;
    for (s32 f = 7; f >= 2; f--) want.push_back(tab(f, 0));
    for (const Drawn& d : full(1, 0, false)) want.push_back(d);
    for (const Drawn& d : full(0, 0, true)) want.push_back(d);
    ovl()->bg_scroll[0] = 5.0f;
    ovl()->bg_scroll[1] = -1.0f;
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "at rest";
    // The front window's background tile drifts against the menus' scroll,
    // 32 texels square.
    const Gfx* tile = menu_models::bound_at_call(8, cpm_win_model);
    ASSERT_NE(tile, nullptr);
    const u32 s0 = static_cast<u32>(-20) & 0x7FF;
    EXPECT_EQ(tile[1].w0, 0xF2000000u | s0 << 12 | 4u);
    EXPECT_EQ(tile[1].w1, ((s0 + 124) << 12 & 0xFFFFFF) | (4u + 124));
    ovl()->bg_scroll[0] = ovl()->bg_scroll[1] = 0.0f;
    ASSERT_EQ(drawn_letters.size(), 2u) << "folder 1's letter, then folder 0's not in flight";
    EXPECT_EQ(drawn_letters[0].mail, &letters()->folder[1][2]);
    EXPECT_EQ(drawn_letters[0].marked, 0) << "marks are the front folder's";
    EXPECT_EQ(drawn_letters[1].mail, &letters()->folder[0][3]);
    EXPECT_EQ(drawn_letters[1].marked, 1);
    EXPECT_EQ(std::make_pair(drawn_letters[1].x, drawn_letters[1].y), place(3, 0));
    char line[64];
    std::snprintf(line, sizeof line, "LETTERS A @%g,41 rgb 70,40,20 s1",
                  8.0f + 184.0f - static_cast<f32>(mFont_GetStringWidth(letters()->folder_name[0], 9, 1)) * 0.5f);
    EXPECT_EQ(std::count(rec().font_lines.begin(), rec().font_lines.end(), std::string(line)), 1)
        << "the front folder's name, centred on its place: " << line;
    // Past the swap of a change to folder 2: everything but folder 2 at -y.
    cm->folder = 2;
    cm->change_timer = 10;
    const u8 swapped[8] = {2, 0, 1, 3, 4, 5, 6, 7};
    std::memcpy(cm->order, swapped, 8);
    info->position[1] = 7.0f;
    want.clear();
    for (s32 f : {7, 6, 5, 4, 3, 1}) want.push_back(tab(f, -7));
    for (const Drawn& d : full(0, -7, false)) want.push_back(d);
    for (const Drawn& d : full(2, 7, true)) want.push_back(d);
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "after the swap";
    // In flight and marked are the front folder's alone: folder 0 shows
    // both its letters, unmarked, at -y.
    cm->hidden = 1u << 0 | 1u << 5;
    cm->marks = 1u << 3;
    (void)drawn();
    ASSERT_EQ(drawn_letters.size(), 2u);
    EXPECT_EQ(drawn_letters[0].mail, &letters()->folder[0][0]);
    EXPECT_EQ(drawn_letters[1].mail, &letters()->folder[0][3]);
    EXPECT_EQ(drawn_letters[1].marked, 0);
    EXPECT_EQ(std::make_pair(drawn_letters[1].x, drawn_letters[1].y), place(3, -7));
    // Renaming the front folder in the editor: all ten characters from the
    // editor's left edge, and a mark in the name's colour under each space.
    names[cpm_win_spaceT_model] = "space";
    letters()->folder_name[1][0] = ' ';  // the next folder's name is not this one's
    cm->folder = 0;
    cm->change_timer = 0;
    for (s32 i = 0; i < 8; i++) cm->order[i] = static_cast<u8>(i);
    info->position[1] = 0.0f;
    info->proc_status = mSM_OVL_PROC_WAIT;
    info->next_kind = mSM_OVL_EDITOR;
    const u32 ink = colour(mCM_disp_data[0].name);
    std::vector<Drawn> spaces;
    for (const Drawn& d : drawn()) {
        if (d.name == "space") spaces.push_back(d);
    }
    EXPECT_EQ(menu_models::mismatch(spaces, {{"space", 8 + 12 * 7 - 31, 71, 0.625f, 1, ink, 0},
                                             {"space", 8 + 12 * 9 - 31, 71, 0.625f, 1, ink, 0}}),
              "")
        << "under the spaces of \"LETTERS A \"";
    std::snprintf(line, sizeof line, "LETTERS A  @%g,41 rgb 70,40,20 s1", 8.0f + 184.0f - 60.0f);
    EXPECT_EQ(std::count(rec().font_lines.begin(), rec().font_lines.end(), std::string(line)), 1) << line;
    {
        // The editor's cursor after the name, at the name's scale; none
        // once the name is not being edited.
        EditorCursor editor(ovl(), 36);
        (void)drawn();
        EXPECT_EQ(cursor_places, (std::vector<std::pair<f32, f32>>{{8.0f + 184.0f - 60.0f + 36 - 7, 41}}));
        // The second folder, drawn in full behind it, keeps its name centred.
        std::snprintf(line, sizeof line, "@%g,41 ", 8.0f + 184.0f - 60.0f);
        EXPECT_EQ(std::count_if(rec().font_lines.begin(), rec().font_lines.end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1)
            << "one name from the editor's left edge";
        info->proc_status = mSM_OVL_PROC_PLAY;
        cursor_places.clear();
        (void)drawn();
        EXPECT_TRUE(cursor_places.empty());
        info->proc_status = mSM_OVL_PROC_WAIT;
    }
    // Each folder in front names itself in its own ink.
    info->proc_status = mSM_OVL_PROC_PLAY;
    const char* inks[8] = {"70,40,20", "20,60,90", "60,30,70", "10,70,50",
                           "70,50,20", "60,50,70", "70,20,30", "50,70,10"};
    for (s32 f = 0; f < 8; f++) {
        std::memcpy(letters()->folder_name[f], ("FOLDER " + std::to_string(f) + "  ").c_str(), 10);
    }
    for (s32 f = 0; f < 8; f++) {
        cm->folder = static_cast<u8>(f);
        cm->order[0] = static_cast<u8>(f);
        for (s32 i = 1, g = 0; i < 8; g++) {
            if (g != f) cm->order[i++] = static_cast<u8>(g);
        }
        (void)drawn();
        std::snprintf(line, sizeof line, "FOLDER %d @%g,41 rgb %s s1", f,
                      8.0f + 184.0f - static_cast<f32>(mFont_GetStringWidth(letters()->folder_name[f], 8, 1)) * 0.5f,
                      inks[f]);
        EXPECT_EQ(std::count(rec().font_lines.begin(), rec().font_lines.end(), std::string(line)), 1) << line;
    }
    // While the inventory's letter animation runs, the front folder's
    // letters on their way out shrink with its counter: the marked ones
    // being thrown away, else the one under the cursor of the folder's
    // table. Folder 0 in front, folder 1 behind it with a letter at the
    // cursor's place too; letters 0 to 3 of folder 0, letter 3 marked.
    // The bench opens the folders on their own: the inventory the game opens
    // them from is put beneath them here.
    Inventory_Overlay* const was_open = ovl()->inventory_ovl;
    letters()->folder[0][1].type = 2;
    letters()->folder[0][2].type = 2;
    letters()->folder[1][2].type = 2;
    cm->folder = 0;
    for (s32 i = 0; i < 8; i++) cm->order[i] = static_cast<u8>(i);
    cm->hidden = 0;
    cm->marks = 1u << 3;
    Tag_Overlay* tag = ovl()->tag_ovl;
    const s32 sel = tag->sel_tag;
    const Tag_Window cursor_tag = tag->tags[0];
    struct Case {
        const char* what;
        s16 counter;
        s32 mode, table;
        f32 f0_0, f0_2, f0_3;
        bool inventory = true;
    } cases[] = {
        {"throwing the marked away", 12, 1, mTG_TABLE_CPMAIL, 1, 1, 0.5f},
        {"the letter under the cursor", 12, 0, mTG_TABLE_CPMAIL, 1, 0.5f, 1},
        {"the cursor on the pockets", 12, 0, mTG_TABLE_MAIL, 1, 1, 1},
        {"the animation over", 0, 1, mTG_TABLE_CPMAIL, 1, 1, 1},
        {"the animation over, cursor", 0, 0, mTG_TABLE_CPMAIL, 1, 1, 1},
        {"three quarters of the way", 18, 1, mTG_TABLE_CPMAIL, 1, 1, 0.75f},
        {"no inventory beneath", 12, 1, mTG_TABLE_CPMAIL, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        inv_ovl_data.slot_timer = c.counter;
        ovl()->inventory_ovl = c.inventory ? &inv_ovl_data : nullptr;
        cm->mark_mode = c.mode;
        tag->sel_tag = 0;
        tag->tags[0].table = c.table;
        tag->tags[0].col = 2;
        tag->tags[0].row = 0;
        (void)drawn();
        std::map<const Mail*, f32> scale;
        for (const DrawnLetter& l : drawn_letters) scale[l.mail] = l.scale;
        EXPECT_FLOAT_EQ(scale[&letters()->folder[1][2]], 1.0f) << c.what << ": only the front folder's";
        EXPECT_FLOAT_EQ(scale[&letters()->folder[0][0]], c.f0_0) << c.what;
        EXPECT_FLOAT_EQ(scale[&letters()->folder[0][1]], 1.0f) << c.what << ": neither marked nor under the cursor";
        EXPECT_FLOAT_EQ(scale[&letters()->folder[0][2]], c.f0_2) << c.what;
        EXPECT_FLOAT_EQ(scale[&letters()->folder[0][3]], c.f0_3) << c.what;
    }
    inv_ovl_data.slot_timer = 0;
    ovl()->inventory_ovl = was_open;
    cm->mark_mode = 0;
    tag->sel_tag = sel;
    tag->tags[0] = cursor_tag;
}

// The post office clerk opens the letter folders through the inventory's
// letter-folder mode and reads the screen's answer once it has closed: what
// was kept goes on to the save, what was thrown away back to her menu with
// nothing saved. A clerk that read anything but the cancel the screen hands
// back saved the folders the player had just thrown away.
TEST_F(CardLetters, TheClerkSavesOnlyWhatTheScreenKept) {
    struct Case {
        const char* what;
        s32 downs;
        s32 msg, after;
    } cases[] = {{"kept", 0, 7133, aPG_CARD_SAVE_WAIT}, {"dropped", 2, 2281, aPG_CARD_BACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        alignas(8) static u8 clerk_bytes[5400];
        std::memset(clerk_bytes, 0, sizeof clerk_bytes);
        Npc_Post_Girl* clerk = reinterpret_cast<Npc_Post_Girl*>(clerk_bytes);
        Actor* a = &clerk->npc.actor;
        clerk->setup_action = aPG_setupAction;
        clerk->letter_buffer = save_.data();
        // A cancel left from another menu must not decide this one.
        submenu()->param3 = 1;
        aPG_setupAction(a, play(), aPG_CARD_MENU);
        ASSERT_EQ(submenu()->menu_kind, mSM_OVL_INVENTORY);
        ASSERT_EQ(submenu()->param1, 14);
        for (s32 i = 0; i < 80 && !(ovl() != nullptr && ovl()->cpmail_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_CPMAIL].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ovl()->cpmail_ovl, nullptr);
        frame();
        // Open: the clerk waits.
        clerk->talk_process(a, play());
        EXPECT_EQ(clerk->talk_action, aPG_CARD_MENU);
        answer(c.downs);
        clerk->talk_process(a, play());
        EXPECT_EQ(clerk->talk_action, aPG_WIN_OPEN);
        EXPECT_EQ(clerk->last_msg_no, c.msg);
        EXPECT_EQ(clerk->after_window_action, c.after);
    }
}

// Card files of random bytes: opening, swapping every kind of pair and
// closing never reads outside the records, and what an own slot takes over
// has a palette number 0-15.
TEST_F(CardFolders, RandomCardFilesOpenSwapAndClose) {
    std::mt19937 rng(121);
    for (s32 run = 0; run < 6; run++) {
        for (u32 i = 0; i < mCD_DESIGN_RECORD_SIZE; i++) card()[i] = static_cast<u8>(rng());
        Cporiginal_Overlay* co = open_designs();
        ASSERT_NE(co, nullptr);
        for (s32 k = 0; k < 30; k++) {
            const u16 a = static_cast<u16>(0xFE26 + rng() % 104), b = static_cast<u16>(0xFE26 + rng() % 104);
            mCO_swap_image(a, b);
            if (k % 10 == 0) frame();
        }
        for (s32 i = 0; i < 8; i++) EXPECT_LT(mNW_get_image_data(submenu(), i)->palette, 16) << i;
        std::vector<u8> seen(104, 0);
        for (s32 i = 0; i < 104; i++) seen[co->origin[i]]++;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 104) << "the origin table stays a permutation";
        answer(run % 3);
        if (run % 3 == 1) answer(2);
    }
}

}  // namespace
