// The field's per-frame step, the player's wade state and the climate state.
#include "m_field_move.h"
#include "m_field_actor_bg.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "actors/actor_neighbours.h"
#include "m_field_make.h"
#include "frame/play_neighbours.h"
#include "services/gfxprint.h"
#include "frame/game.h"
#include "player_records/m_home_info_types.h"

s32 mPlib_get_player_actor_main_index(Game_play* play);
s32 mPlib_Get_seamless_wade_frame(void);
void mFI_SetShell(xyz_t pos);
void mMsr_SetMushroom(xyz_t pos);
void mISL_MoveNowPlayerAction(void);
void mFRm_save_data_check(void);
s32 mLd_PlayerManKindCheck(void);

namespace {

// Refreshed by mFI_SetPlayerBlockKind; the island checks below test this stored value and don't
// look the position up again.
u32 player_block_kind;
s32 now_bg_num;
s32 wade_state;
// Set when a wade starts and kept after it ends, until the next start decides it anew.
s32 wade_seamless;
s32 climate;

// The island's side of the town, and a block of the island itself.
constexpr u32 KIND_ISLAND_SIDE = 0x100000;
constexpr u32 KIND_ISLAND = 0x200000;

bool wading_action(s32 main_index) {
    return main_index == 15 || main_index == 81 || main_index == 105 || main_index == 117;
}

}  // namespace

void mFI_FieldMove(xyz_t pos) {
    mFI_BGDisplayListRefresh(pos);
    mFI_DmaBg();
    mFI_SetPlayerBlockKind(pos);
    mFI_SetShell(pos);
    mMsr_SetMushroom(pos);
    // The start state lasts for one mFI_SetPlayerWade step, so a wade held longer doesn't keep
    // triggering this call.
    if (wade_state == mFI_WADE_START) mISL_MoveNowPlayerAction();
    mFRm_save_data_check();
    s32 bx, bz;
    // Outside the blocks, or without field data, the last number stays. The mask keeps the low 14
    // bits, so 0xC005 would give 5.
    if (mFI_CheckFieldData() && mFI_Wpos2BlockNum(&bx, &bz, pos))
        now_bg_num = g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max].bg_num & 0x3FFF;
}

void mFI_SetPlayerBlockKind(xyz_t pos) {
    s32 bx, bz;
    // Cleared first, so a position outside the blocks leaves kind 0 and no island bit from the
    // block before.
    player_block_kind = 0;
    if (mFI_Wpos2BlockNum(&bx, &bz, pos)) player_block_kind = g_fdinfo->block_info[bx + bz * g_fdinfo->block_x_max].block_kind;
}

u32 mFI_CheckPlayerBlockInfo(void) { return player_block_kind; }

s32 mFI_CheckInIsland(void) {
    s32 scene = Save_Get(scene_no);
    // Scenes 47 and 48 count as the island whatever kind is stored.
    return (player_block_kind & KIND_ISLAND_SIDE) != 0 || scene == 47 || scene == 48;
}

s32 mFI_CheckInJustIslandOutdoor(void) {
    return Save_Get(scene_no) == 7 && (player_block_kind & KIND_ISLAND) != 0;
}

s32 mFI_GetNowBGNum(void) { return now_bg_num; }

// Steps the wade state once per call. An action held for three calls gives START, NOW, NOW, then
// END and NONE once it stops; one held for a single call goes from START straight back to NONE,
// with no END.
void mFI_SetPlayerWade(Game_play* play) {
    if (play == nullptr || get_player_actor_withoutCheck(play) == nullptr) {
        wade_state = mFI_WADE_NO_PLAYER;
        return;
    }
    bool w = wading_action(mPlib_get_player_actor_main_index(play));
    bool s = mPlib_Get_seamless_wade_frame() >= 0;
    // A wading action that takes over from a seamless wade ends that wade first. If the action
    // still holds at the next call, END leads to a new START, this time with wade_seamless at 0.
    if (w && wade_seamless && (wade_state == mFI_WADE_START || wade_state == mFI_WADE_NOW)) {
        wade_state = mFI_WADE_END;
    } else if (w || s) {
        if (wade_state == mFI_WADE_NONE || wade_state == mFI_WADE_END) {
            wade_state = mFI_WADE_START;
            // When both signs hold at the start, the action wins and the wade isn't seamless.
            wade_seamless = !w;
        } else {
            wade_state = mFI_WADE_NOW;
        }
    } else {
        wade_state = wade_state == mFI_WADE_NOW ? mFI_WADE_END : mFI_WADE_NONE;
    }
}

s32 mFI_GetPlayerWade(void) { return wade_state; }
s32 mFI_CheckPlayerWade(s32 state) { return wade_state == state; }
s32 mFI_GetPlayerWadeScroll(void) {
    // A seamless wade reads as no wade here, while mFI_GetPlayerWade still reports its real state.
    // The missing-player state passes through in either case.
    if (wade_seamless && wade_state != mFI_WADE_NO_PLAYER) return 0;
    return wade_state;
}

void mFI_SetBearActor(Game_play* play, s32 keep_previous, f32 x, f32 z) {
    if (play == nullptr) return;
    if (keep_previous) {
        // The copy has to come before block_table is rewritten below, or the old entry would equal
        // the new one.
        play->old_block_table = play->block_table;
    } else {
        // Block 255,255 with null items stands for no previous block.
        play->old_block_table = mFI_block_tbl_c{255, 255, 0.0f, 0.0f, nullptr};
    }
    if (g_fdinfo != nullptr) g_fdinfo->actor_born = 1;
    s32 bx, bz;
    xyz_t pos = {x, 0.0f, z};
    mFI_Wpos2BlockNum(&bx, &bz, pos);
    mFI_block_tbl_c& now = play->block_table;
    now.block_x = (u8)bx;
    now.block_z = (u8)bz;
    // The block's corner, not the position passed in: block 2 gives twice the block size.
    now.pos_x = mFI_BLOCK_SIZE * (f32)bx;
    now.pos_z = mFI_BLOCK_SIZE * (f32)bz;
    now.items = mFI_BkNumtoUtFGTop(bx, bz);
}

s32 mFI_ActorisBorn(void) { return g_fdinfo == nullptr ? 0 : g_fdinfo->actor_born; }
void mFI_ActorBornOFF(void) {
    if (g_fdinfo != nullptr) g_fdinfo->actor_born = 0;
}

// States: 0 the town, 1 the island, 2 and 3 those marked for the next scene
// start, 4 and 5 the same after one scene start.
void mFI_InitClimate(void) { climate = 0; }

s32 mFI_SetClimate(s32 c) {
    s32 old = climate;
    // 6 is a request, never a stored state: it marks 0 as 2 and 1 as 3, and leaves a state already
    // marked alone.
    if (c == 6) {
        if (climate == 0) climate = 2;
        else if (climate == 1) climate = 3;
    } else {
        climate = c;
    }
    return old;
}

// A marked island (3 or 5) reads as 0 here; mFI_CheckBeforeScenePerpetual is the one that reports
// it.
s32 mFI_GetClimate(void) { return climate == 1 ? 1 : 0; }
s32 mFI_CheckBeforeScenePerpetual(void) { return climate == 3 || climate == 5; }

void mFI_ChangeClimate_ForEventNotice(void) {
    // A mark lasts through one call and is dropped by the second: 3 becomes 5, then 1; 2 becomes
    // 4, then 0. Unmarked states map to themselves.
    static const s32 next[6] = {0, 1, 4, 5, 0, 1};
    // mFI_SetClimate stores any value but 6 unchecked, so the range test guards the table index; a
    // value outside it stays as it is.
    if (climate >= 0 && climate < 6) climate = next[climate];
    mCoBG_InitBoatCollision();
}

// ---- debug lines ----

void mFI_PrintNowBGNum(gfxprint* printer) {
    gfxprint_color(printer, 200, 200, 250, 255);
    gfxprint_locate8x8(printer, 3, 7);
    gfxprint_printf(printer, "%d", now_bg_num);
}

// The player's unit within its block, its item, ground attribute and plant
// check; red while the island host is another player's house.
void mFI_PrintFgAttr(gfxprint* printer) {
    if (gamePT == nullptr || !mFI_CheckFieldData()) return;
    Actor* player = get_player_actor_withoutCheck(reinterpret_cast<Game_play*>(gamePT));
    if (player == nullptr) return;
    const xyz_t pos = player->world.position;
    s32 bx = 0, bz = 0, ux = 0, uz = 0;
    mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, pos);
    Item_no* unit = mFI_GetUnitFG(pos);
    Home_info* host = island_host();
    // The man-kind check comes first, so when it is nonzero player_no isn't used to pick a house.
    // The mask keeps the index within the four homes.
    const bool other_host =
        host != nullptr && (mLd_PlayerManKindCheck() ||
                            host != &Save_Get(homes)[mHS_get_arrange_idx(common_data.player_no) & 3]);
    if (other_host) gfxprint_color(printer, 225, 0, 0, 255);
    else gfxprint_color(printer, 200, 200, 250, 255);
    gfxprint_locate8x8(printer, 3, 8);
    // The item prints in hexadecimal, and as 0 where the position has no unit.
    gfxprint_printf(printer, "%d,%d - %4x - %d - %d", ux, uz, unit == nullptr ? 0 : *unit,
                    mCoBG_Wpos2BgAttribute_Original(pos), mCoBG_CheckPlant(pos));
}
