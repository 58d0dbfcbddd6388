// Fish spawning: which fish, if any, swims in a block when the set manager
// fills it, and on which unit; and which fish could be caught right now.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

// One entry of a calendar list: kind, place code, whole-number weight.
typedef struct aSOG_entry {
    u16 kind;
    u8 place;
    u8 weight;
} aSOG_entry;
typedef struct aSOG_list {
    u8 count;
    const aSOG_entry* entries;
} aSOG_list;

// The calendars: per half-month four time records (none: no list then).
extern const aSOG_list* const r_month[24];
extern const aSOG_list* const s_month[24];
extern const aSOG_list* const p_month[24];
extern const aSOG_list* const f_event;
extern const aSOG_list* const f_island;

#define aSOG_RANGE_MAX 40
typedef struct aSOG_range_entry {
    s16 kind;
    s8 place;
    f32 weight;
} aSOG_range_entry;
// The working list, kept in the set manager's keep area after the insects'.
typedef struct aSOG_range_table {
    aSOG_range_entry entries[aSOG_RANGE_MAX];
    s32 count;
} aSOG_range_table;
#define aSOG_KEEP_OFFSET 528

typedef struct aSOG_term_info {
    s32 now;   // today's half-month
    s32 next;  // the half-month mixed in
    f32 rate;  // weight of today's lists; 1 - rate goes to the next
} aSOG_term_info;

typedef struct aSOG_set_data {
    u8 kind;
    u8 unit_x;
    u8 unit_z;
    u8 ready;
    s32 extra;
} aSOG_set_data;

// (month - 1) x 2, plus 1 after the 15th.
s32 aSOG_half_month(s32 month, s32 day);
// 0 night, 1 morning, 2 day, 3 evening.
s32 aSOG_time_term(s32 hour);
aSOG_term_info aSOG_gyoei_chk_term_info(void);
void aSOG_gyoei_make_range_data(aSOG_range_table* table, u32 block_kind);
// Whether a place code suits a block.
bool aSOG_gyoei_place_check(s32 place, u32 block_kind);
// The choice over a list: the index taken, or -1.
s32 aSOG_gyoei_decide_gyoei(const aSOG_range_table* table, u32 block_kind);
// Picks the unit for a kind in a block; 1 with the set data ready.
s32 aSOG_gyoei_set_gyoei_data(s32 kind, s32 block_x, s32 block_z);
aSOG_set_data* aSOG_get_set_data(void);
// The water point a fish of the kind starts at, from a unit's corner.
xyz_t aSOG_start_position(s32 kind, xyz_t corner);

void aSOG_gyoei_set(Actor* manager, Game_play* play);
u16 aSOG_get_fish_now(void);
