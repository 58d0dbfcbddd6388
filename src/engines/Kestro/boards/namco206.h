// The Namco 206 bank-select board and its variants 76, 88, 95, 112 and 154:
// two switchable and two fixed 8 KB PRG windows, CHR-ROM in two 2 KB and four
// 1 KB windows (four 2 KB windows on board 76).
#pragma once
#include <cstdint>

extern uint8_t m206Register;
extern uint8_t* m206chrROM;
extern uint32_t m206chrROMand;
extern uint8_t* m206CHRBank0Ptr;
extern uint8_t* m206CHRBank1Ptr;
extern uint8_t* m206CHRBank2Ptr;
extern uint8_t* m206CHRBank3Ptr;
extern uint8_t* m206CHRBank4Ptr;
extern uint8_t* m206CHRBank5Ptr;
extern uint16_t m112b0Upper, m112b1Upper, m112b2Upper, m112b3Upper;
extern uint8_t m112_usesPrgRAM;
extern uint16_t m95nt0, m95nt1;

void m206init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m95init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m112init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m112initGet8(uint16_t address);
void m206initSet8(uint16_t address);
void m76initSet8(uint16_t address);
void m88initSet8(uint16_t address);
void m95initSet8(uint16_t address);
void m112initSet8(uint16_t address);
void m154initSet8(uint16_t address);
void m206initPPUGet8(uint16_t address);
void m76initPPUGet8(uint16_t address);
void m206initPPUSet8(uint16_t address);
