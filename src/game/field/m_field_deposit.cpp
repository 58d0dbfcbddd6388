// Buried-item bits: one bit per unit saying its item lies under the ground,
// their reported set and clear, and what the shovel meets when it strikes a
// unit.
#include "m_field_info.h"
#include "m_field_conv.h"
#include "frame/m_common_data.h"
#include "collision/m_collision_bg.h"
#include "libcq/qrand.h"

// Keeps 16 rows of 16 bits per block and answers what a shovel strike does. World positions are
// turned into field units, then into a block and a unit inside it, and end in
// mFI_BkUtNum2SetDeposit, which changes or reads the bit and reports changes. mFI_GetDigStatus
// combines that bit with the unit's item number to choose a status. The position kept here is that
// of the last strike on an empty unit and limits repeated finds on one spot.
static xyz_t last_find_pos = {0.0f, 0.0f, 0.0f};

void mFI_ResetLastFindPos(void) { last_find_pos = {0.0f, 0.0f, 0.0f}; }

// Without a field record, or when the field id has a nonzero top digit, the rows come from the
// save, whose blocks count from 1: block (1, 1) is entry 0. Otherwise they belong to the loaded
// field's block. Callers must expect null.
u16* mFI_GetDepositP(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr || (mFI_GetFieldId() & 0xF000) != 0) {
        if (bx < 1 || bx > mFI_SAVED_BLOCKS_X || bz < 1 || bz > mFI_SAVED_BLOCKS_Z) return nullptr;
        return Save_Get(deposit)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)];
    }
    if (!mFI_BlockCheck(bx, bz)) return nullptr;
    return g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max].deposit_top;
}

// Writes the rows directly, so neither the hold count nor pc_mp_deposit_written takes part.
void mFI_ClearDeposit(s32 bx, s32 bz) {
    u16* rows = mFI_GetDepositP(bx, bz);
    if (rows != nullptr) {
        for (s32 i = 0; i < 16; i++) rows[i] = 0;
    }
}

// The set and clear helpers answer the bit's new state, not success, and rely on the caller for a
// valid row and an x of 0-15.
s32 mFI_LineDepositON(u16* row, s32 x) {
    *row |= (u16)(1 << x);
    return 1;
}
s32 mFI_LineDepositOFF(u16* row, s32 x) {
    *row &= (u16) ~(1 << x);
    return 0;
}
s32 mFI_GetLineDeposit(const u16* row, s32 x) { return row == nullptr ? 0 : (*row >> x) & 1; }

// op 0 sets, 1 clears and 2 reads. A 0 can mean a cleared bit, an unset bit or a refused argument.
s32 mFI_SetDeposit(u16* rows, s32 lx, s32 lz, s32 op) {
    if (rows == nullptr || lx < 0 || lx > 15 || lz < 0 || lz > 15) return 0;
    switch (op) {
    case 0: return mFI_LineDepositON(&rows[lz], lx);
    case 1: return mFI_LineDepositOFF(&rows[lz], lx);
    case 2: return mFI_GetLineDeposit(&rows[lz], lx);
    default: return 0;
    }
}
s32 mFI_BlockDepositOFF(u16* rows, s32 lx, s32 lz) { return mFI_SetDeposit(rows, lx, lz, 1); }
s32 mFI_GetBlockDeposit(u16* rows, s32 lx, s32 lz) { return mFI_SetDeposit(rows, lx, lz, 2); }

s32 mFI_BkUtNum2SetDeposit(s32 bx, s32 bz, s32 lx, s32 lz, s32 op) {
    u16* rows = mFI_GetDepositP(bx, bz);
    if (rows == nullptr) return 0;
    // While the hold count is above zero, writes are dropped and answer 1, even for a clear; reads
    // still go through.
    if (op != 2 && mFI_pc_fg_hold > 0) return 1;
    // A unit outside the block changes nothing and is not reported.
    if (lx < 0 || lx > 15 || lz < 0 || lz > 15) return 0;
    s32 answer = mFI_SetDeposit(rows, lx, lz, op);
    if (op == 0 || op == 1) pc_mp_deposit_written(bx, bz, lx, lz, op == 0 ? 1 : 0);
    return answer;
}
s32 mFI_BkUtNum2DepositOFF(s32 bx, s32 bz, s32 lx, s32 lz) { return mFI_BkUtNum2SetDeposit(bx, bz, lx, lz, 1); }
s32 mFI_BkUtNum2DepositGet(s32 bx, s32 bz, s32 lx, s32 lz) { return mFI_BkUtNum2SetDeposit(bx, bz, lx, lz, 2); }

// Unit (35, 20) is unit (3, 4) of block (2, 1). Both conversions need a loaded field, so without
// one this answers 0.
s32 mFI_UtNum2SetDeposit(s32 ux, s32 uz, s32 op) {
    s32 bx, bz, lx, lz;
    if (!mFI_UtNum2BlockNum(&bx, &bz, ux, uz)) return 0;
    if (!mFI_GetUtNumInBK(&lx, &lz, ux, uz)) return 0;
    return mFI_BkUtNum2SetDeposit(bx, bz, lx, lz, op);
}
s32 mFI_UtNum2DepositON(s32 ux, s32 uz) { return mFI_UtNum2SetDeposit(ux, uz, 0); }
s32 mFI_UtNum2DepositOFF(s32 ux, s32 uz) { return mFI_UtNum2SetDeposit(ux, uz, 1); }
s32 mFI_UtNum2DepositGet(s32 ux, s32 uz) { return mFI_UtNum2SetDeposit(ux, uz, 2); }

static s32 wpos_deposit(xyz_t pos, s32 op) {
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, pos);
    return mFI_UtNum2SetDeposit(ux, uz, op);
}
s32 mFI_Wpos2DepositON(xyz_t pos) { return wpos_deposit(pos, 0); }
s32 mFI_Wpos2DepositOFF(xyz_t pos) { return wpos_deposit(pos, 1); }
s32 mFI_Wpos2DepositGet(xyz_t pos) { return wpos_deposit(pos, 2); }

// ---- digging ----

s32 mFI_CheckItemNoHole(Item_no item) { return (item >= 0x0011 && item <= 0x0029) || item == 0x005D; }

// Fills slot 0 of the check table, so the loop in mFI_GetDigStatus can't end with status 0.
s32 mFI_CheckNothing(Item_no*, xyz_t) { return 0; }
s32 mFI_CheckDigHole(Item_no* item, xyz_t pos) { return mFI_CheckItemNoHole(*item) && mFI_Wpos2DepositGet(pos); }
s32 mFI_CheckDigHoleFillin(Item_no* item, xyz_t pos) {
    return mFI_CheckItemNoHole(*item) && !mFI_Wpos2DepositGet(pos);
}
s32 mFI_CheckDigNoItem(Item_no* item, xyz_t) { return *item == 0; }

s32 mFI_CheckDigRemoveItem(Item_no* item, xyz_t) {
    // Covers the stumps bg_item_fg_sub produces and the first stage of each run in the growth
    // table.
    static const u16 ranges[][2] = {
        {0x0001, 0x0004}, {0x0008, 0x000A}, {0x0070, 0x0077}, {0x007B, 0x007E}, {0x0092, 0x0092},
        {0x0800, 0x0800}, {0x0805, 0x0805}, {0x080D, 0x080D}, {0x0815, 0x0815}, {0x081D, 0x081D},
        {0x0825, 0x0825}, {0x082D, 0x082D}, {0x0832, 0x0832}, {0x0837, 0x0837}, {0x083C, 0x084F},
        {0x0854, 0x0854}, {0x085C, 0x085D}, {0x0862, 0x0863}, {0x0869, 0x0869},
    };
    for (const auto& r : ranges) {
        if (*item >= r[0] && *item <= r[1]) return 1;
    }
    return 0;
}

s32 mFI_CheckDigGetItem(Item_no* item, xyz_t pos) {
    // With the buried bit set, the item is handed over unchanged unless it is a hole. Otherwise
    // only the numbers that bg_item_fg_sub_dig2take_conv converts count.
    if (mFI_Wpos2DepositGet(pos)) return !mFI_CheckItemNoHole(*item);
    if ((*item >= 0x002A && *item <= 0x0042) || *item == 0x005C) {
        *item = bg_item_fg_sub_dig2take_conv(*item);
        return 1;
    }
    return 0;
}

// Strict comparisons on either axis: exactly 20 away is still the same spot. Height is ignored.
s32 mFI_CheckDigDiffPosArea(xyz_t pos, xyz_t old) {
    return pos.x > old.x + 20.0f || pos.x < old.x - 20.0f || pos.z > old.z + 20.0f || pos.z < old.z - 20.0f;
}

s32 mFI_GetDigStatus(Item_no* item, s32 allow_find, xyz_t pos) {
    typedef s32 (*Check)(Item_no*, xyz_t);
    static const Check checks[6] = {mFI_CheckNothing,   mFI_CheckDigHole,       mFI_CheckDigHoleFillin,
                                    mFI_CheckDigNoItem, mFI_CheckDigRemoveItem, mFI_CheckDigGetItem};
    u16* unit = mFI_GetUnitFG(pos);
    *item = 0;
    if (unit == nullptr) return 1;
    *item = *unit;
    if (*item >= 0x008D && *item <= 0x0091) return 0;
    if (mCoBG_CheckHole(pos) != 1) return mCoBG_CheckAirSwing(pos) == 1 ? 0 : 1;
    s32 status = 1;
    // The first check that passes gives its index as status, so order matters: an empty unit is 3
    // even if its buried bit is set. Status 1 also stands when no check passes.
    for (s32 i = 0; i < 6; i++) {
        if (checks[i](item, pos)) {
            status = i;
            break;
        }
    }
    if (status == 3) {
        // The random number is drawn only after the first two tests pass; a scaled roll from 1 up
        // to but not including 2 turns the strike into a find.
        if (allow_find == 1 && mFI_CheckDigDiffPosArea(pos, last_find_pos) && (s32)(fqrand() * 10.0f) == 1) {
            *item = 0x2103;
            status = 5;
        }
        // Must follow the distance test, which would otherwise compare pos with itself. It moves
        // on every empty strike, found or not.
        last_find_pos = pos;
    }
    return status;
}

// ---- clearing ----

Item_no mFI_RestoreRstStone(Item_no item) {
    // 0x0088 becomes 0x0083, and below 0x008D becomes 0x0063; other numbers stay.
    if (item >= 0x0088 && item <= 0x008C) return (Item_no)(item - 5);
    if (item >= 0x008D && item <= 0x0091) return (Item_no)(item - 42);
    return item;
}

// Only the item grid changes; the buried bits are left as they are.
void mFI_ClearHoleBlock(s32 bx, s32 bz) {
    Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    if (grid == nullptr) return;
    for (s32 i = 0; i < 256; i++) {
        if (mFI_CheckItemNoHole(grid[i])) grid[i] = 0;
        else if (grid[i] >= 0x0083 && grid[i] <= 0x0091) grid[i] = mFI_RestoreRstStone(grid[i]);
    }
}

void mFI_ClearBeecomb(s32 bx, s32 bz) {
    Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    if (grid == nullptr) return;
    for (s32 i = 0; i < 256; i++) {
        if (grid[i] == 0x0062) grid[i] = 0;
    }
}
