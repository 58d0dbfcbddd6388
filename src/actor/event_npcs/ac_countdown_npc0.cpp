// The countdown's counter (see ac_countdown_npc.h): it stands facing the
// front, tells the minutes left, speaks to a player who comes into the
// event block when a term changes, keeps the alarm quiet around midnight,
// freezes a player in the block and starts the fireworks at midnight.
#include "ac_countdown_npc.h"
#include "services/m_lib.h"

#include "actor/field_actors/ac_tools.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc_name.h"

// Runs the countdown's counter from the clock: the second of the day gives a term, and a change of
// term decides whether the villager speaks up, accepts a talk, or starts the fireworks and holds
// the player. Scheduling installs the think step, which installs the action step; think watches
// for term changes while the actions handle waiting and turning to the front. Talk callbacks read
// the term again for themselves, so message and minutes fit the moment they run.
alignas(4) u8 aCD_tani[2][2];
PC_DATA_OBJECT(aCD_tani);

namespace {
// The bases lie 21 apart, one block for each looks value, and each forced base is its talk base
// plus 3. Forced messages therefore sit between the groups of three ordinary ones.
const s32 kTalkBase[6] = {7528, 7549, 7507, 7570, 7591, 7612};
const s32 kForceBase[6] = {7531, 7552, 7510, 7573, 7594, 7615};
// Picks the unit word by the last digit of the minutes: 1, 3, 6 and 0 take the second word, the
// others the first.
const u8 kTaniIdx[10] = {1, 1, 0, 1, 0, 0, 1, 0, 0, 0};
// Looks outside 0 to 5 fall back to 0, which keeps the table lookups in range.
s32 looks_of(s32 looks) { return looks >= 0 && looks < 6 ? looks : 0; }
}  // namespace

s32 aCD0_get_now_term(s32 sec) {
    // Tested from the latest threshold down, so the first match wins. The comparisons are strict:
    // 86340 (23:59:00) still gives 3 and 86341 gives 4.
    if (sec > 86340) return 4;
    if (sec > 86100) return 3;
    if (sec > 85800) return 2;
    if (sec > 84600) return 1;
    if (sec > 82800) return 0;
    return sec <= 9 ? 5 : 6;
}

s32 aCD1_get_now_term(s32 sec) {
    const s32 t = aCD0_get_now_term(sec);
    // Folds the counter's 5 and 6 into one term.
    return t > 4 ? 5 : t;
}

s32 aCD0_force_msg_no(s32 looks, s32 term) {
    const s32 base = kForceBase[looks_of(looks)];
    // With looks 0, term 2 gives 7531 + 4 = 7535, and terms 5 and 6 share 7544.
    return term >= 5 ? base + 13 : base + 4 * (term - 1);
}

s32 aCD0_norm_msg_no(s32 looks, s32 term) {
    const s32 r = static_cast<s32>(fqrand() * 3.0f);
    // With looks 0 and term 2 the draw lands on 7536 to 7538, right after that term's forced
    // message 7535.
    return kTalkBase[looks_of(looks)] + r + (term >= 5 ? 17 : 4 * term);
}

s32 aCD1_msg_no(s32 looks, s32 term) {
    const s32 r = static_cast<s32>(fqrand() * 3.0f);
    return kTalkBase[looks_of(looks)] + r + (term == 5 ? 17 : 4 * term);
}

void aCD_set_free_str(void) {
    Msg_window* w = mMsg_Get_base_window_p();
    u8 year[4];
    mFont_UnintToString(year, 4, static_cast<u32>(common_data.time.now_time.year + 1) % 10000, 4, 1, 0, 0);
    mMsg_Set_free_str(w, 1, year, 4);
    // At 23:58 this gives 1, and during the last minute 0.
    s32 left = 59 - common_data.time.now_time.min;
    if (left < 0) left = 0;
    u8 text[4] = {mFont_SPACE, mFont_SPACE, mFont_SPACE, mFont_SPACE};
    const s32 digits = left >= 10 ? 2 : 1;
    mFont_UnintToString(text, digits, static_cast<u32>(left), digits, 1, 0, 0);
    // Zero minutes takes the first word although the table's entry for digit 0 is 1; that entry
    // serves 10, 20 and so on. For 13, digit 3 selects the second word.
    const u8* unit = aCD_tani[left != 0 && kTaniIdx[left % 10] == 1 ? 1 : 0];
    // The unit follows the number directly. Two digits and two unit bytes fill the buffer exactly;
    // with one digit the last byte stays a space.
    text[digits] = unit[0];
    text[digits + 1] = unit[1];
    mMsg_Set_free_str(w, 2, text, mMsg_Get_Length_String(text, 4));
}

namespace {

// Both tables are indexed by action: 0 before midnight, 1 the first ten seconds, 2 afterwards, 3
// turning to the front.
constexpr u32 kDemoFlags[4] = {311, 311, 55, 55};
constexpr s32 kAnime[4] = {6, 7, 7, 1};

s32 now_term() { return aCD0_get_now_term(common_data.time.now_sec); }

void make_fireworks(Actor* actor, Game_play* play) {
    auto* ec = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ec != nullptr && ec->effect_make_proc != nullptr) {
        ec->effect_make_proc(aCD_FIREWORKS_EFFECT, actor->world.position, 3, 0, &play->game, 0xFFFF, 0, 0);
    }
}

// False as well when no event block is found or there is no player, so callers then treat the
// player as outside.
bool player_in_event_block(Game_play* play) {
    s32 ex = -1, ez = -1;
    if (!mFI_BlockKind2BkNum(&ex, &ez, 0x8000)) return false;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return false;
    s32 px = -1, pz = -1;
    mFI_Wpos2BlockNum(&px, &pz, player->world.position);
    return px == ex && pz == ez;
}

void set_force_talk_info(Actor* actor) {
    mDemo_Set_msg_num(aCD0_force_msg_no(mNpc_GetNpcLooks(actor), now_term()));
    mDemo_Set_camera(0);
    aCD_set_free_str();
}
void set_norm_talk_info(Actor* actor) {
    mDemo_Set_msg_num(aCD0_norm_msg_no(mNpc_GetNpcLooks(actor), now_term()));
    aCD_set_free_str();
}
void aCD0_force_talk_request(Actor* actor, Game_play*) { mDemo_Request(mDemo_TYPE_SPEAK, actor, set_force_talk_info); }
void aCD0_norm_talk_request(Actor* actor, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, actor, set_norm_talk_info); }

s32 aCD0_talk_init(Actor* actor, Game_play*) {
    if (!mDemo_Check_SpeakerAble()) return 0;
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(actor);
    const bool forced = mDemo_Check(mDemo_TYPE_SPEAK, actor) != 0;
    // Replaces the request that opened this talk. A forced talk in the last minute leaves no
    // further request; any other talk leaves the ordinary one, so a forced speech does not repeat
    // itself.
    npc->talk_request_proc = now_term() == 4 && forced ? aEVN_no_talk_request : aCD0_norm_talk_request;
    mDemo_Set_ListenAble();
    return 1;
}

s32 aCD0_talk_end_chk(Actor* actor, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_SPEAK, actor) || mDemo_Check(mDemo_TYPE_TALK, actor)) return 0;
    // The talk signals through this order value that the countdown has started. Clearing it makes
    // the signal count once.
    if (mDemo_Get_OrderValue(4, 7) != 0) {
        mEv_set_status(aCD_EVENT, aCD_STARTED_BIT);
        mDemo_Set_OrderValue(4, 7, 0);
    }
    return 1;
}

void setup_action(EvNpc_actor* e, Game_play* play, s32 action);

void aCD0_before_wait(EvNpc_actor* e, Game_play* play) {
    if (now_term() == 5) setup_action(e, play, 1);
}
void aCD0_freeze_pl_wait(EvNpc_actor* e, Game_play* play) {
    if (now_term() == 6) {
        e->npc.talk_anime = 7;
        setup_action(e, play, 2);
    }
}
void aCD0_after_wait(EvNpc_actor*, Game_play*) {}
s32 action_of_term(s32 term) { return term == 5 ? 1 : term == 6 ? 2 : 0; }
void aCD0_talk_after_turn(EvNpc_actor* e, Game_play* play) {
    e->npc.target_angle = 0;
    e->npc.turn_step = aEVN_TURN_STEP;
    // The turn must end at exactly 0 before the action for the current term takes over.
    if (e->npc.actor.shape_info.rot.y == 0) setup_action(e, play, action_of_term(now_term()));
}

const aEVN_proc kProcess[4] = {aCD0_before_wait, aCD0_freeze_pl_wait, aCD0_after_wait, aCD0_talk_after_turn};

void setup_action(EvNpc_actor* e, Game_play*, s32 action) {
    if (action < 0 || action > 3) action = 0;
    e->npc.condition_flags = kDemoFlags[action];
    aEVN_setupAction(e, action, kProcess[action], kAnime[action]);
}

void act_init(EvNpc_actor* e, Game_play* play) {
    // A villager not facing the front, as after a talk, turns back first and picks the waiting
    // action afterwards.
    setup_action(e, play, e->npc.actor.shape_info.rot.y != 0 ? 3 : action_of_term(now_term()));
}
void aCD0_act_proc(Actor* actor, Game_play* play, s32 phase) {
    aEVN_act_phase(reinterpret_cast<EvNpc_actor*>(actor), play, phase, act_init);
}

// Acts only when the term differs from the stored one, so the fireworks and the player's freeze
// are requested once on entering term 5. That case comes before the talk checks and applies even
// during a talk.
void term_check(CountdownNpc0_actor* c, Game_play* play) {
    const s32 term = now_term();
    if (term == c->term) return;
    Npc_actor* npc = &c->ev.npc;
    const bool in_block = player_in_event_block(play);
    if (term == 5) {
        make_fireworks(&npc->actor, play);
        if (in_block) mPlib_request_main_demo_wait_type1(play, 0, nullptr);
        // No talk can be requested during the first ten seconds; the change to term 6 sets the
        // request anew.
        npc->talk_request_proc = aEVN_no_talk_request;
    } else if (mDemo_Get_talk_actor() == nullptr) {
        // With nobody talking, a new term makes the villager address a player in the block and
        // ignore one outside it.
        npc->talk_request_proc = in_block ? aCD0_force_talk_request : aEVN_no_talk_request;
    } else if (term == 4) {
        // A talk already under way takes the place of the last minute's forced speech, so the
        // started status is set here directly.
        mEv_set_status(aCD_EVENT, aCD_STARTED_BIT);
        npc->talk_request_proc = aEVN_no_talk_request;
    } else {
        npc->talk_request_proc = term == 6 ? aCD0_norm_talk_request : aEVN_no_talk_request;
    }
    c->term = term;
}

void aCD0_think_proc(Actor* actor, Game_play* play, s32 phase) {
    CountdownNpc0_actor* c = reinterpret_cast<CountdownNpc0_actor*>(actor);
    Npc_actor* npc = &c->ev.npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = aCD0_act_proc;
        aEVN_set_request_act(npc, 0);
        return;
    }
    // An ended action is requested again, and the term check waits for a later frame.
    if (npc->action_step == aEVN_ACTION_ENDED) {
        aEVN_set_request_act(npc, 0);
        return;
    }
    term_check(c, play);
}

void aCD0_schedule_proc(Actor* actor, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(actor, play);
        return;
    }
    CountdownNpc0_actor* c = reinterpret_cast<CountdownNpc0_actor*>(actor);
    Npc_actor* npc = &c->ev.npc;
    npc->special_think_proc = aCD0_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    // Storing the current term keeps the first check from seeing a change. What entering term 4 or
    // 5 would trigger is therefore done below for a villager created in the middle of one.
    c->term = now_term();
    npc->talk_anime = 6;
    npc->bg_check_mode = 1;
    actor->col_status.weight = MASSTYPE_HEAVY;
    actor->shape_info.rot.y = actor->world.angle.y = npc->target_angle = 0;
    if (c->term == 4) {
        mEv_set_status(aCD_EVENT, aCD_STARTED_BIT);
        npc->talk_request_proc = aEVN_no_talk_request;
    } else if (c->term == 5) {
        make_fireworks(actor, play);
    }
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(actor, play, 9, 0);
}

void aCD0_actor_move(Actor* actor, Game_play* play) {
    aEVN_actor_move(actor, play);
    const s32 sec = common_data.time.now_sec;
    // The ban runs from 86390 (23:59:50) through second 10 of the new day. Only this bit is set or
    // cleared, leaving the others in the word alone.
    if (sec > 86389 || sec <= 10) common_data.event.alarm_ban |= aCD_ALARM_BAN_BIT;
    else common_data.event.alarm_ban &= static_cast<u16>(~aCD_ALARM_BAN_BIT);
}
void aCD0_actor_draw(Actor* actor, Game_play* play) { aEVN_actor_draw(actor, play); }

const Npc_ct_data aCD0_ct_data = {aCD0_actor_move, aCD0_actor_draw, 5, aCD0_norm_talk_request,
                                  aCD0_talk_init,  aCD0_talk_end_chk, 0};

}  // namespace

// The party hat: 73 or 75 for a villager of sex 1, 74 or 76 for sex 0.
void aCD_make_hat(Actor* actor, Game_play* play) {
    static const s32 kHats[2][2] = {{73, 74}, {75, 76}};
    const s32 row = static_cast<s32>(fqrand() * 2.0f) & 1;
    // The draw picks the row and the sex the column; any sex other than 1 takes the second column.
    const s32 kind = kHats[row][mNpc_GetNpcSex(actor) == 1 ? 0 : 1];
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->make_accessory != nullptr) {
        clip->make_accessory(actor, play, kind, 25);
    }
}

namespace {

void aCD0_actor_ct(Actor* actor, Game_play* play) {
    // A failed base construction ends here, before a hat is made.
    if (!aEVN_actor_ct(actor, play, &aCD0_ct_data, aCD0_schedule_proc)) return;
    aCD_make_hat(actor, play);
}
void aCD0_actor_dt(Actor* actor, Game_play* play) {
    // Lifts the alarm ban in case the villager is removed around midnight, since no later move
    // would clear it.
    common_data.event.alarm_ban &= static_cast<u16>(~aCD_ALARM_BAN_BIT);
    aEVN_actor_dt(actor, play, -1);
}
void aCD0_actor_save(Actor* actor, Game_play* play) { aEVN_actor_save(actor, play); }
void aCD0_actor_init(Actor* actor, Game_play* play) { aEVN_actor_init(actor, play); }

}  // namespace

Actor_profile actor_profile_144 = {
    144, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(CountdownNpc0_actor),
    aCD0_actor_ct, aCD0_actor_dt, aCD0_actor_init, none_proc2, aCD0_actor_save,
};
