// The shrine maiden on the real engine and windows: her words by where the
// player stands, one talk per row of a table (answer, wallet and money
// bags, mailbox) with the luck set, the fee taken and the fortune letter
// delivered, and no sale at all while the mailbox is full.
#include "merchant_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_miko.h"
#include "villagers/m_mail.h"
#include "player_records/m_private_types.h"

// Each row resets the player's mailbox, fortune, date and money, spawns a new maiden, drives one
// talk with begin, answer and finish, then reads back the messages shown and the player record.
// The random draws are scripted only around finish, so the row's own value goes to the first draw
// after the answer. A second test skips the talk and calls her move directly to see which way she
// counts the player as standing. The tests share the fixture's message table, which has to hold
// the messages the rows expect in shown_.
extern Actor_profile actor_profile_132;

using namespace merchant_test;

namespace {

constexpr int kDraw = 6416, kBye = 6421;

class Miko : public MerchantScene {
protected:
    void SetUp() override {
        messages_ = {ask(aEMK_MSG_FRONT, 2, kDraw), ask(aEMK_MSG_SIDE, 2, kDraw), line(aEMK_MSG_NO_MONEY),
                     line(aEMK_MSG_MAIL_FULL), line(kBye)};
        // The continue target is passed as two bytes, high first: 6421 becomes 25 and 21, since 25
        // * 256 + 21 = 6421.
        messages_.push_back({kDraw, {text("shake"), code("SET_CONTINUE", {kBye >> 8, kBye & 0xFF}), order(4, 9, 1),
                                     code("CONTINUE")}});
        // The four fortune messages all lead on to kBye, which is why the paid rows list kBye
        // after the luck message.
        for (int m = 6417; m <= 6420; m++)
            messages_.push_back({m, {text("luck"), code("SET_CONTINUE", {kBye >> 8, kBye & 0xFF}), order(4, 9, 1),
                                     code("CONTINUE")}});
        MerchantScene::SetUp();
        add_special(aEMK_PROFILE, aEMK_NPC_ID, actor_profile_132);
        mMl_clear_mail_box(me().mailbox, MAIL_BOX_NUM);
        me().destiny_kind = 0;
    }
    Ev_Miko_actor* maiden() {
        auto* m = reinterpret_cast<Ev_Miko_actor*>(spawn(aEMK_PROFILE, aEMK_NPC_ID, 0.0f, 30.0f));
        // A half turn points her from z 30 back towards the origin. The cast is needed because
        // 0x8000 does not fit a positive s16; it is stored as -32768.
        if (m != nullptr) m->npc.actor.shape_info.rot.y = m->npc.actor.world.angle.y = static_cast<s16>(0x8000);
        return m;
    }

    // Each slot is cleared first, then given a nonzero type and the player as addressee, so that
    // it counts as used. The full row relies on this when it expects MAIL_BOX_NUM used slots
    // afterwards.
    void fill_mailbox() {
        for (Mail& m : me().mailbox) {
            mMl_clear_mail(&m);
            m.type = 1;
            mMl_set_to_plname(&m.to, &me().personal_id);
        }
    }
};

// The fortune index is the draw times four, cut down: 0.25 gives 1 and 0.99 gives 3. The luck
// stored is not that index, but 0, 3, 4 or 5. With 49 in the wallet and a bag of 100, the bag is
// used up and 49 + 100 - 50 = 99 stays in the wallet.
TEST_F(Miko, OneTalkPerRow) {
    struct Case {
        const char* what;
        u32 wallet;
        std::initializer_list<u16> bags;
        bool full;
        s32 answer;
        f32 r;
        std::vector<s32> shown;
        u32 wallet_after;
        u8 luck;
        bool letter;
    } cases[] = {
        {"exactly 50: fortune 0", 50, {}, false, 0, 0.0f, {6412, kDraw, 6417, kBye}, 0, 0, true},
        {"fortune 1", 100, {}, false, 0, 0.25f, {6412, kDraw, 6418, kBye}, 50, 3, true},
        {"fortune 2", 100, {}, false, 0, 0.5f, {6412, kDraw, 6419, kBye}, 50, 4, true},
        {"fortune 3", 100, {}, false, 0, 0.99f, {6412, kDraw, 6420, kBye}, 50, 5, true},
        {"49 and a 100 bag", 49, {0x2103}, false, 0, 0.0f, {6412, kDraw, 6417, kBye}, 99, 0, true},
        {"49: refused", 49, {}, false, 0, 0.0f, {6412, aEMK_MSG_NO_MONEY}, 49, 9, false},
        {"a full mailbox: refused, nothing paid", 500, {}, true, 0, 0.0f, {6412, aEMK_MSG_MAIL_FULL}, 500, 9, false},
        {"declined", 500, {}, false, 1, 0.0f, {6412, kDraw, kBye}, 500, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mMl_clear_mail_box(me().mailbox, MAIL_BOX_NUM);
        if (c.full) fill_mailbox();
        // 9 is a marker no fortune in the table sets, so a refused or declined row shows that the
        // record was left untouched. Zero would not do, as it is the luck of fortune 0.
        me().destiny_kind = 9;
        me().destiny = {};
        common_data.time.now_time.year = 2026;
        common_data.time.now_time.month = 11;
        common_data.time.now_time.day = 1;
        shopper(c.wallet, c.bags);
        Ev_Miko_actor* m = maiden();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(begin(&m->npc));
        ASSERT_TRUE(answer(c.answer));
        {
            scripted_rand::Script s({c.r, 0.0f, 0.5f, 0.99f, 0.1f, 0.7f});
            ASSERT_TRUE(finish());
        }
        EXPECT_EQ(shown_, c.shown);
        EXPECT_EQ(me().money, c.wallet_after);
        EXPECT_EQ(me().destiny_kind, c.luck);
        // A fortune drawn carries its day, which ends it.
        const lbRTC_time& now = common_data.time.now_time;
        // Without a letter the date must still be the zeroed one set at the top of the row.
        const lbRTC_time drawn_on = c.letter ? now : lbRTC_time{};
        EXPECT_TRUE(me().destiny.year == drawn_on.year && me().destiny.month == drawn_on.month &&
                    me().destiny.day == drawn_on.day);
        EXPECT_EQ(count(0x2103), 0);
        const s32 used = mMl_count_use_mail_space(me().mailbox, MAIL_BOX_NUM);
        EXPECT_EQ(used, c.full ? MAIL_BOX_NUM : c.letter ? 1 : 0);
        if (c.letter) {
            const Mail& l = me().mailbox[0];
            EXPECT_EQ(l.type, 0);
            EXPECT_EQ(l.letter_kind, 5);
            EXPECT_EQ(l.paper, 25);
            EXPECT_TRUE(mPr_CheckCmpPersonalID(&l.to.personal_id, &me().personal_id));
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), aEMK_PAPER_ITEM);
        }
        Actor_delete(&m->npc.actor);
        frame();
    }
}

TEST_F(Miko, HerWordsByWhereThePlayerStands) {
    Ev_Miko_actor* m = maiden();
    ASSERT_NE(m, nullptr);
    frame();
    // The front reaches 6143 to either side and 6144 is already the side. The sum with 0x8000
    // wraps in s16: 0x8000 + 6144 is 38912, stored as -26624.
    struct Case {
        s16 off;  // her facing away from the player
        s32 msg;
    } cases[] = {{0, aEMK_MSG_FRONT}, {6143, aEMK_MSG_FRONT}, {-6143, aEMK_MSG_FRONT}, {6144, aEMK_MSG_SIDE},
                 {-6200, aEMK_MSG_SIDE}, {0x4000, aEMK_MSG_SIDE}};
    for (const Case& c : cases) {
        player_->world.position = {0.0f, 0.0f, 0.0f};
        m->npc.actor.shape_info.rot.y = static_cast<s16>(0x8000 + c.off);
        m->npc.actor.move(&m->npc.actor, play());
        EXPECT_EQ(m->facing, c.msg == aEMK_MSG_FRONT ? 1 : 0) << c.off;
    }
    // While the engine turns her (any action but waiting) she is not spoken to.
    m->npc.action = 3;
    // -1 stands for no message requested, so the talk must not start at all.
    EXPECT_EQ(request_talk(&m->npc, 0, {}), -1);
}

}  // namespace
