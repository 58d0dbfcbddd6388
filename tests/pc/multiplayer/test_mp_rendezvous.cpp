// The Internet rendezvous of a session: STUN requests and answers (with the
// RFC 5769 vector), the outside address and the room code, and the DHT
// lookups of hosting, browsing and joining against a scripted node, with
// the caps on what DHT-found addresses are sent.
#include "dht_fixture.h"
#include "pc_mp_rendezvous.h"
#include "pc_mp_stun.h"

#include <map>

using namespace mp_test;

namespace {

std::vector<u8> hex(const char* text) {
    std::vector<u8> out;
    for (const char* p = text; p[0] != 0 && p[1] != 0;) {
        if (*p == ' ') {
            p++;
            continue;
        }
        out.push_back(static_cast<u8>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

// RFC 5769, 2.2: a binding success response carrying SOFTWARE,
// XOR-MAPPED-ADDRESS (192.0.2.1 port 32853), MESSAGE-INTEGRITY and
// FINGERPRINT.
const char kVector[] =
    "0101003c 2112a442 b7e7a701 bc34d686 fa87dfae 8022000b 74657374 20766563 746f7220 00200008 0001a147 e112a643 "
    "00080014 2b91f599 fd9e90c3 8c7489f9 2af9ba53 f06be7d7 80280004 c07d4c96";
const char kVectorTid[] = "b7e7a701 bc34d686 fa87dfae";

std::vector<u8> attr(u16 type, const std::vector<u8>& value) {
    std::vector<u8> a = {static_cast<u8>(type >> 8), static_cast<u8>(type), static_cast<u8>(value.size() >> 8),
                         static_cast<u8>(value.size())};
    a.insert(a.end(), value.begin(), value.end());
    while (a.size() % 4 != 0) a.push_back(0);
    return a;
}

std::vector<u8> ipv4_value(u32 ip, u16 port, bool xored) {
    if (xored) {
        ip ^= PC_STUN_COOKIE;
        port ^= 0x2112;
    }
    return {0, 1, static_cast<u8>(port >> 8), static_cast<u8>(port), static_cast<u8>(ip >> 24),
            static_cast<u8>(ip >> 16), static_cast<u8>(ip >> 8), static_cast<u8>(ip)};
}

std::vector<u8> stun_response(const u8* tid, const std::vector<std::vector<u8>>& attrs, s32 stated = -1,
                              u16 type = 0x0101) {
    std::vector<u8> body;
    for (const auto& a : attrs) body.insert(body.end(), a.begin(), a.end());
    const u16 len = static_cast<u16>(stated >= 0 ? stated : static_cast<s32>(body.size()));
    std::vector<u8> m = {static_cast<u8>(type >> 8), static_cast<u8>(type), static_cast<u8>(len >> 8),
                         static_cast<u8>(len), 0x21, 0x12, 0xA4, 0x42};
    m.insert(m.end(), tid, tid + 12);
    m.insert(m.end(), body.begin(), body.end());
    return m;
}

TEST(MpStun, ReadsTheRfc5769Vector) {
    const auto msg = hex(kVector);
    const auto tid = hex(kVectorTid);
    ASSERT_EQ(msg.size(), 80u);
    PcNetAddr a{};
    ASSERT_EQ(pc_stun_parse(msg.data(), static_cast<s32>(msg.size()), tid.data(), &a), 1);
    EXPECT_EQ(a.ip, 0xC0000201u);
    EXPECT_EQ(a.port, 32853);
}

TEST(MpStun, ParseCases) {
    const u8 tid[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    u8 other[12];
    memcpy(other, tid, 12);
    other[11] ^= 1;
    const u32 ip = 0xCB007105u;
    std::vector<u8> v6 = {0, 2, 0x9C, 0x40};
    v6.resize(20, 0x11);
    const auto x = attr(0x0020, ipv4_value(ip, 40000, true));
    const auto plain = attr(0x0001, ipv4_value(0xCB007106u, 40001, false));
    const auto xor_mapped = stun_response(tid, {x});
    const struct {
        const char* name;
        std::vector<u8> msg;
        const u8* expect_tid;
        s32 ok;
        u32 ip;
        u16 port;
    } cases[] = {
        {"xor-mapped", xor_mapped, tid, 1, ip, 40000},
        // The XOR form wins whatever the order; the plain one only alone.
        {"mapped before xor-mapped", stun_response(tid, {plain, x}), tid, 1, ip, 40000},
        {"xor-mapped before mapped", stun_response(tid, {x, plain}), tid, 1, ip, 40000},
        {"mapped only", stun_response(tid, {plain}), tid, 1, 0xCB007106u, 40001},
        {"the first of two mapped", stun_response(tid, {plain, attr(0x0001, ipv4_value(0x01020304u, 9, false))}), tid,
         1, 0xCB007106u, 40001},
        {"mapped, then IPv6 xor-mapped", stun_response(tid, {plain, attr(0x0020, v6)}), tid, 1, 0xCB007106u, 40001},
        {"IPv6 passed over", stun_response(tid, {attr(0x0020, v6), x}), tid, 1, ip, 40000},
        {"only IPv6", stun_response(tid, {attr(0x0020, v6)}), tid, 0, 0, 0},
        {"other id", xor_mapped, other, 0, 0, 0},
        {"request type", stun_response(tid, {x}, -1, 0x0001), tid, 0, 0, 0},
        {"error type", stun_response(tid, {x}, -1, 0x0111), tid, 0, 0, 0},
        {"short value", stun_response(tid, {attr(0x0020, {0, 1, 0, 0, 1, 2, 3})}), tid, 0, 0, 0},
        // The stated length runs past the datagram: read to its end.
        {"long stated length", stun_response(tid, {x}, 400), tid, 1, ip, 40000},
        // The stated length ends before the attribute: nothing is read.
        {"short stated length", stun_response(tid, {x}, 8), tid, 0, 0, 0},
        {"header only", stun_response(tid, {}), tid, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PcNetAddr a{};
        EXPECT_EQ(pc_stun_parse(c.msg.data(), static_cast<s32>(c.msg.size()), c.expect_tid, &a), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(a.ip, c.ip) << c.name;
            EXPECT_EQ(a.port, c.port) << c.name;
        }
    }
    auto cookie = xor_mapped;
    cookie[4] ^= 1;
    PcNetAddr a{};
    EXPECT_EQ(pc_stun_parse(cookie.data(), static_cast<s32>(cookie.size()), tid, &a), 0);
    EXPECT_EQ(pc_stun_parse(xor_mapped.data(), 19, tid, &a), 0);
    // An attribute cut by the datagram's end.
    EXPECT_EQ(pc_stun_parse(xor_mapped.data(), static_cast<s32>(xor_mapped.size() - 1), tid, &a), 0);
}

TEST(MpStun, RequestsAreBindingRequestsWithFreshIds) {
    u8 a[20], b[20], ta[12], tb[12];
    ASSERT_EQ(pc_stun_request(a, ta), 20);
    ASSERT_EQ(pc_stun_request(b, tb), 20);
    EXPECT_EQ(std::vector<u8>(a, a + 8), (std::vector<u8>{0, 1, 0, 0, 0x21, 0x12, 0xA4, 0x42}));
    EXPECT_EQ(memcmp(a + 8, ta, 12), 0);
    EXPECT_NE(memcmp(ta, tb, 12), 0);
}

TEST(MpDhtKey, IsTheSha256Head) {
    u8 k[20];
    pc_dht_key("abc", k);
    EXPECT_EQ(bytes_of(k, 20), bytes_of(hex("ba7816bf8f01cfea414140de5dae2223b00361a3").data(), 20));
}

u32 g_local = 0xC0A80114u;
u32 test_local() { return g_local; }

class MpRendezvous : public MpTest {
protected:
    const PcNetAddr boot{kLoopback, 40001};
    const PcNetAddr stun1{kLoopback, 40100};
    const PcNetAddr stun2{kLoopback, 40200};

    void SetUp() override {
        MpTest::SetUp();
        g_local = 0xC0A80114u;
        g_pc_net_local_ip_hook = test_local;
    }
    void TearDown() override {
        g_pc_net_local_ip_hook = nullptr;
        MpTest::TearDown();
    }
    static std::string key(const std::string& text) {
        u8 k[20];
        pc_dht_key(text.c_str(), k);
        return bytes_of(k, 20);
    }
    void reply(const Query& q, const std::string& inner) { shim.inject(q.to, q.from.port, response(q, inner)); }
    std::vector<Query> of_hash(const std::vector<Query>& qs, const std::string& hash, const char* kind = "get_peers") {
        std::vector<Query> out;
        for (const Query& q : qs)
            if (q.info_hash == hash && q.q == kind) out.push_back(q);
        return out;
    }
    std::vector<Datagram> stun_requests(PcNetAddr to) {
        std::vector<Datagram> out;
        for (const Datagram& d : shim.sent)
            if (pc_net_addr_equal(d.to, to) && d.bytes.size() == 20 && d.bytes[0] == 0 && d.bytes[1] == 1)
                out.push_back(d);
        return out;
    }
    void answer_stun(const Datagram& req, PcNetAddr from, PcNetAddr seen) {
        const auto m = stun_response(req.bytes.data() + 8, {attr(0x0020, ipv4_value(seen.ip, seen.port, true))});
        shim.inject(from, req.from.port, m);
    }
    static std::string values(const std::vector<PcNetAddr>& peers) {
        std::string s = "6:valuesl";
        for (const PcNetAddr& p : peers) s += bstr(compact(p.ip, p.port));
        return s + "e";
    }
    std::map<u32, int> sent_per_ip(u8 type) {
        std::map<u32, int> n;
        for (const Datagram& d : shim.sent_of(type)) n[d.to.ip]++;
        return n;
    }
};

TEST_F(MpRendezvous, StunIsAskedWhileActiveAndBelievedOnlyFromItsServer) {
    PcMp* b = session("Bo");
    pc_mp_set_stun(b, stun1);
    run(32);
    EXPECT_TRUE(stun_requests(stun1).empty());
    pc_mp_browse(b, true);
    run(32);
    auto reqs = stun_requests(stun1);
    ASSERT_EQ(reqs.size(), 1u);
    const PcNetAddr seen{0xCB007105u, 40000};
    answer_stun(reqs[0], PcNetAddr{kLoopback, 40101}, seen);
    auto wrong_id = reqs[0];
    wrong_id.bytes[10] ^= 1;
    answer_stun(wrong_id, stun1, seen);
    run(32);
    PcNetAddr ext{};
    EXPECT_EQ(pc_mp_external_addr(b, &ext), 0);
    EXPECT_FALSE(pc_mp_external_port_known(b));
    // Asked again every 5 s until it answers.
    run(5000);
    reqs = stun_requests(stun1);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_NE(memcmp(reqs[0].bytes.data() + 8, reqs[1].bytes.data() + 8, 12), 0);
    answer_stun(reqs[0], stun1, seen);
    run(32);
    EXPECT_EQ(pc_mp_external_addr(b, &ext), 0);
    answer_stun(reqs[1], stun1, seen);
    run(32);
    ASSERT_EQ(pc_mp_external_addr(b, &ext), 1);
    EXPECT_TRUE(pc_net_addr_equal(ext, seen));
    EXPECT_TRUE(pc_mp_external_port_known(b));
    run(10000);
    EXPECT_EQ(stun_requests(stun1).size(), 2u);
}

TEST_F(MpRendezvous, TwoServersTellASymmetricNat) {
    PcMp* b = session("Bo");
    pc_mp_set_stun(b, stun1);
    pc_mp_set_stun2(b, stun2);
    pc_mp_browse(b, true);
    run(32);
    const auto r1 = stun_requests(stun1), r2 = stun_requests(stun2);
    ASSERT_EQ(r1.size(), 1u);
    ASSERT_EQ(r2.size(), 1u);
    EXPECT_EQ(pc_mp_nat_varies(b), -1);
    answer_stun(r1[0], stun1, PcNetAddr{0xCB007105u, 40000});
    run(32);
    EXPECT_EQ(pc_mp_nat_varies(b), -1);
    answer_stun(r2[0], stun2, PcNetAddr{0xCB007105u, 40000});
    run(32);
    EXPECT_EQ(pc_mp_nat_varies(b), 0);
    b->stun[1].report.port = 40001;
    EXPECT_EQ(pc_mp_nat_varies(b), 1);
}

TEST_F(MpRendezvous, ANewLocalAddressAsksForTheOutsideAddressAgain) {
    PcMp* b = session("Bo");
    pc_mp_set_stun(b, stun1);
    pc_mp_add_bootstrap(b, boot);
    pc_mp_browse(b, true);
    run(32);
    auto reqs = stun_requests(stun1);
    ASSERT_EQ(reqs.size(), 1u);
    answer_stun(reqs[0], stun1, PcNetAddr{0xCB007105u, 40000});
    b->dht.external_ip = 0xCB007109u;
    run(32);
    PcNetAddr ext{};
    ASSERT_EQ(pc_mp_external_addr(b, &ext), 1);
    g_local = 0x0A000005u;
    run(5100);
    EXPECT_EQ(pc_dht_external_ip(&b->dht), 0u);
    EXPECT_EQ(b->stun[0].report.ip, 0u);
    EXPECT_EQ(stun_requests(stun1).size(), 2u);
}

TEST_F(MpRendezvous, OutsideAddressPrefersAUsableMappingThenStunThenTheDht) {
    PcMp* h = host_room();
    PcNetAddr ext{};
    char code[32];
    EXPECT_EQ(pc_mp_external_addr(h, &ext), 0);
    pc_mp_room_code(h, code, sizeof code);
    PcNetAddr parsed{};
    u16 low = 0;
    ASSERT_EQ(pc_mp_code_parse(code, &parsed, &low), 1);
    EXPECT_EQ(parsed.ip, 0xC0A80114u);
    // A private mapping is the router's own network: not usable alone.
    pc_mp_set_port_mapping(h, 0xC0A80001u, 50000);
    EXPECT_FALSE(pc_mp_port_mapped(h));
    pc_mp_set_port_mapping(h, 0xCB007101u, 50000);
    EXPECT_TRUE(pc_mp_port_mapped(h));
    h->dht.external_ip = 0xCB007109u;
    EXPECT_FALSE(pc_mp_port_mapped(h));
    ASSERT_EQ(pc_mp_external_addr(h, &ext), 1);
    EXPECT_TRUE(pc_net_addr_equal(ext, (PcNetAddr{0xCB007109u, pc_mp_port(h)})));
    h->stun[0].report = PcNetAddr{0xCB007101u, 40000};
    EXPECT_TRUE(pc_mp_port_mapped(h));
    ASSERT_EQ(pc_mp_external_addr(h, &ext), 1);
    EXPECT_TRUE(pc_net_addr_equal(ext, (PcNetAddr{0xCB007101u, 50000})));
    pc_mp_room_code(h, code, sizeof code);
    ASSERT_EQ(pc_mp_code_parse(code, &parsed, &low), 1);
    EXPECT_TRUE(pc_net_addr_equal(parsed, (PcNetAddr{0xCB007101u, 50000})));
    EXPECT_EQ(low, h->room.id & 0xFFFF);
    h->stun[0].report = PcNetAddr{0xCB007102u, 40000};
    ASSERT_EQ(pc_mp_external_addr(h, &ext), 1);
    EXPECT_TRUE(pc_net_addr_equal(ext, h->stun[0].report));
}

TEST_F(MpRendezvous, ListedHostAnnouncesSendsRoomInfoToSeekersAndPunchesOnce) {
    PcMp* h = host_room();
    pc_mp_add_bootstrap(h, boot);
    run(32);
    auto qs = take_queries(shim, boot);
    const auto rooms = of_hash(qs, key("ostrel-port/v1/rooms"));
    const auto seek = of_hash(qs, key("ostrel-port/v1/seek"));
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_EQ(seek.size(), 1u);
    EXPECT_EQ(qs.size(), 2u);  // no outside address yet: no punch lookup
    reply(rooms[0], "2:id" + bstr(node_id(1)) + "5:token2:t1");
    std::vector<PcNetAddr> seekers;
    for (u16 p = 0; p < 10; p++) seekers.push_back(PcNetAddr{0xCB007105u, static_cast<u16>(40000 + p)});
    for (u32 i = 0; i < 40; i++) seekers.push_back(PcNetAddr{0xC6336400u + i, 41000});
    reply(seek[0], "2:id" + bstr(node_id(2)) + "5:token2:t2" + values(seekers));
    run(32);
    qs = take_queries(shim, boot);
    const auto ann = of_hash(qs, key("ostrel-port/v1/rooms"), "announce_peer");
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_EQ(ann[0].implied_port, 1);
    EXPECT_TRUE(of_hash(qs, key("ostrel-port/v1/seek"), "announce_peer").empty());
    // Room infos: at most 4 to one address, 32 in the round.
    auto infos = sent_per_ip(PKT_ROOM_INFO);
    int total = 0;
    for (const auto& [ip, n] : infos) {
        EXPECT_LE(n, 4) << ip;
        total += n;
    }
    EXPECT_EQ(infos[0xCB007105u], 4);
    EXPECT_EQ(total, 32);
    // The mapping opens: rooms are announced again with its port, and the
    // punch lookup runs under the mapped address's key.
    pc_mp_set_port_mapping(h, 0xCB007101u, 50000);
    run(32);
    qs = take_queries(shim, boot);
    const auto rooms2 = of_hash(qs, key("ostrel-port/v1/rooms"));
    char text[64];
    snprintf(text, sizeof text, "ostrel-port/v1/punch/%08x/%u/%04x", 0xCB007101u, 50000u, h->room.id & 0xFFFF);
    const auto punch = of_hash(qs, key(text));
    ASSERT_EQ(rooms2.size(), 1u);
    ASSERT_EQ(punch.size(), 1u);
    reply(rooms2[0], "2:id" + bstr(node_id(1)) + "5:token2:t3");
    const std::vector<PcNetAddr> joiners = {PcNetAddr{0xCB007107u, 42000}, PcNetAddr{0xCB007108u, 42001}};
    reply(punch[0], "2:id" + bstr(node_id(3)) + "5:token2:t4" + values(joiners));
    run(32);
    qs = take_queries(shim, boot);
    const auto ann2 = of_hash(qs, key("ostrel-port/v1/rooms"), "announce_peer");
    ASSERT_EQ(ann2.size(), 1u);
    EXPECT_EQ(ann2[0].implied_port, 0);
    EXPECT_EQ(ann2[0].port, 50000);
    EXPECT_TRUE(of_hash(qs, key(text), "announce_peer").empty());
    // One punch to each joiner's own port; no sweep of the ports above.
    const auto punches = shim.sent_of(PKT_PUNCH);
    ASSERT_EQ(punches.size(), 2u);
    for (const Datagram& d : punches) {
        bool known = false;
        for (const PcNetAddr& j : joiners) known |= pc_net_addr_equal(d.to, j);
        EXPECT_TRUE(known);
        EXPECT_EQ(mp_get32(d.bytes.data() + 8), h->room.id);
    }
    // The next punch lookup waits 8 s.
    run(7000);
    EXPECT_TRUE(of_hash(take_queries(shim, boot), key(text)).empty());
}

TEST_F(MpRendezvous, AnUnlistedHostOnlyLooksForPunches) {
    PcMp* h = host_room("", 4, false);
    pc_mp_add_bootstrap(h, boot);
    h->stun[0].report = PcNetAddr{0xCB007101u, 40000};
    run(32);
    const auto qs = take_queries(shim, boot);
    char text[64];
    snprintf(text, sizeof text, "ostrel-port/v1/punch/%08x/%u/%04x", 0xCB007101u, 40000u, h->room.id & 0xFFFF);
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_EQ(qs[0].info_hash, key(text));
}

TEST_F(MpRendezvous, BrowsingDiscoversDhtRoomsWithinTheCaps) {
    PcMp* b = session("Bo");
    pc_mp_add_bootstrap(b, boot);
    pc_mp_browse(b, true);
    run(32);
    auto qs = take_queries(shim, boot);
    const auto rooms = of_hash(qs, key("ostrel-port/v1/rooms"));
    const auto seek = of_hash(qs, key("ostrel-port/v1/seek"));
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_EQ(seek.size(), 1u);
    std::vector<PcNetAddr> hosts;
    for (u16 p = 0; p < 10; p++) hosts.push_back(PcNetAddr{0xCB007105u, static_cast<u16>(47070 + p)});
    for (u32 i = 0; i < 40; i++) hosts.push_back(PcNetAddr{0xC6336400u + i, 47070});
    const size_t before = shim.sent_of(PKT_DISCOVER).size();
    reply(rooms[0], "2:id" + bstr(node_id(1)) + values(hosts));
    reply(seek[0], "2:id" + bstr(node_id(1)) + "5:token2:sk");
    run(32);
    std::map<u32, int> n;
    int total = 0;
    const auto discovers = shim.sent_of(PKT_DISCOVER);
    for (size_t i = before; i < discovers.size(); i++) {
        if (discovers[i].to.ip == kLoopback || discovers[i].to.ip == 0x7FFFFFFFu) continue;
        n[discovers[i].to.ip]++;
        total++;
    }
    EXPECT_EQ(n[0xCB007105u], 4);
    EXPECT_EQ(total, 32);
    // The browser announces itself under the seek key.
    EXPECT_EQ(of_hash(take_queries(shim, boot), key("ostrel-port/v1/seek"), "announce_peer").size(), 1u);
}

// Before the player has read that browsing publishes the address, only
// this network is asked: no DHT look-up, no announce.
TEST_F(MpRendezvous, BrowsingOnThisNetworkOnlyAsksNoDht) {
    PcMp* b = session("Bo");
    pc_mp_add_bootstrap(b, boot);
    pc_mp_browse(b, true);
    b->browse_lan_only = 1;
    run(64);
    EXPECT_TRUE(of_hash(take_queries(shim, boot), key("ostrel-port/v1/rooms")).empty());
    EXPECT_TRUE(of_hash(take_queries(shim, boot), key("ostrel-port/v1/seek")).empty());
    bool lan = false;
    for (const Datagram& d : shim.sent_of(PKT_DISCOVER)) lan = lan || d.to.port == PC_MP_LAN_PORT;
    EXPECT_TRUE(lan) << "this network's rooms are looked for meanwhile";
    // Read: the internet too.
    b->browse_lan_only = 0;
    run(32);
    const auto qs = take_queries(shim, boot);
    EXPECT_EQ(of_hash(qs, key("ostrel-port/v1/rooms")).size(), 1u);
    EXPECT_EQ(of_hash(qs, key("ostrel-port/v1/seek")).size(), 1u);
}

TEST_F(MpRendezvous, JoiningAnnouncesUnderTheRoomsPunchKey) {
    PcMp* j = session("Jo");
    pc_mp_add_bootstrap(j, boot);
    pc_mp_join(j, PcNetAddr{0x01020304u, 47070}, 291, "");
    run(16);
    auto qs = take_queries(shim, boot);
    const auto punch = of_hash(qs, key("ostrel-port/v1/punch/01020304/47070/0123"));
    ASSERT_EQ(punch.size(), 1u);
    reply(punch[0], "2:id" + bstr(node_id(1)) + "5:token2:pk");
    run(32);
    const auto ann = of_hash(take_queries(shim, boot), key("ostrel-port/v1/punch/01020304/47070/0123"), "announce_peer");
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_EQ(ann[0].implied_port, 1);
    EXPECT_EQ(ann[0].token, "pk");
}

TEST_F(MpRendezvous, WithoutBootstrapNodesNoDhtWork) {
    PcMp* h = host_room();
    PcMp* b = session("Bo");
    pc_mp_browse(b, true);
    h->stun[0].report = PcNetAddr{0xCB007101u, 40000};
    run(1000);
    for (const Datagram& d : shim.sent) EXPECT_NE(d.bytes[0], 'd');
    EXPECT_FALSE(pc_mp_internet_ready(h));
}

// The look-up thread's lists as the environment gives them (dotted
// addresses only: nothing is asked of a name server).
TEST_F(MpRendezvous, InjectedAddressesReachTheSession) {
    pc_mp_net_reset_for_test();
    setenv("PC_MP_DHT_BOOTSTRAP", "127.0.0.1:6881, 127.0.0.2 ,127.0.0.4:0,127.0.0.5:,127.0.0.6:99999,127.0.0.7:25401", 1);
    setenv("PC_MP_STUN", "127.0.0.1:19302,127.0.0.1", 1);
    pc_mp_net_lookups();
    unsetenv("PC_MP_DHT_BOOTSTRAP");
    unsetenv("PC_MP_STUN");
    EXPECT_EQ(pc_mp_net_boot_count(), 3);
    PcMp* b = session("Bo");
    pc_mp_net_frame(b);
    ASSERT_EQ(pc_dht_bootstrap_count(&b->dht), 3);
    EXPECT_TRUE(pc_net_addr_equal(b->dht.boot[0], (PcNetAddr{kLoopback, 6881})));
    EXPECT_TRUE(pc_net_addr_equal(b->dht.boot[1], (PcNetAddr{0x7F000002u, 6881})));
    EXPECT_TRUE(pc_net_addr_equal(b->dht.boot[2], (PcNetAddr{0x7F000007u, 25401})));
    EXPECT_TRUE(pc_net_addr_equal(b->stun[0].server, (PcNetAddr{kLoopback, 19302})));
    EXPECT_TRUE(pc_net_addr_equal(b->stun[1].server, (PcNetAddr{kLoopback, 3478})));
    // Handed over once.
    pc_mp_net_frame(b);
    EXPECT_EQ(pc_dht_bootstrap_count(&b->dht), 3);
    pc_mp_net_reset_for_test();
}

}  // namespace
