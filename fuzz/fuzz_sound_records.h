// Walks the native sound-bank records converted from a bank or wave-system
// image and collects each once, so that a fuzz target can free them (the
// engine never frees them itself). Given the image's bounds it also checks
// that every pointer is null, a record of its own or, for envelopes and
// voice-list items, inside the image.
#pragma once
#include <cstddef>
#include <set>

#include "pc_sound_bank.h"

struct SoundRecordWalk {
    const u8* blob = nullptr;  // null: no bounds to check against
    size_t size = 0;
    std::set<void*> records;

    bool inside(const void* p) const {
        const u8* b = static_cast<const u8*>(p);
        return blob != nullptr && b >= blob && b < blob + size;
    }
    // A converted record: kept once for freeing. False when it was seen.
    bool record(void* p) {
        if (p == nullptr) return false;
        if (inside(p)) __builtin_trap();  // records are never the image's own bytes
        return records.insert(p).second;
    }
    void blob_pointer(const void* p) const {
        if (blob != nullptr && p != nullptr && !inside(p)) __builtin_trap();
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
