// The player's start block (see m_field_start_block.h); the flag lives in
// the run-time part of the common data.
#include "field/m_field_start_block.h"

#include "frame/m_common_data.h"

void mFI_StartBlockEnter(void) { common_data.start_block_flag = 1; }

void mFI_StartBlockLeave(void) { common_data.start_block_flag = 0; }

s32 mFI_InStartBlock(void) { return common_data.start_block_flag == 1; }
