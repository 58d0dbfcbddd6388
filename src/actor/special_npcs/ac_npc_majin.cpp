// The visit frame the four scolding files share, the short scoldings (the
// first, second, third, fifth, eighth and eleventh unsaved quit) and
// Grumbolt's cameo at the musician's stage.
#include "ac_npc_majin.h"

#include "ac_npc_special.h"
#include "ac_npc_marrowby.h"

#include "actor/structures/ac_reset_demo.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc_house.h"

namespace {

// These casts depend on layout: Npc_Majin_base is the first field of Npc_Majin and Npc_actor the
// first field of the base. A field put in front of either would shift what the shared visit
// functions read and write.
Npc_Majin_base* base_of(Actor* a) { return reinterpret_cast<Npc_Majin_base*>(a); }
Npc_Majin* mjn(Actor* a) { return reinterpret_cast<Npc_Majin*>(a); }
Player_actor* player_of(Game_play* p) { return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(p)); }

constexpr u16 kQuietFade = 360;
constexpr s16 kTurnStep = 0x800;

}  // namespace

// ---- the visit frame ----------------------------------------------------------------

s32 aMJN_spot_index(Game_play* play) {
    // The block test comes first, so it wins even for a player who has a house.
    if (play != nullptr && play->block_table.block_z == 1) return aMJN_SPOT_STATION;
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    // The result stays a valid index into a five-spot table: houses 0 to 3 pass through, while -1
    // or 4 and above give 4.
    return house >= 0 && house < aMJN_SPOT_STATION ? house : aMJN_SPOT_STATION;
}

void aMJN_set_request_act(Actor* actor) {
    Npc_actor* npc = &base_of(actor)->npc;
    // The special action at the visits' own priority 1; a stronger request
    // of the frame stays.
    aNS_set_request_act(npc, 1, aNS_special_act(aNS_FIELD), 2);
}

s32 aMJN_visit_think_init(Actor* actor, Game_play* play, aNPC_phase_proc act, const aMJN_spot spots[aMJN_SPOT_NUM]) {
    Npc_actor* npc = &base_of(actor)->npc;
    // The act goes in before the request, so it is already in place when the engine starts the
    // special action.
    npc->special_act_proc = act;
    aMJN_set_request_act(actor);
    actor->col_status.weight = 254;
    common_data.reset_scold_reason = 0;
    const aMJN_spot& s = spots[aMJN_spot_index(play)];
    xyz_t pos = {s.x, 0.0f, s.z};
    // The spot tables hold only x and z; the height comes from the ground under that point and
    // goes into both the world and the home position.
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos(pos, 0.0f);
    actor->world.position = pos;
    actor->home.position = pos;
    actor->world.angle.y = actor->shape_info.rot.y = s.angle;
    return s.row;
}

void aMJN_visit_think_main(Actor* actor, Game_play* play) {
    Npc_Majin_base* b = base_of(actor);
    // In another action the row is left untouched, and the special action is asked for again only
    // once that action's step reads 255.
    if (b->npc.action == aNS_special_act(aNS_FIELD)) {
        // Talking rows have no step: they move on through the talk callbacks instead.
        if (b->think_step != nullptr) b->think_step(actor, play);
    } else if (b->npc.action_step == 255) {
        aMJN_set_request_act(actor);
    }
}

void aMJN_setup_row(Actor* actor, Game_play* play, const aMJN_row* rows, s32 count, s32 row, s32* msg_idx) {
    // A refused row changes nothing, so the previous step, talk request and animation carry on.
    if (row < 0 || row >= count) return;
    Npc_Majin_base* b = base_of(actor);
    const aMJN_row& r = rows[row];
    b->think_idx = row;
    b->think_step = r.step;
    // A row without a talk request stores null here, which also withdraws the request of the row
    // before.
    b->npc.talk_request_proc = r.talk_request;
    if (msg_idx != nullptr) *msg_idx = r.msg_idx;
    b->next_think_idx = r.next;
    aMJN_set_animation(actor, r.anime);
    // The init runs last, so it can build on or override what the row has just set, the animation
    // included.
    if (r.init != nullptr) r.init(actor, play);
}

void aMJN_visit_think(Actor* actor, Game_play* play, s32 phase, const aMJN_spot spots[aMJN_SPOT_NUM],
                      aMJN_setup_proc setup) {
    // The inner call is evaluated first, so he already stands on his spot, turned the right way,
    // when setup enters the row it returned.
    if (phase == 0) setup(actor, play, aMJN_visit_think_init(actor, play, aMJN_act_proc, spots));
    else aMJN_visit_think_main(actor, play);
}

void aMJN_visit_schedule(Actor* actor, Game_play* play, s32 phase, aNPC_phase_proc think) {
    // He arrives hidden; his row shows him when he pops out.
    if (phase == 0) aNS_schedule_init(actor, play, think, aNS_FIELD, false);
    else aNS_schedule_main(actor, play);
}

void aMJN_act_proc(Actor* actor, Game_play*, s32 phase) {
    // The special action never ends by itself: only his exit ends a visit.
    if (phase == 0) base_of(actor)->npc.action_step = 0;
}

void aMJN_visit_dt(Actor* actor, Game_play* play) {
    aNS_actor_dt(actor, play);
    if (Effect_clip* fx = eEC_clip(); fx != nullptr && fx->effect_kill_proc != nullptr)
        fx->effect_kill_proc(aMJN_HOLE_EFFECT, aMJN_HOLE_REQUESTER);
    Demo_clip* demo = mDemo_clip_get(CLIP_DEMO2);
    // The kind is tested before the cast, because another demo may hold this clip and its actor
    // would not be a Reset_Demo_actor.
    if (demo != nullptr && demo->kind == aRSD_DEMO_KIND && demo->actor != nullptr) {
        Reset_Demo_actor* d = reinterpret_cast<Reset_Demo_actor*>(demo->actor);
        // The demo must not keep a pointer to an actor that is going away.
        d->npc = nullptr;
        d->lamp_wanted = 0;
    }
}

void aMJN_visit_move(Actor* actor, Game_play* play) {
    aNS_move_plain(actor, play);
    // Cleared after the engine's move, so the zero stands whatever that move wrote.
    actor->shape_info.shadow_on = 0;
}

s32 aMJN_player_out(Game_play* play) {
    if (player_of(play) == nullptr) return 0;
    // Actions not listed count as being out, so a new door or arrival action has to be added here,
    // or he would pop up during it.
    switch (mPlib_get_player_actor_main_index(play)) {
        case mPlayer_INDEX_INTRO:
        case mPlayer_INDEX_RETURN_DEMO:
        case mPlayer_INDEX_RETURN_OUTDOOR:
        case mPlayer_INDEX_RETURN_OUTDOOR2:
        case mPlayer_INDEX_DOOR:
        case mPlayer_INDEX_OUTDOOR:
            return 0;
        default:
            return 1;
    }
}

s32 aMJN_player_past_station(Game_play* play) {
    const Player_actor* player = player_of(play);
    // The comparison is strict: at z 970 exactly the visit still waits, and without a player it
    // waits too.
    return player != nullptr && player->actor.world.position.z > aMJN_STATION_Z ? 1 : 0;
}

void aMJN_make_hole(Actor* actor, Game_play* play, s16 first, s16 second) {
    Effect_clip* fx = eEC_clip();
    // Without the effect clip the hole is simply left out and the visit goes on.
    if (fx == nullptr || fx->effect_make_proc == nullptr || play == nullptr) return;
    fx->effect_make_proc(aMJN_HOLE_EFFECT, actor->world.position, 3, actor->shape_info.rot.y, &play->game,
                         aMJN_HOLE_REQUESTER, first, second);
}

void aMJN_set_lamp(s32 on) {
    Demo_clip* demo = mDemo_clip_get(CLIP_DEMO2);
    if (demo != nullptr && demo->kind == aRSD_DEMO_KIND && demo->actor != nullptr)
        reinterpret_cast<Reset_Demo_actor*>(demo->actor)->lamp_wanted = (u16)on;
}

void aMJN_exit(Actor* actor, Game_play*) {
    // Row 7 starts animation 83 on entry, before this step first runs, so the state tested belongs
    // to the exit and not to the talk.
    if (base_of(actor)->npc.anime_state == 1) Actor_delete(actor);
}

void aMJN_draw_none(Actor*, Game_play*) {}

void aMJN_set_animation(Actor* actor, s32 anime) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(actor, anime, 0);
}

// ---- short scoldings ----------------------------------------------------------------------

const s32 aMJN_msg_table[aMJN_MSG_NUM] = {6971, 14904, 14914, 14924, 15109};

// The result is an index into kRows, so the two must change together. For example 0xD07C gives row
// 3, whose message index 1 picks message 14904.
s32 aMJN_start_row(u16 npc_id) {
    switch (npc_id) {
        case aMJN_NPC_ID: return 2;
        case aMJN_NPC_ID_2: return 3;
        case aMJN_NPC_ID_3: return 4;
        case aMJN_NPC_ID_RACKET: return 5;
        case aMJN_NPC_ID_5: return 6;
        default: return 5;
    }
}

namespace {

// The four house spots start in row 0, which waits for the player to be outdoors; the station spot
// starts in row 1, which waits for the station line.
const aMJN_spot kSpots[aMJN_SPOT_NUM] = {
    {2180.0f, 1460.0f, -11235, 0}, {2300.0f, 1460.0f, 11235, 0}, {2180.0f, 1740.0f, -11235, 0},
    {2300.0f, 1740.0f, 11235, 0},  {2220.0f, 1020.0f, 16384, 1},
};

// Runs once per visit: entering the talking row replaces the waiting step that called it with
// null, so no second hole is made.
void setup_start_think(Actor* a, Game_play* p) {
    const u16 id = a->fg_name;
    aMJN_make_hole(a, p, 0, id == aMJN_NPC_ID_RACKET ? 1 : 0);
    aMJN_set_lamp(1);
    aMJN_setup_think_proc(a, p, aMJN_start_row(id));
}

void start_wait(Actor* a, Game_play* p) {
    if (aMJN_player_out(p)) setup_start_think(a, p);
}
void start_wait_st(Actor* a, Game_play* p) {
    if (aMJN_player_past_station(p)) setup_start_think(a, p);
}

void call_init(Actor* a, Game_play*) {
    Npc_actor* npc = &base_of(a)->npc;
    // He has been hidden since the schedule's init; this shows him as the row's animation 82
    // begins.
    npc->hide_request = 0;
    // Both animations stay at 82 until talk_init, which tests for that number, swaps them to 81.
    npc->wait_anime = npc->talk_anime = 82;
}

void speak_setup(Actor* a) {
    const s32 idx = mjn(a)->msg_idx;
    // An index outside the table falls back to the first message.
    aNS_set_talk_msg(a, aMJN_msg_table[idx >= 0 && idx < aMJN_MSG_NUM ? idx : 0]);
    mDemo_Set_talk_turn(1);
    mBGMPsComp_make_ps_quiet(kQuietFade);
}

void speak_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, a, speak_setup); }

// Rows 0 and 1 wait, 2 to 6 talk and 7 leaves. The order is fixed by aMJN_start_row, the spots'
// first rows and the next column, where each talking row names 7.
const aMJN_row kRows[aMJN_ROW_NUM] = {
    {6, start_wait, nullptr, nullptr, 0, 0},          {6, start_wait_st, nullptr, nullptr, 0, 1},
    {82, nullptr, call_init, speak_request, 0, 7},    {82, nullptr, call_init, speak_request, 1, 7},
    {82, nullptr, call_init, speak_request, 2, 7},    {82, nullptr, call_init, speak_request, 3, 7},
    {82, nullptr, call_init, speak_request, 4, 7},    {83, aMJN_exit, nullptr, nullptr, 0, 7},
};

void zoom_camera(Actor* a, Game_play* p) {
    Camera2_change_priority(p, 0);
    // The camera aims 23 below his eyes: an eye height of 60 would put the centre 37 above his
    // position.
    const xyz_t centre = {a->world.position.x, a->world.position.y + base_of(a)->npc.eye_height - 23.0f,
                          a->world.position.z};
    // Adding 0x7FFF turns the angle by almost half a circle. The sum may leave the s16 range and
    // wraps in the cast: 0x1000 becomes 0x8FFF, which is -28673.
    const s_xyz dir = {(s16)0x9000, (s16)(a->player_angle_y + 0x7FFF), 0};
    Camera2_request_main_demo_fromNowPos(p, &centre, &dir, 9, 182.0f, 28, 10, 10);
}

void talk_camera(Actor* a, Game_play* p) {
    Camera2_change_priority(p, 0);
    // With no player the priority is still reset, but no talk camera is requested.
    if (Player_actor* player = player_of(p)) Camera2_request_main_talk(p, &player->actor, a, 9);
}

s32 talk_init(Actor* a, Game_play*) {
    Npc_actor* npc = &base_of(a)->npc;
    // The words wait for him to be fully out of the ground.
    if (npc->anime_no != 82 || npc->anime_state != 1) return 0;
    npc->wait_anime = npc->talk_anime = 81;
    npc->talk_direction = 0x30;
    // Once the talk has begun the row must not go on requesting it.
    npc->talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}

s32 talk_end_chk(Actor* a, Game_play* p) {
    // The message's codes are handled before the end test, so those set by the last call of a talk
    // still take effect.
    aMJN_chk_talk_demo_code(a, p);
    if (mDemo_Check(aNS_DEMO_SPEAK, a)) return 0;
    // Here the row's next index is used: for the talking rows that is 7, the exit.
    aMJN_setup_think_proc(a, p, base_of(a)->next_think_idx);
    return 1;
}

void think_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_think(a, p, phase, kSpots, aMJN_setup_think_proc); }
void schedule_proc(Actor* a, Game_play* p, s32 phase) { aMJN_visit_schedule(a, p, phase, think_proc); }

const Npc_ct_data ct_data = {aMJN_visit_move, aNS_actor_draw, 5, nullptr, talk_init, talk_end_chk, 0};

}  // namespace

void aMJN_chk_talk_demo_code(Actor* actor, Game_play* play) {
    Npc_Majin* m = mjn(actor);
    Npc_actor* npc = &m->base.npc;
    const u16 look = mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 3);
    const u16 zoom = mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 4);
    // Both orders are zeroed once read, so a code acts a single time and a later call without a
    // new one reads 0.
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 3, 0);
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 4, 0);
    // Codes 1 and 255 only switch the state; the turning itself follows from the next call without
    // such a code, and then on each further one.
    if (look == 1) {
        m->look_camera = 1;
    } else if (look == 255) {
        m->look_camera = 0;
    } else if (m->look_camera == 1) {
        const xyz_t* eye = Camera2_getEyePos_p(&play->game);
        const Npc_clip* clip = aNS_clip();
        if (eye != nullptr && clip != nullptr && clip->set_head_request != nullptr) {
            // The head is aimed 150 below the camera's eye, so an eye at y 400 gives a target at
            // 250.
            const xyz_t at = {eye->x, eye->y - 150.0f, eye->z};
            clip->set_head_request(actor, 4, 2, nullptr, &at);
        }
        // While he looks at the camera his body turns to the fixed angle 0, not towards the
        // player.
        npc->target_angle = 0;
        npc->turn_step = kTurnStep;
    } else {
        npc->target_angle = actor->player_angle_y;
        npc->turn_step = kTurnStep;
    }
    // zoom_on lets a repeated code pass without effect: a second 1 does not restart the zoom, and
    // 255 does nothing unless a zoom is on.
    if (zoom == 1 && m->zoom_on == 0) {
        zoom_camera(actor, play);
        m->zoom_on = 1;
    } else if (zoom == 255 && m->zoom_on == 1) {
        talk_camera(actor, play);
        m->zoom_on = 0;
    }
}

void aMJN_setup_think_proc(Actor* actor, Game_play* play, s32 row) {
    // The row's message index is stored in the actor, where speak_setup reads it when the talk is
    // set up.
    aMJN_setup_row(actor, play, kRows, aMJN_ROW_NUM, row, &mjn(actor)->msg_idx);
}

void aMJN_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Majin* m = mjn(actor);
    // With both states off, a talk starts in the normal view and with him turning to the player.
    m->zoom_on = 0;
    m->look_camera = 0;
}

Actor_profile actor_profile_108 = {
    aMJN_PROFILE_ID, ACTOR_PART_NPC, 0,          0x30,           aMJN_NPC_ID, 3, {}, sizeof(Npc_Majin), aMJN_actor_ct,
    aMJN_visit_dt,   aNS_actor_init, aMJN_draw_none, aNS_actor_save,
};
// A second name for the same object, not a copy. An alias needs its target defined in this same
// source file.
extern Actor_profile Npc_Majin_Profile __attribute__((alias("actor_profile_108")));

// ---- the stage cameo ------------------------------------------------------------------------

namespace {

constexpr s16 kStageFacing = 31000;

void nmj5_think(Actor* a, Game_play*, s32 phase) {
    // Everything is set up in phase 0; later phases have no step to run, unlike a visit's think.
    if (phase != 0) return;
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    a->col_status.weight = 254;
    npc->hide_request = 0;
    npc->action = 0;
    aNS_set_request_act(npc, 4, 0, 0);
    npc->request_data = {};
    aMJN_set_animation(a, 81);
    // This must follow the animation's start, which sets up a one-shot; repeat mode then keeps it
    // looping through the show.
    npc->body_skeleton.frame_ctrl.mode = cKF_FRAMECONTROL_REPEAT;
}
void nmj5_schedule(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, nmj5_think, aNS_FIELD, false);
    else aNS_schedule_main(a, p);
}
// The show is over: the stage says so once, and he goes. The stage says it
// in the musician's move, which may come after his own; asked again when he
// is drawn, he is gone in that same frame whichever moved first.
bool nmj5_show_over(Actor* a) {
    if (!(aNMB_show_flags & aNMB_SHOW_GUEST_LEFT)) return false;
    // Only this bit is taken out, and the other show flags stay as they are. With it cleared, the
    // next call returns false and does not delete him twice.
    aNMB_show_flags &= (u16)~aNMB_SHOW_GUEST_LEFT;
    Actor_delete(a);
    return true;
}
void nmj5_move(Actor* a, Game_play* p) {
    // Returning here keeps the engine's move from running on an actor just deleted; the draw does
    // the same.
    if (nmj5_show_over(a)) return;
    aNS_move_plain(a, p);
    // Written again after each move, so a turn made by the engine does not last.
    a->shape_info.rot.y = a->world.angle.y = kStageFacing;
    a->shape_info.shadow_on = 0;
}
// Like the visits' end, but without the reset demo, which the cameo does not touch.
void nmj5_dt(Actor* a, Game_play* p) {
    aNS_actor_dt(a, p);
    if (Effect_clip* fx = eEC_clip(); fx != nullptr && fx->effect_kill_proc != nullptr)
        fx->effect_kill_proc(aMJN_HOLE_EFFECT, aMJN_HOLE_REQUESTER);
}
void nmj5_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }

void nmj5_draw(Actor* a, Game_play* p) {
    if (nmj5_show_over(a)) return;
    aNS_actor_draw(a, p);
}

// There are no talk callbacks, which fits the condition flags set in the constructor.
const Npc_ct_data nmj5_ct_data = {nmj5_move, nmj5_draw, 5, nullptr, nullptr, nullptr, 0};

}  // namespace

void aNMJ5_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &nmj5_ct_data, nmj5_schedule, true)) return;
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(actor);
    npc->no_umbrella = 1;
    npc->greeting_timer = -1;
    npc->range_kind = 0;
    // Every engine mechanism off, talks included: he only watches the show.
    npc->condition_flags = 0xFFFFFFFFu;
    // The offset is taken from home, not from the current position: a home at x 2000, z 1000 puts
    // him at x 1920, z 1480.
    actor->world.position.x = actor->home.position.x - 80.0f;
    actor->world.position.z = actor->home.position.z + 480.0f;
    actor->shape_info.rot.y = actor->world.angle.y = kStageFacing;
    // The hole comes last because it is made from the position and facing set just above.
    aMJN_make_hole(actor, play, 0, 0);
}

// The instance is a bare Npc_actor, so base_of and mjn must not be used on him: their extra fields
// would lie past its end. The shared hole and animation helpers use neither.
Actor_profile actor_profile_177 = {
    aNMJ5_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aNMJ5_NPC_ID, 3, {}, sizeof(Npc_actor), aNMJ5_actor_ct, nmj5_dt,
    aNS_actor_init,   aMJN_draw_none, nmj5_save,
};
extern Actor_profile Npc_Majin5_Profile __attribute__((alias("actor_profile_177")));
