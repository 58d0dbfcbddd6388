// The state the framework sequencer's byte code works on: reading the data,
// registers, moving parameters, time and tempo, ports and interrupts, the
// track registry, ext buffers, the track oscillators, and the update that
// turns a track's values into its channel group's.
//
// Sequence data is outside input: every read, target and table is checked
// against the sequence's size, and out-of-range values are ignored.
#include "zchannel.h"

#include "pc_data_objects.h"
#include "zaudio.h"

#include <cstdio>
#include <cstring>

// Operands are read at a track's position and applied to its registers, moving parameters and
// oscillators, which compute and write_out then turn into the volume, pitch and pans of its group.
// Multi-byte reads are built from __ByteReadOfs, which gives 0 outside the data.
// Zam_WriteRegDirect mirrors what it writes into register 3, and __ConditionCheck tests that
// register. A track can mix its values with its parent's group, so the parent has to be updated
// first. The track list is shared by all tracks and must be cleared by Zam_InitRegistTrack before
// use.
TrackListEntry TRACK_LIST[32];
// One past the highest slot in use. Slots below it may have a null track after an unregister.
u32 T_LISTS = 0;

namespace {
// Upper limit on entries of three s16 each, so copy_envelope writes at most 96 values to its
// buffer.
constexpr u8 kEnvEntries = 32;

bool kind_readable(const seqp_* t) { return t->data_kind <= 2; }

// Copies an envelope table from the data into a host buffer (big-endian
// entries), ending at an end mode; jumps past the copy end there.
s16* copy_envelope(seqp_* t, u32 offset, s16* out) {
    u32 n = 0;
    for (; n < kEnvEntries; n++) {
        const u32 at = offset + 6 * n;
        // An entry must fit whole. With size 100 and offset 90, the entry at 90 is copied and the
        // one at 96 would end at 102, so n stays 1.
        if (at + 6 > t->size) break;
        for (s32 k = 0; k < 3; k++) out[3 * n + k] = static_cast<s16>(__WordReadOfs(t, at + 2 * k));
        const s16 mode = out[3 * n];
        if (mode == 14 || mode == 15) {
            n++;
            break;
        }
    }
    // Nothing could be copied, so the table becomes a single end entry and the oscillator still
    // gets valid data.
    if (n == 0) {
        out[0] = 15;
        out[1] = out[2] = 0;
        n = 1;
    }
    // The third value of a mode 13 entry is the index of the entry to jump to. Only the n copied
    // entries are valid targets; any other jump is turned into an end entry.
    for (u32 i = 0; i < n; i++) {
        if (out[3 * i] == 13 && (out[3 * i + 2] < 0 || static_cast<u32>(out[3 * i + 2]) >= n)) out[3 * i] = 15;
    }
    // Closes a table that ran out of data before an end mode. After a real end mode this extra
    // entry does no harm.
    if (n < kEnvEntries) {
        out[3 * n] = 15;
        out[3 * n + 1] = out[3 * n + 2] = 0;
    }
    return out;
}

// Spreads register 13 over the priority bytes, low byte first, with a fixed 1 and 0 behind it:
// 0x1234 gives 0x34, 0x12, 1, 0. Must run again whenever register 13 changes.
void set_group_priorities(seqp_* t) {
    const u32 v = static_cast<u16>(t->reg[13]) | 0x10000u;
    for (s32 i = 0; i < 4; i++) t->group.prio[i] = static_cast<u8>(v >> (8 * i));
    t->group.release_time = 0;
}

void bus_bytes(seqp_* t) {
    s8 s;
    OSf32tos8(t->param[17].current * 128.0f, &s);
    t->group.bus_byte[0] = s < 0 ? static_cast<u8>(-s) : 0;
    t->group.bus_byte[1] = s < 0 ? 0 : static_cast<u8>(s);
}

// A track's own values with its ext buffer applied, before the parent's are mixed in by write_out.
struct Values {
    f32 volume, pitch, pan, pan2, pan3;
};

// Each ext value counts only if its flag bit is set. pause_volume is true only from
// Zam_UpdateTrack; the full update ignores the pause fade.
Values compute(seqp_* t, bool pause_volume) {
    const extbuf_* e = t->ext;
    const u16 ef = e ? e->flags : 0;
    // Weight of the ext pans for the blending modes of __PanCalc: 0 keeps the track's own pan,
    // 32767 takes the ext buffer's.
    const f32 ew = t->reg[11] / 32767.0f;
    Values v;
    v.volume = t->mute ? 0.0f : t->param[0].current;
    if (ef & 0x1) v.volume *= e->volume;
    if (pause_volume && t->pause_switch && (t->pause_flags & 1)) v.volume *= t->param[16].current;
    v.pitch = Zam_PitchToCent(t->param[1].current, t->reg[7]);
    if (ef & 0x2) v.pitch *= e->pitch;
    v.pan = t->param[3].current;
    if (ef & 0x8) v.pan = __PanCalc(v.pan, e->pan, ew, t->ext_mode[0]);
    v.pan2 = t->param[2].current;
    if (ef & 0x4) v.pan2 = __PanCalc(v.pan2, e->pan2, ew, t->ext_mode[1]);
    v.pan3 = t->param[4].current;
    if (ef & 0x10) v.pan3 = __PanCalc(v.pan3, e->pan3, ew, t->ext_mode[2]);
    return v;
}

// Writes only the values whose bit is set. The bits follow the parameter numbers, so 0x8 is
// parameter 3 and goes to pan[0], while 0x4 is parameter 2 and goes to pan[1].
void write_out(seqp_* t, const Values& v, u32 bits) {
    zcs_& g = t->group;
    // Without a parent, or with bit 0 of connect set, the values go out unmixed. That also keeps
    // the null pg below from being used.
    const bool direct = !t->parent || (t->connect & 1);
    const zcs_* pg = t->parent ? &t->parent->group : nullptr;
    const f32 pw = t->reg[12] / 32767.0f;
    if (bits & 0x1) g.volume = direct ? v.volume : v.volume * pg->volume;
    if (bits & 0x2) g.pitch = direct ? v.pitch : v.pitch * pg->pitch;
    if (bits & 0x8) g.pan[0] = direct ? v.pan : __PanCalc(v.pan, pg->pan[0], pw, t->parent_mode[0]);
    if (bits & 0x4) g.pan[1] = direct ? v.pan2 : __PanCalc(v.pan2, pg->pan[1], pw, t->parent_mode[1]);
    if (bits & 0x10) g.pan[2] = direct ? v.pan3 : __PanCalc(v.pan3, pg->pan[2], pw, t->parent_mode[2]);
}

s16 to_s16(f32 v) { return static_cast<s16>(static_cast<s32>(32767.0f * v)); }
}  // namespace

// ---------------------------------------------------------------- reading

u8* Zam_OfsToAddr(seqp_* t, u32 offset) {
    // Only the first byte is checked here. A caller that reads on from the pointer has to check
    // the length itself.
    if (offset >= t->size) return nullptr;
    if (t->data_kind == 0) return t->base ? t->base + offset : nullptr;
    if (t->data_kind == 1 || t->data_kind == 2) return FAT_GetPointer(t->handle, offset);
    return nullptr;
}

u8 __ByteReadOfs(seqp_* t, u32 offset) {
    if (offset >= t->size) return 0;
    if (t->data_kind == 0) return t->base ? t->base[offset] : 0;
    if (t->data_kind == 1 || t->data_kind == 2) return FAT_ReadByte(t->handle, offset);
    return 0;
}

// Big-endian. Each byte is checked separately, so a word that starts on the last byte keeps its
// high half and gets 0 as the low one.
u16 __WordReadOfs(seqp_* t, u32 o) { return static_cast<u16>(__ByteReadOfs(t, o) << 8 | __ByteReadOfs(t, o + 1)); }
u32 __24ReadOfs(seqp_* t, u32 o) {
    return static_cast<u32>(__ByteReadOfs(t, o)) << 16 | static_cast<u32>(__ByteReadOfs(t, o + 1)) << 8 |
           __ByteReadOfs(t, o + 2);
}
u32 __LongReadOfs(seqp_* t, u32 o) { return static_cast<u32>(__WordReadOfs(t, o)) << 16 | __WordReadOfs(t, o + 2); }

u8 __ByteRead(seqp_* t) {
    const u8 b = __ByteReadOfs(t, t->pos);
    // The position advances even past the end of the data, where the reads give 0.
    if (kind_readable(t)) t->pos++;
    return b;
}
u16 __WordRead(seqp_* t) {
    // The high byte is read in its own statement because the order of two reads within one
    // expression is not fixed.
    const u16 hi = __ByteRead(t);
    return static_cast<u16>(hi << 8 | __ByteRead(t));
}
u32 __24Read(seqp_* t) {
    const u32 hi = __WordRead(t);
    return hi << 8 | __ByteRead(t);
}

// ---------------------------------------------------------------- registers

s16 Extend8to16(u8 value) { return static_cast<s16>(static_cast<s8>(value)); }

// Registers 0 to 2 hold bytes. Numbers from 32 up are views: 32 and 33 are the halves of register
// 6, and 34 joins registers 0 and 1. Unknown numbers read as 0.
s16 Zam_ReadRegDirect(seqp_* t, u32 n) {
    if (n <= 2) return static_cast<s16>(t->reg[n] & 0xFF);
    if (n < 32) return t->reg[n];
    switch (n) {
    case 32: return static_cast<s16>((t->reg[6] >> 8) & 0xFF);
    case 33: return static_cast<s16>(t->reg[6] & 0xFF);
    case 34: return static_cast<s16>((t->reg[0] & 0xFF) << 8 | (t->reg[1] & 0xFF));
    // One bit per child whose state is not 0: children 0 and 3 give 0x0009.
    case 44: {
        u16 bits = 0;
        for (s32 i = 0; i < 16; i++) {
            if (t->child[i] && t->child[i]->state != 0) bits = static_cast<u16>(bits | 1 << i);
        }
        return static_cast<s16>(bits);
    }
    case 45: {
        u16 bits = 0;
        for (s32 i = 0; i < 8; i++) {
            if (CheckNoteStop(t, i)) bits = static_cast<u16>(bits | 1 << i);
        }
        return static_cast<s16>(bits);
    }
    // Counter of the innermost loop, or 0 outside any loop.
    case 48: return t->depth > 0 ? t->loops[t->depth - 1] : 0;
    default: return 0;
    }
}

// The u16 casts stop a negative register 5 from sign-extending over the upper half.
u32 Zam_ReadRegXY(seqp_* t) { return static_cast<u32>(static_cast<u16>(t->reg[4])) << 16 | static_cast<u16>(t->reg[5]); }

u32 Zam_ReadReg32(seqp_* t, u32 n) {
    if (n == 35) return Zam_ReadRegXY(t);
    if (n >= 40 && n <= 43) {
        // Numbers 40 to 43 are register pairs from 16 up, low half first: 41 is registers 18 and
        // 19. Register 35 has the opposite order, with its high half in register 4.
        const u32 k = 16 + 2 * (n - 40);
        return static_cast<u16>(t->reg[k]) | static_cast<u32>(static_cast<u16>(t->reg[k + 1])) << 16;
    }
    return static_cast<u16>(Zam_ReadRegDirect(t, n));
}

// Register 3 receives the value as a signed number, also for byte registers: writing 0x80 to
// register 1 stores 128 there but leaves -128 in register 3, so condition 4 holds.
void Zam_WriteRegDirect(seqp_* t, u32 n, s16 value) {
    if (n <= 2) {
        t->reg[n] = static_cast<s16>(value & 0xFF);
        t->reg[3] = Extend8to16(static_cast<u8>(value));
    } else if (n == 34) {
        Zam_WriteRegDirect(t, 0, static_cast<s16>((value >> 8) & 0xFF));
        t->reg[1] = static_cast<s16>(value & 0xFF);
        // Has to follow the write to register 0, which left only the high byte in register 3.
        t->reg[3] = value;
    } else if (n < 32) {
        t->reg[n] = value;
        t->reg[3] = value;
    }
}

// Register 5 is written last, so register 3 ends up with the low half.
void Zam_WriteRegXY(seqp_* t, u32 value) {
    Zam_WriteRegDirect(t, 4, static_cast<s16>(value >> 16));
    Zam_WriteRegDirect(t, 5, static_cast<s16>(value));
}

// Numbers 64 to 79 read the 16 ports and leave their import flags alone. The result is
// zero-extended, so a register holding -1 arrives as 65535.
u32 __ExchangeRegisterValue(seqp_* t, u8 n) {
    if (n <= 63) return Zam_ReadReg32(t, n);
    if (n <= 79) return static_cast<u16>(t->port[n - 64].value);
    return 0;
}

s32 __ConditionCheck(seqp_* t, u8 c) {
    const s16 r = t->reg[3];
    switch (c & 0x0F) {
    case 0: return 1;
    case 1: return r == 0;
    case 2: return r != 0;
    case 3: return r == 1;
    case 4: return r < 0;
    case 5: return r >= 0;
    default: return 0;
    }
}

// The index may be negative: base 100, index -2 and kind 5 read the word at 96. The sum is made in
// 64 bits so it can't wrap back into range, and the whole entry has to fit or the result is 0.
u32 LoadTbl(seqp_* t, u32 base, s32 index, u32 kind) {
    const s64 i = index;
    auto at = [&](s64 scale, u32 width) -> s64 {
        const s64 o = static_cast<s64>(base) + scale * i;
        return o >= 0 && o + width <= t->size ? o : -1;
    };
    s64 o;
    switch (kind) {
    case 4: return (o = at(1, 1)) >= 0 ? __ByteReadOfs(t, static_cast<u32>(o)) : 0;
    case 5: return (o = at(2, 2)) >= 0 ? __WordReadOfs(t, static_cast<u32>(o)) : 0;
    case 6: return (o = at(3, 3)) >= 0 ? __24ReadOfs(t, static_cast<u32>(o)) : 0;
    case 7: return (o = at(4, 4)) >= 0 ? __LongReadOfs(t, static_cast<u32>(o)) : 0;
    // Here the index counts bytes rather than entries, though four bytes are read.
    case 8: return (o = at(1, 4)) >= 0 ? __LongReadOfs(t, static_cast<u32>(o)) : 0;
    default: return 0;
    }
}

// The low two bits of n pick the operation and the next two the source. 0x0B, 0x0A and a low
// nibble of 9 are special forms for subtraction, table lookup and further operations. Operands
// follow in a fixed order: extra byte, destination, table base register, source; reading them
// differently would put the rest of the sequence out of step.
void Zam_WriteRegParam(seqp_* t, u8 n) {
    enum { STORE, ADD, MUL, CMP, SUB, TBL };
    u32 s = n & 0x0C;
    u32 op = n & 0x03;
    u32 kind = 0;
    bool constant = false;
    if (n == 0x0B) {
        s = 0;
        op = SUB;
    } else if (n == 0x0A) {
        const u8 c = __ByteRead(t);
        s = c & 0x0C;
        op = TBL;
        kind = (c >> 4) + 4u;
        n = c;
    }
    if ((n & 0x0F) == 9) {
        const u8 e = __ByteRead(t);
        s = e & 0x0C;
        // This form uses -1 as its operand and has no source byte in the data.
        constant = s == 8;
        op = e & 0xF0;
    }
    const u8 d = __ByteRead(t);
    u32 base = 0;
    if (op == TBL && (n & 0x0F) != 9) base = Zam_ReadReg32(t, __ByteRead(t));
    s32 v;
    if (constant) {
        v = -1;
    } else {
        switch (s) {
        case 0x00: v = static_cast<s32>(__ExchangeRegisterValue(t, __ByteRead(t))); break;
        case 0x04: v = __ByteRead(t); break;
        case 0x08: v = __ByteRead(t) * 256; break;
        default: v = __WordRead(t); break;
        }
    }
    const s32 current = (d >= 40 && d <= 43) ? static_cast<s32>(Zam_ReadReg32(t, d)) : Zam_ReadRegDirect(t, d);
    // Immediate bytes are signed for additions and shifts: 0xFE adds -2, or shifts right by 2.
    const s32 v8 = s == 0x04 ? Extend8to16(static_cast<u8>(v)) : v;
    s32 result = v;
    u32 result32 = static_cast<u32>(v);
    switch (op) {
    case STORE: break;
    case ADD: result = current + v8; break;
    case MUL: {
        // The full signed product goes to registers 4 and 5, and d is only a factor: 300 * -2 is
        // 0xFFFFFDA8, stored as 0xFFFF and 0xFDA8.
        const s32 product = static_cast<s32>(static_cast<s16>(v)) * static_cast<s32>(static_cast<s16>(current));
        Zam_WriteRegXY(t, static_cast<u32>(product));
        return;
    }
    // Only register 3 changes. Cutting to 16 bits keeps equality right for zero-extended sources:
    // -1 - 65535 is -65536, whose low half is 0.
    case CMP: t->reg[3] = static_cast<s16>(current - v); return;
    case SUB: result = current - v; break;
    case TBL: result32 = LoadTbl(t, base, static_cast<s16>(v), kind); result = static_cast<s32>(result32); break;
    case 0x10:
    case 0x20:
        // Negative counts shift right, filling with zeros for 0x10 and with the sign for 0x20: -8
        // by 2 gives 0x3FFE or -2.
        if (v8 >= 0)
            result = static_cast<s32>(static_cast<u32>(current) << (v8 & 31));
        else if (op == 0x10)
            result = static_cast<s32>(static_cast<u32>(static_cast<u16>(current)) >> ((-v8) & 31));
        else
            result = current >> ((-v8) & 31);
        break;
    case 0x30: result = current & v; break;
    case 0x40: result = current | v; break;
    case 0x50: result = current ^ v; break;
    case 0x60: result = -current; break;
    case 0x90: {
        const u32 r = static_cast<u32>(GetRandom_s32());
        result32 = r;
        // A range of 0 has no modulo; the raw number stands.
        result = static_cast<s32>(v != 0 ? r % static_cast<u32>(v) : r);
        break;
    }
    default: break;
    }
    if (op != TBL && op != 0x90) result32 = static_cast<u32>(result);
    if (d <= 2 || d == 34 || (d >= 3 && d < 32)) {
        Zam_WriteRegDirect(t, d, static_cast<s16>(result));
    } else if (d == 32) {
        // The half-register writes from here down leave register 3 unchanged.
        t->reg[6] = static_cast<s16>((t->reg[6] & 0x00FF) | (result & 0xFF) << 8);
    } else if (d == 33) {
        t->reg[6] = static_cast<s16>((t->reg[6] & 0xFF00) | (result & 0xFF));
    } else if (d >= 40 && d <= 43) {
        const u32 k = 16 + 2 * (d - 40u);
        t->reg[k] = static_cast<s16>(result32);
        t->reg[k + 1] = static_cast<s16>(result32 >> 16);
        return;
    } else if (d == 46) {
        t->reg[13] = static_cast<s16>((t->reg[13] & 0xFF00) | (result & 0xFF));
    } else if (d == 47) {
        t->reg[13] = static_cast<s16>((t->reg[13] & 0x00FF) | (result & 0xFF) << 8);
    } else {
        return;
    }
    if (d == 6 || d == 32 || d == 33) Osc_Clear_Overwrite(t);
    // compute uses register 7 for the pitch, so the change is marked for the next update.
    if (d == 7) t->update |= 0x2;
    if (d == 13 || d == 46 || d == 47) set_group_priorities(t);
}

// ---------------------------------------------------------------- time

s32 Zam_SEQtimeToDSPtime(seqp_* t, s32 ticks, u8 gate) {
    // gate is a percentage. With gate 50, 96 ticks and timebase 48, the second formula gives 120 *
    // 48 / 48 = 120. A zero tempo or timebase gives 0 rather than a division by zero.
    f32 v = static_cast<f32>(gate) * static_cast<f32>(ticks) / 100.0f;
    if (t->time_mode == 1)
        v = t->ticks_per_callback > 0.0f ? v / t->ticks_per_callback : 0.0f;
    else
        v = t->timebase ? 120.0f * v / t->timebase : 0.0f;
    return static_cast<s32>(v);
}

void Zam_WriteTimeParam(seqp_* t, u8 n) {
    const u8 index = __ByteRead(t);
    s32 target;
    switch (n & 0x0C) {
    case 0x00: target = static_cast<s16>(__ExchangeRegisterValue(t, __ByteRead(t))); break;
    case 0x04: target = __ByteRead(t); break;
    case 0x08: target = __ByteRead(t) * 256; break;
    default: target = __WordRead(t); break;
    }
    // -1 means the data gives no length, and the parameter keeps its former one.
    s32 steps = -1;
    switch (n & 0x03) {
    case 1: steps = static_cast<u16>(__ExchangeRegisterValue(t, __ByteRead(t))); break;
    case 2: steps = __ByteRead(t); break;
    case 3: steps = __WordRead(t); break;
    default: break;
    }
    // Checked only after all operands are read, so a bad index still leaves the position at the
    // next command.
    if (index >= SEQ_PARAMS) return;
    MoveParam& p = t->param[index];
    p.target = static_cast<s16>(target) / 32768.0f;
    if (steps >= 0) p.steps = static_cast<f32>(steps);
    // From 0 to a target of 0x4000 (0.5) in 10 steps, step is 0.05. A length of 0 jumps to the
    // target at once.
    if (p.steps > 0.0f) {
        p.step = (p.target - p.current) / p.steps;
    } else {
        p.current = p.target;
        p.step = 0.0f;
        p.steps = 1.0f;
    }
}

void Zam_UpdateTempo(seqp_* t) {
    if (!t->parent) {
        // timebase * tempo / 60 is ticks per second; the rest scales that to 80 samples at
        // ZAC_DAC_RATE. The product is made in 64 bits to avoid overflow.
        t->ticks_per_callback =
            static_cast<f32>(static_cast<s64>(t->timebase) * t->tempo) / ((60.0f * ZAC_DAC_RATE) / 80.0f);
        if (t->ext && (t->ext->flags & 0x40)) t->ticks_per_callback *= t->ext->tempo;
    } else {
        t->ticks_per_callback = t->parent->ticks_per_callback;
        t->timebase = t->parent->timebase;
    }
    // Children copy the parent's result, so they are visited only after it is set.
    for (seqp_* c : t->child) {
        if (c && c->state != 0) Zam_UpdateTempo(c);
    }
}

// ---------------------------------------------------------------- ports and interrupts

s32 Zam_WritePortAppDirect(seqp_* t, u8 port, s16 value) {
    if (!t) return 0;
    // Port numbers wrap at 16, so 17 writes port 1.
    port &= 0x0F;
    t->port[port].value = value;
    t->port[port].import = 1;
    if (port == 0) Zam_SetInterrupt(t, 3);
    if (port == 1) Zam_SetInterrupt(t, 4);
    return 1;
}

void Zam_SetInterrupt(seqp_* t, u8 n) {
    // An interrupt that isn't enabled when raised is dropped, not kept for later.
    if (n < 8 && (t->int_enabled & (1 << n))) t->int_pending = static_cast<u8>(t->int_pending | 1 << n);
}

// Starts at most one handler, the lowest number first: with 3 and 4 ready, 3 runs and 4 stays
// pending. While int_service is set no other can start, which protects the single saved position
// and wait.
void Zam_TryInterrupt(seqp_* t) {
    if (t->int_service) return;
    const u8 ready = t->int_enabled & t->int_pending;
    for (u8 n = 0; n < 8; n++) {
        if (!(ready & (1 << n))) continue;
        t->saved_pos = t->pos;
        t->saved_wait = static_cast<u32>(t->wait);
        t->pos = t->int_entry[n];
        // Clears the wait so the handler isn't held up by the interrupted code's delay.
        t->wait = 0;
        t->int_service = static_cast<u8>(1 << n);
        t->int_pending = static_cast<u8>(t->int_pending & ~(1 << n));
        return;
    }
}

// ---------------------------------------------------------------- registry

void Zam_InitRegistTrack(void) {
    for (TrackListEntry& e : TRACK_LIST) e = {nullptr, 0};
    T_LISTS = 0;
}

void Zam_RegistTrack(seqp_* t, u32 name) {
    // A name already listed keeps its entry, and the new track is not marked as registered.
    for (u32 i = 0; i < T_LISTS; i++) {
        if (TRACK_LIST[i].name == name) return;
    }
    TrackListEntry* e = nullptr;
    // Emptied slots in the middle are searched only once the count has reached 32.
    if (T_LISTS >= 32) {
        for (TrackListEntry& x : TRACK_LIST) {
            if (!x.track) {
                e = &x;
                break;
            }
        }
        if (!e) return;
    } else {
        e = &TRACK_LIST[T_LISTS++];
    }
    e->name = name;
    e->track = t;
    t->registered = 1;
}

void Zam_UnRegistTrack(seqp_* t) {
    if (!t->registered) return;
    // Slots are emptied in place so other entries keep their index; the count then drops past any
    // empty slots at the end.
    for (u32 i = 0; i < T_LISTS; i++) {
        if (TRACK_LIST[i].track == t) TRACK_LIST[i].track = nullptr;
    }
    t->registered = 0;
    while (T_LISTS > 0 && !TRACK_LIST[T_LISTS - 1].track) T_LISTS--;
}

// ---------------------------------------------------------------- ext buffers

void Zam_InitExtBuffer(extbuf_* b) {
    b->first = 0;
    b->use_count = 0;
    // With no flags set, compute ignores the buffer's values, so they need no reset here.
    b->flags = 0;
    b->pending = 0;
}

void Zam_AssignExtBuffer(seqp_* t, extbuf_* b) {
    if (!t || !b) return;
    t->ext = b;
    b->use_count++;
}

void Zam_SetExtFirFilterD(extbuf_* b, const s16* c) {
    if (!b) return;
    b->pending |= 0x80;
    // Without this flag the track updates would not copy the coefficients. c must hold as many
    // values as fir.
    b->flags |= 0x80;
    memcpy(b->fir, c, sizeof b->fir);
}

f32 __PanCalc(f32 own, f32 other, f32 weight, u8 mode) {
    switch (mode) {
    case 0: return own;
    case 1: return other;
    // Own 0.2, other 0.6 and weight 0.25 give 0.15 + 0.15 = 0.3.
    default: return (1.0f - weight) * own + weight * other;
    }
}

// ---------------------------------------------------------------- track oscillators

void Osc_Setup_Vibrato(seqp_* t, s32 slot) {
    if (slot >= 0 && slot < 2) t->osc[slot] = VIBRATO_DEF;
}
void Osc_Setup_Tremolo(seqp_* t, s32 slot) {
    if (slot >= 0 && slot < 2) t->osc[slot] = TREMOLO_DEF;
}

void Osc_Setup_Simple(seqp_* t, u8 kind) {
    switch (kind) {
    case 0: Osc_Setup_Vibrato(t, 1); break;
    case 1: Osc_Setup_Tremolo(t, 0); break;
    case 2: Osc_Setup_Tremolo(t, 1); break;
    default: break;
    }
}

// Zam_UpdateTrack applies an oscillator only when its route is 14, so 15 takes both out of the
// track's own values.
void Osc_Clear_Overwrite(seqp_* t) { t->osc_route[0] = t->osc_route[1] = 15; }

void Osc_Init_Env(seqp_* t) {
    t->osc[0] = ENVELOPE_DEF;
    Osc_Clear_Overwrite(t);
}

void Osc_Setup_SimpleEnv(seqp_* t, u8 kind, u32 offset) {
    if (kind == 0) {
        // Resets the whole oscillator, including its release table, so kind 1 has to come after
        // kind 0.
        t->osc[0] = ENVELOPE_DEF;
        t->osc[0].attack = copy_envelope(t, offset, t->env_copy[0][0]);
    } else if (kind == 1) {
        t->osc[0].release = copy_envelope(t, offset, t->env_copy[0][1]);
    }
}

// v must hold five values. The shared tables are copied into the track first, because the values
// are patched in and other tracks must not see them.
void Osc_Setup_ADSR(seqp_* t, const s16* v) {
    t->osc[0] = ADSR_DEF;
    memcpy(t->adsr_table, ADS_TABLE, sizeof t->adsr_table);
    memcpy(t->adsr_release, REL_TABLE, sizeof t->adsr_release);
    t->osc[0].attack = t->adsr_table;
    t->osc[0].release = t->adsr_release;
    t->adsr_table[1] = v[0];
    t->adsr_table[4] = v[1];
    t->adsr_table[7] = v[2];
    t->adsr_table[8] = v[3];
    t->adsr_release[1] = v[4];
}

// Bit 0x10 picks the slot, 0x80 resets it with the low nibble as mode, 0x40 sets the attack and
// 0x20 the release. For example, 0xD1 resets slot 1 to mode 1 and sets its attack.
void Osc_Setup_Full(seqp_* t, u8 flags, u32 table, u32 release) {
    const s32 slot = (flags >> 4) & 1;
    Osc_* o = &t->osc[slot];
    if (flags & 0x80) {
        *o = ENVELOPE_DEF;
        o->mode = flags & 0x0F;
        if (o->mode == 1) o->offset = 1.0f;
    }
    if (flags & 0x40) o->attack = table ? copy_envelope(t, table, t->env_copy[slot][0]) : nullptr;
    // Offset 0 selects the standard release table, while for the attack it means no table.
    if (flags & 0x20) o->release = release ? copy_envelope(t, release, t->env_copy[slot][1]) : REL_TABLE;
}

void Osc_Update_Param(seqp_* t, s32 index, f32 value) {
    switch (index) {
    case 6: t->osc[0].scale = value; break;
    case 7: t->osc[0].rate = value; break;
    case 8: t->osc[0].offset = value; break;
    case 9: t->osc[1].scale = value; break;
    case 10: t->osc[1].rate = value; break;
    case 11: t->osc[1].offset = value; break;
    default: break;
    }
}

// ---------------------------------------------------------------- update

void Zam_UpdateTrack(seqp_* t, u32 bits) {
    if (t->connect == 4) return;
    zcs_& g = t->group;
    if (bits & 0x20000) bus_bytes(t);
    // Only the root works out the tempo; Zam_UpdateTempo passes it down to the children.
    if ((bits & 0x40) && !t->parent) Zam_UpdateTempo(t);
    Values v = compute(t, true);
    for (s32 i = 0; i < 2; i++) {
        if (t->osc_route[i] != 14) continue;
        // The oscillators scale the values before write_out, so children that mix with this group
        // follow them too.
        const f32 o = Bank_OscToOfs(&t->osc[i], &t->oscbuf[i]);
        switch (t->osc[i].mode) {
        case 0: v.volume *= o; break;
        case 1: v.pitch *= o; break;
        case 2: v.pan *= o; break;
        case 3: v.pan2 *= o; break;
        case 4: v.pan3 *= o; break;
        default: break;
        }
    }
    if (bits & 0xF000) {
        for (s32 i = 0; i < 4; i++) g.iir[i] = to_s16(t->param[12 + i].current);
        g.filter_mode |= 0x20;
    }
    if ((bits & 0x80) && t->ext && (t->ext->flags & 0x80)) {
        memcpy(g.fir, t->ext->fir, sizeof g.fir);
        // Replaces the old FIR mode but keeps the 0x20 that marks the IIR filter.
        g.filter_mode = static_cast<u8>((g.filter_mode & 0x20) | 8);
    }
    if (bits & 0x20) g.dist = static_cast<u16>(to_s16(t->param[5].current));
    write_out(t, v, bits);
}

void Zam_UpdateTrackAll(seqp_* t) {
    if (t->connect == 4) return;
    zcs_& g = t->group;
    set_group_priorities(t);
    g.delay_max = 16;
    bus_bytes(t);
    // Writes volume, pitch and pans whatever has changed, without applying the track oscillators.
    write_out(t, compute(t, false), 0x1 | 0x2 | 0x4 | 0x8 | 0x10);
    if (t->parent && !(t->connect & 1)) {
        if (t->ext && (t->ext->flags & 0x80)) {
            memcpy(g.fir, t->ext->fir, sizeof g.fir);
            // This assignment has to come before the 0x20 is added below, or it would erase it.
            // Both together give 0x28.
            g.filter_mode = 8;
        }
        for (s32 i = 0; i < 4; i++) g.iir[i] = to_s16(t->param[12 + i].current);
        g.filter_mode |= 0x20;
        g.dist = static_cast<u16>(to_s16(t->param[5].current));
    }
}
