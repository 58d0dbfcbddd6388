// The message window's record before a message opens: the one window reads
// as hidden with no message and what callers set reads back.
#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MessageRecords, MessageWindowIsHiddenAndKeepsWhatIsSet) {
    Msg_window* w = mMsg_Get_base_window_p();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, mMsg_Get_base_window_p());
    // As a scene start leaves it: a talk before this one keeps its answer
    // until then, and no archive is loaded.
    mMsg_data_clear();
    mMsg_ct(nullptr);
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

TEST(MessageRecords, EventStatusLivesInTodaysList) {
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
