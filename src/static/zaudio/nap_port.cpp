// The audio port: the game thread writes command records into a 256-entry
// ring and sends one message per batch; the audio thread runs the batch at
// the start of its next sequence-engine frame. Also the frame driver of the
// sequence engine, the spec-change request, group fades and port reads.
#include "zaudio.h"

#include "zaudio/nas_voice.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

// Carries commands from the game thread to the audio thread and drives each audio frame. Nap_Set
// calls fill ring entries at write_index, Nap_SendStart posts the stretch since send_index as one
// message, and CreateAudioTask takes the messages and runs their entries through
// Nap_AudioPortProcess. Nap_Process1Command then sorts each entry by its type to a sub-track, a
// group or the whole system. The audio side publishes run_index as it goes, which tells the game
// side which slots it may fill again. Nap_AudioPortInit must come first, as it creates the queues
// and links the groups.
AG_ AG;
// Nap_SendStart refuses to send until this is 1. Commands queued earlier stay in the ring, which
// holds 255 before further ones are dropped.
s32 AUDIO_SYSTEM_READY = 0;

namespace {

// The audio side's read position and the stretch it is working through.
u8 begin_index = 0;
// Kept so that a stretch stopped at a wait can go on without a new message; it means something
// only while has_message is set.
u64 current_message = 0;
bool has_message = false;

u32 random_prev = 0x12345678u;
u32 tick_prev = 0x11111111u;

// Acquire read, paired with the release stores on the other thread: whoever sees the new value
// also sees what was written before it.
template <typename T>
std::remove_cv_t<T> load(const T& v) {
    return __atomic_load_n(&v, __ATOMIC_ACQUIRE);
}

// The word packs type, group, sub and parameter from the high byte down, so 0x06020E00 is type
// 0x06 for group 2, sub-track 14, parameter 0.
void write_entry(u32 word, u64 raw) {
    AudioPort_& e = AG.port[AG.write_index];
    e.parameter = static_cast<u8>(word);
    e.sub = static_cast<u8>(word >> 8);
    e.group = static_cast<u8>(word >> 16);
    e.type = static_cast<u8>(word >> 24);
    e.value.raw = raw;
    // The index is a byte, so 255 is followed by 0 with no explicit wrap.
    const u8 next = static_cast<u8>(AG.write_index + 1);
    // Full: the entry just written is dropped. The ring ends at the oldest
    // entry not yet sent, and also at the oldest one the audio side has not
    // run, so a batch held back (by a spec change or a late audio frame) is
    // never overwritten.
    if (next == AG.send_index || next == load(AG.run_index)) return;
    AG.write_index = next;
}

void publish_run(u8 index) { __atomic_store_n(&AG.run_index, index, __ATOMIC_RELEASE); }

void drain(ZOSMesgQueue* q) {
    u64 m;
    while (Z_osRecvMesg(q, &m, Z_OS_MESG_NOBLOCK) == 0) {
    }
}

void link_groups(void) {
    for (s32 g = 0; g < NAS_GROUPS; g++) {
        group_& grp = AG.groups[g];
        AG.groups_p[g] = &grp;
        // Groups linked earlier keep their settings; the defaults are for the first run only.
        if (grp.subs[0]) continue;
        grp.volume = 1.0f;
        grp.pitch = 1.0f;
        grp.fade_volume = 1.0f;
        for (s32 s = 0; s < 16; s++) {
            sub_& sub = AG.sub_pool[g][s];
            sub.index = static_cast<u8>(s);
            sub.group = &grp;
            sub.pan = 64;
            sub.pan_weight = 128;
            sub.volume = 1.0f;
            sub.volume_scale = 1.0f;
            sub.freq_scale = 1.0f;
            sub.surround = 255;
            grp.subs[s] = &sub;
        }
    }
    AG.dedicated_group.subs[0] = &AG.dedicated_sub;
    AG.dedicated_sub.group = &AG.dedicated_group;
}

// Spreads the change evenly over the frames: from 1.0 to 0.5 in 10 frames is a step of -0.05. Zero
// frames sets the target at once and so avoids the division.
void fade_move(group_* g, f32 target, s32 frames) {
    if (frames == 0) {
        g->fade_volume = target;
        return;
    }
    g->fade_step = (target - g->fade_volume) / static_cast<f32>(frames);
    g->fade_state = 0;
    g->fade_timer = static_cast<u16>(frames);
}

void set_update(group_* g) { g->flags |= 0x20; }

}  // namespace

// ---------------------------------------------------------------- game side

void Nap_SetS8(u32 word, u8 value) { write_entry(word, value); }
void Nap_SetU16(u32 word, u16 value) { write_entry(word, value); }
void Nap_SetS32(u32 word, s32 value) { write_entry(word, static_cast<u32>(value)); }
void Nap_SetF32(u32 word, f32 value) {
    u32 bits;
    // The bits travel unchanged in the raw value, and the audio side reads them back as f32_.
    memcpy(&bits, &value, sizeof bits);
    write_entry(word, bits);
}
void Nap_SetPtr(u32 word, void* value) { write_entry(word, static_cast<u64>(reinterpret_cast<uintptr_t>(value))); }

s32 Nap_SendStart(void) {
    if (load(AUDIO_SYSTEM_READY) != 1) return -1;
    // Start in the high byte, end (not included) in the low one. A send_index of 250 and a
    // write_index of 4 give 0xFA04: entries 250 to 255, then 0 to 3.
    const u64 message = static_cast<u64>(AG.send_index) << 8 | AG.write_index;
    if (Z_osSendMesg(&AG.port_queue, message, Z_OS_MESG_NOBLOCK) != 0) {
        OSReport("SendStart::Mesg Full Queue\n");
        return -1;
    }
    // Moved only after a successful send, so after a full queue the same commands go out with the
    // next call.
    AG.send_index = AG.write_index;
    return 0;
}

void Nap_FlushPort(void) {
    // Takes back what was queued but not yet sent; batches already posted are unaffected.
    AG.write_index = AG.send_index;
    AG.suspended = 0;
}

s32 Nap_StartSpecChange(s32 spec) {
    // A reply left from an earlier change would otherwise be taken by Nap_CheckSpecChange as the
    // answer to this one.
    drain(&AG.spec_queue);
    const s32 state = load(AG.spec_state);
    if (state != 0) {
        // While a change is under way the unsent commands are discarded. The same spec again
        // returns -2; above state 2 only the target is replaced, with -3, and no second request is
        // queued.
        Nap_FlushPort();
        if (spec == load(AG.requested_spec)) return -2;
        if (state > 2) {
            __atomic_store_n(&AG.requested_spec, spec, __ATOMIC_RELEASE);
            return -3;
        }
    }
    drain(&AG.spec_queue);
    Nap_SetS32(0xF9000000u, spec);
    return Nap_SendStart();
}

s32 Nap_CheckSpecChange(void) {
    if (load(AG.spec_state) != 0) return 0;
    u64 reply;
    if (Z_osRecvMesg(&AG.spec_queue, &reply, Z_OS_MESG_NOBLOCK) != 0) return 0;
    // The reply is used up by this call: 1 or -1 is reported once, and later calls return 0 until
    // another reply arrives.
    return static_cast<s32>(reply) == load(AG.requested_spec) ? 1 : -1;
}

// -1 stands for a bad index, a missing track or a group that is not playing, and cannot be
// confused with a port value, which is a byte.
s32 Nap_ReadSubPort(s32 group, s32 sub, s32 port) {
    if (group < 0 || group >= NAS_GROUPS || sub < 0 || sub >= 16 || port < 0 || port >= 8) return -1;
    group_* g = AG.groups_p[group];
    if (!g || !(load(g->flags) & 1)) return -1;
    sub_* s = g->subs[sub];
    return s ? load(s->ports[port]) : -1;
}

// Unlike Nap_ReadSubPort this does not ask whether the group plays, and it returns 0 on failure,
// which a port may also hold.
s32 Nap_ReadGrpPort(s32 group, s32 port) {
    if (group < 0 || group >= NAS_GROUPS || port < 0 || port >= NAS_GROUP_PORTS) return 0;
    group_* g = AG.groups_p[group];
    return g ? load(g->ports[port]) : 0;
}

u32 Nap_GetRandom(void) {
    const u32 t = static_cast<u32>(OSGetTick());
    // The previous result and tick are mixed in as well, so two calls within one tick need not
    // give the same number.
    u32 r = (load(AG.frame_counter) + random_prev + t) * (load(AG.random_mix) + 0x01234567u);
    r = 2u * r + tick_prev + (r & 1u);
    random_prev = r;
    tick_prev = t;
    return r;
}

void Nap_WaitVsync(void) {}

// ---------------------------------------------------------------- audio side

void Nap_AudioPortInit(void) {
    AG.write_index = 0;
    AG.send_index = 0;
    AG.run_index = 0;
    AG.suspended = 0;
    begin_index = 0;
    has_message = false;
    random_prev = 0x12345678u;
    tick_prev = 0x11111111u;
    // Up to 64 batches can wait; the frame and spec queues hold a single message each.
    Z_osCreateMesgQueue(&AG.port_queue, AG.port_messages, 64);
    Z_osCreateMesgQueue(&AG.frame_queue, AG.frame_messages, 1);
    Z_osCreateMesgQueue(&AG.spec_queue, AG.spec_messages, 1);
    link_groups();
}

void Nap_AudioPortProcess(u64 message) {
    const u8 end = static_cast<u8>(message);
    // After a wait the place already reached counts, not the start in the message. A newer message
    // then only moves the end, and the entries between are still run in order.
    if (!AG.suspended) begin_index = static_cast<u8>(message >> 8);
    current_message = message;
    has_message = true;
    for (;;) {
        if (begin_index == end) {
            AG.suspended = 0;
            has_message = false;
            publish_run(begin_index);
            return;
        }
        AudioPort_* e = &AG.port[begin_index];
        begin_index++;
        // A wait entry ends the work for this call. It is published as run, so its slot is free
        // while the entries behind it remain protected.
        if (e->type == 0xF8) {
            AG.suspended = 1;
            publish_run(begin_index);
            return;
        }
        Nap_Process1Command(e);
        e->type = 0;
        // Published after the command has run, not before, or the game thread could overwrite the
        // entry while it is being read.
        publish_run(begin_index);
    }
}

void Nap_Process1Command(AudioPort_* e) {
    // Types from 0xE0 up skip the range check because their group byte may carry something else,
    // such as 255 for all groups. For 0x80 to 0xDF it is checked here, so the handler can index
    // with it.
    if (e->type >= 0xE0) return Nap_AudioSysProcess(e);
    if (e->group >= NAS_GROUPS) return;
    if (e->type >= 0x80) return Nap_AudioSysProcess(e);
    group_* g = AG.groups_p[e->group];
    if (!g) return;
    if (e->type >= 0x40) return __SetGrpParam(g, e);
    if (e->sub < 16) {
        if (g->subs[e->sub]) __SetSubParam(g->subs[e->sub], e);
    } else if (e->sub == 255) {
        // Sub 255 addresses the sub-tracks chosen by command 0x90: a mask of 0x0005 reaches 0 and
        // 2. Numbers 16 to 254 are ignored.
        const u16 mask = AG.masks[e->group];
        for (s32 i = 0; i < 16; i++) {
            if ((mask & (1u << i)) && g->subs[i]) __SetSubParam(g->subs[i], e);
        }
    }
}

void __SetSubParam(sub_* s, AudioPort_* e) {
    const u32 v = e->value.u32_;
    const f32 f = e->value.f32_;
    const u8 b = static_cast<u8>(v);
    const u8 p = e->parameter;
    switch (e->type) {
    case 0x01:
        // change_flags records what has to be worked out again: 1 for frequency, 2 for volume, 4
        // for pan. An equal value sets no flag, so repeated commands cause no extra work.
        if (s->volume != f) {
            s->volume = f;
            s->change_flags |= 2;
        }
        break;
    case 0x02:
        if (s->volume_scale != f) {
            s->volume_scale = f;
            s->change_flags |= 2;
        }
        break;
    case 0x03:
        if (s->pan != b) {
            s->pan = b;
            s->change_flags |= 4;
        }
        break;
    case 0x04:
        if (s->freq_scale != f) {
            s->freq_scale = f;
            s->change_flags |= 1;
        }
        break;
    case 0x05:
        if (s->reverb != b) s->reverb = b;
        break;
    case 0x06:
        if (p < 8) __atomic_store_n(&s->ports[p], b, __ATOMIC_RELEASE);
        break;
    case 0x07:
        if (s->pan_weight != b) {
            s->pan_weight = b;
            s->change_flags |= 4;
        }
        break;
    case 0x08:
        // The low bit lands in bit 3, the mute flag that command 0xF2 tests.
        s->flags = static_cast<u8>((s->flags & ~0x08) | ((b & 1) << 3));
        break;
    case 0x09: s->voicing.mute_behaviour = b; break;  // as 0xCA, without its volume flag
    case 0x0A:
        s->vib_depth_target = static_cast<u16>(b * 8);
        s->vib_depth_time = 1;
        break;
    case 0x0B:
        s->vib_rate_target = static_cast<u16>(b * 32);
        s->vib_rate_time = 1;
        break;
    case 0x0C: s->comb_size = b; break;
    case 0x0D: s->comb_gain = static_cast<u16>(v); break;
    case 0x0E:  // as 0xD0: the headset-effects flag in bit 7, the stereo byte below it
        // 0x85 gives a headset flag of 1 and a stereo value of 5.
        s->voicing.headset_effects = static_cast<u8>(b >> 7);
        s->voicing.stereo = static_cast<u8>(b & 127);
        break;
    case 0x0F: s->start_position = v; break;
    // The address is kept, not the data behind it, so the sender's buffer must outlive its use by
    // the sub-track.
    case 0x10: s->ext_data = static_cast<u8*>(e->value.ptr); break;
    case 0x11:
        if (s->effect_byte != b) s->effect_byte = b;
        break;
    case 0x12: s->surround = b; break;
    case 0x13:
        // With the low 32 bits of the value at zero, the buffer set earlier is kept and only
        // refilled. The parameter holds two settings, so 0x3A passes 3 and 10.
        if (static_cast<u32>(e->value.raw) != 0) s->filter = static_cast<s16*>(e->value.ptr);
        if (s->filter) Nas_SetBPFilter(s->filter, p >> 4, p & 0x0F);
        break;
    case 0x14: s->distortion = b; break;
    case 0x15: s->db_field = b; break;
    default: break;
    }
}

void __SetGrpParam(group_* g, AudioPort_* e) {
    const u32 v = e->value.u32_;
    const f32 f = e->value.f32_;
    switch (e->type) {
    case 0x41:
        if (g->volume != f) {
            g->volume = f;
            set_update(g);
        }
        break;
    case 0x46:
        if (e->parameter < NAS_GROUP_PORTS)
            __atomic_store_n(&g->ports[e->parameter], static_cast<u8>(v), __ATOMIC_RELEASE);
        break;
    // Beats a minute become the internal unit here: 120 is stored as 5,760. Command 0x49 scales
    // its change likewise, while 0x4E takes it already scaled.
    case 0x47: g->tempo = static_cast<u16>(v * 48); break;
    case 0x48: g->transposition = static_cast<s8>(v); break;
    case 0x49: g->tempo_change = static_cast<s16>(v * 48); break;
    case 0x4A:
    case 0x4B:
    case 0x4C: {
        // A fade-out in progress is final; these volume moves must not bring the group back.
        if (g->fade_state == 2) break;
        const s32 frames = static_cast<s32>(v);
        f32 target;
        if (e->type == 0x4C) {
            target = g->saved_fade_volume;
        } else {
            // Remembered for 0x4C, which returns to it. A second 0x4A or 0x4B overwrites it with
            // the volume of that moment, even in the middle of a fade.
            g->saved_fade_volume = g->fade_volume;
            // 0x4A sets a level out of 127, 0x4B a percentage of the present one: sub 50 at volume
            // 0.8 aims at 0.4.
            target = e->type == 0x4A ? static_cast<f32>(e->sub) / 127.0f
                                     : g->fade_volume * static_cast<f32>(e->sub) / 100.0f;
        }
        fade_move(g, target, frames);
        break;
    }
    case 0x4D:
        g->pitch = f;
        if (f != 1.0f) g->flags |= 0x80;
        break;
    case 0x4E: g->tempo_change = static_cast<s16>(v); break;
    default: break;
    }
}

void Nap_AudioSysProcess(AudioPort_* e) {
    const u8 G = e->group;
    const u8 S = e->sub;
    const u8 P = e->parameter;
    const u32 V = e->value.u32_;
    // Group 255 means all groups; a number out of range does nothing.
    auto each_group = [&](void (*fn)(group_*)) {
        if (G == 255) {
            for (group_* g : AG.groups_p)
                if (g) fn(g);
        } else if (G < NAS_GROUPS && AG.groups_p[G]) {
            fn(AG.groups_p[G]);
        }
    };
    switch (e->type) {
    case 0x81: Nas_PreLoadSeq(S, P, static_cast<s32>(V), &AM.load_queue); break;
    case 0x82:
        // The sequence number is split over two bytes: P = 1 and S = 96 start sequence 352. The
        // fade-in follows the start and is left out when V is 0.
        Nas_StartMySeq(G, P * 256 + S, static_cast<s32>(V));
        __Nas_GroupFadeIn(G, static_cast<s32>(V));
        break;
    case 0x83:
        // A group that is not playing is left alone. V is the fade length in frames, and 0
        // releases the group at once.
        if (AG.groups_p[G] && (load(AG.groups_p[G]->flags) & 1)) {
            if (V == 0)
                Nas_ReleaseGroup_Force(AG.groups_p[G]);
            else
                __Nas_GroupFadeOut(G, static_cast<s32>(V));
        }
        break;
    case 0x85:
        Nas_StartSeq_Skip(G, S, static_cast<s32>(V));
        if (AG.groups_p[G]) Nas_SeqSkip(AG.groups_p[G], static_cast<s32>(V));
        break;
    case 0x90: AG.masks[G] = static_cast<u16>(V); break;
    case 0xE0:
    case 0xE1:
    case 0xE2: OverwriteBank(e->type - 0xE0, S, P, e->value.ptr); break;
    case 0xE3: Nas_SzStayDelete(static_cast<s32>(V)); break;
    case 0xE4:
        // Parameters 254 and 255 name the two output hooks, and 0 to 3 the script callbacks;
        // Na_RhythmInit fills 0 and 1.
        if (P == 255)
            AG.sound_callback = e->value.ptr;
        else if (P == 254)
            AG.output_callback = e->value.ptr;
        else if (P < 4)
            AG.callbacks[P] = reinterpret_cast<NasCallback>(e->value.ptr);
        break;
    case 0xE5: Nas_SetExtPointer(G, S, P, static_cast<s32>(V)); break;
    case 0xE6: Nas_SetDelayLineParam(S, G, static_cast<s32>(V), 0); break;
    case 0xF0: AG.out_mode = static_cast<u8>(V); break;
    case 0xF1:
        each_group([](group_* g) { g->flags |= 0x04 | 0x20; });
        break;
    case 0xF2:
        // With 1 the notes of muted sub-tracks do not come back with the
        // resume: their voices end at once.
        if (V == 1) {
            for (s32 i = 0; i < AM.voice_count; i++) {
                NasVoice& v = AM.voice_array[i];
                // Unused voices, those already in release and those without an owning track are
                // passed over.
                if (!(v.drv.flags & NAS_DRV_ENABLED) || v.release_state != 0 || v.owner == NAS_NO_TRACK) continue;
                const sub_* s = v.owner->sub;
                if (s && (s->flags & 8)) v.drv.flags |= NAS_DRV_FINISHED;
            }
        }
        each_group([](group_* g) {
            g->flags = static_cast<u8>(g->flags & ~0x04);
            g->flags |= 0x20;
        });
        break;
    case 0xF3: Nas_LoadVoice(G, S, P); break;
    case 0xF4: Nas_PreLoadWave_BG(G, S, P, &AM.load_queue); break;
    case 0xF5: Nas_PreLoadBank_BG(G, S, P, &AM.load_queue); break;
    case 0xF6: Nas_FlushBank(S); break;
    case 0xF9:
        // The spec is stored before the state, so a thread that sees state 5 also finds the
        // matching spec.
        __atomic_store_n(&AG.requested_spec, static_cast<s32>(V), __ATOMIC_RELEASE);
        __atomic_store_n(&AG.spec_state, 5, __ATOMIC_RELEASE);
        break;
    case 0xFA:
        if (V == 0) {
            AG.dedicated_sub.ports[4] = 0xFF;
        } else {
            AG.dedicated_sub.ports[0] = P;
            AG.dedicated_sub.ports[1] = G;
            AG.dedicated_sub.ports[2] = S;
        }
        break;
    case 0xFB: AG.frame_callback = reinterpret_cast<NasFrameCallback>(e->value.ptr); break;
    case 0xFC: Nas_PreLoadSeq_BG(G, S, P, &AM.load_queue); break;
    case 0xFD:
        // The signed V is shifted to an index from 0 to 255: -128 reads entry 0, and 0 reads entry
        // 128.
        AG.dedicated_sub.freq_scale = PCENTTABLE2[(static_cast<s32>(V) + 128) & 0xFF];
        AG.dedicated_sub.change_flags |= 1;
        AG.dedicated_sub.vib_depth_target = static_cast<u16>(P * 4);
        AG.dedicated_sub.vib_depth_time = 32;
        break;
    case 0xFE:
        // With 1 the groups are released first, so that they start no new notes after the voices
        // are released below.
        if (V == 1) {
            for (group_* g : AG.groups_p)
                if (g && (g->flags & 1)) Nas_ReleaseGroup_Force(g);
        }
        Nap_SilenceCheck_Inner(static_cast<s32>(V));
        break;
    case 0xFF:
        AG.dedicated_sub.volume = e->value.f32_;
        AG.dedicated_sub.change_flags |= 2;
        break;
    default: break;
    }
}

void __Nas_GroupFadeOut(s32 group, s32 frames) {
    if (group < 0 || group >= NAS_GROUPS || !AG.groups_p[group]) return;
    group_* g = AG.groups_p[group];
    // At least one frame, as the step is divided by it. A volume of 0.5 over 25 frames falls by
    // 0.02 each.
    if (frames == 0) frames = 1;
    g->fade_step = -(g->fade_volume / static_cast<f32>(frames));
    g->fade_state = 2;
    g->fade_timer = static_cast<u16>(frames);
}

void __Nas_GroupFadeIn(s32 group, s32 frames) {
    // A length of 0 leaves the current volume and any fade as they are.
    if (frames == 0 || group < 0 || group >= NAS_GROUPS || !AG.groups_p[group]) return;
    group_* g = AG.groups_p[group];
    g->fade_volume = 0.0f;
    g->fade_step = 0.0f;
    g->fade_state = 1;
    g->fadein_time = static_cast<u16>(frames);
    g->fadein_timer = static_cast<u16>(frames);
}

// Counts the voices whose envelope has started; mode 2 and above count only
// those playing a sample from outside main memory and not a built-in wave.
// With mode bit 0 the counted voices are sent into a fast release.
s32 Nap_SilenceCheck_Inner(s32 mode) {
    s32 count = 0;
    for (s32 i = 0; i < AM.voice_count; i++) {
        NasVoice& v = AM.voice_array[i];
        if (!(v.drv.flags & NAS_DRV_ENABLED) || !(v.envelope.state & 0xF0)) continue;
        if (mode >= 2) {
            const NasWaveInfo* w = v.drv.sound ? v.drv.sound->wave : nullptr;
            if (!v.drv.sound || (v.drv.routing & (1 << 5)) || !w || nas_wave_medium(w->word) == 0) continue;
        }
        count++;
        // Mode 1 therefore counts and releases all started voices, mode 3 only those that pass the
        // sample test; 0 and 2 just count.
        if (mode & 1) {
            v.envelope.release_rate = AM.release_step;
            v.envelope.state |= NAS_ENV_RELEASE_TRIGGER;
        }
    }
    return count;
}

// Runs one audio frame and returns the number of commands written to list. A return of 0 means no
// sound was built for this frame.
s32 CreateAudioTask(NasCommand* list, s16* output, s32 frame_samples, s32) {
    AG.random_mix = (AG.random_mix + AG.frame_counter) * static_cast<u32>(OSGetTick());
    __atomic_store_n(&AG.frame_counter, AG.frame_counter + 1, __ATOMIC_RELEASE);
    // Does not block: if nobody has taken the last frame number, this one is dropped rather than
    // holding up the audio.
    Z_osSendMesg(&AG.frame_queue, AG.frame_counter, Z_OS_MESG_NOBLOCK);
    if (AG.frame_callback) AG.frame_callback();
    Nas_WaveDmaFrameWork();
    Nas_BgDmaFrameWork(AG.spec_state);
    MK_FrameWork();
    if (load(AG.spec_state) != 0 && Nas_SpecChange() == 0) {
        // The answer is sent in the frame in which the change ends, and sound resumes with the
        // next one.
        if (load(AG.spec_state) == 0) Z_osSendMesg(&AG.spec_queue, static_cast<u64>(AG.requested_spec), 0);
        return 0;
    }
    if (AG.stop_counter > 16) return 0;
    // Once set to 1 the counter lets 16 more frames through, then stays at 17 and the check above
    // ends the output.
    if (AG.stop_counter > 0) AG.stop_counter++;
    // During a spec change the messages stay in their queue and run afterwards; run_index keeps
    // their entries from being overwritten.
    if (load(AG.spec_state) == 0) {
        u64 message;
        bool any = false;
        while (Z_osRecvMesg(&AG.port_queue, &message, Z_OS_MESG_NOBLOCK) == 0) {
            any = true;
            Nap_AudioPortProcess(message);
        }
        // A stretch stopped at a wait goes on by itself: the game's indices
        // belong to the game thread.
        if (!any && AG.suspended && has_message) Nap_AudioPortProcess(current_message);
    }
    s32 count = 0;
    Nas_smzAudioFrame(list, &count, output, frame_samples);
    return count;
}
