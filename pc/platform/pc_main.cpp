// Program entry: command line, diagnostic output, start-up order, the fatal
// path and restarts by re-executing the program.
#include "pc_data_objects.h"
#include "pc_main.h"
#include "sdk/card.h"
#include "pc_audio.h"
#include "pc_disc.h"
#include "pc_frame_file.h"
#include "pc_file_picker.h"
#include "pc_input_script.h"
#include "pc_keybindings.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_rel_overlay.h"
#include "pc_sd_virtual.h"
#include "pc_settings.h"
#include "pc_boot_game_hooks.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <strings.h>
#include <cstdarg>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

s32 g_pc_running = 1;
s32 g_pc_verbose = 0;
s32 g_pc_restart = 0;
s32 g_pc_no_framelimit = 0;
s32 g_pc_sim_refresh = 0;
s32 g_pc_renderer_override = -1;
s32 g_pc_deterministic = 0;
s32 g_pc_deterministic_days = 0;
s32 g_pc_autosave_test = 0;
s32 g_pc_time_override = -1;
s32 g_pc_min_override = -1;
s32 g_pc_sec_override = -1;
s32 g_pc_model_viewer = 0;
s32 g_pc_model_viewer_start = 0;
s32 g_pc_model_viewer_no_cull = 0;

u8* pc_image_base = nullptr;
u8* pc_image_end = nullptr;
u8* pc_exe_image_base = nullptr;
u8* pc_exe_image_end = nullptr;

bool pc_in_image(const void* p) {
    const u8* a = static_cast<const u8*>(p);
    if (pc_image_base != nullptr && a >= pc_image_base && a < pc_image_end) return true;
    return pc_exe_image_base != nullptr && a >= pc_exe_image_base && a < pc_exe_image_end;
}

static const char* const s_help[] = {
    "Usage: PellavineIvra [options]",
    "  --verbose, -v       Enable diagnostic output",
    "  --no-framelimit     Disable frame limiter",
    "  --sim-refresh HZ    Show frames as a VSync display of HZ Hz would (frame pacing tests)",
    "  --renderer API      opengl, vulkan or d3d12 (or 0, 1, 2 as settings.ini stores) for this run",
    "  --input-script F    Replay frame-indexed input from F (format: README.md, \"Input scripts\")",
    "  --script-fast       With --input-script: draw only the frames it screenshots",
    "  --deterministic     Start the clock at a fixed date and advance it by frames,",
    "                      so a new game's town is the same every run",
    "  --days N            With --deterministic: start N days later (6 is a Saturday)",
    "  --autosave          With --deterministic: autosave as without it (tests)",
    "  --audio-dump F      Also write the sound to the WAV file F (32 kHz stereo)",
    "  --time H[:M[:S]]    Override in-game time (e.g. 5, 17:30, 5:55:00)",
    "  --help, -h          Show this help message",
};

void pc_log(const char* fmt, ...) {
    if (!g_pc_verbose) return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stdout, fmt, ap);
    va_end(ap);
}

void pc_warn(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    fflush(stderr);
}

// Set when --input-script is given, even for a script with no events.
static bool s_script_given = false;

bool pc_error_box_wanted(bool script_given, const char* video_driver, s32 displays, const char* first_display) {
    if (script_given || !video_driver || displays <= 0) return false;
    if (strcmp(video_driver, "dummy") == 0 || strcmp(video_driver, "offscreen") == 0) return false;
    return !(strcmp(video_driver, "x11") == 0 && first_display && strcmp(first_display, "screen") == 0);
}

void pc_show_error_box(const char* message, SDL_Window* parent) {
    if (s_script_given) return;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && (!pc_display_answers() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)) return;
    if (!pc_error_box_wanted(s_script_given, SDL_GetCurrentVideoDriver(), SDL_GetNumVideoDisplays(),
                             SDL_GetDisplayName(0)))
        return;
    // SDL turns Ctrl+C and SIGTERM into a quit event that a message box
    // never reads: while one is shown they end the program as usual.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pellavine", message, parent);
}

FILE* pc_fopen_regular(const char* path, const char* mode) {
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode[0] == 'r') flags |= O_RDONLY;
    else if (mode[0] == 'w') flags |= O_WRONLY | O_CREAT;
    else if (mode[0] == 'a') flags |= O_WRONLY | O_CREAT | O_APPEND;
    else {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = open(path, flags, 0644);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // Regular: blocking reads and writes from here, and "w" empties it.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (mode[0] == 'w' && ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, mode);
    if (!f) close(fd);
    return f;
}

s32 g_pc_folder_read_only = 0;

s32 pc_check_folder_writable(const char* dir) {
    char probe[4200];
    if (snprintf(probe, sizeof probe, "%s/.pellavine_write_test_%d", dir, static_cast<int>(getpid())) >=
        static_cast<int>(sizeof probe))
        return 1;  // not a folder name this check can use
    const int fd = open(probe, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        unlink(probe);
        g_pc_folder_read_only = 0;
        return 1;
    }
    const int error = errno;
    pc_warn("[PC] The folder %s cannot be written (%s): settings, saves and screenshots will not be kept\n", dir,
            strerror(error));
    g_pc_folder_read_only = 1;
    return 0;
}

void pc_exit(int status) {
    fflush(stdout);
    fflush(stderr);
    exit(status);
}

void pc_fatal(const char* fmt, ...) {
    char msg[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    fprintf(pc_user_stderr(), "FATAL: %s\n", msg);
    fflush(pc_user_stderr());
    pc_show_error_box(msg, nullptr);
    pc_exit(1);
}

// A whole decimal number in [lo, hi]; false for anything else.
static bool parse_int(const char* text, long lo, long hi, int* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// The renderer by the names the help gives or by the number settings.ini
// stores; -1 when it is neither.
static int parse_renderer(const char* api) {
    if (strcasecmp(api, "opengl") == 0 || strcasecmp(api, "gl") == 0 || strcmp(api, "0") == 0) return 0;
    if (strcasecmp(api, "vulkan") == 0 || strcasecmp(api, "vk") == 0 || strcmp(api, "1") == 0) return 1;
    if (strcasecmp(api, "d3d12") == 0 || strcasecmp(api, "dx12") == 0 || strcmp(api, "2") == 0) return 2;
    return -1;
}

// H, H:M or H:M:S with every field a number in range; -1 for a field not given.
static bool parse_time(const char* text, int* h, int* m, int* s) {
    *h = *m = *s = -1;
    int* fields[3] = {h, m, s};
    const int limits[3] = {23, 59, 59};
    const char* p = text;
    for (int f = 0; f < 3; f++) {
        char part[8];
        size_t n = 0;
        while (p[n] && p[n] != ':') n++;
        if (n == 0 || n >= sizeof part) return false;
        memcpy(part, p, n);
        part[n] = '\0';
        if (!parse_int(part, 0, limits[f], fields[f])) return false;
        p += n;
        if (*p == '\0') return true;
        p++;  // the colon
    }
    return false;  // a fourth field
}

static int refuse(const char* fmt, const char* a, const char* b = "") {
    fputs("PellavineIvra: ", stderr);
    fprintf(stderr, fmt, a, b);
    fputs(" (see --help)\n", stderr);
    return 2;
}

int pc_parse_args(int argc, char** argv) {
    // --help wins over everything, wherever it stands.
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            for (const char* line : s_help) puts(line);
            return 0;
        }
    }
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // Options that take a value get it here; a missing one is refused.
        auto value = [&](const char** out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (strcmp(a, "--no-framelimit") == 0) {
            g_pc_no_framelimit = 1;
        } else if (strcmp(a, "--renderer") == 0) {
            if (!value(&v)) return refuse("option %s needs a value%s", a);
            const int r = parse_renderer(v);
            if (r < 0) return refuse("bad value '%s' for --renderer: opengl, vulkan or d3d12 (or 0, 1, 2)%s", v);
            g_pc_renderer_override = r;
        } else if (strcmp(a, "--sim-refresh") == 0) {
            if (!value(&v)) return refuse("option %s needs a value%s", a);
            if (!parse_int(v, 0, 1000, &g_pc_sim_refresh))
                return refuse("bad value '%s' for --sim-refresh: a rate in Hz from 0 to 1000%s", v);
        } else if (strcmp(a, "--input-script") == 0) {
            if (!value(&v)) return refuse("option %s needs a value%s", a);
            if (!pc_input_script_load(v)) return 1;
            s_script_given = true;
        } else if (strcmp(a, "--deterministic") == 0) {
            g_pc_deterministic = 1;
        } else if (strcmp(a, "--autosave") == 0) {
            g_pc_autosave_test = 1;
        } else if (strcmp(a, "--days") == 0) {
            if (!value(&v)) return refuse("option %s needs a value%s", a);
            if (!parse_int(v, 0, 36500, &g_pc_deterministic_days))
                return refuse("bad value '%s' for --days: a number of days from 0 to 36500%s", v);
        } else if (strcmp(a, "--audio-dump") == 0) {
            if (!value(&v)) return refuse("option %s needs a value%s", a);
            if (!pc_audio_dump_open(v)) return 1;
        } else if (strcmp(a, "--script-fast") == 0) {
            pc_input_script_set_fast(1);
        } else if (strcmp(a, "--verbose") == 0 || strcmp(a, "-v") == 0) {
            g_pc_verbose = 1;
        } else if (strcmp(a, "--model-viewer") == 0) {
            // Kept so that existing launch lines still start; there is no
            // model viewer to launch.
            g_pc_model_viewer = 1;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                if (!parse_int(argv[i + 1], 0, INT_MAX, &g_pc_model_viewer_start))
                    return refuse("bad value '%s' for --model-viewer%s", argv[i + 1]);
                i++;
            }
            fputs("PellavineIvra: there is no model viewer; --model-viewer is ignored\n", stderr);
        } else if (strcmp(a, "--time") == 0) {
            if (!value(&v)) return refuse("option %s needs a value%s", a);
            int h, m, sec;
            if (!parse_time(v, &h, &m, &sec))
                return refuse("bad value '%s' for --time: H, H:M or H:M:S (hour 0-23, minute and second 0-59)%s", v);
            g_pc_time_override = h;
            g_pc_min_override = m;
            g_pc_sec_override = sec;
        } else {
            return refuse("unknown option '%s'%s", a);
        }
    }
    return -1;
}

// The argument vector to restart with, and the absolute path of this program
// as found at start-up (empty when it could not be found).
static char** s_restart_argv = nullptr;
static char s_exe_path[PATH_MAX];

void pc_request_restart(void) {
    g_pc_restart = 1;
    g_pc_running = 0;
}

// The folder part of an absolute path, without the final "/".
static bool folder_of(const char* path, char* out, size_t size) {
    const char* slash = strrchr(path, '/');
    if (!slash) return false;
    size_t n = static_cast<size_t>(slash - path);
    if (n == 0) n = 1;  // the root folder
    if (n >= size) return false;
    memcpy(out, path, n);
    out[n] = '\0';
    return true;
}

// The updater's staged program may only be started when it is a file in this
// program's own folder, named by an absolute path: anything else is not the
// program that the user installed.
static bool staged_path_is_ours(const char* staged) {
    if (!staged || staged[0] != '/' || !s_exe_path[0]) return false;
    char real[PATH_MAX];
    if (!realpath(staged, real)) return false;
    struct stat st;
    if (stat(real, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char staged_dir[PATH_MAX], exe_dir[PATH_MAX];
    if (!folder_of(real, staged_dir, sizeof staged_dir) || !folder_of(s_exe_path, exe_dir, sizeof exe_dir))
        return false;
    return strcmp(staged_dir, exe_dir) == 0;
}

void pc_restart_process(void) {
    if (!g_pc_restart) return;
    fflush(stdout);
    fflush(stderr);
    char* fallback_argv[] = {const_cast<char*>("PellavineIvra"), nullptr};
    char** argv = s_restart_argv ? s_restart_argv : fallback_argv;
    // Never a search of PATH: the restart must start this very program (or
    // its staged update), not whatever a PATH entry or the working folder
    // holds under the same name.
    const char* staged = pc_update_restart_path();
    if (staged_path_is_ours(staged)) execv(staged, argv);
    execv("/proc/self/exe", argv);
    if (s_exe_path[0]) execv(s_exe_path, argv);
    fputs("[PC] restart failed\n", stderr);
}

// Finds the absolute path of the running program: the link the kernel keeps,
// else argv[0] when it names a path (relative ones against the folder the
// program started in). A bare name came from a PATH search and is not used.
static void find_exe_path(const char* argv0) {
    s_exe_path[0] = '\0';
    if (realpath("/proc/self/exe", s_exe_path)) return;
    s_exe_path[0] = '\0';
    if (!argv0 || !strchr(argv0, '/')) return;
    if (!realpath(argv0, s_exe_path)) s_exe_path[0] = '\0';
}

struct ImageSearch {
    uintptr_t addr;
    uintptr_t end;
    bool found;
};

static int find_image_end(struct dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ImageSearch*>(data);
    bool holds = false;
    uintptr_t end = 0;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
        uintptr_t hi = lo + ph.p_memsz;
        if (search->addr >= lo && search->addr < hi) holds = true;
        if (hi > end) end = hi;
    }
    if (!holds) return 0;
    search->end = end;
    search->found = true;
    return 1;
}

struct ExeSearch {
    uintptr_t base;
    uintptr_t end;
};

// The executable is the first image the loader lists.
static int find_exe_extent(struct dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ExeSearch*>(data);
    uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        uintptr_t seg = info->dlpi_addr + ph.p_vaddr;
        if (seg < lo) lo = seg;
        if (seg + ph.p_memsz > hi) hi = seg + ph.p_memsz;
    }
    if (lo < hi) {
        search->base = lo;
        search->end = hi;
    }
    return 1;
}

// Records the bounds of the program's own image (code and static data), and
// the executable's apart when the port's code lies in a shared library.
static void find_image_extent(void) {
    Dl_info info;
    void* probe = reinterpret_cast<void*>(&pc_main);
    if (!dladdr(probe, &info) || !info.dli_fbase) return;
    ImageSearch search{reinterpret_cast<uintptr_t>(probe), 0, false};
    dl_iterate_phdr(find_image_end, &search);
    if (!search.found) return;
    pc_image_base = static_cast<u8*>(info.dli_fbase);
    pc_image_end = reinterpret_cast<u8*>(search.end);
    ExeSearch exe{0, 0};
    dl_iterate_phdr(find_exe_extent, &exe);
    u8* const exe_base = reinterpret_cast<u8*>(exe.base);
    if (exe.end > exe.base && !(exe_base >= pc_image_base && exe_base < pc_image_end)) {
        pc_exe_image_base = exe_base;
        pc_exe_image_end = reinterpret_cast<u8*>(exe.end);
    }
}

// Messages the user must see go to standard error, which is never silenced.
FILE* pc_user_stderr(void) { return stderr; }

static void set_up_output(void) {
    if (g_pc_verbose) {
        setvbuf(stdout, nullptr, _IONBF, 0);
        setvbuf(stderr, nullptr, _IONBF, 0);
        return;
    }
    // Without --verbose the chatter on standard output is not seen; warnings
    // and errors still reach standard error.
    FILE* out = freopen("/dev/null", "w", stdout);
    (void)out;
    setvbuf(stderr, nullptr, _IONBF, 0);
}

int pc_main(int argc, char** argv) {
    // Every data object registers itself before the program starts, so the
    // registry is whole here (a check of what the disc can fill reads it).
    if (const char* list = getenv("PC_DATA_OBJECTS_FILE")) {
        if (!pc_data_object_write_list(list, &pc_rel_overlay_anchor)) fprintf(stderr, "[PC] cannot write the data objects to %s\n", list);
    }
    int rc = pc_parse_args(argc, argv);
    if (rc >= 0) return rc;

    set_up_output();
    // A watcher of this run (the test harness) names the file it reads the
    // game frames' count from.
    const char* frame_file = getenv("PC_FRAME_FILE");
    if (!pc_frame_file_open(frame_file)) fprintf(stderr, "[PC] cannot write the frame count to %s\n", frame_file);
    find_image_extent();
    find_exe_path(argc > 0 ? argv[0] : nullptr);
    s_restart_argv = argv;
    atexit(pc_restart_process);
    SDL_SetMainReady();

    char cwd[4096];
    pc_check_folder_writable(getcwd(cwd, sizeof cwd) ? cwd : ".");
    pc_settings_load();
    pc_keybindings_load();
    pc_platform_init();
    if (g_pc_settings.sd_card_image[0]) pc_sd_virtual_attach(g_pc_settings.sd_card_image);
    pc_portrait_apply();
    pc_update_init();

    while (!pc_disc_init()) {
        char cwd[512];
        if (!getcwd(cwd, sizeof cwd)) strcpy(cwd, ".");
        if (!pc_rom_dir_ask(cwd)) {
            pc_platform_shutdown();
            return 1;
        }
    }

    pc_card_report_strays();
    pc_ko_init();
    pc_rel_overlay_apply();
    pc_update_auto_check();
    pc_boot_game_prepare();
    // The game's frames never wait for a save's disk writes.
    pc_card_set_background_commit(1);
    pc_boot_game_main(argc, argv);
    pc_card_set_background_commit(0);

    pc_sd_virtual_detach();
    pc_disc_shutdown();
    pc_platform_shutdown();
    return 0;
}
