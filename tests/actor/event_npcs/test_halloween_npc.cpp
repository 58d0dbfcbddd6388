// The Halloween villagers on the real engine: the forced ask's reach (70
// across, under 20 up or down, the same block); the item picked to the
// pockets and the step; the tool handed back; the trick; the visit flag kept over a save
// only for an event-message scene change.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_halloween_npc.h"
#include "actor/field_actors/ac_handover_item.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"

#include <cstring>
#include <memory>
#include <vector>
#include "villagers/m_npc_record_types.h"

// Drives one spawned villager through its forced talk request, its talk steps and its save
// callback. The fixture lends the actor zeroed player data, a villager record, a list entry and a
// hand-over clip, and the tests read results back from these and from the demo order values. The
// talk steps run by direct calls to aHWN_run_talk, so talk_idx and the order values must be set
// first.
extern Actor_profile actor_profile_21;

#include "shop_draw_fake.h"

using namespace special_npc_test;

namespace {

class Halloween : public SpecialNpcScene {
protected:
    void SetUp() override {
        SpecialNpcScene::SetUp();
        add_special(21, 0xD020, actor_profile_21);
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        common_data.now_private = priv_.get();
        CLIP(CLIP_HAND_OVER_ITEM) = &hand_;
    }
    void TearDown() override {
        // now_private points into memory that priv_ frees with the fixture, so it must not outlive
        // the test.
        common_data.now_private = nullptr;
        common_data.event.pending_demo_kind = 0;
        SpecialNpcScene::TearDown();
    }
    // Returns null when the spawn fails, so callers assert before use. The villager record and
    // list entry are single fixture members, so two villagers in one test would share them.
    HalloweenNpc_actor* make_one(s32 looks) {
        auto* t = reinterpret_cast<HalloweenNpc_actor*>(spawn(21, 0xD020, 100.0f, 100.0f));
        if (t == nullptr) return nullptr;
        animal_.id.looks = static_cast<u8>(looks);
        t->npc.animal_info = &animal_;
        t->npc.event_npc = nullptr;
        t->npc.npc_list = &list_;
        return t;
    }
    std::unique_ptr<Private_info> priv_;
    HandOverItem_clip hand_{};
    Animal_info animal_{};
    Npc_list list_{};
    terrain_test::FieldBuilder field_{3, 3};
};

TEST_F(Halloween, AsksOnlyWithinReach) {
    HalloweenNpc_actor* t = make_one(0);
    ASSERT_NE(t, nullptr);
    frame();
    // Both limits are exclusive: 69.9 asks and 70 does not, and a height of exactly 20 fails in
    // either direction. The row 40, 19.9, 40 is about 56.6 across, so it passes both.
    struct Case {
        f32 dx, dy, dz;
        bool asks;
    } cases[] = {{0, 0, 69.9f, true}, {0, 0, 70, false}, {40, 19.9f, 40, true}, {0, 20, 10, false},
                 {0, -20, 10, false}, {-30, -19, -30, true}, {0, 0, 400, false}};
    for (const Case& c : cases) {
        list_.talk_flags = 0;
        player_->world.position = t->npc.actor.world.position;
        player_->world.position.x += c.dx;
        player_->world.position.y += c.dy;
        player_->world.position.z += c.dz;
        // A demo left running could be taken for this row's answer, so it is ended under its own
        // owner before the new ask.
        if (mDemo_CheckDemo()) mDemo_End(mDemo_Get_info()->owner);
        mDemo_stock_clear();
        mDemo_frame(play());
        mDemo_stock_clear();
        mPlib_fake_force_speak_actor = &t->npc.actor;
        t->npc.ct_data->talk_request(&t->npc.actor, play());
        // The request is only stocked until mDemo_frame runs, so the check has to come after it.
        mDemo_frame(play());
        const bool asked = mDemo_Check(mDemo_TYPE_SPEAK, &t->npc.actor) != 0;
        EXPECT_EQ(asked, c.asks) << c.dx << " " << c.dy << " " << c.dz;
        if (asked) {
            EXPECT_EQ(mDemo_Get_info()->msg_num, 2442);
            EXPECT_EQ(list_.talk_flags & aHWN_VISIT_DONE, aHWN_VISIT_DONE);
        }
        mDemo_End(&t->npc.actor);
        mDemo_stock_clear();
        mDemo_frame(play());
    }
    mPlib_fake_force_speak_actor = nullptr;
    player_->world.position = {-5000.0f, 0.0f, -5000.0f};
}

TEST_F(Halloween, PickedItemToPocketsStepAndWords) {
    HalloweenNpc_actor* t = make_one(3);
    ASSERT_NE(t, nullptr);
    frame();
    struct Case {
        u16 picked;
        s32 next;
        bool leaves;
        // Becomes 3 in the rows that move to step 4; the others leave it at the 0 set before the
        // call.
        s32 order41;
    } cases[] = {{0, 7, false, 0}, {0x2200, 4, false, 3}, {0x223C, 4, false, 3}, {0x2806, 10, true, 0}, {0x2300, 4, true, 3}};
    for (const Case& c : cases) {
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        // A second 0x2300 sits here, so the last row proves that the chosen slot 9 is emptied and
        // not the first pocket with the same item.
        priv_->pockets[1] = 0x2300;
        priv_->pockets[9] = c.picked;
        mDemo_Set_OrderValue(4, 1, 0);
        mSM_selected_item chosen{c.picked, 9};
        play()->submenu.open_flag = 0;
        play()->submenu.menu_kind = 0;
        play()->submenu.selected_items = &chosen;
        t->talk_idx = 3;
        aHWN_run_talk(t, play());
        EXPECT_EQ(t->talk_idx, c.next) << std::hex << c.picked;
        EXPECT_EQ(priv_->pockets[9], c.leaves ? 0 : c.picked) << std::hex << c.picked;
        EXPECT_EQ(priv_->pockets[1], 0x2300);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 1), c.order41);
    }
    // chosen lived only inside the loop, so the submenu must not keep its address.
    play()->submenu.selected_items = nullptr;
    // A tool goes back: its hand-over stage is played, then the trick.
    t->item = 0x2201;
    t->talk_idx = 4;
    Actor holder{};
    hand_.holder = &holder;
    aHWN_run_talk(t, play());
    EXPECT_EQ(t->talk_idx, 4);
    hand_.holder = nullptr;
    aHWN_run_talk(t, play());
    EXPECT_EQ(t->talk_idx, 5);
    // With 2 here, step 5 puts the item in order value (5, 0) and moves to 6; back at 0, step 6
    // goes on to the trick at 7.
    mDemo_Set_OrderValue(4, 1, 2);
    aHWN_run_talk(t, play());
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x2201);
    EXPECT_EQ(t->talk_idx, 6);
    mDemo_Set_OrderValue(4, 1, 0);
    aHWN_run_talk(t, play());
    EXPECT_EQ(t->talk_idx, 7);
    // The trick: nothing to swap, so the clothes.
    std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
    mDemo_Set_OrderValue(4, 9, 1);
    aHWN_run_talk(t, play());
    EXPECT_EQ(t->talk_idx, 8);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
    // An item to swap and the coin: the pocket trick.
    pumpkin_shop::on = true;
    pumpkin_shop::item = 0x1500;
    // The only filled pocket, so the swap can fall on no other: 0x1000 becomes the shop's 0x1500.
    priv_->pockets[4] = 0x1000;
    t->talk_idx = 7;
    mDemo_Set_OrderValue(4, 9, 1);
    {
        scripted_rand::Script s({0.1f, 0.0f});
        aHWN_run_talk(t, play());
    }
    pumpkin_shop::on = false;
    EXPECT_EQ(t->talk_idx, 12);
    EXPECT_EQ(priv_->pockets[4], 0x1500);
    mDemo_Set_OrderValue(0, 0, 0);
    aHWN_run_talk(t, play());
    EXPECT_EQ(t->talk_idx, 13);
}

TEST_F(Halloween, VisitFlagKeptOverASaveOnlyForEventMessages) {
    HalloweenNpc_actor* t = make_one(0);
    ASSERT_NE(t, nullptr);
    frame();
    for (s32 kind : {0, 12, 13, 14, 15, 16}) {
        // The extra bit shows that only the visit flag is removed: kind 12 leaves 1, not 0.
        list_.talk_flags = aHWN_VISIT_DONE | 1;
        common_data.event.pending_demo_kind = kind;
        actor_profile_21.save(&t->npc.actor, play());
        const bool kept = kind >= 13 && kind <= 15;
        EXPECT_EQ(list_.talk_flags, kept ? (aHWN_VISIT_DONE | 1) : 1) << kind;
    }
}

}  // namespace
