// Instrument banks and wave systems converted for the host. The swap pass
// walks the blob from its tables, reversing every named field in place and
// entering each record only once, so records shared by several parents are
// swapped exactly once. The host pass walks it again and builds native
// records with host pointers, reusing a record already built for the same
// offset, so sharing survives. Offsets and counts come from the blob and are
// checked before use: an offset of 0 or outside the blob is no record, and
// every read and swap lies wholly inside the blob.
#include "pc_sound_bank.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// Upper limits on counts read from the blob, so that a wild count cannot cause a huge allocation
// or an endless walk. Both passes must use the same limit for the same list: a host pass that went
// further than the swap pass would follow offsets still in the blob's own byte order.
constexpr u32 kKeyRegionCap = 128;
constexpr u32 kVelRegionCap = 128;
constexpr u32 kVoiceListCap = 128;
constexpr u32 kPercKeyCap = 128;
constexpr u32 kArchiveCap = 256;
constexpr u32 kSceneCap = 256;
constexpr u32 kWaveCap = 4096;
constexpr u32 kWaveIdCap = 4096;
constexpr u32 kEnvelopeCap = 256;

u32 cap(u32 v, u32 limit) { return v < limit ? v : limit; }

// ---------------------------------------------------------------- swap pass

struct Swapper {
    // Borrowed and edited in place. Record offsets count bytes from here.
    u8* blob;
    u32 size;
    // Every record entered so far, by offset. The sets grow with the blob, so
    // no record is ever left unswapped for lack of room.
    std::unordered_set<u32> visited;

    // The sum is taken in 64 bits so that it cannot wrap: 0xFFFFFFFC plus 8 stays above any size
    // instead of turning into 4.
    bool inside(u32 off, u32 len) const { return static_cast<u64>(off) + len <= size; }
    // Goes through memcpy because an offset taken from the blob need not be aligned. A field that
    // sticks out past the end is left untouched as a whole.
    void sw32(u32 off) {
        if (!inside(off, 4)) return;
        u32 v;
        memcpy(&v, blob + off, 4);
        v = pc_bswap32(v);
        memcpy(blob + off, &v, 4);
    }
    void sw16(u32 off) {
        if (!inside(off, 2)) return;
        u16 v;
        memcpy(&v, blob + off, 2);
        v = pc_bswap16(v);
        memcpy(blob + off, &v, 2);
    }
    // A field already swapped, in host order (0 when outside the blob).
    u32 rd32(u32 off) const {
        if (!inside(off, 4)) return 0;
        u32 v;
        memcpy(&v, blob + off, 4);
        return v;
    }
    u16 rd16(u32 off) const {
        if (!inside(off, 2)) return 0;
        u16 v;
        memcpy(&v, blob + off, 2);
        return v;
    }
    // Swaps the offset word at off and returns the offset it holds.
    u32 link(u32 off) {
        sw32(off);
        return rd32(off);
    }
    // True only the first time a usable offset comes up. Swapping is its own inverse, so a second
    // walk over a shared record would turn its fields back; the same check ends a walk whose
    // offsets lead back to a record already entered.
    bool enter(u32 off) {
        if (off == 0 || off >= size) return false;
        return visited.insert(off).second;
    }

    // A run of entries of three 16-bit values, with no count. It ends with the first entry whose
    // leading value is 13, 14 or 15, that entry included, or at the cap or the end of the blob.
    void envelope(u32 off) {
        if (!enter(off)) return;
        for (u32 i = 0; i < kEnvelopeCap; i++) {
            const u32 at = off + 6 * i;
            if (!inside(at, 6)) return;
            sw16(at);
            sw16(at + 2);
            sw16(at + 4);
            // Read after the swap, since 13 stored as 00 0D would look like 0x0D00 to a
            // little-endian host and the end would be missed.
            const u16 mode = rd16(at);
            if (mode >= 13 && mode <= 15) return;
        }
    }
    // The first four bytes are not swapped: the host pass takes the mode from there as a single
    // byte.
    void oscillator(u32 off) {
        if (!enter(off)) return;
        sw32(off + 4);
        envelope(link(off + 8));
        envelope(link(off + 12));
        sw32(off + 16);
        sw32(off + 20);
    }
    void effect(u32 off) {  // effect and sense records share a layout
        if (!enter(off)) return;
        sw32(off + 4);
        sw32(off + 8);
    }
    void vel_region(u32 off) {
        if (!enter(off)) return;
        sw32(off + 4);
        sw32(off + 8);
        sw32(off + 12);
    }
    void key_region(u32 off) {
        if (!enter(off)) return;
        sw32(off + 4);
        // The count is usable only once swapped. A count of 3 stored as 00 00 00 03 would
        // otherwise read as 50331648 on a little-endian host and be cut to 128, and the loop would
        // take whatever follows the list for offsets.
        const u32 n = cap(rd32(off + 4), kVelRegionCap);
        for (u32 i = 0; i < n; i++) vel_region(link(off + 8 + 4 * i));
    }
    // Four words, then two oscillator, two effect and two sense offsets, a count at 40 and the key
    // region offsets from 44. Hoster::instrument reads the same positions, so a change of layout
    // has to be made in both.
    void instrument(u32 off) {
        if (!enter(off)) return;
        for (u32 w = 0; w < 4; w++) sw32(off + 4 * w);
        oscillator(link(off + 16));
        oscillator(link(off + 20));
        effect(link(off + 24));
        effect(link(off + 28));
        effect(link(off + 32));
        effect(link(off + 36));
        sw32(off + 40);
        const u32 n = cap(rd32(off + 40), kKeyRegionCap);
        for (u32 i = 0; i < n; i++) key_region(link(off + 44 + 4 * i));
    }
    // The item offsets are swapped, but what they point to is not entered. The host pass hands the
    // items out as plain addresses in the blob.
    void voice_list(u32 off) {
        if (!enter(off)) return;
        sw32(off + 8);
        const u32 n = cap(rd32(off + 8), kVoiceListCap);
        for (u32 i = 0; i < n; i++) sw32(off + 12 + 4 * i);
    }
    void perc_key(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        sw32(off + 4);
        effect(link(off + 8));
        effect(link(off + 12));
        sw32(off + 16);
        const u32 n = cap(rd32(off + 16), kVelRegionCap);
        for (u32 i = 0; i < n; i++) vel_region(link(off + 20 + 4 * i));
    }
    // The 128 keys are fixed, so there is no count to read. Their offsets fill 136 to 647, single
    // bytes that need no swap follow up to 775, and 16-bit values run from 776 to 1031.
    void perc_set(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        for (u32 k = 0; k < kPercKeyCap; k++) perc_key(link(off + 136 + 4 * k));
        for (u32 k = 0; k < kPercKeyCap; k++) sw16(off + 776 + 2 * k);
    }

    // The host pass copies these 40 bytes as they stand, so the widths here have to match the
    // fields of PCZWave: four bytes left alone, seven words, two 16-bit values at 32 and 34, and a
    // word at 36.
    void wave(u32 off) {
        if (!enter(off)) return;
        for (u32 w = 0; w < 7; w++) sw32(off + 4 + 4 * w);
        sw16(off + 32);
        sw16(off + 34);
        sw32(off + 36);
    }
    // The bytes before 108 hold the name as text and have no byte order to change.
    void archive(u32 off) {
        if (!enter(off)) return;
        sw32(off + 108);
        sw32(off + 112);
        const u32 n = cap(rd32(off + 112), kWaveCap);
        for (u32 i = 0; i < n; i++) wave(link(off + 116 + 4 * i));
    }
    void wave_table(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        sw32(off + 4);
        const u32 n = cap(rd32(off + 4), kArchiveCap);
        for (u32 i = 0; i < n; i++) archive(link(off + 8 + 4 * i));
    }
    // Swaps just the three words that the host record takes over.
    void wave_id(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        sw32(off + 48);
        sw32(off + 52);
    }
    void wave_id_list(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        sw32(off + 4);
        const u32 n = cap(rd32(off + 4), kWaveIdCap);
        for (u32 i = 0; i < n; i++) wave_id(link(off + 8 + 4 * i));
    }
    // The three list offsets are fixed slots at 12, 16 and 20. A slot holding 0 is turned away by
    // enter, so a scene may have fewer lists.
    void scene(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        sw32(off + 4);
        sw32(off + 8);
        for (u32 j = 0; j < 3; j++) wave_id_list(link(off + 12 + 4 * j));
    }
    void scene_table(u32 off) {
        if (!enter(off)) return;
        sw32(off);
        sw32(off + 4);
        sw32(off + 8);
        const u32 n = cap(rd32(off + 8), kSceneCap);
        for (u32 i = 0; i < n; i++) scene(link(off + 12 + 4 * i));
    }
};

// ---------------------------------------------------------------- host pass

enum Kind : u32 {
    kInst,
    kOsc,
    kEffect16,
    kSense12,
    kKeyRegion,
    kVelRegion,
    kVoiceList,
    kPercSet,
    kPercKey,
    kWaveTable,
    kArchive,
    kWave,
    kSceneTable,
    kScene,
    kWaveIdList,
    kWaveId,
};

struct Hoster {
    // Must have been through the swap pass already, since every read here takes host byte order.
    // Oscillator envelopes and voice list items are handed out as pointers into this memory, so it
    // has to outlive the records built from it.
    u8* blob;
    u32 size;
    // Records built so far, by kind and offset: one offset read as two kinds
    // of record gets two records, each of its own size.
    std::unordered_map<u64, void*> hosted;

    bool inside(u32 off, u32 len) const { return static_cast<u64>(off) + len <= size; }
    bool is_record(u32 off) const { return off != 0 && off < size; }
    u32 rd32(u32 off) const {
        if (!inside(off, 4)) return 0;
        u32 v;
        memcpy(&v, blob + off, 4);
        return v;
    }
    u16 rd16(u32 off) const {
        if (!inside(off, 2)) return 0;
        u16 v;
        memcpy(&v, blob + off, 2);
        return v;
    }
    u8 rd8(u32 off) const { return inside(off, 1) ? blob[off] : 0; }
    // Copies n bytes field by field (4-byte steps); a step that does not lie
    // wholly inside the blob stays zero.
    void copy(void* dst, u32 off, u32 n) const {
        // For n = 10 the steps are 4, 4 and 2 bytes. A record cut off by the end of the blob keeps
        // the fields before the cut.
        for (u32 j = 0; j < n; j += 4) {
            const u32 len = n - j < 4 ? n - j : 4;
            if (inside(off + j, len)) memcpy(static_cast<u8*>(dst) + j, blob + off + j, len);
        }
    }

    // Looks up (kind, off); otherwise allocates a zeroed record of bytes and
    // remembers it. *fresh tells whether the caller must fill it.
    void* record(Kind kind, u32 off, size_t bytes, bool* fresh) {
        *fresh = false;
        // The kind fills the upper half of the key: offset 0x40 read as an oscillator gives
        // 0x100000040, and read as a sense record 0x300000040.
        const u64 key = static_cast<u64>(kind) << 32 | off;
        auto it = hosted.find(key);
        if (it != hosted.end()) return it->second;
        // Zeroed, so a field or link that the caller leaves out is 0 or null. The map only
        // remembers the pointer; the record outlives the Hoster and is reached through its
        // parents.
        void* p = calloc(1, bytes);
        if (!p) return nullptr;
        hosted.emplace(key, p);
        *fresh = true;
        return p;
    }
    template <typename T>
    static size_t with_tail(size_t head, u32 n) {
        // At least one tail slot, so the record is never smaller than its type.
        return head + sizeof(T) * (n ? n : 1);
    }

    // A record whose host form is its first n blob bytes as they stand.
    template <typename T>
    T* plain(Kind kind, u32 off, u32 n) {
        // T must start with the same n bytes as the blob record, and n must not exceed sizeof(T),
        // as that is all that is allocated.
        if (!is_record(off)) return nullptr;
        bool fresh;
        auto* r = static_cast<T*>(record(kind, off, sizeof(T), &fresh));
        if (r && fresh) copy(r, off, n);
        return r;
    }

    // Not copied: the swap pass has already put the entries in host order, so every oscillator
    // sharing an envelope points at the same place in the blob.
    s16* envelope(u32 off) const { return is_record(off) ? reinterpret_cast<s16*>(blob + off) : nullptr; }

    // Built field by field because the two 32-bit envelope offsets become host pointers, which can
    // be wider and move the fields after them.
    PCZOsc* oscillator(u32 off) {
        if (!is_record(off)) return nullptr;
        bool fresh;
        auto* r = static_cast<PCZOsc*>(record(kOsc, off, sizeof(PCZOsc), &fresh));
        // Either the allocation failed and r is null, or another parent has already had the record
        // filled. In both cases there is nothing to fill, and the parent stores r as it is.
        if (!r || !fresh) return r;
        r->mode = rd8(off);
        copy(&r->rate, off + 4, 4);
        r->attack = envelope(rd32(off + 8));
        r->release = envelope(rd32(off + 12));
        copy(&r->scale, off + 16, 4);
        copy(&r->offset, off + 20, 4);
        return r;
    }
    PCZEffect* effect16(u32 off) { return plain<PCZEffect>(kEffect16, off, 16); }
    PCZSense* sense12(u32 off) { return plain<PCZSense>(kSense12, off, 12); }
    PCZVelRegion* vel_region(u32 off) { return plain<PCZVelRegion>(kVelRegion, off, 16); }
    PCZKeyRegion* key_region(u32 off) {
        if (!is_record(off)) return nullptr;
        // The count is needed before the lookup because it sets the size of the allocation. It is
        // read from the record itself, so each parent that leads to this offset arrives at the
        // same size.
        const u32 n = cap(rd32(off + 4), kVelRegionCap);
        bool fresh;
        auto* r = static_cast<PCZKeyRegion*>(
            record(kKeyRegion, off, with_tail<PCZVelRegion*>(offsetof(PCZKeyRegion, vel), n), &fresh));
        if (!r || !fresh) return r;
        r->base_key = rd8(off);
        // Stores the capped count, not the blob's, so it matches the slots allocated: a blob count
        // of 200 becomes 128.
        r->count = n;
        // Positions are kept. An offset that is no record leaves a null in its slot instead of
        // moving the later ones up, so a reader of the list has to expect nulls.
        for (u32 i = 0; i < n; i++) r->vel[i] = vel_region(rd32(off + 8 + 4 * i));
        return r;
    }
    PCZInst* instrument(u32 off) {
        if (!is_record(off)) return nullptr;
        const u32 n = cap(rd32(off + 40), kKeyRegionCap);
        bool fresh;
        auto* r = static_cast<PCZInst*>(record(kInst, off, with_tail<PCZKeyRegion*>(offsetof(PCZInst, keys), n), &fresh));
        if (!r || !fresh) return r;
        // Covers only the leading 16 bytes, which PCZInst has to share with the blob. The links
        // after them change width and are set one by one.
        copy(r, off, 16);
        // The blob keeps each pair together, so the second round reads its oscillator at 20, its
        // effect at 28 and its sense at 36.
        for (u32 i = 0; i < 2; i++) {
            r->osc[i] = oscillator(rd32(off + 16 + 4 * i));
            r->effect[i] = effect16(rd32(off + 24 + 4 * i));
            r->sense[i] = sense12(rd32(off + 32 + 4 * i));
        }
        r->count = n;
        for (u32 i = 0; i < n; i++) r->keys[i] = key_region(rd32(off + 44 + 4 * i));
        return r;
    }
    PCZVoiceList* voice_list(u32 off) {
        if (!is_record(off)) return nullptr;
        const u32 n = cap(rd32(off + 8), kVoiceListCap);
        bool fresh;
        auto* r = static_cast<PCZVoiceList*>(
            record(kVoiceList, off, with_tail<void*>(offsetof(PCZVoiceList, items), n), &fresh));
        if (!r || !fresh) return r;
        copy(r->head, off, 8);
        r->count = n;
        for (u32 i = 0; i < n; i++) {
            const u32 item = rd32(off + 12 + 4 * i);
            // The type of an item is not known here, so it gets a bare address, and its content
            // keeps the byte order it has in the blob.
            r->items[i] = is_record(item) ? blob + item : nullptr;
        }
        return r;
    }
    PCZPercKey* perc_key(u32 off) {
        if (!is_record(off)) return nullptr;
        const u32 n = cap(rd32(off + 16), kVelRegionCap);
        bool fresh;
        auto* r = static_cast<PCZPercKey*>(
            record(kPercKey, off, with_tail<PCZVelRegion*>(offsetof(PCZPercKey, vel), n), &fresh));
        if (!r || !fresh) return r;
        // Only the first two words carry over directly; the effect and sense offsets that follow
        // them turn into pointers.
        copy(r, off, 8);
        r->effect = effect16(rd32(off + 8));
        r->sense = effect16(rd32(off + 12));
        r->count = n;
        for (u32 i = 0; i < n; i++) r->vel[i] = vel_region(rd32(off + 20 + 4 * i));
        return r;
    }
    PCZPercSet* perc_set(u32 off) {
        if (!is_record(off)) return nullptr;
        bool fresh;
        auto* r = static_cast<PCZPercSet*>(record(kPercSet, off, sizeof(PCZPercSet), &fresh));
        if (!r || !fresh) return r;
        copy(r->head, off, 136);
        // The same offset may stand under many keys. perc_key then returns the one record for all
        // of them, so writing through one key's pointer changes the others too.
        for (u32 k = 0; k < kPercKeyCap; k++) r->keys[k] = perc_key(rd32(off + 136 + 4 * k));
        copy(r->key_byte, off + 648, 128);
        // Read as unsigned and then taken as signed: 0xFFFF becomes -1.
        for (u32 k = 0; k < kPercKeyCap; k++) r->key_value[k] = static_cast<s16>(rd16(off + 776 + 2 * k));
        return r;
    }

    PCZWave* wave(u32 off) { return plain<PCZWave>(kWave, off, 40); }
    PCZWaveArchive* archive(u32 off) {
        if (!is_record(off)) return nullptr;
        const u32 n = cap(rd32(off + 112), kWaveCap);
        bool fresh;
        auto* r = static_cast<PCZWaveArchive*>(
            record(kArchive, off, with_tail<PCZWave*>(offsetof(PCZWaveArchive, waves), n), &fresh));
        if (!r || !fresh) return r;
        // Takes as many bytes as the host field holds. The terminator below then overwrites the
        // last one, so a name that fills the field loses its final character.
        copy(r->name, off, sizeof(r->name));
        // The name is used as a path: it always ends inside its field.
        r->name[sizeof(r->name) - 1] = '\0';
        r->word108 = rd32(off + 108);
        r->count = n;
        for (u32 i = 0; i < n; i++) r->waves[i] = wave(rd32(off + 116 + 4 * i));
        return r;
    }
    PCZWaveTable* wave_table(u32 off) {
        if (!is_record(off)) return nullptr;
        const u32 n = cap(rd32(off + 4), kArchiveCap);
        bool fresh;
        auto* r = static_cast<PCZWaveTable*>(
            record(kWaveTable, off, with_tail<PCZWaveArchive*>(offsetof(PCZWaveTable, archives), n), &fresh));
        if (!r || !fresh) return r;
        r->word0 = rd32(off);
        r->count = n;
        for (u32 i = 0; i < n; i++) r->archives[i] = archive(rd32(off + 8 + 4 * i));
        return r;
    }
    // The bytes between the first word and offset 48 are not carried over to the host record.
    PCZWaveId* wave_id(u32 off) {
        if (!is_record(off)) return nullptr;
        bool fresh;
        auto* r = static_cast<PCZWaveId*>(record(kWaveId, off, sizeof(PCZWaveId), &fresh));
        if (!r || !fresh) return r;
        r->id = rd32(off);
        r->word48 = rd32(off + 48);
        r->word52 = rd32(off + 52);
        return r;
    }
    PCZWaveIdList* wave_id_list(u32 off) {
        if (!is_record(off)) return nullptr;
        const u32 n = cap(rd32(off + 4), kWaveIdCap);
        bool fresh;
        auto* r = static_cast<PCZWaveIdList*>(
            record(kWaveIdList, off, with_tail<PCZWaveId*>(offsetof(PCZWaveIdList, ids), n), &fresh));
        if (!r || !fresh) return r;
        r->word0 = rd32(off);
        r->count = n;
        for (u32 i = 0; i < n; i++) r->ids[i] = wave_id(rd32(off + 8 + 4 * i));
        return r;
    }
    PCZScene* scene(u32 off) {
        if (!is_record(off)) return nullptr;
        bool fresh;
        auto* r = static_cast<PCZScene*>(record(kScene, off, sizeof(PCZScene), &fresh));
        if (!r || !fresh) return r;
        copy(r->words, off, 12);
        // A slot without a list becomes null, and a list shared between scenes is built once and
        // pointed to by each of them.
        for (u32 j = 0; j < 3; j++) r->lists[j] = wave_id_list(rd32(off + 12 + 4 * j));
        copy(&r->word24, off + 24, 4);
        return r;
    }
    PCZSceneTable* scene_table(u32 off) {
        if (!is_record(off)) return nullptr;
        // Two words come first, so the count sits at 8 and the offsets start at 12, unlike the
        // wave table with its count at 4 and offsets from 8.
        const u32 n = cap(rd32(off + 8), kSceneCap);
        bool fresh;
        auto* r = static_cast<PCZSceneTable*>(
            record(kSceneTable, off, with_tail<PCZScene*>(offsetof(PCZSceneTable, scenes), n), &fresh));
        if (!r || !fresh) return r;
        copy(r->words, off, 8);
        r->count = n;
        for (u32 i = 0; i < n; i++) r->scenes[i] = scene(rd32(off + 12 + 4 * i));
        return r;
    }
};

}  // namespace

// Has to run exactly once on a blob, before pc_zaudio_host_ibnk. The set of visited records lives
// for one call, so a second call would swap the fields back.
void pc_zaudio_bswap_ibnk(void* blob, u32 size) {
    if (!blob) return;
    Swapper s{static_cast<u8*>(blob), size, {}};
    for (u32 w = 0; w < 5; w++) s.sw32(4 * w);
    s.sw32(32);
    // The index alone decides the kind of an entry: instruments first, then voice lists, then
    // percussion sets. The host pass must split at the same points, or it would read a record by a
    // layout it was not swapped for.
    for (u32 n = 0; n < PC_ZBANK_ENTRIES; n++) {
        const u32 off = s.link(36 + 4 * n);
        if (n < PC_ZBANK_INSTRUMENTS)
            s.instrument(off);
        else if (n < PC_ZBANK_INSTRUMENTS + PC_ZBANK_VOICE_LISTS)
            s.voice_list(off);
        else
            s.perc_set(off);
    }
}

// Builds the native bank beside the blob instead of changing it. The bank still points into the
// blob for envelopes and voice list items, so the blob must be kept as long as the bank. A null
// blob gives null.
void* pc_zaudio_host_ibnk(void* blob, u32 size) {
    if (!blob) return blob;
    auto* bank = static_cast<PCZBank*>(calloc(1, sizeof(PCZBank)));
    if (!bank) return blob;
    Hoster h{static_cast<u8*>(blob), size, {}};
    h.copy(bank->header, 0, 32);
    bank->word32 = h.rd32(32);
    for (u32 n = 0; n < PC_ZBANK_ENTRIES; n++) {
        // Entry 5 has its offset at 56. An offset of 0 or past the end leaves the entry null, and
        // the entries after it keep their index.
        const u32 off = h.rd32(36 + 4 * n);
        if (n < PC_ZBANK_INSTRUMENTS)
            bank->entries[n] = h.instrument(off);
        else if (n < PC_ZBANK_INSTRUMENTS + PC_ZBANK_VOICE_LISTS)
            bank->entries[n] = h.voice_list(off);
        else
            bank->entries[n] = h.perc_set(off);
    }
    return bank;
}

// Like the bank swap, this must run once and before the host pass. One Swapper serves both tables,
// so a record reached from either is still swapped a single time.
void pc_zaudio_bswap_wsys(void* blob, u32 size) {
    if (!blob) return;
    Swapper s{static_cast<u8*>(blob), size, {}};
    for (u32 w = 0; w < 4; w++) s.sw32(4 * w);
    s.wave_table(s.link(16));
    s.scene_table(s.link(20));
}

void* pc_zaudio_host_wsys(void* blob, u32 size) {
    if (!blob) return blob;
    auto* ws = static_cast<PCZWsys*>(calloc(1, sizeof(PCZWsys)));
    if (!ws) return blob;
    Hoster h{static_cast<u8*>(blob), size, {}};
    h.copy(ws->header, 0, 16);
    // The waves are built before the scenes, but neither needs the other: a table whose offset is
    // no record leaves its pointer null and the other is still built.
    ws->waves = h.wave_table(h.rd32(16));
    ws->scenes = h.scene_table(h.rd32(20));
    return ws;
}
