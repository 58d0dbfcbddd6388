// The sequence engine's memory, audio-ROM table of contents, loads, copies
// and native bank records.
#pragma once
#include "zaudio/zaudio.h"

// ---------------------------------------------------------------- archive tables

// Header and entries share one record size, so entry i is record i + 1.
struct NasArcHeader {
    u16 count;
    u16 unit;
    u32 pad;
    u64 base;
    u64 pad2;
};
struct NasArcEntry {
    u64 address;  // ROM offset; for an alias (size 0), the index it stands for
    u32 size;
    u8 medium;
    u8 policy;
    u16 wave_banks;  // banks: first << 8 | second (255 none)
    u16 counts;      // banks: instruments << 8 | drums
    u16 se_count;    // banks
};
static_assert(sizeof(NasArcHeader) == sizeof(NasArcEntry));

template <int N>
struct NasArcTable {
    NasArcHeader head;
    NasArcEntry entries[N];
};

constexpr s32 NAS_SEQ_ENTRIES = 353;
constexpr s32 NAS_BANK_ENTRIES = 176;
constexpr s32 NAS_WAVE_ENTRIES = 4;
constexpr s32 NAS_DATA_ENTRIES = 3;
constexpr s32 NAS_MAP_BYTES = 1424;

extern NasArcTable<NAS_SEQ_ENTRIES> AudioseqHeaderStart;
extern NasArcTable<NAS_BANK_ENTRIES> AudiobankHeaderStart;
extern NasArcTable<NAS_WAVE_ENTRIES> AudiowaveHeaderStart;
extern NasArcTable<NAS_DATA_ENTRIES> AudiodataHeaderStart;
extern u8 AudiomapHeaderStart[NAS_MAP_BYTES];

// ---------------------------------------------------------------- native bank records

struct NasWaveInfo {
    u32 word;  // bits 0-23 size, 24 relocated, 25 load with bank, 26-27 medium, 28-30 codec
    u8* data;
    void* loop;
    void* book;
};
struct NasWaveRef {
    NasWaveInfo* wave;
    f32 tuning;
};
struct NasEnvPoint {
    s16 delay;
    s16 level;
};
struct NasInstrument {
    u8 loaded;
    u8 low_limit;
    u8 high_limit;
    u8 release_rate;
    NasEnvPoint* envelope;
    NasWaveRef low;
    NasWaveRef normal;
    NasWaveRef high;
};
struct NasDrum {
    u8 release_rate;
    u8 pan;
    u8 loaded;
    NasWaveRef wave;
    NasEnvPoint* envelope;
};
typedef NasWaveRef NasSound;

struct NasBankInfo {
    u8 instruments;
    u8 drums;
    u8 wave1;
    u8 wave2;
    u16 se_count;
    NasInstrument** instrument_table;
    NasDrum** drum_table;
    NasSound* se_table;
};

// A sample waiting for its background copy into an auto slot.
struct NasReloadEntry {
    u32 key;  // source address + size + medium when listed (mod 2^32)
    NasWaveInfo* wave;
    u8* slot;
    u32 word;   // index << 24 | 0xFFFFFF
    u32 state;  // 0 pending, 1 done or cancelled
};

struct NasWaveCtx {
    s32 wave1;
    s32 wave2;
    u8* data1;
    u8* data2;
    s32 medium1;
    s32 medium2;
};

inline u32 nas_wave_size(u32 word) { return word & 0xFFFFFF; }
inline u32 nas_wave_medium(u32 word) { return (word >> 26) & 3; }
inline u32 nas_wave_codec(u32 word) { return (word >> 28) & 7; }

// ---------------------------------------------------------------- size-class caches

struct NasStayEntry {
    u8* address;
    u32 size;
    s16 id;
};
struct NasAutoSlot {
    u8* address;
    u32 size;
    s16 id;
};
struct NasSzCache {
    u32 stay_count;
    NasHeap stay_heap;
    NasStayEntry stay[16];
    u32 next;
    NasHeap auto_heap;
    NasAutoSlot slot[2];
};

struct NasEmemEntry {
    u8* buffer;
    u64 size;
    s16 type;
    s16 index;
};

struct NasSpec {
    u32 sample_rate;
    u8 multiplier;
    u8 voices;
    u8 players;
    u8 zero[2];
    u8 delay_lines;
    const void* delay_settings;
    u16 wave_buffer1;
    u16 wave_buffer2;
    u32 stored_word;
    u32 stay_sizes[3];
    u32 auto_sizes[3];
    u32 single_params[2];
};
extern const NasSpec NA_SPEC_CONFIG[1];

struct NasConfig {
    u8 voices;
    u16 time_base;
    u32 heap_size;
    u32 fixed_size;
    u32 emem_size;
};
extern const NasConfig AGC;

constexpr s32 NAS_SEQ_IDS = 360;
constexpr s32 NAS_BANK_IDS = 178;
constexpr s32 NAS_WAVE_IDS = 178;

// The engine's memory and loading state (part of the sequence engine's record).
struct NasMemory {
    u8* heap;
    u32 heap_size;
    NasHeap fixed_heap;
    NasHeap reconfig_heap;
    NasHeap second_heap;
    NasHeap misc_heap;
    NasHeap cache_heap;
    NasHeap stay_area;
    NasHeap auto_area;
    NasHeap emem_heap;
    NasEmemEntry emem[32];
    NasSzCache cache[3];
    u8 seq_state[NAS_SEQ_IDS];
    u8 bank_state[NAS_BANK_IDS];
    u8 wave_state[NAS_WAVE_IDS];
    NasArcHeader* seq_table;
    NasArcHeader* bank_table;
    NasArcHeader* wave_table;
    NasArcHeader* data_table;
    u8* map;
    s32 seq_count;
    NasBankInfo* bank_info;
    s32 toc_valid;
    // Derived by the reconfiguration.
    s32 samples_per_frame;
    s32 min_samples_per_frame;
    s32 max_samples_per_frame;
    s32 updates_per_frame;
    s32 samples_per_update;
    s32 min_samples_per_update;
    s32 max_samples_per_update;
    f32 resample_factor;
    f32 release_step;
    f32 envelope_scale;
    f32 release_table_scale;
    s32 tempo_conversion;
    f32 tempo_factor;
    s32 list_capacity;
    s32 voices;
    s32 players;
    u16 wave_buffer1;
    u16 wave_buffer2;
    u32 stored_word;
    u16 constant_1000;
    s32 spec_counter;
    NasCommand* lists[3];
    f32* release_table;
    struct NasVoice* voice_array;
    s32 voice_count;
    // The last bank-lookup failure.
    u32 last_error;
    // Synthesis: the driver-register rows (updates x voices) and each voice's
    // synthesis state.
    struct NasDrvReg* drv_rows;
    struct NasSynthState* synth_states;
    // Wave DMA buffers: kind 1 first, then kind 2, each kind with its ring.
    struct NasWaveDmaBuf* wave_dma;
    s32 wave_dma_kind1;
    s32 wave_dma_kind2;
    u8 wave_dma_ring[2][256];
    u8 wave_dma_read[2];
    u8 wave_dma_write[2];
    ZOSMesgQueue wave_dma_queue;
    u64 wave_dma_messages[64];
    // Copies.
    ZOSMesgQueue copy_queue;
    u64 copy_messages[1];
    ZOSMesgQueue load_queue;
    u64 load_messages[16];
    // Sample reload list made by a bank conversion.
    NasWaveInfo* reload[128];
    s32 reload_count;
    // Samples copied into auto slots in the background, one at a time, last
    // first; whether one of them is being copied now.
    NasReloadEntry bg_reload[120];
    s32 bg_reload_count;
    s32 bg_reload_copying;
    ZOSMesgQueue bg_wave_queue;
    u64 bg_wave_messages[16];
};
extern NasMemory AM;

// ---------------------------------------------------------------- heaps and caches

void* Nas_HeapAlloc_CL(NasHeap* heap, s32 size);
void* Nas_NcHeapAlloc(NasHeap* heap, s32 size);
void* Nas_NcHeapAlloc_CL(NasHeap* heap, s32 size);
void* Nas_2ndHeapAlloc(NasHeap* heap, s32 size);
void* Nas_2ndHeapAlloc_CL(NasHeap* heap, s32 size);
void Nas_SzHeapReset(u32 fixed_size);
void Nas_SzHeapDivide(void);
void Nas_SzStayClear(NasSzCache* cache);
void Nas_SzAutoClear(NasSzCache* cache);
void* Nas_SzHeapAlloc(s32 type, u32 size, s32 mode, s32 id);
void* Nas_SzCacheCheck(s32 type, s32 mode, s32 id);
void* __Nas_SzCacheCheck_Inner(s32 type, s32 mode, s32 id);
void Nas_ResetIDtable(void);
void Nas_ForceStopChannel(s32 bank);
void Nas_ForceStopSeq(s32 seq);
void __Nas_MemoryReconfig(void);
void MakeReleaseTable(void);
// Sends every enabled voice whose envelope runs into release at the rate.
void nas_release_all_voices(f32 rate);
void* EmemAlloc(s32 type, s32 index, u32 size);
void* EmemOnCheck(s32 type, s32 index);
void DirtyWave(s32 wave_bank);
u8* nas_state_table(s32 type);
// Whether an enabled voice plays from the bank.
s32 nas_bank_has_voices(s32 bank);

// ---------------------------------------------------------------- filters

extern s16 LSF_TABLE[16][8];
extern s16 HSF_TABLE[15][8];
extern s16 EL_FILTER[105][8];
extern s16 BP_FILTER[105][8];
void Nas_SetLPFilter(s16* coefficients, s32 cutoff);
void Nas_SetHPFilter(s16* coefficients, s32 cutoff);
// Row of the band tables for cutoffs 1 <= a < b <= 15.
s32 nas_filter_row(s32 a, s32 b);

// ---------------------------------------------------------------- table of contents and loads

void Nas_BankHeaderInit(NasArcHeader* table, u64 base, u16 unit);
void __SetVlute(s32 bank);
NasArcHeader* __Get_ArcHeader(s32 type);
NasArcEntry* nas_arc_entry(s32 type, s32 index);
s32 __Link_BankNum(s32 type, s32 index);
void* __Check_Cache(s32 type, s32 index);
s32 Nas_CheckIDseq(s32 index);
s32 Nas_CheckIDbank(s32 index);
void Nas_WriteIDseq(s32 index, s32 state);
void Nas_WriteIDbank(s32 index, s32 state);
void Nas_WriteIDwaveOnly(s32 index, s32 state);
void Nas_WriteIDwave(s32 index, s32 state);
void* __Load_Bank(s32 type, s32 index, s32* fresh);
void* __Load_Seq(s32 seq);
u8* __Load_Wave(s32 wave, s32* medium, s32 check_only);
u8* __Load_Wave_Check(s32 wave, s32* medium);
void* __Load_Ctrl(s32 bank);
void* Nas_PreLoadBank(s32 seq, s32* last_bank);
void __Kill_Bank(s32 bank);
s32 __Nas_StartSeq(s32 group, s32 seq);
s32 Nas_MapHeaderReadIndex(s32 seq);
u8 Nas_MapHeaderReadByte(s32 offset);
// The bank list of a sequence: its count, and the banks through *list.
s32 nas_seq_banks(s32 seq, const u8** list);
// Checks the installed table of contents against the ROM size; bad entries
// become missing (size 0 and not an alias). 1 when the tables are usable.
s32 nas_toc_check(u64 rom_size);
// Points the engine at the tables, makes their addresses absolute and checks
// them against the ROM size.
void nas_install_toc(u64 rom_size);
void nas_install_tables(NasArcHeader* seq, NasArcHeader* bank, NasArcHeader* wave, NasArcHeader* data, u8* map,
                        u64 rom_size);
void EntryWave(s32 wave_bank);

// ---------------------------------------------------------------- copies

s32 Nas_StartDma(s32, s32, s32, u64 rom_offset, void* destination, u32 size, ZOSMesgQueue* queue, s32 medium);
void Nas_FastCopy(u64 source, u8* destination, u32 size, s32 medium);

// ---------------------------------------------------------------- background loads

void Nas_BgCopyInit(void);
// A request, or null when all 16 are busy.
void* Nas_BgCopyReq(u64 source, u8* dest, u32 size, s32 medium, s32 parts, ZOSMesgQueue* queue, u32 word);
void Nas_BgCopyMain(s32 reconfiguring);
// Stops the copy in use with this completion word and reply queue before its
// next piece; 1 when there was one.
s32 nas_bg_copy_cancel(u32 word, ZOSMesgQueue* queue);
void* __Load_Bank_BG(s32 type, s32 index, s32 parts, s32 reply, ZOSMesgQueue* queue);
void Nas_PreLoad_BG(s32 type, s32 index, s32 parts, s32 reply, ZOSMesgQueue* queue);
void MK_Init(void);
void MK_load(s32 type, s32 index, u8* done);

// ---------------------------------------------------------------- single samples and voice loads

void Nas_Init_Single(u32 stay_size, u32 auto_size);
// Points every sample in a single-sample slot back to its source.
void Emem_KillSwMember(void);
// Points the samples of every cached wave bank back to the ROM.
void Dirty_AllWave(void);
// A slot buffer of the stay (stay != 0) or auto area, or null.
u8* Nas_Alloc_Single(u32 size, s32 wave_bank, u64 source, s32 medium, s32 stay);
NasWaveInfo* __GetWaveTable(s32 bank, s32 instrument);
void LpsInit(void);
void LpsDma(s32 reconfiguring);
// Results in *done: 1 loaded, 2 already in memory, 0 failed or busy, 3 no room.
s32 VoiceLoad(s32 bank, u32 instrument, u8* done);
s32 SeqLoad(s32 seq, u8* dest, u8* done);
// Copies the bank's load-with-bank samples into slots again: mode 0 at once
// into stay slots, mode 1 in the background into auto slots.
void WaveReload(s32 bank, s32 mode, NasWaveCtx* ctx);
// Lists the reference's sample for a reload when it loads with its bank and
// is not in main memory.
void __Reload(NasWaveRef* ref);
// WaveReload (mode 0) for every bank in the permanent area.
void EmemReload(void);
// Places the listed samples (AM.reload) into slots; mode as WaveReload.
// any_bank: a sample of medium 3 takes a slot that matches every bank.
void nas_place_listed_samples(NasWaveCtx* ctx, s32 mode, s32 any_bank);
// Advances the background reload list: 1 when there was nothing to do or a
// copy finished, 0 otherwise.
s32 Nas_CheckBgWave(s32 reconfiguring);

// ---------------------------------------------------------------- native banks

void Nas_BankOfsToAddr(s32 bank, u8* image, NasWaveCtx* ctx, s32 mode);
void Nas_BankOfsToAddr_Inner(s32 bank, u8* image, NasWaveCtx* ctx);
s32 Nas_BankOfsToAddr64(s32 bank, u8* image, NasWaveCtx* ctx);
// The conversion itself: image holds size bytes; fresh says the image is a
// new copy out of the ROM (sample records are then made again), else records
// already made from it are kept. 1 done, 0 when memory ran out (the bank's
// tables are then cleared).
s32 nas_bank_convert(s32 bank, u8* image, u32 size, NasWaveCtx* ctx, s32 fresh);
f32 pc_bank64_f32(u32 bits);
void pc_swap_adpcmloop(void* loop);
void pc_swap_adpcmbook(void* book);
void pc_swap_envdat(NasEnvPoint* env);
void pc_swap_envdat_seq(NasEnvPoint* env);
void pc_swap_envdat_entries(NasEnvPoint* env);
void pc_reset_envdat_bank_visited(void);
void pc_reset_envdat_seq_visited(void);
void pc_reset_envdat_visited_all(void);
// Forgets the swapped sequence envelopes inside [start, start + size): the
// range holds a fresh big-endian copy now.
void pc_forget_envdat_seq_range(const u8* start, u64 size);
// Loaded bank image lookups.
NasInstrument* ProgToVp(s32 bank, s32 instrument);
NasDrum* PercToPp(s32 bank, s32 drum);
NasSound* VpercToVep(s32 bank, s32 index);
// The instrument's wave for a key: its low or high range outside its limits.
NasWaveRef* NoteToVoice(NasInstrument* instrument, s32 key);
