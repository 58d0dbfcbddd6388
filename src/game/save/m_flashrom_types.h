// The save-check header the save data begins with, apart from the global
// record: the card layer's checks read it without the rest of the save.
#pragma once
#include "pc_types.h"

// The save-check header at the start of the save data; the town's name and
// id follow it.
struct mFRm_chk_t {
    s32 version;      // 6 when written; loads take 5 and 6
    u32 code;         // the game code, 'VPLJ' with V in the top byte; all ones when cleared
    u16 land_id;      // all ones when cleared
    u8 save_time[8];  // the game time of the save (an lbRTC_time); all ones when cleared
    u16 checksum;     // makes the image's 16-bit words sum to 0; 0 when cleared
};
static_assert(sizeof(mFRm_chk_t) == 20, "the town name follows the save-check header");
static_assert(__builtin_offsetof(mFRm_chk_t, code) == 4, "save-check game code");
static_assert(__builtin_offsetof(mFRm_chk_t, land_id) == 8, "save-check land id");
static_assert(__builtin_offsetof(mFRm_chk_t, save_time) == 10, "save-check time");
static_assert(__builtin_offsetof(mFRm_chk_t, checksum) == 18, "save-check checksum word");
