// The field's part of a play scene's start and end: make the field, wear
// the border grass, let the day's renewal run, clear the player's start
// unit, pick the scene's music mode; at the end free what make allocated.
#include "m_field_make.h"
#include "field/m_field_start_block.h"
#include "m_all_grow.h"
#include "frame/m_common_data.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "m_field_pal.h"
#include "services/m_time.h"

#include <algorithm>
#include "player_records/m_home_info_types.h"

// Of the later parts of the field model and of its neighbours.
void mFM_LoadBGCommonTex(s32 all, s32 set);
void mFI_InitMoveActorBitData(void);
void mFI_ClearColKeep(void);
void mFI_InitAreaInfo(void);
void mFI_InitRegisterBgInfo(void);
void mAGrw_ChangeCedar2Tree(void);
void mAGrw_RenewalFgItem(lbRTC_time* now);
void mFM_god_hand(Game_play* play);
void mAGrw_RepairErrorDeposit(void);
void mAGrw_SetXmasTree(void);
void mFM_SetFruit_title_demo(s32 scene);
void mNpc_SetNpcHomeYpos(void);
void mNpc_SendRegisteredGoodbyMail(void);
s32 mRmTp_GetCarpetSEIdx(void);
void mBGMPsComp_museum_status(u8 status);
s32 mEv_CheckGateway(void);
s32 mLd_PlayerManKindCheck(void);
void set_field_type(void);

// The field this scene made: freed at the scene's end even when the current
// field pointer was cleared in between.
static mFM_field_info* made_field = nullptr;
static bool made_in_arena = false;
static s32 init_disp_num = 0;
static s32 init_disp_size = 0;

void mFM_SetFieldInitData(s32 disp_num, u16 disp_size) {
    init_disp_num = disp_num;
    init_disp_size = disp_size;
}

// 0 outdoors, 1 the player's own house room or own island cottage, 2 a
// villager's room, 3 any other indoor field.
void set_field_type(void) {
    const u16 id = (u16)mFI_GetFieldId();
    const bool resident = !mLd_PlayerManKindCheck();
    Home_info* own = resident ? &Save_Get(homes)[mHS_get_arrange_idx(common_data.player_no) & 3] : nullptr;
    u8 type;
    if (id == 0) type = 0;
    else if (Save_Get(scene_no) == 47) type = own != nullptr && island_host() == own ? 1 : 3;
    else if (own != nullptr && id == 0x6000 + (own - Save_Get(homes)) && !mEv_CheckFirstIntro()) type = 1;
    else if (id == 0x4000) type = 2;
    else type = 3;
    common_data.field_type = type;
}

// Worn grass down one column of a block's units.
static void poor_column(mFM_block_info* block, s32 column) {
    for (s32 u = column; u < 256; u += 16) mCoBG_Change2PoorAttr(&block->unit_col[u]);
}

void mFM_PoorTreeBlock(mFM_block_info* block, s32 column) { poor_column(block, column); }

static bool town_outdoors(void) { return Save_Get(scene_no) == 7 && mFI_CheckFieldData() && (mFI_GetFieldId() & 0xF000) == 0; }

void mFM_PoorTree(void) {
    if (!town_outdoors()) return;
    s32 w = mFI_GetBlockXMax(), h = mFI_GetBlockZMax();
    mFM_block_info* blocks = mFI_GetBlockTopP();
    for (s32 bz = 1; bz <= h - 4; bz++) {
        poor_column(&blocks[1 + bz * w], 0);
        poor_column(&blocks[(w - 2) + bz * w], 15);
    }
}

void mFM_PoorTreeUnderPlayerBlock(void) {
    if (!town_outdoors() || mFI_GetBlockXMax() <= 3 || mFI_GetBlockZMax() <= 3) return;
    mFM_block_info* b = &mFI_GetBlockTopP()[3 + 3 * mFI_GetBlockXMax()];
    for (s32 u : {7, 8, 16 + 7, 16 + 8}) mCoBG_Change2PoorAttr(&b->unit_col[u]);
}

static void set_music_mode(Game_play* play) {
    static const u8 museum[5] = {1, 2, 5, 4, 3};
    s32 scene = Save_Get(scene_no);
    bool in_museum = scene >= 35 && scene <= 39;
    u16 kind = (u16)(mFI_GetFieldId() & 0xF000);
    if (play->wipe_type == 6) {
        if (in_museum) mBGMPsComp_museum_status(museum[scene - 35]);
        return;
    }
    if (kind == 0x6000 || kind == 0x3000 || kind == 0x4000) {
        if (in_museum) {
            mBGMPsComp_scene_mode(15);
            mBGMPsComp_museum_status(museum[scene - 35]);
        } else if (scene == 50) {
            mBGMPsComp_scene_mode(16);
        } else {
            mBGMPsComp_scene_mode(mEv_CheckFirstIntro() ? 10 : 2);
        }
    } else if (kind == 0) {
        if (scene == 33) return;
        mBGMPsComp_scene_mode(mEv_CheckFirstIntro() ? 9 : (mEv_CheckGateway() ? 8 : 1));
    } else if (scene == 19 || scene == 27 || scene == 28 || scene == 34) {
        mBGMPsComp_scene_mode(3);
    } else if (scene == 15 || scene == 16 || scene == 49) {
        mBGMPsComp_scene_mode(4);
    } else {
        mBGMPsComp_scene_mode(0);
    }
}

void mFM_FieldInit(Game_play* play) {
    s32 scene = Save_Get(scene_no);
    mFM_LoadBGCommonTex(1, Save_Get(ground_tex_set));
    // A scene that was never ended: a field from the C heap is freed; one
    // from the game heap went with that scene's arena.
    if (made_field != nullptr && !made_in_arena) mFM_FreeField(made_field);
    made_field = mFM_MakeField(scene, init_disp_size, std::min(init_disp_num, 4));
    made_in_arena = made_field != nullptr && made_field->arena != 0;
    g_fdinfo = made_field;
    mFI_InitMoveActorBitData();
    mFI_ClearColKeep();
    mFI_InitAreaInfo();
    mFI_InitRegisterBgInfo();
    set_field_type();
    mFM_PoorTree();
    if (common_data.field_type == 0) mRF_CheckBeastRoad();
    mFM_PoorTreeUnderPlayerBlock();
    mAGrw_ChangeCedar2Tree();
    mAGrw_RenewalFgItem(&common_data.time.now_time);
    mFM_god_hand(play);
    mAGrw_RepairErrorDeposit();
    mAGrw_SetXmasTree();
    mFM_SetFruit_title_demo(scene);
    if (scene == 7) mNpc_SetNpcHomeYpos();
    mNpc_SendRegisteredGoodbyMail();
    common_data.floor_se_idx = (u8)mRmTp_GetCarpetSEIdx();
    common_data.field_ctor_flag = 0;
    common_data.room_built = 0;
    mFI_StartBlockEnter();
    set_music_mode(play);
}

void mFM_Field_dt(void) {
    mFM_field_info* field = made_field;
    made_field = nullptr;
    u16 id = field == nullptr ? 0 : field->field_id;
    common_data.last_field_id = id;
    s32 prev = common_data.last_scene_no, scene = Save_Get(scene_no);
    if ((id & 0xF000) == 0x3000 && prev >= 35 && prev <= 39 && !(scene >= 35 && scene <= 39))
        mBGMPsComp_museum_status(0);
    g_fdinfo = nullptr;
    mFM_FreeField(field);
    mFI_InitRegisterBgInfo();
}

// ---- clearing the player's start unit ----

namespace {

// The saplings of the three sizes and the grown trees (special ones too), as
// the growth code tells them.
bool tree(Item_no n) {
    return mAGrw_CheckTree001(n) || mAGrw_CheckTree002(n) || mAGrw_CheckTree003(n) || mAGrw_CheckTree004(n);
}
bool board(Item_no n) { return n >= 0x900 && n <= 0x920; }
bool snowman(Item_no n) { return n >= 0xA008 && n <= 0xA010; }

}  // namespace

// Of the neighbours: taking a snowman's record away.
s32 mSN_ClearSnowman(Item_no* item);

s32 mFM_clear_plant_0(Item_no n) { return mAGrw_CheckStump(n) || mAGrw_CheckTree001(n); }
s32 mFM_clear_board(Item_no n) { return board(n); }
s32 mFM_clear_snowman(Item_no n) { return snowman(n); }
s32 mFM_clear_plant_1(Item_no n) { return mAGrw_CheckTree002(n) || mAGrw_CheckTree003(n) || mAGrw_CheckTree004(n); }

s32 mFM_check_player_clear_item(Item_no item, s32 check) {
    static s32 (*const checks[4])(Item_no) = {mFM_clear_plant_0, mFM_clear_board, mFM_clear_snowman,
                                              mFM_clear_plant_1};
    return (check < 0 || check > 3) ? 0 : checks[check](item);
}

s32 mFM_check_structure(Item_no n) {
    return tree(n) || mAGrw_CheckStump(n) || n == 0xFFFF || (n >= 0x63 && n <= 0x67) || (n >= 0x6A && n <= 0x6F) ||
           (n >= 0x83 && n <= 0x8C) || board(n) || (n >= 0x5000 && n <= 0x5FFF) || (n >= 0x05 && n <= 0x10) ||
           snowman(n);
}

s32 mFM_clear_under_item(Item_no item, s32 bx, s32 bz, s32 ux, s32 uz) {
    if (tree(item)) {
        Item_no dead = mAGrw_KillTree(item);
        if (dead == item) return 0;
        mFI_BlockUtNumtoFGSet(dead, bx, bz, ux, uz);
        return 1;
    }
    if (board(item) || mAGrw_CheckStump(item) || snowman(item)) {
        if (snowman(item)) mSN_ClearSnowman(&item);
        mFI_BlockUtNumtoFGSet(0, bx, bz, ux, uz);
        return 1;
    }
    return 0;
}

void mFM_clear_around_structure(s32 bx, s32 bz, s32 ux, s32 uz) {
    static const s8 around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    Item_no items[4];
    bool readable[4];
    s32 blocked = 0;
    for (s32 i = 0; i < 4; i++) {
        readable[i] = mFI_GetBlockUtNum2FG(&items[i], bx, bz, ux + around[i][0], uz + around[i][1]) != 0;
        if (readable[i] && mFM_check_structure(items[i])) blocked++;
    }
    if (blocked < 4) return;
    for (s32 check = 0; check < 4; check++) {
        for (s32 i = 0; i < 4; i++) {
            if (!readable[i] || !mFM_check_player_clear_item(items[i], check)) continue;
            if (mFM_clear_under_item(items[i], bx, bz, ux + around[i][0], uz + around[i][1])) return;
        }
    }
}

void mFM_god_hand(Game_play* play) {
    if (Save_Get(scene_no) != 7 || play == nullptr || play->player_data == nullptr) return;
    const Actor_data* start = play->player_data;
    xyz_t pos = {(f32)start->position.x, (f32)start->position.y, (f32)start->position.z};
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, pos)) return;
    Item_no item;
    if (mFI_GetBlockUtNum2FG(&item, bx, bz, ux, uz)) mFM_clear_under_item(item, bx, bz, ux, uz);
    mFM_clear_around_structure(bx, bz, ux, uz);
}

void mFM_SetFruit_title_demo(s32 scene) {
    if (scene == 32 || scene == 33) mFI_BlockUtNumtoFGSet(0x80C, 5, 5, 14, 8);
}

// ---- the boat trip's season ----

// On the way to the island the calendar reads the island's own term; the
// ground textures that may change follow the island's texture set.
void mFM_toSummer(void) {
    mTM_set_season_com(7);  // the island's term of the calendar
    Home_info* host = island_host();
    if (!mFI_CheckFieldData() || host == nullptr) return;
    mFM_LoadBGCommonTex(0, host->island.ground_tex_set);
    mFM_SetFieldPal();
}

void mFM_returnSeason(void) {
    mTM_set_season();
    if (!mFI_CheckFieldData()) return;
    mFM_LoadBGCommonTex(0, Save_Get(ground_tex_set));
    mFM_SetFieldPal();
}

// ---- collision look-ups ----

u32* mFM_GetBgName2Col_com(u16 bg) {
    u32* found = nullptr;
    for (s32 i = 0; i < data_bgd_number; i++) {
        if (data_bgd[i].bg_num == bg) found = data_bgd[i].unit_col;
    }
    return found;
}
u32* mFM_GetBgName2Col(u16 bg) { return mFI_CheckFieldData() ? mFM_GetBgName2Col_com(bg) : nullptr; }
u32* mFM_GetBkNum2Col(s32 bx, s32 bz) {
    if (bx < 1 || bx > 5 || bz < 1 || bz > 6) return nullptr;
    mFM_combi_c combi;
    if (!mFM_GetCombi(&combi, Save_Get(combi_table)[bx + bz * mFI_TOWN_BLOCKS_X])) return nullptr;
    return mFM_GetBgName2Col_com(combi.bg_num);
}
