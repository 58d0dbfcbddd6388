// Synthetic cartridges for the board tests: every byte of the PRG-ROM holds
// its 8 KB bank number and every byte of the CHR-ROM its 1 KB bank number, so
// a read through any window tells which bank the window shows. The images are
// exactly as large as asked, so a window pointing past the end trips the
// address sanitizer.
#pragma once
#include <cstdint>
#include <vector>

#include "cpu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

struct PmxCart {
    std::vector<uint8_t> prg, chr, ram;

    // nameTables: 1 horizontal, 2 vertical, 3 four-screen, as the loader sets them.
    bool load(uint8_t mapper, uint32_t prgBytes, uint32_t chrBytes, uint8_t nameTables = 2) {
        prg.assign(prgBytes, 0);
        for (uint32_t i = 0; i < prgBytes; i++) prg[i] = (uint8_t)(i >> 13);
        chr.assign(chrBytes, 0);
        for (uint32_t i = 0; i < chrBytes; i++) chr[i] = (uint8_t)(i >> 10);
        ram.assign(0x2000, 0);
        ppuInit();
        ppu4Screen = 0;
        ppuMapper5 = mapper == 5;  // as the loader sets it
        if (nameTables == 3)
            ppuSetNameTbl4Screen();
        else if (nameTables == 2)
            ppuSetNameTblVertical();
        else
            ppuSetNameTblHorizontal();
        memInit();
        interrupt = 0;
        cpuWriteTMP = 0;
        return mapperInit(mapper, prg.data(), prgBytes, ram.data(), (uint32_t)ram.size(),
                          chrBytes ? chr.data() : nullptr, chrBytes);
    }
};

struct PmxWrite {
    uint16_t address;
    uint8_t value;
};

inline void pmxWriteAll(const std::vector<PmxWrite>& writes) {
    for (const PmxWrite& w : writes) memSet8(w.address, w.value);
}

// 8 KB PRG bank shown at a CPU address.
inline int pmxPrgBank8(uint16_t address) { return memGet8(address); }

// 1 KB CHR bank shown at a PPU address.
inline int pmxChrBank1(uint16_t address) { return memPPUGet8(address); }

// Name-table arrangement as the four page offsets, for comparison.
inline std::vector<uint16_t> pmxNameTables() {
    return {ppu.ntOffset[0], ppu.ntOffset[1], ppu.ntOffset[2], ppu.ntOffset[3]};
}
inline const std::vector<uint16_t> kPmxVertical = {0, 0x400, 0, 0x400};
inline const std::vector<uint16_t> kPmxHorizontal = {0, 0, 0x400, 0x400};
inline const std::vector<uint16_t> kPmxSingleLower = {0, 0, 0, 0};
inline const std::vector<uint16_t> kPmxSingleUpper = {0x400, 0x400, 0x400, 0x400};
inline const std::vector<uint16_t> kPmxFourScreen = {0, 0x400, 0x800, 0xC00};
