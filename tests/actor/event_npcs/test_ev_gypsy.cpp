// The fortune teller on the real engine and windows: the fee from the
// wallet alone (49 refused, 50 taken to 0, money bags not counted), the
// telling written into the player's record, the reminder of a special
// fortune, the visit's mark and its keeping through a scene change, her
// stand without a run-time area, and the spread of the draws.
#include "merchant_scene.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_gypsy.h"
#include "camera_events/m_event.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"
#include "pi_test.h"

#include <cmath>
#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

extern Actor_profile actor_profile_70;

using namespace merchant_test;

namespace {

class Gypsy : public MerchantScene {
protected:
    void SetUp() override {
        messages_ = {ask(aEGPS_MSG_OFFER, 2, 2417), line(aEGPS_MSG_TOLD_THIS_VISIT), line(2417), line(2418)};
        // Accepted: the cards are laid out, then a press goes on to the telling.
        messages_.push_back({2419, {text("cards"), order(4, 9, 1), code("CONTINUE")}});
        messages_.push_back({aEGPS_MSG_REMIND, {text("again?"), order(4, 9, 1), code("CONTINUE")}});
        for (int m = 2420; m <= 2425; m++) messages_.push_back(line(m));
        for (int m = 2428; m <= 2432; m++) messages_.push_back(line(m));
        MerchantScene::SetUp();
        add_special(aEGPS_PROFILE, aEGPS_NPC_ID, actor_profile_70);
        me().destiny_kind = 0;
        common_data.event.pending_demo_kind = 0;
    }
    void TearDown() override {
        common_data.event.pending_demo_kind = 0;
        MerchantScene::TearDown();
    }
    Ev_Gypsy_actor* teller() {
        return reinterpret_cast<Ev_Gypsy_actor*>(spawn(aEGPS_PROFILE, aEGPS_NPC_ID, -20.0f, 30.0f));
    }
    // A whole talk: the answer (-1 none asked) and the draw of the telling.
    bool talk(Ev_Gypsy_actor* t, s32 answer_no, f32 r = 0.0f) {
        if (!begin(&t->npc)) return false;
        if (answer_no >= 0 && !answer(answer_no)) return false;
        scripted_rand::Script s({0.0f, 0.0f, 0.0f, 0.0f, r});
        return finish();
    }
};

TEST_F(Gypsy, TheFeeComesFromTheWalletAlone) {
    struct Case {
        const char* what;
        u32 wallet;
        std::initializer_list<u16> bags;
        s32 answer;
        f32 r;
        std::vector<s32> shown;
        u32 wallet_after;
        u8 fortune;
    } cases[] = {
        {"49: refused", 49, {}, 0, 0.0f, {2416, 2418}, 49, 0},
        {"49 and a 30,000 bag: still refused", 49, {0x2102}, 0, 0.0f, {2416, 2418}, 49, 0},
        {"exactly 50: an ordinary fortune", 50, {}, 0, 0.49f, {2416, 2419, 2420}, 0, 0},
        {"the first special fortune", 60, {}, 0, 0.5f, {2416, 2419, 2421}, 10, 1},
        {"the last special fortune", 1000, {}, 0, 0.99f, {2416, 2419, 2425}, 950, 5},
        {"declined", 1000, {}, 1, 0.0f, {2416, 2417}, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mEv_clear_common_area(aEGPS_EVENT, 0);
        me().destiny_kind = 0;
        me().destiny = {};
        common_data.time.now_time.year = 2026;
        common_data.time.now_time.month = 11;
        common_data.time.now_time.day = 1;
        shopper(c.wallet, c.bags);
        Ev_Gypsy_actor* t = teller();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(talk(t, c.answer, c.r));
        EXPECT_EQ(shown_, c.shown);
        EXPECT_EQ(me().money, c.wallet_after);
        EXPECT_EQ(me().destiny_kind, c.fortune);
        // A fortune told carries its day, which ends it.
        const lbRTC_time& now = common_data.time.now_time;
        if (c.fortune != 0) {
            EXPECT_TRUE(me().destiny.year == now.year && me().destiny.month == now.month && me().destiny.day == now.day);
        }
        EXPECT_EQ(count(0x2102), c.bags.size() == 0 ? 0 : 1);
        Actor_delete(&t->npc.actor);
        frame();
    }
}

TEST_F(Gypsy, OneTellingAVisitAndTheReminder) {
    shopper(200);
    Ev_Gypsy_actor* t = teller();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->npc.actor.world.position.x, 0.0f) << "20 east of where she was made";
    ASSERT_TRUE(talk(t, 0, 0.1f));
    EXPECT_EQ(me().money, 150u);
    // Told this visit: any player now hears that, and pays nothing.
    ASSERT_TRUE(talk(t, -1));
    EXPECT_EQ(shown_, (std::vector<s32>{aEGPS_MSG_TOLD_THIS_VISIT}));
    EXPECT_EQ(me().money, 150u);
    // A scene change on its way to an event message keeps the mark; any
    // other forgets it, and an ordinary fortune may be asked again.
    for (s32 kind : {13, 14, 15}) {
        common_data.event.pending_demo_kind = kind;
        actor_profile_70.save(&t->npc.actor, play());
        ASSERT_TRUE(talk(t, -1));
        EXPECT_EQ(shown_.front(), aEGPS_MSG_TOLD_THIS_VISIT) << kind;
    }
    common_data.event.pending_demo_kind = 12;
    actor_profile_70.save(&t->npc.actor, play());
    ASSERT_TRUE(talk(t, 0, 0.7f));
    EXPECT_EQ(shown_, (std::vector<s32>{2416, 2419, 2423}));
    EXPECT_EQ(me().destiny_kind, 3);
    // Past the event demos the mark is forgotten too: she only recalls the
    // fortune now.
    common_data.event.pending_demo_kind = 16;
    actor_profile_70.save(&t->npc.actor, play());
    ASSERT_TRUE(talk(t, -1));
    EXPECT_EQ(shown_.front(), aEGPS_MSG_REMIND);
    // A special fortune is only recalled, for free, in a later visit.
    common_data.event.pending_demo_kind = 0;
    actor_profile_70.save(&t->npc.actor, play());
    for (u8 f = 1; f <= 5; f++) {
        me().destiny_kind = f;
        ASSERT_TRUE(talk(t, -1));
        EXPECT_EQ(shown_, (std::vector<s32>{aEGPS_MSG_REMIND, 2427 + f}));
    }
    EXPECT_EQ(me().money, 100u);
}

// Whole tellings on the game's own generator from a seed, each paid from a
// wallet of 50 in a fresh visit: the fortunes written into the record must
// be those a separate model of the generator and the rule draws
// (tools/fortune_odds.py), and together fit the odds.
TEST_F(Gypsy, SeededTellingsMatchAModelAndFitTheOdds) {
    constexpr u32 kSeed = 0x5EED1234u;
    constexpr s32 kTellings = 300;
    Ev_Gypsy_actor* t = teller();
    ASSERT_NE(t, nullptr);
    sqrand(kSeed);
    std::string draws;
    for (s32 i = 0; i < kTellings; i++) {
        me().destiny_kind = 0;
        shopper(50);
        if (t->visit != nullptr) std::memset(t->visit, 0, 4);
        ASSERT_TRUE(begin(&t->npc)) << i;
        ASSERT_TRUE(answer(0)) << i;
        ASSERT_TRUE(finish()) << i;
        ASSERT_EQ(me().money, 0u) << i;
        draws += std::to_string(me().destiny_kind) + "\n";
    }
    pi_test::ScratchDir dir;
    pi_test::write_text(dir.file("draws.txt"), draws);
    const pi_test::CommandResult r =
        pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() + "/fortune_odds.py' " +
                             std::to_string(kSeed) + " " + std::to_string(kTellings) + " '" + dir.file("draws.txt") +
                             "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(std::to_string(kTellings) + " tellings"), std::string::npos) << r.output;
}

TEST_F(Gypsy, WithoutARunTimeAreaSheTakesNothing) {
    for (s32 i = 0; i < 8; i++) mEv_reserve_common_area(200, i);
    ASSERT_EQ(mEv_reserve_common_area(aEGPS_EVENT, 0), nullptr) << "the areas are all taken";
    shopper(500);
    Ev_Gypsy_actor* t = teller();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->visit, nullptr);
    ASSERT_TRUE(talk(t, -1));
    EXPECT_EQ(shown_, (std::vector<s32>{aEGPS_MSG_TOLD_THIS_VISIT}));
    EXPECT_EQ(me().money, 500u);
    actor_profile_70.save(&t->npc.actor, play());
    for (s32 i = 0; i < 8; i++) mEv_clear_common_area(200, i);
}

TEST_F(Gypsy, SheTurnsBackToFacingZero) {
    Ev_Gypsy_actor* t = teller();
    ASSERT_NE(t, nullptr);
    frame();
    t->npc.actor.shape_info.rot.y = t->npc.actor.world.angle.y = 0x3000;
    frame();
    EXPECT_LT(t->npc.actor.shape_info.rot.y, 0x3000);
    EXPECT_GE(t->npc.actor.shape_info.rot.y, 0x3000 - 1024) << "at most 1024 a frame";
    for (s32 f = 0; f < 40; f++) frame();
    EXPECT_EQ(t->npc.actor.shape_info.rot.y, 0);
}

TEST(GypsyDraw, IndexBoundaries) {
    struct Case {
        f32 r;
        s32 index;
    } cases[] = {{0.0f, 0}, {0.39f, 0}, {0.4f, 0}, {0.49f, 0}, {0.5f, 1}, {0.59f, 1}, {0.6f, 2},
                 {0.8f, 4}, {0.89f, 4}, {0.9f, 5}, {0.9999f, 5}};
    for (const Case& c : cases) EXPECT_EQ(aEGPS_draw_index(c.r), c.index) << c.r;
}

// Seeded draws from the game's generator: none 0.5, each special 0.1.
TEST(GypsyDraw, DrawsFitTheirOdds) {
    sqrand(0x1234);
    constexpr s32 kN = 20000;
    s32 counts[6] = {};
    for (s32 i = 0; i < kN; i++) counts[aEGPS_draw_index(fqrand())]++;
    const f64 expect[6] = {0.5, 0.1, 0.1, 0.1, 0.1, 0.1};
    f64 chi2 = 0.0;
    for (s32 i = 0; i < 6; i++) {
        const f64 e = expect[i] * kN;
        chi2 += (counts[i] - e) * (counts[i] - e) / e;
    }
    // 5 degrees of freedom: 20.5 is the 0.999 quantile.
    EXPECT_LT(chi2, 20.5) << counts[0] << " " << counts[1] << " " << counts[5];
}

}  // namespace
