// Small field services other parts of the game call.
#pragma once
#include "m_field_info.h"

Item_no mFI_GetOtherFruit(void);
Item_no mFI_GetOtherFruit_cancel(Item_no item);
// The shrine unit's centre as x, z, y (y 0); 1 when found.
s32 mFI_SetOyasiroPos(s16* pos);
void mFI_PullTanukiPathTrees(void);
