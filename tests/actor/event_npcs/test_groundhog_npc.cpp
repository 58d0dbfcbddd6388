// Groundhog day on the real engine, demo manager and control: the
// listeners' words by looks, term and draw, and whether they may be spoken
// to at the clock's edges; the chief's and the animal's words by the term
// and the weather; the ceremony from 7:58:59 to the chief's last report;
// a chief whose control went during his speech.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_ctrl/ac_groundhog_control.h"
#include "actor/event_npcs/ac_groundhog_npc.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "sound/m_bgm_pscomp.h"

#include <cstring>
#include <vector>

extern Actor_profile actor_profile_233;
extern Actor_profile actor_profile_237;
extern Actor_profile actor_profile_238;

using namespace special_npc_test;

namespace {

// Column 2, row 3, the same block whose corner the ceremony test asks for when it places the
// chief.
constexpr s32 kEventBlock = 2 + 3 * mFI_TOWN_BLOCKS_X;

// The run from 15791 to 15812 holds the words of both the animal and the chief; the second list is
// for listeners. Each message ends by itself, so it can be talked through without an answer.
std::vector<Msg> ceremony_messages() {
    std::vector<Msg> m;
    for (int n = 15791; n <= 15812; n++) m.push_back({n, {text("words"), code("END")}});
    for (int n : {15605, 15606, 15607, 15617, 15618, 15619}) m.push_back({n, {text("hm"), code("END")}});
    return m;
}

class Groundhog : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        // The messages and the model flag have to be in place before the base SetUp builds the
        // scene from them.
        messages_ = ceremony_messages();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        kept_weather_ = common_data.weather;
        common_data.weather = 0;
        // 28739 seconds is 7:58:59, one second before the last minute begins. The tests move the
        // clock by hand from here: 28740 is 7:59:00 and 28800 is 8:00:00.
        common_data.time.now_sec = 28739;
        mBGMPsComp_ct(&M_bgm.Bgm_pscomp);
        SpecialNpcScene::SetUp();
        add_special(233, aGHC_ANIMAL_ID, actor_profile_233);
        add_special(237, aGHC_CHIEF_ID, actor_profile_237);
        for (u16 id = 0xD088; id <= 0xD08B; id++) add_special(238, id, actor_profile_238);
        mFI_town_block_kind[kEventBlock] = 0x8000;
    }
    void TearDown() override {
        mFI_town_block_kind[kEventBlock] = 0;
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        common_data.weather = kept_weather_;
    }
    Groundhog_Control_actor* make_control() {
        return reinterpret_cast<Groundhog_Control_actor*>(
            Actor_info_make_actor(info(), play(), aGHC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // Waits for a demo of the kind by the actor, lets it speak and records
    // the message shown; then talks it through.
    s32 hear(s32 kind, Actor* a, s32 limit = 400) {
        // Each negative result names the stage that failed: -1 when the demo never began, -2 when
        // no window came up, -3 when the talk did not finish. The number is read while the window
        // is shown, before the talk is run to its end.
        if (!until([&] { return mDemo_Check(kind, a) != 0; }, limit)) return -1;
        mDemo_Set_SpeakerAble();
        if (!until([&] { return mMsg_Get_msg_num(w_) != -1 && !mMsg_Check_MainHide(w_); }, 120)) return -2;
        const s32 msg = mMsg_Get_msg_num(w_);
        if (!talk_through()) return -3;
        return msg;
    }
    terrain_test::FieldBuilder field_{7, 10};
    s16 kept_weather_ = 0;
};

// The draw picks among consecutive messages: looks 0 at term 0 gives 15698 for 0.0 and 15700 for
// 0.99.
TEST(GroundhogWords, ListenersByLooksTermAndDraw) {
    struct Case {
        s32 looks, term;
        f32 r;
        s32 msg;
    } cases[] = {
        {0, 0, 0.0f, 15698},  {0, 0, 0.99f, 15700}, {1, 1, 0.34f, 15733}, {2, 2, 0.0f, 15611},
        {3, 3, 0.67f, 15647}, {4, 4, 0.0f, 15676},  {5, 5, 0.5f, 15773},  {2, 5, 0.0f, 15617},
        {7, 5, 0.0f, 15710},  // looks outside the table count as 0
    };
    for (const Case& c : cases) {
        scripted_rand::Script s{c.r};
        EXPECT_EQ(aGH0_msg_no(c.looks, c.term), c.msg) << c.looks << "/" << c.term << " r" << c.r;
        // Exactly one draw per call. A second one would shift the numbers for whatever draws next.
        EXPECT_EQ(s.draws(), 1);
    }
}

// Before term 5 the chief's words follow the term alone: term 4 gives 15802, four above term 0, in
// spite of weather 2 and a draw of 0.99. At term 5, or without a record, weather and draw decide.
// The animal looks at weather and draw only.
TEST(GroundhogWords, ChiefAndAnimalByTermAndWeather) {
    const s16 kept = common_data.weather;
    Groundhog_Control_record rec{};
    struct Case {
        bool record;
        s32 term;
        s16 weather;
        f32 r;
        s32 chief, animal;
    } cases[] = {
        {true, 0, 0, 0.0f, 15798, 15791},   {true, 4, 2, 0.99f, 15802, 15796}, {true, 5, 0, 0.2f, 15804, 15791},
        {true, 5, 2, 0.99f, 15812, 15796},  {true, 5, 1, 0.99f, 15803, 15791}, {false, 0, 0, 0.6f, 15806, 15792},
        {false, 0, 3, 0.6f, 15803, 15791},
    };
    for (const Case& c : cases) {
        rec.term = c.term;
        CLIP(CLIP_GROUNDHOG) = c.record ? &rec : nullptr;
        common_data.weather = c.weather;
        {
            // Each function gets a script of its own, so both see the row's draw as their first.
            scripted_rand::Script s{c.r};
            EXPECT_EQ(aESS_norm_msg_no(), c.chief) << c.record << "/" << c.term << "/" << c.weather;
        }
        {
            scripted_rand::Script s{c.r};
            EXPECT_EQ(aEMJ_msg_no(), c.animal) << c.weather;
        }
    }
    // The clip points at a record on this stack frame, so it must be cleared before the test
    // returns.
    CLIP(CLIP_GROUNDHOG) = nullptr;
    common_data.weather = kept;
}

// A listener made without the control talks as from 8:00.
TEST_F(Groundhog, ListenersAtTheClockEdges) {
    Npc_actor* alone = spawn(238, 0xD08A, 100, 100);
    ASSERT_NE(alone, nullptr);
    frame();
    EXPECT_EQ(reinterpret_cast<GroundhogNpc0_actor*>(alone)->term, 5);
    EXPECT_EQ(reinterpret_cast<GroundhogNpc0_actor*>(alone)->index, 2);
    Actor_delete(&alone->actor);
    frame();

    make_control();
    Npc_actor* l = spawn(238, 0xD089, 100, 100);
    ASSERT_NE(l, nullptr);
    GroundhogNpc0_actor* g = reinterpret_cast<GroundhogNpc0_actor*>(l);
    // A listener refuses to talk by having its request procedure swapped. The original is kept
    // here, and the rows compare against it on both sides of the silent minute.
    const aNPC_actor_proc talk = l->talk_request_proc;
    struct Edge {
        s32 sec;
        bool talks;
        s32 term;
    } edges[] = {{28739, true, 3}, {28740, false, 4}, {28741, false, 4}, {28799, false, 4}, {28800, true, 5},
                 {28801, true, 5}};
    for (const Edge& e : edges) {
        common_data.time.now_sec = e.sec;
        // Two frames after each change of the clock, so the term read does not depend on whether
        // the control or the listener runs first.
        frame();
        frame();
        EXPECT_EQ(g->term, e.term) << e.sec;
        if (e.talks) EXPECT_EQ(l->talk_request_proc, talk) << e.sec;
        else EXPECT_NE(l->talk_request_proc, talk) << e.sec;
    }
    // Its place: 20 along x from where it was made, facing its angle.
    EXPECT_EQ(l->actor.shape_info.rot.y, -32768);
    // The home position stays where the listener was made and only the world position is moved, so
    // their difference is the shift.
    EXPECT_FLOAT_EQ(l->actor.home.position.x + 20.0f, l->actor.world.position.x);
    // Turned to it, it waits; its first wait began at a drawn frame.
    EXPECT_EQ(g->ev.action, 0);
    EXPECT_EQ(g->start_frame, 1);
}

TEST_F(Groundhog, TheCeremonyFromOneMinuteToEight) {
    Groundhog_Control_actor* ctrl = make_control();
    ASSERT_NE(ctrl, nullptr);
    f32 sx = 0.0f, sz = 0.0f;
    mFI_BkNum2WposXZ(&sx, &sz, 2, 3);
    Npc_actor* chief = spawn(237, aGHC_CHIEF_ID, sx + 300, sz + 200);
    ASSERT_NE(chief, nullptr);
    EvSpeechSoncho_actor* c = reinterpret_cast<EvSpeechSoncho_actor*>(chief);
    // The chief needs a few frames to find the control; it then becomes his parent and he may be
    // spoken to.
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(c->think_row, aESS_ROW_TALK);
    EXPECT_EQ(chief->actor.parent, &ctrl->actor);
    // Spoken to in the last minute before eight: silent afterwards.
    common_data.time.now_sec = 28740;
    player_->world.position = chief->actor.world.position;
    player_->world.position.z -= 30.0f;
    player_->shape_info.rot.y = 0;
    {
        scripted_rand::Script s{0.0f};
        ASSERT_TRUE(until([&] { return chief->talk_state != 0; }, 10, BUTTON_A));
    }
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) != -1; }, 120));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 15798);
    ASSERT_TRUE(talk_through());
    frame();
    EXPECT_EQ(c->think_row, aESS_ROW_SILENT);
    // The player is taken away from the chief, so the rest of the ceremony runs without him
    // standing there.
    player_->world.position = {0, 0, 0};

    // 8:00: the animal comes up after the wait, speaks and goes.
    common_data.time.now_sec = 28800;
    frame();
    EXPECT_EQ(ctrl->rec.state, aGHC_STATE_START_WAIT);
    s32 animal_msg = 0;
    {
        // Enough equal draws for the wait, the animal's entry and its choice of words. In weather
        // 0 a draw of 0.5 gives 15792, the message expected below.
        scripted_rand::Script s(std::vector<f32>(64, 0.5f));
        ASSERT_TRUE(until([&] { return ctrl->rec.animal != nullptr; }, aGHC_START_WAIT + 5));
        Actor* animal = ctrl->rec.animal;
        EXPECT_EQ(animal->id, 233);
        // The flags lose 256 one frame after the animal appears, so they are read on both sides of
        // that frame.
        EXPECT_EQ(chief->condition_flags, 311u);
        frame();
        EXPECT_EQ(chief->condition_flags, 55u) << "the chief keeps still while the animal is up";
        animal_msg = hear(mDemo_TYPE_SPEECH, animal);
    }
    EXPECT_EQ(animal_msg, 15792);
    ASSERT_TRUE(until([&] { return ctrl->rec.state == aGHC_STATE_ANIMAL_GONE; }, 200));
    frame();
    EXPECT_EQ(ctrl->rec.animal, nullptr);
    // After the pause the chief speaks and reports; the ceremony ends.
    EXPECT_EQ(hear(mDemo_TYPE_SPEECH, &chief->actor, aGHC_GONE_WAIT + 30), 15797);
    ASSERT_TRUE(until([&] { return ctrl->rec.state == aGHC_STATE_OVER; }, 10));
    // The shared area is given up when the ceremony ends, and the chief moves on to his words for
    // afterwards.
    EXPECT_EQ(mEv_get_common_area(aGHC_EVENT, 0), nullptr);
    EXPECT_EQ(c->think_row, aESS_ROW_AFTER);
    EXPECT_NE(chief->talk_request_proc, nullptr);
}

TEST_F(Groundhog, AChiefWhoseControlWentEndsHisSpeech) {
    Groundhog_Control_actor* ctrl = make_control();
    Npc_actor* chief = spawn(237, aGHC_CHIEF_ID, 300, 200);
    ASSERT_NE(chief, nullptr);
    EvSpeechSoncho_actor* c = reinterpret_cast<EvSpeechSoncho_actor*>(chief);
    frame();
    frame();
    // The control reaches the speech while the chief waits for it.
    mEv_reserve_common_area(aGHC_EVENT, 0)[0] = 1;
    common_data.time.now_sec = 28800;
    chief->special_think_proc(&chief->actor, play(), 0);
    EXPECT_EQ(c->think_row, aESS_ROW_WAIT_SPEECH);
    ctrl->rec.state = aGHC_STATE_SPEECH;
    ctrl->timer = 0;
    ASSERT_TRUE(until([&] { return mDemo_Check(mDemo_TYPE_SPEECH, &chief->actor) != 0; }, 30));
    // The control goes while the speech demo is running, so the chief has to finish the talk and
    // reach his last row without it.
    Actor_delete(&ctrl->actor);
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(talk_through());
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(c->think_row, aESS_ROW_AFTER);
    EXPECT_NE(chief->action, aEVN_ACTION_TALK) << "the talk is over";
    // The control takes its record out of the clip when it is removed, so nobody is left reading a
    // deleted actor.
    EXPECT_EQ(CLIP(CLIP_GROUNDHOG), nullptr);
}

}  // namespace
