// The session core between in-process peers: chat, the event ring, game
// messages, the players' state cadence; room codes and LAN discovery.
#include "mp_fixture.h"

#include <string>

namespace {

using namespace mp_test;

class MpSession : public MpTest {};

TEST_F(MpSession, ChatIsCutRelayedAndNeverEchoed) {
    PcMp* h = host_room();
    PcMp* a = guest_of(h, "Ann");
    PcMp* b = guest_of(h, "Bo");
    events(h);
    events(a);
    const std::string line(200, 'c');
    pc_mp_chat(a, line.c_str());
    pc_mp_chat(a, "");
    run(200);
    const auto eh = events(h);
    const auto eb = events(b);
    EXPECT_TRUE(has_event(eh, PC_MP_EV_CHAT, 1, std::string(159, 'c')));
    EXPECT_TRUE(has_event(eb, PC_MP_EV_CHAT, 1, std::string(159, 'c')));
    EXPECT_EQ(eh.size(), 1u);
    EXPECT_TRUE(events(a).empty());
    // A guest that floods the room is held to a burst, then a line a second.
    for (int i = 0; i < 30; i++) pc_mp_chat(b, "spam");
    run(200);
    EXPECT_EQ(events(h).size(), 8u);
    run(3000, 100);
    pc_mp_chat(b, "later");
    run(200);
    EXPECT_TRUE(has_event(events(h), PC_MP_EV_CHAT, 2, "later"));
}

TEST_F(MpSession, TheEventRingKeepsTheNewest32) {
    PcMp* mp = session("Ann");
    for (int i = 0; i < 33; i++) mp_event(mp, PC_MP_EV_CHAT, i, "x");
    const auto ev = events(mp);
    ASSERT_EQ(ev.size(), 32u);
    EXPECT_EQ(ev.front().value, 1);
    EXPECT_EQ(ev.back().value, 32);
}

TEST_F(MpSession, GameMessagesUpTo1100Bytes) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    std::vector<u8> m(1101, 7);
    EXPECT_EQ(pc_mp_send_game(h, -1, true, m.data(), 1101), 0);
    EXPECT_EQ(pc_mp_send_game(h, -1, false, m.data(), 1101), 0);
    EXPECT_EQ(pc_mp_send_game(h, 5, true, m.data(), 10), 0);
    EXPECT_EQ(pc_mp_send_game(h, 1, true, m.data(), 1100), 1);
    run(100);
    std::vector<u8> buf(1100);
    s32 from = -1;
    EXPECT_EQ(pc_mp_poll_game(g, &from, buf.data(), 1100), 1100);
    EXPECT_EQ(from, 0);
    // Too long for the reader's buffer: taken out and dropped.
    pc_mp_send_game(g, 0, false, m.data(), 50);
    run(50);
    EXPECT_EQ(pc_mp_poll_game(h, &from, buf.data(), 49), 0);
    EXPECT_EQ(pc_mp_poll_game(h, &from, buf.data(), 1100), 0);
    // Not in a room: nothing goes.
    PcMp* lone = session("Lo");
    EXPECT_EQ(pc_mp_send_game(lone, -1, false, m.data(), 10), 0);
}

TEST_F(MpSession, StateIsSentOnChangeAtMostEvery66msElseEvery501ms) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    run(1000);
    auto sends_in = [&](u32 ms, bool change) {
        shim.sent.clear();
        PcMpState s{};
        for (u32 t = 0; t < ms; t += 2) {
            if (change) {
                s.pos[0] += 1;
                pc_mp_set_state(g, &s);
            }
            run(2, 2);
        }
        size_t n = 0;
        for (const Datagram& d : shim.sent_of(PKT_STATE)) n += d.from.port == pc_mp_port(g) ? 1 : 0;
        return n;
    };
    const size_t moving = sends_in(2000, true);
    EXPECT_GE(moving, 29u);
    EXPECT_LE(moving, 31u);
    const size_t still = sends_in(5000, false);
    EXPECT_GE(still, 9u);
    EXPECT_LE(still, 10u);
    // The host stores it under the guest's slot and relays it; a state naming
    // the receiver's own slot changes nothing.
    PcMpPlayer pl[8];
    pc_mp_players(h, pl, 8);
    EXPECT_GT(pl[1].state.pos[0], 100.0f);
    u8 forged[MP_STATE] = {1};
    mp_put32(forged + 1, 0xDEAD);
    const PcMpState before = g->players[1].state;
    std::vector<u8> pkt(16 + MP_STATE + 8);
    mp_write_header(pkt.data(), PKT_STATE, false, 0, pc_mp_room(g)->id, 0, MP_STATE);
    memcpy(&pkt[16], forged, MP_STATE);
    mp_put64(&pkt[16 + MP_STATE], g->peers[0].token);
    shim.inject(addr_of(h), pc_mp_port(g), pkt);
    run(16);
    EXPECT_EQ(memcmp(&g->players[1].state, &before, sizeof before), 0);
    // 64 bytes are too few.
    forged[0] = 0;
    mp_write_header(pkt.data(), PKT_STATE, false, 0, pc_mp_room(g)->id, 0, 64);
    memcpy(&pkt[16], forged, 64);
    mp_put64(&pkt[16 + 64], g->peers[0].token);
    pkt.resize(16 + 64 + 8);
    shim.inject(addr_of(h), pc_mp_port(g), pkt);
    run(16);
    EXPECT_NE(g->players[0].state.town, 0xDEADu);
}

TEST(MpCode, MakeAndParse) {
    char code[32];
    pc_mp_code_make(0x01020304u, 47070, 291, code, sizeof code);
    EXPECT_STREQ(code, "020G-30JV-XW093");
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"020G-30JV-XW093", true}, {"020g 30jv xwo93", true}, {"O2OG3OJVXWO93", true},
        {"020G-30JV-XW09", false}, {"020G-30JV-XW0933", false}, {"020G-30JV-XW09U", false},
        {"020G-30JV-XW09#", false}, {"", false},
    };
    for (const Case& c : cases) {
        PcNetAddr a{};
        u16 low = 0;
        ASSERT_EQ(pc_mp_code_parse(c.text, &a, &low), c.ok ? 1 : 0) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(a.ip, 0x01020304u) << c.text;
        EXPECT_EQ(a.port, 47070) << c.text;
        EXPECT_EQ(low, 291) << c.text;
    }
    // I and L read as 1.
    PcNetAddr a{}, b{};
    u16 la = 0, lb = 0;
    pc_mp_code_make(0x11111111u, 4369, 4369, code, sizeof code);
    std::string i_form(code), l_form(code);
    for (char& ch : i_form) ch = ch == '1' ? 'I' : ch;
    for (char& ch : l_form) ch = ch == '1' ? 'l' : ch;
    ASSERT_EQ(pc_mp_code_parse(i_form.c_str(), &a, &la), 1);
    ASSERT_EQ(pc_mp_code_parse(l_form.c_str(), &b, &lb), 1);
    EXPECT_EQ(a.ip, 0x11111111u);
    EXPECT_EQ(b.port, 4369);
    // Address 0 or port 0 is no code.
    pc_mp_code_make(0, 47070, 1, code, sizeof code);
    EXPECT_EQ(pc_mp_code_parse(code, &a, &la), 0);
    pc_mp_code_make(0x01020304u, 0, 1, code, sizeof code);
    EXPECT_EQ(pc_mp_code_parse(code, &a, &la), 0);
}

TEST_F(MpSession, LanDiscoveryFillsAndAgesTheBrowseList) {
    PcMp* h = host_room();
    PcMp* b = session("Bo");
    pc_mp_browse(b, true);
    run(200);
    PcMpRoomInfo r[32];
    ASSERT_EQ(pc_mp_rooms(b, r, 32), 1);
    EXPECT_EQ(r[0].id, pc_mp_room(h)->id);
    EXPECT_STREQ(r[0].name, "Hana's town");
    EXPECT_STREQ(r[0].host_name, "Hana");
    EXPECT_EQ(r[0].this_network, 1);
    EXPECT_EQ(r[0].version, PC_MP_PROTOCOL);
    EXPECT_EQ(r[0].players, 1);
    // The room closes: gone 9 seconds after it was last seen.
    pc_mp_leave(h);
    run(8500, 100);
    EXPECT_EQ(pc_mp_rooms(b, r, 32), 1);
    run(1000, 100);
    EXPECT_EQ(pc_mp_rooms(b, r, 32), 0);
}

TEST_F(MpSession, RoomInfoOfTheBareRecordIsListed) {
    PcMp* b = session("Bo");
    pc_mp_browse(b, true);
    run(16);
    std::vector<u8> pkt(16 + MP_ROOM_INFO, 0);
    mp_write_header(pkt.data(), PKT_ROOM_INFO, false, 0, 0, 0, MP_ROOM_INFO - 1);
    mp_put32(&pkt[16], 0x00120034);
    shim.inject(PcNetAddr{0xC0A80002u, 47070}, pc_mp_port(b), pkt);
    run(16);
    EXPECT_EQ(pc_mp_rooms(b, nullptr, 0), 0);
    mp_write_header(pkt.data(), PKT_ROOM_INFO, false, 0, 0, 0, MP_ROOM_INFO);
    shim.inject(PcNetAddr{0xC0A80002u, 47070}, pc_mp_port(b), pkt);
    run(16);
    PcMpRoomInfo r[2];
    ASSERT_EQ(pc_mp_rooms(b, r, 2), 1);
    EXPECT_EQ(r[0].id, 0x00120034u);
    // A guest joining that address takes the listed room's full id.
    pc_mp_join(b, PcNetAddr{0xC0A80002u, 47070}, 0, "");
    EXPECT_EQ(b->join_room, 0x00120034u);
    // The players copied stop at the capacity.
    PcMp* h = host_room();
    guest_of(h, "Gil");
    PcMpPlayer pl[8];
    EXPECT_EQ(pc_mp_players(h, pl, 1), 1);
    EXPECT_EQ(pc_mp_players(h, pl, 0), 0);
    // A one-letter name is a name.
    pc_mp_set_me(h, "A", nullptr);
    EXPECT_STREQ(h->name, "A");
    pc_mp_set_me(h, "", nullptr);
    EXPECT_STREQ(h->name, "A");
}

TEST_F(MpSession, PayloadsUpTo1200BytesLeave) {
    PcMp* mp = session("Ann");
    std::vector<u8> big(1201, 1);
    EXPECT_TRUE(mp_raw_send(mp, PcNetAddr{kLoopback, 9}, PKT_GAME, false, 0, big.data(), 1200, 0));
    EXPECT_FALSE(mp_raw_send(mp, PcNetAddr{kLoopback, 9}, PKT_GAME, false, 0, big.data(), 1201, 0));
}

TEST_F(MpSession, DiscoverAnswers) {
    PcMp* listed = host_room();
    PcMp* hidden = host_room("", 4, false);
    auto ask = [&](PcMp* host, PcNetAddr from, u16 room_low, size_t pad) {
        std::vector<u8> pkt(16 + pad, 0);
        mp_write_header(pkt.data(), PKT_DISCOVER, false, 0, 0, 0, static_cast<u16>(pad));
        mp_put32(&pkt[16], 0xC0FFEE00u + room_low);
        mp_put16(&pkt[16 + 4], PC_MP_PROTOCOL);
        mp_put16(&pkt[16 + 6], room_low);
        shim.sent.clear();
        shim.inject(from, pc_mp_port(host), pkt);
        run(16);
        return shim.sent_of(PKT_ROOM_INFO).size();
    };
    const PcNetAddr lan{0xC0A80002u, 5000};
    const PcNetAddr far{0x08080808u, 5000};
    EXPECT_EQ(ask(listed, lan, 0, 10), 1u);
    EXPECT_EQ(ask(hidden, lan, 0, 10), 0u);
    EXPECT_EQ(ask(hidden, lan, pc_mp_room(hidden)->id & 0xFFFF, 10), 1u);
    // From outside, only a discover as large as the answer is answered.
    EXPECT_EQ(ask(listed, far, 0, 10), 0u);
    EXPECT_EQ(ask(listed, far, 0, MP_ROOM_INFO_ANSWER - 1), 0u);
    EXPECT_EQ(ask(listed, far, 0, MP_ROOM_INFO_ANSWER), 1u);
    // The answer echoes the discover's nonce, which the asker checks.
    const std::vector<Datagram> answers = shim.sent_of(PKT_ROOM_INFO);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].bytes.size(), static_cast<size_t>(MP_HEADER + MP_ROOM_INFO_ANSWER));
    EXPECT_EQ(mp_get32(answers[0].bytes.data() + MP_HEADER + MP_ROOM_INFO_SENT), 0xC0FFEE00u);
    // And only so often.
    size_t answered = 0;
    for (int i = 0; i < 10; i++) answered += ask(listed, PcNetAddr{0x08080809u, 5000}, 0, MP_ROOM_INFO_ANSWER);
    EXPECT_EQ(answered, 4u);
}

}  // namespace
