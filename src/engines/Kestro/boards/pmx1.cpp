/*
 * Collects register values one bit per write and turns them into PRG banks, CHR banks and
 * mirroring. Handlers are installed per address after pmx1init has filled the shared record. Each
 * completed value changes fields of that record, and the two SetBankPtr functions then work out
 * the windows again from all of them, so a mode change and a bank change take the same path.
 */
#include "boards/pmx1.h"
#include "kestro_log.h"

#include <cstdio>

#include "boards/banking.h"
#include "cpu.h"
#include "mem.h"
#include "ppu.h"

pmx1Record pmx1;

void pmx1SetPrgROMBankPtr() {
    if (pmx1.prg32Mode) {
        // A 32 KB bank ignores the lowest bank bit: register value 5 is 0x14000, rounded down to
        // 0x10000.
        uint32_t base = pmx1.prgOuter + (pmx1.prgBankReg & ~0x7FFFu);
        prg16setBank0(base);
        prg16setBank1(base + 0x4000);
    } else if (pmx1.prgFixLast) {
        prg16setBank0(pmx1.prgOuter + pmx1.prgBankReg);
        prg16setBank1(pmx1.prgOuter + pmx1.prgLastFixed);
    } else {
        prg16setBank0(pmx1.prgOuter + pmx1.prgFirst);
        prg16setBank1(pmx1.prgOuter + pmx1.prgBankReg);
    }
}

void pmx1SetChrBankPtr() {
    if (pmx1.chr8Mode) {
        uint32_t base = pmx1.chrReg0 & ~0x1FFFu;
        chr4setBank0(base);
        chr4setBank1(base | 0x1000);
    } else {
        chr4setBank0(pmx1.chrReg0);
        chr4setBank1(pmx1.chrReg1);
    }
}

// Bit 4 of a CHR register doubles as the 256 KB PRG half on the larger ROMs.
static void pmx1SetOuter(uint8_t g) {
    // On ROMs up to 256 KB prgOuter stays 0, so bit 4 there acts as a CHR bank bit alone.
    if (pmx1.prgROMsize > 0x40000) {
        pmx1.prgOuter = (g & 0x10) ? 0x40000 : 0;
        pmx1SetPrgROMBankPtr();
    }
}

void pmx1setParams(uint16_t address, uint8_t value) {
    // A read-modify-write instruction writes twice on consecutive cycles; the
    // real port only latches the first, so the second must not shift a bit.
    if (cpuWriteTMP) return;
    // Bit 7 abandons a partly loaded value and fixes the last bank at $C000; the bank registers
    // and CHR mode keep their values.
    if (value & 0x80) {
        pmx1.shiftReg = 0x10;
        pmx1.prg32Mode = false;
        pmx1.prgFixLast = true;
        pmx1SetPrgROMBankPtr();
        return;
    }
    uint8_t old = pmx1.shiftReg;
    // Bits arrive lowest first. Writing 1, 0, 1, 1, 0 ends with 0x0D.
    pmx1.shiftReg = (uint8_t)(((value & 1) << 4) | (old >> 1));
    // The marker reaches bit 0 after four writes, so this passes only on the fifth, whose address
    // alone picks the register.
    if (!(old & 1)) return;

    uint8_t g = pmx1.shiftReg & 0x1F;
    switch (address & 0xE000) {
    case 0x8000:
        if (!ppu4Screen) {
            switch (g & 3) {
            case 0: ppuSetNameTblSingleLower(); break;
            case 1: ppuSetNameTblSingleUpper(); break;
            case 2: ppuSetNameTblVertical(); break;
            default: ppuSetNameTblHorizontal(); break;
            }
        }
        // Modes 0 and 1 both mean 32 KB; prgFixLast is then left as it was, since it is not read
        // in that mode.
        switch ((g >> 2) & 3) {
        case 2: pmx1.prg32Mode = false; pmx1.prgFixLast = false; break;
        case 3: pmx1.prg32Mode = false; pmx1.prgFixLast = true; break;
        default: pmx1.prg32Mode = true; break;
        }
        pmx1SetPrgROMBankPtr();
        pmx1.chr8Mode = !(g & 0x10);
        pmx1SetChrBankPtr();
        break;
    case 0xA000:
        pmx1.chrReg0 = (uint32_t)g << 12;
        pmx1SetChrBankPtr();
        pmx1SetOuter(g);
        break;
    case 0xC000:
        if (!pmx1.chr8Mode) {
            pmx1.chrReg1 = (uint32_t)g << 12;
            pmx1SetChrBankPtr();
            pmx1SetOuter(g);
        }
        break;
    default:
        pmx1.prgBankReg = (uint32_t)(g & 0xF) << 14;
        pmx1SetPrgROMBankPtr();
        break;
    }
    pmx1.shiftReg = 0x10;
}

void pmx1initGet8(uint16_t address) {
    if (pmx1.hasPrgRAM) prgRAM8initGet8(address);
    prg16initGet8(address);
}

void pmx1initSet8(uint16_t address) {
    if (pmx1.hasPrgRAM) prgRAM8initSet8(address);
    if (address & 0x8000) memInitMapperSetPointer(address, pmx1setParams);
}

void pmx1init(uint8_t* prgROM, uint32_t prgROMsize, uint8_t* prgRAM, uint32_t prgRAMsize,
              uint8_t* chrROM, uint32_t chrROMsize) {
    prg16init(prgROM, prgROMsize);
    pmx1.prgROMsize = prgROMsize;
    pmx1.hasPrgRAM = prgRAM != nullptr && prgRAMsize != 0;
    if (pmx1.hasPrgRAM) prgRAM8init(prgRAM);
    pmx1.prgFirst = 0;
    // The mask keeps the offset within one half, and prgOuter is added later: 512 KB gives
    // 0x7C000, stored as 0x3C000.
    pmx1.prgLastFixed = (prgROMsize - 0x4000) & 0x3C000;
    pmx1.prgOuter = 0;
    pmx1.prgBankReg = 0;
    chr4init(chrROMsize ? chrROM : nullptr, chrROMsize);
    pmx1.chrReg0 = 0;
    pmx1.chrReg1 = 0;
    pmx1.shiftReg = 0x10;
    pmx1.prg32Mode = false;
    pmx1.prgFixLast = true;
    pmx1.chr8Mode = false;
    // These calls read the registers and mode flags, so they must follow the assignments above.
    pmx1SetPrgROMBankPtr();
    pmx1SetChrBankPtr();
    kestro_log("PMX1 inited\n");
}
