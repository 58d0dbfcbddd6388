// What the two clerks' machine does differently from the four shops': its
// message numbering, the greeting, the message control that lets only the
// selected clerk answer a check of a floor item (and hands that role to the
// other one at every such talk), the lottery day's talks, the movement
// choice and the goodbye down the stairs with the room's music playing on.
#include "actor/special_npcs/ac_npc_mamedanuki.h"

#include "actor/structures/ac_shop_design.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/collision_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/m_bgm_pscomp.h"

const Door_data aNMD_stairs = {25, 0, 0, 0, {300, 40, 65}, 0, 2};

s32 aNMD_get_msg_no(s32 n) {
    if (n < 0) return 2090;
    if (n < 200) return 5907 + n;
    if (n < 300) return 11750 + n;
    if (n < 400) return 15600 + n;
    if (n < 500) return 2500 + n;
    return 8660 + n;
}

s32 aNMD_clerk_no(s32 n) {
    // The four shops' clerk numbers that the two-clerk shop numbers its own
    // way; every other number is the same in both.
    static const s16 renumbered[][2] = {
        {15, 42},   {18, 39},   {19, 40},   {21, 38},   {24, 2},    {25, 3},    {26, 4},    {27, 5},
        {28, 6},    {29, 7},    {30, 8},    {31, 9},    {32, 10},   {33, 11},   {34, 12},   {35, 13},
        {36, 14},   {38, 16},   {39, 17},   {40, 18},   {41, 19},   {43, 21},   {44, 22},   {45, 23},
        {46, 24},   {47, 25},   {48, 26},   {49, 27},   {50, 28},   {51, 29},   {52, 30},   {53, 31},
        {54, 32},   {55, 33},   {56, 34},   {57, 35},   {200, 201}, {214, 215}, {216, 217}, {527, 524},
    };
    for (const auto& r : renumbered) {
        if (r[0] == n) return r[1];
    }
    return n;
}

s32 aNMD_greeting_msg_no(void) {
    if (aNSC_forced_open()) return 9160;
    if (common_data.shop_status == 1) return 5922;
    if (common_data.shop_status == 3) return 4321;
    return 5907;
}

s32 aNMD_choose_move(const aNSC_move_view& v, s32* target) {
    *target = aNSC_TARGET_KEEP;
    if (!v.has_player) return v.current;
    if (v.contact_player) return 80;
    if (v.other_talk_listenable && (v.contact || v.current == 80)) return 80;
    if (v.player_z < 120.0f && (v.zone == 2 || v.zone == 3)) return 80;
    if (v.player_dist < 80.0f || v.talk_start_timer == 0) return 80;
    const bool walk = v.player_dist < 110.0f || v.forced_open;
    if (v.player_zone == v.zone) {
        *target = aNSC_TARGET_OWN;
        return walk ? 81 : 83;
    }
    if (v.current != 82 && v.current != 84) *target = aNSC_TARGET_NEXT;
    return walk ? 82 : 84;
}

namespace {

Shop_clerk_actor* clerk_of(Actor* actor) { return reinterpret_cast<Shop_clerk_actor*>(actor); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
bool has_empty_pocket() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && mPr_GetPossessionItemIdx(priv, 0) != -1;
}
Shop_clerk_actor* selected() { return aNMD_actor_p[aNMD_selectIdx == 1 ? 1 : 0]; }

// ---- the talk set-ups ----
void set_talk_info_start_wait(Actor*) { mDemo_Set_msg_num(aNMD_greeting_msg_no()); }
void set_norm_talk_info_normal_day(Actor* a) { mDemo_Set_msg_num(aNSC_get_msg_no(clerk_of(a), 1)); }
void set_norm_talk_info_fukubiki_day(Actor*) {
    mDemo_Set_msg_num(4322);
    mDemo_Set_camera(1);
}
void set_norm_talk_info_midnight(Actor* a) { mDemo_Set_msg_num(aNSC_get_msg_no(clerk_of(a), 501)); }
void set_norm_talk_info_mw_music(Actor* a) {
    aNSC_set_item_name_str(clerk_of(a)->music_item, 0);
    mDemo_Set_msg_num(a->fg_name == aNMD_ID_FIRST ? 626 : 625);
}

// ---- the speak requests at a check of a floor item ----
void force_talk_request_normal_day(Shop_clerk_actor* clerk, Player_actor* player) {
    aNSC_check_floor_item(clerk, player, false);
}
void force_talk_request_midnight(Shop_clerk_actor* clerk, Player_actor* player) {
    aNSC_check_floor_item(clerk, player, true);
}
// On the lottery day a check only points to the lottery: the item is not
// taken up.
void force_talk_request_fukubiki_day(Shop_clerk_actor* clerk, Player_actor* player) {
    if (player->a_pressed != 1) return;
    const Shop_Design_clip* design = static_cast<const Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN));
    if (design == nullptr || design->unitnum2itemno_proc == nullptr) return;
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum(&ux, &uz, player->forward_pos);
    const u16 item = design->unitnum2itemno_proc(ux, uz);
    if (item == 0 || item == 0xFFFF) return;
    mDemo_Request(aNSC_DEMO_SPEAK, &clerk->npc.actor, set_norm_talk_info_fukubiki_day);
    clerk->talk_start_timer = -1;
}

// ---- what a talk leads to once it starts ----
void force_talk_start_normal_day(Shop_clerk_actor* clerk, Game_play* play) {
    if (clerk->talk_item != 0) aNSC_setupAction(clerk, play, aNSC_item_talk_action(clerk->talk_item, false));
}
void force_talk_start_midnight(Shop_clerk_actor* clerk, Game_play* play) {
    if (clerk->talk_item != 0) aNSC_setupAction(clerk, play, 38);
}
void talk_start_end(Shop_clerk_actor* clerk, Game_play* play) { aNSC_setupAction(clerk, play, 2); }
void talk_start_question(Shop_clerk_actor* clerk, Game_play* play) { aNSC_setupAction(clerk, play, 22); }
void talk_start_music(Shop_clerk_actor* clerk, Game_play* play) { aNSC_setupAction(clerk, play, 77); }

struct Day {
    void (*force_request_proc)(Shop_clerk_actor*, Player_actor*);
    void (*set_norm_talk_info_proc)(Actor*);
    void (*force_talk_start_proc)(Shop_clerk_actor*, Game_play*);
    void (*norm_talk_start_proc)(Shop_clerk_actor*, Game_play*);
};
const Day days[4] = {
    {force_talk_request_normal_day, set_norm_talk_info_normal_day, force_talk_start_normal_day, talk_start_question},
    {force_talk_request_fukubiki_day, set_norm_talk_info_fukubiki_day, talk_start_end, talk_start_end},
    {force_talk_request_midnight, set_norm_talk_info_midnight, force_talk_start_midnight, talk_start_question},
    {force_talk_request_normal_day, set_norm_talk_info_mw_music, force_talk_start_normal_day, talk_start_music},
};

}  // namespace

s32 aNMD_day_kind(const Shop_clerk_actor* clerk) {
    if (aNSC_forced_open()) return 2;
    if (common_data.shop_status == 3) return 1;
    if (clerk->music_item != 0 && has_empty_pocket()) return 3;
    return 0;
}

s32 aNSC_message_ctrl_sub(Shop_clerk_actor* clerk, Game_play* play, Player_actor* player, s32 k) {
    const Day& day = days[k & 3];
    Actor* actor = &clerk->npc.actor;
    if (mDemo_Check(aNSC_DEMO_SPEAK, actor)) {
        if (mDemo_Check_ListenAble()) return 0;
        aNSC_calc_talk_start_tim(clerk);
        if (actor->player_dist_xz >= 85.0f && clerk->talk_start_timer != 0) return 0;
        if (!aNSC_turn_to_player(clerk)) return 0;
        day.force_talk_start_proc(clerk, play);
        clerk->talk_start_timer = -1;
        // The other clerk answers the next check.
        aNMD_selectIdx = (aNMD_selectIdx + 1) & 1;
        aNSC_Set_ListenAble(clerk);
        return 1;
    }
    if (mDemo_Check(aNSC_DEMO_TALK, actor)) {
        if (mDemo_Check_ListenAble()) return 0;
        if (!aNSC_turn_to_player(clerk)) return 0;
        day.norm_talk_start_proc(clerk, play);
        aNSC_Set_ListenAble(clerk);
        return 1;
    }
    if (mDemo_Get_talk_actor() != nullptr) return 0;
    if (aNMD_selectIdx > 1 || aNMD_selectIdx < 0) aNMD_selectIdx = 0;
    if (aNMD_actor_p[aNMD_selectIdx] == clerk) {
        day.force_request_proc(clerk, player);
    } else {
        clerk->talk_start_timer = -1;
    }
    mDemo_Request(aNSC_DEMO_TALK, actor, day.set_norm_talk_info_proc);
    return 0;
}

s32 aNMD_message_ctrl(Shop_clerk_actor* clerk, Game_play* play) {
    Player_actor* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    if (player == nullptr || CLIP(CLIP_SHOP_DESIGN) == nullptr) return 0;
    if (!aNSC_demo_runs(clerk) && player->forward_item == aNSC_EXIT_ITEM) {
        aNSC_setupAction(clerk, play, selected() == clerk ? 86 : 87);
        return 1;
    }
    return aNSC_message_ctrl_sub(clerk, play, player, aNMD_day_kind(clerk));
}

void aNMD_start_wait(Shop_clerk_actor* clerk, Game_play* play) {
    Actor* actor = &clerk->npc.actor;
    if (!mDemo_Check(aNSC_DEMO_SPEAK, actor)) {
        mDemo_Request(aNSC_DEMO_SPEAK, actor, set_talk_info_start_wait);
        return;
    }
    if (mDemo_Check_ListenAble()) return;
    aNSC_Set_ListenAble(clerk);
    aNSC_setupAction(clerk, play, aNSC_forced_open() ? 2 : 1);
}

void aNMD_goodbye_faced(Shop_clerk_actor* clerk, Game_play* play) {
    // The stairs lead to another floor of the same building: the music
    // plays on across the scene change.
    mBGMForce_room_nonstop_start();
    aNSC_Set_ListenAble(clerk);
    aNSC_setupAction(clerk, play, 88);
}

void aNMD_exit_wait(Shop_clerk_actor*, Game_play* play) {
    if (!mMsg_Check_main_wait(win())) return;
    const bool first = play->change_request == 0;
    if (goto_other_scene(play, &aNMD_stairs, 1) != 1) return;
    // The scene changes as soon as the wipe ends: no wait for the music to
    // fade out. A repeated request keeps that.
    play->change_request = PLAY_REQUEST_NEXT_GOTO;
    if (!first) return;
    mBGMPsComp_volume_talk_end();
    mBGMPsComp_make_ps_wipe(405);
}
