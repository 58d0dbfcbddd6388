// Handing items over in a talk, against a hand-over item that keeps its own
// rules (born only in a talk with nothing in transit; the holder changes only
// for the named receiver while offered): the receiving and giving chains,
// their animations by fish, letter or other, the request modes they leave
// and where they return.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"

#include <string>

using namespace player_rig;

namespace {

// The hand-over item as the player sees it through its clip.
struct FakeHandOver {
    HandOverItem_clip clip{};
    bool talk_running = true;
    Actor* talk_other = nullptr;  // the other actor of the running talk
    Actor* receiver = nullptr;
    std::vector<s32> modes;       // every mode set, in order
    bool in_transit() const { return clip.holder != nullptr; }
};
FakeHandOver* fake = nullptr;
s32 born_value = -1;

Actor fake_item_actor{};
Actor* fake_birth(u16, s32 kind, s32 value, Actor* holder) {
    if (fake->in_transit() || !fake->talk_running) return nullptr;
    born_value = value;
    fake->clip.holder = holder;
    fake->receiver = fake->talk_other;
    fake->clip.target_reaction = static_cast<u8>((kind >= 5 && kind <= 8) || kind == 14 ? kind : 7);
    return &fake_item_actor;
}
Actor* fake_change_holder(Actor* holder) {
    const u8 mode = fake->clip.request_mode;
    if (holder != fake->receiver || (mode != 2 && mode != 10)) return nullptr;
    fake->receiver = fake->clip.holder;
    fake->clip.holder = holder;
    fake->clip.request_mode = 3;
    fake->modes.push_back(3);
    return &fake_item_actor;
}
s32 fake_change_mode(Actor* actor, s32 mode) {
    if (actor != fake->clip.holder) return 0;
    fake->clip.request_mode = static_cast<u8>(mode);
    fake->modes.push_back(mode);
    return 1;
}

class PlayerHandOver : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        hand_ = {};
        hand_.clip.birth_proc = fake_birth;
        hand_.clip.chg_master_proc = fake_change_holder;
        hand_.clip.chg_request_mode_proc = fake_change_mode;
        fake = &hand_;
        CLIP(CLIP_HAND_OVER_ITEM) = &hand_.clip;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        hand_.talk_other = &player_->actor;
    }
    void TearDown() override {
        CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
        fake = nullptr;
        Rig::TearDown();
    }
    void talking() {
        player_->request_priority = 0;
        ASSERT_TRUE(mPlib_request_main_talk_type1(&play_->game, &partner_, 1));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_TALK);
    }
    // The partner offers an item to the player.
    void offer(u16 item, u8 kind, u8 mode = 2) {
        hand_.clip.holder = &partner_;
        hand_.receiver = &player_->actor;
        hand_.clip.target_reaction = kind;
        hand_.clip.request_mode = mode;
        hand_.modes.clear();
        (void)item;
    }
    // Frames, each with the draw step's clearing of the hand matrix flag;
    // the actions and the flag seen after each frame.
    struct Seen {
        std::vector<s32> actions;
        std::vector<s32> animes;
        bool hand_flag_in_give_wait = false;
    };
    Seen run(s32 frames, s32 stop_at = -1) {
        Seen seen;
        for (s32 f = 0; f < frames; f++) {
            player_->item_matrix_set = 0;
            frame(player_);
            if (seen.actions.empty() || seen.actions.back() != player_->main_index) {
                seen.actions.push_back(player_->main_index);
                seen.animes.push_back(player_->body_anime_index);
            }
            if (player_->main_index == mPlayer_INDEX_GIVE_WAIT && player_->item_matrix_set) {
                seen.hand_flag_in_give_wait = true;
            }
            if (player_->main_index == stop_at) break;
        }
        return seen;
    }
    FakeHandOver hand_;
    Actor partner_{};
    Player_actor* player_ = nullptr;
};

std::string str(const std::vector<s32>& v) {
    std::string s;
    for (s32 x : v) s += std::to_string(x) + " ";
    return s;
}

TEST_F(PlayerHandOver, ReceivingChains) {
    struct Case {
        const char* name;
        u16 item;
        s32 letter;
        u8 kind;
        u8 mode;
        std::vector<s32> actions;  // from Recieve_wait on
        std::vector<s32> animes;
        std::vector<s32> modes;
    } cases[] = {
        {"present", 0x1100, 0, 7, 2, {67, 68, 69, 70, 66}, {0, 10, 21, 12, 0}, {3, 4, 7}},
        {"fish in a letter", 0x2305, 1, 7, 10, {67, 68, 69, 70, 66}, {0, 91, 92, 93, 0}, {3, 4, 7}},
        {"letter", 0x2100, 1, 7, 2, {67, 68, 69, 70, 66}, {0, 106, 107, 108, 0}, {3, 4, 7}},
        {"kept in the hand", 0x1100, 0, 5, 2, {67, 68, 69}, {0, 10, 21}, {3, 4}},
    };
    for (const Case& c : cases) {
        talking();
        offer(c.item, c.kind, c.mode);
        mPlib_request_main_recieve_wait_type1(play(), c.item, c.letter);
        const Seen seen = run(600, c.actions.back() == 66 ? 66 : -1);
        EXPECT_EQ(str(seen.actions), str(c.actions)) << c.name;
        EXPECT_EQ(str(seen.animes), str(c.animes)) << c.name;
        EXPECT_EQ(str(hand_.modes), str(c.modes)) << c.name;
        EXPECT_EQ(hand_.clip.holder, &player_->actor) << c.name;
        if (c.actions.back() == 66) {
            EXPECT_EQ(player_->main_data.talk.partner, &partner_) << c.name;
            EXPECT_EQ(player_->main_data.talk.turn, 1) << c.name;
            EXPECT_EQ(player_->item_matrix_set, 0) << c.name;
        } else {
            EXPECT_EQ(player_->item_matrix_set, 1) << c.name << ": drawn in the hand";
        }
        hand_.clip.holder = nullptr;
    }
}

TEST_F(PlayerHandOver, ReceivingWaitsForTheOfferAndLeavesToTheDemo) {
    player_->request_priority = 0;
    mPlib_request_main_demo_wait_type1(play(), 0, nullptr);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WAIT);
    offer(0x1100, 7, 1);  // born, not yet offered
    mPlib_request_main_recieve_wait_type1(play(), 0x1100, 0);
    Seen seen = run(30);
    EXPECT_EQ(str(seen.actions), "67 ");
    hand_.clip.request_mode = 2;
    seen = run(600, mPlayer_INDEX_DEMO_WAIT);
    EXPECT_EQ(str(seen.actions), "67 68 69 70 75 ") << "outside a talk back to the demo's wait";
}

// A talk closed while the partner was still bringing its item out: the
// offer reaches her standing free, with no demo running. She takes it and
// is free again, not left in a demo's wait that nothing would end.
TEST_F(PlayerHandOver, ReceivingOutsideATalkAndADemoEndsStanding) {
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    ASSERT_EQ(mDemo_CheckDemo(), 0);
    offer(0x1004, 7, 2);
    player_->request_priority = 0;
    mPlib_request_main_recieve_wait_type1(play(), 0x1004, 0);
    const Seen seen = run(600, mPlayer_INDEX_WAIT);
    EXPECT_EQ(str(seen.actions), "67 68 69 70 7 ");
    EXPECT_EQ(hand_.clip.holder, &player_->actor) << "she has it";
}

TEST_F(PlayerHandOver, GivingChains) {
    struct Case {
        const char* name;
        u16 item;
        s32 letter;
        bool talk_running;
        std::vector<s32> animes;  // Give, Give_wait
        std::vector<s32> modes;
        bool hand_flag;
    } cases[] = {
        {"present", 0x1100, 0, true, {16, 15}, {1, 2}, true},
        {"fish", 0x2301, 0, true, {95, 94}, {1, 2}, true},
        {"letter", 0x2100, 1, true, {90, 0}, {1, 2}, false},
        {"no talk", 0x1100, 0, false, {16, 15}, {}, true},
    };
    for (const Case& c : cases) {
        talking();
        HandOverItem_clip fresh{};
        fresh.birth_proc = hand_.clip.birth_proc;
        fresh.chg_master_proc = hand_.clip.chg_master_proc;
        fresh.chg_request_mode_proc = hand_.clip.chg_request_mode_proc;
        hand_.clip = fresh;
        hand_.modes.clear();
        hand_.talk_running = c.talk_running;
        hand_.talk_other = &partner_;
        mPlib_request_main_give_type1(play(), c.item, 7, 3, c.letter);
        Seen seen = run(600, mPlayer_INDEX_GIVE_WAIT);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_GIVE_WAIT) << c.name;
        EXPECT_EQ(str(seen.animes), str({c.animes[0], c.animes[1]})) << c.name;
        if (!c.talk_running) {
            // Nothing was born: the player is no holder and goes back at once.
            seen = run(2);
            EXPECT_EQ(str(seen.actions), "66 ") << c.name;
            EXPECT_EQ(str(hand_.modes), "") << c.name;
            continue;
        }
        seen = run(30);
        EXPECT_EQ(str(seen.actions), "72 ") << c.name << ": held out until taken";
        EXPECT_EQ(seen.hand_flag_in_give_wait, c.hand_flag) << c.name;
        EXPECT_EQ(str(hand_.modes), str(c.modes)) << c.name;
        EXPECT_EQ(hand_.clip.holder, &player_->actor);
        ASSERT_TRUE(fake_change_holder(&partner_)) << c.name;
        seen = run(2);
        EXPECT_EQ(str(seen.actions), "72 66 ") << c.name << ": back to the talk once taken";
        EXPECT_EQ(player_->main_data.talk.partner, &partner_) << c.name;
        EXPECT_EQ(player_->item_matrix_set, 0) << c.name;
    }
}

TEST_F(PlayerHandOver, TheInventoryGivesWithTheTalksPartner) {
    talking();
    hand_.talk_other = &partner_;
    mPlib_request_main_give_from_submenu(0x1100, 6, 9, 0);
    // The order is filed at 31 when the player takes it up.
    Player_actor_request_main_change_from_submenu(player_, play());
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_GIVE);
    EXPECT_EQ(player_->request_priority, 31);
    player_->request_pending = 0;
    player_->request_priority = 18;
    mPlib_request_main_give_from_submenu(0x1100, 6, 9, 0);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_GIVE);
    EXPECT_EQ(player_->request_priority, 19);
    EXPECT_EQ(player_->main_data.hand_over.partner, &partner_);
    EXPECT_EQ(player_->main_data.hand_over.prev_main_index, mPlayer_INDEX_TALK);
    EXPECT_EQ(player_->main_data.hand_over.item, 0x1100);
    EXPECT_EQ(hand_.clip.target_reaction, 6);
    EXPECT_EQ(born_value, 9) << "the hand-over value goes to the item";
    EXPECT_EQ(hand_.clip.holder, &player_->actor);
}

}  // namespace
