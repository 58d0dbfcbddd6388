// Loads a cartridge image into the 8-bit console core and runs it headless:
// the same load order and frame runner the emulator bridge uses, with
// the test ROMs' $6000 result protocol read back from PRG-RAM.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "apu.h"
#include "cpu.h"
#include "frame.h"
#include "input.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

namespace kestro_test {

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> data;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return data;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) data.insert(data.end(), buf, buf + n);
    fclose(f);
    return data;
}

// One loaded cartridge. Owns the image's PRG, CHR and PRG-RAM buffers, which
// the core keeps pointers into; only one machine may run at a time.
class Machine {
public:
    ~Machine() {
        if (bufsReady_) apuDeinitBufs();
    }

    // False when the image is too short or its board is not supported.
    bool load(const std::vector<uint8_t>& image) {
        mapperRomLayout lay;
        if (!mapperParseHeader(image.data(), (uint32_t)image.size(), &lay)) return false;
        prg_.assign(image.begin() + lay.prgOffset, image.begin() + lay.prgOffset + lay.prgSize);
        chr_.assign(image.begin() + lay.chrOffset, image.begin() + lay.chrOffset + lay.chrSize);
        prgRAM_.assign(lay.prgRAMSize, 0);
        if (prg_.empty()) prg_.assign(1, 0);  // never hand the core a null PRG pointer
        if (!bufsReady_) {
            apuInitBufs();
            bufsReady_ = true;
        }
        cpuInit();
        ppuInit();
        memInit();
        apuInit();
        inputInit();
        ppuMapper5 = lay.mapper == 5;
        if (lay.nameTables == 3)
            ppuSetNameTbl4Screen();
        else if (lay.nameTables == 2)
            ppuSetNameTblVertical();
        else
            ppuSetNameTblHorizontal();
        emuInitialNT = lay.nameTables;
        mapper = lay.mapper;
        return mapperInit(lay.mapper, prg_.data(), lay.prgSize, prgRAM_.data(), (uint32_t)prgRAM_.size(),
                          chr_.empty() ? nullptr : chr_.data(), (uint32_t)chr_.size());
    }

    bool loadFile(const std::string& path) { return load(readFile(path)); }

    // Runs until the picture unit finishes line 240, or at most maxCycles CPU
    // cycles (a ROM that stops the picture cannot hang the caller).
    // Returns false when the CPU refused to run or the cap was hit.
    bool frame(uint64_t maxCycles = 60000) {
        uint64_t ran = 0;
        const bool done = emuRunFrame(maxCycles, &ran);
        cycles += ran;
        if (done) apuUpdate();
        return done;
    }

    // A byte as the CPU would read it, without touching the open-bus value.
    uint8_t peek(uint16_t address) const { return memGet8ptr[address](address); }

    bool hasResultSignature() const {
        return peek(0x6001) == 0xDE && peek(0x6002) == 0xB0 && peek(0x6003) == 0x61;
    }

    std::string resultText() const {
        std::string s;
        for (uint16_t a = 0x6004; a < 0x7000; a++) {
            uint8_t c = peek(a);
            if (!c) break;
            s += (char)c;
        }
        return s;
    }

    // Runs a ROM that reports through $6000 until it finishes (status below
    // $80) or maxFrames pass. A requested reset ($81) is given a few frames
    // later, as a player pressing the button would. Returns the status
    // ($80 still running / no report, $81 reset never completed, else code).
    int runResultProtocol(int maxFrames) {
        int resetDelay = -1;
        for (int f = 0; f < maxFrames; f++) {
            if (!frame()) return -1;
            if (!hasResultSignature()) continue;
            uint8_t status = peek(0x6000);
            if (status < 0x80) return status;
            if (status == 0x81) {
                if (resetDelay < 0) resetDelay = 6;
                if (resetDelay-- == 0) {
                    cpuSoftReset();
                    resetDelay = -1;
                    // Wait for the ROM to report running again before the
                    // next reset request counts.
                    for (int g = 0; g < 30 && peek(0x6000) == 0x81; g++)
                        if (!frame()) return -1;
                }
            }
        }
        return hasResultSignature() ? peek(0x6000) : 0x80;
    }

    // FNV-1a 64 of the picture buffer.
    static uint64_t pictureHash() {
        uint64_t h = 1469598103934665603ull;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(textureImage);
        for (size_t i = 0; i < sizeof(textureImage); i++) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
        return h;
    }

    uint8_t mapper = 0;
    uint64_t cycles = 0;

private:
    std::vector<uint8_t> prg_, chr_, prgRAM_;
    bool bufsReady_ = false;
};

}  // namespace kestro_test
