// The sound library's core: the audio frame and its output rings, the audio
// message queues, the disc/ARAM task queue with the audio ROM boot, and the
// audio port that carries the game's commands to the sequence engine.
#pragma once
#include "pc_types.h"

// ---------------------------------------------------------------- frame constants

constexpr s32 ZAC_FRAMESAMPLES = 560;
constexpr s32 ZAC_SUBFRAMES = 7;
constexpr s32 DAC_SIZE = ZAC_FRAMESAMPLES * 2;
// The rate every pitch and time computation uses; the device runs at 32,000.
constexpr f32 ZAC_DAC_RATE = 32028.5f;
constexpr u16 DSP_MIXERLEVEL = 0x4000;

// ---------------------------------------------------------------- message queues

struct ZOSMesgQueue {
    u64* messages;
    s32 size;
    s32 count;
    s32 first;
};

constexpr s32 Z_OS_MESG_NOBLOCK = 0;
constexpr s32 Z_OS_MESG_BLOCK = 1;

void pc_audio_mq_init(void);
void Z_osCreateMesgQueue(ZOSMesgQueue* queue, u64* messages, s32 capacity);
s32 Z_osSendMesg(ZOSMesgQueue* queue, u64 message, s32 flag);
s32 Z_osRecvMesg(ZOSMesgQueue* queue, u64* message, s32 flag);

// ---------------------------------------------------------------- linear heaps

// A block carved from the front with no individual free.
struct NasHeap {
    u8* base;
    u8* current;
    s32 size;
    s32 count;
    u8* last;
};
void Nas_HeapInit(NasHeap* heap, u8* base, s32 size);
void* Nas_HeapAlloc(NasHeap* heap, s32 size);

// ---------------------------------------------------------------- audio frame

// One of the two three-buffer rings (DSP-channel engine, sequence engine).
struct ZacBufRing {
    s16* buffers[3];
    u8 write_buffer;
    u8 read_buffer;
    u8 dspstatus;
    u32 underruns;
};
extern ZacBufRing DSPBUF;
extern ZacBufRing CPUBUF;

typedef s16* (*ZacMixCallback)(s32 frames);
typedef s32 (*ZacPlayerCallback)(void* argument);

struct ZacPlayerEntry {
    ZacPlayerCallback callback;
    void* argument;
    u32 phase;  // 0 regular, 1 DSP phase
};
extern ZacPlayerEntry PLAYER_CALLLIST[16];

extern s16* dac[3];
extern s32 dacp;
extern s16* last_rsp_madep;
extern s16* use_rsp_madep;
extern s32 intcount;
extern s32 pc_audio_initialized;
extern s32 vesmo_ready;
extern s16* tmp_buf;
extern f32 SINTABLE[257];

// One command of the sequence engine's list, as its interpreter reads it.
// word0: opcode in bits 24-31, a byte operand in 16-23, a 16-bit operand in
// 0-15; word1: a host address, two 16-bit operands or four bytes.
struct NasCommand {
    u32 w0;
    u64 w1;
};
constexpr s32 PC_TASK_BUF_COMMANDS = 2350;
extern NasCommand pc_task_buf[2][PC_TASK_BUF_COMMANDS];
extern s32 pc_tasks[2];
extern s32 pc_vesmo_cur;

void Zac_Start(void* heap, u32 heap_size, u32 aram_size);
void StartAudioThread(void* heap, u32 heap_size, u32 aram_size, u32 flags);
void Zac_HeapSetup(void* memory, u32 size);
void* OSAlloc2(u32 size);
s32 Zac_Init(void);
void Zac_UpdateDAC(void);
void Zac_VframeWork(void);
s16* DspbufProcess(s32 op);
s16* CpubufProcess(s32 op);
s16* MixDsp(s32 frames);
void DspFrameEnd(void);
s16* MixCpu(s32 frames);
void UpdateDSP(void);
s32 Vesmo_Update(s16* destination);
void Zac_RegisterMixcallback(ZacMixCallback callback, u8 mode);
ZacMixCallback Zac_GetMixcallback(u8* mode);
s32 Zac_RegisterPlayerCallback(ZacPlayerCallback callback, void* argument);
s32 Zac_RegisterDspPlayerCallback(ZacPlayerCallback callback, void* argument);
s32 Zac_CheckPlayerCallback(ZacPlayerCallback callback, void* argument);
void ResetPlayerCallback(void);
void MixMonoTrack(s16* out, const s16* in);
void MixMonoTrackWide(s16* out, const s16* in);
void MixExtraTrack(s16* out, const s16* in);
void MixInterleaveTrack(s16* out, const s16* in);
s32 GetRandom_s32(void);
f32 GetRandom_sf32(void);
void Zac_InitSinTable(void);
f32 sinf3(f32 x);
f32 sqrtf2(f32 x);
void Zac_bcopy(const void* source, void* destination, s32 length);
void Z_bcopy(const void* source, void* destination, s32 length);
void Zac_bzero(void* buffer, s32 length);
void Zac_bzerofast(void* buffer, s32 length);
void DspSyncCountClear(s32 n);
s32 DspSyncCountCheck(void);
void Zac_Portcmd_Init(void);
void Zac_PlayInit(void);
// Returns the library to its state before the first start (tests only).
void pc_zaudio_reset(void);
void pc_zaudio_dvd_reset(void);

// ---------------------------------------------------------------- disc and ARAM task queue

typedef void (*DVDTFinishCallback)(u64 value);

struct DVDTParam {
    uintptr_t owner;
    char path[64];
    u64 address;
    u64 offset;
    u32 length;
    s32* status;
    DVDTFinishCallback callback;
};
typedef void (*DVDTTaskFunc)(DVDTParam* param);

constexpr s32 DVDT_QUEUE_SIZE = 128;
constexpr u32 ADVD_BUFFER_SIZE = 0x8000;
constexpr u32 ZAC_DMA_AREA_SIZE = 0xC000;
constexpr u32 ZAC_DEFAULT_ARAM_SIZE = 0x810000;

extern s32 mq_init;
extern u32 pc_task_write;
extern u32 pc_task_read;
extern u32 SELECTED_ARAM_SIZE;
extern u32 AUDIO_ARAM_TOP;
extern NasHeap aram_hp;

void zac_dvdproc_init(void);
s32 DVDT_AddTask(DVDTTaskFunc task, const DVDTParam* param, u32 length);
s32 DVDT_AddTaskHigh(DVDTTaskFunc task, const DVDTParam* param, u32 length);
void pc_dvd_process_all_tasks(void);
s32 DVDT_LoadtoARAM(uintptr_t owner, const char* path, u32 aram, u32 offset, u32 length, s32* status,
                    DVDTFinishCallback callback);
s32 DVDT_DRAMtoARAM(uintptr_t owner, uintptr_t source, u32 aram, u32 length, s32* status,
                    DVDTFinishCallback callback);
void DVDT_CheckPass(uintptr_t owner, s32* status, DVDTFinishCallback callback);
u32 DVDT_CheckFile(const char* path);
u32 Zac_CheckFile(const char* path);
struct DVDFileInfo;
s32 Zac_RegisterFastOpen(const char* path);
s32 Zac_DVDOpen(const char* path, DVDFileInfo* file);
typedef void (*ZacDVDErrorCallback)(const char* path, u8* destination, u32 size);
ZacDVDErrorCallback Zac_RegisterDVDErrorCallback(ZacDVDErrorCallback callback);
void Zac_SetAudioARAMSize(u32 size);
u32 Zac_InitARAM(u32 size_rom);
u32 ARAllocFull(u32* out_size);
void SetPreCopy_VesmoRom(u8* address, u32 size, u32 cut);
u32 GetVesmoRom_PreLoaded(void);
u32 GetVesmo_FileTop(void);
u32 GetVesmoRomTop(void);
s32 pc_vesmo_init_sync(void);
s32 Vesmo_CheckBoot(void);
void StreamMain(void);

struct ZStream {
    u8 state;
    s32 request;
    s32 current;
    f32 target_volume;
    s32 fadein_frames;
    s32 fadeout_frames;
    f32 move_target;
    s32 move_frames;
    f32 volume;
    u32 length;
};
extern ZStream Z_STREAM;

// ---------------------------------------------------------------- sequence players (the port's view)

struct group_;
struct NasChNode;
struct NasVoice;
struct NasNoteTrack;
struct NasEnvPoint;
struct NasInstrument;

// One layout for list heads and nodes. In a head, value counts inserts; in a
// node it is the voice. prev is null while a node is in no list.
struct NasList {
    NasList* prev;
    NasList* next;
    union {
        void* value;
        s32 count;
    };
    NasChNode* pool;
};

// A voice pool: the voices that are free, released, waiting for a new owner
// after a fast release, and in use.
struct NasChNode {
    NasList free;
    NasList released;
    NasList release_wait;
    NasList in_use;
};

// What a sub-track gives the voices of its notes.
struct NasSubVoicing {
    u8 priority;
    u8 release_priority;  // a released voice's priority
    u8 alloc_flags;       // 0 reuse, 1 own pool only, 2 own then player's, 3 global only
    u8 bank;
    u8 default_program;
    u8 delay_line;
    u8 sustain;           // of the level at release, in 256ths
    u8 release;           // release-table index
    u8 mute_behaviour;    // bit 3 silences, bit 6 keeps playing while muted
    u8 headset_effects;
    u8 stereo;
    NasEnvPoint* envelope;
    NasChNode voices;
    NasVoice* last_voice;
    NasNoteTrack* last_track;
};

// A byte-code reader: every group, sub-track and note track has one.
struct NasSeqReader {
    u8* cursor;
    u8* stack[8];
    u8 loops[8];
    u8 depth;
    s8 value;
};

struct sub_ {
    u8 flags;         // 0 enabled, 1 finished, 2 script stopped, 3 muted, 4 has instrument, 6 long notes
    u8 change_flags;  // bit 0 frequency, bit 1 volume, bit 2 pan
    u8 reverb;        // echo (effect send)
    u8 effect_byte;   // 0xE5
    u8 pan;
    u8 pan_weight;    // the second pan byte
    u8 distortion;    // 0xED
    u8 comb_size;     // 0xBB, first operand
    u8 surround;      // 0xA4
    u8 index;
    u16 vib_rate_target;   // 0xD7
    u16 vib_rate_time;
    u16 vib_depth_target;  // 0xD8
    u16 vib_depth_time;
    u16 comb_gain;         // 0xBB, second operand
    u16 db_field;          // 0xDB
    f32 volume_scale;
    f32 volume;
    f32 freq_scale;
    group_* group;
    u8 ports[8];
    u8* ext_data;
    s16* filter;
    u32 start_position;  // 0xBD: the sample position notes start at; 1 the loop start
    NasSubVoicing voicing;
    // The player's part.
    NasSeqReader reader;
    u16 wait;
    u16 word;
    s16 kind;  // 0 drums, 1 sound effects, instrument + 2; 128 and above none
    u8 noise;
    u8 vel_random;
    u8 gate_random;
    u8 last_note;
    u16 vib_rate_start;
    u16 vib_depth_start;
    u16 vib_delay;
    u32 start_word2;
    u8* table;
    NasInstrument* instrument;
    NasNoteTrack* tracks[4];
    f32 applied_volume;
    s32 pan_mix;
};

struct group_ {
    u8 flags;       // bit 0 enabled, 2 paused, 5 update, 7 pitch
    u8 fade_state;  // 0 steady, 1 fade-in pending, 2 fading out
    u16 seq_no;
    u16 tempo;
    s16 tempo_change;
    s16 transposition;
    u16 fade_timer;
    u16 fadein_time;
    u16 fadein_timer;
    f32 fade_volume;
    f32 fade_step;
    f32 saved_fade_volume;
    f32 volume;
    f32 pitch;
    sub_* subs[16];
    u8 ports[8];
    // Set when a sequence starts: its own bank (255 none), data and reader.
    u8 bank;
    u8 number;
    u16 skip_ticks;
    u8* seq_base;
    u8* seq_cursor;
    u8 reader_depth;
    u16 wait;
    u8 muted;
    NasChNode voices;
    // The player's part. A start leaves its entry point in seq_cursor; the
    // group's first tick takes it into the reader.
    NasSeqReader reader;
    u32 seq_size;
    u8 alloc_mode;
    u8 mute_behaviour;
    u16 tempo_acc;
    u16 tick_count;
    f32 mute_scale;
    f32 effective_volume;
    const u8* vtable;
    const u8* gtable;
    s32 skip_count;
    s32 call_counter;
};

constexpr s32 NAS_GROUPS = 5;
constexpr s32 NAS_GROUP_PORTS = 8;

struct AudioPort_ {
    u8 parameter;
    u8 sub;
    u8 group;
    u8 type;
    union {
        s32 s32_;
        u32 u32_;
        f32 f32_;
        u8 u8_;
        u16 u16_;
        void* ptr;
        u64 raw;
    } value;
};

typedef s32 (*NasCallback)(s32 value, sub_* sub);
typedef void (*NasFrameCallback)(void);

// The sequence engine's global record: the parts the port reads and writes.
struct AG_ {
    group_ groups[NAS_GROUPS];
    group_* groups_p[NAS_GROUPS];
    sub_ sub_pool[NAS_GROUPS][16];
    group_ dedicated_group;
    sub_ dedicated_sub;
    AudioPort_ port[256];
    u8 write_index;
    u8 send_index;
    u8 suspended;
    // Oldest entry the audio side has not run yet: the game never writes
    // past it, so an unrun stretch is never overwritten.
    volatile u8 run_index;
    u16 masks[NAS_GROUPS];
    ZOSMesgQueue port_queue;
    ZOSMesgQueue frame_queue;
    ZOSMesgQueue spec_queue;
    u64 port_messages[64];
    u64 frame_messages[1];
    u64 spec_messages[1];
    u32 frame_counter;
    u32 random_mix;
    s32 spec_state;
    s32 requested_spec;
    s32 stop_counter;
    u8 out_mode;
    NasCallback callbacks[4];
    void* sound_callback;
    void* output_callback;
    NasFrameCallback frame_callback;
    f32 release_step;
};
extern AG_ AG;
extern s32 AUDIO_SYSTEM_READY;

// Game side.
void Nap_SetS8(u32 word, u8 value);
void Nap_SetU16(u32 word, u16 value);
void Nap_SetS32(u32 word, s32 value);
void Nap_SetF32(u32 word, f32 value);
void Nap_SetPtr(u32 word, void* value);
s32 Nap_SendStart(void);
void Nap_FlushPort(void);
s32 Nap_StartSpecChange(s32 spec);
s32 Nap_CheckSpecChange(void);
s32 Nap_ReadSubPort(s32 group, s32 sub, s32 port);
s32 Nap_ReadGrpPort(s32 group, s32 port);
u32 Nap_GetRandom(void);
void Nap_WaitVsync(void);
// Audio side.
s32 CreateAudioTask(NasCommand* list, s16* output, s32 frame_samples, s32 unused);
void Nap_AudioPortInit(void);
void Nap_AudioPortProcess(u64 message);
void Nap_Process1Command(AudioPort_* entry);
void Nap_AudioSysProcess(AudioPort_* entry);
void __SetGrpParam(group_* group, AudioPort_* entry);
void __SetSubParam(sub_* sub, AudioPort_* entry);
void __Nas_GroupFadeIn(s32 group, s32 frames);
void __Nas_GroupFadeOut(s32 group, s32 frames);
s32 Nap_SilenceCheck_Inner(s32 mode);

// ---------------------------------------------------------------- engine parts built elsewhere

s32 Nas_InitAudio(void* heap, u32 size);
NasCommand* Nas_smzAudioFrame(NasCommand* list, s32* count, s16* output, s32 frame_samples);
s32 RspStart2(NasCommand* list, s32 count, s32 resume);
s32 Nas_SpecChange(void);
void DSP_InitBuffer(void);
void DSP_InvalChannelAll(void);
void UpdateDSPchannelAll(void);
s32 DspExtraTaskCheck(void);
void Zac_WaveDirectorySet(const char* directory);
void Zaq_Reset(void);
void Zac_ConnectTableInit(void);
void Zam_InitRegistTrack(void);
void Nas_WaveDmaFrameWork(void);
void Nas_BgDmaFrameWork(s32 spec_state);
void MK_FrameWork(void);
void Nas_PreLoadSeq(s32 sub, s32 parameter, s32 value, ZOSMesgQueue* queue);
void Nas_StartMySeq(s32 group, s32 seq, s32 value);
// One sequence tick; remaining counts the ticks still to come this frame.
void Nas_MySeqMain(s32 remaining);
void Nas_ReleaseGroup_Force(group_* group);
void Nas_ReleaseGroup(group_* group);
void Nas_InitMySeq(group_* group);
void Nas_StartSeq_Skip(s32 group, s32 seq, s32 value);
void Nas_SeqSkip(group_* group, s32 value);
// Replaces a drum (kind 0), sound (1, copied from value) or instrument (2)
// entry of a loaded bank: 0, or -1 no bank, -2 not loaded, -3 bad index.
s32 OverwriteBank(s32 kind, s32 bank, s32 index, void* value);
void Nas_SzStayDelete(s32 kind);
void Nas_SetExtPointer(s32 group, s32 sub, s32 parameter, s32 value);
void Nas_SetDelayLineParam(s32 sub, s32 group, s32 value, s32 zero);
s32 Nas_LoadVoice(s32 bank, s32 instrument, s32 drum);
void Nas_PreLoadWave_BG(s32 group, s32 sub, s32 parameter, ZOSMesgQueue* queue);
void Nas_PreLoadBank_BG(s32 group, s32 sub, s32 parameter, ZOSMesgQueue* queue);
void Nas_FlushBank(s32 bank);
void Nas_PreLoadSeq_BG(s32 group, s32 sub, s32 parameter, ZOSMesgQueue* queue);
void Nas_SetBPFilter(s16* table, s32 low, s32 high);
extern const f32 PCENTTABLE2[256];
