// The guard visit (the fourth unsaved quit): Grumbolt stands in front of
// the house before the player comes out and scolds again each time the
// player tries a menu or tries to leave the block; only a talk the player
// starts ends the visit.
#include "ac_npc_majin.h"

#include "ac_npc_special.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "sound/m_bgm_pscomp.h"

namespace {

// Runs a scolding visitor from a table of numbered rows, where a row names an animation and may
// name a step function, an init function and a talk request. Rows 0 and 1 wait for the player, row
// 2 forces the first talk, row 3 watches the player, rows 4 and 5 force further talks and row 6
// leaves. aMJN2_setup_think_proc enters a row. A talk's setup function stores the number of the
// row to follow in next_think_idx, and talk_end_chk goes there once the talk is over.
Npc_Majin2* mj2(Actor* a) { return reinterpret_cast<Npc_Majin2*>(a); }
Player_actor* player_of(Game_play* p) { return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(p)); }

constexpr u16 kQuietFade = 360;
constexpr f32 kFarCameraDistance = 140.0f;

const aMJN_spot kSpots[aMJN_SPOT_NUM] = {
    {2220.0f, 1460.0f, -9744, 0}, {2260.0f, 1460.0f, 9744, 0}, {2220.0f, 1740.0f, -9744, 0},
    {2260.0f, 1740.0f, 9744, 0},  {2220.0f, 1020.0f, 16384, 1},
};

void start_wait_init(Actor* a, Game_play* p) {
    Npc_actor* npc = &mj2(a)->base.npc;
    npc->hide_request = 0;
    npc->wait_anime = npc->talk_anime = 81;
    // He is out already: the hole shows at its full size at once.
    aMJN_make_hole(a, p, 1, 0);
    aMJN_set_lamp(1);
}

void start_wait(Actor* a, Game_play* p) {
    if (aMJN_player_out(p)) aMJN2_setup_think_proc(a, p, 2);
}
void start_wait_st(Actor* a, Game_play* p) {
    if (aMJN_player_past_station(p)) aMJN2_setup_think_proc(a, p, 2);
}

void wait(Actor* a, Game_play* p) {
    // A reason already stored in common_data wins. Only when it is 0 are the player's own actions
    // looked at, the menu test before cancel_wade.
    s32 reason = common_data.reset_scold_reason;
    if (reason == 0) {
        const Player_actor* player = player_of(p);
        if (aMJN2_check_submenu(p)) reason = 3;
        else if (player != nullptr && player->cancel_wade) reason = 2;
    }
    if (reason == 0 || aNS_talk_running(a)) return;
    // Row 0 stands here for "no scolding for this reason", so an unknown reason leaves him
    // watching instead of sending him back to the start.
    const s32 row = aMJN2_row_of_reason(reason);
    if (row != 0) aMJN2_setup_think_proc(a, p, row);
}

void force_setup(Actor* a) {
    Npc_Majin2* m = mj2(a);
    const s32 idx = m->force_msg_idx;
    // An index outside 0 to 2 falls back to the first message, which keeps the read inside the
    // array.
    aNS_set_talk_msg(a, aMJN2_speak_msg[idx >= 0 && idx < 3 ? idx : 0]);
    mDemo_Set_talk_turn(1);
    if (a->player_dist_xz > kFarCameraDistance) mDemo_Set_camera(1);
    mBGMPsComp_make_ps_quietField(kQuietFade);
    // Sends him back to watching after a forced talk, while norm_setup stores 6, the leaving row.
    m->base.next_think_idx = 3;
}

void norm_setup(Actor* a) {
    aNS_set_talk_msg(a, aMJN2_MSG_TALK);
    mDemo_Set_talk_turn(1);
    mBGMPsComp_make_ps_quiet(kQuietFade);
    mj2(a)->base.next_think_idx = 6;
}

void force_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, a, force_setup); }
void norm_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_TALK, a, norm_setup); }

struct Row {
    s16 anime;
    aNPC_actor_proc step;
    aNPC_actor_proc init;
    aNPC_actor_proc talk_request;
    s8 norm_idx;  // -1 keeps the current one
    s8 force_idx;
    s8 next;
};
// Reason 2, for example, picks row 4, whose force_idx 1 selects message 9054. Reasons 3 to 5 pick
// row 5 and message 9055.
const Row kRows[aMJN2_ROW_NUM] = {
    {81, start_wait, start_wait_init, nullptr, 0, 0, 0},
    {81, start_wait_st, start_wait_init, nullptr, 0, 0, 1},
    {81, nullptr, nullptr, force_request, -1, 0, 3},
    {81, wait, nullptr, norm_request, 0, -1, 6},
    {81, nullptr, nullptr, force_request, -1, 1, 3},
    {81, nullptr, nullptr, force_request, -1, 2, 3},
    {83, aMJN_exit, nullptr, nullptr, 0, 0, 6},
};

s32 talk_init(Actor* a, Game_play*) {
    mj2(a)->base.npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}

s32 talk_end_chk(Actor* a, Game_play* p) {
    if (aNS_talk_running(a)) return 0;
    // Must be read before the row changes, because aMJN2_setup_think_proc overwrites
    // next_think_idx.
    const s32 next = mj2(a)->base.next_think_idx;
    // The value 3 marks a forced talk, whose setup made the quietField that is taken away here.
    if (next == 3) mBGMPsComp_delete_ps_quietField();
    // Cleared before row 3 runs again, since wait would take a left-over reason for a new one and
    // scold at once.
    common_data.reset_scold_reason = 0;
    aMJN2_setup_think_proc(a, p, next);
    return 1;
}

void think_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_think(a, p, phase, kSpots, aMJN2_setup_think_proc); }
void schedule_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_schedule(a, p, phase, think_proc); }

const Npc_ct_data ct_data = {aMJN_visit_move, aNS_actor_draw, 5, nullptr, talk_init, talk_end_chk, 0};

}  // namespace

const s32 aMJN2_speak_msg[3] = {9053, 9054, 9055};

s32 aMJN2_check_submenu(Game_play* play) {
    if (play == nullptr) return 0;
    const u16 pressed = play->game.pads[0].pressed.button;
    if (pressed & (BUTTON_START | BUTTON_Y)) return 1;
    if ((pressed & BUTTON_X) && common_data.map_owned == 1) return 1;
    const Player_actor* player = player_of(play);
    if (player == nullptr || player->a_pressed != 1) return 0;
    // Read as u16 the angle runs from 0 to 65535, so the window around 0x8000 is one plain range:
    // 24577 to 40959 pass, about 45 degrees to each side.
    const s32 facing = (u16)player->actor.shape_info.rot.y;
    if (facing < 0x8000 - 0x1FFF || facing > 0x8000 + 0x1FFF) return 0;
    const s32 kind = player->forward_item;
    return kind == 7 || (kind >= 11 && kind <= 13) || (kind >= 0x900 && kind <= 0x920) ? 1 : 0;
}

s32 aMJN2_row_of_reason(s32 reason) {
    switch (reason) {
        case 1:
        case 2: return 4;
        case 3:
        case 4:
        case 5: return 5;
        default: return 0;
    }
}

void aMJN2_setup_think_proc(Actor* actor, Game_play* play, s32 row) {
    if (row < 0 || row >= aMJN2_ROW_NUM) return;
    Npc_Majin2* m = mj2(actor);
    const Row& r = kRows[row];
    m->base.think_idx = row;
    m->base.think_step = r.step;
    m->base.npc.talk_request_proc = r.talk_request;
    // A negative index keeps the message chosen earlier, so row 3 sets norm_msg_idx but leaves
    // force_msg_idx alone.
    if (r.norm_idx >= 0) m->norm_msg_idx = r.norm_idx;
    if (r.force_idx >= 0) m->force_msg_idx = r.force_idx;
    m->base.next_think_idx = r.next;
    aMJN_set_animation(actor, r.anime);
    // Runs last, so the init function finds the row's fields and animation already set.
    if (r.init != nullptr) r.init(actor, play);
}

void aMJN2_actor_ct(Actor* actor, Game_play* play) { aNS_actor_ct(actor, play, &ct_data, schedule_proc, true); }

Actor_profile actor_profile_112 = {
    aMJN2_PROFILE_ID, ACTOR_PART_NPC, 0,          0x30,           aMJN2_NPC_ID, 3, {}, sizeof(Npc_Majin2), aMJN2_actor_ct,
    aMJN_visit_dt,    aNS_actor_init, aMJN_draw_none, aNS_actor_save,
};
extern Actor_profile Npc_Majin2_Profile __attribute__((alias("actor_profile_112")));
