// Boards 19 and 210: one board for the Namco N129/N163, N175 and N340 chips.
// The header does not tell them apart, so the board starts undecided and
// settles on a chip at the first access that only one of them answers,
// re-installing its handlers so no access has to test the chip again.
#pragma once
#include <cstdint>

struct namcoRecord {
    uint8_t* prgRAM;
    uint8_t* chrBase;
    uint8_t* chrSlot[8];
    bool chrSlotIsROM[8];
    uint32_t prgRAMsize;
    uint32_t chrSize;
    uint32_t chrReg[8];
    uint8_t ntRAM[2][0x400];
    uint8_t* ntSlot[4];
    bool ntSlotIsROM[4];
    bool chrLowRAM;
    bool chrHighRAM;
    uint8_t ntReg[4];
    uint16_t irqCounter;
    bool irqEnable;
    uint8_t chipType;  // 0 N129/N163, 1 N175, 2 N340, 3 undecided
    uint32_t chrMask;
};
extern namcoRecord namco;

void namco_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void namco_initGet8(uint16_t address);
void namco_initSet8(uint16_t address);
void namco_initPPUGet8(uint16_t address);
void namco_initPPUSet8(uint16_t address);
void namco_cycle();
