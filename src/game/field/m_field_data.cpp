// The field modules' game data of the disc image: the block combination
// table and its count, the scenes' roaming-actor tables and the field
// palettes, registered as places the disc's data is written to.
#include "m_field_make.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#define FIELD_DATA(name, size) \
    alignas(16) u8 name[size]; \
    PC_DATA_OBJECT(name)

FIELD_DATA(mFM_obj_gold_01_pal_slr, 448);
FIELD_DATA(mFM_obj_tree_01_pal_slr, 448);
FIELD_DATA(data_combi_table_number, 4);
FIELD_DATA(broker_shop_actable, 72);
FIELD_DATA(buggy_actable, 48);
FIELD_DATA(event_notification_actable, 24);
FIELD_DATA(fd0_actable, 120);
FIELD_DATA(fd1_actable, 264);
FIELD_DATA(fd2_actable, 192);
FIELD_DATA(fd4_actable, 96);
FIELD_DATA(fd_npc_land_actable, 96);
FIELD_DATA(fgout_actable, 24);
FIELD_DATA(kamakura_actable, 48);
FIELD_DATA(museum_entrance_actable, 72);
FIELD_DATA(museum_fish_actable, 48);
FIELD_DATA(museum_fossil_actable, 48);
FIELD_DATA(museum_insect_actable, 48);
FIELD_DATA(museum_picture_actable, 48);
FIELD_DATA(needlework_actable, 96);
FIELD_DATA(npcRoom001_actable, 24);
FIELD_DATA(playerRMM_actable, 48);
FIELD_DATA(playerRMS_actable, 48);
FIELD_DATA(playerRM_actable, 48);
FIELD_DATA(player_select2_actable, 48);
FIELD_DATA(player_select3_actable, 48);
FIELD_DATA(player_select4_actable, 48);
FIELD_DATA(player_select_actable, 48);
FIELD_DATA(police_box_actable, 48);
FIELD_DATA(post_office_actable, 48);
FIELD_DATA(reset_house_actable, 72);
FIELD_DATA(shop01_actable, 72);
FIELD_DATA(shop02_actable, 72);
FIELD_DATA(shop03_actable, 72);
FIELD_DATA(shop04_1_actable, 72);
FIELD_DATA(shop04_2_actable, 96);
FIELD_DATA(start_demo1_actable, 96);
FIELD_DATA(start_demo2_actable, 96);
FIELD_DATA(start_demo3_actable, 96);
FIELD_DATA(tent_actable, 48);
FIELD_DATA(title_demo_actable, 384);
FIELD_DATA(water_test_actable, 24);
FIELD_DATA(data_combi_table, 2214);

// Ground lists of a field block that the disc keeps in the raw list form.
alignas(16) u8 tmpr2_grp_grd_s_r1_1_grass[272];
PC_DATA_OBJECT(tmpr2_grp_grd_s_r1_1_grass);
alignas(16) u8 tmpr2_grp_grd_s_r1_1_river[240];
PC_DATA_OBJECT(tmpr2_grp_grd_s_r1_1_river);
alignas(16) u8 tmpr2_grp_grd_s_r1_1_waterT[160];
PC_DATA_OBJECT(tmpr2_grp_grd_s_r1_1_waterT);
