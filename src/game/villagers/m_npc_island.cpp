// The island villager, its cottage room and the work record of a visit.
#include "m_npc_island.h"
#include "m_npc_added.h"
#include "m_npc_house.h"
#include "m_npc_default.h"
#include "m_npc_friendship.h"
#include "m_quest_items.h"
#include "actor/furniture/ac_my_room.h"
#include "field/m_field_make.h"
#include "frame/data_objects.h"
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "player_records/m_shop.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Tracks which furniture pieces stand in an island villager's cottage and which player gave each
// one. A room template lists cells, and its furniture and placeholder cells, taken in cell order,
// are the numbered slots that the bits in the villager's memory records refer to. Templates must
// be loaded before lookups work, since nearly all slot logic goes through island_room. During a
// visit a separate work record is filled from the saved state by mNpc_SetIslandRoomFtr, changed by
// the functions ending in _keep and by mNpc_SetIslandGetFtr, and written back by
// mNpc_SetIslandGetFtrtoRoom. A present is taken out of the saved room for the visit and put back
// at that same write-back.
extern s8 npc_grow_list[257];

namespace {

// The template of the i-th island villager (in ascending villager number):
// its room layout number, an unused one, its best-furniture layout id.
constexpr u16 l_island_npc_best_fg_id[mNpc_ISLAND_ROOM_NUM][3] = {
    {592, 593, 594}, {838, 839, 840}, {882, 883, 884}, {636, 637, 638}, {746, 747, 748}, {806, 807, 808},
    {624, 625, 626}, {448, 449, 450}, {922, 923, 924}, {752, 753, 754}, {708, 709, 710}, {548, 549, 550},
    {724, 725, 726}, {676, 677, 678}, {908, 909, 910}, {510, 511, 512}, {814, 815, 816}, {486, 487, 488},
};

// Filled from index 0; the lookups read only the first l_island_npc_room_num entries. Callers get
// pointers into this array, so writing through one changes the template for later lookups too.
mNpc_island_room l_island_npc_room_list[mNpc_ISLAND_ROOM_NUM];
s32 l_island_npc_room_num;

// The visit's own copy of the slot bits and normal furniture. It can differ from the saved
// villager until mNpc_SetIslandGetFtrtoRoom runs.
mNpc_island_ftr_work l_mnpc_island_ftr;
mNpc_island_present l_mnpc_island_present_ftr;
u16 l_island_furniture;
s32 l_mnpc_get_letter;
s32 l_mnpc_chk_ftr_msg;

// Byte offset in Animal_info of four consecutive u16 items, one per group: group 3 is at 1488 + 2
// * 3 = 1494.
constexpr u32 kNormalFtrOffset = 1488;
constexpr u32 kSlotBitsOffset = 28;

bool is_ftr(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }
// Both ends are included, giving 16 values: four groups of four directions.
bool is_placeholder(u16 cell) {
    return cell >= mNpc_ISLAND_PLACEHOLDER_FIRST && cell <= mNpc_ISLAND_PLACEHOLDER_LAST;
}
// Valid only after is_placeholder has accepted the cell. For 0xFEAD the difference is 5, so the
// group is 5 / 4 = 1 and the direction is 5 % 4 = 1.
s32 group_of(u16 cell) { return (cell - mNpc_ISLAND_PLACEHOLDER_FIRST) / 4; }
s32 direction_of(u16 cell) { return (cell - mNpc_ISLAND_PLACEHOLDER_FIRST) % 4; }

// Calls f(cell index, slot) for every cell that is a slot, in cell order,
// until the 16 slots are numbered or f returns true.
template <typename F>
void for_each_slot(const u16* cells, F f) {
    s32 slot = 0;
    for (s32 i = 0; i < 256 && slot < mNpc_ISLAND_SLOT_NUM; i++) {
        // A slot number is the count of slot cells before this one, so the template's cell order
        // fixes what each saved bit means. Cells of other kinds take no number.
        if (!is_ftr(cells[i]) && !is_placeholder(cells[i])) continue;
        // The cell is tested before f runs, so f may overwrite the current cell without shifting
        // the slots that follow. Returning true stops the walk, which is how callers take the
        // first match.
        if (f(i, slot)) return;
        slot++;
    }
}

// Whether a group fits the footprint of a piece of normal furniture: kind 0
// in groups 0 and 1, kind 1 in group 2, kind 2 in group 3; a piece without a
// footprint only in group 0.
bool group_fits(u16 item, s32 group) {
    switch (aMR_GetFurnitureUnit(item)) {
    case 0: return group == 0 || group == 1;
    case 1: return group == 2;
    case 2: return group == 3;
    default: return group == 0;
    }
}

// The villager of the island host's island: the field's rule of who the
// host is (island_host), so that the room and its pieces agree.
Animal_info* island_villager() {
    Home_info* home = island_host();
    if (home == nullptr) return nullptr;
    Animal_info* a = &home->island.animal;
    return mNpc_CheckFreeAnimalPersonalID(&a->id) ? nullptr : a;
}

// A non-null result implies that island_villager is non-null as well. Callers rely on this when
// they test only the room and then use the villager.
const mNpc_island_room* island_room() {
    const Animal_info* a = island_villager();
    return a != nullptr ? mNpc_GetIslandRoomInfoP(a->id.npc_id) : nullptr;
}

bool has_player(const Animal_memory& m) { return !mPr_NullCheckPersonalID(&m.player); }

// Merges the bits of the records that have a player; bits left in a record without one do not
// count. With one player holding 0x0005 and another 0x0002 the result is 0x0007, so slots 0 to 2
// are filled.
u16 present_bits(const Animal_info* a) {
    u16 bits = 0;
    if (a == nullptr) return 0;
    for (const Animal_memory& m : a->memory) {
        if (has_player(m)) bits |= mNpc_GetIslandMemorySlotBits(&m);
    }
    return bits;
}

// The memory record that holds a slot, or -1.
s32 holder_of(const Animal_info* a, s32 slot) {
    // The range test comes first so that the shift below stays defined and a slot of -1 from a
    // failed search simply finds no holder.
    if (a == nullptr || slot < 0 || slot >= mNpc_ISLAND_SLOT_NUM) return -1;
    for (s32 i = 0; i < ANIMAL_MEMORY_NUM; i++) {
        const Animal_memory& m = a->memory[i];
        if (has_player(m) && (mNpc_GetIslandMemorySlotBits(&m) >> slot & 1)) return i;
    }
    return -1;
}

// Clears the bit in the first record that holds the slot. That empties the slot because
// mNpc_SetIslandFtr refuses one that is already held, which keeps a single holder per slot.
void clear_slot_bit(Animal_info* a, s32 slot) {
    const s32 h = holder_of(a, slot);
    if (h < 0) return;
    Animal_memory* m = &a->memory[h];
    mNpc_SetIslandMemorySlotBits(m, static_cast<u16>(mNpc_GetIslandMemorySlotBits(m) & ~(1u << slot)));
}

bool same_best_cell(const mNpc_island_room* room, u16 item) {
    // Looks at the whole template, not only the numbered slots, so a match here does not guarantee
    // that slot_in_room finds a slot. Callers therefore still check for -1.
    for (u16 cell : room->cells) {
        if (is_ftr(cell) && aMR_CorrespondFurniture(cell, item)) return true;
    }
    return false;
}

// The slot of a piece in a room, -1 when it has none.
s32 slot_in_room(const mNpc_island_room* room, u16 item) {
    if (room == nullptr || !is_ftr(item)) return -1;
    s32 found = -1;
    if (same_best_cell(room, item)) {
        for_each_slot(room->cells, [&](s32 i, s32 slot) {
            if (!is_ftr(room->cells[i]) || !aMR_CorrespondFurniture(room->cells[i], item)) return false;
            found = slot;
            return true;
        });
        return found;
    }
    // For a piece that the template does not name, the answer is the first placeholder that fits
    // its footprint, whether or not that slot is filled or shows this piece.
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        const u16 cell = room->cells[i];
        if (!is_placeholder(cell) || !group_fits(item, group_of(cell))) return false;
        found = slot;
        return true;
    });
    return found;
}

// Scales the random value and truncates, so the result is 0 to n - 1 as long as fqrand stays at or
// above 0 and below 1. With n = 3, a value of 0.7 gives 2.
s32 pick(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

}  // namespace

u16 mNpc_GetIslandNormalFtrItem(const Animal_info* a, s32 group) {
    if (a == nullptr || group < 0 || group >= mNpc_ISLAND_GROUP_NUM) return 0;
    u16 item;
    // Copied as bytes because the item lies over fields declared for another use; this avoids
    // depending on their types or alignment.
    std::memcpy(&item, reinterpret_cast<const u8*>(a) + kNormalFtrOffset + 2 * group, 2);
    return item;
}

void mNpc_SetIslandNormalFtrItem(Animal_info* a, s32 group, u16 item) {
    if (a == nullptr || group < 0 || group >= mNpc_ISLAND_GROUP_NUM) return;
    std::memcpy(reinterpret_cast<u8*>(a) + kNormalFtrOffset + 2 * group, &item, 2);
}

u16 mNpc_GetIslandMemorySlotBits(const Animal_memory* m) {
    u16 bits;
    std::memcpy(&bits, reinterpret_cast<const u8*>(m) + kSlotBitsOffset, 2);
    return bits;
}

void mNpc_SetIslandMemorySlotBits(Animal_memory* m, u16 bits) {
    std::memcpy(reinterpret_cast<u8*>(m) + kSlotBitsOffset, &bits, 2);
}

// ---- templates

void mNpc_ClearIslandNpcRoomData(void) {
    // Zeroing the count as well makes lookups find no template until mNpc_IslandNpcRoomDataSet
    // runs again.
    std::memset(l_island_npc_room_list, 0, sizeof(l_island_npc_room_list));
    l_island_npc_room_num = 0;
}

void mNpc_IslandNpcRoomDataSet(mFM_fg_data_c** rooms, s32 first) {
    if (rooms == nullptr) return;
    s32 i = 0;
    for (s32 number = 0; number < mNpc_DEFAULT_NUM && i < mNpc_ISLAND_ROOM_NUM; number++) {
        // A grow value of 2 marks an island villager. Row i of the layout table belongs to the
        // i-th such villager, so the order of npc_grow_list and the order of the table must agree.
        if (npc_grow_list[number] != 2) continue;
        // Layout ids are global while rooms begins at id first, hence the subtraction. With first
        // = 448, layout 592 is read from rooms[144]. The table's first column runs from 448 to
        // 922, so the array must cover that span and first must not exceed 448.
        const mFM_fg_data_c* room = rooms[l_island_npc_best_fg_id[i][0] - first];
        if (room == nullptr) continue;
        mNpc_island_room& e = l_island_npc_room_list[i];
        std::memcpy(e.cells, room->items, sizeof(e.cells));
        e.wall = npc_house_list[number * 8 + 2];
        e.floor = npc_house_list[number * 8 + 3];
        // The id is 0xE000 plus the villager number, the same form that
        // mNpc_CheckIslandAnimalTableNo takes apart with its mask.
        e.npc_id = static_cast<u16>(0xE000 + number);
        e.best_fg_id = l_island_npc_best_fg_id[i][2];
        i++;
    }
    l_island_npc_room_num = i;
}

mNpc_island_room* mNpc_GetIslandRoomInfoP(u16 npc_id) {
    if (npc_id == 0) return nullptr;
    // An added villager has no template of its own: its data names a layout id, and the template
    // with the same best_fg_id is shared. The npc_id in the returned room is then that of the
    // default villager, not the one asked for.
    if (mNpc_IsAddedId(npc_id)) {
        u8 island, wall, floor;
        u16 layout;
        if (!mAN_GetIslandRoomData(npc_id, &island, &layout, &wall, &floor)) return nullptr;
        for (s32 i = 0; i < l_island_npc_room_num; i++) {
            if (l_island_npc_room_list[i].best_fg_id == layout) return &l_island_npc_room_list[i];
        }
        return nullptr;
    }
    for (s32 i = 0; i < l_island_npc_room_num; i++) {
        if (l_island_npc_room_list[i].npc_id == npc_id) return &l_island_npc_room_list[i];
    }
    return nullptr;
}

u16* mNpc_GetIslandRoomP(u16 npc_id) {
    mNpc_island_room* room = mNpc_GetIslandRoomInfoP(npc_id);
    return room != nullptr ? room->cells : nullptr;
}

void mNpc_GetIslandWallFloorIdx(s32* wall, s32* floor, u16 npc_id) {
    if (wall == nullptr || floor == nullptr) return;
    u8 island, w, f;
    u16 layout;
    // An added villager keeps its own wall and floor even though its cells come from a shared
    // template, so this case must come before the template lookup.
    if (mNpc_IsAddedId(npc_id) && mAN_GetIslandRoomData(npc_id, &island, &layout, &w, &f)) {
        *wall = w;
        *floor = f;
        return;
    }
    *wall = 8;
    *floor = 32;
    // The values set just above remain when the id has no template, so both outputs are filled for
    // an unknown id.
    if (const mNpc_island_room* room = mNpc_GetIslandRoomInfoP(npc_id)) {
        *wall = room->wall;
        *floor = room->floor;
    }
}

// ---- the room's slots

s32 mNpc_CheckIslandNpcRoomFtrIdx(s32 slot) { return holder_of(island_villager(), slot); }

s32 mNpc_GetIslandRoomFtrNum(void) {
    const u16 bits = present_bits(island_villager());
    s32 n = 0;
    for (s32 j = 0; j < mNpc_ISLAND_SLOT_NUM; j++) n += bits >> j & 1;
    return n;
}

u16 mNpc_getNormalFtr(u16 cell, const Animal_info* a) {
    if (a == nullptr || !is_placeholder(cell)) return 0;
    return mNpc_GetIslandNormalFtrItem(a, group_of(cell));
}

// Turns a template into the room as it stands: empty slots become 0xFFFF and filled placeholders
// become the stored item, while filled best-furniture cells stay as they are. Pass a fresh copy of
// the template. A second run over the result would number the slots differently, because cleared
// cells no longer count as slots.
void mNpc_ChangeIslandRoom(u16 cells[256]) {
    const Animal_info* a = island_villager();
    if (a == nullptr || cells == nullptr) return;
    const u16 bits = present_bits(a);
    for_each_slot(cells, [&](s32 i, s32 slot) {
        const bool present = bits >> slot & 1;
        if (!present) {
            cells[i] = 0xFFFF;
        } else if (is_placeholder(cells[i])) {
            cells[i] = mNpc_getNormalFtr(cells[i], a);
        }
        return false;
    });
}

s32 mNpc_CheckFtrIsIslandBestFtr(u16 item) {
    const mNpc_island_room* room = island_room();
    return room != nullptr && is_ftr(item) && same_best_cell(room, item) ? 1 : 0;
}

s32 mNpc_CheckFtrIsIslandNormalFtr(u16 item) {
    // Means only that the piece is furniture the template does not name; it need not be in the
    // room. Without an island villager, any furniture item gives 1.
    return is_ftr(item) && !mNpc_CheckFtrIsIslandBestFtr(item) ? 1 : 0;
}

s32 mNpc_GetIslandFtrIdx(u16 item) { return slot_in_room(island_room(), item); }

// Records a piece as given by the player in the saved villager and returns 1 if a slot took it. A
// best piece can go only into its own slot, other furniture into the first empty placeholder that
// fits.
s32 mNpc_SetIslandFtr(const Personal_id* player, u16 item) {
    Animal_info* a = island_villager();
    const mNpc_island_room* room = island_room();
    if (!is_ftr(item) || room == nullptr || player == nullptr || mPr_NullCheckPersonalID(player)) return 0;
    s32 mi = mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM);
    // A player without a memory record gets one here, before the slot is checked, so the record
    // can exist even when the function goes on to return 0.
    if (mi < 0) {
        mi = mNpc_ForceGetFreeAnimalMemoryIdx(&a->id, a->memory, ANIMAL_MEMORY_NUM);
        if (mi < 0) return 0;
        mNpc_SetAnimalMemory(player, &a->id, &a->memory[mi]);
    }
    Animal_memory* m = &a->memory[mi];
    // Read after the record has been chosen, so that any change made to the memories above is
    // counted.
    const u16 bits = present_bits(a);
    if (same_best_cell(room, item)) {
        const s32 s = slot_in_room(room, item);
        if (s < 0 || (bits >> s & 1)) return 0;
        mNpc_SetIslandMemorySlotBits(m, static_cast<u16>(mNpc_GetIslandMemorySlotBits(m) | 1u << s));
        return 1;
    }
    s32 done = 0;
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        const u16 cell = room->cells[i];
        if (!is_placeholder(cell) || !group_fits(item, group_of(cell)) || (bits >> slot & 1)) return false;
        // The bit and the group's item are written together: the bit says the slot is filled and
        // by whom, the item says what stands there. The item is turned to the direction of the
        // placeholder, so 0xFEAA stores it with direction 2 in group 0.
        mNpc_SetIslandMemorySlotBits(m, static_cast<u16>(mNpc_GetIslandMemorySlotBits(m) | 1u << slot));
        mNpc_SetIslandNormalFtrItem(a, group_of(cell), aMR_FurnitureFg_to_FurnitureFgWithDirect(item, direction_of(cell)));
        done = 1;
        return true;
    });
    return done;
}

// Removes a piece from the saved room, whoever gave it, and returns 1 if it was there.
s32 mNpc_EraseIslandFtr(u16 item) {
    Animal_info* a = island_villager();
    const mNpc_island_room* room = island_room();
    if (room == nullptr || !is_ftr(item)) return 0;
    const u16 bits = present_bits(a);
    if (same_best_cell(room, item)) {
        const s32 s = slot_in_room(room, item);
        if (s < 0 || !(bits >> s & 1)) return 0;
        clear_slot_bit(a, s);
        return 1;
    }
    // The template does not name normal furniture, so the piece is found by comparing it with the
    // four stored items, and the group then leads to its slot.
    s32 g = -1;
    for (s32 i = 0; i < mNpc_ISLAND_GROUP_NUM && g < 0; i++) {
        const u16 normal = mNpc_GetIslandNormalFtrItem(a, i);
        if (normal != 0 && aMR_CorrespondFurniture(normal, item)) g = i;
    }
    if (g < 0) return 0;
    // The piece leaves the room only with the slot that shows it; a group
    // whose placeholder is not in the room keeps its furniture.
    s32 done = 0;
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        const u16 cell = room->cells[i];
        if (!is_placeholder(cell) || group_of(cell) != g || !(bits >> slot & 1)) return false;
        clear_slot_bit(a, slot);
        mNpc_SetIslandNormalFtrItem(a, g, 0);
        done = 1;
        return true;
    });
    return done;
}

// ---- island villagers

s32 mNpc_CheckIslandAnimalTableNo(u16 npc_id) {
    if ((npc_id >> 12) != 0xE) return 0;
    const s32 number = npc_id & 0xFFF;
    // Default villagers are judged by the grow table and later numbers by their added data. The
    // range test also keeps the table index in bounds.
    if (number < mNpc_DEFAULT_NUM) return npc_grow_list[number] == 2 ? 1 : 0;
    if (!mNpc_IsAddedId(npc_id)) return 0;
    u8 island = 0, wall, floor;
    u16 layout;
    if (!mAN_GetIslandRoomData(npc_id, &island, &layout, &wall, &floor)) return 0;
    return island == 1 ? 1 : 0;
}

s32 mNpc_CheckIslandAnimalID(const Animal_personal_id* id) {
    if (id == nullptr || mNpc_CheckFreeAnimalPersonalID(id)) return 0;
    return mNpc_CheckIslandAnimalTableNo(id->npc_id);
}

// The argument must really point to an Animal_personal_id; the cast does not check it.
s32 mNpc_CheckIslandAnimal(const void* id) {
    return mNpc_CheckIslandAnimalID(static_cast<const Animal_personal_id*>(id));
}

void mNpc_BuildIslandAnimalHome(void) {
    const lbRTC_time& now = common_data.time.now_time;
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        if (mPr_NullCheckPersonalID(&Save_Get(private_info)[p].personal_id)) continue;
        // Maps the player to a house, since islands are stored per house and not per player.
        const s32 h = mHS_get_arrange_idx(p);
        if (h < 0 || h > 3) continue;
        mISL_island& island = Save_Get(homes)[h].island;
        Animal_info& a = island.animal;
        if (island.host_house == -1 || mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        lbRTC_ymd& d = island.npc_day;
        // These day values mean that no building date is waiting.
        if (d.day == 0 || d.day == 0xFF || d.day == 0x80) continue;
        // The cottage is not built on the date stored in npc_day. The test is for a different
        // date, not a later one: a stored 5 May builds on any other day the function runs.
        if (d.year == now.year && d.month == now.month && d.day == now.day) continue;
        mNpc_BuildHouse(island.fg[0], island.deposit[0], 0x5851, a.home_ut_x, a.home_ut_z - 1);
        // Wipes the date so that the next call does not build the cottage again; 0xFF is one of
        // the day values skipped above.
        d.year = 0xFFFF;
        d.month = 0xFF;
        d.day = 0xFF;
    }
}

s32 mNpc_EraseIslandAnimal(s32 house) {
    if (house < 0 || house > 3) return 0;
    mISL_island& island = Save_Get(homes)[house].island;
    Animal_info& a = island.animal;
    // A house without an island villager counts as already erased and also returns 1; 0 means only
    // a bad house number.
    if (mNpc_CheckFreeAnimalPersonalID(&a.id)) return 1;
    const s32 x = a.home_ut_x, z = a.home_ut_z - 1;
    // Keeps the whole 3 by 3 block inside the 16 by 16 grid: with x = 14 the block reaches column
    // 15, the last one. Outside these limits the field is left alone, but the villager is still
    // removed.
    if (x >= 1 && x <= 14 && z >= 1 && z <= 14) {
        u16* items = island.fg[0];
        for (s32 dz = -1; dz <= 1; dz++)
            for (s32 dx = -1; dx <= 1; dx++) items[(x + dx) + 16 * (z + dz)] = 0;
        items[x + 16 * z] = 0x5871;
    }
    // Must come before the villager's record is cleared, because it still needs the id stored
    // there.
    if (mNpc_IsAddedId(a.id.npc_id)) mAN_clear_compress_info_table(a.id.npc_id, &Save_Get(added_animals), common_data.add_animal_info);
    mNpc_ClearIslandAnimalInfo(&a);
    return 1;
}

// ---- the visit

const mNpc_island_ftr_work* mNpc_GetIslandFtrWork(void) { return &l_mnpc_island_ftr; }

// Starts the work record from the saved villager and empties the received list. Pieces received
// but not yet written back are lost by this call.
void mNpc_SetIslandRoomFtr(const Animal_info* a) {
    if (a == nullptr) return;
    l_mnpc_island_ftr.slot_bits = present_bits(a);
    for (s32 g = 0; g < mNpc_ISLAND_GROUP_NUM; g++) l_mnpc_island_ftr.normal[g] = mNpc_GetIslandNormalFtrItem(a, g);
    mNpc_ClearIslandItemList(l_mnpc_island_ftr.received, mNpc_ISLAND_SLOT_NUM);
}

void mNpc_ClearIslandItemList(u16* list, s32 n) {
    for (s32 i = 0; list != nullptr && i < n; i++) list[i] = 0;
}

// Item 0 marks a free entry, so 0 cannot be stored as a real item. A full or null list gives -1,
// which makes mNpc_SetIslandItemList return 0 without writing.
s32 mNpc_GetFreeIslandItemListIdx(const u16* list, s32 n) {
    for (s32 i = 0; list != nullptr && i < n; i++) {
        if (list[i] == 0) return i;
    }
    return -1;
}

s32 mNpc_SetIslandItemList(u16* list, s32 n, u16 item) {
    const s32 i = mNpc_GetFreeIslandItemListIdx(list, n);
    if (i < 0) return 0;
    list[i] = item;
    return 1;
}

// Adds a piece to the visit's room only; the saved villager is unchanged until
// mNpc_SetIslandGetFtrtoRoom. If the piece has no empty slot, nothing is recorded.
void mNpc_SetIslandGetFtr(u16 item) {
    const mNpc_island_room* room = island_room();
    if (item == 0 || !is_ftr(item) || room == nullptr) return;
    mNpc_island_ftr_work& w = l_mnpc_island_ftr;
    u16 stored = 0;
    if (same_best_cell(room, item)) {
        const s32 s = slot_in_room(room, item);
        if (s >= 0 && s < mNpc_ISLAND_SLOT_NUM && !(w.slot_bits >> s & 1)) {
            w.slot_bits = static_cast<u16>(w.slot_bits | 1u << s);
            stored = item;
        }
    } else {
        for_each_slot(room->cells, [&](s32 i, s32 slot) {
            const u16 cell = room->cells[i];
            if (!is_placeholder(cell) || !group_fits(item, group_of(cell)) || (w.slot_bits >> slot & 1)) return false;
            w.slot_bits = static_cast<u16>(w.slot_bits | 1u << slot);
            // The turned item goes into both the group's entry and the received list.
            stored = aMR_FurnitureFg_to_FurnitureFgWithDirect(item, direction_of(cell));
            w.normal[group_of(cell)] = stored;
            return true;
        });
    }
    if (stored != 0) mNpc_SetIslandItemList(w.received, mNpc_ISLAND_SLOT_NUM, stored);
}

void mNpc_SetIslandGetFtrtoRoom(void) {
    const Private_info* p = common_data.now_private;
    if (island_host() == nullptr || p == nullptr) return;
    // The received pieces are credited to the current player and take their slots first. The
    // present goes back afterwards to its original giver, and only if a fitting slot is still
    // empty.
    for (u16 item : l_mnpc_island_ftr.received) {
        if (item != 0 && is_ftr(item)) mNpc_SetIslandFtr(&p->personal_id, item);
    }
    mNpc_RestoreIslandPresentFtr();
    // Must follow the restore, which reads the giver and item cleared here. The work record is
    // then reloaded, which empties the received list so that the pieces are not added twice.
    mNpc_ClearIslandPresentFtrInfo();
    mNpc_SetIslandRoomFtr(island_villager());
}

// Tells whether the villager could still take the piece during this visit, without reserving a
// slot.
s32 mNpc_CheckIslandNpcRoomFtrItemNo_keep(u16 item) {
    const mNpc_island_room* room = island_room();
    if (!is_ftr(item) || room == nullptr) return 0;
    const mNpc_island_ftr_work& w = l_mnpc_island_ftr;
    if (same_best_cell(room, item)) {
        const s32 s = slot_in_room(room, item);
        return s >= 0 && s < mNpc_ISLAND_SLOT_NUM && !(w.slot_bits >> s & 1) ? 1 : 0;
    }
    // Refuses a normal piece when the same furniture already stands in one of the groups.
    for (u16 normal : w.normal) {
        if (normal != 0 && aMR_CorrespondFurniture(normal, item)) return 0;
    }
    s32 group = -1;
    switch (aMR_GetFurnitureUnit(item)) {
    // Footprint kind 0 has two groups, tried in order: with normal[0] filled and normal[1] at 0,
    // group 1 is chosen. A group is free when its item is 0.
    case 0: group = w.normal[0] == 0 ? 0 : w.normal[1] == 0 ? 1 : -1; break;
    case 1: group = w.normal[2] == 0 ? 2 : -1; break;
    case 2: group = w.normal[3] == 0 ? 3 : -1; break;
    default: break;
    }
    if (group < 0) return 0;
    // An empty group is not enough; the template must also contain a placeholder of that group, or
    // the piece would have no cell to stand in.
    for (u16 cell : room->cells) {
        if (is_placeholder(cell) && group_of(cell) == group) return 1;
    }
    return 0;
}

// The counterpart of mNpc_EraseIslandFtr for the work record: it clears the visit's slot bit and
// group item and leaves the saved villager's memories untouched.
s32 mNpc_EraseIslandFtr_keep(u16 item) {
    const mNpc_island_room* room = island_room();
    if (!is_ftr(item) || room == nullptr) return 0;
    mNpc_island_ftr_work& w = l_mnpc_island_ftr;
    if (same_best_cell(room, item)) {
        const s32 s = slot_in_room(room, item);
        if (s < 0 || s >= mNpc_ISLAND_SLOT_NUM || !(w.slot_bits >> s & 1)) return 0;
        w.slot_bits = static_cast<u16>(w.slot_bits & ~(1u << s));
        return 1;
    }
    s32 g = -1;
    for (s32 i = 0; i < mNpc_ISLAND_GROUP_NUM && g < 0; i++) {
        if (w.normal[i] != 0 && aMR_CorrespondFurniture(w.normal[i], item)) g = i;
    }
    if (g < 0) return 0;
    s32 done = 0;
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        const u16 cell = room->cells[i];
        if (!is_placeholder(cell) || group_of(cell) != g || !(w.slot_bits >> slot & 1)) return false;
        w.slot_bits = static_cast<u16>(w.slot_bits & ~(1u << slot));
        w.normal[g] = 0;
        done = 1;
        return true;
    });
    return done;
}

void mNpc_ClearIslandPresentFtrInfo_common(mNpc_island_present* present) {
    if (present == nullptr) return;
    mPr_ClearPersonalID(&present->giver);
    present->item = 0;
}

void mNpc_ClearIslandPresentFtrInfo(void) { mNpc_ClearIslandPresentFtrInfo_common(&l_mnpc_island_present_ftr); }

void mNpc_SetIslandPresentFtr(void) {
    mNpc_ClearIslandPresentFtrInfo();
    Animal_info* a = island_villager();
    const mNpc_island_room* room = island_room();
    if (room == nullptr) return;
    const s32 count = mNpc_GetIslandRoomFtrNum();
    // With fewer than two pieces there is no present, so taking one out still leaves the room with
    // furniture.
    if (count < 2) return;
    s32 r = pick(count);
    const u16 bits = present_bits(a);
    mNpc_island_present& p = l_mnpc_island_present_ftr;
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        if (!(bits >> slot & 1)) return false;
        // Skips r filled slots and takes the next. With slots 1, 2 and 4 filled and r = 2, slots 1
        // and 2 use up the count and slot 4 is chosen.
        if (r-- > 0) return false;
        const u16 cell = room->cells[i];
        p.item = is_placeholder(cell) ? mNpc_getNormalFtr(cell, a) : aMR_FurnitureFg_to_FurnitureFgWithDirect(cell, 0);
        // The giver is copied before the piece is erased, because erasing clears the bit through
        // which holder_of finds the record.
        mPr_CopyPersonalID(&p.giver, &a->memory[holder_of(a, slot)].player);
        return true;
    });
    if (mNpc_CheckIslandPresentFtrIs()) mNpc_EraseIslandFtr(p.item);
}

void mNpc_RestoreIslandPresentFtr(void) {
    // Leaves the present information in place; the caller clears it.
    if (mNpc_CheckIslandPresentFtrIs()) {
        mNpc_SetIslandFtr(&l_mnpc_island_present_ftr.giver, l_mnpc_island_present_ftr.item);
    }
}

// A present needs both an item and a giver, since without the giver the piece could not be
// credited back to anyone.
s32 mNpc_CheckIslandPresentFtrIs(void) {
    return l_mnpc_island_present_ftr.item != 0 && !mPr_NullCheckPersonalID(&l_mnpc_island_present_ftr.giver) ? 1 : 0;
}

u16 mNpc_GetIslandPresentFtr(void) { return l_mnpc_island_present_ftr.item; }

Personal_id* mNpc_GetIslandPresentFtrPersonalID(void) {
    return mNpc_CheckIslandPresentFtrIs() ? &l_mnpc_island_present_ftr.giver : nullptr;
}

// ---- trade picks

namespace {

// A uniform pick among the slot cells the test accepts, in cell order: the
// cell index, or -1 when none is accepted.
template <typename F>
s32 pick_cell(const mNpc_island_room* room, F accept) {
    // The first walk counts the accepted cells and the second stops at the chosen one, so accept
    // must give the same answer both times. With three accepted cells and r = 1, the second is
    // returned.
    s32 n = 0;
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        if (accept(room->cells[i], slot)) n++;
        return false;
    });
    if (n == 0) return -1;
    s32 r = pick(n);
    s32 found = -1;
    for_each_slot(room->cells, [&](s32 i, s32 slot) {
        // The order of the two tests matters: r goes down only for accepted cells.
        if (!accept(room->cells[i], slot) || r-- > 0) return false;
        found = i;
        return true;
    });
    return found;
}

s32 player_memory(const Animal_info* a, const Personal_id* player) {
    if (a == nullptr || player == nullptr || mPr_NullCheckPersonalID(player)) return -1;
    return mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM);
}

}  // namespace

u16 mNpc_GetRandomBestFtr(void) {
    const mNpc_island_room* room = island_room();
    if (room == nullptr) return 0;
    const u16 present = l_mnpc_island_present_ftr.item;
    const s32 i = pick_cell(room, [&](u16 cell, s32 slot) {
        // Picks a best piece the villager lacks, judged by the visit's bits so that pieces
        // received today count as present. The current present is left out, because its slot looks
        // empty while it is out of the room.
        return is_ftr(cell) && !(l_mnpc_island_ftr.slot_bits >> slot & 1) &&
               !(present != 0 && aMR_CorrespondFurniture(cell, present));
    });
    return i < 0 ? 0 : aMR_FurnitureFg_to_FurnitureFgWithDirect(room->cells[i], 0);
}

// Picks a best piece that another player gave and returns that player's memory record inside the
// saved villager, so writes through the pointer change the save data. On failure the result is
// null and the item is 0.
Animal_memory* mNpc_GetOtherBestFtr(const Personal_id* player, u16* item_out, u16 exclude) {
    if (item_out == nullptr) return nullptr;
    *item_out = 0;
    Animal_info* a = island_villager();
    const mNpc_island_room* room = island_room();
    if (room == nullptr) return nullptr;
    const s32 own = player_memory(a, player);
    const s32 i = pick_cell(room, [&](u16 cell, s32 slot) {
        if (!is_ftr(cell) || (exclude != 0 && aMR_CorrespondFurniture(cell, exclude))) return false;
        const s32 h = holder_of(a, slot);
        // A player without a record has own = -1, so every held slot qualifies.
        return h >= 0 && h != own;
    });
    if (i < 0) return nullptr;
    // pick_cell returns a cell index, so the slots are walked again to get the slot number that
    // holder_of needs.
    s32 slot_of_cell = -1;
    for_each_slot(room->cells, [&](s32 c, s32 slot) {
        if (c != i) return false;
        slot_of_cell = slot;
        return true;
    });
    *item_out = aMR_FurnitureFg_to_FurnitureFgWithDirect(room->cells[i], 0);
    return &a->memory[holder_of(a, slot_of_cell)];
}

u16 mNpc_GetPlayerBestFtr(const Personal_id* player, u16 exclude) {
    Animal_info* a = island_villager();
    const mNpc_island_room* room = island_room();
    const s32 own = player_memory(a, player);
    if (room == nullptr || own < 0) return 0;
    // Only this player's own bits are used, so pieces from other givers are not offered.
    const u16 bits = mNpc_GetIslandMemorySlotBits(&a->memory[own]);
    const s32 i = pick_cell(room, [&](u16 cell, s32 slot) {
        return is_ftr(cell) && !(exclude != 0 && aMR_CorrespondFurniture(cell, exclude)) && (bits >> slot & 1);
    });
    return i < 0 ? 0 : aMR_FurnitureFg_to_FurnitureFgWithDirect(room->cells[i], 0);
}

u16 mNpc_GetPlayerFtr(const Personal_id* player) {
    Animal_info* a = island_villager();
    const mNpc_island_room* room = island_room();
    const s32 own = player_memory(a, player);
    if (room == nullptr || own < 0) return 0;
    const u16 bits = mNpc_GetIslandMemorySlotBits(&a->memory[own]);
    const s32 i = pick_cell(room, [&](u16, s32 slot) { return (bits >> slot & 1) != 0; });
    if (i < 0) return 0;
    const u16 cell = room->cells[i];
    // Here normal furniture can be picked too; a placeholder is not an item, so it is replaced by
    // the group's stored one before the direction is set to 0.
    const u16 item = is_placeholder(cell) ? mNpc_getNormalFtr(cell, a) : cell;
    return aMR_FurnitureFg_to_FurnitureFgWithDirect(item, 0);
}

void mNpc_SetIslandFurniture(void) {
    // A draw below 5 uses selector 20, and any other draw uses 16.
    const s32 selector = mQst_GetRandom(100) >= 5 ? 16 : 20;
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 0, selector, 0);
    // Stays 0 when the selection writes no item.
    l_island_furniture = item;
}

u16 mNpc_GetIslandFurniture(void) { return l_island_furniture; }
void mNpc_ClearIslandFurniture(void) { l_island_furniture = 0; }
void mNpc_SetIslandGetLetter(s32 value) { l_mnpc_get_letter = value; }
s32 mNpc_GetIslandGetLetter(void) { return l_mnpc_get_letter; }
void mNpc_SetIslandCheckFtrMsg(s32 value) { l_mnpc_chk_ftr_msg = value; }
s32 mNpc_GetIslandCheckFtrMsg(void) { return l_mnpc_chk_ftr_msg; }

s32 mAN_GetIslandRoomData(u16 npc_id, u8* island, u16* room_layout, u8* wall, u8* floor) {
    const Add_animal_info* rec = mAN_getP_animalInfo(npc_id);
    if (rec == nullptr) return 0;
    // Each output may be null when the caller does not need it. When the id has no record nothing
    // is written, so callers must check the result before reading their variables.
    if (island != nullptr) *island = rec->island;
    if (room_layout != nullptr) *room_layout = rec->room_layout;
    if (wall != nullptr) *wall = rec->wall;
    if (floor != nullptr) *floor = rec->floor;
    return 1;
}
