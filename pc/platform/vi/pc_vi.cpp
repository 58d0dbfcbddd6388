// The video interface as the per-frame hub of the program: once per frame it
// pumps the window's events, runs the port's per-frame services and menus,
// presents, and paces the program to 60 frames a second from the host's
// performance counter, skipping the draw of a late frame now and then (never
// more than two in a row, and not at all while skipping does not pay).
#include "sdk/vi.h"
#include "pc_minimap_hooks.h"

#include "pc_audio.h"
#include "pc_gfx.h"
#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_vi_internal.h"

#include <SDL.h>

#include <cstdio>

s32 g_pc_vi_skip = 0;
s32 g_pc_frame_copies = 0;
u32 pc_frame_counter = 0;

static VIRetraceCallback vi_pre_callback = nullptr;
static VIRetraceCallback vi_post_callback = nullptr;

static PCViPacing vi;

// ---------------------------------------------------------------- seams

static u64 host_now(void) { return SDL_GetPerformanceCounter(); }
static u64 host_freq(void) { return SDL_GetPerformanceFrequency(); }
static void host_sleep(u32 ms) { SDL_Delay(ms); }

static const PCViClock kHostClock = {host_now, host_freq, host_sleep};
static PCViClock vi_clock = kHostClock;

static s32 input_script_frame_default(u32 frame) { return pc_input_script_frame(frame); }

static const PCViHooks kRealHooks = {
    pc_platform_poll_events, pc_audio_frame,           pc_update_frame,         pc_texture_pack_frame,
    pc_minimap_draw,         pc_touch_draw,            pc_gui_frame,            input_script_frame_default,
    pc_input_script_draws_next, pc_platform_swap_buffers, pc_audio_get_buffer_fill,
};
static PCViHooks vi_hooks = kRealHooks;

void pc_vi_set_clock(const PCViClock* clock) { vi_clock = clock ? *clock : kHostClock; }
void pc_vi_set_hooks(const PCViHooks* hooks) { vi_hooks = hooks ? *hooks : kRealHooks; }

const PCViPacing* pc_vi_pacing(void) { return &vi; }

void pc_vi_reset(void) {
    vi = PCViPacing{};
    g_pc_vi_skip = 0;
    g_pc_frame_copies = 0;
    pc_frame_counter = 0;
}

static u64 vi_now(void) { return vi_clock.now(); }

static u64 vi_freq(void) {
    if (!vi.perf_freq) vi.perf_freq = vi_clock.freq();
    return vi.perf_freq;
}

static f64 ticks_ms(u64 ticks) { return static_cast<f64>(ticks) * 1000.0 / static_cast<f64>(vi_freq()); }

// ---------------------------------------------------------------- pacing

void vi_wait_until(u64 target) {
    const u64 freq = vi_freq();
    for (;;) {
        const u64 now = vi_now();
        if (now >= target) return;
        // Sleep in 1 ms steps until the deadline is within a millisecond,
        // then spin only that last stretch to hit it closely.
        const u64 remaining_us = static_cast<u64>((static_cast<unsigned __int128>(target - now) * 1000000u) / freq);
        if (remaining_us > 1000) vi_clock.sleep_ms(1);
    }
}

void vi_sim_refresh_wait(void) {
    if (g_pc_sim_refresh <= 0) return;
    const u64 freq = vi_freq();
    const u64 hz = static_cast<u64>(g_pc_sim_refresh);
    const u64 now = vi_now();
    if (!vi.sim_origin) vi.sim_origin = now;
    const unsigned __int128 elapsed = now - vi.sim_origin;
    const u64 retraces = static_cast<u64>(elapsed * hz / freq) + 1;
    const u64 target = vi.sim_origin + static_cast<u64>(static_cast<unsigned __int128>(retraces) * freq / hz);
    vi_wait_until(target);
}

void vi_pace(u64 prev_end, s32 shown) {
    const u64 freq = vi_freq();
    const u64 period = freq / 60;
    const u64 now = vi_now();

    if (vi.skip_hold) vi.skip_hold--;

    if (!shown && prev_end) {
        const u64 cost = now - prev_end;
        vi.skip_cost += cost;
        vi.stats_skip_time += cost;
        vi.skip_samples++;
        if (vi.skip_samples >= 8) {
            // Skipped frames that still cost most of a period gain nothing:
            // the work, not the drawing, is slow. Stop skipping for a while.
            if (vi.skip_cost * 4 >= period * 3 * vi.skip_samples) {
                vi.skip_hold = 300;
                vi.stats_holds++;
            }
            vi.skip_cost = 0;
            vi.skip_samples = 0;
        }
    }

    if (g_pc_no_framelimit) {
        vi.sched_base = 0;
        g_pc_vi_skip = 0;
        return;
    }

    if (!vi.sched_base) {
        vi.sched_base = now;
        vi.sched_frame = 0;
    }
    vi.sched_frame++;
    const u64 deadline = vi.sched_base + static_cast<u64>(static_cast<unsigned __int128>(vi.sched_frame) * freq / 60);

    u64 late = 0;
    if (now < deadline) {
        vi_wait_until(deadline);
    } else {
        late = now - deadline;
        if (late > 6 * period) {
            // A long stall: start over instead of rushing to catch up.
            vi.sched_base = now;
            vi.sched_frame = 0;
            vi.stats_resets++;
            late = 0;
        } else if (late < period) {
            // A steady small lateness is absorbed slowly into the schedule.
            const u64 step = late < period / 256 ? late : period / 256;
            vi.sched_base += step;
            late -= step;
        }
    }

    g_pc_vi_skip = (late >= period && vi.skip_run <= 1 && !vi.skip_hold && !vi_hooks.input_script_draws_next()) ? 1 : 0;
}

// What the renderer drew over the frames it presented since the last
// report, a frame's worth of each.
static void vi_drawn_report(void) {
    static PCGfxFrameStats last{};
    PCGfxFrameStats now{};
    pc_gfx_frame_stats(&now);
    // A window opened anew starts its figures from zero.
    if (now.frames < last.frames) last = PCGfxFrameStats{};
    const u64 frames = now.frames - last.frames;
    if (frames > 0) {
        const f64 n = static_cast<f64>(frames);
        printf("[VI] drawn frames: %llu; a frame: %.1f draws, %.1f with changed state, %.0f pixels cleared",
               static_cast<unsigned long long>(frames), static_cast<f64>(now.draws - last.draws) / n,
               static_cast<f64>(now.state_changes - last.state_changes) / n,
               (now.cleared_pixels - last.cleared_pixels) / n);
        if (pc_gfx_counting_pixels()) printf(", %.0f covered by draws", (now.shaded_pixels - last.shaded_pixels) / n);
        printf("\n");
    }
    last = now;
}

static void vi_stats(u64 now, s32 shown) {
    const u64 freq = vi_freq();
    // The first call only opens the period: each period counts the frames
    // that end inside it, as later periods do after a report.
    if (!vi.stats_start) {
        vi.stats_start = now;
        return;
    }
    vi.stats_frames++;
    if (shown) vi.stats_shown++;

    const f64 secs = static_cast<f64>(now - vi.stats_start) / static_cast<f64>(freq);
    const f64 report_after = g_pc_verbose ? 5.0 : 60.0;
    if (secs < report_after) return;

    const u32 not_shown = vi.stats_frames - vi.stats_shown;
    if (g_pc_verbose || not_shown) {
        const f64 each_ms = not_shown ? ticks_ms(vi.stats_skip_time) / not_shown : 0.0;
        printf("[VI] %.0f s: %u game frames (%.0f%% of full speed), %u shown (%.1f a second); "
               "%u not shown (%.1f ms each), %u schedule resets, %u holds\n",
               secs, vi.stats_frames, vi.stats_frames * 100.0 / (60.0 * secs), vi.stats_shown, vi.stats_shown / secs,
               not_shown, each_ms, vi.stats_resets, vi.stats_holds);
    }
    if (g_pc_verbose) vi_drawn_report();
    vi.stats_start = now;
    vi.stats_frames = 0;
    vi.stats_shown = 0;
    vi.stats_resets = 0;
    vi.stats_holds = 0;
    vi.stats_skip_time = 0;
}

static void vi_fps_title(u64 now, s32 shown) {
    if (!vi.fps_start) vi.fps_start = now;
    vi.fps_calls++;
    if (shown) vi.fps_shown++;
    if (vi.fps_calls < 60) return;
    const f64 secs = static_cast<f64>(now - vi.fps_start) / static_cast<f64>(vi_freq());
    if (g_pc_window && secs > 0.0) {
        char title[64];
        snprintf(title, sizeof title, "Pellavine Ivra - %.1f FPS", vi.fps_shown / secs);
        SDL_SetWindowTitle(g_pc_window, title);
    }
    vi.fps_start = now;
    vi.fps_calls = 0;
    vi.fps_shown = 0;
}

// ---------------------------------------------------------------- hub

void VIWaitForRetrace(void) {
    const s32 show = g_pc_vi_skip ? 0 : 1;
    // A frame the input script's fast mode left undrawn has nothing new to
    // present; it still counts as shown for the pacing.
    const bool drawn = !g_pc_skip_draw;
    vi_freq();

    if (!vi_hooks.poll_events()) {
        g_pc_running = 0;
        return;
    }

    vi_hooks.audio_frame();
    vi_hooks.update_frame();
    vi_hooks.texture_pack_frame();
    vi_hooks.minimap_draw();
    vi_hooks.touch_draw();
    vi_hooks.gui_frame();
    if (!vi_hooks.input_script_frame(pc_frame_counter)) g_pc_running = 0;

    const u64 swap_start = vi_now();
    if (show) {
        if (drawn) vi_hooks.swap_buffers();
        vi_sim_refresh_wait();
        vi.skip_run = 0;
    } else {
        vi.skip_run++;
    }
    const u64 pace_start = vi_now();
    vi_pace(vi.frame_start_time, show);
    const u64 pace_end = vi_now();

    g_pc_frame_copies = 0;

    // The whole frame, from the end of the previous call: its work, this
    // call's services, the present and the pacing.
    const f64 total = vi.frame_start_time ? ticks_ms(pace_end - vi.frame_start_time) : 0.0;
    if (total > 20.0 && g_pc_verbose) {
        const f64 swap_ms = ticks_ms(pace_start - swap_start);
        const f64 pace_ms = ticks_ms(pace_end - pace_start);
        printf("[STUTTER] frame %u: total=%.1fms work=%.1fms swap=%.1fms pace=%.1fms audio_fill=%d%s\n",
               pc_frame_counter, total, total - swap_ms - pace_ms, swap_ms, pace_ms, vi_hooks.audio_buffer_fill(),
               show ? "" : " (not shown)");
    }

    const u64 end = vi_now();
    vi_fps_title(end, show);
    vi.frame_start_time = end;
    vi_stats(end, show);
    vi.retrace_count++;
    pc_frame_counter++;
}

void pc_vi_frame_needs_draw(void) {
    g_pc_frame_copies = 1;
    if (g_pc_vi_skip && g_pc_verbose) printf("[VI] frame %u: shown after all (it copies the screen)\n", pc_frame_counter);
    g_pc_vi_skip = 0;
}

u32 VIGetRetraceCount(void) { return vi.retrace_count; }

// The callbacks are kept for the caller but never called: the hub itself is
// the retrace.
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback cb) {
    VIRetraceCallback old = vi_pre_callback;
    vi_pre_callback = cb;
    return old;
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback cb) {
    VIRetraceCallback old = vi_post_callback;
    vi_post_callback = cb;
    return old;
}

void VIInit(void) {}
void VIConfigure(const void*) {}
void VISetNextFrameBuffer(void*) {}
void VIFlush(void) {}
void VISetBlack(BOOL) {}
u32 VIGetDTVStatus(void) { return 0; }
