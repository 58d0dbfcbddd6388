// The framework sequencer's track tree: the pool of 256 track records, the 16
// root slots, loading and starting a sequence, opening and closing tracks,
// the root callback that drives a sequence from the audio thread, and the
// note slots through which a track starts and stops one-shot notes.
#include "zchannel.h"

#include "zaudio.h"

#include "sdk/os.h"

#include <cstring>
#include <initializer_list>

seqp_ seq[256];
seqp_* rootseq[16];
extbuf_ ROOT_OUTER[16];
// Counts the queued records. It is needed beside the two indices, since GET_P equals BACK_P both
// when the queue is full and when it is empty.
u16 SEQ_REMAIN = 0;

namespace {
// Ring of free records, taken at GET_P and returned at BACK_P. The indices are bytes, so they wrap
// from 255 to 0 on their own, which fits exactly 256 entries.
seqp_* FREE_SEQP_QUEUE[256];
u8 GET_P = 0;
u8 BACK_P = 0;

// Hands one idle channel from one group to another. Both counts and the channel's group pointer
// must change along with the lists; an empty source list changes nothing.
void move_one_channel(zcs_* from, zcs_* to) {
    zc_* c = List_GetChannel(&from->free_list);
    if (!c) return;
    from->count--;
    List_AddChannel(&to->free_list, c);
    to->count++;
    c->group = to;
}
}  // namespace

// ---------------------------------------------------------------- pool and roots

void Zaq_Reset(void) {
    for (s32 i = 0; i < 256; i++) {
        seq[i].state = 0;
        seq[i].mute = 0;
        seq[i].child_mute = 0;
        // The channels were all given back to the pool when the engine
        // started: a record must not remember lists it no longer owns.
        seq[i].group = zcs_{};
        FREE_SEQP_QUEUE[i] = &seq[i];
    }
    GET_P = BACK_P = 0;
    SEQ_REMAIN = 256;
    for (seqp_*& r : rootseq) r = nullptr;
    FAT_Init();
    Zam_InitRegistTrack();
}

// Takes the record that has waited in the queue the longest. Fields other than state and from_pool
// keep what the last user left until Init_Track runs.
seqp_* GetNewTrack(void) {
    if (SEQ_REMAIN == 0) return nullptr;
    seqp_* t = FREE_SEQP_QUEUE[GET_P];
    GET_P = static_cast<u8>(GET_P + 1);
    SEQ_REMAIN--;
    t->state = 2;
    t->from_pool = 1;
    return t;
}

// Marks the record free in every case, but queues it only if it came from the pool. The limit of
// 256 keeps a surplus return from overwriting queued entries.
s32 BackTrack(seqp_* t) {
    t->state = 0;
    if (!t->from_pool || SEQ_REMAIN >= 256) return 0;
    FREE_SEQP_QUEUE[BACK_P] = t;
    BACK_P = static_cast<u8>(BACK_P + 1);
    SEQ_REMAIN++;
    return 1;
}

u32 pc_zaq_free_tracks(void) { return SEQ_REMAIN; }

// Uses the lowest empty slot. The loader stores the slot number as the root's id and picks the
// entry of ROOT_OUTER with it.
s32 AllocNewRoot(seqp_* t) {
    for (s32 i = 0; i < 16; i++) {
        if (!rootseq[i]) {
            rootseq[i] = t;
            return i;
        }
    }
    return -1;
}

s32 DeAllocRoot(seqp_* t) {
    for (s32 i = 0; i < 16; i++) {
        if (rootseq[i] == t) {
            rootseq[i] = nullptr;
            return i;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- tracks

void Init_Track(seqp_* t, uintptr_t value, seqp_* parent) {
    // Without a parent, value is the host address of the data; with one, it is a byte offset into
    // the data the parent already uses. The caller must have set connect before, as it decides
    // below which registers are inherited.
    if (!parent) {
        t->base = reinterpret_cast<u8*>(value);
        t->pos = 0;
        t->tempo = 120;
        t->timebase = 48;
        t->time_mode = 1;
        t->pause_switch = 0;
        t->pause_flags = 10;
        t->child_mute = 0;
        t->mute = 0;
    } else {
        t->base = parent->base;
        t->size = parent->size;
        t->handle = parent->handle;
        t->tempo = parent->tempo;
        t->ticks_per_callback = parent->ticks_per_callback;
        t->timebase = parent->timebase;
        t->time_mode = parent->time_mode;
        t->pause_switch = parent->pause_switch;
        t->pause_flags = parent->pause_flags;
        t->pos = static_cast<u32>(value);
        t->own_tempo = 0;
        t->child_mute = 0;
    }
    t->depth = 0;
    t->last_length = 0;
    t->wait = 0;
    t->state = 1;
    t->parent = parent;
    t->int_enabled = 0;
    t->int_service = 0;
    t->int_pending = 0;
    t->timer_counter = 0;
    t->update = 0;
    for (MoveParam& p : t->param) p = {1.0f, 1.0f, 0.0f, 0.0f};
    // Exceptions to the 1.0 just stored: after these two loops only parameters 0 and 6 to 12 still
    // rest at 1.0.
    for (s32 i : {1, 2, 4, 5, 17, 13, 14, 15}) t->param[i].current = t->param[i].target = 0.0f;
    for (s32 i : {3, 16}) t->param[i].current = t->param[i].target = 0.5f;
    for (s16& r : t->reg) r = 0;
    // Bit 1 of connect asks for a fresh set of registers. A child with connect 0, 1 or 4 starts
    // from its parent's registers 6 to 13 and modes instead.
    if (parent && !(t->connect & 2)) {
        for (s32 i = 6; i <= 13; i++) t->reg[i] = parent->reg[i];
        memcpy(t->ext_mode, parent->ext_mode, 3);
        memcpy(t->parent_mode, parent->parent_mode, 3);
        memcpy(t->group.pan_mode, parent->group.pan_mode, 3);
    } else {
        t->reg[8] = 0;
        t->reg[9] = 1;
        t->reg[10] = 1;
        t->reg[11] = 0x7FFF;
        t->reg[12] = 0x4000;
        // High byte 0 is the virtual bank and low byte 240 the program, so a track that sets
        // nothing else plays through Play_1shot_Osc in NoteON.
        t->reg[6] = 0xF0;
        t->reg[7] = 12;
        t->reg[13] = 0x40;
        for (s32 k = 0; k < 3; k++) {
            t->ext_mode[k] = 2;
            t->parent_mode[k] = 2;
            t->group.pan_mode[k] = 26;
        }
    }
    for (s32 i = 0; i < 16; i++) {
        t->child[i] = nullptr;
        t->child_ext[i] = nullptr;
    }
    for (s32 i = 0; i < 8; i++) {
        t->notes[i] = 0xFF;
        t->voices[i] = nullptr;
        t->stamps[i] = 0;
    }
    t->last_kind = 0;
    t->last_note = 0;
    t->note_count = 0;
    t->tie = 0;
    Osc_Init_Env(t);
    t->transpose = 0;
    t->total_transpose = 0;
    t->tick_count = -1;
    for (SeqPort& p : t->port) {
        p.import = 0;
        p.export_ = 0;
    }
    t->registered = 0;
}

s32 Zaq_SetSeqData(seqp_* track, u8* data, u32 size, s32 kind) {
    return Zaq_SetSeqData_Limit(track, data, size, kind, 0);
}

// Returns the root slot, or -1 after giving back the slot and any pooled record. Kind 0 uses the
// data in place, kind 1 copies it into audio memory, and kind 2 expects a handle in the pointer
// argument instead of an address.
s32 Zaq_SetSeqData_Limit(seqp_* t, u8* data, u32 size, s32 kind, s32 limit) {
    bool pooled = false;
    if (t) {
        t->from_pool = 0;
    } else {
        // The queue index and SEQ_REMAIN have to change as a pair, so interrupts are off while a
        // record is taken.
        const BOOL level = OSDisableInterrupts();
        t = GetNewTrack();
        OSRestoreInterrupts(level);
        if (!t) return -1;
        pooled = true;
    }
    const s32 root = AllocNewRoot(t);
    if (root < 0) {
        if (pooled) BackTrack(t);
        return -1;
    }
    u8* base = nullptr;
    t->data_kind = static_cast<u8>(kind);
    t->handle = 0xFF;
    if (kind == 0) {
        base = data;
    } else if (kind == 1) {
        const u16 h = FAT_AllocateMemory(size);
        if (h == 0xFFFF) {
            // No audio-memory pages: the sequence cannot be kept.
            DeAllocRoot(t);
            if (pooled) BackTrack(t);
            return -1;
        }
        t->handle = static_cast<u8>(h);
        FAT_StoreBlock(data, h, 0, size);
    } else if (kind == 2) {
        t->handle = static_cast<u8>(reinterpret_cast<uintptr_t>(data));
    }
    t->size = size;
    t->id = root;
    t->connect = 3;
    Init_Track(t, reinterpret_cast<uintptr_t>(base), nullptr);
    t->size = size;
    Zam_InitExtBuffer(&ROOT_OUTER[root]);
    t->ext = nullptr;
    Zam_AssignExtBuffer(t, &ROOT_OUTER[root]);
    Init_1shot(&t->group, static_cast<u8>(limit));
    t->tick_acc = 0.0f;
    t->ticks_per_callback = 1.0f;
    Zam_UpdateTrackAll(t);
    // Init_Track left the state at 1. The root must wait in state 2, the one state Zaq_StartSeq
    // accepts.
    t->state = 2;
    return root;
}

// A second call on a running root returns 0 and does not register the callback again.
s32 Zaq_StartSeq(s32 index) {
    if (index < 0 || index >= 16 || !rootseq[index] || rootseq[index]->state != 2) return 0;
    seqp_* r = rootseq[index];
    r->state = 1;
    Zac_RegisterDspPlayerCallback(Zaq_RootCallback, r);
    return 1;
}

s32 Zaq_OpenTrack(seqp_* parent, u8 b, u32 position) {
    // Bits 0-3 give the child number, or with bit 5 set the register that holds it; bits 6-7 give
    // connect. So 0x83 opens child 3 with connect 2, and 0x25 takes the number from register 5
    // with connect 4.
    u32 number = b & 0x0F;
    // The cast turns a negative register into a large number, -1 into 255, which the range check
    // below rejects.
    if (b & 0x20) number = static_cast<u8>(Zam_ReadRegDirect(parent, b & 0x0F));
    const u8 connect = (b & 0x20) ? 4 : static_cast<u8>(b >> 6);
    if (number > 15) return -1;
    if (parent->child[number]) {
        Zaq_CloseTrack(parent->child[number]);
        parent->child[number] = nullptr;
    }
    seqp_* t = GetNewTrack();
    if (!t) return -1;
    parent->child[number] = t;
    const u32 depth = (static_cast<u32>(parent->id) >> 28) + 1;
    // The top four bits hold the depth and each level below adds a nibble of path. Child 3 of root
    // 2 gets 0x10000023, and its own child 5 gets 0x20000235.
    t->id = static_cast<s32>((((static_cast<u32>(parent->id) << 4) | number) & 0x0FFFFFFF) | (depth & 0xF) << 28);
    t->connect_name = 0;
    t->connect = connect;
    t->data_kind = parent->data_kind;
    Init_Track(t, position, parent);
    t->mute = static_cast<u8>(((parent->child_mute >> number) & 1) | parent->mute);
    t->ext = parent->child_ext[number];
    if (t->ext) t->ext->use_count++;
    Init_1shot(&t->group, 0);
    Zam_UpdateTrackAll(t);
    return 0;
}

void __AllNoteOff(seqp_* t) {
    for (s32 i = 0; i < 8; i++) {
        if (t->parent)
            NoteOFF(t, i);
        else
            NoteOFF_R(t, i, 10);
        t->notes[i] = 0xFF;
        t->voices[i] = nullptr;
    }
}

void Zaq_CloseTrack(seqp_* t) {
    if (!t || t->state == 0) return;
    __AllNoteOff(t);
    BackTrack(t);
    // Children close before this track gives up its channels, because each child moves its
    // channels into this group. In the other order they would be left in a closed record.
    for (s32 i = 0; i < 16; i++) {
        if (t->child[i]) {
            Zaq_CloseTrack(t->child[i]);
            t->child[i] = nullptr;
        }
    }
    if (t->ext) {
        t->ext->use_count--;
        t->ext = nullptr;
    }
    for (extbuf_*& e : t->child_ext) {
        if (e) e->first = 0;
        e = nullptr;
    }
    t->mute = 0;
    t->child_mute = 0;
    if (t->parent)
        FixMoveChannelAll(&t->group, &t->parent->group);
    else
        FixReleaseChannelAll(&t->group);
    Zam_UnRegistTrack(t);
}

void __StopSeq(seqp_* root) {
    SeqUpdate(root, 0);
    // Copied first, because closing the root may put its record back in the queue.
    const u8 kind = root->data_kind;
    const u8 handle = root->handle;
    Zaq_CloseTrack(root);
    DeAllocRoot(root);
    // Freed last, since the child tracks share the root's handle until they are closed.
    if (kind == 1) FAT_FreeMemory(handle);
}

s32 Zaq_RootCallback(void* argument) {
    seqp_* root = static_cast<seqp_*>(argument);
    if (!root || root->state == 0) return -1;
    if (root->state == 3) {
        __StopSeq(root);
        return -1;
    }
    // The fraction carries over between calls. At 0.75 ticks per callback, four calls run 0, 1, 1
    // and 1 ticks and leave 0.
    root->tick_acc += root->ticks_per_callback;
    while (root->tick_acc >= 1.0f) {
        root->tick_acc -= 1.0f;
        if (Zam_SeqmainNote(root, 0) == -1) {
            __StopSeq(root);
            return -1;
        }
    }
    SeqUpdate(root, 0);
    return 0;
}

// ---------------------------------------------------------------- note slots

s32 NoteON(seqp_* t, s32 slot, u8 key, u8 velocity, s32 time) {
    if (slot < 0 || slot > 7) return -1;
    // While paused, bit 6 of the flags refuses new notes. The default of 10 has that bit clear, so
    // notes still start.
    if (t->pause_switch != 0 && (t->pause_flags & 0x40)) return -1;
    if (t->voices[slot]) NoteOFF(t, slot);
    // Looks for an idle channel in the track's own group first, then in each ancestor up to the
    // root.
    zcs_* found = &t->group;
    for (seqp_* p = t; p; p = p->parent) {
        if (p->group.count != 0 && p->group.free_list) {
            found = &p->group;
            break;
        }
    }
    zcs_* use = &t->group;
    if (t->connect == 4) {
        if (!t->parent) return -1;
        use = &t->parent->group;
    }
    if (found != use) move_one_channel(found, use);
    const u16 r6 = static_cast<u16>(t->reg[6]);
    const u16 bank = Zac_BnkVirtualToPhysical(r6 >> 8);
    const u8 program = r6 & 0xFF;
    // Packs bank, program, key and velocity from the lowest byte up. Bank 2, program 5, key 60 and
    // velocity 100 give 0x643C0502.
    const u32 note = (bank & 0xFFu) | static_cast<u32>(program) << 8 | static_cast<u32>(key) << 16 |
                     static_cast<u32>(velocity) << 24;
    zc_* c;
    if (program < 228)
        c = Play_1shot(use, note, time);
    else if (program < 240)
        c = Play_1shot_Perc(use, note, time);
    else
        c = Play_1shot_Osc(use, note, time);
    t->voices[slot] = c;
    if (!c) return -1;
    // Remembers which use of the channel this note is, so that a later stop can tell whether the
    // channel has passed to another note.
    t->stamps[slot] = static_cast<s16>(c->generation);
    UpdatePanPower_1Shot(c, t->reg[8], t->reg[9], t->reg[10]);
    // Route 5 copies the channel's oscillator 1 but keeps the track's attack pointer, route 9
    // copies it whole, and routes below 4 send the track's own oscillator to that slot.
    for (s32 i = 0; i < 2; i++) {
        const u8 e = t->osc_route[i];
        if (e == 14 || e == 15) continue;
        u32 number = e;
        if (e >= 4 && e <= 7) {
            number = e - 4u;
            if (number < 4 && c->osc[number]) {
                s16* keep = t->osc[i].attack;
                t->osc[i] = *c->osc[number];
                t->osc[i].attack = keep;
            }
        } else if (e >= 8) {
            number = e - 8u;
            if (number < 4 && c->osc[number]) t->osc[i] = *c->osc[number];
        }
        Effecter_Overwrite_1ShotD(c, &t->osc[i], number);
    }
    Zam_UpdateTrack(t, 3);
    ResetInitialVolume(c);
    return 0;
}

s32 NoteOFF_R(seqp_* t, s32 slot, u16 release) {
    if (slot < 0 || slot > 7 || !t->voices[slot]) return 0;
    zc_* c = t->voices[slot];
    // A mismatch means the channel now serves another note, so it is left playing and just the
    // slot is cleared.
    if (c->generation == static_cast<u16>(t->stamps[slot])) {
        if (release)
            Stop_1Shot_R(c, release);
        else
            Stop_1Shot(c);
    }
    t->voices[slot] = nullptr;
    t->stamps[slot] = 0;
    return 1;
}

s32 NoteOFF(seqp_* t, s32 slot) { return NoteOFF_R(t, slot, 0); }

s32 GateON(seqp_* t, s32 slot, u8 key, u8 velocity, s32 time) {
    if (slot < 0 || slot > 7 || !t->voices[slot]) return -1;
    Gate_1Shot(t->voices[slot], key, velocity, time);
    return 0;
}

// Returns 1 when the note is over: the slot is empty, the channel has been reused, or its key
// reads 0xFF.
s32 CheckNoteStop(seqp_* t, s32 slot) {
    if (slot < 0 || slot > 7 || !t->voices[slot]) return 1;
    zc_* c = t->voices[slot];
    if (c->generation == static_cast<u16>(t->stamps[slot])) return c->key == 0xFF ? 1 : 0;
    t->voices[slot] = nullptr;
    t->stamps[slot] = 0;
    return 1;
}
