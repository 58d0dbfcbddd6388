// The house-choice guide on the special NPC frame (field engine), in the
// think-table style. The intro demo's record (demo slot 40, kind 1) is how
// he and the demo and the house doors talk: which house the player stands
// at, whether its door may open, and his leaving.
#include "ac_npc_rcn_guide.h"

#include "ac_npc_special.h"
#include "actor/controls/ac_intro_demo.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_house.h"
#include "player_records/m_private_types.h"

namespace {

constexpr aNS_variant kVariant = aNS_FIELD;
constexpr u8 kPriority = 4;
enum { ACT_WAIT = 0, ACT_WALK = 2, ACT_TURN = 3 };
constexpr u16 kMoneyBag = 0x2100;
constexpr u16 kDemoMusic = 48;
// The road past the houses: the two legs of the tour, and the two ways off
// the square by the guide's side of it.
constexpr f32 kRoadX = 2240.0f;
constexpr f32 kLeg1Z = 1300.0f, kLeg2Z = 1500.0f;
// The exit splits here: below this z he leaves by the north points, from it onward by the south
// ones.
constexpr f32 kSplitZ = 1540.0f;
constexpr f32 kNorthTurnZ = 1300.0f, kNorthGoneZ = 1220.0f;
constexpr f32 kSouthTurnZ = 1900.0f, kSouthGoneZ = 1980.0f;
// The engine ends a walk to a point this far short of it (its default stop
// distance is 72): the walks off the square ask for this one, and a point
// counts as reached within it. Checked against the exact point, a guide
// stopped short asks for the same point again, that walk ends at once and
// he never leaves.
constexpr s16 kLeaveStop = 10;

Npc_Rcn_Guide* rg(Actor* a) { return reinterpret_cast<Npc_Rcn_Guide*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

// Without a current player the flag counts as 0, the plain case.
s32 import_flag() { return common_data.now_private != nullptr ? common_data.now_private->converted : 0; }

// Gives null unless the demo slot is filled by an actor of the expected kind; the kind must be
// checked before the cast. Callers have to test the result.
Intro_Demo_actor* intro_demo() {
    Demo_clip* clip = mDemo_clip_get(CLIP_DEMO);
    if (clip == nullptr || clip->actor == nullptr || clip->kind != aID_DEMO_KIND) return nullptr;
    return reinterpret_cast<Intro_Demo_actor*>(clip->actor);
}

// The point is cut to whole s16 units, so coordinates must fit that range.
void request(Actor* a, u8 act, u8 type, f32 x, f32 z) {
    aNRG_set_request_act(&rg(a)->npc, kPriority, act, type, 0, (s16)x, (s16)z);
}
void request_wait(Actor* a) { aNRG_set_request_act(&rg(a)->npc, kPriority, ACT_WAIT, 0, 0, 0, 0); }
// Step 255 marks a finished action. The action number is compared as well, so that the end of an
// earlier, different action is not taken for the end of the one asked for.
bool action_ended(Actor* a, u8 act) { return rg(a)->npc.action_step == 255 && rg(a)->npc.action == act; }

// ---- inits --------------------------------------------------------------------------

void call_init(Actor* a, Game_play*) {
    const s16 angle = atans_table(980.0f - a->world.position.z, 2320.0f - a->world.position.x);
    a->world.angle.y = angle;
    a->shape_info.rot.y = angle;
}
void approach_init(Actor* a, Game_play* p) {
    // The submenu stays locked from here through the tour; exit unlocks it when he has gone.
    p->submenu.open_lock = 1;
    mPlib_request_main_demo_wait_type1(p, 0, a);
    const Actor* player = get_player_actor_withoutCheck(p);
    // He aims 70 units beyond the player in z. The point used without a player keeps the same
    // offset from the spot call_init faces: 980 + 70 = 1050.
    if (player != nullptr) request(a, ACT_WALK, 3, player->world.position.x, player->world.position.z + 70.0f);
    else request(a, ACT_WALK, 3, 2320.0f, 1050.0f);
}
void introduce_init(Actor* a, Game_play*) { request_wait(a); }
void turn_init(Actor* a, Game_play* p) {
    mPlib_request_main_demo_wait_type1(p, 0, a);
    request(a, ACT_TURN, 3, kRoadX, kLeg1Z);
}
// Marks his part done in the demo's record as the walk begins, then asks for the first leg.
void take_with_init(Actor* a, Game_play*) {
    if (Intro_Demo_actor* d = intro_demo()) d->guide_done = 1;
    request(a, ACT_WALK, 3, kRoadX, kLeg1Z);
}
// Puts the owner's name into the message strings before the talk that uses it is requested;
// aNRG_setup_think_proc runs inits at once.
void owned_house_name_init(Actor*, Game_play*) {
    if (Intro_Demo_actor* d = intro_demo()) aNRG_set_house_master_name(d->house_no);
}
// Turns him toward the first point of the way off that suits his side of the split: at z 1600 that
// is 1900, at z 1500 it is 1300.
void exit_turn_init(Actor* a, Game_play*) {
    request(a, ACT_TURN, 3, kRoadX, a->world.position.z >= kSplitZ ? kSouthTurnZ : kNorthTurnZ);
    if (Intro_Demo_actor* d = intro_demo()) d->guide_done = 1;
    // Must be set here: the table row for this step resumes at its own number, 17, and turn would
    // start the same step over. The init runs after the row is copied, so this value stands.
    rg(a)->resume_step = aNRG_STEP_EXIT;
}

// ---- think mains --------------------------------------------------------------------

s32 by_import(s32 plain, s32 imported) {
    const s32 f = import_flag();
    return f == 0 ? plain : f == 1 ? imported : aNRG_STEP_CALL;
}

void approach(Actor* a, Game_play* p) {
    if (action_ended(a, ACT_WALK)) aNRG_setup_think_proc(a, p, by_import(aNRG_STEP_INTRODUCE, aNRG_STEP_INTRODUCE_IMPORTED));
}
// Used for both turns. The step that follows comes from resume_step, set by the table for the tour
// and by exit_turn_init for the leaving.
void turn(Actor* a, Game_play* p) {
    if (action_ended(a, ACT_TURN)) aNRG_setup_think_proc(a, p, rg(a)->resume_step);
}
void take_with(Actor* a, Game_play* p) {
    Npc_Rcn_Guide* g = rg(a);
    if (!action_ended(a, ACT_WALK)) return;
    // Both legs end as the same finished walk, so second_leg tells them apart: first to z 1300,
    // then to z 1500, and after that the talk at the houses.
    if (g->second_leg == 0) {
        request(a, ACT_WALK, 3, kRoadX, kLeg2Z);
        g->second_leg = 1;
    } else {
        aNRG_setup_think_proc(a, p, aNRG_STEP_AT_HOUSES);
    }
}
bool refused_crossing(Game_play* p) {
    const Player_actor* player = reinterpret_cast<const Player_actor*>(get_player_actor_withoutCheck(p));
    return player != nullptr && player->cancel_wade != 0;
}
void decide_house_wait(Actor* a, Game_play* p) {
    // A refused crossing is looked at before the house state, so the straying talk wins if both
    // hold in one frame.
    if (refused_crossing(p)) {
        aNRG_setup_think_proc(a, p, aNRG_STEP_STRAYED);
        return;
    }
    const Intro_Demo_actor* d = intro_demo();
    if (d == nullptr) return;
    // 1 is a free house, 2 an owned one. With another value he stays in this step and looks again.
    if (d->house_free == 1) aNRG_setup_think_proc(a, p, aNRG_STEP_FREE_HOUSE);
    else if (d->house_free == 2) aNRG_setup_think_proc(a, p, aNRG_STEP_OWNED_HOUSE);
}
// Without the demo record he stays here and tries again; he goes idle once the permission to enter
// has been written.
void enter_wait(Actor* a, Game_play* p) {
    Intro_Demo_actor* d = intro_demo();
    if (d == nullptr) return;
    d->may_enter = 1;
    aNRG_setup_think_proc(a, p, aNRG_STEP_IDLE);
}
void restart_wait(Actor* a, Game_play* p) {
    // Waits for the player's move out of the door to finish before talking. The actor's argument
    // then tells whether to ask for payment or speak about an owned house.
    if (mPlib_check_player_actor_main_index_OutDoorMove2(p) != 0) return;
    if (a->arg == aID_ARG_HOUSE_FREE)
        aNRG_setup_think_proc(a, p, by_import(aNRG_STEP_PAYMENT, aNRG_STEP_PAYMENT_IMPORTED));
    else aNRG_setup_think_proc(a, p, aNRG_STEP_OWNED_AFTER);
}
void leave_walk(Actor* a, f32 z) {
    Npc_actor* npc = &rg(a)->npc;
    // The stop distance is written after the request because aNRG_set_request_act clears the
    // request data. If the request was refused, the data belongs to another one and is left alone.
    if (aNRG_set_request_act(npc, kPriority, ACT_WALK, 3, 0, (s16)kRoadX, (s16)z)) npc->request_data.stop_dist = kLeaveStop;
}
// Runs again at the end of each walk. From z 1500 he goes to 1300, stopping by about 1310, then
// toward 1220, where 1230 or less counts as gone. The south side mirrors this with 1890 and 1970.
void exit(Actor* a, Game_play* p) {
    if (rg(a)->npc.action_step != 255) return;
    const f32 z = a->world.position.z;
    bool gone;
    if (z < kSplitZ) {
        gone = z <= kNorthGoneZ + kLeaveStop;
        if (!gone) leave_walk(a, z <= kNorthTurnZ + kLeaveStop ? kNorthGoneZ : kNorthTurnZ);
    } else {
        gone = z >= kSouthGoneZ - kLeaveStop;
        if (!gone) leave_walk(a, z >= kSouthTurnZ - kLeaveStop ? kSouthGoneZ : kSouthTurnZ);
    }
    if (!gone) return;
    // The demo's pointer to him is cleared before the actor is deleted, so it does not keep
    // pointing at a deleted actor.
    if (Intro_Demo_actor* d = intro_demo()) d->guide = nullptr;
    Actor_delete(a);
    p->submenu.open_lock = 0;
}

// ---- the payment talk --------------------------------------------------------------

enum { TP_PAY_IMPORTED = 0, TP_PAY = 1, TP_MENU_OPEN = 2, TP_MENU_CLOSE = 3, TP_DEMO_START = 4, TP_DEMO_END = 5, TP_NONE = 6 };
constexpr s32 kPayImportedMsg = 2024, kPayImportedNext = 5089, kAskAgainMsg = 2027;

void pay_imported(Actor* a, Game_play*) {
    s32 choice = -1;
    // An answer other than 0 leaves the stage as it is, so the payment does not begin until he
    // gets the first choice.
    if (!aNS_wait_answer(kPayImportedMsg, &choice) || choice != 0) return;
    aNS_continue_msg(kPayImportedNext, false);
    aNRG_demand_payment_change_talk_proc(a, TP_PAY);
}
void pay(Actor* a, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    // The signal is used up here. Left set, it would open the menu again at once when a closed
    // menu leads back to this stage.
    mDemo_Set_OrderValue(4, 9, 0);
    mMsg_request_main_disappear_wait_type1(win());
    aNRG_demand_payment_change_talk_proc(a, TP_MENU_OPEN);
}
void menu_open_wait(Actor* a, Game_play* p) {
    // The menu is opened after the message window has gone, not over it.
    if (!mMsg_Check_main_wait(win())) return;
    // The hand-over mode starts at the first money bag.
    const s32 bag = common_data.now_private != nullptr
                        ? mPr_GetPossessionItemIdxWithCond(common_data.now_private, kMoneyBag, 2)
                        : -1;
    aNS_wait_menu_init(p, 1, 4, bag);
    // Keeps the message from moving on while the menu is open. Both ways out of the menu release
    // the lock: the repeated question and the end of the hand-over.
    mMsg_Set_LockContinue(win());
    aNRG_demand_payment_change_talk_proc(a, TP_MENU_CLOSE);
}
void menu_close_wait(Actor* a, Game_play* p) {
    u16 item = 0;
    if (!aNS_wait_menu(p, &item, nullptr)) return;
    // An item of 0 means the menu was closed without a choice.
    if (item != 0) {
        aNRG_demand_payment_change_talk_proc(a, TP_DEMO_START);
        return;
    }
    // Nothing handed over: asked again, as often as it takes.
    mMsg_request_main_appear_wait_type1(win());
    mMsg_ChangeMsgData(win(), kAskAgainMsg);
    mMsg_Set_ForceNext(win());
    mMsg_Unset_LockContinue(win());
    aNRG_demand_payment_change_talk_proc(a, TP_PAY);
}
void demo_start_wait(Actor* a, Game_play*) {
    const HandOverItem_clip* clip = hand_clip();
    // Waits for the handed item to reach mode 2 before giving the order to take it.
    if (clip == nullptr || clip->request_mode != 2) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, aNS_CODE_TAKE);
    aNRG_demand_payment_change_talk_proc(a, TP_DEMO_END);
}
void demo_end_wait(Actor* a, Game_play*) {
    const HandOverItem_clip* clip = hand_clip();
    // The hand-over counts as finished when the clip has no holder, or when there is no clip at
    // all.
    if (clip != nullptr && clip->holder != nullptr) return;
    aNRG_set_shop_address(a);
    // Replaces the resume step 8 from the table, which would send him back to waiting at the
    // houses. aNRG_talk_end_chk reads it when the talk is over.
    rg(a)->resume_step = aNRG_STEP_EXIT_TURN;
    mMsg_request_main_appear_wait_type1(win());
    // The window was held for the menu; the talk has to be able to end.
    mMsg_Unset_LockContinue(win());
    mMsg_Set_ForceNext(win());
    aNRG_demand_payment_change_talk_proc(a, TP_NONE);
}

const aNPC_actor_proc talk_proc[aNRG_TALK_PROC_NUM] = {
    pay_imported, pay, menu_open_wait, menu_close_wait, demo_start_wait, demo_end_wait, nullptr,
};

// ---- tables ---------------------------------------------------------------------------

enum { M_NONE, M_APPROACH, M_TURN, M_TAKE_WITH, M_DECIDE, M_ENTER, M_RESTART, M_EXIT };
// Indexed by the M_ numbers; inits and requests below follow the I_ and R_ numbers in the same
// way, so the orders must agree.
const aNPC_actor_proc think_mains[] = {nullptr, approach, turn, take_with, decide_house_wait, enter_wait, restart_wait, exit};
enum { I_NONE, I_CALL, I_APPROACH, I_INTRODUCE, I_TURN, I_TAKE_WITH, I_OWNED_NAME, I_EXIT_TURN };
const aNPC_actor_proc inits[] = {nullptr,   call_init, approach_init, introduce_init, turn_init, take_with_init,
                                 owned_house_name_init, exit_turn_init};
enum { R_NONE, R_SPEAK, R_TALK };
const aNPC_actor_proc requests[] = {nullptr, aNRG_force_talk_request, aNRG_norm_talk_request};

// The first three fields index the tables above, row picks the force_talk line, and resume is the
// step taken after a talk or a turn.
struct Step_row {
    u8 main, init, request, row, resume;
};
// Rows stand in the order of the step numbers. Step 3, for example, speaks row 2 and resumes at 5;
// the turn there resumes at 6, the walk. Rows with a main such as approach or take_with name their
// next step in code instead.
const Step_row dt_tbl[aNRG_STEP_NUM] = {
    {M_NONE, I_CALL, R_SPEAK, 0, 2},       {M_NONE, I_CALL, R_SPEAK, 1, 2},
    {M_APPROACH, I_APPROACH, R_NONE, 0, 2}, {M_NONE, I_INTRODUCE, R_SPEAK, 2, 5},
    {M_NONE, I_INTRODUCE, R_SPEAK, 3, 5},  {M_TURN, I_TURN, R_NONE, 0, 6},
    {M_TAKE_WITH, I_TAKE_WITH, R_NONE, 0, 6}, {M_NONE, I_NONE, R_SPEAK, 4, 8},
    {M_DECIDE, I_INTRODUCE, R_TALK, 0, 8}, {M_NONE, I_NONE, R_SPEAK, 5, 8},
    {M_NONE, I_NONE, R_SPEAK, 6, 12},      {M_NONE, I_OWNED_NAME, R_SPEAK, 7, 12},
    {M_ENTER, I_NONE, R_NONE, 0, 12},      {M_RESTART, I_NONE, R_NONE, 0, 13},
    {M_NONE, I_OWNED_NAME, R_SPEAK, 8, 8}, {M_NONE, I_NONE, R_SPEAK, 9, 8},
    {M_NONE, I_NONE, R_SPEAK, 10, 8},      {M_TURN, I_EXIT_TURN, R_NONE, 0, 17},
    {M_EXIT, I_NONE, R_NONE, 0, 18},       {M_NONE, I_NONE, R_NONE, 0, 19},
};

// extra chooses between the draw_extra saved at construction and 0; proc is a TP_ stage to start
// the talk in.
struct Talk_row {
    s32 msg;
    u8 turn, camera, extra;
    s8 proc;  // -1 none
};
// The last two rows share message 2022 and differ in their first stage: the imported player
// answers one more question before paying.
const Talk_row force_talk[11] = {
    {2014, 1, 1, 1, -1}, {5086, 1, 1, 1, -1}, {2015, 1, 3, 0, -1}, {5087, 1, 3, 0, -1},
    {2017, 1, 3, 0, -1}, {2018, 1, 1, 0, -1}, {2020, 0, 1, 0, -1}, {2019, 0, 1, 0, -1},
    {2021, 1, 3, 1, -1}, {2022, 1, 3, 1, TP_PAY}, {2022, 1, 3, 1, TP_PAY_IMPORTED},
};
const Talk_row norm_talk = {2080, 1, 3, 0, -1};

void set_talk(Actor* a, const Talk_row& row) {
    Npc_Rcn_Guide* g = rg(a);
    aNS_set_talk_msg(a, row.msg);
    mDemo_Set_talk_turn(row.turn);
    mDemo_Set_camera(row.camera);
    // Written for rows without a stage too, so that a stage left from an earlier talk does not run
    // in this one.
    g->talk_process = row.proc >= 0 ? talk_proc[row.proc] : nullptr;
    g->npc.draw_extra = row.extra ? g->saved_draw_extra : 0;
}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    Npc_Rcn_Guide* g = rg(a);
    // Phase 0 picks the first step. An argument saying the player has been in a house resumes
    // after the visit; otherwise the tour begins with the call.
    if (phase == 0) {
        s32 step;
        if (a->arg == aID_ARG_HOUSE_FREE || a->arg == aID_ARG_HOUSE_OWNED) step = aNRG_STEP_RESTART;
        else step = by_import(aNRG_STEP_CALL, aNRG_STEP_CALL_IMPORTED);
        aNRG_setup_think_proc(a, p, step);
        g->npc.hide_request = 0;
        return;
    }
    // Steps that just talk have no main; the talk's end moves them on.
    if (g->think_main != nullptr) g->think_main(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, think_proc, kVariant, false);
    else aNS_schedule_main(a, p);
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNRG_actor_move, aNRG_actor_draw, 5, aNRG_force_talk_request,
                             aNRG_talk_init,  aNRG_talk_end_chk, 0};

}  // namespace

s32 aNRG_set_request_act(Npc_actor* npc, u8 priority, u8 act, u8 type, s16 a, s16 b, s16 c) {
    // On a refusal the request data stays untouched, since it may describe the request that is in
    // force.
    if (!aNS_set_request_act(npc, priority, act, type)) return 0;
    npc->request_data = {};
    // The first value is split into its low and high byte; 0x0102 would give kind 2 and zero 1.
    // The calls here pass 0.
    npc->request_data.kind = (u8)a;
    npc->request_data.zero = (u8)((u16)a >> 8);
    // The engine reads a point at x and z: the two values after a and a zero.
    npc->request_data.x = b;
    npc->request_data.z = c;
    return 1;
}

// Copies the step's row into the actor and then runs its init. The init has to come last: it may
// override a value just copied, as exit_turn_init does with resume_step. An unknown step changes
// nothing.
void aNRG_setup_think_proc(Actor* actor, Game_play* play, s32 step) {
    if (step < 0 || step >= aNRG_STEP_NUM) return;
    Npc_Rcn_Guide* g = rg(actor);
    const Step_row& row = dt_tbl[step];
    g->think_step = step;
    g->think_main = think_mains[row.main];
    g->npc.talk_request_proc = requests[row.request];
    g->talk_idx = row.row;
    g->resume_step = row.resume;
    if (inits[row.init] != nullptr) inits[row.init](actor, play);
}

void aNRG_force_talk_request(Actor* actor, Game_play*) {
    mDemo_Request(aNS_DEMO_SPEAK, actor, aNRG_set_force_talk_info);
}
void aNRG_norm_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_TALK, actor, aNRG_set_norm_talk_info); }

void aNRG_set_force_talk_info(Actor* actor) {
    const s32 idx = rg(actor)->talk_idx;
    if (idx < 0 || idx >= 11) return;
    set_talk(actor, force_talk[idx]);
    // The first call: the music goes quiet.
    if (idx == 0) mBGMPsComp_make_ps_quiet(0);
}
void aNRG_set_norm_talk_info(Actor* actor) { set_talk(actor, norm_talk); }

s32 aNRG_talk_init(Actor* actor, Game_play*) {
    // Takes the request away once the talk has begun; the next step's row puts one back if it
    // needs it.
    rg(actor)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}

s32 aNRG_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Rcn_Guide* g = rg(actor);
    // The stage runs before the end is tested, so a resume step it changes in this frame is the
    // one used below.
    if (g->talk_process != nullptr) g->talk_process(actor, play);
    if (aNS_talk_running(actor)) return 0;
    aNRG_setup_think_proc(actor, play, g->resume_step);
    return 1;
}

void aNRG_demand_payment_change_talk_proc(Actor* actor, s32 n) {
    if (n < 0 || n >= aNRG_TALK_PROC_NUM) return;
    rg(actor)->talk_process = talk_proc[n];
}

void aNRG_set_house_master_name(s32 house) {
    const s32 owner = mHS_get_pl_no(house);
    // A house without a valid owner leaves string 6 as it was.
    if (owner < 0 || owner >= PLAYER_NUM) return;
    mMsg_Set_free_str(win(), 6, Save_Get(private_info)[owner].personal_id.player_name,
                      mMsg_Get_Length_String(Save_Get(private_info)[owner].personal_id.player_name, PLAYER_NAME_LEN));
}

// Writes the shop's block as two one-character strings, z into string 1 and x into string 2, so
// the numbers must be single digits.
void aNRG_set_shop_address(Actor* actor) {
    const Npc_Rcn_Guide* g = rg(actor);
    u8 digit[1];
    mFont_UnintToString(digit, 1, (u32)g->shop_block_z, 1, 1, 0, 0);
    mMsg_Set_free_str(win(), 1, digit, 1);
    mFont_UnintToString(digit, 1, (u32)g->shop_block_x, 1, 1, 0, 0);
    mMsg_Set_free_str(win(), 2, digit, 1);
}

void aNRG_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Rcn_Guide* g = rg(actor);
    // He walks the square and the road freely: no block range.
    g->npc.range_kind = 2;
    // Saved before a talk can set it to 0; set_talk restores it for rows that ask for it.
    g->saved_draw_extra = (u8)g->npc.draw_extra;
    s32 bx = 0, bz = 0;
    // If no block of this kind is found, the shop fields are not written.
    if (mFI_BlockKind2BkNum(&bx, &bz, 2)) {
        g->shop_block_x = bx;
        g->shop_block_z = bz;
    }
    g->npc.body_skeleton.morph_counter = 0.0f;
    actor->col_status.weight = MASSTYPE_IMMOVABLE;
    const Actor* player = get_player_actor_withoutCheck(play);
    // He starts out facing the player, or at angle 0 when there is none.
    const s16 angle = player != nullptr ? search_position_angleY(&actor->world.position, &player->world.position) : 0;
    actor->world.angle.y = angle;
    actor->shape_info.rot.y = angle;
}

void aNRG_actor_dt(Actor* actor, Game_play* play) {
    // The demo music is stopped here when he goes while idle, the step entered after the player
    // was allowed into a house.
    if (rg(actor)->think_step == aNRG_STEP_IDLE) mBGMPsComp_delete_ps_demo(kDemoMusic, 360);
    aNS_actor_dt(actor, play);
}
void aNRG_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNRG_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNRG_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aNRG_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

Actor_profile actor_profile_90 = {
    aNRG_PROFILE_ID, ACTOR_PART_NPC, 0, 0x20000010, aNRG_NPC_ID, 3, {}, sizeof(Npc_Rcn_Guide),
    aNRG_actor_ct,   aNRG_actor_dt,  aNRG_actor_init, draw_none, aNRG_actor_save,
};
