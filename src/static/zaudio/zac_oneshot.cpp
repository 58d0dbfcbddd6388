// One-shot notes on the channel engine: how a note word (bank, program, key,
// velocity) becomes a sounding channel, the effecters applied at its start,
// the voice limit per instrument, the callback that releases and frees
// notes, gating and pitch slides, and the oscillator set-ups of a track.
#include "zchannel.h"

#include "zaudio.h"

#include <cstring>

// Turns a 32-bit note word into a sounding channel and follows it until the channel is free again.
// The three Play functions look up the sound, take a channel from the group, set its base and
// current pitch and volume, start its oscillators and end in __Oneshot_Play_Start, which puts it
// on the playing or the waiting list. Main1Shot_Update is the channel's callback and also the path
// of the stop functions: status 0 starts the release, another status gives the channel back. The
// group's lists and its borrowed count are shared state, so a channel is cut from one list before
// it joins the next.
s16 VIB_TABLE[18] = {0, 0, 0, 0, 20, 32767, 0, 20, 0, 0, 20, -16384, 0, 20, 0, 13, 0, 1};
s16 TRE_TABLE[18] = {0, 0, 32767, 0, 20, 0, 0, 20, -32767, 0, 20, 0, 0, 20, 32767, 13, 0, 1};
s16 REL_TABLE[6] = {0, 10, 0, 15, 1, 0};
s16 OSC_REL[6] = {1, 10, 0, 15, 0, 0};
s16 ADS_TABLE[12] = {0, 0, 32767, 0, 0, 32767, 0, 0, 0, 14, 0, 0};

Osc_ VIBRATO_DEF = {1, {}, 0.8f, VIB_TABLE, VIB_TABLE, 0.0f, 1.0f};
Osc_ TREMOLO_DEF = {0, {}, 1.0f, TRE_TABLE, TRE_TABLE, 0.0f, 1.0f};
Osc_ ENVELOPE_DEF = {0, {}, 1.0f, nullptr, REL_TABLE, 1.0f, 0.0f};
Osc_ ADSR_DEF = {0, {}, 1.0f, nullptr, nullptr, 1.0f, 0.0f};
// One definition shared by the percussion notes. What differs from note to note, such as the
// release length, is kept in the channel's own oscbuf, so nothing may be written here for a single
// note.
Osc_ PERC_ENV = {0, {}, 1.0f, nullptr, nullptr, 1.0f, 0.0f};
Osc_ OSC_ENV = {0, {}, 1.0f, nullptr, OSC_REL, 1.0f, 0.0f};

// Voice limits by the low four bits of an instrument's flags. Index 0 gives 0, which the checks
// below take as no limit; index 9 gives 12 voices.
const u8 polys_table[16] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32};

namespace {

// Squaring makes the gain fall faster than the velocity: 127 gives 1.0 and 64 gives about 0.25.
f32 velocity_gain(u8 velocity) {
    const f32 v = velocity / 127.0f;
    return v * v;
}

// Neutral values for what the effecters and oscillators may change. They have to be set before the
// effects run, because an effect on a pan replaces the value written here.
void init_factors(zc_* c) {
    c->pitch_factor = 1.0f;
    c->volume_factor = 1.0f;
    c->pan[0][1] = 0.5f;
    c->pan[1][1] = 0.0f;
    c->pan[2][1] = 0.0f;
}

void limit_pans(zc_* c) {
    for (s32 a = 0; a < 2; a++) {
        if (c->pan[a][0] < 0.0f) c->pan[a][0] = 0.0f;
        if (c->pan[a][0] > 1.0f) c->pan[a][0] = 1.0f;
    }
}

// Volume and pitch effects multiply, so several of them add up, while a pan effect overwrites and
// the last one wins. Targets 2 to 4 select pans 0 to 2; a higher target is ignored.
void __DoEffect(zc_* c, u8 target, f32 value) {
    switch (target) {
    case 0: c->volume *= value; break;
    case 1: c->pitch *= value; break;
    case 2:
    case 3:
    case 4: c->pan[target - 2][1] = value; break;
    default: break;
    }
}

// Clears the oscillator's state and applies its first value at once, so the note does not begin
// with the neutral factor. Anything the caller wants in oscbuf must be written after this call.
void start_osc(zc_* c, s32 slot, Osc_* d) {
    c->osc[slot] = d;
    c->oscbuf[slot] = Oscbuf_{};
    c->oscbuf[slot].state = 1;
    DoEffectOsc(c, d->mode, Bank_OscToOfs(d, &c->oscbuf[slot]));
}

// Expects key, velocity, pitch, volume and the base pans to be set already, as the effects
// multiply or read them.
void EffecterInit(zc_* c, const Inst_* inst) {
    init_factors(c);
    for (s32 i = 0; i < 2; i++) {
        if (const PCZSense* s = inst->sense[i]) {
            // Trigger 1 feeds the velocity into the curve, 2 the key, and another trigger feeds 0.
            const u8 x = s->trigger == 1 ? c->velocity : (s->trigger == 2 ? c->key : 0);
            __DoEffect(c, s->kind, Bank_SenseToOfs(s, x));
        }
        if (const PCZEffect* r = inst->effect[i]) __DoEffect(c, r->kind, Bank_RandToOfs(r));
        if (inst->osc[i])
            start_osc(c, i, inst->osc[i]);
        else
            c->osc[i] = nullptr;
    }
    limit_pans(c);
}

void EffecterInit_Perc(zc_* c, const Pmap_* p, u16 release) {
    init_factors(c);
    if (p->effect) __DoEffect(c, p->effect->kind, Bank_RandToOfs(p->effect));
    if (p->sense) __DoEffect(c, p->sense->kind, Bank_RandToOfs(p->sense));
    c->osc[0] = c->osc[1] = nullptr;
    start_osc(c, 0, &PERC_ENV);
    // Has to follow start_osc, which clears the whole oscbuf and would wipe the release.
    c->oscbuf[0].release_override = release;
    limit_pans(c);
}

void EffecterInit_Osc(zc_* c) {
    init_factors(c);
    c->osc[0] = c->osc[1] = nullptr;
    start_osc(c, 0, &OSC_ENV);
}

// Gets a channel and resets it; w is null for an oscillator note, which has no wave data. Returns
// null if the wave has no usable address or no channel can be had.
zc_* __Oneshot_GetLogicalChannel(zcs_* g, CtrlWave_* w) {
    if (w) {
        // The address is tested before a channel is taken, so a wave that is not loaded costs the
        // group nothing.
        const zaheap_* h = Wave_CtrlHeap(w);
        if (!h || h->address == 0 || h->address == 0xFFFFFFFFu) return nullptr;
    }
    zc_* c = List_GetChannel(&g->free_list);
    if (!c) {
        // The group's own channels are used up, so one more is taken into it. The borrowed count
        // remembers the debt, which Main1Shot_Update pays back when a note of this group ends.
        if (FixAllocChannel(g, 1) == 0) return nullptr;
        g->borrowed++;
        c = List_GetChannel(&g->free_list);
        if (!c) return nullptr;
        // With oneshot set, an extra channel is paid for by silencing an old note. Releasing notes
        // go first, then the head of the playing list, which is the oldest because new notes join
        // at the tail.
        if (g->oneshot == 1) {
            zc_* old = g->release ? g->release : g->playing;
            if (old) {
                old->oscbuf[0].state = 6;
                List_CutChannel(old);
                List_AddChannel(&g->wait, old);
                if (old->dsp) ForceStopDSPchannel(old->dsp);
            }
        }
    }
    // The reset comes before the wave and pan fields are filled, and callers set key, pitch and
    // volume only after this function returns.
    Channel_Init(c);
    if (w) {
        c->wave = Wave_CtrlInfo(w);
        c->wave_address = Wave_CtrlHeap(w)->address;
        c->source_kind = 0;
    }
    c->words[0] = 0;
    c->pan_power[0] = c->pan_power[1] = c->pan_power[2] = 1.0f / 3.0f;
    return c;
}

// Three outcomes: a DSP channel is free and the note plays, the note queues for one, or the
// channel returns to the free list and the result is null. A queued note is returned with no dsp,
// which is how Stop_1Shot tells it apart.
zc_* __Oneshot_Play_Start(zcs_* g, zc_* c, s32 gate) {
    if (!CheckLogicalChannel(c)) {
        List_AddChannel(&g->free_list, c);
        return nullptr;
    }
    // -1 means that no gate is counting. A gate of 0 is turned into it, so such a note lasts until
    // it is stopped or gated again by Gate_1Shot.
    c->interval = c->countdown = gate == 0 ? -1 : gate;
    c->callback = Main1Shot_Update;
    if (DSPchannel_* v = AllocDSPchannel(0, c)) {
        c->dsp = v;
        PlayLogicalChannel(c);
        List_AddChannelTail(&g->playing, c);
        return c;
    }
    if (Add_WaitDSPChannel(c)) {
        List_AddChannelTail(&g->wait, c);
        return c;
    }
    c->callback = nullptr;
    List_AddChannelTail(&g->free_list, c);
    return nullptr;
}

void __Oneshot_WavePause(zc_* c, u8 flag) {
    c->pause = flag;
    c->update_count = 1;
}

u32 limit_of(u32 word) { return polys_table[(word >> 24) & 0xF]; }

// Whether a new note with this word may start; old notes may make room.
bool __Oneshot_StartMonoPolyCheck(zc_* c, u32 word) {
    // Two ways of counting follow. With 0x20 set the older notes keep their places and the new one
    // is refused when the limit is reached. Otherwise monopoly_count is the number of newer notes
    // with the same word, and older notes give way.
    const u32 limit = limit_of(word);
    c->monopoly_count = 0;
    if (limit == 0) return true;
    zcs_* g = c->group;
    const bool refuse = (word >> 24) & 0x20;
    const bool stop = (word >> 24) & 0x10;
    u32 same = 0;
    for (s32 l = 0; l < 2; l++) {
        for (zc_* o = l == 0 ? g->playing : g->release; o; o = o->next) {
            if (o == c || o->monopoly != word) continue;
            same++;
            if (refuse) continue;
            o->monopoly_count++;
            // With a limit of 2, notes A, B and C in turn leave A at 2 and B at 1, so A makes
            // room. A is paused if it is still playing and 0x10 is clear, else it is stopped.
            if (o->monopoly_count >= limit) {
                if (l == 0 && !stop)
                    __Oneshot_WavePause(o, 1);
                else
                    ForceStopLogicalChannel(o);
            }
        }
    }
    if (!refuse) return true;
    // The new note's place in the row, counted from 0. __Oneshot_StopMonoPolyCheck needs it to
    // find the notes that move up when an earlier one ends.
    c->monopoly_count = static_cast<u8>(same);
    return same < limit;
}

// The ending note has already left its group; g is the group it played in.
void __Oneshot_StopMonoPolyCheck(zc_* c, zcs_* g, u32 word) {
    const u32 limit = limit_of(word);
    // Percussion and oscillator notes carry word 0 and take no part in the limit.
    if (word == 0 || limit == 0 || !g) return;
    const bool refuse = (word >> 24) & 0x20;
    for (zc_* o = g->playing; o; o = o->next) {
        // Notes with a higher count than the ending one move down by one; the others keep their
        // place.
        if (o == c || o->monopoly != word || o->monopoly_count <= c->monopoly_count) continue;
        o->monopoly_count--;
        // With 0x20 and a limit of 2, places 0, 1 and 2 (paused) become 0 and 1 when the first
        // note ends, and the one reaching 1 resumes. Without 0x20, a note resumes as soon as its
        // count is below the limit.
        if ((refuse && o->monopoly_count == limit - 1) || (!refuse && o->monopoly_count < limit))
            __Oneshot_WavePause(o, 0);
    }
}

CtrlWave_* wave_for(u32 wave_id, u8 bank) { return GetSoundHandle(WaveidToWavegroup(wave_id, bank), wave_id); }

u8 clamp_key(s32 k) { return static_cast<u8>(k < 0 ? 0 : (k > 127 ? 127 : k)); }

}  // namespace

// ---------------------------------------------------------------- playing

void* InstRead(u8 bank, u8 program) { return Bank_InstChange(static_cast<PCZBank*>(Bank_Get(bank)), program); }
void* PercRead(u8 bank, u8 program) { return Bank_PercChange(static_cast<PCZBank*>(Bank_Get(bank)), program); }
Vmap_* VmapRead(const Inst_* inst, u8 key, u8 velocity) { return Bank_GetInstVmap(inst, key, velocity); }

zc_* Play_1shot(zcs_* g, u32 note, s32 gate) {
    // Lowest byte first: 0x643C0501 is bank 1, program 5, key 60, velocity 100.
    const u8 bank = note & 0xFF, program = note >> 8 & 0xFF, key = note >> 16 & 0xFF, velocity = note >> 24;
    if (!g || program >= 128) return nullptr;
    const Inst_* inst = static_cast<const Inst_*>(InstRead(bank, program));
    const Vmap_* vm = VmapRead(inst, key, velocity);
    if (!vm) return nullptr;
    CtrlWave_* w = wave_for(vm->wave_id, bank);
    if (!w || !Wave_CtrlInfo(w)) return nullptr;
    zc_* c = __Oneshot_GetLogicalChannel(g, w);
    if (!c) return nullptr;
    c->key = key;
    c->velocity = velocity;
    // The wave's own key maps to entry 60 and far keys stick at the ends of the table. A base key
    // of 48 played at key 60 reads entry 72.
    const s32 k0 = key - c->wave->base_key;
    const s32 k = k0 < -60 ? 0 : k0 + 60;
    const f32 ratio = C5BASE_PITCHTABLE[k > 127 ? 127 : k];
    // The base pitch leaves out the key, so that Gate_1Shot and SetKeyTarget_1Shot can compute the
    // pitch of a new key from it. The base volume leaves out the velocity in the same way.
    c->base_pitch = inst->pitch * vm->pitch * c->wave->sample_rate / ZAC_DAC_RATE;
    c->pitch = c->base_pitch * ratio;
    c->base_volume = inst->volume * vm->volume;
    c->volume = c->base_volume * velocity_gain(velocity);
    c->pan[0][0] = 0.5f;
    c->pan[1][0] = 0.0f;
    c->pan[2][0] = 0.0f;
    EffecterInit(c, inst);
    const u32 flags = inst->flags & 0xFF;
    // The top two flag bits choose which notes share a limit: 0 the same program, 1 also the same
    // key region, 2 the whole bank, 3 equal flags alone. Flags 0x43 with bank 2, program 5 and
    // region 1 give 0x43010205, a limit of 3.
    const u32 mode = flags >> 6 & 3;
    u32 word;
    if (mode == 3) {
        word = (flags << 24) + 0xFFFFFF;
    } else {
        word = flags << 24 | static_cast<u32>(bank) << 8 | program;
        if (mode == 1) word |= static_cast<u32>(Bank_GetInstKeymap(inst, key) & 0xFF) << 16;
        if (mode == 2) word |= 0xFF;
    }
    c->group = g;
    const bool allowed = __Oneshot_StartMonoPolyCheck(c, word);
    // A refused note is dropped here if 0x10 is set. Otherwise it is started and paused below, and
    // resumes when an earlier note ends.
    if (!allowed && (flags & 0x10)) {
        List_AddChannelTail(&g->free_list, c);
        return nullptr;
    }
    c->monopoly = word;
    zc_* started = __Oneshot_Play_Start(g, c, gate);
    if (!allowed && started) __Oneshot_WavePause(started, 1);
    return started;
}

zc_* Play_1shot_Perc(zcs_* g, u32 note, s32 gate) {
    const u8 bank = note & 0xFF, program = note >> 8 & 0xFF, key = note >> 16 & 0xFF, velocity = note >> 24;
    // The key indexes the set's tables directly, so it must be below 128.
    if (!g || key >= 128) return nullptr;
    const PCZPercSet* set = static_cast<const PCZPercSet*>(PercRead(bank, program));
    const Vmap_* vm = Bank_GetPercVmap(set, key, velocity);
    if (!vm) return nullptr;
    const Pmap_* p = set->keys[key];
    CtrlWave_* w = wave_for(vm->wave_id, bank);
    if (!w || !Wave_CtrlInfo(w)) return nullptr;
    zc_* c = __Oneshot_GetLogicalChannel(g, w);
    if (!c) return nullptr;
    c->key = key;
    c->velocity = velocity;
    c->base_pitch = c->pitch = p->pitch * c->wave->sample_rate / ZAC_DAC_RATE * vm->pitch;
    c->base_volume = p->volume * vm->volume;
    c->volume = c->base_volume * velocity_gain(velocity);
    u32 head;
    memcpy(&head, set->head, 4);
    u16 release = 1000;
    c->pan[0][0] = 0.5f;
    // Sets with this head value have a pan and a release for each key; the others use the middle
    // and 1000. A negative pan byte ends up at 0 through limit_pans.
    if (head == 0x50455232) {
        c->pan[0][0] = static_cast<s8>(set->key_byte[key]) / 127.0f;
        release = static_cast<u16>(set->key_value[key]);
    }
    c->pan[1][0] = c->pan[2][0] = 0.0f;
    EffecterInit_Perc(c, p, release);
    // Word 0 keeps the note out of the voice limit.
    c->monopoly = 0;
    return __Oneshot_Play_Start(g, c, gate);
}

zc_* Play_1shot_Osc(zcs_* g, u32 note, s32 gate) {
    const u8 program = note >> 8 & 0xFF, velocity = note >> 24;
    u8 key = note >> 16 & 0xFF;
    if (!g || program < 240) return nullptr;
    zc_* c = __Oneshot_GetLogicalChannel(g, nullptr);
    if (!c) return nullptr;
    c->wave = nullptr;
    // Programs 240 to 255 select sources 0 to 15 directly; no bank is read.
    c->wave_address = program - 240u;
    c->source_kind = 2;
    if (note & 0x800000) key = 127;
    c->key = key;
    c->velocity = velocity;
    c->base_pitch = 16736.016f / ZAC_DAC_RATE;
    c->pitch = c->base_pitch * C5BASE_PITCHTABLE[key & 127];
    c->base_volume = 1.0f;
    c->volume = velocity_gain(velocity);
    c->pan[0][0] = 0.5f;
    c->pan[1][0] = c->pan[2][0] = 0.0f;
    EffecterInit_Osc(c);
    c->monopoly = 0;
    return __Oneshot_Play_Start(g, c, gate);
}

// ---------------------------------------------------------------- control

void Main1Shot_Update(zc_* c, u32 status) {
    if (status == 0) {
        bool any = false;
        for (s32 s = 0; s < 2; s++) {
            // States 6 and 7 are left alone, so an oscillator that is already done is not sent
            // back into its release.
            if (!c->osc[s] || c->oscbuf[s].state == 6 || c->oscbuf[s].state == 7) continue;
            c->oscbuf[s].state = 4;
            any = true;
        }
        if (any && c->list && c->group) {
            List_CutChannel(c);
            List_AddChannelTail(&c->group->release, c);
            if (c->dsp) c->dsp->prio = c->prio[1] ? c->prio[1] : 1;
        }
        c->interval = -1;
        return;
    }
    zcs_* g = c->group;
    List_CutChannel(c);
    // The word is saved because the field is cleared before the limit check, which still has to
    // find the notes that shared it.
    const u32 word = c->monopoly;
    // The first notes to end repay the borrowed channels, whichever channels those were. Only when
    // the debt is 0 do channels return to the free list.
    if (g && g->borrowed > 0) {
        g->borrowed--;
        FixReleaseChannel(c);
    } else if (g) {
        List_AddChannel(&g->free_list, c);
    }
    c->monopoly = 0;
    __Oneshot_StopMonoPolyCheck(c, g, word);
    // Status 6 is a note still queued for a DSP channel: it leaves the queue, and there is no
    // sound to stop.
    if (status == 6)
        Del_WaitDSPChannel(c);
    else
        StopLogicalChannel(c);
    c->key = 255;
    c->interval = -1;
    c->callback = nullptr;
}

void Stop_1Shot(zc_* c) {
    if (!c) return;
    Main1Shot_Update(c, c->dsp ? 0 : 6);
}

void Stop_1Shot_R(zc_* c, u16 release) {
    if (!c) return;
    if (c->dsp) {
        // Replaces the release length of slot 0 alone; slot 1 keeps its own.
        c->oscbuf[0].release_override = release;
        Main1Shot_Update(c, 0);
    } else {
        Main1Shot_Update(c, 6);
    }
}

void AllStop_1Shot(zcs_* g) {
    zc_* c = g->playing;
    while (c) {
        // Stopping can move the channel to another list and change its next, so the link is read
        // first.
        zc_* next = c->next;
        Stop_1Shot(c);
        c = next;
    }
}

void FlushRelease_1Shot(zcs_* g) {
    // The count is fixed beforehand because the channels go back to the tail of the same list. One
    // full round leaves their order as it was. The channels are not freed here.
    const s32 n = List_CountChannel(&g->release);
    for (s32 i = 0; i < n; i++) {
        zc_* c = List_GetChannel(&g->release);
        if (!c) break;
        for (s32 s = 0; s < 2; s++) {
            if (c->oscbuf[s].state != 6 && c->oscbuf[s].state != 7) c->oscbuf[s].state = 6;
        }
        List_AddChannelTail(&g->release, c);
    }
}

void Gate_1Shot(zc_* c, u8 key, u8 velocity, s32 gate) {
    // Acts on a note with no gate running, such as a tied one. A gate of -1 leaves it open for
    // another call; unlike at the start, 0 is not converted.
    if (!c || c->interval != -1) return;
    c->interval = c->countdown = gate;
    s32 k = key;
    if (c->source_kind == 0 && c->wave) k = key + 60 - c->wave->base_key;
    k = clamp_key(k);
    c->velocity = velocity;
    c->key = key;
    c->pitch = c->base_pitch * C5BASE_PITCHTABLE[k];
    c->volume = c->base_volume * velocity_gain(velocity);
}

s32 Extra_Update(zc_* c, u32) {
    if (c->slide_frames > 0) {
        // Dividing what remains by the frames left gives a straight line that ends on the target:
        // from 1.0 to 2.0 in 4 frames the pitch is 1.25, 1.5, 1.75, 2.0.
        c->pitch += (c->pitch_target - c->pitch) / c->slide_frames;
        c->slide_frames--;
    }
    if (c->slide_frames == 0) c->pre_callback = nullptr;
    return 0;
}

// A call during a slide starts from the pitch reached so far. With 0 frames the pitch changes at
// once and a running slide is cancelled.
void SetPitchTarget_1Shot(zc_* c, f32 target, u16 frames) {
    if (!c) return;
    if (frames == 0) {
        c->pitch = target;
        c->pre_callback = nullptr;
        return;
    }
    c->pitch_target = target;
    c->slide_frames = frames;
    c->pre_callback = Extra_Update;
}

void SetKeyTarget_1Shot(zc_* c, u8 key, u16 frames) {
    if (!c) return;
    s32 k = key;
    if (c->source_kind == 0 && c->wave) k = key + 60 - c->wave->base_key;
    SetPitchTarget_1Shot(c, c->base_pitch * C5BASE_PITCHTABLE[clamp_key(k)], frames);
}

void UpdatePanPower_1Shot(zc_* c, f32 p1, f32 p2, f32 p3) {
    // The weights are scaled to add up to 1, so 1, 1, 2 become 0.25, 0.25, 0.5. A sum of 0 keeps
    // the former weights and avoids the division.
    const f32 sum = p1 + p2 + p3;
    if (!c || sum == 0.0f) return;
    c->pan_power[0] = p1 / sum;
    c->pan_power[1] = p2 / sum;
    c->pan_power[2] = p3 / sum;
}

void Effecter_Overwrite_1ShotD(zc_* c, Osc_* d, u32 slot) {
    if (!c || slot > 3 || !d) return;
    start_osc(c, static_cast<s32>(slot), d);
}

// With n above 0 the group owns channels and silences an old note when it has to borrow. With 0 it
// asks for none, so notes borrow and no old one is cut for them.
void Init_1shot(zcs_* g, u32 n) {
    FixReleaseChannelAll(g);
    InitZcs(g);
    FixAllocChannel(g, static_cast<s32>(n));
    g->oneshot = n != 0 ? 1 : 0;
}

// Tests whether a note word leads to a wave without taking a channel. The result names the step
// that failed: 1 program, 2 key and velocity region, 3 wave group, 4 the wave itself; 0 means
// found.
s32 One_CheckInstWave(u32 note) {
    const u8 bank = note & 0xFF, program = note >> 8 & 0xFF, key = note >> 16 & 0xFF, velocity = note >> 24;
    const void* entry = InstRead(bank, program);
    if (!entry) return 1;
    const Vmap_* vm = program >= 228 ? Bank_GetPercVmap(static_cast<const PCZPercSet*>(entry), key, velocity)
                                     : VmapRead(static_cast<const Inst_*>(entry), key, velocity);
    if (!vm) return 2;
    PCZSceneTable* t = WaveidToWavegroup(vm->wave_id, bank);
    if (!t) return 3;
    return GetSoundHandle(t, vm->wave_id) ? 0 : 4;
}

// Limits the value to the range of the type before converting, then drops the fraction toward
// zero: 300 gives 127 and -3.7 gives -3.
void OSf32tos8(f32 value, s8* out) {
    if (value > 127.0f)
        *out = 127;
    else if (value < -128.0f)
        *out = -128;
    else
        *out = static_cast<s8>(value);
}
