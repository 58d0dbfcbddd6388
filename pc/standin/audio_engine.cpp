// The audio engine's parts that are not built yet: the sequence players and
// the DSP-channel engine. A sequence tick only updates the voices; every
// engine operation the port reaches is recorded for tests.
// Weak, so the engine's own definitions replace them.
#include "audio_engine_standin.h"
#include "pc_audio_engine.h"
#include "sdk/dsp.h"
#include "zaudio/zaudio.h"

#include <cstdio>
#include <cstring>

#define STANDIN __attribute__((weak))

namespace {
PCEngineCall calls[256];
s32 call_count = 0;

void record(const char* name, s32 a = 0, s32 b = 0, s32 c = 0) {
    if (call_count < 256) calls[call_count++] = {name, a, b, c};
}

DSPVoiceBlock CH_BUF[PC_DSP_VOICES] __attribute__((aligned(32)));

// The 4-tap resampling filter, rows 0-31; rows 32-63 mirror them.
const s16 kResRows[32][4] = {
    {3129, 26285, 3398, -33},  {2873, 26262, 3679, -40},  {2628, 26217, 3971, -48},  {2394, 26150, 4276, -56},
    {2173, 26061, 4592, -65},  {1963, 25950, 4920, -74},  {1764, 25817, 5260, -84},  {1576, 25663, 5611, -95},
    {1399, 25487, 5974, -106}, {1233, 25291, 6347, -118}, {1077, 25075, 6732, -130}, {932, 24838, 7127, -143},
    {796, 24583, 7532, -156},  {671, 24309, 7947, -170},  {554, 24016, 8371, -184},  {446, 23706, 8804, -198},
    {347, 23379, 9246, -212},  {257, 23036, 9696, -226},  {174, 22678, 10153, -240}, {99, 22304, 10618, -254},
    {31, 21917, 11088, -268},  {-30, 21517, 11564, -280}, {-84, 21104, 12045, -293}, {-132, 20679, 12531, -304},
    {-173, 20244, 13020, -314}, {-210, 19799, 13512, -323}, {-241, 19345, 14006, -330}, {-267, 18882, 14501, -336},
    {-289, 18413, 14997, -340}, {-306, 17937, 15493, -341}, {-320, 17456, 15988, -340}, {-330, 16970, 16480, -337},
};
const s16 kAdpcmPairs[16][2] = {{0, 0},         {2048, 0},     {0, 2048},      {1024, 1024},
                                {4096, -2048},  {3584, -1536}, {3072, -1024},  {4608, -2560},
                                {4200, -2248},  {4800, -2300}, {5120, -3072},  {2048, -2048},
                                {1024, -1024},  {-1024, 1024}, {-1024, 0},     {-2048, 0}};

u32 pack(s16 hi, s16 lo) { return static_cast<u32>(static_cast<u16>(hi)) << 16 | static_cast<u16>(lo); }
}  // namespace

s32 pc_engine_call_count(void) { return call_count; }
const PCEngineCall* pc_engine_calls(void) { return calls; }
void pc_engine_calls_clear(void) { call_count = 0; }
void pc_engine_record(const char* name, s32 a, s32 b, s32 c) { record(name, a, b, c); }

// ---- the sequence engine
void Nas_UpdateChannel(void);
// Until the sequence players come, a tick only updates the voices.
STANDIN void Nas_MySeqMain(s32) { Nas_UpdateChannel(); }
STANDIN void Nas_ReleaseGroup_Force(group_* g) {
    record("Nas_ReleaseGroup_Force", static_cast<s32>(g - AG.groups));
    g->flags = static_cast<u8>(g->flags & ~1);
}
STANDIN void Nas_SeqSkip(group_* g, s32 value) { record("Nas_SeqSkip", static_cast<s32>(g - AG.groups), value); }

// ---- the DSP-channel engine
STANDIN void DSP_InitBuffer(void) {
    std::memset(CH_BUF, 0, sizeof CH_BUF);
    u32 res[128];
    for (s32 row = 0; row < 64; row++) {
        const s16* r = row < 32 ? kResRows[row] : kResRows[63 - row];
        const s16 c0 = row < 32 ? r[0] : r[3], c1 = row < 32 ? r[1] : r[2];
        const s16 c2 = row < 32 ? r[2] : r[1], c3 = row < 32 ? r[3] : r[0];
        res[2 * row] = pack(c0, c1);
        res[2 * row + 1] = pack(c2, c3);
    }
    u32 adpcm[16];
    for (s32 i = 0; i < 16; i++) adpcm[i] = pack(kAdpcmPairs[i][0], kAdpcmPairs[i][1]);
    pc_dsp_setup_table(CH_BUF, res, adpcm);
}
STANDIN DSPVoiceBlock* GetDspHandle(s32 index) { return index >= 0 && index < PC_DSP_VOICES ? &CH_BUF[index] : nullptr; }
STANDIN void DSP_InvalChannelAll(void) {}
STANDIN void UpdateDSPchannelAll(void) {}
STANDIN void DspExtraTaskCheck(void) {}

// ---- banks and wave scenes
STANDIN void Zac_WaveDirectorySet(const char*) {}
STANDIN void Zac_ConnectTableInit(void) {}
STANDIN void Bank_Init(void) {}
STANDIN void Wavegroup_Init(void) {}
STANDIN void Wavegroup_Regist(void*, s32) {}
STANDIN void Bank_Regist(void*, s32) {}
typedef u32 (*ZacARAMCallback)(char* name, u32 source, u32 size, u32* out_size);
STANDIN void Zac_RegisterARAMCallback(ZacARAMCallback) {}
STANDIN void WaveScene_Set(s32, s32) {}
