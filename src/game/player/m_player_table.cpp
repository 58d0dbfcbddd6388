// The table of the player's 127 actions: the four function columns and the
// byte columns that the common setup, the request gate and the queries read.
#include "m_player.h"

#include <initializer_list>

// Columns in the order of Player_action_row: setup priority, settle priority,
// speed, shadow, face, weight, banner, hand out, hand load, demo, draw, bee
// status, footprint at settle, event-warp cancel, reset refusal, A-button
// cancel, pitfall able, music volume, submenu able, event cancel without
// priority, camera normal, menu able, shutter able, event position correction.
//
// The rows that several actions share are written once and named here.
// Walk, Run, Dash
constexpr Player_action_row kWalkRow = {0, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0};
// Wade, Wade_snowball
constexpr Player_action_row kWadeRow = {20, 0, 0, 0, 6, -1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Hold, Hold_lock, Sitdown
constexpr Player_action_row kHoldRow = {20, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Push, Pull, Rotate_furniture
constexpr Player_action_row kPushRow = {21, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Standup_bed, Standup
constexpr Player_action_row kStandupRow = {22, 0, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
// Pickup, Pickup_flower
constexpr Player_action_row kPickupRow = {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Swing_axe, Air_axe, Reflect_axe, Pull_cracker
constexpr Player_action_row kSwingToolRow = {20, 0, 1, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0};
// Dig_scoop, Fill_scoop
constexpr Player_action_row kDigScoopRow = {20, 0, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0};
// Reflect_scoop, Air_scoop
constexpr Player_action_row kAirScoopRow = {20, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0};
// Putin_scoop, Shock
constexpr Player_action_row kShortStopRow = {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Recieve_wait, Recieve_stretch, Recieve, Recieve_putaway, Give, Give_wait
constexpr Player_action_row kHandOverRow = {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Demo_geton_train, Demo_getoff_train
constexpr Player_action_row kTrainDoorRow = {19, 18, 0, 0, 6, 50, 2, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Throw_money, Pray
constexpr Player_action_row kShrineRow = {19, 18, 0, 0, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Stung_bee, Stung_mosquito
constexpr Player_action_row kStungRow = {25, -1, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Notice_bee, Notice_mosquito
constexpr Player_action_row kNoticeStingRow = {26, 0, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
// Demo_geton_boat_sitdown, Demo_geton_boat_wade, Demo_getoff_boat_standup
constexpr Player_action_row kBoatSeatRow = {19, 18, 1, 3, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// A row's position is its action's index, so a row put in or taken out in the middle gives every
// later action the wrong data, and the plain numbers in the function columns below must move with
// it. One row too many does not compile. One too few does: the last action would be all zeros,
// with setup priority 0 and draw 0. The number at the end of each line shows the place. As an
// example, Takeout_item reads as setup priority 37, settle priority 36, weight 50, banner 2, hand
// out 3 and hand load 0.
const Player_action_row Player_action_table[mPlayer_MAIN_INDEX_NUM] = {
    {41, -1, 0, 3, 6, 50, 1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0 Dma
    {0, -1, 0, 0, 6, 50, 1, 3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 1 Intro
    {34, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 2 Refuse
    {19, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 3 Refuse_pickup
    {0, -1, 0, 0, 6, 50, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 4 Return_demo
    {0, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 5 Return_outdoor
    {0, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 6 Return_outdoor2
    {0, -1, 1, 0, 6, 50, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 7 Wait
    kWalkRow,  // 8 Walk
    kWalkRow,  // 9 Run
    kWalkRow,  // 10 Dash
    {20, -1, 1, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 11 Tumble
    {21, 0, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 12 Tumble_getup
    {20, 0, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},  // 13 Turn_dash
    {0, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 14 Fall
    kWadeRow,  // 15 Wade
    {20, -1, 0, 1, 6, 50, 1, 2, 3, 0, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 16 Door
    {43, -1, 0, 2, 6, -1, 1, 3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 17 Outdoor
    {20, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 18 Invade
    kHoldRow,  // 19 Hold
    kHoldRow,  // 20 Hold_lock
    kPushRow,  // 21 Push
    kPushRow,  // 22 Pull
    kPushRow,  // 23 Rotate_furniture
    {21, -1, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 24 Open_furniture
    {22, -1, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 25 Wait_open_furniture
    {26, 0, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 26 Close_furniture
    {20, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},  // 27 Lie_bed
    {21, -1, 0, 3, 4, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1},  // 28 Wait_bed
    {22, -1, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},  // 29 Roll_bed
    kStandupRow,  // 30 Standup_bed
    kPickupRow,  // 31 Pickup
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 32 Pickup_jump
    {20, 0, 0, 0, 6, 50, 1, 3, 3, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 33 Pickup_furniture
    {21, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 34 Pickup_exchange
    kHoldRow,  // 35 Sitdown
    {21, -1, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1},  // 36 Sitdown_wait
    kStandupRow,  // 37 Standup
    kSwingToolRow,  // 38 Swing_axe
    kSwingToolRow,  // 39 Air_axe
    kSwingToolRow,  // 40 Reflect_axe
    {20, 0, 1, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 41 Broken_axe
    {11, -1, 1, 0, 6, 50, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0},  // 42 Slip_net
    {11, -1, 1, 0, 6, 50, 3, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0},  // 43 Ready_net
    {12, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0},  // 44 Ready_walk_net
    {22, -1, 1, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},  // 45 Swing_net
    {26, -1, 1, 0, 6, 50, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},  // 46 Pull_net
    {26, -1, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},  // 47 Stop_net
    {27, -1, 0, 0, 6, 50, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 48 Notice_net
    {28, 0, 0, 0, 6, 50, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 49 Putaway_net
    {20, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 2, 1, 0, 0, 0, 1, 0},  // 50 Ready_rod
    {21, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},  // 51 Cast_rod
    {21, 0, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},  // 52 Air_rod
    {22, -1, 0, 0, 6, -2, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},  // 53 Relax_rod
    {26, 0, 0, 0, 0, -2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},  // 54 Collect_rod
    {26, -1, 0, 0, 6, -2, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},  // 55 Vib_rod
    {27, -1, 0, 0, 0, -2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},  // 56 Fly_rod
    {28, -1, 0, 0, 0, -2, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 57 Notice_rod
    {29, 0, 0, 0, 6, -2, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 58 Putaway_rod
    kDigScoopRow,  // 59 Dig_scoop
    kDigScoopRow,  // 60 Fill_scoop
    kAirScoopRow,  // 61 Reflect_scoop
    kAirScoopRow,  // 62 Air_scoop
    {20, -1, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 63 Get_scoop
    {21, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 64 Putaway_scoop
    kShortStopRow,  // 65 Putin_scoop
    {18, -1, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 66 Talk
    kHandOverRow,  // 67 Recieve_wait
    kHandOverRow,  // 68 Recieve_stretch
    kHandOverRow,  // 69 Recieve
    kHandOverRow,  // 70 Recieve_putaway
    kHandOverRow,  // 71 Give
    kHandOverRow,  // 72 Give_wait
    {37, 36, 0, 0, 6, 50, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 73 Takeout_item
    {37, 36, 0, 0, 6, 50, 2, 3, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 74 Putin_item
    {18, -1, 1, 0, 6, -2, 2, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 75 Demo_wait
    {18, -1, 1, 0, 6, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 76 Demo_walk
    kTrainDoorRow,  // 77 Demo_geton_train
    {19, -1, 0, 3, 6, 50, 2, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 78 Demo_geton_train_wait
    kTrainDoorRow,  // 79 Demo_getoff_train
    {18, -1, 0, 0, 6, 50, 2, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 80 Demo_standing_train
    {19, 18, 0, 0, 6, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 81 Demo_wade
    {43, -1, 0, 3, 6, 50, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 82 Hide
    {43, -1, 0, 0, 6, -1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 83 Groundhog
    {30, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 84 Release_creature
    {18, -1, 1, 3, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 85 Wash_car
    {18, -1, 1, 0, 0, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 86 Tired
    {19, 18, 0, 0, 0, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 87 Rotate_octagon
    kShrineRow,  // 88 Throw_money
    kShrineRow,  // 89 Pray
    {20, 0, 0, 0, 4, 50, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 90 Shake_tree
    {20, -1, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 91 Mail_jump
    {20, 0, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 92 Mail_land
    {26, -1, 0, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 93 Ready_pitfall
    {27, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 94 Fall_pitfall
    {28, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 95 Struggle_pitfall
    {29, 0, 1, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 96 Climbup_pitfall
    kStungRow,  // 97 Stung_bee
    kNoticeStingRow,  // 98 Notice_bee
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 99 Remove_grass
    kShortStopRow,  // 100 Shock
    {38, -1, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 101 Knock_door
    {19, 18, 0, 0, 0, 50, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 102 Change_cloth
    {0, -1, 1, 0, 6, -1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},  // 103 Push_snowball
    {20, 0, 1, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 104 Rotate_umbrella
    kWadeRow,  // 105 Wade_snowball
    {44, 44, 0, 0, 0, 50, 2, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 106 Complete_payment
    {43, 0, 0, 0, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 107 Fail_emu
    kStungRow,  // 108 Stung_mosquito
    kNoticeStingRow,  // 109 Notice_mosquito
    {20, 0, 1, 0, 4, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 110 Swing_fan
    {20, 0, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 111 Switch_on_lighthouse
    {20, 0, 1, 0, 6, 50, 0, 3, 3, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 112 Radio_exercise
    kSwingToolRow,  // 113 Pull_cracker
    {19, 18, 1, 0, 0, -1, 2, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 114 Demo_geton_boat
    kBoatSeatRow,  // 115 Demo_geton_boat_sitdown
    {18, 18, 1, 3, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 116 Demo_geton_boat_wait
    kBoatSeatRow,  // 117 Demo_geton_boat_wade
    kBoatSeatRow,  // 118 Demo_getoff_boat_standup
    {19, 18, 1, 0, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 119 Demo_getoff_boat
    {34, 0, 0, 0, 0, 50, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 120 Demo_get_golden_item
    {34, 0, 0, 0, 0, 50, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 121 Demo_get_golden_item2
    {33, -1, 0, 0, 0, 50, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 122 Demo_get_golden_axe_wait
    kPickupRow,  // 123 Pickup_flower
    {26, -1, 0, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 124 Ready_secretbase
    {27, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 125 Fall_secretbase
    {28, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 126 Struggle_secretbase
};

namespace {

// A function column as a value, so that each column names the function most
// actions share once and lists only the actions that differ.
struct Proc_column {
    // Indexed by the action's main index. Null means that the action has no function in this
    // column. That is normal in the settle and order columns, so whoever calls through those must
    // test the entry first; the set-up and main columns have no gaps.
    Player_proc at[mPlayer_MAIN_INDEX_NUM];
    // Only proc_column sets this. In a column made by proc_column_at or with it stays false even
    // where a function is present, so every_action_has gives a useful answer only for columns that
    // come straight from proc_column. The flag is needed because a function in `at` may be the
    // shared one, which does not show whether the action was thought of.
    bool listed[mPlayer_MAIN_INDEX_NUM];  // given its own function
};
// One entry of a column's list. It carries its own index, so the entries may stand in any order;
// the lists below are grouped by kind of action and not sorted by number.
struct Own_proc {
    // The main index, written as a name or as the number that ends the row in Player_action_table.
    // It must lie in 0 to 126. The columns are constexpr, so an index outside the array stops the
    // build instead of writing past the end at run time.
    s32 index;
    // In the set-up and main lists this must be a real function: the check below asks whether an
    // action is listed and does not look at the pointer.
    Player_proc proc;
};

// Builds a column in two passes: the shared function goes everywhere, then the listed functions go
// over it. With a null rest and the single entry {13, f}, at[13] becomes f and listed[13] true,
// while the other 126 actions stay null and false. The columns below are constexpr, so all this is
// done by the compiler and costs nothing at start-up.
constexpr Proc_column proc_column(Player_proc rest, std::initializer_list<Own_proc> own) {
    // The braces clear both arrays. The flags depend on it, since the code below only ever sets
    // them and never writes false.
    Proc_column column{};
    // This pass has to come before the list, or it would wipe out the functions put in there. The
    // loop variable is a reference, because a copy would leave the column unchanged. The callers
    // here all pass null, which the cleared array already holds, so the pass matters only for a
    // column with a real shared function.
    for (Player_proc& proc : column.at) proc = rest;
    // If an index is listed twice, the later entry wins without any message. The flag is already
    // true by then, so every_action_has does not notice it either; look for an older entry before
    // adding one.
    for (const Own_proc& o : own) {
        // The entry decides the place, not its position in the list, so entries can be regrouped
        // freely without changing the column.
        column.at[o.index] = o.proc;
        // Set even when the entry names the same function as rest, so an action may be given the
        // shared function on purpose and still count as dealt with.
        column.listed[o.index] = true;
    }
    // Handed back by value, which lets the result start a constexpr column without any storage of
    // its own outliving this call.
    return column;
}

// One function at each listed index, none elsewhere.
constexpr Proc_column proc_column_at(Player_proc proc, std::initializer_list<s32> indexes) {
    // Clearing the column is what makes the unlisted actions null; nothing later fills them in.
    Proc_column column{};
    // The listed flag is left false on purpose of the meaning it has: a shared function put in
    // here is not the action's own. An index given twice does no harm, as the same function is
    // written again.
    for (s32 index : indexes) column.at[index] = proc;
    // The column goes back by value, so it can be passed straight on to with, as kSettleColumn
    // does.
    return column;
}

// A column with the listed actions' own functions put in.
constexpr Proc_column with(Proc_column column, std::initializer_list<Own_proc> own) {
    // The column came in by value, so the one passed in is not touched. An entry replaces whatever
    // is there, the shared function or null: Wade (15) already holds settle_nothing from the base
    // list and gets its own step over it, while Walk (8) and Turn_dash (13) are missing from that
    // list and get a function only here. The listed flags are not updated.
    for (const Own_proc& o : own) column.at[o.index] = o.proc;
    // The changed copy is the result; a call whose result is dropped has no effect.
    return column;
}

// Every action has its own set-up and main step (checked below).
constexpr bool every_action_has(const Proc_column& column) {
    // Reads the flags and not the pointers, so it would also find an action left to a shared
    // function that is not null. One unlisted action is enough to make the whole answer false.
    for (bool listed : column.listed)
        if (!listed) return false;
    // Reached only when the flag of each of the 127 actions is true.
    return true;
}

// A settle step with nothing to undo.
void settle_nothing(Player_actor*, Game_play*) {}

// Each action needs an entry here: rest is null, and the check after kMainColumn stops the build
// if one is missing. The two golden item actions share one function, yet both are listed, because
// an entry covers one index only.
constexpr Proc_column kSetupColumn = proc_column(nullptr, {
    {mPlayer_INDEX_DMA, Player_actor_setup_main_Dma},
    {mPlayer_INDEX_INTRO, Player_actor_setup_main_Intro},
    {mPlayer_INDEX_REFUSE, Player_actor_setup_main_Refuse},
    {mPlayer_INDEX_REFUSE_PICKUP, Player_actor_setup_main_Refuse_pickup},
    {mPlayer_INDEX_RETURN_DEMO, Player_actor_setup_main_Return_demo},
    {mPlayer_INDEX_RETURN_OUTDOOR, Player_actor_setup_main_Return_outdoor},
    {mPlayer_INDEX_RETURN_OUTDOOR2, Player_actor_setup_main_Return_outdoor2},
    {mPlayer_INDEX_WAIT, Player_actor_setup_main_Wait},
    {mPlayer_INDEX_WALK, Player_actor_setup_main_Walk},
    {mPlayer_INDEX_RUN, Player_actor_setup_main_Run},
    {mPlayer_INDEX_DASH, Player_actor_setup_main_Dash},
    {mPlayer_INDEX_WADE, Player_actor_setup_main_Wade},
    {mPlayer_INDEX_TAKEOUT_ITEM, Player_actor_setup_main_Takeout_item},
    {mPlayer_INDEX_PUTIN_ITEM, Player_actor_setup_main_Putin_item},
    {42, Player_actor_setup_main_Slip_net},
    {43, Player_actor_setup_main_Ready_net},
    {44, Player_actor_setup_main_Ready_walk_net},
    {45, Player_actor_setup_main_Swing_net},
    {46, Player_actor_setup_main_Pull_net},
    {47, Player_actor_setup_main_Stop_net},
    {48, Player_actor_setup_main_Notice_net},
    {49, Player_actor_setup_main_Putaway_net},
    {mPlayer_INDEX_RELEASE_CREATURE, Player_actor_setup_main_Release_creature},
    {38, Player_actor_setup_main_Swing_axe},
    {39, Player_actor_setup_main_Air_axe},
    {40, Player_actor_setup_main_Reflect_axe},
    {41, Player_actor_setup_main_Broken_axe},
    {90, Player_actor_setup_main_Shake_tree},
    {100, Player_actor_setup_main_Shock},
    {mPlayer_INDEX_DOOR, Player_actor_setup_main_Door},
    {mPlayer_INDEX_OUTDOOR, Player_actor_setup_main_Outdoor},
    {mPlayer_INDEX_INVADE, Player_actor_setup_main_Invade},
    {mPlayer_INDEX_KNOCK_DOOR, Player_actor_setup_main_Knock_door},
    {mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE, Player_actor_setup_main_Switch_on_lighthouse},
    {11, Player_actor_setup_main_Tumble},
    {12, Player_actor_setup_main_Tumble_getup},
    {13, Player_actor_setup_main_Turn_dash},
    {14, Player_actor_setup_main_Fall},
    {59, Player_actor_setup_main_Dig_scoop},
    {60, Player_actor_setup_main_Fill_scoop},
    {61, Player_actor_setup_main_Reflect_scoop},
    {62, Player_actor_setup_main_Air_scoop},
    {63, Player_actor_setup_main_Get_scoop},
    {64, Player_actor_setup_main_Putaway_scoop},
    {65, Player_actor_setup_main_Putin_scoop},
    {mPlayer_INDEX_READY_PITFALL, Player_actor_setup_main_Ready_pitfall},
    {mPlayer_INDEX_FALL_PITFALL, Player_actor_setup_main_Fall_pitfall},
    {mPlayer_INDEX_STRUGGLE_PITFALL, Player_actor_setup_main_Struggle_pitfall},
    {mPlayer_INDEX_CLIMBUP_PITFALL, Player_actor_setup_main_Climbup_pitfall},
    {mPlayer_INDEX_TALK, Player_actor_setup_main_Talk},
    {mPlayer_INDEX_DEMO_GETON_TRAIN, Player_actor_setup_main_Demo_geton_train},
    {mPlayer_INDEX_DEMO_GETON_TRAIN_WAIT, Player_actor_setup_main_Demo_geton_train_wait},
    {mPlayer_INDEX_DEMO_GETOFF_TRAIN, Player_actor_setup_main_Demo_getoff_train},
    {mPlayer_INDEX_DEMO_STANDING_TRAIN, Player_actor_setup_main_Demo_standing_train},
    {mPlayer_INDEX_PICKUP, Player_actor_setup_main_Pickup},
    {mPlayer_INDEX_PICKUP_EXCHANGE, Player_actor_setup_main_Pickup_exchange},
    {mPlayer_INDEX_REMOVE_GRASS, Player_actor_setup_main_Remove_grass},
    {mPlayer_INDEX_PICKUP_FLOWER, Player_actor_setup_main_Pickup_flower},
    {mPlayer_INDEX_RECIEVE_WAIT, Player_actor_setup_main_Recieve_wait},
    {mPlayer_INDEX_RECIEVE_STRETCH, Player_actor_setup_main_Recieve_stretch},
    {mPlayer_INDEX_RECIEVE, Player_actor_setup_main_Recieve},
    {mPlayer_INDEX_RECIEVE_PUTAWAY, Player_actor_setup_main_Recieve_putaway},
    {mPlayer_INDEX_GIVE, Player_actor_setup_main_Give},
    {mPlayer_INDEX_GIVE_WAIT, Player_actor_setup_main_Give_wait},
    {mPlayer_INDEX_DEMO_WAIT, Player_actor_setup_main_Demo_wait},
    {mPlayer_INDEX_DEMO_WALK, Player_actor_setup_main_Demo_walk},
    {mPlayer_INDEX_STUNG_BEE, Player_actor_setup_main_Stung_bee},
    {mPlayer_INDEX_NOTICE_BEE, Player_actor_setup_main_Notice_bee},
    {mPlayer_INDEX_STUNG_MOSQUITO, Player_actor_setup_main_Stung_mosquito},
    {mPlayer_INDEX_NOTICE_MOSQUITO, Player_actor_setup_main_Notice_mosquito},
    // The room's actions: furniture, bed and seat, and the pick-ups in the house.
    {19, Player_actor_setup_main_Hold},
    {20, Player_actor_setup_main_Hold_lock},
    {21, Player_actor_setup_main_Push},
    {22, Player_actor_setup_main_Pull},
    {23, Player_actor_setup_main_Rotate_furniture},
    {24, Player_actor_setup_main_Open_furniture},
    {25, Player_actor_setup_main_Wait_open_furniture},
    {26, Player_actor_setup_main_Close_furniture},
    {27, Player_actor_setup_main_Lie_bed},
    {28, Player_actor_setup_main_Wait_bed},
    {29, Player_actor_setup_main_Roll_bed},
    {30, Player_actor_setup_main_Standup_bed},
    {32, Player_actor_setup_main_Pickup_jump},
    {33, Player_actor_setup_main_Pickup_furniture},
    {35, Player_actor_setup_main_Sitdown},
    {36, Player_actor_setup_main_Sitdown_wait},
    {37, Player_actor_setup_main_Standup},
    {50, Player_actor_setup_main_Ready_rod},
    {51, Player_actor_setup_main_Cast_rod},
    {52, Player_actor_setup_main_Air_rod},
    {53, Player_actor_setup_main_Relax_rod},
    {54, Player_actor_setup_main_Collect_rod},
    {55, Player_actor_setup_main_Vib_rod},
    {56, Player_actor_setup_main_Fly_rod},
    {57, Player_actor_setup_main_Notice_rod},
    {58, Player_actor_setup_main_Putaway_rod},
    {mPlayer_INDEX_READY_SECRETBASE, Player_actor_setup_main_Ready_secretbase},
    {mPlayer_INDEX_FALL_SECRETBASE, Player_actor_setup_main_Fall_secretbase},
    {mPlayer_INDEX_STRUGGLE_SECRETBASE, Player_actor_setup_main_Struggle_secretbase},
    {mPlayer_INDEX_PUSH_SNOWBALL, Player_actor_setup_main_Push_snowball},
    {mPlayer_INDEX_WADE_SNOWBALL, Player_actor_setup_main_Wade_snowball},
    {mPlayer_INDEX_CHANGE_CLOTH, Player_actor_setup_main_Change_cloth},
    {mPlayer_INDEX_MAIL_JUMP, Player_actor_setup_main_Mail_jump},
    {mPlayer_INDEX_MAIL_LAND, Player_actor_setup_main_Mail_land},
    {mPlayer_INDEX_DEMO_WADE, Player_actor_setup_main_Demo_wade},
    {mPlayer_INDEX_HIDE, Player_actor_setup_main_Hide},
    {mPlayer_INDEX_GROUNDHOG, Player_actor_setup_main_Groundhog},
    {mPlayer_INDEX_WASH_CAR, Player_actor_setup_main_Wash_car},
    {mPlayer_INDEX_TIRED, Player_actor_setup_main_Tired},
    {mPlayer_INDEX_ROTATE_OCTAGON, Player_actor_setup_main_Rotate_octagon},
    {mPlayer_INDEX_THROW_MONEY, Player_actor_setup_main_Throw_money},
    {mPlayer_INDEX_PRAY, Player_actor_setup_main_Pray},
    {mPlayer_INDEX_DEMO_GETON_BOAT, Player_actor_setup_main_Demo_geton_boat},
    {mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN, Player_actor_setup_main_Demo_geton_boat_sitdown},
    {mPlayer_INDEX_DEMO_GETON_BOAT_WAIT, Player_actor_setup_main_Demo_geton_boat_wait},
    {mPlayer_INDEX_DEMO_GETON_BOAT_WADE, Player_actor_setup_main_Demo_geton_boat_wade},
    {mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP, Player_actor_setup_main_Demo_getoff_boat_standup},
    {mPlayer_INDEX_DEMO_GETOFF_BOAT, Player_actor_setup_main_Demo_getoff_boat},
    {mPlayer_INDEX_COMPLETE_PAYMENT, Player_actor_setup_main_Complete_payment},
    {mPlayer_INDEX_FAIL_EMU, Player_actor_setup_main_Fail_emu},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, Player_actor_setup_main_Demo_get_golden_item},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_AXE_WAIT, Player_actor_setup_main_Demo_get_golden_axe_wait},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2, Player_actor_setup_main_Demo_get_golden_item},
    {mPlayer_INDEX_ROTATE_UMBRELLA, Player_actor_setup_main_Rotate_umbrella},
    {mPlayer_INDEX_SWING_FAN, Player_actor_setup_main_Swing_fan},
    {mPlayer_INDEX_PULL_CRACKER, Player_actor_setup_main_Pull_cracker},
    {mPlayer_INDEX_RADIO_EXERCISE, Player_actor_setup_main_Radio_exercise},
});

// This covers the same indexes as kSetupColumn, so a new action needs a row in Player_action_table
// and an entry in both lists. The two golden item actions share their function here too, although
// their rows differ: the hand out and hand load columns are 0 and 0 for the first, 1 and 1 for the
// second.
constexpr Proc_column kMainColumn = proc_column(nullptr, {
    {mPlayer_INDEX_DMA, Player_actor_main_Dma},
    {mPlayer_INDEX_INTRO, Player_actor_main_Intro},
    {mPlayer_INDEX_REFUSE, Player_actor_main_Refuse},
    {mPlayer_INDEX_REFUSE_PICKUP, Player_actor_main_Refuse_pickup},
    {mPlayer_INDEX_RETURN_DEMO, Player_actor_main_Return_demo},
    {mPlayer_INDEX_RETURN_OUTDOOR, Player_actor_main_Return_outdoor},
    {mPlayer_INDEX_RETURN_OUTDOOR2, Player_actor_main_Return_outdoor2},
    {mPlayer_INDEX_WAIT, Player_actor_main_Wait},
    {mPlayer_INDEX_WALK, Player_actor_main_Walk},
    {mPlayer_INDEX_RUN, Player_actor_main_Run},
    {mPlayer_INDEX_DASH, Player_actor_main_Dash},
    {mPlayer_INDEX_WADE, Player_actor_main_Wade},
    {mPlayer_INDEX_TAKEOUT_ITEM, Player_actor_main_Takeout_item},
    {mPlayer_INDEX_PUTIN_ITEM, Player_actor_main_Putin_item},
    {42, Player_actor_main_Slip_net},
    {43, Player_actor_main_Ready_net},
    {44, Player_actor_main_Ready_walk_net},
    {45, Player_actor_main_Swing_net},
    {46, Player_actor_main_Pull_net},
    {47, Player_actor_main_Stop_net},
    {48, Player_actor_main_Notice_net},
    {49, Player_actor_main_Putaway_net},
    {mPlayer_INDEX_RELEASE_CREATURE, Player_actor_main_Release_creature},
    {38, Player_actor_main_Swing_axe},
    {39, Player_actor_main_Air_axe},
    {40, Player_actor_main_Reflect_axe},
    {41, Player_actor_main_Broken_axe},
    {90, Player_actor_main_Shake_tree},
    {100, Player_actor_main_Shock},
    {mPlayer_INDEX_DOOR, Player_actor_main_Door},
    {mPlayer_INDEX_OUTDOOR, Player_actor_main_Outdoor},
    {mPlayer_INDEX_INVADE, Player_actor_main_Invade},
    {mPlayer_INDEX_KNOCK_DOOR, Player_actor_main_Knock_door},
    {mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE, Player_actor_main_Switch_on_lighthouse},
    {11, Player_actor_main_Tumble},
    {12, Player_actor_main_Tumble_getup},
    {13, Player_actor_main_Turn_dash},
    {14, Player_actor_main_Fall},
    {59, Player_actor_main_Dig_scoop},
    {60, Player_actor_main_Fill_scoop},
    {61, Player_actor_main_Reflect_scoop},
    {62, Player_actor_main_Air_scoop},
    {63, Player_actor_main_Get_scoop},
    {64, Player_actor_main_Putaway_scoop},
    {65, Player_actor_main_Putin_scoop},
    {mPlayer_INDEX_READY_PITFALL, Player_actor_main_Ready_pitfall},
    {mPlayer_INDEX_FALL_PITFALL, Player_actor_main_Fall_pitfall},
    {mPlayer_INDEX_STRUGGLE_PITFALL, Player_actor_main_Struggle_pitfall},
    {mPlayer_INDEX_CLIMBUP_PITFALL, Player_actor_main_Climbup_pitfall},
    {mPlayer_INDEX_TALK, Player_actor_main_Talk},
    {mPlayer_INDEX_DEMO_GETON_TRAIN, Player_actor_main_Demo_geton_train},
    {mPlayer_INDEX_DEMO_GETON_TRAIN_WAIT, Player_actor_main_Demo_geton_train_wait},
    {mPlayer_INDEX_DEMO_GETOFF_TRAIN, Player_actor_main_Demo_getoff_train},
    {mPlayer_INDEX_DEMO_STANDING_TRAIN, Player_actor_main_Demo_standing_train},
    {mPlayer_INDEX_PICKUP, Player_actor_main_Pickup},
    {mPlayer_INDEX_PICKUP_EXCHANGE, Player_actor_main_Pickup_exchange},
    {mPlayer_INDEX_REMOVE_GRASS, Player_actor_main_Remove_grass},
    {mPlayer_INDEX_PICKUP_FLOWER, Player_actor_main_Pickup_flower},
    {mPlayer_INDEX_RECIEVE_WAIT, Player_actor_main_Recieve_wait},
    {mPlayer_INDEX_RECIEVE_STRETCH, Player_actor_main_Recieve_stretch},
    {mPlayer_INDEX_RECIEVE, Player_actor_main_Recieve},
    {mPlayer_INDEX_RECIEVE_PUTAWAY, Player_actor_main_Recieve_putaway},
    {mPlayer_INDEX_GIVE, Player_actor_main_Give},
    {mPlayer_INDEX_GIVE_WAIT, Player_actor_main_Give_wait},
    {mPlayer_INDEX_DEMO_WAIT, Player_actor_main_Demo_wait},
    {mPlayer_INDEX_DEMO_WALK, Player_actor_main_Demo_walk},
    {mPlayer_INDEX_STUNG_BEE, Player_actor_main_Stung_bee},
    {mPlayer_INDEX_NOTICE_BEE, Player_actor_main_Notice_bee},
    {mPlayer_INDEX_STUNG_MOSQUITO, Player_actor_main_Stung_mosquito},
    {mPlayer_INDEX_NOTICE_MOSQUITO, Player_actor_main_Notice_mosquito},
    // The room's actions: furniture, bed and seat, and the pick-ups in the house.
    {19, Player_actor_main_Hold},
    {20, Player_actor_main_Hold_lock},
    {21, Player_actor_main_Push},
    {22, Player_actor_main_Pull},
    {23, Player_actor_main_Rotate_furniture},
    {24, Player_actor_main_Open_furniture},
    {25, Player_actor_main_Wait_open_furniture},
    {26, Player_actor_main_Close_furniture},
    {27, Player_actor_main_Lie_bed},
    {28, Player_actor_main_Wait_bed},
    {29, Player_actor_main_Roll_bed},
    {30, Player_actor_main_Standup_bed},
    {32, Player_actor_main_Pickup_jump},
    {33, Player_actor_main_Pickup_furniture},
    {35, Player_actor_main_Sitdown},
    {36, Player_actor_main_Sitdown_wait},
    {37, Player_actor_main_Standup},
    {50, Player_actor_main_Ready_rod},
    {51, Player_actor_main_Cast_rod},
    {52, Player_actor_main_Air_rod},
    {53, Player_actor_main_Relax_rod},
    {54, Player_actor_main_Collect_rod},
    {55, Player_actor_main_Vib_rod},
    {56, Player_actor_main_Fly_rod},
    {57, Player_actor_main_Notice_rod},
    {58, Player_actor_main_Putaway_rod},
    {mPlayer_INDEX_READY_SECRETBASE, Player_actor_main_Ready_secretbase},
    {mPlayer_INDEX_FALL_SECRETBASE, Player_actor_main_Fall_secretbase},
    {mPlayer_INDEX_STRUGGLE_SECRETBASE, Player_actor_main_Struggle_secretbase},
    {mPlayer_INDEX_PUSH_SNOWBALL, Player_actor_main_Push_snowball},
    {mPlayer_INDEX_WADE_SNOWBALL, Player_actor_main_Wade_snowball},
    {mPlayer_INDEX_CHANGE_CLOTH, Player_actor_main_Change_cloth},
    {mPlayer_INDEX_MAIL_JUMP, Player_actor_main_Mail_jump},
    {mPlayer_INDEX_MAIL_LAND, Player_actor_main_Mail_land},
    {mPlayer_INDEX_DEMO_WADE, Player_actor_main_Demo_wade},
    {mPlayer_INDEX_HIDE, Player_actor_main_Hide},
    {mPlayer_INDEX_GROUNDHOG, Player_actor_main_Groundhog},
    {mPlayer_INDEX_WASH_CAR, Player_actor_main_Wash_car},
    {mPlayer_INDEX_TIRED, Player_actor_main_Tired},
    {mPlayer_INDEX_ROTATE_OCTAGON, Player_actor_main_Rotate_octagon},
    {mPlayer_INDEX_THROW_MONEY, Player_actor_main_Throw_money},
    {mPlayer_INDEX_PRAY, Player_actor_main_Pray},
    {mPlayer_INDEX_DEMO_GETON_BOAT, Player_actor_main_Demo_geton_boat},
    {mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN, Player_actor_main_Demo_geton_boat_sitdown},
    {mPlayer_INDEX_DEMO_GETON_BOAT_WAIT, Player_actor_main_Demo_geton_boat_wait},
    {mPlayer_INDEX_DEMO_GETON_BOAT_WADE, Player_actor_main_Demo_geton_boat_wade},
    {mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP, Player_actor_main_Demo_getoff_boat_standup},
    {mPlayer_INDEX_DEMO_GETOFF_BOAT, Player_actor_main_Demo_getoff_boat},
    {mPlayer_INDEX_COMPLETE_PAYMENT, Player_actor_main_Complete_payment},
    {mPlayer_INDEX_FAIL_EMU, Player_actor_main_Fail_emu},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, Player_actor_main_Demo_get_golden_item},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_AXE_WAIT, Player_actor_main_Demo_get_golden_axe_wait},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2, Player_actor_main_Demo_get_golden_item},
    {mPlayer_INDEX_ROTATE_UMBRELLA, Player_actor_main_Rotate_umbrella},
    {mPlayer_INDEX_SWING_FAN, Player_actor_main_Swing_fan},
    {mPlayer_INDEX_PULL_CRACKER, Player_actor_main_Pull_cracker},
    {mPlayer_INDEX_RADIO_EXERCISE, Player_actor_main_Radio_exercise},
});

// An action forgotten in either list stops the build here, where otherwise a null pointer would
// wait to be called in play. The check proves that each index is listed, not that it has the right
// function: two functions swapped between two actions still pass. The settle and order columns are
// not checked, because gaps are normal in them.
static_assert(every_action_has(kSetupColumn) && every_action_has(kMainColumn));

// The actions that have a settle step: their own, or one with nothing to undo.
constexpr Proc_column kSettleColumn = with(proc_column_at(settle_nothing, {
    15, 17, 21, 22, 24, 25, 26, 27, 29, 30, 32, 33, 34, 35, 37, 40, 41, 42, 45, 48, 54, 56, 57,
    61, 63, 66, 70, 72, 73, 75, 77, 79, 81, 84, 85, 87, 88, 89, 91, 93, 94, 95, 96, 98, 100, 101, 105,
    106, 107, 109, 111, 112, 114, 117, 118, 119, 120, 121, 124, 125, 126,
}), {
    {mPlayer_INDEX_WALK, Player_actor_settle_main_Walk},
    {mPlayer_INDEX_WADE, Player_actor_settle_main_Wade},
    {mPlayer_INDEX_WADE_SNOWBALL, Player_actor_settle_main_Wade_snowball},
    {mPlayer_INDEX_TAKEOUT_ITEM, Player_actor_settle_main_Takeout_item},
    {42, Player_actor_settle_main_Slip_net},
    {45, Player_actor_settle_main_Swing_net},
    {48, Player_actor_settle_main_Notice_net},
    {mPlayer_INDEX_RELEASE_CREATURE, Player_actor_settle_main_Release_creature},
    {40, Player_actor_settle_main_Reflect_axe},
    {41, Player_actor_settle_main_Broken_axe},
    {100, Player_actor_settle_main_Shock},
    {mPlayer_INDEX_OUTDOOR, Player_actor_settle_main_Outdoor},
    {mPlayer_INDEX_KNOCK_DOOR, Player_actor_settle_main_Knock_door},
    {mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE, Player_actor_settle_main_Switch_on_lighthouse},
    {13, Player_actor_settle_main_Turn_dash},
    {61, Player_actor_settle_main_Reflect_scoop},
    {63, Player_actor_settle_main_Get_scoop},
    {mPlayer_INDEX_READY_PITFALL, Player_actor_settle_main_Ready_pitfall},
    {mPlayer_INDEX_FALL_PITFALL, Player_actor_settle_main_Fall_pitfall},
    {mPlayer_INDEX_STRUGGLE_PITFALL, Player_actor_settle_main_Struggle_pitfall},
    {mPlayer_INDEX_CLIMBUP_PITFALL, Player_actor_settle_main_Climbup_pitfall},
    {mPlayer_INDEX_NOTICE_BEE, Player_actor_settle_main_Notice_bee},
    {mPlayer_INDEX_NOTICE_MOSQUITO, Player_actor_settle_main_Notice_mosquito},
    {mPlayer_INDEX_DEMO_WAIT, Player_actor_settle_main_Demo_wait},
    {mPlayer_INDEX_DEMO_GETON_TRAIN, Player_actor_settle_main_Demo_geton_train},
    {mPlayer_INDEX_DEMO_GETOFF_TRAIN, Player_actor_settle_main_Demo_getoff_train},
    {mPlayer_INDEX_PICKUP_EXCHANGE, Player_actor_settle_main_Pickup_exchange},
    {mPlayer_INDEX_RECIEVE_PUTAWAY, Player_actor_settle_main_Recieve_putaway},
    {mPlayer_INDEX_GIVE_WAIT, Player_actor_settle_main_Give_wait},
    // The room's actions: furniture, bed and seat, and the pick-ups in the house.
    {21, Player_actor_settle_main_Push},
    {22, Player_actor_settle_main_Pull},
    {24, Player_actor_settle_main_Open_furniture},
    {25, Player_actor_settle_main_Wait_open_furniture},
    {26, Player_actor_settle_main_Close_furniture},
    {27, Player_actor_settle_main_Lie_bed},
    {29, Player_actor_settle_main_Roll_bed},
    {30, Player_actor_settle_main_Standup_bed},
    {32, Player_actor_settle_main_Pickup_jump},
    {33, Player_actor_settle_main_Pickup_furniture},
    {35, Player_actor_settle_main_Sitdown},
    {37, Player_actor_settle_main_Standup},
    {54, Player_actor_settle_main_Collect_rod},
    {56, Player_actor_settle_main_Fly_rod},
    {57, Player_actor_settle_main_Notice_rod},
    {mPlayer_INDEX_READY_SECRETBASE, Player_actor_settle_main_Ready_secretbase},
    {mPlayer_INDEX_FALL_SECRETBASE, Player_actor_settle_main_Fall_secretbase},
    {mPlayer_INDEX_STRUGGLE_SECRETBASE, Player_actor_settle_main_Struggle_secretbase},
    {mPlayer_INDEX_MAIL_JUMP, Player_actor_settle_main_Mail_jump},
    {mPlayer_INDEX_DEMO_WADE, Player_actor_settle_main_Demo_wade},
    {mPlayer_INDEX_WASH_CAR, Player_actor_settle_main_Wash_car},
    {mPlayer_INDEX_ROTATE_OCTAGON, Player_actor_settle_main_Rotate_octagon},
    {mPlayer_INDEX_THROW_MONEY, Player_actor_settle_main_Throw_money},
    {mPlayer_INDEX_PRAY, Player_actor_settle_main_Pray},
    {mPlayer_INDEX_DEMO_GETON_BOAT, Player_actor_settle_main_Demo_geton_boat},
    {mPlayer_INDEX_DEMO_GETON_BOAT_WADE, Player_actor_settle_main_Demo_geton_boat_wade},
    {mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP, Player_actor_settle_main_Demo_getoff_boat_standup},
    {mPlayer_INDEX_DEMO_GETOFF_BOAT, Player_actor_settle_main_Demo_getoff_boat},
    {mPlayer_INDEX_COMPLETE_PAYMENT, Player_actor_settle_main_Complete_payment},
    {mPlayer_INDEX_FAIL_EMU, Player_actor_settle_main_Fail_emu},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, Player_actor_settle_main_Demo_get_golden_item},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2, Player_actor_settle_main_Demo_get_golden_item},
    {mPlayer_INDEX_RADIO_EXERCISE, Player_actor_settle_main_Radio_exercise},
});

// The actions the submenu may change the player to: Wait by its own request,
// the rest by the order request.
constexpr Proc_column kOrderColumn = proc_column(nullptr, {
    {mPlayer_INDEX_WAIT, Player_actor_request_main_wait_from_submenu},
    {mPlayer_INDEX_PUTIN_SCOOP, Player_actor_request_main_putin_scoop_from_submenu},
    {mPlayer_INDEX_GIVE, Player_actor_request_main_give_from_submenu},
    {mPlayer_INDEX_DEMO_WAIT, Player_actor_request_main_demo_wait_from_submenu},
    {mPlayer_INDEX_RELEASE_CREATURE, Player_actor_request_main_release_creature_from_submenu},
    {mPlayer_INDEX_MAIL_LAND, Player_actor_request_main_mail_land_from_submenu},
    {mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, Player_actor_request_main_demo_get_golden_item_from_submenu},
});

}  // namespace

// A reference to the array inside the column, not a copy. The column has static storage, so the
// reference is good for the whole run, and since both are constants it is ready before any global
// constructor runs. The listed flags stay private to this file. This is a plain array with no
// range test, so the index must already be in 0 to 126.
const Player_proc (&Player_setup_proc)[mPlayer_MAIN_INDEX_NUM] = kSetupColumn.at;
// Null for an action without a settle step, such as Wait or Dash, so test the entry before calling
// it. The functions and the settle priorities in the table are independent: Walk has a function
// here but priority -1, while Recieve_wait has priority 18 and no function. Talk is the one action
// that keeps settle_nothing; its entry is not null, but calling it changes nothing.
const Player_proc (&Player_settle_proc)[mPlayer_MAIN_INDEX_NUM] = kSettleColumn.at;
// Takes the same main index as the set-up column, and like it has an entry for each action. An
// index from outside must be range-checked by the user of the array, as nothing here falls back to
// an empty entry.
const Player_proc (&Player_main_proc)[mPlayer_MAIN_INDEX_NUM] = kMainColumn.at;
// Only seven entries are not null, so test before calling; a null entry means that the submenu may
// not order that action. Of the two golden item actions only the first has an entry, although they
// share their set-up, main and settle functions.
const Player_proc (&Player_order_proc)[mPlayer_MAIN_INDEX_NUM] = kOrderColumn.at;

// Never returns null, which is why the queries below read a field without a test. An index outside
// 0 to 126, such as -1 or 127, gives the empty row instead of memory beyond the table. A caller
// can recognise that row by its setup priority of -1, since no row of the table has a negative
// one.
const Player_action_row* Player_actor_Get_action_row(s32 main_index) {
    // Static, because its address is handed out and must stay valid after the call. The two
    // priorities are -1 and not 0, as 0 is a real priority: Wait, Walk and Fall have it as their
    // setup priority. The other columns can be 0, which stands for the plain case there; for draw
    // it matches what Player_actor_Get_draw_kind gives for a bad index.
    static const Player_action_row none = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The index is signed, so both ends need a test. The count itself is already out of range: 126
    // is the last valid index.
    if (main_index < 0 || main_index >= mPlayer_MAIN_INDEX_NUM) return &none;
    // This points into the table itself, so the row stays valid for the whole run, and it is const
    // because all users of the action share it.
    return &Player_action_table[main_index];
}

// Accepts 0 to 45, both ends included, and turns anything else into -1: 45 stays 45, 46 becomes
// -1. The rows now hold values from -1 to 44, so they come through unchanged. If a row is ever
// given a higher priority than 45, this limit has to be raised too, or the action would report no
// priority at all.
static s32 priority_or_none(s32 value) { return value >= 0 && value <= 45 ? value : -1; }

// Wait gives 0, Swing_net 22 and Complete_payment 44, the highest in the table. Note that 0 is a
// priority and -1 is none, so the result must not be tested as true or false.
s32 Player_actor_Get_SetupRequestMainIndexPriority(s32 main_index) {
    // An index out of range needs no case of its own: the empty row supplies -1, and
    // priority_or_none leaves that as it is.
    return priority_or_none(Player_actor_Get_action_row(main_index)->setup_priority);
}
// In the table the settle priority is never above the setup priority of the same row. It falls
// from 37 to 36 for Takeout_item, from 19 to 18 for Give and from 20 to 0 for Swing_axe, and stays
// at 44 for Complete_payment. Many rows, Wait and Walk among them, have none and give -1. Keep the
// order when changing a row.
s32 Player_actor_Get_SettleRequestMainIndexPriority(s32 main_index) {
    // As with the setup priority, a bad index and a row without a settle priority both end as -1,
    // and the caller cannot tell them apart.
    return priority_or_none(Player_actor_Get_action_row(main_index)->settle_priority);
}
// The answer is the row's demo column, 0 or 1, and does not follow from the action's name: Talk
// and Pray give 1, while Intro and Hide give 0. An index out of range gives 0.
s32 Player_actor_Check_is_demo_mode(s32 main_index) { return Player_actor_Get_action_row(main_index)->demo; }
// The result is a code from 0 to 3 and not a yes or no: Wait gives 0, Talk 1, Hold 2 and
// Takeout_item 3. A bad index gives 0, the same as Wait.
s32 Player_actor_CheckPlayer_AbleOutItem(s32 main_index) { return Player_actor_Get_action_row(main_index)->hand_out; }
// Also a code, with 0, 1 and 3 in use. It cannot be worked out from hand_out: Hold has 2 there and
// 3 here, Takeout_item 3 there and 0 here. A change to one column therefore needs a look at the
// other.
s32 Player_actor_CheckPlayer_AbleLoadItem(s32 main_index) { return Player_actor_Get_action_row(main_index)->hand_load; }
// This hands back the reset_refusal column as it stands, so read the result by the column and not
// by the function's name: Refuse_pickup, Pickup and Swing_axe give 1, Wait and Walk give 0.
s32 Player_actor_able_request_main_index_for_reset(s32 main_index) {
    // An index out of range reads the empty row and so gives 0, the same as Wait.
    return Player_actor_Get_action_row(main_index)->reset_refusal;
}
// In the present table only Dma and Hide have 0; the other actions have 1.
s32 Player_actor_Get_draw_kind(s32 main_index) {
    // The function tests the range itself, because it reads the table directly and not through
    // Player_actor_Get_action_row. The 0 agrees with the draw column of the empty row, so both
    // ways give the same answer; keep them equal if either changes.
    if (main_index < 0 || main_index >= mPlayer_MAIN_INDEX_NUM) return 0;
    // The test above has already limited the index to 0 to 126, so the table can be read without
    // the empty row as a fallback.
    return Player_action_table[main_index].draw;
}
// Gives the weight as an unsigned byte, 0 to 255, whereas the table writes it with a sign. A
// caller must compare with the byte form: 255 for the rows that hold -1, such as Wade, and 254 for
// those that hold -2, such as Talk. The usual 50 stays 50, and a bad index gives 0.
s32 Player_actor_Get_weight_byte(s32 main_index) {
    // The cast to u8 has to come before the widening to s32. Without it -1 would come back as -1
    // and not as 255.
    return static_cast<u8>(Player_actor_Get_action_row(main_index)->weight);
}
