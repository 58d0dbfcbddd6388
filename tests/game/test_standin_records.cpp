// The message window and the demo queue before they are built: the one window
// reads as hidden with no message, what callers set reads back, and the demo
// order table keeps its values inside its bounds only.
#include "m_demo.h"
#include "m_msg.h"
#include "m_common_data.h"
#include "m_play.h"
#include "play_neighbours.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(StandinRecords, MessageWindowIsHiddenAndKeepsWhatIsSet) {
    Msg_window* w = mMsg_Get_base_window_p();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, mMsg_Get_base_window_p());
    EXPECT_EQ(mMsg_Get_msg_num(w), -1);
    EXPECT_EQ(w->choice.chose_num, -1);
    EXPECT_TRUE(mMsg_Check_MainHide(w));
    EXPECT_TRUE(mMsg_Check_main_hide(w));
    EXPECT_TRUE(mMsg_Check_not_series_main_wait(w));
    EXPECT_FALSE(mMsg_Check_MainNormalContinue(w));
    EXPECT_FALSE(mMsg_Check_main_wait(w));
    EXPECT_TRUE(mMsg_Check_main_index(w, 0));
    EXPECT_EQ(mMsg_ChangeMsgData(w, 100), 0);
    mMsg_Set_continue_msg_num(w, 42);
    mMsg_Set_LockContinue(w);
    EXPECT_EQ(w->continue_msg_num, 42);
    EXPECT_EQ(w->lock_continue, 1);
    mMsg_Unset_LockContinue(w);
    EXPECT_EQ(w->lock_continue, 0);
    mMsg_Set_continue_msg_num(w, -1);
}

// The fixed camera fills its record with the view it gives: without a player
// it looks at the door's position from above and behind, the listener at
// the centre.
TEST(StandinRecords, CameraRecordHoldsTheViewItWrites) {
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    common_data.door_data.pos[0] = 100;
    common_data.door_data.pos[1] = 20;
    common_data.door_data.pos[2] = -40;
    Init_Camera2(play);
    EXPECT_EQ(play->camera.main_index, 1);
    EXPECT_EQ(play->camera.requested_index, 14);
    EXPECT_EQ(play->camera.normal_state, 4096);
    Camera2_process(play);
    const Camera2& c = play->camera;
    EXPECT_EQ(c.now.center.x, 100.0f);
    EXPECT_EQ(c.now.center.z, -40.0f);
    EXPECT_EQ(c.now.eye.y, 200.0f);
    EXPECT_EQ(c.now.eye.z, 220.0f);
    EXPECT_EQ(c.mic.x, c.now.center.x);
    EXPECT_EQ(c.mic.y, c.now.center.y);
    EXPECT_EQ(c.now.fovy, 30.0f);
    EXPECT_EQ(c.now.far_clip, 3200.0f);
    EXPECT_EQ((u16)c.angle_y, 0x8000) << "looking down -z";
    EXPECT_EQ(play->view.eye.z, c.now.eye.z) << "the same view went to the scene";
    common_data_init();
    std::free(play);
}

TEST(StandinRecords, DemoQueueAndOrderTable) {
    EXPECT_EQ(mDemo_Request(7, nullptr, nullptr), 0);
    EXPECT_EQ(mDemo_Check(7, nullptr), 0);
    EXPECT_EQ(mDemo_Get_talk_actor(), nullptr);
    mDemo_Init(nullptr);
    mDemo_Set_OrderValue(9, 9, 0xBEEF);
    mDemo_Set_OrderValue(10, 0, 1);
    mDemo_Set_OrderValue(-1, 3, 1);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 9), 0xBEEF);
    EXPECT_EQ(mDemo_Get_OrderValue(10, 0), 0);
    EXPECT_EQ(mDemo_Get_OrderValue(0, -1), 0);
    mDemo_Init(nullptr);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 9), 0);
}

TEST(StandinRecords, EventStatusLivesInTodaysList) {
    common_data_init();
    mEv_set_status(64, 8);
    EXPECT_FALSE(mEv_check_status(64, 8)) << "not an event of today";
    common_data.event.today[2].type = 64;
    common_data.event.today_count = 3;
    mEv_set_status(64, 8);
    EXPECT_TRUE(mEv_check_status(64, 8));
    EXPECT_FALSE(mEv_check_status(64, 1));
    common_data.event.today_count = 99;  // a count past the list reads only the list
    EXPECT_TRUE(mEv_check_status(64, 8));
    mEv_ClearEventInfo();
    EXPECT_FALSE(mEv_check_status(64, 8));
    EXPECT_EQ(common_data.event.today_count, 0);
    common_data_init();
}

}  // namespace
