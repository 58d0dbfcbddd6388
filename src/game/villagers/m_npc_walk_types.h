// The records and constants of m_npc_walk.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "player_records/m_personal_id_types.h"
#include "villagers/m_npc_schedule_types.h"

enum { mNpcW_WALK_NUM = 5 };
// Goal kinds: the shrine block, another villager's home block, a block with
// no villager, the walker's own home block.
enum { mNpcW_GOAL_SHRINE = 0, mNpcW_GOAL_HOME = 1, mNpcW_GOAL_ALONE = 2, mNpcW_GOAL_MY_HOME = 3 };
enum { mNpcW_STATUS_WALK = 1, mNpcW_STATUS_CLEAR = 5, mNpcW_GOAL_CLEAR = 4 };

struct Npc_walk_info {
    Animal_personal_id villager;  // free: the entry is not in use
    s32 index;                    // the walker's record, -1 none
    u8 status;
    u8 goal_kind;
    u8 goal_block_x;
    u8 goal_block_z;
    u8 appear_status;
    u8 appear_way;
};
