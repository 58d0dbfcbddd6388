// Note tracks: the lowest level of a sequence, where note bytes become
// voices. Also the control step that carries group and sub-track volume,
// pan and frequency down to the notes.
#include "zaudio/nas_player.h"

#include <cstring>

namespace {
// Builds the table below without a library call, so the whole array can be a compile-time
// constant. Fifteen terms after the leading 1 are far more than an f32 can show for arguments this
// small.
constexpr f32 exp2_small(double x) {
    // e^(x ln 2) by its series; |x| stays below 1/12 here.
    const double y = x * 0.6931471805599453;
    // Holds y^k / k!, made from the previous term by one multiplication and one division, so no
    // power or factorial is worked out by itself.
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 16; k++) {
        term *= y / k;
        sum += term;
    }
    return static_cast<f32>(sum);
}
struct CentTable {
    f32 v[256];
    constexpr CentTable() : v() {
        // One step is 1/128 of a semitone. Entry 128 is exactly 1.0, entry 0 is 2^(-1/12), about
        // 0.944, and entry 255 is 2^(127/1536), about 1.059.
        for (int i = 0; i < 256; i++) v[i] = exp2_small((i - 128) / (128.0 * 12.0));
    }
};
constexpr CentTable kCents;
}  // namespace

// Fine pitch ratios: one semitone each way around entry 128.
extern const f32 PCENTTABLE2[256];
// The extern declaration above gives this const array external linkage, which nas_player.cpp needs
// for its own pitch command. The sixteen C16 uses step by 16, so entries 0 to 255 are filled
// without a gap.
const f32 PCENTTABLE2[256] = {
#define C16(b) kCents.v[b], kCents.v[b + 1], kCents.v[b + 2], kCents.v[b + 3], kCents.v[b + 4], kCents.v[b + 5], \
               kCents.v[b + 6], kCents.v[b + 7], kCents.v[b + 8], kCents.v[b + 9], kCents.v[b + 10], kCents.v[b + 11], \
               kCents.v[b + 12], kCents.v[b + 13], kCents.v[b + 14], kCents.v[b + 15]
    C16(0), C16(16), C16(32), C16(48), C16(64), C16(80), C16(96), C16(112),
    C16(128), C16(144), C16(160), C16(176), C16(192), C16(208), C16(224), C16(240),
#undef C16
};

namespace {

// A latch for reads, data offsets and jumps that leave the sequence. A failed read returns 0, so
// callers may finish decoding a command and test this once. command_seq clears it before each
// command.
bool fault = false;
// Commands the running note track may still read in this tick.
s32 budget = 0;

// The test against seq_base comes before the subtraction, so the distance can't be negative when
// it is cast to u64. The cursor moves only when the read succeeds.
u8 rd(NasNoteTrack* t) {
    const group_* g = t->sub ? t->sub->group : nullptr;
    u8* c = t->reader.cursor;
    if (!g || !g->seq_base || !c || c < g->seq_base || static_cast<u64>(c - g->seq_base) >= g->seq_size) {
        fault = true;
        return 0;
    }
    t->reader.cursor++;
    return *c;
}
// The high byte is read in a statement of its own because C++ doesn't fix the order in which the
// two sides of | are evaluated.
u16 rd16(NasNoteTrack* t) {
    const u8 hi = rd(t);
    return static_cast<u16>(hi << 8 | rd(t));
}
// A length below 128 takes one byte. With the top bit set, two bytes give 15 bits: 0x81 0x2C is (1
// << 8) | 0x2C = 300.
u16 rdlen(NasNoteTrack* t) {
    const u8 b = rd(t);
    return (b & 0x80) ? static_cast<u16>((b & 0x7F) << 8 | rd(t)) : b;
}

// The offset is widened to 64 bits before n is added, so the sum can't wrap. In 100 bytes of data,
// 4 bytes at offset 96 pass and at 97 they fault.
u8* data_at(const group_* g, u32 off, u32 n) {
    if (!g->seq_base || static_cast<u64>(off) + n > g->seq_size) {
        fault = true;
        return nullptr;
    }
    return g->seq_base + off;
}

// Squares the script's value and divides by 127 * 127, so 127 gives 1.0 and 64 gives about 0.254.
f32 velocity_of(s32 b) { return static_cast<f32>(b * b) / 16129.0f; }

// Used as a divisor in porta_speed, so a conversion that isn't set yet must not come back as 0.
s32 tempo_unit() { return AM.tempo_conversion > 0 ? AM.tempo_conversion : 1; }

// Common commands at note-track level: 0 continue, non-zero ends the track.
s32 common(NasNoteTrack* t, u8 c) {
    const group_* g = t->sub->group;
    NasSeqReader* r = &t->reader;
    u16 operand = 0;
    // The operand is read before the condition is looked at, so a jump that isn't taken still
    // leaves the cursor on the next command. Bit 0x80 of the table entry makes it a word.
    if (c < 0xFD) {
        const u8 f = SCOM_TABLE[c - 0xA0];
        if ((f & 3) == 1) operand = (f & 0x80) ? rd16(t) : rd(t);
    }
    // The distance counts from the byte after the operand. An 0xF4 at offset 10 with operand -2
    // has the cursor at 12 and lands on 10 again; such an endless loop is stopped by the budget.
    auto jump_rel = [&](s8 d) {
        const s64 off = static_cast<s64>(r->cursor - g->seq_base) + d;
        if (off < 0 || off >= static_cast<s64>(g->seq_size)) fault = true;
        else r->cursor = g->seq_base + off;
    };
    auto jump_abs = [&](u16 off) {
        if (u8* p = data_at(g, off, 1)) r->cursor = p;
    };
    switch (c) {
    case 0xF2: if (r->value < 0) jump_rel(static_cast<s8>(operand)); break;
    case 0xF3: if (r->value == 0) jump_rel(static_cast<s8>(operand)); break;
    case 0xF4: jump_rel(static_cast<s8>(operand)); break;
    case 0xF5: if (r->value >= 0) jump_abs(operand); break;
    case 0xF6: if (r->depth > 0) r->depth--; break;
    // The body of a loop with count 2 runs twice: the first pass here lowers the count to 1 and
    // jumps back, the second reaches 0 and drops the level so that reading goes on.
    case 0xF7:
        if (r->depth == 0) fault = true;
        else if (--r->loops[r->depth - 1] != 0) r->cursor = r->stack[r->depth - 1];
        else r->depth--;
        break;
    // Loops and calls share one stack of eight levels. The cursor is already past the count, so
    // each repeat starts at the first command of the body.
    case 0xF8:
        if (r->depth >= 8) { fault = true; break; }
        r->loops[r->depth] = static_cast<u8>(operand);
        r->stack[r->depth++] = r->cursor;
        break;
    case 0xF9: if (r->value < 0) jump_abs(operand); break;
    case 0xFA: if (r->value == 0) jump_abs(operand); break;
    case 0xFB: jump_abs(operand); break;
    // The return position is saved before the jump replaces the cursor. It points past the
    // operand, at the command where 0xFF will resume.
    case 0xFC:
        if (r->depth >= 8) { fault = true; break; }
        r->stack[r->depth++] = r->cursor;
        jump_abs(operand);
        break;
    case 0xFD: return rdlen(t) ? 1 : 1;
    case 0xFE: return 1;
    case 0xFF:
        if (r->depth == 0) return -1;
        r->cursor = r->stack[--r->depth];
        break;
    default: break;
    }
    return 0;
}

// Reads commands up to a note byte: the note, or -1 when the track ends.
s32 command_seq(NasNoteTrack* t) {
    sub_* s = t->sub;
    group_* g = s->group;
    for (;;) {
        // The budget isn't refilled here but in Nas_NoteSeq, so a script that loops without
        // reaching a note ends its track instead of hanging the audio step.
        if (--budget < 0) {
            Nas_ReleaseNoteTrack(t);
            return -1;
        }
        fault = false;
        const u8 c = rd(t);
        if (fault) return -1;
        if (c <= 0xC0) return c;
        if (c >= 0xF2) {
            const s32 res = common(t, c);
            if (fault || res != 0) {
                Nas_ReleaseNoteTrack(t);
                return -1;
            }
            continue;
        }
        switch (c) {
        // velocity_raw keeps the scripted value while velocity is the one that sounds. set_note
        // takes its random deviation from the raw value, so deviations don't build up from note to
        // note.
        case 0xC1: t->velocity_raw = t->velocity = velocity_of(rd(t)); break;
        case 0xC2: t->transposition = static_cast<s8>(rd(t)); break;
        case 0xC3: t->short_length = rdlen(t); break;
        // Flag 8 lets a voice run on between notes: stop_note then normally skips the release and
        // set_channel may keep the voice. The current voice is released here so that neither mode
        // starts with one held under the other.
        case 0xC4:
        case 0xC5:
            t->flags = static_cast<u8>(c == 0xC4 ? (t->flags | 8) : (t->flags & ~8));
            t->flags = static_cast<u8>(t->flags & ~0x40);
            Nas_Release_Channel(t);
            break;
        // The stored program is 255 for none of its own, 0 for drums, 1 for sound effects, and
        // instrument number plus 2 otherwise, so operand 5 is stored as 7. A failed lookup also
        // gives 255, which makes set_voice fall back to the sub-track's sound.
        case 0xC6: {
            const u8 b = rd(t);
            if (b == 255) {
                t->program = 255;
                t->release = 0;
            } else if (b == 126 || b == 127) {
                t->program = static_cast<u8>(b == 126 ? 1 : 0);
            } else if (b >= 128) {
                t->program = b;
                t->override_instrument = nullptr;
            } else {
                const s32 k = Nas_ProgramChanger(s, b, &t->override_instrument, &t->release, &t->envelope);
                t->program = k == 0 ? 255 : static_cast<u8>(k);
            }
            break;
        }
        case 0xC7: {
            t->porta_mode = rd(t);
            const u8 key = rd(t);
            s32 k = key + static_cast<s8>(s->db_field) + t->transposition + g->transposition;
            const u8 m = t->porta_mode & 127;
            if (m != 6 && m != 7 && k < 0) k = 0;
            t->porta_key = static_cast<u8>(k);
            t->porta_time = (t->porta_mode & 0x80) ? rd(t) : rdlen(t);
            break;
        }
        case 0xC8: t->porta_mode = 0; break;
        case 0xC9: t->gate = rd(t); break;
        case 0xCA: t->pan_base = rd(t); break;
        // All operands are read before the envelope is checked. If nas_env_fits refuses the
        // points, the old envelope stays but the new release rate still applies. The envelope is
        // used where it lies in the sequence data.
        case 0xCB: {
            const u16 off = rd16(t);
            const u8 rate = rd(t);
            if (u8* p = data_at(g, off, 4); p && nas_env_fits(g, off)) {
                t->envelope = reinterpret_cast<NasEnvPoint*>(p);
                pc_swap_envdat_seq(t->envelope);
            }
            t->release = rate;
            break;
        }
        // Keeps a pan set by the script: set_voice skips the drum's own pan while this flag is
        // set.
        case 0xCC: t->flags |= 0x20; break;
        case 0xCD: t->stereo = rd(t); break;
        // The signed operand is moved to a table index: 0 reads entry 128 and leaves the pitch
        // alone, 64 reads entry 192 and raises it by half a semitone.
        case 0xCE: t->freq_scale = PCENTTABLE2[(static_cast<s8>(rd(t)) + 128) & 255]; break;
        case 0xCF: t->release = rd(t); break;
        // Clears bits, so the note stops following its sub-track in those respects: 1 is
        // frequency, 2 volume, 8 pan and 0x10 transposition.
        case 0xF0: t->inherit = static_cast<u16>(t->inherit & ~rd16(t)); break;
        case 0xF1: t->surround = rd(t); break;
        default:
            // The low four bits pick one of sixteen entries, which is why the group commands that
            // replace these tables check for 16 bytes. With the default table, 0xDF gives 127 and
            // so velocity 1.0.
            if (c >= 0xD0 && c <= 0xDF) t->velocity_raw = t->velocity = velocity_of(g->vtable[c & 15]);
            else if (c >= 0xE0 && c <= 0xEF) t->gate = g->gtable[c & 15];
            break;
        }
        if (fault) {
            Nas_ReleaseNoteTrack(t);
            return -1;
        }
    }
}

// Decodes the note byte: the note number, or -1 for no note.
s32 set_note(NasNoteTrack* t, s32 c) {
    sub_* s = t->sub;
    group_* g = s->group;
    // A rest takes up time but returns no note. Flag 4 marks the track silent, which makes
    // Nas_NoteSeq release a voice that was still held.
    if (c == 0xC0) {
        t->ticks_left = static_cast<s16>(rdlen(t));
        t->flags = static_cast<u8>((t->flags | 4) & ~0x40);
        return -1;
    }
    t->flags = static_cast<u8>(t->flags & ~4);
    const s32 note = c & 0x3F;
    // Six bits of note and two bits of form. 0x94 is note 20 in form 2. Form 3 would start at
    // 0xC0, which is the rest handled above.
    const s32 top = c >> 6;
    u16 length = 0;
    // With this flag, velocity follows in the stream for every form, form 1 leaves out the gate
    // and form 2 reuses the last length. Without it, form 0 reads a length, form 1 takes the short
    // length and form 2 the last one, with velocity and gate left as commands set them.
    if (s->flags & 0x40) {
        if (top == 2) {
            length = t->last_length;
        } else {
            length = rdlen(t);
            t->last_length = length;
        }
        s32 vb = static_cast<s8>(rd(t));
        if (vb < 0) vb = 127;
        t->velocity_raw = t->velocity = velocity_of(vb);
        t->gate = top == 1 ? 0 : rd(t);
    } else if (top == 0) {
        length = rdlen(t);
        t->last_length = length;
    } else if (top == 1) {
        length = t->short_length;
    } else {
        length = t->last_length;
    }
    if (fault) return -1;
    // One random word serves both deviations, with bit 15 as the sign for velocity and bit 14 for
    // the gate, so the two are related within a note. The settings are percentages: a remainder of
    // 10 moves the value by 10%.
    const u32 rnd = AG.random_mix;
    if (s->vel_random) {
        f32 d = static_cast<f32>(rnd % s->vel_random) * t->velocity_raw / 100.0f;
        if (rnd & 0x8000) d = -d;
        f32 nv = t->velocity_raw + d;
        t->velocity = nv < 0.0f ? 0.0f : nv > 1.0f ? 1.0f : nv;
    }
    // The gate is the part of the length left silent at the end, in 256ths. Length 48 with gate
    // 128 gives 24, so Nas_NoteSeq releases the voice when 24 ticks remain; gate 0 holds it
    // throughout.
    s32 gate_time = (static_cast<s32>(length) * t->gate) >> 8;
    if (s->gate_random) {
        s32 d = static_cast<s32>((rnd % s->gate_random) * static_cast<u32>(gate_time) / 100);
        if (rnd & 0x4000) d = -d;
        gate_time += d;
        if (gate_time < 0) gate_time = 0;
        if (gate_time > length) gate_time = length;
    }
    t->gate_time = static_cast<s16>(gate_time);
    t->ticks_left = static_cast<s16>(length);
    // The length has been stored by now, so a muted or skipped note still takes its time and the
    // track stays in step with the others.
    if ((nas_group_muted(g) && (s->voicing.mute_behaviour & 0x50)) || g->skip_count != 0) {
        t->flags |= 4;
        return -1;
    }
    return note;
}

// The result is held within 1 to 32767 because the sweep rate is stored in 16 bits and must not
// stand still.
s32 porta_speed(const NasNoteTrack* t, const group_* g, s32 length) {
    s32 speed;
    if (t->porta_mode & 0x80) {
        s64 sp = static_cast<s64>(g->tempo) * 32768 / tempo_unit();
        // Here the time is a share of the note's length in 256ths: length 48 and time 128 divide
        // the speed by 24, half the note. A zero length or time skips the step, since it would
        // divide by zero.
        if (length != 0 && t->porta_time != 0) sp = sp * 256 / (static_cast<s64>(length) * t->porta_time);
        speed = static_cast<s32>(sp > 32767 ? 32767 : sp);
    } else {
        const s32 div = t->porta_time * (AM.updates_per_frame > 0 ? AM.updates_per_frame : 4);
        speed = div ? 131072 / div : 32767;
    }
    return speed < 1 ? 1 : speed > 32767 ? 32767 : speed;
}

// Chooses the sound: 1 same wave as before, 0 a new one, -1 none.
s32 set_voice(NasNoteTrack* t, s32 note) {
    sub_* s = t->sub;
    group_* g = s->group;
    NasWaveRef* before = t->wave;
    s32 kind;
    // The note track's own program wins. The sub-track's sound counts only while its flag 0x10
    // says that Nas_SubVoiceSet found one.
    if (t->program != 255) kind = t->program;
    else if (s->flags & 0x10) kind = s->kind;
    else kind = -1;
    if (kind < 0) {
        t->flags |= 4;
        t->started_length = t->ticks_left;
        return -1;
    }
    const bool sub_muted = (s->flags & 8) != 0;
    const s32 sub_trans = (t->inherit & 0x10) ? static_cast<s8>(s->db_field) : 0;
    if (kind == 0) {
        NasDrum* d = sub_muted ? nullptr : PercToPp(s->voicing.bank, note + t->transposition + sub_trans);
        if (!d) {
            t->flags |= 4;
            t->started_length = t->ticks_left;
            return -1;
        }
        t->envelope = d->envelope;
        t->release = d->release_rate;
        if (!(t->flags & 0x20)) t->pan_base = d->pan;
        t->wave = &d->wave;
        t->frequency = d->wave.tuning;
        before = t->wave;
    } else if (kind == 1) {
        // A note byte holds 64 values, so transposition selects the page: transposition 2 with
        // note 5 asks for effect 133.
        NasSound* se = sub_muted ? nullptr : VpercToVep(s->voicing.bank, t->transposition * 64 + note);
        if (!se) {
            t->flags |= 4;
            t->started_length = static_cast<s16>(t->ticks_left + 1);
            return -1;
        }
        t->wave = se;
        t->frequency = se->tuning;
        before = t->wave;
    } else {
        const s32 key = note + t->transposition + g->transposition + sub_trans;
        // Keeps the key inside the 128 entries of PITCHTABLE, which is indexed with it below.
        if (key >= 128 || key < 0 || sub_muted) {
            t->flags |= 4;
            if (sub_muted) s->last_note = static_cast<u8>(key);
            return -1;
        }
        NasInstrument* inst = t->program != 255 ? t->override_instrument : (s->kind >= 2 && s->kind < 128 ? s->instrument : nullptr);
        if (!t->porta_mode) {
            if (inst) {
                t->wave = NoteToVoice(inst, key);
                t->frequency = t->wave ? t->wave->tuning * PITCHTABLE[key] : PITCHTABLE[key];
            } else {
                t->wave = nullptr;
                t->frequency = PITCHTABLE[key];
            }
        } else {
            const s32 m = t->porta_mode & 127;
            // One wave has to serve the whole slide, so it is chosen for the higher of the two
            // keys, except in modes 6 and 7, which choose by the played key.
            const s32 sample_key = (m != 6 && m != 7 && key <= t->porta_key) ? t->porta_key : key;
            t->wave = inst ? NoteToVoice(inst, sample_key) : nullptr;
            const f32 tune = t->wave ? t->wave->tuning : 1.0f;
            s32 k2 = t->porta_key + ((m == 6 || m == 7) ? key : 0);
            k2 = k2 < 0 ? 0 : k2 > 127 ? 127 : k2;
            f32 f1 = PITCHTABLE[key] * tune, f2 = f1;
            if (m < 8) f2 = PITCHTABLE[k2] * tune;
            if (m == 0 || m == 2 || m == 4) f2 = f1;
            if (m == 2 || m == 4) f1 = PITCHTABLE[k2] * tune;
            // The slide is stored as a ratio to the base frequency f2. With no wave, key 72 and
            // porta_key 60, mode 1 gives base 1.0 and extent 1.0, while mode 2 gives base 2.0 and
            // extent -0.5.
            t->sweep.extent = f1 / f2 - 1.0f;
            t->sweep.rate = static_cast<u16>(porta_speed(t, g, t->ticks_left));
            t->sweep.position = 0;
            t->sweep.active = 1;
            t->frequency = f2;
            // Mode 5 moves the reference along, so the next note slides from this one.
            if (m == 5) t->porta_key = static_cast<u8>(key);
        }
        s->last_note = static_cast<u8>(key);
    }
    t->started_length = t->ticks_left;
    t->frequency *= t->freq_scale;
    // A looped sound with length 0 gets its duration from the loop record, the tempo and the final
    // frequency, so this must follow the freq_scale step. The cap at 32766 leaves room for the
    // added 1 in an s16, and gate 0 prevents an early release.
    if (t->ticks_left == 0 && t->wave && t->wave->wave && t->wave->wave->loop && t->frequency > 0.0f) {
        const u32* loop = static_cast<const u32*>(t->wave->wave->loop);
        f32 len = AM.tempo_factor * g->tempo * static_cast<f32>(loop[1]) / t->frequency;
        if (len > 32766.0f) len = 32766.0f;
        t->ticks_left = static_cast<s16>(static_cast<s32>(len) + 1);
        t->gate_time = 0;
        // In this mode the slide speed depends on the length, which has just changed from 0.
        if (t->porta_mode & 0x80) t->sweep.rate = static_cast<u16>(porta_speed(t, g, t->ticks_left));
    }
    if (kind == 0 || kind == 1) return 1;
    return before == t->wave ? 1 : 0;
}

void set_channel(NasNoteTrack* t, s32 same) {
    if ((t->flags & 8) && (t->flags & 0x40)) return;
    // The running voice is kept only if the same wave goes on playing and the voice still belongs
    // to this track; ownership can pass to another note.
    const bool keep = (t->flags & 8) && t->voice && (t->flags & 0x10) && same == 1 && t->voice->owner == t;
    if (!keep) {
        if (same == 0) Nas_Release_Channel(t);
        NasVoice* v = Nas_AllocationOnRequest(t);
        t->voice = v;
        if (v) {
            // A voice taken from another note starts this one only when its
            // fast release ends; it then reads these same settings.
            sub_* s = t->sub;
            t->vibrato = NasVibratoSettings{s->vib_rate_start, s->vib_depth_start, s->vib_rate_target,
                                            s->vib_depth_target, static_cast<s16>(s->vib_rate_time),
                                            static_cast<s16>(s->vib_depth_time), s->vib_delay};
            if (v->owner == t) Nas_ChannelModInit(v, &t->vibrato);
        }
    }
    if (t->voice && t->voice->owner == t) {
        // Flag 0x80 makes the next control step work out pitch, volume and pan for this note even
        // if the sub-track changed nothing.
        Nas_SweepInit(t->voice, t->porta_mode ? &t->sweep : nullptr);
        t->flags |= 0x80;
    }
}

void stop_note(NasNoteTrack* t) {
    if (!(t->flags & 8) || (t->voice && t->voice->prev_owner == t)) Nas_Release_Channel(t);
    // These slide modes last for a single note; the others stay until a command changes them.
    const u8 m = t->porta_mode & 127;
    if (m == 1 || m == 2 || m == 6) t->porta_mode = 0;
    t->flags |= 0x80;
}

}  // namespace

// ---------------------------------------------------------------- note tracks

s32 Nas_EntryNoteTrack(sub_* s, s32 index) {
    if (index < 0 || index > 3) return -1;
    NasNoteTrack* t = s->tracks[index];
    if (t) {
        Nas_Release_Channel(t);
    } else {
        t = static_cast<NasNoteTrack*>(Nas_GetList(&NA_NOTE_FREE));
        if (!t) return -1;
        s->tracks[index] = t;
    }
    // The list node lives inside the track and has to survive the wipe, or the track couldn't go
    // back to the free list.
    NasList node = t->node;
    *t = NasNoteTrack{};
    t->node = node;
    t->sub = s;
    t->release = 0;
    t->envelope = s->voicing.envelope;
    t->reverb = s->reverb;
    t->use_sub_reverb = 1;
    t->use_sub_distortion = 1;
    t->flags = 1;
    t->gate = 128;
    t->frequency = 1.0f;
    t->freq_scale = 1.0f;
    t->pan = t->pan_base = 64;
    t->surround = 128;
    t->program = 255;
    t->inherit = 0xFFFF;
    t->vibrato = NasVibratoSettings{2048, 0, 2048, 0, 0, 0, 0};
    t->voice = nullptr;
    return 0;
}

// Group flag 2 selects the forced release. Clearing flag 1 stops Nas_NoteSeq from running the
// track, and setting flag 2 is what a sub-track script sees as finished.
void Nas_ReleaseNoteTrack(NasNoteTrack* t) {
    if (!t || !t->sub) return;
    const group_* g = t->sub->group;
    if (g && (g->flags & 2)) Nas_Release_Channel_Force(t);
    else Nas_Release_Channel(t);
    t->flags = static_cast<u8>((t->flags & ~1) | 2);
}

void Nas_CloseNoteTrack(sub_* s, s32 index) {
    if (index < 0 || index > 3) return;
    NasNoteTrack* t = s->tracks[index];
    if (!t) return;
    Nas_AddList(&NA_NOTE_FREE, &t->node);
    // Has to come before sub is cleared, since the release returns at once for a track without a
    // sub-track.
    Nas_ReleaseNoteTrack(t);
    if (t->voice && t->voice->owner != t) t->voice = nullptr;
    t->sub = nullptr;
    s->tracks[index] = nullptr;
}

void Nas_NoteSeq(NasNoteTrack* t) {
    if (!(t->flags & 1)) return;
    // A length of 2 counts down to 1 here, and the next tick reads on, so a note of length N lasts
    // N ticks.
    if (t->ticks_left >= 2) {
        t->ticks_left--;
        if (!(t->flags & 4) && t->gate_time >= t->ticks_left) {
            Nas_Release_Channel(t);
            t->flags |= 4;
        }
        return;
    }
    stop_note(t);
    s32 note;
    // Set once per tick, outside the loop, so that a run of zero-length rests draws on the same
    // allowance.
    budget = NAS_TICK_COMMAND_LIMIT;
    for (;;) {
        const s32 c = command_seq(t);
        if (c < 0) return;
        note = set_note(t, c);
        if (fault) {
            Nas_ReleaseNoteTrack(t);
            return;
        }
        // A rest of length 0 takes no time, so the next command is read in this tick. A note
        // leaves the loop even with length 0.
        if (note >= 0 || t->ticks_left != 0) break;
    }
    if (note >= 0) {
        const s32 same = set_voice(t, note);
        if (same >= 0) set_channel(t, same);
    }
    // With flag 8 set, stop_note may have left the voice sounding for a note that turned out to be
    // silent, so it is released here.
    if ((t->flags & 4) && (t->voice || (t->flags & 8))) Nas_Release_Channel(t);
}

// ---------------------------------------------------------------- control step

void __Nas_CallWaveProcess_Sub(sub_* s, s32 volume_changed, s32 transpose) {
    group_* g = s->group;
    if (s->change_flags & 2 || volume_changed) {
        f32 v = g->effective_volume * s->volume * s->volume_scale;
        if (nas_group_muted(g) && (s->voicing.mute_behaviour & 0x20)) v *= g->mute_scale;
        // The product is squared: a combined volume of 0.5 reaches the notes as 0.25.
        s->applied_volume = v * v;
    }
    // For pan 100 and weight 64 this is 6400. A note with its own pan at 64 then gets (64 * 64 +
    // 6400) >> 7 = 82.
    if (s->change_flags & 4) s->pan_mix = s->pan * s->pan_weight;
    f32 f = s->freq_scale;
    if (transpose) {
        f *= g->pitch;
        s->change_flags |= 1;
    }
    for (NasNoteTrack* t : s->tracks) {
        if (!t || !(t->flags & 1) || !t->voice) continue;
        u8 bits = s->change_flags;
        // A note that has just started or stopped takes all three values, whatever the sub-track
        // changed.
        if (t->flags & 0x80) {
            bits = 7;
            t->flags = static_cast<u8>(t->flags & ~0x80);
        }
        if (bits & 1) t->pitch = t->frequency * ((t->inherit & 1) ? f : 1.0f);
        if ((bits & 2) || volume_changed) t->volume = t->velocity * ((t->inherit & 2) ? s->applied_volume : 1.0f);
        // The sub-track's pan weight says how far its pan moves the note's:
        // 128 takes the sub-track's alone, 0 leaves the note's own.
        if (bits & 4)
            t->pan = (t->inherit & 8) ? static_cast<u8>((t->pan_base * (128 - s->pan_weight) + s->pan_mix) >> 7)
                                      : t->pan_base;
    }
    // Cleared after the loop, so that the four tracks see the same changes.
    s->change_flags = 0;
}

void Nas_MainCtrl(group_* g) {
    // The fade stands still while Nas_SeqSkip runs the group ahead.
    if (g->fade_timer != 0 && g->skip_count == 0) {
        g->flags |= 0x20;
        g->fade_volume += g->fade_step;
        if (g->fade_volume < 0.0f) g->fade_volume = 0.0f;
        if (g->fade_volume > 1.0f) g->fade_volume = 1.0f;
        // State 2 is a fade-out: when its timer runs out the group is released, and there is
        // nothing left to pass on to the sub-tracks.
        if (--g->fade_timer == 0 && g->fade_state == 2) {
            Nas_ReleaseGroup(g);
            return;
        }
    }
    // Flag 0x20 means the group's volume may have changed; a fade step sets it here and
    // Nas_GroupSeq sets it when it runs commands. Otherwise the last effective volume still holds.
    if (g->flags & 0x20) g->effective_volume = g->volume * g->fade_volume;
    for (sub_* s : g->subs)
        if (s && s != &NA_DUMMY_SUB && (s->flags & 1)) __Nas_CallWaveProcess_Sub(s, (g->flags & 0x20) != 0, (g->flags & 0x80) != 0);
    g->flags = static_cast<u8>(g->flags & ~0x20);
}
