// The SD card's SPI mode spoken over immediate transfers of the expansion
// bus: reset and initialisation, the card's registers, size and clock, and
// runs of 512-byte sectors with multiple-block commands. Every failure is a
// bit of the slot's 16-bit error word.
#pragma once
#include "pc_types.h"
#include "sdk/exi.h"

struct FS_IO_RESULT;

// Error-word bits.
enum : u16 {
    SD_ERR_ILLEGAL = 0x0001,
    SD_ERR_CRC = 0x0002,
    SD_ERR_R2 = 0x0008,
    SD_ERR_NODEV = 0x0090,
    SD_ERR_LOCK = 0x00A0,
    SD_ERR_SELECT = 0x00B0,
    SD_ERR_DETACH = 0x00C0,
    SD_ERR_UNLOCK = 0x00D0,
    SD_ERR_DESELECT = 0x00E0,
    SD_ERR_XFER = 0x00F0,
    SD_ERR_ADDRESS = 0x0100,
    SD_ERR_WRITE = 0x0200,
    SD_ERR_PROTECT = 0x0400,
    SD_ERR_PARAM = 0x1000,
    SD_ERR_TIMEOUT = 0x4000,
    SD_ERR_IDLE = 0x8000,
};

// The bus calls the layer makes. By default they are the SDK's; a host-side
// card (the tests' simulator) installs its own set with sd_exi_set_ops and
// puts the default back with a null pointer. `tick` is the clock the waits
// read (OSGetTick by default).
struct SDExiOps {
    BOOL (*lock)(s32 channel, u32 device, EXICallback unlocked);
    BOOL (*unlock)(s32 channel);
    BOOL (*select)(s32 channel, u32 device, u32 clock);
    BOOL (*deselect)(s32 channel);
    BOOL (*attach)(s32 channel, EXICallback detached);
    BOOL (*detach)(s32 channel);
    s32 (*probe)(s32 channel);
    s32 (*select_sd)(s32 channel);
    s32 (*imm)(s32 channel, void* buffer, s32 length, u32 direction);
    u32 (*tick)(void);
};
void sd_exi_set_ops(const SDExiOps* ops);

// The bus clock and the timer ticks derived from it.
constexpr u32 SD_BUS_CLOCK = 162000000u;
constexpr u32 SD_TICKS_PER_MS = SD_BUS_CLOCK / 4000u;

// Per-slot state, readable by the file system and the tests.
extern u16 CARD_ExiChannel;
extern u16 CARD_ErrStatus[2];
extern u16 CARD_ExiFreq[2];
extern u32 CARD_WP_Flag[2];
extern u32 CARD_UnlockFlag[2];
extern u32 CARD_Status[2];
extern u32 CARD_Size[2];
extern u32 CARD_SectorSize[2];
extern u8 SD_CID[2][16];
extern u8 SD_CSD[2][18];
extern u8 SD_SDSTATUS[2][64];
extern u8 EXI_ClrData[2];

u16 CARD_IF_Reset(void);
u16 CARD_Select(u16 slot);
u16 CARD_SelectedNo(void);
u16 CARD_InitD(u32 in, u32 out);
u16 CARD_Reset(void);
u16 CARD_Getstatus(u16* status);
u16 CARD_Getinfo(u8* buffer);
u16 CARD_SecureGetinfo(u8* buffer);
u16 CARD_ReadD(void* buffer, u32 count, u32 sector, u32 reserved, FS_IO_RESULT* result);
u16 CARD_WriteD(const void* buffer, u32 count, u32 sector, u32 reserved, FS_IO_RESULT* result);
u16 CARD_Term(void);

// Framing helpers (exposed for tests of the check values).
u8 EXI_MakeCRC7(const u8* data, u32 length);
u16 EXI_MakeCRC16(const u8* data, u32 length);
