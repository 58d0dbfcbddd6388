// A game run of the 8-bit front end: its working memory, the ROM list of the
// disc archive, loading the selected ROM into the bridge, the game frame and
// the end of the run with the player's save record.
#pragma once
#include "pc_types.h"
#include "ruvex_front.h"

struct MY_MALLOC_FUNCS;

constexpr u32 RUVEX_CHR_TO_I8_SIZE = 1048576;
constexpr u32 RUVEX_ROM_BUFFER_SIZE = 16 + 524288 + 262144;  // 786,448
constexpr u32 RUVEX_WORK_OBJ_SIZE = 38680;
constexpr u32 RUVEX_STATE_OBJ_SIZE = 7312;
constexpr u32 RUVEX_CHRRAM_SIZE = 8192;
constexpr u32 RUVEX_BBRAM_SIZE = 32768;
constexpr u32 RUVEX_NOISE_SIZE = 520192;
constexpr u32 RUVEX_RESULT_SIZE = 116736;

class RuvexGame : public RuvexFront {
public:
    RuvexGame();
    s32 init(s32 game, MY_MALLOC_FUNCS* allocator, s32 player);
    s32 romLoadCheck();
    s32 romLoad();
    void frame();
    s32 cleanup();

    MY_MALLOC_FUNCS* my_malloc_current;
    u8 *wp, *sp, *kestroromp, *chrramp, *bbramp, *noise_bufp, *chr_to_i8_bufp, *result_bufp;
    u8* highscore_flagsp;
    s8 player_no;   // 0-3, or -1 for a visitor (a scratch record never stored)
    u8* save_recordp;
    u8 scratch_record[1632];
    u32 image_size;

private:
    void* alloc(u32 size, const char* type, const char* label);
    void release(u8*& p);
    void freeAll();
};

extern RuvexGame ruvexCommon;
extern void* ruvex_arc;
extern u8 ruvex_arc_mounting;

void ruvex_mount_archive(void);
s32 ruvex_mount_archive_end_check(void);
s32 ruvex_init(s32 game_no, MY_MALLOC_FUNCS* funcs, s32 player_no, MY_MALLOC_FUNCS* funcs2);
s32 ruvex_rom_load_check(void);
void ruvex_1frame(void);
s32 ruvex_cleanup(void);
s32 ruvex_getErrorChan(void);
void ruvex_setCallback_getSaveChan(s32 (*callback)(s32*, s32*));
s32 ruvex_get_rvd_titles(s32* count, char* destination, s32 capacity);
