// Boards with IRQ counters of their own: 48 (A12 counter with an inverted
// latch and a delayed IRQ), 65 (16-bit CPU-cycle counter), RAMBO-1 (64 and
// its variant 158: A12 or CPU-cycle counter) and the disk-conversion boards
// 40, 43 and 50 (a 4,096-cycle timer).
#include <cstdio>
#include <cstring>
#include <vector>

#include "boards/banking.h"
#include "kestro_log.h"
#include "boards/small_boards.h"
#include "cpu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

// Runs the bank switching and interrupt timing of several boards, keeping registers and counters
// in global records. Installers attach handlers to single CPU or PPU addresses; register writes
// then move windows or arm a counter, and a cycle routine raises bit 0 of the shared interrupt
// word when the count is over. Counters driven by the PPU address are stepped inside the CHR
// handlers, so pattern writes are hooked even when CHR is ROM. Board 158 adds nametable control on
// top of the RAMBO-1 code, and boards 40, 43 and 50 share one timer. Init comes first, since the
// pattern-write installers check which memory it chose.
m48Record m48;
rambo1Record rambo1;
uint16_t m158nt[8];
diskconvRecord diskconv;
uint8_t m43_isTolbin2;

// CHR-ROM behind the boards' own pattern windows is read through a copy
// mirrored to a power of two, so a masked bank never reaches past the image.
static std::vector<uint8_t> m48chrCopy, rambo1chrCopy;

// ---- board 48 ----

static void m48clock(uint16_t a) {
    // Only a low-to-high change of address bit 12 counts, so repeated fetches from $1000-$1FFF
    // clock once. With the counter at 0 and a latch of 3, the rises give 3, 2, 1, 0 and the fourth
    // one triggers.
    if ((a & 0x1000) && !(m48.lastPpuAddr & 0x1000)) {
        m48.irqCounter = m48.irqCounter == 0 ? m48.irqLatch : (uint8_t)(m48.irqCounter - 1);
        if (m48.irqCounter == 0 && m48.irqDelay == 0 && m48.irqEnable) {
            // The request is held back and enable drops at once, making it one-shot: another
            // interrupt needs a new write to the enable register.
            m48.irqDelay = 5;
            m48.irqEnable = false;
        }
    }
    m48.lastPpuAddr = a;
}

void m48cycle() {
    // A delay of 5 takes four calls to reach 1, and the fifth raises the interrupt. Zero means
    // that nothing is pending.
    if (m48.irqDelay == 1) {
        interrupt |= 1;
        m48.irqDelay = 0;
        m48.irqEnable = false;
    } else if (m48.irqDelay > 1) {
        m48.irqDelay--;
    }
}

// The mask wraps the offset inside the CHR memory, so a bank number that is too large lands on a
// mirror. Callers pass byte offsets, because slots 0-1 hold 2 KB and slots 2-5 hold 1 KB.
static void m48setChr(int slot, uint32_t offset) { m48.chrSlot[slot] = m48.chrBase + (offset & m48.chrMask); }

static void m48setParams8XX0(uint16_t, uint8_t v) { prg8setBank0((uint32_t)(v & 0x3F) << 13); }
static void m48setParams8XX1(uint16_t, uint8_t v) { prg8setBank1((uint32_t)(v & 0x3F) << 13); }
static void m48setParams8XX2(uint16_t, uint8_t v) { m48setChr(0, (uint32_t)v << 11); }
static void m48setParams8XX3(uint16_t, uint8_t v) { m48setChr(1, (uint32_t)v << 11); }
static void m48setParamsAXX0(uint16_t, uint8_t v) { m48setChr(2, (uint32_t)v << 10); }
static void m48setParamsAXX1(uint16_t, uint8_t v) { m48setChr(3, (uint32_t)v << 10); }
static void m48setParamsAXX2(uint16_t, uint8_t v) { m48setChr(4, (uint32_t)v << 10); }
static void m48setParamsAXX3(uint16_t, uint8_t v) { m48setChr(5, (uint32_t)v << 10); }
// The latch holds the complement of the written value: writing 0xFC stores 3.
static void m48setParamsCXX0(uint16_t, uint8_t v) { m48.irqLatch = (uint8_t)~v; }
// Zeroing the counter makes the next A12 rise load the latch, so a new latch value takes effect
// without waiting for the old count to run out.
static void m48setParamsCXX1(uint16_t, uint8_t) { m48.irqCounter = 0; }
static void m48setParamsCXX2(uint16_t, uint8_t) { m48.irqEnable = true; }
static void m48setParamsCXX3(uint16_t, uint8_t) {
    // Clears bit 0 alone, so other sources in the interrupt word stay pending. A delayed request
    // that has not fired yet is dropped too.
    interrupt &= (uint8_t)~1;
    m48.irqDelay = 0;
    m48.irqEnable = false;
}
static void m48setParamsEXX0(uint16_t, uint8_t v) {
    // A four-screen layout must not be replaced by a mirroring write, so the register is ignored
    // then.
    if (ppu4Screen) return;
    if (v & 0x40)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

// Each slot gets its own pair of handlers, so the slot number is fixed at install time and an
// access only masks the address. Both handlers also pass the address to m48clock, as pattern
// accesses are what drive the counter.
#define M48_CHR(k, mask)                                       \
    static uint8_t m48chrGetROM##k(uint16_t a) {               \
        m48clock(a);                                           \
        return m48.chrSlot[k][a & (mask)];                     \
    }                                                          \
    static void m48chrSetRAM##k(uint16_t a, uint8_t v) {       \
        m48.chrSlot[k][a & (mask)] = v;                        \
        m48clock(a);                                           \
    }
M48_CHR(0, 0x7FF)
M48_CHR(1, 0x7FF)
M48_CHR(2, 0x3FF)
M48_CHR(3, 0x3FF)
M48_CHR(4, 0x3FF)
M48_CHR(5, 0x3FF)
#undef M48_CHR
static void m48chrSetClock(uint16_t a, uint8_t) { m48clock(a); }

// Maps the lower 4 KB to two 2 KB slots and the upper 4 KB to four 1 KB slots: $0800 is slot 1 and
// $1C00 is slot 5.
static int m48window(uint16_t a) { return a < 0x1000 ? (a >> 11) : 2 + ((a >> 10) & 3); }

void m48init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    prg8setBank2(prgSize - 0x4000);
    prg8setBank3(prgSize - 0x2000);
    if (chr && chrSize) {
        // The base and mask belong together: slots may hold any masked offset from the base, so
        // both change when the board falls back to its 8 KB of CHR RAM.
        m48.chrBase = bankMirroredImage(m48chrCopy, chr, chrSize, 0x800);
        m48.chrMask = mapperGetAndValue(chrSize);
    } else {
        m48.chrBase = m48.chrRAM;
        m48.chrMask = 0x1FFF;
    }
    memset(m48.chrRAM, 0, sizeof m48.chrRAM);
    m48.irqCounter = 0;
    m48.irqDelay = 0;
    m48.irqEnable = false;
    m48.irqLatch = 0xFF;
    m48.lastPpuAddr = 0;
    // Slots are pointers, so they must be set again after chrBase is chosen; old ones would still
    // point into the previous image.
    for (int k = 0; k < 6; k++) m48.chrSlot[k] = m48.chrBase;
    kestro_log("Mapper 48 inited\n");
}

void m48initSet8(uint16_t a) {
    static const memSet8Func regs[16] = {
        m48setParams8XX0, m48setParams8XX1, m48setParams8XX2, m48setParams8XX3,
        m48setParamsAXX0, m48setParamsAXX1, m48setParamsAXX2, m48setParamsAXX3,
        m48setParamsCXX0, m48setParamsCXX1, m48setParamsCXX2, m48setParamsCXX3,
        m48setParamsEXX0, nullptr,          nullptr,          nullptr};
    if (!(a & 0x8000)) return;
    // Address bits 13-14 select the group and bits 0-1 the register in it: $A002 gives 1 * 4 + 2 =
    // 6. Null entries install nothing.
    memSet8Func h = regs[((a >> 13) & 3) * 4 + (a & 3)];
    if (h) memInitMapperSetPointer(a, h);
}

void m48initPPUGet8(uint16_t a) {
    static const memGet8Func get[6] = {m48chrGetROM0, m48chrGetROM1, m48chrGetROM2,
                                       m48chrGetROM3, m48chrGetROM4, m48chrGetROM5};
    if (a < 0x2000) memInitMapperPPUGetPointer(a, get[m48window(a)]);
}

void m48initPPUSet8(uint16_t a) {
    static const memSet8Func set[6] = {m48chrSetRAM0, m48chrSetRAM1, m48chrSetRAM2,
                                       m48chrSetRAM3, m48chrSetRAM4, m48chrSetRAM5};
    if (a >= 0x2000) return;
    // Comparing the base with chrRAM tells whether the memory is writable. For ROM the write is
    // discarded, yet its address still has to reach the counter.
    memInitMapperPPUSetPointer(a, m48.chrBase == m48.chrRAM ? set[m48window(a)] : m48chrSetClock);
}

// ---- board 65 ----

struct m65Record {
    // Counts down to 0 and stays there; only a write to $9004 fills it again.
    uint16_t irqCounter;
    // Assembled from two byte writes, and without effect on a running count until $9004 copies it.
    uint16_t irqLatch;
    bool irqEnable;
};
static m65Record m65;

void m65cycle() {
    if (m65.irqCounter != 0 && m65.irqEnable) {
        // The interrupt comes on the step from 1 to 0, so a count of 100 fires on the hundredth
        // enabled call. A count of 0 stays idle and does not wrap to 0xFFFF.
        if (--m65.irqCounter == 0) interrupt |= 1;
    }
}

static void m65setParams8000(uint16_t, uint8_t v) { prg8setBank0((uint32_t)v << 13); }
static void m65setParamsA000(uint16_t, uint8_t v) { prg8setBank1((uint32_t)v << 13); }
static void m65setParamsC000(uint16_t, uint8_t v) { prg8setBank2((uint32_t)v << 13); }
static void m65setParams9001(uint16_t, uint8_t v) {
    if (v & 0x80)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}
static void m65setParams9003(uint16_t, uint8_t v) {
    // Either value acknowledges a raised interrupt. Disabling freezes the count instead of
    // clearing it, so enabling again carries on from there.
    m65.irqEnable = (v & 0x80) != 0;
    interrupt &= (uint8_t)~1;
}
static void m65setParams9004(uint16_t, uint8_t) {
    m65.irqCounter = m65.irqLatch;
    interrupt &= (uint8_t)~1;
}
// $9005 replaces the high byte and $9006 the low byte, each keeping the other half, so they can be
// written in either order.
static void m65setParams9005(uint16_t, uint8_t v) { m65.irqLatch = (uint16_t)((m65.irqLatch & 0x00FF) | (v << 8)); }
static void m65setParams9006(uint16_t, uint8_t v) { m65.irqLatch = (uint16_t)((m65.irqLatch & 0xFF00) | v); }
#define M65_CHR(k) \
    static void m65setParamsB00##k(uint16_t, uint8_t v) { chr1setBank##k((uint32_t)v << 10); }
M65_CHR(0)
M65_CHR(1)
M65_CHR(2)
M65_CHR(3)
M65_CHR(4)
M65_CHR(5)
M65_CHR(6)
M65_CHR(7)
#undef M65_CHR

void m65init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    chr1init(chr, chrSize);
    prg8setBank0(0);
    prg8setBank1(0x2000);
    // 0x1FC000 is bank 0xFE in 8 KB units, the same offset that a write of 0xFE to $C000 would ask
    // for.
    prg8setBank2(0x1FC000);
    prg8setBank3(prgSize - 0x2000);
    m65.irqEnable = false;
    m65.irqCounter = m65.irqLatch = 0;
    kestro_log("Mapper 65 inited\n");
}

void m65initSet8(uint16_t a) {
    static const memSet8Func chr[8] = {m65setParamsB000, m65setParamsB001, m65setParamsB002, m65setParamsB003,
                                       m65setParamsB004, m65setParamsB005, m65setParamsB006, m65setParamsB007};
    memSet8Func h = nullptr;
    // Registers answer at exact addresses only, without mirrors: $8001 or $B008 gets no handler.
    switch (a) {
    case 0x8000: h = m65setParams8000; break;
    case 0xA000: h = m65setParamsA000; break;
    case 0xC000: h = m65setParamsC000; break;
    case 0x9001: h = m65setParams9001; break;
    case 0x9003: h = m65setParams9003; break;
    case 0x9004: h = m65setParams9004; break;
    case 0x9005: h = m65setParams9005; break;
    case 0x9006: h = m65setParams9006; break;
    default:
        if (a >= 0xB000 && a <= 0xB007) h = chr[a & 7];
        break;
    }
    if (h) memInitMapperSetPointer(a, h);
}

// ---- RAMBO-1 (board 64) and board 158 ----

static void rambo1SetPrgROMBankPtr() {
    // The mode bit rotates three registers through the first three windows: r6, r7, rf becomes rf,
    // r6, r7. The fourth window stays on the last bank in both modes.
    if (rambo1.prgMode == 0) {
        prg8setBank0(rambo1.r6);
        prg8setBank1(rambo1.r7);
        prg8setBank2(rambo1.rf);
    } else {
        prg8setBank0(rambo1.rf);
        prg8setBank1(rambo1.r6);
        prg8setBank2(rambo1.r7);
    }
    prg8setBank3(rambo1.lastBank);
}

// CHR array positions: 0 R0, 1 R8, 2 R1, 3 R9, 4 R2, 5 R3, 6 R4, 7 R5.
static void rambo1SetChrROMBankPtr() {
    uint32_t bank[8];
    const uint32_t* r = rambo1.chrReg;
    if (rambo1.chr1KMode) {
        // chrInvert is 0 or 4, so the XOR swaps the two 4 KB halves: with 4, window 0 uses
        // position 4 and window 5 uses position 1.
        for (int i = 0; i < 8; i++) bank[i] = r[i ^ rambo1.chrInvert];
    } else {
        // In this mode R0 and R1 each cover 2 KB, so bit 0 is forced low for the first half and
        // high for the second: 5 gives banks 4 and 5. Positions 1 and 3 are not used.
        const uint32_t pairs[4] = {r[0] & ~1u, r[0] | 1, r[2] & ~1u, r[2] | 1};
        const uint32_t singles[4] = {r[4], r[5], r[6], r[7]};
        const uint32_t* lo = rambo1.chrInvert ? singles : pairs;
        const uint32_t* hi = rambo1.chrInvert ? pairs : singles;
        for (int i = 0; i < 4; i++) {
            bank[i] = lo[i];
            bank[i + 4] = hi[i];
        }
    }
    // chrReg holds 1 KB bank numbers, unlike r6, r7 and rf, which are stored as byte offsets, so
    // the shift and the wrap happen here.
    for (int i = 0; i < 8; i++) rambo1.chrSlot[i] = rambo1.chrBase + ((bank[i] << 10) & rambo1.chrMask);
}

static void rambo1ctrcycle() {
    // A requested reload uses up this clock. A nonzero latch is loaded with bit 0 forced on, so 4
    // becomes 5, and no interrupt can follow yet; a zero latch falls through to the interrupt
    // check at once.
    if (rambo1.reloadRequest) {
        rambo1.reloadRequest = 0;
        if (rambo1.irqLatch != 0) {
            rambo1.irqCounter = rambo1.irqLatch | 1;
            return;
        }
        rambo1.irqCounter = 0;
    } else {
        // Without a request the counter reloads from the plain latch when it is 0. A latch of 3
        // then triggers on every fourth clock, and a latch of 0 on every clock.
        rambo1.irqCounter = rambo1.irqCounter == 0 ? rambo1.irqLatch : (uint8_t)(rambo1.irqCounter - 1);
        if (rambo1.irqCounter != 0) return;
    }
    if (rambo1.irqEnabled) rambo1.irqDelay = 6;
}

void rambo1cycle() {
    if (rambo1.irqDelay != 0) {
        // The interrupt is raised on the sixth call after the counter asked for it.
        if (--rambo1.irqDelay == 0) {
            interrupt |= 1;
            return;
        }
    }
    // In CPU-cycle mode the counter is clocked once every four steps of the prescaler. This comes
    // after the delay check, so a request made here starts its delay on the next call.
    if (rambo1.irqMode == 1 && --rambo1.prescaler == 0) {
        rambo1.prescaler = 4;
        rambo1ctrcycle();
    }
}

static inline void rambo1watch(uint16_t a) {
    // Rises clock the counter only in mode 0. The last address is recorded in both modes, so a
    // switch back to mode 0 compares against the real previous access and not an old one.
    if ((a & 0x1000) && !(rambo1.lastPpuAddr & 0x1000) && rambo1.irqMode == 0) rambo1ctrcycle();
    rambo1.lastPpuAddr = a;
}

#define RAMBO1_CHR(k)                                              \
    static uint8_t rambo1chrGetROM##k(uint16_t a) {                \
        rambo1watch(a);                                            \
        return rambo1.chrSlot[k][a & 0x3FF];                       \
    }                                                              \
    static void rambo1chrSetRAM##k(uint16_t a, uint8_t v) {        \
        rambo1.chrSlot[k][a & 0x3FF] = v;                          \
        rambo1watch(a);                                            \
    }
RAMBO1_CHR(0)
RAMBO1_CHR(1)
RAMBO1_CHR(2)
RAMBO1_CHR(3)
RAMBO1_CHR(4)
RAMBO1_CHR(5)
RAMBO1_CHR(6)
RAMBO1_CHR(7)
#undef RAMBO1_CHR
static void rambo1chrSetClock(uint16_t a, uint8_t) { rambo1watch(a); }

static void rambo1setParams8000(uint16_t, uint8_t d) {
    // Stored as 4 instead of 1 so that it can be XORed straight into a CHR position.
    rambo1.chrInvert = (d & 0x80) ? 4 : 0;
    rambo1.chr1KMode = (d >> 5) & 1;
    // Both mode bits are set before this call because it reads them. The windows move at once,
    // without waiting for a write to the data register.
    rambo1SetChrROMBankPtr();
    rambo1.prgMode = (d >> 6) & 1;
    rambo1SetPrgROMBankPtr();
    rambo1.bankSelect = d & 0x0F;
}

// CHR array position of a bank-select value naming a CHR register, or -1.
static int rambo1chrPos(uint8_t sel) {
    // Follows the array order noted above rather than the register number: select 1 goes to
    // position 2, and select 8 to position 1. Selects 6, 7 and 15 are PRG registers and give -1,
    // as do the unused 10-14.
    static const int8_t pos[16] = {0, 2, 4, 5, 6, 7, -1, -1, 1, 3, -1, -1, -1, -1, -1, -1};
    return pos[sel & 15];
}

static void rambo1setParams8001(uint16_t, uint8_t d) {
    int p = rambo1chrPos(rambo1.bankSelect);
    if (p >= 0) {
        rambo1.chrReg[p] = d;
        rambo1SetChrROMBankPtr();
        return;
    }
    switch (rambo1.bankSelect) {
    case 6: rambo1.r6 = (uint32_t)d << 13; break;
    case 7: rambo1.r7 = (uint32_t)d << 13; break;
    case 15: rambo1.rf = (uint32_t)d << 13; break;
    // An unused select changes no register, so there are no windows to rebuild.
    default: return;
    }
    rambo1SetPrgROMBankPtr();
}

static void rambo1setParamsA000(uint16_t, uint8_t d) {
    if (d & 1)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}
static void rambo1setParamsC000(uint16_t, uint8_t d) { rambo1.irqLatch = d; }
static void rambo1setParamsC001(uint16_t, uint8_t d) {
    rambo1.irqMode = d & 1;
    // Restarting the prescaler makes the next CPU-mode clock come a full four cycles later. The
    // reload is only requested here and happens at that clock.
    rambo1.prescaler = 4;
    rambo1.reloadRequest = 1;
}
static void rambo1setParamsE000(uint16_t, uint8_t) {
    interrupt &= (uint8_t)~1;
    rambo1.irqEnabled = 0;
    // A counter that has already run out may still be waiting in the delay. Clearing it keeps the
    // interrupt from arriving after the program has disabled or acknowledged it.
    rambo1.irqDelay = 0;
}
static void rambo1setParamsE001(uint16_t, uint8_t) {
    interrupt &= (uint8_t)~1;
    rambo1.irqEnabled = 1;
    rambo1.irqDelay = 0;
}

void rambo1init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    rambo1.r6 = 0;
    rambo1.r7 = 0x2000;
    rambo1.rf = 0x4000;
    rambo1.lastBank = prgSize - 0x2000;
    rambo1.prgMode = 0;
    rambo1SetPrgROMBankPtr();
    if (chr && chrSize) {
        rambo1.chrBase = bankMirroredImage(rambo1chrCopy, chr, chrSize, 0x400);
        rambo1.chrMask = mapperGetAndValue(chrSize);
    } else {
        rambo1.chrBase = rambo1.chrRAM;  // kept across loads
        rambo1.chrMask = 0x1FFF;
    }
    rambo1.chrInvert = 0;
    rambo1.chr1KMode = 0;
    memset(rambo1.chrReg, 0, sizeof rambo1.chrReg);
    // Needs chrBase, chrMask, the mode bits and the cleared registers, so it has to follow all of
    // them.
    rambo1SetChrROMBankPtr();
    rambo1.bankSelect = 0;
    rambo1.irqCounter = 0;
    rambo1.irqDelay = 0;
    rambo1.prescaler = 4;
    rambo1.reloadRequest = 0;
    rambo1.irqEnabled = 0;
    rambo1.irqMode = 0;
    rambo1.irqLatch = 0xFF;
    rambo1.lastPpuAddr = 0;
    kestro_log("RAMBO-1 inited\n");
}

static const memSet8Func rambo1regs[8] = {rambo1setParams8000, rambo1setParams8001, rambo1setParamsA000, nullptr,
                                          rambo1setParamsC000, rambo1setParamsC001, rambo1setParamsE000,
                                          rambo1setParamsE001};
// Address bits 13-14 and bit 0 form the index: $C001 gives 2 * 2 + 1 = 5. Index 3, odd addresses
// in $A000-$BFFF, has no register.
static int rambo1regIndex(uint16_t a) { return ((a >> 13) & 3) * 2 + (a & 1); }

void rambo1initSet8(uint16_t a) {
    if (!(a & 0x8000)) return;
    memSet8Func h = rambo1regs[rambo1regIndex(a)];
    if (h) memInitMapperSetPointer(a, h);
}

void rambo1initPPUGet8(uint16_t a) {
    static const memGet8Func get[8] = {rambo1chrGetROM0, rambo1chrGetROM1, rambo1chrGetROM2, rambo1chrGetROM3,
                                       rambo1chrGetROM4, rambo1chrGetROM5, rambo1chrGetROM6, rambo1chrGetROM7};
    if (a < 0x2000) memInitMapperPPUGetPointer(a, get[a >> 10]);
}

void rambo1initPPUSet8(uint16_t a) {
    static const memSet8Func set[8] = {rambo1chrSetRAM0, rambo1chrSetRAM1, rambo1chrSetRAM2, rambo1chrSetRAM3,
                                       rambo1chrSetRAM4, rambo1chrSetRAM5, rambo1chrSetRAM6, rambo1chrSetRAM7};
    if (a >= 0x2000) return;
    memInitMapperPPUSetPointer(a, rambo1.chrBase == rambo1.chrRAM ? set[a >> 10] : rambo1chrSetClock);
}

static void m158refreshNT() {
    const uint16_t* n = m158nt;
    const int inv = rambo1.chrInvert;
    // Nametables follow the registers that drive the first four CHR windows. In 1 KB mode each has
    // its own entry, swapped with the halves; 2 KB registers cover two nametables each, hence the
    // repeated n[0] and n[2].
    if (rambo1.chr1KMode)
        ppuSetNameTblCustom(n[inv], n[inv ^ 1], n[inv ^ 2], n[inv ^ 3]);
    else if (inv)
        ppuSetNameTblCustom(n[4], n[5], n[6], n[7]);
    else
        ppuSetNameTblCustom(n[0], n[0], n[2], n[2]);
}

static void m158setParams8000(uint16_t a, uint8_t d) {
    rambo1setParams8000(a, d);
    // The write can change the CHR mode or swap the halves, and both decide which entries feed the
    // nametables, so they are worked out again.
    m158refreshNT();
}

static void m158setParams8001(uint16_t a, uint8_t d) {
    int p = rambo1chrPos(rambo1.bankSelect);
    if (p >= 0) {
        // For CHR registers bit 7 is the nametable choice and must be removed before it reaches
        // the bank number: 0x85 stores 0x400 and selects CHR bank 5. PRG registers keep all eight
        // bits.
        m158nt[p] = (d & 0x80) ? 0x400 : 0;
        d &= 0x7F;
    }
    rambo1setParams8001(a, d);
    m158refreshNT();
}

void m158init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    rambo1init(prg, prgSize, ram, ramSize, chr, chrSize);
    memset(m158nt, 0, sizeof m158nt);
    // Reads the mode bits that rambo1init has just cleared and the entries zeroed above, so all
    // four nametables start at offset 0.
    m158refreshNT();
    kestro_log("Mapper 158 (Mapper 64 Variant) inited\n");
}

void m158initSet8(uint16_t a) {
    if (!(a & 0x8000)) return;
    int i = rambo1regIndex(a);
    // Index 2 is RAMBO-1's mirroring register. It is left out because nametables are set through
    // the CHR registers here; the other registers are shared unchanged.
    memSet8Func h = i == 0 ? m158setParams8000 : i == 1 ? m158setParams8001 : i == 2 ? nullptr : rambo1regs[i];
    if (h) memInitMapperSetPointer(a, h);
}

// ---- disk-conversion boards 40, 43 and 50 ----

static const uint8_t m43bankConv[8] = {4, 3, 4, 4, 4, 7, 5, 6};
static const uint8_t m43bankConvTolbin2[8] = {4, 3, 5, 3, 6, 3, 7, 3};
static const uint8_t m50bankConv[16] = {0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15};

// The fixed $5000 and $6000 windows read the mirrored PRG copy of the 8 KB
// window set, their offsets wrapped by its size mask, so a PRG-ROM smaller
// than the offsets mirrors instead of reading past the image.
static void diskconvSetWindows() {
    diskconv.prgBase = prg8.base;
    // The mask also rounds down to whole windows, 2 KB here and 8 KB below. With a size mask of
    // 0x7FFF, an offset of 0xC000 wraps to 0x4000.
    diskconv.window5000 = prg8.base + (diskconv.offset5000 & prg8.mask & ~0x7FFu);
    diskconv.window6000 = prg8.base + (diskconv.offset6000 & prg8.mask & ~0x1FFFu);
}

// The window is 2 KB, so its contents repeat across any larger range it is installed on.
static uint8_t diskconv_getROM5000(uint16_t a) { return diskconv.window5000[a & 0x7FF]; }
static uint8_t diskconv_getROM6000(uint16_t a) { return diskconv.window6000[a & 0x1FFF]; }

void diskconv_cycle() {
    // One-shot: the count stops at 0 after raising the interrupt and has to be started again.
    if (diskconv.irqCounter != 0 && --diskconv.irqCounter == 0) interrupt |= 1;
}

void diskconv_reset() { diskconv.irqCounter = 0; }

static void diskconvStart(bool start) {
    if (start) {
        // Starting always loads the full count, even if one is running, and leaves a raised
        // interrupt alone. Only stopping acknowledges it.
        diskconv.irqCounter = 4096;
    } else {
        interrupt &= (uint8_t)~1;
        diskconv.irqCounter = 0;
    }
}

static void diskconvInit(uint8_t* prg, uint32_t prgSize, uint32_t off5000, uint32_t off6000, const uint8_t banks[4]) {
    // Must come first, because the windows are computed from the base and mask that prg8init sets
    // up.
    prg8init(prg, prgSize);
    diskconv.offset5000 = off5000;
    diskconv.offset6000 = off6000;
    diskconvSetWindows();
    prg8setBank0((uint32_t)banks[0] << 13);
    prg8setBank1((uint32_t)banks[1] << 13);
    prg8setBank2((uint32_t)banks[2] << 13);
    prg8setBank3((uint32_t)banks[3] << 13);
    diskconv.irqCounter = 0;
}

static void m40setParams8000(uint16_t, uint8_t) { diskconvStart(false); }
static void m40setParamsA000(uint16_t, uint8_t) { diskconvStart(true); }
static void m40setParamsE000(uint16_t, uint8_t d) { prg8setBank2((uint32_t)d << 13); }

void m40init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    // Bank 6 is missing from the list because it sits in the $6000 window: 0xC000 / 0x2000 = 6.
    // The third entry is only a starting value, as $E000 writes replace it.
    static const uint8_t banks[4] = {4, 5, 0, 7};
    diskconvInit(prg, prgSize, 0, 0xC000, banks);
    chr8init(chr, chrSize);
    kestro_log("Mapper 40 inited\n");
}
void m40initGet8(uint16_t a) {
    if (a >= 0x6000 && a < 0x8000) memInitMapperGetPointer(a, diskconv_getROM6000);
    prg8initGet8(a);
}
void m40initSet8(uint16_t a) {
    // Only the top three address bits are decoded, so each register fills an 8 KB block.
    // $C000-$DFFF has none.
    switch (a & 0xE000) {
    case 0x8000: memInitMapperSetPointer(a, m40setParams8000); break;
    case 0xA000: memInitMapperSetPointer(a, m40setParamsA000); break;
    case 0xE000: memInitMapperSetPointer(a, m40setParamsE000); break;
    default: break;
    }
}

static void m43setParams4022(uint16_t, uint8_t d) {
    const uint8_t* table = m43_isTolbin2 ? m43bankConvTolbin2 : m43bankConv;
    // The low three bits index a table instead of naming a bank: data 5 picks bank 7 in the normal
    // table and bank 3 in the other.
    prg8setBank2((uint32_t)table[d & 7] << 13);
}
static void m43setParams4120(uint16_t, uint8_t d) {
    if (!m43_isTolbin2) return;
    if (d & 1) {
        diskconv.offset6000 = 0;
        prg8setBank3(0x10000);
    } else {
        // This branch restores what m43init sets up, since 0x12000 is bank 9. The $6000 window and
        // the last bank change together.
        diskconv.offset6000 = 0x4000;
        prg8setBank3(0x12000);
    }
    // window6000 is a stored pointer, so changing the offset has no effect until it is computed
    // again.
    diskconvSetWindows();
}
static void m43setParams4122(uint16_t, uint8_t d) { diskconvStart(d & 1); }

void m43init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    static const uint8_t banks[4] = {1, 0, 0, 9};
    // The variant is recognised by its lack of CHR-ROM. The flag selects the bank table and turns
    // on the $4120 register.
    m43_isTolbin2 = chrSize == 0;
    diskconvInit(prg, prgSize, 0x10000, 0x4000, banks);
    chr8init(chr, chrSize);
    kestro_log("Mapper 43 inited (Mr Tolbin 2=%d)\n", m43_isTolbin2);
}
void m43initGet8(uint16_t a) {
    if (a >= 0x5000 && a < 0x6000) memInitMapperGetPointer(a, diskconv_getROM5000);
    // The $5000 window is the only addition to board 40's read layout, so the rest is passed on.
    m40initGet8(a);
}
void m43initSet8(uint16_t a) {
    // Address bits 9-11 are ignored, so $4222 and $4E22 reach the same register as $4022.
    switch (a & 0xF1FF) {
    case 0x4022: memInitMapperSetPointer(a, m43setParams4022); break;
    case 0x4120: memInitMapperSetPointer(a, m43setParams4120); break;
    case 0x4122:
    case 0x8122: memInitMapperSetPointer(a, m43setParams4122); break;
    default: break;
    }
}

// Data bits index the table: 1 picks bank 4, which is offset 0x8000.
static void m50setParams4020(uint16_t, uint8_t d) { prg8setBank2((uint32_t)m50bankConv[d & 0x0F] << 13); }
static void m50setParams4120(uint16_t, uint8_t d) { diskconvStart(d & 1); }

void m50init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    // The $6000 window takes offset 0x1E000, which is bank 15. No $5000 window is installed for
    // this board, so the zero passed for it is not used.
    static const uint8_t banks[4] = {8, 9, 0, 11};
    diskconvInit(prg, prgSize, 0, 0x1E000, banks);
    chr8init(chr, chrSize);
    kestro_log("Mapper 50 inited\n");
}
void m50initGet8(uint16_t a) { m40initGet8(a); }
void m50initSet8(uint16_t a) {
    // The mask drops address bits 0-4, so $4020-$403F act as one register. Bit 8 separates the
    // bank register from the timer register.
    switch (a & 0xD160) {
    case 0x4020: memInitMapperSetPointer(a, m50setParams4020); break;
    case 0x4120: memInitMapperSetPointer(a, m50setParams4120); break;
    default: break;
    }
}
