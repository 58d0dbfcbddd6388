// Raw DEFLATE decoding (RFC 1951). Codes are decoded through a 10-bit lookup
// table with a canonical walk for longer codes; every read and write is
// bounds-checked, and an incomplete code set is accepted while a bit pattern
// that no symbol owns fails the stream.
#include "pc_ko_codec.h"

#include <cstring>
#include <mutex>

namespace {

// Width of the direct lookup. A table entry keeps the symbol in its low 9 bits (the largest is
// 287) and the code length above them, so lengths up to 10 fit in a u16.
constexpr int kFastBits = 10;
constexpr int kMaxBits = 15;

// One canonical code in two forms: fast answers codes of up to kFastBits bits in a single lookup,
// while count and symbol (symbols sorted by code length, then by value) serve the bit-by-bit walk
// in decode.
struct Huffman {
    u16 fast[1 << kFastBits];  // symbol | length << 9; 0 when the code is longer or unassigned
    u16 count[kMaxBits + 1];
    u16 symbol[288];
};

// Builds the decoder for n code lengths; false when the set is
// over-subscribed (more codes than the lengths leave room for).
bool build(Huffman* h, const u8* lengths, int n) {
    memset(h->count, 0, sizeof h->count);
    for (int i = 0; i < n; i++) h->count[lengths[i]]++;
    h->count[0] = 0;
    // Counts the codes still free at each length. Lengths {1,1,1} give 2 - 3 = -1 and are refused;
    // {1,2} ends with codes left over and is accepted.
    s32 left = 1;
    for (int len = 1; len <= kMaxBits; len++) {
        left <<= 1;
        left -= h->count[len];
        if (left < 0) return false;
    }
    // One slot more than the lengths need, because the loop below also writes offset[kMaxBits +
    // 1].
    u16 offset[kMaxBits + 2];
    offset[1] = 0;
    for (int len = 1; len <= kMaxBits; len++) offset[len + 1] = static_cast<u16>(offset[len] + h->count[len]);
    for (int i = 0; i < n; i++) {
        if (lengths[i]) h->symbol[offset[lengths[i]]++] = static_cast<u16>(i);
    }
    memset(h->fast, 0, sizeof h->fast);
    u32 code = 0;
    int index = 0;
    for (int len = 1; len <= kFastBits; len++) {
        for (int k = 0; k < h->count[len]; k++, index++, code++) {
            // Huffman codes arrive most significant bit first, but the reader holds the first bit
            // in bit 0, so the table is indexed by the reversed code. Code 110 of length 3 becomes
            // 011 and fills slots 3, 11, 19 and so on, whatever the seven bits after it are.
            u32 rev = 0;
            for (int b = 0; b < len; b++) rev |= ((code >> b) & 1u) << (len - 1 - b);
            const u16 entry = static_cast<u16>(h->symbol[index] | len << 9);
            for (u32 fill = rev; fill < (1u << kFastBits); fill += 1u << len) h->fast[fill] = entry;
        }
        code <<= 1;
    }
    return true;
}

Huffman s_fixed_lit, s_fixed_dist;
// Guards the two fixed tables: ko_inflate passes through it before any decoding, and after that
// they are only read, so concurrent calls can share them.
std::once_flag s_fixed_once;

void build_fixed() {
    u8 lengths[288];
    for (int i = 0; i < 144; i++) lengths[i] = 8;
    for (int i = 144; i < 256; i++) lengths[i] = 9;
    for (int i = 256; i < 280; i++) lengths[i] = 7;
    for (int i = 280; i < 288; i++) lengths[i] = 8;
    build(&s_fixed_lit, lengths, 288);
    for (int i = 0; i < 30; i++) lengths[i] = 5;
    build(&s_fixed_dist, lengths, 30);
}

// Indexed by the length symbol minus 257. Symbol 266 gives index 9: base 13 plus one extra bit, so
// a length of 13 or 14.
const u16 kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const u8 kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const u16 kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const u8 kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const u8 kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The low count bits of bits are the unread ones, first bit lowest, and pos is the next byte that
// count does not yet cover.
struct Reader {
    const u8* in;
    size_t length;
    size_t pos;
    u64 bits;
    int count;

    void refill() {
        if (length - pos >= 8) {
            u64 word;
            memcpy(&word, in + pos, 8);
            // ORs in eight bytes but counts only the whole ones that fit. With count 13, pos moves
            // 6 bytes and count becomes 13 | 56 = 61. The bits above count belong to the byte at
            // pos, so the next refill ORs the same values over them. This load needs a
            // little-endian host and a count below 64.
            bits |= word << count;
            pos += static_cast<size_t>((63 - count) >> 3);
            count |= 56;
            return;
        }
        while (count <= 56 && pos < length) {
            bits |= static_cast<u64>(in[pos++]) << count;
            count += 8;
        }
    }
    bool need(int n) {
        if (count < n) refill();
        return count >= n;
    }
    u32 take(int n) {
        // Does not check the supply: the caller must already know that count is at least n.
        const u32 v = static_cast<u32>(bits & ((1ull << n) - 1));
        bits >>= n;
        count -= n;
        return v;
    }
    // n bits (n <= 16), false when the input ends first.
    bool get(int n, u32* v) {
        if (!need(n)) return false;
        *v = take(n);
        return true;
    }
    // Hands whole bytes still in the bit buffer back to the input.
    void align_to_bytes() {
        // Drops the rest of the current byte, then steps pos back over the unused whole bytes: a
        // count of 29 loses 5 bits and returns 3 bytes. The buffer must be cleared too, since it
        // can hold bits beyond count that would corrupt a refill from another position.
        take(count & 7);
        pos -= static_cast<size_t>(count >> 3);
        bits = 0;
        count = 0;
    }
};

// One symbol, or -1 when the input ends inside it or no symbol owns the bits.
inline int decode(Reader* r, const Huffman* h) {
    // Near the end of the input fewer than 15 bits may remain, and the lookup then sees padding
    // above them. That is why both paths compare the code length with count before accepting a
    // symbol.
    if (r->count < kMaxBits) r->refill();
    const u16 e = h->fast[r->bits & ((1u << kFastBits) - 1)];
    if (e) {
        const int len = e >> 9;
        if (len > r->count) return -1;
        r->take(len);
        return e & 0x1FF;
    }
    // first is the lowest code of the current length and index the number of symbols with shorter
    // codes. With one 1-bit and two 2-bit codes, the bits 1, 0 miss at length 1, then give code 2
    // with first 2 and index 1, hence symbol[1].
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; len++) {
        if (len > r->count) return -1;
        code |= static_cast<int>((r->bits >> (len - 1)) & 1);
        const int n = h->count[len];
        if (code - n < first) {
            r->take(len);
            return h->symbol[index + (code - first)];
        }
        index += n;
        first += n;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

bool inflate_codes(Reader* r, u8* out, size_t out_length, size_t* out_pos, const Huffman* lit, const Huffman* dist) {
    size_t o = *out_pos;
    for (;;) {
        const int sym = decode(r, lit);
        if (sym < 0) return false;
        if (sym < 256) {
            if (o >= out_length) return false;
            out[o++] = static_cast<u8>(sym);
            continue;
        }
        if (sym == 256) break;
        const int li = sym - 257;
        // The fixed code also assigns symbols 286 and 287, which have no entry in the length
        // tables.
        if (li >= 29) return false;
        u32 extra = 0;
        if (kLengthExtra[li] && !r->get(kLengthExtra[li], &extra)) return false;
        const size_t len = kLengthBase[li] + extra;
        const int ds = decode(r, dist);
        if (ds < 0 || ds >= 30) return false;
        extra = 0;
        if (kDistExtra[ds] && !r->get(kDistExtra[ds], &extra)) return false;
        const size_t d = kDistBase[ds] + extra;
        // o never exceeds out_length, so the subtraction cannot wrap. The distance may reach back
        // into earlier blocks, but not before the start of the output.
        if (d > o || len > out_length - o) return false;
        u8* dst = out + o;
        const u8* src = dst - d;
        if (d >= len) {
            memcpy(dst, src, len);
        } else {
            // The ranges overlap, and bytes written here are read again: distance 1 with length 5
            // repeats the last byte five times. The copy must run forward one byte at a time.
            for (size_t i = 0; i < len; i++) dst[i] = src[i];
        }
        o += len;
    }
    *out_pos = o;
    return true;
}

bool inflate_dynamic(Reader* r, u8* out, size_t out_length, size_t* out_pos) {
    u32 hlit, hdist, hclen;
    if (!r->get(5, &hlit) || !r->get(5, &hdist) || !r->get(4, &hclen)) return false;
    hlit += 257;
    hdist += 1;
    hclen += 4;
    if (hlit > 286 || hdist > 30) return false;
    // Used twice: first for the 19 lengths of the code-length code, where those not sent stay 0,
    // then for up to 286 + 30 literal and distance lengths.
    u8 lengths[320] = {};
    for (u32 i = 0; i < hclen; i++) {
        u32 v;
        if (!r->get(3, &v)) return false;
        lengths[kClOrder[i]] = static_cast<u8>(v);
    }
    Huffman cl;
    if (!build(&cl, lengths, 19)) return false;
    memset(lengths, 0, sizeof lengths);
    // Both sets of lengths are read as one sequence, so a repeat may start in the literal lengths
    // and run on into the distance lengths.
    const u32 total = hlit + hdist;
    u32 i = 0;
    while (i < total) {
        const int sym = decode(r, &cl);
        if (sym < 0) return false;
        if (sym < 16) {
            lengths[i++] = static_cast<u8>(sym);
            continue;
        }
        u32 rep, v = 0;
        u8 value = 0;
        if (sym == 16) {
            if (i == 0) return false;
            value = lengths[i - 1];
            if (!r->get(2, &v)) return false;
            rep = 3 + v;
        } else if (sym == 17) {
            if (!r->get(3, &v)) return false;
            rep = 3 + v;
        } else {
            if (!r->get(7, &v)) return false;
            rep = 11 + v;
        }
        if (rep > total - i) return false;
        while (rep--) lengths[i++] = value;
    }
    Huffman lit, dist;
    if (!build(&lit, lengths, static_cast<int>(hlit)) || !build(&dist, lengths + hlit, static_cast<int>(hdist))) return false;
    return inflate_codes(r, out, out_length, out_pos, &lit, &dist);
}

}  // namespace

// Succeeds only when the final block has been read and the output is filled exactly, so the caller
// must know the decoded size beforehand. Input after the final block is ignored.
bool ko_inflate(const void* in, size_t in_length, void* out_buffer, size_t out_length) {
    std::call_once(s_fixed_once, build_fixed);
    if (!in && in_length) return false;
    Reader r{static_cast<const u8*>(in), in_length, 0, 0, 0};
    u8* out = static_cast<u8*>(out_buffer);
    size_t o = 0;
    for (;;) {
        u32 final_block, type;
        if (!r.get(1, &final_block) || !r.get(2, &type)) return false;
        if (type == 0) {
            r.align_to_bytes();
            if (r.length - r.pos < 4) return false;
            const u32 len = r.in[r.pos] | r.in[r.pos + 1] << 8;
            const u32 nlen = r.in[r.pos + 2] | r.in[r.pos + 3] << 8;
            r.pos += 4;
            // The second length field must be the one's complement of the first: 5 has to be
            // paired with 0xFFFA.
            if ((len ^ 0xFFFFu) != nlen) return false;
            if (r.length - r.pos < len || out_length - o < len) return false;
            if (len) memcpy(out + o, r.in + r.pos, len);
            r.pos += len;
            o += len;
        } else if (type == 1) {
            if (!inflate_codes(&r, out, out_length, &o, &s_fixed_lit, &s_fixed_dist)) return false;
        } else if (type == 2) {
            if (!inflate_dynamic(&r, out, out_length, &o)) return false;
        } else {
            return false;
        }
        if (final_block) break;
    }
    return o == out_length;
}
