// The emulated console's memory map: one read and one write handler per
// address of the CPU's 64 KB space and of the picture unit's 16 KB space.
// Devices and cartridge boards plug in by installing handlers, so an access
// at run time is one table lookup and one indirect call with no range tests.
#pragma once
#include <cstdint>

#include "apu.h"
#include "ppu.h"

typedef uint8_t (*memGet8Func)(uint16_t address);
typedef void (*memSet8Func)(uint16_t address, uint8_t value);

extern memGet8Func memGet8ptr[0x10000];
extern memSet8Func memSet8ptr[0x10000];
extern memGet8Func memPPUGet8ptr[0x4000];
extern memSet8Func memPPUSet8ptr[0x4000];

// Set when a board installs a different picture-unit read handler (the
// frame runner then looks again at how it may step the picture unit).
extern uint8_t memPPUFetchChanged;

// The console's 2 KB of work RAM, mirrored through $0000-$1FFF.
extern uint8_t Main_Mem[0x800];
// Open bus: the last byte the CPU read or wrote.
extern uint8_t memLastVal;

// $4000-$401F addresses wanted by both a board and the console: the board's
// handler (_1) runs first, then the console's (_2). Indexed by address & $1F.
extern memSet8Func memSet8_4000_1[32];
extern memSet8Func memSet8_4000_2[32];

// Page table of plain memory: a 256-byte CPU page whose handler only reads
// or writes one array (work RAM, a PRG-ROM window, PRG-RAM) is reached
// straight through a pointer. Each entry names the handler it stands for
// and is used only while the address's handler still is that one, so a
// board or test that installs another handler is never bypassed; the owner
// of the array moves the pointer whenever it remaps the window.
extern const uint8_t* memReadPage[256];
extern memGet8Func memReadPageFn[256];
extern uint8_t* memWritePage[256];
extern memSet8Func memWritePageFn[256];
// Points `count` pages from `firstPage` at base, base + 256, ... for handler.
void memMapReadPages(uint8_t firstPage, unsigned count, memGet8Func handler, const uint8_t* base);
void memMapWritePages(uint8_t firstPage, unsigned count, memSet8Func handler, uint8_t* base);

void memInit();

inline uint8_t memGet8(uint16_t address) {
    const unsigned page = address >> 8;
    const memGet8Func h = memGet8ptr[address];
    if (h == memReadPageFn[page]) {
        const uint8_t v = memReadPage[page][address & 0xFF];
        memLastVal = v;
        return v;
    }
    // A handler may be a register of the picture or sound unit or of a board
    // that sees or changes their state: both must be where they would be.
    ppuSync();
    apuSync();
    const uint8_t v = h(address);
    ppuQuiet = 1;
    apuQuiet = 1;
    memLastVal = v;
    return v;
}

inline void memSet8(uint16_t address, uint8_t value) {
    const unsigned page = address >> 8;
    const memSet8Func h = memSet8ptr[address];
    if (h == memWritePageFn[page]) {
        memWritePage[page][address & 0xFF] = value;
    } else {
        ppuSync();
        apuSync();
        h(address, value);
        ppuQuiet = 1;
        apuQuiet = 1;
    }
    memLastVal = value;
}
inline uint8_t memPPUGet8(uint16_t address) { return memPPUGet8ptr[address & 0x3FFF](address & 0x3FFF); }
inline void memPPUSet8(uint16_t address, uint8_t value) { memPPUSet8ptr[address & 0x3FFF](address & 0x3FFF, value); }
uint8_t* memGetMainMem();

// Fills all four tables with the console's own devices (no board yet).
void memInitGetSetPointers();

// Installers used by boards during mapperInit's set-up loops. Addresses the
// board may not take are refused with a message.
void memInitMapperGetPointer(uint16_t address, memGet8Func handler);
void memInitMapperSetPointer(uint16_t address, memSet8Func handler);
void memInitMapperPPUGetPointer(uint16_t address, memGet8Func handler);
void memInitMapperPPUSetPointer(uint16_t address, memSet8Func handler);

// Default handlers, public so boards can put them back.
uint8_t memGet8MainMem(uint16_t address);
void memSet8MainMem(uint16_t address, uint8_t value);
uint8_t memGet8OpenBus(uint16_t address);
void memSet8OpenBus(uint16_t address, uint8_t value);
uint8_t memChrGet8None(uint16_t address);
void memChrSet8None(uint16_t address, uint8_t value);
void memSet8_4000(uint16_t address, uint8_t value);
