// The emulated console's 6502-compatible processor (no decimal mode), stepped
// one bus cycle per cpuCycle call; DMA transfers steal cycles from it.
#pragma once
#include <cstdint>

struct CpuState {
    const uint8_t* seq;       // actions of the instruction or sequence under way
    uint16_t PC;
    uint16_t effAddr;         // address the instruction reads or writes
    uint16_t fixedAddr;       // corrected address after an index or branch crossed a page
    uint8_t P;                // N V 1 B D I Z C
    uint8_t A, X, Y, S;
    uint8_t data;             // operand / value under read-modify-write / pointer / branch offset
    uint8_t pendingI;         // 0 none, 1 set I, 2 clear I: applied at the next opcode fetch
    uint8_t actIdx;
    uint8_t opcode;
    uint8_t irqLatched;       // bit 6 NMI, bits 0-5 IRQ sources
    uint8_t irqMask;          // $3F while I is clear, 0 while set
    uint8_t dmaReq;           // bit 0 sprite DMA, bit 1 sample DMA
    uint8_t bootPending;
    uint8_t resetPending;
    uint8_t pageCrossed;
    uint8_t pollAllowed;
    uint8_t dmaHalted;
    uint8_t oamByteHeld;
    uint8_t dmcDummy;
    uint8_t dmcActive;
    uint8_t oamActive;
    uint8_t dmcDeferred;
    uint8_t oamHeldBack;
    uint16_t oamDmaAddr;      // source page times 256
    uint16_t dmcDmaAddr;
    uint8_t oamDmaCount;
    uint8_t oamDmaData;
};

extern CpuState cpu;

// IRQ lines: bit 0 cartridge, bit 1 frame counter, bit 2 sample channel,
// bit 5 expansion sound. Each source sets and clears its own bit.
extern uint8_t interrupt;
// Toggled at the start of every cycle: 0 = get cycle, 1 = put cycle.
extern uint8_t cpu_odd_cycle;
// 1 from a read-modify-write's dummy write until its final write.
extern uint8_t cpuWriteTMP;
// Raised by the halt opcodes; nothing stops on it.
extern uint8_t cpuPauseFlag;

void cpuInit();
// One cycle. False only for an impossible action number.
bool cpuCycle();
// The frame runner's stretch: cycles, at most maxCycles, each left owed to
// the picture and sound units (ppuOwed, apuOwed), until one of them must
// catch up (ppuQuiet, apuQuiet). Returns the cycles run; *ok is false when
// the processor refused one (not counted), as cpuCycle returning false.
uint32_t cpuRunOwed(uint32_t maxCycles, bool* ok);
void cpuDoOAM_DMA(uint16_t address, uint8_t value);
void cpuDoDMC_DMA(uint16_t address);
bool cpuInDMC_DMA();
void cpuSoftReset();

// Test seam: when set, called at every opcode fetch before the opcode byte is
// read (the registers then hold the state before the next instruction).
typedef void (*cpuFetchHookFunc)();
extern cpuFetchHookFunc cpuFetchHook;
