// The emulated console's processor: a 6502 without decimal mode, run one bus
// cycle per call. Each instruction is a fixed sequence of numbered actions,
// one per cycle, so every read and write happens at its own cycle and the
// picture unit, sound unit and boards see accesses when the real chip makes
// them. Sprite and sample DMA steal cycles from it.
#include "cpu.h"
#include "kestro_log.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "apu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

CpuState cpu;
// One bit per IRQ source, sampled by cpuPoll. A bit stays set until its source clears it; the VRC
// boards use bit 0.
uint8_t interrupt;
// Flips at the start of every cycle. DMA reads its data on get cycles, when this is 0, and writes
// sprite bytes on put cycles, when it is 1.
uint8_t cpu_odd_cycle;
// Set after the first write of a read-modify-write instruction and cleared after the second, so
// code reached by the second write can tell the two apart.
uint8_t cpuWriteTMP;
uint8_t cpuPauseFlag;
cpuFetchHookFunc cpuFetchHook;

namespace {

// Bits of the status register P. The carry is bit 0, so arithmetic can add it without a shift.
enum : uint8_t { FC = 0x01, FZ = 0x02, FI = 0x04, FD = 0x08, FB = 0x10, FU = 0x20, FV = 0x40, FN = 0x80 };

// ---- action sequences (each ends with the opcode fetch, action 0) ----
const uint8_t cpu_start_arr[] = {0};
const uint8_t cpu_imm_arr[] = {13, 0};
const uint8_t cpu_direct_arr[] = {4, 0};
const uint8_t cpu_kill_arr[] = {4, 0};
const uint8_t cpu_zpread_arr[] = {24, 34, 0};
// Read-modify-write instructions write twice: 32 reads, 46 writes the old value back and then
// computes, and 37 writes the result.
const uint8_t cpu_zpreadwrite_arr[] = {24, 32, 46, 37, 0};
const uint8_t cpu_zpXread_arr[] = {24, 5, 34, 0};
const uint8_t cpu_zpYread_arr[] = {24, 6, 34, 0};
const uint8_t cpu_zpXreadwrite_arr[] = {24, 5, 32, 46, 37, 0};
const uint8_t cpu_absread_arr[] = {25, 26, 34, 0};
const uint8_t cpu_absreadwrite_arr[] = {25, 26, 32, 46, 37, 0};
// 35 reads before the carry into the high address byte is applied. If no page was crossed, that
// read was already right and 34 is skipped; otherwise 34 reads again at the corrected address.
const uint8_t cpu_absXread_arr[] = {25, 27, 35, 34, 0};
const uint8_t cpu_absYread_arr[] = {25, 28, 35, 34, 0};
// Instructions that write use 33 in place of 35. It spends the extra cycle whether or not a page
// was crossed, so that the address is settled before anything is stored.
const uint8_t cpu_absXreadwrite_arr[] = {25, 27, 33, 32, 46, 37, 0};
const uint8_t cpu_absYreadwrite_arr[] = {25, 28, 33, 32, 46, 37, 0};
const uint8_t cpu_indXread_arr[] = {12, 7, 29, 30, 34, 0};
const uint8_t cpu_indXreadwrite_arr[] = {12, 7, 29, 30, 32, 46, 37, 0};
const uint8_t cpu_indYread_arr[] = {12, 29, 31, 35, 34, 0};
const uint8_t cpu_indYreadwrite_arr[] = {12, 29, 31, 33, 32, 46, 37, 0};
const uint8_t cpu_zpsta_arr[] = {24, 38, 0};
const uint8_t cpu_zpstx_arr[] = {24, 39, 0};
const uint8_t cpu_zpsty_arr[] = {24, 40, 0};
const uint8_t cpu_zpaax_arr[] = {24, 41, 0};
const uint8_t cpu_zpXsta_arr[] = {24, 5, 38, 0};
const uint8_t cpu_zpXsty_arr[] = {24, 5, 40, 0};
const uint8_t cpu_zpYstx_arr[] = {24, 6, 39, 0};
const uint8_t cpu_zpYaax_arr[] = {24, 6, 41, 0};
const uint8_t cpu_abssta_arr[] = {25, 26, 38, 0};
const uint8_t cpu_absstx_arr[] = {25, 26, 39, 0};
const uint8_t cpu_abssty_arr[] = {25, 26, 40, 0};
const uint8_t cpu_absaax_arr[] = {25, 26, 41, 0};
const uint8_t cpu_absXsta_arr[] = {25, 27, 33, 38, 0};
const uint8_t cpu_absYsta_arr[] = {25, 28, 33, 38, 0};
const uint8_t cpu_absYaxa_arr[] = {25, 28, 33, 42, 0};
// This sequence and the next two use 32 instead of 33, because cpuUnstableStore still needs to
// find pageCrossed set.
const uint8_t cpu_absYxas_arr[] = {25, 28, 32, 43, 0};
const uint8_t cpu_absXsya_arr[] = {25, 27, 32, 44, 0};
const uint8_t cpu_absYsxa_arr[] = {25, 28, 32, 45, 0};
const uint8_t cpu_indXsta_arr[] = {12, 7, 29, 30, 38, 0};
const uint8_t cpu_indXaax_arr[] = {12, 7, 29, 30, 41, 0};
const uint8_t cpu_indYsta_arr[] = {12, 29, 31, 33, 38, 0};
const uint8_t cpu_indYaxa_arr[] = {12, 29, 31, 33, 42, 0};
// A branch that is not taken goes straight to 0, one that stays in its page skips 3, and one that
// crosses a page runs every step.
const uint8_t cpu_bcc_arr[] = {14, 22, 3, 0};
const uint8_t cpu_bcs_arr[] = {15, 22, 3, 0};
const uint8_t cpu_bne_arr[] = {16, 22, 3, 0};
const uint8_t cpu_beq_arr[] = {17, 22, 3, 0};
const uint8_t cpu_bpl_arr[] = {18, 22, 3, 0};
const uint8_t cpu_bmi_arr[] = {19, 22, 3, 0};
const uint8_t cpu_bvc_arr[] = {20, 22, 3, 0};
const uint8_t cpu_bvs_arr[] = {21, 22, 3, 0};
const uint8_t cpu_absjmp_arr[] = {12, 23, 0};
const uint8_t cpu_indjmp_arr[] = {25, 26, 32, 36, 0};
// PC still points at the operand's high byte when it is pushed, so the saved address is one short
// of the next instruction. RTS makes up for that with its final action 2.
const uint8_t cpu_jsr_arr[] = {12, 1, 54, 55, 23, 0};
const uint8_t cpu_rts_arr[] = {1, 8, 50, 51, 2, 0};
const uint8_t cpu_rti_arr[] = {1, 8, 49, 50, 51, 0};
const uint8_t cpu_pha_arr[] = {1, 52, 0};
const uint8_t cpu_php_arr[] = {1, 53, 0};
const uint8_t cpu_pla_arr[] = {1, 8, 47, 0};
const uint8_t cpu_plp_arr[] = {1, 8, 48, 0};
// BRK starts with 2, which steps over the byte after the opcode, while the interrupt sequence
// starts with 1 and leaves PC alone. 56 and 57 differ in the B flag they push.
const uint8_t cpu_brk_arr[] = {2, 54, 55, 56, 60, 61, 0};
const uint8_t cpu_irq_arr[] = {1, 54, 55, 57, 60, 61, 0};
const uint8_t cpu_reset_arr[] = {9, 9, 11, 58, 59, 0};
// The stack pointer drops by three without any write. From the zeroed state left by cpuInit it
// ends at $FD.
const uint8_t cpu_boot_arr[] = {9, 9, 10, 58, 59, 0};

// Bus-access class of each action: 0 read at PC, 1 read at the zero-page
// pointer, 2 read at the effective address, 3 stack read, 4/5 reset vector,
// 6/7 interrupt vector, 8 write to the effective address, 9 stack write.
constexpr std::array<uint8_t, 62> cpu_mem_type = [] {
    // These ranges must follow the case numbers in cpuStep. If an action is added or moved,
    // cpuTryHaltRead would otherwise repeat the wrong read or halt on a write.
    std::array<uint8_t, 62> t{};
    for (int i = 0; i <= 28; i++) t[i] = 0;
    for (int i = 29; i <= 31; i++) t[i] = 1;
    for (int i = 32; i <= 36; i++) t[i] = 2;
    for (int i = 37; i <= 46; i++) t[i] = 8;
    for (int i = 47; i <= 51; i++) t[i] = 3;
    for (int i = 52; i <= 57; i++) t[i] = 9;
    t[58] = 4;
    t[59] = 5;
    t[60] = 6;
    t[61] = 7;
    return t;
}();

// Pairs a sequence with the opcodes that use it, written as two upper-case hex digits with single
// spaces between them. buildInstrArr relies on exactly that layout.
struct SeqOps {
    const uint8_t* seq;
    const char* ops;
};
const SeqOps seqOps[] = {
    {cpu_imm_arr, "09 0B 29 2B 49 4B 69 6B 80 82 89 8B A0 A2 A9 AB C0 C2 C9 CB E0 E2 E9 EB"},
    {cpu_direct_arr, "0A 18 1A 2A 38 3A 4A 58 5A 6A 78 7A 88 8A 98 9A A8 AA B8 BA C8 CA D8 DA E8 EA F8 FA"},
    {cpu_kill_arr, "02 12 22 32 42 52 62 72 92 B2 D2 F2"},
    {cpu_zpread_arr, "04 05 24 25 44 45 64 65 A4 A5 A6 A7 C4 C5 E4 E5"},
    {cpu_zpreadwrite_arr, "06 07 26 27 46 47 66 67 C6 C7 E6 E7"},
    {cpu_zpXread_arr, "14 15 34 35 54 55 74 75 B4 B5 D4 D5 F4 F5"},
    {cpu_zpYread_arr, "B6 B7"},
    {cpu_zpXreadwrite_arr, "16 17 36 37 56 57 76 77 D6 D7 F6 F7"},
    {cpu_absread_arr, "0C 0D 2C 2D 4D 6D AC AD AE AF CC CD EC ED"},
    {cpu_absreadwrite_arr, "0E 0F 2E 2F 4E 4F 6E 6F CE CF EE EF"},
    {cpu_absXread_arr, "1C 1D 3C 3D 5C 5D 7C 7D BC BD DC DD FC FD"},
    {cpu_absYread_arr, "19 39 59 79 B9 BB BE BF D9 F9"},
    {cpu_absXreadwrite_arr, "1E 1F 3E 3F 5E 5F 7E 7F DE DF FE FF"},
    {cpu_absYreadwrite_arr, "1B 3B 5B 7B DB FB"},
    {cpu_indXread_arr, "01 21 41 61 A1 A3 C1 E1"},
    {cpu_indXreadwrite_arr, "03 23 43 63 C3 E3"},
    {cpu_indYread_arr, "11 31 51 71 B1 B3 D1 F1"},
    {cpu_indYreadwrite_arr, "13 33 53 73 D3 F3"},
    {cpu_zpsta_arr, "85"},
    {cpu_zpstx_arr, "86"},
    {cpu_zpsty_arr, "84"},
    {cpu_zpaax_arr, "87"},
    {cpu_zpXsta_arr, "95"},
    {cpu_zpXsty_arr, "94"},
    {cpu_zpYstx_arr, "96"},
    {cpu_zpYaax_arr, "97"},
    {cpu_abssta_arr, "8D"},
    {cpu_absstx_arr, "8E"},
    {cpu_abssty_arr, "8C"},
    {cpu_absaax_arr, "8F"},
    {cpu_absXsta_arr, "9D"},
    {cpu_absYsta_arr, "99"},
    {cpu_absYaxa_arr, "9F"},
    {cpu_absYxas_arr, "9B"},
    {cpu_absXsya_arr, "9C"},
    {cpu_absYsxa_arr, "9E"},
    {cpu_indXsta_arr, "81"},
    {cpu_indXaax_arr, "83"},
    {cpu_indYsta_arr, "91"},
    {cpu_indYaxa_arr, "93"},
    {cpu_bcc_arr, "90"},
    {cpu_bcs_arr, "B0"},
    {cpu_bne_arr, "D0"},
    {cpu_beq_arr, "F0"},
    {cpu_bpl_arr, "10"},
    {cpu_bmi_arr, "30"},
    {cpu_bvc_arr, "50"},
    {cpu_bvs_arr, "70"},
    {cpu_absjmp_arr, "4C"},
    {cpu_indjmp_arr, "6C"},
    {cpu_jsr_arr, "20"},
    {cpu_rts_arr, "60"},
    {cpu_rti_arr, "40"},
    {cpu_pha_arr, "48"},
    {cpu_php_arr, "08"},
    {cpu_pla_arr, "68"},
    {cpu_plp_arr, "28"},
    {cpu_brk_arr, "00"},
};

constexpr int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The pointer moves by 3 while a space follows and by 2 at the end of a string, which lands on the
// terminator. The lists name all 256 opcodes once each; an opcode left out would get a null
// sequence, which cpuStep would then read through.
std::array<const uint8_t*, 256> buildInstrArr() {
    std::array<const uint8_t*, 256> t{};
    for (const SeqOps& s : seqOps)
        for (const char* p = s.ops; p[0] && p[1]; p += (p[2] ? 3 : 2)) t[hexDigit(p[0]) * 16 + hexDigit(p[1])] = s.seq;
    return t;
}

}  // namespace

static const std::array<const uint8_t*, 256> cpu_instr_arr = buildInstrArr();

// ---- opcode operations ----
static inline void setNZ(uint8_t v) { cpu.P = (uint8_t)((cpu.P & ~(FN | FZ)) | (v & FN) | (v ? 0 : FZ)); }
static inline void setFlag(uint8_t f, bool on) { cpu.P = on ? (cpu.P | f) : (cpu.P & ~f); }

static void opADC(uint8_t v) {
    // The wide sum keeps the carry visible above bit 7. V is set when both inputs share a sign
    // that the result lacks: $50 + $50 gives $A0 with V set and C clear.
    unsigned sum = cpu.A + v + (cpu.P & FC);
    setFlag(FV, (~(cpu.A ^ v) & (cpu.A ^ sum) & 0x80) != 0);
    setFlag(FC, sum > 0xFF);
    cpu.A = (uint8_t)sum;
    setNZ(cpu.A);
}
// Subtraction adds the complement, and a set carry means no borrow. With C set, $50 - $10 becomes
// $50 + $EF + 1 = $140, which leaves $40 and C set.
static void opSBC(uint8_t v) { opADC((uint8_t)~v); }
static void opCMP(uint8_t reg, uint8_t v) {
    // Equal values also set the carry, since no borrow is needed.
    setFlag(FC, reg >= v);
    setNZ((uint8_t)(reg - v));
}
static uint8_t opASL(uint8_t v) {
    setFlag(FC, v & 0x80);
    v <<= 1;
    setNZ(v);
    return v;
}
static uint8_t opLSR(uint8_t v) {
    setFlag(FC, v & 1);
    v >>= 1;
    setNZ(v);
    return v;
}
static uint8_t opROL(uint8_t v) {
    // The old carry must be saved first, because the next line overwrites it.
    uint8_t c = cpu.P & FC;
    setFlag(FC, v & 0x80);
    v = (uint8_t)((v << 1) | c);
    setNZ(v);
    return v;
}
static uint8_t opROR(uint8_t v) {
    uint8_t c = cpu.P & FC;
    setFlag(FC, v & 1);
    v = (uint8_t)((v >> 1) | (c << 7));
    setNZ(v);
    return v;
}

static bool cpu_lockup_reported = false;

static void cpuDoOp() {
    // A reference, so the read-modify-write cases change the very byte that action 37 stores
    // afterwards.
    uint8_t& d = cpu.data;
    switch (cpu.opcode) {
        // ORA
        case 0x01: case 0x05: case 0x09: case 0x0D: case 0x11: case 0x15: case 0x19: case 0x1D:
            cpu.A |= d; setNZ(cpu.A); break;
        // AND
        case 0x21: case 0x25: case 0x29: case 0x2D: case 0x31: case 0x35: case 0x39: case 0x3D:
            cpu.A &= d; setNZ(cpu.A); break;
        // EOR
        case 0x41: case 0x45: case 0x49: case 0x4D: case 0x51: case 0x55: case 0x59: case 0x5D:
            cpu.A ^= d; setNZ(cpu.A); break;
        // ADC
        case 0x61: case 0x65: case 0x69: case 0x6D: case 0x71: case 0x75: case 0x79: case 0x7D:
            opADC(d); break;
        // SBC
        case 0xE1: case 0xE5: case 0xE9: case 0xEB: case 0xED: case 0xF1: case 0xF5: case 0xF9: case 0xFD:
            opSBC(d); break;
        // CMP, CPX, CPY
        case 0xC1: case 0xC5: case 0xC9: case 0xCD: case 0xD1: case 0xD5: case 0xD9: case 0xDD:
            opCMP(cpu.A, d); break;
        case 0xE0: case 0xE4: case 0xEC: opCMP(cpu.X, d); break;
        case 0xC0: case 0xC4: case 0xCC: opCMP(cpu.Y, d); break;
        // BIT
        case 0x24: case 0x2C:
            setFlag(FZ, (cpu.A & d) == 0);
            // N and V have the same bit positions in P as the operand bits they copy, so no shift
            // is needed.
            cpu.P = (uint8_t)((cpu.P & ~(FN | FV)) | (d & (FN | FV)));
            break;
        // loads
        case 0xA1: case 0xA5: case 0xA9: case 0xAD: case 0xB1: case 0xB5: case 0xB9: case 0xBD:
            cpu.A = d; setNZ(d); break;
        case 0xA2: case 0xA6: case 0xAE: case 0xB6: case 0xBE: cpu.X = d; setNZ(d); break;
        case 0xA0: case 0xA4: case 0xAC: case 0xB4: case 0xBC: cpu.Y = d; setNZ(d); break;
        case 0xA3: case 0xA7: case 0xAF: case 0xB3: case 0xB7: case 0xBF: case 0xAB:
            cpu.A = cpu.X = d; setNZ(d); break;
        // shifts on the accumulator
        case 0x0A: cpu.A = opASL(cpu.A); break;
        case 0x4A: cpu.A = opLSR(cpu.A); break;
        case 0x2A: cpu.A = opROL(cpu.A); break;
        case 0x6A: cpu.A = opROR(cpu.A); break;
        // read-modify-write on the latch
        case 0x06: case 0x0E: case 0x16: case 0x1E: d = opASL(d); break;
        case 0x46: case 0x4E: case 0x56: case 0x5E: d = opLSR(d); break;
        case 0x26: case 0x2E: case 0x36: case 0x3E: d = opROL(d); break;
        case 0x66: case 0x6E: case 0x76: case 0x7E: d = opROR(d); break;
        case 0xE6: case 0xEE: case 0xF6: case 0xFE: d++; setNZ(d); break;
        case 0xC6: case 0xCE: case 0xD6: case 0xDE: d--; setNZ(d); break;
        case 0x03: case 0x07: case 0x0F: case 0x13: case 0x17: case 0x1B: case 0x1F:
            d = opASL(d); cpu.A |= d; setNZ(cpu.A); break;
        case 0x23: case 0x27: case 0x2F: case 0x33: case 0x37: case 0x3B: case 0x3F:
            d = opROL(d); cpu.A &= d; setNZ(cpu.A); break;
        case 0x43: case 0x47: case 0x4F: case 0x53: case 0x57: case 0x5B: case 0x5F:
            d = opLSR(d); cpu.A ^= d; setNZ(cpu.A); break;
        case 0x63: case 0x67: case 0x6F: case 0x73: case 0x77: case 0x7B: case 0x7F:
            // The order matters: the rotate leaves the bit it pushed out in the carry, and opADC
            // then adds that carry.
            d = opROR(d); opADC(d); break;
        case 0xC3: case 0xC7: case 0xCF: case 0xD3: case 0xD7: case 0xDB: case 0xDF:
            d--; opCMP(cpu.A, d); break;
        case 0xE3: case 0xE7: case 0xEF: case 0xF3: case 0xF7: case 0xFB: case 0xFF:
            d++; opSBC(d); break;
        // register steps and transfers
        case 0xE8: cpu.X++; setNZ(cpu.X); break;
        case 0xC8: cpu.Y++; setNZ(cpu.Y); break;
        case 0xCA: cpu.X--; setNZ(cpu.X); break;
        case 0x88: cpu.Y--; setNZ(cpu.Y); break;
        case 0xAA: cpu.X = cpu.A; setNZ(cpu.X); break;
        case 0xA8: cpu.Y = cpu.A; setNZ(cpu.Y); break;
        case 0x8A: cpu.A = cpu.X; setNZ(cpu.A); break;
        case 0x98: cpu.A = cpu.Y; setNZ(cpu.A); break;
        case 0xBA: cpu.X = cpu.S; setNZ(cpu.X); break;
        // Unlike the transfers above, this one leaves N and Z alone.
        case 0x9A: cpu.S = cpu.X; break;
        // flags
        case 0x18: cpu.P &= ~FC; break;
        case 0x38: cpu.P |= FC; break;
        case 0x58: cpu.pendingI = 2; break;
        case 0x78: cpu.pendingI = 1; break;
        case 0xB8: cpu.P &= ~FV; break;
        case 0xD8: cpu.P &= ~FD; break;
        case 0xF8: cpu.P |= FD; break;
        // undocumented immediates
        case 0x0B: case 0x2B:
            cpu.A &= d; setNZ(cpu.A); setFlag(FC, cpu.A & 0x80); break;
        case 0x4B: cpu.A &= d; cpu.A = opLSR(cpu.A); break;
        case 0x6B: {
            // The old carry enters at bit 7, but the new C and V come from bits 6 and 5 of the
            // result. If A AND operand is $C0 and the carry is clear, r is $60, so C is set and V
            // is clear.
            uint8_t r = (uint8_t)(((cpu.A & d) >> 1) | ((cpu.P & FC) << 7));
            cpu.A = r;
            setNZ(r);
            setFlag(FC, r & 0x40);
            setFlag(FV, ((r >> 6) ^ (r >> 5)) & 1);
            break;
        }
        case 0x8B: cpu.A = cpu.X & d; setNZ(cpu.A); break;
        case 0xBB: cpu.S &= d; cpu.A = cpu.X = cpu.S; setNZ(cpu.A); break;
        case 0xCB: {
            uint8_t ax = cpu.A & cpu.X;
            setFlag(FC, ax >= d);
            cpu.X = (uint8_t)(ax - d);
            setNZ(cpu.X);
            break;
        }
        // halt opcodes: report and carry on with the next byte
        case 0x02: case 0x12: case 0x22: case 0x32: case 0x42: case 0x52:
        case 0x62: case 0x72: case 0x92: case 0xB2: case 0xD2: case 0xF2:
            // Said once per cartridge: a program that halts in a loop would
            // otherwise print a line for every pass.
            if (!cpu_lockup_reported) kestro_log("Processor Requested Lock-Up at %04x\n", (uint16_t)(cpu.PC - 1));
            cpu_lockup_reported = true;
            cpuPauseFlag = 1;
            break;
        default:  // NOPs of every addressing form
            break;
    }
}

// ---- interrupts ----
static inline void cpuPoll() { cpu.irqLatched |= (uint8_t)((cpu.irqMask & interrupt) | ppuNMI()); }

// Stores first and moves S afterwards, so S names the next free byte. Pulls therefore have to
// raise S before they read, which is what action 8 does.
static inline void push(uint8_t v) {
    memSet8((uint16_t)(0x100 + cpu.S), v);
    cpu.S--;
}

// ---- DMA ----
// Repeats the read the CPU's pending action would make; false when that
// action writes (a write cycle cannot be halted).
static bool cpuTryHaltRead() {
    // actIdx already names the action that is waiting, so its read can be repeated without using
    // the action up.
    uint8_t action = cpu.seq[cpu.actIdx];
    if (action >= 62) return false;
    switch (cpu_mem_type[action]) {
        case 0: memGet8(cpu.PC); return true;
        case 1: memGet8(cpu.data); return true;
        case 2: memGet8(cpu.effAddr); return true;
        case 3: memGet8((uint16_t)(0x100 + cpu.S)); return true;
        case 4: memGet8(0xFFFC); return true;
        case 5: memGet8(0xFFFD); return true;
        case 6: memGet8((cpu.irqLatched & 0x40) ? 0xFFFA : 0xFFFE); return true;
        case 7: memGet8((cpu.irqLatched & 0x40) ? 0xFFFB : 0xFFFF); return true;
        default: return false;
    }
}

// On a write cycle nothing is changed, so the caller can simply try again on the next cycle. On
// success the sprite copy starts from byte 0, and a dummy cycle is set up for a sample read.
static bool cpuTryHalt() {
    if (!cpuTryHaltRead()) return false;
    cpu.oamDmaCount = 0;
    cpu.dmaHalted = 1;
    cpu.oamByteHeld = 0;
    cpu.dmcDummy = 1;
    return true;
}

static void cpuOamStep(bool put) {
    if (!cpu.oamActive) {
        cpu.oamActive = 1;
        return;
    }
    // Bytes move in pairs of cycles: a get cycle reads one and the next put cycle writes it to
    // $2004. A put cycle with nothing held, as happens when the phase is wrong at the start,
    // repeats the processor's read. The copy ends when the count comes round to 0.
    if (!put) {
        cpu.oamDmaData = memGet8((uint16_t)(cpu.oamDmaAddr | cpu.oamDmaCount));
        cpu.oamByteHeld = 1;
    } else if (cpu.oamByteHeld) {
        memSet8(0x2004, cpu.oamDmaData);
        cpu.oamByteHeld = 0;
        cpu.oamDmaCount++;
        if (cpu.oamDmaCount == 0) {
            cpu.dmaReq &= ~1;
            cpu.oamActive = 0;
            // A sample read may share this halt, in which case the processor must stay stopped
            // until that is finished too.
            if (!cpu.dmcActive) cpu.dmaHalted = 0;
        }
    } else {
        cpuTryHaltRead();
    }
}

static void cpuOamOnly() {
    if (!cpu.dmaHalted) {
        if (cpuTryHalt()) cpu.oamActive = 1;
    } else {
        cpuOamStep(cpu_odd_cycle == 1);
    }
}

static void cpuActivateDmc(bool put) {
    cpu.dmcActive = 1;
    if (!(cpu.dmaReq & 1)) {
        cpu.oamHeldBack = 0;
    } else {
        // If a write cycle put the sample read off, the sprite copy pauses during the sample's
        // waiting cycles. Otherwise the two overlap, and cpuDmcPutCycle uses those cycles for
        // copying.
        cpu.oamHeldBack = cpu.dmcDeferred;
        cpuOamStep(put);
    }
}

static void cpuDmcPutCycle(bool put) {
    if ((cpu.dmaReq & 1) && !cpu.oamHeldBack)
        cpuOamStep(put);
    else
        cpuTryHaltRead();
}

// Bit 0 of dmaReq asks for a sprite copy and bit 1 for a sample read, which goes first. A lone
// sample read that halts on a put cycle then passes a dummy get cycle and a put cycle, both
// repeating the processor's read, before the next get cycle fetches the sample.
static void cpuDmaStep() {
    bool put = cpu_odd_cycle == 1;
    bool oamReq = cpu.dmaReq & 1;
    if (!(cpu.dmaReq & 2)) {
        cpuOamOnly();
        return;
    }
    if (!cpu.dmaHalted) {
        // A sample halt waits for a put cycle. Once a write has blocked it, dmcDeferred lets it
        // retry on either kind of cycle.
        if (put || cpu.dmcDeferred) {
            if (cpuTryHalt()) {
                cpuActivateDmc(put);
            } else {
                cpu.dmcDeferred = 1;
            }
        } else if (oamReq) {
            cpuOamOnly();
        }
    } else if (!cpu.dmcActive) {
        if (put || cpu.dmcDeferred)
            cpuActivateDmc(put);
        else if (oamReq)
            cpuOamStep(put);
    } else if (cpu.dmcDummy) {
        cpu.dmcDummy = 0;
        cpuDmcPutCycle(put);
    } else if (put) {
        cpuDmcPutCycle(put);
    } else {
        apuWriteDMCBuf(memGet8(cpu.dmcDmaAddr));
        cpu.dmaReq &= ~2;
        cpu.dmcDeferred = 0;
        cpu.dmcActive = 0;
        // A sprite copy in progress still needs the halt, and cpuOamStep releases it at the end.
        if (!cpu.oamActive) cpu.dmaHalted = 0;
    }
}

// ---- public interface ----
void cpuInit() {
    memset(&cpu, 0, sizeof(cpu));
    // The start sequence is a lone fetch, and bootPending makes that first fetch switch to the
    // power-up sequence. The cleared irqMask keeps IRQs out until an instruction opens it.
    cpu.seq = cpu_start_arr;
    cpu.bootPending = 1;
    cpu.resetPending = 1;
    interrupt = 0;
    cpu_odd_cycle = 0;
    cpuWriteTMP = 0;
    cpuPauseFlag = 0;
    cpu_lockup_reported = false;
}

void cpuDoOAM_DMA(uint16_t, uint8_t value) {
    // Only notes the request; cpuStep looks at it from the next cycle on. The value is a page
    // number, so 2 copies from $0200.
    cpu.dmaReq |= 1;
    cpu.oamDmaAddr = (uint16_t)(value << 8);
}

void cpuDoDMC_DMA(uint16_t address) {
    cpu.dmaReq |= 2;
    // Keeps sample reads in the upper half of memory: an address that ran past $FFFF to $0000 is
    // read at $8000.
    cpu.dmcDmaAddr = address | 0x8000;
}

bool cpuInDMC_DMA() { return (cpu.dmaReq & 2) != 0; }

void cpuSoftReset() {
    // The reset waits for the next opcode fetch. With bootPending clear, cpuFetch takes the branch
    // that also resets the picture unit and the mapper.
    cpu.bootPending = 0;
    cpu.resetPending = 1;
}

static void cpuFetch() {
    if (cpuFetchHook) cpuFetchHook();
    // The read is made on every path, even when a reset or an interrupt discards the opcode,
    // because the cycle still uses the bus.
    uint8_t op = memGet8(cpu.PC);
    // Applied after the previous instruction has polled, which gives CLI, SEI and PLP their delay
    // of one instruction.
    if (cpu.pendingI == 1) {
        cpu.P |= FI;
        cpu.irqMask = 0;
    } else if (cpu.pendingI == 2) {
        cpu.P &= ~FI;
        cpu.irqMask = 0x3F;
    }
    cpu.pendingI = 0;
    if (cpu.resetPending || cpu.bootPending) {
        // The units are reset here and now: the frame runner's owed dots
        // and cycles come first, and it must look again at how far it may
        // run them afterwards.
        ppuSync();
        apuSync();
        ppuQuiet = 1;
        apuQuiet = 1;
        cpu_odd_cycle = 1;
        apuNextPut = 1;  // this very cycle's, still to come
        if (cpu.bootPending) {
            apuBoot();
            cpu.seq = cpu_boot_arr;
        } else {
            apuReset();
            ppuReset();
            mapperReset();
            cpu.seq = cpu_reset_arr;
        }
        cpu.bootPending = cpu.resetPending = 0;
        cpu.pollAllowed = 0;
    } else if (cpu.irqLatched) {
        // PC is not advanced, so the opcode just read is fetched again after the handler returns.
        // With polling off during entry, the handler's first instruction runs before another
        // interrupt can be taken.
        cpu.seq = cpu_irq_arr;
        cpu.pollAllowed = 0;
    } else {
        cpu.PC++;
        cpu.seq = cpu_instr_arr[op];
        cpu.opcode = op;
        // BRK polls for itself in action 56, so the poll in cpuStep is switched off for it.
        cpu.pollAllowed = op != 0x00;
    }
    cpu.actIdx = 0;
}

static void cpuBranch(bool taken) {
    cpu.data = memGet8(cpu.PC);
    cpu.PC++;
    // Branches poll on their operand cycle. A taken branch that stays in its page is not polled
    // again, while one that crosses a page is polled once more before action 3.
    cpuPoll();
    if (!taken) cpu.actIdx += 2;  // skip to the opcode fetch
}

// Indexed high byte: the uncorrected address now, the corrected one kept.
static void cpuIndexHigh(uint8_t hi, uint8_t index) {
    // With high byte $12, low byte $F0 and index $20, effAddr becomes $1210 and fixedAddr $1310.
    // The actions that follow decide when the second replaces the first.
    unsigned lo = (cpu.effAddr & 0xFF) + index;
    cpu.pageCrossed = lo > 0xFF;
    cpu.effAddr = (uint16_t)((hi << 8) | (lo & 0xFF));
    cpu.fixedAddr = (uint16_t)((hi << 8) + lo);
}

// The unstable stores: on a page crossing the high address byte is ANDed
// with the stored register; the value is that register AND (high byte + 1).
static void cpuUnstableStore(uint8_t value, uint8_t andReg) {
    // Taken before effAddr changes, since the stored value depends on the original high byte. For
    // base $12F0, X = $20 and Y = 1, opcode 9C stores to $1310 AND $01FF = $0110, and the value is
    // 1 AND $13 = 1.
    uint8_t hi = (uint8_t)(cpu.effAddr >> 8);
    if (cpu.pageCrossed) {
        cpu.effAddr = (uint16_t)(cpu.fixedAddr & ((andReg << 8) | 0xFF));
        cpu.pageCrossed = 0;
    }
    memSet8(cpu.effAddr, (uint8_t)(value & (hi + 1)));
}

static inline bool cpuStep() {
    cpu_odd_cycle ^= 1;
    if (cpu.dmaReq) {
        cpuDmaStep();
        if (cpu.dmaHalted) return true;
    }
    uint8_t action = cpu.seq[cpu.actIdx++];
    if (action == 0) {
        cpuFetch();
        return true;
    }
    // A 0 as the next entry means this is the last cycle before the fetch. Polling comes before
    // the action, so a change the action makes to the interrupt state is too late for this poll.
    if (cpu.seq[cpu.actIdx] == 0 && cpu.pollAllowed) cpuPoll();

    switch (action) {
        case 1: memGet8(cpu.PC); break;
        case 2: memGet8(cpu.PC); cpu.PC++; break;
        case 3:
            memGet8(cpu.PC);
            if (cpu.pageCrossed) {
                cpu.PC = cpu.fixedAddr;
                cpu.pageCrossed = 0;
            }
            break;
        case 4: memGet8(cpu.PC); cpuDoOp(); break;
        case 5: memGet8(cpu.PC); cpu.effAddr = (cpu.effAddr + cpu.X) & 0xFF; break;
        case 6: memGet8(cpu.PC); cpu.effAddr = (cpu.effAddr + cpu.Y) & 0xFF; break;
        case 7: memGet8(cpu.PC); cpu.data = (uint8_t)(cpu.data + cpu.X); break;
        case 8: memGet8(cpu.PC); cpu.S++; break;
        case 9: memGet8(cpu.PC); cpu.S--; break;
        case 10: memGet8(cpu.PC); cpu.S--; cpu.P |= 0x34; cpu.irqMask = 0; break;
        case 11: memGet8(cpu.PC); cpu.S--; cpu.P |= 0x04; cpu.irqMask = 0; break;
        case 12: cpu.data = memGet8(cpu.PC); cpu.PC++; break;
        case 13: cpu.data = memGet8(cpu.PC); cpu.PC++; cpuDoOp(); break;
        case 14: cpuBranch(!(cpu.P & FC)); break;
        case 15: cpuBranch(cpu.P & FC); break;
        case 16: cpuBranch(!(cpu.P & FZ)); break;
        case 17: cpuBranch(cpu.P & FZ); break;
        case 18: cpuBranch(!(cpu.P & FN)); break;
        case 19: cpuBranch(cpu.P & FN); break;
        case 20: cpuBranch(!(cpu.P & FV)); break;
        case 21: cpuBranch(cpu.P & FV); break;
        case 22: {
            // Only the low byte of PC is right after this step if a page is crossed. From $80F0
            // with offset $20 the target is $8110, PC first becomes $8010, and action 3 puts in
            // the real address.
            cpu.fixedAddr = (uint16_t)(cpu.PC + (int8_t)cpu.data);
            if ((cpu.fixedAddr & 0xFF00) == (cpu.PC & 0xFF00))
                cpu.actIdx++;
            else
                cpu.pageCrossed = 1;
            cpu.PC = (uint16_t)((cpu.PC & 0xFF00) | (cpu.fixedAddr & 0xFF));
            memGet8(cpu.PC);
            break;
        }
        case 23: cpu.PC = (uint16_t)((memGet8(cpu.PC) << 8) | cpu.data); break;
        case 24:
        case 25: cpu.effAddr = memGet8(cpu.PC); cpu.PC++; break;
        case 26: cpu.effAddr |= (uint16_t)(memGet8(cpu.PC) << 8); cpu.PC++; break;
        case 27: cpuIndexHigh(memGet8(cpu.PC), cpu.X); cpu.PC++; break;
        case 28: cpuIndexHigh(memGet8(cpu.PC), cpu.Y); cpu.PC++; break;
        // The pointer is a single byte, so one at $FF takes its high byte from $00 and stays in
        // the zero page.
        case 29: cpu.effAddr = memGet8(cpu.data); cpu.data++; break;
        case 30: cpu.effAddr |= (uint16_t)(memGet8(cpu.data) << 8); break;
        case 31: cpuIndexHigh(memGet8(cpu.data), cpu.Y); break;
        case 32: cpu.data = memGet8(cpu.effAddr); break;
        case 33:
            cpu.data = memGet8(cpu.effAddr);
            if (cpu.pageCrossed) {
                cpu.effAddr = cpu.fixedAddr;
                cpu.pageCrossed = 0;
            }
            break;
        case 34: cpu.data = memGet8(cpu.effAddr); cpuDoOp(); break;
        case 35:
            cpu.data = memGet8(cpu.effAddr);
            if (cpu.pageCrossed) {
                cpu.effAddr = cpu.fixedAddr;
                cpu.pageCrossed = 0;
            } else {
                cpu.actIdx++;
                cpuDoOp();
            }
            break;
        case 36:
            cpu.PC = cpu.data;
            // The pointer's low byte wraps without a carry: for JMP ($10FF) the high byte comes
            // from $1000, not $1100.
            cpu.effAddr = (uint16_t)((cpu.effAddr & 0xFF00) | ((cpu.effAddr + 1) & 0xFF));
            cpu.PC |= (uint16_t)(memGet8(cpu.effAddr) << 8);
            break;
        case 37: memSet8(cpu.effAddr, cpu.data); cpuWriteTMP = 0; break;
        case 38: memSet8(cpu.effAddr, cpu.A); break;
        case 39: memSet8(cpu.effAddr, cpu.X); break;
        case 40: memSet8(cpu.effAddr, cpu.Y); break;
        case 41: memSet8(cpu.effAddr, cpu.A & cpu.X); break;
        case 42: memSet8(cpu.effAddr, (uint8_t)(cpu.A & cpu.X & (cpu.effAddr >> 8))); break;
        case 43:
            cpu.S = cpu.A & cpu.X;
            cpuUnstableStore(cpu.S, cpu.Y);
            break;
        case 44: cpuUnstableStore(cpu.Y, cpu.Y); break;
        case 45: cpuUnstableStore(cpu.X, cpu.X); break;
        case 46:
            memSet8(cpu.effAddr, cpu.data);
            cpuWriteTMP = 1;
            cpuDoOp();
            break;
        case 47: cpu.A = memGet8((uint16_t)(0x100 + cpu.S)); setNZ(cpu.A); break;
        case 48: {
            uint8_t v = memGet8((uint16_t)(0x100 + cpu.S));
            cpu.irqMask = 0x3F;
            cpu.pendingI = (v & FI) ? 1 : 2;
            cpu.P = (uint8_t)((v & ~FI) | (cpu.P & FI));
            break;
        }
        case 49:
            cpu.P = memGet8((uint16_t)(0x100 + cpu.S));
            cpu.S++;
            // Unlike PLP, RTI changes the mask at once. Its poll comes later, before action 51, so
            // a waiting IRQ can be taken directly after the return.
            cpu.irqMask = (cpu.P & FI) ? 0 : 0x3F;
            break;
        case 50: cpu.PC = (uint16_t)((cpu.PC & 0xFF00) | memGet8((uint16_t)(0x100 + cpu.S))); cpu.S++; break;
        case 51: cpu.PC = (uint16_t)((cpu.PC & 0x00FF) | (memGet8((uint16_t)(0x100 + cpu.S)) << 8)); break;
        case 52: push(cpu.A); break;
        case 53: cpu.P |= 0x30; push(cpu.P); break;
        case 54: push((uint8_t)(cpu.PC >> 8)); break;
        case 55: push((uint8_t)cpu.PC); break;
        case 56:
            // A last poll before the vector is chosen, so an NMI that arrives by now takes over
            // the BRK, although the pushed status still shows B.
            cpuPoll();
            cpu.P |= 0x30;
            push(cpu.P);
            cpu.P |= FI;
            cpu.irqMask = 0;
            break;
        case 57:
            cpuPoll();
            cpu.P = (uint8_t)((cpu.P & ~FB) | FU);
            push(cpu.P);
            cpu.P |= FI;
            cpu.irqMask = 0;
            break;
        case 58: cpu.PC = (uint16_t)((cpu.PC & 0xFF00) | memGet8(0xFFFC)); break;
        case 59: cpu.PC = (uint16_t)((cpu.PC & 0x00FF) | (memGet8(0xFFFD) << 8)); break;
        case 60:
            // Bit $40 selects the NMI vector. irqMask is set to 0 or $3F here, so an IRQ line
            // cannot produce that bit; it has to come from ppuNMI.
            cpu.PC = (uint16_t)((cpu.PC & 0xFF00) | memGet8((cpu.irqLatched & 0x40) ? 0xFFFA : 0xFFFE));
            break;
        case 61:
            cpu.PC = (uint16_t)((cpu.PC & 0x00FF) | (memGet8((cpu.irqLatched & 0x40) ? 0xFFFB : 0xFFFF) << 8));
            // Cleared only now, because actions 60 and 61 must both read from the same vector.
            cpu.irqLatched = 0;
            break;
        default:
            kestro_log("Unknown action %i\n", action);
            return false;
    }
    return true;
}

bool cpuCycle() { return cpuStep(); }

// Runs the processor ahead while the picture and sound units only pile up owed cycles. It returns
// the number of cycles completed, leaving out one that failed, in which case ok is false. With
// maxCycles 0 nothing runs and ok is true.
uint32_t cpuRunOwed(uint32_t maxCycles, bool* ok) {
    uint32_t n = 0;
    *ok = true;
    while (n < maxCycles) {
        if (!cpuStep()) {
            *ok = false;
            break;
        }
        n++;
        ppuOwed++;
        apuOwed++;
        // Tested after the cycle, so a nonzero maxCycles runs at least one. The limits are read
        // afresh each time, because a cycle can lower them, as cpuFetch does on a reset.
        if (ppuOwed >= ppuQuiet || apuOwed >= apuQuiet) break;
    }
    return n;
}
