// Game state 8: one of the built-in 8-bit console games full screen, with a
// 4 MiB heap of its own, quit by a fixed button combination on any
// controller, returning to the play scene through the data reload. Also the
// handheld-transfer images of the built-in games.
#pragma once
#include "Ruvex/ruvex/ruvex_hooks.h"
#include "pc_types.h"

struct Game;

// The heap functions handed to the 8-bit games' front end.
extern MY_MALLOC_FUNCS my_malloc_func;

void* my_brevik_malloc_align(u32 size, u32 alignment);
void my_brevik_free(void* ptr);
s32 my_brevik_getmemblocksize(void* ptr);
u32 my_brevik_gettotalfreesize(void);

#define RUVEX_HEAP_SIZE 0x400000
#define RUVEX_FADE_FRAMES 60
#define RUVEX_WAIT_SOUND_FRAMES 600
// Status bits of the 8-bit game status word.
#define RUVEX_STATUS_START_FAILED 0x01
#define RUVEX_STATUS_CLEANUP_FAILED 0x02

extern u8 ruvex_done;
extern s32 ruvex_done_countdown;
extern void* freeXfbBase;
extern u32 freeXfbSize;
extern u8 save_game_image;

void ruvex_emu_init(Game* game);
void ruvex_emu_main(Game* game);
void ruvex_emu_cleanup(Game* game);
void my_alloc_init(Game* game, void* block, u32 size);
void my_alloc_cleanup(void);

// Handheld-transfer images: the short names of the images of games 1 to 17
// are game data (empty until the disc fills them, so every image is none).
#define RUVEX_HBX_NAME_NUM 17
#define RUVEX_HBX_NAME_SIZE 16
#define RUVEX_HBX_IMAGE_SIZE 0x10000
extern char names[RUVEX_HBX_NAME_NUM][RUVEX_HBX_NAME_SIZE];
// The image of the game number, from the brevik heap; none on failure.
void* ruvex_hbx_getImage(s32 game_no, u32* size);
void ruvex_hbx_removeImage(void* image);

// The 8-bit games' front end as this state drives it.
s32 ruvex_init(s32 game_no, MY_MALLOC_FUNCS* funcs, s32 player_no, MY_MALLOC_FUNCS* funcs2);
void ruvex_1frame(void);
s32 ruvex_cleanup(void);
s32 ruvex_rom_load_check(void);
