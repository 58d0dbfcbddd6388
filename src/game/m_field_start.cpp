// The field's part of a play scene's start and end: make the field, wear
// the border grass, let the day's renewal run, clear the player's start
// unit, pick the scene's music mode; at the end free what make allocated.
#include "m_field_make.h"
#include "m_common_data.h"
#include "m_collision_bg.h"
#include "m_play.h"
#include "play_neighbours.h"

#include <algorithm>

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
    u16 id = (u16)mFI_GetFieldId();
    u8 type = 3;
    if ((id & 0xF000) == 0) type = 0;
    else if ((id & 0xF000) == 0x6000) type = 1;
    else if (id == 0x4000) type = 2;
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
