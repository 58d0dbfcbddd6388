// What the boot loader, the game entry and the pad manager call of the layers
// around them: the sound system's boot, the framework's wrappers, the
// exception screen's fault list, the memory cards, the message data and the
// 8-bit games' archive.
#pragma once
#include "pc_types.h"

struct Pad_input;
struct Gfx;

// Sound system.
u32 Na_GetAudioARAMSize(u32 audio_rom_size, u32 boot_sound_size);
void Na_InitAudio(void (*fatal_callback)(void), void* boot_sound, u32 boot_sound_size, u32 aram_size);
s32 Na_CheckVesmoBoot(void);
void Na_GameFrame(void);

// Game wrappers over the framework.
void ZW_Init(void);
void ZW_Init2(void);
void ZW_Init3(void);
void ZW_Init4(void);
void ZW_Cleanup(void);
void ZW_Load_HBY_archive_special(void);
void ZW_Unload_HBY_archive_special(void);
void ZW_Load_picture_copy_archive(void);
void ZW_Unload_picture_copy_archive(void);
void* ZW_Get_HbyTarget_Special_archive_p(void);
void* ZW_Get_picture_copy_archive_p(void);
void ZW_ZUTGamePad_read(void);
s32 ZW_SetRuvexMode(s32 on);
s32 ZW_SetLowResoMode(s32 on);
void* ZW_Alloc(u32 size, s32 alignment);
void ZW_Free(void* block);

// Framework operations.
void* ZC__ZKRDvdToMainRam_byName(const char* path, void* destination, s32 expand);
void* ZC_ZFWSystem_getSystemHeap(void);
void ZC_ZKRExpHeap_changeGroupID(void* heap, u8 group);
void* ZC_ZKRAram_getAramHeap(void);
void ZC_ZKRAramHeap_dump(void* aram_heap);
void* ZC_ZFWDisplay_getManager(void);
bool ZC_ZFWDisplay_startFadeIn(void* display, u16 frames);
void* ZC_ZUTProcBar_getManager(void);
void ZC_ZUTProcBar_setVisible(void* bars, bool visible);
void ZC_ZUTProcBar_setVisibleHeapBar(void* bars, bool visible);
void* ZC_ZUTDbPrint_getManager(void);
void ZC_ZUTDbPrint_setVisible(void* print, bool visible);
void ZC_ZUTAssertion_changeDevice(u32 device);
void ZC_ZUTAssertion_changeDisplayTime(u32 frames);
void* ZC_ZUTException_getManager(void);
void* ZC_ZUTException_getConsole(void);
void ZC_ZUTException_enterAllPad(void* manager);
void ZC_ZUTException_setMapFile(const char* path);
bool ZC_ZUTException_isEnablePad(void* manager);
s32 ZC_ZUTConsole_getHeight(void* console);
s32 ZC_ZUTConsole_getUsedLine(void* console);
s32 ZC_ZUTConsole_getLineOffset(void* console);
void ZC_ZUTConsole_scroll(void* console, s32 lines);
void ZC_ZUTConsole_scrollToFirstLine(void* console);
void ZC_ZUTConsole_scrollToLastLine(void* console);

// Exception screen's fault clients.
typedef void (*FaultCallback)(void* user, u32 param);
struct fault_client {
    fault_client* next;
    FaultCallback callback;
    void* user;
    u32 param;
    u8 priority;
    u8 flags;
};
void fault_Init(void);
void fault_AddClientEx(fault_client* client, FaultCallback callback, void* user, u32 param, u8 priority, u8 flags);
void fault_AddClient(fault_client* client, FaultCallback callback, void* user, u32 param);
void fault_Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void fault_DrawUpdate(void);
void fault_WaitTime(u32 milliseconds);
s32 fault_ReadPad(u32* trigger, u32* button);
void dvderr_init(void);

// Memory cards and the land.
void mCD_init_card(void);
void mLd_StartFlagOn(void);

// Message data in ARAM.
void mMsg_aram_init2(void);
// The message window's text set-up display list.
extern Gfx mMsg_moji_setup_dl[];

// 8-bit games' archive.
void ruvex_mount_archive(void);

// Debug record.
void new_Debug_mode(void);

// Controller stick rescaling of a pad record.
void pad_correct_stick(Pad_input* pad);

