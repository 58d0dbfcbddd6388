// The first controller's shift register at $4016 (the second port reads as
// open bus: no second controller is attached).
#pragma once
#include <cstdint>

// Button bits in report order: A, B, Select, Start, Up, Down, Left, Right;
// each 0 or 1. Filled by the host once per frame.
extern uint8_t inValReads[8];
// Next report position 0-8.
extern uint8_t inPos;
// Last byte written to $4016 (bit 0 set = strobe held, reports A).
extern uint8_t inPollMode;

void inputInit();
void inputSet(uint16_t address, uint8_t value);
uint8_t inputGetP1(uint16_t address);
uint8_t inputGetP2(uint16_t address);
