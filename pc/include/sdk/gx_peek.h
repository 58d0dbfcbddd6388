// Read-back of the embedded frame buffer: there is none on the PC.
#pragma once
#include "pc_types.h"

void GXPeekARGB(u16 x, u16 y, u32* color);
