// The table of the player's 127 actions: the four function columns and the
// byte columns that the common setup, the request gate and the queries read.
// Rows not built yet share the placeholder family (standin_player_actions.cpp).
#include "m_player.h"

void Player_actor_settle_main_Placeholder(Player_actor* player, Game_play* play);

// Columns in the order of Player_action_row: setup priority, settle priority,
// speed, shadow, face, weight, banner, hand out, hand load, demo, draw, bee
// status, footprint at settle, event-warp cancel, reset refusal, A-button
// cancel, pitfall able, music volume, submenu able, event cancel without
// priority, camera normal, menu able, shutter able, event position correction.
const Player_action_row Player_action_table[mPlayer_MAIN_INDEX_NUM] = {
    {41, -1, 0, 3, 6, 50, 1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0 Dma
    {0, -1, 0, 0, 6, 50, 1, 3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 1 Intro
    {34, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 2 Refuse
    {19, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 3 Refuse_pickup
    {0, -1, 0, 0, 6, 50, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 4 Return_demo
    {0, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 5 Return_outdoor
    {0, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 6 Return_outdoor2
    {0, -1, 1, 0, 6, 50, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 7 Wait
    {0, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 8 Walk
    {0, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 9 Run
    {0, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 10 Dash
    {20, -1, 1, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 11 Tumble
    {21, 0, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 12 Tumble_getup
    {20, 0, 1, 0, 6, 50, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},  // 13 Turn_dash
    {0, -1, 1, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 14 Fall
    {20, 0, 0, 0, 6, -1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 15 Wade
    {20, -1, 0, 1, 6, 50, 1, 2, 3, 0, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 16 Door
    {43, -1, 0, 2, 6, -1, 1, 3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 17 Outdoor
    {20, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 18 Invade
    {20, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 19 Hold
    {20, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 20 Hold_lock
    {21, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 21 Push
    {21, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 22 Pull
    {21, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 23 Rotate_furniture
    {21, -1, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 24 Open_furniture
    {22, -1, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 25 Wait_open_furniture
    {26, 0, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 26 Close_furniture
    {20, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},  // 27 Lie_bed
    {21, -1, 0, 3, 4, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1},  // 28 Wait_bed
    {22, -1, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},  // 29 Roll_bed
    {22, 0, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},  // 30 Standup_bed
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 31 Pickup
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 32 Pickup_jump
    {20, 0, 0, 0, 6, 50, 1, 3, 3, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 33 Pickup_furniture
    {21, -1, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 34 Pickup_exchange
    {20, -1, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 35 Sitdown
    {21, -1, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1},  // 36 Sitdown_wait
    {22, 0, 0, 3, 6, 50, 1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},  // 37 Standup
    {20, 0, 1, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 38 Swing_axe
    {20, 0, 1, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 39 Air_axe
    {20, 0, 1, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 40 Reflect_axe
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
    {20, 0, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 59 Dig_scoop
    {20, 0, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 60 Fill_scoop
    {20, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 61 Reflect_scoop
    {20, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 62 Air_scoop
    {20, -1, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 63 Get_scoop
    {21, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 64 Putaway_scoop
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 65 Putin_scoop
    {18, -1, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 66 Talk
    {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 67 Recieve_wait
    {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 68 Recieve_stretch
    {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 69 Recieve
    {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 70 Recieve_putaway
    {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 71 Give
    {19, 18, 0, 0, 6, -2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 72 Give_wait
    {37, 36, 0, 0, 6, 50, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 73 Takeout_item
    {37, 36, 0, 0, 6, 50, 2, 3, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 74 Putin_item
    {18, -1, 1, 0, 6, -2, 2, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 75 Demo_wait
    {18, -1, 1, 0, 6, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 76 Demo_walk
    {19, 18, 0, 0, 6, 50, 2, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 77 Demo_geton_train
    {19, -1, 0, 3, 6, 50, 2, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 78 Demo_geton_train_wait
    {19, 18, 0, 0, 6, 50, 2, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 79 Demo_getoff_train
    {18, -1, 0, 0, 6, 50, 2, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 80 Demo_standing_train
    {19, 18, 0, 0, 6, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 81 Demo_wade
    {43, -1, 0, 3, 6, 50, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 82 Hide
    {43, -1, 0, 0, 6, -1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 83 Groundhog
    {30, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 84 Release_creature
    {18, -1, 1, 3, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 85 Wash_car
    {18, -1, 1, 0, 0, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 86 Tired
    {19, 18, 0, 0, 0, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 87 Rotate_octagon
    {19, 18, 0, 0, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 88 Throw_money
    {19, 18, 0, 0, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 89 Pray
    {20, 0, 0, 0, 4, 50, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 90 Shake_tree
    {20, -1, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 91 Mail_jump
    {20, 0, 0, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 92 Mail_land
    {26, -1, 0, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 93 Ready_pitfall
    {27, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 94 Fall_pitfall
    {28, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 95 Struggle_pitfall
    {29, 0, 1, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 96 Climbup_pitfall
    {25, -1, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 97 Stung_bee
    {26, 0, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 98 Notice_bee
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 99 Remove_grass
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 100 Shock
    {38, -1, 0, 0, 6, 50, 2, 2, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 101 Knock_door
    {19, 18, 0, 0, 0, 50, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 102 Change_cloth
    {0, -1, 1, 0, 6, -1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},  // 103 Push_snowball
    {20, 0, 1, 0, 6, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 104 Rotate_umbrella
    {20, 0, 0, 0, 6, -1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 105 Wade_snowball
    {44, 44, 0, 0, 0, 50, 2, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 106 Complete_payment
    {43, 0, 0, 0, 6, 50, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 107 Fail_emu
    {25, -1, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 108 Stung_mosquito
    {26, 0, 0, 0, 0, 50, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 109 Notice_mosquito
    {20, 0, 1, 0, 4, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 110 Swing_fan
    {20, 0, 0, 0, 6, 50, 1, 2, 3, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 111 Switch_on_lighthouse
    {20, 0, 1, 0, 6, 50, 0, 3, 3, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 112 Radio_exercise
    {20, 0, 1, 0, 0, 50, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0},  // 113 Pull_cracker
    {19, 18, 1, 0, 0, -1, 2, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 114 Demo_geton_boat
    {19, 18, 1, 3, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 115 Demo_geton_boat_sitdown
    {18, 18, 1, 3, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 116 Demo_geton_boat_wait
    {19, 18, 1, 3, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 117 Demo_geton_boat_wade
    {19, 18, 1, 3, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 118 Demo_getoff_boat_standup
    {19, 18, 1, 0, 0, -1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 119 Demo_getoff_boat
    {34, 0, 0, 0, 0, 50, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 120 Demo_get_golden_item
    {34, 0, 0, 0, 0, 50, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 121 Demo_get_golden_item2
    {33, -1, 0, 0, 0, 50, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 122 Demo_get_golden_axe_wait
    {20, 0, 0, 0, 6, 50, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // 123 Pickup_flower
    {26, -1, 0, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 124 Ready_secretbase
    {27, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 125 Fall_secretbase
    {28, -1, 1, 3, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 126 Struggle_secretbase
};

const Player_proc Player_setup_proc[mPlayer_MAIN_INDEX_NUM] = {
    Player_actor_setup_main_Dma,  // 0,
    Player_actor_setup_main_Intro,  // 1,
    Player_actor_setup_main_Refuse,  // 2,
    Player_actor_setup_main_Refuse_pickup,  // 3,
    Player_actor_setup_main_Return_demo,  // 4,
    Player_actor_setup_main_Return_outdoor,  // 5,
    Player_actor_setup_main_Return_outdoor2,  // 6,
    Player_actor_setup_main_Wait,  // 7,
    Player_actor_setup_main_Placeholder,  // 8,
    Player_actor_setup_main_Placeholder,  // 9,
    Player_actor_setup_main_Placeholder,  // 10,
    Player_actor_setup_main_Placeholder,  // 11,
    Player_actor_setup_main_Placeholder,  // 12,
    Player_actor_setup_main_Placeholder,  // 13,
    Player_actor_setup_main_Placeholder,  // 14,
    Player_actor_setup_main_Placeholder,  // 15,
    Player_actor_setup_main_Placeholder,  // 16,
    Player_actor_setup_main_Placeholder,  // 17,
    Player_actor_setup_main_Placeholder,  // 18,
    Player_actor_setup_main_Placeholder,  // 19,
    Player_actor_setup_main_Placeholder,  // 20,
    Player_actor_setup_main_Placeholder,  // 21,
    Player_actor_setup_main_Placeholder,  // 22,
    Player_actor_setup_main_Placeholder,  // 23,
    Player_actor_setup_main_Placeholder,  // 24,
    Player_actor_setup_main_Placeholder,  // 25,
    Player_actor_setup_main_Placeholder,  // 26,
    Player_actor_setup_main_Placeholder,  // 27,
    Player_actor_setup_main_Placeholder,  // 28,
    Player_actor_setup_main_Placeholder,  // 29,
    Player_actor_setup_main_Placeholder,  // 30,
    Player_actor_setup_main_Placeholder,  // 31,
    Player_actor_setup_main_Placeholder,  // 32,
    Player_actor_setup_main_Placeholder,  // 33,
    Player_actor_setup_main_Placeholder,  // 34,
    Player_actor_setup_main_Placeholder,  // 35,
    Player_actor_setup_main_Placeholder,  // 36,
    Player_actor_setup_main_Placeholder,  // 37,
    Player_actor_setup_main_Placeholder,  // 38,
    Player_actor_setup_main_Placeholder,  // 39,
    Player_actor_setup_main_Placeholder,  // 40,
    Player_actor_setup_main_Placeholder,  // 41,
    Player_actor_setup_main_Placeholder,  // 42,
    Player_actor_setup_main_Placeholder,  // 43,
    Player_actor_setup_main_Placeholder,  // 44,
    Player_actor_setup_main_Placeholder,  // 45,
    Player_actor_setup_main_Placeholder,  // 46,
    Player_actor_setup_main_Placeholder,  // 47,
    Player_actor_setup_main_Placeholder,  // 48,
    Player_actor_setup_main_Placeholder,  // 49,
    Player_actor_setup_main_Placeholder,  // 50,
    Player_actor_setup_main_Placeholder,  // 51,
    Player_actor_setup_main_Placeholder,  // 52,
    Player_actor_setup_main_Placeholder,  // 53,
    Player_actor_setup_main_Placeholder,  // 54,
    Player_actor_setup_main_Placeholder,  // 55,
    Player_actor_setup_main_Placeholder,  // 56,
    Player_actor_setup_main_Placeholder,  // 57,
    Player_actor_setup_main_Placeholder,  // 58,
    Player_actor_setup_main_Placeholder,  // 59,
    Player_actor_setup_main_Placeholder,  // 60,
    Player_actor_setup_main_Placeholder,  // 61,
    Player_actor_setup_main_Placeholder,  // 62,
    Player_actor_setup_main_Placeholder,  // 63,
    Player_actor_setup_main_Placeholder,  // 64,
    Player_actor_setup_main_Placeholder,  // 65,
    Player_actor_setup_main_Placeholder,  // 66,
    Player_actor_setup_main_Placeholder,  // 67,
    Player_actor_setup_main_Placeholder,  // 68,
    Player_actor_setup_main_Placeholder,  // 69,
    Player_actor_setup_main_Placeholder,  // 70,
    Player_actor_setup_main_Placeholder,  // 71,
    Player_actor_setup_main_Placeholder,  // 72,
    Player_actor_setup_main_Placeholder,  // 73,
    Player_actor_setup_main_Placeholder,  // 74,
    Player_actor_setup_main_Placeholder,  // 75,
    Player_actor_setup_main_Placeholder,  // 76,
    Player_actor_setup_main_Placeholder,  // 77,
    Player_actor_setup_main_Placeholder,  // 78,
    Player_actor_setup_main_Placeholder,  // 79,
    Player_actor_setup_main_Placeholder,  // 80,
    Player_actor_setup_main_Placeholder,  // 81,
    Player_actor_setup_main_Placeholder,  // 82,
    Player_actor_setup_main_Placeholder,  // 83,
    Player_actor_setup_main_Placeholder,  // 84,
    Player_actor_setup_main_Placeholder,  // 85,
    Player_actor_setup_main_Placeholder,  // 86,
    Player_actor_setup_main_Placeholder,  // 87,
    Player_actor_setup_main_Placeholder,  // 88,
    Player_actor_setup_main_Placeholder,  // 89,
    Player_actor_setup_main_Placeholder,  // 90,
    Player_actor_setup_main_Placeholder,  // 91,
    Player_actor_setup_main_Placeholder,  // 92,
    Player_actor_setup_main_Placeholder,  // 93,
    Player_actor_setup_main_Placeholder,  // 94,
    Player_actor_setup_main_Placeholder,  // 95,
    Player_actor_setup_main_Placeholder,  // 96,
    Player_actor_setup_main_Placeholder,  // 97,
    Player_actor_setup_main_Placeholder,  // 98,
    Player_actor_setup_main_Placeholder,  // 99,
    Player_actor_setup_main_Placeholder,  // 100,
    Player_actor_setup_main_Placeholder,  // 101,
    Player_actor_setup_main_Placeholder,  // 102,
    Player_actor_setup_main_Placeholder,  // 103,
    Player_actor_setup_main_Placeholder,  // 104,
    Player_actor_setup_main_Placeholder,  // 105,
    Player_actor_setup_main_Placeholder,  // 106,
    Player_actor_setup_main_Placeholder,  // 107,
    Player_actor_setup_main_Placeholder,  // 108,
    Player_actor_setup_main_Placeholder,  // 109,
    Player_actor_setup_main_Placeholder,  // 110,
    Player_actor_setup_main_Placeholder,  // 111,
    Player_actor_setup_main_Placeholder,  // 112,
    Player_actor_setup_main_Placeholder,  // 113,
    Player_actor_setup_main_Placeholder,  // 114,
    Player_actor_setup_main_Placeholder,  // 115,
    Player_actor_setup_main_Placeholder,  // 116,
    Player_actor_setup_main_Placeholder,  // 117,
    Player_actor_setup_main_Placeholder,  // 118,
    Player_actor_setup_main_Placeholder,  // 119,
    Player_actor_setup_main_Placeholder,  // 120,
    Player_actor_setup_main_Placeholder,  // 121,
    Player_actor_setup_main_Placeholder,  // 122,
    Player_actor_setup_main_Placeholder,  // 123,
    Player_actor_setup_main_Placeholder,  // 124,
    Player_actor_setup_main_Placeholder,  // 125,
    Player_actor_setup_main_Placeholder,  // 126
};

const Player_proc Player_settle_proc[mPlayer_MAIN_INDEX_NUM] = {
    nullptr,  // 0,
    nullptr,  // 1,
    nullptr,  // 2,
    nullptr,  // 3,
    nullptr,  // 4,
    nullptr,  // 5,
    nullptr,  // 6,
    nullptr,  // 7,
    Player_actor_settle_main_Placeholder,  // 8,
    nullptr,  // 9,
    nullptr,  // 10,
    nullptr,  // 11,
    nullptr,  // 12,
    Player_actor_settle_main_Placeholder,  // 13,
    nullptr,  // 14,
    Player_actor_settle_main_Placeholder,  // 15,
    nullptr,  // 16,
    Player_actor_settle_main_Placeholder,  // 17,
    nullptr,  // 18,
    nullptr,  // 19,
    nullptr,  // 20,
    Player_actor_settle_main_Placeholder,  // 21,
    Player_actor_settle_main_Placeholder,  // 22,
    nullptr,  // 23,
    Player_actor_settle_main_Placeholder,  // 24,
    Player_actor_settle_main_Placeholder,  // 25,
    Player_actor_settle_main_Placeholder,  // 26,
    Player_actor_settle_main_Placeholder,  // 27,
    nullptr,  // 28,
    Player_actor_settle_main_Placeholder,  // 29,
    Player_actor_settle_main_Placeholder,  // 30,
    nullptr,  // 31,
    Player_actor_settle_main_Placeholder,  // 32,
    Player_actor_settle_main_Placeholder,  // 33,
    Player_actor_settle_main_Placeholder,  // 34,
    Player_actor_settle_main_Placeholder,  // 35,
    nullptr,  // 36,
    Player_actor_settle_main_Placeholder,  // 37,
    nullptr,  // 38,
    nullptr,  // 39,
    Player_actor_settle_main_Placeholder,  // 40,
    Player_actor_settle_main_Placeholder,  // 41,
    Player_actor_settle_main_Placeholder,  // 42,
    nullptr,  // 43,
    nullptr,  // 44,
    Player_actor_settle_main_Placeholder,  // 45,
    nullptr,  // 46,
    nullptr,  // 47,
    Player_actor_settle_main_Placeholder,  // 48,
    nullptr,  // 49,
    nullptr,  // 50,
    nullptr,  // 51,
    nullptr,  // 52,
    nullptr,  // 53,
    Player_actor_settle_main_Placeholder,  // 54,
    nullptr,  // 55,
    Player_actor_settle_main_Placeholder,  // 56,
    Player_actor_settle_main_Placeholder,  // 57,
    nullptr,  // 58,
    nullptr,  // 59,
    nullptr,  // 60,
    Player_actor_settle_main_Placeholder,  // 61,
    nullptr,  // 62,
    Player_actor_settle_main_Placeholder,  // 63,
    nullptr,  // 64,
    nullptr,  // 65,
    Player_actor_settle_main_Placeholder,  // 66,
    nullptr,  // 67,
    nullptr,  // 68,
    nullptr,  // 69,
    Player_actor_settle_main_Placeholder,  // 70,
    nullptr,  // 71,
    Player_actor_settle_main_Placeholder,  // 72,
    Player_actor_settle_main_Placeholder,  // 73,
    nullptr,  // 74,
    Player_actor_settle_main_Placeholder,  // 75,
    nullptr,  // 76,
    Player_actor_settle_main_Placeholder,  // 77,
    nullptr,  // 78,
    Player_actor_settle_main_Placeholder,  // 79,
    nullptr,  // 80,
    Player_actor_settle_main_Placeholder,  // 81,
    nullptr,  // 82,
    nullptr,  // 83,
    Player_actor_settle_main_Placeholder,  // 84,
    Player_actor_settle_main_Placeholder,  // 85,
    nullptr,  // 86,
    Player_actor_settle_main_Placeholder,  // 87,
    Player_actor_settle_main_Placeholder,  // 88,
    Player_actor_settle_main_Placeholder,  // 89,
    nullptr,  // 90,
    Player_actor_settle_main_Placeholder,  // 91,
    nullptr,  // 92,
    Player_actor_settle_main_Placeholder,  // 93,
    Player_actor_settle_main_Placeholder,  // 94,
    Player_actor_settle_main_Placeholder,  // 95,
    Player_actor_settle_main_Placeholder,  // 96,
    nullptr,  // 97,
    Player_actor_settle_main_Placeholder,  // 98,
    nullptr,  // 99,
    Player_actor_settle_main_Placeholder,  // 100,
    Player_actor_settle_main_Placeholder,  // 101,
    nullptr,  // 102,
    nullptr,  // 103,
    nullptr,  // 104,
    Player_actor_settle_main_Placeholder,  // 105,
    Player_actor_settle_main_Placeholder,  // 106,
    Player_actor_settle_main_Placeholder,  // 107,
    nullptr,  // 108,
    Player_actor_settle_main_Placeholder,  // 109,
    nullptr,  // 110,
    Player_actor_settle_main_Placeholder,  // 111,
    Player_actor_settle_main_Placeholder,  // 112,
    nullptr,  // 113,
    Player_actor_settle_main_Placeholder,  // 114,
    nullptr,  // 115,
    nullptr,  // 116,
    Player_actor_settle_main_Placeholder,  // 117,
    Player_actor_settle_main_Placeholder,  // 118,
    Player_actor_settle_main_Placeholder,  // 119,
    Player_actor_settle_main_Placeholder,  // 120,
    Player_actor_settle_main_Placeholder,  // 121,
    nullptr,  // 122,
    nullptr,  // 123,
    Player_actor_settle_main_Placeholder,  // 124,
    Player_actor_settle_main_Placeholder,  // 125,
    Player_actor_settle_main_Placeholder,  // 126
};

const Player_proc Player_main_proc[mPlayer_MAIN_INDEX_NUM] = {
    Player_actor_main_Dma,  // 0,
    Player_actor_main_Intro,  // 1,
    Player_actor_main_Refuse,  // 2,
    Player_actor_main_Refuse_pickup,  // 3,
    Player_actor_main_Return_demo,  // 4,
    Player_actor_main_Return_outdoor,  // 5,
    Player_actor_main_Return_outdoor2,  // 6,
    Player_actor_main_Wait,  // 7,
    Player_actor_main_Placeholder,  // 8,
    Player_actor_main_Placeholder,  // 9,
    Player_actor_main_Placeholder,  // 10,
    Player_actor_main_Placeholder,  // 11,
    Player_actor_main_Placeholder,  // 12,
    Player_actor_main_Placeholder,  // 13,
    Player_actor_main_Placeholder,  // 14,
    Player_actor_main_Placeholder,  // 15,
    Player_actor_main_Placeholder,  // 16,
    Player_actor_main_Placeholder,  // 17,
    Player_actor_main_Placeholder,  // 18,
    Player_actor_main_Placeholder,  // 19,
    Player_actor_main_Placeholder,  // 20,
    Player_actor_main_Placeholder,  // 21,
    Player_actor_main_Placeholder,  // 22,
    Player_actor_main_Placeholder,  // 23,
    Player_actor_main_Placeholder,  // 24,
    Player_actor_main_Placeholder,  // 25,
    Player_actor_main_Placeholder,  // 26,
    Player_actor_main_Placeholder,  // 27,
    Player_actor_main_Placeholder,  // 28,
    Player_actor_main_Placeholder,  // 29,
    Player_actor_main_Placeholder,  // 30,
    Player_actor_main_Placeholder,  // 31,
    Player_actor_main_Placeholder,  // 32,
    Player_actor_main_Placeholder,  // 33,
    Player_actor_main_Placeholder,  // 34,
    Player_actor_main_Placeholder,  // 35,
    Player_actor_main_Placeholder,  // 36,
    Player_actor_main_Placeholder,  // 37,
    Player_actor_main_Placeholder,  // 38,
    Player_actor_main_Placeholder,  // 39,
    Player_actor_main_Placeholder,  // 40,
    Player_actor_main_Placeholder,  // 41,
    Player_actor_main_Placeholder,  // 42,
    Player_actor_main_Placeholder,  // 43,
    Player_actor_main_Placeholder,  // 44,
    Player_actor_main_Placeholder,  // 45,
    Player_actor_main_Placeholder,  // 46,
    Player_actor_main_Placeholder,  // 47,
    Player_actor_main_Placeholder,  // 48,
    Player_actor_main_Placeholder,  // 49,
    Player_actor_main_Placeholder,  // 50,
    Player_actor_main_Placeholder,  // 51,
    Player_actor_main_Placeholder,  // 52,
    Player_actor_main_Placeholder,  // 53,
    Player_actor_main_Placeholder,  // 54,
    Player_actor_main_Placeholder,  // 55,
    Player_actor_main_Placeholder,  // 56,
    Player_actor_main_Placeholder,  // 57,
    Player_actor_main_Placeholder,  // 58,
    Player_actor_main_Placeholder,  // 59,
    Player_actor_main_Placeholder,  // 60,
    Player_actor_main_Placeholder,  // 61,
    Player_actor_main_Placeholder,  // 62,
    Player_actor_main_Placeholder,  // 63,
    Player_actor_main_Placeholder,  // 64,
    Player_actor_main_Placeholder,  // 65,
    Player_actor_main_Placeholder,  // 66,
    Player_actor_main_Placeholder,  // 67,
    Player_actor_main_Placeholder,  // 68,
    Player_actor_main_Placeholder,  // 69,
    Player_actor_main_Placeholder,  // 70,
    Player_actor_main_Placeholder,  // 71,
    Player_actor_main_Placeholder,  // 72,
    Player_actor_main_Placeholder,  // 73,
    Player_actor_main_Placeholder,  // 74,
    Player_actor_main_Placeholder,  // 75,
    Player_actor_main_Placeholder,  // 76,
    Player_actor_main_Placeholder,  // 77,
    Player_actor_main_Placeholder,  // 78,
    Player_actor_main_Placeholder,  // 79,
    Player_actor_main_Placeholder,  // 80,
    Player_actor_main_Placeholder,  // 81,
    Player_actor_main_Placeholder,  // 82,
    Player_actor_main_Placeholder,  // 83,
    Player_actor_main_Placeholder,  // 84,
    Player_actor_main_Placeholder,  // 85,
    Player_actor_main_Placeholder,  // 86,
    Player_actor_main_Placeholder,  // 87,
    Player_actor_main_Placeholder,  // 88,
    Player_actor_main_Placeholder,  // 89,
    Player_actor_main_Placeholder,  // 90,
    Player_actor_main_Placeholder,  // 91,
    Player_actor_main_Placeholder,  // 92,
    Player_actor_main_Placeholder,  // 93,
    Player_actor_main_Placeholder,  // 94,
    Player_actor_main_Placeholder,  // 95,
    Player_actor_main_Placeholder,  // 96,
    Player_actor_main_Placeholder,  // 97,
    Player_actor_main_Placeholder,  // 98,
    Player_actor_main_Placeholder,  // 99,
    Player_actor_main_Placeholder,  // 100,
    Player_actor_main_Placeholder,  // 101,
    Player_actor_main_Placeholder,  // 102,
    Player_actor_main_Placeholder,  // 103,
    Player_actor_main_Placeholder,  // 104,
    Player_actor_main_Placeholder,  // 105,
    Player_actor_main_Placeholder,  // 106,
    Player_actor_main_Placeholder,  // 107,
    Player_actor_main_Placeholder,  // 108,
    Player_actor_main_Placeholder,  // 109,
    Player_actor_main_Placeholder,  // 110,
    Player_actor_main_Placeholder,  // 111,
    Player_actor_main_Placeholder,  // 112,
    Player_actor_main_Placeholder,  // 113,
    Player_actor_main_Placeholder,  // 114,
    Player_actor_main_Placeholder,  // 115,
    Player_actor_main_Placeholder,  // 116,
    Player_actor_main_Placeholder,  // 117,
    Player_actor_main_Placeholder,  // 118,
    Player_actor_main_Placeholder,  // 119,
    Player_actor_main_Placeholder,  // 120,
    Player_actor_main_Placeholder,  // 121,
    Player_actor_main_Placeholder,  // 122,
    Player_actor_main_Placeholder,  // 123,
    Player_actor_main_Placeholder,  // 124,
    Player_actor_main_Placeholder,  // 125,
    Player_actor_main_Placeholder,  // 126
};

const Player_proc Player_order_proc[mPlayer_MAIN_INDEX_NUM] = {
    nullptr,  // 0,
    nullptr,  // 1,
    nullptr,  // 2,
    nullptr,  // 3,
    nullptr,  // 4,
    nullptr,  // 5,
    nullptr,  // 6,
    Player_actor_request_main_wait_from_submenu,  // 7,
    nullptr,  // 8,
    nullptr,  // 9,
    nullptr,  // 10,
    nullptr,  // 11,
    nullptr,  // 12,
    nullptr,  // 13,
    nullptr,  // 14,
    nullptr,  // 15,
    nullptr,  // 16,
    nullptr,  // 17,
    nullptr,  // 18,
    nullptr,  // 19,
    nullptr,  // 20,
    nullptr,  // 21,
    nullptr,  // 22,
    nullptr,  // 23,
    nullptr,  // 24,
    nullptr,  // 25,
    nullptr,  // 26,
    nullptr,  // 27,
    nullptr,  // 28,
    nullptr,  // 29,
    nullptr,  // 30,
    nullptr,  // 31,
    nullptr,  // 32,
    nullptr,  // 33,
    nullptr,  // 34,
    nullptr,  // 35,
    nullptr,  // 36,
    nullptr,  // 37,
    nullptr,  // 38,
    nullptr,  // 39,
    nullptr,  // 40,
    nullptr,  // 41,
    nullptr,  // 42,
    nullptr,  // 43,
    nullptr,  // 44,
    nullptr,  // 45,
    nullptr,  // 46,
    nullptr,  // 47,
    nullptr,  // 48,
    nullptr,  // 49,
    nullptr,  // 50,
    nullptr,  // 51,
    nullptr,  // 52,
    nullptr,  // 53,
    nullptr,  // 54,
    nullptr,  // 55,
    nullptr,  // 56,
    nullptr,  // 57,
    nullptr,  // 58,
    nullptr,  // 59,
    nullptr,  // 60,
    nullptr,  // 61,
    nullptr,  // 62,
    nullptr,  // 63,
    nullptr,  // 64,
    Player_actor_request_main_order_from_submenu,  // 65,
    nullptr,  // 66,
    nullptr,  // 67,
    nullptr,  // 68,
    nullptr,  // 69,
    nullptr,  // 70,
    Player_actor_request_main_order_from_submenu,  // 71,
    nullptr,  // 72,
    nullptr,  // 73,
    nullptr,  // 74,
    Player_actor_request_main_order_from_submenu,  // 75,
    nullptr,  // 76,
    nullptr,  // 77,
    nullptr,  // 78,
    nullptr,  // 79,
    nullptr,  // 80,
    nullptr,  // 81,
    nullptr,  // 82,
    nullptr,  // 83,
    Player_actor_request_main_order_from_submenu,  // 84,
    nullptr,  // 85,
    nullptr,  // 86,
    nullptr,  // 87,
    nullptr,  // 88,
    nullptr,  // 89,
    nullptr,  // 90,
    nullptr,  // 91,
    Player_actor_request_main_order_from_submenu,  // 92,
    nullptr,  // 93,
    nullptr,  // 94,
    nullptr,  // 95,
    nullptr,  // 96,
    nullptr,  // 97,
    nullptr,  // 98,
    nullptr,  // 99,
    nullptr,  // 100,
    nullptr,  // 101,
    nullptr,  // 102,
    nullptr,  // 103,
    nullptr,  // 104,
    nullptr,  // 105,
    nullptr,  // 106,
    nullptr,  // 107,
    nullptr,  // 108,
    nullptr,  // 109,
    nullptr,  // 110,
    nullptr,  // 111,
    nullptr,  // 112,
    nullptr,  // 113,
    nullptr,  // 114,
    nullptr,  // 115,
    nullptr,  // 116,
    nullptr,  // 117,
    nullptr,  // 118,
    nullptr,  // 119,
    Player_actor_request_main_order_from_submenu,  // 120,
    nullptr,  // 121,
    nullptr,  // 122,
    nullptr,  // 123,
    nullptr,  // 124,
    nullptr,  // 125,
    nullptr,  // 126
};

const Player_action_row* Player_actor_Get_action_row(s32 main_index) {
    static const Player_action_row none = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (main_index < 0 || main_index >= mPlayer_MAIN_INDEX_NUM) return &none;
    return &Player_action_table[main_index];
}

static s32 priority_or_none(s32 value) { return value >= 0 && value <= 45 ? value : -1; }

s32 Player_actor_Get_SetupRequestMainIndexPriority(s32 main_index) {
    return priority_or_none(Player_actor_Get_action_row(main_index)->setup_priority);
}
s32 Player_actor_Get_SettleRequestMainIndexPriority(s32 main_index) {
    return priority_or_none(Player_actor_Get_action_row(main_index)->settle_priority);
}
s32 Player_actor_Check_is_demo_mode(s32 main_index) { return Player_actor_Get_action_row(main_index)->demo; }
s32 Player_actor_CheckPlayer_AbleOutItem(s32 main_index) { return Player_actor_Get_action_row(main_index)->hand_out; }
s32 Player_actor_CheckPlayer_AbleLoadItem(s32 main_index) { return Player_actor_Get_action_row(main_index)->hand_load; }
s32 Player_actor_able_request_main_index_for_reset(s32 main_index) {
    return Player_actor_Get_action_row(main_index)->reset_refusal;
}
s32 Player_actor_Get_draw_kind(s32 main_index) {
    if (main_index < 0 || main_index >= mPlayer_MAIN_INDEX_NUM) return -1;
    return Player_action_table[main_index].draw;
}
s32 Player_actor_Get_weight_byte(s32 main_index) {
    return static_cast<u8>(Player_actor_Get_action_row(main_index)->weight);
}
