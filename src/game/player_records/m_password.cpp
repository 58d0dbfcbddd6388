// The item-password codec and checks.
#include "m_password.h"

#include "m_private.h"
#include "m_shop.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "pc_data_objects.h"
#include "save/m_land.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"

#include <cstring>
#include <initializer_list>
#include "player_records/m_private_types.h"

s32 mRmTp_FurnitureIdx2FurnitureKind(s32 ftr_idx);
extern u8 npc_def_list[2056];

// The checks below walk these lists with literal lengths (15, 19 and 550), not with the _max
// variables, so a change of size has to be made in both places.
alignas(4) u16 pswd_ruvex_list[15];
PC_DATA_OBJECT(pswd_ruvex_list);
alignas(4) u16 pswd_old_ruvex_list[19];
PC_DATA_OBJECT(pswd_old_ruvex_list);
alignas(4) u16 pswd_present_list[550];
PC_DATA_OBJECT(pswd_present_list);
alignas(4) s32 pswd_ruvex_list_max = 15;
PC_DATA_OBJECT(pswd_ruvex_list_max);
alignas(4) s32 pswd_old_ruvex_list_max = 19;
PC_DATA_OBJECT(pswd_old_ruvex_list_max);
alignas(4) s32 pswd_present_list_max = 550;
PC_DATA_OBJECT(pswd_present_list_max);

namespace {

// 24 bytes are 192 bits, which is exactly 32 characters of 6 bits.
constexpr s32 N = mMpswd_NEW_CODE_LEN;
// Where each step keeps its key byte; no step changes its own key byte.
constexpr s32 ADD_KEY_POS[2] = {9, 17};
// Indexed by pass, like ADD_KEY_POS is by table.
constexpr s32 SHUFFLE_KEY_POS[2] = {7, 20};
constexpr s32 MIX_KEY_POS = 1;
constexpr s32 RSA_KEY_POS = 3;
constexpr s32 RSA_EXP_POS = 12;
// Byte 23 gets no data in mMpswd_make_passcode, so the exponentiation can use it for the ninth
// bits of its eight results.
constexpr s32 RSA_BITS_POS = 23;
constexpr u8 CHAR_SPACE = 0x20;
constexpr u8 CHAR_BREAK = 0xCD;

// Indexed by npc_code when npc_type is 1; mMpswd_check_npc_code limits the code to these 32
// entries.
const u16 sp_npc_code_table[32] = {0xD008, 0xD000, 0xD006, 0xD002, 0xD007, 0xD00C, 0xD00D, 0xD025,
                                   0xD00F, 0xD011, 0xD003, 0xD012, 0xD004, 0xD05D, 0xD01D, 0xD010,
                                   0xD026, 0xD037, 0xD001, 0xD03E, 0xD064, 0xD00E, 0xD06D, 0xD072,
                                   0xD070, 0xD071, 0xD06E, 0xD06F, 0xD07E, 0xD075, 0xD08D, 0xD08E};

// ---- bit strings ----
bool get_bit(const u8* bytes, s32 i) { return (bytes[i >> 3] >> (i & 7)) & 1; }
// Bit 0 is the lowest bit of byte 0. The old format counts from the highest bit and has its own
// pair of helpers.
void put_bit(u8* bytes, s32 i, bool v) {
    if (v)
        bytes[i >> 3] = static_cast<u8>(bytes[i >> 3] | (1u << (i & 7)));
    else
        bytes[i >> 3] = static_cast<u8>(bytes[i >> 3] & ~(1u << (i & 7)));
}

// The 23 bytes other than the bit mix's key, as one bit string.
constexpr s32 MIX_BITS = (N - 1) * 8;
// The key byte is left out so that it reaches the decoder unmixed; mix_scatter has to skip the
// same position.
void mix_gather(const u8* code, u8* bits) {
    s32 k = 0;
    for (s32 i = 0; i < N; i++)
        if (i != MIX_KEY_POS) bits[k++] = code[i];
}
void mix_scatter(u8* code, const u8* bits) {
    s32 k = 0;
    for (s32 i = 0; i < N; i++)
        if (i != MIX_KEY_POS) code[i] = bits[k++];
}
// Rotates towards higher bit numbers. A negative by is brought into range first: with 184 bits, -9
// becomes 175, so bit 9 lands on 0 and bit 0 on 175.
void bit_shift(u8* bits, s32 nbits, s32 by) {
    u8 tmp[32] = {};
    by %= nbits;
    if (by < 0) by += nbits;
    for (s32 i = 0; i < nbits; i++) put_bit(tmp, (i + by) % nbits, get_bit(bits, i));
    std::memcpy(bits, tmp, static_cast<size_t>((nbits + 7) / 8));
}
// Flips each bit in place; nbits must be a multiple of 8.
void bit_reverse(u8* bits, s32 nbits) {
    for (s32 i = 0; i < nbits / 8; i++) bits[i] = static_cast<u8>(~bits[i]);
}
// Mirrors the string, so the first bit changes places with the last.
void bit_arrange_reverse(u8* bits, s32 nbits) {
    for (s32 i = 0, j = nbits - 1; i < j; i++, j--) {
        const bool a = get_bit(bits, i), b = get_bit(bits, j);
        put_bit(bits, i, b);
        put_bit(bits, j, a);
    }
}
// Shift per 4-bit key, with the sign giving the direction: key 2 gives 11, key 6 gives -15, key 9
// gives 16, and key 12 gives -(60 % 23 + 1) = -15.
s32 mix_shift(s32 key) { return key < 4 ? key * 3 + 5 : key < 8 ? -(key * 2 + 3) : key < 12 ? key + 7 : -((key * 5) % 23 + 1); }

// The ring of a shuffle pass: every byte but the key (and, in pass 0, the
// exponentiation's bit byte, which is written after it).
s32 ring_of(s32 pass, s32* ring) {
    s32 n = 0;
    for (s32 i = 0; i < N; i++) {
        // Pass 0 leaves out bytes 7 and 23 and has a ring of 22; pass 1 leaves out only byte 20
        // and has 23. The decoder must build the same ring or the wrap-around differs.
        if (i == SHUFFLE_KEY_POS[pass] || (pass == 0 && i == RSA_BITS_POS)) continue;
        ring[n++] = i;
    }
    return n;
}

// Moves bit k of a ring byte to bit k of the byte offsets[k] places further on, so bits change
// bytes but keep their position. The bytes outside the ring are copied as they are, which leaves
// the key readable for the inverse.
void shuffle(u8* code, s32 pass, bool inverse) {
    s32 ring[N];
    const s32 n = ring_of(pass, ring);
    const s32* offsets = mMpswd_select_idx_table[code[SHUFFLE_KEY_POS[pass]] & 3];
    u8 out[N];
    std::memcpy(out, code, N);
    for (s32 i = 0; i < n; i++) out[ring[i]] = 0;
    for (s32 i = 0; i < n; i++) {
        for (s32 k = 0; k < 8; k++) {
            // With a ring of 22 and an offset of 20, byte 5 goes to 25 % 22 = 3. The inverse takes
            // 3 - 20 = -17, adds 22 and returns to 5; the extra + n is needed because % keeps the
            // minus sign.
            const s32 j = inverse ? ((i - offsets[k]) % n + n) % n : (i + offsets[k]) % n;
            if ((code[ring[i]] >> k) & 1) out[ring[j]] = static_cast<u8>(out[ring[j]] | (1u << k));
        }
    }
    std::memcpy(code, out, N);
}

// Multiplies e times and reduces at each step, so f stays below n and the products stay small. An
// exponent of 0 gives 1.
s32 mod_pow(s32 v, s32 e, s32 n) {
    s32 f = 1;
    for (s32 i = 0; i < e; i++) f = (f * v) % n;
    return f;
}

bool is_digit(u8 c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- the steps ----

void mMpswd_substitution_cipher(u8* code) {
    for (s32 i = 0; i < N; i++) code[i] = mMpswd_chg_code_table[code[i]];
}

void mMpswd_decode_substitution_cipher(u8* code) {
    for (s32 i = 0; i < N; i++) {
        for (s32 v = 0; v < 256; v++) {
            if (mMpswd_chg_code_table[v] == code[i]) {
                code[i] = static_cast<u8>(v);
                // Needed for correctness as well as speed: code[i] has just changed, and a longer
                // search could match the new value and translate it twice.
                break;
            }
        }
    }
}

// Adds or subtracts a repeating key string, with bytes wrapping at 256. table selects both the key
// string set and the position of the key byte, whose low four bits choose the string. A call with
// the opposite add and the same table undoes it.
void mMpswd_transposition_cipher(u8* code, s32 add, s32 table) {
    const s32 key_pos = ADD_KEY_POS[table & 1];
    const mMpswd_key_string& key =
        (table & 1 ? mMpswd_transposition_cipher_char1_table : mMpswd_transposition_cipher_char0_table)[code[key_pos] & 0xF];
    s32 k = 0;
    for (s32 i = 0; i < N; i++) {
        if (i == key_pos) continue;
        code[i] = static_cast<u8>(add ? code[i] + key.bytes[k] : code[i] - key.bytes[k]);
        // k moves only on bytes that were changed, so passing over the key byte doesn't shift the
        // key string.
        if (++k >= key.len) k = 0;
    }
}

void mMpswd_bit_shuffle(u8* code, s32 pass) { shuffle(code, pass & 1, false); }
void mMpswd_decode_bit_shuffle(u8* code, s32 pass) { shuffle(code, pass & 1, true); }

void mMpswd_get_RSA_key(const u8* code, s32* p, s32* q, s32* e, const s32** positions) {
    // The low two bits choose the first prime, the next two the second, and the high four the row
    // of positions. The whole of byte 12 chooses the exponent.
    s32 a = code[RSA_KEY_POS] & 3, b = (code[RSA_KEY_POS] >> 2) & 3;
    // Only the first three primes make a modulus: a 3 and a repeated choice
    // move to another of them.
    if (a == 3) a = 1;
    if (b == 3) b = 2;
    // Two equal primes would break the (p - 1) * (q - 1) used for decoding. Key byte 0x0A gives a
    // = 2 and b = 2, so b becomes 3 % 3 = 0.
    if (a == b) b = (a + 1) % 3;
    *p = mMpswd_prime_number[a];
    *q = mMpswd_prime_number[b];
    *e = mMpswd_prime_number[code[RSA_EXP_POS]];
    *positions = mMpswd_select_idx_table[code[RSA_KEY_POS] >> 4];
}

// Returns 0 when e and phi share a factor, which can't be a real result because 0 is never an
// inverse. For e = 7 and phi = 40 the loop ends with t0 = -17, and adding 40 gives 23: 7 * 23 =
// 161 = 4 * 40 + 1.
s32 mMpswd_inverse_exponent(s32 e, s32 phi) {
    // The extended Euclidean algorithm: d with e x d = 1 modulo phi.
    s32 r0 = phi, r1 = e % phi, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const s32 k = r0 / r1;
        s32 tmp = r0 - k * r1;
        r0 = r1;
        r1 = tmp;
        tmp = t0 - k * t1;
        t0 = t1;
        t1 = tmp;
    }
    if (r0 != 1) return 0;
    return t0 < 0 ? t0 + phi : t0;
}

// Raises eight chosen bytes to the power e modulo p * q. The positions must avoid bytes 3, 12 and
// 23, since the decoder reads its key and the ninth bits from there.
void mMpswd_chg_RSA_cipher(u8* code) {
    s32 p, q, e;
    const s32* pos;
    mMpswd_get_RSA_key(code, &p, &q, &e, &pos);
    const s32 n = p * q;
    u8 bits = 0;
    for (s32 i = 0; i < 8; i++) {
        const s32 f = mod_pow(code[pos[i]], e, n);
        code[pos[i]] = static_cast<u8>(f);
        // A result can need nine bits. 300 is 0x12C, so 0x2C stays in the byte and the 1 goes to
        // bit i of byte 23. The modulus therefore must not exceed 512.
        bits = static_cast<u8>(bits | (((f >> 8) & 1) << i));
    }
    code[RSA_BITS_POS] = bits;
}

// Returns 0 when the key has no inverse or a value can't have come from the encoder. Some bytes
// may have been rewritten by then, so the caller has to drop the buffer.
s32 mMpswd_decode_RSA_cipher(u8* code) {
    s32 p, q, e;
    const s32* pos;
    mMpswd_get_RSA_key(code, &p, &q, &e, &pos);
    const s32 n = p * q;
    const s32 d = mMpswd_inverse_exponent(e, (p - 1) * (q - 1));
    if (d == 0) return 0;
    for (s32 i = 0; i < 8; i++) {
        const s32 f = code[pos[i]] | (((code[RSA_BITS_POS] >> i) & 1) << 8);
        // A value at or above the modulus was never made by the scrambler.
        if (f >= n) return 0;
        const s32 v = mod_pow(f, d, n);
        // The encoder started from bytes, so a larger value proves that the text wasn't made by
        // it.
        if (v > 0xFF) return 0;
        code[pos[i]] = static_cast<u8>(v);
    }
    return 1;
}

// The high part of the key picks the treatment: 0-3 only rotate, 4-7 invert first, 8-11 mirror
// first, and 12-15 mirror and invert before the rotation.
void mMpswd_bit_mix_code(u8* code) {
    const s32 key = code[MIX_KEY_POS] & 0xF;
    u8 bits[N - 1];
    mix_gather(code, bits);
    if (key >= 4 && key < 8) bit_reverse(bits, MIX_BITS);
    if (key >= 8) bit_arrange_reverse(bits, MIX_BITS);
    if (key >= 12) bit_reverse(bits, MIX_BITS);
    bit_shift(bits, MIX_BITS, mix_shift(key));
    mix_scatter(code, bits);
}

void mMpswd_decode_bit_code(u8* code) {
    const s32 key = code[MIX_KEY_POS] & 0xF;
    u8 bits[N - 1];
    mix_gather(code, bits);
    // The rotation came last when encoding, so it is undone first; mirroring and rotating can't be
    // swapped without changing the result.
    bit_shift(bits, MIX_BITS, -mix_shift(key));
    if (key >= 12) bit_reverse(bits, MIX_BITS);
    if (key >= 8) bit_arrange_reverse(bits, MIX_BITS);
    if (key >= 4 && key < 8) bit_reverse(bits, MIX_BITS);
    mix_scatter(code, bits);
}

// Cuts the 192 bits into 32 values of 0-63, lowest bit first. Value 1 takes the top two bits of
// byte 0 and the low four of byte 1: 0xC0 and 0x05 give 3 + 20 = 23.
void mMpswd_chg_6bits_code(u8* out32, const u8* code) {
    for (s32 v = 0; v < mMpswd_NEW_PASSWORD_LEN; v++) {
        u8 value = 0;
        for (s32 b = 0; b < 6; b++) value = static_cast<u8>(value | (get_bit(code, v * 6 + b) << b));
        out32[v] = value;
    }
}

void mMpswd_chg_8bits_code(u8* code, const u8* values32) {
    std::memset(code, 0, N);
    for (s32 v = 0; v < mMpswd_NEW_PASSWORD_LEN; v++)
        for (s32 b = 0; b < 6; b++) put_bit(code, v * 6 + b, (values32[v] >> b) & 1);
}

// ---- making ----

void mMpswd_make_passcode(u8* code, s32 type, s32 hit_rate, const u8* land_name, const u8* player_name,
                          const u8* extra_str, u16 item, s32 npc_type_or_place, s32 npc_code) {
    std::memset(code, 0, N);
    type &= 7;
    // Types without a rate of their own carry 4, the value mMpswd_check_default_hit_rate expects
    // when the password is read back.
    s32 rate = 4;
    if (type == mMpswd_TYPE_CARD) rate = hit_rate & 3;
    if (type == mMpswd_TYPE_MAGAZINE) rate = hit_rate & 7;
    const bool has_npc = type == mMpswd_TYPE_NPC || type == mMpswd_TYPE_CARD || type == mMpswd_TYPE_NEW_NPC;
    s32 value = 0;
    if (has_npc) value = npc_type_or_place & 3;
    if (type == mMpswd_TYPE_MONUMENT) value = npc_type_or_place & 0x3F;
    code[2] = has_npc ? static_cast<u8>(npc_code) : 0xFF;
    std::memcpy(code + 3, land_name, 6);
    std::memcpy(code + 9, player_name, 6);
    std::memcpy(code + 15, extra_str, 6);
    code[21] = static_cast<u8>(item >> 8);
    code[22] = static_cast<u8>(item);
    // Taken while bytes 0 and 1 are still zero; new_check_value rebuilds the record in the same
    // state so that both sides get the same value.
    const u8 check = mMpswd_check_value(code);
    // The 4-bit check value is split over two bytes. Type 4, rate 4 and check 13 give 128 + 16 + 3
    // = 0x93 here, and the remaining 1 becomes 0x40 in byte 1.
    code[0] = static_cast<u8>(type << 5 | rate << 2 | (check >> 2));
    code[1] = static_cast<u8>(value | (check & 3) << 6);
}

void mMpswd_make_password(u8* out, s32 type, s32 hit_rate, const u8* land_name, const u8* player_name,
                          const u8* extra_str, u16 item, s32 npc_type_or_place, s32 npc_code) {
    u8 code[N];
    mMpswd_make_passcode(code, type, hit_rate, land_name, player_name, extra_str, item, npc_type_or_place, npc_code);
    // mMpswd_new_decode_code undoes these seven steps in reverse, so a change in order or
    // arguments here needs the matching change there. The exponentiation has to come after shuffle
    // pass 0, which leaves byte 23 out of its ring.
    mMpswd_substitution_cipher(code);
    mMpswd_transposition_cipher(code, 0, 0);
    mMpswd_bit_shuffle(code, 0);
    mMpswd_chg_RSA_cipher(code);
    mMpswd_bit_mix_code(code);
    mMpswd_bit_shuffle(code, 1);
    mMpswd_transposition_cipher(code, 1, 1);
    u8 values[mMpswd_NEW_PASSWORD_LEN];
    mMpswd_chg_6bits_code(values, code);
    for (s32 i = 0; i < mMpswd_NEW_PASSWORD_LEN; i++) out[i] = mMpswd_new_font_table[values[i]];
}

// ---- reading ----

namespace {
// Returns the 6-bit value of a character, or -1 when it isn't among the table's 64.
s32 font_index(const u8* table, u8 c) {
    for (s32 i = 0; i < 64; i++)
        if (table[i] == c) return i;
    return -1;
}
}  // namespace

// Works on local buffers and copies to code_out only at the end, so a rejected text leaves the
// caller's data as it was.
s32 mMpswd_new_decode_code(u8* code_out, const u8* text) {
    if (code_out == nullptr || text == nullptr) return 0;
    u8 values[mMpswd_NEW_PASSWORD_LEN];
    // The alphabet is checked before any unscrambling.
    for (s32 i = 0; i < mMpswd_NEW_PASSWORD_LEN; i++) {
        const s32 v = font_index(mMpswd_new_font_table, text[i]);
        if (v < 0) return 0;
        values[i] = static_cast<u8>(v);
    }
    u8 code[N];
    mMpswd_chg_8bits_code(code, values);
    // The last encoding step added with table 1, so decoding starts by subtracting with it.
    mMpswd_transposition_cipher(code, 0, 1);
    mMpswd_decode_bit_shuffle(code, 1);
    mMpswd_decode_bit_code(code);
    if (!mMpswd_decode_RSA_cipher(code)) return 0;
    mMpswd_decode_bit_shuffle(code, 0);
    mMpswd_transposition_cipher(code, 1, 0);
    mMpswd_decode_substitution_cipher(code);
    std::memcpy(code_out, code, N);
    return 1;
}

namespace {
// 22 characters of 6 bits: 128 bits of data and a 4-bit key.
constexpr s32 OLD_BITS = 132;
constexpr s32 OLD_ROTATE = 19;
// The old format's bit string runs highest bit first.
bool old_get(const u8* bits, s32 i) { return (bits[i >> 3] >> (7 - (i & 7))) & 1; }
void old_put(u8* bits, s32 i, bool v) {
    if (v)
        bits[i >> 3] = static_cast<u8>(bits[i >> 3] | (0x80u >> (i & 7)));
    else
        bits[i >> 3] = static_cast<u8>(bits[i >> 3] & ~(0x80u >> (i & 7)));
}
// Writes back bit by bit and not by whole bytes, so rotating the first 128 bits doesn't disturb
// the key bits stored behind them.
void old_rotate(u8* bits, s32 nbits, s32 by) {
    u8 tmp[17] = {};
    by = ((by % nbits) + nbits) % nbits;
    for (s32 i = 0; i < nbits; i++) old_put(tmp, (i + by) % nbits, old_get(bits, i));
    for (s32 i = 0; i < nbits; i++) old_put(bits, i, old_get(tmp, i));
}
void old_invert(u8* bits, s32 nbits) {
    for (s32 i = 0; i < nbits; i++) old_put(bits, i, !old_get(bits, i));
}
void old_reverse(u8* bits, s32 nbits) {
    for (s32 i = 0, j = nbits - 1; i < j; i++, j--) {
        const bool a = old_get(bits, i);
        old_put(bits, i, old_get(bits, j));
        old_put(bits, j, a);
    }
}
}  // namespace

// Decodes the 22-character format into 16 data bytes plus the key in byte 16. The key doubles as
// the check value: mMpswd_old_password stores it as the checksum that old_check_value is compared
// with.
s32 mMpswd_old_decode_code(u8* code_out, const u8* text) {
    if (code_out == nullptr || text == nullptr) return 0;
    u8 bits[17] = {};
    for (s32 i = 0; i < mMpswd_OLD_PASSWORD_LEN; i++) {
        const s32 v = font_index(mMpswd_old_font_table, text[i]);
        if (v < 0) return 0;
        // The highest of the six bits goes in first, to match the bit order of old_get and
        // old_put.
        for (s32 b = 0; b < 6; b++) old_put(bits, i * 6 + b, (v >> (5 - b)) & 1);
    }
    // The whole string was rotated together with its key, so this has to be undone before the key
    // can be read.
    old_rotate(bits, OLD_BITS, -OLD_ROTATE);
    // The key rides in the last four bits, which the steps below leave alone.
    s32 key = 0;
    for (s32 b = 128; b < 132; b++) key = key << 1 | old_get(bits, b);
    if (key < 4) {
        old_rotate(bits, 128, -(key * 7 + 3));
    } else if (key < 8) {
        old_rotate(bits, 128, -(key + 11));
        old_invert(bits, 128);
    } else if (key < 12) {
        // Key 9 rotates back by 28. The mirroring must come after the rotation, since swapping the
        // two would turn the rotation the other way.
        old_rotate(bits, 128, -(key * 3 + 1));
        old_reverse(bits, 128);
    } else {
        old_invert(bits, 128);
        old_reverse(bits, 128);
    }
    std::memcpy(code_out, bits, 16);
    code_out[16] = static_cast<u8>(key);
    return 1;
}

namespace {

bool blank(u16 c) { return c == CHAR_SPACE || c == CHAR_BREAK; }

// The format and the first code of the password after the line break at
// i; -1 when none of the layouts follows it.
s32 layout_at(const u16* t, s32 n, s32 i) {
    // Both helpers fail when the run would pass the end of the text, so the tests below don't read
    // beyond n.
    auto plain = [&](s32 from, s32 count) {
        if (from + count > n) return false;
        for (s32 k = from; k < from + count; k++)
            if (blank(t[k])) return false;
        return true;
    };
    auto spaces = [&](s32 from, s32 count) {
        if (from + count > n) return false;
        for (s32 k = from; k < from + count; k++)
            if (t[k] != CHAR_SPACE) return false;
        return true;
    };
    const s32 s = i + 1;
    // The new format needs 32 characters in a row, closed by a space or a break.
    if (plain(s, 32) && s + 32 < n && blank(t[s + 32])) return mMpswd_FORMAT_NEW;
    if (plain(s, 11) && s + 11 < n && t[s + 11] == CHAR_BREAK) return mMpswd_FORMAT_OLD;
    // Both halves of an old password can also stand in one run, each padded with five spaces to 16
    // columns: 11 codes, 5 spaces, then 11 codes from s + 16.
    if (plain(s, 11) && spaces(s + 11, 5) && plain(s + 16, 11)) {
        if (s + 27 < n && t[s + 27] == CHAR_BREAK) return mMpswd_FORMAT_OLD;
        if (spaces(s + 27, 5) && s + 32 < n && blank(t[s + 32])) return mMpswd_FORMAT_OLD;
    }
    return -1;
}

}  // namespace

// Finds the password in a letter's text and decodes it. The result is the format byte followed by
// the decoded record, which is the input mMpswd_password expects. restored_out is written only on
// success.
s32 mMpswd_restore_code(u8* restored_out, const u8* body) {
    if (restored_out == nullptr || body == nullptr) return 0;
    constexpr s32 MAX = 96;
    u16 t[MAX];
    mTxt_conv_16bit(body, t, MAX);
    bool opened = true;
    for (s32 i = 0; i < 5; i++) opened = opened && t[i] == mMpswd_opening_codes[i];
    // The text must begin with the five opening codes or with the single one.
    if (!opened && t[0] != mMpswd_opening_code_single) return 0;
    s32 format = -1, start = 0;
    // Tries the line breaks among the first 16 codes in turn; a break with no password layout
    // behind it is passed over.
    for (s32 i = 0; i < 16 && format < 0; i++) {
        if (t[i] != CHAR_BREAK) continue;
        format = layout_at(t, MAX, i);
        start = i + 1;
    }
    if (format < 0) return 0;
    u8 text[mMpswd_NEW_PASSWORD_LEN];
    if (format == mMpswd_FORMAT_NEW) {
        for (s32 k = 0; k < mMpswd_NEW_PASSWORD_LEN; k++) {
            // The font tables hold single bytes, so cutting a larger code down could turn a
            // foreign character into a valid one.
            if (t[start + k] > 0xFF) return 0;
            text[k] = static_cast<u8>(t[start + k]);
        }
    } else {
        s32 got = 0;
        // 33 codes are enough for two halves of 11 with a break or padding between them. Blanks
        // are dropped, and fewer than 22 characters is a failure.
        for (s32 k = start; k < start + 33 && k < MAX && got < mMpswd_OLD_PASSWORD_LEN; k++) {
            if (blank(t[k])) continue;
            if (t[k] > 0xFF) return 0;
            text[got++] = static_cast<u8>(t[k]);
        }
        if (got < mMpswd_OLD_PASSWORD_LEN) return 0;
    }
    u8 restored[mMpswd_RESTORE_LEN] = {};
    restored[0] = static_cast<u8>(format);
    const s32 ok = format == mMpswd_FORMAT_NEW ? mMpswd_new_decode_code(restored + 1, text)
                                               : mMpswd_old_decode_code(restored + 1, text);
    if (!ok) return 0;
    std::memcpy(restored_out, restored, mMpswd_RESTORE_LEN);
    return 1;
}

// ---- unpacking ----

void mMpswd_new_password(Mpswd_password* out, const u8* code) {
    std::memset(out, 0, sizeof *out);
    out->format = mMpswd_FORMAT_NEW;
    out->type = static_cast<u8>(code[0] >> 5);
    out->hit_rate = out->type == mMpswd_TYPE_CARD ? (code[0] >> 2) & 3 : (code[0] >> 2) & 7;
    out->checksum = static_cast<u8>((code[0] & 3) << 2 | code[1] >> 6);
    out->npc_type = code[1] & 3;
    out->npc_code = code[2];
    out->npc_flag = (code[1] >> 2) != 0 ? 1 : 0;
    if (out->type == mMpswd_TYPE_MONUMENT) {
        // The low six bits hold both block numbers: 26 gives x = 26 & 7 = 2 and z = 26 >> 3 = 3.
        out->block_x = code[1] & 7;
        out->block_z = (code[1] >> 3) & 7;
    }
    out->present = static_cast<u16>(code[21] << 8 | code[22]);
    std::memcpy(out->land_name, code + 3, 6);
    std::memcpy(out->player_name, code + 9, 6);
    std::memcpy(out->extra_str, code + 15, 6);
    if (out->type == mMpswd_TYPE_MONUMENT) {
        // The price is read with non-digits as 0; a genuine password keeps a
        // check value that matches the record as it now reads.
        const bool genuine = out->checksum == mMpswd_check_value(code);
        s32 len = 6;
        while (len > 0 && out->extra_str[len - 1] == CHAR_SPACE) len--;
        s32 number = 0;
        for (s32 i = 0; i < len; i++) {
            // "12a4" followed by two spaces loses the spaces from its length, becomes "1204" and
            // reads as 1204. An empty string gives 0.
            if (!is_digit(out->extra_str[i])) out->extra_str[i] = '0';
            number = number * 10 + (out->extra_str[i] - '0');
        }
        out->number = number;
        if (genuine) {
            u8 now[N];
            std::memcpy(now, code, N);
            std::memcpy(now + 15, out->extra_str, 6);
            // Recomputed over the corrected string, so that mMpswd_password_zuru_check, which uses
            // extra_str as it now stands, still accepts the password.
            out->checksum = mMpswd_check_value(now);
        }
    }
}

void mMpswd_old_password(Mpswd_password* out, const u8* code) {
    std::memset(out, 0, sizeof *out);
    out->format = mMpswd_FORMAT_OLD;
    // The type takes the top two bits here and the top three in the new format.
    out->type = static_cast<u8>(code[0] >> 6);
    if (out->type == mMpswd_TYPE_NPC || out->type == mMpswd_TYPE_CARD) {
        out->npc_type = code[0] & 1;
        out->hit_rate = out->type == mMpswd_TYPE_CARD ? (code[0] >> 1) & 3 : 1;
        out->npc_code = code[1];
    } else {
        // Types without a villager use the six low bits as the rate, and 0xFF fills both villager
        // fields.
        out->hit_rate = code[0] & 0x3F;
        out->npc_type = 0xFF;
        out->npc_code = 0xFF;
    }
    // The player's name comes before the town's in this format, the reverse of the new one.
    std::memcpy(out->player_name, code + 2, 6);
    std::memcpy(out->land_name, code + 8, 6);
    out->present = static_cast<u16>(code[14] << 8 | code[15]);
    out->checksum = code[16] & 0xF;
}

void mMpswd_password(Mpswd_password* out, const u8* restored) {
    if (out == nullptr || restored == nullptr) return;
    if (restored[0] == mMpswd_FORMAT_NEW)
        mMpswd_new_password(out, restored + 1);
    else
        mMpswd_old_password(out, restored + 1);
}

// ---- checks ----

namespace {

// The old format's check value: a 4-bit sum over the names and the item.
u8 old_check_value(const Mpswd_password* pw) {
    // The sum is cut to four bits at the end. Item 0x1234 adds 0x12 + 0x34 = 70, which changes the
    // result by 70 % 16 = 6.
    u32 sum = pw->type + pw->npc_code;
    for (s32 i = 0; i < 6; i++) sum += pw->player_name[i] + pw->land_name[i];
    sum += pw->present >> 8;
    sum += pw->present & 0xFF;
    return static_cast<u8>(sum & 0xF);
}

// Rebuilds the record from the unpacked fields with bytes 0, 1 and 23 left at zero, as they were
// when the check value was made.
u8 new_check_value(const Mpswd_password* pw) {
    u8 code[N] = {};
    code[2] = pw->npc_code;
    std::memcpy(code + 3, pw->land_name, 6);
    std::memcpy(code + 9, pw->player_name, 6);
    std::memcpy(code + 15, pw->extra_str, 6);
    code[21] = static_cast<u8>(pw->present >> 8);
    code[22] = static_cast<u8>(pw->present);
    return mMpswd_check_value(code);
}

bool bad_chars(const u8* s) {
    for (s32 i = 0; i < 6; i++)
        if (s[i] == 127 || s[i] == 128) return true;
    return false;
}

}  // namespace

s32 mMpswd_check_default_hit_rate(const Mpswd_password* pw) {
    // This type may carry a rate of 0-4, while the others must hold the fixed 4.
    if (pw->type == mMpswd_TYPE_MAGAZINE) return pw->hit_rate <= 4 ? 1 : 0;
    return pw->hit_rate == 4 ? 1 : 0;
}

s32 mMpswd_check_default_npc_code(const Mpswd_password* pw) {
    switch (pw->type) {
    case 0:
    case 2:
    case 3:
    case 4: return pw->npc_type == 0 && pw->npc_code == 0xFF ? 1 : 0;
    case 7: return pw->npc_code == 0xFF ? 1 : 0;
    default: return 1;
    }
}

s32 mMpswd_check_strings(const Mpswd_password* pw) {
    if (bad_chars(pw->land_name) || bad_chars(pw->player_name)) return 0;
    if (pw->format == mMpswd_FORMAT_NEW && bad_chars(pw->extra_str)) return 0;
    return 1;
}

// Returns 1 for a password to refuse and 0 for a good one, the opposite of the other checks. In
// the new format the card type is refused even with a matching check value.
s32 mMpswd_password_zuru_check(const Mpswd_password* pw) {
    if (pw == nullptr) return 1;
    if (pw->format == mMpswd_FORMAT_OLD) return pw->checksum == old_check_value(pw) && mMpswd_check_strings(pw) ? 0 : 1;
    if (pw->checksum != new_check_value(pw)) return 1;
    if (pw->type > 7 || pw->type == mMpswd_TYPE_CARD) return 1;
    if (!mMpswd_check_default_hit_rate(pw) || !mMpswd_check_default_npc_code(pw) || !mMpswd_check_strings(pw)) return 1;
    return 0;
}

// The password must name the current player and that player's town; without a current player
// nothing matches.
s32 mMpswd_check_name(const Mpswd_password* pw) {
    const Private_info* me = common_data.now_private;
    if (pw == nullptr || me == nullptr) return 0;
    return mLd_CheckCmpLandName(pw->land_name, me->personal_id.land_name) &&
                   mPr_CheckCmpPlayerName(pw->player_name, me->personal_id.player_name)
               ? 1
               : 0;
}

s32 mMpswd_check_npc_code(const Mpswd_password* pw) {
    // 236 is 0xEC, so the highest id built from these codes is 0xE0EB, just below the ids of added
    // villagers.
    if (pw->npc_type == 0) return pw->npc_code < 236 ? 1 : 0;
    if (pw->npc_type == 1) return pw->npc_code < 32 ? 1 : 0;
    // A villager added from a password: slots 0-18 only.
    if (pw->npc_type == 2) return pw->npc_code <= 18 ? 1 : 0;
    return 0;
}

namespace {

bool in_list(const u16* list, s32 n, u16 item) {
    for (s32 i = 0; i < n; i++)
        if (list[i] == item) return true;
    return false;
}
// Tries the three priority lists 0-2 of one goods kind.
bool in_abc(u16 item, s32 kind) {
    for (s32 sel = 0; sel <= 2; sel++)
        if (mSP_SearchItemCategoryPriority(item, kind, sel, nullptr)) return true;
    return false;
}
s32 item_kind(u16 item) { return item >> 12; }
s32 category(u16 item) { return (item >> 8) & 0xF; }

// One type accepts only its own list. The others take 0xFFFF, the present list and a few id
// ranges; 2518-2525 are cut out of the last range.
bool old_present(const Mpswd_password* pw) {
    const u16 item = pw->present;
    if (pw->type == mMpswd_TYPE_RUVEX) return in_list(pswd_old_ruvex_list, 19, item);
    if (item == 0xFFFF || in_list(pswd_present_list, 550, item)) return true;
    if ((item >= 1500 && item <= 1563) || (item >= 2000 && item <= 2063)) return true;
    return item >= 2500 && item <= 2754 && !(item >= 2518 && item <= 2525);
}

bool new_present_other(u16 item) {
    // Item kinds 1 and 3 are furniture and are judged by their furniture kind, with four kinds
    // refused.
    if (item_kind(item) == 1 || item_kind(item) == 3) {
        const s32 birth = mRmTp_FurnitureIdx2FurnitureKind(mNT_ftr_item_no_to_ftr_idx(item));
        return birth != 24 && birth != 27 && birth != 28 && birth != 31;
    }
    if (item_kind(item) != 2 || item > 0x2FFF) return false;
    switch (category(item)) {
    // Keeps only the top quarter of the category, 0x20C0-0x20FF.
    case 0x0: return ((item >> 6) & 3) == 3;
    case 0x2: return (item >= 0x2204 && item <= 0x2223) || (item >= 0x2244 && item <= 0x225C);
    case 0x3:
    case 0xD: return false;
    default: return true;
    }
}

}  // namespace

// Decides whether a player may send this item. An item without a price is refused first; the rest
// must be in a goods list, fall in an accepted range or have a priced counterpart.
s32 mMpswd_new_check_present_user(u16 item) {
    if (mSP_ItemNo2ItemPrice(item) == 0) return 0;
    const s32 ftr = item_kind(item) == 1 || item_kind(item) == 3 ? mNT_ftr_item_no_to_ftr_idx(item) : -1;
    // These furniture ids come in fours, 1020 ids for 255 pieces of clothing, so the clothing item
    // decides. The test must stand before the general furniture branch, which would look the id up
    // in the furniture lists.
    if (item >= 0x17AC && item <= 0x1BA7) return in_abc(mRmTp_FtrItemNo2Item1ItemNo(item, 0), mSP_KIND_CLOTH);
    if ((item >= 0x1D48 && item <= 0x1DC7) || (item >= 0x313C && item <= 0x317B) || (ftr >= 1036 && ftr <= 1043) ||
        (ftr >= 1119 && ftr <= 1142) || ftr == 1281)
        return mSP_ItemNo2ItemPrice(mRmTp_FtrItemNo2Item1ItemNo(item, 0)) != 0;
    if (ftr >= 0) {
        for (s32 sel : {0, 1, 2, 4, 3, 5, 18})
            if (mSP_SearchItemCategoryPriority(item, mSP_KIND_FTR, sel, nullptr)) return 1;
        return 0;
    }
    if (item >= 0x2400 && item <= 0x24FE) return in_abc(item, mSP_KIND_CLOTH);
    if ((item >= 0x2200 && item <= 0x222B) || (item >= 0x2239 && item <= 0x223C) || (item >= 0x2244 && item <= 0x225C) ||
        (item >= 0x2B00 && item <= 0x2B0F))
        return 1;
    if (item_kind(item) != 2) return 0;
    switch (category(item)) {
    case 0x8: return 1;
    case 0x7: return in_abc(item, mSP_KIND_WALL);
    case 0x6: return in_abc(item, mSP_KIND_CARPET);
    case 0x0: {
        // Stationery is judged by its entry in the 0x20C0 group with the same low six bits: 0x2005
        // and 0x2045 both look up 0x20C5.
        const u16 bundle = static_cast<u16>(0x20C0 + (item & 0x3F));
        return in_abc(bundle, mSP_KIND_BINSEN) && mSP_ItemNo2ItemPrice(bundle) != 0;
    }
    default: return 0;
    }
}

// May rewrite pw->present for a monument. The check value covers that field, so
// mMpswd_password_zuru_check has to run before this.
s32 mMpswd_check_present(Mpswd_password* pw) {
    if (pw == nullptr) return 0;
    if (pw->format == mMpswd_FORMAT_OLD) return old_present(pw) ? 1 : 0;
    const u16 item = pw->present;
    if (item == 0xFFFF) return 1;
    switch (pw->type) {
    case mMpswd_TYPE_RUVEX:
        for (s32 i = 0; i < 15; i++)
            if (mNT_ftr_item_no_to_ftr_idx(item) == pswd_ruvex_list[i] && item_kind(item) != 2) return 1;
        return 0;
    case mMpswd_TYPE_USER: return mMpswd_new_check_present_user(item);
    case mMpswd_TYPE_MONUMENT:
        // The monument must stand in one of the town's blocks (x 1-5, z 1-6).
        if (pw->block_x < 1 || pw->block_x > 5 || pw->block_z < 1 || pw->block_z > 6) return 0;
        if (item >= 0x5853 && item <= 0x5861) return 1;
        if (item <= 14) {
            // The short numbers 0-14 become the ids 0x5853-0x5861, so number 2 turns into 0x5855.
            // Later code then sees one form of id.
            pw->present = static_cast<u16>(0x5853 + item);
            return 1;
        }
        return 0;
    default: return new_present_other(item) ? 1 : 0;
    }
}

// A hit when rate is below 2 to the power n: with n = 2, rate 3 hits and rate 4 misses.
s32 mMpswd_CheckHit_Rate(s32 rate, s32 n) { return (rate >> n) == 0 ? 1 : 0; }

s32 mMpswd_GetHit_magazine(s32 rate) {
    static const f32 chk_rate[3] = {0.8f, 0.6f, 0.3f};
    // Rate 4 always hits. Rate 3 passes the default check but has no chance in the table, so it
    // never hits.
    if (rate == 4) return 1;
    if (rate < 0 || rate > 2) return 0;
    return fqrand() <= chk_rate[rate] ? 1 : 0;
}

// ---- villagers ----

u16 mMpswd_get_sp_npc_num(s32 code) { return sp_npc_code_table[code >= 0 && code <= 31 ? code : 0]; }

u16 mMpswd_get_pw_npc_name(const Mpswd_password* pw) {
    switch (pw->npc_type) {
    case 0: return static_cast<u16>(0xE000 + pw->npc_code);
    case 1: return mMpswd_get_sp_npc_num(pw->npc_code);
    // Added villagers take ids 0xE0EC-0xE0FF, one per slot 0-18.
    case 2: return pw->npc_code <= 18 ? static_cast<u16>(0xE0EC + pw->npc_code) : 0;
    default: return 0;
    }
}

s32 mMpswd_get_pw_npc_looks(const Mpswd_password* pw) {
    if (pw->npc_type == 0 || pw->npc_type == 1) return mNpc_GetLooks(static_cast<u16>(0xE000 + pw->npc_code)) & 0xFF;
    if (pw->npc_type == 2) return pw->npc_flag;
    return 0;
}

// An added villager gives its slot, another villager its number: 0xE0F0 and 0xE004 both give 4, so
// the caller must look at the id to tell them apart. Ids outside 0xE000-0xEFFF give -1.
s32 mMpswd_get_receive_npc_num(u16 id) {
    if ((id >> 12) != 0xE) return -1;
    if (id >= 0xE0EC && id <= 0xE0FF) return id - 0xE0EC;
    return id & 0xFFF;
}

// An added villager's name comes from the password's extra string, copied as six bytes without a
// terminator. Ids that start with neither 0xD nor 0xE leave buf unchanged.
void mMpswd_set_npc_name_str(u8* buf, u16 id, const Mpswd_password* pw) {
    if (buf == nullptr) return;
    if ((id >> 12) == 0xD) {
        mNpc_GetActorWorldName(buf, id);
    } else if ((id >> 12) == 0xE) {
        if (id >= 0xE0EC && id <= 0xE0FF && pw != nullptr)
            std::memcpy(buf, pw->extra_str, 6);
        else
            mNpc_GetNpcWorldNameTableNo(buf, id);
    }
}

void mMpswd_get_gobi_str_from_name(u8* buf, u16 id) {
    if (buf == nullptr || (id >> 12) != 0xE) return;
    s32 n = id & 0xFFF;
    // Numbers above 235 have no use as an index here, so added villagers take their ending from
    // entry 0.
    if (n > 235) n = 0;
    const Npc_def* def = reinterpret_cast<const Npc_def*>(npc_def_list) + n;
    mString_Load_StringFromRom(buf, 4, pc_host16(def->ending_str));
}
