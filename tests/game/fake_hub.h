// A frame hub without a window for the frame-loop tests: the hub's services
// are replaced by recorders, time is simulated and the frame limiter is off,
// so frames run at once. Quitting is requested by frame number.
#pragma once
#include "pc_main.h"
#include "pc_vi_internal.h"
#include "sdk/vi.h"

#include <functional>

struct FakeHub {
    static inline int polls = 0;
    static inline int swaps = 0;
    static inline int quit_at_poll = -1;  // poll number that reports a quit
    static inline std::function<void()> on_poll;
    static inline u64 now_ticks = 1;

    static s32 poll() {
        polls++;
        if (on_poll) on_poll();
        return polls == quit_at_poll ? 0 : 1;
    }
    static void nothing() {}
    static s32 script_frame(u32) { return 1; }
    static s32 zero() { return 0; }
    static void swap() { swaps++; }
    static u64 now() { return now_ticks += 1000; }
    static u64 freq() { return 1000000; }
    static void sleep_ms(u32) {}

    FakeHub() {
        polls = 0;
        swaps = 0;
        quit_at_poll = -1;
        on_poll = nullptr;
        static const PCViHooks hooks = {poll,    nothing,      nothing, nothing, nothing, nothing,
                                        nothing, script_frame, zero,    swap,    zero};
        static const PCViClock clock = {now, freq, sleep_ms};
        pc_vi_reset();
        pc_vi_set_hooks(&hooks);
        pc_vi_set_clock(&clock);
        saved_limit_ = g_pc_no_framelimit;
        g_pc_no_framelimit = 1;
        g_pc_running = 1;
        g_pc_vi_skip = 0;
    }
    ~FakeHub() {
        on_poll = nullptr;
        pc_vi_set_hooks(nullptr);
        pc_vi_set_clock(nullptr);
        pc_vi_reset();
        g_pc_no_framelimit = saved_limit_;
        g_pc_running = 1;
    }

private:
    s32 saved_limit_ = 0;
};
