// ASR compression and the whole-buffer ASR and SZS decoders.
#include "m_asr.h"
#include "Kervane/ZKernel/ZKRDecomp.h"

#include <cstdlib>
#include <cstring>

namespace {

// Packs data by replacing repeats with back references, then range-codes two lists, one of
// literals and match lengths and one of distances, into separate streams behind a header. The
// decoder runs both streams side by side and updates its frequency models exactly as the encoder
// did, so any change to the model or to the range arithmetic must be made on both sides. The SZS
// decoder checks the header and leaves the unpacking to ZKRDecomp. Encoding and decoding report
// failure as -1.
constexpr u32 kSymbolAlphabet = 512;
constexpr u32 kMaxAlphabet = 4096;

// One adaptive frequency model: every value starts at 1; past a total of
// 0xFFFF every frequency is halved (keeping it odd, so never 0). Each call
// has its own models, so coding is re-entrant.
struct AsrModel {
    u32 n;
    u32 total;
    u32 freq[kMaxAlphabet];
    u32 cum[kMaxAlphabet + 1];  // cum[s]: sum of the frequencies below s

    // size must be from 1 to kMaxAlphabet, the room in the arrays. The total starts equal to size.
    void reset(u32 size) {
        n = size;
        for (u32 i = 0; i < n; i++) freq[i] = 1;
        rebuild();
    }
    void rebuild() {
        u32 sum = 0;
        for (u32 i = 0; i < n; i++) {
            cum[i] = sum;
            sum += freq[i];
        }
        cum[n] = sum;
        total = sum;
    }
    void update(u32 s) {
        freq[s]++;
        // Raising the sums above s by one keeps cum exact without a rebuild.
        for (u32 i = s + 1; i <= n; i++) cum[i]++;
        total++;
        // Keeping the total at or below 0xFFFF ensures that range / total is at least 1, because
        // the coder never leaves range under 0x10000. Halving turns 6 into 3 and 8 into 5.
        if (total > 0xFFFF) {
            for (u32 i = 0; i < n; i++) freq[i] = (freq[i] >> 1) | 1;
            rebuild();
        }
    }
    // The value whose cumulative range holds target (target < total).
    u32 find(u32 target) const {
        u32 lo = 0, hi = n;  // cum[lo] <= target < cum[hi]
        while (hi - lo > 1) {
            const u32 mid = (lo + hi) / 2;
            if (cum[mid] <= target) lo = mid;
            else hi = mid;
        }
        return lo;
    }
};

// Once a byte does not fit, overflow stays set and further bytes are dropped, so callers can test
// it once at the end.
struct AsrWriter {
    u8* dst;
    u32 capacity;
    u32 pos;
    bool overflow;
    void put(u32 byte) {
        if (pos >= capacity) {
            overflow = true;
            return;
        }
        dst[pos++] = static_cast<u8>(byte);
    }
};

// Codes the list of values with a fresh model of the alphabet and flushes.
void asr_code_list(AsrWriter& out, AsrModel& model, u32 alphabet, const u16* list, u32 count) {
    model.reset(alphabet);
    u32 low = 0, range = 0xFFFFFFFFu;
    for (u32 k = 0; k < count && !out.overflow; k++) {
        const u32 s = list[k];
        // The first value of a 512 alphabet has r = 0x7FFFFF; for 65, low becomes 0x207FFFBF and
        // low + range 0x20FFFFBE. Both ends start with 0x20, so that byte is written at once.
        const u32 r = range / model.total;
        low += r * model.cum[s];
        range = r * model.freq[s];
        model.update(s);
        // A leading byte is settled when both ends of the interval share it. A range of 0 would
        // pass that test forever, hence the first condition.
        while (range != 0 && (low ^ (low + range)) < 0x1000000u) {
            out.put(low >> 24);
            low <<= 8;
            range <<= 8;
        }
        // Handles a small range that straddles a change of the top byte, by cutting it off at the
        // next 64K boundary. With low 0x12FFFFF0 and range 0x20 it writes 0x12 and continues with
        // low 0xFFFFF000 and range 0x1000, then writes 0xFF and has range 0x100000.
        while (range < 0x10000u) {
            out.put(low >> 24);
            range = (0x10000u - (low & 0xFFFFu)) << 8;
            low <<= 8;
        }
    }
    // Four bytes finish the stream, matching the four that AsrDecoder::start reads ahead. An empty
    // list therefore still takes four bytes.
    for (int shift = 24; shift >= 0; shift -= 8) out.put(low >> shift);
}

struct AsrReader {
    const u8* src;
    u32 pos;
    u32 end;
    bool bad;
    u32 next() {
        // Reading past the end supplies zeros and sets bad, which decode turns into -1 after
        // finishing the step.
        if (pos >= end) {
            bad = true;
            return 0;
        }
        return src[pos++];
    }
};

struct AsrDecoder {
    AsrReader in;
    u32 low, range, code;
    void start(const u8* src, u32 from, u32 end) {
        in = AsrReader{src, from, end, false};
        low = 0;
        range = 0xFFFFFFFFu;
        code = 0;
        for (int i = 0; i < 4; i++) code = (code << 8) | in.next();
    }
    // The next value, or -1 when the stream is damaged.
    s32 decode(AsrModel& model) {
        const u32 r = range / model.total;
        if (r == 0) return -1;
        // Undoes the encoder's scaling to find where code falls among the cumulative frequencies.
        // A value at or past the total lies outside the interval, and find must not receive it.
        const u32 target = (code - low) / r;
        if (target >= model.total) return -1;
        const u32 s = model.find(target);
        low += r * model.cum[s];
        range = r * model.freq[s];
        model.update(s);
        // Must mirror the two loops of asr_code_list step for step, taking in one byte wherever
        // the encoder put one out.
        while (range != 0 && (low ^ (low + range)) < 0x1000000u) {
            code = (code << 8) | in.next();
            low <<= 8;
            range <<= 8;
        }
        while (range < 0x10000u) {
            code = (code << 8) | in.next();
            range = (0x10000u - (low & 0xFFFFu)) << 8;
            low <<= 8;
        }
        if (in.bad || range == 0) return -1;
        return static_cast<s32>(s);
    }
};

// Reads a big-endian word byte by byte, so p needs no alignment.
u32 rd32(const u8* p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]); }

}  // namespace

void initskip(u32 skip[256], const u8* pattern, u32 length) {
    for (u32 c = 0; c < 256; c++) skip[c] = length;
    // Later positions overwrite earlier ones, leaving the distance from a byte's last occurrence
    // to the pattern's end. For "aba" that is a = 0, b = 1 and 3 for any other byte.
    for (u32 i = 0; i < length; i++) skip[pattern[i]] = length - i - 1;
}

// Returns the index of the first occurrence, or text_len when there is none. Comparison runs from
// the pattern's end backwards.
u32 mischarsearch(const u8* pattern, u32 pattern_len, const u8* text, u32 text_len) {
    if (pattern_len == 0) return 0;
    if (text_len < pattern_len) return text_len;
    u32 skip[256];
    initskip(skip, pattern, pattern_len);
    u32 i = pattern_len - 1;
    while (i < text_len) {
        u32 j = pattern_len - 1;
        while (text[i] == pattern[j]) {
            if (j == 0) return i;
            i--;
            j--;
        }
        // The mismatching text byte decides the shift, at least past the
        // part already compared.
        const u32 shift = skip[text[i]];
        // i has moved back over the bytes that matched, so pattern_len - j puts it one past the
        // last end position. This guarantees progress when the skip is small or 0.
        i += shift > pattern_len - j ? shift : pattern_len - j;
    }
    return text_len;
}

// Finds the longest earlier occurrence of the bytes at b within the window; among equally long
// ones the farthest back is kept. A length of 0 means no match of at least 3. b must not exceed
// length.
void search2(const u8* src, u32 b, u32 length, u32* match_pos, u32* match_len, u32 window) {
    *match_pos = 0;
    *match_len = 0;
    u32 d = length - b;
    if (d > ASR_MAX_MATCH) d = ASR_MAX_MATCH;
    if (d <= 2) return;
    u32 start = b > window ? b - window : 0;
    u32 need = 3;
    u32 found = 0;
    for (;;) {
        // The text reaches just far enough to include the pattern at b itself, so a search without
        // an earlier hit ends there and the loop stops. A match may run on past b: in "abcabcabc"
        // at b = 3 it starts at 0 and has length 6.
        const u32 at = start + mischarsearch(src + b, need, src + start, b + need - start);
        if (at >= b) break;
        u32 len = need;
        while (len < d && src[at + len] == src[b + len]) len++;
        found = at;
        if (len >= d) {
            *match_pos = found;
            *match_len = d;
            return;
        }
        // Only a longer match is of interest from here on, and need stays within d because len <
        // d.
        need = len + 1;
        start = found + 1;
    }
    *match_pos = found;
    *match_len = need - 1 >= 3 ? need - 1 : 0;
}

namespace {

// Tells the encoder quickly that a position has no earlier occurrence of its
// first three bytes in the window: the newest earlier position of each
// three-byte hash. Only a position that may have one goes to search2, so the
// result is search2's.
struct AsrPrefilter {
    static constexpr u32 kHashSize = 1u << 16;
    const u8* src;
    u32 length;
    u32 inserted;  // positions below this are recorded
    s32* newest;

    // Different bytes can share a hash, which costs only a needless search2; equal bytes share it
    // by definition, so a real match is not lost.
    static u32 hash(const u8* p) { return ((u32(p[0]) << 8) ^ (u32(p[1]) << 4) ^ (u32(p[2]) * 0x9E5u)) & (kHashSize - 1); }

    bool init(const u8* s, u32 n) {
        src = s;
        length = n;
        inserted = 0;
        newest = static_cast<s32*>(std::malloc(kHashSize * sizeof(s32)));
        if (newest == nullptr) return false;
        for (u32 i = 0; i < kHashSize; i++) newest[i] = -1;
        return true;
    }
    void release() { std::free(newest); }
    // b must not decrease between calls, because positions below inserted stay recorded and would
    // then count as earlier ones.
    void search(u32 b, u32* match_pos, u32* match_len, u32 window) {
        for (; inserted < b; inserted++) {
            // The hash reads three bytes, so the last two positions are left out.
            if (inserted + 2 < length) newest[hash(src + inserted)] = static_cast<s32>(inserted);
        }
        if (b + 2 < length) {
            const s32 last = newest[hash(src + b)];
            const u32 start = b > window ? b - window : 0;
            // The newest position with this hash lies before the window, so older ones do too.
            if (last < 0 || static_cast<u32>(last) < start) {
                *match_pos = 0;
                *match_len = 0;
                return;
            }
        }
        search2(src, b, length, match_pos, match_len, window);
    }
};

}  // namespace

// Returns the number of bytes written, header included. On overflow dst may already hold part of
// the output.
s32 encode_asrsub(void* dstv, u32 capacity, const void* srcv, u32 length, u32 window) {
    // The header names only the two distance alphabets.
    if (length >= ASR_MAX_SOURCE || (window != 512 && window != kMaxAlphabet)) return -1;
    if (dstv == nullptr || (srcv == nullptr && length != 0)) return -1;
    const u8* src = static_cast<const u8*>(srcv);
    // At most one symbol per byte and one distance per three.
    u16* symbols = static_cast<u16*>(std::malloc((length + 1) * sizeof(u16)));
    u16* distances = static_cast<u16*>(std::malloc((length / 3 + 1) * sizeof(u16)));
    AsrModel* model = static_cast<AsrModel*>(std::malloc(sizeof(AsrModel)));
    AsrPrefilter prefilter;
    const bool prefilter_ok = prefilter.init(src, length);
    s32 result = -1;
    if (symbols != nullptr && distances != nullptr && model != nullptr && prefilter_ok) {
        u32 n_sym = 0, n_dist = 0;
        u32 i = 0;
        while (i < length) {
            u32 p, l;
            prefilter.search(i, &p, &l, window);
            if (l < 3) {
                symbols[n_sym++] = src[i];
                i++;
                continue;
            }
            u32 p2, l2;
            prefilter.search(i + 1, &p2, &l2, window);
            // Looks one position ahead and gives up the current match only for one at least two
            // bytes longer: 3 against 5 emits a literal and takes the 5, 3 against 4 keeps the 3.
            if (l + 1 < l2) {
                symbols[n_sym++] = src[i];
                i++;
                p = p2;
                l = l2;
            }
            // Values below 256 are literal bytes, and a match of length 3 becomes 256.
            // ASR_MAX_MATCH may be at most 258, or the value would leave the 512 alphabet.
            symbols[n_sym++] = static_cast<u16>(256 + (l - 3));
            // Distances start at 1 and are stored less one, so a full window still fits its
            // alphabet.
            distances[n_dist++] = static_cast<u16>(i - p - 1);
            i += l;
        }
        AsrWriter out{static_cast<u8*>(dstv), capacity, 0, false};
        // Holds the header's place, because the offset of the distance stream is known only after
        // the symbols are coded.
        for (u32 k = 0; k < ASR_HEADER_SIZE; k++) out.put(0);
        asr_code_list(out, *model, kSymbolAlphabet, symbols, n_sym);
        const u32 dist_offset = out.pos;
        asr_code_list(out, *model, window, distances, n_dist);
        if (!out.overflow) {
            u8* d = static_cast<u8*>(dstv);
            d[0] = 'A';
            d[1] = 'S';
            d[2] = 'R';
            d[3] = '0';
            d[4] = static_cast<u8>((window == kMaxAlphabet ? 0x80 : 0) | ((length >> 24) & 0x7F));
            // The top bit records the 4096 window; the decoder picks its distance alphabet from
            // it.
            d[5] = static_cast<u8>(length >> 16);
            d[6] = static_cast<u8>(length >> 8);
            d[7] = static_cast<u8>(length);
            d[8] = static_cast<u8>(dist_offset >> 24);
            d[9] = static_cast<u8>(dist_offset >> 16);
            d[10] = static_cast<u8>(dist_offset >> 8);
            d[11] = static_cast<u8>(dist_offset);
            result = static_cast<s32>(out.pos);
        }
    }
    if (prefilter_ok) prefilter.release();
    std::free(symbols);
    std::free(distances);
    std::free(model);
    return result;
}

s32 encode_asr(void* dst, u32 capacity, const void* src, u32 length) {
    return encode_asrsub(dst, capacity, src, length, ASR_WINDOW);
}

// Returns the decoded size or -1; after a failure dst may be partly filled. A size of 0 succeeds
// without decoding a symbol.
s32 decode_asr(const void* srcv, u32 src_len, void* dstv, u32 capacity) {
    const u8* src = static_cast<const u8*>(srcv);
    u8* dst = static_cast<u8*>(dstv);
    if (src == nullptr || src_len < ASR_HEADER_SIZE + 4) return -1;
    if (src[0] != 'A' || src[1] != 'S' || src[2] != 'R' || src[3] != '0') return -1;
    const u32 dist_alphabet = (src[4] & 0x80) ? 4096 : 512;
    const u32 size = (u32(src[5]) << 16) | (u32(src[6]) << 8) | u32(src[7]);
    const u32 dist_offset = rd32(src + 8);
    // Leaves both streams the four bytes that start reads. The subtraction cannot wrap, given the
    // length check above.
    if (dist_offset < ASR_HEADER_SIZE + 4 || dist_offset > src_len - 4) return -1;
    if (size > capacity || (dst == nullptr && size != 0)) return -1;
    AsrModel* models = static_cast<AsrModel*>(std::malloc(2 * sizeof(AsrModel)));
    if (models == nullptr) return -1;
    AsrModel& sym_model = models[0];
    AsrModel& dist_model = models[1];
    sym_model.reset(kSymbolAlphabet);
    dist_model.reset(dist_alphabet);
    AsrDecoder sym, dist;
    // The symbol stream ends where the distances begin, so damaged symbols cannot read on into
    // them.
    sym.start(src, ASR_HEADER_SIZE, dist_offset);
    dist.start(src, dist_offset, src_len);
    u32 written = 0;
    s32 result = static_cast<s32>(size);
    while (written < size) {
        const s32 s = sym.decode(sym_model);
        if (s < 0) {
            result = -1;
            break;
        }
        if (s < 256) {
            dst[written++] = static_cast<u8>(s);
            continue;
        }
        const s32 v = dist.decode(dist_model);
        // Reverses the encoder's 256 + (length - 3): symbol 256 gives a count of 3.
        const u32 count = static_cast<u32>(s) - 253;
        // A reference before the output's start or a copy past the decoded
        // size comes only from damaged or foreign data.
        if (v < 0 || static_cast<u32>(v) + 1 > written || count > size - written) {
            result = -1;
            break;
        }
        const u32 from = written - (static_cast<u32>(v) + 1);
        // Must copy forward one byte at a time, since source and target may overlap: distance 1
        // with count 5 repeats the last byte five times.
        for (u32 k = 0; k < count; k++) dst[written + k] = dst[from + k];
        written += count;
    }
    std::free(models);
    return result;
}

s32 decode_szs(const void* srcv, u32 src_len, void* dst, u32 capacity) {
    const u8* src = static_cast<const u8*>(srcv);
    if (src == nullptr || src_len < 16) return -1;
    if (ZKRDecomp::checkCompressed(src) != ZKRCOMPRESSION_SZS) return -1;
    const u32 size = rd32(src + 4);
    if (size > capacity) return -1;
    if (size == 0) return 0;
    const s32 n = ZKRDecomp::decodeSZS(src, src_len, dst, size, 0);
    // Anything but the full size named in the header counts as failure, so a partial result is
    // never reported as a length.
    return n == static_cast<s32>(size) ? n : -1;
}
