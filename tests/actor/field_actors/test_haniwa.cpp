// The clay figure at the player house: the dance speeds, the talk's first
// message by the house and its owner, paying out the proceeds (with the
// money-bag limit and large sums), the owner's menu choices, and the walk to
// the save door with and without a house to take the player in.
#include "../structures/building_rig.h"
#include "actor/field_actors/ac_haniwa.h"
#include "actor/structures/ac_my_house.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"
#include "frame/m_gfx_buf.h"
#include "pc_data_objects.h"

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace structure_bench;

// These objects belong to the program. The profiles are put into the actor table by the bench, and
// the house skeleton and animation are saved and restored around the save tests.
extern Actor_profile actor_profile_10;
extern Actor_profile actor_profile_43;
extern cKF_Skeleton_R cKF_bs_r_obj_s_myhome1;
extern cKF_Animation_R cKF_ba_r_obj_s_myhome1;

namespace {

// States of the message window as the tests write them into main_index. The figure reads them to
// learn whether the talk is showing text, waiting or going away.
constexpr s32 kNormal = 2, kHidden = 0, kWait = 6, kDisappear = 4;

std::vector<u16>& sounds() {
    static std::vector<u16> v;
    return v;
}
void hear(u16 se) { sounds().push_back(se); }

// One walk asked of the player: the goal on the ground and the speed, in the order they arrive in
// the request's floats.
struct Walk {
    f32 x, z, speed;
};
std::vector<Walk>& walks() {
    static std::vector<Walk> v;
    return v;
}
s32 walk_accept = 1;
Player_actor* the_player = nullptr;
// Stands in for the player's walk entry. It writes the pending flag and the requested index into
// the player itself, because the figure can look there to see whether its walk was taken.
// the_player must be set first.
s32 fake_walk(Game_play*, const Player_request_pass* pass, s32) {
    walks().push_back({pass->floats[0], pass->floats[1], pass->floats[2]});
    the_player->request_pending = walk_accept;
    the_player->requested_main_index = walk_accept ? mPlayer_INDEX_DEMO_WALK : 0;
    return walk_accept;
}
s32 waits = 0;
s32 fake_wait(Game_play*, const Player_request_pass*, s32) {
    waits++;
    return 1;
}

// Bench for the figure: four houses and players with no owner among them, the player actor with
// its walk and wait entries replaced, and a message window ready at normal. Tests add owners with
// own() and step the figure by move() or, for one action alone, by choose().
class Haniwa : public building_rig::BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        actor_dlftbls[aHNW_PROFILE_ID].profile = &actor_profile_10;
        actor_dlftbls[aMHS_PROFILE_ID].profile = &actor_profile_43;
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        // Zeroed memory is not taken to mean that nobody lives there; each id is cleared through
        // the game's own function, so the ownership checks see a proper empty id.
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        std::memset(Save_Get(private_info), 0, sizeof(Save_Get(private_info)));
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPersonalID(&p.personal_id);
        // The byte holds four two-bit house numbers, lowest player first: 0xE4 is 11 10 01 00 in
        // binary, so players 0 to 3 get houses 0 to 3.
        Save_Set(house_arrange, (u8)0xE4);  // player n lives in house n
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        mEv_UnSetFirstJob();
        sounds().clear();
        walks().clear();
        walk_accept = 1;
        waits = 0;
        aHNW_sys_sound = hear;
        player({0.0f, 0.0f, 0.0f});
        // The entries are replaced on the player actor, so a request from the figure reaches the
        // recorders. Entry 21 takes the walk and entry 2 the return to waiting.
        player_->entry_table[21] = reinterpret_cast<Player_entry>(fake_walk);
        the_player = player_;
        player_->entry_table[2] = reinterpret_cast<Player_entry>(fake_wait);
        // A pad_request of 1 is the ordinary state in which the controllers are read; the save
        // walk sets it to 0. Starting at 1 lets the tests see who takes them away and who gives
        // them back.
        play()->game.pad_request = 1;
        play()->change_request = 0;
        play()->submenu.open_flag = 0;
        Msg_window* w = win();
        w->main_index = kNormal;
        w->at_continue = 0;
        w->continue_msg_num = -1;
        w->force_next = 0;
        mDemo_Set_OrderValue(4, 9, 0);
    }
    // Undoes the global changes: the sound hook, the current player, a pending scene change and
    // the controllers. The homes and ids are cleared after the base has torn down, so no later
    // test finds an owner.
    void TearDown() override {
        win()->main_index = kHidden;
        aHNW_sys_sound = sAdo_SysTrgStart;
        common_data.now_private = nullptr;
        play()->change_request = 0;
        play()->game.pad_request = 1;
        mEv_UnSetFirstJob();
        BuildingBench::TearDown();
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPersonalID(&p.personal_id);
    }
    Msg_window* win() { return mMsg_Get_base_window_p(); }

    // Player p with an identity, owning house p.
    void own(s32 p) {
        Personal_id& id = Save_Get(private_info)[p].personal_id;
        id.player_id = (u16)(0xF000 + p);
        std::memcpy(id.player_name, "OWNER ", PLAYER_NAME_LEN);
        id.land_id = 0x3001;
        std::memcpy(id.land_name, "TOWN  ", LAND_NAME_LEN);
        Save_Get(homes)[p].personal_id = id;
    }
    // Makes the figure of one house, which it learns from its name number. The first move is run
    // with the player 1000 away, so setup is finished and the figure is waiting when the test gets
    // it. Returns null if the actor could not be made.
    Haniwa_actor* figure(s32 house, f32 x = 300.0f, f32 z = 300.0f) {
        auto* h = reinterpret_cast<Haniwa_actor*>(
            make(aHNW_PROFILE_ID, (u16)(aHNW_NAME_FIRST + house), -1, -1, x, z));
        if (h != nullptr) {
            h->actor.player_dist_xz = 1000.0f;
            h->actor.move(&h->actor, play());
        }
        return h;
    }
    void move(Haniwa_actor* h, s32 n = 1) {
        for (s32 i = 0; i < n; i++) h->actor.move(&h->actor, play());
    }
    // The player's choice at a continue point, one figure frame.
    void choose(Haniwa_actor* h, s32 action, s32 choice) {
        aHNW_setupAction(h, play(), action);
        win()->main_index = kNormal;
        win()->at_continue = 1;
        mChoice_Get_base_window_p()->chose_num = choice;
        mDemo_Set_OrderValue(4, 9, 1);
        h->process(h, play());
    }
    std::string free_str(s32 slot) {
        const mMsg_FreeStr& f = win()->free_str[slot];
        return std::string(reinterpret_cast<const char*>(f.str), (size_t)f.len);
    }
    // Fills the pockets from the front and leaves the last keep_empty slots at 0, so a payment
    // finds exactly that many places for bags.
    s32 empty_slots(s32 keep_empty) {
        Private_info* me = common_data.now_private;
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) me->pockets[i] = i < mPr_POCKETS_NUM - keep_empty ? 0x1000 : 0;
        return keep_empty;
    }
    s32 bags() {
        s32 n = 0;
        for (u16 item : common_data.now_private->pockets) n += item == aHNW_MONEY_BAG;
        return n;
    }
};

// The pose tables hold the root's place and seven joints: a skeleton of
// seven is played, one of eight (whose pose would run past them) is not.
TEST_F(Haniwa, ASkeletonPastThePoseTablesIsNotPlayed) {
    // The skeleton is a shared object that the loop edits, so a full copy is kept and put back for
    // the tests that follow.
    const cKF_Skeleton_R kept = cKF_bs_r_hnw;
    for (u8 joints : {(u8)(aHNW_JOINT_NUM - 1), (u8)aHNW_JOINT_NUM}) {
        cKF_bs_r_hnw.num_joints = joints;
        cKF_bs_r_hnw.num_dl_joints = 4;  // the plain shape's four models
        Haniwa_actor* h = figure(0);
        ASSERT_NE(h, nullptr);
        // The first pose entry is taken by the root's place, so the joint count must stay below
        // aHNW_JOINT_NUM. The larger count leaves the figure without a skeleton instead of writing
        // past its tables.
        EXPECT_EQ(h->keyframe.skeleton, joints < aHNW_JOINT_NUM ? &cKF_bs_r_hnw : nullptr) << (int)joints;
        Actor_info_delete(info(), &h->actor, play());
    }
    cKF_bs_r_hnw = kept;
}

TEST_F(Haniwa, ThePaceOfTheDanceFollowsTheHouseAndTheAction) {
    // The owner gets 0.3 while waiting and 0.45 while dancing, and a visitor to an owned house 0.1
    // for both. With no owner the speed is 0.075 in these two actions, but 0.3 at the end of a
    // talk.
    struct Case {
        bool owner;
        s32 player_no, action;
        f32 speed;
    } cases[] = {
        {true, 0, aHNW_ACTION_WAIT, 0.3f},  {true, 0, aHNW_ACTION_DANCE, 0.45f}, {true, 1, aHNW_ACTION_WAIT, 0.1f},
        {true, 1, aHNW_ACTION_DANCE, 0.1f}, {false, 0, aHNW_ACTION_DANCE, 0.075f}, {false, 0, aHNW_ACTION_WAIT, 0.075f},
        {false, 0, aHNW_ACTION_TALK_END_WAIT, 0.3f},
        {true, 0, aHNW_ACTION_SAVE_CHECK, 0.3f},
    };
    for (const Case& c : cases) {
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        if (c.owner) own(0);
        common_data.player_no = c.player_no;
        Haniwa_actor* h = figure(0);
        ASSERT_NE(h, nullptr);
        // The speed is made nonzero before the action is set up. An ownerless figure whose target
        // is 0 keeps that 0, and the 0.075 cases would then fail.
        h->target_speed = 0.45f;
        aHNW_setupAction(h, play(), c.action);
        EXPECT_FLOAT_EQ(h->target_speed, c.speed) << c.owner << " " << c.player_no << " " << c.action;
        Actor_info_delete(info(), &h->actor, play());
    }
    // A figure that never had an owner keeps its speed of 0.
    std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
    for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
    Haniwa_actor* h = figure(0);
    aHNW_setupAction(h, play(), aHNW_ACTION_DANCE);
    EXPECT_FLOAT_EQ(h->target_speed, 0.0f);
}

TEST_F(Haniwa, TheDanceEasesTowardsItsSpeedAndAnOwnerlessFigureHalts) {
    own(0);
    Haniwa_actor* h = figure(0);
    h->keyframe.frame_ctrl.speed = 0.0f;
    h->actor.player_dist_xz = 50.0f;
    move(h);  // wait -> dance
    EXPECT_EQ(h->action, aHNW_ACTION_DANCE);
    // The speed is read after the move that changes the action, so the difference below covers one
    // plain frame of dancing.
    const f32 before = h->keyframe.frame_ctrl.speed;
    move(h);
    EXPECT_NEAR(h->keyframe.frame_ctrl.speed - before, 0.05f, 1e-6f) << "faster by 0.05 a frame";
    // 1.0 lies above the dance's 0.45, so the same easing now has to brake. The two rates differ:
    // 0.05 a frame upwards, 0.015 downwards.
    h->keyframe.frame_ctrl.speed = 1.0f;
    move(h);
    EXPECT_NEAR(h->keyframe.frame_ctrl.speed, 1.0f - 0.015f, 1e-6f) << "slower by 0.015 a frame";
    // Beyond 90 the figure goes back to waiting; between 80 and 90 it keeps on.
    h->actor.player_dist_xz = 85.0f;
    move(h);
    EXPECT_EQ(h->action, aHNW_ACTION_DANCE);
    h->actor.player_dist_xz = 90.5f;
    move(h);
    EXPECT_EQ(h->action, aHNW_ACTION_WAIT);

    // An ownerless figure slows down and stops; an owner restarts it.
    mPr_ClearPersonalID(&Save_Get(homes)[0].personal_id);
    aHNW_setupAction(h, play(), aHNW_ACTION_WAIT);
    // The ownerless target is 0.075. Coming down from nearly 1 at 0.015 a frame takes about 60
    // frames, after which the animation is stopped altogether.
    move(h, 60);
    EXPECT_EQ(h->keyframe.frame_ctrl.mode, cKF_FRAMECONTROL_STOP);
    // The owner is looked up again on each move, so a single move is enough to set the animation
    // repeating and the target back to 0.3.
    own(0);
    move(h);
    EXPECT_EQ(h->keyframe.frame_ctrl.mode, cKF_FRAMECONTROL_REPEAT);
    EXPECT_FLOAT_EQ(h->target_speed, 0.3f);
}

TEST_F(Haniwa, TheFirstMessageByHouseOwnerAndHistory) {
    // The rows show the order of the checks. A missing owner comes first, then a guest, who hears
    // nothing of the 500 in proceeds. A first job with no earlier save comes before the owner's
    // proceeds, and only after that does the amount matter.
    struct Case {
        const char* what;
        bool owner;
        s32 player_no;
        bool saved, first_job;
        u32 proceeds;
        s32 msg, action;
        const char* free0;
    } cases[] = {
        {"no owner", false, 0, false, false, 0, 2356, aHNW_ACTION_TALK_END_WAIT, ""},
        {"guest", true, 1, false, false, 500, 2345, aHNW_ACTION_TALK_WITH_GUEST, ""},
        {"first job, never saved", true, 0, false, true, 500, 2350, aHNW_ACTION_TALK_END_WAIT, ""},
        {"first job, saved before", true, 0, true, true, 0, 2341, aHNW_ACTION_TALK_WITH_MASTER, ""},
        {"proceeds", true, 0, true, false, 123456, 2357, aHNW_ACTION_CHECK_PROCEEDS, "123456"},
        {"no proceeds", true, 0, false, false, 0, 2341, aHNW_ACTION_TALK_WITH_MASTER, ""},
    };
    for (const Case& c : cases) {
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        if (c.owner) own(0);
        common_data.player_no = c.player_no;
        common_data.now_private = &Save_Get(private_info)[c.player_no];
        Save_Get(homes)[c.player_no].flags = c.saved ? 0x02 : 0;
        Save_Get(homes)[0].wobblet_proceeds = c.proceeds;
        if (c.first_job) {
            mEv_SetFirstJob();
        } else {
            mEv_UnSetFirstJob();
        }
        // The slot is emptied first, so a number left by an earlier case cannot pass for the
        // amount this call should write.
        win()->free_str[0].len = 0;
        Haniwa_actor* h = figure(0);
        s32 action = -1;
        // The decision is called directly, without a talk. It returns the message number and hands
        // back the action to follow through the pointer.
        EXPECT_EQ(aHNW_decide_msg_idx_dance(h, &action), c.msg) << c.what;
        EXPECT_EQ(action, c.action) << c.what;
        if (*c.free0 != 0) {
            EXPECT_EQ(free_str(0), c.free0) << c.what;
        }
        Actor_info_delete(info(), &h->actor, play());
        mEv_UnSetFirstJob();
    }
}

TEST_F(Haniwa, TheTalkOpensOnTheChosenMessageAndAction) {
    own(0);
    Save_Get(homes)[0].wobblet_proceeds = 7;
    Haniwa_actor* h = figure(0);
    h->actor.player_dist_xz = 50.0f;
    move(h);
    ASSERT_EQ(h->action, aHNW_ACTION_DANCE);
    // The player before the figure, facing it, pressing A.
    player({300.0f, 0.0f, 340.0f}, (s16)0x8000);
    h->actor.player_angle_y = 0;
    play()->game.pads[0].pressed.button = BUTTON_A;
    move(h);  // asks for the talk
    play()->game.pads[0].pressed.button = 0;
    // 2357 is the message for waiting proceeds, so the talk was requested with the choice made
    // from the 7 stored above.
    EXPECT_EQ(chosen_talk(&h->actor), 2357);
    // With the talk running and listening not yet allowed, the figure goes on.
    play()->game.pads[0].pressed.button = BUTTON_A;
    move(h);
    play()->game.pads[0].pressed.button = 0;
    // The figure's press only files a request. This frame starts the talk, and the figure's next
    // move finds it running, allows listening and enters the action chosen with the message.
    mDemo_frame(play());
    ASSERT_TRUE(mDemo_Check(mDemo_TYPE_TALK, &h->actor));
    move(h);
    EXPECT_EQ(h->action, aHNW_ACTION_CHECK_PROCEEDS);
    EXPECT_TRUE(mDemo_Check_ListenAble());
}

TEST_F(Haniwa, ProceedsArePaidInCashThenInBags) {
    // A bag holds 30,000, and bags are made until the wallet is below 99,999. For 99,999 plus
    // 60,000 the sum is 159,999, so three bags leave 69,999. The payment is all or nothing: with
    // two free slots the wallet and pockets stay as they were and the count of bags goes into the
    // message.
    struct Case {
        const char* what;
        u32 wallet, proceeds;
        s32 free_slots;
        bool paid;
        u32 wallet_after;
        s32 bags;
        const char* count;
    } cases[] = {
        {"to 99,998 straight", 0, 99998, 15, true, 99998, 0, ""},
        {"99,999 is one bag", 0, 99999, 15, true, 69999, 0 + 1, ""},
        {"just below a second bag", 50000, 79998, 15, true, 99998, 1, ""},
        {"a second bag", 50000, 79999, 15, true, 69999, 2, ""},
        {"three bags, two slots", 99999, 60000, 2, false, 99999, 0, "3"},
        {"three bags, three slots", 99999, 60000, 3, true, 69999, 3, ""},
        // Wallet plus proceeds past 2^32 would wrap to a few coins in 32 bits.
        // 143,163 bags: the count shows its last five digits.
        {"near 2^32", 100, 0xFFFFFFC0u, 15, false, 100, 0, "43163"},
    };
    own(0);
    Haniwa_actor* h = figure(0);
    for (const Case& c : cases) {
        // Pockets, wallet and proceeds are set anew for each row, since a paid row leaves bags and
        // a changed wallet behind.
        empty_slots(c.free_slots);
        common_data.now_private->money = c.wallet;
        Save_Get(homes)[0].wobblet_proceeds = c.proceeds;
        win()->free_str[1].len = 0;
        EXPECT_EQ(aHNW_check_handOver_proceeds(h), c.paid ? 1 : 0) << c.what;
        EXPECT_EQ(common_data.now_private->money, c.wallet_after) << c.what;
        EXPECT_EQ(bags(), c.bags) << c.what;
        if (!c.paid) {
            // The number of bags needed is written only on a refusal, to tell the player how much
            // room is missing.
            EXPECT_EQ(free_str(1), c.count) << c.what;
        }
    }
}

TEST_F(Haniwa, TheProceedsTalkClearsThemOnlyWhenPaid) {
    own(0);
    Haniwa_actor* h = figure(0);
    struct Case {
        // Both rows make 129,999 with the wallet, which needs two bags. Fifteen free slots take
        // them and the proceeds drop to 0; with no slot free all 30,000 stay in the house for
        // another visit.
        s32 free_slots;
        u32 wallet;
        s32 msg, action;
        u32 left;
    } cases[] = {{15, 99999, 2358, aHNW_ACTION_TALK_WITH_MASTER, 0}, {0, 99999, 2359, aHNW_ACTION_TALK_END_WAIT, 30000}};
    for (const Case& c : cases) {
        empty_slots(c.free_slots);
        common_data.now_private->money = c.wallet;
        Save_Get(homes)[0].wobblet_proceeds = 30000;
        aHNW_setupAction(h, play(), aHNW_ACTION_CHECK_PROCEEDS);
        h->process(h, play());
        // The first call comes before the talk has given its signal and must neither pay nor move
        // on. The second finds the signal at 1.
        EXPECT_EQ(h->action, aHNW_ACTION_CHECK_PROCEEDS) << "waits for the talk's signal";
        mDemo_Set_OrderValue(4, 9, 1);
        h->process(h, play());
        EXPECT_EQ(win()->continue_msg_num, c.msg);
        EXPECT_EQ(h->action, c.action);
        EXPECT_EQ(Save_Get(homes)[0].wobblet_proceeds, c.left);
        // The signal is set back to 0 once it has been used, or the next action would take it for
        // its own.
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
    }
}

TEST_F(Haniwa, TheOwnersChoices) {
    own(0);
    Haniwa_actor* h = figure(0);
    // Removing the mark sets the default even with none set, with a sound.
    Save_Get(homes)[0].flag_design = 0xFF;
    choose(h, aHNW_ACTION_ROOF_CHECK, 1);
    EXPECT_EQ(Save_Get(homes)[0].flag_design, 0xFF);
    EXPECT_EQ(sounds(), std::vector<u16>{1121});
    EXPECT_EQ(h->action, aHNW_ACTION_TALK_WITH_MASTER);
    // No choice taken yet: nothing moves.
    aHNW_setupAction(h, play(), aHNW_ACTION_SAVE_CHECK);
    // The signal is given but the window is not at a continue point, so the choice is not final.
    // The figure must leave the signal standing at 1 to find it again later.
    win()->at_continue = 0;
    mDemo_Set_OrderValue(4, 9, 1);
    h->process(h, play());
    EXPECT_EQ(h->action, aHNW_ACTION_SAVE_CHECK);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 1);

    // The alarm: on with the board first, then the kind, then the setting.
    Save_Get(homes)[0].alarm[0] = 0;
    choose(h, aHNW_ACTION_TALK_WITH_MASTER, 1);
    EXPECT_EQ(win()->continue_msg_num, 2360);
    EXPECT_EQ(h->action, aHNW_ACTION_ALARM_1);
    // Choice 0 switches the alarm on at once and only then waits to open the board; the setting
    // does not depend on what is done there.
    choose(h, aHNW_ACTION_ALARM_1, 0);
    EXPECT_EQ(Save_Get(homes)[0].alarm[0], 1);
    EXPECT_EQ(h->action, aHNW_ACTION_MENU_OPEN_WAIT);
    EXPECT_EQ(h->menu_kind, 2);
    // The board is opened only when the window has reached its waiting state, so the menu does not
    // appear over running text.
    win()->main_index = kWait;
    h->process(h, play());
    EXPECT_EQ(play()->submenu.menu_kind, 2) << "the alarm-message board opens";
    EXPECT_EQ(win()->continue_msg_num, 2344);
    EXPECT_EQ(h->action, aHNW_ACTION_MENU_END_WAIT);
    // The open menu is imitated by its flag alone. While the flag is up the figure stays where it
    // is; once it drops, the question about the kind follows.
    play()->submenu.open_flag = 1;
    win()->main_index = kNormal;
    h->process(h, play());
    EXPECT_EQ(h->action, aHNW_ACTION_MENU_END_WAIT) << "waits for the board to close";
    play()->submenu.open_flag = 0;
    h->process(h, play());
    EXPECT_EQ(h->action, aHNW_ACTION_ALARM_2);
    choose(h, aHNW_ACTION_ALARM_2, 1);
    EXPECT_EQ(h->alarm_kind, 1);
    EXPECT_EQ(h->menu_kind, 31);
    // A choice outside the known ones must not overwrite the kind, so the 1 from the step before
    // has to survive.
    choose(h, aHNW_ACTION_ALARM_2, 5);
    EXPECT_EQ(h->alarm_kind, 1) << "other choices keep the kind";
    // Choice 2 at the same question turns the alarm off and goes back to the owner's menu without
    // opening the board.
    choose(h, aHNW_ACTION_ALARM_1, 2);
    EXPECT_EQ(Save_Get(homes)[0].alarm[0], 0);
    EXPECT_EQ(h->action, aHNW_ACTION_TALK_WITH_MASTER);
}

TEST_F(Haniwa, AGuestBuysOnlyWhatTheFigureHolds) {
    own(1);
    // Player 0 at the figure of house 1 is a guest, since that house carries the id of player 1.
    common_data.player_no = 0;
    Haniwa_actor* h = figure(1);
    aHNW_setupAction(h, play(), aHNW_ACTION_TALK_WITH_GUEST);
    // Setting up the guest's talk puts the owner's name into slot 2, without the space that pads
    // it in the save data.
    EXPECT_EQ(free_str(2), "OWNER");
    choose(h, aHNW_ACTION_TALK_WITH_GUEST, 0);
    EXPECT_EQ(win()->continue_msg_num, 2348);
    EXPECT_EQ(h->action, aHNW_ACTION_TALK_END_WAIT);
    const u16 kept = 0x1234;
    // A single item placed well past the start of the storage is enough to open the shop, so the
    // figure has to look through its slots and not only at the first. The copy by bytes avoids any
    // demand on alignment.
    std::memcpy(Save_Get(homes)[1].wobblet_keep + 16, &kept, sizeof(kept));
    choose(h, aHNW_ACTION_TALK_WITH_GUEST, 0);
    EXPECT_EQ(h->action, aHNW_ACTION_MENU_OPEN_WAIT_FOR_GUEST);
    choose(h, aHNW_ACTION_TALK_WITH_GUEST, 3);
    EXPECT_EQ(h->action, aHNW_ACTION_TALK_WITH_GUEST) << "other choices are ignored";
}

TEST_F(Haniwa, OnlyTheOwnerMarksTheHouseAsSavedAt) {
    own(0);
    own(3);
    Haniwa_actor* h = figure(0);
    struct Case {
        // The mark goes to the house of the current player, not to the house of the figure: player
        // 3 at figure 0 marks house 3. Player 4 has no house, and a player whose id is cleared
        // owns none, so neither leaves a mark.
        s32 player_no;
        bool cleared_id;
        u8 flags0, flags3;
    } cases[] = {{0, false, 0x02, 0}, {3, false, 0, 0x02}, {4, false, 0, 0}, {0, true, 0, 0}};
    for (const Case& c : cases) {
        Save_Get(homes)[0].flags = 0;
        Save_Get(homes)[3].flags = 0;
        // The last row wipes the id of player 0, so it is kept and restored on every pass to leave
        // the rows independent.
        const Personal_id kept = Save_Get(private_info)[0].personal_id;
        if (c.cleared_id) mPr_ClearPersonalID(&Save_Get(private_info)[0].personal_id);
        common_data.player_no = c.player_no;
        aHNW_set_save_permission(h);
        EXPECT_EQ(Save_Get(homes)[0].flags, c.flags0) << c.player_no;
        EXPECT_EQ(Save_Get(homes)[3].flags, c.flags3) << c.player_no;
        Save_Get(private_info)[0].personal_id = kept;
    }
}

TEST_F(Haniwa, FacesThePlayerOrItsRestingDirection) {
    // Without an owner the even houses rest at 8000 and the odd ones at 57536, which is -8000 as a
    // signed angle. With an owner the figure turns to the player at 0x3000 instead.
    struct Case {
        s32 house;
        bool owner;
        s16 want;
    } cases[] = {{0, false, 8000}, {2, false, 8000}, {1, false, (s16)57536}, {3, false, (s16)57536}, {1, true, 0x3000}};
    for (const Case& c : cases) {
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& home : Save_Get(homes)) mPr_ClearPersonalID(&home.personal_id);
        if (c.owner) own(c.house);
        Haniwa_actor* h = figure(c.house);
        h->actor.shape_info.rot.y = 0x1000;
        h->actor.player_angle_y = 0x3000;
        move(h);
        // One move turns by a fixed step in the direction of the goal. From 0x1000, which is 4096,
        // the goal of 8000 lies upwards and -8000 downwards.
        const s32 step = (s32)(1536 * game_GameFrame_2F);  // 1536 at the game's frame rate
        EXPECT_EQ(h->actor.shape_info.rot.y, (s16)(0x1000 + (c.want > 0x1000 ? step : -step)));
        move(h, 60);
        // After many more moves the angle equals the goal exactly, so the last step has to be cut
        // short rather than swing past it.
        EXPECT_EQ(h->actor.shape_info.rot.y, c.want) << c.house << " " << c.owner;
        Actor_info_delete(info(), &h->actor, play());
    }
}

TEST_F(Haniwa, TheScoldingVisitNotesAPressAtTheFigure) {
    own(0);
    Haniwa_actor* h = figure(0);
    common_data.reset_scold_flag = 1;
    play()->game.pads[0].pressed.button = BUTTON_A;
    struct Case {
        // The press counts when the player faces roughly against the direction from figure to
        // player. For an angle of 0 that is 0x8000, and 0x9000 is still close enough, but 0x4000
        // is a quarter off. For 0x2000 the opposite is 0xA000.
        s16 to_player, facing;
        u8 reason;
    } cases[] = {{0, (s16)0x8000, 4}, {0, (s16)0x9000, 4}, {0, 0x4000, 0}, {0x2000, (s16)0xA000, 4}};
    for (const Case& c : cases) {
        common_data.reset_scold_reason = 0;
        h->actor.player_angle_y = c.to_player;
        player_->actor.shape_info.rot.y = c.facing;
        EXPECT_EQ(aHNW_check_house_door(h, play()), 1) << "always refused";
        EXPECT_EQ(common_data.reset_scold_reason, c.reason) << c.facing;
    }
    common_data.reset_scold_flag = 0;
    // With the flag down the same press is no longer refused, so the refusal comes from the flag
    // and not from the button.
    EXPECT_EQ(aHNW_check_house_door(h, play()), 0);
    play()->game.pads[0].pressed.button = 0;
}

// Adds what the walk into the house needs: an owner for house 0 and a bench skeleton in place of
// the house's own, so that the building can be made. The program's skeleton and animation are put
// back before the base is torn down.
class HaniwaSave : public Haniwa {
protected:
    void SetUp() override {
        Haniwa::SetUp();
        kept_skeleton_ = cKF_bs_r_obj_s_myhome1;
        kept_anime_ = cKF_ba_r_obj_s_myhome1;
        cKF_bs_r_obj_s_myhome1 = bench_skeleton[0];
        own(0);
        common_data.fade_in_wipe_type = 255;
    }
    void TearDown() override {
        cKF_bs_r_obj_s_myhome1 = kept_skeleton_;
        cKF_ba_r_obj_s_myhome1 = kept_anime_;
        Haniwa::TearDown();
    }
    // Through the save question to the walk.
    Haniwa_actor* to_the_walk() {
        // Answers the save question with choice 0 and lets the window disappear. One move then
        // starts the music, marks the house and takes the controllers, so the caller gets a figure
        // already in the approach action.
        Haniwa_actor* h = figure(0);
        choose(h, aHNW_ACTION_SAVE_CHECK, 0);
        EXPECT_EQ(h->action, aHNW_ACTION_SAVE_END_WAIT);
        win()->main_index = kDisappear;
        move(h);
        EXPECT_EQ(h->save_music, 1);
        EXPECT_EQ(h->action, aHNW_ACTION_PL_APPROACH_DOOR) << "no talk runs: on to the door";
        EXPECT_EQ(Save_Get(homes)[0].flags & 0x02, 0x02) << "the house was saved at";
        EXPECT_EQ(play()->game.pad_request, 0) << "the controllers read idle";
        return h;
    }
    cKF_Skeleton_R kept_skeleton_{};
    cKF_Animation_R kept_anime_{};
};

TEST_F(HaniwaSave, TheWalkLeadsThroughTheHouseDoorToTheSaveScene) {
    Haniwa_actor* h = to_the_walk();
    Structure_actor* house = build(aMHS_ITEM_FIRST + 0, 52, 38);
    ASSERT_NE(house, nullptr);
    // Before the door line: the first goal; past it: the second.
    player_->actor.world.position = {2000.0f, 0.0f, 1600.0f};
    // A refused walk leaves nothing pending on the player, so each of the two moves asks again.
    // The third is accepted, and after it the figure stays quiet while the player is on the same
    // side.
    walk_accept = 0;
    move(h, 2);
    EXPECT_EQ(walks().size(), 2u) << "a refused walk is asked again";
    walk_accept = 1;
    move(h);
    ASSERT_EQ(walks().size(), 3u);
    EXPECT_FLOAT_EQ(walks()[2].x, 2098.0f);
    EXPECT_FLOAT_EQ(walks()[2].z, 1540.0f);
    EXPECT_FLOAT_EQ(walks()[2].speed, 3.0f);
    move(h);
    EXPECT_EQ(walks().size(), 3u) << "asked again only when the side changes";
    // z falls from 1600 to 1500, which is past the door line, so the goal changes from (2098,
    // 1540) to (2110, 1474) and a fourth walk is asked.
    player_->actor.world.position = {2095.0f, 0.0f, 1500.0f};
    move(h);
    ASSERT_EQ(walks().size(), 4u);
    EXPECT_FLOAT_EQ(walks()[3].x, 2110.0f);
    EXPECT_FLOAT_EQ(walks()[3].z, 1474.0f);
    // At the second goal the house is asked for its save door.
    player_->actor.world.position = {2108.5f, 0.0f, 1474.0f};
    move(h);
    EXPECT_EQ(h->action, aHNW_ACTION_DOOR_OPEN_WAIT);
    move(h);
    EXPECT_EQ(h->action, aHNW_ACTION_DOOR_OPEN_TIMER);
    EXPECT_EQ(house->request, aMHS_REQUEST_SAVE);
    // The timer lasts 81 moves: after 80 the house has not been signalled yet, and the next one
    // writes 1 into its angle.z.
    move(h, 80);
    EXPECT_EQ(h->action, aHNW_ACTION_DOOR_OPEN_TIMER);
    EXPECT_EQ(house->actor.world.angle.z, 0);
    move(h);
    EXPECT_EQ(h->action, aHNW_ACTION_WAIT);
    EXPECT_EQ(house->actor.world.angle.z, 1);
    // The house acts on the signal in its own move, so it has to be run once before the scene
    // change can be seen.
    house->actor.move(&house->actor, play());
    EXPECT_EQ(common_data.door_data.next_scene, aMHS_SAVE_SCENE + 1);
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_HOUSE_DOOR);
    // The scene change destroys the figure and owns the controllers.
    Actor_info_delete(info(), &h->actor, play());
    EXPECT_EQ(play()->game.pad_request, 0);
    EXPECT_EQ(waits, 0);
}

TEST_F(HaniwaSave, WithoutAHouseTheControllersComeBackOnce) {
    Haniwa_actor* h = to_the_walk();
    // The player stands on the second goal from the start, so the figure arrives at once and the
    // whole limit is spent waiting for a door that nobody can open.
    player_->actor.world.position = {2110.0f, 0.0f, 1474.0f};
    testing::internal::CaptureStderr();
    move(h, 2);
    EXPECT_EQ(h->action, aHNW_ACTION_DOOR_OPEN_WAIT) << "no house: the door waits";
    // The move inside to_the_walk that began the approach counts as the first frame. With the two
    // above and these it makes one less than the limit, so the next move must give up.
    move(h, aHNW_GIVE_UP_FRAMES - 4);
    EXPECT_EQ(play()->game.pad_request, 0);
    EXPECT_EQ(waits, 0);
    move(h);
    EXPECT_EQ(play()->game.pad_request, 1);
    EXPECT_EQ(waits, 1) << "the player is back to Wait";
    EXPECT_EQ(h->action, aHNW_ACTION_WAIT);
    // A second give-up gives the controllers back without a second log.
    aHNW_setupAction(h, play(), aHNW_ACTION_PL_APPROACH_DOOR);
    EXPECT_EQ(play()->game.pad_request, 0);
    move(h, aHNW_GIVE_UP_FRAMES);
    EXPECT_EQ(play()->game.pad_request, 1);
    EXPECT_EQ(waits, 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("never took the player in"), std::string::npos) << log;
    // The second search starts one character after the first hit, so finding nothing means the
    // word was not printed again when the figure gave up the second time.
    EXPECT_EQ(log.find("controllers", log.find("controllers") + 1), std::string::npos) << "logged once";
}

TEST_F(HaniwaSave, AFigureGoneMidWalkGivesTheControllersBack) {
    Haniwa_actor* h = to_the_walk();
    player_->actor.world.position = {2000.0f, 0.0f, 1600.0f};
    move(h, 5);
    testing::internal::CaptureStderr();
    // No scene change is requested here, unlike after the door has opened. The figure is the only
    // one that can release the controllers, so its end has to do it and put the player back to
    // waiting.
    Actor_info_delete(info(), &h->actor, play());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(play()->game.pad_request, 1);
    EXPECT_EQ(waits, 1);
}

}  // namespace

// Needs no bench, since it reads only objects that exist from program start. It relies on their
// untouched state, which is why tests that edit the skeleton must restore it.
TEST(HaniwaShape, TheSkeletonWearsThePlainFigureUntilTheDataFillsIt) {
    // The program's pointers: the skeleton's table, the four joints after
    // the root wearing the four models in turn, each model's first command
    // loading its own vertices (and only ending until filled).
    EXPECT_EQ(cKF_bs_r_hnw.joint_table, hnw_shape_joints);
    // Unfilled, the skeleton has no joints to draw.
    EXPECT_EQ(cKF_bs_r_hnw.num_joints, 0);
    EXPECT_EQ(cKF_bs_r_hnw.num_dl_joints, 0);
    for (s32 j = 0; j < mHNW_SHAPE_JOINTS; j++) {
        // Joint 1 wears model 0 and joint 4 model 3; the root and the joints after those four must
        // have no model.
        const Gfx* want = j >= 1 && j <= mHNW_SHAPE_MODELS ? hnw_shape_model[j - 1] : nullptr;
        EXPECT_EQ(hnw_shape_joints[j].model, want) << j;
    }
    for (s32 i = 0; i < mHNW_SHAPE_MODELS; i++) {
        EXPECT_EQ(hnw_shape_model[i][0].w0, (u64)0xDF000000) << i;
        EXPECT_EQ(hnw_shape_model[i][0].w1, gfx_addr(hnw_shape_model_v[i])) << i;
    }
    // Every byte around them is the disc's to fill.
    for (const void* object : {static_cast<const void*>(&cKF_bs_r_hnw), static_cast<const void*>(hnw_shape_joints),
                               static_cast<const void*>(hnw_shape_model), static_cast<const void*>(hnw_shape_model_v)}) {
        // Asks for the one byte at the start of each object. It must belong to a registered object
        // that is not marked read-only, because the loader has to write into it.
        PCDataObject found{};
        EXPECT_EQ(pc_data_object_find(object, 1, &found), 1);
        EXPECT_EQ(found.flags & PC_DATA_OBJECT_READONLY, 0u);
    }
}
