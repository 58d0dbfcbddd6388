// Program entry: command line, diagnostic output, start-up order, the fatal
// path and restarts by re-executing the program.
#include "pc_main.h"
#include "pc_audio.h"
#include "pc_input_script.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The command line ends up in these globals, and the log, fatal and exit helpers below serve the
// rest of the program. pc_main runs pc_parse_args first: a result of 0 or more is an exit status
// to return at once, while -1 means no option asked to stop. Most options only store a value, but
// the input script and the audio dump are opened during parsing, so a failure there ends the start
// with status 1.
s32 g_pc_running = 1;
s32 g_pc_verbose = 0;
s32 g_pc_restart = 0;
s32 g_pc_no_framelimit = 0;
s32 g_pc_sim_refresh = 0;
// Stays -1 unless --renderer is given, so 0 remains a real choice.
s32 g_pc_renderer_override = -1;
s32 g_pc_deterministic = 0;
s32 g_pc_deterministic_days = 0;
s32 g_pc_autosave_test = 0;
// Hour, minute and second are overridden separately, with -1 for a part not given: "--time 5" sets
// the hour alone.
s32 g_pc_time_override = -1;
s32 g_pc_min_override = -1;
s32 g_pc_sec_override = -1;
s32 g_pc_model_viewer = 0;
s32 g_pc_model_viewer_start = 0;

u8* pc_image_base = nullptr;
u8* pc_image_end = nullptr;

static const char* const s_help[] = {
    "Usage: PellavineIvra [options]",
    "  --verbose, -v       Enable diagnostic output",
    "  --no-framelimit     Disable frame limiter",
    "  --sim-refresh HZ    Show frames as a VSync display of HZ Hz would (frame pacing tests)",
    "  --renderer API      opengl, vulkan or d3d12 for this run (settings.ini: renderer)",
    "  --input-script F    Replay frame-indexed input from F (see pc_input_script)",
    "  --script-fast       With --input-script: draw only the frames it screenshots",
    "  --deterministic     Start the clock at a fixed date and advance it by frames,",
    "                      so a new game's town is the same every run",
    "  --days N            With --deterministic: start N days later (6 is a Saturday)",
    "  --autosave          With --deterministic: autosave as without it (tests)",
    "  --audio-dump F      Also write the sound to the WAV file F (32 kHz stereo)",
    "  --model-viewer [N]  Launch model viewer (optional start index)",
    "  --time H[:M[:S]]    Override in-game time (e.g. 5, 17:30, 5:55:00)",
    "  --help, -h          Show this help message",
};

// Silent until --verbose has been parsed, so anything logged for an earlier argument is lost. No
// line end is added.
void pc_log(const char* fmt, ...) {
    if (!g_pc_verbose) return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stdout, fmt, ap);
    va_end(ap);
}

void pc_exit(int status) {
    fflush(stdout);
    fflush(stderr);
    exit(status);
}

// Does not return. The message is formatted once because both stderr and the box need it, and is
// cut at 1023 bytes. It goes to stderr first, since the box holds the program until it is
// dismissed.
void pc_fatal(const char* fmt, ...) {
    char msg[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    fprintf(stderr, "FATAL: %s\n", msg);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pellavine", msg, nullptr);
    pc_exit(1);
}

// Text without leading digits gives 0, and anything after the digits is ignored: "12ab" gives 12.
static int parse_decimal(const char* s) { return static_cast<int>(strtol(s, nullptr, 10)); }

// Unknown arguments are skipped without a word, as is an option whose value is missing at the end
// of the line. When an option is repeated, the later value wins.
int pc_parse_args(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        const bool has_value = i + 1 < argc;
        if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            for (const char* line : s_help) puts(line);
            return 0;
        } else if (strcmp(a, "--no-framelimit") == 0) {
            g_pc_no_framelimit = 1;
        } else if (strcmp(a, "--renderer") == 0) {
            if (!has_value) continue;
            // Stepping i here consumes the value, so the loop does not read it as an option of its
            // own.
            const char* api = argv[++i];
            if (strcmp(api, "vulkan") == 0 || strcmp(api, "vk") == 0) g_pc_renderer_override = 1;
            else if (strcmp(api, "d3d12") == 0 || strcmp(api, "dx12") == 0) g_pc_renderer_override = 2;
            else g_pc_renderer_override = 0;
        } else if (strcmp(a, "--sim-refresh") == 0) {
            if (!has_value) continue;
            g_pc_sim_refresh = parse_decimal(argv[++i]);
        } else if (strcmp(a, "--input-script") == 0) {
            if (!has_value) continue;
            if (!pc_input_script_load(argv[++i])) return 1;
        } else if (strcmp(a, "--deterministic") == 0) {
            g_pc_deterministic = 1;
        } else if (strcmp(a, "--autosave") == 0) {
            g_pc_autosave_test = 1;
        } else if (strcmp(a, "--days") == 0) {
            if (!has_value) continue;
            g_pc_deterministic_days = parse_decimal(argv[++i]);
        } else if (strcmp(a, "--audio-dump") == 0) {
            if (!has_value) continue;
            if (!pc_audio_dump_open(argv[++i])) return 1;
        } else if (strcmp(a, "--script-fast") == 0) {
            pc_input_script_set_fast(1);
        } else if (strcmp(a, "--verbose") == 0 || strcmp(a, "-v") == 0) {
            g_pc_verbose = 1;
        } else if (strcmp(a, "--model-viewer") == 0) {
            g_pc_model_viewer = 1;
            // The start index is optional: "--model-viewer 12" takes 12, while in "--model-viewer
            // --verbose" the dash leaves the next argument for the loop to handle.
            if (has_value && argv[i + 1][0] != '-') g_pc_model_viewer_start = parse_decimal(argv[++i]);
        } else if (strcmp(a, "--time") == 0) {
            if (!has_value) continue;
            int h = -1, m = -1, s = -1;
            // n counts the parts read, and each is checked alone: "25:30" gives n = 2, drops the
            // hour as out of range and still sets the minute to 30.
            int n = sscanf(argv[++i], "%d:%d:%d", &h, &m, &s);
            if (n >= 1 && h >= 0 && h <= 23) g_pc_time_override = h;
            if (n >= 2 && m >= 0 && m <= 59) g_pc_min_override = m;
            if (n >= 3 && s >= 0 && s <= 59) g_pc_sec_override = s;
        }
    }
    return -1;
}

int pc_main(int argc, char** argv) {
    int rc = pc_parse_args(argc, argv);
    if (rc >= 0) return rc;
    return 0;
}
