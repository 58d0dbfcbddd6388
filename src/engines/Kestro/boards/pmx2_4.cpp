/*
 * Serves two related boards whose CHR banks are switched by the pattern fetches themselves. Each 4
 * KB CHR half has two bank registers and a latch that says which one is in use; reading certain
 * tile addresses flips the latch. Register writes and latch flips both end in pmx2_4SetChrPtrs,
 * which derives the two live pointers from the shared record. pmx2_4init must fill that record
 * before the install functions run, and those choose a handler for each address, so ordinary
 * fetches never test for the special tiles.
 */
#include "boards/pmx2_4.h"
#include "kestro_log.h"

#include <cstdio>
#include <cstring>

#include "boards/banking.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

pmx2_4Record pmx2_4;

// Images too short for even one window (cut-off files, or a cartridge
// without CHR-ROM, which these boards cannot use) are served from zero-padded
// copies so that every window stays inside memory.
static uint8_t pmx2_4shortPrg[0x4000];
static uint8_t pmx2_4shortChr[0x2000];

// Byte offset of a window of `window` bytes that lies wholly inside an image
// of `size` bytes (size >= window): offsets past the end fold back into it.
static uint32_t pmx2_4fit(uint32_t offset, uint32_t size, uint32_t window) {
    // The usual case, and the only one when the image size is a power of two and the offset was
    // masked to it.
    if (offset + window <= size) return offset;
    // The size is first rounded down to whole windows, so a cut-off tail is never mapped. For size
    // 0x5000 and window 0x2000, offset 0x4000 folds by 0x4000 to 0. Offsets must be multiples of
    // the window, and size >= window keeps the divisor from being zero.
    return offset % (size & ~(window - 1));
}

// Recomputes both halves whatever changed. A write to the register that its latch does not select
// leaves the visible bank alone until the latch flips.
static void pmx2_4SetChrPtrs() {
    uint32_t lo = pmx2_4.latch0 ? pmx2_4.chrRegFE0 : pmx2_4.chrRegFD0;
    uint32_t hi = pmx2_4.latch1 ? pmx2_4.chrRegFE1 : pmx2_4.chrRegFD1;
    pmx2_4.chrLow = pmx2_4.chrBase + pmx2_4fit(lo, pmx2_4.chrSize, 0x1000);
    pmx2_4.chrHigh = pmx2_4.chrBase + pmx2_4fit(hi, pmx2_4.chrSize, 0x1000);
}

uint8_t pmx2getROM0(uint16_t address) { return pmx2_4.prgWindow[address & 0x1FFF]; }
// The PMX4 window is 16 KB, so two more tile-free address bits would be lost with the 8 KB mask
// used above; 0x3FFF lets $A000 read offset 0x2000.
uint8_t pmx4getROM0(uint16_t address) { return pmx2_4.prgWindow[address & 0x3FFF]; }
uint8_t pmx2_4getROMLastM2(uint16_t address) { return pmx2_4.prgLastM2[address & 0x1FFF]; }
uint8_t pmx2_4getROMLastM1(uint16_t address) { return pmx2_4.prgLastM1[address & 0x1FFF]; }
uint8_t pmx2_4getROMLastM0(uint16_t address) { return pmx2_4.prgLastM0[address & 0x1FFF]; }

void pmx2setParamsAXXX(uint16_t, uint8_t value) {
    // Four bank bits of 8 KB each: value 0x13 gives 0x26000, and the last mask cuts it to 0x6000.
    pmx2_4.prgBankReg = ((uint32_t)value << 13) & pmx2_4.prgMask & 0x1E000;
    pmx2_4.prgWindow = pmx2_4.prgROM + pmx2_4fit(pmx2_4.prgBankReg, pmx2_4.prgROMsize, 0x2000);
}

void pmx4setParamsAXXX(uint16_t, uint8_t value) {
    // Also four bank bits, but in 16 KB steps, which reach 256 KB.
    pmx2_4.prgBankReg = ((uint32_t)value << 14) & pmx2_4.prgMask & 0x3C000;
    pmx2_4.prgWindow = pmx2_4.prgROM + pmx2_4fit(pmx2_4.prgBankReg, pmx2_4.prgROMsize, 0x4000);
}

// Turns a register value into a byte offset in 4 KB steps, five bits wide. Value 0x21 wraps to
// bank 1, offset 0x1000.
static uint32_t pmx2_4chrReg(uint8_t value) { return ((uint32_t)value << 12) & pmx2_4.chrMask & 0x1F000; }

void pmx2_4setParamsBXXX(uint16_t, uint8_t value) {
    pmx2_4.chrRegFD0 = pmx2_4chrReg(value);
    pmx2_4SetChrPtrs();
}
void pmx2_4setParamsCXXX(uint16_t, uint8_t value) {
    pmx2_4.chrRegFE0 = pmx2_4chrReg(value);
    pmx2_4SetChrPtrs();
}
void pmx2_4setParamsDXXX(uint16_t, uint8_t value) {
    pmx2_4.chrRegFD1 = pmx2_4chrReg(value);
    pmx2_4SetChrPtrs();
}
void pmx2_4setParamsEXXX(uint16_t, uint8_t value) {
    pmx2_4.chrRegFE1 = pmx2_4chrReg(value);
    pmx2_4SetChrPtrs();
}
void pmx2_4setParamsFXXX(uint16_t, uint8_t value) {
    if (value & 1)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

uint8_t pmx2_4chrGetROM0(uint16_t address) { return pmx2_4.chrLow[address & 0xFFF]; }
uint8_t pmx2_4chrGetROM1(uint16_t address) { return pmx2_4.chrHigh[address & 0xFFF]; }

// The fetch that flips a latch still returns the byte of the old bank.
uint8_t pmx2_4chrGetROM0SelFalse(uint16_t address) {
    // The byte must be read before the pointers move, because pmx2_4SetChrPtrs may replace chrLow.
    uint8_t v = pmx2_4.chrLow[address & 0xFFF];
    pmx2_4.latch0 = false;
    pmx2_4SetChrPtrs();
    return v;
}
uint8_t pmx2_4chrGetROM0SelTrue(uint16_t address) {
    uint8_t v = pmx2_4.chrLow[address & 0xFFF];
    pmx2_4.latch0 = true;
    pmx2_4SetChrPtrs();
    return v;
}
uint8_t pmx2_4chrGetROM1SelFalse(uint16_t address) {
    uint8_t v = pmx2_4.chrHigh[address & 0xFFF];
    pmx2_4.latch1 = false;
    pmx2_4SetChrPtrs();
    return v;
}
uint8_t pmx2_4chrGetROM1SelTrue(uint16_t address) {
    uint8_t v = pmx2_4.chrHigh[address & 0xFFF];
    pmx2_4.latch1 = true;
    pmx2_4SetChrPtrs();
    return v;
}

// The boards differ only in the $A000 handler, so the caller passes it in. $8000-$9FFF has no
// register and gets no handler.
static void pmx2_4initSet8Common(uint16_t address, memSet8Func bankA) {
    if (pmx2_4.hasPrgRAM) prgRAM8initSet8(address);
    switch (address >> 12) {
    case 0xA: memInitMapperSetPointer(address, bankA); break;
    case 0xB: memInitMapperSetPointer(address, pmx2_4setParamsBXXX); break;
    case 0xC: memInitMapperSetPointer(address, pmx2_4setParamsCXXX); break;
    case 0xD: memInitMapperSetPointer(address, pmx2_4setParamsDXXX); break;
    case 0xE: memInitMapperSetPointer(address, pmx2_4setParamsEXXX); break;
    case 0xF: memInitMapperSetPointer(address, pmx2_4setParamsFXXX); break;
    default: break;
    }
}

void pmx2initGet8(uint16_t address) {
    if (pmx2_4.hasPrgRAM) prgRAM8initGet8(address);
    // The top three address bits number the 8 KB slots: 4 is $8000, the one switchable window, and
    // 5 to 7 are the last three banks of the ROM.
    switch (address >> 13) {
    case 4: memInitMapperGetPointer(address, pmx2getROM0); break;
    case 5: memInitMapperGetPointer(address, pmx2_4getROMLastM2); break;
    case 6: memInitMapperGetPointer(address, pmx2_4getROMLastM1); break;
    case 7: memInitMapperGetPointer(address, pmx2_4getROMLastM0); break;
    default: break;
    }
}

void pmx4initGet8(uint16_t address) {
    if (pmx2_4.hasPrgRAM) prgRAM8initGet8(address);
    switch (address >> 13) {
    case 4:
    // Slots 4 and 5 share one handler because the switchable window spans both, leaving two fixed
    // banks.
    case 5: memInitMapperGetPointer(address, pmx4getROM0); break;
    case 6: memInitMapperGetPointer(address, pmx2_4getROMLastM1); break;
    case 7: memInitMapperGetPointer(address, pmx2_4getROMLastM0); break;
    default: break;
    }
}

void pmx2initSet8(uint16_t address) { pmx2_4initSet8Common(address, pmx2setParamsAXXX); }
void pmx4initSet8(uint16_t address) { pmx2_4initSet8Common(address, pmx4setParamsAXXX); }

// PMX2 flips latch 0 only on the first byte of tile $FD/$FE; PMX4 (and latch 1
// on both boards) on any byte of that tile's first plane.
static void pmx2_4initPPUGet8Common(uint16_t address, bool wideLatch0) {
    if (address >= 0x2000) return;
    memGet8Func h;
    if (address < 0x1000) {
        // Clearing the low three bits makes 0x0FD8 to 0x0FDF compare equal. Address 0x0FDB thus
        // flips latch 0 on PMX4 but is an ordinary fetch on PMX2.
        uint16_t row = wideLatch0 ? (address & 0xFFF8) : address;
        if (row == 0x0FD8)
            h = pmx2_4chrGetROM0SelFalse;
        else if (row == 0x0FE8)
            h = pmx2_4chrGetROM0SelTrue;
        else
            h = pmx2_4chrGetROM0;
    } else {
        uint16_t row = address & 0xFFF8;
        if (row == 0x1FD8)
            h = pmx2_4chrGetROM1SelFalse;
        else if (row == 0x1FE8)
            h = pmx2_4chrGetROM1SelTrue;
        else
            h = pmx2_4chrGetROM1;
    }
    memInitMapperPPUGetPointer(address, h);
}

void pmx2initPPUGet8(uint16_t address) { pmx2_4initPPUGet8Common(address, false); }
void pmx4initPPUGet8(uint16_t address) { pmx2_4initPPUGet8Common(address, true); }

void pmx2_4initPPUSet8(uint16_t) {}

void pmx2_4init(uint8_t* prgROM, uint32_t prgROMsize, uint8_t* prgRAM, uint32_t prgRAMsize,
                uint8_t* chrROM, uint32_t chrROMsize) {
    if (prgROM == nullptr || prgROMsize < sizeof pmx2_4shortPrg) {
        // The buffer is static and may hold bytes from an earlier cartridge, so it is cleared
        // before the shorter image is copied in.
        memset(pmx2_4shortPrg, 0, sizeof pmx2_4shortPrg);
        if (prgROM != nullptr && prgROMsize) memcpy(pmx2_4shortPrg, prgROM, prgROMsize);
        prgROM = pmx2_4shortPrg;
        prgROMsize = sizeof pmx2_4shortPrg;
    }
    pmx2_4.prgROM = prgROM;
    pmx2_4.prgROMsize = prgROMsize;
    pmx2_4.prgMask = mapperGetAndValue(prgROMsize);
    pmx2_4.hasPrgRAM = prgRAM != nullptr && prgRAMsize != 0;
    if (pmx2_4.hasPrgRAM) prgRAM8init(prgRAM);
    // One 4 KB window is the least that pmx2_4fit can handle; anything shorter is replaced by the
    // 8 KB padded copy.
    if (chrROM == nullptr || chrROMsize < 0x1000) {
        memset(pmx2_4shortChr, 0, sizeof pmx2_4shortChr);
        if (chrROM != nullptr && chrROMsize) memcpy(pmx2_4shortChr, chrROM, chrROMsize);
        chrROM = pmx2_4shortChr;
        chrROMsize = sizeof pmx2_4shortChr;
    }
    pmx2_4.chrBase = chrROM;
    pmx2_4.chrSize = chrROMsize;
    pmx2_4.prgBankReg = 0;
    pmx2_4.prgWindow = prgROM;
    // For 128 KB the three fixed banks lie at 0x1A000, 0x1C000 and 0x1E000. With a 16 KB image the
    // subtraction here wraps below zero, the mask leaves 0x3E000, and pmx2_4fit folds that to
    // 0x2000, still inside the image.
    pmx2_4.prgLastM2 = prgROM + pmx2_4fit((prgROMsize - 0x6000) & 0x3E000, prgROMsize, 0x2000);
    pmx2_4.prgLastM1 = prgROM + pmx2_4fit((prgROMsize - 0x4000) & 0x3E000, prgROMsize, 0x2000);
    pmx2_4.prgLastM0 = prgROM + pmx2_4fit((prgROMsize - 0x2000) & 0x3E000, prgROMsize, 0x2000);
    pmx2_4.chrMask = mapperGetAndValue(chrROMsize);
    pmx2_4.chrRegFD0 = pmx2_4.chrRegFE0 = pmx2_4.chrRegFD1 = pmx2_4.chrRegFE1 = 0;
    pmx2_4.latch0 = pmx2_4.latch1 = false;
    // Matches what pmx2_4SetChrPtrs would give with all four registers at 0, so pointers,
    // registers and latches start in agreement.
    pmx2_4.chrLow = pmx2_4.chrHigh = chrROM;
    kestro_log("PMX2/4 inited\n");
}
