// The villager records' services that the game framework uses, until they
// are built. Weak, so their own definitions replace them.
#include "m_debug.h"
#include "actor_neighbours.h"

#define STANDIN __attribute__((weak))

// Debug text of the villagers and quests.
STANDIN void mQst_PrintQuestInfo(gfxprint*) {}
STANDIN void mNpc_PrintRemoveInfo(gfxprint*) {}
STANDIN void mNpc_PrintRelation_fdebug(gfxprint*) {}
STANDIN void mNpc_PrintFriendship_fdebug(gfxprint*) {}

// Villager records, until they are built: no actor is linked to a record.

__attribute__((weak)) void mNpc_SetNpcinfo(Actor*, s8) {}

// ---- villager records as the scene start reads them: no villager lives in
// the town, so no event villager is picked ----
#include "play_neighbours.h"
__attribute__((weak)) void mNpc_ClearEventNpc(void) {}
__attribute__((weak)) void mNpc_ClearMaskNpc(void) {}
__attribute__((weak)) void mNpc_RegistEventNpc(s16, s16, s16, u16) {}
__attribute__((weak)) void mNpc_RegistMaskNpc(s16, s16, u16) {}
__attribute__((weak)) s32 mNpc_standin_record_count(void) { return 15; }
__attribute__((weak)) s16 mNpc_record_id(s32) { return 0; }
__attribute__((weak)) u16 mNpc_record_cloth(s32) { return 0; }
__attribute__((weak)) s32 mNpc_record_is_sick(s32) { return 0; }
__attribute__((weak)) s32 mNpc_record_knows_town_player(s32) { return 0; }
__attribute__((weak)) void mPO_business_proc(Game_play*) {}
__attribute__((weak)) void mNpc_ClearCacheName(void) {}
__attribute__((weak)) void mNpc_ClearInAnimal(void) {}
__attribute__((weak)) void mNpc_FirstClearGoodbyMail(void) {}
__attribute__((weak)) void mNpc_ClearIslandNpcRoomData(void) {}
__attribute__((weak)) void mNpc_SetTitleDemoVillagers(const s32 (*)[5], s32) {}
__attribute__((weak)) void mQst_ClearGrabItemInfo(void) {}
__attribute__((weak)) void mAN_regist_add_npc_info(void) {}

// The villagers' schedules as the environment's time step updates them:
// without villagers there is nothing to update.
#include "play_neighbours.h"
STANDIN void mNPS_schedule_manager(void) {}

// ---- villager ids a visitor brings: none ----
#include "scene_neighbours.h"
__attribute__((weak)) AnmPersonalID_c* mNpc_GetOtherAnimalPersonalID(AnmPersonalID_c*, s32) { return nullptr; }
__attribute__((weak)) void mNpc_CopyAnimalPersonalID(AnmPersonalID_c* dst, const AnmPersonalID_c* src) {
    if (dst != nullptr && src != nullptr) *dst = *src;
}
