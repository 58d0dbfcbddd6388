/*
 * Runs one Kestro game from start to end: init takes the buffers and builds the ROM list,
 * romLoadCheck loads the selected image whenever the selection differs from the loaded one, frame
 * runs one game frame, and cleanup stores the save and gives the memory back. The plain functions
 * at the end forward to the one ruvexCommon object. Buffers come from the allocator passed to
 * init, so it must stay usable until cleanup has freed them. The save record is a slot in the town
 * save, a slot in ruvexCardSave or a scratch record, depending on the player and where the game
 * came from.
 */
#include "ruvex_game.h"

#include <cstdio>
#include <cstring>

#include "Kervane/ZCWrap.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/kervwrap.h"
#include "kestroinfo.h"
#include "pc_tarvik.h"
#include "ruvex_hooks.h"
#include "ruvex_save.h"
#include "sdk/os.h"
#include "sdk/vi.h"

void EmuSound_Exit(void);

RuvexGame ruvexCommon;
void* ruvex_arc = nullptr;
u8 ruvex_arc_mounting = 0;
s32 (*ruvex_get_save_chan_callback)(s32*, s32*) = nullptr;
u8 ruvexCardSave[RUVEX_CARD_SAVE_SIZE];
static s32 proc_bar_shown = 0;

// A tag list's "ROM" tag: the game's image is another entry of the list.
static u8* reload_rom(u32 index, u32* size) { return ruvexCommon.reloadRom(index, size); }

RuvexGame::RuvexGame()
    : my_malloc_current(nullptr), wp(nullptr), sp(nullptr), kestroromp(nullptr), chrramp(nullptr), bbramp(nullptr),
      noise_bufp(nullptr), chr_to_i8_bufp(nullptr), result_bufp(nullptr), highscore_flagsp(nullptr), player_no(0), save_recordp(nullptr),
      image_size(0) {
    memset(scratch_record, 0, sizeof(scratch_record));
}

void* RuvexGame::alloc(u32 size, const char* type, const char* label) {
    // Without an allocator the result is null, which callers handle like a failed allocation.
    void* p = my_malloc_current ? my_malloc_current->malloc_align(size, 32) : nullptr;
    if (p)
        OSReport("MALLOC_MALLOC: %s %s %dByte 確保成功\n", type, label, (int)size);
    else
        OSReport("MALLOC_MALLOC: %s %s %dByte 確保失敗\n", type, label, (int)size);
    return p;
}

// Takes the pointer by reference and clears it, so a second release does nothing.
void RuvexGame::release(u8*& p) {
    if (p && my_malloc_current) my_malloc_current->free(p);
    p = nullptr;
}

void RuvexGame::freeAll() {
    release(wp);
    release(sp);
    release(kestroromp);
    release(chrramp);
    release(bbramp);
    release(noise_bufp);
    release(chr_to_i8_bufp);
    release(result_bufp);
    release(highscore_flagsp);
    highscore_flags = nullptr;
    // Only an array from alloc goes back to the allocator; one made by setList came from calloc.
    if (kestrorom_filename_ptrs && my_malloc_current && !owns_list) my_malloc_current->free(kestrorom_filename_ptrs);
    if (kestrorom_filename_strbuf && my_malloc_current) my_malloc_current->free(kestrorom_filename_strbuf);
    kestrorom_filename_ptrs = nullptr;
    kestrorom_filename_strbuf = nullptr;
    kestrorom_count = 0;
}

s32 RuvexGame::init(s32 g, MY_MALLOC_FUNCS* allocator, s32 p) {
    if (!ruvex_arc) {
        OSReport("ruvex.arc がまだマウントされていないので待っています\n");
        while (ruvex_arc_mounting) VIWaitForRetrace();
    }
    // The assignment below puts the default core calls back, so calls installed beforehand are
    // carried across it. freeList comes first because the assignment would lose an array it owns.
    const RuvexCoreCalls calls = core;
    freeList();
    *this = RuvexGame();  // turbo_counter is static and keeps its count
    core = calls;
    my_malloc_current = allocator;
    // A visitor from another town plays on a record of its own that is never
    // stored, so no resident's record is changed.
    player_no = (p >= 0 && p <= 3) ? (s8)p : -1;
    // The sign of g picks the source: 0 starts the first disc game with the picker allowed, a
    // positive number is the n-th file of the list, and a negative one a host folder game, -3
    // becoming game_no 3. The index set here is provisional, as selectGame sets it anew.
    filer_mode_enable = g == 0;
    kestrorom_idx_loaded = -1;
    if (g == 0) {
        game_no = 0;
        kestrorom_idx = 1;
    } else if (g > 0) {
        game_no = (u8)g;
        kestrorom_idx = game_no + 1;
    } else {
        kestrorom_memcard = 1;
        game_no = (u8)-g;
    }
    // The resource names below, such as "noise.bin.szs" and "GAME", are relative to this folder.
    ZKRChangeDirectory("/RUVEX/");
    struct Buf {
        u8** field;
        u32 size;
        const char* type;
        const char* label;
    } bufs[] = {
        {&chr_to_i8_bufp, RUVEX_CHR_TO_I8_SIZE, "u8", "CHR_TO_I8_BUF_SIZE"},
        {&kestroromp, RUVEX_ROM_BUFFER_SIZE, "u8",
         "KS_KESTRO_KESTROFILE_HEADER_SIZE + KS_KESTRO_PRGROM_SIZE + KS_KESTRO_CHRROM_SIZE"},
        {&wp, RUVEX_WORK_OBJ_SIZE, "ksKestroCommonWorkObj", "sizeof(ksKestroCommonWorkObj)"},
        {&sp, RUVEX_STATE_OBJ_SIZE, "ksKestroStateObj", "sizeof(ksKestroStateObj)"},
        {&chrramp, RUVEX_CHRRAM_SIZE, "u8", "KS_KESTRO_CHRRAM_SIZE"},
        {&bbramp, RUVEX_BBRAM_SIZE, "u8", "KS_KESTRO_BBRAM_SIZE"},
        {&noise_bufp, RUVEX_NOISE_SIZE, "u8", "KS_KESTRO_NOISE_DATA_SIZE"},
        {&result_bufp, RUVEX_RESULT_SIZE, "u8", "KS_KESTRO_DRAW_RESULT_BUF_SIZE"},
    };
    for (Buf& b : bufs) {
        *b.field = static_cast<u8*>(alloc(b.size, b.type, b.label));
        // One missing buffer fails the start, and those already taken are given back.
        if (!*b.field) {
            freeAll();
            return (s32)0xFFFFFFFF;
        }
    }
    // threadExec copies the core's work RAM to the start of the state object through this pointer.
    wram_mirror = sp;
    {
        const struct {
            const char* name;
            u8* p;
        } used[] = {{"wp", wp}, {"sp", sp}, {"kestroromp", kestroromp}, {"chrramp", chrramp}, {"bbramp", bbramp},
                    {"noise_bufp", noise_bufp}, {"chr_to_i8_bufp", chr_to_i8_bufp}, {"result_bufp", result_bufp}};
        OSReport("buffer used:\n");
        f32 total = 0.0f;
        for (const auto& u : used) {
            const f32 kb = (f32)my_malloc_current->getmemblocksize(u.p) / 1024.0f;
            total += kb;
            OSReport("%-14s=%8.3fKB\n", u.name, kb);
        }
        const f32 minimum = ((f32)my_malloc_current->getmemblocksize(wp) + (f32)my_malloc_current->getmemblocksize(sp) +
                             (f32)my_malloc_current->getmemblocksize(noise_bufp) +
                             (f32)my_malloc_current->getmemblocksize(result_bufp)) / 1024.0f;
        OSReport("total          %8.3fKB.\nif chrrom-type, and no bbram, minimum total size: %8.3fKB + kestrorom size "
                 "max + (kestrorom chr size max * 4) bytes.\n",
                 total, minimum);
    }
    // A result of 0 bytes is a failed read.
    if (ZKRReadResource(noise_bufp, RUVEX_NOISE_SIZE, "noise.bin.szs", ZKRExpandSwitch_DECOMPRESS) == 0) {
        freeAll();
        return (s32)0xFFFFFFFF;
    }
    if (!kestrorom_memcard) {
        kestrorom_count = 0;
        // The first pass only measures; its count and length size the two buffers that the second
        // pass fills.
        const u32 length = entryList("GAME", nullptr);
        const s32 count = kestrorom_count;
        // Zeroed again because the second pass uses it as its write index.
        kestrorom_count = 0;
        kestrorom_filename_ptrs = static_cast<const char**>(alloc(count * sizeof(char*), "u8 *", "kestrorom_count * sizeof(u8*)"));
        kestrorom_filename_strbuf = static_cast<char*>(alloc(length, "char", "length"));
        if (!kestrorom_filename_ptrs || !kestrorom_filename_strbuf) {
            freeAll();
            return (s32)0xFFFFFFFF;
        }
        entryList("GAME", kestrorom_filename_strbuf);
        if (kestrorom_count != count) kestrorom_count = count < kestrorom_count ? count : kestrorom_count;
    }
    // Nothing is loaded yet, so a game number beyond the list fails here instead of wrapping
    // round.
    if (selectGame() != 0) {
        freeAll();
        return (s32)0xFFFFFFFF;
    }
    // Display modes change only after everything above has succeeded, so a failed start leaves
    // them as they were.
    ZC_ZUTProcBar_setVisible(ZC_ZUTProcBar_getManager(), 0);
    lowreso = 1;
    ZW_SetRuvexMode(1);
    ZW_SetLowResoMode(1);
    return 0;
}

s32 RuvexGame::romLoadCheck() {
    // Markers are passed first, so romLoad is not handed a folder entry.
    if (skipMarkers() != 0) return -1;
    // Loads only when the selection has changed. A failed load leaves -1, so the next call tries
    // again.
    if (kestrorom_idx != kestrorom_idx_loaded) kestrorom_idx_loaded = romLoad() == 0 ? kestrorom_idx : -1;
    return kestrorom_idx_loaded;
}

u8* RuvexGame::reloadRom(u32 index, u32* size) {
    // The index counts every list entry, markers included, and a marker or a number out of range
    // gives null.
    if (!kestroromp || kestrorom_memcard || !kestrorom_filename_ptrs || index >= (u32)kestrorom_count ||
        kestrorom_filename_ptrs[index][0] == ':')
        return nullptr;
    memset(kestroromp, 0, RUVEX_ROM_BUFFER_SIZE);
    // Updates image_size as well, so romLoad notices an entry that read as 0 bytes even though the
    // buffer is still returned.
    image_size = ZKRReadResource(kestroromp, RUVEX_ROM_BUFFER_SIZE, kestrorom_filename_ptrs[index],
                                 ZKRExpandSwitch_DECOMPRESS);
    if (size) *size = image_size;
    return kestroromp;
}

s32 RuvexGame::romLoad() {
    if (!kestroromp) return -1;
    const u32 c = RUVEX_ROM_BUFFER_SIZE;
    kestroinfo_init();
    OSReport("kestrorom_buffer_size=%d\n", (int)c);
    // The whole buffer is cleared, so no bytes of an earlier, longer image remain behind the new
    // one.
    memset(kestroromp, 0, c);
    if (kestrorom_memcard) {
        OSReport("ゲームイメージをメモリーカードから読み込みます\n");
        char name[256];
        // Host folder games count from 1 in game_no and from 0 in the folder's sorted list.
        const s32 r = pc_kestro_rom_load(kestroromp, c, game_no - 1, &image_size, name, sizeof(name));
        if (r != 0) {
            OSReport("ゲーム読み込みに失敗しました [%d]\n", r);
            return -1;
        }
        OSReport("ゲームイメージをメモリーカードから読み込みました\n");
        // No record yet: its size depends on the tags, which are read further down.
        save_recordp = nullptr;
        memset(check_file_name, 0, sizeof(check_file_name));
        memset(save_file_name, 0, sizeof(save_file_name));
        // The names keep their last byte zero: at most 31 bytes of the card's name.
        memcpy(check_file_name, name, strnlen(name, 31));
        memcpy(save_file_name, name, strnlen(name, 31));
    } else {
        OSReport("%d:<%s>\n", kestrorom_idx, kestrorom_filename_ptrs[kestrorom_idx]);
        image_size = ZKRReadResource(kestroromp, c, kestrorom_filename_ptrs[kestrorom_idx], ZKRExpandSwitch_DECOMPRESS);
        if (image_size == 0) return -1;
        // A resident's record lies behind the header at player_no times the record size; player_no
        // -1 gets the scratch record.
        save_recordp = player_no >= 0 ? ruvex_hook_town_save() + RUVEX_SAVE_HEADER + player_no * RUVEX_RECORD_SIZE
                                      : scratch_record;
    }
    static const u8 end_only[4] = {'E', 'N', 'D', 0};
    // A host folder game starts with a tag list holding nothing but its end mark, while a disc
    // game selects a list by number.
    if (kestrorom_memcard)
        kestroinfo_tags_use(end_only, sizeof(end_only));
    else
        kestroinfo_tags_set(game_no - 1);
    kestroinfo_data_set(kestroromp, image_size);
    kestroinfo_targets = {bbramp, sp, RUVEX_RECORD_SIZE - 8, reload_rom};
    tcs_bad = ics_bad = 0;
    u32 largest = 0;
    // This first pass has no record; it yields the largest extent and the checksum results, so a
    // bad image is turned down before a save record is touched.
    kestroinfo_tag_process1(nullptr, 0, &largest);
    if (tcs_bad || ics_bad) {
        if (tcs_bad) OSReport("\x1b[43;30mタグチェックサムが違います\x1b[m\n");
        if (ics_bad) OSReport("\x1b[43;30mイメージチェックサムが違います\x1b[m\n");
        return -1;
    }
    // A "ROM" tag whose entry could not be read left an empty buffer.
    if (image_size == 0) return -1;
    if (kestrorom_memcard && player_no >= 0) {
        save_idp = ruvex_card_save_id;
        // The record size follows from the tags, and the save holds four records: largest = 100
        // gives 111 bytes each and (111 + 16) * 4 = 508 in all.
        record_size = largest + 11;
        save_size = (record_size + 16) * 4;
        // Must come before the memset, which would otherwise run past the fixed ruvexCardSave
        // buffer.
        if (save_size > RUVEX_CARD_SAVE_SIZE) return -1;
        save_headerp = ruvexCardSave;
        save_recordp = ruvexCardSave + RUVEX_SAVE_HEADER + player_no * record_size;
        memset(ruvexCardSave, 0, save_size);
        // The targets set earlier carried the town record's size, so they are set again with this
        // game's own.
        kestroinfo_targets = {bbramp, sp, record_size - 8, reload_rom};
        ruvex_common_save_initial();
    }
    // The second pass works with the real record, now that its place and size are settled.
    if (save_recordp) kestroinfo_tag_process1(save_recordp, 1, nullptr);
    // The number of slots depends on the game, so the previous game's flags go first.
    release(highscore_flagsp);
    const u32 slots = kestroinfo_get_highscore_num();
    // At least one byte is requested, so a game without high scores does not fail on an empty
    // allocation.
    highscore_flagsp = static_cast<u8*>(alloc(slots ? slots : 1, "u8", "highscore_num"));
    if (!highscore_flagsp) return -1;
    highscore_setup_flags(highscore_flagsp);
    kestroinfo_tag_process2();
    // The bridge gets the whole buffer, which holds zeros past the image: an
    // image shorter than its header says still loads by the header's
    // sizes. A cartridge the core refuses fails the load rather than
    // showing a blank picture.
    if (pc_tarvik_init(kestroromp, RUVEX_ROM_BUFFER_SIZE) != 0) {
        OSReport("kestro: the cartridge cannot run\n");
        return -1;
    }
    // Copies the smaller of the two sizes, as the core's RAM and bbramp may differ in length. It
    // follows pc_tarvik_init, and cleanup copies the other way before pc_tarvik_cleanup.
    if (emuPrgRAM && bbramp) memcpy(emuPrgRAM, bbramp, emuPrgRAMsize < RUVEX_BBRAM_SIZE ? emuPrgRAMsize : RUVEX_BBRAM_SIZE);
    // Fills only the work RAM part of the state object; the reset values are written separately
    // below.
    memset(sp, 0xFF, RUVEX_WRAM_SIZE);
    u32 placed[3];
    pc_tarvik_reset_info(&placed[0], &placed[1], &placed[2]);
    // Copied as bytes, so the place inside sp needs no particular alignment.
    memcpy(sp + RUVEX_STATE_RESET, placed, sizeof placed);
    u32 pc, prg_size, chr_size;
    memcpy(&pc, sp + RUVEX_STATE_RESET, 4);
    memcpy(&prg_size, sp + RUVEX_STATE_RESET + 4, 4);
    memcpy(&chr_size, sp + RUVEX_STATE_RESET + 8, 4);
    OSReport("ksKestroReset() OK PC=%x, prg_size = 0x%x, chr_size = 0x%x\n", pc, prg_size, chr_size);
    kestrorom_idx_loaded = kestrorom_idx;
    return 0;
}

void RuvexGame::frame() {
    // Sampling comes first, because keyConvert and everything after it read this frame's buttons.
    nohbxInput();
    keyConvert();
    const bool developer = ruvex_hook_developer_keys();
    const u32 held = InputButton[0], trig = InputTrigger[0];
    // These combinations are ignored while the picker is up. In developer mode L+R also makes
    // runFrames pause, so the settings change while the game stands still.
    if ((held & (RUVEX_PAD_L | RUVEX_PAD_R)) == (RUVEX_PAD_L | RUVEX_PAD_R) && !filer_mode && !filer_demo_mode) {
        // Tested on the trigger, so holding Start updates the high score once per press.
        if ((trig & RUVEX_PAD_START) && save_recordp) kestroinfo_update_highscore(save_recordp, 1);
        if (developer) {
            if (trig & RUVEX_PAD_LEFT) {
                obj_limit_off = !obj_limit_off;
                ZW_ZUTReport(30, 46, 30, "OBJ 9'S OVER %s", obj_limit_off ? "DISABLED" : "ENABLED");
            }
            if (trig & RUVEX_PAD_RIGHT) lowreso = !lowreso;
            if (trig & RUVEX_PAD_A) rapid_mode_a = !rapid_mode_a;
            if (trig & RUVEX_PAD_B) rapid_mode_b = !rapid_mode_b;
        }
    }
    runFrames(developer, ZUTGamePad::getPadSStick(ZUTGamePad::EPadPort(0)).mPosX);
    // Drawn after the emulated frames so that the picker covers the game's picture. The demo moves
    // the selection by itself, so the cursor is read only in filer_mode.
    if (filer_mode || filer_demo_mode) {
        ZW_SetLowResoMode(0);
        pickerShade();
        pickerTexts();
        if (filer_mode) pickerCursor();
    } else {
        ZW_SetLowResoMode(lowreso);
    }
    ZW_SetRuvexMode(1);
    // The process bar is toggled from the fourth controller, and only in a run started with game
    // 0.
    if (filer_mode_enable && (InputTrigger[3] & RUVEX_PAD_L)) {
        proc_bar_shown = !proc_bar_shown;
        ZC_ZUTProcBar_setVisible(ZC_ZUTProcBar_getManager(), proc_bar_shown);
    }
    // Runs after pickerCursor, and its R toggle shows its effect in the next frame's drawing.
    pickerButtons();
    if (save_recordp && kestrorom_idx_loaded != -1) kestroinfo_update_highscore(save_recordp, 0);
}

s32 RuvexGame::cleanup() {
    s32 result = 0;
    // Has to happen before pc_tarvik_cleanup, while the core's RAM can still be read.
    if (emuPrgRAM && bbramp) memcpy(bbramp, emuPrgRAM, emuPrgRAMsize < RUVEX_BBRAM_SIZE ? emuPrgRAMsize : RUVEX_BBRAM_SIZE);
    pc_tarvik_cleanup();
    // Only a resident's disc game is stored here: visitors, host folder games and runs without a
    // loaded ROM are passed over.
    if (kestrorom_idx_loaded != -1 && !ruvex_hook_saving_game_image() && save_recordp && player_no >= 0 && !kestrorom_memcard) {
        OSReport("kestrorom_memcard = %d kestrorom_idx = %d\n", kestrorom_memcard, kestrorom_idx);
        kestroinfo_tag_process3(save_recordp);
        u8* const town_save = ruvex_hook_town_save();
        // A failed check leaves ruvex_save_data_setup uncalled and makes the method return 1.
        if (ruvex_save_data_check(town_save, player_no, ruvex_town_save_id) != 0) {
            OSReport("\x1b[41;37m共通セーブ領域が壊れているのでセーブしません\x1b[m\n");
            result = 1;
        } else {
            ruvex_save_data_setup(town_save, RUVEX_RECORD_SIZE, ruvex_town_save_id);
        }
    }
    if (noise_bufp) EmuSound_Exit();
    // The allocator is forgotten only after this, since release does nothing without it.
    freeAll();
    my_malloc_current = nullptr;
    ZW_SetLowResoMode(0);
    ZW_SetRuvexMode(0);
    return result;
}

// ---------------------------------------------------------------- entry points

void ruvex_mount_archive(void) {
    // A second call does nothing once the archive is mounted or while a mount is under way.
    if (ruvex_arc || ruvex_arc_mounting) return;
    // Raised around the mount so that init and ruvex_get_rvd_titles can wait for it to finish.
    ruvex_arc_mounting = 1;
    ruvex_arc = ZC__ZKRMountArchive("/ruvex.arc", 2, ZKRHeap::getSystemHeap(), 1);
    ruvex_arc_mounting = 0;
    if (!ruvex_arc) printf("[RUVEX] ruvex.arc mount failed — Kestro games unavailable\n");
}

s32 ruvex_mount_archive_end_check(void) { return 1; }

s32 ruvex_init(s32 game_no, MY_MALLOC_FUNCS* funcs, s32 player_no, MY_MALLOC_FUNCS*) {
    return ruvexCommon.init(game_no, funcs, player_no);
}
s32 ruvex_rom_load_check(void) { return ruvexCommon.romLoadCheck(); }
void ruvex_1frame(void) { ruvexCommon.frame(); }
s32 ruvex_cleanup(void) { return ruvexCommon.cleanup(); }
s32 ruvex_getErrorChan(void) { return ruvex_hook_land_slot(); }
void ruvex_setCallback_getSaveChan(s32 (*callback)(s32*, s32*)) { ruvex_get_save_chan_callback = callback; }

s32 ruvex_get_rvd_titles(s32* count, char* destination, s32 capacity) {
    while (!ruvex_arc && ruvex_arc_mounting) VIWaitForRetrace();
    // The stored count may exceed the titles written when the destination is small; the function
    // returns 1 either way.
    memcard_game_list(count, destination, capacity);
    return 1;
}
