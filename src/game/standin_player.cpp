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

// ---- what the demo system asks of the player ----
// Recorded for the tests and answered as a player standing ready would: a
// talk request puts the player in Talk (66), a talk end takes it to the demo
// wait (75) or back to waiting. Nobody offers a forced talk until the player
// core sets its label.
#include "demo_neighbours.h"
#include "standin_player.h"
__attribute__((weak)) mPlib_standin_talk_log mPlib_standin_talk = {};
__attribute__((weak)) s32 mPlib_standin_talk_able = 1;
__attribute__((weak)) Actor* mPlib_standin_force_speak_actor = nullptr;
__attribute__((weak)) s32 mPlib_request_main_talk_type1(Game*, Actor* partner, s32 turn) {
    mPlib_standin_talk.talk_requests++;
    mPlib_standin_talk.partner = partner;
    mPlib_standin_talk.turn = turn;
    mPlib_standin_main_index = mPlib_TALK;
    return 1;
}
__attribute__((weak)) s32 mPlib_request_main_talk_end_type1(Game*, s32 return_demo_wait, s32 golden_axe) {
    mPlib_standin_talk.talk_ends++;
    mPlib_standin_talk.return_demo_wait = return_demo_wait;
    mPlib_standin_talk.golden_axe = golden_axe;
    mPlib_standin_main_index = return_demo_wait ? mPlib_DEMO_WAIT : 0;
    return 1;
}
__attribute__((weak)) s32 mPlib_check_request_main_talk_type1_priority(Game*) { return mPlib_standin_talk_able; }
__attribute__((weak)) s32 mPlib_Check_able_force_speak_label(Game*, Actor* actor) {
    return actor != nullptr && actor == mPlib_standin_force_speak_actor ? 1 : 0;
}
