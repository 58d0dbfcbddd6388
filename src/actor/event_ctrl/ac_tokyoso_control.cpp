// The foot race's control (see ac_tokyoso_control.h).
#include "ac_tokyoso_control.h"

#include "ac_event_ctrl_log.h"
#include "actor/event_npcs/ac_tokyoso_npc.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_services.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"

namespace {

// Offsets from the shrine, read in pairs with kTableZ by the index given to aTKC_clip_next_pos;
// both tables must keep the same length and order.
constexpr s16 kTableX[4] = {200, 160, 280, 280};
constexpr s16 kTableZ[4] = {0, 0, 40, 0};
constexpr s16 kWaypointTimer = 300;
constexpr s16 kWarmupFrames = 600;
constexpr s16 kReadyFrames = 120;
constexpr s16 kGoalFrames = 600;
// In 16-bit angle units, 65536 to a turn, so a leg counts as run within about 22.5 degrees of its
// target.
constexpr s32 kNear = 4095;
// The engine's actions a runner is asked for.
constexpr u8 kActWait = 0, kActWalk = 1, kActRun = 2, kActTurn = 3;

// The offsets used lie two apart because each row owns two neighbouring messages, of which
// aTKC_clip_set_talk_request picks one at random.
struct TalkRow {
    s32 offset;
    u8 turn, camera;
};
constexpr TalkRow kTalk[13] = {{14, 0, 3}, {2, 0, 3},  {14, 0, 3}, {4, 0, 3},  {6, 1, 3},  {8, 1, 3}, {8, 1, 3},
                               {10, 0, 3}, {10, 0, 3}, {12, 1, 3}, {12, 1, 3}, {12, 1, 3}, {12, 1, 3}};

// Must be 0 or 1: it indexes the race's two-entry arrays, and the other runner is found as 1 minus
// it.
s32 idx(const TokyosoNpc1_actor* t) { return aTKC_runner_idx(t->npc.actor.fg_name); }
// The index as a factor in the path formulas: terms multiplied by it vanish for runner 0 and count
// in full for runner 1.
f32 side(const TokyosoNpc1_actor* t) { return static_cast<f32>(idx(t)); }
s16 pos_x(const TokyosoNpc1_actor* t) { return static_cast<s16>(t->npc.actor.world.position.x); }
s16 pos_z(const TokyosoNpc1_actor* t) { return static_cast<s16>(t->npc.actor.world.position.z); }

// Mode and speed go into the frame control after the init, so they are the values that hold when
// it returns. Without a clip they are still written, but no new animation is started.
void anime(TokyosoNpc1_actor* t, s32 no, s32 mode, f32 speed) {
    Npc_actor* npc = &t->npc;
    npc->anime_speed = speed;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, no, 0);
    npc->body_skeleton.frame_ctrl.mode = mode;
    npc->body_skeleton.frame_ctrl.speed = speed;
}

void request(TokyosoNpc1_actor* t, u8 action, s16 x, s16 z) { aTKN1_set_request_act(t, action, 3, x, z); }
void turn_to(TokyosoNpc1_actor* t, s16 x, s16 z) { request(t, kActTurn, x, z); }

// ---- the clip's entries ---------------------------------------------------------

s32 aTKC_clip_top_check(TokyosoNpc1_actor* t);

// Measured round a point 20 units to the +x side of the shrine, while the legs' targets are laid
// round the shrine itself. The sum is cut to 16 bits, so it wraps from 32767 to -32768 within a
// turn; gives 0 without a race.
s16 aTKC_clip_get_angle(TokyosoNpc1_actor* t) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return 0;
    const f32 cx = race->shrine[0] + 20.0f;
    const f32 cz = race->shrine[1];
    return static_cast<s16>(atans_table(cz - t->npc.actor.world.position.z, cx - t->npc.actor.world.position.x) +
                            0x4000);
}

// Picks the next leg from the angle last stored by aTKC_clip_run_proc, so that must have run
// first. Runner 0 keeps a radius of 160 to 180, runner 1 one of 125 to 145, which holds their
// lanes apart.
void aTKC_clip_next_run(TokyosoNpc1_actor* t) {
    aTKC_race* race = aTKC_get_race();
    const s32 r = idx(t);
    const f32 h = side(t);
    const f32 a = fqrand();
    const f32 b = fqrand();
    if (race == nullptr) return;
    const s16 e = race->angle[r];
    const f32 radius = 160.0f + 20.0f * b - 35.0f * h;
    // The wider lane gets the higher speed: radius 160 gives runner 0 about 5.8, radius 125 gives
    // runner 1 about 4.9.
    t->run_speed = 4.0f + radius * 0.011111111f - 0.5f * h;
    // The leader loses 1.0 for this leg, which lets the other catch up. Before the race is on
    // nobody leads, so nobody is slowed.
    if (aTKC_clip_top_check(t)) t->run_speed -= 1.0f;
    // The target lies 4000 to 8000 units ahead, about 22 to 44 degrees, and wraps like the angle:
    // 30000 plus 6000 becomes -29536.
    const s16 target = static_cast<s16>(e + static_cast<s32>(4000.0f + 4000.0f * a));
    t->target_x = static_cast<s16>(cos_s(target) * radius + race->shrine[0]);
    t->target_z = static_cast<s16>(race->shrine[1] - sin_s(target) * radius);
    race->target_angle[r] = target;
    t->npc.anime_speed = 0.6f;
    // On the last half lap a positive target is replaced by a finishing spot, set apart by 60
    // units on both axes for the two runners. target_angle keeps the positive value, by which
    // aTKC_clip_run_check knows this final leg.
    if (race->half_laps[r] == aTKC_LAST_HALF_LAP && target > 0) {
        t->target_x = static_cast<s16>(fqrand() * 10.0f - 5.0f + 220.0f + race->shrine[0] - 60.0f * h);
        t->target_z = static_cast<s16>(fqrand() * 10.0f - 5.0f + race->shrine[1] - 130.0f + 60.0f * h);
    }
    t->timer = kWaypointTimer;
}

// Refreshes what the leg check, the lead check and the half-lap count in aTKC_go read; with a
// stale angle all three would judge an old position.
void aTKC_clip_run_proc(TokyosoNpc1_actor* t) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return;
    const s32 r = idx(t);
    race->runner_pos[r][0] = pos_x(t);
    race->runner_pos[r][1] = pos_z(t);
    race->angle[r] = aTKC_clip_get_angle(t);
}

// Gives 1 when a new leg is due. The final leg gives 0 before the timer is touched, so the runner
// is never sent past the finishing spot.
s32 aTKC_clip_run_check(TokyosoNpc1_actor* t) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return 0;
    const s32 r = idx(t);
    if (race->half_laps[r] == aTKC_LAST_HALF_LAP && race->target_angle[r] > 0) return 0;
    // A runner held up on the way gets a new leg after 300 checks even if he never comes near the
    // target.
    if (t->timer > 0 && --t->timer == 0) return 1;
    // The cut to 16 bits measures across the wrap: 32000 against -32000 gives -1536, which is
    // near, not 64000.
    const s32 diff = static_cast<s16>(race->angle[r] - race->target_angle[r]);
    return (diff >= -kNear && diff <= kNear) ? 1 : 0;
}

// Half laps decide first; on equal counts the one ahead by less than half a turn leads. On a full
// tie neither leads.
s32 aTKC_clip_top_check(TokyosoNpc1_actor* t) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_RACE_ON) == 0) return 0;
    const s32 r = idx(t), o = 1 - r;
    if (race->half_laps[r] != race->half_laps[o]) return race->half_laps[r] > race->half_laps[o] ? 1 : 0;
    return static_cast<s16>(race->angle[r] - race->angle[o]) > 0 ? 1 : 0;
}

// Gives 0 while running, 1 for the winner and 2 for the second. It falls back to 0 once aTKC_goal
// takes the race flag down, though finish keeps its values until aTKC_set.
s32 aTKC_clip_goal_check(TokyosoNpc1_actor* t) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_RACE_ON) == 0) return 0;
    return race->finish[idx(t)];
}

void aTKC_clip_next_pos(TokyosoNpc1_actor* t, s32 index) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return;
    if (index < 0 || index > 3) index = 0;
    t->target_x = static_cast<s16>(race->shrine[0] + kTableX[index]);
    t->target_z = static_cast<s16>(race->shrine[1] + kTableZ[index]);
}

// Runner 0 gets x 200 to 240 from the shrine and runner 1 gets 120 to 160, so their warm-up spots
// never cross.
void aTKC_clip_next_warmup(TokyosoNpc1_actor* t) {
    const aTKC_race* race = aTKC_get_race();
    const f32 a = fqrand();
    const f32 b = fqrand();
    if (race == nullptr) return;
    t->target_x = static_cast<s16>(idx(t) == 0 ? race->shrine[0] + 200.0f + 40.0f * a
                                               : race->shrine[0] + 160.0f - 40.0f * a);
    t->target_z = static_cast<s16>(race->shrine[1] + 80.0f * b - 40.0f);
}

void aTKC_clip_set_talk_request(Actor* a) {
    auto* t = reinterpret_cast<TokyosoNpc1_actor*>(a);
    const TalkRow& row = kTalk[t->talk_row < 13 ? t->talk_row : 0];
    // The random part is cut to 0 or 1: row 1 says message 2 or 3 above the runner's base.
    mDemo_Set_msg_num(t->msg_base + row.offset + static_cast<s32>(2.0f * fqrand()));
    mDemo_Set_talk_turn(row.turn);
    mDemo_Set_camera(row.camera);
}

// ---- the runners' action set-ups ---------------------------------------------------

void set_wait(TokyosoNpc1_actor* t) { request(t, kActWait, 0, 0); }
// Sets the two bits that i_turn takes away again; a runner who was watching or congratulating
// needs that set-up to lose them.
void set_flags(TokyosoNpc1_actor* t) { t->npc.condition_flags |= 0x14; }
// The runners' answer to the control: it raises a flag, and its action holds until the runner's
// set-up clears it.
void clear_race_flag(u16 bit) {
    if (aTKC_race* race = aTKC_get_race()) race->flags &= static_cast<u16>(~bit);
}

void i_normal_wait(TokyosoNpc1_actor* t, Game_play*) { set_wait(t); }
void i_wait(TokyosoNpc1_actor* t, Game_play*) {
    t->think_state = 0;
    set_wait(t);
}
// Runs to whatever target and animation speed the runner holds, so aTKC_clip_next_run or another
// target setter has to come first.
void i_run(TokyosoNpc1_actor* t, Game_play*) {
    request(t, kActRun, t->target_x, t->target_z);
    t->npc.actor.col_status.weight = 250;
    anime(t, 105, cKF_FRAMECONTROL_REPEAT, t->npc.anime_speed);
}
// This and the next two turns aim 10 units from the runner's own position, since only the
// direction matters: -z here, then -x, then +z.
void i_turn_d(TokyosoNpc1_actor* t, Game_play*) { turn_to(t, pos_x(t), static_cast<s16>(pos_z(t) - 10)); }
void i_turn_l(TokyosoNpc1_actor* t, Game_play*) { turn_to(t, static_cast<s16>(pos_x(t) - 10), pos_z(t)); }
void i_turn_f(TokyosoNpc1_actor* t, Game_play*) { turn_to(t, pos_x(t), static_cast<s16>(pos_z(t) + 10)); }
void i_turn(TokyosoNpc1_actor* t, Game_play*) {
    turn_to(t, t->target_x, t->target_z);
    t->npc.condition_flags &= ~0x14u;
}
// Clearing the warm-up flag reports that this runner has begun; aTKC_strech does not count its
// time before that.
void i_warmup(TokyosoNpc1_actor* t, Game_play*) {
    anime(t, 103, cKF_FRAMECONTROL_REPEAT, 0.5f);
    clear_race_flag(static_cast<u16>(aTKC_FLAG_WARMUP(idx(t))));
    t->timer = 240;
}
void i_ready(TokyosoNpc1_actor* t, Game_play*) {
    set_wait(t);
    anime(t, 104, cKF_FRAMECONTROL_STOP, 0.5f);
}
void i_kokeru(TokyosoNpc1_actor* t, Game_play*) {
    // A runner that falls stops: a leg asked for this frame is dropped.
    if (t->npc.request_priority <= 4 && t->npc.request_act == kActRun) t->npc.request_priority = 0;
    anime(t, 106, cKF_FRAMECONTROL_STOP, 0.2f);
    t->npc.speed_target = 0.0f;
    t->npc.actor.speed = 0.0f;
}
void i_getup(TokyosoNpc1_actor* t, Game_play*) { anime(t, 107, cKF_FRAMECONTROL_STOP, 0.6f); }
void i_goal(TokyosoNpc1_actor* t, Game_play*) {
    t->npc.actor.col_status.weight = 254;
    turn_to(t, pos_x(t), static_cast<s16>(pos_z(t) + 10));
    anime(t, 6, cKF_FRAMECONTROL_REPEAT, 0.5f);
    if (aTKC_race* race = aTKC_get_race()) race->goal_marks |= aTKC_goal_mark(t->npc.actor.fg_name);
}
void i_goal1(TokyosoNpc1_actor* t, Game_play*) {
    set_wait(t);
    anime(t, 69, cKF_FRAMECONTROL_REPEAT, 0.5f);
}
void i_goal2(TokyosoNpc1_actor* t, Game_play*) {
    set_wait(t);
    anime(t, 108, cKF_FRAMECONTROL_REPEAT, 0.5f);
}
void i_omedeto(TokyosoNpc1_actor* t, Game_play*) {
    set_wait(t);
    anime(t, 70, cKF_FRAMECONTROL_REPEAT, 0.5f);
    set_flags(t);
}
void i_move(TokyosoNpc1_actor* t, Game_play*) { request(t, kActWalk, t->target_x, t->target_z); }
// Clearing the change flag lets aTKC_irekae_2 go on to the next warm-up.
void i_lookl(TokyosoNpc1_actor* t, Game_play*) {
    turn_to(t, static_cast<s16>(pos_x(t) - 10), pos_z(t));
    clear_race_flag(static_cast<u16>(aTKC_FLAG_CHANGE(idx(t))));
}
// The leg is chosen before the turn so that the runner faces the new target, and i_run can then
// use the same one.
void i_run_turn(TokyosoNpc1_actor* t, Game_play*) {
    aTKC_clip_next_run(t);
    turn_to(t, t->target_x, t->target_z);
    anime(t, 105, cKF_FRAMECONTROL_REPEAT, t->npc.anime_speed);
}
void i_kansen(TokyosoNpc1_actor* t, Game_play*) {
    set_wait(t);
    set_flags(t);
}
void i_omedeto_af(TokyosoNpc1_actor* t, Game_play*) {
    t->think_state = 2;
    set_wait(t);
    set_flags(t);
}

typedef void (*InitProc)(TokyosoNpc1_actor*, Game_play*);
// The position is the index callers pass, so entries must not be reordered. Index 0 has no set-up
// and is ignored; the bound in aTKC_clip_npc1_think_init must grow with the table.
constexpr InitProc kInits[21] = {
    nullptr,  i_normal_wait, i_wait,  i_run,  i_turn_d, i_turn_l,   i_turn_f,     i_turn,   i_warmup, i_ready,
    i_kokeru, i_getup,       i_goal,  i_goal1, i_goal2, i_omedeto, i_move,       i_lookl,  i_run_turn,
    i_kansen, i_omedeto_af,
};

void aTKC_clip_npc1_think_init(TokyosoNpc1_actor* t, Game_play* play, s32 index) {
    if (index < 0 || index >= 21 || kInits[index] == nullptr) return;
    kInits[index](t, play);
}

// ---- the cycle --------------------------------------------------------------------

void aTKC_setupAction(Tokyoso_Control_actor* c, s32 idx);

void start_cycle(Tokyoso_Control_actor* c, aTKC_race* race) {
    race->stage = aTKC_STAGE_RUNNING;
    c->timer = kWarmupFrames;
    aTKC_setupAction(c, 2);
}

// Counts the timer down; true when it has run out.
bool count(Tokyoso_Control_actor* c) {
    // A timer of 600 runs out on the 600th call and then stays at 0, so later calls give true at
    // once.
    if (c->timer > 0) c->timer--;
    return c->timer <= 0;
}

// Tries again each frame until the shrine's position is found, since every target and angle is
// reckoned from it.
void aTKC_wait(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return;
    if (mFI_SetOyasiroPos(race->shrine)) start_cycle(c, race);
}
// The rest after a stop: it holds until the stage is set back to waiting, then starts without
// looking the shrine up again.
void aTKC_wait2(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr || race->stage != aTKC_STAGE_WAIT) return;
    start_cycle(c, race);
}
void aTKC_strech(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_WARMUP_ANY) != 0) return;
    if (!count(c)) return;
    c->timer = kReadyFrames;
    // The waiting flag is a handshake: the next action does nothing until it has been cleared, and
    // only then counts its own time.
    race->flags |= aTKC_FLAG_WAITING;
    aTKC_setupAction(c, 3);
}
void aTKC_ready(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_WAITING) != 0) return;
    if (!count(c)) return;
    race->flags |= aTKC_FLAG_WAITING;
    aTKC_setupAction(c, 4);
}
void aTKC_set(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_WAITING) != 0) return;
    race->flags |= aTKC_FLAG_RACE_ON;
    // Counts and places of the last race are wiped before aTKC_go first runs, or it would find
    // both runners already finished.
    for (s32 r = 0; r < 2; r++) race->half_laps[r] = race->finish[r] = 0;
    aTKC_setupAction(c, 5);
}
void aTKC_go(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr) return;
    for (s32 r = 0; r < 2; r++) {
        const bool even = (race->half_laps[r] & 1) == 0;
        // An even count waits for an angle above 4000, an odd one for an angle below -4000. From
        // 0, angle 4001 makes 1, the wrap to -32768 makes 2, and the next 4001 makes 3. The gap
        // round zero keeps a runner swaying there from being counted twice.
        if (even ? race->angle[r] > 4000 : race->angle[r] < -4000) race->half_laps[r]++;
        // A place is given once only. If both arrive in the same frame, runner 0 is looked at
        // first and wins.
        if (race->half_laps[r] >= aTKC_HALF_LAPS && race->finish[r] == 0) {
            const bool second = race->finish[1 - r] != 0;
            race->finish[r] = second ? 2 : 1;
            if (second) {
                c->timer = kGoalFrames;
                aTKC_setupAction(c, 6);
            }
        }
    }
}
void aTKC_goal(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    // The 600 frames start only after both goal bits are up, so a slow second runner does not
    // shorten the celebration.
    if (race == nullptr || (race->flags & aTKC_FLAG_GOAL_BOTH) != aTKC_FLAG_GOAL_BOTH) return;
    if (!count(c)) return;
    race->flags |= aTKC_FLAG_RACE_ENDED | aTKC_FLAG_CHANGING;
    // The goal bits must come down here, or the next race would pass this action without waiting
    // for its runners.
    race->flags &= static_cast<u16>(~(aTKC_FLAG_RACE_ON | aTKC_FLAG_GOAL_BOTH));
    aTKC_setupAction(c, 7);
}
void aTKC_irekae_1(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_CHANGING) != 0) return;
    // Only runner 0 is asked to change. His i_lookl clears the one flag and his i_warmup the
    // other.
    race->flags |= aTKC_FLAG_WARMUP(0) | aTKC_FLAG_CHANGE(0);
    aTKC_setupAction(c, 8);
}
void aTKC_irekae_2(Tokyoso_Control_actor* c, Game_play*) {
    aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_CHANGE(0)) != 0) return;
    c->timer = kWarmupFrames;
    aTKC_setupAction(c, 2);
}

// The index must be 0 to 8 and is not checked. The timer is left alone, so callers set it
// themselves; the new action first runs on the next step.
void aTKC_setupAction(Tokyoso_Control_actor* c, s32 idx) {
    static const aTKC_proc procs[] = {aTKC_wait, aTKC_wait2,  aTKC_strech,   aTKC_ready,   aTKC_set,
                                      aTKC_go,   aTKC_goal,   aTKC_irekae_1, aTKC_irekae_2};
    c->process_idx = idx;
    c->process = procs[idx];
}

void aTKC_actor_ct(Actor* a, Game_play*) {
    auto* c = reinterpret_cast<Tokyoso_Control_actor*>(a);
    // A saved race is kept when the control is made again; only a newly reserved area is reset. If
    // none can be had, the actions find no race and stay idle.
    if (aTKC_get_race() == nullptr) {
        if (u8* area = mEv_reserve_save_area(aTKC_EVENT, aTKC_AREA_ID)) {
            auto* race = reinterpret_cast<aTKC_race*>(area);
            race->stage = aTKC_STAGE_WAIT;
            race->flags = 0;
        }
    }
    // The order must follow the fields of the clip, and the clip is filled before the slot points
    // at it.
    c->clip = {aTKC_clip_next_run,  aTKC_clip_get_angle,       aTKC_clip_run_proc,
               aTKC_clip_run_check, aTKC_clip_top_check,       aTKC_clip_goal_check,
               aTKC_clip_npc1_think_init, aTKC_clip_next_pos, aTKC_clip_next_warmup,
               aTKC_clip_set_talk_request};
    CLIP(CLIP_TOKYOSO) = &c->clip;
    aTKC_setupAction(c, 0);
    aEvCtrl_log_made(aTKC_PROFILE_ID, aTKC_EVENT);
}

void aTKC_actor_dt(Actor* a, Game_play*) {
    auto* c = reinterpret_cast<Tokyoso_Control_actor*>(a);
    // The slot is emptied only if it still holds this control's clip, so another control's clip is
    // left in place.
    if (CLIP(CLIP_TOKYOSO) == &c->clip) CLIP(CLIP_TOKYOSO) = nullptr;
    mEv_actor_dying_message(aTKC_EVENT, a);
    aEvCtrl_log_removed(aTKC_PROFILE_ID);
}

void aTKC_actor_move(Actor* a, Game_play* play) { aTKC_process_step(reinterpret_cast<Tokyoso_Control_actor*>(a), play); }

}  // namespace

aTKC_race* aTKC_get_race(void) {
    return reinterpret_cast<aTKC_race*>(mEv_get_save_area(aTKC_EVENT, aTKC_AREA_ID));
}

const Tokyoso_Control_clip* aTKC_clip(void) { return static_cast<const Tokyoso_Control_clip*>(CLIP(CLIP_TOKYOSO)); }

// A stop is looked at before the action and cuts in at any point of the cycle. The index test
// keeps aTKC_wait2 from being set up anew each frame, which would leave it no chance to run.
void aTKC_process_step(Tokyoso_Control_actor* c, Game_play* play) {
    const aTKC_race* race = aTKC_get_race();
    if (race != nullptr && race->stage == aTKC_STAGE_STOP && c->process_idx != 1) {
        aTKC_setupAction(c, 1);
        return;
    }
    if (c->process != nullptr) c->process(c, play);
}

// The size must be that of the whole control, because its three procedures cast the plain actor to
// it.
Actor_profile actor_profile_127 = {
    aTKC_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x10, 0, 3, {}, sizeof(Tokyoso_Control_actor),
    aTKC_actor_ct, aTKC_actor_dt, aTKC_actor_move, nullptr, nullptr,
};
