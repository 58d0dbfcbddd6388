// Drives one cartridge board with a stream of bytes: the image sizes (odd,
// CHR-less, power-of-two), then CPU and PPU reads and writes at any address,
// pattern fetches of every kind and cycles of the board and sound unit. The
// image buffers end exactly at an inaccessible guard region of 1 MB, so any
// window that reaches past an image stops the run, however far it reaches.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "apu.h"
#include "cpu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

// The boards of the expansion-sound and large-board family.
inline const std::vector<uint8_t>& sweepBoards() {
    static const std::vector<uint8_t> b = {5,  19, 21, 22, 23, 24, 25, 26, 67,  68,  69,  73,
                                           75, 76, 85, 88, 95, 112, 154, 184, 206, 210};
    return b;
}

struct SweepImage {
    uint32_t prgKB, chrKB;
};

inline const std::vector<SweepImage>& sweepImages() {
    static const std::vector<SweepImage> v = {{128, 128}, {40, 24}, {96, 0}, {8, 0}, {512, 512}, {24, 1}};
    return v;
}

// A buffer of `size` bytes whose last byte is followed by unmapped memory.
class GuardedBuffer {
public:
    GuardedBuffer() = default;
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer() { release(); }

    uint8_t* assign(size_t size) {
        release();
        size_t page = (size_t)sysconf(_SC_PAGESIZE);
        span_ = (size + page - 1) / page * page;
        total_ = span_ + kGuard;
        void* p = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            base_ = nullptr;
            return nullptr;
        }
        base_ = static_cast<uint8_t*>(p);
        mprotect(base_ + span_, kGuard, PROT_NONE);
        data_ = base_ + span_ - size;
        size_ = size;
        return data_;
    }
    uint8_t* data() const { return size_ ? data_ : nullptr; }
    size_t size() const { return size_; }
    uint8_t& operator[](size_t i) { return data_[i]; }

private:
    static constexpr size_t kGuard = 1 << 20;
    void release() {
        if (base_) munmap(base_, total_);
        base_ = data_ = nullptr;
        size_ = 0;
    }
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t span_ = 0, total_ = 0, size_ = 0;
};

class BoardSweep {
public:
    bool load(uint8_t mapper, const SweepImage& img, uint8_t nameTables) {
        prg_.assign(img.prgKB * 1024);
        for (size_t i = 0; i < prg_.size(); i++) prg_[i] = (uint8_t)(i * 7 + (i >> 13));
        chr_.assign(img.chrKB * 1024);
        for (size_t i = 0; i < chr_.size(); i++) chr_[i] = (uint8_t)(i >> 10);
        ram_.assign(mapper == 5 ? 0x10000 : 0x2000);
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
        apuInit();
        interrupt = 0;
        return mapperInit(mapper, prg_.data(), (uint32_t)prg_.size(), ram_.data(), (uint32_t)ram_.size(),
                          chr_.data(), (uint32_t)chr_.size());
    }

    // One operation from three bytes of the stream.
    void step(uint8_t op, uint8_t a, uint8_t b) {
        uint16_t hi = (uint16_t)(a << 8 | b);
        switch (op & 15) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            // Register writes, mostly into the board's areas.
            static const uint16_t bases[8] = {0x4800, 0x5000, 0x5100, 0x5200, 0x6000, 0x8000, 0xA000, 0xC000};
            uint16_t addr = (op & 16) ? (uint16_t)(0x4020 + hi % 0xBFE0)
                                      : (uint16_t)(bases[(op >> 5) & 7] + ((a & 0x7F) << 6) + (b & 0x3F));
            if (addr < 0x4020) addr = 0x4020;
            memSet8(addr, b ^ a);
            break;
        }
        case 5: memGet8((uint16_t)(0x4020 + hi % 0xBFE0)); break;
        case 6: memPPUSet8((uint16_t)(hi & 0x3FFF), b); break;
        case 7:
            mapperChrMode = (uint8_t)(a % 3);
            ppu816Sprite = b & 1;
            memPPUGet8((uint16_t)(hi & 0x3FFF));
            break;
        case 8:
            for (int i = 0; i < (a | 1) * 8; i++) {
                apuCycle();
                mapperCycle();
            }
            break;
        case 9:
            if (ppuMapper5) {
                static const uint16_t dots[6] = {1, 9, 321, 329, 337, 339};
                pmx5setTile(dots[a % 6]);
                ppuInFrame = b & 1;
            }
            break;
        case 10: readAllWindows(); break;
        default: memSet8((uint16_t)(0x8000 | hi), b); break;
        }
        interrupt = 0;
    }

    void readAllWindows() {
        for (uint32_t a = 0x4020; a < 0x10000; a += 0x1FF) memGet8ptr[a]((uint16_t)a);
        memGet8ptr[0xFFFF](0xFFFF);
        for (uint32_t a = 0; a < 0x3F00; a += 0x3FF) memPPUGet8ptr[a]((uint16_t)a);
    }

private:
    GuardedBuffer prg_, chr_, ram_;
};
