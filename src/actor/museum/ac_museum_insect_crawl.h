// The insect room's singers, crawlers, climbers and hanging insects: the
// cicadas and grasshoppers, the flower crawlers and the bee, the beetles and
// stag beetles on the trunks, the bagworm and spider on their threads, and
// the cockroach, woodlouse and mole cricket on the floor. Their construct,
// move and draw entries fill the kind table; a few states and helpers are
// shown here for the room's checks and the tests.
#pragma once
#include "ac_museum_insect.h"

#define MINSECT_FAMILY(name)                                 \
    void minsect_##name##_ct(Museum_insect* insect, Game_play* play); \
    void minsect_##name##_mv(Museum_insect* insect, Game_play* play); \
    void minsect_##name##_dw(Museum_insect* insect, Game_play* play);
MINSECT_FAMILY(semi)
MINSECT_FAMILY(batta)
MINSECT_FAMILY(tentou)
MINSECT_FAMILY(hachi)
MINSECT_FAMILY(kabuto)
MINSECT_FAMILY(kuwagata)
MINSECT_FAMILY(mino)
MINSECT_FAMILY(kumo)
MINSECT_FAMILY(goki)
MINSECT_FAMILY(dango)
MINSECT_FAMILY(okera)
#undef MINSECT_FAMILY

// Places and tables of the families.
extern const xyz_t semi_init_pos[4];
extern const u8 semi_sound_data[4];
extern const u8 batta_sound_data[4];
extern const xyz_t tentou_flower_pos[4];
extern const xyz_t hachi_base_pos;
extern const xyz_t kabuto_base_pos[9];
extern const xyz_t kuwagata_base_pos[4];
extern cKF_Skeleton_R* const kuwagata_model_tbl[4];
extern cKF_Animation_R* const kuwagata_anim_tbl[4];
extern const xyz_t mino_base_pos, mino_top_pos, kumo_base_pos, kumo_top_pos;
extern const xyz_t dango_rail_pos[6];
extern const xyz_t okera_base_pos;

// Grasshopper states (the room's spacing and the tests tell them apart).
void minsect_batta_normal_process_init(Museum_insect* insect, Game_play* play);
void minsect_batta_jump_process_init(Museum_insect* insect, Game_play* play);
void minsect_batta_jump_wait_process_init(Museum_insect* insect, Game_play* play);
void minsect_batta_silent_process_init(Museum_insect* insect, Game_play* play);
void minsect_batta_normal_process(Museum_insect* insect, Game_play* play);
void minsect_batta_silent_process(Museum_insect* insect, Game_play* play);
void minsect_batta_jump_wait_process(Museum_insect* insect, Game_play* play);
void minsect_batta_jump_process(Museum_insect* insect, Game_play* play);
// The trunk beetles' gait step: the phase, the body wobble, the pitch
// target toggled at the phase's ends, and the pulse of climbing.
void minsect_kabuto_gait(Museum_insect* insect, s16* pitch_target);
// Flower crawler, bee, stag-beetle, hanging and woodlouse state set-ups by
// their number.
void mi_tentou_setupAction(Museum_insect* insect, s32 action, Game_play* play);
void mi_hachi_setupAction(Museum_insect* insect, s32 action, Game_play* play);
void mi_kuwagata_setupAction(Museum_insect* insect, s32 action, Game_play* play);
void minsect_mino_setupAction(Museum_insect* insect, s32 action, Game_play* play);
void minsect_kumo_setupAction(Museum_insect* insect, s32 action, Game_play* play);
void mi_dango_setupAction(Museum_insect* insect, s32 action, Game_play* play);
// The state number of a record of these families (its `proc` in the
// family's table), or -1.
s32 mi_tentou_action(const Museum_insect* insect);
s32 mi_hachi_action(const Museum_insect* insect);
s32 mi_kuwagata_action(const Museum_insect* insect);
s32 minsect_hang_action(const Museum_insect* insect);
s32 mi_dango_action(const Museum_insect* insect);
enum { MI_KUWAGATA_WAIT, MI_KUWAGATA_MOVE, MI_KUWAGATA_MENACE, MI_KUWAGATA_BATTLE, MI_KUWAGATA_ATTACK,
       MI_KUWAGATA_RENSA };
enum { MI_HANG_WAIT, MI_HANG_MOVE, MI_HANG_UP, MI_HANG_DOWN, MI_HANG_HIDE };
// The mole cricket's states; it is a grasshopper's neighbour only while walking.
void okera_dig_wait_process_init(Museum_insect* insect, Game_play* play);
void okera_dig_up_process_init(Museum_insect* insect, Game_play* play);
void okera_normal_process_init(Museum_insect* insect, Game_play* play);
void okera_dig_down_process_init(Museum_insect* insect, Game_play* play);
void okera_dig_wait_process(Museum_insect* insect, Game_play* play);
void okera_dig_up_process(Museum_insect* insect, Game_play* play);
void okera_normal_process(Museum_insect* insect, Game_play* play);
void okera_dig_down_process(Museum_insect* insect, Game_play* play);
// The cockroach's talk step and its flee test.
void goki_talk_process(Museum_insect* insect, Game_play* play);
bool goki_player_check(Museum_insect* insect, Game_play* play);
void goki_wall_hit_angle_corect(Museum_insect* insect);
