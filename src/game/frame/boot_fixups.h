// The game's data objects fixed up to host byte order once after boot.
#pragma once
#include "pc_boot_fixup.h"

enum { PC_DATA_FIXUP_COUNT = 96, PC_STATIC_DATA_FIXUP_COUNT = 6 };

extern const PCDataFixup pc_data_fixups[PC_DATA_FIXUP_COUNT];
extern const PCDataFixup* const pc_static_data_fixups[PC_STATIC_DATA_FIXUP_COUNT];

// Converts every listed object to host byte order; only the first call works.
void pc_boot_fixup_data(void);
