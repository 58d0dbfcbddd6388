// Strings of the string archive, and numbers with their unit strings.
#pragma once
#include "pc_types.h"

// String n into buf: at most 66 bytes, the rest of the length blanks.
void mString_Load_StringFromRom(u8* buf, s32 length, s32 n);
// These write at most 66 bytes and return the length.
s32 mString_Load_YearStringFromRom(u8* buf, s32 year);
s32 mString_Load_MonthStringFromRom(u8* buf, s32 month);
s32 mString_Load_DayStringFromRom(u8* buf, s32 day);
s32 mString_Load_NumberStringAddUnitFromRom(u8* buf, s32 value, s32 unit);
