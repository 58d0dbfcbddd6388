// What the boot loader, the game entry and the pad manager call of the layers
// around them: the sound system's boot, the framework's wrappers, the
// exception screen's fault list, the memory cards, the message data and the
// 8-bit games' archive.
#pragma once
#include "Kervane/ZCWrap.h"
#include "Kervane/kervwrap.h"
#include "pc_types.h"

struct Pad_input;
struct Gfx;

// Sound system.
u32 Na_GetAudioARAMSize(u32 audio_rom_size, u32 boot_sound_size);
void Na_InitAudio(void (*fatal_callback)(void), void* boot_sound, u32 boot_sound_size, u32 aram_size);
s32 Na_CheckVesmoBoot(void);
void Na_GameFrame(void);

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

