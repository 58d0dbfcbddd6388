// The needlework window's commands: the umbrella and wearing with full
// pockets, the slot handed back to the opener, and the exchange of marked
// own and card designs brought down to pairs.
#include "menu_bench.h"

#include "submenu/m_cporiginal_ovl.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <vector>
#include "player_records/m_private_types.h"

namespace {

// Each test starts on a freshly opened bench with the eight design slots in identity order, so
// slot number and design number are the same. The tests open the window for real but call the
// command procs directly, then read the hand, the submenu and the recorded sounds.
class NeedleworkCommands : public menu_bench::MenuBench {
protected:
    void SetUp() override {
        open_bench();
        for (s32 i = 0; i < 8; i++) priv()->design_order[i] = static_cast<u8>(i);
    }
    void TearDown() override { close_bench(); }

    Menu_info* open_window(s32 mode) {
        mSM_open_submenu(submenu(), mSM_OVL_NEEDLEWORK, mode, 0);
        Menu_info* info = nullptr;
        // The overlay appears only after some frames, so ovl() and needlework_ovl are tested
        // before use. The result is null if the window never loaded; if it loaded but did not
        // reach play within 60 frames, the pointer is returned all the same.
        for (s32 i = 0; i < 60; i++) {
            frame();
            if (ovl() == nullptr || ovl()->needlework_ovl == nullptr) continue;
            info = &ovl()->menu_info[mSM_OVL_NEEDLEWORK];
            if (info->proc_status == mSM_OVL_PROC_PLAY && info->play_started) break;
        }
        return info;
    }
    // A pocket holding 0 counts as free, so one nonzero item in each leaves no room.
    void fill_pockets() {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv()->pockets[i] = 0x2200;
    }
    // The menu kind is checked along with param1, since the same number in param1 could belong to
    // another menu.
    bool warned(s32 kind) { return submenu()->menu_kind == mSM_OVL_WARNING && submenu()->param1 == kind; }
};

TEST_F(NeedleworkCommands, UmbrellaAndWearNeedAPocketForWhatTheyReplace) {
    struct Case {
        const char* what;
        bool full;
        u16 equip, cloth;
        bool umbrella;  // else wear
        bool refused;
    } cases[] = {
        {"umbrella, full pockets, a net held", true, 0x2201, 0, true, true},
        {"umbrella, full pockets, another design umbrella", true, 0x2227, 0, true, false},
        {"umbrella, full pockets, nothing held", true, 0, 0, true, false},
        {"umbrella, a free pocket, a net held", false, 0x2201, 0, true, false},
        {"wear, full pockets, a shirt worn", true, 0, 0x2400, false, true},
        {"wear, full pockets, a design worn", true, 0, 0xFE23, false, false},
        {"wear, a free pocket", false, 0, 0x2400, false, false},
    };
    for (const auto& c : cases) {
        Menu_info* info = open_window(0);
        ASSERT_NE(info, nullptr) << c.what;
        if (c.full) fill_pockets();
        else priv()->pockets[0] = 0;
        priv()->equip = c.equip;
        priv()->cloth = c.cloth;
        Hand_Overlay* hand = ovl()->hand_ovl;
        ASSERT_NE(hand, nullptr);
        // Emptied first, so that an item found in the hand afterwards was put there by the
        // command.
        hand->item = 0;
        rec().sounds.clear();
        if (c.umbrella) mTG_nw_st_umbrella_proc(submenu(), info);
        else mTG_nw_st_wear_proc(submenu(), info);
        EXPECT_EQ(warned(14), c.refused) << c.what;
        if (!c.refused) {
            // The held 0x2227 differs from the 0x2224 handed out, yet needs no pocket. The worn
            // design 0xFE23 equals the new one and is accepted too.
            EXPECT_EQ(hand->item, c.umbrella ? 0x2224 : 0xFE23) << c.what;
            EXPECT_EQ(hand->src_table, 27) << c.what;
            EXPECT_EQ(ovl()->pl_change_req, c.umbrella ? 1 : 2) << c.what;
            EXPECT_EQ(rec().sounds, std::vector<u16>{static_cast<u16>(c.umbrella ? 94 : 284)}) << c.what;
        } else {
            EXPECT_EQ(hand->item, 0) << c.what;
        }
        // SetUp runs once per test, not per case, so the bench is reopened by hand and the slot
        // order written again.
        close_bench();
        open_bench();
        for (s32 i = 0; i < 8; i++) priv()->design_order[i] = static_cast<u8>(i);
    }
}

TEST_F(NeedleworkCommands, ChosenSlotGoesBackToTheOpener) {
    Menu_info* info = open_window(1);
    ASSERT_NE(info, nullptr);
    mTG_nw_select_this_proc(submenu(), info);
    EXPECT_EQ(submenu()->selected_count, 1);
    EXPECT_EQ(submenu()->selected_list[0].item, 0xFFFF);
    EXPECT_EQ(submenu()->selected_list[0].slot, 0);
    // No frame runs after the command, so the close shows as the requested next status.
    EXPECT_EQ(info->next_proc_status, mSM_OVL_PROC_END) << "the window closes";
}

TEST_F(NeedleworkCommands, MarkedExchangeComesDownToPairs) {
    // The masks hold one bit per marked design, and the side with more marks loses its highest
    // ones. 0x0C01 has bits 0, 10 and 11; against one own mark, 11 and 10 go and 0x0001 stays.
    struct Case {
        const char* what;
        u16 nw, co;
        u16 nw_after, co_after;
        s16 state;
    } cases[] = {
        {"three own, one card: the two highest own unmarked", 0x0007, 0x0010, 0x0001, 0x0010, 1},
        {"one own, three card", 0x0080, 0x0C01, 0x0080, 0x0001, 1},
        {"two and two", 0x0003, 0x0003, 0x0003, 0x0003, 1},
        {"no card marks: nothing", 0x0003, 0x0000, 0, 0, 0},
        {"no own marks: nothing", 0x0000, 0x0800, 0, 0, 0},
    };
    for (const auto& c : cases) {
        mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, 2, 0, nullptr);
        // The card window is the one waited for, because its menu info is what the command
        // receives below.
        for (s32 i = 0; i < 40 && !(ovl() != nullptr && ovl()->cporiginal_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_CPORIGINAL].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ovl()->cporiginal_ovl, nullptr) << c.what;
        Tag_Overlay* tag = ovl()->tag_ovl;
        tag->orig_state = 0;
        tag->orig_mask_nw = tag->orig_mask_co = 0;
        ovl()->needlework_ovl->mark_bits = c.nw;
        ovl()->cporiginal_ovl->marks = c.co;
        rec().sounds.clear();
        mTG_change_original_proc(submenu(), &ovl()->menu_info[mSM_OVL_CPORIGINAL]);
        EXPECT_EQ(tag->orig_state, c.state) << c.what;
        EXPECT_EQ(tag->orig_mask_nw, c.nw_after) << c.what;
        EXPECT_EQ(tag->orig_mask_co, c.co_after) << c.what;
        if (c.state) {
            EXPECT_EQ(tag->orig_count_nw, 8);
            EXPECT_EQ(tag->orig_count_co, 12);
        }
        // The surviving marks live on in the tag's masks, so both windows' own marks are cleared,
        // even when nothing is exchanged.
        EXPECT_EQ(ovl()->needlework_ovl->mark_bits, 0) << c.what;
        EXPECT_EQ(ovl()->cporiginal_ovl->marks, 0) << c.what;
        // An empty sound list reads as 0, which matches neither expected sound and avoids calling
        // front() on an empty vector.
        EXPECT_EQ(rec().sounds.empty() ? 0 : rec().sounds.front(), c.state ? 2 : 4106) << c.what;
        tag->orig_state = 0;
        close_bench();
        open_bench();
    }
}

}  // namespace
