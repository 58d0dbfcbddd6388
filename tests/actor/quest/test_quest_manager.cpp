// The quest manager with the real demo manager: a fake villager calls the
// clip as the talk procs will, and the conversation runs from the request
// to the end of the talk; modes, the talk set-up's memory and relation
// changes, the clip's life cycle and its lookups.
#include "records_fixture.h"
#include "camera_scene.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/brevik.h"
#include "message/m_msg.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_talk_info.h"
#include "scripted_rand.h"

#include <memory>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

extern Actor_profile actor_profile_38;

// Redeclares a record that is defined elsewhere. The linker does not compare struct layouts, so
// the fields here must keep the same order and types as that definition.
struct mPlib_fake_talk_log {
    s32 talk_requests;
    Actor* partner;
    s32 turn;
    s32 talk_ends;
    s32 return_demo_wait;
    s32 golden_axe;
};
extern mPlib_fake_talk_log mPlib_fake_talk;
extern s32 mPlib_fake_talk_able;
extern s32 mPlib_fake_main_index;

namespace {

using camera_test::Scene;

// The talk procs of a villager, as the NPC engine runs them.
struct FakeVillager {
    Npc_actor* npc = nullptr;
    s32 state = 0;  // 0 may be spoken to, 1 talk wait, 2 talking
    s32 requests = 0, starts = 0, checks = 0;
    // The clip is looked up anew on each call because the manager's destructor takes it away; with
    // no clip the villager stays in its state. Requests, starts and checks count the calls that
    // answered non-zero, so a test can tell a refusal from success.
    void frame() {
        auto* clip = static_cast<Quest_manager_clip*>(CLIP(CLIP_QUEST_MANAGER));
        if (clip == nullptr) return;
        Actor* a = &npc->actor;
        if (state == 0 && clip->talk_request_proc(a)) {
            requests++;
            state = 1;
        }
        // A plain if rather than an else: a request granted just above may go on to start in the
        // same frame. The check is in the else branch, so it needs a later frame than the start.
        if (state == 1 && clip->talk_start_proc(a)) {
            starts++;
            state = 2;
        } else if (state == 2 && clip->talk_check_proc(a)) {
            checks++;
            state = 0;
        }
    }
};

// Holds one player, Alice, and three villagers, of which only Ann gets an actor at set-up. Tests
// either drive whole frames through FakeVillager or call the manager's entry points directly. The
// scene, the brevik arena, the clip table and the demo manager are shared by them all, so the
// order of set-up and teardown matters.
class QuestManager : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        mEv_SetTitleDemo(0);
        mPlib_fake_talk = {};
        mPlib_fake_talk_able = 1;
        mPlib_fake_main_index = 0;
        // The scene comes first because the demo manager, add_npc and the quest manager's
        // constructor all take or use its play.
        s = std::make_unique<Scene>();
        s->add(ACTOR_PART_PLAYER, {0, 0, 0}, 0);
        mDemo_Init(s->play);
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        ann = &villager(0, 0xE001, "Ann   ");
        ann->id.looks = 4;
        villager(1, 0xE002, "Bob   ");
        villager(2, 0xE003, "Cat   ");
        ann_actor = add_npc(0xE001, ann, {0, 0, 30});
        clip_clear();
        brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
        // Zeroed memory stands in for the actor allocation; the constructor then runs on it as it
        // would on a spawned actor.
        mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        mNpc_ClearTalkInfo();
        aQMgr_actor_ct(&mgr->actor, s->play);
    }
    void TearDown() override {
        // Null when a test has already destroyed and freed the manager itself, as the life cycle
        // test does.
        if (mgr != nullptr) aQMgr_actor_dt(&mgr->actor, s->play);
        std::free(mgr);
        brevik_CleanupArena();
        mMsg_request_main_forceoff();
        mDemo_Init(nullptr);
        // The scene's NPC list links the blocks in npcs, so the scene goes before they are freed.
        s.reset();
        for (Npc_actor* n : npcs) std::free(n);
        mEv_SetTitleDemo(-1);
        RecordsTest::TearDown();
    }
    // Builds a zeroed NPC and links it at the head of the scene's NPC list, so the newest comes
    // first. The npcs vector owns the block and TearDown frees it; the animal record is only
    // pointed to and must outlive the actor.
    Npc_actor* add_npc(u16 name, Animal_info* info, xyz_t pos) {
        auto* n = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
        npcs.push_back(n);
        Actor* a = &n->actor;
        a->part = ACTOR_PART_NPC;
        a->fg_name = name;
        a->world.position = pos;
        // Must exceed the distance to the player at the origin for a talk to be possible: Ann at z
        // 30 is 30 away and Bob at (10, 0, 30) about 31.6, both inside 55.
        a->talk_distance = 55.0f;
        n->animal_info = n->animal_info2 = info;
        Actor_list& l = s->play->actor_info.list[ACTOR_PART_NPC];
        a->next = l.head;
        if (a->next != nullptr) a->next->prev = a;
        l.head = a;
        l.count++;
        return n;
    }
    // One play frame: the demo manager, then the actors in list order.
    void frame(u16 trigger = 0) {
        // Rewritten on each call, so a press lasts exactly one frame: frame(BUTTON_A) followed by
        // frame() is a press and a release.
        s->play->game.pads[0].pressed.button = trigger;
        // The order carries meaning. A villager's request is filed after the demo manager has run
        // and the stock was cleared, so it is taken up one frame later. The quest manager runs
        // last, so a talk started by a villager is selected in that same frame.
        mDemo_frame(s->play);
        mDemo_stock_clear();
        for (FakeVillager* v : villagers) v->frame();
        aQMgr_actor_move_main(&mgr->actor, s->play);
    }
    // Gives the index of the current player's memory in the villager's record, or a negative
    // number when the villager has none; check it before using it as an index.
    s32 memory_of(const Animal_info* a) const {
        return mNpc_GetAnimalMemoryIdx(&me->personal_id, a->memory, ANIMAL_MEMORY_NUM);
    }
    // Backs the brevik arena, 65,536 bytes. TearDown closes the arena before this vector is
    // destroyed.
    std::vector<u8> heap = std::vector<u8>(0x10000);
    std::unique_ptr<Scene> s;
    Quest_manager_actor* mgr = nullptr;
    Private_info* me = nullptr;
    Animal_info* ann = nullptr;
    Npc_actor* ann_actor = nullptr;
    std::vector<Npc_actor*> npcs;
    // Not owned: these point to locals of the running test, and frame() calls them in this order.
    std::vector<FakeVillager*> villagers;
};

}  // namespace

TEST_F(QuestManager, ProfileAndClipLifeCycle) {
    EXPECT_EQ(actor_profile_38.id, 38);
    EXPECT_EQ(actor_profile_38.part, ACTOR_PART_CONTROL);
    EXPECT_EQ(actor_profile_38.flags, 0x20000030u);
    EXPECT_EQ(actor_profile_38.bank, 3);
    // The profile's size must cover the whole struct, or an actor allocated from it would be
    // written past its end.
    EXPECT_GE(actor_profile_38.class_size, sizeof(Quest_manager_actor));
    auto* clip = static_cast<Quest_manager_clip*>(CLIP(CLIP_QUEST_MANAGER));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->talk_request_proc, aQMgr_actor_talk_request);
    EXPECT_EQ(clip->talk_start_proc, aQMgr_actor_talk_start);
    EXPECT_EQ(clip->talk_check_proc, aQMgr_actor_talk_check);
    EXPECT_EQ(clip->looks2name_proc, aQMgr_actor_looks2name);
    EXPECT_EQ(clip->race2name_proc, aQMgr_actor_race2name);
    EXPECT_EQ(clip->add_relation_proc, aQMgr_actor_add_relation);
    // A second manager reuses the table it finds.
    auto* second = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
    // Blanked on purpose, so that finding it set again proves the constructor fills a table it did
    // not create.
    clip->talk_check_proc = nullptr;
    aQMgr_actor_ct(&second->actor, s->play);
    EXPECT_EQ(CLIP(CLIP_QUEST_MANAGER), clip);
    EXPECT_EQ(clip->talk_check_proc, aQMgr_actor_talk_check) << "refilled";
    EXPECT_EQ(aQMgr_get_actor(), second);
    aQMgr_actor_dt(&second->actor, s->play);
    std::free(second);
    EXPECT_EQ(CLIP(CLIP_QUEST_MANAGER), nullptr);
    // Without a manager the clip entries change nothing.
    std::free(mgr);
    // Cleared so that TearDown neither destroys nor frees it a second time.
    mgr = nullptr;
    u8 name[6];
    EXPECT_EQ(aQMgr_actor_looks2name(name, 0), 0);
    EXPECT_EQ(aQMgr_actor_add_relation(&ann_actor->actor, 5), 0);
}

TEST_F(QuestManager, ConversationFromRequestToEnd) {
    FakeVillager v{ann_actor};
    villagers.push_back(&v);
    frame(BUTTON_A);  // the villager files its talk
    EXPECT_EQ(mDemo_CheckDemo(), 0);
    EXPECT_EQ(v.requests, 0);
    frame();  // the demo starts: the set-up runs, the request answers 1
    EXPECT_EQ(aQMgr_get_client(), &ann_actor->actor);
    EXPECT_EQ(v.requests, 1);
    EXPECT_EQ(v.starts, 0) << "the player has not turned to speak yet";
    EXPECT_EQ(aQMgr_get_hello(), 1) << "a first meeting";
    EXPECT_GE(memory_of(ann), 0) << "the first greeting gives the villager a memory";
    // Integer division keeps the thousands, so any message from 1000 to 1999 passes and the draw
    // within that range does not matter.
    EXPECT_EQ(mDemo_Get_info()->msg_num / 1000, 1) << "an outdoor first greeting";

    // A second villager is refused while the conversation runs.
    Animal_info* bob = &Save_Get(animals)[1];
    Npc_actor* bob_actor = add_npc(0xE002, bob, {10, 0, 30});
    // Stands for the player having finished turning to the villager; until then talk_start_proc
    // answers 0, as the starts count above shows.
    mDemo_Set_SpeakerAble();
    frame();
    EXPECT_EQ(v.starts, 1);
    EXPECT_EQ(aQMgr_get_mode(), aQMgr_MODE_TALK) << "selected in the same frame";
    EXPECT_EQ(mgr->talk_kind, aQMgr_TALK_KIND_QUEST);
    // Bob is asked directly, without a FakeVillager, so the refusal comes from the manager being
    // busy with Ann and not from his own state.
    EXPECT_EQ(aQMgr_actor_talk_request(&bob_actor->actor), 0);
    EXPECT_EQ(aQMgr_actor_talk_start(&bob_actor->actor), 0);

    testing::internal::CaptureStderr();
    // Stops at the frame in which the check succeeds, with five frames as the limit, so a talk
    // that never ends fails the count below instead of hanging.
    for (s32 f = 0; f < 5 && v.checks == 0; f++) frame();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(v.checks, 1);
    EXPECT_EQ(aQMgr_get_mode(), aQMgr_MODE_WAIT);
    EXPECT_EQ(aQMgr_get_client(), nullptr);
    const s32 m = memory_of(ann);
    ASSERT_GE(m, 0);
    EXPECT_EQ(ann->memory[m].last_talk.day, 20);
    EXPECT_EQ(ann->memory[m].talk_land_id, 0x3042);
    // The villager's check returns the manager to waiting before the manager's own turn in that
    // frame, so one waiting pass has already run when the loop stops: 1000 becomes 999.
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 1000 - 1) << "set at the end, counted down once by mode 0";
}

TEST_F(QuestManager, TalkFinWaitsForTheVillagersCheck) {
    FakeVillager v{ann_actor};
    villagers.push_back(&v);
    frame(BUTTON_A);
    frame();
    mDemo_Set_SpeakerAble();
    frame();
    villagers.clear();  // the villager stops asking
    testing::internal::CaptureStderr();
    for (s32 f = 0; f < 4; f++) frame();
    testing::internal::GetCapturedStderr();
    // The talk itself is over, but the manager stays here until its client asks. In between it
    // refuses new requests, and a check with another actor, here null, does not release it.
    EXPECT_EQ(aQMgr_get_mode(), aQMgr_MODE_TALK_FIN);
    EXPECT_EQ(aQMgr_actor_talk_request(&ann_actor->actor), 0);
    EXPECT_EQ(aQMgr_actor_talk_check(nullptr), 0);
    EXPECT_EQ(aQMgr_actor_talk_check(&ann_actor->actor), 1);
    EXPECT_EQ(aQMgr_get_mode(), aQMgr_MODE_WAIT);
    EXPECT_EQ(aQMgr_actor_talk_check(&ann_actor->actor), 0) << "once";
}

TEST_F(QuestManager, StartModeByVillagerKind) {
    Npc_clip npc_clip = {};
    // Static so that the lambda can read it without a capture; a lambda with captures would not
    // convert to the plain function pointer the clip holds.
    static s32 group = 0;
    npc_clip.chk_group_talk = [](Actor*) { return group; };
    CLIP(CLIP_NPC) = &npc_clip;
    // With hello_memory 0 the villager does not know the player and the greeting variant of the
    // mode is expected; with 1 it is the plain one. The last two rows differ only in aitekara. The
    // step column serves just the free_idx expectation below.
    const struct {
        u16 name;
        s32 group, hello_memory, aitekara;
        u8 mode, step;
    } cases[] = {
        {0xD05E, 0, 0, 0, aQMgr_MODE_KAMAKURA_HELLO, 8}, {0xD05E, 0, 1, 0, aQMgr_MODE_KAMAKURA, 9},
        {0xD08F, 0, 0, 0, aQMgr_MODE_SUMMERCAMP_HELLO, 13}, {0xD08F, 0, 1, 0, aQMgr_MODE_SUMMERCAMP, 14},
        {0xE001, 1, 0, 0, aQMgr_MODE_GROUP_HELLO, 10}, {0xE001, 1, 1, 0, aQMgr_MODE_GROUP, 11},
        {0xE001, 0, 1, 1, aQMgr_MODE_AITEKARA, 15}, {0xE001, 0, 1, 0, aQMgr_MODE_SELECT_TALK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.name << " group " << c.group << " known " << c.hello_memory);
        mDemo_Init(s->play);
        mNpc_ClearAnimalMemory(ann->memory, ANIMAL_MEMORY_NUM);
        // Planted before the request, because the set-up that runs when the demo starts decides
        // whether this is a first meeting.
        if (c.hello_memory) mNpc_SetAnimalMemory(&me->personal_id, &ann->id, &ann->memory[0]);
        ann_actor->actor.fg_name = c.name;
        group = c.group;
        common_data.summercamp_met = 0;
        s->play->game.pads[0].pressed.button = BUTTON_A;
        ASSERT_EQ(mDemo_Request(mDemo_TYPE_TALK, &ann_actor->actor, aQMgr_set_talk_info), 1);
        mDemo_frame(s->play);
        ASSERT_EQ(aQMgr_get_client(), &ann_actor->actor);
        // Set after the demo's set-up and before talk_start, the call that picks the mode from it.
        mgr->aitekara = static_cast<u8>(c.aitekara);
        mDemo_Set_SpeakerAble();
        ASSERT_EQ(aQMgr_actor_talk_start(&ann_actor->actor), 1);
        EXPECT_EQ(aQMgr_get_mode(), c.mode);
        EXPECT_EQ(aQMgr_actor_talk_start(&ann_actor->actor), 0) << "once";
        EXPECT_EQ(common_data.summercamp_met, c.mode == aQMgr_MODE_SUMMERCAMP_HELLO ? 1 : 0);
        // A marker that neither expected result can equal: 0 is the first empty pocket and -1 is
        // none kept, so a 99 left over would show that the entry step never wrote the field.
        aQMgr_get_normal_info()->free_idx = 99;
        aQMgr_actor_move_main(&mgr->actor, s->play);
        EXPECT_EQ(aQMgr_get_mode(), aQMgr_MODE_TALK);
        if (c.mode != aQMgr_MODE_SELECT_TALK) {
            // The entry step ran at once and left the talk waiting for the
            // greeting's orders; the snow hut and the summer camp also keep
            // the first empty pocket for a trade.
            EXPECT_EQ(mgr->talk_kind, aQMgr_TALK_KIND_NORMAL);
            EXPECT_EQ(mgr->talk_step, 1);
            EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
            EXPECT_EQ(aQMgr_get_normal_info()->free_idx, c.step == 9 || c.step == 14 ? 0 : -1) << int(c.step);
            EXPECT_EQ(mgr->aitekara, 0);
        }
        // Ending the demo, one manager pass and a successful check bring the manager back to
        // waiting; without all three the next row's talk would be refused.
        mDemo_End(&ann_actor->actor);
        aQMgr_actor_move_main(&mgr->actor, s->play);
        ASSERT_EQ(aQMgr_actor_talk_check(&ann_actor->actor), 1);
    }
    // The clip table points to a local of this test, so the entry is cleared before that local
    // goes out of scope.
    CLIP(CLIP_NPC) = nullptr;
}

TEST_F(QuestManager, TalkKindAtSelection) {
    // The first job kind is expected only with the first event on and the second off; turning the
    // second on as well gives the quest kind again.
    const struct {
        u8 player_no;
        bool first_job, open_quest;
        u8 kind;
    } cases[] = {
        {0, false, false, aQMgr_TALK_KIND_QUEST},
        {0, true, false, aQMgr_TALK_KIND_FIRST_JOB},
        {0, true, true, aQMgr_TALK_KIND_QUEST},
        {4, false, false, aQMgr_TALK_KIND_QUEST},
    };
    for (const auto& c : cases) {
        common_data.player_no = c.player_no;
        // Event flags outlast a row, so both are switched off before the row sets its own.
        for (u32 flag : {0x20000002u, 0x20000012u}) mEv_EventOFF(flag);
        if (c.first_job) mEv_EventON(0x20000002);
        if (c.open_quest) mEv_EventON(0x20000012);
        mDemo_Init(s->play);
        s->play->game.pads[0].pressed.button = BUTTON_A;
        ASSERT_EQ(mDemo_Request(mDemo_TYPE_TALK, &ann_actor->actor, aQMgr_set_talk_info), 1);
        mDemo_frame(s->play);
        mDemo_Set_SpeakerAble();
        ASSERT_EQ(aQMgr_actor_talk_start(&ann_actor->actor), 1);
        aQMgr_actor_move_main(&mgr->actor, s->play);
        EXPECT_EQ(mgr->talk_kind, c.kind) << int(c.player_no) << c.first_job << c.open_quest;
        mDemo_End(&ann_actor->actor);
        aQMgr_actor_move_main(&mgr->actor, s->play);
        aQMgr_actor_talk_check(&ann_actor->actor);
    }
    common_data.player_no = 0;
}

TEST_F(QuestManager, TitleDemoSuspendsTheModes) {
    mEv_SetTitleDemo(1);
    // The waiting mode takes one off per pass, so the timer shows whether the modes ran: it stays
    // at 10 during the title demo and drops to 9 on the first pass after it.
    l_npc_talk_info[0].talk_timer = 10;
    aQMgr_actor_move_main(&mgr->actor, s->play);
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 10);
    mEv_SetTitleDemo(0);
    aQMgr_actor_move_main(&mgr->actor, s->play);
    EXPECT_EQ(l_npc_talk_info[0].talk_timer, 9);
}

TEST_F(QuestManager, QuestNamedVillagerGetsAMemoryDatedYesterday) {
    Quest_delivery& d = me->delivery[3];
    mQst_set_type(&d.info, mQst_TYPE_DELIVERY);
    mQst_set_kind(&d.info, 0);
    // Ann is named as the target of the delivery and Bob as its client. Cat is in neither field,
    // which makes her the counterexample below.
    d.target = ann->id;
    d.client = Save_Get(animals)[1].id;
    aQMgr_actor_force_set_memory(ann);
    const s32 m = memory_of(ann);
    ASSERT_GE(m, 0);
    // The current day in these tests is the 20th, so yesterday is 19.
    EXPECT_EQ(ann->memory[m].last_talk.day, 19);
    // No demo runs here, so the client that the greeting choice looks at is set by hand.
    mgr->client[0] = &ann_actor->actor;
    aQMgr_take_hello_msg_no(mgr);
    EXPECT_EQ(aQMgr_get_hello(), 0) << "not a first meeting";
    // A villager not named in a quest keeps having no memory.
    Animal_info* cat = &Save_Get(animals)[2];
    aQMgr_actor_force_set_memory(cat);
    EXPECT_LT(memory_of(cat), 0);
    mQst_ClearDelivery(&d, 1);
}

TEST_F(QuestManager, RelationNudgeDrawsTwoVillagersThenAStep) {
    // The third draw alone decides the step: 0.1 and 0.3 leave the relation as it was, 0.6 adds
    // one and 0.9 takes one off.
    const struct {
        f32 r;
        s32 change;
    } cases[] = {{0.1f, 0}, {0.3f, 0}, {0.6f, 1}, {0.9f, -1}};
    for (const auto& c : cases) {
        Animal_info* first = nullptr;
        Animal_info* second = nullptr;
        s32 before = 0;
        {
            // Finds out which two villagers the draws 0, 0 select. The real call below is fed the
            // same two draws first, so it picks the same pair. The inner block ends this script
            // before the next one is created.
            scripted_rand::Script probe{0.0f, 0.0f};
            first = mNpc_GetOtherAnimalPersonalID(nullptr, 0);
            second = mNpc_GetOtherAnimalPersonalID(&first->id, 1);
        }
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const s32 slot = mNpc_SearchAnimalPersonalID(&second->id);
        // Read again for each row, since the changes of earlier rows stay in the record; the
        // expectation compares the difference and not the value.
        before = first->relations[slot];
        scripted_rand::Script rand{0.0f, 0.0f, c.r};
        aQMgr_relation_add_random();
        EXPECT_EQ(rand.draws(), 3);
        EXPECT_EQ(first->relations[slot] - before, c.change) << c.r;
    }
}

TEST_F(QuestManager, LooksLookupKeepsThePartnerWhenNobodyMatches) {
    u8 name[6];
    ann->id.looks = 4;
    Save_Get(animals)[1].id.looks = 1;
    Save_Get(animals)[2].id.looks = 1;
    // The actor's memory was zeroed, and 0 is a valid villager index, so the -1 for no partner has
    // to come from the constructor.
    EXPECT_EQ(mgr->relation_partner, -1);
    EXPECT_EQ(aQMgr_actor_add_relation(&ann_actor->actor, 3), 0) << "no partner yet";
    ASSERT_EQ(aQMgr_actor_looks2name(name, 1), 1);
    const s32 partner = mgr->relation_partner;
    // Bob and Cat both have looks 1 and either may be drawn, so both indexes are accepted. Looks 3
    // belongs to nobody, and that failed lookup must leave this partner in place.
    EXPECT_TRUE(partner == 1 || partner == 2);
    EXPECT_EQ(aQMgr_actor_looks2name(name, 3), 0);
    EXPECT_EQ(mgr->relation_partner, partner);
    EXPECT_EQ(aQMgr_actor_looks2name(nullptr, 1), 0);
    // The partner number indexes both the town's villagers and Ann's relations, so her feeling
    // towards the one just named is what changes.
    const s32 before = ann->relations[partner];
    aQMgr_actor_add_relation(&ann_actor->actor, 3);
    EXPECT_NE(ann->relations[partner], before);
}
