// The officer outside the police box on the special NPC frame (outdoor
// engine, act-based think): his post, exercise and doze, the greeting and
// menu talk, the hints, the town map for a visitor, the music present and
// the call-out after the police box.
#include "ac_npc_police.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_start_block.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_post_office.h"
#include "libcq/qrand.h"

#include <cstdlib>
#include <cstring>
#include "player_records/m_private_types.h"

// Of the player records: adds this town to a map list (the oldest entry
// makes room in a full one).
void mPr_SetNewMap(Private_map_info* map, s32 count);

namespace {

constexpr aNS_variant kVariant = aNS_FIELD;

Npc_Police* pol(Actor* a) { return reinterpret_cast<Npc_Police*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
Private_info* player_record() { return common_data.now_private; }

// Entries 0 to 3 follow the time of day, 4 to 7 are the same times for a visitor without a map,
// and entry 8 is for the music present.
const s32 msg_table[9] = {1906, 1907, 1908, 1909, 6342, 6343, 6344, 6345, 631};
enum { MSG_MUSIC_IDX = 8, MSG_CALL_OUT = 1905, MSG_MAP = 6346 };
enum { MSG_LOST_SOME = 1922, MSG_LOST_NONE = 1923, MSG_CHOICE2 = 1911, MSG_OTHER = 1910 };
enum { HINT_FIRST_JOB = 11309, HINT_NONE = 11319 };
// This table and the two after it are indexed by the event type minus FIRST_VISITOR_EVENT, so they
// must keep one common order.
const s32 run_msg_no[6] = {11300, 11299, 11298, 11302, 11297, 11301};
const s32 act_msg_no[6] = {11316, 11315, 11314, 11318, 11313, 11317};
const s32 rsv_msg_no[6] = {11306, 11305, 11304, 11308, 11303, 11307};
enum { FIRST_VISITOR_EVENT = 74, BARGAIN_EVENT = 78 };
// One animation for each talk state. The two steps that bring out and hand over the present have
// their own, 28 and 29.
const s16 talk_anime_table[6] = {6, 6, 6, 6, 28, 29};
const s16 exercise_anime[3] = {86, 87, 96};
// Loop counts paired by index with exercise_anime: animation 87 is played for four loops.
const u8 exercise_loops[3] = {2, 4, 1};
const s16 sleep_anime[2] = {10, 130};
const f32 sleep_morph[2] = {-16.0f, -2.0f};
// The values index both process and talk_anime_table, so a new state needs an entry in each.
enum { STATE_NONE, STATE_MENU, STATE_VISITOR_MENU, STATE_PRESENT_WAIT, STATE_PRESENT_OUT, STATE_PRESENT_TAKEN };
enum { ACT_WAIT = 0, ACT_TURN = 3 };
// Used both for falling asleep and for waking, so he does not doze off at a distance that would
// wake him on the next frame.
constexpr f32 kWakeDistance = 60.0f;
constexpr f32 kDrift = 0.05f;

// Item 0 stands for an empty pocket, so the present is offered only when the player has room for
// it. present_out_init relies on this.
bool present_due(const Npc_Police* o) {
    return o->present_music != 0 && player_record() != nullptr && mPr_GetPossessionItemIdx(player_record(), 0) != -1;
}

void set_request_act(Npc_Police* o, u8 action) {
    Npc_actor* npc = &o->npc;
    npc->request_priority = 1;
    npc->request_act = action;
    npc->request_type = 0;
    std::memset(&npc->request_data, 0, sizeof(npc->request_data));
    // The target is a point 40 units in front of him along z, the way he faces at his post with
    // angle 0.
    npc->request_data.x = (s16)npc->actor.world.position.x;
    npc->request_data.z = (s16)(npc->actor.world.position.z + 40.0f);
}

// The cast to s16 wraps the difference, so angles on both sides of the half turn compare
// correctly: -0x7000 minus 0x7000 comes out as 0x2000. Taking the absolute value as s32 keeps
// -0x8000 from overflowing.
s32 abs_angle(s32 a) { return std::abs((s32)(s16)a); }
// With 0x10000 as a full turn, 0x3000 is 67.5 degrees to either side.
bool player_in_front(const Actor* a) { return abs_angle(a->shape_info.rot.y - a->player_angle_y) <= 0x3000; }

// ---- exercise and doze ------------------------------------------------------------

void start_anime(Npc_actor* npc, s16 anime, f32 morph) {
    if (const Npc_clip* clip = aNS_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, anime, 0);
    npc->body_skeleton.morph_counter = morph;
}

// Phase 0 picks and starts an exercise and phase 2 runs it each frame. Setting action_step to 255
// marks the act as finished, which is what think_main waits for.
void exercise_act(Actor* a, Game_play*, s32 phase) {
    Npc_actor* npc = &pol(a)->npc;
    if (phase == 0) {
        s32 r = (s32)(fqrand() * 3.0f);
        // Keeps the index inside the three-entry tables whatever the random value is; 0.7 gives 2.
        r = r < 0 ? 0 : r > 2 ? 2 : r;
        npc->wait_loops = exercise_loops[r];
        npc->action_step = 0;
        npc->condition_flags = 0x100;
        start_anime(npc, exercise_anime[r], -8.0f);
        return;
    }
    if (phase != 2) return;
    // Counts down one loop at a time, and the test for a positive count comes first so that it
    // cannot run below zero.
    if (npc->anime_state == 2 && npc->wait_loops > 0 && --npc->wait_loops == 0) npc->action_step = 255;
    // He breaks off as soon as the player is in front of him, even with loops left.
    if (player_in_front(a)) npc->action_step = 255;
}

void set_sleep_animation(Npc_actor* npc) {
    // Step 1 selects the second sleep animation with its shorter blend, and other steps the first.
    // Both start with a fresh count of five loops.
    const s32 step = npc->action_step == 1 ? 1 : 0;
    start_anime(npc, sleep_anime[step], sleep_morph[step]);
    npc->wait_loops = 5;
}

void doze_act(Actor* a, Game_play*, s32 phase) {
    Npc_actor* npc = &pol(a)->npc;
    if (phase == 0) {
        npc->action_step = 0;
        npc->condition_flags = 0x100;
        set_sleep_animation(npc);
        return;
    }
    if (phase != 2) return;
    switch (npc->anime_state) {
    case 1:
        npc->action_step = 255;
        break;
    case 2:
        // After five loops the act moves to step 1, which must be set before set_sleep_animation
        // because that reads it.
        if (npc->wait_loops > 0 && --npc->wait_loops == 0) {
            npc->action_step = 1;
            set_sleep_animation(npc);
        }
        break;
    default:
        // Checked on frames where the animation has neither ended nor completed a loop; the player
        // coming near ends the doze.
        if (a->player_dist_xz < kWakeDistance) npc->action_step = 255;
        break;
    }
}

// ---- schedule and think --------------------------------------------------------------

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, aPOL_think_proc, kVariant, false);
    else aNS_schedule_main(a, p);
}

void think_main(Actor* a) {
    Npc_Police* o = pol(a);
    Npc_actor* npc = &o->npc;
    // A new decision is made only after the current action has reported its end.
    if (npc->action_step != 255) return;
    u8 request = ACT_WAIT;
    npc->target_angle = 0;
    // At his post he faces angle 0. If a talk has turned him away, turning back comes before an
    // exercise or a doze.
    if (a->shape_info.rot.y != 0) {
        request = ACT_TURN;
    } else {
        const s32 t = common_data.time.now_sec;
        // Inside the exercise hours and outside weather 1 the doze branch is not reached, even
        // when he does not exercise. Each pass has a chance of 1 in 20.
        if (mEnv_NowWeather() != 1 && t >= aPOL_EXERCISE_FROM && t <= aPOL_EXERCISE_TO) {
            if (!player_in_front(a) && fqrand() < 0.05f) {
                // The special act request carries no procedure of its own, so this pointer has to
                // be set together with it.
                npc->special_act_proc = exercise_act;
                request = aNS_special_act(kVariant);
            }
        } else if (t >= aPOL_DOZE_FROM && t <= aPOL_DOZE_TO && a->player_dist_xz >= kWakeDistance &&
                   fqrand() < 0.05f) {
            npc->special_act_proc = doze_act;
            request = aNS_special_act(kVariant);
        }
    }
    // Brings him back to his post in small steps if he has been pushed away: 1 unit takes about 20
    // passes.
    chase_f(&a->world.position.x, a->home.position.x, kDrift);
    chase_f(&a->world.position.z, a->home.position.z, kDrift);
    npc->condition_flags = 0;
    // When the same action is asked for again, such as a second wait, its step is taken back from
    // 255 to 0 here.
    if (request == npc->action) npc->action_step = 0;
    set_request_act(o, request);
}

// ---- talks -------------------------------------------------------------------------

void set_music_str(u16 item) {
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
}

void number_str(s32 slot, s32 value) {
    u8 digits[5];
    std::memset(digits, ' ', sizeof(digits));
    mFont_UnintToString(digits, 5, (u32)value, 5, 1, 0, 0);
    mMsg_Set_free_str(window(), slot, digits, mMsg_Get_Length_String(digits, 5));
}

bool fool_due(u16 id, s32* msg) {
    const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
    if (fool == nullptr || fool->talk_chk_proc == nullptr || fool->get_msg_num_proc == nullptr) return false;
    // Zero from the check means that the April fool talk is due. On false *msg is not written, so
    // the caller may read it only after true.
    if (fool->talk_chk_proc(id) != 0) return false;
    *msg = fool->get_msg_num_proc(id, 1);
    return true;
}

void set_force_talk_info(Actor* a) {
    aNS_set_talk_msg(a, MSG_CALL_OUT);
    mDemo_Set_talk_turn(0);
}

void set_norm_talk_info(Actor* a) {
    Npc_Police* o = pol(a);
    s32 msg;
    // The order sets the priority: the April fool talk, then the music present, then the greeting.
    if (fool_due(aPOL_NPC_ID, &msg)) {
        aNS_set_talk_msg(a, msg);
        return;
    }
    s32 index;
    if (present_due(o)) {
        index = MSG_MUSIC_IDX;
        // Fills item string 0 for the message chosen below.
        set_music_str(o->present_music);
    } else {
        // At 20:00, 72000 seconds, the greeting index is 2; a visitor without a map gets 6, which
        // is message 6344.
        index = aPOL_greeting_index(common_data.time.now_sec) + (aPOL_check_player() ? 4 : 0);
    }
    aNS_set_talk_msg(a, msg_table[index]);
}

bool call_out_due(const Npc_Police* o) {
    // called_out is set in aPOL_talk_init, so this actor calls the player over once.
    return o->called_out == 0 && common_data.last_field_id == aPOL_BOX_FIELD_ID && mFI_InStartBlock();
}

void go(Actor* a, Game_play* p, s32 state) { pol(a)->setup_action(a, p, state); }

void check_select(Actor* a, Game_play* p) {
    // The choice is read only when the window is ready to continue. Going to STATE_NONE afterwards
    // keeps the answer from being handled twice.
    if (!mMsg_Check_MainNormalContinue(window())) return;
    aNS_continue_msg(aPOL_select_after_msg(mChoice_Get_ChoseNum(mChoice_Get_base_window_p())), false);
    go(a, p, STATE_NONE);
}

void check_select2(Actor* a, Game_play* p) {
    if (!mMsg_Check_MainNormalContinue(window())) return;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (choice == 0) {
        // From now on aPOL_check_player returns 0, so later talks use the ordinary greeting and
        // menu.
        common_data.map_owned = 1;
        if (Private_info* pr = player_record()) mPr_SetNewMap(pr->map, mPr_MAP_NUM);
        aNS_continue_msg(MSG_MAP, false);
    } else {
        // The map takes the first place in this menu, so choices 1 and 2 move down to 0 and 1 of
        // the ordinary one. Choice 3 stays as it is, since 2 would select MSG_CHOICE2 instead of
        // MSG_OTHER.
        aNS_continue_msg(aPOL_select_after_msg(choice == 1 || choice == 2 ? choice - 1 : choice), false);
    }
    go(a, p, STATE_NONE);
}

void present_start_wait(Actor* a, Game_play* p) {
    if (aNS_wait_code(aNS_CODE_HAND_OVER)) go(a, p, STATE_PRESENT_OUT);
}

void present_out_init(Actor* a) {
    Npc_Police* o = pol(a);
    // He hands the present over himself: the engine must not see the code.
    aNS_take_code();
    // The item is in the pocket before the hand-over is played; present_takeout merely shows it.
    if (Private_info* pr = player_record()) mPr_SetFreePossessionItem(pr, o->present_music, 0);
    mNT_present_new_music_live_version(aPOL_MUSIC_GIVER);
    mMsg_Set_LockContinue(window());
    sAdo_OngenTrgStart(105, &a->world.position);
}

void present_takeout(Actor* a, Game_play* p) {
    Npc_Police* o = pol(a);
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->birth_proc == nullptr || clip->chg_request_mode_proc == nullptr) return;
    // An empty handover_item means the present has not been brought out yet. This part runs until
    // the item exists, later frames take the part below.
    if (o->npc.handover_item == nullptr) {
        if (o->present_music == 0) return;
        // A failed creation leaves present_music set, so it is tried again on the next frame.
        if (clip->birth_proc(o->present_music, 7, 0, a) == nullptr) return;
        clip->chg_request_mode_proc(a, 1);
        o->npc.handover_item = clip->item_actor;
        // Cleared after the item has been created, so present_due no longer offers it.
        o->present_music = 0;
        return;
    }
    // The second request waits until the take-out animation has ended and the item is really in
    // his hand.
    if (o->npc.anime_state == 1 && clip->holder == a) {
        clip->chg_request_mode_proc(a, 2);
        go(a, p, STATE_PRESENT_TAKEN);
    }
}

void present_taken(Actor* a, Game_play* p) {
    const HandOverItem_clip* clip = hand_clip();
    // As long as he is still the holder the transfer is not finished. After it the pointer is
    // dropped, because the item is no longer his.
    if (clip != nullptr && clip->holder == a) return;
    pol(a)->npc.handover_item = nullptr;
    go(a, p, STATE_NONE);
}

const aNPC_actor_proc process[6] = {nullptr, check_select, check_select2, present_start_wait, present_takeout,
                                    present_taken};

void move(Actor* a, Game_play* p) { aPOL_actor_move(a, p); }
// The profile's own draw does nothing; the real one reaches the NPC frame through ct_data.
void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {move, aPOL_actor_draw, 5, aPOL_talk_request, aPOL_talk_init, aPOL_talk_end_chk, 0};

}  // namespace

s32 aPOL_greeting_index(s32 sec) {
    // The limits are the last seconds before 5:00, 10:00 and 17:00, so the night index 3 changes
    // to 0 at 18000.
    if (sec <= 17999) return 3;
    if (sec <= 35999) return 0;
    if (sec <= 61199) return 1;
    return 2;
}

s32 aPOL_check_player(void) {
    return mLd_PlayerManKindCheckNo(common_data.player_no) == 1 && common_data.map_owned == 0 ? 1 : 0;
}

s32 aPOL_get_hint_msg_no(void) {
    if (mEv_CheckFirstJob()) return HINT_FIRST_JOB;
    const s32 state = mEv_get_special_event_state();
    if (state < 1 || state > 3) return HINT_NONE;
    const s32 type = mEv_get_special_event_type();
    // Tested before the subtraction, as type 0 would give a negative index and end as HINT_NONE.
    if (type == 0) return HINT_FIRST_JOB;
    // Event 78 gives index 4: message 11303 in state 1, 11313 in state 2 and 11297 in state 3.
    const s32 k = type - FIRST_VISITOR_EVENT;
    if (k < 0 || k >= 6) return HINT_NONE;
    if (state == 2) return act_msg_no[k];
    if (state == 3) {
        // This event needs no place in its message. The others name the block, and without a known
        // place they fall back to HINT_NONE.
        if (type == BARGAIN_EVENT) return run_msg_no[k];
        s32 bx = 0, bz = 0;
        if (!mEv_get_event_place(type, &bx, &bz)) return HINT_NONE;
        number_str(2, bz);
        number_str(3, bx);
        return run_msg_no[k];
    }
    const s32 day = mEv_get_special_event_day();
    if (day != 0) {
        // Two numbers are packed into the day value, the low byte for string 4 and the next byte
        // for string 5: 0x0C05 gives 5 and 12.
        number_str(4, day & 0xFF);
        number_str(5, (day >> 8) & 0xFF);
    }
    return rsv_msg_no[k];
}

// Choices are those of the ordinary menu; check_select2 converts its own before calling. The
// numbers a message needs are filled in here, before its number is returned.
s32 aPOL_select_after_msg(s32 choice) {
    switch (choice) {
    case 0:
        return aPOL_get_hint_msg_no();
    case 1: {
        const s32 n = mPB_get_keep_item_sum();
        if (n <= 0) return MSG_LOST_NONE;
        number_str(0, n);
        return MSG_LOST_SOME;
    }
    case 2:
        return MSG_CHOICE2;
    default:
        return MSG_OTHER;
    }
}

void aPOL_think_proc(Actor* actor, Game_play*, s32 phase) {
    Npc_Police* o = pol(actor);
    if (phase == 0) {
        set_request_act(o, ACT_WAIT);
        o->npc.hide_request = 0;
        return;
    }
    think_main(actor);
}

void aPOL_actor_ct(Actor* actor, Game_play* play) {
    if (mEv_check_status(aPOL_RADIO_EXERCISE_EVENT, 1) == 1 || mEv_check_status(aPOL_FD_EXERCISE_EVENT, 1) == 1) {
        // He does not appear during either exercise event. The save and dt callbacks are removed
        // before the delete, because they would otherwise work on an NPC that was never set up.
        actor->save = nullptr;
        actor->dt = nullptr;
        mNpc_RenewalSetNpc(actor);
        Actor_delete(actor);
        return;
    }
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Police* o = pol(actor);
    actor->col_status.weight = 254;
    o->setup_action = aPOL_setupAction;
    o->called_out = 0;
    // Asked for once, when he is created; the talks work from this stored value.
    o->present_music = mNT_get_new_music_live_version(aPOL_MUSIC_GIVER);
    // The item lying on his post goes to the lost and found; one the box
    // refuses stays where it lies.
    if (u16* unit = mFI_GetUnitFG(actor->home.position)) {
        if (mPB_keep_item(*unit) == 1) mFI_SetFG_common(aPOL_POST_MARK, actor->home.position, 1);
    }
}

void aPOL_actor_save(Actor* actor, Game_play* play) {
    aNS_actor_save(actor, play);
    const u16* unit = mFI_GetUnitFG(actor->home.position);
    // Removes the mark set in aPOL_actor_ct. An item the lost and found refused differs from the
    // mark and stays on the ground.
    if (unit != nullptr && *unit == aPOL_POST_MARK) mFI_SetFG_common(0, actor->home.position, 1);
}

void aPOL_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aPOL_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aPOL_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aPOL_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aPOL_talk_request(Actor* actor, Game_play*) {
    Npc_Police* o = pol(actor);
    if (call_out_due(o)) {
        // The forced call goes with the speak request, in which he starts the talk himself, and
        // its message is MSG_CALL_OUT.
        o->npc.force_call_state = 1;
        mDemo_Request(aNS_DEMO_SPEAK, actor, set_force_talk_info);
    } else {
        mDemo_Request(aNS_DEMO_TALK, actor, set_norm_talk_info);
    }
}

s32 aPOL_talk_init(Actor* actor, Game_play* play) {
    Npc_Police* o = pol(actor);
    s32 state;
    if (o->called_out == 0 && common_data.last_scene_no == aPOL_BOX_SCENE && mFI_InStartBlock()) {
        o->called_out = 1;
        state = STATE_NONE;
    } else if (present_due(o)) {
        state = STATE_PRESENT_WAIT;
    } else if (aPOL_check_player()) {
        state = STATE_VISITOR_MENU;
    } else {
        state = STATE_MENU;
    }
    o->setup_action(actor, play, state);
    mDemo_Set_ListenAble();
    return 1;
}

s32 aPOL_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Police* o = pol(actor);
    // The state's step runs before the end check, so it still gets its turn on the frame in which
    // the talk ends.
    if (o->talk_process != nullptr) o->talk_process(actor, play);
    return aNS_talk_running(actor) ? 0 : 1;
}

void aPOL_setupAction(Actor* actor, Game_play*, s32 state) {
    Npc_Police* o = pol(actor);
    // The state indexes two tables below, so a number out of range becomes STATE_NONE, which has
    // no process.
    if (state < 0 || state > STATE_PRESENT_TAKEN) state = STATE_NONE;
    o->talk_state = (u8)state;
    o->talk_process = process[state];
    if (state == STATE_PRESENT_OUT) present_out_init(actor);
    if (const Npc_clip* clip = aNS_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(actor, talk_anime_table[state], 1);
}

// The size must be that of Npc_Police, since pol() casts the actor to it and uses the fields
// behind the NPC part.
Actor_profile actor_profile_71 = {
    aPOL_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aPOL_NPC_ID, 3, {}, sizeof(Npc_Police),
    aPOL_actor_ct,   aPOL_actor_dt,  aPOL_actor_init, draw_none, aPOL_actor_save,
};
