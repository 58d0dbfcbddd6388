// The player core's one query the actor layer makes, until the player core
// is built.
#include "actor_neighbours.h"
#include "m_play.h"

__attribute__((weak)) Actor* get_player_actor_withoutCheck(Game_play* play) {
    return play->actor_info.list[ACTOR_PART_PLAYER].head;
}

// The player library's scene hooks: the player's banks come with the player
// core, so none are reserved here.
#include "play_neighbours.h"
__attribute__((weak)) void mPlib_Clear_controller_data_for_title_demo(void) {}
__attribute__((weak)) void mPlib_Object_Exchange_keep_Player_dt(void) {}
__attribute__((weak)) void mPlib_request_main_invade_type1(Game_play*) {}
__attribute__((weak)) void mPlib_Object_Exchange_keep_new_PlayerMdl(Game_play*) {}
__attribute__((weak)) void mPlib_Object_Exchange_keep_new_PlayerTex(Game_play*, s32, s32) {}
__attribute__((weak)) void mPlib_Object_Exchange_keep_new_PlayerPallet(Game_play*, s32, s32) {}
__attribute__((weak)) void mPlib_Object_Exchange_keep_new_PlayerFaceTex(Game_play*) {}
__attribute__((weak)) void mPlib_Object_Exchange_keep_new_PlayerFacePallet(Game_play*, s32, s32) {}
__attribute__((weak)) void mPlib_SetData1_controller_data_for_title_demo(s32, s32, f32, f32) {}
__attribute__((weak)) void mPlib_SetData2_controller_data_for_title_demo(u16) {}
__attribute__((weak)) s32 mPlib_Get_address_able_display(void) { return 0; }

// Nobody is wading to another block.
__attribute__((weak)) s32 mPlib_Get_end_player_pos(xyz_t*) { return 0; }

// The running action and the seamless-crossing frame: no action runs and no
// crossing is under way until the player's actions are built (tests may set
// the answers).
__attribute__((weak)) s32 mPlib_standin_main_index = 0;
__attribute__((weak)) s32 mPlib_standin_seamless_wade_frame = -1;
__attribute__((weak)) s32 mPlib_get_player_actor_main_index(Game_play*) { return mPlib_standin_main_index; }
__attribute__((weak)) s32 mPlib_Get_seamless_wade_frame(void) { return mPlib_standin_seamless_wade_frame; }

// ---- dressing a player record, as the player core does ----
#include "m_private.h"
__attribute__((weak)) void mPlib_change_player_cloth_info_lv2(Private_info* priv, u16 cloth) {
    priv->cloth = cloth;
    priv->cloth_idx = cloth >= 0x2400 && cloth <= 0x24FE ? static_cast<u16>(cloth - 0x2400) : 0;
}
