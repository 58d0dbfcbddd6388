// Single samples brought into main memory: the two single-sample areas, the
// voice-load slots that copy one sample (or a sequence) piece by piece, and
// the immediate instrument load of the port.
#include "zaudio/nas_engine.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// One block handed out of a single-sample area. `source` and `medium` are what kill_member needs
// to point the sample back; `wave_bank` narrows which banks it searches for users of `buffer`.
struct NasSingleSlot {
    u8 in_use;
    u8 medium;
    u8 wave_bank;
    u8* buffer;
    u64 source;
    u64 size;
};

// `count` is how many slot records have been taken so far, not how many are live: in the auto area
// a record below it may have in_use 0 and is taken again first.
struct NasSingleArea {
    NasHeap heap;
    NasSingleSlot slots[32];
    s32 count;
};
// Blocks of the stay area are kept until the area is set up anew, while the auto area wraps around
// and evicts what it overlaps.
NasSingleArea single_stay, single_auto;

// A non-null `saved.data` marks a sample load, whose wave is repointed at the end; a sequence load
// leaves it null. `dest` moves with the copy, `dest_start` keeps the address the sample will get.
struct NasLpsSlot {
    u8 medium;
    u8 bank;
    s16 instrument;
    u64 source;
    u8* dest;
    u8* dest_start;
    s32 state;  // 0 idle, 1 requested, 2 copying, 3 finished
    s32 remaining;
    u8* done;
    NasWaveInfo saved;
    ZOSMesgQueue queue;
    u64 messages[1];
};
NasLpsSlot lps[2];
u32 lps_index = 0;

void area_init(NasSingleArea* area, u32 size) {
    // Setting up an area forgets its slots without pointing any sample back, so Emem_KillSwMember
    // has to run before this while samples still live in them.
    void* block = size ? Nas_2ndHeapAlloc(&AM.misc_heap, static_cast<s32>(size)) : nullptr;
    area->heap = {};
    if (block) Nas_HeapInit(&area->heap, static_cast<u8*>(block), static_cast<s32>(size));
    area->count = 0;
}

// Points every sample of the loaded banks that lives in the slot back to
// where it came from. Voice loads tag their slots with the bank number
// rather than a wave bank, so the bank of that number is searched too.
void kill_member(const NasSingleSlot& slot) {
    if (!AM.bank_info) return;
    auto back = [&](NasWaveInfo* w) {
        // Matching on the address makes repeated visits harmless: a wave shared by several
        // references is put back at the first and normally no longer matches at the next.
        if (w && w->data == slot.buffer) {
            w->data = reinterpret_cast<u8*>(static_cast<uintptr_t>(slot.source));
            // Bits 26-27 of the word hold the medium, 0 meaning main memory. Address and medium
            // have to change together, or the address would be read as belonging to the wrong
            // medium.
            w->word = (w->word & ~(3u << 26)) | static_cast<u32>(slot.medium & 3) << 26;
        }
    };
    for (s32 b = 0; b < NAS_BANK_IDS; b++) {
        const NasBankInfo& info = AM.bank_info[b];
        // Tags 0 and 254 belong to no particular bank, so every bank is searched. Tag 5 visits
        // bank 5 and each bank whose wave1 or wave2 is 5.
        const bool any = slot.wave_bank == 0 || slot.wave_bank == 254;
        if (!any && b != slot.wave_bank && info.wave1 != slot.wave_bank && info.wave2 != slot.wave_bank) continue;
        if (AM.bank_state[b] < 2 || !Nas_SzCacheCheck(1, 2, b)) continue;
        for (s32 i = 0; info.instrument_table && i < info.instruments && i < 126; i++)
            if (NasInstrument* ins = info.instrument_table[i]) {
                // A low limit of 0 or a high limit of 127 means that key region is empty, so its
                // reference is not looked at.
                if (ins->low_limit != 0) back(ins->low.wave);
                if (ins->high_limit != 127) back(ins->high.wave);
                back(ins->normal.wave);
            }
        for (s32 d = 0; info.drum_table && d < info.drums; d++)
            if (NasDrum* dr = info.drum_table[d]) back(dr->wave.wave);
        for (s32 s = 0; info.se_table && s < info.se_count; s++) back(info.se_table[s].wave);
    }
}

// Allocates from the auto area as a ring: forward from the current position, then from the base
// again, evicting whatever the new block overlaps. The returned record still lacks its source,
// medium and wave bank, which Nas_Alloc_Single fills in.
NasSingleSlot* auto_slot(u32 size) {
    NasSingleArea& a = single_auto;
    u8* const before = a.heap.current;
    u8* block = static_cast<u8*>(Nas_HeapAlloc(&a.heap, static_cast<s32>(size)));
    if (!block) {
        // Rewinding evicts nothing by itself. If a 64 KB area is filled to 60 KB, an 8 KB request
        // fails, wraps and lands at the base; only slots in that first stretch are dropped below.
        a.heap.current = a.heap.base;
        block = static_cast<u8*>(Nas_HeapAlloc(&a.heap, static_cast<s32>(size)));
        if (!block) {
            // A request too large even for the empty area leaves the position, and so the existing
            // samples, as they were.
            a.heap.current = before;
            return nullptr;
        }
    }
    u8* const end = a.heap.current;
    // Background copies still on their way into this range would overwrite
    // the new owner: they are cancelled, and the one already copying stops.
    for (s32 i = 0; i < AM.bg_reload_count; i++) {
        NasReloadEntry& e = AM.bg_reload[i];
        // Both ranges are half open. For a block from 4096 to 8192, an entry covering 2048 to 4096
        // only touches it and survives, while one from 4000 to 4200 is cancelled.
        if (e.state != 0 || e.slot >= end || e.slot + nas_wave_size(e.wave->word) <= block) continue;
        e.state = 1;
        // Clearing the flag lets Nas_CheckBgWave request the next entry instead of waiting for the
        // cancelled copy's reply.
        if (nas_bg_copy_cancel(e.word, &AM.bg_wave_queue)) AM.bg_reload_copying = 0;
    }
    NasSingleSlot* taken = nullptr;
    for (s32 i = 0; i < a.count; i++) {
        NasSingleSlot& s = a.slots[i];
        if (!s.in_use || s.buffer >= end || s.buffer + s.size <= block) continue;
        // The old users have to be pointed back before the block is filled, or they would play the
        // new sample's data.
        kill_member(s);
        s.in_use = 0;
        if (!taken) taken = &s;
    }
    for (s32 i = 0; !taken && i < a.count; i++)
        if (!a.slots[i].in_use) taken = &a.slots[i];
    // A new record is used only when no evicted or free one exists, which keeps the table within
    // its 32 entries.
    if (!taken) {
        if (a.count >= 32) return nullptr;
        taken = &a.slots[a.count++];
    }
    *taken = {1, 0, 0, block, 0, size};
    return taken;
}

// One number covers three tables: 0-127 instruments, 128-255 drums, 256 and up sound effects. So
// 130 is drum 2 and 300 is effect 44. For an instrument only the normal region's sample is
// returned.
NasWaveInfo* wave_table(s32 bank, s32 instrument) {
    if (instrument < 128) {
        const NasInstrument* ins = ProgToVp(bank, instrument);
        return ins ? ins->normal.wave : nullptr;
    }
    if (instrument < 256) {
        const NasDrum* d = PercToPp(bank, instrument - 128);
        return d ? d->wave.wave : nullptr;
    }
    if (!AM.bank_info || bank < 0 || bank >= NAS_BANK_IDS) return nullptr;
    const NasBankInfo& info = AM.bank_info[bank];
    const s32 s = instrument - 256;
    return info.se_table && s < info.se_count ? info.se_table[s].wave : nullptr;
}

}  // namespace

void Nas_Init_Single(u32 stay_size, u32 auto_size) {
    area_init(&single_stay, stay_size);
    area_init(&single_auto, auto_size);
}

// Only reserves the block and records where the sample came from. The caller copies the data and
// repoints the wave, and must pass the source address it read before doing so. Null means no room.
u8* Nas_Alloc_Single(u32 size, s32 wave_bank, u64 source, s32 medium, s32 stay) {
    NasSingleSlot* slot = nullptr;
    if (stay) {
        if (single_stay.count >= 32) return nullptr;
        u8* block = static_cast<u8*>(Nas_HeapAlloc(&single_stay.heap, static_cast<s32>(size)));
        if (!block) return nullptr;
        slot = &single_stay.slots[single_stay.count++];
        *slot = {1, 0, 0, block, 0, size};
    } else {
        slot = auto_slot(size);
        if (!slot) return nullptr;
    }
    slot->wave_bank = static_cast<u8>(wave_bank);
    slot->source = source;
    slot->medium = static_cast<u8>(medium);
    return slot->buffer;
}

NasWaveInfo* __GetWaveTable(s32 bank, s32 instrument) { return wave_table(bank, instrument); }

void LpsInit(void) {
    for (NasLpsSlot& s : lps) {
        s = NasLpsSlot{};
        Z_osCreateMesgQueue(&s.queue, s.messages, 1);
    }
    lps_index = 0;
}

// Takes the current slot unless it is still copying; then the other one.
static NasLpsSlot* take_lps(void) {
    // Finished slots become free here. When both are busy the index has flipped twice, so a failed
    // call leaves it unchanged.
    for (s32 tries = 0; tries < 2; tries++) {
        NasLpsSlot* s = &lps[lps_index];
        if (s->state == 3) s->state = 0;
        if (s->state == 0) return s;
        lps_index ^= 1;
    }
    return nullptr;
}

// `done` gets 2 when the sample is already in memory, and 0 or 3 on failure. When a copy is
// started it is left alone until LpsDma writes 1, so the pointer has to stay valid after the
// return.
s32 VoiceLoad(s32 bank, u32 instrument, u8* done) {
    NasWaveInfo* w = __GetWaveTable(bank, static_cast<s32>(instrument));
    if (!w) {
        OSReport("[VoiceLoad] FAIL: wavetable NULL bank=%d inst=%u\n", bank, instrument);
        *done = 0;
        return -1;
    }
    const u32 medium = nas_wave_medium(w->word), size = nas_wave_size(w->word);
    if (medium == 0) {
        *done = 2;
        return 0;
    }
    OSReport("[VoiceLoad] NEED DMA: bank=%d inst=%u medium=%u size=%u\n", bank, instrument, medium, size);
    // A slot still copying is never taken over: its caller waits on it.
    NasLpsSlot* slot = take_lps();
    if (!slot) {
        OSReport("[VoiceLoad] BUSY: bank=%d inst=%u\n", bank, instrument);
        *done = 0;
        return -1;
    }
    // The slot's state is still 0 here, so a failed allocation below leaves it free for the next
    // request.
    slot->saved = *w;
    slot->done = done;
    const u64 source = reinterpret_cast<uintptr_t>(w->data);
    // The last argument 0 picks the auto area, so this may evict samples loaded earlier.
    u8* buffer = Nas_Alloc_Single(size, bank, source, static_cast<s32>(medium), 0);
    if (!buffer) {
        OSReport("[VoiceLoad] ALLOC FAIL: bank=%d inst=%u size=%u medium=%u\n", bank, instrument, size, medium);
        *done = medium == 1 || nas_wave_codec(w->word) == 2 ? 0 : 3;
        return -1;
    }
    slot->state = 1;
    slot->remaining = static_cast<s32>((size + 31u) & ~31u);
    slot->dest = slot->dest_start = buffer;
    slot->source = source;
    slot->medium = static_cast<u8>(medium);
    slot->bank = static_cast<u8>(bank);
    slot->instrument = static_cast<s16>(instrument);
    // The next request then tries the other slot first.
    lps_index ^= 1;
    return 0;
}

// Queues a copy of a whole sequence into the caller's buffer, which has to stay valid until LpsDma
// reports the end. Unlike VoiceLoad, it accepts a null `done`.
s32 SeqLoad(s32 seq, u8* dest, u8* done) {
    const s32 r = __Link_BankNum(0, seq);
    const NasArcEntry* e = nas_arc_entry(0, r);
    NasLpsSlot* slot = take_lps();
    if (!e || !slot || !dest) {
        if (done) *done = 0;
        return -1;
    }
    // An empty `saved` makes swap_load return at once, so no sample is repointed when the sequence
    // finishes.
    slot->saved = {};
    slot->done = done;
    slot->dest = slot->dest_start = dest;
    slot->state = 1;
    // The caller's buffer holds the sequence's exact size.
    slot->remaining = static_cast<s32>(e->size);
    slot->source = e->address;
    slot->medium = e->medium;
    slot->bank = static_cast<u8>(seq);
    lps_index ^= 1;
    return 0;
}

static void swap_load(NasLpsSlot* s) {
    if (!s->saved.data) return;
    // The wave is looked up again by number because the bank may have changed since the request;
    // if it is gone, nothing is repointed.
    NasWaveInfo* w = __GetWaveTable(s->bank, s->instrument);
    if (!w) return;
    s->saved = *w;
    w->data = s->dest_start;
    w->word &= ~(3u << 26);
}

// Advances each active slot by at most one piece of 1024 bytes per call. A sequence of 2500 bytes
// takes pieces of 1024, 1024 and 452, and a fourth call finds nothing remaining and finishes.
void LpsDma(s32 reconfiguring) {
    for (NasLpsSlot& s : lps) {
        if (s.state == 1) {
            s.state = 2;
        } else if (s.state == 2) {
            u64 message = 0;
            if (s.medium != 1) Z_osRecvMesg(&s.queue, &message, Z_OS_MESG_NOBLOCK);
            if (reconfiguring) {
                // Ends a load under way without repointing its sample or writing `done`; the slot
                // can then be taken again.
                s.state = 3;
                continue;
            }
        } else {
            continue;
        }
        if (s.remaining == 0) {
            // The sample is repointed before `done` is set, so a caller that sees 1 finds the wave
            // already in its new place.
            swap_load(&s);
            s.state = 3;
            if (s.done) *s.done = 1;
        } else {
            const s32 piece = s.remaining < 1024 ? s.remaining : 1024;
            if (s.medium != 1) Nas_StartDma(0, 0, 0, s.source, s.dest, static_cast<u32>(piece), &s.queue, s.medium);
            s.source += piece;
            s.dest += piece;
            s.remaining -= piece;
        }
    }
}

// Returns 0 also when there is nothing to do. Once loaded, a wave has medium 0, so one shared by
// several key regions takes only one slot.
static s32 load_inner(NasWaveInfo* w, s32 bank) {
    if (!w || !(w->word & (1u << 24)) || nas_wave_medium(w->word) == 0) return 0;
    const u32 size = nas_wave_size(w->word), medium = nas_wave_medium(w->word);
    const u64 source = reinterpret_cast<uintptr_t>(w->data);
    u8* slot = Nas_Alloc_Single(size, bank, source, static_cast<s32>(medium), 1);
    if (!slot) return -1;
    if (medium != 1) Nas_FastCopy(source, slot, size, static_cast<s32>(medium));
    w->word &= ~(3u << 26);
    w->data = slot;
    return 0;
}

// Instruments 0-126 load each region they use, and 127 selects the drum given by `drum`. A result
// of 0 does not tell whether every sample found room.
s32 Nas_LoadVoice(s32 bank, s32 instrument, s32 drum) {
    if (instrument >= 0 && instrument < 127) {
        NasInstrument* ins = ProgToVp(bank, instrument);
        if (!ins) return -1;
        if (ins->low_limit != 0) load_inner(ins->low.wave, bank);
        load_inner(ins->normal.wave, bank);
        if (ins->high_limit != 127) load_inner(ins->high.wave, bank);
    } else if (instrument == 127) {
        NasDrum* d = PercToPp(bank, drum);
        if (!d) return -1;
        load_inner(d->wave.wave, bank);
    }
    return 0;
}

// Before memory is rebuilt: every sample that lives in a single-sample slot
// goes back to where it came from, since the slots are about to vanish.
void Emem_KillSwMember(void) {
    // The slot records stay marked in use; Nas_Init_Single resets the counts.
    for (NasSingleArea* area : {&single_stay, &single_auto})
        for (s32 i = 0; i < area->count; i++)
            if (area->slots[i].in_use) kill_member(area->slots[i]);
}

// ---------------------------------------------------------------- samples that load with their bank

namespace {

// A fingerprint of where a sample lies: address 0x10000, size 0x800 and medium 2 give 0x10802.
// Repointing the wave changes it, which shows that a listed entry is out of date.
u32 reload_key(const NasWaveInfo* w) {
    return static_cast<u32>(reinterpret_cast<uintptr_t>(w->data) + nas_wave_size(w->word) + nas_wave_medium(w->word));
}

// Requests the background copy of the last pending entry whose sample is
// still where it was listed; entries done, cancelled or whose sample moved
// meanwhile are dropped on the way.
void request_next_reload(void) {
    while (AM.bg_reload_count > 0) {
        NasReloadEntry& e = AM.bg_reload[AM.bg_reload_count - 1];
        if (e.state == 0 && reload_key(e.wave) == e.key) {
            const u32 size = nas_wave_size(e.wave->word);
            // False when the request was refused; the entry then stays on the list and
            // Nas_CheckBgWave asks again.
            AM.bg_reload_copying =
                Nas_BgCopyReq(reinterpret_cast<uintptr_t>(e.wave->data), e.slot, size,
                              static_cast<s32>(nas_wave_medium(e.wave->word)), static_cast<s32>(size / 4096 + 1),
                              &AM.bg_wave_queue, e.word) != nullptr;
            return;
        }
        e.state = 1;
        // Entries are removed only from the end, so the index stored in each remaining entry's
        // word stays right.
        AM.bg_reload_count--;
    }
}

// Calls `f` for each sample reference of the bank. Several references may share one wave, so `f`
// has to cope with seeing it again.
template <typename F>
void each_bank_ref(s32 bank, F&& f) {
    if (!AM.bank_info || bank < 0 || bank >= NAS_BANK_IDS) return;
    const NasBankInfo& info = AM.bank_info[bank];
    for (s32 i = 0; info.instrument_table && i < info.instruments && i < 126; i++)
        if (NasInstrument* ins = info.instrument_table[i]) {
            if (ins->low_limit != 0) f(&ins->low);
            if (ins->high_limit != 127) f(&ins->high);
            f(&ins->normal);
        }
    for (s32 d = 0; info.drum_table && d < info.drums; d++)
        if (NasDrum* dr = info.drum_table[d]) f(&dr->wave);
    for (s32 e = 0; info.se_table && e < info.se_count; e++) f(&info.se_table[e]);
}

}  // namespace

// Empties the list built by __Reload. Mode 0 copies into the stay area at once; other modes
// reserve auto slots and list background copies. Samples that match no wave bank, find no room or
// come after 120 pending copies stay at their source.
void nas_place_listed_samples(NasWaveCtx* ctx, s32 mode, s32 any_bank) {
    // If copies were already pending, Nas_CheckBgWave keeps the chain going, so only a list that
    // was empty needs a first request.
    const bool was_empty = AM.bg_reload_count == 0;
    for (s32 i = 0; i < AM.reload_count && AM.bg_reload_count < 120; i++) {
        NasWaveInfo* w = AM.reload[i];
        const s32 medium = static_cast<s32>(nas_wave_medium(w->word));
        if (medium == 0) continue;
        s32 wave_bank = -1;
        if (medium == ctx->medium1) wave_bank = ctx->wave1;
        else if (medium == ctx->medium2) wave_bank = ctx->wave2;
        else if (any_bank && medium == 3) wave_bank = 254;
        if (wave_bank < 0) continue;
        const u32 size = nas_wave_size(w->word);
        const u64 source = reinterpret_cast<uintptr_t>(w->data);
        // This comes before the new entry is listed: auto_slot cancels pending entries that
        // overlap the block, and would otherwise cancel this one too.
        u8* slot = Nas_Alloc_Single(size, wave_bank, source, medium, mode == 0);
        if (!slot) continue;
        if (mode == 0) {
            if (medium != 1) Nas_FastCopy(source, slot, size, medium);
            w->data = slot;
            w->word &= ~(3u << 26);
        } else {
            const s32 n = AM.bg_reload_count++;
            // The top byte of the word carries the entry's index: entry 3 gives 0x03FFFFFF, and
            // Nas_CheckBgWave shifts the reply right by 24 to get 3 back. The limit of 120 keeps
            // the index within that byte.
            AM.bg_reload[n] = {reload_key(w), w, slot, static_cast<u32>(n) << 24 | 0xFFFFFFu, 0};
        }
    }
    AM.reload_count = 0;
    if (mode == 1 && was_empty && AM.bg_reload_count > 0) request_next_reload();
}

// Handles at most one finished copy per call, then requests the next. Returns 0 while entries are
// pending and no reply has come, otherwise 1.
s32 Nas_CheckBgWave(s32 reconfiguring) {
    if (AM.bg_reload_count == 0) return 1;
    u64 message = 0;
    if (reconfiguring) {
        Z_osRecvMesg(&AM.bg_wave_queue, &message, Z_OS_MESG_NOBLOCK);
        // Dropped entries need no undoing, since a wave is repointed only after its copy has
        // finished.
        AM.bg_reload_count = 0;
        AM.bg_reload_copying = 0;
        return 1;
    }
    if (Z_osRecvMesg(&AM.bg_wave_queue, &message, Z_OS_MESG_NOBLOCK) != 0) {
        // A copy refused while every background copy was busy is asked for
        // again, so that the list never waits for a reply that cannot come.
        if (!AM.bg_reload_copying) request_next_reload();
        return 0;
    }
    AM.bg_reload_copying = 0;
    const u32 index = static_cast<u32>(message) >> 24;
    if (index < static_cast<u32>(AM.bg_reload_count)) {
        NasReloadEntry& e = AM.bg_reload[index];
        // The entry may have been cancelled or its sample moved during the copy. Its slot may then
        // belong to another sample, so the wave is left alone.
        if (e.state == 0 && reload_key(e.wave) == e.key) {
            e.wave->data = e.slot;
            e.wave->word &= ~(3u << 26);
        }
        e.state = 1;
    }
    request_next_reload();
    return 1;
}

// Lists a wave only if it has a size, carries bit 25 and is not yet in main memory. Listing it
// once keeps it from being given two slots. Waves beyond 128 are not listed and stay at their
// source.
void __Reload(NasWaveRef* ref) {
    NasWaveInfo* w = ref ? ref->wave : nullptr;
    if (!w || nas_wave_size(w->word) == 0 || !(w->word & (1u << 25)) || nas_wave_medium(w->word) == 0) return;
    for (s32 i = 0; i < AM.reload_count; i++)
        if (AM.reload[i] == w) return;  // shared by several references
    if (AM.reload_count < 128) AM.reload[AM.reload_count++] = w;
}

// The list is shared state in AM, so it is cleared before the bank's waves are collected. With
// `any_bank` 0, only samples on the medium of one of the two wave banks in `ctx` are placed.
void WaveReload(s32 bank, s32 mode, NasWaveCtx* ctx) {
    AM.reload_count = 0;
    each_bank_ref(bank, [](NasWaveRef* ref) { __Reload(ref); });
    nas_place_listed_samples(ctx, mode, 0);
}

// Reloads the samples of each bank listed in AM.emem, using mode 0 so that they are copied at once
// into the stay area.
void EmemReload(void) {
    for (s32 i = 0; i < AM.emem_heap.count && i < 32; i++) {
        if (AM.emem[i].type != 1 || !AM.bank_info) continue;
        const s32 bank = AM.emem[i].index;
        if (bank < 0 || bank >= NAS_BANK_IDS) continue;
        // The samples carry the medium of the wave bank entry their bank asked for.
        NasWaveCtx ctx{};
        ctx.wave1 = AM.bank_info[bank].wave1;
        ctx.wave2 = AM.bank_info[bank].wave2;
        const NasArcEntry* e1 = ctx.wave1 != 255 ? nas_arc_entry(2, ctx.wave1) : nullptr;
        const NasArcEntry* e2 = ctx.wave2 != 255 ? nas_arc_entry(2, ctx.wave2) : nullptr;
        // A medium of -1 matches no sample, so a wave bank that is absent (255) or has no entry
        // places nothing.
        ctx.medium1 = e1 ? e1->medium : -1;
        ctx.medium2 = e2 ? e2->medium : -1;
        WaveReload(bank, 0, &ctx);
    }
}
