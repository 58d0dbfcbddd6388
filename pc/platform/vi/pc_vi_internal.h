// Seams of the frame hub: the time source and the per-frame services it
// calls, so that pacing can be driven with injected time and without a
// window. The program never sets them; they default to the host's
// performance counter, SDL_Delay and the real services.
#pragma once
#include "pc_types.h"

struct PCViClock {
    u64 (*now)(void);
    u64 (*freq)(void);
    void (*sleep_ms)(u32 milliseconds);
};

struct PCViHooks {
    s32 (*poll_events)(void);  // 0 after a quit
    void (*audio_frame)(void);
    void (*update_frame)(void);
    void (*texture_pack_frame)(void);
    void (*minimap_draw)(void);
    void (*touch_draw)(void);
    void (*gui_frame)(void);
    s32 (*input_script_frame)(u32 frame);  // 0 once the script has ended
    s32 (*input_script_draws_next)(void);
    void (*swap_buffers)(void);
    s32 (*audio_buffer_fill)(void);
};

// Null restores the defaults.
void pc_vi_set_clock(const PCViClock* clock);
void pc_vi_set_hooks(const PCViHooks* hooks);

// Pacing state, exposed for the tests.
struct PCViPacing {
    u64 perf_freq;
    u64 frame_start_time;
    u64 sched_base;  // 0 while no schedule runs
    u64 sched_frame;
    u32 skip_run;
    u32 skip_hold;
    u64 skip_cost;
    u32 skip_samples;
    u64 sim_origin;  // 0 before the first simulated retrace
    u32 retrace_count;
    // Statistics of the current reporting period.
    u64 stats_start;
    u32 stats_frames;
    u32 stats_shown;
    u32 stats_resets;
    u32 stats_holds;
    u64 stats_skip_time;
    // FPS shown in the window title.
    u64 fps_start;
    u32 fps_shown;
    u32 fps_calls;
};

const PCViPacing* pc_vi_pacing(void);
// Everything of the hub back to its state before the first call.
void pc_vi_reset(void);

// Pacing at the end of a frame whose previous hub call ended at prev_end.
void vi_pace(u64 prev_end, s32 shown);
// Waits until the counter reaches target.
void vi_wait_until(u64 target);
// Waits for the next retrace of a display refreshing g_pc_sim_refresh times a second.
void vi_sim_refresh_wait(void);
