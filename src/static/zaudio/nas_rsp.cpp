// The command interpreter of the sequence engine: a small mixing machine over
// a 4 KiB work memory of 16-bit samples, and the final resampler that turns
// each update's 200 engine samples into 140 output frames.
//
// Every work-memory access is bounded: a command whose operands reach past the
// 4 KiB touches only the part inside it (reads outside give zeros). Host reads
// of compressed data stay inside the mapped range.
#include "zaudio/nas_synth.h"

#include <cstring>

// Each row holds the four interpolation weights, oldest sample first, for one of 64 positions
// between two samples. A row sums to roughly 32768, so the weighted sum shifted right by 15 keeps
// unity gain. Row 0 leans on the second of the four samples and row 63 on the third, so output
// lags the newest input.
const s16 RES_FILTER[64][4] = {
    {3129, 26285, 3398, -33},   {2873, 26262, 3679, -40},   {2628, 26217, 3971, -48},   {2394, 26150, 4276, -56},
    {2173, 26061, 4592, -65},   {1963, 25950, 4920, -74},   {1764, 25817, 5260, -84},   {1576, 25663, 5611, -95},
    {1399, 25487, 5974, -106},  {1233, 25291, 6347, -118},  {1077, 25075, 6732, -130},  {932, 24838, 7127, -143},
    {796, 24583, 7532, -156},   {671, 24309, 7947, -170},   {554, 24016, 8371, -184},   {446, 23706, 8804, -198},
    {347, 23379, 9246, -212},   {257, 23036, 9696, -226},   {174, 22678, 10153, -240},  {99, 22304, 10618, -254},
    {31, 21917, 11088, -268},   {-30, 21517, 11564, -280},  {-84, 21104, 12045, -293},  {-132, 20679, 12531, -304},
    {-173, 20244, 13020, -314}, {-210, 19799, 13512, -323}, {-241, 19345, 14006, -330}, {-267, 18882, 14501, -336},
    {-289, 18413, 14997, -340}, {-306, 17937, 15493, -341}, {-320, 17456, 15988, -340}, {-330, 16970, 16480, -337},
    // Rows 32-63 are rows 31-0 reversed.
    {-337, 16480, 16970, -330}, {-340, 15988, 17456, -320}, {-341, 15493, 17937, -306}, {-340, 14997, 18413, -289},
    {-336, 14501, 18882, -267}, {-330, 14006, 19345, -241}, {-323, 13512, 19799, -210}, {-314, 13020, 20244, -173},
    {-304, 12531, 20679, -132}, {-293, 12045, 21104, -84},  {-280, 11564, 21517, -30},  {-268, 11088, 21917, 31},
    {-254, 10618, 22304, 99},   {-240, 10153, 22678, 174},  {-226, 9696, 23036, 257},   {-212, 9246, 23379, 347},
    {-198, 8804, 23706, 446},   {-184, 8371, 24016, 554},   {-170, 7947, 24309, 671},   {-156, 7532, 24583, 796},
    {-143, 7127, 24838, 932},   {-130, 6732, 25075, 1077},  {-118, 6347, 25291, 1233},  {-106, 5974, 25487, 1399},
    {-95, 5611, 25663, 1576},   {-84, 5260, 25817, 1764},   {-74, 4920, 25950, 1963},   {-65, 4592, 26061, 2173},
    {-56, 4276, 26150, 2394},   {-48, 3971, 26217, 2628},   {-40, 3679, 26262, 2873},   {-33, 3398, 26285, 3129},
};

namespace {

alignas(16) u8 dmem[NAS_DMEM_BYTES];

// Operands that one command sets for later ones. in and out are work-memory byte addresses and
// count is in bytes; the pointers refer to host memory that is not copied here, so it must stay
// valid while commands use it.
struct Registers {
    u32 in, out, count;
    u8* host_base;
    u32 map_base;
    u32 map_bytes;
    u8* loop_state;
    u16 send, send_step, left_step, right_step;
    u16 vol_left, vol_right;
};
// RspStart does not clear these, so the values also carry over from one list to the next until a
// command or nas_rsp_reset replaces them.
Registers r;

// Kept between lists.
const s16* filter_table = nullptr;
// Samples handled per filter run, set together with filter_table. The table is kept as a host
// pointer, so it must outlive the runs that read it.
s32 filter_count = 0;
s16 adpcm_book[128];
// Bytes loaded into adpcm_book. One predictor takes 32 bytes (16 coefficients), and a trailing
// partial predictor is not counted.
s32 adpcm_book_bytes = 0;
// Left history in the first eight entries, right history in the last eight, as Zac_Resample16
// expects.
s16 final_state[16];
u16 final_phase = 0;
u8 final_reset = 1;
// Position of the next command for RspStart2, advanced past what has already run.
NasCommand* resume_list = nullptr;
s32 resume_count = 0;

s16 clamp16(s64 v) { return static_cast<s16>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// Sample accessors by byte address; outside the work memory reads give 0 and
// writes are dropped.
s16 rd(u32 addr) {
    // Addresses wrap at 16 bits before the bounds test. The sample must fit whole: address 4095
    // reads as 0 because its second byte would lie outside.
    addr &= 0xFFFF;
    if (addr + 2 > NAS_DMEM_BYTES) return 0;
    s16 v;
    std::memcpy(&v, dmem + addr, 2);
    return v;
}
void wr(u32 addr, s16 v) {
    addr &= 0xFFFF;
    if (addr + 2 > NAS_DMEM_BYTES) return;
    std::memcpy(dmem + addr, &v, 2);
}
// The byte count of [addr, addr + bytes) that lies inside the work memory.
s32 fit(u32 addr, s32 bytes) {
    // Expects an address already masked to 16 bits. For example, 200 bytes at address 4000 are cut
    // to 96.
    if (bytes <= 0 || addr >= static_cast<u32>(NAS_DMEM_BYTES)) return 0;
    return bytes < NAS_DMEM_BYTES - static_cast<s32>(addr) ? bytes : NAS_DMEM_BYTES - static_cast<s32>(addr);
}
void move(u32 from, u32 to, s32 bytes) {
    from &= 0xFFFF;
    to &= 0xFFFF;
    if (bytes <= 0) return;
    // The copy is cut to the shorter of what fits at the source and at the destination; memmove is
    // needed because the two ranges may overlap.
    s32 n = fit(from, bytes);
    n = n < fit(to, bytes) ? n : fit(to, bytes);
    if (n > 0) std::memmove(dmem + to, dmem + from, static_cast<size_t>(n));
}

// A byte of the mapped host data at a work-memory address; 0 outside the map.
u8 mapped(u32 addr, u32 k) {
    // The subtraction may wrap when addr is below map_base; the explicit comparison on the next
    // line rejects that case.
    const u32 offset = (addr & 0xFFFF) - r.map_base + k;
    if (!r.host_base || (addr & 0xFFFF) < r.map_base || offset >= r.map_bytes) return 0;
    return r.host_base[offset];
}

u8* host(u64 w1) { return reinterpret_cast<u8*>(static_cast<uintptr_t>(w1)); }

// The decoder state at out: zeroed, from the loop state or from the voice's.
void load_state(u8 flags, u8* state) {
    // The 16 history samples fill the 32 bytes at out, so decoded samples start at out + 32. Init
    // takes priority over loop, and a null source gives zeros.
    if (flags & NAS_A_INIT) {
        for (s32 i = 0; i < 16; i++) wr(r.out + 2 * i, 0);
        return;
    }
    const u8* from = (flags & NAS_A_LOOP) ? r.loop_state : state;
    for (s32 i = 0; i < 16; i++) {
        s16 v = 0;
        if (from) std::memcpy(&v, from + 2 * i, 2);
        wr(r.out + 2 * i, v);
    }
}
// Stores the 16 samples ending at last_end as history for the next call. If nothing was decoded,
// that range is still the history load_state wrote.
void save_state(u32 last_end, u8* state) {
    if (!state) return;
    for (s32 i = 0; i < 16; i++) {
        const s16 v = rd(last_end - 32 + 2 * i);
        std::memcpy(state + 2 * i, &v, 2);
    }
}

// Decodes frames of 16 samples, each a header byte followed by 8 bytes of 4-bit codes or 4 bytes
// of 2-bit codes. The output count rounds up to whole frames: 40 bytes give 2 frames, or 64 bytes
// written after the history.
void adpcm(u8 flags, u8* state) {
    load_state(flags, state);
    const bool two = flags & NAS_A_TWOBIT;
    const s32 frames = static_cast<s32>((r.count + 31) / 32);
    const s32 frame_bytes = two ? 5 : 9;
    // Prediction starts from the last two history samples, so load_state has to run first.
    s32 prev1 = rd(r.out + 30), prev2 = rd(r.out + 28);
    const s32 predictors = adpcm_book_bytes / 32;
    u32 dst = r.out + 32;
    for (s32 f = 0; f < frames; f++) {
        const u32 src = static_cast<u32>(f * frame_bytes);
        const u8 header = mapped(r.in, src);
        const s32 scale = header >> 4, pred = header & 15;
        // A predictor the book does not hold decodes with zero coefficients.
        static const s16 zeros[16] = {};
        const s16* row = pred < predictors ? adpcm_book + 16 * pred : zeros;
        s32 codes[16];
        if (two) {
            // Two-bit two's complement values, indexed by the raw code.
            static const s32 ad2[4] = {0, 1, -2, -1};
            for (s32 b = 0; b < 4; b++) {
                const u8 byte = mapped(r.in, src + 1 + b);
                for (s32 k = 0; k < 4; k++) codes[4 * b + k] = ad2[(byte >> (6 - 2 * k)) & 3];
            }
        } else {
            for (s32 b = 0; b < 8; b++) {
                const u8 byte = mapped(r.in, src + 1 + b);
                const s32 hi = byte >> 4, lo = byte & 15;
                codes[2 * b] = hi >= 8 ? hi - 16 : hi;
                codes[2 * b + 1] = lo >= 8 ? lo - 16 : lo;
            }
        }
        for (s32 half = 0; half < 2; half++) {
            s32 x[8];
            s16 out[8];
            // The shift is done unsigned because a code can be negative.
            for (s32 j = 0; j < 8; j++) x[j] = static_cast<s32>(static_cast<u32>(codes[8 * half + j]) << scale);
            for (s32 j = 0; j < 8; j++) {
                // Coefficients have 11 fractional bits, so the residual is raised by 11 to match.
                // The row's first eight weights apply to prev2, the last eight to prev1.
                s64 acc = (static_cast<s64>(x[j]) << 11) + static_cast<s64>(prev1) * row[8 + j] +
                          static_cast<s64>(prev2) * row[j];
                // Adds the effect of earlier residuals in this half, which reuses the prev1
                // weights by distance. For j = 2 it adds x[0] * row[9] and x[1] * row[8].
                for (s32 k = 0; k < j; k++) acc += static_cast<s64>(x[k]) * row[8 + j - k - 1];
                out[j] = clamp16(acc >> 11);
                wr(dst, out[j]);
                dst += 2;
            }
            // The second half predicts from the clamped output of the first, so the halves must be
            // decoded in order.
            prev1 = out[7];
            prev2 = out[6];
        }
    }
    save_state(dst, state);
}

// Each mapped byte becomes the high byte of a sample, so 0x80 gives -32768. The history layout
// matches adpcm, and count is the output size in bytes.
void pcm8(u8 flags, u8* state) {
    load_state(flags, state);
    const u32 n = r.count / 2;
    u32 dst = r.out + 32;
    for (u32 k = 0; k < n; k++, dst += 2) wr(dst, static_cast<s16>(static_cast<u16>(mapped(r.in, k)) << 8));
    save_state(dst, state);
}

// Changes the rate by pitch / 0x8000 input samples per output: 0x8000 is one to one, 0x4000 uses
// one input for every two outputs. The saved state holds the last four inputs in entries 0 to 3
// and the 15-bit phase in entry 4.
void resample(u8 flags, u16 pitch, u8* state) {
    s16 s[8] = {};
    u32 phase = 0;
    if (!(flags & NAS_A_INIT) && state) {
        std::memcpy(s, state, 16);
        phase = static_cast<u16>(s[4]) & 0x7FFF;
    } else {
        std::memset(s, 0, sizeof s);
    }
    s32 i = 4;
    u32 src = r.in, dst = r.out;
    const u32 outputs = (r.count / 2) & ~1u;
    for (u32 k = 0; k < outputs; k++) {
        const s16* row = RES_FILTER[phase >> 9];
        const s64 y = static_cast<s64>(row[0]) * s[i - 4] + static_cast<s64>(row[1]) * s[i - 3] +
                      static_cast<s64>(row[2]) * s[i - 2] + static_cast<s64>(row[3]) * s[i - 1];
        phase += pitch;
        while (phase > 0x7FFF) {
            // Each input is written twice, four slots apart, so s[i - 4] to s[i - 1] is a
            // contiguous window, oldest first, for i from 4 to 7. This also overwrites the phase
            // loaded in s[4] before the window reaches it.
            s[i] = s[i - 4] = rd(src);
            src += 2;
            i = i == 7 ? 4 : i + 1;
            phase -= 0x8000;
        }
        wr(dst, y > 0x3FFFFFFF ? 0x7FFF : clamp16(y >> 15));
        dst += 2;
    }
    if (!state) return;
    // Slot i lies just past the live window, so the phase can go there without losing history.
    s[i] = static_cast<s16>(phase & 0x7FFF);
    s16 save[8];
    // Rotates the window to the front. With i = 6, s[2] to s[5] land in entries 0 to 3 and the
    // phase from s[6] lands in entry 4, where the next call looks.
    for (s32 k = 0; k < 8; k++) save[k] = s[(i - 4 + k) & 7];
    std::memcpy(state, save, 16);
}

// Runs an eight-tap filter in place over filter_count samples. With no table set the weights are
// zero, so the buffer becomes silent while its input still enters the history.
void filter(u32 buffer, u8 flags, u8* state) {
    s16 st[16] = {};
    if (!(flags & NAS_A_INIT) && state) std::memcpy(st, state, 32);
    s32 c[8] = {};
    if (filter_table)
        for (s32 j = 0; j < 8; j++) c[j] = filter_table[j] >> 3;
    s32 k = 0;
    for (s32 t = 0; t < filter_count; t++) {
        s64 acc = 0;
        // st is a ring whose slot k is the oldest sample and takes c[0]; the newest takes c[7].
        // The current input is stored only after the sum, so it first affects the next output.
        // Since k restarts at 0, history stays in order between calls when filter_count is a
        // multiple of 8.
        for (s32 m = 0; m < 8; m++) acc += static_cast<s64>(st[m]) * c[(m - k + 8) & 7];
        const u32 at = buffer + 2 * static_cast<u32>(t);
        st[k] = rd(at);
        wr(at, clamp16(acc >> 12));
        k = (k + 1) & 7;
    }
    if (state) std::memcpy(state, st, 32);
}

// Adds one mono input to four buses: dry left, dry right, wet left and wet right. Addresses are
// packed as bytes in units of 16, so 0x4D means 0x4D0. Samples go in pairs, so an odd last sample
// is dropped.
void envmixer(u32 w0, u64 w1) {
    const u32 in = ((w0 >> 16) & 0xFF) * 16;
    const u32 n = (w0 >> 8) & 0xFF;
    const u32 flags = w0 & 0x1F;
    const u32 dl = ((w1 >> 24) & 0xFF) * 16, drr = ((w1 >> 16) & 0xFF) * 16;
    const u32 wl = ((w1 >> 8) & 0xFF) * 16, wrr = (w1 & 0xFF) * 16;
    s32 vl = r.vol_left, vr = r.vol_right, s = r.send;
    auto wet = [&](s32 d) {
        const s32 ds = d * s;
        // The shifts add up to 1.375 times d * s / 65536. With d = 16384 and s = 0x8000 this is
        // 8192 + 2048 + 1024 = 11264.
        return (ds >> 16) + (ds >> 18) + (ds >> 19);
    };
    auto add = [](u32 addr, s32 v) { wr(addr, clamp16(static_cast<s64>(rd(addr)) + v)); };
    const u32 pairs = n / 2;
    for (u32 p = 0; p < pairs; p++) {
        const s32 a = rd(in + 4 * p), b = rd(in + 4 * p + 2);
        s32 dl1 = (a * vl) >> 16, dr1 = (a * vr) >> 16, dl2 = (b * vl) >> 16, dr2 = (b * vr) >> 16;
        // Inversion comes before the wet sends, so they carry the same sign as the dry signal.
        if (flags & 2) dl1 = -dl1, dl2 = -dl2;
        if (flags & 1) dr1 = -dr1, dr2 = -dr2;
        const u32 o = 4 * p;
        add(dl + o, dl1);
        add(dl + o + 2, dl2);
        add(drr + o, dr1);
        add(drr + o + 2, dr2);
        add(wl + o, wet(dl1));
        add(wl + o + 2, wet(dl2));
        add(wrr + o, wet(dr1));
        add(wrr + o + 2, wet(dr2));
        // Volumes and send step once per eight samples. The 16-bit wrap makes a step of 0xFFF0 act
        // as minus 16. The ramp lives in locals, so the registers keep their starting values for
        // the next envmixer command.
        if ((p & 3) == 3) {
            vl = static_cast<u16>(vl + r.left_step);
            vr = static_cast<u16>(vr + r.right_step);
            s = static_cast<u16>(s + r.send_step);
        }
    }
}

// Handles units of eight samples. The gain is signed with 15 fractional bits: 0x4000 adds half of
// the input, and a negative gain subtracts it.
void mix(u32 units, s16 gain, u32 in, u32 out) {
    for (u32 j = 0; j < 8 * units; j++) {
        const s32 v = (static_cast<s32>(rd(in + 2 * j)) * gain) >> 15;
        wr(out + 2 * j, clamp16(static_cast<s64>(rd(out + 2 * j)) + v));
    }
}

}  // namespace

s16* nas_dmem(void) { return reinterpret_cast<s16*>(dmem); }

// Also drops the remembered host pointers, and sets final_reset so that the next final resample
// starts from silent history.
void nas_rsp_reset(void) {
    std::memset(dmem, 0, sizeof dmem);
    r = Registers{};
    filter_table = nullptr;
    filter_count = 0;
    std::memset(adpcm_book, 0, sizeof adpcm_book);
    adpcm_book_bytes = 0;
    std::memset(final_state, 0, sizeof final_state);
    final_phase = 0;
    final_reset = 1;
    resume_list = nullptr;
    resume_count = 0;
}

// Converts separate left and right inputs to interleaved output, both channels sharing one 16-bit
// phase. Bit 0 of flags clears the history and ignores the stored phase; otherwise state and
// phase_io must come from the previous call, or clicks appear at the join.
void Zac_Resample16(const s16* left, const s16* right, s16* out, s32 in_count, s32 out_count, s16* state, u16* phase_io,
                    s32 flags) {
    if (out_count <= 0) return;
    u32 step = static_cast<u32>((static_cast<u64>(in_count) << 16) / static_cast<u32>(out_count));
    u32 phase = 0;
    if (flags & 1) {
        std::memset(state, 0, 16 * sizeof(s16));
    } else {
        phase = *phase_io;
    }
    // Counts the whole inputs used by all outputs at a given step. For 200 in and 140 out the
    // division gives 93622, which from phase 0 uses only 199 inputs; raising it to 93623 uses 200
    // and leaves a phase of 20. Without this correction, input samples would be skipped between
    // updates.
    auto consumed = [&](u32 st) { return (static_cast<u64>(st) * static_cast<u32>(out_count) + phase) >> 16; };
    while (consumed(step) < static_cast<u64>(in_count)) step++;
    while (consumed(step) > static_cast<u64>(in_count) + 1) step--;
    s16* L = state;
    s16* R = state + 8;
    s32 i = 4, next = 0;
    for (s32 k = 0; k < out_count; k++) {
        const s16* row = RES_FILTER[phase >> 10];
        const s64 l = static_cast<s64>(row[0]) * L[i - 4] + static_cast<s64>(row[1]) * L[i - 3] +
                      static_cast<s64>(row[2]) * L[i - 2] + static_cast<s64>(row[3]) * L[i - 1];
        const s64 rr = static_cast<s64>(row[0]) * R[i - 4] + static_cast<s64>(row[1]) * R[i - 3] +
                       static_cast<s64>(row[2]) * R[i - 2] + static_cast<s64>(row[3]) * R[i - 1];
        out[2 * k] = l >= 0x40000000 ? 0x7FFF : clamp16(l >> 15);
        out[2 * k + 1] = rr >= 0x40000000 ? 0x7FFF : clamp16(rr >> 15);
        phase += step;
        while (phase > 0xFFFF) {
            // The same doubled ring as in resample, one per channel.
            L[i] = L[i - 4] = left[next];
            R[i] = R[i - 4] = right[next];
            next++;
            i = i == 7 ? 4 : i + 1;
            phase -= 0x10000;
        }
    }
    *phase_io = static_cast<u16>(phase);
    // The next call starts with i = 4, so the current window has to return to slots 0 to 3.
    s16 l4[4], r4[4];
    for (s32 k = 0; k < 4; k++) l4[k] = L[i - 4 + k], r4[k] = R[i - 4 + k];
    for (s32 k = 0; k < 4; k++) L[k] = l4[k], R[k] = r4[k];
}

// Runs commands in order until an end command or count is reached, and returns how many were
// consumed, the end command included. The top byte of w0 selects the operation; w1 holds either a
// host pointer or two 16-bit operands.
s32 RspStart(NasCommand* list, s32 count) {
    for (s32 e = 0; e < count; e++) {
        const u32 w0 = list[e].w0;
        const u64 w1 = list[e].w1;
        const u8 op = static_cast<u8>(w0 >> 24);
        const u8 hi = static_cast<u8>(w0 >> 16);
        const u32 lo = w0 & 0xFFFF;
        const u32 w1h = static_cast<u32>(w1 >> 16) & 0xFFFF, w1l = static_cast<u32>(w1) & 0xFFFF;
        switch (op) {
        case NAS_OP_ADPCM: adpcm(hi, host(w1)); break;
        case NAS_OP_CLEARBUFF: {
            const s32 n = fit(lo, static_cast<s32>(w1l));
            if (n > 0) std::memset(dmem + lo, 0, static_cast<size_t>(n));
            break;
        }
        case NAS_OP_MIX4:
        case NAS_OP_MIX: mix(hi, static_cast<s16>(lo), w1h, w1l); break;
        case NAS_OP_RESAMPLE: resample(hi, static_cast<u16>(lo), host(w1)); break;
        case NAS_OP_RESAMPLE_HOLD: {
            // Picks the nearest earlier input without interpolating, from a phase with 15
            // fractional bits. A step of 0x4000 from phase 0 reads inputs 0, 0, 1, 1.
            u32 phase = w1l;
            const u32 n = r.count / 2;
            for (u32 j = 0; j < n; j++, phase += lo) wr(r.out + 2 * j, rd(r.in + 2 * (phase >> 15)));
            break;
        }
        case NAS_OP_FILTER:
            // Bit 1 selects setup, where the low half of w0 is a byte length: 0x140 gives 160
            // samples. Without it the filter runs with the count and table set earlier.
            if (hi & 2) {
                filter_count = static_cast<s32>((w0 >> 1) & 0x7FFF);
                filter_table = reinterpret_cast<const s16*>(host(w1));
            } else {
                filter(lo, hi, host(w1));
            }
            break;
        case NAS_OP_SETBUFF:
            r.in = lo;
            r.out = w1h;
            r.count = w1l;
            break;
        case NAS_OP_COPY128: move(lo, w1h, 128 * hi); break;
        case NAS_OP_DMEMMOVE: move(lo, w1h, static_cast<s32>(w1l)); break;
        case NAS_OP_LOADADPCM: {
            // The book buffer holds 8 predictors; a longer book is cut.
            const s32 n = lo < sizeof adpcm_book ? static_cast<s32>(lo) : static_cast<s32>(sizeof adpcm_book);
            if (host(w1)) std::memcpy(adpcm_book, host(w1), static_cast<size_t>(n));
            adpcm_book_bytes = n;
            break;
        }
        case NAS_OP_FINAL: {
            s16 left[209], right[209], out[2 * (ZAC_FRAMESAMPLES / 4)];
            // The length comes in units of eight samples, so 25 stands for 200.
            const s32 n = 8 * hi;
            // One input past the update is read when the step rounds up.
            for (s32 k = 0; k <= n && k < 209; k++) left[k] = rd(w1h + 2 * k), right[k] = rd(w1l + 2 * k);
            for (s32 k = n + 1; k < 209; k++) left[k] = right[k] = 0;
            Zac_Resample16(left, right, out, n > 208 ? 208 : n, ZAC_FRAMESAMPLES / 4, final_state, &final_phase,
                           final_reset);
            final_reset = 0;
            for (s32 k = 0; k < 2 * (ZAC_FRAMESAMPLES / 4); k++) wr(lo + 2 * k, out[k]);
            break;
        }
        case NAS_OP_SETLOOP: r.loop_state = host(w1); break;
        case NAS_OP_COPYN:
            // Blocks are copied one after another, so a later one can read what an earlier one
            // wrote. A destination one block past the source therefore repeats the first block,
            // which a single move would not do.
            for (u32 b = 0; b < hi; b++) move(lo + b * w1l, w1h + b * w1l, static_cast<s32>(w1l));
            break;
        case NAS_OP_HALFCUT:
            // Keeps every second sample; lo counts the samples written. Ascending order also works
            // in place, since writes stay behind the reads still to come.
            for (u32 j = 0; j < lo; j++) wr(w1l + 2 * j, rd(w1h + 4 * j));
            break;
        case NAS_OP_ENVPARAM:
            r.send = static_cast<u16>(hi * 256);
            r.send_step = static_cast<u16>(lo);
            r.left_step = static_cast<u16>(w1h);
            r.right_step = static_cast<u16>(w1l);
            break;
        case NAS_OP_ENVMIXER: envmixer(w0, w1); break;
        case NAS_OP_LOADBUFF: {
            const s32 n = fit(lo, 16 * hi);
            if (n > 0 && host(w1)) std::memcpy(dmem + lo, host(w1), static_cast<size_t>(n));
            break;
        }
        case NAS_OP_SAVEBUFF: {
            const s32 n = fit(lo, 16 * hi);
            if (n > 0 && host(w1)) std::memcpy(host(w1), dmem + lo, static_cast<size_t>(n));
            break;
        }
        case NAS_OP_ENVPARAM2:
            r.vol_left = static_cast<u16>(w1h);
            r.vol_right = static_cast<u16>(w1l);
            break;
        case NAS_OP_PCM8: pcm8(hi, host(w1)); break;
        case NAS_OP_HOSTMAP:
            // Only records a window of 16 * hi bytes at work address lo. The adpcm and pcm8
            // commands later read the host bytes through it, so this must precede them.
            r.map_base = lo;
            r.map_bytes = 16u * hi;
            r.host_base = host(w1);
            break;
        case NAS_OP_END: return e + 1;
        default: break;  // no effect
        }
    }
    return count;
}

// Runs a list in sections divided by end commands. Passing 0 for resume starts a new list; other
// values continue after the last section, and 0 is returned once nothing is left. The list is not
// copied and must stay valid between calls.
s32 RspStart2(NasCommand* list, s32 count, s32 resume) {
    if (resume == 0) {
        resume_list = list;
        resume_count = count;
    }
    if (resume_count <= 0 || !resume_list) return 0;
    const s32 done = RspStart(resume_list, resume_count);
    // With 10 commands and an end at index 3, the first call returns 4 and leaves 6 for the next.
    resume_count -= done;
    resume_list += done;
    return done;
}
