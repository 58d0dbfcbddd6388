// The shop master of the lottery day: stands behind the counter in place of
// the clerk while the month's three prizes lie on the floor, lets a player
// with five tickets of the month turn the drum, fetches a won prize from the
// floor and hands it over; greets a new player at the end of his first job
// and sees the player off at the exit. An indoor NPC on a think table.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Private_info;

enum : s16 { aSHM_PROFILE_ID = 116 };
enum : u16 { aSHM_NPC_ID = 0xD01E };
enum { aSHM_THINK_ROWS = 25, aSHM_POINTS = 11, aSHM_ROUTES = 10 };
// A prize already handed over, in the shop's lottery list and on the floor.
enum : u16 { aSHM_GIVEN = 0xFE11 };
// The draw's results: a lottery slot, or a miss.
enum { aSHM_MISS = 3 };
// The angle to the player within which he counts as standing in front.
enum { aSHM_FRONT_ANGLE = 4000 };

struct Npc_Shop_Mastersp {
    Npc_actor npc;
    s32 think_step;
    s32 step_after_talk;
    s32 step_after_route;
    aNPC_actor_proc think_main;
    s32 talk_row;
    aNPC_actor_proc talk_process;
    s16 draw_result;  // the answer read, then 0-2 a prize slot, 3 a miss
    s16 step_timer;
    s16 route;
    s16 route_step;
    s16 route_point;
    s32 ticket_month;
    s32 prize_unit_x;  // -1: the prize lay on no unit of the floor
    s32 prize_unit_z;
    s32 saved_voice;
    s16 points[aSHM_POINTS][2];
};

void aSHM_actor_ct(Actor* actor, Game_play* play);
void aSHM_actor_dt(Actor* actor, Game_play* play);
void aSHM_actor_init(Actor* actor, Game_play* play);
void aSHM_actor_save(Actor* actor, Game_play* play);
void aSHM_actor_move(Actor* actor, Game_play* play);
void aSHM_actor_draw(Actor* actor, Game_play* play);
s32 aSHM_talk_init(Actor* actor, Game_play* play);
s32 aSHM_talk_end_chk(Actor* actor, Game_play* play);

void aSHM_setup_think_proc(Npc_Shop_Mastersp* m, Game_play* play, s32 row);
void aSHM_set_start_think(Npc_Shop_Mastersp* m, Game_play* play);
// Runs the current row's think main once (what the think does each frame it
// is allowed to).
void aSHM_think_main(Npc_Shop_Mastersp* m, Game_play* play);
s32 aSHM_change_talk_proc(Npc_Shop_Mastersp* m, s32 n);
void aSHM_set_norm_talk_info(Actor* actor);
void aSHM_set_force_talk_info(Actor* actor);

// The walking points from the shop level and the prizes' footprints.
void aSHM_set_base_position(Npc_Shop_Mastersp* m, Game_play* play);
s32 aSHM_ftr_revise_x(s32 unit_kind);
s32 aSHM_ftr_revise_z(s32 unit_kind);
void aSHM_set_start_avoid_pos(Npc_Shop_Mastersp* m, s32 route);

// The tickets and the draw.
s32 check_null_lottery(void);
s32 search_lottery_ticket(const Private_info* priv, s32 pocket, s32 month);
s32 check_lottery_ticket(s32 month);
void uketori_lottery_ticket(s32 month);
// 1 when some pocket is empty once five tickets of the month are taken.
s32 aSHM_pocket_free_after_tickets(s32 month);
// The slot a draw of r (0 to below 1) names before the prizes are looked at.
s32 aSHM_draw_slot(f32 r);
void fukubiki_before_process(Npc_Shop_Mastersp* m);
s32 to_atari(Npc_Shop_Mastersp* m);
// The first unit of the shop floor that holds the item; 0 when none does.
s32 aSHM_get_Fgitem_pos(u16 item, s32* x, s32* z);
void aSHM_remove_gift(Npc_Shop_Mastersp* m, u16 item);

extern Actor_profile actor_profile_116;
