// PMX1 board (boards 1 and 155): a five-write serial port loads four
// registers that bank PRG in 16 or 32 KB windows (with an outer 256 KB half
// for larger ROMs), CHR in 4 or 8 KB windows, and set the mirroring.
#pragma once
#include <cstdint>

struct pmx1Record {
    bool hasPrgRAM;
    uint32_t prgROMsize;
    uint32_t prgOuter;      // 0 or 256 KB
    uint32_t prgBankReg;    // PRG register x 16 KB
    uint32_t prgFirst;      // bank fixed at $8000 in the first-bank-fixed mode
    uint32_t prgLastFixed;  // last 16 KB bank inside a 256 KB half
    uint32_t chrReg0;       // CHR register 0 x 4 KB
    uint32_t chrReg1;       // CHR register 1 x 4 KB
    uint8_t shiftReg;       // $10 when empty: the marker bit reaches bit 0 on the fifth write
    bool prg32Mode;
    bool prgFixLast;        // 16 KB mode: $C000 fixed (1) or $8000 fixed (0)
    bool chr8Mode;
};

extern pmx1Record pmx1;

void pmx1init(uint8_t* prgROM, uint32_t prgROMsize, uint8_t* prgRAM, uint32_t prgRAMsize,
              uint8_t* chrROM, uint32_t chrROMsize);
void pmx1initGet8(uint16_t address);
void pmx1initSet8(uint16_t address);
void pmx1setParams(uint16_t address, uint8_t value);
void pmx1SetPrgROMBankPtr();
void pmx1SetChrBankPtr();
