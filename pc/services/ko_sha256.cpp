// SHA-256 (FIPS 180-4).
#include "pc_ko_codec.h"

#include <cstring>

namespace {

const u32 kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value.
inline u32 rotr(u32 x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into the running state h. Blocks must come in message order, because
// each result is the starting state of the next.
void compress(u32 h[8], const u8* p) {
    u32 w[64];
    for (int i = 0; i < 16; i++) w[i] = pc_be32(p + 4 * i);
    for (int i = 16; i < 64; i++) {
        const u32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const u32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The eighth working variable is called k because h is already the state array.
    u32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; i++) {
        const u32 t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const u32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

}  // namespace

void ko_sha256_init(KoSha256* ctx) {
    static const u32 kInit[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    memcpy(ctx->h, kInit, sizeof kInit);
    ctx->total = 0;
    ctx->used = 0;
}

// Between calls used stays below 64 and counts the bytes waiting in block. With 60 waiting and 10
// new ones, 4 complete the block, it is compressed, and the other 6 are kept. Input may therefore
// be split anywhere without changing the digest.
void ko_sha256_update(KoSha256* ctx, const void* data, size_t length) {
    const u8* p = static_cast<const u8*>(data);
    ctx->total += length;
    if (ctx->used) {
        const size_t take = length < 64 - ctx->used ? length : 64 - ctx->used;
        memcpy(ctx->block + ctx->used, p, take);
        ctx->used += static_cast<u32>(take);
        p += take;
        length -= take;
        if (ctx->used < 64) return;
        compress(ctx->h, ctx->block);
        ctx->used = 0;
    }
    // Whole blocks are compressed straight from the caller's memory; only a tail is copied into
    // ctx.
    for (; length >= 64; p += 64, length -= 64) compress(ctx->h, p);
    if (length) {
        memcpy(ctx->block, p, length);
        ctx->used = static_cast<u32>(length);
    }
}

void ko_sha256_final(KoSha256* ctx, u8 digest[32]) {
    const u64 bits = ctx->total * 8;
    // There is always room for this byte, as update leaves used at 63 or less.
    ctx->block[ctx->used++] = 0x80;
    // The last 8 bytes of the final block hold the bit count. With 55 bytes waiting, the marker
    // makes 56 and one block is enough; with 56 it makes 57, so this block is zero-filled and the
    // count goes into a second one.
    if (ctx->used > 56) {
        memset(ctx->block + ctx->used, 0, 64 - ctx->used);
        compress(ctx->h, ctx->block);
        ctx->used = 0;
    }
    memset(ctx->block + ctx->used, 0, 56 - ctx->used);
    // The bit count is stored most significant byte first, matching the way compress reads its
    // words.
    for (int i = 0; i < 8; i++) ctx->block[56 + i] = static_cast<u8>(bits >> (56 - 8 * i));
    compress(ctx->h, ctx->block);
    for (int i = 0; i < 8; i++) {
        digest[4 * i] = static_cast<u8>(ctx->h[i] >> 24);
        digest[4 * i + 1] = static_cast<u8>(ctx->h[i] >> 16);
        digest[4 * i + 2] = static_cast<u8>(ctx->h[i] >> 8);
        digest[4 * i + 3] = static_cast<u8>(ctx->h[i]);
    }
    // The state and total are not reset, so ctx needs ko_sha256_init before it can hash another
    // message.
    ctx->used = 0;
}

void ko_sha256_hex(const u8 digest[32], char text[65]) {
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; i++) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 15];
    }
    text[64] = 0;
}
