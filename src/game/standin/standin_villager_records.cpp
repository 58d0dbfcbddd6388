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
// The placement entries come with the villager houses: none are filled yet.
__attribute__((weak)) void mNpc_InitNpcList(Npc_list*, s32) {}
__attribute__((weak)) void mNpc_SetNpcList(Npc_list*, const Animal_info*, s32, s32) {}
__attribute__((weak)) void mAN_regist_add_npc_info(void) {}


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

// ---- what field make asks of the villager records: no villager has a
// room layout, music or island furniture yet ----
#include "field/m_field_make.h"
__attribute__((weak)) s32 mNpc_GetRoomLayoutNo(u16, s32) { return -1; }
__attribute__((weak)) void mNpc_SetNpcFurnitureRandom(mFM_fg_data_c**, s32) {}
__attribute__((weak)) void mNpc_SetNpcHomeYpos(void) {}
__attribute__((weak)) void mNpc_SendRegisteredGoodbyMail(void) {}

// A villager's own furniture comes with the villager houses: none yet.
STANDIN s32 mNpc_GetNpcFurniture(const Animal_info*) { return 0; }


// ---- the villager steps of a game start: no villager records to renew ----
#include "save/start_neighbours.h"
STANDIN void mNpc_InitNpcAllInfo(s32) {}
STANDIN void mNpc_SetRemoveAnimalNo(u8*, Animal_info*, s32) {}
STANDIN Animal_info* mNpc_GetInAnimalP(void) { return nullptr; }
STANDIN void mNpc_ForceRemove(void) {}
STANDIN void mNpc_Grow(void) {}
STANDIN void mNpc_InitNpcData(void) {}
STANDIN void mAN_regist_add_npc(void) {}

// ---- the villager steps of the town merge: no houses to pull down, no
// added villagers recorded ----
STANDIN void mNpc_DestroyHouse_block(Item_no*, const Animal_info*) {}
STANDIN void mAN_clear_compress_info_table(u8* records, const Animal_personal_id* id) {
    const s32 slot = id != nullptr ? mNpc_AddedSlot(id->npc_id) : -1;
    if (records == nullptr || slot < 0) return;
    u32 used;
    __builtin_memcpy(&used, records, 4);
    used &= ~(1u << slot);
    __builtin_memcpy(records, &used, 4);
}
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

// ---- the villager houses, the move-out choice and the added villagers, in
// the smallest forms the travelling and island villagers need until they are
// built: a record is in range when its race and looks are; a house writes its
// item and ring; a torn-down house leaves the block's place marker; the
// living maximum moves by one within 5-15; nobody is chosen to leave, so
// record 0 makes room; no added villager is decoded ----
#include "villagers/m_npc_island.h"
#include "villagers/m_npc_travel.h"
#include "field/m_field_reserve.h"
#include "frame/m_common_data.h"
STANDIN bool mNpc_AnimalInfoInRange(const Animal_info* a) { return a != nullptr && a->race < 32 && a->id.looks <= 5; }
STANDIN void mNpc_BuildHouse(u16* items, u16* deposit, u16 house, s32 ux, s32 uz) {
    if (items == nullptr || ux < 1 || ux > 14 || uz < 1 || uz > 14) return;
    for (s32 dz = -1; dz <= 1; dz++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            const s32 x = ux + dx, z = uz + dz;
            items[x + 16 * z] = dx == 0 && dz == 0 ? house : dx == -1 && dz == 1 ? 0xA012 : 0xFFFF;
            if (deposit != nullptr) deposit[z] = static_cast<u16>(deposit[z] & ~(1u << x));
        }
    }
}
STANDIN void mNpc_BuildHouseBeforeFieldct(u16 npc_id, s32 bx, s32 bz, s32 ux, s32 uz) {
    if (bx < 0 || bx > 4 || bz < 0 || bz > 5) return;
    mNpc_BuildHouse(Save_Get(fg)[bz * 5 + bx], nullptr, static_cast<u16>(npc_id + 0x7000), ux, uz);
}
STANDIN void mNpc_DestroyHouse(const Animal_info* home) {
    if (home == nullptr) return;
    const s32 bx = home->home_block_x, bz = home->home_block_z, ux = home->home_ut_x, uz = home->home_ut_z - 1;
    if (bx < 1 || bx > 5 || bz < 1 || bz > 6 || ux < 1 || ux > 14 || uz < 1 || uz > 14) return;
    u16* items = Save_Get(fg)[(bz - 1) * 5 + (bx - 1)];
    for (s32 dz = -1; dz <= 1; dz++)
        for (s32 dx = -1; dx <= 1; dx++) items[(ux + dx) + 16 * (uz + dz)] = 0;
    items[ux + 16 * uz] = 0x5810;
}
STANDIN void mNpc_AddNowNpcMax(u8* max) {
    if (*max <= 14) (*max)++;
}
STANDIN s32 mNpc_GetGoodbyAnimalIdx(s32) { return -1; }
STANDIN void mNpc_SetGoodbyAnimalMail(const Animal_info*) {}
STANDIN s32 mAN_GetIslandRoomData(u16, u8*, u16*, u8*, u8*) { return 0; }
