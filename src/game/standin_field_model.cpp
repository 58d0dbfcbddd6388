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
STANDIN s32 mFI_GetFieldId(void) { return 0; }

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

static u16* standin_unit(s32 ux, s32 uz) {
    const mFI_standin_field_c& f = mFI_standin_field;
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
// No field data is loaded, so there is nothing to forget.
__attribute__((weak)) void mFI_ClearFieldData(void) {}
