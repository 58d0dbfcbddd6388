/*
 * Emulates five Konami cartridge boards by turning CPU writes at $8000 and above into bank
 * switches, mirroring changes, timer settings and sound register writes. A board's init routine
 * sets up banks and clears its state; it must run before the per-address routines, which on boards
 * with PRG RAM read a flag it stores. Those routines take one CPU address, work out its register
 * number and install the matching handler, so no decoding is left when a game writes. Handlers
 * update the global records and remap at once. The VRC3 timer and the shared VRC timer both signal
 * through bit 0 of interrupt.
 */
#include "boards/vrc.h"
#include "kestro_log.h"

#include <cstdio>
#include <vector>

#include "boards/banking.h"
#include "boards/vrc_irq.h"
#include "cpu.h"
#include "expansion.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

// Five-bit numbers of 4 KB banks. Bit 4 comes from the $9000 register and bits 0-3 from $E000 or
// $F000, so each handler keeps the part it does not own. With bit 4 set and a low nibble of 5 the
// bank is $15, at offset $15000.
uint32_t vrc1_curCHRBank0, vrc1_curCHRBank1;
vrc2_4Record vrc2_4;
vrc3Record vrc3;
vrc6Record vrc6;
uint8_t vrc7_usesPrgRAM;

namespace {

// Mirroring registers leave four-screen cartridges alone.
void vrcMirror(uint8_t m) {
    if (ppu4Screen) return;
    switch (m & 3) {
    case 0: ppuSetNameTblVertical(); break;
    case 1: ppuSetNameTblHorizontal(); break;
    case 2: ppuSetNameTblSingleLower(); break;
    default: ppuSetNameTblSingleUpper(); break;
    }
}

typedef void (*setBankFn)(uint32_t);
// Indexed by 1 KB slot, so that code holding a slot number can reach the eight separate bank
// functions.
const setBankFn chr1Set[8] = {chr1setBank0, chr1setBank1, chr1setBank2, chr1setBank3,
                              chr1setBank4, chr1setBank5, chr1setBank6, chr1setBank7};

}  // namespace

// ---- VRC1 ------------------------------------------------------------------

static void vrc1setParams8000(uint16_t, uint8_t v) { prg8setBank0((v & 0x0F) * 0x2000u); }
static void vrc1setParamsA000(uint16_t, uint8_t v) { prg8setBank1((v & 0x0F) * 0x2000u); }
static void vrc1setParamsC000(uint16_t, uint8_t v) { prg8setBank2((v & 0x0F) * 0x2000u); }
// One write carries mirroring and the top bit of both CHR banks, so both slots are remapped each
// time. The four-screen test guards only the mirroring, because the bank bits must still take
// effect.
static void vrc1setParams9000(uint16_t, uint8_t v) {
    if (!ppu4Screen) {
        if (v & 1)
            ppuSetNameTblHorizontal();
        else
            ppuSetNameTblVertical();
    }
    vrc1_curCHRBank0 = (vrc1_curCHRBank0 & 0x0F) | ((v & 2) ? 0x10 : 0);
    vrc1_curCHRBank1 = (vrc1_curCHRBank1 & 0x0F) | ((v & 4) ? 0x10 : 0);
    chr4setBank0(vrc1_curCHRBank0 * 0x1000u);
    chr4setBank1(vrc1_curCHRBank1 * 0x1000u);
}
static void vrc1setParamsE000(uint16_t, uint8_t v) {
    vrc1_curCHRBank0 = (vrc1_curCHRBank0 & 0x10) | (v & 0x0F);
    chr4setBank0(vrc1_curCHRBank0 * 0x1000u);
}
static void vrc1setParamsF000(uint16_t, uint8_t v) {
    vrc1_curCHRBank1 = (vrc1_curCHRBank1 & 0x10) | (v & 0x0F);
    chr4setBank1(vrc1_curCHRBank1 * 0x1000u);
}

void vrc1init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    // The last 8 KB stays in slot 3, which no VRC1 handler touches. prgSize must be at least
    // $2000, or the unsigned subtraction wraps.
    prg8setBank3(prgSize - 0x2000);
    chr4init(chrSize ? chr : nullptr, chrSize);
    vrc1_curCHRBank0 = vrc1_curCHRBank1 = 0;
    kestro_log("VRC1 inited\n");
}

// Only the top four address bits count, so a register repeats through its whole 4 KB block.
// Addresses in $B000-$BFFF, in $D000-$DFFF and below $8000 get no handler here.
void vrc1initSet8(uint16_t address) {
    switch (address & 0xF000) {
    case 0x8000: memInitMapperSetPointer(address, vrc1setParams8000); break;
    case 0x9000: memInitMapperSetPointer(address, vrc1setParams9000); break;
    case 0xA000: memInitMapperSetPointer(address, vrc1setParamsA000); break;
    case 0xC000: memInitMapperSetPointer(address, vrc1setParamsC000); break;
    case 0xE000: memInitMapperSetPointer(address, vrc1setParamsE000); break;
    case 0xF000: memInitMapperSetPointer(address, vrc1setParamsF000); break;
    default: break;
    }
}

// ---- VRC2 / VRC4 -----------------------------------------------------------

static void vrc2_4_applyPrg() {
    // The swap makes the switchable bank and the second-last bank trade places between slots 0 and
    // 2. Both slots are set every time, so the result is the same whether the bank or the mode was
    // written first.
    if (vrc2_4.swapMode) {
        prg8setBank0(vrc2_4.secondLast);
        prg8setBank2(vrc2_4.prgReg0);
    } else {
        prg8setBank0(vrc2_4.prgReg0);
        prg8setBank2(vrc2_4.secondLast);
    }
}

static void vrc2_4_setParams8XXX(uint16_t, uint8_t v) {
    // Stored as a byte offset, not a bank number: a write of 5 becomes $A000.
    vrc2_4.prgReg0 = (v & 0x1Fu) * 0x2000u;
    vrc2_4_applyPrg();
}
static void vrc2_4_setParams9XX0(uint16_t, uint8_t v) { vrcMirror(v); }
static void vrc2_4_setParams9XX2(uint16_t, uint8_t v) {
    vrc2_4.swapMode = (v >> 1) & 1;
    vrc2_4_applyPrg();
}
static void vrc2_4_setParamsAXXX(uint16_t, uint8_t v) {
    vrc2_4.prgReg1 = (v & 0x1Fu) * 0x2000u;
    prg8setBank1(vrc2_4.prgReg1);
}
// Board 22 looks at bit 0 alone. vrcMirror would also read bit 1 and could pick a single-screen
// layout.
static void m22_setParams9XX0(uint16_t, uint8_t v) {
    if (ppu4Screen) return;
    if (v & 1)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}
static void m23_setParams9XX0(uint16_t, uint8_t v) {
    // $FF is caught before vrcMirror, which would see only its low two bits, 3, and pick the upper
    // single screen.
    if (v == 0xFF) {
        if (!ppu4Screen) ppuSetNameTblHorizontal();
    } else {
        vrcMirror(v);
    }
}

// CHR register k, low (bits 0-3) or high (bits 4-8) write; the board-22
// variant drops the register's lowest bit when mapping.
template <int K, bool High, bool Half>
static void vrc2_4_setChr(uint16_t, uint8_t v) {
    // The register keeps all nine bits and is halved only while mapping, so a later write to one
    // part cannot damage the other. Low nibble 6 and then high value 1 give $16, which maps offset
    // $5800, or $0B and offset $2C00 when Half is set.
    uint32_t& r = vrc2_4.chrReg[K];
    if (High)
        r = (r & 0x0F) | (((uint32_t)v << 4) & 0x1F0);
    else
        r = (r & 0x1F0) | (v & 0x0F);
    chr1Set[K]((Half ? (r >> 1) : r) * 0x400u);
}

// Template arguments must be known at compile time, so this table turns a run-time slot and half
// into one of sixteen generated handlers. k must be 0 to 7.
template <bool Half>
static memSet8Func vrc2_4_chrHandler(int k, bool high) {
    static const memSet8Func tbl[8][2] = {
        {vrc2_4_setChr<0, false, Half>, vrc2_4_setChr<0, true, Half>},
        {vrc2_4_setChr<1, false, Half>, vrc2_4_setChr<1, true, Half>},
        {vrc2_4_setChr<2, false, Half>, vrc2_4_setChr<2, true, Half>},
        {vrc2_4_setChr<3, false, Half>, vrc2_4_setChr<3, true, Half>},
        {vrc2_4_setChr<4, false, Half>, vrc2_4_setChr<4, true, Half>},
        {vrc2_4_setChr<5, false, Half>, vrc2_4_setChr<5, true, Half>},
        {vrc2_4_setChr<6, false, Half>, vrc2_4_setChr<6, true, Half>},
        {vrc2_4_setChr<7, false, Half>, vrc2_4_setChr<7, true, Half>},
    };
    return tbl[k][high ? 1 : 0];
}

// Register number (A AND $F000) + r of one write address: installs its handler.
static void vrc2_4_initSet8(uint16_t reg, uint16_t address, bool halfChr) {
    uint16_t block = reg & 0xF000;
    // The board routines have already sorted out the address wiring, so bits 0 and 1 are the
    // logical register number on all four boards.
    int r = reg & 3;
    memSet8Func h = nullptr;
    switch (block) {
    case 0x8000: h = vrc2_4_setParams8XXX; break;
    case 0x9000: h = r < 2 ? vrc2_4_setParams9XX0 : vrc2_4_setParams9XX2; break;
    case 0xA000: h = vrc2_4_setParamsAXXX; break;
    case 0xB000:
    case 0xC000:
    case 0xD000:
    case 0xE000: {
        // A block holds two CHR registers of two addresses each: bit 1 picks the register and bit
        // 0 the half. For $D002 the block gives 2 * 2 = 4 and bit 1 adds 1, so k is 5, and the
        // clear bit 0 means the low nibble.
        int k = ((block - 0xB000) >> 12) * 2 + (r >> 1);
        h = halfChr ? vrc2_4_chrHandler<true>(k, r & 1) : vrc2_4_chrHandler<false>(k, r & 1);
        break;
    }
    case 0xF000: {
        static const memSet8Func irq[4] = {vrc_irq_setlatchLo, vrc_irq_setlatchHi, vrc_irq_control, vrc_irq_ack};
        h = irq[r];
        break;
    }
    default: break;
    }
    if (h) memInitMapperSetPointer(address, h);
}

void vrc2_4_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    vrc2_4.usesPrgRAM = ram != nullptr && ramSize != 0;
    if (vrc2_4.usesPrgRAM) prgRAM8init(ram);
    chr1init(chrSize ? chr : nullptr, chrSize);
    // Stored registers and mapped banks must agree from the start, because a later mode write
    // remaps from prgReg0 and secondLast without a new bank write. The layout is banks 0 and 1,
    // then the last two. prgSize must be at least $4000, or secondLast wraps.
    for (uint32_t& c : vrc2_4.chrReg) c = 0;
    vrc2_4.prgReg0 = 0;
    vrc2_4.prgReg1 = 0x2000;
    vrc2_4.secondLast = prgSize - 0x4000;
    vrc2_4.last = prgSize - 0x2000;
    vrc2_4.swapMode = 0;
    prg8setBank0(0);
    prg8setBank1(vrc2_4.prgReg1);
    prg8setBank2(vrc2_4.secondLast);
    prg8setBank3(vrc2_4.last);
    vrc_irq_init();
    kestro_log("VRC2/4 inited\n");
}

void vrc2_4_initGet8(uint16_t address) {
    if (vrc2_4.usesPrgRAM) prgRAM8initGet8(address);
    prg8initGet8(address);
}

static inline int bit(uint16_t a, int n) { return (a >> n) & 1; }

// Register bit 0 comes from A1 or A6 and bit 1 from A2 or A7, which lets one routine serve two
// wirings. Both $B004 and $B080 become register $B002.
void m21_initSet8(uint16_t a) {
    if (vrc2_4.usesPrgRAM) prgRAM8initSet8(a);
    if (a < 0x8000) return;
    int r = (bit(a, 1) | bit(a, 6)) | ((bit(a, 2) | bit(a, 7)) << 1);
    vrc2_4_initSet8((uint16_t)((a & 0xF000) + r), a, false);
}
// The two low lines are crossed: $B001 becomes register $B002 and the other way round. Registers 0
// and 1 of $9000 are taken out first for this board's own mirroring; the rest go to the common
// routine with halved CHR numbers.
void m22_initSet8(uint16_t a) {
    if (vrc2_4.usesPrgRAM) prgRAM8initSet8(a);
    if (a < 0x8000) return;
    int r = bit(a, 1) | (bit(a, 0) << 1);
    uint16_t reg = (uint16_t)((a & 0xF000) + r);
    if ((reg & 0xF000) == 0x9000 && r < 2)
        memInitMapperSetPointer(a, m22_setParams9XX0);
    else
        vrc2_4_initSet8(reg, a, true);
}
// Register bit 0 comes from A0 or A2 and bit 1 from A1 or A3, so $C001 and $C004 reach the same
// register. Mirroring is diverted to the handler that knows about $FF.
void m23_initSet8(uint16_t a) {
    if (vrc2_4.usesPrgRAM) prgRAM8initSet8(a);
    if (a < 0x8000) return;
    int r = (bit(a, 0) | bit(a, 2)) | ((bit(a, 1) | bit(a, 3)) << 1);
    uint16_t reg = (uint16_t)((a & 0xF000) + r);
    if ((reg & 0xF000) == 0x9000 && r < 2)
        memInitMapperSetPointer(a, m23_setParams9XX0);
    else
        vrc2_4_initSet8(reg, a, false);
}
// The same lines as board 23 with the two register bits exchanged: $C001 and $C004 both become
// register $C002.
void m25_initSet8(uint16_t a) {
    if (vrc2_4.usesPrgRAM) prgRAM8initSet8(a);
    if (a < 0x8000) return;
    int r = (bit(a, 1) | bit(a, 3)) | ((bit(a, 0) | bit(a, 2)) << 1);
    vrc2_4_initSet8((uint16_t)((a & 0xF000) + r), a, false);
}

// ---- VRC3 ------------------------------------------------------------------

static void vrc3setParams8000(uint16_t, uint8_t v) { vrc3.reload = (uint16_t)((vrc3.reload & 0xFFF0) | (v & 0x0F)); }
// The 16-bit reload value arrives a nibble at a time, lowest first. Writes of 4, 3, 2 and 1 to
// $8000, $9000, $A000 and $B000 leave $1234. The running counter does not see it until an overflow
// or an enabling control write copies it.
static void vrc3setParams9000(uint16_t, uint8_t v) {
    vrc3.reload = (uint16_t)((vrc3.reload & 0xFF0F) | ((v & 0x0F) << 4));
}
static void vrc3setParamsA000(uint16_t, uint8_t v) {
    vrc3.reload = (uint16_t)((vrc3.reload & 0xF0FF) | ((v & 0x0F) << 8));
}
static void vrc3setParamsB000(uint16_t, uint8_t v) {
    vrc3.reload = (uint16_t)((vrc3.reload & 0x0FFF) | ((v & 0x0F) << 12));
}
// A control write drops a pending IRQ whatever its value. Bit 0 is kept for the acknowledge
// handler: writing 2 runs the counter until the first acknowledge, while writing 3 keeps it
// running afterwards.
static void vrc3setParamsC000(uint16_t, uint8_t v) {
    interrupt &= ~1;
    vrc3.enableAfterAck = v & 1;
    vrc3.enabled = (v >> 1) & 1;
    vrc3.mode8 = (v >> 2) & 1;
    if (v & 2) vrc3.counter = vrc3.reload;
}
static void vrc3setParamsD000(uint16_t, uint8_t) {
    interrupt &= ~1;
    vrc3.enabled = vrc3.enableAfterAck;
}
static void vrc3setParamsF000(uint16_t, uint8_t v) { prg16setBank0((v & 7u) * 0x4000u); }

void vrc3init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    // The last 16 KB is fixed in the upper slot, so prgSize must be at least $4000 to keep the
    // subtraction from wrapping.
    prg16setBank1(prgSize - 0x4000);
    vrc3.usesPrgRAM = ram != nullptr && ramSize != 0;
    if (vrc3.usesPrgRAM) prgRAM8init(ram);
    chr8init(chrSize ? chr : nullptr, chrSize);
    vrc3.counter = vrc3.reload = 0;
    vrc3.enabled = vrc3.enableAfterAck = vrc3.mode8 = 0;
    kestro_log("VRC3 inited\n");
}

void vrc3initGet8(uint16_t address) {
    if (vrc3.usesPrgRAM) prgRAM8initGet8(address);
    prg16initGet8(address);
}

void vrc3initSet8(uint16_t address) {
    if (vrc3.usesPrgRAM) prgRAM8initSet8(address);
    switch (address & 0xF000) {
    case 0x8000: memInitMapperSetPointer(address, vrc3setParams8000); break;
    case 0x9000: memInitMapperSetPointer(address, vrc3setParams9000); break;
    case 0xA000: memInitMapperSetPointer(address, vrc3setParamsA000); break;
    case 0xB000: memInitMapperSetPointer(address, vrc3setParamsB000); break;
    case 0xC000: memInitMapperSetPointer(address, vrc3setParamsC000); break;
    case 0xD000: memInitMapperSetPointer(address, vrc3setParamsD000); break;
    case 0xF000: memInitMapperSetPointer(address, vrc3setParamsF000); break;
    default: break;
    }
}

void vrc3cycle() {
    if (!vrc3.enabled) return;
    // In 8-bit mode only the low byte counts and reloads. With counter $12FF and reload $0034, the
    // next call raises the IRQ and leaves $1234.
    if (vrc3.mode8) {
        uint8_t lo = (uint8_t)(vrc3.counter + 1);
        if (lo == 0) {
            interrupt |= 1;
            lo = (uint8_t)vrc3.reload;
        }
        vrc3.counter = (uint16_t)((vrc3.counter & 0xFF00) | lo);
    } else {
        // The step that wraps to zero also reloads, so the counter never rests at zero unless
        // reload is zero. A reload of $FFFE gives an IRQ every two calls.
        vrc3.counter++;
        if (vrc3.counter == 0) {
            interrupt |= 1;
            vrc3.counter = vrc3.reload;
        }
    }
}

// ---- VRC6 ------------------------------------------------------------------

static std::vector<uint8_t> vrc6PadPrg;

// Reads go straight through the bank pointers, so a bank switch is just a new pointer. The masks
// require a full 16 KB behind prg16 and a full 8 KB behind each of the other two.
static uint8_t vrc6getROM0(uint16_t a) { return vrc6.prg16[a & 0x3FFF]; }
static uint8_t vrc6getROM1(uint16_t a) { return vrc6.prg8[a & 0x1FFF]; }
static uint8_t vrc6getROM2(uint16_t a) { return vrc6.prgLast[a & 0x1FFF]; }

// Rebuilds all eight 1 KB slots, so registers and mode may change in either order. A 2 KB bank
// fills two neighbouring slots: value 3 in mode 1 gives offsets $1800 and $1C00. Registers that a
// mode does not use keep their values for a later mode change.
static void vrc6SetChrROMBankPtr() {
    const uint32_t* r = vrc6.chrReg;
    switch (vrc6.chrMode) {
    case 0:
        for (int k = 0; k < 8; k++) chr1Set[k](r[k] * 0x400u);
        break;
    case 1:
        for (int j = 0; j < 4; j++) {
            chr1Set[2 * j](r[j] * 0x800u);
            chr1Set[2 * j + 1](r[j] * 0x800u + 0x400u);
        }
        break;
    default:
        for (int k = 0; k < 4; k++) chr1Set[k](r[k] * 0x400u);
        chr1Set[4](r[4] * 0x800u);
        chr1Set[5](r[4] * 0x800u + 0x400u);
        chr1Set[6](r[5] * 0x800u);
        chr1Set[7](r[5] * 0x800u + 0x400u);
        break;
    }
}

static void vrc6setParams8XXX(uint16_t, uint8_t v) {
    // The constant limits the offset to sixteen 16 KB banks, and prgMask, taken from the ROM size,
    // may limit it further. A write of $12 gives $48000, which the constant cuts to $08000.
    vrc6.off16 = ((uint32_t)v * 0x4000u) & vrc6.prgMask & 0x3C000u;
    vrc6.prg16 = vrc6.prgROM + vrc6.off16;
}
static void vrc6setParamsCXXX(uint16_t, uint8_t v) {
    vrc6.off8 = ((uint32_t)v * 0x2000u) & vrc6.prgMask & 0x3E000u;
    vrc6.prg8 = vrc6.prgROM + vrc6.off8;
}
static void vrc6setParamsBXX3(uint16_t, uint8_t v) {
    uint8_t m = v & 3;
    // Values 2 and 3 share one layout. CHR is remapped before the four-screen test, so that such
    // cartridges still get their banks.
    vrc6.chrMode = m >= 2 ? 2 : m;
    vrc6SetChrROMBankPtr();
    if (ppu4Screen) return;
    switch (v & 0x0F) {
    case 0:
    case 7: ppuSetNameTblVertical(); break;
    case 3:
    case 4: ppuSetNameTblHorizontal(); break;
    case 8:
    case 15: ppuSetNameTblSingleLower(); break;
    case 11:
    case 12: ppuSetNameTblSingleUpper(); break;
    default: break;
    }
}
template <int K>
static void vrc6setChr(uint16_t, uint8_t v) {
    vrc6.chrReg[K] = v;
    vrc6SetChrROMBankPtr();
}

static void vrc6initSet8(uint16_t reg, uint16_t address) {
    static const memSet8Func chr[8] = {vrc6setChr<0>, vrc6setChr<1>, vrc6setChr<2>, vrc6setChr<3>,
                                       vrc6setChr<4>, vrc6setChr<5>, vrc6setChr<6>, vrc6setChr<7>};
    int r = reg & 3;
    memSet8Func h = nullptr;
    switch (reg & 0xF000) {
    case 0x8000: h = vrc6setParams8XXX; break;
    case 0x9000: {
        static const memSet8Func s[4] = {vrc6AudioSet8_9XX0, vrc6AudioSet8_9XX1, vrc6AudioSet8_9XX2,
                                         vrc6AudioSet8_9XX3};
        h = s[r];
        break;
    }
    case 0xA000: {
        // A null entry is an address without a register; the test at the end then installs nothing
        // there.
        static const memSet8Func s[4] = {vrc6AudioSet8_AXX0, vrc6AudioSet8_AXX1, vrc6AudioSet8_AXX2, nullptr};
        h = s[r];
        break;
    }
    case 0xB000: {
        static const memSet8Func s[4] = {vrc6AudioSet8_BXX0, vrc6AudioSet8_BXX1, vrc6AudioSet8_BXX2,
                                         vrc6setParamsBXX3};
        h = s[r];
        break;
    }
    case 0xC000: h = vrc6setParamsCXXX; break;
    case 0xD000: h = chr[r]; break;
    // Blocks $D000 and $E000 hold four CHR registers each, so $E002 sets register 6.
    case 0xE000: h = chr[4 + r]; break;
    case 0xF000: {
        static const memSet8Func s[4] = {vrc_irq_setlatch, vrc_irq_control, vrc_irq_ack, nullptr};
        h = s[r];
        break;
    }
    default: break;
    }
    if (h) memInitMapperSetPointer(address, h);
}

void vrc6init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    uint32_t padMask;
    vrc6.prgROM = bankPadded(vrc6PadPrg, prg, prgSize, 0x4000, &padMask);
    vrc6.prgSize = prgSize;
    vrc6.usesPrgRAM = ram != nullptr && ramSize != 0;
    if (vrc6.usesPrgRAM) prgRAM8init(ram);
    vrc6.prgMask = mapperGetAndValue(prgSize);
    vrc6.off16 = 0;
    vrc6.off8 = 0x4000 & padMask;
    // A ROM of $40000 bytes starts from $3E000 here. Clearing the low 13 bits keeps the bank on an
    // 8 KB boundary.
    vrc6.offLast = (prgSize - 0x2000) & padMask & ~0x1FFFu;
    // The read handlers use these pointers without a test, so all three must be set before any
    // read. No register moves prgLast afterwards.
    vrc6.prg16 = vrc6.prgROM;
    vrc6.prg8 = vrc6.prgROM + vrc6.off8;
    vrc6.prgLast = vrc6.prgROM + vrc6.offLast;
    for (uint32_t& c : vrc6.chrReg) c = 0;
    vrc6.chrMode = 0;
    chr1init(chrSize ? chr : nullptr, chrSize);
    vrc_irq_init();
    vrc6AudioInit();
    kestro_log("VRC6 inited\n");
}

void vrc6initGet8(uint16_t address) {
    if (vrc6.usesPrgRAM) prgRAM8initGet8(address);
    // Without this return, lower addresses would fall into the next branch and get the $8000 ROM
    // reader.
    if (address < 0x8000) return;
    if (address < 0xC000)
        memInitMapperGetPointer(address, vrc6getROM0);
    else if (address < 0xE000)
        memInitMapperGetPointer(address, vrc6getROM1);
    else
        memInitMapperGetPointer(address, vrc6getROM2);
}

void m24_initSet8(uint16_t a) {
    if (vrc6.usesPrgRAM) prgRAM8initSet8(a);
    if (a < 0x8000) return;
    vrc6initSet8((uint16_t)((a & 0xF000) + (a & 3)), a);
}
// A0 and A1 are crossed compared with board 24, so address $9001 becomes register $9002.
void m26_initSet8(uint16_t a) {
    if (vrc6.usesPrgRAM) prgRAM8initSet8(a);
    if (a < 0x8000) return;
    vrc6initSet8((uint16_t)((a & 0xF000) + 2 * bit(a, 0) + bit(a, 1)), a);
}

// Sound timers and the IRQ counter advance from the same call, which keeps them in step.
void vrc6cycle() {
    vrc6AudioClockTimers();
    vrc_irq_cycle();
}

// ---- VRC7 ------------------------------------------------------------------

static void vrc7setParams8000(uint16_t, uint8_t v) { prg8setBank0((v & 0x3Fu) * 0x2000u); }
// Six bits select one of 64 banks, so a write of $41 picks bank 1.
static void vrc7setParams8010(uint16_t, uint8_t v) { prg8setBank1((v & 0x3Fu) * 0x2000u); }
static void vrc7setParams9000(uint16_t, uint8_t v) { prg8setBank2((v & 0x3Fu) * 0x2000u); }
template <int K>
static void vrc7setChr(uint16_t, uint8_t v) {
    chr1Set[K](v * 0x400u);
}
static void vrc7setParamsE000(uint16_t, uint8_t v) { vrcMirror(v); }

void vrc7init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    prg8setBank3(prgSize - 0x2000);
    vrc7_usesPrgRAM = ram != nullptr && ramSize != 0;
    if (vrc7_usesPrgRAM) prgRAM8init(ram);
    chr1init(chrSize ? chr : nullptr, chrSize);
    vrc7AudioInit();
    vrc_irq_init();
    kestro_log("VRC7 inited\n");
}

void vrc7initGet8(uint16_t address) {
    if (vrc7_usesPrgRAM) prgRAM8initGet8(address);
    prg8initGet8(address);
}

void vrc7initSet8(uint16_t address) {
    if (vrc7_usesPrgRAM) prgRAM8initSet8(address);
    if (address < 0x8000) return;
    memSet8Func h = nullptr;
    // Only the top four bits and A3, A4 and A5 are compared, so $A7D7 counts as $A010. A3 and A4
    // are two wirings of the same register line, hence the paired cases. An address with both set,
    // such as $8018, matches none and gets no handler.
    switch (address & 0xF038) {
    case 0x8000: h = vrc7setParams8000; break;
    case 0x8008:
    case 0x8010: h = vrc7setParams8010; break;
    case 0x9000: h = vrc7setParams9000; break;
    case 0x9008:
    case 0x9010: h = vrc7AudioSet9010; break;
    // A5 is what separates the second sound address from the first.
    case 0x9028:
    case 0x9030: h = vrc7AudioSet9030; break;
    case 0xA000: h = vrc7setChr<0>; break;
    case 0xA008:
    case 0xA010: h = vrc7setChr<1>; break;
    case 0xB000: h = vrc7setChr<2>; break;
    case 0xB008:
    case 0xB010: h = vrc7setChr<3>; break;
    case 0xC000: h = vrc7setChr<4>; break;
    case 0xC008:
    case 0xC010: h = vrc7setChr<5>; break;
    case 0xD000: h = vrc7setChr<6>; break;
    case 0xD008:
    case 0xD010: h = vrc7setChr<7>; break;
    case 0xE000: h = vrc7setParamsE000; break;
    case 0xE008:
    case 0xE010: h = vrc_irq_setlatch; break;
    case 0xF000: h = vrc_irq_control; break;
    case 0xF008:
    case 0xF010: h = vrc_irq_ack; break;
    default: break;
    }
    if (h) memInitMapperSetPointer(address, h);
}
