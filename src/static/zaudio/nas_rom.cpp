// The audio ROM's table of contents, the load states, the foreground loads
// of sequences, banks and wave banks, and the copies out of the ROM in ARAM.
#include "pc_data_objects.h"
#include "sdk/os.h"
#include "sdk/ar.h"
#include "zaudio/nas_engine.h"

#include <cstdio>
#include <cstring>

// The tables are game data that the relocation map fills; until then they are
// empty and the engine loads nothing.
NasArcTable<NAS_SEQ_ENTRIES> AudioseqHeaderStart;
NasArcTable<NAS_BANK_ENTRIES> AudiobankHeaderStart;
NasArcTable<NAS_WAVE_ENTRIES> AudiowaveHeaderStart;
NasArcTable<NAS_DATA_ENTRIES> AudiodataHeaderStart;
alignas(8) u8 AudiomapHeaderStart[NAS_MAP_BYTES];
PC_DATA_OBJECT(AudioseqHeaderStart);
PC_DATA_OBJECT(AudiobankHeaderStart);
PC_DATA_OBJECT(AudiowaveHeaderStart);
PC_DATA_OBJECT(AudiodataHeaderStart);
PC_DATA_OBJECT(AudiomapHeaderStart);

namespace {
// Entries found bad at start: they load nothing.
u8 missing[3][NAS_SEQ_IDS];

// The limits match the sizes of the per-type state tables, so an index below its limit is a valid
// subscript there and in `missing`.
s32 limit_of(s32 type) { return type == 0 ? NAS_SEQ_IDS : type == 1 ? NAS_BANK_IDS : NAS_WAVE_IDS; }

// The header's own count is capped at the limit, so an index accepted by nas_arc_entry also fits
// the state tables. A type without a table has no entries, which makes every lookup in it fail.
s32 entry_count(s32 type) {
    const NasArcHeader* h = __Get_ArcHeader(type);
    if (!h) return 0;
    const s32 n = h->count;
    return n < limit_of(type) ? n : limit_of(type);
}
}  // namespace

// ---------------------------------------------------------------- tables

NasArcHeader* __Get_ArcHeader(s32 type) {
    switch (type) {
    case 0: return AM.seq_table;
    case 1: return AM.bank_table;
    case 2: return AM.wave_table;
    default: return nullptr;
    }
}

// The entries follow the header, which takes the room of one entry, hence the step of 1 before the
// index. Callers rely on null for an unknown type, an absent table and an index out of range.
NasArcEntry* nas_arc_entry(s32 type, s32 index) {
    if (index < 0 || index >= entry_count(type)) return nullptr;
    return reinterpret_cast<NasArcEntry*>(__Get_ArcHeader(type)) + 1 + index;
}

// Turns section-relative addresses into absolute ones. Entries of size 0 are left alone because
// their address field holds the index of another entry, and adding the base would break the link.
// The base is added on each call, so a table may pass through here with a nonzero base only once.
void Nas_BankHeaderInit(NasArcHeader* table, u64 base, u16 unit) {
    if (!table) return;
    table->unit = unit;
    table->base = base;
    NasArcEntry* e = reinterpret_cast<NasArcEntry*>(table) + 1;
    for (s32 i = 0; i < table->count; i++)
        if (e[i].size != 0 && e[i].medium == 2) e[i].address += base;
}

// Unpacks two 16-bit fields, high byte first: counts of 0x1503 give 21 instruments and 3 drums.
// The bank number is used as given, without following an alias.
void __SetVlute(s32 bank) {
    const NasArcEntry* e = nas_arc_entry(1, bank);
    if (!e || !AM.bank_info) return;
    NasBankInfo& info = AM.bank_info[bank];
    info.instruments = static_cast<u8>(e->counts >> 8);
    info.drums = static_cast<u8>(e->counts);
    info.wave1 = static_cast<u8>(e->wave_banks >> 8);
    info.wave2 = static_cast<u8>(e->wave_banks);
    info.se_count = e->se_count;
}

// An entry of size 0 is an alias whose address is the index of the entry that holds the data. One
// step is enough, as nas_toc_check accepts only aliases that point straight at an entry with data.
// An unknown index comes back unchanged, so callers still have to check the range.
s32 __Link_BankNum(s32 type, s32 index) {
    const NasArcEntry* e = nas_arc_entry(type, index);
    if (!e || e->size != 0) return index;
    return static_cast<s32>(e->address);
}

// Marks the entries that __Load_Bank and __Load_Wave must refuse. It expects absolute addresses,
// so Nas_BankHeaderInit has to run first. The result tells only whether the sequence table has
// entries; bad entries are counted and reported but do not make it 0.
s32 nas_toc_check(u64 rom_size) {
    std::memset(missing, 0, sizeof missing);
    s32 bad = 0;
    for (s32 type = 0; type < 3; type++) {
        const NasArcHeader* h = __Get_ArcHeader(type);
        if (!h) continue;
        const s32 n = entry_count(type);
        for (s32 i = 0; i < n; i++) {
            const NasArcEntry* e = nas_arc_entry(type, i);
            s32 broken = 0;
            if (e->size == 0) {
                // An alias must stand for an entry that holds data.
                const NasArcEntry* target = e->address < static_cast<u64>(n)
                                                ? nas_arc_entry(type, static_cast<s32>(e->address))
                                                : nullptr;
                broken = !target || target->size == 0;
            } else if (e->medium == 2 || e->medium == 3) {
                // Comparing the size with the room left avoids a sum that could wrap, and the
                // first test keeps the subtraction from going below zero. With a ROM of 1000
                // bytes, address 900 and size 200, the room is 100 and the entry is broken.
                broken = e->address > rom_size || e->size > rom_size - e->address;
            }
            if (broken) {
                missing[type][i] = 1;
                bad++;
            }
        }
    }
    // An alias of a bad entry is bad too.
    for (s32 type = 0; type < 3; type++)
        for (s32 i = 0; i < entry_count(type); i++) {
            const NasArcEntry* e = nas_arc_entry(type, i);
            // The address is a safe subscript here: an alias not yet marked passed the first pass,
            // so its target index is below the entry count.
            if (e->size == 0 && !missing[type][i] && missing[type][e->address]) missing[type][i] = 1;
        }
    if (bad) OSReport("[AUDIOROM] %d table entries do not fit the audio ROM and stay missing\n", bad);
    return AM.seq_table && AM.seq_table->count > 0;
}

// The map starts with one 16-bit offset per sequence, high byte first. Sequence 3 reads bytes 6
// and 7; the values 0x01 and 0x20 give offset 288.
s32 Nas_MapHeaderReadIndex(s32 seq) {
    if (!AM.map || seq < 0 || 2 * seq + 1 >= NAS_MAP_BYTES) return 0;
    return AM.map[2 * seq] << 8 | AM.map[2 * seq + 1];
}

u8 Nas_MapHeaderReadByte(s32 offset) {
    if (!AM.map || offset < 0 || offset >= NAS_MAP_BYTES) return 0;
    return AM.map[offset];
}

// At the sequence's offset lies a count byte, followed by that many bank numbers. The list points
// into the map itself and must not be freed. A list that would run past the map's end is refused
// whole, with count 0 and a null list.
s32 nas_seq_banks(s32 seq, const u8** list) {
    *list = nullptr;
    if (!AM.map || seq < 0 || seq >= AM.seq_count) return 0;
    const s32 offset = Nas_MapHeaderReadIndex(seq);
    const s32 count = Nas_MapHeaderReadByte(offset);
    if (offset + 1 + count > NAS_MAP_BYTES) return 0;
    *list = AM.map + offset + 1;
    return count;
}

// ---------------------------------------------------------------- load states

s32 Nas_CheckIDseq(s32 index) {
    // The number 255 counts as loaded, and write_state ignores it.
    if (index == 255) return 1;
    if (index < 0 || index >= NAS_SEQ_IDS) return 0;
    // States above 1 count as loaded. An alias may have no state of its own, since __Load_Bank
    // records the state under the linked number, so that one is tested next.
    if (AM.seq_state[index] > 1) return 1;
    const s32 r = __Link_BankNum(0, index);
    return r >= 0 && r < NAS_SEQ_IDS && AM.seq_state[r] > 1;
}

s32 Nas_CheckIDbank(s32 index) {
    if (index == 255) return 1;
    if (index < 0 || index >= NAS_BANK_IDS) return 0;
    if (AM.bank_state[index] > 1) return 1;
    const s32 r = __Link_BankNum(1, index);
    return r >= 0 && r < NAS_BANK_IDS && AM.bank_state[r] > 1;
}

// State 5 is final as far as this function goes. __Load_Bank gives it to data placed by EmemAlloc,
// and its later cache hits, which write 2, must not lower it.
static void write_state(u8* table, s32 limit, s32 index, s32 state) {
    if (index == 255 || index < 0 || index >= limit) return;
    if (table[index] != 5) table[index] = static_cast<u8>(state);
}
void Nas_WriteIDseq(s32 index, s32 state) { write_state(AM.seq_state, NAS_SEQ_IDS, index, state); }
void Nas_WriteIDbank(s32 index, s32 state) { write_state(AM.bank_state, NAS_BANK_IDS, index, state); }
void Nas_WriteIDwaveOnly(s32 index, s32 state) { write_state(AM.wave_state, NAS_WAVE_IDS, index, state); }
void Nas_WriteIDwave(s32 index, s32 state) {
    Nas_WriteIDwaveOnly(index, state);
    // The test reads the table and not the argument, because write_state may have kept a 5 in
    // place of the requested state.
    if (index >= 0 && index < NAS_WAVE_IDS && (AM.wave_state[index] == 5 || AM.wave_state[index] == 2))
        EntryWave(index);
}

// ---------------------------------------------------------------- copies

s32 Nas_StartDma(s32, s32, s32, u64 rom_offset, void* destination, u32 size, ZOSMesgQueue* queue, s32 medium) {
    // Media other than 2 and 3 return before the message is sent, so nothing arrives in the queue
    // for them.
    if (medium != 2 && medium != 3) return 0;
    const u64 source = static_cast<u64>(GetVesmoRomTop()) + rom_offset;
    u8* dest = static_cast<u8*>(destination);
    // The ARAM copy moves whole 32-byte blocks; the last block goes through a
    // bounce buffer so that nothing past the destination is written.
    const u32 whole = size & ~31u;
    // ARAM addresses are passed as 32 bits, so a range ending above that is not copied. For a size
    // of 100, 96 bytes go directly and the last 4 come from a 32-byte read into the bounce buffer.
    if (source + size <= 0xFFFFFFFFull) {
        if (whole) ARStartDMA(1, reinterpret_cast<uintptr_t>(dest), static_cast<u32>(source), whole);
        if (size > whole) {
            alignas(32) u8 bounce[32] = {};
            ARStartDMA(1, reinterpret_cast<uintptr_t>(bounce), static_cast<u32>(source + whole), 32);
            std::memcpy(dest + whole, bounce, size - whole);
        }
    }
    // The message is sent whether or not the range test let the copy run, so it marks the end of
    // the request and not its success.
    if (queue) Z_osSendMesg(queue, 0, Z_OS_MESG_NOBLOCK);
    return 0;
}

// Copies in pieces of 1024 bytes, a multiple of 32, so only the last piece can need the bounce
// buffer. Misaligned addresses are reported, but the copy still goes ahead.
void Nas_FastCopy(u64 source, u8* destination, u32 size, s32 medium) {
    if (medium == 1 || !destination) return;
    if (source & 31) OSReport("DMA Warning: SrcAddr %d is not align32\n", static_cast<s32>(source));
    if (reinterpret_cast<uintptr_t>(destination) & 31)
        OSReport("DMA Warning: DestAdd %d is not align32\n", static_cast<s32>(reinterpret_cast<uintptr_t>(destination)));
    u64 message = 0;
    while (size > 0) {
        const u32 piece = size < 1024 ? size : 1024;
        Nas_StartDma(0, 0, 0, source, destination, piece, &AM.copy_queue, medium);
        // Takes back the message posted for this piece, so that they do not pile up in the queue
        // during a long copy.
        Z_osRecvMesg(&AM.copy_queue, &message, Z_OS_MESG_NOBLOCK);
        source += piece;
        destination += piece;
        size -= piece;
    }
}

// ---------------------------------------------------------------- foreground loads

void* __Check_Cache(s32 type, s32 index) {
    void* found = EmemOnCheck(type, index);
    return found ? found : Nas_SzCacheCheck(type, 2, index);
}

// Returns the data for an entry, loading it if it is not cached. Medium and policy come from the
// entry asked for, while address, size, cache key and state belong to the entry it links to.
// `fresh` becomes 1 only when new memory was filled, and it is left untouched when the load fails,
// so callers set it beforehand.
void* __Load_Bank(s32 type, s32 index, s32* fresh) {
    const NasArcEntry* asked = nas_arc_entry(type, index);
    const s32 r = __Link_BankNum(type, index);
    const NasArcEntry* e = nas_arc_entry(type, r);
    if (!asked || !e || missing[type][index] || missing[type][r] || r >= limit_of(type)) return nullptr;
    void* data = __Check_Cache(type, r);
    s32 state = 2;
    if (data) {
        if (fresh) *fresh = 0;
    } else {
        // Memory is taken in whole 32-byte blocks, while `copy` keeps the exact length: 100 bytes
        // reserve 128 and copy 100.
        u32 size = (e->size + 31u) & ~31u;
        u64 source = e->address;
        u32 copy = e->size;
        if (asked->medium == 5) {
            if (!source) return nullptr;
            if (type == 1) {
                // A bank in main memory starts with its counts.
                if (copy < 24) return nullptr;
                const u8* prefix = reinterpret_cast<const u8*>(static_cast<uintptr_t>(source));
                if (AM.bank_info) {
                    AM.bank_info[r].instruments = prefix[1];
                    AM.bank_info[r].drums = prefix[3];
                    AM.bank_info[r].se_count = static_cast<u16>(prefix[4] << 8 | prefix[5]);
                }
                // The 24-byte prefix is not part of the loaded bank. A source of 104 bytes leaves
                // 80 to copy and reserves 96.
                source += 24;
                copy -= 24;
                size = (copy + 31u) & ~31u;
            }
        }
        // Policy 0 uses EmemAlloc; the others choose the last-but-one argument of Nas_SzHeapAlloc.
        // An unknown policy loads nothing.
        switch (asked->policy) {
        case 0: data = EmemAlloc(type, r, size); break;
        case 1: data = Nas_SzHeapAlloc(type, size, 1, r); break;
        case 2: data = Nas_SzHeapAlloc(type, size, 0, r); break;
        case 3:
        case 4: data = Nas_SzHeapAlloc(type, size, 2, r); break;
        default: data = nullptr; break;
        }
        if (!data) return nullptr;
        if (fresh) *fresh = 1;
        if (asked->medium == 5)
            std::memcpy(data, reinterpret_cast<const void*>(static_cast<uintptr_t>(source)), copy);
        else if (asked->medium != 1)
            Nas_FastCopy(source, static_cast<u8*>(data), copy, asked->medium);
        state = asked->policy == 0 ? 5 : 2;
        // Runs only after new data has been written to this memory; a cache hit leaves the bytes
        // as they were.
        if (type == 0) pc_forget_envdat_seq_range(static_cast<u8*>(data), size);
    }
    if (type == 0) Nas_WriteIDseq(r, state);
    else if (type == 1) Nas_WriteIDbank(r, state);
    else Nas_WriteIDwave(r, state);
    return data;
}

// The returned value has two meanings, told apart by `medium`. With 0 it is a pointer to a copy in
// memory; otherwise it is the entry's address on that medium and must not be read through
// directly. On a null return `medium` is not written.
u8* __Load_Wave(s32 wave, s32* medium, s32 check_only) {
    const NasArcEntry* asked = nas_arc_entry(2, wave);
    const s32 r = __Link_BankNum(2, wave);
    const NasArcEntry* e = nas_arc_entry(2, r);
    if (!asked || !e || missing[2][wave] || missing[2][r]) return nullptr;
    void* found = __Check_Cache(2, r);
    if (found) {
        if (AM.wave_state[r] != 1) Nas_WriteIDwaveOnly(r, 2);
        *medium = 0;
        return static_cast<u8*>(found);
    }
    // Policy 4 waves are not loaded here, and neither is anything in a check-only call. If the
    // load fails, control falls through and the wave is used from its own medium.
    if (asked->policy != 4 && !check_only) {
        void* data = __Load_Bank(2, wave, nullptr);
        if (data) {
            *medium = 0;
            return static_cast<u8*>(data);
        }
    }
    *medium = asked->medium;
    return reinterpret_cast<u8*>(static_cast<uintptr_t>(e->address));
}

u8* __Load_Wave_Check(s32 wave, s32* medium) { return __Load_Wave(wave, medium, 1); }

void* __Load_Ctrl(s32 bank) {
    const s32 r = __Link_BankNum(1, bank);
    if (r < 0 || r >= NAS_BANK_IDS || !AM.bank_info || !nas_arc_entry(1, r)) return nullptr;
    // State 1 is refused here and in __Load_Seq, so a bank in that state is neither looked up nor
    // loaded a second time.
    if (AM.bank_state[r] == 1) return nullptr;
    NasWaveCtx ctx{};
    ctx.wave1 = AM.bank_info[r].wave1;
    ctx.wave2 = AM.bank_info[r].wave2;
    // The wave banks are resolved before the bank, because Nas_BankOfsToAddr needs their addresses
    // and media to convert it. A wave number of 255 means there is none, and its fields stay zero.
    if (ctx.wave1 != 255) ctx.data1 = __Load_Wave(ctx.wave1, &ctx.medium1, 0);
    if (ctx.wave2 != 255) ctx.data2 = __Load_Wave(ctx.wave2, &ctx.medium2, 0);
    s32 fresh = 0;
    void* data = __Load_Bank(1, bank, &fresh);
    if (!data) return nullptr;
    // Only a fresh copy is converted. A cached bank has already been through this, and its offsets
    // must not be converted twice.
    if (fresh) Nas_BankOfsToAddr(r, static_cast<u8*>(data), &ctx, 0);
    return data;
}

void* __Load_Seq(s32 seq) {
    const s32 r = __Link_BankNum(0, seq);
    if (r < 0 || r >= NAS_SEQ_IDS || AM.seq_state[r] == 1) return nullptr;
    return __Load_Bank(0, seq, nullptr);
}

// Returns the data of the last bank in the list, so a null result says nothing about the earlier
// ones. `last_bank` holds the number as listed, without following an alias, or 255 for an empty
// list.
void* Nas_PreLoadBank(s32 seq, s32* last_bank) {
    const u8* list = nullptr;
    const s32 count = nas_seq_banks(seq, &list);
    void* data = nullptr;
    *last_bank = 255;
    for (s32 i = 0; i < count; i++) {
        data = __Load_Ctrl(list[i]);
        *last_bank = list[i];
    }
    return data;
}

void Nas_PreLoadSeq(s32 seq, s32 flags, s32 value, ZOSMesgQueue* queue) {
    if (flags & 2) {
        s32 last = 0;
        Nas_PreLoadBank(seq, &last);
    }
    if (flags & 1) __Load_Seq(seq);
    // The value travels in the top byte of the message: 5 is sent as 0x05000000. It follows the
    // loads and is sent whatever their outcome; a value of 0 sends nothing.
    if (value != 0 && queue) Z_osSendMesg(queue, static_cast<u64>(static_cast<u32>(value) << 24), Z_OS_MESG_NOBLOCK);
}

// Drops the cache's claim on a bank by setting its id to -1, then stops the channels that use it.
// The ids are those of linked entries, so an alias has to be resolved before the call.
void __Kill_Bank(s32 bank) {
    NasSzCache& c = AM.cache[1];
    if (c.slot[0].id == bank) c.slot[0].id = -1;
    else if (c.slot[1].id == bank) c.slot[1].id = -1;
    for (u32 i = 0; i < c.stay_count; i++)
        if (c.stay[i].id == bank) c.stay[i].id = -1;
    Nas_ForceStopChannel(bank);
}

void Nas_FlushBank(s32 seq) {
    const u8* list = nullptr;
    const s32 count = nas_seq_banks(seq, &list);
    for (s32 i = 0; i < count; i++) {
        const s32 r = __Link_BankNum(1, list[i]);
        // Banks found by EmemOnCheck stay loaded and keep their state; only those in the other
        // cache are dropped.
        if (EmemOnCheck(1, r)) continue;
        __Kill_Bank(r);
        Nas_WriteIDbank(r, 0);
    }
}

// Sets where an entry of medium 5 finds its data: `which` 0 sets the address and 1 the size. Both
// are needed before a load, since a size of 0 makes __Link_BankNum read the address as an index.
void Nas_SetExtPointer(s32 type, s32 index, s32 which, s32 value) {
    NasArcEntry* e = nas_arc_entry(type, index);
    if (!e || e->medium != 5) return;
    if (which == 0) e->address = static_cast<u64>(static_cast<u32>(value));
    else if (which == 1) e->size = static_cast<u32>(value);
}

// The group is released before anything loads, so a failed start returns 0 with the group silent
// and not still playing its former sequence.
s32 __Nas_StartSeq(s32 group, s32 seq) {
    if (group < 0 || group >= NAS_GROUPS || !AG.groups_p[group]) return 0;
    group_* g = AG.groups_p[group];
    Nas_ReleaseGroup(g);
    const u8* list = nullptr;
    const s32 count = nas_seq_banks(seq, &list);
    for (s32 i = 0; i < count; i++) __Load_Ctrl(list[i]);
    u8* data = static_cast<u8*>(__Load_Seq(seq));
    if (!data) return 0;
    Nas_InitMySeq(g);
    g->seq_no = static_cast<u16>(seq);
    // The last bank in the list becomes the group's bank, stored under its linked number, whereas
    // seq_no keeps the number asked for.
    g->bank = count == 0 ? 255 : static_cast<u8>(__Link_BankNum(1, list[count - 1]));
    g->seq_base = g->seq_cursor = data;
    g->reader_depth = 0;
    g->wait = 0;
    // Sets bit 1 and clears bit 2, leaving the others, such as the muted bit 4, as they are: flags
    // of 6 become 5.
    g->flags = static_cast<u8>((g->flags | 1) & ~2);
    g->number = static_cast<u8>(group);
    return 1;
}

void Nas_StartMySeq(s32 group, s32 seq, s32) {
    // Clears a skip count that an earlier Nas_StartSeq_Skip may have left in the group.
    if (group >= 0 && group < NAS_GROUPS && AG.groups_p[group]) AG.groups_p[group]->skip_ticks = 0;
    __Nas_StartSeq(group, seq);
}

void Nas_StartSeq_Skip(s32 group, s32 seq, s32 ticks) {
    if (group >= 0 && group < NAS_GROUPS && AG.groups_p[group]) AG.groups_p[group]->skip_ticks = static_cast<u16>(ticks);
    __Nas_StartSeq(group, seq);
}

// ---------------------------------------------------------------- the table of contents at start

void nas_install_tables(NasArcHeader* seq, NasArcHeader* bank, NasArcHeader* wave, NasArcHeader* data, u8* map,
                        u64 rom_size) {
    // The table pointers must be in place before nas_toc_check, which finds the tables through AM.
    // The counts are cut before any entry is touched, so the later loops stay inside the arrays.
    AM.seq_table = seq;
    AM.bank_table = bank;
    AM.wave_table = wave;
    AM.data_table = data;
    AM.map = map;
    const u16 caps[4] = {NAS_SEQ_ENTRIES, NAS_BANK_ENTRIES, NAS_WAVE_ENTRIES, NAS_DATA_ENTRIES};
    NasArcHeader* heads[4] = {seq, bank, wave, data};
    for (s32 i = 0; i < 4; i++)
        if (heads[i]->count > caps[i]) {
            OSReport("[AUDIOROM] table %d holds %d entries, more than %d: cut\n", i, heads[i]->count, caps[i]);
            heads[i]->count = caps[i];
        }
    AM.seq_count = seq->count;
    u64 base[3] = {0, 0, 0};
    const NasArcEntry* sec = reinterpret_cast<const NasArcEntry*>(data) + 1;
    // The data table's first three entries give the section bases, in the order sequences, banks,
    // waves.
    for (s32 i = 0; i < data->count; i++) base[i] = sec[i].address;
    Nas_BankHeaderInit(seq, base[0], 0);
    Nas_BankHeaderInit(bank, base[1], 0);
    Nas_BankHeaderInit(wave, base[2], 0);
    AM.toc_valid = nas_toc_check(rom_size);
    if (!AM.toc_valid) {
        // With a count of 0, nas_seq_banks returns no banks for any sequence.
        AM.seq_count = 0;
        OSReport("[AUDIOROM] no table of contents: the sequence engine stays silent\n");
    }
}

// The compiled-in tables are made absolute once per run (a restart of the
// sound library finds them done).
void nas_install_toc(u64 rom_size) {
    static s32 rebased = 0;
    NasArcHeader* heads[4] = {&AudioseqHeaderStart.head, &AudiobankHeaderStart.head, &AudiowaveHeaderStart.head,
                              &AudiodataHeaderStart.head};
    if (!rebased) {
        rebased = 1;
        nas_install_tables(heads[0], heads[1], heads[2], heads[3], AudiomapHeaderStart, rom_size);
        return;
    }
    // On a restart the addresses are already absolute, so only the pointers, the sequence count
    // and the marks of bad entries are set up again.
    AM.seq_table = heads[0];
    AM.bank_table = heads[1];
    AM.wave_table = heads[2];
    AM.data_table = heads[3];
    AM.map = AudiomapHeaderStart;
    AM.seq_count = heads[0]->count;
    AM.toc_valid = nas_toc_check(rom_size);
    if (!AM.toc_valid) AM.seq_count = 0;
}
