// Dictionary codes of the Korean patch, shared by the text expansion and
// the particle rules.
#pragma once
#include "pc_types.h"

// The entry number of a three-byte dictionary code (0x96, 246 or more, any
// byte), -1 when the bytes are not one or name no entry.
s32 pc_ko_dict_entry_number(const u8* code);
// The text of a usable dictionary entry and its length; null when the code
// names none or the entry runs past the added section.
const u8* pc_ko_dict_entry(const u8* code, s32* length);
