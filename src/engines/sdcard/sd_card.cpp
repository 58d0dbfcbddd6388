// SD card over SPI on the expansion bus. All state is static, one set per
// slot; the caller (the file system's drive selection) picks the slot first.
#include "sd_card.h"

#include "fs.h"
#include "sdk/os.h"

#include <cstring>

// Drives an SD card in SPI mode: a command goes out as a frame with a CRC7, a response is read
// back, and data moves in blocks with a CRC16. Everything works on the slot in this variable, so
// CARD_Select comes before the other calls, and CARD_IF_Reset before both to create the
// semaphores. CARD_InitD probes the slot and runs the card's start-up, which sets the clock, block
// length and size that later transfers use. Each transfer locks and selects the bus and releases
// it again. Errors collect as bits in CARD_ErrStatus until an entry point clears them.
u16 CARD_ExiChannel;
u16 CARD_ErrStatus[2];
u16 CARD_ExiFreq[2];
// Set when the card answered only to complemented frames. Frames, fill byte and stop token are
// then inverted, and CARD_WriteD refuses to write.
u32 CARD_WP_Flag[2];
u32 CARD_UnlockFlag[2];
u32 CARD_Status[2];
// User and protected area together, in blocks of CARD_SectorSize.
u32 CARD_Size[2];
// Block length in bytes. It also turns sector numbers into the byte addresses that the read and
// write commands take.
u32 CARD_SectorSize[2] = {512, 512};
u32 SD_ARG[2];
u8 SD_CMD[2][5];
u8 SD_RES[2][128];
u8 SD_CID[2][16];
u8 SD_CSD[2][18];
u8 SD_SDSTATUS[2][64];
// Byte clocked out while there is nothing to send. CARD_SoftReset sets it through EXI_CmdWrite0.
u8 EXI_ClrData[2] = {0xFF, 0xFF};
static u8 SD_DUMMY[128];
static OSAlarm CARD_Alarm[2];
static OSSemaphore CARD_Sem[2];
static u32 func_CARD_In[2];
static u32 func_CARD_Out[2];

// Fastest clock code (1, 2, 4, 8, 16, 32 MHz) not above the card's rate, by
// TRAN_SPEED time value and unit; 0xFF for reserved values.
static const u8 CARD_TBL_CLOCK_DIV[16][4] = {
    {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0, 3, 5}, {0xFF, 0, 3, 5}, {0xFF, 0, 3, 5},
    {0xFF, 0, 3, 5},          {0xFF, 1, 4, 5}, {0xFF, 1, 4, 5}, {0xFF, 1, 4, 5},
    {0xFF, 1, 5, 5},          {0xFF, 2, 5, 5}, {0xFF, 2, 5, 5}, {0xFF, 2, 5, 5},
    {0xFF, 2, 5, 5},          {0xFF, 2, 5, 5}, {0xFF, 2, 5, 5}, {0xFF, 3, 5, 5},
};

static u32 sdk_tick(void) { return OSGetTick(); }

static const SDExiOps kSdkOps = {EXILock,  EXIUnlock, EXISelect,   EXIDeselect, EXIAttach,
                                 EXIDetach, EXIProbeEx, EXISelectSD, EXIImmEx,    sdk_tick};
static const SDExiOps* s_ops = &kSdkOps;

// Null brings back the SDK's functions. All bus access goes through this table, the clock used for
// timeouts included.
void sd_exi_set_ops(const SDExiOps* ops) { s_ops = ops ? ops : &kSdkOps; }

enum : u32 { kWrite = 1, kReadWrite = 2 };
// Wait limits in milliseconds: the shorter one for an ordinary command response, the longer one
// for the other waits.
enum : u32 { kLimitR1 = 500, kLimit = 1500 };

static inline u16 slot() { return CARD_ExiChannel & 1; }
static inline u16& err() { return CARD_ErrStatus[slot()]; }
static inline s32 chan() { return static_cast<s32>(slot()); }

// ---------------------------------------------------------------- bus access

static void EXI_Unlock(s32 channel, void*) {
    // Called when the holder frees the channel; it ends the wait in exi_lock.
    if (channel >= 0 && channel < 2) CARD_UnlockFlag[channel] = 1;
}
static void EXI_Null(s32, void*) {}

// Wakes short_pause through the selected slot's semaphore, so the selection must not change while
// a pause is running.
static void EXI_AlarmFunc(OSAlarm*, OSContext*) { OSSignalSemaphore(&CARD_Sem[slot()]); }

static bool EXI_CheckTimeOut(u32 start, u32 limit_ms) {
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 0x20 ticks.
    const u32 elapsed = s_ops->tick() - start;
    return elapsed / SD_TICKS_PER_MS > limit_ms;
}

// A clock that stands still (a frozen frame clock read off the main thread)
// must not hold a wait forever: past this many polls a wait counts as timed
// out whatever the clock says. A real card answers long before.
constexpr u32 kMaxPolls = 1000000;

// Locks the channel; when refused, waits for the holder's unlock (bounded
// like every other wait) and tries once more.
static bool exi_lock() {
    const s32 ch = chan();
    // Cleared before the lock is tried, because the callback may come as soon as it is registered.
    // Clearing it later could lose the signal and cost the whole wait.
    CARD_UnlockFlag[slot()] = 0;
    if (s_ops->lock(ch, 0, EXI_Unlock)) return true;
    const u32 start = s_ops->tick();
    for (u32 polls = 0; !CARD_UnlockFlag[slot()]; polls++) {
        if (EXI_CheckTimeOut(start, kLimit) || polls >= kMaxPolls) break;
    }
    if (s_ops->lock(ch, 0, EXI_Null)) return true;
    err() |= SD_ERR_LOCK;
    return false;
}

static u16 EXI_LockAndSelect(u16 clock) {
    if (!exi_lock()) return err();
    if (!s_ops->select(chan(), 0, clock)) {
        err() |= SD_ERR_SELECT;
        // The channel is given back here, so callers can simply return on failure without
        // unlocking.
        if (!s_ops->unlock(chan())) err() |= SD_ERR_UNLOCK;
        return err();
    }
    // Returns 0 and not err(), so bits from an earlier step do not stop this transfer.
    // EXI_MultiWriteStop needs that after a failed block.
    return 0;
}

static u16 EXI_DeselectAndUnlock() {
    if (!s_ops->deselect(chan())) err() |= SD_ERR_DESELECT;
    if (!s_ops->unlock(chan())) err() |= SD_ERR_UNLOCK;
    // The result holds all bits since the last clear, not only those of this transfer.
    return err();
}

static bool send(const void* data, u32 n) {
    if (s_ops->imm(chan(), const_cast<void*>(data), static_cast<s32>(n), kWrite)) return true;
    err() |= SD_ERR_XFER;
    return false;
}

// Receives n bytes while clocking out the fill byte.
static bool recv(u8* buf, u32 n) {
    // The transfer sends the buffer's own bytes while it receives, so the buffer must hold the
    // fill byte first.
    memset(buf, EXI_ClrData[slot()], n);
    if (s_ops->imm(chan(), buf, static_cast<s32>(n), kReadWrite)) return true;
    err() |= SD_ERR_XFER;
    return false;
}

// Polls single bytes into *b until `done` holds; past the limit one more
// poll decides. False only when a transfer was refused.
template <typename Done>
static bool wait_byte(u8* b, u32 start, u32 limit, Done done) {
    // Tests the byte the caller has already received before polling for another.
    for (u32 polls = 0; !done(*b); polls++) {
        // Lateness is taken before the poll, so a thread that was held up past the limit still
        // gets one last look at the card.
        const bool late = EXI_CheckTimeOut(start, limit) || polls >= kMaxPolls;
        if (!recv(b, 1)) return false;
        if (late) {
            // A timeout shows only in the error bits; the function still returns true and the
            // caller carries on with its transfer.
            if (!done(*b)) err() |= SD_ERR_TIMEOUT;
            break;
        }
    }
    return true;
}

static void short_pause() {
    const u16 s = slot();
    OSCreateAlarm(&CARD_Alarm[s]);
    // The timer runs at a quarter of the bus clock, so this is about one microsecond. The thread
    // sleeps on the semaphore meanwhile.
    OSSetAlarm(&CARD_Alarm[s], SD_BUS_CLOCK / 4000000u, EXI_AlarmFunc);
    OSWaitSemaphore(&CARD_Sem[s]);
}

// ---------------------------------------------------------------- framing

u8 EXI_MakeCRC7(const u8* data, u32 length) {
    // The SD command checksum, polynomial x^7 + x^3 + 1. The result is shifted up one place to
    // leave room for the frame's end bit: the reset frame 40 00 00 00 00 gives 0x94, and
    // make_frame makes it 0x95.
    u8 crc = 0;
    for (u32 i = 0; i < length; i++) {
        u8 b = data[i];
        for (int bit = 0; bit < 8; bit++) {
            const u8 in = static_cast<u8>(((b >> 7) ^ (crc >> 6)) & 1);
            crc = static_cast<u8>((crc << 1) & 0x7F);
            if (in) crc ^= 0x09;
            b = static_cast<u8>(b << 1);
        }
    }
    return static_cast<u8>(crc << 1);
}

u16 EXI_MakeCRC16(const u8* data, u32 length) {
    // The data checksum, polynomial 0x1021 starting at 0. A block of 512 bytes of 0xFF gives
    // 0x7FA1.
    u16 crc = 0;
    for (u32 i = 0; i < length; i++) {
        crc = static_cast<u16>(crc ^ (data[i] << 8));
        for (int bit = 0; bit < 8; bit++)
            crc = static_cast<u16>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Builds the 6-byte frame (complemented in inverted mode).
static void make_frame(const u8* cmd, u8* frame) {
    memcpy(frame, cmd, 5);
    // The bit that starts each command frame: index 12 goes out as 0x4C.
    frame[0] |= 0x40;
    frame[5] = static_cast<u8>(EXI_MakeCRC7(frame, 5) | 1);
    // Inverted last, so the checksum is computed over the plain bytes and then complemented with
    // the rest.
    if (CARD_WP_Flag[slot()])
        for (int i = 0; i < 6; i++) frame[i] = static_cast<u8>(~frame[i]);
}

static u16 EXI_CmdWrite(u8* cmd, u32 length) {
    u8 frame[6];
    make_frame(cmd, frame);
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    u8 fill[10];
    // Ten fill bytes give the card 80 clocks before the frame.
    memset(fill, EXI_ClrData[slot()], sizeof fill);
    if (send(fill, 10)) send(frame, 6);
    return EXI_DeselectAndUnlock();
}

static u16 EXI_CmdWrite0(u8* cmd, u32 length) {
    const u16 s = slot();
    // The fill byte has to match the frame's polarity, so it is set here, before the first bytes
    // of a reset attempt go out.
    EXI_ClrData[s] = CARD_WP_Flag[s] ? 0x00 : 0xFF;
    u8 frame[6];
    make_frame(cmd, frame);
    memset(SD_DUMMY, EXI_ClrData[s], sizeof SD_DUMMY);
    if (!exi_lock()) return err();
    if (!s_ops->select_sd(chan())) {
        err() |= SD_ERR_SELECT;
        if (!s_ops->unlock(chan())) err() |= SD_ERR_UNLOCK;
        return err();
    }
    bool ok = true;
    // 20 times 128 fill bytes give 20480 clocks, far more than the 74 a card needs before its
    // first command.
    for (int i = 0; i < 20 && ok; i++) ok = send(SD_DUMMY, sizeof SD_DUMMY);
    // Only the selection is dropped; the lock is kept so that the normal select below follows
    // without another user of the bus in between.
    s_ops->deselect(chan());
    // Errors from the start-up clocks do not count; only the frame itself matters.
    err() = 0;
    if (!s_ops->select(chan(), 0, CARD_ExiFreq[s])) {
        err() |= SD_ERR_SELECT;
        if (!s_ops->unlock(chan())) err() |= SD_ERR_UNLOCK;
        return err();
    }
    send(frame, 6);
    return EXI_DeselectAndUnlock();
}

// ---------------------------------------------------------------- responses

static u16 EXI_ResRead(u8* res, u32 n) {
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    const u32 start = s_ops->tick();
    // The card sends fill until its response, whose first byte has the top bit clear. A second
    // byte is read only for the two-byte form.
    if (recv(&res[0], 1) && wait_byte(&res[0], start, kLimitR1, [](u8 b) { return (b & 0x80) == 0; }) &&
        n == 2)
        recv(&res[1], 1);
    return EXI_DeselectAndUnlock();
}

static u16 EXI_StopResRead(u8* res, u32 n) {
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    // The first byte after a stop command is not part of the response and is thrown away.
    u8 stuff;
    bool ok = recv(&stuff, 1) && recv(&res[0], 1);
    if (ok) {
        const u32 start = s_ops->tick();
        ok = wait_byte(&res[0], start, kLimit, [](u8 b) { return (b & 0x80) == 0; });
        res[1] = res[0];
        // Reads on until the line is back at 0xFF and takes the last byte before that as the
        // response. After the bytes FF 00 00 FF the result is 00.
        for (u32 polls = 0; ok && res[0] != 0xFF; polls++) {
            res[1] = res[0];
            const bool late = EXI_CheckTimeOut(start, kLimit) || polls >= kMaxPolls;
            ok = recv(&res[0], 1);
            if (ok && late) {
                if (res[0] != 0xFF) err() |= SD_ERR_TIMEOUT;
                break;
            }
        }
        res[0] = res[1];
        if (ok && n == 2) recv(&res[1], 1);
    }
    return EXI_DeselectAndUnlock();
}

static u16 EXI_DataRes(u8* res, bool selected) {
    // With selected set the caller already holds the bus, right after sending a block, and keeps
    // it afterwards.
    if (!selected && EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    u32 start = s_ops->tick();
    // The data response has bit 4 clear, which sets it apart from fill bytes.
    bool ok = recv(&res[0], 1) && wait_byte(&res[0], start, kLimit, [](u8 b) { return (b & 0x10) == 0; });
    if (ok) {
        start = s_ops->tick();
        // The card holds the line at 0x00 while it is busy writing.
        ok = recv(&res[1], 1) && wait_byte(&res[1], start, kLimit, [](u8 b) { return b != 0x00; });
    }
    if (!selected) EXI_DeselectAndUnlock();
    return err();
}

static void map_r1(u8 r1) {
    // The idle bit 0x01 is left out, as it is normal during start-up; CARD_SendOpCond looks at it
    // itself.
    if (r1 & 0x40) err() |= SD_ERR_PARAM;
    if (r1 & 0x20) err() |= SD_ERR_ADDRESS;
    if (r1 & 0x08) err() |= SD_ERR_CRC;
    if (r1 & 0x04) err() |= SD_ERR_ILLEGAL;
}

static u16 CARD_Response1() {
    u8* res = SD_RES[slot()];
    if (EXI_ResRead(res, 1)) return err();
    map_r1(res[0]);
    return err();
}

static u16 CARD_Response2() {
    u8* res = SD_RES[slot()];
    if (EXI_ResRead(res, 2)) return err();
    if ((res[0] & 0x7C) || (res[1] & 0x9E)) {
        err() |= SD_ERR_R2;
        // Both bytes are kept for the caller, the first one on top: 00 80 becomes 0x0080.
        CARD_Status[slot()] = static_cast<u32>(res[0]) << 8 | res[1];
    }
    return err();
}

static u16 CARD_StopResponse() {
    u8* res = SD_RES[slot()];
    if (EXI_StopResRead(res, 1)) return err();
    map_r1(res[0]);
    return err();
}

// ---------------------------------------------------------------- data

static u16 EXI_DataRead(u8* buf, u32 n) {
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    u8 crc[2] = {0, 0};
    bool ok = true;
    const u32 start = s_ops->tick();
    // 0xFE starts a data block. The buffer's first byte serves as scratch space for the wait and
    // is overwritten by the data.
    ok = recv(&buf[0], 1) && wait_byte(&buf[0], start, kLimit, [](u8 b) { return b == 0xFE; });
    if (ok) ok = recv(buf, n);
    if (ok) {
        short_pause();
        ok = recv(crc, 2);
    }
    EXI_DeselectAndUnlock();
    // Compared after the bus is released, and only when all bytes arrived, so a refused transfer
    // does not also count as a checksum error.
    if (ok && (static_cast<u16>(crc[0] << 8 | crc[1]) != EXI_MakeCRC16(buf, n))) err() |= SD_ERR_CRC;
    return err();
}

static u16 EXI_DataReadFinal(u8* buf, u32 n) {
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    bool ok = true;
    const u32 start = s_ops->tick();
    ok = recv(&buf[0], 1) && wait_byte(&buf[0], start, kLimit, [](u8 b) { return b == 0xFE; });
    // The last 4 data bytes are left for the exchange below, which sends the stop command while
    // they come in. The card then does not start another block.
    if (ok) ok = recv(buf, n - 4);
    u8 frame[6];
    const u8 stop[5] = {0x0C, 0, 0, 0, 0};
    make_frame(stop, frame);
    if (ok) {
        // Sending and receiving share the buffer: the 6 frame bytes go out and are replaced by 4
        // data bytes and the 2 checksum bytes. A 512-byte block is thus 508 + 4.
        if (s_ops->imm(chan(), frame, 6, kReadWrite)) {
            memcpy(buf + n - 4, frame, 4);
        } else {
            err() |= SD_ERR_XFER;
            ok = false;
        }
    }
    if (ok) short_pause();
    EXI_DeselectAndUnlock();
    if (ok && static_cast<u16>(frame[4] << 8 | frame[5]) != EXI_MakeCRC16(buf, n)) err() |= SD_ERR_CRC;
    return err();
}

static u16 EXI_MultiDataWrite(const u8* buf, u32 n) {
    const u16 crc = EXI_MakeCRC16(buf, n);
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    u8 head[9];
    memset(head, EXI_ClrData[slot()], 8);
    // Start token of a block in a multi-block write, after 8 fill bytes.
    head[8] = 0xFC;
    bool ok = send(head, 9) && send(buf, n);
    if (ok) {
        u8 c[2] = {static_cast<u8>(crc >> 8), static_cast<u8>(crc)};
        send(c, 2);
        u8* res = SD_RES[slot()];
        EXI_DataRes(res, true);
        // Three status bits tell how the card took the block: 0xE5 gives 0x04, accepted, and 0xEB
        // gives 0x0A, a checksum error.
        switch (res[0] & 0x0E) {
            case 0x04: break;
            case 0x0A: err() |= SD_ERR_CRC; break;
            case 0x0C: err() |= SD_ERR_WRITE; break;
            default: err() |= SD_ERR_WRITE; break;
        }
        short_pause();
    }
    return EXI_DeselectAndUnlock();
}

static u16 EXI_MultiWriteStop() {
    if (EXI_LockAndSelect(CARD_ExiFreq[slot()])) return err();
    // The token that ends a multi-block write, complemented in inverted mode: 0x02 is the inverse
    // of 0xFD.
    const u8 token = CARD_WP_Flag[slot()] ? 0x02 : 0xFD;
    u8 b = 0xFF;
    bool ok = send(&token, 1);
    // Four bytes pass before the busy test, since the card need not show busy right after the
    // token.
    for (int i = 0; i < 4 && ok; i++) ok = recv(&b, 1);
    if (ok) wait_byte(&b, s_ops->tick(), kLimit, [](u8 v) { return v != 0x00; });
    return EXI_DeselectAndUnlock();
}

// ---------------------------------------------------------------- commands

static u16 CARD_Command(u8 index, u32 arg) {
    // Sends only; the caller must read the matching response before the next command.
    u8* cmd = SD_CMD[slot()];
    SD_ARG[slot()] = arg;
    cmd[0] = index;
    // The argument goes out most significant byte first: a block length of 512 is 00 00 02 00.
    cmd[1] = static_cast<u8>(arg >> 24);
    cmd[2] = static_cast<u8>(arg >> 16);
    cmd[3] = static_cast<u8>(arg >> 8);
    cmd[4] = static_cast<u8>(arg);
    return EXI_CmdWrite(cmd, 5);
}

static u16 CARD_AppCommand() {
    // Command 55 makes the card take the next command as an application command, so that one must
    // follow directly.
    if (CARD_Command(55, 0)) return err();
    return CARD_Response1();
}

static u16 CARD_SoftReset() {
    err() = 0;
    u8* cmd = SD_CMD[slot()];
    memset(cmd, 0, 5);
    EXI_CmdWrite0(cmd, 5);
    CARD_Response1();
    // A stop command ends a read that may still be running from before. It may well fail on an
    // idle card, so errors up to here are dropped and only the second reset decides.
    CARD_Command(12, 0);
    if (err() == 0) CARD_StopResponse();
    err() = 0;
    if (CARD_Command(0, 0) == 0) CARD_Response1();
    return err();
}

static u16 CARD_SendOpCond() {
    const u32 start = s_ops->tick();
    bool last = false;
    for (u32 rounds = 0;; rounds++) {
        if (CARD_AppCommand()) return err();
        if (CARD_Command(41, 0) || CARD_Response1()) return err();
        // The card clears its idle bit once its start-up is done.
        if ((SD_RES[slot()][0] & 0x01) == 0) return 0;
        if (last) {
            err() |= SD_ERR_IDLE;
            return err();
        }
        // Past the limit the loop makes one more round before it reports the card as stuck in
        // idle.
        if (EXI_CheckTimeOut(start, kLimit) || rounds >= kMaxPolls) last = true;
    }
}

static u16 send_register(u8 index, u8* out) {
    if (CARD_Command(index, 0) || CARD_Response1()) return err();
    // In SPI mode the CSD and CID arrive as a 16-byte data block with its own checksum, not as
    // part of the response.
    return EXI_DataRead(out, 16);
}

static u16 CARD_SetBlockLength(u32 length) {
    if (CARD_Command(16, length)) return err();
    return CARD_Response1();
}

static u16 CARD_SD_Status() {
    const u16 s = slot();
    err() = 0;
    const u32 saved = CARD_SectorSize[s];
    CARD_SectorSize[s] = 64;
    // The status is a 64-byte block, so the card's block length is changed for this one read.
    if (CARD_SetBlockLength(64) == 0) {
        if (CARD_AppCommand() == 0 && CARD_Command(13, 0) == 0 && CARD_Response2() == 0)
            EXI_DataRead(SD_SDSTATUS[s], 64);
    }
    // The old length must be put back even after a failure, or later reads would get 64-byte
    // blocks. The first error is saved so that it stays the reported one.
    const u16 first = err();
    CARD_SectorSize[s] = saved;
    CARD_SetBlockLength(saved);
    if (first) err() = first;
    return err();
}

static u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Sectors of the card from its CSD (most significant byte first) and the SD
// status, as 64-bit sums so that the largest standard cards do not wrap.
static u64 card_sectors(const u8* csd, const u8* status, u32 block) {
    const u32 mult = 4u << (((csd[9] & 3) << 1) | (csd[10] >> 7));
    const u32 wbl = ((csd[12] & 3) << 2) | (csd[13] >> 6);
    const u32 rbl = csd[5] & 15;
    const u32 csize = ((csd[6] & 3) << 10) | (csd[7] << 2) | (csd[8] >> 6);
    // Avoids a division by zero.
    if (block == 0) block = 512;
    u64 prot = static_cast<u64>(be32(status + 4)) * mult;
    if (rbl != 0) prot <<= wbl;
    prot /= block;
    const u64 user = (static_cast<u64>(csize + 1) * mult << wbl) / block;
    return user + prot;
}

u16 CARD_Reset(void) {
    const u16 s = slot();
    // Start-up runs at the slowest clock, because the card's own limit is known only after its CSD
    // has been read.
    CARD_ExiFreq[s] = 0;
    if (!s_ops->attach(chan(), EXI_Null)) {
        err() |= SD_ERR_NODEV;
        return err();
    }
    CARD_Status[s] = 0;
    CARD_Size[s] = 0;
    CARD_WP_Flag[s] = 0;
    err() = 0;
    if (CARD_SoftReset()) {
        // No answer to normal frames: the flag turns on inverted frames for a second try. It must
        // be set first, as the reset takes fill byte and frame polarity from it.
        CARD_WP_Flag[s] = 1;
        if (CARD_SoftReset()) return err();
    }
    if (CARD_SendOpCond() || send_register(9, SD_CSD[s]) || send_register(10, SD_CID[s])) return err();
    CARD_SectorSize[s] = 512;
    if (CARD_SetBlockLength(512)) return err();
    // The card's top transfer rate, a unit in the low 3 bits and a value in the next 4. 0x32 is
    // unit 2 and value 6, 25 MHz, and the table gives code 4, 16 MHz. Reserved codes fall back to
    // 0.
    const u8 ts = SD_CSD[s][3];
    const u8 unit = ts & 7, value = (ts >> 3) & 15;
    u8 code = unit > 3 ? 0 : CARD_TBL_CLOCK_DIV[value][unit];
    CARD_ExiFreq[s] = code == 0xFF ? 0 : code;
    // Needed before the size is worked out, as the protected area's size is in the SD status.
    if (CARD_SD_Status()) return err();
    const u64 size = card_sectors(SD_CSD[s], SD_SDSTATUS[s], CARD_SectorSize[s]);
    CARD_Size[s] = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(size);
    return err();
}

// ---------------------------------------------------------------- entry points

u16 CARD_IF_Reset(void) {
    EXIInit();
    CARD_ExiChannel = 0;
    for (int s = 0; s < 2; s++) {
        // Starting at 0 makes each wait block until the alarm has signalled.
        OSInitSemaphore(&CARD_Sem[s], 0);
        OSCreateAlarm(&CARD_Alarm[s]);
        CARD_ErrStatus[s] = 0;
    }
    return 0;
}

u16 CARD_Select(u16 s) {
    CARD_ExiChannel = s & 1;
    // Selecting a slot also clears the errors left there from earlier calls.
    err() = 0;
    return 0;
}

u16 CARD_SelectedNo(void) { return CARD_ExiChannel; }

static s32 probe() {
    // A device that stays "not yet known" is given up on after the usual
    // limit, as every other wait is.
    const u32 start = s_ops->tick();
    for (u32 polls = 0;; polls++) {
        const s32 r = s_ops->probe(chan());
        // 0 means not known yet; 1 is a device present and a negative value none.
        if (r != 0) return r;
        if (EXI_CheckTimeOut(start, kLimit) || polls >= kMaxPolls) return s_ops->probe(chan()) == 1 ? 1 : -1;
    }
}

u16 CARD_InitD(u32 in, u32 out) {
    const u16 s = slot();
    func_CARD_In[s] = in;
    func_CARD_Out[s] = out;
    CARD_Size[s] = 0;
    err() = 0;
    if (probe() != 1) return SD_ERR_NODEV;
    return CARD_Reset();
}

u16 CARD_Getstatus(u16* status) {
    u16 word = 0x831F;
    // A missing card is reported only in the word, as 0x0400 and 0x0020; the return value is 0
    // either way.
    if (probe() != 1) word |= 0x0420;
    if (CARD_WP_Flag[slot()]) word |= 0x0080;
    if (status) *status = word;
    return 0;
}

u16 CARD_Getinfo(u8* buffer) {
    const u16 s = slot();
    // Both registers are handed out last byte first, CID in bytes 0 to 15 and CSD in 16 to 31.
    // FS_csd_to_size relies on this order. The caller's buffer must hold 32 bytes.
    for (int i = 0; i < 16; i++) buffer[i] = SD_CID[s][15 - i];
    for (int i = 0; i < 16; i++) buffer[16 + i] = SD_CSD[s][15 - i];
    return 0;
}

u16 CARD_SecureGetinfo(u8* buffer) {
    CARD_SD_Status();
    // The status is read from the card afresh each time, and the buffer is left untouched when
    // that fails.
    if (err() == 0) memcpy(buffer, SD_SDSTATUS[slot()], 64);
    return err();
}

u16 CARD_ReadD(void* buffer, u32 count, u32 sector, u32, FS_IO_RESULT* result) {
    const u16 s = slot();
    err() = 0;
    u8* out = static_cast<u8*>(buffer);
    const u32 bl = CARD_SectorSize[s];
    // A count of 0 reads one block, so the buffer must have room for it.
    if (count == 0) count = 1;
    u32 good = 0;  // blocks that arrived whole before the first failure
    if (CARD_Command(18, sector * bl) == 0 && CARD_Response1() == 0) {
        u32 i = 0;
        // Stops one block short, as the last block goes through EXI_DataReadFinal, which sends the
        // stop command along with it.
        for (; i + 1 < count; i++) {
            if (EXI_DataRead(out + static_cast<size_t>(i) * bl, bl)) break;
            good++;
        }
        const bool failed = i + 1 < count;
        if (failed) i++;  // the block after the failed one carries the stop
        if (EXI_DataReadFinal(out + static_cast<size_t>(i) * bl, bl) == 0) {
            CARD_StopResponse();
            // The last block counts only if the stop response was good too. If block 1 of 4 fails,
            // good stays at 1 and the result reports 512 bytes.
            if (!failed && err() == 0) good = count;
        }
    }
    if (result) {
        result->status = err();
        result->bytes = good * bl;
    }
    return err();
}

u16 CARD_WriteD(const void* buffer, u32 count, u32 sector, u32, FS_IO_RESULT* result) {
    const u16 s = slot();
    err() = 0;
    // Refused before anything is sent; the result record is not filled in on this path.
    if (CARD_WP_Flag[s]) return SD_ERR_PROTECT;
    const u8* in = static_cast<const u8*>(buffer);
    const u32 bl = CARD_SectorSize[s];
    u32 written = 0;
    if (CARD_Command(25, sector * bl) == 0 && CARD_Response1() == 0) {
        for (; written < count; written++)
            if (EXI_MultiDataWrite(in + static_cast<size_t>(written) * bl, bl)) break;
    }
    // Sent even after a failed block or command, so that the card leaves its write state.
    EXI_MultiWriteStop();
    // The card's status is asked for only after a write without errors, to catch a failure the
    // block responses did not show.
    if (err() == 0 && CARD_Command(13, 0) == 0) CARD_Response2();
    if (result) {
        result->status = err();
        // Blocks the card accepted before the first failure; a bad final status does not lower the
        // count.
        result->bytes = written * bl;
    }
    return err();
}

u16 CARD_Term(void) {
    err() = 0;
    // Gives the channel back; the slot's registers and size stay as they were.
    if (!s_ops->detach(chan())) err() |= SD_ERR_DETACH;
    return err();
}
