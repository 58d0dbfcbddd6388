// The cartridge sound chips and the PMX5 board's picture hook until they are
// built: silent outputs and cycle steps that do nothing. The units that build
// them replace this file.
#include "apu.h"
#include "ppu.h"

uint8_t vrc6Out = 0;
uint8_t pmx5Out = 0;
uint8_t pmx5pcm = 0;
int32_t vrc7Out = 0;
int16_t n163Out = 0;
uint16_t s5BOut = 0;

void vrc6AudioCycle() {}
void pmx5AudioCycle() {}
void pmx5AudioLenCycle() {}
void vrc7AudioCycle() {}
void s5BAudioCycle() {}

void pmx5setTile(uint16_t) {}
