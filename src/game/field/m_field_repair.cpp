// Repair of a loaded town: a town saved while actors held units of the item
// layer can come back with buildings, villager houses, house markers or
// reserve signs replaced by an actor's reservation marker. Each time the town
// field is made, those units get their item back; every repair is logged.
#include "m_field_repair.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_record.h"
#include "m_field_info.h"
#include "m_field_make.h"
#include "m_field_reserve.h"
#include "frame/game_neighbours.h"
#include <cstdio>
#include <cstdlib>
#include <new>
#include "villagers/m_npc_record_types.h"


namespace {

// Compares the saved item layer with what should stand there and restores units now held by actor
// markers. mFM_PC_RepairTown makes two passes: villagers' houses with their markers come first,
// from the animal records, then buildings and lot signs, from the layout each block was made from.
// The second pass relies on the first, since a sign is refused next to a restored house. The
// layouts are read once and stay cached for later calls.
constexpr s32 kSlots = 416;
mFM_fg_data_c* cache_records = nullptr;
mFM_fg_data_c** cache_index = nullptr;

// These four items count as one: if any of them stands in the town, none of the others is put
// back.
bool one_of_a_kind(Item_no item) { return item >= 0x5804 && item <= 0x5807; }

// The house item lies one row above the stored home unit: home unit 5,8 gives house unit 5,7. The
// limits also keep the marker, one column left and one row below the house, inside the 16 x 16
// grid. The outputs are meaningful only when this returns true.
bool house_position(const Animal_info& a, s32* bx, s32* bz, s32* ux, s32* uz) {
    if (mNpc_CheckFreeAnimalInfo(&a) || a.id.npc_id < 0xE000 || a.id.npc_id > 0xEFFF) return false;
    *bx = a.home_block_x;
    *bz = a.home_block_z;
    *ux = a.home_ut_x;
    *uz = a.home_ut_z - 1;
    return *bx >= 1 && *bx <= 5 && *bz >= 1 && *bz <= 6 && *ux >= 1 && *ux <= 14 && a.home_ut_z >= 2 &&
           a.home_ut_z <= 15;
}

// Takes blocks counted from 1, so block 1,1 is grid 0.
Item_no* saved(s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)]; }

}  // namespace

s32 mFM_PC_HoldsActor(Item_no item) { return (item >= 0xF000 && item <= 0xF149) || item == 0xFFFF; }

// The reserve signs 0x5810-0x5824 are left out, because the repair gives them a fresh name instead
// of the layout's item.
s32 mFM_PC_IsBuilding(Item_no item) {
    return (item >= 0x5800 && item <= 0x5809) || (item >= 0x580C && item <= 0x580F) ||
           (item >= 0x5825 && item <= 0x58FF) || (item >= 0xA000 && item <= 0xA007) || item == 0xA011;
}

s32 mFM_PC_TownHas(Item_no item) {
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        for (s32 u = 0; u < 256; u++) {
            const Item_no v = Save_Get(fg)[i][u];
            if (v == item || (one_of_a_kind(item) && one_of_a_kind(v))) return 1;
        }
    }
    return 0;
}

s32 mFM_PC_VillagerHouseAt(s32 bx, s32 bz, s32 ux, s32 uz) {
    for (s32 n = 0; n < ANIMAL_NUM_MAX; n++) {
        s32 x, z, hx, hz;
        if (house_position(Save_Get(animals)[n], &x, &z, &hx, &hz) && x == bx && z == bz && hx == ux && hz == uz)
            return 1;
    }
    return 0;
}

s32 mFM_PC_NextToBuilding(const Item_no* grid, s32 ux, s32 uz) {
    for (s32 dz = -1; dz <= 1; dz++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            const s32 x = ux + dx, z = uz + dz;
            // Neighbours across the block's edge are not looked at, as the grid holds one block
            // only.
            if ((dx == 0 && dz == 0) || x < 0 || x > 15 || z < 0 || z > 15) continue;
            if (grid[z * 16 + x] >= 0x5000 && grid[z * 16 + x] <= 0x58FF) return 1;
        }
    }
    return 0;
}

s32 mFM_PC_PutBack(Item_no* unit, Item_no item, s32 bx, s32 bz, s32 ux, s32 uz) {
    // Only a unit held by an actor marker is overwritten, so anything else lying there stays. The
    // search of the whole town runs only for the one-of-a-kind items.
    if (!mFM_PC_HoldsActor(*unit) || (one_of_a_kind(item) && mFM_PC_TownHas(item))) return 0;
    std::printf("[PC] town repaired: %04X back at acre %d,%d unit %d,%d (was %04X)\n", item, bx + 1, bz + 1, ux, uz,
                *unit);
    *unit = item;
    return 1;
}

s32 mFM_PC_LoadLayouts(void) {
    if (cache_index != nullptr) return 1;
    s32 count = 0;
    mFM_fg_data_c* records = mFM_ReadLayoutFile(0, &count);
    if (records == nullptr) return 0;
    mFM_fg_data_c** index = new (std::nothrow) mFM_fg_data_c*[kSlots];
    if (index == nullptr) {
        // The records belong to this function until the cache takes them, so they are released
        // here; with the cache still empty, a later call tries again.
        std::free(records);
        return 0;
    }
    mFM_SortFGData(index, records, kSlots, count, 0);
    cache_records = records;
    // Set last: a non-null index tells later calls that the layouts are loaded and sorted.
    cache_index = index;
    return 1;
}

void mFM_PC_RepairTown(void) {
    if (mEv_CheckTitleDemo() || !mFM_PC_LoadLayouts()) return;
    s32 repaired = 0;
    for (s32 n = 0; n < ANIMAL_NUM_MAX; n++) {
        s32 bx, bz, ux, uz;
        const Animal_info& a = Save_Get(animals)[n];
        if (!house_position(a, &bx, &bz, &ux, &uz)) continue;
        Item_no* grid = saved(bx, bz);
        const Item_no house = (Item_no)(0x5000 + (a.id.npc_id - 0xE000));
        repaired += mFM_PC_PutBack(&grid[uz * 16 + ux], house, bx - 1, bz - 1, ux, uz);
        Item_no& marker = grid[(uz + 1) * 16 + (ux - 1)];
        // The marker returns only beside its own house, whether that stood there already or was
        // just put back. For house unit 5,7 the marker is unit 4,8, index 8 * 16 + 4 = 132.
        if (grid[uz * 16 + ux] == house && mFM_PC_HoldsActor(marker)) {
            std::printf("[PC] town repaired: %04X back at acre %d,%d unit %d,%d (was %04X)\n", 0xA012, bx, bz, ux - 1,
                        uz + 1, marker);
            marker = 0xA012;
            repaired++;
        }
    }
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            mFM_combi_c combi;
            // The combination table counts town blocks with their border, unlike the saved grids,
            // so it is indexed by z and x without subtracting 1.
            if (!mFM_GetCombi(&combi, Save_Get(combi_table)[z * mFI_TOWN_BLOCKS_X + x]) || combi.fg_num >= kSlots)
                continue;
            const mFM_fg_data_c* layout = cache_index[combi.fg_num];
            if (layout == nullptr) continue;
            Item_no* grid = saved(x, z);
            for (s32 u = 0; u < 256; u++) {
                const Item_no want = layout->items[u];
                if (mFM_PC_IsBuilding(want)) {
                    // PutBack counts blocks from 0, hence the - 1. Unit 117 splits into column 117
                    // & 15 = 5 and row 117 >> 4 = 7.
                    repaired += mFM_PC_PutBack(&grid[u], want, x - 1, z - 1, u & 15, u >> 4);
                } else if (want == 0x5810 && mFM_PC_HoldsActor(grid[u]) && !mFM_PC_VillagerHouseAt(x, z, u & 15, u >> 4) &&
                           !mFM_PC_NextToBuilding(grid, u & 15, u >> 4)) {
                    // The name is drawn from those unused in the block. Each sign is written
                    // before the next draw, so two lots restored in one block get different names
                    // while free ones remain.
                    const Item_no sign = mFM_GetReseveName(x, z);
                    if (sign < 0x5810 || sign > 0x5824) continue;
                    std::printf("[PC] town repaired: lot sign %04X back at acre %d,%d unit %d,%d (was %04X)\n", sign, x,
                                z, u & 15, u >> 4, grid[u]);
                    grid[u] = sign;
                    repaired++;
                }
            }
        }
    }
    if (repaired > 0) std::printf("[PC] town repaired: %d units\n", repaired);
}
