// Register boards: 31, 32, 33, 34, 156 and 193; the eight-register file of
// 137, 138, 139 and 141; and 162, 163 and 164 with CHR-RAM switched by the
// screen half.
#include <cstdio>
#include <cstring>

#include "boards/banking.h"
#include "kestro_log.h"
#include "boards/small_boards.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

// Callers pass a masked bit straight in; any nonzero value, such as 0x40, counts as horizontal.
static void mirrorHV(bool horizontal) {
    if (horizontal)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

// ---- board 31: eight 4 KB PRG windows from $5000-$5FFF ----

#define M31_REG(k) \
    static void m31setParams500##k(uint16_t, uint8_t v) { prg4setBank##k((uint32_t)v << 12); }
// Each register moves one 4 KB window, the value counting 4 KB banks: writing 5 to $5003 points
// window 3 at offset 0x5000.
M31_REG(0)
M31_REG(1)
M31_REG(2)
M31_REG(3)
M31_REG(4)
M31_REG(5)
M31_REG(6)
M31_REG(7)
#undef M31_REG
static const memSet8Func m31set[8] = {m31setParams5000, m31setParams5001, m31setParams5002, m31setParams5003,
                                      m31setParams5004, m31setParams5005, m31setParams5006, m31setParams5007};

void m31init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg4init(prg, prgSize);
    // The top window starts on the last 4 KB (0x7000 in a 32 KB image), so the CPU vectors are
    // there before the game writes any register.
    prg4setBank7(prgSize - 0x1000);
    chr8init(chr, chrSize);
    kestro_log("Mapper 31 inited\n");
}
void m31initSet8(uint16_t a) {
    // Only the three low address bits choose the register, so the eight repeat through the whole
    // range.
    if (a >= 0x5000 && a < 0x6000) memInitMapperSetPointer(a, m31set[a & 7]);
}

// ---- board 32 ----

struct m32Record {
    // The two registers hold bank numbers and are shifted when used, while lastBank and secondLast
    // are already byte offsets.
    uint32_t reg8000;
    uint32_t regA000;
    uint32_t lastBank;
    uint32_t secondLast;
    uint8_t swap;
    uint8_t hasPrgRAM;
};
static m32Record m32;

// Swap exchanges the windows at $8000 and $C000: one gets the switchable bank, the other the
// second-last. All four windows are set again, so any register can change without tracking what it
// affects.
static void m32SetPrgROMBankPtr() {
    if (m32.swap) {
        prg8setBank0(m32.secondLast);
        prg8setBank2(m32.reg8000 << 13);
    } else {
        prg8setBank0(m32.reg8000 << 13);
        prg8setBank2(m32.secondLast);
    }
    prg8setBank1(m32.regA000 << 13);
    prg8setBank3(m32.lastBank);
}

static void m32setParams8XXX(uint16_t, uint8_t v) {
    m32.reg8000 = v & 0x1F;
    m32SetPrgROMBankPtr();
}
static void m32setParams9XXX(uint16_t, uint8_t v) {
    mirrorHV(v & 1);
    // Bit 0 is the mirroring and bit 1 the swap, so one write can change both, and the PRG windows
    // are rebuilt even if only the mirroring changed.
    m32.swap = (v >> 1) & 1;
    m32SetPrgROMBankPtr();
}
static void m32setParamsAXXX(uint16_t, uint8_t v) {
    m32.regA000 = v;
    m32SetPrgROMBankPtr();
}
#define M32_CHR(k) \
    static void m32setParamsBXX##k(uint16_t, uint8_t v) { chr1setBank##k((uint32_t)v << 10); }
// The digit is the 1 KB window, and the value counts 1 KB banks, so 8 bits reach 256 KB.
M32_CHR(0)
M32_CHR(1)
M32_CHR(2)
M32_CHR(3)
M32_CHR(4)
M32_CHR(5)
M32_CHR(6)
M32_CHR(7)
#undef M32_CHR
static const memSet8Func m32chr[8] = {m32setParamsBXX0, m32setParamsBXX1, m32setParamsBXX2, m32setParamsBXX3,
                                      m32setParamsBXX4, m32setParamsBXX5, m32setParamsBXX6, m32setParamsBXX7};

void m32init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    m32.hasPrgRAM = ram && ramSize;
    if (m32.hasPrgRAM) prgRAM8init(ram);
    chr1init(chr, chrSize);
    // With 128 KB of PRG these are 0x1E000 and 0x1C000. They have to be set before
    // m32SetPrgROMBankPtr uses them.
    m32.lastBank = prgSize - 0x2000;
    m32.secondLast = prgSize - 0x4000;
    m32.swap = 0;
    m32.reg8000 = m32.regA000 = 0;
    m32SetPrgROMBankPtr();
    kestro_log("Mapper 32 inited\n");
}
void m32initGet8(uint16_t a) {
    if (m32.hasPrgRAM) prgRAM8initGet8(a);
    prg8initGet8(a);
}
void m32initSet8(uint16_t a) {
    if (m32.hasPrgRAM) prgRAM8initSet8(a);
    // The top four address bits choose the register, and in $Bxxx the low three then choose the
    // CHR window.
    switch (a & 0xF000) {
    case 0x8000: memInitMapperSetPointer(a, m32setParams8XXX); break;
    case 0x9000: memInitMapperSetPointer(a, m32setParams9XXX); break;
    case 0xA000: memInitMapperSetPointer(a, m32setParamsAXXX); break;
    case 0xB000: memInitMapperSetPointer(a, m32chr[a & 7]); break;
    default: break;
    }
}

// ---- board 33 ----

static void m33setParams8XX0(uint16_t, uint8_t v) {
    // Bits 0 to 5 are the bank and bit 6 the mirroring, which is left alone on a four-screen
    // cartridge.
    prg8setBank0((uint32_t)(v & 0x3F) << 13);
    if (!ppu4Screen) mirrorHV(v & 0x40);
}
static void m33setParams8XX1(uint16_t, uint8_t v) { prg8setBank1((uint32_t)(v & 0x3F) << 13); }
static void m33setParams8XX2(uint16_t, uint8_t v) {
    // One register moves 2 KB, as two neighbouring 1 KB banks: 5 selects banks 10 and 11, offsets
    // 0x2800 and 0x2C00.
    chr1setBank0((uint32_t)(v * 2) << 10);
    chr1setBank1((uint32_t)(v * 2 + 1) << 10);
}
static void m33setParams8XX3(uint16_t, uint8_t v) {
    chr1setBank2((uint32_t)(v * 2) << 10);
    chr1setBank3((uint32_t)(v * 2 + 1) << 10);
}
static void m33setParamsAXX0(uint16_t, uint8_t v) { chr1setBank4((uint32_t)v << 10); }
static void m33setParamsAXX1(uint16_t, uint8_t v) { chr1setBank5((uint32_t)v << 10); }
static void m33setParamsAXX2(uint16_t, uint8_t v) { chr1setBank6((uint32_t)v << 10); }
static void m33setParamsAXX3(uint16_t, uint8_t v) { chr1setBank7((uint32_t)v << 10); }

void m33init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    // No register reaches windows 2 and 3, so the last 16 KB stay fixed from here on.
    prg8setBank2(prgSize - 0x4000);
    prg8setBank3(prgSize - 0x2000);
    chr1init(chr, chrSize);
    kestro_log("Mapper 33 inited\n");
}
void m33initSet8(uint16_t a) {
    if (!(a & 0x8000)) return;
    static const memSet8Func regs[8] = {m33setParams8XX0, m33setParams8XX1, m33setParams8XX2, m33setParams8XX3,
                                        m33setParamsAXX0, m33setParamsAXX1, m33setParamsAXX2, m33setParamsAXX3};
    // Bit 13 picks the group and the two low bits the register: $A002 gives index 6. Bit 14 isn't
    // decoded, so $C001 acts as $8001.
    memInitMapperSetPointer(a, regs[((a & 0x2000) ? 4 : 0) + (a & 3)]);
}

// ---- board 34: registers that are also RAM cells at $7FFD-$7FFF ----

struct m34Record {
    // Kept as the caller's pointer, not a copy, so the buffer must outlive the board's use.
    uint8_t* ram;
    bool hasPrgRAM;
};
static m34Record m34;

static uint8_t m34getRAM(uint16_t a) { return m34.ram[a & 0x1FFF]; }
static void m34setRAM(uint16_t a, uint8_t v) { m34.ram[a & 0x1FFF] = v; }
static void m34setParams7FFD_RAM(uint16_t a, uint8_t v) {
    // The byte is stored before the bank switches, so the game can read the register back like any
    // RAM cell.
    m34setRAM(a, v);
    prg32setBank0((uint32_t)(v & 0x0F) << 15);
}
static void m34setParams7FFE_RAM(uint16_t a, uint8_t v) {
    m34setRAM(a, v);
    chr4setBank0((uint32_t)(v & 0x0F) << 12);
}
static void m34setParams7FFF_RAM(uint16_t a, uint8_t v) {
    m34setRAM(a, v);
    chr4setBank1((uint32_t)(v & 0x0F) << 12);
}
// PRG can also be switched by a write anywhere from $8000 up, with the same four-bit bank number.
static void m34setParams8XXX(uint16_t, uint8_t v) { prg32setBank0((uint32_t)(v & 0x0F) << 15); }
// Without a PRG-RAM buffer the three registers still work.
static void m34setParams7FFD(uint16_t, uint8_t v) { prg32setBank0((uint32_t)(v & 0x0F) << 15); }
static void m34setParams7FFE(uint16_t, uint8_t v) { chr4setBank0((uint32_t)(v & 0x0F) << 12); }
static void m34setParams7FFF(uint16_t, uint8_t v) { chr4setBank1((uint32_t)(v & 0x0F) << 12); }

void m34init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg32init(prg, prgSize);
    m34.ram = ram;
    m34.hasPrgRAM = ram && ramSize;
    chr4init(chr, chrSize);
    // The two 4 KB windows start out on the first 8 KB of CHR in order.
    chr4setBank0(0);
    chr4setBank1(0x1000);
    kestro_log("Mapper 34 inited\n");
}
void m34initGet8(uint16_t a) {
    if (m34.hasPrgRAM && a >= 0x6000 && a < 0x8000) memInitMapperGetPointer(a, m34getRAM);
    prg32initGet8(a);
}
void m34initSet8(uint16_t a) {
    if (a >= 0x8000) {
        memInitMapperSetPointer(a, m34setParams8XXX);
        return;
    }
    if (a < 0x6000) return;
    // hasPrgRAM decides the set of handlers at binding time, so m34init must have run. The
    // registers are matched by full address and have no mirrors.
    if (m34.hasPrgRAM) {
        if (a == 0x7FFD) memInitMapperSetPointer(a, m34setParams7FFD_RAM);
        else if (a == 0x7FFE) memInitMapperSetPointer(a, m34setParams7FFE_RAM);
        else if (a == 0x7FFF) memInitMapperSetPointer(a, m34setParams7FFF_RAM);
        else memInitMapperSetPointer(a, m34setRAM);
    } else {
        if (a == 0x7FFD) memInitMapperSetPointer(a, m34setParams7FFD);
        else if (a == 0x7FFE) memInitMapperSetPointer(a, m34setParams7FFE);
        else if (a == 0x7FFF) memInitMapperSetPointer(a, m34setParams7FFF);
    }
}

// ---- board 156: sixteen-bit CHR bank numbers written byte by byte ----

uint8_t m156_usesPrgRAM;
// Both bytes are kept here because a write supplies only one and has to be merged with the other.
uint16_t m156_CHRBank[8];

static void (*const m156chrSet[8])(uint32_t) = {chr1setBank0, chr1setBank1, chr1setBank2, chr1setBank3,
                                                chr1setBank4, chr1setBank5, chr1setBank6, chr1setBank7};

// Replaces one byte of the bank number and moves the window at once, so between two byte writes it
// shows a mixed bank. With 0x0134 stored, a high byte of 2 gives 0x0234, offset 0x8D000.
static void m156setChr(int k, bool high, uint8_t v) {
    if (high)
        m156_CHRBank[k] = (uint16_t)((m156_CHRBank[k] & 0x00FF) | (v << 8));
    else
        m156_CHRBank[k] = (uint16_t)((m156_CHRBank[k] & 0xFF00) | v);
    m156chrSet[k]((uint32_t)m156_CHRBank[k] << 10);
}

#define M156_CHR(addr, k, high) \
    static void m156setParams##addr(uint16_t, uint8_t v) { m156setChr(k, high, v); }
// In the address, bit 2 marks the high byte and bit 3 adds 4 to the window: $C00E is the high byte
// of window 6.
M156_CHR(C000, 0, false)
M156_CHR(C001, 1, false)
M156_CHR(C002, 2, false)
M156_CHR(C003, 3, false)
M156_CHR(C004, 0, true)
M156_CHR(C005, 1, true)
M156_CHR(C006, 2, true)
M156_CHR(C007, 3, true)
M156_CHR(C008, 4, false)
M156_CHR(C009, 5, false)
M156_CHR(C00A, 6, false)
M156_CHR(C00B, 7, false)
M156_CHR(C00C, 4, true)
M156_CHR(C00D, 5, true)
M156_CHR(C00E, 6, true)
M156_CHR(C00F, 7, true)
#undef M156_CHR
static void m156setParamsC010(uint16_t, uint8_t v) { prg16setBank0((uint32_t)v << 14); }
static void m156setParamsC014(uint16_t, uint8_t v) { mirrorHV(v & 1); }

void m156init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    prg16setBank1(prgSize - 0x4000);
    m156_usesPrgRAM = ram && ramSize;
    if (m156_usesPrgRAM) prgRAM8init(ram);
    // Without this, the first one-byte write would merge with a bank number left from an earlier
    // run.
    memset(m156_CHRBank, 0, sizeof m156_CHRBank);
    chr1init(chr, chrSize);
    // This arrangement holds until the first write to $C014, which can only choose horizontal or
    // vertical.
    ppuSetNameTblSingleLower();
    kestro_log("Mapper 156 inited\n");
}
void m156initGet8(uint16_t a) {
    if (m156_usesPrgRAM) prgRAM8initGet8(a);
    prg16initGet8(a);
}
void m156initSet8(uint16_t a) {
    if (m156_usesPrgRAM) prgRAM8initSet8(a);
    static const memSet8Func regs[16] = {
        m156setParamsC000, m156setParamsC001, m156setParamsC002, m156setParamsC003,
        m156setParamsC004, m156setParamsC005, m156setParamsC006, m156setParamsC007,
        m156setParamsC008, m156setParamsC009, m156setParamsC00A, m156setParamsC00B,
        m156setParamsC00C, m156setParamsC00D, m156setParamsC00E, m156setParamsC00F};
    // The compares are exact, so these registers don't repeat elsewhere in the range.
    if (a >= 0xC000 && a <= 0xC00F) memInitMapperSetPointer(a, regs[a & 15]);
    if (a == 0xC010) memInitMapperSetPointer(a, m156setParamsC010);
    if (a == 0xC014) memInitMapperSetPointer(a, m156setParamsC014);
}

// ---- board 193: four registers in $6000-$7FFF ----

static void m193setParams6000(uint16_t, uint8_t v) {
    // One register moves 4 KB, as an even and odd pair of 2 KB banks. Value 0x0E is shifted to 7,
    // giving banks 6 and 7 at offsets 0x3000 and 0x3800.
    chr2setBank0((uint32_t)((v >> 1) & ~1) << 11);
    chr2setBank1((uint32_t)((v >> 1) | 1) << 11);
}
static void m193setParams6001(uint16_t, uint8_t v) { chr2setBank2((uint32_t)(v >> 1) << 11); }
static void m193setParams6002(uint16_t, uint8_t v) { chr2setBank3((uint32_t)(v >> 1) << 11); }
static void m193setParams6003(uint16_t, uint8_t v) { prg8setBank0((uint32_t)v << 13); }

void m193init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    // Windows 1 to 3 hold the last 24 KB and are not touched again; register 3 moves window 0
    // alone.
    prg8setBank1(prgSize - 0x6000);
    prg8setBank2(prgSize - 0x4000);
    prg8setBank3(prgSize - 0x2000);
    prg8setBank0(0);
    chr2init(chr, chrSize);
    ppuSetNameTblVertical();
    kestro_log("Mapper 193 inited\n");
}
void m193initSet8(uint16_t a) {
    static const memSet8Func regs[4] = {m193setParams6000, m193setParams6001, m193setParams6002, m193setParams6003};
    // The four registers repeat every four bytes through $6000-$7FFF.
    if ((a & 0xE000) == 0x6000) memInitMapperSetPointer(a, regs[a & 3]);
}

// ---- boards 137, 138, 139 and 141: an eight-register file at $4100/$4101 ----

struct m137Record {
    // m137initCommon clears the first eight bytes as a block, selected through simple, so the
    // order and size of these fields matter.
    uint8_t selected;
    uint8_t outer;
    uint8_t extra;
    uint8_t chr[4];
    uint8_t simple;
    uint8_t mirror;
    uint8_t variant;
};
static m137Record m137;

static void m137common_setParams4100(uint16_t, uint8_t v) { m137.selected = v & 7; }

// Second half of a two-step write: $4100 has chosen the register. PRG and mirroring act at once,
// while the CHR fields are only stored, and the board's own wrapper turns them into banks
// afterwards.
static void m137common_setParams4101(uint16_t, uint8_t v) {
    switch (m137.selected) {
    case 0: case 1: case 2: case 3: m137.chr[m137.selected] = v & 7; break;
    case 4: m137.outer = v & 7; break;
    case 5: prg32setBank0((uint32_t)(v & 7) << 15); break;
    case 6: m137.extra = v & 1; break;
    default:
        m137.simple = v & 1;
        m137.mirror = (v >> 1) & 3;
        // Simple mode forces the first arrangement whatever the mirror bits say. The variant
        // decides which one that is: horizontal for board 137, vertical for the other three. Value
        // 2 gives mirror 1, the opposite one.
        if (m137.simple || m137.mirror == 0)
            mirrorHV(m137.variant);
        else if (m137.mirror == 1)
            mirrorHV(!m137.variant);
        else if (m137.mirror == 2)
            ppuSetNameTblCustom(0, 0x400, 0x400, 0x400);
        else
            ppuSetNameTblSingleLower();
        break;
    }
}

static void m137setChrBankPtr() {
    const uint32_t o = m137.outer;
    uint32_t b[4];
    if (m137.simple) {
        b[0] = b[1] = b[2] = b[3] = m137.chr[0];
    } else {
        b[0] = m137.chr[0];
        // Each outer bit becomes bit 4 of one window: bit 0 for window 1, bit 1 for window 2, bit
        // 2 for window 3. Window 0 has none. With outer 5, extra 1 and chr[3] 2, window 3 gets 2 +
        // 8 + 16 = 26, offset 0x6800.
        b[1] = m137.chr[1] | ((o & 1) << 4);
        b[2] = m137.chr[2] | (((o >> 1) & 1) << 4);
        b[3] = m137.chr[3] | (m137.extra << 3) | (((o >> 2) & 1) << 4);
    }
    chr1setBank0(b[0] << 10);
    chr1setBank1(b[1] << 10);
    chr1setBank2(b[2] << 10);
    chr1setBank3(b[3] << 10);
}

static void setChr2(const uint32_t b[4]) {
    chr2setBank0(b[0] << 11);
    chr2setBank1(b[1] << 11);
    chr2setBank2(b[2] << 11);
    chr2setBank3(b[3] << 11);
}

// Here outer applies to all four 2 KB windows, in simple mode too: chr 5 with outer 2 gives bank
// 21, offset 0xA800.
static void m138setChrBankPtr() {
    const uint32_t o = (uint32_t)m137.outer << 3;
    uint32_t b[4];
    for (int k = 0; k < 4; k++) b[k] = (m137.simple ? m137.chr[0] : m137.chr[k]) | o;
    setChr2(b);
}

static void m139setChrBankPtr() {
    const uint32_t o = (uint32_t)m137.outer << 5;
    uint32_t b[4];
    // The window number fills the two low bits, so the windows differ even in simple mode. With
    // chr 3 and outer 1, window 2 gets 12 + 32 + 2 = 46.
    for (uint32_t k = 0; k < 4; k++) b[k] = (((m137.simple ? m137.chr[0] : m137.chr[k]) * 4u) | o | k) & 0xFF;
    setChr2(b);
}

static void m141setChrBankPtr() {
    const uint32_t o = (uint32_t)m137.outer << 4;
    uint32_t b[4];
    // Only the parity of the window is added, so in simple mode windows 0 and 2 match, as do 1 and
    // 3. With chr 3 and outer 1 the banks are 22 and 23.
    for (uint32_t k = 0; k < 4; k++) b[k] = ((m137.simple ? m137.chr[0] : m137.chr[k]) * 2u) | o | (k & 1);
    setChr2(b);
}

#define M137_DATA(n)                                              \
    static void m##n##setParams4101(uint16_t a, uint8_t v) {     \
        m137common_setParams4101(a, v);                           \
        m##n##setChrBankPtr();                                    \
    }
// The register has to be stored before the banks are worked out from it. The rebuild follows every
// data write, including those that changed only PRG or mirroring.
M137_DATA(137)
M137_DATA(138)
M137_DATA(139)
M137_DATA(141)
#undef M137_DATA

static void m137installPorts(uint16_t a, memSet8Func data) {
    // Only bits 15, 14, 8 and 0 are decoded, so the two ports repeat widely: $5F01 masks to $4101
    // and reaches the data port.
    if ((a & 0xC101) == 0x4100) memInitMapperSetPointer(a, m137common_setParams4100);
    else if ((a & 0xC101) == 0x4101) memInitMapperSetPointer(a, data);
}

static void m137initCommon(uint8_t* prg, uint32_t prgSize, uint8_t variant) {
    // Covers the fields up to simple; mirror and variant come after them and are set separately.
    memset(&m137, 0, 8);
    m137.mirror = 0;
    m137.variant = variant;
    prg32init(prg, prgSize);
}

void m137init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    m137initCommon(prg, prgSize, 1);
    chr1init(chr, chrSize);
    m137setChrBankPtr();
    // Windows 4 to 7 hold the last 4 KB of CHR for good, since m137setChrBankPtr sets only windows
    // 0 to 3.
    chr1setBank4(chrSize - 0x1000);
    chr1setBank5(chrSize - 0xC00);
    chr1setBank6(chrSize - 0x800);
    chr1setBank7(chrSize - 0x400);
    kestro_log("Mapper 137 inited\n");
}
void m138init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    m137initCommon(prg, prgSize, 0);
    chr2init(chr, chrSize);
    m138setChrBankPtr();
    kestro_log("Mapper 138 inited\n");
}
void m139init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    m137initCommon(prg, prgSize, 0);
    chr2init(chr, chrSize);
    m139setChrBankPtr();
    kestro_log("Mapper 139 inited\n");
}
void m141init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    m137initCommon(prg, prgSize, 0);
    chr2init(chr, chrSize);
    m141setChrBankPtr();
    kestro_log("Mapper 141 inited\n");
}
void m137initSet8(uint16_t a) { m137installPorts(a, m137setParams4101); }
void m138initSet8(uint16_t a) { m137installPorts(a, m138setParams4101); }
void m139initSet8(uint16_t a) { m137installPorts(a, m139setParams4101); }
void m141initSet8(uint16_t a) { m137installPorts(a, m141setParams4101); }

// ---- boards 162, 163 and 164 ----

struct m162Record {
    bool hasPrgRAM;
    // Built from two registers: bits 0 to 3 come from $5000 and bits 4 and 5 from $5200, each
    // write keeping the other's part.
    uint8_t prgBank;
    uint8_t prgLow;
    uint8_t prgMode;
    uint8_t ntRAM[2][0x400];
    uint8_t* nt[4];
    uint8_t chrRAM[0x2000];
    uint8_t* chrHalf[2];
    uint8_t autoSwitch;
    uint8_t spriteHigh;
    // Screen half of the latest name-table fetch, written by the picture reads and used by the CHR
    // reads.
    uint8_t half;
    uint8_t last[4];  // $5000, $5100, $5200, $5300
};
static m162Record m162;
static uint8_t m163[2];  // protection value, last byte written to $5101

static void m162SetPrg() {
    // prgLow counts only in mode 4: bank 2 with prgLow 1 gives bank 3 there, and stays 2 in the
    // other modes.
    uint32_t bank = m162.prgMode == 4 ? (uint32_t)(m162.prgBank | m162.prgLow) : m162.prgBank;
    prg32setBank0(bank << 15);
}

static void m162_setParams5000(uint16_t, uint8_t v) {
    m162.last[0] = v;
    // With bank 0x23, writing 0x85 keeps the 0x20, gives bank 0x25 and turns automatic CHR
    // switching on through bit 7.
    m162.prgBank = (uint8_t)((m162.prgBank & 0x30) | (v & 0x0F));
    m162.autoSwitch = (v >> 7) & 1;
    m162SetPrg();
}
static void m162_setParams5100(uint16_t, uint8_t v) {
    m162.last[1] = v;
    m162.prgLow = (v >> 1) & 1;
    m162SetPrg();
}
static void m162_setParams5200(uint16_t, uint8_t v) {
    m162.last[2] = v;
    m162.prgBank = (uint8_t)((m162.prgBank & 0x0F) | ((v & 3) << 4));
    m162.spriteHigh = (v >> 3) & 1;
    m162SetPrg();
}
static void m162_setParams5300(uint16_t, uint8_t v) {
    m162.last[3] = v;
    m162.prgMode = v & 7;
    m162SetPrg();
}
static void m163_setParams5101(uint16_t, uint8_t v) {
    // Toggles when a 0 follows a value with bit 0 set: writing 1, 0, 1, 0 flips the answer twice,
    // back to where it began.
    if (v == 0 && (m163[1] & 1)) m163[0] ^= 4;
    m163[1] = v;
}
static uint8_t m163_getSecurity5XXX(uint16_t) { return m163[0]; }
static uint8_t m164_getSecurity5XXX(uint16_t) { return m162.last[1] & 4; }

void m162_reset() {
    memset(m162.last, 0, sizeof m162.last);
    // Bank 3 is offset 0x18000, set directly below; mode 7 keeps prgLow out of it. CHR-RAM, name
    // tables and the automatic switch are left as they are.
    m162.prgBank = 3;
    m162.prgLow = 0;
    m162.prgMode = 7;
    prg32setBank0(0x18000);
}

void m163_reset() {
    m162_reset();
    m163[0] = 4;
    // Starting at 1 lets a first write of 0 already count as a toggle.
    m163[1] = 1;
}

void m162_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t*, uint32_t) {
    prg32init(prg, prgSize);
    m162.hasPrgRAM = ram && ramSize;
    if (m162.hasPrgRAM) prgRAM8init(ram);
    memset(m162.ntRAM, 0, sizeof m162.ntRAM);
    memset(m162.chrRAM, 0, sizeof m162.chrRAM);
    static const uint8_t vertical[4] = {0, 1, 0, 1}, horizontal[4] = {0, 0, 1, 1};
    // The tables give the memory page behind each of the four name tables. emuInitialNT 2 is
    // vertical, 1 horizontal, and anything else falls back to horizontal with a log message.
    const uint8_t* pages = horizontal;
    if (emuInitialNT == 2)
        pages = vertical;
    else if (emuInitialNT != 1)
        kestro_log("Unknown Initial Nametable, guessing horizontal\n");
    for (int k = 0; k < 4; k++) m162.nt[k] = m162.ntRAM[pages[k]];
    m162.half = 0;
    m162.autoSwitch = 0;
    m162.spriteHigh = 0;
    m162.chrHalf[0] = m162.chrRAM;
    m162.chrHalf[1] = m162.chrRAM + 0x1000;
    m162_reset();
    kestro_log("Mapper 162 inited\n");
}

void m163_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    m162_init(prg, prgSize, ram, ramSize, chr, chrSize);
    m163_reset();
    kestro_log("Mapper 163 protection regs inited\n");
}

void m162_initGet8(uint16_t a) {
    if (m162.hasPrgRAM) prgRAM8initGet8(a);
    prg32initGet8(a);
}
void m163_initGet8(uint16_t a) {
    if (a >= 0x5000 && a < 0x6000) memInitMapperGetPointer(a, m163_getSecurity5XXX);
    m162_initGet8(a);
}
void m164_initGet8(uint16_t a) {
    if (a >= 0x5000 && a < 0x6000) memInitMapperGetPointer(a, m164_getSecurity5XXX);
    m162_initGet8(a);
}

static const memSet8Func m162regs[4] = {m162_setParams5000, m162_setParams5100, m162_setParams5200,
                                        m162_setParams5300};

static void m162install(uint16_t a, bool swap98) {
    if (m162.hasPrgRAM) prgRAM8initSet8(a);
    if ((a & 0x7000) != 0x5000) return;
    unsigned sel = (a >> 8) & 3;
    // Exchanges address bits 8 and 9 for board 164, so $5100 reaches the $5200 handler and the
    // reverse; $5000 and $5300 stay. The value m164_getSecurity5XXX returns therefore comes from a
    // write to $5200.
    if (swap98) sel = ((sel & 1) << 1) | (sel >> 1);
    memInitMapperSetPointer(a, m162regs[sel]);
}
void m162_initSet8(uint16_t a) { m162install(a, false); }
void m164_initSet8(uint16_t a) { m162install(a, true); }
void m163_initSet8(uint16_t a) {
    m162install(a, false);
    // Must follow m162install, which has just bound this address to the $5100 handler.
    if (a == 0x5101) memInitMapperSetPointer(a, m163_setParams5101);
}

#define M162_NT(k)                                                                   \
    static uint8_t m162_VRAMGetBank##k##_NT(uint16_t a) {                            \
        m162.half = (a >> 9) & 1;                                                    \
        return m162.nt[k][a & 0x3FF];                                                \
    }                                                                                \
    static uint8_t m162_VRAMGetBank##k##_AT(uint16_t a) { return m162.nt[k][a & 0x3FF]; } \
    static void m162_VRAMSetBank##k(uint16_t a, uint8_t v) { m162.nt[k][a & 0x3FF] = v; }
// Bit 9 splits the page after 512 bytes, or 16 tile rows, so a fetch at $2200 sets half to 1.
// Attribute reads leave half alone: their offsets, from 0x3C0, have bit 9 set and would report the
// lower half.
M162_NT(0)
M162_NT(1)
M162_NT(2)
M162_NT(3)
#undef M162_NT
static const memGet8Func m162ntGet[4] = {m162_VRAMGetBank0_NT, m162_VRAMGetBank1_NT, m162_VRAMGetBank2_NT,
                                         m162_VRAMGetBank3_NT};
static const memGet8Func m162atGet[4] = {m162_VRAMGetBank0_AT, m162_VRAMGetBank1_AT, m162_VRAMGetBank2_AT,
                                         m162_VRAMGetBank3_AT};
static const memSet8Func m162ntSet[4] = {m162_VRAMSetBank0, m162_VRAMSetBank1, m162_VRAMSetBank2,
                                         m162_VRAMSetBank3};

static uint8_t m162_CHRGetBank0(uint16_t a) {
    const uint8_t* p;
    // With automatic switching on, both pattern tables read the same 4 KB, chosen by the screen
    // half, or the upper 4 KB when spriteHigh is set and mapperChrMode is 1. With it off, each
    // table reads its own half.
    if (!m162.autoSwitch) p = m162.chrHalf[0];
    else if (mapperChrMode == 1 && m162.spriteHigh) p = m162.chrHalf[1];
    else p = m162.chrHalf[m162.half];
    return p[a & 0xFFF];
}
static uint8_t m162_CHRGetBank1(uint16_t a) {
    const uint8_t* p;
    if (!m162.autoSwitch || (mapperChrMode == 1 && m162.spriteHigh)) p = m162.chrHalf[1];
    else p = m162.chrHalf[m162.half];
    return p[a & 0xFFF];
}
// Writes ignore the automatic switch, so the CPU can fill either half whichever one is on show.
static void m162_CHRSetBank0(uint16_t a, uint8_t v) { m162.chrHalf[0][a & 0xFFF] = v; }
static void m162_CHRSetBank1(uint16_t a, uint8_t v) { m162.chrHalf[1][a & 0xFFF] = v; }

void m162_initPPUGet8(uint16_t a) {
    if (a < 0x1000) memInitMapperPPUGetPointer(a, m162_CHRGetBank0);
    else if (a < 0x2000) memInitMapperPPUGetPointer(a, m162_CHRGetBank1);
    else if (a < 0x3F00) {
        int k = (a >> 10) & 3;
        // Tile and attribute cells need separate handlers, because only tile reads may update
        // half.
        memInitMapperPPUGetPointer(a, (a & 0x3FF) < 0x3C0 ? m162ntGet[k] : m162atGet[k]);
    }
}
void m162_initPPUSet8(uint16_t a) {
    if (a < 0x1000) memInitMapperPPUSetPointer(a, m162_CHRSetBank0);
    else if (a < 0x2000) memInitMapperPPUSetPointer(a, m162_CHRSetBank1);
    else if (a < 0x3F00) memInitMapperPPUSetPointer(a, m162ntSet[(a >> 10) & 3]);
}
