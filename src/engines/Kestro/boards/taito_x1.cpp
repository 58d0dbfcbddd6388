// Taito X1-005 (boards 80 and 207) and X1-017 (board 82): registers at
// $7EF0-$7EFF and on-cartridge RAM behind unlock codes.
#include <cstdio>
#include <cstring>

#include "boards/banking.h"
#include "kestro_log.h"
#include "boards/small_boards.h"
#include "mem.h"
#include "ppu.h"

// RAM answers only with ramEnable set and ram non-null; m80init stores null when the cartridge
// brings no RAM.
struct m80Record {
    bool ramEnable;
    uint8_t* ram;
};
static m80Record m80;
// Each holds 0 or 0x400, the name-table offset for one pair of tables: m207nt0 for the first two,
// m207nt1 for the last two.
uint16_t m207nt0, m207nt1;

struct m82Record {
    bool ramPresent;
    bool ramEnable0, ramEnable1, ramEnable2;
    uint8_t* ram;
    // Holds byte offsets, already shifted, and not bank numbers. The order is that of the
    // registers; chrInvert decides which window shows which entry.
    uint32_t chrReg[8];
    uint8_t chrInvert;
};
static m82Record m82;

// ---- X1-005 ----

static void m80setParams7EF0(uint16_t, uint8_t v) {
    // One register drives two adjacent 1 KB windows as an even and odd pair: 0x06 and 0x07 both
    // give offsets 0x1800 and 0x1C00.
    chr1setBank0((uint32_t)(v & 0xFE) << 10);
    chr1setBank1((uint32_t)((v | 1) & 0xFF) << 10);
}
static void m80setParams7EF1(uint16_t, uint8_t v) {
    chr1setBank2((uint32_t)(v & 0xFE) << 10);
    chr1setBank3((uint32_t)((v | 1) & 0xFF) << 10);
}
static void m80setParams7EF2(uint16_t, uint8_t v) { chr1setBank4((uint32_t)v << 10); }
static void m80setParams7EF3(uint16_t, uint8_t v) { chr1setBank5((uint32_t)v << 10); }
static void m80setParams7EF4(uint16_t, uint8_t v) { chr1setBank6((uint32_t)v << 10); }
static void m80setParams7EF5(uint16_t, uint8_t v) { chr1setBank7((uint32_t)v << 10); }
static void m80setParams7EF6(uint16_t, uint8_t v) {
    // With four-screen memory the layout is fixed, so the mirroring bit is ignored.
    if (ppu4Screen) return;
    if (v & 1)
        ppuSetNameTblVertical();
    else
        ppuSetNameTblHorizontal();
}
// Only this exact value opens the RAM; writing any other one locks it again.
static void m80setParams7EF8(uint16_t, uint8_t v) { m80.ramEnable = v == 0xA3; }
static void m80setParams7EFA(uint16_t, uint8_t v) { prg8setBank0((uint32_t)v << 13); }
static void m80setParams7EFC(uint16_t, uint8_t v) { prg8setBank1((uint32_t)v << 13); }
static void m80setParams7EFE(uint16_t, uint8_t v) { prg8setBank2((uint32_t)v << 13); }

// Only 128 bytes exist and they repeat across the page, so $7F05 and $7F85 reach the same byte.
static uint8_t m80prgRAMget8(uint16_t a) { return m80.ramEnable && m80.ram ? m80.ram[a & 0x7F] : memLastVal; }
static void m80prgRAMset8(uint16_t a, uint8_t v) {
    if (m80.ramEnable && m80.ram) m80.ram[a & 0x7F] = v;
}

// Indexed by the low four address bits. From $7EF6 on, two neighbouring addresses share a
// register, which is why those handlers appear twice.
static const memSet8Func m80regs[16] = {
    m80setParams7EF0, m80setParams7EF1, m80setParams7EF2, m80setParams7EF3, m80setParams7EF4, m80setParams7EF5,
    m80setParams7EF6, m80setParams7EF6, m80setParams7EF8, m80setParams7EF8, m80setParams7EFA, m80setParams7EFA,
    m80setParams7EFC, m80setParams7EFC, m80setParams7EFE, m80setParams7EFE};

void m80init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    // The last 8 KB stay fixed in the top window, so prgSize must be at least 0x2000.
    prg8setBank3(prgSize - 0x2000);
    m80.ram = ram && ramSize ? ram : nullptr;
    m80.ramEnable = false;
    chr1init(chr, chrSize);
    kestro_log("Taito X1-005 inited\n");
}

void m80initGet8(uint16_t a) {
    if (a >= 0x7F00 && a < 0x8000) memInitMapperGetPointer(a, m80prgRAMget8);
    prg8initGet8(a);
}
void m80initSet8(uint16_t a) {
    if (a >= 0x7EF0 && a < 0x7F00) memInitMapperSetPointer(a, m80regs[a & 0xF]);
    if (a >= 0x7F00 && a < 0x8000) memInitMapperSetPointer(a, m80prgRAMset8);
}

// ---- board 207: name tables from bit 7 of the 2 KB CHR registers ----

static void m207refreshNT() { ppuSetNameTblCustom(m207nt0, m207nt0, m207nt1, m207nt1); }

static void m207setParams7EF0(uint16_t, uint8_t v) {
    // Bit 7 selects the name table and is masked out of the bank number: 0x85 gives m207nt0 =
    // 0x400 and CHR offsets 0x1000 and 0x1400.
    m207nt0 = (v & 0x80) ? 0x400 : 0;
    m207refreshNT();
    chr1setBank0((uint32_t)(v & 0x7E) << 10);
    chr1setBank1((uint32_t)((v & 0x7F) | 1) << 10);
}
static void m207setParams7EF1(uint16_t, uint8_t v) {
    m207nt1 = (v & 0x80) ? 0x400 : 0;
    m207refreshNT();
    chr1setBank2((uint32_t)(v & 0x7E) << 10);
    chr1setBank3((uint32_t)((v & 0x7F) | 1) << 10);
}

void m207init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    // The common X1-005 setup comes first; the name tables are then put into a known state, since
    // the offsets are globals that keep their values from an earlier load.
    m80init(prg, prgSize, ram, ramSize, chr, chrSize);
    m207nt0 = m207nt1 = 0;
    m207refreshNT();
}

void m207initSet8(uint16_t a) {
    // Must run before the lines below, which replace some of the handlers it has just installed.
    m80initSet8(a);
    if (a == 0x7EF0) memInitMapperSetPointer(a, m207setParams7EF0);
    if (a == 0x7EF1) memInitMapperSetPointer(a, m207setParams7EF1);
    // Board 207 takes its name tables from the CHR registers. Without this override a write here
    // would reach the X1-005 mirroring handler and undo that layout.
    if (a == 0x7EF6 || a == 0x7EF7) memInitMapperSetPointer(a, memSet8OpenBus);
}

// ---- X1-017 ----

static void m82SetChrROMBanks() {
    static void (*const set[8])(uint32_t) = {chr1setBank0, chr1setBank1, chr1setBank2, chr1setBank3,
                                             chr1setBank4, chr1setBank5, chr1setBank6, chr1setBank7};
    // With chrInvert at 4 the XOR swaps the two halves: window 0 shows entry 4 and window 4 shows
    // entry 0. With 0 each window shows its own entry.
    for (int k = 0; k < 8; k++) set[k](m82.chrReg[k ^ m82.chrInvert]);
}

static void m82setChr2(int i, uint8_t v) {
    // Fills two entries from one value, so i must be even: 9 gives 8 << 10 = 0x2000 and 9 << 10 =
    // 0x2400. Going through the entries, instead of setting windows directly, keeps the swap in
    // force.
    m82.chrReg[i] = (uint32_t)(v & 0xFE) << 10;
    m82.chrReg[i + 1] = (uint32_t)((v | 1) & 0xFF) << 10;
    m82SetChrROMBanks();
}
static void m82setParams7EF0(uint16_t, uint8_t v) { m82setChr2(0, v); }
static void m82setParams7EF1(uint16_t, uint8_t v) { m82setChr2(2, v); }
// Generates the four registers that carry a single 1 KB bank each; they use entries 4 to 7, after
// the two pairs.
#define M82_CHR1(addr, i)                                      \
    static void m82setParams##addr(uint16_t, uint8_t v) {      \
        m82.chrReg[i] = (uint32_t)v << 10;                     \
        m82SetChrROMBanks();                                   \
    }
M82_CHR1(7EF2, 4)
M82_CHR1(7EF3, 5)
M82_CHR1(7EF4, 6)
M82_CHR1(7EF5, 7)
#undef M82_CHR1
static void m82setParams7EF6(uint16_t, uint8_t v) {
    if (!ppu4Screen) {
        if (v & 1)
            ppuSetNameTblVertical();
        else
            ppuSetNameTblHorizontal();
    }
    // Stored as 4 or 0 so it can serve directly as the XOR mask. This happens with four-screen
    // memory too, and the banks are set again at once because the swap affects all eight windows.
    m82.chrInvert = (v & 2) ? 4 : 0;
    m82SetChrROMBanks();
}
// Each RAM part has its own code, so one can be open while the others stay locked.
static void m82setParams7EF7(uint16_t, uint8_t v) { m82.ramEnable0 = v == 0xCA; }
static void m82setParams7EF8(uint16_t, uint8_t v) { m82.ramEnable1 = v == 0x69; }
static void m82setParams7EF9(uint16_t, uint8_t v) { m82.ramEnable2 = v == 0x84; }
// The bank number sits above the two lowest bits, which are dropped: 0x0E >> 2 = 3 selects offset
// 0x6000.
static void m82setParams7EFA(uint16_t, uint8_t v) { prg8setBank0((uint32_t)(v >> 2) << 13); }
static void m82setParams7EFB(uint16_t, uint8_t v) { prg8setBank1((uint32_t)(v >> 2) << 13); }
static void m82setParams7EFC(uint16_t, uint8_t v) { prg8setBank2((uint32_t)(v >> 2) << 13); }

// Makes the read and write handlers for one RAM part. The parts share one buffer and the mask
// keeps them apart: $6800 maps to offset 0x0800 and $7000 to 0x1000.
#define M82_RAM(k)                                                                         \
    static uint8_t m82prgRAMBank##k##Get8(uint16_t a) {                                    \
        return m82.ramPresent && m82.ramEnable##k ? m82.ram[a & 0x1FFF] : memLastVal;      \
    }                                                                                      \
    static void m82prgRAMBank##k##Set8(uint16_t a, uint8_t v) {                            \
        if (m82.ramPresent && m82.ramEnable##k) m82.ram[a & 0x1FFF] = v;                   \
    }
M82_RAM(0)
M82_RAM(1)
M82_RAM(2)
#undef M82_RAM

void m82init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    prg8setBank3(prgSize - 0x2000);
    // The three parts reach up to offset $13FF of the buffer.
    m82.ramPresent = ram && ramSize >= 0x2000;
    // Stored even when the buffer is too small, so handlers have to test ramPresent and not the
    // pointer.
    m82.ram = ram;
    m82.ramEnable0 = m82.ramEnable1 = m82.ramEnable2 = false;
    chr1init(chr, chrSize);
    // The swap flag and the entries are cleared before the banks are applied, so after init all
    // eight windows show offset 0 and not values left from an earlier load.
    m82.chrInvert = 0;
    memset(m82.chrReg, 0, sizeof m82.chrReg);
    m82SetChrROMBanks();
    kestro_log("Taito X1-017 inited\n");
}

void m82initGet8(uint16_t a) {
    // Each part is bound to the handler that checks its own enable flag; $7400-$7FFF gets no RAM
    // handler.
    if (a >= 0x6000 && a < 0x6800) memInitMapperGetPointer(a, m82prgRAMBank0Get8);
    else if (a >= 0x6800 && a < 0x7000) memInitMapperGetPointer(a, m82prgRAMBank1Get8);
    else if (a >= 0x7000 && a < 0x7400) memInitMapperGetPointer(a, m82prgRAMBank2Get8);
    prg8initGet8(a);
}

void m82initSet8(uint16_t a) {
    // Thirteen entries match $7EF0 to $7EFC, where the low four bits run from 0 to 12. The range
    // test below has to grow together with this table, or the index would pass its end.
    static const memSet8Func regs[13] = {m82setParams7EF0, m82setParams7EF1, m82setParams7EF2, m82setParams7EF3,
                                         m82setParams7EF4, m82setParams7EF5, m82setParams7EF6, m82setParams7EF7,
                                         m82setParams7EF8, m82setParams7EF9, m82setParams7EFA, m82setParams7EFB,
                                         m82setParams7EFC};
    if (a >= 0x6000 && a < 0x6800) memInitMapperSetPointer(a, m82prgRAMBank0Set8);
    else if (a >= 0x6800 && a < 0x7000) memInitMapperSetPointer(a, m82prgRAMBank1Set8);
    else if (a >= 0x7000 && a < 0x7400) memInitMapperSetPointer(a, m82prgRAMBank2Set8);
    else if (a >= 0x7EF0 && a <= 0x7EFC) memInitMapperSetPointer(a, regs[a & 0xF]);
}
