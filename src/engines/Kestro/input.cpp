// The first controller's serial report at $4016.
#include "input.h"

#include <cstring>

#include "mem.h"

uint8_t inValReads[8];
uint8_t inPos;
uint8_t inPollMode;

void inputInit() { memset(inValReads, 0, sizeof(inValReads)); }

void inputSet(uint16_t, uint8_t value) {
    inPollMode = value;
    if ((value & 1) == 0) inPos = 0;
}

uint8_t inputGetP1(uint16_t) {
    uint8_t bit;
    if (inPollMode & 1) {
        bit = inValReads[0];
    } else if (inPos > 7) {
        bit = 1;
    } else {
        bit = inValReads[inPos];
        // A real pad cannot press opposite directions; games misbehave if
        // they see both, so the second of each pair reads released.
        if (inPos == 5 && inValReads[4]) bit = 0;
        if (inPos == 7 && inValReads[6]) bit = 0;
        inPos++;
    }
    return (uint8_t)((memLastVal & 0xE0) | (bit & 1));
}

uint8_t inputGetP2(uint16_t) { return memLastVal & 0xE0; }
