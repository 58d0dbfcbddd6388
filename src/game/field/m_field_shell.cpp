// Shells washing up on the sandy beaches: a reserve that grows by one every
// tenth minute and is spread, while the player is in the town outdoors, over
// the beach blocks the player is not in, at most four lying per block.
#include "m_field_shell.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "m_field_info.h"
#include "libcq/qrand.h"
#include <cstring>

namespace {

// Collects shells in a reserve and scatters them over free wave units, and also picks places for
// buried treasure. mFI_SetShell drives the shells: it counts the minutes, then hands the reserve
// to mFI_SetShellWave, which shares it out between beaches before mFI_SetShellBlock writes any
// item. The share-out works in the three per-beach arrays, rebuilt on each call. Random picks
// share one pattern: count the candidates, draw a number below the count, then walk to that
// candidate.
constexpr s32 kBeaches = 7;
// Block x and z. The order matters: entries from index 5 on get the island's rare shells.
constexpr s8 kBeach[kBeaches][2] = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {4, 8}, {5, 8}};
constexpr Item_no kNormal[6] = {0x2514, 0x2515, 0x2516, 0x2517, 0x2518, 0x251B};
constexpr Item_no kRare[2] = {0x251A, 0x2519};
constexpr Item_no kIslandRare[3] = {0x251A, 0x2519, 0x2807};

s32 reserve = 0;
// Remembers that the current tenth minute has been counted, since the minute test holds for every
// call within that minute.
bool counted = false;
u8 can_set[kBeaches];
u8 to_put[kBeaches];
u8 lying[kBeaches];

// Borrowed pointers into the current field's block; all are null when there is no field or the
// block is outside it.
struct Beach {
    Item_no* grid;
    const u32* col;
    const u16* rows;
};
Beach beach_of(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr || !mFI_BlockCheck(bx, bz)) return {};
    mFM_block_info& b = g_fdinfo->block_info[bz * g_fdinfo->block_x_max + bx];
    return {b.fg_top, b.unit_col, b.deposit_top};
}
// One word per row and one bit per column: unit 37 is bit 5 of row 2.
bool buried(const u16* rows, s32 u) { return ((rows[u >> 4] >> (u & 15)) & 1) != 0; }
// The top six bits of a collision word are the ground attribute.
bool free_wave(const Beach& b, s32 u) { return b.grid[u] == 0 && mCoBG_CheckWaveAttr(b.col[u] >> 26); }
bool shell(Item_no item) { return (item >= 0x2514 && item <= 0x251B) || item == 0x2807; }

}  // namespace

void mFI_SetFirstSetShell(void) { reserve = 20; }
s32 mFI_ShellReserve(void) { return reserve; }

s32 mFI_CheckSetShell(void) { return common_data.time.now_time.min % 10 == 0; }

s32 mFI_GetCanSetShellNum(s32* lying_out, s32 bx, s32 bz) {
    *lying_out = 0;
    const Beach b = beach_of(bx, bz);
    if (b.grid == nullptr || b.rows == nullptr) return 0;
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) {
        // Counts free wave units for the result; shells lying in the open go to lying_out, buried
        // ones do not.
        n += free_wave(b, u);
        *lying_out += shell(b.grid[u]) && !buried(b.rows, u);
    }
    return n;
}

Item_no mFI_GetShell(s32 island) {
    // Three draws in four give a normal shell, the fourth a rare one.
    if ((s32)(fqrand() * 4.0f) != 3) return kNormal[(s32)(fqrand() * 6.0f)];
    if (island) return kIslandRare[(s32)(fqrand() * 3.0f)];
    return kRare[(s32)(fqrand() * 2.0f)];
}

// free_units must match the empty wave units of the grid on entry. It drops with each shell, as
// the unit just filled no longer counts for the next draw.
void mFI_SetShellBlock(Item_no* grid, const u32* col, s32 n, s32* free_units, s32 island) {
    const Beach b{grid, col, nullptr};
    while (n > 0 && *free_units > 0) {
        s32 r = (s32)(fqrand() * (f32)*free_units);
        for (s32 u = 0; u < 256; u++) {
            // r falls only on free units, so r = 2 stops at the third one.
            if (free_wave(b, u) && r-- == 0) {
                grid[u] = mFI_GetShell(island);
                break;
            }
        }
        n--;
        (*free_units)--;
    }
}

void mFI_SetShellWave(s32 n, xyz_t pos) {
    std::memset(can_set, 0, sizeof(can_set));
    std::memset(to_put, 0, sizeof(to_put));
    std::memset(lying, 0, sizeof(lying));
    s32 px = -1, pz = -1;
    mFI_Wpos2BlockNum(&px, &pz, pos);
    s32 total = 0, open = 0;
    for (s32 i = 0; i < kBeaches; i++) {
        // The player's own block gets nothing.
        if (kBeach[i][0] == px && kBeach[i][1] == pz) continue;
        s32 l = 0;
        s32 f = mFI_GetCanSetShellNum(&l, kBeach[i][0], kBeach[i][1]);
        if (f <= 0) continue;
        if (l > 3) {
            f = 0;
        } else {
            // Missing room is booked as shells already lying, so 4 - l is what the beach can take.
            // With 2 free units and 1 shell, l becomes 2 and the quota is 2, not 3.
            if (f < 4 - l) l = 4 - f;
            total += 4 - l;
            open++;
        }
        can_set[i] = (u8)f;
        lying[i] = (u8)l;
    }
    // The cap to the beaches' total quota lets the loops below end with every shell placed.
    if (n > total) n = total;
    if (open == 0 || n <= 0) return;
    auto give = [&](s32 i) {
        to_put[i]++;
        lying[i]++;
        n--;
        if (lying[i] > 3) open--;
    };
    auto is_open = [&](s32 i) { return can_set[i] > 0 && lying[i] <= 3; };
    // Whole rounds, one shell for each open beach, while there are more shells than beaches. With
    // 9 shells and 4 empty, roomy beaches, two rounds leave 1 for the random draw.
    while (n > 0 && open >= 1 && open < n) {
        for (s32 i = 0; i < kBeaches; i++)
            if (is_open(i)) give(i);
    }
    while (n > 0 && open > 0) {
        s32 r = (s32)(fqrand() * (f32)open);
        for (s32 i = 0; i < kBeaches; i++) {
            if (is_open(i) && r-- == 0) {
                give(i);
                break;
            }
        }
    }
    for (s32 i = 0; i < kBeaches; i++) {
        if (to_put[i] == 0) continue;
        const Beach b = beach_of(kBeach[i][0], kBeach[i][1]);
        // A copy, because mFI_SetShellBlock counts it down.
        s32 f = can_set[i];
        mFI_SetShellBlock(b.grid, b.col, to_put[i], &f, i >= 5);
    }
}

void mFI_SetShell(xyz_t pos) {
    if (mFI_CheckSetShell()) {
        if (!counted) {
            reserve++;
            counted = true;
        }
    } else {
        counted = false;
    }
    // Elsewhere the reserve just keeps growing until the player is back in the town.
    if (g_fdinfo != nullptr && Save_Get(scene_no) == 7 && (mFI_GetFieldId() & 0xF000) == 0 && reserve > 0) {
        mFI_SetShellWave(reserve, pos);
        // Emptied even if the beaches could not take it all; the surplus is dropped.
        reserve = 0;
    }
}

s32 mFI_GetWaveUtinBlock(s32* ux, s32* uz, s32 bx, s32 bz) {
    *ux = *uz = 0;
    const Beach b = beach_of(bx, bz);
    if (b.col == nullptr) return 0;
    s32 count = 0;
    for (s32 u = 0; u < 256; u++) count += mCoBG_CheckWaveAttr(b.col[u] >> 26) != 0;
    if (count == 0) return 0;
    s32 r = (s32)(fqrand() * (f32)count);
    for (s32 u = 0; u < 256; u++) {
        // Only the ground attribute counts here, so the chosen unit may hold an item.
        if (mCoBG_CheckWaveAttr(b.col[u] >> 26) && r-- == 0) {
            *ux = u & 15;
            *uz = u >> 4;
            return 1;
        }
    }
    return 0;
}

namespace {
constexpr s32 kTreasureExclusions = 4;
}  // namespace

s32 mFI_CheckBlockSetTreasure(const s32* table, s32 bx, s32 bz) {
    for (s32 i = 0; i < kTreasureExclusions; i++) {
        if (table[2 * i] == bx && table[2 * i + 1] == bz) return 0;
    }
    return 1;
}

s32 mFI_SetTreasure(s32* bx, s32* bz, Item_no item) {
    if (Save_Get(scene_no) != 7) return 0;
    // The station, its plaza, the shrine and the pond never hold treasure.
    s32 table[2 * kTreasureExclusions] = {3, 1, 3, 2, 0, 0, 0, 0};
    mFI_BlockKind2BkNum(&table[4], &table[5], 0x4);
    mFI_BlockKind2BkNum(&table[6], &table[7], 0x8000);

    s32 able[mFI_SAVED_BLOCKS] = {};
    s32 blocks = 0;
    for (s32 z = 1; z <= mFI_SAVED_BLOCKS_Z; z++) {
        for (s32 x = 1; x <= mFI_SAVED_BLOCKS_X; x++) {
            if (!mFI_CheckBlockSetTreasure(table, x, z)) continue;
            const s32 i = (z - 1) * mFI_SAVED_BLOCKS_X + (x - 1);
            const Beach b = beach_of(x, z);
            if (b.col == nullptr) continue;
            able[i] = mMsm_GetDepositAbleNum(Save_Get(fg)[i], b.col);
            blocks += able[i] > 0;
        }
    }
    if (blocks == 0) return 0;
    // Each block with room has the same chance, however many units it offers.
    s32 n = (s32)(fqrand() * (f32)blocks);
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) {
        if (able[i] > 0 && n-- == 0) {
            *bx = i % mFI_SAVED_BLOCKS_X + 1;
            *bz = i / mFI_SAVED_BLOCKS_X + 1;
            mMsm_DepositItemBlock(Save_Get(fg)[i], item, *bx, *bz, Save_Get(deposit)[i], able[i]);
            return 1;
        }
    }
    return 0;
}
