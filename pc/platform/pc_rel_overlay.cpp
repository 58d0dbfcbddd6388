// Relocation map loader: copies the game's data objects from the disc image
// over the program's own objects, converting them to host byte order.
//
// Every destination is checked against the registry of declared data objects
// before anything is written: a map made for another build would otherwise
// write wherever its stale addresses happen to point.
//
// Kinds: 0 bytes, 1 16-bit numbers, 2 32-bit numbers, 3 vertices, 4 a
// pointer, 5 a lead. A pointer record (main executable only) covers one 8-byte host
// pointer: the disc holds the address it points at as a big-endian 32-bit
// word followed by four zero bytes (zero: no pointer). The address is
// turned into the host's through the map itself: it must fall inside the
// source of a main-executable record of the map, and the pointer then
// lands the same distance into that record's destination, which the
// registry has already checked. An address inside no record, a destination
// not aligned for a pointer, or a record of another size writes nothing.
//
// A lead record says that what the disc gives an object is longer than the
// object: the map has placed it in a store of its kind with a record of its
// own, and the object leads there. Its source is where that copy starts (in
// the module and section of the lead record, for module 0 a load address),
// its size the room of the object it takes over, its destination the object.
// It takes no bytes from the disc. A display list leads by its first
// command, which becomes a branch into the copy; any other object leads
// through the registry (pc_data_object_lead), which the display-list walk
// follows. The copy's record must have been applied and hold the lead's
// size (a list's need only hold its start); a list's room must hold the
// branch, on a command's boundary, and its copy start on one. A room leads
// once.
#include "pc_rel_overlay.h"

#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"

#include <sys/mman.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

u32 pc_rel_overlay_anchor = 0x52454C4Fu;

const PCRelModuleInfo rel_modules[4] = {
    {"vinerya.rel.szs", 0},
    {"vineryd.rel.szs", 1},
    {"vineryi.rel.szs", 1},
    {"vineryo.rel.szs", 1},
};

namespace {

const char kMapName[] = "PellavineIvra.relmap";


enum { kHeaderSize = 16, kRecordSize = 16, kMinModuleSize = 64 };
enum { kFlagAsset = 1 };
enum { kKindPointer = 4, kKindLead = 5 };
enum : u32 { kBranchCommand = 0xDE010000u };  // a call that does not come back
enum { kRelocEnd = 203, kRelocSection = 202, kRelocNop = 201 };

struct Record {
    u8 module;
    u8 section;
    u8 kind;
    u8 flags;
    u32 source;
    u32 size;
    u32 dest;
    u8* target;          // host address of the destination, null when refused
    PCDataObject object; // the data object holding it (for a record too long for it, the one it starts in)
    bool too_long;       // starts inside `object` but runs past its end
    bool applied;        // its bytes are in place
};

u32 le32(const u8* p) { return static_cast<u32>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

bool range_ok(u64 offset, u64 length, u64 limit) { return offset <= limit && length <= limit - offset; }

void mark(PCRelModule* mod, u32 section, u64 offset, u32 count) {
    if (section >= mod->section_count) return;
    PCRelSection& s = mod->sections[section];
    if (!s.mask || !range_ok(offset, count, s.size)) return;
    memset(s.mask + offset, 1, count);
}

int compare_u32(const void* a, const void* b) {
    u32 x = *static_cast<const u32*>(a), y = *static_cast<const u32*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void scan_relocations(PCRelModule* mod) {
    const u8* d = mod->data;
    const u32 imp_offset = pc_be32(d + 0x28);
    const u32 imp_size = pc_be32(d + 0x2C);
    if (imp_offset > mod->size) return;
    u64 entries = imp_size / 8;
    const u64 fit = (mod->size - imp_offset) / 8;
    if (entries > fit) entries = fit;
    if (entries == 0) return;
    // Lists shared by several imports mark the same bytes: walk each once.
    u32* lists = static_cast<u32*>(malloc(entries * sizeof(u32)));
    if (!lists) return;
    for (u64 i = 0; i < entries; i++) lists[i] = pc_be32(d + imp_offset + i * 8 + 4);
    qsort(lists, entries, sizeof(u32), compare_u32);
    for (u64 i = 0; i < entries; i++) {
        if (i > 0 && lists[i] == lists[i - 1]) continue;
        u32 section = 0;
        u64 running = 0;
        for (u64 pos = lists[i]; pos + 8 <= mod->size; pos += 8) {
            const u16 delta = pc_be16(d + pos);
            const u8 type = d[pos + 2];
            const u8 sec = d[pos + 3];
            if (type == kRelocEnd) break;
            if (type == kRelocSection) {
                section = sec;
                running = 0;
                continue;
            }
            running += delta;
            if (type == kRelocNop) continue;
            mark(mod, section, running, (type == 1 || type == 2 || type == 10) ? 4 : 2);
        }
    }
    free(lists);
}

// Converts one element from the disc's byte order; returns its width.
void convert(u8 kind, const u8* in, u8* out) {
    switch (kind) {
    case 1:
        out[0] = in[1];
        out[1] = in[0];
        break;
    case 2:
        for (int i = 0; i < 4; i++) out[i] = in[3 - i];
        break;
    case 3:
        // Three coordinates, a flag word and two texture coordinates are
        // 16-bit; the colour or normal bytes keep their order.
        for (int i = 0; i < 12; i += 2) {
            out[i] = in[i + 1];
            out[i + 1] = in[i];
        }
        memcpy(out + 12, in + 12, 4);
        break;
    default:
        out[0] = in[0];
        break;
    }
}

u32 element_width(u8 kind) {
    switch (kind) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 16;
    default: return 1;
    }
}

bool make_writable(const PCDataObject& obj) {
    if (!(obj.flags & PC_DATA_OBJECT_READONLY)) return true;
    const long page = sysconf(_SC_PAGESIZE);
    const uintptr_t mask = static_cast<uintptr_t>(page > 0 ? page : 4096) - 1;
    const uintptr_t start = reinterpret_cast<uintptr_t>(obj.addr) & ~mask;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(obj.addr) + obj.size + mask) & ~mask;
    if (end == start) return true;
    return mprotect(reinterpret_cast<void*>(start), end - start, PROT_READ | PROT_WRITE) == 0;
}

// Writes `length` bytes at `dst` inside `object`, opening it for writing
// when it lives in read-only data.
bool write_bytes(const PCDataObject& object, u8* dst, const void* bytes, u32 length) {
    if (memcmp(dst, bytes, length) == 0) return true;
    if (!make_writable(object)) {
        fprintf(stderr, "[PC] cannot make data object %p writable\n", static_cast<void*>(dst));
        return false;
    }
    memcpy(dst, bytes, length);
    return true;
}

// The host address of disc address `address`: the same distance into the
// destination of the record of `module` (and for modules 1-4 of `section`)
// whose source holds it, or null. When `room` is given the record must also
// hold that many bytes from there and have been applied.
// A pointer record's own field counts too: a joint table whose first joint
// points at its model is pointed at through that field.
u8* translate(const Record* recs, u32 count, u32 module, u32 section, u32 address, const u32* room = nullptr) {
    for (u32 i = 0; i < count; i++) {
        const Record& t = recs[i];
        // A lead's source is its copy's, which the copy's own record holds.
        if (t.kind == kKindLead || t.module != module || (module != 0 && t.section != section) || !t.target) continue;
        if (address < t.source || address - t.source >= t.size) continue;
        if (room && (!t.applied || *room > t.size - (address - t.source))) return nullptr;
        return t.target + (address - t.source);
    }
    return nullptr;
}

// Writes one pointer record; false when its field or its address is refused,
// which one line on standard error names.
bool apply_pointer(const Record& r, const u8* src, const Record* recs, u32 count) {
    if (r.size != sizeof(void*) || reinterpret_cast<uintptr_t>(r.target) % alignof(void*) != 0) {
        fprintf(stderr, "[PC] relocation map: the pointer record for 0x%08X is not one aligned %u-byte field\n",
                r.dest, static_cast<unsigned>(sizeof(void*)));
        return false;
    }
    const u32 address = pc_be32(src);
    if (pc_be32(src + 4) != 0) {
        fprintf(stderr, "[PC] relocation map: the pointer for 0x%08X is wider than a disc address\n", r.dest);
        return false;
    }
    u8* host = nullptr;
    if (address != 0) {
        host = translate(recs, count, 0, 0, address);
        if (!host) {
            // Past the end of the record (a store's among them) or inside none.
            fprintf(stderr, "[PC] relocation map: the pointer for 0x%08X points at 0x%08X, which no record holds\n",
                    r.dest, address);
            return false;
        }
    }
    return write_bytes(r.object, r.target, &host, sizeof host);
}

// Makes one lead; false when it is refused, which one line names.
bool apply_lead(const Record& r, const Record* recs, u32 count) {
    const bool list = (r.object.flags & PC_DATA_OBJECT_LIST) != 0;
    // A list's copy need only start inside an applied record (the branch
    // lands there and the list goes on as long as it is; its first command
    // may keep a word of the program's); any other copy must hold every
    // address of the room that leads into it.
    const u32 room = list ? 1u : r.size;
    u8* copy = translate(recs, count, r.module, r.section, r.source, &room);
    const u32 at = static_cast<u32>(r.target - r.object.addr);
    const char* name = r.object.name ? r.object.name : "a data object";
    if (!copy && list) {
        fprintf(stderr, "[PC] relocation map: %s+%u leads to 0x%08X, which no applied record holds\n", name, at,
                r.source);
        return false;
    }
    if (!copy) {
        fprintf(stderr, "[PC] relocation map: %s+%u leads to 0x%08X, where no applied record holds %u bytes\n", name,
                at, r.source, room);
        return false;
    }
    if (!list) {
        if (pc_data_object_lead(r.target, r.size, copy)) return true;
        fprintf(stderr, "[PC] relocation map: %s+%u %s\n", name, at, r.size == 0 ? "leads no room" : "leads twice");
        return false;
    }
    if (r.size < sizeof(u64) * 2 || at % 16 != 0 || reinterpret_cast<uintptr_t>(copy) % 16 != 0) {
        fprintf(stderr, "[PC] relocation map: %s+%u cannot lead by a branch (%u bytes of room)\n", name, at, r.size);
        return false;
    }
    if (!pc_data_object_lead_by_branch(r.target, r.size)) {
        fprintf(stderr, "[PC] relocation map: %s+%u leads twice\n", name, at);
        return false;
    }
    const u64 branch[2] = {kBranchCommand, static_cast<u64>(reinterpret_cast<uintptr_t>(copy))};
    return write_bytes(r.object, r.target, branch, sizeof branch);
}

// Writes the elements of one record that differ from the disc. Returns false
// when the destination could not be made writable.
bool apply(const Record& r, const u8* src, const u8* mask) {
    const u32 w = element_width(r.kind);
    bool opened = false;
    u8 elem[16];
    for (u64 off = 0; off + w <= r.size; off += w) {
        if (mask) {
            bool relocated = false;
            for (u32 i = 0; i < w; i++) relocated |= mask[off + i] != 0;
            if (relocated) continue;  // the program's own value stays
        }
        convert(r.kind, src + off, elem);
        u8* dst = r.target + off;
        if (memcmp(dst, elem, w) == 0) continue;
        if (!opened) {
            if (getenv("PC_RELOVL_DEBUG")) {
                printf("[RELOVL] size %#x kind %u dst %p differs at +%#x\n", r.size, r.kind,
                       static_cast<void*>(r.target), static_cast<u32>(off));
            }
            if (!make_writable(r.object)) {
                fprintf(stderr, "[PC] cannot make data object %p writable\n", static_cast<void*>(r.target));
                return false;
            }
            opened = true;
        }
        memcpy(dst, elem, w);
    }
    return true;
}

// The bytes (and mask) of a record in an open module, or null.
const u8* locate(const PCRelModule& mod, u32 module, const Record& r, const u8** mask) {
    *mask = nullptr;
    if (module == 0) {
        for (u32 i = 0; i < mod.section_count; i++) {
            const PCRelSection& s = mod.sections[i];
            if (s.offset == 0) continue;
            if (r.source < s.addr || !range_ok(r.source - s.addr, r.size, s.size)) continue;
            const u64 at = static_cast<u64>(s.offset) + (r.source - s.addr);
            if (!range_ok(at, r.size, mod.size)) return nullptr;  // section cut short by the image
            return mod.data + at;
        }
        return nullptr;
    }
    if (r.section >= mod.section_count) return nullptr;
    const PCRelSection& s = mod.sections[r.section];
    if (s.offset == 0 || !range_ok(r.source, r.size, s.size)) return nullptr;
    if (s.mask) *mask = s.mask + r.source;
    return mod.data + s.offset + r.source;
}

// A record that starts inside a data object but runs past its end belongs
// to this build (its address is one of the program's) and is only too long:
// it alone is left out. A record that starts in no object is not this
// build's.
bool starts_inside(Record& r, u8* target) {
    if (!pc_data_object_holding(target, &r.object)) return false;
    r.too_long = true;
    return true;
}

// The one line that names a record left out for its length.
void report_too_long(const Record& r, const u8* target) {
    const PCDataObject& o = r.object;
    const u32 at = static_cast<u32>(target - o.addr);
    if (o.name) {
        fprintf(stderr, "[PC] relocation map: %s (%u bytes) cannot take a record of %u bytes at +%u; the record is left out\n",
                o.name, o.size, r.size, at);
    } else {
        fprintf(stderr,
                "[PC] relocation map: the data object at %p (%u bytes) cannot take a record of %u bytes at +%u; the "
                "record is left out\n",
                static_cast<void*>(o.addr), o.size, r.size, at);
    }
}

// Where a record's destination lies in this program. The offset from the
// anchor is taken modulo 2^32, so a map written with 32-bit addresses also
// fits a program loaded above 4 GiB.
u8* destination(const Record& r, u32 anchor, uintptr_t here) {
    const intptr_t offset = static_cast<s32>(r.dest - anchor);
    return reinterpret_cast<u8*>(here + offset);
}

bool takes_part(const Record& r, u32 module, s32 ko_mode) {
    if (r.module != module) return false;
    if (r.flags & kFlagAsset) return true;
    if (module >= 1 && rel_modules[module - 1].apply_all) return true;
    return ko_mode && (r.kind == 0 || r.kind == 1);
}

}  // namespace

void free_rel(PCRelModule* mod) {
    for (u32 i = 0; i < PC_REL_MAX_SECTIONS; i++) free(mod->sections[i].mask);
    free(mod->data);
    memset(mod, 0, sizeof *mod);
}

s32 load_rel(u8* data, u32 size, PCRelModule* mod) {
    memset(mod, 0, sizeof *mod);
    mod->data = data;
    mod->size = size;
    if (!data || size < kMinModuleSize) goto fail;
    {
        const u32 count = pc_be32(data + 0x0C);
        const u32 table = pc_be32(data + 0x10);
        if (count > PC_REL_MAX_SECTIONS || !range_ok(table, static_cast<u64>(count) * 8, size)) goto fail;
        mod->section_count = count;
        for (u32 i = 0; i < count; i++) {
            const u32 offset = pc_be32(data + table + i * 8) & ~1u;
            const u32 length = pc_be32(data + table + i * 8 + 4);
            if (offset == 0 || !range_ok(offset, length, size)) continue;
            PCRelSection& s = mod->sections[i];
            s.mask = static_cast<u8*>(calloc(length ? length : 1, 1));
            if (!s.mask) goto fail;
            s.offset = offset;
            s.size = length;
        }
    }
    scan_relocations(mod);
    return 1;
fail:
    free_rel(mod);
    return 0;
}

s32 load_main_image(u8* data, u32 size, PCRelModule* mod) {
    memset(mod, 0, sizeof *mod);
    mod->data = data;
    mod->size = size;
    if (!data || size < 0xD8) {
        free_rel(mod);
        return 0;
    }
    mod->section_count = PC_REL_MAIN_SECTIONS;
    for (u32 i = 0; i < PC_REL_MAIN_SECTIONS; i++) {
        PCRelSection& s = mod->sections[i];
        s.offset = pc_be32(data + 0x00 + i * 4);
        s.addr = pc_be32(data + 0x48 + i * 4);
        s.size = pc_be32(data + 0x90 + i * 4);
    }
    return 1;
}

s32 pc_rel_overlay_run(const u8* map, size_t map_size, const PCRelSource* src, s32 ko_mode,
                       PCRelStats* stats) {
    PCRelStats st = {0, 0, 0, 0, 0};
    if (stats) *stats = st;
    if (!map || map_size < kHeaderSize || memcmp(map, "RELO", 4) != 0) return PC_REL_MAP_DAMAGED;
    const u32 count = le32(map + 8);
    const u32 anchor = le32(map + 12);
    if (static_cast<u64>(count) * kRecordSize > map_size - kHeaderSize) return PC_REL_MAP_DAMAGED;

    Record* recs = static_cast<Record*>(calloc(count ? count : 1, sizeof(Record)));
    if (!recs) return PC_REL_MAP_DAMAGED;
    // The leads belong to the map that makes them.
    pc_data_object_clear_leads();

    const uintptr_t here = reinterpret_cast<uintptr_t>(&pc_rel_overlay_anchor);
    s32 result = PC_REL_OK;
    for (u32 i = 0; i < count; i++) {
        const u8* p = map + kHeaderSize + static_cast<size_t>(i) * kRecordSize;
        Record& r = recs[i];
        r.module = p[0];
        r.section = p[1];
        r.kind = p[2];
        r.flags = p[3];
        r.source = le32(p + 4);
        r.size = le32(p + 8);
        r.dest = le32(p + 12);
        if (r.flags & kFlagAsset) st.assets_total++;
        u8* target = destination(r, anchor, here);
        if (pc_data_object_find(target, r.size, &r.object)) {
            r.target = target;
        } else if (starts_inside(r, target)) {
            st.refused++;
            if (r.flags & kFlagAsset) st.assets_refused++;
        } else if (r.flags & kFlagAsset) {
            result = PC_REL_MAP_FOREIGN;  // nothing is written from a map that does not fit
        }
    }
    if (result != PC_REL_OK) {
        free(recs);
        st.refused = st.assets_refused = 0;
        if (stats) *stats = st;
        return result;
    }
    for (u32 i = 0; i < count; i++) {
        if (recs[i].too_long) report_too_long(recs[i], destination(recs[i], anchor, here));
    }

    for (u32 module = 0; module < PC_REL_MODULE_COUNT; module++) {
        bool wanted = false;
        for (u32 i = 0; i < count && !wanted; i++) wanted = takes_part(recs[i], module, ko_mode);
        if (!wanted || !src || !src->load) continue;

        const char* name = module ? rel_modules[module - 1].name : "main executable";
        u32 size = 0;
        u8* bytes = src->load(src->ctx, module, name, &size);
        PCRelModule mod;
        const s32 ok = module ? load_rel(bytes, size, &mod) : load_main_image(bytes, size, &mod);
        if (!ok) continue;
        // The numbers first, then the pointers, which may lie inside them,
        // and the leads, which lead into them.
        for (int pass = 0; pass < 2; pass++) {
            for (u32 i = 0; i < count; i++) {
                Record& r = recs[i];
                if (!takes_part(r, module, ko_mode) || !r.target) continue;
                const bool linking = r.kind == kKindPointer || r.kind == kKindLead;
                if (linking != (pass == 1)) continue;
                // A pointer of a relocatable module is the module's own to fix.
                if (r.kind == kKindPointer && module != 0) continue;
                if (r.kind == kKindLead) {
                    if (!apply_lead(r, recs, count)) continue;
                } else {
                    const u8* mask = nullptr;
                    const u8* from = locate(mod, module, r, &mask);
                    if (!from) continue;
                    if (r.kind == kKindPointer ? !apply_pointer(r, from, recs, count) : !apply(r, from, mask)) continue;
                }
                r.applied = true;
                st.applied++;
                if (r.flags & kFlagAsset) st.assets_applied++;
            }
        }
        free_rel(&mod);
    }
    free(recs);

    printf("[PC] loaded %u data objects from the disc (%u of %u assets)\n", st.applied, st.assets_applied,
           st.assets_total);
    if (stats) *stats = st;
    return st.assets_applied + st.assets_refused < st.assets_total ? PC_REL_ASSETS_MISSING : PC_REL_OK;
}

// A folder `make demo` set up (tools/setup_demo.py leaves its arrival
// script and clock options beside the test disc): its map belongs to the
// test disc, and an empty one would blank every scene.
static bool demo_folder(void) {
    struct stat st;
    return stat("arrival.txt", &st) == 0 && S_ISREG(st.st_mode) && stat("clock.txt", &st) == 0 &&
           S_ISREG(st.st_mode);
}

// Stops the start naming the map where it was looked for, what is wrong with
// it and how to get one that fits the folder, in both languages as the disc
// messages.
[[noreturn]] static void relmap_fatal(const char* what_en, const char* what_ko) {
    char cwd[2048];
    char path[2200];
    if (getcwd(cwd, sizeof cwd)) snprintf(path, sizeof path, "%s/%s", cwd, kMapName);
    else snprintf(path, sizeof path, "%s", kMapName);
    if (demo_folder()) {
        pc_fatal("재배치 맵 %s: %s.\n"
                 "'make demo'가 이 빌드에 맞는 테스트 디스크와 맵을 다시 만듭니다.\n\n"
                 "The relocation map %s %s.\n"
                 "'make demo' makes the test disc and its map again for this build.",
                 path, what_ko, path, what_en);
    }
    pc_fatal("재배치 맵 %s: %s.\n"
             "빈 맵은 'make run'이 만들어 줍니다 (또는 python3 tools/make_relmap.py %s).\n\n"
             "The relocation map %s %s.\n"
             "'make run' writes an empty one (or: python3 tools/make_relmap.py %s).",
             path, what_ko, path, path, what_en, path);
}

void pc_rel_overlay_apply_from(const PCRelSource* src) {
    // Only a regular file is opened, checked first: a folder reads as
    // nothing (or fails only in some builds) and a FIFO would hang the start.
    struct stat st;
    if (stat(kMapName, &st) != 0) relmap_fatal("is missing", "파일이 없습니다");
    if (!S_ISREG(st.st_mode)) relmap_fatal("is not a regular file", "일반 파일이 아닙니다");
    FILE* f = fopen(kMapName, "rb");
    if (!f) relmap_fatal("cannot be read", "파일을 읽을 수 없습니다");
    u8* map = nullptr;
    long length = -1;
    if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
    if (length >= 0 && fseek(f, 0, SEEK_SET) == 0) {
        map = static_cast<u8*>(malloc(length ? static_cast<size_t>(length) : 1));
        if (map && fread(map, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)) length = -1;
    }
    fclose(f);
    if (!map || length < 0) {
        free(map);
        relmap_fatal("is damaged", "파일이 손상되었습니다");
    }
    const s32 result = pc_rel_overlay_run(map, static_cast<size_t>(length), src, g_pc_ko_mode, nullptr);
    free(map);
    switch (result) {
    case PC_REL_OK:
        return;
    case PC_REL_MAP_FOREIGN:
        relmap_fatal("does not belong to this program", "이 프로그램의 맵이 아닙니다");
    case PC_REL_ASSETS_MISSING:
        relmap_fatal("names data objects that the disc image does not hold",
                     "맵이 가리키는 데이터 일부가 디스크 이미지에 없습니다");
    default:
        relmap_fatal("is damaged", "파일이 손상되었습니다");
    }
}
