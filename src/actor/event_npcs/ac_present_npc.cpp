// The present visitor (profile 199, npc id 0xD073): it waits outside the
// player's house while the present demo holds the player, speaks to the
// player coming out, hands over the present (a villager's birthday
// present, a collection reward or the lighthouse quest's present), turns
// away, tells the demo the present was given and runs off along x 2240
// until it removes itself. It is only ever made by the present demo; without
// that demo it stands and talks its plain line.
#include "ac_present_npc.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actor/field_actors/ac_tools.h"
#include "actor/structures/ac_present_demo.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_pockets.h"
#include "villagers/m_npc_name.h"
#include "pc_main.h"
#include "camera_events/m_event_records_types.h"

namespace {

constexpr s32 kPlainMsg = 12703;
constexpr u16 kNoPresentItem = 0x2000;
constexpr u8 kActTurn = 3, kActRun = 2, kMoveType = 3;
// Midway between the two columns of spots below (x 2180 and 2300), so visitors from either side
// run off along the same line.
constexpr f32 kLaneX = 2240.0f;

struct Spot {
    f32 x, z;
    s16 angle;
};
// Indexed by the player's house, 0-3. The cast wraps 40960 to -24576, the mirror of 24576, so the
// spots on the two sides of the lane face at mirrored angles.
constexpr Spot kSetData[4] = {
    {2180.0f, 1540.0f, static_cast<s16>(40960)},
    {2300.0f, 1540.0f, static_cast<s16>(24576)},
    {2180.0f, 1820.0f, static_cast<s16>(40960)},
    {2300.0f, 1820.0f, static_cast<s16>(24576)},
};

// The cast holds only while npc stays the first member of PresentNpc_actor; new fields belong
// after it.
PresentNpc_actor* of(Actor* a) { return reinterpret_cast<PresentNpc_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }
const HandOverItem_clip* hand_over() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

// A request of higher priority posted this frame stands.
bool set_request_act(Npc_actor* npc, u8 priority, u8 action, u8 type, f32 x, f32 z) {
    // Only a strictly higher priority blocks; a request of equal priority is replaced. Callers
    // that must know whether their target was taken have to look at the result.
    if (npc->request_priority > priority) return false;
    npc->request_priority = priority;
    npc->request_act = action;
    npc->request_type = type;
    npc->request_data = {};
    npc->request_data.x = static_cast<s16>(x);
    npc->request_data.z = static_cast<s16>(z);
    return true;
}

// The talk chooser is passed on, not called: it takes first-present flags and clears the
// lighthouse event, which a mere request must not do.
void aPST_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_SPEAK, a, aPST_set_talk_info); }

// The wait row accepts no talk, so the player cannot speak to the visitor until a running demo has
// moved past its come-out wait.
void aPST_wait(PresentNpc_actor* p, Game_play* play) {
    const Present_Demo_actor* demo = aPST_present_demo();
    if (demo != nullptr && demo->action != aPRD_ACT_PL_COME_OUT_WAIT) aPST_setup_think_proc(p, play, aPST_ROW_TALK);
}

void aPST_exit_turn_init(PresentNpc_actor* p, Game_play*) {
    // Picks the side to leave by. The test is strict because the upper spots stand at exactly
    // 1540: they turn toward 1300, while those at 1820 turn toward 1900. aPST_exit_leg splits at
    // the same value, so the turn and the first run leg agree.
    const f32 z = p->npc.actor.world.position.z > 1540.0f ? 1900.0f : 1300.0f;
    set_request_act(&p->npc, aEVN_REQUEST_PRIORITY, kActTurn, kMoveType, kLaneX, z);
    if (Present_Demo_actor* demo = aPST_present_demo()) demo->handed = 1;
}

void aPST_exit_turn(PresentNpc_actor* p, Game_play* play) {
    // The action is checked along with the step, since a step that ended may still belong to the
    // action before the turn.
    if (p->npc.action_step == aEVN_ACTION_ENDED && p->npc.action == kActTurn)
        aPST_setup_think_proc(p, play, aPST_ROW_EXIT);
}

void aPST_exit(PresentNpc_actor* p, Game_play* play) {
    if (p->npc.action_step != aEVN_ACTION_ENDED) return;
    f32 x = 0.0f, z = 0.0f;
    // Zero can stand for "no leg yet" because the lane points all lie between 1220 and 1980. A
    // visitor at 1540 runs to 1300, then 1220, then leaves; one at 1820 runs to 1900, then 1980.
    const f32 from = p->leg_z != 0.0f ? p->leg_z : p->npc.actor.world.position.z;
    if (aPST_exit_leg(from, &x, &z)) {
        // leg_z moves on only when the request was taken; a refused leg is chosen again on the
        // next call.
        if (set_request_act(&p->npc, aEVN_REQUEST_PRIORITY, kActRun, kMoveType, x, z)) p->leg_z = z;
        return;
    }
    // Only the running demo lets it go: the demo waits for this pointer.
    Present_Demo_actor* demo = aPST_present_demo();
    if (demo == nullptr) return;
    // Cleared before the delete, so the demo is not left with a pointer to a removed actor.
    demo->visitor = nullptr;
    play->submenu_refuse = 0;
    pc_log("[PC] npc %04X: gone\n", (unsigned)p->npc.actor.fg_name);
    Actor_delete(&p->npc.actor);
}

// One think state: main runs on each think call, init once on entry, and after_talk names the row
// that follows a talk. A null talk_request means the visitor cannot be spoken to.
struct Row {
    aPST_proc main;
    aPST_proc init;
    aNPC_actor_proc talk_request;
    s32 after_talk;
};
// The order must match the aPST_ROW_ values, which index this table directly. Only the talk row
// accepts a talk, and that talk leads to the exit turn.
const Row kRows[aPST_ROW_NUM] = {
    {aPST_wait, nullptr, nullptr, aPST_ROW_WAIT},
    {nullptr, nullptr, aPST_talk_request, aPST_ROW_EXIT_TURN},
    {aPST_exit_turn, aPST_exit_turn_init, nullptr, aPST_ROW_EXIT_TURN},
    {aPST_exit, nullptr, nullptr, aPST_ROW_EXIT},
};

// ---- the talk ---------------------------------------------------------------------

void send_start(PresentNpc_actor* p, Game_play*) {
    // Polled from aPST_talk_end_chk; until this order value reads 2 nothing is given and the step
    // stays as it is.
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    const Present_Demo_actor* demo = aPST_present_demo();
    u16 item = kNoPresentItem;
    s32 present = 0;
    if (demo != nullptr) {
        item = demo->present_item;
        const s32 kind = demo->present_kind;
        // Fish and insect rewards get 0, other kinds 1. The same value goes out with the hand-over
        // order and becomes the item's pocket condition below.
        present = kind == aPRD_KIND_FISH || kind == aPRD_KIND_INSECT ? 0 : 1;
        if (kind == aPRD_KIND_LIGHTHOUSE_1 || kind == aPRD_KIND_LIGHTHOUSE_3) {
            u8 name[10];
            mIN_copy_name_str(name, item);
            mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
        }
    }
    mDemo_Set_OrderValue(5, 0, item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, present);
    if (Private_info* priv = me()) mPr_SetFreePossessionItem(priv, item, static_cast<u32>(present));
    // Holds the message while the item changes hands. send_end must release it, so the step has to
    // advance together with the lock.
    mMsg_Set_LockContinue(win());
    p->talk_step = aPST_TALK_SEND_END;
}

void send_end(PresentNpc_actor* p, Game_play*) {
    const HandOverItem_clip* h = hand_over();
    // A missing clip counts as finished; waiting for it would leave the message locked.
    if (h != nullptr && h->holder != nullptr) return;
    mMsg_Unset_LockContinue(win());
    p->talk_step = aPST_TALK_NONE;
}

s32 aPST_talk_init(Actor* a, Game_play*) {
    // Stops further requests during the talk. The next aPST_setup_think_proc installs the new
    // row's own handler.
    of(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    return 1;
}

s32 aPST_talk_end_chk(Actor* a, Game_play* play) {
    PresentNpc_actor* p = of(a);
    // The hand-over steps run before the check for the end of the talk, so they get their turn on
    // the closing call too.
    if (p->talk_step == aPST_TALK_SEND_START) {
        send_start(p, play);
    } else if (p->talk_step == aPST_TALK_SEND_END) {
        send_end(p, play);
    }
    if (mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    aPST_setup_think_proc(p, play, p->think_after_talk);
    return 1;
}

// ---- schedule, think, move ----------------------------------------------------------

void aPST_think_proc(Actor* a, Game_play* play, s32 phase) {
    PresentNpc_actor* p = of(a);
    // Phase 0 enters the wait row and phase 1 runs the current row. The talk row has no main,
    // hence the null test.
    if (phase == 0) {
        aPST_setup_think_proc(p, play, aPST_ROW_WAIT);
    } else if (phase == 1 && p->think_main != nullptr) {
        p->think_main(p, play);
    }
}

void aPST_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    PresentNpc_actor* p = of(a);
    Npc_actor* npc = &p->npc;
    // Phase 0 places the visitor and sets it up; later phases go to the shared event NPC schedule.
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    npc->special_think_proc = aPST_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
    npc->bg_check_mode = 2;
    npc->body_skeleton.morph_counter = 0.0f;
    a->col_status.weight = 255;
    npc->hide_request = 0;
    s32 house = mHS_get_arrange_idx(common_data.player_no);
    // A visitor has no house here: the present demo does not run for one,
    // and the first spot keeps the table in range.
    if (house < 0 || house > 3) house = 0;
    const Spot& s = kSetData[house];
    a->world.position.x = s.x;
    a->world.position.z = s.z;
    a->shape_info.rot.y = s.angle;
    a->world.angle.y = s.angle;
    // The target equals the current facing, so the visitor does not start with a turn pending.
    npc->target_angle = s.angle;
    // Only notes the wish; aPST_actor_move creates the umbrella.
    if (npc->animal_info != nullptr && common_data.weather == 1) p->umbrella_wanted = 1;
}

void aPST_make_umbrella(PresentNpc_actor* p, Game_play* play) {
    Npc_actor* npc = &p->npc;
    // umbrella_wanted stays set, so this test is what keeps a second umbrella from being made on
    // the next move. While the tools clip is missing or the birth fails, the hand stays empty and
    // the next move tries again.
    if (npc->right_hand_item != nullptr) return;
    auto* tools = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    if (tools == nullptr || tools->birth_proc == nullptr) return;
    Actor* umbrella = tools->birth_proc(npc->draw_data.umbrella, 4, &npc->actor, play, -1, nullptr);
    if (umbrella == nullptr) return;
    npc->right_hand_item = umbrella;
    npc->second_anime_kind = 1;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, 6, 0);
}

void aPST_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    if (of(a)->umbrella_wanted == 1) aPST_make_umbrella(of(a), play);
}
void aPST_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aPST_ct_data = {aPST_actor_move, aPST_actor_draw, 5, nullptr, aPST_talk_init, aPST_talk_end_chk, 0};

void aPST_actor_ct(Actor* a, Game_play* play) {
    // Nothing of the visitor's own is set when the shared constructor refuses the actor. The think
    // row is not set here either, but by phase 0 of aPST_think_proc.
    if (!aEVN_actor_ct(a, play, &aPST_ct_data, aPST_schedule_proc)) return;
    PresentNpc_actor* p = of(a);
    p->talk_step = aPST_TALK_NONE;
    p->umbrella_wanted = 0;
    p->leg_z = 0.0f;
}
void aPST_actor_dt(Actor* a, Game_play* play) {
    aEVN_actor_dt(a, play, -1);
    // Only its own pointer is cleared; a demo that already holds another visitor keeps it.
    if (Present_Demo_actor* demo = aPST_present_demo(); demo != nullptr && demo->visitor == a)
        demo->visitor = nullptr;
}
void aPST_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aPST_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Present_Demo_actor* aPST_present_demo(void) {
    Demo_clip* clip = mDemo_clip_get(CLIP_DEMO2);
    // The kind must be checked before the cast, because the clip's actor is a Present_Demo_actor
    // only for that kind of demo.
    if (clip == nullptr || clip->kind != aPRD_DEMO_KIND || clip->actor == nullptr) return nullptr;
    return reinterpret_cast<Present_Demo_actor*>(clip->actor);
}

s32 aPST_check_first_present(u8 bit) {
    u8& flags = Save_Get(event_save).calendar.first_present;
    // Bit 1 gives mask 2 and bit 2 gives mask 4; the & 7 keeps the shift inside the one saved
    // byte.
    const u8 mask = static_cast<u8>(1u << (bit & 7));
    if ((flags & mask) != 0) return 0;
    flags = static_cast<u8>(flags | mask);
    return 1;
}

void aPST_set_talk_info(Actor* a) {
    PresentNpc_actor* p = of(a);
    const Present_Demo_actor* demo = aPST_present_demo();
    s32 msg = kPlainMsg;
    s32 step = aPST_TALK_SEND_START;
    const s32 player = common_data.player_no;
    // A missing player counts as full pockets, so the lighthouse present is not offered to nobody.
    const bool pockets_full = me() == nullptr || mPr_GetPossessionItemIdx(me(), 0) < 0;
    switch (demo != nullptr ? demo->present_kind : -1) {
        case aPRD_KIND_BIRTHDAY: {
            s32 looks = mNpc_GetNpcLooks(a);
            if (looks < 0 || looks > 5) looks = 0;
            // Each looks value owns a block of six numbers, of which the first three are drawn:
            // looks 2 with a draw of 0.5 gives 12703 + 12 + 1 = 12716.
            msg = kPlainMsg + 6 * looks + static_cast<s32>(3.0f * fqrand());
            break;
        }
        case aPRD_KIND_FISH:
            // Asking also takes the flag, so the first-time line is used up once chosen and later
            // fish rewards get 12743.
            msg = aPST_check_first_present(1) ? 12739 : 12743;
            break;
        case aPRD_KIND_INSECT:
            msg = aPST_check_first_present(2) ? 12741 : 12745;
            break;
        case aPRD_KIND_LIGHTHOUSE_1:
        case aPRD_KIND_LIGHTHOUSE_3: {
            const bool first = demo->present_kind == aPRD_KIND_LIGHTHOUSE_1;
            if (pockets_full) {
                msg = first ? 13311 : 13334;
                // With no room the hand-over is skipped and the lighthouse event is left
                // uncleared; the other branch clears it as the present is about to be given.
                step = aPST_TALK_NONE;
            } else {
                msg = first ? 13309 : 13332;
                mSC_LightHouse_Event_Clear(player);
            }
            break;
        }
        case aPRD_KIND_LIGHTHOUSE_2:
            msg = 13312;
            mSC_LightHouse_Event_Clear(player);
            // A talk without an item: this step keeps send_start from running, so nothing reaches
            // the pockets.
            step = aPST_TALK_NONE;
            break;
        case aPRD_KIND_NONE:
            msg = 13335;
            mSC_LightHouse_Event_Clear(player);
            step = aPST_TALK_NONE;
            break;
        default:
            break;
    }
    mDemo_Set_msg_num(msg);
    pc_log("[PC] npc %04X: talk %d\n", (unsigned)a->fg_name, (int)msg);
    p->talk_step = step;
}

void aPST_setup_think_proc(PresentNpc_actor* p, Game_play* play, s32 row) {
    if (row < 0 || row >= aPST_ROW_NUM) row = aPST_ROW_WAIT;
    const Row& r = kRows[row];
    p->think_idx = row;
    p->think_main = r.main;
    p->think_after_talk = r.after_talk;
    p->npc.talk_request_proc = r.talk_request != nullptr ? r.talk_request : aEVN_no_talk_request;
    // Runs last, so an init finds the new row's fields already in place.
    if (r.init != nullptr) r.init(p, play);
}

s32 aPST_exit_leg(f32 z, f32* x, f32* to_z) {
    *x = kLaneX;
    // The outer points end the run, leaving to_z untouched. Inner points count as reached when z
    // equals them, so 1300 leads on to 1220 and 1900 to 1980; otherwise the same leg would be
    // returned again and again.
    if (z <= 1220.0f || z >= 1980.0f) return 0;
    if (z <= 1300.0f) {
        *to_z = 1220.0f;
    } else if (z <= 1540.0f) {
        *to_z = 1300.0f;
    } else if (z < 1900.0f) {
        *to_z = 1900.0f;
    } else {
        *to_z = 1980.0f;
    }
    return 1;
}

// The size must be that of PresentNpc_actor, not Npc_actor, or the fields after npc would lie
// outside the instance.
Actor_profile actor_profile_199 = {
    aPST_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aPST_ID, 3, {}, sizeof(PresentNpc_actor),
    aPST_actor_ct, aPST_actor_dt, aPST_actor_init, none_proc2, aPST_actor_save,
};
