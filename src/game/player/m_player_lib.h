// The player library: how the rest of the game asks the player for an action
// (requests with the priority the caller is entitled to), asks what it is
// doing, leaves the submenu's orders, and finds the player's textures.
// Every entry answers 0 (and does nothing) while no player record exists.
#pragma once
#include "pc_types.h"
#include "graphics/c_keyframe.h"
#include "services/m_lib_types.h"
#include "camera_events/demo_neighbours.h"

// The declarations below use these types through pointers only, so naming them is enough and an
// includer does not pull in their definitions. Code that reads a member still has to include the
// header that defines the type.
struct Actor;
struct Game;
struct Game_play;
struct Player_actor;
struct Private_info;
struct cKF_Skeleton_R;
struct cKF_Animation_R;

// The submenu's order to the player.
struct Player_change_data {
    // Two 4-byte words come first, so param starts at offset 8. It is raw bytes: the compiler
    // checks neither the type nor the size of what is put there, so a payload must fit in 72 bytes
    // and be read back with the layout it was written in.
    s32 main_index;
    s32 order_set;
    u8 param[72];
};
// 4 + 4 + 72 = 80, with no padding. Adding or widening a field has to be paid for out of param, or
// the build stops here.
static_assert(sizeof(Player_change_data) == 80, "the submenu's order is 80 bytes");

// The recorded controller of the title demo: the stick as the pad code
// processes it, the two buttons and the held item.
struct mPlib_controller_data {
    // The field order matters to the size: each s16 angle is followed by a float, so two bytes of
    // padding go in after it. Three floats and angle therefore take 16 bytes, not 14.
    f32 x, y, magnitude;
    s16 angle;
    f32 last_x, last_y, last_magnitude;
    s16 last_angle;
    f32 x2, y2, magnitude2;
    f32 last_x2, last_y2, last_magnitude2;
    u8 btn1_trigger;
    u8 btn1_held;
    u8 btn2_trigger;
    u8 btn2_held;
    u16 item;
};
// The record already fills the limit: 16 bytes up to angle, 16 more up to last_angle, 24 for the
// six floats of the second set, 4 for the buttons and 2 for item make 62, which rounds up to 64
// for float alignment. Only one more 2-byte value fits, after item.
static_assert(sizeof(mPlib_controller_data) <= 64, "the title demo's controller record fits its 64 bytes");

// Player access.
Actor* get_player_actor_withoutCheck(Game_play* play);
s32 mPlib_check_DynamicLinkFile_m_player(void);
// This takes the play scene from the caller, while mPlib_get_player_actor_main_index finds the
// live one itself. One answers for the requested action and the other for the current one, so the
// two can differ while a request is pending.
s32 mPlib_get_player_actor_request_main_index(Game_play* play);
s32 mPlib_get_player_actor_main_index(void);  // of the live play scene

// Requests.
void mPlib_request_main_invade_type1(Game_play* play);
void mPlib_request_main_refuse_type1(Game_play* play);
void mPlib_request_main_wait_type3(Game_play* play);
// The tool passed here is also the argument of mPlib_Check_golden_item_get_demo_end, so the caller
// must keep it to ask later whether this scene has ended.
void mPlib_request_main_demo_get_golden_item2_type1(Game_play* play, s32 tool);
s32 mPlib_request_main_hold_type1(Game_play* play, s32 value, s32 direction, const xyz_t* pos);
void mPlib_request_main_recieve_wait_type1(Game_play* play, u16 item, s32 value);
// 1 when the player takes the request.
s32 mPlib_request_main_give_type1(Game_play* play, u16 item, s32 a, s32 b, s32 c);
void mPlib_request_main_sitdown_type1(Game_play* play, s32 direction, const xyz_t* pos, s32 value);
s32 mPlib_request_main_close_furniture_type1(Game_play* play);
void mPlib_request_main_lie_bed_type1(Game_play* play, s32 direction_code, const xyz_t* pos, s32 a, s32 b);
void mPlib_request_main_hide_type1(Game_play* play);
void mPlib_request_main_groundhog_type1(Game_play* play);
s32 mPlib_request_main_door_type1(Game_play* play, const xyz_t* pos, s16 angle, s32 value, void* label);
// Same parameters as type1 but no result, so exchanging one for the other compiles as long as the
// result is unused, and the caller then loses its only direct answer.
void mPlib_request_main_door_type2(Game_play* play, const xyz_t* pos, s16 angle, s32 value, void* label);
void mPlib_request_main_outdoor_type1(Game_play* play, s32 a, s32 b);
void mPlib_request_main_wash_car_type1(Game_play* play, const xyz_t* pos1, const xyz_t* pos2, s16 angle,
                                       Actor* actor);
void mPlib_request_main_rotate_octagon_type1(Game_play* play, const xyz_t* pos, s16 angle);
void mPlib_request_main_throw_money_type1(Game_play* play, const xyz_t* pos, s16 angle);
void mPlib_request_main_pray_type1(Game_play* play, const xyz_t* pos, s16 angle);
void mPlib_request_main_mail_jump_type1(Game_play* play, const xyz_t* pos, s16 angle);
void mPlib_request_main_stung_bee_type1(Game_play* play);
void mPlib_request_main_stung_mosquito_type1(Actor* mosquito);
void mPlib_request_main_switch_on_lighthouse_type1(Game_play* play, const xyz_t* pos, s16 angle);
// Only x and z are passed, so the caller has no say over the height, whereas the matching request
// for getting off takes a whole position. Neither takes a play scene.
void mPlib_request_main_demo_geton_boat_type1(s16 angle, f32 x, f32 z);
void mPlib_request_main_demo_getoff_boat_standup_type1(const xyz_t* pos, s16 angle);
void mPlib_request_main_shock_type1(Game_play* play, s16 a, s32 b, f32 c);
void mPlib_request_main_change_cloth_forNPC_type1(Game_play* play, u16 cloth_item, u16 value, s32 value2);
// The snowball hands itself over here, and can later pass the same pointer to
// mPlib_Check_Label_main_push_snowball to learn whether it is the one being pushed.
void mPlib_request_main_push_snowball_type1(Game_play* play, Actor* snowball);
s32 mPlib_request_main_push_snowball_end_type1(Game_play* play);
// label identifies who asked for the wait. mPlib_check_label_player_demo_wait takes a void*, so
// the same Actor pointer can be passed there without a cast.
void mPlib_request_main_demo_wait_type1(Game_play* play, s32 value, Actor* label);
// The goal is a point on the ground plane, with no height. mPlib_Set_goal_player_demo_walk takes
// the same three values, in the same order, without making a new request.
void mPlib_request_main_demo_walk_type1(Game_play* play, s32 value, f32 goal_x, f32 goal_z, f32 speed);
void mPlib_request_main_demo_geton_train_type1(Game_play* play, const xyz_t* pos);
void mPlib_request_main_demo_getoff_train_type1(Game_play* play);
void mPlib_request_main_demo_standing_train_type1(Game_play* play);

// The submenu's orders.
void mPlib_request_main_give_from_submenu(u16 item, s32 mode, s32 present, s32 value);
void mPlib_request_main_putin_scoop_from_submenu(const xyz_t* pos, u16 item, s32 value);
void mPlib_request_main_release_creature_gyoei_from_submenu(u16 item, u16 value, s32 value2);
// The insect is an s32, while the fish and balloon orders take a u16 item number. An item number
// would convert silently here, so the compiler does not catch a mix-up.
void mPlib_request_main_release_creature_insect_from_submenu(s32 insect, s32 value);
void mPlib_request_main_release_creature_balloon_from_submenu(u16 item, s32 value);
void mPlib_request_main_wait_from_submenu(void);
void mPlib_request_main_demo_get_golden_item_from_submenu(void);
void mPlib_request_main_mail_land_from_submenu(void);
void mPlib_request_main_demo_wait_from_submenu(Actor* label);
// The pointer is writable and comes without an index, so the interface offers one record, not a
// queue of orders. mPlib_Clear_change_data_from_submenu empties it, and anything still needed from
// param must be copied out before that.
Player_change_data* mPlib_Get_change_data_from_submenu_p(void);
void mPlib_Clear_change_data_from_submenu(void);
s32 mPlib_Check_SetOrderSubmenu(void);

// Priority tests and raises.
s32 mPlib_check_request_main_speak_type1_priority(Game* game);
s32 mPlib_check_request_main_door_type1_priority(Game_play* play);
s32 mPlib_check_request_main_door_type2_priority(Game_play* play);
s32 mPlib_check_request_main_wade_priority(Game_play* play);
s32 mPlib_check_request_main_demo_wade_priority(Game_play* play);
s32 mPlib_check_request_main_demo_geton_boat_wade_priority(Game_play* play);
s32 mPlib_check_request_main_outdoor_priority(Game_play* play);
s32 mPlib_check_priority_event_type1(Game_play* play);
// The general form takes the priority as a number, while the named forms below it fix the case and
// leave the caller nothing to choose.
s32 mPlib_strength_request_main_index_priority(Game_play* play, s32 priority);
s32 mPlib_strength_request_main_wade_priority(Game_play* play);
s32 mPlib_strength_request_main_demo_wade_priority(Game_play* play);
s32 mPlib_strength_request_main_wade_snowball_priority(Game_play* play);
s32 mPlib_strength_request_main_demo_geton_boat_wade_priority(Game_play* play);
s32 mPlib_strength_request_main_door_priority(Game_play* play);

// Ability tests.
s32 mPlib_check_request_change_item(void);
s32 mPlib_CheckScene_AbleSubmenu(void);
s32 mPlib_able_submenu_type1(Game_play* play);
s32 mPlib_Check_able_shutter(Game_play* play);
s32 mPlib_able_shutter_type1(Game_play* play);
// The four warp calls take no argument that tells one request from another, so request, cancel and
// check all concern the same warp, and two events cannot each hold their own.
s32 mPlib_able_player_warp_forEvent(void);
s32 mPlib_request_player_warp_forEvent(void);
s32 mPlib_cancel_player_warp_forEvent(void);
s32 mPlib_check_player_warp_forEvent(void);
s32 mPlib_able_birth_bee(void);
s32 mPlib_Check_scene_able_change_camera_pos(void);
s32 mPlib_check_able_change_camera_normal_index(f32 speed);
s32 mPlib_Get_address_able_display(void);

// Action classification.
s32 mPlib_check_player_actor_main_index_Furniture_Move(Game_play* play);
s32 mPlib_check_player_actor_main_index_RecieveMove(Game_play* play);
s32 mPlib_check_player_actor_main_index_Pitfall(Game_play* play);
s32 mPlib_check_player_actor_main_index_OutDoorMove(Game_play* play);
s32 mPlib_check_player_actor_main_index_OutDoorMove2(Game_play* play);
s32 mPlib_check_player_actor_main_index_AllWade(Game_play* play);
s32 mPlib_check_player_actor_main_index_catch_insect(Game_play* play);
s32 mPlib_check_player_actor_main_index_catch_fish(Game_play* play);
s32 mPlib_check_player_actor_start_switch_on_lighthouse(Game_play* play);
s32 mPlib_check_player_outdoor_start(Game_play* play);
s32 mPlib_check_label_player_demo_wait(Game_play* play, void* label);
s32 mPlib_check_player_open_umbrella(Game_play* play);
s32 mPlib_Check_CorrectPlayerPos_forEvent(void);
s32 mPlib_Check_UKI_COMEBACK_STATUS(void);

// Forwarders to the player's query entries.
s32 mPlib_Check_HitAxe(xyz_t* pos);
s32 mPlib_Check_VibUnit_OneFrame(const xyz_t* pos);
s32 mPlib_Check_StopNet(xyz_t* pos);
Actor* mPlib_Get_item_net_catch_label(void);
s32 mPlib_Change_item_net_catch_label(Actor* actor, s32 kind);
s32 mPlib_Check_HitScoop(xyz_t* pos);
s32 mPlib_Check_DigScoop(xyz_t* pos);
s32 mPlib_Check_reflect(Game_play* play, xyz_t* pos);
s32 mPlib_Check_tree_shaken(const xyz_t* tree);
s32 mPlib_Check_tree_shaken_little(const xyz_t* tree);
s32 mPlib_Check_tree_shaken_big(const xyz_t* tree);
s32 mPlib_Get_status_for_bee(void);
s32 mPlib_Check_end_stung_bee(void);
s32 mPlib_Check_stung_mosquito(Actor* actor);
// The snowball's questions: whether it is the pushed or the carried one,
// its say over the pushing player, the crossing with it and its place there.
s32 mPlib_Check_Label_main_push_snowball(Actor* actor);
s32 mPlib_SetParam_for_push_snowball(const xyz_t* pos, s16 angle, f32 speed);
s32 mPlib_Set_ScrollDemo_forWade_snowball(s32 direction, const xyz_t* pos);
s32 mPlib_Check_Label_main_wade_snowball(Actor* actor);
s32 mPlib_GetSnowballPos_forWadeSnowball(xyz_t* pos);
s32 mPlib_CheckCondition_forWadeSnowball(const xyz_t* pos, s16 angle);
s32 mPlib_Check_RotateOctagon(Game_play* play);
// The result is unsigned, so it cannot carry a -1 for failure; with no player the answer is 0.
u16 mPlib_Get_itemNo_forWindow(void);

// Setters and small state.
void mPlib_Set_able_force_speak_label(Actor* actor);
void mPlib_Reset_able_force_speak_label(void);
void mPlib_Set_unable_wade(s32 flag);
// The flag is negative: 0 means wading is not forbidden. The answer without a player is also 0, so
// it looks the same as permission.
s32 mPlib_Get_unable_wade(void);
void mPlib_Set_seamless_wade_frame(s32 frame);
s32 mPlib_Get_seamless_wade_frame(void);
s32 mPlib_Get_end_player_pos(xyz_t* pos);
void mPlib_Set_goal_player_demo_walk(f32 x, f32 z, f32 speed);
// There is no result to test, and without a player nothing is done, so give all three variables a
// value before the call.
void mPlib_Get_goal_player_demo_walk(f32* x, f32* z, f32* speed);
void mPlib_Set_continue_player_after_demo_walk(s32 flag);
s32 mPlib_Get_continue_player_after_demo_walk(void);
void mPlib_Set_end_player_demo_walk(s32 flag);
s32 mPlib_Get_end_player_demo_walk(void);
s32 mPlib_Set_EndWashCar(void);
s32 mPlib_Set_AnimeSpeedWashCar(f32 speed);
s32 mPlib_Check_now_handin_item_kind(void);
s32 mPlib_Check_now_handin_item(void);
void mPlib_Set_able_hand_all_item_in_demo(s32 flag);
void mPlib_Set_crash_snowball_for_wade(s32 value);
void mPlib_Set_boat_angleZ(s16 angle);
void mPlib_Set_change_color_request(void);
s32 mPlib_Change_main_talk_data_talk_actor_p(Actor* actor);
s32 mPlib_CheckButtonOnly_forDush(void);
s32 mPlib_Check_golden_item_get_demo_end(s32 tool);
mPlib_controller_data* mPlib_Get_controller_data_for_title_demo_p(void);
void mPlib_Clear_controller_data_for_title_demo(void);
// Each button arrives as one value, although the record has both a trigger and a held byte for it,
// and the stick arrives as x and y only. The held item is not among the arguments, so a full
// record also needs mPlib_SetData2_controller_data_for_title_demo.
void mPlib_SetData1_controller_data_for_title_demo(s32 button1, s32 button2, f32 stick_x, f32 stick_y);
void mPlib_SetData2_controller_data_for_title_demo(u16 item);
s32 mPlib_Set_ItemFlowerPalletFromItemKind(Game_play* play, s32 kind);
s32 mPlib_Set_ItemFlowerPalletFromItemNo(Game_play* play, u16 item);

// ---- model data, textures, cloth and face --------------------------------------------
extern s32 Player_Tex_bank_ID[2];
extern s32 Player_Pallet_bank_ID[2];
// The face has one texture bank but two palette banks. An index that is good for
// Player_face_pallet_bank_ID must not be used to pick a texture ID.
extern s32 Player_face_tex_bank_ID;
extern s32 Player_face_pallet_bank_ID[2];
extern s32 Player_bank_ID_Index;
extern s32 Player_face_bank_ID_Index;
void mPlib_Object_Exchange_keep_new_PlayerMdl(Game_play* play);
void mPlib_Object_Exchange_keep_new_PlayerTex(Game_play* play, s32 bank, s32 part);
void mPlib_Object_Exchange_keep_new_PlayerPallet(Game_play* play, s32 bank, s32 part);
void mPlib_Object_Exchange_keep_new_PlayerFaceTex(Game_play* play);
void mPlib_Object_Exchange_keep_new_PlayerFacePallet(Game_play* play, s32 bank, s32 part);
void mPlib_Object_Exchange_keep_Player_dt(void);
// size counts bytes, as source has no element type. from_aram tells how source is to be read, so
// the two must be chosen together.
s32 mPlib_Object_Exchange_keep_new_fill(Game_play* play, s16 id, const void* source, u32 size, s32 from_aram);
u8* mPlib_get_player_tex_p(Game_play* play);
u8* mPlib_get_player_pallet_p(Game_play* play);
u8* mPlib_get_player_face_p(Game_play* play);
u8* mPlib_get_player_face_pallet_p(Game_play* play);
u8* mPlib_Get_eye_tex_p(s32 pattern);
u8* mPlib_Get_mouth_tex_p(s32 pattern);
// The ROM getters return a u32 number, not a pointer, so the result cannot be dereferenced as it
// stands. The u8* getters above are the ones that give texture bytes to read.
u32 mPlib_Get_PlayerTexRom_p(s32 cloth);
u32 mPlib_Get_PlayerPalletRom_p(s32 cloth);
u32 mPlib_Get_UseTexRom_p(void);
u32 mPlib_Get_UsePalletRom_p(void);
s32 mPlib_Get_UseFaceRom_index(s32 sex, s32 face, s32 stung, s32 decoy, s32 tan);
// The tan is not a parameter here, though mPlib_Get_UseFaceRom_index takes it as a fifth value, so
// this address cannot vary with a tan chosen by the caller.
u32 mPlib_Get_UseFaceTexRom_p_common(s32 sex, s32 face, s32 stung, s32 decoy);
u32 mPlib_Get_UseFaceTexRom_p(void);
u32 mPlib_Get_UseFacePalletRom_p(void);
u32 mPlib_Get_TanPalletRom_p(s32 sex, s32 face, s32 stung, s32 rank);
s32 mPlib_Check_PlayerClothInAram(s32 cloth);
void mPlib_change_player_cloth(Game_play* play, s32 cloth);
void mPlib_change_player_face(Game_play* play);
void mPlib_change_player_face_pallet(Game_play* play);
s32 Change_Player_bank_ID_Index(void);
s32 Change_Player_face_bank_ID_Index(void);
// Neither buffer comes with a length, so the caller must provide room for the whole texture and
// the whole palette.
s32 mPlib_Load_PlayerTexAndPallet(u8* tex, u8* pal, s32 cloth);
s32 mPlib_PC_LoadFace(s32 sex, s32 face, s32 tan, u8* tex, u8* pal);
void mPlib_change_player_cloth_info(u16* record, u16 item);
void mPlib_change_player_cloth_info_lv2(Private_info* priv, u16 cloth);
cKF_Skeleton_R* mPlib_get_player_mdl_p(void);
// The boy's (0) or the girl's (1) skeleton, or an empty one when the disc's
// cannot be drawn.
cKF_Skeleton_R* mPlib_get_player_mdl_p_of_sex(s32 sex);
s32 mPlib_get_player_Object_Bank(void);
void mPlib_DMA_player_Part_Table(s8* dest, s32 n);
cKF_Animation_R* mPlib_Get_Pointer_Animation(s32 n);
s32 mPlib_Get_BasicPartTableIndex_fromAnimeIndex(s32 n);
const u8* mPlib_Get_PlayerEyeTexAnimation_p(s32 n);
const u8* mPlib_Get_PlayerMouthTexAnimation_p(s32 n);
// The swap is done in the caller's array, and count is in 16-bit values, not bytes: a 16-colour
// palette is 16, not 32. A second pass undoes the first, so each array must be swapped exactly
// once.
void pc_bswap16_array(u16* values, s32 count);
void mPlib_ByteSwapPlayerPalette(u16* palette);

// The model data: the two skeletons, the part tables, the 161 body
// animations (registered data objects the disc fills) and their face tables.
extern cKF_Skeleton_R cKF_bs_r_boy_1;
extern cKF_Skeleton_R cKF_bs_r_grl_1;
// Five tables of 27 signed bytes, so a table index must lie in 0 to 4. A buffer for one whole
// table needs 27 bytes.
extern s8 BOY_part_data[5][27];
// The pointers are const but the animations are not, which lets the disc data be filled into them
// while the table stays fixed. Valid indices are 0 to 160, and the name and face tables share that
// range, so a new animation means resizing all four.
extern cKF_Animation_R* const mPlib_anime_table[161];
extern const char* const mPlib_anime_names[161];
// The face pattern lists of the animations that have them (null none).
extern const u8* mPlib_eye_anime_table[161];
extern const u8* mPlib_mouth_anime_table[161];

// The design palettes (16 colours each) by palette number; null when unknown.
const u16* mNW_PaletteIdx2Palette(s32 index);

// Pocket space for an item about to be received: the first free slot, or
// for paper, tickets and spirit lights a stack with room (the item number is
// then rewritten to the merged stack); -1 when none.
s32 mPlib_Get_space_putin_item(void);
// Test the result against -1, not for truth, since -1 counts as true. item is both input and
// output: after a merge it holds the number of the new stack, so store that one in the returned
// slot and keep a copy if the original is still needed.
s32 mPlib_Get_space_putin_item_forTICKET(u16* item);
s32 mPlib_Get_space_putin_item_forHITODAMA(u16* item);
// Actors near the shovel's target, the first that matches or null.
Actor* mPlib_Search_exist_npc_inCircle_forScoop(Game_play* play, const xyz_t* pos, f32 r2);
Actor* mPlib_Search_exist_psnowman_inCircle_forScoop(Game_play* play, const xyz_t* pos, f32 r2);
Actor* mPlib_Search_exist_snowball_forScoop(Game_play* play, const xyz_t* pos);
Actor* mPlib_Search_exist_ball_forScoop(Game_play* play, const xyz_t* pos);
// pos is writable here, unlike in the searches above, so a caller that needs the original target
// afterwards should keep a copy. actor is a pointer to a pointer, so that an actor can be handed
// back through it.
s32 mPlib_Check_scoop_after(Game_play* play, xyz_t* pos, u16* item, Actor** actor, s32 value);
