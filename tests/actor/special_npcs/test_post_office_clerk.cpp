// The post office clerk through the real engine, demo manager and message
// window: her greeting by the post status, the letters handed over with the
// reaction to each, the repayment, the music item and the delivery ordered
// when the office filled up.
#include "special_npc_scene.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/special_npcs/ac_post_office_clerk.h"
#include "camera_events/m_event.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_post_office.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

using namespace special_npc_test;

namespace {

// Names are fixed fields of six bytes without a terminator. The copy reads six bytes, so callers
// pad shorter names with spaces.
Personal_id pid_of(const char* name, u16 player_id) {
    Personal_id p;
    std::memcpy(p.player_name, name, 6);
    std::memcpy(p.land_name, "Ivra  ", 6);
    p.player_id = player_id;
    p.land_id = 0x3042;
    return p;
}

// The land name and id match those SetUp gives the town. A villager who left carries them too, so
// what tells him apart is that he is missing from the animal list.
Animal_personal_id anm_of(u16 npc_id, const char* name) {
    Animal_personal_id a = {};
    a.npc_id = npc_id;
    a.land_id = 0x3042;
    std::memcpy(a.land_name, "Ivra  ", 6);
    std::memcpy(a.name, name, 6);
    return a;
}

Mail letter_to(const Personal_id& to) {
    Mail m;
    mMl_clear_mail(&m);
    // Set after the clear, which leaves the mail marked as free. Type 0 makes the slot count as
    // holding a letter.
    m.type = 0;
    mMl_set_to_plname(&m.to, &to);
    return m;
}

Mail letter_to_villager(const Animal_personal_id& to) {
    Mail m;
    mMl_clear_mail(&m);
    m.type = 0;
    mMl_set_mail_name_npcinfo(&m.to, &to);
    return m;
}

// Joins the text, the choice's parts and the tail in that order. By default the window goes on to
// a following message once the choice is answered.
std::vector<MsgPart> with_choice(const char* t, int n, std::vector<MsgPart> tail = {code("CONTINUE")}) {
    std::vector<MsgPart> parts = {text(t)};
    for (const MsgPart& p : choice(n)) parts.push_back(p);
    for (const MsgPart& p : tail) parts.push_back(p);
    return parts;
}

std::vector<Msg> clerk_messages() {
    std::vector<Msg> m;
    // Greetings and back-to-menu lines of both clerks end in the menu.
    for (int n : {12755, 12756, 12753, 12754, 12759, 12760, 12757, 12758, 2221, 2222, 2257, 2258, 2255, 2256, 2265,
                  2266, 2267, 2268, 2269, 2270, 2271, 2272})
        m.push_back({n, with_choice("menu", 4)});
    // With a loan the second entry goes on to the repayment question.
    std::vector<MsgPart> loan = {text("loan"), code("SET_CONTINUE", {2259 >> 8, 2259 & 0xFF})};
    // The number 2259 was split high byte first into 8 and 211, since 8 * 256 + 211 = 2259. It is
    // set ahead of the choice, so the next message is already known when the answer comes.
    for (const MsgPart& p : choice(4)) loan.push_back(p);
    loan.push_back(code("CONTINUE"));
    m.push_back({2225, loan});
    for (int n : {2259, 2233, 2277, 2261, 2263, 7123}) m.push_back({n, {text("say"), code("CONTINUE")}});
    m.push_back({2237, with_choice("else?", 2)});
    m.push_back({2275, with_choice("nothing?", 2)});
    for (int n : {2227, 2235, 627, 628, 7125, 15280}) m.push_back({n, {text("bye"), code("END")}});
    // Hand-back lines: the letters go back at order (4, 1) = 13.
    for (int n : {7137, 2273, 2229, 7127})
        m.push_back({n, {text("back "), order(4, 1, 13), text("here"), code("CONTINUE")}});
    for (int n : {7139, 7141, 7145, 11738, 11740, 11742})
        m.push_back({n, {text("sorry"), order(4, 9, 1), code("CONTINUE")}});
    return m;
}

struct Fool {
    static inline s32 due = 0;
    // Answers 0 when something is due for one of the two clerks and 1 otherwise. talk_set does
    // nothing, so due stays as the test left it through the whole talk.
    static s32 talk_chk(u16 id) { return (id == aPG_DAY_NPC_ID || id == aPG_NIGHT_NPC_ID) && due ? 0 : 1; }
    static void talk_set(u16) {}
    static s32 get_msg(u16, s32) { return 15280; }
    static inline Aprilfool_Control_clip clip = {talk_chk, talk_set, get_msg};
};

class PostClerk : public SpecialNpcScene {
protected:
    void SetUp() override {
        // These three are filled in before the base SetUp runs, so that the scene can be built
        // with them.
        house_ = true;
        with_model_ = true;
        messages_ = clerk_messages();
        SpecialNpcScene::SetUp();
        add_special(aPG_PROFILE_ID, aPG_DAY_NPC_ID, actor_profile_28);
        add_special(aPG_PROFILE_ID, aPG_NIGHT_NPC_ID, actor_profile_28);
        // The same land name and id that pid_of and anm_of write, so the players and villagers
        // belong to this town.
        std::memcpy(Save_Get(land_name), "Ivra  ", 6);
        Save_Set(land_id, 0x3042);
        mHS_house_init();
        mHm_ClearAllHomeInfo();
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPrivateInfo(&p);
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        mPO_post_office_init();
        // Players 0 and 1 live in houses 0 and 1.
        for (s32 p = 0; p < 2; p++) {
            Private_info& priv = Save_Get(private_info)[p];
            priv.personal_id = pid_of(p == 0 ? "Ann   " : "Bob   ", (u16)(0xF000 | p));
            // Homes are not indexed by player number, so the index goes through
            // mHS_get_arrange_idx. The home needs its owner's id for a letter to Bob to find Bob's
            // mailbox.
            Save_Get(homes)[mHS_get_arrange_idx(p)].personal_id = priv.personal_id;
        }
        common_data.player_no = 0;
        // player_no and now_private have to name the same player; both are set by hand here.
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.post_deliver_now = 0;
        common_data.payment_demo_pending = 0;
        Fool::due = 0;
    }
    void TearDown() override {
        // Drops the clip one of the tests installs, so that later tests do not find it.
        CLIP(CLIP_APRILFOOL) = nullptr;
        common_data.post_deliver_now = 0;
        SpecialNpcScene::TearDown();
    }
    Private_info& me() { return Save_Get(private_info)[0]; }
    // Two frames pass before the clerk is handed out, so that she has been through her first
    // updates. Null means the spawn failed, and callers check for it.
    Npc_Post_Girl* make_clerk(u16 id = aPG_DAY_NPC_ID) {
        Npc_actor* n = spawn(aPG_PROFILE_ID, id);
        if (n == nullptr) return nullptr;
        frame();
        frame();
        return reinterpret_cast<Npc_Post_Girl*>(n);
    }
    // The message and the demo are ended before the actor is deleted, so that no talk goes on with
    // a speaker who is gone. The frame afterwards lets the deletion take effect.
    void remove(Npc_Post_Girl* c) {
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
    // Presses A until the clerk takes up the talk, lets the speaker talk, then waits for step 2 of
    // the talk action and for a message number other than -1. False means one of these waits ran
    // out.
    bool begin_talk(Npc_Post_Girl* c) {
        if (!until([&] { return c->npc.talk_state != 0; }, 10, BUTTON_A)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return c->npc.action == c->npc.talk_act && c->npc.action_step == 2; }, 80) &&
               until([&] { return mMsg_Get_msg_num(w_) != -1; }, 60);
    }
    bool answer(s32 n) {
        // Waits with no button held, because an A press here could confirm the first entry before
        // the cursor has moved. n counts the steps down, so 0 takes the first entry.
        if (!until([&] { return w_->choice.state == 2; }, 300, 0)) return false;
        for (s32 i = 0; i < n; i++) frame(BUTTON_DDOWN);
        frame(BUTTON_A);
        return true;
    }
    // Every message the window shows from now on, in order, until the talk
    // ends (A pressed every fourth frame) or the state is reached.
    std::vector<s32> run_talk(Npc_Post_Girl* c, s32 stop_state = -1, s32 limit = 900) {
        std::vector<s32> seen;
        for (s32 f = 0; f < limit; f++) {
            // The message is sampled before the end is tested, so the one showing on the last
            // frame is recorded too. Repeats in a row are stored once, and -1 is skipped.
            const s32 n = mMsg_Get_msg_num(w_);
            if (n >= 0 && (seen.empty() || seen.back() != n)) seen.push_back(n);
            // With the default of -1 no state stops the run, which then lasts until the demo ends
            // or the limit is reached.
            if (!mDemo_CheckDemo() || (stop_state >= 0 && c->talk_action == stop_state)) break;
            frame(f % 4 == 3 ? BUTTON_A : 0);
        }
        return seen;
    }
    // Talks, takes the menu's first entry and hands over the marked letters.
    std::vector<s32> send(Npc_Post_Girl* c, u16 mask) {
        // -1 means the talk or the menu answer failed, and -2 that the letter menu was never
        // reached. Both show up in the caller's failure text as the messages seen.
        if (!begin_talk(c) || !answer(0)) return {-1};
        if (!until([&] { return c->talk_action == aPG_SEND_MENU; }, 200)) return {-2};
        // Plays the player's part in the submenu: it is marked closed, with one bit for each
        // letter handed over. A mask of 0x3 hands over mailbox letters 0 and 1.
        play()->submenu.menu_kind = 0;
        play()->submenu.open_flag = 0;
        play()->submenu.sent_mail_bits = (s16)mask;
        return run_talk(c);
    }
};

}  // namespace

TEST_F(PostClerk, ConstructedAsTheProfileSays) {
    EXPECT_EQ(actor_profile_28.id, 28);
    EXPECT_EQ(actor_profile_28.part, ACTOR_PART_NPC);
    EXPECT_EQ(actor_profile_28.flags, 0u);
    EXPECT_EQ(actor_profile_28.name, aPG_DAY_NPC_ID);
    EXPECT_EQ(actor_profile_28.class_size, 5400u);
    Npc_Post_Girl* c = make_clerk();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->npc.actor.world.position.x, -20.0f);
    EXPECT_EQ(c->npc.actor.talk_distance, 85.0f);
    EXPECT_EQ(c->variant, 0);
    EXPECT_NE(c->letter_buffer, nullptr);
    // The card functions work on this buffer, and it has to start on a 32-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c->letter_buffer) % 32, 0u);
    EXPECT_EQ(c->setup_action, aPG_setupAction);
    remove(c);
    Npc_Post_Girl* night = make_clerk(aPG_NIGHT_NPC_ID);
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->variant, 1);
    remove(night);
}

TEST_F(PostClerk, GreetingByStatusAndClerk) {
    // The status adds 1 when five or more letters are kept and 2 when there is a loan to repay.
    // Seven letters and a loan give 3, while a loan during the first job adds nothing.
    struct Case {
        const char* what;
        u16 id;
        s32 kept;      // letters taken since the last delivery
        u32 loan;
        bool first_job;
        s32 msg;
        u8 status;
    } cases[] = {
        {"nothing", aPG_DAY_NPC_ID, 0, 0, false, 12755, 0},
        {"night, nothing", aPG_NIGHT_NPC_ID, 0, 0, false, 12756, 0},
        {"four kept", aPG_DAY_NPC_ID, 4, 0, false, 12755, 0},
        {"five kept", aPG_DAY_NPC_ID, 5, 0, false, 12753, 1},
        {"night, five kept", aPG_NIGHT_NPC_ID, 5, 0, false, 12754, 1},
        {"loan", aPG_DAY_NPC_ID, 0, 1234567, false, 2225, 2},
        {"loan, full", aPG_DAY_NPC_ID, 7, 98000, false, 2221, 3},
        {"loan in the first job", aPG_DAY_NPC_ID, 0, 98000, true, 12755, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Save_Get(post_office).other_mail_sum = (u16)k.kept;
        me().loan = k.loan;
        // The first-job flag is set or cleared for each case, since it would otherwise carry over
        // from the one before.
        if (k.first_job) mEv_SetFirstJob();
        else mEv_UnSetFirstJob();
        // A new clerk for each case, made after the save data is in place, so that her greeting is
        // worked out from this case's values.
        Npc_Post_Girl* c = make_clerk(k.id);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(begin_talk(c));
        EXPECT_EQ(mMsg_Get_msg_num(w_), k.msg);
        EXPECT_EQ(c->post_status, k.status);
        EXPECT_EQ(c->talk_action, aPG_ASK_FOR_BUSINESS);
        remove(c);
    }
    mEv_UnSetFirstJob();
}

// Letters handed over at the counter: a reaction per letter in bit order,
// the status recomputed after each acceptance, the talk's lines after.
TEST_F(PostClerk, LettersHandedOverAndTheReactionsToThem) {
    const Animal_personal_id kiki = anm_of(0xE001, "Kiki  ");
    const Animal_personal_id gone = anm_of(0xE002, "Gone  ");
    struct Case {
        const char* what;
        s32 kept;                    // taken since the last delivery
        s32 bob_mailbox;             // letters already in Bob's mailbox
        std::vector<int> to;         // per pocket letter: 0 Bob, 1 Kiki (in town), 2 a villager who left
        u16 mask;
        std::vector<s32> lines;      // the talk's messages from the reaction on
        s32 reaction;
        std::vector<bool> still_carried;
        bool delivery_ordered;
    } cases[] = {
        {"three letters, four taken: the first fills the office", 4, 0, {0, 0, 0}, 0x7,
         {7137, 7139, 2235}, 9, {false, true, true}, true},
        {"one to a full mailbox, one to a villager", 0, 10, {0, 1}, 0x3, {7137, 7141, 2237}, 7, {true, false}, false},
        {"one to a villager who left", 0, 0, {2}, 0x1, {2273, 11740, 2237}, 3, {true}, false},
        {"one to Bob with nine in his box and one waiting", 0, 9, {0, 0}, 0x2, {7127, 11742, 2237}, 5,
         {true, true}, false},
        {"two accepted", 0, 0, {0, 1, 0}, 0x3, {2233, 2237}, 2, {false, false, true}, false},
        {"nothing handed over", 0, 0, {0}, 0x0, {2275}, 0, {true}, false},
    };
    Save_Get(animals)[0].id = kiki;
    // In the first case four letters are already kept, so accepting letter 0 makes five and the
    // office is full. Letters 1 and 2 of mask 0x7 are then handed back with 7137 and 7139, and a
    // delivery is ordered.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts with an empty office, and the kept count is set afterwards because this
        // call would wipe it.
        mPO_post_office_init();
        Save_Get(post_office).other_mail_sum = (u16)k.kept;
        Home_info& bob = Save_Get(homes)[mHS_get_arrange_idx(1)];
        mMl_clear_mail_box(bob.mailbox, MAIL_BOX_NUM);
        for (s32 i = 0; i < k.bob_mailbox; i++) bob.mailbox[i].type = 0;
        mMl_clear_mail_box(me().mailbox, MAIL_BOX_NUM);
        // One more letter for Bob is left waiting at the office. Nine in his box and one waiting
        // make ten, so the next is refused although the box itself still has a place, and the
        // reaction is 5 rather than the 7 of a full box.
        if (k.bob_mailbox == 9) {
            Mail waiting = letter_to(Save_Get(private_info)[1].personal_id);
            ASSERT_EQ(mPO_receipt_proc(&waiting, 0), 1);
        }
        // Letters fill the mailbox from place 0, so the position in the list is also the letter's
        // bit in the mask.
        for (size_t i = 0; i < k.to.size(); i++)
            me().mailbox[i] = k.to[i] == 0   ? letter_to(Save_Get(private_info)[1].personal_id)
                              : k.to[i] == 1 ? letter_to_villager(kiki)
                                             : letter_to_villager(gone);
        Npc_Post_Girl* c = make_clerk();
        ASSERT_NE(c, nullptr);
        const std::vector<s32> seen = send(c, k.mask);
        EXPECT_EQ(c->receipt_reaction, k.reaction);
        // The lines in their order (others may come between).
        size_t at = 0;
        // Moves on when the next expected line turns up. The greeting and other lines are passed
        // over, but the expected ones must come in this order to reach the end of the list.
        for (s32 n : seen)
            if (at < k.lines.size() && n == k.lines[at]) at++;
        EXPECT_EQ(at, k.lines.size()) << "seen " << ::testing::PrintToString(seen);
        for (size_t i = 0; i < k.still_carried.size(); i++)
            EXPECT_EQ(me().mailbox[i].type != mMl_TYPE_FREE, k.still_carried[i]) << "letter " << i;
        if (k.reaction == 3) {
            EXPECT_EQ(std::string((const char*)w_->free_str[0].str, 6), "Gone  ") << "the addressee's name";
        }
        remove(c);
        // Read after the clerk has been removed, then cleared so that an order from one case does
        // not count for the next.
        EXPECT_EQ(common_data.post_deliver_now, k.delivery_ordered ? 1 : 0);
        common_data.post_deliver_now = 0;
    }
}

// Without repayment or savings the menu's second entry is the card service.
TEST_F(PostClerk, BelowStatusTwoTheSecondEntryIsTheCardService) {
    common_data.player_no = 4;  // a visitor: the card service refuses him
    Npc_Post_Girl* c = make_clerk();
    ASSERT_NE(c, nullptr);
    // There is no loan, so the status is 0 and entry 1 of the menu leads to the card service
    // rather than to the repayment.
    ASSERT_TRUE(begin_talk(c));
    ASSERT_TRUE(answer(1));
    EXPECT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 7123; }, 300)) << mMsg_Get_msg_num(w_);
    remove(c);
    common_data.player_no = 0;
}

// The clerk compares the loan after the menu with the amount she noted before it. From 5000, an
// unchanged loan gives 2277, 1000 gives 2261, and 0 gives 2263 with payment kind 2 and a status
// back at 0.
TEST_F(PostClerk, RepayingTheWholeLoanOrNothing) {
    struct Case {
        const char* what;
        u32 loan_after;
        s32 line;
        u8 payment_kind;
        u8 status_after;
    } cases[] = {
        {"nothing paid", 5000, 2277, 0, 2},
        {"part paid", 1000, 2261, 0, 2},
        {"all paid", 0, 2263, 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set before the clerk is made and again for each case, since the previous one changed it.
        me().loan = 5000;
        common_data.payment_demo_pending = 0;
        Npc_Post_Girl* c = make_clerk();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->savings_open, 0);
        ASSERT_TRUE(begin_talk(c));
        ASSERT_EQ(c->post_status, aPG_STATUS_LOAN);
        ASSERT_TRUE(answer(1));
        std::vector<s32> states;
        ASSERT_TRUE(press_until(
            [&] {
                // Packs state and message into one number for the failure text: state 12 with
                // message 2259 would read 1202259. A pair is added when it differs from the last
                // one.
                if (states.empty() || states.back() != c->talk_action * 100000 + mMsg_Get_msg_num(w_))
                    states.push_back(c->talk_action * 100000 + mMsg_Get_msg_num(w_));
                return c->talk_action == aPG_REPAY_MENU;
            },
            300))
            << ::testing::PrintToString(states);
        EXPECT_EQ(c->loan_before_repay, 5000u);
        // Has to follow the check above. If the loan changed before the menu state was reached,
        // the noted amount would already be the new one and no payment would be seen.
        me().loan = k.loan_after;
        play()->submenu.menu_kind = 0;
        play()->submenu.open_flag = 0;
        // Stops as soon as she asks for business again, because the talk does not end by itself
        // after a repayment.
        const std::vector<s32> seen = run_talk(c, aPG_ASK_FOR_BUSINESS, 400);
        EXPECT_NE(std::find(seen.begin(), seen.end(), k.line), seen.end()) << ::testing::PrintToString(seen);
        EXPECT_EQ(c->talk_action, aPG_ASK_FOR_BUSINESS);
        EXPECT_EQ(c->post_status, k.status_after) << "no savings either: decided when she was made";
        EXPECT_EQ(common_data.payment_demo_pending, k.payment_kind);
        remove(c);
    }
}

// The music item goes with the line that tells of it, and only then.
TEST_F(PostClerk, MusicPresentOnlyInTheTalkThatTellsOfIt) {
    CLIP(CLIP_APRILFOOL) = &Fool::clip;
    // The round with the April fool line comes first. It shows 15280, so the item must stay with
    // her and out of the pockets. In the second round she says 627 and hands it over.
    for (s32 fool : {1, 0}) {
        SCOPED_TRACE(fool);
        Fool::due = fool;
        // The same two bits are set in the town's offer and in the player's own record, and again
        // for each round because giving a present may change them.
        Save_Get(music_live_offer) = 1 << 3 | 1 << 4;
        me().music_live_version = 1 << 3 | 1 << 4;
        // Empty pockets leave room for the item and make sure that finding it later means it was
        // given in this round.
        std::memset(me().pockets, 0, sizeof(me().pockets));
        Npc_Post_Girl* c = make_clerk();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->present_music, 0);
        const u16 music = c->present_music;
        ASSERT_TRUE(begin_talk(c));
        EXPECT_EQ(mMsg_Get_msg_num(w_), fool ? 15280 : 627);
        run_talk(c);
        EXPECT_EQ(mPr_GetPossessionItemIdx(&me(), music) >= 0, fool == 0);
        EXPECT_EQ(c->present_music != 0, fool == 1) << "kept for a later talk";
        remove(c);
    }
    // The night clerk's present line is 628.
    Fool::due = 0;
    // The offer is not set up again here, so the night clerk's present depends on what the two
    // rounds above leave behind.
    Npc_Post_Girl* n = make_clerk(aPG_NIGHT_NPC_ID);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->present_music, 0);
    ASSERT_TRUE(begin_talk(n));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 628);
    remove(n);
}
