// Cartridge sound units mixed by the sound unit next to the console's own
// channels: the PMX5 pulses and PCM, the VRC6 pulses and sawtooth, the VRC7
// FM synthesiser, the Namco 163 wavetable and the Sunsoft 5B tone generator.
// Each init sets its bit in audioExpansion; the board installs the register
// handlers and clocks the timers once per CPU cycle.
#pragma once
#include <cstdint>

#include "apu.h"

// The sound back end's buffer report consulted with each frame's samples:
// always 1 (neither empty nor over-full), so no frame is ever skipped.
int audioUpdate();

// ---- PMX5 ------------------------------------------------------------------
struct pmx5PulseState {
    const uint8_t* duty;
    uint8_t pos;
    uint16_t period;
    uint16_t timer;
    uint8_t len;
    uint8_t halt;
    apuEnvelope env;
};
struct pmx5ApuState {
    pmx5PulseState p[2];
    uint8_t reg[0x16];
    uint16_t stepCtr;
    uint8_t stepIdx;
    const uint16_t* stepTbl;
    uint8_t irqEnable;
};
extern pmx5ApuState pmx5_apu;
extern uint8_t pmx5_p1Out, pmx5_p2Out;
extern uint8_t pmx5_dmcreadmode;
extern const uint16_t pmx5_mode4CtrNtsc[4];
extern const uint16_t pmx5_mode4CtrPal[4];

void pmx5AudioInit();
void pmx5AudioSet8(uint16_t address, uint8_t value);
uint8_t pmx5AudioGet8(uint16_t address);
void pmx5AudioClockTimers();
void pmx5AudioPCMWrite(uint8_t value);

// ---- VRC6 ------------------------------------------------------------------
struct vrc6PulseState {
    uint16_t raw, period, ctr;
    uint8_t step, vol, duty, mode, enable, out;
};
struct vrc6ApuState {
    vrc6PulseState p[2];
    uint16_t sawRaw, sawReload, sawCtr;
    uint8_t sawStep, sawAcc, sawRate, sawEnable, sawOut;
    uint8_t freqMode, halt;
};
extern vrc6ApuState vrc6_apu;

void vrc6AudioInit();
void vrc6AudioSet8_9XX0(uint16_t address, uint8_t value);
void vrc6AudioSet8_9XX1(uint16_t address, uint8_t value);
void vrc6AudioSet8_9XX2(uint16_t address, uint8_t value);
void vrc6AudioSet8_9XX3(uint16_t address, uint8_t value);
void vrc6AudioSet8_AXX0(uint16_t address, uint8_t value);
void vrc6AudioSet8_AXX1(uint16_t address, uint8_t value);
void vrc6AudioSet8_AXX2(uint16_t address, uint8_t value);
void vrc6AudioSet8_BXX0(uint16_t address, uint8_t value);
void vrc6AudioSet8_BXX1(uint16_t address, uint8_t value);
void vrc6AudioSet8_BXX2(uint16_t address, uint8_t value);
void vrc6AudioClockTimers();

// ---- VRC7 ------------------------------------------------------------------
struct vrc7Slot {
    int32_t phaseInc;
    uint32_t phase;
    int32_t out, prevOut, avgOut;
    int32_t tl, ksl;
    uint32_t env;
    int32_t state;  // 0 off, 1 attack, 2 decay, 3 sustain, 4 release
    int32_t attackInc, decayInc, sustainInc, releaseInc;
    int32_t sustainLevel;
};
struct vrc7Channel {
    vrc7Slot slot[2];
    uint8_t keyOn, sustain;
    uint16_t fnum;
    uint8_t block, inst, vol;
};
struct vrc7ApuState {
    uint8_t inst[16][8];
    int32_t attackTbl[256];
    int32_t amTbl[256];
    double pmTbl[256];
    int32_t logSinTbl[1024];
    int32_t attnToAmpTbl[65536];
    int32_t keyScaleTbl[16];
    const uint8_t* multiTbl;
    vrc7Channel ch[6];
    uint32_t amPhase;
    int32_t amVal;
    uint32_t pmPhase;
    double pmVal;
    uint8_t latch;
};
extern vrc7ApuState vrc7_apu;
extern const uint8_t vrc7instrumentTbl[16][8];
extern const uint8_t vrc7multiTbl[16];

void vrc7AudioInit();
void vrc7AudioSet9010(uint16_t address, uint8_t value);
void vrc7AudioSet9030(uint16_t address, uint8_t value);
void vrc7CalcSlotVals(vrc7Channel* ch, vrc7Slot* slot, int s);
int32_t vrc7GetOut(vrc7Channel* ch, vrc7Slot* slot, int s, int32_t m);

// ---- Namco 163 -------------------------------------------------------------
extern uint8_t n163Buf[128];
extern uint8_t n163CurAddr;
extern uint8_t n163_addrInc;
extern int8_t n163cOut[8];
extern uint8_t n163CurChan;
extern uint8_t n163Ctr;

void n163AudioInit();
void n163AudioSet8_F8XX(uint16_t address, uint8_t value);
void n163AudioSet8_48XX(uint16_t address, uint8_t value);
uint8_t n163AudioGet8_48XX(uint16_t address);
void n163AudioClockTimers();

// ---- Sunsoft 5B ------------------------------------------------------------
struct s5bTone {
    uint16_t period, ctr, level;
    uint8_t flip, toneOff, noiseOff, envMode;
};
struct s5bApuState {
    const uint8_t* envRepeatTbl;
    uint16_t volTbl[32];
    uint8_t shapeTbl[16][64];
    uint8_t latch;
    s5bTone ch[3];
    uint8_t prescaler;
    uint16_t noisePeriod, noiseCtr;
    uint32_t noiseShift;
    uint16_t envPeriod;
    uint32_t envCtr;
    uint8_t envStep, envShape;
    uint16_t envLevel;
    uint8_t envRepeat;
};
extern s5bApuState s5b_apu;
extern const uint8_t s5b_envRepeatTbl[16];

void s5BAudioInit();
void s5BAudioSet8_C000(uint16_t address, uint8_t value);
void s5BAudioSet8_E000(uint16_t address, uint8_t value);
void s5BAudioClockTimers();
