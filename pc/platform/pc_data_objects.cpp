// Registry of the game's data objects, kept sorted by address for look-ups.
// Registration happens mostly from static initialisers in any order, so the
// state is constant-initialised (plain zeroed statics and a constexpr mutex).
#include "pc_data_objects.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// One lock covers the objects, their running ends and the leads. It is not recursive, so a
// function named _locked, and grow() as well, runs with it already held, while add_lead calls
// pc_data_object_find before taking it.
std::mutex s_mutex;
PCDataObject* s_objects = nullptr;
// Valid only while s_sorted is true: registering appends an object without filling its entry.
u8** s_max_end = nullptr;  // s_max_end[i]: highest end among objects 0..i (sorted order)
u32 s_count = 0;
u32 s_capacity = 0;
bool s_sorted = true;

// The leads, sorted by start; a range leads once, so they never overlap.
struct Lead {
    uintptr_t start, end;
    const u8* copy;  // null: a list's room that leads by its own branch
};
Lead* s_leads = nullptr;
u32 s_lead_capacity = 0;
std::atomic<u32> s_lead_count{0};

// s_capacity moves only after both arrays have grown. If the second realloc fails, the objects
// array is merely larger than recorded and the next call resizes it again.
bool grow() {
    u32 cap = s_capacity ? s_capacity * 2 : 256;
    if (cap <= s_capacity) return false;
    auto* objs = static_cast<PCDataObject*>(realloc(s_objects, sizeof(PCDataObject) * cap));
    if (!objs) return false;
    s_objects = objs;
    auto* ends = static_cast<u8**>(realloc(s_max_end, sizeof(u8*) * cap));
    if (!ends) return false;
    s_max_end = ends;
    s_capacity = cap;
    return true;
}

// The number of objects that start at or before `at` (sorted order): the
// last of them is the first that could hold it.
u32 count_starting_by_locked(uintptr_t at) {
    // With starts 0x100, 0x200, 0x200 and 0x300, asking for 0x200 gives 3, and asking for 0x80
    // gives 0.
    u32 lo = 0, hi = s_count;
    while (lo < hi) {
        u32 mid = lo + (hi - lo) / 2;
        if (reinterpret_cast<uintptr_t>(s_objects[mid].addr) <= at) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

int compare(const void* a, const void* b) {
    const auto* x = static_cast<const PCDataObject*>(a);
    const auto* y = static_cast<const PCDataObject*>(b);
    // Compared rather than subtracted, as an address difference may not fit an int. At equal
    // starts the larger object sorts last, so a walk back meets it first.
    if (x->addr != y->addr) return x->addr < y->addr ? -1 : 1;
    return x->size < y->size ? -1 : x->size > y->size ? 1 : 0;
}

void sort_locked() {
    if (s_sorted) return;
    qsort(s_objects, s_count, sizeof(PCDataObject), compare);
    u8* max_end = nullptr;
    for (u32 i = 0; i < s_count; i++) {
        u8* end = s_objects[i].addr + s_objects[i].size;
        // A long object hides behind shorter ones that start later: 0x100..0x500 followed by
        // 0x200..0x210 gives 0x500 for both entries, which tells a search for 0x300 to keep
        // walking back.
        if (end > max_end) max_end = end;
        s_max_end[i] = max_end;
    }
    s_sorted = true;
}

}  // namespace

s32 pc_data_object_register(const void* addr, u32 size, u32 flags, const char* name) {
    if (!addr) return 0;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_count == s_capacity && !grow()) return 0;
    // Only the name's pointer is kept, so the string must outlive the registry. Duplicates and
    // overlapping objects are all stored.
    s_objects[s_count++] = PCDataObject{const_cast<u8*>(static_cast<const u8*>(addr)), size, flags, name};
    s_sorted = false;
    return 1;
}

s32 pc_data_object_find(const void* addr, u64 size, PCDataObject* out) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(addr);
    // Keeps start + size from wrapping round to a small end that would seem to fit.
    if (size > UINTPTR_MAX - start) return 0;
    const uintptr_t end = start + size;
    std::lock_guard<std::mutex> lock(s_mutex);
    sort_locked();
    // Walk back from the last object that starts at or before the range
    // while an earlier object could still reach past its end.
    for (u32 i = count_starting_by_locked(start); i-- > 0;) {
        if (reinterpret_cast<uintptr_t>(s_max_end[i]) < end) break;
        const PCDataObject& o = s_objects[i];
        const uintptr_t ostart = reinterpret_cast<uintptr_t>(o.addr);
        // The whole range must lie in this one object; two adjacent objects do not add up. A size
        // of 0 also matches at the address just past an object's end.
        if (start >= ostart && end <= ostart + o.size) {
            if (out) *out = o;
            return 1;
        }
    }
    return 0;
}

s32 pc_data_object_holding(const void* addr, PCDataObject* out) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(addr);
    std::lock_guard<std::mutex> lock(s_mutex);
    sort_locked();
    const PCDataObject* best = nullptr;
    for (u32 i = count_starting_by_locked(at); i-- > 0;) {
        // Ends are exclusive, so an object ending exactly at the address does not hold it.
        if (reinterpret_cast<uintptr_t>(s_max_end[i]) <= at) break;
        const PCDataObject& o = s_objects[i];
        const uintptr_t end = reinterpret_cast<uintptr_t>(o.addr) + o.size;
        // Among overlapping objects, the one reaching furthest past the address wins.
        if (at < end && (!best || end > reinterpret_cast<uintptr_t>(best->addr) + best->size)) best = &o;
    }
    if (!best) return 0;
    if (out) *out = *best;
    return 1;
}

s32 pc_data_object_write_list(const char* path, const void* anchor) {
    FILE* f = fopen(path, "w");
    if (!f) return 0;
    bool ok = fprintf(f, "anchor %#llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(anchor))) > 0;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        sort_locked();
        for (u32 i = 0; i < s_count && ok; i++) {
            const PCDataObject& o = s_objects[i];
            ok = fprintf(f, "%#llx %#x %u%s%s\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(o.addr)),
                         o.size, o.flags, o.name ? " " : "", o.name ? o.name : "") > 0;
        }
    }
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // buffered output that could not be written.
    return fclose(f) == 0 && ok;
}

namespace {

s32 add_lead(const void* addr, u32 size, const void* copy) {
    if (!addr || size == 0 || !pc_data_object_find(addr, size, nullptr)) return 0;
    const uintptr_t start = reinterpret_cast<uintptr_t>(addr);
    std::lock_guard<std::mutex> lock(s_mutex);
    const u32 count = s_lead_count.load(std::memory_order_relaxed);
    u32 at = 0;
    while (at < count && s_leads[at].start < start) at++;
    // Checking the two neighbours is enough, since existing leads are disjoint. Beside a lead
    // 0x100..0x140, a new one at 0x120 is refused here, one at 0x100 by the next check, and one at
    // 0x140 is accepted.
    if (at > 0 && s_leads[at - 1].end > start) return 0;
    if (at < count && s_leads[at].start < start + size) return 0;
    if (count == s_lead_capacity) {
        const u32 cap = s_lead_capacity ? s_lead_capacity * 2 : 64;
        auto* leads = static_cast<Lead*>(realloc(s_leads, sizeof(Lead) * cap));
        if (!leads) return 0;
        s_leads = leads;
        s_lead_capacity = cap;
    }
    // Shifted from the top down so that no entry is overwritten before it has moved.
    for (u32 i = count; i > at; i--) s_leads[i] = s_leads[i - 1];
    s_leads[at] = Lead{start, start + size, static_cast<const u8*>(copy)};
    s_lead_count.store(count + 1, std::memory_order_release);
    return 1;
}

}  // namespace

s32 pc_data_object_lead(const void* addr, u32 size, const void* copy) {
    return copy ? add_lead(addr, size, copy) : 0;
}

s32 pc_data_object_lead_by_branch(const void* addr, u32 size) { return add_lead(addr, size, nullptr); }

const void* pc_data_object_follow(const void* addr) {
    // Spares the lock while there are no leads; the count is read again under the lock below.
    if (s_lead_count.load(std::memory_order_acquire) == 0) return addr;
    const uintptr_t a = reinterpret_cast<uintptr_t>(addr);
    std::lock_guard<std::mutex> lock(s_mutex);
    u32 lo = 0, hi = s_lead_count.load(std::memory_order_relaxed);
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        if (s_leads[mid].start <= a) lo = mid + 1;
        else hi = mid;
    }
    if (lo == 0 || a >= s_leads[lo - 1].end || !s_leads[lo - 1].copy) return addr;
    const Lead& l = s_leads[lo - 1];
    // The offset carries over: 0x118 in a lead starting at 0x100 becomes copy + 0x18.
    return l.copy + (a - l.start);
}

void pc_data_object_clear_leads(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    // The array stays allocated for later leads, and the copies are not freed here.
    s_lead_count.store(0, std::memory_order_release);
}
