// Latch and multicart boards whose PRG-ROM is seen through one 32 KB window
// and whose pattern memory is one 8 KB window, including the small
// register-file chip some of them carry.
#include <cstdio>

#include "banking.h"
#include "kestro_log.h"
#include "discrete.h"
#include "mem.h"
#include "ppu.h"

// Emulates a family of cartridge boards by turning CPU writes into new offsets for one 32 KB PRG
// window and one 8 KB CHR window, plus a nametable layout on some boards. An init routine sets up
// both windows, then the board's installers are offered single addresses and attach a handler
// where the board decodes one. From then on a write to such an address runs the handler, which
// pulls bank numbers from the data byte, the address or the chip registers. Init must come before
// the installers, because some of them test p32c8_usesPrgRAM. State sits in globals, partly shared
// between boards.
uint8_t p32c8_usesPrgRAM;
uint8_t m36[4];
uint8_t m41_inner;
uint32_t m41_curCHRBank;
uint32_t m46_curPRGBank;
uint8_t m185_CHRDisable;

// Bank numbers become byte offsets here, so handlers can count in whole windows: PRG bank 3 is
// offset 0x18000. No range check is made at this level.
static void prgBank(uint32_t n) { prg32setBank0(n << 15); }
// CHR banks are 8 KB, so bank 3 is offset 0x6000.
static void chrBank(uint32_t n) { chr8setBank0(n << 13); }

static void mirrorHV(bool horizontal) {
    if (horizontal)
        ppuSetNameTblHorizontal();
    else
        ppuSetNameTblVertical();
}

// Both bounds are inclusive. An address outside them keeps whatever handler it had, which lets one
// installer make several calls for separate ranges.
static void installWrites(uint16_t a, uint16_t lo, uint16_t hi, memSet8Func f) {
    if (a >= lo && a <= hi) memInitMapperSetPointer(a, f);
}

// $4100-$5FFF with address bit 8 set.
static bool is41XX(uint16_t a) { return (a & 0xE100) == 0x4100; }

void p32c8init(uint8_t* prg, uint32_t prgSize, uint8_t*, uint32_t, uint8_t* chr, uint32_t chrSize) {
    prg32init(prg, prgSize);
    // Clearing the flag keeps a board without RAM from inheriting the setting of the board loaded
    // before it.
    p32c8_usesPrgRAM = 0;
    prg32setBank0(0);
    chr8init(chr, chrSize);
    chr8setBank0(0);
    kestro_log("32k PRG 8k CHR Mapper inited\n");
}

void p32c8RAMinit(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    // Has to run first: p32c8init clears p32c8_usesPrgRAM, so a flag set before this call would be
    // lost. With a null pointer or zero size the flag stays 0 and the installers skip the RAM
    // handlers.
    p32c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    if (ram && ramSize) {
        prgRAM8init(ram);
        p32c8_usesPrgRAM = 1;
    }
}

void p32c8RAMinitGet8(uint16_t a) {
    if (p32c8_usesPrgRAM) prgRAM8initGet8(a);
    prg32initGet8(a);
}

void m0_initSet8(uint16_t a) {
    if (p32c8_usesPrgRAM) prgRAM8initSet8(a);
}

// ---- one-register boards ----
static void m3_setParams(uint16_t, uint8_t d) { chrBank(d); }
void m3_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m3_setParams); }

void m7_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p32c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // Starts in the same nametable state that a register write with bit 4 clear selects.
    ppuSetNameTblSingleLower();
}
static void m7_setParams(uint16_t, uint8_t d) {
    // A write of 0x13 gives PRG bank 3 and, through bit 4, the upper nametable. CHR stays at bank
    // 0, since nothing in this handler moves it.
    prgBank(d & 7);
    if (d & 0x10)
        ppuSetNameTblSingleUpper();
    else
        ppuSetNameTblSingleLower();
}
void m7_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m7_setParams); }

// The low two bits go to PRG and the high nibble to CHR: 0x52 selects PRG bank 2 and CHR bank 5.
static void m11_setParams(uint16_t, uint8_t d) {
    prgBank(d & 3);
    chrBank(d >> 4);
}
void m11_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m11_setParams); }

static void m38_setParams7XXX(uint16_t, uint8_t d) {
    prgBank(d & 3);
    chrBank((d >> 2) & 3);
}
// The register sits below the PRG-ROM window, so this installer attaches nothing at $8000 and up.
void m38_initSet8(uint16_t a) { installWrites(a, 0x7000, 0x7FFF, m38_setParams7XXX); }

static void m66_setParams(uint16_t, uint8_t d) {
    prgBank((d >> 4) & 3);
    chrBank(d & 3);
}
void m66_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m66_setParams); }

static void m79_setParams(uint16_t, uint8_t d) {
    prgBank((d >> 3) & 1);
    chrBank(d & 7);
}
void m79_initSet8(uint16_t a) {
    if (is41XX(a)) memInitMapperSetPointer(a, m79_setParams);
}

// The two bank bits arrive swapped: data 1 selects CHR bank 2 and data 2 selects CHR bank 1.
static void m87_setParams(uint16_t, uint8_t d) { chrBank(2 * (d & 1) + ((d >> 1) & 1)); }
void m87_initSet8(uint16_t a) { installWrites(a, 0x6000, 0x7FFF, m87_setParams); }

static void m101_setParams(uint16_t, uint8_t d) { chrBank(d); }
void m101_initSet8(uint16_t a) { installWrites(a, 0x6000, 0x7FFF, m101_setParams); }

// The fields overlap. CHR takes the whole byte and PRG the same byte without bit 0, so 5 gives PRG
// bank 2 and CHR bank 5.
static void m107_setParams(uint16_t, uint8_t d) {
    prgBank(d >> 1);
    chrBank(d);
}
void m107_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m107_setParams); }

static void m113_setParams(uint16_t, uint8_t d) {
    prgBank((d >> 3) & 7);
    // Bit 6 is the fourth CHR bank bit, split from the other three by the PRG field. For 0x4A the
    // PRG bank is 1, the CHR bank is 2 + 8 = 10, and the clear bit 7 means horizontal mirroring.
    chrBank((d & 7) + 8 * ((d >> 6) & 1));
    mirrorHV(!(d & 0x80));
}
void m113_initSet8(uint16_t a) {
    if (is41XX(a)) memInitMapperSetPointer(a, m113_setParams);
}

static void m133_setParams(uint16_t, uint8_t d) {
    prgBank((d >> 2) & 1);
    chrBank(d & 3);
}
void m133_initSet8(uint16_t a) {
    if (is41XX(a)) memInitMapperSetPointer(a, m133_setParams);
}

static void m140_setParams(uint16_t, uint8_t d) {
    prgBank((d >> 4) & 3);
    chrBank(d & 0x0F);
}
void m140_initSet8(uint16_t a) { installWrites(a, 0x6000, 0x7FFF, m140_setParams); }

static void m144_setParams(uint16_t, uint8_t d) {
    prgBank(d & 3);
    chrBank(d >> 4);
}
// The range starts at $8001, so a write to exactly $8000 does not reach the register.
void m144_initSet8(uint16_t a) { installWrites(a, 0x8001, 0xFFFF, m144_setParams); }

// Only bit 7 counts: 0x80 selects CHR bank 1 and 0x7F bank 0. Board 149 reuses this handler at
// $8000-$FFFF.
static void m145_setParams(uint16_t, uint8_t d) { chrBank(d >> 7); }
void m145_initSet8(uint16_t a) {
    if (is41XX(a)) memInitMapperSetPointer(a, m145_setParams);
}
void m149_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m145_setParams); }

static void m147_setParams(uint16_t, uint8_t d) {
    // PRG bank bit 1 comes from data bit 7 and bank bit 0 from data bit 2. For 0x8C that is PRG
    // bank 3, with CHR bank 1 from bits 3-6.
    prgBank(2 * (d >> 7) + ((d >> 2) & 1));
    chrBank((d >> 3) & 0x0F);
}
void m147_initSet8(uint16_t a) {
    // Only address bits 14, 8, 1 and 0 are compared, so the register repeats at addresses such as
    // $4106 and $5102.
    if ((a & 0x4103) == 0x4102) memInitMapperSetPointer(a, m147_setParams);
}

static void m148_setParams(uint16_t, uint8_t d) {
    prgBank((d >> 3) & 1);
    chrBank(d & 7);
}
void m148_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m148_setParams); }

static void m201_setParams(uint16_t a, uint8_t) {
    // The data byte is ignored; the low address byte is the bank number for both windows, so a
    // write to $8003 selects bank 3 in each.
    prgBank(a & 0xFF);
    chrBank(a & 0xFF);
}
void m201_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m201_setParams); }

static void m240_setParams(uint16_t, uint8_t d) {
    prgBank(d >> 4);
    chrBank(d & 0x0F);
}
void m240_initSet8(uint16_t a) {
    installWrites(a, 0x4020, 0x5FFF, m240_setParams);
    if (p32c8_usesPrgRAM) prgRAM8initSet8(a);
}

static void m242_setParams(uint16_t a, uint8_t) {
    // Everything is taken from the address: $801A gives PRG bank 3 from bits 3-6 and horizontal
    // mirroring from bit 1.
    prgBank((a >> 3) & 0x0F);
    mirrorHV(a & 2);
}
void m242_initSet8(uint16_t a) {
    if (p32c8_usesPrgRAM) prgRAM8initSet8(a);
    installWrites(a, 0x8000, 0xFFFF, m242_setParams);
}
// Only PRG returns to bank 0; mirroring stays as the last write left it.
void m242_reset() { prgBank(0); }

// ---- register-file chip: boards 36, 132, 136, 172, 173 ----
// m36[0] input register R, [1] output register O, [2] invert X, [3] increment M.
enum { R = 0, O = 1, X = 2, M = 3 };

void m36_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p32c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    // The array is shared by the whole group of boards, so it is cleared to keep one board's
    // registers from leaking into the next.
    m36[0] = m36[1] = m36[2] = m36[3] = 0;
}

static bool isPort(uint16_t a) { return (a & 0xE100) == 0x4100; }  // port number = a & 3

// Board 36.
static void m36_setParams41X0(uint16_t, uint8_t) {
    // The data is ignored, as the write only clocks the chip. Increment mode wins over invert and
    // steps O through 0, 1, 2, 3 and back to 0. Otherwise R is copied, so R = 1 with X = 1 leaves
    // O = 2.
    if (m36[M])
        m36[O] = (m36[O] + 1) & 3;
    else if (m36[X])
        m36[O] = (~m36[R]) & 3;
    else
        m36[O] = m36[R] & 3;
}
static void m36_setParams41X1(uint16_t, uint8_t d) { m36[X] = (d >> 4) & 1; }
static void m36_setParams41X2(uint16_t, uint8_t d) { m36[R] = (d >> 4) & 3; }
static void m36_setParams41X3(uint16_t, uint8_t d) { m36[M] = (d >> 4) & 1; }
static void m36_setParams42XX(uint16_t, uint8_t d) { chrBank(d & 0x0F); }
// An address such as $4300 has bits 8 and 9 both set and decodes as chip port and CHR register at
// once. The paired handlers let one write serve both.
static void m36_setParams41X0_42XX(uint16_t a, uint8_t d) {
    m36_setParams41X0(a, d);
    m36_setParams42XX(a, d);
}
static void m36_setParams41X1_42XX(uint16_t a, uint8_t d) {
    m36_setParams41X1(a, d);
    m36_setParams42XX(a, d);
}
static void m36_setParams41X2_42XX(uint16_t a, uint8_t d) {
    m36_setParams41X2(a, d);
    m36_setParams42XX(a, d);
}
static void m36_setParams41X3_42XX(uint16_t a, uint8_t d) {
    m36_setParams41X3(a, d);
    m36_setParams42XX(a, d);
}
// O reaches the PRG window only here. A program has to load R, clock the chip and then write to
// ROM space; the value of that last write does not matter.
static void m36_setParams8XXX(uint16_t, uint8_t) { prgBank(m36[O] & 3); }
// The chip drives bits 4 and 5 only, and the rest come from memLastVal: O = 2 with 0x41 there
// reads as 0x61.
static uint8_t m36getParams(uint16_t) { return (uint8_t)((memLastVal & 0xCF) | (m36[O] << 4)); }

void m36_initGet8(uint16_t a) {
    if (isPort(a))
        memInitMapperGetPointer(a, m36getParams);
    else
        prg32initGet8(a);
}
void m36_initSet8(uint16_t a) {
    static const memSet8Func port[4] = {m36_setParams41X0, m36_setParams41X1, m36_setParams41X2, m36_setParams41X3};
    static const memSet8Func portChr[4] = {m36_setParams41X0_42XX, m36_setParams41X1_42XX, m36_setParams41X2_42XX,
                                           m36_setParams41X3_42XX};
    bool chrPort = (a & 0xE200) == 0x4200;
    if (isPort(a))
        memInitMapperSetPointer(a, chrPort ? portChr[a & 3] : port[a & 3]);
    else if (chrPort)
        memInitMapperSetPointer(a, m36_setParams42XX);
    installWrites(a, 0x8000, 0xFFFF, m36_setParams8XXX);
}

// Boards 132 and 173.
static void m132_setParams4100(uint16_t, uint8_t) {
    // The counter is three bits wide and bit 3 is held, so 0x0F steps to 0x08. In load mode X
    // flips just the low three bits: R = 5 gives O = 2.
    if (m36[M])
        m36[O] = (uint8_t)(((m36[O] + 1) & 7) | (m36[O] & 8));
    else
        m36[O] = (uint8_t)((m36[R] & 0x0F) ^ (m36[X] ? 7 : 0));
}
static void m132_setParams4101(uint16_t, uint8_t d) { m36[X] = d & 1; }
static void m132_setParams4102(uint16_t, uint8_t d) { m36[R] = d & 0x0F; }
static void m132_setParams4103(uint16_t, uint8_t d) { m36[M] = d & 1; }
static void m132_setParams8XXX(uint16_t, uint8_t) {
    // O is split between both windows: the value 6 selects CHR bank 2 and PRG bank 1.
    chrBank(m36[O] & 3);
    prgBank((m36[O] >> 2) & 1);
}
// X serves as an inverted high bank bit. With X = 0 and O odd the CHR bank is 3; with X = 1 only
// banks 0 and 1 can be reached.
static void m173_setParams8XXX(uint16_t, uint8_t) { chrBank(2 * (1 - m36[X]) + (m36[O] & 1)); }
static uint8_t m132getParams(uint16_t) {
    // X flips bit 3 on reading, the one bit of O that the load step leaves alone.
    return (uint8_t)((memLastVal & 0xF0) | ((m36[O] & 0x0F) ^ (m36[X] ? 8 : 0)));
}
// Boards 132 and 173 load the chip alike and differ only in what a write at $8000-$FFFF does with
// the result.
static const memSet8Func m132Ports[4] = {m132_setParams4100, m132_setParams4101, m132_setParams4102,
                                         m132_setParams4103};

void m132_initGet8(uint16_t a) {
    if (isPort(a))
        memInitMapperGetPointer(a, m132getParams);
    else
        prg32initGet8(a);
}
void m132_initSet8(uint16_t a) {
    if (isPort(a)) memInitMapperSetPointer(a, m132Ports[a & 3]);
    installWrites(a, 0x8000, 0xFFFF, m132_setParams8XXX);
}
void m173_initSet8(uint16_t a) {
    if (isPort(a)) memInitMapperSetPointer(a, m132Ports[a & 3]);
    installWrites(a, 0x8000, 0xFFFF, m173_setParams8XXX);
}

// Board 136.
static void m136_setParams4100(uint16_t, uint8_t) {
    // Here four bits count and bits 4-5 are held, so 0x2F steps to 0x20. In load mode X flips the
    // counting bits only.
    if (m36[M])
        m36[O] = (uint8_t)(((m36[O] + 1) & 0x0F) | (m36[O] & 0x30));
    else
        m36[O] = (uint8_t)((m36[R] & 0x3F) ^ (m36[X] ? 0x0F : 0));
}
static void m136_setParams4101(uint16_t, uint8_t d) { m36[X] = d & 1; }
static void m136_setParams4102(uint16_t, uint8_t d) { m36[R] = d & 0x3F; }
static void m136_setParams4103(uint16_t, uint8_t d) { m36[M] = d & 1; }
static void m136_setParams8XXX(uint16_t, uint8_t) { chrBank(m36[O] & 3); }
static uint8_t m136getParams(uint16_t) {
    return (uint8_t)((memLastVal & 0xC0) | ((m36[O] & 0x3F) ^ (m36[X] ? 0x30 : 0)));
}
void m136_initGet8(uint16_t a) {
    if (isPort(a))
        memInitMapperGetPointer(a, m136getParams);
    else
        prg32initGet8(a);
}
void m136_initSet8(uint16_t a) {
    static const memSet8Func ports[4] = {m136_setParams4100, m136_setParams4101, m136_setParams4102,
                                         m136_setParams4103};
    if (isPort(a)) memInitMapperSetPointer(a, ports[a & 3]);
    installWrites(a, 0x8000, 0xFFFF, m136_setParams8XXX);
}

// Board 172: the chip's data lines are wired in reverse order (bits 0-5).
static uint8_t m172doBitRev(uint8_t v) {
    // Bits 6 and 7 pass through, while bit i trades places with bit 5 - i: 0x03 becomes 0x30.
    // Applying it twice gives the first value back, so the same routine serves writes and reads.
    uint8_t r = v & 0xC0;
    for (int i = 0; i < 6; i++)
        if (v & (1 << i)) r |= (uint8_t)(1 << (5 - i));
    return r;
}
// The registers already hold values in chip order, so board 136's step can be reused. Reversal
// matters only where data enters or leaves the chip.
static void m172_setParams4100(uint16_t a, uint8_t d) { m136_setParams4100(a, d); }
// Data bit 5 is what reversal would turn into bit 0, the bit that board 136 uses for the same
// register.
static void m172_setParams4101(uint16_t, uint8_t d) { m36[X] = (d >> 5) & 1; }
static void m172_setParams4102(uint16_t, uint8_t d) { m36[R] = m172doBitRev(d) & 0x3F; }
static void m172_setParams4103(uint16_t, uint8_t d) { m36[M] = (d >> 5) & 1; }
static void m172_setParams8XXX(uint16_t, uint8_t) {
    chrBank(m36[O] & 3);
    // X has a second job here: clear means horizontal mirroring, set means vertical. It takes
    // effect at this write, not when X is loaded.
    mirrorHV(!m36[X]);
}
static uint8_t m172getParams(uint16_t) {
    // The value is built in chip order and reversed last; bits 6-7 from memLastVal are not moved
    // by that.
    return m172doBitRev((uint8_t)((memLastVal & 0xC0) | ((m36[O] ^ (m36[X] ? 0x30 : 0)) & 0x3F)));
}
void m172_initGet8(uint16_t a) {
    if (isPort(a))
        memInitMapperGetPointer(a, m172getParams);
    else
        prg32initGet8(a);
}
void m172_initSet8(uint16_t a) {
    static const memSet8Func ports[4] = {m172_setParams4100, m172_setParams4101, m172_setParams4102,
                                         m172_setParams4103};
    if (isPort(a)) memInitMapperSetPointer(a, ports[a & 3]);
    installWrites(a, 0x8000, 0xFFFF, m172_setParams8XXX);
}

// ---- board 41 ----
void m41_reset() {
    m41_inner = 0;
    prgBank(0);
    m41_curCHRBank = 0;
    chr8setBank0(0);
    ppuSetNameTblVertical();
}
void m41_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p32c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m41_reset();
}
static void m41_setParams6XXX(uint16_t a, uint8_t) {
    // Address bits 3-4 replace only offset bits 15-16, keeping the inner bank. A write to $602C
    // gives CHR offset 0x8000 plus the inner part, PRG bank 4 and horizontal mirroring.
    m41_curCHRBank = (m41_curCHRBank & ~(3u << 15)) | ((uint32_t)((a >> 3) & 3) << 15);
    chr8setBank0(m41_curCHRBank);
    prgBank(a & 7);
    // This is also the top bit of the PRG bank, so the inner CHR register opens only while PRG
    // bank 4-7 is selected.
    m41_inner = (a >> 2) & 1;
    mirrorHV(a & 0x20);
}
static void m41_setParams8XXX(uint16_t, uint8_t d) {
    if (!m41_inner) return;
    // The inner bank fills offset bits 13-14 under the outer ones: with 0x8000 outer, data 2 gives
    // 0xC000.
    m41_curCHRBank = (m41_curCHRBank & ~(3u << 13)) | ((uint32_t)(d & 3) << 13);
    chr8setBank0(m41_curCHRBank);
}
void m41_initSet8(uint16_t a) {
    installWrites(a, 0x6000, 0x67FF, m41_setParams6XXX);
    installWrites(a, 0x8000, 0xFFFF, m41_setParams8XXX);
}

// ---- board 46 ----
void m46_reset() {
    m46_curPRGBank = 0;
    prg32setBank0(0);
    // The CHR offset lives in board 41's variable, so it has to be cleared here along with this
    // board's own PRG offset.
    m41_curCHRBank = 0;
    chr8setBank0(0);
}
void m46_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p32c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m46_reset();
}
static void m46_setParams6XXX(uint16_t, uint8_t d) {
    // The outer register moves both windows in 64 KB steps and keeps the low 16 offset bits. Data
    // 0x21 sets the PRG part to 0x10000 and the CHR part to 0x20000.
    m46_curPRGBank = (m46_curPRGBank & 0xFFFF) | ((uint32_t)(d & 0x0F) << 16);
    m41_curCHRBank = (m41_curCHRBank & 0xFFFF) | ((uint32_t)(d >> 4) << 16);
    prg32setBank0(m46_curPRGBank);
    chr8setBank0(m41_curCHRBank);
}
static void m46_setParams8XXX(uint16_t, uint8_t d) {
    // The inner register picks a window inside the current 64 KB block. After outer 0x21, data
    // 0x31 gives PRG offset 0x18000 and CHR offset 0x26000.
    m46_curPRGBank = (m46_curPRGBank & ~0xFFFFu) | ((uint32_t)(d & 1) * 0x8000);
    m41_curCHRBank = (m41_curCHRBank & ~0xFFFFu) | ((uint32_t)((d >> 4) & 7) * 0x2000);
    prg32setBank0(m46_curPRGBank);
    chr8setBank0(m41_curCHRBank);
}
void m46_initSet8(uint16_t a) {
    installWrites(a, 0x6000, 0x7FFF, m46_setParams6XXX);
    installWrites(a, 0x8000, 0xFFFF, m46_setParams8XXX);
}

// ---- board 185 ----
static uint8_t m185_chrGetGarbage(uint16_t) { return 1; }
void m185_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize) {
    p32c8init(prg, prgSize, ram, ramSize, chr, chrSize);
    m185_CHRDisable = 0;
}
void m185_initPPUGet8(uint16_t a) {
    // The state is baked in when handlers are installed, not tested on each read, so a change of
    // the flag shows only after this has run again for the pattern addresses.
    if (m185_CHRDisable) {
        if (a < 0x2000) memInitMapperPPUGetPointer(a, m185_chrGetGarbage);
    } else {
        chr8initPPUGet8(a);
    }
}
static void m185_setParams(uint16_t, uint8_t) {
    // The address and value are ignored: each write flips between real CHR and the constant 1. The
    // loop then reinstalls the read handler for all 0x2000 pattern addresses.
    m185_CHRDisable ^= 1;
    for (uint16_t a = 0; a < 0x2000; a++) m185_initPPUGet8(a);
}
void m185_initSet8(uint16_t a) { installWrites(a, 0x8000, 0xFFFF, m185_setParams); }
