// Insect spawning: the range table kept in the set manager, the block's set
// data, and the steps that decide and make a block's insects.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "ac_set_insect_tables.h"

struct Game_play;

#define aSOI_LIVE_AREA_NUM 21
// A town blend of two full month tables and the additional entries.
#define aSOI_RANGE_MAX 56
enum { aSOI_RANGE_TOWN = 1, aSOI_RANGE_ISLAND = 2, aSOI_RANGE_SPIRIT = 3 };

typedef struct aSOI_range_entry {
    s16 kind;
    u8 live_area;
    u8 pad;
    f32 weight;
} aSOI_range_entry;

// Kept in the first bytes of the set manager's keep area.
typedef struct aSOI_range_table {
    aSOI_range_entry entries[aSOI_RANGE_MAX];
    s32 month;
    s32 term;
    u8 count;
    u8 range_kind;
    u8 trash[2];  // trash items counted on each island block
} aSOI_range_table;
static_assert(aSOI_RANGE_MAX >= 53, "a town blend of term 2 of July and August needs 53 entries");
static_assert(sizeof(aSOI_range_table) <= 528, "the range table fits its part of the keep area");

typedef struct aSOI_set_data {
    u8 kind;
    u8 unit_x;
    u8 unit_z;
    u8 ready;
    s32 extra;
    u16 live[12];  // rows z 2-13, bit x
    s32 live_count;
    Actor* host;
    s32 live_type;
    s32 block_x;
    s32 block_z;
} aSOI_set_data;

typedef struct aSOI_term_info {
    s32 a;  // month index 0-11 weighted by rate
    s32 b;  // the coming month, weighted by 1 - rate
    f32 rate;
} aSOI_term_info;

extern const f32 env_rate_table[7];
extern const f32 aSOI_rate[5];
extern const s32 nomi_flg[32];

s32 aSOI_hour_to_term(s32 hour);
bool aSOI_race_carries_flea(s32 race);
aSOI_set_data* aSOI_get_set_data(void);
aSOI_term_info aSOI_ins_chk_term_info(void);
void aSOI_ins_renew_check_range_table(Actor* manager, Game_play* play);
bool aSOI_chk_live_area(s32 type, s32 block_x, s32 block_z);
bool aSOI_unit_rule(s32 type, s32 block_x, s32 block_z, s32 unit_x, s32 unit_z);
s32 aSOI_ins_get_idx(const aSOI_range_entry* entries, s32 count, bool forced, s32 rank);
bool aSOI_ins_decide_insect(Actor* manager, Game_play* play, aSOI_range_entry* entries, s32 count);
bool aSOI_check_hitodama_set_block(s32 block_x, s32 block_z);
s32 aSOI_count_trash_in_island(s32 block_x, s32 block_z);
s32 aSOI_insect_set(Actor* manager, Game_play* play);
s32 aSOI_spirit_event_on(void);
u16 aSOI_get_insect_now(void);
