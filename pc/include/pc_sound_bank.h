// Instrument banks and wave systems of the sound library, converted for the
// host: the big-endian blob is byte-swapped in place, then native records are
// built from it with offsets turned into host pointers. Records shared by
// several parents are swapped once and hosted once, so sharing survives.
// Native records are zero-filled allocations owned by the engine (never
// freed); some point into the blob, which must outlive them.
#pragma once
#include <cstddef>

#include "pc_types.h"

#define PC_ZBANK_ENTRIES 240
#define PC_ZBANK_INSTRUMENTS 128  // entries 0-127
#define PC_ZBANK_VOICE_LISTS 100  // entries 128-227
#define PC_ZBANK_PERC_SETS 12     // entries 228-239

struct PCZEffect {  // random or oscillator-effect record: 16 bytes copied
    u8 kind;
    u8 pad[3];
    u32 value[3];
};
struct PCZSense {  // sense record: 12 bytes copied
    u8 kind;
    u8 trigger;
    u8 centre;
    u8 pad;
    u32 value[2];
};
struct PCZVelRegion {  // 16-byte copy
    u8 velocity;
    u8 pad[3];
    u32 wave_id;
    f32 volume;
    f32 pitch;
};
struct PCZKeyRegion {
    u8 base_key;
    u8 pad[3];
    u32 count;
    PCZVelRegion* vel[1];  // count entries
};
struct PCZOsc {
    u8 mode;
    u8 pad[3];
    f32 rate;
    s16* attack;   // envelope entries (mode, time, value) inside the blob
    s16* release;  // likewise, or null
    f32 scale;
    f32 offset;
};
// The 16 bytes of an instrument's first four words keep their file order;
// the engine reads word 2 as the volume and word 3 as the pitch.
struct PCZInst {
    u32 header;
    u32 flags;
    f32 volume;
    f32 pitch;
    PCZOsc* osc[2];
    PCZEffect* effect[2];
    PCZSense* sense[2];
    u32 count;
    PCZKeyRegion* keys[1];  // count entries
};
struct PCZVoiceList {
    u8 head[8];
    u32 count;
    u32 pad;
    void* items[1];  // count pointers into the blob (records not converted)
};
// Percussion key: volume then pitch, as for instruments.
struct PCZPercKey {
    f32 volume;
    f32 pitch;
    PCZEffect* effect;
    PCZEffect* sense;  // second effect slot: a 16-byte copy of the sense record
    u32 count;
    u32 pad;
    PCZVelRegion* vel[1];  // count entries
};
struct PCZPercSet {
    u8 head[136];  // word 0 in host order, bytes 4-135 as in the file
    PCZPercKey* keys[128];
    u8 key_byte[128];
    s16 key_value[128];
};
struct PCZBank {
    u8 header[32];  // header words in host order
    u32 word32;
    u32 pad;
    void* entries[PC_ZBANK_ENTRIES];  // PCZInst*, PCZVoiceList*, PCZPercSet*
};

struct PCZWave {
    u8 kind;
    u8 format;
    u8 base_key;
    u8 pad;
    f32 sample_rate;
    u32 offset;
    u32 size;
    u32 loop;
    u32 loop_start;
    u32 loop_end;
    u32 sample_count;
    s16 loop_hist1;
    s16 loop_hist2;
    u32 word36;
};
struct PCZWaveArchive {
    char name[64];
    u32 word108;
    u32 count;
    PCZWave* waves[1];  // count entries
};
struct PCZWaveTable {
    u32 word0;
    u32 count;
    PCZWaveArchive* archives[1];
};
struct PCZWaveId {
    u32 id;
    u8 zero[44];
    u32 word48;
    u32 word52;
};
struct PCZWaveIdList {
    u32 word0;
    u32 count;
    PCZWaveId* ids[1];
};
struct PCZScene {
    u32 words[3];
    u32 pad;
    PCZWaveIdList* lists[3];
    u32 word24;
};
struct PCZSceneTable {
    u32 words[2];
    u32 count;
    u32 pad;
    PCZScene* scenes[1];
};
struct PCZWsys {
    u8 header[16];
    PCZWaveTable* waves;
    PCZSceneTable* scenes;
};

static_assert(offsetof(PCZBank, entries) == 40 && offsetof(PCZInst, osc) == 16 && offsetof(PCZInst, count) == 64 &&
                  offsetof(PCZInst, keys) == 72 && offsetof(PCZPercSet, keys) == 136 &&
                  offsetof(PCZPercSet, key_byte) == 1160 && offsetof(PCZPercSet, key_value) == 1288 &&
                  offsetof(PCZPercKey, count) == 24 && offsetof(PCZPercKey, vel) == 32 &&
                  offsetof(PCZOsc, attack) == 8 && offsetof(PCZOsc, scale) == 24 && sizeof(PCZOsc) == 32,
              "the engine reads these records at fixed offsets");

// Swap a bank / wave system blob in place (each shared record once).
void pc_zaudio_bswap_ibnk(void* blob, u32 size);
void pc_zaudio_bswap_wsys(void* blob, u32 size);
// Build the native records of a swapped blob. When the top record can't be
// allocated the blob itself is returned.
void* pc_zaudio_host_ibnk(void* blob, u32 size);
void* pc_zaudio_host_wsys(void* blob, u32 size);
