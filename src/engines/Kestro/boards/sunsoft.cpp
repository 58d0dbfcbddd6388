/*
 * Emulates four Sunsoft cartridge boards by turning register writes into bank switches, name-table
 * changes and IRQ counter settings. An init function fixes the last PRG bank and sets the board's
 * global state; the installer functions then take one address at a time and bind the handler that
 * serves it. Init has to come first, since s1initSet8 chooses its register by a flag that s1init
 * sets. Sunsoft-3 and Sunsoft-5B also have a cycle function that counts down and raises bit 0 of
 * the shared interrupt word, which a control register write clears again.
 */
#include "boards/sunsoft.h"
#include "kestro_log.h"

#include <cstdio>
#include <vector>

#include "boards/banking.h"
#include "cpu.h"
#include "expansion.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

uint8_t s1_usesChrRAM;
s3Record s3;
s4Record s4;
s5BRecord s5B;

// Used by Sunsoft-3 and Sunsoft-5B; Sunsoft-4 maps its own name-table pages instead. Only the low
// two bits count, so 0x0E acts as 2, and default stands for 3 alone.
static void sunsoftMirror(uint8_t v) {
    switch (v & 3) {
    case 0: ppuSetNameTblVertical(); break;
    case 1: ppuSetNameTblHorizontal(); break;
    case 2: ppuSetNameTblSingleLower(); break;
    default: ppuSetNameTblSingleUpper(); break;
    }
}

// ---- Sunsoft-1 -------------------------------------------------------------

static void s1setParams6XXX(uint16_t, uint8_t v) {
    // One write sets both 4 KB windows: 0x52 puts the first at 2 * 0x1000 = 0x2000 and the second
    // at 5 * 0x1000 = 0x5000.
    chr4setBank0((v & 7u) * 0x1000u);
    chr4setBank1(((v >> 4) & 7u) * 0x1000u);
}
static void s1setParams8XXX(uint16_t, uint8_t v) { prg16setBank0(((v >> 4) & 7u) * 0x4000u); }

void s1init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    // The last 16 KB stay fixed in the upper window. The subtraction is unsigned, so prgSize must
    // be at least 0x4000.
    prg16setBank1(prgSize - 0x4000);
    // Either a null pointer or a zero size counts as having no CHR-ROM. The flag also decides
    // which register s1initSet8 installs: the CHR one at $6000-$7FFF or the PRG one from $8000 up.
    s1_usesChrRAM = !(chr && chrSize);
    chr4init(s1_usesChrRAM ? nullptr : chr, chrSize);
    if (s1_usesChrRAM) {
        // With CHR-RAM no CHR register is installed, so nothing moves these windows later; they
        // are laid out here to cover 8 KB in a row.
        chr4setBank0(0);
        chr4setBank1(0x1000);
    }
    kestro_log("Sunsoft-1 inited\n");
}

void s1initSet8(uint16_t a) {
    if (!s1_usesChrRAM) {
        if (a >= 0x6000 && a < 0x8000) memInitMapperSetPointer(a, s1setParams6XXX);
    } else if (a >= 0x8000) {
        memInitMapperSetPointer(a, s1setParams8XXX);
    }
}

// ---- Sunsoft-3 -------------------------------------------------------------

template <int K>
static void s3setChr(uint16_t, uint8_t v) {
    // The slot is a template argument because a handler receives only address and value. Each K
    // thus gives a separate function that fits the memSet8Func table; a value of 3 selects offset
    // 0x1800.
    static void (*const set[4])(uint32_t) = {chr2setBank0, chr2setBank1, chr2setBank2, chr2setBank3};
    set[K](v * 0x800u);
}
static void s3setParamsC800(uint16_t, uint8_t v) {
    // The 16-bit counter arrives through one address, high byte first: writing 0x12 and then 0x34
    // loads 0x1234. The toggle remembers which half comes next.
    if (s3.toggle == 0) {
        s3.counter = (uint16_t)((s3.counter & 0x00FF) | (v << 8));
        s3.toggle = 1;
    } else {
        s3.counter = (uint16_t)((s3.counter & 0xFF00) | v);
        s3.toggle = 0;
    }
}
static void s3setParamsD800(uint16_t, uint8_t v) {
    // A write here acknowledges a pending IRQ whatever its value, and resets the toggle so that
    // the next $C800 write is taken as the high byte again. Bit 4 switches counting on.
    interrupt &= ~1;
    s3.toggle = 0;
    s3.enabled = (v >> 4) & 1;
}
static void s3setParamsE800(uint16_t, uint8_t v) { sunsoftMirror(v); }
static void s3setParamsF800(uint16_t, uint8_t v) { prg16setBank0(v * 0x4000u); }

void s3init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    prg16setBank1(prgSize - 0x4000);
    chr2init(chrSize ? chr : nullptr, chrSize);
    s3.counter = 0;
    s3.toggle = 0;
    s3.enabled = 0;
    kestro_log("Sunsoft-3 inited\n");
}

void s3initSet8(uint16_t a) {
    memSet8Func h = nullptr;
    // Keeps the top five address bits, so each register answers over 2 KB: 0x9ABC becomes 0x9800
    // and gets s3setChr<1>. The lower half of each 4 KB block, such as $8000-$87FF, gets no
    // handler.
    switch (a & 0xF800) {
    case 0x8800: h = s3setChr<0>; break;
    case 0x9800: h = s3setChr<1>; break;
    case 0xA800: h = s3setChr<2>; break;
    case 0xB800: h = s3setChr<3>; break;
    case 0xC800: h = s3setParamsC800; break;
    case 0xD800: h = s3setParamsD800; break;
    case 0xE800: h = s3setParamsE800; break;
    case 0xF800: h = s3setParamsF800; break;
    default: break;
    }
    if (h) memInitMapperSetPointer(a, h);
}

void s3cycle() {
    if (!s3.enabled) return;
    // The test sees the value before the decrement, so a counter of 2 raises the IRQ on the third
    // call and is left at 0xFFFF. Clearing enabled makes it fire once, until $D800 is written
    // again with bit 4 set.
    if (s3.counter-- == 0) {
        interrupt |= 1;
        s3.enabled = 0;
    }
}

// ---- Sunsoft-4 -------------------------------------------------------------

// Name-table ROM pages read through a padded copy of the CHR-ROM (a block of
// zeros when the cartridge has none), so no register value leaves memory.
static std::vector<uint8_t> s4chrPad;

// The slots are cached pointers derived from ntROMmode, ntROM, ramPage and sel. Code that changes
// one of these has to call this afterwards, or the PPU handlers go on using the old pages.
static void s4updateVRAMBankPtr() {
    uint8_t* page[2];
    for (int i = 0; i < 2; i++) page[i] = s4.ntROMmode ? s4.ntROM[i] : s4.ramPage[i];
    for (int i = 0; i < 4; i++) s4.slot[i] = page[s4.sel[i]];
}

// The mask reaches offset 0x1FFF, so the RAM buffer given to s4init has to hold 8 KB. While
// disabled, reads return memLastVal and writes are dropped.
static uint8_t s4getRAM(uint16_t a) { return s4.prgRAMenabled ? s4.prgRAM[a & 0x1FFF] : memLastVal; }
static void s4setRAM(uint16_t a, uint8_t v) {
    if (s4.prgRAMenabled) s4.prgRAM[a & 0x1FFF] = v;
}
template <int K>
static void s4setChr(uint16_t, uint8_t v) {
    static void (*const set[4])(uint32_t) = {chr2setBank0, chr2setBank1, chr2setBank2, chr2setBank3};
    set[K](v * 0x800u);
}
template <int P>
static void s4setNtPage(uint16_t, uint8_t v) {
    // Name-table pages start 128 KB into CHR and bit 7 is ignored: 0x85 gives 5 * 0x400 + 0x20000
    // = 0x21400. A mask of 0x1FFFF would fold that back to 0x1400.
    s4.ntROM[P] = s4.chrBase + ((((v & 0x7Fu) * 0x400u) + 0x20000u) & s4.chrMask);
    s4updateVRAMBankPtr();
}
static void s4setParamsE000(uint16_t, uint8_t v) {
    // Rows follow the mirroring value and columns the four name tables. A value of 1 shows page 0
    // in the first two tables and page 1 in the last two.
    static const uint8_t sel[4][4] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; i++) s4.sel[i] = sel[v & 3][i];
    s4.ntROMmode = (v >> 4) & 1;
    s4updateVRAMBankPtr();
}
static void s4setParamsF000(uint16_t, uint8_t v) {
    prg16setBank0((v & 0x0Fu) * 0x4000u);
    s4.prgRAMenabled = (v >> 4) & 1;
}

template <int N>
static uint8_t s4getVRAMBank(uint16_t a) {
    return s4.slot[N][a & 0x3FF];
}
template <int N>
static void s4setVRAMBank(uint16_t a, uint8_t v) {
    // In ROM mode the slots point into CHR data, so a write through them would alter the cartridge
    // contents; it is dropped instead.
    if (!s4.ntROMmode) s4.slot[N][a & 0x3FF] = v;
}

void s4init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg16init(prg, prgSize);
    prg16setBank1(prgSize - 0x4000);
    s4.prgRAM = ram;
    bool hasChr = chr && chrSize;
    if (!hasChr) kestro_log("Warning: Sunsoft-4 cartridge has no CHR-ROM, name-table ROM pages read zeros\n");
    s4.chrBase = bankPadded(s4chrPad, hasChr ? chr : nullptr, chrSize, 0x2000, &s4.chrMask);
    chr2init(hasChr ? chr : nullptr, chrSize);
    for (uint8_t& s : s4.sel) s = 0;
    s4.prgRAMenabled = 0;
    s4.ntROMmode = 0;
    // Gives both ROM pages a valid target, so that ROM mode can be switched on before $C000 and
    // $D000 have been written.
    s4.ntROM[0] = s4.ntROM[1] = s4.chrBase;
    s4.ramPage[0] = s4.ntRAM[0];
    s4.ramPage[1] = s4.ntRAM[1];
    s4updateVRAMBankPtr();
    kestro_log("Sunsoft-4 inited\n");
}

void s4initGet8(uint16_t a) {
    if (a >= 0x6000 && a < 0x8000)
        memInitMapperGetPointer(a, s4getRAM);
    else
        prg16initGet8(a);
}

void s4initSet8(uint16_t a) {
    if (a >= 0x6000 && a < 0x8000) {
        memInitMapperSetPointer(a, s4setRAM);
        return;
    }
    memSet8Func h = nullptr;
    switch (a & 0xF000) {
    case 0x8000: h = s4setChr<0>; break;
    case 0x9000: h = s4setChr<1>; break;
    case 0xA000: h = s4setChr<2>; break;
    case 0xB000: h = s4setChr<3>; break;
    case 0xC000: h = s4setNtPage<0>; break;
    case 0xD000: h = s4setNtPage<1>; break;
    case 0xE000: h = s4setParamsE000; break;
    case 0xF000: h = s4setParamsF000; break;
    default: break;
    }
    if (h) memInitMapperSetPointer(a, h);
}

void s4initPPUGet8(uint16_t a) {
    static const memGet8Func g[4] = {s4getVRAMBank<0>, s4getVRAMBank<1>, s4getVRAMBank<2>, s4getVRAMBank<3>};
    // Pattern tables go to the common 2 KB windows. Above them bits 10 and 11 pick the slot, so
    // $3400 shares slot 1 with $2400; from $3F00 up nothing is installed here.
    if (a < 0x2000)
        chr2initPPUGet8(a);
    else if (a < 0x3F00)
        memInitMapperPPUGetPointer(a, g[(a >> 10) & 3]);
}

void s4initPPUSet8(uint16_t a) {
    static const memSet8Func s[4] = {s4setVRAMBank<0>, s4setVRAMBank<1>, s4setVRAMBank<2>, s4setVRAMBank<3>};
    if (a < 0x2000)
        chr2initPPUSet8(a);
    else if (a < 0x3F00)
        memInitMapperPPUSetPointer(a, s[(a >> 10) & 3]);
}

// ---- Sunsoft-5B ------------------------------------------------------------

// The $6000 window reads through padded copies of PRG-ROM and PRG-RAM.
static std::vector<uint8_t> s5BprgPad, s5BramPad;

static uint8_t s5BgetRAM(uint16_t a) {
    if (s5B.ramSelect && !s5B.ramEnable) return memLastVal;
    return s5B.window6000[a & 0x1FFF];
}
static void s5BsetRAM(uint16_t a, uint8_t v) {
    // Writes need RAM both selected and enabled, because the window may otherwise point at
    // PRG-ROM.
    if (s5B.ramSelect && s5B.ramEnable) s5B.window6000[a & 0x1FFF] = v;
}
static void s5BsetParams8000(uint16_t, uint8_t v) { s5B.command = v; }
static void s5BsetParamsA000(uint16_t, uint8_t v) {
    static void (*const chr[8])(uint32_t) = {chr1setBank0, chr1setBank1, chr1setBank2, chr1setBank3,
                                             chr1setBank4, chr1setBank5, chr1setBank6, chr1setBank7};
    uint8_t c = s5B.command & 0x0F;
    switch (c) {
    case 8:
        // Bits 0-5 give the 8 KB page, bit 6 chooses RAM and bit 7 enables it. With 0xC1 the
        // offset is 0x2000, which a RAM mask of 0x1FFF folds to 0. Selecting RAM without enabling
        // it leaves the old pointer, which neither handler then uses.
        s5B.offset6000 = (v & 0x3Fu) * 0x2000u;
        s5B.ramSelect = (v >> 6) & 1;
        s5B.ramEnable = (v >> 7) & 1;
        if (!s5B.ramSelect)
            s5B.window6000 = s5B.prgROM + (s5B.offset6000 & s5B.prgROMmask);
        else if (s5B.ramEnable)
            s5B.window6000 = s5B.prgRAM + (s5B.offset6000 & s5B.prgRAMmask);
        break;
    case 9: prg8setBank0((v & 0x3Fu) * 0x2000u); break;
    case 10: prg8setBank1((v & 0x3Fu) * 0x2000u); break;
    case 11: prg8setBank2((v & 0x3Fu) * 0x2000u); break;
    case 12: sunsoftMirror(v); break;
    case 13:
        interrupt &= ~1;
        s5B.counterEnable = (v >> 7) & 1;
        s5B.irqEnable = v & 1;
        break;
    case 14: s5B.counter = (uint16_t)((s5B.counter & 0xFF00) | v); break;
    case 15: s5B.counter = (uint16_t)((s5B.counter & 0x00FF) | (v << 8)); break;
    // Only commands 0 to 7 get here, since 8 to 15 have cases of their own; that keeps c inside
    // the eight-entry table.
    default: chr[c](v * 0x400u); break;
    }
}

void s5Binit(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    prg8setBank3(prgSize - 0x2000);
    s5B.prgROM = bankPadded(s5BprgPad, prg, prgSize, 0x2000, &s5B.prgROMmask);
    // PRG-RAM is written through the window, so it must be the loader's own
    // buffer whenever that is already a power of two.
    s5B.prgRAM = bankPadded(s5BramPad, ramSize ? ram : nullptr, ramSize, 0x2000, &s5B.prgRAMmask);
    s5B.offset6000 = 0;
    s5B.window6000 = s5B.prgRAM;
    chr1init(chrSize ? chr : nullptr, chrSize);
    s5B.command = 0;
    s5B.counter = 0;
    s5B.ramSelect = s5B.ramEnable = s5B.irqEnable = s5B.counterEnable = 0;
    s5BAudioInit();
    kestro_log("Sunsoft-5B inited\n");
}

void s5BinitGet8(uint16_t a) {
    if (a >= 0x6000 && a < 0x8000)
        memInitMapperGetPointer(a, s5BgetRAM);
    else
        prg8initGet8(a);
}

void s5BinitSet8(uint16_t a) {
    if (a < 0x6000) return;
    if (a < 0x8000)
        memInitMapperSetPointer(a, s5BsetRAM);
    else if (a < 0xA000)
        memInitMapperSetPointer(a, s5BsetParams8000);
    else if (a < 0xC000)
        memInitMapperSetPointer(a, s5BsetParamsA000);
    else if (a < 0xE000)
        memInitMapperSetPointer(a, s5BAudioSet8_C000);
    else
        memInitMapperSetPointer(a, s5BAudioSet8_E000);
}

void s5Bcycle() {
    s5BAudioClockTimers();
    // The countdown holds while an IRQ is pending and resumes once command 13 has cleared bit 0.
    if (s5B.counterEnable && !(interrupt & 1)) {
        // The decrement runs even with irqEnable off, so the counter then passes zero silently and
        // wraps to 0xFFFF. Unlike s3cycle, this leaves counting enabled.
        if (s5B.counter-- == 0 && s5B.irqEnable) interrupt |= 1;
    }
}
