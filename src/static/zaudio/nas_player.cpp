// The sequence players: groups and sub-tracks. Sequence data comes from the
// ROM, so every read through the script and every write into it is checked
// against the loaded sequence; a track that steps outside ends.
#include "zaudio/nas_player.h"
#include "sdk/os.h"

#include "pc_data_objects.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Indexed by command minus 0xA0 and so defined for 0xA0 to 0xFF. Note tracks read it as well as
// sub-tracks and groups. A wrong entry would leave the cursor inside an operand, and all that
// follows would be misread.
const u8 SCOM_TABLE[96] = {
    0x81, 0x00, 0x81, 0x00, 0x01, 0x00, 0x42, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // A0
    0x81, 0x00, 0x81, 0x01, 0x00, 0x00, 0x00, 0x81, 0x01, 0x01, 0x01, 0x42, 0x81, 0x81, 0x01, 0x00,  // B0
    0x00, 0x01, 0x81, 0x00, 0x00, 0x00, 0x01, 0x42, 0x01, 0x01, 0x01, 0x81, 0x01, 0x01, 0x81, 0x81,  // C0
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x81, 0x01, 0x01, 0x01, 0x81, 0x01,  // D0
    0x01, 0x03, 0x03, 0x01, 0x00, 0x01, 0x01, 0x81, 0x03, 0x01, 0x00, 0x02, 0x00, 0x01, 0x01, 0x82,  // E0
    0x00, 0x01, 0x01, 0x01, 0x01, 0x81, 0x00, 0x00, 0x01, 0x81, 0x81, 0x81, 0x81, 0x00, 0x00, 0x00,  // F0
};
// Velocities for the note commands 0xD0 to 0xDF, in use until a group script points at its own
// table with 0xD2. The gate table below serves 0xE0 to 0xEF and is replaced by 0xD1.
const u8 DEFAULT_VTABLE[16] = {12, 25, 38, 51, 57, 64, 71, 76, 83, 89, 96, 102, 109, 115, 121, 127};
const u8 DEFAULT_GTABLE[16] = {229, 203, 177, 151, 139, 126, 113, 100, 87, 74, 61, 48, 36, 23, 10, 0};
NasEnvPoint DEFAULT_ENV[3] = {{1, 32000}, {1000, 32000}, {-1, 0}};
const u8 BDB_SEQDATA[176] = {
    0xd3, 0x20, 0xd5, 0x3c, 0xda, 0x01, 0x00, 0x0a, 0xdb, 0x7f, 0xdd, 0xc8, 0xd7, 0xff, 0xff, 0x90, 0x00, 0x18,
    0xfd, 0x8c, 0x80, 0xf4, 0xfb, 0xff, 0xec, 0xe8, 0x00, 0x00, 0xff, 0x00, 0x40, 0x40, 0x00, 0x00, 0xd0, 0x00,
    0xdc, 0x00, 0xc3, 0xdf, 0x7f, 0xe0, 0x7f, 0xd8, 0x00, 0xd7, 0x60, 0xfe, 0x60, 0xf2, 0xfc, 0xc7, 0x00, 0x00,
    0xa4, 0xc7, 0x00, 0x00, 0x9a, 0x74, 0x61, 0xc7, 0x00, 0x00, 0x47, 0x62, 0xc7, 0x00, 0x00, 0x49, 0xc6, 0x00,
    0xc1, 0x00, 0xc8, 0x7e, 0xf3, 0x09, 0xc8, 0x01, 0xf3, 0x21, 0x88, 0x00, 0x98, 0xf4, 0x1f, 0x88, 0x00, 0x9c,
    0xcc, 0x00, 0xc7, 0x00, 0x00, 0xa4, 0x64, 0xc7, 0x00, 0x00, 0xa5, 0xfe, 0x60, 0xf5, 0x00, 0x71, 0x64, 0xf5,
    0x00, 0x65, 0x90, 0xf4, 0xbe, 0xf4, 0xee, 0x88, 0x00, 0x9c, 0xcc, 0x00, 0xc7, 0x00, 0x00, 0xa5, 0xfe, 0x60,
    0xf5, 0x00, 0x88, 0x64, 0xf5, 0x00, 0x7c, 0x90, 0xf4, 0xa7, 0xc7, 0x00, 0x00, 0xa4, 0x74, 0xf4, 0xed, 0x42,
    0x6e, 0x6b, 0x50, 0x72, 0x67, 0x4f, 0x6e, 0x00, 0xc7, 0x05, 0x27, 0x08, 0xca, 0x40, 0xc1, 0x7f, 0xc9, 0x00,
    0xc4, 0xc2, 0x00, 0x00, 0x80, 0x04, 0xf4, 0xf9, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Frequency ratios by key, with key 60 at 1.0 when computed. Note tracks index it directly and
// rely on keys from 0 to 127.
f32 PITCHTABLE[128];
PC_DATA_OBJECT(PITCHTABLE);
// Fills sub-track slots that have no real sub-track, so a script can name one without meeting a
// null pointer. Code that would change a sub-track tests is_dummy first.
sub_ NA_DUMMY_SUB;
NasNoteTrack NA_NOTE_TRACKS[NAS_NOTE_TRACKS];
NasList NA_NOTE_FREE;

namespace {

// The built-in script is rewritten by its own commands, so it runs from a copy.
u8 bdb_live[sizeof BDB_SEQDATA];

// Set by a read or write outside the running group's sequence data.
bool fault = false;
// The group whose data limits Nas_ReadByteData. While it is null, the reader checks just for a
// null cursor, so script code has to run inside Nas_GroupSeq, which sets it.
const group_* running = nullptr;

struct Bounds {
    u8* base;
    u32 size;
};
// A null group gives a null base, which inside rejects, so callers needn't test the group
// themselves.
Bounds bounds_of(const group_* g) { return {g ? g->seq_base : nullptr, g ? g->seq_size : 0}; }

// With n = 0 the position just past the end is accepted. That is enough for a table start, because
// its entries are checked again when they are read.
bool inside(const group_* g, const u8* p, u32 n) {
    const Bounds b = bounds_of(g);
    if (!b.base || !p || p < b.base) return false;
    const u64 off = static_cast<u64>(p - b.base);
    return off + n <= b.size;
}

// A pointer to n bytes at data offset off, or null (and a fault) outside.
u8* at(const group_* g, u32 off, u32 n) {
    if (!g || !g->seq_base || static_cast<u64>(off) + n > g->seq_size) {
        fault = true;
        return nullptr;
    }
    return g->seq_base + off;
}

// Puts the value together from bytes, so neither the host's byte order nor the alignment of the
// offset matters.
u16 be16(const u8* p) { return static_cast<u16>(p[0] << 8 | p[1]); }

// The big-endian u16 at data offset off, or 0 with a fault.
u16 word_at(const group_* g, u32 off) {
    const u8* p = at(g, off, 2);
    return p ? be16(p) : 0;
}

// Scripts change their own bytes while they run. A write outside the data is dropped and leaves a
// fault, which ends the script that asked for it.
void write_at(const group_* g, u32 off, u8 value) {
    if (u8* p = at(g, off, 1)) *p = value;
}

// A jump target inside the data, or null with a fault.
u8* target(const group_* g, u32 off) { return at(g, off, 1); }

// Worked out in signed 64 bits so that a jump before the start shows as a negative offset: from
// offset 10, a delta of -12 gives -2 and is refused.
u8* target_rel(const group_* g, u8* from, s32 delta) {
    if (!g || !g->seq_base || !from) {
        fault = true;
        return nullptr;
    }
    const s64 off = static_cast<s64>(from - g->seq_base) + delta;
    if (off < 0 || off >= static_cast<s64>(g->seq_size)) {
        fault = true;
        return nullptr;
    }
    return g->seq_base + off;
}

u32 random_word() { return AG.random_mix; }

// A null slot counts as a dummy too.
bool is_dummy(const sub_* s) { return !s || s == &NA_DUMMY_SUB; }

// A pool never set up (the player not started yet) holds no voices.
void pool_return(NasChNode* pool) {
    if (pool->free.next) Nas_DeAllocAllVoices(pool);
}

s32 tempo_unit() { return AM.tempo_conversion > 0 ? AM.tempo_conversion : 1; }

}  // namespace

// ---------------------------------------------------------------- reading

u8 Nas_ReadByteData(NasSeqReader* r) {
    if (!r->cursor || (running && !inside(running, r->cursor, 1))) {
        fault = true;
        return 0;
    }
    return *r->cursor++;
}

// Two statements fix the order of the reads. The result is signed for relative jumps; callers that
// want a data offset cast it to u16.
s16 Nas_ReadWordData(NasSeqReader* r) {
    const u8 hi = Nas_ReadByteData(r);
    const u8 lo = Nas_ReadByteData(r);
    return static_cast<s16>(hi << 8 | lo);
}

// Holds 0 to 127 in one byte and up to 32767 in two, so the result never looks like the -1 that
// common_com uses for the end.
u16 Nas_ReadLengthData(NasSeqReader* r) {
    const u8 b = Nas_ReadByteData(r);
    if (b & 0x80) return static_cast<u16>((b & 0x7F) << 8 | Nas_ReadByteData(r));
    return b;
}

namespace {

// Fetches the single operand of a flow command. 0xFD is left out because its length has a variable
// size and is read in common_com; 0xFE and 0xFF have no operand.
u16 convert_com(NasSeqReader* r, u8 command) {
    if (command < 0xA0 || command >= 0xFD) return 0;
    const u8 format = SCOM_TABLE[command - 0xA0];
    if ((format & 3) != 1) return 0;
    if (format & 0x80) return static_cast<u16>(Nas_ReadWordData(r));
    return Nas_ReadByteData(r);
}

// Consumes the operands SCOM_TABLE gives the command; returns them.
void read_operands(NasSeqReader* r, u8 command, u16 out[3]) {
    out[0] = out[1] = out[2] = 0;
    const u8 format = SCOM_TABLE[command - 0xA0];
    const s32 count = format & 3;
    for (s32 i = 0; i < count; i++) {
        const bool word = format & (0x80 >> i);
        out[i] = word ? static_cast<u16>(Nas_ReadWordData(r)) : Nas_ReadByteData(r);
    }
}

void push(NasSeqReader* r, u8* position) {
    if (r->depth >= 8) {
        // Nesting beyond the stack: the track ends rather than overrun it.
        fault = true;
        return;
    }
    r->stack[r->depth++] = position;
}

// The commands 0xF2-0xFF, the same at every level: 0 continue, -1 end,
// otherwise ticks to wait.
s32 common_com(const group_* g, NasSeqReader* r, u8 command, u16 operand) {
    switch (command) {
    case 0xF2:
        if (r->value < 0) r->cursor = target_rel(g, r->cursor, static_cast<s8>(operand));
        break;
    case 0xF3:
        if (r->value == 0) r->cursor = target_rel(g, r->cursor, static_cast<s8>(operand));
        break;
    case 0xF4:
        r->cursor = target_rel(g, r->cursor, static_cast<s8>(operand));
        break;
    case 0xF5:
        if (r->value >= 0) r->cursor = target(g, operand);
        break;
    // Drops a level without jumping, which lets a script leave a loop early or forget a return
    // position.
    case 0xF6:
        if (r->depth > 0) r->depth--;
        break;
    case 0xF7:
        if (r->depth == 0) {
            fault = true;
            break;
        }
        // The count is lowered before the test, so a loop with count 3 goes back twice and runs
        // three times in all.
        if (--r->loops[r->depth - 1] != 0)
            r->cursor = r->stack[r->depth - 1];
        else
            r->depth--;
        break;
    case 0xF8:
        if (r->depth >= 8) {
            fault = true;
            break;
        }
        r->loops[r->depth] = static_cast<u8>(operand);  // 0 counts down through 255: 256 runs
        push(r, r->cursor);
        break;
    case 0xF9:
        if (r->value < 0) r->cursor = target(g, operand);
        break;
    case 0xFA:
        if (r->value == 0) r->cursor = target(g, operand);
        break;
    case 0xFB:
        r->cursor = target(g, operand);
        break;
    // The return position must be pushed before the cursor is replaced. If the stack is full, the
    // jump still happens but fault ends the script before it reads on.
    case 0xFC:
        push(r, r->cursor);
        r->cursor = target(g, operand);
        break;
    case 0xFD:
        // A length of 0 returns 0 and so doesn't wait at all; reading continues in the same tick.
        return Nas_ReadLengthData(r);
    case 0xFE:
        return 1;
    case 0xFF:
        if (r->depth == 0) return -1;
        r->cursor = r->stack[--r->depth];
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- lists and set-up

void Nas_InitNoteList(void) {
    NA_NOTE_FREE.prev = NA_NOTE_FREE.next = &NA_NOTE_FREE;
    NA_NOTE_FREE.count = 0;
    NA_NOTE_FREE.pool = nullptr;
    for (NasNoteTrack& t : NA_NOTE_TRACKS) {
        t.node.prev = t.node.next = nullptr;
        t.node.value = &t;
        Nas_AddList(&NA_NOTE_FREE, &t.node);
    }
}

// Keeps flag 8, the mute that a group script sets by mask, and clears the rest, so the sub-track
// is stopped until Nas_OpenSub starts it. All change flags are set to make the next control step
// compute everything afresh.
void Nas_InitSubTrack(sub_* s) {
    if (is_dummy(s)) return;
    s->flags = static_cast<u8>(s->flags & 8);
    s->change_flags = 0xFF;
    s->reader.depth = 0;
    s->wait = 0;
    s->db_field = 0;
    s->volume = 1.0f;
    s->volume_scale = 1.0f;
    s->freq_scale = 1.0f;
    s->pan = 64;
    s->pan_weight = 128;
    s->voicing.priority = 3;
    s->voicing.release_priority = 1;
    s->reverb = 0;
    s->effect_byte = s->noise = s->distortion = s->comb_size = 0;
    s->surround = 255;
    s->comb_gain = 0;
    s->voicing.stereo = 0;
    s->vel_random = s->gate_random = 0;
    s->vib_rate_start = s->vib_rate_target = 2048;
    s->vib_depth_start = s->vib_depth_target = 0;
    s->vib_rate_time = s->vib_depth_time = s->vib_delay = 0;
    s->filter = nullptr;
    s->voicing.release = 240;
    s->voicing.sustain = 0;
    s->voicing.envelope = DEFAULT_ENV;
    // 255 reads back as -1 in the signed script value, which the table commands take as no
    // selection.
    std::memset(s->ports, 255, sizeof s->ports);
    Nas_InitChNode(&s->voicing.voices);
    s->start_position = 0;
    s->start_word2 = 0;
    s->ext_data = nullptr;
}

// The release comes first because the sub-track setup below resets the voice pools, and voices
// still in them have to be handed back before that.
void Nas_InitMySeq(group_* g) {
    Nas_ReleaseGroup(g);
    g->flags = static_cast<u8>(g->flags & ~0x40);
    g->wait = 0;
    g->fade_state = 1;
    g->fade_timer = 0;
    g->fadein_time = 0;
    g->tempo_acc = 0;
    // This is 120 * 48, the value the tempo command 0xDD works out for operand 120 before its cap.
    g->tempo = 5760;
    g->tempo_change = 0;
    g->fade_volume = 1.0f;
    g->fade_step = 0.0f;
    g->saved_fade_volume = 0.0f;
    g->mute_scale = 0.5f;
    g->transposition = 0;
    g->alloc_mode = 0;
    g->vtable = DEFAULT_VTABLE;
    g->gtable = DEFAULT_GTABLE;
    g->call_counter = 0;
    g->tick_count = 0;
    for (sub_* s : g->subs) Nas_InitSubTrack(s);
}

// Slots get the dummy and flag 1 is cleared before Nas_InitMySeq. The release inside it then finds
// no sub-tracks to close and stops before it touches the state of a cached sequence or bank.
void __InitGroup(group_* g) {
    for (sub_*& s : g->subs) s = &NA_DUMMY_SUB;
    g->flags = static_cast<u8>(g->flags & ~(1 | 4 | 8 | 0x10 | 0x80));
    g->muted = 0;
    std::memset(g->ports, 255, sizeof g->ports);
    g->mute_behaviour = 0x60;
    g->volume = 1.0f;
    g->pitch = 1.0f;
    Nas_InitChNode(&g->voices);
    Nas_InitMySeq(g);
}

// Replaces the dummies of one group with its sixteen pooled sub-tracks. The wipe also clears the
// group link and the index, so both are set again before the setup.
void Nas_AssignSubTrack(s32 index) {
    if (index < 0 || index >= NAS_GROUPS) return;
    group_* g = &AG.groups[index];
    for (s32 i = 0; i < 16; i++) {
        sub_* s = &AG.sub_pool[index][i];
        *s = sub_{};
        s->group = g;
        s->index = static_cast<u8>(i);
        g->subs[i] = s;
        Nas_InitSubTrack(s);
    }
}

// The note list and the dummy are made before the groups, since __InitGroup puts the dummy in
// every slot. The table is tested at entry 60 because a filled table has 1.0 there.
void Nas_InitPlayer(void) {
    // Game data that the relocation map may have filled; computed otherwise.
    if (PITCHTABLE[60] == 0.0f)
        for (s32 i = 0; i < 128; i++) PITCHTABLE[i] = static_cast<f32>(std::exp2((i - 60) / 12.0));
    // Static, so that a second start-up doesn't print the message again.
    static bool logged = false;
    if (!logged) {
        logged = true;
        OSReport("[SEQ] pitch and cents tables are computed, not bit-exact\n");
    }
    Nas_InitNoteList();
    NA_DUMMY_SUB = sub_{};
    for (NasNoteTrack& t : NA_NOTE_TRACKS) {
        t.sub = nullptr;
        t.flags = static_cast<u8>(t.flags & ~1);
    }
    for (s32 i = 0; i < NAS_GROUPS; i++) {
        AG.groups_p[i] = &AG.groups[i];
        AG.groups[i].number = static_cast<u8>(i);
        __InitGroup(&AG.groups[i]);
        Nas_AssignSubTrack(i);
    }
    // The dedicated group runs the built-in script. It has one real sub-track, in slot 0, and the
    // dummy in the other fifteen.
    group_* d = &AG.dedicated_group;
    __InitGroup(d);
    sub_* s = &AG.dedicated_sub;
    *s = sub_{};
    s->group = d;
    d->subs[0] = s;
    Nas_InitSubTrack(s);
    s->flags = static_cast<u8>(s->flags & ~1);
    // 255 stands for no cached sequence and no cached bank. The code that marks cache entries
    // skips this value.
    d->seq_no = 255;
    d->bank = 255;
    // Copied again at each start-up, so bytes the script changed in an earlier run don't carry
    // over.
    std::memcpy(bdb_live, BDB_SEQDATA, sizeof bdb_live);
    d->seq_base = bdb_live;
    d->seq_size = sizeof bdb_live;
    // No start is pending, so take_start leaves the reader set just below as it is.
    d->seq_cursor = nullptr;
    d->reader = NasSeqReader{};
    d->reader.cursor = bdb_live;
    d->wait = 0;
    d->flags |= 1;
    d->skip_count = 0;
}

// ---------------------------------------------------------------- release

void Nas_ReleaseSubTrack(sub_* s) {
    if (is_dummy(s)) return;
    s->flags |= 2;
    for (s32 i = 0; i < 4; i++) Nas_CloseNoteTrack(s, i);
    pool_return(&s->voicing.voices);
    s->flags = static_cast<u8>(s->flags & ~1);
}

// Sub-tracks and voices are released even for a group that isn't running. The cache marks after
// the flag test are changed only when a running group stops, so a second call doesn't write them
// again.
void Nas_ReleaseGroup(group_* g) {
    for (sub_* s : g->subs) Nas_ReleaseSubTrack(s);
    pool_return(&g->voices);
    if (!(g->flags & 1)) return;
    g->flags = static_cast<u8>((g->flags & ~1) | 2);
    if (g->seq_no != 255 && g->seq_no < NAS_SEQ_IDS && Nas_CheckIDseq(g->seq_no)) Nas_WriteIDseq(g->seq_no, 3);
    if (g->bank != 255 && Nas_CheckIDbank(g->bank)) Nas_WriteIDbank(g->bank, 4);
    // The bank no group plays any more is the first one to give up its
    // temporary slot.
    if (g->bank != 255) {
        NasSzCache& banks = AM.cache[1];
        if (banks.slot[0].id == g->bank)
            banks.next = 0;
        else if (banks.slot[1].id == g->bank)
            banks.next = 1;
    }
}

// Flag 2 has to be set before the release: Nas_ReleaseNoteTrack reads it to choose the forced
// release. An ordinary release sets it only after the sub-tracks are closed.
void Nas_ReleaseGroup_Force(group_* g) {
    g->flags |= 2;
    Nas_ReleaseGroup(g);
}

void Nas_DeAllocSub(group_* g) {
    for (sub_* s : g->subs) Nas_ReleaseSubTrack(s);
}

// Bit n stands for sub-track n, so mask 0x0005 sets up 0 and 2. This passes on the group's bank,
// mute behaviour and allocation flags but starts nothing; Nas_OpenSub does that.
void Nas_AllocSub(group_* g, u16 mask) {
    for (s32 i = 0; i < 16; i++, mask >>= 1) {
        if (!(mask & 1) || is_dummy(g->subs[i])) continue;
        sub_* s = g->subs[i];
        s->voicing.bank = g->bank;
        s->voicing.mute_behaviour = g->mute_behaviour;
        s->voicing.alloc_flags = g->alloc_mode;
    }
}

// A null start, from a target outside the data, opens nothing. Volume, pan and sound are left from
// before, so a script that reuses a sub-track has to set what it needs.
void Nas_OpenSub(group_* g, s32 index, u8* start) {
    sub_* s = g->subs[index & 15];
    if (is_dummy(s) || !start) return;
    s->flags = static_cast<u8>((s->flags | 1) & ~2);
    s->reader.depth = 0;
    s->reader.cursor = start;
    s->wait = 0;
    for (s32 i = 0; i < 4; i++) Nas_CloseNoteTrack(s, i);
}

// ---------------------------------------------------------------- sub-track settings

void Nas_PriorityChanger(sub_* s, u8 b) {
    // A zero half leaves its setting alone: 0x53 sets priority 3 and release priority 5, while
    // 0x03 changes just the priority.
    if (b & 15) s->voicing.priority = b & 15;
    if (b >> 4) s->voicing.release_priority = b >> 4;
    if (s->voicing.priority < 2) s->voicing.priority = 2;
    if (s->voicing.release_priority == 0) s->voicing.priority = 1;
}

// Returns the instrument number plus 2, as 0 and 1 are the kinds for drums and sound effects;
// instrument 5 becomes 7. On failure it returns 0 with a null instrument, and the release rate and
// envelope keep their old values.
s32 Nas_ProgramChanger(sub_* s, s32 instrument, NasInstrument** out, u8* release, NasEnvPoint** envelope) {
    NasInstrument* inst = instrument >= 0 && instrument < 126 ? ProgToVp(s->voicing.bank, instrument) : nullptr;
    *out = inst;
    if (!inst) return 0;
    if (release) *release = inst->release_rate;
    if (envelope) *envelope = inst->envelope;
    return instrument + 2;
}

// Operands from 128 are stored as they are, 127 becomes kind 0 and 126 kind 1. The pointers 1 and
// 2 are marks and not addresses: set_voice uses the instrument only for kinds 2 to 127.
void Nas_SubVoiceSet(sub_* s, u8 b) {
    if (b & 0x80) {
        s->kind = b;
        s->instrument = nullptr;
    } else if (b == 127) {
        s->kind = 0;
        s->instrument = reinterpret_cast<NasInstrument*>(1);
    } else if (b == 126) {
        s->kind = 1;
        s->instrument = reinterpret_cast<NasInstrument*>(2);
    } else {
        s->kind = static_cast<s16>(
            Nas_ProgramChanger(s, b, &s->instrument, &s->voicing.release, &s->voicing.envelope));
        if (s->kind == 0) {
            s->instrument = nullptr;
            // Without this flag set_voice finds no sub-track sound, so notes stay silent unless
            // their track has a program of its own.
            s->flags = static_cast<u8>(s->flags & ~0x10);
            return;
        }
    }
    s->flags |= 0x10;
}

void Nas_SubVolumeSet(sub_* s, u8 b) { s->volume = static_cast<s8>(b) / 127.0f; }

namespace {

// The table holds big-endian offsets of two bytes. Table 0x100 with value 3 reads the word at
// 0x106 and returns that place in the data.
u8* jump_by_table(const group_* g, u32 table, s8 v) { return target(g, word_at(g, table + 2u * static_cast<u8>(v))); }

// The number counts from the end of the sequence's bank list: with three banks, 0 picks list[2]. A
// number past the list, or a bank that isn't in the cache, leaves the current bank in use.
void bank_switch(sub_* s, u8 k) {
    group_* g = s->group;
    s32 bank = k;
    if (g->bank != 255) {
        const u8* list = nullptr;
        const s32 count = nas_seq_banks(g->seq_no, &list);
        if (k >= count) return;
        bank = list[count - 1 - k];
    }
    if (__Check_Cache(1, bank)) s->voicing.bank = static_cast<u8>(bank);
}

// Shared by 0xE7, which takes the eight bytes from elsewhere in the data, and 0xE8, which has them
// in the command itself.
void set_eight(sub_* s, const u8 v[8]) {
    s->voicing.mute_behaviour = v[0];
    s->voicing.alloc_flags = v[1];
    Nas_PriorityChanger(s, v[2]);
    // The byte is sign-extended before it is stored unsigned: 0xF4 is -12 and is kept as 0xFFF4.
    // Note tracks cast it back to s8 when they add it to a key.
    s->db_field = static_cast<u16>(static_cast<s16>(static_cast<s8>(v[3])));
    s->pan = v[4];
    s->pan_weight = v[5];
    s->reverb = v[6];
    s->effect_byte = v[7];
    s->change_flags |= 4;
}

// Callers pass the whole low nibble, so bit 8 is masked off, and numbers 4 to 7 fall on track 0.
// The cursor is set only if a track could be had.
void start_track(sub_* s, s32 n, u8* at_) {
    if (!at_) return;
    n &= 7;
    if (n >= 4) n = 0;
    if (Nas_EntryNoteTrack(s, n) == 0) s->tracks[n]->reader.cursor = at_;
}

// Sub-track commands below 0xA0: 0 continue, else end the tick (1 waits).
s32 sub_low(sub_* s, u8 c) {
    group_* g = s->group;
    NasSeqReader* r = &s->reader;
    const s32 n = c & 15;
    switch (c & 0xF0) {
    case 0x00:
        if (n == 0) return 0;
        s->wait = static_cast<u16>(n);
        return 1;
    case 0x10:
        // The port is the status byte of the load: it is set to 255 and its address is passed to
        // VoiceLoad, so a script can watch the port.
        if (n < 8) {
            s->ports[n] = 255;
            if (r->value < 0) s->ports[n] = 0;
            else VoiceLoad(s->voicing.bank, static_cast<u8>(r->value), &s->ports[n]);
        } else {
            s->ports[n - 8] = 255;
            VoiceLoad(s->voicing.bank, static_cast<u32>(s->word) + 256u, &s->ports[n - 8]);
        }
        return 0;
    case 0x20: {
        const u16 off = static_cast<u16>(Nas_ReadWordData(r));
        Nas_OpenSub(g, n, target(g, off));
        return 0;
    }
    // Ports are how sub-tracks talk to each other: this writes one of another sub-track's eight
    // ports, and 0x40 reads one, with -1 if the slot holds the dummy.
    case 0x30: {
        const u8 k = Nas_ReadByteData(r);
        if (!is_dummy(g->subs[n])) g->subs[n]->ports[k & 7] = static_cast<u8>(r->value);
        return 0;
    }
    case 0x40: {
        const u8 k = Nas_ReadByteData(r);
        r->value = is_dummy(g->subs[n]) ? -1 : static_cast<s8>(g->subs[n]->ports[k & 7]);
        return 0;
    }
    // Subtracting lets the conditional jumps compare: a value equal to the port becomes 0, which
    // 0xF3 and 0xFA test for.
    case 0x50:
        r->value = static_cast<s8>(r->value - s->ports[n & 7]);
        return 0;
    case 0x60:
        r->value = static_cast<s8>(s->ports[n & 7]);
        // Ports 0 and 1 are emptied by reading, so a message in them is taken once. The other six
        // keep their value.
        if ((n & 7) < 2) s->ports[n & 7] = 255;
        return 0;
    case 0x70:
        if (n < 8) {
            s->ports[n] = static_cast<u8>(r->value);
        } else {
            const s16 d = Nas_ReadWordData(r);
            start_track(s, n, target_rel(g, r->cursor, d));
        }
        return 0;
    case 0x80:
        if (n < 8) {
            const s32 t = (n & 7) >= 4 ? 0 : n & 7;
            NasNoteTrack* tr = s->tracks[t];
            // The script gets -1 for no track, 1 for a track that has ended, and 0 for one still
            // playing.
            r->value = tr ? static_cast<s8>((tr->flags >> 1) & 1) : static_cast<s8>(-1);
        } else {
            const u16 off = static_cast<u16>(Nas_ReadWordData(r));
            start_track(s, n, target(g, off));
        }
        return 0;
    case 0x90:
        if (n < 8) {
            // A value of -1 means nothing was selected, and no track is started.
            Nas_CloseNoteTrack(s, (n & 7) >= 4 ? 0 : n & 7);
        } else if (r->value != -1) {
            if (!s->table || !inside(g, s->table, 0)) {
                fault = true;
                return 0;
            }
            const u32 toff = static_cast<u32>(s->table - g->seq_base) + 2u * static_cast<u8>(r->value);
            start_track(s, n, target(g, word_at(g, toff)));
        }
        return 0;
    default:
        return 0;
    }
}

// The table pointer outlives the command that set it, so it is checked again at each use. All ones
// marks the failure, because 0 is a valid offset.
u32 table_off(const sub_* s) {
    const group_* g = s->group;
    if (!s->table || !inside(g, s->table, 0)) {
        fault = true;
        return 0xFFFFFFFFu;
    }
    return static_cast<u32>(s->table - g->seq_base);
}

// Sub-track commands 0xA0-0xF1.
s32 sub_high(sub_* s, u8 c) {
    group_* g = s->group;
    NasSeqReader* r = &s->reader;
    u16 op[3];
    // All operands the table lists are read before the switch, so a case that does nothing still
    // leaves the cursor on the next command.
    read_operands(r, c, op);
    s8& v = r->value;
    switch (c) {
    case 0xA0:
    case 0xA1: {
        const u32 i = c == 0xA0 ? op[0] : s->word;
        // Without external data, or past its end, the script value stays as it was and no fault is
        // raised.
        if (s->ext_data && i < NAS_EXT_BYTES) v = static_cast<s8>(s->ext_data[i]);
        break;
    }
    case 0xA2:
    case 0xA3: {
        const u32 i = c == 0xA2 ? op[0] : s->word;
        if (s->ext_data && i < NAS_EXT_BYTES) s->ext_data[i] = static_cast<u8>(v);
        break;
    }
    case 0xA4: s->surround = static_cast<u8>(op[0]); break;
    case 0xA5: v = static_cast<s8>(v + s->index); break;
    // Adding the index gives each sub-track a byte of its own: with address 0x200, sub-track 3
    // writes to 0x203.
    case 0xA6: write_at(g, op[1] + s->index, static_cast<u8>(v + op[0])); break;
    case 0xA7: {
        const s32 sh = op[0] & 15;
        // Bit 0x80 shifts right and the low nibble is the distance, so operand 0x82 turns 12 into
        // 3. Bit 0x40 keeps the old sign bit: 0x41 turns 0x81 into 0x82.
        s32 nv = (op[0] & 0x80) ? (v >> sh) : (v << sh);
        if (op[0] & 0x40) nv = (nv & 0x7F) | (v & 0x80);
        v = static_cast<s8>(nv);
        break;
    }
    case 0xA8: s->word = static_cast<u16>(((2 * s->word) & 0x7F80) | (s->word & 0x7F) | 0x8000); break;
    // Sixteen bytes are eight s16 values. The filter points into the sequence data and not at a
    // copy.
    case 0xB0: s->filter = reinterpret_cast<s16*>(at(g, op[0], 16)); break;
    case 0xB1: s->filter = nullptr; break;
    case 0xB2: s->word = word_at(g, op[0] + 2u * static_cast<u8>(v)); break;
    case 0xB3:
        if (s->filter) Nas_SetBPFilter(s->filter, op[0] >> 4, op[0] & 15);
        break;
    // Length 0 checks just the start of the table, as its size isn't known here. Each lookup
    // checks the entry it reads.
    case 0xB4: s->table = at(g, s->word, 0); break;
    case 0xB5: {
        const u32 t = table_off(s);
        if (t != 0xFFFFFFFFu) s->word = word_at(g, t + 2u * static_cast<u8>(v));
        break;
    }
    case 0xB6: {
        const u32 t = table_off(s);
        if (t != 0xFFFFFFFFu)
            if (const u8* p = at(g, t + static_cast<u8>(v), 1)) v = static_cast<s8>(*p);
        break;
    }
    // An operand of 0 asks for the whole random word; otherwise the result runs from 0 to the
    // operand minus 1.
    case 0xB7: s->word = static_cast<u16>(op[0] ? random_word() % op[0] : random_word()); break;
    case 0xB8: v = static_cast<s8>(op[0] ? random_word() % op[0] : random_word()); break;
    case 0xB9: s->vel_random = static_cast<u8>(op[0]); break;
    case 0xBA: s->gate_random = static_cast<u8>(op[0]); break;
    case 0xBB:
        s->comb_size = static_cast<u8>(op[0]);
        s->comb_gain = op[1];
        break;
    case 0xBC: s->word = static_cast<u16>(s->word + op[0]); break;
    case 0xBD: s->start_position = op[0]; break;
    case 0xBE:
        // The number is checked against the four slots before use, and an empty slot leaves the
        // script value unchanged.
        if (op[0] < 4 && AG.callbacks[op[0]]) v = static_cast<s8>(AG.callbacks[op[0]](v, s));
        break;
    case 0xC1: Nas_SubVoiceSet(s, static_cast<u8>(op[0])); break;
    case 0xC2: s->table = at(g, op[0], 0); break;
    case 0xC3: s->flags = static_cast<u8>(s->flags & ~0x40); break;
    case 0xC4: s->flags |= 0x40; break;
    case 0xC5:
        // With -1 the command falls through to the one after it, so a script can poll a port and
        // jump only when something has arrived.
        if (v != -1) {
            const u32 t = table_off(s);
            if (t != 0xFFFFFFFFu) r->cursor = target(g, word_at(g, t + 2u * static_cast<u8>(v)));
        }
        break;
    case 0xC6: bank_switch(s, static_cast<u8>(op[0])); break;
    case 0xC7: write_at(g, op[1], static_cast<u8>(v + op[0])); break;
    case 0xC8: v = static_cast<s8>(v - op[0]); break;
    case 0xC9: v = static_cast<s8>(v & op[0]); break;
    case 0xCC: v = static_cast<s8>(op[0]); break;
    case 0xCA:
        s->voicing.mute_behaviour = static_cast<u8>(op[0]);
        s->change_flags |= 2;
        break;
    case 0xCB:
        if (const u8* p = at(g, op[0] + static_cast<u32>(static_cast<u8>(v)), 1)) v = static_cast<s8>(*p);
        break;
    // A sub-track may name itself here; Nas_SubSeq checks after each command whether its own
    // sub-track is still running.
    case 0xCD: Nas_ReleaseSubTrack(g->subs[op[0] & 15]); break;
    case 0xCE: s->word = op[0]; break;
    case 0xCF:
        // The high byte goes first, so the big-endian readers get the same number back.
        write_at(g, op[0], static_cast<u8>(s->word >> 8));
        write_at(g, op[0] + 1u, static_cast<u8>(s->word));
        break;
    case 0xD0:
        s->voicing.headset_effects = static_cast<u8>(op[0] >> 7);
        s->voicing.stereo = static_cast<u8>(op[0] & 127);
        break;
    case 0xD1: s->voicing.alloc_flags = static_cast<u8>(op[0]); break;
    case 0xD2: s->voicing.sustain = static_cast<u8>(op[0]); break;
    case 0xD3:
        s->freq_scale = PCENTTABLE[(static_cast<s8>(op[0]) + 128) & 255];
        // Bit 1 stands for pitch, 2 for volume and 4 for pan. Without the bit, notes already
        // sounding would keep the old value, because the control step skips what hasn't changed.
        s->change_flags |= 1;
        break;
    case 0xD4: s->reverb = static_cast<u8>(op[0]); break;
    // Start and target are the same and the time is 0, so the rate is constant. set_channel copies
    // the vibrato settings when it takes a voice, so a change here is for notes that start later.
    case 0xD7:
        s->vib_rate_start = s->vib_rate_target = static_cast<u16>(op[0] * 32);
        s->vib_rate_time = 0;
        break;
    case 0xD8:
        s->vib_depth_target = static_cast<u16>(op[0] * 8);
        s->vib_depth_start = 0;
        s->vib_depth_time = 0;
        break;
    case 0xD9: s->voicing.release = static_cast<u8>(op[0]); break;
    case 0xDA:
        // If the points don't fit, the previous envelope stays in use. Otherwise the sub-track
        // uses them in place, and new note tracks take this envelope over.
        if (u8* p = at(g, op[0], 4); p && nas_env_fits(g, op[0])) {
            s->voicing.envelope = reinterpret_cast<NasEnvPoint*>(p);
            pc_swap_envdat_seq(s->voicing.envelope);
        }
        break;
    case 0xDB: s->db_field = static_cast<u16>(static_cast<s16>(static_cast<s8>(op[0]))); break;
    case 0xDC:
        s->pan_weight = static_cast<u8>(op[0]);
        s->change_flags |= 4;
        break;
    case 0xDD:
        s->pan = static_cast<u8>(op[0]);
        s->change_flags |= 4;
        break;
    case 0xDE:
        // 32768 leaves the pitch as it is and 16384 is an octave down. The word allows almost an
        // octave up.
        s->freq_scale = op[0] / 32768.0f;
        s->change_flags |= 1;
        break;
    case 0xDF:
        s->volume = static_cast<u8>(op[0]) / 127.0f;
        s->change_flags |= 2;
        break;
    case 0xE0:
        // A second factor besides the volume, on a scale where 128 is 1.0. The control step
        // multiplies the two before it squares the result.
        s->volume_scale = static_cast<u8>(op[0]) / 128.0f;
        s->change_flags |= 2;
        break;
    case 0xE1:
        s->vib_rate_start = static_cast<u16>(op[0] * 32);
        s->vib_rate_target = static_cast<u16>(op[1] * 32);
        s->vib_rate_time = static_cast<u16>(op[2] * 16);
        break;
    case 0xE2:
        s->vib_depth_start = static_cast<u16>(op[0] * 8);
        s->vib_depth_target = static_cast<u16>(op[1] * 8);
        s->vib_depth_time = static_cast<u16>(op[2] * 16);
        break;
    case 0xE3: s->vib_delay = static_cast<u16>(op[0] * 16); break;
    case 0xE4:
        if (v != -1) {
            const u32 t = table_off(s);
            if (t != 0xFFFFFFFFu) {
                // The current position is saved so that 0xFF comes back here. With -1 neither the
                // push nor the jump takes place.
                push(r, r->cursor);
                r->cursor = target(g, word_at(g, t + 2u * static_cast<u8>(v)));
            }
        }
        break;
    case 0xE5: s->effect_byte = static_cast<u8>(op[0]); break;
    case 0xE6: s->noise = static_cast<u8>(op[0]); break;
    case 0xE7:
        if (const u8* p = at(g, op[0], 8)) set_eight(s, p);
        break;
    case 0xE8: {
        u8 e[8] = {static_cast<u8>(op[0]), static_cast<u8>(op[1]), static_cast<u8>(op[2])};
        // The table format can describe three operands at most, so the last five bytes are read
        // here. A failed read leaves a fault that ends the sub-track.
        for (s32 i = 3; i < 8; i++) e[i] = Nas_ReadByteData(r);
        set_eight(s, e);
        break;
    }
    case 0xE9: Nas_PriorityChanger(s, static_cast<u8>(op[0])); break;
    case 0xEA:
        // Flag 4 stops command reading for good, but Nas_SubSeq goes on running the note tracks,
        // so music already started plays on.
        s->flags |= 4;
        return 1;
    case 0xEB:
        // The bank has to change first, since the instrument is then looked up in the sub-track's
        // current bank.
        bank_switch(s, static_cast<u8>(op[0]));
        Nas_SubVoiceSet(s, static_cast<u8>(op[1]));
        break;
    // Resets pitch, vibrato and effects but leaves volume, pan and reverb alone.
    case 0xEC:
        s->freq_scale = 1.0f;
        s->vib_rate_start = s->vib_rate_target = s->vib_depth_start = s->vib_depth_target = 0;
        s->vib_rate_time = s->vib_depth_time = 0;
        s->filter = nullptr;
        s->distortion = 0;
        s->voicing.sustain = 0;
        s->vel_random = s->gate_random = 0;
        s->comb_size = 0;
        s->comb_gain = 0;
        s->noise = 0;
        s->start_position = 0;
        s->start_word2 = 0;
        break;
    case 0xED: s->distortion = static_cast<u8>(op[0]); break;
    case 0xEE:
        s->freq_scale = PCENTTABLE2[(static_cast<s8>(op[0]) + 128) & 255];
        s->change_flags |= 1;
        break;
    case 0xF0: pool_return(&s->voicing.voices); break;
    case 0xF1:
        // Voices reserved earlier are handed back before the new number is taken, so repeated
        // commands don't pile up reservations.
        pool_return(&s->voicing.voices);
        if (s->voicing.voices.free.next) Nas_AllocVoices(&s->voicing.voices, op[0]);
        break;
    default: break;
    }
    return 0;
}

}  // namespace

// Runs one tick: commands first, then the note tracks. The order lets a track started by a command
// play its first note in the same tick.
void Nas_SubSeq(sub_* s) {
    if (is_dummy(s) || !(s->flags & 1)) return;
    group_* g = s->group;
    if (!(s->flags & 4)) {
        // With this mute behaviour the sub-track stands still, note tracks included, and goes on
        // from the same place after the mute.
        if (nas_group_muted(g) && (s->voicing.mute_behaviour & 0x80)) return;
        // Commands run when the count is down to 1 or 0. A wait of 3 set now becomes 2 and then 1
        // on the next two ticks, and reading resumes on the third.
        if (s->wait >= 2) {
            s->wait--;
        } else {
            for (s32 n = 0;; n++) {
                // A script that never waits would hold up the audio step for ever, so it is ended
                // after this many commands.
                if (n >= NAS_TICK_COMMAND_LIMIT) {
                    Nas_ReleaseSubTrack(s);
                    return;
                }
                fault = false;
                NasSeqReader* r = &s->reader;
                const u8 c = Nas_ReadByteData(r);
                s32 res = 0;
                if (c >= 0xF2) {
                    res = common_com(g, r, c, convert_com(r, c));
                    if (!fault && res != 0) {
                        if (res == -1) {
                            Nas_ReleaseSubTrack(s);
                            return;
                        }
                        s->wait = static_cast<u16>(res);
                    }
                } else if (c >= 0xA0) {
                    res = sub_high(s, c);
                } else {
                    res = sub_low(s, c);
                }
                if (fault || !r->cursor) {
                    Nas_ReleaseSubTrack(s);
                    return;
                }
                // The command may have released this very sub-track, and then its reader must not
                // be used any further.
                if (!(s->flags & 1)) return;
                if (res != 0) break;
            }
        }
    }
    for (NasNoteTrack* t : s->tracks)
        if (t) Nas_NoteSeq(t);
}

// ---------------------------------------------------------------- groups

namespace {

// Takes over a pending start once and clears it, so the script isn't restarted on the next call. A
// size of 0 would make each read fault, so it is looked up in the archive.
void take_start(group_* g) {
    if (!g->seq_cursor) return;
    g->reader = NasSeqReader{};
    g->reader.cursor = g->seq_cursor;
    g->reader.depth = 0;
    g->seq_cursor = nullptr;
    if (g->seq_size == 0 && g->seq_no < NAS_SEQ_IDS) {
        const s32 r = __Link_BankNum(0, g->seq_no);
        if (NasArcEntry* e = nas_arc_entry(0, r)) g->seq_size = e->size;
    }
}

// Group commands: 0 continue, else the tick's commands end.
s32 group_com(group_* g, u8 c) {
    NasSeqReader* r = &g->reader;
    s8& v = r->value;
    const s32 n = c & 15;
    if (c >= 0xF2) {
        const s32 res = common_com(g, r, c, convert_com(r, c));
        if (fault) return 0;
        if (res == -1) {
            Nas_ReleaseGroup(g);
            return 1;
        }
        if (res != 0) {
            g->wait = static_cast<u16>(res);
            return 1;
        }
        return 0;
    }
    if (c < 0xC0) {
        switch (c & 0xF0) {
        // The script value becomes 0 while the sub-track is running and 1 once it has stopped, so
        // a script can wait for it with a conditional jump.
        case 0x00: v = (g->subs[n]->flags & 1) ? 0 : 1; break;
        case 0x40: Nas_ReleaseSubTrack(g->subs[n]); break;
        case 0x50: v = static_cast<s8>(v - g->ports[n & 7]); break;
        case 0x60: {
            const u8 type = Nas_ReadByteData(r);
            const u8 index = Nas_ReadByteData(r);
            g->ports[n & 7] = 255;
            MK_load(type, index, &g->ports[n & 7]);
            break;
        }
        case 0x70: g->ports[n & 7] = static_cast<u8>(v); break;
        case 0x80:
            v = static_cast<s8>(g->ports[n & 7]);
            // As with a sub-track, reading port 0 or 1 empties it.
            if ((n & 7) < 2) g->ports[n & 7] = 255;
            break;
        case 0x90: Nas_OpenSub(g, n, target(g, static_cast<u16>(Nas_ReadWordData(r)))); break;
        case 0xA0: {
            const s16 d = Nas_ReadWordData(r);
            Nas_OpenSub(g, n, target_rel(g, r->cursor, d));
            break;
        }
        case 0xB0: {
            if (n == 0xE) {
                // 0xBE: a callback, or the end of this tick's commands.
                const u8 k = Nas_ReadByteData(r);
                if (k > 4) return 1;
                // The group is passed under the type sub_*, so a callback used from a group script
                // must treat the pointer as a group.
                if (k < 4 && AG.callbacks[k]) v = static_cast<s8>(AG.callbacks[k](v, reinterpret_cast<sub_*>(g)));
                break;
            }
            const u8 seq = Nas_ReadByteData(r);
            const u16 off = static_cast<u16>(Nas_ReadWordData(r));
            NasArcEntry* e = nas_arc_entry(0, __Link_BankNum(0, seq));
            // The whole entry must fit between the offset and the end of this group's data, since
            // it is loaded over that data. An unknown sequence gives null without a fault and the
            // command is skipped.
            u8* dest = e ? at(g, off, e->size) : nullptr;
            if (dest) SeqLoad(seq, dest, &g->ports[n & 7]);
            break;
        }
        default: break;
        }
        return 0;
    }
    // Group commands carry their own operand formats (0xDA and 0xCE differ
    // from the sub-track table): b a byte, w a big-endian word.
    static const char* const kFormats[0x32] = {
        "",   "",   "w",  "w",  "bb", "w",  "",   "bw", "b",  "b",  "",   "",   "b",  "w",  "b",  "",   // C0
        "b",  "w",  "w",  "b",  "",   "b",  "w",  "w",  "",   "b",  "bw", "b",  "b",  "b",  "b",  "b",  // D0
        "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "wb", // E0
        "",   "b",                                                                                     // F0
    };
    u16 op[3] = {};
    const char* f = kFormats[c - 0xC0];
    // Operands are read in the order of the letters. Commands from 0xC0 to 0xF1 reach this point,
    // which matches the table's 0x32 entries.
    for (s32 i = 0; f[i]; i++) op[i] = f[i] == 'w' ? static_cast<u16>(Nas_ReadWordData(r)) : Nas_ReadByteData(r);
    switch (c) {
    case 0xC2:
        if (v != -1) r->cursor = jump_by_table(g, op[0], v);
        break;
    case 0xC3:
        if (v != -1) {
            u16 mask = word_at(g, op[0] + 2u * static_cast<u8>(v));
            for (sub_* s : g->subs) {
                if (!is_dummy(s)) s->flags = static_cast<u8>((s->flags & ~8) | ((mask & 1) << 3));
                // The mask moves on for dummy slots as well, so bit n keeps standing for sub-track
                // n.
                mask >>= 1;
            }
        }
        break;
    case 0xC4: {
        const u8 grp = static_cast<u8>(op[0]);
        const u8 seq = static_cast<u8>(op[1]);
        const s32 target_group = grp == 255 ? g->number : grp;
        // Starting a sequence on its own group replaces the script being read here, so its
        // commands must end at once. The dedicated group isn't one of the numbered groups, so for
        // it an equal number doesn't mean itself.
        if (g != &AG.dedicated_group && target_group == g->number) {
            __Nas_StartSeq(target_group, seq);
            return 1;
        }
        if (target_group >= 0 && target_group < NAS_GROUPS) __Nas_StartSeq(target_group, seq);
        break;
    }
    case 0xC5: g->tick_count = op[0]; break;
    case 0xC6:
        // Nas_GroupSeq keeps counting ticks for a group with this flag but runs neither its
        // commands nor its sub-tracks.
        g->flags |= 0x40;
        return 1;
    case 0xC7: write_at(g, op[1], static_cast<u8>(v + op[0])); break;
    case 0xC8: v = static_cast<s8>(v - op[0]); break;
    case 0xC9: v = static_cast<s8>(v & op[0]); break;
    case 0xCC: v = static_cast<s8>(op[0]); break;
    case 0xCD:
        if (v != -1 && r->depth != 3) {
            // The entry is resolved before the push, so a bad one leaves no return position
            // behind.
            u8* to = jump_by_table(g, op[0], v);
            if (to) {
                push(r, r->cursor);
                r->cursor = to;
            }
        }
        break;
    case 0xCE: v = static_cast<s8>(op[0] ? (random_word() >> 2) % op[0] : random_word() >> 2); break;
    case 0xD0: g->alloc_mode = static_cast<u8>(op[0]); break;
    // Sixteen bytes are needed because note commands index the table with four bits. After a bad
    // offset the default goes back in, so the pointer is never null.
    case 0xD1: g->gtable = at(g, op[0], 16); if (!g->gtable) g->gtable = DEFAULT_GTABLE; break;
    case 0xD2: g->vtable = at(g, op[0], 16); if (!g->vtable) g->vtable = DEFAULT_VTABLE; break;
    case 0xD3: g->mute_behaviour = static_cast<u8>(op[0]); break;
    case 0xD4: g->flags |= 4; g->muted = 1; break;
    case 0xD5: g->mute_scale = static_cast<s8>(op[0]) / 127.0f; break;
    case 0xD7: Nas_AllocSub(g, op[0]); break;
    case 0xD9: g->volume = static_cast<s8>(op[0]) / 127.0f; break;
    case 0xDA:
        if (op[0] <= 1) {
            if (g->fade_state != 2) {
                g->fadein_time = op[1];
                g->fade_state = static_cast<u8>(op[0]);
            }
        } else if (op[0] == 2) {
            // Operand 2 starts a fade-out at once: from volume 1.0 over 50 steps, each step takes
            // off 0.02, and Nas_MainCtrl releases the group at the end. Operands 0 and 1 just
            // store a time for 0xDB.
            g->fade_timer = op[1];
            g->fade_state = 2;
            g->fade_step = op[1] ? -g->fade_volume / op[1] : 0.0f;
        }
        break;
    case 0xDB:
        // A running fade-out isn't disturbed. In state 1 the fade-in starts from silence,
        // otherwise from the present fade volume. Operand 127 over 50 steps from silence rises by
        // 0.02 each.
        if (g->fade_state == 2) break;
        if (g->fade_state == 1) {
            g->fade_volume = 0.0f;
            g->fade_state = 0;
        }
        g->fade_timer = g->fadein_time;
        if (g->fadein_time == 0)
            g->fade_volume = static_cast<u8>(op[0]) / 127.0f;
        else
            g->fade_step = (static_cast<u8>(op[0]) / 127.0f - g->fade_volume) / g->fadein_time;
        break;
    // Kept apart from the tempo and added to it in Nas_GroupSeq, so a later 0 brings the plain
    // tempo back. Operand -5 slows it by 240.
    case 0xDC: g->tempo_change = static_cast<s16>(static_cast<s8>(op[0]) * 48); break;
    case 0xDD: {
        s32 t = static_cast<u8>(op[0]) * 48;
        // The tempo is kept between 1 and the tempo unit, so the group always moves forward and by
        // no more than one tick per call.
        if (t > tempo_unit()) t = tempo_unit();
        if (t < 1) t = 1;
        g->tempo = static_cast<u16>(t);
        break;
    }
    case 0xDE: g->transposition = static_cast<s16>(g->transposition + static_cast<s8>(op[0])); break;
    case 0xDF: g->transposition = static_cast<s8>(op[0]); break;
    case 0xF0: pool_return(&g->voices); break;
    case 0xF1:
        pool_return(&g->voices);
        if (g->voices.free.next) Nas_AllocVoices(&g->voices, op[0]);
        break;
    default: break;
    }
    return 0;
}

}  // namespace

// Called more often than the music ticks: most of the checks and the tempo sum run each time, and
// scripts move only when a tick is due.
void Nas_GroupSeq(group_* g) {
    if (!(g->flags & 1)) return;
    take_start(g);
    if (!g->seq_base || !g->reader.cursor) return;
    // A sequence or bank that is no longer valid in the cache ends the group before its memory is
    // read.
    if (!Nas_CheckIDseq(g->seq_no) || !Nas_CheckIDbank(g->bank)) {
        Nas_ReleaseGroup(g);
        return;
    }
    if (g->seq_no != 255) Nas_WriteIDseq(g->seq_no, 2);
    if (g->bank != 255) Nas_WriteIDbank(g->bank, 2);
    g->muted = nas_group_muted(g) ? 1 : 0;
    if (g->muted && (g->mute_behaviour & 0x80)) return;
    g->call_counter++;
    s32 step = g->tempo + g->tempo_change;
    if (step > tempo_unit()) step = tempo_unit();
    // With a unit of 12000 and tempo 5760 the sum goes 5760, 11520, 17280. The third call makes a
    // tick and keeps 5280, so the remainder isn't lost and the average tempo is exact.
    g->tempo_acc = static_cast<u16>(g->tempo_acc + (step > 0 ? step : 0));
    if (g->tempo_acc < tempo_unit()) return;
    g->tempo_acc = static_cast<u16>(g->tempo_acc - tempo_unit());
    g->tick_count++;
    if (g->flags & 0x40) return;
    // The previous group is put back on both ways out, so the limits for reading are never left on
    // this one.
    const group_* saved = running;
    running = g;
    if (g->wait >= 2) {
        g->wait--;
    } else {
        // Commands may change the group's volume, so Nas_MainCtrl is told to work it out again on
        // each tick that runs them.
        g->flags |= 0x20;
        for (s32 n = 0;; n++) {
            fault = false;
            const u8 c = Nas_ReadByteData(&g->reader);
            // A failed read returned 0, which is itself a command, so it must not be passed on.
            const s32 stop = fault ? 1 : group_com(g, c);
            if (fault || !g->reader.cursor || n >= NAS_TICK_COMMAND_LIMIT) {
                // A script that leaves its data, or never waits, ends the group.
                Nas_ReleaseGroup(g);
                running = saved;
                return;
            }
            if (stop) break;
        }
    }
    // Tested again because the script may just have ended its own group.
    if (g->flags & 1)
        for (sub_* s : g->subs)
            if (!is_dummy(s) && (s->flags & 1)) Nas_SubSeq(s);
    running = saved;
}

// One audio step. For each group the scripts run before the control step, so new notes and
// settings reach the voices in the same step. The voices are updated once, after all groups
// including the dedicated one.
void Nas_MySeqMain(s32) {
    const s32 players = AM.players > 0 && AM.players <= NAS_GROUPS ? AM.players : NAS_GROUPS;
    for (s32 i = 0; i < players; i++) {
        group_* g = AG.groups_p[i];
        if (!g || !(g->flags & 1)) continue;
        Nas_GroupSeq(g);
        Nas_MainCtrl(g);
    }
    Nas_GroupSeq(&AG.dedicated_group);
    Nas_MainCtrl(&AG.dedicated_group);
    Nas_UpdateChannel();
}

// Runs the group ahead by this many steps without sound: while the count isn't 0, set_note gives
// no notes and the fade stands still. The steps are player calls and not ticks, so the distance
// covered depends on the tempo.
void Nas_SeqSkip(group_* g, s32 value) {
    g->skip_count = value;
    while (g->skip_count > 0) {
        Nas_GroupSeq(g);
        Nas_MainCtrl(g);
        g->skip_count--;
    }
}
