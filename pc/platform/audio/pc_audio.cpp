// The audio output path. The engine's finished buffers arrive at AIInitDMA,
// are scaled by the master volume into a single-producer single-consumer ring
// and drained by SDL's audio callback at 32 kHz stereo. The engine is driven
// either by the "AudioProducer" thread, which renders whenever the ring runs
// low, or by the frame hub, which renders exactly the audio that the elapsed
// video frames call for: in deterministic runs, and whenever no audio device
// could be opened at all (nobody would drain the ring, so the producer would
// stop and anything counting audio frames would wait forever).
#include "pc_audio.h"

#include "pc_audio_engine.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "sdk/ai.h"
#include "sdk/os.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr u32 kRingMask = PC_AUDIO_RING_VALUES - 1;
// The producer renders while the ring holds at most this many values.
constexpr s32 kProducerLowWater = 4479;
constexpr u32 kWavHeaderEvery = 128000;  // one second of data bytes
constexpr u32 kWavPiece = 2048;
constexpr u64 kWavMaxData = 0xFFFFFFFFull - 36;

s16 ring_buffer[PC_AUDIO_RING_VALUES];
SDL_atomic_t ring_write_pos;
SDL_atomic_t ring_read_pos;

SDL_atomic_t audio_produced;
u64 due = 0;
// Values rendered by the frame hub, counted wide: the 32-bit count above wraps
// after some 18 hours of sound, and a comparison against it would then ask
// for hours of audio within one video frame.
u64 frame_produced = 0;
s32 audio_frame_driven = 0;
u32 ai_dsp_sample_rate = 0;

bool device_tried = false;
SDL_AudioDeviceID device = 0;

SDL_Thread* producer = nullptr;
SDL_atomic_t producer_running;

FILE* wav_file = nullptr;
u32 wav_data_bytes = 0;
u32 wav_header_at = 0;

s32 (*render_frame)(void) = pc_audio_process_frame;

inline u32 load(SDL_atomic_t& a) { return static_cast<u32>(SDL_AtomicGet(&a)); }
inline void store(SDL_atomic_t& a, u32 v) { SDL_AtomicSet(&a, static_cast<int>(v)); }

void put_le32(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}
void put_le16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

void wav_write_header(void) {
    u8 h[44];
    memcpy(h, "RIFF", 4);
    put_le32(h + 4, wav_data_bytes + 36);
    memcpy(h + 8, "WAVEfmt ", 8);
    put_le32(h + 16, 16);
    put_le16(h + 20, 1);
    put_le16(h + 22, 2);
    put_le32(h + 24, PC_AUDIO_RATE);
    put_le32(h + 28, PC_AUDIO_RATE * 4);
    put_le16(h + 32, 4);
    put_le16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put_le32(h + 40, wav_data_bytes);
    fseek(wav_file, 0, SEEK_SET);
    fwrite(h, 1, sizeof(h), wav_file);
    fflush(wav_file);
    fseek(wav_file, 0, SEEK_END);
    wav_header_at = wav_data_bytes;
}

void wav_append(const s16* values, u32 count) {
    // A WAV file counts its data in 32 bits: past that (some 37 hours) the
    // dump stops growing rather than write a header that lies.
    if (static_cast<u64>(wav_data_bytes) + static_cast<u64>(count) * 2 > kWavMaxData) return;
    u8 piece[kWavPiece];
    u32 i = 0;
    while (i < count) {
        u32 n = 0;
        for (; i < count && n + 2 <= kWavPiece; i++, n += 2) put_le16(piece + n, static_cast<u16>(values[i]));
        if (fwrite(piece, 1, n, wav_file) != n) break;
        wav_data_bytes += n;
    }
    if (wav_data_bytes - wav_header_at >= kWavHeaderEvery) wav_write_header();
}

void wav_close(void) {
    if (!wav_file) return;
    wav_write_header();
    fclose(wav_file);
    wav_file = nullptr;
    wav_data_bytes = 0;
    wav_header_at = 0;
}

// Renders one audio frame; the values it handed to AIInitDMA.
u32 render_one(void) {
    const u32 before = load(audio_produced);
    render_frame();
    return load(audio_produced) - before;
}

int producer_main(void*) {
    while (SDL_AtomicGet(&producer_running)) {
        if (pc_audio_get_buffer_fill() > kProducerLowWater) {
            SDL_Delay(1);
            continue;
        }
        const BOOL level = OSDisableInterrupts();
        const u32 produced = render_one();
        OSRestoreInterrupts(level);
        // Until the engine runs, a render gives nothing: wait instead of
        // spinning a core.
        if (!produced) SDL_Delay(1);
    }
    return 0;
}

bool open_device(void) {
    SDL_AudioSpec want;
    SDL_AudioSpec have;
    SDL_zero(want);
    SDL_zero(have);
    want.freq = PC_AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = pc_audio_callback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device) {
        printf("[AUDIO] Opened: freq=%d fmt=0x%04X ch=%d samples=%d (requested: freq=%d)\n", have.freq,
               static_cast<unsigned>(have.format), have.channels, have.samples, PC_AUDIO_RATE);
    }
    return device != 0;
}

}  // namespace

// ---------------------------------------------------------------- AI calls

void AIInit(u8*) {
    if (device_tried) return;
    device_tried = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        pc_warn("[AUDIO] Failed to open: %s\n", SDL_GetError());
    } else if (open_device()) {
        return;
    } else {
        pc_warn("[AUDIO] Failed to open: %s\n", SDL_GetError());
    }
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) open_device();
    printf("[AUDIO] %s\n", device ? "Running without sound" : SDL_GetError());
}

void AIInitDMA(const s16* buffer, u32 length) {
    if (!buffer) return;
    u32 count = length / 4 * 2;
    SDL_AtomicAdd(&audio_produced, static_cast<int>(count));
    if (wav_file) wav_append(buffer, count);

    const u32 write = load(ring_write_pos);
    const u32 read = load(ring_read_pos);
    const u32 fill = write - read;
    const u32 free_values = fill >= PC_AUDIO_RING_VALUES ? 0 : PC_AUDIO_RING_VALUES - fill;
    if (count > free_values) count = free_values & ~1u;

    s32 volume = g_pc_settings.master_volume;
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    for (u32 i = 0; i < count; i++) {
        s32 v = buffer[i] * volume / 100;
        if (v > 32767) v = 32767;
        if (v < -32768) v = -32768;
        ring_buffer[(write + i) & kRingMask] = static_cast<s16>(v);
    }
    store(ring_write_pos, write + count);
}

void AIStartDMA(void) {
    if (device) SDL_PauseAudioDevice(device, 0);
}

void AIStopDMA(void) {
    if (device) SDL_PauseAudioDevice(device, 1);
}

void AISetDSPSampleRate(u32 rate) { ai_dsp_sample_rate = rate; }

u32 AIGetStreamTrigger(void) { return 0; }
u32 AIGetStreamSampleCount(void) { return 0; }
void AISetStreamPlayState(u32) {}
void AISetStreamSampleRate(u32) {}
void AIResetStreamSampleCount(void) {}
u8 AISetStreamVolLeft(u8 volume) { return volume; }
u8 AISetStreamVolRight(u8 volume) { return volume; }

// ---------------------------------------------------------------- device side

void pc_audio_callback(void*, u8* stream, int len) {
    s16* out = reinterpret_cast<s16*>(stream);
    const u32 wanted = len > 0 ? static_cast<u32>(len) / 2 : 0;
    const u32 write = load(ring_write_pos);
    u32 read = load(ring_read_pos);
    // An overrun (the writer lapped the reader) keeps the newest ring's worth.
    if (write - read > PC_AUDIO_RING_VALUES) read = (write - PC_AUDIO_RING_VALUES) & ~1u;
    const u32 available = (write - read) & ~1u;
    const u32 n = (available < wanted ? available : wanted) & ~1u;
    for (u32 i = 0; i < n; i++) out[i] = ring_buffer[(read + i) & kRingMask];
    if (wanted > n) memset(out + n, 0, (wanted - n) * sizeof(s16));
    store(ring_read_pos, read + n);
}

// ---------------------------------------------------------------- driving the engine

void pc_audio_start_producer_thread(void) {
    if (g_pc_deterministic || !device) {
        // Without a device nothing drains the ring; the hub then renders and
        // discards each video frame's audio so time keeps moving.
        audio_frame_driven = 1;
        frame_produced = load(audio_produced);
        if (!g_pc_deterministic) pc_log("[AUDIO] No audio device: audio frames follow the video frames\n");
        return;
    }
    if (producer) return;
    SDL_AtomicSet(&producer_running, 1);
    producer = SDL_CreateThread(producer_main, "AudioProducer", nullptr);
    if (producer) {
        printf("[AUDIO] Producer thread started\n");
    } else {
        SDL_AtomicSet(&producer_running, 0);
        pc_warn("[AUDIO] Failed to create producer thread: %s\n", SDL_GetError());
    }
}

void pc_audio_frame(void) {
    if (!audio_frame_driven) return;
    due += 64000;
    while (frame_produced * 60 < due) {
        const u32 produced = render_one();
        if (!produced) break;
        frame_produced += produced;
    }
    if (!device) store(ring_read_pos, load(ring_write_pos));
}

s32 pc_audio_sleep(u32 milliseconds) {
    if (!audio_frame_driven) return 0;
    const u64 frames = static_cast<u64>(milliseconds) * 60 / 1000;
    for (u64 i = 0; i < frames; i++) pc_audio_frame();
    return 1;
}

s32 pc_audio_get_buffer_fill(void) { return static_cast<s32>(load(ring_write_pos) - load(ring_read_pos)); }

s32 pc_audio_dump_open(const char* path) {
    wav_close();
    wav_file = path ? fopen(path, "wb") : nullptr;
    if (!wav_file) {
        fprintf(stderr, "[AUDIO] cannot write %s\n", path ? path : "(null)");
        return 0;
    }
    wav_data_bytes = 0;
    wav_write_header();
    return 1;
}

void pc_audio_shutdown(void) {
    if (producer) {
        SDL_AtomicSet(&producer_running, 0);
        // The producer may be waiting for the interrupt lock this thread holds.
        pc_os_interrupts_release();
        SDL_WaitThread(producer, nullptr);
        producer = nullptr;
    }
    if (device) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    device_tried = false;
    wav_close();
    audio_frame_driven = 0;
    due = 0;
    frame_produced = 0;
    store(audio_produced, 0);
    store(ring_write_pos, 0);
    store(ring_read_pos, 0);
}

// ---------------------------------------------------------------- seams

void pc_audio_set_render(s32 (*render)(void)) { render_frame = render ? render : pc_audio_process_frame; }
u32 pc_audio_ring_write_pos(void) { return load(ring_write_pos); }
u32 pc_audio_ring_read_pos(void) { return load(ring_read_pos); }
void pc_audio_ring_set_positions(u32 write_pos, u32 read_pos) {
    store(ring_write_pos, write_pos);
    store(ring_read_pos, read_pos);
}
const s16* pc_audio_ring_values(void) { return ring_buffer; }
u32 pc_audio_produced(void) { return load(audio_produced); }
void pc_audio_set_produced(u32 values) { store(audio_produced, values); }
s32 pc_audio_frame_driven(void) { return audio_frame_driven; }
s32 pc_audio_device_open(void) { return device != 0; }
s32 pc_audio_producer_running(void) { return producer != nullptr; }
