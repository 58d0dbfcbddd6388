// Latch and multicart boards whose PRG-ROM is seen through two 16 KB windows
// and whose pattern memory is one 8 KB window. Every register write updates
// the window pointers at once.
#include <cstdio>

#include "banking.h"
#include "kestro_log.h"
#include "discrete.h"
#include "mem.h"
#include "ppu.h"

// Turns register writes into bank offsets and nametable layouts for a family of simple boards.
// Each init first calls p16c8init, directly or through another init, and then sets the start banks
// where they differ from bank 0 below and the last bank above. The installers attach a handler per
// CPU address, and the handler decodes bank numbers from the address bits, the data bits or both,
// shifting them by 14 for PRG and 13 for CHR. Boards that switch between one doubled 16 KB bank
// and a 32 KB pair share p1632_p16 and p1632_curPRGBank.
uint8_t p1632_p16;
uint32_t p1632_curPRGBank;
uint8_t m57_regA, m57_regB;
uint8_t m60_state;
uint8_t m221_prgmode;
uint32_t m221_curPRGBank, m221_outerPRGBank;
uint8_t m230_mode;
uint32_t m232_curPRGBank;
uint8_t m235_bankshift;

static uint32_t p16_lastBank;  // byte offset of the last 16 KB bank

static void mirrorHV(bool horizontal) {
    if (horizontal)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

static void mirrorUL(bool upper) {
    if (upper)
        ppuSetNameTblSingleUpper();
    else
        ppuSetNameTblSingleLower();
}

static void setBoth16(uint32_t offset) {
    prg16setBank0(offset);
    prg16setBank1(offset);
}

// Both ends are included, as 0x10000 would not fit in 16 bits. A board with two registers can call
// it twice with separate ranges.
static void installWrites(uint16_t a, uint16_t lo, uint16_t hi, memSet8Func f) {
    if (a >= lo && a <= hi) memInitMapperSetPointer(a, f);
}

void p16c8init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    // For a PRG of less than 16 KB the subtraction wraps around; the masking in prg16setBank1
    // brings the result back to offset 0.
    p16_lastBank = prgSize - 0x4000;
    prg16init(prg, prgSize);
    // Has to follow prg16init, which points both windows at the first bank.
    prg16setBank1(p16_lastBank);
    chr8init(chr, chrSize);
    chr8setBank0(0);
    kestro_log("16k PRG 8k CHR Mapper inited\n");
}

void p1632c8SetPrgROMBank() {
    if (p1632_p16) {
        setBoth16(p1632_curPRGBank);
    } else {
        // A 32 KB pair starts on an even bank, so the lowest bank bit is dropped: bank 5 (0x14000)
        // shows 0x10000 below and 0x14000 above. The stored offset is not changed.
        uint32_t even = p1632_curPRGBank & ~0x4000u;
        prg16setBank0(even);
        prg16setBank1(even + 0x4000);
    }
}

// Takes a 16 KB bank number; callers may pass any nonzero bit test as the mode, since it becomes a
// bool.
static void set1632(bool mode16, uint32_t bank) {
    p1632_p16 = mode16 ? 1 : 0;
    p1632_curPRGBank = bank << 14;
    p1632c8SetPrgROMBank();
}

void p1632c8init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Replaces the fixed last bank in the upper window with the second half of the first 32 KB.
    set1632(false, 0);
}

// ---- mapper 2 ----
static void m2_setParams(uint16_t, uint8_t d) { prg16setBank0((uint32_t)(d & 0x0F) << 14); }
// Only the lower window is ever switched; the upper one keeps the last bank from p16c8init.
void m2_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m2_setParams); }

// ---- mapper 57 ----
void m57_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m57_regA = m57_regB = 0;
    set1632(true, 0);
}
static void m57_setParams80XX(uint16_t, uint8_t d) {
    // Data bit 6 becomes bank bit 3: 0x45 gives 5 | 8 = 13.
    m57_regA = (uint8_t)((d & 7) | ((d >> 3) & 8));
    chr8setBank0((uint32_t)(m57_regA | m57_regB) << 13);
}
static void m57_setParams88XX(uint16_t, uint8_t d) {
    // Bit 4 works inverted: clear means one 16 KB bank in both windows. Bits 5-7 are the bank
    // number.
    set1632((d & 0x10) == 0, d >> 5);
    m57_regB = d & 7;
    // The other register's part has to be merged in again: with 8 in the first and 3 here, CHR
    // bank 11 is selected, offset 0x16000.
    chr8setBank0((uint32_t)(m57_regA | m57_regB) << 13);
    mirrorHV(d & 0x08);
}
void m57_initSet8(uint16_t a) {
    // Only address bits 15 and 11 are decoded, so the two registers alternate every 2 KB through
    // $8000-$FFFF.
    if ((a & 0x8800) == 0x8000) memInitMapperSetPointer(a, m57_setParams80XX);
    else if ((a & 0x8800) == 0x8800) memInitMapperSetPointer(a, m57_setParams88XX);
}

// ---- mappers 58 and 62 ----
void m58_reset() {
    set1632(false, 0);
    chr8setBank0(0);
    ppuSetNameTblVertical();
}
void m58_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m58_reset();
}
// The data byte is ignored and the address carries the choice. A write to $805A has bit 6 set (16
// KB mode), PRG bank 2, CHR bank 3 and bit 7 clear (vertical).
static void m58_setParams(uint16_t a, uint8_t) {
    set1632(a & 0x40, a & 7);
    chr8setBank0((uint32_t)((a >> 3) & 7) << 13);
    mirrorHV(a & 0x80);
}
void m58_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m58_setParams); }

void m62_reset() { m58_reset(); }
void m62_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    m58_init(prg, prgSize, ram, ramSize, chr, chrSize);
}
static void m62_setParams(uint16_t a, uint8_t d) {
    // PRG bank bits 0-5 come from address bits 8-13, bit 6 from address bit 6. $8341 gives bank
    // 0x43 with bit 5 clear, so the pair 66 and 67 is shown.
    set1632(a & 0x20, ((a >> 8) & 0x3F) | (a & 0x40));
    // The data adds the two low CHR bank bits: address bits 0-4 of 1 and data 2 give bank 6.
    chr8setBank0((uint32_t)(4 * (a & 0x1F) + (d & 3)) << 13);
    mirrorHV(a & 0x80);
}
void m62_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m62_setParams); }

// ---- mapper 60 ----
void m60_reset() {
    uint32_t s = m60_state;
    setBoth16(s << 14);
    chr8setBank0(s << 13);
    // Stored for the next reset, wrapping after 3. The current call has already used the old
    // value.
    m60_state = (uint8_t)((s + 1) & 3);
}
void m60_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Cleared before the reset call, so a fresh start shows block 0 and leaves 1 stored.
    m60_state = 0;
    m60_reset();
}
void m60_initSet8(uint16_t) {}

// ---- mapper 61 ----
static void m61_setParams(uint16_t a, uint8_t) {
    // Address bit 5 is the lowest bank bit: $8033 gives 2 * 3 + 1 = 7 in 16 KB mode. In 32 KB mode
    // that bit has no effect.
    set1632(a & 0x10, 2 * (a & 0x0F) + ((a >> 5) & 1));
    mirrorHV(a & 0x80);
}
void m61_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m61_setParams); }

// ---- simple latches ----
static void m70_setParams(uint16_t, uint8_t d) {
    prg16setBank0((uint32_t)(d >> 4) << 14);
    chr8setBank0((uint32_t)(d & 0x0F) << 13);
}
void m70_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m70_setParams); }

static void m71_setParamsCXXX(uint16_t, uint8_t d) { prg16setBank0((uint32_t)(d & 0x0F) << 14); }
static void m71_setParams9000(uint16_t, uint8_t d) {
    if (d & 0x10)
        ppuSetNameTblSingleLower();
    else if (d == 0)
        ppuSetNameTblSingleUpper();
}
void m71_initSet8(uint16_t a) {
    if (a == 0x9000) memInitMapperSetPointer(a, m71_setParams9000);
    installWrites(a, 0xC000, 0xFFFF, m71_setParamsCXXX);
}

static void m78b_setParams8XXX(uint16_t, uint8_t d) {
    prg16setBank0((uint32_t)(d & 7) << 14);
    chr8setBank0((uint32_t)(d >> 4) << 13);
    mirrorUL(d & 0x08);
}
void m78_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m78b_setParams8XXX); }

static void m89_setParams(uint16_t, uint8_t d) {
    prg16setBank0((uint32_t)((d >> 4) & 7) << 14);
    // Data bit 7 is the fourth CHR bank bit: 0x95 selects CHR bank 5 + 8 = 13 and, from bits 4-6,
    // PRG bank 1.
    chr8setBank0((uint32_t)((d & 7) + 8 * (d >> 7)) << 13);
    mirrorUL(d & 0x08);
}
void m89_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m89_setParams); }

static void m93_setParams(uint16_t, uint8_t d) { prg16setBank0((uint32_t)((d >> 4) & 7) << 14); }
void m93_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m93_setParams); }

// The bank sits in data bits 2-5, so 0x14 selects bank 5.
static void m94_setParams(uint16_t, uint8_t d) { prg16setBank0((uint32_t)((d >> 2) & 0x0F) << 14); }
void m94_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m94_setParams); }

void m97_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // The reverse of the usual layout: the last bank is fixed at $8000 and writes switch the
    // window at $C000.
    prg16setBank0(p16_lastBank);
    prg16setBank1(0);
}
static void m97_setParams(uint16_t, uint8_t d) {
    prg16setBank1((uint32_t)(d & 0x0F) << 14);
    switch (d >> 6) {
        case 0: ppuSetNameTblSingleLower(); break;
        case 1: ppuSetNameTblHorizontal(); break;
        case 2: ppuSetNameTblVertical(); break;
        default: ppuSetNameTblSingleUpper(); break;
    }
}
void m97_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m97_setParams); }

static void m152_setParams(uint16_t, uint8_t d) {
    prg16setBank0((uint32_t)((d >> 4) & 7) << 14);
    chr8setBank0((uint32_t)(d & 0x0F) << 13);
    mirrorUL(d & 0x80);
}
void m152_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m152_setParams); }

void m180_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Bank 0 stays at $8000 for good, as the write handler moves only the upper window.
    setBoth16(0);
}
static void m180_setParams(uint16_t, uint8_t d) { prg16setBank1((uint32_t)(d & 0x0F) << 14); }
void m180_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m180_setParams); }

void m200_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    setBoth16(0);
}
static void m200_setParams(uint16_t a, uint8_t) {
    setBoth16((uint32_t)(a & 7) << 14);
    chr8setBank0((uint32_t)(a & 7) << 13);
    mirrorHV(a & 0x08);
}
void m200_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m200_setParams); }

static void m203_setParams(uint16_t, uint8_t d) {
    // PRG takes data bits 2-7 and CHR bits 0-1: 0x0E gives PRG bank 3 and CHR bank 2.
    setBoth16((uint32_t)(d >> 2) << 14);
    chr8setBank0((uint32_t)(d & 3) << 13);
}
void m203_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m203_setParams); }

void m231_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    setBoth16(0);
}
static void m231_setParams(uint16_t a, uint8_t) {
    // The lower window gets an even bank; address bit 5 decides whether the upper one shows the
    // same bank or the next. $8026 shows 6 and 7, $8006 shows 6 twice.
    uint32_t b = a & 0x1E;
    prg16setBank0(b << 14);
    prg16setBank1((b + ((a >> 5) & 1)) << 14);
    mirrorHV(a & 0x80);
}
void m231_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m231_setParams); }

// ---- mappers 174, 202, 212 ----
void m174_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    set1632(true, 0);
}
static void m174_setParams(uint16_t a, uint8_t) {
    set1632((a & 0x80) == 0, (a >> 4) & 7);
    chr8setBank0((uint32_t)((a >> 1) & 7) << 13);
    mirrorHV(a & 1);
}
void m174_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m174_setParams); }

static void m202_setParams(uint16_t a, uint8_t) {
    uint32_t b = (a >> 1) & 7;
    // The 32 KB mode needs address bits 0 and 3 together. $800D has both and bank number 6, so
    // banks 6 and 7 are shown; $800C shows bank 6 twice.
    set1632(!((a & 1) && (a & 8)), b);
    chr8setBank0(b << 13);
    mirrorHV(a & 1);
}
void m202_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m202_setParams); }

static void m212_setParams(uint16_t a, uint8_t) {
    // Address bit 14 picks the mode, so writes at $8000-$BFFF give 16 KB mode and those at
    // $C000-$FFFF a 32 KB pair.
    set1632((a & 0x4000) == 0, a & 7);
    chr8setBank0((uint32_t)(a & 7) << 13);
    mirrorHV(a & 0x08);
}
static uint8_t m212_getParams(uint16_t) { return memLastVal | 0x80; }
void m212_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m212_setParams); }
void m212_initGet8(uint16_t a) {
    // Matches $6000-$7FFF where address bit 4 is clear; there a read returns memLastVal with bit 7
    // forced on.
    if ((a & 0xE010) == 0x6000)
        memInitMapperGetPointer(a, m212_getParams);
    else
        prg16initGet8(a);
}

// ---- mapper 221 ----
// The outer number selects a 128 KB block: inner banks 0-7 of 16 KB fill one
// block, and the third mode fixes the upper window to that block's last bank.
static void m221SetPrgROMBank() {
    // With outer block 1 (0x20000) and inner bank 5 (0x14000), the pair mode shows 0x30000 and
    // 0x34000, and the fixed mode shows 0x34000 and 0x3C000.
    uint32_t in = m221_curPRGBank, out = m221_outerPRGBank;
    if ((m221_prgmode & 1) == 0) {
        setBoth16(in | out);
    } else if ((m221_prgmode & 2) == 0) {
        prg16setBank0((in & ~0x4000u) | out);
        prg16setBank1(in | out | 0x4000);
    } else {
        prg16setBank0(in | out);
        prg16setBank1((in & ~0x1FFFFu) | out | 0x1C000);
    }
}
void m221_reset() {
    m221_prgmode = 0;
    m221_curPRGBank = 0;
    m221_outerPRGBank = 0;
    m221SetPrgROMBank();
}
void m221_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m221_reset();
}
static void m221_setParams8000(uint16_t a, uint8_t) {
    mirrorHV(a & 1);
    // The mode is gathered from two separate address bits: bit 1 becomes mode bit 0, bit 8 becomes
    // mode bit 1.
    m221_prgmode = (uint8_t)(((a >> 1) & 1) + 2 * ((a >> 8) & 1));
    m221_outerPRGBank = (uint32_t)((a >> 2) & 0x3F) << 17;
    m221SetPrgROMBank();
}
static void m221_setParamsC000(uint16_t a, uint8_t) {
    m221_curPRGBank = (uint32_t)(a & 7) << 14;
    m221SetPrgROMBank();
}
void m221_initSet8(uint16_t a) {
    installWrites(a, 0x8000, 0xBFFF, m221_setParams8000);
    installWrites(a, 0xC000, 0xFFFF, m221_setParamsC000);
}

// ---- mapper 226 ----
void m226_reset() {
    set1632(false, 0);
    ppuSetNameTblHorizontal();
}
void m226_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m226_reset();
}
static void m226_setParams8XX0(uint16_t, uint8_t d) {
    uint32_t b = p1632_curPRGBank >> 14;
    // Bank bit 6 belongs to the odd-address register and is kept. Data bit 7 becomes bank bit 5,
    // since data bit 5 is the mode: 0xA3 gives 3 + 32 = 35 in 16 KB mode.
    b = (b & 0x40) | (d & 0x1F) | ((d >> 7) << 5);
    set1632(d & 0x20, b);
    if (d & 0x40)
        ppuSetNameTblVertical();
    else
        ppuSetNameTblHorizontal();
}
static void m226_setParams8XX1(uint16_t, uint8_t d) {
    uint32_t b = p1632_curPRGBank >> 14;
    b = (b & 0x3F) | ((uint32_t)(d & 1) << 6);
    // The mode is passed back unchanged, because this register supplies only bank bit 6.
    set1632(p1632_p16, b);
}
void m226_initSet8(uint16_t a) {
    if (a >= 0x8000) memInitMapperSetPointer(a, (a & 1) ? m226_setParams8XX1 : m226_setParams8XX0);
}

// ---- mapper 229 ----
static void m229_setParams(uint16_t a, uint8_t) {
    // Numbers 0 and 1 both show the first 32 KB as a pair; from 2 up, the bank fills both windows.
    set1632((a & 0x1E) != 0, a & 0x1F);
    chr8setBank0((uint32_t)(a & 0x1F) << 13);
    mirrorHV(a & 0x20);
}
void m229_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m229_setParams); }

// ---- mapper 230 ----
static void m230_setParamsContra(uint16_t, uint8_t d) { prg16setBank0((uint32_t)(d & 7) << 14); }
static void m230_setParamsMulti(uint16_t, uint8_t d) {
    // The added 8 skips the first 128 KB, which the other mode uses.
    set1632(d & 0x20, (d & 0x1F) + 8);
    if (d & 0x40)
        ppuSetNameTblVertical();
    else
        ppuSetNameTblHorizontal();
}
void m230_initSet8(uint16_t a) {
    if (a >= 0x8000) memInitMapperSetPointer(a, m230_mode ? m230_setParamsMulti : m230_setParamsContra);
}
void m230_reset() {
    m230_mode ^= 1;
    if (m230_mode == 0) {
        prg16setBank0(0);
        // The last bank of the first 128 KB, not of the whole PRG, which is what p16c8init had put
        // there.
        prg16setBank1(7u << 14);
        ppuSetNameTblVertical();
    } else {
        set1632(false, 8);
        ppuSetNameTblHorizontal();
    }
    // The handler is chosen at installation, so a mode change has to install it again. The counter
    // is 32 bits wide because a 16-bit one would never reach 0x10000.
    for (uint32_t a = 0x8000; a < 0x10000; a++) m230_initSet8((uint16_t)a);
}
void m230_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // The reset flips this at once, so the board starts in mode 1.
    m230_mode = 0;
    m230_reset();
}

// ---- mapper 232 ----
static void m232_apply() {
    prg16setBank0(m232_curPRGBank);
    // The upper window is fixed to the fourth bank of the current 64 KB block: offset 0x24000
    // below puts 0x2C000 above.
    prg16setBank1((m232_curPRGBank & ~0xFFFFu) + 0xC000);
}
void m232_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m232_curPRGBank = 0;
    m232_apply();
}
static void m232_setParams8XXX(uint16_t, uint8_t d) {
    // Keeps the inner bank and replaces the block, so the lower window moves to the same position
    // in the new block.
    m232_curPRGBank = (m232_curPRGBank & 0xFFFF) | ((uint32_t)((d >> 3) & 3) << 16);
    m232_apply();
}
static void m232_setParamsCXXX(uint16_t, uint8_t d) {
    m232_curPRGBank = (m232_curPRGBank & ~0xC000u) | ((uint32_t)(d & 3) << 14);
    m232_apply();
}
void m232_initSet8(uint16_t a) {
    installWrites(a, 0x8000, 0xBFFF, m232_setParams8XXX);
    installWrites(a, 0xC000, 0xFFFF, m232_setParamsCXXX);
}

// ---- mapper 235 ----
void m235_reset() {
    set1632(false, 0);
    ppuSetNameTblVertical();
}
void m235_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p16c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Sets how far one step of the two high bank bits moves: 512 KB for a PRG of up to 2 MB, 1 MB
    // for a larger one.
    m235_bankshift = prgSize <= 0x200000 ? 19 : 20;
    m235_reset();
}
static void m235_setParams(uint16_t a, uint8_t) {
    p1632_p16 = (a >> 11) & 1;
    // Address bits 0-4 count 32 KB units, and bit 12 picks the upper half only when bit 11 has set
    // 16 KB mode. With a shift of 19, $9903 gives 0x18000 + 0x4000 + 0x80000 = 0x9C000.
    p1632_curPRGBank = ((uint32_t)(a & 0x1F) << 15) | (((a & 0x1800) == 0x1800) ? 0x4000u : 0u) |
                       ((uint32_t)((a >> 8) & 3) << m235_bankshift);
    p1632c8SetPrgROMBank();
    // Bit 10 takes precedence: while it is set, the layout bit 13 is not looked at.
    if (a & 0x400)
        ppuSetNameTblSingleLower();
    else
        mirrorHV(a & 0x2000);
}
void m235_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m235_setParams); }
