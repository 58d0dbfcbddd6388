/*
 * Emulates a family of bank-select boards whose registers are reached through two kinds of write:
 * one picks a register number, the next supplies the bank for it. The init functions must run
 * first, because they set the window pointers and the PRG-RAM flag used afterwards. The initSet8
 * and initPPUGet8 functions then take one address at a time and install a handler for it, so the
 * variant is settled at installation and not tested on each access. Pattern fetches read through
 * six shared pointers, which the data writes move.
 */
#include "boards/namco206.h"
#include "kestro_log.h"

#include <cstdio>
#include <vector>

#include "boards/banking.h"
#include "mem.h"
#include "ppu.h"

uint8_t m206Register;
uint8_t* m206chrROM;
uint32_t m206chrROMand;
uint8_t* m206CHRBank0Ptr;
uint8_t* m206CHRBank1Ptr;
uint8_t* m206CHRBank2Ptr;
uint8_t* m206CHRBank3Ptr;
uint8_t* m206CHRBank4Ptr;
uint8_t* m206CHRBank5Ptr;
// Each holds 0 or 256, the ninth bank bit of one 1 KB window, ready to be ORed with a data byte.
uint16_t m112b0Upper, m112b1Upper, m112b2Upper, m112b3Upper;
uint8_t m112_usesPrgRAM;
uint16_t m95nt0, m95nt1;

// The CHR-ROM as the windows read it: padded to a power of two so no masked
// offset leaves memory, or an 8 KB block of zeros for a cartridge without one.
static std::vector<uint8_t> m206chrPad;

// Indexed by window number. On most of these boards that equals the register number 0 to 5, so the
// data handlers pass the register straight in; board 112 subtracts 2 first.
static uint8_t** const m206ptr[6] = {&m206CHRBank0Ptr, &m206CHRBank1Ptr, &m206CHRBank2Ptr,
                                     &m206CHRBank3Ptr, &m206CHRBank4Ptr, &m206CHRBank5Ptr};

// Masking comes before the pointer is formed, so a bank number past the end wraps. With a mask of
// 0x1FFF, offset 0x2400 lands at 0x0400.
static void m206setChr(int k, uint32_t offset) { *m206ptr[k] = m206chrROM + (offset & m206chrROMand); }

void m206init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    prg8setBank0(0);
    prg8setBank1(0);
    // The last 16 KB stays in the upper two windows: no register handler here moves banks 2 and 3.
    prg8setBank2(prgSize - 0x4000);
    prg8setBank3(prgSize - 0x2000);
    if (!chr || !chrSize) kestro_log("Warning: cartridge has no CHR-ROM, serving zeros\n");
    m206chrROM = bankPadded(m206chrPad, chrSize ? chr : nullptr, chrSize, 0x2000, &m206chrROMand);
    // Every window starts at offset 0, so a pattern fetch made before the first bank write already
    // has a valid pointer.
    for (uint8_t** p : m206ptr) *p = m206chrROM;
    m206Register = 0;
    kestro_log("Mapper 206 (and Variants) inited\n");
}

void m95init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    m206init(prg, prgSize, ram, ramSize, chr, chrSize);
    m95nt0 = m95nt1 = 0;
    ppuSetNameTblCustom(0, 0, 0, 0);
}

void m112init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    m206init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Set before any handler is installed, because m112initGet8 and m112initSet8 consult it for
    // each address.
    m112_usesPrgRAM = ram != nullptr && ramSize != 0;
    if (m112_usesPrgRAM) prgRAM8init(ram);
    m112b0Upper = m112b1Upper = m112b2Upper = m112b3Upper = 0;
}

void m112initGet8(uint16_t address) {
    if (m112_usesPrgRAM) prgRAM8initGet8(address);
    prg8initGet8(address);
}

// ---- registers -------------------------------------------------------------

static void m206setParams8000(uint16_t, uint8_t v) { m206Register = v & 7; }

static void m154mirror(uint8_t v) {
    if (v & 0x40)
        ppuSetNameTblSingleUpper();
    else
        ppuSetNameTblSingleLower();
}
static void m154setParams8000(uint16_t a, uint8_t v) {
    m206setParams8000(a, v);
    m154mirror(v);
}
static void m154setParamsMirror(uint16_t, uint8_t v) { m154mirror(v); }

static void m206data(uint8_t v) {
    uint8_t r = m206Register;
    // Registers 0 and 1 drive 2 KB windows but count in 1 KB units, so the mask drops the lowest
    // bank bit: v = 5 gives 0x1400, which becomes 0x1000.
    if (r < 2)
        m206setChr(r, ((uint32_t)v * 1024u) & 0x3F800u);
    else if (r < 6)
        m206setChr(r, (uint32_t)v * 1024u);
    else if (r == 6)
        prg8setBank0((uint32_t)v * 8192u);
    else
        prg8setBank1((uint32_t)v * 8192u);
}
// Splits CHR in two halves: the 2 KB windows see only the first 64 KB, and the 1 KB windows only
// what lies above it.
static void m88data(uint8_t v) {
    uint8_t r = m206Register;
    if (r < 2)
        m206setChr(r, ((uint32_t)v * 1024u) & 0xF800u);
    else if (r < 6)
        m206setChr(r, (uint32_t)(v | 0x40) * 1024u);
    else if (r == 6)
        prg8setBank0((uint32_t)v * 8192u);
    else
        prg8setBank1((uint32_t)v * 8192u);
}

static void m206setParams8001(uint16_t, uint8_t v) { m206data(v); }
static void m88setParams8001(uint16_t, uint8_t v) { m88data(v); }
static void m76setParams8001(uint16_t, uint8_t v) {
    uint8_t r = m206Register;
    // This board's pattern reads use pointers 2 to 5 only, so registers 0 and 1 have nothing to
    // move.
    if (r < 2) return;
    if (r < 6)
        m206setChr(r, (uint32_t)v * 2048u);
    else if (r == 6)
        prg8setBank0((uint32_t)v * 8192u);
    else
        prg8setBank1((uint32_t)v * 8192u);
}
static void m95setParams8001(uint16_t, uint8_t v) {
    m206data(v);
    // Only the two 2 KB registers carry a name table bit; writes to the others leave the layout
    // alone.
    if (m206Register > 1) return;
    uint16_t page = (v & 0x20) ? 0x400 : 0;
    if (m206Register == 0)
        m95nt0 = page;
    else
        m95nt1 = page;
    // Each register governs a pair of tables. Writing 0x20 to register 0 and 0 to register 1
    // passes 0x400, 0x400, 0, 0.
    ppuSetNameTblCustom(m95nt0, m95nt0, m95nt1, m95nt1);
}
// Bit 6 of the data byte also selects the screen without disturbing the CHR bank: m88data masks it
// off for registers 0 and 1 and forces it on for 2 to 5.
static void m154setParams8001(uint16_t, uint8_t v) {
    m88data(v);
    m154mirror(v);
}

// The register order differs from the other boards: 0 and 1 select PRG, 2 and 3 the 2 KB windows,
// 4 to 7 the 1 KB windows. With register 4, v = 3 and m112b0Upper = 256, window 2 gets bank 259.
static void m112setParamsA000(uint16_t, uint8_t v) {
    static uint16_t* const upper[4] = {&m112b0Upper, &m112b1Upper, &m112b2Upper, &m112b3Upper};
    uint8_t r = m206Register;
    if (r == 0)
        prg8setBank0((uint32_t)v * 8192u);
    else if (r == 1)
        prg8setBank1((uint32_t)v * 8192u);
    else if (r < 4)
        m206setChr(r - 2, ((uint32_t)v * 1024u) & 0x3F800u);
    else
        m206setChr(r - 2, ((uint32_t)(*upper[r - 4] | v)) * 1024u);
}
// Only stores the upper bits. No window moves here; a 1 KB window picks up its bit on the next
// bank write to it.
static void m112setParamsC000(uint16_t, uint8_t v) {
    m112b0Upper = (v & 0x10) ? 256 : 0;
    m112b1Upper = (v & 0x20) ? 256 : 0;
    m112b2Upper = (v & 0x40) ? 256 : 0;
    m112b3Upper = (v & 0x80) ? 256 : 0;
}
static void m112setParamsE000(uint16_t, uint8_t v) {
    if (v & 1)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

// The mask keeps the top three address bits and bit 0, so each pair repeats through $8000-$9FFF:
// $9FFE acts as $8000 and $9FFF as $8001. Other addresses get no handler.
static void m206installPair(uint16_t a, memSet8Func even, memSet8Func odd) {
    switch (a & 0xE001) {
    case 0x8000: memInitMapperSetPointer(a, even); break;
    case 0x8001: memInitMapperSetPointer(a, odd); break;
    default: break;
    }
}

void m206initSet8(uint16_t a) { m206installPair(a, m206setParams8000, m206setParams8001); }
void m76initSet8(uint16_t a) { m206installPair(a, m206setParams8000, m76setParams8001); }
void m88initSet8(uint16_t a) { m206installPair(a, m206setParams8000, m88setParams8001); }
void m95initSet8(uint16_t a) { m206installPair(a, m206setParams8000, m95setParams8001); }
void m154initSet8(uint16_t a) {
    if (a < 0x8000) return;
    switch (a & 0xE001) {
    case 0x8000: memInitMapperSetPointer(a, m154setParams8000); break;
    case 0x8001: memInitMapperSetPointer(a, m154setParams8001); break;
    // Every remaining address from $A000 up still sets the screen from bit 6, though it touches no
    // bank.
    default: memInitMapperSetPointer(a, m154setParamsMirror); break;
    }
}
void m112initSet8(uint16_t a) {
    if (m112_usesPrgRAM) prgRAM8initSet8(a);
    // Keeping bit 0 in the mask means that only even addresses reach a register on this board.
    switch (a & 0xE001) {
    case 0x8000: memInitMapperSetPointer(a, m206setParams8000); break;
    case 0xA000: memInitMapperSetPointer(a, m112setParamsA000); break;
    case 0xC000: memInitMapperSetPointer(a, m112setParamsC000); break;
    case 0xE000: memInitMapperSetPointer(a, m112setParamsE000); break;
    default: break;
    }
}

// ---- pattern reads ---------------------------------------------------------

static uint8_t m206getCHRBank0(uint16_t a) { return m206CHRBank0Ptr[a & 0x7FF]; }
static uint8_t m206getCHRBank1(uint16_t a) { return m206CHRBank1Ptr[a & 0x7FF]; }
static uint8_t m206getCHRBank2(uint16_t a) { return m206CHRBank2Ptr[a & 0x3FF]; }
static uint8_t m206getCHRBank3(uint16_t a) { return m206CHRBank3Ptr[a & 0x3FF]; }
static uint8_t m206getCHRBank4(uint16_t a) { return m206CHRBank4Ptr[a & 0x3FF]; }
static uint8_t m206getCHRBank5(uint16_t a) { return m206CHRBank5Ptr[a & 0x3FF]; }
static uint8_t m76getCHRBank2(uint16_t a) { return m206CHRBank2Ptr[a & 0x7FF]; }
static uint8_t m76getCHRBank3(uint16_t a) { return m206CHRBank3Ptr[a & 0x7FF]; }
static uint8_t m76getCHRBank4(uint16_t a) { return m206CHRBank4Ptr[a & 0x7FF]; }
static uint8_t m76getCHRBank5(uint16_t a) { return m206CHRBank5Ptr[a & 0x7FF]; }

void m206initPPUGet8(uint16_t a) {
    if (a >= 0x2000) return;
    static const memGet8Func h[8] = {m206getCHRBank0, m206getCHRBank0, m206getCHRBank1, m206getCHRBank1,
                                     m206getCHRBank2, m206getCHRBank3, m206getCHRBank4, m206getCHRBank5};
    // The 1 KB slot number picks the handler: 0x1400 >> 10 is 5, which is m206getCHRBank3. The 2
    // KB windows therefore fill two slots each.
    memInitMapperPPUGetPointer(a, h[a >> 10]);
}
void m76initPPUGet8(uint16_t a) {
    if (a >= 0x2000) return;
    static const memGet8Func h[4] = {m76getCHRBank2, m76getCHRBank3, m76getCHRBank4, m76getCHRBank5};
    // Four equal 2 KB windows, so the index is address >> 11 and the handlers keep eleven address
    // bits.
    memInitMapperPPUGetPointer(a, h[a >> 11]);
}
void m206initPPUSet8(uint16_t) {}
