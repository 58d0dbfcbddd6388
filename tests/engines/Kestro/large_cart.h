// Bank-stamped cartridges for the larger boards, loaded in process. Every
// PRG-ROM byte holds its 8 KB bank number. In CHR-ROM the byte at offset 1 of
// each 1 KB bank holds the bank number's high byte and every other byte its
// low byte, so chrBank() names banks beyond 255 (512 KB images). The buffers
// are exactly as large as asked, so a window past the end trips the address
// sanitizer.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

#include "apu.h"
#include "cpu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

struct LargeCart {
    std::vector<uint8_t> prg, chr, ram;

    // nameTables: 1 horizontal, 2 vertical, 3 four-screen, as the loader sets them.
    bool load(uint8_t mapper, uint32_t prgBytes, uint32_t chrBytes, uint8_t nameTables = 1,
              uint32_t ramBytes = 0x2000) {
        prg.assign(prgBytes, 0);
        for (uint32_t i = 0; i < prgBytes; i++) prg[i] = (uint8_t)(i >> 13);
        chr.assign(chrBytes, 0);
        for (uint32_t i = 0; i < chrBytes; i++) chr[i] = (uint8_t)(((i & 0x3FF) == 1) ? (i >> 18) : (i >> 10));
        ram.assign(ramBytes, 0);
        ppuInit();
        ppu4Screen = 0;
        if (nameTables == 3)
            ppuSetNameTbl4Screen();
        else if (nameTables == 2)
            ppuSetNameTblVertical();
        else
            ppuSetNameTblHorizontal();
        emuInitialNT = nameTables;
        ppuMapper5 = mapper == 5;
        memInit();
        interrupt = 0;
        cpuWriteTMP = 0;
        return mapperInit(mapper, prg.data(), prgBytes, ram.data(), ramBytes, chrBytes ? chr.data() : nullptr,
                          chrBytes);
    }
};

struct CartWrite {
    uint16_t address;
    uint8_t value;
};

inline void writeAll(const std::vector<CartWrite>& writes) {
    for (const CartWrite& w : writes) memSet8(w.address, w.value);
}

// Handler reads that leave the open-bus byte alone.
inline uint8_t cpuRead(uint16_t a) { return memGet8ptr[a](a); }
inline uint8_t ppuRead(uint16_t a) { return memPPUGet8(a); }

// 8 KB PRG banks at $8000, $A000, $C000, $E000 (each checked at both ends).
inline std::vector<int> prgBanks() {
    std::vector<int> v;
    for (uint32_t a = 0x8000; a < 0x10000; a += 0x2000) {
        int b = cpuRead((uint16_t)a);
        v.push_back(cpuRead((uint16_t)(a + 0x1FFF)) == b ? b : -1);
    }
    return v;
}

// 1 KB CHR bank at a pattern address.
inline int chrBank(uint16_t a) {
    uint16_t base = a & 0x1C00;
    return ppuRead((uint16_t)(base | 2)) | (ppuRead((uint16_t)(base | 1)) << 8);
}

inline std::vector<int> chrBanks() {
    std::vector<int> v;
    for (uint16_t a = 0; a < 0x2000; a += 0x400) v.push_back(chrBank(a));
    return v;
}

inline std::vector<uint16_t> nameTablePages() {
    return {ppu.ntOffset[0], ppu.ntOffset[1], ppu.ntOffset[2], ppu.ntOffset[3]};
}

// Loads a board (PRG and CHR sizes in KB), makes the writes and checks the
// PRG banks, then the CHR banks and name-table pages where they are given
// (empty: not checked). The bank tables of every board family share it.
inline void expectWindowsAfterWrites(uint8_t board, uint32_t prgKB, uint32_t chrKB, uint8_t nameTables,
                                     const std::vector<CartWrite>& writes, const std::vector<int>& prg,
                                     const std::vector<int>& chr, const std::vector<uint16_t>& nt) {
    LargeCart cart;
    testing::internal::CaptureStdout();
    bool ok = cart.load(board, prgKB << 10, chrKB << 10, nameTables);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    writeAll(writes);
    EXPECT_EQ(prgBanks(), prg);
    if (!chr.empty()) { EXPECT_EQ(chrBanks(), chr); }
    if (!nt.empty()) { EXPECT_EQ(nameTablePages(), nt); }
}

// CPU cycles of the board's cycle hook until the cartridge IRQ line rises;
// -1 when it does not within the limit.
inline int cyclesToIrq(int limit) {
    for (int i = 1; i <= limit; i++) {
        mapperCycle();
        if (interrupt & 1) return i;
    }
    return -1;
}
