// The villager records' services that the game framework uses, until they
// are built. Weak, so their own definitions replace them.
#include "services/m_debug.h"
#include "actors/actor_neighbours.h"

#define STANDIN __attribute__((weak))

#include "frame/play_neighbours.h"
__attribute__((weak)) void mNpc_ClearIslandNpcRoomData(void) {}
// No villager record lives in the town: no leaver is packed and no record
// waits for a house.
#include "save/start_neighbours.h"
__attribute__((weak)) void mNpc_GetRemoveAnimal(Animal_info*, void*, s32) {}
__attribute__((weak)) void mNpc_ClearJustRemoveAnimal(void) {}

// The villagers' schedules as the environment's time step updates them:
// without villagers there is nothing to update.
#include "frame/play_neighbours.h"
STANDIN void mNPS_schedule_manager(void) {}

// No villager lives in the town, so no id names a record. The schedule
// records are searched as their owner will: by villager, or the first free
// record for none. No villager is sick, so no record is kept at home.
#include "frame/m_common_data.h"
#include "villagers/m_npc_schedule.h"
STANDIN Npc_schedule* mNPS_get_schedule_area(const Animal_info* villager) {
    for (Npc_schedule& record : common_data.npc_schedule) {
        if (record.villager == villager) return &record;
    }
    return nullptr;
}
// ---- for later packages: no schedule is bound to an identity ----
#include "villagers/m_mail.h"
#include "villagers/m_npc_record.h"
STANDIN void mNPS_reset_schedule_area(const Animal_personal_id*) {}

// ---- what field make asks of the island villager: no island furniture yet ----
#include "field/m_field_make.h"
__attribute__((weak)) s32 mNpc_GetIslandRoomFtrNum(void) { return 0; }

// The island villager comes with the island records: no identity is the
// current island's yet.
STANDIN s32 mNpc_CheckIslandAnimalID(const Animal_personal_id*) { return 0; }
// The island villager's room items are not handed anywhere yet.
__attribute__((weak)) void mNpc_IslandNpcRoomDataSet(mFM_fg_data_c**, s32) {}

// ---- the villager steps of a game start: no villager records to renew ----
#include "save/start_neighbours.h"
STANDIN void mNpc_SetReturnAnimal(Animal_info*) {}
STANDIN void mNpc_BuildIslandAnimalHome(void) {}
STANDIN void mNPS_set_all_schedule_area(void) {}
STANDIN void mNpcW_InitNpcWalk(void) {}

// The island villager's cottage room and its records come with the island;
// until then no default villager is an island villager, no island villager
// is removed, and the room has the plain wall and floor.
STANDIN s32 mNpc_CheckIslandAnimalTableNo(u16) { return 0; }
STANDIN s32 mNpc_EraseIslandAnimal(s32) { return 0; }
STANDIN void mNpc_GetIslandWallFloorIdx(s32* wall, s32* floor, u16) {
    if (wall != nullptr) *wall = 8;
    if (floor != nullptr) *floor = 32;
}
