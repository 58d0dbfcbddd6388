// The game's wrappers over the framework: set-up for the game, the game's
// archives in ARAM, resources by number, frames, the video mode, pads at a
// limited rate, the boot's memory archives and the system-heap calls.
#include "Kervane/kervwrap.h"

#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <unistd.h>
#include <new>

#include "Kervane/ZCWrap.h"
#include "Kervane/ZKernel/ZFWDisplay.h"
#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRAramArchive.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRArchive.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRMemArchive.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/kervwrap_hooks.h"
#include "pc_disc.h"
#include "pc_frame_file.h"
#include "pc_gfx.h"
#include "sdk/dvd.h"
#include "sdk/gx_frame.h"
#include "sdk/os.h"
#include "sdk/vi.h"

// ---- state

const char* const aram_resName[ZW_ARAM_RESOURCE_COUNT] = {
    // first archive
    "fgdata.bin", "pallet_boy.bin", "tex_boy.bin", "face_boy.bin",
    // second archive
    "fgnpcdata.bin", "my_original.bin", "needlework.bin", "player_room_floor.bin", "player_room_wall.bin",
    "npc_name_str_table.bin", "d_obj_npc_stock_sch.bin", "d_obj_npc_stock_scl.bin", "title.bti",
    "mura_spring.bti", "mura_spring.bti", "mura_spring.bti", "mura_spring.bti", "b_letter1.bti", "b_design1.bti",
    "odekake.bti", "omake.bti",
    "boy1.bti", "boy2.bti", "boy3.bti", "boy4.bti", "boy5.bti", "boy6.bti", "boy7.bti", "boy8.bti",
    "girl1.bti", "girl2.bti", "girl3.bti", "girl4.bti", "girl5.bti", "girl6.bti", "girl7.bti", "girl8.bti",
    "eki1.bti", "eki1_2.bti", "eki1_3.bti", "eki1_4.bti", "eki1_5.bti",
    "eki2.bti", "eki2_2.bti", "eki2_3.bti", "eki2_4.bti", "eki2_5.bti",
    "eki3.bti", "eki3_2.bti", "eki3_3.bti", "eki3_4.bti", "eki3_5.bti",
    "present1.bti", "present2.bti", "kestro.bti",
    "letter1.bti", "letter2.bti", "letter3.bti", "letter4.bti", "letter5.bti",
    "design1.bti", "design2.bti", "design3.bti", "design4.bti", "design5.bti",
    "d_bg_island_sch.bin", "scnappli.bin", "animal_param.bin",
    // message archive
    "msg.bin", "msg_color.bmc",
    // script archive
    "mail.bin", "maila.bin", "mailb.bin", "mailc.bin", "ps.bin", "psz.bin", "select.bin", "string.bin",
    "superz.bin", "super.bin",
};

ZKRAramArchive* vinery_arc_aram_p;
ZKRAramArchive* vinery_arc_aram2_p;
ZKRAramArchive* vinery_arc_aram_msg_p;
ZKRAramArchive* vinery_arc_aram_script_p;

// This is a copy, so changing it leaves the SDK's own mode as it is. ZW_Init passes its address to
// the framework; ZW_UpdateVideoMode later picks among the SDK's modes and does not come back to
// this one.
GXRenderModeObj customized_GXNtsc480IntDf = GXNtsc480IntDf;

u8 FrameDrawing;
u8 video_progressive;
u8 video_lowreso;
u8 video_ruvex;
u8 video_pan_enable;
u16 video_pan_x, video_pan_y, video_pan_width, video_pan_height;
// ZW_setClearColor compares and changes only the first three bytes; the fourth keeps the 0 that
// ZW_Init gives it and goes along as the alpha.
u8 clear_color[4];
// Zero means that no read has happened yet, which lets the first ZW_ZUTGamePad_read through
// whatever the clock says.
OSTime last_pad_read;
ZWHbyTargets hby_targets;
ZUTGamePad gamePad[4];

namespace {

u32 SystemHeapSize;
// One block of the system heap, handed to MallocInit by ZW_Init2. Null means not made yet; the
// length is set and cleared together with it.
void* gameheap_base;
u32 gameheap_len;
void* jc_sysConsole;
void* jc_gport;
void* jc_fader;

// The handheld-transfer archive's image and what was found in it.
void* hby_archive;
void* hby_loader;
u32 hby_loader_size;
void* hby_program;
u32 hby_program_size;

void* picture_archive;
void* picture_data;

// 16 ms of OS time: 16 x the bus clock (4 x the timer clock) / 4000.
constexpr OSTime kPadReadInterval = 16 * (OS_TIMER_CLOCK * 4) / 4000;

// The framework's system-heap group of the blocks allocated next.
void set_group(u8 group) { ZC_ZKRExpHeap_changeGroupID(ZC_ZFWSystem_getSystemHeap(), group); }

// Error reports of the boot archives: white on red, one line.
__attribute__((format(printf, 1, 2))) void report_red(const char* format, ...) {
    // Colours only on a terminal: into a file they would be stray bytes.
    const bool colour = isatty(fileno(stdout)) != 0;
    va_list args;
    va_start(args, format);
    if (colour) std::fputs("\x1b[41;37m", stdout);
    std::vprintf(format, args);
    std::fputs(colour ? "\n\x1b[m" : "\n", stdout);
    va_end(args);
    // Flushed at once, so that the report is out even if the program stops soon afterwards.
    std::fflush(stdout);
}

// Accepts null, so callers can pass an unmounted slot or the result of archive_of directly.
bool is_mounted(const ZKRAramArchive* archive) { return archive != nullptr && archive->isMounted(); }

// Mounts a disc file as a fixed ARAM archive. Null (nothing left behind)
// when the archive cannot be made or mounted.
ZKRAramArchive* mount_aram(const char* path) {
    void* archive = ZC_ZKRAramArchive_new();
    if (archive == nullptr) return nullptr;
    // Failure leaves the caller to choose: the first and second archives may be missing, while the
    // message and script archives end in OSDVDFatalError.
    if (!ZC__ZKRMountFixedAramArchive(archive, path)) {
        ZC_ZKRAramArchive_delete(archive);
        // The player is told which file, and that the disc looks damaged.
        pc_disc_report_unreadable(path);
        return nullptr;
    }
    return static_cast<ZKRAramArchive*>(archive);
}

// Takes the pointer by reference so that the global itself becomes null. A second call then
// returns at once, is_mounted reports false, and a later set-up stage can mount the archive again.
void unmount_aram(ZKRAramArchive*& archive) {
    if (archive == nullptr) return;
    if (archive->isMounted()) ZC__ZKRUnmountFixedAramArchive(archive);
    ZC_ZKRAramArchive_delete(archive);
    archive = nullptr;
}

// The archive that holds a resource number; null outside the table.
ZKRAramArchive* archive_of(s32 number) {
    // The ends are exclusive and tested in rising order, so the first match decides: 3 is in the
    // first archive, 4 and 67 in the second, 68 in the message archive, 79 in the script archive,
    // and 80 gives null. Callers index aram_resName only after this check has passed.
    if (number < 0 || number >= ZW_ARAM_RESOURCE_COUNT) return nullptr;
    if (number < ZW_ARAM_FIRST_END) return vinery_arc_aram_p;
    if (number < ZW_ARAM_SECOND_END) return vinery_arc_aram2_p;
    if (number < ZW_ARAM_MSG_END) return vinery_arc_aram_msg_p;
    return vinery_arc_aram_script_p;
}

// Loads a packed archive file whole and expanded, takes it off the
// framework's resource list and mounts it as a fixed memory archive long
// enough to find two files in it. The image stays loaded; null when it could
// not be loaded or mounted (a mounted-then-failed image is freed).
void* load_memory_archive(const char* file, const char* load_error, const char* path0, void** out0, u32* size0,
                          const char* path1, void** out1, u32* size1) {
    void* data = ZC__ZKRDvdToMainRam_byName(file, nullptr, ZKRExpandSwitch_DECOMPRESS);
    if (data == nullptr) {
        // load_error is used as the format itself, so it must hold exactly one %s, which takes the
        // file name.
        report_red(load_error, file);
        return nullptr;
    }
    ZC__ZKRDetachResource(data);
    ZKRMemArchive* archive = new (std::nothrow) ZKRMemArchive();
    // ZW_LoadedFileToArchve prints its own report when the mount fails; a failed allocation of the
    // archive object skips it. Deleting a null archive does nothing, so both cases share this way
    // out, and the out parameters stay untouched.
    if (archive == nullptr || !ZW_LoadedFileToArchve(archive, data)) {
        delete archive;
        ZC_ZKRHeap_free(nullptr, data);
        return nullptr;
    }
    // The lookup goes by path through the framework and not through this object, so it has to come
    // before unmountFixed. A file that is not found gives a null address and size 0, but the image
    // is still returned as loaded.
    ZW_Get_ArchveInfo(path0, out0, size0);
    if (path1 != nullptr) ZW_Get_ArchveInfo(path1, out1, size1);
    // The mount was made with ZKRMEMBREAK_FLAG_KEEP, so only the archive object goes away here;
    // the addresses just found are still handed out by the getters below.
    archive->unmountFixed();
    delete archive;
    return data;
}

}  // namespace

// ---- set-up and shutdown

void ZW_Init(void) {
    const uintptr_t arena_lo = reinterpret_cast<uintptr_t>(OSGetArenaLo());
    const uintptr_t arena_hi = reinterpret_cast<uintptr_t>(OSGetArenaHi());
    // Leaves 0x1D0 bytes of the arena outside the heap: an arena of 0x1000000 bytes gives a heap
    // of 0xFFFE30. The arena is measured before ZC_ZFWSystem_init, since the size has to be set by
    // then.
    SystemHeapSize = static_cast<u32>(arena_hi - arena_lo) - 0xD0 - 0x100;

    ZC_ZFWSystem_setMaxStdHeap(1);
    ZC_ZFWSystem_setSysHeapSize(SystemHeapSize);
    ZC_ZFWSystem_setFifoBufSize(0x10001);
    // The sound share comes from the game and must be final by now. The graphics share is the
    // fixed 0xB09960 below, so a change in the sound size changes the reported total and not the
    // graphics share.
    const u32 sound_aram_size = kervwrap_hook_sound_aram_size();
    ZC_ZFWSystem_setAramAudioBufSize(sound_aram_size);
    ZC_ZFWSystem_setAramGraphBufSize(0xB09960);
    OSReport("soundAramSize=%08x graphAramSize=%08x totalAramSize=%08x\n", sound_aram_size, 0xB09960u,
             sound_aram_size + 0xB09960u);
    ZFWSystem::setRenderMode(&customized_GXNtsc480IntDf);
    ZC_ZFWSystem_init();

    // The system heap can be asked for only after ZC_ZFWSystem_init; the ARAM transfer buffer, the
    // display and the later set-up stages all build on it.
    void* system_heap = ZC_ZFWSystem_getSystemHeap();
    ZKRSetAramTransferBuffer(nullptr, 0x1000, static_cast<ZKRHeap*>(system_heap));
    // The group number marks the set-up stage a block belongs to: 1 for the rest of ZW_Init, 2 for
    // what is allocated after it, 3 during ZW_Init2 and 4 from its end on. Moving an allocation
    // across one of these calls changes its group.
    set_group(1);

    jc_sysConsole = ZC_ZFWSystem_getSystemConsole();
    ZC_ZUTConsole_setOutput(jc_sysConsole, 3);
    ZC_ZUTConsole_setPosition(jc_sysConsole, 32, 42);
    ZC_ZUTConsole_print(jc_sysConsole, "ZC_ZUTConsole START\n");
    ZC_ZUTConsole_print_f(jc_sysConsole, "Initial Arena = %x-%x\n", static_cast<u32>(arena_lo),
                          static_cast<u32>(arena_hi));
    // These two bounds are constants in the code, unlike the initial arena above, which was read
    // at run time.
    ZC_ZUTConsole_print_f(jc_sysConsole, "    Fix Arena = %x-%x\n", 0x8029C000u, 0x817FFBC0u);
    ZC_ZUTConsole_print_f(jc_sysConsole,
                          "FontEnc %x Lang %x SoundMode %x\nProgMode %x ConsType %x\nSimMem %x PhyMem %x ResetCode %x\n",
                          OSGetFontEncode(), OSGetLanguage(), OSGetSoundMode(), OSGetProgressiveMode(),
                          OSGetConsoleType(), OSGetConsoleSimulatedMemSize(), OSGetPhysicalMemSize(),
                          OSGetResetCode());
    ZC_ZUTConsole_print_f(jc_sysConsole, "DTVStatus %x ProgressiveMode %x EuRGB60Mode %x\n", VIGetDTVStatus(),
                          OSGetProgressiveMode(), OSGetEuRgb60Mode());
    const OSTime now = OSGetTime();
    OSCalendarTime td;
    OSTicksToCalendarTime(now, &td);
    ZC_ZUTConsole_print_f(jc_sysConsole, "%04d-%02d-%02d %02d:%02d:%02d'%03d''%03d(%016llx)\n", td.year, td.mon,
                          td.mday, td.hour, td.min, td.sec, td.msec, td.usec, static_cast<unsigned long long>(now));

    void* display = ZC_ZFWDisplay_createManager_0(system_heap, 2, 1);
    void* bars = ZC_ZUTProcBar_getManager();
    ZC_ZUTProcBar_setVisible(bars, 0);
    ZC_ZUTProcBar_setVisibleHeapBar(bars, 0);
    jc_gport = ZC_Z2DOrthoGraph_new();
    void* video = ZC_ZUTVideo_getManager();
    const GXColor black = {0, 0, 0, 0};
    // The fader has to cover the whole picture, so it takes the size from the video manager;
    // without a manager it falls back to 640 x 480.
    const s32 width = video != nullptr ? ZC_ZUTVideo_getFbWidth(video) : 640;
    const s32 height = video != nullptr ? ZC_ZUTVideo_getEfbHeight(video) : 480;
    jc_fader = ZC_ZUTFader_new(0, 0, width, height, &black);
    ZC_ZFWDisplay_setFader(display, jc_fader);
    // The stored colour and the display's colour must start out equal. ZW_setClearColor skips a
    // colour that matches the stored one, so a first request for black returns 0 and relies on the
    // display being black already.
    clear_color[0] = clear_color[1] = clear_color[2] = clear_color[3] = 0;
    ZC_ZFWDisplay_setClearColor(display, 0);
    ZC_ZFWDisplay_setGamma(display, 0);

    // ZW_SetVideoPan only records the rectangle and turns panning on; the direct VIConfigurePan
    // call is what applies it. The recorded values start at zero, so this call does not stop at
    // the function's equality test.
    ZW_SetVideoPan(20, 6, 598, 464);
    VIConfigurePan(20, 6, 598, 464);
    set_group(2);
}

void ReportDiskID(void) {
    const DVDDiskID* id = DVDGetCurrentDiskID();
    if (id == nullptr) return;
    // The precisions 4 and 2 bound the reads, because the name and company fields of a disc ID are
    // fixed-length characters without a terminator. The version is printed twice, in hexadecimal
    // and in decimal.
    ZC_ZUTConsole_print_f(ZC_ZFWSystem_getSystemConsole(), "DiskID %.4s %.2s %d 0x%02x(%d)\n", id->gameName,
                          id->company, id->diskNumber, id->gameVersion, id->gameVersion);
}

void ZW_Init2(void) {
    set_group(3);
    ReportDiskID();
    // An archive that is already mounted is skipped, so a repeated call retries only what is
    // absent. Without this archive the game goes on, and resources 0 to 3 report address and size
    // 0.
    if (!is_mounted(vinery_arc_aram_p)) {
        std::printf("[PC] ZW_Init2: mounting vinery_1st.arc...\n");
        vinery_arc_aram_p = mount_aram("vinery_1st.arc");
        if (vinery_arc_aram_p != nullptr) {
            std::printf("[PC] ZW_Init2: vinery_1st.arc mounted successfully!\n");
        } else {
            std::printf("[PC] ZW_Init2: vinery_1st.arc mount FAILED (continuing anyway)\n");
        }
    }
    if (!is_mounted(vinery_arc_aram_script_p)) {
        vinery_arc_aram_script_p = mount_aram("vinery_1st_script.arc");
        if (vinery_arc_aram_script_p == nullptr) OSDVDFatalError();
    }

    // The rest of the system heap, less 32 KiB, becomes the console malloc
    // layer's game heap.
    void* system_heap = ZC_ZFWSystem_getSystemHeap();
    // Runs after the mounts above, so that they get their memory before the remainder is claimed.
    // The null test keeps a repeated call from making a second game heap.
    if (gameheap_base == nullptr && system_heap != nullptr) {
        // Signed on purpose, as the result can fall below zero: 0x500000 free bytes give a heap of
        // 0x4F8000, while 0x8000 or fewer give none and leave gameheap_base null.
        const s32 free_bytes = ZC_ZKRHeap_getFreeSize(system_heap) - 0x8000;
        if (free_bytes > 0) {
            gameheap_base = ZC_ZKRHeap_alloc(system_heap, static_cast<u32>(free_bytes), 32);
            if (gameheap_base != nullptr) {
                gameheap_len = static_cast<u32>(free_bytes);
                MallocInit(gameheap_base, gameheap_len);
            }
        }
    }
    set_group(4);
}

void ZW_Init3(void) {
    // A failed mount leaves the pointer null, so calling this again tries again. Until it
    // succeeds, resources 4 to 67 report address and size 0.
    if (is_mounted(vinery_arc_aram2_p)) return;
    std::printf("[PC] ZW_Init3: mounting vinery_2nd.arc...\n");
    vinery_arc_aram2_p = mount_aram("vinery_2nd.arc");
    if (vinery_arc_aram2_p != nullptr) {
        std::printf("[PC] ZW_Init3: vinery_2nd.arc mounted successfully!\n");
    } else {
        std::printf("[PC] ZW_Init3: vinery_2nd.arc mount FAILED (continuing anyway)\n");
    }
}

void ZW_Init4(void) {
    if (is_mounted(vinery_arc_aram_msg_p)) return;
    vinery_arc_aram_msg_p = mount_aram("vinery_msg.arc");
    if (vinery_arc_aram_msg_p == nullptr) OSDVDFatalError();
}

void ZW_Cleanup(void) {
    // The malloc layer lives inside the gameheap_base block, so it is shut down before that block
    // goes back to the system heap.
    MallocCleanup();
    if (gameheap_base != nullptr) {
        ZC_ZKRHeap_free(ZC_ZFWSystem_getSystemHeap(), gameheap_base);
        gameheap_base = nullptr;
        gameheap_len = 0;
    }
    unmount_aram(vinery_arc_aram_p);
    unmount_aram(vinery_arc_aram2_p);
    unmount_aram(vinery_arc_aram_msg_p);
    unmount_aram(vinery_arc_aram_script_p);
    // The display was given jc_fader in ZW_Init, so it is destroyed before the fader it refers to.
    ZC_ZFWDisplay_destroyManager();
    ZC_ZUTFader_delete(jc_fader);
    jc_fader = nullptr;
    ZC_Z2DOrthoGraph_delete(jc_gport);
    jc_gport = nullptr;
}

// ---- frames and video

void ZW_BeginFrame(void) {
    // The display's own frame cycle, which hands its clear colour to GX for
    // the copy that clears the next frame, does not run in this system: the
    // frame takes the colour here, so that what the game set (the sky of a
    // play scene) is the frame's background.
    if (const ZFWDisplay* display = ZFWDisplay::getManager()) {
        const ZUtility::TColor c = display->getClearColor();
        GXSetCopyClear(GXColor{c.r, c.g, c.b, c.a}, display->getClearZ());
    }
    // Begins only after the copy clear has been set, so that this frame already gets the game's
    // colour and depth.
    pc_gx_begin_frame();
    pc_frame_file_game_frame();
    FrameDrawing = 1;
}

void ZW_EndFrame(void) {
    // The wait comes before the flag is cleared, so FrameDrawing still reads 1 for anything that
    // runs during the wait.
    VIWaitForRetrace();
    FrameDrawing = 0;
}

s32 ZW_setClearColor(u8 red, u8 green, u8 blue) {
    if (clear_color[0] == red && clear_color[1] == green && clear_color[2] == blue) return 0;
    clear_color[0] = red;
    clear_color[1] = green;
    clear_color[2] = blue;
    // Packed with red in the top byte and alpha in the lowest: red 0x12, green 0x34, blue 0x56 and
    // alpha 0 give 0x12345600.
    const u32 packed = static_cast<u32>(red) << 24 | static_cast<u32>(green) << 16 | static_cast<u32>(blue) << 8 |
                       clear_color[3];
    ZC_ZFWDisplay_setClearColor(ZC_ZFWDisplay_getManager(), packed);
    return 1;
}

namespace {

s32 set_video_flag(u8& flag, s32 on) {
    const s32 old = flag;
    // Any non-zero request becomes 1 before the comparison, so asking for 5 while the flag is 1
    // does not switch the mode again. The flag is stored first because ZW_UpdateVideoMode takes
    // its choice from the globals.
    const u8 value = on != 0 ? 1 : 0;
    if (flag != value) {
        flag = value;
        ZW_UpdateVideoMode();
    }
    return old;
}

}  // namespace

s32 ZW_SetProgressiveMode(s32 on) { return set_video_flag(video_progressive, on); }
s32 ZW_SetLowResoMode(s32 on) { return set_video_flag(video_lowreso, on); }
s32 ZW_SetRuvexMode(s32 on) { return set_video_flag(video_ruvex, on); }

// Derives the mode and its pan rectangle from the three flags together, so it can be called after
// any of them changes. It overwrites the pan values even while panning is off, including any given
// to ZW_SetVideoPan.
void ZW_UpdateVideoMode(void) {
    const GXRenderModeObj* mode;
    if (video_ruvex) {
        video_pan_x = 32;
        video_pan_y = 8;
        video_pan_width = 256;
        video_pan_height = 232;
        // Progressive wins over low resolution: with both set, the progressive mode is used. Low
        // resolution has no effect at all unless video_ruvex is set.
        if (video_lowreso && !video_progressive) {
            mode = &GXNtsc240Ds;
        } else {
            // The rectangle above is in lines of a 240-line picture. These modes need it in twice
            // as many lines, so y goes from 8 to 16 and the height from 232 to 464; x and width
            // stay the same.
            video_pan_y *= 2;
            video_pan_height *= 2;
            mode = video_progressive ? &GXNtsc240Prog : &GXNtsc240IntDf;
        }
    } else {
        video_pan_x = 20;
        video_pan_y = 6;
        video_pan_width = 598;
        video_pan_height = 464;
        mode = video_progressive ? &GXNtsc480Prog : &GXNtsc480IntDf;
    }
    // Waiting for the retrace puts the switch between two pictures instead of in the middle of
    // one.
    VIWaitForRetrace();
    void* video = ZC_ZUTVideo_getManager();
    if (video != nullptr) ZC_ZUTVideo_setRenderMode(video, mode);
    if (video_pan_enable) VIConfigurePan(video_pan_x, video_pan_y, video_pan_width, video_pan_height);
}

void ZW_SetVideoPan(u16 x, u16 y, u16 width, u16 height) {
    // An equal rectangle returns before video_pan_enable is touched, so panning stays off if it
    // was off. Nothing here reaches the video interface; the caller has to apply the rectangle.
    if (x == video_pan_x && y == video_pan_y && width == video_pan_width && height == video_pan_height) return;
    video_pan_enable = 1;
    video_pan_x = x;
    video_pan_y = y;
    video_pan_width = width;
    video_pan_height = height;
}

// ---- game pads

void ZW_ZUTGamePad_read(void) {
    const OSTime now = OSGetTime();
    const OSTime since = now - last_pad_read;
    // Skips only a gap from 0 up to just under 16 ms: 15 ms after the last read nothing happens,
    // at 16 ms the pads are read. A negative gap, after the clock was set back, reads at once
    // instead of blocking until the clock catches up.
    if (last_pad_read != 0 && since >= 0 && since < kPadReadInterval) return;
    ZC_ZUTGamePad_read();
    // Stores the time taken before the read, so the interval runs from start to start and does not
    // grow by the duration of the read.
    last_pad_read = now;
}

s8 ZW_ZUTGamepad_getErrorStatus(void) { return ZUTGamePad::getPortStatus(ZUTGamePad::EPort1); }

u32 ZW_ZUTGamepad_getButton(void) { return ZUTGamePad::getPadButton(ZUTGamePad::EPort1).mButton; }

// When ZW_ZUTGamePad_read returns early, the state of the previous read stays, so the same press
// can be seen by more than one call.
u32 ZW_ZUTGamepad_getTrigger(void) { return ZUTGamePad::getPadButton(ZUTGamePad::EPort1).mTrigger; }

f32 ZW_ZUTGamepad_getSubStickValue(void) { return ZUTGamePad::getPadSStick(ZUTGamePad::EPort1).mValue; }

s16 ZW_ZUTGamepad_getSubStickAngle(void) { return ZUTGamePad::getPadSStick(ZUTGamePad::EPort1).mAngle; }

// ---- resources by number

u32 ZW_GetAramAddress(s32 number) {
    ZKRAramArchive* archive = archive_of(number);
    if (!is_mounted(archive)) return 0;
    // The name decides, not the number: 13 to 16 all name "mura_spring.bti" and so give the same
    // address.
    return ZC_ZKRAramArchive_getAramAddress_byName(archive, ZW_ARAM_RESOURCE_TYPE, aram_resName[number]);
}

u32 ZW_GetResSizeFileNo(s32 number) {
    ZKRAramArchive* archive = archive_of(number);
    if (!is_mounted(archive)) return 0;
    // Takes the size from the archive's directory entry; the resource itself is not loaded. A name
    // without an entry gives 0.
    const SDIFileEntry* entry = static_cast<const SDIFileEntry*>(
        ZC__ZKRGetResourceEntry_byName(ZW_ARAM_RESOURCE_TYPE, aram_resName[number], archive));
    return entry != nullptr ? entry->getSize() : 0;
}

void _ZW_GetResourceAram(u32 aramAddress, u8* buffer, u32 length) {
    // An empty request ends here, so the framework's copy is never given a null buffer or a zero
    // length.
    if (buffer == nullptr || length == 0) return;
    ZKRAramToMainRam(aramAddress, buffer, length, ZKRExpandSwitch_NONDECOMPRESS);
}

// ---- archives of the boot

s32 ZW_LoadedFileToArchve(ZKRMemArchive* archive, void* data) {
    // A null archive, a null image and a refused mount all end in the same report and 0. The image
    // must outlive the mount, as the archive works on it in place.
    if (archive != nullptr && data != nullptr && archive->mountFixed(data, ZKRMEMBREAK_FLAG_KEEP)) return 1;
    report_red("ＨＢＹデータのマウントに失敗しました:%s %d", "kervwrap", 2211);
    return 0;
}

void ZW_Get_ArchveInfo(const char* path, void** address, u32* size) {
    void* resource = ZC__ZKRGetResource(path);
    // A missing file gives length -1, which the last line turns into 0. Both outputs are written
    // even then, so that no address or size of an earlier lookup is left in them.
    s32 length = resource != nullptr ? ZC__ZKRGetResourceSize(resource) : -1;
    if (resource == nullptr) report_red("ＨＢＹデータに指定したファイルがありませんでした:%s", path);
    if (address != nullptr) *address = resource;
    if (size != nullptr) *size = length > 0 ? static_cast<u32>(length) : 0;
}

void ZW_Load_HBY_archive_special(void) {
    hby_archive = load_memory_archive("hby_special.arc.szs", "常駐ＨＢＹファイルの読み込みに失敗しました:%s",
                                      "/hby_special/editor_ldr_JPN.bin", &hby_loader, &hby_loader_size,
                                      "/hby_special/editor_prg_JPN.bin", &hby_program, &hby_program_size);
    // A failed load does not write the out parameters, so they are cleared here; otherwise the
    // getters could still return values of an earlier load.
    if (hby_archive == nullptr) ZW_Unload_HBY_archive_special();
}

void ZW_Unload_HBY_archive_special(void) {
    // Only forgets the addresses and sizes; the memory of the image is not released here.
    hby_archive = nullptr;
    hby_loader = nullptr;
    hby_loader_size = 0;
    hby_program = nullptr;
    hby_program_size = 0;
}

void ZW_Load_picture_copy_archive(void) {
    // Needed only for the call: the size of the picture is not kept, and the getters give just its
    // address and that of the archive.
    u32 size = 0;
    picture_archive = load_memory_archive("picture_copy.arc.szs",
                                          "ＴＩＦＦの著作権表示用アーカイブファイルの読み込みに失敗しました:%s",
                                          "/picture_copy/picture_copy.bti", &picture_data, &size, nullptr, nullptr,
                                          nullptr);
    if (picture_archive == nullptr) ZW_Unload_picture_copy_archive();
}

void ZW_Unload_picture_copy_archive(void) {
    picture_archive = nullptr;
    picture_data = nullptr;
}

void* ZW_Get_picture_copy_data_p(void) { return picture_data; }
void* ZW_Get_picture_copy_archive_p(void) { return picture_archive; }
void* ZW_Get_HbyTarget_Special_archive_p(void) { return hby_archive; }
void* ZW_Get_HbyTarget_EditorLoader_data_p(void) { return hby_loader; }
u32 ZW_Get_HbyTarget_EditorLoader_size(void) { return hby_loader_size; }
void* ZW_Get_HbyTarget_EditorProg_data_p(void) { return hby_program; }
u32 ZW_Get_HbyTarget_EditorProg_size(void) { return hby_program_size; }
void* ZW_Get_HbyTargetNpcHead_InHbyArchiveFile0_data_p(void) { return hby_targets.npc_head; }
void* ZW_Get_HbyTargetNpcBody_InHbyArchiveFile0_data_p(void) { return hby_targets.npc_body; }
void* ZW_Get_HbyTargetNpcPal_InHbyArchiveFile0_data_p(void) { return hby_targets.npc_pal; }
void* ZW_Get_HbyTargetPlayerHead_InHbyArchiveFile0_data_p(void) { return hby_targets.player_head; }
void* ZW_Get_HbyTargetPlayerBody_InHbyArchiveFile0_data_p(void) { return hby_targets.player_body; }
void* ZW_Get_HbyTargetPlayerPal_InHbyArchiveFile0_data_p(void) { return hby_targets.player_pal; }
void* ZW_Get_HbyTargetClient_InHbyArchiveFile1234_data_p(void) { return hby_targets.client; }
u32 ZW_Get_HbyTargetClient_InHbyArchiveFile1234_size(void) { return hby_targets.client_size; }
void* ZW_Get_HbyTargetChild_InHbyArchiveFile1234_data_p(void) { return hby_targets.child; }
u32 ZW_Get_HbyTargetChild_InHbyArchiveFile1234_size(void) { return hby_targets.child_size; }
s32 ZW_Get_loaded_type_HbyProg(void) { return hby_targets.loaded_type; }

void ZW_Set_request_type_HbyProg(s32 type) {
    // Only records the request. loaded_type is a separate field and does not change here, so the
    // two can differ.
    if (type >= 0 && type <= 2) hby_targets.request_type = type;
}

// Both module buffers stay loaded in this system, so there is no spare one
// to lend the film for a photo read back from the SD card; it gets a buffer
// of its own instead: the stored picture (933,120 bytes at most) and, from
// the next 32-byte boundary behind it, the picture made a 640 x 480 texture
// with its 32-byte header.
namespace {
// Comes to 1,547,584 bytes: the picture, 614,400 bytes of texture at two bytes per pixel, the
// 32-byte header and 32 bytes of room for rounding up. There is one static buffer, so each use
// overwrites the last.
alignas(32) u8 sd_card_buffer[933120 + 32 + 640 * 480 * 2 + 32];
}

void* ZW_Get_SDCardBuffer_p(void) { return sd_card_buffer; }

// ---- memory and reports

void* ZW_Alloc(u32 size, s32 alignment) { return ZC_ZKRHeap_alloc(ZC_ZFWSystem_getSystemHeap(), size, alignment); }

s32 ZW_Resize(void* block, u32 size) { return ZC_ZKRHeap_resize(ZC_ZFWSystem_getSystemHeap(), block, size); }

void ZW_Free(void* block) {
    // Null is ignored here, before the heap is asked; any other block must come from the system
    // heap, as those of ZW_Alloc do.
    if (block != nullptr) ZC_ZKRHeap_free(ZC_ZFWSystem_getSystemHeap(), block);
}

s32 ZW_GetMemBlockSize(void* block) { return ZC_ZKRHeap_getSize(ZC_ZFWSystem_getSystemHeap(), block); }

void ZW_ZUTReport(s32 x, s32 y, s32 duration, const char* format, ...) {
    ZUTDbPrint* print = ZUTDbPrint::getManager();
    // Tested before formatting, so a hidden debug print costs almost nothing.
    if (print == nullptr || !print->isVisible() || format == nullptr) return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Measures the text as stored, because vsnprintf returns the length before cutting: 300
    // characters would return 300, while only 255 are in the buffer.
    print->enter(x, y, duration, text, static_cast<int>(std::strlen(text)));
}
