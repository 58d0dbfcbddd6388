// Sunsoft boards: Sunsoft-1 (board 184), Sunsoft-3 (67), Sunsoft-4 (68) and
// Sunsoft-5B (69).
#pragma once
#include <cstdint>

// Set by s1init and read by s1initSet8, so it must be settled before handlers are installed.
extern uint8_t s1_usesChrRAM;

struct s3Record {
    uint16_t counter;
    // 0 means the next counter write is the high byte, 1 the low byte.
    uint8_t toggle;
    // s3cycle clears this itself when the counter runs out.
    uint8_t enabled;
};
extern s3Record s3;

struct s4Record {
    uint8_t* prgRAM;
    uint8_t* chrBase;
    uint32_t chrMask;
    uint8_t* ntROM[2];
    uint8_t ntRAM[2][0x400];
    uint8_t* ramPage[2];
    // Derived pointers, one per name table; each leads to a ROM page or into ntRAM.
    uint8_t* slot[4];
    uint8_t sel[4];
    uint8_t prgRAMenabled;
    uint8_t ntROMmode;
};
extern s4Record s4;

struct s5BRecord {
    uint8_t* prgROM;
    uint8_t* prgRAM;
    uint32_t prgROMmask;
    uint32_t prgRAMmask;
    // Kept unmasked; prgROMmask or prgRAMmask is applied when window6000 is set.
    uint32_t offset6000;
    uint8_t* window6000;
    uint16_t counter;
    uint8_t command;
    // irqEnable only gates the interrupt, while counterEnable starts and stops the countdown.
    uint8_t ramSelect, ramEnable, irqEnable, counterEnable;
};
extern s5BRecord s5B;

void s1init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void s1initSet8(uint16_t address);
void s3init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void s3initSet8(uint16_t address);
void s3cycle();
void s4init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void s4initGet8(uint16_t address);
void s4initSet8(uint16_t address);
void s4initPPUGet8(uint16_t address);
void s4initPPUSet8(uint16_t address);
void s5Binit(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void s5BinitGet8(uint16_t address);
void s5BinitSet8(uint16_t address);
void s5Bcycle();
