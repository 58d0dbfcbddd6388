// The foot race's starter and runners (see ac_tokyoso_npc.h). Without the
// race record (the control reserves it) both wait in their first row and
// talk their plain line; nothing of the race is read through a missing
// record or control.
#include "ac_tokyoso_npc.h"

#include "actor/event_ctrl/ac_tokyoso_control.h"
#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_name.h"

namespace {

// The bases lie 16 apart, so each looks value has its own block of lines. This code adds 0 or 1
// for the starter and 14 or 15 for a runner without the control, which stays inside a block: 6605
// + 15 = 6620, just below 6621.
constexpr s32 kMsgBase[6] = {6621, 6637, 6605, 6653, 6669, 6685};
constexpr u32 kCondFlags = 0x14;
constexpr u8 kActWait = 0, kActTurn = 3, kActSearch = 4, kActRun = 2;
constexpr u8 kTurnType = 3;
constexpr s16 kRunnerTurnStep = 2048;

// A looks value outside 0 to 5 takes entry 0, so a bad value gives lines from 6621 on instead of a
// read past the table.
s32 base_of(Actor* a) {
    const s32 looks = mNpc_GetNpcLooks(a);
    return kMsgBase[looks >= 0 && looks <= 5 ? looks : 0];
}

// The height is taken from the ground once. With gravity and fall speed at zero nothing here pulls
// the actor down later, so the position must already be set when this is called.
void place_on_ground(Npc_actor* npc) {
    Actor* a = &npc->actor;
    npc->greeting_timer = -1;
    npc->head_fix = 3;
    npc->bg_check_mode = 0;
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
}

// The mode is written after Animation_init so that the caller's choice is the one that stands. It
// is written even if there is no clip.
void anime(Npc_actor* npc, s32 no, s32 mode) {
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, no, 0);
    npc->body_skeleton.frame_ctrl.mode = mode;
}

// An animation played once has stopped (at once without a model: nothing
// would ever stop it).
bool anime_stopped(const Npc_actor* npc) { return !npc->has_model || npc->anime_state == 1; }

// The engine's action has ended, or the NPC waits: its row looks at the race.
bool idle(const Npc_actor* npc) { return npc->action_step == aEVN_ACTION_ENDED || npc->action == kActWait; }

// An equal priority replaces the request already pending; a higher one refuses this one silently.
// The caller gets no result, so a row can be entered without its action. The runners' walking and
// running rows notice this through dest_is_target. Clearing the data first keeps arguments of an
// earlier request out of the new one.
void request(Npc_actor* npc, u8 action, u8 type, s16 x, s16 z) {
    if (npc->request_priority > aEVN_REQUEST_PRIORITY) return;
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = action;
    npc->request_type = type;
    npc->request_data = {};
    npc->request_data.x = x;
    npc->request_data.z = z;
}

void make_effect(s32 kind, const xyz_t& pos, s16 angle, Game_play* play, u16 name, s16 a0, s16 a1) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip != nullptr && clip->effect_make_proc != nullptr)
        clip->effect_make_proc(kind, pos, 1, angle, &play->game, name, a0, a1);
}

bool talking(Actor* a) { return mDemo_Check(mDemo_TYPE_TALK, a) != 0; }

// ---- the starter ----------------------------------------------------------------------

TokyosoNpc0_actor* st(Actor* a) { return reinterpret_cast<TokyosoNpc0_actor*>(a); }

// One state of the starter: init runs once on entry, proc on later frames in which he is idle and
// not talking. after_talk is the row entered when a talk ends.
struct StarterRow {
    aTKN0_proc proc;
    void (*init)(TokyosoNpc0_actor*, Game_play*);
    bool talk;
    u8 talk_row, after_talk;
};

void aTKN0_set_norm_talk_info(Actor* a) {
    mDemo_Set_msg_num(st(a)->msg_base + static_cast<s32>(2.0f * fqrand()));
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
}
void aTKN0_talk_request(Actor* a, Game_play*) {
    TokyosoNpc0_actor* t = st(a);
    // The flag swallows a single request and clears itself, so the next call asks for the talk.
    if (t->skip_talk) {
        t->skip_talk = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aTKN0_set_norm_talk_info);
}

// Relies on the order of kStarterRows. The last row, 7, does not use it: aTKN0_lathe names row 2
// itself.
void next_row(TokyosoNpc0_actor* t, Game_play* play) { aTKN0_setup_think_proc(t, play, t->row + 1); }

void aTKN0_birth(TokyosoNpc0_actor* t, Game_play* play) {
    aTKC_race* race = aTKC_get_race();
    // Without the race he stands and can be spoken to.
    t->npc.talk_request_proc = race == nullptr ? aTKN0_talk_request : aEVN_no_talk_request;
    if (race == nullptr || race->stage != aTKC_STAGE_RUNNING) return;
    // Moving the stage on is also the runners' cue: aTKN1_birth holds them in row 0 until it reads
    // BEGUN.
    race->stage = aTKC_STAGE_BEGUN;
    aTKN0_setup_think_proc(t, play, 2);
}
void aTKN0_turn_next(TokyosoNpc0_actor* t, Game_play* play) {
    // This runs when the NPC is idle. While the old wait action is still current the test fails;
    // it passes once the turn has become the action and has ended.
    if (t->npc.action == kActTurn) next_row(t, play);
}
// Serves rows 2 and 3, so the starter's flag has to be raised twice. The first raise leads to row
// 3, whose set-up clears it; the second leads on to row 4.
void aTKN0_wait(TokyosoNpc0_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    if (race != nullptr && (race->flags & aTKC_FLAG_STARTER) != 0) next_row(t, play);
}
void aTKN0_anime_next(TokyosoNpc0_actor* t, Game_play* play) {
    if (anime_stopped(&t->npc)) next_row(t, play);
}
// Counts down before testing: a timer of 115 reads 114 after the first call and changes the row on
// the 115th. Zero or less on entry moves on at once.
void aTKN0_timer_next(TokyosoNpc0_actor* t, Game_play* play) {
    if (t->timer > 0) t->timer--;
    if (t->timer <= 0) next_row(t, play);
}
void aTKN0_lathe(TokyosoNpc0_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    Npc_actor* npc = &t->npc;
    // While the watching goes on, a new search request is made on each call, aimed at the current
    // position of the runner of side 0. A finished race, a raised starter's flag, a missing record
    // or a cleared 0x800 ends it and returns him to row 2.
    if (race != nullptr && (npc->condition_flags & 0x800) != 0 && (race->flags & aTKC_FLAG_GOAL_BOTH) == 0 &&
        (race->flags & aTKC_FLAG_STARTER) == 0) {
        request(npc, kActSearch, kTurnType, race->runner_pos[0][0], race->runner_pos[0][1]);
        return;
    }
    npc->condition_flags &= ~0x800u;
    aTKN0_setup_think_proc(t, play, 2);
}

void aTKN0_normal_wait_init(TokyosoNpc0_actor* t, Game_play*) { request(&t->npc, kActWait, 0, 0, 0); }
void aTKN0_turn_f_init(TokyosoNpc0_actor* t, Game_play*) {
    const xyz_t& p = t->npc.actor.world.position;
    // A point 10 units further along z than he stands makes him face the positive z direction.
    // From x 1000.7, z 2000.5 the casts give 1000 and 2010.
    request(&t->npc, kActTurn, kTurnType, static_cast<s16>(p.x), static_cast<s16>(p.z + 10.0f));
}
void aTKN0_ready_init(TokyosoNpc0_actor* t, Game_play* play) {
    // Without this the signal that led into row 3 would still be up, and aTKN0_wait would pass
    // straight through to row 4.
    if (aTKC_race* race = aTKC_get_race()) race->flags &= static_cast<u16>(~aTKC_FLAG_STARTER);
    aTKN0_normal_wait_init(t, play);
}
// Played once, since aTKN0_anime_next waits for the animation to stop; a repeating one would hold
// the row.
void aTKN0_set_init(TokyosoNpc0_actor* t, Game_play*) { anime(&t->npc, 109, cKF_FRAMECONTROL_STOP); }
// The animation repeats here, so the timer of 115 calls ends the row and not the animation. The
// voice picks the sound: 3 gives 349, 4 gives 350, others 278.
void aTKN0_set_af_init(TokyosoNpc0_actor* t, Game_play*) {
    Actor* a = &t->npc.actor;
    const s32 voice = mNpc_GetNpcSoundSpec(a);
    sAdo_OngenTrgStart(voice == 3 ? 349 : voice == 4 ? 350 : 278, &a->world.position);
    t->timer = 115;
    anime(&t->npc, 110, cKF_FRAMECONTROL_REPEAT);
}
void aTKN0_start_init(TokyosoNpc0_actor* t, Game_play* play) {
    // Clearing the flag at the shot is what lets the runners go: aTKN1_ready holds them while it
    // is up, which covers the setting rows 4 and 5.
    if (aTKC_race* race = aTKC_get_race()) race->flags &= static_cast<u16>(~aTKC_FLAG_STARTER);
    Npc_actor* npc = &t->npc;
    Actor* a = &npc->actor;
    anime(npc, 111, cKF_FRAMECONTROL_STOP);
    // The effect starts 10 units above the held prop, or above the hand itself if no prop exists.
    xyz_t at = npc->right_hand_item != nullptr ? npc->right_hand_item->world.position : npc->right_hand_pos;
    at.y += 10.0f;
    make_effect(1, at, a->shape_info.rot.y, play, a->fg_name, 0, 3);
    sAdo_OngenTrgStart(4179, &a->world.position);
}
void aTKN0_lathe_init(TokyosoNpc0_actor* t, Game_play* play) {
    // Any value but kActWait would do for idle(): with the old wait still recorded, aTKN0_lathe
    // could run before the new request is taken up. From here idle() depends on action_step until
    // the action changes.
    t->npc.action = 2;
    aTKN0_normal_wait_init(t, play);
}

// Rows refer to each other by number, so inserting one means changing the literals in the
// procedures too. The usual path is 0, 2, 3, 4, 5, 6, 7 and back to 2. Row 1 is reached after a
// talk in row 2: he turns to the front again and then waits on.
constexpr StarterRow kStarterRows[aTKN0_ROW_NUM] = {
    {aTKN0_birth, aTKN0_normal_wait_init, false, 0, 0},      {aTKN0_turn_next, aTKN0_turn_f_init, false, 0, 1},
    {aTKN0_wait, aTKN0_normal_wait_init, true, 0, 1},        {aTKN0_wait, aTKN0_ready_init, false, 0, 3},
    {aTKN0_anime_next, aTKN0_set_init, false, 0, 4},         {aTKN0_timer_next, aTKN0_set_af_init, false, 0, 5},
    {aTKN0_anime_next, aTKN0_start_init, false, 0, 6},       {aTKN0_lathe, aTKN0_lathe_init, true, 1, 7},
};

void aTKN0_think_proc(Actor* a, Game_play* play, s32 phase) {
    TokyosoNpc0_actor* t = st(a);
    Npc_actor* npc = &t->npc;
    // Phase 0 is the set-up call and enters row 0; other phases run the current row.
    if (phase == 0) {
        a->col_status.weight = 254;
        npc->hide_request = 0;
        aTKN0_setup_think_proc(t, play, 0);
        npc->condition_flags = kCondFlags;
        return;
    }
    // A talk freezes the row: neither its timer nor its checks advance until the talk is over.
    if (talking(a)) return;
    // This is an assignment, not an OR, so it drops other bits as well, among them 0x800, which
    // aTKN0_lathe tests in the same frame.
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags = kCondFlags;
    if (idle(npc) && t->proc != nullptr) t->proc(t, play);
}

s32 aTKN0_talk_init(Actor* a, Game_play*) {
    // No second talk can be asked for during this one. The row entered by aTKN0_talk_end_chk puts
    // the right request procedure back.
    st(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
s32 aTKN0_talk_end_chk(Actor* a, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    // Entering the row anew also repeats its set-up; a talk in row 7 runs aTKN0_lathe_init again.
    aTKN0_setup_think_proc(st(a), play, st(a)->after_talk);
    return 1;
}

void aTKN0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    // The think procedure is installed before the engine's set-up call, so that it is in place
    // when the thinking starts.
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aTKN0_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTKN0_actor_move(Actor* a, Game_play* play) {
    // Asked for on every move and ahead of the common move; aTKN0_start_init reads the resulting
    // prop but copes with its absence.
    aEVN_make_held_prop(&st(a)->npc, play, 44);
    aEVN_actor_move(a, play);
}
void aTKN0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aTKN0_ct_data = {aTKN0_actor_move, aTKN0_actor_draw, 5, nullptr,
                                   aTKN0_talk_init,  aTKN0_talk_end_chk, 0};
void aTKN0_actor_ct(Actor* a, Game_play* play) {
    // On failure nothing of the starter's own fields is set up.
    if (!aEVN_actor_ct(a, play, &aTKN0_ct_data, aTKN0_schedule_proc)) return;
    TokyosoNpc0_actor* t = st(a);
    aTNC_make_athletic(a, play);
    t->msg_base = base_of(a);
    t->skip_talk = 0;
    place_on_ground(&t->npc);
    a->cull_radius = 800.0f;
    // A record left stopped by an earlier starter is opened again. Clearing all flags also drops
    // the bits by which the runners marked themselves as gone.
    if (aTKC_race* race = aTKC_get_race(); race != nullptr && race->stage == aTKC_STAGE_STOP) {
        race->stage = aTKC_STAGE_WAIT;
        race->flags = 0;
    }
}
void aTKN0_actor_dt(Actor* a, Game_play* play) {
    // Stopping the record tells the runners to leave: aTKN1_actor_move sees the stage and deletes
    // each one. The flags are replaced as a whole, leaving bit 0, the starter's own; when all four
    // runners have added bits 1 to 4 the value is 31.
    if (aTKC_race* race = aTKC_get_race()) {
        race->stage = aTKC_STAGE_STOP;
        race->flags = 1;
    }
    aEVN_actor_dt(a, play, -1);
}
void aTKN0_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aTKN0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the runners -----------------------------------------------------------------------

TokyosoNpc1_actor* rn(Actor* a) { return reinterpret_cast<TokyosoNpc1_actor*>(a); }
s32 side(const TokyosoNpc1_actor* t) { return aTKC_runner_idx(t->npc.actor.fg_name); }
// The runner's bit among those that have gone: 1 to 4 (the starter's is 0).
u16 removed_bit(const Actor* a) {
    return static_cast<u16>(1u << (1 + aEVN_index_of(a->fg_name, aTKN1_FIRST_ID, aTKN1_COUNT, "runner")));
}

// Unlike the starter's, init is a number here, handed to the control's npc1_think_init. Without
// the control a row is entered with no set-up.
struct RunnerRow {
    aTKN1_proc proc;
    u8 init;
    bool talk;
    u8 talk_row, after_talk;
};

// The plain line of a runner without the race: its first talk row.
void aTKN1_set_plain_talk_info(Actor* a) {
    // Offsets 14 and 15 are the last two lines of a block of 16: base 6685 gives 6699 or 6700.
    mDemo_Set_msg_num(rn(a)->msg_base + 14 + static_cast<s32>(2.0f * fqrand()));
    mDemo_Set_talk_turn(0);
    mDemo_Set_camera(3);
}
void aTKN1_talk_request(Actor* a, Game_play*) {
    TokyosoNpc1_actor* t = rn(a);
    if (t->skip_talk) {
        t->skip_talk = 0;
        return;
    }
    const Tokyoso_Control_clip* clip = aTKC_clip();
    // The control's line setter is looked up at each request, so a runner falls back to the plain
    // line whenever the control is absent.
    mDemo_Request(mDemo_TYPE_TALK, a, clip != nullptr ? clip->set_talk_request : aTKN1_set_plain_talk_info);
}

void go_row(TokyosoNpc1_actor* t, Game_play* play, s32 row) { aTKN1_setup_think_proc(t, play, row); }
void next_row(TokyosoNpc1_actor* t, Game_play* play) { go_row(t, play, t->row + 1); }

bool dest_is_target(const TokyosoNpc1_actor* t) {
    const Npc_actor* npc = &t->npc;
    // A pending request is compared first, because the action's data still describe the previous
    // destination until the request is taken up.
    const Npc_request_data& d = npc->request_priority != 0 ? npc->request_data : npc->action_data;
    return d.x == t->target_x && d.z == t->target_z;
}

void to_goal(TokyosoNpc1_actor* t, Game_play* play, s32 place) {
    // Both the wanted and the current speed are cleared, so he stops at once and does not coast.
    // The speed stays cleared because aTKN1_think_proc sets speed_target before it calls the row's
    // procedure, and in later frames for the running row alone.
    t->npc.speed_target = 0.0f;
    t->npc.actor.speed = 0.0f;
    t->run_flags &= static_cast<u8>(~1u);
    if (aTKC_race* race = aTKC_get_race()) race->flags |= static_cast<u16>(aTKC_FLAG_GOAL(side(t)));
    // Place 1 enters row 14, which leads to 17; place 2 enters row 15, which leads to 16.
    go_row(t, play, 13 + place);
}

// The first step of the warm-up rows: the side called to its start.
bool ready_check(TokyosoNpc1_actor* t, Game_play* play) {
    aTKC_race* race = aTKC_get_race();
    const Tokyoso_Control_clip* clip = aTKC_clip();
    const s32 r = side(t);
    if (race == nullptr || clip == nullptr || (race->flags & aTKC_FLAG_READY(r)) == 0) return false;
    // Row 1 turns to the target and row 2 walks there, then next_row takes over: 8 turns the
    // runner at the start and 9 waits for the race.
    t->next_row = 8;
    clip->next_pos(t, r);
    go_row(t, play, 1);
    // The call is used up here because aTKN1_ready waits for the same flag again at the start
    // line; left up, it would count twice.
    race->flags &= static_cast<u16>(~aTKC_FLAG_READY(r));
    race->goal_marks &= static_cast<u8>(~aTKC_goal_mark(t->npc.actor.fg_name));
    return true;
}

void aTKN1_birth(TokyosoNpc1_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    // Without the race it stands and can be spoken to.
    const bool absent = race == nullptr || aTKC_clip() == nullptr;
    t->npc.talk_request_proc = absent ? aTKN1_talk_request : aEVN_no_talk_request;
    // Runners hold here until the starter has moved the stage to BEGUN. Then 0xD02E and 0xD02F go
    // to the warm-up in row 6, and 0xD030 and 0xD031 to the watching rows from 18.
    if (race == nullptr || race->stage != aTKC_STAGE_BEGUN || aTKC_clip() == nullptr) return;
    t->npc.actor.flags |= ACTOR_STATE_NO_MOVE_WHILE_CULLED;
    const u16 name = t->npc.actor.fg_name;
    go_row(t, play, (name == aTKN1_FIRST_ID || name == aTKN1_FIRST_ID + 1) ? 6 : 18);
}
void aTKN1_turn_next(TokyosoNpc1_actor* t, Game_play* play) {
    if (t->npc.action == kActTurn) next_row(t, play);
}
void aTKN1_move(TokyosoNpc1_actor* t, Game_play* play) {
    // Called when idle, so action 1 here means the walk has ended and the runner has arrived. If
    // the destination is no longer the target, the request was lost or replaced, and row 1 turns
    // and asks again.
    if (t->npc.action == 1) {
        go_row(t, play, t->next_row);
    } else if (!dest_is_target(t)) {
        go_row(t, play, 1);
    }
}
void aTKN1_move_wm(TokyosoNpc1_actor* t, Game_play* play) {
    if (ready_check(t, play)) return;
    // Unlike aTKN1_move, a lost destination is not tried again: the warm-up simply goes on to
    // next_row.
    if (t->npc.action != 1 && dest_is_target(t)) return;
    go_row(t, play, t->next_row);
}
// The warm-up is a ring: row 6 leads through 3 and 4 to 7, and 7 through 3 and 4 to 5, then back
// to 6. The call to the start is checked first so that it can break the ring in the middle of a
// wait.
void warmup_common(TokyosoNpc1_actor* t, Game_play* play, bool long_one) {
    if (ready_check(t, play)) return;
    if (t->timer > 0) t->timer--;
    if (t->timer > 0) return;
    const Tokyoso_Control_clip* clip = aTKC_clip();
    if (clip == nullptr) return;
    t->next_row = long_one ? 7 : 5;
    // Gives 60 to 119: fqrand 0 yields 60, and 0.5 yields 90.
    if (long_one) t->timer = static_cast<s16>(60.0f * (1.0f + fqrand()));
    clip->next_warmup(t);
    go_row(t, play, 3);
}
void aTKN1_warmup(TokyosoNpc1_actor* t, Game_play* play) { warmup_common(t, play, true); }
void aTKN1_warmup3(TokyosoNpc1_actor* t, Game_play* play) { warmup_common(t, play, false); }
void aTKN1_ready(TokyosoNpc1_actor* t, Game_play* play) {
    aTKC_race* race = aTKC_get_race();
    const Tokyoso_Control_clip* clip = aTKC_clip();
    const s32 r = side(t);
    if (race == nullptr || clip == nullptr) return;
    // Two conditions must meet: this side has been called, and the starter's flag is down, which
    // aTKN0_start_init does at the shot.
    if ((race->flags & aTKC_FLAG_READY(r)) == 0 || (race->flags & aTKC_FLAG_STARTER) != 0) return;
    clip->next_run(t);
    go_row(t, play, aTKN1_ROW_RUN);
    race->flags &= static_cast<u16>(~aTKC_FLAG_READY(r));
    // From this frame on aTKN1_think_proc calls the control's run_proc, until to_goal clears the
    // bit.
    t->run_flags |= 1;
}
void aTKN1_run(TokyosoNpc1_actor* t, Game_play* play) {
    const Tokyoso_Control_clip* clip = aTKC_clip();
    if (clip == nullptr) return;
    Npc_actor* npc = &t->npc;
    const bool leg_done = npc->action == kActRun && npc->action_step == aEVN_ACTION_ENDED;
    // A leg ends when the engine's run action is over or when the control says so. The goal is
    // tested before a new leg is chosen, so a finisher is not sent on.
    if (leg_done || clip->run_check(t)) {
        if (const s32 place = clip->goal_check(t)) {
            to_goal(t, play, place);
            return;
        }
        clip->next_run(t);
        // The random number is drawn only when top_check holds; then about one leg change in ten
        // becomes a stumble, row 12. next_run has already been called, so a target is set for the
        // run after getting up.
        go_row(t, play, clip->top_check(t) && fqrand() < 0.1f ? 12 : aTKN1_ROW_RUN);
        return;
    }
    // Something else took the runner's destination in the middle of a leg; the run is asked for
    // again.
    if (!dest_is_target(t)) {
        clip->next_run(t);
        go_row(t, play, aTKN1_ROW_RUN);
    }
}
void aTKN1_kokeru(TokyosoNpc1_actor* t, Game_play* play) {
    Npc_actor* npc = &t->npc;
    if (cKF_FrameControl_passCheck_now(&npc->body_skeleton.frame_ctrl, 8.0f))
        make_effect(53, npc->actor.world.position, npc->actor.shape_info.rot.y, play, npc->actor.fg_name, 0, 0);
    // Both are needed: the runner may still be sliding when the animation stops.
    if (anime_stopped(npc) && npc->actor.speed == 0.0f) go_row(t, play, 13);
}
void aTKN1_getup(TokyosoNpc1_actor* t, Game_play* play) {
    if (!anime_stopped(&t->npc)) return;
    const Tokyoso_Control_clip* clip = aTKC_clip();
    // The goal is checked here too, since the stumble may have carried him over the line. If not,
    // row 10 leads back into the run.
    const s32 place = clip != nullptr ? clip->goal_check(t) : 0;
    if (place != 0) {
        to_goal(t, play, place);
    } else {
        go_row(t, play, 10);
    }
}
void aTKN1_goal1(TokyosoNpc1_actor* t, Game_play* play) {
    if (t->npc.action == kActTurn) go_row(t, play, 17);
}
void aTKN1_goal_af(TokyosoNpc1_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    const Tokyoso_Control_clip* clip = aTKC_clip();
    const s32 r = side(t);
    Npc_actor* npc = &t->npc;
    if (race != nullptr && clip != nullptr && (race->flags & aTKC_FLAG_CHANGE(r)) != 0) {
        t->next_row = 18;
        // The indexes r + 2 are 2 and 3, apart from the 0 and 1 used when a side is called to its
        // start or its warm-up.
        clip->next_pos(t, r + 2);
        go_row(t, play, 1);
        return;
    }
    // Row 17 shares this procedure but stays silent; in row 16 the sound comes each time the
    // animation passes frame 9.
    if (t->row == 16 && cKF_FrameControl_passCheck_now(&npc->body_skeleton.frame_ctrl, 9.0f)) {
        const s32 voice = mNpc_GetNpcSoundSpec(&npc->actor);
        sAdo_OngenTrgStart(voice == 3 ? 345 : voice == 4 ? 346 : 344, &npc->actor.world.position);
    }
}
void aTKN1_kansen_bf(TokyosoNpc1_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return;
    if ((race->flags & aTKC_FLAG_RACE_ON) != 0 || (race->goal_marks & aTKC_goal_mark(t->npc.actor.fg_name)) != 0)
        go_row(t, play, 20);
}
void aTKN1_kansen(TokyosoNpc1_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return;
    Npc_actor* npc = &t->npc;
    const s32 r = side(t);
    // The watcher follows the runner of its own side with a fresh request on each call. A finish
    // by either side, its own goal mark or a cleared 0x800 ends the watching and starts the
    // congratulating row 21.
    if ((npc->condition_flags & 0x800) != 0 && race->finish[0] == 0 && race->finish[1] == 0 &&
        (race->goal_marks & aTKC_goal_mark(npc->actor.fg_name)) == 0) {
        request(npc, kActSearch, kTurnType, race->runner_pos[r][0], race->runner_pos[r][1]);
        return;
    }
    npc->condition_flags &= ~0x800u;
    go_row(t, play, 21);
}
// The congratulating rows' side check; true when the row changed.
bool called_to_warm_up(TokyosoNpc1_actor* t, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    const Tokyoso_Control_clip* clip = aTKC_clip();
    const s32 r = side(t);
    if (race == nullptr || clip == nullptr || (race->flags & aTKC_FLAG_WARMUP(r)) == 0) return false;
    // After the walk in rows 1 and 2 the runner joins the warm-up ring at row 5.
    t->next_row = 5;
    clip->next_pos(t, r);
    go_row(t, play, 1);
    return true;
}
void aTKN1_omedeto(TokyosoNpc1_actor* t, Game_play* play) {
    Actor* a = &t->npc.actor;
    // The cheering is one source held at the runner, renewed every frame.
    sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(t)), (a->fg_name & 1) ? 49 : 47, &a->world.position);
    if (called_to_warm_up(t, play)) return;
    const aTKC_race* race = aTKC_get_race();
    // The runner's own side has been checked first, so this is the other side being called: the
    // cheering stops and row 22 keeps waiting for its own call.
    if (race != nullptr && (race->flags & aTKC_FLAG_WARMUP_ANY) != 0) go_row(t, play, 22);
}
void aTKN1_omedeto_af(TokyosoNpc1_actor* t, Game_play* play) { called_to_warm_up(t, play); }

// Row numbers are used as literals in the procedures, so the order must be kept. Talks during the
// run, the stumble or getting up (rows 11 to 13) end in row 10, which leads back into the run; a
// talk in row 6 resumes at 5.
constexpr RunnerRow kRunnerRows[aTKN1_ROW_NUM] = {
    {aTKN1_birth, 1, false, 0, 0},     {aTKN1_turn_next, 7, false, 0, 1},  {aTKN1_move, 16, false, 0, 2},
    {aTKN1_turn_next, 7, false, 0, 3}, {aTKN1_move_wm, 16, true, 0, 4},    {aTKN1_turn_next, 6, false, 0, 5},
    {aTKN1_warmup, 8, true, 1, 5},     {aTKN1_warmup3, 2, true, 2, 7},     {aTKN1_turn_next, 4, false, 0, 8},
    {aTKN1_ready, 9, true, 3, 9},      {aTKN1_turn_next, 18, false, 0, 10}, {aTKN1_run, 3, true, 4, 10},
    {aTKN1_kokeru, 10, true, 5, 10},   {aTKN1_getup, 11, true, 6, 10},     {aTKN1_goal1, 12, false, 0, 14},
    {aTKN1_turn_next, 12, false, 0, 15}, {aTKN1_goal_af, 14, true, 7, 16},  {aTKN1_goal_af, 13, true, 8, 17},
    {aTKN1_turn_next, 17, false, 0, 18}, {aTKN1_kansen_bf, 19, true, 9, 18}, {aTKN1_kansen, 19, true, 10, 20},
    {aTKN1_omedeto, 15, true, 11, 21}, {aTKN1_omedeto_af, 20, true, 12, 22},
};

void aTKN1_think_proc(Actor* a, Game_play* play, s32 phase) {
    TokyosoNpc1_actor* t = rn(a);
    Npc_actor* npc = &t->npc;
    if (phase == 0) {
        a->col_status.weight = 254;
        npc->hide_request = 0;
        aTKN1_setup_think_proc(t, play, 0);
        npc->think_check_flags = 0;
        npc->condition_flags = 3;
        npc->turn_step = kRunnerTurnStep;
        return;
    }
    if (talking(a)) return;
    // Added with OR, unlike the starter's assignment, so 0x800 survives for aTKN1_kansen.
    if (npc->action_step == aEVN_ACTION_ENDED) npc->condition_flags |= 3;
    // Sampled before the procedure runs, because that may change the row. The running row works
    // every frame, not just when idle, so that a leg can be replaced while the run action is still
    // going.
    const bool running = t->row == aTKN1_ROW_RUN;
    if (running) {
        npc->speed_target = t->run_speed;
        if (t->proc != nullptr) t->proc(t, play);
    } else if ((idle(npc) || t->row == 12 || t->row == 13) && t->proc != nullptr) {
        t->proc(t, play);
    }
    if (running && fqrand() < 0.1f) {
        const s16 ground = static_cast<s16>(mCoBG_Wpos2Attribute(a->world.position));
        make_effect(31, a->world.position, a->shape_info.rot.y, play, a->fg_name, ground, 0);
    }
    // Tested after the row's procedure, so a runner who reached the goal in this frame gets no
    // further run step.
    if (t->run_flags & 1) {
        if (const Tokyoso_Control_clip* clip = aTKC_clip()) clip->run_proc(t);
    }
}

s32 aTKN1_talk_init(Actor* a, Game_play*) {
    rn(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
// Chains the talk's animations: the stumble into getting up, getting up
// into the run, which then faces the player.
void chain_talk_anime(TokyosoNpc1_actor* t, Game_play*) {
    Npc_actor* npc = &t->npc;
    // The second test makes sure that the stopped animation is the talk's own and not one left
    // from before.
    if (!anime_stopped(npc) || npc->anime_no != npc->talk_anime) return;
    s32 next = -1;
    if (npc->talk_anime == 106) {
        next = 107;
    } else if (npc->talk_anime == 107) {
        next = 105;
    }
    if (next < 0) return;
    // Recorded so that the next poll compares against the new animation; 106 thus leads to 107
    // and, when that stops, to 105, where the chain ends.
    npc->talk_anime = static_cast<s16>(next);
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, next, 1);
    npc->body_skeleton.frame_ctrl.mode = next == 105 ? cKF_FRAMECONTROL_REPEAT : cKF_FRAMECONTROL_STOP;
    if (next == 105) {
        npc->turn_step = kRunnerTurnStep;
        npc->target_angle = npc->actor.player_angle_y;
    }
}
s32 aTKN1_talk_end_chk(Actor* a, Game_play* play) {
    TokyosoNpc1_actor* t = rn(a);
    // The chain advances here because this check is polled during the talk, while the row's
    // procedure is frozen.
    chain_talk_anime(t, play);
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    aTKN1_setup_think_proc(t, play, t->after_talk);
    return 1;
}

void aTKN1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aTKN1_schedule_main(rn(a), play);
        return;
    }
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aTKN1_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTKN1_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    aTKC_race* race = aTKC_get_race();
    // The starter's destructor sets this stage. Marking the runner's bit before the deletion keeps
    // a later move from asking for it twice.
    if (race == nullptr || race->stage != aTKC_STAGE_STOP) return;
    const u16 bit = removed_bit(a);
    if ((race->flags & bit) != 0) return;
    race->flags |= bit;
    Actor_delete(a);
}
void aTKN1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aTKN1_ct_data = {aTKN1_actor_move, aTKN1_actor_draw, 5, nullptr,
                                   aTKN1_talk_init,  aTKN1_talk_end_chk, 0};
void aTKN1_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aTKN1_ct_data, aTKN1_schedule_proc)) return;
    TokyosoNpc1_actor* t = rn(a);
    aTNC_make_athletic_type(a, play, side(t) == 1 ? 1 : 0);
    t->npc.greeting_timer = -1;
    t->msg_base = base_of(a);
    t->skip_talk = 0;
    t->run_flags = 0;
    t->npc.head_fix = 3;
}
void aTKN1_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aTKN1_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aTKN1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

void aTKN1_set_request_act(TokyosoNpc1_actor* t, u8 action, u8 move_kind, s16 x, s16 z) {
    request(&t->npc, action, move_kind, x, z);
}

void aTKN0_setup_think_proc(TokyosoNpc0_actor* t, Game_play* play, s32 row) {
    // A row outside the table becomes 0, the waiting row, so a bad number cannot index past the
    // end.
    if (row < 0 || row >= aTKN0_ROW_NUM) row = 0;
    const StarterRow& r = kStarterRows[row];
    t->row = static_cast<s16>(row);
    t->proc = r.proc;
    t->talk_row = r.talk_row;
    t->after_talk = r.after_talk;
    t->npc.talk_request_proc = r.talk ? aTKN0_talk_request : aEVN_no_talk_request;
    // Runs last, so the set-up works on a starter whose row and procedures are already the new
    // ones.
    if (r.init != nullptr) r.init(t, play);
}

void aTKN1_setup_think_proc(TokyosoNpc1_actor* t, Game_play* play, s32 row) {
    if (row < 0 || row >= aTKN1_ROW_NUM) row = 0;
    const RunnerRow& r = kRunnerRows[row];
    t->row = static_cast<u8>(row);
    t->proc = r.proc;
    t->talk_row = r.talk_row;
    t->after_talk = r.after_talk;
    t->npc.talk_request_proc = r.talk ? aTKN1_talk_request : aEVN_no_talk_request;
    // The control's set-up runs at once, inside the row change; a caller must therefore have
    // chosen its target before entering the row.
    if (const Tokyoso_Control_clip* clip = aTKC_clip()) clip->npc1_think_init(t, play, r.init);
}

void aTKN1_schedule_main(TokyosoNpc1_actor* t, Game_play* play) {
    const Npc_clip* clip = aEVN_clip();
    if (clip == nullptr || clip->think_proc == nullptr) return;
    Actor* a = &t->npc.actor;
    // Step 2 runs only if step 1 returned zero. Otherwise that call had something to handle, and a
    // runner in the running row with talk_area set gets a new leg.
    if (clip->think_proc(a, play, -1, 1) == 0) {
        clip->think_proc(a, play, -1, 2);
        return;
    }
    // A running runner does not stop for the player.
    const Tokyoso_Control_clip* race = aTKC_clip();
    if (t->npc.talk_area != 0 && t->row == aTKN1_ROW_RUN && race != nullptr) {
        race->next_run(t);
        aTKN1_setup_think_proc(t, play, aTKN1_ROW_RUN);
    }
}

// The size must be that of the whole derived struct, since st() and rn() cast the Actor pointer to
// it; this also relies on npc being the first member.
Actor_profile actor_profile_122 = {
    122, ACTOR_PART_NPC, 0, 0, aTKN0_ID, 3, {}, sizeof(TokyosoNpc0_actor),
    aTKN0_actor_ct, aTKN0_actor_dt, aTKN0_actor_init, none_proc1, aTKN0_actor_save,
};
Actor_profile actor_profile_123 = {
    123, ACTOR_PART_NPC, 0, 0, aTKN1_FIRST_ID, 3, {}, sizeof(TokyosoNpc1_actor),
    aTKN1_actor_ct, aTKN1_actor_dt, aTKN1_actor_init, none_proc1, aTKN1_actor_save,
};
