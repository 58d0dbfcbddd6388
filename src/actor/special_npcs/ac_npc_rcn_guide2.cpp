// The first-job guide on the special NPC frame (indoor engine), in the
// think-table style. Every talk starts from a row of the speak or plain-talk
// table; the row's talk procedure reads the window and the demo codes and
// moves the job record on.
#include "ac_npc_rcn_guide2.h"

#include "ac_npc_special.h"
#include "actor/controls/ac_intro_demo.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/structures/ac_shop_design.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "player_records/m_soncho.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_quest.h"
#include "villagers/m_quest_reserve.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

// Runs a shop guide who leads a player through a chain of jobs, one talk at a time. The job number
// and its state sit in the player's first-job errand, while the actor holds the current step, the
// chosen talk row and a reminder flag. aNRG2_setup_think_proc loads a step; its request callback
// turns the row into a message and a talk procedure, which aNRG2_talk_end_chk runs until the talk
// closes and resume_step is loaded. State 1 means set up but not yet handed out, higher states
// mean under way, and 0 means done. A job must therefore pass through aNRG2_setup_job before
// aNRG2_stepup_job will fill in its details.
constexpr aNS_variant kVariant = aNS_HOUSE;
enum { ACT_HAND_OVER = 10 };
// The counter is raised before it is compared with this, so the send-away comes on the 61st
// counted call.
constexpr s32 kSendAwayAfter = 60;
constexpr s32 kCondQuest = 2;  // the pocket condition of a delivery's item

// Valid only for an actor made from actor_profile_103, whose size field reserves room for the
// whole Npc_Rcn_Guide2.
Npc_Rcn_Guide2* g2(Actor* a) { return reinterpret_cast<Npc_Rcn_Guide2*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* priv() { return common_data.now_private; }
Quest_errand* job_record() { return mQst_GetFirstJobData(); }
const HandOverItem_clip* hand_clip() { return static_cast<const HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
// True while an item is being passed over. A missing clip counts as no hand-over, so waits for the
// end of one do not hang on it.
bool hand_holder() {
    const HandOverItem_clip* c = hand_clip();
    return c != nullptr && c->holder != nullptr;
}
bool imported() { return priv() != nullptr && priv()->converted == 1; }
bool met_chief() { return mSC_check_ArbeitPlayer() != 0; }
Player_actor* player_of(Game_play* play) {
    return play != nullptr ? reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play)) : nullptr;
}

// The marker byte's top bit: the player was told once to put the work
// clothes back on.
u8* cloth_reminded_byte(Quest_errand* e) { return reinterpret_cast<u8*>(e) + 96; }
bool cloth_reminded(Quest_errand* e) { return (*cloth_reminded_byte(e) & 0x80) != 0; }
void set_cloth_reminded(Quest_errand* e) { *cloth_reminded_byte(e) |= 0x80; }

// ---- per-job tables (index = job - 1) --------------------------------------------------

const u8 kind[aNRG2_JOB_NUM] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Despite the name, these are indices for aNRG2_setup_job, not job numbers: job 1 gives 1, which
// is job 2. The main chain runs 1 to 7; job 8 leads through 9 back to 7, job 10 rejoins at 3 and
// job 11 at 5. Job 7 maps to itself.
const u8 next_job_no[aNRG2_JOB_NUM] = {1, 2, 3, 4, 5, 6, 6, 8, 6, 2, 4};
const s32 job_start_msg_no[aNRG2_JOB_NUM] = {2033, 2038, 2043, 2050, 2060, 2067, 2072, 2050, 2067, 2081, 2087};
const s32 job_start_refuse_msg_no[aNRG2_JOB_NUM] = {2032, 2037, 2042, 2042, 2042, 2042, 2072, 2042, 2042, -1, -1};
const s8 job_start_talk_idx[aNRG2_JOB_NUM] = {0, 1, 2, 3, 4, 6, 7, 3, 6, 8, 9};
// Jobs 10 and 11 have no refusal row because aNRG2_check_job_start accepts them whatever the
// pockets hold.
const s8 job_start_refuse_talk_idx[aNRG2_JOB_NUM] = {10, 11, 12, 13, 14, 16, 17, 13, 16, -1, -1};
const s8 job_end_talk_idx[aNRG2_JOB_NUM] = {34, 35, 36, 37, 38, 39, 40, 37, 39, 41, 42};
// The item shown in the hand-over. What lands in the pockets is decided separately by
// aNRG2_set_possession, so the two must agree; 0 marks jobs without a fixed item here.
const u16 itemNo[aNRG2_JOB_NUM] = {0x2410, 10498, 4232, 8247, 9728, 8705, 0, 8247, 8705, 0, 0};
const u16 ng_list[2] = {5188, 5452};

bool valid_job(s32 job) { return job >= 1 && job <= aNRG2_JOB_NUM; }

// Without a player record this reports 0, so jobs that need room are refused.
s32 free_pockets() {
    if (priv() == nullptr) return 0;
    s32 n = 0;
    for (u16 item : priv()->pockets)
        if (item == 0) n++;
    return n;
}

// ---- job set-ups ---------------------------------------------------------------------

// A villager of the town who was not one of the last two targets.
bool new_target(Quest_errand* e, Animal_personal_id* out) {
    const Animal_info* a = mNpc_GetOtherAnimalPersonalID(e->chain_id, 2);
    if (a == nullptr) return false;
    *out = a->id;
    return true;
}

u16 random_goods(s32 category, bool exclude) {
    u16 item = 0;
    mSP_SelectRandomItem_New(gamePT, &item, 1, exclude ? ng_list : nullptr, exclude ? 2 : 0, category, 8, 0);
    return item;
}

// Fills the errand for the job at this index (job 4 is index 3). It hands nothing over;
// aNRG2_set_possession does that afterwards, because jobs 3 and 5 give the item this step has just
// written to the errand.
void stepup(Actor* actor, s32 index) {
    Quest_errand* e = job_record();
    if (e == nullptr || priv() == nullptr) return;
    // Looking for item 0 finds an empty slot. It is looked up before the goods are placed, so the
    // errand can note where they will go.
    const s32 p = mPr_GetPossessionItemIdx(priv(), 0);
    Animal_personal_id target = {};
    switch (index + 1) {
        case 1: mQst_SetFirstJobChangeCloth(e, aNRG2_WORK_CLOTH); break;
        case 2: mQst_SetFirstJobSeed(e); break;
        case 3:
            if (new_target(e, &target)) mQst_SetFirstJobFurniture(e, &target, random_goods(0, true), p);
            break;
        case 4:
        case 8:
            if (!new_target(e, &target)) break;
            // The letter jobs also enter the target in the player's villager memory, which the
            // other jobs with a target do not do here.
            mNpc_SetAnimalPersonalID2Memory(&target);
            if (index + 1 == 4) mQst_SetFirstJobLetter(e, &target);
            else mQst_SetFirstJobLetter2(e, &target);
            // The player has just been given paper, so the next talk should be the short row 43
            // and not an offer of more paper.
            g2(actor)->reminded = 1;
            break;
        case 5:
            if (!new_target(e, &target)) break;
            mQst_SetFirstJobOpenQuest(e);
            mQst_SetFirstJobCarpet(e, &target, random_goods(3, false), p);
            break;
        case 6:
        case 9: {
            // The letter's recipient.
            const Animal_personal_id to = e->chain_id[1];
            // The recipient was copied out of chain_id first, because the setter receives the
            // errand as well and might rewrite the array that a pointer would refer to.
            if (index + 1 == 6) mQst_SetFirstJobAxe(e, &to, aNRG2_AXE, p);
            else mQst_SetFirstJobAxe2(e, &to, aNRG2_AXE, p);
            break;
        }
        case 7: mQst_SetFirstJobNotice(e); break;
        case 10: mQst_SetFirstJobHello(e); break;
        case 11: mQst_SetFirstJobOpenQuest(e); break;
        default: break;
    }
}

// ---- strings of the jobs ---------------------------------------------------------------

void digit_str(s32 slot, s32 value) {
    u8 d[1];
    mFont_UnintToString(d, 1, (u32)value, 1, 1, 0, 0);
    mMsg_Set_free_str(win(), slot, d, 1);
}

// Free strings 3 and 4 take the target's home block row and column, and 5 the name. A target no
// longer among the town's animals leaves those three as they were.
void set_target_strings(bool letter) {
    Quest_errand* e = job_record();
    if (e == nullptr) return;
    const s32 idx = mNpc_SearchAnimalPersonalID(&e->target);
    if (idx >= 0) {
        const Animal_info& a = Save_Get(animals)[idx];
        digit_str(3, a.home_block_z);
        digit_str(4, a.home_block_x);
        u8 name[ANIMAL_NAME_LEN];
        mNpc_GetNpcWorldNameAnm(name, &a.id);
        mMsg_Set_free_str_cl(win(), 5, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN), 1);
    }
    // For the letter jobs, string 6 takes the column of a block looked up by its kind, but only if
    // the lookup succeeds.
    if (letter) {
        s32 bx = 0, bz = 0;
        if (mFI_BlockKind2BkNum(&bx, &bz, 16)) digit_str(6, bx);
    }
}

void set_job_strings() {
    const s32 job = aNRG2_job();
    // In state 1 the errand may still carry the previous job's target, since aNRG2_setup_job
    // changes just the kind and the progress. Strings are therefore written only once the state
    // has moved past 1.
    if (!valid_job(job) || aNRG2_job_state() <= 1) return;
    switch (job) {
        case 3: case 5: case 6: case 9: set_target_strings(false); break;
        case 4: case 8: set_target_strings(true); break;
        default: break;
    }
}

// ---- talk procedures ------------------------------------------------------------------

enum {
    P_SAY_HELLO, P_SAY_HELLO_SP, P_SAY_HELLO_SP2, P_SAY_HELLO_OSK, P_SAY_HELLO_OSK2, P_CLOTH_CHK, P_NONE,
    P_DEMO_START_WAIT, P_DEMO_END_WAIT, P_DEMO_END_WAIT2, P_JOB_START, P_JOB_END, P_3RD_JOB_END,
    P_DEMO2_START_WAIT, P_DEMO2_START_WAIT2, P_DEMO2_END_WAIT, P_GIVE_NEW_PAPER, P_CHECK_MORE_PAPER,
    P_DECIDE_NEW_TARGET, P_DEMO3_START_WAIT, P_DEMO3_START_WAIT2, P_DEMO3_END_WAIT, P_ALL_JOB_END,
    P_ALL_JOB_END_OSK, P_OSK_AGAIN,
};

void go(Actor* a, s32 n) { aNRG2_change_talk_proc(a, n); }
void next_msg(s32 n) { aNS_continue_msg(n, false); }
// Reading a signal also clears it, so one signal from the message advances one procedure. Call
// this only from a procedure that acts on the result at once.
bool answered() {
    if (mDemo_Get_OrderValue(4, 9) == 0) return false;
    mDemo_Set_OrderValue(4, 9, 0);
    return true;
}

// The errand is filled first because the hand-out reads it. When the state is no longer 1, the
// first call does nothing and only the goods are given again; row 19 replaces lost work clothes
// that way.
void start_job(Actor* a) {
    const s32 job = aNRG2_job();
    aNRG2_stepup_job(a, job - 1);
    aNRG2_set_possession();
}

// Opens the waiting job inside the current talk. job_end also leads here, so finishing one job can
// start the next without a new talk. With too little pocket room the refusal message is shown and
// the step becomes the one that keeps checking the pockets.
void say_hello(Actor* a, Game_play*) {
    Npc_Rcn_Guide2* g = g2(a);
    const s32 job = aNRG2_job();
    if (aNRG2_job_state() == 1 && valid_job(job)) {
        if (aNRG2_check_job_start()) {
            start_job(a);
            next_msg(job_start_msg_no[job - 1]);
            g->resume_step = aNRG2_STEP_TALK_WAIT;
            go(a, P_DEMO_START_WAIT);
        } else {
            next_msg(job_start_refuse_msg_no[job - 1]);
            g->resume_step = aNRG2_STEP_JOB_START_WAIT;
            go(a, P_NONE);
        }
        return;
    }
    g->resume_step = aNRG2_STEP_TALK_WAIT;
    // With no job waiting to start, the opening message has no follow-up, so its normal
    // continuation is cancelled.
    mMsg_Set_CancelNormalContinue(win());
    go(a, P_NONE);
}
void say_hello_sp(Actor* a, Game_play*) {
    next_msg(2103);
    go(a, P_SAY_HELLO_SP2);
}
// Waits until the window really shows 2103. Calling say_hello earlier would queue its own message
// over one the player has not seen yet.
void say_hello_sp2(Actor* a, Game_play* p) {
    if (mMsg_Get_msg_num(win()) == 2103) say_hello(a, p);
}
// In state 1 this waits for the message's signal and then hands over the map. Without the chief
// met, progress becomes 2, so a later run takes the early 5101 exit and gives no second map.
void say_hello_osk(Actor* a, Game_play*) {
    if (aNRG2_job_state() != 1) {
        next_msg(5101);
        go(a, P_NONE);
        return;
    }
    if (!answered()) return;
    aNRG2_setup_present_map();
    if (met_chief()) {
        next_msg(5097);
        go(a, P_ALL_JOB_END);
    } else {
        if (Quest_errand* e = job_record()) mQst_set_progress(&e->info, 2);
        next_msg(5098);
        go(a, P_NONE);
    }
}
void say_hello_osk2(Actor* a, Game_play*) {
    if (met_chief()) {
        g2(a)->resume_step = aNRG2_STEP_ALL_JOB_END;
        next_msg(5100);
    } else {
        next_msg(5101);
    }
    go(a, P_NONE);
}
// After the clothes reminder the guide returns to whichever waiting step fits the state, because
// the reminder itself does not advance the job.
void cloth_chk(Actor* a, Game_play*) {
    g2(a)->resume_step = aNRG2_job_state() == 1 ? aNRG2_STEP_JOB_START_WAIT : aNRG2_STEP_TALK_WAIT;
    go(a, P_NONE);
}
// The window is locked only after the message has sent its hand-over code. A message that sends no
// such code can thus close normally while this procedure is still waiting.
void demo_start_wait(Actor* a, Game_play*) {
    if (aNS_timing_code() != aNS_CODE_HAND_OVER2) return;
    const s32 job = aNRG2_job();
    aNS_supply_item(valid_job(job) ? itemNo[job - 1] : 0, 7, 0);
    mMsg_Set_LockContinue(win());
    go(a, P_DEMO_END_WAIT);
}
// Waits for the hand-over to begin. Before it begins there is no holder either, so testing only
// for a missing holder would count it as finished at once.
void demo_end_wait(Actor* a, Game_play*) {
    if (g2(a)->npc.action == ACT_HAND_OVER && hand_holder()) go(a, P_DEMO_END_WAIT2);
}
// This is the unlock that matches demo_start_wait; leaving the chain before it would keep the
// message window locked.
void demo_end_wait2(Actor* a, Game_play*) {
    if (hand_holder()) return;
    mMsg_Unset_LockContinue(win());
    go(a, P_NONE);
}
void job_start(Actor* a, Game_play*) {
    start_job(a);
    const s32 job = aNRG2_job();
    // Jobs 10 and 11 put nothing in the pockets, so there is no hand-over to wait for.
    go(a, job == 10 || job == 11 ? P_NONE : P_DEMO_START_WAIT);
    g2(a)->resume_step = aNRG2_STEP_TALK_WAIT;
}
// Preparing the next job sets its state to 1, and that is what makes say_hello start it on the
// following call.
void job_end(Actor* a, Game_play*) {
    aNRG2_setup_job(aNRG2_next_job_index(aNRG2_job()));
    go(a, P_SAY_HELLO);
}
void third_job_end(Actor* a, Game_play* p) {
    if (!answered()) return;
    // The next job is set up first, then the map is presented; the talk goes on in say_hello.
    job_end(a, p);
    aNRG2_setup_present_map();
}

// Takes the job's item back for a re-issue. Nothing to take: false, and no
// hand-over is started that nobody could finish.
bool take_back(Game_play* play) {
    Quest_errand* e = job_record();
    Private_info* pr = priv();
    if (e == nullptr || pr == nullptr) return false;
    const u16 item = e->item;
    // Searching by condition as well as by item spares an ordinary copy of the same item that the
    // player happens to own.
    const s32 slot = mPr_GetPossessionItemIdxWithCond(pr, item, kCondQuest);
    if (slot >= 0) {
        mPr_SetPossessionItem(pr, slot, 0, 0);
    } else if (item != 0 && pr->equip == item) {
        pr->equip = 0;
    } else {
        return false;
    }
    mMsg_Set_LockContinue(win());
    mPlib_request_main_give_type1(play, item, 7, 0, 0);
    return true;
}
// The old item must be taken before a new job is begun, because starting it can overwrite the item
// number in the errand. With nothing to take back, the hand-over wait is skipped and the job
// starts immediately.
void reissue(Actor* a, Game_play* play, s32 index, s32 wait_proc) {
    const bool taken = take_back(play);
    aNRG2_setup_job(index);
    if (taken) go(a, wait_proc);
    else job_start(a, play);
}
void demo2_start_wait(Actor* a, Game_play* p) {
    if (!answered()) return;
    // Passing the current job's own index restarts the same job, which then draws a new target.
    reissue(a, p, aNRG2_job() - 1, P_DEMO2_START_WAIT2);
}
void demo2_start_wait2(Actor* a, Game_play*) {
    const HandOverItem_clip* c = hand_clip();
    // The take code is sent only once the player's side of the hand-over has reached this request
    // mode; until then the procedure tries again on the next call.
    if (c == nullptr || c->request_mode != 2) return;
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, aNS_CODE_TAKE);
    go(a, P_DEMO2_END_WAIT);
}
void demo2_end_wait(Actor* a, Game_play* p) {
    if (hand_holder()) return;
    mMsg_Unset_LockContinue(win());
    // The job restarts only after the old item has left the holder, so two hand-overs do not
    // overlap.
    job_start(a, p);
}
// Clearing the reminder on a refusal makes the guide offer paper again next time; setting it after
// a success leads to the short row 43.
void give_new_paper(Actor* a, Game_play* p) {
    if (aNRG2_check_job_start()) {
        next_msg(2053);
        job_start(a, p);
        g2(a)->reminded = 1;
    } else {
        next_msg(2042);
        go(a, P_NONE);
        g2(a)->reminded = 0;
    }
}
void check_more_paper(Actor* a, Game_play* p) {
    if (!answered()) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c == 0) {
        give_new_paper(a, p);
        // Runs after give_new_paper, so progress ends at 2 whether paper was given or the pockets
        // were full.
        if (Quest_errand* e = job_record()) mQst_set_progress(&e->info, 2);
    } else {
        go(a, P_NONE);
        g2(a)->reminded = 0;
    }
}
void decide_new_target(Actor* a, Game_play*) {
    if (!answered()) return;
    const s32 index = aNRG2_job() - 1;
    // Setting the job up again returns the state to 1, without which aNRG2_stepup_job would ignore
    // the call and the old target would stay.
    aNRG2_setup_job(index);
    aNRG2_stepup_job(a, index);
    go(a, P_CHECK_MORE_PAPER);
}
void demo3_start_wait(Actor* a, Game_play* p) {
    if (!answered()) return;
    // Index 7 is job 8, a new letter. The axe jobs deliver to the letter's recipient, so when that
    // villager has gone a new recipient is needed first, and job 9 then brings the axe.
    reissue(a, p, 7, P_DEMO3_START_WAIT2);
}
void all_job_end(Actor* a, Game_play*) {
    g2(a)->resume_step = aNRG2_STEP_ALL_JOB_END;
    go(a, P_NONE);
}
void all_job_end_osk(Actor* a, Game_play*) {
    next_msg(5100);
    g2(a)->resume_step = aNRG2_STEP_ALL_JOB_END;
    go(a, P_NONE);
}
void osk_again(Actor* a, Game_play*) {
    next_msg(5101);
    go(a, P_NONE);
}

// The order must match the P_ enum. The later two demo3 entries reuse the demo2 functions, since
// the jobs differ only in what is set up before the item is taken.
const aNPC_actor_proc proc[aNRG2_PROC_NUM] = {
    say_hello,         say_hello_sp,      say_hello_sp2,    say_hello_osk,    say_hello_osk2,  cloth_chk,
    nullptr,           demo_start_wait,   demo_end_wait,    demo_end_wait2,   job_start,       job_end,
    third_job_end,     demo2_start_wait,  demo2_start_wait2, demo2_end_wait,  give_new_paper,  check_more_paper,
    decide_new_target, demo3_start_wait,  demo2_start_wait2, demo2_end_wait,  all_job_end,     all_job_end_osk,
    osk_again,
};

// Goes row by row with aNRG2_speak_msg. Rows 0 and 2 open with the same message but continue
// through different procedures.
const u8 speak_proc[aNRG2_SPEAK_NUM] = {P_SAY_HELLO, P_SAY_HELLO, P_SAY_HELLO_SP, P_SAY_HELLO_OSK,
                                        P_SAY_HELLO_OSK2, P_CLOTH_CHK, P_NONE};
// Goes row by row with aNRG2_talk_msg; a row added to one table needs its partner in the other.
const u8 talk_proc[aNRG2_TALK_NUM] = {
    // 0-9 the jobs' starts
    P_JOB_START, P_JOB_START, P_JOB_START, P_JOB_START, P_JOB_START, P_JOB_START, P_JOB_START, P_JOB_START,
    P_JOB_START, P_JOB_START,
    // 10-17 refusals
    P_NONE, P_NONE, P_NONE, P_NONE, P_NONE, P_NONE, P_NONE, P_NONE,
    // 18-33 checks
    P_NONE, P_JOB_START, P_NONE, P_NONE, P_NONE, P_DEMO2_START_WAIT, P_CHECK_MORE_PAPER, P_DECIDE_NEW_TARGET,
    P_GIVE_NEW_PAPER, P_NONE, P_DEMO2_START_WAIT, P_NONE, P_DEMO3_START_WAIT, P_NONE, P_NONE, P_NONE,
    // 34-42 ends
    P_JOB_END, P_JOB_END, P_3RD_JOB_END, P_JOB_END, P_JOB_END, P_JOB_END, P_ALL_JOB_END, P_JOB_END, P_JOB_END,
    // 43-45
    P_NONE, P_OSK_AGAIN, P_ALL_JOB_END_OSK,
};

// ---- think ---------------------------------------------------------------------------

void talk_start_wait(Actor* a, Game_play*) {
    Npc_Rcn_Guide2* g = g2(a);
    const s32 job = aNRG2_job();
    if (!valid_job(job)) return;
    // State 0 is a finished job, so the end talk is chosen and the reminder is cleared for the
    // next job.
    if (aNRG2_job_state() == 0) {
        g->talk_idx = job_end_talk_idx[job - 1];
        g->reminded = 0;
    } else {
        g->talk_idx = aNRG2_check_row(job, g->reminded);
    }
}
void talk_start_wait_osk(Actor* a, Game_play*) { g2(a)->talk_idx = met_chief() ? 45 : 44; }
// Pocket room is checked again on each run, so freeing a slot turns the refusal into the start
// talk without leaving the shop.
void job_start_wait(Actor* a, Game_play*) {
    const s32 job = aNRG2_job();
    if (!valid_job(job)) return;
    g2(a)->talk_idx = aNRG2_check_job_start() ? job_start_talk_idx[job - 1] : job_start_refuse_talk_idx[job - 1];
}
void all_job_end_init(Actor* a, Game_play* p) {
    Actor* demo = Actor_info_name_search(&p->actor_info, aID_PROFILE_ID, ACTOR_PART_CONTROL);
    if (demo != nullptr) reinterpret_cast<Intro_Demo_actor*>(demo)->first_job_over = 1;
    g2(a)->end_count = 0;
}
void all_job_end_main(Actor* a, Game_play* p) {
    // The count stands still while a scene change is already requested, so a second one is not
    // started on top of it.
    if (p->change_request != 0) return;
    if (++g2(a)->end_count > kSendAwayAfter) aNRG2_setup_think_proc(a, p, aNRG2_STEP_SEND_AWAY);
}
// Runs as an init and has no main beside it, so the scene change is requested once per entry into
// the step.
void send_away_init(Actor*, Game_play* p) {
    goto_other_scene(p, &common_data.structure_exit_door_data, 1);
    mBGMPsComp_scene_mode(14);
}

enum { M_NONE, M_TALK_WAIT, M_OSK, M_JOB_START, M_ALL_END };
const aNPC_actor_proc mains[] = {nullptr, talk_start_wait, talk_start_wait_osk, job_start_wait, all_job_end_main};
enum { I_NONE, I_SEND_AWAY, I_TALK_WAIT, I_OSK, I_JOB_START, I_ALL_END };
const aNPC_actor_proc inits[] = {nullptr, send_away_init, talk_start_wait, talk_start_wait_osk, job_start_wait,
                                 all_job_end_init};
enum { R_NONE, R_SPEAK, R_TALK };
const aNPC_actor_proc requests[] = {nullptr, aNRG2_force_talk_request, aNRG2_norm_talk_request};
struct Step_row {
    u8 main, init, request, row, resume;
};
// Indexed by the aNRG2_STEP_ values. The last column is the default resume step, which a talk
// procedure may replace: rows 0 to 2 name the send-away row 5, but say_hello puts in a waiting
// step. Rows 6 to 8 resume to themselves, so a talk about goods comes back to the same step.
const Step_row dt_tbl[aNRG2_STEP_NUM] = {
    {M_NONE, I_NONE, R_SPEAK, 0, 5},          {M_NONE, I_NONE, R_SPEAK, 1, 5},
    {M_NONE, I_NONE, R_SPEAK, 2, 5},          {M_NONE, I_NONE, R_SPEAK, 3, 7},
    {M_NONE, I_NONE, R_SPEAK, 4, 7},          {M_NONE, I_SEND_AWAY, R_NONE, 0, 5},
    {M_TALK_WAIT, I_TALK_WAIT, R_TALK, 0, 6}, {M_OSK, I_OSK, R_TALK, 0, 7},
    {M_JOB_START, I_JOB_START, R_TALK, 0, 8}, {M_ALL_END, I_ALL_END, R_NONE, 0, 9},
};

// The stairs of the store are blocked while he is there.
constexpr s32 kStairUx[2] = {7, 8};
constexpr s32 kStairUz = 1;
// Must not run twice without unblock_stairs in between, or the blocker itself would be saved as
// the tile to put back.
void block_stairs(Npc_Rcn_Guide2* g, Game_play* p) {
    if (p->scene_no != aNRG2_STORE_SCENE) return;
    for (s32 i = 0; i < 2; i++) {
        Item_no at = 0;
        // A unit number splits into a block and a place within its 16 units: 7 gives block 0, unit
        // 7.
        mFI_GetBlockUtNum2FG(&at, kStairUx[i] >> 4, kStairUz >> 4, kStairUx[i] & 15, kStairUz & 15);
        g->stair_items[i] = at == 0xFFFF ? 0 : at;
        mFI_UtNumtoFGSet_common(aNRG2_STAIR_BLOCK, kStairUx[i], kStairUz, 0);
    }
    g->stairs_blocked = 1;
}
void unblock_stairs(Npc_Rcn_Guide2* g) {
    if (!g->stairs_blocked) return;
    for (s32 i = 0; i < 2; i++) {
        Item_no at = 0;
        mFI_GetBlockUtNum2FG(&at, kStairUx[i] >> 4, kStairUz >> 4, kStairUx[i] & 15, kStairUz & 15);
        // Only tiles that still hold the blocker are restored, so anything placed there since is
        // kept.
        if (at == aNRG2_STAIR_BLOCK) mFI_UtNumtoFGSet_common(g->stair_items[i], kStairUx[i], kStairUz, 0);
    }
    g->stairs_blocked = 0;
}

void think_init(Actor* a, Game_play* p) {
    Npc_Rcn_Guide2* g = g2(a);
    g->npc.hide_request = 0;
    a->col_status.weight = MASSTYPE_IMMOVABLE;
    a->world.angle.y = a->home.angle.y;
    a->shape_info.rot.y = a->home.angle.y;
    s32 step;
    // The flag lies in the common data, so the greeting is chosen on the first meeting only. Later
    // entries go straight to a waiting step based on the saved job.
    if (common_data.guide2_met == 0) {
        common_data.guide2_met = 1;
        if (aNRG2_job() != 0) {
            step = imported() ? aNRG2_STEP_HELLO_IMPORTED_AGAIN : aNRG2_STEP_HELLO_AGAIN;
        } else if (imported()) {
            aNRG2_setup_job(0);
            step = aNRG2_STEP_HELLO_IMPORTED;
        } else if (priv() != nullptr && priv()->cloth == aNRG2_WORK_CLOTH) {
            // A player already wearing the work clothes skips job 1, because index 1 is job 2.
            aNRG2_setup_job(1);
            step = aNRG2_STEP_HELLO_CLOTHED;
        } else {
            aNRG2_setup_job(0);
            step = aNRG2_STEP_HELLO;
        }
    } else {
        step = imported() ? aNRG2_STEP_TALK_WAIT_IMPORTED
               : aNRG2_job_state() == 1 ? aNRG2_STEP_JOB_START_WAIT
                                        : aNRG2_STEP_TALK_WAIT;
    }
    block_stairs(g, p);
    aNRG2_setup_think_proc(a, p, step);
}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) {
        think_init(a, p);
        return;
    }
    Npc_Rcn_Guide2* g = g2(a);
    // The main runs only when the current action has ended; aNRG2_actor_move marks the waiting
    // action as ended for this purpose.
    if (g->npc.action_step == 255 && g->think_main != nullptr) g->think_main(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, think_proc, kVariant, false);
    else aNS_schedule_main(a, p);
}

// ---- the goods and the exit -------------------------------------------------------------

void set_goods_talk_info(Actor* a) {
    aNS_set_talk_msg(a, common_data.shop_status == 3 ? 2099 : 2076);
    mDemo_Set_talk_turn(1);
    // No procedure is attached, so asking about goods cannot advance a job.
    g2(a)->talk_process = nullptr;
}
bool goods_in_front(Game_play* p) {
    const Player_actor* player = player_of(p);
    const Shop_Design_clip* clip = static_cast<const Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN));
    // Needs the button press as well as goods ahead, so merely walking past a shelf does not start
    // a talk.
    if (player == nullptr || !player->a_pressed || clip == nullptr || clip->unitnum2itemno_proc == nullptr) return false;
    const u16 item = clip->unitnum2itemno_proc(mFI_WposX2UtNumX(player->forward_pos.x),
                                                mFI_WposZ2UtNumZ(player->forward_pos.z));
    return item != 0 && item != 0x4000 && item != aNRG2_SHOP_EXIT && item != 0xFFFE && item != 0xFFFF;
}
// The music changes only if the scene change was accepted. Otherwise the demo is ended here, as no
// scene change will follow to finish it.
void set_exit_info(Actor* a) {
    Game_play* p = reinterpret_cast<Game_play*>(gamePT);
    if (p != nullptr && goto_other_scene(p, &common_data.structure_exit_door_data, 1) == 1) {
        mBGMPsComp_scene_mode(14);
        mBGMPsComp_make_ps_wipe(405);
    } else {
        mDemo_End(a);
    }
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNRG2_actor_move, aNRG2_actor_draw, 5, aNRG2_force_talk_request,
                             aNRG2_talk_init,  aNRG2_talk_end_chk, 1};

}  // namespace


const s32 aNRG2_speak_msg[aNRG2_SPEAK_NUM] = {2030, 2031, 2030, 5103, 5104, 2098, 2100};
const s32 aNRG2_talk_msg[aNRG2_TALK_NUM] = {
    2033, 2038, 2043, 2050, 2060, 2096, 2067, 2072, 2081, 2087,  // 0-9
    2032, 2037, 2042, 2042, 2042, 2086, 2042, 2072,              // 10-17
    2035, 2079, 2101, 2040, 2046, 2047, 2055, 2056, 2052, 2063, 2064, 2069, 2070, 2073, 2082, 2089,  // 18-33
    2036, 2041, 2049, 2059, 2066, 2072, 2074, 2088, 2096,  // 34-42
    2102, 5099, 5099,                                      // 43-45
};

s32 aNRG2_job(void) {
    const Quest_errand* e = job_record();
    return e != nullptr ? mQst_kind(&e->info) : 0;
}
s32 aNRG2_job_state(void) {
    const Quest_errand* e = job_record();
    return e != nullptr ? mQst_progress(&e->info) : 0;
}

void aNRG2_setup_job(s32 index) {
    Quest_errand* e = job_record();
    if (e == nullptr || index < 0 || index >= aNRG2_JOB_NUM) return;
    mQst_set_kind(&e->info, kind[index]);
    mQst_set_progress(&e->info, 1);
}

// The state check stops a running job from drawing a new target. The strings are set last because
// they read the target just stored.
void aNRG2_stepup_job(Actor* actor, s32 index) {
    if (aNRG2_job_state() != 1) return;
    stepup(actor, index);
    set_job_strings();
}

s32 aNRG2_check_job_start(void) {
    switch (aNRG2_job()) {
        // Job 2 hands out seven seeds or flowers' worth of slots plus three saplings, so it needs
        // ten free slots; the other jobs with goods need one.
        case 2: return free_pockets() >= 10 ? 1 : 0;
        case 7: case 10: case 11: return 1;
        default: return free_pockets() >= 1 ? 1 : 0;
    }
}

void aNRG2_set_possession(void) {
    Private_info* pr = priv();
    const Quest_errand* e = job_record();
    if (pr == nullptr || e == nullptr) return;
    switch (aNRG2_job()) {
        case 1: mPr_SetFreePossessionItem(pr, aNRG2_WORK_CLOTH, 0); break;
        case 2:
            // fqrand stays below 1, so the offset runs from 0 to 8: a draw of 0.5 gives 4.5, cut
            // to 4.
            for (s32 i = 0; i < 7; i++) mPr_SetFreePossessionItem(pr, (u16)(aNRG2_SEED_FIRST + (s32)(fqrand() * 9.0f)), 0);
            for (s32 i = 0; i < 3; i++) mPr_SetFreePossessionItem(pr, aNRG2_SAPLING, 0);
            break;
        // The condition stored here is the one take_back searches for, so changing it in one place
        // only would leave the item impossible to reclaim.
        case 3: case 5: mPr_SetFreePossessionItem(pr, e->item, kCondQuest); break;
        case 4: case 8: mPr_SetFreePossessionItem(pr, aNRG2_PAPER, 0); break;
        case 6: case 9: mPr_SetFreePossessionItem(pr, aNRG2_AXE, kCondQuest); break;
        default: break;
    }
}

s32 aNRG2_cloth_check(void) {
    Quest_errand* e = job_record();
    if (e == nullptr || priv() == nullptr) return 0;
    // Starts with job 2, since job 1 is the one that hands out the clothes, and holds until the
    // reminder has been given once for this errand.
    return aNRG2_job() >= 2 && !cloth_reminded(e) && priv()->cloth != aNRG2_WORK_CLOTH ? 1 : 0;
}

s32 aNRG2_check_upstair(Game_play* play) {
    const Player_actor* player = player_of(play);
    if (player == nullptr) return 0;
    // The unsigned view keeps the angles around the half turn 0x8000 in one range: -0x7000 becomes
    // 0x9000 and passes. The test allows about 45 degrees to either side.
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    return facing > 0x6000 && facing <= 0x9FFF && player->forward_item == aNRG2_STAIR_BLOCK ? 1 : 0;
}

void aNRG2_setup_present_map(void) {
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, aNS_CODE_HAND_OVER);
    aNS_supply_item(aNRG2_TOWN_MAP, 7, 0);
    common_data.map_owned = 1;
}

// Returns an index for aNRG2_setup_job. After job 2 the greeting job, index 9, is inserted unless
// the player knows all the villagers and has met the chief.
s32 aNRG2_next_job_index(s32 job) {
    if (!valid_job(job)) return 0;
    if (job == 2) {
        const bool knows_all = priv() != nullptr && mNpc_CheckFriendAllAnimal(&priv()->personal_id);
        if (!knows_all || !met_chief()) return 9;
    }
    return next_job_no[job - 1];
}

// Picks the talk row for a job under way. Jobs 3, 5, 6 and 9 test for a departed target before the
// reminder, so that news gets through even after a reminder. Jobs 4 and 8 test the reminder first:
// with it set they give 43, without it 25 for a departed target.
s32 aNRG2_check_row(s32 job, s32 reminded) {
    const Quest_errand* e = job_record();
    const bool moved = e != nullptr && mQst_CheckRemoveTarget(e);
    switch (job) {
        case 1:
            if (priv() != nullptr && mPr_GetPossessionItemIdx(priv(), aNRG2_WORK_CLOTH) >= 0) return 18;
            return free_pockets() == 0 ? 20 : 19;
        case 2: return reminded ? 43 : 21;
        case 3: return moved ? 23 : reminded ? 43 : 22;
        case 4: case 8: return reminded ? 43 : moved ? 25 : aNRG2_job_state() == 3 ? 26 : 24;
        case 5: return moved ? 28 : 27;
        case 6: case 9: return moved ? 30 : reminded ? 43 : 29;
        case 7: return reminded ? 43 : 31;
        case 10: return 32;
        case 11: return 33;
        default: return 43;
    }
}

void aNRG2_change_talk_proc(Actor* actor, s32 n) {
    if (n < 0 || n >= aNRG2_PROC_NUM) return;
    g2(actor)->talk_process = proc[n];
}

// The init runs last because it may replace the row just loaded, as talk_start_wait does. An
// unknown step is ignored and the current one stays in force.
void aNRG2_setup_think_proc(Actor* actor, Game_play* play, s32 step) {
    if (step < 0 || step >= aNRG2_STEP_NUM) return;
    Npc_Rcn_Guide2* g = g2(actor);
    const Step_row& row = dt_tbl[step];
    g->think_step = step;
    g->think_main = mains[row.main];
    g->npc.talk_request_proc = requests[row.request];
    g->talk_idx = row.row;
    g->resume_step = row.resume;
    aNS_set_request_act(&g->npc, 1, 0, 0);
    g->npc.request_data = {};
    if (inits[row.init] != nullptr) inits[row.init](actor, play);
}

void aNRG2_force_talk_request(Actor* actor, Game_play*) {
    mDemo_Request(aNS_DEMO_SPEAK, actor, aNRG2_set_force_talk_info);
}

void aNRG2_norm_talk_request(Actor* actor, Game_play* play) {
    // Goods the player is pressing on come first, then the clothes and stairs warnings, which the
    // guide speaks by himself; an ordinary talk is offered only when none of these apply.
    if (goods_in_front(play)) {
        mDemo_Request(aNS_DEMO_SPEAK, actor, set_goods_talk_info);
    } else if (aNRG2_cloth_check() || aNRG2_check_upstair(play)) {
        aNRG2_force_talk_request(actor, play);
    } else {
        mDemo_Request(aNS_DEMO_TALK, actor, aNRG2_set_norm_talk_info);
    }
}

void aNRG2_set_force_talk_info(Actor* actor) {
    Npc_Rcn_Guide2* g = g2(actor);
    set_job_strings();
    s32 row = g->talk_idx;
    // The request passes on only this callback, so the reason for speaking is worked out again
    // here. Marking the reminder as given makes the next request fall through to normal talk.
    if (aNRG2_cloth_check()) {
        row = 5;
        if (Quest_errand* e = job_record()) set_cloth_reminded(e);
    } else if (aNRG2_check_upstair(reinterpret_cast<Game_play*>(gamePT))) {
        row = 6;
    }
    if (row < 0 || row >= aNRG2_SPEAK_NUM) row = 6;
    aNS_set_talk_msg(actor, aNRG2_speak_msg[row]);
    g->talk_process = proc[speak_proc[row]];
    mDemo_Set_talk_turn(1);
}

void aNRG2_set_norm_talk_info(Actor* actor) {
    Npc_Rcn_Guide2* g = g2(actor);
    set_job_strings();
    s32 row = g->talk_idx;
    if (row < 0 || row >= aNRG2_TALK_NUM) row = 43;
    // Set before the talk procedure runs, so a procedure that clears the flag, as on a paper
    // refusal, has the last word.
    if (row >= 18 && row <= 33) g->reminded = 1;
    if (row == 40 || row == 45) mDemo_Set_talk_return_demo_wait(1);
    aNS_set_talk_msg(actor, aNRG2_talk_msg[row]);
    g->talk_process = proc[talk_proc[row]];
}

s32 aNRG2_talk_init(Actor* actor, Game_play*) {
    // Stops further requests during the talk; aNRG2_setup_think_proc installs the next one when
    // the talk ends.
    g2(actor)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}

s32 aNRG2_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Rcn_Guide2* g = g2(actor);
    // The procedure runs before the end check, so a resume_step it sets on the last call still
    // takes effect.
    if (g->talk_process != nullptr) g->talk_process(actor, play);
    if (aNS_talk_running(actor)) return 0;
    aNRG2_setup_think_proc(actor, play, g->resume_step);
    return 1;
}

void aNRG2_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    const u16 id = actor->fg_name;
    // The placed name selects the look: 0xD01B gives 2, and a name outside these three gives 0.
    g2(actor)->npc.look_variant = id == 0xD01A ? 1 : id == 0xD01B ? 2 : id == 0xD01C ? 3 : 0;
}

void aNRG2_actor_dt(Actor* actor, Game_play* play) {
    // The stairs are restored first, while the actor's saved tiles are still there to read.
    unblock_stairs(g2(actor));
    aNS_actor_dt(actor, play);
}
void aNRG2_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNRG2_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNRG2_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNRG2_actor_move(Actor* actor, Game_play* play) {
    Npc_Rcn_Guide2* g = g2(actor);
    // While he waits the think main runs every frame.
    if (g->npc.action == 0) g->npc.action_step = 255;
    aNS_move_plain(actor, play);
    const Player_actor* player = player_of(play);
    // Checked on each move, whatever step he is in, but held back while a scene change is pending.
    if (player != nullptr && player->forward_item == aNRG2_SHOP_EXIT && play->change_request == 0)
        mDemo_Request(2, actor, set_exit_info);
}

// The profile's draw slot is empty; the real drawing function is supplied through ct_data at
// construction.
Actor_profile actor_profile_103 = {
    aNRG2_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aNRG2_NPC_ID, 3, {}, sizeof(Npc_Rcn_Guide2),
    aNRG2_actor_ct,   aNRG2_actor_dt, aNRG2_actor_init, draw_none, aNRG2_actor_save,
};
