// Roaming-actor lists of the blocks and the four ground display-list slots.
#include "m_field_actor_bg.h"
#include "m_field_make.h"
#include "frame/m_common_data.h"
#include "actors/m_actor.h"
#include "pc_data_objects.h"
#include <cstdio>
#include <cstring>

// Keeps a list of up to sixteen roaming actors for each block and manages four slots for ground
// display lists. mFM_SetMoveActorInfo fills the lists from a table, and mFI_InitMoveActorBitData
// then sets bit i of a block's mask for list entry i, so entries must keep their index while their
// bit is in use. For the ground, mFI_BGDisplayListRefresh chooses the blocks around a position and
// mFI_DmaBg finishes one waiting slot per call. A slot has two halves under the same number, one
// in mFI_bg_register_info and one in g_fdinfo->bg_disp, which change together.
s32 mEv_CheckFirstJob(void);
s32 mSC_check_ArbeitPlayer(void);
s32 mSC_LightHouse_travel_check(void);

// Static zeroing leaves idx at 0, which does not count as free. A slot can be taken only after a
// clear function has set its idx to -1.
mFI_bg_register mFI_bg_register_info[4];

namespace {

// The block record of (bx, bz) when it lies inside the field, else null.
mFM_block_info* block_inside(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr || g_fdinfo->block_info == nullptr) return nullptr;
    if (bx < 0 || bz < 0 || bx >= g_fdinfo->block_x_max || bz >= g_fdinfo->block_z_max) return nullptr;
    return &g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max];
}

mFM_block_info* block_checked(s32 bx, s32 bz) {
    return mFI_BlockCheck(bx, bz) ? block_inside(bx, bz) : nullptr;
}

// One buffer serves every caller of mFI_MoveActorListDma, so a returned list lasts only until the
// next successful call. Changes made to it do not reach the block.
mFI_move_actor list_copy[mFI_MOVE_ACTOR_NUM];

struct {
    s32 bx, bz, ux, uz;
} police_pos;

// Upper edges of the three bands across and down a block.
f32 area_x_edge[3];
f32 area_z_edge[3];

// Name 0 marks a free entry, and the first free one is used. The return value is its index, which
// is also its bit number, or -1 when all sixteen are taken. Equal names are not merged.
s32 register_entry(mFM_block_info* block, s16 name, s32 ux, s32 uz, s32 kind, s16 arg) {
    for (s32 i = 0; i < mFI_MOVE_ACTOR_NUM; i++) {
        mFI_move_actor& e = block->move_actor[i];
        if (e.name != 0) continue;
        e.name = name;
        e.ut_x = (u8)ux;
        e.ut_z = (u8)uz;
        e.kind = (u8)kind;
        e.arg = arg;
        return i;
    }
    return -1;
}

// Turns a position within the block into one bit. Across, with edges at 280 and 360, 300 falls in
// the second band and gives first_bit << 1; exactly 280 also does, as an edge belongs to the band
// after it. Values outside the block give 0.
u8 band_of(f32 local, const f32* edges, u8 first_bit) {
    if (local < 0.0f) return 0;
    for (s32 i = 0; i < 3; i++) {
        if (local < edges[i]) return (u8)(first_bit << i);
    }
    return 0;
}

}  // namespace

// ---- roaming actors ----

// Blocks outside the field are refused: their record does not exist.
s32 mFI_RegistMoveActorList(s16 name, s32 bx, s32 bz, s32 ux, s32 uz, s32 kind, s16 arg) {
    mFM_block_info* block = block_inside(bx, bz);
    if (block == nullptr) return 0;
    s32 i = register_entry(block, name, ux, uz, kind, arg);
    if (i < 0) return 0;
    // An actor added at run time gets its bit at once, unlike those placed by
    // mFM_SetMoveActorInfo.
    block->move_actor_bit |= (u16)(1u << i);
    return 1;
}

s32 mFI_AddMoveActorList(s16 name, s32 bx, s32 bz, s32 ux, s32 uz, s16 arg) {
    // Names from 0x8000 up are negative as s16, so the range test needs the unsigned value.
    u16 n = (u16)name;
    if (n < 0x8000 || n > 0x8FFF || !mFI_BlockCheck(bx, bz)) return 0;
    return mFI_RegistMoveActorList(name, bx, bz, ux, uz, 255, arg);
}

// Removes the first entry with this name. The entry is emptied in place and the others do not
// move, which keeps their bits valid.
s32 mFI_UnregistMoveActorList(s16 name, s32 bx, s32 bz) {
    mFM_block_info* block = block_inside(bx, bz);
    if (block == nullptr) return 0;
    s32 i = mFI_GetMoveActorListIdx(block->move_actor, mFI_MOVE_ACTOR_NUM, name);
    if (i < 0) return 0;
    block->move_actor[i] = mFI_move_actor{};
    block->move_actor_bit &= (u16)~(1u << i);
    return 1;
}

s32 mFI_GetMoveActorListIdx(const mFI_move_actor* list, s32 n, s16 name) {
    for (s32 i = 0; i < n; i++) {
        if (list[i].name == name) return i;
    }
    return -1;
}

mFI_move_actor* mFI_MoveActorListDma(s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    if (block == nullptr) return nullptr;
    std::memcpy(list_copy, block->move_actor, sizeof(list_copy));
    return list_copy;
}

u16 mFI_GetMoveActorBitData(s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    return block == nullptr ? 0 : block->move_actor_bit;
}

void mFI_SetMoveActorBitData(s32 bx, s32 bz, u16 bits) {
    mFM_block_info* block = block_checked(bx, bz);
    if (block != nullptr) block->move_actor_bit = bits;
}

void mFI_SetMoveActorBitData_ON(s32 i, s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    if (block != nullptr && i >= 0 && i < mFI_MOVE_ACTOR_NUM) block->move_actor_bit |= (u16)(1u << i);
}

void mFI_SetMoveActorBitData_OFF(s32 i, s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    if (block != nullptr && i >= 0 && i < mFI_MOVE_ACTOR_NUM) block->move_actor_bit &= (u16)~(1u << i);
}

// An actor whose move_list_idx is outside the list, such as -1, is ignored by the range test in
// mFI_SetMoveActorBitData_ON.
void mFI_MyMoveActorBitData_ON(Actor* actor) {
    if (actor == nullptr) return;
    mFI_SetMoveActorBitData_ON(actor->move_list_idx, actor->block_x, actor->block_z);
}

// Stops at the first free entry, so it expects the list to be filled from the front without gaps,
// as register_entry does on an empty list.
void mFI_MakeMoveActorBitData(s32 bx, s32 bz, const mFI_move_actor* list) {
    for (s32 i = 0; i < mFI_MOVE_ACTOR_NUM && list[i].name != 0; i++) mFI_SetMoveActorBitData_ON(i, bx, bz);
}

// Only sets bits; those already set stay set. Run it after mFM_SetMoveActorInfo, which leaves the
// masks alone.
void mFI_InitMoveActorBitData(void) {
    if (g_fdinfo == nullptr || g_fdinfo->block_info == nullptr) return;
    for (s32 bz = 0; bz < g_fdinfo->block_z_max; bz++) {
        for (s32 bx = 0; bx < g_fdinfo->block_x_max; bx++) {
            mFI_MakeMoveActorBitData(bx, bz, g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max].move_actor);
        }
    }
}

// The table is game data that the boot converted to host order: 24-byte
// entries up to name 0xFFFF.
void mFM_SetMoveActorInfo(mFM_field_info* field, const u8* actable, s32) {
    if (field == nullptr || field->block_info == nullptr || actable == nullptr) return;
    const s32 across = field->block_x_max, down = field->block_z_max;
    // A table that is a disc data object is read no further than its end,
    // whether or not its end mark was written.
    const u8* end = nullptr;
    PCDataObject obj;
    // If the table is not found as a data object, end stays null and only the 0xFFFF mark stops
    // the loop.
    if (pc_data_object_find(actable, 0, &obj)) end = obj.addr + obj.size;
    for (; end == nullptr || actable + 2 <= end; actable += mFM_ACTABLE_ENTRY) {
        u16 name = pc_host16(actable);
        if (name == 0xFFFF) break;
        // The end mark may be just two bytes long, so it is tested before a whole entry is
        // required to fit.
        if (end != nullptr && actable + mFM_ACTABLE_ENTRY > end) break;
        if (name == 0) continue;  // names a free entry: nothing to place
        s32 bx = (s32)pc_host32(actable + 4);
        s32 bz = (s32)pc_host32(actable + 8);
        s32 ux = actable[12], uz = actable[13];
        u8 kind = actable[14];
        s16 arg = (s16)pc_host16(actable + 16);
        u32 flags = pc_host32(actable + 20);
        // With flags set, the block is looked up by kind, and the entry is skipped if the lookup
        // fails. With flags 0, the block numbers of the table are used as they are.
        if (flags != 0) {
            if (!mFI_BlockKind2BkNum(&bx, &bz, flags)) continue;
            // The lighthouse entry is kept only while mEv_CheckFirstJob is nonzero and the two mSC
            // checks are not both nonzero.
            if (name == mFM_LIGHTHOUSE_NAME &&
                !(mEv_CheckFirstJob() && !(mSC_check_ArbeitPlayer() && mSC_LightHouse_travel_check())))
                continue;
        }
        if (bx < 0 || bz < 0 || bx >= across || bz >= down) {
            std::fprintf(stderr, "field: roaming actor 0x%04X names block (%d, %d) outside the field\n", name, bx, bz);
            continue;
        }
        mFM_block_info* block = &field->block_info[bx + bz * across];
        // The police actor stands two units to the right of the box item found in its block: unit
        // 35 is column 3, row 2, so the actor goes to column 5, row 2. Without a box, the table's
        // units stay and no position is kept for mFI_CheckLapPolice.
        if (flags != 0 && name == mFM_POLICE_NAME && block->fg_top != nullptr) {
            for (s32 u = 0; u < 256; u++) {
                if (block->fg_top[u] == mFM_POLICE_BOX) {
                    ux = (u & 15) + 2;
                    uz = u >> 4;
                    mFM_KeepPolicePos(bx, bz, ux, uz);
                    break;
                }
            }
        }
        register_entry(block, (s16)name, ux, uz, kind, arg);
    }
}

void mFM_KeepPolicePos(s32 bx, s32 bz, s32 ux, s32 uz) { police_pos = {bx, bz, ux, uz}; }

void mFM_GetPolicePos(s32* bx, s32* bz, s32* ux, s32* uz) {
    *bx = police_pos.bx;
    *bz = police_pos.bz;
    *ux = police_pos.ux;
    *uz = police_pos.uz;
}

// The kept position counts only in fields whose id has a zero top digit; elsewhere the answer is 0
// even for equal numbers.
s32 mFI_CheckLapPolice(s32 bx, s32 bz, s32 ux, s32 uz) {
    if (g_fdinfo == nullptr || (g_fdinfo->field_id & 0xF000) != 0) return 0;
    return police_pos.bx == bx && police_pos.bz == bz && police_pos.ux == ux && police_pos.uz == uz;
}

// ---- BG display-list slots ----

void mFI_InitAreaInfo(void) {
    area_x_edge[0] = 280.0f;
    area_x_edge[1] = 360.0f;
    area_x_edge[2] = mFI_BLOCK_SIZE;
    area_z_edge[0] = 380.0f;
    area_z_edge[1] = 400.0f;
    area_z_edge[2] = mFI_BLOCK_SIZE;
}

s32 mFI_WhereisInBlock(u8* areas, xyz_t pos) {
    // The last edge is 0 until mFI_InitAreaInfo has run, so the first call sets the edges itself.
    if (area_x_edge[2] == 0.0f) mFI_InitAreaInfo();
    xyz_t local;
    s32 ok = mFI_WpostoLposInBK(&local, pos);
    *areas = (u8)(band_of(local.x, area_x_edge, mFI_AREA_WEST) | band_of(local.z, area_z_edge, mFI_AREA_NORTH));
    return ok;
}

void mFI_ClearRegisterBgInfoIdx(s32 i) {
    if (i < 0 || i >= 4) return;
    mFI_bg_register_info[i] = mFI_bg_register{0, -1, 0, 0};
}

void mFI_ClearRegisterBgInfo(void) {
    for (s32 i = 0; i < 4; i++) mFI_ClearRegisterBgInfoIdx(i);
}

void mFI_InitRegisterBgInfo(void) { mFI_ClearRegisterBgInfo(); }

s32 mFI_CheckFreeRegisterBgInfo(s32 i) { return i >= 0 && i < 4 && mFI_bg_register_info[i].idx == -1; }

s32 mFI_GetFreeRegisterBgInfo(void) {
    for (s32 i = 0; i < 4; i++) {
        if (mFI_CheckFreeRegisterBgInfo(i)) return i;
    }
    return -1;
}

void mFI_SetRegisterBgInfo(s32 i, u32 rom, u32 size) {
    if (i < 0 || i >= 4) return;
    mFI_bg_register_info[i] = mFI_bg_register{1, i, rom, size};
}

s32 mFI_BGDispMatch(s32* i, s32 bx, s32 bz) {
    if (g_fdinfo == nullptr) return 0;
    for (s32 s = 0; s < g_fdinfo->bg_disp_num && s < 4; s++) {
        if (g_fdinfo->bg_disp[s].block_x == bx && g_fdinfo->bg_disp[s].block_z == bz) {
            *i = s;
            return 1;
        }
    }
    return 0;
}

// Only the slots the field made buffers for can be taken.
s32 mFI_SearchNullDisp(s32* i) {
    s32 r = mFI_GetFreeRegisterBgInfo();
    if (r < 0 || g_fdinfo == nullptr || r >= g_fdinfo->bg_disp_num) return 0;
    *i = r;
    return 1;
}

// A block that already has a slot keeps it together with its loaded flag, so staying near it asks
// for no second load. A new block takes a free slot that starts as pending and not loaded. With no
// free slot, the mask is unchanged and the result is 0.
s32 mFI_BGDispMake(u8* mask, s32 bx, s32 bz) {
    s32 slot;
    if (!mFI_BGDispMatch(&slot, bx, bz)) {
        if (!mFI_SearchNullDisp(&slot)) return 0;
        const mFM_block_info* block = block_inside(bx, bz);
        mFI_SetRegisterBgInfo(slot, block->bg_rom, block->bg_rom_size);
        g_fdinfo->bg_disp[slot] = mFM_bg_disp{bx, bz, 0};
    }
    *mask |= (u8)(1u << slot);
    return 1;
}

void mFI_BGDisplayListRefresh(xyz_t pos) {
    // Bits set by mFI_DmaBg_sub therefore last only until the next refresh.
    common_data.new_bg_bit = 0;
    if (g_fdinfo == nullptr || g_fdinfo->block_info == nullptr) return;
    u8 mask = 0;
    s32 bx, bz;
    if (mFI_Wpos2BlockNum(&bx, &bz, pos)) {
        mFI_BGDispMake(&mask, bx, bz);
        u8 areas = 0;
        mFI_WhereisInBlock(&areas, pos);
        // The result says that the block exists, not that it got a slot.
        auto take = [&](s32 x, s32 z) {
            if (!mFI_BlockCheck(x, z)) return false;
            mFI_BGDispMake(&mask, x, z);
            return true;
        };
        auto take_row_diagonal = [&](s32 z) {
            if (!((areas & mFI_AREA_WEST) && take(bx - 1, z)) && (areas & mFI_AREA_EAST)) take(bx + 1, z);
        };
        // At most one side neighbour, one neighbour above or below and one diagonal join the
        // player's own block, so four slots are enough. At local (100, 500), inside the field,
        // these are the own block, west, south and south-west.
        if (!((areas & mFI_AREA_WEST) && take(bx - 1, bz)) && (areas & mFI_AREA_EAST)) take(bx + 1, bz);
        if ((areas & mFI_AREA_NORTH) && take(bx, bz - 1)) {
            take_row_diagonal(bz - 1);
        } else if ((areas & mFI_AREA_SOUTH) && take(bx, bz + 1)) {
            take_row_diagonal(bz + 1);
        }
    }
    // Slots of blocks no longer wanted are released only after the choice. A block that found no
    // free slot above can get one at the next refresh. A position outside the field leaves the
    // mask at 0 and releases all four.
    for (s32 s = 0; s < 4; s++) {
        if (mask & (1u << s)) continue;
        g_fdinfo->bg_disp[s] = mFM_bg_disp{255, 255, 0};
        mFI_ClearRegisterBgInfoIdx(s);
    }
}

// No data is copied here: the slot is marked as loaded, its bit is reported in new_bg_bit, and
// pending is cleared so that it is handled once.
s32 mFI_DmaBg_sub(s32 i) {
    if (g_fdinfo == nullptr || i < 0 || i >= 4 || !mFI_bg_register_info[i].pending) return 0;
    g_fdinfo->bg_disp[i].loaded = 1;
    mFI_BornItemON();
    common_data.new_bg_bit |= (u8)(1u << i);
    mFI_bg_register_info[i].pending = 0;
    return 1;
}

// Returns after the first slot that was waiting, lowest number first, so four new blocks take four
// calls.
void mFI_DmaBg(void) {
    for (s32 i = 0; i < 4; i++) {
        if (mFI_DmaBg_sub(i)) return;
    }
}

s32 mFI_CheckBgDma(s32 bx, s32 bz) {
    if (g_fdinfo == nullptr) return 0;
    for (s32 s = 0; s < 4; s++) {
        const mFM_bg_disp& d = g_fdinfo->bg_disp[s];
        if (d.block_x == bx && d.block_z == bz && d.loaded) return 1;
    }
    return 0;
}

// A free slot has pending at 0 as well, so idx must be tested to tell it from a finished one.
s32 mFI_CheckFinishBgDma(s32 i) {
    return i >= 0 && i < 4 && mFI_bg_register_info[i].idx != -1 && !mFI_bg_register_info[i].pending;
}

void* mFI_GetBGDisplayListRom(s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    return block == nullptr ? nullptr : block->bg_dl;
}

void* mFI_GetBGDisplayListRom_XLU(s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    return block == nullptr ? nullptr : block->bg_dl_xlu;
}

void* mFI_GetBGTexAnimInfo(u8* count, s32 bx, s32 bz) {
    mFM_block_info* block = block_checked(bx, bz);
    *count = block == nullptr ? 0 : block->tex_anim_num;
    return block == nullptr ? nullptr : block->tex_anim;
}
