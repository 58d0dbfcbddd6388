// Sound unit of the 8-bit console: two pulses, triangle, noise and the delta
// sample channel (DMC), the frame counter with its IRQ, and the mix of these
// and any cartridge sound chip into 16-bit stereo samples (one per 8 CPU
// cycles, 223,721 per second).
#pragma once
#include <cstdint>

struct apuEnvelope {
    uint8_t start;
    uint8_t constVol;
    uint8_t loop;
    uint8_t vol;      // constant volume or divider period
    uint8_t divider;
    uint8_t decay;    // 0-15
};

struct apuSweep {
    uint8_t enabled;
    uint8_t reload;
    uint8_t negate;
    uint8_t mute;
    uint8_t onesComp; // 1 for pulse 1
    uint8_t period;
    uint8_t divider;
    uint8_t shift;
    uint16_t target;
};

struct APU {
    uint8_t reg[0x18];            // $4000-$4017 as last written
    uint32_t bufSizeBytes;        // 29,828
    uint32_t bufPos;              // write position in 16-bit samples
    uint32_t outRate;             // 223,721
    uint16_t p1Period, p2Period, triPeriod, noisePeriod, dmcPeriod;
    uint16_t noiseShift;
    uint16_t dmcStartAddr, dmcStartLen;
    uint16_t dmcCurAddr, dmcRemain;
    uint8_t p1Len, p2Len, noiseLen, triLen;
    uint8_t triLinReload, triLinCtr;
    uint8_t dmcVol;               // output level 0-127
    uint8_t dmcBitsLeft;
    uint8_t dmcShift;
    uint8_t dmcBuf;
    uint8_t frameIrqFlag;
    uint8_t modeCurCtr;           // 0 four-step, 1 five-step
    uint8_t modePos;              // step 0-5
    uint16_t modeCtr;             // cycles to the next step
    uint16_t p1Timer, p2Timer, triTimer, noiseTimer, dmcTimer;
    uint8_t p1Pos, p2Pos, triPos;
    uint8_t p1Halt, p2Halt, triHalt, noiseHalt;
    uint8_t dmcLoop;
    uint8_t dmcActive;            // a byte is in the shift register
    uint8_t dmcBufFull;
    uint8_t dmcIrqEnable;
    uint8_t triLinReloadFlag;
    uint8_t noiseMode;
    uint8_t frameIrqEnable;
    apuEnvelope p1Env, p2Env, noiseEnv;
    apuSweep p1Sweep, p2Sweep;
    uint32_t pulseLookupTbl[32];
    uint32_t tndLookupTbl[204];
    int32_t lpfCoef;              // 12,514 (Q15)
    int32_t hpfCoef;              // 32,731 (Q15)
    int32_t hpVal;
    int32_t lastLPOut;
    int16_t* outbuf;
    const uint8_t* ampVol;
    const uint16_t* noisePeriodTbl;
    const uint16_t* dmcPeriodTbl;
    const uint16_t* mode4Ctr;
    const uint16_t* mode5Ctr;
    uint8_t modeChange;
    uint8_t newMode;
    uint8_t vrc7Clock;
    uint8_t sampleCtr;
    uint8_t p1Out, p2Out, triOut, noiseOut;
    const uint8_t* p1Seq;
    const uint8_t* p2Seq;
    const uint8_t* lengthTbl;
    const uint8_t* triSeqTbl;
    uint32_t timerLag;            // cycles the channel timers are behind
};

extern APU apu;
extern uint8_t audioExpansion;
extern int vrc7CycleTimer;   // CPU cycles per VRC7 step (36)

extern const uint8_t lengthLookupTbl[32];
extern const uint8_t pulseSeqs[4][8];
extern const uint8_t triSeq[32];
extern const uint16_t noisePeriodNtsc[16];
extern const uint16_t dmcPeriodNtsc[16];
extern const uint16_t mode4CtrNtsc[6];
extern const uint16_t mode5CtrNtsc[6];
extern const uint8_t APU_ampVol[7];

void apuInitBufs();
void apuDeinitBufs();
void apuInit();
void apuBoot();
void apuReset();
void apuCycle();
void apuWriteDMCBuf(uint8_t value);

// Lazy stepping, for the frame runner, as for the picture unit: cycles of
// apuCycle may be left owed while the processor cannot tell. It learns of
// the sound unit only through its registers (their handlers catch up
// first), the sample DMA and the IRQ lines, so the runner owes none while a
// sample fetch or a pending mode change may come, nor past the frame
// counter's next step; a cartridge sound chip is stepped with every cycle.
extern uint32_t apuOwed;
// Catch up once this many cycles are owed.
extern uint32_t apuQuiet;
// 1 when the first owed cycle (or the next one, with none owed) is a put
// cycle of the processor: the owed cycles run back to back, so their
// parities follow. Set when the runner starts and when a reset sets the
// processor's parity.
extern uint8_t apuNextPut;
// Runs the owed cycles, exactly as that many apuCycle calls would.
void apuCatchUp();
inline void apuSync() {
    if (apuOwed) apuCatchUp();
}
// Cycles that may be owed, counting the current one, before the sound unit
// could do something the processor sees (the last of them may do it).
uint32_t apuQuietCycles();

uint8_t* apuGetBuf();
uint32_t apuGetBufSize();
bool apuUpdate();

// Brings the channel timers up to the current cycle (they are stepped lazily).
void apuCatchUpTimers();

// One envelope clock (also used by the PMX5 chip's pulses).
void doEnvelopeLogic(apuEnvelope* env);

void apuSetReg00(uint16_t address, uint8_t value);
void apuSetReg01(uint16_t address, uint8_t value);
void apuSetReg02(uint16_t address, uint8_t value);
void apuSetReg03(uint16_t address, uint8_t value);
void apuSetReg04(uint16_t address, uint8_t value);
void apuSetReg05(uint16_t address, uint8_t value);
void apuSetReg06(uint16_t address, uint8_t value);
void apuSetReg07(uint16_t address, uint8_t value);
void apuSetReg08(uint16_t address, uint8_t value);
void apuSetReg0A(uint16_t address, uint8_t value);
void apuSetReg0B(uint16_t address, uint8_t value);
void apuSetReg0C(uint16_t address, uint8_t value);
void apuSetReg0E(uint16_t address, uint8_t value);
void apuSetReg0F(uint16_t address, uint8_t value);
void apuSetReg10(uint16_t address, uint8_t value);
void apuSetReg11(uint16_t address, uint8_t value);
void apuSetReg12(uint16_t address, uint8_t value);
void apuSetReg13(uint16_t address, uint8_t value);
void apuSetReg15(uint16_t address, uint8_t value);
void apuSetReg17(uint16_t address, uint8_t value);
uint8_t apuGetReg15(uint16_t address);

// Cartridge sound chips mixed in when their audioExpansion bit is set
// (expansion.h).
extern uint8_t vrc6Out;
extern uint8_t pmx5Out;
extern uint8_t pmx5pcm;
extern int32_t vrc7Out;
extern int16_t n163Out;
extern uint16_t s5BOut;
void vrc6AudioCycle();
void pmx5AudioCycle();
void pmx5AudioLenCycle();
void vrc7AudioCycle();
void s5BAudioCycle();
