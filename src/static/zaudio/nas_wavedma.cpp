// Wave DMA buffers: samples that stay in the audio ROM are pulled through
// small main-memory buffers, part by part, as the synthesis needs them. A
// buffer that was just used is kept a few frames (2 after a hit on a
// short-lived buffer, 32 on a per-voice buffer, 3 after a load) and then goes
// back to its free ring. Also the exchange of sample addresses when a whole
// wave bank enters or leaves main memory.
#include "zaudio/nas_synth.h"

#include <cstring>

namespace {

// Tells whether the whole request lies in the buffer's ROM range. The comparison is signed, so a
// request larger than the buffer makes the right side negative and fails. With 256 bytes loaded
// and 32 needed, offsets up to 224 pass.
bool holds(const NasWaveDmaBuf& b, u64 address, s32 needed) {
    if (b.size == 0 || address < b.rom_address) return false;
    const u64 off = address - b.rom_address;
    return static_cast<s64>(off) <= static_cast<s64>(b.size) - needed;
}

// Takes a free buffer out of its kind's ring; the entry at the read position
// fills its place.
void take_from_ring(s32 kind, s32 index) {
    // With the read position at 5 and this buffer at place 9, entry 5 moves to place 9 and the
    // read position becomes 6. The moved buffer's ring_position must follow, or its own removal
    // later would overwrite a wrong place.
    NasWaveDmaBuf& b = AM.wave_dma[index];
    u8& rd = AM.wave_dma_read[kind];
    const u8 wr = AM.wave_dma_write[kind];
    if (rd == wr) return;  // ring empty
    u8* ring = AM.wave_dma_ring[kind];
    if (b.ring_position != rd) {
        const u8 moved = ring[rd];
        ring[b.ring_position] = moved;
        AM.wave_dma[moved].ring_position = b.ring_position;
    }
    rd++;
}

}  // namespace

NasWaveDmaBuf* nas_wave_dma_buffers(s32* kind1, s32* kind2) {
    if (kind1) *kind1 = AM.wave_dma_kind1;
    if (kind2) *kind2 = AM.wave_dma_kind2;
    return AM.wave_dma;
}

void Nas_WaveDmaNew(void) {
    const s32 mult = NA_SPEC_CONFIG[0].multiplier ? NA_SPEC_CONFIG[0].multiplier : 1;
    Z_osCreateMesgQueue(&AM.wave_dma_queue, AM.wave_dma_messages, 64);
    AM.wave_dma_kind1 = AM.wave_dma_kind2 = 0;
    std::memset(AM.wave_dma_ring, 0, sizeof AM.wave_dma_ring);
    AM.wave_dma_read[0] = AM.wave_dma_read[1] = 0;
    AM.wave_dma_write[0] = AM.wave_dma_write[1] = 0;
    // Three quarters of the records are meant for the first kind and up to one per voice for the
    // second. With 24 voices and a multiplier of 1 that is 96 records, 72 of the first kind and at
    // most 24 of the second.
    const s32 records = 4 * AM.voices * mult;
    AM.wave_dma = static_cast<NasWaveDmaBuf*>(
        Nas_HeapAlloc_CL(&AM.misc_heap, records * static_cast<s32>(sizeof(NasWaveDmaBuf))));
    if (!AM.wave_dma) return;
    const s32 want1 = AM.voices * mult * 3;
    // Fails when the heap has no room, which ends the filling loop early. The counts stored
    // afterwards are therefore the buffers really obtained, not the number wanted.
    auto make = [](s32 index, u16 size) {
        u8* p = static_cast<u8*>(Nas_2ndHeapAlloc(&AM.misc_heap, size));
        if (!p) return false;
        AM.wave_dma[index] = NasWaveDmaBuf{p, 0, 0, size, 0, 0};
        return true;
    };
    s32 n1 = 0;
    while (n1 < want1 && n1 < records && make(n1, AM.wave_buffer1)) n1++;
    AM.wave_dma_kind1 = n1;
    for (s32 j = 0; j < n1 && j < 256; j++) {
        AM.wave_dma_ring[0][j] = static_cast<u8>(j);
        AM.wave_dma[j].ring_position = static_cast<u8>(j);
    }
    AM.wave_dma_write[0] = static_cast<u8>(n1);
    // Second-kind buffers follow the first kind in the same array. Their indices must stay below
    // 256 because ring entries and hints are single bytes.
    s32 n2 = 0;
    while (n2 < AM.voices && n1 + n2 < records && n1 + n2 < 256 && make(n1 + n2, AM.wave_buffer2)) n2++;
    AM.wave_dma_kind2 = n2;
    std::memset(AM.wave_dma_ring[1], n1, 256);
    for (s32 k = n1; k < n1 + n2; k++) {
        AM.wave_dma_ring[1][k - n1] = static_cast<u8>(k);
        AM.wave_dma[k].ring_position = static_cast<u8>(k - n1);
    }
    AM.wave_dma_write[1] = static_cast<u8>(n2);
}

// Returns a pointer to the wanted bytes, from a buffer that already holds them or from one it
// starts loading. Null means no buffer array, no free buffer, or a request too large for the
// chosen buffer.
u8* Nas_WaveDmaCallBack(u64 address, s32 needed, s32 kind, u8* hint, s32 medium) {
    if (!AM.wave_dma) return nullptr;
    const s32 n1 = AM.wave_dma_kind1, n2 = AM.wave_dma_kind2;
    s32 chosen = -1;
    if (kind || (hint && *hint >= n1)) {
        for (s32 k = n1; k < n1 + n2; k++) {
            NasWaveDmaBuf& b = AM.wave_dma[k];
            if (!holds(b, address, needed)) continue;
            // A ttl of 0 means the buffer is waiting in the free ring. It has to leave the ring
            // before use, otherwise a later miss could pick it and load other data over it.
            if (b.ttl == 0) take_from_ring(1, k);
            b.ttl = 32;
            if (hint) *hint = static_cast<u8>(k);
            return b.buffer + (address - b.rom_address);
        }
        // Only a request of the second kind may load one of these buffers. A miss that came here
        // through the hint alone, or an empty ring, goes on to the first kind.
        if (kind && AM.wave_dma_read[1] != AM.wave_dma_write[1]) {
            chosen = AM.wave_dma_ring[1][AM.wave_dma_read[1]];
            AM.wave_dma_read[1]++;
        }
    }
    if (chosen < 0) {
        auto hit = [&](s32 k) -> u8* {
            NasWaveDmaBuf& b = AM.wave_dma[k];
            if (!holds(b, address, needed)) return nullptr;
            if (b.ttl == 0) take_from_ring(0, k);
            b.ttl = 2;
            return b.buffer + (address - b.rom_address);
        };
        // The buffer used last time is tried first, which often spares the scan over the whole
        // first kind.
        if (hint && *hint < n1)
            if (u8* p = hit(*hint)) return p;
        for (s32 k = 0; k < n1; k++)
            if (u8* p = hit(k)) return p;
        if (AM.wave_dma_read[0] == AM.wave_dma_write[0]) return nullptr;
        chosen = AM.wave_dma_ring[0][AM.wave_dma_read[0]];
        AM.wave_dma_read[0]++;
    }
    NasWaveDmaBuf& b = AM.wave_dma[chosen];
    // The request must fit behind the 32-byte boundary it is loaded from.
    if (static_cast<s32>(address & 31) + needed > b.size) {
        AM.wave_dma_read[chosen < n1 ? 0 : 1]--;  // back into its ring, unused
        return nullptr;
    }
    b.ttl = 3;
    b.rom_address = address & ~u64{31};
    b.loaded = b.size;
    // The load starts at the rounded-down address and fills the whole buffer, so following
    // requests close by can hit it. Nas_WaveDmaFrameWork empties the queue passed here.
    Nas_StartDma(0, 1, 0, b.rom_address, b.buffer, b.size, &AM.wave_dma_queue, medium);
    if (hint) *hint = static_cast<u8>(chosen);
    return b.buffer + (address & 31);
}

// Ages the buffers by one step per call. One that reaches 0 rejoins its ring but keeps its
// rom_address, so it can still be hit until it is reloaded.
void Nas_WaveDmaFrameWork(void) {
    u64 message;
    while (Z_osRecvMesg(&AM.wave_dma_queue, &message, Z_OS_MESG_NOBLOCK) == 0) {
    }
    if (!AM.wave_dma) return;
    const s32 total = AM.wave_dma_kind1 + AM.wave_dma_kind2;
    for (s32 k = 0; k < total; k++) {
        NasWaveDmaBuf& b = AM.wave_dma[k];
        if (b.ttl == 0) continue;
        if (--b.ttl == 0) {
            const s32 kind = k < AM.wave_dma_kind1 ? 0 : 1;
            // The place must be noted before the write position advances, since take_from_ring
            // finds the buffer through it. The byte-sized positions wrap from 255 to 0 with the
            // 256-entry ring.
            b.ring_position = AM.wave_dma_write[kind];
            AM.wave_dma_ring[kind][AM.wave_dma_write[kind]++] = static_cast<u8>(k);
        }
    }
}

// ---------------------------------------------------------------- wave banks entering and leaving memory

u8 EXGTYPE = 0;

namespace {

struct ExchangeCtx {
    u64 from;
    u64 to;
    u32 size;
    u8 medium;
};

// Moves one sample pointer from the old range to the new one, keeping its offset. With from
// 0x1000, size 0x200 and to 0x8000, a pointer of 0x1040 becomes 0x8040; 0x1200 is already outside
// and stays.
void restore_addr(const ExchangeCtx& c, NasWaveInfo* w) {
    if (!w) return;
    const u32 medium = nas_wave_medium(w->word);
    // The medium field tells whether the wave has been moved already. For a bank whose medium is
    // not 0, this keeps a wave shared by several instruments from being moved twice.
    if (EXGTYPE == 1 ? medium != c.medium : medium != 0) return;
    const u64 at = reinterpret_cast<uintptr_t>(w->data);
    if (at < c.from || at >= c.from + c.size) return;
    w->data = reinterpret_cast<u8*>(static_cast<uintptr_t>(at + (c.to - c.from)));
    const u32 now = EXGTYPE == 1 ? 0u : c.medium & 3u;
    w->word = (w->word & ~(3u << 26)) | now << 26;
}

}  // namespace

// Type 0 turns memory addresses back into ROM addresses, other types do the reverse. EXGTYPE must
// agree with the type, which is why DirtyWave and EntryWave set it first. The cache must still
// find the copy, as its address is one end of the exchange.
void __ExchangeWave(s32 type, s32 wave_bank) {
    u8* copy = static_cast<u8*>(Nas_SzCacheCheck(2, 2, wave_bank));
    if (!copy || !AM.bank_info || !AM.bank_table) return;
    const NasArcEntry* e = nas_arc_entry(2, __Link_BankNum(2, wave_bank));
    if (!e) return;
    ExchangeCtx c;
    c.size = e->size;
    c.medium = e->medium;
    const u64 rom = e->address;
    const u64 ram = reinterpret_cast<uintptr_t>(copy);
    c.from = type == 0 ? ram : rom;
    c.to = type == 0 ? rom : ram;
    const s32 banks = AM.bank_table->count < NAS_BANK_IDS ? AM.bank_table->count : NAS_BANK_IDS;
    for (s32 b = 0; b < banks; b++) {
        const NasBankInfo& info = AM.bank_info[b];
        if (info.wave1 != wave_bank && info.wave2 != wave_bank) continue;
        // Banks that are not loaded are passed over, as only a loaded bank has its instrument
        // tables in memory to patch.
        if (AM.bank_state[b] < 2 || !Nas_SzCacheCheck(1, 2, b)) continue;
        for (s32 i = 0; info.instrument_table && i < info.instruments && i < 126; i++)
            if (NasInstrument* ins = info.instrument_table[i]) {
                // The low and high waves count only when the key limits leave them a range; the
                // normal wave is always handled.
                if (ins->low_limit != 0) restore_addr(c, ins->low.wave);
                if (ins->high_limit != 127) restore_addr(c, ins->high.wave);
                restore_addr(c, ins->normal.wave);
            }
        for (s32 d = 0; info.drum_table && d < info.drums; d++)
            if (NasDrum* dr = info.drum_table[d]) restore_addr(c, dr->wave.wave);
        for (s32 s = 0; info.se_table && s < info.se_count; s++) restore_addr(c, info.se_table[s].wave);
    }
}

void DirtyWave(s32 wave_bank) {
    EXGTYPE = 0;
    __ExchangeWave(0, wave_bank);
}

void EntryWave(s32 wave_bank) {
    EXGTYPE = 1;
    __ExchangeWave(1, wave_bank);
}

// Covers both the cache slots and the permanently kept entries, at most 16 of the latter. It has
// to run while those copies are still registered in the cache.
void Dirty_AllWave(void) {
    const NasSzCache& c = AM.cache[2];
    for (const NasAutoSlot& slot : c.slot)
        if (slot.id >= 0 && slot.address) DirtyWave(slot.id);
    for (u32 i = 0; i < c.stay_count && i < 16; i++) DirtyWave(c.stay[i].id);
}
