// Stand-in definitions of game data objects whose owning subsystems are not
// built yet: zeroed arrays of the objects' sizes, registered as places that
// the disc's data may be written to. Each moves to its module when that
// module is built.
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#define STANDIN(name, size) \
    alignas(16) u8 name[size]; \
    PC_DATA_OBJECT(name)

STANDIN(int_quar_funediary, 32);
STANDIN(int_quar_mdiary, 32);
STANDIN(int_quar_newdiary, 32);
STANDIN(int_quar_olddiary, 32);
STANDIN(int_rul_jny_syon01_tex, 32);
STANDIN(int_rul_jny_tower01, 32);
STANDIN(int_rul_molcenter_food, 32);
STANDIN(int_rul_molcenter_hoki, 32);
STANDIN(int_rul_molcenter_kaidan, 32);
STANDIN(int_rul_molcenter_kan, 32);
STANDIN(int_rul_molcenter_kokuban, 32);
STANDIN(int_rul_molcenter_light, 32);
STANDIN(int_rul_molcenter_tv, 32);
STANDIN(int_rul_molcenter_weight, 32);
STANDIN(int_vemo_sprinkler, 32);
STANDIN(int_gur_kflag_pat, 32);
STANDIN(lat_letter30_tex, 32);
STANDIN(pact0_head_table, 12);
STANDIN(pact0_key_data, 3662);
STANDIN(pact1_head_table, 12);
STANDIN(pact1_key_data, 3664);
STANDIN(pact2_head_table, 12);
STANDIN(pact2_key_data, 3698);
STANDIN(pact3_head_table, 12);
STANDIN(pact3_key_data, 3694);
STANDIN(pact4_head_table, 12);
STANDIN(pact4_key_data, 3680);
STANDIN(room, 32);
STANDIN(tim_win_newtokei_tex, 32);
STANDIN(tyo_win_icon2_tex, 32);
STANDIN(utPal_mike, 32);
STANDIN(utPal_mouth, 32);
STANDIN(lat_sousa_2cycle_combine, 40);
STANDIN(lat_sousa_other_combine, 24);
STANDIN(lat_sousa_word_combine, 24);
STANDIN(nam_win_modeT, 24);
STANDIN(tmpr2_grp_grd_s_r1_1_grass, 272);
STANDIN(tmpr2_grp_grd_s_r1_1_river, 240);
STANDIN(tmpr2_grp_grd_s_r1_1_waterT, 160);

namespace moving_chair {
STANDIN(int_rul_molcenter_locker, 32);
STANDIN(int_rul_molcenter_wall, 32);
}
namespace transparent_room {
STANDIN(int_rul_molcenter_locker, 32);
STANDIN(int_rul_molcenter_wall, 32);
}
namespace diary {
STANDIN(int_quar_diary, 32);
}
namespace other_diary {
STANDIN(int_quar_diary, 32);
}
