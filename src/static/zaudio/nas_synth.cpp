// The synthesis frame: once per audio frame the sequence ticks run, each
// voice's driver register is copied for every update, and for each update a
// command list is written that decodes, resamples, filters, pans and mixes
// every enabled voice and hands 140 stereo frames to the output.
#include "zaudio/nas_synth.h"
#include "sdk/os.h"
#include "zaudio/nas_delay.h"

#include <cassert>
#include <cstdio>
#include <cstring>

// Turns driver registers into the frame's command list. Nas_smzAudioFrame runs all sequence ticks
// first and stores a register row after each one, so a voice that ends in one update can still be
// struck from the later rows. Nas_DriveRsp then converts a row at a time through Nas_SynthMain.
// Position, volumes and delay lengths persist in NasSynthState and the voice's state block; the
// samples themselves pass through fixed, partly overlapping work-memory areas, so the order of
// commands matters. nas_synth_init has to run after the voices have their state blocks, because it
// copies those pointers.
NasSyncProc NA_SYNC_PROC = Nas_GetSyncDummy;
u8 nas_wave_transfer_stop = 0;

// Velocity curves: row r scales velocity i by i^2 with a floor that rises with
// the row. The row is loaded each update but no command reads it.
s16 VELOCONV_TABLE[16][128] = {};

namespace {

// The codebook loaded last in the current list. Voices sharing a book skip the reload;
// Nas_smzAudioFrame resets it so that a new list does not rely on an earlier one.
const void* last_book = nullptr;
// The end of the list space that room() may hand out. Null means no limit, which is the state
// outside Nas_smzAudioFrame.
NasCommand* list_limit = nullptr;
s32 overflows = 0;

// Envelope-mixer output sets: dry left, dry right, wet left, wet right, / 16.
constexpr u32 Env_DataH = 0x13000000;
// Each byte is an output address divided by 16. Here the dry left byte is 0x58, DMEM_SIDE, instead
// of 0x90, DMEM_LEFT, so the left signal can be delayed before it reaches the bus.
constexpr u32 Env_Data_L1 = 0x58AAC4DE;
// The same detour for dry right: 0x58 takes the place of 0xAA.
constexpr u32 Env_Data_L2 = 0x9058C4DE;
constexpr u32 Env_Data_L3 = 0x90AAC4DE;

// These areas overlap and are reused from stage to stage. The four output buses from DMEM_LEFT on
// lie 0x1A0 bytes apart, and compressed input is mapped so that it ends at 0x900, just below the
// first bus.
constexpr s32 DMEM_WORK = 0x380;
constexpr s32 DMEM_HALF = 0x3A0;
// Exactly 256 bytes below DMEM_SIDE. surround() relies on this: its 256-byte history and the
// current samples form one continuous run.
constexpr s32 DMEM_SURROUND = 0x480;
constexpr s32 DMEM_DECODE = 0x540;
constexpr s32 DMEM_SIDE = 0x580;
constexpr s32 DMEM_COMB = 0x720;
constexpr s32 DMEM_VELOCITY = 0x800;
constexpr s32 DMEM_LEFT = 0x900;
constexpr s32 DMEM_RIGHT = 0xAA0;
constexpr s32 DMEM_WET_LEFT = 0xC40;
constexpr s32 DMEM_WET_RIGHT = 0xDE0;

void init_veloconv() {
    // The last entry is 32767 once the table is filled, so it doubles as the built mark.
    if (VELOCONV_TABLE[15][127] != 0) return;
    for (s32 row = 0; row < 16; row++)
        for (s32 i = 0; i < 128; i++) {
            const s32 floor = row * 512;
            // Row 0 at velocity 64 gives 32767 * 4096 / 16129 = 8321. The largest product, 32767 *
            // 127 * 127, still fits 32 bits.
            VELOCONV_TABLE[row][i] = static_cast<s16>(floor + (32767 - floor) * i * i / (127 * 127));
        }
}

// Callers ask for the most entries their next step may write, before writing it.
bool room(const NasCommand* p, s32 entries) { return !list_limit || list_limit - p >= entries; }

// Writes the volume ramp and the mixer command for one update. The mixer starts from the stored
// volumes, and st receives the values the ramp will reach, so the next update continues without a
// jump.
NasCommand* envelope(NasCommand* p, const NasDrvReg* drv, NasSynthState* st, s32 n, s32 haas_side) {
    // Targets have 12 bits, so 4095 * 16 = 65520 still fits the 16-bit running volume.
    s32 tl = drv->target_left * 16, tr = drv->target_right * 16;
    if (AG.out_mode == 4 && drv->surround != 255) {
        // What the front loses here, surround() adds through the mirrored table entry: index 0
        // keeps the full front level and 127 removes it.
        tl = static_cast<s32>(tl * StereoLeft[drv->surround & 0x7F]);
        tr = static_cast<s32>(tr * StereoLeft[drv->surround & 0x7F]);
    }
    // The ramp moves once per 8 samples, and at least one step is made so the divisions below are
    // defined.
    const s32 k = n / 8 > 0 ? n / 8 : 1;
    const s32 step_l = tl == st->current_left ? 0 : (tl - st->current_left) / k;
    const s32 step_r = tr == st->current_right ? 0 : (tr - st->current_right) / k;
    const u8 prev = st->prev_reverb;
    s32 send_step = 0;
    if (drv->reverb != prev) {
        // The send starts at twice the 7-bit amount in an 8-bit field, and the step counts 1/256
        // of that field, hence 512 per unit of reverb.
        send_step = ((drv->reverb & 0x7F) - (prev & 0x7F)) * 512 / k;
        st->prev_reverb = drv->reverb;
    }
    const u16 old_l = st->current_left, old_r = st->current_right;
    // Stores the reached value, not the target, because the division truncates. From 0 to 16 with
    // k = 5 the step is 3 and the ramp ends at 15.
    st->current_left = static_cast<u16>(st->current_left + step_l * k);
    st->current_right = static_cast<u16>(st->current_right + step_r * k);
    u32 outputs = Env_Data_L3;
    if (drv->routing & NAS_ROUTE_HAAS) {
        // The side area still holds data from earlier stages, so a full bus length is cleared
        // before a dry channel is directed to it.
        p = Nas_ClearBuffer(p, DMEM_SIDE, 0x1A0);
        p = Nas_SetEnvParam(p, (prev & 0x7F) * 2, send_step, step_l, step_r);
        if (haas_side == 1) outputs = Env_Data_L1;
        if (haas_side == 2) outputs = Env_Data_L2;
    } else {
        // Bit 7 of prev is lost when nas_cmd cuts this field to 8 bits, so the start value equals
        // that of the branch above; the bit travels in the flags instead.
        p = Nas_SetEnvParam(p, prev * 2, send_step, step_l, step_r);
    }
    p = Nas_SetEnvParam2(p, old_l, old_r);
    const u32 flags = (drv->flags & NAS_DRV_INVERT_RIGHT ? 1u : 0u) | (drv->flags & NAS_DRV_INVERT_LEFT ? 2u : 0u) |
                      (drv->flags & 0x80 ? 4u : 0u) | (drv->flags & 0x40 ? 8u : 0u) | (prev & 0x80 ? 16u : 0u);
    // The sample count has 8 bits here, so n must stay below 256.
    p->w0 = Env_DataH | (DMEM_WORK / 16) << 16 | static_cast<u32>(n & 0xFF) << 8 | flags;
    p->w1 = outputs;
    return p + 1;
}

// Delays one dry channel by now bytes and adds it to its bus. The side area is built up to m + now
// bytes: the first m are mixed, the last now are saved as the start of the next update. With no
// side chosen, envelope() has already written both buses directly.
NasCommand* haas_delay(NasCommand* p, const NasDrvReg* drv, NasSynthState* st, u8* block, s32 n, s32 side,
                       bool init) {
    if (side == 0) return p;
    s32 dest, now, old;
    if (side == 1) {
        dest = DMEM_LEFT;
        now = drv->haas_left;
        old = st->prev_haas_left;
        st->prev_haas_left = static_cast<u8>(now);
        // Forgetting the other side's delay keeps its old tail from being loaded if that side is
        // used later.
        st->prev_haas_right = 0;
    } else {
        dest = DMEM_RIGHT;
        now = drv->haas_right;
        old = st->prev_haas_right;
        st->prev_haas_right = static_cast<u8>(now);
        st->prev_haas_left = 0;
    }
    const s32 m = 2 * n;
    u8* tail = block + NAS_SB_HAAS;
    if (init) {
        p = Nas_DMEMMove(p, DMEM_SIDE, DMEM_WORK, m);
        // A new note has no tail, so its delay starts with silence.
        if (now != 0) p = Nas_ClearBuffer(p, DMEM_SIDE, now);
        p = Nas_DMEMMove(p, DMEM_WORK, DMEM_SIDE + now, m);
    } else {
        if (now == old) {
            p = Nas_DMEMMove(p, DMEM_SIDE, DMEM_WORK, m);
        } else {
            // Stretch the update's side signal onto its new length.
            const s32 length = m + now - old;
            p = Nas_SetBuffer(p, 0, DMEM_SIDE, DMEM_WORK, length);
            // With m = 288, old = 0 and now = 20, the length is 308 bytes and the step 4718591 /
            // 153 = 30840. That is below 0x8000, so the 144 samples are read more slowly and fill
            // 154, and the delay changes without a gap.
            const s32 step = ((m * 0x8000) / 2 - 1) / ((length - 2) / 2);
            p = nas_cmd(p, NAS_OP_RESAMPLE_HOLD, 0, static_cast<u32>(step), 0);
        }
        if (old == 0) {
            p = Nas_DMEMMove(p, DMEM_WORK, DMEM_SIDE, m + now);
        } else {
            // Loads are in 16-byte units, so the old tail is rounded up. The longest delay in
            // CDELAYTABLE, 60 bytes, becomes 64, which is the whole room between NAS_SB_HAAS and
            // NAS_SB_COMB.
            p = nas_cmd(p, NAS_OP_LOADBUFF, static_cast<u32>((old + 15) / 16), DMEM_SIDE,
                        reinterpret_cast<uintptr_t>(tail));
            // Must follow the load, whose rounded-up end would otherwise overwrite the first new
            // samples.
            p = Nas_DMEMMove(p, DMEM_WORK, DMEM_SIDE + old, m + now - old);
        }
    }
    if (now != 0)
        p = nas_cmd(p, NAS_OP_SAVEBUFF, static_cast<u32>((now + 15) / 16), static_cast<u32>(DMEM_SIDE + m),
                    reinterpret_cast<uintptr_t>(tail));
    // The count is in 16-byte units, rounded up to a multiple of 64 bytes: m = 288 gives 20 units,
    // 320 bytes.
    return Nas_Mix(p, ((m + 63) / 16) & ~3, 0x7FFF, DMEM_SIDE, dest);
}

// Adds the voice delayed by 256 bytes, 128 samples, to the buses with opposite signs left and
// right. History goes to DMEM_SURROUND and the current samples right behind it at DMEM_SIDE, so
// reading from the start of the history yields the delayed signal.
NasCommand* surround(NasCommand* p, const NasDrvReg* drv, NasSynthState* st, u8* block, s32 n, bool init) {
    const s32 m = 2 * n;
    u8* history = block + NAS_SB_SURROUND;
    p = Nas_DMEMMove(p, DMEM_WORK, DMEM_SIDE, m);
    const s32 level = st->surround_level;
    if (init) {
        p = Nas_ClearBuffer(p, DMEM_SURROUND, 256);
        st->surround_level = 0;
    } else {
        p = Nas_LoadBuffer2(p, DMEM_SURROUND, 256, history);
        const s32 c = m / 16;
        p = Nas_Mix(p, c, level, DMEM_SURROUND, DMEM_LEFT);
        // ~level is -level - 1, which inverts the phase without a separate negation step.
        p = Nas_Mix(p, c, ~level, DMEM_SURROUND, DMEM_RIGHT);
        const s32 wet = (st->prev_reverb * level) >> 7;
        p = Nas_Mix(p, c, wet, DMEM_SURROUND, DMEM_WET_LEFT);
        p = Nas_Mix(p, c, ~wet, DMEM_SURROUND, DMEM_WET_RIGHT);
    }
    // The last 256 bytes of history plus current samples become the next update's history.
    p = Nas_SaveBuffer2(p, DMEM_SURROUND + m, 256, history);
    f32 loud = (drv->target_left + drv->target_right) / 8192.0f;
    loud = loud > 1.0f ? 1.0f : loud;
    const s32 base = init ? 0 : level;
    // Moves halfway to the wanted level per update. With surround 127 and loudness 0.5 the level
    // goes 0, 8191, 12287 on its way to 16383.
    st->surround_level =
        static_cast<u16>(static_cast<s32>((base + StereoLeft[127 - (drv->surround & 0x7F)] * loud * 32767.0f) / 2));
    // DMEM_WORK has to be restored, since the history at 0x480 overwrites its part beyond 256
    // bytes.
    return Nas_DMEMMove(p, DMEM_SIDE, DMEM_WORK, m);
}

// The loop record: start, end, count, alternative end, then the decoder
// state used at the loop start.
struct LoopRecord {
    // Laid over the wave's raw loop data, so order and sizes are fixed. Nas_EntryTrack also reads
    // the first two words as start and end.
    u32 start;
    u32 end;
    // 0 ends the sound at end. 2 loops until the voice is released and then ends at alt_end. Other
    // values keep looping.
    s32 count;
    u32 alt_end;
    s16 state[16];
};

}  // namespace

// The default for NA_SYNC_PROC. A null address makes Nas_SynthMain leave the voice out for the
// update.
u8* Nas_GetSyncDummy(u8*, s32) { return nullptr; }

// Goes up at each point where the list runs short, so one frame can add more than one.
s32 nas_list_overflows(void) { return overflows; }

// Packs a command as op, 8-bit hi and 16-bit lo in w0, with w1 wide enough for a host pointer.
// Clearing 0x340 bytes at 0x900 gives w0 = 0x02000900 and w1 = 0x340. Larger values are cut
// without notice, and negative ones keep their low bits.
NasCommand* nas_cmd(NasCommand* p, u32 op, u32 hi, u32 lo, u64 w1) {
    p->w0 = (op & 0xFF) << 24 | (hi & 0xFF) << 16 | (lo & 0xFFFF);
    p->w1 = w1;
    return p + 1;
}
NasCommand* Nas_ClearBuffer(NasCommand* p, s32 dmem, s32 bytes) {
    return nas_cmd(p, NAS_OP_CLEARBUFF, 0, static_cast<u32>(dmem), static_cast<u32>(bytes) & 0xFFFF);
}
NasCommand* Nas_SetBuffer(NasCommand* p, s32 flags, s32 in, s32 out, s32 bytes) {
    return nas_cmd(p, NAS_OP_SETBUFF, static_cast<u32>(flags), static_cast<u32>(in),
                   nas_pair(static_cast<u32>(out), static_cast<u32>(bytes)));
}
NasCommand* Nas_DMEMMove(NasCommand* p, s32 from, s32 to, s32 bytes) {
    return nas_cmd(p, NAS_OP_DMEMMOVE, 0, static_cast<u32>(from), nas_pair(static_cast<u32>(to), static_cast<u32>(bytes)));
}
// The count is in units of 16 bytes. The gain travels as a 16-bit pattern, which is how negative
// gains such as ~level get through.
NasCommand* Nas_Mix(NasCommand* p, s32 count16, s32 gain, s32 in, s32 out) {
    return nas_cmd(p, NAS_OP_MIX, static_cast<u32>(count16), static_cast<u32>(gain) & 0xFFFF,
                   nas_pair(static_cast<u32>(in), static_cast<u32>(out)));
}
NasCommand* Nas_HalfCut(NasCommand* p, s32 in, s32 out, s32 samples) {
    return nas_cmd(p, NAS_OP_HALFCUT, 0, static_cast<u32>(samples), nas_pair(static_cast<u32>(in), static_cast<u32>(out)));
}
NasCommand* Nas_SetEnvParam(NasCommand* p, s32 send_start_x2, s32 send_step, s32 step_left, s32 step_right) {
    return nas_cmd(p, NAS_OP_ENVPARAM, static_cast<u32>(send_start_x2), static_cast<u32>(send_step),
                   nas_pair(static_cast<u32>(step_left), static_cast<u32>(step_right)));
}
NasCommand* Nas_SetEnvParam2(NasCommand* p, s32 volume_left, s32 volume_right) {
    return nas_cmd(p, NAS_OP_ENVPARAM2, 0, 0, nas_pair(static_cast<u32>(volume_left), static_cast<u32>(volume_right)));
}
// The size is sent as bytes / 16 in 8 bits, so it should be a multiple of 16 and at most 4080.
// Saving has the same limits.
NasCommand* Nas_LoadBuffer2(NasCommand* p, s32 dmem, s32 bytes, const void* host) {
    return nas_cmd(p, NAS_OP_LOADBUFF, static_cast<u32>(bytes / 16), static_cast<u32>(dmem),
                   reinterpret_cast<uintptr_t>(host));
}
NasCommand* Nas_SaveBuffer2(NasCommand* p, s32 dmem, s32 bytes, void* host) {
    return nas_cmd(p, NAS_OP_SAVEBUFF, static_cast<u32>(bytes / 16), static_cast<u32>(dmem),
                   reinterpret_cast<uintptr_t>(host));
}
NasCommand* Nas_PCM8dec(NasCommand* p, s32 flags, void* state) {
    return nas_cmd(p, NAS_OP_PCM8, static_cast<u32>(flags), 0, reinterpret_cast<uintptr_t>(state));
}
// Flag value 2 marks the table load; Nas_FirFilter uses the same op with 0 or NAS_A_INIT and gives
// the work address and state instead.
NasCommand* Nas_FirLoadTable(NasCommand* p, s32 bytes, const s16* table) {
    return nas_cmd(p, NAS_OP_FILTER, 2, static_cast<u32>(bytes), reinterpret_cast<uintptr_t>(table));
}
NasCommand* Nas_FirFilter(NasCommand* p, s32 flags, s32 dmem, void* state) {
    return nas_cmd(p, NAS_OP_FILTER, static_cast<u32>(flags), static_cast<u32>(dmem),
                   reinterpret_cast<uintptr_t>(state));
}

// ---------------------------------------------------------------- registers

NasDrvReg* nas_drv_row(s32 update) {
    if (!AM.drv_rows || update < 0 || update >= AM.updates_per_frame) return nullptr;
    return AM.drv_rows + static_cast<size_t>(update) * static_cast<size_t>(AM.voice_count);
}

NasSynthState* nas_synth_state(s32 voice) {
    return AM.synth_states && voice >= 0 && voice < AM.voice_count ? &AM.synth_states[voice] : nullptr;
}

s32 nas_synth_init(void) {
    init_veloconv();
    // Cleared first, so that an early return leaves null pointers, which nas_drv_row and
    // nas_synth_state turn into null results.
    AM.drv_rows = nullptr;
    AM.synth_states = nullptr;
    if (AM.voice_count <= 0 || AM.updates_per_frame <= 0) return 0;
    auto* rows = static_cast<NasDrvReg*>(Nas_HeapAlloc_CL(
        &AM.misc_heap, AM.voice_count * AM.updates_per_frame * static_cast<s32>(sizeof(NasDrvReg))));
    auto* states = static_cast<NasSynthState*>(
        Nas_HeapAlloc_CL(&AM.misc_heap, AM.voice_count * static_cast<s32>(sizeof(NasSynthState))));
    if (!rows || !states) {
        OSReport("[VOICE] no room for the synthesis registers: the sequence engine stays silent\n");
        return 0;
    }
    for (s32 v = 0; v < AM.voice_count; v++) {
        states[v] = NasSynthState{};
        // A copy of the pointer, so Nas_ChannelInit must already have allocated the blocks.
        states[v].state_buffers = AM.voice_array[v].state_block;
    }
    AM.drv_rows = rows;
    AM.synth_states = states;
    return 1;
}

// Freezes the live registers as the given update's row. A disabled voice loses just its enable bit
// there; its other fields stay stale and are not to be read.
void __Nas_PushDrvReg(s32 update) {
    NasDrvReg* row = nas_drv_row(update);
    if (!row) return;
    for (s32 v = 0; v < AM.voice_count; v++) {
        NasDrvReg& live = AM.voice_array[v].drv;
        if (live.flags & NAS_DRV_ENABLED) {
            row[v] = live;
            // Cleared after the copy, so a note start appears in one row and not in those that
            // follow.
            live.flags = static_cast<u8>(live.flags & ~NAS_DRV_RESTART);
        } else {
            row[v].flags = static_cast<u8>(row[v].flags & ~NAS_DRV_ENABLED);
        }
    }
}

// The later rows were filled before synthesis found the end of the sound, so the voice is switched
// off in them. A restart bit marks a new note on the same voice and stops the search.
void __Nas_WaveTerminateProcess(s32 update, s32 voice) {
    for (s32 u = update + 1; u < AM.updates_per_frame; u++) {
        NasDrvReg* row = nas_drv_row(u);
        if (row[voice].flags & NAS_DRV_RESTART) return;
        row[voice].flags = static_cast<u8>(row[voice].flags & ~NAS_DRV_ENABLED);
    }
}

// ---------------------------------------------------------------- one voice

NasCommand* Nas_SynthMain(s32 vi, NasDrvReg* drv, NasSynthState* st, s16*, s32 n, NasCommand* p, s32 update) {
    if (!drv->sound || !drv->sound->wave || !st->state_buffers) return p;
    NasVoice* voice = &AM.voice_array[vi];
    NasWaveInfo* w = drv->sound->wave;
    u8* block = st->state_buffers;
    u8 dec_flags = 0;
    // State left by the previous note is dropped here. Since st->flags is cleared, a pending loop
    // jump of the old sound cannot reach the new one.
    if (drv->flags & NAS_DRV_RESTART) {
        st->flags = 0;
        st->position = static_cast<s32>(voice->start_offset);
        st->fraction = 0;
        const bool at_level = voice->envelope.state & NAS_ENV_AT_LEVEL;
        // A note whose envelope begins at its level starts at full volume; others ramp up from
        // zero.
        st->current_left = at_level ? static_cast<u16>(drv->target_left * 16) : 0;
        st->current_right = at_level ? static_cast<u16>(drv->target_right * 16) : 0;
        st->prev_haas_left = st->prev_haas_right = 0;
        st->prev_reverb = drv->reverb;
        st->comb_first = 1;
        st->velocity_row = voice->velocity_row;
        // An earlier note on this voice may have set the bit in this same frame, which would end
        // the new note at the next tick.
        voice->drv.flags = static_cast<u8>(voice->drv.flags & ~NAS_DRV_FINISHED);
        dec_flags = NAS_A_INIT;
    }
    // A pitch of 2 or more is stored halved: two parts are decoded, and each is thinned to half
    // its samples before resampling.
    const s32 parts = (drv->routing & NAS_ROUTE_TWO_PART) ? 2 : 1;
    st->parts = static_cast<u8>(parts);
    // pitch * 2 is the source step in 16.16. Pitch 1.25 is 40960, so n = 138 needs 172.5 samples:
    // 172 now with 32768 kept as fraction, and 173 in the next update.
    const u32 acc = st->fraction + static_cast<u32>(drv->pitch) * static_cast<u32>(n) * 2u;
    st->fraction = static_cast<u16>(acc);
    const s32 need = static_cast<s32>(acc >> 16);
    // Bit 1 makes a loop with count 2 run out at its alternative end.
    if (voice->release_state != 0) st->flags |= 2;
    const LoopRecord* loop = static_cast<const LoopRecord*>(w->loop);
    const u32 codec = nas_wave_codec(w->word);
    const u32 medium = nas_wave_medium(w->word);
    const s32 sample_bytes = static_cast<s32>(nas_wave_size(w->word));
    s32 loop_end = 0, loop_start = 0, loop_count = 0;
    // Without a loop record loop_end stays 0, so the sound ends at once. One-shot samples
    // therefore need a record too, with count 0.
    if (loop) {
        loop_count = loop->count;
        loop_start = static_cast<s32>(loop->start);
        loop_end = static_cast<s32>((loop_count == 2 && (st->flags & 2)) ? loop->alt_end : loop->end);
    }
    s32 frame_bytes = 0;
    // Bytes that hold one frame of 16 samples.
    switch (codec) {
    case 0: frame_bytes = 9; break;
    case 1: frame_bytes = 16; break;
    case 3: frame_bytes = 5; break;
    default: break;  // codec 7 has no decoder: like 2, 5 and 6 it is silence
    }
    // A loop that ends past the sample's data (or a bad start) is cut to it:
    // the decoders never read past the last frame that begins inside it.
    if (frame_bytes > 0) {
        // For codec 0, 90 bytes are 10 frames, 160 samples. Codec 1 stores one byte per sample.
        const s32 max_samples = codec == 1 ? sample_bytes : sample_bytes / frame_bytes * 16;
        if (loop_end > max_samples) loop_end = max_samples;
        if (loop_end < 0) loop_end = 0;
        if (loop_start < 0 || loop_start >= loop_end) loop_count = 0;
    }
    u8* decoder = block + NAS_SB_DECODER;
    bool finished = false;
    s32 resampler_in = DMEM_DECODE;
    s32 first_need = 0;
    for (s32 part = 0; part < parts && !finished; part++) {
        s32 part_need = need;
        // Both parts must be even to be halved. For need = 145 they are 144 and 146, which leave
        // 72 and 73 samples.
        if (parts == 2 && (need & 1)) part_need = (need & ~1) + (part == 1 ? 2 : 0);
        if ((codec == 0 || codec == 3) && w->book && w->book != last_book) {
            s32 order, predictors;
            std::memcpy(&order, w->book, 4);
            std::memcpy(&predictors, static_cast<const u8*>(w->book) + 4, 4);
            // The book starts with order and predictor count, followed by order * predictors * 16
            // bytes: 2 and 4 give 128.
            p = nas_cmd(p, NAS_OP_LOADADPCM, 0, static_cast<u32>(static_cast<u64>(static_cast<u32>(order)) * static_cast<u32>(predictors) * 16u) & 0xFFFF,
                        reinterpret_cast<uintptr_t>(static_cast<const u8*>(w->book) + 8));
            last_book = w->book;
        }
        s32 done = 0, written = 0, start_offset = 0;
        bool first = true;
        // Each pass decodes up to the end of the request or of the loop, whichever comes first,
        // and appends the result at written.
        while (done < part_need) {
            if (!room(p, 16)) {
                overflows++;
                return p;
            }
            // N is how much of the current frame is used up. On a frame boundary it is 16, nothing
            // left over, unless a loop jump is pending: then the loop state supplies that whole
            // frame.
            s32 N = st->position % 16;
            if (N == 0 && !(st->flags & 1)) N = 16;
            const s32 left = loop_end - st->position;
            s32 have = 16 - N;
            const s32 want = part_need - done;
            s32 frames, decode, surplus;
            bool ends = false, loops = false;
            if (want < left) {
                // At position 35 N is 3 and have is 13. Wanting 100 samples takes (87 + 15) / 16 =
                // 6 frames, 96 samples, of which 9 are surplus and are decoded again from the
                // state next time.
                frames = (want - have + 15) / 16;
                decode = 16 * frames;
                surplus = decode + have - want;
            } else {
                decode = left - have;
                if (decode <= 0) {
                    decode = 0;
                    // A release end before the position leaves nothing to play.
                    have = left > 0 ? left : 0;
                }
                frames = (decode + 15) / 16;
                surplus = 0;
                if (loop_count == 0 || (loop_count == 2 && (st->flags & 2)) || !loop)
                    ends = true;
                else
                    loops = true;
            }
            if (frame_bytes == 0) {
                // No decoder for the codec: the part is silence.
                if (codec == 4) {
                    ends = true;
                    loops = false;
                    break;
                }
                // The position does not advance and the voice is not marked finished, so it stays
                // silent until something else ends it.
                p = Nas_ClearBuffer(p, DMEM_DECODE, (part_need + 16) * 2);
                done = part_need;
                written = part_need * 2;
                break;
            }
            s32 size = 0, a = 0;
            if (frames > 0) {
                // Up to 15 bytes of misaligned start are covered: 6 frames of 9 bytes are 54, and
                // the size becomes 80.
                size = (frames * frame_bytes + 31) & ~15;
                // Points to the frame after the one holding position, since that one is in the
                // decoder state: position 35 reads frame 3.
                const s64 offset = static_cast<s64>((st->position - N + 16) / 16) * frame_bytes;
                u8* address = nullptr;
                if (medium == 0) {
                    // A frame that would begin past the sample's bytes is not read.
                    if (offset < 0 || offset >= sample_bytes) {
                        ends = true;
                        loops = false;
                        decode = 0;
                        frames = 0;
                        surplus = 0;
                        if (have > left) have = left > 0 ? left : 0;
                    } else {
                        address = w->data + offset;
                        if (w->word & 0x80000000u) address = NA_SYNC_PROC(address, frames * frame_bytes);
                        if (!address) return p;
                    }
                } else {
                    // Returning before position moves lets the voice try the same samples again in
                    // the next update.
                    if (nas_wave_transfer_stop || medium == 1) return p;
                    // For streamed waves data holds a ROM address, not a host pointer.
                    const u64 rom = reinterpret_cast<uintptr_t>(w->data) + static_cast<u64>(offset);
                    address = Nas_WaveDmaCallBack(rom, size, dec_flags, &st->dma_slot, static_cast<s32>(medium));
                    if (!address) return p;
                }
                if (frames > 0) {
                    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
                    a = static_cast<s32>(at & 15);
                    p = nas_cmd(p, NAS_OP_HOSTMAP, static_cast<u32>(size / 16), static_cast<u32>(0x900 - size),
                                at & ~uintptr_t{15});
                }
            }
            if (st->flags & 1) {
                // loop is not null here, because the flag is set only where a loop record exists.
                p = nas_cmd(p, NAS_OP_SETLOOP, 0, 0, reinterpret_cast<uintptr_t>(loop->state));
                dec_flags = NAS_A_LOOP;
                st->flags = static_cast<u8>(st->flags & ~1);
            }
            // Later pieces are decoded to an aligned spot past the finished samples and then moved
            // down: written = 40 gives 64.
            const s32 dst = first ? 0 : ((written + 31) & ~15);
            if (codec == 0 || codec == 3) {
                p = Nas_SetBuffer(p, 0, 0x900 - size + a, DMEM_DECODE + dst, 2 * decode);
                p = nas_cmd(p, NAS_OP_ADPCM, static_cast<u32>(dec_flags | (codec == 3 ? NAS_A_TWOBIT : 0)), 0,
                            reinterpret_cast<uintptr_t>(decoder));
            } else if (codec == 1) {
                p = Nas_SetBuffer(p, 0, 0x900 - size + a, DMEM_DECODE + dst, 2 * decode);
                p = Nas_PCM8dec(p, dec_flags, decoder);
            }
            const s32 got = have + decode - surplus;
            // The first N samples of the output repeat the frame already used, so the move skips
            // them.
            if (!first) p = Nas_DMEMMove(p, DMEM_DECODE + dst + 2 * N, DMEM_DECODE + written, 2 * got);
            // On a fresh start the decoder puts one frame of 16 samples ahead of the new ones;
            // start_offset steps over those 32 bytes.
            if (dec_flags & NAS_A_INIT) {
                start_offset = 32;
                written = (decode + 16) * 2;
            } else if (dec_flags & NAS_A_LOOP) {
                written += 2 * got;
            } else if (first) {
                start_offset = 2 * N;
                written = 2 * (got + N);
            } else {
                written += 2 * got;
            }
            done += got;
            dec_flags = 0;
            first = false;
            if (ends) {
                // The resampler reads the full request, so the rest after the end is filled with
                // silence.
                if (done < part_need) p = Nas_ClearBuffer(p, DMEM_DECODE + written, (part_need - done) * 2);
                finished = true;
                break;
            }
            if (loops) {
                st->flags |= 1;
                // Bit 0 tells the next pass, or the next update if this one is complete, to reload
                // the decoder from the loop state.
                st->position = loop_start;
            } else {
                st->position += want;
            }
        }
        if (codec == 4 && frame_bytes == 0) {
            // No sound callback is installed: the sound ends at once.
            p = Nas_ClearBuffer(p, DMEM_DECODE, (part_need + 16) * 2);
            finished = true;
        }
        if (finished) {
            voice->drv.flags |= NAS_DRV_FINISHED;
            __Nas_WaveTerminateProcess(update, vi);
        }
        if (parts == 1) {
            resampler_in = DMEM_DECODE + start_offset;
        } else if (part == 0) {
            first_need = part_need;
            p = Nas_HalfCut(p, DMEM_DECODE + start_offset, DMEM_HALF, ((part_need / 2) + 7) & ~7);
            // The loop stops after this part, so the room of the second one has to be silenced
            // here.
            if (finished) p = Nas_ClearBuffer(p, DMEM_HALF + part_need, part_need + 16);
            resampler_in = DMEM_HALF;
        } else {
            p = Nas_HalfCut(p, DMEM_DECODE + start_offset, DMEM_HALF + first_need, ((part_need / 2) + 7) & ~7);
        }
    }
    u8 res_flags = 0;
    // drv is the same entry when called from Nas_DriveRsp, so the restart bit is tested before it
    // is cleared.
    NasDrvReg* row = nas_drv_row(update);
    if (drv->flags & NAS_DRV_RESTART) {
        if (row) row[vi].flags = static_cast<u8>(row[vi].flags & ~NAS_DRV_RESTART);
        res_flags = NAS_A_INIT;
    }
    const s32 m = 2 * n;
    if (drv->pitch != 0) {
        p = Nas_SetBuffer(p, 0, resampler_in, DMEM_WORK, m);
        p = nas_cmd(p, NAS_OP_RESAMPLE, res_flags, drv->pitch, reinterpret_cast<uintptr_t>(block + NAS_SB_RESAMPLER));
    } else {
        p = Nas_ClearBuffer(p, DMEM_WORK, m);
    }
    if (drv->noise) p = nas_cmd(p, NAS_OP_NONE, 0, drv->noise, 0);
    if (drv->distortion) p = nas_cmd(p, NAS_OP_DIST, 0, drv->distortion, 0);
    p = Nas_LoadBuffer2(p, DMEM_VELOCITY, 256, VELOCONV_TABLE[st->velocity_row & 15]);
    p = nas_cmd(p, NAS_OP_NONE3, 0, 0, 0);
    if (drv->filter) {
        p = Nas_FirLoadTable(p, m, drv->filter);
        p = Nas_FirFilter(p, res_flags, DMEM_WORK, block + NAS_SB_FILTER);
    }
    // Builds the comb by placing the last c input bytes directly before the current ones. Adding
    // the current samples, scaled, at DMEM_COMB - c gives the input delayed by c bytes plus its
    // undelayed copy.
    if (drv->comb_size && drv->comb_gain) {
        const s32 c = drv->comb_size;
        p = Nas_DMEMMove(p, DMEM_WORK, DMEM_COMB, m);
        if (st->comb_first) {
            p = Nas_ClearBuffer(p, DMEM_COMB - c, c);
            st->comb_first = 0;
        } else {
            p = Nas_LoadBuffer2(p, DMEM_COMB - c, c, block + NAS_SB_COMB);
        }
        // Has to come before the final move, which replaces the plain input in DMEM_WORK with the
        // comb's output.
        p = Nas_SaveBuffer2(p, DMEM_WORK + m - c, c, block + NAS_SB_COMB);
        p = Nas_Mix(p, m / 16, drv->comb_gain, DMEM_COMB, DMEM_COMB - c);
        p = Nas_DMEMMove(p, DMEM_COMB - c, DMEM_WORK, m);
    } else {
        // With the comb off the saved input grows old, so the next use starts from silence.
        st->comb_first = 1;
    }
    s32 side = 0;
    // The previous delay counts too: when the new delay is 0, one more update is needed to play
    // the saved tail.
    if (drv->haas_left || st->prev_haas_left)
        side = 1;
    else if (drv->haas_right || st->prev_haas_right)
        side = 2;
    const bool init = res_flags & NAS_A_INIT;
    // Runs before envelope(), which changes prev_reverb and clears the DMEM_SIDE area that is used
    // here.
    if (AG.out_mode == 4 && drv->surround != 255) p = surround(p, drv, st, block, n, init);
    p = envelope(p, drv, st, n, side);
    if (drv->routing & NAS_ROUTE_HAAS) p = haas_delay(p, drv, st, block, n, side, init);
    return p;
}

// ---------------------------------------------------------------- one update and the frame

NasCommand* Nas_DriveRsp(s16* output, s32 n, NasCommand* list, s32 update) {
    // Covers the dry left and right buses, 0x1A0 bytes each.
    NasCommand* p = Nas_ClearBuffer(list, DMEM_LEFT, 0x340);
    NasDrvReg* row = nas_drv_row(update);
    // Voices of line k between the line's load and save, in voice order;
    // voices routed past the last line after every line.
    auto voices_of = [&](s32 first, s32 last) {
        for (s32 v = 0; row && v < AM.voice_count; v++) {
            if (!(row[v].flags & NAS_DRV_ENABLED)) continue;
            const s32 line = row[v].routing & 7;
            if (line < first || line > last) continue;
            // Running short skips the remaining voices of this group but still lets the line's
            // tail and the output commands follow.
            if (!room(p, 48)) {
                overflows++;
                break;
            }
            p = Nas_SynthMain(v, &row[v], &AM.synth_states[v], output, n, p, update);
        }
    };
    for (s32 k = 0; k < NA_DELAY_COUNT; k++) {
        if (room(p, 64)) p = nas_delay_head(p, k, n, update);
        voices_of(k, k);
        if (room(p, 32)) p = nas_delay_tail(p, k, n, update);
    }
    voices_of(NA_DELAY_COUNT, 7);
    p = nas_cmd(p, NAS_OP_FINAL, static_cast<u32>(2 * n / 16), DMEM_WORK, nas_pair(DMEM_LEFT, DMEM_RIGHT));
    if (AG.output_callback) {
        auto callback = reinterpret_cast<NasCommand* (*)(NasCommand*, s32, s32)>(AG.output_callback);
        p = callback(p, 4 * n, update);
    }
    // 560 bytes are 140 stereo frames of 16-bit samples, whatever n is.
    return Nas_SaveBuffer2(p, DMEM_WORK, 560, output);
}

NasCommand* Nas_smzAudioFrame(NasCommand* list, s32* count, s16* output, s32) {
    const s32 updates = AM.updates_per_frame;
    const s32 n = AM.samples_per_update;
    *count = 0;
    if (updates <= 0 || n <= 0 || !list) return list;
    // With 4 updates the ticks get 3, 2, 1, 0 while the rows fill as 0, 1, 2, 3.
    for (s32 d = updates; d >= 1; d--) {
        Nas_MySeqMain(d - 1);
        __Nas_PushDrvReg(updates - d);
    }
    last_book = nullptr;
    const s32 capacity = AM.list_capacity > 0 && AM.list_capacity < PC_TASK_BUF_COMMANDS ? AM.list_capacity
                                                                                         : PC_TASK_BUF_COMMANDS;
    NasCommand* p = list;
    // The limit grows by 4 entries per update: with a capacity of 1000 and 4 updates, the first
    // may use 984.
    for (s32 u = 0; u < updates; u++) {
        // What the later updates need at least (clear, final, save) stays free.
        list_limit = list + capacity - 4 * (updates - u);
        for (s32 k = 0; k < NA_DELAY_COUNT; k++)
            if (NA_DELAY[k].enabled) Nas_CpuFX(n, u, k);
        p = Nas_DriveRsp(output + 2 * (ZAC_FRAMESAMPLES / 4) * u, n, p, u);
    }
    nas_delay_frame_end();
    list_limit = nullptr;
    *count = static_cast<s32>(p - list);
    assert(*count <= capacity);
    return p;
}
