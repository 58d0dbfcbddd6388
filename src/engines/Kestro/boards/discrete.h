// Discrete latch and multicart boards: one 8 KB CHR window and either a pair of
// 16 KB PRG windows or one 32 KB PRG window.
#pragma once
#include <cstdint>

// ---- 16 KB PRG windows ----
extern uint8_t p1632_p16;
// A byte offset, not a bank number: bank 5 is held as 0x14000. Its lowest bank bit is kept even
// while a 32 KB pair is shown.
extern uint32_t p1632_curPRGBank;
// Two parts of one CHR bank number, ORed together on a write to either register; the first holds
// 0-15, the second 0-7.
extern uint8_t m57_regA, m57_regB;
// The block that the next reset will show (0-3), not the one on show now.
extern uint8_t m60_state;
// With bit 0 clear one 16 KB bank fills both windows; bit 0 alone gives a 32 KB pair; both bits
// fix the upper window.
extern uint8_t m221_prgmode;
// Byte offsets kept apart so a write to one register leaves the other's choice alone: the inner
// one uses bits 14-16, the outer one bits 17-22.
extern uint32_t m221_curPRGBank, m221_outerPRGBank;
// 0 or 1, flipped by m230_reset; it decides which write handler m230_initSet8 installs.
extern uint8_t m230_mode;
// One offset built by two registers: bits 14-15 are the bank inside a 64 KB block, bits 16-17 the
// block.
extern uint32_t m232_curPRGBank;
// Set by m235_init from the PRG size to 19 or 20, and needed before the first register write.
extern uint8_t m235_bankshift;

// Ignores the RAM arguments. Boards built on it call it first, because it resets both PRG windows,
// and then set their own start banks.
void p16c8init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void p1632c8init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
// Has to be called after p1632_p16 or p1632_curPRGBank changes; storing to them alone moves no
// window.
void p1632c8SetPrgROMBank();
void m57_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m58_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m60_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m62_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m97_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m174_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m180_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m200_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m221_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m226_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m230_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m231_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m232_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m235_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);

// The installers for the 16 KB boards take one CPU address per call and do nothing for addresses
// their board does not decode.
void m2_initSet8(uint16_t a);
void m57_initSet8(uint16_t a);
void m58_initSet8(uint16_t a);
// Installs nothing: this board changes banks on reset only.
void m60_initSet8(uint16_t a);
void m61_initSet8(uint16_t a);
void m62_initSet8(uint16_t a);
void m70_initSet8(uint16_t a);
void m71_initSet8(uint16_t a);
void m78_initSet8(uint16_t a);
void m89_initSet8(uint16_t a);
void m93_initSet8(uint16_t a);
void m94_initSet8(uint16_t a);
void m97_initSet8(uint16_t a);
void m152_initSet8(uint16_t a);
void m174_initSet8(uint16_t a);
void m180_initSet8(uint16_t a);
void m200_initSet8(uint16_t a);
void m202_initSet8(uint16_t a);
void m203_initSet8(uint16_t a);
void m212_initSet8(uint16_t a);
// Also installs the PRG-ROM read handlers, by passing the remaining addresses on to prg16initGet8.
void m212_initGet8(uint16_t a);
void m221_initSet8(uint16_t a);
void m226_initSet8(uint16_t a);
void m229_initSet8(uint16_t a);
void m230_initSet8(uint16_t a);
void m231_initSet8(uint16_t a);
void m232_initSet8(uint16_t a);
void m235_initSet8(uint16_t a);

// Selects banks through the common windows, so the board's init has to have run before it.
void m58_reset();
// Each call moves on to the next block, so an extra call changes what is shown.
void m60_reset();
void m62_reset();
void m221_reset();
void m226_reset();
// Changes mode on each call and installs the write handlers again for $8000-$FFFF.
void m230_reset();
void m235_reset();

// ---- 32 KB PRG window ----
extern uint8_t p32c8_usesPrgRAM;
extern uint8_t m36[4];
extern uint8_t m41_inner;
extern uint32_t m41_curCHRBank;
extern uint32_t m46_curPRGBank;
extern uint8_t m185_CHRDisable;

void p32c8init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void p32c8RAMinit(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m7_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m36_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m41_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m46_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);
void m185_init(uint8_t* prg, uint32_t prgSize, uint8_t* ram, uint32_t ramSize, uint8_t* chr, uint32_t chrSize);

void p32c8RAMinitGet8(uint16_t a);
void m0_initSet8(uint16_t a);
void m3_initSet8(uint16_t a);
void m7_initSet8(uint16_t a);
void m11_initSet8(uint16_t a);
void m38_initSet8(uint16_t a);
void m66_initSet8(uint16_t a);
void m79_initSet8(uint16_t a);
void m87_initSet8(uint16_t a);
void m101_initSet8(uint16_t a);
void m107_initSet8(uint16_t a);
void m113_initSet8(uint16_t a);
void m133_initSet8(uint16_t a);
void m140_initSet8(uint16_t a);
void m144_initSet8(uint16_t a);
void m145_initSet8(uint16_t a);
void m147_initSet8(uint16_t a);
void m148_initSet8(uint16_t a);
void m149_initSet8(uint16_t a);
void m201_initSet8(uint16_t a);
void m240_initSet8(uint16_t a);
void m242_initSet8(uint16_t a);
void m36_initGet8(uint16_t a);
void m36_initSet8(uint16_t a);
void m132_initGet8(uint16_t a);
void m132_initSet8(uint16_t a);
void m136_initGet8(uint16_t a);
void m136_initSet8(uint16_t a);
void m172_initGet8(uint16_t a);
void m172_initSet8(uint16_t a);
void m173_initSet8(uint16_t a);
void m41_initSet8(uint16_t a);
void m46_initSet8(uint16_t a);
void m185_initSet8(uint16_t a);
void m185_initPPUGet8(uint16_t a);

void m41_reset();
void m46_reset();
void m242_reset();
