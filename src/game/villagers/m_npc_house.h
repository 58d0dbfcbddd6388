// Villager houses on the town map, the placement list rebuilt at each start
// of play, the linking of villager actors to their records, the villagers'
// room looks and furniture, the living maximum and the move history.
#pragma once
#include "pc_types.h"
#include "m_npc_record.h"
#include "villagers/m_npc_list_types.h"
#include "villagers/m_npc_record_types.h"

struct Actor;
struct mFI_move_actor;
struct mFM_fg_data_c;

// A house place: also the five home bytes of a villager record. In a record
// the block numbers are 1-based and the unit z is the row in front of the
// house (one more than the centre's).
struct mNpc_house_place {
    u8 unused;
    u8 block_x;
    u8 block_z;
    u8 ut_x;
    u8 ut_z;
};
static_assert(sizeof(mNpc_house_place) == 5, "house place");

inline mNpc_house_place* mNpc_HomeOf(Animal_info* a) { return reinterpret_cast<mNpc_house_place*>(&a->home_unused); }
inline const mNpc_house_place* mNpc_HomeOf(const Animal_info* a) {
    return reinterpret_cast<const mNpc_house_place*>(&a->home_unused);
}

enum {
    mNpc_HOUSE_MARK_FIRST = 0x5810,
    mNpc_HOUSE_MARK_LAST = 0x5824,
    mNpc_RESERVE_MARK = 0xF115,
    mNpc_HOUSE_FRONT_ITEM = 0xA012,
    mNpc_HOUSE_PLACE_MAX = 60,
    mNpc_LIST_LAYOUT_CLEAR = 203,
};

// The house look of a default villager as the disc holds it (one record per
// villager number).
struct mNpc_house_look {
    u8 type;
    u8 color;
    u8 wall;
    u8 floor;
    u16 room_layout;
    u16 room_layout2;
};
static_assert(sizeof(mNpc_house_look) == 8, "house look record");

void mNpc_AddNowNpcMax(u8* max);
void mNpc_SubNowNpcMax(u8* max);
void mNpc_RenewRemoveHistory(void);
s32 mNpc_DecideRemoveAnimalNo(const Animal_info* a, s32 skip1, s32 skip2);
void mNpc_ClearInAnimal(void);
Animal_info* mNpc_GetInAnimalP(void);
// The travelling work record's room for one added villager's compressed data.
u8* mNpc_GetInAnimalDataP(void);

void mNpc_MakeReservedListBeforeFieldct(mNpc_house_place* list, s32 max, u8* count);
void mNpc_MakeReservedListAfterFieldct(mNpc_house_place* list, s32 max, u8* count, s32 blocks_x, s32 blocks_z);
s32 mNpc_GetReservedUtNum(s32* ut_x, s32* ut_z, const u16* items);
void mNpc_BuildHouse(u16* items, u16* deposit, u16 house, s32 ut_x, s32 ut_z);
void mNpc_BuildHouseBeforeFieldct(u16 npc_id, s32 block_x, s32 block_z, s32 ut_x, s32 ut_z);
void mNpc_DestroyHouse_block(u16* item_layer, const mNpc_house_place* home);
void mNpc_DestroyHouse(const mNpc_house_place* home);
void mNpc_SetNpcHome(Animal_info* a, const mNpc_house_place* list, u8 count);
void mNpc_InitNpcData(void);

void mNpc_InitNpcList(Npc_list* list, s32 count);
void mNpc_SetNpcList(Npc_list* list, const Animal_info* a, s32 count, s32 unused);
void mNpc_SetNpcinfo(Actor* npc, s8 slot);
s32 mNpc_CheckNpcExistBlock(s32 slot, s32 block_x, s32 block_z);
void mNpc_AddNpc_inBlock(mFI_move_actor* list, u8 block_x, u8 block_z);
void mNpc_AddNpc_inNpcRoom(mFI_move_actor* list, s32 index, s32 block_x, s32 block_z);
void mNpc_AddNpc_inNpcRoomIsland(mFI_move_actor* list, s32 index, s32 block_x, s32 block_z);
void mNpc_AddNpc_inKamakura(mFI_move_actor* list, s32 index, s32 block_x, s32 block_z);
void mNpc_RenewalNpcRoom(u16* out);
void mNpc_RenewalSetNpc(Actor* npc);
// The room layout (second: the second layout) of a villager's placement
// entry; -1 when the villager has none.
s32 mNpc_GetRoomLayoutNo(u16 npc_id, s32 second);

s32 mNpc_CheckSelectFurniture(u16 item);
u16 mNpc_DecideNpcFurniture(mFM_fg_data_c** table, const Npc_list* entry, s32 base);
void mNpc_SetNpcFurnitureRandom(mFM_fg_data_c** table, s32 base);
s32 mNpc_GetNpcFurniture(const Animal_info* villager);

// A villager record's house look: from its decoded data for an added
// villager, else from the default villagers' table; 0 when there is none.
s32 mNpc_GetHouseLook(u16 npc_id, mNpc_house_look* out);

// What the scene start reads of the town's records.
s32 mNpc_record_count(void);
s16 mNpc_record_id(s32 index);
u16 mNpc_record_cloth(s32 index);
s32 mNpc_record_knows_town_player(s32 index);
