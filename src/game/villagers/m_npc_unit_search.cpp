// Where an NPC may stand in a block.
#include "m_npc_unit_search.h"
#include "m_npc_house.h"

#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "field/m_all_grow.h"
#include "collision/m_collision_bg.h"
#include "libcq/qrand.h"

s32 mFM_check_player_clear_item(u16 item, s32 kind);

s32 mNpc_CheckNpcSet_fgcol(u16 item, u8 attribute) {
    return mFI_CheckFGNpcOn(item) && mCoBG_Attr2CheckPlaceNpc(attribute) ? 1 : 0;
}

// A clear_kind from 0 to 3 also admits items that mFM_check_player_clear_item accepts for that
// kind. Any other value, such as -1, makes this the same test as mNpc_CheckNpcSet_fgcol.
s32 mNpc_CheckNpcSet_fgcol_easy(u16 item, u8 attribute, s32 clear_kind) {
    const bool item_ok =
        mFI_CheckFGNpcOn(item) || (clear_kind >= 0 && clear_kind <= 3 && mFM_check_player_clear_item(item, clear_kind));
    return item_ok && mCoBG_Attr2CheckPlaceNpc(attribute) ? 1 : 0;
}

// Uses a fixed list of ground attributes, 0 to 7 without 3, in place of mCoBG_Attr2CheckPlaceNpc.
s32 mNpc_CheckNpcSet_fgcol_hard(u16 item, u8 attribute) {
    return mFI_CheckFGNpcOn(item) && attribute <= 7 && attribute != 3 ? 1 : 0;
}

namespace {

// Both tables hold 256 entries, indexed z * 16 + x. Callers must not read them when this returns
// false, as either may be null.
bool unit_data(s32 bx, s32 bz, const Item_no** items, const u32** cols) {
    *items = mFI_BkNumtoUtFGTop(bx, bz);
    *cols = mFI_GetBkNum2ColTop(bx, bz);
    return *items != nullptr && *cols != nullptr;
}

// Nearest the centre among qualifying flat units: a unit replaces the result
// only when it is closer on both axes.
s32 nearest_centre(s32* out_x, s32* out_z, s32 bx, s32 bz, s32 margin, bool hidden_only) {
    // A margin of 8 or 9 passes this test but leaves no unit to scan, so the result is 0 and the
    // outputs stay untouched.
    if (margin < 0 || margin > 9) return 0;
    const Item_no* items;
    const u32* cols;
    if (!unit_data(bx, bz, &items, &cols)) return 0;
    // One word per row with bit x for the unit, filled only for the hidden search.
    u16 hide[16] = {};
    if (hidden_only) mAGrw_SetHideUtInfo(hide, items);
    s32 best_dx = 16, best_dz = 16;
    bool found = false;
    for (s32 z = margin; z <= 15 - margin; z++) {
        for (s32 x = margin; x <= 15 - margin; x++) {
            const u32 col = cols[z * 16 + x];
            if (!mNpc_CheckNpcSet_fgcol_hard(items[z * 16 + x], mNpc_ColAttr(col)) || !mNpc_ColFlat(col)) continue;
            if (hidden_only && !((hide[z] >> x) & 1)) continue;
            const s32 dx = x > 8 ? x - 8 : 8 - x;
            const s32 dz = z > 8 ? z - 8 : 8 - z;
            // If (3, 3) is found first, its distances from unit 8 are 5 and 5. Then (4, 3) with 4
            // and 5 does not replace it, but (4, 4) with 4 and 4 does. The scan order therefore
            // matters to the result.
            if (dx < best_dx && dz < best_dz) {
                best_dx = dx;
                best_dz = dz;
                *out_x = x;
                *out_z = z;
                found = true;
            }
        }
    }
    return found ? 1 : 0;
}

}  // namespace

s32 mNpc_CheckNpcSet(s32 bx, s32 bz, s32 ux, s32 uz) {
    const Item_no* items;
    const u32* cols;
    // The range test stands before unit_data and the indexing, so a unit outside the block never
    // reaches the tables.
    if (ux < 0 || ux > 15 || uz < 0 || uz > 15 || !unit_data(bx, bz, &items, &cols)) return 0;
    return mNpc_CheckNpcSet_fgcol(items[uz * 16 + ux], mNpc_ColAttr(cols[uz * 16 + ux]));
}

s32 mNpc_CheckNpcSet_easy(s32 bx, s32 bz, s32 ux, s32 uz, s32 clear_kind) {
    const Item_no* items;
    const u32* cols;
    if (ux < 0 || ux > 15 || uz < 0 || uz > 15 || !unit_data(bx, bz, &items, &cols)) return 0;
    return mNpc_CheckNpcSet_fgcol_easy(items[uz * 16 + ux], mNpc_ColAttr(cols[uz * 16 + ux]), clear_kind);
}

// The caller supplies the item and collision word and must take them from the same unit as the
// coordinates. The height test needs a world position, so it runs only after the cheaper ground
// test has passed.
s32 mNpc_CheckNpcSet_height(s32 bx, s32 bz, s32 ux, s32 uz, u16 item, const u32* col) {
    if (col == nullptr) return 0;
    if (!mNpc_CheckNpcSet_fgcol(item, mNpc_ColAttr(*col))) return 0;
    xyz_t pos;
    mFI_BkandUtNum2Wpos(&pos, bx, bz, ux, uz);
    return mCoBG_ExistHeightGap_KeepAndNow(pos) == 0 ? 1 : 0;
}

// Picks evenly among the fitting units in two passes, first marking and counting them, then
// walking to the drawn one. The outputs are written only on success.
s32 mNpc_GetMakeUtNuminBlock_area(s32* out_x, s32* out_z, s32 bx, s32 bz, s32 margin) {
    if (margin < 0 || margin > 9) return 0;
    const Item_no* items;
    const u32* cols;
    if (!unit_data(bx, bz, &items, &cols)) return 0;
    bool ok[256] = {};
    s32 count = 0;
    for (s32 z = margin; z <= 15 - margin; z++) {
        for (s32 x = margin; x <= 15 - margin; x++) {
            const s32 u = z * 16 + x;
            ok[u] = mNpc_CheckNpcSet_fgcol(items[u], mNpc_ColAttr(cols[u])) != 0;
            count += ok[u];
        }
    }
    if (count == 0) return 0;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 u = 0; u < 256; u++) {
        // r drops only on fitting units because of the short-circuit. With 40 of them and a random
        // value of 0.5, r starts at 20 and the 21st is taken.
        if (ok[u] && r-- == 0) {
            *out_x = u % 16;
            *out_z = u / 16;
            return 1;
        }
    }
    return 0;
}

s32 mNpc_GetMakeUtNuminBlock(s32* out_x, s32* out_z, s32 bx, s32 bz) {
    // Margin 1 keeps the outer ring out, leaving units 1 to 14 on both axes.
    return mNpc_GetMakeUtNuminBlock_area(out_x, out_z, bx, bz, 1);
}

s32 mNpc_GetMakeUtNuminBlock_hard_area(s32* out_x, s32* out_z, s32 bx, s32 bz, s32 margin) {
    return nearest_centre(out_x, out_z, bx, bz, margin, false);
}

s32 mNpc_GetMakeUtNuminBlock_hide_hard_area(s32* out_x, s32* out_z, s32 bx, s32 bz, s32 margin) {
    return nearest_centre(out_x, out_z, bx, bz, margin, true);
}

// Tries the given unit first, then its eight neighbours in the fixed order of the table, and takes
// the first that fits. The ring test also keeps the table index in range when the given unit lies
// at or beyond the edge.
s32 mNpc_GetMakeUtNuminBlock33(s32* out_x, s32* out_z, s32 ux, s32 uz, s32 bx, s32 bz) {
    const Item_no* items;
    const u32* cols;
    if (!unit_data(bx, bz, &items, &cols)) return 0;
    static const s8 offsets[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {1, 1}, {-1, 1}, {0, -1}, {1, -1}, {-1, -1}};
    for (const auto& o : offsets) {
        const s32 x = ux + o[0], z = uz + o[1];
        // The block's outer ring is never chosen.
        if (x < 1 || x > 14 || z < 1 || z > 14) continue;
        if (mNpc_CheckNpcSet_height(bx, bz, x, z, items[z * 16 + x], &cols[z * 16 + x])) {
            *out_x = x;
            *out_z = z;
            return 1;
        }
    }
    return 0;
}

void mNpc_AddActor_inBlock(mFI_move_actor* list, u8 npc, s32 d) {
    mNpc_AddNpc_inBlock(list, npc, static_cast<u8>(d));
}
