// The one rule for what the game's data objects point at (pc_data_checks.h):
// tables and lists read only inside the registered objects that hold them,
// and the line that names what is refused.
#include "pc_data_checks.h"

#include "pc_boot_fixup.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool registered(const void* p) { return pc_data_object_find(p, 1, nullptr) != 0; }

// One command as the walk reads it: two 64-bit words.
struct Command {
    u64 w0, w1;
};
static_assert(sizeof(Command) == 16, "display-list commands are 16 bytes");

enum : u32 {
    kVertices = 0x01,
    kBranchZ = 0x04,
    kMatrix = 0xDA,
    kMoveWord = 0xDB,
    kMoveMem = 0xDC,
    kCall = 0xDE,
    kEnd = 0xDF,
    kHalf1 = 0xE1,
    kLoadPalette = 0xF0,
    kTextureImage = 0xFD,
};
enum : u32 { kCallReturns = 0, kCallBranches = 1, kCallNative = 2 };
enum : u32 { kMoveWordSegment = 6 };
enum : u32 { kMoveViewport = 8, kMoveLight = 10 };
constexpr u64 kMatrixBytes = 64;
constexpr u64 kMovedBytes = 16;  // a viewport, or a light
constexpr u64 kVertexBytes = 16;

// The calls and branches one check follows at most (a loop of branches
// among them), and the commands it reads at most in all: far more than any
// list of the disc holds, far fewer than a tree of lists that never end
// would ask for.
constexpr s32 kMaxDepth = 18;
constexpr u64 kMaxCommands = 1u << 20;

// An address the walk resolves through its segment table rather than
// following it: left to the walk.
bool segment_address(u64 a) { return a >= 0x3000000u && a < 0x10000000u; }

const void* host(u64 a) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(a)); }

// Whether what a command of a registered list points at by a host address
// (`bytes` from there) lies in a registered object; a segment address and
// null are the walk's.
bool points_fit(const void* from, u64 address, u64 bytes) {
    if (address == 0 || segment_address(address)) return true;
    return pc_data_table_fits(from, host(address), bytes ? bytes : 1) != 0;
}

struct Walk {
    u64 commands = 0;
};

bool list_fits(const void* list, s32 depth, Walk& walk);

// Whether a list that a command at `from` calls or branches to fits: one
// the walk resolves (a segment address) or drops (null) is left to it.
bool target_fits(const void* from, u64 address, s32 depth, Walk& walk) {
    if (address == 0 || segment_address(address)) return true;
    // A list of the earlier 8-byte form is walked in its widened copy,
    // which ends.
    if (pc_raw_dl_host(host(address)) != host(address)) return true;
    if (!pc_data_table_fits(from, host(address), sizeof(Command))) return false;
    return depth < kMaxDepth && list_fits(host(address), depth + 1, walk);
}

bool list_fits(const void* list, s32 depth, Walk& walk) {
    PCDataObject obj;
    if (list == nullptr || !pc_data_object_find(list, sizeof(Command), &obj)) return false;
    if ((static_cast<const u8*>(list) - obj.addr) % sizeof(Command) != 0) return false;
    const u8* end = obj.addr + obj.size;
    u64 half1 = 0;
    for (const u8* at = static_cast<const u8*>(list); at + sizeof(Command) <= end; at += sizeof(Command)) {
        if (++walk.commands > kMaxCommands) return false;
        Command c;
        std::memcpy(&c, at, sizeof c);
        const u32 op = static_cast<u32>(c.w0 >> 24) & 0xFF;
        const u32 kind = static_cast<u32>(c.w0 >> 16) & 0xFF;
        switch (op) {
        case kEnd:
            return true;
        case kCall:
            if (kind == kCallNative) {
                if (!points_fit(at, c.w1, c.w0 & 0xFFFF)) return false;
                break;
            }
            if (kind == kCallBranches) return c.w1 != 0 && target_fits(at, c.w1, depth, walk);
            if (!target_fits(at, c.w1, depth, walk)) return false;
            break;
        case kHalf1:
            half1 = c.w1;
            break;
        case kBranchZ:
            // Always taken: the rest of the list is where it leads.
            return half1 != 0 && target_fits(at, half1, depth, walk);
        case kVertices:
            if (!points_fit(at, c.w1, kVertexBytes * ((c.w0 >> 12) & 0xFF))) return false;
            break;
        case kMatrix:
            if (!points_fit(at, c.w1, kMatrixBytes)) return false;
            break;
        case kMoveMem:
            if (((c.w0 & 0xFF) == kMoveViewport || (c.w0 & 0xFF) == kMoveLight) && !points_fit(at, c.w1, kMovedBytes))
                return false;
            break;
        case kMoveWord:
            if (kind == kMoveWordSegment && !points_fit(at, c.w1, 1)) return false;
            break;
        case kTextureImage:
            if (!points_fit(at, c.w1, 1)) return false;
            break;
        case kLoadPalette:
            // The new console's form names its palette itself.
            if (((c.w0 >> 22) & 3) == 2 && !points_fit(at, c.w1, 2 * (c.w0 & 0x3FFF))) return false;
            break;
        default:
            break;
        }
    }
    return false;
}

// What has been named: an object and a digest of its bytes when it was, in
// a table open to as many as a whole disc could refuse (each refused call of
// a list asks it again every frame). Should it ever fill, it starts afresh.
struct Refused {
    const void* object;
    u64 digest;
};
constexpr u32 kRefusedSlots = 1u << 13;
Refused l_refused[kRefusedSlots];
u32 l_refused_count;

u64 digest_of(const void* object, u32 bytes) {
    u64 h = 1469598103934665603ull;
    const u8* p = static_cast<const u8*>(object);
    for (u32 i = 0; i < bytes; i++) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Whether the object was named already with these bytes; if not, it is now.
bool named_before(const void* object, u64 digest) {
    if (l_refused_count >= kRefusedSlots / 2) {
        std::memset(l_refused, 0, sizeof l_refused);
        l_refused_count = 0;
    }
    u32 slot = static_cast<u32>((reinterpret_cast<uintptr_t>(object) >> 4) ^ digest) & (kRefusedSlots - 1);
    for (;; slot = (slot + 1) & (kRefusedSlots - 1)) {
        Refused& r = l_refused[slot];
        if (r.object == object && r.digest == digest) return true;
        if (r.object == nullptr) {
            r = {object, digest};
            l_refused_count++;
            return false;
        }
    }
}

}  // namespace

s32 pc_data_table_fits(const void* from, const void* table, u64 bytes) {
    if (bytes == 0) return 1;
    if (table == nullptr) return 0;
    if (pc_data_object_find(table, bytes, nullptr)) return 1;
    return !registered(table) && !registered(from);
}

s32 pc_data_list_fits(const void* list) {
    Walk walk;
    return list_fits(list, 0, walk);
}

void pc_data_refuse(const void* object, u32 bytes, const char* what, ...) {
    if (object != nullptr && named_before(object, digest_of(object, bytes))) return;
    char line[200];
    va_list args;
    va_start(args, what);
    std::vsnprintf(line, sizeof line, what, args);
    va_end(args);
    pc_log("[PC] %s does not fit its tables; not used\n", line);
}
