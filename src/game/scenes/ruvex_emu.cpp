// The 8-bit game state.
#include "ruvex_emu.h"

#include "frame/boot.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "frame/m_scene.h"
#include "scene_neighbours.h"
#include "pc_data_objects.h"
#include "pc_port_menus.h"
#include "Kervane/kervwrap.h"
#include "sdk/vi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs one 8-bit game as a game state. Init installs the frame and cleanup functions, waits for
// the sound side, builds an arena inside one malloc block and starts the front end on it through
// my_malloc_func. Each frame either advances the game or, once ruvex_done is set, shows black and
// counts down to the return. Failures travel back as bits in common_data.emu_status. The transfer
// images at the end do not depend on the running game and take their blocks from
// brevik_malloc_align.
u8 ruvex_done;
s32 ruvex_done_countdown;
void* freeXfbBase;
u32 freeXfbSize;
u8 save_game_image;

char names[RUVEX_HBX_NAME_NUM][RUVEX_HBX_NAME_SIZE];
PC_DATA_OBJECT(names);

void* my_brevik_malloc_align(u32 size, u32 alignment) {
    void* p = brevik_malloc_align(size, alignment);
    // Fresh blocks are filled with 0xFF, not zero, so a caller that needs cleared memory must
    // clear it itself.
    if (p != nullptr) std::memset(p, 0xFF, size);
    return p;
}
void my_brevik_free(void* ptr) { brevik_free(ptr); }
s32 my_brevik_getmemblocksize(void* ptr) { return brevik_GetMemBlockSize(ptr); }
u32 my_brevik_gettotalfreesize(void) { return brevik_GetTotalFreeSize(); }

MY_MALLOC_FUNCS my_malloc_func = {my_brevik_malloc_align, my_brevik_free, my_brevik_getmemblocksize,
                                  my_brevik_gettotalfreesize};

// What the front end asks of the game while it runs (ruvex_hooks.h; the
// town's save image is ruvex_town_save.cpp's).
bool ruvex_hook_developer_keys(void) { return (osAppNMIBuffer[NMI_FLAGS_WORD] & BOOT_FLAG_ZURUMODE) != 0; }
bool ruvex_hook_saving_game_image(void) { return save_game_image != 0; }
s32 ruvex_hook_land_slot(void) { return mCD_GetThisLandSlotNo(); }

static s16 debug_reg(s32 index) { return debug_mode != nullptr ? HREG(index) : 0; }

void my_alloc_init(Game*, void* block, u32 size) {
    if (block == nullptr || size == 0) return;
    // The arena starts on a 16-byte boundary and gives up the bytes skipped: a block at 0x1008
    // starts at 0x1010, and 0x400000 bytes become 0x3FFFF8.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + 15) & ~static_cast<uintptr_t>(15);
    const uintptr_t skipped = start - reinterpret_cast<uintptr_t>(block);
    if (skipped >= size) return;
    brevik_InitArena(reinterpret_cast<void*>(start), static_cast<u32>(size - skipped));
}

void my_alloc_cleanup(void) { brevik_CleanupArena(); }

// A game that could not start: the status word keeps the room from offering
// the save, and the player coming back tells of the failure.
static void start_failed(void) {
    common_data.emu_status |= RUVEX_STATUS_START_FAILED;
    common_data.fail_emu_demo_pending = 1;
}

void ruvex_emu_init(Game* game) {
    g_pc_kestro_active = 1;
    ruvex_done = 0;
    ruvex_done_countdown = 0;
    game_resize_gaspen(game, 0);
    common_data.emu_entry_byte = 0;

    s32 game_no = common_data.emu_game_no;
    // Register 3 can replace a positive game number: 5 selects game 5, a negative value selects 0,
    // and 0 leaves the number alone.
    if (game_no > 0 && debug_reg(3) != 0) game_no = debug_reg(3) < 0 ? 0 : debug_reg(3);
    save_game_image = debug_reg(4) == 1;

    // Set before the first step that can fail, so a failed start also has its cleanup function in
    // place.
    game->exec = ruvex_emu_main;
    game->cleanup = ruvex_emu_cleanup;

    // The wait is bounded: after 600 retraces the start goes on even if the sound side is not
    // ready.
    for (s32 i = 0; i < RUVEX_WAIT_SOUND_FRAMES && !sAdo_SubGameOK(); i++) {
        VIWaitForRetrace();
        sAdo_GameFrame();
    }

    // Without its heap the game cannot start.
    freeXfbBase = std::malloc(RUVEX_HEAP_SIZE);
    if (freeXfbBase == nullptr) {
        freeXfbSize = 0;
        start_failed();
        return_emu_game(game);
        return;
    }
    freeXfbSize = RUVEX_HEAP_SIZE;
    my_alloc_init(game, freeXfbBase, freeXfbSize);

    if (ruvex_init(game_no, &my_malloc_func, common_data.player_no, &my_malloc_func) != 0) {
        start_failed();
        return_emu_game(game);
    }
}

void ruvex_emu_main(Game* game) {
    if (!ruvex_done) {
        if (ruvex_rom_load_check() < 0) {
            start_failed();
            ruvex_done = 1;
            ruvex_done_countdown = 0;
        } else {
            for (s32 i = 0; i < 4; i++) {
                // Held and newly pressed buttons are combined and the match is exact, so Z+L+R
                // with A also down does not quit.
                const u16 buttons = game->pads[i].now.button | game->pads[i].pressed.button;
                if (buttons == (BUTTON_Z | BUTTON_L | BUTTON_R) ||
                    buttons == (BUTTON_L | BUTTON_R | BUTTON_X | BUTTON_Y)) {
                    ruvex_done = 1;
                    ruvex_done_countdown = RUVEX_FADE_FRAMES;
                    ZC_ZFWDisplay_startFadeOut(ZC_ZFWDisplay_getManager(), RUVEX_FADE_FRAMES);
                    break;
                }
            }
        }
    }
    if (ruvex_done) {
        // The frame that starts the fade already counts, taking 60 to 59. A failed ROM load starts
        // at 0 and so can leave in the same frame.
        if (ruvex_done_countdown > 0) ruvex_done_countdown--;
        if (ruvex_done_countdown <= 0 && game->doing) return_emu_game(game);
    }

    ZW_BeginFrame();
    game->skip_draw = 1;
    if (ruvex_done) {
        ZC_ZFWDisplay_clearEfb(ZC_ZFWDisplay_getManager(), GXColor{0, 0, 0, 0xFF});
    } else {
        ruvex_1frame();
    }
    ZW_EndFrame();
}

void ruvex_emu_cleanup(Game*) {
    ZC_ZFWDisplay_startFadeIn(ZC_ZFWDisplay_getManager(), 1);
    // The front end ends first because its blocks lie in the arena, and the arena ends before
    // std::free because it lies inside that block.
    if (ruvex_cleanup() != 0) common_data.emu_status |= RUVEX_STATUS_CLEANUP_FAILED;
    ZC_ZFWDisplay_clearEfb(ZC_ZFWDisplay_getManager(), GXColor{0, 0, 0, 0xFF});
    if (freeXfbBase != nullptr) my_alloc_cleanup();
    std::free(freeXfbBase);
    freeXfbBase = nullptr;
    freeXfbSize = 0;
    sAdo_SubGameEnd();
    g_pc_kestro_active = 0;
}

void* ruvex_hbx_getImage(s32 game_no, u32* size) {
    // Accepts 0 to 17: 0 and 1 both select the first name, 17 the last.
    if (game_no < 0 || game_no >= RUVEX_HBX_NAME_NUM + 1) return nullptr;
    const s32 index = game_no > 0 ? game_no - 1 : 0;
    char name[RUVEX_HBX_NAME_SIZE + 1];
    std::memcpy(name, names[index], RUVEX_HBX_NAME_SIZE);
    // A name may fill all 16 bytes without a terminator, hence the extra byte.
    name[RUVEX_HBX_NAME_SIZE] = '\0';
    if (name[0] == '\0') return nullptr;
    char path[64];
    std::snprintf(path, sizeof(path), "/RUVEX/HBX/jb_%s.bin.szs", name);
    void* block = brevik_malloc_align(RUVEX_HBX_IMAGE_SIZE, 32);
    if (block == nullptr) return nullptr;
    u32 read = ZC__ZKRReadResource(block, RUVEX_HBX_IMAGE_SIZE, path, 1);
    if (read == 0) {
        brevik_free(block);
        return nullptr;
    }
    if (read > RUVEX_HBX_IMAGE_SIZE) read = RUVEX_HBX_IMAGE_SIZE;
    if (size != nullptr) *size = read;
    // The caller owns the block and gives it back through ruvex_hbx_removeImage.
    return block;
}

void ruvex_hbx_removeImage(void* image) {
    if (image != nullptr) brevik_free(image);
}
