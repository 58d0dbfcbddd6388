// The town transfer: chunking, progress, restarts, forged chunks, and a whole
// town over a lossy network.
#include "mp_fixture.h"

namespace {

using namespace mp_test;

class MpTown : public MpTest {
protected:
    // Fills n bytes with a pattern that does not repeat every 256: byte 0 is 0, while byte 256 is
    // 0 ^ 1 = 1. A chunk stored at a neighbouring chunk's offset therefore changes the result,
    // which a constant fill would hide.
    std::vector<u8> blob(size_t n) {
        std::vector<u8> b(n);
        for (size_t i = 0; i < n; i++) b[i] = static_cast<u8>((i * 131) ^ (i >> 8));
        return b;
    }
    // Asks for the town and answers the ask with the blob.
    void hand_over(PcMp* h, PcMp* g, const std::vector<u8>& b) {
        // The loop gives the ask and the chunks fifty steps to travel. It drains the host's event
        // queue, so host events other than the ask are dropped here.
        pc_mp_request_town(g);
        for (int i = 0; i < 50; i++) {
            run(16);
            PcMpEvent e;
            while (pc_mp_poll_event(h, &e))
                if (e.kind == PC_MP_EV_TOWN_ASKED) pc_mp_set_town_blob(h, b.data(), b.size());
        }
    }
    // Copies the blob out. A null pointer becomes an empty vector, so an unfinished transfer
    // compares unequal to a non-empty blob.
    static std::vector<u8> received(const PcMp* g) {
        u64 n = 0;
        const u8* p = pc_mp_town_blob(g, &n);
        return p != nullptr ? std::vector<u8>(p, p + n) : std::vector<u8>();
    }
};

TEST_F(MpTown, ChunkCountsFollowTheSize) {
    struct Case {
        size_t size;
        size_t chunks;
    } cases[] = {{1024, 1}, {1025, 2}, {3000, 3}};
    // Chunks hold up to 1024 bytes, so 3000 bytes go out as 1024 + 1024 + 952. Both sessions leave
    // at the end of each round, so the next one starts with a new room.
    for (const Case& c : cases) {
        PcMp* h = host_room();
        PcMp* g = guest_of(h, "Gil");
        shim.sent.clear();
        const auto b = blob(c.size);
        hand_over(h, g, b);
        EXPECT_EQ(shim.sent_of(PKT_TOWN_CHUNK).size(), c.chunks) << c.size;
        EXPECT_TRUE(received(g) == b) << c.size;
        EXPECT_TRUE(has_event(events(g), PC_MP_EV_TOWN_ARRIVED, 0, ""));
        pc_mp_leave(g);
        pc_mp_leave(h);
    }
}

TEST_F(MpTown, NothingToSendSendsNothing) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    shim.sent.clear();
    hand_over(h, g, {});
    EXPECT_TRUE(shim.sent_of(PKT_TOWN_CHUNK).empty());
    EXPECT_EQ(h->peers[1].town_state, 0);
    // The guest has asked but received nothing, so progress is 0. Before a request it would be -1,
    // as the next test shows.
    EXPECT_EQ(pc_mp_town_progress(g), 0);
}

TEST_F(MpTown, ProgressAndForgedChunks) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    EXPECT_EQ(pc_mp_town_progress(g), -1);
    pc_mp_request_town(g);
    EXPECT_EQ(pc_mp_town_progress(g), 0);
    // Builds a chunk by hand and gives it straight to the guest, past the network. The head holds
    // offset, total and transfer number at bytes 0, 4 and 8, followed by n filler bytes.
    auto chunk = [&](u32 offset, u32 total, u32 transfer, u32 n) {
        std::vector<u8> c(MP_CHUNK_HEAD + n, 0xAB);
        mp_put32(&c[0], offset);
        mp_put32(&c[4], total);
        mp_put32(&c[8], transfer);
        mp_town_chunk(g, c.data(), static_cast<s32>(c.size()));
    };
    // Read after the request, because chunks must carry the number of the current transfer.
    const u32 t = g->town_transfer;
    // Four refusals, one reason each: a total one byte over 8 MiB, a wrong transfer number, an
    // offset that is not a multiple of 1024, and a last chunk of 1000 bytes where 2048 - 1024
    // leaves 1024. None may allocate the receive buffer.
    chunk(0, 8388609, t, 1024);
    chunk(0, 2048, t + 1, 1024);
    chunk(512, 2048, t, 1024);
    chunk(1024, 2048, t, 1000);
    EXPECT_EQ(g->town_rx, nullptr);
    chunk(0, 2048, t, 1024);
    // Progress counts in thousandths: 1024 of 2048 bytes is 500.
    EXPECT_EQ(pc_mp_town_progress(g), 500);
    // A repeat of the same chunk, or one with another total, counts nothing.
    chunk(0, 2048, t, 1024);
    chunk(1024, 4096, t, 1024);
    EXPECT_EQ(pc_mp_town_progress(g), 500);
    EXPECT_EQ(pc_mp_town_blob(g, nullptr), nullptr);
    chunk(1024, 2048, t, 1024);
    EXPECT_EQ(pc_mp_town_progress(g), 1000);
    // A new request starts over from nothing.
    pc_mp_request_town(g);
    EXPECT_EQ(pc_mp_town_progress(g), 0);
    (void)h;
}

TEST_F(MpTown, ASecondRequestRestartsBothSides) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    const auto b = blob(200000);
    hand_over(h, g, b);
    EXPECT_EQ(pc_mp_town_progress(g), 1000);
    shim.sent.clear();
    hand_over(h, g, b);
    const auto chunks = shim.sent_of(PKT_TOWN_CHUNK);
    ASSERT_FALSE(chunks.empty());
    // The chunk's head starts at byte 16 of the packet, and its first field is the offset. Zero
    // here means the host began again from the start.
    EXPECT_EQ(mp_get32(&chunks[0].bytes[16]), 0u);
    run(3000);
    EXPECT_TRUE(received(g) == b);
}

TEST_F(MpTown, AWholeTownSurvivesALossyNetwork) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    // The faults are switched on only after the guest has joined, so they strike the transfer and
    // not the join.
    shim.drop = 0.2;
    shim.repeat = 0.05;
    shim.max_delay = 80;
    // 466944 bytes are exactly 456 chunks of 1024. The loop below stops as soon as progress
    // reaches 1000, or gives up after 3000 further steps.
    const auto b = blob(466944);
    hand_over(h, g, b);
    for (int i = 0; i < 3000 && pc_mp_town_progress(g) < 1000; i++) run(16);
    EXPECT_EQ(pc_mp_town_progress(g), 1000);
    EXPECT_TRUE(received(g) == b);
}

}  // namespace
