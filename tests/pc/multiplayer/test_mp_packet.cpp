// The packet layer: how datagrams are sorted, the header and records byte by
// byte, and the password hash and its proof.
#include "mp_fixture.h"

#include <cstdio>
#include <string>

namespace {

using namespace mp_test;

// Gives two lower-case digits a byte with nothing between them, so a run of packet bytes can be
// compared as one text. The three chars of b are the two digits and the zero.
std::string hex(const u8* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// Makes a packet that is zero but for its magic and the length at bytes 14 and 15. The length may
// disagree with the total on purpose, and is left out when the header itself is cut short. The
// total must be at least 4, for the magic.
std::vector<u8> session_bytes(u16 payload_len, size_t total) {
    std::vector<u8> d(total, 0);
    memcpy(d.data(), "OSM1", 4);
    if (total >= 16) mp_put16(&d[14], payload_len);
    return d;
}

// A session packet needs 16 header bytes plus the payload length it names: 4 in a packet of 20
// just fits, 5 would need 21 and is dropped, and 1 in 40 passes because surplus bytes are allowed.
TEST(MpPacket, ClassificationOrder) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        MpClass want;
    } cases[] = {
        {"STUN success of 20 bytes", [] { std::vector<u8> d(20, 0); d[0] = 1; d[1] = 1; return d; }(), MP_CLASS_STUN},
        {"other STUN message", [] { std::vector<u8> d(20, 0); d[0] = 1; d[1] = 0x11; return d; }(), MP_CLASS_DROP},
        {"19 bytes starting 0x01", [] { std::vector<u8> d(19, 0); d[0] = 1; d[1] = 1; return d; }(), MP_CLASS_DROP},
        {"bencoded DHT, any length", {'d'}, MP_CLASS_DHT},
        {"15 bytes of magic", session_bytes(0, 15), MP_CLASS_DROP},
        {"wrong magic", [] { auto d = session_bytes(0, 16); d[3] = '2'; return d; }(), MP_CLASS_DROP},
        {"bare 16-byte packet", session_bytes(0, 16), MP_CLASS_SESSION},
        {"payload just fits", session_bytes(4, 20), MP_CLASS_SESSION},
        {"payload runs past the end", session_bytes(5, 20), MP_CLASS_DROP},
        {"bytes after the payload", session_bytes(1, 40), MP_CLASS_SESSION},
    };
    for (const Case& c : cases) {
        MpHeader h{};
        EXPECT_EQ(mp_classify(c.bytes.data(), static_cast<s32>(c.bytes.size()), &h), c.want) << c.what;
    }
}

TEST(MpPacket, HeaderIsLittleEndianWithVersionFive) {
    u8 b[16];
    mp_write_header(b, PKT_CHAT, true, 3, 0x11223344u, 0xBEEF, 0x0102);
    // In order: the magic in bytes 0 to 3, the type 0d, the flags 01, the 3 as given, the version
    // 05, the room at byte 8, the sequence number at 12 and the length at 14. Numbers go low byte
    // first, so 0x0102 is written 02 01.
    EXPECT_EQ(hex(b, 16), "4f534d310d01030544332211efbe0201");
    MpHeader h{};
    std::vector<u8> d(b, b + 16);
    // The header names 258 payload bytes, and a packet without them would be dropped, so zeros are
    // added.
    d.resize(16 + 0x0102);
    ASSERT_EQ(mp_classify(d.data(), static_cast<s32>(d.size()), &h), MP_CLASS_SESSION);
    EXPECT_EQ(h.type, PKT_CHAT);
    EXPECT_EQ(h.flags, 1);
    EXPECT_EQ(h.room, 0x11223344u);
    EXPECT_EQ(h.seq, 0xBEEF);
    EXPECT_EQ(h.len, 0x0102);
}

// Nearly every field gets a value of its own, so that two fields swapped or shifted by a byte show
// up in the hex texts.
TEST(MpPacket, StateRecordOffsets) {
    PcMpState s{};
    s.town = 0x01020304;
    s.scene = 0x0506;
    s.outside = 7;
    s.move = 2;
    s.pos[0] = 1.0f;
    s.angle = -2;
    s.field_id = 0x1122;
    s.room = 0x3344;
    s.anim = 0x5566;
    s.upper_table = 8;
    s.held_kind = 9;
    s.anim_frame = 2.0f;
    s.upper_anim = 255;
    s.held_scale = 100;
    s.held_angle[2] = 0x7788;
    s.carried = 0xABCD;
    s.carried_scale = 50;
    s.carried_ofs[2] = -1;
    u8 b[64];
    mp_pack_state(&s, b);
    // Offsets inside the state packet are one more (its slot byte first).
    EXPECT_EQ(hex(b, 8), "0403020106050702");
    EXPECT_EQ(hex(b + 8, 4), "0000803f");
    // The angle of -2 is 0xFFFE in 16 bits, so its low byte fe comes first.
    EXPECT_EQ(hex(b + 20, 2), "feff");
    EXPECT_EQ(hex(b + 24, 8), "2211443366550809");
    EXPECT_EQ(hex(b + 32, 4), "00000040");
    EXPECT_EQ(b[36], 255);
    EXPECT_EQ(b[40], 100);
    // A 16-bit value at the odd offset 53 shows that the record is packed without gaps for
    // alignment.
    EXPECT_EQ(hex(b + 53, 2), "8877");
    EXPECT_EQ(hex(b + 55, 3), "cdab32");
    EXPECT_EQ(hex(b + 62, 2), "ffff");
    // Left unset, so mp_unpack_state must fill every field, those that are zero here too, for the
    // whole structs to compare equal.
    PcMpState back;
    mp_unpack_state(b, &back);
    EXPECT_EQ(memcmp(&back, &s, sizeof s), 0);
}

TEST(MpPacket, TextsKeepTheirLastByteZero) {
    char field[8];
    // Ten letters go into eight bytes: seven are kept and the eighth is the zero.
    mp_wstr(field, "ABCDEFGHIJ", sizeof field);
    EXPECT_STREQ(field, "ABCDEFG");
    u8 raw[8];
    // The source has no zero at all, as a received field might, so the reader must put one in
    // itself.
    memset(raw, 'x', sizeof raw);
    char out[8];
    mp_rstr(out, raw, sizeof out);
    EXPECT_STREQ(out, "xxxxxxx");
}

TEST(MpPacket, RefuseTexts) {
    const char* want[] = {"?", "The room is full", "Wrong password", "Another version of the game",
                          "You were sent out of this room", "No such room", "?", "?"};
    // The index is the refusal's number. Numbers without a text, up to the largest a byte can
    // hold, must give "?" and not read past the table.
    for (s32 r = 0; r < 8; r++) EXPECT_STREQ(pc_mp_refuse_text(r), want[r]) << r;
    EXPECT_STREQ(pc_mp_refuse_text(255), "?");
}

TEST(MpPacket, PasswordHashAndProof) {
    u8 key[32], proof[32];
    mp_pass_hash(0x12345678u, "tulip", key);
    // The fixed digests pin down what goes into the hash and in which order; any change to either
    // shows here.
    EXPECT_EQ(hex(key, 32), "0343de8c0da2bd207e7016bcdc6fb373e5ce6954d3a6a477328f053ba28afadd");
    mp_pass_proof(key, 0x0102030405060708ull, proof);
    EXPECT_EQ(hex(proof, 32), "700c0ab9164e67092b4c885338f862e8649e5c887b9e4086260bf4c4376b5559");
    u8 other[32];
    // This number differs from the one above in its lowest bit alone, and the proof must still
    // come out different.
    mp_pass_proof(key, 0x0102030405060709ull, other);
    EXPECT_FALSE(mp_equal_secret(proof, other, 32));
    EXPECT_TRUE(mp_equal_secret(proof, proof, 32));
}

// Adds nothing to MpTest; TEST_F takes its suite name from the fixture class, so this gives the
// golden test a name of its own.
class MpGolden : public MpTest {};

// Every packet of a hosted room's life, as sent, against its golden header
// and payload size.
TEST_F(MpGolden, PacketsOnTheWire) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    pc_mp_chat(g, "hi");
    u8 msg[5] = {1, 2, 3, 4, 5};
    pc_mp_send_game(h, -1, false, msg, 5);
    // The same five bytes go out both ways, which gives the two PKT_GAME rows below: flags 0 for
    // false and 1 for true.
    pc_mp_send_game(h, -1, true, msg, 5);
    pc_mp_request_town(g);
    // States, pings, pongs and acks are not asked for by any call above, so the run must last
    // until each has been sent.
    run(1500);
    const u32 room = pc_mp_room(h)->id;
    struct Want {
        u8 type;
        u8 flags;
        // -1 marks a length that is not fixed.
        s32 payload;
        bool token;
        u32 room;
    } want[] = {
        {PKT_JOIN, 0, MP_JOIN, false, 0},
        {PKT_WELCOME, 1, MP_WELCOME, true, room},
        {PKT_PLAYERS, 1, 1 + 2 * 41, true, room},
        {PKT_STATE, 0, 65, true, room},
        {PKT_GAME, 0, 5, true, room},
        {PKT_GAME, 1, 5, true, room},
        {PKT_TOWN_REQUEST, 1, 4, true, room},
        {PKT_CHAT, 1, 3, true, room},
        {PKT_PING, 0, 4, true, room},
        {PKT_PONG, 0, 4, true, room},
        {PKT_ACKS, 0, -1, true, room},
    };
    for (const Want& w : want) {
        const auto sent = shim.sent_of(w.type);
        bool found = false;
        for (const Datagram& d : sent) {
            // Byte 5 holds the flags. Packets of this type with other flags are passed over, so
            // found means that at least one with the wanted flags went out.
            if (d.bytes[5] != w.flags) continue;
            found = true;
            MpHeader hd{};
            ASSERT_EQ(mp_classify(d.bytes.data(), static_cast<s32>(d.bytes.size()), &hd), MP_CLASS_SESSION);
            EXPECT_EQ(hd.version, PC_MP_PROTOCOL);
            EXPECT_EQ(hd.room, w.room) << static_cast<int>(w.type);
            if (w.payload >= 0) {
                EXPECT_EQ(hd.len, w.payload) << static_cast<int>(w.type);
            }
            // The 8 token bytes follow the payload and are not counted in its length: a state
            // packet is 16 + 65 + 8 = 89 bytes, and the join, which has no token, is 16 + MP_JOIN.
            EXPECT_EQ(d.bytes.size(), 16u + hd.len + (w.token ? 8u : 0u)) << static_cast<int>(w.type);
        }
        EXPECT_TRUE(found) << static_cast<int>(w.type);
    }
    // The chat payload: the speaker's slot, then the text without a zero.
    const auto chat = shim.sent_of(PKT_CHAT);
    // 01 is the guest's slot, and 68 69 is "hi".
    EXPECT_EQ(hex(chat[0].bytes.data() + 16, 3), "016869");
}

}  // namespace
