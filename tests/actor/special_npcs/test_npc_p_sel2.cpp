// The player-selection host: messages by looks, the main, options and data
// menus, the choices of players and travellers, the start decision and the
// game start by scripted card answers, doors and arrival settings, the
// town map by state and first-job kind, the clock change over midnight,
// erasing by card answers, and the SD services' outcomes and timing.
#include "special_npc_scene.h"

#include "actor/special_npcs/ac_npc_p_sel2.h"
#include "actor/special_npcs/ac_npc_p_sel_common.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "camera_events/m_event.h"
#include "frame/m_play.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_quest_reserve.h"
#include "villagers/m_post_office.h"
#include "save/m_card_sd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

using namespace special_npc_test;

namespace {

// Scripted layer answers: a queue per step, the last answer repeating.
std::map<std::string, std::vector<s32>> g_script;
std::map<std::string, s32> g_calls;
s32 next_answer(const char* step) {
    std::vector<s32>& q = g_script[step];
    const s32 n = g_calls[step]++;
    if (q.empty()) return 0;
    return n < (s32)q.size() ? q[n] : q.back();
}
s32 g_start_args[3];
s32 s_game_start(s32 p, s32 c, s32 cond, s32* slot) {
    g_start_args[0] = p;
    g_start_args[1] = c;
    g_start_args[2] = cond;
    *slot = 1;
    return next_answer("start");
}
s32 s_erase_land(s32* slot) {
    *slot = 0;
    return next_answer("erase_land");
}
s32 s_save_erase(s32* slot) {
    *slot = 1;
    return next_answer("save_erase");
}
s32 s_erase_passport(s32) { return next_answer("erase_passport"); }
s32 s_check_passport(void) { return next_answer("passport"); }
s32 s_broken(s32) { return next_answer("broken"); }
s32 s_player_num(void) { return next_answer("card_num"); }
s32 s_name(u8* name, s32 row) {
    std::memcpy(name, "TRAVL ", 6);
    name[5] = (u8)('0' + row);
    return next_answer("name") == 0 ? 1 : 0;
}
s32 s_native(s32) { return next_answer("native"); }
s32 s_sd2(s32* slot, s32* sd) {
    *slot = 0;
    *sd = 1;
    return next_answer("sd");
}
s32 s_sd_rep(s32* slot, s32* sd, s32) { return s_sd2(slot, sd); }
s32 s_sd_check(s32* slot, s32* sd) {
    *slot = 1;
    *sd = 1;
    return next_answer("sd_check");
}
s32 s_sd0(void) { return next_answer("sd"); }
s32 s_remove_town(const u8*) { return next_answer("sd"); }
s32 s_next_town(u8* name, s32* cursor) {
    std::memcpy(name, "TOWN    ", 8);
    const s32 r = next_answer("next_town");
    if (r == 0) *cursor = g_script["cursor"].empty() ? *cursor + 1 : g_script["cursor"][0];
    return r;
}

class SelectionHost : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        open_messages_ = true;
        SpecialNpcScene::SetUp();
        common_data.now_private = nullptr;  // no player is in yet; a test that needs one sets it
        add_special(aNPS2_PROFILE_ID, aNPS2_NPC_ID, actor_profile_102);
        g_script.clear();
        g_calls.clear();
        aPSel_steps.init_game_start = s_game_start;
        aPSel_steps.erase_land = s_erase_land;
        aPSel_steps.save_erase_player = s_save_erase;
        aPSel_steps.erase_passport = s_erase_passport;
        aPSel_steps.check_passport = s_check_passport;
        aPSel_steps.check_broken_passport = s_broken;
        aPSel_steps.card_player_num = s_player_num;
        aPSel_steps.card_player_name = s_name;
        aPSel_steps.card_player_native = s_native;
        aPSel_steps.sd_save = s_sd2;
        aPSel_steps.sd_save_pileup = s_sd2;
        aPSel_steps.sd_abandon = s_sd2;
        aPSel_steps.sd_repayment = s_sd_rep;
        aPSel_steps.sd_check_reten = s_sd_check;
        aPSel_steps.sd_remove_towns = s_sd0;
        aPSel_steps.sd_remove_photos = s_sd0;
        aPSel_steps.sd_remove_town = s_remove_town;
        aPSel_steps.sd_next_town = s_next_town;
        aPSel_steps.sd_make_directory = s_sd0;
        set_players(2);
        h_ = reinterpret_cast<Npc_P_Sel2*>(spawn(aNPS2_PROFILE_ID, aNPS2_NPC_ID, 0, 30));
        ASSERT_NE(h_, nullptr);
        a_ = &h_->npc.actor;
        for (s32 g = 0; g < 6; g++) h_->msg_base[g] = 1000 * (g + 1);  // codes readable in messages
    }
    void TearDown() override {
        aPSel_reset_steps();
        common_data.event.kanji_override = 0;
        Save_Set(castoff_flag, 0);
        SpecialNpcScene::TearDown();
    }
    // n living players in records 0..n-1, all at home.
    void set_players(s32 n) {
        for (s32 i = 0; i < PLAYER_NUM; i++) {
            Private_info& p = Save_Get(private_info)[i];
            mPr_ClearPersonalID(&p.personal_id);
            if (i < n) {
                std::memcpy(p.personal_id.player_name, "PLAYR ", 6);
                p.personal_id.player_name[5] = (u8)('A' + i);
                std::memcpy(p.personal_id.land_name, "AB    ", 6);
                p.personal_id.land_id = 0x3021;
                p.personal_id.player_id = (u16)(0xF000 | i);
                p.in_town = 1;
                p.kanji_level = 4;
            }
        }
        if (h_ != nullptr) h_->player_sum = n;
    }
    // The window at a continue point, choice c, and the order value v.
    void answer(s32 c, s32 v) {
        w_->main_index = 2;
        w_->at_continue = 1;
        w_->choice.chose_num = c;
        mDemo_Set_OrderValue(4, 9, (u16)v);
    }
    void go(s32 state) { aNPS2_change_talk_proc(a_, play(), state); }
    void step() { h_->talk_process(a_, play()); }
    s32 msg() const { return w_->continue_msg_num; }
    s32 code(s32 k) { return aNPS2_make_msg(a_, k); }

    Npc_P_Sel2* h_ = nullptr;
    Actor* a_ = nullptr;
};

TEST_F(SelectionHost, MessagesByLooks) {
    Animal_info animal{};
    animal.id.looks = 3;
    h_->npc.animal_info = &animal;
    aNPS2_set_msg_base(a_);
    EXPECT_EQ(code(0), 5226);
    EXPECT_EQ(code(3), 5229);
    EXPECT_EQ(code(32), 5258);
    EXPECT_EQ(code(107), 14867);
    EXPECT_EQ(code(201), 9659);
    EXPECT_EQ(code(300), 9895);
    EXPECT_EQ(code(499), 292 + 99);
    EXPECT_EQ(code(500), 20749);
    EXPECT_EQ(code(517), 20766);
    animal.id.looks = 0;
    aNPS2_set_msg_base(a_);
    EXPECT_EQ(code(99), 5205);
    EXPECT_EQ(code(100), 14830);
    h_->npc.animal_info = nullptr;
}

// In the running engine the host calls the player by itself once its first
// idle loop has played, and its talk opens on the main menu.
TEST_F(SelectionHost, CallsThePlayerOnceItsFirstWaitHasEnded) {
    mPlib_fake_force_speak_actor = a_;
    // One loop of the rig's idle (four frames at half speed) and the
    // request's frame: the call comes on frame 8, a second loop would put
    // it at 14.
    const auto speaking = [&] { return mDemo_Check(aNS_DEMO_SPEAK, a_) != 0; };
    EXPECT_FALSE(until(speaking, 5));
    ASSERT_TRUE(until(speaking, 5));
    ASSERT_TRUE(until([&] { return h_->talk_action == aNPS2_MAIN_MENU; }, 60));
    EXPECT_EQ(h_->talk_done, 0);
}

TEST_F(SelectionHost, ConstructionTakesTheLowestKanjiLevel) {
    EXPECT_EQ(h_->player_sum, 2);
    EXPECT_EQ(common_data.event.kanji_override, 1);
    EXPECT_EQ(mFont_kanji_override_level, 4);
    EXPECT_NE(player_->flags & ACTOR_STATE_INVISIBLE, 0u);
    Save_Get(private_info)[1].kanji_level = 2;
    EXPECT_EQ(aNPS2_get_common_kanji_level(), 2);
    set_players(0);
    EXPECT_EQ(aNPS2_get_common_kanji_level(), 5);
}

// Main, options and data menus: (state, choice, order, cast off, players)
// -> state and message code.
TEST_F(SelectionHost, MenuTable) {
    struct Case {
        s32 state, choice, order;
        bool cast_off;
        s32 players;
        s32 next, msg;  // msg -1: none set
    } cases[] = {
        {4, 1, 1, false, 2, 5, 3},      {4, 2, 1, false, 2, 6, 32},    {4, 3, 1, false, 2, 4, -1},
        {4, 1, 0, false, 2, 4, -1},     {5, 0, 3, false, 2, 16, -1},   {5, 0, 3, true, 2, 4, 109},
        {5, 1, 3, false, 2, 1, -1},     {5, 2, 3, false, 2, 0, -1},    {5, 3, 3, false, 2, 38, -1},
        {5, 4, 3, false, 2, 4, -1},     {5, 1, 2, false, 2, 5, -1},    {6, 1, 3, false, 2, 4, 212},
        {6, 1, 3, true, 2, 31, 500},    {6, 2, 3, true, 2, 4, 402},    {6, 2, 3, false, 1, 4, 25},
        {6, 2, 3, false, 2, 9, 7},      {6, 2, 3, false, 3, 9, 7},     {6, 2, 3, false, 4, 11, 7},
        {6, 3, 3, false, 2, 7, 13},     {6, 4, 3, false, 2, 39, 300},  {6, 5, 3, false, 2, 4, -1},
        {6, 0, 3, false, 2, 28, 201},   {6, 0, 3, true, 2, 28, -1},    {6, 6, 3, false, 2, 6, -1},
    };
    for (const Case& c : cases) {
        Save_Set(castoff_flag, c.cast_off ? 1 : 0);
        set_players(c.players);
        go(c.state);
        w_->continue_msg_num = -1;
        h_->host_flags = 0;
        answer(c.choice, c.order);
        step();
        const std::string what = std::to_string(c.state) + " c" + std::to_string(c.choice) +
                                 (c.cast_off ? " cast off" : "") + " players " + std::to_string(c.players);
        EXPECT_EQ(h_->talk_action, c.next) << what;
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << what;
        if (c.state == 6 && c.choice == 0) { EXPECT_EQ(h_->host_flags & aNPS2_FLAG_SD_FRESH, aNPS2_FLAG_SD_FRESH); }
        if (c.state == 6 && c.choice == 2 && c.players == 1 && !c.cast_off) { EXPECT_EQ(common_data.player_no, 0); }
    }
}

TEST_F(SelectionHost, KanjiChoiceMarksTheTalk) {
    struct Case {
        s32 choice;
        s32 level;
        u8 flag;
    } cases[] = {{0, 5, 1}, {2, 3, 1}, {5, 0, 1}, {6, 4, 0}, {-1, 4, 0}};
    for (const Case& c : cases) {
        mFont_kanji_override_level = 4;
        h_->host_flags = 0;
        go(38);
        answer(c.choice, 1);
        step();
        EXPECT_EQ(h_->talk_action, 4) << c.choice;
        EXPECT_EQ(mFont_kanji_override_level, c.level) << c.choice;
        EXPECT_EQ(h_->host_flags & aNPS2_FLAG_KANJI_CHOSEN, c.flag) << c.choice;
    }
}

// The start decision by the card's answers: (passport slot, broken,
// travellers, native house, in town, cast off) -> state and message code.
TEST_F(SelectionHost, StartDecisionByCardAnswers) {
    struct Case {
        s32 passport, broken, num, native, in_town;
        bool cast_off;
        s32 next, msg;
    } cases[] = {
        {-1, 0, 0, 0, 1, false, 19, 17},  {-1, 0, 0, 0, 1, true, 19, 108}, {1, 1, 0, 0, 1, false, 13, 101},
        {0, 0, 0, 0, 1, false, 27, 38},   {0, 0, -1, 0, 1, false, 27, 38}, {0, 0, 1, 2, 0, false, 24, 22},
        {0, 0, 1, 4, 0, false, 25, 24},   {0, 0, 1, 1, 1, false, 22, 35},  {0, 0, 1, -1, 1, false, 27, 38},
        {0, 0, 2, 0, 1, false, 20, 17},   {0, 0, 14, 0, 1, false, 20, 17},
    };
    for (const Case& c : cases) {
        Save_Set(castoff_flag, c.cast_off ? 1 : 0);
        set_players(4);
        Save_Get(private_info)[c.native >= 0 && c.native < 4 ? c.native : 0].in_town = (u8)c.in_town;
        g_script = {{"passport", {c.passport}}, {"broken", {c.broken}}, {"card_num", {c.num}},
                    {"native", {c.native}},     {"name", {0}}};
        g_calls.clear();
        w_->continue_msg_num = -1;
        go(4);
        aNPS2_whats_happen_play(a_, play());
        const std::string what = "passport " + std::to_string(c.passport) + " num " + std::to_string(c.num) +
                                 " native " + std::to_string(c.native);
        EXPECT_EQ(h_->talk_action, c.next) << what;
        EXPECT_EQ(msg(), code(c.msg)) << what;
        EXPECT_EQ(h_->card_player_idx, c.passport >= 0 && !c.broken && c.num == 1 ? 0 : -1) << what;
    }
    // A name that cannot be read is no usable traveller.
    g_script = {{"passport", {0}}, {"broken", {0}}, {"card_num", {1}}, {"name", {1}}};
    aNPS2_whats_happen_play(a_, play());
    EXPECT_EQ(h_->talk_action, 27);
    EXPECT_EQ(msg(), code(38));
}

// With no SD card, play passes state 60 without a message of its own and
// reaches the player choice.
TEST_F(SelectionHost, PlayWithoutAnSdCardReachesThePlayerChoice) {
    aPSel_steps.sd_check_reten = mCD_SD_CheckReten_SDmura;
    g_script = {{"passport", {-1}}};
    go(4);
    answer(0, 1);
    w_->continue_msg_num = -1;
    s32 frames = 0;
    while (h_->talk_action == 4 || h_->talk_action == 60) {
        step();
        if (++frames > 400) break;
    }
    EXPECT_EQ(h_->talk_action, 19);
    EXPECT_EQ(msg(), code(17));
    EXPECT_EQ(w_->lock_continue, 0);
    // Other check answers: a town waits, it is this town's, or a card error.
    struct Case {
        s32 check, next, msg;
    } cases[] = {{0, 61, 508}, {27, 64, 209}, {49, 64, 506}, {34, 19, 17}, {28, 19, 17}};
    for (const Case& c : cases) {
        aPSel_steps.sd_check_reten = s_sd_check;
        g_script = {{"passport", {-1}}, {"sd_check", {25, c.check}}};
        g_calls.clear();
        go(60);
        step();
        EXPECT_EQ(h_->talk_action, 60) << c.check;
        EXPECT_EQ(w_->lock_continue, 1);
        step();
        EXPECT_EQ(h_->talk_action, c.next) << c.check;
        EXPECT_EQ(msg(), code(c.msg)) << c.check;
        EXPECT_EQ(w_->lock_continue, 0);
    }
}

TEST_F(SelectionHost, PlayerChoiceListsNamesAndTheNewPlayerEntry) {
    mChoice* cw = mChoice_Get_base_window_p();
    for (s32 n : {1, 3, 4}) {
        set_players(n);
        go(19);
        EXPECT_EQ(cw->count, n < 4 ? n + 1 : 4) << n;
        EXPECT_EQ(std::memcmp(cw->text[0], "PLAYRA", 6), 0);
        if (n < 4) {
            const u8 entry[4] = {0x19, 0xED, 0x24, 0x12};
            EXPECT_EQ(std::memcmp(cw->text[n], entry, 4), 0);
            EXPECT_EQ(cw->len[n], 4);
        }
    }
    // Three players, one of them away.
    set_players(4);
    mPr_ClearPersonalID(&Save_Get(private_info)[1].personal_id);
    h_->player_sum = 3;
    Save_Get(private_info)[2].in_town = 0;
    struct Case {
        s32 choice, order;
        s32 next, msg, player_no;
    } cases[] = {{0, 6, 23, 18, 0}, {1, 6, 21, 29, 2}, {2, 6, 23, 18, 3}, {3, 6, 26, 19, 1}, {3, 5, 19, -1, -1},
                 {4, 6, 19, -1, -1}};
    for (const Case& c : cases) {
        go(19);
        h_->player_no = -1;
        w_->continue_msg_num = -1;
        answer(c.choice, c.order);
        step();
        EXPECT_EQ(h_->talk_action, c.next) << c.choice;
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << c.choice;
        EXPECT_EQ(h_->player_no, c.player_no) << c.choice;
    }
    // The away player: start anyway, or back to the choice.
    go(21);
    answer(0, 7);
    step();
    EXPECT_EQ(h_->talk_action, 23);
    go(21);
    answer(1, 7);
    step();
    EXPECT_EQ(h_->talk_action, 19);
    // A cast-off town takes no new player.
    Save_Set(castoff_flag, 1);
    go(19);
    answer(3, 6);
    step();
    EXPECT_EQ(h_->talk_action, 4);
    EXPECT_EQ(msg(), code(402));
}

// Five travellers: pages at 0, 3, 0; a name taken from the second page is
// traveller 3 + c.
TEST_F(SelectionHost, TravellerPaging) {
    mChoice* cw = mChoice_Get_base_window_p();
    g_script = {{"name", {0}}, {"native", {4}}};
    for (s32 sum = 1; sum <= 14; sum++) {
        h_->card_player_sum = sum;
        h_->card_page_top = 0;
        std::vector<s32> tops;
        for (s32 i = 0; i < 6; i++) {
            go(20);
            tops.push_back(h_->card_page_top);
            if (sum <= 4) {
                EXPECT_EQ(cw->count, sum);
                EXPECT_EQ(h_->card_more_choice, -1);
                break;
            }
            const s32 shown = std::min(3, sum - h_->card_page_top);
            EXPECT_EQ(h_->card_more_choice, shown) << sum;
            EXPECT_EQ(cw->count, shown + 1) << sum;
            EXPECT_EQ(cw->text[0][5], '0' + h_->card_page_top) << sum;
            answer(h_->card_more_choice, 6);
            step();
            EXPECT_EQ(msg(), code(100));
            EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        }
        if (sum == 5) { EXPECT_EQ(tops, (std::vector<s32>{0, 3, 0, 3, 0, 3})); }
        if (sum == 14) { EXPECT_EQ(tops, (std::vector<s32>{0, 3, 6, 9, 12, 0})); }
    }
    h_->card_player_sum = 5;
    h_->card_page_top = 3;
    go(20);
    answer(1, 6);
    step();
    EXPECT_EQ(h_->card_player_idx, 4);
    EXPECT_EQ(h_->talk_action, 25);
    EXPECT_EQ(msg(), code(24));
    // A traveller of this town: away (r 0) or recorded at home (r 2).
    set_players(2);
    for (s32 home : {0, 1}) {
        Save_Get(private_info)[1].in_town = (u8)home;
        g_script = {{"name", {0}}, {"native", {1}}};
        go(20);
        answer(0, 6);
        step();
        EXPECT_EQ(h_->talk_action, home ? 22 : 24) << home;
        EXPECT_EQ(msg(), code(home ? 35 : 22)) << home;
    }
    // A name that cannot be read ends the choice.
    g_script = {{"name", {0, 1}}};
    g_calls.clear();
    h_->card_page_top = 0;
    go(20);
    EXPECT_EQ(h_->talk_action, 27);
    EXPECT_EQ(msg(), code(38));
}

// The game start states by the card's answer.
TEST_F(SelectionHost, GameStartWaitByCardAnswers) {
    // The host's talk is on: its line holds the start until its start point.
    mPlib_fake_force_speak_actor = a_;
    ASSERT_TRUE(until([&] { return mDemo_Check(aNS_DEMO_SPEAK, a_) != 0; }, 20));
    struct Case {
        s32 state, answer;
        s32 next, msg;
        s32 mode;
    } cases[] = {{23, 0, 23, -1, 1}, {24, 0, 24, -1, 3}, {25, 0, 25, -1, 3}, {26, 0, 26, -1, 2},
                 {23, 7, 27, 106, 1}, {26, 7, 27, 106, 2}, {24, 13, 27, 33, 3}, {23, 2, 27, 33, 1}};
    for (const Case& c : cases) {
        set_players(2);
        aNPS2_set_str_ct_player_name(0);
        h_->player_no = 0;
        h_->card_player_idx = -1;
        g_script = {{"start", {25, 25, c.answer}}};
        g_calls.clear();
        go(c.state);
        w_->continue_msg_num = -1;
        w_->lock_continue = 0;
        mDemo_Set_OrderValue(4, 9, 0);
        step();
        EXPECT_EQ(g_calls["start"], 0) << c.state;  // waits for the start point
        mDemo_Set_OrderValue(4, 9, 1);
        step();
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 2);
        EXPECT_EQ(w_->lock_continue, 1);
        step();
        step();
        EXPECT_EQ(g_calls["start"], 3);
        EXPECT_EQ(g_start_args[2], c.mode) << c.state;
        EXPECT_EQ(w_->lock_continue, 0);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
        EXPECT_EQ(h_->talk_action, c.next) << c.state << " " << c.answer;
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << c.state << " " << c.answer;
    }
}

// A talk over before its line reached the start point (hurried through, or
// a line that ends first) still owes the start's write: the write starts at
// once and runs to its answer, and neither the talk's end nor the scene
// change comes before it.
TEST_F(SelectionHost, ATalkOverBeforeTheStartPointStillWritesTheStart) {
    struct Case {
        s32 state;
        std::vector<s32> answers;
        s32 next;
        bool start;
    } cases[] = {{23, {25, 25, 25, 0}, 23, true}, {25, {25, 25, 25, 0}, 25, true}, {26, {25, 25, 25, 2}, 27, false}};
    for (const Case& c : cases) {
        set_players(2);
        h_->player_no = 0;
        h_->card_player_idx = -1;
        h_->start_request = 0;
        h_->talk_done = 0;
        g_script = {{"start", c.answers}};
        g_calls.clear();
        go(c.state);
        mDemo_Set_OrderValue(4, 9, 0);  // the start point never came
        ASSERT_FALSE(mDemo_Check(aNS_DEMO_SPEAK, a_));
        for (s32 f = 0; f < 3; f++) {
            EXPECT_EQ(aNPS2_talk_end_chk(a_, play()), 0) << c.state << " frame " << f;
            EXPECT_EQ(h_->start_request, 0) << c.state << " frame " << f;
            EXPECT_EQ(aNPS2_setup_game_start(a_, play()), 0) << c.state << " frame " << f;
        }
        EXPECT_EQ(aNPS2_talk_end_chk(a_, play()), 1) << c.state;
        EXPECT_EQ(g_calls["start"], 4) << c.state;
        EXPECT_EQ(h_->start_request, c.start ? 1 : 0) << c.state;
        EXPECT_EQ(h_->talk_action, c.next) << c.state;
    }
}

// The host's line may end with an end code, so his talk can be over while a
// card step still answers busy: the talk (and its process) must last until
// the card has answered, and the scene change must wait for it. A value 2
// left by a message in a state without a card step does not hold the talk.
TEST_F(SelectionHost, TheTalkOutlastsACardStepAfterTheWindowHasClosed) {
    struct Case {
        s32 state;
        const char* step;
        std::vector<s32> answers;  // busy three times, then the answer
        s32 next;
        bool start;
    } cases[] = {{23, "start", {25, 25, 25, 0}, 23, true},  {26, "start", {25, 25, 25, 0}, 26, true},
                 {24, "start", {25, 25, 25, 7}, 27, false}, {14, "erase_passport", {0, 0, 0, 1}, -1, false},
                 {15, "save_erase", {25, 25, 25, 0}, -1, false}};
    for (const Case& c : cases) {
        set_players(2);
        h_->player_no = 0;
        h_->card_player_idx = -1;
        h_->passport_slot = 0;
        h_->start_request = 0;
        h_->talk_done = 0;
        g_script = {{c.step, c.answers}};
        g_calls.clear();
        go(c.state);
        mDemo_Set_OrderValue(4, 9, 1);
        ASSERT_FALSE(mDemo_Check(aNS_DEMO_SPEAK, a_));  // the talk's window is gone
        for (s32 f = 0; f < 3; f++) {
            EXPECT_EQ(aNPS2_talk_end_chk(a_, play()), 0) << c.state << " frame " << f;
            EXPECT_EQ(h_->start_request, 0) << c.state << " frame " << f;
            EXPECT_EQ(h_->talk_done, 0) << c.state;
        }
        EXPECT_EQ(aNPS2_talk_end_chk(a_, play()), 1) << c.state;
        EXPECT_EQ(g_calls[c.step], 4) << c.state;  // the card step ran to its answer
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0) << c.state;
        EXPECT_EQ(h_->talk_done, 1) << c.state;
        EXPECT_EQ(h_->start_request, c.start ? 1 : 0) << c.state;
        if (c.next >= 0) { EXPECT_EQ(h_->talk_action, c.next) << c.state; }
    }
    // The erase question with its answer's order value left unread.
    h_->talk_done = 0;
    go(7);
    mDemo_Set_OrderValue(4, 9, 2);
    EXPECT_EQ(aNPS2_talk_end_chk(a_, play()), 1);
    mDemo_Set_OrderValue(4, 9, 0);
}

TEST_F(SelectionHost, ChosenKanjiLevelIsWrittenAtTheStart) {
    set_players(2);
    aNPS2_set_str_ct_player_name(1);
    h_->player_no = 1;
    for (bool chosen : {false, true}) {
        Save_Get(private_info)[1].kanji_level = 4;
        mFont_kanji_override_level = 1;
        h_->host_flags = chosen ? aNPS2_FLAG_KANJI_CHOSEN : 0;
        g_script = {{"start", {0}}};
        go(23);
        mDemo_Set_OrderValue(4, 9, 1);
        step();
        EXPECT_EQ(Save_Get(private_info)[1].kanji_level, chosen ? 1 : 4) << chosen;
    }
}

TEST_F(SelectionHost, DoorsAndArrivalSettings) {
    set_players(2);
    struct Case {
        s32 index, house;
        s32 scene, x, z, direction, door_actor;
        u8 wipe;
    } cases[] = {{0, 0, 7, 2128, 1488, 1, 0x5800, 1}, {0, 1, 7, 2352, 1488, 7, 0x5801, 1},
                 {0, 2, 7, 2128, 1768, 1, 0x5802, 1}, {0, 3, 7, 2352, 1768, 7, 0x5803, 1},
                 {1, 0, 7, 1979, 760, 0, 0, 4},       {2, 0, 7, 1979, 760, 0, 0, 4},
                 {3, 0, 16, 120, 340, 4, 0, 3}};
    for (const Case& c : cases) {
        Save_Set(house_arrange, (u8)(c.house << 2));  // player 1's house in bits 2-3
        aNPS2_set_str_ct_player_name(1);
        h_->player_no = 1;
        common_data.profile_no_a = 260;
        common_data.profile_no_b = 260;
        Door_data d{};
        aNPS2_make_door_data(&d, c.index, a_);
        const std::string what = std::to_string(c.index) + " house " + std::to_string(c.house);
        EXPECT_EQ(d.next_scene, c.scene) << what;
        EXPECT_EQ(d.pos[0], c.x) << what;
        EXPECT_EQ(d.pos[1], 0) << what;
        EXPECT_EQ(d.pos[2], c.z) << what;
        EXPECT_EQ(d.direction, c.direction) << what;
        EXPECT_EQ(d.door_actor, c.door_actor) << what;
        EXPECT_EQ(d.wipe_type, 3) << what;
        EXPECT_EQ(common_data.fade_in_wipe_type, c.wipe) << what;
        EXPECT_EQ(common_data.profile_no_a, c.index == 1 || c.index == 2 ? 23 : 260) << what;
    }
    // The birthday party and the reset visit at home.
    Save_Set(house_arrange, 0);
    common_data.reset_scold_flag = 1;
    Private_info& p = Save_Get(private_info)[1];
    p.state_flags = 0x400;
    common_data.time.now_time.year = 2005;
    Door_data d{};
    common_data.profile_no_b = 260;
    aNPS2_make_door_data(&d, 0, a_);
    EXPECT_EQ(common_data.profile_no_b, 198);
    EXPECT_EQ(p.birthday_card_year, 2005);
    p.state_flags = 0;
    common_data.profile_no_b = 260;
    aNPS2_make_door_data(&d, 0, a_);
    EXPECT_EQ(common_data.profile_no_b, 207);
    EXPECT_EQ(p.present_state, 0);
    common_data.profile_no_b = 260;
    aNPS2_make_door_data(&d, 1, a_);
    EXPECT_EQ(common_data.profile_no_b, 207);
    common_data.reset_scold_flag = 0;
}

// The town map by start state, first-job kind and import flag.
TEST_F(SelectionHost, MapUsableByStateKindAndImport) {
    set_players(2);
    aNPS2_set_str_ct_player_name(0);
    Private_info& p = Save_Get(private_info)[0];
    EXPECT_EQ(aNPS2_map_usable(26), 0);
    EXPECT_EQ(aNPS2_map_usable(24), 1);
    EXPECT_EQ(aNPS2_map_usable(27), 0);
    EXPECT_EQ(aNPS2_map_usable(23), 1);  // not doing the first job
    // Doing the first job: its errand record names the kind.
    Quest_errand* job = &p.errand[0];
    std::memset(job, 0, sizeof *job);
    job->info.type_kind = 1;
    job->pocket_chain = (u8)(2 << 5);
    mEv_SetFirstJob();
    ASSERT_EQ(mEv_CheckFirstJob(), 1);
    for (s32 import_flag = 0; import_flag <= 1; import_flag++) {
        p.converted = (u8)import_flag;
        for (s32 k = 0; k <= 11; k++) {
            job->info.type_kind = (u8)(1 | (k << 2));
            const u8 expected = import_flag ? (k == 0 ? 0 : 1) : ((k <= 3 || k == 10) ? 0 : 1);
            EXPECT_EQ(aNPS2_map_usable(23), expected) << "import " << import_flag << " kind " << k;
        }
    }
    mEv_UnSetFirstJob();
    p.converted = 0;
}

TEST_F(SelectionHost, ClockChangeOverMidnight) {
    struct Case {
        lbRTC_time stamp, now, entered, expected;
        u8 back;
    } cases[] = {
        // Entered at 23:55, started at 00:05 the next day: 10 minutes passed.
        {{0, 55, 23, 9, 0, 3, 2004}, {0, 5, 0, 10, 0, 3, 2004}, {0, 0, 8, 1, 0, 6, 2005}, {0, 10, 8, 1, 0, 6, 2005}, 0},
        // The same day: 1:30:20 passed; the new time lies in the past.
        {{10, 0, 12, 9, 0, 3, 2004}, {30, 30, 13, 9, 0, 3, 2004}, {0, 0, 6, 1, 0, 1, 2003}, {20, 30, 7, 1, 0, 1, 2003}, 1},
        // Seconds borrow over the minute.
        {{50, 59, 23, 31, 0, 12, 2004}, {5, 0, 0, 1, 0, 1, 2005}, {0, 0, 23, 31, 0, 12, 2030}, {15, 0, 23, 31, 0, 12, 2030}, 0},
    };
    for (const Case& c : cases) {
        Save_Set(time_back, 0);
        common_data.time_pending = 1;
        common_data.time_entered_clock = c.stamp;
        common_data.time_entered = c.entered;
        common_data.time.now_time = c.now;
        aNPS2_time_check();
        const lbRTC_time& t = common_data.time.now_time;
        EXPECT_EQ(t.year, c.expected.year);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.min, c.expected.min);
        EXPECT_EQ(t.sec, c.expected.sec);
        EXPECT_EQ(Save_Get(time_back), c.back);
    }
    // Nothing pending: nothing changes.
    common_data.time_pending = 0;
    const lbRTC_time before = common_data.time.now_time;
    common_data.time_entered.year = 1999;
    aNPS2_time_check();
    EXPECT_EQ(std::memcmp(&before, &common_data.time.now_time, sizeof before), 0);
}

// Erasing by the card's answers.
TEST_F(SelectionHost, ErasingByCardAnswers) {
    struct Case {
        s32 state;
        const char* step;
        std::vector<s32> answers;
        s32 next, msg;
    } cases[] = {
        {8, "erase_land", {25, 0}, 27, 15},      {8, "erase_land", {22}, 27, 38},
        {8, "erase_land", {7}, 27, 33},          {15, "save_erase", {25, 0}, 4, -1},
        {15, "save_erase", {22}, 27, 38},        {15, "save_erase", {13}, 27, 33},
        {14, "erase_passport", {0, 1}, 4, 105},  {14, "erase_passport", {-1}, 27, 103},
    };
    for (const Case& c : cases) {
        set_players(3);
        h_->player_no = 2;
        g_script = {{c.step, c.answers}};
        g_calls.clear();
        go(c.state);
        w_->continue_msg_num = -1;
        mDemo_Set_OrderValue(4, 9, 0);
        step();
        EXPECT_EQ(g_calls[c.step], 0);
        mDemo_Set_OrderValue(4, 9, 1);
        for (s32 i = 0; i < 4 && h_->talk_action == c.state; i++) step();
        EXPECT_EQ(h_->talk_action, c.next) << c.state << " " << c.answers.back();
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << c.state << " " << c.answers.back();
        EXPECT_EQ(w_->lock_continue, 0);
        if (c.state == 15) { EXPECT_EQ(h_->player_sum, c.answers.back() == 0 ? 2 : 3); }
    }
}

TEST_F(SelectionHost, PlayerEraseChoices) {
    // Plain choice, three players, the second away.
    set_players(3);
    Save_Get(private_info)[1].in_town = 0;
    struct Case {
        s32 state, choice, order, players;
        s32 next, msg;
    } cases[] = {{9, 0, 4, 3, 10, 8},  {9, 1, 4, 3, 4, 9},   {9, 3, 4, 3, 4, 12},  {9, 0, 3, 3, 9, -1},
                 {11, 0, 4, 4, 10, 8}, {11, 2, 4, 4, 12, 34}, {12, 2, 4, 4, 11, 34}, {12, 3, 4, 4, 4, 12},
                 {12, 1, 4, 4, 10, 8}, {10, 0, 5, 4, 4, -1}, {10, 1, 5, 4, 15, -1}, {7, 0, 2, 4, 4, -1},
                 {7, 1, 2, 4, 8, -1},  {13, 1, 1, 4, 14, -1}, {13, 0, 9, 4, 4, -1}};
    for (const Case& c : cases) {
        set_players(c.players);
        Save_Get(private_info)[1].in_town = 0;
        g_script = {};
        go(c.state);
        h_->player_no = -1;
        w_->continue_msg_num = -1;
        answer(c.choice, c.order);
        if (c.state == 10 && c.choice == 1) h_->player_no = 3;
        step();
        EXPECT_EQ(h_->talk_action, c.next) << c.state << " c" << c.choice;
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << c.state << " c" << c.choice;
    }
    // Page 2's first name is record 2.
    set_players(4);
    go(12);
    answer(0, 4);
    step();
    EXPECT_EQ(h_->player_no, 2);
    EXPECT_EQ(std::memcmp(w_->free_str[1].str, "PLAYRC", 6), 0);
}

TEST_F(SelectionHost, ErasedPlayerLeavesNothingBehind) {
    set_players(2);
    Save_Set(house_arrange, 0x04);  // player 0 in house 0, player 1 in house 1
    for (s32 hs = 0; hs < 2; hs++) Save_Get(homes)[hs].personal_id = Save_Get(private_info)[hs].personal_id;
    Post_office& po = Save_Get(post_office);
    std::memset(&po, 0, sizeof po);
    for (Mail& m : po.keep_mail) m.type = 255;
    // Two letters for the erased player's house, one for the other; a count of 1.
    const s32 to_house[3][2] = {{0, 1}, {3, 1}, {2, 0}};
    for (const auto& t : to_house) {
        Mail& m = po.keep_mail[t[0]];
        m.type = 0;
        m.to.kind = mMl_NAME_PLAYER;
        m.to.personal_id = Save_Get(private_info)[t[1]].personal_id;
    }
    po.keep_mail_sum = 1;
    h_->player_no = 1;
    go(15);
    EXPECT_TRUE(mPr_NullCheckPersonalID(&Save_Get(private_info)[1].personal_id));
    EXPECT_FALSE(mPr_NullCheckPersonalID(&Save_Get(private_info)[0].personal_id));
    EXPECT_EQ(po.keep_mail_sum, 0);
    EXPECT_TRUE(mMl_check_not_used_mail(&po.keep_mail[0]));
    EXPECT_TRUE(mMl_check_not_used_mail(&po.keep_mail[3]));
    EXPECT_FALSE(mMl_check_not_used_mail(&po.keep_mail[2]));
}

// SD outcomes by the layer's answers, each shown no sooner than 112 frames
// after its state began.
TEST_F(SelectionHost, SdOutcomesAfterTheDelay) {
    struct Case {
        s32 state;
        const char* step;
        s32 answer;
        s32 next, msg;
    } cases[] = {
        {30, "sd", 0, 27, -1},   {30, "sd", 7, 27, 106},  {30, "sd", 21, 27, 38},  {30, "sd", 36, 4, 207},
        {30, "sd", 46, 4, 205},  {30, "sd", 34, 4, 206},  {30, "sd", 35, 39, 218}, {30, "sd", 37, 4, 217},
        {30, "sd", 45, 28, 504}, {30, "sd", 51, 4, 510},  {30, "sd", 99, 27, 33},  {37, "sd", 0, 27, -1},
        {37, "sd", 22, 27, 38},  {37, "sd", 5, 27, 33},   {63, "sd", 0, 27, 210},  {63, "sd", 28, 4, 211},
        {63, "sd", 35, 39, 218}, {63, "sd", 99, 4, 206},  {43, "sd", 33, 4, 304},  {43, "sd", 34, 4, 206},
        {43, "sd", 1, 39, 305},  {59, "sd", 0, 39, 401},  {59, "sd", 51, 4, 510},  {59, "sd", 36, 4, 207},
    };
    aPSel_steps.sd_format_wait = s_sd0;
    aPSel_steps.sd_format_start = [] {};
    for (const Case& c : cases) {
        g_script = {{c.step, {c.state == 43 ? 38 : 25, c.answer}}};
        g_calls.clear();
        h_->host_flags = aNPS2_FLAG_SD_FRESH;
        go(c.state);
        w_->continue_msg_num = -1;
        w_->lock_continue = 1;
        if (c.state == 59) h_->bg_delay = aNPS2_BG_DELAY, h_->bg_result = 255;
        if (c.state == 63) h_->bg_delay = aNPS2_BG_DELAY, h_->bg_result = 255;
        s32 frames = 0;
        while (h_->talk_action == c.state && frames < 300) {
            step();
            frames++;
        }
        const std::string what = std::to_string(c.state) + " answer " + std::to_string(c.answer);
        EXPECT_EQ(frames, aNPS2_BG_DELAY) << what;
        EXPECT_EQ(g_calls[c.step], 2) << what;  // busy once, then the answer
        EXPECT_EQ(h_->talk_action, c.next) << what;
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << what;
        EXPECT_EQ(w_->lock_continue, 0) << what;
        if (c.state == 30 && c.answer == 45) { EXPECT_EQ(h_->host_flags & aNPS2_FLAG_SD_FRESH, 0); }
    }
}

// State 33's check: an unknown answer shows 206 and never fetches.
TEST_F(SelectionHost, SdCheckBeforeTheFetch) {
    struct Case {
        s32 answer;
        s32 next, msg;
    } cases[] = {{0, 34, -1}, {27, 34, -1}, {99, 4, 206}, {28, 4, 503}, {47, 4, 502}, {49, 4, 507}, {34, 4, 206}};
    for (const Case& c : cases) {
        g_script = {{"sd_check", {c.answer}}};
        g_calls.clear();
        go(33);
        w_->continue_msg_num = -1;
        s32 frames = 0;
        while (h_->talk_action == 33 && frames < 300) {
            step();
            frames++;
        }
        EXPECT_EQ(frames, aNPS2_BG_DELAY) << c.answer;
        EXPECT_EQ(h_->talk_action, c.next) << c.answer;
        EXPECT_EQ(msg(), c.msg < 0 ? -1 : code(c.msg)) << c.answer;
    }
}

// Deleting chosen towns steps the cursor back after each deletion.
TEST_F(SelectionHost, DeletingChosenTownsStepsBack) {
    h_->sd_village_cursor = 0;
    g_script = {{"next_town", {0}}};
    go(51);
    while (h_->talk_action == 51) step();
    EXPECT_EQ(h_->talk_action, 52);
    EXPECT_EQ(msg(), code(311));
    EXPECT_EQ(h_->sd_village_cursor, 1);
    g_script["sd"] = {0};
    go(54);
    step();
    EXPECT_EQ(h_->sd_village_cursor, 0);
    EXPECT_EQ(h_->talk_action, 50);
    EXPECT_EQ(msg(), code(314));
    // No town at all, or no more.
    for (s32 c0 : {0, 2}) {
        h_->sd_village_cursor = c0;
        g_script = {{"next_town", {0}}, {"cursor", {-1}}};
        g_calls.clear();
        go(51);
        while (h_->talk_action == 51) step();
        EXPECT_EQ(msg(), code(c0 == 0 ? 312 : 319)) << c0;
        EXPECT_EQ(h_->talk_action, 39);
    }
}

}  // namespace

// The birthday party's guest: the best friend who is not sick. A town whose
// only best friend is the sick villager holds no party.
TEST_F(SelectionHost, BirthdayPartyNeedsAGuestWhoIsNotSick) {
    common_data.player_no = 0;
    Private_info& p = Save_Get(private_info)[0];
    common_data.now_private = &p;
    Save_Set(clock_changed, 0);
    const lbRTC_time kept_time = common_data.time.now_time;
    common_data.time.now_time = {0, 0, 10, 12, 2, 5, 2026};
    mEv_ClearPersonalEventFlag(0);  // not on the first job
    p.birthday.month = common_data.time.now_time.month;
    p.birthday.day = common_data.time.now_time.day;
    p.birthday_card_year = 0;
    std::memset(p.pockets, 0, sizeof p.pockets);
    Animal_info* animals = Save_Get(animals);
    const Sick_animal kept_sick = Save_Get(sick_animal);
    std::vector<Animal_info> kept(animals, animals + ANIMAL_NUM_MAX);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) animals[i] = Animal_info{};
    auto befriend = [&](s32 i, u16 npc_id, s8 friendship) {
        animals[i].id.npc_id = npc_id;
        mNpc_ClearAnimalMemory(animals[i].memory, ANIMAL_MEMORY_NUM);
        animals[i].memory[0].player = p.personal_id;
        animals[i].memory[0].friendship = friendship;
    };
    befriend(0, 0xE001, 90);
    Save_Get(sick_animal) = Sick_animal{};
    Save_Get(sick_animal).level = mNpc_SICK_WELL;
    ASSERT_EQ(aNPS2_chk_setup_birthday_demo(), 1) << "a healthy best friend comes";
    EXPECT_EQ(aNPS2_decide_birthday_npc(), 0xE001);

    // The only best friend falls sick: no party.
    Save_Get(sick_animal).id = animals[0].id;
    Save_Get(sick_animal).level = 2;
    EXPECT_EQ(aNPS2_chk_setup_birthday_demo(), 0);

    // Another best friend, less close, comes instead of the sick one.
    befriend(1, 0xE002, 40);
    EXPECT_EQ(aNPS2_chk_setup_birthday_demo(), 1);
    EXPECT_EQ(aNPS2_decide_birthday_npc(), 0xE002);

    std::copy(kept.begin(), kept.end(), animals);
    Save_Get(sick_animal) = kept_sick;
    common_data.time.now_time = kept_time;
    common_data.now_private = nullptr;
}
