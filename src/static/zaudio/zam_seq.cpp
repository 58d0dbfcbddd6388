// The framework sequencer's byte code: one tick of a track reads notes,
// waits, parameter moves, register operations and commands until the track
// has to wait, runs its children, and reports when the track has finished;
// SeqUpdate then pushes the changed values down the track tree.
//
// Sequence data is outside input: jump, call and table targets, interrupt
// entries and data records are checked against the sequence's size, the
// stack never passes its eight levels, and a tick reads a bounded number of
// elements, so no data can hang the audio thread or reach past the data.
#include "zchannel.h"

#include "pc_data_objects.h"
#include "zaudio.h"

#include "sdk/os.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Interprets a track's byte code and advances the tree of tracks by one tick. Zam_SeqmainNote
// handles tempo, interrupts and waits, reads elements until one ends the tick, steps the moving
// parameters and then ticks the children. Commands pass through Cmd_Process, which decodes their
// operands into the global SEQ_ARG and calls the routine from CMDP_LIST, so just one command can
// be in progress at a time. Changes gather as bits in the track's update field, and SeqUpdate, a
// separate pass, applies them from parent to child.
alignas(4) s16 CUTOFF_TO_IIR_TABLE[128][4];
PC_DATA_OBJECT(CUTOFF_TO_IIR_TABLE);
u32 SEQ_ARG[8];
u8 SEQ_CMD = 0;
seqp_* SEQ_P = nullptr;

namespace {
// What an element tells the tick loop: read the next one, end the tick, go back to the interrupt
// and wait checks, or close the track. kError is reported and reading goes on from wherever the
// position then stands.
constexpr s32 kReadOn = 0, kEndTick = 1, kRestart = 2, kFinished = 3, kError = 128;
constexpr s32 kElementsPerTick = 4096;
// Elements the whole tree of one root may read in one tick: a tree of
// nested tracks that never wait (up to the pool's 256) would otherwise cost
// each track its own budget, and the tick would outlive its frame.
constexpr s32 kElementsPerTreeTick = 16384;
s32 tree_elements_left = kElementsPerTreeTick;
// Error reports one tree tick may print: a tree of failing tracks would
// otherwise print one for every element it reads.
constexpr s32 kReportsPerTreeTick = 8;
s32 tree_reports_left = kReportsPerTreeTick;

// Operand lists of 0xC0-0xFF: b byte, w word, t three bytes, r register;
// "*" has its own decoding, "-" none.
const char* const Arglist[64] = {
    "-",     "bt",   "bt", "t",  "*",  "",   "b",   "t",     // C0-C7
    "*",     "w",    "",   "bb", "br", "b",  "b",   "r",     // C8-CF
    "ww",    "br",   "br", "rr", "b",  "b",  "b",   "bt",    // D0-D7
    "wwwww", "b",    "b",  "b",  "w",  "bw", "b",   "bt",    // D8-DF
    "b",     "",     "",   "",   "bw", "",   "",    "w",     // E0-E7
    "",      "",     "t",  "bbbbb", "wwww", "t", "t", "bbb", // E8-EF
    "b",     "b",    "btt", "-", "-",  "-",  "-",   "-",     // F0-F7
    "-",     "*",    "w",  "*",  "",   "w",  "w",   "",      // F8-FF
};

void report_error(void) {
    if (tree_reports_left <= 0) return;
    tree_reports_left--;
    OSReport("\x1b[4%dm", 1);
    OSReport("\xe2\x99\xaaZam/seq :: Sequence Error occerd... I try to continue\n");
    OSReport("\x1b[m");
}

// The cut-off rows: smooth through the three known rows (0, 64 and 127).
void fill_cutoff_table(void) {
    // One value other than 0 means that the table is filled. Cmd_IIRCutOff calls this on each use,
    // so later calls return early.
    for (const auto& row : CUTOFF_TO_IIR_TABLE) {
        for (s16 v : row) {
            if (v != 0) return;
        }
    }
    const f64 known[3][4] = {{3932, 2621, 18021, 14745}, {18463, 1300, 8939, 7314}, {32767, 0, 0, 0}};
    const f64 xs[3] = {0, 64, 127};
    // Each known row is weighted by a product that is 1 at its own index and 0 at the other two,
    // so rows 0, 64 and 127 come out exactly; entry 0 of row 64 is 18463.
    for (s32 i = 0; i < 128; i++) {
        for (s32 k = 0; k < 4; k++) {
            f64 sum = 0.0;
            for (s32 j = 0; j < 3; j++) {
                f64 term = known[j][k];
                for (s32 m = 0; m < 3; m++) {
                    if (m != j) term *= (i - xs[m]) / (xs[j] - xs[m]);
                }
                sum += term;
            }
            s32 v = static_cast<s32>(std::lround(sum));
            if (v > 32767) v = 32767;
            if (v < -32768) v = -32768;
            CUTOFF_TO_IIR_TABLE[i][k] = static_cast<s16>(v);
        }
    }
    OSReport("[ZAQ] cut-off filter table: designed values, not bit-exact\n");
}

bool in_data(const seqp_* t, u32 offset) { return offset < t->size; }

// On an error the position is left alone, so reading continues behind the operands of the failed
// jump.
s32 jump_to(seqp_* t, u32 target) {
    if (!in_data(t, target)) return kError;
    t->pos = target;
    return kReadOn;
}

s32 push_and_jump(seqp_* t, u32 target) {
    if (t->depth >= 8 || !in_data(t, target)) return kError;
    // The position already lies behind the call's operands, so the return resumes at the next
    // element.
    t->stack[t->depth++] = t->pos;
    t->pos = target;
    return kReadOn;
}

s32 conditional(seqp_* t, bool call) {
    // The flag byte says where the target comes from: 0x80 clear, three bytes in the data; 0x80
    // alone, a register; 0x80 and 0x40, a table entry chosen by a register. With 0x20 as well, the
    // table's address is itself in a register.
    const u8 f = __ByteRead(t);
    u32 target;
    if (!(f & 0x80)) {
        target = __24Read(t);
    } else if (!(f & 0x40)) {
        target = __ExchangeRegisterValue(t, __ByteRead(t));
    } else {
        const u32 index = __ExchangeRegisterValue(t, __ByteRead(t));
        const u32 table = (f & 0x20) ? __ExchangeRegisterValue(t, __ByteRead(t)) : __24Read(t);
        // Table entries are three bytes long: table 0x100 with index 4 reads at 0x10C. The sum is
        // made in 64 bits so that a large index cannot wrap around and pass the size test.
        const u64 at = static_cast<u64>(table) + 3ull * index;
        if (at + 3 > t->size) return kError;
        target = __24ReadOfs(t, static_cast<u32>(at));
    }
    // The condition is tested after the operands are read, because the position must move past
    // them even when the jump is not taken.
    if (!__ConditionCheck(t, f)) return kReadOn;
    return call ? push_and_jump(t, target) : jump_to(t, target);
}

bool printable(u8 c) { return c >= 0x20 && c < 0x7F; }

// Debug text from the data: never a format string. The text is parsed,
// arguments substituted, and only printable bytes are shown.
s32 Cmd_Printf(seqp_* t) {
    char text[128];
    char kinds[8];
    u32 markers = 0;
    u32 len = 0;
    for (u32 i = 0; i < 128; i++) {
        u8 c = __ByteRead(t);
        if (c == 0) break;
        if (c == '\\') {
            c = __ByteRead(t);
            if (c == 'n') c = '\r';
        } else if (c == '%') {
            // The letter is looked at without moving on, so a percent sign before another letter
            // stays ordinary text.
            const u8 k = __ByteReadOfs(t, t->pos);
            if (k == 'd' || k == 'x' || k == 's' || k == 'r' || k == 'R') {
                __ByteRead(t);
                // Past four arguments a marker still takes its byte but shows nothing.
                if (markers < 8) kinds[markers] = static_cast<char>(k);
                // Byte 1 holds the place of an argument, since the argument bytes stand behind the
                // text's closing zero and are not known yet.
                if (markers < 4 && len < sizeof text - 1) text[len++] = '\x01';
                markers++;
                continue;
            }
        }
        // A raw 0x01 of the text is shown as any other unprintable byte:
        // inside the text that byte marks an argument's place.
        if (len < sizeof text - 1) text[len++] = c == 1 ? '?' : static_cast<char>(c);
    }
    // A byte is taken for each marker, even past the fourth. Otherwise the leftover arguments
    // would be read as the next elements.
    u8 args[4] = {};
    for (u32 i = 0; i < markers; i++) {
        const u8 b = __ByteRead(t);
        if (i < 4) args[i] = b;
    }
    char out[128];
    u32 o = 0;
    u32 arg = 0;
    auto put = [&](const char* s) {
        while (*s && o < sizeof out - 1) out[o++] = *s++;
    };
    for (u32 i = 0; i < len && o < sizeof out - 1; i++) {
        const u8 c = static_cast<u8>(text[i]);
        if (c != 1) {
            out[o++] = printable(c) || c == '\r' || c == '\n' ? static_cast<char>(c) : '?';
            continue;
        }
        if (arg >= 4) continue;  // never more places than arguments kept
        const u8 b = args[arg];
        char num[32];
        switch (kinds[arg++]) {
        case 'd': snprintf(num, sizeof num, "%u", b); put(num); break;
        case 'x': snprintf(num, sizeof num, "%x", b); put(num); break;
        case 'r': snprintf(num, sizeof num, "%d", Zam_ReadRegDirect(t, b)); put(num); break;
        // Cut to 16 bits so that a register holding -1 prints as ffff and not as ffffffff.
        case 'R': snprintf(num, sizeof num, "%x", static_cast<u16>(Zam_ReadRegDirect(t, b))); put(num); break;
        default:  // 's': a text inside the data
            // The argument is one byte used as an offset, so the text must start within the first
            // 256 bytes of the sequence.
            for (u32 k = b; in_data(t, k) && o < sizeof out - 1; k++) {
                const u8 ch = __ByteReadOfs(t, k);
                if (!ch) break;
                out[o++] = printable(ch) ? static_cast<char>(ch) : '?';
            }
            break;
        }
    }
    out[o] = 0;
    OSReport("%s", out);
    return kReadOn;
}

// Builds the track's ext buffer from a record in the data (big-endian
// fields), instead of clearing and using a record inside the data.
s32 ext_set(seqp_* t, u32 offset) {
    // The record takes 52 bytes. Checking them together before the first read means a record that
    // is cut short changes nothing in the track's buffer.
    constexpr u32 kSize = 4 + 4 + 2 + 2 + 6 * 4 + 16;
    if (static_cast<u64>(offset) + kSize > t->size) return kError;
    extbuf_& e = t->data_ext;
    auto f32_at = [&](u32 at) {
        const u32 v = __LongReadOfs(t, at);
        f32 f;
        // The four bytes are taken as the bit pattern of a float, not converted as a number.
        memcpy(&f, &v, 4);
        return f;
    };
    e.first = __LongReadOfs(t, offset);
    e.use_count = static_cast<s32>(__LongReadOfs(t, offset + 4));
    e.flags = __WordReadOfs(t, offset + 8);
    e.pending = __WordReadOfs(t, offset + 10);
    e.volume = f32_at(offset + 12);
    e.pan2 = f32_at(offset + 16);
    e.pan3 = f32_at(offset + 20);
    e.pitch = f32_at(offset + 24);
    e.pan = f32_at(offset + 28);
    e.tempo = f32_at(offset + 32);
    for (u32 i = 0; i < 8; i++) e.fir[i] = static_cast<s16>(__WordReadOfs(t, offset + 36 + 2 * i));
    Zam_InitExtBuffer(&e);
    Zam_AssignExtBuffer(t, &e);
    return kReadOn;
}

void set_at_once(MoveParam& p, f32 v) {
    p.current = p.target = v;
    p.step = 0.0f;
    // One step of size 0 is left on purpose: step_params skips parameters with no steps, and
    // without it the update bit for the new value would not be set.
    p.steps = 1.0f;
}

// Maps a parameter to its update bit: 5 gives 0x20, 11 gives 0x800, 15 gives 0x8000. Parameters 6
// to 10 have none, as step_params hands them to the oscillators.
u32 param_bit(s32 i) {
    if (i <= 5) return 1u << i;
    if (i == 11) return 0x800;
    if (i >= 12) return 0x1000u << (i - 12);
    return 0;
}

// Moves the parameters one tick on; returns the update bits they set.
u32 step_params(seqp_* t) {
    u32 bits = 0;
    for (s32 i = 0; i < SEQ_PARAMS; i++) {
        MoveParam& p = t->param[i];
        if (p.steps <= 0.0f) continue;
        p.current += p.step;
        p.steps -= 1.0f;
        // The last step sets the target itself, which removes the rounding errors of the repeated
        // additions.
        if (p.steps <= 0.0f) p.current = p.target;
        if (i >= 6 && i <= 10)
            Osc_Update_Param(t, i, p.current);
        else
            bits |= param_bit(i);
    }
    return bits;
}

// A[i] is operand i of the current command. A routine may read just as many as its Arglist entry
// names; the places beyond still hold values of earlier commands.
#define A SEQ_ARG
s32 Cmd_OpenTrack(seqp_* t) {
    if (!in_data(t, A[1])) return kError;
    Zaq_OpenTrack(t, static_cast<u8>(A[0]), A[1]);
    return kReadOn;
}
s32 Cmd_OpenTrackBros(seqp_* t) {
    // 64 is none of the tick loop's codes, so on a root track the command passes without a report
    // and reading goes on.
    if (!t->parent) return 64;
    if (!in_data(t, A[1])) return kError;
    Zaq_OpenTrack(t->parent, static_cast<u8>(A[0]), A[1]);
    return kReadOn;
}
s32 Cmd_Call(seqp_* t) { return push_and_jump(t, A[0]); }
s32 Cmd_CallF(seqp_* t) { return conditional(t, true); }
s32 Cmd_Ret(seqp_* t) {
    if (t->depth == 0) return kError;
    t->pos = t->stack[--t->depth];
    return kReadOn;
}
s32 Cmd_RetF(seqp_* t) { return __ConditionCheck(t, static_cast<u8>(A[0])) ? Cmd_Ret(t) : kReadOn; }
s32 Cmd_Jmp(seqp_* t) { return jump_to(t, A[0]); }
s32 Cmd_JmpF(seqp_* t) { return conditional(t, false); }
// Loops and calls share the eight-level stack, so data has to close a loop before it returns from
// the call around it.
s32 Cmd_LoopS(seqp_* t) {
    if (t->depth >= 8) return kError;
    t->stack[t->depth] = t->pos;
    t->loops[t->depth] = static_cast<s16>(A[0]);
    t->depth++;
    return kReadOn;
}
s32 Cmd_LoopE(seqp_* t) {
    if (t->depth == 0) return kError;
    s16& c = t->loops[t->depth - 1];
    // The count is tested at the end of the body, which therefore runs at least once: a count of 3
    // plays it three times, and 0 has the same effect as 1.
    if (c == 0 || c == 1) {
        t->depth--;
    } else {
        c--;
        t->pos = t->stack[t->depth - 1];
    }
    return kReadOn;
}
// Reading a port clears its import flag, so Cmd_CheckPortImport reports 0 until the flag is set
// again.
s32 Cmd_ReadPort(seqp_* t) {
    Zam_WriteRegDirect(t, A[1], t->port[A[0] & 0xF].value);
    t->port[A[0] & 0xF].import = 0;
    return kReadOn;
}
s32 Cmd_WritePort(seqp_* t) {
    t->port[A[0] & 0xF].value = static_cast<s16>(A[1]);
    t->port[A[0] & 0xF].export_ = 1;
    return kReadOn;
}
// Register 3 takes the answer, as it does for the other query commands, so data can test it in a
// later condition.
s32 Cmd_CheckPortImport(seqp_* t) {
    t->reg[3] = t->port[A[0] & 0xF].import;
    return kReadOn;
}
s32 Cmd_CheckPortExport(seqp_* t) {
    t->reg[3] = t->port[A[0] & 0xF].export_;
    return kReadOn;
}
s32 Cmd_WaitReg(seqp_* t) {
    // The 16-bit cast keeps a negative register value from becoming -1, which the tick loop takes
    // as waiting for the note to stop.
    t->wait = static_cast<u16>(A[0]);
    return t->wait != 0 ? kEndTick : kReadOn;
}
s32 Cmd_ConnectName(seqp_* t) {
    t->connect_name = A[0] << 16 | (A[1] & 0xFFFF);
    return kReadOn;
}
s32 Cmd_ParentWritePort(seqp_* t) {
    Zam_WritePortAppDirect(t->parent, static_cast<u8>(A[0] & 0xF), static_cast<s16>(A[1]));
    return kReadOn;
}
s32 Cmd_ChildWritePort(seqp_* t) {
    // The high four bits choose the child and the low four the port: 0x25 is port 5 of child 2.
    Zam_WritePortAppDirect(t->child[(A[0] >> 4) & 0xF], static_cast<u8>(A[0] & 0xF), static_cast<s16>(A[1]));
    return kReadOn;
}
// Sets the note from which the next glide starts.
s32 Cmd_SetLastNote(seqp_* t) {
    t->last_note = static_cast<u8>(A[0] + t->total_transpose);
    return kReadOn;
}
s32 Cmd_TimeRelate(seqp_* t) {
    t->time_mode = static_cast<u8>(A[0]);
    return kReadOn;
}
s32 Cmd_SimpleOsc(seqp_* t) {
    Osc_Setup_Simple(t, static_cast<u8>(A[0]));
    return kReadOn;
}
s32 Cmd_SimpleEnv(seqp_* t) {
    Osc_Setup_SimpleEnv(t, static_cast<u8>(A[0]), A[1]);
    return kReadOn;
}
s32 Cmd_SimpleADSR(seqp_* t) {
    s16 v[5];
    for (s32 i = 0; i < 5; i++) v[i] = static_cast<s16>(A[i]);
    Osc_Setup_ADSR(t, v);
    return kReadOn;
}
s32 Cmd_Transpose(seqp_* t) {
    t->transpose = static_cast<s8>(A[0]);
    t->total_transpose = static_cast<s8>(A[0] + (t->parent ? t->parent->transpose : 0));
    return kReadOn;
}
s32 Cmd_CloseTrack(seqp_* t) {
    if (A[0] > 15) return kError;
    if (t->child[A[0]]) {
        Zaq_CloseTrack(t->child[A[0]]);
        t->child[A[0]] = nullptr;
    }
    return kReadOn;
}
s32 Cmd_OutSwitch(seqp_* t) {
    if (t->ext) {
        t->ext->flags = static_cast<u16>(A[0]);
        // Setting the pending bits makes the next SeqUpdate apply all values again under the new
        // flags.
        t->ext->pending = 0xFFFF;
    }
    return kReadOn;
}
s32 Cmd_UpdateSync(seqp_* t) {
    Zam_UpdateTrack(t, A[0]);
    return kReadOn;
}
s32 Cmd_BusConnect(seqp_* t) {
    if (A[0] < 6) t->group.bus[A[0]] = static_cast<u16>(A[1]);
    return kReadOn;
}
s32 Cmd_PauseStatus(seqp_* t) {
    t->pause_flags = static_cast<u8>(A[0]);
    return kReadOn;
}
s32 Cmd_SetInterrupt(seqp_* t) {
    // The entry address is tested when it is registered, so a bad one is refused here and the
    // interrupt stays as it was.
    if (A[0] > 7 || !in_data(t, A[1])) return kError;
    t->int_enabled = static_cast<u8>(t->int_enabled | 1 << A[0]);
    t->int_entry[A[0]] = A[1];
    return kReadOn;
}
s32 Cmd_DisInterrupt(seqp_* t) {
    if (A[0] < 8) t->int_enabled = static_cast<u8>(t->int_enabled & ~(1 << A[0]));
    return kReadOn;
}
s32 Cmd_ClrI(seqp_* t) {
    t->int_service = 0;
    return kReadOn;
}
s32 Cmd_SetI(seqp_* t) {
    t->int_service = 1;
    return kReadOn;
}
s32 Cmd_RetI(seqp_* t) {
    t->wait = static_cast<s32>(t->saved_wait);
    t->int_service = 0;
    t->pos = t->saved_pos;
    // The interrupted wait is back in place, so the loop has to pass through the wait check again.
    // Reading on directly would skip the rest of that wait.
    return kRestart;
}
s32 Cmd_IntTimer(seqp_* t) {
    // The number is how often the timer fires; 0 means without end. The tick counts it down and
    // reloads the counter.
    t->timer_repeats = static_cast<u8>(A[0]);
    t->timer_counter = static_cast<s32>(A[1]);
    t->timer_reload = A[1];
    return kReadOn;
}
s32 Cmd_ConnectOpen(seqp_* t) {
    Zam_RegistTrack(t, t->connect_name);
    return kReadOn;
}
s32 Cmd_ConnectClose(seqp_* t) {
    Zam_UnRegistTrack(t);
    return kReadOn;
}
// No application sync callback can be registered in this system.
s32 Cmd_SyncCPU(seqp_* t) {
    t->reg[3] = static_cast<s16>(0xFFFF);
    return kReadOn;
}
s32 Cmd_FlushAll(seqp_* t) {
    // The order matters: stopping moves the playing notes to the release list, and the flush then
    // ends them together with those already there.
    AllStop_1Shot(&t->group);
    FlushRelease_1Shot(&t->group);
    return kReadOn;
}
s32 Cmd_FlushRelease(seqp_* t) {
    FlushRelease_1Shot(&t->group);
    return kReadOn;
}
s32 Cmd_Wait3(seqp_* t) {
    t->wait = static_cast<s32>(A[0]);
    return t->wait != 0 ? kEndTick : kReadOn;
}
s32 Cmd_PanPowSet(seqp_* t) {
    for (s32 i = 0; i < 3; i++) t->reg[8 + i] = static_cast<s16>(A[i]);
    // Scales a percentage to the 16-bit range: 100 becomes 32767 and 50 becomes 16383.
    t->reg[11] = static_cast<s16>(static_cast<s32>(A[3] * 327.67f));
    t->reg[12] = static_cast<s16>(static_cast<s32>(A[4] * 327.67f));
    return kReadOn;
}
s32 Cmd_IIRSet(seqp_* t) {
    // Parameters 12 to 15 are the four filter values, as signed fractions: 0x4000 gives 0.5.
    for (s32 i = 0; i < 4; i++) set_at_once(t->param[12 + i], static_cast<s16>(A[i]) / 32768.0f);
    return kReadOn;
}
s32 Cmd_FIRSet(seqp_* t) {
    if (static_cast<u64>(A[0]) + 16 > t->size) return kError;
    s16 c[8];
    for (u32 i = 0; i < 8; i++) c[i] = static_cast<s16>(__WordReadOfs(t, A[0] + 2 * i));
    Zam_SetExtFirFilterD(t->ext, c);
    return kReadOn;
}
s32 Cmd_EXTSet(seqp_* t) { return ext_set(t, A[0]); }
s32 Cmd_PanSwSet(seqp_* t) {
    static const u8 ext_modes[8] = {0, 0, 0, 1, 1, 2, 2, 0};
    // k = 7 names no parent mode: the track keeps its own value.
    static const u8 parent_modes[8] = {0, 1, 2, 0, 2, 0, 2, 0};
    for (s32 i = 0; i < 3; i++) {
        // The top three bits pick a pair of modes and the low five are the pan mode: 0xA3 has k =
        // 5, giving ext mode 2, parent mode 0 and pan mode 3.
        const u32 k = (A[i] >> 5) & 7;
        t->ext_mode[i] = ext_modes[k];
        t->parent_mode[i] = parent_modes[k];
        t->group.pan_mode[i] = static_cast<u8>(A[i] & 0x1F);
    }
    t->update |= 0x8;
    return kReadOn;
}
s32 Cmd_OscRoute(seqp_* t) {
    // The high four bits choose the oscillator and the low four its route. Route 14 starts the
    // track's own oscillator, whose bits the tick then raises each time; 0x1E does so for
    // oscillator 1.
    const u32 which = (A[0] >> 4) & 0xF;
    if (which < 2) {
        t->osc_route[which] = static_cast<u8>(A[0] & 0xF);
        if ((A[0] & 0xF) == 14) t->oscbuf[which].state = 1;
    }
    return kReadOn;
}
s32 Cmd_IIRCutOff(seqp_* t) {
    if (A[0] > 127) return kReadOn;
    fill_cutoff_table();
    for (s32 i = 0; i < 4; i++) set_at_once(t->param[12 + i], CUTOFF_TO_IIR_TABLE[A[0]][i] / 32767.0f);
    return kReadOn;
}
s32 Cmd_OscFull(seqp_* t) {
    Osc_Setup_Full(t, static_cast<u8>(A[0]), A[1], A[2]);
    return kReadOn;
}
s32 Cmd_CheckWave(seqp_* t) {
    // Register 6 holds bank and program, the operand key and velocity, in reading order. A note
    // word has the bank lowest, hence the swap: 0x0105 and 0x3C64 become 0x643C0501. Register 3 is
    // 0 if the wave exists, else the failing step.
    const u32 v = (A[0] & 0xFFFF) | static_cast<u32>(static_cast<u16>(t->reg[6])) << 16;
    t->reg[3] = static_cast<s16>(One_CheckInstWave(__builtin_bswap32(v)) & 0xFF);
    return kReadOn;
}
s32 Cmd_Nop(seqp_*) { return kReadOn; }
s32 Cmd_Tempo(seqp_* t) {
    t->tempo = static_cast<u16>(A[0]);
    // A child is slowed against its parent by skipping ticks, so it just notes that it has a tempo
    // of its own. A root has no parent to follow and recomputes its timing.
    if (t->parent)
        t->own_tempo = 1;
    else
        Zam_UpdateTempo(t);
    return kReadOn;
}
s32 Cmd_TimeBase(seqp_* t) {
    t->timebase = static_cast<u16>(A[0]);
    if (!t->parent) Zam_UpdateTempo(t);
    return kReadOn;
}
s32 Cmd_Finish(seqp_* t) {
    // The tick returns as soon as it sees kFinished and does not reach its own parameter step, so
    // the last changes are applied here.
    SeqUpdate(t, step_params(t));
    return kFinished;
}
#undef A

typedef s32 (*SeqCommand)(seqp_* track);
// Command routines of 0xC0-0xFF; null for the missing ones. 0xF9 (the
// register note off) is read with the notes.
const SeqCommand CMDP_LIST[64] = {
    nullptr,           Cmd_OpenTrack,       Cmd_OpenTrackBros,  Cmd_Call,          // C0-C3
    Cmd_CallF,         Cmd_Ret,             Cmd_RetF,           Cmd_Jmp,           // C4-C7
    Cmd_JmpF,          Cmd_LoopS,           Cmd_LoopE,          Cmd_ReadPort,      // C8-CB
    Cmd_WritePort,     Cmd_CheckPortImport, Cmd_CheckPortExport, Cmd_WaitReg,      // CC-CF
    Cmd_ConnectName,   Cmd_ParentWritePort, Cmd_ChildWritePort, nullptr,           // D0-D3
    Cmd_SetLastNote,   Cmd_TimeRelate,      Cmd_SimpleOsc,      Cmd_SimpleEnv,     // D4-D7
    Cmd_SimpleADSR,    Cmd_Transpose,       Cmd_CloseTrack,     Cmd_OutSwitch,     // D8-DB
    Cmd_UpdateSync,    Cmd_BusConnect,      Cmd_PauseStatus,    Cmd_SetInterrupt,  // DC-DF
    Cmd_DisInterrupt,  Cmd_ClrI,            Cmd_SetI,           Cmd_RetI,          // E0-E3
    Cmd_IntTimer,      Cmd_ConnectOpen,     Cmd_ConnectClose,   Cmd_SyncCPU,       // E4-E7
    Cmd_FlushAll,      Cmd_FlushRelease,    Cmd_Wait3,          Cmd_PanPowSet,     // E8-EB
    Cmd_IIRSet,        Cmd_FIRSet,          Cmd_EXTSet,         Cmd_PanSwSet,      // EC-EF
    Cmd_OscRoute,      Cmd_IIRCutOff,       Cmd_OscFull,        nullptr,           // F0-F3
    nullptr,           nullptr,             nullptr,            nullptr,           // F4-F7
    nullptr,           nullptr,             Cmd_CheckWave,      Cmd_Printf,        // F8-FB
    Cmd_Nop,           Cmd_Tempo,           Cmd_TimeBase,       Cmd_Finish,        // FC-FF
};

// One note element; returns kEndTick when the tick's reading ends.
s32 read_note(seqp_* t, u8 n) {
    // In the flag byte bit 7 takes the note from a register, bits 5 and 6 are the tie and glide
    // kind, bits 3 and 4 the number of length bytes, and bits 0 to 2 the voice slot.
    const u8 f = __ByteRead(t);
    s32 note = n + t->total_transpose;
    if (f & 0x80) note = static_cast<s32>(__ExchangeRegisterValue(t, static_cast<u8>(note))) + t->total_transpose;
    // A note out of range is remembered but not acted on yet. Its remaining operands are read
    // first, so that the next element starts at the right byte.
    const bool bad = note >= 128 || note < 0;
    if (bad) OSReport("\xe2\x99\xaaZam/Seq :: Error Note %d\n", note);
    const u8 kind = (f >> 5) & 3;
    u32 velocity = __ByteRead(t);
    // Values from 128 up name a register: 130 takes the velocity from register 2. Gate and
    // one-byte length work the same way.
    if (velocity >= 128) velocity = static_cast<u8>(Zam_ReadRegDirect(t, velocity - 128));
    s32 slot = f & 7;
    u32 gate = 100;
    s32 length = 0;
    bool has_length = false;
    // Slot 0 is the voice the track waits for, so it alone carries a gate and a length. Notes on
    // the other slots start and the track reads on at once.
    if (slot == 0) {
        gate = __ByteRead(t);
        if (gate >= 128) gate = static_cast<u8>(Zam_ReadRegDirect(t, gate - 128));
        const u32 bytes = (f >> 3) & 3;
        u32 l = 0;
        for (u32 i = 0; i < bytes; i++) l = l << 8 | __ByteRead(t);
        if (bytes == 1 && l >= 128) l = static_cast<u16>(Zam_ReadRegDirect(t, l - 128));
        length = static_cast<s32>(l);
        has_length = bytes != 0;
    } else if ((f >> 3) & 3) {
        slot = Zam_ReadRegDirect(t, static_cast<u32>(slot - 1));
        if (slot < 0 || slot > 7) return kEndTick;
    }
    if (bad) return kReadOn;
    // A tied note gets gate -1 and stays open, and the next note changes that voice through GateON
    // instead of starting another.
    const bool tied = kind & 1;
    const bool glide = kind & 2;
    s32 dsp = 0;
    if (tied)
        dsp = -1;
    else if (has_length && length != 0)
        dsp = Zam_SEQtimeToDSPtime(t, length, static_cast<u8>(gate));
    // A glide starts on the previous note and then slides to the new one.
    const u8 played = glide ? t->last_note : static_cast<u8>(note);
    // While paused with flag 0x10 no note starts, but the waits below are still set, so the track
    // keeps its time.
    if (!(t->pause_switch && (t->pause_flags & 0x10))) {
        const s32 r = t->tie ? GateON(t, slot, played, static_cast<u8>(velocity), dsp)
                             : NoteON(t, slot, played, static_cast<u8>(velocity), dsp);
        if (r == 0) {
            t->notes[slot] = played;
            t->note_count = 1;
        } else {
            t->note_count = 0;
        }
    }
    t->last_gate = static_cast<u8>(gate);
    t->last_velocity = static_cast<u8>(velocity);
    t->last_length = has_length ? length : -1;
    t->last_kind = kind;
    t->tie = tied ? 1 : 0;
    if (glide) {
        // A tied glide has no gate time to use, so the slide's duration is computed from the
        // length.
        const s32 frames = dsp != -1 ? dsp : Zam_SEQtimeToDSPtime(t, length, t->last_gate);
        SetKeyTarget_1Shot(t->voices[0], static_cast<u8>(note + t->total_transpose), static_cast<u16>(frames));
    }
    t->last_note = static_cast<u8>(note);
    if (slot == 0) {
        // A length of 0 cannot be counted, so the track waits until the voice itself has stopped;
        // the tick tests this with CheckNoteStop.
        t->wait = length != 0 ? length : -1;
        return kEndTick;
    }
    return kReadOn;
}

s32 wait_or_note_off(seqp_* t, u8 b) {
    // The low four bits choose the action: 0 waits for a byte and 8 for a word, 1 to 7 end the
    // note of that slot, and 9 to 15 end slots 1 to 7 with a release that follows.
    const u8 lo = b & 0x0F;
    if (lo == 0 || lo == 8) {
        t->wait = lo == 0 ? __ByteRead(t) : __WordRead(t);
        return t->wait != 0 ? kEndTick : kReadOn;
    }
    if (lo < 8) {
        NoteOFF(t, lo);
        t->notes[lo] = 0xFF;
        return kReadOn;
    }
    const s32 slot = lo - 8;
    u32 r = __ByteRead(t);
    // Larger bytes count in steps of 20 so that one byte can express long releases: 255 gives
    // 3140.
    if (r > 100) r = r * 20 - 1960;
    if (r)
        NoteOFF_R(t, slot, static_cast<u16>(r));
    else
        NoteOFF(t, slot);
    t->notes[slot] = 0xFF;
    return kReadOn;
}

}  // namespace

// ---------------------------------------------------------------- commands

s32 Cmd_Process(seqp_* t, u8 cmd, u16 mask) {
    SEQ_P = t;
    SEQ_CMD = cmd;
    if (cmd < 0xC0) {
        OSReport("Error: NULL Command Pointer (cmd. %x ) \n", cmd);
        return kReadOn;
    }
    const char* list = Arglist[cmd - 0xC0];
    // Conditional calls and jumps and the debug text read their own operands.
    if (list[0] != '*' && list[0] != '-') {
        for (s32 i = 0; list[i] && i < 8; i++) {
            // The mask has two bits per operand, and 3 replaces the listed kind by a register
            // number. The operand is then one byte long whatever the list says.
            const bool reg = ((mask >> (2 * i)) & 3) == 3;
            if (reg || list[i] == 'r') {
                SEQ_ARG[i] = __ExchangeRegisterValue(t, __ByteRead(t));
                continue;
            }
            switch (list[i]) {
            case 'b': SEQ_ARG[i] = __ByteRead(t); break;
            case 'w': SEQ_ARG[i] = __WordRead(t); break;
            default: SEQ_ARG[i] = __24Read(t); break;
            }
        }
    }
    const SeqCommand routine = CMDP_LIST[cmd - 0xC0];
    // The operands have been read by now, so a listed command without a routine, such as 0xD3 with
    // its two registers, leaves the position at the next element.
    if (!routine) {
        OSReport("Error: NULL Command Pointer (cmd. %x ) \n", cmd);
        OSReport("SEQP %p  Access Offset %u\n", static_cast<void*>(t), t->pos);
        return kReadOn;
    }
    return routine(t);
}

// Runs a command with some operands taken from registers, or with the command number itself in a
// register.
s32 RegCmd_Process(seqp_* t, s32 from_register, s32 count) {
    const u8 b = __ByteRead(t);
    const u32 cmd = from_register ? __ExchangeRegisterValue(t, b) : b;
    u16 mask = 0;
    // The byte that marks the operands is present except when the command comes from a register
    // and the count is 0.
    if (!(from_register && count == 0)) {
        const u8 m = __ByteRead(t);
        for (s32 i = 0; i < count && i < 8; i++) {
            // The highest bit stands for the first operand: with a count of 2, 0x40 marks the
            // second one and gives the mask 0xC.
            if (m & (0x80 >> i)) mask = static_cast<u16>(mask | 3 << (2 * i));
        }
    }
    if (cmd < 0xC0 || cmd > 0xFF) {
        OSReport("Error: NULL Command Pointer (cmd. %x ) \n", cmd);
        return kReadOn;
    }
    return Cmd_Process(t, static_cast<u8>(cmd), mask);
}

void SeqUpdate(seqp_* t, u32 bits) {
    // Adds what has gathered since the last pass to the bits from the parent. Children receive the
    // sum, since a change higher up alters their results too.
    bits |= t->update;
    if (t->ext) {
        bits |= t->ext->pending;
        t->ext->pending = 0;
    }
    // Both sources are cleared once taken, so a change is applied a single time.
    t->update = 0;
    if (bits) Zam_UpdateTrack(t, bits);
    for (seqp_* c : t->child) {
        if (c && c->state != 0) SeqUpdate(c, bits);
    }
}

// ---------------------------------------------------------------- one tick

s32 Zam_SeqmainNote(seqp_* t, u8 mute) {
    // A root's tick starts the tree's budget; its tracks share it.
    if (!t->parent) {
        tree_elements_left = kElementsPerTreeTick;
        tree_reports_left = kReportsPerTreeTick;
    }
    if (t->parent && t->own_tempo) {
        // A child at tempo 60 under a parent at 120 gains 0.5 per tick and runs on every second
        // one. The ratio stops at 1, so a child cannot outrun its parent. A skipped tick also
        // skips its own children.
        f32 ratio = t->parent->tempo ? static_cast<f32>(t->tempo) / t->parent->tempo : 1.0f;
        if (ratio > 1.0f) ratio = 1.0f;
        t->tick_acc += ratio;
        if (t->tick_acc < 1.0f) return 0;
        t->tick_acc -= 1.0f;
    }
    if (t->parent) {
        t->mute = mute;
        // Free channels lent to this track go back to the parent one per tick. The channel's group
        // pointer has to change with it, as the end of a note uses that to find its lists.
        if (t->group.count > 0) {
            if (zc_* c = List_GetChannel(&t->group.free_list)) {
                t->group.count--;
                List_AddChannel(&t->parent->group.free_list, c);
                t->parent->group.count++;
                c->group = &t->parent->group;
            }
        }
    }
    // Computed anew on each run, as the parent's value may have changed; the parent sets its own
    // total before its children run.
    t->total_transpose = static_cast<s8>(t->transpose + (t->parent ? t->parent->total_transpose : 0));
    // Interrupt 7 is raised on each tick and 6 when the timer runs out; they take effect for a
    // track that has enabled them.
    Zam_SetInterrupt(t, 7);
    if (t->timer_counter != 0) {
        t->timer_counter--;
        if (t->timer_counter == 0) {
            Zam_SetInterrupt(t, 6);
            if (t->timer_repeats == 0) {
                t->timer_counter = static_cast<s32>(t->timer_reload);
            } else {
                // A repeat number of 2 fires now, reloads, fires once more and stops.
                t->timer_repeats--;
                if (t->timer_repeats > 0) t->timer_counter = static_cast<s32>(t->timer_reload);
            }
        }
    }
    s32 elements = 0;
    bool reading = true;
    while (reading) {
        // Tried before the wait is counted, so an interrupt can break into a wait. Cmd_RetI
        // restores that wait and comes back here.
        Zam_TryInterrupt(t);
        // Pausing stops the reading alone: the parameters below still move and the children still
        // get their ticks.
        if (t->pause_switch && (t->pause_flags & 2)) break;
        t->tick_count++;
        if (t->wait == -1) {
            if (!CheckNoteStop(t, 0)) break;
            t->wait = 0;
        }
        if (t->wait > 0) {
            t->wait--;
            // The tick that brings the wait to 0 also reads on: after a wait of 3 the next element
            // is read on the third tick.
            if (t->wait > 0) break;
            // The note's length is over, so the track lets go of the voice. A tied note is kept,
            // because the next note needs that voice for GateON.
            if (t->last_length > 0 && !t->tie) {
                t->notes[0] = 0xFF;
                t->voices[0] = nullptr;
            }
        }
        bool restart = false;
        while (!restart) {
            // Counts against the track's own limit and the tree's shared one. When either is spent
            // the position is kept, and reading resumes there on the next tick.
            if (++elements > kElementsPerTick || --tree_elements_left < 0) {
                // Data that never waits would hold the audio thread forever.
                if (tree_elements_left == -1 || elements == kElementsPerTick + 1) report_error();
                reading = false;
                break;
            }
            const u8 b = __ByteRead(t);
            s32 r;
            if (b < 0x80) {
                r = read_note(t, b);
            } else if (b < 0x90) {
                r = wait_or_note_off(t, b);
            } else if (b < 0xA0) {
                Zam_WriteTimeParam(t, b & 0x0F);
                r = kReadOn;
            } else if (b < 0xB0) {
                Zam_WriteRegParam(t, b & 0x0F);
                r = kReadOn;
            } else if (b < 0xC0) {
                // Bit 3 says that the command number is in a register, and the low three bits are
                // the number of operands to mark.
                r = RegCmd_Process(t, (b >> 3) & 1, b & 7);
            } else if (b == 0xF9) {
                const u8 x = __ByteRead(t);
                const s32 slot = Zam_ReadRegDirect(t, x & 7);
                if (slot == 0 || slot > 7 || slot < 0) {
                    OSReport("\xe2\x99\xaaZam/main :: r-noteoff error\n");
                    // The release byte is skipped even though nothing is released, else it would
                    // be read as the next element.
                    if (x & 0x80) __ByteRead(t);
                    r = kReadOn;
                } else {
                    // Builds the matching direct element, so both forms share one path: x = 0x83
                    // with 2 in register 3 becomes 0x8A, slot 2 with a release.
                    r = wait_or_note_off(t, static_cast<u8>(((x & 0x80) ? 0x88 : 0x80) + slot));
                }
            } else {
                r = Cmd_Process(t, b, 0);
            }
            if (r == kEndTick) {
                reading = false;
                break;
            }
            if (r == kRestart) restart = true;
            // -1 tells the caller to close the track; the parent does so below and empties the
            // slot.
            if (r == kFinished) return -1;
            if (r == kError) report_error();
        }
    }
    u32 bits = step_params(t);
    static const u32 osc_table[5] = {0x1, 0x2, 0x8, 0x4, 0x10};
    for (s32 i = 0; i < 2; i++) {
        // An oscillator on route 14 changes its output from tick to tick, so the value it drives,
        // chosen by its mode, is marked even when no parameter moved.
        if (t->osc_route[i] == 14 && t->osc[i].mode < 5) bits |= osc_table[t->osc[i].mode];
    }
    // The bits are kept here until SeqUpdate runs, so several ticks may gather before one update.
    t->update |= bits;
    for (s32 i = 0; i < 16; i++) {
        seqp_* c = t->child[i];
        if (!c || c->state == 0) continue;
        // The tree's budget is spent: the rest of it waits for the next tick.
        if (tree_elements_left <= 0) break;
        if (c->parent != t) OSReport("##########Error:: Track %d \xe3\x81\xae\xe5\x85\xb1\xe6\x9c\x89\xe9\x81\x95\xe5\x8f\x8d\xe3\x81\xa7\xe3\x81\x99\n", i);
        // A child is silent if its own bit is set or if this track is muted, so a mute reaches the
        // whole branch.
        const u8 m = static_cast<u8>(((t->child_mute >> i) & 1) | t->mute);
        if (Zam_SeqmainNote(c, m) == -1) {
            Zaq_CloseTrack(c);
            t->child[i] = nullptr;
        }
    }
    return 0;
}
