// Picture unit: dot-by-dot rendering of the 8-bit console's picture.
//
// The position in the frame is kept as one dot index whose base encodes the
// kind of line (visible or pre-render, rendering on or off, vertical-blank
// start, idle), so each dot is one jump to the work of that kind of line.
#include "ppu.h"
#include "kestro_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mapper.h"
#include "mem.h"

PPU ppu;
uint8_t ppu816Sprite;
uint8_t ppuMapper5;
uint8_t ppu4Screen;
uint8_t ppuInFrame;
uint16_t textureImage[256 * 240];

const uint8_t PPU_Pal[64 * 3] = {
    0x52, 0x52, 0x52, 0x00, 0x00, 0x80, 0x08, 0x00, 0x8A, 0x2C, 0x00, 0x7E,
    0x4A, 0x00, 0x4E, 0x50, 0x00, 0x06, 0x44, 0x00, 0x00, 0x26, 0x08, 0x00,
    0x0A, 0x20, 0x00, 0x00, 0x2E, 0x00, 0x00, 0x32, 0x00, 0x00, 0x26, 0x0A,
    0x00, 0x1C, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xA4, 0xA4, 0xA4, 0x00, 0x38, 0xCE, 0x34, 0x16, 0xEC, 0x5E, 0x04, 0xDC,
    0x8C, 0x00, 0xB0, 0x9A, 0x00, 0x4C, 0x90, 0x18, 0x00, 0x70, 0x36, 0x00,
    0x4C, 0x54, 0x00, 0x0E, 0x6C, 0x00, 0x00, 0x74, 0x00, 0x00, 0x6C, 0x2C,
    0x00, 0x5E, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0xFF, 0xFF, 0x4C, 0x9C, 0xFF, 0x7C, 0x78, 0xFF, 0xA6, 0x64, 0xFF,
    0xDA, 0x5A, 0xFF, 0xF0, 0x54, 0xC0, 0xF0, 0x6A, 0x56, 0xD6, 0x86, 0x10,
    0xBA, 0xA4, 0x00, 0x76, 0xC0, 0x00, 0x46, 0xCC, 0x1A, 0x2E, 0xC8, 0x66,
    0x34, 0xC2, 0xBE, 0x3A, 0x3A, 0x3A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0xFF, 0xFF, 0xB6, 0xDA, 0xFF, 0xC8, 0xCA, 0xFF, 0xDA, 0xC2, 0xFF,
    0xF0, 0xBE, 0xFF, 0xFC, 0xBC, 0xEE, 0xFA, 0xC2, 0xC0, 0xF2, 0xCC, 0xA2,
    0xE6, 0xDA, 0x92, 0xCC, 0xE6, 0x8E, 0xB8, 0xEE, 0xA2, 0xAE, 0xEA, 0xBE,
    0xAE, 0xE8, 0xE2, 0xB0, 0xB0, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

static const uint8_t ppuOddArrNTSC[2] = {0, 1};

// Bases of the dot index per kind of line.
enum : uint16_t {
    DOT_VIS_RENDER = 0,
    DOT_VIS_IDLE = 341,
    DOT_PRE_RENDER = 682,
    DOT_PRE_IDLE = 1023,
    DOT_VBL_START = 1364,
    DOT_OTHER = 1705,
    DOT_LAST = 2045,
};

// ---------------------------------------------------------------------------
// Tables

static void ppuBuildColourTbl() {
    for (int i = 0; i < 512; i++) {
        int emph = i >> 6, col = i & 63;
        int r = PPU_Pal[col * 3] >> 3;
        int g = PPU_Pal[col * 3 + 1] >> 2;
        int b = PPU_Pal[col * 3 + 2] >> 3;
        // The blacks at columns $E and $F are not tinted.
        if ((col & 0xF) < 14) {
            if (emph & 1) { g = g * 3 / 4; b = b * 3 / 4; }
            if (emph & 2) { r = r * 3 / 4; b = b * 3 / 4; }
            if (emph & 4) { r = r * 3 / 4; g = g * 3 / 4; }
        }
        ppu.colourTbl[i] = static_cast<uint16_t>(b * 2048 + g * 32 + r);
    }
}

static void ppuBuildTileTbl() {
    for (int a = 0; a < 4; a++) {
        for (int y = 0; y < 256; y++) {
            for (int j = 0; j < 4; j++) {
                int p = (y >> (6 - 2 * j)) & 3;
                ppu.tileTbl[a * 256 + y][j] = static_cast<uint8_t>(p ? (a * 4) | p : 0);
            }
        }
    }
}

static inline void ppuRefreshPalIdx(int j) {
    uint8_t mask = (ppu.PPUMASK & 1) ? 0x30 : 0x3F;
    ppu.palIdx[j] = static_cast<uint16_t>(((ppu.PPUMASK << 1) & 0x1C0) | (ppu.PALRAM[j] & mask));
    ppu.palColour[j] = ppu.colourTbl[ppu.palIdx[j]];
}

static void ppuRefreshAllPalIdx() {
    for (int j = 0; j < 32; j++) ppuRefreshPalIdx(j);
}

// ---------------------------------------------------------------------------
// Name tables and palette

static void ppuSetNameTbls(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    ppu.ntOffset[0] = a & 0xC00;
    ppu.ntOffset[1] = b & 0xC00;
    ppu.ntOffset[2] = c & 0xC00;
    ppu.ntOffset[3] = d & 0xC00;
    for (int i = 0; i < 4; i++) ppu.ntPtr[i] = ppu.VRAM + ppu.ntOffset[i];
}

void ppuSetNameTblSingleLower() { ppuSetNameTbls(0, 0, 0, 0); }
void ppuSetNameTblSingleUpper() { ppuSetNameTbls(0x400, 0x400, 0x400, 0x400); }
void ppuSetNameTblVertical() { ppuSetNameTbls(0, 0x400, 0, 0x400); }
void ppuSetNameTblHorizontal() { ppuSetNameTbls(0, 0, 0x400, 0x400); }
void ppuSetNameTbl4Screen() {
    ppuSetNameTbls(0, 0x400, 0x800, 0xC00);
    ppu4Screen = 1;
}
void ppuSetNameTblCustom(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { ppuSetNameTbls(a, b, c, d); }

uint8_t ppuGetVRAM0(uint16_t address) { return ppu.ntPtr[0][address & 0x3FF]; }
uint8_t ppuGetVRAM1(uint16_t address) { return ppu.ntPtr[1][address & 0x3FF]; }
uint8_t ppuGetVRAM2(uint16_t address) { return ppu.ntPtr[2][address & 0x3FF]; }
uint8_t ppuGetVRAM3(uint16_t address) { return ppu.ntPtr[3][address & 0x3FF]; }
void ppuSetVRAM0(uint16_t address, uint8_t value) { ppu.ntPtr[0][address & 0x3FF] = value; }
void ppuSetVRAM1(uint16_t address, uint8_t value) { ppu.ntPtr[1][address & 0x3FF] = value; }
void ppuSetVRAM2(uint16_t address, uint8_t value) { ppu.ntPtr[2][address & 0x3FF] = value; }
void ppuSetVRAM3(uint16_t address, uint8_t value) { ppu.ntPtr[3][address & 0x3FF] = value; }

uint8_t ppuGetPALRAM(uint16_t address) {
    return ppu.PALRAM[address & 0x1F] & ((ppu.PPUMASK & 1) ? 0x30 : 0x3F);
}

void ppuSetPALRAM(uint16_t address, uint8_t value) {
    int j = address & 0x1F;
    ppu.PALRAM[j] = value;
    ppuRefreshPalIdx(j);
}

// $3F00/$3F10, $3F04/$3F14, $3F08/$3F18, $3F0C/$3F1C are one cell.
void ppuSetPALRAMMirror(uint16_t address, uint8_t value) {
    int j = address & 0xF;
    ppu.PALRAM[j] = value;
    ppu.PALRAM[j + 0x10] = value;
    ppuRefreshPalIdx(j);
    ppuRefreshPalIdx(j + 0x10);
}

// ---------------------------------------------------------------------------
// Sprite evaluation: one step per odd dot 65-255, the OAM byte to look at
// having been latched on the even dot before.

static inline bool ppuSpriteInRange(uint8_t y, uint16_t line) {
    int d = static_cast<int>(line) - y;
    return d >= 0 && d < ppu.spriteHeight;
}

static void spriteEvalB_P1(uint16_t line);
static void spriteEvalB_P5(uint16_t line);
static void spriteEvalB_P9(uint16_t);

static void spriteEvalB_P4(uint16_t) {
    ppu.spriteM = 0;
    ppu.OAM2[(ppu.OAM2idx + 3) & 31] = ppu.oamLatch;
    ppu.OAMADDR += 4;
    if (ppu.OAMADDR == 0) {
        ppu.spriteEval = spriteEvalB_P9;
        return;
    }
    ppu.OAM2idx += 4;
    ppu.spriteEval = ppu.OAM2idx >= 32 ? spriteEvalB_P5 : spriteEvalB_P1;
}

static void spriteEvalB_P3(uint16_t) {
    ppu.spriteM++;
    ppu.OAM2[(ppu.OAM2idx + 2) & 31] = ppu.oamLatch;
    ppu.spriteEval = spriteEvalB_P4;
}

static void spriteEvalB_P2(uint16_t) {
    ppu.spriteM++;
    ppu.OAM2[(ppu.OAM2idx + 1) & 31] = ppu.oamLatch;
    ppu.spriteEval = spriteEvalB_P3;
}

static void spriteEvalB_P1(uint16_t line) {
    if (ppuSpriteInRange(ppu.oamLatch, line)) {
        ppu.OAM2[ppu.OAM2idx & 31] = ppu.oamLatch;
        if (ppu.OAM2idx == 0 && ppu.OAMADDR == ppu.OAMADDRstart) ppu.sprite0Next = 1;
        ppu.spriteM = 1;
        ppu.spriteEval = spriteEvalB_P2;
    } else {
        ppu.OAMADDR += 4;
        if (ppu.OAMADDR == 0) {
            ppu.spriteM = 0;
            ppu.spriteEval = spriteEvalB_P9;
        }
    }
}

static inline void ppuOverflowByteStep() {
    if (ppu.spriteM < 3) {
        ppu.spriteM++;
    } else {
        ppu.OAMADDR += 4;
        ppu.spriteM = 0;
    }
}

static void spriteEvalB_P8(uint16_t) {
    ppu.spriteEval = spriteEvalB_P9;
    if (ppu.spriteM == 3) ppu.OAMADDR += 4;
    ppu.spriteM = 0;
}
static void spriteEvalB_P7(uint16_t) {
    ppu.spriteEval = spriteEvalB_P8;
    ppuOverflowByteStep();
}
static void spriteEvalB_P6(uint16_t) {
    ppu.spriteEval = spriteEvalB_P7;
    ppuOverflowByteStep();
}

// Overflow search: the byte index m moves on without a carry into n, as the
// real unit does, so some OAM layouts set or miss the flag wrongly.
static void spriteEvalB_P5(uint16_t line) {
    if (ppuSpriteInRange(ppu.oamLatch, line)) {
        ppu.PPUSTATUS |= 0x20;
        ppu.spriteEval = spriteEvalB_P6;
        ppuOverflowByteStep();
    } else {
        ppu.OAMADDR += 4;
        if (ppu.OAMADDR == 0) {
            ppu.spriteM = 0;
            ppu.spriteEval = spriteEvalB_P9;
        } else {
            ppu.spriteM = (ppu.spriteM + 1) & 3;
        }
    }
}

static void spriteEvalB_P9(uint16_t) { ppu.OAMADDR += 4; }

static void ppuEvalStart() {
    ppu.oamLatch = ppu.OAM[ppu.OAMADDR];
    ppu.OAMADDRstart = ppu.OAMADDR;
    ppu.OAM2idx = 0;
    ppu.spriteM = 0;
    ppu.spriteEval = spriteEvalB_P1;
}

// ---------------------------------------------------------------------------
// Sprite fetch

static void setNextSpriteTileAddr(uint16_t line) {
    const uint8_t* s = ppu.spriteFetch;
    uint8_t y = s[0], tile = s[1], at = s[2];
    unsigned row = (line - y) & ppu.spriteRowMask;
    if (ppu.spriteHeight == 8) {
        unsigned table = (ppu.PPUCTRL & 8) ? 0x1000 : 0;
        if (at & 0x80) row ^= 7;
        ppu.patAddr = static_cast<uint16_t>(table | ((tile * 16 + row) & 0xFFF));
    } else {
        unsigned table = (tile & 1) * 0x1000;
        unsigned half = row >= 8 ? 16 : 0;
        row &= 7;
        if (at & 0x80) {
            half ^= 16;
            row ^= 7;
        }
        ppu.patAddr = static_cast<uint16_t>(table | (((tile & 0xFE) * 16 + half + row) & 0xFFF));
    }
    ppu.busAddr = ppu.patAddr;
}

static void saveSprite(uint8_t low, uint8_t high) {
    const uint8_t* s = ppu.spriteFetch;
    uint8_t y = s[0], at = s[2], x0 = s[3];
    if ((low | high) && y < 240) {
        uint8_t flags = static_cast<uint8_t>(0x80 | ((at & 0x20) << 1) | ((at & 3) << 2) | 0x10);
        if (s == ppu.OAM2 && ppu.sprite0Next) flags |= 0x20;
        for (int i = 0; i < 8; i++) {
            int x = x0 + i;
            if (x > 255) break;
            int bit = (at & 0x40) ? i : 7 - i;
            uint8_t p = static_cast<uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
            if (p && !(ppu.spriteLine[x] & 0x80)) ppu.spriteLine[x] = p | flags;
        }
    }
    if (ppu.spriteFetch < ppu.OAM2 + 28) ppu.spriteFetch += 4;
}

// ---------------------------------------------------------------------------
// Background fetch

static void loadTiles() {
    const uint8_t* lo = ppu.tileTbl[ppu.attr * 256 + (ppu.patBits & 0xFF)];
    const uint8_t* hi = ppu.tileTbl[ppu.attr * 256 + (ppu.patBits >> 8)];
    uint8_t* r = ppu.ring + ppu.ringHalf;
    r[0] = lo[0]; r[1] = hi[0]; r[2] = lo[1]; r[3] = hi[1];
    r[4] = lo[2]; r[5] = hi[2]; r[6] = lo[3]; r[7] = hi[3];
    ppu.ringHalf ^= 8;
}

static inline void ppuIncCoarseX() {
    if ((ppu.v & 0x1F) == 31) ppu.v ^= 0x41F;
    else ppu.v++;
}

static inline void ppuIncY() {
    if ((ppu.v & 0x7000) != 0x7000) {
        ppu.v += 0x1000;
        return;
    }
    ppu.v &= 0x0FFF;
    unsigned y = (ppu.v >> 5) & 31;
    if (y == 29) {
        y = 0;
        ppu.v ^= 0x800;
    } else if (y == 31) {
        y = 0;
    } else {
        y++;
    }
    ppu.v = static_cast<uint16_t>((ppu.v & ~0x3E0) | (y << 5));
}

// The eight-dot tile fetch; k = dot AND 7 (k = 0 is handled by the callers,
// which differ in what they load).
static inline void ppuTileWork(unsigned k, uint16_t dot) {
    switch (k) {
    case 1: {
        if (ppuMapper5) pmx5setTile(dot);
        uint8_t tile = memPPUGet8(ppu.busAddr);
        ppu.patAddr = static_cast<uint16_t>(((ppu.PPUCTRL & 0x10) << 8) + tile * 16 + ((ppu.v >> 12) & 7));
        break;
    }
    case 2:
        ppu.busAddr = static_cast<uint16_t>(0x23C0 | (ppu.v & 0x0C00) | ((ppu.v >> 4) & 0x38) | ((ppu.v >> 2) & 7));
        break;
    case 3: {
        uint8_t a = memPPUGet8(ppu.busAddr);
        ppu.attr = (a >> (((ppu.v >> 4) & 4) | (ppu.v & 2))) & 3;
        ppuIncCoarseX();
        break;
    }
    case 4:
        ppu.busAddr = ppu.patAddr;
        break;
    case 5: {
        mapperChrMode = 0;
        unsigned b = memPPUGet8(ppu.busAddr);
        ppu.patBits = static_cast<uint16_t>(((b << 8) | (b >> 1)) & 0x5555);
        break;
    }
    case 6:
        ppu.busAddr = static_cast<uint16_t>(ppu.patAddr + 8);
        break;
    case 7: {
        mapperChrMode = 0;
        unsigned c = memPPUGet8(ppu.busAddr);
        ppu.patBits |= static_cast<uint16_t>(((c << 9) | c) & 0xAAAA);
        break;
    }
    default:
        break;
    }
}

static inline void ppuSetNTAddr() { ppu.busAddr = static_cast<uint16_t>(0x2000 + (ppu.v & 0xFFF)); }

// The fetch work shared by visible and pre-render lines with rendering on.
static inline void ppuRenderFetch(uint16_t dot, uint16_t line) {
    if (dot < 256) {
        unsigned k = dot & 7;
        if (k == 0) {
            ppuSetNTAddr();
            loadTiles();
        } else {
            ppuTileWork(k, dot);
            if (dot == 251) ppuIncY();
        }
        return;
    }
    if (dot == 256) {
        ppu.v = static_cast<uint16_t>((ppu.v & 0xFBE0) | (ppu.t & 0x041F));
        ppu.oamLatch = 0xFF;
        ppu.OAMADDR = 0;
        ppu.spriteFetch = ppu.OAM2;
        return;
    }
    if (dot < 320) {
        ppu.OAMADDR = 0;
        switch (dot & 7) {
        case 4:
            setNextSpriteTileAddr(line);
            break;
        case 5:
            mapperChrMode = 1;
            ppu.spriteLow = memPPUGet8(ppu.busAddr);
            break;
        case 6:
            ppu.busAddr = static_cast<uint16_t>(ppu.patAddr + 8);
            break;
        case 7: {
            mapperChrMode = 1;
            uint8_t high = memPPUGet8(ppu.busAddr);
            saveSprite(ppu.spriteLow, high);
            break;
        }
        default:
            break;
        }
        return;
    }
    if (dot == 320) {
        ppuSetNTAddr();
        ppu.oamLatch = ppu.OAM2[0];
        return;
    }
    if (dot == 328) {
        ppu.ringHalf = 0;
        loadTiles();
        ppuSetNTAddr();
        return;
    }
    if (dot < 336) {
        ppuTileWork(dot & 7, dot);
        return;
    }
    if (dot == 336 || dot == 338) {
        ppuSetNTAddr();
        return;
    }
    if (dot == 337 || dot == 339) {
        if (ppuMapper5) pmx5setTile(dot);
        memPPUGet8(ppu.busAddr);
    }
}

// ---------------------------------------------------------------------------
// Pixel output

// Pixels of a line with rendering on are drawn in spans, not one per dot:
// what decides a pixel (the background ring, fine X, the enables, the sprite
// line, the palette) only changes at a tile load, at dots 0 and 8 and through
// a register, so the pixels owed since the last such change are drawn just
// before it, all with the state they would have seen dot by dot.
static void ppuDrawSpan(unsigned from, unsigned to) {
    uint16_t* out = textureImage + ppu.line * 256;
    const unsigned fx = ppu.fineX;
    const bool bgOn = ppu.bgEnabled, sprOn = ppu.sprEnabled;
    for (unsigned x = from; x < to; x++) {
        // A whole tile with no sprite pixel is background only.
        if ((x & 7) == 0 && x + 8 <= to) {
            uint64_t sprites;
            memcpy(&sprites, ppu.spriteLine + x, sizeof(sprites));
            if (!sprites) {
                // Looked up first and stored after: a store to the picture
                // could otherwise be taken to change the tables.
                uint16_t px[8];
                if (bgOn) {
                    for (unsigned k = 0; k < 8; k++) px[k] = ppu.palColour[ppu.ring[(fx + x + k) & 15]];
                } else {
                    for (unsigned k = 0; k < 8; k++) px[k] = ppu.palColour[0];
                }
                memcpy(out + x, px, sizeof(px));
                x += 7;
                continue;
            }
        }
        uint8_t bg = bgOn ? ppu.ring[(fx + x) & 15] : 0;
        uint8_t spr = ppu.spriteLine[x];
        uint8_t pixel = bg;
        if (sprOn && (spr & 0x80)) {
            if (bg) {
                if ((spr & 0x20) && x < 255) ppu.PPUSTATUS |= 0x40;
                if (!(spr & 0x40)) pixel = spr & 0x1F;
            } else {
                pixel = spr & 0x1F;
            }
        }
        ppu.spriteLine[x] = 0;
        out[x] = ppu.palColour[pixel & 0x1F];
    }
}

// Draws the pixels owed on a visible line with rendering on: those of the
// dots run so far (the dot index there is the next dot).
static inline void ppuFlushPixelsTo(uint16_t nextDot) {
    const unsigned end = nextDot < 256 ? nextDot : 256;
    if (ppu.drawnX < end) {
        ppuDrawSpan(ppu.drawnX, end);
        ppu.drawnX = static_cast<uint16_t>(end);
    }
}

static inline void ppuFlushPixels() {
    if (ppu.dotIdx < DOT_VIS_IDLE) ppuFlushPixelsTo(ppu.dotIdx);
}

static inline void ppuSetEnables(bool clip) {
    if (clip) {
        ppu.bgEnabled = (ppu.PPUMASK & 0x0A) == 0x0A;
        ppu.sprEnabled = (ppu.PPUMASK & 0x14) == 0x14;
    } else {
        ppu.bgEnabled = (ppu.PPUMASK & 0x08) != 0;
        ppu.sprEnabled = (ppu.PPUMASK & 0x10) != 0;
    }
}

// ---------------------------------------------------------------------------
// Lines

uint16_t ppuSetDotType(uint16_t dotIdx, uint16_t line) {
    uint16_t dot = dotIdx % 341;
    bool render = (ppu.PPUMASK & 0x18) != 0;
    uint16_t base;
    if (line < 240) base = render ? DOT_VIS_RENDER : DOT_VIS_IDLE;
    else if (line == ppu.preRenderLine) base = render ? DOT_PRE_RENDER : DOT_PRE_IDLE;
    else if (line == 241) base = DOT_VBL_START;
    else base = DOT_OTHER;
    return static_cast<uint16_t>(base + dot);
}

// Moves to the next line; returns its first dot index.
static uint16_t ppuEndLine() {
    if (ppu.line == 240) {
        ppu.frameDone = 1;
        ppuInFrame = 0;
    }
    uint16_t next = static_cast<uint16_t>(ppu.line + 1);
    if (next >= ppu.linesPerFrame) next = 0;
    // On the real unit a non-zero OAMADDR at the start of rendering copies
    // its row of eight bytes over the first sprite's row.
    if (ppu.ntsc && next == ppu.preRenderLine && ppu.OAMADDR >= 8 && (ppu.PPUMASK & 0x18))
        memcpy(ppu.OAM, ppu.OAM + (ppu.OAMADDR & 0xF8), 8);
    ppu.line = next;
    ppu.drawnX = 0;
    ppu.sprite0Next = 0;
    ppu.OAMADDRstart = 0;
    ppu.OAM2idx = 0;
    ppu.oamLatch = 0xFF;
    ppu.dotIdx = ppuSetDotType(0, next);
    return ppu.dotIdx;
}

static inline void ppuClearOAM2Dot(uint16_t dot) {
    if ((dot & 1) && dot < 64) {
        ppu.OAM2[ppu.OAM2idx & 31] = 0xFF;
        ppu.OAM2idx++;
    }
}

static inline void ppuPreRenderFlags(uint16_t dot) {
    if (dot == 0) {
        ppu.PPUSTATUS &= ~0x60;
        // Sprites fetched on line 239 belong to line 240, which is never
        // drawn; they must not show on line 0.
        memset(ppu.spriteLine, 0, sizeof(ppu.spriteLine));
    }
    else if (dot == 2) ppu.PPUSTATUS &= ~0x80;
    else if (dot == 7) ppu.nmiFlag = 0;
}

// One dot of the line kind the dot index names; returns the next index.
// The index lives in a register for the whole call of ppuCycle: nothing the
// dot calls (board fetch handlers included) looks at it.
static inline uint16_t ppuDot(uint16_t idx) {
    if (idx < DOT_VIS_IDLE) {
        uint16_t dot = idx;
        if ((dot & 7) == 0 && dot <= 256) ppuFlushPixelsTo(dot);
        if (dot == 0) ppuSetEnables(true);
        else if (dot == 8) ppuSetEnables(false);
        ppuRenderFetch(dot, ppu.line);
        if (dot < 64) {
            ppuClearOAM2Dot(dot);
        } else if (dot < 256) {
            if (dot == 64) ppuEvalStart();
            else if (dot & 1) ppu.spriteEval(ppu.line);
            else ppu.oamLatch = ppu.OAM[(ppu.OAMADDR + ppu.spriteM) & 0xFF];
        }
        if (dot == 340) return ppuEndLine();
        return static_cast<uint16_t>(idx + 1);
    }
    if (idx < DOT_PRE_RENDER) {
        uint16_t dot = idx - DOT_VIS_IDLE;
        if (dot < 256) {
            uint8_t j = (ppu.v & 0x3F00) == 0x3F00 ? (ppu.v & 0x1F) : 0;
            ppu.spriteLine[dot] = 0;
            textureImage[ppu.line * 256 + dot] = ppu.colourTbl[ppu.palIdx[j]];
            if (dot < 64) ppuClearOAM2Dot(dot);
            else if (dot == 64) ppuEvalStart();
        } else if (dot == 256) {
            ppu.spriteFetch = ppu.OAM2;
        }
        if (dot == 340) return ppuEndLine();
        return static_cast<uint16_t>(idx + 1);
    }
    if (idx < DOT_PRE_IDLE) {
        uint16_t dot = idx - DOT_PRE_RENDER;
        ppuPreRenderFlags(dot);
        ppuRenderFetch(dot, ppu.line);
        // No sprite shows on line 0: the evaluation does not run here, so
        // the sprites fetched on this line must be the empty ones.
        ppuClearOAM2Dot(dot);
        if (dot >= 279 && dot <= 303) ppu.v = static_cast<uint16_t>((ppu.v & 0x041F) | (ppu.t & 0xFBE0));
        if (dot == 339) {
            ppu.oddFrame ^= 1;
            if (ppu.ppuOddArr[ppu.oddFrame] == 1 && (ppu.PPUMASK & 0x08)) return ppuEndLine();
        }
        if (dot == 340) return ppuEndLine();
        return static_cast<uint16_t>(idx + 1);
    }
    if (idx < DOT_VBL_START) {
        uint16_t dot = idx - DOT_PRE_IDLE;
        ppuPreRenderFlags(dot);
        if (dot == 339) ppu.oddFrame ^= 1;
        if (dot == 340) return ppuEndLine();
        return static_cast<uint16_t>(idx + 1);
    }
    if (idx < DOT_OTHER) {
        uint16_t dot = idx - DOT_VBL_START;
        switch (dot) {
        case 0:
        case 1:
        case 3:
            ppu.statusReadAtVbl = 0;
            break;
        case 2:
            ppu.nmiDelivered = 0;
            // A $2002 read at this very moment suppresses the flag.
            if (!ppu.statusReadAtVbl) ppu.PPUSTATUS |= 0x80;
            ppu.statusReadAtVbl = 0;
            break;
        case 4:
            if (ppu.PPUSTATUS & 0x80) ppu.nmiFlag = 1;
            break;
        default:
            break;
        }
        if (dot == 340) return ppuEndLine();
        return static_cast<uint16_t>(idx + 1);
    }
    if (idx == DOT_OTHER + 340) return ppuEndLine();
    return static_cast<uint16_t>(idx + 1);
}

// ---------------------------------------------------------------------------
// Whole tiles at once
//
// A visible line with rendering on does the same work in every eight-dot
// slot of dots 0-335: one tile's background fetches (0-255 and 320-335) or
// one sprite's pattern fetches (256-319), beside the OAM clear and the
// sprite evaluation.
// Caught-up dots run with nothing of the CPU's in between, so a whole slot
// is run in one go, without asking per dot what that dot is. The fetches
// keep their order (a board that counts pattern-table edges sees the same
// addresses), and the evaluation, which touches none of the state the
// fetches and the pixels use, runs after them.

// Dots 1-7 of a tile slot: the name, attribute and two pattern fetches.
static inline void ppuFetchTile() {
    const uint8_t tile = memPPUGet8(ppu.busAddr);
    ppu.patAddr = static_cast<uint16_t>(((ppu.PPUCTRL & 0x10) << 8) + tile * 16 + ((ppu.v >> 12) & 7));
    ppu.busAddr = static_cast<uint16_t>(0x23C0 | (ppu.v & 0x0C00) | ((ppu.v >> 4) & 0x38) | ((ppu.v >> 2) & 7));
    const uint8_t a = memPPUGet8(ppu.busAddr);
    ppu.attr = (a >> (((ppu.v >> 4) & 4) | (ppu.v & 2))) & 3;
    ppuIncCoarseX();
    ppu.busAddr = ppu.patAddr;
    mapperChrMode = 0;
    const unsigned b = memPPUGet8(ppu.busAddr);
    ppu.patBits = static_cast<uint16_t>(((b << 8) | (b >> 1)) & 0x5555);
    ppu.busAddr = static_cast<uint16_t>(ppu.patAddr + 8);
    mapperChrMode = 0;
    const unsigned c = memPPUGet8(ppu.busAddr);
    ppu.patBits |= static_cast<uint16_t>(((c << 9) | c) & 0xAAAA);
}

// Dots `dot` to `dot` + 7 (dot a multiple of 8 below 256) of a visible line.
static inline void ppuBackgroundSlot(uint16_t dot, uint16_t line) {
    ppuFlushPixelsTo(dot);
    if (dot == 0) ppuSetEnables(true);
    else if (dot == 8) ppuSetEnables(false);
    ppuSetNTAddr();
    loadTiles();
    ppuFetchTile();
    // The pattern address was taken before the step down.
    if (dot == 248) ppuIncY();

    if (dot < 64) {
        for (unsigned k = 0; k < 4; k++) ppu.OAM2[(ppu.OAM2idx + k) & 31] = 0xFF;
        ppu.OAM2idx = static_cast<uint8_t>(ppu.OAM2idx + 4);
        return;
    }
    unsigned d = dot;
    if (d == 64) {
        ppuEvalStart();
        ppu.spriteEval(line);
        d += 2;
    }
    for (; d < dot + 8u; d += 2) {
        ppu.oamLatch = ppu.OAM[(ppu.OAMADDR + ppu.spriteM) & 0xFF];
        // The two steps most dots take, as their functions do them: a
        // sprite looked at and not on the line, and the search done.
        if (ppu.spriteEval == spriteEvalB_P1 && !ppuSpriteInRange(ppu.oamLatch, line)) {
            ppu.OAMADDR += 4;
            if (ppu.OAMADDR == 0) {
                ppu.spriteM = 0;
                ppu.spriteEval = spriteEvalB_P9;
            }
        } else if (ppu.spriteEval == spriteEvalB_P9) {
            ppu.OAMADDR += 4;
        } else {
            ppu.spriteEval(line);
        }
    }
}

// Dots `dot` to `dot` + 7 (dot 256, 264, ... 312): one sprite's fetch.
static inline void ppuSpriteSlot(uint16_t dot, uint16_t line) {
    if (dot == 256) {
        ppuFlushPixelsTo(256);
        ppu.v = static_cast<uint16_t>((ppu.v & 0xFBE0) | (ppu.t & 0x041F));
        ppu.oamLatch = 0xFF;
        ppu.spriteFetch = ppu.OAM2;
    }
    ppu.OAMADDR = 0;
    setNextSpriteTileAddr(line);
    mapperChrMode = 1;
    ppu.spriteLow = memPPUGet8(ppu.busAddr);
    ppu.busAddr = static_cast<uint16_t>(ppu.patAddr + 8);
    mapperChrMode = 1;
    const uint8_t high = memPPUGet8(ppu.busAddr);
    saveSprite(ppu.spriteLow, high);
}

// Dots 320-327 or 328-335: the first two tiles of the next line.
static inline void ppuPrefetchSlot(uint16_t dot) {
    if (dot == 320) {
        ppuSetNTAddr();
        ppu.oamLatch = ppu.OAM2[0];
    } else {
        ppu.ringHalf = 0;
        loadTiles();
        ppuSetNTAddr();
    }
    ppuFetchTile();
}

uint32_t ppuOwed;
uint32_t ppuQuiet = 1;

void ppuCycle() {
    ppu.statusRead[1] = 0;
    ppu.nmiEnable = ppu.PPUCTRL & 0x80;
    unsigned n = ppu.dotPattern & 7;
    // The pattern is five 3-bit groups; rotating by one group keeps the
    // count per call at 3 for $36DB.
    ppu.dotPattern = static_cast<uint16_t>(((ppu.dotPattern >> 3) | ((ppu.dotPattern & 7) << 12)) & 0x7FFF);
    uint16_t idx = ppu.dotIdx;
    for (unsigned i = 0; i < n; i++) {
        if (idx > DOT_LAST) {
            for (; i < n; i++) kestro_log("PPU: Unhandled dot %i!\n", idx);
            break;
        }
        idx = ppuDot(idx);
    }
    ppu.dotIdx = idx;
}

void ppuCatchUp() {
    const uint32_t calls = ppuOwed;
    ppuOwed = 0;
    // Only the console's own pattern of three dots a call is run in one go.
    if (ppu.dotPattern != 0x36DB) {
        for (uint32_t c = 0; c < calls; c++) ppuCycle();
        return;
    }
    // What every call does first is the same for all of them: nothing the
    // CPU does runs in between. Rotating the pattern leaves it as it is.
    ppu.statusRead[1] = 0;
    ppu.nmiEnable = ppu.PPUCTRL & 0x80;
    const uint32_t dots = calls * 3;
    uint16_t idx = ppu.dotIdx;
    for (uint32_t i = 0; i < dots; i++) {
        if (idx > DOT_LAST) {
            kestro_log("PPU: Unhandled dot %i!\n", idx);
            break;
        }
        // Whole eight-dot slots of a visible line (the PMX5 board watches
        // every tile, so its fetches go dot by dot).
        if (idx < 336 && (idx & 7) == 0 && dots - i >= 8 && !ppuMapper5) {
            if (idx < 256) ppuBackgroundSlot(idx, ppu.line);
            else if (idx < 320) ppuSpriteSlot(idx, ppu.line);
            else ppuPrefetchSlot(idx);
            idx = static_cast<uint16_t>(idx + 8);
            i += 7;
            continue;
        }
        // The lines after the blanking flag is raised do nothing until their
        // last dot: step over them in one go.
        if (idx >= DOT_OTHER && idx < DOT_OTHER + 340) {
            const uint32_t skip = std::min<uint32_t>(DOT_OTHER + 340 - idx, dots - i);
            idx = static_cast<uint16_t>(idx + skip);
            i += skip - 1;
            continue;
        }
        idx = ppuDot(idx);
    }
    ppu.dotIdx = idx;
}

// Dots from the next one to (line, dot), less one for a dot the pre-render
// line may skip on the way.
static uint32_t ppuDotsTo(uint16_t line, uint16_t dot) {
    if (ppu.dotIdx > DOT_LAST || ppu.line >= 262) return 0;
    const int32_t here = ppu.line * 341 + ppu.dotIdx % 341;
    int32_t d = line * 341 + dot - here;
    if (d < 0) d += 262 * 341;
    return d > 0 ? static_cast<uint32_t>(d - 1) : 0;
}

uint32_t ppuQuietDots() {
    // Dots 0-4 of line 241 set the flag, re-arm and raise the NMI; dots 0-7
    // of the pre-render line clear them; line 240 ends the frame.
    uint32_t d = ppuDotsTo(240, 340);
    for (uint16_t dot = 0; dot <= 4; dot++) d = std::min(d, ppuDotsTo(241, dot));
    for (uint16_t dot = 0; dot <= 7; dot++) d = std::min(d, ppuDotsTo(261, dot));
    return d;
}

uint32_t ppuDotsToRenderDot(uint16_t dot) {
    if (ppu.dotIdx > DOT_LAST || ppu.line >= 262) return 0;
    const uint16_t x = ppu.dotIdx % 341;
    const uint16_t line = ppu.line;
    if ((line < 240 || line == 261) && x <= dot) return dot - x;
    if (line < 239 || line == 261) return 341u - x + dot - 1;
    return static_cast<uint32_t>((261 - line) * 341 - x + dot - 1);
}

int ppuRenderLineDot() {
    if (ppu.dotIdx < DOT_VIS_IDLE) return ppu.dotIdx;
    if (ppu.dotIdx >= DOT_PRE_RENDER && ppu.dotIdx < DOT_PRE_IDLE) return ppu.dotIdx - DOT_PRE_RENDER;
    return -1;
}

bool ppuDrawDone() {
    bool done = ppu.frameDone != 0;
    ppu.frameDone = 0;
    return done;
}

uint8_t ppuNMI() {
    if (ppu.statusRead[0] && !ppu.statusRead[1]) {
        ppu.statusRead[0] = 0;
        ppu.nmiFlag = 0;
        ppu.nmiDelivered = 0;
        return 0;
    }
    if (ppu.nmiEnable && ppu.nmiFlag) {
        if (ppu.nmiDelivered) return 0;
        ppu.nmiDelivered = 1;
        return 0x40;
    }
    ppu.nmiDelivered = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Registers

static inline void ppuStepV() {
    ppu.v = static_cast<uint16_t>((ppu.v + ((ppu.PPUCTRL & 4) ? 32 : 1)) & 0x7FFF);
    // Outside the name-table range the address lines show the new address;
    // boards that watch A12 see it.
    if (!(ppu.v & 0x2000)) memPPUGet8(ppu.v & 0x3FFF);
}

void ppuSet8(uint16_t address, uint8_t value) {
    // Every register can change what the owed pixels look like.
    ppuFlushPixels();
    ppu.ioLatch = value;
    switch (address & 7) {
    case 0:
        ppu.t = static_cast<uint16_t>((ppu.t & 0xF3FF) | ((value & 3) << 10));
        ppu.PPUCTRL = value;
        if (value & 0x20) {
            ppu.spriteHeight = 16;
            ppu.spriteRowMask = 15;
            ppu816Sprite = 1;
        } else {
            ppu.spriteHeight = 8;
            ppu.spriteRowMask = 7;
            ppu816Sprite = 0;
        }
        break;
    case 1: {
        uint8_t changed = ppu.PPUMASK ^ value;
        ppu.PPUMASK = value;
        if (changed & 0xE1) ppuRefreshAllPalIdx();
        if (!(value & 0x18)) ppuInFrame = 0;
        ppu.dotIdx = ppuSetDotType(ppu.dotIdx, ppu.line);
        if (ppu.dotIdx < DOT_VIS_IDLE) {
            ppuSetEnables(ppu.dotIdx < 8);
            // Turned on mid-line: the dots before were drawn as they ran.
            ppu.drawnX = ppu.dotIdx < 256 ? ppu.dotIdx : 256;
        }
        break;
    }
    case 2:
        break;
    case 3:
        ppu.OAMADDR = value;
        break;
    case 4:
        // The attribute byte has no bits 2-4.
        ppu.OAM[ppu.OAMADDR] = (ppu.OAMADDR & 3) == 2 ? (value & 0xE3) : value;
        ppu.OAMADDR++;
        break;
    case 5:
        if (!ppu.w) {
            ppu.fineX = value & 7;
            ppu.t = static_cast<uint16_t>((ppu.t & 0xFFE0) | (value >> 3));
            ppu.w = 1;
        } else {
            ppu.t = static_cast<uint16_t>((ppu.t & 0x8C1F) | ((value >> 3) << 5) | ((value & 7) << 12));
            ppu.w = 0;
        }
        break;
    case 6:
        if (!ppu.w) {
            ppu.t = static_cast<uint16_t>((ppu.t & 0x00FF) | ((value & 0x3F) << 8));
            ppu.w = 1;
        } else {
            ppu.t = static_cast<uint16_t>((ppu.t & 0xFF00) | value);
            ppu.v = ppu.t;
            ppu.w = 0;
            if (ppu.v < 0x2000) memPPUGet8(ppu.v);
        }
        break;
    case 7:
        memPPUSet8(ppu.v & 0x3FFF, value);
        ppuStepV();
        break;
    }
}

uint8_t ppuGet8(uint16_t address) {
    // The sprite-0 hit of an owed pixel must be in the status it reads.
    ppuFlushPixels();
    uint8_t r;
    switch (address & 7) {
    case 2: {
        uint8_t was = ppu.PPUSTATUS;
        r = was & 0xE0;
        ppu.PPUSTATUS &= 0x7F;
        ppu.w = 0;
        ppu.statusReadAtVbl = 1;
        if (was & 0x80) ppu.statusRead[0] = ppu.statusRead[1] = 1;
        break;
    }
    case 4:
        if ((ppu.PPUSTATUS & 0x80) || !(ppu.PPUMASK & 0x18)) r = ppu.OAM[ppu.OAMADDR];
        else r = ppu.oamLatch;
        break;
    case 7: {
        uint16_t a = ppu.v & 0x3FFF;
        if (a < 0x3F00) {
            mapperChrMode = 2;
            r = ppu.readBuf;
            ppu.readBuf = memPPUGet8(a);
        } else {
            r = memPPUGet8(a);
            ppu.readBuf = memPPUGet8(a & 0x2FFF);
        }
        ppuStepV();
        break;
    }
    default:
        r = ppu.ioLatch;
        break;
    }
    ppu.ioLatch = r;
    return r;
}

// ---------------------------------------------------------------------------
// Life cycle

void ppuInit() {
    memset(&ppu, 0, sizeof(ppu));
    memset(textureImage, 0, sizeof(textureImage));
    ppu.PPU_Pal = PPU_Pal;
    ppu.ppuOddArr = ppuOddArrNTSC;
    memset(ppu.OAM2, 0xFF, sizeof(ppu.OAM2));
    ppu.spriteFetch = ppu.OAM2;
    ppuSetNameTbls(0, 0, 0, 0);
    ppu.PPUSTATUS = 0x80;
    ppu.spriteHeight = 8;
    ppu.spriteRowMask = 7;
    ppu816Sprite = 0;
    ppu.spriteEval = spriteEvalB_P1;
    ppu.linesPerFrame = 262;
    ppu.preRenderLine = 261;
    ppu.line = 251;
    ppu.dotIdx = DOT_OTHER;
    ppu.oamLatch = 0xFF;
    ppuBuildColourTbl();
    ppuBuildTileTbl();
    ppuRefreshAllPalIdx();
    ppu.dotPattern = 0x36DB;
    ppu.ntsc = 1;
    ppu4Screen = 0;
    ppuMapper5 = 0;  // the loader switches it on for board 5 after this
    ppuInFrame = 0;
}

void ppuReset() {
    ppuSet8(0x2000, 0);
    ppuSet8(0x2001, 0);
    ppu.w = 0;
    ppu.fineX = 0;
    ppu.readBuf = 0;
    ppu.oddFrame = 0;
    ppu.oddSkip = 0;
}
