// Latch, register, CHR-RAM, Taito X1 and own-IRQ-counter boards: each a few
// registers in front of the common bank windows or windows of its own.
#pragma once
#include <cstdint>

// Parameter list shared by the init declarations. Definitions such as m80init spell the same six
// parameters out by hand, so a type changed only here would declare a different overload and leave
// the calls to it without a definition at link time.
#define KESTRO_INIT_ARGS uint8_t *prg, uint32_t prgSize, uint8_t *ram, uint32_t ramSize, uint8_t *chr, uint32_t chrSize

// ---- latch and CHR-RAM boards ----
void m13init(KESTRO_INIT_ARGS);
void m13initGet8(uint16_t a);
void m13initSet8(uint16_t a);
void m13initPPUGet8(uint16_t a);
void m13initPPUSet8(uint16_t a);
void m30init(KESTRO_INIT_ARGS);
void m30initSet8(uint16_t a);
void m30initPPUGet8(uint16_t a);
void m30initPPUSet8(uint16_t a);
void m28init(KESTRO_INIT_ARGS);
void m28initGet8(uint16_t a);
void m28initSet8(uint16_t a);
void m28initPPUGet8(uint16_t a);
void m28initPPUSet8(uint16_t a);
void m15init(KESTRO_INIT_ARGS);
void m15initGet8(uint16_t a);
void m15initSet8(uint16_t a);
void m15reset();
void m225init(KESTRO_INIT_ARGS);
void m225initGet8(uint16_t a);
void m225initSet8(uint16_t a);
void m225reset();
void m228init(KESTRO_INIT_ARGS);
void m228initGet8(uint16_t a);
void m228initSet8(uint16_t a);
void m237init(KESTRO_INIT_ARGS);
void m237initGet8(uint16_t a);
void m237initSet8(uint16_t a);
void m237reset();
void m77init(KESTRO_INIT_ARGS);
void m77initSet8(uint16_t a);
void m77initPPUGet8(uint16_t a);
void m77initPPUSet8(uint16_t a);

// ---- register boards ----
void m31init(KESTRO_INIT_ARGS);
void m31initSet8(uint16_t a);
void m32init(KESTRO_INIT_ARGS);
void m32initGet8(uint16_t a);
void m32initSet8(uint16_t a);
void m33init(KESTRO_INIT_ARGS);
void m33initSet8(uint16_t a);
void m34init(KESTRO_INIT_ARGS);
void m34initGet8(uint16_t a);
void m34initSet8(uint16_t a);
void m156init(KESTRO_INIT_ARGS);
void m156initGet8(uint16_t a);
void m156initSet8(uint16_t a);
void m193init(KESTRO_INIT_ARGS);
void m193initSet8(uint16_t a);
void m137init(KESTRO_INIT_ARGS);
void m138init(KESTRO_INIT_ARGS);
void m139init(KESTRO_INIT_ARGS);
void m141init(KESTRO_INIT_ARGS);
void m137initSet8(uint16_t a);
void m138initSet8(uint16_t a);
void m139initSet8(uint16_t a);
void m141initSet8(uint16_t a);
void m162_init(KESTRO_INIT_ARGS);
void m163_init(KESTRO_INIT_ARGS);
void m162_initGet8(uint16_t a);
void m163_initGet8(uint16_t a);
void m164_initGet8(uint16_t a);
void m162_initSet8(uint16_t a);
void m163_initSet8(uint16_t a);
void m164_initSet8(uint16_t a);
void m162_initPPUGet8(uint16_t a);
void m162_initPPUSet8(uint16_t a);
void m162_reset();
void m163_reset();

// ---- Taito X1 ----
void m80init(KESTRO_INIT_ARGS);
// m207init runs m80init first and then resets its two name-table offsets, so boards 80 and 207
// keep their RAM pointer and unlock state in the same record.
void m207init(KESTRO_INIT_ARGS);
// Needs a ramSize of at least 0x2000; with less, the RAM handlers return memLastVal on reads and
// drop writes even after the right unlock codes.
void m82init(KESTRO_INIT_ARGS);
// The Get8 and Set8 functions of the Taito boards move no data: from the address alone they
// install the handlers that will serve it, so the caller has to pass every address the board
// should answer.
void m80initGet8(uint16_t a);
void m80initSet8(uint16_t a);
void m207initSet8(uint16_t a);
void m82initGet8(uint16_t a);
void m82initSet8(uint16_t a);

// ---- boards with IRQ counters of their own ----
void m48init(KESTRO_INIT_ARGS);
void m48initSet8(uint16_t a);
void m48initPPUGet8(uint16_t a);
void m48initPPUSet8(uint16_t a);
void m48cycle();
void m65init(KESTRO_INIT_ARGS);
void m65initSet8(uint16_t a);
void m65cycle();
void rambo1init(KESTRO_INIT_ARGS);
void m158init(KESTRO_INIT_ARGS);
void rambo1initSet8(uint16_t a);
void m158initSet8(uint16_t a);
void rambo1initPPUGet8(uint16_t a);
void rambo1initPPUSet8(uint16_t a);
void rambo1cycle();
void m40init(KESTRO_INIT_ARGS);
void m43init(KESTRO_INIT_ARGS);
void m50init(KESTRO_INIT_ARGS);
void m40initGet8(uint16_t a);
void m43initGet8(uint16_t a);
void m50initGet8(uint16_t a);
void m40initSet8(uint16_t a);
void m43initSet8(uint16_t a);
void m50initSet8(uint16_t a);
void diskconv_cycle();
void diskconv_reset();

// Board records the tests look into.
struct m48Record {
    uint8_t* chrBase;
    // Copying the record copies chrRAM byte for byte but only the addresses held in chrBase and
    // chrSlot, so a copied record still points at the memory the original used.
    uint8_t* chrSlot[6];
    uint32_t chrMask;
    uint8_t chrRAM[0x2000];
    uint8_t irqCounter;
    uint8_t irqDelay;
    bool irqEnable;
    uint8_t irqLatch;
    uint16_t lastPpuAddr;
};
// One global object for the whole program: its contents stay as they are until some code
// overwrites them, and loading another cartridge does not by itself give a fresh record.
extern m48Record m48;

struct rambo1Record {
    uint8_t* chrBase;
    uint32_t chrMask;
    uint8_t chrRAM[0x2000];
    uint32_t r6, r7, rf;
    uint32_t lastBank;
    // The index is not the register number: R8 and R9 sit at 1 and 3, next to R0 and R1, while R2
    // to R5 follow at 4 to 7.
    uint32_t chrReg[8];  // R0, R8, R1, R9, R2, R3, R4, R5
    uint8_t* chrSlot[8];
    uint8_t bankSelect;
    uint8_t chrInvert;
    uint8_t chr1KMode;
    uint8_t prgMode;
    uint8_t irqCounter;
    uint8_t irqDelay;
    uint8_t prescaler;
    uint8_t reloadRequest;
    uint8_t irqEnabled;
    uint8_t irqMode;
    uint8_t irqLatch;
    uint16_t lastPpuAddr;
};
extern rambo1Record rambo1;
extern uint16_t m158nt[8];

struct diskconvRecord {
    uint8_t* prgBase;
    uint8_t* window5000;
    uint8_t* window6000;
    uint32_t offset5000;
    uint32_t offset6000;
    // Sixteen bits wide, so it wraps between 0xFFFF and 0, where the counters in m48Record and
    // rambo1Record already wrap at 0xFF.
    uint16_t irqCounter;
};
extern diskconvRecord diskconv;
extern uint8_t m43_isTolbin2;
