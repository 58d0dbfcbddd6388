// The sound library's start-up and its audio frame: the DSP-channel engine
// renders into one ring, the sequence engine into another, and each output
// buffer is the DSP frame with the sequence engine's (or the 8-bit
// emulator's) sound mixed on top, handed to the platform's audio output.
#include "zaudio.h"
#include "zaudio/nas_voice.h"
#include "zaudio/zchannel.h"

#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "sdk/ai.h"
#include "sdk/dsp.h"
#include "sdk/os.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// Each call of pc_audio_process_frame renders the DSP subframes counted by intcount, hands the
// last mixed buffer to the audio output and mixes the next one. Mixing takes a buffer from DSPBUF,
// which also starts the following DSP frame if none is in progress, and then adds what the
// registered mix callback returns. Both rings run on the same three-buffer code, in which the
// reader stays out of the buffer written last. Start-up must set the heap before anything is
// allocated, and frames do nothing until it has succeeded.
ZacBufRing DSPBUF;
ZacBufRing CPUBUF;
ZacPlayerEntry PLAYER_CALLLIST[16];
s16* dac[3];
s32 dacp = 0;
// The buffer Zac_VframeWork has mixed and Zac_UpdateDAC has not yet taken; null means a new one
// must be mixed.
s16* last_rsp_madep = nullptr;
s16* use_rsp_madep = nullptr;
// Subframes left in the DSP frame being rendered; ring_produce loads it and pc_audio_process_frame
// counts it down.
s32 intcount = 0;
s32 pc_audio_initialized = 0;
s32 vesmo_ready = 0;
s16* tmp_buf = nullptr;
f32 SINTABLE[257];
NasCommand pc_task_buf[2][PC_TASK_BUF_COMMANDS];
s32 pc_tasks[2];
s32 pc_vesmo_cur = 0;

namespace {

ZacMixCallback ext_mixcallback = nullptr;
u8 ext_mixmode = 0;

NasHeap audio_heap;
bool audio_heap_exists = false;

// One lock serves every message queue; while it is null the queue calls run unlocked.
SDL_mutex* mq_mutex = nullptr;

s32 random_first = 4096;
s32 random_second = 21845;

u32 vesmo_calls = 0;

// Port-command lists: nothing in the system adds records, but the callback
// that runs them keeps its player slot.
struct PortCmd {
    PortCmd* next;
    void (*function)(void*);
    void* argument;
};
struct PortHead {
    PortCmd* first;
    PortCmd* last;
};
PortHead cmd_once;
PortHead cmd_stay;

void Zac_Porthead_Init(PortHead* head) {
    head->first = nullptr;
    head->last = nullptr;
}

PortCmd* Get_Portcmd(PortHead* head) {
    PortCmd* c = head->first;
    if (c) {
        head->first = c->next;
        // Without this, last would still point at a record that has left the list.
        if (!head->first) head->last = nullptr;
    }
    return c;
}

void Zac_Portcmd_Proc_Once(void) {
    while (PortCmd* c = Get_Portcmd(&cmd_once)) c->function(c->argument);
}

void Zac_Portcmd_Proc_Stay(void) {
    // next is read after the function returns, so a function run here must not release its own
    // record.
    for (PortCmd* c = cmd_stay.first; c; c = c->next) c->function(c->argument);
}

s32 Portcmd_Main(void*) {
    Zac_Portcmd_Proc_Once();
    Zac_Portcmd_Proc_Stay();
    return 0;
}

// The sum arrives as s32, so two s16 samples cannot overflow before the clip: 30000 + 10000 =
// 40000 becomes 32767.
inline s16 saturate(s32 v) {
    if (v < -32768) return -32767;
    if (v > 32767) return 32767;
    return static_cast<s16>(v);
}

// Returns the slot index, or -1 when all 16 are taken. A callback and argument pair already listed
// is refused even under the other phase, because the check does not compare phases.
s32 register_player(ZacPlayerCallback callback, void* argument, u32 phase) {
    if (Zac_CheckPlayerCallback(callback, argument) >= 0) return -1;
    for (s32 i = 0; i < 16; i++) {
        if (!PLAYER_CALLLIST[i].callback) {
            PLAYER_CALLLIST[i] = {callback, argument, phase};
            return i;
        }
    }
    return -1;
}

void run_player_callbacks(u32 phase) {
    for (ZacPlayerEntry& e : PLAYER_CALLLIST) {
        if (!e.callback || e.phase != phase) continue;
        // A callback unregisters itself by returning -1; clearing the entry frees the slot for
        // register_player.
        if (e.callback(e.argument) == -1) e = {nullptr, nullptr, 0};
    }
}

void DspPlayerCallback(void) { run_player_callbacks(1); }
void PlayerCallback(void) { run_player_callbacks(0); }

void DsyncFrame(s32 subframes, s16* buffer) { pc_dsp_sync_frame(subframes, buffer, DSP_MIXERLEVEL); }

s16* ring_init(ZacBufRing* ring) {
    for (s16*& b : ring->buffers) {
        b = static_cast<s16*>(OSAlloc2(DAC_SIZE * sizeof(s16)));
        if (!b) return nullptr;
        memset(b, 0, DAC_SIZE * sizeof(s16));
    }
    // The first consume moves the reader to 1 and the first produce fills buffer 0. The reader
    // therefore returns the zeroed buffers 1 and 2 before it reaches rendered sound.
    ring->write_buffer = 2;
    ring->read_buffer = 0;
    ring->dspstatus = 0;
    ring->underruns = 0;
    return ring->buffers[0];
}

void ring_produce(ZacBufRing* ring, bool dsp) {
    if (dsp) DspExtraTaskCheck();
    const u8 next = static_cast<u8>((ring->write_buffer + 1) % 3);
    // The ring is full when the next buffer is the one being read. The cleared dspstatus makes
    // ring_consume start a frame once the reader has moved on.
    if (next == ring->read_buffer) {
        ring->dspstatus = 0;
        return;
    }
    ring->write_buffer = next;
    s16* buffer = ring->buffers[next];
    if (dsp) {
        // The DSP path only begins a frame here; pc_audio_process_frame renders it subframe by
        // subframe. The UpdateDSP below prepares the first subframe and the loop there prepares
        // the rest.
        intcount = ZAC_SUBFRAMES;
        DsyncFrame(ZAC_SUBFRAMES, buffer);
        ring->dspstatus = 1;
        UpdateDSP();
    } else {
        ring->dspstatus = Vesmo_Update(buffer) == 1 ? 1 : 0;
    }
}

s16* ring_consume(ZacBufRing* ring, bool dsp) {
    const u8 next = static_cast<u8>((ring->read_buffer + 1) % 3);
    // The buffer at write_buffer may still be half rendered, so the reader stops one short of it.
    // With read 1 and write 2 it stays on 1; with read 1 and write 0 it moves to 2.
    if (next == ring->write_buffer) {
        // Nothing new: hold the last stereo frame for a whole buffer, so a
        // late producer never clicks to zero.
        s16* b = ring->buffers[ring->read_buffer];
        const s16 l = b[DAC_SIZE - 2];
        const s16 r = b[DAC_SIZE - 1];
        for (s32 i = 0; i < DAC_SIZE; i += 2) {
            b[i] = l;
            b[i + 1] = r;
        }
        if (!dsp) {
            ring->underruns++;
            // Logs underruns 1, 61, 121 and so on, so a long stall does not flood the log.
            if ((ring->underruns - 1) % 60 == 0)
                OSReport("[CPUBUF] underrun #%u (read==write==%d, readbuf=%d)\n", ring->underruns, next,
                       ring->read_buffer);
        }
    } else {
        ring->read_buffer = next;
    }
    // This comes after the reader has moved, since that is what frees a buffer to write. A DSP
    // frame in progress has dspstatus 1 and is followed up by DspFrameEnd, so one is started here
    // only when none is pending; the other ring is refilled at every consume.
    if (dsp) {
        if (ring->dspstatus == 0) ring_produce(ring, true);
    } else {
        ring_produce(ring, false);
    }
    return ring->buffers[ring->read_buffer];
}

void mix_by_mode(s16* out, const s16* in, u8 mode) {
    switch (mode) {
    case 0: MixMonoTrack(out, in); break;
    case 1: MixMonoTrackWide(out, in); break;
    case 2: MixExtraTrack(out, in); break;
    case 3: MixInterleaveTrack(out, in); break;
    default: break;
    }
}

// Start-up failed: sound stays off, the game runs on.
void start_failed(const char* what) {
    OSReport("[AUDIO] sound off: %s\n", what);
    pc_audio_initialized = 0;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void Zac_Start(void* heap, u32 heap_size, u32 aram_size) {
    StartAudioThread(heap, heap_size, aram_size, 7);
    if (!pc_audio_initialized) return;
    Zac_WaveDirectorySet("/");
    Zac_PlayInit();
    // Has to follow StartAudioThread, whose ResetPlayerCallback empties the list this registers
    // into.
    Zac_Portcmd_Init();
}

void Zac_PlayInit(void) {
    Zaq_Reset();
    Zac_ConnectTableInit();
    Zam_InitRegistTrack();
}

// The order matters: Zac_Init and the rings allocate from the heap set up before them, and
// pc_audio_initialized is raised only when all steps have worked. In flags, value 1 starts the DVD
// work, while value 4 is passed on to Zac_InitARAM and also boots the sequence engine.
void StartAudioThread(void* heap, u32 heap_size, u32 aram_size, u32 flags) {
    pc_audio_mq_init();
    Zac_HeapSetup(heap, heap_size);
    Zac_SetAudioARAMSize(aram_size);
    Zac_InitARAM(flags & 4);
    if (!Zac_Init()) return start_failed("no memory for the output buffers");
    Zac_InitSinTable();
    ResetPlayerCallback();
    if (!DspbufProcess(0) || !CpubufProcess(0)) return start_failed("no memory for the rings");
    DSP_InitBuffer();
    AISetDSPSampleRate(0);
    AIStartDMA();
    if (flags & 1) zac_dvdproc_init();
    if ((flags & 4) && !pc_vesmo_init_sync()) return start_failed("the sequence engine did not boot");
    pc_audio_initialized = 1;
    pc_audio_start_producer_thread();
}

// With null memory no heap of its own exists, and OSAlloc2 falls back to OS heap 0.
void Zac_HeapSetup(void* memory, u32 size) {
    audio_heap_exists = memory != nullptr;
    if (audio_heap_exists) Nas_HeapInit(&audio_heap, static_cast<u8*>(memory), static_cast<s32>(size));
}

void* OSAlloc2(u32 size) {
    const BOOL level = OSDisableInterrupts();
    void* p = audio_heap_exists ? Nas_HeapAlloc(&audio_heap, static_cast<s32>(size))
                                : OSAllocFromHeap(0, size);
    OSRestoreInterrupts(level);
    return p;
}

s32 Zac_Init(void) {
    for (s16*& b : dac) {
        b = static_cast<s16*>(OSAlloc2(DAC_SIZE * sizeof(s16)));
        if (!b) return 0;
        memset(b, 0, DAC_SIZE * sizeof(s16));
    }
    dacp = 0;
    last_rsp_madep = nullptr;
    use_rsp_madep = nullptr;
    AIInit(nullptr);
    // The zeroed dac[2] goes out first because filling starts at dac[0], which makes this the last
    // of the three to be overwritten.
    AIInitDMA(dac[2], DAC_SIZE * sizeof(s16));
    return 1;
}

// ---------------------------------------------------------------- one audio frame

s32 pc_audio_process_frame(void) {
    if (!pc_audio_initialized) return 0;
    pc_dvd_process_all_tasks();
    // DspFrameEnd may begin another frame and reload intcount, in which case the loop carries on;
    // it ends when the DSP ring is full.
    while (intcount > 0) {
        pc_dsp_render_subframe();
        intcount--;
        if (intcount > 0)
            UpdateDSP();
        else
            DspFrameEnd();
    }
    Zac_UpdateDAC();
    return 1;
}

// A buffer mixed in one call is handed over in the next. The first call has nothing to hand over
// and only fills dac[0]; the second sends dac[0] and fills dac[1].
void Zac_UpdateDAC(void) {
    if (!use_rsp_madep) {
        use_rsp_madep = last_rsp_madep;
        last_rsp_madep = nullptr;
    }
    if (use_rsp_madep) {
        AIInitDMA(use_rsp_madep, DAC_SIZE * sizeof(s16));
        use_rsp_madep = nullptr;
    }
    if (!last_rsp_madep) Zac_VframeWork();
    StreamMain();
}

void Zac_VframeWork(void) {
    s16* out = dac[dacp];
    memcpy(out, MixDsp(ZAC_FRAMESAMPLES), DAC_SIZE * sizeof(s16));
    if (ext_mixcallback) {
        // A null return means no extra sound for this frame, and the DSP frame goes out alone.
        if (const s16* in = ext_mixcallback(ZAC_FRAMESAMPLES)) mix_by_mode(out, in, ext_mixmode);
    }
    last_rsp_madep = out;
    dacp = (dacp + 1) % 3;
}

// op 0 sets the ring up, 1 produces and 2 consumes. Null means failure for op 0 but is the normal
// result of op 1.
s16* DspbufProcess(s32 op) {
    switch (op) {
    case 0: return ring_init(&DSPBUF);
    case 1: ring_produce(&DSPBUF, true); return nullptr;
    case 2: return ring_consume(&DSPBUF, true);
    default: return nullptr;
    }
}

s16* CpubufProcess(s32 op) {
    switch (op) {
    case 0: return ring_init(&CPUBUF);
    case 1: ring_produce(&CPUBUF, false); return nullptr;
    case 2: return ring_consume(&CPUBUF, false);
    default: return nullptr;
    }
}

s16* MixDsp(s32) { return DspbufProcess(2); }
void DspFrameEnd(void) { DspbufProcess(1); }
s16* MixCpu(s32) { return CpubufProcess(2); }

// Runs once per subframe, with phase 1 players before the channels are updated and phase 0 players
// after.
void UpdateDSP(void) {
    DSP_InvalChannelAll();
    DspPlayerCallback();
    UpdateDSPchannelAll();
    PlayerCallback();
}

// Two command lists alternate: a call builds one and runs the one built by the call before, so
// sound comes out one call late. The first call builds list 0 and gives silence; the second builds
// list 1 and runs list 0.
s32 Vesmo_Update(s16* destination) {
    if (!vesmo_ready) return 0;
    const s32 cur = pc_vesmo_cur;
    pc_tasks[cur] = CreateAudioTask(pc_task_buf[cur], tmp_buf, ZAC_FRAMESAMPLES, 0);
    const s32 other = cur ^ 1;
    if (pc_tasks[other] != 0) {
        RspStart2(pc_task_buf[other], pc_tasks[other], 0);
        // Zero marks the list as used up, so it is not run twice.
        pc_tasks[other] = 0;
        memcpy(destination, tmp_buf, DAC_SIZE * sizeof(s16));
    } else {
        memset(destination, 0, DAC_SIZE * sizeof(s16));
    }
    // Reports on calls 1, 61, 121 and so on. The task figure belongs to the list just built, but
    // the peak comes from the list built one call earlier.
    if (vesmo_calls++ % 60 == 0) {
        s32 peak = 0;
        for (s32 i = 0; i < DAC_SIZE; i++) {
            const s32 a = destination[i] < 0 ? -destination[i] : destination[i];
            if (a > peak) peak = a;
        }
        OSReport("[VESMO_OUT] frame=%u tasks=%u peak=%d\n", vesmo_calls, static_cast<u32>(pc_tasks[cur]), peak);
    }
    pc_vesmo_cur = other;
    return 1;
}

// ---------------------------------------------------------------- mixing

void MixMonoTrack(s16* out, const s16* in) {
    for (s32 i = 0; i < ZAC_FRAMESAMPLES; i++) {
        out[2 * i] = saturate(out[2 * i] + in[i]);
        out[2 * i + 1] = saturate(out[2 * i + 1] + in[i]);
    }
}

// The right side gets the sample inverted, so on a silent frame an input of 1000 gives 1000 left
// and -1000 right.
void MixMonoTrackWide(s16* out, const s16* in) {
    for (s32 i = 0; i < ZAC_FRAMESAMPLES; i++) {
        out[2 * i] = saturate(out[2 * i] + in[i]);
        out[2 * i + 1] = saturate(out[2 * i + 1] - in[i]);
    }
}

// The input is planar, right channel first and left channel after it, so it must hold twice
// ZAC_FRAMESAMPLES values.
void MixExtraTrack(s16* out, const s16* in) {
    for (s32 i = 0; i < ZAC_FRAMESAMPLES; i++) {
        out[2 * i] = saturate(out[2 * i] + in[ZAC_FRAMESAMPLES + i]);
        out[2 * i + 1] = saturate(out[2 * i + 1] + in[i]);
    }
}

void MixInterleaveTrack(s16* out, const s16* in) {
    for (s32 i = 0; i < DAC_SIZE; i++) out[i] = saturate(out[i] + in[i]);
}

void Zac_RegisterMixcallback(ZacMixCallback callback, u8 mode) {
    ext_mixcallback = callback;
    ext_mixmode = mode;
}

ZacMixCallback Zac_GetMixcallback(u8* mode) {
    if (mode) *mode = ext_mixmode;
    return ext_mixcallback;
}

// ---------------------------------------------------------------- player callbacks

s32 Zac_RegisterPlayerCallback(ZacPlayerCallback callback, void* argument) {
    return register_player(callback, argument, 0);
}

s32 Zac_RegisterDspPlayerCallback(ZacPlayerCallback callback, void* argument) {
    return register_player(callback, argument, 1);
}

// Both values must match, so one function can be registered several times with different
// arguments.
s32 Zac_CheckPlayerCallback(ZacPlayerCallback callback, void* argument) {
    for (s32 i = 0; i < 16; i++) {
        if (PLAYER_CALLLIST[i].callback == callback && PLAYER_CALLLIST[i].argument == argument) return i;
    }
    return -1;
}

void ResetPlayerCallback(void) {
    for (ZacPlayerEntry& e : PLAYER_CALLLIST) e = {nullptr, nullptr, 0};
}

void Zac_Portcmd_Init(void) {
    Zac_Porthead_Init(&cmd_once);
    Zac_Porthead_Init(&cmd_stay);
    Zac_RegisterPlayerCallback(Portcmd_Main, nullptr);
}

// ---------------------------------------------------------------- message queues

void pc_audio_mq_init(void) {
    if (!mq_mutex) mq_mutex = SDL_CreateMutex();
}

void pc_audio_mq_shutdown(void) {
    if (mq_mutex) SDL_DestroyMutex(mq_mutex);
    mq_mutex = nullptr;
}

void Z_osCreateMesgQueue(ZOSMesgQueue* queue, u64* messages, s32 capacity) {
    queue->messages = messages;
    queue->size = capacity;
    queue->count = 0;
    queue->first = 0;
}

// Never waits for room: a full queue returns -1 and the message is not stored. The third argument
// is ignored.
s32 Z_osSendMesg(ZOSMesgQueue* queue, u64 message, s32) {
    if (mq_mutex) SDL_LockMutex(mq_mutex);
    s32 result = -1;
    if (queue->count < queue->size) {
        s32 at = queue->first + queue->count;
        // Wraps round the ring: size 4, first 3 and count 2 give 5, so the message goes to slot 1.
        if (at >= queue->size) at -= queue->size;
        queue->messages[at] = message;
        queue->count++;
        result = 0;
    }
    if (mq_mutex) SDL_UnlockMutex(mq_mutex);
    return result;
}

s32 Z_osRecvMesg(ZOSMesgQueue* queue, u64* message, s32 flag) {
    for (;;) {
        if (mq_mutex) SDL_LockMutex(mq_mutex);
        if (queue->count > 0) {
            if (message) *message = queue->messages[queue->first];
            queue->first = queue->first + 1 >= queue->size ? 0 : queue->first + 1;
            queue->count--;
            if (mq_mutex) SDL_UnlockMutex(mq_mutex);
            return 0;
        }
        // The lock must be released before the delay, or no sender could add the message being
        // waited for.
        if (mq_mutex) SDL_UnlockMutex(mq_mutex);
        if (flag != Z_OS_MESG_BLOCK) {
            if (message) *message = 0;
            return -1;
        }
        SDL_Delay(1);
    }
}

// ---------------------------------------------------------------- small helpers

s32 GetRandom_s32(void) {
    const u32 first = static_cast<u32>(random_first);
    const u32 second = static_cast<u32>(random_second);
    // The products are taken in u32, where overflow wraps; in s32 it would be undefined.
    const s32 shifted = static_cast<s32>(first * 0x13579BDEu) >> 4;
    const u32 r = second * 0x98765432u + static_cast<u32>(shifted) + 1u;
    random_first = random_second;
    random_second = static_cast<s32>(r);
    return static_cast<s32>(r);
}

// The low 24 bits give the size and the sign bit the sign, so both ends can occur: r = -1 gives
// 16777215 / 16777215 and returns -1.0.
f32 GetRandom_sf32(void) {
    const s32 r = GetRandom_s32();
    const f32 v = static_cast<f32>(static_cast<f64>(r & 0xFFFFFF) / 16777215.0);
    return r < 0 ? -v : v;
}

void Zac_InitSinTable(void) {
    for (s32 i = 0; i < 257; i++) SINTABLE[i] = static_cast<f32>(std::sin(i * (M_PI / 2.0) / 256.0));
}

// x counts quarter turns, and values outside 0 to 1 are clamped. 0.5 gives index 128, about 0.707,
// and 1.0 needs the 257th entry. Zac_InitSinTable must have run before.
f32 sinf3(f32 x) {
    s32 i = static_cast<s32>(256.0f * x);
    if (i < 0) i = 0;
    if (i > 256) i = 256;
    return SINTABLE[i];
}

f32 sqrtf2(f32 x) { return std::sqrt(x); }

// The source comes first, the reverse of memmove. Overlapping ranges are allowed.
void Zac_bcopy(const void* source, void* destination, s32 length) {
    if (length <= 0) return;
    memmove(destination, source, static_cast<size_t>(length));
}

void Z_bcopy(const void* source, void* destination, s32 length) { Zac_bcopy(source, destination, length); }

void Zac_bzero(void* buffer, s32 length) {
    if (length > 0) memset(buffer, 0, static_cast<size_t>(length));
}

// Clears whole 16-byte units only: a length of 40 clears 32 bytes and leaves the last 8 as they
// were.
void Zac_bzerofast(void* buffer, s32 length) {
    if (length >= 16) memset(buffer, 0, static_cast<size_t>(length / 16) * 16);
}

void DspSyncCountClear(s32 n) { intcount = n; }
s32 DspSyncCountCheck(void) { return intcount; }

// Buffers are dropped, not freed, so no audio frame may be running, and Zac_Start has to build the
// heap and rings again before the next one. The queue mutex is kept. The seeds are restored, so
// the random sequence repeats.
void pc_zaudio_reset(void) {
    pc_audio_initialized = 0;
    vesmo_ready = 0;
    intcount = 0;
    ext_mixcallback = nullptr;
    ext_mixmode = 0;
    audio_heap_exists = false;
    audio_heap = {};
    random_first = 4096;
    random_second = 21845;
    vesmo_calls = 0;
    pc_tasks[0] = pc_tasks[1] = 0;
    pc_vesmo_cur = 0;
    tmp_buf = nullptr;
    DSPBUF = {};
    CPUBUF = {};
    for (s16*& b : dac) b = nullptr;
    dacp = 0;
    last_rsp_madep = use_rsp_madep = nullptr;
    ResetPlayerCallback();
    pc_zac_bank_reset();
    mq_init = 0;
    pc_task_write = pc_task_read = 0;
    SELECTED_ARAM_SIZE = 0;
    aram_hp = {};
    Z_STREAM = {};
    // Must follow the clear, which would set both to 0.
    Z_STREAM.request = -1;
    Z_STREAM.current = -1;
    AV = NasVoices{};
    pc_zaudio_dvd_reset();
}
