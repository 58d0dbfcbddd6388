// The console's memory map: handler tables for the CPU and picture-unit
// address spaces, work RAM and the open-bus byte.
#include "mem.h"
#include "kestro_log.h"

#include <cstdio>
#include <cstring>

#include "apu.h"
#include "cpu.h"
#include "input.h"
#include "ppu.h"

// Entries start out null and the lookups do not test for that, so memInitGetSetPointers has to run
// before the first access.
memGet8Func memGet8ptr[0x10000];
memSet8Func memSet8ptr[0x10000];
memGet8Func memPPUGet8ptr[0x4000];
memSet8Func memPPUSet8ptr[0x4000];

uint8_t Main_Mem[0x800];
uint8_t memPPUFetchChanged;
uint8_t memLastVal;

memSet8Func memSet8_4000_1[32];
memSet8Func memSet8_4000_2[32];

void memInit() {
    memLastVal = 0;
    memset(Main_Mem, 0, sizeof(Main_Mem));
}

const uint8_t* memReadPage[256];
memGet8Func memReadPageFn[256];
uint8_t* memWritePage[256];
memSet8Func memWritePageFn[256];

// base must hold count * 256 bytes. Pages past $FF are dropped, not wrapped: firstPage $F0 with
// count 32 maps only 16 pages, so the zero page is never overwritten.
void memMapReadPages(uint8_t firstPage, unsigned count, memGet8Func handler, const uint8_t* base) {
    for (unsigned i = 0; i < count && firstPage + i < 256; i++) {
        memReadPage[firstPage + i] = base + i * 256;
        memReadPageFn[firstPage + i] = handler;
    }
}

// Register only handlers that do nothing but store: memSet8 writes through the pointer without
// calling the handler or catching up the picture and sound units.
void memMapWritePages(uint8_t firstPage, unsigned count, memSet8Func handler, uint8_t* base) {
    for (unsigned i = 0; i < count && firstPage + i < 256; i++) {
        memWritePage[firstPage + i] = base + i * 256;
        memWritePageFn[firstPage + i] = handler;
    }
}


uint8_t* memGetMainMem() { return Main_Mem; }

// The mask folds the mirrors onto the 2 KB array: $1812 & $7FF gives $012.
uint8_t memGet8MainMem(uint16_t address) { return Main_Mem[address & 0x7FF]; }
void memSet8MainMem(uint16_t address, uint8_t value) { Main_Mem[address & 0x7FF] = value; }
uint8_t memGet8OpenBus(uint16_t) { return memLastVal; }
// Also the marker for "no console handler here", which memInitMapperSetPointer compares against.
void memSet8OpenBus(uint16_t, uint8_t) {}
uint8_t memChrGet8None(uint16_t) { return 0; }
void memChrSet8None(uint16_t, uint8_t) {}

void memSet8_4000(uint16_t address, uint8_t value) {
    memSet8_4000_1[address & 0x1F](address, value);
    memSet8_4000_2[address & 0x1F](address, value);
}

// Indexed by address - $4000. $4009 and $400D hold the no-op, so a board taking them is installed
// directly, without the wrapper.
static const memSet8Func apuRegWriters[0x18] = {
    apuSetReg00, apuSetReg01, apuSetReg02, apuSetReg03, apuSetReg04, apuSetReg05, apuSetReg06, apuSetReg07,
    apuSetReg08, memSet8OpenBus, apuSetReg0A, apuSetReg0B, apuSetReg0C, memSet8OpenBus, apuSetReg0E, apuSetReg0F,
    apuSetReg10, apuSetReg11, apuSetReg12, apuSetReg13, cpuDoOAM_DMA, apuSetReg15, inputSet, apuSetReg17,
};

void memInitGetSetPointers() {
    kestro_log("Setting Mem Pointers\n");
    // This fill comes first because the later loops overwrite parts of it; what they leave, such
    // as $4020-$FFFF, stays open bus until a board claims it.
    for (uint32_t a = 0; a < 0x10000; a++) {
        memGet8ptr[a] = memGet8OpenBus;
        memSet8ptr[a] = memSet8OpenBus;
    }
    for (uint32_t a = 0; a < 0x2000; a++) {
        memGet8ptr[a] = memGet8MainMem;
        memSet8ptr[a] = memSet8MainMem;
    }
    // No page is plain until its owner says so; work RAM is, mirrored four
    // times.
    for (unsigned p = 0; p < 256; p++) {
        // An installed handler never equals null, so memGet8 and memSet8 call the handler for such
        // a page.
        memReadPageFn[p] = nullptr;
        memWritePageFn[p] = nullptr;
    }
    // Mirror m starts at page m * 8, so m = 3 covers $1800-$1FFF, and all four share one base.
    for (unsigned m = 0; m < 4; m++) {
        memMapReadPages(static_cast<uint8_t>(m * 8), 8, memGet8MainMem, Main_Mem);
        memMapWritePages(static_cast<uint8_t>(m * 8), 8, memSet8MainMem, Main_Mem);
    }
    for (uint32_t a = 0x2000; a < 0x4000; a++) {
        memGet8ptr[a] = ppuGet8;
        memSet8ptr[a] = ppuSet8;
    }
    for (uint32_t a = 0; a < 0x18; a++) memSet8ptr[0x4000 + a] = apuRegWriters[a];
    memGet8ptr[0x4015] = apuGetReg15;
    memGet8ptr[0x4016] = inputGetP1;
    memGet8ptr[0x4017] = inputGetP2;
    // memSet8_4000 calls both slots untested, so they need a no-op rather than null.
    for (uint32_t i = 0; i < 32; i++) {
        memSet8_4000_1[i] = memSet8OpenBus;
        memSet8_4000_2[i] = memSet8OpenBus;
    }

    for (uint32_t a = 0; a < 0x2000; a++) {
        memPPUGet8ptr[a] = memChrGet8None;
        memPPUSet8ptr[a] = memChrSet8None;
    }
    static const memGet8Func ntGet[4] = {ppuGetVRAM0, ppuGetVRAM1, ppuGetVRAM2, ppuGetVRAM3};
    static const memSet8Func ntSet[4] = {ppuSetVRAM0, ppuSetVRAM1, ppuSetVRAM2, ppuSetVRAM3};
    for (uint32_t a = 0x2000; a < 0x3F00; a++) {
        // Bits 10-11 pick the table: $2C00 gives 3, and $3000 gives 0 again, which makes
        // $3000-$3EFF a mirror of $2000-$2EFF.
        uint32_t table = (a >> 10) & 3;
        memPPUGet8ptr[a] = ntGet[table];
        memPPUSet8ptr[a] = ntSet[table];
    }
    for (uint32_t a = 0x3F00; a < 0x4000; a++) {
        memPPUGet8ptr[a] = ppuGetPALRAM;
        // Addresses such as $3F04 and $3F14 share a cell; the mirror setter writes both copies, so
        // reads need no special case.
        memPPUSet8ptr[a] = (a & 3) == 0 ? ppuSetPALRAMMirror : ppuSetPALRAM;
    }
}

void memInitMapperGetPointer(uint16_t address, memGet8Func handler) {
    if (address < 0x4020) {
        kestro_log("Ignored mapper get for address %04x\n", address);
        return;
    }
    memGet8ptr[address] = handler;
}

void memInitMapperSetPointer(uint16_t address, memSet8Func handler) {
    if (address < 0x4000) {
        kestro_log("Ignored mapper set for address %04x\n", address);
        return;
    }
    // At $4016, for instance, the console's handler is kept in slot 2 and the board's goes in slot
    // 1, so both see the write.
    if (address < 0x4020 && memSet8ptr[address] != memSet8OpenBus) {
        uint32_t i = address & 0x1F;
        // A second board installation on the same register keeps the
        // console's handler behind the wrapper rather than chaining to itself.
        if (memSet8ptr[address] != memSet8_4000) memSet8_4000_2[i] = memSet8ptr[address];
        memSet8_4000_1[i] = handler;
        memSet8ptr[address] = memSet8_4000;
        kestro_log("Set mapper wrapper set for address %04x\n", address);
        return;
    }
    memSet8ptr[address] = handler;
}

void memInitMapperPPUGetPointer(uint16_t address, memGet8Func handler) {
    if (address > 0x3FFF) {
        kestro_log("Ignored mapper ppu get for address %04x\n", address);
        return;
    }
    // Reinstalling the same handler leaves the flag alone; only a real change raises it.
    if (memPPUGet8ptr[address] != handler) memPPUFetchChanged = 1;
    memPPUGet8ptr[address] = handler;
}

void memInitMapperPPUSetPointer(uint16_t address, memSet8Func handler) {
    if (address > 0x3FFF) {
        kestro_log("Ignored mapper ppu set for address %04x\n", address);
        return;
    }
    memPPUSet8ptr[address] = handler;
}
