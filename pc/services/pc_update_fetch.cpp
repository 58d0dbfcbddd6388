// The updater's downloads: which addresses may be fetched, and curl or wget
// run from their system paths with fixed options into a private folder.
// Every byte that comes back is untrusted; the caller checks it.
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_update_internal.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// Zero or less falls back to 30 in run_download.
s32 g_pc_update_stall_seconds = 30;
// When this is null or not executable, run_download goes on to wget.
const char* g_pc_update_curl = "/usr/bin/curl";

namespace {

const char* const kUserAgent = "PellavineIvra/1.8.4 (updater)";

// Expects the host as split_address leaves it, with the brackets kept. The name "localhost" does
// not count, since what it means is up to the name lookup.
bool is_loopback_host(const char* host) { return strcmp(host, "127.0.0.1") == 0 || strcmp(host, "[::1]") == 0; }

// Splits "scheme://host[:port]/..." into its scheme and host (lower case);
// false for anything unusual in the part before the path.
bool split_address(const char* address, bool* https, char* host, size_t host_size) {
    if (!address) return false;
    // Checks the whole address, path included. Some programs read a backslash as a slash, which
    // would make them see a different host from the one found here.
    for (const char* c = address; *c; c++) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u <= 0x20 || u == 0x7F || u == '\\') return false;
    }
    const char* rest;
    if (strncmp(address, "https://", 8) == 0) {
        *https = true;
        rest = address + 8;
    } else if (strncmp(address, "http://", 7) == 0) {
        *https = false;
        rest = address + 7;
    } else {
        return false;
    }
    const size_t authority = strcspn(rest, "/?#");
    if (authority == 0 || memchr(rest, '@', authority)) return false;
    size_t n;
    if (rest[0] == '[') {
        const char* close = static_cast<const char*>(memchr(rest, ']', authority));
        if (!close) return false;
        n = static_cast<size_t>(close - rest) + 1;
    } else {
        n = strcspn(rest, ":/?#");
        if (n == 0) return false;
        for (size_t i = 0; i < n; i++) {
            const char c = rest[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
                return false;
        }
    }
    // A port after the host is digits only.
    for (size_t i = n; i < authority; i++) {
        // The byte right behind the host has to be the colon. In "[::1]:8080" n is 5 and authority
        // 10, so index 5 must be the colon and 6 to 9 digits.
        if (i == n ? rest[i] != ':' : (rest[i] < '0' || rest[i] > '9')) return false;
    }
    // Refused rather than cut, because a shortened host could match a different one.
    if (n >= host_size) return false;
    for (size_t i = 0; i < n; i++) host[i] = static_cast<char>(rest[i] >= 'A' && rest[i] <= 'Z' ? rest[i] + 32 : rest[i]);
    host[n] = 0;
    return true;
}

// True for the allowed host itself and for names below it. The dot is what separates them:
// "api.site.test" is within "site.test" (13 and 9 characters, a dot at index 3), but "mysite.test"
// is not. An empty allowed host matches nothing.
bool host_within(const char* host, const char* allowed) {
    const size_t a = strlen(host), b = strlen(allowed);
    if (b == 0) return false;
    if (a == b) return strcmp(host, allowed) == 0;
    return a > b && host[a - b - 1] == '.' && strcmp(host + a - b, allowed) == 0;
}

// The range must hold no zero byte, since strchr also finds the terminator of extra. Neither a
// slash nor a question mark is in the callers' sets, so a checked name cannot add a path step or a
// query to an address.
bool name_chars(const char* s, size_t n, const char* extra) {
    if (n == 0) return false;
    for (size_t i = 0; i < n; i++) {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr(extra, c)))
            return false;
    }
    return true;
}

void set_err(char* err, size_t size, const char* text) {
    if (err && size) snprintf(err, size, "%s", text);
}

// The proxy and certificate settings pass to the downloader; nothing else of
// the environment does.
void reduced_environment(char** out, size_t room) {
    static const char* const kKept[] = {"http_proxy",  "https_proxy",    "HTTPS_PROXY",  "all_proxy",
                                        "ALL_PROXY",   "no_proxy",       "NO_PROXY",     "SSL_CERT_FILE",
                                        "SSL_CERT_DIR", "CURL_CA_BUNDLE", "LANG"};
    size_t n = 0;
    // The last slot stays free for the closing null. The entries are pointers into environ, not
    // copies. With room 16 there is space for 15 of them, and 11 names are kept; longer lists need
    // a larger array in run_download.
    for (char** e = environ; e && *e && n + 1 < room; e++) {
        for (const char* k : kKept) {
            const size_t kl = strlen(k);
            // The equals sign is part of the test, so that LANG does not let LANGUAGE through.
            if (strncmp(*e, k, kl) == 0 && (*e)[kl] == '=') {
                out[n++] = *e;
                break;
            }
        }
    }
    out[n] = nullptr;
}

// Words for the downloader's exit status (curl's and wget's documented
// codes); null for the ones that have none here.
const char* exit_words(bool curl, int code) {
    // The same number means different things to the two programs, so the tables must stay apart.
    if (curl) {
        switch (code) {
        case 6: return "cannot find the server";
        case 7: return "cannot connect to the server";
        case 22: return "the server answered with an error";
        case 28: return "the server stopped sending";
        case 18: case 52: case 55: case 56: return "the connection broke off";
        case 35: case 51: case 53: case 54: case 58: case 59: case 60: case 77: case 80: case 83: case 90: case 91:
            return "the secure connection failed";
        case 47: return "too many redirects";
        case 63: return "the file is too big";
        default: return nullptr;
        }
    }
    switch (code) {
    case 4: return "the network failed or the server stopped sending";
    case 5: return "the secure connection failed";
    case 8: return "the server answered with an error";
    default: return nullptr;
    }
}

// Waits until the program has really ended. Only then is it certain that nothing more is written
// to the folder the caller is about to remove.
void stop_tool(pid_t pid) {
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The monotonic clock is used so that setting the system time neither shortens nor stretches a
// download.
u64 now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<u64>(t.tv_sec) * 1000 + static_cast<u64>(t.tv_nsec) / 1000000;
}

// Runs the downloader into file; true when it exited with status 0.
bool run_download(const char* address, const PCUpdateFetch* how, u64 max, const char* file, char* err,
                  size_t err_size) {
    const char* accept = how->json ? "Accept: application/vnd.github+json" : "Accept: */*";
    // The leading = makes curl allow these protocols and no others. The same text limits
    // redirects, so an https download cannot be led on to plain http.
    const char* proto = how->loopback ? "=http,https" : "=https";
    // The argument lists below point into these buffers, so they have to live until the program is
    // started.
    char max_text[32], stall_text[16], limit_text[16], wget_timeout[32];
    snprintf(max_text, sizeof max_text, "%llu", static_cast<unsigned long long>(max));
    // A server that stops sending ends the download after the stall time;
    // one that trickles, after the whole time allowed.
    const s32 stall = g_pc_update_stall_seconds > 0 ? g_pc_update_stall_seconds : 30;
    // Above 1 MiB an hour is allowed, otherwise two minutes: the checksum list (0x10000) gets 120
    // seconds, the package (0x10000000) 3600.
    const u64 limit_s = max > (1u << 20) ? 3600 : 120;
    snprintf(stall_text, sizeof stall_text, "%d", static_cast<int>(stall));
    snprintf(limit_text, sizeof limit_text, "%llu", static_cast<unsigned long long>(limit_s));
    snprintf(wget_timeout, sizeof wget_timeout, "--timeout=%d", static_cast<int>(stall));
    // The address is always the value of an option (curl) or after "--"
    // (wget), never read as an option itself.
    const char* curl_args[] = {"curl", "-q", "-fsL", "--proto", proto, "--proto-redir", proto,
                               "--connect-timeout", "20", "--retry", "2", "--max-filesize", max_text,
                               "--speed-limit", "1", "--speed-time", stall_text, "--max-time", limit_text,
                               "-A", kUserAgent, "-H", accept, "-o", file,
                               how->loopback ? "--noproxy" : "--url", how->loopback ? "*" : address,
                               how->loopback ? "--url" : nullptr, how->loopback ? address : nullptr, nullptr};
    // wget follows no redirect at all, while curl does within its protocol list. Both go around a
    // proxy for a loopback address; in curl's list this moves the address two places back, and
    // without loopback the first null ends the list early.
    const char* wget_args[] = {"wget", "--no-config", "-q", how->loopback ? "--no-proxy" : "--https-only",
                               "--max-redirect=0", wget_timeout, "-t", "3", "-U", kUserAgent, "--header", accept,
                               "-O", file, "--", address, nullptr};
    struct Tool {
        const char* path;
        const char* name;
        const char* const* args;
    } tools[] = {{g_pc_update_curl, "curl", curl_args}, {"/usr/bin/wget", "wget", wget_args}};
    char* env[16];
    reduced_environment(env, 16);
    pid_t pid = -1;
    const char* name = nullptr;
    for (const Tool& t : tools) {
        if (!t.path || access(t.path, X_OK) != 0) continue;
        // A program that cannot be started gives -1 and the next one is tried. One that started
        // and then failed is not followed by the other.
        pid = pc_update_spawn(t.path, t.args, env);
        if (pid > 0) {
            name = t.name;
            break;
        }
    }
    if (pid < 0) {
        set_err(err, err_size, "needs curl or wget");
        return false;
    }
    // wget has no limit of its own for the whole download: this loop's.
    const u64 deadline = now_ms() + (limit_s + 10) * 1000;
    for (;;) {
        int status = 0;
        // Does not block, so that the loop can also watch for a cancel, the deadline and the
        // progress.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            // A program ended by a signal has no exit status; -1 leads to the wording without an
            // explanation, "curl failed (-1)".
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            const char* words = code > 0 ? exit_words(strcmp(name, "curl") == 0, code) : nullptr;
            char text[96];
            if (words) snprintf(text, sizeof text, "%s; %s %d", words, name, code);
            else snprintf(text, sizeof text, "%s failed (%d)", name, code);
            set_err(err, err_size, text);
            return false;
        }
        // The child can no longer be waited for, so its result is unknown. An interrupted call is
        // no error and is simply tried again on the next round.
        if (r < 0 && errno != EINTR) {
            char text[64];
            snprintf(text, sizeof text, "%s did not run", name);
            set_err(err, err_size, text);
            return false;
        }
        // Looked at after the exit status, so a download that has just finished counts as
        // finished. Otherwise a cancel is noticed within about a tenth of a second.
        if (how->cancel && how->cancel->load()) {
            stop_tool(pid);
            set_err(err, err_size, "cancelled");
            return false;
        }
        if (now_ms() > deadline) {
            stop_tool(pid);
            set_err(err, err_size, "the download took too long");
            return false;
        }
        struct stat st;
        // The known size is the divisor, so 0 means no progress is reported. Until the downloader
        // has created the file, stat fails and the old value stays.
        if (how->progress && how->known > 0 && stat(file, &st) == 0) {
            // In thousandths: 5000000 of 20000000 bytes gives 250. It is capped because the file
            // can grow past the size the feed stated.
            u64 pm = static_cast<u64>(st.st_size) * 1000 / how->known;
            how->progress->store(static_cast<s32>(pm > 1000 ? 1000 : pm));
        }
        const struct timespec wait = {0, 100 * 1000 * 1000};
        nanosleep(&wait, nullptr);
    }
}

const char* const kFolderPrefix = "ostrel-update-";

// A relative TMPDIR is ignored, as it would depend on the current folder. Fetch and sweep both ask
// here, so that the sweep looks where the downloads were put.
const char* temp_root(void) {
    const char* tmp = getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// Empties and removes a download folder (opened as fd, which is closed).
void remove_folder(int fd, const char* parent_path, const char* leaf) {
    // On success the directory stream owns fd, and closedir closes it; after a failure fd is still
    // ours to close.
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return;
    }
    while (struct dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        // Works from the open folder, not its path, so the names are removed from that very
        // folder. Subfolders are not removed; one would make the rmdir below fail and the folder
        // stay.
        unlinkat(dirfd(d), e->d_name, 0);
    }
    char path[1100];
    snprintf(path, sizeof path, "%s/%s", parent_path, leaf);
    // Done before closedir, so that the lock that came with fd is held until the folder is gone.
    rmdir(path);
    closedir(d);
}

}  // namespace

// Starts a program and reports whether exec itself worked. The caller has to wait for the returned
// pid; after -1 no child is left behind.
pid_t pc_update_spawn(const char* path, const char* const* args, char* const* env) {
    int report[2];
    // The write end closes by itself when exec succeeds, and the parent then reads the end of the
    // pipe. When exec fails, the child sends its errno through it instead.
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec from here.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl took effect, no signal would ever come; the changed
        // parent id shows this. The signal follows the thread that forked, so that thread must
        // outlive the program, as run_download's does by waiting for it.
        if (getppid() != parent) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        // The three standard streams lead to /dev/null by now, so the program can neither ask for
        // input nor write to the player's terminal.
        execve(path, const_cast<char* const*>(args), env);
        const int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    // The parent's own copy has to be closed before the read, which would otherwise wait forever
    // for the end of the pipe.
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return -1;
    }
    // The read blocks until exec has succeeded (0 bytes) or failed (the child's errno arrives).
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n > 0) {
        // The exec failed: the child has ended.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}


// Decides whether an address named in the feed may be fetched, measured against the host the feed
// came from. The port is not compared.
bool pc_update_address_ok(const char* address, const PCUpdateOrigin* origin) {
    if (!origin) return false;
    bool https = false;
    char host[256];
    if (!split_address(address, &https, host, sizeof host)) return false;
    // Plain http passes only when the feed itself came from this same loopback host; the two
    // loopback spellings do not stand in for each other.
    if (!https) return origin->loopback && is_loopback_host(host) && strcmp(host, origin->host) == 0;
    return host_within(host, origin->host);
}

// Builds the feed's address and fills origin, which later limits the downloads. On false, origin
// may be half written and must not be used. A set update_feed takes precedence over update_repo.
bool pc_update_feed_address(char* out, size_t size, PCUpdateOrigin* origin) {
    if (!out || !origin || size == 0) return false;
    const char* feed = g_pc_settings.update_feed;
    bool https = false;
    if (feed[0]) {
        if (!split_address(feed, &https, origin->host, sizeof origin->host)) return false;
        origin->loopback = is_loopback_host(origin->host);
        if (!https && !origin->loopback) return false;
        // snprintf returns the length the whole text would need, so an address that was cut is
        // refused.
        return snprintf(out, size, "%s", feed) < static_cast<int>(size);
    }
    // "host/owner": the feed is the releases list of the owner's repository
    // on the service's programming interface.
    const char* repo = g_pc_settings.update_repo;
    const char* slash = strchr(repo, '/');
    // Exactly one slash gets through, since neither set of extra characters contains it. The
    // length test keeps room for the terminator that is set below.
    if (!slash || !name_chars(repo, static_cast<size_t>(slash - repo), "-.") ||
        !name_chars(slash + 1, strlen(slash + 1), "-._") || static_cast<size_t>(slash - repo) >= sizeof origin->host)
        return false;
    memcpy(origin->host, repo, static_cast<size_t>(slash - repo));
    origin->host[slash - repo] = 0;
    // host_within compares exactly, and split_address lowers the other side.
    for (char* c = origin->host; *c; c++) *c = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
    origin->loopback = false;
    // origin keeps the host without the "api." in front, so that both the interface and the plain
    // host pass pc_update_address_ok.
    const int n = snprintf(out, size, "https://api.%s/repos/%s/ostrel-port/releases?per_page=10", origin->host, slash + 1);
    return n > 0 && static_cast<size_t>(n) < size;
}

// On true the caller owns *out and has to free it; on false it is null. The bytes are read into
// memory before the folder is removed, so no file is left to clean up.
bool pc_update_fetch(const char* address, u64 max, const PCUpdateFetch* how, u8** out, size_t* length, char* err,
                     size_t err_size) {
    *out = nullptr;
    *length = 0;
    // A folder of our own (0700): nobody else can put or swap a file in it.
    // It stays locked while in use, so that a start finding it unlocked
    // knows that its download was killed.
    const char* tmp = temp_root();
    // mkdtemp replaces the six X in place, so folder holds the real name afterwards.
    char folder[1024];
    const int fl = snprintf(folder, sizeof folder, "%s/%sXXXXXX", tmp, kFolderPrefix);
    if (fl <= 0 || static_cast<size_t>(fl) >= sizeof folder || !mkdtemp(folder)) {
        set_err(err, err_size, strerror(errno));
        return false;
    }
    const int lock = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock >= 0) flock(lock, LOCK_EX);
    char file[1100];
    snprintf(file, sizeof file, "%s/download", folder);
    bool ok = run_download(address, how, max, file, err, err_size);
    if (ok) {
        // The checks below are made on the opened file, so they hold for the very bytes that are
        // read.
        const int fd = open(file, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            set_err(err, err_size, "cannot read the download");
            ok = false;
        } else if (static_cast<u64>(st.st_size) > max) {
            // wget is given no size limit, so for it this is the first check against max.
            set_err(err, err_size, "the file is too big");
            ok = false;
        } else {
            const size_t size = static_cast<size_t>(st.st_size);
            // At least one byte is asked for, so that null can only mean a lack of memory. An
            // empty download succeeds with length 0 and a buffer to free.
            u8* buf = static_cast<u8*>(malloc(size ? size : 1));
            size_t got = 0;
            while (buf && got < size) {
                const ssize_t r = read(fd, buf + got, size - got);
                if (r < 0 && errno == EINTR) continue;
                // The file ended earlier than its size said, or the read failed; the length test
                // below turns both into an error.
                if (r <= 0) break;
                got += static_cast<size_t>(r);
            }
            if (!buf || got != size) {
                free(buf);
                set_err(err, err_size, "cannot read the download");
                ok = false;
            } else {
                *out = buf;
                *length = size;
            }
        }
        if (fd >= 0) close(fd);
    }
    // The leaf is what follows the root and its slash: with "/tmp" it begins at index 5. Without a
    // lock there is no open folder to hand over, so the one known file is removed by its path.
    if (lock >= 0) {
        remove_folder(lock, tmp, folder + strlen(tmp) + 1);
    } else {
        unlink(file);
        rmdir(folder);
    }
    return ok;
}

void pc_update_sweep_downloads(void) {
    const char* tmp = temp_root();
    DIR* d = opendir(tmp);
    if (!d) return;
    while (struct dirent* e = readdir(d)) {
        if (strncmp(e->d_name, kFolderPrefix, strlen(kFolderPrefix)) != 0) continue;
        // Only a folder of this user's, never through a link, and only one
        // that no running download holds.
        const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // Asks for the lock without waiting: a download in progress holds it, and its folder is
        // left alone. A lock gained here stays on fd while the folder is emptied.
        if (fstat(fd, &st) != 0 || st.st_uid != getuid() || flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        // Closes fd as well, so it must not be closed again here.
        remove_folder(fd, tmp, e->d_name);
    }
    closedir(d);
}

// The page for a browser, built from update_repo with the same checks as the feed's address but on
// the plain host. It gives false when the setting does not fit or the text would be cut;
// update_feed plays no part.
bool pc_update_releases_page(char* out, size_t size) {
    if (!out || size == 0) return false;
    const char* repo = g_pc_settings.update_repo;
    const char* slash = strchr(repo, '/');
    if (!slash || !name_chars(repo, static_cast<size_t>(slash - repo), "-.") ||
        !name_chars(slash + 1, strlen(slash + 1), "-._"))
        return false;
    const int n = snprintf(out, size, "https://%.*s/%s/ostrel-port/releases", static_cast<int>(slash - repo), repo,
                           slash + 1);
    return n > 0 && static_cast<size_t>(n) < size;
}
