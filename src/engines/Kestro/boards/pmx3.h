// PMX3 board (board 4) and the record, handlers and outer-bank globals that
// its variant and multicart boards reuse: four 8 KB PRG windows, eight 1 KB
// CHR windows from six registers, mirroring, and a scanline IRQ counter
// clocked by rising edges of PPU address line A12 on pattern fetches.
#pragma once
#include <cstdint>

struct pmx3Record {
    bool hasPrgRAM;
    uint8_t* chrBase;       // CHR-ROM, or chrRAM below
    uint32_t chrROMadd;     // outer CHR offset last given to pmx3SetChrROMadd
    uint32_t chrAddLow;     // ORed into the windows $0000-$0FFF
    uint32_t chrAddHigh;    // ORed into the windows $1000-$1FFF
    uint32_t chrSizeMask;
    uint8_t chrRAM[0x2000];
    uint32_t prgReg6;       // byte offsets
    uint32_t prgReg7;
    uint32_t prgSecondLast;
    uint32_t prgLast;
    uint32_t chrReg[8];     // 1 KB bank offsets in register order
    uint8_t* chrSlot[8];    // current start of each 1 KB window
    uint8_t bankSelect;
    uint8_t chrInvert;      // 0, or 4 with the pattern-table halves swapped
    uint8_t prgMode;
    uint8_t irqCounter;
    bool irqEnable;
    bool irqAltMode;
    bool irqReload;
    uint8_t irqLatch;
    uint16_t lastPpuAddr;
    uint32_t chrSize;       // bytes behind chrBase; keeps windows inside the image
};

extern pmx3Record pmx3;
// Outer banks: every PRG offset is ANDed with pmx3_prgROMand, then
// pmx3_prgROMadd is ORed in; CHR register values are ANDed with
// pmx3_chrROMand before the outer CHR offset is ORed in.
extern uint32_t pmx3_prgROMand;
extern uint32_t pmx3_prgROMadd;
extern uint32_t pmx3_chrROMand;

void pmx3init(uint8_t* prgROM, uint32_t prgROMsize, uint8_t* prgRAM, uint32_t prgRAMsize,
              uint8_t* chrROM, uint32_t chrROMsize);
void pmx3initGet8(uint16_t address);
void pmx3initSet8(uint16_t address);
void pmx3initPPUGet8(uint16_t address);
void pmx3initPPUSet8(uint16_t address);

void pmx3setParams8000(uint16_t address, uint8_t value);
void pmx3setParams8001(uint16_t address, uint8_t value);
void pmx3setParamsA000(uint16_t address, uint8_t value);
void pmx3setParamsC000(uint16_t address, uint8_t value);
void pmx3setParamsC001(uint16_t address, uint8_t value);
void pmx3setParamsE000(uint16_t address, uint8_t value);
void pmx3setParamsE001(uint16_t address, uint8_t value);

void pmx3SetPrgROMBankPtr();
void pmx3SetChrROMBankPtr();
void pmx3SetChrROMadd(uint32_t offset);
uint32_t pmx3GetChrROMadd();
void pmx3clock(uint16_t address);

// Dots the picture unit can run, from its next one, before its pattern
// fetches could raise this board's IRQ (the one at that distance may);
// UINT32_MAX when they cannot until the CPU changes something.
uint32_t pmx3IrqQuietDots();
uint8_t pmx3chrGetROM0(uint16_t address);
uint8_t pmx3chrGetROM1(uint16_t address);
uint8_t pmx3chrGetROM2(uint16_t address);
uint8_t pmx3chrGetROM3(uint16_t address);
uint8_t pmx3chrGetROM4(uint16_t address);
uint8_t pmx3chrGetROM5(uint16_t address);
uint8_t pmx3chrGetROM6(uint16_t address);
uint8_t pmx3chrGetROM7(uint16_t address);
void pmx3chrSetRAM0(uint16_t address, uint8_t value);
void pmx3chrSetRAM1(uint16_t address, uint8_t value);
void pmx3chrSetRAM2(uint16_t address, uint8_t value);
void pmx3chrSetRAM3(uint16_t address, uint8_t value);
void pmx3chrSetRAM4(uint16_t address, uint8_t value);
void pmx3chrSetRAM5(uint16_t address, uint8_t value);
void pmx3chrSetRAM6(uint16_t address, uint8_t value);
void pmx3chrSetRAM7(uint16_t address, uint8_t value);
void pmx3chrSetClock(uint16_t address, uint8_t value);
