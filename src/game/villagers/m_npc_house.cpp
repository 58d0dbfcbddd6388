// Villager houses on the town item layer, the placement list, the actor
// links, the villagers' rooms and the living maximum.
#include "m_npc_house.h"
#include "m_npc_added.h"
#include "m_npc_default.h"
#include "m_npc_friendship.h"
#include "m_npc_sick.h"
#include "m_post_office.h"
#include "m_npc.h"

#include "frame/m_common_data.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"
#include "field/m_field_info.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_make.h"
#include "field/m_field_reserve.h"
#include "field/m_all_grow.h"
#include "collision/collision_neighbours.h"
#include "camera_events/m_event.h"
#include "actor/controls/ac_event_manager.h"
#include "services/m_time.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The default villagers' house looks, as the disc holds them.
alignas(16) u8 npc_house_list[2056];
PC_DATA_OBJECT(npc_house_list);

u16* mFI_GetDepositP(s32 bx, s32 bz);
s32 mFI_BlockDepositOFF(u16* rows, s32 lx, s32 lz);
s32 mNpc_GetIslandRoomFtrNum(void);
void mNpc_GetIslandWallFloorIdx(s32* wall, s32* floor, u16 npc_id);
s32 mNpc_CheckNpcSet(s32 block_x, s32 block_z, s32 ut_x, s32 ut_z);
s32 mNpc_GetMakeUtNuminBlock_area(s32* out_x, s32* out_z, s32 block_x, s32 block_z, s32 margin);

namespace {

// The travelling work record: a villager record and room for one added
// villager's compressed data.
struct InAnimal {
    Animal_info animal;
    u8 data[mAN_DATA_SIZE];
};
// One shared work record: the pointers handed out by mNpc_GetInAnimalP and mNpc_GetInAnimalDataP
// refer to it, so clearing it changes what their holders see.
InAnimal l_mnpc_remove_in;

// A block number of 0xFF in either direction marks a villager without a house.
bool has_house(const Animal_info* a) { return a->home_block_x != 0xFF && a->home_block_z != 0xFF; }

bool is_house_mark(u16 item) { return item >= mNpc_HOUSE_MARK_FIRST && item <= mNpc_HOUSE_MARK_LAST; }

}  // namespace

// Stops at 15: a value of 14 becomes 15, and 15 is left alone.
void mNpc_AddNowNpcMax(u8* max) {
    if (*max <= 14) (*max)++;
}

// Stops at 5: a value of 6 becomes 5, and 5 is left alone.
void mNpc_SubNowNpcMax(u8* max) {
    if (*max >= 6) (*max)--;
}

void mNpc_RenewRemoveHistory(void) { mTM_set_renew_time(&Save_Get(remove_history), &common_data.time.now_time); }

// Draws one occupied record evenly, leaving out the two given indexes; an index outside the array,
// such as -1, leaves out nobody. Returns -1 when no record qualifies. The second loop must use the
// same test as the count, or the draw could run past the end.
s32 mNpc_DecideRemoveAnimalNo(const Animal_info* a, s32 skip1, s32 skip2) {
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (i != skip1 && i != skip2 && !mNpc_CheckFreeAnimalPersonalID(&a[i].id)) count++;
    }
    if (count == 0) return -1;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (i == skip1 || i == skip2 || mNpc_CheckFreeAnimalPersonalID(&a[i].id)) continue;
        if (r-- == 0) return i;
    }
    return -1;
}

void mNpc_ClearInAnimal(void) {
    std::memset(&l_mnpc_remove_in, 0, sizeof l_mnpc_remove_in);
    // Runs after the zero fill so that the villager record ends in its own cleared form, while the
    // data bytes stay zero.
    mNpc_ClearAnimalInfo(&l_mnpc_remove_in.animal);
}

Animal_info* mNpc_GetInAnimalP(void) { return &l_mnpc_remove_in.animal; }
u8* mNpc_GetInAnimalDataP(void) { return l_mnpc_remove_in.data; }

// ---- house places and houses ----

void mNpc_MakeReservedListBeforeFieldct(mNpc_house_place* list, s32 max, u8* count) {
    *count = 0;
    // Entries past the final count keep 0xFF, so an unused place cannot be taken for block 0 or
    // unit 0.
    for (s32 i = 0; i < max; i++) {
        list[i].block_x = list[i].block_z = list[i].ut_x = list[i].ut_z = 0xFF;
    }
    for (s32 bz = 0; bz < 6; bz++) {
        for (s32 bx = 0; bx < 5; bx++) {
            const u16* items = Save_Get(fg)[bz * 5 + bx];
            for (s32 u = 0; u < 256; u++) {
                if (*count >= max) return;
                if (!is_house_mark(items[u])) continue;
                mNpc_house_place& p = list[(*count)++];
                // Saved blocks run from 0 in the array but are listed from 1, as villager records
                // hold them. Array column 2 is therefore listed as block 3.
                p.block_x = static_cast<u8>(bx + 1);
                p.block_z = static_cast<u8>(bz + 1);
                // A block is 16 units wide, stored row by row: unit 37 is x 5, z 2.
                p.ut_x = static_cast<u8>(u & 15);
                p.ut_z = static_cast<u8>(u >> 4);
            }
        }
    }
}

void mNpc_MakeReservedListAfterFieldct(mNpc_house_place* list, s32 max, u8* count, s32 blocks_x, s32 blocks_z) {
    *count = 0;
    for (s32 i = 0; i < max; i++) {
        list[i].block_x = list[i].block_z = list[i].ut_x = list[i].ut_z = 0xFF;
    }
    mFM_block_info* blocks = mFI_GetBlockTopP();
    if (blocks == nullptr) return;
    for (s32 bz = 0; bz < blocks_z; bz++) {
        for (s32 bx = 0; bx < blocks_x; bx++) {
            // Reads the built field instead of the save. Blocks without an item layer are skipped,
            // and block numbers are stored exactly as the grid counts them, without the added 1 of
            // the other list.
            const Item_no* items = blocks[bz * blocks_x + bx].fg_top;
            if (items == nullptr) continue;
            for (s32 u = 0; u < 256; u++) {
                if (*count >= max) return;
                if (!is_house_mark(items[u])) continue;
                mNpc_house_place& p = list[(*count)++];
                p.block_x = static_cast<u8>(bx);
                p.block_z = static_cast<u8>(bz);
                p.ut_x = static_cast<u8>(u & 15);
                p.ut_z = static_cast<u8>(u >> 4);
            }
        }
    }
}

// Chooses evenly among the house marks and reserve marks of one block. On 0 the outputs are left
// untouched, so the result must be checked before they are read.
s32 mNpc_GetReservedUtNum(s32* ut_x, s32* ut_z, const u16* items) {
    s32 count = 0;
    for (s32 u = 0; u < 256; u++) count += is_house_mark(items[u]) || items[u] == mNpc_RESERVE_MARK;
    if (count == 0) return 0;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 u = 0; u < 256; u++) {
        if (!is_house_mark(items[u]) && items[u] != mNpc_RESERVE_MARK) continue;
        if (r-- == 0) {
            *ut_x = u % 16;
            *ut_z = u / 16;
            return 1;
        }
    }
    return 0;
}

void mNpc_BuildHouse(u16* items, u16* deposit, u16 house, s32 ut_x, s32 ut_z) {
    // The house and its ring must lie inside the block.
    if (ut_x < 1 || ut_x > 14 || ut_z < 1 || ut_z > 14) return;
    // The order carries meaning: entry 0 is the centre and takes the house, entry 1 is the unit in
    // front and to the left and takes the front item. The remaining seven are filled with 0xFFFF.
    static const s8 offsets[9][2] = {{0, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (s32 k = 0; k < 9; k++) {
        const s32 x = ut_x + offsets[k][0];
        const s32 z = ut_z + offsets[k][1];
        u16* unit = &items[z * 16 + x];
        // What lay there is not lost: it goes to the lost and found.
        if (*unit != 0) mPB_keep_item(*unit);
        // Both clean-up calls come before the unit is overwritten, while its former item can still
        // be read.
        mSN_ClearSnowman(unit);
        if (deposit != nullptr) mFI_BlockDepositOFF(deposit, x, z);
        *unit = k == 0 ? house : (k == 1 ? static_cast<u16>(mNpc_HOUSE_FRONT_ITEM) : static_cast<u16>(0xFFFF));
    }
}

// Takes blocks counted from 0, unlike mFI_GetDepositP, hence the added 1. The house item comes
// from 16-bit wrapping: 0xE005 + 0x7000 is 0x15005, which is kept as 0x5005.
void mNpc_BuildHouseBeforeFieldct(u16 npc_id, s32 block_x, s32 block_z, s32 ut_x, s32 ut_z) {
    if (block_x < 0 || block_x > 4 || block_z < 0 || block_z > 5) return;
    mNpc_BuildHouse(Save_Get(fg)[block_z * 5 + block_x], mFI_GetDepositP(block_x + 1, block_z + 1),
                    static_cast<u16>(npc_id + 0x7000), ut_x, ut_z);
}

// Undoes a house from a villager's home bytes, turning the centre into a reserved item and
// emptying the eight units around it. Null or out-of-range homes, including the 0xFF of a villager
// without a house, change nothing.
void mNpc_DestroyHouse_block(u16* item_layer, const mNpc_house_place* home) {
    if (item_layer == nullptr || home == nullptr) return;
    if (home->block_x < 1 || home->block_x > 5 || home->block_z < 1 || home->block_z > 6) return;
    // The stored z is the row in front of the house, so 2 to 15 here means a centre of 1 to 14,
    // which keeps the whole ring inside the block.
    if (home->ut_x < 1 || home->ut_x > 14 || home->ut_z < 2 || home->ut_z > 15) return;
    // Blocks lie five to a row with 256 units each: block 3,2 is number 7 and starts at unit 1792.
    u16* items = item_layer + ((home->block_z - 1) * 5 + (home->block_x - 1)) * 256;
    const s32 cx = home->ut_x, cz = home->ut_z - 1;
    items[cz * 16 + cx] = mFM_GetReseveName_com(home->block_x, home->block_z, reinterpret_cast<mFM_fg_block*>(item_layer));
    for (s32 dz = -1; dz <= 1; dz++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            if (dx != 0 || dz != 0) items[(cz + dz) * 16 + cx + dx] = 0;
        }
    }
}

void mNpc_DestroyHouse(const mNpc_house_place* home) { mNpc_DestroyHouse_block(&Save_Get(fg)[0][0], home); }

// Gives houses to the villagers that lack one, taking places in shuffled order. Villagers who
// already have a house use up no place, and once the places run out the rest stay without.
void mNpc_SetNpcHome(Animal_info* a, const mNpc_house_place* list, u8 count) {
    const s32 n = count < mNpc_HOUSE_PLACE_MAX ? count : static_cast<s32>(mNpc_HOUSE_PLACE_MAX);
    if (n == 0) return;
    s32 order[mNpc_HOUSE_PLACE_MAX];
    mNpc_MakeRandTable(order, n, 30);
    s32 i = 0;
    for (s32 slot = 0; slot < ANIMAL_NUM_MAX && i < n; slot++) {
        Animal_info* v = &a[slot];
        if (!mNpc_IsVillagerId(v->id.npc_id) || has_house(v)) continue;
        const mNpc_house_place& place = list[order[i]];
        v->home_block_x = place.block_x;
        v->home_block_z = place.block_z;
        v->home_ut_x = place.ut_x;
        // The record keeps the row in front of the house, one more than the centre row passed to
        // the builder; mNpc_DestroyHouse_block takes the 1 off again.
        v->home_ut_z = static_cast<u8>(place.ut_z + 1);
        mNpc_BuildHouseBeforeFieldct(v->id.npc_id, place.block_x - 1, place.block_z - 1, place.ut_x, place.ut_z);
        pc_log("[PC] villagers: villager %04X's house built in block %d,%d unit %d,%d\n",
               static_cast<unsigned>(v->id.npc_id), place.block_x, place.block_z, place.ut_x, place.ut_z);
        i++;
    }
}

void mNpc_InitNpcData(void) {
    mNpc_house_place list[mNpc_HOUSE_PLACE_MAX];
    u8 count = 0;
    mNpc_MakeReservedListBeforeFieldct(list, mNpc_HOUSE_PLACE_MAX, &count);
    // Recorded only while still zero. The count must be taken before houses go up, because each
    // one built replaces its mark and later counts come out smaller.
    if (Save_Get(house_place_num) == 0) Save_Set(house_place_num, count);
    mNpc_SetNpcHome(Save_Get(animals), list, count);
}

// ---- the placement list ----

s32 mNpc_GetHouseLook(u16 npc_id, mNpc_house_look* out) {
    // Zeroed before any test, so a failed lookup still leaves defined values; mNpc_SetNpcList uses
    // the result without looking at the return value.
    std::memset(out, 0, sizeof *out);
    if (mNpc_IsAddedId(npc_id)) {
        const Add_animal_info* rec = mAN_getP_animalInfo(npc_id);
        if (rec == nullptr) return 0;
        *out = {rec->house_type, rec->house_color, rec->wall, rec->floor, rec->room_layout, rec->room_layout2};
        return 1;
    }
    if (!mNpc_IsVillagerId(npc_id)) return 0;
    const s32 n = npc_id & 0xFFF;
    if (n >= mNpc_DEFAULT_NUM) return 0;
    // The table has eight bytes per villager number, so villager 0xE003 is read from byte 24.
    std::memcpy(out, npc_house_list + n * 8, sizeof *out);
    return 1;
}

void mNpc_InitNpcList(Npc_list* list, s32 count) {
    for (s32 i = 0; i < count; i++) {
        std::memset(&list[i], 0, sizeof list[i]);
        list[i].unused = 0xFFFF;
        list[i].house_type = list[i].house_color = list[i].wall = list[i].floor = 0xFF;
        // The layout is set apart from the zero fill because 0 could be read as a layout number.
        list[i].room_layout = mNpc_LIST_LAYOUT_CLEAR;
    }
}

// Fills the entry with the same index as the record. Records without a villager or a home are
// skipped and their entries left as they were, so mNpc_InitNpcList has to run first if old
// contents must go.
void mNpc_SetNpcList(Npc_list* list, const Animal_info* a, s32 count, s32) {
    for (s32 i = 0; i < count; i++) {
        if (!mNpc_IsVillagerId(a[i].id.npc_id) || a[i].home_block_x == 0xFF) continue;
        Npc_list& e = list[i];
        e.npc_id = a[i].id.npc_id;
        f32 px = 0.0f, pz = 0.0f;
        mFI_UtNum2PosXZInBk(&px, &pz, a[i].home_ut_x, a[i].home_ut_z);
        // A block is 640 world units wide, so home block 2 starts at 1280 and the offset inside
        // the block is added to that.
        e.home_pos[0] = 640.0f * static_cast<f32>(a[i].home_block_x) + px;
        // The height is not known from the record; mNpc_SetNpcHomeYpos fills it in from the
        // ground.
        e.home_pos[1] = 0.0f;
        e.home_pos[2] = 640.0f * static_cast<f32>(a[i].home_block_z) + pz;
        std::memcpy(e.pos, e.home_pos, sizeof e.pos);
        e.exist = 1;
        // No furniture is chosen yet. mNpc_SetNpcFurnitureRandom must run after this, both because
        // it reads the layout set below and because its choice would be wiped here.
        e.ftr = 0;
        mNpc_house_look look;
        mNpc_GetHouseLook(e.npc_id, &look);
        e.house_type = look.type;
        e.house_color = look.color;
        e.wall = look.wall;
        e.floor = look.floor;
        e.room_layout = look.room_layout;
        e.room_layout2 = look.room_layout2;
    }
}

// Links an actor to its villager record and placement entry. Slots inside the array use the town's
// data, -15 uses the island villager, and other slots are looked up among the masked visitors. If
// nothing matches, the actor's pointers become null.
void mNpc_SetNpcinfo(Actor* actor, s8 slot_in) {
    Npc_actor* npc = mNpc_NpcActor(actor);
    if (npc == nullptr) return;
    s32 slot = slot_in;
    // The NPC's own id (its name), not its profile row.
    const u16 id = actor->fg_name;
    // An id starting with 0xD stands in for a villager during an event, so the slot is found again
    // from the villager id kept in the event table.
    if ((id >> 12) == 0xD) {
        for (const Event_npc& ev : common_data.event_npc) {
            if (ev.exist && ev.npc_id == id) {
                slot = mNpc_SearchAnimalinfo(Save_Get(animals), ev.animal_id, ANIMAL_NUM_MAX);
                break;
            }
        }
    }
    Animal_info* record = nullptr;
    Npc_list* entry = nullptr;
    if (slot >= 0 && slot < ANIMAL_NUM_MAX) {
        record = &Save_Get(animals)[slot];
        entry = &common_data.npc_list[slot];
    } else if (slot == -15) {
        record = npc->animal_info;
        // The host's villager wins when there is a host; otherwise the actor keeps the record it
        // already had.
        if (Home_info* host = island_host()) record = &host->island.animal;
        entry = &common_data.island_npc_list;
    } else {
        // A masked visitor gets a record but no placement entry, which is why mNpc_RenewalSetNpc
        // has to handle a null entry.
        for (Mask_npc& m : common_data.mask_npc) {
            if (m.exist && m.npc_id == id && mNpc_IsVillagerId(m.animal_id)) {
                record = &m.animal;
                break;
            }
        }
    }
    npc->animal_info = record;
    npc->npc_list = entry;
    npc->animal_info2 = record;
}

// Compares the block of the villager's current position, not of its home. A position outside the
// field answers 0.
s32 mNpc_CheckNpcExistBlock(s32 slot, s32 block_x, s32 block_z) {
    if (slot < 0 || slot > 15) return 0;
    const Npc_list& e = common_data.npc_list[slot];
    s32 bx = -1, bz = -1;
    if (!mFI_Wpos2BlockNum(&bx, &bz, xyz_t{e.pos[0], e.pos[1], e.pos[2]})) return 0;
    return bx == block_x && bz == block_z;
}

static void mNpc_set_room_entry(mFI_move_actor* list, s32 index, u16 npc_id, u8 kind, s32 block_x, s32 block_z) {
    list[index].name = static_cast<s16>(npc_id);
    list[index].ut_x = 4;
    list[index].ut_z = 7;
    list[index].kind = kind;
    list[index].arg = static_cast<s16>(0xFFFF);
    mFI_SetMoveActorBitData_ON(index, block_x, block_z);
}

void mNpc_AddNpc_inNpcRoom(mFI_move_actor* list, s32 index, s32 block_x, s32 block_z) {
    const u16 owner = common_data.room_owner;
    // Owner ids 0 and 0xFFFF name nobody, and an owner taking part in an event is not put in the
    // room.
    if (owner == 0 || owner == 0xFFFF || mEvNM_CheckJointEvent(owner)) return;
    const s32 slot = mNpc_SearchAnimalinfo(Save_Get(animals), owner, ANIMAL_NUM_MAX);
    if (slot < 0) return;
    // The record index travels in the kind byte, so the placed actor can be tied to its record.
    mNpc_set_room_entry(list, index, owner, static_cast<u8>(slot), block_x, block_z);
}

void mNpc_AddNpc_inKamakura(mFI_move_actor* list, s32 index, s32 block_x, s32 block_z) {
    const u8* area = mEv_get_save_area(3, 15);
    if (area == nullptr || area[0] >= ANIMAL_NUM_MAX) return;
    u16 id = Save_Get(animals)[area[0]].id.npc_id;
    if (!mNpc_IsVillagerId(id)) return;
    // The id is passed by address so that the event name can replace it; the list entry then
    // carries that name with the villager's index beside it.
    mEvMN_GetEventNpcName(&id, 3, area[0], 0);
    mNpc_set_room_entry(list, index, id, area[0], block_x, block_z);
}

void mNpc_AddNpc_inNpcRoomIsland(mFI_move_actor* list, s32 index, s32 block_x, s32 block_z) {
    const Home_info* host = island_host();
    if (host == nullptr) return;
    const u16 id = host->island.animal.id.npc_id;
    if (!mNpc_IsVillagerId(id)) return;
    // 0xF1 read as a signed byte is -15, the slot value mNpc_SetNpcinfo takes for the island
    // villager.
    mNpc_set_room_entry(list, index, id, 0xF1, block_x, block_z);
}

void mNpc_AddNpc_inBlock(mFI_move_actor* list, u8 block_x, u8 block_z) {
    if (list == nullptr) return;
    const s32 index = mFI_GetMoveActorListIdx(list, 16, 0);
    // A negative index means no entry was found; index 15 is refused too, so nobody is added at
    // the last place of the list.
    if (index < 0 || index > 14) return;
    switch (Save_Get(scene_no)) {
        case 6: mNpc_AddNpc_inNpcRoom(list, index, block_x, block_z); break;
        case 31: mNpc_AddNpc_inKamakura(list, index, block_x, block_z); break;
        case 48: mNpc_AddNpc_inNpcRoomIsland(list, index, block_x, block_z); break;
        default: break;
    }
}

// Packs the room's look as wall in the high byte and floor in the low byte: wall 3 with floor 7
// gives 0x0307. Rooms of neither kind give 0.
void mNpc_RenewalNpcRoom(u16* out) {
    if (Save_Get(scene_no) == 48) {
        const s32 n = mNpc_GetIslandRoomFtrNum();
        const Home_info* host = island_host();
        // Fewer than two pieces of furniture, or no host, gives the bare room: 0x0820 is wall 8
        // with floor 32. From two to four pieces the villager's wall is shown but the floor stays
        // 32.
        if (n < 2 || host == nullptr) {
            *out = 0x0820;
            return;
        }
        s32 wall = 0, floor = 0;
        mNpc_GetIslandWallFloorIdx(&wall, &floor, host->island.animal.id.npc_id);
        if (n < 5) floor = 32;
        *out = static_cast<u16>(wall * 256 + floor);
        return;
    }
    const u16 owner = common_data.room_owner;
    if (((mFI_GetFieldId() >> 12) & 0xF) == 4 && owner != 0 && owner != 0xFFFF) {
        s32 slot = mNpc_SearchAnimalinfo(Save_Get(animals), owner, ANIMAL_NUM_MAX);
        if (slot < 0) slot = 0;
        const Npc_list& e = common_data.npc_list[slot];
        *out = static_cast<u16>(e.wall * 256 + e.floor);
        return;
    }
    *out = 0;
}

// Writes an actor's state back so that it can be made again later. Without a placement entry only
// its list bit is set; with one, the position is saved, and the island villager also has its unit
// stored.
void mNpc_RenewalSetNpc(Actor* actor) {
    Npc_actor* npc = mNpc_NpcActor(actor);
    if (npc == nullptr) return;
    Npc_list* entry = npc->npc_list;
    if (entry == nullptr) {
        mFI_MyMoveActorBitData_ON(actor);
        return;
    }
    // The position is stored only when the field id's top digit is 0, so coordinates from other
    // kinds of field do not replace it.
    if (((mFI_GetFieldId() >> 12) & 0xF) == 0) {
        entry->pos[0] = actor->world.position.x;
        entry->pos[1] = actor->world.position.y;
        entry->pos[2] = actor->world.position.z;
        entry->exist = 1;
    }
    const Home_info* host = island_host();
    if (host != nullptr && entry == &common_data.island_npc_list) {
        const Animal_info* v = &host->island.animal;
        s32 bx = 0, bz = 0, ux = 0, uz = 0;
        const xyz_t pos{entry->pos[0], entry->pos[1], entry->pos[2]};
        bool ok = mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, pos) != 0;
        // A unit that cannot take a villager is swapped for a usable one in the same block; if
        // that fails as well, the home unit is used.
        if (ok && !mNpc_CheckNpcSet(bx, bz, ux, uz)) ok = mNpc_GetMakeUtNuminBlock_area(&ux, &uz, bx, bz, 1) != 0;
        if (!ok) {
            ux = v->home_ut_x;
            uz = v->home_ut_z;
        }
        // Its own entry in the list of the block it was made in, found by
        // its villager id, keeps the unit for the next time it is made.
        mFM_block_info* blocks = mFI_GetBlockTopP();
        if (blocks != nullptr && mFI_BlockCheck(actor->block_x, actor->block_z)) {
            mFI_move_actor* list = blocks[mFI_GetBlockNum(actor->block_x, actor->block_z)].move_actor;
            for (s32 i = 0; i < 16; i++) {
                if (static_cast<u16>(list[i].name) != v->id.npc_id) continue;
                list[i].ut_x = static_cast<u8>(ux);
                list[i].ut_z = static_cast<u8>(uz);
                pc_log("[PC] island villager %04X: unit %d,%d kept in its list of block %d,%d\n",
                       (unsigned)v->id.npc_id, (int)ux, (int)uz, (int)actor->block_x, (int)actor->block_z);
            }
        }
        mFI_MyMoveActorBitData_ON(actor);
    }
}

s32 mNpc_GetRoomLayoutNo(u16 npc_id, s32 second) {
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Npc_list& e = common_data.npc_list[i];
        // The test for 0 keeps a request for id 0 from matching an empty entry.
        if (e.npc_id != 0 && e.npc_id == npc_id) return second ? e.room_layout2 : e.room_layout;
    }
    return -1;
}

// ---- the villagers' furniture ----

s32 mNpc_CheckSelectFurniture(u16 item) {
    // Both ends of each range are excluded. All four lie in 0x1000 to 0x1FFF, so items starting
    // with 3 pass this test untouched.
    static const u16 excluded[4][2] = {{0x15B0, 0x1BA7}, {0x1BC8, 0x1DC7}, {0x1DE8, 0x1E33}, {0x1F2C, 0x1F8F}};
    for (const auto& r : excluded) {
        if (item >= r[0] && item <= r[1]) return 0;
    }
    return 1;
}

static bool mNpc_qualifies(u16 item) {
    const u16 kind = item >> 12;
    return (kind == 1 || kind == 3) && mNpc_CheckSelectFurniture(item);
}

u16 mNpc_DecideNpcFurniture(mFM_fg_data_c** table, const Npc_list* entry, s32 base) {
    if (table == nullptr || entry == nullptr) return 0;
    // Layout numbers start at base, so with base 100 layout 104 reads table entry 4; a layout
    // below base falls back to entry 0.
    s32 index = static_cast<s32>(entry->room_layout) - base;
    if (index < 0) index = 0;
    // A layout number outside the table names no room.
    if (index >= mNpc_ROOM_LAYOUT_NUM || table[index] == nullptr) return 0;
    const Item_no* items = table[index]->items;
    // The scan covers columns 1 to 10 of ten rows, 100 units at most, so a byte is wide enough for
    // the count.
    u8 count = 0;
    for (s32 z = 0; z < 10; z++) {
        for (s32 x = 1; x <= 10; x++) count += mNpc_qualifies(items[z * 16 + x]);
    }
    if (count == 0) return 0;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 z = 0; z < 10; z++) {
        for (s32 x = 1; x <= 10; x++) {
            // The draw counts down only on qualifying items because of the order of the two tests,
            // so each has the same share and an item lying there twice has two.
            if (mNpc_qualifies(items[z * 16 + x]) && r-- == 0) return items[z * 16 + x];
        }
    }
    return 0;
}

void mNpc_SetNpcFurnitureRandom(mFM_fg_data_c** table, s32 base) {
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (mNpc_CheckFreeAnimalPersonalID(&Save_Get(animals)[i].id)) continue;
        common_data.npc_list[i].ftr = mNpc_DecideNpcFurniture(table, &common_data.npc_list[i], base);
    }
}

s32 mNpc_GetNpcFurniture(const Animal_info* villager) {
    if (villager == nullptr) return 0;
    const s32 slot = mNpc_SearchAnimalPersonalID(&villager->id);
    if (slot < 0) return 0;
    return common_data.npc_list[slot].ftr;
}

// ---- what the scene start reads of the records ----

s32 mNpc_record_count(void) { return ANIMAL_NUM_MAX; }

s16 mNpc_record_id(s32 index) {
    if (index < 0 || index >= ANIMAL_NUM_MAX) return 0;
    // Villager ids do not fit a positive s16: 0xE005 comes back as -8187, and a cast to u16
    // restores it.
    return static_cast<s16>(Save_Get(animals)[index].id.npc_id);
}

u16 mNpc_record_cloth(s32 index) {
    if (index < 0 || index >= ANIMAL_NUM_MAX) return 0;
    return Save_Get(animals)[index].cloth;
}

// Answers 1 as soon as one of the villager's memories matches a registered player of this town.
// Empty player slots are skipped before comparing, and a bad index or a free record answers 0.
s32 mNpc_record_knows_town_player(s32 index) {
    if (index < 0 || index >= ANIMAL_NUM_MAX) return 0;
    const Animal_info* a = &Save_Get(animals)[index];
    if (mNpc_CheckFreeAnimalInfo(a)) return 0;
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        const Personal_id* pid = &Save_Get(private_info)[p].personal_id;
        if (mPr_NullCheckPersonalID(pid)) continue;
        for (const Animal_memory& m : a->memory) {
            if (mPr_CheckCmpPersonalID(&m.player, pid) == 1) return 1;
        }
    }
    return 0;
}
