// The chief at the calendar's events (profile 204, npc id 0xD074): he waits
// until one of his events runs, then hands every resident one keepsake of
// the event's kind, once, and marks the day on the player's calendar. At
// the sports fair he watches the foot race, walks a square by the shrine
// during the ball toss or cheers at the tug of war.
#include "ac_ev_soncho.h"

#include "actor/event_ctrl/ac_tokyoso_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_services.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_pockets.h"
#include "player_records/m_soncho.h"
#include "services/lb_rtc.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"

// Drives the chief through a table of rows, each with a per-frame proc, an init, a talk switch and
// the row to resume after a talk. aES2_setup_think_proc is the one way into a row: row 0 polls for
// an event and picks the row that suits it, and the procs move on from there. A talk runs beside
// this in talk_proc, which aES2_set_norm_talk_info sets, aES2_talk_init and aES2_talk_end_chk act
// on, and whose end re-enters the resume row. The event, its item and its date are kept in the
// actor and shared by both halves.
void mCD_calendar_event_on(u16 year, u8 month, u8 day, u8 kind);
s32 mCD_calendar_event_check(s32 year, s32 month, s32 day, s32 player, s32 event);
void mCD_calendar_check_delete(s32 player, u16 year, u8 month, u8 day);

aES2_calendar_hooks aES2_calendar = {mCD_calendar_event_on, mCD_calendar_event_check, mCD_calendar_check_delete};
// Copied from the table above while that still holds its initial entries, so it has to stay below
// it.
const aES2_calendar_hooks aES2_calendar_default = aES2_calendar;

namespace {

constexpr u8 kActWait = 0, kActWalk = 1, kActForced = 2, kActTurn = 3, kActSearch = 4, kMoveType = 3;
constexpr s16 kLoopFrames = 300;

EvSoncho2_actor* of(Actor* a) { return reinterpret_cast<EvSoncho2_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }
bool visitor() { return common_data.player_no >= PLAYER_NUM; }
// Both fields are tested, since an ended step may still belong to the action before the requested
// one.
bool ended(const Npc_actor* npc, u8 action) { return npc->action == action && npc->action_step == aEVN_ACTION_ENDED; }

void request(Npc_actor* npc, u8 action, u8 type, s16 x, s16 z) {
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = action;
    npc->request_type = type;
    npc->request_data = {};
    npc->request_data.x = x;
    npc->request_data.z = z;
}

// Asks about the stored date, not today's; without a check hook the day counts as unmarked.
bool marked(const EvSoncho2_actor* s) {
    return aES2_calendar.event_check != nullptr &&
           aES2_calendar.event_check(s->year, s->month, s->day, -1, s->event_idx) != 0;
}

// ---- row procs ------------------------------------------------------------------------

void next_row(EvSoncho2_actor* s, Game_play* play) { aES2_setup_think_proc(s, play, s->row + 1); }

void aES2_wait(EvSoncho2_actor* s, Game_play* play) {
    const s32 e = mSC_get_soncho_event();
    // Negative and 255 both mean that no event is running, so he stays in this row and asks again
    // on the next pass.
    if (e < 0 || e == 255) return;
    Npc_actor* npc = &s->npc;
    npc->think_interrupts = 0;
    npc->condition_flags = 32;
    s->event_idx = static_cast<u8>(e);
    s->item = mSC_trophy_item(e);
    // Event 26 is always entered under 31 December. A chief created on 1 January 2003 gets 31
    // December 2002, so talks on either side of midnight mark and check the same day.
    if (e == 26 && s->day != 31) {
        s->year = static_cast<s16>(s->year - 1);
        s->month = 12;
        s->day = 31;
    }
    if (e == 8 || e == 20) {
        static constexpr u8 kField[4] = {aES2_ROW_LOOK_RUNNER, aES2_ROW_FIND_SHRINE, aES2_ROW_TUG, aES2_ROW_STAND};
        const s32 f = mSC_get_soncho_field_event();
        // Field events 0-3 index the table; any other value falls back to 3, the row where he just
        // stands and takes no talk.
        aES2_setup_think_proc(s, play, kField[f >= 0 && f <= 3 ? f : 3]);
    } else if (e == mSC_EVENT_LIGHTHOUSE_A || e == mSC_EVENT_LIGHTHOUSE_B) {
        // A visitor, or a player for whom the after-talk check already holds, gets no chief here.
        // The return matters: no row may be set up on the actor just deleted.
        if (visitor() || mSC_LightHouse_Talk_After_Check()) {
            Actor_delete(&npc->actor);
            return;
        }
        aES2_setup_think_proc(s, play, aES2_ROW_WANDER_LIGHTHOUSE);
    } else {
        aES2_setup_think_proc(s, play, aES2_ROW_WANDER);
    }
}

void aES2_look_runner(EvSoncho2_actor* s, Game_play*) {
    const aTKC_race* race = aTKC_get_race();
    if (race == nullptr || (race->flags & aTKC_FLAG_RACE_ON) == 0) return;
    // Requested again on each pass while the race is on, so that he keeps following the first
    // runner's current position.
    request(&s->npc, kActSearch, kMoveType, race->runner_pos[0][0], race->runner_pos[0][1]);
}

void aES2_bskt_birth(EvSoncho2_actor* s, Game_play* play) {
    s16 pos[2] = {0, 0};
    // Until the shrine point is found he stays in this row and tries again. Every later target is
    // an offset from the point stored here.
    if (!mFI_SetOyasiroPos(pos)) return;
    s->shrine_x = pos[0];
    s->shrine_z = pos[1];
    aES2_setup_think_proc(s, play, aES2_ROW_TURN1);
}

void aES2_turn_next(EvSoncho2_actor* s, Game_play* play) {
    if (ended(&s->npc, kActTurn)) next_row(s, play);
}

void aES2_walk_next(EvSoncho2_actor* s, Game_play* play) {
    const Npc_actor* npc = &s->npc;
    if (ended(npc, kActWalk)) {
        // The destination no longer matching the target means that the walk was redirected. Going
        // back one row (7 to 6, 11 to 10) makes him turn to the target and start the walk afresh.
        next_row(s, play);
    } else if (static_cast<s16>(npc->dst_x) != s->target_x || static_cast<s16>(npc->dst_z) != s->target_z) {
        aES2_setup_think_proc(s, play, s->row - 1);
    }
}

void aES2_timer_next(EvSoncho2_actor* s, Game_play* play) {
    s->timer--;
    if (s->timer > 0) return;
    // The first wait, row 9, goes on to row 10; the last one, row 13, goes back to row 6 and
    // closes the loop.
    aES2_setup_think_proc(s, play, s->row < aES2_ROW_WAIT4 ? s->row + 1 : aES2_ROW_TURN1);
}

void aES2_tug(EvSoncho2_actor* s, Game_play* play) {
    s->timer--;
    if (s->timer <= 0) {
        // Entering the same row again reruns tug_init, which reloads the timer and draws a new
        // animation.
        aES2_setup_think_proc(s, play, aES2_ROW_TUG);
        return;
    }
    // Of the two animations tug_init can draw, 70 is the one with a sound.
    if (s->npc.anime_no == 70) sAdo_OngenPos(47, 1, &s->npc.actor.world.position);
}

// ---- row inits ------------------------------------------------------------------------

void normal_wait_init(EvSoncho2_actor* s, Game_play*) { request(&s->npc, kActWait, 0, 0, 0); }
void forced_wait_init(EvSoncho2_actor* s, Game_play* play) {
    s->npc.action = kActForced;
    normal_wait_init(s, play);
    s->timer = kLoopFrames;
}
void wander_init(EvSoncho2_actor* s, Game_play* play) {
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->chg_schedule != nullptr)
        clip->chg_schedule(&s->npc.actor, play, 5);
    s->npc.actor.col_status.weight = 80;
}
void turn_init(EvSoncho2_actor* s, Game_play*) {
    // The target is stored in the actor because the walk row that may follow reuses it without
    // working it out again.
    aES2_move_target(s->row, s->shrine_x, s->shrine_z, &s->target_x, &s->target_z);
    request(&s->npc, kActTurn, kMoveType, s->target_x, s->target_z);
}
void walk_init(EvSoncho2_actor* s, Game_play*) {
    s->timer = kLoopFrames;
    request(&s->npc, kActWalk, kMoveType, s->target_x, s->target_z);
}
void tug_init(EvSoncho2_actor* s, Game_play* play) {
    Npc_actor* npc = &s->npc;
    npc->action = kActWait;
    normal_wait_init(s, play);
    s->timer = kLoopFrames;
    // The destination lies 20 lower in x and 50 higher in z than where he stands, so it shifts
    // with him if he has moved when the row restarts.
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_dst_pos != nullptr)
        clip->set_dst_pos(&npc->actor, npc->actor.world.position.x - 20.0f, npc->actor.world.position.z + 50.0f);
    npc->body_skeleton.frame_ctrl.mode = 1;
    const s32 anime = fqrand() < 0.5f ? 70 : 6;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, anime, 0);
}

void aES2_norm_talk_request(Actor* a, Game_play*) {
    EvSoncho2_actor* s = of(a);
    // aES2_setup_think_proc raises this flag, so the first request call after a row change is
    // swallowed and a talk can start from the next one.
    if (s->row_just_set) {
        s->row_just_set = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aES2_set_norm_talk_info);
}

struct Row {
    aES2_proc proc;
    aES2_proc init;
    bool talk;
    u8 resume;
};
// Indexed by the aES2_ROW_ values, so the order must match them. Rows 6-13 also rely on their
// places: the procs step by one and aES2_move_target halves the distance from row 6. Walk and wait
// rows resume at the turn before them, so after a talk he faces his target again before going on.
const Row kRows[aES2_ROW_NUM] = {
    {aES2_wait, normal_wait_init, false, 0},         {nullptr, normal_wait_init, false, 1},
    {aES2_bskt_birth, normal_wait_init, false, 2},   {nullptr, wander_init, true, 3},
    {nullptr, wander_init, true, 4},                 {aES2_look_runner, forced_wait_init, true, 5},
    {aES2_turn_next, turn_init, true, 6},            {aES2_walk_next, walk_init, true, 6},
    {aES2_turn_next, turn_init, true, 8},            {aES2_timer_next, forced_wait_init, true, 8},
    {aES2_turn_next, turn_init, true, 10},           {aES2_walk_next, walk_init, true, 10},
    {aES2_turn_next, turn_init, true, 12},           {aES2_timer_next, forced_wait_init, true, 12},
    {aES2_tug, tug_init, true, 14},
};

// ---- the talk -------------------------------------------------------------------------

void continue_case(const EvSoncho2_actor* s, s32 b) { mMsg_Set_continue_msg_num(win(), aES2_kinenhin_msg(s->event_idx, b)); }

void talk_before_give(EvSoncho2_actor* s) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    // Looks for an empty pocket slot before promising anything. With full pockets the talk ends on
    // case 2 and the trophy stays unset, so the next talk tries again.
    if (me() != nullptr && mPr_GetPossessionItemIdx(me(), 0) >= 0) {
        continue_case(s, 3);
        s->talk_proc = aES2_TALK_GIVE;
    } else {
        continue_case(s, 2);
        s->talk_proc = aES2_TALK_NONE;
    }
}

void talk_give(EvSoncho2_actor* s) {
    // Nothing is handed over until order (4, 1) reaches 2. Clearing talk_proc below then keeps
    // later passes from giving a second item.
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mSC_item_string_set(s->item, 0);
    mDemo_Set_OrderValue(5, 0, s->item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    if (me() != nullptr) mPr_SetFreePossessionItem(me(), s->item, 0);
    s->talk_proc = aES2_TALK_NONE;
    mSC_trophy_set(s->event_idx);
}

void lighthouse_dates() {
    for (s32 i = 0; i < 2; i++) {
        lbRTC_time t = common_data.time.now_time;
        // The clock is copied anew for each string, giving the days 7 and 8 ahead: on 28 January
        // the strings read 4 and 5.
        lbRTC_Add_DD(&t, 7 + i);
        mSC_set_free_str_number(i, t.day);
    }
}

s32 aES2_talk_init(Actor* a, Game_play*) {
    EvSoncho2_actor* s = of(a);
    // No new request can be made while the talk runs; setting up the resume row at its end puts
    // the row's own request proc back.
    s->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    switch (s->talk_proc) {
        case aES2_TALK_LIGHTHOUSE:
            mSC_LightHouse_Quest_Start();
            lighthouse_dates();
            break;
        case aES2_TALK_HAS_ITEM:
            mSC_item_string_set(s->item, 0);
            break;
        case aES2_TALK_VISITOR:
            mSC_item_string_set(s->item, 0);
            mSC_event_name_set(s->event_idx);
            break;
        default:
            break;
    }
    // Marked in every kind of talk, and after aES2_set_norm_talk_info has chosen the message, so
    // the first talk still sees an unmarked day.
    if (aES2_calendar.event_on != nullptr)
        aES2_calendar.event_on(static_cast<u16>(s->year), s->month, s->day, s->event_idx);
    return 1;
}

s32 aES2_talk_end_chk(Actor* a, Game_play* play) {
    EvSoncho2_actor* s = of(a);
    if (s->talk_proc == aES2_TALK_BEFORE_GIVE) {
        talk_before_give(s);
    } else if (s->talk_proc == aES2_TALK_GIVE) {
        talk_give(s);
    }
    if (mDemo_Check(mDemo_TYPE_SPEAK, a) || mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    // The row is entered through its init, not just continued: timers start again and turns are
    // requested anew.
    aES2_setup_think_proc(s, play, s->resume_row);
    return 1;
}

// ---- schedule, think ------------------------------------------------------------------

void aES2_think_proc(Actor* a, Game_play* play, s32 phase) {
    EvSoncho2_actor* s = of(a);
    Npc_actor* npc = &s->npc;
    if (phase == 0) {
        a->col_status.weight = 254;
        npc->hide_request = 0;
        aES2_setup_think_proc(s, play, aES2_ROW_WAIT);
        return;
    }
    // Set on each pass because aES2_wait overwrites the flags with 32 when it finds an event; the
    // next pass makes that 0x820.
    npc->condition_flags |= 0x800;
    if (s->proc != nullptr) s->proc(s, play);
}

void aES2_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    // Installed before the clip's think_proc is called, so it is in place for whatever that call
    // starts.
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aES2_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aES2_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aES2_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aES2_ct_data = {aES2_actor_move, aES2_actor_draw, 5, nullptr, aES2_talk_init, aES2_talk_end_chk, 0};

void aES2_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aES2_ct_data, aES2_schedule_proc)) return;
    EvSoncho2_actor* s = of(a);
    Npc_actor* npc = &s->npc;
    npc->greeting_timer = -1;
    npc->second_anime_kind = 3;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_dst_pos != nullptr) {
        if (const Actor* player = get_player_actor_withoutCheck(play))
            clip->set_dst_pos(a, player->world.position.x, player->world.position.z);
    }
    a->cull_width = 1350.0f;
    const lbRTC_time& now = common_data.time.now_time;
    // The date is taken once, on creation, so the calendar mark stays on this day even if a talk
    // happens after midnight.
    s->year = static_cast<s16>(now.year);
    s->month = now.month;
    s->day = now.day;
    // 255 stands for no event until aES2_wait stores a real one.
    s->event_idx = 255;
    s->talk_proc = aES2_TALK_NONE;
    if (aES2_calendar.check_delete != nullptr)
        aES2_calendar.check_delete(-1, static_cast<u16>(s->year), s->month, s->day);
}
void aES2_actor_dt(Actor* a, Game_play* play) {
    aEVN_actor_dt(a, play, -1);
    mSC_delete_soncho(a, &play->game);
}
void aES2_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aES2_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Ten messages per event, with b as the case: event 8, case 3 gives 12928 + 80 + 3 = 13011. Event
// 27 has its own base, so case 3 there is 13204.
s32 aES2_kinenhin_msg(s32 e, s32 b) { return e == 27 ? 13201 + b : 12928 + 10 * e + b; }

void aES2_set_norm_talk_info(Actor* a) {
    EvSoncho2_actor* s = of(a);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    // The default leaves aES2_talk_end_chk nothing to do but wait for the end, as in the
    // lighthouse talks after the first check holds.
    s->talk_proc = aES2_TALK_NONE;
    const s32 e = s->event_idx;
    s32 msg;
    if (e == mSC_EVENT_LIGHTHOUSE_A || e == mSC_EVENT_LIGHTHOUSE_B) {
        const bool a_event = e == mSC_EVENT_LIGHTHOUSE_A;
        if (mSC_LightHouse_Talk_After_Check()) {
            msg = (a_event ? 13306 : 13329) + static_cast<s32>(3.0f * fqrand());
        } else {
            msg = a_event ? 13300 : 13323;
            s->talk_proc = aES2_TALK_LIGHTHOUSE;
        }
    } else if (visitor()) {
        msg = aES2_kinenhin_msg(e, 9);
        s->talk_proc = aES2_TALK_VISITOR;
    } else if (!mSC_trophy_get(e)) {
        msg = aES2_kinenhin_msg(e, marked(s) ? 1 : 0);
        s->talk_proc = aES2_TALK_BEFORE_GIVE;
    } else {
        // Once he has the keepsake, a marked day draws one of cases 6-8 and an unmarked one gets
        // case 5.
        msg = aES2_kinenhin_msg(e, marked(s) ? 6 + static_cast<s32>(3.0f * fqrand()) : 5);
        s->talk_proc = aES2_TALK_HAS_ITEM;
    }
    mDemo_Set_msg_num(msg);
}

void aES2_setup_think_proc(EvSoncho2_actor* s, Game_play* play, s32 row) {
    // A row outside the table falls back to waiting, which looks for the event again.
    if (row < 0 || row >= aES2_ROW_NUM) row = aES2_ROW_WAIT;
    const Row& r = kRows[row];
    // Stored before the init runs, because turn_init works out its target from this field.
    s->row = static_cast<u8>(row);
    s->proc = r.proc;
    s->resume_row = r.resume;
    s->npc.talk_request_proc = r.talk ? aES2_norm_talk_request : aEVN_no_talk_request;
    if (r.init != nullptr) r.init(s, play);
    s->row_just_set = 1;
}

void aES2_move_target(s32 row, s16 x0, s16 z0, s16* x, s16* z) {
    struct Off {
        s16 dx, dz;
    };
    static constexpr Off kOff[4] = {{160, -120}, {200, 40}, {-120, -120}, {-160, 40}};
    // Turn rows 6, 8, 10 and 12 give 0-3. Row 10 with the shrine at (1000, 2000) takes entry 2 and
    // aims at (880, 1880). Walks follow only rows 6 and 10, so entries 0 and 2 are the points he
    // walks to, while 1 and 3 are just faced during the waits.
    const s32 k = (row - aES2_ROW_TURN1) / 2;
    const Off o = kOff[k >= 0 && k < 4 ? k : 0];
    *x = static_cast<s16>(x0 + o.dx);
    *z = static_cast<s16>(z0 + o.dz);
}

Actor_profile actor_profile_204 = {
    204, ACTOR_PART_NPC, 0, 0, aES2_ID, 3, {}, sizeof(EvSoncho2_actor),
    aES2_actor_ct, aES2_actor_dt, aES2_actor_init, none_proc2, aES2_actor_save,
};
