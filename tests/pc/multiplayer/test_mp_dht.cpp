// The DHT client against a scripted node: the bencode reader's bounds, the
// queries' exact bytes, the candidates' order by distance, timeouts, and
// which answers are believed.
#include "dht_fixture.h"

using namespace mp_test;

namespace {

TEST(MpBencode, SkipTakesWholeValuesOnly) {
    std::string deep32, deep33;
    // The text has 33 lists, so the innermost lies 32 levels inside the outermost. That depth is
    // still accepted, and the one extra list of deep33 is refused.
    for (int i = 0; i < 33; i++) deep32 += "l";
    deep33 = deep32 + "l";
    deep32 += std::string(33, 'e');
    deep33 += std::string(34, 'e');
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"i42e", true},          {"i-3e", true},         {"ie", false},           {"i12", false},
        {"i1x2e", false},        {"4:spam", true},       {"5:spam", false},       {"0:", true},
        {":x", false},           {"l4:spami1ee", true},  {"l4:spam", false},      {"d1:ai1ee", true},
        {"di1e1:ae", false},     {"d1:ae", false},       {"d1:a", false},         {"", false},
        {"x", false},            {deep32, true},         {deep33, false},         {"i123456789012345678901e", false},
        {"123456789:x", false},
    };
    for (const auto& c : cases) {
        const u8* p = reinterpret_cast<const u8*>(c.text.data());
        const u8* end = p + c.text.size();
        // The reader returns the position just past the value, so a whole value ends exactly at
        // end. The empty text tests this too: p equals end there, and handing p back unread would
        // look like success.
        const u8* got = pc_bdec_skip(p, end);
        EXPECT_EQ(got == end, c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_EQ(got, nullptr) << c.text.substr(0, 40);
        }
    }
}

TEST(MpBencode, StringsUpToOneMebibyte) {
    // Both strings carry their full body, so the second is refused for its length alone: one byte
    // over the limit, not a truncated text.
    for (size_t n : {size_t{1048576}, size_t{1048577}}) {
        std::string s = std::to_string(n) + ":" + std::string(n, 'a');
        const u8* p = reinterpret_cast<const u8*>(s.data());
        const u8* bytes = nullptr;
        s32 len = 0;
        const u8* got = pc_bdec_str(p, p + s.size(), &bytes, &len);
        EXPECT_EQ(got != nullptr, n == 1048576) << n;
    }
}

// Decoded, the message holds a = {id: abc}, q = [x, 7], t = ab and y = q. Reaching t and y means
// stepping over a whole dictionary and a whole list first.
TEST(MpBencode, DictGetFindsKeysPastNestedValues) {
    const std::string m = "d1:ad2:id3:abce1:ql1:xi7ee1:t2:ab1:y1:qe";
    const u8* p = reinterpret_cast<const u8*>(m.data());
    const u8* end = p + m.size();
    EXPECT_EQ(dict_str(p, end, "t"), "ab");
    EXPECT_EQ(dict_str(p, end, "y"), "q");
    // The id key exists only inside a. Finding it from the outer dictionary would mean the search
    // had gone into a value instead of skipping it.
    EXPECT_EQ(pc_bdec_dict_get(p, end, "id"), nullptr);
    // A found value is returned as a pointer to its own start, so a nested dictionary can be
    // searched in turn with the same end as the whole message.
    EXPECT_EQ(dict_str(pc_bdec_dict_get(p, end, "a"), end, "id"), "abc");
    EXPECT_EQ(pc_bdec_dict_get(p, end, "zz"), nullptr);
}

// Runs one DHT client on the shimmed network with a clock that moves only through tick(). A test
// starts a lookup in slot 0, ticks, takes the captured query and feeds back an answer built from
// it. Candidate states are compared as numbers: 2 after an answer, 3 after a timeout or an error.
class MpDht : public MpTest {
protected:
    PcNet* net = nullptr;
    PcDht* dht = nullptr;
    const PcNetAddr boot{kLoopback, 40001};
    u8 key[20] = {};

    void SetUp() override {
        MpTest::SetUp();
        net = pc_net_open(0);
        ASSERT_NE(net, nullptr);
        dht = pc_dht_new(net);
        ASSERT_NE(dht, nullptr);
    }
    // Undoes SetUp in reverse: the client was made on the socket, so it goes before the socket is
    // closed.
    void TearDown() override {
        pc_dht_free(dht);
        pc_net_close(net);
        MpTest::TearDown();
    }
    // Adds the bootstrap node before the lookup begins. The tests then call tick() before they
    // take the first query, and settings such as the announce port go in between.
    void start(bool announce = false) {
        pc_dht_add_bootstrap(dht, boot);
        pc_dht_lookup(dht, 0, key, announce, shim.now);
    }
    // Without an argument the clock stands still, so the client gets another turn with no timeout
    // coming nearer.
    void tick(u32 ms = 0) {
        shim.now += ms;
        pc_dht_tick(dht, shim.now);
    }
    std::vector<Query> queries(PcNetAddr to) { return take_queries(shim, to); }
    // Returns a value, so it can't use an ASSERT, which needs a void function. When nothing was
    // sent it records the failure and hands back an empty Query instead of reading q[0] of an
    // empty vector.
    Query one_query(PcNetAddr to) {
        auto q = queries(to);
        EXPECT_EQ(q.size(), 1u);
        return q.empty() ? Query{} : q[0];
    }
    // The answer seems to come from q.to, the address the query went to, and is built from q.
    // Tests forge an answer by changing a copy of the query before passing it here.
    void answer(const Query& q, const std::string& inner, const std::string& ip = "") {
        const auto bytes = response(q, inner, ip);
        pc_dht_handle(dht, q.to, bytes.data(), static_cast<s32>(bytes.size()));
    }
    // Each node is its id followed directly by its compact address, all joined into one string.
    // The u8 of the pair becomes the first byte of the id, which the order checks look at.
    std::string nodes_of(const std::vector<std::pair<u8, PcNetAddr>>& list) {
        std::string s;
        for (const auto& n : list) s += node_id(n.first) + compact(n.second.ip, n.second.port);
        return "5:nodes" + bstr(s);
    }
    const PcDhtLookup& slot0() const { return dht->slots[0]; }
};

TEST_F(MpDht, GetPeersHasSortedKeysReadOnlyFlagAndSlotTransaction) {
    // Differing bytes make a shifted or reversed key visible in the comparison of the whole
    // message.
    for (int i = 0; i < 20; i++) key[i] = static_cast<u8>(0xA0 + i);
    start();
    tick();
    const Query q = one_query(boot);
    ASSERT_EQ(q.t.size(), static_cast<size_t>(PC_DHT_TID));
    // The transaction starts with the slot, then 0 for this query where an announce carries 255,
    // then the low byte of the slot's run counter. The random tail follows from byte 3.
    EXPECT_EQ(static_cast<u8>(q.t[0]), 0);
    EXPECT_EQ(static_cast<u8>(q.t[1]), 0);
    EXPECT_EQ(static_cast<u8>(q.t[2]), slot0().counter);
    // Bencoded dictionaries need their keys in sorted order: a, q, ro, t, y outside and id,
    // info_hash inside. The ro value of 1 is the read-only flag.
    const std::string expected = "d1:ad2:id" + bstr(bytes_of(dht->node_id, 20)) + "9:info_hash" +
                                 bstr(bytes_of(key, 20)) + "e1:q9:get_peers2:roi1e1:t" + bstr(q.t) + "1:y1:qe";
    EXPECT_EQ(q.raw, expected);
}

TEST_F(MpDht, TransactionTailsAreRandomPerRun) {
    start();
    tick();
    const Query a = one_query(boot);
    // Starts the same slot again while its first query is still unanswered. The new run asks the
    // bootstrap node afresh under the next counter value.
    pc_dht_lookup(dht, 0, key, false, shim.now);
    tick();
    const Query b = one_query(boot);
    EXPECT_NE(a.t.substr(3), b.t.substr(3));
    // The cast makes the expected value wrap like the byte itself: after 255 comes 0.
    EXPECT_EQ(static_cast<u8>(b.t[2]), static_cast<u8>(a.t[2] + 1));
}

TEST_F(MpDht, AnswersBringPeersAndNearerNodesInDistanceOrder) {
    start();
    tick();
    const Query q = one_query(boot);
    const PcNetAddr n1{0x7F000102u, 6881}, n2{0x7F000103u, 6881}, n3{0x7F000104u, 6881};
    // The nodes come out of order on purpose, 0x30, 0x10, 0x20. The third peer has address 0 and
    // must be dropped, which leaves two of the three values.
    answer(q, "2:id" + bstr(node_id(0x40)) + nodes_of({{0x30, n1}, {0x10, n2}, {0x20, n3}}) + "5:token2:tk" +
                  "6:valuesl" + bstr(compact(0xCB007105u, 40000)) + bstr(compact(0xCB007106u, 40001)) +
                  bstr(compact(0, 40001)) + "e");
    EXPECT_EQ(pc_dht_lookup_responses(dht, 0), 1);
    PcNetAddr peers[8];
    ASSERT_EQ(pc_dht_lookup_peers(dht, 0, peers, 8), 2);
    EXPECT_TRUE(pc_net_addr_equal(peers[0], (PcNetAddr{0xCB007105u, 40000})));
    // The three named nodes and the responder itself. The responder gets its id 0x40 from this
    // answer and sorts behind the others.
    ASSERT_EQ(slot0().ncands, 4);
    EXPECT_EQ(slot0().cands[0].id[0], 0x10);
    EXPECT_EQ(slot0().cands[1].id[0], 0x20);
    EXPECT_EQ(slot0().cands[2].id[0], 0x30);
    EXPECT_EQ(slot0().cands[3].id[0], 0x40);
    EXPECT_EQ(slot0().cands[3].state, 2);
    EXPECT_EQ(slot0().cands[3].token_len, 2);
    // The next tick asks the three new nodes, nearest first.
    tick();
    EXPECT_EQ(queries(n2).size(), 1u);
    EXPECT_EQ(queries(n3).size(), 1u);
    EXPECT_EQ(queries(n1).size(), 1u);
}

TEST_F(MpDht, AtMostFourQueriesOutstandingPerSlot) {
    start();
    tick();
    const Query q = one_query(boot);
    std::vector<std::pair<u8, PcNetAddr>> list;
    // The bootstrap node is on loopback, so it may name other loopback addresses like these. A
    // public responder could not, as the private-node test below shows.
    for (u8 i = 1; i <= 10; i++) list.push_back({i, PcNetAddr{0x7F000100u + i, 6881}});
    answer(q, "2:id" + bstr(node_id(0x80)) + nodes_of(list));
    tick();
    size_t asked = 0;
    for (const auto& n : list) asked += queries(n.second).size();
    EXPECT_EQ(asked, 4u);
    // The 100 ms are well inside the 1500 ms timeout, so the four queries still hold their places.
    // The sum runs on from the first pass, so this pass must add nothing.
    tick(100);
    for (const auto& n : list) asked += queries(n.second).size();
    EXPECT_EQ(asked, 4u);
}

TEST_F(MpDht, SilentBootstrapEndsTheLookupAfterItsTimeout) {
    start();
    tick();
    ASSERT_EQ(queries(boot).size(), 1u);
    // Exactly 1500 ms is not yet a timeout; the millisecond after it is. With no other candidate
    // to ask, the same tick that fails the node ends the lookup.
    tick(1500);
    EXPECT_TRUE(pc_dht_lookup_running(dht, 0));
    tick(1);
    EXPECT_FALSE(pc_dht_lookup_running(dht, 0));
    EXPECT_EQ(slot0().cands[0].state, 3);
}

TEST_F(MpDht, LookupEndsAfterItsCapEvenWithFreshNodes) {
    start();
    tick();
    Query q = one_query(boot);
    u8 next = 1;
    // Every answer names a new node: the walk never runs dry by itself.
    for (u32 t = 0; t <= 25000; t += 1000) {
        const PcNetAddr n{0x7F000100u + next, 6881};
        // The responder's id matches the one it was named with a round earlier. With next = 1 the
        // answer comes from 0xEF and names 0xEE; with next = 2 it comes from 0xEE and names 0xED.
        // Every new node is thus the nearest so far.
        answer(q, "2:id" + bstr(node_id(static_cast<u8>(0xF0 - next))) + nodes_of({{static_cast<u8>(0xF0 - next - 1), n}}));
        next++;
        // One second a round stays under the query timeout, so only the cap on the whole lookup
        // can end it.
        tick(1000);
        if (!pc_dht_lookup_running(dht, 0)) break;
        auto qs = queries(n);
        if (qs.empty()) break;
        q = qs[0];
    }
    EXPECT_FALSE(pc_dht_lookup_running(dht, 0));
    // The clock stops with the loop, so this difference is the lookup's age when it was seen to
    // end. Steps of 1000 ms allow one step past the cap.
    EXPECT_GE(shim.now - slot0().start, 25000u);
    EXPECT_LE(shim.now - slot0().start, 26000u);
}

TEST_F(MpDht, AnswersOfAnotherRunSenderOrSecretAreIgnored) {
    start();
    tick();
    const Query q = one_query(boot);
    Query stale = q;
    // The counter of the run before this one.
    stale.t[2] = static_cast<char>(stale.t[2] - 1);
    answer(stale, "2:id" + bstr(node_id(1)));
    Query forged = q;
    // Byte 5 lies in the random tail, and the XOR with a nonzero value is sure to change it.
    forged.t[5] = static_cast<char>(forged.t[5] ^ 0x5A);
    answer(forged, "2:id" + bstr(node_id(1)));
    Query elsewhere = q;
    elsewhere.to = PcNetAddr{kLoopback, 40002};
    answer(elsewhere, "2:id" + bstr(node_id(1)));
    Query short_t = q;
    // Slot, second byte and counter are all right here, but the random tail is missing.
    short_t.t = q.t.substr(0, 3);
    answer(short_t, "2:id" + bstr(node_id(1)));
    EXPECT_EQ(pc_dht_lookup_responses(dht, 0), 0);
    answer(q, "2:id" + bstr(node_id(1)));
    EXPECT_EQ(pc_dht_lookup_responses(dht, 0), 1);
    // A second answer to the same query finds no asked candidate.
    answer(q, "2:id" + bstr(node_id(1)));
    EXPECT_EQ(pc_dht_lookup_responses(dht, 0), 1);
}

TEST_F(MpDht, PrivateNodesOnlyFromPrivateResponders) {
    const PcNetAddr pub{0xCB00710Au, 6881};
    // Added before start(), so that the lookup begins with both a public and a loopback node to
    // ask.
    pc_dht_add_bootstrap(dht, pub);
    start();
    tick();
    const Query from_public = one_query(pub);
    const PcNetAddr lan{0xC0A80107u, 6881}, lan2{0xC0A80108u, 6881}, far{0x08080404u, 6881};
    answer(from_public, "2:id" + bstr(node_id(0x50)) + nodes_of({{0x01, lan}, {0x02, far}}));
    const Query from_private = one_query(boot);
    answer(from_private, "2:id" + bstr(node_id(0x60)) + nodes_of({{0x03, lan2}}));
    bool has_lan = false, has_lan2 = false, has_far = false;
    // Looks through the whole list because the order by distance decides where each node lands.
    for (s32 i = 0; i < slot0().ncands; i++) {
        has_lan |= pc_net_addr_equal(slot0().cands[i].addr, lan);
        has_lan2 |= pc_net_addr_equal(slot0().cands[i].addr, lan2);
        has_far |= pc_net_addr_equal(slot0().cands[i].addr, far);
    }
    EXPECT_FALSE(has_lan);
    EXPECT_TRUE(has_lan2);
    EXPECT_TRUE(has_far);
}

TEST_F(MpDht, NodesThatCannotBeAskedAreDropped) {
    start();
    tick();
    const Query q = one_query(boot);
    // A multicast address, the broadcast address, one in the zero network and a loopback address
    // with port 0. The last has an address other tests accept, so its port alone rules it out.
    // Only the responder stays in the list.
    answer(q, "2:id" + bstr(node_id(0x50)) +
                  nodes_of({{1, PcNetAddr{0xE0000001u, 6881}}, {2, PcNetAddr{0xFFFFFFFFu, 6881}},
                            {3, PcNetAddr{0x00000001u, 6881}}, {4, PcNetAddr{0x7F000109u, 0}}}));
    EXPECT_EQ(slot0().ncands, 1);
}

TEST_F(MpDht, FullListKeepsTheNearest) {
    start();
    tick();
    const Query q = one_query(boot);
    // The bootstrap node answers without an id and stays last; 95 nodes
    // fill the list.
    std::vector<std::pair<u8, PcNetAddr>> list;
    // The ids run from 2 to 96, which leaves 1 free for a node nearer than all of them. With the
    // bootstrap node that makes 96 entries.
    for (u8 i = 1; i <= 95; i++) list.push_back({static_cast<u8>(i + 1), PcNetAddr{0x7F000100u + i, 6881}});
    answer(q, nodes_of(list));
    ASSERT_EQ(slot0().ncands, 96);
    // Farther than all: not taken. Nearer than all: the farthest leaves.
    const std::string far = nodes_of({{0xFF, PcNetAddr{0x7F0002FEu, 6881}}});
    const std::string near = nodes_of({{0x01, PcNetAddr{0x7F0002FFu, 6881}}});
    tick();
    auto asked = queries(PcNetAddr{0x7F000101u, 6881});
    ASSERT_EQ(asked.size(), 1u);
    answer(asked[0], "2:id" + bstr(node_id(2)) + far);
    EXPECT_EQ(slot0().ncands, 96);
    for (s32 i = 0; i < slot0().ncands; i++) EXPECT_NE(slot0().cands[i].addr.ip, 0x7F0002FEu);
    // Read before the next answer changes the list. The bootstrap node holds index 0 and ids 2 to
    // 96 fill indexes 1 to 95, so this is the node with id 96, the one that has to go.
    const PcNetAddr last = slot0().cands[95].addr;
    asked = queries(PcNetAddr{0x7F000102u, 6881});
    ASSERT_EQ(asked.size(), 1u);
    answer(asked[0], "2:id" + bstr(node_id(3)) + near);
    EXPECT_EQ(slot0().ncands, 96);
    // Behind the bootstrap node, which has no id and keeps its place.
    EXPECT_EQ(slot0().cands[1].addr.ip, 0x7F0002FFu);
    for (s32 i = 0; i < slot0().ncands; i++) EXPECT_FALSE(pc_net_addr_equal(slot0().cands[i].addr, last));
}

TEST_F(MpDht, ExternalAddressOnlyFromAnAnsweredQueryAndSixBytes) {
    start();
    tick();
    const Query q = one_query(boot);
    // Unasked: a message that names no query of ours.
    Query stray = q;
    stray.t = "zz";
    answer(stray, "2:id" + bstr(node_id(1)), compact(0xCB007101u, 1));
    EXPECT_EQ(pc_dht_external_ip(dht), 0u);
    // A valid answer whose address is one byte short. It still uses up the query, so a new lookup
    // is needed before a full address can be tried. Each attempt names a different address, so the
    // final check shows which one was taken.
    answer(q, "2:id" + bstr(node_id(1)), compact(0xCB007102u, 1).substr(0, 5));
    EXPECT_EQ(pc_dht_external_ip(dht), 0u);
    pc_dht_lookup(dht, 0, key, false, shim.now);
    tick();
    const Query q2 = one_query(boot);
    answer(q2, "2:id" + bstr(node_id(1)), compact(0xCB007103u, 1));
    EXPECT_EQ(pc_dht_external_ip(dht), 0xCB007103u);
}

TEST_F(MpDht, ErrorsFailTheCandidate) {
    start();
    tick();
    const Query q = one_query(boot);
    const std::string m = "d1:eli201e4:oopse1:t" + bstr(q.t) + "1:y1:ee";
    pc_dht_handle(dht, boot, reinterpret_cast<const u8*>(m.data()), static_cast<s32>(m.size()));
    // The error fails the candidate at once, without waiting for the timeout. The lookup itself
    // ends on the next tick, which finds nobody left to ask.
    EXPECT_EQ(slot0().cands[0].state, 3);
    tick();
    EXPECT_FALSE(pc_dht_lookup_running(dht, 0));
}

TEST_F(MpDht, AnnouncesGoToAnsweredTokenHoldersNearestFirst) {
    start(true);
    // Port 0 makes the announces say implied_port 1 and carry the socket's own port.
    pc_dht_lookup_port(dht, 0, 0);
    tick();
    const Query q = one_query(boot);
    std::vector<std::pair<u8, PcNetAddr>> list;
    for (u8 i = 1; i <= 10; i++) list.push_back({i, PcNetAddr{0x7F000100u + i, 6881}});
    // The bootstrap node gives a token as well, but its id 0x80 is farther than the ten others, so
    // it must get no announce.
    answer(q, "2:id" + bstr(node_id(0x80)) + nodes_of(list) + "5:token3:bt0");
    std::vector<Query> ann;
    for (int round = 0; round < 10 && pc_dht_lookup_running(dht, 0); round++) {
        tick(10);
        for (const auto& n : list) {
            for (const Query& a : queries(n.second)) {
                if (a.q == "get_peers") {
                    // Each node's token carries its own number, so the checks below can tell
                    // whether an announce returns the token of the very node it goes to.
                    answer(a, "2:id" + bstr(node_id(n.first)) + "5:token" + bstr("tok" + std::to_string(n.first)));
                } else {
                    ann.push_back(a);
                }
            }
        }
    }
    EXPECT_FALSE(pc_dht_lookup_running(dht, 0));
    // Anything sent to the bootstrap node is counted too. An announce there would fail the checks
    // below, as its token is "bt0".
    for (const Query& a : queries(boot)) ann.push_back(a);
    ASSERT_EQ(ann.size(), 8u);
    for (const Query& a : ann) {
        EXPECT_EQ(a.q, "announce_peer");
        EXPECT_EQ(a.implied_port, 1);
        EXPECT_EQ(a.port, net->port);
        EXPECT_EQ(static_cast<u8>(a.t[1]), 255);
        // The 8 nearest: ids 1..8.
        const u32 last = a.to.ip & 0xFF;
        EXPECT_GE(last, 1u);
        EXPECT_LE(last, 8u);
        EXPECT_EQ(a.token, "tok" + std::to_string(last));
        // Keys inside the arguments are sorted as well, so implied_port stands before info_hash.
        EXPECT_NE(a.raw.find("12:implied_porti1e9:info_hash"), std::string::npos);
    }
    EXPECT_TRUE(slot0().announced);
}

TEST_F(MpDht, AnnounceWithAGivenPortNamesIt) {
    start(true);
    pc_dht_lookup_port(dht, 0, 41000);
    tick();
    const Query q = one_query(boot);
    answer(q, "2:id" + bstr(node_id(0x80)) + "5:token2:tk");
    tick();
    const Query a = one_query(boot);
    EXPECT_EQ(a.q, "announce_peer");
    EXPECT_EQ(a.implied_port, 0);
    EXPECT_EQ(a.port, 41000);
    EXPECT_EQ(a.token, "tk");
}

TEST_F(MpDht, OnlyPingIsAnswered) {
    const PcNetAddr other{kLoopback, 40009};
    const std::string ping = "d1:ad2:id" + bstr(node_id(9)) + "e1:q4:ping1:t2:aa1:y1:qe";
    const std::string get = "d1:ad2:id" + bstr(node_id(9)) + "9:info_hash" + bstr(node_id(1)) +
                            "e1:q9:get_peers1:t2:bb1:y1:qe";
    // The get_peers goes first, while nothing has been sent. The reply to the ping is then the
    // only datagram in the list.
    pc_dht_handle(dht, other, reinterpret_cast<const u8*>(get.data()), static_cast<s32>(get.size()));
    EXPECT_TRUE(shim.sent.empty());
    pc_dht_handle(dht, other, reinterpret_cast<const u8*>(ping.data()), static_cast<s32>(ping.size()));
    ASSERT_EQ(shim.sent.size(), 1u);
    const std::string r(shim.sent[0].bytes.begin(), shim.sent[0].bytes.end());
    EXPECT_EQ(r, "d1:rd2:id" + bstr(bytes_of(dht->node_id, 20)) + "e1:t2:aa1:y1:re");
    EXPECT_TRUE(pc_net_addr_equal(shim.sent[0].to, other));
}

TEST_F(MpDht, MalformedMessagesChangeNothing) {
    start();
    tick();
    const Query q = one_query(boot);
    // response() is called once for the pointer and once for the size. Both temporaries live until
    // the end of the full statement, so the bytes are still there when the string copies them.
    const std::string good = std::string(reinterpret_cast<const char*>(response(q, "2:id" + bstr(node_id(1))).data()),
                                         response(q, "2:id" + bstr(node_id(1))).size());
    // In turn: the closing e cut off, a byte left over after the dictionary, no transaction, and a
    // type of two letters where one is expected.
    for (const std::string& bad : {good.substr(0, good.size() - 1), good + "x", std::string("d1:y1:re"),
                                   "d1:t" + bstr(q.t) + "1:y2:rre"}) {
        pc_dht_handle(dht, boot, reinterpret_cast<const u8*>(bad.data()), static_cast<s32>(bad.size()));
        EXPECT_EQ(pc_dht_lookup_responses(dht, 0), 0);
    }
    // The intact answer still counts, so none of the bad ones used up the query.
    pc_dht_handle(dht, boot, reinterpret_cast<const u8*>(good.data()), static_cast<s32>(good.size()));
    EXPECT_EQ(pc_dht_lookup_responses(dht, 0), 1);
}

TEST_F(MpDht, BootstrapListHoldsEightDistinct) {
    // i % 9 gives nine different addresses and then the first again. The ninth finds the list
    // full, so eight remain.
    for (u32 i = 0; i < 10; i++) pc_dht_add_bootstrap(dht, PcNetAddr{0x7F000200u + (i % 9), 6881});
    EXPECT_EQ(pc_dht_bootstrap_count(dht), 8);
    // No lookup was started in slot 7, and -1 is no slot at all; the questions about them get
    // false and 0.
    EXPECT_FALSE(pc_dht_lookup_running(dht, 7));
    EXPECT_EQ(pc_dht_lookup_responses(dht, -1), 0);
}

}  // namespace
