// The IRQ counter shared by the VRC2/VRC4, VRC6 and VRC7 boards: an 8-bit
// up-counter clocked either every CPU cycle or once per scanline (a prescaler
// of 114, 114, 113 CPU cycles), raising the cartridge IRQ when it overflows.
#pragma once
#include <cstdint>

extern uint8_t vrc_irqCtr;        // reload value (latch)
extern uint8_t vrc_irqCurCtr;     // counter
extern uint8_t vrc_irqPrescaler;
extern uint8_t vrc_irq_scanTblPos;
extern uint8_t vrc_irqEnabled;
extern uint8_t vrc_irqEnable_after_ack;
extern uint8_t vrc_irqCyclemode;
extern const uint8_t vrc_irq_scanTbl[3];

void vrc_irq_init();
void vrc_irq_setlatch(uint16_t address, uint8_t value);
void vrc_irq_setlatchLo(uint16_t address, uint8_t value);
void vrc_irq_setlatchHi(uint16_t address, uint8_t value);
void vrc_irq_control(uint16_t address, uint8_t value);
void vrc_irq_ack(uint16_t address, uint8_t value);
void vrc_irq_cycle();
