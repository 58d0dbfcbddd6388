// The handheld link's operations over the link manager: with no handheld as
// the PC's SDK answers, and with a scripted handheld that speaks the word
// protocol (greeting, type answer, blocks both ways with their checks, card
// scans and the card reader's installer).
#include "links/m_vnthbx.h"

#include "Kervane/ZUtility/ZUTHbx.h"
#include "fake_handheld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr s32 kBusy = 9;

class VnthbxTest : public ::testing::Test {
protected:
    void SetUp() override {
        mVnthbx_InitVar();
        // Every test starts with idle workers.
        ZUTHbx::create(ZUTHbx::getManager());
        mVnthbx_InitVar();
    }

    // Calls a step function once per frame (16 ms) until it stops answering
    // busy; the frames it took go to *frames.
    static s32 run(const std::function<s32()>& op, FakeHandheld* hh, s32* frames = nullptr, s32 busy = kBusy,
                   s32 max = 5000) {
        for (s32 f = 1; f <= max; f++) {
            const s32 r = op();
            if (r != busy) {
                if (frames != nullptr) *frames = f;
                return r;
            }
            if (hh != nullptr) hh->advance_ms(16);
        }
        return busy;
    }

    // Finds the handheld (on its port) and starts the next operation afresh.
    void connect(FakeHandheld& hh) {
        ASSERT_EQ(run(mVnthbx_ConnectEnabled, &hh), 1);
        ASSERT_EQ(g_port, hh.port);
        mVnthbx_InitVar();
    }

    static std::vector<u8> bytes(size_t n, u8 seed) {
        std::vector<u8> v(n);
        for (size_t i = 0; i < n; i++) v[i] = static_cast<u8>(seed + i * 7 + (i >> 8));
        return v;
    }
};

TEST_F(VnthbxTest, NoHandheldConnectFailsAfterItsLimit) {
    // The SDK's answers: a controller on port 0, nothing on the others.
    for (s32 i = 1; i <= 121; i++) ASSERT_EQ(mVnthbx_ConnectEnabled(), kBusy) << i;
    EXPECT_EQ(mVnthbx_ConnectEnabled(), -1);
    EXPECT_EQ(g_port, -1);
    // And it starts over.
    EXPECT_EQ(mVnthbx_ConnectEnabled(), kBusy);
}

TEST_F(VnthbxTest, WithoutAPortEveryOtherOperationFailsAtOnce) {
    u8 buffer[32] = {};
    struct Case {
        const char* what;
        std::function<s32()> op;
        s32 failed;
    } cases[] = {
        {"boot", [&] { return mVnthbx_Boot(buffer, sizeof buffer); }, -1},
        {"is editor", mVnthbx_IsEditor, -1},
        {"is game", mVnthbx_IsGame, -1},
        {"receive", [&] { return mVnthbx_Recv(buffer, sizeof buffer); }, -1},
        {"read", [&] { return mVnthbx_Read(buffer, 20, 1); }, -1},
        {"send", [&] { return mVnthbx_Send(buffer, sizeof buffer); }, -1},
        {"send the card reader", [&] { return mVnthbx_send_scnAppri(buffer, sizeof buffer); }, 2},
    };
    for (s32 port : {-1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            g_port = port;
            mVnthbx_InitVar();
            EXPECT_EQ(c.op(), c.failed) << "port " << port;
        }
    }
    // The game's program waits 19 calls, then fails at once as well.
    g_port = -1;
    for (s32 i = 1; i <= 19; i++) ASSERT_EQ(mVnthbx_SendGame(buffer, sizeof buffer, 1), kBusy) << i;
    EXPECT_EQ(mVnthbx_SendGame(buffer, sizeof buffer, 1), -1);
    // A failure starts the wait over.
    EXPECT_EQ(mVnthbx_SendGame(buffer, sizeof buffer, 1), kBusy);
    for (s32 i = 0; i < 19; i++) mVnthbx_SendGame(buffer, sizeof buffer, 1);
}

TEST_F(VnthbxTest, ConnectFindsTheHandheldsPort) {
    for (s32 port : {1, 3, 0}) {
        SCOPED_TRACE(port);
        FakeHandheld hh;
        hh.port = port;
        hh.probe_busy = 2;
        s32 frames = 0;
        EXPECT_EQ(run(mVnthbx_ConnectEnabled, &hh, &frames), 1);
        EXPECT_EQ(g_port, port);
        // Port 0 is found but no operation uses it.
        mVnthbx_InitVar();
        EXPECT_EQ(mVnthbx_Boot(nullptr, 0), port == 0 ? -1 : kBusy);
        mVnthbx_InitVar();
        // Until the other ports' probes have given up, it is not over.
        EXPECT_GE(frames, 60);
        EXPECT_LE(frames, 70);
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

TEST_F(VnthbxTest, Boot) {
    struct Case {
        const char* what;
        std::vector<s32> answers;
        s32 want;
        s32 max_frames;
    } cases[] = {
        {"booted", {0}, 1, 2},
        {"not ready, then booted", {1, 1, 1, 0}, 1, 6},
        // Refused: a failure the caller hears of at once.
        {"refused", {2}, -1, 2},
        // Never ready: the manager's 4 s limit ends it.
        {"never ready", {1}, -1, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHandheld hh;
        hh.port = 2;
        connect(hh);
        hh.boot_answers = c.answers;
        u8 program[16] = {};
        s32 frames = 0;
        EXPECT_EQ(run([&] { return mVnthbx_Boot(program, sizeof program); }, &hh, &frames), c.want);
        EXPECT_LE(frames, c.max_frames);
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

TEST_F(VnthbxTest, ProgramTypeChecks) {
    struct Case {
        FakeHandheld::Program program;
        s32 editor, game;
    } cases[] = {
        {FakeHandheld::kEditor, 1, 0},
        {FakeHandheld::kGame, 0, 1},
        {FakeHandheld::kScanla, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        FakeHandheld hh;
        hh.program = c.program;
        hh.untaken = 2;  // the handheld is slow to take each word
        connect(hh);
        EXPECT_EQ(run(mVnthbx_IsEditor, &hh), c.editor);
        mVnthbx_InitVar();
        EXPECT_EQ(run(mVnthbx_IsGame, &hh), c.game);
        // Each check opens with the handshake.
        EXPECT_EQ(hh.resets, 2);
        ASSERT_FALSE(hh.written.empty());
        EXPECT_EQ(hh.written[0], static_cast<u32>(mVHBX_LINK_ANSWER));
    }
}

TEST_F(VnthbxTest, NoGreetingOrAStallFails) {
    {
        FakeHandheld hh;
        connect(hh);
        hh.greet = false;
        EXPECT_EQ(run(mVnthbx_IsGame, &hh), -1);
    }
    {
        // A handheld that never takes the words: the check's 30 frames end it.
        FakeHandheld hh;
        connect(hh);
        hh.untaken = 1 << 30;
        s32 frames = 0;
        EXPECT_EQ(run(mVnthbx_IsGame, &hh, &frames), -1);
        EXPECT_EQ(frames, 32);
    }
}

TEST_F(VnthbxTest, ReceiveABlock) {
    struct Case {
        const char* what;
        size_t size;
        bool bad_part, bad_final, accept;
        s32 want;
    } cases[] = {
        {"72 bytes", 72, false, false, true, 1},
        {"255 words: no part check", 1020, false, false, true, 1},
        {"256 words: one part check", 1024, false, false, true, 1},
        {"4352 bytes", 4352, false, false, true, 1},
        {"a part check that does not add up", 1024, true, false, true, -1},
        {"a final check that does not add up", 1020, false, true, true, -1},
        {"the handheld calls it failed", 72, false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHandheld hh;
        connect(hh);
        hh.block = bytes(c.size, 3);
        hh.bad_part_check = c.bad_part;
        hh.bad_final_check = c.bad_final;
        hh.accept = c.accept;
        std::vector<u8> got(c.size + 8, 0xEE);
        EXPECT_EQ(run([&] { return mVnthbx_Recv(got.data(), static_cast<u32>(c.size)); }, &hh), c.want);
        if (c.want == 1) {
            EXPECT_TRUE(std::equal(hh.block.begin(), hh.block.end(), got.begin()));
            EXPECT_EQ(got[c.size], 0xEE);  // nothing past the block
        }
        // The console's verdict on the final check.
        if (!c.bad_part) {
            const u32 verdict = c.bad_final ? mVHBX_SUM_BAD : mVHBX_SUM_GOOD;
            EXPECT_NE(std::find(hh.written.begin(), hh.written.end(), verdict), hh.written.end());
        }
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

TEST_F(VnthbxTest, SendABlock) {
    struct Case {
        const char* what;
        size_t size;
        size_t part_checks;
        bool accept;
        s32 want;
    } cases[] = {
        {"255 words: data, then the final check", 1020, 0, true, 1},
        {"256 words", 1024, 1, true, 1},
        {"511 words", 2044, 2, true, 1},
        {"refused", 72, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHandheld hh;
        hh.untaken = 1;
        connect(hh);
        hh.sink_size = static_cast<u32>(c.size);
        hh.accept = c.accept;
        std::vector<u8> data = bytes(c.size, 9);
        EXPECT_EQ(run([&] { return mVnthbx_Send(data.data(), static_cast<u32>(c.size)); }, &hh), c.want);
        // What went over the cable is the block's own word sequence.
        EXPECT_EQ(hh.taken, FakeHandheld::block_words(data, false, false));
        EXPECT_EQ(hh.taken.size(), c.size / 4 + c.part_checks + 1);
        // The first data word goes as its bytes, most significant first.
        ASSERT_FALSE(hh.taken.empty());
        EXPECT_EQ(hh.taken[0], mJOYSIO_ConvData(data.data()));
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

TEST_F(VnthbxTest, SendTheGamesProgramWithItsKind) {
    FakeHandheld hh;
    connect(hh);
    std::vector<u8> program = bytes(4000, 1);
    hh.sink_size = static_cast<u32>(program.size());
    hh.sink_program = true;
    const s32 resets = hh.resets;
    for (s32 i = 1; i <= 19; i++) {
        ASSERT_EQ(mVnthbx_SendGame(program.data(), static_cast<u32>(program.size()), 2), kBusy) << i;
    }
    EXPECT_EQ(hh.resets, resets);  // the link is not touched while it waits
    EXPECT_TRUE(hh.written.empty());
    EXPECT_EQ(run([&] { return mVnthbx_SendGame(program.data(), static_cast<u32>(program.size()), 2); }, &hh), 1);
    ASSERT_FALSE(hh.taken.empty());
    EXPECT_EQ(hh.taken[0], 2u);  // the kind word, most significant byte first
    std::vector<u32> rest(hh.taken.begin() + 1, hh.taken.end());
    EXPECT_EQ(rest, FakeHandheld::block_words(program, false, false));
    EXPECT_NE(std::find(hh.written.begin(), hh.written.end(), static_cast<u32>(mVHBX_PROGRAM_FOLLOWS)),
              hh.written.end());
}

TEST_F(VnthbxTest, ReadAScannedCard) {
    struct Case {
        s32 kind;
        u32 request;
        s32 not_ready;
    } cases[] = {
        {0, mVHBX_READ_KIND0, 0},
        {1, mVHBX_READ_KIND1, 3},
        {2, mVHBX_READ_KIND2, 1},
        {7, mVHBX_READ_KIND_ANY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FakeHandheld hh;
        hh.program = FakeHandheld::kScanla;
        hh.not_ready = c.not_ready;
        connect(hh);
        hh.block = bytes(20, 40);
        u8 card[20] = {};
        EXPECT_EQ(run([&] { return mVnthbx_Read(card, sizeof card, c.kind); }, &hh), 1);
        EXPECT_TRUE(std::equal(hh.block.begin(), hh.block.end(), card));
        const auto count = [&](u32 w) { return std::count(hh.written.begin(), hh.written.end(), w); };
        EXPECT_EQ(count(c.request), c.not_ready + 1);
        EXPECT_EQ(count(mVHBX_SCAN_REQUEST), 1);
        EXPECT_GE(count(mVHBX_SCAN_SEND), 1);
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

TEST_F(VnthbxTest, SendTheCardReadersApplication) {
    struct Case {
        const char* what;
        size_t size;
        s32 untaken;  // status polls per word: slow but steady
        s32 want;
    } cases[] = {
        {"small", 64, 0, 0},
        // Longer in all than the 120-frame limit, which each word restarts.
        {"slow but steady", 400, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHandheld hh;
        hh.program = FakeHandheld::kNone;
        hh.untaken = c.untaken;
        connect(hh);
        std::vector<u8> app = bytes(c.size, 77);
        s32 frames = 0;
        EXPECT_EQ(run([&] { return mVnthbx_send_scnAppri(app.data(), static_cast<u32>(app.size())); }, &hh,
                      &frames, -1, 20000),
                  c.want);
        EXPECT_EQ(hh.installed, app);
        if (c.untaken != 0) {
            EXPECT_GT(frames, 120);
        }
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

TEST_F(VnthbxTest, ApplicationNotAnsweringFails) {
    // A handheld that already runs another program never greets the
    // installer: the 120 frames end it.
    FakeHandheld hh;
    hh.program = FakeHandheld::kGame;
    connect(hh);
    u8 app[8] = {};
    s32 frames = 0;
    EXPECT_EQ(run([&] { return mVnthbx_send_scnAppri(app, sizeof app); }, &hh, &frames, -1), 2);
    EXPECT_EQ(frames, 121);
}

TEST(JoySio, ConvData) {
    const u8 a[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(mJOYSIO_ConvData(a), 0x12345678u);
    const u8 b[4] = {0xFF, 0xFE, 0x01, 0x02};
    EXPECT_EQ(mJOYSIO_ConvData(b), static_cast<u32>(mVHBX_RECV_REQUEST));
}

TEST_F(VnthbxTest, FinishForgetsThePortAndStopsTheChain) {
    FakeHandheld hh;
    connect(hh);
    EXPECT_EQ(mVnthbx_IsGame(), kBusy);
    mVnthbx_Finish();
    EXPECT_EQ(g_port, -1);
    EXPECT_EQ(g_Joy_wrk.chain_state, 0);
    mVnthbx_EndComm();
    EXPECT_EQ(g_port, -1);
}

}  // namespace

namespace {

TEST_F(VnthbxTest, SizesOfPartWordsAreRefusedBeforeTheLink) {
    FakeHandheld hh;
    connect(hh);
    u8 buffer[8] = {};
    const s32 resets = hh.resets;
    for (u32 size : {1u, 2u, 3u, 6u}) {
        SCOPED_TRACE(size);
        mVnthbx_InitVar();
        EXPECT_EQ(mVnthbx_Recv(buffer, size), -1);
        EXPECT_EQ(mVnthbx_Send(buffer, size), -1);
        EXPECT_EQ(mVnthbx_Read(buffer, size, 1), -1);
        EXPECT_EQ(mVnthbx_send_scnAppri(buffer, size), 2);
    }
    EXPECT_EQ(hh.resets, resets);
}

TEST_F(VnthbxTest, AnEmptyApplicationWritesNothing) {
    FakeHandheld hh;
    hh.program = FakeHandheld::kNone;
    connect(hh);
    EXPECT_EQ(run([&] { return mVnthbx_send_scnAppri(nullptr, 0); }, &hh, nullptr, -1), 0);
    EXPECT_TRUE(hh.installed.empty());
}

}  // namespace

namespace {

TEST_F(VnthbxTest, AStalledExchangeEndsAtItsFrameLimit) {
    // The handheld greets, then never takes a word: each operation gives up
    // when its count passes its limit (transfers that go on after the
    // handshake start theirs 1,200 frames back).
    u8 buffer[64] = {};
    struct Case {
        const char* what;
        std::function<s32()> op;
        s32 frames;
    } cases[] = {
        {"is game", mVnthbx_IsGame, 32},
        {"receive", [&] { return mVnthbx_Recv(buffer, sizeof buffer); }, 122},
        // The scan's acceptance starts the count back again, a frame later.
        {"read", [&] { return mVnthbx_Read(buffer, 20, 1); }, 1323},
        {"send", [&] { return mVnthbx_Send(buffer, sizeof buffer); }, 1322},
        // After its 19 waiting calls.
        {"send the game's program", [&] { return mVnthbx_SendGame(buffer, sizeof buffer, 1); }, 19 + 2402},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHandheld hh;
        connect(hh);
        hh.untaken = 1 << 30;
        s32 frames = 0;
        EXPECT_EQ(run(c.op, &hh, &frames, kBusy, 5000), -1);
        EXPECT_EQ(frames, c.frames);
        ZUTHbx::create(ZUTHbx::getManager());
    }
}

}  // namespace
