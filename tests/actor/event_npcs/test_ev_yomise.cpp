// The night stall's keeper on the real engine and windows: a sale and its
// hand-over, the refusals (no pocket, not enough money), the pages of three
// goods with the fourth answer turning the page only while more are left,
// the stock selling out, the stock kept in its saved area (a drawn set, a
// crafted one renewed), and his stand spot.
#include "merchant_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_yomise.h"
#include "camera_events/m_event.h"
#include "player_records/m_private_types.h"

extern Actor_profile actor_profile_121;

using namespace merchant_test;

namespace {

constexpr int kBye = 5987;

class Yomise : public MerchantScene {
protected:
    void SetUp() override {
        for (int m : {5976, 5977, 5978, 5990, 5991}) messages_.push_back(ask(m, 2, kBye));
        for (int m : {5985, 5986})
            messages_.push_back({m, {text("which?"), code("SET_CONTINUE", {kBye >> 8, kBye & 0xFF}),
                                     code("CHOICE", {4, 9})}});
        messages_.push_back({5988, {text("here"), order(4, 1, 2), text("!"), code("CONTINUE")}});
        for (int m : {int(aEYMS_MSG_SOLD_OUT), 5981, 5982, kBye, 5989}) messages_.push_back(line(m));
        MerchantScene::SetUp();
        add_special(aEYMS_PROFILE, aEYMS_NPC_ID, actor_profile_121);
    }
    // The set drawn for a new stock: int(3r).
    Ev_Yomise_actor* keeper(f32 r = 0.0f) {
        scripted_rand::Script s({r});
        return reinterpret_cast<Ev_Yomise_actor*>(spawn(aEYMS_PROFILE, aEYMS_NPC_ID, 0.0f, 30.0f));
    }
    s32 left() {
        const aEYMS_stock* s = aEYMS_get_stock();
        s32 n = 0;
        for (s16 it : s->item) n += it != 0;
        return n;
    }
    // Begins a talk and takes the answers in order.
    bool talk(Ev_Yomise_actor* k, std::initializer_list<s32> answers) {
        // He turns to his stand spot between talks; face the player.
        k->npc.actor.shape_info.rot.y = static_cast<s16>(0x8000);
        k->npc.actor.world.angle.y = static_cast<s16>(0x8000);
        player_->world.position = k->npc.actor.world.position;
        player_->world.position.z -= 30.0f;
        if (!begin_facing(k)) return false;
        for (s32 a : answers)
            if (!answer(a)) return false;
        return finish();
    }
    bool begin_facing(Ev_Yomise_actor* k) {
        shown_.clear();
        // The keeper faces the player (-z), the player faces him (+z).
        player_->world.position = k->npc.actor.world.position;
        player_->world.position.z -= 30.0f;
        player_->shape_info.rot.y = 0;
        for (s32 f = 0; f < 10 && k->npc.talk_state == 0; f++) {
            k->npc.actor.shape_info.rot.y = static_cast<s16>(0x8000);
            step(BUTTON_A);
        }
        if (k->npc.talk_state == 0) return false;
        mDemo_Set_SpeakerAble();
        for (s32 f = 0; f < 120 && mMsg_Get_msg_num(w_) == -1; f++) step();
        return mMsg_Get_msg_num(w_) != -1;
    }
};

TEST_F(Yomise, ASaleAndItsRefusals) {
    struct Case {
        const char* what;
        f32 set_r;
        u32 wallet;
        s32 free;
        std::vector<s32> shown;
        u16 item;  // 0: none sold
        u32 wallet_after;
    } cases[] = {
        {"a fan for 780", 0.0f, 780, 15, {5976, 5986, 5988, 5990, kBye}, 0x2254, 0},
        {"a pinwheel for 680 from a 1,000 bag", 0.34f, 0, 14, {5977, 5986, 5988, 5990, kBye}, 0x224C, 320},
        {"a balloon short by one", 0.99f, 479, 15, {5978, 5986, 5982}, 0, 479},
        {"no free pocket", 0.99f, 5000, 0, {5978, 5986, 5981}, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(&Save_Get(event_save).calendar.areas, 0, sizeof(Save_Get(event_save).calendar.areas));
        if (c.set_r == 0.34f) shopper(c.wallet, {0x2100}, c.free);
        else shopper(c.wallet, {}, c.free);
        Ev_Yomise_actor* k = keeper(c.set_r);
        ASSERT_NE(k, nullptr);
        if (c.item != 0) ASSERT_TRUE(talk(k, {0, 0, 1}));
        else ASSERT_TRUE(talk(k, {0, 0}));
        EXPECT_EQ(shown_, c.shown);
        EXPECT_EQ(me().money, c.wallet_after);
        EXPECT_EQ(left(), c.item != 0 ? 7 : 8);
        const char* price = c.set_r == 0.0f ? "  780" : c.set_r == 0.34f ? "  680" : "  480";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->free_str[0].str), w_->free_str[0].len), price);
        if (c.item != 0) {
            EXPECT_EQ(count(c.item), 1);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), c.item);
        }
        Actor_delete(&k->npc.actor);
        frame();
    }
}

TEST_F(Yomise, PagesOfThreeAndTheLastSale) {
    shopper(780 * 8, {}, 15);
    Ev_Yomise_actor* k = keeper(0.0f);
    ASSERT_NE(k, nullptr);
    // Eight left: the fourth answer turns the page twice; on the last page
    // (two left) it leaves.
    ASSERT_TRUE(talk(k, {0, 3, 0, 3, 0, 3}));
    EXPECT_EQ(shown_, (std::vector<s32>{5976, 5986, 5991, 5986, 5991, 5985, kBye}));
    EXPECT_EQ(k->next_page_start, 8);
    EXPECT_EQ(left(), 8);
    // The second item of the second page is slot 4.
    ASSERT_TRUE(talk(k, {0, 3, 0, 1, 1}));
    EXPECT_EQ(count(0x2258), 1);
    aEYMS_stock* s = aEYMS_get_stock();
    EXPECT_EQ(s->item[4], 0);
    // With four left from the start the page still turns; with three it does not.
    s->item[0] = s->item[1] = s->item[2] = 0;  // left: 3, 5, 6, 7
    ASSERT_TRUE(talk(k, {0, 3, 0, 3}));
    EXPECT_EQ(shown_, (std::vector<s32>{5976, 5986, 5991, 5985, kBye}));
    s->item[3] = 0;  // left: 5, 6, 7
    ASSERT_TRUE(talk(k, {0, 3}));
    EXPECT_EQ(shown_, (std::vector<s32>{5976, 5985, kBye}));
    EXPECT_EQ(k->next_page_start, 8);
    // Selling the rest: the last sale says so, and the next talk is greeted sold out.
    ASSERT_TRUE(talk(k, {0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shown_.back(), 5989);
    EXPECT_EQ(left(), 0);
    for (u16 it = 0x2254; it < 0x225C; it++) EXPECT_EQ(count(it), it >= 0x2258 ? 1 : 0) << std::hex << it;
    ASSERT_TRUE(talk(k, {}));
    EXPECT_EQ(shown_, (std::vector<s32>{aEYMS_MSG_SOLD_OUT}));
}

// Only the first good left: he still greets and sells it; then he is sold out.
TEST_F(Yomise, TheFirstGoodAloneIsStillForSale) {
    shopper(780 * 8, {}, 15);
    Ev_Yomise_actor* k = keeper(0.0f);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(talk(k, {0, 3, 0, 3, 0, 3}));
    aEYMS_stock* s = aEYMS_get_stock();
    ASSERT_NE(s, nullptr);
    for (s32 i = 1; i < 8; i++) s->item[i] = 0;
    ASSERT_EQ(left(), 1);
    ASSERT_TRUE(talk(k, {0, 0}));
    EXPECT_EQ(shown_.front(), 5976);
    EXPECT_EQ(shown_.back(), 5989);
    EXPECT_EQ(count(0x2254), 1);
    EXPECT_EQ(left(), 0);
    ASSERT_TRUE(talk(k, {}));
    EXPECT_EQ(shown_, (std::vector<s32>{aEYMS_MSG_SOLD_OUT}));
}

TEST_F(Yomise, TheStockIsKeptAndACraftedOneRenewed) {
    // Kept across the keeper's removal: no second draw.
    Ev_Yomise_actor* k = keeper(0.5f);
    ASSERT_NE(k, nullptr);
    aEYMS_stock* s = aEYMS_get_stock();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->set, 1);
    EXPECT_EQ(s->eight, 8);
    EXPECT_EQ(s->item[0], 0x224C);
    EXPECT_EQ(s->item[7], 0x2253);
    const u8* area = mEv_get_save_area(aEYMS_EVENT, 0);
    EXPECT_EQ(reinterpret_cast<const u8*>(s), area);
    EXPECT_EQ(area[18] | area[19] << 8, 1) << "the set is word 9";
    s->item[2] = 0;
    Actor_delete(&k->npc.actor);
    frame();
    k = keeper(0.99f);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(s->set, 1);
    EXPECT_EQ(s->item[2], 0);
    // A save that names no set, or holds another set's item, is renewed.
    struct Crafted {
        s16 set;
        s16 item0;
    } crafted[] = {{3, 0x2254}, {-1, 0}, {0, 0x224C}, {2, 0x1000}};
    for (const Crafted& c : crafted) {
        s->set = c.set;
        s->item[0] = c.item0;
        {
            scripted_rand::Script r({0.0f});
            ASSERT_EQ(aEYMS_get_stock(), s);
        }
        EXPECT_EQ(s->set, 0) << c.set;
        for (s32 i = 0; i < 8; i++) EXPECT_EQ(s->item[i], 0x2254 + i);
    }
}

TEST_F(Yomise, WithoutASavedAreaHeIsSoldOut) {
    for (s32 i = 0; i < 5; i++) ASSERT_NE(mEv_reserve_save_area(40 + i, 0), nullptr);
    shopper(5000);
    Ev_Yomise_actor* k = keeper();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(aEYMS_get_stock(), nullptr);
    ASSERT_TRUE(talk(k, {}));
    EXPECT_EQ(shown_, (std::vector<s32>{aEYMS_MSG_SOLD_OUT}));
    EXPECT_EQ(me().money, 5000u);
}

TEST_F(Yomise, HisStandSpot) {
    Ev_Yomise_actor* k = keeper();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->stand_x, 50);
    EXPECT_EQ(k->stand_z, 80);
    Actor_delete(&k->npc.actor);
    frame();
    add_special(aEYMS_PROFILE, 0xD02B, actor_profile_121);
    auto* other = reinterpret_cast<Ev_Yomise_actor*>(spawn(aEYMS_PROFILE, 0xD02B, 100.0f, 30.0f));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->stand_x, 50) << "another keeper stands to the other side";
}

}  // namespace
