// The mail carrier on the outdoor engine, with his own action machine: the
// flight in, the landing, the walk from mailbox to mailbox, the deliveries,
// the talks on the way and the flight out; the wing wind while he hovers and
// takes off; his removal once out of sight or left behind.
#include "ac_mail_carrier.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/structures/ac_mailbox.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "villagers/m_post_office.h"
#include "villagers/m_town_tune.h"
#include "pc_main.h"

#include <cmath>
#include <initializer_list>
#include "player_records/m_home_info_types.h"

// Runs the carrier as a table-driven state machine. aPMAN_setupAction installs an action's step,
// starts its animation and runs its init; each frame aPMAN_actor_move has own_step refresh the
// ground, look for a talk and run the current step, which may switch the action through go. A
// normal visit flies in, lands, then repeats KYORO, TURN, WALK and the two delivery actions until
// delivery_house is -1, and flies out. The round is held in three fields: delivery_house (house to
// serve next), move_current (last point reached) and move_target (point he heads for).
static_assert(sizeof(Npc_Post_Man) <= 3472, "the carrier's class fits the profile's size");

namespace {

// Relies on the Actor lying at the very start of Npc_Post_Man, inside its npc member.
Npc_Post_Man* pm(Actor* a) { return reinterpret_cast<Npc_Post_Man*>(a); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
Private_info* player_record() { return common_data.now_private; }
Actor* player_of(Game_play* p) { return p->actor_info.list[ACTOR_PART_PLAYER].head; }

enum { MSG_FIRST_TALK = 2239, MSG_LATER_TALK = 2251, MSG_PRESENT = 635 };
enum { MUSIC_GIVER = 11 };
// A full circle is 65536, so one step is 5.625 degrees and a half turn takes 32 frames.
enum { TURN_STEP = 1024 };
enum { SE_BREAK = 299, SE_PRESENT = 105 };
// How many messages follow each base number: 2239 to 2250 for the first talk, 2251 to 2254 for
// later ones.
constexpr f32 kFirstRange = 12.0f, kLaterRange = 4.0f;
constexpr f32 kWindRange = 60.0f, kWindPower = 20.0f;

// These three tables are indexed by argument_of. Argument 0 starts 160 above the ground and flies
// in; argument 1 starts on the ground with the take-off and ends in EXIT_OFFICE.
const f32 start_Ypos[2] = {160.0f, 0.0f};
const u8 start_action[2] = {aPMAN_ENTER, aPMAN_FLY_UP};
const u8 next_act_idx[2] = {aPMAN_EXIT, aPMAN_EXIT_OFFICE};

// Folds every argument other than 1 to 0, so the result can index the two-entry tables.
s32 argument_of(const Actor* a) { return a->arg == 1 ? 1 : 0; }

// Angle 0 points along +z and 16384 along +x, because x is passed to atan2 first; 32768 units make
// half a circle.
s16 angle_to(const Actor* a, f32 x, f32 z) {
    return (s16)(std::atan2(x - a->world.position.x, z - a->world.position.z) * (32768.0f / 3.14159265f));
}
f32 dist_xz(const Actor* a, f32 x, f32 z) {
    const f32 dx = x - a->world.position.x, dz = z - a->world.position.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Turns the facing by at most 1024 towards the angle; the body follows and
// the engine's own turn is kept still. 1 once facing it.
bool turn_to(Npc_Post_Man* c, s16 target) {
    Actor* a = &c->npc.actor;
    // The cast to s16 wraps the difference, so he turns the short way round. From 30000 to -30000
    // the raw difference of -60000 becomes 5536: five steps of +1024 leave 416, and the sixth call
    // lands exactly on the target.
    const s16 diff = (s16)(target - a->world.angle.y);
    if (std::abs((s32)diff) <= TURN_STEP) a->world.angle.y = target;
    else a->world.angle.y = (s16)(a->world.angle.y + (diff > 0 ? TURN_STEP : -TURN_STEP));
    // Body angle, engine target and engine turn step are all rewritten on each call, so no second
    // turn works against this one.
    a->shape_info.rot.y = a->world.angle.y;
    c->npc.target_angle = a->world.angle.y;
    c->npc.turn_step = 0;
    return a->world.angle.y == target;
}
bool turn_to_point(Npc_Post_Man* c, const aPMAN_point& p) {
    return turn_to(c, angle_to(&c->npc.actor, p.x, p.z));
}

// Measured from ground_y, which bg_check refreshes before the action step runs, so the height
// limits below follow the terrain.
f32 height(const Npc_Post_Man* c) { return c->npc.actor.world.position.y - c->ground_y; }

// The limit is signed: the descents pass a negative one, the climb after take-off passes 1.0, and
// the flight in passes 0 with no gravity to hold its height.
void set_fall(Npc_Post_Man* c, f32 limit, f32 gravity) {
    c->npc.actor.max_fall_speed = limit;
    c->npc.actor.gravity = gravity;
}
void set_speed(Npc_Post_Man* c, f32 target, f32 accel, f32 decel) {
    c->npc.speed_target = target;
    c->npc.speed_accel = accel;
    c->npc.speed_decel = decel;
}

Global_kankyo* kankyo() {
    Game_play* p = reinterpret_cast<Game_play*>(gamePT);
    return p != nullptr ? &p->kankyo : nullptr;
}
void wings_on(Actor* a) {
    if (Global_kankyo* k = kankyo()) mEnv_regist_nature(k, aPMAN_eff_wings, a);
}
void wings_off() {
    if (Global_kankyo* k = kankyo()) mEnv_unregist_nature(k, aPMAN_eff_wings);
}

// The switch takes effect at once, the new action's init included; whatever a step does after
// calling this already runs under the new action.
void go(Actor* a, Game_play* p, s32 action) { aPMAN_setupAction(a, p, action); }

// ---- flight in ----------------------------------------------------------------------

void enter_init(Actor* a, Game_play*) {
    Npc_Post_Man* c = pm(a);
    a->speed = 2.0f;
    set_speed(c, 2.0f, 0.2f, 0.2f);
    set_fall(c, 0.0f, 0.0f);
}
// Heads for point 6, the middle of the four houses, which is also the move_current set at
// construction. The route table can therefore start from there after the landing.
void enter(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    turn_to_point(c, aPMAN_move_pos[6]);
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->set_head_request != nullptr) clip->set_head_request(a, 3, 1, player_of(p), nullptr);
    if (dist_xz(a, aPMAN_move_pos[6].x, aPMAN_move_pos[6].z) < 40.0f) go(a, p, aPMAN_BREAK);
}
void break_init(Actor* a, Game_play*) {
    Npc_Post_Man* c = pm(a);
    // The value from construction with 0x100 added; exit_init puts 0x83 back.
    c->npc.condition_flags = 0x183;
    set_speed(c, 0.05f, 0.05f, 0.05f);
    set_fall(c, -8.0f, 0.8f);
    sAdo_OngenTrgStart(SE_BREAK, &a->world.position);
}
void break_proc(Actor* a, Game_play* p) {
    if (height(pm(a)) < 100.0f) go(a, p, aPMAN_HOVER);
}
// A limit of 0 brakes the fall begun in BREAK instead of letting it go on at up to 8.
void hover_init(Actor* a, Game_play*) {
    set_fall(pm(a), 0.0f, 0.5f);
    wings_on(a);
}
void hover(Actor* a, Game_play* p) {
    if (height(pm(a)) < 40.0f) go(a, p, aPMAN_LANDING);
}
void landing_init(Actor* a, Game_play*) { set_fall(pm(a), -14.0f, 1.4f); }
void landing(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    if (a->bg_check.result & mCoBG_RES_ON_GROUND) {
        a->speed = 0.0f;
        c->npc.speed_accel = 0.0f;
        c->npc.speed_decel = 0.0f;
    }
    // The animation decides when the landing is over, not the ground contact above, which just
    // stops him. An anime_state of 1 is what the later steps wait for too.
    if (c->npc.anime_state != 1) return;
    // KYORO is a pause shared by several paths, so the action to follow it is stored beforehand.
    // With nothing to deliver he takes off again right after it.
    c->after_kyoro_action = c->delivery_house == -1 ? aPMAN_FLY_UP : aPMAN_TURN;
    go(a, p, aPMAN_KYORO);
    wings_off();
}

// ---- walking and delivering ----------------------------------------------------------

void kyoro_init(Actor* a, Game_play*) { set_fall(pm(a), -8.0f, 0.8f); }
void kyoro(Actor* a, Game_play* p) {
    if (pm(a)->npc.anime_state == 1) go(a, p, pm(a)->after_kyoro_action);
}
// Clears the current speed as well as the target, and with both rates at 0 nothing is left to
// build speed up again. It is the init of TURN, DELIVERY_TURN and TALK_TURN, and part of two
// others.
void clear_xz_spd(Actor* a, Game_play*) {
    a->speed = 0.0f;
    set_speed(pm(a), 0.0f, 0.0f, 0.0f);
}
void turn(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    // A move_target of -1 means no route is left; the check also keeps the index inside
    // aPMAN_move_pos.
    if (c->move_target < 0 || c->move_target > 6) {
        go(a, p, aPMAN_FLY_UP);
        return;
    }
    if (!turn_to_point(c, aPMAN_move_pos[c->move_target])) return;
    c->after_kyoro_action = aPMAN_WALK;
    go(a, p, aPMAN_KYORO);
}
void walk_init(Actor* a, Game_play*) { set_speed(pm(a), 1.0f, 0.1f, 0.1f); }
void walk(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    if (c->move_target < 0 || c->move_target > 6) {
        go(a, p, aPMAN_FLY_UP);
        return;
    }
    const aPMAN_point& to = aPMAN_move_pos[c->move_target];
    // Aimed afresh each frame, so he corrects his course while walking and bends towards a new
    // target without stopping.
    turn_to_point(c, to);
    if (dist_xz(a, to.x, to.z) >= 1.0f) return;
    c->move_current = c->move_target;
    // Points 0 to 3 stand before the houses of the same number, the others are way-points. Bound
    // for house 2 from point 0, he gets target 4, passes it, gets target 2, and starts the
    // delivery there because 2 equals delivery_house.
    if (c->move_current == c->delivery_house) go(a, p, aPMAN_DELIVERY_TURN);
    else c->move_target = (s8)aPMAN_set_move_idx(c);
}
void delivery_turn(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    // The range test comes first, so the mailbox table is not read with a bad index; delivery_init
    // then deals with the bad house number.
    if (c->delivery_house < 0 || c->delivery_house > 3 || turn_to_point(c, aPMAN_mailbox_pos[c->delivery_house]))
        go(a, p, aPMAN_DELIVERY);
}
void order_open_mailbox(Game_play* p, s32 house) {
    Actor* box = Actor_info_fgName_search(&p->actor_info, (u16)(aMBX_NAME_FIRST + house), ACTOR_PART_ITEM);
    // The profile id is checked before the cast, as the search goes by name alone. If no mailbox
    // is found, the delivery still counts and just the opening is left out.
    if (box != nullptr && box->id == aMBX_PROFILE_ID) reinterpret_cast<MailBox_actor*>(box)->open_request = aMBX_REQUEST_DELIVERY;
}
void delivery_init(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    clear_xz_spd(a, p);
    const s32 house = c->delivery_house;
    if (house < 0 || house > 3) {
        c->delivery_house = -1;
        return;
    }
    // The mail is handed over as the action starts, so the result does not depend on the animation
    // reaching its end.
    mPO_delivery_one_address(house);
    pc_log("[PC] post: house %d delivered\n", (int)house);
    order_open_mailbox(p, house);
    if (house == 3) {
        c->delivery_house = -1;
    } else {
        // aPMAN_set_delivery_idx searches from the field itself, so it must first be moved past
        // the house just served. After house 0, with house 1 empty and mail for house 2, the field
        // goes 0, 1, 2. From here on it names the next house, not the one being served.
        c->delivery_house = (s8)(house + 1);
        c->delivery_house = (s8)aPMAN_set_delivery_idx(c);
    }
}
void delivery(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    if (c->npc.anime_state != 1) return;
    if (c->delivery_house == -1) {
        go(a, p, aPMAN_FLY_UP);
        return;
    }
    // move_current is still the point of the house just served, so the new route starts where he
    // stands.
    c->move_target = (s8)aPMAN_set_move_idx(c);
    c->after_kyoro_action = aPMAN_TURN;
    go(a, p, aPMAN_KYORO);
}

// ---- talks --------------------------------------------------------------------------------

bool present_due(const Npc_Post_Man* c) {
    return c->present_music != 0 && player_record() != nullptr && mPr_GetPossessionItemIdx(player_record(), 0) != -1;
}

void set_talk_info(Actor* a) {
    Npc_Post_Man* c = pm(a);
    const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
    if (fool != nullptr && fool->talk_chk_proc != nullptr && fool->get_msg_num_proc != nullptr &&
        fool->talk_chk_proc(aPMAN_NPC_ID) == 0) {
        aNS_set_talk_msg(a, fool->get_msg_num_proc(aPMAN_NPC_ID, 1));
        return;
    }
    if (present_due(c)) {
        u8 name[10];
        mIN_copy_name_str(name, c->present_music);
        mMsg_Set_item_str_art(mMsg_Get_base_window_p(), 0, name, mMsg_Get_Length_String(name, 10),
                              mIN_get_item_article(c->present_music));
        aNS_set_talk_msg(a, MSG_PRESENT);
        return;
    }
    const bool first = c->talk_msg_table == 0;
    // With fqrand at 0.5, a first talk gives 6 and message 2245, a later talk gives 2 and message
    // 2253. The clamp below keeps the result within the table's messages.
    s32 r = (s32)(fqrand() * (first ? kFirstRange : kLaterRange));
    const s32 top = first ? 11 : 3;
    r = r < 0 ? 0 : r > top ? top : r;
    aNS_set_talk_msg(a, (first ? MSG_FIRST_TALK : MSG_LATER_TALK) + r);
}

// Runs every frame after the move and renews the request while the action permits a talk;
// set_talk_info is the callback that picks the message.
void talk_request(Actor* a) {
    if (pm(a)->talk_allowed == 1 && !mDemo_Check(aNS_DEMO_TALK, a)) mDemo_Request(aNS_DEMO_TALK, a, set_talk_info);
}

// Once the talk is his but not yet opened for listening, he drops what he was doing. TALK_TURN has
// no talk permit, so this cannot fire again during the turn.
void talk_check(Actor* a, Game_play* p) {
    if (pm(a)->talk_allowed == 1 && mDemo_Check(aNS_DEMO_TALK, a) && !mDemo_Check_ListenAble()) go(a, p, aPMAN_TALK_TURN);
}

void talk_turn(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    if (!turn_to(c, a->player_angle_y)) return;
    s32 next = aPMAN_PRESENT_START;
    if (!present_due(c)) {
        // Set just for a talk without a present, so after a present the next ordinary talk still
        // draws from the first table.
        c->talk_msg_table = 1;
        next = aPMAN_TALK_END_WAIT;
    }
    mMld_ActorMakeMelody(a);
    // Done only now that he faces the player; until then mDemo_Check_ListenAble is what marks the
    // talk as not yet begun.
    mDemo_Set_ListenAble();
    go(a, p, next);
}
void talk_end_wait(Actor* a, Game_play* p) {
    if (mDemo_Check(aNS_DEMO_TALK, a)) return;
    // TURN aims at the unchanged move_target, so an interrupted walk resumes its route. With no
    // house left, the talk can only have broken into the KYORO after landing, whose
    // after_kyoro_action is already FLY_UP.
    go(a, p, pm(a)->delivery_house != -1 ? aPMAN_TURN : aPMAN_KYORO);
}
void present_start_wait(Actor* a, Game_play* p) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING) == aNS_CODE_HAND_OVER) go(a, p, aPMAN_PRESENT_TAKEOUT);
}
// Entering the hand-over: the item goes into the pocket now; he only shows
// it. The one he holds is kept in held_item, so a hand-over that fails can
// never give a second one.
void present_set(Actor* a) {
    Npc_Post_Man* c = pm(a);
    aNS_take_code();
    if (player_record() != nullptr) mPr_SetFreePossessionItem(player_record(), c->present_music, 0);
    mNT_present_new_music_live_version(MUSIC_GIVER);
    c->npc.held_item = c->present_music;
    // With this at 0, present_due is false for the rest of his stay.
    c->present_music = 0;
    // Held until present_trans_wait releases it, so the message cannot run ahead of the hand-over.
    mMsg_Set_LockContinue(mMsg_Get_base_window_p());
    sAdo_OngenTrgStart(SE_PRESENT, &a->world.position);
}
void present_trans_takeout(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    HandOverItem_clip* clip = hand_clip();
    // Without the clip nothing can be shown, but the item is already in the pocket, so the talk
    // just moves on.
    if (clip == nullptr || clip->birth_proc == nullptr || clip->chg_request_mode_proc == nullptr) {
        go(a, p, aPMAN_PRESENT_WAIT);
        return;
    }
    if (c->npc.handover_item == nullptr && c->npc.held_item != 0) {
        // A failed birth leaves held_item set, and the next frame tries again. On success
        // held_item is cleared and handover_item filled, so the block is not entered twice.
        if (clip->birth_proc(c->npc.held_item, 7, 0, a) == nullptr) return;
        clip->chg_request_mode_proc(a, 1);
        c->npc.handover_item = clip->item_actor;
        c->npc.held_item = 0;
        return;
    }
    if (c->npc.anime_state == 1 && clip->holder == a) {
        clip->chg_request_mode_proc(a, 2);
        go(a, p, aPMAN_PRESENT_WAIT);
    }
}
void present_trans_wait(Actor* a, Game_play* p) {
    const HandOverItem_clip* clip = hand_clip();
    // He waits as long as the clip names him as holder. A missing clip passes straight through, so
    // the message lock is released on that path too.
    if (clip != nullptr && clip->holder == a) return;
    pm(a)->npc.handover_item = nullptr;
    pm(a)->npc.held_item = 0;
    mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
    go(a, p, aPMAN_TALK_END_WAIT);
}

// ---- leaving ---------------------------------------------------------------------------------

void fly_up_init(Actor* a, Game_play* p) {
    wings_on(a);
    clear_xz_spd(a, p);
    pm(a)->npc.action_sub = 0;
}
void fly_up(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    // action_sub orders the take-off: 0 waits for animation frame 8 and leaps with an upward speed
    // of 4, 1 waits for the top of the leap, where the speed turns negative, and 2 is a slow climb
    // with a limit of 1.
    const f32 frame = c->npc.body_skeleton.frame_ctrl.current;
    if (c->npc.action_sub == 0 && frame >= 8.0f) {
        a->velocity.y = 4.0f;
        set_fall(c, -4.0f, 0.23f);
        c->npc.action_sub = 1;
    } else if (c->npc.action_sub == 1 && a->velocity.y < 0.0f) {
        set_fall(c, 1.0f, 0.1f);
        c->npc.action_sub = 2;
    }
    if (c->npc.anime_state == 1) go(a, p, next_act_idx[argument_of(a)]);
}
void exit_init(Actor* a, Game_play*) {
    Npc_Post_Man* c = pm(a);
    c->npc.condition_flags = 0x83;
    wings_off();
    // From now on check_culling removes him by visibility and no longer by the player's distance.
    c->exiting = 1;
}
void exit_proc(Actor* a, Game_play*) {
    Npc_Post_Man* c = pm(a);
    const aPMAN_point& to = aPMAN_exit_pos[c->exit_side ? 1 : 0];
    turn_to_point(c, to);
    s32 bx = -1, bz = -1;
    mFI_Wpos2BlockNum(&bx, &bz, a->world.position);
    // Outside his own block he climbs without a ceiling; the height rules below hold for the first
    // block alone.
    if (bx != a->block_x || bz != a->block_z) {
        a->max_fall_speed = 1.0f;
        return;
    }
    const f32 h = height(c);
    // He climbs on the spot up to 140, since the take-off cleared his speed, then gains forward
    // speed, and levels off above 155. At 150 he does both, climbing and moving.
    if (h > 155.0f) a->max_fall_speed = 0.0f;
    if (h > 140.0f) set_speed(c, 2.0f, 0.2f, 0.2f);
}

// This table and the four after it are indexed by the same action number, so a new action needs an
// entry at the same place in each. A null entry here means the action has no step, which own_step
// checks.
const aNPC_actor_proc action_process[aPMAN_ACTION_NUM] = {
    enter,      break_proc,    hover,       landing,        kyoro,         turn,
    walk,       delivery_turn, delivery,    talk_turn,      talk_end_wait, fly_up,
    exit_proc,  nullptr,       present_start_wait, present_trans_takeout, present_trans_wait,
};
const aNPC_actor_proc action_init[aPMAN_ACTION_NUM] = {
    enter_init,   break_init,   hover_init,  landing_init, kyoro_init, clear_xz_spd, walk_init, clear_xz_spd,
    delivery_init, clear_xz_spd, nullptr,    fly_up_init,  exit_init,  exit_init,    nullptr,   nullptr,
    nullptr,
};
const s16 action_anime[aPMAN_ACTION_NUM] = {50, 54, 55, 56, 53, 1, 1, 1, 52, 1, 6, 51, 50, 50, 6, 28, 29};
const u8 action_anime_flag[aPMAN_ACTION_NUM] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
// Talks can begin in KYORO, TURN and WALK alone, so flight, deliveries and a running talk are not
// interrupted.
const u8 talk_permit[aPMAN_ACTION_NUM] = {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// ---- the frame -----------------------------------------------------------------------------

void bg_check(Actor* a) {
    xyz_t rev;
    mCoBG_BgCheckControll(&rev, a, 0, 0, 0, 8.0f, 0.0f);
    // Must precede the action step: height reads this value, and landing reads the ground contact
    // in bg_check.
    pm(a)->ground_y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, a->world.position, 0.0f);
}

void check_culling(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    if (c->exiting == 1) {
        if (!(a->flags & ACTOR_STATE_NO_CULL)) Actor_delete(a);
        return;
    }
    // He is exempt during the flight in, when the player may still be far off.
    if (c->action_no == aPMAN_ENTER) return;
    const Actor* player = player_of(p);
    if (player == nullptr) return;
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, player->world.position);
    // Measured from his block_x and block_z, not from where he stands. With block (3, 2), a player
    // in (4, 3) keeps him and one in (5, 2) removes him.
    if (std::abs(bx - a->block_x) > 1 || std::abs(bz - a->block_z) > 1) Actor_delete(a);
}

// His own step between the engine's halves of a frame.
void own_step(Actor* a, Game_play* p) {
    Npc_Post_Man* c = pm(a);
    bg_check(a);
    // Ahead of the action step, so a talk that begins turns him towards the player in the same
    // frame.
    talk_check(a, p);
    if (c->action_process != nullptr) c->action_process(a, p);
    // The wind blows while it is his that the environment holds.
    Global_kankyo* k = &p->kankyo;
    if (k->nature_proc == aPMAN_eff_wings && k->nature_arg == a) aPMAN_eff_wings(a);
}

void draw_none(Actor*, Game_play*) {}

// Hands the engine his real move and draw functions; the profile's own draw slot holds the empty
// draw_none.
const Npc_ct_data ct_data = {aPMAN_actor_move, aPMAN_actor_draw, 0, nullptr, nullptr, nullptr, 1};

}  // namespace

// ---- tables ----------------------------------------------------------------------------------

const aPMAN_point aPMAN_move_pos[7] = {{2172.0f, 1452.0f}, {2308.0f, 1452.0f}, {2172.0f, 1732.0f}, {2308.0f, 1732.0f},
                                       {2180.0f, 1620.0f}, {2300.0f, 1620.0f}, {2240.0f, 1620.0f}};
// Each mailbox lies 32 units lower in x or higher in x, and 32 lower in z, than the standing point
// of the same number.
const aPMAN_point aPMAN_mailbox_pos[4] = {{2140.0f, 1420.0f}, {2340.0f, 1420.0f}, {2140.0f, 1700.0f}, {2340.0f, 1700.0f}};
const aPMAN_point aPMAN_exit_pos[2] = {{1280.0f, 1620.0f}, {3200.0f, 1620.0f}};
// Row is the house to reach, column the point he stands on, value the next point. From the start
// at 6 to house 3 it reads 5, then 3.
const s8 aPMAN_move_idx[4][7] = {
    {0, 0, 4, 4, 0, 1, 4},
    {1, 1, 5, 5, 1, 1, 5},
    {4, 5, 2, 2, 2, 2, 2},
    {4, 5, 3, 3, 3, 3, 3},
};

s32 aPMAN_check_delivery(s32 house) {
    if (house < 0 || house > 3) return 0;
    const s32 player = mHS_get_pl_no(house);
    if (player < 0 || player > 3) return 0;
    const Post_office& po = Save_Get(post_office);
    // One bit per house: a value of 5 means letters for houses 0 and 2.
    const bool letters = (po.keep_mail_houses >> house) & 1;
    // For such a player letters alone count; leaflets are no reason for a visit.
    if (mEv_ArbeitPlayer(player)) return letters ? 1 : 0;
    // A set bit means already delivered, so a clear one is still due.
    const bool leaflet = !((po.leaflet_done >> house) & 1);
    const bool event_leaflet = !((po.event_leaflet_done >> house) & 1);
    return letters || leaflet || event_leaflet ? 1 : 0;
}

s32 aPMAN_set_delivery_idx(const Npc_Post_Man* c) {
    if (c->delivery_house < 0) return -1;
    // The search includes the current house and runs upwards, so a house already passed is not
    // visited again in the round.
    for (s32 h = c->delivery_house; h < 4; h++) {
        if (Save_Get(homes)[h].personal_id.land_id == 0xFFFF) continue;  // nobody lives there
        if (aPMAN_check_delivery(h)) return h;
    }
    return -1;
}

s32 aPMAN_set_move_idx(const Npc_Post_Man* c) {
    // The -1 for a finished or invalid round is what turn and walk take as the order to fly off.
    if (c->delivery_house < 0 || c->delivery_house > 3 || c->move_current < 0 || c->move_current > 6) return -1;
    return aPMAN_move_idx[c->delivery_house][c->move_current];
}

f32 aPMAN_wing_push(f32 d) {
    // Written as a negation so that a NaN distance also gives no push. Inside the range the push
    // falls with the square: 20 at 0, 5 at 30 units, 0 at 60.
    if (!(d < kWindRange)) return 0.0f;
    const f32 r = (kWindRange - d) / kWindRange;
    return r * r * kWindPower;
}

void aPMAN_eff_wings(Actor* carrier) {
    Game_play* p = reinterpret_cast<Game_play*>(gamePT);
    if (p == nullptr || carrier == nullptr) return;
    for (s32 part : {ACTOR_PART_PLAYER, ACTOR_PART_NPC}) {
        for (Actor* a = p->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a == carrier) continue;
            const f32 dx = a->world.position.x - carrier->world.position.x;
            const f32 dz = a->world.position.z - carrier->world.position.z;
            const f32 d = std::sqrt(dx * dx + dz * dz);
            const f32 push = aPMAN_wing_push(d);
            if (push == 0.0f) continue;
            // Points from the carrier to the actor, so the push is outward. Someone exactly at his
            // spot gets angle 0 and is pushed along +z.
            const f32 angle = std::atan2(dx, dz);
            // Added to the velocity on each call, so the push builds on whatever movement is
            // there.
            a->velocity.x += std::sin(angle) * push;
            a->velocity.z += std::cos(angle) * push;
        }
    }
}

// ---- the profile's functions ---------------------------------------------------------------

void aPMAN_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, nullptr, true)) return;
    Npc_Post_Man* c = pm(actor);
    Npc_actor* npc = &c->npc;
    const s32 arg = argument_of(actor);
    npc->bg_check_mode = 2;
    npc->hide_now = 0;
    npc->hide_request = 0;
    npc->condition_flags = 0x83;
    c->move_current = 6;
    // The order matters: the search needs a starting house, and the route needs both the house
    // found and move_current.
    c->delivery_house = 0;
    c->delivery_house = (s8)aPMAN_set_delivery_idx(c);
    c->move_target = (s8)aPMAN_set_move_idx(c);
    npc->greeting_timer = -1;
    actor->col_status.weight = 254;
    actor->world.position.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, actor->world.position, 0.0f) + start_Ypos[arg];
    actor->shape_info.shadow_on = 1;
    c->present_music = mNT_get_new_music_live_version(MUSIC_GIVER);
    if (arg == 0) {
        s32 hx = 0, hz = 0, px = 0, pz = 0;
        mFI_BlockKind2BkNum(&hx, &hz, 1);
        mFI_BlockKind2BkNum(&px, &pz, 0x10);
        actor->block_x = (s8)hx;
        actor->block_z = (s8)hz;
        // Picks the exit on the side of the kind 0x10 block: 1, at x 3200, when that block has the
        // higher x, else 0, at x 1280.
        c->exit_side = hx < px ? 1 : 0;
    }
    pc_log("[PC] post: carrier made (argument %d)\n", (int)arg);
    // Comes last, because the init it runs works on the fields set above.
    aPMAN_setupAction(actor, play, start_action[arg]);
}

void aPMAN_actor_dt(Actor* actor, Game_play* play) {
    // The wind must not outlive him.
    if (play != nullptr && play->kankyo.nature_proc == aPMAN_eff_wings && play->kankyo.nature_arg == actor)
        mEnv_unregist_nature(&play->kankyo, aPMAN_eff_wings);
    aNS_actor_dt(actor, play);
}
void aPMAN_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aPMAN_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aPMAN_actor_save(Actor* actor, Game_play* play) {
    mPO_delivery_all_address_proc();
    aNS_actor_save(actor, play);
}

void aPMAN_actor_move(Actor* actor, Game_play* play) {
    aNS_move_split(actor, play, own_step);
    talk_request(actor);
    // Last, since it may delete the actor, and nothing here touches him afterwards.
    check_culling(actor, play);
}

void aPMAN_setupAction(Actor* actor, Game_play* play, s32 action) {
    // An unknown action is ignored and the current one goes on.
    if (action < 0 || action >= aPMAN_ACTION_NUM) return;
    Npc_Post_Man* c = pm(actor);
    c->action_no = (u8)action;
    c->action_process = action_process[action];
    // Runs before the animation starts; the init table has no entry for this action.
    if (action == aPMAN_PRESENT_TAKEOUT) present_set(actor);
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(actor, action_anime[action], action_anime_flag[action]);
    // After the animation has been set up, so an init can override what that left behind.
    if (action_init[action] != nullptr) action_init[action](actor, play);
    c->talk_allowed = talk_permit[action];
}

// 3472 is the size that the assertion at the top holds Npc_Post_Man to; a larger class needs both
// numbers raised.
Actor_profile actor_profile_36 = {
    aPMAN_PROFILE_ID, ACTOR_PART_NPC, 0, 0x10, aPMAN_NPC_ID, 3, {}, 3472,
    aPMAN_actor_ct,   aPMAN_actor_dt,   aPMAN_actor_init, draw_none, aPMAN_actor_save,
};
// A second name for the same object, not a copy; the alias attribute needs its target defined in
// this same source file.
extern Actor_profile Npc_Post_Man_Profile __attribute__((alias("actor_profile_36")));
