/*
 * Emulates a family of Namco boards whose exact chip is unknown at load time and is settled by the
 * registers the game touches. CPU handlers are chosen per address from namco.chipType, which
 * starts at 3 (undecided); a telling access moves it to 0 (N163), 1 (N175) or 2 (N340), reinstalls
 * the handlers and then completes that same access. PPU handlers follow slot pointers at the
 * moment of access, so a bank change needs no reinstall. namco_init must come before the
 * installers, since it sets both the chip type and those pointers. namco_cycle runs the IRQ
 * counter and the expansion sound apart from the register traffic.
 */
#include "boards/namco.h"
#include "kestro_log.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "apu.h"
#include "boards/banking.h"
#include "cpu.h"
#include "expansion.h"
#include "mapper.h"
#include "mem.h"

namcoRecord namco;

// CHR-ROM and PRG-RAM as the board reads them: padded to a power of two so
// no register value reaches outside memory, zeros for a cartridge without
// CHR-ROM.
static std::vector<uint8_t> namcoChrPad, namcoRamPad;

// ---- window rules ----------------------------------------------------------

static void namco_SetChrBankPtr_N163() {
    for (int k = 0; k < 8; k++) {
        bool ramOk = k < 4 ? namco.chrLowRAM : namco.chrHighRAM;
        if (namco.chrReg[k] >= 0xE0 && ramOk) {
            namco.chrSlot[k] = namco.ntRAM[namco.chrReg[k] & 1];
            namco.chrSlotIsROM[k] = false;
        } else {
            // The mask wraps large bank numbers: with 128 KB of CHR, register 0x85 gives 0x21400 &
            // 0x1FFFF = 0x1400.
            namco.chrSlot[k] = namco.chrBase + ((namco.chrReg[k] * 0x400u) & namco.chrMask);
            namco.chrSlotIsROM[k] = true;
        }
    }
}

// Used at init, while the chip is undecided. Registers of 0xE0 and above count as ROM here;
// namcoSetN163 reinterprets them later if need be.
static void namco_setChrROMBankAll() {
    for (int k = 0; k < 8; k++) {
        namco.chrSlot[k] = namco.chrBase + ((namco.chrReg[k] * 0x400u) & namco.chrMask);
        namco.chrSlotIsROM[k] = true;
    }
}

// Nametables can come from CHR-ROM on this chip. The ROM flag is kept beside the pointer because
// the write handler must not store into a ROM slot.
static void namco_SetNTPtr_N163() {
    for (int i = 0; i < 4; i++) {
        uint8_t r = namco.ntReg[i];
        if (r < 0xE0) {
            namco.ntSlot[i] = namco.chrBase + ((r * 0x400u) & namco.chrMask);
            namco.ntSlotIsROM[i] = true;
        } else {
            namco.ntSlot[i] = namco.ntRAM[r & 1];
            namco.ntSlotIsROM[i] = false;
        }
    }
}

// Takes RAM page numbers 0 or 1 for the four nametables in order, and marks them all writable.
static void namcoSetNTPages(int a, int b, int c, int d) {
    const int p[4] = {a, b, c, d};
    for (int i = 0; i < 4; i++) {
        namco.ntSlot[i] = namco.ntRAM[p[i]];
        namco.ntSlotIsROM[i] = false;
    }
}

static void namco_SetInitialNT() {
    // A value of 2 gives pages 0, 1, 0, 1 (vertical mirroring); anything else gives 0, 0, 1, 1
    // (horizontal), with a log line if the value is not 1 either.
    if (emuInitialNT == 2) {
        namcoSetNTPages(0, 1, 0, 1);
    } else {
        if (emuInitialNT != 1) kestro_log("Unknown Initial Nametable, guessing horizontal\n");
        namcoSetNTPages(0, 0, 1, 1);
    }
}

// Runs after each change of chipType, because the installers pick handlers by it. The counter is
// 32 bits wide, since a 16-bit one would wrap to 0 and never reach 0x10000.
static void namcoReinstallCPU() {
    for (uint32_t a = 0x4000; a < 0x10000; a++) {
        namco_initGet8((uint16_t)a);
        namco_initSet8((uint16_t)a);
    }
}

// Final decision: none of the handlers installed for type 0 switches the chip again. chipType has
// to change before the two loops below, or they would install the old handlers.
static void namcoSetN163(uint16_t address, bool write) {
    if (write) kestro_log("Should be Namco N129/N163, wrote to %04x\n", address);
    namco.chipType = 0;
    // The sound port's address register answers on every chip, so an address
    // the game set before the switch still holds for the data that follows.
    uint8_t portAddr = n163CurAddr, portInc = n163_addrInc;
    n163AudioInit();
    n163CurAddr = portAddr;
    n163_addrInc = portInc;
    // Registers written before the switch were treated as plain ROM banks or merely stored, so
    // both sets of pointers are rebuilt under N163 rules.
    namco_SetChrBankPtr_N163();
    namco_SetNTPtr_N163();
    for (uint32_t a = 0; a < 0x4000; a++) {
        namco_initPPUGet8((uint16_t)a);
        namco_initPPUSet8((uint16_t)a);
    }
    namcoReinstallCPU();
}

// A provisional choice: a later access to $4800-$5FFF or a write to $C800-$DFFF still moves on to
// N163. PPU handlers are left alone, as types 1, 2 and 3 share the same ones.
static void namcoGuessN175(uint16_t address, bool write) {
    if (write) kestro_log("Guessing Namco N175, wrote to %04x\n", address);
    namco.chipType = 1;
    // Drops any page layout selected while the chip was taken for an N340.
    namco_SetInitialNT();
    namcoReinstallCPU();
}

// ---- CPU handlers ----------------------------------------------------------

static uint8_t namco_getParams50XX(uint16_t) { return (uint8_t)namco.irqCounter; }
// Bit 7 reports the enable flag and the lower bits hold the top seven of the 15-bit counter.
// Counter 0x1234 with the IRQ enabled reads as 0x92.
static uint8_t namco_getParams58XX(uint16_t) {
    return (uint8_t)(((namco.irqCounter >> 8) & 0x7F) | (namco.irqEnable ? 0x80 : 0));
}
static uint8_t namco_getRAM(uint16_t a) { return namco.prgRAM[a & 0x1FFF]; }
static void namco_setParams50XX(uint16_t, uint8_t v) {
    namco.irqCounter = (uint16_t)((namco.irqCounter & 0x7F00) | v);
    // A write to either counter register also acknowledges a pending IRQ by clearing this board's
    // bit in interrupt.
    interrupt &= ~1;
}
static void namco_setParams58XX(uint16_t, uint8_t v) {
    namco.irqCounter = (uint16_t)((namco.irqCounter & 0x00FF) | ((v & 0x7F) << 8));
    namco.irqEnable = (v & 0x80) != 0;
    interrupt &= ~1;
}
static void namco_setRAM(uint16_t a, uint8_t v) { namco.prgRAM[a & 0x1FFF] = v; }
static void namco_setChrBank_N163(uint16_t a, uint8_t v) {
    // Each register covers 0x800 addresses from $8000 to $BFFF, so $9800 selects slot 3.
    namco.chrReg[(a >> 11) & 7] = v;
    namco_SetChrBankPtr_N163();
}
static void namco_setChrROMBank(uint16_t a, uint8_t v) {
    int k = (a >> 11) & 7;
    // The raw value is kept although the slot is ROM whatever it says, because a later switch to
    // N163 may read it as a RAM page.
    namco.chrReg[k] = v;
    namco.chrSlot[k] = namco.chrBase + ((v * 0x400u) & namco.chrMask);
    namco.chrSlotIsROM[k] = true;
}
template <int I>
static void namco_setParamsNT_N163(uint16_t, uint8_t v) {
    namco.ntReg[I] = v;
    namco_SetNTPtr_N163();
}
// Leaves the layout unchanged. The value is stored so that namco_SetNTPtr_N163 can apply it if the
// chip turns out to be an N163.
static void namco_setParamsC0XX_N175(uint16_t, uint8_t v) { namco.ntReg[0] = v; }
static void namco_setParamsE0XX(uint16_t, uint8_t v) { prg8setBank0((v & 0x3Fu) * 0x2000u); }
// The two top bits choose the nametable layout and the six low bits the PRG bank: 0xC3 gives PRG
// offset 3 * 0x2000 = 0x6000 and pages 0, 0, 1, 1.
static void namco_setParamsE0XX_N340(uint16_t, uint8_t v) {
    prg8setBank0((v & 0x3Fu) * 0x2000u);
    switch (v >> 6) {
    case 0: namcoSetNTPages(0, 0, 0, 0); break;
    case 1: namcoSetNTPages(0, 1, 0, 1); break;
    case 2: namcoSetNTPages(1, 1, 1, 1); break;
    default: namcoSetNTPages(0, 0, 1, 1); break;
    }
}
static void namco_setParamsE8XX(uint16_t, uint8_t v) {
    prg8setBank1((v & 0x3Fu) * 0x2000u);
    // These bits are inverted: a set bit 6 or 7 forbids nametable RAM in the lower or upper four
    // CHR slots.
    namco.chrLowRAM = !(v & 0x40);
    namco.chrHighRAM = !(v & 0x80);
}
static void namco_setParamsF0XX(uint16_t, uint8_t v) { prg8setBank2((v & 0x3Fu) * 0x2000u); }

// Switching handlers: settle the chip, then do the access as its handler would.
static uint8_t namco_getParams48XX_SetN163(uint16_t a) {
    namcoSetN163(a, false);
    return n163AudioGet8_48XX(a);
}
static uint8_t namco_getParams50XX_SetN163(uint16_t a) {
    namcoSetN163(a, false);
    return namco_getParams50XX(a);
}
static uint8_t namco_getParams58XX_SetN163(uint16_t a) {
    namcoSetN163(a, false);
    return namco_getParams58XX(a);
}
static void namco_setParams48XX_SetN163(uint16_t a, uint8_t v) {
    namcoSetN163(a, true);
    n163AudioSet8_48XX(a, v);
}
static void namco_setParams50XX_SetN163(uint16_t a, uint8_t v) {
    namcoSetN163(a, true);
    namco_setParams50XX(a, v);
}
static void namco_setParams58XX_SetN163(uint16_t a, uint8_t v) {
    namcoSetN163(a, true);
    namco_setParams58XX(a, v);
}
template <int I>
static void namco_setParamsNT_SetN163(uint16_t a, uint8_t v) {
    namcoSetN163(a, true);
    namco_setParamsNT_N163<I>(a, v);
}
static uint8_t namco_getRAM_GuessN175(uint16_t a) {
    namcoGuessN175(a, false);
    return namco_getRAM(a);
}
static void namco_setRAM_GuessN175(uint16_t a, uint8_t v) {
    namcoGuessN175(a, true);
    namco_setRAM(a, v);
}
static void namco_setParamsC0XX_GuessN175(uint16_t a, uint8_t v) {
    namcoGuessN175(a, true);
    namco.ntReg[0] = v;
}
static void namco_setParamsE0XX_GuessN340(uint16_t a, uint8_t v) {
    // With both top bits clear the write is a plain PRG bank switch that fits the other chips too,
    // so it proves nothing and the type stays undecided.
    if (v < 0x40) {
        namco_setParamsE0XX(a, v);
        return;
    }
    kestro_log("Guessing Namco N340, wrote to %04x\n", a);
    namco.chipType = 2;
    namcoReinstallCPU();
    namco_setParamsE0XX_N340(a, v);
}

// Addresses below $4800 keep their existing handlers. Types 2 and 3 get a guessing handler for
// $6000-$7FFF, so a mere RAM read is enough to choose N175.
void namco_initGet8(uint16_t a) {
    uint8_t c = namco.chipType;
    if (a < 0x4800) return;
    if (a < 0x5000)
        memInitMapperGetPointer(a, c == 0 ? n163AudioGet8_48XX : namco_getParams48XX_SetN163);
    else if (a < 0x5800)
        memInitMapperGetPointer(a, c == 0 ? namco_getParams50XX : namco_getParams50XX_SetN163);
    else if (a < 0x6000)
        memInitMapperGetPointer(a, c == 0 ? namco_getParams58XX : namco_getParams58XX_SetN163);
    else if (a < 0x8000)
        memInitMapperGetPointer(a, c <= 1 ? namco_getRAM : namco_getRAM_GuessN175);
    else
        prg8initGet8(a);
}

void namco_initSet8(uint16_t a) {
    uint8_t c = namco.chipType;
    memSet8Func h = nullptr;
    if (a < 0x4800) return;
    if (a < 0x5000)
        h = c == 0 ? n163AudioSet8_48XX : namco_setParams48XX_SetN163;
    else if (a < 0x5800)
        h = c == 0 ? namco_setParams50XX : namco_setParams50XX_SetN163;
    else if (a < 0x6000)
        h = c == 0 ? namco_setParams58XX : namco_setParams58XX_SetN163;
    else if (a < 0x8000)
        h = c <= 1 ? namco_setRAM : namco_setRAM_GuessN175;
    else if (a < 0xC000)
        h = c == 0 ? namco_setChrBank_N163 : namco_setChrROMBank;
    else if (a < 0xC800)
        h = c == 0 ? namco_setParamsNT_N163<0> : c == 1 ? namco_setParamsC0XX_N175 : namco_setParamsC0XX_GuessN175;
    else if (a < 0xD000)
        h = c == 0 ? namco_setParamsNT_N163<1> : namco_setParamsNT_SetN163<1>;
    else if (a < 0xD800)
        h = c == 0 ? namco_setParamsNT_N163<2> : namco_setParamsNT_SetN163<2>;
    else if (a < 0xE000)
        h = c == 0 ? namco_setParamsNT_N163<3> : namco_setParamsNT_SetN163<3>;
    else if (a < 0xE800)
        h = c <= 1 ? namco_setParamsE0XX : c == 2 ? namco_setParamsE0XX_N340 : namco_setParamsE0XX_GuessN340;
    else if (a < 0xF000)
        h = namco_setParamsE8XX;
    else if (a < 0xF800)
        h = namco_setParamsF0XX;
    else
        h = n163AudioSet8_F8XX;
    memInitMapperSetPointer(a, h);
}

// ---- PPU handlers ----------------------------------------------------------

template <int K>
static uint8_t namco_chrGetBank(uint16_t a) {
    return namco.chrSlot[K][a & 0x3FF];
}
template <int K>
static void namco_chrSetBank_N163(uint16_t a, uint8_t v) {
    // A pattern write lands only in a slot mapped to nametable RAM; writes to a ROM slot are
    // dropped.
    if (!namco.chrSlotIsROM[K]) namco.chrSlot[K][a & 0x3FF] = v;
}
template <int I>
static uint8_t namco_VRAMGetBank(uint16_t a) {
    return namco.ntSlot[I][a & 0x3FF];
}
template <int I>
static void namco_VRAMSetBank_N163(uint16_t a, uint8_t v) {
    if (!namco.ntSlotIsROM[I]) namco.ntSlot[I][a & 0x3FF] = v;
}
template <int I>
static void namco_VRAMSetBank(uint16_t a, uint8_t v) {
    // No ROM check is needed here: types 1 to 3 fill their nametable slots through
    // namcoSetNTPages, which hands out RAM pages alone.
    namco.ntSlot[I][a & 0x3FF] = v;
}

void namco_initPPUGet8(uint16_t a) {
    static const memGet8Func chr[8] = {namco_chrGetBank<0>, namco_chrGetBank<1>, namco_chrGetBank<2>,
                                       namco_chrGetBank<3>, namco_chrGetBank<4>, namco_chrGetBank<5>,
                                       namco_chrGetBank<6>, namco_chrGetBank<7>};
    static const memGet8Func nt[4] = {namco_VRAMGetBank<0>, namco_VRAMGetBank<1>, namco_VRAMGetBank<2>,
                                      namco_VRAMGetBank<3>};
    if (a < 0x2000)
        memInitMapperPPUGetPointer(a, chr[a >> 10]);
    else if (a < 0x3F00)
        memInitMapperPPUGetPointer(a, nt[(a >> 10) & 3]);
}

void namco_initPPUSet8(uint16_t a) {
    static const memSet8Func chr[8] = {namco_chrSetBank_N163<0>, namco_chrSetBank_N163<1>, namco_chrSetBank_N163<2>,
                                       namco_chrSetBank_N163<3>, namco_chrSetBank_N163<4>, namco_chrSetBank_N163<5>,
                                       namco_chrSetBank_N163<6>, namco_chrSetBank_N163<7>};
    static const memSet8Func ntN163[4] = {namco_VRAMSetBank_N163<0>, namco_VRAMSetBank_N163<1>,
                                          namco_VRAMSetBank_N163<2>, namco_VRAMSetBank_N163<3>};
    static const memSet8Func nt[4] = {namco_VRAMSetBank<0>, namco_VRAMSetBank<1>, namco_VRAMSetBank<2>,
                                      namco_VRAMSetBank<3>};
    bool n163 = namco.chipType == 0;
    if (a < 0x2000) {
        // The other types get no pattern write handler, since their CHR slots are ROM.
        if (n163) memInitMapperPPUSetPointer(a, chr[a >> 10]);
    } else if (a < 0x3F00) {
        memInitMapperPPUSetPointer(a, n163 ? ntN163[(a >> 10) & 3] : nt[(a >> 10) & 3]);
    }
}

void namco_cycle() {
    // Comes before the enable check so that sound keeps running while the IRQ is off.
    if (audioExpansion & 0x10) n163AudioClockTimers();
    if (!namco.irqEnable) return;
    // Counts up and stops at 0x7FFF. From 0x7FFD the second call raises the IRQ; a counter already
    // at 0x7FFF raises it on the next enabled call without moving. Clearing irqEnable then makes
    // it fire once until the game enables it again.
    if (namco.irqCounter != 0x7FFF && ++namco.irqCounter != 0x7FFF) return;
    namco.irqEnable = false;
    interrupt |= 1;
}

void namco_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    prg8init(prg, prgSize);
    prg8setBank0(0);
    prg8setBank1(0x2000);
    prg8setBank2(0x4000);
    // The last 8 KB stays at $E000, as no register handler moves bank 3.
    prg8setBank3(prgSize - 0x2000);
    // At least 8 KB is requested even for a cartridge without RAM, because the handlers index with
    // a & 0x1FFF and make no size check.
    namco.prgRAM = bankPadded(namcoRamPad, ramSize ? ram : nullptr, ramSize, 0x2000, nullptr);
    namco.prgRAMsize = ramSize;
    bool hasChr = chr && chrSize;
    namco.chrBase = bankPadded(namcoChrPad, hasChr ? chr : nullptr, chrSize, 0x2000, &namco.chrMask);
    namco.chrSize = chrSize;
    for (uint32_t& r : namco.chrReg) r = 0;
    memset(namco.ntRAM, 0, sizeof namco.ntRAM);
    namco.chrLowRAM = namco.chrHighRAM = false;
    // 0xE0 stands for RAM page 0, so a switch to N163 before any nametable write shows that page
    // in all four tables.
    for (uint8_t& r : namco.ntReg) r = 0xE0;
    namco.irqCounter = 0;
    namco.irqEnable = false;
    namco.chipType = 3;
    // Cleared at load because namcoSetN163 carries both values across n163AudioInit; leftovers
    // from the previous game would otherwise survive the switch.
    n163CurAddr = 0;
    n163_addrInc = 0;
    namco_SetInitialNT();
    // Needs chrBase, chrMask and the cleared registers from above, and points every slot at the
    // first 1 KB of CHR.
    namco_setChrROMBankAll();
    kestro_log("Namco Mapper inited\n");
}
