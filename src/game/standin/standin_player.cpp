// The player steps built later (block crossing, the ground ahead, axe
// wear, state functions, the rod, balloon and windmill, pockets, tree
// shaking, picking up, tool queries, hazards, footprints, action hooks,
// sunburn, the radio exercise, sounds and the indoor camera), neutral until
// they are built: the core calls them in its frame order and they change
// nothing. Weak, so their own definitions replace them.
#include "player/m_player.h"
#include "player/m_player_lib.h"

#define STANDIN __attribute__((weak))

STANDIN s32 Player_actor_CheckAndRequest_ItemInOut(Player_actor*, Game_play*, s32 main_index) { return main_index; }
STANDIN s32 Player_actor_CheckAndRequest_KnockDoor(Player_actor*, Game_play*, s32 main_index) { return main_index; }
STANDIN void Player_actor_Set_bgm_volume(Player_actor*, s32) {}
STANDIN void Player_actor_SetFootMark_for_settle_main(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Reset_excute_cancel_wade(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Check_player_sunburn_for_ct(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Check_player_sunburn_for_dt(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Check_player_sunburn(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Check_player_change_color_for_main(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Reset_item_net_catch_correct_pos(Player_actor*) {}
STANDIN void Player_actor_sound_SetStatus(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Set_Indoor_Camera_Index(Player_actor*, Game_play*) {}
STANDIN void Player_actor_check_forward(Player_actor*, Game_play*) {}
STANDIN void Player_actor_SeamlessBlockChange(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Check_tree_shake(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Check_pitfall(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Set_ripple(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Reset_bee_chase(Player_actor* player) { player->bee_chase = 0; }
STANDIN void Player_actor_Reinput_force_position_angle(Player_actor*, Game_play*) {}
STANDIN void Player_actor_CorrectWadeBlockBorder(Player_actor*) {}
STANDIN s32 Player_actor_check_cancel_event_without_priority(Game_play*) { return 0; }
// The scene allows the submenu until the scene rule is built.
STANDIN s32 Player_actor_CheckScene_AbleSubmenu_query(void) { return 1; }
STANDIN s32 Player_actor_Item_main_other(Player_actor*, Game_play*, s32) { return 0; }
STANDIN void Player_actor_Item_draw_other(Player_actor*, Game_play*, s32) {}
// The query slots built later answer 0.
STANDIN s32 Player_actor_query_none(void) { return 0; }
// Nobody is wading to another block.
STANDIN s32 mPlib_Get_end_player_pos(xyz_t*) { return 0; }
// The design palettes come with the needlework records.
STANDIN const u16* mNW_PaletteIdx2Palette(s32) { return nullptr; }
