// PMX2 (board 9) and PMX4 (board 10): each pattern-table half has two 4 KB
// CHR banks chosen by a latch that the PPU's own fetches of tiles $FD/$FE
// flip. PMX2 switches one 8 KB PRG window, PMX4 one 16 KB window.
#pragma once
#include <cstdint>

struct pmx2_4Record {
    uint8_t* prgROM;
    uint8_t* prgWindow;   // $8000 (8 KB on PMX2, 16 KB on PMX4)
    uint8_t* prgLastM2;   // $A000 on PMX2
    uint8_t* prgLastM1;   // $C000
    uint8_t* prgLastM0;   // $E000
    bool hasPrgRAM;
    uint8_t* chrBase;
    uint8_t* chrLow;      // current bank at $0000-$0FFF
    uint8_t* chrHigh;     // current bank at $1000-$1FFF
    uint32_t prgROMsize;
    uint32_t prgMask;
    uint32_t chrSize;
    uint32_t chrMask;
    uint32_t prgBankReg;
    uint32_t chrRegFD0;
    uint32_t chrRegFE0;
    uint32_t chrRegFD1;
    uint32_t chrRegFE1;
    bool latch0;          // false FD, true FE
    bool latch1;
};

extern pmx2_4Record pmx2_4;

void pmx2_4init(uint8_t* prgROM, uint32_t prgROMsize, uint8_t* prgRAM, uint32_t prgRAMsize,
                uint8_t* chrROM, uint32_t chrROMsize);
void pmx2initGet8(uint16_t address);
void pmx2initSet8(uint16_t address);
void pmx2initPPUGet8(uint16_t address);
void pmx4initGet8(uint16_t address);
void pmx4initSet8(uint16_t address);
void pmx4initPPUGet8(uint16_t address);
void pmx2_4initPPUSet8(uint16_t address);

uint8_t pmx2getROM0(uint16_t address);
uint8_t pmx4getROM0(uint16_t address);
uint8_t pmx2_4getROMLastM2(uint16_t address);
uint8_t pmx2_4getROMLastM1(uint16_t address);
uint8_t pmx2_4getROMLastM0(uint16_t address);
void pmx2setParamsAXXX(uint16_t address, uint8_t value);
void pmx4setParamsAXXX(uint16_t address, uint8_t value);
void pmx2_4setParamsBXXX(uint16_t address, uint8_t value);
void pmx2_4setParamsCXXX(uint16_t address, uint8_t value);
void pmx2_4setParamsDXXX(uint16_t address, uint8_t value);
void pmx2_4setParamsEXXX(uint16_t address, uint8_t value);
void pmx2_4setParamsFXXX(uint16_t address, uint8_t value);

uint8_t pmx2_4chrGetROM0(uint16_t address);
uint8_t pmx2_4chrGetROM1(uint16_t address);
uint8_t pmx2_4chrGetROM0SelFalse(uint16_t address);
uint8_t pmx2_4chrGetROM0SelTrue(uint16_t address);
uint8_t pmx2_4chrGetROM1SelFalse(uint16_t address);
uint8_t pmx2_4chrGetROM1SelTrue(uint16_t address);
