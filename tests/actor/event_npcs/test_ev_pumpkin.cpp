// The trick-or-treat visitor on the real engine: the opening words by the
// block of the last talk; the item picked from the pockets to the pockets
// written and the next step; candy's present; the pocket trick's
// candidates, its draws, and a pocket left alone when no furniture comes.
#include "special_npc_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_pumpkin.h"
#include "actor/field_actors/ac_handover_item.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"

#include <cstring>
#include <memory>
#include <vector>

// The tests call the visitor's own functions directly: the trick and present draws on a bare
// player record, and the talk steps on a spawned actor whose step index is set by hand. A linker
// wrap takes the shop's item draw and returns a fixed item while noting the arguments, so results
// can be compared exactly. Player record, order values and submenu are shared through globals, and
// each test puts in the state its step expects before the call. Other random draws come from
// scripted values whose use is counted where it matters.
extern Actor_profile actor_profile_22;

// The shop's furniture draw, scripted where a test arms it.
#include "shop_draw_fake.h"
// With the linker's wrap option, calls to the symbol go to the __wrap_ name and the original stays
// reachable as __real_. What follows the prefix is the already mangled C++ name, so extern "C" is
// needed to stop it being mangled again. A change to the wrapped function's parameters changes
// that name and both declarations here.
extern "C" void __real__Z24mSP_SelectRandomItem_NewP4GamePtiPKtiiii(Game*, u16*, s32, const u16*, s32, s32, s32, s32);
extern "C" void __wrap__Z24mSP_SelectRandomItem_NewP4GamePtiPKtiiii(Game* g, u16* out, s32 n, const u16* ex, s32 exn,
                                                                     s32 kind, s32 sel, s32 col) {
    // With the fake off, the call passes through to the shop unchanged.
    if (!pumpkin_shop::on) return __real__Z24mSP_SelectRandomItem_NewP4GamePtiPKtiiii(g, out, n, ex, exn, kind, sel, col);
    pumpkin_shop::selectors.push_back(sel);
    pumpkin_shop::kinds.push_back(kind);
    // A null list or a count of zero or less gives an empty range, so ex is not read in that case.
    pumpkin_shop::excluded.assign(ex, ex + (ex != nullptr && exn > 0 ? exn : 0));
    for (s32 i = 0; i < n; i++) out[i] = pumpkin_shop::item;
}

using namespace special_npc_test;

namespace {

class EvPumpkin : public SpecialNpcScene {
protected:
    void SetUp() override {
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        SpecialNpcScene::SetUp();
        add_special(22, 0xD100, actor_profile_22);
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        // The game reads the current player through this global pointer, so the tests can set the
        // pockets without a full player.
        common_data.now_private = priv_.get();
        CLIP(CLIP_HAND_OVER_ITEM) = &hand_;
        pumpkin_shop::on = true;
        pumpkin_shop::item = 0x1234;
        pumpkin_shop::selectors.clear();
    }
    void TearDown() override {
        pumpkin_shop::on = false;
        // The pointer is cleared here because priv_ frees the record when the fixture is
        // destroyed, and the global would be left pointing at it.
        common_data.now_private = nullptr;
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
    }
    std::unique_ptr<Private_info> priv_;
    HandOverItem_clip hand_{};
};

// The first draw is a coin that needs less than 0.5, the second picks among the candidates: with
// two, 2 * 0.5 takes the second and 2 * 0.49 the first. The index counts candidates and not slots,
// so in that row the second candidate is slot 2. Without a candidate no draw is made at all.
// Conditions 2, 4 and 6 each keep an item out.
TEST_F(EvPumpkin, PocketTrickOnlyOnItsCandidates) {
    struct Case {
        const char* what;
        std::vector<std::pair<u16, u8>> pockets;  // item, condition
        std::vector<f32> r;
        s32 swapped;  // -1 no trick
        int draws;
    } cases[] = {
        {"one furniture", {{0x1000, 0}}, {0.4f, 0.99f}, 0, 2},
        {"coin fails", {{0x1000, 0}}, {0.5f}, -1, 1},
        {"second of two candidates", {{0x2300, 0}, {0x2203, 0}, {0x1004, 0}}, {0.0f, 0.5f}, 2, 2},
        {"first of two candidates", {{0x2300, 0}, {0x2203, 0}, {0x1004, 0}}, {0.0f, 0.49f}, 0, 2},
        {"protected slots", {{0x1000, 2}, {0x1004, 4}, {0x2300, 6}}, {0.0f}, -1, 0},
        {"tools and money only", {{0x2200, 0}, {0x223C, 0}, {0x2500, 0}, {0x250D, 0}}, {0.0f}, -1, 0},
        {"just past the money", {{0x2500, 0}, {0x250E, 0}}, {0.0f, 0.0f}, 1, 2},
        {"empty pockets", {}, {0.0f}, -1, 0},
    };
    for (const Case& c : cases) {
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        std::memset(priv_->pocket_cond, 0, sizeof(priv_->pocket_cond));
        for (size_t i = 0; i < c.pockets.size(); i++) {
            priv_->pockets[i] = c.pockets[i].first;
            priv_->pocket_cond[i] = c.pockets[i].second;
        }
        mDemo_Set_OrderValue(0, 0, 0);
        bool tricked;
        int draws;
        {
            scripted_rand::Script s(c.r);
            tricked = aEPK_get_trick_type(priv_.get(), play());
            draws = s.draws();
        }
        EXPECT_EQ(tricked, c.swapped >= 0) << c.what;
        EXPECT_EQ(draws, c.draws) << c.what;
        for (size_t i = 0; i < c.pockets.size(); i++) {
            const u16 want = static_cast<s32>(i) == c.swapped ? 0x1234 : c.pockets[i].first;
            EXPECT_EQ(priv_->pockets[i], want) << c.what << " slot " << i;
        }
        EXPECT_EQ(mDemo_Get_OrderValue(0, 0), tricked ? 253 : 0) << c.what;
    }
    // 11 is the selector passed for the trick; candy's present asks with 6.
    EXPECT_EQ(pumpkin_shop::selectors.back(), 11);
    // No furniture to give: the pocket keeps its item and the clothes trick follows.
    pumpkin_shop::item = 0;
    // The last row left the pockets empty, so slot 0 is the only candidate. Both draws succeed,
    // and only the missing item makes the trick fail.
    priv_->pockets[0] = 0x1000;
    priv_->pocket_cond[0] = 0;
    scripted_rand::Script s({0.0f, 0.0f});
    EXPECT_FALSE(aEPK_get_trick_type(priv_.get(), play()));
    EXPECT_EQ(priv_->pockets[0], 0x1000);
    EXPECT_EQ(mDemo_Get_OrderValue(0, 0), 0);
}

TEST_F(EvPumpkin, CandysPresent) {
    struct Case {
        f32 r;
        u16 present;
        bool shop;
    } cases[] = {{0.0f, 0x2611, false}, {0.0833f, 0x2611, false}, {0.0834f, 0x2711, false},
                 {0.1667f, 0x1234, true}, {0.99f, 0x1234, true}};
    for (const Case& c : cases) {
        pumpkin_shop::selectors.clear();
        scripted_rand::Script s({c.r});
        EXPECT_EQ(aEPK_decide_present(play()), c.present) << c.r;
        EXPECT_EQ(pumpkin_shop::selectors, c.shop ? std::vector<s32>{6} : std::vector<s32>{}) << c.r;
    }
}

// An empty pick goes to step 7 and 0x2806 to step 10 with a present chosen; the other picks go to
// step 4. 0x2201 and 0x223A stay in the pocket, yet 0x2204 between them is taken, so keeping an
// item is not decided by one plain range.
TEST_F(EvPumpkin, PickedItemDecidesTheNextStep) {
    auto* t = reinterpret_cast<EvPumpkin_actor*>(spawn(22, 0xD100, 300.0f, 300.0f));
    ASSERT_NE(t, nullptr);
    frame();
    struct Case {
        u16 picked;
        s32 next;
        bool leaves;
        s32 order41;
    } cases[] = {{0, 7, false, 0}, {0x2201, 4, false, 3}, {0x223A, 4, false, 3},
                 {0x2806, 10, true, 0}, {0x1000, 4, true, 3}, {0x2204, 4, true, 3}};
    for (const Case& c : cases) {
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        // A second item in slot 3 shows that only the slot named by the menu, 6, is emptied.
        priv_->pockets[3] = 0x2300;
        priv_->pockets[6] = c.picked;
        mDemo_Set_OrderValue(4, 1, 0);
        // The submenu keeps only a pointer to this local, so it is valid within the row and must
        // be cleared after the loop.
        mSM_selected_item chosen{c.picked, 6};
        play()->submenu.open_flag = 0;
        play()->submenu.menu_kind = 0;
        play()->submenu.selected_items = &chosen;
        t->talk_idx = 3;
        t->present = 0;
        {
            // 0.5 falls in the shop's share of the present draw, which is why candy gives the
            // scripted 0x1234.
            scripted_rand::Script s({0.5f});
            aEPK_run_talk(t, play());
        }
        EXPECT_EQ(t->talk_idx, c.next) << std::hex << c.picked;
        EXPECT_EQ(t->received, c.picked);
        EXPECT_EQ(priv_->pockets[6], c.leaves ? 0 : c.picked) << std::hex << c.picked;
        EXPECT_EQ(priv_->pockets[3], 0x2300);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 1), c.order41) << std::hex << c.picked;
        if (c.picked == 0x2806) {
            EXPECT_EQ(t->present, 0x1234);
        }
    }
    play()->submenu.selected_items = nullptr;
    // The present goes into the first free pocket, wrapped, once.
    std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
    priv_->pockets[0] = 0x2300;
    t->talk_idx = 12;
    t->present = 0x2611;
    mDemo_Set_OrderValue(4, 1, 2);
    aEPK_run_talk(t, play());
    EXPECT_EQ(priv_->pockets[1], 0x2611);
    EXPECT_EQ(priv_->pocket_cond[1] & 0x0F, 1);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x251C);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 2), 1);
    // The same step runs a second time with the order value still 2. Slot 2 is now the first free
    // pocket, so a present given twice would appear there.
    aEPK_run_talk(t, play());
    EXPECT_EQ(priv_->pockets[2], 0);
    mDemo_Set_OrderValue(4, 1, 0);
}

// The last talk was in block 1, 3 and the player is now in 2, 3, so the first talk is a full
// opening and stores the new block. The second finds the same block and gives a remark at step 15.
// The two remark draws span 2492 to 2497: 6 * 0.99 cut down is 5, added to 2492.
TEST_F(EvPumpkin, SecondTalkInTheBlockIsARemark) {
    auto* t = reinterpret_cast<EvPumpkin_actor*>(spawn(22, 0xD100, 300.0f, 300.0f));
    ASSERT_NE(t, nullptr);
    frame();
    ASSERT_NE(t->common, nullptr);
    play()->block_table.block_x = 2;
    play()->block_table.block_z = 3;
    t->common->block_x = 1;
    t->common->block_z = 3;
    EXPECT_EQ(request_talk(&t->npc, 0, {0.99f}), 2442);
    EXPECT_EQ(t->talk_idx, 0);
    EXPECT_EQ(t->common->block_x, 2);
    EXPECT_EQ(request_talk(&t->npc, 0, {0.99f}), 2497);
    EXPECT_EQ(t->talk_idx, 15);
    EXPECT_EQ(request_talk(&t->npc, 0, {0.0f}), 2492);
}

}  // namespace
