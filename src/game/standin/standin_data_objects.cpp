// Stand-in definitions of game data objects whose owning subsystems are not
// built yet: zeroed arrays of the objects' sizes, registered as places that
// the disc's data may be written to. Each moves to its module when that
// module is built.
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#define STANDIN(name, size) \
    alignas(16) u8 name[size]; \
    PC_DATA_OBJECT(name)

STANDIN(cal_win_nen_before, 40);
STANDIN(des_win_before, 32);
STANDIN(des_win_suuji_before, 40);
STANDIN(dia_init_mode_letter, 56);
STANDIN(mMP_house_pos_list, 2424);

namespace diary {
STANDIN(int_quar_diary, 32);
}
namespace other_diary {
STANDIN(int_quar_diary, 32);
}
