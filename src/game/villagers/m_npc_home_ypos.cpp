// The ground height under the villagers' homes, set when the town field is
// built (kept apart so that a test may watch the call instead).
#include "m_npc_unit_search.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_record.h"
#include "collision/m_collision_bg.h"
#include "villagers/m_npc_record_types.h"

void mNpc_SetNpcHomeYpos(void) {
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (mNpc_CheckFreeAnimalPersonalID(&Save_Get(animals)[i].id)) continue;
        Npc_list& e = common_data.npc_list[i];
        e.home_pos[1] = mCoBG_GetBgY_OnlyCenter_FromWpos2(xyz_t{e.home_pos[0], e.home_pos[1], e.home_pos[2]}, 0.0f);
    }
}
