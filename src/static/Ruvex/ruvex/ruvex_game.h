// A game run of the 8-bit front end: its working memory, the ROM list of the
// disc archive, loading the selected ROM into the bridge, the game frame and
// the end of the run with the player's save record.
#pragma once
#include "pc_types.h"
#include "ruvex_front.h"
#include "ruvex_hooks.h"

constexpr u32 RUVEX_CHR_TO_I8_SIZE = 1048576;
constexpr u32 RUVEX_ROM_BUFFER_SIZE = 16 + 524288 + 262144;  // 786,448
constexpr u32 RUVEX_WORK_OBJ_SIZE = 38680;
constexpr u32 RUVEX_STATE_OBJ_SIZE = 7312;
// In the state record after the work-RAM mirror: the loaded cartridge's
// reset vector, PRG-ROM and CHR-ROM bytes (three host-order u32).
constexpr u32 RUVEX_STATE_RESET = RUVEX_WRAM_SIZE;
constexpr u32 RUVEX_CHRRAM_SIZE = 8192;
constexpr u32 RUVEX_BBRAM_SIZE = 32768;
constexpr u32 RUVEX_NOISE_SIZE = 520192;
constexpr u32 RUVEX_RESULT_SIZE = 116736;
constexpr u32 RUVEX_CARD_SAVE_SIZE = 39168;

class RuvexGame : public RuvexFront {
public:
    RuvexGame();
    s32 init(s32 game, MY_MALLOC_FUNCS* allocator, s32 player);
    s32 romLoadCheck();
    s32 romLoad();
    // Reads entry index of the ROM list into the ROM buffer: the buffer, or
    // null when the entry is no file of the list.
    u8* reloadRom(u32 index, u32* size);
    void frame();
    s32 cleanup();

    MY_MALLOC_FUNCS* my_malloc_current;
    u8 *wp, *sp, *kestroromp, *chrramp, *bbramp, *noise_bufp, *chr_to_i8_bufp, *result_bufp;
    u8* highscore_flagsp;
    s8 player_no;   // 0-3, or -1 for a visitor (a scratch record never stored)
    u8* save_recordp;
    u8 scratch_record[1632];
    u32 image_size;
    // A card game's save image: its id, record and image sizes, where it
    // lies, and the card file names made from the ROM file's name.
    const u8* save_idp = nullptr;
    u32 record_size = 0;
    u32 save_size = 0;
    u8* save_headerp = nullptr;
    char check_file_name[32] = {};
    char save_file_name[32] = {};

    void* alloc(u32 size, const char* type, const char* label);

private:
    void release(u8*& p);
    void freeAll();
};

extern RuvexGame ruvexCommon;
extern void* ruvex_arc;
extern u8 ruvex_arc_mounting;
extern u8 ruvexCardSave[RUVEX_CARD_SAVE_SIZE];
extern s32 (*ruvex_get_save_chan_callback)(s32*, s32*);

// Card games' save images on the memory card.
s32 ruvex_common_save_initial(void);
s32 ruvex_getSaveChan(s32 card_game, s32* result);
s32 memcard_mount(s32 slot, void* work);
s32 memcard_data_load(s32 slot, const char* name, const char* check, u8* destination, u32 length, const u8* id);

void ruvex_mount_archive(void);
s32 ruvex_mount_archive_end_check(void);
s32 ruvex_init(s32 game_no, MY_MALLOC_FUNCS* funcs, s32 player_no, MY_MALLOC_FUNCS* funcs2);
s32 ruvex_rom_load_check(void);
void ruvex_1frame(void);
s32 ruvex_cleanup(void);
s32 ruvex_getErrorChan(void);
void ruvex_setCallback_getSaveChan(s32 (*callback)(s32*, s32*));
s32 ruvex_get_rvd_titles(s32* count, char* destination, s32 capacity);
