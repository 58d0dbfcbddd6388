// The intro demo traced frame by frame with a stub guide, houses and a
// passenger car: its demo slot, the arrival, the guide's looks and
// arguments, the block-crossing ban, the house, the loan and the first job's
// end by the demo and by the script command's path.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/controls/ac_intro_demo.h"
#include "actor/structures/ac_structure.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "villagers/m_npc.h"
#include "villagers/m_quest.h"
#include "villagers/m_quest_reserve.h"

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace actor_test;

extern s32 mPlib_fake_main_index;  // the player's running action in this program

namespace {

struct GuideLog {
    struct Call {
        u16 id;
        s16 arg;
        s32 bx, bz, ux, uz;
        s32 villager;
        s16 list_idx;
    };
    static inline std::vector<Call> calls;
    static inline s32 refuse = 0;
    static s32 setup(Game_play* p, u16 id, s32 villager, s16 list_idx, s16 arg, s32 bx, s32 bz, s32 ux, s32 uz) {
        calls.push_back({id, arg, bx, bz, ux, uz, villager, list_idx});
        if (refuse > 0) {
            refuse--;
            return 0;
        }
        return Actor_info_make_actor(&p->actor_info, p, FAKE_NPC, 0, 0, 0, 0, 0, 0, (s8)bx, (s8)bz, list_idx, id, arg,
                                     -1, -1) != nullptr;
    }
};

class IntroDemoTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        GuideLog::calls.clear();
        GuideLog::refuse = 0;
        npc_clip_ = {};
        npc_clip_.setupActor_proc = GuideLog::setup;
        CLIP(CLIP_NPC) = &npc_clip_;
        mSP_set_level(&Save_Get(shop), 0);
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.player_no = 1;
        common_data.now_private = &common_data.save.save.private_info[1];
        common_data.save.save.private_info[1].personal_id.player_id = 0x1234;
        mQst_ClearErrand(common_data.save.save.private_info[1].errand, mPr_ERRAND_NUM);
        for (Home_info& h : common_data.save.save.homes) mPr_ClearPersonalID(&h.personal_id);
        common_data.payment_kind = 0;
        common_data.unable_wade = 0;
        mEv_SetFirstIntro();
        mEv_SetFirstJob();
    }
    void TearDown() override {
        mSP_set_level(&Save_Get(shop), 0);
        common_data.now_private = nullptr;
        common_data.player_no = 0;
        common_data.unable_wade = 0;
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        PlayFixture::TearDown();
        field_.reset();
    }

    Intro_Demo_actor* make_intro() {
        return reinterpret_cast<Intro_Demo_actor*>(
            Actor_info_make_actor(info(), play(), aID_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) Actor_info_call_actor(play(), info());
    }
    bool alive(const Actor* a) {
        for (s32 part = 0; part < ACTOR_PART_NUM; part++)
            for (Actor* x = info()->list[part].head; x != nullptr; x = x->next)
                if (x == a) return true;
        return false;
    }
    // Runs the arrival to its end: the car comes and opens, the player
    // (a plain actor) stands on the platform.
    void arrive() {
        // The car stands with open doors (a structure record, as the train's).
        add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
        reinterpret_cast<Structure_actor*>(make(FAKE_ITEM, 0x580B))->action = 5;
        Actor* player = make(FAKE_PLAYER);
        player->world.position.z = 900.0f;
        frames(8);
    }
    Demo_clip* slot40() { return static_cast<Demo_clip*>(CLIP(CLIP_DEMO)); }

    Npc_clip npc_clip_;
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

TEST_F(IntroDemoTest, ArrivalThenGuideThenHouseLoanAndFirstJob) {
    Intro_Demo_actor* d = make_intro();
    ASSERT_NE(nullptr, d);
    ASSERT_NE(nullptr, slot40());
    EXPECT_EQ(&d->actor, slot40()->actor);
    EXPECT_EQ(1, slot40()->kind);

    // No passenger car: the player stays in the train and no guide comes.
    frames(5);
    EXPECT_TRUE(GuideLog::calls.empty());
    EXPECT_EQ(aID_STEP_ARRIVAL, d->step);

    arrive();
    ASSERT_EQ(1u, GuideLog::calls.size());
    EXPECT_EQ(0xD014, GuideLog::calls[0].id);
    EXPECT_EQ(0, GuideLog::calls[0].arg);
    EXPECT_EQ(3, GuideLog::calls[0].bx);  // (2240, 1300)
    EXPECT_EQ(2, GuideLog::calls[0].bz);
    EXPECT_EQ(8, GuideLog::calls[0].ux);
    EXPECT_EQ(0, GuideLog::calls[0].uz);
    EXPECT_EQ(-1, GuideLog::calls[0].villager);  // no villager record and no roaming entry
    EXPECT_EQ(-1, GuideLog::calls[0].list_idx);
    ASSERT_NE(nullptr, d->guide);
    EXPECT_EQ(aID_STEP_CHOOSE, d->step);
    EXPECT_EQ(1, mPlib_Get_unable_wade());  // no leaving the block while choosing

    // The guide leaves: the house is the player's, the loan set, the job starts.
    d->house_no = 2;
    Actor* guide = d->guide;
    d->guide = nullptr;
    Actor_delete(guide);
    frames(2);
    EXPECT_EQ(aID_STEP_JOB, d->step);
    EXPECT_EQ(2, mHS_get_arrange_idx(1));
    EXPECT_EQ(0x1234, common_data.save.save.homes[2].personal_id.player_id);
    EXPECT_EQ(17400u, common_data.save.save.private_info[1].loan);
    EXPECT_EQ(0, mEv_CheckFirstIntro());
    EXPECT_EQ(0, mPlib_Get_unable_wade());
    Quest_errand* job = mQst_GetFirstJobData();
    ASSERT_NE(nullptr, job);
    EXPECT_EQ(1, mQst_CheckFirstJobQuest(job));
    EXPECT_EQ(1, mEv_CheckFirstJob());

    // Slot 40 keeps kind 1 until the demo ends the job and deletes itself.
    EXPECT_EQ(1, slot40()->kind);
    d->first_job_over = 1;
    frames(2);
    EXPECT_FALSE(alive(&d->actor));
    EXPECT_EQ(nullptr, slot40());
    EXPECT_EQ(0, mEv_CheckFirstJob());
    EXPECT_EQ(1, mEv_CheckEvent(mEv_FLAG_FIRST_JOB_DONE + 1));
    EXPECT_EQ(1, common_data.payment_kind);
}

TEST_F(IntroDemoTest, ImportedPlayerOwesMore) {
    common_data.save.save.private_info[1].converted = 1;
    Intro_Demo_actor* d = make_intro();
    arrive();
    ASSERT_NE(nullptr, d->guide);
    d->guide = nullptr;
    frames(1);
    EXPECT_EQ(18800u, common_data.save.save.private_info[1].loan);
}

TEST_F(IntroDemoTest, AGuideNotMadeIsAskedAgain) {
    GuideLog::refuse = 2;
    Intro_Demo_actor* d = make_intro();
    arrive();
    EXPECT_GE(GuideLog::calls.size(), 3u);
    ASSERT_NE(nullptr, d->guide);
    const size_t asked = GuideLog::calls.size();
    frames(3);
    EXPECT_EQ(asked, GuideLog::calls.size());
    // A guide that vanishes without leaving is made again too.
    Actor_delete(d->guide);
    frames(3);
    EXPECT_EQ(asked + 1, GuideLog::calls.size());
    EXPECT_NE(nullptr, d->guide);
}

TEST_F(IntroDemoTest, LeavingAHouseBringsTheGuideThereWithItsAnswer) {
    struct Case {
        s32 house_free;
        s32 house;
        s32 shop_level;
        s32 guide_id;
    };
    // The guide's looks follow the shop's level in the town's records.
    for (const Case c : {Case{1, 0, 0, 0xD014}, Case{2, 3, 3, 0xD017}, Case{1, 1, 2, 0xD016}, Case{2, 2, 1, 0xD015}}) {
        mSP_set_level(&Save_Get(shop), static_cast<u8>(c.shop_level));
        GuideLog::calls.clear();
        Intro_Demo_actor* d = make_intro();
        arrive();
        ASSERT_NE(nullptr, d->guide);
        // The player stands at a door, the guide lets him in, the door opens.
        d->house_free = c.house_free;
        d->house_no = c.house;
        d->may_enter = 1;
        frames(1);
        d->may_enter = 0;
        frames(1);
        // The scene changes: the demo and the guide go.
        Actor_delete(d->guide);
        Actor_delete(&d->actor);
        frames(1);
        EXPECT_EQ(0, mPlib_Get_unable_wade());
        EXPECT_EQ(nullptr, slot40());
        GuideLog::calls.clear();

        // Inside the house the demo only waits for the job's end.
        field_->info().field_id = 0x4000;
        common_data.field_type = 2;
        Intro_Demo_actor* inside = make_intro();
        frames(2);
        EXPECT_EQ(aID_STEP_JOB, inside->step);
        Actor_delete(&inside->actor);
        frames(1);
        common_data.field_type = 0;
        field_->info().field_id = 0;

        // Back in town: the guide waits until the house is there.
        Intro_Demo_actor* again = make_intro();
        frames(2);
        EXPECT_TRUE(GuideLog::calls.empty());
        Actor* house = make(FAKE_ITEM, (u16)(0x5800 + c.house));
        house->world.position = {1000.0f, 0.0f, 1500.0f};
        frames(1);
        ASSERT_EQ(1u, GuideLog::calls.size());
        EXPECT_EQ(c.guide_id, GuideLog::calls[0].id);
        EXPECT_EQ(c.house_free, GuideLog::calls[0].arg);
        EXPECT_EQ(1, GuideLog::calls[0].bx);  // in front of the house: (1000, 1580)
        EXPECT_EQ(2, GuideLog::calls[0].bz);
        EXPECT_EQ(9, GuideLog::calls[0].ux);
        EXPECT_EQ(7, GuideLog::calls[0].uz);
        EXPECT_EQ(1, mPlib_Get_unable_wade());
        Actor_delete(&again->actor);
        for (s32 part = 0; part < ACTOR_PART_NUM; part++)
            for (Actor* a = info()->list[part].head; a != nullptr; a = a->next) Actor_delete(a);
        frames(1);
    }
}

// The walk after the guide on the tour: a talk of his ends the player's walk
// (she talks, then stands), and the demo has to ask for it again, or she is
// left where the talk caught her, maybe a block short of the houses with
// crossing forbidden. A walk under way or already asked for is not asked
// for twice.
struct FollowLog {
    static inline s32 walks = 0;
    static inline Player_actor* player = nullptr;
    static s32 walk(Game_play*, const Player_request_pass*, s32) {
        walks++;
        player->request_pending = 1;
        player->requested_main_index = mPlayer_INDEX_DEMO_WALK;
        return 1;
    }
    static s32 none(Game_play*, const Player_request_pass*, s32) { return 1; }
};

TEST_F(IntroDemoTest, ThePlayerStoppedByATalkWalksAfterTheGuideAgain) {
    Intro_Demo_actor* d = make_intro();
    add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
    reinterpret_cast<Structure_actor*>(make(FAKE_ITEM, 0x580B))->action = 5;
    add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
    Player_actor* p = reinterpret_cast<Player_actor*>(make(0));
    ASSERT_NE(nullptr, p);
    for (auto& e : p->entry_table) e = reinterpret_cast<Player_entry>(FollowLog::none);
    p->entry_table[21] = reinterpret_cast<Player_entry>(FollowLog::walk);
    FollowLog::player = p;
    FollowLog::walks = 0;
    common_data.player_present = 1;
    p->actor.world.position = {2240.0f, 0.0f, 900.0f};
    frames(8);
    ASSERT_NE(nullptr, d->guide);
    d->guide->world.position = {2240.0f, 0.0f, 1300.0f};
    FollowLog::walks = 0;  // the arrival's own walk out of the station

    struct Step {
        const char* what;
        s32 main_index;
        s32 pending;  // a walk asked for, not yet taken
        bool held;    // a demo of the guide's holds the player (his talk)
        s32 walks;    // walks asked for so far
    };
    d->guide_done = 1;  // his first talk is over: the tour starts
    for (const Step& c : {Step{"standing after his talk", mPlayer_INDEX_DEMO_WAIT, 0, false, 1},
                          Step{"the walk asked for, not yet taken", mPlayer_INDEX_DEMO_WAIT, 1, false, 1},
                          Step{"walking", mPlayer_INDEX_DEMO_WALK, 0, false, 1},
                          Step{"crossing into the next block", mPlayer_INDEX_DEMO_WADE, 0, false, 1},
                          Step{"held by his talk at the houses", mPlayer_INDEX_TALK, 0, true, 1},
                          Step{"standing after that talk", mPlayer_INDEX_WAIT, 0, false, 2}}) {
        SCOPED_TRACE(c.what);
        // The game program reads the running action through its stand-in.
        mPlib_fake_main_index = p->main_index = c.main_index;
        p->request_pending = c.pending;
        if (c.held) {
            // A demo without a message window stands for his talk here.
            mDemo_Request(mDemo_TYPE_DOOR, d->guide, [](Actor*) {});
            mDemo_frame(play());
            ASSERT_EQ(1, mDemo_CheckDemo());
        } else {
            mDemo_Init(play());
        }
        frames(1);
        EXPECT_EQ(c.walks, FollowLog::walks);
        EXPECT_EQ(1, d->guide_done);
    }
    mDemo_Init(play());
    mPlib_fake_main_index = 0;
    common_data.player_present = 0;
}

// After the payment she stands in a demo wait until the guide has left;
// nothing else ends that wait, so his going frees her to walk (once), and a
// player already doing something else is left to it.
struct ReleaseLog {
    static inline s32 waits = 0;
    static s32 wait(Game_play*, const Player_request_pass*, s32) {
        waits++;
        return 1;
    }
};

TEST_F(IntroDemoTest, TheGuidesDepartureFreesThePlayerWaitingForIt) {
    add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
    add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
    const struct {
        const char* what;
        s32 main_index;
        s32 waits;
    } cases[] = {
        {"waiting for his departure", mPlayer_INDEX_DEMO_WAIT, 1},
        {"already walking", mPlayer_INDEX_WALK, 0},
        {"in a talk", mPlayer_INDEX_TALK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (s32 part = 0; part < ACTOR_PART_NUM; part++)
            for (Actor* a = info()->list[part].head; a != nullptr; a = a->next) Actor_delete(a);
        frames(1);
        mEv_SetFirstIntro();
        Intro_Demo_actor* d = make_intro();
        ASSERT_NE(nullptr, d);
        reinterpret_cast<Structure_actor*>(make(FAKE_ITEM, 0x580B))->action = 5;
        Player_actor* p = reinterpret_cast<Player_actor*>(make(0));
        ASSERT_NE(nullptr, p);
        for (auto& e : p->entry_table) e = reinterpret_cast<Player_entry>(FollowLog::none);
        p->entry_table[2] = reinterpret_cast<Player_entry>(ReleaseLog::wait);
        p->actor.world.position = {2240.0f, 0.0f, 900.0f};
        common_data.player_present = 1;
        frames(8);
        ASSERT_NE(nullptr, d->guide);
        mPlib_fake_main_index = p->main_index = c.main_index;
        ReleaseLog::waits = 0;
        frames(2);
        EXPECT_EQ(0, ReleaseLog::waits) << "not while he is there";

        Actor* guide = d->guide;
        d->guide = nullptr;
        Actor_delete(guide);
        frames(3);
        EXPECT_EQ(aID_STEP_JOB, d->step);
        EXPECT_EQ(c.waits, ReleaseLog::waits);
    }
    mPlib_fake_main_index = 0;
    common_data.player_present = 0;
}

TEST_F(IntroDemoTest, FirstJobEndFromTheScriptMatchesTheDemosOwn) {
    // The command's path: the same routine, called from outside.
    Intro_Demo_actor* d = make_intro();
    ASSERT_NE(nullptr, d);
    aID_first_job(play());
    Actor_info_call_actor(play(), info());
    EXPECT_FALSE(alive(&d->actor));
    EXPECT_EQ(nullptr, slot40());
    EXPECT_EQ(0, mEv_CheckFirstJob());
    EXPECT_EQ(1, mEv_CheckEvent(mEv_FLAG_FIRST_JOB_DONE + 1));
    EXPECT_EQ(1, common_data.payment_kind);

    // Outside the first job it does nothing.
    common_data.payment_kind = 0;
    Intro_Demo_actor* second = make_intro();
    aID_first_job(play());
    Actor_info_call_actor(play(), info());
    EXPECT_TRUE(alive(&second->actor));
    EXPECT_EQ(0, common_data.payment_kind);
}

}  // namespace
