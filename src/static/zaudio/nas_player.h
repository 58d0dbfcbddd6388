// The sequence players: groups, sub-tracks and note tracks running the
// sequence byte code, and the control step that carries their volume, pan and
// frequency down to the notes.
#pragma once
#include "zaudio/nas_voice.h"

constexpr s32 NAS_NOTE_TRACKS = 128;
// The external buffers the game hands a sub-track (melodies of 16 note codes);
// indices at or past this are not read or written.
constexpr u32 NAS_EXT_BYTES = 16;

extern const u8 SCOM_TABLE[96];
extern const u8 DEFAULT_VTABLE[16];
extern const u8 DEFAULT_GTABLE[16];
extern NasEnvPoint DEFAULT_ENV[3];
extern const u8 BDB_SEQDATA[176];
// Equal-tempered pitch ratios by key, key 60 at 1.0.
extern f32 PITCHTABLE[128];

// The sub-track every unassigned slot points to; operations on it are skipped.
extern sub_ NA_DUMMY_SUB;
extern NasNoteTrack NA_NOTE_TRACKS[NAS_NOTE_TRACKS];
extern NasList NA_NOTE_FREE;

void Nas_InitPlayer(void);
void Nas_InitNoteList(void);
void Nas_AssignSubTrack(s32 group);
void __InitGroup(group_* group);
void Nas_InitSubTrack(sub_* sub);
void Nas_GroupSeq(group_* group);
void Nas_SubSeq(sub_* sub);
void Nas_OpenSub(group_* group, s32 index, u8* start);
void Nas_ReleaseSubTrack(sub_* sub);
void Nas_AllocSub(group_* group, u16 mask);
void Nas_DeAllocSub(group_* group);
void Nas_PriorityChanger(sub_* sub, u8 value);
s32 Nas_ProgramChanger(sub_* sub, s32 instrument, NasInstrument** out, u8* release, NasEnvPoint** envelope);
void Nas_SubVoiceSet(sub_* sub, u8 value);
void Nas_SubVolumeSet(sub_* sub, u8 value);
u8 Nas_ReadByteData(NasSeqReader* reader);
s16 Nas_ReadWordData(NasSeqReader* reader);
u16 Nas_ReadLengthData(NasSeqReader* reader);

s32 Nas_EntryNoteTrack(sub_* sub, s32 index);
void Nas_CloseNoteTrack(sub_* sub, s32 index);
void Nas_ReleaseNoteTrack(NasNoteTrack* track);
void Nas_NoteSeq(NasNoteTrack* track);

void Nas_MainCtrl(group_* group);
void __Nas_CallWaveProcess_Sub(sub_* sub, s32 volume_changed, s32 transpose);

// A track that runs this many commands in one tick without waiting is a
// runaway script (a jump or call back to itself with no wait) and ends, so
// that sequence data cannot stall the audio thread.
constexpr s32 NAS_TICK_COMMAND_LIMIT = 8192;

// Whether the group's fifth bit (muted) is set; keeps the voices' copy in step.
inline bool nas_group_muted(const group_* g) { return (g->flags & 4) != 0; }

// Whether an envelope at data offset off ends (a point whose first value is
// 0, -1, -2 or -3, in either byte order) inside the group's sequence data:
// its points are swapped and read up to that end.
inline bool nas_env_fits(const group_* g, u32 off) {
    if (!g->seq_base) return false;
    for (u64 at = off; at + 4 <= g->seq_size; at += 4) {
        const u8* p = g->seq_base + at;
        const s16 be = static_cast<s16>(p[0] << 8 | p[1]);
        const s16 le = static_cast<s16>(p[1] << 8 | p[0]);
        if ((be <= 0 && be >= -3) || (le <= 0 && le >= -3)) return true;
    }
    return false;
}
