// Three town-wide services: how well two villagers match, the town tune, and
// the monuments the player orders.
#pragma once
#include "pc_types.h"

struct Actor;

s32 mMG_get_character_point(s32 a, s32 b);
s32 mMG_get_constellation_point(s32 a, s32 b);
s32 mMG_get_tribe_point(s32 a, s32 b);
s32 mMG_get_intelligence_point(s32 a, s32 b);
s32 mMG_get_popular_point(s32 a, s32 b);
s32 mMG_check_param_error(s32 character, s32 constellation, s32 tribe);
s32 mMG_param_matching_point(u8 pop_a, u8 int_a, u8 chara_a, u8 star_a, u8 tribe_a, u8 pop_b, u8 int_b, u8 chara_b,
                             u8 star_b, u8 tribe_b);
s32 mMG_paramC_matching_point(const u8* a, const u8* b);

void mMld_SetDefaultMelody(void);
void mMld_TransformMelodyData_u64_2_u8(u8* notes, u64 tune);
void mMld_TransformMelodyData_u8_2_u64(u64* tune, const u8* notes);
void mMld_GetMelody(u8* notes);
void mMld_SetSaveMelody(const u8* notes);
void mMld_MakeMelody(u16 instrument);
void mMld_ActorMakeThisMelody(const u8* notes, Actor* actor);
void mMld_ActorMakeMelody(Actor* actor);

// A monument place: a candidate marker, a standing monument or the order.
struct mMM_place_c {
    u8 block_x;
    u8 block_z;
    u8 unit_x;
    u8 unit_z;
    u16 item;
    u8 pad[2];
};
static_assert(sizeof(mMM_place_c) == 8, "monument place entry");

// The monument ordered for the town, as the town's save holds it: an
// mMM_place_c's bytes.
struct mMM_order_t {
    u8 data[8];
};

s32 mMM_check_order(void);
s32 mMM_set_order(const mMM_place_c* place);
void mMM_clear_order(void);
s32 mMM_set_monument(void);
s32 mMM_clear_monument(const mMM_place_c* place);
s32 mMM_make_candidate_place_list(mMM_place_c* out, s32 capacity);
s32 mMM_get_monument_price(u16 monument);
u16 mMM_get_monument_name(s32 choice);
s32 mMM_get_monument_idx(u16 monument);
u16 mMM_check_monument_in_block(s32 block_x, s32 block_z);
u16 mMM_check_monument_in_npc_house_block(Actor* actor);
void mMM_set_monument_name_str(u16 monument, s32 item_str);
