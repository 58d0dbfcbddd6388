// Fuzzes the sound-bank conversion: the first byte picks an instrument bank
// or a wave system, the rest is the big-endian blob in a buffer of exactly
// its size. It is swapped in place and its native records are built; every
// record reachable from the top is then walked (each pointer must be null,
// a record of its own or, for envelopes and voice-list items, inside the
// blob) and freed, as the engine never frees them itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "pc_sound_bank.h"

namespace {

struct Walk {
    const u8* blob;
    size_t size;
    std::set<void*> records;

    bool inside(const void* p) const {
        const u8* b = static_cast<const u8*>(p);
        return b >= blob && b < blob + size;
    }
    // A converted record: kept once for freeing. False when it was seen.
    bool record(void* p) {
        if (p == nullptr) return false;
        if (inside(p)) __builtin_trap();  // records are never the blob's own bytes
        return records.insert(p).second;
    }
    void blob_pointer(const void* p) const {
        if (p != nullptr && !inside(p)) __builtin_trap();
    }

    void vel(PCZVelRegion* v) { record(v); }
    void osc(PCZOsc* o) {
        if (!record(o)) return;
        blob_pointer(o->attack);
        blob_pointer(o->release);
    }
    void inst(PCZInst* in) {
        if (!record(in)) return;
        for (PCZOsc* o : in->osc) osc(o);
        for (PCZEffect* e : in->effect) record(e);
        for (PCZSense* s : in->sense) record(s);
        for (u32 i = 0; i < in->count; i++) {
            PCZKeyRegion* k = in->keys[i];
            if (!record(k)) continue;
            for (u32 j = 0; j < k->count; j++) vel(k->vel[j]);
        }
    }
    void voices(PCZVoiceList* l) {
        if (!record(l)) return;
        for (u32 i = 0; i < l->count; i++) blob_pointer(l->items[i]);
    }
    void perc(PCZPercSet* set) {
        if (!record(set)) return;
        for (PCZPercKey* k : set->keys) {
            if (!record(k)) continue;
            record(k->effect);
            record(k->sense);
            for (u32 j = 0; j < k->count; j++) vel(k->vel[j]);
        }
    }
    void bank(PCZBank* b) {
        for (int i = 0; i < PC_ZBANK_ENTRIES; i++) {
            if (i < PC_ZBANK_INSTRUMENTS)
                inst(static_cast<PCZInst*>(b->entries[i]));
            else if (i < PC_ZBANK_INSTRUMENTS + PC_ZBANK_VOICE_LISTS)
                voices(static_cast<PCZVoiceList*>(b->entries[i]));
            else
                perc(static_cast<PCZPercSet*>(b->entries[i]));
        }
    }
    void wsys(PCZWsys* w) {
        if (record(w->waves))
            for (u32 i = 0; i < w->waves->count; i++) {
                PCZWaveArchive* a = w->waves->archives[i];
                if (!record(a)) continue;
                for (u32 j = 0; j < a->count; j++) record(a->waves[j]);
            }
        if (record(w->scenes))
            for (u32 i = 0; i < w->scenes->count; i++) {
                PCZScene* s = w->scenes->scenes[i];
                if (!record(s)) continue;
                for (PCZWaveIdList* l : s->lists) {
                    if (!record(l)) continue;
                    for (u32 j = 0; j < l->count; j++) record(l->ids[j]);
                }
            }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const bool wave_system = data[0] & 1;
    const size_t n = size - 1;
    u8* blob = static_cast<u8*>(std::malloc(n ? n : 1));
    if (n) std::memcpy(blob, data + 1, n);

    Walk walk{blob, n, {}};
    if (wave_system) {
        pc_zaudio_bswap_wsys(blob, static_cast<u32>(n));
        void* top = pc_zaudio_host_wsys(blob, static_cast<u32>(n));
        if (top != blob) {
            walk.record(top);
            walk.wsys(static_cast<PCZWsys*>(top));
        }
    } else {
        pc_zaudio_bswap_ibnk(blob, static_cast<u32>(n));
        void* top = pc_zaudio_host_ibnk(blob, static_cast<u32>(n));
        if (top != blob) {
            walk.record(top);
            walk.bank(static_cast<PCZBank*>(top));
        }
    }
    for (void* p : walk.records) std::free(p);
    std::free(blob);
    return 0;
}
