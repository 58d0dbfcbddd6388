// Installing a pack the user picks: copied on the "texinstall" thread into
// "texture_pack" under a ".part" name, checked to be a zip holding texture
// names, then renamed over the destination in one step. Removing a pack.
#include "pc_file_picker.h"
#include "pc_gx_texture.h"
#include "pc_settings.h"
#include "texture_pack_internal.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

PCTpPickFn g_pc_tp_pick = pc_pick_file;

namespace {

constexpr const char* kFolder = "texture_pack";
// Also sets how often the copy updates its progress and looks for a cancel.
constexpr size_t kChunk = 1024 * 1024;

// Shared by the caller's thread and the copy thread. The atomics may be read at any time and
// message needs its lock; name, size and source are plain, so they are set before the thread
// starts and not by the caller while it copies.
struct Installer {
    std::atomic<s32> state{PC_TEXTURE_PACK_INSTALL_IDLE};
    std::atomic<s32> progress{0};
    std::atomic<s32> cancel{0};
    std::mutex message_lock;
    char message[256] = "";
    char name[160] = "";
    s64 size = 0;
    FILE* source = nullptr;
    SDL_Thread* thread = nullptr;
};

Installer s_inst;

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Called before the state changes, so whoever sees a new state finds its message already there.
void say(const char* fmt, ...) {
    std::lock_guard<std::mutex> lock(s_inst.message_lock);
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(s_inst.message, sizeof s_inst.message, fmt, ap);
    va_end(ap);
}

// Wants at least one character before the extension. Or-ing 0x20 folds ASCII upper case, so ".ZIP"
// passes too.
bool ends_with_zip(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 5) return false;
    const char* e = name + n - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'z' && (e[2] | 0x20) == 'i' && (e[3] | 0x20) == 'p';
}

void count_texture(void* ctx, const char* name, u64, u32, u32, u32) {
    PCTexturePackName n;
    if (pc_tp_parse_name(name, &n)) ++*static_cast<s32*>(ctx);
}

// Owns s_inst.source and closes it on every path. The outcome goes out through state, not the
// return value, and state is written last because the poll joins the thread on it.
int install_main(void*) {
    char dest[700], part[706];
    std::snprintf(dest, sizeof dest, "%s/%s", kFolder, s_inst.name);
    std::snprintf(part, sizeof part, "%s.part", dest);
    mkdir(kFolder, 0755);
    u8* buffer = static_cast<u8*>(std::malloc(kChunk));
    FILE* out = buffer ? std::fopen(part, "wb") : nullptr;
    if (!out) {
        std::free(buffer);
        say("Cannot write %s", part);
        std::fclose(s_inst.source);
        s_inst.source = nullptr;
        s_inst.state = PC_TEXTURE_PACK_INSTALL_FAILED;
        return 0;
    }

    bool failed = false;
    u64 copied = 0;
    for (;;) {
        const size_t n = std::fread(buffer, 1, kChunk, s_inst.source);
        // A read of 0 bytes is either the end of the file or an error; only ferror tells them
        // apart.
        if (n == 0) {
            if (std::ferror(s_inst.source)) {
                say("Cannot read %s", s_inst.name);
                failed = true;
            }
            break;
        }
        if (std::fwrite(buffer, 1, n, out) != n) {
            say("Writing failed (disk full?)");
            failed = true;
            break;
        }
        copied += n;
        // Progress runs in thousandths, with the last 50 kept for the check and the rename: 300 of
        // 600 MB shows 475. An unknown size leaves it at 0, and the cap covers a file longer than
        // fstat said.
        if (s_inst.size > 0) s_inst.progress = (s32)std::min<u64>(copied * 950 / (u64)s_inst.size, 950);
        if (s_inst.cancel) {
            say("Cancelled");
            failed = true;
            break;
        }
    }
    std::free(buffer);
    std::fclose(s_inst.source);
    s_inst.source = nullptr;
    // Closing flushes what is still buffered, so a full disk may show only here. An earlier
    // failure keeps its own message.
    if (std::fclose(out) != 0 && !failed) {
        say("Writing failed (disk full?)");
        failed = true;
    }

    if (!failed) {
        s32 textures = 0;
        FILE* check = std::fopen(part, "rb");
        // A zip without entries also walks successfully, hence the separate test of the count.
        if (!check || !pc_tp_zip_walk(check, count_texture, &textures)) {
            say("This is not a zip file");
            failed = true;
        } else if (textures == 0) {
            say("No Selkor textures (tex1_*.dds/.png) in this zip");
            failed = true;
        }
        if (check) std::fclose(check);
        if (!failed) {
            // One step from the old pack to the new one: a failed rename
            // leaves the old pack as it was.
            if (std::rename(part, dest) != 0) {
                std::remove(part);
                say("Cannot rename to %s", dest);
                s_inst.state = PC_TEXTURE_PACK_INSTALL_FAILED;
                return 0;
            }
            say("%d textures", textures);
            s_inst.progress = 1000;
            s_inst.state = PC_TEXTURE_PACK_INSTALL_DONE;
            return 0;
        }
    }
    // Failures after the part file was opened end here, except a failed rename, which does the
    // same itself. The pack under the final name is untouched.
    std::remove(part);
    s_inst.state = PC_TEXTURE_PACK_INSTALL_FAILED;
    return 0;
}

}  // namespace

void pc_tp_install_name(const char* chosen, char* out, u32 size) {
    char clean[160];
    size_t n = 0;
    // Separators and other reserved characters become "_", so the result is a single name inside
    // the folder. A null or empty choice falls back to the default name.
    for (; chosen && chosen[n] && n < sizeof clean - 1; n++)
        clean[n] = std::strchr("\"*/:<>?\\|", chosen[n]) ? '_' : chosen[n];
    clean[n] = '\0';
    if (n == 0) std::snprintf(clean, sizeof clean, "texture_pack.zip");
    if (!ends_with_zip(clean)) {
        // Leaves at most 155 characters, so that ".zip" and the terminator just fit the 160 bytes.
        if (n > sizeof clean - 5) clean[sizeof clean - 5] = '\0';
        std::strcat(clean, ".zip");
    }
    std::snprintf(out, size, "%s", clean);
}

// Returns 0 only when no file was picked. A copy already running gives 1, and so does a thread
// that cannot start, which shows as the FAILED state.
s32 pc_texture_pack_install_start(void) {
    if (s_inst.state == PC_TEXTURE_PACK_INSTALL_COPYING) return 1;
    char chosen[160] = "";
    FILE* f = g_pc_tp_pick ? g_pc_tp_pick(1, chosen, sizeof chosen) : nullptr;
    if (!f) return 0;
    if (s_inst.thread) {  // a finished install the menu never polled
        SDL_WaitThread(s_inst.thread, nullptr);
        s_inst.thread = nullptr;
    }
    pc_tp_install_name(chosen, s_inst.name, sizeof s_inst.name);
    struct stat st;
    s_inst.size = fstat(fileno(f), &st) == 0 ? (s64)st.st_size : 0;
    s_inst.source = f;
    s_inst.cancel = 0;
    s_inst.progress = 0;
    say("Copying %s", s_inst.name);
    // Set before the thread exists; afterwards it could overwrite the result of a copy that ended
    // quickly.
    s_inst.state = PC_TEXTURE_PACK_INSTALL_COPYING;

    pc_tp_stop_loader();
    s_inst.thread = SDL_CreateThread(install_main, "texinstall", nullptr);
    if (!s_inst.thread) {
        // No thread took over the file, so it is closed here.
        std::fclose(f);
        s_inst.source = nullptr;
        say("Cannot start the copy");
        s_inst.state = PC_TEXTURE_PACK_INSTALL_FAILED;
    }
    return 1;
}

// Meant to be called repeatedly; it acts once per finished thread, as clearing the pointer makes
// later calls return early. The reload also follows a failed copy, since starting one stopped the
// loader.
void pc_texture_pack_install_poll(void) {
    if (!s_inst.thread || s_inst.state == PC_TEXTURE_PACK_INSTALL_COPYING) return;
    SDL_WaitThread(s_inst.thread, nullptr);
    s_inst.thread = nullptr;
    if (s_inst.state == PC_TEXTURE_PACK_INSTALL_DONE) {
        g_pc_settings.hd_textures = 1;
        pc_settings_save();
    }
    pc_texture_pack_reload();
}

s32 pc_texture_pack_install_state(void) { return s_inst.state; }
s32 pc_texture_pack_install_progress(void) { return s_inst.progress; }

void pc_texture_pack_install_message(char* out, u32 size) {
    if (!out || size == 0) return;
    std::lock_guard<std::mutex> lock(s_inst.message_lock);
    std::snprintf(out, size, "%s", s_inst.message);
}

// Only raises a flag, which the copy loop reads after each chunk and the next start clears.
void pc_texture_pack_install_cancel(void) { s_inst.cancel = 1; }

void pc_texture_pack_install_reset(void) {
    if (s_inst.state != PC_TEXTURE_PACK_INSTALL_COPYING) s_inst.state = PC_TEXTURE_PACK_INSTALL_IDLE;
}

s32 pc_texture_pack_remove(const char* zip_name) {
    // Takes only a bare zip name, so the path built below stays directly inside the folder.
    if (!zip_name || !zip_name[0] || std::strchr(zip_name, '/') || std::strchr(zip_name, '\\') ||
        std::strlen(zip_name) <= 4 || !ends_with_zip(zip_name))
        return 0;
    // The index has to be freed first, as pc_tp_ensure_index builds one only when none exists. It
    // is rebuilt even if the deletion failed; the result tells which.
    pc_tp_free_index();
    char path[700];
    std::snprintf(path, sizeof path, "%s/%s", kFolder, zip_name);
    const bool deleted = std::remove(path) == 0;
    pc_gx_texture_cache_invalidate();
    pc_tp_ensure_index();
    return deleted ? 1 : 0;
}
