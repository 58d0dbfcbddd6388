// The town field model's services that the game framework uses, until that
// model is built: no field data, the outdoor field id, climate 0. Weak, so
// its own definitions replace them.
#include "m_debug.h"
#include "game_neighbours.h"
#include "actor_neighbours.h"
#include "m_actor.h"

#define STANDIN __attribute__((weak))

STANDIN s32 mFI_GetClimate(void) { return 0; }
STANDIN s32 mFI_CheckFieldData(void) { return 0; }
// No player house is being played.
STANDIN s32 mFI_GetNowPlayerHouseFloorNo(void) { return -1; }

// Debug text: nothing to show without a field.
STANDIN void mFI_PrintNowBGNum(gfxprint*) {}
STANDIN void mFI_PrintFgAttr(gfxprint*) {}
STANDIN void mFAs_PrintFieldAssessment(gfxprint*) {}
STANDIN void mAGrw_PrintFossilHaniwa_debug(gfxprint*) {}

// The town field model as the actor layer uses it, until the field model is
// built: no field is loaded, so there is no item layer and no block is a
// seamless neighbour. A test may lay out a field of items (blocks of 16 x 16
// units of 40) through mFI_standin_field to watch the item write-back.

struct mFI_standin_field_c {
    u16* items;  // blocks_x x blocks_z blocks of 256 units, row after row; null: no field
    s32 blocks_x;
    s32 blocks_z;
    s32 seamless_near;  // what mFI_SeamlessNear answers
    s32 quiet_at_write; // the multiplayer quiet counter at the last item write
};
STANDIN mFI_standin_field_c mFI_standin_field = {nullptr, 0, 0, 0, 0};

STANDIN void mFI_FieldMove(xyz_t) {}
STANDIN s32 mFI_SeamlessNear(s32, s32) { return mFI_standin_field.seamless_near; }
STANDIN void mFI_SetBearActor(Game_play*, s32, f32, f32) {}

static u16* terrain_item(s32 ux, s32 uz);

static u16* standin_unit(s32 ux, s32 uz) {
    const mFI_standin_field_c& f = mFI_standin_field;
    if (f.items == nullptr) return terrain_item(ux, uz);  // the terrain's field, when one is laid out
    if (f.items == nullptr || ux < 0 || uz < 0 || ux >= f.blocks_x * 16 || uz >= f.blocks_z * 16) return nullptr;
    s32 block = (uz / 16) * f.blocks_x + ux / 16;
    return &f.items[block * 256 + (uz % 16) * 16 + ux % 16];
}

STANDIN u16* mFI_GetUnitFG(xyz_t position) {
    if (position.x < 0.0f || position.z < 0.0f) return nullptr;
    return standin_unit((s32)(position.x / 40.0f), (s32)(position.z / 40.0f));
}

STANDIN void mFI_SetFG_common(u16 item, xyz_t position, s32) {
    u16* slot = mFI_GetUnitFG(position);
    mFI_standin_field.quiet_at_write = pc_mp_fg_quiet;
    if (slot != nullptr) *slot = item;
}

STANDIN s32 mFI_search_unit_around(xyz_t* position, u16 item) {
    if (position->x < 0.0f || position->z < 0.0f) return 0;
    s32 ux = (s32)(position->x / 40.0f), uz = (s32)(position->z / 40.0f);
    for (s32 dz = -1; dz <= 1; dz++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dz == 0) continue;
            u16* slot = standin_unit(ux + dx, uz + dz);
            if (slot != nullptr && *slot == item) {
                position->x = 20.0f + 40.0f * (f32)(ux + dx);
                position->z = 20.0f + 40.0f * (f32)(uz + dz);
                return 1;
            }
        }
    }
    return 0;
}

// ---- what the play scene starts and ends of the field model ----
#include "play_neighbours.h"
__attribute__((weak)) void mFI_ChangeClimate_ForEventNotice(void) {}
__attribute__((weak)) void mFM_FieldInit(Game_play*) {}
__attribute__((weak)) void mFM_Field_dt(void) {}
__attribute__((weak)) void mFM_SetFieldInitData(s32, u16) {}
__attribute__((weak)) void mFI_SetClimate(s32) {}
__attribute__((weak)) void mFI_InitClimate(void) {}
__attribute__((weak)) void mFI_ClearFieldIdentifiers(void) {}
__attribute__((weak)) void mISL_ClearKeepIsland(void) {}

// ---- the environment's questions: no town block has any kind, and the clay
// figures wait for the field's item layer ----
#include "play_neighbours.h"
STANDIN s32 mFI_BlockKind2BkNum(s32*, s32*, u32) { return 0; }
STANDIN void mAGrw_OrderSetHaniwa(void) {}

// ---- the unit grid of the terrain code ----
#include "standin_field_model.h"
#include "collision_neighbours.h"

STANDIN mFI_standin_terrain_c mFI_standin_terrain = {};

STANDIN s32 mFI_GetFieldId(void) { return mFI_standin_terrain.field_id; }

static s32 terrain_unit_index(s32 ux, s32 uz) {
    const mFI_standin_terrain_c& t = mFI_standin_terrain;
    if (t.cols == nullptr || ux < 0 || uz < 0 || ux >= t.blocks_x * 16 || uz >= t.blocks_z * 16) return -1;
    return ((uz / 16) * t.blocks_x + ux / 16) * 256 + (uz % 16) * 16 + ux % 16;
}

static bool terrain_block(s32 bx, s32 bz) {
    const mFI_standin_terrain_c& t = mFI_standin_terrain;
    return t.cols != nullptr && bx >= 0 && bz >= 0 && bx < t.blocks_x && bz < t.blocks_z;
}

STANDIN u32* mFI_UtNum2UtCol(s32 ut_x, s32 ut_z) {
    s32 i = terrain_unit_index(ut_x, ut_z);
    return i < 0 ? &mFI_standin_terrain.edge_word : &mFI_standin_terrain.cols[i];
}

STANDIN s32 mFI_Wpos2UtNum(s32* ut_x, s32* ut_z, xyz_t wpos) {
    const mFI_standin_terrain_c& t = mFI_standin_terrain;
    *ut_x = (s32)(wpos.x / 40.0f);
    *ut_z = (s32)(wpos.z / 40.0f);
    return t.cols != nullptr && wpos.x >= 0.0f && wpos.z >= 0.0f && wpos.x <= 640.0f * (f32)t.blocks_x &&
           wpos.z <= 640.0f * (f32)t.blocks_z;
}

STANDIN u32* mFI_GetUnitCol(xyz_t wpos) {
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, wpos);
    return mFI_UtNum2UtCol(ux, uz);
}

STANDIN s32 mFI_UtNum2UtKeepH(s32 ut_x, s32 ut_z) {
    s32 i = terrain_unit_index(ut_x, ut_z);
    if (i < 0) return 31;
    if (mFI_standin_terrain.keep_h == nullptr) return (s32)((mFI_standin_terrain.cols[i] >> 1) & 31);
    return mFI_standin_terrain.keep_h[i];
}

STANDIN f32 mFI_UtNum2BaseHeight(s32 ut_x, s32 ut_z) {
    if (terrain_unit_index(ut_x, ut_z) < 0) return 10000.0f;
    const mFI_standin_terrain_c& t = mFI_standin_terrain;
    return t.levels == nullptr ? 0.0f : 120.0f * (f32)t.levels[(ut_z / 16) * t.blocks_x + ut_x / 16];
}

STANDIN void mFI_UtNum2CenterWpos(xyz_t* out, s32 ut_x, s32 ut_z) {
    if (terrain_unit_index(ut_x, ut_z) < 0) {
        *out = {0.0f, 0.0f, 0.0f};
        return;
    }
    *out = {20.0f + 40.0f * (f32)ut_x, 0.0f, 20.0f + 40.0f * (f32)ut_z};
}

STANDIN s32 mFI_Wpos2UtCenterWpos(xyz_t* out, xyz_t wpos) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, wpos)) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    *out = {20.0f + 40.0f * (f32)ux, wpos.y, 20.0f + 40.0f * (f32)uz};
    return 1;
}

STANDIN u16* mFI_UtNum2UtFG(s32 ut_x, s32 ut_z) {
    s32 i = terrain_unit_index(ut_x, ut_z);
    if (i < 0 || mFI_standin_terrain.items == nullptr) return nullptr;
    return &mFI_standin_terrain.items[i];
}

STANDIN u32 mFI_BkNum2BlockKind(s32 bx, s32 bz) {
    const mFI_standin_terrain_c& t = mFI_standin_terrain;
    if (!terrain_block(bx, bz) || t.block_kind == nullptr) return 0;
    return t.block_kind[bz * t.blocks_x + bx];
}

STANDIN s32 mFI_BkNum2WposXZ(f32* x, f32* z, s32 bx, s32 bz) {
    *x = 640.0f * (f32)bx;
    *z = 640.0f * (f32)bz;
    return terrain_block(bx, bz) ? 1 : 0;
}

STANDIN s32 mFI_Wpos2BlockNum(s32* bx, s32* bz, xyz_t wpos) {
    *bx = (s32)(wpos.x / 640.0f);
    *bz = (s32)(wpos.z / 640.0f);
    return (wpos.x >= 0.0f && wpos.z >= 0.0f && terrain_block(*bx, *bz)) ? 1 : 0;
}

STANDIN s32 mFI_BkNum2BlockType(s32 bx, s32 bz) {
    const mFI_standin_terrain_c& t = mFI_standin_terrain;
    if (!terrain_block(bx, bz) || t.block_type == nullptr) return 0;
    return t.block_type[bz * t.blocks_x + bx];
}

STANDIN s32 mFI_Wpos2BkandUtNuminBlock(s32* bx, s32* bz, s32* ux, s32* uz, xyz_t wpos) {
    s32 x, z;
    s32 ok = mFI_Wpos2UtNum(&x, &z, wpos);
    *bx = x / 16;
    *bz = z / 16;
    *ux = x % 16;
    *uz = z % 16;
    return ok && terrain_unit_index(x, z) >= 0;
}

STANDIN void mFI_BkandUtNum2CenterWpos(xyz_t* out, s32 bx, s32 bz, s32 ux, s32 uz) {
    *out = {640.0f * (f32)bx + 40.0f * (f32)ux + 20.0f, 0.0f, 640.0f * (f32)bz + 40.0f * (f32)uz + 20.0f};
}

STANDIN s32 mFI_SeamlessSides(f32, f32) { return mFI_standin_terrain.seamless_sides; }
STANDIN s32 mFI_GetPlayerWadeScroll(void) { return mFI_standin_terrain.wade_scroll; }

STANDIN const mRF_gate_c* mRF_BlockTypeDirect2GateData(s32* count, s32, s32 direction) {
    *count = 0;
    if (direction < 0 || direction > 3 || mFI_standin_terrain.gates[direction] == nullptr) return nullptr;
    *count = mFI_standin_terrain.gate_count[direction];
    return mFI_standin_terrain.gates[direction];
}

STANDIN s32 mRF_CheckFieldStep3(void) { return mFI_standin_terrain.step3; }

static u16* terrain_item(s32 ux, s32 uz) { return mFI_UtNum2UtFG(ux, uz); }
// No field data is loaded, so there is nothing to forget.
__attribute__((weak)) void mFI_ClearFieldData(void) {}
