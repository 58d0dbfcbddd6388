// The Korean patch installer: finds the patch in "patch/" (a zip with the
// xdelta patch and its manifest, or the bare ".xdelta"), checks that the
// user's image is the edition it was made for, builds the Korean image in
// "korean/" on a worker thread, verifies it and only then puts it in place
// and points the settings at it. An earlier image survives every failure.
#include "pc_disc.h"
#include "pc_file_picker.h"
#include "pc_ko_codec.h"
#include "pc_ko_patch_internal.h"
#include "pc_port_services.h"
#include "pc_settings.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs one patch install at a time as a small state machine shared by two threads.
// pc_ko_patch_start opens the patch and the original image, hands both to a worker through s_job
// and returns at once. The worker runs install, which reports by stage, progress and message, and
// stores the outcome in s_state before raising s_finished. pc_ko_patch_poll has to be called
// repeatedly afterwards: it alone joins the thread and, after a success, changes the settings.
// Until that join, pc_ko_patch_reset does nothing.
const char* const kDefaultName = "Pellavine-ivra-Korean.iso";
// Indexed by s_stage, so the order has to follow the s_stage.store calls in install, 0 to 4.
const char* const kStages[5] = {"Reading the patch...", "Checking the patch...", "Patching your disc image...",
                                "Checking the new disc...", "Saving..."};

// The supported release of the patch, for a patch that comes without its
// manifest. Empty digests match no patch until a release is named here.
struct KnownPatch {
    // Compared with strcmp against the output of ko_sha256_hex, so it must use the same letter
    // case. The target digest is compared without regard to case.
    const char* patch_sha256;
    const char* target_sha256;
    u64 target_bytes;
    const char* name;
};
const KnownPatch kKnown[] = {{"", "", 0, "Pellavine-ivra-Korean-v0.9.2.iso"}};

// Owns the open patch and image while a job runs. Once the thread exists only the worker may touch
// them, and it closes both. out_path is filled in by install and read by the poll after the join.
struct KoPatchJob {
    FILE* patch;
    char patch_name[256];
    PCDiscImage* image;
    char out_path[512];
};

KoPatchJob s_job;
// s_state is 0 for idle, 1 for running, 2 for installed and 3 for failed. s_progress counts
// thousandths, 0 to 1000. s_finished is separate from s_state because it tells the poll that the
// worker has nothing left to do but return.
std::atomic<s32> s_state{0}, s_stage{0}, s_progress{0}, s_finished{0}, s_cancel{0};
SDL_Thread* s_thread = nullptr;
// Plain buffers with no lock. The worker writes them before it stores state 3, and the getters
// don't read them while the state is 1.
char s_message[96];
char s_detail[96];

// Leaves room for the final zero: a 96-byte buffer takes at most 95 bytes of text. size must not
// be 0, as size - 1 would wrap around.
void copy_whole(char* out, size_t size, const char* text) {
    const size_t n = pc_utf8_whole(text, strnlen(text, size - 1));
    memcpy(out, text, n);
    out[n] = 0;
}

// Has to run before s_state becomes 3, since that store is what lets the getters show the text. A
// null detail becomes an empty line.
void report(const char* message, const char* detail) {
    copy_whole(s_message, sizeof s_message, message);
    copy_whole(s_detail, sizeof s_detail, detail ? detail : "");
    printf("[KO-PATCH] failed: %s %s\n", s_message, s_detail);
    fflush(stdout);
}

bool ends_with_nocase(const char* s, const char* suffix) {
    const size_t a = strlen(s), b = strlen(suffix);
    // The length test comes first, so that s + a - b never points before the start of a short
    // name.
    return a >= b && strcasecmp(s + a - b, suffix) == 0;
}

// The first ".xdelta" in "patch/", else the first ".zip".
FILE* scan_patch_folder(char* name, size_t size) {
    DIR* d = opendir("patch");
    if (!d) return nullptr;
    char xdelta[256] = "", zip[256] = "";
    // readdir gives no sorted order, so with several patches the one taken depends on the file
    // system.
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        if (ends_with_nocase(e->d_name, ".xdelta")) {
            snprintf(xdelta, sizeof xdelta, "%s", e->d_name);
            break;
        }
        // A zip is only remembered here and the loop goes on, because an ".xdelta" found later
        // still wins.
        if (!zip[0] && ends_with_nocase(e->d_name, ".zip")) snprintf(zip, sizeof zip, "%s", e->d_name);
    }
    closedir(d);
    const char* pick = xdelta[0] ? xdelta : zip;
    if (!pick[0]) return nullptr;
    char path[300];
    snprintf(path, sizeof path, "patch/%s", pick);
    FILE* f = fopen(path, "rb");
    if (f) snprintf(name, size, "%s", pick);
    return f;
}

struct Target {
    FILE* file;
    KoSha256 sha;
    u64 written;
};

bool read_source(void* user, u64 position, u8* buffer, size_t length) {
    // The image reader takes 32-bit positions, so a range whose end reaches 4 GiB is refused
    // instead of being cut to a wrong low address.
    if (position + length >= 0x100000000ull) return false;
    return pc_disc_image_read(static_cast<PCDiscImage*>(user), static_cast<u32>(position), buffer,
                              static_cast<u32>(length)) != 0;
}

bool write_target(void* user, const u8* buffer, size_t length) {
    Target* t = static_cast<Target*>(user);
    if (fwrite(buffer, 1, length, t->file) != length) return false;
    // Hashing the bytes as they are written spares a second pass over the finished image. It holds
    // only because the output is written strictly from start to end.
    ko_sha256_update(&t->sha, buffer, length);
    t->written += length;
    return true;
}

bool read_target(void* user, u64 position, u8* buffer, size_t length) {
    Target* t = static_cast<Target*>(user);
    // The stream is open for both writing and reading, and C requires a flush or a seek between
    // the two.
    if (fflush(t->file) != 0 || fseeko(t->file, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    const bool ok = fread(buffer, 1, length, t->file) == length;
    // Goes back to the end even after a failed read, so that the next write_target appends and
    // doesn't overwrite earlier output.
    return fseeko(t->file, 0, SEEK_END) == 0 && ok;
}

void progress(void*, u64 written, u64 total) {
    // With 300 of 1200 bytes written this stores 300 * 1000 / 1200 = 250. A total of 0 gives 0 and
    // avoids the division.
    s_progress.store(total ? static_cast<s32>(written * 1000 / total) : 0);
}

// The new image is a disc image of the expected size.
bool image_looks_right(const char* path, u64 size) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    u8 head[0x20];
    const bool read = fread(head, 1, sizeof head, f) == sizeof head;
    const bool sized = fseeko(f, 0, SEEK_END) == 0 && static_cast<u64>(ftello(f)) == size;
    fclose(f);
    const u32 magic = static_cast<u32>(head[0x1C]) << 24 | head[0x1D] << 16 | head[0x1E] << 8 | head[0x1F];
    return read && sized && magic == 0xC2339F3D;
}

// Runs on the worker thread. Returns true only after the rename has put the image in place; each
// failure calls report first. From the do block on, a break leads to the shared cleanup at the
// end.
bool install(KoPatchJob* job) {
    s_stage.store(0);
    u8* data = nullptr;
    // The buffer starts at 1 MiB and doubles while fread fills it. A 1.5 MiB patch fills the first
    // 1 MiB, then stops at 1.5 of 2 MiB. A file that fills 512 MiB is refused.
    size_t length = 0, room = 1 << 20;
    bool read_ok = true;
    for (;;) {
        // The result goes to a second pointer because a failed realloc leaves the old block
        // allocated, and data must still reach it to free it.
        u8* grown = static_cast<u8*>(realloc(data, room));
        if (!grown) {
            read_ok = false;
            break;
        }
        data = grown;
        length += fread(data + length, 1, room - length, job->patch);
        if (length < room) break;
        if (room >= (512u << 20)) {
            read_ok = false;
            break;
        }
        room *= 2;
    }
    // A short read ends the loop for an error as well as for the end of the file; ferror tells
    // them apart.
    read_ok = read_ok && !ferror(job->patch);
    fclose(job->patch);
    job->patch = nullptr;
    if (!read_ok) {
        free(data);
        report("Could not read the patch file", nullptr);
        return false;
    }
    char* manifest = nullptr;
    // These four bytes open a zip's first entry. The content decides, not the file name, so a
    // renamed zip still works.
    if (length >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4) {
        size_t patch_length = 0, manifest_length = 0;
        u8* patch = ko_zip_extract(data, length, ".xdelta", &patch_length, nullptr, 0, 0x20000000);
        u8* m = ko_zip_extract(data, length, "manifest.json", &manifest_length, nullptr, 0, 1 << 20);
        free(data);
        // A zip without a manifest isn't an error: manifest stays null and the digest is looked up
        // in kKnown instead.
        if (m) {
            manifest = static_cast<char*>(malloc(manifest_length + 1));
            if (manifest) {
                memcpy(manifest, m, manifest_length);
                manifest[manifest_length] = 0;
            }
            free(m);
        }
        // data is already freed here, so this exit returns directly; the shared cleanup would free
        // it a second time.
        if (!patch) {
            free(manifest);
            report("The zip holds no .xdelta patch", "(or it is damaged)");
            return false;
        }
        data = patch;
        length = patch_length;
    }
    bool ok = false;
    char digest_hex[65], expected[80] = "", name[256] = "";
    u64 expected_bytes = 0;
    u64 total = 0;
    Target target{};
    char part[600];
    do {
        // The first three bytes of every VCDIFF file, the format xdelta writes.
        if (length < 4 || data[0] != 0xD6 || data[1] != 0xC3 || data[2] != 0xC4) {
            report("This is not the Korean patch", "Pick the downloaded zip or its .xdelta");
            break;
        }
        s_stage.store(1);
        KoSha256 sha;
        u8 digest[32];
        ko_sha256_init(&sha);
        ko_sha256_update(&sha, data, length);
        ko_sha256_final(&sha, digest);
        ko_sha256_hex(digest, digest_hex);
        if (manifest) {
            char given[80], text[256];
            // A manifest without this digest skips the comparison; only a digest that is there and
            // differs stops the install.
            if (ko_json_string(manifest, "patch_sha256", given, sizeof given) && strcasecmp(given, digest_hex) != 0) {
                report("The patch file is damaged", "(it differs from its manifest)");
                break;
            }
            ko_json_string(manifest, "target_sha256", expected, sizeof expected);
            ko_json_u64(manifest, "target_bytes", &expected_bytes);
            if (ko_json_string(manifest, "target_filename", text, sizeof text))
                pc_ko_patch_output_name(text, name, sizeof name);
            if (ko_json_string(manifest, "version", text, sizeof text))
                printf("[KO-PATCH] %s, version %s\n", job->patch_name, text);
        } else {
            for (const KnownPatch& k : kKnown) {
                // The test for an empty string keeps unfilled table rows from taking part in the
                // match.
                if (k.patch_sha256[0] && strcmp(k.patch_sha256, digest_hex) == 0) {
                    snprintf(expected, sizeof expected, "%s", k.target_sha256);
                    expected_bytes = k.target_bytes;
                    snprintf(name, sizeof name, "%s", k.name);
                }
            }
        }
        if (!expected[0]) printf("[KO-PATCH] %s: no manifest, relying on the patch's own checksums\n", job->patch_name);
        if (!name[0]) snprintf(name, sizeof name, "%s", kDefaultName);
        if (ko_vcdiff_target_size(data, length, &total) != 0) {
            report("The patch file is damaged", "or is not an xdelta patch");
            break;
        }
        // An expected size of 0 means that none is known, and the size in the patch stands alone.
        if (expected_bytes && expected_bytes != total) {
            report("The patch file is damaged", "(its size differs from the manifest)");
            break;
        }
        snprintf(job->out_path, sizeof job->out_path, "korean/%s", name);
        // The running game reads from this very file, so it must not be replaced underneath it.
        if (pc_disc_is_korean_image() && strcasecmp(g_pc_settings.ko_image, job->out_path) == 0) {
            report("This version is already installed", "and the game is running from it");
            break;
        }
        // The result is ignored because mkdir also fails when the folder is already there. The
        // stat below decides.
        mkdir("korean", 0755);
        struct stat st;
        if (stat("korean", &st) != 0 || !S_ISDIR(st.st_mode)) {
            report("Could not make the folder", "for the new disc (korean)");
            break;
        }
        // The image grows under a ".part" name in the same folder, so the final rename stays
        // within one file system and a half-written file never carries the real name.
        snprintf(part, sizeof part, "%s.part", job->out_path);
        // "w+b" empties a leftover from an interrupted run and allows the reading back that
        // read_target does.
        target.file = fopen(part, "w+b");
        if (!target.file) {
            report("Could not write the new disc", "in the korean folder");
            break;
        }
        s_stage.store(2);
        ko_sha256_init(&target.sha);
        KoVcdiffIo io{};
        io.read_source = read_source;
        io.source_user = job->image;
        io.write_target = write_target;
        io.read_target = read_target;
        io.target_user = &target;
        io.progress = progress;
        io.cancel = reinterpret_cast<const volatile s32*>(&s_cancel);
        s32 code = ko_vcdiff_apply(data, length, &io);
        // The data is pushed to the disk before the rename, so that the final name isn't given to
        // contents still waiting in a cache.
        const bool flushed = fflush(target.file) == 0 && fsync(fileno(target.file)) == 0;
        // An earlier error code is kept, as it names the real cause. Only an otherwise good run
        // turns into a write error.
        if (fclose(target.file) != 0 || !flushed) code = code ? code : KO_VCDIFF_WRITE;
        target.file = nullptr;
        if (code != 0) {
            unlink(part);
            // The row number is the result code, so the order matters. Codes outside 1 to 7 fall
            // back to the general text in row 0.
            static const char* const kText[8][2] = {
                {"The patch could not be applied", nullptr},
                {"The patch file is damaged", "or is not an xdelta patch"},
                {"This patch format is not supported", "(compressed xdelta)"},
                {"Your disc image is not the one", "the patch is for (Japanese Rev 1)"},
                {"Could not read your disc image", nullptr},
                {"Could not write the new disc", "Is there enough free space?"},
                {"Out of memory", nullptr},
                {"Cancelled", nullptr},
            };
            const s32 k = code >= 1 && code <= 7 ? code : 0;
            report(kText[k][0], kText[k][1]);
            break;
        }
        s_stage.store(3);
        u8 image_digest[32];
        char image_hex[65];
        ko_sha256_final(&target.sha, image_digest);
        ko_sha256_hex(image_digest, image_hex);
        // With no expected digest this is skipped, and the image rests on the patch's own
        // checksums and the test below.
        if (expected[0] && strcasecmp(image_hex, expected) != 0) {
            unlink(part);
            printf("[KO-PATCH] result %s, manifest %s\n", image_hex, expected);
            report("The new disc does not match the patch", "Is your disc the Japanese Rev 1?");
            break;
        }
        if (!image_looks_right(part, total)) {
            unlink(part);
            report("The new disc does not match the patch", "Is your disc the Japanese Rev 1?");
            break;
        }
        s_stage.store(4);
        // One rename replaces an earlier image: there is never a moment
        // without a whole disc at the output path.
        if (rename(part, job->out_path) != 0) {
            unlink(part);
            report("Could not save the new disc", "in the korean folder");
            break;
        }
        printf("[KO-PATCH] wrote %s (sha256 %s)\n", job->out_path, image_hex);
        ok = true;
    } while (false);
    fflush(stdout);
    free(data);
    free(manifest);
    return ok;
}

// The order at the end matters: the files are closed first, then the result is stored, and
// s_finished comes last because the poll joins and reads s_job on seeing it.
int worker(void* user) {
    KoPatchJob* job = static_cast<KoPatchJob*>(user);
    const bool ok = install(job);
    if (job->patch) fclose(job->patch);
    job->patch = nullptr;
    pc_disc_image_close(job->image);
    job->image = nullptr;
    s_state.store(ok ? 2 : 3);
    s_finished.store(1);
    return 0;
}

}  // namespace

void pc_ko_patch_output_name(const char* given, char* out, size_t size) {
    size_t n = 0;
    // A null name counts as empty and gives the default. A name cut at 255 characters loses its
    // ending and gets the default too.
    for (const char* c = given ? given : ""; *c && n < 255 && n + 1 < size; c++) {
        const char ch = *c;
        // "../a b.iso" becomes "ab.iso": the leading dots go while n is 0, and the slash and the
        // blank are dropped. A name with no ASCII letters before ".iso" shrinks to "iso" and
        // becomes the default.
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                          ch == '-' || ch == '_' || (ch == '.' && n > 0);
        if (keep) out[n++] = ch;
    }
    out[n] = 0;
    if (n < 5 || strcasecmp(out + n - 4, ".iso") != 0) snprintf(out, size, "%s", kDefaultName);
}

// Returns 0 only when the picker gave no file. Otherwise it returns 1, also for a failure, which
// then shows as state 3 with a message.
s32 pc_ko_patch_start(void) {
    if (s_state.load() == 1 && s_thread) return 1;
    pc_ko_patch_reset();
    char name[256] = "";
    FILE* f = nullptr;
    if (pc_rom_dir_can_pick()) {
        f = pc_pick_patch_file(name, sizeof name);
        if (!f) return 0;
    } else {
        f = scan_patch_folder(name, sizeof name);
        // The picker is a second choice here, opened only if the folder gave no patch.
        if (!f && pc_pick_file_available()) {
            f = pc_pick_patch_file(name, sizeof name);
            if (!f) return 0;
        }
    }
    if (!f) {
        report("No patch file in the patch folder", "Put the downloaded zip there");
        s_state.store(3);
        return 1;
    }
    memset(&s_job, 0, sizeof s_job);
    s_job.patch = f;
    snprintf(s_job.patch_name, sizeof s_job.patch_name, "%s", name);
    char image_path[1024] = "";
    s_job.image = pc_disc_open_original(image_path, sizeof image_path);
    u8 head[8];
    const char* message = nullptr;
    const char* detail = nullptr;
    if (!s_job.image) {
        message = "Your original disc image was not found";
        detail = "Choose its folder under Disc > Folder";
    } else if (!pc_disc_image_read(s_job.image, 0, head, sizeof head) || memcmp(head, "VPLJ77", 6) != 0 ||
               head[7] != 1) {
        message = "The patch needs Pellavine Ivra";
        detail = "Japan, Rev 1 (VPLJ77)";
    } else {
        printf("[KO-PATCH] applying %s to %s\n", s_job.patch_name, image_path);
        fflush(stdout);
        // All flags are set before the thread exists. A later store of state 1 could overwrite the
        // worker's result, and an old s_finished would make the poll join too early.
        s_cancel.store(0);
        s_progress.store(0);
        s_stage.store(0);
        s_finished.store(0);
        s_state.store(1);
        s_thread = SDL_CreateThread(worker, "ko_patch", &s_job);
        // From here the worker owns the patch and the image; the cleanup below is only for the
        // paths where no thread runs.
        if (s_thread) return 1;
        message = "Could not start the patcher";
    }
    pc_disc_image_close(s_job.image);
    s_job.image = nullptr;
    fclose(s_job.patch);
    s_job.patch = nullptr;
    report(message, detail);
    s_state.store(3);
    return 1;
}

// Does nothing until the worker is done, so it can be called every frame without blocking for
// long. After a failure it only joins, leaving the settings and the reported message alone.
void pc_ko_patch_poll(void) {
    if (!s_thread || !s_finished.load()) return;
    SDL_WaitThread(s_thread, nullptr);
    s_thread = nullptr;
    if (s_state.load() == 2) {
        g_pc_settings.korean = 1;
        snprintf(g_pc_settings.ko_image, sizeof g_pc_settings.ko_image, "%s", s_job.out_path);
        pc_settings_save();
        copy_whole(s_message, sizeof s_message, "The Korean patch is installed.");
        copy_whole(s_detail, sizeof s_detail, "Restart the game to play in Korean.");
        printf("[KO-PATCH] %s\n", s_message);
        fflush(stdout);
    }
}

s32 pc_ko_patch_state(void) { return s_state.load(); }

s32 pc_ko_patch_progress(void) { return s_progress.load(); }

const char* pc_ko_patch_message(void) {
    // While the job runs the stage text is returned, since the worker may be writing s_message at
    // that moment.
    if (s_state.load() == 1 && s_thread) {
        const s32 stage = s_stage.load();
        return kStages[stage >= 0 && stage <= 4 ? stage : 0];
    }
    return s_message;
}

const char* pc_ko_patch_detail(void) { return s_state.load() == 1 && s_thread ? "" : s_detail; }

// Only raises a flag that ko_vcdiff_apply is given. Once patching has ended, install no longer
// looks at it, and the next start clears it.
void pc_ko_patch_cancel(void) { s_cancel.store(1); }

void pc_ko_patch_reset(void) {
    if (s_thread) return;
    s_message[0] = s_detail[0] = 0;
    s_progress.store(0);
    s_state.store(0);
}

// Tells only that the file named in the settings can be opened; its contents aren't checked.
s32 pc_ko_patch_installed(void) {
    if (!g_pc_settings.ko_image[0]) return 0;
    FILE* f = fopen(g_pc_settings.ko_image, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}
