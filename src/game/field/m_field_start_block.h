// Whether the player is still in the block where the field scene started:
// the flag is set when a scene's field is built and cleared the first time
// the player crosses into another block (walking over a seamless border,
// wading, or a demo's crossing). Others read it, such as the outdoor
// officer, who calls only a player just out of the police box.
#pragma once
#include "pc_types.h"

// A field scene starts: the player stands in its first block.
void mFI_StartBlockEnter(void);
// The player crosses into another block.
void mFI_StartBlockLeave(void);
// 1 while the player has not left the block the field started in.
s32 mFI_InStartBlock(void);
