// PMX3 game-select multicarts 37, 44, 45, 47, 49, 52 and 205: the PMX3 board
// behind an outer register that picks the game's PRG and CHR block.
#include <cstdio>

#include "boards/banking.h"
#include "kestro_log.h"
#include "boards/pmx3.h"
#include "boards/pmx3_family.h"
#include "mem.h"

// An outer-register write turns into a PRG and a CHR offset, each with a mask, stored in globals
// that the PMX3 core reads; the bank pointers are then rebuilt from the unchanged PMX3 registers.
// Boards 37, 47, 49 and 52 ignore that write until $A001 has enabled it, and 45 and 52 can lock
// the register. Each init runs pmx3init before the board's reset, since pmx3init overwrites the
// same globals. Each initSet8 likewise lets PMX3 install its handlers first and then replaces some
// of them.
bool pmx3add_prgRAMenable;
// Set by boards 45 and 52; their initSet8 reads it so that installing handlers again does not
// bring a locked register back.
bool pmx3add_regLock;
// Which of the four registers the next write reaches, 0 to 3; it advances on each write whatever
// the address.
uint8_t m45_curReg;
// CHR size code, 0 to 15, from the low four bits of register 2.
uint8_t m45_chrROMandVal;
// 0 reads through the 32 KB window, 1 through the PMX3 windows.
uint8_t m49_prgmode;

// Stores the block but moves no window: applyBanks must follow, or reads keep using the old
// pointers. Offsets are ORed in after masking, so an offset bit that lies inside the mask is
// forced on for every bank.
static void setOuter(uint32_t prgAdd, uint32_t prgAnd, uint32_t chrAdd, uint32_t chrAnd) {
    pmx3_prgROMadd = prgAdd;
    pmx3_prgROMand = prgAnd;
    pmx3SetChrROMadd(chrAdd);
    pmx3_chrROMand = chrAnd;
}

static void applyBanks() {
    pmx3SetPrgROMBankPtr();
    pmx3SetChrROMBankPtr();
}

void pmx3NoRAMInitGet8(uint16_t address) {
    if (address & 0x8000) pmx3initGet8(address);
}

// Enables on bit 7 set with bit 6 clear: $80 enables, while $C0 and $00 disable.
void pmx3addSetParamsAXX1(uint16_t, uint8_t v) { pmx3add_prgRAMenable = (v & 0xC0) == 0x80; }

static bool inPrgRamRange(uint16_t a) { return a >= 0x6000 && a < 0x8000; }
// The mask keeps A15-A13 and A0, so each odd address in $A000-$BFFF matches: $B003 & $E001 =
// $A001.
static bool isA001(uint16_t a) { return (a & 0x8000) && (a & 0xE001) == 0xA001; }

// The outer register turns into plain PRG-RAM once locked.
static void lockToPrgRAM() {
    // Addresses below $8000 reach just the PRG-RAM branch of pmx3initSet8, so the PMX3 register
    // handlers stay as they are.
    for (uint32_t a = 0x6000; a < 0x8000; a++) pmx3initSet8((uint16_t)a);
}

// ---- board 37 ----

static void m37_setParams6XXX(uint16_t, uint8_t v) {
    if (!pmx3add_prgRAMenable) return;
    // Value 7 picks the upper 64 KB of the 128 KB PRG block that 4 to 6 open. There a PRG register
    // offset of 0x14000 is masked to 0x4000 and lands at 0x34000.
    switch (v & 7) {
    case 0: case 1: case 2: setOuter(0, 0xFFFF, 0, 0x1FFFF); break;
    case 3: setOuter(0x10000, 0xFFFF, 0, 0x1FFFF); break;
    case 4: case 5: case 6: setOuter(0x20000, 0x1FFFF, 0x20000, 0x1FFFF); break;
    default: setOuter(0x30000, 0xFFFF, 0x20000, 0x1FFFF); break;
    }
    applyBanks();
}

// Returns to the first block and disables the outer register. The PMX3 bank and IRQ registers keep
// their values; pmx3init is what clears those.
void m37_reset() {
    setOuter(0, 0xFFFF, 0, 0x1FFFF);
    pmx3add_regLock = pmx3add_prgRAMenable = false;
    applyBanks();
}

void m37_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    // pmx3init has just opened the masks to the whole image; the reset narrows them to the first
    // game.
    m37_reset();
    kestro_log("Mapper 37 (Mapper 4 Game Select) inited\n");
}

void m37_initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (inPrgRamRange(address)) memInitMapperSetPointer(address, m37_setParams6XXX);
    if (isA001(address)) memInitMapperSetPointer(address, pmx3addSetParamsAXX1);
}

// ---- board 44 ----

static void m44_setParamsAXX1(uint16_t, uint8_t v) {
    uint32_t b = v & 7;
    // Blocks 0 to 5 are 128 KB each, so 5 starts at 0xA0000. Values 6 and 7 share one 256 KB block
    // at 0xC0000.
    if (b < 6)
        setOuter(b << 17, 0x1FFFF, b << 17, 0x1FFFF);
    else
        setOuter(0xC0000, 0x3FFFF, 0xC0000, 0x3FFFF);
    applyBanks();
}

void m44_reset() {
    setOuter(0, 0x1FFFF, 0, 0x1FFFF);
    pmx3add_regLock = pmx3add_prgRAMenable = false;
    applyBanks();
}

void m44_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    m44_reset();
    kestro_log("Mapper 44 (Mapper 4 Game Select) inited\n");
}

void m44_initSet8(uint16_t address) {
    pmx3initSet8(address);
    // Here $A001 is itself the outer register, so it needs no enabling and $6000-$7FFF is left to
    // PMX3.
    if (isA001(address)) memInitMapperSetPointer(address, m44_setParamsAXX1);
}

// ---- board 45: four outer registers written in turn ----

static void m45_setChrROMand() {
    // Offset and code both zero give the full 256 KB, which is the state after reset. Otherwise
    // the code sets the size: 15 gives 255 and a mask of 0x3FFFF, 10 gives 255 >> 5 = 7 and 0x1FFF
    // (8 KB), and 7 or less gives a single 1 KB bank.
    if (pmx3GetChrROMadd() == 0 && m45_chrROMandVal == 0)
        pmx3_chrROMand = 0x3FFFF;
    else
        pmx3_chrROMand = ((uint32_t)(255 >> (15 - m45_chrROMandVal)) << 10) | 0x3FF;
}

static void m45_setParams6XXX(uint16_t, uint8_t v) {
    switch (m45_curReg) {
    case 0:
        // Replaces offset bits 10-17 and keeps the higher ones from register 2. The mask is worked
        // out afterwards because it depends on the new offset.
        pmx3SetChrROMadd((pmx3GetChrROMadd() & ~0x3FFFFu) | ((uint32_t)v << 10));
        m45_setChrROMand();
        break;
    case 1:
        pmx3_prgROMadd = (uint32_t)v << 13;
        break;
    case 2:
        // The high four bits of the value become offset bits 18-21, while the low four are the
        // size code.
        pmx3SetChrROMadd(((uint32_t)(v >> 4) << 18) | (pmx3GetChrROMadd() & 0x3FFFF));
        m45_chrROMandVal = v & 0x0F;
        m45_setChrROMand();
        break;
    default:
        pmx3add_regLock = (v & 0x40) != 0;
        // Set bits shrink the block: 0 gives 0x7FFFF (512 KB), and $30 leaves 0x0F, giving 0x1FFFF
        // (128 KB).
        pmx3_prgROMand = ((uint32_t)(~v & 0x3F) << 13) + 0x1FFF;
        if (pmx3add_regLock) lockToPrgRAM();
        break;
    }
    // Applied after each of the four writes, so a half-finished sequence already moves the
    // windows.
    applyBanks();
    m45_curReg = (m45_curReg + 1) & 3;
}

void m45_reset() {
    setOuter(0, 0x7FFFF, 0, 0x3FFFF);
    m45_chrROMandVal = 0;
    m45_curReg = 0;
    pmx3add_regLock = pmx3add_prgRAMenable = false;
    // A lock may have replaced these handlers, so the reset has to install the register again.
    for (uint32_t a = 0x6000; a < 0x8000; a++) memInitMapperSetPointer((uint16_t)a, m45_setParams6XXX);
    applyBanks();
}

void m45_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    m45_reset();
    kestro_log("Mapper 45 (Mapper 4 Game Select) inited\n");
}

void m45_initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (inPrgRamRange(address) && !pmx3add_regLock) memInitMapperSetPointer(address, m45_setParams6XXX);
}

// ---- board 47 ----

static void m47_setParams6XXX(uint16_t, uint8_t v) {
    if (!pmx3add_prgRAMenable) return;
    // Bit 0 moves PRG and CHR together: 1 selects the second 128 KB of both, at 0x20000.
    uint32_t add = (uint32_t)(v & 1) << 17;
    setOuter(add, 0x1FFFF, add, 0x1FFFF);
    applyBanks();
}

void m47_reset() {
    setOuter(0, 0x1FFFF, 0, 0x1FFFF);
    pmx3add_regLock = pmx3add_prgRAMenable = false;
    applyBanks();
}

void m47_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    m47_reset();
    kestro_log("Mapper 47 (Mapper 4 Game Select) inited\n");
}

void m47_initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (inPrgRamRange(address)) memInitMapperSetPointer(address, m47_setParams6XXX);
    if (isA001(address)) memInitMapperSetPointer(address, pmx3addSetParamsAXX1);
}

// ---- board 49: a 32 KB mode beside PMX3 banking ----

void m49_initGet8(uint16_t address) {
    if (!(address & 0x8000)) return;
    if (m49_prgmode)
        pmx3initGet8(address);
    else
        prg32initGet8(address);
}

static void m49_reinstallReads() {
    // The counter is 32 bits wide because a 16-bit one would wrap from $FFFF to 0 and the loop
    // would not end.
    for (uint32_t a = 0x8000; a < 0x10000; a++) m49_initGet8((uint16_t)a);
}

static void m49_setParams6XXX(uint16_t, uint8_t v) {
    if (!pmx3add_prgRAMenable) return;
    uint32_t add = (uint32_t)(v >> 6) << 17;
    setOuter(add, 0x1FFFF, add, 0x1FFFF);
    applyBanks();
    // The 32 KB bank is set in either mode, so a later mode change finds it ready. Value $60 gives
    // block 0x20000 and bank 2, hence 0x30000.
    prg32setBank0(((uint32_t)((v >> 4) & 3) << 15) | add);
    uint8_t mode = v & 1;
    // Reinstalling touches 32768 addresses, so it is done just when the mode bit changes.
    if (mode != m49_prgmode) {
        m49_prgmode = mode;
        m49_reinstallReads();
    }
}

void m49_reset() {
    setOuter(0, 0x1FFFF, 0, 0x1FFFF);
    pmx3add_regLock = pmx3add_prgRAMenable = false;
    applyBanks();
    prg32setBank0(0);
    m49_prgmode = 0;
    m49_reinstallReads();
}

void m49_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Must precede the reset, which already sets a bank and installs reads for the 32 KB window.
    prg32init(prg, prgSize);
    m49_reset();
    kestro_log("Mapper 49 (Mapper 4 Game Select) inited\n");
}

void m49_initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (inPrgRamRange(address)) memInitMapperSetPointer(address, m49_setParams6XXX);
    if (isA001(address)) memInitMapperSetPointer(address, pmx3addSetParamsAXX1);
}

// ---- board 52 ----

static void m52_setParams6XXX(uint16_t, uint8_t v) {
    if (!pmx3add_prgRAMenable) return;
    uint32_t prgAdd, prgAnd, chrAdd, chrAnd;
    // Bit 3 picks the block size: $0B gives 128 KB at 0x60000, whereas $03 ignores bit 0 and gives
    // 256 KB at 0x40000.
    if (v & 0x08) {
        prgAdd = (uint32_t)(v & 7) << 17;
        prgAnd = 0x1FFFF;
    } else {
        prgAdd = (uint32_t)((v >> 1) & 3) << 18;
        prgAnd = 0x3FFFF;
    }
    // Bit 2 of the value counts for both PRG and CHR; bits 4 and 5 supply the two lower CHR block
    // bits.
    uint32_t c = ((v >> 4) & 3) | (v & 4);
    if (v & 0x40) {
        chrAnd = 0x1FFFF;
        chrAdd = c << 17;
    } else {
        chrAnd = 0x3FFFF;
        // A 256 KB block must start on its own size, so bit 17 is dropped: c = 3 gives 0x60000,
        // cut to 0x40000.
        chrAdd = (c << 17) & 0xC0000;
    }
    setOuter(prgAdd, prgAnd, chrAdd, chrAnd);
    applyBanks();
    pmx3add_regLock = (v & 0x80) != 0;
    if (pmx3add_regLock) lockToPrgRAM();
}

void m52_reset() {
    setOuter(0, 0x3FFFF, 0, 0x3FFFF);
    pmx3add_regLock = pmx3add_prgRAMenable = false;
    for (uint32_t a = 0x6000; a < 0x8000; a++) memInitMapperSetPointer((uint16_t)a, m52_setParams6XXX);
    applyBanks();
}

void m52_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    m52_reset();
    kestro_log("Mapper 52 (Mapper 4 Game Select) inited\n");
}

void m52_initSet8(uint16_t address) {
    pmx3initSet8(address);
    // Once locked, the PRG-RAM handler that pmx3initSet8 installs is left in place.
    if (inPrgRamRange(address) && !pmx3add_regLock) memInitMapperSetPointer(address, m52_setParams6XXX);
    if (isA001(address)) memInitMapperSetPointer(address, pmx3addSetParamsAXX1);
}

// ---- board 205 ----

static void m205_setParams6XXX(uint16_t, uint8_t v) {
    static const uint32_t add[4] = {0, 0x20000, 0x40000, 0x60000};
    static const uint32_t mask[4] = {0x3FFFF, 0x3FFFF, 0x1FFFF, 0x1FFFF};
    // Value 1 has offset bit 17 inside its 256 KB mask, so the OR forces it on: bank offset 0x4000
    // becomes 0x24000, and banks below 0x20000 are out of reach.
    setOuter(add[v & 3], mask[v & 3], add[v & 3], mask[v & 3]);
    applyBanks();
}

void m205_reset() {
    setOuter(0, 0x3FFFF, 0, 0x3FFFF);
    pmx3add_regLock = false;
    applyBanks();
}

void m205_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    pmx3init(prg, prgSize, ram, ramSize, chr, chrSize);
    m205_reset();
    kestro_log("Mapper 205 (Mapper 4 Game Select) inited\n");
}

void m205_initSet8(uint16_t address) {
    pmx3initSet8(address);
    if (inPrgRamRange(address)) memInitMapperSetPointer(address, m205_setParams6XXX);
}
