// Cartridge boards: the board table, the per-cartridge hook-up of a board's
// handlers, and the cartridge image header.
#pragma once
#include <array>
#include <cstdint>

typedef void (*mapperInitFunc)(uint8_t* prg, uint32_t prgSize, uint8_t* prgRAM, uint32_t prgRAMSize,
                               uint8_t* chr, uint32_t chrSize);
typedef void (*mapperAddrFunc)(uint16_t address);
typedef void (*mapperVoidFunc)();

// One board: init, CPU read set-up, CPU write set-up, PPU read set-up,
// PPU write set-up, cycle, reset. A null init means "not supported".
struct mapperEntry {
    mapperInitFunc init;
    mapperAddrFunc initGet8;
    mapperAddrFunc initSet8;
    mapperAddrFunc initPPUGet8;
    mapperAddrFunc initPPUSet8;
    mapperVoidFunc cycle;
    mapperVoidFunc reset;
};

extern const std::array<mapperEntry, 256> mapperList;

extern mapperVoidFunc mapperCycle;
extern mapperVoidFunc mapperReset;
// Kind of pattern fetch under way: 0 background, 1 sprite, 2 CPU $2007 read.
extern uint8_t mapperChrMode;
// Name-table arrangement from the header: 1 horizontal, 2 vertical, 3 four-screen.
extern uint8_t emuInitialNT;

void mapperNone();
bool mapperInit(uint8_t number, uint8_t* prg, uint32_t prgSize, uint8_t* prgRAM, uint32_t prgRAMSize,
                uint8_t* chr, uint32_t chrSize);
// Bank-number mask: n rounded up to a power of two, minus one (8 -> 7, 5 -> 7, 1 -> 0).
uint32_t mapperGetAndValue(uint32_t n);

// Where the parts of a cartridge image lie, as read from its 16-byte header.
struct mapperRomLayout {
    uint8_t mapper;
    uint32_t prgOffset, prgSize;   // bytes into the image
    uint32_t chrOffset, chrSize;   // chrSize 0: the cartridge has CHR-RAM
    uint32_t prgRAMSize;
    uint8_t nameTables;            // 1 horizontal, 2 vertical, 3 four-screen
};

// False for an image shorter than the header. Sizes are cut down to what the
// image holds.
bool mapperParseHeader(const uint8_t* image, uint32_t size, mapperRomLayout* out);
