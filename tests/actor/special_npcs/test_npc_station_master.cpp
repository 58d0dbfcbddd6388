// The station master: the step a scene start chooses, the greeting after a
// ride, the talks at his post with the station's talk procedures steering
// the step after the talk, the happening music he ends, the train he waits
// for, the goodbye without a name and the distance at which he sees the
// train off.
#include "special_npc_scene.h"

#include "actor/controls/ac_ride_off_demo.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/special_npcs/ac_npc_station_master.h"
#include "actor/structures/ac_station.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/m_train_control.h"
#include "submenu/m_submenu.h"

#include <vector>

using namespace special_npc_test;

namespace {

// SetUp registers an actor of Structure_actor's size under this row and make_car spawns from the
// same row, so the two uses must agree. The size matters because make_car writes fields beyond the
// plain Actor.
constexpr s16 kCarRow = 120;

// The station's talk procedures as its clip installs them: every procedure
// but "none" writes the step the master resumes with.
struct StationDouble {
    // Static because the clip holds plain function pointers that carry no object. The value is
    // read when proc runs, so a test may still change it after the talk has begun, as the goodbye
    // test does with 19.
    static inline u8 resume = 0;
    static inline std::vector<s32> installed;
    static void proc(aSTM_talk* m, Game_play*) { m->next_think = resume; }
    // The index is logged before it is looked at, so a call with aSTM_PROC_NONE leaves an entry
    // too. That lets a test tell "installed none" (one entry) from "never asked" (an empty list).
    static s32 change(aSTM_talk* m, s32 index) {
        installed.push_back(index);
        m->talk_proc = index == aSTM_PROC_NONE ? nullptr : proc;
        return 1;
    }
    static inline Station_clip clip = {change};
};

// Each message is one text and an END code, so a talk runs to its end without a choice or a
// continue stop. A new case that expects another number needs it in this list.
std::vector<Msg> master_messages() {
    std::vector<Msg> m;
    for (int n : {2013, 2406, 2095, 2405, 2097, 2029, 2371, 2396, 2373}) m.push_back({n, {text("hello"), code("END")}});
    return m;
}

// Fixture with the master, the ride-off demo, a car and the station clip ready. The model switch
// and the messages are set before the base SetUp so that they are in place when it runs.
class StationMaster : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = master_messages();
        SpecialNpcScene::SetUp();
        add_special(aSTM_PROFILE_ID, aSTM_NPC_ID, actor_profile_74);
        add_profile(aROD_PROFILE_ID, ACTOR_PART_CONTROL, 0, sizeof(Ride_Off_Demo_actor));
        add_profile(kCarRow, ACTOR_PART_ITEM, 0, sizeof(Structure_actor));
        // The event flags, the save and the common data are global and outlive a test. They are
        // brought to one start here: no first arrival, no first job, a card saved before and no
        // train, so a test sets just what differs.
        mEv_UnSetFirstIntro();
        mEv_UnSetFirstJob();
        Save_Get(card_save_flag) = 1;
        common_data.train_data = {};
        common_data.train_arrival_signal = 0;
        StationDouble::resume = 0;
        StationDouble::installed.clear();
        CLIP(CLIP_STATION) = &StationDouble::clip;
    }
    // Both clips point at data of this test: the demo clip is a member of the fixture and would
    // dangle in the table once the fixture is gone. Withdrawing it here also covers a test that an
    // ASSERT left early.
    void TearDown() override {
        CLIP(CLIP_STATION) = nullptr;
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        mEv_UnSetFirstIntro();
        mEv_UnSetFirstJob();
        common_data.player_no = 0;
        SpecialNpcScene::TearDown();
    }
    // The cast relies on the Npc_actor lying at the start of Npc_Station_Master. A failed spawn
    // comes back as null, which callers check before they use him.
    Npc_Station_Master* make_master(f32 x = -40.0f, f32 z = 30.0f) {
        Npc_actor* n = spawn(aSTM_PROFILE_ID, aSTM_NPC_ID, x, z);
        return n != nullptr ? reinterpret_cast<Npc_Station_Master*>(n) : nullptr;
    }
    // The two fields the master is tested against: action tells whether the train can be taken (5
    // is accepted, 6 is passed over), and a non-zero passenger keeps him waiting because the
    // player is still inside.
    Structure_actor* make_car(s32 action, s32 passenger) {
        Actor* a = make(kCarRow, mTRC_CAR_ITEM, -1, -1, 300.0f, 200.0f);
        Structure_actor* s = reinterpret_cast<Structure_actor*>(a);
        if (s != nullptr) {
            s->action = action;
            s->ivalue2 = passenger;
        }
        return s;
    }
    // Works in two stages: the talk button goes in for up to 10 frames until his talk state leaves
    // 0, then the speaker is allowed to talk and the window gets up to 80 frames to show a
    // message; -1 means it has none. False means one of the stages ran out of frames.
    bool begin_talk(Npc_Station_Master* m) {
        if (!until([&] { return m->npc.talk_state != 0; }, 10, BUTTON_A)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return mMsg_Get_msg_num(w_) != -1; }, 80);
    }
    // A speech of his has begun and shows its message.
    bool speak_started(Npc_actor* n) {
        // No button is pressed here because he opens this speech himself. Both callers first name
        // him in mPlib_fake_force_speak_actor, and the wait is for state 2, not just for a state
        // other than 0.
        if (!until([&] { return n->talk_state == 2; }, 200)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return mMsg_Get_msg_num(w_) != -1; }, 80);
    }
    // Published by address, so it has to live as long as the entry in the clip table; TearDown
    // takes the entry out before this member goes.
    Demo_clip demo_clip_ = {};
};

}  // namespace

TEST_F(StationMaster, SceneStartChoosesHisStep) {
    struct Case {
        const char* what;
        bool intro, ride_off, job;
        s32 title;
        u8 player;
        s32 step;
        // He is spawned at -40 in each row, so an expected 0 shows that the step itself moved him
        // to the post, and -40 shows that it left him where he was.
        f32 x;
        s16 facing;
    } cases[] = {
        {"first arrival", true, false, false, -1, 0, aSTM_STEP_GET_OFF_WAIT, -40.0f, -0x4000},
        {"ride-off demo", false, true, false, -1, 2, aSTM_STEP_GET_OFF_WAIT, -40.0f, -0x4000},
        {"first job", false, false, true, -1, 1, aSTM_STEP_POST_FIRST_JOB, -40.0f, 0},
        {"resident", false, false, false, -1, 3, aSTM_STEP_POST, 0.0f, 0},
        {"visitor", false, false, false, -1, 4, aSTM_STEP_POST_VISITOR, 0.0f, 0},
        {"title demo", false, false, false, 1, 0, aSTM_STEP_POST, -40.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.player_no = c.player;
        if (c.intro) mEv_SetFirstIntro();
        else mEv_UnSetFirstIntro();
        if (c.job) mEv_SetFirstJob();
        else mEv_UnSetFirstJob();
        mEv_SetTitleDemo(c.title);
        // Made before the master so that the demo is already there when his starting step is
        // chosen. The row with a ride-off has neither event flag set, so the demo alone has to
        // lead him to the get-off wait.
        Actor* demo = c.ride_off ? make(aROD_PROFILE_ID) : nullptr;
        Npc_Station_Master* m = make_master();
        ASSERT_NE(m, nullptr);
        frame();
        EXPECT_EQ(m->think_step, c.step);
        EXPECT_EQ(m->npc.actor.world.position.x, c.x);
        EXPECT_EQ(m->npc.actor.shape_info.rot.y, c.facing);
        // Step 0 is the one start that holds the shutter label. The other rows must read 0, which
        // proves something only because each round clears the label at its end.
        EXPECT_EQ(mSM_Get_unable_shutter_label(play()), c.step == 0 ? aSTM_SHUTTER_LABEL : 0);
        EXPECT_EQ(m->npc.actor.col_status.weight, 255);
        EXPECT_EQ(m->npc.greeting_timer, -1);
        Actor_info_delete(info(), &m->npc.actor, play());
        if (demo != nullptr) Actor_info_delete(info(), demo, play());
        // The label is kept with the play and not with the master, so deleting him is not relied
        // on to clear it. Without this a label from one row could be read in the next.
        mSM_Set_unable_shutter_label(play(), 0);
        frame();
    }
}

TEST_F(StationMaster, TalksAtHisPostResumeWhereTheStationsProceduresSay) {
    // The row's message and procedure; the procedure's resume step decides
    // what follows (11, 14 after a save; 9 and 10 after a failure).
    struct Case {
        const char* what;
        u8 player;
        bool job, unsaved;
        // The step the procedure writes, which counts only if a procedure runs. The first job row
        // carries 11 but installs aSTM_PROC_NONE, so nothing writes it and he stays at
        // aSTM_STEP_POST_FIRST_JOB.
        u8 written;
        // A proc of -1 means that the station must not be asked at all, which differs from
        // aSTM_PROC_NONE, where it is asked once to install nothing.
        s32 msg, proc, step_after;
    } cases[] = {
        {"saved, no train", 0, false, false, 11, 2371, aSTM_PROC_CHK_LEAVE, aSTM_STEP_FIND_TRAIN},
        {"saved, train here", 1, false, false, 14, 2371, aSTM_PROC_CHK_LEAVE, aSTM_STEP_BOARD_TURN},
        {"failed, resident", 2, false, false, 9, 2371, aSTM_PROC_CHK_LEAVE, aSTM_STEP_POST},
        {"failed, visitor", 4, false, false, 10, 2396, aSTM_PROC_CHK_LEAVE, aSTM_STEP_POST_VISITOR},
        {"first job", 0, true, false, 11, 2029, aSTM_PROC_NONE, aSTM_STEP_POST_FIRST_JOB},
        {"never saved", 0, false, true, 11, 2373, -1, aSTM_STEP_POST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.player_no = c.player;
        if (c.job) mEv_SetFirstJob();
        else mEv_UnSetFirstJob();
        Save_Get(card_save_flag) = c.unsaved ? 0 : 1;
        // Both fields start at 1 so that a release shows as a change to 0, and a talk that must
        // not release the train shows as two values left alone.
        common_data.train_data.hold = 1;
        common_data.train_data.hold_request = 1;
        StationDouble::resume = c.written;
        StationDouble::installed.clear();
        Npc_Station_Master* m = make_master(c.job ? 0.0f : -40.0f);
        ASSERT_NE(m, nullptr);
        frame();
        ASSERT_TRUE(begin_talk(m));
        EXPECT_EQ(mMsg_Get_msg_num(w_), c.msg);
        if (c.proc < 0) {
            EXPECT_TRUE(StationDouble::installed.empty());
        } else {
            EXPECT_EQ(StationDouble::installed, std::vector<s32>{c.proc});
        }
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return m->npc.talk_state == 0; }, 6));
        if (c.step_after == aSTM_STEP_BOARD_TURN) {
            // The procedure writes 14, and he goes on from there to 15 by himself. The step is
            // therefore given a few frames to settle before it is compared with step_after.
            EXPECT_TRUE(until([&] { return m->think_step == 15; }, 4));
        }
        EXPECT_EQ(m->think_step, c.step_after);
        // Only a talk that ends at his post lets a held train go.
        const bool at_post = c.step_after == aSTM_STEP_POST || c.step_after == aSTM_STEP_POST_VISITOR;
        EXPECT_EQ(common_data.train_data.hold, at_post ? 0 : 1);
        EXPECT_EQ(common_data.train_data.hold_request, at_post ? 0 : 1);
        Actor_info_delete(info(), &m->npc.actor, play());
        mSM_Set_unable_shutter_label(play(), 0);
        // The menu lock and the shutter label both belong to the play. They are cleared by hand so
        // that a step that took them in this row does not set the start of the next.
        play()->submenu.open_lock = 0;
        frame();
    }
}

// The clip is taken out before he is made. The message is the same 2371 as in the saved rows, but
// with no procedure to write a next step he ends the talk at his post.
TEST_F(StationMaster, WithoutTheStationATalkShowsOnlyItsMessage) {
    CLIP(CLIP_STATION) = nullptr;
    Npc_Station_Master* m = make_master();
    ASSERT_NE(m, nullptr);
    frame();
    ASSERT_TRUE(begin_talk(m));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 2371);
    EXPECT_EQ(m->talk.talk_proc, nullptr);
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return m->npc.talk_state == 0; }, 6));
    EXPECT_EQ(m->think_step, aSTM_STEP_POST);
}

// Runs the arrival for a resident (player 1, message 2406) and a visitor (player 4, message 2095).
// Three stages follow in order: the player in the car, the player getting off, then free to be
// greeted. The first two must each hold him in the waiting step.
TEST_F(StationMaster, RideOffGreetingThenToHisPost) {
    for (u8 player : {u8{1}, u8{4}}) {
        SCOPED_TRACE(player);
        common_data.player_no = player;
        Actor* demo = make(aROD_PROFILE_ID);
        ASSERT_NE(demo, nullptr);
        Structure_actor* car = make_car(mTRC_STATE_STANDING, 1);
        ASSERT_NE(car, nullptr);
        // The demo carries the car that brought the player, and the published clip makes the demo
        // known. Both are set before the master is made, so his first frame already finds them.
        reinterpret_cast<Ride_Off_Demo_actor*>(demo)->arrival.train_car = &car->actor;
        mDemo_clip_publish(&demo_clip_, CLIP_DEMO, demo, aROD_DEMO_KIND);
        Npc_Station_Master* m = make_master();
        ASSERT_NE(m, nullptr);
        mPlib_fake_force_speak_actor = &m->npc.actor;
        for (s32 i = 0; i < 5; i++) frame();
        EXPECT_EQ(m->think_step, aSTM_STEP_GET_OFF_WAIT) << "the player is still in the car";
        // An empty car is not enough for the greeting: the player's main index is set to 79 in the
        // next line, and he has to keep waiting until that has changed as well.
        car->ivalue2 = 0;
        mPlib_fake_main_index = 79;
        for (s32 i = 0; i < 5; i++) frame();
        EXPECT_EQ(m->think_step, aSTM_STEP_GET_OFF_WAIT) << "still getting off";
        mPlib_fake_main_index = 0;
        const s32 greeting = player == 4 ? 2095 : 2406;
        ASSERT_TRUE(speak_started(&m->npc));
        EXPECT_EQ(mMsg_Get_msg_num(w_), greeting);
        EXPECT_EQ(m->think_step, player == 4 ? aSTM_STEP_GREET_VISITOR : aSTM_STEP_GREET_BACK);
        EXPECT_EQ(mSM_Get_unable_shutter_label(play()), 0) << "the speech frees the shutter";
        ASSERT_TRUE(talk_through());
        // Compared with >= so that a later step also counts if he has already moved on when the
        // check runs. This leans on the order of the step numbers.
        ASSERT_TRUE(until([&] { return m->think_step >= aSTM_STEP_TO_POST; }, 20));
        // The gateway event and the menu lock are set by hand once the greeting is over, so the
        // checks at the post show that his arrival there clears both.
        mEv_SetGateway();
        play()->submenu.open_lock = 1;
        const s32 post = player == 4 ? aSTM_STEP_POST_VISITOR : aSTM_STEP_POST;
        ASSERT_TRUE(until([&] { return m->think_step == post; }, 600));
        EXPECT_EQ(mEv_CheckGateway(), 0);
        EXPECT_EQ(play()->submenu.open_lock, 0);
        mPlib_fake_force_speak_actor = nullptr;
        Actor_info_delete(info(), &m->npc.actor, play());
        Actor_info_delete(info(), demo, play());
        Actor_info_delete(info(), &car->actor, play());
        // The published clip still names the demo just deleted. It is withdrawn before the next
        // player's round publishes a new one.
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        frame();
    }
}

TEST_F(StationMaster, HappeningMusicEndsAtZ970) {
    // One value just under the limit and one exactly on it, which pins the comparison as
    // inclusive: at 969.9 all three tunes stay, at 970.0 tunes 47 and 72 become 0 while 46 stays.
    for (f32 z : {969.9f, 970.0f}) {
        Npc_Station_Master* m = make_master();
        ASSERT_NE(m, nullptr);
        frame();
        ASSERT_EQ(m->think_step, aSTM_STEP_POST);
        for (u16 bgm : {u16{47}, u16{72}, u16{46}}) {
            m->talk.keep_bgm = bgm;
            player_->world.position.z = z;
            frame();
            frame();
            const bool ends = z >= 970.0f && bgm != 46;
            EXPECT_EQ(m->talk.keep_bgm, ends ? 0 : bgm) << z << " " << bgm;
        }
        Actor_info_delete(info(), &m->npc.actor, play());
        // The player is shared by both rounds, so he is moved back before the next master is made;
        // otherwise that one would start with the player already past the limit.
        player_->world.position.z = 0;
        frame();
    }
}

TEST_F(StationMaster, TrainIsFoundAfterSixtyFramesOrCalled) {
    Npc_Station_Master* m = make_master();
    ASSERT_NE(m, nullptr);
    frame();
    // The step is entered directly instead of through a talk. The menu lock and the shutter label
    // are checked before a frame runs, so they must come from the setup itself.
    aSTM_setup_think_proc(&m->npc.actor, play(), aSTM_STEP_FIND_TRAIN);
    EXPECT_EQ(play()->submenu.open_lock, 1);
    EXPECT_EQ(mSM_Get_unable_shutter_label(play()), aSTM_SHUTTER_LABEL);
    Structure_actor* car = make_car(6, 0);  // leaving: not a train to take
    s32 frames = 0;
    while (m->think_step == aSTM_STEP_FIND_TRAIN && frames < 200) {
        frame();
        frames++;
    }
    // The count includes the frame in which he leaves the step, so a wait of 60 frames gives at
    // least 61. The bound of 200 in the loop keeps a wait that never ends from hanging the test.
    EXPECT_GE(frames, 61);
    EXPECT_EQ(m->think_step, aSTM_STEP_CALL_TRAIN);
    EXPECT_EQ(m->talk.train_car, nullptr);
    EXPECT_EQ(common_data.train_data.request, mTRC_REQUEST_CALL);
    // Cleared by hand so that the next check can tell a request made again in this frame from the
    // one left over.
    common_data.train_data.request = 0;
    frame();
    EXPECT_EQ(common_data.train_data.request, mTRC_REQUEST_CALL) << "called until a car comes";
    car->action = 5;
    ASSERT_TRUE(until([&] { return m->think_step == aSTM_STEP_ARRIVE_WAIT; }, 5));
    EXPECT_EQ(m->talk.train_car, &car->actor);
    // The car is already his, but action 4 must keep him waiting; he goes on when it returns to 5.
    // Without this dip the test could not tell that he watches the car's state after finding it.
    car->action = 4;
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_EQ(m->think_step, aSTM_STEP_ARRIVE_WAIT);
    car->action = 5;
    ASSERT_TRUE(until([&] { return m->think_step >= aSTM_STEP_BOARD_TURN; }, 5));
    // Facing: the boarding point is 40 to the side the player is not on.
    EXPECT_EQ(m->point_z, 280.0f);
    // The accepted values are 40 and -40, that is 40 to either side of x 0, where his post is.
    EXPECT_TRUE(m->point_x == -40.0f + 80.0f || m->point_x == -40.0f) << m->point_x;
}

// The first half follows his name: it moves from name_id to saved_name_id while the speech runs
// and back when the talk closes. The second half enters the see-off directly and measures its
// distance limit from both sides.
TEST_F(StationMaster, GoodbyeHidesHisNameAndSeeOffWaitsForTheDistance) {
    Npc_Station_Master* m = make_master();
    ASSERT_NE(m, nullptr);
    frame();
    mPlib_fake_force_speak_actor = &m->npc.actor;
    aSTM_setup_think_proc(&m->npc.actor, play(), aSTM_STEP_GOODBYE);
    ASSERT_TRUE(speak_started(&m->npc));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 2405);
    EXPECT_EQ(m->npc.name_id, 0);
    EXPECT_EQ(m->saved_name_id, aSTM_NPC_ID);
    EXPECT_EQ(StationDouble::installed.back(), aSTM_PROC_SAYONARA);
    // Written while the speech is still open. The goodbye procedure reads it when it runs, so the
    // talk ends with 19 as the next step and he is found in aSTM_STEP_IN_TRAIN.
    StationDouble::resume = 19;
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return m->npc.talk_state == 0; }, 6));
    EXPECT_EQ(m->npc.name_id, aSTM_NPC_ID);
    EXPECT_EQ(m->saved_name_id, 0);
    EXPECT_EQ(m->think_step, aSTM_STEP_IN_TRAIN);
    mPlib_fake_force_speak_actor = nullptr;

    // See-off: he stands 10 from home, so the limit is 305.5 to the player.
    Structure_actor* car = make_car(5, 0);
    // The see-off is entered without the search that normally finds the train, so the car he needs
    // is given to him here, before the setup writes its passenger field.
    m->talk.train_car = &car->actor;
    common_data.train_data.hold = 1;
    common_data.train_data.hold_request = 1;
    aSTM_setup_think_proc(&m->npc.actor, play(), aSTM_STEP_SEE_OFF);
    EXPECT_EQ(car->ivalue2, 1) << "the car takes the player along";
    // Starting the see-off releases the train through hold alone; hold_request stays at 1, unlike
    // at the end of a talk at his post, where both become 0.
    EXPECT_EQ(common_data.train_data.hold, 0);
    EXPECT_EQ(common_data.train_data.hold_request, 1);
    Actor* a = &m->npc.actor;
    a->home.position.x = a->world.position.x - 10.0f;
    // The player differs from him in z alone, so the distance is simply the offset: 305.4 is just
    // inside the limit of 305.5 and must keep him for three frames, 305.6 is just outside and ends
    // the step on the next one.
    player_->world.position = {a->world.position.x, a->world.position.y, a->world.position.z + 305.4f};
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(m->think_step, aSTM_STEP_SEE_OFF);
    player_->world.position.z = a->world.position.z + 305.6f;
    frame();
    EXPECT_EQ(m->think_step, aSTM_STEP_END);
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_GAME_END) << "no other card: the game ends";
    EXPECT_EQ(play()->wipe_type, 5);
}
