// The DSP-channel engine: audio memory (page table, ARAM heaps, extra DSP
// tasks), logical channels and their groups on the 64 DSP voices, the voice
// parameter blocks, instrument banks and wave scenes, one-shot notes, and the
// framework sequencer (track tree, interpreter state and byte code) that
// plays on them. Everything here runs inside the audio frame under the
// interrupt lock, except bank/wave registration and scene sets (game thread).
#pragma once
#include "pc_sound_bank.h"
#include "pc_types.h"
#include "sdk/dsp.h"

// ---------------------------------------------------------------- audio memory

constexpr s32 FAT_COUNT = 256;
// With 256 entries the table covers 1,048,576 bytes. A block of 5,000 bytes needs two pages, and
// its offset 5,000 - 1 is byte 903 of the second.
constexpr u32 FAT_PAGE = 4096;
// One entry per page. The owner is a handle number, so a page can be traced back to the block that
// holds it.
struct FATEntry {
    u16 owner;  // handle, 0xFFFF free
    u8* page;   // 4,096 bytes
};
// Describes a block as count table entries starting at first, which lets users keep a small handle
// instead of a host pointer.
struct FATHandle {
    u16 first;
    u16 count;  // 0: handle free
};
extern FATEntry FAT[FAT_COUNT];
extern FATHandle FH_TO_FAT[FAT_COUNT];
extern u32 ACTIVE_FATS;
extern u32 USEFAT_TAIL;

void FAT_Init(void);
// Returns 0xFFFF when the memory cannot be had. The sequence loader tests for that before it
// narrows the handle to the byte kept in the track.
u16 FAT_AllocateMemory(u32 size);
// For a sequence this comes after all its tracks are closed, since they read through the same
// handle.
void FAT_FreeMemory(u16 handle);
u8* FAT_GetPointer(u16 handle, u32 offset);
u8 FAT_ReadByte(u16 handle, u32 offset);
void FAT_StoreBlock(const u8* source, u16 handle, u32 offset, u32 length);

// Describes a region without containing it: address is a 32-bit number, not a host pointer. The
// records link to each other by pointer, so one must stay in place while another still refers to
// it.
struct zaheap_ {
    u8 kind;  // 0 block, 1 mother heap
    u8 group_byte;
    u16 count;
    u32 id;
    u32 address;  // 0 (or 0xFFFFFFFF): not placed
    u32 used;
    u32 size;
    zaheap_* first;
    zaheap_* mother;
    zaheap_* next;
    zaheap_* group;
    u32 word;
    zaheap_* group_next;
};
void Zac_InitHeap(zaheap_* heap);
void Zac_SelfInitHeap(zaheap_* heap, u32 address, u32 size, u8 group_byte);
void Zac_InitMotherHeap(zaheap_* heap, u32 address, u32 size, u8 group_byte);
s32 Zac_AllocHeap(zaheap_* block, zaheap_* mother, u32 size);
s32 Zac_SelfAllocHeap(zaheap_* block, zaheap_* mother, u32 size, u32 address);
s32 Zac_SetGroupHeap(zaheap_* block, zaheap_* group);

// The function receives data as its argument, a 64-bit value wide enough to carry a host pointer.
struct DspExTask {
    u8 kind;
    u32 argument;
    u64 data;
    void (*function)(u64 data);
};
extern DspExTask EX_DSPTASK[4];
extern u8 TASK_READPTR;
extern u8 TASK_REMAIN;
s32 DspExtraTaskCheck(void);

// ---------------------------------------------------------------- oscillators

// An oscillator / envelope definition: the converted bank's record.
typedef PCZOsc Osc_;

// The running state of one oscillator, kept apart from its definition. Each channel has four of
// these beside four definition pointers, so channels can share a definition and still progress
// separately.
struct Oscbuf_ {
    u8 state;  // 0 finished, 1 start, 2 running, 3 holding, 4-8 releases
    u8 curve;
    u16 pos;
    f32 time;
    f32 value;
    f32 target;
    f32 step;
    // Curve 1 with 10 units is 0x400A. The units part can reach 16,383.
    u16 release_override;  // bits 14-15 curve, 0-13 units; 0 none
};

// ---------------------------------------------------------------- channels and DSP voices

struct zc_;
struct zcs_;
struct DSPchannel_;
typedef void (*ZcCallback)(zc_* channel, u32 status);
typedef s32 (*ZcPreCallback)(zc_* channel, u32 event);
typedef u16 (*DSPCallback)(DSPchannel_* voice, u32 event);

// A logical channel holds what a note needs whether or not it has a DSP voice at the moment; dsp
// links it to the voice.
struct zc_ {
    u8 velocity;
    // CheckNoteStop takes 0xFF here as the sign that the note has ended.
    u8 key;
    u8 pause;
    u8 update_count;
    // Has to name the group whose lists hold the channel. Code that moves a channel between groups
    // updates it by hand, as move_one_channel does.
    zcs_* group;
    zc_** list;
    u8 source_kind;  // 0 wave, 2 oscillator
    PCZWave* wave;
    u32 wave_address;
    u32 words[2];
    DSPchannel_* dsp;
    // The single link of a list, so a channel can be in one list at a time.
    zc_* next;
    ZcCallback callback;
    ZcPreCallback pre_callback;
    s32 interval;
    s32 countdown;
    // An entry may be null, which NoteON checks before it copies a definition out.
    Osc_* osc[4];
    Oscbuf_ oscbuf[4];
    f32 base_pitch;
    f32 base_volume;
    f32 pitch;
    f32 volume;
    u8 pan_mode[3];
    f32 pan_power[3];
    f32 pan[3][3];  // [axis][note, oscillator, group]
    f32 pitch_factor;
    f32 volume_factor;
    f32 pitch_target;
    u16 dsp_pitch;
    u16 slide_frames;
    zcs_* applied_group;
    f32 group_pitch;
    f32 group_volume;
    u16 bus[6];
    u16 mixer[6];
    u8 prio[4];
    u16 release_time;
    // Tells successive uses of the same channel apart. A track keeps a copy in stamps and compares
    // the two before it stops a note through an old pointer.
    u16 generation;
    u32 monopoly;
    u8 monopoly_count;
};

// A group is a set of channel lists with the settings that belong to them. Every track embeds one,
// and channels point back to it, so it must not be cleared while channels still belong to it.
struct zcs_ {
    // The List_ functions do not maintain this; whoever moves a channel to another group adjusts
    // both counts. NoteON requires a count above zero and a free_list that is not null.
    u32 count;
    u32 borrowed;
    zc_* free_list;
    zc_* playing;
    zc_* release;
    zc_* wait;
    f32 volume;
    f32 pitch;
    f32 pan[3];
    s16 fir[8];
    s16 iir[4];
    u16 dist;
    u16 bus[6];
    u8 bus_byte[6];
    u8 delay_max;
    u8 filter_mode;
    u8 pan_mode[3];
    u8 prio[4];
    u16 release_time;
    u32 oneshot;
};

// Owner is the counterpart of zc_::dsp. The two pointers tie a voice to its logical channel, and
// releasing a voice names both.
struct DSPchannel_ {
    u8 index;
    u8 state;  // 0 free, 1 allocated, 2/3 pair, 4 force-stopping
    u8 byte2;
    u8 prio;
    u16 release_time;
    u16 countdown;
    zc_* owner;
    DSPCallback callback;
};

// With 256 logical channels on 64 voices, at least 192 channels are without a voice at any moment,
// which is why channels can wait for one.
constexpr s32 ZC_CHANNELS = 256;
constexpr s32 DSP_VOICES = 64;
extern zc_ CHANNEL[ZC_CHANNELS];
extern zcs_ GLOBAL_CHANNEL;
extern DSPchannel_ DSPCH[DSP_VOICES];
extern DSPVoiceBlock CH_BUF[DSP_VOICES];
extern zc_* waitp[32];
extern u32 waittime[32];
extern u8 cur_top, cur_tail, cur_waits;

s32 List_CountChannel(zc_** list);
s32 List_CutChannel(zc_* channel);
// Takes the address of the head because removing a channel changes it. Callers must expect null
// from an empty list.
zc_* List_GetChannel(zc_** list);
// Links the channel in without setting its group or the group's count; move_one_channel does both
// itself.
void List_AddChannel(zc_** list, zc_* channel);
void List_AddChannelTail(zc_** list, zc_* channel);
void InitZcs(zcs_* group);
void InitGlobalChannel(void);
s32 FixAllocChannel(zcs_* group, s32 n);
void FixReleaseChannel(zc_* channel);
// Used when a root closes, as it has no parent group to receive the channels.
void FixReleaseChannelAll(zcs_* group);
// Used when a child track closes, so that its channels stay with the sequence and serve the
// parent.
void FixMoveChannelAll(zcs_* from, zcs_* to);
void Channel_Init(zc_* channel);
void Channel_FirstInit(zc_* channel);
s32 CheckLogicalChannel(zc_* channel);
s32 PlayLogicalChannel(zc_* channel);
s32 StopLogicalChannel(zc_* channel);
s32 ForceStopLogicalChannel(zc_* channel);
// NoteON calls this last, once the pan powers, oscillators and track settings of the new note are
// in place.
s32 ResetInitialVolume(zc_* channel);
void KillBrokenLogicalChannels(DSPchannel_* voice);
u16 CommonCallbackLogicalChannel(DSPchannel_* voice, u32 event);
void InitDSPchannel(void);
DSPchannel_* AllocDSPchannel(s32 pair, zc_* owner);
s32 DeAllocDSPchannel(DSPchannel_* voice, zc_* owner);
DSPchannel_* GetLowerDSPchannel(void);
s32 BreakLowerDSPchannel(u8 priority);
s32 ForceStopDSPchannel(DSPchannel_* voice);
DSPVoiceBlock* GetDspHandle(s32 index);
s32 Add_WaitDSPChannel(zc_* channel);
s32 Del_WaitDSPChannel(zc_* channel);
void Cancel_WaitDSPChannel(zc_* channel);
void __Entry_WaitChannel(s32 flag);
void EntryCheck_WaitDSPChannel(void);
void UpdateDSPchannelAll(void);

// ---------------------------------------------------------------- DSP voice parameters

struct FxBuf_ {
    s16 enable;
    s16 length;
    void* buffer;
    s16 bus_a;
    s16 vol_a;
    s16 bus_b;
    s16 vol_b;
    s16 filter[8];
};
struct FxLineSetting {
    u8 enable;
    u16 bus_a;
    s16 vol_a;
    u16 bus_b;
    s16 vol_b;
    s32 length;
    s16 filter[8];
};
extern FxBuf_ FX_BUF[4];
extern const u16 connect_table[12];
extern const u8 COMP_BLOCKSAMPLES[8];
extern const u8 COMP_BLOCKBYTES[8];
constexpr s32 MAX_MIXERLEVEL = 12000;

void DSP_SetPitch(s32 voice, u16 pitch);
void DSP_SetMixerInitDelayMax(s32 voice, u8 value);
void DSP_SetMixerInitVolume(s32 voice, s32 bus, u16 volume, u8 byte);
void DSP_SetMixerVolume(s32 voice, s32 bus, u16 volume, u8 byte);
void DSP_SetBusConnect(s32 voice, s32 bus, u8 number);
void DSP_SetOscInfo(s32 voice, u32 waveform);
void DSP_SetWaveInfo(s32 voice, const PCZWave* wave, u32 aram_address);
void DSP_SetPauseFlag(s32 voice, u8 flag);
void DSP_SetDistFilter(s32 voice, s16 value);
void DSP_SetFilterTable(s16* destination, const s16* coefficients, s32 count);
void DSP_SetIIRFilterParam(s32 voice, const s16* coefficients);
void DSP_SetFIR8FilterParam(s32 voice, const s16* coefficients);
void DSP_SetFilterMode(s32 voice, u16 mode);
void DSP_PlayStart(s32 voice);
void DSP_PlayStop(s32 voice);
void DSP_AllocInit(s32 voice);
void DSP_FlushChannel(s32 voice);
void DSP_FlushBuffer(void);
void DSP_InvalChannelAll(void);
void DSP_ClearBuffer(void);
void DSP_SetupBuffer(void);
void DSP_InitBuffer(void);
void UpdateEffecterParam(zc_* channel);
f32 PanCalc(const f32* parts, const f32* powers, u8 mode);
f32 DoEffectOsc(zc_* channel, u8 kind, f32 value);
void __UpdateZcToDSPInit(zc_* channel);
void __UpdateZcToDSP(zc_* channel);
void UpdateZcToDSP(zc_* channel);
s32 DFX_SetFxLine(s32 line, void* buffer, const FxLineSetting* settings);

// ---------------------------------------------------------------- banks and wave scenes

typedef PCZInst Inst_;
typedef PCZPercKey Pmap_;
typedef PCZVelRegion Vmap_;
typedef PCZWaveId CtrlWave_;

extern void* bankp[256];
extern u16 WS_V2P_TABLE[256];
extern u16 BNK_V2P_TABLE[256];
extern f32 C5BASE_PITCHTABLE[128];
extern f32 KEY_TABLE[64];
extern zaheap_ aram_mother;

void Bank_Init(void);
s32 Bank_Regist(void* file, s32 number);
void* Bank_Get(s32 number);
PCZBank* Bank_Test(void* file);
void* Bank_InstChange(PCZBank* bank, s32 n);
void* Bank_PercChange(PCZBank* bank, s32 n);
s32 Bank_GetInstKeymap(const Inst_* instrument, u8 key);
Vmap_* Bank_GetInstVmap(const Inst_* instrument, u8 key, u8 velocity);
Vmap_* Bank_GetPercVmap(const PCZPercSet* set, u8 key, u8 velocity);
f32 Bank_SenseToOfs(const PCZSense* sense, u8 x);
f32 Bank_RandToOfs(const PCZEffect* random);
// The definition is read only and progress is kept in state, so the same definition can drive
// several oscillators.
f32 Bank_OscToOfs(const Osc_* definition, Oscbuf_* state);
f32 Zam_PitchToCent(f32 a, f32 b);
void Zac_WsConnectTableSet(u32 virt, u16 n);
void Zac_BnkConnectTableSet(u32 virt, u16 n);
u16 Zac_WsVirtualToPhysical(u32 virt);
// NoteON passes the high byte of register 6 and keeps the low byte of the result, because a packed
// note has eight bits for the bank.
u16 Zac_BnkVirtualToPhysical(u32 virt);
void Zac_ConnectTableInit(void);
void Zac_WaveDirectorySet(const char* path);
// LoadAram_Default has this same signature and so can serve as such a callback.
typedef u32 (*ZacARAMCallback)(const char* name, u32 offset, u32 size, s32* status, zaheap_* heap);
ZacARAMCallback Zac_RegisterARAMCallback(ZacARAMCallback callback);
zaheap_* Get_AramMotherHeap(void);
void Init_AramMotherHeap(void);
u32 LoadAram(const char* path, s32* status, u32 aram_address);
u32 LoadAramSingle(const char* path, u32 offset, u32 length, s32* status, u32 aram_address);
u32 LoadAram_Default(const char* name, u32 offset, u32 size, s32* status, zaheap_* heap);
u32 LoadAram_All(const char* name, s32* status, zaheap_* heap);
u32 LoadAram_One(const char* name, u32 offset, u32 size, s32* status, zaheap_* heap);
// Forgets the ARAM mother heap and the loader callback (tests only).
void pc_zac_bank_reset(void);
s32 Zac_SceneSet(PCZWaveTable* info, PCZSceneTable* table, s32 scene, s32 make_current);
u32 UpdateWave(PCZWaveArchive* archive, PCZWaveIdList* list, u32 first);
void UpdateWave_Extern(PCZWaveTable* info, PCZSceneTable* table, PCZWaveIdList* list);
CtrlWave_* SearchWave(PCZWaveIdList* list, u32 wave);
CtrlWave_* __GetSoundHandle(PCZSceneTable* table, u32 id, u32 scene);
CtrlWave_* GetSoundHandle(PCZSceneTable* table, u32 id);

// What the engine keeps beside the converted wave records (never written
// into them): heaps, load status words and wave-information pointers.
zaheap_* Wave_ArcHeap(const PCZWaveArchive* archive);
s32* Wave_ArcStatus(const PCZWaveArchive* archive);
s32* Wave_InfoStatus(const PCZWave* wave);
void Wave_SetInfoStatus(const PCZWave* wave, s32* status);
zaheap_* Wave_CtrlHeap(const CtrlWave_* control);
s32* Wave_CtrlStatus(const CtrlWave_* control);
PCZWave* Wave_CtrlInfo(const CtrlWave_* control);
void Wave_SetCtrlInfo(const CtrlWave_* control, PCZWave* info);
// Reads a status word written by the audio disc queue.
s32 Wave_LoadStatus(const s32* status);
// The scene's linked scenes: count (at most 4) and numbers.
u32 Wave_SceneLinkCount(const PCZScene* scene);
// Keep i below Wave_SceneLinkCount, which makes 3 the highest possible index.
u32 Wave_SceneLink(const PCZScene* scene, u32 i);

extern PCZSceneTable* wavegroup[256];
extern PCZWaveTable* wavearc[256];
extern PCZSceneTable* CGRP_ARRAY;
void Wavegroup_Init(void);
s32 Wavegroup_Regist(void* file, s32 number);
PCZSceneTable* Wave_Test(void* file);
void PTconvert(void* file);
PCZSceneTable* WaveidToWavegroup(u32 id, u32 group);
s32 __WaveScene_Set(s32 number, s32 scene, s32 flag);
s32 WaveScene_Set(s32 number, s32 scene);

// ---------------------------------------------------------------- one-shot notes

extern Osc_ VIBRATO_DEF, TREMOLO_DEF, ENVELOPE_DEF, ADSR_DEF, PERC_ENV, OSC_ENV;
extern s16 VIB_TABLE[18], TRE_TABLE[18], REL_TABLE[6], OSC_REL[6], ADS_TABLE[12];
extern const u8 polys_table[16];

// The three Play functions take the same packed note and differ by program number in NoteON: below
// 228 here, 228 to 239 for percussion, 240 and above for oscillators. Null means no note was
// started.
zc_* Play_1shot(zcs_* group, u32 note, s32 gate);
zc_* Play_1shot_Perc(zcs_* group, u32 note, s32 gate);
zc_* Play_1shot_Osc(zcs_* group, u32 note, s32 gate);
void Stop_1Shot(zc_* channel);
// The sequencer calls this with a release other than 0; a release of 0 goes to Stop_1Shot instead.
void Stop_1Shot_R(zc_* channel, u16 release);
void AllStop_1Shot(zcs_* group);
void FlushRelease_1Shot(zcs_* group);
// Acts on a channel that already holds a note. GateON leaves the slot's voice and stamp as they
// were, so the note is still the same one to the track.
void Gate_1Shot(zc_* channel, u8 key, u8 velocity, s32 gate);
void SetPitchTarget_1Shot(zc_* channel, f32 target, u16 frames);
void SetKeyTarget_1Shot(zc_* channel, u8 key, u16 frames);
// NoteON passes registers 8, 9 and 10, whose defaults are 0, 1 and 1.
void UpdatePanPower_1Shot(zc_* channel, f32 p1, f32 p2, f32 p3);
void Effecter_Overwrite_1ShotD(zc_* channel, Osc_* definition, u32 slot);
// A root passes its channel limit as n and a child passes 0. A child can still play, because
// NoteON fetches idle channels from its ancestors.
void Init_1shot(zcs_* group, u32 n);
s32 One_CheckInstWave(u32 note);
void* InstRead(u8 bank, u8 program);
void* PercRead(u8 bank, u8 program);
Vmap_* VmapRead(const Inst_* instrument, u8 key, u8 velocity);
void Main1Shot_Update(zc_* channel, u32 status);
s32 Extra_Update(zc_* channel, u32 event);
void OSf32tos8(f32 value, s8* out);

// ---------------------------------------------------------------- framework sequencer

struct extbuf_ {
    u32 first;
    // Opening a child that uses the buffer adds one and closing a track that uses it takes one
    // away, so the two must stay paired.
    s32 use_count;
    u16 flags;
    u16 pending;
    f32 volume;
    f32 pan2;
    f32 pan3;
    f32 pitch;
    f32 pan;
    f32 tempo;
    s16 fir[8];
};

// At rest current equals target and steps is 0, which is how Init_Track leaves every parameter.
struct MoveParam {
    f32 current;
    f32 target;
    f32 steps;
    f32 step;
};

// Starting a track clears both flags but not value, so value may still hold what an earlier user
// of the record wrote.
struct SeqPort {
    u8 import;
    u8 export_;
    s16 value;
};

constexpr s32 SEQ_PARAMS = 18;

// Roots and children use the same record; a null parent marks a root. Children share the root's
// data but have their own position, registers, note slots and channel group.
struct seqp_ {
    // Set for data used in place. It is null when the sequence is reached through handle, as with
    // kinds 1 and 2.
    u8* base;
    // An offset rather than a pointer, so it works the same for data in place and data behind a
    // handle.
    u32 pos;
    u32 depth;
    // Room for eight levels, with a loop counter beside each in loops. A track starts at depth 0.
    u32 stack[8];
    s16 loops[8];
    u8 state;  // 0 free, 1 running, 2 loaded, 3 stop requested
    u8 data_kind;
    u8 handle;
    // Must be set before Init_Track, which tests bit 1. The value 4 makes NoteON play on the
    // parent's group.
    u8 connect;
    seqp_* parent;
    seqp_* child[16];
    u32 connect_name;
    s32 id;
    s32 wait;
    s32 note_count;
    u8 notes[8];
    zc_* voices[8];
    // Signed here but unsigned in the channel, so comparisons cast back: generation 40,000 is
    // stored as -25,536 and matches again after the cast to u16.
    s16 stamps[8];
    u8 last_gate;
    u8 last_velocity;
    s32 last_length;
    u8 last_kind;
    u8 last_note;
    u8 tie;
    zcs_ group;
    MoveParam param[SEQ_PARAMS];
    // Register 6 holds virtual bank and program, and 8 to 10 hold the pan powers. Init_Track gives
    // 6 to 13 their starting values and zeroes the rest.
    s16 reg[32];
    extbuf_* ext;
    // Buffers set aside by child number. A child picks up its entry when it is opened, so a change
    // here does not reach a child that is already open.
    extbuf_* child_ext[16];
    SeqPort port[16];
    // On a root this is the part of a tick left over after a callback, below 1.0 once the
    // callback's loop has finished.
    f32 tick_acc;
    f32 ticks_per_callback;
    u16 timebase;
    u16 tempo;
    u8 time_mode;
    Osc_ osc[2];
    // One code per entry of osc. Codes 14 and 15 make NoteON skip that oscillator.
    u8 osc_route[2];
    s16 adsr_table[12];
    s16 adsr_release[6];
    s8 transpose;
    s8 total_transpose;
    s32 tick_count;
    u8 pause_switch;
    u8 pause_flags;
    u8 mute;
    // Bit n mutes child n when it is opened: 0x0008 mutes child 3. The child also starts muted if
    // this track is.
    u16 child_mute;
    u8 int_service;
    u8 int_pending;
    u8 int_enabled;
    u8 timer_repeats;
    u32 int_entry[8];
    u32 saved_pos;
    u32 saved_wait;
    s32 timer_counter;
    u32 timer_reload;
    u32 update;
    u8 ext_mode[3];
    u8 parent_mode[3];
    u8 registered;
    u8 own_tempo;
    // Decides whether closing the track queues the record for reuse. A record supplied by the
    // caller has 0 here and stays with the caller.
    u8 from_pool;
    Oscbuf_ oscbuf[3];
    // The data's size, for bounds checks on every read and target.
    u32 size;
    // A host copy of an ext buffer that a sequence placed in its data.
    extbuf_ data_ext;
    // Host copies of envelope tables taken from the data (32 entries each):
    // per oscillator, its table and its release table.
    s16 env_copy[2][2][96];
};

extern seqp_ seq[256];
extern seqp_* rootseq[16];
extern extbuf_ ROOT_OUTER[16];
extern u16 SEQ_REMAIN;

void Zaq_Reset(void);
seqp_* GetNewTrack(void);
s32 BackTrack(seqp_* track);
s32 AllocNewRoot(seqp_* track);
s32 DeAllocRoot(seqp_* track);
void Init_Track(seqp_* track, uintptr_t value, seqp_* parent);
s32 Zaq_SetSeqData(seqp_* track, u8* data, u32 size, s32 kind);
s32 Zaq_SetSeqData_Limit(seqp_* track, u8* data, u32 size, s32 kind, s32 limit);
// Takes the slot number that Zaq_SetSeqData returned. An index out of range, an empty slot or a
// root not in state 2 gives 0.
s32 Zaq_StartSeq(s32 root);
s32 Zaq_OpenTrack(seqp_* parent, u8 byte, u32 position);
// Closes the whole branch below the track as well. Null or a track already closed is ignored.
void Zaq_CloseTrack(seqp_* track);
void __AllNoteOff(seqp_* track);
void __StopSeq(seqp_* root);
// Has the form of a player callback. It returns 0 while the sequence goes on and -1 once it has
// ended or was stopped.
s32 Zaq_RootCallback(void* root);
u32 pc_zaq_free_tracks(void);

// Note slots.
s32 NoteON(seqp_* track, s32 slot, u8 key, u8 velocity, s32 time);
s32 NoteOFF_R(seqp_* track, s32 slot, u16 release);
// The same as NoteOFF_R with release 0.
s32 NoteOFF(seqp_* track, s32 slot);
s32 GateON(seqp_* track, s32 slot, u8 key, u8 velocity, s32 time);
s32 CheckNoteStop(seqp_* track, s32 slot);

// Interpreter state.
void Osc_Setup_Vibrato(seqp_* track, s32 slot);
void Osc_Setup_Tremolo(seqp_* track, s32 slot);
void Osc_Setup_Simple(seqp_* track, u8 kind);
void Osc_Init_Env(seqp_* track);
void Osc_Clear_Overwrite(seqp_* track);
void Osc_Setup_SimpleEnv(seqp_* track, u8 kind, u32 offset);
void Osc_Setup_ADSR(seqp_* track, const s16* values);
void Osc_Setup_Full(seqp_* track, u8 flags, u32 table, u32 release);
void Osc_Update_Param(seqp_* track, s32 index, f32 value);
u8* Zam_OfsToAddr(seqp_* track, u32 offset);
u8 __ByteReadOfs(seqp_* track, u32 offset);
u16 __WordReadOfs(seqp_* track, u32 offset);
u32 __24ReadOfs(seqp_* track, u32 offset);
u32 __LongReadOfs(seqp_* track, u32 offset);
u8 __ByteRead(seqp_* track);
u16 __WordRead(seqp_* track);
u32 __24Read(seqp_* track);
s16 Zam_ReadRegDirect(seqp_* track, u32 n);
u32 Zam_ReadReg32(seqp_* track, u32 n);
u32 Zam_ReadRegXY(seqp_* track);
void Zam_WriteRegDirect(seqp_* track, u32 n, s16 value);
void Zam_WriteRegXY(seqp_* track, u32 value);
void Zam_WriteRegParam(seqp_* track, u8 n);
s16 Extend8to16(u8 value);
u32 __ExchangeRegisterValue(seqp_* track, u8 n);
s32 __ConditionCheck(seqp_* track, u8 c);
u32 LoadTbl(seqp_* track, u32 base, s32 index, u32 kind);
s32 Zam_SEQtimeToDSPtime(seqp_* track, s32 ticks, u8 gate);
void Zam_WriteTimeParam(seqp_* track, u8 n);
void Zam_UpdateTempo(seqp_* track);
s32 Zam_WritePortAppDirect(seqp_* track, u8 port, s16 value);
void Zam_SetInterrupt(seqp_* track, u8 n);
void Zam_TryInterrupt(seqp_* track);
void Zam_InitRegistTrack(void);
void Zam_RegistTrack(seqp_* track, u32 name);
void Zam_UnRegistTrack(seqp_* track);
// The loader runs this on a root's buffer before assigning it, since the slot may have served an
// earlier sequence.
void Zam_InitExtBuffer(extbuf_* buffer);
void Zam_AssignExtBuffer(seqp_* track, extbuf_* buffer);
void Zam_SetExtFirFilterD(extbuf_* buffer, const s16* coefficients);
f32 __PanCalc(f32 own, f32 other, f32 weight, u8 mode);
void Zam_UpdateTrackAll(seqp_* track);
// NoteON calls this with bits 3 for every note it starts, while loading and opening a track use
// Zam_UpdateTrackAll.
void Zam_UpdateTrack(seqp_* track, u32 bits);

// Holds a pointer to a track record, so a closing track has to be unregistered; otherwise the name
// would lead to whatever track uses the record next.
struct TrackListEntry {
    seqp_* track;
    u32 name;
};
// Room for 32 entries against 256 records, so not every track can be registered at once.
extern TrackListEntry TRACK_LIST[32];
extern u32 T_LISTS;

// Byte code.
s32 Zam_SeqmainNote(seqp_* track, u8 mute);
s32 Cmd_Process(seqp_* track, u8 command, u16 mask);
s32 RegCmd_Process(seqp_* track, s32 from_register, s32 count);
void SeqUpdate(seqp_* track, u32 bits);
// Each of the 128 rows has four values, the same length as the iir array of a group.
extern s16 CUTOFF_TO_IIR_TABLE[128][4];
// One array for the whole sequencer, not one per track, so its contents do not belong to any track
// for longer than the current command.
extern u32 SEQ_ARG[8];
extern u8 SEQ_CMD;
extern seqp_* SEQ_P;
