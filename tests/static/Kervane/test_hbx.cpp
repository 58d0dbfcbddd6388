// The link-cable manager: commands carried out by the per-port workers on a
// scripted handheld, their outcomes, the retries and the time limits.
#include "Kervane/ZUtility/ZUTHbx.h"
#include "fake_handheld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class HbxTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ZUTHbx::getManager();
        // The 32 spare bytes leave room for moving the start up to a 32-byte boundary, since the
        // vector's own memory may not begin on one.
        block_.resize(sizeof(ZUTHbx) + 32);
        hh_.call_ticks = 0;  // time moves only with the test's steps
        fresh();
    }
    void TearDown() override { ZUTHbx::sManager = previous_; }

    // Builds the manager anew in the same block. The block is zeroed first because create clears
    // only the params. The handheld hh_ isn't touched, so a test that loops over cases resets its
    // counters itself.
    void fresh() {
        void* p = block_.data();
        size_t room = block_.size();
        // std::align changes the pointer and the room it is given, hence the two local copies.
        ZUTHbx* at = static_cast<ZUTHbx*>(std::align(32, sizeof(ZUTHbx), p, room));
        std::memset(static_cast<void*>(at), 0, sizeof(ZUTHbx));
        m_ = ZUTHbx::create(at);
    }

    // Steps the workers every 5 ms until the port's command is done, or for
    // at most the given time; the time it took.
    s32 run_until_done(s32 port, u32 ms) {
        for (u32 t = 0; t <= ms; t += 5) {
            // Steps before time moves, so a command that ends at once takes 0 ms. A result of -1
            // means that it wasn't done within the limit.
            m_->step();
            if (m_->mParam[port].done == 1) return static_cast<s32>(t);
            hh_.advance_ms(5);
        }
        return -1;
    }

    FakeHandheld hh_;
    std::vector<u8> block_;
    ZUTHbx* m_ = nullptr;
    ZUTHbx* previous_ = nullptr;
};

struct Seen {
    s32 calls = 0;
    ZUTHbxParam* param = nullptr;
    void* user = nullptr;
};
// Keeps what it was called with, so a test can check both that the callback ran and that it got
// the right port's param and user pointer.
void note(ZUTHbxParam* p, void* user) {
    Seen* s = static_cast<Seen*>(user);
    s->calls++;
    s->param = p;
    s->user = user;
}

TEST_F(HbxTest, ResultOfAnotherCommandIsMinusOneAndLeavesItsOutput) {
    hh_.port = 1;
    m_->doReset(1, nullptr, nullptr);
    m_->step();
    // Values no result here would write, so a call that fails but still touches its output is
    // noticed.
    u8 status = 0xAB;
    u32 type = 0xABCD;
    u8 progress = 0xAB;
    // Each result method first checks that the port's last command was its own kind. Here that was
    // a reset, so the others give -1.
    EXPECT_EQ(m_->resultRead(1, &status), -1);
    EXPECT_EQ(m_->resultWrite(1, &status), -1);
    EXPECT_EQ(m_->resultGetStatus(1, &status), -1);
    EXPECT_EQ(m_->resultInitProbe(1, &type), -1);
    EXPECT_EQ(m_->resultJoyBoot(1, &progress), -1);
    EXPECT_EQ(status, 0xAB);
    EXPECT_EQ(type, 0xABCDu);
    EXPECT_EQ(progress, 0xAB);
    // The reset's own result is its answer, with the status.
    EXPECT_EQ(m_->resultReset(1, &status), 0);
    EXPECT_EQ(status, mVHBX_ST_HAS_WORD);
    // A port that answers an error keeps the output as it was.
    m_->doGetStatus(2, nullptr, nullptr);
    // The scripted handheld is on port 1, so the command on port 2 is carried out but ends in an
    // error.
    m_->step();
    status = 0xAB;
    EXPECT_EQ(m_->resultGetStatus(2, &status), -1);
    EXPECT_EQ(status, 0xAB);
}

TEST_F(HbxTest, CommandRunsWhenStepped) {
    Seen seen;
    hh_.port = 3;
    u8 word[4] = {};
    // Only queues the command. The handheld isn't asked before m_->step() runs the port's worker.
    m_->doRead(3, word, note, &seen);
    u8 status = 0;
    EXPECT_EQ(m_->resultRead(3, &status), -1);  // not taken yet
    m_->step();
    // The read found nothing to read: its error is the result.
    EXPECT_EQ(m_->resultRead(3, &status), -1);
    EXPECT_EQ(m_->mParam[3].result, -1);
    // A failed command calls back too, once, so a caller waiting on the callback isn't left
    // hanging by an error.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.param, &m_->mParam[3]);
    EXPECT_EQ(seen.user, &seen);
    EXPECT_EQ(hh_.reads, 1);
    EXPECT_EQ(m_->mParam[3].busy, 0);
}

TEST_F(HbxTest, InitProbe) {
    // A busy answer is tried again after 15 ms, so three of them take 3 * 15 = 45 ms. With no
    // answer the probe gives up at the first try after its one-second limit.
    struct Case {
        const char* what;
        s32 port;
        s32 busy;
        u32 type;
        u32 want;
        u32 min_ms, max_ms;
    } cases[] = {
        {"a handheld", 1, 0, ZUTHBX_DEVICE_HANDHELD, ZUTHBX_DEVICE_HANDHELD, 0, 0},
        {"busy first", 2, 3, ZUTHBX_DEVICE_HANDHELD, ZUTHBX_DEVICE_HANDHELD, 45, 45},
        {"nothing answers", 3, 0, 0, ZUTHBX_PROBE_NO_RESPONSE, 1001, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // For the silent case the handheld sits on port 1 while port 3 is probed.
        hh_.port = c.type != 0 ? c.port : 1;
        hh_.probe_busy = c.busy;
        hh_.type = c.type != 0 ? c.type : ZUTHBX_DEVICE_HANDHELD;
        hh_.probes = 0;
        u32 type = 99;
        m_->doInitProbe(c.port, nullptr, nullptr);
        m_->step();
        if (m_->mParam[c.port].done != 1) {
            // While the probe is still going on the result is -2 and the type is set to 0, so the
            // 99 from above must be gone.
            EXPECT_EQ(m_->resultInitProbe(c.port, &type), -2);
            EXPECT_EQ(type, 0u);
        }
        const s32 ms = run_until_done(c.port, 2000);
        ASSERT_GE(ms, 0);
        EXPECT_GE(static_cast<u32>(ms), c.min_ms);
        EXPECT_LE(static_cast<u32>(ms), c.max_ms);
        // The probe as a command succeeds even when nothing answers; the type tells the two apart.
        EXPECT_EQ(m_->resultInitProbe(c.port, &type), 0);
        EXPECT_EQ(type, c.want);
        if (c.type == 0) {
            // Asked again every 50 ms in the second it waits.
            EXPECT_EQ(hh_.probes, 22);
        }
    }
}

TEST_F(HbxTest, JoyBoot) {
    // A handheld that isn't ready is booted again every 15 ms. The limit is noticed at 4005 ms,
    // the first multiple of 15 past 4000, after boots at 0 to 3990 ms: 3990 / 15 + 1 = 267. Answer
    // 3 stops at the same count but leaves the command unfinished.
    struct Case {
        const char* what;
        std::vector<s32> answers;
        s32 result;   // -2: never done
        u8 progress;  // after the end, or while waiting
        u32 min_ms, max_ms;
        s32 min_boots, max_boots;
    } cases[] = {
        {"booted", {0}, 0, 100, 0, 0, 1, 1},
        {"not ready twice", {1, 1, 0}, 0, 100, 30, 30, 3, 3},
        {"never ready", {1}, 1, 0, 4005, 4005, 267, 267},
        {"refused with 3 until the limit", {3}, -2, 42, 0, 0, 267, 267},
        // A failed boot is reported at once, not as a boot still going on.
        {"failed", {2}, 2, 0, 0, 0, 1, 1},
    };
    // The param keeps this pointer and makes no copy, as the check below shows, so the program
    // must stay in place until the command has ended.
    static const u8 program[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        hh_.port = 2;
        hh_.boot_answers = c.answers;
        hh_.boots = 0;
        Seen seen;
        m_->doJoyBoot(2, 3, -1, program, sizeof program, note, &seen);
        EXPECT_EQ(m_->mParam[2].program, program);
        EXPECT_EQ(m_->mParam[2].program_length, sizeof program);
        // 4500 ms reaches past the four-second limit, so a command not done by then isn't merely
        // slow.
        const s32 ms = run_until_done(2, 4500);
        u8 progress = 7;
        if (c.result == -2) {
            EXPECT_EQ(ms, -1);
            EXPECT_EQ(m_->resultJoyBoot(2, &progress), -2);
            EXPECT_EQ(progress, c.progress);
            EXPECT_EQ(seen.calls, 0);
        } else {
            ASSERT_GE(ms, 0);
            EXPECT_GE(static_cast<u32>(ms), c.min_ms);
            EXPECT_LE(static_cast<u32>(ms), c.max_ms);
            EXPECT_EQ(m_->resultJoyBoot(2, &progress), c.result);
            EXPECT_EQ(progress, c.progress);
            // The time limit ends a command without its callback.
            EXPECT_EQ(seen.calls, c.result == 1 ? 0 : 1);
        }
        EXPECT_GE(hh_.boots, c.min_boots);
        EXPECT_LE(hh_.boots, c.max_boots);
    }
}

TEST_F(HbxTest, ProgressWhileTheHandheldIsNotReady) {
    hh_.port = 1;
    hh_.boot_answers = {1};
    m_->doJoyBoot(1, 3, -1, nullptr, 0, nullptr, nullptr);
    m_->step();
    u8 progress = 0;
    EXPECT_EQ(m_->resultJoyBoot(1, &progress), -2);
    EXPECT_EQ(progress, 255);
    // The progress pointer may be null when only the state of the boot is wanted.
    EXPECT_EQ(m_->resultJoyBoot(1, nullptr), -2);
}

TEST_F(HbxTest, UnknownCommandFailsAndTheChainHearsOfIt) {
    Seen seen;
    // Filled in by hand because the command goes straight into the queue, without one of the do
    // methods that would set the callback. The message itself is the command number, cast to a
    // pointer.
    m_->mParam[1].callback = note;
    m_->mParam[1].user = &seen;
    OSSendMessage(&m_->mParam[1].queue, reinterpret_cast<OSMessage>(static_cast<intptr_t>(9)), OS_MESSAGE_NOBLOCK);
    m_->step();
    EXPECT_EQ(m_->mParam[1].done, 1);
    EXPECT_EQ(m_->mParam[1].result, -1);
    EXPECT_EQ(seen.calls, 1);
    // The worker takes the next command as before.
    m_->doReset(1, nullptr, nullptr);
    m_->step();
    u8 status = 0;
    EXPECT_EQ(m_->resultReset(1, &status), 0);
}

TEST_F(HbxTest, EndCommandStopsTheWorker) {
    OSSendMessage(&m_->mParam[2].queue, reinterpret_cast<OSMessage>(static_cast<intptr_t>(ZUTHBX_CMD_DESTROY)),
                  OS_MESSAGE_NOBLOCK);
    m_->step();
    EXPECT_EQ(m_->mParam[2].done, 1);
    EXPECT_EQ(m_->mParam[2].result, 0);
    hh_.port = 2;
    m_->doReset(2, nullptr, nullptr);
    // The command is queued, but the worker of this port has ended and no longer takes anything,
    // so the handheld sees no reset.
    m_->step();
    EXPECT_EQ(hh_.resets, 0);
}

TEST_F(HbxTest, AbortDropsTheCommand) {
    Seen seen;
    hh_.port = 1;
    // Set before the command is given, and doReset leaves it set. The worker then drops the
    // command without a callback, and done stays 0, so waiting for done would not end.
    m_->mParam[1].abort = 1;
    m_->doReset(1, note, &seen);
    m_->step();
    EXPECT_EQ(hh_.resets, 0);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(m_->mParam[1].done, 0);
}

// A callback that asks for the status again and again: a step makes a
// bounded number of calls, the rest waits for the next step.
void again(ZUTHbxParam* p, void* user) {
    static_cast<Seen*>(user)->calls++;
    ZUTHbx::getManager()->doGetStatus(p->port, again, user);
}

TEST_F(HbxTest, StepMakesABoundedNumberOfCalls) {
    hh_.port = 1;
    Seen seen;
    m_->doGetStatus(1, again, &seen);
    // Each status call queues the next from inside its callback, so the queue never runs empty.
    // Without the bound this step would not return.
    m_->step();
    EXPECT_EQ(hh_.statuses, ZUTHBX_STEP_CALLS);
    m_->step();
    EXPECT_EQ(hh_.statuses, 2 * ZUTHBX_STEP_CALLS);
    EXPECT_EQ(seen.calls, 2 * ZUTHBX_STEP_CALLS);
}

TEST_F(HbxTest, PortsOutsideTheFourAreIgnored) {
    // Just below the range, just above it and far outside. The port is an index into mParam, so it
    // has to be checked before anything is stored.
    for (s32 port : {-1, 4, 100}) {
        m_->doReset(port, nullptr, nullptr);
        m_->doRead(port, nullptr, nullptr, nullptr);
        m_->doInitProbe(port, nullptr, nullptr);
        u8 status = 0;
        u32 type = 0;
        EXPECT_EQ(m_->resultReset(port, &status), -1);
        EXPECT_EQ(m_->resultInitProbe(port, &type), -1);
        EXPECT_EQ(m_->resultJoyBoot(port, nullptr), -1);
    }
    m_->step();
    EXPECT_EQ(hh_.resets + hh_.reads + hh_.probes, 0);
}

TEST_F(HbxTest, CreateOnAGivenBlockClearsOnlyTheParams) {
    // Marks a worker's stack, so that a create that wiped the whole block would be noticed at its
    // first or last byte.
    std::memset(m_->mStack[2], 0x5A, ZUTHBX_STACK_SIZE);
    m_->mParam[2].command = 6;
    m_->mParam[2].program_length = 77;
    EXPECT_EQ(ZUTHbx::create(m_), m_);
    EXPECT_EQ(ZUTHbx::getManager(), m_);
    EXPECT_EQ(m_->mStack[2][0], 0x5A);
    EXPECT_EQ(m_->mStack[2][ZUTHBX_STACK_SIZE - 1], 0x5A);
    for (s32 i = 0; i < ZUTHBX_PORTS; i++) {
        // create also gives each param its own index, which callbacks such as again use to find
        // their port.
        EXPECT_EQ(m_->mParam[i].port, i);
        EXPECT_EQ(m_->mParam[i].command, 0);
        EXPECT_EQ(m_->mParam[i].program_length, 0u);
    }
}

}  // namespace
