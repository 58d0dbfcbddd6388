// The town's 8-bit save image, which the 8-bit games' front end plays on:
// kept with the town's records and stored in the host file of this town's
// card folder.
#pragma once
#include "Ruvex/ruvex/ruvex_save.h"
#include "pc_types.h"

extern u8 ruvexCommonSave[RUVEX_SAVE_SIZE];

// 0 after loading (a fresh image when nothing usable was found).
s32 ruvex_internal_data_load(void);
// 0 once the file holds the image; non-zero when nothing was written.
s32 ruvex_internal_data_save(void);
s32 ruvex_external_data_save(void);
s32 ruvex_external_data_save_check(void);
// The card folder of this town's file.
const char* pc_kestro_save_dir(void);
