// The quest manager actor: its clip, its modes, the talk set-up the demo
// manager calls, and the end of a talk written into the villager's memory.
#include "ac_quest_manager.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "save/m_land.h"
#include "services/m_debug.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_talk_info.h"
#include "villagers/m_town_tune.h"
#include "pc_main.h"

#include <cstdio>
#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

// Runs a conversation as a small state machine whose mode, client, memory and greeting flag live
// in module statics, shared by the clip operations and the actor. A villager polls the request
// operation until the demo manager grants the talk and the set-up has recorded it as client; the
// start operation then picks a mode. The actor's per-frame move acts on that mode, drives the talk
// steps and writes the villager's memory once the demo has ended. The check operation must then be
// called by the same villager to return the mode to waiting, since no new talk is accepted before
// that.
Actor* l_client_p;
u8 l_quest_manager_mode;
// Points into the client's own memory array, not at a copy; null when the client has no memory of
// the player.
Animal_memory* l_quest_memory_p;
// Set near the end of construction and cleared on destruction, so the clip operations test it
// before touching the actor.
Quest_manager_actor* l_quest_actor_p;
s32 l_quest_manager_hello;

enum : u16 { NAME_KAMAKURA = 0xD05E, NAME_SUMMERCAMP = 0xD08F };
// Base of a per-player event number: player_no 2 tests 0x20000014.
constexpr u32 FIRST_JOB_OPEN_QUEST = 0x20000012;

Npc_clip* npc_clip() { return static_cast<Npc_clip*>(CLIP(CLIP_NPC)); }

// The top four bits give the class of a name: 0xE012 >> 12 is 0xE and passes, while 0xD05E gives
// 0xD and does not.
bool is_villager_name(u16 name) { return (name >> 12) == 0xE; }

bool is_island(const Animal_info* a) { return a != nullptr && mNpc_CheckIslandAnimalID(&a->id); }

// Null while no player is loaded; callers test for it before searching memories.
const Personal_id* now_player() {
    return common_data.now_private != nullptr ? &common_data.now_private->personal_id : nullptr;
}

// A quest record names the villager when it is open and either id is its.
bool quest_names(const Quest_delivery& d, const Animal_personal_id* id) {
    if (mQst_CheckFreeQuest(&d.info)) return false;
    return mNpc_CheckCmpAnimalPersonalID(&d.target, id) || mNpc_CheckCmpAnimalPersonalID(&d.client, id);
}

// Looks through the lost quest first, then the deliveries, and stops at the first open record
// naming this villager as target or client.
bool aQMgr_check_quest_target(const Animal_personal_id* id) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return false;
    if (quest_names(p->lost_quest, id)) return true;
    for (const Quest_delivery& d : p->delivery) {
        if (quest_names(d, id)) return true;
    }
    return false;
}

// Starts a talk whose step is already known from the mode, so the choice of talk kind is skipped
// and the talk is initialised in the same frame.
void talk_start_common(Quest_manager_actor* m, s32 step) {
    aQMgr_clear_talk_wait_info(&m->wait);
    *m->mode = aQMgr_MODE_TALK;
    m->talk_step = static_cast<u8>(step);
    m->talk_kind = aQMgr_TALK_KIND_NORMAL;
    aQMgr_talk_common_proc(m, 8);
    aQMgr_talk_init(m);
}

// Upkeep shared by the waiting and finished modes. The registry is emptied only after the quest
// move has run, so its entries do not carry over to the next frame.
void move_wait(Quest_manager_actor* m) {
    aQMgr_actor_init_quest(m);
    aQMgr_actor_regist_quest_move(m);
    aQMgr_actor_clear_regist(m->regist, aQMgr_REGIST_NUM);
    m->regist_idx = -1;
    m->regist_num = 0;
}

void aQMgr_actor_move_wait(Quest_manager_actor* m) {
    move_wait(m);
    // Runs only while waiting; the finished mode does the quest upkeep without it.
    mNpc_TalkInfoMove();
}

void aQMgr_actor_move_talk_fin(Quest_manager_actor* m) { move_wait(m); }

// Chooses between the quest and first-job kinds, then enters the talk mode. It does not initialise
// the talk itself; aQMgr_move_talk does so when aQMgr_talk_sub returns 1.
void aQMgr_select_talk(Quest_manager_actor* m) {
    aQMgr_actor_init_quest(m);
    aQMgr_clear_talk_wait_info(&m->wait);
    const Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    u8 kind;
    // Island villagers get the quest kind whatever the first-job state. So does any client when
    // the land check returns zero and this player's open-quest event is set; only otherwise does
    // the first-job check decide.
    if (is_island(a) ||
        (!mLd_PlayerManKindCheck() && mEv_CheckEvent(FIRST_JOB_OPEN_QUEST + common_data.player_no))) {
        kind = aQMgr_TALK_KIND_QUEST;
    } else {
        kind = mEv_CheckFirstJob() ? aQMgr_TALK_KIND_FIRST_JOB : aQMgr_TALK_KIND_QUEST;
    }
    m->talk_kind = kind;
    *m->mode = aQMgr_MODE_TALK;
    aQMgr_talk_common_proc(m, 8);
}

// The talk is over: what the villager remembers of it, and its impatience.
void talk_end(Quest_manager_actor* m) {
    aQMgr_talk_common_proc(m, 3);
    *m->mode = aQMgr_MODE_TALK_FIN;
    // Dropped here as well as in talk start, because a talk that took another branch leaves the
    // flag standing.
    m->aitekara = 0;
    aQMgr_clear_talk_init_ovl(m);

    Actor* client = *m->client;
    Animal_info* a = mNpc_NpcAnimalInfo(client);
    // The mode has already moved on, so a client without a villager record still finishes its talk
    // and merely leaves nothing behind.
    if (a == nullptr) return;
    const bool island = is_island(a);
    const Personal_id* player = now_player();
    const s32 idx = player != nullptr ? mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM) : -1;
    // Without a memory of this player nothing is recorded, yet the talk-end call below still runs.
    if (idx >= 0) {
        Animal_memory& mem = a->memory[idx];
        lbRTC_TimeCopy(&mem.last_talk, &common_data.time.now_time);
        // An island villager's memory keeps its previous land name and id; the time above and the
        // tune below are written for both sorts.
        if (!island) {
            std::memcpy(mem.talk_land_name, Save_Get(land_name), LAND_NAME_LEN);
            mem.talk_land_id = Save_Get(land_id);
        }
        mem.talk_land_tune = Save_Get(town_tune);
    }
    // The island villager uses the fixed index 15 instead of a search by id.
    const s32 index = island ? 15 : mNpc_SearchAnimalPersonalID(&a->id);
    mNpc_TalkEndMove(index, a->id.looks);
}

void aQMgr_move_talk(Quest_manager_actor* m) {
    Actor* client = *m->client;
    // Steps run only while the demo manager names the client as the talking actor. Before or after
    // that the function just waits for the demo to end.
    if (mDemo_Get_talk_actor() == client) {
        aQMgr_actor_change_talk_init_ovl(m);
        const s32 go = aQMgr_talk_sub(m);
        // Cleared after the step has run and before any new initialisation, so the order value
        // does not last into the next frame.
        mDemo_Set_OrderValue(9, 0, 0);
        if (go == 1) aQMgr_talk_init(m);
        aQMgr_talk_clear_talk_order(&m->order);
    }
    // The talk counts as over only when no talk demo for this client remains; until then the mode
    // stays unchanged.
    if (mDemo_CheckDemo() && mDemo_Check(mDemo_TYPE_TALK, client)) return;
    talk_end(m);
}

// Handles one mode per frame. The greeting and plain variants differ only in the step they start
// from, for example 8 against 9.
void move_proc(Quest_manager_actor* m, u8 mode) {
    switch (mode) {
        case aQMgr_MODE_WAIT: aQMgr_actor_move_wait(m); break;
        case aQMgr_MODE_SELECT_TALK: aQMgr_select_talk(m); break;
        case aQMgr_MODE_TALK: aQMgr_move_talk(m); break;
        case aQMgr_MODE_TALK_FIN: aQMgr_actor_move_talk_fin(m); break;
        case aQMgr_MODE_KAMAKURA_HELLO: talk_start_common(m, 8); break;
        case aQMgr_MODE_KAMAKURA: talk_start_common(m, 9); break;
        case aQMgr_MODE_GROUP_HELLO: talk_start_common(m, 10); break;
        case aQMgr_MODE_GROUP: talk_start_common(m, 11); break;
        case aQMgr_MODE_SUMMERCAMP_HELLO: talk_start_common(m, 13); break;
        case aQMgr_MODE_SUMMERCAMP: talk_start_common(m, 14); break;
        case aQMgr_MODE_AITEKARA: talk_start_common(m, 15); break;
        default: break;
    }
}

}  // namespace

Actor* aQMgr_get_client(void) { return l_client_p; }
u8 aQMgr_get_mode(void) { return l_quest_manager_mode; }
s32 aQMgr_get_hello(void) { return l_quest_manager_hello; }
Quest_manager_actor* aQMgr_get_actor(void) { return l_quest_actor_p; }

// ---- clip operations ---------------------------------------------------------

s32 aQMgr_actor_talk_request(Actor* villager) {
    // A new talk can be asked for only in the waiting mode, so one conversation must be finished
    // and checked before the next.
    if (villager == nullptr || l_quest_manager_mode != aQMgr_MODE_WAIT) return 0;
    // Meant to be polled: while the demo is not yet this villager's, the request is repeated and 0
    // returned. The set-up function goes along as a callback.
    if (!mDemo_Check(mDemo_TYPE_TALK, villager)) {
        mDemo_Request(mDemo_TYPE_TALK, villager, aQMgr_set_talk_info);
        return 0;
    }
    // Gives 1 only between the demo being granted and talk start marking it listenable.
    return mDemo_Check_ListenAble() ? 0 : 1;
}

s32 aQMgr_actor_talk_start(Actor* villager) {
    if (villager == nullptr || l_quest_manager_mode != aQMgr_MODE_WAIT) return 0;
    if (!mDemo_Check(mDemo_TYPE_TALK, villager) || mDemo_Check_ListenAble() || !mDemo_Check_SpeakerAble()) return 0;
    // The client is filled in by aQMgr_set_talk_info, so a villager whose set-up has not run
    // cannot start.
    if (villager != l_client_p || l_quest_actor_p == nullptr) return 0;
    // From here both the request and a second start for this demo return 0.
    mDemo_Set_ListenAble();
    // Read once, before the branches. Special names are tested first, then group talk, then
    // aitekara, and the first match wins; the last two modes make no use of the greeting flag.
    const bool hello = l_quest_manager_hello == 1;
    Npc_clip* clip = npc_clip();
    if (villager->fg_name == NAME_KAMAKURA) {
        l_quest_manager_mode = hello ? aQMgr_MODE_KAMAKURA_HELLO : aQMgr_MODE_KAMAKURA;
    } else if (villager->fg_name == NAME_SUMMERCAMP) {
        if (hello) {
            l_quest_manager_mode = aQMgr_MODE_SUMMERCAMP_HELLO;
            common_data.summercamp_met = 1;
        } else {
            l_quest_manager_mode = aQMgr_MODE_SUMMERCAMP;
        }
    } else if (clip != nullptr && clip->chk_group_talk != nullptr && clip->chk_group_talk(villager)) {
        l_quest_manager_mode = hello ? aQMgr_MODE_GROUP_HELLO : aQMgr_MODE_GROUP;
    } else if (l_quest_actor_p->aitekara == 1) {
        l_quest_manager_mode = aQMgr_MODE_AITEKARA;
        // Used up by this start, so the following talk does not take this branch again.
        l_quest_actor_p->aitekara = 0;
    } else {
        l_quest_manager_mode = aQMgr_MODE_SELECT_TALK;
    }
    // Comes after the set-up, which may have just created the memory this looks up.
    aQMgr_actor_set_memory(villager);
    mMld_ActorMakeMelody(villager);
    return 1;
}

s32 aQMgr_actor_talk_check(Actor* villager) {
    // Only the client may close the talk, and only after talk_end has set the finished mode.
    if (villager == nullptr || villager != l_client_p || l_quest_manager_mode != aQMgr_MODE_TALK_FIN) return 0;
    // The demo manager may still name the villager as talking; releasing the client waits until it
    // no longer does.
    if (mDemo_Get_talk_actor() == villager) return 0;
    l_client_p = nullptr;
    l_quest_manager_mode = aQMgr_MODE_WAIT;
    return 1;
}

// Writes a name for the given looks and keeps the matching index as the partner for a later
// aQMgr_actor_add_relation. A failed lookup leaves the earlier partner in place.
s32 aQMgr_actor_looks2name(u8* name, u8 looks) {
    if (name == nullptr || l_quest_actor_p == nullptr) return 0;
    const s32 idx = mNpc_GetLooks2Name_idx(name, looks);
    if (idx < 0) return 0;
    l_quest_actor_p->relation_partner = idx;
    return 1;
}

// The same contract as aQMgr_actor_looks2name, with the race as the key; both share
// relation_partner, so the later successful lookup wins.
s32 aQMgr_actor_race2name(u8* name, u8 race) {
    if (name == nullptr || l_quest_actor_p == nullptr) return 0;
    const s32 idx = mNpc_GetRace2Name_idx(name, race);
    if (idx < 0) return 0;
    l_quest_actor_p->relation_partner = idx;
    return 1;
}

s32 aQMgr_actor_add_relation(Actor* speaker, s32 amount) {
    if (speaker == nullptr || l_quest_actor_p == nullptr) return 0;
    const s32 partner = l_quest_actor_p->relation_partner;
    Animal_info* a = mNpc_NpcAnimalInfo(speaker);
    // The partner starts at -1, so a call before any successful lookup returns 0 instead of
    // indexing the saved villagers.
    if (a == nullptr || partner < 0 || partner >= ANIMAL_NUM_MAX) return 0;
    return mNpc_AddRelationPoint(a, &Save_Get(animals)[partner], amount);
}

// ---- talk set-up ---------------------------------------------------------------

void aQMgr_actor_force_set_memory(Animal_info* a) {
    const Personal_id* player = now_player();
    // Island villagers and free records never get a forced memory.
    if (a == nullptr || player == nullptr || mNpc_CheckFreeAnimalInfo(a) || is_island(a)) return;
    if (mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM) >= 0) return;
    // Only a villager named in one of the player's open quests is given one; others stay strangers
    // and keep their first-meeting greeting.
    if (!aQMgr_check_quest_target(&a->id)) return;
    const s32 slot = mNpc_ForceGetFreeAnimalMemoryIdx(&a->id, a->memory, ANIMAL_MEMORY_NUM);
    if (slot < 0) return;
    mNpc_SetAnimalMemory(player, &a->id, &a->memory[slot]);
    // Sets the new memory's last talk one day back; talk_end later overwrites it with the current
    // time.
    lbRTC_Sub_DD(&a->memory[slot].last_talk, 1);
}

void aQMgr_relation_add_random(void) {
    // Two of the four entries are 0, so about half the draws change nothing and the rest move the
    // relation one point up or down.
    static const s32 add_tbl[4] = {0, 0, 1, -1};
    Animal_info* a = mNpc_GetOtherAnimalPersonalID(nullptr, 0);
    // The first pick is passed as the id to leave out, so that two different villagers are paired.
    Animal_info* b = mNpc_GetOtherAnimalPersonalID(a != nullptr ? &a->id : nullptr, a != nullptr ? 1 : 0);
    if (a == nullptr || b == nullptr) return;
    // A draw of 0.6 gives 2.4, cut to 2, which selects +1. The remainder keeps the index inside
    // the table even for a draw of exactly 1.
    const s32 r = static_cast<s32>(fqrand() * 4.0f) % 4;
    mNpc_AddRelationPoint_id(&a->id, &b->id, add_tbl[r]);
}

void aQMgr_set_talk_info(Actor* villager) {
    // Stored before the null test, so a null villager clears the client.
    l_client_p = villager;
    if (villager == nullptr) return;
    Npc_actor* npc = mNpc_NpcActor(villager);
    Actor* partner = nullptr;
    // A partner is registered only when both names are in the 0xE class; otherwise the list gets
    // the villager with a null partner.
    if (npc != nullptr && is_villager_name(villager->fg_name) && npc->partner != nullptr &&
        is_villager_name(npc->partner->fg_name)) {
        partner = npc->partner;
    }
    Npc_clip* clip = npc_clip();
    if (clip != nullptr && clip->regist_talk_actor_list != nullptr) clip->regist_talk_actor_list(villager, partner);

    Animal_info* a = mNpc_NpcAnimalInfo(villager);
    // Must precede the greeting choice: once the memory exists, aQMgr_take_hello_flag returns 0
    // and the villager no longer counts as meeting the player for the first time.
    aQMgr_actor_force_set_memory(a);
    aQMgr_actor_set_hello_free_str(a);
    s32 msg = 0;
    if (l_quest_actor_p != nullptr) msg = aQMgr_take_hello_msg_no(l_quest_actor_p);
    mDemo_Set_msg_num(msg);
    if (a != nullptr) {
        // Feeling 4 ends as soon as a talk is set up, and its timer is zeroed with it.
        if (a->feel == 4) {
            a->feel = 0;
            if (npc != nullptr) npc->feel_timer = 0;
        }
        if (l_quest_actor_p != nullptr) l_quest_actor_p->client_cloth = a->cloth;
    }
    // Happens at each set-up with a villager, whoever that villager is.
    aQMgr_relation_add_random();
    if (zurumode_flag > 1 && a != nullptr) mNpc_SetTalkAnimalIdx_fdebug(&a->id);
}

void aQMgr_actor_set_memory(Actor* villager) {
    Animal_info* a = mNpc_NpcAnimalInfo(villager);
    const Personal_id* player = now_player();
    if (a == nullptr || player == nullptr) return;
    const s32 idx = mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM);
    l_quest_memory_p = idx >= 0 ? &a->memory[idx] : nullptr;
}

// The greeting reads this: 1 when the client has no record or no memory of
// the player.
s32 aQMgr_take_hello_flag(const Actor* client) {
    const Animal_info* a = mNpc_NpcAnimalInfo(client);
    const Personal_id* player = now_player();
    if (a == nullptr || player == nullptr) return 1;
    return mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM) < 0 ? 1 : 0;
}

// The value stands until the next call or construction; talk start treats only 1 as a first
// meeting.
void aQMgr_set_hello_flag(s32 hello) { l_quest_manager_hello = hello; }

// ---- actor ---------------------------------------------------------------------

void aQMgr_actor_ct(Actor* actor, Game_play* play) {
    // Relies on Actor being the first member of Quest_manager_actor.
    auto* m = reinterpret_cast<Quest_manager_actor*>(actor);
    auto* clip = static_cast<Quest_manager_clip*>(CLIP(CLIP_QUEST_MANAGER));
    // A clip already in the slot is reused and its entries rewritten, so construction does not
    // allocate a second one.
    if (clip == nullptr) {
        clip = static_cast<Quest_manager_clip*>(brevik_malloc(sizeof(Quest_manager_clip)));
        CLIP(CLIP_QUEST_MANAGER) = clip;
    }
    // If the allocation failed the slot stays null and the actor is still built, only without
    // published operations.
    if (clip != nullptr) {
        clip->talk_request_proc = aQMgr_actor_talk_request;
        clip->talk_start_proc = aQMgr_actor_talk_start;
        clip->talk_check_proc = aQMgr_actor_talk_check;
        clip->looks2name_proc = aQMgr_actor_looks2name;
        clip->race2name_proc = aQMgr_actor_race2name;
        clip->add_relation_proc = aQMgr_actor_add_relation;
    }
    // Statics outlive the actor, so each construction has to reset them.
    l_client_p = nullptr;
    l_quest_manager_mode = aQMgr_MODE_WAIT;
    l_quest_memory_p = nullptr;
    l_quest_actor_p = nullptr;
    l_quest_manager_hello = 0;

    // These point at the statics, so a write through *m->mode is seen at once by the clip
    // operations. They must be set before the helpers below receive the actor.
    m->client = &l_client_p;
    m->memory = &l_quest_memory_p;
    m->mode = &l_quest_manager_mode;
    m->submenu = play != nullptr ? &play->submenu : nullptr;
    m->wait_kind = aQMgr_WAIT_MSG;

    aQMgr_talk_common_proc(m, 3);
    aQMgr_actor_clear_regist(m->regist, aQMgr_REGIST_NUM);
    m->regist_idx = -1;
    m->regist_num = 0;

    aQMgr_actor_contest_sick_clear();
    aQMgr_actor_init_quest(m);

    m->common_proc = aQMgr_talk_common_proc;
    m->clear_regist = aQMgr_actor_clear_regist;
    m->regist_quest = aQMgr_actor_regist_quest;
    m->get_time_kind = aQMgr_get_time_kind;
    m->get_common_msg = aQMgr_talk_common_get_common_msg;
    m->check_select_msg = aQMgr_actor_common_check_select_msg;
    std::memset(m->errand_order, 0, sizeof(m->errand_order));
    m->talk_init = nullptr;
    aQMgr_clear_talk_wait_info(&m->wait);
    aQMgr_reset_hand_latch();
    // Until this assignment, the clip operations that need the actor return 0.
    l_quest_actor_p = m;
    std::memset(m->random_str, 255, sizeof(m->random_str));
    m->trade_item = 0;
    // Fails the range test in aQMgr_actor_add_relation until a lookup succeeds.
    m->relation_partner = -1;
    m->cancel_here = 0;
    m->aitekara = 0;
    pc_log("[PC] quest: clip published\n");
}

void aQMgr_actor_dt(Actor* actor, Game_play* play) {
    (void)play;
    void* clip = CLIP(CLIP_QUEST_MANAGER);
    if (clip != nullptr) brevik_free(clip);
    // Cleared after the free so that a later constructor allocates anew instead of reusing a dead
    // pointer.
    CLIP(CLIP_QUEST_MANAGER) = nullptr;
    // Cleared only if it still refers to the actor being destroyed.
    if (l_quest_actor_p == reinterpret_cast<Quest_manager_actor*>(actor)) l_quest_actor_p = nullptr;
    l_client_p = nullptr;
    l_quest_memory_p = nullptr;
    l_quest_manager_mode = aQMgr_MODE_WAIT;
}

void aQMgr_actor_move_main(Actor* actor, Game_play* play) {
    auto* m = reinterpret_cast<Quest_manager_actor*>(actor);
    // Copied before the dispatch; a mode set by the handler takes effect on the next frame.
    const u8 mode = *m->mode;
    // During the title demo the modes stand still, while the debug lines can still be drawn.
    if (mEv_CheckTitleDemo() <= 0) move_proc(m, mode);
    if (zurumode_flag >= 2 && play != nullptr) aQMgr_actor_debug_disp(play);
}

// The size is that of the whole Quest_manager_actor, since the functions listed here cast the
// plain Actor to it.
Actor_profile actor_profile_38 = {
    38, ACTOR_PART_CONTROL, 0, 0x20000030, 0, 3, {}, sizeof(Quest_manager_actor),
    aQMgr_actor_ct, aQMgr_actor_dt, aQMgr_actor_move_main, nullptr, aQMgr_actor_save,
};
