// The town's standing snowmen: their records, registration, daily melting
// and the message choice of a play.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

// What the snowman actor hands over when it finishes a snowman.
struct mSN_regist_t {
    u8 exists;
    u8 head_size;
    u8 body_size;
    u8 grade;
    xyz_t pos;
};

void mSN_snowman_init(void);
void mSN_decide_msg(void);
s32 mSN_get_free_space(void);
void mSN_regist_snowman_society(const mSN_regist_t* regist);
s32 mSN_check_life(const u16* unit, s32 days);
void mSN_ClearSnowmanData(u16* unit, s32 index);
s32 mSN_ClearSnowman(u16* unit);
s32 mSN_MeltSnowman(u16* unit, s32 days);
