// What the display-list emulator reads of the game it draws for. The game
// defines these: the emulator sits below it and names none of its headers.
#pragma once
#include "pc_types.h"

// The static block the game's frame carves its display-list buffers from,
// and its size in *size: the lists and data built there are memory the
// emulator may follow addresses into.
const u8* dlemu_hook_frame_block(u32* size);

// The boot's address look-up of the game's data modules: the module-relative
// form of an address for the emulator's debugging prints (the address itself
// where no module holds it).
u32 dlemu_hook_partial_address(u32 address);
