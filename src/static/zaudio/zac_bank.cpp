// Instrument banks and wave systems of the channel engine: the registries and
// their virtual-number tables, the bank lookups and effect curves, the
// oscillator/envelope stepper, the loading of wave archives into ARAM, wave
// scenes and the search for a playable wave.
//
// Wave systems arrive converted (pc_sound_bank.h). What the engine keeps
// about them (heaps, load status words, which wave a control plays) lives in
// a side table keyed by the converted record's address, never inside it.
#include "zchannel.h"

#include "pc_data_objects.h"
#include "zaudio.h"

#include "sdk/os.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

// Finds the instrument, envelope value and loaded wave that a note needs. Registration files a
// bank or wave system under its physical number and maps the virtual number in its header to it;
// Zac_ConnectTableInit must run first, because a mapping is accepted only where the table holds
// 0xFFFF. Registering a wave system also creates its side-table entries. Zac_SceneSet then loads
// an archive and ties controls to waves, and GetSoundHandle returns a control once the status of
// its wave is positive. That status passes between loader and reader through release stores and
// acquire loads.
void* bankp[256];
u16 WS_V2P_TABLE[256];
u16 BNK_V2P_TABLE[256];
f32 C5BASE_PITCHTABLE[128];
alignas(4) f32 KEY_TABLE[64];
PC_DATA_OBJECT(KEY_TABLE);
zaheap_ aram_mother;
PCZSceneTable* wavegroup[256];
// Kept in step with wavegroup: for one number both are set or both are null.
PCZWaveTable* wavearc[256];
PCZSceneTable* CGRP_ARRAY = nullptr;

namespace {
constexpr u32 kBANK = 0x42414E4B;
constexpr u32 kWINF = 0x57494E46;
constexpr u32 kWBCT = 0x57424354;
// The order matters: lists[l] of a scene is accepted only if its tag equals kListTags[l].
constexpr u32 kListTags[3] = {0x432D4446, 0x432D4558, 0x432D5354};  // C-DF, C-EX, C-ST
// Turns an envelope time into the amount that Bank_OscToOfs counts down by the rate at each call.
constexpr f32 kUpdatesPerUnit = ZAC_DAC_RATE / 80.0f / 600.0f;

char extdir[64] = "/Banks/";
ZacARAMCallback ARCALL = LoadAram_Default;
bool mother_made = false;

// Read in threes as mode, time and value: glide to 0 in 5 time units, then mode 15 ends the
// envelope.
const s16 FORCE_RELEASE_TABLE[6] = {0, 5, 0, 15, 0, 0};

struct ArcSide {
    zaheap_ heap;
    s32 status;
};
struct CtrlSide {
    zaheap_ heap;
    s32 status;
    PCZWave* info;
};
// Never freed: the records they describe live as long as the program.
auto* const arc_side = new std::unordered_map<const void*, ArcSide>;
// Callers keep pointers into these entries, such as the status given to a load. An unordered_map
// leaves its elements in place when it grows; a container that moves them would break those
// pointers.
auto* const ctrl_side = new std::unordered_map<const void*, CtrlSide>;
// Points to a status owned by an archive or a control, so one finished archive load shows at once
// for all waves tied to it.
auto* const info_side = new std::unordered_map<const void*, s32*>;

// Looks up without inserting, so an unknown key gives null and leaves no empty entry behind.
template <typename M>
auto* find_side(M* map, const void* key) {
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

// Both 0 and 0xFFFFFFFF stand for a heap without memory.
bool heap_placed(const zaheap_* h) { return h && h->address != 0 && h->address != 0xFFFFFFFFu; }

// The fine steps within one semitone: a smooth curve through the four
// known values (entries 0, 1, 30 and 63).
void fill_key_table(void) {
    // One nonzero entry means that the table already has its values, which must not be
    // overwritten.
    for (f32 v : KEY_TABLE) {
        if (v != 0.0f) return;
    }
    const f64 xs[4] = {0, 1, 30, 63};
    const f64 ys[4] = {1.0, 1.00091, 1.02767, 1.05898};
    // Lagrange interpolation: at i = 30 the terms of the other three points contain the factor 30
    // - 30 = 0, so the sum is 1.02767.
    for (s32 i = 0; i < 64; i++) {
        f64 sum = 0.0;
        for (s32 j = 0; j < 4; j++) {
            f64 term = ys[j];
            for (s32 k = 0; k < 4; k++) {
                if (k != j) term *= (i - xs[k]) / (xs[j] - xs[k]);
            }
            sum += term;
        }
        KEY_TABLE[i] = static_cast<f32>(sum);
    }
    // The fine pitch table holds designed values, not the console's own.
}

void fill_pitch_tables(void) {
    // Entry 60 is 2 to the power 0, or 1.0, once filled, so a zero there means the table is empty.
    // Entry 72, an octave up, becomes 2.0.
    if (C5BASE_PITCHTABLE[60] == 0.0f) {
        for (s32 k = 0; k < 128; k++) C5BASE_PITCHTABLE[k] = static_cast<f32>(std::exp2((k - 60) / 12.0));
    }
    fill_key_table();
}

struct TableInit {
    // Fills the tables during static initialisation; the later call from Zac_ConnectTableInit
    // finds them filled and changes nothing.
    TableInit() { fill_pitch_tables(); }
} table_init;

void init_archive_heaps(PCZWaveTable* info) {
    for (u32 i = 0; i < info->count; i++) {
        PCZWaveArchive* a = info->archives[i];
        if (!a) continue;
        // The index operator creates the entry at first sight. Registering the same archive again
        // resets its heap and status, so it counts as not loaded.
        ArcSide& s = (*arc_side)[a];
        Zac_InitHeap(&s.heap);
        __atomic_store_n(&s.status, 0, __ATOMIC_RELEASE);
    }
}

void init_control_heaps(PCZSceneTable* table) {
    for (u32 i = 0; i < table->count; i++) {
        PCZScene* sc = table->scenes[i];
        if (!sc) continue;
        for (s32 l = 0; l < 3; l++) {
            PCZWaveIdList* list = sc->lists[l];
            // A list with a wrong tag gets no entries, which agrees with scene_list refusing it
            // later.
            if (!list || list->word0 != kListTags[l]) continue;
            for (u32 k = 0; k < list->count; k++) {
                if (!list->ids[k]) continue;
                CtrlSide& s = (*ctrl_side)[list->ids[k]];
                Zac_InitHeap(&s.heap);
                __atomic_store_n(&s.status, 0, __ATOMIC_RELEASE);
                s.info = nullptr;
            }
        }
    }
}

PCZWaveIdList* scene_list(PCZScene* sc, s32 l) {
    PCZWaveIdList* list = sc ? sc->lists[l] : nullptr;
    return list && list->word0 == kListTags[l] ? list : nullptr;
}

PCZScene* scene_of(PCZSceneTable* table, u32 scene) {
    return table && scene < table->count ? table->scenes[scene] : nullptr;
}

// Linked scenes may form a cycle in outside data: the search stops deep down.
CtrlWave_* search_scene(PCZSceneTable* table, u32 id, u32 scene, s32 depth) {
    if (depth > 8) return nullptr;
    PCZScene* sc = scene_of(table, scene);
    if (!sc) return nullptr;
    // The third list takes no part in the search.
    for (s32 l = 0; l < 2; l++) {
        CtrlWave_* w = SearchWave(scene_list(sc, l), id & 0xFFFF);
        // A control without a wave is passed over, so a linked scene can still supply the same id.
        if (w && Wave_CtrlInfo(w)) return w;
    }
    const u32 links = Wave_SceneLinkCount(sc);
    for (u32 i = 0; i < links; i++) {
        if (CtrlWave_* w = search_scene(table, id, Wave_SceneLink(sc, i), depth + 1)) return w;
    }
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- side table

zaheap_* Wave_ArcHeap(const PCZWaveArchive* a) {
    ArcSide* s = find_side(arc_side, a);
    return s ? &s->heap : nullptr;
}
s32* Wave_ArcStatus(const PCZWaveArchive* a) {
    ArcSide* s = find_side(arc_side, a);
    return s ? &s->status : nullptr;
}
s32* Wave_InfoStatus(const PCZWave* w) {
    s32** s = find_side(info_side, w);
    return s ? *s : nullptr;
}
// Keeps the pointer, not the value, so later changes of the status are seen through
// Wave_InfoStatus.
void Wave_SetInfoStatus(const PCZWave* w, s32* status) {
    if (w) (*info_side)[w] = status;
}
zaheap_* Wave_CtrlHeap(const CtrlWave_* c) {
    CtrlSide* s = find_side(ctrl_side, c);
    return s ? &s->heap : nullptr;
}
s32* Wave_CtrlStatus(const CtrlWave_* c) {
    CtrlSide* s = find_side(ctrl_side, c);
    return s ? &s->status : nullptr;
}
PCZWave* Wave_CtrlInfo(const CtrlWave_* c) {
    CtrlSide* s = find_side(ctrl_side, c);
    return s ? s->info : nullptr;
}
void Wave_SetCtrlInfo(const CtrlWave_* c, PCZWave* info) {
    if (CtrlSide* s = find_side(ctrl_side, c)) s->info = info;
}
// The acquire load pairs with the release stores of the status. A null pointer reads as 0, the
// same as not loaded.
s32 Wave_LoadStatus(const s32* status) { return status ? __atomic_load_n(status, __ATOMIC_ACQUIRE) : 0; }

u32 Wave_SceneLinkCount(const PCZScene* sc) {
    if (!sc) return 0;
    // The count comes from the data, but the links are the four bytes of word24, so more than 4
    // cannot be followed.
    return sc->words[1] > 4 ? 4 : sc->words[1];
}
u32 Wave_SceneLink(const PCZScene* sc, u32 i) {
    u8 b[4];
    // Copying bytes takes the links in memory order, whatever the byte order of the machine.
    memcpy(b, &sc->word24, 4);
    return i < 4 ? b[i] : 0;
}

// ---------------------------------------------------------------- banks

void Bank_Init(void) {
    for (void*& b : bankp) b = nullptr;
}

PCZBank* Bank_Test(void* file) {
    PCZBank* b = static_cast<PCZBank*>(file);
    return b && b->word32 == kBANK ? b : nullptr;
}

s32 Bank_Regist(void* file, s32 n) {
    if (!file || n < 0 || n >= 256) return 0;
    u32 virt;
    // The virtual number lies 8 bytes into the record; memcpy reads it without relying on its type
    // or alignment.
    memcpy(&virt, static_cast<u8*>(file) + 8, 4);
    Zac_BnkConnectTableSet(virt, static_cast<u16>(n));
    bankp[n] = Bank_Test(file);
    return bankp[n] ? 1 : 0;
}

void* Bank_Get(s32 n) { return n >= 0 && n < 256 ? bankp[n] : nullptr; }

void* Bank_InstChange(PCZBank* bank, s32 n) {
    return bank && n >= 0 && n < PC_ZBANK_ENTRIES ? bank->entries[n] : nullptr;
}
// Percussion sets share the entries array with instruments, so the caller must know which kind the
// number names.
void* Bank_PercChange(PCZBank* bank, s32 n) { return Bank_InstChange(bank, n); }

s32 Bank_GetInstKeymap(const Inst_* inst, u8 key) {
    if (!inst) return -1;
    for (u32 i = 0; i < inst->count; i++) {
        // base_key acts as the top key of a region, so the regions must be in ascending order:
        // with tops 59 and 127, key 60 gives index 1. A key above the last top gives -1.
        if (inst->keys[i] && inst->keys[i]->base_key >= key) return static_cast<s32>(i);
    }
    return -1;
}

Vmap_* Bank_GetInstVmap(const Inst_* inst, u8 key, u8 velocity) {
    const s32 k = Bank_GetInstKeymap(inst, key);
    if (k < 0) return nullptr;
    const PCZKeyRegion* map = inst->keys[k];
    for (u32 i = 0; i < map->count; i++) {
        // Works as the key regions do: the first velocity limit not below the played one wins.
        if (map->vel[i] && map->vel[i]->velocity >= velocity) return map->vel[i];
    }
    return nullptr;
}

Vmap_* Bank_GetPercVmap(const PCZPercSet* set, u8 key, u8 velocity) {
    // Percussion has one slot per key and no ranges, so the key is checked as an index.
    if (!set || key >= 128 || !set->keys[key]) return nullptr;
    const Pmap_* p = set->keys[key];
    for (u32 i = 0; i < p->count; i++) {
        if (p->vel[i] && p->vel[i]->velocity >= velocity) return p->vel[i];
    }
    return nullptr;
}

f32 Bank_SenseToOfs(const PCZSense* s, u8 x) {
    if (!s) return 1.0f;
    f32 lo, hi;
    memcpy(&lo, &s->value[0], 4);
    memcpy(&hi, &s->value[1], 4);
    const f32 c = s->centre;
    // With the centre at an end there is one straight line from lo to hi; this also keeps 127 - c
    // from being a zero divisor.
    if (s->centre == 0 || s->centre == 127) return lo + (hi - lo) * x / 127.0f;
    // Otherwise two lines meet at 1.0 in the centre. With lo 0.5, hi 1.5 and centre 64, x = 32
    // gives 0.75 and x = 127 gives 1.5.
    if (x < s->centre) return lo + (1.0f - lo) * x / c;
    return 1.0f + (hi - 1.0f) * (x - c) / (127.0f - c);
}

f32 Bank_RandToOfs(const PCZEffect* r) {
    if (!r) return 1.0f;
    f32 base, range;
    memcpy(&base, &r->value[0], 4);
    memcpy(&range, &r->value[1], 4);
    return base + range * GetRandom_sf32();
}

// Advances one envelope by one update and returns its scaled value, so call it once per update.
// States: 1 start, 2 running the attack table, 3 hold, 4 release requested, 5 running the release
// table, 6 forced release requested, 7 running the forced table, 8 straight fade to zero, 0
// finished. Requests 1, 4 and 6 are turned into running states here.
f32 Bank_OscToOfs(const Osc_* d, Oscbuf_* s) {
    if (!d) return 1.0f;
    if (s->state == 4) {
        // If release and attack are the same table, the position is kept and the envelope simply
        // runs on from where it stood.
        if (d->release != d->attack) {
            s->pos = 0;
            s->time = 0.0f;
            // The read loop first copies target into value, so this makes the release start at the
            // present level without a jump.
            s->target = s->value;
        }
        if (!d->release && s->release_override == 0) s->release_override = 16;
        if (s->release_override != 0) {
            s->state = 8;
            // The top two bits select the curve and the low 14 the time: 0x4010 means curve 1 and
            // 16 time units.
            s->curve = static_cast<u8>(s->release_override >> 14);
            f32 t = static_cast<f32>(s->release_override & 0x3FFF) * kUpdatesPerUnit;
            // At least one update, so the division below cannot be by zero.
            if (t < 1.0f) t = 1.0f;
            s->time = t;
            s->target = 0.0f;
            s->step = (0.0f - s->value) / t;
        } else {
            s->state = 5;
        }
    }
    if (s->state == 6) {
        s->pos = 0;
        s->time = 0.0f;
        s->target = s->value;
        s->state = 7;
    }
    const s16* table = s->state == 5 ? d->release : (s->state == 7 ? FORCE_RELEASE_TABLE : d->attack);
    // State 8 needs no table because its target and step are already set.
    if (!table && s->state != 8) {
        s->value = 1.0f;
        return 1.0f;
    }
    if (s->state == 0) return 1.0f;
    if (s->state == 3) return s->value * d->scale + d->offset;
    f32 r = d->rate;
    if (s->state == 1) {
        s->state = 2;
        s->pos = 0;
        s->time = 0.0f;
        s->target = 0.0f;
        // Clears the release time left from an earlier use of this buffer.
        s->release_override = 0;
    }
    // A forced release ignores the envelope's own rate, so its length is the same for all
    // envelopes.
    if (s->state == 7) r = 1.0f;
    s->time -= r;
    // Outside data may jump around without ever taking time: give up after
    // a bounded number of entries and hold.
    s32 reads = 0;
    // Reads entries until one takes time. On entry the previous segment has ended, so the value
    // lands exactly on its target.
    while (s->time <= 0.0f) {
        s->value = s->target;
        if (s->state == 8) {
            s->state = 0;
            break;
        }
        if (++reads > 256) {
            s->state = 3;
            return s->value * d->scale + d->offset;
        }
        // Entries are triples. Mode 13 jumps to the entry numbered by value, 14 holds, 15 ends;
        // other modes give the curve towards value / 32768, so 16384 aims at 0.5.
        const s16* e = table + 3 * s->pos;
        const s16 mode = e[0], time = e[1], value = e[2];
        if (mode == 13) {
            s->pos = static_cast<u16>(value);
            continue;
        }
        if (mode == 15) {
            s->state = 0;
            break;
        }
        if (mode == 14) {
            s->state = 3;
            return s->value * d->scale + d->offset;
        }
        s->curve = static_cast<u8>(mode);
        s->target = value / 32768.0f;
        // An entry without time takes effect at once when the loop copies its target; dividing by
        // its time would fail.
        if (time == 0) {
            s->pos++;
            continue;
        }
        s->time = time * kUpdatesPerUnit;
        s->step = (s->target - s->value) / s->time;
        s->pos++;
    }
    // The value is measured back from the target. From 0 to 1 in 4 updates the step is 0.25, and
    // with 3 left it is 1 - 3 * 0.25 = 0.25.
    if (s->time > 0.0f) s->value = s->target - s->time * s->step;
    f32 out = s->value;
    // The curve shapes the output and not the stored value, so the next segment still starts from
    // the linear level. Squaring and root both keep the sign.
    if (s->curve == 1) out = out < 0.0f ? -(out * out) : out * out;
    if (s->curve == 2) out = out < 0.0f ? -std::sqrt(-out) : std::sqrt(out);
    return out * d->scale + d->offset;
}

f32 Zam_PitchToCent(f32 a, f32 b) {
    // Counts in semitones, split into a whole part n and a fraction f from 0 up to 1.
    const f32 e = 4.0f * a * b;
    s32 n = static_cast<s32>(e);
    f32 f = e - static_cast<f32>(n);
    // The cast rounds towards zero, so negative values need a step down: a = 1, b = -0.125 gives e
    // = -0.5, then n = -1 and f = 0.5, which reads entries 59 and 32.
    if (e < 0.0f && f != 0.0f) {
        f += 1.0f;
        n -= 1;
    }
    // Adding 1.0 to a tiny negative fraction can round to exactly 1.0, which belongs to the next
    // semitone.
    if (f >= 1.0f) {
        f -= 1.0f;
        n += 1;
    }
    s32 k = n + 60;
    if (k < 0) k = 0;
    if (k > 127) k = 127;
    s32 j = static_cast<s32>(64.0f * f);
    if (j < 0) j = 0;
    if (j > 63) j = 63;
    return C5BASE_PITCHTABLE[k] * KEY_TABLE[j];
}

// ---------------------------------------------------------------- connect tables

void Zac_WsConnectTableSet(u32 v, u16 n) {
    // The first file to claim a virtual number keeps it until the tables are reset.
    if (v < 256 && WS_V2P_TABLE[v] == 0xFFFF) WS_V2P_TABLE[v] = n;
}
void Zac_BnkConnectTableSet(u32 v, u16 n) {
    if (v < 256 && BNK_V2P_TABLE[v] == 0xFFFF) BNK_V2P_TABLE[v] = n;
}
u16 Zac_WsVirtualToPhysical(u32 v) { return v < 256 ? WS_V2P_TABLE[v] : 0xFFFF; }
u16 Zac_BnkVirtualToPhysical(u32 v) { return v < 256 ? BNK_V2P_TABLE[v] : 0xFFFF; }
void Zac_ConnectTableInit(void) {
    fill_pitch_tables();
    for (s32 i = 0; i < 256; i++) WS_V2P_TABLE[i] = BNK_V2P_TABLE[i] = 0xFFFF;
}

// ---------------------------------------------------------------- ARAM loading

void Zac_WaveDirectorySet(const char* path) { snprintf(extdir, sizeof extdir, "%s", path ? path : ""); }

ZacARAMCallback Zac_RegisterARAMCallback(ZacARAMCallback callback) {
    ARCALL = callback;
    // Returns the callback just set, not the one it replaces.
    return callback;
}

zaheap_* Get_AramMotherHeap(void) { return &aram_mother; }

void Init_AramMotherHeap(void) {
    // The ARAM is claimed once; a second run would set up the mother heap anew under heaps already
    // taken from it.
    if (mother_made) return;
    mother_made = true;
    u32 size = 0;
    const u32 address = ARAllocFull(&size);
    Zac_InitMotherHeap(&aram_mother, address, size, 0);
}

u32 LoadAram(const char* path, s32* status, u32 aram) {
    DVDT_LoadtoARAM(0, path, aram, 0, 0, status, nullptr);
    // The address says where the data goes, not that it has arrived; the result of the load comes
    // through status.
    return aram;
}

u32 LoadAramSingle(const char* path, u32 offset, u32 length, s32* status, u32 aram) {
    DVDT_LoadtoARAM(0, path, aram, offset, length, status, nullptr);
    return aram;
}

u32 LoadAram_Default(const char* name, u32 offset, u32 size, s32* status, zaheap_* heap) {
    Init_AramMotherHeap();
    char path[128];
    snprintf(path, sizeof path, "%s%s", extdir, name ? name : "");
    // Offset and size both 0 ask for the whole file, whose size is then looked up.
    if (offset != 0 || size != 0) {
        if (!Zac_AllocHeap(heap, &aram_mother, size)) return 0;
        return LoadAramSingle(path, offset, size, status, heap->address);
    }
    size = DVDT_CheckFile(path);
    if (size == 0 || !Zac_AllocHeap(heap, &aram_mother, size)) return 0;
    return LoadAram(path, status, heap->address);
}

u32 LoadAram_All(const char* name, s32* status, zaheap_* heap) {
    return ARCALL ? ARCALL(name, 0, 0, status, heap) : 0;
}

u32 LoadAram_One(const char* name, u32 offset, u32 size, s32* status, zaheap_* heap) {
    return ARCALL ? ARCALL(name, offset, size, status, heap) : 0;
}

// The mother heap is made again on the next load (tests only).
void pc_zac_bank_reset(void) {
    mother_made = false;
    aram_mother = zaheap_{};
    ARCALL = LoadAram_Default;
    snprintf(extdir, sizeof extdir, "/Banks/");
}

// ---------------------------------------------------------------- wave scenes

u32 UpdateWave(PCZWaveArchive* a, PCZWaveIdList* list, u32 first) {
    if (!list) return first;
    zaheap_* ah = Wave_ArcHeap(a);
    for (u32 i = 0; i < list->count; i++) {
        CtrlWave_* w = list->ids[i];
        if (!w) continue;
        // Control i takes wave first + i. Past the end of the archive it gets null, which makes
        // the search pass it over.
        const u32 index = first + i;
        PCZWave* info = index < a->count ? a->waves[index] : nullptr;
        Wave_SetCtrlInfo(w, info);
        if (info && heap_placed(ah)) {
            // The control's heap is a window into the archive's memory at the wave's offset, its
            // size rounded up to 32 bytes: 33 becomes 64.
            Zac_SelfAllocHeap(Wave_CtrlHeap(w), ah, (info->size + 31) & ~31u, ah->address + info->offset);
        }
    }
    // Tells the caller where the next list's waves begin in the same archive.
    return first + list->count;
}

void UpdateWave_Extern(PCZWaveTable* info, PCZSceneTable* table, PCZWaveIdList* list) {
    if (!list) return;
    for (u32 i = 0; i < list->count; i++) {
        CtrlWave_* w = list->ids[i];
        zaheap_* wh = Wave_CtrlHeap(w);
        // Controls that already have memory are skipped, so setting the scene again does not load
        // their waves twice.
        if (!w || !wh || heap_placed(wh)) continue;
        // The high half of the id names the scene that owns the wave and the low half the wave:
        // 0x00020005 is wave 5 of scene 2.
        const u32 linked = w->id >> 16;
        PCZWaveIdList* df = scene_list(scene_of(table, linked), 0);
        if (!df) continue;
        u32 position = 0;
        CtrlWave_* found = nullptr;
        for (u32 k = 0; k < df->count; k++) {
            if (df->ids[k] && (df->ids[k]->id & 0xFFFF) == (w->id & 0xFFFF)) {
                found = df->ids[k];
                // The place in the first list is also the wave's index in that scene's archive,
                // matching UpdateWave with first = 0.
                position = k;
                break;
            }
        }
        if (!found) continue;
        zaheap_* fh = Wave_CtrlHeap(found);
        // If the owning scene's control has memory, share it instead of loading the wave again.
        if (heap_placed(fh)) {
            Wave_SetCtrlInfo(w, Wave_CtrlInfo(found));
            Zac_SelfInitHeap(wh, fh->address, fh->size, 0);
            Zac_SetGroupHeap(wh, fh);
            continue;
        }
        PCZWaveArchive* a = linked < info->count ? info->archives[linked] : nullptr;
        PCZWave* wave = a && position < a->count ? a->waves[position] : nullptr;
        if (!wave) continue;
        s32* status = Wave_CtrlStatus(w);
        Wave_SetCtrlInfo(w, wave);
        // The status must be cleared and tied to the wave before the load starts, or a finished
        // load could be reset to 0.
        __atomic_store_n(status, 0, __ATOMIC_RELEASE);
        Wave_SetInfoStatus(wave, status);
        LoadAram_One(a->name, wave->offset, wave->size, status, wh);
        if (zaheap_* ah = Wave_ArcHeap(a)) Zac_SetGroupHeap(wh, ah);
    }
}

s32 Zac_SceneSet(PCZWaveTable* info, PCZSceneTable* table, s32 scene, s32 make_current) {
    if (!info || !table || scene < 0 || static_cast<u32>(scene) >= info->count) return 0;
    PCZWaveArchive* a = info->archives[scene];
    zaheap_* ah = Wave_ArcHeap(a);
    s32* status = Wave_ArcStatus(a);
    if (!a || !ah) return 0;
    // An archive already in ARAM is reused, and its waves are tied to the archive's status again
    // in case single loads had changed that.
    if (heap_placed(ah) && Wave_LoadStatus(status) > 0) {
        for (u32 i = 0; i < a->count; i++) Wave_SetInfoStatus(a->waves[i], status);
    } else {
        __atomic_store_n(status, 0, __ATOMIC_RELEASE);
        for (u32 i = 0; i < a->count; i++) Wave_SetInfoStatus(a->waves[i], status);
        if (LoadAram_All(a->name, status, ah) == 0) return 0;
    }
    PCZScene* sc = scene_of(table, static_cast<u32>(scene));
    // Comes after the load call because the controls' heaps are placed from the archive heap's
    // address.
    const u32 next = UpdateWave(a, scene_list(sc, 0), 0);
    // With links, the second list names waves of other scenes; without, its waves follow those of
    // the first list in this archive.
    if (Wave_SceneLinkCount(sc) != 0)
        UpdateWave_Extern(info, table, scene_list(sc, 1));
    else
        UpdateWave(a, scene_list(sc, 1), next);
    // The search in GetSoundHandle starts from this scene.
    if (make_current) table->words[1] = static_cast<u32>(scene);
    return 1;
}

CtrlWave_* SearchWave(PCZWaveIdList* list, u32 wave) {
    if (!list) return nullptr;
    for (u32 i = 0; i < list->count; i++) {
        // Compares the low halves only, because the high half of a control's id holds a scene
        // number.
        if (list->ids[i] && (list->ids[i]->id & 0xFFFF) == (wave & 0xFFFF)) return list->ids[i];
    }
    return nullptr;
}

CtrlWave_* __GetSoundHandle(PCZSceneTable* table, u32 id, u32 scene) { return search_scene(table, id, scene, 0); }

CtrlWave_* GetSoundHandle(PCZSceneTable* table, u32 id) {
    if (!table) return nullptr;
    CtrlWave_* w = __GetSoundHandle(table, id, table->words[1]);
    if (!w) return nullptr;
    // A load that failed (-1) is as absent as one still running.
    return Wave_LoadStatus(Wave_InfoStatus(Wave_CtrlInfo(w))) > 0 ? w : nullptr;
}

// ---------------------------------------------------------------- wave groups

void Wavegroup_Init(void) {
    for (s32 i = 0; i < 256; i++) {
        wavegroup[i] = nullptr;
        wavearc[i] = nullptr;
    }
}

void PTconvert(void*) {}

PCZSceneTable* Wave_Test(void* file) {
    PTconvert(file);
    PCZWsys* w = static_cast<PCZWsys*>(file);
    if (!w || !w->waves || !w->scenes) return nullptr;
    if (w->waves->word0 != kWINF || w->scenes->words[0] != kWBCT) return nullptr;
    const BOOL level = OSDisableInterrupts();
    init_archive_heaps(w->waves);
    init_control_heaps(w->scenes);
    // Restores the earlier state, so a caller that already had interrupts off keeps them off.
    OSRestoreInterrupts(level);
    CGRP_ARRAY = w->scenes;
    return w->scenes;
}

s32 Wavegroup_Regist(void* file, s32 number) {
    if (!file || number < 0 || number >= 256) return 0;
    u32 virt;
    memcpy(&virt, static_cast<u8*>(file) + 8, 4);
    Zac_WsConnectTableSet(virt, static_cast<u16>(number));
    wavegroup[number] = Wave_Test(file);
    wavearc[number] = wavegroup[number] ? static_cast<PCZWsys*>(file)->waves : nullptr;
    if (!wavegroup[number]) return 0;
    // Scene 0 is current until a scene is set with the flag.
    wavegroup[number]->words[1] = 0;
    return 1;
}

PCZSceneTable* WaveidToWavegroup(u32 id, u32 group) {
    // A high half of 0xFFFF means the id names no group and the given one applies; otherwise it is
    // a virtual number. An unknown one maps to 0xFFFF, which the range test below turns into null.
    const u32 g = id < 0xFFFF0000u ? Zac_WsVirtualToPhysical(id >> 16) : group;
    return g < 256 ? wavegroup[g] : nullptr;
}

s32 __WaveScene_Set(s32 number, s32 scene, s32 flag) {
    if (number < 0 || number >= 256 || !wavegroup[number] || scene < 0) return 0;
    // Checked against the scene table here; Zac_SceneSet checks the same number against the
    // archive table.
    if (wavegroup[number]->count <= static_cast<u32>(scene)) return 0;
    return Zac_SceneSet(wavearc[number], wavegroup[number], scene, flag);
}

// Flag 1 also makes the scene current; __WaveScene_Set with 0 loads it and leaves the start of the
// search unchanged.
s32 WaveScene_Set(s32 number, s32 scene) { return __WaveScene_Set(number, scene, 1); }
