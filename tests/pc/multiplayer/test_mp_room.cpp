// Rooms between in-process sessions: the handshake, its refusals, the player
// list, leaving, sending out, silence, and forged packets that must change
// nothing.
#include "mp_fixture.h"

#include <cstdio>

namespace {

using namespace mp_test;

class MpRoom : public MpTest {};

TEST_F(MpRoom, JoinWelcomesTheGuestAndBothSeeTheOther) {
    PcMp* h = host_room();
    PcMp* g = session("Gil");
    pc_mp_join(g, addr_of(h), 0, "");
    run(300);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    EXPECT_EQ(pc_mp_my_slot(g), 1);
    EXPECT_EQ(pc_mp_room(g)->id, pc_mp_room(h)->id);
    EXPECT_STREQ(pc_mp_room(g)->name, "Hana's town");
    EXPECT_TRUE(has_event(events(g), PC_MP_EV_JOINED, 1, "Hana's town"));
    EXPECT_TRUE(has_event(events(h), PC_MP_EV_PLAYER_IN, 1, "Gil"));
    PcMpPlayer pl[8];
    ASSERT_EQ(pc_mp_players(g, pl, 8), 2);
    EXPECT_STREQ(pl[0].name, "Hana");
    EXPECT_EQ(pl[1].local, 1);
    // Pings measure the round trip both ways once a second has passed.
    shim.max_delay = 0;
    run(1200);
    ASSERT_EQ(pc_mp_players(h, pl, 8), 2);
    EXPECT_GT(pl[1].rtt, 0);
    // The host's id is never 0 in its low bits (the code carries them).
    EXPECT_NE(pc_mp_room(h)->id & 0xFFFF, 0u);
}

TEST_F(MpRoom, MaximumPlayersAreClampedAndAFullRoomRefuses) {
    struct Case {
        s32 asked, room;
    } cases[] = {{9, 8}, {1, 2}, {0, 2}, {5, 5}};
    for (const Case& c : cases) {
        PcMp* h = host_room("", c.asked);
        EXPECT_EQ(pc_mp_room(h)->max_players, c.room) << c.asked;
    }
    PcMp* h = host_room("", 2);
    guest_of(h, "Gil");
    PcMp* late = session("Lea");
    pc_mp_join(late, addr_of(h), 0, "");
    run(300);
    EXPECT_EQ(pc_mp_mode(late), PC_MP_NONE);
    EXPECT_TRUE(has_event(events(late), PC_MP_EV_JOIN_FAILED, 1, "The room is full"));
}

TEST_F(MpRoom, PasswordRoomsProveThePasswordOverTheHostsNonce) {
    PcMp* h = host_room("tulip");
    // Right password by address, by room code's low bits and by full id.
    PcMp* a = guest_of(h, "Ann", "tulip");
    EXPECT_EQ(pc_mp_mode(a), PC_MP_GUEST);
    PcMp* b = session("Bo");
    pc_mp_join(b, addr_of(h), pc_mp_room(h)->id & 0xFFFF, "tulip");
    run(500);
    EXPECT_EQ(pc_mp_mode(b), PC_MP_GUEST);
    // The password itself never crosses the wire.
    for (const Datagram& d : shim.sent) {
        const std::string bytes(d.bytes.begin(), d.bytes.end());
        EXPECT_EQ(bytes.find("tulip"), std::string::npos);
    }
    PcMp* c = session("Cy");
    pc_mp_join(c, addr_of(h), 0, "rose");
    run(500);
    EXPECT_EQ(pc_mp_mode(c), PC_MP_NONE);
    EXPECT_TRUE(has_event(events(c), PC_MP_EV_JOIN_FAILED, 2, "Wrong password"));
    PcMp* d = session("Di");
    pc_mp_join(d, addr_of(h), 0, "");
    run(500);
    EXPECT_TRUE(has_event(events(d), PC_MP_EV_JOIN_FAILED, 2, "Wrong password"));
}

// A join carrying another address's proof, a replay, or no proof at all is
// refused; after five wrong tries the address is not answered for a minute.
TEST_F(MpRoom, ReplayedJoinsAreRefusedAndFailuresRateLimited) {
    PcMp* h = host_room("tulip");
    PcMp* a = guest_of(h, "Ann", "tulip");
    ASSERT_EQ(pc_mp_mode(a), PC_MP_GUEST);
    const auto joins = shim.sent_of(PKT_JOIN);
    ASSERT_FALSE(joins.empty());
    const Datagram good = joins.back();
    shim.sent.clear();
    // The same join from another port of the machine.
    for (int i = 0; i < 7; i++) {
        shim.inject(PcNetAddr{kLoopback, static_cast<u16>(40000 + i)}, pc_mp_port(h), good.bytes);
        run(20);
    }
    PcMpPlayer pl[8];
    EXPECT_EQ(pc_mp_players(h, pl, 8), 2);
    const auto refusals = shim.sent_of(PKT_REFUSE);
    ASSERT_EQ(refusals.size(), 5u);
    for (const Datagram& d : refusals) EXPECT_EQ(d.bytes[16], 2);
}

TEST_F(MpRoom, RefusalsForVersionRoomAndSentOutAddresses) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    const Datagram join = shim.sent_of(PKT_JOIN).back();
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> edit;
        u8 reason;
    } cases[] = {
        {"older version", [](std::vector<u8>& b) { b[16] = 4; }, 3},
        {"other room", [&](std::vector<u8>& b) { mp_put32(&b[16 + 74], (pc_mp_room(h)->id & 0xFFFF) ^ 1); }, 5},
    };
    u16 port = 41000;
    for (const Case& c : cases) {
        std::vector<u8> b = join.bytes;
        c.edit(b);
        shim.sent.clear();
        shim.inject(PcNetAddr{0x0A000002u, port++}, pc_mp_port(h), b);
        run(20);
        const auto r = shim.sent_of(PKT_REFUSE);
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0].bytes[16], c.reason) << c.what;
    }
    // Sent out (told three times): that machine cannot come back, from any port.
    shim.sent.clear();
    pc_mp_kick(h, 1);
    EXPECT_EQ(shim.sent_of(PKT_SENT_OUT).size(), 3u);
    run(100);
    EXPECT_TRUE(has_event(events(g), PC_MP_EV_SENT_OUT, 0, "The host sent you out of the room"));
    PcMp* again = session("Gil2");
    pc_mp_join(again, addr_of(h), 0, "");
    run(300);
    EXPECT_TRUE(has_event(events(again), PC_MP_EV_JOIN_FAILED, 4, "You were sent out of this room"));
    // More than 16 sent out are all still barred.
    for (u32 i = 0; i < 20; i++) {
        const u32 ip = 0x0A000100u + i;
        std::vector<u8> b = join.bytes;
        shim.inject(PcNetAddr{ip, 5000}, pc_mp_port(h), b);
        run(20);
        pc_mp_kick(h, 1);
    }
    shim.sent.clear();
    shim.inject(PcNetAddr{0x0A000100u, 6000}, pc_mp_port(h), join.bytes);
    run(20);
    ASSERT_EQ(shim.sent_of(PKT_REFUSE).size(), 1u);
    EXPECT_EQ(shim.sent_of(PKT_REFUSE)[0].bytes[16], 4);
}

TEST_F(MpRoom, RepeatedJoinGetsNoSecondWelcome) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    events(h);
    const Datagram join = shim.sent_of(PKT_JOIN).back();
    shim.inject(addr_of(g), pc_mp_port(h), join.bytes);
    run(100);
    EXPECT_TRUE(events(h).empty());
    EXPECT_TRUE(events(g).empty());
}

TEST_F(MpRoom, LeavingClosingAndSilence) {
    PcMp* h = host_room();
    PcMp* a = guest_of(h, "Ann");
    PcMp* b = guest_of(h, "Bo");
    events(h);
    events(a);
    pc_mp_leave(b);
    run(100);
    EXPECT_TRUE(has_event(events(h), PC_MP_EV_PLAYER_OUT, 2, "Bo"));
    EXPECT_TRUE(has_event(events(a), PC_MP_EV_PLAYER_OUT, 2, "Bo"));
    pc_mp_leave(h);
    run(100);
    EXPECT_EQ(pc_mp_mode(a), PC_MP_NONE);
    EXPECT_TRUE(has_event(events(a), PC_MP_EV_ROOM_END, 0, "The host closed the room"));
    // A host that falls silent is lost after 15 seconds, not before.
    PcMp* h2 = host_room();
    PcMp* c = guest_of(h2, "Cy");
    shim.cut = [&](const Datagram& d) { return d.from.port == pc_mp_port(h2); };
    run(14500, 100);
    EXPECT_EQ(pc_mp_mode(c), PC_MP_GUEST);
    run(1000, 100);
    EXPECT_EQ(pc_mp_mode(c), PC_MP_NONE);
    EXPECT_TRUE(has_event(events(c), PC_MP_EV_ROOM_END, 0, "Lost the connection to the host"));
}

TEST_F(MpRoom, AnUnansweredJoinIsResentAndGivenUpAfterFortySeconds) {
    PcMp* g = session("Gil");
    pc_mp_join(g, PcNetAddr{kLoopback, 9}, 0, "");
    run(4000, 10);
    const size_t n = shim.sent_of(PKT_JOIN).size();
    EXPECT_GE(n, 9u);
    EXPECT_LE(n, 11u);
    run(36100, 100);
    EXPECT_EQ(pc_mp_mode(g), PC_MP_NONE);
    EXPECT_TRUE(has_event(events(g), PC_MP_EV_JOIN_FAILED, 0, "The room does not answer"));
}

// Packets from a peer's address without its token, or with another's, change
// nothing; so does a punch from a stranger.
TEST_F(MpRoom, ForgedPacketsChangeNothing) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    events(h);
    // The guest's leave as sent, then stripped of its token or with a wrong one.
    pc_mp_leave(g);
    const auto leaves = shim.sent_of(PKT_LEAVE);
    shim.flying.clear();
    ASSERT_FALSE(leaves.empty());
    PcMp* g2 = guest_of(h, "Gil");
    (void)g2;
    events(h);
    std::vector<u8> bare(leaves[0].bytes.begin(), leaves[0].bytes.begin() + 16);
    std::vector<u8> wrong = leaves[0].bytes;
    wrong.back() ^= 1;
    for (const auto& b : {bare, wrong}) {
        shim.inject(addr_of(g2), pc_mp_port(h), b);
        run(20);
    }
    EXPECT_TRUE(events(h).empty());
    PcMpPlayer pl[8];
    EXPECT_EQ(pc_mp_players(h, pl, 8), 3);
    // A punch from another machine does not move a join.
    PcMp* j = session("Jo");
    const PcNetAddr target{kLoopback, 9};
    pc_mp_join(j, target, 0x1234, "");
    std::vector<u8> punch(16);
    mp_write_header(punch.data(), PKT_PUNCH, false, 0, 0x1234, 0, 0);
    shim.inject(PcNetAddr{0x0A000009u, 9}, pc_mp_port(j), punch);
    run(20);
    EXPECT_EQ(j->join_target.ip, kLoopback);
    // From the code's own address on another port it does.
    shim.inject(PcNetAddr{kLoopback, 10}, pc_mp_port(j), punch);
    run(20);
    EXPECT_EQ(j->join_target.port, 10);
}

TEST_F(MpRoom, PlayerListChangesGiveEventsButNeverForOneself) {
    PcMp* h = host_room();
    PcMp* a = guest_of(h, "Ann");
    guest_of(h, "Bo");
    const auto ea = events(a);
    EXPECT_TRUE(has_event(ea, PC_MP_EV_PLAYER_IN, 2, "Bo"));
    for (const PcMpEvent& e : ea) EXPECT_NE(e.value, 1);
    // A list cut short keeps only whole entries.
    u8 list[1 + 83];
    list[0] = 3;
    for (int i = 0; i < 2; i++) {
        list[1 + 41 * i] = static_cast<u8>(i);
        mp_wstr(reinterpret_cast<char*>(list + 2 + 41 * i), i == 0 ? "Hana" : "Ann", 32);
        memset(list + 34 + 41 * i, 0, 8);
    }
    list[83] = 0;
    mp_handle_players(a, list, 84);
    PcMpPlayer pl[8];
    EXPECT_EQ(pc_mp_players(a, pl, 8), 2);
    EXPECT_TRUE(has_event(events(a), PC_MP_EV_PLAYER_OUT, 2, "Bo"));
}

}  // namespace
