// The fortune teller. Her run-time area marks a telling for the rest of the
// visit; it is forgotten when the scene is left, unless an event message is
// about to be shown. Without that area (none could be had) there is nothing
// to mark a telling in: she then only says that she has told enough for
// today, and takes nothing.
#include "ac_ev_gypsy.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

using Teller = Ev_Gypsy_actor;

// Runs the fortune teller's talk as a small action machine. The talk request picks the opening
// message, aEGPS_talk_init picks the matching action, and aEGPS_talk_end_chk then runs the current
// talk_process on each call until the talk demo is over. An offer goes through call_in to
// decide_result, while a player who already holds a special fortune goes straight to decide_result
// for a reminder. The first word of the visit area links the parts: the telling sets it, the
// request and talk_init read it, and the save proc clears it.
constexpr s32 kAnswerMsg[3] = {2417, 2419, 2418};
// Runs parallel to kAnswerMsg: index 0 is a refusal, 1 a yes with enough money, 2 a yes without
// it. Only index 1 leads on, to action 2; the others end the machine with action 0.
constexpr s32 kAnswerNext[3] = {0, 2, 0};
constexpr u8 kDestiny[6] = {0, 1, 2, 3, 4, 5};
constexpr s32 kRemindMsg[5] = {2428, 2429, 2430, 2431, 2432};
// First numbers of four runs of 32 strings, one for each message slot. Slot 3, for example, draws
// from 356 to 387, right below slot 2's run from 388.
constexpr s32 kStringNum[4] = {420, 452, 388, 356};
constexpr s32 kTellMsg = 2420;
constexpr f32 kTalkRange = 80.0f;

Teller* tel(Actor* a) { return reinterpret_cast<Teller*>(a); }
// Needs a visit area; told_this_visit tests for null before it calls this. The bytes are copied
// because the area is only a u8 pointer.
s32 visit_word(const Teller* t) {
    s32 v = 0;
    std::memcpy(&v, t->visit, sizeof v);
    return v;
}
void set_visit_word(Teller* t, s32 v) {
    if (t->visit != nullptr) std::memcpy(t->visit, &v, sizeof v);
}
Msg_window* win() { return mMsg_Get_base_window_p(); }
u8 fortune() { return common_data.now_private != nullptr ? common_data.now_private->destiny_kind : 0; }
bool special_fortune() { const u8 f = fortune(); return f >= 1 && f <= 5; }

void setup_action(Teller* t, Game_play* play, s32 action);

void set_string(s32 k) {
    u8 buf[66];
    const s32 r32 = static_cast<s32>(fqrand() * 32.0f);
    mString_Load_StringFromRom(buf, sizeof buf, kStringNum[k] + r32);
    mMsg_Set_item_str(win(), k, buf, mMsg_Get_Length_String(buf, sizeof buf));
}

// Waits until the message can continue, then turns the choice into an index. With 49 in the wallet
// a yes gives index 2, with 50 it gives 1. Any choice but 0 or 1 leaves the action as it is, so
// the next call asks again.
void call_in(Teller* t, Game_play* play) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    s32 idx;
    if (c == 1) idx = 0;
    else if (c == 0) idx = common_data.now_private != nullptr && common_data.now_private->money >= aEGPS_FEE ? 1 : 2;
    else return;
    // The answer's own mark is spent here: the telling waits for the
    // accepted message to reach its own.
    mDemo_Set_OrderValue(4, 9, 0);
    mMsg_Set_continue_msg_num(win(), kAnswerMsg[idx]);
    aMRC_log_talk(&t->npc.actor, kAnswerMsg[idx]);
    setup_action(t, play, kAnswerNext[idx]);
}

// Runs once on entering action 2. The payment comes first, so the strings are drawn and the visit
// is marked only when the fee was taken.
void decide_result_init(Teller* t, Game_play*) {
    if (!aMRC_pay_from_wallet(aEGPS_FEE)) return;
    for (s32 k = 0; k < 4; k++) set_string(k);
    set_visit_word(t, 1);
}

// Shared by actions 2 and 3, so talk_action tells a new telling from a reminder. It must be read
// before setup_action puts it back to 0.
void decide_result(Teller* t, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    mDemo_Set_OrderValue(4, 9, 0);
    if (t->talk_action == 2) {
        // One index serves both the destiny and the message, which keeps them in step: index 3
        // sets destiny 3 and shows message 2423.
        const s32 i = aEGPS_draw_index(fqrand());
        mPr_destiny_set(kDestiny[i]);
        mMsg_Set_continue_msg_num(win(), kTellMsg + i);
        pc_log("[PC] npc %04X: fortune %d\n", (unsigned)t->npc.actor.fg_name, (int)kDestiny[i]);
        aMRC_log_talk(&t->npc.actor, kTellMsg + i);
    } else {
        const u8 f = fortune();
        // Destinies 1 to 5 map to entries 0 to 4; any other value falls back to the first
        // reminder.
        mMsg_Set_continue_msg_num(win(), kRemindMsg[f >= 1 && f <= 5 ? f - 1 : 0]);
        aMRC_log_talk(&t->npc.actor, kRemindMsg[f >= 1 && f <= 5 ? f - 1 : 0]);
    }
    setup_action(t, play, 0);
}

// An action outside 0 to 3 becomes 0, whose null process means that nothing more runs during the
// talk.
void setup_action(Teller* t, Game_play* play, s32 action) {
    static constexpr aEGPS_proc kProcess[4] = {nullptr, call_in, decide_result, decide_result};
    if (action < 0 || action > 3) action = 0;
    t->talk_action = action;
    t->talk_process = kProcess[action];
    if (action == 2) decide_result_init(t, play);
}
void aEGPS_setupAction(Teller* t, Game_play* play, s32 action) { setup_action(t, play, action); }

// A missing area counts as told, which keeps the paid path closed when there is nowhere to set the
// mark.
bool told_this_visit(const Teller* t) { return t->visit == nullptr || visit_word(t) == 1; }

void aEGPS_set_talk_info(Actor* a) {
    const Teller* t = tel(a);
    s32 msg = special_fortune() ? aEGPS_MSG_REMIND : aEGPS_MSG_OFFER;
    // Comes after the fortune test and overrides it: a player told a special fortune on this visit
    // gets this message, not the reminder.
    if (told_this_visit(t)) msg = aEGPS_MSG_TOLD_THIS_VISIT;
    mDemo_Set_msg_num(msg);
    aMRC_log_talk(a, msg);
}
void aEGPS_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aEGPS_set_talk_info); }
s32 aEGPS_talk_init(Actor* a, Game_play* play) {
    Teller* t = tel(a);
    // Her words were chosen at the request: a telling this visit (or no
    // area to mark one in) ends the talk with them.
    s32 action = special_fortune() ? 3 : 1;
    if (told_this_visit(t)) action = 0;
    t->setup_action(t, play, action);
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEGPS_talk_end_chk(Actor* a, Game_play* play) {
    Teller* t = tel(a);
    if (t->talk_process != nullptr) t->talk_process(t, play);
    return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1;
}

void aEGPS_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return;
    Npc_actor* npc = &tel(a)->npc;
    // Outside a talk she turns back to angle 0 by at most 1024 a call, about 5.6 degrees. The
    // world and target angles follow, so they agree with the drawn one.
    chase_angle(&a->shape_info.rot.y, 0, 1024);
    a->world.angle.y = a->shape_info.rot.y;
    npc->target_angle = a->shape_info.rot.y;
}
void aEGPS_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEGPS_ct_data = {aEGPS_actor_move, aEGPS_actor_draw, 2, aEGPS_talk_request,
                                   aEGPS_talk_init,  aEGPS_talk_end_chk, 0};

void aEGPS_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEGPS_ct_data, nullptr)) return;
    Teller* t = tel(a);
    t->npc.talk_range = kTalkRange;
    a->col_status.weight = MASSTYPE_IMMOVABLE;
    a->world.position.x += 20.0f;
    t->setup_action = aEGPS_setupAction;
    // An area that already exists is taken before a new one is reserved, so a mark left in it
    // still counts. The result may stay null.
    u8* area = mEv_get_common_area(aEGPS_EVENT, 0);
    if (area == nullptr) area = mEv_reserve_common_area(aEGPS_EVENT, 0);
    t->visit = area;
}
void aEGPS_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aEGPS_EVENT); }
void aEGPS_actor_save(Actor* a, Game_play* play) {
    Teller* t = tel(a);
    const s32 pending = common_data.event.pending_demo_kind;
    // Pending kinds 13 to 15 keep the mark; any other kind clears it before the engine's save
    // runs.
    if (pending < 13 || pending > 15) set_visit_word(t, 0);
    aEVN_actor_save(a, play);
}
void aEGPS_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

s32 aEGPS_draw_index(f32 r) {
    const s32 v = static_cast<s32>(r * 10.0f);
    if (v < 4) return 0;
    return v - 4 > 5 ? 5 : v - 4;
}

Actor_profile actor_profile_70 = {
    aEGPS_PROFILE, ACTOR_PART_NPC, 0, 0, aEGPS_NPC_ID, 3, {}, sizeof(Ev_Gypsy_actor),
    aEGPS_actor_ct, aEGPS_actor_dt, aEGPS_actor_init, none_proc2, aEGPS_actor_save,
};
