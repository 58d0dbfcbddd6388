// The broker in his tent (see ac_ev_broker.h). Every frame his message
// control comes first: the exit ends the visit, an examined good of his
// starts its description, a talk turns him to the player; otherwise he
// follows the player about. A purchase checks the money (wallet and money
// bags) and a free pocket before anything changes; the third sale ends the
// sale at once.
#include "ac_ev_broker.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "actor/event_ctrl/ac_broker_design.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "services/lb_rtc.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_town_tune.h"

#include <cmath>
#include <cstdlib>
#include "player_records/m_private_types.h"

namespace {

using Tent = Ev_Broker2_actor;

// Indexed by action like kInit and kProcess; a new action needs an entry in all three tables and a
// higher limit in aEBR2_setupAction.
constexpr s32 kAnime[13] = {6, 1, 1, 0, 0, 1, 6, 6, 6, 6, 6, 6, 6};
constexpr u16 kExitItem = 0x4081;

Tent* of(Actor* a) { return reinterpret_cast<Tent*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
// The cast cuts off the fraction: with fqrand() from 0 up to but not including 1, rn(5) gives 0 to
// 4.
s32 rn(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }
Player_actor* player(Tent* t) { return reinterpret_cast<Player_actor*>(t->player); }
// Gives null when no tent control is registered, so callers test the result and the procedure they
// want.
Broker_Design_clip* tent_clip() {
    auto* a = static_cast<Broker_Design_actor*>(CLIP(CLIP_BROKER_DESIGN));
    return a != nullptr ? &a->clip : nullptr;
}
bool my_demo(Tent* t, s32 kind) { return mDemo_Check(kind, &t->npc.actor) != 0; }

void animation(Actor* a, s32 anime) {
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(a, anime, 0);
}
void speeds(Tent* t, f32 limit, f32 accel, f32 decel) {
    t->npc.speed_target = limit;
    t->npc.speed_accel = accel;
    t->npc.speed_decel = decel;
}
// Zeroes the present speed as well as the targets, so he halts at once.
void stop(Tent* t) {
    t->npc.actor.speed = 0.0f;
    speeds(t, 0.0f, 0.0f, 0.0f);
}
// Its callers first check that the demo is not listenable yet, so the melody is made once per
// conversation.
void listen(Tent* t) {
    mMld_ActorMakeMelody(&t->npc.actor);
    mDemo_Set_ListenAble();
}
// Turns by one step of 2048 and keeps the world angle equal to the drawn one. It returns true only
// when the player's angle is reached exactly.
bool turn_to_player(Tent* t) {
    Actor& a = t->npc.actor;
    chase_angle(&a.shape_info.rot.y, t->player_angle, 2048);
    a.world.angle.y = a.shape_info.rot.y;
    return a.shape_info.rot.y == t->player_angle;
}


void set_talk_info_sell_item(Actor* a) { mDemo_Set_msg_num(aEBR2_sell_item_msg(of(a))); }
void set_talk_info_message_ctrl(Actor* a) { mDemo_Set_msg_num(aEBR2_message_ctrl_msg(of(a))); }
void set_talk_info_say_hello(Actor*) { mDemo_Set_msg_num(1931); }
void set_talk_info_goodbye_wait(Actor*) {
    // aEBR2_purchase sets broker_bought, so a player who bought something hears 1938 on leaving
    // and others 1937.
    mDemo_Set_msg_num(aMRC_visit.broker_bought == 1 ? 1938 : 1937);
    mDemo_Set_camera(1);
}

// 1: the action does nothing more this frame.
s32 message_ctrl(Tent* t, Game_play* play) {
    Player_actor* p = player(t);
    // The exit comes before goods and talks. Returning 1 keeps follow and turn from replacing
    // action 10 in the same frame.
    if (p != nullptr && p->forward_item == kExitItem) {
        aEBR2_setupAction(t, play, 10);
        return 1;
    }
    if (p != nullptr && p->a_pressed == 1) {
        s32 ux = 0, uz = 0;
        mFI_Wpos2UtNum(&ux, &uz, p->forward_pos);
        const Broker_Design_clip* c = tent_clip();
        // A missing tent clip gives 0xFFFF, which the next test treats like an empty unit.
        const u16 item = c != nullptr && c->unit_to_item_proc != nullptr ? c->unit_to_item_proc(ux, uz) : 0xFFFF;
        if (item != 0 && item != 0xFFFF) {
            const Broker_record* r = aBRD_record();
            s32 good = -1;
            for (s32 i = 0; i < aBRD_GOODS_NUM; i++) {
                // The search runs to the end, so with the same item at places 0 and 2 the good
                // becomes 2.
                if (r->goods[i] == item) good = i;
            }
            // Only his own goods are for sale.
            if (good >= 0) {
                // Must be stored before the request, because the callback builds its words from
                // t->good.
                t->good = static_cast<u8>(good);
                mDemo_Request(mDemo_TYPE_SPEAK, &t->npc.actor, set_talk_info_sell_item);
            }
        }
    }
    // Once a conversation is his, he first turns, holding back the caller's movement with 1. When
    // he faces the player he enters action 8 for a good or 6 for a talk, and only then lets the
    // message be listened to.
    if (my_demo(t, mDemo_TYPE_SPEAK) || my_demo(t, mDemo_TYPE_TALK)) {
        if (mDemo_Check_ListenAble()) return 0;
        if (turn_to_player(t)) {
            aEBR2_setupAction(t, play, my_demo(t, mDemo_TYPE_SPEAK) ? 8 : 6);
            listen(t);
        }
        return 1;
    }
    // Without a conversation of his own the talk request is renewed each frame, so the player can
    // speak to him at once.
    mDemo_Request(mDemo_TYPE_TALK, &t->npc.actor, set_talk_info_message_ctrl);
    return 0;
}

// Shared by actions 0, 1 and 3, whose numbers are also what aEBR2_decide_move returns. A changed
// decision switches the action and leaves the turning to the next frame.
void follow(Tent* t, Game_play* play) {
    if (message_ctrl(t, play)) return;
    s32 move;
    // This collision flag makes him stand whatever the distance; without a player he keeps his
    // present action.
    if (t->npc.col_pipe.base.own_flags & 2) {
        move = 0;
    } else if (t->player == nullptr) {
        move = t->action;
    } else {
        const f32 dx = t->player->world.position.x - t->npc.actor.world.position.x;
        const f32 dz = t->player->world.position.z - t->npc.actor.world.position.z;
        move = aEBR2_decide_move(std::sqrt(dx * dx + dz * dz));
    }
    if (move != t->action) {
        aEBR2_setupAction(t, play, move);
        return;
    }
    // The s16 cast wraps the difference to the short way round: 0x7000 against -0x7000 gives
    // 0xE000, which becomes -0x2000, so 0x2000 is compared and no separate turn is needed.
    const s32 diff = std::abs(static_cast<s16>(t->npc.actor.shape_info.rot.y - t->player_angle));
    // 0x4000 is a quarter turn. Beyond it he stops and turns in action 5; below it he turns while
    // moving.
    if (diff > 0x4000)
        aEBR2_setupAction(t, play, 5);
    else
        turn_to_player(t);
}
// Action 5 ends when the angles are within a quarter turn; follow then does the rest of the
// turning while it picks his movement.
void turn(Tent* t, Game_play* play) {
    if (message_ctrl(t, play)) return;
    turn_to_player(t);
    const s32 diff = static_cast<s32>(t->player_angle) - static_cast<s32>(t->npc.actor.shape_info.rot.y);
    if (diff >= -0x4000 && diff <= 0x4000) aEBR2_setupAction(t, play, 0);
}
void nothing(Tent*, Game_play*) {}
void talk_end(Tent* t, Game_play* play) {
    if (!my_demo(t, mDemo_TYPE_SPEAK) && !my_demo(t, mDemo_TYPE_TALK)) aEBR2_setupAction(t, play, 0);
}
// Action 7 asks for the conversation each frame until it is his, then opens it for listening once
// and hands over to talk_end through action 6.
void greeting(Tent* t, Game_play* play) {
    if (!my_demo(t, mDemo_TYPE_SPEAK)) {
        mDemo_Request(mDemo_TYPE_SPEAK, &t->npc.actor, set_talk_info_say_hello);
    } else if (!mDemo_Check_ListenAble()) {
        listen(t);
        t->npc.umbrella = 0;
        aEBR2_setupAction(t, play, 6);
    }
}
// Runs when the sales words wait to continue. Choice 0 goes on to the purchase, choice 1 ends with
// 1949, and with another value he stays here and looks again next frame.
void sale_question(Tent* t, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c == 0) {
        // One of 1944 to 1948 is shown first; the purchase follows when that message waits to
        // continue.
        mMsg_Set_continue_msg_num(win(), 1944 + rn(5));
        aEBR2_setupAction(t, play, 9);
    } else if (c == 1) {
        mMsg_Set_continue_msg_num(win(), 1949);
        aEBR2_setupAction(t, play, 6);
    }
}
void sale(Tent* t, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    // The purchase picks the next message itself, by its outcome.
    aEBR2_purchase(t);
    aEBR2_setupAction(t, play, 6);
}
void goodbye_wait(Tent* t, Game_play* play) {
    if (!my_demo(t, mDemo_TYPE_SPEAK)) {
        mDemo_Request(mDemo_TYPE_SPEAK, &t->npc.actor, set_talk_info_goodbye_wait);
    } else if (!mDemo_Check_ListenAble()) {
        listen(t);
        aEBR2_setupAction(t, play, 11);
    }
}
void goodbye(Tent* t, Game_play* play) {
    // init_goodbye requested the idling. Once the window reports it, the window is told to
    // disappear, and exit_scene waits for that to finish before the scene changes.
    if (!mMsg_Check_idling_now(win())) return;
    mMsg_request_main_disappear_wait_type1(win());
    aEBR2_setupAction(t, play, 12);
}
void exit_scene(Tent*, Game_play* play) {
    if (!mMsg_Check_main_wait(win())) return;
    // Read before goto_other_scene so that it tells whether a change was already going on; the
    // music calls are then made only for a new one, though this action runs every frame.
    const bool under_way = play->change_request != 0;
    goto_other_scene(play, &common_data.structure_exit_door_data, 1);
    if (!under_way) {
        mBGMPsComp_scene_mode(14);
        mBGMPsComp_make_ps_wipe(405);
        mBGMPsComp_volume_talk_end();
    }
}

void init_stop(Tent* t, Game_play*) { stop(t); }
void init_walk(Tent* t, Game_play*) { speeds(t, 1.0f, 0.1f, 0.2f); }
void init_run(Tent* t, Game_play*) { speeds(t, 4.0f, 0.4f, 0.8f); }
void init_greeting(Tent* t, Game_play*) {
    // The outdoor broker compares this visitor with the current player to choose message 1929.
    if (common_data.now_private != nullptr)
        mPr_CopyPersonalID(&aMRC_visit.broker_visitor, &common_data.now_private->personal_id);
    // Who bought before: the current player's own good, or another buyer's
    // name and good.
    const Broker_record* r = aBRD_record();
    // Both flags may be set, giving 3, when the player and somebody else bought. Strings 2 and 1
    // are separate so that the two items do not overwrite each other; within one group the last
    // record wins.
    t->msg_flags = 0;
    for (s32 i = 0; i < aBRD_BUYER_NUM; i++) {
        if (mPr_NullCheckPersonalID(&r->buyer[i]) == 1) continue;
        const Private_info* me = common_data.now_private;
        if (me != nullptr && mPr_CheckCmpPersonalID(&me->personal_id, &r->buyer[i]) == 1) {
            aMRC_set_item_name(2, r->bought[i]);
            t->msg_flags |= 1;
        } else {
            aMRC_set_item_name(1, r->bought[i]);
            mMsg_Set_free_str(win(), 1, r->buyer[i].player_name, sizeof r->buyer[i].player_name);
            t->msg_flags |= 2;
        }
    }
    stop(t);
}
void init_goodbye(Tent* t, Game_play*) {
    mMsg_Set_idling_req(win());
    stop(t);
}

constexpr aEBR2_proc kInit[13] = {init_stop, init_walk, init_walk, init_run,  init_run,  init_stop, init_stop,
                                  init_greeting, init_stop, init_stop, init_stop, init_goodbye, init_stop};
constexpr aEBR2_proc kProcess[13] = {follow,        follow, nothing, follow,       nothing, turn,    talk_end,
                                     greeting, sale_question, sale,    goodbye_wait, goodbye, exit_scene};

// The order matters: player and player_angle are renewed before the process runs, because follow
// and the turns read them. Without a player the last angle stays.
void aEBR2_actor_move(Actor* a, Game_play* play) {
    Tent* t = of(a);
    t->player = reinterpret_cast<Actor*>(Player_actor_get(play));
    const Npc_clip* clip = aEVN_clip();
    if (clip != nullptr && clip->actor_move_show_before != nullptr) clip->actor_move_show_before(a, play);
    mCoBG_BgCheckControll(nullptr, a, 0, 0, 0, t->npc.bg_check_radius, 0.0f);
    t->zone = t->target_zone = t->player_zone = 0;
    if (t->player != nullptr) t->player_angle = search_position_angleY(&a->world.position, &t->player->world.position);
    if ((my_demo(t, mDemo_TYPE_SPEAK) || my_demo(t, mDemo_TYPE_TALK)) && clip != nullptr &&
        clip->talk_demo_proc != nullptr)
        clip->talk_demo_proc(a);
    if (t->process != nullptr) t->process(t, play);
    if (clip != nullptr && clip->actor_move_show_after != nullptr) clip->actor_move_show_after(a, play);
}
void aEBR2_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
// The talk procedures are null because message_ctrl and the actions request and end his
// conversations themselves.
const Npc_ct_data aEBR2_ct_data = {aEBR2_actor_move, aEBR2_actor_draw, 0, nullptr, nullptr, nullptr, 0};

void aEBR2_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEBR2_ct_data, nullptr)) return;
    Tent* t = of(a);
    t->npc.hide_now = 0;
    a->shape_info.shadow_on = 1;
    // No good examined yet; aEBR2_purchase refuses this number.
    t->good = 255;
    t->npc.body_skeleton.frame_ctrl.speed = 0.0f;
    a->col_status.weight = 50;
    // With this door value there is no greeting and he starts standing with the umbrella cleared.
    // Otherwise action 7 greets the player and clears it when the words begin.
    if (common_data.door_data.door_actor == 0xFFFF) {
        t->npc.umbrella = 0;
        aEBR2_setupAction(t, play, 0);
    } else {
        aEBR2_setupAction(t, play, 7);
    }
}
void aEBR2_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aEBR2_actor_save(Actor* a, Game_play* play) {
    const s32 pending = common_data.event.pending_demo_kind;
    // Pending kinds 13 to 15 keep the purchase flag, others clear it. broker_inside is set in
    // either case, so the outdoor broker starts hidden when he is next created.
    if (pending < 13 || pending > 15) aMRC_visit.broker_bought = 0;
    aMRC_visit.broker_inside = 1;
    aEVN_actor_save(a, play);
}
void aEBR2_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// The bounds belong to the farther step: 60 gives 1 and 90 gives 3. follow uses the result
// directly as an action number.
s32 aEBR2_decide_move(f32 distance) {
    if (distance < 60.0f) return 0;
    return distance < 90.0f ? 1 : 3;
}

u32 aEBR2_price(u16 good) { return aEBR2_PRICE_FACTOR * mSP_ItemNo2ItemPrice(good); }

void aEBR2_setupAction(Ev_Broker2_actor* t, Game_play* play, s32 action) {
    // Numbers outside 0 to 12 become standing. The init function runs here at once, the process
    // with the next call of the move function that reaches it.
    if (action < 0 || action > 12) action = 0;
    t->action = action;
    t->process = kProcess[action];
    kInit[action](t, play);
    animation(&t->npc.actor, kAnime[action]);
}

s32 aEBR2_sell_item_msg(Ev_Broker2_actor* t) {
    // With good still 255 the first place is used, which keeps the index in range.
    const s32 g = t->good < aBRD_GOODS_NUM ? t->good : 0;
    const u16 good = aBRD_record()->goods[g];
    aMRC_set_item_name(0, good);
    aMRC_set_number_str(0, aEBR2_price(good), 7);
    // One bit per place: good 1 uses bit value 2. The first description sets it and gives one of
    // 1939 to 1943; asking again gives 1953.
    if (t->told_bits & (1u << g)) return 1953;
    t->told_bits = static_cast<u8>(t->told_bits | (1u << g));
    return 1939 + rn(5);
}

// A sold-out sale always gives 1954. Otherwise a draw of 0 allows the words about earlier
// purchases, the player's own coming before another buyer's, and the remaining cases give 1933 to
// 1935.
s32 aEBR2_message_ctrl_msg(Ev_Broker2_actor* t) {
    const s32 c = rn(2);
    const Broker_record* r = aBRD_record();
    if (r->goods_sold >= aBRD_GOODS_NUM) return 1954;
    if ((t->msg_flags & 1) && c == 0) return 1932;
    if ((t->msg_flags & 2) && c == 0) return 1936;
    return 1933 + rn(3);
}

void aEBR2_purchase(Ev_Broker2_actor* t) {
    Broker_record* r = aBRD_record();
    // Nothing happens without a valid place or when the place is empty.
    if (t->good >= aBRD_GOODS_NUM || r->goods[t->good] == 0) return;
    const u16 good = r->goods[t->good];
    const u32 price = aEBR2_price(good);
    // Money is tested before the pocket, so a player short of both hears 1952, not 1951.
    if (!mSP_money_check(price)) {
        mMsg_Set_continue_msg_num(win(), 1952);
        return;
    }
    const s32 slot = aMRC_free_slot();
    if (slot < 0) {
        mMsg_Set_continue_msg_num(win(), 1951);
        return;
    }
    aMRC_set_pocket(slot, good, 0);
    // Uses the same price that was checked above: a good with base price 500 costs 2000.
    mSP_get_sell_price(price);
    // The place number also selects the floor unit reported to the tent control.
    const s32 spot = t->good;
    if (const Broker_Design_clip* c = tent_clip(); c != nullptr && c->sales_report_proc != nullptr)
        c->sales_report_proc(aBRD_good_ux[spot], aBRD_good_uz[spot]);
    s32 sold = r->goods_sold;
    if (sold < 0) sold = 0;
    // The count before this sale is the record index. From 1, buyer[1] and bought[1] are filled
    // and the count becomes 2; from 2, no buyer is stored, the end time becomes now and the count
    // 3.
    if (sold >= 2) {
        lbRTC_TimeCopy(&r->end, &common_data.time.now_time);
        r->goods_sold = 3;
    } else {
        if (common_data.now_private != nullptr) mPr_CopyPersonalID(&r->buyer[sold], &common_data.now_private->personal_id);
        r->bought[sold] = good;
        r->goods_sold = sold + 1;
    }
    mMsg_Set_continue_msg_num(win(), 1950);
    aMRC_visit.broker_bought = 1;
}

Actor_profile actor_profile_85 = {
    aEBR2_PROFILE, ACTOR_PART_NPC, 0, 0, aEBR2_NPC_ID, 3, {}, sizeof(Ev_Broker2_actor),
    aEBR2_actor_ct, aEBR2_actor_dt, aEBR2_actor_init, none_proc2, aEBR2_actor_save,
};
