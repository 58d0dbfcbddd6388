// Shared bank windows for cartridge boards.
#include "banking.h"
#include "kestro_log.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "mapper.h"
#include "mem.h"

// Keeps the current bank pointers for program and pattern memory and serves accesses through them.
// An init call picks the image, sets the offset mask and points the set's windows at the start of
// the image; it has to come before the set's bank setters and handler installers, which rely on
// that base and mask. A bank setter turns a byte offset into a slot pointer, and the handlers look
// the slot up on each access, so a switch needs no new handlers. PRG setters also pass the new
// pointer to the CPU page table, which would otherwise keep the previous bank.
bankWindows<8> prg4;
bankWindows<4> prg8;
bankWindows<2> prg16;
bankWindows<1> prg32;
bankWindows<8> chr1;
bankWindows<4> chr2;
bankWindows<2> chr4;
bankWindows<1> chr8;

// Borrowed from the caller of prgRAM8init and null until then; nothing here frees it.
uint8_t* prgRAM8;
// Shared by the four CHR sets. A set whose base is this array counts as writable, which is what
// the PPU write installers test.
uint8_t common_chrRAM[0x2000];

// A ROM whose size is not a power of two (or is smaller than the window) would
// let a masked bank offset plus the in-window index reach past its end. Such
// ROMs are read through a copy padded to the rounded size by repeating the
// image, so every reachable byte is inside memory and mirrors the ROM.
namespace {
// One store per set: padding an image for one set must not move the copy that another set's slots
// still point into.
std::vector<uint8_t> padPrg4, padPrg8, padPrg16, padPrg32, padChr1, padChr2, padChr4, padChr8;

// Returns the image itself when its size is already right, otherwise fills the store. A 24 KB
// image with an 8 KB window rounds to 32 KB: the first pass copies 0x6000 bytes, the second the
// 0x2000 that remain, so the fourth bank repeats the first. The result stays valid only until the
// same store is filled again.
uint8_t* paddedImage(std::vector<uint8_t>& store, uint8_t* rom, uint32_t size, uint32_t window) {
    uint32_t rounded = size ? mapperGetAndValue(size) + 1 : 0;
    // A small image has to fill at least one whole window, because the handlers index over the
    // full window.
    if (rounded < window) rounded = window;
    if (rom && size == rounded) return rom;
    // Zeroed first, so a missing or empty image reads as zeros.
    store.assign(rounded, 0);
    if (rom && size)
        for (uint32_t i = 0; i < rounded; i += size) memcpy(&store[i], rom, (rounded - i < size) ? rounded - i : size);
    return store.data();
}

}  // namespace

uint8_t* bankPadded(std::vector<uint8_t>& store, uint8_t* rom, uint32_t size, uint32_t window, uint32_t* mask) {
    // A null image is treated as size 0 here and in the next line, so the buffer and the mask both
    // come down to exactly one window.
    uint8_t* p = paddedImage(store, rom, rom ? size : 0, window);
    uint32_t rounded = (rom && size) ? mapperGetAndValue(size) + 1 : 0;
    if (rounded < window) rounded = window;
    // Taken from the padded size, unlike the masks of the common sets. The caller may pass null
    // when it needs no mask.
    if (mask) *mask = rounded - 1;
    return p;
}

namespace {
template <int N>
void setAll(bankWindows<N>& w) {
    for (int i = 0; i < N; i++) w.slot[i] = w.base;
}
}  // namespace

// ---- PRG-ROM -------------------------------------------------------------

static void prg32MapPages();
// Declared before the definitions further down because the page mapping functions use them; the
// extern also gives these const arrays external linkage.
extern const memGet8Func prg4Get[8];
extern const memGet8Func prg8Get[4];
extern const memGet8Func prg16Get[2];
static void prg4MapPages() {
    // Pages are 256 bytes, so a 4 KB window is 0x10 pages: window 5 starts at page 0xD0, which is
    // $D000.
    for (int n = 0; n < 8; n++) memMapReadPages(0x80 + n * 0x10, 0x10, prg4Get[n], prg4.slot[n]);
}
static void prg8MapPages() {
    for (int n = 0; n < 4; n++) memMapReadPages(0x80 + n * 0x20, 0x20, prg8Get[n], prg8.slot[n]);
}
static void prg16MapPages() {
    for (int n = 0; n < 2; n++) memMapReadPages(0x80 + n * 0x40, 0x40, prg16Get[n], prg16.slot[n]);
}

void prg4init(uint8_t* rom, uint32_t size) {
    prg4.base = paddedImage(padPrg4, rom, size, 0x1000);
    // Made from the real size, not the padded one. For an image smaller than a window, the
    // setters' masking then leaves offset 0 and the slot stays at the base of the padded copy.
    prg4.mask = mapperGetAndValue(size);
    // The slots have to be set before the pages are mapped, since the mapping hands their pointers
    // to the page table.
    setAll(prg4);
    prg4MapPages();
    kestro_log("Using Common PRG ROM (%iKB Total) 4KB Banks\n", (int)(size >> 10));
}

void prg8init(uint8_t* rom, uint32_t size) {
    prg8.base = paddedImage(padPrg8, rom, size, 0x2000);
    prg8.mask = mapperGetAndValue(size);
    setAll(prg8);
    prg8MapPages();
    kestro_log("Using Common PRG ROM (%iKB Total) 8KB Banks\n", (int)(size >> 10));
}

void prg16init(uint8_t* rom, uint32_t size) {
    prg16.base = paddedImage(padPrg16, rom, size, 0x4000);
    prg16.mask = mapperGetAndValue(size);
    setAll(prg16);
    prg16MapPages();
    if (prg16.mask == 0x3FFF)
        kestro_log("Using Common PRG ROM Fixed 16KB Bank\n");
    else
        kestro_log("Using Common PRG ROM (%iKB Total) 16KB Banks\n", (int)(size >> 10));
}

void prg32init(uint8_t* rom, uint32_t size) {
    prg32.base = paddedImage(padPrg32, rom, size, 0x8000);
    prg32.mask = mapperGetAndValue(size);
    setAll(prg32);
    prg32MapPages();
    if (prg32.mask == 0x3FFF)
        kestro_log("Using Common PRG ROM Fixed 16KB Bank\n");
    else if (prg32.mask == 0x7FFF)
        kestro_log("Using Common PRG ROM Fixed 32KB Bank\n");
    else
        kestro_log("Using Common PRG ROM (%iKB Total) 32KB Bank\n", (int)(size >> 10));
}

// The handler reads the slot at the time of the call, and the index mask drops the address bits
// that chose the window.
#define PRG_GET(set, n, idx) \
    uint8_t set##GetROM##n(uint16_t a) { return set.slot[n][a & (idx)]; }
PRG_GET(prg4, 0, 0xFFF)
PRG_GET(prg4, 1, 0xFFF)
PRG_GET(prg4, 2, 0xFFF)
PRG_GET(prg4, 3, 0xFFF)
PRG_GET(prg4, 4, 0xFFF)
PRG_GET(prg4, 5, 0xFFF)
PRG_GET(prg4, 6, 0xFFF)
PRG_GET(prg4, 7, 0xFFF)
PRG_GET(prg8, 0, 0x1FFF)
PRG_GET(prg8, 1, 0x1FFF)
PRG_GET(prg8, 2, 0x1FFF)
PRG_GET(prg8, 3, 0x1FFF)
PRG_GET(prg16, 0, 0x3FFF)
PRG_GET(prg16, 1, 0x3FFF)
PRG_GET(prg32, 0, 0x7FFF)
#undef PRG_GET

uint8_t prg32_16GetROM0(uint16_t a) { return prg32.base[a & 0x3FFF]; }

// Banks are whole windows: an offset inside a bank (a board's "last bank" of
// a PRG shorter than its window, or not a whole number of windows) is taken
// down to the start of its window, so a window never reaches past the image.
// A PRG window's pages in the memory map's page table follow its bank.
#define SET_PRG_BANK(set, n, window)                                                      \
    void set##setBank##n(uint32_t offset) {                                               \
        set.slot[n] = set.base + (offset & set.mask & ~(window##u - 1));                  \
        memMapReadPages(0x80 + n * (window >> 8), window >> 8, set##GetROM##n, set.slot[n]); \
    }
// Offsets past the end wrap: with a 64 KB image (mask 0xFFFF), prg8setBank3(0x1E000) selects
// offset 0xE000, the last 8 KB bank.
SET_PRG_BANK(prg4, 0, 0x1000)
SET_PRG_BANK(prg4, 1, 0x1000)
SET_PRG_BANK(prg4, 2, 0x1000)
SET_PRG_BANK(prg4, 3, 0x1000)
SET_PRG_BANK(prg4, 4, 0x1000)
SET_PRG_BANK(prg4, 5, 0x1000)
SET_PRG_BANK(prg4, 6, 0x1000)
SET_PRG_BANK(prg4, 7, 0x1000)
SET_PRG_BANK(prg8, 0, 0x2000)
SET_PRG_BANK(prg8, 1, 0x2000)
SET_PRG_BANK(prg8, 2, 0x2000)
SET_PRG_BANK(prg8, 3, 0x2000)
SET_PRG_BANK(prg16, 0, 0x4000)
SET_PRG_BANK(prg16, 1, 0x4000)
#undef SET_PRG_BANK

// A 16 KB image in the 32 KB window shows twice.
static void prg32MapPages() {
    if (prg32.mask == 0x3FFF) {
        memMapReadPages(0x80, 0x40, prg32_16GetROM0, prg32.base);
        memMapReadPages(0xC0, 0x40, prg32_16GetROM0, prg32.base);
    } else {
        memMapReadPages(0x80, 0x80, prg32GetROM0, prg32.slot[0]);
    }
}

void prg32setBank0(uint32_t offset) {
    // With a 16 KB image the two masks leave offset 0 for any argument, and going through
    // prg32MapPages keeps the image shown twice.
    prg32.slot[0] = prg32.base + (offset & prg32.mask & ~(0x8000u - 1));
    prg32MapPages();
}

#define SET_BANK(set, n, window) \
    void set##setBank##n(uint32_t offset) { set.slot[n] = set.base + (offset & set.mask & ~(window##u - 1)); }
// CHR setters only move the slot pointer; no page table call is made for pattern memory.
SET_BANK(chr1, 0, 0x400)
SET_BANK(chr1, 1, 0x400)
SET_BANK(chr1, 2, 0x400)
SET_BANK(chr1, 3, 0x400)
SET_BANK(chr1, 4, 0x400)
SET_BANK(chr1, 5, 0x400)
SET_BANK(chr1, 6, 0x400)
SET_BANK(chr1, 7, 0x400)
SET_BANK(chr2, 0, 0x800)
SET_BANK(chr2, 1, 0x800)
SET_BANK(chr2, 2, 0x800)
SET_BANK(chr2, 3, 0x800)
SET_BANK(chr4, 0, 0x1000)
SET_BANK(chr4, 1, 0x1000)
SET_BANK(chr8, 0, 0x2000)
#undef SET_BANK

const memGet8Func prg4Get[8] = {prg4GetROM0, prg4GetROM1, prg4GetROM2, prg4GetROM3,
                                       prg4GetROM4, prg4GetROM5, prg4GetROM6, prg4GetROM7};
const memGet8Func prg8Get[4] = {prg8GetROM0, prg8GetROM1, prg8GetROM2, prg8GetROM3};
const memGet8Func prg16Get[2] = {prg16GetROM0, prg16GetROM1};

void prg4initGet8(uint16_t address) {
    // Addresses below $8000 are ignored. For $D123 the shift gives 0xD and the mask 5, the window
    // at $D000-$DFFF.
    if (address & 0x8000) memInitMapperGetPointer(address, prg4Get[(address >> 12) & 7]);
}
void prg8initGet8(uint16_t address) {
    if (address & 0x8000) memInitMapperGetPointer(address, prg8Get[(address >> 13) & 3]);
}
void prg16initGet8(uint16_t address) {
    if (address & 0x8000) memInitMapperGetPointer(address, prg16Get[(address >> 14) & 1]);
}
void prg32initGet8(uint16_t address) {
    // The choice is made once, at installation, from the mask, so prg32init has to run first.
    if (address & 0x8000) memInitMapperGetPointer(address, prg32.mask == 0x3FFF ? prg32_16GetROM0 : prg32GetROM0);
}

// ---- PRG-RAM -------------------------------------------------------------

void prgRAM8init(uint8_t* ram) {
    // The buffer must hold at least 8 KB and outlive the board, since the handlers and the page
    // table use it directly.
    prgRAM8 = ram;
    memMapReadPages(0x60, 0x20, prgRAM8get8, ram);
    memMapWritePages(0x60, 0x20, prgRAM8set8, ram);
    kestro_log("Using Common PRG RAM Fixed 8KB Bank\n");
}

// $6000 has its low 13 bits clear, so the mask maps $6000-$7FFF onto 0-0x1FFF.
uint8_t prgRAM8get8(uint16_t a) { return prgRAM8[a & 0x1FFF]; }
void prgRAM8set8(uint16_t a, uint8_t v) { prgRAM8[a & 0x1FFF] = v; }

void prgRAM8initGet8(uint16_t address) {
    if (address >= 0x6000 && address < 0x8000) memInitMapperGetPointer(address, prgRAM8get8);
}
void prgRAM8initSet8(uint16_t address) {
    if (address >= 0x6000 && address < 0x8000) memInitMapperSetPointer(address, prgRAM8set8);
}

// ---- CHR -----------------------------------------------------------------

namespace {
// Common part of the CHR inits; returns true for ROM. The window size follows from the slot count:
// 8 slots give 0x400 bytes, 1 slot gives 0x2000.
template <int N>
bool chrInit(bankWindows<N>& w, std::vector<uint8_t>& pad, uint8_t* rom, uint32_t size) {
    if (rom) {
        w.base = paddedImage(pad, rom, size, 0x2000 / N);
        w.mask = mapperGetAndValue(size);
    } else {
        w.base = common_chrRAM;
        // RAM can be banked like ROM: 1 KB bank 9 is offset 0x2400, which wraps to 0x400, bank 1.
        w.mask = 0x1FFF;
        // Every init without a ROM clears the RAM, so calling one during play loses the pattern
        // data.
        memset(common_chrRAM, 0, sizeof(common_chrRAM));
    }
    setAll(w);
    return rom != nullptr;
}
}  // namespace

void chr1init(uint8_t* rom, uint32_t size) {
    if (chrInit(chr1, padChr1, rom, size))
        kestro_log("Using Common CHR ROM (%iKB Total) 1KB Banks\n", (int)(size >> 10));
    else
        kestro_log("Using Common CHR RAM (8KB Total) 1KB Banks\n");
}
void chr2init(uint8_t* rom, uint32_t size) {
    if (chrInit(chr2, padChr2, rom, size))
        kestro_log("Using Common CHR ROM (%iKB Total) 2KB Banks\n", (int)(size >> 10));
    else
        kestro_log("Using Common CHR RAM (8KB Total) 2KB Banks\n");
}
void chr4init(uint8_t* rom, uint32_t size) {
    if (chrInit(chr4, padChr4, rom, size))
        kestro_log("Using Common CHR ROM (%iKB Total) 4KB Banks\n", (int)(size >> 10));
    else
        kestro_log("Using Common CHR RAM (8KB Total) 4KB Banks\n");
}
void chr8init(uint8_t* rom, uint32_t size) {
    if (!chrInit(chr8, padChr8, rom, size))
        kestro_log("Using Common CHR RAM Fixed 8KB Bank\n");
    else if (chr8.mask == 0x1FFF)
        kestro_log("Using Common CHR ROM Fixed 8KB Bank\n");
    else
        kestro_log("Using Common CHR ROM (%iKB Total) 8KB Bank\n", (int)(size >> 10));
}

// The write handlers do not check for ROM themselves; the protection lies in the installers, which
// set them only for the common RAM.
#define CHR_RW(set, n, idx)                                                            \
    uint8_t set##getROM##n(uint16_t a) { return set.slot[n][a & (idx)]; }              \
    void set##setRAM##n(uint16_t a, uint8_t v) { set.slot[n][a & (idx)] = v; }
CHR_RW(chr1, 0, 0x3FF)
CHR_RW(chr1, 1, 0x3FF)
CHR_RW(chr1, 2, 0x3FF)
CHR_RW(chr1, 3, 0x3FF)
CHR_RW(chr1, 4, 0x3FF)
CHR_RW(chr1, 5, 0x3FF)
CHR_RW(chr1, 6, 0x3FF)
CHR_RW(chr1, 7, 0x3FF)
CHR_RW(chr2, 0, 0x7FF)
CHR_RW(chr2, 1, 0x7FF)
CHR_RW(chr2, 2, 0x7FF)
CHR_RW(chr2, 3, 0x7FF)
CHR_RW(chr4, 0, 0xFFF)
CHR_RW(chr4, 1, 0xFFF)
CHR_RW(chr8, 0, 0x1FFF)
#undef CHR_RW

static const memGet8Func chr1Get[8] = {chr1getROM0, chr1getROM1, chr1getROM2, chr1getROM3,
                                       chr1getROM4, chr1getROM5, chr1getROM6, chr1getROM7};
static const memSet8Func chr1Set[8] = {chr1setRAM0, chr1setRAM1, chr1setRAM2, chr1setRAM3,
                                       chr1setRAM4, chr1setRAM5, chr1setRAM6, chr1setRAM7};
static const memGet8Func chr2Get[4] = {chr2getROM0, chr2getROM1, chr2getROM2, chr2getROM3};
static const memSet8Func chr2Set[4] = {chr2setRAM0, chr2setRAM1, chr2setRAM2, chr2setRAM3};
static const memGet8Func chr4Get[2] = {chr4getROM0, chr4getROM1};
static const memSet8Func chr4Set[2] = {chr4setRAM0, chr4setRAM1};

void chr1initPPUGet8(uint16_t address) {
    // The shift turns $0000-$1FFF into window 0-7; the range test also keeps the index inside the
    // handler table.
    if (address < 0x2000) memInitMapperPPUGetPointer(address, chr1Get[address >> 10]);
}
void chr2initPPUGet8(uint16_t address) {
    if (address < 0x2000) memInitMapperPPUGetPointer(address, chr2Get[address >> 11]);
}
void chr4initPPUGet8(uint16_t address) {
    if (address < 0x2000) memInitMapperPPUGetPointer(address, chr4Get[address >> 12]);
}
void chr8initPPUGet8(uint16_t address) {
    if (address < 0x2000) memInitMapperPPUGetPointer(address, chr8getROM0);
}
void chr1initPPUSet8(uint16_t address) {
    // Depends on the base chosen by chr1init, so it has to be called after it. With ROM nothing is
    // installed here.
    if (chr1.base == common_chrRAM && address < 0x2000) memInitMapperPPUSetPointer(address, chr1Set[address >> 10]);
}
void chr2initPPUSet8(uint16_t address) {
    if (chr2.base == common_chrRAM && address < 0x2000) memInitMapperPPUSetPointer(address, chr2Set[address >> 11]);
}
void chr4initPPUSet8(uint16_t address) {
    if (chr4.base == common_chrRAM && address < 0x2000) memInitMapperPPUSetPointer(address, chr4Set[address >> 12]);
}
void chr8initPPUSet8(uint16_t address) {
    if (chr8.base == common_chrRAM && address < 0x2000) memInitMapperPPUSetPointer(address, chr8setRAM0);
}

// Same copy as bankPadded but without a mask: the caller works out its own and has to keep its
// offsets inside the rounded size.
uint8_t* bankMirroredImage(std::vector<uint8_t>& store, uint8_t* rom, uint32_t size, uint32_t window) {
    return paddedImage(store, rom, size, window);
}
