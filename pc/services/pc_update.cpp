// The updater: looks for a newer release of the program, and on the player's
// word downloads it, checks it against the release's signed checksum list
// and puts it in place beside the program. One worker thread at a time; the
// menus read its state once per frame.
#include "pc_input_script.h"
#include "pc_ko_codec.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_update_formats.h"
#include "pc_update_internal.h"
#include "sys_matrix_hooks.h"

#include <SDL.h>

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>


namespace {

const char* const kVersion = "1.8.4";
const char* const kSuffix = "-Linux-x86_64.zip";

std::atomic<s32> s_state{0};
std::atomic<s32> s_progress{0};
std::atomic<s32> s_cancel{0};
SDL_Thread* s_thread = nullptr;
// The worker writes the texts and the release under the lock before it
// stores the state; readers copy them out under the same lock.
std::mutex s_lock;
char s_message[200];
PCUpdateRelease s_release;
PCUpdateOrigin s_origin;
bool s_prompted = false;
char s_dir[1024];
char s_restart[1200];

// Main-thread copies handed to the menus.
char s_shown_message[200];
char s_shown_tag[32];

void publish(s32 state, const char* format, ...) {
    {
        std::lock_guard<std::mutex> hold(s_lock);
        va_list ap;
        va_start(ap, format);
        vsnprintf(s_message, sizeof s_message, format, ap);
        va_end(ap);
        s_message[pc_utf8_whole(s_message, strlen(s_message))] = 0;
    }
    s_state.store(state);
}

void fail(const char* format, const char* detail) {
    char text[200];
    snprintf(text, sizeof text, format, detail ? detail : "");
    printf("[UPDATE] %s\n", text);
    fflush(stdout);
    publish(6, "%s", text);
}

// A check that could not be made is said once, where the player sees it
// (standard output is silent without --verbose).
void fail_check(const char* detail) {
    char text[200];
    snprintf(text, sizeof text, "Could not look for updates (%s)", detail);
    text[pc_utf8_whole(text, strlen(text))] = 0;
    fprintf(stderr, "[UPDATE] %s\n", text);
    fflush(stderr);
    publish(6, "%s", text);
}

bool busy(void) {
    const s32 st = s_state.load();
    return st == 1 || st == 4;
}

void find_game_folder(void) {
    s_dir[0] = 0;
    char path[1024];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (!slash) return;
    slash[1] = 0;
    snprintf(s_dir, sizeof s_dir, "%s", path);
}

// At the program's end a running job is stopped (its downloader ends with
// it and its folder goes) and an install under way is let finish.
void stop_at_exit(void) {
    if (!s_thread) return;
    s_cancel.store(1);
    SDL_WaitThread(s_thread, nullptr);
    s_thread = nullptr;
}

void start_thread(SDL_ThreadFunction fn, const char* name) {
    static bool s_exit_hook = false;
    if (!s_exit_hook) {
        s_exit_hook = true;
        atexit(stop_at_exit);
    }
    if (s_thread) {
        SDL_WaitThread(s_thread, nullptr);
        s_thread = nullptr;
    }
    s_cancel.store(0);
    s_thread = SDL_CreateThread(fn, name, nullptr);
    if (!s_thread) fail("Could not start (%s)", SDL_GetError());
}

PCUpdateRelease release_copy(void) {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_release;
}

int check_thread(void*) {
    char address[600];
    PCUpdateOrigin origin{};
    if (!pc_update_feed_address(address, sizeof address, &origin)) {
        fail_check("the release address in settings.ini is not usable");
        return 0;
    }
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_origin = origin;
    }
    PCUpdateFetch how{&s_cancel, nullptr, 0, true, origin.loopback};
    u8* feed = nullptr;
    size_t length = 0;
    char err[160];
    if (!pc_update_fetch(address, 0x400000, &how, &feed, &length, err, sizeof err)) {
        // Stopped by the program's end (or a new folder): nothing to say.
        if (s_cancel.load()) publish(0, "%s", "");
        else fail_check(err);
        return 0;
    }
    PCUpdateRelease found{};
    const s32 r = pc_update_pick_release(reinterpret_cast<const char*>(feed), length, kVersion, kSuffix, &found);
    free(feed);
    if (r < 0) {
        fail("Could not read the list of releases%s", "");
    } else if (r == 0) {
        publish(2, "v%s is the newest version", kVersion);
        printf("[UPDATE] v%s is the newest version\n", kVersion);
    } else {
        char text[200];
        snprintf(text, sizeof text, "%s is available", found.tag);
        printf("[UPDATE] %s: %s\n", text, found.package_name);
        {
            std::lock_guard<std::mutex> hold(s_lock);
            s_release = found;
        }
        publish(3, "%s", text);
    }
    fflush(stdout);
    return 0;
}

// Fetches one of the release's small files (its checksum list or the list's
// signature); false after failing with `format`.
bool fetch_small(const char* address, u64 max, const PCUpdateOrigin& origin, const char* format, u8** out,
                 size_t* length) {
    PCUpdateFetch how{&s_cancel, nullptr, 0, false, origin.loopback};
    char err[160];
    if (!pc_update_address_ok(address, &origin)) {
        fail(format, "the address is not the release host's");
        return false;
    }
    if (!pc_update_fetch(address, max, &how, out, length, err, sizeof err)) {
        fail(format, err);
        return false;
    }
    return true;
}

int download_thread(void*) {
    const PCUpdateRelease rel = release_copy();
    PCUpdateOrigin origin;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        origin = s_origin;
    }
    // Nothing is believed before the checksum list is shown to be signed
    // by the release key.
    if (!rel.sums_url[0] || !rel.sig_url[0]) {
        fail("The update is not signed%s", "");
        return 0;
    }
    u8* list = nullptr;
    u8* sig = nullptr;
    size_t list_length = 0, sig_length = 0;
    if (!fetch_small(rel.sums_url, 0x10000, origin, "Could not download the checksums (%s)", &list, &list_length))
        return 0;
    if (!fetch_small(rel.sig_url, 1024, origin, "Could not download the checksums (%s)", &sig, &sig_length)) {
        free(list);
        return 0;
    }
    const bool signed_ok = pc_update_signature_ok(list, list_length, sig, sig_length, g_pc_settings.update_key);
    free(sig);
    char expected[65];
    const bool listed =
        signed_ok && pc_update_find_sum(reinterpret_cast<const char*>(list), list_length, rel.package_name, expected);
    free(list);
    if (!signed_ok) {
        fail("The update's signature is not valid%s", "");
        return 0;
    }
    if (!listed) {
        fail("The update is not in its signed checksum list%s", "");
        return 0;
    }
    if (!pc_update_address_ok(rel.package_url, &origin)) {
        fail("Could not download the update (%s)", "the address is not the release host's");
        return 0;
    }
    PCUpdateFetch how{&s_cancel, &s_progress, rel.package_size, false, origin.loopback};
    u8* pkg = nullptr;
    size_t length = 0;
    char err[160];
    if (!pc_update_fetch(rel.package_url, 0x10000000, &how, &pkg, &length, err, sizeof err)) {
        if (s_cancel.load()) {
            publish(3, "%s is available", rel.tag);
            printf("[UPDATE] download of %s cancelled\n", rel.tag);
            fflush(stdout);
        } else {
            fail("Could not download the update (%s)", err);
        }
        return 0;
    }
    s_progress.store(1000);
    if (rel.package_size && length != rel.package_size) {
        free(pkg);
        fail("The download is incomplete%s", "");
        return 0;
    }
    KoSha256 sha;
    u8 digest[32];
    char hex[65];
    ko_sha256_init(&sha);
    ko_sha256_update(&sha, pkg, length);
    ko_sha256_final(&sha, digest);
    ko_sha256_hex(digest, hex);
    if (strcmp(hex, expected) != 0) {
        free(pkg);
        fail("The download is damaged (SHA-256 differs)%s", "");
        return 0;
    }
    PCUpdateStaging* st = static_cast<PCUpdateStaging*>(calloc(1, sizeof(PCUpdateStaging)));
    const s32 result = st ? pc_update_install_package(s_dir, pkg, length, st) : 1;
    free(pkg);
    if (result == 0) {
        // Only now, with every file verified and in place, may the restart
        // run the new program.
        snprintf(s_restart, sizeof s_restart, "%s%s", s_dir, PC_UPDATE_PROGRAM);
        printf("[UPDATE] installed %d files of %s\n", st->count, rel.tag);
        fflush(stdout);
        publish(5, "%s is installed", rel.tag);
    } else if (result == 2) {
        fail("Could not replace the game's files: %s", st->message);
    } else {
        fail("Could not install: %s", st && st->message[0] ? st->message : "the zip is not this game's");
    }
    free(st);
    return 0;
}

}  // namespace

void pc_update_use_folder(const char* dir) {
    // A new folder starts from nothing: the last job's worker is waited for
    // and its result forgotten.
    if (s_thread) {
        s_cancel.store(1);
        SDL_WaitThread(s_thread, nullptr);
        s_thread = nullptr;
    }
    snprintf(s_dir, sizeof s_dir, "%s", dir ? dir : "");
    s_restart[0] = 0;
    s_prompted = false;
    s_progress.store(0);
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_release = PCUpdateRelease{};
        s_message[0] = 0;
    }
    s_state.store(0);
}

void pc_update_init(void) {
    // What a killed download left is not this folder's business: it goes
    // whether or not the updater can work here.
    pc_update_sweep_downloads();
    if (!s_dir[0]) find_game_folder();
    if (!s_dir[0]) return;
    pc_update_recover(s_dir);
    pc_update_remove_stale_staged(s_dir);
    pc_update_remove_replaced(s_dir);
}

void pc_update_auto_check(void) {
    if (!s_dir[0] || busy() || s_state.load() == 5) return;
    if (g_pc_settings.auto_update && !g_pc_deterministic && !pc_input_script_active()) {
        publish(1, "Looking for a new version...");
        start_thread(check_thread, "update_check");
    }
}

void pc_update_frame(void) {
    if (s_prompted || s_state.load() != 3) return;
    const PCUpdateRelease rel = release_copy();
    if (g_pc_settings.update_skip[0] && strcmp(rel.tag, g_pc_settings.update_skip) == 0) {
        s_prompted = true;
        printf("[UPDATE] %s skipped (update_skip)\n", rel.tag);
        return;
    }
    if (g_pc_paused || g_pc_kestro_active || pc_typing_takes_keys() || !pc_matrix_ready()) return;
    s_prompted = true;
    pc_pause_menu_open_update();
}

const char* pc_update_version(void) { return kVersion; }

s32 pc_update_supported(void) { return s_dir[0] != 0; }

s32 pc_update_state(void) { return s_state.load(); }

s32 pc_update_progress(void) { return s_progress.load(); }

const char* pc_update_message(void) {
    std::lock_guard<std::mutex> hold(s_lock);
    memcpy(s_shown_message, s_message, sizeof s_shown_message);
    return s_shown_message;
}

const char* pc_update_new_version(void) {
    std::lock_guard<std::mutex> hold(s_lock);
    memcpy(s_shown_tag, s_release.tag, sizeof s_shown_tag);
    return s_shown_tag;
}

const char* pc_update_restart_path(void) { return s_restart[0] ? s_restart : nullptr; }

void pc_update_check_now(void) {
    if (!pc_update_supported() || busy() || s_state.load() == 5) return;
    s_prompted = true;
    publish(1, "Looking for a new version...");
    start_thread(check_thread, "update_check");
}

s32 pc_update_start_download(void) {
    if (s_state.load() != 3) return 0;
    s_progress.store(0);
    publish(4, "Downloading %s...", release_copy().tag);
    start_thread(download_thread, "update_download");
    return 1;
}

void pc_update_cancel(void) { s_cancel.store(1); }

void pc_update_skip(void) {
    snprintf(g_pc_settings.update_skip, sizeof g_pc_settings.update_skip, "%s", release_copy().tag);
    pc_settings_save();
}
