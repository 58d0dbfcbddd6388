// The updater's downloads: which addresses may be fetched, and curl or wget
// run from their system paths with fixed options into a private folder.
// Every byte that comes back is untrusted; the caller checks it.
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_update_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kUserAgent = "PellavineIvra/1.8.4 (updater)";

bool is_loopback_host(const char* host) { return strcmp(host, "127.0.0.1") == 0 || strcmp(host, "[::1]") == 0; }

// Splits "scheme://host[:port]/..." into its scheme and host (lower case);
// false for anything unusual in the part before the path.
bool split_address(const char* address, bool* https, char* host, size_t host_size) {
    if (!address) return false;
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
        if (i == n ? rest[i] != ':' : (rest[i] < '0' || rest[i] > '9')) return false;
    }
    if (n >= host_size) return false;
    for (size_t i = 0; i < n; i++) host[i] = static_cast<char>(rest[i] >= 'A' && rest[i] <= 'Z' ? rest[i] + 32 : rest[i]);
    host[n] = 0;
    return true;
}

bool host_within(const char* host, const char* allowed) {
    const size_t a = strlen(host), b = strlen(allowed);
    if (b == 0) return false;
    if (a == b) return strcmp(host, allowed) == 0;
    return a > b && host[a - b - 1] == '.' && strcmp(host + a - b, allowed) == 0;
}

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
    for (char** e = environ; e && *e && n + 1 < room; e++) {
        for (const char* k : kKept) {
            const size_t kl = strlen(k);
            if (strncmp(*e, k, kl) == 0 && (*e)[kl] == '=') {
                out[n++] = *e;
                break;
            }
        }
    }
    out[n] = nullptr;
}

// Runs the downloader into file; true when it exited with status 0.
bool run_download(const char* address, const PCUpdateFetch* how, u64 max, const char* file, char* err,
                  size_t err_size) {
    const char* accept = how->json ? "Accept: application/vnd.github+json" : "Accept: */*";
    const char* proto = how->loopback ? "=http,https" : "=https";
    char max_text[32];
    snprintf(max_text, sizeof max_text, "%llu", static_cast<unsigned long long>(max));
    // The address is always the value of an option (curl) or after "--"
    // (wget), never read as an option itself.
    const char* curl_args[] = {"curl", "-q", "-fsSL", "--proto", proto, "--proto-redir", proto,
                               "--connect-timeout", "20", "--retry", "2", "--max-filesize", max_text,
                               "-A", kUserAgent, "-H", accept, "-o", file,
                               how->loopback ? "--noproxy" : "--url", how->loopback ? "*" : address,
                               how->loopback ? "--url" : nullptr, how->loopback ? address : nullptr, nullptr};
    const char* wget_args[] = {"wget", "--no-config", "-q", how->loopback ? "--no-proxy" : "--https-only",
                               "--max-redirect=0", "-T", "30", "-t", "3", "-U", kUserAgent, "--header", accept,
                               "-O", file, "--", address, nullptr};
    struct Tool {
        const char* path;
        const char* name;
        const char* const* args;
    } tools[] = {{"/usr/bin/curl", "curl", curl_args}, {"/usr/bin/wget", "wget", wget_args}};
    char* env[16];
    reduced_environment(env, 16);
    pid_t pid = -1;
    const char* name = nullptr;
    for (const Tool& t : tools) {
        if (access(t.path, X_OK) != 0) continue;
        if (posix_spawn(&pid, t.path, nullptr, nullptr, const_cast<char* const*>(t.args), env) == 0) {
            name = t.name;
            break;
        }
        pid = -1;
    }
    if (pid < 0) {
        set_err(err, err_size, "needs curl or wget");
        return false;
    }
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            char text[64];
            snprintf(text, sizeof text, "%s failed (%d)", name, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            set_err(err, err_size, text);
            return false;
        }
        if (r < 0 && errno != EINTR) {
            char text[64];
            snprintf(text, sizeof text, "%s did not run", name);
            set_err(err, err_size, text);
            return false;
        }
        if (how->cancel && how->cancel->load()) {
            kill(pid, SIGTERM);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            set_err(err, err_size, "cancelled");
            return false;
        }
        struct stat st;
        if (how->progress && how->known > 0 && stat(file, &st) == 0) {
            u64 pm = static_cast<u64>(st.st_size) * 1000 / how->known;
            how->progress->store(static_cast<s32>(pm > 1000 ? 1000 : pm));
        }
        const struct timespec wait = {0, 100 * 1000 * 1000};
        nanosleep(&wait, nullptr);
    }
}

}  // namespace

bool pc_update_address_ok(const char* address, const PCUpdateOrigin* origin) {
    if (!origin) return false;
    bool https = false;
    char host[256];
    if (!split_address(address, &https, host, sizeof host)) return false;
    if (!https) return origin->loopback && is_loopback_host(host) && strcmp(host, origin->host) == 0;
    return host_within(host, origin->host);
}

bool pc_update_feed_address(char* out, size_t size, PCUpdateOrigin* origin) {
    if (!out || !origin || size == 0) return false;
    const char* feed = g_pc_settings.update_feed;
    bool https = false;
    if (feed[0]) {
        if (!split_address(feed, &https, origin->host, sizeof origin->host)) return false;
        origin->loopback = is_loopback_host(origin->host);
        if (!https && !origin->loopback) return false;
        return snprintf(out, size, "%s", feed) < static_cast<int>(size);
    }
    // "host/owner": the feed is the releases list of the owner's repository
    // on the service's programming interface.
    const char* repo = g_pc_settings.update_repo;
    const char* slash = strchr(repo, '/');
    if (!slash || !name_chars(repo, static_cast<size_t>(slash - repo), "-.") ||
        !name_chars(slash + 1, strlen(slash + 1), "-._") || static_cast<size_t>(slash - repo) >= sizeof origin->host)
        return false;
    memcpy(origin->host, repo, static_cast<size_t>(slash - repo));
    origin->host[slash - repo] = 0;
    for (char* c = origin->host; *c; c++) *c = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
    origin->loopback = false;
    const int n = snprintf(out, size, "https://api.%s/repos/%s/ostrel-port/releases?per_page=10", origin->host, slash + 1);
    return n > 0 && static_cast<size_t>(n) < size;
}

bool pc_update_fetch(const char* address, u64 max, const PCUpdateFetch* how, u8** out, size_t* length, char* err,
                     size_t err_size) {
    *out = nullptr;
    *length = 0;
    // A folder of our own (0700): nobody else can put or swap a file in it.
    const char* tmp = getenv("TMPDIR");
    char folder[1024];
    const int fl = snprintf(folder, sizeof folder, "%s/ostrel-update-XXXXXX", tmp && tmp[0] == '/' ? tmp : "/tmp");
    if (fl <= 0 || static_cast<size_t>(fl) >= sizeof folder || !mkdtemp(folder)) {
        set_err(err, err_size, strerror(errno));
        return false;
    }
    char file[1100];
    snprintf(file, sizeof file, "%s/download", folder);
    bool ok = run_download(address, how, max, file, err, err_size);
    if (ok) {
        const int fd = open(file, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            set_err(err, err_size, "cannot read the download");
            ok = false;
        } else if (static_cast<u64>(st.st_size) > max) {
            set_err(err, err_size, "the file is too big");
            ok = false;
        } else {
            const size_t size = static_cast<size_t>(st.st_size);
            u8* buf = static_cast<u8*>(malloc(size ? size : 1));
            size_t got = 0;
            while (buf && got < size) {
                const ssize_t r = read(fd, buf + got, size - got);
                if (r < 0 && errno == EINTR) continue;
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
    unlink(file);
    rmdir(folder);
    return ok;
}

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
