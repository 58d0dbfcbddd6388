// The masked cat in town: she visits the town of the player who drew her
// face on the train, wearing it, wanders and talks about her trips. Each
// visit has its greeting; once talked to she leaves at the next build of
// the scene. The masked visitors' event places her.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNMC_PROFILE_ID = 205 };
enum : u16 { aNMC_NPC_ID = 0xD075 };
// The masked visitors' event.
enum { aNMC_EVENT = 115 };
// Her bit in the run-time talk marks: set by her first talk of a visit.
enum : u8 { aNMC_TALKED = 0x04 };
enum { aNMC_MSG_LATER = 12769, aNMC_MSG_GREETING = 12772 };

void aNMC_actor_ct(Actor* actor, Game_play* play);
void aNMC_actor_dt(Actor* actor, Game_play* play);
void aNMC_actor_init(Actor* actor, Game_play* play);
void aNMC_actor_save(Actor* actor, Game_play* play);
void aNMC_actor_move(Actor* actor, Game_play* play);
void aNMC_actor_draw(Actor* actor, Game_play* play);
void aNMC_talk_request(Actor* actor, Game_play* play);
void aNMC_set_talk_info(Actor* actor);
void aNMC_set_painter_name_str(void);
s32 aNMC_talk_init(Actor* actor, Game_play* play);
s32 aNMC_talk_end_chk(Actor* actor, Game_play* play);
// The message of a talk: the visit's greeting (first talk, count c before
// it) or one of its three later lines (r the random draw in [0, 1)).
s32 aNMC_talk_msg(s32 c, bool talked, f32 r);

extern Actor_profile actor_profile_205;
