// The boatman: sits in the island boat and rows the player between the
// town's pier and a house's island. The boat demo makes him; he offers the
// trip (among the islands the player may visit), calls out once the player
// sits, sings the song the demo chose, announces the arrival (asking the
// island's owner on the way back whether others may visit), gives a due
// music present, and has a first-meeting line and an island line said once
// per player.
#pragma once
#include "pc_types.h"
struct Home_info;
#include "graphics/sys_matrix.h"
#include "villagers/m_npc.h"
#include "zaudio/na_rhythm.h"

struct Game_play;

enum : s16 { aSEN_PROFILE_ID = 196 };
enum : u16 { aSEN_NPC_ID = 0xD072 };
enum { aSEN_STEP_NUM = 22, aSEN_ISLAND_MAX = 4 };
// The player's talk bits (state flags): the first meeting and the island line.
enum : u32 { aSEN_MET_BIT = 0x2000, aSEN_ISLAND_TALK_BIT = 0x4000 };
// An island's flags byte.
enum : u8 { aSEN_ISLAND_THERE = 0x01, aSEN_ISLAND_OPEN = 0x02 };
// What he writes into the boat demo's command word.
enum { aSEN_CMD_RIDE_ON = 1, aSEN_CMD_SING = 3, aSEN_CMD_RIDE_OFF = 6 };
// The music version he gives.
enum { aSEN_MUSIC_GIVER = 8 };

struct Npc_Sendo {
    Npc_actor npc;
    u8 think_step;
    u8 resume_step;
    u8 island_count;
    u8 my_island;
    aNPC_actor_proc think_main;
    s32 talk_index;  // the talk row of the step; once a talk begins, its procedure
    aNPC_actor_proc talk_process;
    Na_kappa_counter song_counter;  // where his song stands, as the music last reported it
    Home_info* island_homes[aSEN_ISLAND_MAX];
    s32 selected_island;
    u16 present_music;
    MtxF matrix;  // from the boat, kept for the draw
};

// The house whose island the current trip goes to or comes from is the
// common data's island_home (null none): the field, the island villager and
// the island's records read the same choice.

// The island flags byte of a house record.
u8* aSEN_island_flags(Home_info* home);

void aSEN_actor_ct(Actor* actor, Game_play* play);
void aSEN_actor_dt(Actor* actor, Game_play* play);
void aSEN_actor_init(Actor* actor, Game_play* play);
void aSEN_actor_save(Actor* actor, Game_play* play);
void aSEN_actor_move(Actor* actor, Game_play* play);
void aSEN_actor_draw(Actor* actor, Game_play* play);
void aSEN_setup_think_proc(Actor* actor, Game_play* play, s32 step);
s32 aSEN_talk_init(Actor* actor, Game_play* play);
s32 aSEN_talk_end_chk(Actor* actor, Game_play* play);
s32 aSEN_make_home_list(Npc_Sendo* sendo);
s32 aSEN_chk_my_island(void);
s32 aSEN_get_talk_start_wait_v_think_idx(Actor* actor);
s32 aSEN_get_msg_no(Actor* actor, s32 msg);
void aSEN_set_matrix(Actor* actor);
// While he sings: the body animation's speed that lands its next step on the
// song's position within its current unit.
void aSEN_set_anime_current(Actor* actor);

extern Actor_profile actor_profile_196;
