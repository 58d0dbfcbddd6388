#include "boards/pmx3.h"
#include "kestro_log.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "boards/banking.h"
#include "cpu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

pmx3Record pmx3;
uint32_t pmx3_prgROMand;
uint32_t pmx3_prgROMadd;
uint32_t pmx3_chrROMand;

void pmx3SetPrgROMBankPtr() {
    const uint32_t a = pmx3_prgROMand, add = pmx3_prgROMadd;
    if (pmx3.prgMode == 0) {
        prg8setBank0(add | (pmx3.prgReg6 & a));
        prg8setBank2(add | (pmx3.prgSecondLast & a));
    } else {
        prg8setBank0(add | (pmx3.prgSecondLast & a));
        prg8setBank2(add | (pmx3.prgReg6 & a));
    }
    prg8setBank1(add | (pmx3.prgReg7 & a));
    prg8setBank3(add | (pmx3.prgLast & a));
}

void pmx3SetChrROMBankPtr() {
    for (int k = 0; k < 8; k++) {
        uint32_t r = pmx3.chrReg[k ^ pmx3.chrInvert];
        uint32_t outer = k < 4 ? pmx3.chrAddLow : pmx3.chrAddHigh;
        uint32_t off = ((r & pmx3_chrROMand) | outer) & pmx3.chrSizeMask;
        // A CHR-ROM whose size is not a power of two leaves a gap below the
        // mask; fold such banks back into the image so fetches stay inside it.
        if (off + 0x400 > pmx3.chrSize) off %= (pmx3.chrSize & ~0x3FFu);
        pmx3.chrSlot[k] = pmx3.chrBase + off;
    }
}

void pmx3SetChrROMadd(uint32_t offset) {
    pmx3.chrROMadd = offset;
    pmx3.chrAddLow = offset;
    pmx3.chrAddHigh = offset;
}

uint32_t pmx3GetChrROMadd() { return pmx3.chrROMadd; }

void pmx3clock(uint16_t address) {
    if ((address & 0x1000) && !(pmx3.lastPpuAddr & 0x1000)) {
        bool test = true;
        if (pmx3.irqCounter == 0) {
            pmx3.irqCounter = pmx3.irqLatch;
            if (pmx3.irqAltMode && !pmx3.irqReload) test = false;
        } else if (pmx3.irqReload) {
            pmx3.irqCounter = pmx3.irqLatch;
        } else {
            pmx3.irqCounter--;
        }
        if (test && pmx3.irqCounter == 0 && pmx3.irqEnable) {
            interrupt |= 1;
            pmx3.irqEnable = false;
        }
        pmx3.irqReload = false;
    }
    pmx3.lastPpuAddr = address;
}

uint32_t pmx3IrqQuietDots() {
    // Without rendering there are no fetches; a disabled IRQ stays down.
    // Both change only through registers, which catch the picture unit up.
    if (!pmx3.irqEnable || !(ppu.PPUMASK & 0x18)) return UINT32_MAX;
    // Rising edges of A12 until the counter would raise the line.
    uint32_t k = 0;
    {
        uint8_t c = pmx3.irqCounter;
        bool reload = pmx3.irqReload;
        for (uint32_t n = 1; n <= 300 && !k; n++) {
            bool test = true;
            if (c == 0) {
                c = pmx3.irqLatch;
                if (pmx3.irqAltMode && !reload) test = false;
            } else if (reload) {
                c = pmx3.irqLatch;
            } else {
                c--;
            }
            reload = false;
            if (test && c == 0) k = n;
        }
        if (!k) return UINT32_MAX;
    }
    // Within a tile slot both pattern fetches use one table, so edges are
    // at least a slot (8 dots) apart; tall sprites pick a table each.
    if (ppu.PPUCTRL & 0x20) return 8 * (k - 1);
    // Short sprites: a line fetches background from one table, then sprites
    // (dots 257-320) from another, then background again (321-336), so it
    // rises once a line where the two differ, at its first sprite fetch
    // (the sprite table high) or at its first late background fetch (the
    // background table high).
    const bool bgHigh = ppu.PPUCTRL & 0x10, sprHigh = ppu.PPUCTRL & 0x08;
    const bool lastHigh = pmx3.lastPpuAddr & 0x1000;
    if (bgHigh == sprHigh) return !lastHigh && bgHigh && k == 1 ? 0 : UINT32_MAX;
    // An address left low (by the CPU, or by turning rendering on between
    // the sprite fetches) rises at the next fetch from the high table,
    // outside that pattern.
    const int x = ppuRenderLineDot();
    const bool early = !lastHigh && (bgHigh || (x >= 262 && x <= 319));
    if (early && k == 1) return 0;
    const uint32_t first = ppuDotsToRenderDot(bgHigh ? 325 : 261);
    const uint32_t later = early ? k - 2 : k - 1;
    return first + later * 340;
}

void pmx3setParams8000(uint16_t, uint8_t value) {
    pmx3.chrInvert = (value & 0x80) ? 4 : 0;
    pmx3SetChrROMBankPtr();
    pmx3.prgMode = (value >> 6) & 1;
    pmx3SetPrgROMBankPtr();
    pmx3.bankSelect = value & 7;
}

void pmx3setParams8001(uint16_t, uint8_t value) {
    switch (pmx3.bankSelect) {
    case 0:
    case 1: {
        int i = pmx3.bankSelect * 2;
        pmx3.chrReg[i] = (uint32_t)(value & 0xFE) << 10;
        pmx3.chrReg[i + 1] = (uint32_t)(value | 1) << 10;
        pmx3SetChrROMBankPtr();
        break;
    }
    case 2:
    case 3:
    case 4:
    case 5:
        pmx3.chrReg[pmx3.bankSelect + 2] = (uint32_t)value << 10;
        pmx3SetChrROMBankPtr();
        break;
    case 6:
        pmx3.prgReg6 = (uint32_t)value << 13;
        pmx3SetPrgROMBankPtr();
        break;
    default:
        pmx3.prgReg7 = (uint32_t)value << 13;
        pmx3SetPrgROMBankPtr();
        break;
    }
}

void pmx3setParamsA000(uint16_t, uint8_t value) {
    if (ppu4Screen) return;
    if (value & 1)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

void pmx3setParamsC000(uint16_t, uint8_t value) {
    pmx3.irqLatch = value;
    if (pmx3.irqAltMode) pmx3.irqReload = true;
}

void pmx3setParamsC001(uint16_t, uint8_t) { pmx3.irqCounter = 0; }

void pmx3setParamsE000(uint16_t, uint8_t) {
    interrupt &= (uint8_t)~1;
    pmx3.irqEnable = false;
}

void pmx3setParamsE001(uint16_t, uint8_t) { pmx3.irqEnable = true; }

#define PMX3_CHR_WINDOW(k)                                        \
    uint8_t pmx3chrGetROM##k(uint16_t address) {                  \
        pmx3clock(address);                                       \
        return pmx3.chrSlot[k][address & 0x3FF];                  \
    }                                                             \
    void pmx3chrSetRAM##k(uint16_t address, uint8_t value) {      \
        pmx3.chrSlot[k][address & 0x3FF] = value;                 \
        pmx3clock(address);                                       \
    }
PMX3_CHR_WINDOW(0)
PMX3_CHR_WINDOW(1)
PMX3_CHR_WINDOW(2)
PMX3_CHR_WINDOW(3)
PMX3_CHR_WINDOW(4)
PMX3_CHR_WINDOW(5)
PMX3_CHR_WINDOW(6)
PMX3_CHR_WINDOW(7)
#undef PMX3_CHR_WINDOW

void pmx3chrSetClock(uint16_t address, uint8_t) { pmx3clock(address); }

static const memGet8Func pmx3chrGet[8] = {pmx3chrGetROM0, pmx3chrGetROM1, pmx3chrGetROM2,
                                          pmx3chrGetROM3, pmx3chrGetROM4, pmx3chrGetROM5,
                                          pmx3chrGetROM6, pmx3chrGetROM7};
static const memSet8Func pmx3chrSet[8] = {pmx3chrSetRAM0, pmx3chrSetRAM1, pmx3chrSetRAM2,
                                          pmx3chrSetRAM3, pmx3chrSetRAM4, pmx3chrSetRAM5,
                                          pmx3chrSetRAM6, pmx3chrSetRAM7};

void pmx3initGet8(uint16_t address) {
    if (pmx3.hasPrgRAM) prgRAM8initGet8(address);
    prg8initGet8(address);
}

void pmx3initSet8(uint16_t address) {
    if (pmx3.hasPrgRAM) prgRAM8initSet8(address);
    if (!(address & 0x8000)) return;
    memSet8Func h = nullptr;
    switch (address & 0xE001) {
    case 0x8000: h = pmx3setParams8000; break;
    case 0x8001: h = pmx3setParams8001; break;
    case 0xA000: h = pmx3setParamsA000; break;
    case 0xC000: h = pmx3setParamsC000; break;
    case 0xC001: h = pmx3setParamsC001; break;
    case 0xE000: h = pmx3setParamsE000; break;
    case 0xE001: h = pmx3setParamsE001; break;
    default: break;  // $A001: no register
    }
    if (h) memInitMapperSetPointer(address, h);
}

void pmx3initPPUGet8(uint16_t address) {
    if (address < 0x2000) memInitMapperPPUGetPointer(address, pmx3chrGet[address >> 10]);
}

void pmx3initPPUSet8(uint16_t address) {
    if (address >= 0x2000) return;
    if (pmx3.chrBase == pmx3.chrRAM)
        memInitMapperPPUSetPointer(address, pmx3chrSet[address >> 10]);
    else
        memInitMapperPPUSetPointer(address, pmx3chrSetClock);
}

void pmx3init(uint8_t* prgROM, uint32_t prgROMsize, uint8_t* prgRAM, uint32_t prgRAMsize,
              uint8_t* chrROM, uint32_t chrROMsize) {
    prg8init(prgROM, prgROMsize);
    pmx3.hasPrgRAM = prgRAM != nullptr && prgRAMsize != 0;
    if (pmx3.hasPrgRAM) prgRAM8init(prgRAM);
    pmx3_prgROMand = mapperGetAndValue(prgROMsize);
    // Whole 8 KB banks, also for a PRG-ROM cut short by its image: an offset
    // inside a bank would let the window read past the padded image.
    pmx3.prgSecondLast = (prgROMsize - 0x4000) & ~0x1FFFu;
    pmx3.prgLast = (prgROMsize - 0x2000) & ~0x1FFFu;
    pmx3.prgReg6 = 0;
    pmx3.prgReg7 = 0x2000;
    memset(pmx3.chrRAM, 0, sizeof pmx3.chrRAM);
    if (chrROM != nullptr && chrROMsize >= 0x400) {
        pmx3.chrBase = chrROM;
        pmx3.chrSize = chrROMsize;
        pmx3.chrSizeMask = mapperGetAndValue(chrROMsize);
    } else {
        if (chrROM != nullptr && chrROMsize != 0) {
            // A cut-off image with less than one CHR bank: serve a zero-padded
            // copy (still read-only to the PPU) instead of reading past it.
            static uint8_t shortChr[0x400];
            memset(shortChr, 0, sizeof shortChr);
            memcpy(shortChr, chrROM, chrROMsize);
            pmx3.chrBase = shortChr;
            pmx3.chrSize = sizeof shortChr;
            pmx3.chrSizeMask = 0x3FF;
        } else {
            pmx3.chrBase = pmx3.chrRAM;
            pmx3.chrSize = sizeof pmx3.chrRAM;
            pmx3.chrSizeMask = 0x1FFF;
        }
    }
    pmx3_chrROMand = pmx3.chrSizeMask;
    static const uint32_t initialChr[8] = {0, 0x400, 0, 0x400, 0, 0, 0, 0};
    memcpy(pmx3.chrReg, initialChr, sizeof initialChr);
    pmx3.bankSelect = 0;
    pmx3.chrInvert = 0;
    pmx3.prgMode = 0;
    pmx3.irqCounter = 0;
    pmx3.irqEnable = false;
    pmx3.irqAltMode = false;
    pmx3.irqReload = false;
    pmx3.irqLatch = 0xFF;
    pmx3.lastPpuAddr = 0;
    pmx3_prgROMadd = 0;
    pmx3SetPrgROMBankPtr();
    pmx3SetChrROMadd(0);
    pmx3SetChrROMBankPtr();
    kestro_log("PMX3 inited\n");
}
