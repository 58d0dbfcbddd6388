// Picture unit of the 8-bit console: 262 lines of 341 dots, stepped three
// dots per CPU cycle. All pattern and name-table reads go through the PPU
// handler table of the memory map, so boards see every fetch at its dot.
#pragma once
#include <cstdint>

struct PPU;
typedef void (*ppuSpriteEvalStep)(uint16_t line);

struct PPU {
    const uint8_t* PPU_Pal;       // master palette, 64 x (R, G, B)
    const uint8_t* ppuOddArr;     // odd-frame table: 0, 1
    ppuSpriteEvalStep spriteEval; // current sprite-evaluation step
    uint8_t spriteLine[256];      // sprite pixels of the line being drawn (bit 7 present)
    uint16_t colourTbl[512];      // (emphasis * 64 + colour) -> 16-bit pixel
    uint8_t tileTbl[1024][4];     // (attribute * 256 + pattern byte) -> 4 pixels
    uint16_t palIdx[32];          // palette RAM slot -> colour table index
    uint16_t palColour[32];       // palette RAM slot -> 16-bit pixel
    uint16_t ntOffset[4];         // offsets of the four logical name tables
    uint8_t* ntPtr[4];
    uint8_t VRAM[4096];           // name-table RAM
    uint8_t OAM[256];
    uint8_t OAM2[32];             // secondary OAM
    uint8_t* spriteFetch;         // sprite being fetched from secondary OAM
    uint8_t spriteLow;            // low pattern byte of that sprite
    uint8_t PALRAM[32];
    uint8_t ring[16];             // background ring: two halves of 8 pixels
    uint8_t PPUCTRL;
    uint8_t PPUMASK;
    uint8_t PPUSTATUS;
    uint8_t oddFrame;
    uint16_t dotPattern;          // $36DB: three dots per call
    uint16_t line;
    uint16_t linesPerFrame;       // 262
    uint16_t preRenderLine;       // 261
    uint16_t dotIdx;              // base (line kind) + dot
    uint16_t v;
    uint16_t t;
    uint16_t busAddr;             // address of the next fetch
    uint16_t patAddr;             // pattern address of the next tile
    uint8_t readBuf;              // $2007 read buffer
    uint8_t OAMADDR;              // also the evaluation's OAM index n
    uint8_t OAM2idx;              // secondary OAM index
    uint8_t spriteM;              // byte-in-sprite index m
    uint8_t OAMADDRstart;         // OAMADDR when evaluation started
    uint8_t fineX;
    uint16_t patBits;             // interleaved pattern bits
    uint8_t attr;                 // 2-bit attribute of the fetched tile
    uint8_t ringHalf;             // 0 or 8
    uint8_t ioLatch;              // last byte through a register
    uint8_t oamLatch;             // OAM read latch of sprite evaluation
    uint8_t spriteHeight;         // 8 or 16
    uint8_t spriteRowMask;        // 7 or 15
    uint8_t sprite0Next;          // sprite 0 is on the next line
    uint8_t frameDone;
    uint8_t w;                    // write toggle
    uint8_t nmiFlag;
    uint8_t nmiDelivered;
    uint8_t statusRead[2];        // status read during vertical blank, seen one call later
    uint8_t nmiEnable;            // PPUCTRL bit 7 as of the current call
    uint8_t oddSkip;
    uint8_t statusReadAtVbl;
    uint8_t bgEnabled;            // background shown at the current dot
    uint8_t sprEnabled;           // sprites shown at the current dot
    uint8_t ntsc;                 // copy OAM row at the pre-render line
    uint16_t drawnX;              // pixels of the line before this one are in the picture
};

extern PPU ppu;
extern uint8_t ppu816Sprite;
extern uint8_t ppuMapper5;
extern uint8_t ppu4Screen;
extern uint8_t ppuInFrame;
extern uint16_t textureImage[256 * 240];
extern const uint8_t PPU_Pal[64 * 3];

// The PMX5 board's hook at the start of each tile fetch (while ppuMapper5).
void pmx5setTile(uint16_t dot);

void ppuInit();
void ppuCycle();

// Lazy stepping, for the frame runner. Calls of ppuCycle may be left owed
// while nothing can tell: the CPU only learns of the picture unit through
// its registers, the board's registers, the NMI and IRQ lines and the
// finished frame. Every CPU access that is not plain memory catches up
// first (see memGet8), the runner catches up before the call that could
// next change a line or finish the frame, and the stepping eager callers
// never owe anything.
extern uint32_t ppuOwed;
// Catch up once this many calls are owed. An access through a handler
// sets it to 1, so the runner catches up at the end of that cycle and works
// out a new figure from the state the access left.
extern uint32_t ppuQuiet;
// Runs the owed calls, exactly as that many ppuCycle calls would.
void ppuCatchUp();
inline void ppuSync() {
    if (ppuOwed) ppuCatchUp();
}
// Dots that can run, from the next one on, before the NMI state may change
// or the frame may finish (the one at that distance may do it).
uint32_t ppuQuietDots();
// Dots from the next one to the next time a rendering line (visible or
// pre-render) reaches `dot`, less one for a skipped dot on the way.
uint32_t ppuDotsToRenderDot(uint16_t dot);
// The next dot to run when it is on a rendering line (visible or pre-render)
// with rendering on, else -1.
int ppuRenderLineDot();
bool ppuDrawDone();
uint8_t ppuNMI();
uint8_t ppuGet8(uint16_t address);
void ppuSet8(uint16_t address, uint8_t value);
void ppuReset();
uint16_t ppuSetDotType(uint16_t dotIdx, uint16_t line);

void ppuSetNameTblSingleLower();
void ppuSetNameTblSingleUpper();
void ppuSetNameTblVertical();
void ppuSetNameTblHorizontal();
void ppuSetNameTbl4Screen();
void ppuSetNameTblCustom(uint16_t a, uint16_t b, uint16_t c, uint16_t d);

uint8_t ppuGetVRAM0(uint16_t address);
uint8_t ppuGetVRAM1(uint16_t address);
uint8_t ppuGetVRAM2(uint16_t address);
uint8_t ppuGetVRAM3(uint16_t address);
void ppuSetVRAM0(uint16_t address, uint8_t value);
void ppuSetVRAM1(uint16_t address, uint8_t value);
void ppuSetVRAM2(uint16_t address, uint8_t value);
void ppuSetVRAM3(uint16_t address, uint8_t value);

uint8_t ppuGetPALRAM(uint16_t address);
void ppuSetPALRAM(uint16_t address, uint8_t value);
void ppuSetPALRAMMirror(uint16_t address, uint8_t value);
