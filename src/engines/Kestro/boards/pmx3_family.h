// Boards built on the PMX3 record: the variants 12, 118, 119 and 224 and the
// game-select multicarts 37, 44, 45, 47, 49, 52 and 205, which set the PMX3
// outer-bank globals from an extra register.
#pragma once
#include <cstdint>

// ---- variants ----
extern uint16_t m118nt[6];
extern bool m119_chrIsRAM[8];
extern uint8_t m119_chrRAM[0x2000];

void m12init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m118init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m119init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m12initSet8(uint16_t address);
void m118initSet8(uint16_t address);
void m119initSet8(uint16_t address);
void m119initPPUSet8(uint16_t address);
void m224initSet8(uint16_t address);

// ---- game-select multicarts ----
extern bool pmx3add_prgRAMenable;
extern bool pmx3add_regLock;
extern uint8_t m45_curReg;
extern uint8_t m45_chrROMandVal;
extern uint8_t m49_prgmode;

// PMX3 PRG windows only: $6000-$7FFF reads stay open bus.
void pmx3NoRAMInitGet8(uint16_t address);
// $A001 on the boards whose outer register needs enabling first.
void pmx3addSetParamsAXX1(uint16_t address, uint8_t value);

void m37_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m44_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m45_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m47_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m49_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m52_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m205_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m49_initGet8(uint16_t address);
void m37_initSet8(uint16_t address);
void m44_initSet8(uint16_t address);
void m45_initSet8(uint16_t address);
void m47_initSet8(uint16_t address);
void m49_initSet8(uint16_t address);
void m52_initSet8(uint16_t address);
void m205_initSet8(uint16_t address);
void m37_reset();
void m44_reset();
void m45_reset();
void m47_reset();
void m49_reset();
void m52_reset();
void m205_reset();
