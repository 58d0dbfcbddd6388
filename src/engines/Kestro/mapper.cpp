// The board table and the per-cartridge hook-up of a board's handlers.
#include "mapper.h"
#include "kestro_log.h"

#include <cstdio>

#include "boards/banking.h"
#include "boards/discrete.h"
#include "boards/namco.h"
#include "boards/namco206.h"
#include "boards/pmx1.h"
#include "boards/pmx2_4.h"
#include "boards/pmx3.h"
#include "boards/pmx3_family.h"
#include "boards/small_boards.h"
#include "boards/pmx5.h"
#include "boards/sunsoft.h"
#include "boards/vrc.h"
#include "boards/vrc_irq.h"
#include "apu.h"
#include "expansion.h"
#include "mem.h"

// Holds mapperNone instead of null for a board without a cycle handler, so emuRunFrame can call it
// untested. emuLazyKind compares it with mapperNone, so any other handler, even an empty one,
// makes the whole frame run cycle by cycle.
mapperVoidFunc mapperCycle = mapperNone;
// Follows the same rule as mapperCycle: a board without a reset handler gets mapperNone, so the
// pointer can be called without a null test.
mapperVoidFunc mapperReset = mapperNone;
uint8_t mapperChrMode;
uint8_t emuInitialNT;

void mapperNone() {}

namespace {
// The values of an entry are, in order: init, CPU read hook, CPU write hook, PPU read hook, PPU
// write hook, cycle handler, reset handler. Entries start out all null, and a null init is how
// mapperInit recognises a number with no board.
constexpr std::array<mapperEntry, 256> buildMapperList() {
    std::array<mapperEntry, 256> t{};
    // Discrete boards, one 32 KB PRG window.
    t[0] = {p32c8RAMinit, p32c8RAMinitGet8, m0_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    // These boards differ only in their write hook, so a row holds just the number and that hook;
    // the loop below fills in the rest. A board that needs its own init, reads or reset cannot be
    // listed here.
    const struct {
        uint8_t n;
        mapperAddrFunc set;
    } plain32[] = {{3, m3_initSet8},     {11, m11_initSet8},   {38, m38_initSet8},   {66, m66_initSet8},
                   {79, m79_initSet8},   {87, m87_initSet8},   {101, m101_initSet8}, {107, m107_initSet8},
                   {113, m113_initSet8}, {133, m133_initSet8}, {140, m140_initSet8}, {144, m144_initSet8},
                   {145, m145_initSet8}, {146, m79_initSet8},  {147, m147_initSet8}, {148, m148_initSet8},
                   {149, m149_initSet8}, {201, m201_initSet8}};
    for (const auto& r : plain32)
        t[r.n] = {p32c8init, prg32initGet8, r.set, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[7] = {m7_init, prg32initGet8, m7_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    // This board and 132, 136, 172 and 173 share m36_init but bring their own read hooks, so a
    // change to that init reaches all five.
    t[36] = {m36_init, m36_initGet8, m36_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[132] = {m36_init, m132_initGet8, m132_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[136] = {m36_init, m136_initGet8, m136_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[172] = {m36_init, m172_initGet8, m172_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    // Takes its read hook from board 132 and differs from it only in the write hook.
    t[173] = {m36_init, m132_initGet8, m173_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    // Boards 41 and 46 are listed singly because they have a reset handler, which the rows above
    // have no place for.
    t[41] = {m41_init, prg32initGet8, m41_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, m41_reset};
    t[46] = {m46_init, prg32initGet8, m46_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, m46_reset};
    t[185] = {m185_init, prg32initGet8, m185_initSet8, m185_initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    // Uses the same init and read hook as board 0 and, like 242 below, changes the write hook; 242
    // also has a reset.
    t[240] = {p32c8RAMinit, p32c8RAMinitGet8, m240_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[242] = {p32c8RAMinit, p32c8RAMinitGet8, m242_initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, m242_reset};

    // Discrete boards, two 16 KB PRG windows.
    const struct {
        uint8_t n;
        // Unlike the 32 KB rows, these also carry an init and a reset. The reset may be null,
        // since mapperInit replaces null with mapperNone.
        mapperInitFunc init;
        mapperAddrFunc set;
        mapperVoidFunc reset;
    } rows16[] = {{2, p16c8init, m2_initSet8, nullptr},       {57, m57_init, m57_initSet8, nullptr},
                  {58, m58_init, m58_initSet8, m58_reset},       {60, m60_init, m60_initSet8, m60_reset},
                  {61, p1632c8init, m61_initSet8, nullptr},      {62, m62_init, m62_initSet8, m62_reset},
                  {70, p16c8init, m70_initSet8, nullptr},        {71, p16c8init, m71_initSet8, nullptr},
                  {78, p16c8init, m78_initSet8, nullptr},        {89, p16c8init, m89_initSet8, nullptr},
                  {93, p16c8init, m93_initSet8, nullptr},        {94, p16c8init, m94_initSet8, nullptr},
                  {97, m97_init, m97_initSet8, nullptr},         {152, p16c8init, m152_initSet8, nullptr},
                  {174, m174_init, m174_initSet8, nullptr},      {180, m180_init, m180_initSet8, nullptr},
                  {200, m200_init, m200_initSet8, nullptr},      {202, m174_init, m202_initSet8, nullptr},
                  {203, m200_init, m203_initSet8, nullptr},      {212, m174_init, m212_initSet8, nullptr},
                  {221, m221_init, m221_initSet8, m221_reset},   {226, m226_init, m226_initSet8, m226_reset},
                  {229, p1632c8init, m229_initSet8, nullptr},    {230, m230_init, m230_initSet8, m230_reset},
                  {231, m231_init, m231_initSet8, nullptr},      {232, m232_init, m232_initSet8, nullptr},
                  {235, m235_init, m235_initSet8, m235_reset}};
    // Each pass assigns a whole entry, so anything set earlier for one of these numbers would be
    // lost.
    for (const auto& r : rows16)
        t[r.n] = {r.init, prg16initGet8, r.set, chr8initPPUGet8, chr8initPPUSet8, nullptr, r.reset};
    // Board 212 needs its own read hook. This must stay after the loop, which would put
    // prg16initGet8 back.
    t[212].initGet8 = m212_initGet8;

    // Memory-controller boards.
    t[1] = {pmx1init, pmx1initGet8, pmx1initSet8, chr4initPPUGet8, chr4initPPUSet8, nullptr, nullptr};
    // A copy made at this point: entry 1 must already be filled in, and a later change to it would
    // not reach 155.
    t[155] = t[1];
    t[4] = {pmx3init, pmx3initGet8, pmx3initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, nullptr};
    // Boards 9 and 10 share their init and PPU write hook but have separate CPU hooks and PPU read
    // hooks.
    t[9] = {pmx2_4init, pmx2initGet8, pmx2initSet8, pmx2initPPUGet8, pmx2_4initPPUSet8, nullptr, nullptr};
    t[10] = {pmx2_4init, pmx4initGet8, pmx4initSet8, pmx4initPPUGet8, pmx2_4initPPUSet8, nullptr, nullptr};

    // PMX3 variants and game-select multicarts.
    t[12] = {m12init, pmx3initGet8, m12initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, nullptr};
    // The variants reuse the PMX3 read hooks and put their own write hook in front, so changes to
    // the shared hooks must be checked against all these entries.
    t[118] = {m118init, pmx3initGet8, m118initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, nullptr};
    // The only entry of this group with its own PPU write hook.
    t[119] = {m119init, pmx3initGet8, m119initSet8, pmx3initPPUGet8, m119initPPUSet8, nullptr, nullptr};
    t[224] = {pmx3init, pmx3initGet8, m224initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, nullptr};
    // Boards 37, 47 and 205 use pmx3NoRAMInitGet8 where most of their neighbours use pmx3initGet8.
    t[37] = {m37_init, pmx3NoRAMInitGet8, m37_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m37_reset};
    t[44] = {m44_init, pmx3initGet8, m44_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m44_reset};
    t[45] = {m45_init, pmx3initGet8, m45_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m45_reset};
    t[47] = {m47_init, pmx3NoRAMInitGet8, m47_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m47_reset};
    t[49] = {m49_init, m49_initGet8, m49_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m49_reset};
    t[52] = {m52_init, pmx3initGet8, m52_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m52_reset};
    t[205] = {m205_init, pmx3NoRAMInitGet8, m205_initSet8, pmx3initPPUGet8, pmx3initPPUSet8, nullptr, m205_reset};

    // Latch, register and CHR-RAM boards.
    t[13] = {m13init, m13initGet8, m13initSet8, m13initPPUGet8, m13initPPUSet8, nullptr, nullptr};
    // Keeps the read hook of the 16 KB boards but needs its own PPU hooks, which is why it is not
    // one of the rows above.
    t[30] = {m30init, prg16initGet8, m30initSet8, m30initPPUGet8, m30initPPUSet8, nullptr, nullptr};
    t[28] = {m28init, m28initGet8, m28initSet8, m28initPPUGet8, m28initPPUSet8, nullptr, nullptr};
    t[15] = {m15init, m15initGet8, m15initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, m15reset};
    t[225] = {m225init, m225initGet8, m225initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, m225reset};
    t[228] = {m228init, m228initGet8, m228initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[237] = {m237init, m237initGet8, m237initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, m237reset};
    t[31] = {m31init, prg4initGet8, m31initSet8, chr8initPPUGet8, chr8initPPUSet8, nullptr, nullptr};
    t[32] = {m32init, m32initGet8, m32initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};
    t[33] = {m33init, prg8initGet8, m33initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};
    t[34] = {m34init, m34initGet8, m34initSet8, chr4initPPUGet8, chr4initPPUSet8, nullptr, nullptr};
    t[156] = {m156init, m156initGet8, m156initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};
    t[193] = {m193init, prg8initGet8, m193initSet8, chr2initPPUGet8, chr2initPPUSet8, nullptr, nullptr};
    t[77] = {m77init, prg32initGet8, m77initSet8, m77initPPUGet8, m77initPPUSet8, nullptr, nullptr};
    t[137] = {m137init, prg32initGet8, m137initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};
    t[138] = {m138init, prg32initGet8, m138initSet8, chr2initPPUGet8, chr2initPPUSet8, nullptr, nullptr};
    t[139] = {m139init, prg32initGet8, m139initSet8, chr2initPPUGet8, chr2initPPUSet8, nullptr, nullptr};
    t[141] = {m141init, prg32initGet8, m141initSet8, chr2initPPUGet8, chr2initPPUSet8, nullptr, nullptr};
    t[162] = {m162_init, m162_initGet8, m162_initSet8, m162_initPPUGet8, m162_initPPUSet8, nullptr, m162_reset};
    t[163] = {m163_init, m163_initGet8, m163_initSet8, m162_initPPUGet8, m162_initPPUSet8, nullptr, m163_reset};
    // Built from board 162's init, PPU hooks and reset; only the two CPU hooks are its own. Board
    // 163 shares just the PPU hooks.
    t[164] = {m162_init, m164_initGet8, m164_initSet8, m162_initPPUGet8, m162_initPPUSet8, nullptr, m162_reset};
    t[80] = {m80init, m80initGet8, m80initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};
    // Reads go through board 80's hook; init and writes are separate.
    t[207] = {m207init, m80initGet8, m207initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};
    t[82] = {m82init, m82initGet8, m82initSet8, chr1initPPUGet8, chr1initPPUSet8, nullptr, nullptr};

    // Boards with IRQ counters of their own.
    t[48] = {m48init, prg8initGet8, m48initSet8, m48initPPUGet8, m48initPPUSet8, m48cycle, nullptr};
    // A cycle handler has a price: with one set, emuLazyKind returns 0 and emuRunFrame steps every
    // unit on each CPU cycle.
    t[65] = {m65init, prg8initGet8, m65initSet8, chr1initPPUGet8, chr1initPPUSet8, m65cycle, nullptr};
    t[64] = {rambo1init, prg8initGet8, rambo1initSet8, rambo1initPPUGet8, rambo1initPPUSet8, rambo1cycle, nullptr};
    // Shares the PPU hooks and the cycle handler of board 64, and has its own init and write hook.
    t[158] = {m158init, prg8initGet8, m158initSet8, rambo1initPPUGet8, rambo1initPPUSet8, rambo1cycle, nullptr};
    // Boards 40, 43 and 50 share one cycle handler and one reset, so a change to either affects
    // all three.
    t[40] = {m40init, m40initGet8, m40initSet8, chr8initPPUGet8, chr8initPPUSet8, diskconv_cycle, diskconv_reset};
    t[43] = {m43init, m43initGet8, m43initSet8, chr8initPPUGet8, chr8initPPUSet8, diskconv_cycle, diskconv_reset};
    t[50] = {m50init, m50initGet8, m50initSet8, chr8initPPUGet8, chr8initPPUSet8, diskconv_cycle, diskconv_reset};
    // Konami VRC boards.
    t[75] = {vrc1init, prg8initGet8, vrc1initSet8, chr4initPPUGet8, chr4initPPUSet8, nullptr, nullptr};
    // Boards 21, 22, 23 and 25 are the same apart from the write hook.
    t[21] = {vrc2_4_init, vrc2_4_initGet8, m21_initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc_irq_cycle, nullptr};
    t[22] = {vrc2_4_init, vrc2_4_initGet8, m22_initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc_irq_cycle, nullptr};
    t[23] = {vrc2_4_init, vrc2_4_initGet8, m23_initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc_irq_cycle, nullptr};
    t[25] = {vrc2_4_init, vrc2_4_initGet8, m25_initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc_irq_cycle, nullptr};
    t[73] = {vrc3init, vrc3initGet8, vrc3initSet8, chr8initPPUGet8, chr8initPPUSet8, vrc3cycle, nullptr};
    // Boards 24 and 26 likewise differ only in their write hook.
    t[24] = {vrc6init, vrc6initGet8, m24_initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc6cycle, nullptr};
    t[26] = {vrc6init, vrc6initGet8, m26_initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc6cycle, nullptr};
    t[85] = {vrc7init, vrc7initGet8, vrc7initSet8, chr1initPPUGet8, chr1initPPUSet8, vrc_irq_cycle, nullptr};

    // Namco boards.
    t[76] = {m206init, prg8initGet8, m76initSet8, m76initPPUGet8, m206initPPUSet8, nullptr, nullptr};
    // Boards 76, 88, 95, 112 and 154 build on board 206 and share its PPU write hook; all but 76
    // share its PPU read hook too.
    t[88] = {m206init, prg8initGet8, m88initSet8, m206initPPUGet8, m206initPPUSet8, nullptr, nullptr};
    t[95] = {m95init, prg8initGet8, m95initSet8, m206initPPUGet8, m206initPPUSet8, nullptr, nullptr};
    t[112] = {m112init, m112initGet8, m112initSet8, m206initPPUGet8, m206initPPUSet8, nullptr, nullptr};
    t[154] = {m206init, prg8initGet8, m154initSet8, m206initPPUGet8, m206initPPUSet8, nullptr, nullptr};
    t[206] = {m206init, prg8initGet8, m206initSet8, m206initPPUGet8, m206initPPUSet8, nullptr, nullptr};
    t[19] = {namco_init, namco_initGet8, namco_initSet8, namco_initPPUGet8, namco_initPPUSet8, namco_cycle, nullptr};
    // Copied like 155, so entry 19 has to be complete before this line.
    t[210] = t[19];

    // Sunsoft boards.
    t[184] = {s1init, prg16initGet8, s1initSet8, chr4initPPUGet8, chr4initPPUSet8, nullptr, nullptr};
    t[67] = {s3init, prg16initGet8, s3initSet8, chr2initPPUGet8, chr2initPPUSet8, s3cycle, nullptr};
    t[68] = {s4init, s4initGet8, s4initSet8, s4initPPUGet8, s4initPPUSet8, nullptr, nullptr};
    t[69] = {s5Binit, s5BinitGet8, s5BinitSet8, chr1initPPUGet8, chr1initPPUSet8, s5Bcycle, nullptr};

    // PMX5.
    t[5] = {pmx5init, pmx5initGet8, pmx5initSet8, pmx5initPPUGet8, pmx5initPPUSet8, pmx5AudioClockTimers, nullptr};
    return t;
}
}  // namespace

// Has 256 entries, so every value of the 8-bit board number is a valid index.
const std::array<mapperEntry, 256> mapperList = buildMapperList();

// Gives the mask that wraps an address into a power-of-two size: 0x8000 gives 0x7FFF. Other sizes
// round up, so 0x6000 also gives 0x7FFF and the masked address can lie past the end.
uint32_t mapperGetAndValue(uint32_t n) {
    // Without this, n - 1 would wrap round and a size of zero would give a mask of all ones.
    if (n == 0) return 0;
    uint32_t v = n - 1;
    // Each line doubles the run of ones below the top bit: 0x4000 becomes 0x6000, 0x7800, 0x7F80
    // and then 0x7FFF.
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v;
}

bool mapperInit(uint8_t number, uint8_t* prg, uint32_t prgSize, uint8_t* prgRAM, uint32_t prgRAMSize, uint8_t* chr,
                uint32_t chrSize) {
    const mapperEntry& m = mapperList[number];
    // An unknown number is refused before anything is changed, so the handlers of the previous
    // cartridge are still in place after a false result.
    if (!m.init) {
        kestro_log("Unsupported Mapper %i!\n", number);
        return false;
    }
    // Must come before the hooks below, which install the board's handlers on top of this.
    memInitGetSetPointers();
    // The sound units of the previous cartridge leave the mix.
    audioExpansion = 0;
    // Runs after the mask is cleared, because sound units add their bits with OR and a later clear
    // would drop them. It also runs before the hooks, so they can rely on what init has set up.
    m.init(prg, prgSize, prgRAM, prgRAMSize, chr, chrSize);
    // The hooks are called once per address and decide for themselves what to install there. The
    // 0x4000 addresses here belong to the picture unit.
    for (uint32_t a = 0; a < 0x4000; a++) {
        if (m.initPPUGet8) m.initPPUGet8((uint16_t)a);
        if (m.initPPUSet8) m.initPPUSet8((uint16_t)a);
    }
    // The counter must be wider than 16 bits, or it would wrap to 0 before reaching 0x10000 and
    // never stop. CPU addresses below 0x4000 are not offered to the board.
    for (uint32_t a = 0x4000; a < 0x10000; a++) {
        if (m.initGet8) m.initGet8((uint16_t)a);
        if (m.initSet8) m.initSet8((uint16_t)a);
    }
    // Set after init and the hooks, so a mode chosen by either of them does not last.
    mapperChrMode = 0;
    mapperCycle = m.cycle ? m.cycle : mapperNone;
    mapperReset = m.reset ? m.reset : mapperNone;
    return true;
}

// Reads the 16-byte iNES header and works out where each part of the image lies. Sizes that reach
// past the end of the file are cut down, so a short image still gives ranges inside it.
bool mapperParseHeader(const uint8_t* image, uint32_t size, mapperRomLayout* out) {
    if (!image || size < 16 || !out) return false;
    const uint8_t* h = image;
    // The number is split over two bytes, low half in byte 6 and high half in byte 7: 0x41 and
    // 0x40 give 0x44, board 68.
    out->mapper = (uint8_t)((h[7] & 0xF0) | (h[6] >> 4));
    // Bit 2 of byte 6 announces a 512-byte trainer between the header and the program data, which
    // moves the start from 16 to 528.
    uint32_t start = 16 + ((h[6] & 4) ? 512 : 0);
    // Guards the unsigned subtraction: a 100-byte file that claims a trainer has nothing left, and
    // start is then pulled back to 100.
    uint32_t rest = size > start ? size - start : 0;
    if (start > size) start = size;
    uint32_t prgSize = h[4] * 16384u;
    // With two 16 KB banks claimed but only 20000 bytes left, the program part becomes 20000 and
    // nothing remains for CHR.
    if (prgSize > rest) prgSize = rest;
    uint32_t chrSize = 0;
    if (prgSize == 0) {
        // With no program banks declared, all the remaining data counts as program and the CHR
        // count in byte 5 is ignored.
        prgSize = rest;
    } else {
        chrSize = h[5] * 8192u;
        // Cannot go below zero, because the program size has already been limited to rest.
        if (chrSize > rest - prgSize) chrSize = rest - prgSize;
    }
    out->prgOffset = start;
    out->prgSize = prgSize;
    out->chrOffset = start + prgSize;
    out->chrSize = chrSize;
    // Byte 8 counts 8 KB units and zero means one unit. Board 5 gets 64 KB whatever the header
    // says.
    out->prgRAMSize = out->mapper == 5 ? 65536u : (h[8] ? h[8] * 8192u : 8192u);
    // The four-screen bit is tested first and wins over the mirroring bit, so a header with both
    // set gives 3.
    out->nameTables = (h[6] & 8) ? 3 : (h[6] & 1) ? 2 : 1;
    return true;
}
