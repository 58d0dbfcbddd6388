// Delay lines: set-up, parameters, ring sections and the command-list steps
// that load, feed back, cross-feed, send, filter and save a line each update.
#include "zaudio/nas_delay.h"

#include <cstring>

// Keeps up to four stereo rings of past sound and builds the commands that play them back and
// refill them. Creation sizes a line and takes its rings from the engine's heaps. For each update,
// Nas_CpuFX first works out which ring samples are due and stores them as a section.
// nas_delay_head then loads that section onto the wet bus, and nas_delay_tail writes the bus back
// to the ring. The section is found through the line's current half, so nas_delay_frame_end may
// flip it only after the frame's updates are built.
const NasDelayLineSetting NA_HALL_DELAY = {1, 32, 17664, 20, 4352, 32767, 0, 0, -1, 0, 0, 0};

// Lines are addressed by index throughout, also as send targets. Entries from NA_DELAY_COUNT on
// stay zeroed after creation, and the update steps reject them as send targets.
NasDelayLine NA_DELAY[NAS_DELAY_LINES];
s32 NA_DELAY_COUNT = 0;

namespace {

// Offsets in the command list's work memory. Each side has 0x1A0 bytes, room for 208 samples, and
// the right area follows its left one directly (0xC40 + 0x1A0 = 0xDE0), so a single 0x340-byte
// operation covers both sides.
constexpr s32 WET_LEFT = 0xC40;
constexpr s32 WET_RIGHT = 0xDE0;
constexpr s32 MAIN_LEFT = 0x900;
constexpr s32 AUX_LEFT = 0x3A0;
constexpr s32 AUX_RIGHT = 0x540;
constexpr s32 TEMP = 0x6E0;
constexpr s32 SIDE = 0x1A0;  // distance from a left area to its right one

// Falls back to the misc heap both when there is no second heap and when that heap has no room.
// The result can still be null, which the caller must check.
void* heap_block(u32 size) {
    // The second heap is used when it exists (it is not set up by default).
    void* p = AM.second_heap.base ? Nas_2ndHeapAlloc_CL(&AM.second_heap, static_cast<s32>(size)) : nullptr;
    return p ? p : Nas_HeapAlloc_CL(&AM.misc_heap, static_cast<s32>(size));
}

// Turns a window in units of 64 samples into the ring length at the line's own rate: 32 units give
// 2048 samples at rate 1 and 1024 at a downsample of 2. It reads d->downsample and d->effect_on,
// so both must be set before the call.
void set_window(NasDelayLine* d, s32 v, s32 create) {
    if (v < 4) v = 4;
    s32 window = v * 64;
    if (window < 256) window = 256;
    const s32 ds = d->downsample ? d->downsample : 1;
    window /= ds;
    if (!create) {
        // The rings never grow past the size they were made for.
        if (d->max_window < v / ds) return;
        // A shorter ring can leave the old position past its end. fill_section needs a start
        // inside the ring, so both positions go back to 0.
        if (window <= d->position || window <= d->position2) d->position = d->position2 = 0;
    }
    d->ring_length = static_cast<u16>(window);
    if (d->downsample != 1 || d->effect_on) {
        // 0x8000 stands for one ring sample per bus sample. A downsample of 2 gives 0x4000, so
        // reading advances half a ring sample for each bus sample.
        d->resample_pitch = static_cast<u16>(0x8000 / ds);
        if (__Nas_GetCompressBuffer(d) != 0) d->downsample = 1;
    }
}

// The coefficient block outlives a switch-off: cutoff 0 clears only the active pointer, and a
// later non-zero cutoff reuses the block instead of taking more heap. On creation the old pointers
// are dropped, because the blocks are then allocated anew.
void set_filter(NasDelayLine* d, s32 right, s32 cutoff, s32 create) {
    s16*& filter = right ? d->filter_right : d->filter_left;
    s16*& coef = right ? d->coef_right : d->coef_left;
    u8*& state = right ? d->fstate_right : d->fstate_left;
    if (cutoff == 0) {
        filter = nullptr;
        if (create) coef = nullptr;
        return;
    }
    if (create || !coef) {
        state = static_cast<u8*>(Nas_HeapAlloc_CL(&AM.misc_heap, 64));
        coef = static_cast<s16*>(Nas_HeapAlloc_CL(&AM.misc_heap, 16));
        if (!state || !coef) {
            coef = nullptr;
            filter = nullptr;
            return;
        }
    }
    // The active pointer is what nas_delay_tail tests, so setting it turns the filter on.
    filter = coef;
    Nas_SetLPFilter(coef, cutoff);
}

}  // namespace

s32 __Nas_GetCompressBuffer(NasDelayLine* d) {
    // Buffers already present are kept, so repeated parameter changes take no further heap.
    if (d->states[0] && d->states[3]) return 0;
    s32 result = 0;
    for (u8*& s : d->states) {
        s = static_cast<u8*>(Nas_HeapAlloc_CL(&AM.misc_heap, 32));
        result = s ? 0 : -1;
    }
    return result;
}

// Applies a whole setting. With create set it also allocates the rings and restarts the line;
// without it, the existing rings are reused, and a window larger than the one they were made for
// is refused before anything changes.
void Nas_SetDelayLine(s32 index, const NasDelayLineSetting* s, s32 create) {
    if (index < 0 || index >= NAS_DELAY_LINES || !s) return;
    NasDelayLine* d = &NA_DELAY[index];
    const s32 ds = s->downsample ? s->downsample : 1;
    if (create) {
        d->max_window = static_cast<u8>(s->window / ds);
        // Cleared before set_window runs, so that __Nas_GetCompressBuffer allocates new state
        // buffers rather than keeping the old pointers.
        d->states[0] = d->states[1] = d->states[2] = d->states[3] = nullptr;
    } else if (d->max_window < s->window / ds) {
        return;
    }
    d->downsample = static_cast<u8>(ds);
    d->effect_on = 0;
    d->effect_extra = 0;
    d->read_phase = d->write_phase = 0;
    // Must come before the ring allocation and the wave record below, since both take their size
    // from ring_length.
    set_window(d, s->window, create);
    d->decay = s->decay;
    d->volume = s->volume;
    d->tap_offset = static_cast<u16>(s->tap_offset * 64);
    d->tap_volume = s->tap_volume;
    d->leak_right_to_left = s->leak_right_to_left;
    d->leak_left_to_right = s->leak_left_to_right;
    d->send_target = s->send_target;
    d->send_volume = s->send_volume;
    d->enabled = 8;
    if (create) {
        // Whole 16-byte blocks, so that an unaligned save at the ring's end
        // reads and rewrites only the ring's own bytes.
        const u32 bytes = (static_cast<u32>(d->ring_length) * 2 + 15) & ~15u;
        d->left = static_cast<s16*>(heap_block(bytes));
        d->right = static_cast<s16*>(heap_block(bytes));
        if (!d->left || !d->right) {
            // Without its rings a line stays off.
            d->enabled = 0;
            d->left = d->right = nullptr;
        }
        // Makes the first resample and filter commands start without earlier state. save_main
        // clears it once the line has been written.
        d->resample_init = 1;
        d->position = d->position2 = 0;
        d->half = 0;
        d->frame_counter = 2;
    }
    d->own_loop[0] = 0;
    d->own_loop[1] = d->ring_length;
    d->own_loop[2] = 1;
    d->own_loop[3] = 0;
    // Describes the left ring as a wave record: the size goes in the low 24 bits and codec 4 in
    // bits 28 to 30. For 2048 samples the word is 0x40001000.
    d->own_info.word = (4u << 28) | (static_cast<u32>(d->ring_length) * 2 & 0xFFFFFF);
    d->own_info.data = reinterpret_cast<u8*>(d->left);
    d->own_info.loop = d->own_loop;
    d->own_info.book = nullptr;
    d->own_sound.wave = &d->own_info;
    d->own_sound.tuning = 1.0f;
    set_filter(d, 0, s->cutoff_left, create);
    set_filter(d, 1, s->cutoff_right, create);
}

// Changes one value of a running line. The volume and leak cases simply store it, while window,
// filter and effect changes go through helpers that may allocate memory or refuse the change.
void Nas_SetDelayLineParam(s32 line, s32 parameter, s32 value, s32 create) {
    if (line < 0 || line >= NAS_DELAY_LINES) return;
    NasDelayLine* d = &NA_DELAY[line];
    switch (parameter) {
    case 0:
        // A port word cannot carry a host address: 0 names the spec's own
        // setting, anything else is ignored.
        if (value == 0) Nas_SetDelayLine(line, &NA_HALL_DELAY, 0);
        break;
    case 1: set_window(d, value, create); break;
    case 2: d->decay = static_cast<u16>(value); break;
    case 3: d->tap_volume = static_cast<u16>(value); break;
    case 4: d->volume = static_cast<u16>(value); break;
    case 5: d->leak_right_to_left = static_cast<u16>(value); break;
    case 6: d->leak_left_to_right = static_cast<u16>(value); break;
    case 7: set_filter(d, 0, value, create); break;
    case 8: set_filter(d, 1, value, create); break;
    case 9:
        d->effect_extra = static_cast<s8>(value);
        d->effect_on = value != 0;
        // The effect needs the resampler states. When they cannot be allocated it is switched off
        // again, which leaves the line copying its ring directly at rate 1.
        if (__Nas_GetCompressBuffer(d) != 0) d->effect_on = 0, d->effect_extra = 0;
        break;
    default: break;
    }
}

void nas_delay_create_all(void) {
    // All entries are reset, not just those in use, so no pointer from an earlier configuration
    // survives.
    for (NasDelayLine& d : NA_DELAY) d = NasDelayLine{};
    const NasSpec& spec = NA_SPEC_CONFIG[0];
    NA_DELAY_COUNT = spec.delay_lines < NAS_DELAY_LINES ? spec.delay_lines : NAS_DELAY_LINES;
    const NasDelayLineSetting* settings = static_cast<const NasDelayLineSetting*>(spec.delay_settings);
    if (!settings) settings = &NA_HALL_DELAY;
    // With no settings table, each line gets the same hall setting, hence the fixed index 0.
    for (s32 i = 0; i < NA_DELAY_COUNT; i++) Nas_SetDelayLine(i, &settings[spec.delay_settings ? i : 0], 1);
}

// ---------------------------------------------------------------- ring sections

namespace {

// Splits a run of samples at the ring's end. Positions and counts are in samples, but before and
// after are in bytes. With len 2048, pos 2000 and cnt 100, end is 52: 96 bytes lie before the
// wrap, 104 after it, and the next position is 52. A run that ends exactly at the ring's end has
// after 0 and next 0. It needs pos < len and cnt <= len.
void fill_section(NasRingSection* sec, s32 pos, s32 cnt, s32 len, s32 n, s32* next) {
    sec->start = pos;
    sec->count = cnt;
    sec->per_update = n;
    const s32 end = pos + cnt - len;
    if (end < 0) {
        sec->before = 2 * cnt;
        sec->after = 0;
        *next = pos + cnt;
    } else {
        sec->before = 2 * (cnt - end);
        sec->after = 2 * end;
        *next = end;
    }
}

// Finds a pitch at which a output samples consume exactly want input samples, counting the
// fraction left from the previous update. For a = 160, want = 161 and phase 0, the first guess
// 32972 yields only 160; 32973 yields 161 and leaves a phase of 64. Without the exact count the
// resampler would drift away from the ring sections.
u16 tune_pitch(u16 pitch, s32 a, s32 want, u16* phase) {
    u32 acc = 0;
    for (s32 pass = 0; pass < 10; pass++) {
        acc = static_cast<u32>(pitch) * static_cast<u32>(a) * 2 + *phase;
        const s32 got = static_cast<s32>(acc >> 16);
        if (got == want) break;
        if (pass == 9) {
            // After nine single steps the search gives up and solves the same equation for the
            // pitch directly.
            pitch = static_cast<u16>((static_cast<s64>(want) * 65536 - *phase) / (a * 2));
            acc = static_cast<u32>(pitch) * static_cast<u32>(a) * 2 + *phase;
            break;
        }
        pitch = static_cast<u16>(got > want ? pitch - 1 : pitch + 1);
    }
    *phase = static_cast<u16>(acc);
    return pitch;
}

}  // namespace

// Plans one update for line k: which ring samples it covers and, with the effect on, the pitches
// to read and write them. It must run before the head and tail steps of that update, which only
// look the section up, and it advances the line's position.
void Nas_CpuFX(s32 n, s32 update, s32 k) {
    if (k < 0 || k >= NA_DELAY_COUNT || update < 0 || update >= 5) return;
    NasDelayLine* d = &NA_DELAY[k];
    if (!d->left || d->ring_length == 0) return;
    const s32 ds = d->downsample ? d->downsample : 1;
    s32 cnt = n / ds;
    NasRingSection* sec = &d->sections[d->half][update];
    if (d->effect_on && ds == 1 && d->states[0]) {
        // The ring moves by a few samples more or less than the bus does, which shifts the pitch
        // of the echo. At least one sample must remain, as cnt is a divisor below.
        cnt += d->effect_extra;
        if (cnt < 1) cnt = 1;
        sec->adjusted = cnt;
        sec->read_pitch = tune_pitch(static_cast<u16>((cnt << 15) / n), n, cnt, &d->read_phase);
        // The reverse ratio: n bus samples are squeezed or stretched back into cnt ring samples.
        // It has its own phase because the two streams leave different fractions.
        sec->write_pitch = tune_pitch(static_cast<u16>((n << 15) / cnt), cnt, n, &d->write_phase);
    }
    const s32 len = d->ring_length;
    // fill_section can wrap only once, so a section may not be longer than the ring.
    if (cnt > len) cnt = len;
    const s32 old = d->position;
    fill_section(sec, old, cnt, len, n, &d->position);
    if (d->tap_offset) {
        // The main position holds the oldest sound, so an offset ahead of it is more recent. In a
        // ring of 2048 with an offset of 512, the second tap reads what was written 1536 samples
        // ago.
        s32 pos2 = old + d->tap_offset;
        while (pos2 >= len) pos2 -= len;
        // Only the main tap moves the line's position; the second tap is placed relative to it
        // each time.
        s32 ignored = 0;
        fill_section(&d->tap_sections[d->half][update], pos2, n / ds > len ? len : n / ds, len, n, &ignored);
    }
}

void nas_delay_frame_end(void) {
    for (s32 k = 0; k < NA_DELAY_COUNT; k++) {
        NasDelayLine& d = NA_DELAY[k];
        if (d.frame_counter) d.frame_counter--;
        // The next frame fills the other set of sections, so those of the frame just built stay
        // unchanged for one more frame.
        d.half ^= 1;
    }
}

// ---------------------------------------------------------------- command-list steps

NasCommand* Nas_SaveBufferAuto(NasCommand* p, s32 dmem, s32 bytes, void* host) {
    // Saves to a host range that need not start or end on a 16-byte boundary. The partial blocks
    // at both ends are loaded first and merged with the data, so neighbouring bytes are written
    // back with the values they had. Work memory from 0x380 up is overwritten on the way.
    uintptr_t h = reinterpret_cast<uintptr_t>(host);
    // The end is handled first. For an address ending in 6 and 100 bytes, g is 10, so the last 6
    // bytes of the block are appended and the length becomes 106.
    const s32 g = static_cast<s32>((h + bytes) & 15);
    if (g) {
        p = Nas_LoadBuffer2(p, 0x380, 16, reinterpret_cast<void*>(h + bytes - g));
        p = Nas_DMEMMove(p, dmem, 0x390, bytes);
        p = Nas_DMEMMove(p, 0x380 + g, 0x390 + bytes, 16 - g);
        dmem = 0x390;
        bytes = bytes - g + 16;
    }
    // The start is handled next, reusing the block at 0x380. In the same example r is 6, so the
    // save begins 6 bytes earlier and covers 112 bytes, seven whole blocks.
    const s32 r = static_cast<s32>(h & 15);
    if (r) {
        p = Nas_LoadBuffer2(p, 0x380, 16, reinterpret_cast<void*>(h - r));
        p = Nas_DMEMMove(p, dmem, 0x380 + r, bytes);
        dmem = 0x380;
        bytes += r;
    }
    return Nas_SaveBuffer2(p, dmem, bytes, reinterpret_cast<void*>(h - r));
}

namespace {

// A plain line's ring has the same rate as the bus, so sections are copied straight in and out.
// The other modes pass through the resampler on reading.
bool plain(const NasDelayLine* d) { return d->downsample == 1 && !d->effect_on; }
bool effect(const NasDelayLine* d) { return d->effect_on && d->downsample == 1 && d->states[0]; }

bool on(const NasDelayLine* d) { return d->enabled && d->left && d->right; }

// Joins the two pieces of a wrapped section into one continuous run per side. save_pair is its
// mirror image and splits the run again.
NasCommand* load_pair(NasCommand* p, s32 dmem, const NasRingSection* s, const NasDelayLine* d) {
    p = Nas_LoadBuffer2(p, dmem, s->before, d->left + s->start);
    p = Nas_LoadBuffer2(p, dmem + SIDE, s->before, d->right + s->start);
    if (s->after) {
        p = Nas_LoadBuffer2(p, dmem + s->before, s->after, d->left);
        p = Nas_LoadBuffer2(p, dmem + SIDE + s->before, s->after, d->right);
    }
    return p;
}

NasCommand* save_pair(NasCommand* p, s32 dmem, const NasRingSection* s, NasDelayLine* d) {
    p = Nas_SaveBuffer2(p, dmem, s->before, d->left + s->start);
    p = Nas_SaveBuffer2(p, dmem + SIDE, s->before, d->right + s->start);
    if (s->after) {
        p = Nas_SaveBuffer2(p, dmem + s->before, s->after, d->left);
        p = Nas_SaveBuffer2(p, dmem + SIDE + s->before, s->after, d->right);
    }
    return p;
}

// Reads up to 0x1A0 bytes of each ring from sample `from` on into the
// loading areas, continuing at the ring's start when it ends there. The
// pieces stay inside the rings (a short ring leaves the area's tail as it
// was: the resampler reads only the section and a few samples past it).
NasCommand* load_wide(NasCommand* p, const NasDelayLine* d, s32 from) {
    const s32 ring = d->ring_length * 2;
    s32 first = ring - from * 2;
    if (first > SIDE) first = SIDE;
    p = Nas_LoadBuffer2(p, AUX_LEFT, first, d->left + from);
    p = Nas_LoadBuffer2(p, AUX_RIGHT, first, d->right + from);
    s32 rest = SIDE - first;
    if (rest > ring) rest = ring;
    if (rest > 0) {
        const s32 at = (first + 15) & ~15;
        p = Nas_LoadBuffer2(p, AUX_LEFT + at, rest, d->left);
        p = Nas_LoadBuffer2(p, AUX_RIGHT + at, rest, d->right);
    }
    return p;
}

// The main tap's section into the wet bus, by the line's mode.
NasCommand* load_main(NasCommand* p, const NasDelayLine* d, const NasRingSection* s, s32 n) {
    if (plain(d)) return load_pair(p, WET_LEFT, s, d);
    // Loads start on an 8-sample (16-byte) boundary, and the resampler is then pointed past the
    // extra samples. A start of 2003 loads from 2000 and reads from 6 bytes into the area.
    const s32 e = s->start % 8;
    p = load_wide(p, d, s->start - e);
    const u16 pitch = effect(d) ? s->read_pitch : d->resample_pitch;
    p = Nas_SetBuffer(p, 0, AUX_LEFT + 2 * e, WET_LEFT, 2 * n);
    // States 0 and 1 carry the read history of the left and right sides from one update to the
    // next; save_main uses states 2 and 3 so that the two directions do not disturb each other.
    p = nas_cmd(p, NAS_OP_RESAMPLE, d->resample_init, pitch, reinterpret_cast<uintptr_t>(d->states[0]));
    p = Nas_SetBuffer(p, 0, AUX_RIGHT + 2 * e, WET_RIGHT, 2 * n);
    return nas_cmd(p, NAS_OP_RESAMPLE, d->resample_init, pitch, reinterpret_cast<uintptr_t>(d->states[1]));
}

NasCommand* save_auto_pair(NasCommand* p, s32 dmem, const NasRingSection* s, s16* ring) {
    p = Nas_SaveBufferAuto(p, dmem, s->before, ring + s->start);
    if (s->after) p = Nas_SaveBufferAuto(p, dmem + s->before, s->after, ring);
    return p;
}

// Adds the wet bus to another line's ring at send_volume, by loading that line's section for the
// same update, mixing and saving it back. The target must run at rate 1, because its samples are
// mixed one for one; otherwise the send is skipped.
NasCommand* send_line(NasCommand* p, NasDelayLine* d, s32 update) {
    const s32 t = d->send_target;
    if (t < 0 || t >= NA_DELAY_COUNT) return p;
    NasDelayLine* target = &NA_DELAY[t];
    if (target->downsample != 1 || !target->left) return p;
    const NasRingSection* s = &target->sections[target->half][update];
    p = load_pair(p, AUX_LEFT, s, target);
    p = Nas_Mix(p, 0x34, d->send_volume, WET_LEFT, AUX_LEFT);
    return save_pair(p, AUX_LEFT, s, target);
}

// Writes the bus back over the section that load_main read, converting it to the ring's rate first
// when the two differ.
NasCommand* save_main(NasCommand* p, NasDelayLine* d, s32 update, s32 n) {
    const NasRingSection* s = &d->sections[d->half][update];
    if (plain(d)) {
        p = save_pair(p, WET_LEFT, s, d);
    } else if (effect(d)) {
        // Back to the ring's rate: n bus samples become the adjusted count.
        for (s32 side = 0; side < 2; side++) {
            p = Nas_DMEMMove(p, side ? WET_RIGHT : WET_LEFT, AUX_LEFT, 2 * n);
            p = Nas_SetBuffer(p, 0, AUX_LEFT, TEMP, 2 * s->adjusted);
            p = nas_cmd(p, NAS_OP_RESAMPLE, d->resample_init, s->write_pitch,
                        reinterpret_cast<uintptr_t>(d->states[2 + side]));
            // The adjusted count changes where sections begin, so they need not start on a 16-byte
            // boundary, and the aligning save is used.
            p = save_auto_pair(p, TEMP, s, side ? d->right : d->left);
        }
    } else {
        // The rate is taken as a power of two: one halving per factor 2.
        s32 samples = SIDE / 2;
        // For a downsample of 4 this runs twice, on 208 and then 104 samples per side.
        for (s32 r = d->downsample; r > 1; r >>= 1, samples /= 2) {
            p = Nas_HalfCut(p, WET_LEFT, WET_LEFT, samples);
            p = Nas_HalfCut(p, WET_RIGHT, WET_RIGHT, samples);
        }
        p = save_auto_pair(p, WET_LEFT, s, d->left);
        p = save_auto_pair(p, WET_RIGHT, s, d->right);
    }
    d->resample_init = 0;
    return p;
}

}  // namespace

// Plays the line's old sound into the main bus and leaves the scaled feedback on the wet bus. A
// line without a second tap is not saved here but in nas_delay_tail, so that whatever is added to
// the bus in between enters the ring too.
NasCommand* nas_delay_head(NasCommand* p, s32 k, s32 n, s32 update) {
    NasDelayLine* d = &NA_DELAY[k];
    if (!on(d)) return p;
    p = load_main(p, d, &d->sections[d->half][update], n);
    // The count is in 16-byte blocks: 0x34 blocks are 0x340 bytes, the left and right sides
    // together.
    p = Nas_Mix(p, 0x34, d->volume, WET_LEFT, MAIN_LEFT);
    // Copied before the decay is applied, so the second tap's mix is scaled by tap_volume alone.
    if (d->tap_offset) p = Nas_DMEMMove(p, WET_LEFT, AUX_LEFT, 0x340);
    // Mixing adds to the destination, so adding the bus to itself with a gain of decay minus one
    // scales it in place. A decay of 17664 becomes 0xC500, or -15104 as a signed value: 1 - 0.461
    // = 0.539, which is 17664 / 32768.
    p = Nas_Mix(p, 0x34, (d->decay + 0x8000) & 0xFFFF, WET_LEFT, WET_LEFT);
    if ((d->leak_right_to_left || d->leak_left_to_right) && AG.out_mode != 3) {
        // The left side is changed first, so its untouched copy is needed for the right side.
        // Otherwise the right would get back part of its own signal.
        p = Nas_DMEMMove(p, WET_LEFT, TEMP, SIDE);
        p = Nas_Mix(p, SIDE / 16, d->leak_right_to_left, WET_RIGHT, WET_LEFT);
        p = Nas_Mix(p, SIDE / 16, d->leak_left_to_right, TEMP, WET_RIGHT);
    }
    if (d->tap_offset) {
        if (d->send_target != -1) p = send_line(p, d, update);
        // With a second tap the feedback must reach the ring now, because the bus is about to be
        // reused for the tap's section.
        p = save_main(p, d, update, n);
        // The second tap's section replaces the bus, and the copy of the
        // main tap goes on top of it at the tap's volume. It is read only at
        // rate 1 (no setting combines a second tap with a lower rate).
        const NasRingSection* t = &d->tap_sections[d->half][update];
        if (d->downsample == 1) p = load_pair(p, WET_LEFT, t, d);
        p = Nas_Mix(p, 0x34, d->tap_volume, AUX_LEFT, WET_LEFT);
    }
    return p;
}

// Finishes the update: filters the wet bus, then stores it. The filters come first so that the
// sound is filtered again on each pass round the ring.
NasCommand* nas_delay_tail(NasCommand* p, s32 k, s32 n, s32 update) {
    NasDelayLine* d = &NA_DELAY[k];
    if (!on(d)) return p;
    if (d->filter_left) {
        p = Nas_FirLoadTable(p, 2 * n, d->filter_left);
        p = Nas_FirFilter(p, d->resample_init, WET_LEFT, d->fstate_left);
    }
    if (d->filter_right) {
        p = Nas_FirLoadTable(p, 2 * n, d->filter_right);
        p = Nas_FirFilter(p, d->resample_init, WET_RIGHT, d->fstate_right);
    }
    if (!d->tap_offset) {
        // The send takes the filtered bus, before save_main may halve its rate in place.
        if (d->send_target != -1) p = send_line(p, d, update);
        return save_main(p, d, update, n);
    }
    // The bus holds the second tap's section here, so it goes back to that place; nas_delay_head
    // has already saved the main section.
    p = save_pair(p, WET_LEFT, &d->tap_sections[d->half][update], d);
    d->resample_init = 0;
    return p;
}
