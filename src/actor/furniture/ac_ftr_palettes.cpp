// The palettes of furniture pieces that the disc keeps apart from their
// models, in the byte order the boot converts them to. The moving chair
// and the see-through room each carry their own copies of the locker and
// the wall.
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#define FTR_PALETTE(name) \
    alignas(16) u8 name[32]; \
    PC_DATA_OBJECT(name)

FTR_PALETTE(int_quar_funediary);
FTR_PALETTE(int_quar_mdiary);
FTR_PALETTE(int_quar_newdiary);
FTR_PALETTE(int_quar_olddiary);
FTR_PALETTE(int_rul_jny_syon01_tex);
FTR_PALETTE(int_rul_jny_tower01);
FTR_PALETTE(int_rul_molcenter_food);
FTR_PALETTE(int_rul_molcenter_hoki);
FTR_PALETTE(int_rul_molcenter_kaidan);
FTR_PALETTE(int_rul_molcenter_kan);
FTR_PALETTE(int_rul_molcenter_kokuban);
FTR_PALETTE(int_rul_molcenter_light);
FTR_PALETTE(int_rul_molcenter_tv);
FTR_PALETTE(int_rul_molcenter_weight);
FTR_PALETTE(int_vemo_sprinkler);
FTR_PALETTE(int_gur_kflag_pat);

namespace moving_chair {
FTR_PALETTE(int_rul_molcenter_locker);
FTR_PALETTE(int_rul_molcenter_wall);
}
namespace transparent_room {
FTR_PALETTE(int_rul_molcenter_locker);
FTR_PALETTE(int_rul_molcenter_wall);
}
// The two diary pieces each carry their own copy of the diary's palette.
namespace diary {
FTR_PALETTE(int_quar_diary);
}
namespace other_diary {
FTR_PALETTE(int_quar_diary);
}
