// Runs the console a frame at a time: the processor, sound unit and board
// cycle by cycle, the picture unit lazily when nothing can tell it apart
// from stepping it with them.
#pragma once
#include <cstdint>

// Runs until the picture unit finishes line 240 (true), at most maxCycles CPU
// cycles or until the CPU refuses to run (false). The picture, sound, memory
// and cycle count come out as from stepping cpuCycle, ppuCycle, apuCycle and
// mapperCycle in turn; cycles (when given) gets the cycles run.
bool emuRunFrame(uint64_t maxCycles, uint64_t* cycles = nullptr);

// How the picture unit of the loaded cartridge may be stepped: 0 with every
// cycle, 1 lazily (its fetches touch nothing the CPU sees), 2 lazily with
// the PMX3 board's IRQ counter watched.
uint8_t emuLazyKind();
