// Cartridges laid out in code for the 8-bit console core: a small 6502
// assembler, the power-on start they share, the image wrapper, and the busy
// board-4 cartridge that keeps the picture, sound and board all working (it
// is both measured and pinned: its frames must not change when the core is
// made faster).
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace kestro_test {

// Just enough of a 6502 assembler to lay out the busy cartridge's code.
struct Asm {
    uint16_t org;
    std::vector<uint8_t> code;
    std::map<std::string, uint16_t> labels;
    struct Fix {
        size_t at;
        std::string label;
        bool relative;
    };
    std::vector<Fix> fixes;

    explicit Asm(uint16_t origin) : org(origin) {}
    uint16_t pc() const { return (uint16_t)(org + code.size()); }
    void label(const std::string& name) { labels[name] = pc(); }
    void b(std::initializer_list<int> bytes) {
        for (int v : bytes) code.push_back((uint8_t)v);
    }
    void abs(int op, uint16_t address) { b({op, address & 0xFF, address >> 8}); }
    void lda(int v) { b({0xA9, v}); }
    void sta(uint16_t address) { abs(0x8D, address); }
    void branch(int op, const std::string& target) {
        b({op, 0});
        fixes.push_back({code.size() - 1, target, true});
    }
    void jmp(const std::string& target) {
        b({0x4C, 0, 0});
        fixes.push_back({code.size() - 2, target, false});
    }
    bool link() {
        for (const Fix& f : fixes) {
            auto it = labels.find(f.label);
            if (it == labels.end()) return false;
            if (f.relative) {
                int delta = (int)it->second - (int)(org + f.at + 1);
                if (delta < -128 || delta > 127) return false;
                code[f.at] = (uint8_t)delta;
            } else {
                code[f.at] = (uint8_t)(it->second & 0xFF);
                code[f.at + 1] = (uint8_t)(it->second >> 8);
            }
        }
        return true;
    }
};

// The start every generated cartridge shares: interrupts off, the stack
// set, no frame-counter IRQ (a board's IRQ is then the only one), the
// picture off, then two vertical blanks waited out.
inline void powerOnStart(Asm& a) {
    a.label("reset");
    a.b({0x78, 0xD8, 0xA2, 0xFF, 0x9A});  // SEI CLD LDX #$FF TXS
    a.lda(0x40);
    a.sta(0x4017);
    a.lda(0);
    a.sta(0x2000);
    a.sta(0x2001);
    a.label("vbl1");
    a.abs(0x2C, 0x2002);  // BIT $2002
    a.branch(0x10, "vbl1");
    a.label("vbl2");
    a.abs(0x2C, 0x2002);
    a.branch(0x10, "vbl2");
}

// A linked program as a cartridge image: the 16-byte header (32 KB PRG-ROM,
// chrKB of CHR-ROM, header bytes 6 and 7 as given), the code at its origin
// in the PRG-ROM's top 32 KB, the vectors at the labels "nmi", "reset" and
// "irq", and CHR-ROM byte i from chr(i).
inline std::vector<uint8_t> cartridgeImage(Asm& a, uint32_t chrKB, uint8_t flags6, uint8_t flags7, uint8_t (*chr)(uint32_t)) {
    std::vector<uint8_t> image(16 + 0x8000 + chrKB * 1024, 0);
    const uint8_t header[16] = {'N', 'E', 'S', 0x1A, 2, (uint8_t)(chrKB / 8), flags6, flags7};
    std::copy(header, header + 16, image.begin());
    uint8_t* prg = &image[16];
    std::copy(a.code.begin(), a.code.end(), prg + (a.org - 0x8000));
    auto vec = [&](uint16_t at, const char* name) {
        uint16_t t = a.labels[name];
        prg[at - 0x8000] = (uint8_t)(t & 0xFF);
        prg[at - 0x8000 + 1] = (uint8_t)(t >> 8);
    };
    vec(0xFFFA, "nmi");
    vec(0xFFFC, "reset");
    vec(0xFFFE, "irq");
    for (uint32_t i = 0; i < chrKB * 1024; i++) prg[0x8000 + i] = chr(i);
    return image;
}

// A picture to draw: the 32 palette entries and the name tables $2000-$27FF
// filled with varying values.
inline void fillPaletteAndNameTables(Asm& a) {
    // Palette: 32 entries.
    a.lda(0x3F);
    a.sta(0x2006);
    a.lda(0x00);
    a.sta(0x2006);
    a.b({0xA2, 0x00});  // LDX #0
    a.label("pal");
    a.b({0x8A});  // TXA
    a.sta(0x2007);
    a.b({0xE8, 0xE0, 0x20});  // INX CPX #$20
    a.branch(0xD0, "pal");
    // Name tables $2000-$27FF: varying tiles.
    a.lda(0x20);
    a.sta(0x2006);
    a.lda(0x00);
    a.sta(0x2006);
    a.b({0xA0, 0x08, 0xA2, 0x00});  // LDY #8 LDX #0
    a.label("nt");
    a.b({0x8A});
    a.sta(0x2007);
    a.b({0xE8});
    a.branch(0xD0, "nt");
    a.b({0x88});
    a.branch(0xD0, "nt");
}

// Cartridge image: 16-byte header, 32 KB PRG-ROM, 64 KB CHR-ROM, board 4.
inline std::vector<uint8_t> busyCartridge() {
    Asm a(0xE000);
    powerOnStart(a);
    fillPaletteAndNameTables(a);
    // Sprite page $0200: 64 sprites spread over the screen.
    a.b({0xA2, 0x00});
    a.label("oam");
    a.b({0x8A});
    a.abs(0x9D, 0x0200);  // STA $0200,X
    a.b({0xE8});
    a.branch(0xD0, "oam");
    // A pulse channel playing.
    a.lda(0x01);
    a.sta(0x4015);
    a.lda(0xBF);
    a.sta(0x4000);
    a.lda(0xFF);
    a.sta(0x4002);
    a.lda(0x08);
    a.sta(0x4003);
    // Scanline IRQ every 16 lines.
    a.lda(15);
    a.sta(0xC000);
    a.sta(0xC001);
    a.sta(0xE001);
    // NMI on, sprites from $1000; show background and sprites.
    a.lda(0x88);
    a.sta(0x2000);
    a.lda(0x1E);
    a.sta(0x2001);
    a.b({0x58});  // CLI
    a.label("main");
    a.b({0xE6, 0x10, 0xA5, 0x10, 0x65, 0x11, 0x85, 0x11});  // INC $10 LDA $10 ADC $11 STA $11
    a.abs(0xBD, 0x8000);                                    // LDA $8000,X
    a.b({0x9D, 0x00, 0x03, 0xE8});                          // STA $0300,X INX
    a.jmp("main");

    a.label("nmi");
    a.b({0x48, 0xE6, 0x21});  // PHA INC $21 (frames seen)
    a.lda(0x02);
    a.sta(0x4014);  // sprite DMA from $0200
    a.b({0xA5, 0x12});
    a.sta(0x2005);
    a.sta(0x2005);
    a.b({0xE6, 0x12});  // INC $12
    a.lda(0x88);
    a.sta(0x2000);
    a.lda(0x02);
    a.sta(0x8000);
    a.b({0xA5, 0x12});
    a.sta(0x8001);  // 1 KB CHR bank at $1000
    a.b({0x68, 0x40});  // PLA RTI

    a.label("irq");
    a.b({0x48, 0xE6, 0x20});  // PHA INC $20 (split IRQs seen)
    a.sta(0xE000);  // acknowledge
    a.sta(0xE001);  // and arm again
    a.lda(0x00);
    a.sta(0x8000);
    a.b({0xA5, 0x10});
    a.sta(0x8001);  // 2 KB CHR bank at $0000
    a.b({0x68, 0x40});
    if (!a.link()) return {};
    return cartridgeImage(a, 64, 0x41, 0x00, [](uint32_t i) { return (uint8_t)(i * 37 ^ (i >> 4)); });
}

}  // namespace kestro_test
