// Native records for the big-endian banks of the audio ROM. Each bank gets an
// arena of host-order instrument, drum, sound and sample records with real
// pointers; loops, codebooks and envelopes are byte-swapped in place once,
// tracked by address. Every offset is checked against the bank image and
// every sample against its wave bank: a record that does not fit is absent.
#include "zaudio/nas_engine.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Ties a record in a bank image to its native copy. The address together with kind is the key, and
// pass tells in which conversion the copy was last filled.
struct MapPair {
    const u8* image_record;
    void* native;
    u32 pass;
    s32 kind;  // one image address may be read as more than one kind of record
};

enum { KIND_WAVE, KIND_DRUM, KIND_INSTRUMENT };

// Owns what was converted from one bank: blocks lists the allocations so that they can be freed
// together, and map finds the native copy of an image record.
struct Arena {
    const u8* image;
    MapPair* map;
    s32 map_count;
    s32 map_capacity;
    void** blocks;
    s32 block_count;
    s32 block_capacity;
};

// A growable list of addresses already swapped.
struct Visited {
    const void** items;
    s32 count;
    s32 capacity;
};

Arena* pc_bank64 = nullptr;
s32 pc_bank64_count = 0;
Visited loops, books, bank_envs, seq_envs;
u32 pass_number = 0;

// Bounds of the current conversion.
const u8* cur_image = nullptr;
u32 cur_size = 0;
s32 cur_fresh = 1;
s32 out_of_memory = 0;
u64 wave_size[2] = {0, 0};

u32 rd32(const u8* p) { return static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void swap16(u8* p) { std::swap(p[0], p[1]); }
void swap32(u8* p) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

// Makes room for one more item. Capacity goes 0, 64, 128 and so on; when realloc fails, the old
// array and its capacity stay valid and the caller gets 0.
template <typename T>
s32 grow(T** items, s32* capacity, s32 count) {
    if (count < *capacity) return 1;
    const s32 next = *capacity ? *capacity * 2 : 64;
    T* bigger = static_cast<T*>(std::realloc(*items, static_cast<size_t>(next) * sizeof(T)));
    if (!bigger) return 0;
    *items = bigger;
    *capacity = next;
    return 1;
}

s32 contains(const Visited* v, const void* address) {
    for (s32 i = 0; i < v->count; i++)
        if (v->items[i] == address) return 1;
    return 0;
}
u32 host32(const u8* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

// 1 when the address was swapped already; else remembers it.
s32 seen(Visited* v, const void* address) {
    for (s32 i = 0; i < v->count; i++)
        if (v->items[i] == address) return 1;
    if (grow(&v->items, &v->capacity, v->count)) v->items[v->count++] = address;
    return 0;
}

// Whether [offset, offset + length) lies in the image being converted.
s32 fits(u32 offset, u64 length) { return offset <= cur_size && length <= cur_size - offset; }

// Blocks come zeroed, so table entries that are not filled read as null. A failure also sets
// out_of_memory, which makes nas_bank_convert discard its tables.
void* arena_alloc(Arena* a, size_t size) {
    if (!grow(&a->blocks, &a->block_capacity, a->block_count)) {
        out_of_memory = 1;
        return nullptr;
    }
    void* block = std::calloc(1, size);
    if (!block) {
        out_of_memory = 1;
        return nullptr;
    }
    a->blocks[a->block_count++] = block;
    return block;
}

MapPair* arena_find(Arena* a, const u8* record, s32 kind) {
    for (s32 i = 0; i < a->map_count; i++)
        if (a->map[i].image_record == record && a->map[i].kind == kind) return &a->map[i];
    return nullptr;
}

void arena_add(Arena* a, const u8* record, void* native, s32 kind) {
    if (MapPair* p = arena_find(a, record, kind)) {
        p->native = native;
        p->pass = pass_number;
        return;
    }
    if (!grow(&a->map, &a->map_capacity, a->map_count)) {
        out_of_memory = 1;
        return;
    }
    a->map[a->map_count++] = {record, native, pass_number, kind};
}

// Frees the records but keeps the two lists' memory for the next image. Native pointers handed out
// earlier are invalid after this.
void arena_empty(Arena* a) {
    for (s32 i = 0; i < a->block_count; i++) std::free(a->blocks[i]);
    a->block_count = 0;
    a->map_count = 0;
}

// An envelope inside the image: its points must fit whole.
NasEnvPoint* envelope_at(u32 offset) {
    if (offset == 0 || (offset & 1) || !fits(offset, 4)) return nullptr;
    NasEnvPoint* env = reinterpret_cast<NasEnvPoint*>(const_cast<u8*>(cur_image) + offset);
    // Swap only as far as the image goes.
    u8* p = reinterpret_cast<u8*>(env);
    if (!seen(&bank_envs, env)) {
        for (s32 n = 0; n < 65 && fits(static_cast<u32>(p - cur_image), 4); n++, p += 4) {
            swap16(p);
            swap16(p + 2);
            s16 first;
            std::memcpy(&first, p, 2);
            // The test comes after the swap, so the ending point is in host order too. Without an
            // ending value the loop stops after 65 points.
            if (first == 0 || first == -1 || first == -2 || first == -3) break;
        }
    }
    return env;
}

// Checks a 16-byte sample record before it swaps or marks anything, then fills the native copy.
// Null means the sample is absent. The image record stays big-endian apart from one mark bit, so
// its offsets can be read again in a later pass.
NasWaveInfo* wave_at(Arena* a, u32 offset, NasWaveCtx* ctx) {
    if (offset == 0 || (offset & 3) || !fits(offset, 16)) return nullptr;
    u8* record = const_cast<u8*>(cur_image) + offset;
    const u32 word = rd32(record);
    MapPair* known = arena_find(a, record, KIND_WAVE);
    // A copy is reused when this pass already filled it, or when the image is not fresh and bit 25
    // shows it was converted. With a fresh image, an older copy is refilled from the new bytes.
    if (known && (known->pass == pass_number || (!cur_fresh && (word & (1u << 25)))))
        return static_cast<NasWaveInfo*>(known->native);
    const u32 data_offset = rd32(record + 4);
    const u32 loop_offset = rd32(record + 8);
    const u32 book_offset = rd32(record + 12);
    // A sample without data keeps its offsets but no loop or codebook: they
    // would point nowhere.
    NasWaveInfo info{word, reinterpret_cast<u8*>(static_cast<uintptr_t>(data_offset)), nullptr, nullptr};
    if (nas_wave_size(word) != 0) {
        // The loop record (with its state values when it counts) and the
        // codebook must lie in the image, aligned; the data in its wave bank.
        if ((loop_offset & 3) || !fits(loop_offset, 16)) return nullptr;
        if ((book_offset & 3) || !fits(book_offset, 8)) return nullptr;
        u8* loop = record - offset + loop_offset;
        u8* book = record - offset + book_offset;
        // Another sample may have swapped this loop or codebook already. Reading it in the wrong
        // order would turn a count of 1 into 0x01000000.
        const s32 loop_done = contains(&loops, loop);
        const s32 book_done = contains(&books, book);
        const u32 count = loop_done ? host32(loop + 8) : rd32(loop + 8);
        const u32 order = book_done ? host32(book) : rd32(book);
        const u32 predictors = book_done ? host32(book + 4) : rd32(book + 4);
        if (count != 0 && !fits(loop_offset, 48)) return nullptr;
        // Order 2 with 4 predictors needs 8 + 2 * 4 * 16 = 136 bytes. The cap of 16 on both
        // matches the one in pc_swap_adpcmbook.
        if (order > 16 || predictors > 16 || !fits(book_offset, 8 + static_cast<u64>(order) * predictors * 16))
            return nullptr;
        const u32 medium = nas_wave_medium(word);
        // Only media 0 and 1 name one of the context's wave banks. With other media the data
        // offset and the medium bits stay as they were read.
        if (medium <= 1) {
            const u64 bank_size = wave_size[medium];
            // Comparing with the space left avoids a sum that could wrap. In a bank of 1000 bytes,
            // offset 900 allows a size up to 100.
            if (data_offset > bank_size || nas_wave_size(word) > bank_size - data_offset) return nullptr;
            u8* base = medium == 0 ? ctx->data1 : ctx->data2;
            const s32 where = (medium == 0 ? ctx->medium1 : ctx->medium2) & 3;
            if (!base && where == 0) return nullptr;
            info.data = base + data_offset;
            // The sample's own medium only picked the wave bank; bits 26 and 27 now take the
            // medium given by the context, so 2 becomes 0x08000000.
            info.word = (info.word & ~(3u << 26)) | static_cast<u32>(where) << 26;
        }
        // Swapping waits until the checks have passed, so a rejected sample leaves its loop and
        // codebook untouched.
        pc_swap_adpcmloop(loop);
        pc_swap_adpcmbook(book);
        info.loop = loop;
        info.book = book;
        info.word |= 1u << 24;
    }
    NasWaveInfo* native = known && known->native ? static_cast<NasWaveInfo*>(known->native)
                                                 : static_cast<NasWaveInfo*>(arena_alloc(a, sizeof(NasWaveInfo)));
    if (!native) return nullptr;
    *native = info;
    // Bit 25 of info.word is the value read before the mark below is set. A sample with both bits
    // and a medium other than 0 is listed for nas_place_listed_samples, up to 128 of them.
    if ((info.word & (3u << 24)) == (3u << 24) && nas_wave_medium(info.word) != 0 && AM.reload_count < 128)
        AM.reload[AM.reload_count++] = native;
    record[0] |= 0x02;  // bit 25 of the big-endian word: converted
    arena_add(a, record, native, KIND_WAVE);
    return native;
}

// A reference is 8 bytes: a record offset, then the tuning as float bits. The tuning is set even
// when the sample is absent, so users must test wave.
void wave_ref(Arena* a, NasWaveRef* out, const u8* ref, NasWaveCtx* ctx) {
    out->wave = wave_at(a, rd32(ref), ctx);
    out->tuning = pc_bank64_f32(rd32(ref + 4));
}

// Wave bank 255 means none. Size 0 makes wave_at reject every sample with data that would lie in
// that bank.
u64 wave_bank_size(s32 wave) {
    if (wave == 255) return 0;
    const NasArcEntry* e = nas_arc_entry(2, __Link_BankNum(2, wave));
    return e ? e->size : 0;
}

}  // namespace

f32 pc_bank64_f32(u32 bits) {
    f32 f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// ---------------------------------------------------------------- swaps

void pc_swap_envdat_entries(NasEnvPoint* env) {
    // No record is kept of what was swapped, so a second call on the same points would undo the
    // first; the two wrappers below guard against that. No image bounds are known here, so the
    // memory must hold an ending point or 65 points.
    u8* p = reinterpret_cast<u8*>(env);
    for (s32 n = 0; n < 65; n++, p += 4) {
        swap16(p);
        swap16(p + 2);
        s16 first;
        std::memcpy(&first, p, 2);
        if (first == 0 || first == -1 || first == -2 || first == -3) break;
    }
}
void pc_swap_envdat(NasEnvPoint* env) {
    if (env && !seen(&bank_envs, env)) pc_swap_envdat_entries(env);
}
void pc_swap_envdat_seq(NasEnvPoint* env) {
    if (env && !seen(&seq_envs, env)) pc_swap_envdat_entries(env);
}
void pc_swap_adpcmloop(void* loop) {
    if (!loop || seen(&loops, loop)) return;
    u8* p = static_cast<u8*>(loop);
    for (s32 i = 0; i < 4; i++) swap32(p + 4 * i);
    s32 count;
    std::memcpy(&count, p + 8, 4);
    if (count != 0)
        for (s32 i = 0; i < 16; i++) swap16(p + 16 + 2 * i);
}
void pc_swap_adpcmbook(void* book) {
    if (!book || seen(&books, book)) return;
    u8* p = static_cast<u8*>(book);
    swap32(p);
    swap32(p + 4);
    s32 order, count;
    std::memcpy(&order, p, 4);
    std::memcpy(&count, p + 4, 4);
    if (order < 0 || count < 0 || order > 16 || count > 16) return;
    for (s32 i = 0; i < order * count * 8; i++) swap16(p + 8 + 2 * i);
}

// The lists hold addresses, not contents. When new bytes are loaded at an old address, the address
// must be forgotten or the new data would stay big-endian.
void pc_reset_envdat_bank_visited(void) {
    bank_envs.count = 0;
    books.count = 0;
    loops.count = 0;
}
void pc_reset_envdat_seq_visited(void) { seq_envs.count = 0; }
void pc_reset_envdat_visited_all(void) {
    pc_reset_envdat_bank_visited();
    pc_reset_envdat_seq_visited();
}

// Drops the addresses in [start, start + size) and closes the gaps in place. __Load_Bank_BG calls
// it for the memory that a new sequence will fill.
void pc_forget_envdat_seq_range(const u8* start, u64 size) {
    s32 kept = 0;
    for (s32 i = 0; i < seq_envs.count; i++) {
        const u8* a = static_cast<const u8*>(seq_envs.items[i]);
        if (a >= start && static_cast<u64>(a - start) < size) continue;
        seq_envs.items[kept++] = seq_envs.items[i];
    }
    seq_envs.count = kept;
}

// ---------------------------------------------------------------- conversion

s32 nas_bank_convert(s32 bank, u8* image, u32 size, NasWaveCtx* ctx, s32 fresh) {
    // Returns 1 with the tables in bank_info set, or 0. The counts in bank_info must be there
    // beforehand, since the tables are sized and walked by them.
    if (bank < 0 || bank >= NAS_BANK_IDS || !AM.bank_info || !image) return 0;
    NasBankInfo& info = AM.bank_info[bank];
    if (bank >= pc_bank64_count) {
        Arena* bigger = static_cast<Arena*>(std::realloc(pc_bank64, static_cast<size_t>(bank + 1) * sizeof(Arena)));
        if (!bigger) return 0;
        std::memset(bigger + pc_bank64_count, 0, static_cast<size_t>(bank + 1 - pc_bank64_count) * sizeof(Arena));
        pc_bank64 = bigger;
        pc_bank64_count = bank + 1;
    }
    Arena* a = &pc_bank64[bank];
    // Map keys are addresses in the old image, so they mean nothing in another one. At the same
    // address the native records are kept and reused.
    if (a->image != image) {
        arena_empty(a);
        a->image = image;
    }
    pc_reset_envdat_bank_visited();
    pass_number++;
    cur_image = image;
    cur_size = size;
    cur_fresh = fresh;
    out_of_memory = 0;
    wave_size[0] = ctx ? wave_bank_size(ctx->wave1) : 0;
    wave_size[1] = ctx ? wave_bank_size(ctx->wave2) : 0;
    NasWaveCtx none{255, 255, nullptr, nullptr, 0, 0};
    if (!ctx) ctx = &none;

    // Cleared first, so that an early return or a table that does not fit leaves null instead of
    // pointers from an earlier conversion.
    info.drum_table = nullptr;
    info.se_table = nullptr;
    info.instrument_table = nullptr;
    if (size < 8) return 0;
    const u32 drum_offset = rd32(image);
    const u32 se_offset = rd32(image + 4);

    if (drum_offset && info.drums && fits(drum_offset, 4ull * info.drums)) {
        NasDrum** table = static_cast<NasDrum**>(arena_alloc(a, sizeof(NasDrum*) * info.drums));
        for (s32 i = 0; table && i < info.drums; i++) {
            const u32 off = rd32(image + drum_offset + 4 * i);
            if (off == 0 || !fits(off, 16)) continue;
            u8* rec = image + off;
            MapPair* known = arena_find(a, rec, KIND_DRUM);
            // Byte 2 of the record is the converted mark. If it is 0 on a known record, the same
            // native drum is filled again, so its address does not change.
            NasDrum* d = known && rec[2] ? static_cast<NasDrum*>(known->native) : nullptr;
            if (!d) {
                d = known ? static_cast<NasDrum*>(known->native)
                          : static_cast<NasDrum*>(arena_alloc(a, sizeof(NasDrum)));
                if (!d) break;
                d->release_rate = rec[0];
                d->pan = rec[1];
                d->loaded = 1;
                wave_ref(a, &d->wave, rec + 4, ctx);
                d->envelope = envelope_at(rd32(rec + 12));
                rec[2] = 1;
                arena_add(a, rec, d, KIND_DRUM);
            }
            table[i] = d;
        }
        info.drum_table = table;
    }
    // Sounds are stored by value, 8 bytes each in the image, so they have no map entries of their
    // own.
    if (se_offset && info.se_count && fits(se_offset, 8ull * info.se_count)) {
        NasSound* table = static_cast<NasSound*>(arena_alloc(a, sizeof(NasSound) * info.se_count));
        for (s32 i = 0; table && i < info.se_count; i++) wave_ref(a, &table[i], image + se_offset + 8 * i, ctx);
        info.se_table = table;
    }
    // ProgToVp applies the same cap of 126, so its lookups stay inside this table.
    const s32 count = info.instruments < 126 ? info.instruments : 126;
    NasInstrument** table = static_cast<NasInstrument**>(arena_alloc(a, sizeof(NasInstrument*) * (count + 1)));
    // Unlike the other two tables, this list may run past the image: entries up to the end are
    // used and the rest stay null.
    for (s32 i = 0; table && i < count && fits(8 + 4 * i, 4); i++) {
        const u32 off = rd32(image + 8 + 4 * i);
        if (off == 0 || !fits(off, 32)) continue;
        u8* rec = image + off;
        MapPair* known = arena_find(a, rec, KIND_INSTRUMENT);
        NasInstrument* ins = known && rec[0] ? static_cast<NasInstrument*>(known->native) : nullptr;
        if (!ins) {
            ins = known ? static_cast<NasInstrument*>(known->native)
                        : static_cast<NasInstrument*>(arena_alloc(a, sizeof(NasInstrument)));
            if (!ins) break;
            ins->loaded = 1;
            ins->low_limit = rec[1];
            ins->high_limit = rec[2];
            ins->release_rate = rec[3];
            ins->envelope = envelope_at(rd32(rec + 4));
            ins->low = {};
            ins->high = {};
            // NoteToVoice picks low only for keys under low_limit and high only for keys over
            // high_limit. With limits 0 and 127 no key from 0 to 127 reaches them, so their
            // references are not followed.
            if (ins->low_limit != 0) wave_ref(a, &ins->low, rec + 8, ctx);
            wave_ref(a, &ins->normal, rec + 16, ctx);
            if (ins->high_limit != 127) wave_ref(a, &ins->high, rec + 24, ctx);
            rec[0] = 1;
            arena_add(a, rec, ins, KIND_INSTRUMENT);
        }
        table[i] = ins;
    }
    info.instrument_table = table;
    if (out_of_memory) {
        OSReport("[AUDIO] bank %d: no memory for its records\n", bank);
        info.drum_table = nullptr;
        info.se_table = nullptr;
        info.instrument_table = nullptr;
        return 0;
    }
    return 1;
}

s32 Nas_BankOfsToAddr64(s32 bank, u8* image, NasWaveCtx* ctx) {
    const NasArcEntry* e = nas_arc_entry(1, __Link_BankNum(1, bank));
    return nas_bank_convert(bank, image, e ? e->size : 0, ctx, 1);
}

void Nas_BankOfsToAddr_Inner(s32 bank, u8* image, NasWaveCtx* ctx) { Nas_BankOfsToAddr64(bank, image, ctx); }

// After the conversion the samples that load with their bank are brought
// into single-sample slots: at once (mode 0) or in the background (mode 1).
void Nas_BankOfsToAddr(s32 bank, u8* image, NasWaveCtx* ctx, s32 mode) {
    pc_reset_envdat_bank_visited();
    // wave_at appends to this list during the conversion, so it must be empty before that starts.
    AM.reload_count = 0;
    if (!Nas_BankOfsToAddr64(bank, image, ctx)) {
        AM.reload_count = 0;
        // The background loader writes the load state before it calls this, so a failure has to
        // take it back here.
        Nas_WriteIDbank(bank, 0);
        __Kill_Bank(bank);
        return;
    }
    nas_place_listed_samples(ctx, mode, 1);
}

namespace {

// Each failure message is printed at most 20 times in the program's life.
enum { MSG_PROG_BANK, MSG_PROG_OOB, MSG_PROG_NULL, MSG_PERC_BANK, MSG_PERC_OOB, MSG_PERC_NULL, MSG_COUNT };
s32 printed[MSG_COUNT];

template <typename... Args>
void fail_message(s32 which, const char* format, Args... args) {
    if (printed[which] >= 20) return;
    printed[which]++;
    OSReport(format, args...);
}

const NasBankInfo* loaded_bank(s32 bank) {
    if (!AM.bank_info || bank < 0 || bank >= NAS_BANK_IDS || !Nas_CheckIDbank(bank)) return nullptr;
    return &AM.bank_info[bank];
}

}  // namespace

// Bank 255 gives null without an error. Other failures leave a code in last_error: bank 3 with
// instrument 10 out of range gives 0x0300030A, an empty slot 0x0100030A.
NasInstrument* ProgToVp(s32 bank, s32 instrument) {
    if (bank == 255) return nullptr;
    const NasBankInfo* info = loaded_bank(bank);
    if (!info) {
        AM.last_error = 0x10000000u + static_cast<u32>(bank);
        fail_message(MSG_PROG_BANK, "[ProgToVp] FAIL bank_not_loaded prog=%d inst=%d\n", bank, instrument);
        return nullptr;
    }
    const s32 count = info->instruments < 126 ? info->instruments : 126;
    if (instrument < 0 || instrument >= count || !info->instrument_table) {
        AM.last_error = 0x03000000u + static_cast<u32>(bank * 256 + instrument);
        fail_message(MSG_PROG_OOB, "[ProgToVp] FAIL inst_oob prog=%d inst=%d num=%d\n", bank, instrument, count);
        return nullptr;
    }
    NasInstrument* found = info->instrument_table[instrument];
    if (!found) {
        AM.last_error = 0x01000000u + static_cast<u32>(bank * 256 + instrument);
        fail_message(MSG_PROG_NULL, "[ProgToVp] FAIL inst_null prog=%d inst=%d\n", bank, instrument);
    }
    return found;
}

NasDrum* PercToPp(s32 bank, s32 drum) {
    if (bank == 255) return nullptr;
    const NasBankInfo* info = loaded_bank(bank);
    if (!info) {
        AM.last_error = 0x10000000u + static_cast<u32>(bank);
        fail_message(MSG_PERC_BANK, "[PercToPp] FAIL bank prog=%d drum=%d\n", bank, drum);
        return nullptr;
    }
    if (drum < 0 || drum >= info->drums || !info->drum_table) {
        AM.last_error = 0x04000000u + static_cast<u32>(bank * 256 + drum);
        fail_message(MSG_PERC_OOB, "[PercToPp] FAIL drum_oob prog=%d drum=%d num=%d\n", bank, drum,
                     static_cast<s32>(info->drums));
        return nullptr;
    }
    NasDrum* found = info->drum_table[drum];
    if (!found) {
        AM.last_error = 0x05000000u + static_cast<u32>(bank * 256 + drum);
        fail_message(MSG_PERC_NULL, "[PercToPp] FAIL perc_null prog=%d drum=%d\n", bank, drum);
    }
    return found;
}

NasSound* VpercToVep(s32 bank, s32 index) {
    if (bank == 255) return nullptr;
    const NasBankInfo* info = loaded_bank(bank);
    if (!info) {
        AM.last_error = 0x10000000u + static_cast<u32>(bank);
        return nullptr;
    }
    if (index < 0 || index >= info->se_count || !info->se_table) {
        AM.last_error = 0x04000000u + static_cast<u32>(bank * 256 + index);
        return nullptr;
    }
    NasSound* found = &info->se_table[index];
    // Sounds sit in the table by value, so a missing one shows as a null wave; last_error is left
    // alone then.
    return found->wave ? found : nullptr;
}

// Both limits belong to normal: with 40 and 80, key 39 gives low, 40 to 80 normal and 81 high. The
// instrument must not be null.
NasWaveRef* NoteToVoice(NasInstrument* instrument, s32 key) {
    if (key < instrument->low_limit) return &instrument->low;
    if (key > instrument->high_limit) return &instrument->high;
    return &instrument->normal;
}

// Returns 0, or -1 for bank 255, -2 for a bank that is not loaded and -3 for a bad kind, index or
// table. A replacement lasts until the next conversion builds new tables.
s32 OverwriteBank(s32 kind, s32 bank, s32 index, void* value) {
    if (bank == 255) return -1;
    const NasBankInfo* info = loaded_bank(bank);
    if (!info) return -2;
    switch (kind) {
    case 0:
        if (index < 0 || index >= info->drums || !info->drum_table) return -3;
        // Keeps the caller's pointer, so the drum must stay alive while it is in the table. Null
        // empties the slot.
        info->drum_table[index] = static_cast<NasDrum*>(value);
        return 0;
    case 1:
        if (index < 0 || index >= info->se_count || !info->se_table || !value) return -3;
        info->se_table[index] = *static_cast<NasSound*>(value);
        return 0;
    case 2:
        if (index < 0 || index >= info->instruments || !info->instrument_table) return -3;
        info->instrument_table[index] = static_cast<NasInstrument*>(value);
        return 0;
    default: return -3;
    }
}
