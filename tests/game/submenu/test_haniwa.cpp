// The Wobblet's storage window on the menu bench: the line it says (which
// message, revealed a character a frame, rebuilt on a price change), the
// price entry of the price tag, and the figure beside it (its loop, where it
// is drawn and what it writes into the menu list).
#include "menu_bench.h"
#include "pc_data_objects.h"

#include "frame/graph.h"
#include "frame/THA_GA.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_haniwaPortrait_ovl.h"
#include "submenu/m_haniwa_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

extern u8 mes_ikaga[9], mes_dono[11], mes_oikura[11], mes_kasiko[8], mes_dorewo[12], mes_mou[8], mes_okane[10],
    mes_maido[7], mes_tada[4], mes_tada2[9], mes_mise[7], mes_beru[4], mes_sore[3];
extern s32 g_pc_ko_mode;

// The Korean patch's lines: a fake that answers with a text of its own for
// the keys a test arms.
namespace haniwa_fakes {
const char* patched = nullptr;
}
extern "C" const char* __real__Z17pc_ko_patched_striPKc(s32 id, const char* def);
extern "C" const char* __wrap__Z17pc_ko_patched_striPKc(s32 id, const char* def) {
    if (haniwa_fakes::patched == nullptr) return __real__Z17pc_ko_patched_striPKc(id, def);
    return haniwa_fakes::patched;
}

namespace {

using menu_bench::MenuBench;

// Test texts of the disc: each line its own letter, the prefix and the bells word readable.
void fill_texts() {
    struct Row {
        u8* text;
        size_t len;
        char c;
    };
    const Row rows[] = {{mes_ikaga, 9, 'a'}, {mes_dono, 11, 'b'},  {mes_oikura, 11, 'c'}, {mes_kasiko, 8, 'd'},
                        {mes_dorewo, 12, 'e'}, {mes_mou, 8, 'f'},  {mes_okane, 10, 'g'},  {mes_maido, 7, 'h'},
                        {mes_tada, 4, 'i'},  {mes_tada2, 9, 'j'}, {mes_mise, 7, 'k'}};
    for (const Row& r : rows) std::memset(r.text, r.c, r.len);
    std::memcpy(mes_sore, "It:", 3);
    std::memcpy(mes_beru, " Bls", 4);
}

std::string line_of(const Haniwa_Overlay* hw) { return std::string(reinterpret_cast<const char*>(hw->mes_buf), 12); }

class WobbletStorage : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        fill_texts();
        for (s32 i = 0; i < 4; i++) std::memset(common_data.save.save.homes[i].wobblet_keep, 0, 32);
    }
    void TearDown() override {
        haniwa_fakes::patched = nullptr;
        g_pc_ko_mode = 0;
        close_bench();
    }
    void put_slot(s32 house, s32 n, u16 item, s16 state, s32 price) {
        u8* at = common_data.save.save.homes[house].wobblet_keep + 8 * n;
        std::memcpy(at, &item, 2);
        std::memcpy(at + 2, &state, 2);
        std::memcpy(at + 4, &price, 4);
    }
    // The pockets with the storage window over them; mode 2 the owner, 3 a guest.
    void open_storage(s32 mode, s32 house) {
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, mode, house);
        for (s32 i = 0; i < 60 && (ovl() == nullptr || hw() == nullptr); i++) frame();
        ASSERT_NE(ovl(), nullptr);
        ASSERT_NE(hw(), nullptr);
    }
    void run_to_play() {
        for (s32 i = 0; i < 60 && info()->proc_status != mSM_OVL_PROC_PLAY; i++) frame();
        ASSERT_EQ(info()->proc_status, mSM_OVL_PROC_PLAY);
    }
    Haniwa_Overlay* hw() { return ovl()->haniwa_ovl; }
    Tag_Overlay* tag() { return ovl()->tag_ovl; }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_HANIWA]; }
    // The top tag set by hand: `kind` over the item name tag on storage slot `col`.
    void tags_at(u8 kind, s32 col, s32 table = mTG_TABLE_HANIWA) {
        tag()->tags[0].table = table;
        tag()->tags[0].col = col;
        tag()->tags[0].kind = 0;
        tag()->sel_tag = kind == 0 ? 0 : 1;
        tag()->ret_tag = tag()->sel_tag;
        tag()->tags[1].kind = kind;
        tag()->tags[1].table = table;
        tag()->tags[1].col = 0;
    }
};

TEST_F(WobbletStorage, AGuestIsGreetedThenShownThePricedLineRevealedACharacterAFrame) {
    put_slot(1, 0, 0x2201, 2, 500);
    open_storage(3, 1);
    EXPECT_EQ(info()->param1, 1);
    // From the window's first frame: message 4, one more character each frame.
    std::vector<s32> lens;
    for (s32 i = 0; i < 14; i++) {
        EXPECT_EQ(hw()->mes_no, 4) << "frame " << i;
        lens.push_back(hw()->mes_len);
        frame();
    }
    EXPECT_EQ(lens.front(), 0);
    for (size_t i = 1; i < lens.size(); i++) EXPECT_EQ(lens[i], std::min<s32>(lens[i - 1] + 1, 12));
    EXPECT_EQ(line_of(hw()), "eeeeeeeeeeee");
    // The greeting holds at least 120 frames while the cursor stays on the first slot.
    s32 frames = 14;
    while (hw()->mes_no == 4 && frames < 300) {
        frame();
        frames++;
    }
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 130);
    EXPECT_EQ(hw()->mes_no, 11);
    EXPECT_EQ(hw()->mes_len, 0);
    EXPECT_EQ(line_of(hw()), "It:500 Bls  ");
    for (s32 i = 0; i < 12; i++) frame();
    EXPECT_EQ(hw()->mes_len, 12);
    rec().font_lines.clear();
    frame();
    bool drawn = false;
    for (const std::string& l : rec().font_lines) drawn |= l.rfind("It:500 Bls   @", 0) == 0 && l.find("rgb 45,50,0 s0.875") != std::string::npos;
    EXPECT_TRUE(drawn) << "the line in its colour and size";
    // A new price rebuilds the line and starts the reveal again.
    put_slot(1, 0, 0x2201, 2, 1200);
    frame();
    EXPECT_EQ(hw()->mes_no, 11);
    EXPECT_EQ(hw()->mes_len, 0);
    EXPECT_EQ(line_of(hw()), "It:1200 Bls ");
}

TEST_F(WobbletStorage, TheGreetingEndsWhenTheCursorLeavesTheFirstSlot) {
    open_storage(3, 2);
    run_to_play();
    frame();
    ASSERT_EQ(hw()->mes_no, 4);
    tags_at(0, 1);
    frame();
    EXPECT_EQ(hw()->int_no, -1);
}

TEST_F(WobbletStorage, TheLineFollowsTheTopTagAndTheSlot) {
    open_storage(2, 0);
    run_to_play();
    struct Case {
        const char* what;
        s32 guest;
        u8 kind;
        s32 table;
        u16 item;
        s16 state;
        s32 want;
    };
    const Case cases[] = {
        {"owner, free item", 0, 0, mTG_TABLE_HANIWA, 0x2201, 0, 8},
        {"guest, free item", 1, 0, mTG_TABLE_HANIWA, 0x2201, 0, 9},
        {"for sale", 1, 0, mTG_TABLE_HANIWA, 0x2201, 2, 11},
        {"show only", 0, 0, mTG_TABLE_HANIWA, 0x2201, 1, 10},
        {"price tag kind 38 reads the slot too", 0, 38, mTG_TABLE_HANIWA, 0x2201, 1, 10},
        {"owner, empty slot", 0, 0, mTG_TABLE_HANIWA, 0, 0, 0},
        {"guest, empty slot", 1, 0, mTG_TABLE_HANIWA, 0, 0, 4},
        {"the pockets", 0, 0, mTG_TABLE_ITEM, 0x2201, 2, 0},
        {"command tag 8", 0, 8, mTG_TABLE_HANIWA, 0x2201, 2, 1},
        {"command tag 37", 1, 37, mTG_TABLE_HANIWA, 0x2201, 2, 1},
        {"price entry", 0, mTG_KIND_HANIWA_PRICE, mTG_TABLE_HANIWA, 0x2201, 2, 2},
    };
    for (const Case& c : cases) {
        info()->param1 = c.guest;
        hw()->int_no = -1;
        hw()->mes_no = -1;
        put_slot(0, 3, c.item, c.state, 700);
        tags_at(c.kind, 3, c.table);
        mHW_make_message(submenu());
        EXPECT_EQ(hw()->mes_no, c.want) << c.what;
        EXPECT_EQ(hw()->mes_len, 0) << c.what;
    }
    // Any other tag keeps the line.
    hw()->mes_no = 9;
    hw()->mes_len = 5;
    tags_at(12, 3);
    mHW_make_message(submenu());
    EXPECT_EQ(hw()->mes_no, 9);
    EXPECT_EQ(hw()->mes_len, 6);
}

TEST_F(WobbletStorage, LinesStayInsideTheirTwelveCharacters) {
    struct Case {
        const char* what;
        s32 no;
        s32 price;
        bool korean;
        const char* patched;
        const char* line;
    };
    const Case cases[] = {
        {"free with the prefix", 8, 0, false, nullptr, "It:iiii     "},
        {"no prefix before 8", 7, 0, false, nullptr, "hhhhhhh     "},
        {"the largest price fills the line", 11, 99999, false, nullptr, "It:99999 Bls"},
        {"a price too large shows 99,999", 11, 123456, false, nullptr, "It:99999 Bls"},
        {"a negative price shows 0", 11, -42, false, nullptr, "It:0 Bls    "},
        {"Korean: no prefix", 11, 500, true, nullptr, "500 Bls     "},
        {"Korean: a patched line", 3, 0, true, "KOREAN", "KOREAN      "},
        {"Korean: a long patched line is cut", 11, 500, true, "ABCDEFGHIJKLMNOP", "500ABCDEFGHI"},
    };
    Haniwa_Overlay w{};
    for (const Case& c : cases) {
        g_pc_ko_mode = c.korean ? 1 : 0;
        haniwa_fakes::patched = c.patched;
        mHW_make_cond_message(&w, c.no, c.price);
        EXPECT_EQ(line_of(&w), c.line) << c.what;
    }
    // The price a line shows is kept for the rebuild check.
    g_pc_ko_mode = 0;
    haniwa_fakes::patched = nullptr;
    mHW_make_cond_message(&w, 11, 1200);
    EXPECT_EQ(w.price, 1200);
}

TEST_F(WobbletStorage, ThePriceEntryMovesItsDigitsAndDecides) {
    put_slot(0, 0, 0x2201, 1, 500);
    open_storage(2, 0);
    run_to_play();
    // The command tag over the first slot, then the price tag over it.
    tags_at(12, 0);
    tag()->tags[1].open_rate = 1.0f;
    rec().sounds.clear();
    mTG_priceset_proc(submenu(), info());
    ASSERT_EQ(tag()->sel_tag, 2);
    Tag_Window* price = &tag()->tags[2];
    EXPECT_EQ(price->kind, mTG_KIND_HANIWA_PRICE);
    EXPECT_EQ(hw()->price, 500) << "the entry starts from the slot's price";
    EXPECT_EQ(rec().sounds, std::vector<u16>{51});
    struct Case {
        const char* what;
        s32 start, col;
        s32 trigger;
        s32 price, col_after;
        std::vector<u16> sounds;
    };
    const Case cases[] = {
        {"up the hundreds", 500, 2, mSM_TRIG_UP, 600, 2, {1062}},
        {"down the ones", 500, 4, mSM_TRIG_DOWN, 499, 4, {1062}},
        {"down below zero stops at zero, silent", 500, 0, mSM_TRIG_DOWN, 0, 0, {}},
        {"down to exactly zero sounds", 100, 2, mSM_TRIG_DOWN, 0, 2, {1062}},
        {"up past 99,999 stays there, silent", 99990, 3, mSM_TRIG_UP, 99999, 3, {}},
        {"up to 99,999 sounds", 99989, 3, mSM_TRIG_UP, 99999, 3, {1062}},
        {"left", 500, 2, mSM_TRIG_LEFT, 500, 1, {1}},
        {"left at the first digit", 500, 0, mSM_TRIG_LEFT, 500, 0, {}},
        {"right", 500, 3, mSM_TRIG_RIGHT, 500, 4, {1}},
        {"right at the last digit", 500, 4, mSM_TRIG_RIGHT, 500, 4, {}},
    };
    for (const Case& c : cases) {
        hw()->price = c.start;
        price->col = c.col;
        ovl()->trigger = c.trigger;
        rec().sounds.clear();
        mTG_mv_priceSet(submenu(), info(), price);
        EXPECT_EQ(hw()->price, c.price) << c.what;
        EXPECT_EQ(price->col, c.col_after) << c.what;
        EXPECT_EQ(rec().sounds, c.sounds) << c.what;
    }
    // Deciding a price puts the slot up for sale at it, and the Wobblet says so.
    hw()->price = 1200;
    ovl()->trigger = mSM_TRIG_A;
    rec().sounds.clear();
    mTG_mv_priceSet(submenu(), info(), price);
    mHW_slot s = mHW_get_slot(0, 0);
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.price, 1200);
    EXPECT_EQ(s.item, 0x2201);
    EXPECT_EQ(hw()->int_no, 3);
    EXPECT_EQ(hw()->int_timer, 120);
    EXPECT_EQ(rec().sounds, std::vector<u16>{51});
    // A price of nothing makes it free.
    hw()->price = 0;
    mTG_mv_priceSet(submenu(), info(), price);
    s = mHW_get_slot(0, 0);
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(s.price, 0);
    // Cancel closes back to the command tag beneath.
    tag()->ret_tag = 2;
    ovl()->trigger = mSM_TRIG_B;
    rec().sounds.clear();
    mTG_mv_priceSet(submenu(), info(), price);
    EXPECT_EQ(tag()->ret_tag, 1);
    EXPECT_EQ(rec().sounds, std::vector<u16>{4099});
}

// A on a storage slot opens the owner's commands or, for a guest, the
// buying command of a slot that is not only shown; the owner's grab takes
// the stored item back into the hand with its trade state and price, and
// the hand puts it into an empty pocket.
TEST_F(WobbletStorage, AStoredItemOpensItsCommandsAndTheOwnerTakesItBack) {
    struct Case {
        const char* what;
        s32 mode;     // the storage window's: 0 the owner, 1 a guest
        u16 item;
        s16 state;
        u8 kind;      // the command tag opened, 0 none
    };
    const Case cases[] = {
        {"the owner's stored item", 0, 0x2201, 1, 37},
        {"an empty slot", 0, 0, 0, 0},
        {"a guest, an item for sale", 1, 0x2201, 2, 40},
        {"a guest, a free item", 1, 0x2201, 0, 40},
        {"a guest, an item only shown", 1, 0x2201, 1, 0},
    };
    put_slot(1, 2, 0x2201, 2, 500);
    open_storage(2, 1);
    run_to_play();
    frame();  // the first Play frame opens the item name tag
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_slot(1, 2, c.item, c.state, 500);
        info()->param1 = c.mode;
        tags_at(0, 2);
        mTG_move_decide(submenu(), info(), &tag()->tags[0]);
        EXPECT_EQ(tag()->sel_tag, c.kind != 0 ? 1 : 0);
        if (c.kind != 0) { EXPECT_EQ(tag()->tags[1].kind, c.kind); }
    }
    // The owner's grab ("tukamu", the first row).
    put_slot(1, 2, 0x2201, 2, 500);
    info()->param1 = 0;
    tags_at(37, 2);
    mTG_catch_proc(submenu(), info());
    Hand_Overlay* hand = ovl()->hand_ovl;
    EXPECT_EQ(hand->item, 0x2201);
    EXPECT_EQ(hand->haniwa_state, 2);
    EXPECT_EQ(hand->haniwa_price, 500);
    EXPECT_EQ(hand->src_table, mTG_TABLE_HANIWA);
    EXPECT_EQ(hand->src_idx, 2);
    EXPECT_EQ(mHW_get_slot(1, 2).item, 0) << "the slot is left empty";
    // Down into the pockets and A: the item lands in the pocket under it.
    for (s32 i = 0; i < 30; i++) frame();
    frame(BUTTON_CDOWN);
    for (s32 i = 0; i < 30; i++) frame();
    EXPECT_EQ(tag()->tags[0].table, mTG_TABLE_ITEM);
    EXPECT_EQ(tag()->tags[0].col, 4);
    rec().sounds.clear();
    frame(BUTTON_A);
    for (s32 i = 0; i < 40; i++) frame();

    EXPECT_EQ(priv()->pockets[4], 0x2201);
    EXPECT_EQ(hand->item, 0);
    // Grabbed from a pocket and put into the storage, an item is shown only
    // until she prices it.
    frame(BUTTON_L);
    for (s32 i = 0; i < 30; i++) frame();
    EXPECT_EQ(hand->item, 0x2201);
    EXPECT_EQ(hand->haniwa_state, 1);
    EXPECT_EQ(hand->haniwa_price, 0);
    frame(BUTTON_CUP);
    for (s32 i = 0; i < 30; i++) frame();
    frame(BUTTON_A);
    for (s32 i = 0; i < 40; i++) frame();
    const mHW_slot kept = mHW_get_slot(1, 2);
    EXPECT_EQ(kept.item, 0x2201);
    EXPECT_EQ(kept.state, 1);
    EXPECT_EQ(kept.price, 0);
}

TEST_F(WobbletStorage, AHouseOutsideTheFourIsRefused) {
    mSM_open_submenu(submenu(), mSM_OVL_HANIWA, 0, 4);
    run_until_closed(200);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_NONE);
}

// What the window draws: each stored item at its slot through the item
// drawer, and the line in its place.
struct DrawnItem {
    u16 item;
    f32 x, y;
};
std::vector<DrawnItem> drawn_items;
void record_item(Graph*, u16 item, s32, s32, s32, s32, f32 x, f32 y, f32, s32) { drawn_items.push_back({item, x, y}); }

TEST_F(WobbletStorage, EachStoredItemIsDrawnAtItsSlot) {
    put_slot(3, 0, 0x2201, 2, 500);
    put_slot(3, 2, 0x2202, 0, 0);
    put_slot(3, 3, 0x2203, 1, 0);
    open_storage(2, 3);
    run_to_play();
    ovl()->draw_item_proc = record_item;
    drawn_items.clear();
    mHW_haniwa_ovl_draw(submenu(), play());
    ASSERT_EQ(drawn_items.size(), 3u);
    const u16 want[3] = {0x2201, 0x2202, 0x2203};
    const s32 slot[3] = {0, 2, 3};
    for (s32 i = 0; i < 3; i++) {
        EXPECT_EQ(drawn_items[(size_t)i].item, want[i]);
        f32 pos[2];
        mTG_set_hand_pos(submenu(), pos, mTG_TABLE_HANIWA, slot[i]);
        EXPECT_FLOAT_EQ(drawn_items[(size_t)i].x, pos[0] + info()->position[0]);
        EXPECT_FLOAT_EQ(drawn_items[(size_t)i].y, pos[1] + info()->position[1]);
    }
}

// ---- the figure ----
// Where the disc's lists and joints would lie.
alignas(16) Gfx joint_model[4][2];
PC_DATA_OBJECT(joint_model);
alignas(16) cKF_Joint_R joints[mHP_JOINT_NUM];
PC_DATA_OBJECT(joints);

void fake_skeleton() {
    // Seven joints in a chain, four of them with a model that ends.
    for (auto& m : joint_model) m[1] = {static_cast<u64>(0xDF000000u), 0};
    for (s32 i = 0; i < mHP_JOINT_NUM; i++) {
        joints[i] = cKF_Joint_R{};
        joints[i].child_count = i + 1 < mHP_JOINT_NUM ? 1 : 0;
        joints[i].model = i % 2 == 0 ? joint_model[i / 2] : nullptr;
    }
    cKF_bs_r_hnw.num_joints = mHP_JOINT_NUM;
    cKF_bs_r_hnw.num_dl_joints = 4;
    cKF_bs_r_hnw.joint_table = joints;
}

struct Drawn {
    s32 joints = 0;
    s32 views = 0;
};

class WobbletFigure : public WobbletStorage {
protected:
    void SetUp() override {
        WobbletStorage::SetUp();
        kept_ = cKF_bs_r_hnw;
    }
    void TearDown() override {
        cKF_bs_r_hnw = kept_;
        WobbletStorage::TearDown();
    }
    cKF_Skeleton_R kept_{};
    Drawn draw_at(f32 x, f32 y) {
        Drawn d;
        Graph* graph = play()->game.graph;
        THA_GA* list = gfx_buf_overlay(graph);
        const Gfx* start = THA_GA_getHeadPtr(list);
        hp()->draw_proc(submenu(), info(), list, graph, x, y);
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(list); g++) {
            const u32 op = (u32)(g->w0 >> 24);
            if (op == 0xDE) {
                for (auto& m : joint_model) d.joints += g->w1 == gfx_addr(m);
            }
            if (op == 0xDC || (g->w0 & 0xFFFFFFFFu) == 0xDC080008u) d.views++;
        }
        return d;
    }
    Haniwa_Portrait_Overlay* hp() { return ovl()->haniwa_portrait_ovl; }
};

TEST_F(WobbletFigure, LoopsFromOneToNineAtAThirdOfAFrame) {
    open_storage(2, 0);
    ASSERT_NE(hp(), nullptr);
    const cKF_FrameControl& fc = hp()->keyframe.frame_ctrl;
    EXPECT_FLOAT_EQ(fc.start, 1.0f);
    EXPECT_FLOAT_EQ(fc.end, 9.0f);
    EXPECT_FLOAT_EQ(fc.speed, 0.3f);
    EXPECT_EQ(fc.mode, cKF_FRAMECONTROL_REPEAT);
    // It wraps back past 9 instead of stopping there.
    f32 highest = 0.0f;
    bool wrapped = false;
    f32 last = fc.current;
    for (s32 i = 0; i < 40; i++) {
        hp()->move_proc(submenu());
        highest = std::max(highest, fc.current);
        wrapped |= fc.current < last;
        last = fc.current;
    }
    EXPECT_LE(highest, 9.0f);
    EXPECT_TRUE(wrapped);
}

TEST_F(WobbletFigure, DrawsOneMatrixAndModelPerDrawnJointWhileOnScreen) {
    fake_skeleton();
    open_storage(2, 0);
    run_to_play();
    struct Case {
        f32 x, y;
        s32 joints;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 4},     {-128.0f, -128.0f, 4}, {448.0f, 368.0f, 4}, {-129.0f, 0.0f, 0},
        {449.0f, 0.0f, 0},   {0.0f, -129.0f, 0},    {0.0f, 369.0f, 0},
    };
    for (const Case& c : cases) {
        const Drawn d = draw_at(c.x, c.y);
        EXPECT_EQ(d.joints, c.joints) << c.x << "," << c.y;
        EXPECT_EQ(mHP_portrait_visible(c.x, c.y), c.joints != 0);
    }
}

TEST_F(WobbletFigure, StandsAtItsViewsOriginWhateverTheMatrixStackHolds) {
    fake_skeleton();
    open_storage(2, 0);
    run_to_play();
    Graph* graph = play()->game.graph;
    THA_GA* list = gfx_buf_overlay(graph);
    // The first joint's matrix as drawn with the stack holding `m`.
    auto first_joint = [&](const MtxF& m) {
        Matrix_push();
        *get_Matrix_now() = m;
        const Gfx* start = THA_GA_getHeadPtr(list);
        hp()->draw_proc(submenu(), info(), list, graph, 20.0f, 20.0f);
        Matrix_pull();
        TarnMtx out{};
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(list); g++) {
            if ((u32)(g->w0 >> 24) == 0xDA && (u32)(g->w0 & 0xFFFFFFu) == 0x380003u) {
                std::memcpy(&out, reinterpret_cast<const void*>((uintptr_t)g->w1), sizeof out);
                break;
            }
        }
        return out;
    };
    MtxF identity;
    MtxF_clear(&identity);
    MtxF scene = identity;
    scene.mf[0][0] = 0.03f;
    scene.mf[1][2] = -0.02f;
    scene.mf[3][0] = -5598.0f;
    scene.mf[3][1] = 2974.0f;
    const TarnMtx a = first_joint(identity);
    const TarnMtx b = first_joint(scene);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    const TarnMtx none{};
    EXPECT_NE(std::memcmp(&a, &none, sizeof a), 0);
}

TEST_F(WobbletFigure, NothingIsDrawnWhenTheFramesMatricesAreUsedUp) {
    fake_skeleton();
    open_storage(2, 0);
    run_to_play();
    Graph* graph = play()->game.graph;
    THA* tail = &graph->polygon_opaque_thaga.tha;
    // Take all that is left of the tail but a view's worth.
    while (THA_allocAlign(tail, 256, -16) != nullptr) {
    }
    EXPECT_EQ(draw_at(10.0f, 10.0f).joints, 0);
}

TEST_F(WobbletFigure, StandsStillWhileTheWindowSlidesIn) {
    open_storage(2, 0);
    ASSERT_NE(hp(), nullptr);
    ASSERT_EQ(info()->proc_status, mSM_OVL_PROC_MOVE);
    const f32 start = hp()->keyframe.frame_ctrl.current;
    frame();
    ASSERT_EQ(info()->proc_status, mSM_OVL_PROC_MOVE);
    EXPECT_FLOAT_EQ(hp()->keyframe.frame_ctrl.current, start);
    run_to_play();
    const f32 at_play = hp()->keyframe.frame_ctrl.current;
    frame();
    EXPECT_NE(hp()->keyframe.frame_ctrl.current, at_play);
}

}  // namespace
