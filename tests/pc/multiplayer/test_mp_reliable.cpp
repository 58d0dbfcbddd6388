// Reliable delivery: the window's edges, ordering, acknowledgements, the
// resend schedule and giving up, and whole streams over a bad network.
#include "mp_fixture.h"

#include <string>

namespace {

using namespace mp_test;

class MpReliable : public MpTest {
protected:
    // A guest session with its host as peer 0, fed reliable game messages
    // directly.
    PcMp* guest() {
        PcMp* g = session("Gil");
        g->mode = PC_MP_GUEST;
        g->room.id = 7;
        PcMpPeer* p = &g->peers[0];
        p->used = 1;
        p->addr = PcNetAddr{kLoopback, 9};
        p->token = 1;
        return g;
    }
    static void feed(PcMp* g, u16 seq, u8 tag) {
        MpHeader h{};
        h.type = PKT_GAME;
        h.flags = 1;
        h.seq = seq;
        h.len = 1;
        mp_receive_reliable(g, &g->peers[0], h, &tag);
    }
    static std::string drained(PcMp* g) {
        std::string s;
        u8 buf[PC_MP_MAX_GAME];
        s32 from;
        s32 n;
        while ((n = pc_mp_poll_game(g, &from, buf, sizeof buf)) > 0) s += static_cast<char>(buf[0]);
        return s;
    }
};

TEST_F(MpReliable, WindowEdgesDuplicatesAndOrder) {
    PcMp* g = guest();
    PcMpPeer* p = &g->peers[0];
    feed(g, 64, 'x');
    EXPECT_EQ(p->nacks, 0);
    feed(g, 63, 'z');
    EXPECT_EQ(p->nacks, 1);
    feed(g, 5, 'f');
    feed(g, 7, 'h');
    feed(g, 6, 'g');
    EXPECT_EQ(drained(g), "");
    for (u8 s = 0; s < 5; s++) feed(g, s, static_cast<u8>('a' + s));
    EXPECT_EQ(drained(g), "abcdefgh");
    // Old and duplicate packets are acknowledged again but not delivered.
    p->nacks = 0;
    feed(g, 3, 'd');
    feed(g, 63, 'z');
    EXPECT_EQ(p->nacks, 2);
    EXPECT_EQ(drained(g), "");
}

TEST_F(MpReliable, AtMostFortyEightAcknowledgementsWaitAndGoInOnePacket) {
    PcMp* g = guest();
    PcMpPeer* p = &g->peers[0];
    // Sixty packets ahead of the one awaited: every one is kept, the first
    // 48 are acknowledged; the rest wait for their sender's resend.
    for (u16 s = 1; s <= 60; s++) feed(g, s, 'x');
    EXPECT_EQ(p->nacks, 48);
    mp_send_acks(g, p);
    EXPECT_EQ(p->nacks, 0);
    const auto acks = shim.sent_of(PKT_ACKS);
    ASSERT_EQ(acks.size(), 1u);
    ASSERT_GE(acks[0].bytes.size(), 16u + 1 + 2 * 48);
    EXPECT_EQ(acks[0].bytes[16], 48);
    for (int i = 0; i < 48; i++) EXPECT_EQ(acks[0].bytes[17 + 2 * i] | acks[0].bytes[18 + 2 * i] << 8, i + 1) << i;
    // The resend of one left out is acknowledged as the duplicate it is.
    feed(g, 55, 'x');
    EXPECT_EQ(p->nacks, 1);
    EXPECT_EQ(p->acks[0], 55);
}

TEST_F(MpReliable, SequencesWrapFrom65535ToZero) {
    PcMp* g = guest();
    g->peers[0].next_expected = 65534;
    feed(g, 0, 'c');
    feed(g, 65535, 'b');
    feed(g, 65534, 'a');
    EXPECT_EQ(drained(g), "abc");
    EXPECT_EQ(g->peers[0].next_expected, 1);
}

TEST_F(MpReliable, AcknowledgementsRemoveOnlyWhatFits) {
    PcMp* g = guest();
    PcMpPeer* p = &g->peers[0];
    u8 m = 1;
    for (int i = 0; i < 4; i++) ASSERT_TRUE(mp_send_rel(g, p, PKT_GAME, &m, 1));
    const u8 unknown[] = {1, 0x39, 0x30};
    mp_receive_acks(p, unknown, 3);
    EXPECT_EQ(p->queue_len, 4);
    // Count 3 but room for two sequences only.
    const u8 acks[] = {3, 0, 0, 2, 0};
    mp_receive_acks(p, acks, 5);
    ASSERT_EQ(p->queue_len, 2);
    EXPECT_EQ(p->queue[0].seq, 1);
    EXPECT_EQ(p->queue[1].seq, 3);
    const u8 zero[] = {0, 1, 0};
    mp_receive_acks(p, zero, 3);
    EXPECT_EQ(p->queue_len, 2);
}

TEST_F(MpReliable, FortyEightInFlightAndTheQueueLimits) {
    PcMp* g = guest();
    PcMpPeer* p = &g->peers[0];
    u8 big[PC_MP_MAX_REL + 1] = {};
    EXPECT_FALSE(mp_send_rel(g, p, PKT_GAME, big, PC_MP_MAX_REL + 1));
    EXPECT_TRUE(mp_send_rel(g, p, PKT_GAME, big, PC_MP_MAX_REL));
    for (int i = 1; i < 49; i++) ASSERT_TRUE(mp_send_rel(g, p, PKT_GAME, big, 1));
    EXPECT_EQ(shim.sent_of(PKT_GAME).size(), 48u);
    EXPECT_EQ(p->queue[48].sends, 0);
    const u8 ack[] = {1, 0, 0};
    mp_receive_acks(p, ack, 3);
    g->now = shim.now;
    mp_resend(g, p);
    EXPECT_EQ(p->queue[47].sends, 1);
    for (int i = 48; i < PC_MP_QUEUE; i++) ASSERT_TRUE(mp_send_rel(g, p, PKT_GAME, big, 1)) << i;
    EXPECT_FALSE(mp_send_rel(g, p, PKT_GAME, big, 1));
    PcMpPeer unused{};
    EXPECT_FALSE(mp_send_rel(g, &unused, PKT_GAME, big, 1));
}

TEST_F(MpReliable, ResendScheduleAndGivingUp) {
    PcMp* g = guest();
    PcMpPeer* p = &g->peers[0];
    g->now = shim.now;
    u8 m = 1;
    mp_send_rel(g, p, PKT_GAME, &m, 1);
    const u32 start = shim.now;
    std::vector<u32> times;
    for (u32 t = 1; t <= 5000; t++) {
        g->now = start + t;
        const s32 before = p->queue[0].sends;
        ASSERT_TRUE(mp_resend(g, p));
        if (p->queue[0].sends != before) times.push_back(t);
    }
    ASSERT_GE(times.size(), 4u);
    EXPECT_EQ(times[0], 250u);
    EXPECT_EQ(times[1], 750u);
    EXPECT_EQ(times[2], 1250u);
    EXPECT_EQ(times[3], 2250u);
    p->queue[0].sends = 59;
    g->now += 1000;
    EXPECT_TRUE(mp_resend(g, p));
    EXPECT_EQ(p->queue[0].sends, 60);
    g->now += 999;
    EXPECT_TRUE(mp_resend(g, p));
    g->now += 1;
    EXPECT_FALSE(mp_resend(g, p));
}

// A host and a guest over a network that loses a fifth of all datagrams,
// repeats some and reorders by delay: every message arrives once, in order,
// byte for byte, both ways.
TEST_F(MpReliable, StreamsSurviveALossyNetwork) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    shim.drop = 0.2;
    shim.repeat = 0.1;
    shim.max_delay = 120;
    std::string want, got_g, got_h;
    auto drain = [](PcMp* mp, std::string& into) {
        u8 buf[PC_MP_MAX_GAME];
        s32 from, n;
        while ((n = pc_mp_poll_game(mp, &from, buf, sizeof buf)) > 0)
            into.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    };
    for (int i = 0; i < 400; i++) {
        u8 msg[200];
        const s32 n = 1 + (i * 37) % 200;
        for (s32 k = 0; k < n; k++) msg[k] = static_cast<u8>(i + k);
        ASSERT_EQ(pc_mp_send_game(h, -1, true, msg, n), 1) << i;
        ASSERT_EQ(pc_mp_send_game(g, 0, true, msg, n), 1) << i;
        want.append(reinterpret_cast<char*>(msg), static_cast<size_t>(n));
        run(16);
        drain(g, got_g);
        drain(h, got_h);
    }
    for (int t = 0; t < 2000 && (got_g.size() < want.size() || got_h.size() < want.size()); t++) {
        run(16);
        drain(g, got_g);
        drain(h, got_h);
    }
    const std::string& want_g = want;
    const std::string& want_h = want;
    EXPECT_TRUE(got_g == want_g);
    EXPECT_TRUE(got_h == want_h);
    EXPECT_EQ(pc_mp_mode(g), PC_MP_GUEST);
}

}  // namespace
