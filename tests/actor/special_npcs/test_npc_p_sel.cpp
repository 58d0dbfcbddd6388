// The new-town host: the room set-up and the first call after 440 frames on
// the real engine, the options conversation as a table of answers, the
// guitar picked up after 600 frames of hesitation, the fade against a
// single-precision model, and the new town's card write with its success,
// busy and failure answers.
#include "special_npc_scene.h"

#include "actor/special_npcs/ac_npc_p_sel.h"
#include "actor/special_npcs/ac_npc_p_sel_common.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "frame/m_play.h"
#include "message/m_txt.h"
#include "pi_test.h"
#include "player_records/m_private.h"
#include "sdk/os.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"

#include <sstream>
#include <string>
#include <vector>

using namespace special_npc_test;

namespace {

std::vector<s32> g_card_answers;
s32 g_card_calls = 0;
s32 g_card_args[3];
s32 scripted_game_start(s32 player_no, s32 card_idx, s32 cond, s32* slot) {
    g_card_args[0] = player_no;
    g_card_args[1] = card_idx;
    g_card_args[2] = cond;
    *slot = 0;
    const s32 n = g_card_calls++;
    return n < (s32)g_card_answers.size() ? g_card_answers[n] : g_card_answers.back();
}

class NewTownHost : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        messages_ = {{aNPS_MSG_NEW, {text("Hello")}}, {aNPS_MSG_SAVED, {text("Again")}}};
        SpecialNpcScene::SetUp();
        add_special(aNPS_PROFILE_ID, aNPS_NPC_ID, actor_profile_101);
        g_card_answers = {0};
        g_card_calls = 0;
        aPSel_steps.init_game_start = scripted_game_start;
    }
    void TearDown() override {
        aPSel_reset_steps();
        common_data.event.kanji_override = 0;
        SpecialNpcScene::TearDown();
    }
    Npc_P_Sel* spawn_host() { return reinterpret_cast<Npc_P_Sel*>(spawn(aNPS_PROFILE_ID, aNPS_NPC_ID, 0, 30)); }
    // The window at a continue point with choice c taken; `answered` writes
    // the order a choice message sets.
    void answer(s32 c, bool answered) {
        w_->main_index = 2;
        w_->at_continue = 1;
        w_->choice.chose_num = c;
        mDemo_Set_OrderValue(4, 9, answered ? 1 : 0);
    }
};

TEST_F(NewTownHost, HoldsTheHiddenPlayerAndCallsAfter440Frames) {
    OSSetSoundMode(0);  // mono
    Save_Set(sound_option, 0);
    Npc_P_Sel* h = spawn_host();
    ASSERT_NE(h, nullptr);
    EXPECT_NE(player_->flags & ACTOR_STATE_INVISIBLE, 0u);
    EXPECT_EQ(Save_Get(sound_option), 1);
    EXPECT_EQ(Save_Get(voice_option), 0);
    EXPECT_EQ(common_data.event.kanji_override, 1);
    EXPECT_EQ(mFont_kanji_override_level, 0);
    EXPECT_EQ(h->npc.talk_act, 9);
    s32 frames = 0;
    while (frames < 460 && h->npc.talk_request_proc == nullptr) {
        frame();
        frames++;
    }
    EXPECT_GE(frames, aNPS_FIRST_CALL);
    EXPECT_LE(frames, aNPS_FIRST_CALL + 3);
    EXPECT_EQ(h->npc.talk_request_proc, aNPS_talk_request);
    // Gone: the text layer takes the player's own level again.
    Actor_delete(&h->npc.actor);
    frame();
    EXPECT_EQ(common_data.event.kanji_override, 0);
}

// The room's actor list places him without a name: he is known by his
// kind's id, so he lives, talks and is refused a twin. His talk asks the
// window to idle before it opens; the idle at the end starts the game.
TEST_F(NewTownHost, PlacedWithoutANameTalksToTheEndAndStarts) {
    Npc_P_Sel* h = reinterpret_cast<Npc_P_Sel*>(spawn(aNPS_PROFILE_ID, 0, 0, 30));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->npc.actor.fg_name, aNPS_NPC_ID);
    Actor* twin = make(aNPS_PROFILE_ID, 0, -1, -1, 0.0f, 60.0f);
    frame();
    EXPECT_FALSE(twin != nullptr && alive(twin)) << "a second host is refused";
    // The recording player lets him speak and is ready at once.
    mPlib_fake_force_speak_actor = &h->npc.actor;
    ASSERT_TRUE(until([&] { return mDemo_Check(aNS_DEMO_SPEAK, &h->npc.actor) != 0; }, aNPS_FIRST_CALL + 10));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == aNPS_MSG_NEW; }, 80));
    EXPECT_TRUE(alive(&h->npc.actor));
    ASSERT_TRUE(press_until([&] { return h->start_requested == 1; }, 200));
    EXPECT_EQ(h->countdown, aNPS_START_DELAY);
}

// A whole conversation, one answer a row: (state, choice, answered) ->
// the state after it.
TEST_F(NewTownHost, OptionsConversation) {
    Npc_P_Sel* h = spawn_host();
    ASSERT_NE(h, nullptr);
    Actor* a = &h->npc.actor;
    struct Step {
        s32 choice;
        bool answered;
        s32 next;
    };
    struct Path {
        const char* name;
        std::vector<Step> steps;
        u8 vibration_off, sound, voice;
        s32 kanji;
    };
    const Path paths[] = {
        {"decline", {{0, false, aNPS_TALK_END}}, 0, 1, 0, 0},
        {"stray answer waits", {{2, false, 0}, {0, false, aNPS_TALK_END}}, 0, 1, 0, 0},
        {"all first answers",
         {{1, false, 5}, {0, false, 5}, {0, true, 1}, {0, true, 2}, {0, true, 3}, {0, false, 6}, {0, true, 4},
          {0, true, aNPS_TALK_END}},
         0, 0, 0, 5},
        {"voice again, then all again",
         {{1, false, 5}, {1, true, 1}, {2, true, 2}, {2, true, 3}, {1, false, 2}, {1, true, 3}, {0, false, 6},
          {2, true, 4}, {1, true, 5}, {1, true, 1}, {1, true, 2}, {4, true, 3}, {0, false, 6}, {5, true, 4},
          {0, true, aNPS_TALK_END}},
         1, 1, 0, 0},
        // Stray answers: the sound and voice fall back to the first option;
        // a kanji answer outside 0-5 keeps the level.
        {"stray kanji keeps the level",
         {{1, false, 5}, {0, true, 1}, {7, true, 2}, {9, true, 3}, {0, false, 6}, {3, true, 4}, {1, true, 5},
          {0, true, 1}, {0, true, 2}, {0, true, 3}, {0, false, 6}, {6, true, 4}, {0, true, aNPS_TALK_END}},
         0, 0, 0, 2},
    };
    for (const Path& p : paths) {
        Save_Set(vibration_off, 0);
        Save_Set(sound_option, 1);
        Save_Set(voice_option, 0);
        mFont_kanji_override_level = 0;
        aNPS_change_talk_proc(a, aNPS_TALK_CHK_SETUP_SOUND);
        for (const Step& s : p.steps) {
            answer(s.choice, s.answered);
            h->talk_process(a, play());
            EXPECT_EQ(h->talk_action, s.next) << p.name << " choice " << s.choice;
            if (s.answered) { EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0) << p.name; }
        }
        EXPECT_EQ(Save_Get(vibration_off), p.vibration_off) << p.name;
        EXPECT_EQ(Save_Get(sound_option), p.sound) << p.name;
        EXPECT_EQ(Save_Get(voice_option), p.voice) << p.name;
        EXPECT_EQ(mFont_kanji_override_level, p.kanji) << p.name;
    }
    // The sound question tells the OS layer mono only for option 1.
    for (s32 c : {0, 1, 2}) {
        aNPS_change_talk_proc(a, aNPS_TALK_SETUP_SOUND);
        answer(c, true);
        h->talk_process(a, play());
        EXPECT_EQ(OSGetSoundMode(), c == 1 ? 0u : 1u) << c;
    }
    // Unanswered option questions wait.
    for (s32 state : {aNPS_TALK_SETUP_YURE, aNPS_TALK_SETUP_SOUND, aNPS_TALK_SETUP_VOICE, aNPS_TALK_KANJI_LV}) {
        aNPS_change_talk_proc(a, state);
        answer(1, false);
        h->talk_process(a, play());
        EXPECT_EQ(h->talk_action, state);
    }
}

TEST_F(NewTownHost, GuitarAfterTenSecondsOfWaitingAndTheEndOfTheTalk) {
    Npc_P_Sel* h = spawn_host();
    ASSERT_NE(h, nullptr);
    Actor* a = &h->npc.actor;
    aNPS_change_talk_proc(a, aNPS_TALK_END);
    w_->main_index = 2;  // the text shows
    h->npc.anime_no = 0;
    h->idle_count = 598;
    mDemo_Set_OrderValue(4, 0, 0);
    EXPECT_EQ(aNPS_talk_end_chk(a, play()), 0);
    EXPECT_EQ(h->idle_count, 599);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 0), 0);
    EXPECT_EQ(aNPS_talk_end_chk(a, play()), 0);
    EXPECT_EQ(h->idle_count, 600);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 0), aNPS_ORDER_GUITAR);
    aNPS_talk_end_chk(a, play());
    EXPECT_EQ(h->idle_count, 600);  // no further
    // An answer: the window leaves its normal state, the count restarts
    // and the guitar goes down.
    h->npc.anime_no = aNPS_GUITAR_ANIME;
    mDemo_Set_OrderValue(4, 0, 0);
    w_->main_index = 1;
    aNPS_talk_end_chk(a, play());
    EXPECT_EQ(h->idle_count, 0);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 0), aNPS_ORDER_PUT_DOWN);
    // The text ran out: the start is under way.
    play()->fade_color = 0x000000FF;
    w_->main_index = 8;
    EXPECT_EQ(aNPS_talk_end_chk(a, play()), 1);
    EXPECT_EQ(h->start_requested, 1);
    EXPECT_EQ(h->countdown, aNPS_START_DELAY);
    EXPECT_EQ(h->wipe_countdown, aNPS_WIPE_DELAY);
    EXPECT_EQ(play()->fade_color, 0u);
}

// The fade of the last 69 frames against the model, then the card write:
// busy twice, then done.
TEST_F(NewTownHost, FadeThenGameStart) {
    Npc_P_Sel* h = spawn_host();
    ASSERT_NE(h, nullptr);
    Actor* a = &h->npc.actor;
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/host_fade_oracle.py'";
    for (s32 n = aNPS_START_DELAY; n >= 0; n--) cmd << " " << n;
    const pi_test::CommandResult r = pi_test::run_command(cmd.str());
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);

    g_card_answers = {25, 25, 0};
    common_data.now_private = &Save_Get(private_info)[0];
    Save_Get(private_info)[0].kanji_level = 9;
    mFont_kanji_override_level = 3;
    common_data.map_owned = 1;
    common_data.fade_in_wipe_type = 255;
    h->start_requested = 1;
    h->countdown = aNPS_START_DELAY;
    play()->fade_color = 0;
    for (s32 n = aNPS_START_DELAY; n >= 1; n--) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const s32 expected = std::stoi(line.substr(line.find(':') + 1));
        aNPS_think_main_proc(a, play());
        EXPECT_EQ((s32)(play()->fade_color & 0xFF), n > aNPS_FADE_FRAMES ? 0 : expected) << line;
        EXPECT_EQ(aNPS_fade_alpha(n), expected) << line;
    }
    EXPECT_EQ(h->countdown, 0);
    EXPECT_EQ(g_card_calls, 0);
    aNPS_think_main_proc(a, play());
    aNPS_think_main_proc(a, play());
    EXPECT_EQ(h->countdown, 0);
    EXPECT_EQ(common_data.fade_in_wipe_type, 255);
    aNPS_think_main_proc(a, play());
    EXPECT_EQ(g_card_calls, 3);
    EXPECT_EQ(g_card_args[0], 0);
    EXPECT_EQ(g_card_args[1], -1);
    EXPECT_EQ(g_card_args[2], 0);
    EXPECT_EQ(h->countdown, -1);
    EXPECT_EQ(play()->fade_color & 0xFF, 255u);
    EXPECT_EQ(common_data.fade_in_wipe_type, 3);
    EXPECT_EQ(common_data.map_owned, 0);
    EXPECT_EQ(Save_Get(private_info)[0].kanji_level, 3);
    EXPECT_EQ(common_data.door_data.next_scene, 15 + 1);
    aNPS_think_main_proc(a, play());
    EXPECT_EQ(g_card_calls, 3);  // nothing more
}

// A failed card write goes back to the title instead of trying again
// behind a black screen.
TEST_F(NewTownHost, CardErrorReturnsToTheTitle) {
    Npc_P_Sel* h = spawn_host();
    ASSERT_NE(h, nullptr);
    for (s32 code : {7, 13, -1}) {
        g_card_answers = {code};
        g_card_calls = 0;
        play()->change_request = 0;
        common_data.fade_in_wipe_type = 255;
        EXPECT_EQ(aNPS_setup_game_start(play()), 1) << code;
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_TITLE_MUSIC) << code;
        EXPECT_EQ(common_data.fade_in_wipe_type, 255) << code;
        EXPECT_EQ(g_card_calls, 1);
    }
    g_card_answers = {25};
    play()->change_request = 0;
    EXPECT_EQ(aNPS_setup_game_start(play()), 0);
    EXPECT_EQ(play()->change_request, 0);
}

}  // namespace

// The guitar's strumming follows the staff-roll position of the music the
// sequencer plays: 64 frames a bar, held still, the singing dog's song's arm
// parts off; with no tune it plays on with them on.
TEST(NewTownHostGuitar, StrumsToTheMusicsBar) {
    const u8 kept_handle = sou_now_bgm_handle;
    const u16 kept_num = sou_now_bgm_num;
    group_* kept = AG.groups_p[3];
    const group_ kept_record = AG.groups[3];
    // A full ring would drop the commands; start the test's own from empty.
    const u8 kept_send = AG.send_index, kept_run = AG.run_index;
    AG.send_index = AG.write_index;
    AG.run_index = AG.write_index;
    sou_now_bgm_handle = 3;
    sou_now_bgm_num = 43;
    AG.groups_p[3] = &AG.groups[3];
    Na_StaffRollStart(190);
    AG.groups[3].flags |= 1;
    AG.groups[3].tick_count = 192 * 2 + 48;  // a quarter into bar 2 of four beats
    Npc_actor npc{};
    npc.anime_no = aPSel_GUITAR_ANIME;
    // The mute values the move sent to the arm's three sub-tracks.
    auto move_and_arm = [&] {
        const u8 from = AG.write_index;
        aPSel_guitar_move(&npc);
        std::vector<int> arm;
        for (u8 i = from; i != AG.write_index; i++)
            if (AG.port[i].type == 0x08 && AG.port[i].group == 3) arm.push_back(AG.port[i].value.u8_);
        return arm;
    };
    EXPECT_EQ(move_and_arm(), (std::vector<int>{0, 0, 0})) << "strumming: the arm parts off";
    EXPECT_FLOAT_EQ(npc.body_skeleton.frame_ctrl.current, 17.0f);
    EXPECT_FLOAT_EQ(npc.anime_speed, 0.0f);
    AG.groups[3].flags = 0;
    npc.body_skeleton.frame_ctrl.current = 30.0f;
    EXPECT_EQ(move_and_arm(), (std::vector<int>{1, 1, 1})) << "no tune: on";
    EXPECT_FLOAT_EQ(npc.body_skeleton.frame_ctrl.current, 30.0f) << "no tune";
    EXPECT_FLOAT_EQ(npc.anime_speed, 0.5f);
    Na_StaffRollInit();
    AG.groups[3] = kept_record;
    AG.groups_p[3] = kept;
    AG.send_index = kept_send;
    AG.run_index = kept_run;
    sou_now_bgm_num = kept_num;
    sou_now_bgm_handle = kept_handle;
}
