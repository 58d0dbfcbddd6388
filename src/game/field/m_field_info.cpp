// The current field's records and the arithmetic between world positions,
// blocks and units; the block-kind queries and the units' collision words.
#include "m_field_info.h"
#include "frame/m_common_data.h"
#include "collision/m_collision_bg.h"
#include "actors/m_actor.h"
#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "actors/actor_neighbours.h"
#include "pc_settings.h"
#include "player_records/m_home_info_types.h"

// Answers questions about the loaded field by turning world positions into units and blocks and
// then looking up the block's record. Nearly all lookups of a record pass through mFI_BlockCheck,
// which rejects a missing field, numbers outside the grid and empty grid places, and each query
// has its own answer for that case. The town's block types and kinds sit in separate tables, so
// searches by kind don't need the field record. The seamless queries add the player's position to
// the same checks.
mFM_field_info* g_fdinfo = nullptr;
// One shared word handed out by pointer for every unit without a block. A write through that
// pointer would change the answer for all of them.
u32 mFI_edge_ut_col = mFI_EDGE_COL;
// Both town tables are indexed bx + bz * mFI_TOWN_BLOCKS_X, whatever the size of the loaded field.
u8 mFI_town_block_type[mFI_TOWN_BLOCKS];
u32 mFI_town_block_kind[mFI_TOWN_BLOCKS];

// The position the player is wading to; 0 when it is not wading.
s32 mPlib_Get_end_player_pos(xyz_t* pos);

// Checks nothing itself; callers must have passed mFI_BlockCheck for the same numbers.
static mFM_block_info* block_at(s32 bx, s32 bz) {
    return &g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max];
}

// ---- field record access ----

void mFI_ClearFieldData(void) { g_fdinfo = nullptr; }
s32 mFI_CheckFieldData(void) { return g_fdinfo != nullptr; }
// No field also answers 0, whose top digit matches the fields tested with 0xF000 == 0. Code that
// must tell them apart has to test g_fdinfo too.
s32 mFI_GetFieldId(void) { return g_fdinfo == nullptr ? 0 : g_fdinfo->field_id; }
// With no field both maxima are 0, so the unit range checks built on them reject everything.
s32 mFI_GetBlockXMax(void) { return g_fdinfo == nullptr ? 0 : g_fdinfo->block_x_max; }
s32 mFI_GetBlockZMax(void) { return g_fdinfo == nullptr ? 0 : g_fdinfo->block_z_max; }
mFM_block_info* mFI_GetBlockTopP(void) { return g_fdinfo == nullptr ? nullptr : g_fdinfo->block_info; }
mFM_bg_disp* mFI_BGDisplayListTop(void) { return g_fdinfo == nullptr ? nullptr : &g_fdinfo->bg_disp[0]; }
u16** mFI_GetFieldPal(void) { return g_fdinfo == nullptr ? nullptr : g_fdinfo->pal; }

// -1 means the scene isn't one of the player house floors listed here.
s32 mFI_GetPlayerHouseFloorNo(s32 scene) {
    switch (scene) {
    case 20: case 21: case 22: case 40: case 47: return 0;
    case 41: return 1;
    case 42: case 43: case 44: case 45: return 2;
    default: return -1;
    }
}
s32 mFI_GetNowPlayerHouseFloorNo(void) { return mFI_GetPlayerHouseFloorNo(Save_Get(scene_no)); }

s32 mFI_CheckShopFieldName(u16 id) {
    return id == 0x3001 || id == 0x3006 || id == 0x3007 || id == 0x3008 || id == 0x3009;
}
s32 mFI_CheckShop(void) { return mFI_CheckShopFieldName((u16)mFI_GetFieldId()); }

// The top digit of the field id picks the rule, and 640 by 640 is the answer when no rule applies.
static void block_size(f32* w, f32* h) {
    static const struct { u16 id; s16 w, h; } rooms[] = {
        {0x3001, 320, 320}, {0x3004, 400, 400}, {0x3006, 440, 320}, {0x3007, 440, 480}, {0x3008, 480, 560},
        {0x3009, 480, 560}, {0x300B, 320, 640}, {0x300C, 640, 640}, {0x300D, 640, 640}, {0x300E, 560, 640},
        {0x300F, 560, 640}, {0x3010, 400, 320}, {0x3011, 240, 260}, {0x3012, 240, 260}, {0x3013, 340, 260},
    };
    u16 id = (u16)mFI_GetFieldId();
    *w = *h = 640.0f;
    switch (id & 0xF000) {
    case 0x3000:
        *w = *h = 320.0f;
        // A 0x3000 room missing from the list keeps the 320 by 320 set just before.
        for (const auto& r : rooms) {
            if (r.id == id) {
                *w = r.w;
                *h = r.h;
            }
        }
        break;
    case 0x4000: *w = *h = 320.0f; break;
    case 0x6000: {
        // These scenes have fixed sizes; the other 0x6000 scenes take theirs from the owner's
        // house.
        s32 scene = Save_Get(scene_no);
        if (scene == 47 || (scene >= 42 && scene <= 45)) {
            *w = 400.0f;
            *h = 440.0f;
        } else if (scene == 41) {
            *w = 320.0f;
            *h = 360.0f;
        } else {
            static const s16 widths[4] = {240, 320, 400, 400}, heights[4] = {280, 360, 440, 440};
            u16 owner = common_data.room_owner;
            // An owner number of 4 or more falls back to house 0, keeping the index within the
            // homes read here.
            s32 house = owner < 4 ? owner : 0;
            s32 size = Save_Get(homes)[house].size_info & 7;
            // Three bits can hold up to 7, but the tables have four entries: a size of 5 is read
            // as 3, giving 400 by 440.
            if (size > 3) size = 3;
            *w = widths[size];
            *h = heights[size];
        }
        break;
    }
    default: break;
    }
}
f32 mFI_GetBlockWidth(void) {
    f32 w, h;
    block_size(&w, &h);
    return w;
}
f32 mFI_GetBlockHeight(void) {
    f32 w, h;
    block_size(&w, &h);
    return h;
}

// ---- numbers and checks ----

s32 mFI_GetBlockNum(s32 bx, s32 bz) { return bx + bz * mFI_GetBlockXMax(); }
// The factor 16 is the width of one block, so this numbers units inside a block: (3, 2) is 35.
s32 mFI_GetUtNum(s32 ux, s32 uz) { return ux + 16 * uz; }

s32 mFI_BlockCheck(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr || g_fdinfo->block_info == nullptr) return 0;
    if (bx < 0 || bz < 0 || bx >= g_fdinfo->block_x_max || bz >= g_fdinfo->block_z_max) return 0;
    // The low 14 bits hold the ground number; the bits above them are the height level that
    // mFI_BkNum2BaseHeight reads and must be masked off before comparing.
    return (block_at(bx, bz)->bg_num & 0x3FFF) != mFI_NO_BLOCK_BG;
}

s32 mFI_UtNumCheck(s32 ux, s32 uz, s32 blocks_x, s32 blocks_z) {
    return ux >= 0 && uz >= 0 && ux < 16 * blocks_x && uz < 16 * blocks_z;
}

// Rounds down where plain division rounds toward zero: -1 gives -1 and -17 gives -2. Without it,
// units -15 to -1 would count as block 0.
static s32 floor16(s32 u) { return u >= 0 ? u / 16 : (u - 15) / 16; }

// The block numbers are written even when the answer is 0.
s32 mFI_UtNum2BlockNum(s32* bx, s32* bz, s32 ux, s32 uz) {
    *bx = floor16(ux);
    *bz = floor16(uz);
    return mFI_BlockCheck(*bx, *bz);
}

// Tests only the range of the grid, not whether the block there is empty. A failure leaves both
// numbers at 0.
s32 mFI_GetUtNumInBK(s32* lx, s32* lz, s32 ux, s32 uz) {
    if (!mFI_UtNumCheck(ux, uz, mFI_GetBlockXMax(), mFI_GetBlockZMax())) {
        *lx = *lz = 0;
        return 0;
    }
    *lx = ux & 15;
    *lz = uz & 15;
    return 1;
}

s32 mFI_WposX2UtNumX(f32 x) { return (s32)(x / mFI_UNIT_SIZE); }
s32 mFI_WposZ2UtNumZ(f32 z) { return (s32)(z / mFI_UNIT_SIZE); }

// The numbers are written before the test. The far edge itself passes, giving a unit one past the
// last, which unit_block later rejects. The field test matters because with no field both sizes
// are 0 and the origin would pass.
s32 mFI_Wpos2UtNum(s32* ux, s32* uz, xyz_t pos) {
    *ux = (s32)(pos.x / mFI_UNIT_SIZE);
    *uz = (s32)(pos.z / mFI_UNIT_SIZE);
    f32 w = mFI_BLOCK_SIZE * (f32)mFI_GetBlockXMax(), h = mFI_BLOCK_SIZE * (f32)mFI_GetBlockZMax();
    return pos.x >= 0.0f && pos.z >= 0.0f && pos.x <= w && pos.z <= h && g_fdinfo != nullptr;
}

s32 mFI_Wpos2UtNum_inBlock(s32* lx, s32* lz, xyz_t pos) {
    f32 w = mFI_BLOCK_SIZE * (f32)mFI_GetBlockXMax(), h = mFI_BLOCK_SIZE * (f32)mFI_GetBlockZMax();
    // Here the far edge is excluded, unlike in mFI_Wpos2UtNum.
    if (pos.x >= 0.0f && pos.z >= 0.0f && pos.x < w && pos.z < h) {
        *lx = (s32)(pos.x / mFI_UNIT_SIZE) & 15;
        *lz = (s32)(pos.z / mFI_UNIT_SIZE) & 15;
        return 1;
    }
    *lx = *lz = 0;
    return 0;
}

// Callers can read the block numbers even on failure; the result only says whether a block exists
// there.
s32 mFI_Wpos2BlockNum(s32* bx, s32* bz, xyz_t pos) {
    *bx = (s32)(pos.x / mFI_BLOCK_SIZE);
    *bz = (s32)(pos.z / mFI_BLOCK_SIZE);
    return mFI_BlockCheck(*bx, *bz);
}

s32 mFI_WposCheck(xyz_t pos) {
    s32 bx, bz;
    return mFI_Wpos2BlockNum(&bx, &bz, pos);
}

s32 mFI_Wpos2BkandUtNuminBlock(s32* bx, s32* bz, s32* lx, s32* lz, xyz_t pos) {
    s32 ok = mFI_Wpos2BlockNum(bx, bz, pos);
    *lx = (s32)(pos.x / mFI_UNIT_SIZE) & 15;
    *lz = (s32)(pos.z / mFI_UNIT_SIZE) & 15;
    return ok;
}

// Subtracts the block's corner and leaves the height unchanged. mFI_LposInBKtoWpos adds the corner
// back.
s32 mFI_WpostoLposInBK(xyz_t* local, xyz_t pos) {
    s32 bx, bz;
    s32 ok = mFI_Wpos2BlockNum(&bx, &bz, pos);
    local->x = pos.x - mFI_BLOCK_SIZE * (f32)bx;
    local->y = pos.y;
    local->z = pos.z - mFI_BLOCK_SIZE * (f32)bz;
    return ok;
}

// The y of the answer is left alone.
s32 mFI_UtNum2CenterWpos(xyz_t* pos, s32 ux, s32 uz) {
    // The 20 is fixed, so mFI_UNIT_SIZE must stay twice that for the point to be the centre.
    pos->x = mFI_UNIT_SIZE * (f32)ux + 20.0f;
    pos->z = mFI_UNIT_SIZE * (f32)uz + 20.0f;
    return mFI_UtNumCheck(ux, uz, mFI_GetBlockXMax(), mFI_GetBlockZMax());
}

s32 mFI_Wpos2UtCenterWpos(xyz_t* out, xyz_t pos) {
    // Dropping the fraction snaps to the unit's corner first. With a unit size of 40, x 95 becomes
    // 2, then 80, then 100.
    out->x = (f32)(s32)(pos.x / mFI_UNIT_SIZE) * mFI_UNIT_SIZE + 20.0f;
    out->y = pos.y;
    out->z = (f32)(s32)(pos.z / mFI_UNIT_SIZE) * mFI_UNIT_SIZE + 20.0f;
    return mFI_WposCheck(pos);
}

// Gives the block's corner with the lowest x and z, even for a block that fails the check.
s32 mFI_BkNum2WposXZ(f32* x, f32* z, s32 bx, s32 bz) {
    *x = mFI_BLOCK_SIZE * (f32)bx;
    *z = mFI_BLOCK_SIZE * (f32)bz;
    return mFI_BlockCheck(bx, bz);
}

void mFI_UtNum2PosXZInBk(f32* x, f32* z, s32 lx, s32 lz) {
    *x = mFI_UNIT_SIZE * (f32)lx;
    *z = mFI_UNIT_SIZE * (f32)lz;
}

// Adds the two corners without checking any number, and sets the height to 0 instead of the
// ground's.
void mFI_BkandUtNum2Wpos(xyz_t* pos, s32 bx, s32 bz, s32 lx, s32 lz) {
    pos->x = mFI_BLOCK_SIZE * (f32)bx + mFI_UNIT_SIZE * (f32)lx;
    pos->y = 0.0f;
    pos->z = mFI_BLOCK_SIZE * (f32)bz + mFI_UNIT_SIZE * (f32)lz;
}

void mFI_BkandUtNum2CenterWpos(xyz_t* pos, s32 bx, s32 bz, s32 lx, s32 lz) {
    mFI_BkandUtNum2Wpos(pos, bx, bz, lx, lz);
    pos->x += 20.0f;
    pos->z += 20.0f;
}

s32 mFI_LposInBKtoWpos(xyz_t* pos, s32 bx, s32 bz, xyz_t local) {
    pos->x = mFI_BLOCK_SIZE * (f32)bx + local.x;
    pos->y = local.y;
    pos->z = mFI_BLOCK_SIZE * (f32)bz + local.z;
    return mFI_BlockCheck(bx, bz);
}

f32 mFI_BkNum2BaseHeight(s32 bx, s32 bz) {
    // 10000 stands for no block, well above the level heights, so callers have to tell it from
    // real ground.
    if (!mFI_BlockCheck(bx, bz)) return 10000.0f;
    // Each level is 120 high: a bg_num of 0x4005 has level 1 and gives 120.
    return 120.0f * (f32)(block_at(bx, bz)->bg_num >> 14);
}

f32 mFI_UtNum2BaseHeight(s32 ux, s32 uz) {
    s32 bx, bz;
    if (!mFI_UtNum2BlockNum(&bx, &bz, ux, uz)) return 10000.0f;
    return mFI_BkNum2BaseHeight(bx, bz);
}

u8* mFI_GetHaniwaStepBlock(s32 bx, s32 bz) {
    return mFI_BlockCheck(bx, bz) ? block_at(bx, bz)->haniwa_step : nullptr;
}

// ---- neighbours and seamless crossing ----

s32 mFI_ScrollCheck(s32 direction, xyz_t pos) {
    s32 bx, bz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, pos)) return 0;
    // Directions 1 and 2 step along x, up then down; 3 and 4 step along z, down then up. The block
    // at pos must exist as well as the neighbour.
    switch (direction) {
    case 1: bx++; break;
    case 2: bx--; break;
    case 3: bz--; break;
    case 4: bz++; break;
    default: return 0;
    }
    return mFI_BlockCheck(bx, bz);
}

s32 mFI_SeamlessActive(void) {
    // The null test is needed beside the id test, because mFI_GetFieldId answers 0 without a
    // field.
    return pc_seamless_blocks() && g_fdinfo != nullptr && (mFI_GetFieldId() & 0xF000) == 0 &&
           mEv_CheckTitleDemo() <= 0 && mCoBG_GetBlockBgCheckMode() == 0;
}

s32 mFI_SeamlessSides(f32 x, f32 z) {
    if (!mFI_SeamlessActive()) return 0;
    xyz_t pos = {x, 0.0f, z};
    s32 sides = 0;
    // Bit d stands for direction d, so bit 0 stays clear. Neighbours in directions 1 and 3 give 2
    // + 8 = 10.
    for (s32 d = 1; d <= 4; d++) {
        if (mFI_ScrollCheck(d, pos)) sides |= 1 << d;
    }
    return sides;
}

// A missing block has kind 0 and so passes too; callers have to check that the block exists first.
s32 mFI_SeamlessGround(s32 bx, s32 bz) { return (mFI_BkNum2BlockKind(bx, bz) & 0x400000) == 0; }

// The cast requires the running game to be a Game_play whenever gamePT is set.
static Actor* player_actor(void) {
    if (gamePT == nullptr) return nullptr;
    return get_player_actor_withoutCheck(reinterpret_cast<Game_play*>(gamePT));
}

// bx and bz stay untouched when seamless crossing is off or there is no player, so the result must
// be tested before they are used.
s32 mFI_SeamlessCenter(s32* bx, s32* bz) {
    if (!mFI_SeamlessActive()) return 0;
    Actor* player = player_actor();
    if (player == nullptr) return 0;
    if (!mFI_Wpos2BlockNum(bx, bz, player->world.position)) return 0;
    return mFI_SeamlessGround(*bx, *bz);
}

s32 mFI_SeamlessNear(s32 bx, s32 bz) {
    s32 px, pz;
    if (!mFI_SeamlessCenter(&px, &pz)) return 0;
    // Accepts the player's block and the eight around it, diagonals included.
    if (bx - px > 1 || px - bx > 1 || bz - pz > 1 || pz - bz > 1) return 0;
    return mFI_BlockCheck(bx, bz) && mFI_SeamlessGround(bx, bz);
}

// When the player isn't wading, the numbers written are those of the starting position and the
// answer is 0.
s32 mFI_GetNextBlockNum(s32* bx, s32* bz) {
    xyz_t pos = {0.0f, 0.0f, 0.0f};
    s32 wading = 0;
    if (player_actor() != nullptr) wading = mPlib_Get_end_player_pos(&pos);
    s32 ok = mFI_Wpos2BlockNum(bx, bz, pos);
    return wading && ok;
}

// ---- block kinds ----

u32 mFI_BkNum2BlockKind(s32 bx, s32 bz) { return mFI_BlockCheck(bx, bz) ? block_at(bx, bz)->block_kind : 0; }

// Outside the town grid, or without a field, the type is 39. The bounds are the town's, not the
// loaded field's, since the table has the town's shape.
s32 mFI_BkNum2BlockType(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr || bx < 0 || bz < 0 || bx >= mFI_TOWN_BLOCKS_X || bz >= mFI_TOWN_BLOCKS_Z) return 39;
    return mFI_town_block_type[bx + bz * mFI_TOWN_BLOCKS_X];
}

// Needs all the flags, so flags of 0 pass for any block; the _OR form needs one of them, so 0
// never passes.
s32 mFI_CheckBlockKind(s32 bx, s32 bz, u32 flags) { return (mFI_BkNum2BlockKind(bx, bz) & flags) == flags; }
s32 mFI_CheckBlockKind_OR(s32 bx, s32 bz, u32 flags) { return (mFI_BkNum2BlockKind(bx, bz) & flags) != 0; }

// Takes the first match, going along x before z. A failure writes (0, 0), which is also a real
// place in the table, so only the result tells them apart.
s32 mFI_BlockKind2BkNum(s32* bx, s32* bz, u32 flags) {
    for (s32 i = 0; i < mFI_TOWN_BLOCKS; i++) {
        if ((mFI_town_block_kind[i] & flags) == flags) {
            *bx = i % mFI_TOWN_BLOCKS_X;
            *bz = i / mFI_TOWN_BLOCKS_X;
            return 1;
        }
    }
    *bx = *bz = 0;
    return 0;
}

// pairs must have room for 2 * n numbers. A kind that isn't found leaves (0, 0) with no other
// sign.
void mFI_GetSpecialBlockNum(s32* pairs, const u32* flags, s32 n) {
    for (s32 i = 0; i < n; i++) mFI_BlockKind2BkNum(&pairs[2 * i], &pairs[2 * i + 1], flags[i]);
}

void mFI_GetIslandBlockNumX(s32* x) {
    x[0] = x[1] = 0;
    // Looks only at row 8 and stops after two matches, lowest x first. With one match, x[1] stays
    // 0.
    s32 found = 0;
    for (s32 bx = 0; bx < mFI_TOWN_BLOCKS_X && found < 2; bx++) {
        if (mFI_town_block_kind[8 * mFI_TOWN_BLOCKS_X + bx] & 0x200000) x[found++] = bx;
    }
}

// Type 70 gives 1 if its block info has the 0x8000 bit; a type without the bit gives -1.
s32 mFI_GetPoolTypeIdx(s32 type) { return (mRF_Type2BlockInfo(type) & 0x8000) ? type - 69 : -1; }

s32 mFI_GetPoolIdx(void) {
    s32 bx, bz;
    if (!mFI_BlockKind2BkNum(&bx, &bz, 0x8000)) return -1;
    return mFI_GetPoolTypeIdx(mFI_town_block_type[bx + bz * mFI_TOWN_BLOCKS_X]);
}

// ---- unit collision ----

u32* mFI_GetBkNum2ColTop(s32 bx, s32 bz) { return mFI_BlockCheck(bx, bz) ? block_at(bx, bz)->unit_col : nullptr; }

// Null covers both a unit outside the grid and an empty grid place, so the two lookups below need
// just one test.
static mFM_block_info* unit_block(s32 ux, s32 uz) {
    s32 bx, bz;
    if (!mFI_UtNumCheck(ux, uz, mFI_GetBlockXMax(), mFI_GetBlockZMax())) return nullptr;
    if (!mFI_UtNum2BlockNum(&bx, &bz, ux, uz)) return nullptr;
    return block_at(bx, bz);
}

u32* mFI_UtNum2UtCol(s32 ux, s32 uz) {
    mFM_block_info* b = unit_block(ux, uz);
    // Never null. Unit (35, 20) is word 3 + 16 * 4 = 67 of its block.
    return b == nullptr ? &mFI_edge_ut_col : &b->unit_col[(ux & 15) + 16 * (uz & 15)];
}

u32* mFI_GetUnitCol(xyz_t pos) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return &mFI_edge_ut_col;
    return mFI_UtNum2UtCol(ux, uz);
}

s32 mFI_UtNum2UtKeepH(s32 ux, s32 uz) {
    mFM_block_info* b = unit_block(ux, uz);
    // 31 is the answer for a unit without a block.
    return b == nullptr ? 31 : b->keep_h[(ux & 15) + 16 * (uz & 15)];
}

mFM_sound_source* mFI_GetSoundSourcePBlockNum(s32 bx, s32 bz) {
    return mFI_BlockCheck(bx, bz) ? block_at(bx, bz)->sound_source : nullptr;
}

s32 mRF_SearchPond(s32* ux, s32* uz, s32 bx, s32 bz) {
    mFM_sound_source* s = mFI_GetSoundSourcePBlockNum(bx, bz);
    if (s == nullptr) return 0;
    // Returns the first of the six sources that has kind 3 and lies within the field. On a 0
    // result ux and uz may still hold numbers from a rejected source.
    for (s32 i = 0; i < 6; i++) {
        if (s[i].kind != 3) continue;
        xyz_t pos = {s[i].x, s[i].y, s[i].z};
        if (mFI_Wpos2UtNum(ux, uz, pos)) return 1;
    }
    return 0;
}

// The field keeps no collision cache or identifiers between scenes that
// these would have to clear.
void mFI_ClearColKeep(void) {}
void mFI_ClearFieldIdentifiers(void) {}
