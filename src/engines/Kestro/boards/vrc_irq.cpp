/*
 * Runs the timer shared by several boards and raises bit 0 of interrupt when its 8-bit counter
 * passes $FF. Write handlers set the latch and the mode, and vrc_irq_cycle advances the timer once
 * per call while it is enabled. Control and acknowledge writes both clear the IRQ bit.
 */
#include "boards/vrc_irq.h"
#include "kestro_log.h"

#include <cstdio>

#include "cpu.h"

uint8_t vrc_irqCtr;
uint8_t vrc_irqCurCtr;
uint8_t vrc_irqPrescaler;
uint8_t vrc_irq_scanTblPos;
uint8_t vrc_irqEnabled;
uint8_t vrc_irqEnable_after_ack;
uint8_t vrc_irqCyclemode;
// Three counter steps take 114 + 114 + 113 = 341 CPU cycles: one per scanline
// of 341 / 3 cycles on average.
const uint8_t vrc_irq_scanTbl[3] = {113, 113, 112};

void vrc_irq_init() {
    vrc_irqCtr = vrc_irqCurCtr = vrc_irqPrescaler = vrc_irq_scanTblPos = 0;
    vrc_irqEnabled = vrc_irqEnable_after_ack = vrc_irqCyclemode = 0;
    kestro_log("Using Common VRC Mapper IRQ\n");
}

void vrc_irq_setlatch(uint16_t, uint8_t value) { vrc_irqCtr = value; }
void vrc_irq_setlatchLo(uint16_t, uint8_t value) { vrc_irqCtr = (uint8_t)((vrc_irqCtr & 0xF0) | (value & 0x0F)); }
void vrc_irq_setlatchHi(uint16_t, uint8_t value) { vrc_irqCtr = (uint8_t)((vrc_irqCtr & 0x0F) | (value << 4)); }

void vrc_irq_control(uint16_t, uint8_t value) {
    interrupt &= ~1;
    vrc_irqEnable_after_ack = value & 1;
    vrc_irqCyclemode = (value >> 2) & 1;
    // Enabling restarts from the latch with an empty prescaler, so in scanline mode the first step
    // comes on the 114th call.
    if (value & 2) {
        vrc_irqPrescaler = 0;
        vrc_irq_scanTblPos = 0;
        vrc_irqCurCtr = vrc_irqCtr;
        vrc_irqEnabled = 1;
    } else {
        vrc_irqEnabled = 0;
    }
}

void vrc_irq_ack(uint16_t, uint8_t) {
    interrupt &= ~1;
    vrc_irqEnabled = vrc_irqEnable_after_ack;
}

static inline void vrc_irqStep() {
    // With a latch of $FE an IRQ comes every two steps: $FE to $FF, then the reload.
    if (vrc_irqCurCtr == 0xFF) {
        interrupt |= 1;
        vrc_irqCurCtr = vrc_irqCtr;
    } else {
        vrc_irqCurCtr++;
    }
}

void vrc_irq_cycle() {
    if (!vrc_irqEnabled) return;
    if (vrc_irqCyclemode) {
        vrc_irqStep();
    } else if (vrc_irqPrescaler < vrc_irq_scanTbl[vrc_irq_scanTblPos]) {
        // A table value of 113 means 113 counting calls and then one that steps.
        vrc_irqPrescaler++;
    } else {
        vrc_irqStep();
        vrc_irqPrescaler = 0;
        if (++vrc_irq_scanTblPos == 3) vrc_irq_scanTblPos = 0;
    }
}
