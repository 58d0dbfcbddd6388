// Voices of the sequence engine: the voice record, its pools and lists, and
// the driver register the synthesis reads.
#pragma once
#include "zaudio/nas_engine.h"

#include <cstdint>


// Everything the synthesis needs of one voice for one update.
struct NasDrvReg {
    u8 flags;  // 0 enabled, 1 restart, 2 finished, 4 invert left, 5 invert right, 6-7 headset
    u8 routing;  // 0-2 delay line, 6 two-part pitch, 7 Haas delay on
    u8 distortion;
    u8 haas_left;
    u8 haas_right;
    u8 reverb;
    u8 comb_size;
    u16 target_left;
    u16 target_right;
    u16 pitch;
    u16 comb_gain;
    NasWaveRef* sound;
    s16* filter;
    u8 surround;
    u8 noise;
};

constexpr u8 NAS_DRV_ENABLED = 1 << 0;
constexpr u8 NAS_DRV_RESTART = 1 << 1;
constexpr u8 NAS_DRV_FINISHED = 1 << 2;
constexpr u8 NAS_DRV_INVERT_LEFT = 1 << 4;
constexpr u8 NAS_DRV_INVERT_RIGHT = 1 << 5;
constexpr u8 NAS_ROUTE_TWO_PART = 1 << 6;
constexpr u8 NAS_ROUTE_HAAS = 1 << 7;

// The values a voice is set from for one tick.
struct NasVoiceParams {
    u8 reverb;
    u8 distortion;
    u8 pan;
    u8 surround;
    u8 stereo;  // 0 invert-left select bit 3, 2 right; bits 4-5 how headset mode combines them
    u8 comb_size;
    u16 comb_gain;
    f32 pitch;
    f32 volume;
    s16* filter;
};

// High nibble of the envelope's state byte.
enum : u8 {
    NAS_ENV_DISABLED = 0,
    NAS_ENV_INITIAL = 1,
    NAS_ENV_START = 2,
    NAS_ENV_READ = 3,
    NAS_ENV_RAMP = 4,
    NAS_ENV_HANG = 5,
    NAS_ENV_DECAY = 6,
    NAS_ENV_RELEASE = 7,
    NAS_ENV_SUSTAIN = 8,
};
// Low nibble: flags.
constexpr u8 NAS_ENV_AT_LEVEL = 1 << 0;
constexpr u8 NAS_ENV_HANG_AT_START = 1 << 1;
constexpr u8 NAS_ENV_DECAY_TRIGGER = 1 << 2;
constexpr u8 NAS_ENV_RELEASE_TRIGGER = 1 << 3;

// A point-list envelope whose level scales the voice volume.
struct NasEnvelope {
    u8 state;
    u8 point;
    s16 counter;
    f32 sustain;
    f32 step;
    f32 release_rate;
    f32 level;
    f32 target;
    f32 start_level;
    NasEnvPoint* points;
};

// A one-shot pitch sweep.
struct NasSweep {
    u8 active;
    u16 position;
    u16 rate;
    f32 extent;
};

// Vibrato settings of a note track or sub-track.
struct NasVibratoSettings {
    u16 rate_start;
    u16 depth_start;
    u16 rate_target;
    u16 depth_target;
    s16 rate_time;
    s16 depth_time;
    u16 delay;
};

struct NasVibrato {
    const NasVibratoSettings* settings;
    u32 phase;
    const s16* wave;
    f32 depth;
    f32 rate;
    u8 active;
    s16 rate_counter;
    s16 depth_counter;
    s16 delay_counter;
};

struct NasVoice {
    NasList link;
    u8* state_block;  // the synthesis state kept between updates (736 bytes)
    u8 priority;      // 0 idle, 1 released
    u8 bank;
    u8 release_state;  // 0 playing, 1 normal release, 2 forced release
    u8 headset_effects;
    f32 sweep_factor;
    f32 vibrato_factor;
    NasNoteTrack* prev_owner;
    NasNoteTrack* owner;
    NasNoteTrack* waiting;
    NasVoiceParams snapshot;
    s16* filter_copy;  // 8 coefficients
    NasEnvelope envelope;
    NasSweep sweep;
    NasVibrato vibrato;
    u8 velocity_row;
    u32 start_offset;
    NasDrvReg drv;
};

// The part of a note track its voice reads.
struct NasNoteTrack {
    u8 flags;    // 0 enabled, 1 stopped with its bank, 4 no voice, 6 ended, 7 new note
    u8 program;  // 255: the sub-track's default
    u8 release;  // own release value, 0 the sub-track's
    u8 velocity_byte;
    u8 reverb;
    u8 pan;       // what the voice plays: the note's own pan mixed with the sub-track's
    u8 pan_base;  // the note's own pan (0xCA, a drum's)
    u8 surround;  // 128: the sub-track's
    u8 stereo;
    u8 use_sub_reverb;
    u8 use_sub_distortion;
    f32 velocity;
    f32 pitch;
    f32 volume;
    f32 current_volume;
    NasEnvPoint* envelope;
    NasWaveRef* wave;
    NasVoice* voice;
    sub_* sub;
    // The player's part.
    NasSeqReader reader;
    NasList node;
    u8 gate;
    u8 last_key;
    u8 porta_key;
    u8 porta_mode;  // bit 7: time in ticks
    u16 inherit;  // sub-track settings followed: 0 frequency, 1 volume, 3 pan, 4 transposition
    s16 ticks_left;
    s16 gate_time;
    s16 started_length;
    u16 porta_time;
    s16 transposition;
    u16 short_length;
    u16 last_length;
    f32 frequency;
    f32 freq_scale;
    f32 velocity_raw;
    NasInstrument* override_instrument;
    NasSweep sweep;
    NasVibratoSettings vibrato;
};

// A track or waiting slot that holds nobody.
inline NasNoteTrack* const NAS_NO_TRACK = reinterpret_cast<NasNoteTrack*>(~static_cast<uintptr_t>(0));

constexpr s32 NAS_VOICE_STATE_BYTES = 736;

// The global voice pool (the voices themselves live in the engine's memory).
struct NasVoices {
    NasChNode pool;
};
extern NasVoices AV;

extern const NasDrvReg NA_CHINIT_TABLE;
extern const NasDrvReg NA_SVCINIT_TABLE;
extern f32 StereoLeft[128];
extern f32 PhoneLeft[128];
extern f32 WideLeft[128];
extern u8 CDELAYTABLE[64];

void Nas_InitChNode(NasChNode* pool);
void Nas_AddListHead(NasList* list, NasList* node);
void Nas_AddList(NasList* list, NasList* node);
void Nas_CutList(NasList* node);
void* Nas_GetList(NasList* list);
NasVoice* __Nas_GetLowerPrio(NasList* list, s32 limit);
void Nas_InitChannelList(void);
// Sets every voice of the engine's memory to its start values and gives it its state block and
// filter copy from the misc heap. 0 when the heap ran out (the engine stays
// silent then).
s32 Nas_ChannelInit(void);
void Nas_AllocVoices(NasChNode* pool, s32 count);
void Nas_DeAllocAllVoices(NasChNode* pool);
void Nas_StopVoice(NasVoice* voice);
void Nas_smzSetPitch(NasVoice* voice, f32 pitch);
void Nas_smzSetParam(NasVoice* voice, const NasVoiceParams* params);

// 2^((i - 128) / 127): one octave in 127 steps from entry 128 on, continuing below.
extern f32 PCENTTABLE[256];
// A sine of 64 entries, then one of twice the frequency.
extern s16 wm_sin[128];

void Nas_EnvInit(NasEnvelope* envelope, NasEnvPoint* points);
f32 Nas_EnvProcess(NasEnvelope* envelope);
// The sweep's factor for this tick.
f32 Nas_SweepCalculator(NasSweep* sweep);
// The voice's sweep from its note's: factor 1.0 until it moves.
void Nas_SweepInit(NasVoice* voice, const NasSweep* from);
// The voice's vibrato from the settings its note chose.
void Nas_ChannelModInit(NasVoice* voice, const NasVibratoSettings* settings);
s16 Nas_ModTableRead(NasVibrato* vibrato);
f32 Nas_Modulator(NasVibrato* vibrato);
void Nas_ChannelModulation(NasVoice* voice);

NasVoice* Nas_AllocationOnRequest(NasNoteTrack* track);
void Nas_EntryTrack(NasVoice* voice, NasNoteTrack* track);
void Nas_StartVoice(NasVoice* voice);
void Nas_Release_Channel(NasNoteTrack* track);
void Nas_Release_Channel_Force(NasNoteTrack* track);
void Nas_UpdateChannel(void);
