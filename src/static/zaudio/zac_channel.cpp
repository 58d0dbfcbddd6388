// Logical channels on the 64 DSP voices: channel groups and their lists, the
// voice records with allocation, priorities and stealing, the ring of
// channels waiting for a voice, the per-voice callback that drives a playing
// channel and the per-update pass over all voices.
#include "zchannel.h"

#include "sdk/os.h"

#include <cstring>

// A channel and its voice point at each other through dsp and owner, and both ends have to agree
// before the callback will drive the sound. Playing sets up the voice block, UpdateDSPchannelAll
// then calls the voice's callback with an event number, and the returned value becomes the voice's
// countdown. A stolen voice keeps its owner until its block reports ended, and only after that can
// a channel in the wait ring take it over.
zc_ CHANNEL[ZC_CHANNELS];
zcs_ GLOBAL_CHANNEL;
DSPchannel_ DSPCH[DSP_VOICES];
// Ring of 32 waiting channels: cur_top is the oldest entry, cur_tail the next place to write, and
// cur_waits counts entries including ones set to null by a cancel.
zc_* waitp[32];
u32 waittime[32];
u8 cur_top = 0, cur_tail = 0, cur_waits = 0;

namespace {
constexpr u16 kDefaultBus[6] = {0x150, 0x210, 0x352, 0x412, 0, 0};

s32 voice_index(const DSPchannel_* v) { return v->index; }

// Moves a channel off its list onto another list's head or tail.
void move_head(zc_** list, zc_* c) {
    List_CutChannel(c);
    List_AddChannel(list, c);
}
void move_tail(zc_** list, zc_* c) {
    List_CutChannel(c);
    List_AddChannelTail(list, c);
}

// A channel without a group has no free list to return to, so it is only unlinked.
void to_free_list(zc_* c) {
    if (c->group)
        move_head(&c->group->free_list, c);
    else
        List_CutChannel(c);
}
}  // namespace

// ---------------------------------------------------------------- lists

s32 List_CountChannel(zc_** list) {
    s32 n = 0;
    for (zc_* c = *list; c; c = c->next) n++;
    return n;
}

// Returns the position the channel had in its list, or -1 when it was on none. The list pointer is
// cleared even if the search fails, so a stale membership does not survive.
s32 List_CutChannel(zc_* channel) {
    zc_** list = channel->list;
    if (!list) return -1;
    s32 pos = 0;
    for (zc_** link = list; *link; link = &(*link)->next, pos++) {
        if (*link == channel) {
            *link = channel->next;
            channel->next = nullptr;
            channel->list = nullptr;
            return pos;
        }
    }
    channel->list = nullptr;
    return -1;
}

// Pops the head, or returns null for an empty list. The group pointer stays as it was, so a caller
// moving the channel to another group has to set it.
zc_* List_GetChannel(zc_** list) {
    zc_* c = *list;
    if (!c) return nullptr;
    *list = c->next;
    c->next = nullptr;
    c->list = nullptr;
    return c;
}

// Does not unlink first: the channel has to be off its old list already, because next is
// overwritten here and the rest of that list would be lost.
void List_AddChannel(zc_** list, zc_* channel) {
    channel->next = *list;
    *list = channel;
    channel->list = list;
}

void List_AddChannelTail(zc_** list, zc_* channel) {
    zc_** link = list;
    while (*link) link = &(*link)->next;
    *link = channel;
    channel->next = nullptr;
    channel->list = list;
}

// ---------------------------------------------------------------- groups

void InitZcs(zcs_* g) {
    memset(g, 0, sizeof *g);
    g->volume = 1.0f;
    g->pitch = 1.0f;
    g->pan[0] = 0.5f;
    g->fir[0] = 0x7FFF;
    g->iir[0] = 0x7FFF;
    memcpy(g->bus, kDefaultBus, sizeof g->bus);
    g->pan_mode[0] = 26;
    g->pan_mode[1] = 1;
    g->pan_mode[2] = 1;
    g->prio[0] = 3;
    g->prio[1] = 1;
    g->prio[2] = 2;
    g->prio[3] = 0;
    g->release_time = 600;
    g->oneshot = 1;
}

// Channel_FirstInit clears the group before initialising, so the channels start with the built-in
// defaults and not with those just put in the global group.
void InitGlobalChannel(void) {
    InitZcs(&GLOBAL_CHANNEL);
    for (zc_& c : CHANNEL) {
        Channel_FirstInit(&c);
        c.group = &GLOBAL_CHANNEL;
        List_AddChannel(&GLOBAL_CHANNEL.free_list, &c);
    }
    GLOBAL_CHANNEL.count = ZC_CHANNELS;
}

// Returns how many channels were really moved, which is less than n once the global free list runs
// dry.
s32 FixAllocChannel(zcs_* group, s32 n) {
    s32 moved = 0;
    while (moved < n) {
        zc_* c = List_GetChannel(&GLOBAL_CHANNEL.free_list);
        if (!c) break;
        List_AddChannel(&group->free_list, c);
        // The group has to be set before Channel_Init, which reads its defaults through this
        // pointer.
        c->group = group;
        Channel_Init(c);
        GLOBAL_CHANNEL.count--;
        group->count++;
        moved++;
    }
    return moved;
}

void FixReleaseChannel(zc_* channel) {
    zcs_* from = channel->group;
    move_head(&GLOBAL_CHANNEL.free_list, channel);
    // A channel that already belongs to the global group changes no counts, otherwise releasing it
    // twice would inflate the global total.
    if (from && from != &GLOBAL_CHANNEL) {
        from->count--;
        GLOBAL_CHANNEL.count++;
    }
    channel->group = &GLOBAL_CHANNEL;
}

// Sounding channels stay sounding: the playing and releasing ones go to the matching global lists.
// Waiting ones are first taken out of the wait ring, so a voice is not handed to a channel that
// now lies on the free list.
void FixReleaseChannelAll(zcs_* group) {
    zc_** from[3] = {&group->free_list, &group->playing, &group->release};
    zc_** to[3] = {&GLOBAL_CHANNEL.free_list, &GLOBAL_CHANNEL.playing, &GLOBAL_CHANNEL.release};
    for (s32 i = 0; i < 3; i++) {
        while (zc_* c = List_GetChannel(from[i])) {
            c->group = &GLOBAL_CHANNEL;
            List_AddChannel(to[i], c);
        }
    }
    while (zc_* c = List_GetChannel(&group->wait)) {
        Cancel_WaitDSPChannel(c);
        c->group = &GLOBAL_CHANNEL;
        List_AddChannel(&GLOBAL_CHANNEL.free_list, c);
    }
    GLOBAL_CHANNEL.count += group->count;
    group->count = 0;
    group->borrowed = 0;
}

// Popping at the head and adding at the head reverses the order within each list. The wait ring
// needs no change, since it holds the channel pointers themselves.
void FixMoveChannelAll(zcs_* from, zcs_* to) {
    zc_** a[4] = {&from->free_list, &from->playing, &from->release, &from->wait};
    zc_** b[4] = {&to->free_list, &to->playing, &to->release, &to->wait};
    for (s32 i = 0; i < 4; i++) {
        while (zc_* c = List_GetChannel(a[i])) {
            c->group = to;
            List_AddChannel(b[i], c);
        }
    }
    to->count += from->count;
    to->borrowed += from->borrowed;
    from->count = 0;
    from->borrowed = 0;
}

// ---------------------------------------------------------------- channels

void Channel_Init(zc_* c) {
    c->callback = nullptr;
    c->pre_callback = nullptr;
    c->interval = 0;
    c->countdown = 0;
    c->wave = nullptr;
    c->source_kind = 0;
    c->wave_address = 0;
    c->words[0] = c->words[1] = 0;
    if (c->group) {
        memcpy(c->bus, c->group->bus, sizeof c->bus);
        memcpy(c->prio, c->group->prio, sizeof c->prio);
        c->release_time = c->group->release_time;
        memcpy(c->pan_mode, c->group->pan_mode, sizeof c->pan_mode);
    } else {
        memcpy(c->bus, kDefaultBus, sizeof c->bus);
        c->prio[0] = c->prio[1] = c->prio[2] = 1;
        c->prio[3] = 0;
        c->release_time = 600;
        c->pan_mode[0] = 26;
        c->pan_mode[1] = c->pan_mode[2] = 1;
    }
    for (Osc_*& o : c->osc) o = nullptr;
    c->pause = 0;
    // The generation changes with each init, so a number remembered from an earlier use of the
    // channel no longer matches. Zero is skipped on wrap-around.
    c->generation++;
    if (c->generation == 0) c->generation = 1;
}

void Channel_FirstInit(zc_* c) {
    c->dsp = nullptr;
    c->next = nullptr;
    c->group = nullptr;
    c->list = nullptr;
    Channel_Init(c);
}

s32 CheckLogicalChannel(zc_* c) { return (c->wave || c->source_kind != 0) ? 1 : 0; }

// Needs a voice already attached by the caller and a sound source, and returns 0 if either is
// absent.
s32 PlayLogicalChannel(zc_* c) {
    if (!c->dsp || !CheckLogicalChannel(c)) return 0;
    DSPchannel_* v = c->dsp;
    const s32 i = voice_index(v);
    v->callback = CommonCallbackLogicalChannel;
    // A countdown of 1 reaches zero on the next update pass, which gives the callback its first
    // event 0.
    v->countdown = 1;
    if (c->source_kind == 0)
        DSP_SetWaveInfo(i, c->wave, c->wave_address);
    else if (c->source_kind == 2)
        DSP_SetOscInfo(i, c->wave_address);
    // The high byte of a bus word is the bus number and the low byte holds two pan selectors:
    // 0x352 connects bus 3 and leaves 5 and 2 for UpdateEffecterParam.
    for (s32 b = 0; b < 6; b++) DSP_SetBusConnect(i, b, static_cast<u8>(c->bus[b] >> 8));
    // Has to come before UpdateEffecterParam, which takes over the group's pitch, volume and pan
    // only when applied_group equals group. The computed values are then written to the block by
    // __UpdateZcToDSPInit, so that call comes last.
    c->applied_group = c->group;
    UpdateEffecterParam(c);
    __UpdateZcToDSPInit(c);
    v->prio = c->prio[0];
    v->release_time = c->release_time;
    DSP_PlayStart(i);
    DSP_FlushChannel(i);
    return 1;
}

// Stops at once and gives the voice back. The channel stays on its current list, so callers that
// are done with it follow up with to_free_list.
s32 StopLogicalChannel(zc_* c) {
    DSPchannel_* v = c->dsp;
    if (!v) return 0;
    v->callback = nullptr;
    v->countdown = 0;
    DSP_PlayStop(v->index);
    DSP_FlushChannel(v->index);
    DeAllocDSPchannel(v, c);
    c->dsp = nullptr;
    return 1;
}

// Only requests the stop: dsp and the voice's owner stay in place until the voice ends and event 2
// arrives.
s32 ForceStopLogicalChannel(zc_* c) {
    if (!c->dsp) return 0;
    ForceStopDSPchannel(c->dsp);
    return 1;
}

s32 ResetInitialVolume(zc_* c) {
    if (!c->dsp || !CheckLogicalChannel(c)) return 0;
    UpdateEffecterParam(c);
    __UpdateZcToDSPInit(c);
    DSP_FlushChannel(c->dsp->index);
    return 1;
}

// Detaches every channel that still claims this voice, for the case where the links between voice
// and channel no longer agree.
void KillBrokenLogicalChannels(DSPchannel_* v) {
    for (zc_& c : CHANNEL) {
        if (c.dsp != v) continue;
        StopLogicalChannel(&c);
        c.dsp = nullptr;
        if (c.list && c.group) move_head(&c.group->free_list, &c);
    }
}

// Events handled here are 0 for the regular update, 2 for a voice that ended, 3 for one being
// stolen and 4 for one that reached its release time. A return of 1 asks for another call on the
// next pass, while 0 after a regular update makes the pass mark the voice as not playing.
u16 CommonCallbackLogicalChannel(DSPchannel_* v, u32 event) {
    zc_* c = v->owner;
    if (!c) {
        v->callback = nullptr;
        v->prio = 0;
        KillBrokenLogicalChannels(v);
        return 0;
    }
    if (c->dsp != v) {
        // If the channel is properly linked to another voice it is left playing there and only
        // strays on this voice are cleared. Otherwise the channel itself is stopped and freed.
        if (c->dsp && c->dsp->owner == c) {
            KillBrokenLogicalChannels(v);
        } else {
            StopLogicalChannel(c);
            to_free_list(c);
        }
        v->owner = nullptr;
        v->prio = 0;
        v->callback = nullptr;
        return 0;
    }
    if (event == 2) {
        if (c->callback) {
            c->callback(c, 1);
        } else {
            StopLogicalChannel(c);
            to_free_list(c);
        }
        return 0;
    }
    if (c->source_kind == 0 && c->wave) {
        const s32* status = Wave_InfoStatus(c->wave);
        if (status && Wave_LoadStatus(status) == 0) {
            ForceStopDSPchannel(v);
            // The large countdown keeps regular updates away while the requested stop takes
            // effect.
            return 0xFFFF;
        }
    }
    if (event == 4) {
        // The priority can only fall here. With the group defaults a voice starts at 3 and drops
        // to 2 at its release time, making it easier to steal.
        if (c->prio[2] < v->prio) v->prio = c->prio[2];
        return 0;
    }
    if (event == 3 || event == 0) {
        if (event == 3) {
            c->oscbuf[0].state = 6;
            if (!c->list) return 1;
            if (c->group) move_head(&c->group->wait, c);
        }
        // The oscillators multiply into these factors, so they restart at 1 on each update;
        // otherwise the result would compound from pass to pass.
        c->pitch_factor = 1.0f;
        c->volume_factor = 1.0f;
        c->pan[0][1] = 0.5f;
        c->pan[1][1] = 0.0f;
        c->pan[2][1] = 0.0f;
        bool ran = false;
        for (s32 s = 0; s < 4; s++) {
            if (!c->osc[s]) continue;
            ran = true;
            const f32 out = Bank_OscToOfs(c->osc[s], &c->oscbuf[s]);
            DoEffectOsc(c, c->osc[s]->mode, out);
            // State 0 means the oscillator has finished, which ends the note: the channel's
            // callback decides what follows, or without one the channel is stopped and freed.
            if (c->oscbuf[s].state == 0) {
                if (c->callback) {
                    c->callback(c, 2);
                } else {
                    if (c->dsp) {
                        StopLogicalChannel(c);
                    } else {
                        DSP_PlayStop(v->index);
                        DSP_FlushChannel(v->index);
                    }
                    to_free_list(c);
                }
                return 0;
            }
        }
        if (ran) {
            UpdateEffecterParam(c);
            c->update_count = 1;
        }
        if (c->pre_callback && c->pre_callback(c, 0) == 1) c->update_count++;
        if (!c->callback) return 1;
        if (c->countdown > 0) c->countdown--;
    }
    if (c->countdown == 0) {
        c->callback(c, 0);
        // The callback may have stopped the channel or given it another voice, in which case this
        // voice must not be touched further.
        if (c->dsp != v) return 0;
        // An interval of 3 gives one callback every third update. With 0 the countdown stays at
        // zero and the callback runs on each one.
        c->countdown = c->interval;
    }
    if (c->update_count != 0) {
        UpdateZcToDSP(c);
        c->update_count = 0;
    }
    return 1;
}

// ---------------------------------------------------------------- DSP voices

void InitDSPchannel(void) {
    for (s32 i = 0; i < DSP_VOICES; i++) {
        DSPCH[i] = DSPchannel_{};
        DSPCH[i].index = static_cast<u8>(i);
    }
    cur_top = cur_tail = cur_waits = 0;
    for (s32 i = 0; i < 32; i++) {
        waitp[i] = nullptr;
        waittime[i] = 0;
    }
}

// Marks the voice as owned but does not set the channel's dsp, which is left to the caller. A pair
// is an even voice with the odd one after it, in states 2 and 3, and the even one is returned.
DSPchannel_* AllocDSPchannel(s32 pair, zc_* owner) {
    if (!pair) {
        for (DSPchannel_& v : DSPCH) {
            if (v.state != 0) continue;
            v.state = 1;
            v.owner = owner;
            v.prio = 1;
            DSP_AllocInit(v.index);
            return &v;
        }
        return nullptr;
    }
    for (s32 i = 1; i < DSP_VOICES; i += 2) {
        if (DSPCH[i].state != 0 || DSPCH[i - 1].state != 0) continue;
        DSPCH[i].state = 3;
        DSPCH[i - 1].state = 2;
        DSPCH[i].owner = DSPCH[i - 1].owner = owner;
        DSP_AllocInit(i);
        DSP_AllocInit(i - 1);
        return &DSPCH[i - 1];
    }
    return nullptr;
}

namespace {
void free_voice(DSPchannel_* v) {
    v->state = 0;
    v->prio = 0;
    v->callback = nullptr;
    v->owner = nullptr;
}
}  // namespace

s32 DeAllocDSPchannel(DSPchannel_* v, zc_* owner) {
    if (!v) return -1;
    // The owner check stops a channel with an old pointer from freeing a voice that has since gone
    // to another.
    if (v->owner != owner) return -2;
    switch (v->state) {
    case 2:
        if (v->index + 1 < DSP_VOICES) free_voice(&DSPCH[v->index + 1]);
        break;
    case 3:
        if (v->index > 0) free_voice(&DSPCH[v->index - 1]);
        break;
    default: break;
    }
    free_voice(v);
    return 0;
}

// Picks the voice to steal: a free one at once, otherwise the lowest priority and, among equals,
// the greatest age. With priority 1 throughout and ages 40, 90 and 60, the second is chosen.
// Voices already stopping, without a callback or at priority 255 are passed over.
DSPchannel_* GetLowerDSPchannel(void) {
    u8 lowest = 255;
    u32 age = 0;
    s32 best = 0;
    bool any = false;
    for (s32 i = 0; i < DSP_VOICES; i++) {
        DSPchannel_& v = DSPCH[i];
        if (v.state == 4) continue;
        if (v.state == 0) {
            v.prio = 0;
            return &v;
        }
        if (!v.callback || v.prio > lowest) continue;
        const u32 a = CH_BUF[i].age;
        if (v.prio == lowest && any) {
            if (age == 0) continue;
            if (a < age && a != 0) continue;
        }
        if (v.prio == 255) continue;
        lowest = v.prio;
        age = a;
        best = i;
        any = true;
    }
    return &DSPCH[best];
}

s32 BreakLowerDSPchannel(u8 priority) {
    DSPchannel_* v = GetLowerDSPchannel();
    // An equal priority is enough to steal the voice.
    if (priority < v->prio) return 0;
    if (v->state == 0) return 0;
    if (v->callback) {
        // Event 3 goes out while the voice still belongs to its channel, so the channel can move
        // to its group's wait list before the stop.
        v->countdown = v->callback(v, 3);
        ForceStopDSPchannel(v);
        v->state = 4;
    }
    ForceStopDSPchannel(v);
    return 1;
}

s32 ForceStopDSPchannel(DSPchannel_* v) {
    // State 4 marks a stop already under way, so a second request does nothing.
    if (v->state == 4 || CH_BUF[v->index].playing == 0) return 0;
    CH_BUF[v->index].stop_request = 1;
    v->state = 4;
    DSP_FlushChannel(v->index);
    return 1;
}

DSPVoiceBlock* GetDspHandle(s32 index) { return index >= 0 && index < DSP_VOICES ? &CH_BUF[index] : nullptr; }

// ---------------------------------------------------------------- the wait ring

s32 Add_WaitDSPChannel(zc_* c) {
    // Checked before stealing, so that no voice is silenced for a channel that would not fit in
    // the ring.
    if (cur_waits >= 32) return 0;
    if (!BreakLowerDSPchannel(c->prio[0])) return 0;
    waitp[cur_tail] = c;
    waittime[cur_tail] = 0;
    cur_tail = static_cast<u8>((cur_tail + 1) % 32);
    cur_waits++;
    return 1;
}

// Leaves a null entry in place instead of closing the gap, so cur_waits does not change;
// drop_first discards it once it reaches the front.
s32 Del_WaitDSPChannel(zc_* c) {
    for (s32 k = 0, i = cur_top; k < cur_waits; k++, i = (i + 1) % 32) {
        if (waitp[i] == c) {
            waitp[i] = nullptr;
            return 1;
        }
    }
    return 0;
}

void Cancel_WaitDSPChannel(zc_* c) {
    for (s32 k = 0, i = cur_top; k < cur_waits; k++, i = (i + 1) % 32) {
        if (waitp[i] == c) waitp[i] = nullptr;
    }
}

namespace {
void drop_first(void) {
    waitp[cur_top] = nullptr;
    cur_top = static_cast<u8>((cur_top + 1) % 32);
    cur_waits--;
}
}  // namespace

void __Entry_WaitChannel(s32 flag) {
    while (cur_waits > 0) {
        zc_* c = waitp[cur_top];
        if (!c) {
            drop_first();
            continue;
        }
        DSPchannel_* v = AllocDSPchannel(0, c);
        // With no free voice the front entry stays where it is, which keeps the waiting channels
        // in order.
        if (!v) return;
        c->dsp = v;
        PlayLogicalChannel(c);
        if (c->list && c->group) move_tail(&c->group->playing, c);
        drop_first();
        // With flag 1 at most one channel starts per call, matching the single voice that has just
        // finished.
        if (flag == 1) return;
    }
}

void EntryCheck_WaitDSPChannel(void) {
    __Entry_WaitChannel(0);
    for (s32 k = 0, i = cur_top; k < cur_waits; k++, i = (i + 1) % 32) {
        zc_* c = waitp[i];
        if (!c) continue;
        waittime[i]++;
        // While a channel waits, its countdown acts as a time limit: at zero it loses its place
        // and its callback hears event 6.
        if (c->countdown > 0) c->countdown--;
        if (c->countdown == 0) {
            waitp[i] = nullptr;
            if (c->callback) c->callback(c, 6);
        }
    }
}

// ---------------------------------------------------------------- the update pass

void UpdateDSPchannelAll(void) {
    for (s32 i = 0; i < DSP_VOICES; i++) {
        DSPchannel_& v = DSPCH[i];
        if (v.state == 0) continue;
        DSPVoiceBlock& b = CH_BUF[i];
        // The end is handled before ageing and regular updates, because the event 2 callback often
        // frees the voice and nothing more may then run on it.
        if (b.ended) {
            if (v.callback) v.countdown = v.callback(&v, 2);
            b.ended = 0;
            b.playing = 0;
            DSP_FlushChannel(i);
            if (v.state == 0) continue;
        }
        // A voice being stopped no longer ages, so it cannot receive the release event as well.
        if (b.stop_request == 0) {
            b.age++;
            if (b.age == v.release_time && v.callback) v.countdown = v.callback(&v, 4);
        }
        if (!v.callback) continue;
        // A countdown of n makes the callback run on the nth pass; a value of 0 makes it run on
        // this one.
        if (v.countdown != 0) {
            v.countdown--;
            if (v.countdown != 0) continue;
        }
        v.countdown = v.callback(&v, 0);
        if (v.countdown == 0) {
            b.ended = 0;
            b.playing = 0;
            __Entry_WaitChannel(1);
            DSP_FlushChannel(i);
        }
    }
    // Runs after all voices have been visited, so that a voice freed anywhere in this pass can go
    // to a waiting channel straight away.
    EntryCheck_WaitDSPChannel();
    PPCSync();
}
