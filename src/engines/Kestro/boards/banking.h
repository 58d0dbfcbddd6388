// Shared bank windows for cartridge boards: PRG-ROM in 4/8/16/32 KB windows at
// $8000-$FFFF, a fixed 8 KB PRG-RAM window at $6000-$7FFF and CHR in 1/2/4/8 KB
// windows at PPU $0000-$1FFF, backed by CHR-ROM or one common 8 KB CHR-RAM.
// Bank decisions are made when a board writes a register (a pointer update);
// the installed handlers only index through the current pointers.
#pragma once
#include <cstdint>
#include <vector>

// One record per window size. slot[i] = base + (offset & mask).
template <int N>
struct bankWindows {
    uint8_t* base;
    uint32_t mask;
    uint8_t* slot[N];
};

extern bankWindows<8> prg4;
extern bankWindows<4> prg8;
extern bankWindows<2> prg16;
extern bankWindows<1> prg32;
extern bankWindows<8> chr1;
extern bankWindows<4> chr2;
extern bankWindows<2> chr4;
extern bankWindows<1> chr8;

extern uint8_t* prgRAM8;
extern uint8_t common_chrRAM[0x2000];

// PRG-ROM sets: init(rom, size), per-address read installer, bank setters
// taking a byte offset (bank number shifted by the window size).
void prg4init(uint8_t* rom, uint32_t size);
void prg8init(uint8_t* rom, uint32_t size);
void prg16init(uint8_t* rom, uint32_t size);
void prg32init(uint8_t* rom, uint32_t size);
void prg4initGet8(uint16_t address);
void prg8initGet8(uint16_t address);
void prg16initGet8(uint16_t address);
void prg32initGet8(uint16_t address);

void prg4setBank0(uint32_t offset);
void prg4setBank1(uint32_t offset);
void prg4setBank2(uint32_t offset);
void prg4setBank3(uint32_t offset);
void prg4setBank4(uint32_t offset);
void prg4setBank5(uint32_t offset);
void prg4setBank6(uint32_t offset);
void prg4setBank7(uint32_t offset);
void prg8setBank0(uint32_t offset);
void prg8setBank1(uint32_t offset);
void prg8setBank2(uint32_t offset);
void prg8setBank3(uint32_t offset);
void prg16setBank0(uint32_t offset);
void prg16setBank1(uint32_t offset);
void prg32setBank0(uint32_t offset);

uint8_t prg4GetROM0(uint16_t a);
uint8_t prg4GetROM1(uint16_t a);
uint8_t prg4GetROM2(uint16_t a);
uint8_t prg4GetROM3(uint16_t a);
uint8_t prg4GetROM4(uint16_t a);
uint8_t prg4GetROM5(uint16_t a);
uint8_t prg4GetROM6(uint16_t a);
uint8_t prg4GetROM7(uint16_t a);
uint8_t prg8GetROM0(uint16_t a);
uint8_t prg8GetROM1(uint16_t a);
uint8_t prg8GetROM2(uint16_t a);
uint8_t prg8GetROM3(uint16_t a);
uint8_t prg16GetROM0(uint16_t a);
uint8_t prg16GetROM1(uint16_t a);
uint8_t prg32GetROM0(uint16_t a);
uint8_t prg32_16GetROM0(uint16_t a);

// PRG-RAM: the first 8 KB of the loader's buffer at $6000-$7FFF.
void prgRAM8init(uint8_t* ram);
void prgRAM8initGet8(uint16_t address);
void prgRAM8initSet8(uint16_t address);
uint8_t prgRAM8get8(uint16_t a);
void prgRAM8set8(uint16_t a, uint8_t v);

// CHR sets: init(rom or null for CHR-RAM, size); read installers; write
// installers (only with CHR-RAM); bank setters taking a byte offset.
void chr1init(uint8_t* rom, uint32_t size);
void chr2init(uint8_t* rom, uint32_t size);
void chr4init(uint8_t* rom, uint32_t size);
void chr8init(uint8_t* rom, uint32_t size);
void chr1initPPUGet8(uint16_t address);
void chr2initPPUGet8(uint16_t address);
void chr4initPPUGet8(uint16_t address);
void chr8initPPUGet8(uint16_t address);
void chr1initPPUSet8(uint16_t address);
void chr2initPPUSet8(uint16_t address);
void chr4initPPUSet8(uint16_t address);
void chr8initPPUSet8(uint16_t address);

void chr1setBank0(uint32_t offset);
void chr1setBank1(uint32_t offset);
void chr1setBank2(uint32_t offset);
void chr1setBank3(uint32_t offset);
void chr1setBank4(uint32_t offset);
void chr1setBank5(uint32_t offset);
void chr1setBank6(uint32_t offset);
void chr1setBank7(uint32_t offset);
void chr2setBank0(uint32_t offset);
void chr2setBank1(uint32_t offset);
void chr2setBank2(uint32_t offset);
void chr2setBank3(uint32_t offset);
void chr4setBank0(uint32_t offset);
void chr4setBank1(uint32_t offset);
void chr8setBank0(uint32_t offset);

uint8_t chr1getROM0(uint16_t a);
uint8_t chr1getROM1(uint16_t a);
uint8_t chr1getROM2(uint16_t a);
uint8_t chr1getROM3(uint16_t a);
uint8_t chr1getROM4(uint16_t a);
uint8_t chr1getROM5(uint16_t a);
uint8_t chr1getROM6(uint16_t a);
uint8_t chr1getROM7(uint16_t a);
uint8_t chr2getROM0(uint16_t a);
uint8_t chr2getROM1(uint16_t a);
uint8_t chr2getROM2(uint16_t a);
uint8_t chr2getROM3(uint16_t a);
uint8_t chr4getROM0(uint16_t a);
uint8_t chr4getROM1(uint16_t a);
uint8_t chr8getROM0(uint16_t a);
void chr1setRAM0(uint16_t a, uint8_t v);
void chr1setRAM1(uint16_t a, uint8_t v);
void chr1setRAM2(uint16_t a, uint8_t v);
void chr1setRAM3(uint16_t a, uint8_t v);
void chr1setRAM4(uint16_t a, uint8_t v);
void chr1setRAM5(uint16_t a, uint8_t v);
void chr1setRAM6(uint16_t a, uint8_t v);
void chr1setRAM7(uint16_t a, uint8_t v);
void chr2setRAM0(uint16_t a, uint8_t v);
void chr2setRAM1(uint16_t a, uint8_t v);
void chr2setRAM2(uint16_t a, uint8_t v);
void chr2setRAM3(uint16_t a, uint8_t v);
void chr4setRAM0(uint16_t a, uint8_t v);
void chr4setRAM1(uint16_t a, uint8_t v);
void chr8setRAM0(uint16_t a, uint8_t v);

// A board's own windows read through the same mirrored copy: returns rom when
// its size is already a power of two of at least `window` bytes, else a copy
// in `store` padded to that size by repeating the image (zeros when empty).
#include <vector>
uint8_t* bankMirroredImage(std::vector<uint8_t>& store, uint8_t* rom, uint32_t size, uint32_t window);
// A readable copy of `rom` whose size is a power of two of at least `window`
// bytes: the image itself when it already is one, else the image repeated
// into `store` (all zeros when there is no image). Boards that keep window
// pointers of their own read through it, so that a masked bank offset plus
// the in-window index stays inside memory. *mask receives size - 1.
uint8_t* bankPadded(std::vector<uint8_t>& store, uint8_t* rom, uint32_t size, uint32_t window, uint32_t* mask);
