// The villager records' services that the game framework uses, until they
// are built. Weak, so their own definitions replace them.
#include "services/m_debug.h"
#include "actors/actor_neighbours.h"

#define STANDIN __attribute__((weak))

// Debug text of the villagers and quests.
STANDIN void mNpc_PrintRemoveInfo(gfxprint*) {}

// Villager records, until they are built: no actor is linked to a record.

__attribute__((weak)) void mNpc_SetNpcinfo(Actor*, s8) {}

// ---- villager records as the scene start reads them: no villager lives in
// the town, so no event villager is picked ----
#include "frame/play_neighbours.h"
__attribute__((weak)) s32 mNpc_standin_record_count(void) { return 15; }
__attribute__((weak)) s16 mNpc_record_id(s32) { return 0; }
__attribute__((weak)) u16 mNpc_record_cloth(s32) { return 0; }
__attribute__((weak)) s32 mNpc_record_knows_town_player(s32) { return 0; }
__attribute__((weak)) void mNpc_ClearInAnimal(void) {}
__attribute__((weak)) void mNpc_FirstClearGoodbyMail(void) {}
__attribute__((weak)) void mNpc_ClearIslandNpcRoomData(void) {}
// The placement entries come with the villager houses: none are filled yet.
__attribute__((weak)) void mNpc_InitNpcList(Npc_list*, s32) {}
__attribute__((weak)) void mNpc_SetNpcList(Npc_list*, const Animal_info*, s32, s32) {}
__attribute__((weak)) void mAN_regist_add_npc_info(void) {}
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
// ---- where villagers may stand: a test may answer through the hooks ----
#include "collision/collision_neighbours.h"
__attribute__((weak)) s32 (*mNpc_standin_npc_set)(s32, s32, s32, s32) = nullptr;
__attribute__((weak)) s32 mNpc_CheckNpcSet(s32 bx, s32 bz, s32 ux, s32 uz) {
    return mNpc_standin_npc_set != nullptr ? mNpc_standin_npc_set(bx, bz, ux, uz) : 0;
}
__attribute__((weak)) s32 mNpc_GetMakeUtNuminBlock_hard_area(s32*, s32*, s32, s32, s32) { return 0; }
// ---- for later packages: no schedule is bound to an identity, no added
// villager is decoded ----
#include "villagers/m_mail.h"
#include "villagers/m_npc_record.h"
STANDIN void mNPS_reset_schedule_area(const Animal_personal_id*) {}

// ---- what field make asks of the villager records: no villager has a
// room layout, music or island furniture yet ----
#include "field/m_field_make.h"
__attribute__((weak)) s32 mNpc_GetRoomLayoutNo(u16, s32) { return -1; }
__attribute__((weak)) s32 mNpc_GetIslandRoomFtrNum(void) { return 0; }
__attribute__((weak)) void mNpc_SetNpcFurnitureRandom(mFM_fg_data_c**, s32) {}
__attribute__((weak)) void mNpc_SetNpcHomeYpos(void) {}
__attribute__((weak)) void mNpc_SendRegisteredGoodbyMail(void) {}

// The island villager comes with the island records: no identity is the
// current island's yet.
STANDIN s32 mNpc_CheckIslandAnimalID(const Animal_personal_id*) { return 0; }
// A villager's own furniture comes with the villager houses: none yet.
STANDIN s32 mNpc_GetNpcFurniture(const Animal_info*) { return 0; }
// The island villager's room items are not handed anywhere yet.
__attribute__((weak)) void mNpc_IslandNpcRoomDataSet(mFM_fg_data_c**, s32) {}


// ---- the villager steps of a game start: no villager records to renew ----
#include "save/start_neighbours.h"
STANDIN void mNpc_InitNpcAllInfo(s32) {}
STANDIN void mNpc_SetRemoveAnimalNo(u8*, Animal_info*, s32) {}
STANDIN void mNpc_SetReturnAnimal(Animal_info*) {}
STANDIN Animal_info* mNpc_GetInAnimalP(void) { return nullptr; }
STANDIN void mNpc_ForceRemove(void) {}
STANDIN void mNpc_Grow(void) {}
STANDIN void mNpc_BuildIslandAnimalHome(void) {}
STANDIN void mNpc_InitNpcData(void) {}
STANDIN void mAN_regist_add_npc(void) {}
STANDIN void mNPS_set_all_schedule_area(void) {}
STANDIN void mNpcW_InitNpcWalk(void) {}

// ---- the villager steps of the town merge: no houses to pull down, no
// added villagers recorded ----
STANDIN void mNpc_DestroyHouse_block(Item_no*, const Animal_info*) {}
STANDIN void mAN_clear_compress_info_table(u8*, const Animal_personal_id*) {}
STANDIN void mNpc_SubNowNpcMax(u8* max) {
    if (*max >= 6) (*max)--;
}

// A villager actor leaving keeps its place in its list entry once the
// villager population is built; until then nothing is kept (a test may
// watch through the hook).
__attribute__((weak)) void (*mNpc_standin_renewal)(Actor*) = nullptr;
__attribute__((weak)) void mNpc_RenewalSetNpc(Actor* actor) {
    if (mNpc_standin_renewal != nullptr) mNpc_standin_renewal(actor);
}
// Added villagers' passwords come with the added villagers: none is held.
STANDIN s32 mAN_check_pwdInfoTable(const Private_info*, const Animal_personal_id*) { return -1; }
STANDIN void mAN_unregist_pwdInfoTable(Private_info*, s32) {}
