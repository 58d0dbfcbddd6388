// VCDIFF (RFC 3284) decoding as xdelta writes it: the default code table and
// address caches, no secondary compression, and xdelta's Adler-32 of each
// target window. The source and target go through the caller's callbacks,
// one window at a time.
#include "pc_ko_codec.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// kNoop must be 0: build_table clears the table and leaves the second half of single instructions
// untouched.
enum : u8 { kNoop = 0, kAdd = 1, kRun = 2, kCopy = 3 };

// One opcode stands for up to two instructions, run in order. A size of 0 means that the size
// follows in the instruction section; mode matters only for kCopy.
struct Code {
    u8 type[2];
    u8 size[2];
    u8 mode[2];
};

Code s_table[256];
std::once_flag s_table_once;

// The position of an entry is its opcode, so the order of these loops is part of the format. Run
// is 0, adds are 1 to 18, copies 19 to 162, add-copy pairs 163 to 246, and copy-add pairs 247 to
// 255.
void build_table() {
    memset(s_table, 0, sizeof s_table);
    int i = 0;
    s_table[i++].type[0] = kRun;  // size 0: the size follows
    for (int size = 0; size <= 17; size++, i++) {
        s_table[i].type[0] = kAdd;
        s_table[i].size[0] = static_cast<u8>(size);
    }
    for (int mode = 0; mode < 9; mode++) {
        // The first entry of each mode keeps size 0, so its size is read from the instruction
        // section.
        s_table[i].type[0] = kCopy;
        s_table[i].mode[0] = static_cast<u8>(mode);
        i++;
        for (int size = 4; size <= 18; size++, i++) {
            s_table[i].type[0] = kCopy;
            s_table[i].size[0] = static_cast<u8>(size);
            s_table[i].mode[0] = static_cast<u8>(mode);
        }
    }
    for (int mode = 0; mode < 6; mode++) {
        for (int add = 1; add <= 4; add++) {
            for (int copy = 4; copy <= 6; copy++, i++) {
                s_table[i] = Code{{kAdd, kCopy}, {static_cast<u8>(add), static_cast<u8>(copy)}, {0, static_cast<u8>(mode)}};
            }
        }
    }
    for (int mode = 6; mode < 9; mode++) {
        for (int add = 1; add <= 4; add++, i++) {
            s_table[i] = Code{{kAdd, kCopy}, {static_cast<u8>(add), 4}, {0, static_cast<u8>(mode)}};
        }
    }
    for (int mode = 0; mode < 9; mode++, i++) s_table[i] = Code{{kCopy, kAdd}, {4, 1}, {static_cast<u8>(mode), 0}};
}

constexpr int kNear = 4;
constexpr int kSame = 3;

// A bounded reader over memory it does not own. A failed byte or skip leaves it where it was.
struct Cursor {
    const u8* p;
    size_t left;
    bool byte(u8* v) {
        if (!left) return false;
        *v = *p++;
        left--;
        return true;
    }
    // The RFC's variable-length integer: at most ten bytes, within 64 bits.
    bool varint(u64* v) {
        u64 value = 0;
        for (int n = 0; n < 10; n++) {
            u8 b;
            if (!byte(&b)) return false;
            // Checked before the shift so that no high bits are lost: a value below 2^57 still
            // fits after moving up 7. Groups come most significant first, so 0x82 0x2C is 2 * 128
            // + 44 = 300.
            if (value >> 57) return false;
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                *v = value;
                return true;
            }
        }
        return false;
    }
    bool skip(u64 n) {
        if (n > left) return false;
        p += n;
        left -= n;
        return true;
    }
};

// The parsed header of one window. The data, inst and addr pointers lead into the patch itself, so
// the patch must outlive the Window.
struct Window {
    u8 indicator;
    u64 source_size, source_pos;
    u64 target_length;
    bool has_adler;
    u32 adler;
    const u8* data;
    u64 data_length;
    const u8* inst;
    u64 inst_length;
    const u8* addr;
    u64 addr_length;
};

s32 read_header(Cursor* c) {
    static const u8 kMagic[4] = {0xD6, 0xC3, 0xC4, 0x00};
    for (u8 m : kMagic) {
        u8 b;
        if (!c->byte(&b) || b != m) return KO_VCDIFF_DAMAGED;
    }
    u8 ind;
    if (!c->byte(&ind)) return KO_VCDIFF_DAMAGED;
    if (ind > 7) return KO_VCDIFF_DAMAGED;
    // The low two bits announce a secondary compressor or a custom code table, neither of which
    // this decoder handles. Bit 4 marks an application header, which is skipped by its length.
    if (ind & 3) return KO_VCDIFF_UNSUPPORTED;
    if (ind & 4) {
        u64 n;
        if (!c->varint(&n) || !c->skip(n)) return KO_VCDIFF_DAMAGED;
    }
    return KO_VCDIFF_OK;
}

s32 read_window(Cursor* c, Window* w) {
    *w = Window{};
    if (!c->byte(&w->indicator)) return KO_VCDIFF_DAMAGED;
    // A window may take its segment from the source (bit 1) or from the earlier target (bit 2),
    // but not from both.
    if (w->indicator > 7 || (w->indicator & 3) == 3) return KO_VCDIFF_DAMAGED;
    if (w->indicator & 3) {
        if (!c->varint(&w->source_size) || !c->varint(&w->source_pos)) return KO_VCDIFF_DAMAGED;
        // Refuses a segment whose end would wrap past 64 bits.
        if (w->source_pos + w->source_size < w->source_pos) return KO_VCDIFF_DAMAGED;
    }
    u64 encoding;
    if (!c->varint(&encoding) || encoding > c->left) return KO_VCDIFF_DAMAGED;
    // The rest of the header is read through a cursor limited to this window's encoding, so a bad
    // length cannot reach into the next window. The outer cursor moves past the whole window at
    // once, which lets ko_vcdiff_target_size walk a patch without decoding it.
    Cursor e{c->p, static_cast<size_t>(encoding)};
    c->skip(encoding);
    u8 delta;
    if (!e.varint(&w->target_length) || !e.byte(&delta)) return KO_VCDIFF_DAMAGED;
    if (delta != 0) return KO_VCDIFF_UNSUPPORTED;
    if (!e.varint(&w->data_length) || !e.varint(&w->inst_length) || !e.varint(&w->addr_length)) return KO_VCDIFF_DAMAGED;
    if (w->indicator & 4) {
        u8 b[4];
        for (u8& x : b) {
            if (!e.byte(&x)) return KO_VCDIFF_DAMAGED;
        }
        w->has_adler = true;
        w->adler = pc_be32(b);
    }
    // The three sections fill the rest of the delta encoding exactly; each
    // is checked against what is left, so no sum can wrap.
    if (w->data_length > e.left || w->inst_length > e.left - w->data_length ||
        w->addr_length != e.left - w->data_length - w->inst_length) {
        return KO_VCDIFF_DAMAGED;
    }
    w->data = e.p;
    w->inst = w->data + w->data_length;
    w->addr = w->inst + w->inst_length;
    // Bounds the two buffers that ko_vcdiff_apply allocates from these fields.
    if (w->source_size > KO_VCDIFF_WINDOW_MAX || w->target_length > KO_VCDIFF_WINDOW_MAX) return KO_VCDIFF_UNSUPPORTED;
    return KO_VCDIFF_OK;
}

// Decodes one window into target (room for target_length bytes).
bool decode_window(const Window& w, const u8* source, u8* target) {
    std::call_once(s_table_once, build_table);
    Cursor data{w.data, static_cast<size_t>(w.data_length)};
    Cursor inst{w.inst, static_cast<size_t>(w.inst_length)};
    Cursor addr{w.addr, static_cast<size_t>(w.addr_length)};
    // Both address caches start from zero in each window, so windows do not depend on each other's
    // copy addresses.
    u64 near[kNear] = {};
    int next_near = 0;
    u64 same[kSame * 256] = {};
    const u64 src_len = w.source_size;
    const u64 tgt_len = w.target_length;
    u64 o = 0;
    while (inst.left) {
        u8 index;
        inst.byte(&index);
        const Code& code = s_table[index];
        for (int k = 0; k < 2; k++) {
            const u8 type = code.type[k];
            if (type == kNoop) continue;
            u64 size = code.size[k];
            if (size == 0 && !inst.varint(&size)) return false;
            // o never exceeds tgt_len, so this check bounds every write to the target below.
            if (size > tgt_len - o) return false;
            if (size == 0) continue;
            if (type == kAdd) {
                if (size > data.left) return false;
                memcpy(target + o, data.p, size);
                data.skip(size);
            } else if (type == kRun) {
                u8 b;
                if (!data.byte(&b)) return false;
                memset(target + o, b, size);
            } else {
                // Addresses count through the source segment and then the target as one space.
                // With a 100-byte segment and 20 bytes decoded, here is 120, and address 110 means
                // target offset 10.
                const u64 here = src_len + o;
                const u8 mode = code.mode[k];
                u64 a;
                if (mode == 0) {
                    if (!addr.varint(&a)) return false;
                } else if (mode == 1) {
                    u64 back;
                    if (!addr.varint(&back) || back > here) return false;
                    a = here - back;
                } else if (mode < 2 + kNear) {
                    u64 off;
                    if (!addr.varint(&off)) return false;
                    a = near[mode - 2] + off;
                    // A sum smaller than one of its terms has wrapped.
                    if (a < off) return false;
                } else {
                    u8 b;
                    if (!addr.byte(&b)) return false;
                    // The mode and the byte together name the slot that the update below filled.
                    // Address 600 lands in slot 600 = 2 * 256 + 88, so mode 8 with byte 88 recalls
                    // it.
                    a = same[(mode - 2 - kNear) * 256 + b];
                }
                // A copy must start at a byte that already exists, in the segment or in the target
                // decoded so far.
                if (a >= here) return false;
                // Both caches are updated after each copy, whatever its mode. The encoder does the
                // same, so a skipped or reordered update would make later addresses resolve
                // wrongly.
                near[next_near] = a;
                next_near = (next_near + 1) % kNear;
                same[a % (kSame * 256)] = a;
                u64 n = size;
                u8* dst = target + o;
                if (a < src_len) {
                    // A copy may run over the end of the segment into the target. With a 100-byte
                    // segment, address 95 and size 8, 5 bytes come from the source and 3 from the
                    // start of the target.
                    const u64 from_source = src_len - a < n ? src_len - a : n;
                    memcpy(dst, source + a, from_source);
                    dst += from_source;
                    n -= from_source;
                    a = src_len;
                }
                const u8* from = target + (a - src_len);
                if (from + n <= dst) {
                    memcpy(dst, from, n);
                } else {
                    // The source range reaches into the bytes being written, so a forward byte
                    // copy is needed to repeat the pattern.
                    for (u64 i = 0; i < n; i++) dst[i] = from[i];
                }
            }
            o += size;
        }
    }
    return o == tgt_len;
}

u32 adler32(const u8* p, size_t n) {
    u32 a = 1, b = 0;
    while (n) {
        // 5552 is the longest run for which b cannot overflow 32 bits before the modulo is taken.
        size_t chunk = n < 5552 ? n : 5552;
        n -= chunk;
        while (chunk--) {
            a += *p++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

}  // namespace

// Adds up the target lengths from the window headers alone. If a window is bad, total holds the
// sum of those before it. total may be null.
s32 ko_vcdiff_target_size(const u8* patch, size_t length, u64* total) {
    u64 sum = 0;
    if (total) *total = 0;
    if (!patch) return KO_VCDIFF_DAMAGED;
    Cursor c{patch, length};
    s32 r = read_header(&c);
    while (r == KO_VCDIFF_OK && c.left) {
        Window w;
        r = read_window(&c, &w);
        if (r == KO_VCDIFF_OK) sum += w.target_length;
        if (total) *total = sum;
    }
    return r;
}

s32 ko_vcdiff_apply(const u8* patch, size_t length, const KoVcdiffIo* io) {
    if (!io || !io->write_target) return KO_VCDIFF_WRITE;
    u64 total = 0;
    // Checks the framing of the whole patch before anything is written, and gives progress its
    // total. Instructions are not decoded yet, so a later window can still fail after earlier ones
    // have been written.
    s32 r = ko_vcdiff_target_size(patch, length, &total);
    if (r != KO_VCDIFF_OK) return r;
    Cursor c{patch, length};
    read_header(&c);
    u8* source = nullptr;
    u8* target = nullptr;
    u64 source_room = 0, target_room = 0, written = 0;
    while (c.left) {
        // Polled once per window; windows already written stay written.
        if (io->cancel && *io->cancel) {
            r = KO_VCDIFF_CANCELLED;
            break;
        }
        Window w;
        r = read_window(&c, &w);
        if (r != KO_VCDIFF_OK) break;
        // The buffers only grow and are reused between windows. If realloc fails, the old block is
        // still owned here, so the loop is left with break to reach the frees at the end.
        if (w.source_size > source_room) {
            u8* grown = static_cast<u8*>(realloc(source, w.source_size));
            if (!grown) {
                r = KO_VCDIFF_MEMORY;
                break;
            }
            source = grown;
            source_room = w.source_size;
        }
        if (w.target_length > target_room) {
            u8* grown = static_cast<u8*>(realloc(target, w.target_length));
            if (!grown) {
                r = KO_VCDIFF_MEMORY;
                break;
            }
            target = grown;
            target_room = w.target_length;
        }
        if (w.source_size) {
            if (w.indicator & 1) {
                if (!io->read_source || !io->read_source(io->source_user, w.source_pos, source, w.source_size)) {
                    r = KO_VCDIFF_READ;
                    break;
                }
            } else {
                if (!io->read_target) {
                    r = KO_VCDIFF_UNSUPPORTED;
                    break;
                }
                // A target segment may cover only bytes already written. Testing the position
                // first keeps the subtraction from wrapping.
                if (w.source_pos > written || w.source_size > written - w.source_pos ||
                    !io->read_target(io->target_user, w.source_pos, source, w.source_size)) {
                    r = KO_VCDIFF_READ;
                    break;
                }
            }
        } else if ((w.indicator & 2) && !io->read_target) {
            // An empty target segment is refused here as well, so the answer does not depend on
            // the segment's size.
            r = KO_VCDIFF_UNSUPPORTED;
            break;
        }
        if (!decode_window(w, source, target)) {
            r = KO_VCDIFF_DAMAGED;
            break;
        }
        // Decoding and checksum both come before the write, so a window that fails either is not
        // handed to write_target.
        if (w.has_adler && adler32(target, w.target_length) != w.adler) {
            r = KO_VCDIFF_CHECKSUM;
            break;
        }
        if (w.target_length && !io->write_target(io->target_user, target, w.target_length)) {
            r = KO_VCDIFF_WRITE;
            break;
        }
        written += w.target_length;
        if (io->progress) io->progress(io->progress_user, written, total);
    }
    free(source);
    free(target);
    return r;
}
