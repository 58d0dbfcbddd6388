// Game data objects converted to host byte order once after boot. Each
// belongs to a game subsystem, whose module defines it as a byte array of
// its exact size that the disc's data fills.
#pragma once
#include "pc_types.h"

extern u8 hnw_face[32];
extern u8 int_quar_funediary[32];
extern u8 int_quar_mdiary[32];
extern u8 int_quar_newdiary[32];
extern u8 int_quar_olddiary[32];
extern u8 int_rul_jny_syon01_tex[32];
extern u8 int_rul_jny_tower01[32];
extern u8 int_rul_molcenter_food[32];
extern u8 int_rul_molcenter_hoki[32];
extern u8 int_rul_molcenter_kaidan[32];
extern u8 int_rul_molcenter_kan[32];
extern u8 int_rul_molcenter_kokuban[32];
extern u8 int_rul_molcenter_light[32];
extern u8 int_rul_molcenter_tv[32];
extern u8 int_rul_molcenter_weight[32];
extern u8 int_vemo_sprinkler[32];
extern u8 int_gur_kflag_pat[32];
extern u8 lat_letter30_tex[32];
extern u8 mFM_obj_gold_01_pal_slr[448];
extern u8 mFM_obj_tree_01_pal_slr[448];
extern u8 npc_md_list[472];
extern u8 pact0_head_table[12];
// The key data sizes differ from one pact to the next, so a bound cannot be copied from a
// neighbour. All are even, as halfword data needs: 3662 bytes are 1831 halfwords.
extern u8 pact0_key_data[3662];
extern u8 pact1_head_table[12];
extern u8 pact1_key_data[3664];
extern u8 pact2_head_table[12];
extern u8 pact2_key_data[3698];
extern u8 pact3_head_table[12];
extern u8 pact3_key_data[3694];
extern u8 pact4_head_table[12];
extern u8 pact4_key_data[3680];
extern u8 pswd_ruvex_list[30];
extern u8 pswd_old_ruvex_list[38];
extern u8 pswd_present_list[1100];
extern u8 room[32];
extern u8 tim_win_newtokei_tex[32];
extern u8 tyo_win_icon2_tex[32];
extern u8 utPal_mike[32];
extern u8 utPal_mouth[32];
// These four are single 32-bit values. Read too early on a little-endian host, a stored 00 00 00
// 0F would give 0x0F000000 instead of 15.
extern u8 data_combi_table_number[4];
extern u8 pswd_ruvex_list_max[4];
extern u8 pswd_old_ruvex_list_max[4];
extern u8 pswd_present_list_max[4];
// From here to the waterT list the objects are display lists of 8-byte commands, so each size is a
// multiple of 8: 40 bytes hold five commands.
extern u8 cal_win_nen_before[40];
extern u8 des_win_before[32];
extern u8 des_win_suuji_before[40];
extern u8 dia_init_mode_letter[56];
extern u8 lat_sousa_2cycle_combine[40];
extern u8 lat_sousa_other_combine[24];
extern u8 lat_sousa_word_combine[24];
extern u8 nam_win_modeT[24];
extern u8 tmpr2_grp_grd_s_r1_1_grass[272];
extern u8 tmpr2_grp_grd_s_r1_1_river[240];
extern u8 tmpr2_grp_grd_s_r1_1_waterT[160];
// The actable sizes are all multiples of 24, matching their PC_FIXUP_REC24 kind: 72 bytes make 3
// records and 264 make 11.
extern u8 broker_shop_actable[72];
extern u8 buggy_actable[48];
extern u8 event_notification_actable[24];
extern u8 fd0_actable[120];
extern u8 fd1_actable[264];
extern u8 fd2_actable[192];
extern u8 fd4_actable[96];
extern u8 fd_npc_land_actable[96];
extern u8 fgout_actable[24];
extern u8 kamakura_actable[48];
extern u8 museum_entrance_actable[72];
extern u8 museum_fish_actable[48];
extern u8 museum_fossil_actable[48];
extern u8 museum_insect_actable[48];
extern u8 museum_picture_actable[48];
extern u8 needlework_actable[96];
extern u8 npcRoom001_actable[24];
extern u8 playerRMM_actable[48];
extern u8 playerRMS_actable[48];
extern u8 playerRM_actable[48];
extern u8 player_select2_actable[48];
extern u8 player_select3_actable[48];
extern u8 player_select4_actable[48];
extern u8 player_select_actable[48];
extern u8 police_box_actable[48];
extern u8 post_office_actable[48];
extern u8 reset_house_actable[72];
extern u8 shop01_actable[72];
extern u8 shop02_actable[72];
extern u8 shop03_actable[72];
extern u8 shop04_1_actable[72];
extern u8 shop04_2_actable[96];
extern u8 start_demo1_actable[96];
extern u8 start_demo2_actable[96];
extern u8 start_demo3_actable[96];
extern u8 tent_actable[48];
extern u8 title_demo_actable[384];
extern u8 water_test_actable[24];
extern u8 data_combi_table[2214];
// This list and the next have equal sizes, 257 records of 8 bytes, but are converted under
// different kinds, PC_FIXUP_REC8_HI and PC_FIXUP_REC8_LO, so their table entries cannot be
// exchanged.
extern u8 npc_house_list[2056];
extern u8 npc_def_list[2056];
extern u8 mMP_house_pos_list[2424];

// Objects private to their owning modules that share names.
namespace moving_chair {
// The namespace is part of the linked name, so the owning module must define the array inside the
// same namespace.
extern u8 int_rul_molcenter_locker[32];
extern u8 int_rul_molcenter_wall[32];
}
namespace transparent_room {
extern u8 int_rul_molcenter_locker[32];
extern u8 int_rul_molcenter_wall[32];
}
namespace diary {
extern u8 int_quar_diary[32];
}
namespace other_diary {
extern u8 int_quar_diary[32];
}
