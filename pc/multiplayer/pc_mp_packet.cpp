// The session's packets: how a received datagram is told apart from the DHT
// and STUN messages sharing the socket, the 16-byte header, the room and
// state records, and the password hash and its proof.
#include "pc_mp_internal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>

// Tells the three protocols on the socket apart by their first byte: 0x01 for STUN, 'd' for a DHT
// message (a bencoded dictionary), 'O' for the session's own magic. The header fields in h are
// meaningful only when the result is MP_CLASS_SESSION; a packet dropped for its length has filled
// them already.
MpClass mp_classify(const u8* data, s32 len, MpHeader* h) {
    // 20 bytes is the STUN header, and 01 01 is the type of a successful Binding response. Other
    // long datagrams starting with 0x01 are dropped here, and shorter ones fail the later tests.
    if (len >= 20 && data[0] == 0x01) return data[1] == 0x01 ? MP_CLASS_STUN : MP_CLASS_DROP;
    if (len >= 1 && data[0] == 'd') return MP_CLASS_DHT;
    if (len < MP_HEADER) return MP_CLASS_DROP;
    if (memcmp(data, "OSM1", 4) != 0) return MP_CLASS_DROP;
    h->type = data[4];
    h->flags = data[5];
    h->slot = data[6];
    h->version = data[7];
    h->room = mp_get32(data + 8);
    h->seq = mp_get16(data + 12);
    h->len = mp_get16(data + 14);
    // The length field is the sender's claim and must fit in what arrived. With a 16-byte header,
    // a claim of 100 in a 60-byte datagram needs 116 and is dropped. Spare bytes at the end are
    // accepted, which leaves room for the token.
    if (MP_HEADER + static_cast<s32>(h->len) > len) return MP_CLASS_DROP;
    return MP_CLASS_SESSION;
}

// Writes the layout that mp_classify reads back: magic at 0, type 4, flags 5, slot 6, version 7,
// room 8, sequence 12, length 14. A change to one needs the same change in the other. Returns the
// header size, which is the offset where the payload starts.
s32 mp_write_header(u8* out, u8 type, bool reliable, u8 slot, u32 room, u16 seq, u16 len) {
    memcpy(out, "OSM1", 4);
    out[4] = type;
    out[5] = reliable ? 1 : 0;
    out[6] = slot;
    out[7] = static_cast<u8>(PC_MP_PROTOCOL);
    mp_put32(out + 8, room);
    mp_put16(out + 12, seq);
    mp_put16(out + 14, len);
    return MP_HEADER;
}

bool mp_raw_send(PcMp* mp, PcNetAddr to, u8 type, bool reliable, u16 seq, const void* payload, s32 len, u64 token) {
    if (len < 0 || len > MP_MAX_PAYLOAD) return false;
    // Sized for the largest payload plus a token, so with len checked above neither copy can run
    // past the end.
    u8 buf[MP_HEADER + MP_MAX_PAYLOAD + MP_TOKEN];
    // Before this machine is hosting or a guest, packets carry room 0, whatever mp->room still
    // holds.
    const u32 room = mp->mode == PC_MP_HOSTING || mp->mode == PC_MP_GUEST ? mp->room.id : 0;
    mp_write_header(buf, type, reliable, static_cast<u8>(mp->my_slot), room, seq, static_cast<u16>(len));
    if (len > 0) memcpy(buf + MP_HEADER, payload, static_cast<size_t>(len));
    s32 total = MP_HEADER + len;
    // Between peers the token follows the payload; the format ignores bytes
    // after the payload, so the packet reads the same without it.
    if (token != 0) {
        // The header's length leaves the token out, so a receiver finds it at MP_HEADER plus that
        // length.
        mp_put64(buf + total, token);
        total += MP_TOKEN;
    }
    return pc_net_send(mp->net, to, buf, static_cast<size_t>(total));
}

// Zeroes the whole field first, so no stale memory goes out on the wire and the text ends with a
// zero. A 48-byte field holds 47 bytes of text; a null text gives an empty field.
void mp_wstr(char* field, const char* text, size_t size) {
    memset(field, 0, size);
    if (text == nullptr || size == 0) return;
    const size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
}

void mp_text_clean(char* text) {
    auto* s = reinterpret_cast<unsigned char*>(text);
    while (*s != 0) {
        const unsigned char c = *s;
        const s32 len = c < 0x80                  ? 1
                        : (c >= 0xC2 && c <= 0xDF) ? 2
                        : (c >= 0xE0 && c <= 0xEF) ? 3
                        : (c >= 0xF0 && c <= 0xF4) ? 4
                                                   : 0;
        bool ok = len > 0;
        // The terminator is no continuation byte, so a sequence cut short at the end of the text
        // stops the loop there and nothing behind the zero is read.
        for (s32 i = 1; ok && i < len; i++) ok = (s[i] & 0xC0) == 0x80;
        // Overlong forms, surrogates and code points past U+10FFFF are no
        // characters.
        if (ok && len == 3 && ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))) ok = false;
        if (ok && len == 4 && ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))) ok = false;
        if (!ok) {
            *s++ = '?';
            continue;
        }
        s += len;
    }
}

// Copies the full field, so out needs at least size bytes. The last byte is forced to zero before
// the cleaning, because a peer may have filled the field to the end and mp_text_clean stops only
// at a zero.
void mp_rstr(char* out, const u8* field, size_t size) {
    memcpy(out, field, size);
    out[size - 1] = 0;
    mp_text_clean(out);
}

// The limit is settled first, since the player count is then cut to it. A record claiming 200
// players of 0 comes out as 2 of 2.
void mp_clamp_counts(PcMpRoomInfo* r) {
    if (r->max_players < 2) r->max_players = 2;
    if (r->max_players > 8) r->max_players = 8;
    if (r->players > r->max_players) r->players = r->max_players;
}

// The name fields follow each other: 4 + 48 = 52, 52 + 32 = 84, 84 + 32 = 116. Bytes not written
// here stay zero from the memset. mp_unpack_room reads the same offsets.
void mp_pack_room(const PcMp* mp, u8* out) {
    memset(out, 0, MP_ROOM_INFO);
    mp_put32(out, mp->room.id);
    mp_wstr(reinterpret_cast<char*>(out + 4), mp->room.name, 48);
    mp_wstr(reinterpret_cast<char*>(out + 52), mp->name, 32);
    mp_wstr(reinterpret_cast<char*>(out + 84), mp->room.town, 32);
    s32 used = 0;
    for (const PcMpPlayer& p : mp->players) used += p.used ? 1 : 0;
    out[116] = static_cast<u8>(used);
    out[117] = mp->room.max_players;
    u8 flags = 0;
    if (mp->room.listed) flags |= 1;
    if (mp->room.password) flags |= 2;
    // This look byte is the language byte that pc_mp_players_update_me sets; the reader gets it
    // back as r->korean.
    if (mp->look.b[3] == 1) flags |= 4;
    if (pc_mp_port_mapped(mp)) flags |= 8;
    out[118] = flags;
    mp_put16(out + 120, PC_MP_PROTOCOL);
    mp_wstr(reinterpret_cast<char*>(out + 122), MP_VERSION_TEXT, 16);
}

void mp_unpack_room(const u8* in, PcMpRoomInfo* r) {
    memset(r, 0, sizeof *r);
    r->id = mp_get32(in);
    mp_rstr(r->name, in + 4, 48);
    mp_rstr(r->host_name, in + 52, 32);
    mp_rstr(r->town, in + 84, 32);
    r->players = in[116];
    r->max_players = in[117];
    // The counts are a peer's numbers, so they are brought into range before anyone sees the
    // record.
    mp_clamp_counts(r);
    r->listed = in[118] & 1;
    r->password = (in[118] >> 1) & 1;
    r->korean = (in[118] >> 2) & 1;
    r->version = mp_get16(in + 120);
    mp_rstr(r->version_text, in + 122, 16);
}

namespace {
// Field-by-field packing of a state record; a float travels as its bits.
struct StateWriter {
    // The cursor moves on with each write and knows no end, so the caller's buffer must hold a
    // whole record.
    u8* p;
    void u8_(u8 v) { *p++ = v; }
    void u16_(u16 v) {
        mp_put16(p, v);
        p += 2;
    }
    void u32_(u32 v) {
        mp_put32(p, v);
        p += 4;
    }
    void f32_(f32 v) {
        u32 bits;
        // memcpy gives the bits without breaking the aliasing rules. Every pattern survives the
        // trip, NaN and infinity included, which is why received floats need checking after
        // unpacking.
        memcpy(&bits, &v, 4);
        u32_(bits);
    }
};
struct StateReader {
    const u8* p;
    u8 u8_() { return *p++; }
    u16 u16_() {
        const u16 v = mp_get16(p);
        p += 2;
        return v;
    }
    u32 u32_() {
        const u32 v = mp_get32(p);
        p += 4;
        return v;
    }
    f32 f32_() {
        const u32 bits = u32_();
        f32 v;
        memcpy(&v, &bits, 4);
        return v;
    }
};
}  // namespace

// The order of these calls is the wire format. A field added, moved or resized here needs the same
// step at the same place in mp_unpack_state, or all fields after it are misread.
void mp_pack_state(const PcMpState* s, u8* out) {
    StateWriter w{out};
    w.u32_(s->town);
    w.u16_(s->scene);
    w.u8_(s->outside);
    w.u8_(s->move);
    for (f32 v : s->pos) w.f32_(v);
    // Signed values travel as their 16-bit pattern: -1 goes out as 0xFFFF and the cast on the
    // other side makes it -1 again.
    w.u16_(static_cast<u16>(s->angle));
    w.u16_(0);
    w.u16_(s->field_id);
    w.u16_(s->room);
    w.u16_(s->anim);
    w.u8_(s->upper_table);
    w.u8_(s->held_kind);
    w.f32_(s->anim_frame);
    w.u8_(s->upper_anim);
    w.u8_(s->held_class);
    w.u8_(s->held_model);
    w.u8_(s->held_anim);
    w.u8_(s->held_scale);
    w.f32_(s->upper_frame);
    w.f32_(s->held_frame);
    for (s16 v : s->held_angle) w.u16_(static_cast<u16>(v));
    w.u16_(s->carried);
    w.u8_(s->carried_scale);
    for (s16 v : s->carried_ofs) w.u16_(static_cast<u16>(v));
}

// Takes the values as they come and checks no range; pc_mp_players_sanitize does that before a
// state is used. The caller must have made sure that a whole record is present.
void mp_unpack_state(const u8* in, PcMpState* s) {
    StateReader r{in};
    *s = PcMpState{};
    s->town = r.u32_();
    s->scene = r.u16_();
    s->outside = r.u8_();
    s->move = r.u8_();
    for (f32& v : s->pos) v = r.f32_();
    s->angle = static_cast<s16>(r.u16_());
    // Read just to step over the two filler bytes the writer puts after the angle.
    r.u16_();
    s->field_id = r.u16_();
    s->room = r.u16_();
    s->anim = r.u16_();
    s->upper_table = r.u8_();
    s->held_kind = r.u8_();
    s->anim_frame = r.f32_();
    s->upper_anim = r.u8_();
    s->held_class = r.u8_();
    s->held_model = r.u8_();
    s->held_anim = r.u8_();
    s->held_scale = r.u8_();
    s->upper_frame = r.f32_();
    s->held_frame = r.f32_();
    for (s16& v : s->held_angle) v = static_cast<s16>(r.u16_());
    s->carried = r.u16_();
    s->carried_scale = r.u8_();
    for (s16& v : s->carried_ofs) v = static_cast<s16>(r.u16_());
}

// The same 22 characters in every build that is to play together.
static const char kPassLabel[] = "pellavine-room-pass-v1";
// sizeof counts the terminator, hence the - 1. The hash below is given the length 22 as a plain
// number, so a label of another length must not compile.
static_assert(sizeof kPassLabel - 1 == 22, "the password label is 22 characters");

// SHA-256 over the label, the four bytes of the room id and the password, in that order. The room
// id makes the same password give different hashes in two rooms. A null password hashes like an
// empty one.
void mp_pass_hash(u32 room_id, const char* password, u8 out[32]) {
    u8 id[4];
    mp_put32(id, room_id);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned int n = 0;
    // The steps are chained so that the first failure, a missing context included, skips the rest
    // and goes to the fallback.
    if (ctx == nullptr || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx, kPassLabel, 22) != 1 || EVP_DigestUpdate(ctx, id, 4) != 1 ||
        EVP_DigestUpdate(ctx, password, password != nullptr ? strlen(password) : 0) != 1 ||
        EVP_DigestFinal_ex(ctx, out, &n) != 1) {
        // No digest: a hash nobody can match, so the room stays shut.
        if (!pc_net_random(out, 32)) memset(out, 0xA5, 32);
    }
    EVP_MD_CTX_free(ctx);
}

// HMAC-SHA256 of the nonce, keyed with the hash from mp_pass_hash. Both sides can compute it when
// they hold the same hash, and the hash itself is not part of the message. Another nonce gives
// another proof.
void mp_pass_proof(const u8 key[32], u64 nonce, u8 out[32]) {
    u8 msg[8];
    mp_put64(msg, nonce);
    unsigned int n = 32;
    if (HMAC(EVP_sha256(), key, 32, msg, sizeof msg, out, &n) == nullptr) {
        if (!pc_net_random(out, 32)) memset(out, 0x5A, 32);
    }
}

// CRYPTO_memcmp takes the same time wherever the first difference lies, while memcmp may return
// early and so tell how many leading bytes were right.
bool mp_equal_secret(const u8* a, const u8* b, size_t len) { return CRYPTO_memcmp(a, b, len) == 0; }

u64 mp_random64(void) {
    u64 v = 0;
    // Without the system's random source, nothing secret can be made: a
    // zero word is never a valid token or nonce, so nothing matches it.
    if (!pc_net_random(&v, sizeof v)) return 0;
    return v;
}

// Returns fixed strings that the caller must not free. An unknown reason gives "?" and not null,
// so the result can be printed directly.
const char* pc_mp_refuse_text(s32 reason) {
    switch (reason) {
        case 1: return "The room is full";
        case 2: return "Wrong password";
        case 3: return "Another version of the game";
        case 4: return "You were sent out of this room";
        case 5: return "No such room";
        default: return "?";
    }
}
