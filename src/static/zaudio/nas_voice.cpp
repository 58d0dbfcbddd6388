// Voice pools, lists and the voice's driver register.
#include "zaudio/nas_voice.h"
#include "sdk/os.h"

#include "zaudio/nas_player.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Hands voices to notes and keeps their driver registers current. A voice sits in one of four
// rings of a pool (free, in use, released, release wait), and pools borrow voices from AV.
// Nas_AllocationOnRequest either starts a note at once or reserves a sounding voice, which is
// faded quickly and passed on later. Nas_UpdateChannel does that hand-over and, on each call,
// turns envelope and track values into registers, which the synthesis copies. Owner, waiting,
// priority and release_state together tell what state a voice is in, so they have to change
// together.
NasVoices AV;

const NasDrvReg NA_CHINIT_TABLE = {};
// Both bits are set, so a note's first register row makes the synthesis begin the sound anew.
const NasDrvReg NA_SVCINIT_TABLE = {NAS_DRV_ENABLED | NAS_DRV_RESTART, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    nullptr, nullptr, 0, 0};

// Left gains by pan. The right gain is read from the same table at 127 - pan.
f32 StereoLeft[128];
f32 PhoneLeft[128];
f32 WideLeft[128];
u8 CDELAYTABLE[64];

namespace {

// Linear through (x, y) points given in increasing x.
f32 through(const f32 (*points)[2], s32 count, f32 x) {
    // The last segment also takes any x beyond it, so values there are extrapolated. For the phone
    // curve x = 31.75 lies halfway from 1.0 to 0.707 and gives 0.8535.
    for (s32 i = 1; i < count; i++)
        if (x <= points[i][0] || i == count - 1) {
            const f32 t = (x - points[i - 1][0]) / (points[i][0] - points[i - 1][0]);
            return points[i - 1][1] + t * (points[i][1] - points[i - 1][1]);
        }
    return points[count - 1][1];
}

// The tables are filled during static initialization, so initializers in other files cannot count
// on them.
const bool kTablesMade = [] {
    static const f32 phone[3][2] = {{0.0f, 1.0f}, {63.5f, 0.707f}, {127.0f, 0.5f}};
    static const f32 wide[5][2] = {{0.0f, 0.707f}, {31.75f, 1.0f}, {63.5f, 0.707f}, {95.25f, 0.0f}, {127.0f, 0.3535f}};
    for (s32 i = 0; i < 128; i++) {
        StereoLeft[i] = static_cast<f32>(std::cos(i / 127.0 * M_PI / 2));
        PhoneLeft[i] = through(phone, 3, static_cast<f32>(i));
        WideLeft[i] = through(wide, 5, static_cast<f32>(i));
    }
    StereoLeft[127] = 0.0f;  // the far side is silent, not a rounding residue
    // Delays in bytes, 60 down to 2 over the first 30 entries and then 0. They stay even because a
    // sample has two bytes.
    for (s32 i = 0; i < 64; i++) CDELAYTABLE[i] = static_cast<u8>(i < 30 ? 60 - 2 * i : 0);
    return true;
}();

// The four list heads are walked as an array from free on, so they must stay adjacent in
// NasChNode.
NasList* lists_of(NasChNode* pool) { return &pool->free; }

}  // namespace

// ---------------------------------------------------------------- lists

void Nas_InitChNode(NasChNode* pool) {
    // An empty ring points to itself, so adding and cutting need no null checks on neighbours.
    for (NasList* head = lists_of(pool); head < lists_of(pool) + 4; head++) {
        head->prev = head->next = head;
        head->count = 0;
        head->pool = pool;
    }
}

void Nas_AddListHead(NasList* list, NasList* node) {
    // A set prev means the node is already in a list, and the call does nothing. Cut a node before
    // adding it elsewhere.
    if (node->prev) return;
    node->next = list->next;
    node->prev = list;
    list->next->prev = node;
    list->next = node;
    list->count++;
    node->pool = list->pool;
}

void Nas_AddList(NasList* list, NasList* node) {
    if (node->prev) return;
    node->prev = list->prev;
    node->next = list;
    list->prev->next = node;
    list->prev = node;
    list->count++;
    node->pool = list->pool;
}

// The cleared prev marks the node as unlinked: a second cut is harmless and a new add is accepted.
// The node keeps its pool pointer, which move_to callers rely on.
void Nas_CutList(NasList* node) {
    if (!node->prev) return;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = nullptr;
}

// Takes the front node and returns the voice stored in it, or null for an empty ring.
void* Nas_GetList(NasList* list) {
    NasList* node = list->next;
    if (node == list) return nullptr;
    Nas_CutList(node);
    return node->value;
}

// Finds the lowest priority, and among equals the one furthest back. It must lie strictly below
// the limit: priorities 3, 1, 1 with limit 2 give the second 1, with limit 1 nothing.
NasVoice* __Nas_GetLowerPrio(NasList* list, s32 limit) {
    NasVoice* lowest = nullptr;
    for (NasList* node = list->next; node != list; node = node->next) {
        NasVoice* voice = static_cast<NasVoice*>(node->value);
        if (!lowest || voice->priority <= lowest->priority) lowest = voice;
    }
    return lowest && lowest->priority < limit ? lowest : nullptr;
}

// ---------------------------------------------------------------- pools

void Nas_InitChannelList(void) {
    Nas_InitChNode(&AV.pool);
    for (s32 i = 0; i < AM.voice_count; i++) {
        NasVoice* voice = &AM.voice_array[i];
        voice->link.value = voice;
        // Links from an earlier setup would make Nas_AddList ignore the voice.
        voice->link.prev = nullptr;
        Nas_AddList(&AV.pool.free, &voice->link);
    }
}

s32 Nas_ChannelInit(void) {
    s32 ok = 1;
    for (s32 i = 0; i < AM.voice_count; i++) {
        NasVoice* voice = &AM.voice_array[i];
        voice->drv = NA_CHINIT_TABLE;
        voice->priority = 0;
        voice->release_state = 0;
        voice->headset_effects = 0;
        voice->snapshot.volume = 0.0f;
        voice->envelope.state = 0;
        voice->sweep_factor = voice->vibrato_factor = 1.0f;
        voice->start_offset = 0;
        voice->owner = voice->waiting = voice->prev_owner = NAS_NO_TRACK;
        voice->state_block = static_cast<u8*>(Nas_NcHeapAlloc(&AM.misc_heap, NAS_VOICE_STATE_BYTES));
        // Room for the 8 filter coefficients that release_main keeps after the note has let go of
        // its sub-track.
        voice->filter_copy = static_cast<s16*>(Nas_NcHeapAlloc(&AM.misc_heap, 16));
        if (voice->state_block) std::memset(voice->state_block, 0, NAS_VOICE_STATE_BYTES);
        if (!voice->state_block || !voice->filter_copy) ok = 0;
    }
    if (!ok) {
        // A voice without its blocks would write through null: keep none.
        OSReport("[VOICE] no room for the voices' state: the sequence engine stays silent\n");
        // With a count of 0 the voice loops do nothing and nas_synth_init returns early.
        AM.voice_count = 0;
    }
    return ok;
}

void Nas_DeAllocAllVoices(NasChNode* pool) {
    for (s32 i = 0; i < 4; i++) {
        NasList* from = lists_of(pool) + i;
        NasList* to = lists_of(&AV.pool) + i;
        while (void* voice = Nas_GetList(from)) Nas_AddList(to, &static_cast<NasVoice*>(voice)->link);
    }
}

// Gives back what the pool held, then takes up to count voices, free ones first. Voices from the
// later lists move as they are, still sounding, and the pool ends up with fewer when AV.pool runs
// out.
void Nas_AllocVoices(NasChNode* pool, s32 count) {
    Nas_DeAllocAllVoices(pool);
    s32 moved = 0;
    for (s32 i = 0; i < 4 && moved < count; i++) {
        NasList* from = lists_of(&AV.pool) + i;
        NasList* to = lists_of(pool) + i;
        while (moved < count) {
            void* voice = Nas_GetList(from);
            if (!voice) break;
            Nas_AddList(to, &static_cast<NasVoice*>(voice)->link);
            moved++;
        }
    }
}

// ---------------------------------------------------------------- the driver register

void Nas_StopVoice(NasVoice* voice) {
    voice->drv.flags = static_cast<u8>(voice->drv.flags & ~(NAS_DRV_RESTART | NAS_DRV_ENABLED | NAS_DRV_FINISHED));
    voice->priority = 0;
    voice->release_state = 0;
    voice->owner = voice->prev_owner = NAS_NO_TRACK;
    voice->envelope.state = 0;
    voice->envelope.level = 0.0f;
}

void Nas_smzSetPitch(NasVoice* voice, f32 pitch) {
    if (pitch < 2.0f) {
        voice->drv.routing = static_cast<u8>(voice->drv.routing & ~NAS_ROUTE_TWO_PART);
        // 32768 * 1.99998 is 65535 after truncation, the largest value the 16-bit register holds.
        if (pitch > 1.99998f) pitch = 1.99998f;
    } else {
        voice->drv.routing |= NAS_ROUTE_TWO_PART;
        // A pitch of 3.0 is stored as 1.5, 49152, and the two-part flag makes the synthesis drop
        // half of the samples to make up for it.
        pitch = pitch > 3.99996f ? 1.99998f : pitch * 0.5f;
    }
    voice->drv.pitch = static_cast<u16>(static_cast<s32>(32768.0f * pitch));
}

// Converts pan, volume and effects into the voice's registers for the current output mode. Noise
// is not among the parameters; process() sets it separately.
void Nas_smzSetParam(NasVoice* voice, const NasVoiceParams* params) {
    NasDrvReg& d = voice->drv;
    const s32 pan = params->pan & 0x7F;
    const u8 s = params->stereo;
    Nas_smzSetPitch(voice, params->pitch);
    d.flags = static_cast<u8>(d.flags & ~(NAS_DRV_INVERT_LEFT | NAS_DRV_INVERT_RIGHT | 0xC0));
    d.flags |= static_cast<u8>((s & 2 ? 0x40 : 0) | (s & 1 ? 0x80 : 0));
    const auto invert = [&](bool left, bool right) {
        d.flags = static_cast<u8>((d.flags & ~(NAS_DRV_INVERT_LEFT | NAS_DRV_INVERT_RIGHT)) |
                                  (left ? NAS_DRV_INVERT_LEFT : 0) | (right ? NAS_DRV_INVERT_RIGHT : 0));
    };
    f32 left, right;
    if (voice->headset_effects && AG.out_mode == 1) {
        // The ear away from the sound is delayed. Pan 0 gives right 60 and left 0, pan 127 the
        // reverse, and near the centre both are 0.
        d.haas_right = CDELAYTABLE[pan / 2 < 63 ? pan / 2 : 63];
        d.haas_left = CDELAYTABLE[63 - pan / 2];
        d.routing |= NAS_ROUTE_HAAS;
        left = PhoneLeft[pan];
        right = PhoneLeft[127 - pan];
    } else if (voice->headset_effects && AG.out_mode == 0) {
        d.haas_left = d.haas_right = 0;
        d.routing = static_cast<u8>(d.routing & ~NAS_ROUTE_HAAS);
        left = WideLeft[pan];
        right = WideLeft[127 - pan];
        // Past 95.25 the wide curve rises again from zero. Inverting that channel there places the
        // sound outside the speakers.
        bool il = pan > 96, ir = pan < 32;
        const bool sl = s & 8, sr = s & 4;
        // Bits 4 and 5 of stereo choose how its own invert bits join the ones from pan: 0 ignores
        // them, 1 replaces, 2 combines with or, 3 with exclusive or.
        switch ((s >> 4) & 3) {
        case 1: il = sl, ir = sr; break;
        case 2: il = il || sl, ir = ir || sr; break;
        case 3: il = il != sl, ir = ir != sr; break;
        default: break;
        }
        invert(il, ir);
    } else if (AG.out_mode == 3) {
        d.flags = static_cast<u8>(d.flags & ~0xC0);
        // Mono: the same gain on both sides, whatever the pan.
        left = right = 0.707f;
    } else {
        invert(s & 8, s & 4);
        left = StereoLeft[pan];
        right = StereoLeft[127 - pan];
    }
    f32 v = params->volume;
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    // Full volume gives 4095, 12 bits. envelope() in the synthesis multiplies by 16 and needs the
    // result to fit 16 bits.
    d.target_left = static_cast<u16>(static_cast<s32>(v * left * 4095.999f));
    d.target_right = static_cast<u16>(static_cast<s32>(v * right * 4095.999f));
    d.distortion = params->distortion;
    d.filter = params->filter;
    d.comb_size = params->comb_size;
    d.comb_gain = params->comb_gain;
    d.reverb = params->reverb;
    d.surround = params->surround;
}

// ---------------------------------------------------------------- allocation

namespace {

// The reciprocal of the updates in a frame: 4 updates give 0.25, which is also the fallback.
f32 fast_release_rate() { return AM.updates_per_frame > 0 ? 1.0f / AM.updates_per_frame : 0.25f; }

void release_fast(NasVoice* voice) {
    voice->envelope.release_rate = fast_release_rate();
    voice->envelope.state |= NAS_ENV_RELEASE_TRIGGER;
}

// The cut comes first because the add functions ignore a node that is still linked.
void move_to(NasList* list, NasVoice* voice, bool front) {
    Nas_CutList(&voice->link);
    if (front)
        Nas_AddListHead(list, &voice->link);
    else
        Nas_AddList(list, &voice->link);
}

// Reserves the voice for a track. It takes the new note's priority at once, so a later request has
// to beat that note and not the fading one.
void inter_release_track(NasVoice* voice, NasNoteTrack* track) {
    voice->waiting = track;
    voice->priority = track->sub->voicing.priority;
    release_fast(voice);
}

// The quick case: an idle voice starts the note now. Nas_GetList has already unlinked it, so it
// can go straight into in_use.
NasVoice* look_free(NasChNode* pool, NasNoteTrack* track) {
    NasVoice* voice = static_cast<NasVoice*>(Nas_GetList(&pool->free));
    if (!voice) return nullptr;
    Nas_EntryTrack(voice, track);
    Nas_AddListHead(&pool->in_use, &voice->link);
    return voice;
}

// The note does not start here. The voice fades first, and Nas_UpdateChannel starts the waiting
// track when it is done.
NasVoice* look_released(NasChNode* pool, NasNoteTrack* track) {
    NasVoice* voice = __Nas_GetLowerPrio(&pool->released, track->sub->voicing.priority);
    if (!voice) return nullptr;
    inter_release_track(voice, track);
    move_to(&pool->release_wait, voice, false);
    return voice;
}

NasVoice* look_release_wait(NasChNode* pool, NasNoteTrack* track) {
    const u8 p = track->sub->voicing.priority;
    NasVoice* a = __Nas_GetLowerPrio(&pool->release_wait, p);
    NasVoice* b = __Nas_GetLowerPrio(&pool->in_use, p);
    if (!a && !b) return nullptr;
    // 16 stands for no candidate. On a tie the voice already waiting wins, so no further sounding
    // note is cut.
    const s32 pa = a ? a->priority : 16, pb = b ? b->priority : 16;
    if (pb < pa) {
        Nas_CutList(&b->link);
        // Has to run before the priority is set, since release_main can replace it with the
        // release priority.
        Nas_Release_Channel_Force(b->owner);
        b->waiting = track;
        Nas_AddList(&pool->release_wait, &b->link);
        b->priority = p;
        return b;
    }
    // The track that was waiting before loses its place without notice; the voice keeps fading as
    // it was.
    a->waiting = track;
    a->priority = p;
    return a;
}

using Look = NasVoice* (*)(NasChNode*, NasNoteTrack*);
constexpr Look kLooks[3] = {look_free, look_released, look_release_wait};

}  // namespace

NasVoice* Nas_AllocationOnRequest(NasNoteTrack* track) {
    sub_* s = track->sub;
    const u8 flags = s->voicing.alloc_flags;
    NasVoice* held = track->voice;
    // With bit 0 set, a track first takes back its own last voice while that one is still
    // releasing, unless another note is already waiting for it.
    if ((flags & 1) && held && held->prev_owner == track && held->waiting == NAS_NO_TRACK) {
        inter_release_track(held, track);
        move_to(&held->link.pool->release_wait, held, false);
        return held;
    }
    NasChNode* own = &s->voicing.voices;
    NasChNode* player = s->group ? &s->group->voices : nullptr;
    NasChNode* pools[3];
    s32 count = 0;
    // The lowest set bit decides: 2 searches the sub-track's own pool, 4 adds the group's, 8 uses
    // the engine's alone, and none of them searches all three in that order.
    if (flags & 2) {
        pools[count++] = own;
    } else if (flags & 4) {
        pools[count++] = own;
        if (player) pools[count++] = player;
    } else if (flags & 8) {
        pools[count++] = &AV.pool;
    } else {
        pools[count++] = own;
        if (player) pools[count++] = player;
        pools[count++] = &AV.pool;
    }
    // Each kind of search goes through every pool before the next kind.
    for (Look look : kLooks)
        for (s32 i = 0; i < count; i++)
            if (NasVoice* voice = look(pools[i], track)) return voice;
    // No voice was found. The bit stays on the track until release_main clears it.
    track->flags |= 1 << 4;
    return nullptr;
}

void Nas_StartVoice(NasVoice* voice) {
    NasNoteTrack* t = voice->owner;
    sub_* s = t->sub;
    // A track with its own release setting brings its own envelope too; others use the
    // sub-track's.
    Nas_EnvInit(&voice->envelope, t->release ? t->envelope : s->voicing.envelope);
    voice->release_state = 0;
    voice->envelope.state = NAS_ENV_INITIAL << 4;
    // Overwrites the whole register, so sound and routing must be set after this call, as
    // Nas_EntryTrack does.
    voice->drv = NA_SVCINIT_TABLE;
}

// Binds voice and track in both directions and starts the note. The caller puts the voice into a
// list.
void Nas_EntryTrack(NasVoice* voice, NasNoteTrack* track) {
    sub_* s = track->sub;
    voice->prev_owner = NAS_NO_TRACK;
    voice->owner = track;
    voice->priority = s->voicing.priority;
    track->flags |= 0x80 | 0x10;
    track->voice = voice;
    s->voicing.last_voice = voice;
    s->voicing.last_track = track;
    track->current_volume = 0.0f;
    Nas_StartVoice(voice);
    voice->drv.sound = track->wave;
    // 255 means the track has no program of its own.
    const u8 program = track->program == 255 ? s->voicing.default_program : track->program;
    if (program >= 128 && program < 192)
        voice->drv.routing |= 1 << 5;
    else
        voice->drv.routing = static_cast<u8>(voice->drv.routing & ~(1 << 5));
    const u32* loop = track->wave && track->wave->wave ? static_cast<const u32*>(track->wave->wave->loop) : nullptr;
    const u32 start = s->start_position;
    // A start position of 1 means the loop start. With a loop from 100 to 500, 1 gives 100, 300
    // stays 300, and 600 falls back to 0.
    if (start == 1)
        voice->start_offset = loop ? loop[0] : 0;
    else
        voice->start_offset = loop && start >= loop[1] ? 0 : start;
    // Velocity 1.0 gives row 11; rows above 15 are cut to 15.
    const s32 row = static_cast<s32>(track->velocity * 11.5f);
    voice->velocity_row = static_cast<u8>(row > 15 ? 15 : row < 0 ? 0 : row);
    voice->bank = s->voicing.bank;
    voice->headset_effects = s->voicing.headset_effects;
    // The low three bits name the delay line, and Nas_DriveRsp groups voices by them.
    voice->drv.routing = static_cast<u8>((voice->drv.routing & ~7) | (s->voicing.delay_line & 3));
}

namespace {

// Ends a track's hold on its voice. Kind 6 is a normal note end, kind 7 a quick cut where the
// caller takes care of the list.
void release_main(NasNoteTrack* t, s32 kind) {
    if (!t || t == NAS_NO_TRACK || !t->voice) return;
    t->flags = static_cast<u8>(t->flags & ~(1 << 4));
    NasVoice* v = t->voice;
    // The note ended before its reserved voice was ready, so it must not start later.
    if (v->waiting == t) v->waiting = NAS_NO_TRACK;
    if (v->owner == t) {
        sub_* s = t->sub;
        if ((v->envelope.state >> 4) != NAS_ENV_DECAY) {
            // The track may play another note while this one fades, so the values needed for the
            // fade are copied now. process() reads them instead of the track.
            NasVoiceParams& snap = v->snapshot;
            snap.pitch = t->pitch;
            snap.volume = t->volume;
            snap.pan = t->pan;
            if (!s) {
                snap.stereo = t->stereo;
                v->priority = 1;
            } else {
                snap.reverb = t->use_sub_reverb ? s->reverb : t->reverb;
                snap.surround = t->surround == 128 ? s->surround : t->surround;
                snap.distortion = t->use_sub_distortion ? s->distortion : 0;
                if (s->filter && v->filter_copy) {
                    // Copies the coefficients, because the sub-track's filter can change during
                    // the fade.
                    std::memcpy(v->filter_copy, s->filter, 16);
                    snap.filter = v->filter_copy;
                } else {
                    snap.filter = nullptr;
                }
                snap.comb_gain = s->comb_gain;
                snap.comb_size = s->comb_size;
                // Marks the sound as finished, so the next Nas_UpdateChannel ends it without a
                // fade.
                if (s->group && s->group->muted && (s->voicing.mute_behaviour & 8)) v->drv.flags |= NAS_DRV_FINISHED;
                snap.stereo = t->stereo ? t->stereo : s->voicing.stereo;
                v->priority = s->voicing.release_priority;
            }
            // Remembered so the same track can take the voice back or cut its fade short.
            v->prev_owner = v->owner;
            v->owner = NAS_NO_TRACK;
            if (kind == 7) {
                release_fast(v);
                v->release_state = 2;
            } else {
                v->release_state = 1;
                v->envelope.state |= NAS_ENV_DECAY_TRIGGER;
                const u8 index = t->release ? t->release : (s ? s->voicing.release : 0);
                v->envelope.release_rate = AM.release_table ? AM.release_table[index] : fast_release_rate();
                // The sustain is relative to the current level: level 0.8 and setting 128 give
                // 0.4.
                v->envelope.sustain = v->envelope.level * (s ? s->voicing.sustain : 0) / 256.0f;
            }
        }
        // Placed at the front: __Nas_GetLowerPrio prefers voices further back on a tie, so those
        // released longer ago are reused first.
        if (kind == 6) move_to(&v->link.pool->released, v, true);
    } else if (v->owner == NAS_NO_TRACK && v->waiting == NAS_NO_TRACK && v->prev_owner == t && kind != 6) {
        // A quick cut after a normal release only speeds up the fade already running, as long as
        // no other note is waiting.
        release_fast(v);
    }
}

}  // namespace

void Nas_Release_Channel(NasNoteTrack* track) { release_main(track, 6); }
void Nas_Release_Channel_Force(NasNoteTrack* track) { release_main(track, 7); }

// ---------------------------------------------------------------- engine-wide

s32 nas_bank_has_voices(s32 bank) {
    for (s32 i = 0; i < AM.voice_count; i++)
        if (AM.voice_array[i].bank == bank && (AM.voice_array[i].drv.flags & NAS_DRV_ENABLED)) return 1;
    return 0;
}

// Silences the voices of a bank at once, with no fade, so that its data is no longer in use. They
// go to the engine's pool, even those that belonged to another.
void Nas_ForceStopChannel(s32 bank) {
    for (s32 i = 0; i < AM.voice_count; i++) {
        NasVoice* v = &AM.voice_array[i];
        if (v->bank != bank) continue;
        if (v->release_state == 0 && v->priority != 0 && v->owner != NAS_NO_TRACK) {
            // Done before Nas_StopVoice, which clears the owner.
            v->owner->flags = static_cast<u8>((v->owner->flags & ~1) | 2);
        }
        Nas_StopVoice(v);
        Nas_CutList(&v->link);
        Nas_AddList(&AV.pool.free, &v->link);
    }
}

// Starts a fade on all sounding voices but leaves owners and lists as they are; Nas_UpdateChannel
// ends them once their envelopes are done.
void nas_release_all_voices(f32 rate) {
    for (s32 i = 0; i < AM.voice_count; i++) {
        NasVoice* v = &AM.voice_array[i];
        if (!(v->drv.flags & NAS_DRV_ENABLED) || (v->envelope.state >> 4) == NAS_ENV_DISABLED) continue;
        v->envelope.release_rate = rate;
        v->envelope.state |= NAS_ENV_RELEASE_TRIGGER;
    }
}

// ---------------------------------------------------------------- per tick

namespace {

// The owner's flag is set before Nas_StopVoice forgets the owner. The voice returns to the back of
// its own pool's free list.
void end_voice(NasVoice* v) {
    if (v->owner != NAS_NO_TRACK) v->owner->flags |= 1 << 6;
    Nas_StopVoice(v);
    move_to(&v->link.pool->free, v, false);
}

// Advances envelope and modulation by one tick and writes the resulting registers.
void process(NasVoice* v) {
    const f32 level = Nas_EnvProcess(&v->envelope);
    Nas_ChannelModulation(v);
    NasVoiceParams p;
    // A released voice keeps the noise it had when its note ended.
    u8 noise = v->drv.noise;
    if (v->release_state != 0 || v->owner == NAS_NO_TRACK) {
        // A copy, so the factors applied below do not build up in the snapshot from tick to tick.
        p = v->snapshot;
    } else {
        NasNoteTrack* t = v->owner;
        sub_* s = t->sub;
        p.reverb = t->use_sub_reverb ? s->reverb : t->reverb;
        p.distortion = t->use_sub_distortion ? s->distortion : 0;
        p.pan = t->pan;
        p.surround = t->surround == 128 ? s->surround : t->surround;
        p.stereo = (t->stereo & 0x30) ? t->stereo : s->voicing.stereo;
        p.pitch = t->pitch;
        p.volume = t->volume;
        p.filter = s->filter;
        p.comb_size = s->comb_size;
        p.comb_gain = s->comb_gain;
        // A muted group with this behaviour bit keeps its notes running but silent: pitch 0 makes
        // the synthesis write zeros, and the sample position stands still.
        if (s->group && s->group->muted && (s->voicing.mute_behaviour & 8)) p.pitch = p.volume = 0.0f;
        noise = s->noise;
    }
    p.pitch *= AM.resample_factor * v->sweep_factor * v->vibrato_factor;
    p.volume *= level;
    Nas_smzSetParam(v, &p);
    v->drv.noise = noise;
}

}  // namespace

// First checks whether the owner still has a claim on the voice and starts a release if not. Then
// it processes the voice, ends it or hands it to the waiting track.
void Nas_UpdateChannel(void) {
    for (s32 i = 0; i < AM.voice_count; i++) {
        NasVoice* v = &AM.voice_array[i];
        if (v->owner != NAS_NO_TRACK) {
            NasNoteTrack* t = v->owner;
            sub_* s = t->sub;
            const bool releasing = v->release_state != 0;
            if (t->voice == v || releasing) {
                const bool mute_stops = s && s->group && s->group->muted && (s->voicing.mute_behaviour & 0x40);
                bool keep = false;
                if ((t->flags & 1) || releasing || v->priority == 0) {
                    if (!s || !s->group) {
                        // The sub-track's player is gone: the sub-track ends with all its notes and
                        // gives its voices back.
                        if (s) Nas_ReleaseSubTrack(s);
                        if (v->owner == t) Nas_Release_Channel_Force(t);
                        v->priority = 1;
                        v->release_state = 1;
                        continue;
                    }
                    keep = !(s->flags & 8) && !mute_stops;
                }
                if (!keep) {
                    // Comes before the three lines below, because release_main may set its own
                    // priority and release state.
                    Nas_Release_Channel_Force(t);
                    move_to(&v->link.pool->released, v, true);
                    // Priority 1 lets a request of priority 2 or more take the voice, while 0
                    // would mark it as idle.
                    v->priority = 1;
                    v->release_state = 2;
                }
            } else {
                // The track has moved on to another voice, so this one is faded without touching
                // the track.
                release_fast(v);
                v->priority = 1;
                v->release_state = 2;
            }
        } else if (v->release_state == 0 && v->priority != 0) {
            continue;
        }
        // Priority 0 means an idle voice with nothing to process.
        if (v->priority == 0) continue;
        const bool finished = v->drv.flags & NAS_DRV_FINISHED;
        const bool env_on = (v->envelope.state >> 4) != NAS_ENV_DISABLED;
        // A note that is held normally: it runs on until its envelope switches itself off.
        if (v->release_state == 0 && !finished) {
            if (!env_on) {
                end_voice(v);
                continue;
            }
            process(v);
            continue;
        }
        // A releasing voice goes on until its envelope is done or its sample has ended.
        if (env_on && !finished) {
            process(v);
            continue;
        }
        // The fade is over. A reserved voice passes to its waiting track, others become free.
        NasNoteTrack* w = v->waiting;
        if (w == NAS_NO_TRACK) {
            end_voice(v);
            continue;
        }
        Nas_StopVoice(v);
        v->waiting = NAS_NO_TRACK;
        // The waiting track may have lost its sub-track in the meantime; then the voice is simply
        // freed.
        if (w->sub) {
            // Vibrato and sweep are set up after this, and process() runs in the same tick, so the
            // first register row already holds the new note's pitch and volume.
            Nas_EntryTrack(v, w);
            Nas_ChannelModInit(v, &w->vibrato);
            Nas_SweepInit(v, w->porta_mode ? &w->sweep : nullptr);
            move_to(&v->link.pool->in_use, v, false);
            process(v);
        } else {
            move_to(&v->link.pool->free, v, false);
        }
    }
}
