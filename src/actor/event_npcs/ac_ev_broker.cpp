// The broker in front of his tent (see ac_ev_broker.h). He stays hidden
// when nothing is left to sell, when something stands in his place, or
// while he is inside; once the tent is gone he leaves too.
#include "ac_ev_broker.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "actor/event_ctrl/ac_broker_design.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"

#include <initializer_list>
#include "player_records/m_private_types.h"

namespace {

using Broker = Ev_Broker_actor;

// Indexed by action number: waiting and hidden use animation 6, turning and walking in use 1.
// talk_wait picks between the same two numbers by itself.
constexpr s32 kAnime[4] = {6, 1, 1, 6};

// The cast relies on Npc_actor being the first member of Ev_Broker_actor and on the profile
// reserving sizeof(Ev_Broker_actor).
Broker* of(Actor* a) { return reinterpret_cast<Broker*>(a); }

void animation(Actor* a, s32 anime) {
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(a, anime, 0);
}

// Calls the player library only when the state changes; talk_lock remembers which state was set
// last. Asking for the state already held, as at the end of a walk without a lock, does nothing.
void set_talk_lock(Broker* b, bool on) {
    if (b->talk_lock == (on ? 1 : 0)) return;
    b->talk_lock = on ? 1 : 0;
    if (on)
        mPlib_Set_able_force_speak_label(&b->npc.actor);
    else
        mPlib_Reset_able_force_speak_label();
}

// Action 0. He turns back towards angle 0 in steps of 1024 and shows animation 1 until the angle
// is exactly 0, then 6. Comparing with anime_no first keeps the animation from being set up again
// every frame.
void talk_wait(Broker* b, Game_play*) {
    Actor& a = b->npc.actor;
    chase_angle(&a.shape_info.rot.y, 0, 1024);
    a.world.angle.y = a.shape_info.rot.y;
    const s32 want = a.shape_info.rot.y == 0 ? 6 : 1;
    if (b->npc.anime_no != want) animation(&a, want);
}
// This only watches for the end of the turn. The target angle and the step are set in think_proc
// when the talk is over, and the comparison needs an exact match.
void turn(Broker* b, Game_play*) {
    if (b->npc.actor.shape_info.rot.y == b->npc.target_angle) b->action_done = 255;
}
// Progress is measured along falling z from his home position: with home z at 500 he is done once
// his z is below 440. Exactly 60 units is not yet enough.
void enter(Broker* b, Game_play*) {
    if (b->npc.actor.home.position.z - b->npc.actor.world.position.z > 60.0f) b->action_done = 255;
}
// Never sets action_done, so think_proc has nothing to advance and action 3 lasts.
void hide(Broker*, Game_play*) {}

// The own action's handler, installed by think_proc. Phase 0 starts whatever start_action holds,
// so the constructor or think_proc must have set it before; phases other than 0 and 1 run the
// current process.
void act_proc(Actor* a, Game_play* play, s32 phase) {
    Broker* b = of(a);
    if (phase == 0) {
        b->npc.action_step = 0;
        aEBRK_setupAction(b, b->start_action);
    } else if (phase == 1) {
        b->npc.action_type = 1;
    } else if (b->process != nullptr) {
        b->process(b, play);
    }
}

// Phase 0 installs act_proc and requests act 2. Later phases do two jobs: request act 2 again when
// an action has ended, and lead the broker from turn to walk to hidden as each step reports 255.
void think_proc(Actor* a, Game_play* play, s32 phase) {
    Broker* b = of(a);
    Npc_actor* npc = &b->npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = act_proc;
        aEVN_set_request_act(npc, 2);
        return;
    }
    if (npc->action_step == aEVN_ACTION_ENDED) {
        aEVN_set_request_act(npc, 2);
        // When the ended action was the talk, the next own action must begin with the turn towards
        // the tent, so start_action becomes 1 in place of the 0 from the constructor.
        if (npc->action == aEVN_ACTION_TALK) {
            // 0x8000 as s16 is -32768, half a turn away from the angle 0 he faces while waiting.
            npc->target_angle = static_cast<s16>(0x8000);
            npc->turn_step = 2048;
            b->start_action = 1;
            mPlib_request_main_demo_wait_type1(play, 0, nullptr);
        }
        return;
    }
    // Only turn and enter report 255, and aEBRK_setupAction clears it again, so each step is
    // advanced once.
    if (b->action_done != 255) return;
    if (b->action == 1) {
        npc->condition_flags = 0x3FF;
        aEBRK_setupAction(b, 2);
    } else if (b->action == 2) {
        // He has walked in: he is hidden, the player gets a new wait request, and the lock taken
        // in set_talk_info is released before action 3 begins.
        npc->hide_request = 1;
        mPlib_request_main_wait_type3(play);
        set_talk_lock(b, false);
        aEBRK_setupAction(b, 3);
    }
}

void schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    // The think procedure is put in place before the clip's think_proc is called with its start
    // values.
    of(a)->npc.special_think_proc = think_proc;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->think_proc != nullptr)
        clip->think_proc(a, play, 9, 0);
}

// Passed to mDemo_Request as a callback, so the message number is chosen when the callback runs.
// The lock set here stays on through the turn and the walk until think_proc releases it.
void set_talk_info(Actor* a) {
    mDemo_Set_msg_num(aEBRK_talk_msg());
    mDemo_Set_talk_return_demo_wait(1);
    set_talk_lock(of(a), true);
}
void aEBRK_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_talk_info); }
s32 aEBRK_talk_init(Actor* a, Game_play*) {
    // With the request procedure cleared he no longer offers a talk; nothing in this actor sets it
    // again.
    of(a)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEBRK_talk_end_chk(Actor* a, Game_play*) { return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1; }

void tent_check(Broker* b, Game_play* play) {
    // The tent is looked up each frame until it is found, then its pointer is kept. The check for
    // a vanished tent starts with the frame after that.
    if (b->tent == nullptr) {
        for (Actor* t = play->actor_info.list[ACTOR_PART_ITEM].head; t != nullptr; t = t->next) {
            if (t->id == aEBRK_TENT_PROFILE) {
                b->tent = t;
                break;
            }
        }
        return;
    }
    // The tent counts as gone when its id has changed or when both its move and draw procedures
    // are null.
    if (b->tent->id != aEBRK_TENT_PROFILE || (b->tent->move == nullptr && b->tent->draw == nullptr))
        Actor_delete(&b->npc.actor);
}

void aEBRK_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    // Comes last because it may delete the broker.
    tent_check(of(a), play);
}
void aEBRK_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEBRK_ct_data = {aEBRK_actor_move, aEBRK_actor_draw, 5, aEBRK_talk_request,
                                   aEBRK_talk_init,  aEBRK_talk_end_chk, 0};

bool crowded(Actor* a, Game_play* play) {
    for (s32 part : {ACTOR_PART_NPC, ACTOR_PART_BG}) {
        for (Actor* o = play->actor_info.list[part].head; o != nullptr; o = o->next) {
            // He belongs to the NPC list himself, so he must be skipped or he would find himself
            // at distance 0.
            if (o == a) continue;
            const f32 dx = o->world.position.x - a->world.position.x;
            const f32 dz = o->world.position.z - a->world.position.z;
            // Squared distance against 40 squared, height ignored: dx 30 and dz 20 give 1300,
            // which is crowded, while exactly 40 units is not.
            if (dx * dx + dz * dz < 1600.0f) return true;
        }
    }
    return false;
}

void aEBRK_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEBRK_ct_data, schedule_proc)) return;
    Broker* b = of(a);
    a->col_status.weight = 254;
    const Broker_record* r = aBRD_record();
    // A good of 0 is an empty place; one remaining good is enough for him to stand outside.
    const bool goods = r->goods[0] != 0 || r->goods[1] != 0 || r->goods[2] != 0;
    if (goods && !crowded(a, play)) {
        // broker_inside carries his state over from earlier. With 1 he starts hidden and falls
        // through to action 3; with another value he starts waiting and keeps his talk request.
        b->npc.hide_request = static_cast<u8>(aMRC_visit.broker_inside);
        if (aMRC_visit.broker_inside != 1) {
            b->start_action = 0;
            return;
        }
    }
    b->npc.talk_request_proc = nullptr;
    b->start_action = 3;
}
void aEBRK_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aEBRK_EVENT); }
void aEBRK_actor_save(Actor* a, Game_play* play) {
    const s32 pending = common_data.event.pending_demo_kind;
    // Pending kinds 13 to 15 leave broker_inside as it is; 12 or 16, for example, resets it to 0,
    // so the next constructor can start him outside.
    if (pending < 13 || pending > 15) aMRC_visit.broker_inside = 0;
    aEVN_actor_save(a, play);
}
void aEBRK_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

void aEBRK_setupAction(Ev_Broker_actor* b, s32 action) {
    static constexpr aEBRK_proc kProcess[4] = {talk_wait, turn, enter, hide};
    // A number outside 0 to 3, such as -1 or 4, becomes the hidden action and keeps the table
    // lookups in range.
    if (action < 0 || action > 3) action = 3;
    b->action_done = 0;
    b->action = action;
    b->process = kProcess[action];
    animation(&b->npc.actor, kAnime[action]);
    Npc_actor* npc = &b->npc;
    // Walking in is the only action with a target speed. The others also zero the present speed,
    // so he stops at once and does not slow down gradually.
    if (action == 2) {
        npc->speed_target = 1.0f;
        npc->speed_accel = 0.1f;
        npc->speed_decel = 0.1f;
    } else {
        npc->actor.speed = 0.0f;
        npc->speed_target = 0.0f;
        npc->speed_accel = 0.0f;
        npc->speed_decel = 0.0f;
    }
    // aEBRK_actor_ct reads this the next time he is created.
    if (action == 3) aMRC_visit.broker_inside = 1;
}

// Earlier cases win: a buyer hears 1930 with the name of his purchase, a player last greeted in
// the tent 1929, others, or no current player, 1928.
s32 aEBRK_talk_msg(void) {
    const Private_info* me = common_data.now_private;
    const Broker_record* r = aBRD_record();
    if (me != nullptr) {
        s32 buyer = -1;
        for (s32 i = 0; i < aBRD_BUYER_NUM; i++) {
            // Empty buyer records are skipped before the comparison. The loop does not stop at a
            // match, so a player in records 0 and 1 hears about bought[1].
            if (mPr_NullCheckPersonalID(&r->buyer[i]) != 1 && mPr_CheckCmpPersonalID(&me->personal_id, &r->buyer[i]) == 1)
                buyer = i;
        }
        if (buyer >= 0) {
            aMRC_set_item_name(2, r->bought[buyer]);
            return 1930;
        }
        if (mPr_CheckCmpPersonalID(&me->personal_id, &aMRC_visit.broker_visitor) == 1) return 1929;
    }
    return 1928;
}

Actor_profile actor_profile_45 = {
    aEBRK_PROFILE, ACTOR_PART_NPC, 0, 0x30, aEBRK_NPC_ID, 3, {}, sizeof(Ev_Broker_actor),
    aEBRK_actor_ct, aEBRK_actor_dt, aEBRK_actor_init, none_proc2, aEBRK_actor_save,
};
