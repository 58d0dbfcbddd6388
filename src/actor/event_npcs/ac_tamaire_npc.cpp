// The ball toss's referee and throwers (see ac_tamaire_npc.h). Both run a
// table of rows: each row names its step, its set-up, whether the NPC can
// be spoken to and the row it takes up after a talk.
#include "ac_tamaire_npc.h"

#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "actor/field_actors/ac_tools.h"
#include "actor/props/ac_t_prop.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_services.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_name.h"

// Moves the referee and the throwers through their row tables: setting up a row stores its step,
// talk handler and after-talk row and then runs its set-up, and the think proc calls the stored
// step until that picks another row. The referee goes back and forth between two spots, turning,
// walking and watching. A thrower looks about, runs to a spot near its side's basket, picks up
// three balls, throws them and watches. This flag word joins the throwers: one bit per side, held
// from before the pick-up until the last throw is over, so that they take turns.
u16 aTMN1_flag = 0;

namespace {

constexpr s32 kMsgBase[6] = {7781, 7793, 7769, 7805, 7817, 7829};
constexpr u8 kCondFlags = 23;

// proc and init index the tables in the setup functions, and talk_row indexes kTalkRows. Thrower
// row 4, {4, 3, 1, 2, 3}, runs aTMN1_move_init once and then aTMN1_walk, can be spoken to with
// talk row 2 and goes on at row 3 after the talk.
struct Row {
    u8 proc, init, talk, talk_row, after;
};

s32 looks_of(Actor* a) {
    const s32 looks = mNpc_GetNpcLooks(a);
    return looks >= 0 && looks <= 5 ? looks : 0;
}

void request(Npc_actor* npc, u8 act, u8 type, s16 x, s16 z) {
    Npc_request_data d{};
    d.x = x;
    d.z = z;
    // A pending request of higher priority is left alone; one of equal priority is replaced.
    if (npc->request_priority > aEVN_REQUEST_PRIORITY) return;
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = act;
    npc->request_type = type;
    npc->request_data = d;
}

void anime(Npc_actor* npc, s32 no) {
    const Npc_clip* clip = aEVN_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(&npc->actor, no, 0);
}

// Checks the action as well as the step, since the end of a different action would otherwise pass
// for this one's.
bool finished(const Npc_actor* npc, u8 act) { return npc->action == act && npc->action_step == aEVN_ACTION_ENDED; }

// Takes the ground height once and then clears gravity and fall speed, so nothing here pulls the
// NPC off that height.
void place_on_ground(Npc_actor* npc) {
    Actor* a = &npc->actor;
    npc->greeting_timer = -1;
    npc->bg_check_mode = 0;
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
}

void make_effect(s32 kind, const xyz_t& pos, s16 angle, Game_play* play, u16 name, s16 a0, s16 a1) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip != nullptr && clip->effect_make_proc != nullptr)
        clip->effect_make_proc(kind, pos, 1, angle, &play->game, name, a0, a1);
}

// ---- the referee ------------------------------------------------------------------

constexpr Row kRefRows[9] = {{1, 1, 0, 0, 0}, {2, 2, 1, 0, 1}, {3, 3, 1, 0, 1}, {2, 2, 1, 0, 3}, {4, 4, 1, 0, 3},
                             {2, 2, 1, 0, 5}, {3, 3, 1, 0, 5}, {2, 2, 1, 0, 7}, {4, 4, 1, 0, 7}};

TamaireNpc0_actor* ref(Actor* a) { return reinterpret_cast<TamaireNpc0_actor*>(a); }

void aTMN0_birth(TamaireNpc0_actor* t, Game_play* play) {
    s16 pos[3];
    // Tried again on the next think until the position is known; the turn rows add their offsets
    // to it.
    if (!mFI_SetOyasiroPos(pos)) return;
    t->shrine_x = pos[0];
    t->shrine_z = pos[1];
    aTMN0_setup_think_proc(t, play, 1);
}
void aTMN0_turn_next(TamaireNpc0_actor* t, Game_play* play) {
    if (finished(&t->npc, 3)) aTMN0_setup_think_proc(t, play, t->row + 1);
}
// Falls back one row, to the turn, when the NPC has been taken off its walk by a different action
// or another goal. The turn row then sets the same spot again and the walk follows anew.
void aTMN0_move_next(TamaireNpc0_actor* t, Game_play* play) {
    Npc_actor* npc = &t->npc;
    if (finished(npc, 1)) {
        aTMN0_setup_think_proc(t, play, t->row + 1);
    } else if (npc->request_priority != 0 && npc->request_act == 1) {
        // The walk is asked for and not begun yet.
    } else if (npc->action != 1 || static_cast<s16>(npc->dst_x) != t->target_x ||
               static_cast<s16>(npc->dst_z) != t->target_z) {
        aTMN0_setup_think_proc(t, play, t->row - 1);
    }
}
void aTMN0_timer_next(TamaireNpc0_actor* t, Game_play* play) {
    // The sound's position is sent again on each call while animation 70 plays, keyed by the
    // actor's address.
    if (t->npc.anime_no == 70) sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(t)), 47,
                                             &t->npc.actor.world.position);
    if (t->timer > 0) {
        t->timer--;
        return;
    }
    aTMN0_setup_think_proc(t, play, t->row + 1);
}

void aTMN0_normal_wait_init(TamaireNpc0_actor* t, Game_play*) { request(&t->npc, 0, 0, 0, 0); }
void aTMN0_turn_init(TamaireNpc0_actor* t, Game_play*) {
    // One offset per turn row. Rows 1 and 5 give the places to walk to. Rows 3 and 7 give (200,
    // 40) and (-160, 40), the same offsets aTMN1_birth uses for the baskets, so there the referee
    // turns to a basket and stays where it is.
    static constexpr s16 kOffset[4][2] = {{80, 160}, {200, 40}, {-40, 160}, {-160, 40}};
    const s32 i = t->row == 1 ? 0 : t->row == 3 ? 1 : t->row == 5 ? 2 : 3;
    t->target_x = static_cast<s16>(t->shrine_x + kOffset[i][0]);
    t->target_z = static_cast<s16>(t->shrine_z + kOffset[i][1]);
    request(&t->npc, 3, 3, t->target_x, t->target_z);
}
void aTMN0_move_init(TamaireNpc0_actor* t, Game_play*) {
    // This is the time for the watching row that comes later; aTMN0_kansen_init does not set it. A
    // talk during the watch therefore resumes with what is left and not with 700 again.
    t->timer = 700;
    request(&t->npc, 1, 3, t->target_x, t->target_z);
}
void aTMN0_kansen_init(TamaireNpc0_actor* t, Game_play*) {
    t->npc.action = 0;
    request(&t->npc, 0, 0, 0, 0);
    // Half the time this picks 70, the animation that aTMN0_timer_next accompanies with a sound.
    anime(&t->npc, fqrand() < 0.5f ? 70 : 69);
    t->npc.body_skeleton.frame_ctrl.mode = 1;
}

void aTMN0_set_norm_talk_info(Actor* a) {
    mDemo_Set_msg_num(kMsgBase[looks_of(a)] + static_cast<s32>(3.0f * fqrand()));
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
}
void aTMN0_norm_talk_request(Actor* a, Game_play*) {
    TamaireNpc0_actor* t = ref(a);
    if (t->skip_talk) {
        t->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aTMN0_set_norm_talk_info);
}

}  // namespace

void aTMN0_setup_think_proc(TamaireNpc0_actor* t, Game_play* play, s32 row) {
    static const aTMN0_proc procs[] = {nullptr, aTMN0_birth, aTMN0_turn_next, aTMN0_move_next, aTMN0_timer_next};
    static const aTMN0_proc inits[] = {nullptr, aTMN0_normal_wait_init, aTMN0_turn_init, aTMN0_move_init,
                                       aTMN0_kansen_init};
    // Row 8 counts on to 9, which lands here and starts the round again at row 1, so the birth row
    // is not repeated.
    if (row > 8 || row < 0) row = 1;
    const Row& r = kRefRows[row];
    // Written before the set-up runs, as aTMN0_turn_init picks its offset by t->row.
    t->row = static_cast<u8>(row);
    t->proc = procs[r.proc];
    t->npc.talk_request_proc = r.talk ? aTMN0_norm_talk_request : aEVN_no_talk_request;
    t->after_talk = r.after;
    if (inits[r.init] != nullptr) inits[r.init](t, play);
    // The first talk request after a row change is swallowed by this flag.
    t->skip_talk = 1;
}

namespace {

void aTMN0_think_proc(Actor* a, Game_play* play, s32 phase) {
    TamaireNpc0_actor* t = ref(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        a->col_status.weight = MASSTYPE_HEAVY;
        npc->hide_request = 0;
        aTMN0_setup_think_proc(t, play, 0);
        npc->think_interrupts = 0;
        npc->condition_flags = kCondFlags;
        return;
    }
    // A talk freezes the row and its timer; aTMN0_talk_end_chk chooses where to go on.
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return;
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags = kCondFlags;
    if (t->proc != nullptr) t->proc(t, play);
}

s32 aTMN0_talk_init(Actor* a, Game_play*) {
    // Shut while the talk runs. Setting up the after-talk row puts a handler back.
    ref(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
s32 aTMN0_talk_end_chk(Actor* a, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    TamaireNpc0_actor* t = ref(a);
    // Resumes at a turn row: a talk on the walk of row 2 goes back to row 1, so the referee faces
    // its goal again before walking.
    aTMN0_setup_think_proc(t, play, t->after_talk);
    return 1;
}

void aTMN0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aTMN0_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTMN0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aTMN0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
// No talk handler is given here, as the rows supply it.
const Npc_ct_data aTMN0_ct_data = {aTMN0_actor_move, aTMN0_actor_draw, 5, nullptr,
                                   aTMN0_talk_init,  aTMN0_talk_end_chk, 0};
void aTMN0_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aTMN0_ct_data, aTMN0_schedule_proc)) return;
    aTNC_make_athletic(a, play);
    ref(a)->skip_talk = 0;
    place_on_ground(&ref(a)->npc);
}
void aTMN0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aTMN0_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aTMN0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the throwers -------------------------------------------------------------------

constexpr Row kThrowRows[11] = {{2, 1, 0, 0, 0}, {1, 2, 1, 0, 1}, {1, 4, 1, 1, 2}, {3, 5, 0, 0, 3},
                                {4, 3, 1, 2, 3}, {1, 6, 0, 0, 5}, {5, 7, 1, 3, 7}, {6, 8, 0, 0, 7},
                                {7, 9, 1, 4, 9}, {8, 10, 0, 0, 9}, {9, 11, 1, 5, 2}};
// offset is added to the thrower's message base and one of three messages from there is drawn:
// base 7781 with offset 6 gives 7787 to 7789. The referee draws from offsets 0 to 2 of the same
// bases.
struct TalkRow {
    s32 offset;
    u8 turn, camera;
};
constexpr TalkRow kTalkRows[6] = {{3, 1, 3}, {3, 1, 3}, {3, 1, 3}, {6, 1, 3}, {6, 1, 3}, {9, 1, 3}};
constexpr s32 kRightBall[2] = {48, 49};
constexpr s32 kLeftBall[2] = {50, 51};
// The frames of animation 116 at which the first, second and third ball are counted.
constexpr f32 kPickFrames[3] = {15.0f, 27.0f, 39.0f};

TamaireNpc1_actor* thr(Actor* a) { return reinterpret_cast<TamaireNpc1_actor*>(a); }
s32 side_of(const TamaireNpc1_actor* t) { return aTMN1_side(t->npc.actor.fg_name); }

s16 basket_angle(const TamaireNpc1_actor* t) {
    const Actor* a = &t->npc.actor;
    return atans_table(t->basket_z - a->world.position.z, t->basket_x - a->world.position.x);
}
void next_row(TamaireNpc1_actor* t, Game_play* play) { aTMN1_setup_think_proc(t, play, t->row + 1); }

void aTMN1_timer_next(TamaireNpc1_actor* t, Game_play* play) {
    if (t->timer > 0) {
        t->timer--;
        return;
    }
    next_row(t, play);
}
void aTMN1_birth(TamaireNpc1_actor* t, Game_play* play) {
    s16 pos[3];
    if (!mFI_SetOyasiroPos(pos)) return;
    // Relative to the shrine, side 0 has its basket at x - 160 and side 1 at x + 200. The throwers
    // then start with row 2, looking about.
    t->basket_x = static_cast<s16>(pos[0] + (side_of(t) == 0 ? -160 : 200));
    t->basket_z = static_cast<s16>(pos[1] + 40);
    aTMN1_setup_think_proc(t, play, 2);
}
void aTMN1_turn_next(TamaireNpc1_actor* t, Game_play* play) {
    if (finished(&t->npc, 3)) aTMN1_setup_think_proc(t, play, 4);
}
// Whatever ends the run leads to row 5: arriving, being sent to another goal or getting stuck. A
// bg_check_result of 0 refills the timer, so it takes 20 calls in a row with another result to
// give up, and the thrower then carries on from where it stands.
void aTMN1_walk(TamaireNpc1_actor* t, Game_play* play) {
    Npc_actor* npc = &t->npc;
    if (finished(npc, 2)) {
        aTMN1_setup_think_proc(t, play, 5);
        return;
    }
    if (npc->action != 2) return;  // the run is asked for and not begun yet
    const bool toward_spot =
        static_cast<s16>(npc->dst_x) == t->target_x && static_cast<s16>(npc->dst_z) == t->target_z;
    if (!toward_spot) {
        aTMN1_setup_think_proc(t, play, 5);
        return;
    }
    if (npc->bg_check_result == 0) {
        t->timer = 20;
    } else if (--t->timer <= 0) {
        aTMN1_setup_think_proc(t, play, 5);
    }
}
void aTMN1_hirou(TamaireNpc1_actor* t, Game_play* play) {
    // The test for fewer than 3 comes first, since balls is the index into kPickFrames. With 1
    // ball counted, the next comes at frame 27.
    if (t->balls < 3 && cKF_FrameControl_passCheck_now(&t->npc.body_skeleton.frame_ctrl, kPickFrames[t->balls]))
        t->balls++;
    // Row 7 is passed over here; it is for resuming after a talk.
    if (t->balls >= 3) aTMN1_setup_think_proc(t, play, 8);
}
void aTMN1_hirou_sp(TamaireNpc1_actor* t, Game_play* play) {
    if (finished(&t->npc, 3)) aTMN1_setup_think_proc(t, play, 9);
}
void aTMN1_anime_next(TamaireNpc1_actor* t, Game_play* play) {
    if (t->npc.anime_state == 1) aTMN1_setup_think_proc(t, play, 9);
}
void aTMN1_nageru(TamaireNpc1_actor* t, Game_play* play) {
    Npc_actor* npc = &t->npc;
    // in_hand lets the ball leave once per throw, and clearing it also sets the count shown in the
    // right hand to 0.
    if (t->in_hand && cKF_FrameControl_passCheck_now(&npc->body_skeleton.frame_ctrl, 15.0f)) {
        t->in_hand = 0;
        make_effect(aTMN_BALL_EFFECT, npc->right_hand_pos, basket_angle(t), play, npc->actor.fg_name,
                    static_cast<s16>(side_of(t)), static_cast<s16>(12288 + static_cast<s32>(3000.0f * fqrand())));
    }
    // Three balls mean three rounds of row 9, with 2, 1 and 0 left after the set-ups; the last
    // leads on to row 10.
    if (npc->anime_state == 1) aTMN1_setup_think_proc(t, play, t->balls > 0 ? 9 : 10);
}
void aTMN1_nageru_end(TamaireNpc1_actor* t, Game_play* play) {
    Npc_actor* npc = &t->npc;
    if (t->timer > 0) {
        t->timer--;
        // The look goes to the basket's x and z, but to 80 above the thrower's own height. It is
        // requested again on each call until the timer runs out.
        const xyz_t at = {static_cast<f32>(t->basket_x), npc->actor.world.position.y + 80.0f,
                          static_cast<f32>(t->basket_z)};
        if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_head_request != nullptr)
            clip->set_head_request(&npc->actor, 3, 2, nullptr, &at);
        return;
    }
    aTMN1_setup_think_proc(t, play, 2);
}

void aTMN1_normal_wait_init(TamaireNpc1_actor* t, Game_play*) {
    request(&t->npc, 0, 0, 0, 0);
    // aTMN1_hirou_mae_init calls this too, so the same 10 frames pass before a pick-up.
    t->timer = 10;
}
void aTMN1_kyoro_init(TamaireNpc1_actor* t, Game_play*) {
    anime(&t->npc, 53);
    t->npc.body_skeleton.frame_ctrl.mode = 1;
    t->timer = 124;
}
void aTMN1_walk_turn_init(TamaireNpc1_actor* t, Game_play*) {
    Actor* a = &t->npc.actor;
    // The swing is 2000 to 3500 to either side, about 11 to 19 degrees, and the spot lies 70 to 90
    // from the basket. A random value of 0.5 gives a swing of 2750 and a distance of 80.
    const s16 s0 = static_cast<s16>(2000.0f + 1500.0f * fqrand());
    const s16 s = fqrand() < 0.5f ? static_cast<s16>(-s0) : s0;
    const s16 toward = atans_table(t->basket_z - a->world.position.z, t->basket_x - a->world.position.x);
    const s16 angle = static_cast<s16>(s - toward);
    const f32 dist = 70.0f + 20.0f * fqrand();
    t->target_x = static_cast<s16>(t->basket_x + sin_s(angle) * dist);
    t->target_z = static_cast<s16>(t->basket_z + cos_s(angle) * dist);
    request(&t->npc, 3, 3, t->target_x, t->target_z);
    t->timer = 20;
}
void aTMN1_move_init(TamaireNpc1_actor* t, Game_play*) {
    request(&t->npc, 2, 3, t->target_x, t->target_z);
    // Replaces, for this row, the 3 that aTMN1_setup_think_proc wrote just before.
    t->npc.head_fix = 0;
}
void aTMN1_hirou_mae_init(TamaireNpc1_actor* t, Game_play* play) {
    const u16 bit = static_cast<u16>(1 << side_of(t));
    // Claims the side's bit for the pick-up and the throws. If the bit is taken, or one time in
    // five when it is free, the thrower goes through the short wait of row 1 back to looking about
    // and leaves the bit alone. Side 1 uses the bit of value 2.
    if ((aTMN1_flag & bit) == 0 && fqrand() < 0.8f) {
        aTMN1_normal_wait_init(t, play);
        aTMN1_flag |= bit;
    } else {
        aTMN1_setup_think_proc(t, play, 1);
    }
}
void aTMN1_hirou_init(TamaireNpc1_actor* t, Game_play*) { anime(&t->npc, 116); }
void aTMN1_hirou_sp_init(TamaireNpc1_actor* t, Game_play* play) {
    // This row follows a talk during the pick-up. With no ball yet the pick-up starts over; with
    // one or two, the thrower turns to the basket and throws those.
    if (t->balls == 0) {
        aTMN1_setup_think_proc(t, play, 6);
        return;
    }
    request(&t->npc, 3, 3, t->basket_x, t->basket_z);
}
void aTMN1_hirou_end_init(TamaireNpc1_actor* t, Game_play*) {
    // Turns by setting the angle and not by a request, while aTMN1_anime_next waits on the
    // animation started in row 6.
    t->npc.target_angle = basket_angle(t);
    t->npc.turn_step = 4096;
}
void aTMN1_nageru_init(TamaireNpc1_actor* t, Game_play*) {
    anime(&t->npc, 117);
    // Moves one ball from the left hand's count to the right hand: 3 becomes 2 and 1.
    if (t->balls > 0) t->balls--;
    t->in_hand = 1;
}
void aTMN1_nageru_end_init(TamaireNpc1_actor* t, Game_play*) {
    anime(&t->npc, 6);
    t->timer = 120;
    // Gives the side's bit back as the watching begins, so another thrower may pick up while this
    // one looks on for 120 frames.
    aTMN1_flag &= static_cast<u16>(~(1 << side_of(t)));
}

void aTMN1_set_norm_talk_info(Actor* a) {
    TamaireNpc1_actor* t = thr(a);
    const TalkRow& r = kTalkRows[t->talk_row < 6 ? t->talk_row : 0];
    mDemo_Set_msg_num(t->msg_base + r.offset + static_cast<s32>(3.0f * fqrand()));
    mDemo_Set_talk_turn(r.turn);
    mDemo_Set_camera(r.camera);
}
void aTMN1_norm_talk_request(Actor* a, Game_play*) {
    TamaireNpc1_actor* t = thr(a);
    if (t->skip_talk) {
        t->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aTMN1_set_norm_talk_info);
}

}  // namespace

void aTMN1_setup_think_proc(TamaireNpc1_actor* t, Game_play* play, s32 row) {
    static const aTMN1_proc procs[] = {nullptr,         aTMN1_timer_next, aTMN1_birth,  aTMN1_turn_next,
                                       aTMN1_walk,      aTMN1_hirou,      aTMN1_hirou_sp, aTMN1_anime_next,
                                       aTMN1_nageru,    aTMN1_nageru_end};
    static const aTMN1_proc inits[] = {nullptr,
                                       aTMN1_normal_wait_init,
                                       aTMN1_normal_wait_init,
                                       aTMN1_move_init,
                                       aTMN1_kyoro_init,
                                       aTMN1_walk_turn_init,
                                       aTMN1_hirou_mae_init,
                                       aTMN1_hirou_init,
                                       aTMN1_hirou_sp_init,
                                       aTMN1_hirou_end_init,
                                       aTMN1_nageru_init,
                                       aTMN1_nageru_end_init};
    // Unlike the referee's, a row out of range falls back to the birth row. The normal round does
    // not get there: next_row serves rows 1, 2 and 5, and row 10 names row 2 itself.
    if (row < 0 || row > 10) row = 0;
    const Row& r = kThrowRows[row];
    // All fields are written before the set-up runs. Written after it, they would overwrite those
    // of the row a set-up handed over to, as when aTMN1_hirou_mae_init goes to row 1.
    t->row = static_cast<u8>(row);
    t->proc = procs[r.proc];
    t->npc.talk_request_proc = r.talk ? aTMN1_norm_talk_request : aEVN_no_talk_request;
    t->talk_row = r.talk_row;
    t->after_talk = r.after;
    t->npc.head_fix = 3;
    // A set-up may hand over to another row, which then stands.
    if (inits[r.init] != nullptr) inits[r.init](t, play);
    t->skip_talk = 1;
}

namespace {

void aTMN1_think_proc(Actor* a, Game_play* play, s32 phase) {
    TamaireNpc1_actor* t = thr(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        a->col_status.weight = MASSTYPE_HEAVY;
        npc->hide_request = 0;
        aTMN1_setup_think_proc(t, play, 0);
        npc->think_interrupts = 0;
        npc->condition_flags = kCondFlags;
        return;
    }
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return;
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags = kCondFlags;
    // Steps wait until the action has ended or is 0. Row 4 is let through because aTMN1_walk has
    // to watch the run while it goes on.
    if (t->proc != nullptr && (npc->action_step == aEVN_ACTION_ENDED || npc->action == 0 || t->row == 4))
        t->proc(t, play);
}

s32 aTMN1_talk_init(Actor* a, Game_play*) {
    thr(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
s32 aTMN1_talk_end_chk(Actor* a, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    TamaireNpc1_actor* t = thr(a);
    // A talk in row 6 leads to row 7, one in row 8 straight to the throw, and one in row 10 back
    // to looking about, with the side's bit already given back.
    aTMN1_setup_think_proc(t, play, t->after_talk);
    return 1;
}

void aTMN1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aTMN1_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

// The balls in the hands: made while missing, else shown with their count.
void aTMN1_tama_process(TamaireNpc1_actor* t, Game_play* play) {
    Npc_actor* npc = &t->npc;
    auto* tools = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    const s32 side = side_of(t);
    // If no ball could be made, the pointer is still null and the next move tries again. Once
    // made, the ball stays and its count changes: in_hand is 0 or 1, balls 0 to 3.
    if (npc->right_hand_item == nullptr) {
        if (tools != nullptr && tools->birth_proc != nullptr)
            npc->right_hand_item = tools->birth_proc(kRightBall[side], 1, &npc->actor, play, -1, nullptr);
    } else {
        reinterpret_cast<Prop_actor*>(npc->right_hand_item)->shown_count = t->in_hand;
    }
    if (npc->left_hand_item == nullptr) {
        if (tools != nullptr && tools->birth_proc != nullptr)
            npc->left_hand_item = tools->birth_proc(kLeftBall[side], 1, &npc->actor, play, -1, nullptr);
    } else {
        reinterpret_cast<Prop_actor*>(npc->left_hand_item)->shown_count = t->balls;
    }
}

void aTMN1_actor_move(Actor* a, Game_play* play) {
    aTMN1_tama_process(thr(a), play);
    aEVN_actor_move(a, play);
}
void aTMN1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aTMN1_ct_data = {aTMN1_actor_move, aTMN1_actor_draw, 5, nullptr,
                                   aTMN1_talk_init,  aTMN1_talk_end_chk, 0};
void aTMN1_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aTMN1_ct_data, aTMN1_schedule_proc)) return;
    TamaireNpc1_actor* t = thr(a);
    aTNC_make_athletic_type(a, play, aTMN1_side(a->fg_name) == 0 ? 1 : 0);
    t->skip_talk = 0;
    place_on_ground(&t->npc);
    t->balls = 0;
    t->in_hand = 0;
    t->msg_base = kMsgBase[looks_of(a)];
    aTMN1_flag = 0;
    t->npc.col_pipe.attribute.radius = 35;
    a->cull_radius = 73.0f;
}
void aTMN1_actor_dt(Actor* a, Game_play* play) {
    Npc_actor* npc = &thr(a)->npc;
    // The engine knows only the right hand's ball.
    if (npc->left_hand_item != nullptr) {
        Actor_delete(npc->left_hand_item);
        npc->left_hand_item = nullptr;
    }
    aEVN_actor_dt(a, play, -1);
}
void aTMN1_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aTMN1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// The size has to cover the whole record, as ref casts the plain Actor to it; the thrower's
// profile does the same for thr.
Actor_profile actor_profile_150 = {
    150, ACTOR_PART_NPC, 0, 0, aTMN0_ID, 3, {}, sizeof(TamaireNpc0_actor),
    aTMN0_actor_ct, aTMN0_actor_dt, aTMN0_actor_init, none_proc1, aTMN0_actor_save,
};
Actor_profile actor_profile_151 = {
    151, ACTOR_PART_NPC, 0, 0, aTMN1_FIRST_ID, 3, {}, sizeof(TamaireNpc1_actor),
    aTMN1_actor_ct, aTMN1_actor_dt, aTMN1_actor_init, none_proc1, aTMN1_actor_save,
};
