// The PMX5 board (board 5): PRG in four modes mixing ROM and 64 KB of
// PRG-RAM, two sets of 1 KB CHR windows, 1 KB of ExRAM, a multiplier, its own
// name-table memory with fill mode, extended attributes, a vertical split and
// a scanline IRQ counted from the picture unit's tile fetches.
#pragma once
#include <cstdint>

struct pmx5Record {
    uint8_t* prgROM;
    uint8_t* prgRAM;
    uint8_t* prgRAMwindow;
    uint8_t* chrBase;
    uint8_t* chrSlotA[8];
    uint8_t* chrSlotB[8];
    uint8_t* prgSlot[4];
    bool prgSlotIsROM[3];
    uint32_t prgROMsize;
    uint32_t prgRAMsize;
    uint32_t chrSize;
    uint8_t chrRAM[0x2000];
    uint8_t ntRAM[2][0x400];
    uint8_t exRAM[0x400];
    uint32_t prgRAMbankReg;
    uint32_t prgReg[4];
    bool prgRegIsROM[3];
    uint32_t chrRegA[8];
    uint32_t chrRegB[4];
    uint32_t chrUpper;
    uint8_t ntMap[4];
    uint8_t prgMode;
    uint8_t chrMode;
    uint8_t scanline;
    uint8_t irqTarget;
    uint8_t fillTile;
    uint8_t fillAttr;
    bool irqEnable;
    bool irqPending;
    bool chrLastB;
    bool splitEnable;
    bool splitArmed;
    bool splitLeft;
    bool splitActive;
    uint8_t splitTile;
    uint8_t splitBank;
    uint8_t tileCounter;
    uint8_t exRAMmode;
    uint8_t exTileBank;
    uint8_t exAttr;
    uint8_t multA;
    uint8_t multB;
    uint16_t product;
    uint32_t prgROMmask;
    uint32_t prgRAMmask;
    uint32_t chrMask;
    uint32_t prgRAMchip;
    uint32_t prgRegChip[3];
};
extern pmx5Record pmx5;

void pmx5init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void pmx5initGet8(uint16_t address);
void pmx5initSet8(uint16_t address);
void pmx5initPPUGet8(uint16_t address);
void pmx5initPPUSet8(uint16_t address);
