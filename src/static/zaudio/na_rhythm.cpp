// Music and rhythm helpers: melodies of sixteen notes played by the effect
// sequence and the room sequence, rhythm patterns stepped in time with the
// music by two engine callbacks, and counters that let animations follow a
// piece of music.
#include "na_rhythm.h"

#include "pc_data_objects.h"
#include "sdk/os.h"
#include "zaudio/nas_player.h"
#include "zaudio/sound.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Turns requests from game code into port commands for two sequence groups: group 0 plays single
// melodies, group 2 holds fourteen rhythm slots on sub-tracks 0-13 and two furniture melodies on
// 14 and 15. The commands are queued with the Nap_Set functions and, apart from one send in
// Na_MelodyStart, wait for a later Nap_SendStart. In the other direction, ports and tick counts
// are read back under the interrupt lock to tell animations where the music stands. Na_RhythmInit
// has to run before a rhythm starts, since it numbers the slots and installs the callbacks that
// keep group 2 in step with the music.
constexpr s32 NA_MELODIES = 299;

// The melody scripts of sequence 352: offsets and sizes in bytes. Game data:
// the relocation map may fill them; until then they are made from the known
// first entries and the part's end at 120,192.
u32 melody_seq_offset[NA_MELODIES];
u32 melody_seq_size[NA_MELODIES];
PC_DATA_OBJECT(melody_seq_offset);
PC_DATA_OBJECT(melody_seq_size);

// The ids last given to the two furniture slots, -1 for none; current_sub_track is the slot used
// most recently.
s32 na_melody_id_hist[2] = {-1, -1};
s32 current_sub_track = 0;

// One rhythm slot. An id counts only while state is not 0, so the one left behind in a freed slot
// is never matched.
struct NaRhythm {
    u8 state;  // 0 free, 1 taken, 2 started
    u8 sub;
    s32 id;
    u8 kind;
    u8 delay;
};
NaRhythm rhythm_buffer[14];
// The last beat type seen, kept while no music plays; -1 until one is known.
s16 rhythm_beat_type = -1;
s32 kappa_seq_handle = 0;
s32 start_flag = 0;
s32 mouth_num = 0;
s32 seq_num = -1;

namespace {

// Beat type and bar length of the previous Na_RhythmGrpProcess call, needed to rescale the
// position. A last_steps of 0 means there was no such call yet.
s32 last_beat_type = -1;
s32 last_steps = 0;

struct MelodyTables {
    MelodyTables() {
        // Tables that are already filled stay as they are. Otherwise each offset is the sum of the
        // sizes before it: melody 3 starts at 288 + 448 + 480 = 1,216.
        if (melody_seq_size[0] != 0) return;
        const u32 first[5] = {288, 448, 480, 288, 288};
        u32 at = 0;
        for (s32 i = 0; i < NA_MELODIES; i++) {
            // 172 scripts of 416 bytes and 122 of 384 after the known five
            // end the part at 120,192.
            const u32 size = i < 5 ? first[i] : i < 177 ? 416u : 384u;
            melody_seq_offset[i] = at;
            melody_seq_size[i] = size;
            at += size;
        }
    }
} melody_tables;

bool logged = false;
void log_once() {
    if (logged) return;
    logged = true;
    OSReport("[SEQ] melody script tables are computed, not bit-exact\n");
}

group_* grp(s32 n) { return n >= 0 && n < NAS_GROUPS ? AG.groups_p[n] : nullptr; }

// Reads a group field the audio thread writes, under the interrupt lock.
template <typename F>
auto locked(F f) {
    // f has to return a value, and it must not call anything that waits for the audio thread,
    // which is held off until the restore.
    const BOOL level = OSDisableInterrupts();
    auto r = f();
    OSRestoreInterrupts(level);
    return r;
}

bool playing(s32 n) {
    return locked([n] {
        group_* g = grp(n);
        return g && (g->flags & 1);
    });
}

sub_* room_sub(s32 k) {
    group_* g = grp(2);
    return g ? g->subs[k & 15] : nullptr;
}

// Beat type 0 has 16 steps, or 32 while bit 0 of group 2's port 2 is set; every other type, -1
// included, has 24. It reads a live port, so callers hold the lock or run on the audio thread.
s32 steps_per_bar(s32 beat_type) {
    if (beat_type != 0) return 24;
    group_* g = grp(2);
    return g && (g->ports[2] & 1) ? 32 : 16;
}

NaRhythm* find(s32 id) {
    for (NaRhythm& r : rhythm_buffer)
        if (r.state != 0 && r.id == id) return &r;
    return nullptr;
}

const u8 kVoiceMelody[16] = {13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};

}  // namespace

// ---------------------------------------------------------------- melodies

void Na_MelodyInit(void) {
    current_sub_track = 0;
    na_melody_id_hist[0] = na_melody_id_hist[1] = -1;
}

// The choice also picks the copy area in Na_MelodyStart: 6 uses its start, 7 and 15 lie 0x600 and
// 0xC00 bytes further on. The three stay apart as long as no script is longer than 0x600 = 1,536
// bytes.
s16 Na_MelodyGetSubTrackNum(u16 melody) {
    if (melody == 0) return 6;
    if (melody == 254 || melody == 255) return 7;
    return 15;
}

// Replaces the melody script of one sub-track and points it at the notes. Only the address of
// notes is passed on, so the array must stay alive while the melody plays.
void Na_MelodyStart(u16 m, s16 s, u8* notes) {
    if (m >= NA_MELODIES || s < 0 || s > 15) return;
    log_once();
    Nap_SetS8(sou_cmd(0x06, 0, static_cast<u32>(s), 0), 1);
    Nap_SendStart();
    Nap_WaitVsync();
    // The copy goes into the effect sequence's live data: the audio thread
    // must not run its script meanwhile.
    const BOOL level = OSDisableInterrupts();
    group_* g = grp(0);
    NasArcEntry* e = nas_arc_entry(0, __Link_BankNum(0, 352));
    if (g && g->seq_base && g->seq_size >= 6 && e) {
        // Bytes 4 and 5 of the running sequence hold, high byte first, the offset of its copy
        // area.
        u32 area = static_cast<u32>(g->seq_base[4] << 8 | g->seq_base[5]);
        area += s == 7 ? 0x600u : s == 15 ? 0xC00u : 0u;
        const u32 size = melody_seq_size[m];
        // The copy is skipped if it would run past the sequence's memory or the source entry, or
        // if the script is too short for its 4 leading bytes and the 19 two-byte words changed
        // below. The commands after the lock are queued all the same.
        if (static_cast<u64>(area) + size <= g->seq_size && melody_seq_offset[m] + size <= e->size && size >= 4 + 38) {
            u8* dest = g->seq_base + area;
            Nas_FastCopy(e->address + melody_seq_offset[m], dest, size, e->medium);
            // The words are offsets within the script; adding area makes them offsets from the
            // start of the whole sequence. In an area at 0x2C00, 0x0030 becomes 0x2C30.
            for (s32 i = 0; i < 19; i++) {
                u8* p = dest + 4 + 2 * i;
                const u16 v = static_cast<u16>((p[0] << 8 | p[1]) + area);
                p[0] = static_cast<u8>(v >> 8);
                p[1] = static_cast<u8>(v);
            }
        }
    }
    OSRestoreInterrupts(level);
    // Commands run in the order they are queued, so port 0 returns to 0 only after the pointer and
    // the melody number are in place.
    Nap_SetPtr(sou_cmd(0x10, 0, static_cast<u32>(s), 0), notes);
    Nap_SetS8(sou_cmd(0x06, 0, static_cast<u32>(s), 2), static_cast<u8>(m));
    Nap_SetS8(sou_cmd(0x06, 0, static_cast<u32>(s), 0), 0);
}

void Na_Inst(u16 m, u8* notes) {
    // Melodies 254 and 255 depend on sou_chime_status; the others are played whatever it holds.
    if (sou_chime_status || (m != 254 && m != 255)) {
        Na_MelodyStart(m, Na_MelodyGetSubTrackNum(m), notes);
        // Na_MelodyVoice leaves sub-track 6 at 1.3, so the volume is put back here.
        Nap_SetF32(sou_cmd(0x01, 0, 6), 1.0f);
    }
}

void Na_MelodyVoice(s16 m) {
    Na_MelodyStart(static_cast<u16>(m), 6, const_cast<u8*>(kVoiceMelody));
    Nap_SetF32(sou_cmd(0x01, 0, 6), 1.3f);
}

u8 Na_InstCountGet(void) {
    if (!playing(0)) return 254;
    // A port value of 1 gives 0. If the group stops after the check above, Nap_ReadSubPort's -1
    // becomes -2, which as a byte is the same 254.
    return static_cast<u8>(Nap_ReadSubPort(0, 6, 4) - 1);
}

void Na_FurnitureInst(s32 id, u8 m, u8* notes, u16 angle, f32 distance) {
    // The same id as last time keeps its slot; a different one takes the other slot, so the
    // previous melody is not cut off. With id 7 in slot 0, id 9 goes to slot 1 (sub-track 15), and
    // a third id then replaces 7.
    const s32 slot = na_melody_id_hist[current_sub_track] == id ? current_sub_track : current_sub_track ^ 1;
    na_melody_id_hist[slot] = id;
    current_sub_track = slot;
    const u32 k = static_cast<u32>(14 + slot);
    Nap_SetPtr(sou_cmd(0x10, 2, k, 0), notes);
    Nap_SetS8(sou_cmd(0x06, 2, k, 2), m);
    Nap_SetS8(sou_cmd(0x06, 2, k, 0), 0);
    Nap_SetF32(sou_cmd(0x01, 2, k), distance2vol(distance));
    Nap_SetS8(sou_cmd(0x03, 2, k), angle2pan(angle, distance));
}

void Na_FurnitureInstPos(s32 id, u16 angle, f32 distance) {
    if (sou_sub_game_flag == 1) return;
    for (s32 slot = 0; slot < 2; slot++) {
        // An id that has since lost its slot matches neither entry, so a late position update
        // cannot move another melody.
        if (na_melody_id_hist[slot] != id) continue;
        const u32 k = static_cast<u32>(14 + slot);
        Nap_SetF32(sou_cmd(0x01, 2, k), distance2vol(distance));
        Nap_SetS8(sou_cmd(0x03, 2, k), angle2pan(angle, distance));
        return;
    }
}

// ---------------------------------------------------------------- rhythms

u8 Na_GetRhythmSeNum(u8 v, sub_* s);
u8 Na_RhythmGrpProcess(u8 v, group_* g);

namespace {
s32 callback0(s32 v, sub_* s) { return Na_GetRhythmSeNum(static_cast<u8>(v), s); }
// The callback type has a sub_* parameter; this callback is handed the group through it and casts
// it back.
s32 callback1(s32 v, sub_* g) { return Na_RhythmGrpProcess(static_cast<u8>(v), reinterpret_cast<group_*>(g)); }
}  // namespace

void Na_RhythmInit(void) {
    // Slot k belongs to sub-track k for good; starting and stopping change the other fields only.
    for (s32 k = 0; k < 14; k++) rhythm_buffer[k] = NaRhythm{0, static_cast<u8>(k), 0, 0, 0};
    Nap_SetPtr(sou_cmd(0xE4, 0, 0, 0), reinterpret_cast<void*>(&callback0));
    Nap_SetPtr(sou_cmd(0xE4, 0, 0, 1), reinterpret_cast<void*>(&callback1));
}

void Na_RhythmStart(s32 id, s8 kind, s8 delay) {
    // An id that already has a slot is restarted there with the new kind and delay, so no id holds
    // two slots. If all fourteen are taken, a new id is dropped without notice.
    NaRhythm* r = find(id);
    if (!r)
        for (NaRhythm& f : rhythm_buffer)
            if (f.state == 0) {
                r = &f;
                r->state = 1;
                break;
            }
    if (!r) return;
    r->id = id;
    r->kind = static_cast<u8>(kind);
    r->delay = static_cast<u8>(delay);
    Nap_SetS8(sou_cmd(0x06, 2, r->sub, 0), 0);
    Nap_SetS8(sou_cmd(0x06, 2, r->sub, 3), r->kind);
    Nap_SetS8(sou_cmd(0x06, 2, r->sub, 7), r->delay);
    r->state = 2;
}

void Na_RhythmStop(s32 id) {
    NaRhythm* r = find(id);
    if (!r) return;
    // The slot is free at once although the stop is only queued. A new start in it queues its 0
    // behind this 1, so the new rhythm is not stopped by the old command.
    if (r->state == 2) Nap_SetS8(sou_cmd(0x06, 2, r->sub, 0), 1);
    r->state = 0;
}

void Na_RhythmAllStop(void) {
    for (NaRhythm& r : rhythm_buffer)
        if (r.state != 0) Na_RhythmStop(r.id);
}

// The rhythm voices taken or sounding now.
s32 Na_RhythmVoiceCount(void) {
    s32 n = 0;
    for (const NaRhythm& r : rhythm_buffer)
        if (r.state != 0) n++;
    return n;
}

s32 Na_GetRhythmSubTrack(s32 id) {
    NaRhythm* r = find(id);
    return r ? r->sub : -1;
}

s32 Na_GetRhythmDelay(s32 id) {
    NaRhythm* r = find(id);
    // Reads the live port, not the stored delay, so the result is also -1 while group 2 is not
    // playing.
    return r ? Nap_ReadSubPort(2, r->sub, 7) : -1;
}

void Na_RhythmPos(s32 id, u8, u16 angle, f32 distance) {
    if (sou_sub_game_flag == 1) return;
    NaRhythm* r = find(id);
    if (!r) return;
    // Limited before both calls, so volume and pan are worked out from the same distance.
    if (distance > SOU_ONGEN_AREA1) distance = SOU_ONGEN_AREA1;
    Nap_SetF32(sou_cmd(0x01, 2, r->sub), distance2vol(distance));
    Nap_SetS8(sou_cmd(0x03, 2, r->sub), angle2pan(angle, distance));
}

s16 Na_GetRhythmBeatType(void) {
    return locked([] {
        group_* m = grp(sou_now_bgm_handle);
        // The cached type is refreshed only while the music plays; a port value of 255 becomes -1.
        if (m && (m->flags & 1)) rhythm_beat_type = static_cast<s8>(m->ports[1]);
        return rhythm_beat_type;
    });
}

f32 Na_GetRhythmAnimCounter(s32 id) {
    NaRhythm* r = find(id);
    if (!r) return -2.0f;
    return locked([r] {
        sub_* s = room_sub(r->sub);
        group_* g = grp(2);
        if (!s || !g) return -2.0f;
        // The negative results are states, not positions: -1 if port 6 is 0 or 1 while port 1 is
        // 0, and -2 for other values or an unknown id.
        if (s->ports[1] == 0) return s->ports[6] <= 1 ? -1.0f : -2.0f;
        const s16 a = static_cast<s8>(s->ports[4]);
        const s16 b = static_cast<s8>(s->ports[5]);
        const s16 c = static_cast<s8>(g->ports[3]);
        if (a == 0) return 0.0f;
        const s16 steps = static_cast<s16>(steps_per_bar(rhythm_beat_type));
        // Port 5 is the length in bars, port 4 the bars left, and group port 3 the step in the
        // bar. With 4 bars, 3 left, 24 steps and step 12: (1 x 24 + 12) / 96 = 0.375.
        const s16 num = static_cast<s16>((b - a) * steps + c);
        const s16 den = static_cast<s16>(b * steps);
        return den == 0 ? 0.0f : static_cast<f32>(num) / static_cast<f32>(den);
    });
}

void Na_GetRhythmInfo(Na_rhythm_info* info) {
    info->tempo = locked([] {
        group_* g = grp(2);
        // Group tempos are kept as beats a minute times 48, so 5,760 reads as 120.
        return static_cast<u8>(g ? g->tempo / 48 : 0);
    });
    info->beat_type = static_cast<u8>(Na_GetRhythmBeatType());
}

void Na_SetRhythmInfo(const Na_rhythm_info* info) {
    const BOOL level = OSDisableInterrupts();
    // A null record or a tempo of 0 falls back to 120 beats a minute and beat type -1. The tempo
    // is queued, while the beat type changes at once.
    if (info && info->tempo != 0) {
        Nap_SetS32(sou_cmd(0x47, 2, 0), info->tempo);
        rhythm_beat_type = static_cast<s8>(info->beat_type);
    } else {
        Nap_SetS32(sou_cmd(0x47, 2, 0), 120);
        rhythm_beat_type = -1;
    }
    OSRestoreInterrupts(level);
}

// Runs on the audio thread, inside the room sequence's script.
u8 Na_GetRhythmSeNum(u8 v, sub_* s) {
    if (!s) return 0;
    if (v == 0) {
        // Counts port 4 down from 16: a value of 1 gives 15, and both 0 and 16 give 0.
        const s32 r = 16 - s->ports[4];
        return static_cast<u8>(r == 16 ? 0 : r);
    }
    // Port 3 holds the kind set by Na_RhythmStart and decides how many numbers can be drawn. With
    // r = 31, kind 5 gives 31 % 3 = 1 and kind 20 gives 31 & 7 = 7; kinds in no list give 0.
    const u32 r = AG.random_mix >> 4;
    const s32 c = static_cast<s8>(s->ports[3]);
    auto in = [c](s32 lo, s32 hi) { return c >= lo && c <= hi; };
    if (c == 5 || c == 15 || c == 47 || in(68, 75)) return static_cast<u8>(r % 3);
    if (in(12, 14) || in(23, 46) || in(55, 59) || in(62, 67) || in(76, 79) || c == 88 || c == 89 || in(94, 124))
        return static_cast<u8>(r % 6);
    if (in(20, 22) || in(80, 82) || c == 90) return static_cast<u8>(r & 7);
    if (c == 60 || c == 61 || c == 93) return static_cast<u8>(r & 3);
    if (in(83, 87)) return static_cast<u8>(r % 5);
    return 0;
}

// Runs on the audio thread for group 2: the rhythm's step position.
u8 Na_RhythmGrpProcess(u8, group_* g) {
    if (!g) return 0;
    group_* m = grp(sou_now_bgm_handle);
    const bool music = m && (m->flags & 1);
    s32 t = g->tempo / 48;
    if (music) {
        // The tempo moves by one beat a minute per call, so a change of music is followed
        // gradually.
        const s32 want = m->tempo / 48;
        t += t < want ? 1 : t > want ? -1 : 0;
    }
    g->tempo = static_cast<u16>(t * 48);
    const s32 beat = rhythm_beat_type;
    const s32 steps = steps_per_bar(beat);
    s32 p = static_cast<s8>(g->ports[3]);
    // q places the step on the 48-step scale used for the music's port 0. A clear bit 0 in port 2
    // means the later part: from 24 on, or from 32 for beat type 0.
    const s32 q = (g->ports[2] & 1) ? p : beat != 0 ? p + 24 : p + 32;
    if (beat != last_beat_type) {
        // The place keeps its share of the bar: (S / last S) x p, truncated
        // once at the end (dividing first would put every place of a longer
        // bar at 0).
        if (last_steps > 0) p = steps * p / last_steps;
        last_beat_type = beat;
    }
    last_steps = steps;
    // The distance to the music is folded to the short way round the 48 steps: music at 0 and q at
    // 47 give -47, then 1. Without music it is 0 and the rhythm runs freely.
    s32 d = music ? m->ports[0] - q : 0;
    if (d > 24) d -= 48;
    if (d < -24) d += 48;
    // Within one step of the music each call advances. Further off, only calls with an odd counter
    // do, so the rhythm runs at half speed until the two meet.
    if (d >= -1 && d <= 1) p++;
    else p += g->call_counter & 1;
    u8 result = 1;
    if (p >= steps) {
        p -= steps;
        // 0 marks the call that begins a new bar; the other calls return 1.
        result = 0;
    }
    g->ports[3] = static_cast<u8>(p);
    g->ports[4] = static_cast<u8>(steps ? p * 100 / steps : 0);
    return result;
}

// ---------------------------------------------------------------- counters

void Na_SetKappaSeqHandle(u8 group) { kappa_seq_handle = group; }

s32 Na_GetKappaCounter(Na_kappa_counter* c) {
    const s32 ticks = locked([] {
        group_* g = grp(kappa_seq_handle);
        return g && (g->flags & 1) ? static_cast<s32>(g->tick_count) : -1;
    });
    // The caller's record is left untouched on failure. 500 ticks give bar 2 and 116 / 192, about
    // 0.60.
    if (ticks < 0) return -1;
    c->bar = static_cast<u16>(ticks / 192);
    c->fraction = static_cast<f32>(ticks % 192) / 192.0f;
    return 0;
}

s32 Na_GetRadioCounter(Na_radio_counter* c) {
    struct Read {
        s32 ticks;
        s32 tempo;
    };
    const Read r = locked([] {
        group_* g = grp(sou_now_bgm_handle);
        if (!g || !(g->flags & 1) || g->seq_no != 322) return Read{-1, 0};
        return Read{g->tick_count, g->tempo};
    });
    if (r.ticks < 0) return -1;
    s32 part = 0, rest = r.ticks;
    // The intro takes 744 ticks, 24 short of a full section, so its fraction ends near 0.97. At
    // tick 2,300, 1,556 / 768 + 1 gives section 3 with 20 ticks gone.
    if (r.ticks > 743) {
        part = (r.ticks - 744) / 768 + 1;
        rest = (r.ticks - 744) % 768;
    }
    c->section = static_cast<s8>(part);
    c->fraction = static_cast<f32>(rest) / (part == 9 ? 216.0f : 768.0f);
    c->tempo = static_cast<u16>(r.tempo / 48);
    return 0;
}

void Na_StaffRollInit(void) {
    start_flag = 0;
    mouth_num = 0;
    seq_num = -1;
}

void Na_StaffRollStart(u16 seq) {
    const u8 g = sou_now_bgm_handle;
    Nap_SetS8(sou_cmd(0x46, g, 0, 0), 0);
    Nap_SetS8(sou_cmd(0x46, g, 0, 1), 0);
    Nap_SetS8(sou_cmd(0x46, g, 0, 2), 255);
    const BOOL level = OSDisableInterrupts();
    // Set directly and so in force before the queued ports. 255 reads as -1 in
    // Na_GetStaffRollInfo, which gives state 1 for sequence 314.
    if (group_* r = grp(g)) r->ports[3] = 255;
    OSRestoreInterrupts(level);
    mouth_num = 0;
    seq_num = seq;
    start_flag = 1;
}

namespace {
// Moves the mouth one shape from m towards k, passing through shapes between them: from 0 to 4 it
// goes 0, 3, 4, and from 4 to 0 it goes 4, 3, 0.
s32 mouth_step(s32 k, s32 m) {
    switch (k) {
    case 0: return m == 4 ? 3 : (m == 1 || m == 3) ? 0 : 1;
    case 1: return m == 4 ? 3 : 1;
    case 2: return m == 1 ? 2 : m == 4 ? 3 : 1;
    case 3: return (m == 2 || m == 5) ? 1 : 3;
    case 4: return m == 3 ? 4 : (m == 0 || m == 1) ? 3 : 1;
    case 5: return m == 1 ? 5 : m == 4 ? 3 : 1;
    default: return m;
    }
}
bool three_beats(s32 seq) {
    for (s32 s : {175, 176, 177, 188, 191, 193, 205, 206, 213, 218, 223, 229, 314})
        if (s == seq) return true;
    return false;
}
}  // namespace

void Na_GetStaffRollInfo(Na_staff_roll_info* info) {
    const BOOL level = OSDisableInterrupts();
    group_* g = grp(sou_now_bgm_handle);
    if (!g || !(g->flags & 1)) {
        // start_flag separates a tune that has yet to sound from one that has ended; it is cleared
        // below once the group is seen playing.
        info->state = static_cast<u16>(start_flag ? 0 : seq_num == 314 ? 11 : 4);
        OSRestoreInterrupts(level);
        return;
    }
    start_flag = 0;
    const s8 p2 = static_cast<s8>(g->ports[2]);
    const s8 p3 = static_cast<s8>(g->ports[3]);
    if (seq_num == 314) info->state = static_cast<u16>(p3 < 0 ? 1 : p3 + 1);
    else info->state = static_cast<u16>(p2 == 0 ? 2 : p2 == 1 ? 3 : 1);
    static const u8 kKinds[14] = {4, 2, 5, 2, 1, 4, 2, 2, 3, 0, 4, 5, 2, 2};
    s32 k = 0;
    // The lowest-numbered sub-track with a sounding first note track decides the shape; with none,
    // k stays 0.
    for (s32 i = 2; i < 16; i++) {
        sub_* s = g->subs[i];
        NasNoteTrack* t = s ? s->tracks[0] : nullptr;
        if (t && (t->flags & 0x10) && t->voice) {
            k = kKinds[i - 2];
            break;
        }
    }
    // One step per call, so how fast the mouth moves depends on how often this is called.
    if (k != mouth_num) mouth_num = mouth_step(k, mouth_num);
    info->mouth = static_cast<u8>(mouth_num);
    info->flag = g->ports[1] == 1;
    info->beats = three_beats(seq_num) ? 3 : 4;
    // Three beats make 144 ticks a bar: tick 500 is bar 3 with 68 / 144, about 0.47.
    const s32 b = info->beats * 48;
    info->bar = static_cast<u16>(g->tick_count / b);
    info->fraction = static_cast<f64>(g->tick_count % b) / b;
    OSRestoreInterrupts(level);
}
