// The two clerks of the two-clerk shop: one profile makes both, each runs
// the two-clerk variant of the shop clerk machine over the floor of the
// day's sale layout, and only one of them answers a check of a floor item
// at a time.
#pragma once
#include "actor/special_npcs/ac_shop_master.h"

struct Door_data;

enum : u16 {
    aNMD_ID_FIRST = 0xD026,
    aNMD_ID_SECOND = 0xD037,
    aNMD_ID_SECOND_NIGHT = 0xD097,
};
// Floor layouts (sale_layout).
enum { aNMD_LAYOUT_NORMAL = 0, aNMD_LAYOUT_FTR = 1, aNMD_LAYOUT_CLOTH = 2, aNMD_LAYOUT_CARPET = 3, aNMD_LAYOUT_NUM = 4 };

// The two clerks by index, and the one of them who answers the next check
// of a floor item. Both clerks read and flip the same selection.
extern Shop_clerk_actor* aNMD_actor_p[2];
extern s32 aNMD_selectIdx;

// The four floors, by layout.
extern const aNSC_floor aNMD_floors[aNMD_LAYOUT_NUM];
extern const u8 aNMD_next_zone_normal[68 * 68];
extern const u8 aNMD_next_zone_ftr[60 * 60];
// Zone maps: [unit row 0-9][unit column 0-9].
extern const u8 aNMD_zone_map[aNMD_LAYOUT_NUM][10][10];

// 0 for the first clerk, 1 for the second.
s32 aNMD_clerk_index(u16 npc_id);
// The layout of a day: the sale kind's layout on a special-sale day (shop
// status 1, kinds 0-4), else the normal floor.
u8 aNMD_sale_layout(s32 shop_status, s32 sale_kind);
// The first action: 80 without a door, else by index and forced opening.
s32 aNMD_first_action(s32 index, bool forced_open, bool through_door);
// The zone of a floor position in the clerk's layout.
s32 aNMD_get_zone(const Shop_clerk_actor* clerk, f32 x, f32 z);
s32 aNMD_layout_zone(s32 layout, f32 x, f32 z);
s32 aNMD_get_next_zone(const Shop_clerk_actor* clerk, s32 player_zone, s32 clerk_zone);
// The collision weight: 0 while another actor is the talk demo's, else 50
// for the first clerk and 30 for the second.
u8 aNMD_weight(s32 index, const Actor* talk_actor, const Actor* self);
void aNMD_weight_ctrl(Shop_clerk_actor* clerk);

// The variant's parts of the clerk machine.
s32 aNMD_get_msg_no(s32 clerk_no);
// A four-shop clerk number as the two-clerk shop numbers it.
s32 aNMD_clerk_no(s32 four_shop_no);
s32 aNMD_choose_move(const aNSC_move_view& v, s32* target);
s32 aNMD_message_ctrl(Shop_clerk_actor* clerk, Game_play* play);
// The day kind of the message control: 0 normal, 1 lottery, 2 forced open,
// 3 music due.
s32 aNMD_day_kind(const Shop_clerk_actor* clerk);
s32 aNSC_message_ctrl_sub(Shop_clerk_actor* clerk, Game_play* play, Player_actor* player, s32 k);
void aNMD_start_wait(Shop_clerk_actor* clerk, Game_play* play);
void aNMD_goodbye_faced(Shop_clerk_actor* clerk, Game_play* play);
void aNMD_exit_wait(Shop_clerk_actor* clerk, Game_play* play);
// The greeting's archive message.
s32 aNMD_greeting_msg_no(void);
extern const Door_data aNMD_stairs;

void aNMD_actor_ct(Actor* actor, Game_play* play);
void aNMD_actor_dt(Actor* actor, Game_play* play);
void aNMD_actor_init(Actor* actor, Game_play* play);
void aNMD_actor_save(Actor* actor, Game_play* play);
void aNMD_actor_move(Actor* actor, Game_play* play);
void aNMD_actor_draw(Actor* actor, Game_play* play);
extern Actor_profile actor_profile_24;
