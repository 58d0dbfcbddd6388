// The game's data objects that the relocation map leaves in the disc's byte
// order, and the boot's pass that turns them to the host's (the kinds and
// the pass over one object are the port's, pc_boot_fixup.h).
#include "frame/boot_fixups.h"

#include "frame/data_objects.h"

#include <cstdio>

// Objects the relocation map leaves in the disc's byte order.
const PCDataFixup pc_data_fixups[PC_DATA_FIXUP_COUNT] = {
    {hnw_face, sizeof hnw_face, PC_FIXUP_U16},
    {int_quar_funediary, sizeof int_quar_funediary, PC_FIXUP_U16},
    {int_quar_mdiary, sizeof int_quar_mdiary, PC_FIXUP_U16},
    {int_quar_newdiary, sizeof int_quar_newdiary, PC_FIXUP_U16},
    {int_quar_olddiary, sizeof int_quar_olddiary, PC_FIXUP_U16},
    {int_rul_jny_syon01_tex, sizeof int_rul_jny_syon01_tex, PC_FIXUP_U16},
    {int_rul_jny_tower01, sizeof int_rul_jny_tower01, PC_FIXUP_U16},
    {int_rul_molcenter_food, sizeof int_rul_molcenter_food, PC_FIXUP_U16},
    {int_rul_molcenter_hoki, sizeof int_rul_molcenter_hoki, PC_FIXUP_U16},
    {int_rul_molcenter_kaidan, sizeof int_rul_molcenter_kaidan, PC_FIXUP_U16},
    {int_rul_molcenter_kan, sizeof int_rul_molcenter_kan, PC_FIXUP_U16},
    {int_rul_molcenter_kokuban, sizeof int_rul_molcenter_kokuban, PC_FIXUP_U16},
    {int_rul_molcenter_light, sizeof int_rul_molcenter_light, PC_FIXUP_U16},
    {int_rul_molcenter_tv, sizeof int_rul_molcenter_tv, PC_FIXUP_U16},
    {int_rul_molcenter_weight, sizeof int_rul_molcenter_weight, PC_FIXUP_U16},
    {int_vemo_sprinkler, sizeof int_vemo_sprinkler, PC_FIXUP_U16},
    {int_gur_kflag_pat, sizeof int_gur_kflag_pat, PC_FIXUP_U16},
    {lat_letter30_tex, sizeof lat_letter30_tex, PC_FIXUP_U16},
    {mFM_obj_gold_01_pal_slr, sizeof mFM_obj_gold_01_pal_slr, PC_FIXUP_U16},
    {mFM_obj_tree_01_pal_slr, sizeof mFM_obj_tree_01_pal_slr, PC_FIXUP_U16},
    {npc_md_list, sizeof npc_md_list, PC_FIXUP_U16},
    {pact0_head_table, sizeof pact0_head_table, PC_FIXUP_U16},
    {pact0_key_data, sizeof pact0_key_data, PC_FIXUP_U16},
    {pact1_head_table, sizeof pact1_head_table, PC_FIXUP_U16},
    {pact1_key_data, sizeof pact1_key_data, PC_FIXUP_U16},
    {pact2_head_table, sizeof pact2_head_table, PC_FIXUP_U16},
    {pact2_key_data, sizeof pact2_key_data, PC_FIXUP_U16},
    {pact3_head_table, sizeof pact3_head_table, PC_FIXUP_U16},
    {pact3_key_data, sizeof pact3_key_data, PC_FIXUP_U16},
    {pact4_head_table, sizeof pact4_head_table, PC_FIXUP_U16},
    {pact4_key_data, sizeof pact4_key_data, PC_FIXUP_U16},
    {pswd_ruvex_list, sizeof pswd_ruvex_list, PC_FIXUP_U16},
    {pswd_old_ruvex_list, sizeof pswd_old_ruvex_list, PC_FIXUP_U16},
    {pswd_present_list, sizeof pswd_present_list, PC_FIXUP_U16},
    {room, sizeof room, PC_FIXUP_U16},
    {tim_win_newtokei_tex, sizeof tim_win_newtokei_tex, PC_FIXUP_U16},
    {tyo_win_icon2_tex, sizeof tyo_win_icon2_tex, PC_FIXUP_U16},
    {utPal_mike, sizeof utPal_mike, PC_FIXUP_U16},
    {utPal_mouth, sizeof utPal_mouth, PC_FIXUP_U16},
    {data_combi_table_number, sizeof data_combi_table_number, PC_FIXUP_U32},
    {pswd_ruvex_list_max, sizeof pswd_ruvex_list_max, PC_FIXUP_U32},
    {pswd_old_ruvex_list_max, sizeof pswd_old_ruvex_list_max, PC_FIXUP_U32},
    {pswd_present_list_max, sizeof pswd_present_list_max, PC_FIXUP_U32},
    {cal_win_nen_before, sizeof cal_win_nen_before, PC_FIXUP_RAW_DL},
    {des_win_before, sizeof des_win_before, PC_FIXUP_RAW_DL},
    {des_win_suuji_before, sizeof des_win_suuji_before, PC_FIXUP_RAW_DL},
    {dia_init_mode_letter, sizeof dia_init_mode_letter, PC_FIXUP_RAW_DL},
    {lat_sousa_2cycle_combine, sizeof lat_sousa_2cycle_combine, PC_FIXUP_RAW_DL},
    {lat_sousa_other_combine, sizeof lat_sousa_other_combine, PC_FIXUP_RAW_DL},
    {lat_sousa_word_combine, sizeof lat_sousa_word_combine, PC_FIXUP_RAW_DL},
    {nam_win_modeT, sizeof nam_win_modeT, PC_FIXUP_RAW_DL},
    {tmpr2_grp_grd_s_r1_1_grass, sizeof tmpr2_grp_grd_s_r1_1_grass, PC_FIXUP_RAW_DL},
    {tmpr2_grp_grd_s_r1_1_river, sizeof tmpr2_grp_grd_s_r1_1_river, PC_FIXUP_RAW_DL},
    {tmpr2_grp_grd_s_r1_1_waterT, sizeof tmpr2_grp_grd_s_r1_1_waterT, PC_FIXUP_RAW_DL},
    {broker_shop_actable, sizeof broker_shop_actable, PC_FIXUP_REC24},
    {buggy_actable, sizeof buggy_actable, PC_FIXUP_REC24},
    {event_notification_actable, sizeof event_notification_actable, PC_FIXUP_REC24},
    {fd0_actable, sizeof fd0_actable, PC_FIXUP_REC24},
    {fd1_actable, sizeof fd1_actable, PC_FIXUP_REC24},
    {fd2_actable, sizeof fd2_actable, PC_FIXUP_REC24},
    {fd4_actable, sizeof fd4_actable, PC_FIXUP_REC24},
    {fd_npc_land_actable, sizeof fd_npc_land_actable, PC_FIXUP_REC24},
    {fgout_actable, sizeof fgout_actable, PC_FIXUP_REC24},
    {kamakura_actable, sizeof kamakura_actable, PC_FIXUP_REC24},
    {museum_entrance_actable, sizeof museum_entrance_actable, PC_FIXUP_REC24},
    {museum_fish_actable, sizeof museum_fish_actable, PC_FIXUP_REC24},
    {museum_fossil_actable, sizeof museum_fossil_actable, PC_FIXUP_REC24},
    {museum_insect_actable, sizeof museum_insect_actable, PC_FIXUP_REC24},
    {museum_picture_actable, sizeof museum_picture_actable, PC_FIXUP_REC24},
    {needlework_actable, sizeof needlework_actable, PC_FIXUP_REC24},
    {npcRoom001_actable, sizeof npcRoom001_actable, PC_FIXUP_REC24},
    {playerRMM_actable, sizeof playerRMM_actable, PC_FIXUP_REC24},
    {playerRMS_actable, sizeof playerRMS_actable, PC_FIXUP_REC24},
    {playerRM_actable, sizeof playerRM_actable, PC_FIXUP_REC24},
    {player_select2_actable, sizeof player_select2_actable, PC_FIXUP_REC24},
    {player_select3_actable, sizeof player_select3_actable, PC_FIXUP_REC24},
    {player_select4_actable, sizeof player_select4_actable, PC_FIXUP_REC24},
    {player_select_actable, sizeof player_select_actable, PC_FIXUP_REC24},
    {police_box_actable, sizeof police_box_actable, PC_FIXUP_REC24},
    {post_office_actable, sizeof post_office_actable, PC_FIXUP_REC24},
    {reset_house_actable, sizeof reset_house_actable, PC_FIXUP_REC24},
    {shop01_actable, sizeof shop01_actable, PC_FIXUP_REC24},
    {shop02_actable, sizeof shop02_actable, PC_FIXUP_REC24},
    {shop03_actable, sizeof shop03_actable, PC_FIXUP_REC24},
    {shop04_1_actable, sizeof shop04_1_actable, PC_FIXUP_REC24},
    {shop04_2_actable, sizeof shop04_2_actable, PC_FIXUP_REC24},
    {start_demo1_actable, sizeof start_demo1_actable, PC_FIXUP_REC24},
    {start_demo2_actable, sizeof start_demo2_actable, PC_FIXUP_REC24},
    {start_demo3_actable, sizeof start_demo3_actable, PC_FIXUP_REC24},
    {tent_actable, sizeof tent_actable, PC_FIXUP_REC24},
    {title_demo_actable, sizeof title_demo_actable, PC_FIXUP_REC24},
    {water_test_actable, sizeof water_test_actable, PC_FIXUP_REC24},
    {data_combi_table, sizeof data_combi_table, PC_FIXUP_REC6},
    {npc_house_list, sizeof npc_house_list, PC_FIXUP_REC8_HI},
    {npc_def_list, sizeof npc_def_list, PC_FIXUP_REC8_LO},
    {mMP_house_pos_list, sizeof mMP_house_pos_list, PC_FIXUP_REC12},
};

// Objects private to their modules that share a name with another.
static const PCDataFixup s_chair_locker = {moving_chair::int_rul_molcenter_locker, 32, PC_FIXUP_U16};
// These records write the length out as 32 instead of using sizeof, so it has to stay equal to the
// arrays' bound in data_objects.h. As PC_FIXUP_U16 data, 32 bytes are 16 halfwords. If an array
// grew to 64 bytes and its record did not, the second half would stay in disc order; if it shrank,
// the pass would run past its end.
static const PCDataFixup s_chair_wall = {moving_chair::int_rul_molcenter_wall, 32, PC_FIXUP_U16};
// This array has the same name as the moving_chair one but its own storage. Converting one leaves
// the other untouched, so each needs its own record, and the namespace qualifier is all that tells
// them apart.
static const PCDataFixup s_room_locker = {transparent_room::int_rul_molcenter_locker, 32, PC_FIXUP_U16};
static const PCDataFixup s_room_wall = {transparent_room::int_rul_molcenter_wall, 32, PC_FIXUP_U16};
// The two diary records also differ only in their qualifier. Naming the same namespace in both
// would swap that array twice, which puts it back in disc order, and would leave the other array
// unconverted.
static const PCDataFixup s_diary = {diary::int_quar_diary, 32, PC_FIXUP_U16};
static const PCDataFixup s_other_diary = {other_diary::int_quar_diary, 32, PC_FIXUP_U16};

// The table holds pointers, so the records above can stay private to this file while the table
// itself is visible through the header. Its bound is fixed there at 6 and must match the number of
// entries: an extra entry does not compile, but a missing one leaves a null pointer at the end,
// which the loop below would pass on to pc_fixup_apply.
const PCDataFixup* const pc_static_data_fixups[PC_STATIC_DATA_FIXUP_COUNT] = {
    &s_chair_locker, &s_chair_wall, &s_room_locker, &s_room_wall, &s_diary, &s_other_diary,
};

// Walks both tables once and converts each listed object where it lies. Code that reads one of
// these objects as 16-bit or 32-bit values has to run after this call. Before it, on a
// little-endian host, a halfword stored as 12 34 reads as 0x3412; after it, as 0x1234.
void pc_boot_fixup_data(void) {
    // The flag lives as long as the program, so the pass stays a one-time step however many
    // callers there are. It is a plain bool with no locking, which means the first call must have
    // returned before another thread calls this or relies on the data.
    static bool done = false;
    // A byte swap undoes itself: 0x1234 becomes 0x3412 and then 0x1234 again. A second pass would
    // therefore return the data to disc order, so later calls leave here without touching anything
    // or printing the line below.
    if (done) return;
    // Set before the work starts, so even a call made while the loops are running would return at
    // once instead of swapping some objects twice.
    done = true;
    // Counts table entries, not bytes or swapped values: a 4-byte object and a 3698-byte one each
    // add 1.
    int n = 0;
    // The loop takes its length from PC_DATA_FIXUP_COUNT, so that constant has to follow the
    // table: a count larger than the list would add zeroed records with a null address at the end.
    // No object is listed twice, and none depends on another having been converted first, so
    // entries may stand in any order.
    for (const PCDataFixup& f : pc_data_fixups) {
        pc_fixup_apply(&f);
        n++;
    }
    // This table's elements are already pointers, so they are passed on as they are, where the
    // loop above takes each record's address. The objects here are separate from those in the
    // first table, so running both loops converts nothing twice.
    for (const PCDataFixup* f : pc_static_data_fixups) {
        pc_fixup_apply(f);
        n++;
    }
    // With 96 entries in the first table and 6 in the second, this prints 102. The number shows
    // that the tables were walked in full; it does not check the converted contents.
    printf("[PC] swapped %d big-endian data blobs\n", n);
}
