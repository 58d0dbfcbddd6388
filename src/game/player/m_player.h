// player/: the player actor: its life cycle, the action table and dispatch,
// held items and drawing, and the player library through which the rest of
// the game drives it. It calls the lower folders, the field, the records,
// sound, effects and field items.
//
// The player actor: its record, the table of its 127 actions, the request
// gate and dispatch that run one action at a time, and the building blocks
// every action is made of (movement, animation, face, held item, drawing).
// Other game code reaches the player only through the player library
// (m_player_lib.h).
#pragma once
#include "pc_types.h"
#include "graphics/c_keyframe.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"
#include "sdk/mtx.h"
#include "actor/insects/ac_insect.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/field_actors/ac_tools.h"

struct Game;
struct Game_play;
struct Door_data;

#define mPlayer_MAIN_INDEX_NUM 127
#define mPlayer_JOINT_NUM 26
#define mPlayer_WORK_JOINT_NUM 27  // the root translation and the 26 joints
#define mPlayer_ANIME_NUM 161
#define mPlayer_PART_TABLE_NUM 5
#define mPlayer_ENTRY_NUM 72
#define mPlayer_NET_CATCH_MAX 8
#define mPlayer_ITEM_KIND_ROWS 91
#define mPlayer_ITEM_DATA_ROWS 61
#define mPlayer_ITEM_MAIN_NUM 26

// Main indexes used by name in the core.
enum {
    mPlayer_INDEX_DMA = 0,
    mPlayer_INDEX_INTRO = 1,
    mPlayer_INDEX_REFUSE = 2,
    mPlayer_INDEX_REFUSE_PICKUP = 3,
    mPlayer_INDEX_RETURN_DEMO = 4,
    mPlayer_INDEX_RETURN_OUTDOOR = 5,
    mPlayer_INDEX_RETURN_OUTDOOR2 = 6,
    mPlayer_INDEX_WAIT = 7,
    mPlayer_INDEX_WALK = 8,
    mPlayer_INDEX_RUN = 9,
    mPlayer_INDEX_DASH = 10,
    mPlayer_INDEX_WADE = 15,
    mPlayer_INDEX_DOOR = 16,
    mPlayer_INDEX_OUTDOOR = 17,
    mPlayer_INDEX_INVADE = 18,
    mPlayer_INDEX_HOLD = 19,
    mPlayer_INDEX_HOLD_LOCK = 20,
    mPlayer_INDEX_PUSH = 21,
    mPlayer_INDEX_PULL = 22,
    mPlayer_INDEX_ROTATE_FURNITURE = 23,
    mPlayer_INDEX_OPEN_FURNITURE = 24,
    mPlayer_INDEX_WAIT_OPEN_FURNITURE = 25,
    mPlayer_INDEX_CLOSE_FURNITURE = 26,
    mPlayer_INDEX_LIE_BED = 27,
    mPlayer_INDEX_WAIT_BED = 28,
    mPlayer_INDEX_ROLL_BED = 29,
    mPlayer_INDEX_STANDUP_BED = 30,
    mPlayer_INDEX_PICKUP = 31,
    mPlayer_INDEX_PICKUP_JUMP = 32,
    mPlayer_INDEX_PICKUP_FURNITURE = 33,
    mPlayer_INDEX_PICKUP_EXCHANGE = 34,
    mPlayer_INDEX_SITDOWN = 35,
    mPlayer_INDEX_SITDOWN_WAIT = 36,
    mPlayer_INDEX_STANDUP = 37,
    mPlayer_INDEX_SWING_NET = 45,
    mPlayer_INDEX_RELAX_ROD = 53,
    mPlayer_INDEX_GET_SCOOP = 63,
    mPlayer_INDEX_PUTAWAY_SCOOP = 64,
    mPlayer_INDEX_PUTIN_SCOOP = 65,
    mPlayer_INDEX_TALK = 66,
    mPlayer_INDEX_RECIEVE_WAIT = 67,
    mPlayer_INDEX_RECIEVE_STRETCH = 68,
    mPlayer_INDEX_RECIEVE = 69,
    mPlayer_INDEX_RECIEVE_PUTAWAY = 70,
    mPlayer_INDEX_GIVE = 71,
    mPlayer_INDEX_GIVE_WAIT = 72,
    mPlayer_INDEX_TAKEOUT_ITEM = 73,
    mPlayer_INDEX_PUTIN_ITEM = 74,
    mPlayer_INDEX_DEMO_WAIT = 75,
    mPlayer_INDEX_DEMO_WALK = 76,
    mPlayer_INDEX_DEMO_GETON_TRAIN = 77,
    mPlayer_INDEX_DEMO_GETON_TRAIN_WAIT = 78,
    mPlayer_INDEX_DEMO_GETOFF_TRAIN = 79,
    mPlayer_INDEX_DEMO_STANDING_TRAIN = 80,
    mPlayer_INDEX_DEMO_WADE = 81,
    mPlayer_INDEX_HIDE = 82,
    mPlayer_INDEX_GROUNDHOG = 83,
    mPlayer_INDEX_RELEASE_CREATURE = 84,
    mPlayer_INDEX_WASH_CAR = 85,
    mPlayer_INDEX_TIRED = 86,
    mPlayer_INDEX_ROTATE_OCTAGON = 87,
    mPlayer_INDEX_THROW_MONEY = 88,
    mPlayer_INDEX_PRAY = 89,
    mPlayer_INDEX_MAIL_JUMP = 91,
    mPlayer_INDEX_MAIL_LAND = 92,
    mPlayer_INDEX_READY_PITFALL = 93,
    mPlayer_INDEX_FALL_PITFALL = 94,
    mPlayer_INDEX_STRUGGLE_PITFALL = 95,
    mPlayer_INDEX_CLIMBUP_PITFALL = 96,
    mPlayer_INDEX_STUNG_BEE = 97,
    mPlayer_INDEX_NOTICE_BEE = 98,
    mPlayer_INDEX_REMOVE_GRASS = 99,
    mPlayer_INDEX_SHOCK = 100,
    mPlayer_INDEX_KNOCK_DOOR = 101,
    mPlayer_INDEX_CHANGE_CLOTH = 102,
    mPlayer_INDEX_PUSH_SNOWBALL = 103,
    mPlayer_INDEX_ROTATE_UMBRELLA = 104,
    mPlayer_INDEX_WADE_SNOWBALL = 105,
    mPlayer_INDEX_COMPLETE_PAYMENT = 106,
    mPlayer_INDEX_FAIL_EMU = 107,
    mPlayer_INDEX_STUNG_MOSQUITO = 108,
    mPlayer_INDEX_NOTICE_MOSQUITO = 109,
    mPlayer_INDEX_SWING_FAN = 110,
    mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE = 111,
    mPlayer_INDEX_RADIO_EXERCISE = 112,
    mPlayer_INDEX_PULL_CRACKER = 113,
    mPlayer_INDEX_DEMO_GETON_BOAT = 114,
    mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN = 115,
    mPlayer_INDEX_DEMO_GETON_BOAT_WAIT = 116,
    mPlayer_INDEX_DEMO_GETON_BOAT_WADE = 117,
    mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP = 118,
    mPlayer_INDEX_DEMO_GETOFF_BOAT = 119,
    mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM = 120,
    mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM2 = 121,
    mPlayer_INDEX_DEMO_GET_GOLDEN_AXE_WAIT = 122,
    mPlayer_INDEX_PICKUP_FLOWER = 123,
    mPlayer_INDEX_READY_SECRETBASE = 124,
    mPlayer_INDEX_FALL_SECRETBASE = 125,
    mPlayer_INDEX_STRUGGLE_SECRETBASE = 126,
};

// ---- per-action data ---------------------------------------------------------------
// What the request functions leave for the setup functions. The actions
// with no record of their own here keep their parameters as they were passed
// (Player_request_pass).
struct Player_request_timed {  // Return_demo, Return_outdoor, Return_outdoor2
    s32 next_main_index;
    f32 duration;
    f32 morph;
};
struct Player_request_wait {  // Wait, Walk, Run, Dash
    s32 flag;
    f32 morph;
    f32 value;
    xyz_t start_pos;
    s32 has_start_pos;
};
// Radio_exercise: the exercise move (0-17) and the speed it starts at.
struct Player_request_radio_exercise {
    s32 move;
    f32 speed;
};
struct Player_request_wade {  // Wade, Wade_snowball
    s32 direction;  // the block side crossed, 1-4
    // Wade_snowball only: the snowball's offset from the player and the
    // snowball of the push the crossing continues.
    xyz_t snowball_offset;
    Actor* snowball;
};
struct Player_request_talk {
    Actor* partner;
    s32 a;
    s32 b;
    f32 morph;
};
struct Player_request_pass {  // the actions that keep what their entry passed
    s32 values[8];
    f32 floats[4];
    Actor* actor;
    s32 prev_main_index;
};
// Pickup, Pickup_jump, Pickup_furniture, Remove_grass, Pickup_flower: what
// to pick, where it lies and where it is drawn, and the pocket it goes to.
struct Player_request_pickup {
    s32 pocket;  // -1 when the pockets are full (Pickup then offers an exchange)
    u16 item;
    xyz_t unit_pos;
    xyz_t display_pos;
    s32 sign_flag;       // the ground sign is pocketed as the sign item
    s32 furniture_flag;  // Pickup_jump reaches for a furniture piece
    s32 table_flag;      // Pickup_jump takes the table top's item
    u16 unit_item;       // what the unit held when the pick-up was asked for (0: not known)
};
// Release_creature: what to let go. For an insect the record holds its
// position and kind, for a fish its angle and actor argument, for a balloon
// the word handed to the balloon.
struct Player_request_release {
    s32 kind;    // 0 insect, 1 fish, 2 balloon
    s32 golden;  // the golden-item demo follows
    u8 record[16];
    Actor* creature;  // the creature handed over, or null to make one
};
// The axe strokes and Broken_axe: where the stroke lands and what the axe
// becomes with it.
struct Player_request_axe {
    xyz_t target_pos;
    u16 item_no;
    u16 axe_item_no;
    s32 ut_x, ut_z;
    Actor* struck_actor;
    s32 break_type;  // Broken_axe: 0 after a stroke into a tree, 1 after a bounce
};
// Shake_tree: the tree ahead.
struct Player_request_shake_tree {
    xyz_t tree_pos;
    u16 item;
    s32 ut_x, ut_z;
};
// Shock: how long to stand before the fright and what the fright is for.
struct Player_request_shock {
    f32 delay;
    s16 angle;
    u8 bee;
    s32 quiet;
};
// The shovel's actions: where the stroke lands and what lies there.
struct Player_request_scoop {
    xyz_t target_pos;
    u16 item_no;
    Actor* struck_actor;
    s32 keep;         // Putaway_scoop: kept although the pockets are full
    s32 golden_demo;  // Putin_scoop: the golden-tool demo follows
};
// The room's actions: the piece held (its record in the room manager, or the
// bed or seat), where the player stands at it and how it turns to it; what
// each action makes of the rest is said at its member.
struct Player_request_furniture {
    s32 furniture;
    s16 angle;
    xyz_t pos;
    f32 morph;       // Hold, Hold_lock
    s32 anime_flag;  // Hold, Hold_lock: bit 0 restarts hold_wait1
    xyz_t end_pos;   // Pull: where the pull leaves the player
    xyz_t shift;     // Pull: blended into the root motion (x and z)
    s32 code;        // Rotate: the turn code; Open, Wait_open, Close: the animation;
                     // Lie_bed: the bed's head direction; Roll_bed, Standup_bed: the side
};
// Door: which way the player goes through, the door's place (at the
// player's own height) and whether it walks into a shop-style doorway.
struct Player_request_door {
    s16 angle;
    xyz_t pos;
    s32 anime_flag;
};
// Outdoor: the two values the scene's entry chose.
struct Player_request_outdoor {
    s32 a;
    s32 b;
};
// Knock_door: the Door request it stands in front of stays in place at the
// start; the knock's own values follow it.
struct Player_request_knock_door {
    Player_request_door door;
    s32 next_main_index;
    xyz_t knock_pos;
    s16 knock_angle;
};
// Switch_on_lighthouse: the facing and the spot, at the player's own height.
struct Player_request_lighthouse {
    s16 angle;
    xyz_t pos;
};
union Player_request_data {
    Player_request_furniture furniture;
    Player_request_door door;
    Player_request_outdoor outdoor;
    Player_request_knock_door knock_door;
    Player_request_lighthouse lighthouse;
    Player_request_scoop scoop;
    Player_request_release release;
    Player_request_axe axe;
    Player_request_shake_tree shake_tree;
    Player_request_shock shock;
    Player_request_timed timed;
    Player_request_pickup pickup;
    Player_request_wait wait;
    Player_request_radio_exercise radio_exercise;
    Player_request_wade wade;
    Player_request_talk talk;
    Player_request_pass pass;
    u8 bytes[80];
};
// The request data is copied whole where an action saves it, so it holds
// any member; the door record pointer ends it.
struct Player_request_record {
    Player_request_data data;
    Door_data* door_label;
};

struct Player_main_timed {
    f32 timer;
    f32 duration;
    s32 next_main_index;
};
struct Player_main_pass {  // running data of the actions whose request passes its values through
    f32 timer;
    s32 done_flag;
    s32 effect_flag;
    s32 end_flag;
    f32 eased_roll;
    u16 item;
    f32 item_scale;
    xyz_t item_pos;
    s32 item_pos_set;
    s32 unit_x, unit_z;
    s32 unit_set;
    Actor* partner;
    s32 talk_value;
    Actor* label;
    s32 started;
};
struct Player_main_wait {
    s32 radio_reset;  // 1 in Wait's first frame when the radio exercise was reset
};
// Radio_exercise: the move, the first frame (its command is none), the
// priority settled near the end, and gestures taken for the next move.
struct Player_main_radio_exercise {
    s32 move;
    s32 first_frame;
    s32 settled;
    s32 accepting;
};
struct Player_main_wade {
    s32 direction;
    xyz_t start_pos;
    xyz_t end_pos;
    f32 timer;
    // Wade_snowball only: the pushed snowball's offset from the player,
    // carried along unchanged, and the snowball itself.
    xyz_t snowball_offset;
    Actor* snowball;
};
// Relax_rod: a bee or mosquito reaching a player who waits for a bite sets
// these instead of starting its own action; the rod reacts to them. They lead
// the record because the sting requests write them without knowing the rest.
struct Player_main_relax_rod {
    s32 stung_bee;
    s32 stung_mosquito;
};
// Cast_rod: where the cast lands on the water (the rod hands it to the float).
struct Player_main_cast_rod {
    xyz_t target_pos;
};
// Notice_rod: the catch message's wait and progress, the facing the fish
// came out at, and what became of the fish.
struct Player_main_notice_rod {
    f32 msg_timer;
    s32 msg_state;
    s32 got;  // the fish went into the pockets
    s16 angle;
    s32 keep;      // kept although the pockets are full
    s32 last_one;  // the fish is the last kind the player lacked
    s32 mark;      // the arrow mark is shown
};
// Putaway_rod: frames since it began (the fish shrinks over the first 30),
// and what Notice_rod passed on.
struct Player_main_putaway_rod {
    f32 timer;
    s16 angle;
    s32 keep;
    s32 opened;  // the inventory was asked to trade
};
// Struggle_pitfall: the effort put in with A and the stick, and the speed the
// struggle animation eases toward.
struct Player_main_struggle_pitfall {
    f32 effort;
    f32 target_speed;
};
// Stung_bee: frames since the sting (the bee reads it to know when to leave).
struct Player_main_stung_bee {
    f32 timer;
};
// Notice_bee, Notice_mosquito: the message demo's wait and state; the
// mosquito that stung, for its question whether it was the one.
struct Player_main_notice_sting {
    f32 timer;
    s32 msg_state;
    Actor* mosquito;
    s32 requested;  // the message demo was queued in an earlier frame
};
// Talk: who the player talks with and whether it turns to face them first.
struct Player_main_talk {
    Actor* partner;
    s32 turn;
};
// Recieve_wait .. Recieve_putaway, Give, Give_wait: who the player talks
// with, its turn flag, the action the chain started from, the item and
// whether it is a letter.
struct Player_main_hand_over {
    Actor* partner;
    s32 turn;
    s32 prev_main_index;
    u16 item;
    s32 letter;
};
// Pickup: what the draw step shows of the flying item lies where it reads the
// running data of the placeholder family (item, scale, display position;
// done_flag the sign flag, effect_flag the exchange flag); then the unit the
// item lay on and the item's offset from the hand.
struct Player_main_pickup {
    Player_main_pass shown;
    xyz_t unit_pos;
    xyz_t hand_offset;
};
// Pickup_exchange: where the item lay, the item, the message's state and
// whether the player chose to exchange.
struct Player_main_pickup_exchange {
    xyz_t pos;
    u16 item;
    s32 msg_state;
    s32 answer;
    s32 requested;  // the offer's message demo was queued in an earlier frame
};
// Remove_grass, Pickup_flower: where the plant is drawn and its unit's centre.
struct Player_main_remove_grass {
    xyz_t display_pos;
    xyz_t unit_pos;
};
// Demo_wait: the effect a demo order started (kind + 1, 0 none), killed when
// the action ends, and the demo's data the request named.
struct Player_main_demo_wait {
    s32 effect;
    Actor* data;
};
// Takeout_item, Putin_item: the request they stepped in front of, whole.
struct Player_main_item_inout {
    Player_request_record saved;
    s32 next_main_index;
    f32 timer;
};
// The net actions: the slide's or the swing's frame counter, the catch
// message's progress and whether the catch is kept.
struct Player_main_net {
    f32 timer;  // Slip_net's slide, Swing_net's swing (creatures read it)
    f32 msg_timer;
    s32 last_one;  // the catch is the last insect kind the player lacked
    s32 msg_state;
    s32 got;   // the catch went into the pockets
    s32 keep;  // kept although the pockets are full
    s32 completes;
    s32 mark;  // the arrow mark is shown
    s32 hit;   // the swing struck something this frame
};
struct Player_main_release {
    s32 kind;
    s32 golden;
    Actor* creature;
    f32 timer;
    s32 made_here;
};
struct Player_main_axe {
    Player_request_axe req;
    s32 bee_birth;
    s16 bee_angle;
    s32 bee_timer;
    f32 msg_timer;
    s32 msg_state;
};
struct Player_main_shake_tree {
    Player_request_shake_tree req;
    s32 bee_out;
    s16 bee_angle;
    s32 bee_timer;
};
struct Player_main_shock {
    Player_request_shock req;
    f32 timer;
    f32 end;
    s32 quietened;
};
struct Player_main_scoop {
    Player_request_scoop req;
    f32 dug_item_scale;  // the dug item in the hand
    s32 got;
    f32 msg_timer;
    s32 msg_state;
    s32 keep;
    s32 opened;  // the inventory was asked to trade
};
// Tumble_getup: the shape of the balloon lost in the fall (-1: none);
// Turn_dash: the angle the body turns to.
struct Player_main_tumble {
    s32 balloon_shape;
    s16 target_angle;
};
// The room's actions: the piece held and where the player stands at it, the
// pull's end and shift and its frame count, the turn code and whether
// hold_wait1 has been started after the turn, and the frames without an
// answer from the room.
struct Player_main_furniture {
    s32 furniture;
    s16 angle;
    xyz_t pos;
    xyz_t end_pos;
    xyz_t shift;
    f32 pull_timer;
    s32 turn_code;
    s32 hold_pose;
    s32 unanswered;
};
// Lie_bed .. Standup_bed, Sitdown .. Standup: the bed or the seat, and in
// Wait_bed whether the stick has been let go since lying down or rolling.
struct Player_main_rest {
    s32 furniture;
    s32 released;
};
// Door, Invade: the door record (Door only) and the frames spent waiting for
// the scene to change.
struct Player_main_door {
    Door_data* label;
    f32 timer;
};
// Outdoor: whether the door demo has started.
struct Player_main_outdoor {
    s32 started;
};
// Knock_door: its request as it came, and the Door request's door record.
struct Player_main_knock_door {
    Player_request_knock_door req;
    Door_data* label;
    s32 refiled;
};
struct Player_main_lighthouse {
    Player_request_lighthouse req;
};
union Player_main_data {
    Player_main_furniture furniture;
    Player_main_rest rest;
    Player_main_door door;
    Player_main_outdoor outdoor;
    Player_main_knock_door knock_door;
    Player_main_lighthouse lighthouse;
    Player_main_tumble tumble;
    Player_main_scoop scoop;
    Player_main_net net;
    Player_main_release release;
    Player_main_axe axe;
    Player_main_shake_tree shake_tree;
    Player_main_shock shock;
    Player_main_item_inout item_inout;
    Player_main_timed timed;
    Player_main_wait wait;
    Player_main_radio_exercise radio_exercise;
    Player_main_wade wade;
    Player_main_pass pass;
    Player_main_relax_rod relax_rod;
    Player_main_cast_rod cast_rod;
    Player_main_notice_rod notice_rod;
    Player_main_putaway_rod putaway_rod;
    Player_main_struggle_pitfall struggle_pitfall;
    Player_main_stung_bee stung_bee;
    Player_main_notice_sting notice_sting;
    Player_main_talk talk;
    Player_main_demo_wait demo_wait;
    Player_main_hand_over hand_over;
    Player_main_pickup pickup;
    Player_main_pickup_exchange pickup_exchange;
    Player_main_remove_grass remove_grass;
    u8 bytes[128];
};

struct Player_item_bank_slot {
    s32 shape;
    s32 anime;
    u32 load[3];
};

struct Player_actor;
typedef void (*Player_entry)(void);

struct Player_actor {
    Actor actor;
    cKF_SkeletonInfo_R body_skeleton;
    cKF_SkeletonInfo_R part_skeleton;
    s_xyz joint_table[mPlayer_WORK_JOINT_NUM];
    s_xyz morph_table[mPlayer_WORK_JOINT_NUM];
    s_xyz part_joint_table[mPlayer_WORK_JOINT_NUM];
    s_xyz part_morph_table[mPlayer_WORK_JOINT_NUM];
    // The held item's skeleton and its bank.
    cKF_SkeletonInfo_R item_skeleton;
    s_xyz item_joint_table[mPlayer_WORK_JOINT_NUM];
    s_xyz item_morph_table[mPlayer_WORK_JOINT_NUM];
    TarnMtx item_mtx[2][mPlayer_WORK_JOINT_NUM];
    Player_item_bank_slot item_bank[2];
    s32 item_bank_idx;
    f32 item_frame[3];  // speed, current frame, end of the item animation
    s16 blink_frame;
    s16 blink_timer;
    s32 blink_repeat;
    s32 eye_pattern;
    s32 mouth_pattern;
    s32 main_index;
    s32 prev_main_index;
    s32 main_index_changed;
    s32 item_main_index;
    s32 requested_main_index;
    s32 request_priority;
    s32 request_pending;
    s32 priority_settled;
    Player_main_data main_data;
    Player_request_record request;
    s32 body_anime_index;
    s32 part_anime_index;
    s32 part_table_index;
    s32 item_load_index[4];  // kind, shape, animation, mode last loaded
    s32 item_load_bank;
    f32 item_scale;
    f32 angle_step[6];
    s_xyz old_angle[2];
    xyz_t shadow_pos;
    xyz_t axe_head_pos;
    xyz_t net_head_pos[3];
    s_xyz net_dummy_angle;
    Actor* umbrella_actor;
    s32 umbrella_request;
    u8 unable_hand_item_in_demo;
    u8 able_hand_all_item_in_demo;
    Actor* net_catch_label;
    u8 net_catch_flag;
    u8 net_catch_lock;
    Actor* net_catch_actor[mPlayer_NET_CATCH_MAX];
    u8 net_catch_kind_byte[mPlayer_NET_CATCH_MAX];
    xyz_t net_catch_pos[mPlayer_NET_CATCH_MAX];
    f32 net_catch_radius[mPlayer_NET_CATCH_MAX];
    s32 net_catch_count;
    Actor* net_catch_force_actor;
    u8 net_catch_force_kind;
    s32 net_catch_kind;
    xyz_t net_correct_pos;
    s32 net_correct_set;
    Actor* bobber;
    xyz_t rod_top_init_pos;
    xyz_t rod_top_virtual_pos;
    s32 rod_top_valid;
    s16 rod_roll_angle;  // the rod's roll about its own length when drawn
    ClObjTris item_tris[2];  // 0 the axe line, 1 the net line
    ClObjTrisElem item_tris_elem[2];
    xyz_t scoop_head_pos;
    ClObjPipe stand_pipe;
    xyz_t head_pos;
    xyz_t feel_pos;
    xyz_t right_hand_pos;
    f32 right_hand_step[3];
    xyz_t left_hand_pos;
    MtxF right_hand_mtx;
    MtxF left_hand_mtx;
    xyz_t right_foot_pos;
    xyz_t left_foot_pos;
    s_xyz right_foot_angle;
    s_xyz left_foot_angle;
    s32 feel_effect;
    s16 feel_effect_arg;
    s8 part_table[mPlayer_WORK_JOINT_NUM];
    s8 held_item_kind;
    s32 item_matrix_set;
    xyz_t net_ring_pos[2];
    u32 windmill_pos_valid;
    // The balloon on its string: lean, swing (x sideways, z the string's
    // spring angle), the spring's speed, the bobbing, and the frame of the
    // pose last evaluated; 1 in balloon_first_frame until the first draw.
    s16 balloon_lean_angle;
    s_xyz balloon_swing;
    f32 balloon_spring_speed;
    u32 balloon_first_frame;
    s16 balloon_wobble_angle;
    s16 balloon_wobble_phase;
    f32 balloon_last_frame;
    // The windmill's hub in the last two draws, how far and which way it
    // moved, and the hub's orientation.
    xyz_t windmill_last_pos;
    xyz_t windmill_pos;
    f32 windmill_move_speed;
    s16 windmill_move_angle[2];
    s_xyz windmill_angle;
    Actor* balloon_actor;
    u8 address_display;
    s16 head_turn_angle[3];
    f32 force_pos[3];
    s16 force_angle[3];
    u8 force_flags;
    struct {
        f32 shake_timer;  // frames left, 0 idle
        s32 unit_x;       // -1 when the slot is free
        s32 unit_z;
        s32 little;       // 1 a little shake, 0 a big one
    } shake_tree_table[3];
    u8 bgm_volume_mode;
    s32 crash_snowball_for_wade;
    s32 wade_direction;
    u16 frame_counter;
    u8 bee_chase;
    u8 bee_status;
    Actor* force_speak_label;
    // The sub stick's gestures, newest at radio_exercise_command_index, and
    // how many frames in a row the newest one was held.
    u8 radio_exercise_command[8];
    u8 radio_exercise_same_count;
    s32 radio_exercise_command_index;
    u32 old_sound_frame_counter;
    s16 boat_angle_z;
    f32 boat_wade_border;  // the border of the crossing the boat's seat asked for
    s32 sunburn_rankup;    // a rise of the tan is due
    s32 sunburn_rankdown;  // a fade of the tan is due
    s32 change_color_request;
    s32 change_color_flag;
    f32 change_color_timer;
    s32 change_color_fog[5];
    // The matrix given to the insect held in the net, for that insect.
    MtxF net_hold_mtx;
    Actor* net_hold_actor;
    u8 net_hold_set;
    TarnMtx body_mtx[2][mPlayer_WORK_JOINT_NUM];
    s32 refuse_pickup_kind;
    Player_entry entry_table[mPlayer_ENTRY_NUM];
    s32 a_pressed;
    s32 a_consumed;
    u16 forward_item;
    xyz_t forward_pos;
    u8 goto_music_pending;
    s32 item_inout_next_index;  // what Takeout_item or Putin_item was filed in front of
    s32 cancel_wade;  // 1 while a refused crossing shows
    u16 cancel_wade_time;
    s32 radio_exercise_next_index;
    f32 radio_exercise_wait_timer;
    f32 ripple_timer;
    u8 ripple_left;
    xyz_t wade_snowball_pos;  // where a crossing with a snowball starts it
    xyz_t pitfall_pos;    // the pit opened under the player
    s32 pitfall_pending;  // 1 until Ready_pitfall takes the opened pit
};

// ---- the action table ------------------------------------------------------------
typedef void (*Player_proc)(Player_actor* player, Game_play* play);

// The byte columns of one action, in the order the table lists them.
struct Player_action_row {
    s8 setup_priority;
    s8 settle_priority;
    s8 speed;
    s8 shadow;
    s8 face;
    s8 weight;  // 254 and 255 stored as -2 and -1
    s8 banner;
    s8 hand_out;
    s8 hand_load;
    s8 demo;
    s8 draw;
    s8 bee_status;
    s8 footprint_at_settle;
    s8 event_warp_cancel;
    s8 reset_refusal;
    s8 a_button_cancel;
    s8 pitfall_able;
    s8 music_volume;
    s8 submenu_able;
    s8 event_cancel_without_priority;
    s8 camera_normal;
    s8 menu_able;
    s8 shutter_able;
    s8 event_position_correction;
};
extern const Player_action_row Player_action_table[mPlayer_MAIN_INDEX_NUM];
// The function columns are built at compile time from the few actions that
// differ (m_player_table.cpp); each name is the whole column of 127 entries.
extern const Player_proc (&Player_setup_proc)[mPlayer_MAIN_INDEX_NUM];
extern const Player_proc (&Player_settle_proc)[mPlayer_MAIN_INDEX_NUM];
extern const Player_proc (&Player_main_proc)[mPlayer_MAIN_INDEX_NUM];
extern const Player_proc (&Player_order_proc)[mPlayer_MAIN_INDEX_NUM];

// Column readers: every one range-checks the index; outside 0-126 a column
// reads 0 and a priority -1.
const Player_action_row* Player_actor_Get_action_row(s32 main_index);
s32 Player_actor_Get_SetupRequestMainIndexPriority(s32 main_index);
s32 Player_actor_Get_SettleRequestMainIndexPriority(s32 main_index);
s32 Player_actor_Check_is_demo_mode(s32 main_index);
s32 Player_actor_CheckPlayer_AbleOutItem(s32 main_index);
s32 Player_actor_CheckPlayer_AbleLoadItem(s32 main_index);
s32 Player_actor_able_request_main_index_for_reset(s32 main_index);
s32 Player_actor_check_cancel_request_change_proc_index(s32 main_index);
s32 Player_actor_Get_draw_kind(s32 main_index);
s32 Player_actor_Get_weight_byte(s32 main_index);
s32 Player_actor_able_submenu_request_main_index(Game_play* play);
s32 Player_actor_check_able_change_camera_normal_index(Game_play* play);
s32 Player_actor_check_cancel_event_without_priority(Game_play* play);

// ---- life cycle --------------------------------------------------------------------
extern Actor_profile Player_Profile;
void Player_actor_ct(Player_actor* player, Game_play* play);
void Player_actor_dt(Player_actor* player, Game_play* play);
void Player_actor_move(Player_actor* player, Game_play* play);
void Player_actor_draw(Player_actor* player, Game_play* play);
void Player_actor_init_value(Player_actor* player, Game_play* play);
Player_actor* Player_actor_get(Game_play* play);  // the constructed player, or null
// The 72 entry points the library calls, slot by slot.
void Player_actor_fill_entry_table(Player_actor* player);
// Requests of slots 0-34 share one form: the entry's values, then the priority.
typedef s32 (*Player_request_slot)(Game_play* play, const Player_request_pass* pass, s32 priority);

// ---- requests and dispatch -------------------------------------------------------
s32 Player_actor_check_request_main_able(Game_play* play, s32 main_index, s32 priority);
void Player_actor_request_main_index(Game_play* play, s32 main_index, s32 priority);
s32 Player_actor_check_request_main_priority(Game_play* play, s32 priority);
s32 Player_actor_cancel_request_change_proc_index(Player_actor* player);
s32 Player_actor_cancel_request_change_proc_index_by_A_btn(Player_actor* player);
s32 Player_actor_check_able_request_main_index_for_reset(s32 main_index);
void Player_actor_SetupRequestMainIndexPriority(Player_actor* player);
void Player_actor_SettleRequestMainIndexPriority(Player_actor* player);
s32 Player_actor_change_main_index(Player_actor* player, Game_play* play);
void Player_actor_change_proc_index(Player_actor* player, Game_play* play);
void Player_actor_settle_main(Player_actor* player, Game_play* play);
void Player_actor_request_main_change_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_request_change_item(Game_play* play);
void Player_actor_move_other_func1(Player_actor* player, Game_play* play);
void Player_actor_move_other_func2(Player_actor* player, Game_play* play);

// ---- request functions of the start actions and of the library's slots ------------
s32 Player_actor_request_main_dma(Game_play* play, s32 priority);
s32 Player_actor_request_main_intro_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_refuse(Game_play* play, s32 priority);
s32 Player_actor_request_main_refuse_pickup_all(Game_play* play, s32 priority);
void Player_actor_Request_main_refuse_pickup_all(Game_play* play, s32 kind);
void Player_actor_Refuse_pickup_demo_ct(Actor* actor);
s32 Player_actor_request_main_return_demo_all(Game_play* play, s32 next_main_index, f32 duration, s32 priority);
s32 Player_actor_request_main_return_outdoor_all(Game_play* play, s32 next_main_index, f32 duration, f32 morph,
                                                 s32 priority);
s32 Player_actor_request_main_return_outdoor2_all(Game_play* play, s32 next_main_index, f32 duration, f32 morph,
                                                  s32 priority);
s32 Player_actor_request_main_wait_all(Game_play* play, s32 flag, f32 morph, s32 priority);
s32 Player_actor_request_main_walk_all(Game_play* play, const xyz_t* start_pos, f32 morph, s32 flag, s32 priority);
s32 Player_actor_request_main_run_all(Game_play* play, f32 morph, s32 flag, s32 priority);
s32 Player_actor_request_main_dash_all(Game_play* play, f32 morph, s32 flag, s32 priority);
// Files an action of the placeholder family with what its entry passed.
s32 Player_actor_request_main_pass(Game_play* play, s32 main_index, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_demo_wait_all(Game_play* play, s32 value, Actor* label, s32 priority);
s32 Player_actor_request_main_hide(Game_play* play, s32 priority);
s32 Player_actor_request_main_groundhog(Game_play* play, s32 priority);
s32 Player_actor_request_main_fail_emu(Game_play* play, s32 priority);

// The start actions.
void Player_actor_setup_main_Dma(Player_actor* player, Game_play* play);
void Player_actor_main_Dma(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Intro(Player_actor* player, Game_play* play);
void Player_actor_main_Intro(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Refuse(Player_actor* player, Game_play* play);
void Player_actor_main_Refuse(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Refuse_pickup(Player_actor* player, Game_play* play);
void Player_actor_main_Refuse_pickup(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Return_demo(Player_actor* player, Game_play* play);
void Player_actor_main_Return_demo(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Return_outdoor(Player_actor* player, Game_play* play);
void Player_actor_main_Return_outdoor(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Return_outdoor2(Player_actor* player, Game_play* play);
void Player_actor_main_Return_outdoor2(Player_actor* player, Game_play* play);
// What the standing actions share. The setup stands still with the standing
// animation. Each frame a standing action first brakes by the step given,
// keeps a forced position, animates, straightens up and looks ahead (begin);
// the common frame then also keeps its footing on the ground of the given
// check (1 or 2) and runs the item in hand.
void Player_actor_setup_stand(Player_actor* player, Game_play* play, f32 morph);
void Player_actor_main_stand_begin(Player_actor* player, Game_play* play, f32 braking);
void Player_actor_main_stand_common(Player_actor* player, Game_play* play, f32 braking, s32 bg_type);
// Wait's own stand and blink.
void Player_actor_setup_main_Wait(Player_actor* player, Game_play* play);
void Player_actor_main_Wait(Player_actor* player, Game_play* play);
void Player_actor_request_main_wait_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_request_main_order_from_submenu(Player_actor* player, Game_play* play);

// ---- the ground actions: Wait, Walk, Run, Dash ---------------------------------------
void Player_actor_setup_main_Walk(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Walk_common(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Walk(Player_actor* player, Game_play* play);
void Player_actor_main_Walk(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Run(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Run_common(Player_actor* player, Game_play* play);
void Player_actor_main_Run(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Dash(Player_actor* player, Game_play* play);
void Player_actor_main_Dash(Player_actor* player, Game_play* play);
// Turns toward the stick and eases the speed; returns the slope factor the
// stride is measured against.
f32 Player_actor_Movement_Walk(Player_actor* player, Game_play* play);
// Sets the stride from the speed and the walls, advances both skeletons and
// reports the frame before the step.
s32 Player_actor_CulcAnimation_Walk(Player_actor* player, f32 slope, f32* frame_before);
void Player_actor_SearchAnimation_Walk(Player_actor* player, Game_play* play, f32 frame_before);
void Player_actor_SearchAnimation_Run(Player_actor* player, Game_play* play, f32 frame_before);
// Returns 1 when a flower was trampled in this step.
s32 Player_actor_SearchAnimation_Dash(Player_actor* player, Game_play* play, f32 frame_before);
void Player_actor_SetEffect_Walk(Player_actor* player, Game_play* play, f32 left_frame, f32 right_frame);
void Player_actor_SetEffect_Run(Player_actor* player, Game_play* play, f32 left_frame, f32 right_frame);
s32 Player_actor_SetEffect_Dash(Player_actor* player, Game_play* play, f32 left_frame, f32 right_frame);
s32 Player_actor_SetEffectRemoveFlower_Dash(Player_actor* player, Game_play* play, const xyz_t* foot, s16 angle);
s32 Player_actor_Check_FlatPlace(Player_actor* player);
// The stride's squared length over 0.048: speed times slope, as the
// transitions compare it.
f32 Player_actor_Get_stride_measure(Player_actor* player);
void Player_actor_request_proc_index_fromWait(Player_actor* player, Game_play* play);
void Player_actor_request_proc_index_fromWalk(Player_actor* player, Game_play* play);
void Player_actor_request_proc_index_fromRun(Player_actor* player, Game_play* play);
void Player_actor_request_proc_index_fromRun_common(Player_actor* player, Game_play* play);
void Player_actor_request_proc_index_fromDash(Player_actor* player, Game_play* play, s32 trampled);
void Player_actor_request_proc_index_fromDash_common(Player_actor* player, Game_play* play, s32 trampled);
void Player_actor_Set_RadioExerciseCommand_Wait(Player_actor* player, Game_play* play);
// Effects the player makes: priority 2, requester 0xFFFF; nothing while the
// effect manager is absent.
void Player_actor_make_effect(Game_play* play, s32 kind, const xyz_t& pos, s16 angle, s16 arg0, s16 arg1);
// Ends every effect of that kind the player made; nothing while the effect
// manager is absent.
void Player_actor_kill_effect(s32 kind);
// The root joint's rest pose, which root motion measures the animation's own
// movement from.
void Player_actor_set_root_base_transform(Player_actor* player);
// Moves and turns the player by the animation's root motion this frame, with
// the ground movement stopped.
void Player_actor_move_by_root_motion(Player_actor* player);
// The six-bit ground attribute of the last terrain check.
s32 Player_actor_Get_ground_attribute(const Player_actor* player);

// ---- block crossing ------------------------------------------------------------------
// The side of the block a crossing leaves by.
enum Player_cross_direction : s32 {
    mPlayer_CROSS_NONE = 0,
    mPlayer_CROSS_EAST = 1,   // +x
    mPlayer_CROSS_WEST = 2,   // -x
    mPlayer_CROSS_NORTH = 3,  // -z
    mPlayer_CROSS_SOUTH = 4,  // +z
};
// The direction the end of a crossing is computed in: a different numbering.
enum class Player_wade_end_direction : s32 { South = 0, East = 1, West = 2, North = 3 };
Player_wade_end_direction Player_actor_WadeEndDirection_fromCross(s32 cross);
s32 Player_actor_CheckAbleMoveWadeBlock(Game_play* play, const xyz_t* pos, s16 facing, s32 tolerance,
                                        s32 check_villagers, f32 threshold);
s32 Player_actor_CheckAbleMoveWadeBG(Game_play* play, const xyz_t* pos, s32 direction, s32 check_villagers);
s32 Player_actor_Search_exist_npc_inCircle_forWade(Game_play* play, const xyz_t* point, f32 squared_radius);
void Player_actor_Init_ScrollDemo_forWade(Actor* actor);
s32 Player_actor_Get_WadeEndPos(Game_play* play, xyz_t* out);
s32 Player_actor_SeamlessCrossing(void);
void Player_actor_ChangeFace_for_Wade(Player_actor* player, Game_play* play, f32 frame);
void Player_actor_Culc_wade_end_pos(const xyz_t* start, xyz_t* end, Player_wade_end_direction direction, f32 margin);
s32 Player_actor_request_main_wade(Game_play* play, s32 direction, s32 priority);
s32 Player_actor_request_main_wade_all(Game_play* play, s32 direction, s32 priority);
void Player_actor_setup_main_Wade(Player_actor* player, Game_play* play);
void Player_actor_main_Wade(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Wade(Player_actor* player, Game_play* play);
// The sunburn steps the crossing's face step re-evaluates; 1 when the rank changed.
s32 Player_actor_Set_player_sunburn_rankup(Player_actor* player, Game_play* play);
s32 Player_actor_Set_player_sunburn_rankdown(Player_actor* player, Game_play* play);

// ---- action-change hooks, taking out and putting in items -----------------------------
s32 Player_actor_Check_NecessaryDoorKnock(const Door_data* door);
s32 Player_actor_request_main_takeout_item(Game_play* play, s32 priority);
s32 Player_actor_request_main_putin_item(Game_play* play, s32 priority);
void Player_actor_setup_main_Takeout_item(Player_actor* player, Game_play* play);
void Player_actor_main_Takeout_item(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Takeout_item(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Putin_item(Player_actor* player, Game_play* play);
void Player_actor_main_Putin_item(Player_actor* player, Game_play* play);
void Player_actor_Refile_interrupted_request(Player_actor* player, Game_play* play);
s32 Player_actor_check_item_is_fish(u16 item);
s32 Player_actor_SearchPosition_npc_forStand(Game_play* play, const xyz_t* pos);
s32 Player_actor_CheckScene_AbleSubmenu(void);

// ---- picking up ---------------------------------------------------------------------
void Player_actor_Get_PickupHandPosition(Player_actor* player, xyz_t* out, f32 distance);
void Player_actor_Get_ItemDisplayPos(xyz_t* out, const xyz_t* centre, f32 height);
s32 Player_actor_CheckItemPosition_forPickup(const xyz_t* probe, xyz_t* centre, xyz_t* display, f32 max_dist2,
                                             f32 max_dy);
u16* Player_actor_CheckItem_fromPosition(const xyz_t* probe, xyz_t* centre, xyz_t* display);
u16* Player_actor_Search_putin_item(Player_actor* player, xyz_t* centre, xyz_t* display);
s32 Player_actor_check_putin_item(Player_actor* player, u16* item, xyz_t* centre, xyz_t* display);
u16 Player_actor_Get_itemNo_forWindow(Player_actor* player);
s32 Player_actor_CheckAndRequest_main_pickup_all(Player_actor* player, Game_play* play, s32 no_flowers);
s32 Player_actor_request_main_pickup(Game_play* play, u16 item, const xyz_t* unit_pos, const xyz_t* display_pos,
                                     s32 pocket, s32 sign_flag);
s32 Player_actor_request_main_pickup_jump(Game_play* play, s32 pocket, u16 item, const xyz_t* pos,
                                          s32 furniture_flag, s32 table_flag);
s32 Player_actor_request_main_pickup_furniture(Game_play* play, s32 pocket, u16 item, const xyz_t* pos);
s32 Player_actor_request_main_remove_grass(Game_play* play, const xyz_t* centre, const xyz_t* display_pos);
s32 Player_actor_request_main_pickup_flower(Game_play* play, u16 item, const xyz_t* centre, const xyz_t* display_pos);

// ---- talk ------------------------------------------------------------------------------
void Player_actor_setup_main_Talk(Player_actor* player, Game_play* play);
void Player_actor_main_Talk(Player_actor* player, Game_play* play);
void Player_actor_Movement_Talk(Player_actor* player);
void Player_actor_Set_FeelEffect_common(Player_actor* player, f32 frame_before);
void Player_actor_ReactDemoOrder(Player_actor* player, Game_play* play, s32 order, s32 ended);
void Player_actor_SetFace_DemoOrder(Player_actor* player);

// ---- carrying out pick-ups ---------------------------------------------------------------
void Player_actor_setup_main_Pickup(Player_actor* player, Game_play* play);
void Player_actor_main_Pickup(Player_actor* player, Game_play* play);
void Player_actor_Set_ItemFlight_Pickup(Player_actor* player);
s32 Player_actor_request_main_pickup_exchange(Game_play* play, const xyz_t* pos, u16 item, s32 priority);
void Player_actor_Pickup_exchange_demo_ct(Actor* actor);
void Player_actor_setup_main_Pickup_exchange(Player_actor* player, Game_play* play);
void Player_actor_main_Pickup_exchange(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Pickup_exchange(Player_actor* player, Game_play* play);
s32 Player_actor_MessageControl_Pickup_exchange(Player_actor* player, Game_play* play);
// Puts a kept item back on its unit or the first free one around; 0 when
// it could go nowhere (logged).
s32 Player_actor_ReturnItem_Pickup_exchange(Game_play* play, u16 item, const xyz_t& pos);
void Player_actor_setup_main_Remove_grass(Player_actor* player, Game_play* play);
void Player_actor_main_Remove_grass(Player_actor* player, Game_play* play);
void Player_actor_SetEvent_Remove_grass(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Pickup_flower(Player_actor* player, Game_play* play);
void Player_actor_main_Pickup_flower(Player_actor* player, Game_play* play);
void Player_actor_SetEvent_Pickup_flower(Player_actor* player, Game_play* play);
void Player_actor_main_plant(Player_actor* player, Game_play* play, void (*event)(Player_actor*, Game_play*));
void Player_actor_setup_main_Pickup_jump(Player_actor* player, Game_play* play);
void Player_actor_main_Pickup_jump(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Pickup_jump(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Pickup_furniture(Player_actor* player, Game_play* play);
void Player_actor_main_Pickup_furniture(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Pickup_furniture(Player_actor* player, Game_play* play);

// ---- furniture, bed and seat ----------------------------------------------------------
// How long the room's actions wait for a room manager that cannot answer
// before the player lets go and stands in Wait.
#define mPlayer_ROOM_UNANSWERED_LIMIT 120
s32 Player_actor_Check_able_request_main_hold(s32 main_index);
s32 Player_actor_request_main_hold(Game_play* play, s32 furniture, s32 direction, const xyz_t* pos, f32 morph,
                                   s32 anime_flag, s32 priority);
s32 Player_actor_request_main_hold_lock(Game_play* play, s32 furniture, s32 direction, const xyz_t* pos, f32 morph,
                                        s32 anime_flag, s32 priority);
s32 Player_actor_request_main_push(Game_play* play, s32 furniture, s16 angle, const xyz_t* pos, s32 priority);
s32 Player_actor_request_main_pull(Game_play* play, s32 furniture, s16 angle, const xyz_t* pos, const xyz_t* end_pos,
                                   const xyz_t* shift, s32 priority);
s32 Player_actor_request_main_rotate_furniture(Game_play* play, s32 furniture, s16 angle, const xyz_t* pos,
                                               s32 turn_code, s32 priority);
s32 Player_actor_request_main_open_furniture(Game_play* play, s16 angle, const xyz_t* pos, s32 anime, s32 priority);
s32 Player_actor_request_main_wait_open_furniture(Game_play* play, s32 priority);
s32 Player_actor_request_main_close_furniture(Game_play* play, s32 priority);
s32 Player_actor_request_main_hold_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_close_furniture_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
#define PLAYER_ROOM_ACTION(name)                                        \
    void Player_actor_setup_main_##name(Player_actor* player, Game_play* play); \
    void Player_actor_main_##name(Player_actor* player, Game_play* play);       \
    void Player_actor_settle_main_##name(Player_actor* player, Game_play* play);
PLAYER_ROOM_ACTION(Hold)
PLAYER_ROOM_ACTION(Hold_lock)
PLAYER_ROOM_ACTION(Push)
PLAYER_ROOM_ACTION(Pull)
PLAYER_ROOM_ACTION(Rotate_furniture)
PLAYER_ROOM_ACTION(Open_furniture)
PLAYER_ROOM_ACTION(Wait_open_furniture)
PLAYER_ROOM_ACTION(Close_furniture)
PLAYER_ROOM_ACTION(Lie_bed)
PLAYER_ROOM_ACTION(Wait_bed)
PLAYER_ROOM_ACTION(Roll_bed)
PLAYER_ROOM_ACTION(Standup_bed)
PLAYER_ROOM_ACTION(Sitdown)
PLAYER_ROOM_ACTION(Sitdown_wait)
PLAYER_ROOM_ACTION(Standup)
#undef PLAYER_ROOM_ACTION
s32 Player_actor_Check_able_request_main_lie_bed(s32 main_index);
s32 Player_actor_request_main_lie_bed(Game_play* play, s32 direction_code, const xyz_t* pos, s32 head_code,
                                      s32 furniture, s32 priority);
s32 Player_actor_request_main_wait_bed(Game_play* play, s32 priority);
s32 Player_actor_request_main_roll_bed(Game_play* play, s32 side, s32 priority);
s32 Player_actor_request_main_standup_bed(Game_play* play, s32 side, s32 priority);
s32 Player_actor_request_main_lie_bed_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_Get_BedSide_fromStick(s16 stick_angle, s16 facing);
s32 Player_actor_Check_able_request_main_sitdown(s32 main_index);
s32 Player_actor_request_main_sitdown(Game_play* play, s32 direction, const xyz_t* pos, s32 seat, s32 priority);
s32 Player_actor_request_main_sitdown_wait(Game_play* play, s32 seat, s32 priority);
s32 Player_actor_request_main_standup(Game_play* play, s32 seat, s32 priority);
s32 Player_actor_request_main_sitdown_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
void Player_actor_sound_SIT(Player_actor* player, s32 furniture);
void Player_actor_sound_JUMP(Player_actor* player);
void Player_actor_sound_LANDING(Player_actor* player);
void Player_actor_sound_BED_IN(Player_actor* player);
void Player_actor_sound_BED_NEGAERI(Player_actor* player);
void Player_actor_sound_BED_OUT(Player_actor* player);
void Player_actor_sound_dai_ue_kakunou(Player_actor* player);
void Player_actor_sound_STANDUP(Player_actor* player, s32 furniture);
void Player_actor_sound_ITEM_GET(Player_actor* player);
void Player_actor_sound_FlowerGet(Player_actor* player);
void Player_actor_sound_zassou_nuku(const xyz_t* position);

// ---- the train ---------------------------------------------------------------------------
s32 Player_actor_request_main_demo_geton_train_wait_all(Game_play* play, s32 priority);
void Player_actor_setup_main_Demo_geton_train(Player_actor* player, Game_play* play);
void Player_actor_main_Demo_geton_train(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Demo_geton_train(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Demo_geton_train_wait(Player_actor* player, Game_play* play);
void Player_actor_main_Demo_geton_train_wait(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Demo_getoff_train(Player_actor* player, Game_play* play);
void Player_actor_main_Demo_getoff_train(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Demo_getoff_train(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Demo_standing_train(Player_actor* player, Game_play* play);
void Player_actor_main_Demo_standing_train(Player_actor* player, Game_play* play);

// ---- handing items over in a talk ------------------------------------------------------
s32 Player_actor_request_main_give_all(Game_play* play, Actor* partner, s32 turn, s32 prev_main_index, u16 item,
                                       s32 present_kind, s32 value, s32 letter, s32 priority);
void Player_actor_request_main_give_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_request_main_demo_wait_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_sound_GASAGOSO(Player_actor* player);
void Player_actor_setup_main_Recieve_wait(Player_actor* player, Game_play* play);
void Player_actor_main_Recieve_wait(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Recieve_stretch(Player_actor* player, Game_play* play);
void Player_actor_main_Recieve_stretch(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Recieve(Player_actor* player, Game_play* play);
void Player_actor_main_Recieve(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Recieve_putaway(Player_actor* player, Game_play* play);
void Player_actor_main_Recieve_putaway(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Recieve_putaway(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Give(Player_actor* player, Game_play* play);
void Player_actor_main_Give(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Give_wait(Player_actor* player, Game_play* play);
void Player_actor_main_Give_wait(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Give_wait(Player_actor* player, Game_play* play);

// ---- the demo's puppet: Demo_wait and Demo_walk ------------------------------------------
void Player_actor_setup_main_Demo_wait(Player_actor* player, Game_play* play);
void Player_actor_main_Demo_wait(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Demo_wait(Player_actor* player, Game_play* play);
void Player_actor_Movement_Demo_wait(Player_actor* player);
s32 Player_actor_request_main_demo_walk(Game_play* play, f32 goal_x, f32 goal_z, f32 speed, s32 keep_on,
                                        s32 priority);
void Player_actor_setup_main_Demo_walk(Player_actor* player, Game_play* play);
void Player_actor_main_Demo_walk(Player_actor* player, Game_play* play);
// Turns and steps toward the demo's goal; true on arrival, the slope factor out.
s32 Player_actor_Movement_Demo_walk(Player_actor* player, f32* slope);

// ---- hazards: pitfalls, bees, mosquitoes, pestered villagers -------------------------
void Player_actor_check_pitfall(Player_actor* player, Game_play* play);
void Player_actor_reset_pitfall(Player_actor* player);
u8 Player_actor_Check_main_index_able_pitfall_secretbase(Player_actor* player);
s32 Player_actor_request_main_ready_pitfall_all(Game_play* play, const xyz_t* pos, s32 priority);
s32 Player_actor_request_main_fall_pitfall_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_struggle_pitfall_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_climbup_pitfall_all(Game_play* play, s32 priority);
s32 Player_actor_ControlAnimationSpeed_Struggle_pitfall(Player_actor* player);
void Player_actor_setup_main_Ready_pitfall(Player_actor* player, Game_play* play);
void Player_actor_main_Ready_pitfall(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Ready_pitfall(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Fall_pitfall(Player_actor* player, Game_play* play);
void Player_actor_main_Fall_pitfall(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Fall_pitfall(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Struggle_pitfall(Player_actor* player, Game_play* play);
void Player_actor_main_Struggle_pitfall(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Struggle_pitfall(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Climbup_pitfall(Player_actor* player, Game_play* play);
void Player_actor_main_Climbup_pitfall(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Climbup_pitfall(Player_actor* player, Game_play* play);

// ---- the player's own message demos --------------------------------------------------------
s32 Player_actor_request_main_complete_payment(Game_play* play, s32 priority);
s32 Player_actor_request_main_demo_get_golden_item_common(Game_play* play, s32 main_index, s32 tool, s32 priority);
s32 Player_actor_request_main_demo_get_golden_item_all(Game_play* play, s32 tool, s32 priority);
s32 Player_actor_request_main_demo_get_golden_item2_all(Game_play* play, s32 tool, s32 priority);
s32 Player_actor_request_main_demo_get_golden_axe_wait_all(Game_play* play, s32 priority);
void Player_actor_request_main_demo_get_golden_item_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_Complete_payment_demo_ct(Actor* actor);
void Player_actor_Fail_emu_demo_ct(Actor* actor);
void Player_actor_Demo_get_golden_item_demo_ct(Actor* actor);
s32 Player_actor_sound_Get_bgm_num_forDemoGetGoldenItem(s32 tool);
#define PLAYER_MESSAGE_DEMO(name)                                              \
    void Player_actor_setup_main_##name(Player_actor* player, Game_play* play); \
    void Player_actor_main_##name(Player_actor* player, Game_play* play);       \
    void Player_actor_settle_main_##name(Player_actor* player, Game_play* play);
PLAYER_MESSAGE_DEMO(Complete_payment)
PLAYER_MESSAGE_DEMO(Fail_emu)
PLAYER_MESSAGE_DEMO(Demo_get_golden_item)
PLAYER_MESSAGE_DEMO(Demo_get_golden_axe_wait)
#undef PLAYER_MESSAGE_DEMO

// ---- the demo crossing, hiding, and the events' small actions ----------------------------
s32 Player_actor_request_main_wash_car_all(Game_play* play, const xyz_t* start, const xyz_t* end, s16 angle,
                                           Actor* partner, s32 priority);
s32 Player_actor_request_main_tired_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_rotate_octagon_all(Game_play* play, Actor* partner, s32 turn, s32 next_index,
                                                 const xyz_t* pos, s16 angle, s32 priority);
s32 Player_actor_request_main_throw_money_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
s32 Player_actor_request_main_pray_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
void Player_actor_CulcAnimation_Wash_car(Player_actor* player, Game_play* play, f32* before);
void Player_actor_sound_araiiki(Player_actor* player);
#define PLAYER_EVENT_ACTION(name)                                              \
    void Player_actor_setup_main_##name(Player_actor* player, Game_play* play); \
    void Player_actor_main_##name(Player_actor* player, Game_play* play);
PLAYER_EVENT_ACTION(Demo_wade)
PLAYER_EVENT_ACTION(Hide)
PLAYER_EVENT_ACTION(Groundhog)
PLAYER_EVENT_ACTION(Wash_car)
PLAYER_EVENT_ACTION(Tired)
PLAYER_EVENT_ACTION(Rotate_octagon)
PLAYER_EVENT_ACTION(Throw_money)
PLAYER_EVENT_ACTION(Pray)
#undef PLAYER_EVENT_ACTION
void Player_actor_settle_main_Demo_wade(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Wash_car(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Rotate_octagon(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Throw_money(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Pray(Player_actor* player, Game_play* play);

// ---- the mailbox: jumping to it and landing back ------------------------------------------
s32 Player_actor_request_main_mail_jump_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
s32 Player_actor_request_main_mail_land_all(Game_play* play, s32 priority);
void Player_actor_request_main_mail_land_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Mail_jump(Player_actor* player, Game_play* play);
void Player_actor_main_Mail_jump(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Mail_jump(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Mail_land(Player_actor* player, Game_play* play);
void Player_actor_main_Mail_land(Player_actor* player, Game_play* play);

// ---- changing clothes ---------------------------------------------------------------------
s32 Player_actor_request_main_change_cloth_all(Game_play* play, Actor* partner, s32 talk_value, s32 prev_main_index,
                                               u16 item, u16 cloth, s32 ordinary, s32 priority);
s32 Player_actor_request_main_change_cloth_forNPC(Game_play* play, u16 item, u16 cloth, s32 ordinary);
void Player_actor_setup_main_Change_cloth(Player_actor* player, Game_play* play);
void Player_actor_main_Change_cloth(Player_actor* player, Game_play* play);

// ---- pushing a snowball -------------------------------------------------------------------
s32 Player_actor_request_main_push_snowball_all(Game_play* play, Actor* snowball, s32 continued, s32 priority);
void Player_actor_setup_main_Push_snowball(Player_actor* player, Game_play* play);
void Player_actor_main_Push_snowball(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Wade_snowball(Player_actor* player, Game_play* play);
void Player_actor_main_Wade_snowball(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Wade_snowball(Player_actor* player, Game_play* play);

// ---- riding the boat ----------------------------------------------------------------------
s32 Player_actor_request_main_demo_geton_boat_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
s32 Player_actor_request_main_demo_getoff_boat_standup_all(Game_play* play, const xyz_t* pos, s16 angle,
                                                           s32 priority);
s32 Player_actor_request_main_demo_getoff_boat_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
s32 Player_actor_request_main_demo_geton_boat_sitdown_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_demo_geton_boat_wait_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_demo_geton_boat_wade_all(Game_play* play, s32 direction, s32 priority, f32 border);
void Player_actor_Init_ScrollDemo_forDemo_geton_boat_wade(Actor* actor);
s32 Player_actor_Set_ScrollDemo_forDemo_geton_boat_wade(Player_actor* player, s16 angle, f32 border);
#define PLAYER_BOAT_ACTION(name)                                               \
    void Player_actor_setup_main_##name(Player_actor* player, Game_play* play); \
    void Player_actor_main_##name(Player_actor* player, Game_play* play);
PLAYER_BOAT_ACTION(Demo_geton_boat)
PLAYER_BOAT_ACTION(Demo_geton_boat_sitdown)
PLAYER_BOAT_ACTION(Demo_geton_boat_wait)
PLAYER_BOAT_ACTION(Demo_geton_boat_wade)
PLAYER_BOAT_ACTION(Demo_getoff_boat_standup)
PLAYER_BOAT_ACTION(Demo_getoff_boat)
#undef PLAYER_BOAT_ACTION
void Player_actor_settle_main_Demo_geton_boat(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Demo_geton_boat_wade(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Demo_getoff_boat_standup(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Demo_getoff_boat(Player_actor* player, Game_play* play);

// ---- the balloon and the windmill in the hand ---------------------------------------------
s16 Player_actor_Item_Get_goal_balloon_lean_angle(Player_actor* player);
void Player_actor_Item_set_balloon_lean_angle(Player_actor* player);
void Player_actor_Item_Setup_main_balloon_normal(Player_actor* player);
void Player_actor_Item_CulcAnimation_balloon_normal(Player_actor* player);
s32 Player_actor_Item_main_balloon_normal(Player_actor* player, Game_play* play);
void Player_actor_Item_Movement_balloon_normal(Player_actor* player, Game_play* play);
void Player_actor_Item_PlayAnimation_balloon_normal(Player_actor* player, Game_play* play);
void Player_actor_Item_draw_balloon(Player_actor* player, Game_play* play);
int Player_actor_Item_draw_balloon_Before(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags,
                                          void* arg, s_xyz* rotation, xyz_t* translation);
void Player_actor_Item_draw_balloon_After(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags,
                                          void* arg, s_xyz* rotation, xyz_t* translation);
void Player_actor_Item_windmill_CulcParam(Player_actor* player);
f32 Player_actor_Item_windmill_Get_target_speed(Player_actor* player, f32 wind_power, s16 wind_angle);
void Player_actor_Item_windmill_CulcRotationSpeed(Player_actor* player);
s32 Player_actor_Item_main_windmill_normal(Player_actor* player, Game_play* play);
void Player_actor_Item_draw_windmill_After_kaza1_fan(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model,
                                                     u8* flags, void* arg, s_xyz* rotation, xyz_t* translation);
void Player_actor_Item_draw_windmill(Player_actor* player, Game_play* play);
void Player_actor_sound_move_temochi_kazaguruma(Player_actor* player);

// ---- the toys: umbrella, fan, party popper ------------------------------------------------
s32 Player_actor_request_main_rotate_umbrella_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_swing_fan_all(Game_play* play, s32 fresh, s32 priority);
s32 Player_actor_request_main_pull_cracker_all(Game_play* play, s32 priority);
void Player_actor_setup_main_Rotate_umbrella(Player_actor* player, Game_play* play);
void Player_actor_main_Rotate_umbrella(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Swing_fan(Player_actor* player, Game_play* play);
void Player_actor_main_Swing_fan(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Pull_cracker(Player_actor* player, Game_play* play);
void Player_actor_main_Pull_cracker(Player_actor* player, Game_play* play);

// ---- the secret-base hole ------------------------------------------------------------------
s32 Player_actor_request_main_ready_secretbase_all(Game_play* play, const xyz_t* pos, s32 priority);
s32 Player_actor_request_main_fall_secretbase_all(Game_play* play, s32 done, s32 priority, f32 timer);
s32 Player_actor_request_main_struggle_secretbase_all(Game_play* play, s32 done, s32 priority, f32 timer);
void Player_actor_CheckAndRequest_NextGoToSecretbase_common(Player_actor* player, f32* timer, s32* done);
void Player_actor_setup_main_Ready_secretbase(Player_actor* player, Game_play* play);
void Player_actor_main_Ready_secretbase(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Ready_secretbase(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Fall_secretbase(Player_actor* player, Game_play* play);
void Player_actor_main_Fall_secretbase(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Fall_secretbase(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Struggle_secretbase(Player_actor* player, Game_play* play);
void Player_actor_main_Struggle_secretbase(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Struggle_secretbase(Player_actor* player, Game_play* play);

// ---- the sounds at the player ------------------------------------------------------------
void Player_actor_sound_ResetKanshiCenterIn(Player_actor* player);
void Player_actor_sound_umbrella_rotate(Player_actor* player);
void Player_actor_sound_uchiwa(Player_actor* player);
void Player_actor_sound_cracker(Player_actor* player);
void Player_actor_sound_wear(Player_actor* player);
void Player_actor_sound_coin_gasagoso(Player_actor* player);
s32 Player_actor_request_main_stung_bee_all(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_notice_bee_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_stung_mosquito_all(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_notice_mosquito(Game_play* play, Actor* mosquito, s32 priority);
void Player_actor_Notice_bee_demo_ct(Actor* actor);
void Player_actor_Notice_mosquito_demo_ct(Actor* actor);
void Player_actor_sound_hachi_sasareru(Player_actor* player);
void Player_actor_setup_main_Stung_bee(Player_actor* player, Game_play* play);
void Player_actor_main_Stung_bee(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Notice_bee(Player_actor* player, Game_play* play);
void Player_actor_main_Notice_bee(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Notice_bee(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Stung_mosquito(Player_actor* player, Game_play* play);
void Player_actor_main_Stung_mosquito(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Notice_mosquito(Player_actor* player, Game_play* play);
void Player_actor_main_Notice_mosquito(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Notice_mosquito(Player_actor* player, Game_play* play);
s32 Player_actor_Check_end_stung_bee(Player_actor* player);
s32 Player_actor_Check_stung_mosquito(Game_play* play, Actor* actor);
s32 Player_actor_CheckAndSet_UZAI_forNpc(Actor* actor, s32 uzai);

// ---- the snowball's questions and the crossing with it -------------------------------
s32 Player_actor_Check_Label_main_push_snowball(Game_play* play, Actor* actor);
s32 Player_actor_Check_Label_main_wade_snowball(Game_play* play, Actor* actor);
s32 Player_actor_SetParam_for_push_snowball(Game_play* play, const xyz_t* pos, s16 angle, f32 speed);
s32 Player_actor_GetSnowballPos_forWadeSnowball(Player_actor* player, xyz_t* out);
s32 Player_actor_CheckCondition_forWadeSnowball(Game_play* play, const xyz_t* pos, s16 angle);
s32 Player_actor_request_main_wade_snowball_all(Game_play* play, s32 direction, const xyz_t* snowball_pos,
                                                s32 priority);
void Player_actor_Init_ScrollDemo_forWade_snowball(Actor* actor);
s32 Player_actor_Set_ScrollDemo_forWade_snowball(Player_actor* player, s32 direction, const xyz_t* snowball_pos);

// ---- the ground ahead and scene exits -----------------------------------------------
void Player_actor_check_nextgoto(Player_actor* player, Game_play* play);
s32 Player_actor_check_bg_for_next_goto(Player_actor* player, u16 item);
void Player_actor_set_nextgoto_info_type0(Actor* actor);
void Player_actor_set_nextgoto_info_type1(Actor* actor);
void Player_actor_set_nextgoto_info_type2(Player_actor* player, s32 end_on_failure, s32* done);
void Player_actor_set_nextgoto_info_type3(Actor* actor);
extern const Door_data Player_secretbase_door;

// ---- axe target, wear and the tool deciders -----------------------------------------
// 2 a tree, 1 something hard, 0 nothing.
s32 Player_actor_Check_axe_after(Player_actor* player, xyz_t* target, u16* item, Actor** hit);
// The axe after a stroke on the wear counter given (0 when it breaks).
u16 Player_actor_Culc_damage_axe(u16 axe, s32 bounce, u8* wear);
u16 Player_actor_GetitemNo_forDamageAxe(u16 axe, s32 bounce);
s32 Player_actor_is_cuttable_tree(u16 item);
s32 Player_actor_is_hard_object(u16 item);
// What the shovel does at the unit faced: 59 dig, 60 fill, 61 bounce, 62
// air, 63 dig up an item, -1 nothing here.
s32 Player_actor_Check_scoop_after(Game_play* play, xyz_t* pos, u16* item, Actor** actor, s32 value);

// ---- tool hit queries and tool buttons ---------------------------------------------
// Where the running axe or shovel action strikes.
xyz_t Player_actor_Get_tool_target(const Player_actor* player);
s32 Player_actor_Check_HitAxe(Player_actor* player, xyz_t* pos);
s32 Player_actor_Check_VibUnit_OneFrame(Player_actor* player, const xyz_t* pos);
s32 Player_actor_Check_HitScoop(Player_actor* player, xyz_t* pos);
s32 Player_actor_Check_DigScoop(Player_actor* player, xyz_t* pos);
s32 Player_actor_Check_reflect(Game_play* play, xyz_t* pos);
s32 Player_actor_Check_RotateOctagon(Game_play* play);
s32 Player_actor_Check_StopNet(Player_actor* player, xyz_t* pos);
Actor* Player_actor_Get_item_net_catch_label(Player_actor* player);
s32 Player_actor_Change_item_net_catch_label(Player_actor* player, Actor* label, s32 flag);
s32 Player_actor_Search_STONE_TC(Player_actor* player, const xyz_t* pos);
void Player_actor_request_camera2_main_simple_fishing(Player_actor* player, Game_play* play);
void Player_actor_request_camera2_main_simple_return(Player_actor* player, Game_play* play);
void Player_actor_request_camera2_main_normal(Game_play* play);
void Player_actor_request_camera2_change_priority(Game_play* play);
void Player_actor_SetEffectStart_axe_common(Player_actor* player, Game_play* play);

// ---- state functions ---------------------------------------------------------------
s32 Player_actor_RecieveDemoOrder_EffectOrder(void);
s32 Player_actor_Get_DemoOrder(void);
void Player_actor_Set_DemoOrder(u16 order);
void Player_actor_Get_DemoPosition(xyz_t* out);
s16 Player_actor_Get_DemoChangeAngleY(void);
void Player_actor_Set_DemoChangeAngleY(s16 angle);
s16 Player_actor_Get_DemoAngleY(void);
f32 Player_actor_Get_DemoMoveSpeedF(void);
void Player_actor_Set_force_position_angle(Player_actor* player, const xyz_t* pos, const s_xyz* angle, u8 flags);
u8 Player_actor_Get_force_position_angle(Player_actor* player, xyz_t* pos, s_xyz* angle);
void Player_actor_Reset_force_position_angle(Player_actor* player);
void Player_actor_Set_force_shadow_position(Player_actor* player, const xyz_t* pos);
void Player_actor_Set_force_shadow_position_fromWorldPosition(Player_actor* player);
void Player_actor_Set_force_shadow_position_fromAnimePosition(Player_actor* player);
s16 Player_actor_Get_Angle_fromIndex(s32 index);
s32 Player_actor_Get_Index_fromAngle(s16 angle);
s16 Player_actor_Get_Angle_fromDirection(s32 direction);
s32 Player_actor_Get_Direction_fromAngle(s16 angle);
u8 Player_actor_Get_status_for_bee(Player_actor* player);
void Player_actor_Set_status_for_bee(Player_actor* player, u8 status);

// ---- footprints and ripples ----------------------------------------------------------
s32 Player_actor_Check_CommonFootMark_AnimeFrame_fromAnimeIndex(const s16* const* table, const u8* lengths,
                                                                s32 anime, f32 current, f32 speed, f32 end);
s32 Player_actor_Check_RightFootMark_AnimeFrame_fromAnimeIndex(s32 anime, f32 current, f32 speed, f32 end);
s32 Player_actor_Check_LeftFootMark_AnimeFrame_fromAnimeIndex(s32 anime, f32 current, f32 speed, f32 end);
s32 Player_actor_Set_FootMark_MarkOnly(Player_actor* player, Game_play* play, s32 no_print);
u8 Player_actor_CheckAble_FootMark_Sound(Player_actor* player);
void Player_actor_Set_FootMark_Base1(Player_actor* player, Game_play* play, s32 no_print, s32 mute);
void Player_actor_Set_FootMark_Base2(Player_actor* player, Game_play* play, s32 no_print, u16 sound);

// ---- steps of other actions the ground actions call ---------------------------------
// Each decider files its action when its button and target allow and
// returns 1 when it did.
s32 Player_actor_CheckAndRequest_main_axe_all(Player_actor* player, Game_play* play, s32 priority);
s32 Player_actor_CheckAndRequest_main_scoop_all(Player_actor* player, Game_play* play, s32 priority);
// The shared end of an axe or shovel stroke; next_stroke is the tool's own check for another.
void Player_actor_tool_stroke_transitions(Player_actor* player, Game_play* play, s32 end, f32 settle_frame,
                                          s32 (*next_stroke)(Player_actor*, Game_play*, s32));
s32 Player_actor_CheckAndRequest_main_umbrella_all(Player_actor* player, Game_play* play, s32 priority);
s32 Player_actor_CheckAndRequest_main_fan_all(Player_actor* player, Game_play* play, s32 trigger, s32 priority);
s32 Player_actor_CheckAndRequest_main_cracker_all(Player_actor* player, Game_play* play, s32 priority);
s32 Player_actor_CheckAndRequest_main_shake_tree_all(Player_actor* player, Game_play* play);
// ---- tree shaking ---------------------------------------------------------------------
u16 Player_actor_Get_shake_tree_position_and_itemNo(Player_actor* player, xyz_t* pos);
u16 Player_actor_check_fg_little_shake_tree(Player_actor* player, s32* ux, s32* uz, xyz_t* pos);
s32 Player_actor_Check_able_shake_tree_table(Player_actor* player, s32 ux, s32 uz, s32 little, f32 threshold);
s32 Player_actor_Set_shake_tree_table(Player_actor* player, Game_play* play, u16 item, s32 ux, s32 uz, s32 little);
void Player_actor_check_little_shake_tree(Player_actor* player, Game_play* play);
void Player_actor_check_shake_tree_timer(Player_actor* player);
s32 Player_actor_Get_tree_shaken_table_index(Player_actor* player, const xyz_t* pos);
s32 Player_actor_Check_tree_shaken_little(Player_actor* player, const xyz_t* pos);
s32 Player_actor_Check_tree_shaken_big(Player_actor* player, const xyz_t* pos);
s32 Player_actor_Check_tree_shaken(Player_actor* player, const xyz_t* pos);
void Player_actor_Set_EffectBgTree(Game_play* play, u16 item, s32 mode, s32 ux, s32 uz);
s32 Player_actor_Check_BirthBee_common(Player_actor* player, u16 item, s32 ux, s32 uz, s16* yaw);
void Player_actor_sound_tree_touch(const xyz_t* position);
// The background-effect maker the background-effect actor publishes in its clip slot.
typedef void (*Make_EffectBG_proc)(Game_play* play, s32 mode, s32 variant, const xyz_t* pos);
s32 Player_actor_CheckAndRequest_main_pickup_all(Player_actor* player, Game_play* play, s32 trampled);
// The radio exercise: where the music allows it, the sub stick's gestures
// are matched against the moves and start them.
s32 Player_actor_Check_InBlockRadioExercise(Player_actor* player);
s32 Player_actor_Check_AbleRadioExercise(Player_actor* player);
void Player_actor_Set_RadioExerciseCommandRingBuffer(Player_actor* player, u8 command);
void Player_actor_Set_RadioExerciseCommand(Player_actor* player, Game_play* play, s32 force_none);
s32 Player_actor_Check_radio_exercise_command(const Player_actor* player, s32 recognised, f32* wait);
s32 Player_actor_CheckAndRequest_main_radio_exercise_all(Player_actor* player, Game_play* play, s32 no_request);
s32 Player_actor_request_main_radio_exercise_all(Game_play* play, s32 move, s32 priority, f32 speed);
void Player_actor_setup_main_Radio_exercise(Player_actor* player, Game_play* play);
void Player_actor_settle_main_Radio_exercise(Player_actor* player, Game_play* play);
void Player_actor_main_Radio_exercise(Player_actor* player, Game_play* play);
s32 Player_actor_CulcAnimation_Radio_exercise(Player_actor* player, Game_play* play);
void Player_actor_request_proc_index_fromRadio_exercise(Player_actor* player, Game_play* play, s32 ended);
// The moves' gestures (oldest first), continuations, animations and speeds.
constexpr s32 mPlayer_RADIO_EXERCISE_MOVES = 18;
extern const u8* const command_key_p_data[mPlayer_RADIO_EXERCISE_MOVES];
extern const s32 total_command_key_element_data[mPlayer_RADIO_EXERCISE_MOVES];
extern const s32 continue_command_data[mPlayer_RADIO_EXERCISE_MOVES];
extern const s32 anime_index_data[mPlayer_RADIO_EXERCISE_MOVES];
extern const f32 l_radio_exercise_anime_speed[mPlayer_RADIO_EXERCISE_MOVES];
s32 Player_actor_Set_ScrollDemo_forWade(Player_actor* player, Game_play* play, s32 villager_check);
s32 Player_actor_CheckAbleMoveDemoWadeBlock(Player_actor* player);
s32 Player_actor_request_main_demo_wade_all(Game_play* play, s32 direction, s32 priority);
void Player_actor_Init_ScrollDemo_forDemo_wade(Actor* actor);
s32 Player_actor_Set_ScrollDemo_forDemo_wade(Player_actor* player);
void Player_actor_SetEffect_forTakeout_item(Player_actor* player, Game_play* play);
void Player_actor_sound_FootStep1(Player_actor* player, u16 sound);
void Player_actor_sound_FootStep2(Player_actor* player);

// ---- movement and animation base -------------------------------------------------
void Player_actor_setup_main_Base(Player_actor* player, Game_play* play);
void Player_actor_setup_main_Base2(Player_actor* player, Game_play* play, s32 main_index);
void Player_actor_Set_start_refuse(Player_actor* player, Game_play* play);
void Player_actor_Set_address_able_display(Player_actor* player);
void Player_actor_SetupShadow(Player_actor* player);
void Player_actor_SetupSpeedF(Player_actor* player);
void Player_actor_SetupWeight(Player_actor* player);
void Player_actor_Setup_status_for_bee(Player_actor* player);
void Player_actor_Movement_Base(Player_actor* player);
s32 Player_actor_Movement_Base_Braking_common(Player_actor* player, f32 step);
s32 Player_actor_Movement_Base_Braking(Player_actor* player);
void Player_actor_Movement_Base_Stop(Player_actor* player, s32 keep_vertical);
void Player_actor_SetPlayerAngle_forUki(Player_actor* player);
s32 Player_actor_CheckContinueAnimation(Player_actor* player, s32 body_anime, s32 part_anime, f32* body_frame,
                                        f32* part_frame, f32* morph, s32 part_table, s32 enabled);
void Player_actor_DMA_PartTable(Player_actor* player, s32 part_table);
void Player_actor_DMA_Animation(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime);
void Player_actor_InitAnimation_Base1(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime,
                                      f32 body_frame, f32 part_frame, f32 speed, f32 morph, s32 part_table);
void Player_actor_InitAnimation_Base2(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime,
                                      f32 body_frame, f32 part_frame, f32 speed, f32 morph, s32 mode,
                                      s32 part_table);
void Player_actor_InitAnimation_Base3(Player_actor* player, Game_play* play, s32 body_anime, s32 part_anime,
                                      f32 speed, f32 morph, s32 mode, s32 part_table);
s32 Player_actor_CulcAnimation_Base(Player_actor* player);
s32 Player_actor_CulcAnimation_Base2(Player_actor* player, f32* frame_before);
s32 Player_actor_CulcAnimation_Base3(Player_actor* player, f32* frame_before);
s32 Player_actor_Check_AnimationFrame(const cKF_FrameControl* fc, f32 frame);
s32 Player_actor_Check_AnimationFrame_Common(f32 current, f32 speed, f32 end, f32 frame);
s32 Player_actor_Check_AnimationFrame_PerfectEquel(Player_actor* player, f32 frame);
void Player_actor_ct_forCorect(Player_actor* player, Game_play* play);
void Player_actor_dt_forCorect(Player_actor* player, Game_play* play);
void Player_actor_Excute_Corect_forStand(Player_actor* player, Game_play* play);
void Player_actor_Excute_Corect_forBrake(Player_actor* player, Game_play* play);
void Player_actor_Excute_Corect_forOutdoor(Player_actor* player, Game_play* play);
void Player_actor_SetPosition_OBJtoLine_forItem(Player_actor* player, Game_play* play);
s32 Player_actor_Check_OBJtoLine_forItem_axe(Player_actor* player);
s32 Player_actor_Check_OBJtoLine_forItem_net(Player_actor* player, Actor** hit);
f32 Player_actor_Culc_over_speed_normalize_NoneZero(Player_actor* player, const xyz_t* position);
void Player_actor_set_lean_angle(Player_actor* player);
void Player_actor_recover_lean_angle(Player_actor* player);
void Player_actor_DisappearShadow_fromAnimationFrame(Player_actor* player, f32 start, f32 end);
void Player_actor_AppearShadow_fromAnimationFrame(Player_actor* player, f32 length, f32 margin);
void Player_actor_BGcheck_common_type1(Player_actor* player);
void Player_actor_BGcheck_common_type2(Player_actor* player);
void Player_actor_BGcheck_common_type3(Player_actor* player);
void Player_actor_Get_player_move_position(Player_actor* player, xyz_t* out);
void Player_actor_set_eye_PositionAndAngle(Player_actor* player);

// ---- face ----------------------------------------------------------------------------
extern const u8 Player_blink_table[16];
void Player_actor_set_eye_pattern(Player_actor* player, s32 pattern);
void Player_actor_set_mouth_pattern(Player_actor* player, s32 pattern);
void* Player_actor_Get_eye_tex_p(Player_actor* player);
void* Player_actor_Get_mouth_tex_p(Player_actor* player);
void Player_actor_set_eye_pattern_normal(Player_actor* player);
void Player_actor_set_tex_anime_pattern(Player_actor* player);
void Player_actor_SetupTextureAnimation(Player_actor* player);

// ---- controller ----------------------------------------------------------------------
s32 Player_actor_CheckController_forPickup(Game_play* play);
s32 Player_actor_CheckController_forAxe(Game_play* play);
s32 Player_actor_CheckController_forNet(Game_play* play);
s32 Player_actor_CheckController_forRod(Game_play* play);
s32 Player_actor_CheckController_forScoop(Game_play* play);
s32 Player_actor_CheckController_forUmbrella(Game_play* play);
s32 Player_actor_CheckController_forFan(Game_play* play, s32 trigger);
s32 Player_actor_CheckController_forCracker(Game_play* play);
s32 Player_actor_CheckController_forShake_tree(Game_play* play);
s32 Player_actor_CheckController_forDush(void);
f32 Player_actor_CheckController_forStruggle_pitfall(void);
f32 Player_actor_GetController_move_percentX(void);
f32 Player_actor_GetController_move_percentY(void);
f32 Player_actor_GetController_move_percentR(void);
s16 Player_actor_GetController_move_angle(void);
s16 Player_actor_GetController_old_move_angle(void);
f32 Player_actor_GetController_recognize_percentR(void);
f32 Player_actor_GetController_old_recognize_percentR(void);
s16 Player_actor_Get_ControllerAngle(Game* game);
s32 Player_actor_Get_DiffWorldAngleToControllerAngle(Player_actor* player);
s32 Player_actor_CheckController_forRadio_exercise(Game_play* play);
void Player_actor_set_viblation_common1(s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern,
                                        s32 attack_frames, s32 sustain_frames, s32 release_frames);
void Player_actor_set_viblation_Dig_scoop(void);
void Player_actor_set_viblation_Dig_scoop_stump(void);
void Player_actor_set_viblation_Fill_scoop(void);
void Player_actor_set_viblation_Reflect_scoop_hard(void);
void Player_actor_set_viblation_Reflect_scoop_soft(void);
void Player_actor_set_viblation_Swing_net(void);
void Player_actor_set_viblation_Shake_tree(void);
void Player_actor_set_viblation_Axe_hard(void);
void Player_actor_set_viblation_Axe_soft(void);
void Player_actor_set_viblation_Axe_cut(void);
void Player_actor_set_viblation_Tumble(void);
void Player_actor_set_viblation_Remove_grass(void);

// ---- held items ----------------------------------------------------------------------
s32 Player_actor_Get_ItemKind_fromScene(void);
s32 Player_actor_Get_ItemKind_from_submenu(void);
u16 Player_actor_Get_ItemNoSubmenu(void);
void Player_actor_Set_ItemNoSubmenu(u16 item);
s32 Player_actor_Get_ItemKind(Player_actor* player, s32 main_index);
s32 Player_actor_CheckScene_AbleOutItem(s32 scene);
s32 Player_actor_Get_BasicItemMainIndex_fromItemKind(s32 kind);
void Player_actor_Set_now_item_main_index(Player_actor* player, s32 state);
void Player_actor_SetupItem_common(Player_actor* player);
void Player_actor_SetupItemScale(Player_actor* player, Game_play* play);
void Player_actor_SetupItem_Base0(Player_actor* player, s32 body_anime, s32 item_anime, s32* part_anime,
                                  s32* part_table, f32 speed, f32 morph, f32 frame);
s32 Player_actor_SetupItem_Base_windmill(Player_actor* player, s32 kind, s32 prev_kind, s32 body_anime,
                                         s32* part_anime, s32* part_table, f32 morph);
void Player_actor_SetupItem_Base1(Player_actor* player, s32 body_anime, s32* part_anime, s32* part_table, f32 morph);
void Player_actor_SetupItem_Base2(Player_actor* player, s32 kind, s32 item_anime, s32 item_state, s32 flag,
                                  f32 speed, f32 morph);
void Player_actor_SetupItem_Base3(Player_actor* player, s32 body_anime, s32* part_anime, s32* part_table, f32 morph);
void Player_actor_ItemBank_ct(void);
s32 Player_actor_Change_ItemBank(Player_actor* player, s32 shape, s32 anime);
s32 Player_actor_CheckAbleSpeed_forItem(Game_play* play);
void Player_actor_Set_item_matrix_set(Player_actor* player);
void Player_actor_Unset_item_matrix_set(Player_actor* player);
void Player_actor_Reset_Item_net_catch_request_table(Player_actor* player);
s32 Player_actor_Set_Item_net_catch_request_table(Player_actor* player, Game_play* play, Actor* actor, s32 kind,
                                                  const xyz_t* position, f32 radius);
s32 Player_actor_Set_Item_net_catch_request_force(Player_actor* player, Game_play* play, Actor* actor, s32 kind);
f32 Player_actor_Get_Item_net_catch_swing_timer(Player_actor* player, Game_play* play);
void Player_actor_SetActorUki(Player_actor* player, Game_play* play);
void Player_actor_Get_ItemRodTopInitPos(Player_actor* player, xyz_t* out);
void Player_actor_Get_ItemRodVirtualTopPos(Player_actor* player, xyz_t* out);
void Player_actor_putin(s32 slot, u16 item);
void Player_actor_putin_item(s32 slot, u16 item, const xyz_t* position);
void Player_actor_putin_item_layer2(s32 slot, u16 item, const xyz_t* position);
void Player_actor_putin_furniture(Game_play* play, s32 slot, u16 item);
void Player_actor_LoadOrDestruct_Item(Player_actor* player, s32 kind, s32 item_anime, f32 speed, f32 morph,
                                      f32 frame, s32 mode);
void Player_actor_Item_DMA_Data(Player_actor* player, s32 shape, s32 item_anime, s32 mode, f32 speed, f32 morph,
                                f32 frame);
void Player_actor_Item_Setup_main(Player_actor* player, s32 new_index, s32 old_index);
s32 Player_actor_Item_main(Player_actor* player, Game_play* play);
void Player_actor_Item_draw(Player_actor* player, Game_play* play);
s32 Player_actor_Check_ItemAnimationToItemKind(s32 kind, s32 item_anime);
void Player_actor_Item_CulcAnimation_Base(Player_actor* player);
s32 Player_actor_Item_CulcAnimation_Base2(Player_actor* player);
void Player_actor_Item_SetAnimation_Base(Player_actor* player, f32 frame);
void Player_actor_birth_umbrella(Player_actor* player, Game_play* play);
Actor* Player_actor_Get_umbrella_p(Player_actor* player, Game_play* play);
void Player_actor_CorrectSomething_net(Player_actor* player, const xyz_t* position);
void Player_actor_Item_net_dummy_angle(Player_actor* player);
// The per-frame step and the drawing of the items with states of their own (the rod).
s32 Player_actor_Item_main_other(Player_actor* player, Game_play* play, s32 index);
void Player_actor_Item_draw_other(Player_actor* player, Game_play* play, s32 index);
extern const f32 Player_net_bag_fraction;
s32 mPlib_Get_BasicPlayerAnimeIndex_fromItemKind(s32 kind);
s32 mPlib_Get_BasicItemShapeIndex_fromItemKind(s32 kind);
s32 mPlib_Get_BasicItemAnimeIndex_fromItemKind(s32 kind);
void* mPlib_Get_Item_DataPointer(s32 row);
s32 mPlib_Get_Item_DataPointerType(s32 row);

// The held items' data, rows 0-60 of the data table in order: each a model
// (a list with room for mPlayer_ITEM_MODEL_GFX commands; a longer one calls
// into the disc's shared list store), a skeleton or an animation, which the
// disc fills. MODEL, SKELETON and ANIME each take a name.
#define mPlayer_ITEM_MODEL_GFX 32
#define mPlayer_ITEM_DATA(MODEL, SKELETON, ANIME)                                                               \
    MODEL(tol_axe_1_model) MODEL(tol_axe_1_b_model) MODEL(tol_axe_1_c_model) MODEL(tol_axe_2_model)              \
    SKELETON(cKF_bs_r_tol_net_1) SKELETON(cKF_bs_r_tol_net_2)                                                   \
    ANIME(cKF_ba_r_tol_net_1_get_m1) ANIME(cKF_ba_r_tol_net_1_net_swing1) ANIME(cKF_ba_r_tol_net_1_kamae_main_m1) \
    ANIME(cKF_ba_r_tol_net_1_kokeru_getup_n1) ANIME(cKF_ba_r_tol_net_1_kokeru_n1)                               \
    ANIME(cKF_ba_r_tol_net_1_swing_wait1) ANIME(cKF_ba_r_tol_net_1_yatta_m1)                                    \
    SKELETON(cKF_bs_r_tol_sao_1) SKELETON(cKF_bs_r_tol_sao_2)                                                   \
    ANIME(cKF_ba_r_tol_sao_1_sao_get_t1) ANIME(cKF_ba_r_tol_sao_1_sao_move1) ANIME(cKF_ba_r_tol_sao_1_sao_sinari1) \
    ANIME(cKF_ba_r_tol_sao_1_sao_swing1) ANIME(cKF_ba_r_tol_sao_1_sao_wait1)                                    \
    ANIME(cKF_ba_r_tol_sao_1_not_sao_swing1)                                                                    \
    MODEL(tol_scoop_1_model) MODEL(tol_scoop_2_model)                                                           \
    SKELETON(cKF_bs_r_tol_balloon1) SKELETON(cKF_bs_r_tol_balloon2) SKELETON(cKF_bs_r_tol_balloon3)             \
    SKELETON(cKF_bs_r_tol_balloon4) SKELETON(cKF_bs_r_tol_balloon5) SKELETON(cKF_bs_r_tol_balloon6)             \
    SKELETON(cKF_bs_r_tol_balloon7) SKELETON(cKF_bs_r_tol_balloon8)                                             \
    ANIME(cKF_ba_r_tol_balloon1_wait) ANIME(cKF_ba_r_tol_balloon1_gyaza1)                                       \
    SKELETON(cKF_bs_r_tol_kaza1) SKELETON(cKF_bs_r_tol_kaza2) SKELETON(cKF_bs_r_tol_kaza3)                      \
    SKELETON(cKF_bs_r_tol_kaza4) SKELETON(cKF_bs_r_tol_kaza5) SKELETON(cKF_bs_r_tol_kaza6)                      \
    SKELETON(cKF_bs_r_tol_kaza7) SKELETON(cKF_bs_r_tol_kaza8)                                                   \
    ANIME(cKF_ba_r_tol_kaza1_wait)                                                                              \
    MODEL(tol_fan1_model) MODEL(tol_fan2_model) MODEL(tol_fan3_model) MODEL(tol_fan4_model)                      \
    MODEL(tol_fan5_model) MODEL(tol_fan6_model) MODEL(tol_fan7_model) MODEL(tol_fan8_model)                      \
    MODEL(tol_cracker_1_modelT)                                                                                 \
    MODEL(tol_flower01_model) MODEL(tol_flower02_model) MODEL(tol_flower03_model) MODEL(tol_flower04_model)      \
    MODEL(tol_flower05_model) MODEL(tol_flower06_model) MODEL(tol_flower07_model) MODEL(tol_flower08_model)      \
    MODEL(tol_flower09_model) MODEL(tol_flower10_model)
#define mPlayer_ITEM_EXTERN_MODEL(name) extern Gfx name[mPlayer_ITEM_MODEL_GFX];
#define mPlayer_ITEM_EXTERN_SKELETON(name) extern cKF_Skeleton_R name;
#define mPlayer_ITEM_EXTERN_ANIME(name) extern cKF_Animation_R name;
mPlayer_ITEM_DATA(mPlayer_ITEM_EXTERN_MODEL, mPlayer_ITEM_EXTERN_SKELETON, mPlayer_ITEM_EXTERN_ANIME)
// The car wash's sponge, drawn at the hand while the hand is empty.
mPlayer_ITEM_EXTERN_MODEL(tol_sponge_1_model)
#undef mPlayer_ITEM_EXTERN_ANIME
#undef mPlayer_ITEM_EXTERN_SKELETON
#undef mPlayer_ITEM_EXTERN_MODEL

// The tools manager's and the hand-over item's clips are their owners'
// (actor/field_actors/); the shop goods' clip is in actor/structures/ac_shop_goods.h.
// The umbrella actor is the prop's own record (actor/props/ac_t_umbrella.h);
// the fishing float is in actor/field_actors/ac_uki.h; the ball and the
// snowball a tool strikes are in actor/field_actors/ac_ball.h and ac_snowman.h.
// The table structure's clip: its search answers the table item when the
// player looks at the table top within reach, and where that top is.
struct Htable_clip {
    u16 (*search_pickup_item)(Game_play* play);
    xyz_t top_pos;
    s32 countdown;  // set to 2 by a picking-up player; the table clears its top at 1
};
static_assert(sizeof(Htable_clip) == 24, "the table clip is 24 bytes");
#define CLIP_HTABLE 11

// ---- the hand-over item -------------------------------------------------------------
void Player_actor_Birth_TradingItem(Player_actor* player, u16 item, s32 kind, s32 value);
s32 Player_actor_Check_TradingItemMode(s32 mode);
void Player_actor_CHange_TradingItemMode(Player_actor* player, s32 mode);
void Player_actor_Change_ItemParent(Actor* actor, Game_play* play);
s32 Player_actor_Check_ItemParent(Actor* actor);

// ---- drawing -----------------------------------------------------------------------
extern const s32 Player_color_data[12];
// The item in the player's hands during a pick-up or the shovel's dig, as
// the player draws it: item, scale, where it is, and (a pick-up's jump) the
// item layer and whether a unit's turn applies. 0 when nothing is shown.
struct Player_carried_item {
    u16 item;
    f32 scale;
    const xyz_t* pos;
    s32 layer;
    bool unit;
};
s32 Player_actor_carried_item(const Player_actor* player, Player_carried_item* out);
void Player_actor_draw_Normal(Player_actor* player, Game_play* play);
void Player_actor_Culc_flash_fog(Player_actor* player, Game_play* play, u8 rgb[3], s32* near, s32* far);
int Player_actor_draw_Before(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                             s_xyz* rotation, xyz_t* translation);
void Player_actor_draw_After(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                             s_xyz* rotation, xyz_t* translation);
void Player_actor_draw_After_Culc_FootMarkPos(xyz_t* position, s_xyz* angle);

// ---- the player steps built later, neutral until then ----------------------------
s32 Player_actor_CheckAndRequest_ItemInOut(Player_actor* player, Game_play* play, s32 main_index);
s32 Player_actor_CheckAndRequest_KnockDoor(Player_actor* player, Game_play* play, s32 main_index);
void Player_actor_Set_bgm_volume(Player_actor* player, s32 main_index);
void Player_actor_SetFootMark_for_settle_main(Player_actor* player, Game_play* play);
s32 Player_actor_check_request_change_item(Game_play* play);
void Player_actor_Reset_excute_cancel_wade(Player_actor* player, Game_play* play);
void Player_actor_Set_OldAngle(Player_actor* player);
void Player_actor_Culc_player_frame_counter(Player_actor* player);
void Player_actor_Check_player_sunburn_for_ct(Player_actor* player, Game_play* play);
void Player_actor_Check_player_sunburn_for_dt(Player_actor* player, Game_play* play);
void Player_actor_Check_player_sunburn(Player_actor* player, Game_play* play);
void Player_actor_Check_player_sunburn_for_main(Player_actor* player, Game_play* play);
void Player_actor_Check_player_sunburn_SaveData(struct Private_info* priv);
void Player_actor_Check_player_sunburn_ChangeDay(Player_actor* player);
void Player_actor_Check_player_sunburn_rankdown_interval(Player_actor* player);
void Player_actor_Check_player_sunburn_rankdown(Player_actor* player);
void Player_actor_Check_player_sunburn_rankup(Player_actor* player);
void Player_actor_Check_player_change_color_for_main(Player_actor* player, Game_play* play);
void Player_actor_Reset_item_net_catch_correct_pos(Player_actor* player);
void Player_actor_sound_SetStatus(Player_actor* player, Game_play* play);
void Player_actor_Set_Indoor_Camera_Index(Player_actor* player, Game_play* play);
void Player_actor_sound_camera_move1(void);
void Player_actor_sound_camera_move2(void);
void Player_actor_check_forward(Player_actor* player, Game_play* play);
void Player_actor_SeamlessBlockChange(Player_actor* player, Game_play* play);
void Player_actor_Check_tree_shake(Player_actor* player, Game_play* play);
void Player_actor_Set_ripple(Player_actor* player, Game_play* play);
void Player_actor_Set_old_sound_frame_counter(Player_actor* player);
void Player_actor_Reset_bee_chase(Player_actor* player);
void Player_actor_Reinput_force_position_angle(Player_actor* player, Game_play* play);
void Player_actor_CorrectWadeBlockBorder(Player_actor* player);
void Player_actor_ResetCameraPos_Intro(Player_actor* player, Game_play* play);

// ---- the net ------------------------------------------------------------------------
s32 Player_actor_request_main_slip_net(Game_play* play, s32 priority);
s32 Player_actor_request_main_ready_net(Game_play* play, s32 priority);
s32 Player_actor_request_main_ready_walk_net(Game_play* play, s32 priority);
s32 Player_actor_request_main_swing_net(Game_play* play, s32 priority);
s32 Player_actor_request_main_stop_net(Game_play* play, s32 priority);
s32 Player_actor_request_main_pull_net(Game_play* play, s32 priority);
s32 Player_actor_request_main_notice_net(Game_play* play, s32 completes, s32 priority);
s32 Player_actor_request_main_putaway_net(Game_play* play, s32 keep, s32 priority);
s32 Player_actor_Get_mushi_msg_num(s32 kind);
void Player_actor_Pull_net_demo_ct(Actor* actor);
#define PLAYER_ACTION(name)                                                  \
    void Player_actor_setup_main_##name(Player_actor* player, Game_play* play); \
    void Player_actor_main_##name(Player_actor* player, Game_play* play)
#define PLAYER_SETTLE(name) void Player_actor_settle_main_##name(Player_actor* player, Game_play* play)
PLAYER_ACTION(Slip_net);
PLAYER_SETTLE(Slip_net);
PLAYER_ACTION(Ready_net);
PLAYER_ACTION(Ready_walk_net);
PLAYER_ACTION(Swing_net);
PLAYER_SETTLE(Swing_net);
PLAYER_ACTION(Stop_net);
PLAYER_ACTION(Pull_net);
PLAYER_ACTION(Notice_net);
PLAYER_SETTLE(Notice_net);
PLAYER_ACTION(Putaway_net);

// ---- letting creatures go -------------------------------------------------------------
s32 Player_actor_request_main_release_creature_all(Game_play* play, s32 kind, s32 golden, const u8* record,
                                                   Actor* creature, s32 priority);
void Player_actor_request_main_release_creature_from_submenu(Player_actor* player, Game_play* play);
PLAYER_ACTION(Release_creature);
PLAYER_SETTLE(Release_creature);

// ---- the axe strokes and the fright ----------------------------------------------------
s32 Player_actor_request_main_swing_axe_all(Game_play* play, const xyz_t* pos, u16 item, u16 axe, s32 ux, s32 uz,
                                            s32 priority);
s32 Player_actor_request_main_air_axe_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_reflect_axe_all(Game_play* play, const xyz_t* pos, u16 item, u16 axe, Actor* struck,
                                              s32 priority);
s32 Player_actor_request_main_broken_axe_type_swing(Game_play* play, const xyz_t* pos, u16 item, s32 ux, s32 uz,
                                                    s32 priority);
s32 Player_actor_request_main_broken_axe_type_reflect(Game_play* play, const xyz_t* pos, u16 item, Actor* struck,
                                                      s32 priority);
void Player_actor_Broken_axe_demo_ct(Actor* actor);
PLAYER_ACTION(Swing_axe);
PLAYER_ACTION(Air_axe);
PLAYER_ACTION(Reflect_axe);
PLAYER_SETTLE(Reflect_axe);
PLAYER_ACTION(Broken_axe);
PLAYER_SETTLE(Broken_axe);
s32 Player_actor_request_main_shock_all(Game_play* play, s16 angle, s32 bee, s32 quiet, s32 priority, f32 delay);
s32 Player_actor_request_main_shock_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
PLAYER_ACTION(Shock);

// ---- tumble, sharp turn and fall ----------------------------------------------------------
s32 Player_actor_request_main_tumble(Game_play* play, s32 priority);
s32 Player_actor_request_main_tumble_getup(Game_play* play, s32 priority);
s32 Player_actor_request_main_turn_dash(Game_play* play, s16 target, s32 priority);
s32 Player_actor_request_main_turn_dash_all(Game_play* play, s16 target, s32 priority);
s32 Player_actor_request_main_fall_all(Game_play* play, s32 flags, s32 priority, f32 morph);
PLAYER_ACTION(Tumble);
PLAYER_ACTION(Tumble_getup);
PLAYER_ACTION(Turn_dash);
PLAYER_SETTLE(Turn_dash);
PLAYER_ACTION(Fall);
PLAYER_SETTLE(Shock);

// ---- shaking a tree ----------------------------------------------------------------------
s32 Player_actor_request_main_shake_tree_all(Game_play* play, const xyz_t* pos, u16 item, s32 ux, s32 uz,
                                             s32 priority);
PLAYER_ACTION(Shake_tree);

// ---- the shovel ---------------------------------------------------------------------------
s32 Player_actor_request_main_dig_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 priority);
s32 Player_actor_request_main_fill_scoop_all(Game_play* play, const xyz_t* pos, s32 priority);
s32 Player_actor_request_main_reflect_scoop_all(Game_play* play, const xyz_t* pos, u16 item, Actor* struck,
                                                s32 priority);
s32 Player_actor_request_main_air_scoop_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_get_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 priority);
s32 Player_actor_request_main_putaway_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 keep,
                                                s32 priority);
s32 Player_actor_request_main_putin_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 golden_demo,
                                              s32 priority);
void Player_actor_request_main_putin_scoop_from_submenu(Player_actor* player, Game_play* play);
void Player_actor_Get_scoop_demo_ct(Actor* actor);
PLAYER_ACTION(Dig_scoop);
PLAYER_ACTION(Fill_scoop);
PLAYER_ACTION(Reflect_scoop);
PLAYER_SETTLE(Reflect_scoop);
PLAYER_ACTION(Air_scoop);
PLAYER_ACTION(Get_scoop);
PLAYER_SETTLE(Get_scoop);
PLAYER_ACTION(Putaway_scoop);
PLAYER_ACTION(Putin_scoop);

// ---- doors, the scene's seams, knocking and the lighthouse switch -------------------
s32 Player_actor_request_main_door(Game_play* play, const xyz_t* pos, s16 angle, s32 anime_flag, Door_data* label,
                                   s32 priority);
s32 Player_actor_request_main_outdoor(Game_play* play, s32 a, s32 b, s32 priority);
s32 Player_actor_request_main_invade(Game_play* play, s32 priority);
s32 Player_actor_request_main_invade_all(Game_play* play, s32 priority);
s32 Player_actor_request_main_knock_door(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
s32 Player_actor_request_main_switch_on_lighthouse_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority);
// The library's slots for them: the entry's values as it passes them.
s32 Player_actor_request_main_invade_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_door_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_outdoor_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
s32 Player_actor_request_main_lighthouse_slot(Game_play* play, const Player_request_pass* pass, s32 priority);
PLAYER_ACTION(Door);
PLAYER_ACTION(Outdoor);
PLAYER_SETTLE(Outdoor);
PLAYER_ACTION(Invade);
PLAYER_ACTION(Knock_door);
PLAYER_SETTLE(Knock_door);
PLAYER_ACTION(Switch_on_lighthouse);
PLAYER_SETTLE(Switch_on_lighthouse);
// ---- the rod -------------------------------------------------------------------------
s32 Player_actor_request_main_ready_rod(Game_play* play, s32 priority);
s32 Player_actor_request_main_cast_rod(Game_play* play, const xyz_t* target, s32 priority);
s32 Player_actor_request_main_air_rod(Game_play* play, s32 priority);
s32 Player_actor_request_main_relax_rod(Game_play* play, s32 priority);
s32 Player_actor_request_main_collect_rod(Game_play* play, s32 priority);
s32 Player_actor_request_main_vib_rod(Game_play* play, s32 priority);
s32 Player_actor_request_main_fly_rod(Game_play* play, s32 priority);
s32 Player_actor_request_main_notice_rod(Game_play* play, s16 angle, s32 priority);
s32 Player_actor_request_main_putaway_rod(Game_play* play, s16 angle, s32 keep, s32 priority);
s32 Player_actor_Get_sakana_msg_num(s32 kind);
void Player_actor_Notice_rod_demo_ct(Actor* actor);
PLAYER_ACTION(Ready_rod);
PLAYER_ACTION(Cast_rod);
PLAYER_ACTION(Air_rod);
PLAYER_ACTION(Relax_rod);
PLAYER_ACTION(Collect_rod);
PLAYER_SETTLE(Collect_rod);
PLAYER_ACTION(Vib_rod);
PLAYER_ACTION(Fly_rod);
PLAYER_SETTLE(Fly_rod);
PLAYER_ACTION(Notice_rod);
PLAYER_SETTLE(Notice_rod);
PLAYER_ACTION(Putaway_rod);
// The held rod's states (item main indexes 11-19): each sends the float its
// command and the points it needs and returns what the rod actions read.
s32 Player_actor_Item_main_rod_normal(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_ready(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_cast(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_air(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_relax(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_collect(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_vib(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_fly(Player_actor* player, Game_play* play);
s32 Player_actor_Item_main_rod_putaway(Player_actor* player, Game_play* play);
void Player_actor_Item_Set_Command_forUki(Player_actor* player, s32 command);
void Player_actor_Item_Set_RightHandPos_forUki(Player_actor* player, s32 main_index);
void Player_actor_Item_Set_LeftHandPos_forUki(Player_actor* player, s32 main_index);
void Player_actor_Item_Set_PosSpeed_forUki(Player_actor* player);
void Player_actor_Item_Set_AngleSpeedY_forUki(Player_actor* player);
void Player_actor_Item_Set_RodTopPos_forUki(Player_actor* player);
void Player_actor_Item_Set_Scale_forUki_normal(Player_actor* player, Game_play* play);
void Player_actor_Item_Set_CastGoalPoint_forUki_cast(Player_actor* player, s32 main_index);
void Player_actor_Item_Set_GyoeiScale_forUki_putaway(Player_actor* player, s32 main_index);
void Player_actor_Item_draw_rod(Player_actor* player, Game_play* play);

// Counts up while the player's move runs.
extern s32 pc_mp_fx_player;
