/*
 * Register writes are turned at once into bank pointers and flags in one shared record, and the
 * read handlers then only index through those pointers. pmx5init has to run first: it pads the
 * memory images, stores their masks and sets the power-on banks. The four initializers that take
 * an address then bind it to its handler, and the one for picture writes tests the CHR pointer
 * that pmx5init chose. During a frame pmx5setTile drives the rest from dot positions, advancing
 * the line and tile counters that raise the IRQ and switch the split which the name-table,
 * attribute and pattern readers test.
 */
#include "boards/pmx5.h"
#include "kestro_log.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "boards/banking.h"
#include "cpu.h"
#include "expansion.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

// The slot pointers are derived state: after a change to a mode or bank register, the matching
// pmx5Set...BankPtr function must run, or reads go on using the old bank.
pmx5Record pmx5;

// PRG-ROM, PRG-RAM and CHR-ROM as the windows read them: padded to a power of
// two (at least one 32 KB PRG mode window) so that no register value can
// reach outside memory.
static std::vector<uint8_t> pmx5PrgPad, pmx5RamPad, pmx5ChrPad;

// ---- CPU side --------------------------------------------------------------

static uint32_t pmx5RegOffset(int i, bool rom) {
    // The mask wraps large bank numbers. With a mask of 0x1FFFF, register 0xFF gives 0x1FE000,
    // which becomes 0x1E000, the last 8 KB.
    if (rom) return (pmx5.prgReg[i] * 0x2000u) & pmx5.prgROMmask;
    // The second mask drops the chip bit when the RAM is too small to have it. Bank 2 on chip
    // 0x8000 gives 0xC000 under mask 0xFFFF but 0x4000 under 0x7FFF. The index must stay below 3,
    // as prgRegChip has no fourth entry.
    return (((pmx5.prgReg[i] * 0x2000u) & pmx5.prgRAMmask) | pmx5.prgRegChip[i]) & pmx5.prgRAMmask;
}

// One 8 KB window from register i; `half` picks the first (0) or second (1)
// half of a 16 KB bank, -1 a plain 8 KB bank.
static void pmx5SetSlot(int slot, int i, int half, bool forceROM) {
    // Register 3 has no ROM flag, so callers using it pass forceROM, and the i < 3 test guards the
    // array.
    bool rom = forceROM || (i < 3 && pmx5.prgRegIsROM[i]);
    uint32_t o = pmx5RegOffset(i, rom);
    // The low bank bit is replaced by the half. Register 5 gives 0xA000, so half 0 reads from
    // 0x8000 and half 1 from 0xA000.
    if (half >= 0) o = (o & ~0x2000u) + (half ? 0x2000u : 0);
    pmx5.prgSlot[slot] = (rom ? pmx5.prgROM : pmx5.prgRAM) + o;
    if (slot < 3) pmx5.prgSlotIsROM[slot] = rom;
}

// Rebuilds the four 8 KB slots from the mode. A window wider than 8 KB takes the register of its
// last slot: in mode 1 slots 0 and 1 follow register 1, and slots 2 and 3 follow register 3.
static void pmx5SetPrgBankPtr() {
    switch (pmx5.prgMode) {
    case 0: {
        // Clearing the low 15 bits aligns the bank to 32 KB, so the two lowest register bits have
        // no effect here.
        uint32_t base = (pmx5.prgReg[3] * 0x2000u) & pmx5.prgROMmask & ~0x7FFFu;
        for (int k = 0; k < 4; k++) pmx5.prgSlot[k] = pmx5.prgROM + base + k * 0x2000u;
        // This mode bypasses pmx5SetSlot, so the flags are set by hand. A flag left over from a
        // RAM bank would let pmx5setPrgBank write into ROM.
        pmx5.prgSlotIsROM[0] = pmx5.prgSlotIsROM[1] = pmx5.prgSlotIsROM[2] = true;
        break;
    }
    case 1:
        pmx5SetSlot(0, 1, 0, false);
        pmx5SetSlot(1, 1, 1, false);
        pmx5SetSlot(2, 3, 0, true);
        pmx5SetSlot(3, 3, 1, true);
        break;
    case 2:
        pmx5SetSlot(0, 1, 0, false);
        pmx5SetSlot(1, 1, 1, false);
        pmx5SetSlot(2, 2, -1, false);
        pmx5SetSlot(3, 3, -1, true);
        break;
    default:
        pmx5SetSlot(0, 0, -1, false);
        pmx5SetSlot(1, 1, -1, false);
        pmx5SetSlot(2, 2, -1, false);
        pmx5SetSlot(3, 3, -1, true);
        break;
    }
}

// Banks are counted in units of the window size, so one register value means a different place in
// each mode: 3 is 0x1800 with 2 KB windows and 0xC00 with 1 KB windows.
static uint8_t* pmx5W(uint32_t r, uint32_t size) { return pmx5.chrBase + ((r * size) & pmx5.chrMask); }

// As with PRG, each window uses the register of its last 1 KB slot: 7 for 8 KB, 3 and 7 for 4 KB,
// the odd ones for 2 KB.
static void pmx5SetChrBankPtrLower() {
    const uint32_t* r = pmx5.chrRegA;
    uint8_t** s = pmx5.chrSlotA;
    switch (pmx5.chrMode) {
    case 0:
        for (int k = 0; k < 8; k++) s[k] = pmx5W(r[7], 0x2000) + k * 0x400;
        break;
    case 1:
        for (int k = 0; k < 4; k++) {
            s[k] = pmx5W(r[3], 0x1000) + k * 0x400;
            s[4 + k] = pmx5W(r[7], 0x1000) + k * 0x400;
        }
        break;
    case 2:
        for (int j = 0; j < 4; j++) {
            s[2 * j] = pmx5W(r[2 * j + 1], 0x800);
            s[2 * j + 1] = s[2 * j] + 0x400;
        }
        break;
    default:
        for (int k = 0; k < 8; k++) s[k] = pmx5W(r[k], 0x400);
        break;
    }
}

// This set has four registers, enough for 4 KB, so slots 4 to 7 repeat slots 0 to 3 except in the
// 8 KB mode.
static void pmx5SetChrBankPtrUpper() {
    const uint32_t* r = pmx5.chrRegB;
    uint8_t** s = pmx5.chrSlotB;
    switch (pmx5.chrMode) {
    case 0:
        for (int k = 0; k < 8; k++) s[k] = pmx5W(r[3], 0x2000) + k * 0x400;
        // Returns instead of breaking, since the copy after the switch would overwrite the upper
        // half of the 8 KB window.
        return;
    case 1:
        for (int k = 0; k < 4; k++) s[k] = pmx5W(r[3], 0x1000) + k * 0x400;
        break;
    case 2:
        s[0] = pmx5W(r[1], 0x800);
        s[1] = s[0] + 0x400;
        s[2] = pmx5W(r[3], 0x800);
        s[3] = s[2] + 0x400;
        break;
    default:
        for (int k = 0; k < 4; k++) s[k] = pmx5W(r[k], 0x400);
        break;
    }
    for (int k = 0; k < 4; k++) s[4 + k] = s[k];
}

static void pmx5setParams51XX(uint16_t address, uint8_t v) {
    uint8_t r = address & 0x3F;
    switch (r) {
    case 0x00:
        pmx5.prgMode = v & 3;
        pmx5SetPrgBankPtr();
        break;
    case 0x01:
        pmx5.chrMode = v & 3;
        pmx5SetChrBankPtrLower();
        pmx5SetChrBankPtrUpper();
        break;
    case 0x04:
        pmx5.exRAMmode = v & 3;
        // The split runs only in ExRAM modes 0 and 1, which have bit 1 clear. Register $5200 makes
        // the same test, so the mode and the enable bit can be written in either order.
        if (!pmx5.splitEnable || (v & 2)) {
            pmx5.splitArmed = false;
            pmx5.splitActive = false;
        } else {
            pmx5.splitArmed = true;
        }
        break;
    case 0x05:
        // Two bits per page, lowest page first: 0x44 gives the map 0, 1, 0, 1. Sources 0 and 1 are
        // ntRAM pages, 2 is ExRAM and 3 the fill tile.
        for (int i = 0; i < 4; i++) pmx5.ntMap[i] = (v >> (2 * i)) & 3;
        break;
    case 0x06: pmx5.fillTile = v; break;
    // Multiplying by 0x55 copies the two bits into all four pairs (2 becomes 0xAA), so each
    // quadrant of the attribute byte gets the same palette.
    case 0x07: pmx5.fillAttr = (uint8_t)((v & 3) * 0x55); break;
    case 0x13:
        pmx5.prgRAMbankReg = v & 3;
        pmx5.prgRAMchip = (v & 4) ? 0x8000 : 0;
        pmx5.prgRAMwindow =
            pmx5.prgRAM + (((((v & 3u) * 0x2000u) & pmx5.prgRAMmask) | pmx5.prgRAMchip) & pmx5.prgRAMmask);
        break;
    case 0x14:
    case 0x15:
    case 0x16: {
        int i = r - 0x14;
        // Bit 7 chooses ROM. 0x85 selects ROM bank 5, while 0x05 selects RAM bank 1 with the chip
        // bit, offset 0xA000 in 64 KB.
        pmx5.prgRegIsROM[i] = (v & 0x80) != 0;
        if (v & 0x80) {
            pmx5.prgReg[i] = v & 0x7F;
        } else {
            pmx5.prgReg[i] = v & 3;
            pmx5.prgRegChip[i] = (v & 4) ? 0x8000 : 0;
        }
        pmx5SetPrgBankPtr();
        break;
    }
    case 0x17:
        pmx5.prgReg[3] = v & 0x7F;
        pmx5SetPrgBankPtr();
        break;
    // Takes effect only on later CHR register writes, which store it as bits 8 and 9; banks
    // already chosen keep theirs. Extended attributes read it directly.
    case 0x30: pmx5.chrUpper = v & 3; break;
    default:
        if (r >= 0x20 && r <= 0x27) {
            pmx5.chrRegA[r & 7] = v | (pmx5.chrUpper << 8);
            pmx5.chrLastB = false;
            pmx5SetChrBankPtrLower();
        } else if (r >= 0x28 && r <= 0x2B) {
            pmx5.chrRegB[r & 3] = v | (pmx5.chrUpper << 8);
            pmx5.chrLastB = true;
            pmx5SetChrBankPtrUpper();
        }
        break;
    }
}

static void pmx5setParams52XX(uint16_t address, uint8_t v) {
    switch (address & 7) {
    case 0:
        pmx5.splitEnable = (v & 0x80) != 0;
        if ((v & 0x80) && pmx5.exRAMmode <= 1) {
            pmx5.splitArmed = true;
        } else {
            pmx5.splitArmed = false;
            pmx5.splitActive = false;
        }
        pmx5.splitTile = v & 0x1F;
        pmx5.splitLeft = !(v & 0x40);
        break;
    case 2: pmx5.splitBank = v; break;
    case 3: pmx5.irqTarget = v; break;
    case 4:
        pmx5.irqEnable = (v & 0x80) != 0;
        // A match that came while the IRQ was disabled stays pending and is raised as soon as it
        // is enabled.
        if (pmx5.irqPending && pmx5.irqEnable) interrupt |= 1;
        break;
    case 5:
        pmx5.multA = v;
        // The product is refreshed on a write to either factor, so its two read registers need no
        // work. The largest, 255 * 255 = 0xFE01, fits 16 bits.
        pmx5.product = (uint16_t)(v * pmx5.multB);
        break;
    case 6:
        pmx5.multB = v;
        pmx5.product = (uint16_t)(v * pmx5.multA);
        break;
    default: break;
    }
}

static uint8_t pmx5getParams5203(uint16_t) { return pmx5.irqTarget; }
// Reading acknowledges the IRQ, so the status byte must be built before the pending flag is
// cleared.
static uint8_t pmx5getParams5204(uint16_t) {
    uint8_t v = (uint8_t)((pmx5.irqPending ? 0x80 : 0) | (ppuInFrame ? 0x40 : 0));
    pmx5.irqPending = false;
    interrupt &= ~1;
    return v;
}
static uint8_t pmx5getParams5205(uint16_t) { return (uint8_t)pmx5.product; }
static uint8_t pmx5getParams5206(uint16_t) { return (uint8_t)(pmx5.product >> 8); }

static uint8_t pmx5getEXRAM(uint16_t a) { return pmx5.exRAMmode >= 2 ? pmx5.exRAM[a & 0x3FF] : memLastVal; }
static void pmx5setEXRAM(uint16_t a, uint8_t v) { pmx5.exRAM[a & 0x3FF] = v; }
static uint8_t pmx5getRAMBank6XXX(uint16_t a) { return pmx5.prgRAMwindow[a & 0x1FFF]; }
static void pmx5setRAMBank6XXX(uint16_t a, uint8_t v) { pmx5.prgRAMwindow[a & 0x1FFF] = v; }

static uint8_t pmx5getPrgBank0(uint16_t a) {
    uint8_t v = pmx5.prgSlot[0][a & 0x1FFF];
    // While this mode is on, bytes read through slots 0 and 1 ($8000-$BFFF) also go to the PCM
    // output; slots 2 and 3 don't do this.
    if (pmx5_dmcreadmode) pmx5AudioPCMWrite(v);
    return v;
}
static uint8_t pmx5getPrgBank1(uint16_t a) {
    uint8_t v = pmx5.prgSlot[1][a & 0x1FFF];
    if (pmx5_dmcreadmode) pmx5AudioPCMWrite(v);
    return v;
}
static uint8_t pmx5getPrgBank2(uint16_t a) { return pmx5.prgSlot[2][a & 0x1FFF]; }
static uint8_t pmx5getPrgBank3(uint16_t a) { return pmx5.prgSlot[3][a & 0x1FFF]; }
template <int K>
static void pmx5setPrgBank(uint16_t a, uint8_t v) {
    // Tested on every write because a slot can change between ROM and RAM after its handler was
    // installed. K stops at 2: slot 3 is ROM in all modes.
    if (!pmx5.prgSlotIsROM[K]) pmx5.prgSlot[K][a & 0x1FFF] = v;
}

void pmx5initGet8(uint16_t a) {
    if (a >= 0x5000 && a <= 0x5015)
        memInitMapperGetPointer(a, pmx5AudioGet8);
    else if (a == 0x5203)
        memInitMapperGetPointer(a, pmx5getParams5203);
    else if (a == 0x5204)
        memInitMapperGetPointer(a, pmx5getParams5204);
    else if (a == 0x5205)
        memInitMapperGetPointer(a, pmx5getParams5205);
    else if (a == 0x5206)
        memInitMapperGetPointer(a, pmx5getParams5206);
    else if (a >= 0x5C00 && a < 0x6000)
        memInitMapperGetPointer(a, pmx5getEXRAM);
    else if (a >= 0x6000 && a < 0x8000)
        memInitMapperGetPointer(a, pmx5getRAMBank6XXX);
    else if (a >= 0x8000) {
        static const memGet8Func g[4] = {pmx5getPrgBank0, pmx5getPrgBank1, pmx5getPrgBank2, pmx5getPrgBank3};
        // Bits 13 and 14 give the slot: $A000 >> 13 is 5, and 5 & 3 is 1.
        memInitMapperGetPointer(a, g[(a >> 13) & 3]);
    }
}

void pmx5initSet8(uint16_t a) {
    if (a >= 0x5000 && a <= 0x5015)
        memInitMapperSetPointer(a, pmx5AudioSet8);
    else if ((a >= 0x5100 && a <= 0x512B) || a == 0x5130)
        memInitMapperSetPointer(a, pmx5setParams51XX);
    else if (a >= 0x5200 && a <= 0x5206)
        memInitMapperSetPointer(a, pmx5setParams52XX);
    else if (a >= 0x5C00 && a < 0x6000)
        memInitMapperSetPointer(a, pmx5setEXRAM);
    else if (a >= 0x6000 && a < 0x8000)
        memInitMapperSetPointer(a, pmx5setRAMBank6XXX);
    else if (a >= 0x8000 && a < 0xE000) {
        static const memSet8Func s[3] = {pmx5setPrgBank<0>, pmx5setPrgBank<1>, pmx5setPrgBank<2>};
        memInitMapperSetPointer(a, s[(a >> 13) & 3]);
    }
}

// ---- picture side ----------------------------------------------------------

void pmx5setTile(uint16_t dot) {
    if (dot == 337) return;
    if (dot == 339) {
        // The first line of a frame restarts the count at 0 without comparing it, so a target of 0
        // doesn't match here.
        if (!ppuInFrame) {
            ppuInFrame = 1;
            pmx5.scanline = 0;
            pmx5.irqPending = false;
        } else {
            pmx5.scanline++;
            if (pmx5.scanline == pmx5.irqTarget) {
                pmx5.irqPending = true;
                if (pmx5.irqEnable) interrupt |= 1;
            }
        }
        return;
    }
    if (dot == 321) {
        pmx5.tileCounter = 0;
        if (pmx5.splitArmed) {
            // The line starts inside or outside the split and flips when the tile counter reaches
            // splitTile. With splitLeft and splitTile 5, counts 0 to 4 are inside. A splitTile of
            // 0 must flip here, because the counter is raised before its first comparison.
            pmx5.splitActive = pmx5.splitLeft;
            if (pmx5.splitTile == 0) pmx5.splitActive = !pmx5.splitActive;
        }
        return;
    }
    pmx5.tileCounter++;
    if (pmx5.splitArmed && pmx5.tileCounter == pmx5.splitTile) pmx5.splitActive = !pmx5.splitActive;
}

static uint8_t pmx5ntSource(uint16_t a, bool allowExRAM) {
    switch (pmx5.ntMap[(a >> 10) & 3]) {
    case 0: return pmx5.ntRAM[0][a & 0x3FF];
    case 1: return pmx5.ntRAM[1][a & 0x3FF];
    case 2: return allowExRAM ? pmx5.exRAM[a & 0x3FF] : 0;
    default: return pmx5.fillTile;
    }
}

static uint8_t pmx5vramGetNT(uint16_t a) {
    if (pmx5.splitActive) return pmx5.exRAM[((pmx5.scanline >> 3) * 32 + pmx5.tileCounter) & 0x3FF];
    if (pmx5.exRAMmode == 1) {
        // In mode 1 this fetch also latches the bank and palette that the attribute and pattern
        // fetches use, so it must come before them. Byte 0xC5 with chrUpper 1 gives bank 0x45 and
        // attribute 0xFF.
        uint8_t e = pmx5.exRAM[a & 0x3FF];
        pmx5.exTileBank = (uint8_t)((pmx5.chrUpper << 6) | (e & 0x3F));
        pmx5.exAttr = (uint8_t)((e >> 6) * 0x55);
        return pmx5ntSource(a, true);
    }
    return pmx5ntSource(a, pmx5.exRAMmode == 0);
}

static uint8_t pmx5vramGetAT(uint16_t a) {
    if (pmx5.splitActive)
        return pmx5.exRAM[0x3C0 + (pmx5.scanline >> 5) * 8 + ((pmx5.tileCounter >> 2) & 7)];
    if (pmx5.exRAMmode == 1) return pmx5.exAttr;
    if (pmx5.ntMap[(a >> 10) & 3] == 3) return pmx5.fillAttr;
    return pmx5ntSource(a, pmx5.exRAMmode == 0);
}

static void pmx5vramSet8(uint16_t a, uint8_t v) {
    switch (pmx5.ntMap[(a >> 10) & 3]) {
    case 0: pmx5.ntRAM[0][a & 0x3FF] = v; break;
    case 1: pmx5.ntRAM[1][a & 0x3FF] = v; break;
    case 2:
        if (pmx5.exRAMmode <= 1) pmx5.exRAM[a & 0x3FF] = v;
        break;
    default: break;
    }
}

static uint8_t pmx5chrGet8(uint16_t a) {
    switch (mapperChrMode) {
    case 0:
        // The order matters: the split wins over extended attributes, and both take 4 KB banks
        // straight from chrBase, past the slots.
        if (pmx5.splitActive) return pmx5.chrBase[((pmx5.splitBank * 0x1000u) + (a & 0xFFF)) & pmx5.chrMask];
        if (pmx5.exRAMmode == 1) return pmx5.chrBase[((pmx5.exTileBank * 0x1000u) + (a & 0xFFF)) & pmx5.chrMask];
        if (ppu816Sprite) return pmx5.chrSlotB[(a >> 10) & 7][a & 0x3FF];
        return pmx5.chrSlotA[(a >> 10) & 7][a & 0x3FF];
    case 1: return pmx5.chrSlotA[(a >> 10) & 7][a & 0x3FF];
    default:
        if (ppu816Sprite && pmx5.chrLastB) return pmx5.chrSlotB[(a >> 10) & 7][a & 0x3FF];
        return pmx5.chrSlotA[(a >> 10) & 7][a & 0x3FF];
    }
}

static void pmx5chrSetRAM(uint16_t a, uint8_t v) { pmx5.chrBase[a & 0x1FFF] = v; }

void pmx5initPPUGet8(uint16_t a) {
    if (a < 0x2000)
        memInitMapperPPUGetPointer(a, pmx5chrGet8);
    else if (a < 0x3F00)
        memInitMapperPPUGetPointer(a, (a & 0x3FF) <= 0x3BF ? pmx5vramGetNT : pmx5vramGetAT);
}

void pmx5initPPUSet8(uint16_t a) {
    if (a < 0x2000) {
        // The handler is bound only when CHR is the built-in RAM, so pmx5init must already have
        // set chrBase.
        if (pmx5.chrBase == pmx5.chrRAM) memInitMapperPPUSetPointer(a, pmx5chrSetRAM);
    } else if (a < 0x3F00) {
        memInitMapperPPUSetPointer(a, pmx5vramSet8);
    }
}

// ---- power-on ----------------------------------------------------------------

void pmx5init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx5.prgROM = bankPadded(pmx5PrgPad, prg, prgSize, 0x8000, &pmx5.prgROMmask);
    pmx5.prgROMsize = prgSize;
    // A RAM bank can be used as a 16 KB window, hence the 0x4000 minimum even when no RAM is
    // supplied.
    pmx5.prgRAM = bankPadded(pmx5RamPad, ramSize ? ram : nullptr, ramSize, 0x4000, &pmx5.prgRAMmask);
    pmx5.prgRAMsize = ramSize;
    if (chr && chrSize) {
        pmx5.chrBase = bankPadded(pmx5ChrPad, chr, chrSize, 0x2000, &pmx5.chrMask);
        pmx5.chrSize = chrSize;
    } else {
        pmx5.chrBase = pmx5.chrRAM;
        pmx5.chrSize = 0x2000;
        pmx5.chrMask = 0x1FFF;
    }
    memset(pmx5.chrRAM, 0, sizeof pmx5.chrRAM);
    memset(pmx5.ntRAM, 0, sizeof pmx5.ntRAM);
    memset(pmx5.exRAM, 0, sizeof pmx5.exRAM);
    memset(pmx5.chrRegA, 0, sizeof pmx5.chrRegA);
    memset(pmx5.chrRegB, 0, sizeof pmx5.chrRegB);
    pmx5.chrUpper = 0;
    memset(pmx5.ntMap, 0, sizeof pmx5.ntMap);
    for (int i = 0; i < 3; i++) {
        pmx5.prgRegIsROM[i] = false;
        pmx5.prgReg[i] = 0;
        pmx5.prgRegChip[i] = 0;
    }
    pmx5.prgRAMbankReg = 0;
    pmx5.prgRAMchip = 0;
    pmx5.scanline = pmx5.irqTarget = pmx5.fillTile = pmx5.fillAttr = 0;
    pmx5.irqEnable = pmx5.irqPending = pmx5.chrLastB = false;
    pmx5.splitEnable = pmx5.splitArmed = pmx5.splitLeft = pmx5.splitActive = false;
    pmx5.splitTile = pmx5.splitBank = 0;
    pmx5.tileCounter = pmx5.exRAMmode = pmx5.exTileBank = pmx5.exAttr = 0;
    pmx5.multA = pmx5.multB = 0;
    pmx5.product = 0;
    // All bits set means the last 8 KB at any ROM size once masked, which puts the CPU vectors at
    // $FFFA-$FFFF in slot 3. Must precede the pmx5SetPrgBankPtr call below.
    pmx5.prgReg[3] = 0xFF;
    pmx5.prgMode = 3;
    pmx5.chrMode = 3;
    pmx5SetChrBankPtrLower();
    pmx5SetChrBankPtrUpper();
    pmx5.prgRAMwindow = pmx5.prgRAM;
    pmx5SetPrgBankPtr();
    pmx5AudioInit();
    kestro_log("PMX5 inited\n");
}
