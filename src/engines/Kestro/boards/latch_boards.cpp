// Latch and CHR-RAM boards: 13 and 30 (banked CHR-RAM of their own), 28 (a
// multicart that imitates simple boards), the multicart latches 15, 225, 228
// and 237, and 77 (2 KB CHR-ROM with CHR-RAM behind it).
#include <cstdio>
#include <cstring>
#include <vector>

#include "boards/banking.h"
#include "kestro_log.h"
#include "boards/small_boards.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

// Callers pass a masked register bit such as v & 0x40; the conversion to bool makes any nonzero
// result select horizontal.
static void mirrorHV(bool horizontal) {
    if (horizontal)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

// Handles one CPU address per call, with both lo and hi inside the range. An address outside it
// keeps whatever handler it already had.
static void installIn(uint16_t a, uint32_t lo, uint32_t hi, memSet8Func f) {
    if (a >= lo && a <= hi) memInitMapperSetPointer(a, f);
}

// ---- board 13: 32 KB PRG, 16 KB CHR-RAM with a switchable upper page ----

struct m13Record {
    uint8_t* prg;
    uint32_t pageOffset;
    uint8_t chrRAM[0x4000];
    // The 4 KB page seen at PPU $1000-$1FFF. It may be page 0, and then both pattern halves share
    // the same bytes.
    uint8_t* upper;
};
static m13Record m13;
// Has to live as long as the handlers do, because m13.prg can point into it once m13init has run.
static std::vector<uint8_t> m13prgCopy;

// A PRG-ROM smaller than 32 KB (or of an odd size) is read through a copy
// mirrored to 32 KB, so $8000-$FFFF always stays inside the image.
static uint8_t m13getROM(uint16_t a) { return m13.prg[a & 0x7FFF]; }
// The two low data bits pick the page, whatever address is written. Writing 2 gives offset 0x2000,
// so PPU $1004 reaches chrRAM[0x2004] while $0004 stays at chrRAM[0x0004].
static void m13setParams(uint16_t, uint8_t v) {
    m13.pageOffset = (uint32_t)(v & 3) << 12;
    m13.upper = m13.chrRAM + m13.pageOffset;
}
static uint8_t m13chrGetRAM0XXX(uint16_t a) { return m13.chrRAM[a & 0xFFF]; }
static void m13chrSetRAM0XXX(uint16_t a, uint8_t v) { m13.chrRAM[a & 0xFFF] = v; }
static uint8_t m13chrGetRAM1XXX(uint16_t a) { return m13.upper[a & 0xFFF]; }
static void m13chrSetRAM1XXX(uint16_t a, uint8_t v) { m13.upper[a & 0xFFF] = v; }

void m13init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t*, uint32_t) {
    // A full-size image is used in place, so the caller's buffer must stay alive while the board
    // runs. Anything past the first 32 KB is out of reach, since m13getROM masks the address with
    // 0x7FFF.
    m13.prg = prgSize >= 0x8000 ? prg : bankMirroredImage(m13prgCopy, prg, prgSize, 0x8000);
    m13.pageOffset = 0;
    m13.upper = m13.chrRAM;
    // Unlike boards 30 and 28, this board starts each load with cleared CHR-RAM.
    memset(m13.chrRAM, 0, sizeof m13.chrRAM);
    kestro_log("Mapper 13 inited\n");
}
void m13initGet8(uint16_t a) {
    if (a & 0x8000) memInitMapperGetPointer(a, m13getROM);
}
void m13initSet8(uint16_t a) {
    if (a & 0x8000) memInitMapperSetPointer(a, m13setParams);
}
void m13initPPUGet8(uint16_t a) {
    if (a < 0x1000) memInitMapperPPUGetPointer(a, m13chrGetRAM0XXX);
    else if (a < 0x2000) memInitMapperPPUGetPointer(a, m13chrGetRAM1XXX);
}
void m13initPPUSet8(uint16_t a) {
    if (a < 0x1000) memInitMapperPPUSetPointer(a, m13chrSetRAM0XXX);
    else if (a < 0x2000) memInitMapperPPUSetPointer(a, m13chrSetRAM1XXX);
}

// ---- board 30: 16 KB PRG banks, 32 KB CHR-RAM in 8 KB banks ----

struct m30Record {
    uint8_t chrRAM[0x8000];
    uint8_t* chr;
};
static m30Record m30;  // kept across loads, as the cartridge's RAM would be

// One write sets both banks: bits 0-4 the 16 KB PRG bank at the lower window, bits 5-6 the 8 KB
// CHR-RAM bank. For example, 0x45 gives PRG offset 5 << 14 = 0x14000 and CHR offset 2 << 13 =
// 0x4000.
static void m30setParamsNoFlash(uint16_t, uint8_t v) {
    prg16setBank0((uint32_t)(v & 0x1F) << 14);
    m30.chr = m30.chrRAM + ((uint32_t)((v >> 5) & 3) << 13);
}
static uint8_t m30ChrGetRAM(uint16_t a) { return m30.chr[a & 0x1FFF]; }
static void m30ChrSetRAM(uint16_t a, uint8_t v) { m30.chr[a & 0x1FFF] = v; }

void m30init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t*, uint32_t) {
    prg16init(prg, prgSize);
    // The last 16 KB stays in the upper window, as the latch handler moves bank 0 alone.
    prg16setBank1(prgSize - 0x4000);
    kestro_log("Mapper 30 not flashable\n");
    // The RAM contents survive a load but the view returns to the first 8 KB. The PPU handlers
    // dereference this pointer without a check, so it must be set before they run.
    m30.chr = m30.chrRAM;
    kestro_log("Mapper 30 inited\n");
}
void m30initSet8(uint16_t a) {
    if (a & 0x8000) memInitMapperSetPointer(a, m30setParamsNoFlash);
}
void m30initPPUGet8(uint16_t a) {
    if (a < 0x2000) memInitMapperPPUGetPointer(a, m30ChrGetRAM);
}
void m30initPPUSet8(uint16_t a) {
    if (a < 0x2000) memInitMapperPPUSetPointer(a, m30ChrSetRAM);
}

// ---- board 28 ----

struct m28Record {
    uint8_t chrRAM[0x8000];
    uint8_t* chr;
    uint8_t prgMode;
    // Says which bits of the 16 KB bank number come from inner; the remaining bits come from
    // outer. It holds 0 after init, then 1, 3, 7 or 15 once register 2 has been written.
    uint16_t sizeMask;
    uint8_t inner;
    // Counted in 16 KB banks and always even, because the register value is doubled when stored.
    uint16_t outer;
    // Index of the register that the next write to $8000-$FFFF goes to, 0 to 3.
    uint8_t reg;
    uint8_t mirror;
    bool hasPrgRAM;
};
static m28Record m28;  // CHR-RAM kept across loads

// Rebuilds both 16 KB windows from the stored registers, so it has to follow any change to
// prgMode, sizeMask, inner or outer. Bits under sizeMask come from the inner bank and the rest
// from the outer bank, which keeps a game inside its own slice of the multicart.
static void m28SetPrgROMBankPtr() {
    uint32_t lo, hi;
    const uint32_t mask = m28.sizeMask, outer = m28.outer;
    switch (m28.prgMode) {
    case 0:
    case 1: {
        // In 32 KB mode inner counts 32 KB units, hence the doubling. With outer 16, sizeMask 3
        // and inner 5, 10 & 3 is 2, so b is 18 and the windows show banks 18 and 19.
        uint32_t b = (outer & ~mask) | ((uint8_t)(m28.inner * 2) & mask);
        lo = b & ~1u;
        hi = b | 1;
        break;
    }
    // The lower window is fixed to the first bank of the outer pair and the upper one switches.
    // With outer 16, sizeMask 3 and inner 2, the banks are 16 and 18.
    case 2:
        lo = outer & ~1u;
        hi = (outer & ~mask) | (m28.inner & mask);
        break;
    // The reverse arrangement: the lower window switches and the upper one is fixed to the second
    // bank of the outer pair. The same values, outer 16, sizeMask 3 and inner 2, give banks 18 and
    // 17.
    default:
        lo = (outer & ~mask) | (m28.inner & mask);
        hi = outer | 1;
        break;
    }
    prg16setBank0((lo & 0x1FF) << 14);
    prg16setBank1(hi << 14);
}

static void m28applyMirror() {
    switch (m28.mirror) {
    case 0: ppuSetNameTblSingleLower(); break;
    case 1: ppuSetNameTblSingleUpper(); break;
    case 2: ppuSetNameTblVertical(); break;
    default: ppuSetNameTblHorizontal(); break;
    }
}

// Packs data bits 7 and 0 into an index from 0 to 3: 0x00 gives 0, 0x01 gives 1, 0x80 gives 2 and
// 0x81 gives 3.
static void m28setParams5XXX(uint16_t, uint8_t v) { m28.reg = (uint8_t)(((v >> 7) & 1) * 2 + (v & 1)); }

static void m28setParams8XXX(uint16_t, uint8_t v) {
    // While one-screen mirroring is active, bit 4 of a write to register 0 or 1 also picks the
    // screen. In vertical or horizontal mode that bit is ignored, so a bank write cannot disturb
    // the mirroring; leaving those modes takes a write to register 2.
    if (m28.mirror < 2 && m28.reg < 2) {
        m28.mirror = (v >> 4) & 1;
        m28applyMirror();
    }
    switch (m28.reg) {
    case 0:
        m28.chr = m28.chrRAM + ((uint32_t)(v & 3) << 13);
        break;
    case 1:
        m28.inner = v & 0x0F;
        m28SetPrgROMBankPtr();
        break;
    case 2:
        m28.mirror = v & 3;
        m28applyMirror();
        m28.prgMode = (v >> 2) & 3;
        // The two size bits give masks of 1, 3, 7 or 15, that is, slices of 2, 4, 8 or 16 banks of
        // 16 KB (32 KB to 256 KB).
        m28.sizeMask = (uint16_t)((2u << ((v >> 4) & 3)) - 1);
        m28SetPrgROMBankPtr();
        break;
    default:
        m28.outer = (uint16_t)(v * 2);
        m28SetPrgROMBankPtr();
        break;
    }
}

static uint8_t m28ChrGetRAM(uint16_t a) { return m28.chr[a & 0x1FFF]; }
static void m28ChrSetRAM(uint16_t a, uint8_t v) { m28.chr[a & 0x1FFF] = v; }

void m28init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t*, uint32_t) {
    // Recorded here because the CPU installers below consult it; they must run after init, or they
    // would act on the previous cartridge's answer.
    m28.hasPrgRAM = ram && ramSize;
    if (m28.hasPrgRAM) prgRAM8init(ram);
    prg16init(prg, prgSize);
    m28.prgMode = 0;
    m28.sizeMask = 0;
    m28.inner = 0;
    m28.outer = 0;
    prg16setBank1(prgSize - 0x4000);
    prg16setBank0(0);
    m28.chr = m28.chrRAM;
    m28.reg = 0;
    m28.mirror = 0;
    kestro_log("Mapper 28 inited\n");
}
void m28initGet8(uint16_t a) {
    if (m28.hasPrgRAM) prgRAM8initGet8(a);
    prg16initGet8(a);
}
void m28initSet8(uint16_t a) {
    if (m28.hasPrgRAM) prgRAM8initSet8(a);
    installIn(a, 0x5000, 0x5FFF, m28setParams5XXX);
    installIn(a, 0x8000, 0xFFFF, m28setParams8XXX);
}
void m28initPPUGet8(uint16_t a) {
    if (a < 0x2000) memInitMapperPPUGetPointer(a, m28ChrGetRAM);
}
void m28initPPUSet8(uint16_t a) {
    if (a < 0x2000) memInitMapperPPUSetPointer(a, m28ChrSetRAM);
}

// ---- board 15 ----

struct m15Record {
    bool hasPrgRAM;
    uint32_t bank;
    // Either 0 or 0x2000; it picks the 8 KB half of a 16 KB bank and matters in mode 2 alone.
    uint32_t half;
    uint8_t mode;
};
static m15Record m15;

// Fills the four 8 KB windows from byte offsets. bank is a multiple of 0x4000, so OR-ing in bank
// bits or half never disturbs an offset inside the bank.
static void m15SetPrgROMBankPtr() {
    const uint32_t b = m15.bank;
    switch (m15.mode) {
    case 0:
        prg8setBank0(b);
        prg8setBank1(b + 0x2000);
        // Forces the odd 16 KB bank into the upper half. Bank 6 shows 6 then 7 as a plain 32 KB
        // block, while bank 7 shows itself twice.
        prg8setBank2(b | 0x4000);
        prg8setBank3((b | 0x4000) + 0x2000);
        break;
    case 1:
        prg8setBank0(b);
        prg8setBank1(b + 0x2000);
        // 0x1C000 sets the low three bits of the 16 KB bank number, which fixes the upper half to
        // the last bank of the current 128 KB. Bank 10 (0x28000) therefore pairs with bank 15
        // (0x3C000).
        prg8setBank2(b | 0x1C000);
        prg8setBank3((b | 0x1C000) + 0x2000);
        break;
    case 2:
        // The same 8 KB appears in all four windows.
        prg8setBank0(b | m15.half);
        prg8setBank1(b | m15.half);
        prg8setBank2(b | m15.half);
        prg8setBank3(b | m15.half);
        break;
    default:
        prg8setBank0(b);
        prg8setBank1(b + 0x2000);
        prg8setBank2(b);
        prg8setBank3(b + 0x2000);
        break;
    }
}

// The mode comes from the address and the rest from the data. Writing 0xC5 to $8002 gives mode 2,
// bank 0x14000, half 0x2000 and horizontal mirroring, so each window shows offset 0x16000.
static void m15setParams(uint16_t a, uint8_t v) {
    m15.mode = a & 3;
    m15.bank = (uint32_t)(v & 0x3F) << 14;
    m15.half = (uint32_t)((v >> 7) & 1) << 13;
    m15SetPrgROMBankPtr();
    mirrorHV(v & 0x40);
}

void m15reset() {
    m15.mode = 0;
    m15.bank = 0;
    m15.half = 0;
    m15SetPrgROMBankPtr();
    ppuSetNameTblVertical();
}

void m15init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t*, uint32_t) {
    prg8init(prg, prgSize);
    m15.hasPrgRAM = ram && ramSize;
    if (m15.hasPrgRAM) prgRAM8init(ram);
    m15.mode = 0;
    m15.bank = 0;
    m15.half = 0;
    m15SetPrgROMBankPtr();
    chr8init(nullptr, 0);
    kestro_log("Mapper 15 inited\n");
}
void m15initGet8(uint16_t a) {
    if (m15.hasPrgRAM) prgRAM8initGet8(a);
    prg8initGet8(a);
}
void m15initSet8(uint16_t a) {
    if (m15.hasPrgRAM) prgRAM8initSet8(a);
    if (a & 0x8000) memInitMapperSetPointer(a, m15setParams);
}

// ---- boards 225 and 228: address latches with four 4-bit RAM cells ----

uint8_t m225_regRAM[4];
uint8_t m228_regRAM[4];
static uint32_t m228_prgROMsize;
static uint32_t m228_prgROMand;

static uint8_t m225getRAM(uint16_t a) { return m225_regRAM[a & 3]; }
static void m225setRAM(uint16_t a, uint8_t v) { m225_regRAM[a & 3] = v & 0x0F; }
static uint8_t m228getRAM(uint16_t a) { return m228_regRAM[a & 3]; }
static void m228setRAM(uint16_t a, uint8_t v) { m228_regRAM[a & 3] = v & 0x0F; }

// The bank numbers are in the address; the data byte is ignored. Bit 14 adds 64 to both the PRG
// and the CHR number. A write to $D0C5 gives p = 64 + 3 = 67 and k = 64 + 5 = 69, and bit 12 puts
// bank 67 in both windows. At $C0C5 bit 12 is clear, so the windows show the pair 66 and 67.
static void m225setParams(uint16_t a, uint8_t) {
    uint32_t h = (a >> 14) & 1;
    uint32_t p = h * 64 + ((a >> 6) & 63);
    uint32_t k = h * 64 + (a & 63);
    if (a & 0x1000) {
        prg16setBank0(p << 14);
        prg16setBank1(p << 14);
    } else {
        prg16setBank0((p & ~1u) << 14);
        prg16setBank1((p | 1) << 14);
    }
    chr8setBank0(k << 13);
    mirrorHV(a & 0x2000);
}

void m225reset() {
    prg16setBank0(0);
    prg16setBank1(0x4000);
    chr8setBank0(0);
    ppuSetNameTblVertical();
}

void m225init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    prg16setBank0(0);
    prg16setBank1(0x4000);
    ppuSetNameTblVertical();
    chr8init(chr, chrSize);
    chr8setBank0(0);
    memset(m225_regRAM, 0, sizeof m225_regRAM);
    kestro_log("Mapper 225 inited\n");
}
void m225initGet8(uint16_t a) {
    // The four cells repeat through the whole range, as the handler looks at the two low address
    // bits alone.
    if (a >= 0x5800 && a < 0x6000) memInitMapperGetPointer(a, m225getRAM);
    prg16initGet8(a);
}
void m225initSet8(uint16_t a) {
    if (a >= 0x5800 && a < 0x6000) memInitMapperSetPointer(a, m225setRAM);
    else if (a & 0x8000) memInitMapperSetPointer(a, m225setParams);
}

static void m228setParams(uint16_t a, uint8_t v) {
    uint32_t chip = (a >> 11) & 3;
    // Turns the chip number into the start of a 512 KB block: 1 selects the second block, 3 the
    // third, and the others the first. A start beyond the end of the image falls back to the first
    // block.
    uint32_t base = chip == 1 ? 0x80000u : chip == 3 ? 0x100000u : 0;
    if (base >= m228_prgROMsize) base = 0;
    uint32_t bank = (a >> 6) & 31;
    if (a & 0x20) {
        uint32_t off = base + ((bank << 14) & m228_prgROMand);
        prg16setBank0(off);
        prg16setBank1(off);
    } else {
        // 0x3F8000 drops bit 14, which rounds down to an even bank. With $9940 on a 1.5 MB image,
        // chip 3 and bank 5 give 0x110000 here and 0x114000 for the upper window; $9960 has bit 5
        // set and shows 0x114000 in both.
        prg16setBank0(base + ((bank << 14) & m228_prgROMand & 0x3F8000));
        prg16setBank1(base + (((bank | 1) << 14) & m228_prgROMand));
    }
    // The address supplies the upper four bits of the 8 KB CHR bank and the data the lower two: an
    // address nibble of 3 with data 2 selects bank 14.
    chr8setBank0((uint32_t)((a & 15) * 4 + (v & 3)) << 13);
    mirrorHV(a & 0x2000);
}

void m228init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    prg16setBank0(0);
    prg16setBank1(0x4000);
    m228_prgROMsize = prgSize;
    // Caps the bank offset at one 512 KB chip, so that the chip base can be added without spilling
    // into the next block.
    m228_prgROMand = prgSize < 0x80000 ? mapperGetAndValue(prgSize) : 0x7FFFF;
    chr8init(chr, chrSize);
    memset(m228_regRAM, 0, sizeof m228_regRAM);
    kestro_log("Mapper 228 inited\n");
}
void m228initGet8(uint16_t a) {
    if (a >= 0x4020 && a < 0x6000) memInitMapperGetPointer(a, m228getRAM);
    prg16initGet8(a);
}
void m228initSet8(uint16_t a) {
    if (a >= 0x4200 && a < 0x6000) memInitMapperSetPointer(a, m228setRAM);
    else if (a & 0x8000) memInitMapperSetPointer(a, m228setParams);
}

// ---- board 237: lockable latch, forced address bit 1 on PRG reads ----

struct m237Record {
    uint8_t* prg;
    uint32_t mask;
    uint8_t* win0;
    uint8_t* win1;
    // Either 0 or 2. It is OR-ed into the read address, so with 2 a read of $8000 returns the byte
    // at $8002.
    uint16_t orValue;
    uint8_t bank;
    // Once set, it freezes the outer bank bits, orValue and mirroring until m237reset or a new
    // load.
    bool lock;
};
static m237Record m237;
static std::vector<uint8_t> m237prgCopy;

static uint8_t m237GetROM0(uint16_t a) { return m237.win0[(a | m237.orValue) & 0x3FFF]; }
static uint8_t m237GetROM1(uint16_t a) { return m237.win1[(a | m237.orValue) & 0x3FFF]; }

static void m237setWindows(uint32_t b0, uint32_t b1) {
    m237.win0 = m237.prg + ((b0 << 14) & m237.mask);
    m237.win1 = m237.prg + ((b1 << 14) & m237.mask);
}

static void m237setParams(uint16_t a, uint8_t v) {
    // The three low bank bits and the window mode stay writable under the lock. After $8006 with
    // 0x0D, bank is 32 + 8 + 5 = 45, the windows show 45 and 47, and the lock is set. A later 0x02
    // changes bank to 42 and the windows to 42 and 47.
    m237.bank = (uint8_t)((m237.bank & ~7) | (v & 7));
    if (!m237.lock) {
        m237.bank = (uint8_t)((m237.bank & 7) | (((a >> 2) & 1) << 5) | (v & 0x18));
        m237.orValue = (uint16_t)((a & 1) * 2);
        m237.lock = (a & 2) != 0;
        mirrorHV(v & 0x20);
    }
    const uint32_t b = m237.bank;
    switch (v >> 6) {
    case 0: m237setWindows(b, b | 7); break;
    case 1: m237setWindows(b & ~1u, b | 7); break;
    case 2: m237setWindows(b, b); break;
    default: m237setWindows(b & ~1u, b | 1); break;
    }
}

void m237reset() {
    m237.orValue = 0;
    m237.bank = 0;
    m237.lock = false;
    m237setWindows(0, 7);
}

void m237init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    // The own windows read through a copy mirrored to a power of two, so a
    // masked bank never reaches past an odd-sized or short image.
    m237.prg = bankMirroredImage(m237prgCopy, prg, prgSize, 0x4000);
    m237.mask = mapperGetAndValue(prgSize);
    // Must follow the assignments to prg and mask, because the reset computes the window pointers
    // from them.
    m237reset();
    chr8init(chr, chrSize);
    kestro_log("Mapper 237 inited\n");
}
void m237initGet8(uint16_t a) {
    if (a >= 0xC000) memInitMapperGetPointer(a, m237GetROM1);
    else if (a >= 0x8000) memInitMapperGetPointer(a, m237GetROM0);
}
void m237initSet8(uint16_t a) {
    if (a & 0x8000) memInitMapperSetPointer(a, m237setParams);
}

// ---- board 77 ----

static void m77setParams8000(uint16_t, uint8_t v) {
    chr2setBank0((uint32_t)(v >> 4) << 11);
    prg32setBank0((uint32_t)(v & 0x0F) << 15);
}

void m77init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg32init(prg, prgSize);
    chr2init(chr, chrSize);
    // Called without CHR data to back the rest of pattern space with RAM; the chr2 helpers hold
    // the ROM separately.
    chr8init(nullptr, 0);
    kestro_log("Mapper 77 inited\n");
}
void m77initSet8(uint16_t a) {
    if (a & 0x8000) memInitMapperSetPointer(a, m77setParams8000);
}
// The split at $800 has to match the one in m77initPPUSet8, so that reads and writes of an address
// go to the same memory.
void m77initPPUGet8(uint16_t a) {
    if (a < 0x800) chr2initPPUGet8(a);
    else chr8initPPUGet8(a);
}
void m77initPPUSet8(uint16_t a) {
    if (a < 0x800) chr2initPPUSet8(a);
    else chr8initPPUSet8(a);
}
