// The debug checks over the town save data and their ten-entry error list.
#pragma once
#include "pc_types.h"

struct gfxprint;

constexpr s32 mFRm_ERR_NUM = 10;
constexpr s32 mFRm_SLOT_NUM = 7;
constexpr s32 mFRm_SLOT_FREE = 7;

// One failure: the check slot (0-6) that found it, 7 for a free entry, and
// the failure's code.
struct mFRm_err_info_t {
    s32 slot;
    s32 code;
};

extern mFRm_err_info_t l_mfrm_err_info[mFRm_ERR_NUM];
extern s32 l_mfrm_now_color;
extern const s32 l_mfrm_color_table[mFRm_SLOT_NUM][3];

void mFRm_clear_err_info(void);
mFRm_err_info_t* mFRm_get_free_errInfo(mFRm_err_info_t* list, s32 count);
// A full list drops the failure.
void mFRm_set_errInfo(mFRm_err_info_t* list, s32 code, s32 slot);
s32 mFRm_get_errInfoNum(const mFRm_err_info_t* list, s32 count);
// Runs the seven check slots once, at debug level 2 or more on the town
// field (scene 7), while the list is empty.
void mFRm_save_data_check(void);
void mFRm_display_errInfo(gfxprint* printer);
void mFRm_PrintSavedDebug(gfxprint* printer);
