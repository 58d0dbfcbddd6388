// Villagers added from cards or passwords: their compressed data kept in the
// town save image, the registration of one to move in on a later day, the
// decoded records the rest of the game reads, and the players' password lists.
#pragma once
#include "villagers/m_npc_added_types.h"
#include "pc_types.h"
#include "player_records/m_personal_id.h"
#include "m_npc_record.h"

struct cKF_Skeleton_R;

Add_animal_info* mAN_getP_animalInfo(u16 npc_id);
void mAN_clear_compress_info_table(u16 npc_id, mAN_added_animals* table, Add_animal_info* records);
s32 mAN_get_free_compress_data_idx(const mAN_added_animals* table);
void mAN_set_cd(mAN_added_animals* table, const u8* data, s32 slot);
s32 mAN_get_info_table_idx(u8 number, const Add_animal_info* records);
s32 mAN_get_open_size(const u8* data);
s32 mAN_get_max_open_size(const mAN_added_animals* table);
void mAN_decode_data_to_info(Add_animal_info* rec, const u8* open);
void mAN_set_tex(Add_animal_info* rec, const u8* open, s32 len);
// 1 when the block was whole and in range and its record is filled; 0 when it
// was refused (the record is then left as it was).
s32 mAN_decode_compress_data(Add_animal_info* rec, const u8* data, u8* buffer, s32 capacity);
// 1 when a compressed block may be taken in: its magic, a size between the
// header and the largest record, a stream that decodes to exactly that size,
// and a record in range.
s32 mAN_check_compress_data(const u8* data, u8* buffer, s32 capacity);
void mAN_regist_add_npc_info(void);

void mAN_set_def_animalInfo(Animal_info* a, u16 npc_id);
void mAN_load_add_npc_name_string(u8* dst, s32 number);
const u8* mAN_getP_AnmHbyParam(u16 npc_id);
u16 mAN_npc_num_2_npc_name(u8 number);
void mAN_set_draw_data(Npc_draw_data* draw, u16 npc_id);

void mAN_set_new_comer_compress_data(const u8* data, const Personal_id* player, u16 npc_id);
void mAN_clear_new_comer_compress_data(New_comer* n);
void mAN_regist_add_npc(void);

s32 mAN_get_same_pwdInfoIdx(u8 number);
s32 mAN_get_free_pwdInfoIdx(void);
void mAN_adjust_pwdInfoTable(s32 i);
s32 mAN_check_npc_regist_pwdInfoTable(u8 number);
void mAN_regist_pwdInfoTable(u8 number);

// The race rows of the drawing data of added villagers (32 rows of 32 bytes,
// big-endian as the disc holds them). A row's first word names its
// skeleton by a disc address; the skeletons themselves are the race
// table's pointers beside it, which the disc points into the shared store of
// skeletons (their joints and lists in the stores of joints and lists).
extern u8 npc_race_data_tbl[mNpc_RACE_NUM * 32];
extern cKF_Skeleton_R* npc_race_skeleton_tbl[mNpc_RACE_NUM];

// The player's password list (of the current player).
s32 mAN_check_pwdInfoTable(const Private_info* player, const Animal_personal_id* villager);
void mAN_unregist_pwdInfoTable(Private_info* player, s32 index);
