// The card folders: the design folders' services (patterns, folders, marks,
// hidden bits, swaps and the origin table), the change flag of the worn
// design, the letters folders' cancel that puts everything back, and card
// files of random bytes through opening, swaps and closing.
#include "menu_bench.h"

#include "actor/special_npcs/ac_post_office_clerk.h"
#include "submenu/m_cpmail_ovl.h"
#include "submenu/m_cporiginal_ovl.h"
#include "submenu/m_needlework.h"
#include "submenu/m_needlework_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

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

TEST_F(CardFolders, OpeningThroughNeedleworkShowsTheFolderNames) {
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
        EXPECT_TRUE(std::any_of(rec().font_lines.begin(), rec().font_lines.end(),
                                [&](const std::string& l) { return l.rfind(name + " @", 0) == 0; }))
            << name;
    }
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
