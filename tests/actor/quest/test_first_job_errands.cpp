// The first job's delivery errands from one end to the other: the shop owner
// hands out a job in a real talk, the villager the job names offers to take
// it in its own first-job talk (chosen by the quest manager from the records
// the shop owner wrote), the item changes hands, and back at the shop the
// shop owner's next talk ends the job and gives the next one. The letter job
// ends by post; the last job's end ends the first job itself.
#include "special_npc_scene.h"

#include "kept_objects.h"

#include "actor/controls/ac_intro_demo.h"
#include "actor/quest/ac_quest_manager.h"
#include "actor/special_npcs/ac_npc_rcn_guide2.h"
#include "camera_events/m_event.h"
#include "player_records/m_pockets.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "save/m_card_pc_hooks.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_quest.h"
#include "villagers/m_quest_reserve.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace special_npc_test;

extern Actor_profile actor_profile_103;
extern Actor_profile actor_profile_91;
extern u16 mSP_ftr_list_a[113], mSP_ftr_list_b[114], mSP_ftr_list_c[113];
extern u16 mSP_carpet_list_a[16], mSP_carpet_list_b[16], mSP_carpet_list_c[16];

namespace {

constexpr u16 ELLA = 0xE001, BOB = 0xE002;
constexpr u32 OPEN_QUEST_FLAG = 0x20000012;
// The shop's goods the jobs draw from: one piece of furniture, one carpet.
constexpr u16 FURNITURE = 0x1004, CARPET = 0x2605;

std::vector<Msg> errand_messages() {
    std::vector<Msg> m;
    // The job's start and the end talks that go straight on to the next job.
    for (int n : {2043, 2050, 2060, 2066, 2067, 2072, 2059, 2074}) m.push_back({n, {text("job"), code("END")}});
    // The clothes job's end goes on to the planting in the same talk.
    m.push_back({2036, {text("done"), code("CONTINUE")}});
    m.push_back({2038, {text("plant"), code("END")}});
    // The end of the furniture job asks a question, answered by its order
    // value; the town map and the next job follow in the same talk.
    m.push_back({2049, {text("done? "), order(4, 9, 1), text("map"), code("CONTINUE")}});
    return m;
}

class FirstJobErrands : public SpecialNpcScene {
protected:
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        messages_ = errand_messages();
        SpecialNpcScene::SetUp();
        if (HasFatalFailure()) return;
        whole_player_at(0.0f, 0.0f);
        add_special(aNRG2_PROFILE_ID, aNRG2_NPC_ID, actor_profile_103);
        goods_.keep(mSP_ftr_list_a, mSP_ftr_list_b, mSP_ftr_list_c, mSP_carpet_list_a, mSP_carpet_list_b,
                    mSP_carpet_list_c);
        for (u16* list : {mSP_ftr_list_a, mSP_ftr_list_b, mSP_ftr_list_c}) list[0] = FURNITURE, list[1] = 0;
        for (u16* list : {mSP_carpet_list_a, mSP_carpet_list_b, mSP_carpet_list_c}) list[0] = CARPET, list[1] = 0;
        Animal_info* animals = Save_Get(animals);
        kept_.assign(animals, animals + ANIMAL_NUM_MAX);
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) animals[i] = Animal_info{};
        // One villager in town, who does not know the player yet.
        Animal_info& ella = animals[0];
        ella.id.npc_id = ELLA;
        ella.id.land_id = Save_Get(land_id);
        std::memcpy(ella.id.land_name, Save_Get(land_name), LAND_NAME_LEN);
        std::memcpy(ella.id.name, "ELLA  ", 6);
        ella.id.looks = 2;
        ella.home_block_x = 2;
        ella.home_block_z = 3;
        // A second one: a job names a villager other than the last two
        // it named.
        Animal_info& bob = animals[1];
        bob.id = ella.id;
        bob.id.npc_id = BOB;
        std::memcpy(bob.id.name, "BOB   ", 6);
        bob.id.looks = 4;
        bob.home_block_x = 4;
        bob.home_block_z = 1;

        common_data.player_no = 0;
        common_data.now_private = &priv();
        mPr_ClearPrivateInfo(&priv());
        priv().personal_id.player_id = 0xF000;
        std::memcpy(priv().personal_id.player_name, "ANNA  ", 6);
        priv().personal_id.land_id = Save_Get(land_id);
        std::memcpy(priv().personal_id.land_name, Save_Get(land_name), LAND_NAME_LEN);
        priv().cloth = aNRG2_WORK_CLOTH;
        for (Quest_errand& e : priv().errand) mQst_ClearErrand(&e, 1);
        mQst_SetFirstJobStart(&priv().errand[0]);
        common_data.guide2_met = 1;
        common_data.map_owned = 0;
        mEv_SetFirstJob();
        // Her house, bought on arrival: the town's first save waits only
        // for a villager she has met.
        const s32 house = mHS_get_arrange_idx(0);
        if (house >= 0 && house <= 3) Save_Get(homes)[house].personal_id = priv().personal_id;

        mgr_ = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        aQMgr_actor_ct(&mgr_->actor, play());
        villager_ = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
        villager_->actor.part = ACTOR_PART_NPC;
        villager_->actor.fg_name = ELLA;
        villager_->animal_info = &ella;
    }
    void TearDown() override {
        if (mgr_ != nullptr) {
            aQMgr_actor_dt(&mgr_->actor, play());
            std::free(mgr_);
        }
        std::free(villager_);
        mEv_UnSetFirstJob();
        mEv_EventOFF(OPEN_QUEST_FLAG);
        mEv_EventOFF(mEv_FLAG_FIRST_JOB_DONE);
        common_data.payment_kind = 0;
        common_data.guide2_met = 0;
        std::memset(&priv(), 0, sizeof(Private_info));
        if (!kept_.empty()) std::copy(kept_.begin(), kept_.end(), Save_Get(animals));
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
        SpecialNpcScene::TearDown();
    }
    Private_info& priv() { return Save_Get(private_info)[0]; }
    Quest_errand& job() { return priv().errand[0]; }
    Animal_info& ella() { return Save_Get(animals)[0]; }

    // A talk with the shop owner from the first A to the window's end; the
    // message it opened with.
    s32 talk_to_guide(s32 frames_after = 0) {
        Npc_actor* n = spawn(aNRG2_PROFILE_ID, aNRG2_NPC_ID);
        EXPECT_NE(n, nullptr);
        if (n == nullptr) return -1;
        frame();
        s32 shown = -1;
        if (until([&] { return n->talk_state != 0; }, 10, BUTTON_A)) {
            mDemo_Set_SpeakerAble();
            if (until([&] { return mMsg_Get_msg_num(w_) != -1; }, 80)) shown = mMsg_Get_msg_num(w_);
            EXPECT_TRUE(talk_through());
        }
        for (s32 i = 0; i < frames_after; i++) frame();
        Actor_info_delete(info(), &n->actor, play());
        frame();
        mMsg_request_main_forceoff();
        return shown;
    }

    // The quest manager's frames of a talk with the villager: its waiting frame
    // (the registry rebuilt from the records), then the talk chosen.
    void begin_villager_talk() {
        *mgr_->client = nullptr;
        *mgr_->mode = aQMgr_MODE_WAIT;
        aQMgr_actor_move_main(&mgr_->actor, play());
        // The talk demo's set-up: her greeting, which makes her remember
        // a player she meets for the first time.
        aQMgr_set_talk_info(&villager_->actor);
        *mgr_->client = &villager_->actor;
        *mgr_->mode = aQMgr_MODE_SELECT_TALK;
        aQMgr_actor_move_main(&mgr_->actor, play());
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
    }
    // Her talk is over (no talk demo with her any more): the manager's
    // next frame ends it and the one after goes back to waiting.
    void end_villager_talk() {
        aQMgr_actor_move_main(&mgr_->actor, play());
        EXPECT_EQ(*mgr_->mode, aQMgr_MODE_TALK_FIN);
        EXPECT_EQ(aQMgr_actor_talk_check(&villager_->actor), 1);
    }
    // One step of the talk once its wait was met, as the manager's talk
    // frame runs it (a change of talk kind first), with the player's answer.
    void step(s32 answer = -1) {
        mChoice_Get_base_window_p()->chose_num = answer;
        aQMgr_actor_change_talk_init_ovl(mgr_);
        scripted_rand::Script zeros(std::vector<f32>{});
        aQMgr_talk_init(mgr_);
    }
    // The player picks the pocket in the inventory the step opened and
    // closes it: the item leaves the pocket for the villager's hand.
    void hand_from_pocket(s32 slot) {
        Submenu& sm = play()->submenu;
        sm.selected_list[0].item = priv().pockets[slot];
        sm.selected_list[0].slot = (u8)slot;
        sm.selected_count = 1;
        sm.selected_items = sm.selected_list;
        sm.open_flag = 0;
        mPr_SetPossessionItem(&priv(), slot, 0, 0);
        EXPECT_EQ(aQMgr_talk_sub(mgr_), 1) << "the hand-over's wait reads the item";
        EXPECT_EQ(mgr_->handed_item, sm.selected_list[0].item);
    }
    s32 pocket_with(u16 item, u8 cond) const {
        const Private_info& p = const_cast<FirstJobErrands*>(this)->priv();
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++)
            if (p.pockets[i] == item && p.pocket_cond[i] == cond) return i;
        return -1;
    }

    pi_test::KeptObjects goods_;
    std::vector<Animal_info> kept_;
    Quest_manager_actor* mgr_ = nullptr;
    Npc_actor* villager_ = nullptr;
};

}  // namespace

// Furniture, carpet and axe: each job given by the shop owner is offered by
// its villager, handed over, and ended by the shop owner's next talk, which
// gives the next job of the chain.
TEST_F(FirstJobErrands, DeliveryJobsRunThroughTheVillagersTalk) {
    const struct {
        s32 job;
        s32 start_msg;      // the shop owner's talk that gives it
        u16 item;
        bool letter;        // the villager shows the player's letter first
        s32 end_msg;        // the shop owner's talk once it is done
        s32 next_job;
    } cases[] = {
        {3, 2043, FURNITURE, false, 2049, 4},
        {5, 2060, CARPET, false, 2066, 6},
        {6, 2067, aNRG2_AXE, true, 2072, 7},
    };
    EXPECT_EQ(mCD_PC_FirstSaveDue(), 0) << "no villager met yet";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        std::memset(priv().pockets, 0, sizeof(priv().pockets));
        std::memset(priv().pocket_cond, 0, sizeof(priv().pocket_cond));
        mQst_SetFirstJobStart(&job());
        if (c.job == 6) {
            // Job 6 takes the axe to whoever got the letter of job 4; that
            // villager keeps the letter.
            job().chain_id[1] = ella().id;
            ella().memory[0].player = priv().personal_id;
            ella().memory[0].flags |= 1;
        }
        aNRG2_setup_job(c.job - 1);

        // At the shop: the job and its item, carried as the job's item.
        EXPECT_EQ(talk_to_guide(), c.start_msg);
        ASSERT_EQ(aNRG2_job(), c.job);
        ASSERT_EQ(aNRG2_job_state(), 2) << "under way";
        const s32 named = mNpc_SearchAnimalPersonalID(&job().target);
        ASSERT_GE(named, 0) << "the job names a villager of the town";
        if (c.job == 6) { EXPECT_EQ(named, 0) << "the axe goes to the letter's recipient"; }
        // She walks to that villager's house and talks to it.
        villager_->actor.fg_name = job().target.npc_id;
        villager_->animal_info = &Save_Get(animals)[named];
        const u16 item = job().item;
        EXPECT_EQ(item, c.item);
        s32 slot = pocket_with(item, 2);
        ASSERT_GE(slot, 0) << "in the pockets as the job's item";
        if (c.job == 5) {
            // She moves it to her last pocket on the way: the villager's talk
            // finds it there.
            const s32 last = mPr_POCKETS_NUM - 1;
            ASSERT_NE(slot, last);
            mPr_SetPossessionItem(&priv(), last, item, 2);
            mPr_SetPossessionItem(&priv(), slot, 0, 0);
            slot = last;
        }
        // From the carpet on, villagers' own errands are open to her.
        EXPECT_EQ(mEv_CheckEvent(OPEN_QUEST_FLAG) != 0, c.job >= 5);

        // At the villager's: its talk is the first-job talk, the job offered first.
        begin_villager_talk();
        step();
        // With the errands open (from the carpet on) she starts a quest
        // talk, which hands over to the first-job talk.
        if (mgr_->next_talk_kind == aQMgr_TALK_KIND_FIRST_JOB) step();
        EXPECT_EQ(mgr_->talk_kind, aQMgr_TALK_KIND_FIRST_JOB);
        EXPECT_GE(mNpc_GetFriendAnimalNum(&priv().personal_id), 1) << "the villager remembers her";
        EXPECT_EQ(mCD_PC_FirstSaveDue(), 1) << "the town's first save is due";
        ASSERT_EQ(mgr_->talk_step, 2) << "the job is offered";
        EXPECT_EQ(mgr_->choice_msg[0], 104);
        EXPECT_EQ(mgr_->work.item_idx, slot);
        step(0);  // the job
        step();   // the inventory opens on the job's item
        EXPECT_EQ(play()->submenu.menu_kind, 1);
        EXPECT_EQ(play()->submenu.param2, slot);
        hand_from_pocket(slot);
        step();
        EXPECT_EQ(mgr_->talk_step, 6) << "she has it";
        EXPECT_EQ(mQst_progress(&job().info), 2) << "not done before she has put it away";
        step();  // she puts it away
        if (c.letter) {
            EXPECT_EQ(mgr_->talk_step, 5);
            for (s32 i = 0; i < 4; i++) step();  // the button, the window away, her letter, the thanks
            EXPECT_EQ(play()->submenu.menu_kind, 12) << "her letter was shown";
            EXPECT_EQ(priv().pockets[slot], 0) << "the axe stays with her";
        } else {
            EXPECT_EQ(mgr_->talk_step, 7);
            step();  // her thanks
            // What she hands back lies in the pocket as an ordinary item.
            EXPECT_EQ(priv().pockets[slot], item);
            EXPECT_EQ(priv().pocket_cond[slot], 0);
        }
        EXPECT_EQ(aNRG2_job_state(), 0) << "done";
        EXPECT_EQ(job().target.npc_id, 0);
        end_villager_talk();
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
        mMsg_request_main_forceoff();

        // Back at the shop: the job ends and the next is given at once.
        EXPECT_EQ(talk_to_guide(), c.end_msg);
        EXPECT_EQ(aNRG2_job(), c.next_job);
        EXPECT_EQ(aNRG2_job_state(), 2) << "the next job starts in the same talk";
        if (c.job == 3) { EXPECT_EQ(common_data.map_owned, 1) << "the town map after the furniture"; }
    }
}

// The letter job: the villager it names offers no hand-over (the letter goes
// by post); once the letter lies in that villager's memory, the manager's
// waiting frame marks the job done and the shop owner gives the carpet.
TEST_F(FirstJobErrands, LetterJobEndsWhenTheLetterArrives) {
    // Under way (2), or the letter already written and sent (3).
    for (u8 sent : {2, 3}) {
        SCOPED_TRACE(sent);
        for (s32 i = 0; i < 2; i++)
            for (Animal_memory& m : Save_Get(animals)[i].memory) m.flags &= ~1;
        mQst_SetFirstJobStart(&job());
        aNRG2_setup_job(3);
        EXPECT_EQ(talk_to_guide(), 2050);
        ASSERT_EQ(aNRG2_job(), 4);
        ASSERT_EQ(aNRG2_job_state(), 2);
        EXPECT_GE(pocket_with(aNRG2_PAPER, 0), 0) << "paper to write on";
        const s32 named = mNpc_SearchAnimalPersonalID(&job().target);
        ASSERT_GE(named, 0);
        Animal_info& to = Save_Get(animals)[named];
        EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&job().chain_id[1], &to.id)) << "kept for the axe";
        const s32 mem = mNpc_GetAnimalMemoryIdx(&priv().personal_id, to.memory, ANIMAL_MEMORY_NUM);
        ASSERT_GE(mem, 0) << "the villager knows whom the letter comes from";

        villager_->actor.fg_name = to.id.npc_id;
        villager_->animal_info = &to;
        begin_villager_talk();
        step();
        EXPECT_EQ(mgr_->talk_kind, aQMgr_TALK_KIND_FIRST_JOB);
        EXPECT_EQ(mgr_->talk_step, 1) << "chat or stop only";
        EXPECT_EQ(mgr_->choice_num, 2);
        end_villager_talk();
        EXPECT_EQ(aNRG2_job_state(), 2) << "not before the letter is there";
        mQst_set_progress(&job().info, sent);
        aQMgr_actor_move_main(&mgr_->actor, play());
        EXPECT_EQ(aNRG2_job_state(), sent) << "a waiting frame without the letter";

        // The post brings the letter; the next waiting frame sees it.
        to.memory[mem].flags |= 1;
        aQMgr_actor_move_main(&mgr_->actor, play());
        EXPECT_EQ(aNRG2_job_state(), 0);

        EXPECT_EQ(talk_to_guide(), 2059);
        EXPECT_EQ(aNRG2_job(), 5);
        EXPECT_GE(pocket_with(CARPET, 2), 0) << "the carpet to deliver";
        EXPECT_NE(mEv_CheckEvent(OPEN_QUEST_FLAG), 0);
        mEv_EventOFF(OPEN_QUEST_FLAG);
        std::memset(priv().pockets, 0, sizeof(priv().pockets));
        std::memset(priv().pocket_cond, 0, sizeof(priv().pocket_cond));
    }
}

// The last job's end: the shop owner's talk ends the chain, the arrival's
// demo actor ends the first job (its record and flag cleared, the errands'
// end and the payment noted), and villagers talk as to anyone after it.
TEST_F(FirstJobErrands, TheLastJobEndsTheFirstJob) {
    Actor_profile* p = add_profile(aID_PROFILE_ID, ACTOR_PART_CONTROL, actor_profile_91.flags,
                                   actor_profile_91.class_size);
    *p = actor_profile_91;
    ASSERT_NE(make(aID_PROFILE_ID), nullptr);
    frame();
    aNRG2_setup_job(6);  // the notice board
    mQst_set_progress(&job().info, 0);
    common_data.payment_kind = 0;

    EXPECT_EQ(talk_to_guide(3), 2074);
    EXPECT_EQ(mEv_CheckFirstJob(), 0);
    EXPECT_TRUE(mQst_CheckFreeQuest(&job().info)) << "the job record cleared";
    EXPECT_NE(mEv_CheckEvent(mEv_FLAG_FIRST_JOB_DONE + 0), 0);
    EXPECT_EQ(common_data.payment_kind, 1);
    EXPECT_EQ(Actor_info_name_search(info(), aID_PROFILE_ID, ACTOR_PART_CONTROL), nullptr) << "its work is done";

    begin_villager_talk();
    EXPECT_EQ(mgr_->talk_kind, aQMgr_TALK_KIND_QUEST);
    end_villager_talk();
}

// The first job, the work clothes: once she wears them the quest manager's
// waiting frame marks the job done, and the shop owner's next talk ends it
// and goes on to the planting, the window ending on its last line.
TEST_F(FirstJobErrands, ClothesJobEndsOnToThePlanting) {
    priv().cloth = 0x2408;
    aNRG2_setup_job(0);
    mPr_SetFreePossessionItem(&priv(), aNRG2_WORK_CLOTH, 0);
    mQst_SetFirstJobChangeCloth(&job(), aNRG2_WORK_CLOTH);
    *mgr_->client = nullptr;
    *mgr_->mode = aQMgr_MODE_WAIT;
    aQMgr_actor_move_main(&mgr_->actor, play());
    EXPECT_EQ(aNRG2_job_state(), 2) << "not worn yet";
    priv().cloth = aNRG2_WORK_CLOTH;
    priv().pockets[0] = 0x2408;  // what she wore before
    *mgr_->client = nullptr;
    *mgr_->mode = aQMgr_MODE_WAIT;
    aQMgr_actor_move_main(&mgr_->actor, play());
    ASSERT_EQ(aNRG2_job_state(), 0) << "worn: done";
    EXPECT_EQ(talk_to_guide(), 2036);
    EXPECT_EQ(aNRG2_job(), 2);
    EXPECT_EQ(aNRG2_job_state(), 2);
    s32 seeds = 0;
    for (u16 item : priv().pockets) seeds += (item >> 8) == 0x29;
    EXPECT_EQ(seeds, 10) << "seven seeds and three saplings";
}
