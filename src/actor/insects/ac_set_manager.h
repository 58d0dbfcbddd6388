// The set manager (profile 114): when the player wades into a block it fills
// that block with insects, then with fish shadows, on successive frames;
// under seamless neighbour drawing it also fills the blocks around the
// player, one a frame. It keeps the spawn modules' tables between blocks.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;
struct Set_Manager_actor;

#define SET_MANAGER_PROFILE 114
#define aSetMgr_KEEP_SIZE 852
#define aSetMgr_SEAMLESS_MAX 9

typedef void (*aSetMgr_set_proc)(Actor* manager, Game_play* play);

typedef struct Set_Manager_actor {
    Actor actor;
    u8 step;       // 0 watch, 1 wait, 2 set
    u8 next_step;
    u8 set_count;  // 0 insects, 1 fish shadows
    aSetMgr_set_proc set_proc;
    s32 block_x;
    s32 block_z;
    alignas(8) u8 keep[aSetMgr_KEEP_SIZE];  // the spawn modules' tables, kept from block to block
    u16 wait_timer;
} Set_Manager_actor;

extern Actor_profile Set_Manager_Profile;

// The blocks already filled under seamless drawing.
extern u8 l_seamless_set[aSetMgr_SEAMLESS_MAX][2];
extern s32 l_seamless_set_num;

void aSetMgr_move(Actor* actor, Game_play* play);

// The set modules the manager runs.
s32 aSOI_insect_set(Actor* manager, Game_play* play);
void aSOG_gyoei_set(Actor* manager, Game_play* play);
s32 aSOI_spirit_event_on(void);
