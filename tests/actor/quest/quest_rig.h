// The conversation rig of the quest talks: a quest manager on the real
// message and choice windows, two villagers with fake NPC actors, and steps
// run as the talk engine runs them once each wait is met (the player's answer
// put into the choice window, the handed item into the manager).
#pragma once
#include "records_fixture.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/brevik.h"
#include "message/m_msg.h"
#include "villagers/m_npc.h"
#include "villagers/m_quest_reserve.h"
#include "scripted_rand.h"

#include <cstdlib>
#include <vector>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace quest_rig {

class QuestRig : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        common_data.player_no = 0;
        common_data.money_power = 0;
        lbRTC_time& t = common_data.time.now_time;
        t.year = 2002;
        t.month = 11;
        t.day = 29;
        t.hour = 12;
        t.min = 0;
        t.sec = 0;
        ann = &villager(0, 0xE001, "Ann   ", 2, 2);
        ann->id.looks = 2;
        bob = &villager(1, 0xE002, "Bob   ", 4, 4);
        bob->id.looks = 1;
        villager(2, 0xE003, "Cat   ", 3, 3);
        remember(ann);
        remember(bob);
        mQst_InitReserveAll();
        clip_clear();
        brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
        mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        aQMgr_actor_ct(&mgr->actor, nullptr);
        mDemo_Init(nullptr);
        for (auto& n : npc) {
            n = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
            n->actor.part = ACTOR_PART_NPC;
        }
        npc[0]->actor.fg_name = 0xE001;
        npc[0]->animal_info = ann;
        npc[1]->actor.fg_name = 0xE002;
        npc[1]->animal_info = bob;
    }
    void TearDown() override {
        aQMgr_actor_dt(&mgr->actor, nullptr);
        std::free(mgr);
        for (Npc_actor* n : npc) std::free(n);
        brevik_CleanupArena();
        mDemo_Init(nullptr);
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
        RecordsTest::TearDown();
    }
    void remember(Animal_info* a) {
        a->memory[0].player = me->personal_id;
        a->memory[0].friendship = 20;
    }
    s32 friendship_of(const Animal_info* a) const { return a->memory[0].friendship; }

    // A new talk with the villager: the registry rebuilt, the quest talk at
    // its first step.
    void talk_to(s32 which) {
        *mgr->client = &npc[which]->actor;
        aQMgr_talk_common_proc(mgr, 3);
        aQMgr_actor_clear_regist(mgr->regist, aQMgr_REGIST_NUM);
        mgr->regist_num = 0;
        aQMgr_actor_init_quest(mgr);
        mgr->talk_kind = aQMgr_TALK_KIND_QUEST;
        aQMgr_talk_common_proc(mgr, 8);
        mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
    }
    // The wait was met: the step runs, with the player's answer if any.
    // Unscripted draws are 0: every message shows its first variant.
    void step(s32 answer = -1) {
        mChoice_Get_base_window_p()->chose_num = answer;
        if (scripted_rand::armed) {
            aQMgr_talk_init(mgr);
            return;
        }
        scripted_rand::Script zeros(std::vector<f32>{});
        aQMgr_talk_init(mgr);
    }
    s32 continue_msg() { return mMsg_Get_base_window_p()->continue_msg_num; }
    void fill_pockets(s32 from, s32 to, u16 item = 0x1000) {
        for (s32 i = from; i < to; i++) me->pockets[i] = item;
    }

    std::vector<u8> heap = std::vector<u8>(0x10000);
    Quest_manager_actor* mgr = nullptr;
    Private_info* me = nullptr;
    Animal_info* ann = nullptr;
    Animal_info* bob = nullptr;
    Npc_actor* npc[2] = {};
};

inline Quest_info* open_quest(Quest_info* q, u8 type, u8 kind, u8 progress) {
    mQst_set_type(q, type);
    mQst_set_kind(q, kind);
    mQst_set_progress(q, progress);
    return q;
}

}  // namespace quest_rig
