// PMX3 variant boards 12, 118, 119 and 224: the PMX3 board with one feature
// added or replaced.
#include <cstdio>
#include <cstring>

#include "boards/banking.h"
#include "kestro_log.h"
#include "boards/pmx3.h"
#include "boards/pmx3_family.h"
#include "mem.h"
#include "ppu.h"

// Each board runs on the shared PMX3 record and wraps or replaces a few of its write handlers. A
// wrapper lets the PMX3 handler update registers and pointers first, then derives its own state
// from them: name-table offsets on 118, CHR-RAM windows on 119. Boards 12 and 224 instead add an
// outer register below $6000 that feeds extra address bits into the PMX3 bank calculation.
uint16_t m118nt[6];
// Indexed by 1 KB window, not by register, so it must be rebuilt whenever chrInvert changes.
bool m119_chrIsRAM[8];
uint8_t m119_chrRAM[0x2000];

// ---- board 12: two outer CHR bits, alternative IRQ reload ----

static void m12setParams4XXX(uint16_t, uint8_t v) {
    // The two pattern-table halves get separate 256 KB selects: $10 leaves the low half at 0 and
    // puts the high half at 0x40000.
    pmx3.chrAddLow = (uint32_t)(v & 1) << 18;
    pmx3.chrAddHigh = (uint32_t)((v >> 4) & 1) << 18;
    pmx3SetChrROMBankPtr();
}

void m12init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Has to follow pmx3init, which clears it. With this mode on, a counter that is reloaded from
    // zero raises no IRQ unless a $C000 write has requested the reload.
    pmx3.irqAltMode = true;
    // Register values reach 0xFF << 10 = 0x3FC00, so this mask passes them whole and leaves bit 18
    // to the outer bits.
    pmx3_chrROMand = 0x3FFFF;
    pmx3.chrAddLow = pmx3.chrAddHigh = 0;
    pmx3SetChrROMBankPtr();
    kestro_log("Mapper 12 (Pirate Mapper 4) inited\n");
}

void m12initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (address >= 0x4020 && address < 0x6000) memInitMapperSetPointer(address, m12setParams4XXX);
}

// ---- board 118: name tables from bit 7 of the CHR registers ----

static void m118refreshNT() {
    // The name tables follow whichever registers serve $0000-$0FFF: two 2 KB registers, each
    // covering two tables, or with the halves swapped the four 1 KB registers, one table each.
    if (pmx3.chrInvert == 0)
        ppuSetNameTblCustom(m118nt[0], m118nt[0], m118nt[1], m118nt[1]);
    else
        ppuSetNameTblCustom(m118nt[2], m118nt[3], m118nt[4], m118nt[5]);
}

static void m118setParams8000(uint16_t address, uint8_t v) {
    pmx3setParams8000(address, v);
    m118refreshNT();
}

static void m118setParams8001(uint16_t address, uint8_t v) {
    uint8_t sel = pmx3.bankSelect;
    // Selections 6 and 7 are PRG banks, where bit 7 belongs to the bank number and must pass
    // through.
    if (sel >= 6) {
        pmx3setParams8001(address, v);
        return;
    }
    // Bit 7 is stripped from the bank number and picks the name-table page: $85 selects CHR bank 5
    // and offset 0x400.
    pmx3setParams8001(address, v & 0x7F);
    m118nt[sel] = (v & 0x80) ? 0x400 : 0;
    m118refreshNT();
}

void m118init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    memset(m118nt, 0, sizeof m118nt);
    m118refreshNT();
    kestro_log("Mapper 118 (Mapper 4 Variant) inited\n");
}

void m118initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (!(address & 0x8000)) return;
    switch (address & 0xE001) {
    case 0x8000: memInitMapperSetPointer(address, m118setParams8000); break;
    case 0x8001: memInitMapperSetPointer(address, m118setParams8001); break;
    case 0xA000: memInitMapperSetPointer(address, memSet8OpenBus); break;  // no mirroring register
    default: break;
    }
}

// ---- board 119: any CHR window may show CHR-RAM ----

static void m119SetChrRAMBankPtr() {
    for (int k = 0; k < 8; k++) {
        uint32_t r = pmx3.chrReg[k ^ pmx3.chrInvert];
        // Bit 6 of the written value sits at bit 16 after the shift by 10, and its low three bits
        // pick the RAM bank: $43 is stored as 0x10C00 and maps m119_chrRAM + 0xC00.
        m119_chrIsRAM[k] = (r >> 16) & 1;
        if (m119_chrIsRAM[k]) pmx3.chrSlot[k] = m119_chrRAM + (r & 0x1C00);
    }
}

static void m119setParams8000(uint16_t address, uint8_t v) {
    // The PMX3 handler points all eight windows at its own CHR, so the RAM windows must be put
    // back afterwards.
    pmx3setParams8000(address, v);
    m119SetChrRAMBankPtr();
}

static void m119setParams8001(uint16_t address, uint8_t v) {
    pmx3setParams8001(address, v);
    if (pmx3.bankSelect <= 5) m119SetChrRAMBankPtr();
}

// Writes to a ROM window are dropped, but the address still clocks the IRQ counter, since A12
// moves either way.
#define M119_CHR_WRITE(k)                                              \
    static void m119chrSetRAM##k(uint16_t address, uint8_t v) {        \
        if (m119_chrIsRAM[k]) pmx3.chrSlot[k][address & 0x3FF] = v;    \
        pmx3clock(address);                                            \
    }
M119_CHR_WRITE(0)
M119_CHR_WRITE(1)
M119_CHR_WRITE(2)
M119_CHR_WRITE(3)
M119_CHR_WRITE(4)
M119_CHR_WRITE(5)
M119_CHR_WRITE(6)
M119_CHR_WRITE(7)
#undef M119_CHR_WRITE

static const memSet8Func m119chrSet[8] = {m119chrSetRAM0, m119chrSetRAM1, m119chrSetRAM2, m119chrSetRAM3,
                                          m119chrSetRAM4, m119chrSetRAM5, m119chrSetRAM6, m119chrSetRAM7};

void m119init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    memset(m119_chrRAM, 0, sizeof m119_chrRAM);
    // The initial registers have bit 16 clear, so this marks every window as ROM and drops flags
    // from an earlier run.
    m119SetChrRAMBankPtr();
    kestro_log("Mapper 119 (Mapper 4 Variant) inited\n");
}

void m119initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (!(address & 0x8000)) return;
    if ((address & 0xE001) == 0x8000) memInitMapperSetPointer(address, m119setParams8000);
    if ((address & 0xE001) == 0x8001) memInitMapperSetPointer(address, m119setParams8001);
}

void m119initPPUSet8(uint16_t address) {
    // A window can change between ROM and RAM at run time, so the handler tests the flag on each
    // write.
    if (address < 0x2000) memInitMapperPPUSetPointer(address, m119chrSet[address >> 10]);
}

// ---- board 224: an outer 512 KB PRG bit ----

static void m224setParams5XXX(uint16_t, uint8_t v) {
    // Bit 2 becomes PRG offset bit 19: value 4 gives 0x80000. CHR is unaffected, so just the PRG
    // pointers are rebuilt.
    pmx3_prgROMadd = (uint32_t)((v >> 2) & 1) << 19;
    pmx3SetPrgROMBankPtr();
}

void m224initSet8(uint16_t address) {
    pmx3initSet8(address);
    // The mask ignores A2-A11, so the register answers at every fourth address: $5000, $5004 and
    // so on up to $5FFC.
    if (address >= 0x5000 && address < 0x6000 && (address & 0xF003) == 0x5000)
        memInitMapperSetPointer(address, m224setParams5XXX);
}
