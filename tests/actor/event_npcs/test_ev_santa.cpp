// The Santa visitor: a new player's five talks in different blocks (the
// questions, then the present of the wished kind in a free pocket), a talk
// in the same block that does not advance; the wish by the three answers;
// the recipient known by outfit, new clothes making a new child, the
// tenth outfit and a hostile count; another player; full pockets.
#include "merchant_scene.h"
#include "scripted_rand.h"
#include "shop_draw_fake.h"

#include "actor/event_npcs/ac_ev_santa.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "player_records/m_private.h"

#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

extern Actor_profile actor_profile_75;

using namespace merchant_test;

namespace {

class Santa : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aESNT_PROFILE, aESNT_NPC_ID, actor_profile_75);
        pumpkin_shop::arm(0x1200);
        me().cloth = 0x2400;
    }
    void TearDown() override {
        pumpkin_shop::on = false;
        MerchantScene::TearDown();
    }
    Ev_Santa_actor* santa() {
        auto* s = reinterpret_cast<Ev_Santa_actor*>(spawn(aESNT_PROFILE, aESNT_NPC_ID, 0.0f, 30.0f));
        return s;
    }
    // The entry a talk picks with the santa standing in block (bx, bz).
    s32 talk(Ev_Santa_actor* s, u8 bx, u8 bz, std::initializer_list<f32> r = {0.0f}) {
        s->npc.actor.block_x = bx;
        s->npc.actor.block_z = bz;
        scripted_rand::Script script(r);
        return aESNT_choose_entry(s);
    }
    std::string free_str(s32 k) {
        return std::string(reinterpret_cast<const char*>(w_->free_str[k].str), w_->free_str[k].len);
    }
};

TEST_F(Santa, ANewPlayersFiveTalks) {
    shopper(0, {0x1000}, 14);
    Ev_Santa_actor* s = santa();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->save, nullptr);
    ASSERT_NE(s->common, nullptr);
    EXPECT_EQ(mPr_NullCheckPersonalID(&s->save->recipient), 1);
    EXPECT_EQ(talk(s, 1, 1), 11);
    EXPECT_EQ(talk(s, 1, 1, {0.99f}), 10) << "the same block: no advance";
    EXPECT_EQ(talk(s, 1, 1, {0.0f}), 8);
    EXPECT_EQ(talk(s, 2, 1), 12);
    EXPECT_EQ(talk(s, 2, 2), 13);
    s->common->wish = 2;
    EXPECT_EQ(talk(s, 3, 2), 16);
    EXPECT_EQ(talk(s, 3, 3), 6);
    EXPECT_EQ(me().pockets[1], 0x1200);
    EXPECT_EQ(me().pocket_cond[1] & 0x0F, 1) << "wrapped";
    EXPECT_EQ(pumpkin_shop::kinds, std::vector<s32>{4});
    EXPECT_EQ(pumpkin_shop::selectors, std::vector<s32>{9});
    EXPECT_EQ(mPr_CheckCmpPersonalID(&s->save->recipient, &me().personal_id), 1);
    EXPECT_EQ(s->save->outfit_count, 1);
    EXPECT_EQ(s->save->outfits[0], 0x2400);
    EXPECT_EQ(s->present, 0x1200);
    // The present's hand-over: a wrapped present once the talk asks.
    s->setup_action(s, play(), aESNT_talk_data[6].action);
    mDemo_Set_OrderValue(4, 1, 2);
    aESNT_run_talk(s, play());
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x251C);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 2), 1);
    mDemo_Set_OrderValue(4, 1, 0);
}

TEST_F(Santa, FullPocketsKeepNothing) {
    shopper(0, {}, 0);
    Ev_Santa_actor* s = santa();
    ASSERT_NE(s, nullptr);
    s->common->step = 4;
    s->common->block_x = 9;
    EXPECT_EQ(talk(s, 1, 1), 7);
    EXPECT_EQ(s->common->block_x, 9) << "the block of a failed present is not kept";
    EXPECT_EQ(mPr_NullCheckPersonalID(&s->save->recipient), 1);
    me().pockets[3] = 0;
    EXPECT_EQ(talk(s, 1, 1), 6) << "at once, in the same block";
}

TEST_F(Santa, TheWishByTheAnswers) {
    struct Case {
        s32 a1, a2, a3;
        u8 wish;
    } cases[] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 1},
                 {0, 1, 1, 2}, {1, 1, 2, 2}, {0, 0, 1, 3}, {1, 0, 1, 3}};
    Ev_Santa_actor* s = santa();
    ASSERT_NE(s, nullptr);
    for (const Case& c : cases) {
        s->common->wish = 0;
        const s32 answers[3] = {c.a1, c.a2, c.a3};
        for (s32 q = 0; q < 3; q++) {
            s->setup_action(s, play(), q + 1);
            window(2, true);
            chose(answers[q]);
            aESNT_run_talk(s, play());
            EXPECT_EQ(s->talk_action, 0);
        }
        EXPECT_EQ(s->common->wish, c.wish) << c.a1 << c.a2 << c.a3;
    }
}

TEST_F(Santa, TheRecipientKnownByOutfit) {
    shopper(0, {}, 15);
    Ev_Santa_actor* s = santa();
    ASSERT_NE(s, nullptr);
    mPr_CopyPersonalID(&s->save->recipient, &me().personal_id);
    s->save->outfit_count = 1;
    s->save->outfits[0] = 0x2400;
    EXPECT_EQ(talk(s, 1, 1, {0.99f}), 2) << "the same clothes";
    // New clothes: the repeated question, then the present in them.
    me().cloth = 0x2401;
    EXPECT_EQ(talk(s, 2, 1), 18);
    EXPECT_EQ(s->common->cloth, 0x2401);
    me().cloth = 0x2402;
    EXPECT_EQ(talk(s, 2, 2), 18) << "changed again: asked again";
    EXPECT_EQ(talk(s, 2, 3), 19);
    EXPECT_EQ(s->save->outfit_count, 2);
    EXPECT_EQ(s->save->outfits[1], 0x2402);
    EXPECT_EQ(talk(s, 2, 4), 0);
    // Ten outfits: the end of presents.
    s->save->outfit_count = 10;
    me().cloth = 0x2410;
    EXPECT_EQ(talk(s, 3, 4, {0.5f}), 22);
    // A hostile count counts as ten and never writes past the list.
    s->save->outfit_count = 200;
    EXPECT_EQ(aESNT_outfit_count(s->save), 10);
    EXPECT_EQ(talk(s, 3, 5, {0.0f}), 21);
}

TEST_F(Santa, AnotherPlayerHearsOfTheRecipient) {
    Ev_Santa_actor* s = santa();
    ASSERT_NE(s, nullptr);
    Personal_id other{};
    std::memcpy(other.player_name, "kiddo ", 6);
    other.player_id = 0x1111;
    other.land_id = 0x3000;
    mPr_CopyPersonalID(&s->save->recipient, &other);
    EXPECT_EQ(talk(s, 1, 1, {0.4f}), 4);
    EXPECT_EQ(free_str(0), "kiddo ");
    EXPECT_EQ(count(0x1200), 0);
}

}  // namespace
