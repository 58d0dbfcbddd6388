// Konami VRC boards: VRC1 (board 75), VRC2/VRC4 (21, 22, 23, 25), VRC3 (73),
// VRC6 (24, 26) and VRC7 (85).
#pragma once
#include <cstdint>

extern uint32_t vrc1_curCHRBank0, vrc1_curCHRBank1;

// State of boards 21, 22, 23 and 25. The PRG fields are byte offsets, ready to pass to the bank
// functions.
struct vrc2_4Record {
    uint8_t usesPrgRAM;
    uint32_t prgReg0, prgReg1;
    uint32_t secondLast, last;
    // Nine-bit bank numbers. The low nibble and the upper five bits are written separately, so the
    // joined value has to be kept.
    uint32_t chrReg[8];
    uint8_t swapMode;
};
extern vrc2_4Record vrc2_4;

struct vrc3Record {
    uint8_t usesPrgRAM;
    // Counts up towards overflow; in 8-bit mode only the low byte moves.
    uint16_t counter;
    uint16_t reload;
    uint8_t enabled;
    // Becomes the value of enabled on an acknowledge write.
    uint8_t enableAfterAck;
    uint8_t mode8;
};
extern vrc3Record vrc3;

// Holds direct ROM pointers, each equal to prgROM plus its matching offset field; change both
// together.
struct vrc6Record {
    uint8_t* prgROM;
    uint32_t prgSize;
    uint32_t prgMask;
    uint8_t usesPrgRAM;
    uint8_t* prg16;  // $8000
    uint8_t* prg8;   // $C000
    uint8_t* prgLast;  // $E000
    uint32_t off16, off8, offLast;
    uint32_t chrReg[8];
    // 0 means eight 1 KB banks, 1 four 2 KB banks, and 2 four 1 KB banks followed by two 2 KB
    // banks.
    uint8_t chrMode;
};
extern vrc6Record vrc6;
extern uint8_t vrc7_usesPrgRAM;

void vrc1init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void vrc1initSet8(uint16_t address);

void vrc2_4_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void vrc2_4_initGet8(uint16_t address);
void m21_initSet8(uint16_t address);
void m22_initSet8(uint16_t address);
void m23_initSet8(uint16_t address);
void m25_initSet8(uint16_t address);

void vrc3init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void vrc3initGet8(uint16_t address);
void vrc3initSet8(uint16_t address);
void vrc3cycle();

void vrc6init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void vrc6initGet8(uint16_t address);
void m24_initSet8(uint16_t address);
void m26_initSet8(uint16_t address);
void vrc6cycle();

void vrc7init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void vrc7initGet8(uint16_t address);
void vrc7initSet8(uint16_t address);
