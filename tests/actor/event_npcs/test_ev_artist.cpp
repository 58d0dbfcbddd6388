// The hungry painter: the handed item's class to the message, the next
// step and the pockets; the wallpaper in the fish's own pocket before the
// hand-over, the first two rewarded players remembered and the third
// closing the event; hostile counts from a save.
#include "merchant_scene.h"
#include "shop_draw_fake.h"

#include "actor/event_npcs/ac_ev_artist.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

extern Actor_profile actor_profile_44;

using namespace merchant_test;

namespace {

class Artist : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aEART_PROFILE, aEART_NPC_ID, actor_profile_44);
        use_hand_over();
        pumpkin_shop::arm(0x2B10);
    }
    void TearDown() override {
        pumpkin_shop::on = false;
        MerchantScene::TearDown();
    }
    Ev_Artist_actor* painter() {
        return reinterpret_cast<Ev_Artist_actor*>(spawn(aEART_PROFILE, aEART_NPC_ID, 0.0f, 30.0f));
    }
    static aEART_record& rec() { return *aEART_record_p(); }
    // Steps the judging of a pick made from pocket 5.
    void judge(Ev_Artist_actor* p, u16 item) {
        shopper(0, {0x1001, 0x1001, 0x1001, 0x1001, 0x1001, item}, 9);
        p->setup_action(p, play(), 4);
        window(2);
        picked(item, 5);
        w_->continue_msg_num = -1;
        aEART_run_talk(p, play());
    }
};

TEST_F(Artist, HandedItemsByClass) {
    struct Case {
        const char* what;
        u16 item;
        s32 msg;
        u16 pocket5;  // what the picked pocket holds after the judging
        s32 reward;   // the reward's hand-over asked for
    } cases[] = {
        {"cancelled", 0, 758, 0, 0},
        {"a fish: the wallpaper in its pocket", 0x2300, 761, 0x2B10, 1},
        {"fruit is kept", 0x2800, 760, 0, 0},
        {"a tool goes back", 0x2201, 764, 0, 0},
        {"anything else is kept", 0x1000, 759, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&rec(), 0, sizeof rec());
        Ev_Artist_actor* p = painter();
        ASSERT_NE(p, nullptr);
        judge(p, c.item);
        EXPECT_EQ(w_->continue_msg_num, c.msg);
        EXPECT_EQ(me().pockets[5], c.pocket5);
        EXPECT_EQ(p->handed_item, c.item);
        EXPECT_EQ(rec().given, c.reward);
        me().pockets[1] = 0;
        mDemo_Set_OrderValue(4, 1, 2);
        aEART_run_talk(p, play());
        if (c.item == 0x2201) {
            // The tool into the first free pocket, not its own.
            EXPECT_EQ(me().pockets[1], 0x2201);
            EXPECT_EQ(me().pockets[5], 0);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x2201);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 2), 0);
        } else if (c.reward != 0) {
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x2B10);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 2), 1) << "wrapped";
            EXPECT_EQ(w_->continue_msg_num, 762);
            EXPECT_EQ(count(0x2B10), 1) << "given once";
        }
        mDemo_Set_OrderValue(4, 1, 0);
        mDemo_Set_OrderValue(5, 0, 0);
        Actor_delete(&p->npc.actor);
        frame();
    }
}

TEST_F(Artist, ThreeRewardsAVisit) {
    std::memset(&rec(), 0, sizeof rec());
    Ev_Artist_actor* p = painter();
    ASSERT_NE(p, nullptr);
    const u16 ids[3] = {0xF001, 0xF002, 0xF003};
    const u16 wallpapers[3] = {0x2B10, 0x2B11, 0x2B12};
    for (s32 n = 0; n < 3; n++) {
        me().personal_id.player_id = ids[n];
        EXPECT_EQ(aEART_check_present(), 0);
        EXPECT_EQ(request_talk(&p->npc, 0, {}), aEART_MSG_ASK);
        pumpkin_shop::arm(wallpapers[n]);
        judge(p, 0x2300);
        EXPECT_EQ(pumpkin_shop::kinds, std::vector<s32>{4});
        EXPECT_EQ(pumpkin_shop::selectors, std::vector<s32>{3});
        // Earlier rewards are not drawn again.
        EXPECT_EQ(pumpkin_shop::excluded, std::vector<u16>(wallpapers, wallpapers + n));
        EXPECT_EQ(me().pockets[5], wallpapers[n]);
        EXPECT_EQ(aEART_check_present(), 1) << "rewarded";
    }
    EXPECT_EQ(rec().given, 3);
    EXPECT_EQ(rec().rewarded[0].player_id, 0xF001);
    EXPECT_EQ(rec().rewarded[1].player_id, 0xF002);
    EXPECT_EQ(rec().wallpaper[1], 0x2B11);
    // The third is not remembered, yet everyone now hears the last word.
    me().personal_id.player_id = 0xF004;
    EXPECT_EQ(aEART_check_present(), 1);
    EXPECT_EQ(request_talk(&p->npc, 0, {}), aEART_MSG_DONE);
    p->npc.talk_init_proc(&p->npc.actor, play());
    // His leaving after the third marks the event over.
    common_data.event.today_count = 1;
    common_data.event.today[0].type = aEART_EVENT;
    common_data.event.today[0].status = 1;
    Actor_delete(&p->npc.actor);
    frame();
    EXPECT_NE(common_data.event.today[0].status & mEv_STATUS_OVER, 0);
}

TEST_F(Artist, HostileCountsFromASave) {
    struct Case {
        s32 given;
        s32 clamped;
        s32 present;
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {2, 2, 0}, {3, 3, 1}, {99, 3, 1}, {INT32_MIN, 0, 0}};
    for (const Case& c : cases) {
        std::memset(&rec(), 0, sizeof rec());
        rec().given = c.given;
        me().personal_id.player_id = 0xF00F;
        EXPECT_EQ(aEART_given(), c.clamped) << c.given;
        EXPECT_EQ(aEART_check_present(), c.present) << c.given;
    }
    // A fish against a hostile count writes inside the record only.
    std::memset(&rec(), 0xEE, sizeof rec());
    rec().given = 77;
    Ev_Artist_actor* p = painter();
    ASSERT_NE(p, nullptr);
    judge(p, 0x2300);
    EXPECT_EQ(rec().given, 3);
    EXPECT_EQ(pumpkin_shop::excluded.size(), 2u);
}

TEST(ArtistItems, Classes) {
    struct Case {
        u16 item;
        s32 cls;
    } cases[] = {{0, 0}, {0x2300, 1}, {0x23FF, 1}, {0x2800, 2}, {0x2200, 3}, {0x223C, 3},
                 {0x1300, 4}, {0x2400, 4}, {0x3300, 4}, {0x2900, 4}};
    for (const Case& c : cases) EXPECT_EQ(aEART_item_check(c.item), c.cls) << std::hex << c.item;
}

}  // namespace
