// The town's assessment: each saved block scored from its trees, weeds and
// trash, the good blocks counted into the town rank 0-6, the trash state and
// the run of days at the top rank.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"

struct gfxprint;

// The town's save record of the top rank: the date of the last count at
// the top rank (all 0xFF none) and the days the town has held it (0-15).
struct mFAs_good_field {
    lbRTC_time date;
    s32 days;
};
static_assert(sizeof(mFAs_good_field) == 12, "top-rank record");

void mFAs_SetFieldRank(void);
s32 mFAs_GetFieldRank(void);
s32 mFAs_GetFieldRank_Condition(s32* rank, s32* block_x, s32* block_z);
s32 mFAs_CheckGoodField(void);
void mFAs_ClearGoodField(void);
void mFAs_ClearGoodField_common(mFAs_good_field* record);
s32 mFAs_CheckDust(u16 item);
s32 mFAs_GetFieldGoodBlockNum(void);
s32 mFAs_GetFieldGoodBlockNum_common(s32* condition, s32* block_x, s32* block_z, const s32* special_blocks);
s32 mFAs_GetDustNum(s32* block_x, s32* block_z);
s32 mFAs_GetFieldRankbyFGoodBlock(s32 count);
s32 mFAs_GetIdx(const u8* table, s32 value, s32 count);
// One block's value (0, 1 half good, 2 good) from its counts.
s32 mFAs_GetBlockValue(s32 trees, s32 net_weeds, s32 trash);
void mFAs_SetGoodField(s32 rank);
void mFAs_PrintFieldAssessment(gfxprint* printer);
