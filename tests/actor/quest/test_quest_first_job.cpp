// The first-job talk on the conversation rig: the choices a villager offers,
// the hand-over of the job's item with and without the letter, the chat that
// turns into normal talk and the player who stops the talk.
#include "quest_rig.h"

#include "player_records/m_pockets.h"
#include "submenu/m_submenu.h"

#include <memory>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

using quest_rig::open_quest;

namespace {

class QuestFirstJob : public quest_rig::QuestRig {
protected:
    // A first-job task for Ann in errand record 0, its item in pocket 3.
    Quest_errand& task(u8 kind, u8 progress = 2, u16 item = 0x1234, u8 cond = 2) {
        Quest_errand& e = me->errand[0];
        open_quest(&e.info, mQst_TYPE_ERRAND, kind, progress);
        e.target = ann->id;
        e.item = item;
        mQst_set_errand_pocket(&e, -1);
        mQst_set_errand_chain(&e, 2);
        me->pockets[3] = item;
        me->pocket_cond[3] = cond;
        return e;
    }
    void first_job_talk(s32 which = 0) {
        talk_to(which);
        mgr->talk_kind = aQMgr_TALK_KIND_FIRST_JOB;
        aQMgr_talk_common_proc(mgr, 8);
    }
};

}  // namespace

// Job, chat and stop with a task for this villager; chat and stop without
// one. A task of kind 4, one not yet under way or one whose item is not
// carried as the job's item offers no job.
TEST_F(QuestFirstJob, ChoicesByTheTask) {
    const struct {
        u8 kind, progress, cond;
        bool job;
    } cases[] = {{3, 2, 2, true}, {6, 3, 2, true}, {4, 2, 2, false}, {3, 1, 2, false},
                 {3, 0, 2, false}, {3, 2, 0, false}, {3, 2, 4, false}};
    for (const auto& c : cases) {
        task(c.kind, c.progress, 0x1234, c.cond);
        first_job_talk();
        {
            scripted_rand::Script rand{0.95f, 0.5f, 0.9f};
            step();
            EXPECT_EQ(rand.draws(), 3);
        }
        const char* what = c.job ? "job" : "no job";
        EXPECT_EQ(continue_msg(), 678 + 6 + 2) << what << " kind " << int(c.kind);
        EXPECT_EQ(mChoice_Get_base_window_p()->no_b, 1);
        if (c.job) {
            EXPECT_EQ(mgr->talk_step, 2);
            ASSERT_EQ(mgr->choice_num, 3);
            EXPECT_EQ(mgr->choice_msg[0], 104);
            EXPECT_EQ(mgr->choice_msg[1], 137 + 9);
            EXPECT_EQ(mgr->choice_msg[2], 362 + 2);
            EXPECT_EQ(mgr->work.item_idx, 3);
            EXPECT_EQ(mQst_errand_pocket(&me->errand[0]), 3);
            EXPECT_EQ(mgr->regist[mgr->regist_idx].quest, &me->errand[0].info);
        } else {
            EXPECT_EQ(mgr->talk_step, 1) << "kind " << int(c.kind) << " progress " << int(c.progress);
            ASSERT_EQ(mgr->choice_num, 2);
            EXPECT_EQ(mgr->choice_msg[0], 137 + 9);
            EXPECT_EQ(mgr->choice_msg[1], 362 + 2);
            EXPECT_EQ(mgr->regist_idx, -1);
        }
    }
    // A speaker without a villager record has no task.
    npc[0]->animal_info = nullptr;
    EXPECT_EQ(aQMgr_actor_check_to(mgr), -1);
    EXPECT_EQ(aQMgr_fj_check_own_quest(mgr), -1);
}

// The two hand-overs: a plain task ends with the villager's thanks and the
// item back in its pocket as an ordinary item; the letter tasks (6, 9) show
// the villager's letter first. Either way the task is done for the villager.
TEST_F(QuestFirstJob, HandOverSequences) {
    const struct {
        u8 kind;
        s32 ask, thanks;  // rows 4 and 5 for looks 2
        std::vector<u8> steps;
    } cases[] = {{3, 2291, 2292, {2, 3, 4, 6, 7}},
                 {5, 2303, 2304, {2, 3, 4, 6, 7}},
                 {6, 2315, 2316, {2, 3, 4, 6, 5, 8, 9, 10, 12}},
                 {9, 2315, 2316, {2, 3, 4, 6, 5, 8, 9, 10, 12}}};
    for (const auto& c : cases) {
        Quest_errand& e = task(c.kind);
        first_job_talk();
        std::vector<u8> seen;
        step();
        seen.push_back(mgr->talk_step);
        step(0);  // the job
        seen.push_back(mgr->talk_step);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
        EXPECT_EQ(continue_msg(), c.ask) << "as written, no variant";
        EXPECT_EQ(mgr->base_msg, 0);
        EXPECT_EQ(mgr->msg_row, aQMgr_MSG_ROW_NONE);
        auto menu = std::make_unique<Submenu>();
        mgr->submenu = menu.get();
        step();
        seen.push_back(mgr->talk_step);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
        EXPECT_EQ(menu->menu_kind, 1) << "the inventory, to hand the job's item";
        EXPECT_EQ(menu->param1, 4);
        EXPECT_EQ(menu->param2, 3);
        EXPECT_EQ(menu->param3, 1u);
        mgr->handed_item = 0x1234;
        step();
        seen.push_back(mgr->talk_step);
        EXPECT_EQ(mgr->msg_no, c.ask);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_APPEAR);
        EXPECT_NE(mMsg_Get_base_window_p()->item_str[0].len, 0);
        EXPECT_EQ(mQst_progress(&e.info), 2) << "nothing done before the villager has it";
        step();
        seen.push_back(mgr->talk_step);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NPC_HAND_ITEM_MSG);
        me->pockets[3] = 0;  // the villager took it
        if (c.steps.back() == 7) {
            step();
            EXPECT_EQ(mgr->talk_step, 7);
            EXPECT_EQ(continue_msg(), c.thanks);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x1234) << "the villager takes the item out";
            EXPECT_EQ(me->pockets[3], 0x1234);
            EXPECT_EQ(me->pocket_cond[3], 0);
        } else {
            step();
            seen.push_back(mgr->talk_step);
            EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_BUTTON);
            step();
            seen.push_back(mgr->talk_step);
            EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
            EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 1);
            step();
            seen.push_back(mgr->talk_step);
            EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
            EXPECT_EQ(menu->menu_kind, 12) << "the letter board";
            EXPECT_EQ(menu->param1, 1);
            EXPECT_NE(menu->param_data, nullptr);
            EXPECT_EQ(mQst_progress(&e.info), 2);
            step();
            seen.push_back(mgr->talk_step);
            EXPECT_EQ(mgr->msg_no, c.thanks);
            EXPECT_EQ(continue_msg(), c.thanks);
            EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 0);
            EXPECT_EQ(mMsg_Get_base_window_p()->force_next, 1);
            EXPECT_EQ(me->pockets[3], 0) << "the letter tasks give nothing back";
            step();
            EXPECT_EQ(mgr->talk_step, 0) << "the talk state cleared";
            EXPECT_EQ(mgr->regist_idx, -1);
        }
        mgr->submenu = nullptr;
        EXPECT_EQ(seen, c.steps) << "kind " << int(c.kind);
        EXPECT_EQ(mQst_progress(&e.info), 0);
        EXPECT_EQ(e.target.npc_id, 0);
    }
}

// Closing the inventory without handing anything: the cancel message, the
// task untouched.
TEST_F(QuestFirstJob, NothingHandedKeepsTheTask) {
    Quest_errand& e = task(3);
    first_job_talk();
    step();
    step(0);
    step();
    ASSERT_EQ(mgr->talk_step, 4);
    mgr->handed_item = 0;
    step();
    EXPECT_EQ(mgr->talk_step, 4);
    EXPECT_EQ(mgr->msg_no, 1195 + 6);
    EXPECT_EQ(continue_msg(), 1195 + 6);
    EXPECT_EQ(mgr->regist_idx, -1);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG);
    EXPECT_EQ(mQst_progress(&e.info), 2);
    EXPECT_EQ(e.target.npc_id, ann->id.npc_id);
    EXPECT_EQ(me->pockets[3], 0x1234);
    EXPECT_EQ(me->pocket_cond[3], 2);
}

// Chat turns into normal talk at its first step on the next frame; the last
// choice stops the talk with the end-of-talk message, its variants taken in
// turn.
TEST_F(QuestFirstJob, ChatOrStop) {
    const struct {
        bool task;
        s32 chat, stop;
    } cases[] = {{false, 0, 1}, {true, 1, 2}};
    for (const auto& c : cases) {
        if (c.task) task(3);
        first_job_talk();
        step();
        ASSERT_EQ(mgr->talk_step, c.task ? 2 : 1);
        step(c.chat);
        EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NORMAL);
        EXPECT_EQ(mgr->talk_step, 0);
        EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 1);
        EXPECT_EQ(mgr->talk_kind, aQMgr_TALK_KIND_FIRST_JOB) << "still this frame";
        aQMgr_actor_change_talk_init_ovl(mgr);
        EXPECT_EQ(mgr->talk_kind, aQMgr_TALK_KIND_NORMAL);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_NONE) << "its first step runs at once";
        EXPECT_EQ(aQMgr_talk_sub(mgr), 1);

        std::vector<s32> stops;
        for (s32 round = 0; round < 4; round++) {
            first_job_talk();
            step();
            step(c.stop);
            EXPECT_EQ(mgr->next_talk_kind, aQMgr_TALK_KIND_NONE);
            EXPECT_EQ(mgr->chosen, -1);
            EXPECT_EQ(mMsg_Get_base_window_p()->force_next, 1);
            EXPECT_EQ(continue_msg(), mgr->msg_no);
            stops.push_back(mgr->msg_no - 9552);
        }
        for (size_t i = 0; i < stops.size(); i++) {
            EXPECT_TRUE(stops[i] >= 0 && stops[i] <= 2) << stops[i];
            if (i > 0) { EXPECT_NE(stops[i], stops[i - 1]) << "an ending is not said twice in a row"; }
        }
        if (c.task) {
            EXPECT_EQ(mQst_progress(&me->errand[0].info), 2);
        }
    }
}
