// The typed apology (the sixth and ninth unsaved quit): Grumbolt waits under
// the ground in front of the house, pops out when the player walks away or
// tries something, shows a phrase and has the player type it in the line
// editor until it is typed exactly; a rude word earns its own reproach.
#include "ac_npc_majin.h"

#include "ac_npc_special.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_ledit_ovl.h"
#include "submenu/m_submenu.h"

#include <cmath>
#include <cstring>

namespace {

// Keeps a visitor hidden until the player gives a reason, then holds one long talk built around
// the line editor. Row 0, or rows 1 and 2 for the station, do the waiting; pop_out enters row 3,
// which asks for the talk, and row 4 leaves. Within the talk, talk_step points at the current
// stage of a loop: wait for the message's typing point, open the editor, wait for it to close,
// judge the text. talk_end_chk calls that stage until the talk is over. The stages share
// typed_text and phrase_idx in the actor.
Npc_Majin3* mj3(Actor* a) { return reinterpret_cast<Npc_Majin3*>(a); }
Player_actor* player_of(Game_play* p) { return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(p)); }

constexpr u16 kQuietFade = 360;
constexpr f32 kWalkAway = 120.0f;
constexpr s32 kTextLen = 10;
constexpr s32 kOrderTyping = 9;  // the message's typing point in the character's row

const aMJN_spot kSpots[aMJN_SPOT_NUM] = {
    {2180.0f, 1460.0f, 0, 0},      {2300.0f, 1460.0f, 0, 0}, {2180.0f, 1740.0f, 0, 0},
    {2300.0f, 1740.0f, 0, 0},      {2300.0f, 1020.0f, -32768, 1},
};

// Indices at which a rude word's compared length grows by one, from 2.
const s32 kNgLengthSteps[] = {6, 16, 25, 30, 31, -1};

f32 player_distance(Actor* a, Game_play* p) {
    const Player_actor* player = player_of(p);
    // With no player the distance counts as 0, so a missing player is not taken for one who walked
    // away.
    if (player == nullptr) return 0.0f;
    // Measured from his home position, so the result does not depend on where he has moved since.
    const f32 dx = player->actor.world.position.x - a->home.position.x;
    const f32 dz = player->actor.world.position.z - a->home.position.z;
    return std::sqrt(dx * dx + dz * dz);
}

void pop_out(Actor* a, Game_play* p) {
    // He is turned to the player before the row changes, because the change runs call_init and the
    // hole is made there.
    a->shape_info.rot.y = a->world.angle.y = a->player_angle_y;
    aMJN3_setup_think_proc(a, p, 3);
    // The reason has done its work by bringing him out; clearing it keeps it from counting a
    // second time.
    common_data.reset_scold_reason = 0;
}

void hidden_wait(Actor* a, Game_play* p) {
    s32 reason = common_data.reset_scold_reason;
    // A distance of exactly 120 already counts here, whereas hidden_wait_st needs more than 120.
    if (reason == 0 && player_distance(a, p) >= kWalkAway) reason = 2;
    if (reason != 0) pop_out(a, p);
}

void wait_st(Actor* a, Game_play* p) {
    if (aMJN_player_past_station(p)) aMJN3_setup_think_proc(a, p, 2);
}

void hidden_wait_st(Actor* a, Game_play* p) {
    s32 reason = common_data.reset_scold_reason;
    if (reason == 0) {
        const Player_actor* player = player_of(p);
        if (player_distance(a, p) > kWalkAway) {
            reason = 2;
        } else if (player != nullptr) {
            // Walking back north along the path to the station.
            const xyz_t& at = player->actor.world.position;
            if (at.x >= 2280.0f && at.x < 2360.0f && at.z <= aMJN_STATION_Z) reason = 2;
        }
    }
    if (reason != 0) pop_out(a, p);
}

void call_init(Actor* a, Game_play* p) {
    Npc_actor* npc = &mj3(a)->base.npc;
    npc->hide_request = 0;
    npc->wait_anime = npc->talk_anime = 82;
    aMJN_make_hole(a, p, 0, 0);
    aMJN_set_lamp(1);
}

Game_play* live_play() { return reinterpret_cast<Game_play*>(gamePT); }

// ---- the typing loop ----------------------------------------------------------------

void talk_done(Actor*, Game_play*) {}
// Declared ahead because the stages form a ring: each names the next, and a wrong answer leads
// from the last back to the first.
void msg_win_open_wait(Actor* a, Game_play* p);
void menu_close_wait(Actor* a, Game_play* p);
void menu_open_wait(Actor* a, Game_play* p);

void msg_win_close_wait(Actor* a, Game_play*) {
    // The order value stays 0 until the message reaches its typing point, so the window is not
    // closed in the middle of the text.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderTyping) == 0) return;
    aNS_wait_close_init();
    mj3(a)->talk_step = menu_open_wait;
}

void menu_open_wait(Actor* a, Game_play* p) {
    if (!aNS_wait_close() || p == nullptr) return;
    Npc_Majin3* m = mj3(a);
    // The refusal is lifted just before the editor opens, and menu_close_wait sets it again once
    // the editor is done.
    p->submenu_refuse = 0;
    mSM_open_submenu_new(&p->submenu, mSM_OVL_LEDIT, mLE_MODE_RESET, 0, m->typed_text);
    if (p->submenu.menu_kind != mSM_OVL_LEDIT) {
        // Without the editor the player could never type the phrase and the
        // talk would never end: it is taken as typed.
        static bool told = false;
        if (!told) pc_log("[PC] majin3: the line editor did not open; the apology is taken as typed\n");
        told = true;
        mString_Load_StringFromRom(m->typed_text, kTextLen, aMJN3_PHRASE_FIRST + m->phrase_idx);
    }
    // Reset for the next lap. Left non-zero, it would make msg_win_close_wait go on at once after
    // a wrong answer, before the new message had reached its own typing point.
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderTyping, 0);
    m->talk_step = menu_close_wait;
}

void menu_close_wait(Actor* a, Game_play* p) {
    if (p == nullptr || !aNS_wait_menu(p, nullptr, nullptr)) return;
    p->submenu_refuse = 1;
    aNS_wait_reopen_init(false);
    mj3(a)->talk_step = msg_win_open_wait;
}

void msg_win_open_wait(Actor* a, Game_play*) {
    if (!aNS_wait_reopen()) return;
    Npc_Majin3* m = mj3(a);
    const s32 answer = aMJN3_check_word(m->typed_text, m->phrase_idx);
    pc_log("[PC] majin3: answer %d\n", answer);
    // Indexed by the answer itself, so the order here has to follow the values of the aMJN3_ANSWER
    // constants.
    static const s32 kAnswerMsg[3] = {aMJN3_MSG_GOOD, aMJN3_MSG_RUDE, aMJN3_MSG_OTHER};
    mMsg_ChangeMsgData(mMsg_Get_base_window_p(), kAnswerMsg[answer]);
    // Only the right answer ends the loop; a rude or wrong one starts it again with the same
    // phrase, since phrase_idx is not drawn anew.
    m->talk_step = answer == aMJN3_ANSWER_GOOD ? talk_done : msg_win_close_wait;
}

void speak_setup(Actor* a) {
    aNS_set_talk_msg(a, aMJN3_MSG_ASK);
    mj3(a)->talk_step = msg_win_close_wait;
    mDemo_Set_talk_turn(1);
    mBGMPsComp_make_ps_quiet(kQuietFade);
}
void speak_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, a, speak_setup); }

const aMJN_row kRows[5] = {
    {6, hidden_wait, nullptr, nullptr, 0, 0},      {6, wait_st, nullptr, nullptr, 0, 1},
    {6, hidden_wait_st, nullptr, nullptr, 0, 2},   {82, nullptr, call_init, speak_request, 0, 4},
    {83, aMJN_exit, nullptr, nullptr, 0, 4},
};

s32 talk_init(Actor* a, Game_play*) {
    Npc_Majin3* m = mj3(a);
    Npc_actor* npc = &m->base.npc;
    // Returning 0 holds the talk back until animation 82, set by call_init, has reached state 1.
    // The lines below therefore run once he is ready, and the phrase is drawn a single time for
    // the talk.
    if (npc->anime_no != 82 || npc->anime_state != 1) return 0;
    npc->wait_anime = npc->talk_anime = 81;
    m->phrase_idx = (u8)aMJN3_phrase_of(fqrand());
    u8 phrase[kTextLen];
    mString_Load_StringFromRom(phrase, kTextLen, aMJN3_PHRASE_FIRST + m->phrase_idx);
    // Puts the phrase into item string 0 of the message window with its measured length instead of
    // the full ten bytes.
    mMsg_Set_item_str(mMsg_Get_base_window_p(), 0, phrase, mMsg_Get_Length_String(phrase, kTextLen));
    npc->talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}

s32 talk_end_chk(Actor* a, Game_play* p) {
    Npc_Majin3* m = mj3(a);
    // The stage runs before the end test, so the loop moves on while the talk is still open. A
    // null play is replaced by the running game's, as the menu stages cannot work without one.
    if (m->talk_step != nullptr) m->talk_step(a, p != nullptr ? p : live_play());
    if (mDemo_Check(aNS_DEMO_SPEAK, a)) return 0;
    aMJN3_setup_think_proc(a, p, 4);
    return 1;
}

void think_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_think(a, p, phase, kSpots, aMJN3_setup_think_proc); }
void schedule_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_schedule(a, p, phase, think_proc); }

const Npc_ct_data ct_data = {aMJN_visit_move, aNS_actor_draw, 5, nullptr, talk_init, talk_end_chk, 0};

}  // namespace

// Gives the number of bytes to compare for a rude word, which relies on the words being stored in
// order of length. Words 0 to 5 use 2 bytes, 6 to 15 use 3, 16 to 24 use 4, 25 to 29 use 5, word
// 30 uses 6 and later ones 7.
s32 aMJN3_ng_length(s32 word) {
    s32 length = 2;
    // The negative last entry stops the loop, and it is tested before the comparison so that it
    // never counts as a step.
    for (s32 i = 0; kNgLengthSteps[i] >= 0 && word >= kNgLengthSteps[i]; i++) length++;
    return length;
}

s32 aMJN3_check_ng_word(const u8 typed[10]) {
    for (s32 w = 0; w < aMJN3_NG_NUM; w++) {
        u8 word[kTextLen];
        mString_Load_StringFromRom(word, kTextLen, aMJN3_NG_FIRST + w);
        const s32 length = aMJN3_ng_length(w);
        // Tries each start at which the word still fits: a 2-byte word starts at 0 to 8, a 7-byte
        // word at 0 to 3. The comparison thus stays inside the ten typed bytes.
        for (s32 at = 0; at <= kTextLen - length; at++) {
            if (std::memcmp(typed + at, word, (size_t)length) == 0) return 1;
        }
    }
    return 0;
}

s32 aMJN3_check_good_word(const u8 typed[10], s32 phrase_idx) {
    u8 phrase[kTextLen];
    mString_Load_StringFromRom(phrase, kTextLen, aMJN3_PHRASE_FIRST + phrase_idx);
    // All ten bytes must agree, the padding after the phrase included.
    return std::memcmp(typed, phrase, kTextLen) == 0 ? 1 : 0;
}

s32 aMJN3_check_word(u8 typed[10], s32 phrase_idx) {
    // When this buffer exists it takes the place of the typed text, and a null pointer means the
    // ordinary ten-byte text is judged.
    if (const u8* ko = pc_ko_ledit_buf(mLE_MODE_RESET); ko != nullptr) {
        u8 phrase[kTextLen];
        mString_Load_StringFromRom(phrase, kTextLen, aMJN3_PHRASE_FIRST + phrase_idx);
        // The buffer holds what the line editor let be typed, its length.
        if (pc_ko_ledit_match(ko, mLE_max_chars(mLE_MODE_RESET), phrase, kTextLen)) return aMJN3_ANSWER_GOOD;
        // Overwrites the caller's text, so that the same rude word search serves both kinds of
        // input.
        std::memcpy(typed, ko, kTextLen);
        return aMJN3_check_ng_word(typed) ? aMJN3_ANSWER_RUDE : aMJN3_ANSWER_OTHER;
    }
    // The exact phrase comes first: a phrase that holds a rude word passes.
    if (aMJN3_check_good_word(typed, phrase_idx)) return aMJN3_ANSWER_GOOD;
    return aMJN3_check_ng_word(typed) ? aMJN3_ANSWER_RUDE : aMJN3_ANSWER_OTHER;
}

s32 aMJN3_phrase_of(f32 draw) {
    const s32 idx = (s32)(draw * (f32)aMJN3_PHRASE_NUM);
    // The cast drops the fraction and the clamp catches the edges: a draw of 1.0 would give
    // aMJN3_PHRASE_NUM, one past the last phrase, and becomes the last one.
    return idx < 0 ? 0 : idx >= aMJN3_PHRASE_NUM ? aMJN3_PHRASE_NUM - 1 : idx;
}

void aMJN3_setup_think_proc(Actor* actor, Game_play* play, s32 row) {
    // The 5 is the length of kRows and has to change together with the table.
    aMJN_setup_row(actor, play, kRows, 5, row, &mj3(actor)->msg_idx);
}

void aMJN3_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Majin3* m = mj3(actor);
    m->talk_step = nullptr;
    // The text starts as ten spaces, so no stray bytes are in it when it is first handed to the
    // editor.
    std::memset(m->typed_text, ' ', sizeof m->typed_text);
    m->phrase_idx = 0;
}

Actor_profile actor_profile_30 = {
    aMJN3_PROFILE_ID, ACTOR_PART_NPC, 0,          0x30,           aMJN3_NPC_ID, 3, {}, sizeof(Npc_Majin3), aMJN3_actor_ct,
    aMJN_visit_dt,    aNS_actor_init, aMJN_draw_none, aNS_actor_save,
};
extern Actor_profile Npc_Majin3_Profile __attribute__((alias("actor_profile_30")));
