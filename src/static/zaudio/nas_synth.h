// The sequence engine's mixing: the command list it builds each frame, the
// interpreter that runs it on a 4 KiB work memory, the final resampler, and
// the wave DMA buffers the synthesis pulls streamed samples through.
#pragma once
#include "zaudio/nas_voice.h"

// ---------------------------------------------------------------- interpreter

enum : u8 {
    NAS_OP_NONE = 0x00,
    NAS_OP_ADPCM = 0x01,
    NAS_OP_CLEARBUFF = 0x02,
    NAS_OP_NONE3 = 0x03,
    NAS_OP_MIX4 = 0x04,
    NAS_OP_RESAMPLE = 0x05,
    NAS_OP_RESAMPLE_HOLD = 0x06,
    NAS_OP_FILTER = 0x07,
    NAS_OP_SETBUFF = 0x08,
    NAS_OP_COPY128 = 0x09,
    NAS_OP_DMEMMOVE = 0x0A,
    NAS_OP_LOADADPCM = 0x0B,
    NAS_OP_MIX = 0x0C,
    NAS_OP_FINAL = 0x0D,
    NAS_OP_DIST = 0x0E,
    NAS_OP_SETLOOP = 0x0F,
    NAS_OP_COPYN = 0x10,
    NAS_OP_HALFCUT = 0x11,
    NAS_OP_ENVPARAM = 0x12,
    NAS_OP_ENVMIXER = 0x13,
    NAS_OP_LOADBUFF = 0x14,
    NAS_OP_SAVEBUFF = 0x15,
    NAS_OP_ENVPARAM2 = 0x16,
    NAS_OP_PCM8 = 0x17,
    NAS_OP_HOSTMAP = 0x18,
    NAS_OP_END = 0x19,
};

// Decoder, resampler and filter flags.
constexpr u8 NAS_A_INIT = 1;
constexpr u8 NAS_A_LOOP = 2;
constexpr u8 NAS_A_TWOBIT = 4;

constexpr s32 NAS_DMEM_BYTES = 4096;

extern const s16 RES_FILTER[64][4];
// Rows of 128 gains (8.8-ish scale) by velocity.
extern s16 VELOCONV_TABLE[16][128];

s32 RspStart(NasCommand* list, s32 count);
void Zac_Resample16(const s16* left, const s16* right, s16* out, s32 in_count, s32 out_count, s16* state, u16* phase,
                    s32 flags);
// The interpreter's work memory and kept state, for tests and the benchmark.
s16* nas_dmem(void);
// Resets everything the interpreter keeps between lists (the final
// resampler starts from silence again).
void nas_rsp_reset(void);

// ---------------------------------------------------------------- command builders

NasCommand* Nas_ClearBuffer(NasCommand* p, s32 dmem, s32 bytes);
NasCommand* Nas_SetBuffer(NasCommand* p, s32 flags, s32 in, s32 out, s32 bytes);
NasCommand* Nas_DMEMMove(NasCommand* p, s32 from, s32 to, s32 bytes);
NasCommand* Nas_Mix(NasCommand* p, s32 count16, s32 gain, s32 in, s32 out);
NasCommand* Nas_HalfCut(NasCommand* p, s32 in, s32 out, s32 samples);
NasCommand* Nas_SetEnvParam(NasCommand* p, s32 send_start_x2, s32 send_step, s32 step_left, s32 step_right);
NasCommand* Nas_SetEnvParam2(NasCommand* p, s32 volume_left, s32 volume_right);
NasCommand* Nas_LoadBuffer2(NasCommand* p, s32 dmem, s32 bytes, const void* host);
NasCommand* Nas_SaveBuffer2(NasCommand* p, s32 dmem, s32 bytes, void* host);
NasCommand* Nas_PCM8dec(NasCommand* p, s32 flags, void* state);
NasCommand* Nas_FirLoadTable(NasCommand* p, s32 bytes, const s16* table);
NasCommand* Nas_FirFilter(NasCommand* p, s32 flags, s32 dmem, void* state);
NasCommand* nas_cmd(NasCommand* p, u32 op, u32 hi, u32 lo, u64 w1);
inline u64 nas_pair(u32 high, u32 low) { return static_cast<u64>((high & 0xFFFF) << 16 | (low & 0xFFFF)); }

// ---------------------------------------------------------------- synthesis

// What the synthesis keeps of a voice between updates.
struct NasSynthState {
    u8 flags;  // 0 at loop start, 1 released
    u8 dma_slot;
    u8 prev_haas_left;
    u8 prev_haas_right;
    u8 prev_reverb;
    u8 parts;
    u8 comb_first;
    u8 velocity_row;
    u16 fraction;
    u16 surround_level;
    s32 position;
    u8* state_buffers;
    u16 current_left;
    u16 current_right;
};

// Offsets inside a voice's 736-byte state block.
constexpr s32 NAS_SB_DECODER = 0;
constexpr s32 NAS_SB_RESAMPLER = 32;
constexpr s32 NAS_SB_FILTER = 64;
constexpr s32 NAS_SB_HAAS = 160;
constexpr s32 NAS_SB_COMB = 224;
constexpr s32 NAS_SB_SURROUND = 480;

typedef u8* (*NasSyncProc)(u8* address, s32 bytes);
extern NasSyncProc NA_SYNC_PROC;
u8* Nas_GetSyncDummy(u8* address, s32 bytes);

// The driver registers: one row per update, one column per voice.
NasDrvReg* nas_drv_row(s32 update);
// Makes the row array and the synthesis states for the engine's voices
// (memory reconfiguration); 0 when the heap ran out.
s32 nas_synth_init(void);
void __Nas_PushDrvReg(s32 update);
void __Nas_WaveTerminateProcess(s32 update, s32 voice);
NasCommand* Nas_DriveRsp(s16* output, s32 n, NasCommand* list, s32 update);
NasCommand* Nas_SynthMain(s32 voice_index, NasDrvReg* drv, NasSynthState* st, s16* output, s32 n, NasCommand* list,
                          s32 update);
// The voice's synthesis state.
NasSynthState* nas_synth_state(s32 voice);
// Frames whose list would have passed its buffer (voices were left out).
s32 nas_list_overflows(void);
// Whether the wave transfer is stopped (streamed voices stay silent).
extern u8 nas_wave_transfer_stop;

// ---------------------------------------------------------------- wave DMA buffers

struct NasWaveDmaBuf {
    u8* buffer;
    u64 rom_address;
    u16 loaded;
    u16 size;
    u8 ring_position;
    u8 ttl;
};
void Nas_WaveDmaNew(void);
u8* Nas_WaveDmaCallBack(u64 address, s32 needed, s32 kind, u8* hint, s32 medium);
// The buffers (kind 1 first) and how many of each kind there are.
NasWaveDmaBuf* nas_wave_dma_buffers(s32* kind1, s32* kind2);

// Samples of a wave bank follow it into main memory (EntryWave) or back to
// the ROM (DirtyWave); EXGTYPE says which way the last exchange went.
extern u8 EXGTYPE;
void __ExchangeWave(s32 type, s32 wave_bank);
