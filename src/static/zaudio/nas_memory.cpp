// The sequence engine's memory: linear heaps, the three size-class caches
// (stay stack and two alternating auto slots per type), the permanent area,
// the load-state tables and the rebuild of memory from the spec.
#include "zaudio/nas_synth.h"
#include "sdk/os.h"
#include "zaudio/nas_voice.h"
#include "zaudio/nas_delay.h"
#include "zaudio/nas_player.h"

#include <cstdio>
#include <cstring>

// Hands out the engine's memory from one block, cut by Nas_SzHeapReset into a fixed part and a
// part that __Nas_MemoryReconfig carves afresh on each rebuild. Command lists, voices and the
// release table come from the misc heap, loaded data from the size-class caches. Nas_SzCacheCheck
// looks in the permanent area first, then in the caches. A rebuild invalidates pointers into the
// second part, so Nas_SpecChange silences the players and voices before it starts one.
NasMemory AM;

const NasSpec NA_SPEC_CONFIG[1] = {
    {48000, 1, 24, 5, {0, 0}, 1, nullptr, 1024, 512, 32767, {1664, 17664, 0}, {30720, 8960, 0}, {0, 0}},
};
const NasConfig AGC = {24, 48, 0xB0000, 0x38000, 0x28000};

namespace {
u8* round32(u8* p) { return reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t{31}); }

s32 seq_is_playing(s32 seq) {
    const s32 players = AM.players < NAS_GROUPS ? AM.players : NAS_GROUPS;
    for (s32 i = 0; i < players; i++)
        if ((AG.groups[i].flags & 1) && AG.groups[i].seq_no == seq) return 1;
    return 0;
}

// Forgets a cached item: what depends on it is stopped before its state goes back to 0, and state
// 5 is left alone. Sequence players are stopped only with stop_seq set, as Nas_SzHeapAlloc does
// for the neighbouring slot it overruns. A negative id marks an empty slot.
void drop_entry(s32 type, s32 id, s32 stop_seq) {
    if (id < 0) return;
    if (type == 2) DirtyWave(id);
    if (type == 1) Nas_ForceStopChannel(id);
    if (type == 0 && stop_seq) Nas_ForceStopSeq(id);
    u8* states = nas_state_table(type);
    const s32 limit = type == 0 ? NAS_SEQ_IDS : NAS_BANK_IDS;
    if (id < limit && states[id] != 5) states[id] = 0;
}
}  // namespace

// A type other than 0 or 1 yields the wave table, so range checks on the type belong to the
// callers.
u8* nas_state_table(s32 type) {
    return type == 0 ? AM.seq_state : type == 1 ? AM.bank_state : AM.wave_state;
}

// ---------------------------------------------------------------- linear heaps

void Nas_HeapInit(NasHeap* heap, u8* base, s32 size) {
    heap->count = 0;
    heap->last = nullptr;
    // A null base gives an empty heap that refuses allocations, so one failed carve passes down to
    // the heaps cut from it.
    if (!base) {
        OSReport("Warning: 0 base heap.\n");
        heap->base = heap->current = nullptr;
        heap->size = 0;
        return;
    }
    const s32 misalign = static_cast<s32>(reinterpret_cast<uintptr_t>(base) & 31u);
    heap->base = heap->current = round32(base);
    heap->size = size - misalign;
    if (heap->size < 0) heap->size = 0;
}

void* Nas_HeapAlloc(NasHeap* heap, s32 size) {
    if (!heap->base) {
        OSReport("Warning: Not Allocated Heap\n");
        return nullptr;
    }
    if (size < 0) return nullptr;
    // Sizes round up to 32 bytes, so 100 takes 128 and the next block stays aligned. The 64-bit
    // sum keeps a size near the s32 limit from overflowing.
    const s64 rounded = (static_cast<s64>(size) + 31) & ~s64{31};
    const s64 left = (heap->base + heap->size) - heap->current;
    if (left < rounded) return nullptr;
    u8* block = heap->current;
    heap->current += rounded;
    heap->count++;
    heap->last = block;
    return block;
}

void* Nas_HeapAlloc_CL(NasHeap* heap, s32 size) {
    u8* block = static_cast<u8*>(Nas_HeapAlloc(heap, size));
    // Clears the rounded length, padding included, because current already stands at the end of
    // the block.
    if (block) std::memset(block, 0, static_cast<size_t>(heap->current - block));
    return block;
}
void* Nas_NcHeapAlloc(NasHeap* heap, s32 size) { return Nas_HeapAlloc(heap, size); }
void* Nas_NcHeapAlloc_CL(NasHeap* heap, s32 size) { return Nas_HeapAlloc_CL(heap, size); }
void* Nas_2ndHeapAlloc(NasHeap* heap, s32 size) {
    void* block = AM.second_heap.base ? Nas_HeapAlloc(&AM.second_heap, size) : nullptr;
    return block ? block : Nas_HeapAlloc(heap, size);
}
void* Nas_2ndHeapAlloc_CL(NasHeap* heap, s32 size) {
    void* block = AM.second_heap.base ? Nas_HeapAlloc_CL(&AM.second_heap, size) : nullptr;
    return block ? block : Nas_HeapAlloc_CL(heap, size);
}

// ---------------------------------------------------------------- splits

void Nas_SzHeapReset(u32 fixed_size) {
    AM.second_heap = {};
    AV = NasVoices{};  // the voices lived in the heap being carved again
    // The clamp keeps the unsigned subtraction below from wrapping when the heap is smaller than
    // the fixed part; the second part is then empty.
    const u32 fixed = fixed_size < AM.heap_size ? fixed_size : AM.heap_size;
    Nas_HeapInit(&AM.fixed_heap, AM.heap, static_cast<s32>(fixed));
    OSReport("FixSIZE is %x\n", fixed);
    Nas_HeapInit(&AM.reconfig_heap, AM.heap ? AM.heap + fixed : nullptr, static_cast<s32>(AM.heap_size - fixed));
}

// Only rewinds the heap and the entry count. The state tables still name the old items until
// Nas_ResetIDtable or drop_entry clears them.
void Nas_SzStayClear(NasSzCache* cache) {
    cache->stay_heap.current = cache->stay_heap.base;
    cache->stay_heap.count = 0;
    cache->stay_count = 0;
}

void Nas_SzAutoClear(NasSzCache* cache) {
    cache->next = 0;
    cache->auto_heap.current = cache->auto_heap.base;
    cache->auto_heap.count = 0;
    // Slot 0 grows up from the base and slot 1 sits against the top, so two items of unequal size
    // can share the heap. An id of -1 means empty.
    cache->slot[0] = {cache->auto_heap.base, 0, -1};
    cache->slot[1] = {cache->auto_heap.base ? cache->auto_heap.base + cache->auto_heap.size : nullptr, 0, -1};
}

void Nas_SzHeapDivide(void) {
    const NasSpec& spec = NA_SPEC_CONFIG[0];
    const s32 stay_total = static_cast<s32>(spec.stay_sizes[0] + spec.stay_sizes[1] + spec.stay_sizes[2] + 64);
    const s32 auto_total = static_cast<s32>(spec.auto_sizes[0] + spec.auto_sizes[1] + spec.auto_sizes[2] + 64);
    const s32 cache_total = stay_total + auto_total;
    AM.reconfig_heap.current = AM.reconfig_heap.base;
    AM.reconfig_heap.count = 0;
    // The misc heap takes what the caches leave over. The spec's cache sizes add up to 59008, and
    // the two extras of 64 make cache_total 59136; another 256 bytes stay in reserve.
    const s32 misc = AM.reconfig_heap.size - cache_total - 256;
    // A part the configuration sizes at zero is empty by design, which is no
    // warning; a part that does not fit still is one.
    auto carve = [](NasHeap* from, NasHeap* into, s32 size) {
        if (size <= 0) {
            *into = NasHeap{};
            return;
        }
        u8* block = static_cast<u8*>(Nas_HeapAlloc(from, size));
        Nas_HeapInit(into, block, block ? size : 0);
    };
    carve(&AM.reconfig_heap, &AM.misc_heap, misc);
    carve(&AM.reconfig_heap, &AM.cache_heap, cache_total);
    carve(&AM.cache_heap, &AM.stay_area, stay_total);
    carve(&AM.cache_heap, &AM.auto_area, auto_total);
    // The third size is zero in both lists, so type 2 gets heaps without a base and
    // Nas_SzHeapAlloc returns null for it.
    for (s32 t = 0; t < 3; t++) {
        carve(&AM.stay_area, &AM.cache[t].stay_heap, static_cast<s32>(spec.stay_sizes[t]));
        Nas_SzStayClear(&AM.cache[t]);
    }
    for (s32 t = 0; t < 3; t++) {
        carve(&AM.auto_area, &AM.cache[t].auto_heap, static_cast<s32>(spec.auto_sizes[t]));
        Nas_SzAutoClear(&AM.cache[t]);
    }
}

// ---------------------------------------------------------------- size-class allocation

void* Nas_SzHeapAlloc(s32 type, u32 size, s32 mode, s32 id) {
    if (type < 0 || type > 2) return nullptr;
    NasSzCache* c = &AM.cache[type];
    u8* states = nas_state_table(type);
    // Mode 1 accepts only the stay stack, mode 2 tries it and then falls back to the auto slots,
    // and other modes go straight to the auto slots.
    if (mode == 1 || mode == 2) {
        void* block = c->stay_count < 16 && size <= 0x7FFFFFFFu
                          ? Nas_HeapAlloc(&c->stay_heap, static_cast<s32>(size))
                          : nullptr;
        if (block) {
            c->stay[c->stay_count++] = {static_cast<u8*>(block), size, static_cast<s16>(id)};
            return block;
        }
        if (mode == 1) return nullptr;
    }
    if (!c->auto_heap.base || size > static_cast<u32>(c->auto_heap.size)) return nullptr;
    auto state_of = [&](s32 slot) -> s32 {
        const s32 sid = c->slot[slot].id;
        if (sid < 0) return 0;
        // A bank in state 4 without voices is handed to Nas_WriteIDbank with 3 and its state read
        // again, so the choice below works on the updated value.
        if (type == 1 && states[sid] == 4 && !nas_bank_has_voices(sid)) Nas_WriteIDbank(sid, 3);
        return states[sid];
    };
    const s32 s0 = state_of(0), s1 = state_of(1);
    s32 pick = -1;
    // Replacement goes from cheapest to costliest: an empty slot, then one in state 3, then a
    // state 2 item that is not in use, and last the slot whose turn it is.
    if (s0 == 0) pick = 0;
    else if (s1 == 0) pick = 1;
    else if (s0 == 3 && s1 == 3) pick = static_cast<s32>(c->next);
    else if (s0 == 3) pick = 0;
    else if (s1 == 3) pick = 1;
    else {
        for (s32 s = 0; s < 2 && pick < 0; s++) {
            // Both ids are valid here, because an empty slot reports state 0 and was picked above.
            const s32 sid = c->slot[s].id;
            if (states[sid] != 2) continue;
            if (type == 0 && !seq_is_playing(sid)) pick = s;
            if (type == 1 && !nas_bank_has_voices(sid)) pick = s;
        }
        if (pick < 0) {
            // An item in state 1 is not evicted. With both slots in state 1 the request fails;
            // with only one, the pick moves to the other slot.
            if (s0 == 1 && s1 == 1) return nullptr;
            pick = static_cast<s32>(c->next);
            if ((pick == 0 ? s0 : s1) == 1) pick ^= 1;
        }
    }
    NasAutoSlot& mine = c->slot[pick];
    NasAutoSlot& other = c->slot[pick ^ 1];
    // The old item goes before the slot is reused, and the id stays -1 until the new range is
    // settled.
    drop_entry(type, mine.id, 0);
    mine.id = -1;
    u8* heap_top = c->auto_heap.base + c->auto_heap.size;
    if (pick == 0) {
        mine.address = c->auto_heap.base;
        mine.size = size;
        c->auto_heap.current = c->auto_heap.base + size;
        // The new item may reach into slot 1, whose item is then dropped. In a 30720-byte heap an
        // 8000-byte item in slot 1 starts at 22720, so 20000 bytes in slot 0 leave it intact and
        // 24000 do not.
        if (other.id >= 0 && other.address < mine.address + size) {
            drop_entry(type, other.id, 1);
            other = {heap_top, 0, -1};
        }
    } else {
        // Rounding down keeps the address aligned without passing the heap's end. It cannot fall
        // below the base, which is itself aligned, since size was checked against the heap.
        mine.address = reinterpret_cast<u8*>(reinterpret_cast<uintptr_t>(heap_top - size) & ~uintptr_t{31});
        mine.size = size;
        if (c->slot[0].id >= 0 && c->slot[0].address + c->slot[0].size > mine.address) {
            drop_entry(type, c->slot[0].id, 1);
            c->slot[0] = {c->auto_heap.base, 0, -1};
            c->auto_heap.current = c->auto_heap.base;
        }
    }
    mine.id = static_cast<s16>(id);
    // The next forced replacement takes the other slot, so the newest item survives longer.
    c->next = static_cast<u32>(pick ^ 1);
    return mine.address;
}

void* __Nas_SzCacheCheck_Inner(s32 type, s32 mode, s32 id) {
    if (type < 0 || type > 2) return nullptr;
    NasSzCache* c = &AM.cache[type];
    // A hit turns next to the other slot, which protects the item just used. The id must not be
    // negative, or it would match an empty slot's -1.
    if (mode == 0) {
        if (c->slot[0].id == id) {
            c->next = 1;
            return c->slot[0].address;
        }
        if (c->slot[1].id == id) {
            c->next = 0;
            return c->slot[1].address;
        }
        return nullptr;
    }
    for (u32 i = 0; i < c->stay_count; i++)
        if (c->stay[i].id == id) return c->stay[i].address;
    if (mode == 2) return Nas_SzCacheCheck(type, 0, id);
    return nullptr;
}

void* Nas_SzCacheCheck(s32 type, s32 mode, s32 id) {
    // A permanent copy wins over a cached one in every mode, and mode 3 looks nowhere else.
    void* permanent = EmemOnCheck(type, id);
    if (permanent || mode == 3) return permanent;
    return __Nas_SzCacheCheck_Inner(type, mode, id);
}

void Nas_SzStayDelete(s32 type) {
    if (type < 0 || type > 2) return;
    NasSzCache* c = &AM.cache[type];
    if (c->stay_count == 0) return;
    // Entries leave in reverse order of loading: rewinding current to the top block's address
    // frees exactly that block.
    NasStayEntry& top = c->stay[c->stay_count - 1];
    c->stay_heap.current = top.address;
    c->stay_heap.count--;
    c->stay_count--;
    drop_entry(type, top.id, 0);
}

void Nas_ResetIDtable(void) {
    for (u8& s : AM.seq_state)
        if (s != 5) s = 0;
    for (u8& s : AM.bank_state)
        if (s != 5) s = 0;
    for (u8& s : AM.wave_state)
        if (s != 5) s = 0;
}

void Nas_ForceStopSeq(s32 seq) {
    const s32 players = AM.players < NAS_GROUPS ? AM.players : NAS_GROUPS;
    for (s32 i = 0; i < players; i++)
        if ((AG.groups[i].flags & 1) && AG.groups[i].seq_no == seq) Nas_ReleaseGroup(&AG.groups[i]);
}

// ---------------------------------------------------------------- permanent area

void* EmemAlloc(s32 type, s32 index, u32 size) {
    // The heap's block count doubles as the index of the next record. It is read before the
    // allocation, which raises it, and a failed allocation leaves both unchanged.
    const s32 i = AM.emem_heap.count;
    if (i >= 32 || size > 0x7FFFFFFFu) return nullptr;
    void* block = Nas_HeapAlloc(&AM.emem_heap, static_cast<s32>(size));
    if (!block) return nullptr;
    AM.emem[i] = {static_cast<u8*>(block), size, static_cast<s16>(type), static_cast<s16>(index)};
    return block;
}

void* EmemOnCheck(s32 type, s32 index) {
    for (s32 i = 0; i < AM.emem_heap.count && i < 32; i++)
        if (AM.emem[i].type == type && AM.emem[i].index == index) return AM.emem[i].buffer;
    return nullptr;
}

// ---------------------------------------------------------------- release table

// Release steps by rate byte: the envelope falls from full to 0 in t audio
// frames, the step 256 x scale / t.
void MakeReleaseTable(void) {
    f32* t = AM.release_table;
    if (!t) return;
    const f32 s = AM.release_table_scale;
    // With 4 updates per frame the scale is 1/1024, so a step is 0.25 / frames. Entry 1 takes 1320
    // frames, entry 250 takes one frame in four steps of 0.25, and entry 255 falls from full in a
    // single step.
    auto step = [s](f32 frames) { return 256.0f * s / frames; };
    // A zero step: rate 0 does not fall at all.
    t[0] = 0.0f;
    for (s32 i = 1; i <= 15; i++) t[i] = step(static_cast<f32>(1380 - 60 * i));
    for (s32 i = 16; i <= 127; i++) t[i] = step(static_cast<f32>(4 * (143 - i)));
    for (s32 i = 128; i <= 250; i++) t[i] = step(static_cast<f32>(251 - i));
    const f32 last[5] = {0.75f, 0.66f, 0.5f, 0.33f, 0.25f};
    for (s32 i = 0; i < 5; i++) t[251 + i] = step(last[i]);
}

// ---------------------------------------------------------------- reconfiguration

void __Nas_MemoryReconfig(void) {
    // Samples pointing into memory that is about to be rebuilt go back to
    // their sources first.
    if (AM.voice_array) {
        Emem_KillSwMember();
        Dirty_AllWave();
    }
    const NasSpec& spec = NA_SPEC_CONFIG[0];
    const s32 mult = spec.multiplier ? spec.multiplier : 1;
    // At 48000 and a multiplier of 1 this is 800 samples per frame, with limits of 784 and 816,
    // split into 4 updates of 200.
    const s32 base_frame = static_cast<s32>(spec.sample_rate / 60);
    AM.samples_per_frame = base_frame * mult;
    AM.min_samples_per_frame = AM.samples_per_frame - 16 * mult;
    AM.max_samples_per_frame = AM.samples_per_frame + 16 * mult - (mult > 1 ? 16 : 0);
    AM.updates_per_frame = 4 * mult;
    // Masking keeps the update length a multiple of 8, and the limits of 8 either way, here 192
    // and 208, keep that property.
    AM.samples_per_update = (base_frame / 4) & ~7;
    OSReport("----------------------------- SFS_NORMAL = %d\n", AM.samples_per_update);
    AM.min_samples_per_update = AM.samples_per_update - 8;
    AM.max_samples_per_update = AM.samples_per_update + 8;
    AM.resample_factor = 33476.156f / static_cast<f32>(spec.sample_rate);
    AM.release_step = 1.0f / 4.0f;
    AG.release_step = AM.release_step;
    AM.envelope_scale = AM.updates_per_frame / 4.0f;
    AM.release_table_scale = (1.0f / 256.0f) / static_cast<f32>(AM.updates_per_frame);
    AM.tempo_conversion = static_cast<s32>(4.0 * 2880000.0 / AGC.time_base / 16.713 / 1.04613);
    AM.tempo_factor = 4.0f * 60.0f / static_cast<f32>(spec.sample_rate) / static_cast<f32>(AM.tempo_conversion);
    AM.wave_buffer1 = spec.wave_buffer1;
    AM.wave_buffer2 = spec.wave_buffer2;
    AM.voices = spec.voices;
    AM.players = spec.players < NAS_GROUPS ? spec.players : NAS_GROUPS;
    AM.stored_word = spec.stored_word;
    // Room for one command list, so it needs updates_per_frame set above. One delay line, 24
    // voices and 4 updates come to 30 + 1920 + 400 = 2350 commands.
    AM.list_capacity = spec.delay_lines * 30 + spec.voices * AM.updates_per_frame * 20 + 400;
    if (AM.second_heap.base) AM.second_heap.current = AM.second_heap.base;
    // Comes before the allocations below, which draw on the new misc heap. The state tables are
    // reset right after, because the cached items they describe are gone; state 5 entries keep
    // their mark.
    Nas_SzHeapDivide();
    Nas_ResetIDtable();
    for (NasCommand*& list : AM.lists)
        list = static_cast<NasCommand*>(
            Nas_NcHeapAlloc_CL(&AM.misc_heap, AM.list_capacity * static_cast<s32>(sizeof(NasCommand))));
    AM.release_table = static_cast<f32*>(Nas_HeapAlloc_CL(&AM.misc_heap, 256 * sizeof(f32)));
    // Needs release_table_scale and the table's memory, both set above; without the memory it
    // returns at once.
    MakeReleaseTable();
    AM.voice_array = static_cast<NasVoice*>(
        Nas_NcHeapAlloc_CL(&AM.misc_heap, AM.voices * static_cast<s32>(sizeof(NasVoice))));
    // A failed allocation gives a count of 0, so the count never promises voices that have no
    // memory.
    AM.voice_count = AM.voice_array ? AM.voices : 0;
    Nas_ChannelInit();
    Nas_InitChannelList();
    nas_synth_init();
    nas_delay_create_all();
    Nas_InitPlayer();
    Nas_WaveDmaNew();
    Nas_Init_Single(spec.single_params[0], spec.single_params[1]);
    AM.bg_reload_count = 0;
    AM.bg_reload_copying = 0;
    LpsInit();
    Nas_BgCopyInit();
    MK_Init();
    AM.constant_1000 = 0x1000;
    // The permanent banks' samples come back into the new slots.
    EmemReload();
}

// ---------------------------------------------------------------- spec change

// Players are released, voices sent into a fast release, output cleared and
// memory rebuilt, one stage per audio frame; true while frames are still
// rendered.
s32 Nas_SpecChange(void) {
    // Halves the waits when a frame carries two multiples, so the stages last about as long in
    // time. The whole change takes 17 calls with a multiplier of 1 and 11 with 2.
    const s32 k = NA_SPEC_CONFIG[0].multiplier == 2 ? 2 : 1;
    switch (AG.spec_state) {
    case 5:
        if (AG.requested_spec != 0) OSReport("[AUDIO] spec %d asked for: the engine has spec 0 only\n", AG.requested_spec);
        for (s32 i = 0; i < AM.players && i < NAS_GROUPS; i++)
            if (AG.groups_p[i]) Nas_ReleaseGroup_Force(AG.groups_p[i]);
        AM.spec_counter = 2 / k;
        AG.spec_state = 4;
        break;
    case 4:
        // The wait gives the released players a few frames before the voices are cut; the call
        // that finds the counter at 0 does the work.
        if (AM.spec_counter != 0) {
            AM.spec_counter--;
        } else {
            nas_release_all_voices(0.25f);
            // Eight more calls are still rendered with a multiplier of 1, which lets the release
            // be heard out before the output stops.
            AM.spec_counter = 8 / k;
            AG.spec_state = 3;
        }
        break;
    case 3:
        if (AM.spec_counter != 0) {
            AM.spec_counter--;
        } else {
            AM.spec_counter = 2 / k;
            AG.spec_state = 2;
        }
        break;
    case 2:
        // Calls in this stage already return false, so rendering has stopped for several frames by
        // the time the voices' memory is rebuilt.
        if (AM.spec_counter != 0) {
            AM.spec_counter--;
        } else {
            AG.spec_state = 1;
        }
        break;
    case 1:
        // Without a heap there is nothing to carve, but the state still returns to 0 and the
        // change ends.
        if (AM.heap) __Nas_MemoryReconfig();
        AG.spec_state = 0;
        break;
    default: AG.spec_state = 0; break;
    }
    return AG.spec_state > 2;
}
