// Item classification and the per-block draw tables: which draw type and
// model each item number takes, the chains of units by type with their
// ready-made matrices, when tables are rebuilt and how they follow their
// blocks across item-table fetches, the tree cut counts kept beside them and
// the one-time raising of the ground under fixed objects.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "frame/m_play.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"

#include <cstring>

// Classify calls this before any type lookup, so fg_no2fg_type sees only kinds 0 to 3 there. Empty
// units, numbers from 0x4000 up and the whole 0x09xx group give 0 and never join a chain.
s32 bIT_individual_draw_check(u16 item) {
    if (item == 0 || item >= 0x4000) return 0;
    if (item >= 0x0900 && item <= 0x09FF) return 0;
    return 1;
}

// The draw type of an item or furniture number by its item table number.
// Numbers without a model of their own (table numbers 0, 18, 22 and 29)
// show the dummy model.
static s16 item_type(u16 item, const bIT_variant* v) {
    // Number 58 is tested first because it would otherwise fall under the "above 57" rule and show
    // the dummy. The rest map straight on: table number 5 becomes type item_base + 5.
    s32 n = mNT_get_itemTableNo(item);
    if (n == 58) return v->nothing_type;
    if (n < 1 || n > 57 || n == 18 || n == 22 || n == 29) return v->dummy_type;
    return (s16)(v->item_base + n);
}

// Copies a whole template row into out, so offsets and variant come from the set, and then
// replaces only the type where needed. For example, 0x0869 has kind 0 and category 8 and takes row
// 0x69 of bg_item2.
void fg_no2fg_type(u16 item, bIT_type_data* out, u32 col, const bIT_type_data_set* set, const bIT_variant* v) {
    s32 kind = item >> 12;
    s32 cat = (item >> 8) & 15;
    if (kind == 1 || kind == 3) {
        *out = set->ftr[0];
        out->type = item_type(item, v);
    } else if (kind == 2) {
        *out = set->item1[0];
        out->type = item_type(item, v);
    } else if (kind == 0 && cat == 0 && item <= 0x092) {
        *out = set->bg_item[item];
        // The item number alone does not tell sand from earth; the unit's collision word does.
        // Over a sand hole, type 11 turns into 12 and 13 into 14.
        if (mCoBG_CheckSandHole_ClData(col)) {
            if (out->type == 11) out->type = 12;
            else if (out->type == 13) out->type = 14;
        }
    } else if (kind == 0 && cat == 8 && item <= 0x869) {
        *out = set->bg_item2[item - 0x800];
    } else {
        // Numbers without a row of their own, within their ranges or not.
        *out = set->dummy[0];
    }
}

// Blocks are stored row by row, so block (2, 1) on a map 7 wide is index 9. Null means no field
// data or a block off the map; classify then uses the edge collision word and height 0.
static mFM_block_info* block_info(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr || g_fdinfo->block_info == nullptr || bx < 0 || bz < 0 ||
        bx >= g_fdinfo->block_x_max || bz >= g_fdinfo->block_z_max)
        return nullptr;
    return &g_fdinfo->block_info[bz * g_fdinfo->block_x_max + bx];
}

// Works on the current matrix, which is why classify wraps its loop in Matrix_push and
// Matrix_pull.
static void out_put_data(bIT_draw_entry* e, s16 next, s8 variant, const xyz_t& pos) {
    Matrix_translate(pos.x, pos.y, pos.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    Matrix_get(&e->mtx);
    e->next = next;
    e->variant = variant;
}

// Builds one chain per draw type in heads. Entries are numbered 1 to 256 so that 0 can mean the
// end, and next is an offset to the entry before. If units 5 and 20 share a type, the head is 20,
// its next is -15, and entry 5 has -5, which leads to 0.
static void classify(bIT_draw_tbl* tbl, const mFI_item_table_entry* e, u16* heads, const bIT_draw_data* data) {
    if (e->items == nullptr) return;
    const bIT_variant* v = data->variant;
    mFM_block_info* bi = block_info(e->block_x, e->block_z);
    f32 base = mFI_UtNum2BaseHeight(e->block_x * 16, e->block_z * 16);
    u16* deposit = mFI_GetDepositP(e->block_x, e->block_z);
    Matrix_push();
    for (s32 r = 0; r < 16; r++) {
        for (s32 c = 0; c < 16; c++) {
            s32 g = r * 16 + c + 1;
            u16 item = e->items[g - 1];
            if (!bIT_individual_draw_check(item)) continue;
            u32 col = bi != nullptr ? bi->unit_col[g - 1] : mFI_edge_ut_col;
            bIT_type_data td;
            fg_no2fg_type(item, &td, col, data->type_data, v);
            // Each deposit row is one word with a bit per column. A buried item is shown by the
            // crack template in place of its own, offsets included; numbers of the dummy type keep
            // the dummy model.
            if (deposit != nullptr && ((deposit[r] >> c) & 1) && td.type != v->dummy_type) {
                s32 hole = mCoBG_GetHoleNumber_ClData(col);
                // Only hole numbers 0 to 24 serve as a crack variant; with any other the unit is
                // left undrawn.
                if (hole < 0 || hole > 24) continue;
                td = data->type_data->crack[0];
                td.variant = (u8)hole;
                if (mCoBG_CheckSandHole_ClData(col)) td.type = 14;
            }
            // The type indexes heads in the caller, so nothing_type must stay below that array's
            // 136 slots.
            if (td.type < 0 || td.type > v->nothing_type) continue;
            xyz_t pos;
            // Offsets are kept per axis: x is chosen by column and z by row.
            pos.x = e->pos_x + td.pos_x[c];
            pos.z = e->pos_z + td.pos_z[r];
            if (data->draw_part_table[td.type].flags & 2) {
                // The shift repeats every four units both ways, so row 5, column 2 uses index 1 +
                // 8 = 9. It depends only on the unit, so a rebuild does not make the item jump.
                s32 k = (r % 4) + 4 * (c % 4);
                pos.x += rnd_data_x[k];
                pos.z += rnd_data_z[k];
            }
            // This one item asks the collision for the ground height at its final x and z. The
            // others use the block's base height: a keep_h of 3 gives base + 31.
            if (item == 0x2530) {
                pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos(pos, 0.0f);
            } else {
                pos.y = base + 1.0f + 10.0f * (f32)(bi != nullptr ? bi->keep_h[g - 1] : 0);
            }
            out_put_data(&tbl->entry[g], (s16)(heads[td.type] - g), (s8)td.variant, pos);
            heads[td.type] = (u16)g;
        }
    }
    Matrix_pull();
}

// Starts from empty on each call. An entry without items still ends valid, with all heads 0, and
// so draws nothing.
void bg_item_common_set_draw_tbl(Game_play*, bIT_draw_tbl* tbl, const mFI_item_table_entry* e,
                                 const bIT_draw_data* data) {
    // Both nothing_type and type_num must be at most 135, since heads is written by type and
    // type_num + 1 of its words are copied out.
    u16 heads[136];
    std::memset(heads, 0, sizeof(heads));
    // Real links are negative, from -256 to -1, so 256 can mark an entry that is in no chain.
    for (bIT_draw_entry& en : tbl->entry) en.next = 256;
    classify(tbl, e, heads, data);
    if (tbl->type_head != nullptr) std::memcpy(tbl->type_head, heads, sizeof(u16) * (tbl->type_num + 1));
    tbl->valid = 1;
}

static bool table_ok(s32 t) { return t >= 0 && t < 4; }

// Bit 2 of flags lets the tables follow their blocks after a fetch and rebuilds only those that
// need it; bit 1 rebuilds each mapped table. Either bit also refreshes the shine effect.
void bg_item_common_chg_draw_tbl_perfect(Game_play* play, bIT_item_data* work, s32 flags) {
    // A table never built yet (the first pass after construction) is built
    // even when its block stays in the same entry.
    bool built[4];
    // Must be read before the valid marks are cleared just below.
    for (s32 t = 0; t < 4; t++) built[t] = work->draw_tbl[t].valid == 1;
    for (s32 i = 0; i < 4; i++)
        if (table_ok(work->tbl_idx[i])) work->draw_tbl[work->tbl_idx[i]].valid = 0;
    if (flags & 3) bIT_actor_shin_effect_check(&work->shine);
    s32 old[4], map[4];
    bool used[4] = {false, false, false, false};
    for (s32 i = 0; i < 4; i++) old[i] = map[i] = -2;
    s32 count = work->item_table.count;
    if (count > 4) count = 4;
    if (count < 0) count = 0;
    if (flags & 2) {
        bool any_new = false;
        for (s32 i = 0; i < count; i++) {
            old[i] = mFI_GetOldItemTableIdx(i);
            // Finds the table that held this block before the fetch, so it can be kept although
            // the entry index has changed.
            s32 t = (old[i] >= 0 && old[i] < 4) ? work->tbl_idx[old[i]] : -1;
            // The used mark stops two entries from claiming one table; the second is then treated
            // as new.
            if (table_ok(t) && !used[t]) {
                map[i] = t;
                used[t] = true;
            } else {
                old[i] = -1;
            }
        }
        // Runs after all kept tables are claimed, or a new block could take one that is still
        // needed. If entries 1, 2 and 3 keep tables 0, 3 and 2, new entry 0 gets table 1. At most
        // four entries share four tables, so one is always free.
        for (s32 i = 0; i < count; i++) {
            if (old[i] >= 0) continue;
            any_new = true;
            for (s32 t = 0; t < 4; t++) {
                if (!used[t]) {
                    map[i] = t;
                    used[t] = true;
                    break;
                }
            }
        }
        for (s32 i = 0; i < 4; i++) {
            work->tbl_idx[i] = map[i];
            // Kept tables become valid again here without a rebuild.
            if (table_ok(map[i])) work->draw_tbl[map[i]].valid = 1;
        }
        u8 changed = common_data.new_bg_bit;
        bool unbuilt = false;
        for (s32 i = 0; i < count; i++) unbuilt |= !built[map[i]];
        if (any_new || changed != 0 || unbuilt) {
            for (s32 i = 0; i < count; i++) {
                // Bit i of changed belongs to the new entry i: a value of 4 rebuilds only entry 2,
                // unless others are new or were not built.
                if (old[i] < 0 || ((changed >> i) & 1) || !built[map[i]])
                    bg_item_common_set_draw_tbl(play, &work->draw_tbl[map[i]], &work->item_table.entry[i],
                                                &work->draw_data);
            }
        }
    }
    if (flags & 1) {
        for (s32 i = 0; i < count; i++) {
            s32 t = work->tbl_idx[i];
            if (table_ok(t))
                bg_item_common_set_draw_tbl(play, &work->draw_tbl[t], &work->item_table.entry[i], &work->draw_data);
        }
    }
    if (flags & 3) bg_shin_effect_being_check(work, count);
}

// 255 means the item is not in tree_cut_tbl. Without a grid the whole block is set to 255.
void bIT_common_clear_treeatr(s32 bx, s32 bz, u8* table) {
    const Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    for (s32 u = 0; u < 256; u++) {
        table[u] = 255;
        if (grid == nullptr) continue;
        for (const bIT_tree_cut& t : tree_cut_tbl) {
            if (t.item == grid[u]) {
                table[u] = t.count;
                break;
            }
        }
    }
}

void bIT_common_info_tbl_copy(u8* to, const u8* from) { std::memcpy(to, from, 256); }

void m_GetCItTable_TreeTblChk(u8 (*tree_atr)[256], mFI_item_table* table, xyz_t pos) {
    // The fetch overwrites the table, so the old block numbers are saved first, with -1 for absent
    // entries.
    s32 old_x[4], old_z[4];
    for (s32 i = 0; i < 4; i++) {
        bool has = i < table->count;
        old_x[i] = has ? table->entry[i].block_x : -1;
        old_z[i] = has ? table->entry[i].block_z : -1;
    }
    mFI_GetItemTable(table, pos, __FILE__, __LINE__);
    u8 changed = common_data.new_bg_bit;
    s32 source[4] = {0, 1, 2, 3};
    bool moved = false;
    for (s32 i = 0; i < 4; i++) {
        if (old_x[i] < 0) continue;
        for (s32 j = 0; j < table->count && j < 4; j++) {
            if (j != i && table->entry[j].block_x == old_x[i] && table->entry[j].block_z == old_z[i]) {
                // source[j] names the old slot that feeds slot j. A block that goes from slot 0 to
                // slot 1 sets source[1] to 0.
                source[j] = i;
                moved = true;
                break;
            }
        }
    }
    if (moved) {
        u8 tmp[4][256];
        // The rows may swap places, so they are copied from a snapshot; copying in place would
        // overwrite a row still to be read.
        std::memcpy(tmp, tree_atr, sizeof(tmp));
        for (s32 j = 0; j < 4; j++) bIT_common_info_tbl_copy(tree_atr[j], tmp[source[j]]);
    }
    // Done after the move, so the fresh counts land in the new slots and are not overwritten.
    for (s32 i = 0; i < table->count && i < 4; i++) {
        if (!((changed >> i) & 1)) continue;
        s32 bx = table->entry[i].block_x, bz = table->entry[i].block_z;
        bIT_common_clear_treeatr(bx, bz, tree_atr[i]);
        mFI_ClearHoleBlock(bx, bz);
        mFI_ClearBeecomb(bx, bz);
    }
}

// The fetch comes first because the table update asks for the old entry indices and the change
// bits. Without a player the existing item table is used again.
void bg_item_common_renew_draw_and_crs_data_perfect(Game_play* play, bIT_item_data* work, s32 flags) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) m_GetCItTable_TreeTblChk(work->tree_atr, &work->item_table, player->world.position);
    bg_item_common_chg_draw_tbl_perfect(play, work, flags);
}

void bg_shin_effect_being_check(bIT_item_data* work, s32 count) {
    s32 kind = 0;
    s16 item = 0;
    xyz_t pos = {0.0f, 0.0f, 0.0f};
    for (s32 i = 0; i < count && i < 4; i++) {
        const mFI_item_table_entry& e = work->item_table.entry[i];
        if (e.items == nullptr) continue;
        for (s32 r = 0; r < 16; r++) {
            for (s32 c = 0; c < 16; c++) {
                u16 it = e.items[r * 16 + c];
                if (it != bIT_SHINE_SPOT && it != bIT_SHINE_HOLE) continue;
                kind = it == bIT_SHINE_SPOT ? 1 : 2;
                item = (s16)it;
                // Units are 40 wide and the spot is the centre: column 3 lies at pos_x + 140. The
                // scan does not stop at a match, so the last one found is used.
                pos = {e.pos_x + 20.0f + 40.0f * c, 0.0f, e.pos_z + 20.0f + 40.0f * r};
            }
        }
    }
    if (kind == 0) return;
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, -1.0f);
    bIT_actor_shin_effect_entry(&work->shine, item, pos, kind);
}

s32 bg_item_common_chg_BGDataR_b(bIT_item_data*, s32 bx, s32 bz) {
    const Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    f32 x0, z0;
    if (grid == nullptr || !mFI_BkNum2WposXZ(&x0, &z0, bx, bz)) return 0;
    for (s32 u = 0; u < 256; u++) {
        u16 item = grid[u];
        if (item == 0 || (item >> 12) != 0) continue;
        const u8* rec = obj_hight_table_item0_nogrow(item);
        if (rec == nullptr) continue;
        xyz_t pos = {x0 + pos_table[u & 15], 0.0f, z0 + pos_table[u >> 4]};
        // Four leading zero bytes select the single offset. Byte 5 is signed there, so 0xFF means
        // -1, while byte 4 is not.
        if (rec[0] == 0 && rec[1] == 0 && rec[2] == 0 && rec[3] == 0) {
            mCoBG_SetPlussOffset(pos, (s16)(s8)rec[5], (s16)rec[4]);
        } else {
            u64 value = 0;
            // Packs bytes 4 to 10 with the lowest first; byte 10 lands in bits 48 to 55. The cast
            // must come before the shift, which goes past 32 bits.
            for (s32 k = 0; k < 7; k++) value |= (u64)rec[4 + k] << (8 * k);
            mCoBG_SetPluss5PointOffset_file(pos, value, __FILE__, __LINE__);
        }
    }
    return 1;
}

void bg_item_common_chg_BGDataR(bIT_item_data* work) {
    for (s32 bz = 0; bz < mFI_GetBlockZMax(); bz++)
        for (s32 bx = 0; bx < mFI_GetBlockXMax(); bx++) bg_item_common_chg_BGDataR_b(work, bx, bz);
}
