// What the 8-bit front end asks of the game it runs in. The game defines the
// functions below (the front end sits below it and names none of its
// headers) and fills the heap table it hands to ruvex_init.
#pragma once
#include "pc_types.h"

// The heap functions the game hands the front end for a run's buffers.
struct MY_MALLOC_FUNCS {
    void* (*malloc_align)(u32 size, u32 alignment);
    void (*free)(void* ptr);
    s32 (*getmemblocksize)(void* ptr);
    u32 (*gettotalfreesize)(void);
};

// True while the boot's debug flag is set: the developer keys of a game
// frame work.
bool ruvex_hook_developer_keys(void);
// True when the game's debug setting has this run save the game's image:
// its end then leaves the player's record alone.
bool ruvex_hook_saving_game_image(void);
// Slot (0 or 1) of this town's file for the current player, else -1.
s32 ruvex_hook_land_slot(void);
// The town's 8-bit save image (RUVEX_SAVE_SIZE bytes, ruvex_save.h), which
// the game keeps and stores with the town: a run plays on the player's
// record in it and sets it up again at its end.
u8* ruvex_hook_town_save(void);
