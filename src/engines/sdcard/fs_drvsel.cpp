// Drive selection and card glue: every card access names the drive's kind,
// selects its slot when another is selected, and calls the SD layer. Also
// the date source and the volume-serial random numbers.
#include "fs_internal.h"
#include "sd_card.h"
#include "sdk/os.h"

// Calls from the file system enter through the FS_DrvSel routines, which check the kind, make its
// slot current and pass on to the CARD wrappers; those refuse a nonzero flag and go on to the
// driver calls ending in D. The selected slot is state of the card layer shared by both drives, so
// selection has to come before the transfer it serves. An error from one step is returned at once
// and the later steps do not run. The random state is separate, one per drive in FS_drv_ctl.
u16 kindDrv[2] = {0x100, 0x101};

// 0x100 and 0x101 pass and give slots 0 and 1; 0x102 fails on its low byte and 0x200 on its middle
// digit.
static bool kind_ok(u16 kind) { return (kind & 0xF00) == 0x100 && (kind & 0xFF) <= 1; }

u16 FS_DrvSel_Reset(void) { return CARD_IF_Reset(); }
u16 FS_CardIFReset(void) { return FS_DrvSel_Reset(); }

u16 FS_DrvSel_Init(u32 in, u32 out, u16 kind) {
    if (!kind_ok(kind)) return FS_ERR_PARAM;
    if (u16 rc = CARD_Select(kind & 0xFF)) return rc;
    return CARD_Init(in, out);
}

u16 FS_DrvSel_Select(u16 kind) {
    const u16 slot = kind & 0xFF;
    if (slot > 1) return FS_ERR_PARAM;
    // A transfer to the slot already in use costs no new selection; FS_DrvSel_Init and SDTerm
    // select without this test.
    if (CARD_SelectedNo() == slot) return 0;
    return CARD_Select(slot);
}

u16 FS_DrvSel_Read(void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result, u16 kind) {
    if (!kind_ok(kind)) return FS_ERR_PARAM;
    if (u16 rc = FS_DrvSel_Select(kind)) return rc;
    return CARD_Read(buffer, count, sector, flag, result);
}

u16 FS_DrvSel_Write(const void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result, u16 kind) {
    if (!kind_ok(kind)) return FS_ERR_PARAM;
    if (u16 rc = FS_DrvSel_Select(kind)) return rc;
    return CARD_Write(buffer, count, sector, flag, result);
}

u16 FS_DrvSel_Getstatus(u16* status, u16 kind) {
    if (!kind_ok(kind)) return FS_ERR_PARAM;
    if (u16 rc = FS_DrvSel_Select(kind)) return rc;
    return CARD_Getstatus(status);
}

u16 FS_DrvSel_Getinfo(u8* buffer, u16 kind) {
    if (!kind_ok(kind)) return FS_ERR_PARAM;
    if (u16 rc = FS_DrvSel_Select(kind)) return rc;
    return CARD_Getinfo(buffer);
}

u16 FS_DrvSel_SecureGetInfo(u8* buffer, u16 kind) {
    if (!kind_ok(kind)) return FS_ERR_PARAM;
    if (u16 rc = FS_DrvSel_Select(kind)) return rc;
    return CARD_SecureGetinfo(buffer);
}

// The byte count is what the card delivered (whole blocks before the first
// failure, counted by the SD layer), not the request taken on trust.
u16 CARD_Read(void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result) {
    if (flag != 0) return FS_ERR_PARAM;
    return CARD_ReadD(buffer, count, sector, 0, result);
}

u16 CARD_Write(const void* buffer, u32 count, u32 sector, u32 flag, FS_IO_RESULT* result) {
    if (flag != 0) return FS_ERR_PARAM;
    return CARD_WriteD(buffer, count, sector, 0, result);
}

u16 CARD_Init(u32 in, u32 out) { return CARD_InitD(in, out); }

u16 SDTerm(u16 drive) {
    if (drive > 1) return FS_ERR_PARAM;
    if (u16 rc = CARD_Select(drive)) return rc;
    return CARD_Term();
}

u16 GetNowData(FS_DATE* date) {
    OSCalendarTime t;
    OSTicksToCalendarTime(OSGetTime(), &t);
    date->year = static_cast<u16>(t.year);
    // The calendar month counts from 0, the stored one from 1.
    date->month = static_cast<u8>(t.mon + 1);
    date->day = static_cast<u8>(t.mday);
    date->hour = static_cast<u8>(t.hour);
    date->minute = static_cast<u8>(t.min);
    date->second = static_cast<u8>(t.sec);
    date->spare = 0;
    return 0;
}

u16 GetRandomSeed(void) { return static_cast<u16>(OSGetTick()); }

void FS_srand(u16 seed, u16 drive) {
    FS_DRV_CTL& ctl = FS_drv_ctl[drive & 1];
    ctl.rand_state = seed;
    ctl.seeded = 1;
}

u16 FS_rand(u16 max, u16 drive) {
    FS_DRV_CTL& ctl = FS_drv_ctl[drive & 1];
    ctl.seeded = 1;
    ctl.rand_state = ctl.rand_state * 1623818899u + 12345u;
    // The result runs from 0 to max inclusive. Widening max before adding 1 keeps 65535 from
    // wrapping to a divisor of 0. After seed 0 the state becomes 12345, so max 99 gives 45.
    return static_cast<u16>(ctl.rand_state % (static_cast<u32>(max) + 1));
}
